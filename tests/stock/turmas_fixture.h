#pragma once

#include "stock/balanco_fixture.h"
#include "startup/utilities.h"
#include "stock/contagem_turmas.h"
#include "support/linhas_teste.h"

namespace kv::test {

// The five products of the simple counts, counted by two teams.
class TurmasFixture : public BalancoFixture {
protected:
    // The codes as typed: the product code and its check digit.
    static QString digitado(const char* codigo) {
        return QString::fromLatin1(codigo) + digito_ean13(QString::fromLatin1(codigo));
    }

    // A count stored through the window's routine; `vista` as the look-up left it.
    ResultadoTurma contar(int equipe, const char* codigo, const QString& quantidade,
                          std::optional<QString> vista = std::nullopt) {
        return gravarTurma(app(), {equipe, digitado(codigo), quantidade, vista});
    }
    // The look-up and the store in a row, as the operator goes.
    ResultadoTurma lancar(int equipe, const char* codigo, const QString& quantidade) {
        const QString c = digitado(codigo);
        const ConsultaTurma consulta = consultarTurma(db(), equipe, c);
        return gravarTurma(app(), {equipe, c, quantidade, consulta.quantidade});
    }

    // "team|quantity" of a product's rows.
    QStringList turmasDe(const char* codigo) {
        return linhasDaConsulta(db(),
                                "SELECT NUMERODATURMA, QUANTIDADE FROM TURMAS "
                                "WHERE SOCODIGODOPRODUTO = ? ORDER BY NUMERODATURMA",
                                {QString::fromLatin1(codigo)});
    }
    QStringList todasTurmas() {
        return linhasDaConsulta(db(), "SELECT NUMERODATURMA, DATA, HORA, OPERADOR, DESCRICAO, "
                                      "CODIGOPRODUTO, SOCODIGODOPRODUTO, QUANTIDADE, PRECOVENDA, "
                                      "PRECOCOMPRA, ESTOQUEATUAL FROM TURMAS "
                                      "ORDER BY CODIGOPRODUTO, NUMERODATURMA");
    }
    QStringList nfiscal() {
        return linhasDaConsulta(db(), "SELECT CGCFORNECEDOR, RAZAOSOCIAL, NNOTA, SERIE, DEMISSA, "
                                      "VALLIQ, CODPRODUTO, DESCRICAO, QTD, QUANTIDADE, "
                                      "PRECOCUSTO, PRECOFINAL, PRECOVENDA, PRECOVENDAANTERIOR, "
                                      "PERCENTUALLUCRO, UNIDADE, DATAENTRADA FROM NFISCAL "
                                      "ORDER BY CODPRODUTO");
    }
    QStringList saidas() {
        return linhasDaConsulta(db(), "SELECT codigoproduto, DESCRICAO, precovenda, quantidade, "
                                      "data, origem FROM SAIDAS ORDER BY codigoproduto");
    }
    QStringList inativos() {
        return linhasDaConsulta(db(), "SELECT COD_PRODUTO FROM PRODUTOS_INATIVOS");
    }
};

} // namespace kv::test
