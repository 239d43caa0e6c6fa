#include "labels/arquivo_allegro.h"
#include "labels/etiquetas_fixture.h"
#include "support/arquivos_teste.h"

#include <QApplication>
#include <functional>

using namespace kv;
using namespace kv::test;

namespace {

TEST(LinhaEtiquetaAllegro, LaysOutFiveFixedFieldsWithTheSeparatorBetween) {
    struct Caso {
        const char* item29;
        CamposAllegro campos;
        QString linha;
        int tamanho;
    };
    const CamposAllegro arroz{QStringLiteral("MERCADO BOM PRECO"),
                              QStringLiteral("789100000001"),
                              QStringLiteral("3"),
                              QStringLiteral("ARROZ 5KG"),
                              QStringLiteral("UN"),
                              Money::fromCents(2290)};
    const Caso casos[] = {
        // No separator: 30 + 15 + 30 + 13 + 13 = 101 characters.
        {"C:\\1", arroz,
         QStringLiteral("MERCADO BOM PRECO             789100000001 3 ARROZ 5KG                "
                        "     UN                R$ 22.90"),
         101},
        // The separator runs from the fifth character to the end of the item: ";1", four times.
        {"C:\\ ;1", arroz,
         QStringLiteral("MERCADO BOM PRECO             ;1789100000001 3 ;1ARROZ 5KG             "
                        "        ;1UN           ;1     R$ 22.90"),
         109},
        // Long texts keep their first characters; the store name is trimmed first.
        {"C:\\1",
         {QStringLiteral("  SUPERMERCADO BOM PRECO DA FAMILIA 1  "),
          QStringLiteral(" 789100000004 "), QStringLiteral(" 1 "),
          QStringLiteral("BISCOITO RECHEADO CHOCOLATE 140G XX"),
          QStringLiteral("PACOTE COM 12 UNID"), Money::fromCents(123450)},
         QStringLiteral("SUPERMERCADO BOM PRECO DA FAMI789100000004 1 BISCOITO RECHEADO CHOCOLATE "
                        "14PACOTE COM 12   R$ 1234.50"),
         101},
        // The separator or a line end inside a text would make another field or line.
        {"C:\\ ;1",
         {QStringLiteral("LOJA;1"), QStringLiteral("789100000001"), QStringLiteral("3"),
          QStringLiteral("OLEO\r\nSOJA;1 900ML"), QStringLiteral("UN\t"), Money::fromCents(799)},
         QStringLiteral("LOJA                          ;1789100000001 3 ;1OLEO  SOJA   900ML      "
                        "      ;1UN           ;1      R$ 7.99"),
         109},
    };
    for (const Caso& c : casos) {
        const QString linha =
            linha_etiqueta_allegro(lerItem29(QString::fromLatin1(c.item29)), c.campos);
        EXPECT_EQ(linha.toStdString(), c.linha.toStdString()) << c.item29;
        EXPECT_EQ(linha.size(), c.tamanho) << c.item29;
    }
}

ProdutoTeste produtoAllegro(const char* codigo, const char* digito, const QString& descricao,
                            const char* unidade, qint64 centavos, qint64 promocao = 0,
                            int ativa = 0) {
    ProdutoTeste p;
    p.codigo = QString::fromLatin1(codigo);
    p.digito = QString::fromLatin1(digito);
    p.descricao = descricao;
    p.unidade = QString::fromLatin1(unidade);
    p.precoVenda = Money::fromCents(centavos);
    p.precoPromocao = Money::fromCents(promocao);
    p.promocaoAtiva = ativa;
    return p;
}

const ProdutoTeste kArrozAllegro =
    produtoAllegro("789100000001", "3", QStringLiteral("ARROZ 5KG@A"), "UN", 2290, 1990);
// In promotion, with accents and a unit holding "@".
const ProdutoTeste kFeijaoAllegro =
    produtoAllegro("789100000002", "0", QStringLiteral("FEIJÃO CARIOCA"), "KG@X", 850, 799, 1);
const ProdutoTeste kLeiteAllegro =
    produtoAllegro("789100000003", "6", QStringLiteral("LEITE INTEGRAL 1L"), "UN", 499);
const ProdutoTeste kOleoAllegro =
    produtoAllegro("789100000004", "1", QStringLiteral("OLEO DE SOJA"), "UN", 750);
const ProdutoTeste kCafeAllegro =
    produtoAllegro("789100000005", "4", QStringLiteral("CAFE 500G"), "UN", 1590);
const QString kSemProdutoAllegro = QStringLiteral("789100000099");

// The lines as the outside program reads them, item 29 "C:\1".
const QByteArray kLinhaArroz = "MERCADO BOM PRECO             789100000001 3 ARROZ 5KG          "
                               "           UN                R$ 22.90\r\n";
const QByteArray kLinhaFeijaoVenda = "MERCADO BOM PRECO             789100000002 0 FEIJAO CARIOCA  "
                                     "              KG@X               R$ 8.50\r\n";
const QByteArray kLinhaFeijaoPromocao = "MERCADO BOM PRECO             789100000002 0 FEIJAO "
                                        "CARIOCA                KG@X               R$ 7.99\r\n";

const QString kGeradas = QStringLiteral("AS ETIQUETAS FORAM GERADAS NO ARQUIVO C:\\ALLEGRO.TXT");
const QString kNenhum = QStringLiteral("NENHUM PRODUTO FOI SELECIONADO...");
const QString kNenhumaGerada =
    QStringLiteral("NENHUMA ETIQUETA FOI GERADA: OS PRODUTOS MARCADOS NÃO FORAM ENCONTRADOS.");

class ArquivoAllegroTest : public EtiquetasFixture {
protected:
    void SetUp() override {
        EtiquetasFixture::SetUp();
        item(29, QStringLiteral("C:\\1"));
        for (const ProdutoTeste& p :
             {kArrozAllegro, kFeijaoAllegro, kLeiteAllegro, kOleoAllegro, kCafeAllegro})
            inserir(p);
        // A count already stored, so that one written or left alone shows.
        db().exec(QStringLiteral("UPDATE PRODUTOS SET ETIQUETAS = 7"));
    }

    QString caminho() const { return store.driveC() + QStringLiteral("/ALLEGRO.TXT"); }
    QByteArray conteudo() const { return conteudoArquivo(caminho()); }
    void gravarConteudo(const QByteArray& bytes) {
        QFile f(caminho());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(f.write(bytes), bytes.size());
    }

    // The only message shown: the closing message of a batch (OK, no icon).
    void esperarAviso(const QString& texto) {
        ASSERT_EQ(store.dialogs().messages.size(), 1);
        const Dialogs::Message& m = store.dialogs().messages.front();
        EXPECT_EQ(m.text, texto);
        EXPECT_EQ(m.title, QStringLiteral("Pellaro Sistemas"));
        EXPECT_EQ(m.icon, Dialogs::Icon::None);
        EXPECT_EQ(m.buttons, Dialogs::Buttons::Ok);
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }

    // The product record's screen: code and digit with blanks, accents, "@" in both texts.
    static EtiquetaTela tela() {
        EtiquetaTela t;
        t.codigo = QStringLiteral(" 789100000002 ");
        t.digito = QStringLiteral("0");
        t.descricao = QStringLiteral("PÃO DE AÇÚCAR@GRANDE");
        t.unidade = QStringLiteral("KG@X");
        t.precoVenda = QStringLiteral("8,5");
        t.precoPromocao = QStringLiteral("7.99");
        return t;
    }
};

TEST_F(ArquivoAllegroTest, SingleLabelsAreAddedAsManyTimesAsAsked) {
    // Accents kept in Windows-1252, the description "@" and all, the unit cut at "@", the
    // price of the sale price box; separator ";1".
    const QByteArray linha = "MERCADO BOM PRECO             ;1789100000002 0 ;1P\xC3O DE A\xC7\xDA"
                             "CAR@GRANDE          ;1KG           ;1      R$ 8.50\r\n";
    ASSERT_EQ(linha.size(), 109 + 2);
    const QByteArray antes = "LINHA QUE ESPERA\r\n";
    struct Caso {
        const char* item73;
        std::optional<const char*> resposta; // nothing: the box is cancelled
        bool arquivoExiste;
        int linhas;
    };
    const Caso casos[] = {
        {"S", "3", true, 3}, {"N", std::nullopt, false, 1}, {"", std::nullopt, true, 1},
        {"S", "0", true, 0}, {"S", "abc", true, 0},         {"S", std::nullopt, true, 0},
    };
    item(29, QStringLiteral("C:\\ ;1"));
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.item73) + " " + c.resposta.value_or("(cancelado)"));
        QFile::remove(caminho());
        if (c.arquivoExiste) gravarConteudo(antes);
        item(73, QString::fromLatin1(c.item73));
        store.dialogs().clear();
        const bool pergunta = QString::fromLatin1(c.item73) == QLatin1String("S");
        if (pergunta && c.resposta)
            store.dialogs().typed(QString::fromLatin1(*c.resposta));
        else if (pergunta)
            store.dialogs().cancelInput();

        datamax1(app(), PedidoEtiqueta::Janela::pproduto, tela());

        EXPECT_EQ(conteudo(), (c.arquivoExiste ? antes : QByteArray()) + linha.repeated(c.linhas));
        EXPECT_EQ(store.dialogs().prompts,
                  pergunta ? QStringList{QStringLiteral("QUANTAS? ")} : QStringList());
        // An answer that is no count is told; zero and a cancelled box are giving up.
        const bool recusada = pergunta && c.resposta && QString(*c.resposta) == "abc";
        EXPECT_EQ(store.dialogs().texts(),
                  recusada ? QStringList{"QUANTAS: \"abc\" não é um número."} : QStringList());
    }
    EXPECT_EQ(etiquetasGravadas(kFeijaoAllegro.codigo), 7);
}

TEST_F(ArquivoAllegroTest, BatchTabStartsTheFileAnewWithOneLinePerProductFound) {
    datamax1(app(), PedidoEtiqueta::Janela::pproduto, tela());
    datamax1(app(), PedidoEtiqueta::Janela::pproduto, tela());
    ASSERT_FALSE(conteudo().isEmpty());

    datamax1_1(app(),
               {{kArrozAllegro.codigo, {}}, {kSemProdutoAllegro, {}}, {kFeijaoAllegro.codigo, {}}});

    // The description cut at "@", the unit whole, the sale price even in a promotion, accents
    // made plain; the single labels waiting are gone.
    EXPECT_EQ(conteudo(), kLinhaArroz + kLinhaFeijaoVenda);
    esperarAviso(kGeradas);
    EXPECT_EQ(etiquetasGravadas(kArrozAllegro.codigo), 7);
}

TEST_F(ArquivoAllegroTest, GeneralListingWritesEachRowsCountAndStoresIt) {
    gravarConteudo("LINHA QUE ESPERA\r\n");
    struct Caso {
        QString codigo;
        const char* contagem;
        int etiquetas; // PRODUTOS.ETIQUETAS afterwards
    };
    // A count that is not a positive whole number selects nothing and is not stored.
    const Caso casos[] = {
        {kArrozAllegro.codigo, " 1 ", 1}, {kFeijaoAllegro.codigo, "2", 2},
        {kLeiteAllegro.codigo, "0", 7},   {kOleoAllegro.codigo, "-2", 7},
        {kCafeAllegro.codigo, "1.5", 7},  {kSemProdutoAllegro, "3", -1},
    };
    std::vector<LinhaEtiqueta> linhas;
    for (const Caso& c : casos)
        linhas.push_back({c.codigo, QString::fromLatin1(c.contagem)});

    datamax1(app(), linhas);

    // Promotional price while the promotion runs.
    EXPECT_EQ(conteudo(), kLinhaArroz + kLinhaFeijaoPromocao + kLinhaFeijaoPromocao);
    for (const Caso& c : casos)
        EXPECT_EQ(etiquetasGravadas(c.codigo), c.etiquetas) << c.contagem;
    esperarAviso(kGeradas);
}

// A batch that gives no line is no new batch: the single labels waiting for the outside
// program stay in the file, and the caller is told nothing was printed.
TEST_F(ArquivoAllegroTest, ABatchWithNoLineLeavesTheWaitingLabelsInTheFile) {
    gravarConteudo("LINHA QUE ESPERA\r\n");

    EXPECT_FALSE(datamax1(app(), {{kArrozAllegro.codigo, QStringLiteral("0")},
                                  {kFeijaoAllegro.codigo, QString()},
                                  {kLeiteAllegro.codigo, QStringLiteral("abc")},
                                  {kSemProdutoAllegro, QStringLiteral("2")}}));
    EXPECT_EQ(conteudo(), QByteArray("LINHA QUE ESPERA\r\n"));
    esperarAviso(kNenhum);
    EXPECT_EQ(etiquetasGravadas(kArrozAllegro.codigo), 7);

    store.dialogs().clear();
    EXPECT_FALSE(datamax1_1(app(), {{kSemProdutoAllegro, {}}}));
    EXPECT_EQ(conteudo(), QByteArray("LINHA QUE ESPERA\r\n"));
    esperarAviso(kNenhumaGerada);

    // Nor is a file made where none was.
    ASSERT_TRUE(QFile::remove(caminho()));
    store.dialogs().clear();
    EXPECT_FALSE(datamax1_1(app(), {}));
    EXPECT_FALSE(QFile::exists(caminho()));
    esperarAviso(kNenhumaGerada);
}

TEST_F(ArquivoAllegroTest, AFileThatCannotBeWrittenIsReportedAndNothingIsKept) {
    // A folder where the file should be: no routine can write it.
    ASSERT_TRUE(QDir().mkpath(caminho()));
    item(73, QStringLiteral("S"));
    const std::vector<LinhaEtiqueta> linhas{{kArrozAllegro.codigo, QStringLiteral("2")}};
    const std::pair<const char*, std::function<void()>> rotinas[] = {
        {"produto", [&] { datamax1(app(), PedidoEtiqueta::Janela::pproduto, tela()); }},
        {"lote", [&] { datamax1_1(app(), linhas); }},
        {"listagem", [&] { datamax1(app(), linhas); }},
    };
    for (const auto& [nome, rotina] : rotinas) {
        store.dialogs().clear();
        rotina();
        ASSERT_EQ(store.dialogs().messages.size(), 1) << nome;
        const Dialogs::Message& m = store.dialogs().messages.front();
        EXPECT_TRUE(m.text.startsWith(QStringLiteral("Ocorreu o erro: "))) << nome;
        EXPECT_GT(m.text.size(), QStringLiteral("Ocorreu o erro: ").size()) << nome;
        EXPECT_EQ(m.title, QStringLiteral("Pellaro Sistemas")) << nome;
        EXPECT_EQ(m.icon, Dialogs::Icon::Critical) << nome;
        // No count is asked for a file that cannot take the labels.
        EXPECT_TRUE(store.dialogs().prompts.isEmpty()) << nome;
        EXPECT_EQ(QApplication::overrideCursor(), nullptr) << nome;
    }
    // The count goes with the file it was written for.
    EXPECT_EQ(etiquetasGravadas(kArrozAllegro.codigo), 7);
}

} // namespace
