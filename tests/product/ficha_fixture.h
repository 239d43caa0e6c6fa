#pragma once

#include "platform/db.h"
#include "product/ficha_produto.h"
#include "setup/loja.h"
#include "support/auditoria_teste.h"
#include "support/test_store.h"

#include <QSqlQuery>
#include <gtest/gtest.h>

namespace kv::test {

// A new store (no demo catalogue) with its main database open, a manager at level 2 and an
// empty configuration, for the product record's data functions.
class FichaFixture : public ::testing::Test {
protected:
    void SetUp() override {
        QString erro;
        ASSERT_TRUE(store.abrirLoja(&erro)) << erro.toStdString();
        store.entrarComoGerente(QStringLiteral("11220001"));
        db().exec("INSERT INTO FORNECEDORES (CODIGO, RAZAOSOC, FANTASIA, CGC) VALUES "
                  "(1, 'DISTRIBUIDORA ALFA LTDA', 'ALFA', '11111111000111'), "
                  "(2, 'BETA ALIMENTOS SA', 'BETA', '22222222000122'), "
                  "(3, 'COMERCIAL DE GENEROS ALIMENTICIOS DO VALE', "
                  "'GENEROS ALIMENTICIOS DO VALE', '33333333000133')");
        db().exec("INSERT INTO GRUPOS (CODIGO, DESCRICAO) VALUES (1, 'MERCEARIA'), "
                  "(2, 'BEBIDAS'), (3, 'LIMPEZA')");
    }

    App& app() { return store.app(); }
    Database& db() { return app().mercado(); }
    void item(int n, const QString& valor) { app().state.itens_configuracao[n - 1] = valor; }

    // A product as the record would hold it before its first save.
    static FichaProduto produto(const QString& codigo, const QString& descricao) {
        FichaProduto f;
        f.cod_produto = codigo;
        f.descricao = descricao;
        f.fornecedor = QStringLiteral("ALFA");
        f.grupo = QStringLiteral("MERCEARIA");
        f.unidade = QStringLiteral("UN");
        f.situacao_tributaria = QStringLiteral("1");
        f.preco_compra = Money::fromCents(500);
        f.preco_venda = Money::fromCents(800);
        f.descricao_abreviada = descricao.left(20);
        f.genero = QStringLiteral("0");
        f.pis = f.cofins = f.ipi = f.cfop = QStringLiteral("0");
        return f;
    }

    // Creates the product through the record's save and returns it as loaded.
    FichaProduto criar(const FichaProduto& f) {
        const ResultadoFicha r = gravarFicha(app(), {f, std::nullopt, {}});
        EXPECT_TRUE(r.ok) << r.mensagem.toStdString();
        std::optional<FichaProduto> lido = carregarFicha(db(), f.cod_produto);
        EXPECT_TRUE(lido.has_value());
        return lido.value_or(FichaProduto{});
    }

    // Saves the record `f` over the loaded copy `carregada`.
    ResultadoFicha alterar(const FichaProduto& carregada, const FichaProduto& f,
                           const QString& autorizadoPor = {}) {
        return gravarFicha(app(), {f, carregada, autorizadoPor});
    }

    int contar(const QString& sql, const QVariantList& params = {}) {
        return db().scalar(sql, params).toInt();
    }
    QVariant valor(const QString& sql, const QVariantList& params = {}) {
        return db().scalar(sql, params);
    }

    // The action texts of this month's audit file, in order.
    QStringList auditoria() { return textosAuditoria(store); }

    TestStore store;
};

} // namespace kv::test
