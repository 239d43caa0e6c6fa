#include "invoices/listagem_notas.h"

#include "common/periodo.h"
#include "invoices/nota_trabalho.h"
#include "platform/db.h"
#include "platform/pesquisa_texto.h"
#include "product/ficha_interno.h"
#include "startup/utilities.h"

#include <QDate>
#include <QSqlQuery>
#include <utility>

namespace kv {

namespace {

// The columns of consultaNotas.
enum ColunaNota { NData, NNome, NNumero, NSerie, NValor, NOperador, NObservacao, NCnpj };
// The columns of consultaRecebimentos.
enum ColunaRecebimento { RDescricao, REntrada, RNome, RNumero, REmissao, RQuantidade, RCusto };

// The supplier and group conditions both listings share.
void filtrosComuns(const FiltroNotas& f, bool comGrupo, QString& sql, QVariantList& params) {
    const QString fornecedor = f.fornecedor.trimmed();
    if (!fornecedor.isEmpty() && fornecedor != QLatin1String("(Todos)")) {
        sql += QStringLiteral(" AND ") +
               condicaoTexto(QStringLiteral("RAZAOSOCIAL"), fornecedor, false, params);
    }
    if (comGrupo && !f.grupo.isEmpty()) {
        sql += QStringLiteral(" AND ") + condicaoIgual(QStringLiteral("GRUPO"), f.grupo, params);
    }
}

// A company name of a listed entry: not blank, and an invoice of value.
const QString kComValor = QStringLiteral(" AND TRIM(RAZAOSOCIAL) <> '' AND VALTOTAL > 0");
const QString kSemCancelados = QStringLiteral(" AND UPPER(RAZAOSOCIAL) NOT LIKE '%CANC%'");
const QString kSoBonificacoes = QStringLiteral(" AND UPPER(NNOTA) LIKE '%BONIF%'");

} // namespace

QString dataParaConsulta(const QString& digitada) {
    const QDate dia =
        QDate::fromString(converter_data(digitada.trimmed()), QStringLiteral("dd/MM/yyyy"));
    return dia.isValid() ? ficha::textoData(dia) : QString();
}

bool notaDeBonificacao(const QString& numero) {
    return numero.toUpper().contains(QLatin1String("BONIF"));
}

ConsultaNotas consultaNotas(ListaNotas lista, const FiltroNotas& filtro) {
    const bool emissao = lista == ListaNotas::PorEmissao;
    const QString data = emissao ? QStringLiteral("DEMISSA") : QStringLiteral("DATAENTRADA");
    ConsultaNotas c;
    c.sql = QStringLiteral("SELECT %1, RAZAOSOCIAL, NNOTA, SERIE, VALTOTAL, nomedooperador, "
                           "OBSERVACAO, CGCFORNECEDOR FROM NFISCAL WHERE %1 >= ? AND %1 <= ?")
                .arg(data);
    c.parametros = {filtro.inicio, filtro.fim};
    if (emissao) {
        // Invoices typed by someone; the stock entries of the product register are no invoices.
        c.sql += QStringLiteral(" AND nomedooperador <> '' AND UPPER(RAZAOSOCIAL) <> "
                                "'ENTRADA NO CADASTRO'");
    } else {
        c.sql += kComValor + kSemCancelados;
        if (lista == ListaNotas::Bonificacoes) c.sql += kSoBonificacoes;
    }
    filtrosComuns(filtro, true, c.sql, c.parametros);
    c.sql += QStringLiteral(" ORDER BY %1, NNOTA").arg(data);
    return c;
}

LinhasNotas::LinhasNotas(ListaNotas lista, bool somarBonificacoes)
    : lista_(lista), somarBonificacoes_(somarBonificacoes) {}

std::optional<QStringList> LinhasNotas::ler(const QSqlQuery& r) {
    const QString nome = r.value(NNome).toString();
    const QString numero = r.value(NNumero).toString();
    // One invoice is one supplier's number and series: two series of a number, or two suppliers
    // of one name, are two invoices, each with its line and its value in the total.
    const QString chave =
        QStringList{nome, numero, r.value(NSerie).toString(), r.value(NCnpj).toString()}.join(
            QChar(0));
    // The rows of an invoice mostly come together: the previous row's invoice needs no look-up.
    if (!vistas_.isEmpty() && chave == ultima_) return std::nullopt;
    ultima_ = chave;
    const qsizetype antes = vistas_.size();
    vistas_.insert(chave);
    if (vistas_.size() == antes) return std::nullopt;

    const Money valor = Money::fromDb(r.value(NValor));
    const QString data = r.value(NData).toString();
    QStringList celulas{
        dataNaTela(data, data),       nome, numero, r.value(NSerie).toString(), valor.toString(),
        r.value(NOperador).toString()};
    ++linhas_;
    bool somar = true;
    if (lista_ == ListaNotas::Bonificacoes) {
        verdes_ << linhas_;
    } else {
        celulas << r.value(NObservacao).toString().trimmed() << r.value(NCnpj).toString();
        if (lista_ == ListaNotas::PorEntrada && !somarBonificacoes_ && notaDeBonificacao(numero)) {
            verdes_ << linhas_;
            somar = false;
        }
    }
    if (somar) total_ += valor;
    return celulas;
}

LinhasListadas listarNotas(Database& db, ListaNotas lista, const FiltroNotas& filtro,
                           bool somarBonificacoes) {
    const ConsultaNotas c = consultaNotas(lista, filtro);
    LinhasNotas leitor(lista, somarBonificacoes);
    LinhasListadas l;
    QSqlQuery r = db.query(c.sql, c.parametros);
    while (proximaLinha(r))
        if (std::optional<QStringList> celulas = leitor.ler(r)) l.linhas << std::move(*celulas);
    l.verdes = leitor.verdes();
    l.total = leitor.total();
    return l;
}

namespace {

// The item rows of the product receipts, before their grouping.
ConsultaNotas linhasRecebidas(const QString& colunas, const FiltroNotas& filtro,
                              bool somenteBonificacoes) {
    ConsultaNotas c;
    c.sql = QStringLiteral("SELECT ") + colunas +
            QStringLiteral(" FROM NFISCAL WHERE DATAENTRADA >= ? AND DATAENTRADA <= ?") +
            kComValor + (somenteBonificacoes ? kSoBonificacoes : kSemCancelados);
    c.parametros = {filtro.inicio, filtro.fim};
    filtrosComuns(filtro, !somenteBonificacoes, c.sql, c.parametros);
    return c;
}

} // namespace

ConsultaNotas consultaRecebimentos(const FiltroNotas& filtro, bool somenteBonificacoes) {
    // Lines of one product at one cost in one invoice are one line of their summed quantity, so
    // that a line typed twice still counts twice in the sums.
    ConsultaNotas c = linhasRecebidas(QStringLiteral("DESCRICAO, DATAENTRADA, RAZAOSOCIAL, NNOTA, "
                                                     "DEMISSA, SUM(QUANTIDADE), PRECOCUSTO, "
                                                     "VALTOTAL"),
                                      filtro, somenteBonificacoes);
    // The order of the grouping is the listing's, so that one sort serves both.
    c.sql += QStringLiteral(
        " GROUP BY DESCRICAO, DATAENTRADA, RAZAOSOCIAL, NNOTA, CGCFORNECEDOR, DEMISSA, "
        "PRECOCUSTO, VALTOTAL ORDER BY DESCRICAO, DATAENTRADA, RAZAOSOCIAL, NNOTA, "
        "CGCFORNECEDOR, DEMISSA, PRECOCUSTO, VALTOTAL");
    return c;
}

ConsultaNotas contagemRecebimentos(const FiltroNotas& filtro, bool somenteBonificacoes) {
    return linhasRecebidas(QStringLiteral("COUNT(*)"), filtro, somenteBonificacoes);
}

void LinhasRecebimentos::ler(const QSqlQuery& r) {
    const QString descricao = r.value(RDescricao).toString();
    const bool novo = !produto_ || *produto_ != descricao;
    if (novo && produto_) fecharProduto();
    const double quantidade = r.value(RQuantidade).toDouble();
    const Money custo = Money::fromDb(r.value(RCusto));
    const Money linha = custo.times(quantidade);
    const QString entrada = r.value(REntrada).toString();
    const QString emissao = r.value(REmissao).toString();
    linhas_ << QStringList{novo ? descricao : QString(),
                           dataNaTela(entrada, entrada),
                           r.value(RNome).toString(),
                           r.value(RNumero).toString(),
                           dataNaTela(emissao, emissao),
                           regras_nota::formatarQuantidade(quantidade),
                           custo.toString(),
                           linha.toString()};
    produto_ = descricao;
    subtotal_ += linha;
    total_ += linha;
}

void LinhasRecebimentos::fecharProduto() {
    QStringList subtotal(8);
    subtotal[7] = subtotal_.toString();
    linhas_ << subtotal;
    subtotal_ = Money();
}

QList<QStringList> LinhasRecebimentos::concluir() {
    if (produto_) {
        fecharProduto();
        QStringList total(8);
        total[7] = total_.toString();
        linhas_ << total;
    }
    return std::exchange(linhas_, {});
}

QList<QStringList> listarRecebimentos(Database& db, const FiltroNotas& filtro,
                                      bool somenteBonificacoes,
                                      const std::function<void()>& aCadaRegistro) {
    const ConsultaNotas c = consultaRecebimentos(filtro, somenteBonificacoes);
    LinhasRecebimentos leitor;
    QSqlQuery r = db.query(c.sql, c.parametros);
    while (proximaLinha(r)) {
        if (aCadaRegistro) aCadaRegistro();
        leitor.ler(r);
    }
    return leitor.concluir();
}

} // namespace kv
