#include "labels/ean13_etiquetas.h"
#include "labels/etiquetas_fixture.h"
#include "labels/folha_pimaco.h"
#include "labels/schema.h"
#include "platform/ean13.h"
#include "support/relatorios_gravados.h"

#include <QSqlQuery>
#include <optional>
#include <tuple>

using namespace kv;
using namespace kv::test;

namespace {

const ProdutoTeste kCafePimaco{.codigo = QStringLiteral("789100000001"),
                               .digito = QStringLiteral("6"),
                               .descricao = QStringLiteral("CAFE TORRADO 500G"),
                               .precoVenda = Money::fromCents(1250),
                               .precoPromocao = Money::fromCents(990),
                               .promocaoAtiva = 1};
const ProdutoTeste kArrozPimaco{.codigo = QStringLiteral("789100000002"),
                                .digito = QStringLiteral("3"),
                                .descricao = QStringLiteral("ARROZ TIPO 1"),
                                .precoVenda = Money::fromCents(350),
                                .precoPromocao = Money::fromCents(300)};

// A record of `pimaco` as the tests compare it.
struct Registro {
    std::optional<int> indice;
    QString codigoBarras;
    QString descricao;
    std::optional<QString> preco;
    QByteArray imagem;
    QString trabalho;
    bool operator==(const Registro&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Registro& r) {
    return os << "{" << (r.indice ? std::to_string(*r.indice) : "-") << ", "
              << r.codigoBarras.toStdString() << ", " << r.descricao.toStdString() << ", "
              << (r.preco ? r.preco->toStdString() : "<null>") << ", imagem " << r.imagem.size()
              << ", " << r.trabalho.toStdString() << "}";
}

class FolhaPimacoTest : public EtiquetasFixture {
protected:
    void SetUp() override {
        EtiquetasFixture::SetUp();
        app().state.nome_maquina = QStringLiteral("CAIXA1");
        inserir(kCafePimaco);
        inserir(kArrozPimaco);
        QString erro;
        ASSERT_TRUE(abrirPimaco(pimaco, app().paths(), &erro)) << erro.toStdString();
    }

    // The records in table order; the job's key only as the machine that wrote it.
    std::vector<Registro> registros() {
        std::vector<Registro> r;
        QSqlQuery q = pimaco.query(QStringLiteral("SELECT indice, COD_BARRAS, DESCRICAO, PRECO, "
                                                  "imagem, TRABALHO FROM pimaco ORDER BY ID"));
        while (q.next()) {
            Registro g;
            if (!q.value(0).isNull()) g.indice = q.value(0).toInt();
            g.codigoBarras = q.value(1).toString();
            g.descricao = q.value(2).toString();
            if (!q.value(3).isNull()) g.preco = q.value(3).toString();
            g.imagem = q.value(4).toByteArray();
            g.trabalho = q.value(5).toString().section(QLatin1Char('|'), 0, 0);
            r.push_back(g);
        }
        return r;
    }
    void gravarDeOutroTrabalho(const QString& trabalho) {
        pimaco.exec(QStringLiteral("INSERT INTO pimaco (COD_BARRAS, DESCRICAO, TRABALHO) "
                                   "VALUES ('1', 'antigo', ?)"),
                    {trabalho});
    }
    static Registro etiqueta(const ProdutoTeste& p, std::optional<QString> preco) {
        return {std::nullopt,
                p.codigo + p.digito,
                p.descricao,
                std::move(preco),
                figuraEan13(completar_codigo_ean13(p.codigo)),
                QStringLiteral("CAIXA1")};
    }

    Database pimaco;
};

TEST_F(FolhaPimacoTest, BlankPositionsFirstThenEachProductsCopiesInOrder) {
    // Another machine's sheet stays; this machine's earlier one goes.
    gravarDeOutroTrabalho(QStringLiteral("CAIXA2|k"));
    gravarDeOutroTrabalho(QStringLiteral("CAIXA1|k"));
    EXPECT_EQ(imprimirPimaco6080(app(), {kCafePimaco.codigo, kArrozPimaco.codigo},
                                 QStringLiteral("3"), QStringLiteral("2"), true),
              FolhaPimaco::Impressa);
    const Registro branco1{1, {}, {}, {}, {}, QStringLiteral("CAIXA1")};
    const Registro branco2{2, {}, {}, {}, {}, QStringLiteral("CAIXA1")};
    // In promotion the promotional price.
    const Registro cafe = etiqueta(kCafePimaco, QStringLiteral("9.90"));
    const Registro arroz = etiqueta(kArrozPimaco, QStringLiteral("3.50"));
    const Registro outra{{}, QStringLiteral("1"),     QStringLiteral("antigo"), {},
                         {}, QStringLiteral("CAIXA2")};
    const std::vector<Registro> esperados = {outra, branco1, branco2, cafe, cafe, arroz, arroz};
    EXPECT_EQ(registros(), esperados);
    ASSERT_EQ(relatorios->emitidos.size(), 1u);
    EXPECT_EQ(relatorios->emitidos[0].destino, DestinoRelatorio::Janela);
    EXPECT_EQ(relatorios->emitidos[0].relatorio.celulas.size(), 6u);
    EXPECT_TRUE(store.dialogs().messages.isEmpty());
}

TEST_F(FolhaPimacoTest, PriceOnlyWhenAskedAndPromotionalOnlyWhenItHasOne) {
    const ProdutoTeste semPreco{.codigo = QStringLiteral("789100000003"),
                                .digito = QStringLiteral("0"),
                                .descricao = QStringLiteral("FEIJAO"),
                                .precoVenda = Money::fromCents(899),
                                .promocaoAtiva = 1};
    inserir(semPreco);
    struct Caso {
        const ProdutoTeste& produto;
        bool comPreco;
        std::optional<QString> preco;
    };
    const Caso casos[] = {
        {kCafePimaco, true, QStringLiteral("9.90")},
        {kArrozPimaco, true, QStringLiteral("3.50")},
        {semPreco, true, QStringLiteral("8.99")},
        {kCafePimaco, false, std::nullopt},
    };
    for (const Caso& c : casos) {
        EXPECT_EQ(
            imprimirPimaco6080(app(), {c.produto.codigo}, {}, QStringLiteral("1"), c.comPreco),
            FolhaPimaco::Impressa);
        const std::vector<Registro> esperados = {etiqueta(c.produto, c.preco)};
        EXPECT_EQ(registros(), esperados) << c.produto.codigo.toStdString();
    }
}

TEST_F(FolhaPimacoTest, WithoutACountNothingIsTouched) {
    gravarDeOutroTrabalho(QStringLiteral("CAIXA1|k"));
    const std::vector<Registro> antes = registros();
    // No count asks for one; a count typed wrong is refused with its reason.
    const std::tuple<const char*, const char*, FolhaPimaco, const char*> casos[] = {
        {"1", "", FolhaPimaco::SemQuantidade, "Preciso da quantidade de etiquetas!"},
        {"1", "0", FolhaPimaco::SemQuantidade, "Preciso da quantidade de etiquetas!"},
        {"1", "abc", FolhaPimaco::SemQuantidade, "Qtd de etiqueta: \"abc\" não é um número."},
        {"1", "-2", FolhaPimaco::SemQuantidade,
         "Qtd de etiqueta: \"-2\" não pode ser negativo."},
        {"1", "0.5", FolhaPimaco::SemQuantidade,
         "Qtd de etiqueta: \"0.5\" não é um número inteiro."},
        {"x", "2", FolhaPimaco::InicialRecusada,
         "N. inicial da etiqueta: \"x\" não é um número."},
    };
    for (const auto& [inicial, quantidade, desfecho, mensagem] : casos) {
        store.dialogs().clear();
        EXPECT_EQ(imprimirPimaco6080(app(), {kCafePimaco.codigo}, QString::fromLatin1(inicial),
                                     QString::fromLatin1(quantidade), true),
                  desfecho)
            << quantidade;
        ASSERT_EQ(store.dialogs().messages.size(), 1) << quantidade;
        const Dialogs::Message& m = store.dialogs().messages[0];
        EXPECT_EQ(m.text, QString::fromUtf8(mensagem));
        EXPECT_EQ(m.buttons, Dialogs::Buttons::Ok);
        EXPECT_TRUE(m.title.isEmpty());
    }
    EXPECT_EQ(registros(), antes);
    EXPECT_TRUE(relatorios->emitidos.empty());
}

TEST_F(FolhaPimacoTest, ThePictureCarriesTheComputedCheckDigit) {
    // A wrong stored digit, a code that is not all digits and one no longer registered.
    const ProdutoTeste errado{.codigo = QStringLiteral("400638133393"),
                              .digito = QStringLiteral("5"),
                              .descricao = QStringLiteral("DIGITO ERRADO")};
    const ProdutoTeste letras{.codigo = QStringLiteral("40063813339A"),
                              .digito = QStringLiteral("1"),
                              .descricao = QStringLiteral("CODIGO COM LETRA")};
    inserir(errado);
    inserir(letras);
    EXPECT_EQ(imprimirPimaco6080(app(),
                                 {errado.codigo, QStringLiteral("789199999999"), letras.codigo},
                                 QStringLiteral("1"), QStringLiteral("1"), false),
              FolhaPimaco::Impressa);
    const std::vector<Registro> r = registros();
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0].codigoBarras, QStringLiteral("4006381333935"));
    EXPECT_EQ(r[0].imagem, figuraEan13(QStringLiteral("4006381333931")));
    EXPECT_FALSE(r[0].imagem.isEmpty());
    EXPECT_EQ(r[1].codigoBarras, QStringLiteral("40063813339A1"));
    EXPECT_EQ(r[1].descricao, letras.descricao);
    EXPECT_TRUE(r[1].imagem.isEmpty());
}

TEST_F(FolhaPimacoTest, AFailingRunLeavesTheEarlierSheet) {
    gravarDeOutroTrabalho(QStringLiteral("CAIXA1|k"));
    const std::vector<Registro> antes = registros();
    relatorios->falharProximo = QStringLiteral("sem janela");
    EXPECT_EQ(imprimirPimaco6080(app(), {kCafePimaco.codigo}, QStringLiteral("2"),
                                 QStringLiteral("3"), true),
              FolhaPimaco::Falhou);
    EXPECT_EQ(registros(), antes);
    ASSERT_EQ(store.dialogs().messages.size(), 1);
    EXPECT_EQ(store.dialogs().messages[0].text, QStringLiteral("Ocorreu o erro: sem janela"));
    EXPECT_EQ(store.dialogs().messages[0].icon, Dialogs::Icon::Critical);
}

} // namespace
