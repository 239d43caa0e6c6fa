#include "platform/db.h"
#include "pricing/alteracao_lote.h"
#include "product/sazonalidade.h"
#include "registers/fornecedores.h"
#include "support/test_store.h"

#include <QSqlQuery>
#include <gtest/gtest.h>

using namespace kv;
using namespace kv::test;

namespace {

// The batch price change, the season filter and the supplier register find a text typed with
// its accented letters in another case on either engine: SQLite's UPPER leaves accented letters
// as they are.
class PesquisaAcentuadaLoteTest : public ::testing::Test {
protected:
    void SetUp() override {
        QString erro;
        ASSERT_TRUE(store.abrirLoja(&erro)) << erro.toStdString();
        db().exec(QStringLiteral("INSERT INTO FORNECEDORES (CODIGO, RAZAOSOC, FANTASIA, CGC) "
                                 "VALUES (7, 'Laticínios Água Clara Ltda', 'Água Clara', "
                                 "'12345678000195')"));
        db().exec(QStringLiteral(
            "INSERT INTO PRODUTOS (COD_PRODUTO, DIGITO, DESCRICAO, FORNECEDOR, GRUPO, "
            "SAZONALIDADE) VALUES ('789300000001', '7', 'Requeijão cremoso 200G', 'Água Clara', "
            "'FRIOS', 'NATAL-Páscoa')"));
    }
    Database& db() { return store.app().mercado(); }

    TestStore store;
};

TEST_F(PesquisaAcentuadaLoteTest, AnAccentedTextIsFoundInAnyCase) {
    const struct {
        const char* descricao;  // a part of the description
        const char* fornecedor; // a part of a supplier's name
        const char* estacao;    // a whole season name
    } casos[] = {
        {"REQUEIJÃO", "ÁGUA CLARA", "PÁSCOA"},
        {"requeijão", "água", "páscoa"},
        {"EIJÃO CREM", "Água", "Páscoa"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.descricao);
        const QString fornecedor = QString::fromUtf8(c.fornecedor);
        lote::Filtro porDescricao;
        porDescricao.descricao = QString::fromUtf8(c.descricao);
        lote::Filtro porFornecedor;
        porFornecedor.fornecedor = fornecedor;
        for (const lote::Filtro& f : {porDescricao, porFornecedor}) {
            const lote::Consulta consulta = lote::consulta(f);
            QSqlQuery q = db().query(consulta.sql, consulta.valores);
            ASSERT_TRUE(q.next());
            EXPECT_EQ(q.value(0).toString(), QStringLiteral("789300000001"));
        }

        QVariantList valores;
        const QString condicao = condicaoTemSazonalidades(db(), QStringLiteral("PRODUTOS"),
                                                          {QString::fromUtf8(c.estacao)},
                                                          listaSazonalidades(db()), valores);
        EXPECT_EQ(
            db().scalar(QStringLiteral("SELECT COUNT(*) FROM PRODUTOS WHERE ") + condicao, valores)
                .toInt(),
            1);

        for (const CampoPesquisaFornecedor campo :
             {CampoPesquisaFornecedor::Razao, CampoPesquisaFornecedor::Fantasia}) {
            const std::vector<Fornecedor> lista = pesquisarFornecedores(db(), campo, fornecedor);
            ASSERT_EQ(lista.size(), 1u);
            EXPECT_EQ(lista[0].codigo, 7);
        }
    }
    // A season is matched whole.
    QVariantList valores;
    const QString condicao =
        condicaoTemSazonalidades(db(), QStringLiteral("PRODUTOS"), {QStringLiteral("PÁS")},
                                 listaSazonalidades(db()), valores);
    EXPECT_EQ(
        db().scalar(QStringLiteral("SELECT COUNT(*) FROM PRODUTOS WHERE ") + condicao, valores)
            .toInt(),
        0);
}

} // namespace
