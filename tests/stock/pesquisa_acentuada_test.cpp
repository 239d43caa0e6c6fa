/*
 * Checks that product searches by description ignore case for accented letters too, in the
 * transfer, outgoing-note and order lookups. SetUp stores one accented product and records a
 * transfer of two units of it, so the same product can be found both in the register and among the
 * saved transfers. The test then puts differently cased fragments through each search and expects
 * that one product back.
 */
#include "stock/deploja_fixture.h"
#include "stock/notas_saida_dados.h"
#include "stock/pedidos_dados.h"
#include "stock/transferencia.h"

using namespace kv;
using namespace kv::test;

namespace {

// The stock windows' description searches find an accented description typed in another case
// on either engine: SQLite's UPPER leaves accented letters as they are.
class PesquisaAcentuadaTest : public TransferenciaFixture {
protected:
    static constexpr char kSabao[] = "789300000001";

    void SetUp() override {
        TransferenciaFixture::SetUp();
        db().exec("INSERT INTO PRODUTOS (COD_PRODUTO, DIGITO, DESCRICAO, PRECOVENDA, PRECOCOMPRA, "
                  "ESTOQUEATUAL, SALAO, DEPOSITO) VALUES (?, '7', 'Sabão em pó 1KG', 1590, 990, "
                  "8, 2, 6)",
                  {QString::fromLatin1(kSabao)});
        // The transfer listing reads saved transfers, so one must exist; its date falls inside the
        // 1 to 10 March range the test asks for.
        Transferencia t{QStringLiteral("05/03/2026"),
                        QStringLiteral("JOAO"),
                        QStringLiteral("PEDRO"),
                        SentidoTransferencia::DepositoParaSalao,
                        {{QString::fromLatin1(kSabao), QString(), QString(), QStringLiteral("2")}}};
        const ResultadoTransferencia r = gravarTransferencia(app(), t);
        ASSERT_TRUE(r) << r.mensagem.toStdString();
    }
};

TEST_F(PesquisaAcentuadaTest, AnAccentedDescriptionIsFoundInAnyCase) {
    for (const char* texto : {"SABÃO EM PÓ", "sabão", "EM PÓ"}) {
        SCOPED_TRACE(texto);
        const QString t = QString::fromUtf8(texto);
        const std::optional<ProdutoTransferencia> p = produtoPorDescricao(db(), t);
        // A search that finds nothing gives an empty code here, so the failure shows as a mismatch
        // instead of reading an empty optional.
        EXPECT_EQ(p ? p->cod_produto : QString(), QString::fromLatin1(kSabao));

        const QStringList lista = listaProdutosNota(db(), t);
        ASSERT_EQ(lista.size(), 1);
        EXPECT_TRUE(lista[0].startsWith(QStringLiteral("Sabão em pó 1KG")))
            << lista[0].toStdString();

        const std::vector<QStringList> linhas =
            listarTransferencias(db(), {QDate(2026, 3, 1), QDate(2026, 3, 10), t});
        ASSERT_EQ(linhas.size(), 1u);
        EXPECT_EQ(linhas[0].value(1), QString::fromLatin1(kSabao));
    }
    // The order's search reads the description's start.
    for (const char* texto : {"SABÃO", "sabão em"}) {
        SCOPED_TRACE(texto);
        const std::vector<ProdutoPedido> pedido =
            produtosDoPedidoPorDescricao(db(), QString::fromUtf8(texto));
        ASSERT_EQ(pedido.size(), 1u);
        EXPECT_EQ(pedido[0].cod_produto, QString::fromLatin1(kSabao));
    }
    // "EM PÓ" stands in the middle of the description, so this search must return nothing although
    // the other lookups accept the same text.
    EXPECT_TRUE(produtosDoPedidoPorDescricao(db(), QStringLiteral("EM PÓ")).empty());
}

} // namespace
