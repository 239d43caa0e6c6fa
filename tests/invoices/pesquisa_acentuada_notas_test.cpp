#include "invoices/dfe.h"
#include "invoices/exclusao_nota.h"
#include "invoices/grade_simplificada.h"
#include "invoices/leitura_nfe.h"
#include "invoices/listagem_notas.h"
#include "invoices/reajaliq_dados.h"
#include "platform/db.h"
#include "platform/money.h"
#include "support/test_store.h"

#include <QSqlQuery>
#include <gtest/gtest.h>

using namespace kv;
using namespace kv::test;

namespace {

// The invoice windows' searches find a name typed with its accented letters in another case on
// either engine: SQLite's UPPER leaves accented letters as they are.
class PesquisaAcentuadaNotasTest : public ::testing::Test {
protected:
    void SetUp() override {
        QString erro;
        ASSERT_TRUE(store.abrirLoja(&erro)) << erro.toStdString();
        Database& db = store.app().mercado();
        db.exec(QStringLiteral("INSERT INTO FORNECEDORES (CODIGO, RAZAOSOC, FANTASIA, CGC) "
                               "VALUES (7, 'Laticínios Família Ltda', 'Família Laticínios', "
                               "'12345678000195')"));
        db.exec(QStringLiteral("INSERT INTO PRODUTOS (COD_PRODUTO, DIGITO, DESCRICAO, GRUPO) "
                               "VALUES ('789300000001', '7', 'Requeijão cremoso 200G', 'FRIOS')"));
        db.exec(QStringLiteral("INSERT INTO NFISCAL (CGCFORNECEDOR, RAZAOSOCIAL, NNOTA, SERIE, "
                               "VALTOTAL, DATAENTRADA) VALUES ('12345678000195', "
                               "'Laticínios Família Ltda', '4521', '1', 150000, "
                               "'2026-03-05')"));
        db.exec(QStringLiteral("INSERT INTO CPAGAR (DATAVENCIMENTO, DESCRICAO, VALOR, VALORPAGO) "
                               "VALUES ('2026-04-01', 'Forn. Família Laticínios NF 4521', ?, 0)"),
                {Money::fromCents(150000).toDb()});
        ASSERT_TRUE(abrirDfe(dfe, store.app().paths(), &erro)) << erro.toStdString();
        DocumentoDfe d;
        d.chave = QStringLiteral("35260312345678000195550010000045211000045219");
        d.cnpj = QStringLiteral("12345678000195");
        d.fornecedor = QStringLiteral("Laticínios Família Ltda");
        d.numeracao = QStringLiteral("4521");
        d.dataemissao = QStringLiteral("2026-03-04 08:30:00");
        d.valor = Money::fromCents(150000);
        ASSERT_TRUE(adicionarDocumentoDfe(dfe, d));
    }

    TestStore store;
    Database dfe;
};

TEST_F(PesquisaAcentuadaNotasTest, AnAccentedNameIsFoundInAnyCase) {
    Database& db = store.app().mercado();
    const struct {
        const char* inicio;  // the start of the trade name
        const char* parte;   // a part of the company name
        const char* produto; // a part of the description
    } casos[] = {
        {"FAMÍLIA", "LATICÍNIOS FAMÍLIA", "REQUEIJÃO"},
        {"família lat", "laticínios", "requeijão"},
        {"Família", "ínios fam", "EIJÃO CREM"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.parte);
        const QString inicio = QString::fromUtf8(c.inicio);
        const QString parte = QString::fromUtf8(c.parte);

        const QList<grade_simplificada::FornecedorListado> porInicio =
            grade_simplificada::fornecedoresPorInicio(db, inicio, true);
        ASSERT_EQ(porInicio.size(), 1);
        EXPECT_EQ(porInicio[0].cgc, QStringLiteral("12345678000195"));
        const std::optional<leitura_nfe::Fornecedor> f =
            leitura_nfe::fornecedorPorFantasia(db, inicio);
        EXPECT_EQ(f ? f->codigo : 0, 7);

        const ConsultaNotas notas =
            consultaNotas(ListaNotas::PorEntrada, {QStringLiteral("2026-03-01"),
                                                   QStringLiteral("2026-03-10"), parte, QString()});
        QSqlQuery q = db.query(notas.sql, notas.parametros);
        ASSERT_TRUE(q.next()) << notas.sql.toStdString();
        EXPECT_EQ(q.value(2).toString(), QStringLiteral("4521"));

        EXPECT_EQ(contasDaNota(db, QString::fromUtf8(c.inicio), QStringLiteral("4521"),
                               Money::fromCents(150000)),
                  QStringList{QStringLiteral("VENCIMENTO EM 01/04/2026 ")});

        const std::vector<DocumentoDfe> documentos = pesquisarDfe(dfe, parte, false);
        ASSERT_EQ(documentos.size(), 1u);
        EXPECT_EQ(documentos[0].numeracao, QStringLiteral("4521"));

        const std::vector<ProdutoAliquota> produtos =
            listarProdutosAliquota(db, QString::fromUtf8(c.produto), QStringLiteral("FRIOS"));
        ASSERT_EQ(produtos.size(), 1u);
        EXPECT_EQ(produtos[0].codigo, QStringLiteral("789300000001"));
    }
    // The trade name is searched by its start.
    EXPECT_TRUE(grade_simplificada::fornecedoresPorInicio(db, QStringLiteral("LATICÍNIOS"), true)
                    .isEmpty());
}

} // namespace
