#include "common/recording_runner.h"
#include "platform/db.h"
#include "platform/files.h"
#include "platform/grid.h"
#include "product/imp_txt.h"
#include "product/importacao_precos.h"
#include "product/importacao_teste.h"
#include "product/janelas_produto.h"
#include "setup/loja.h"
#include "startup/Estoque.h"
#include "support/auditoria_teste.h"
#include "support/etiquetas_registradas.h"
#include "support/operador.h"
#include "support/test_store.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <gtest/gtest.h>
#include <optional>

using namespace kv;

namespace {

// Code with its check digit in columns 1-13, cost in 15-22, sale price in 24-31.
const QStringList kColunas{"1+1", "15+9", "24+9", "1+13", "40+2"};

QString linha(const QString& codigoComDigito, const QString& custo, const QString& venda) {
    return codigoComDigito + QLatin1Char(' ') + custo + QLatin1Char(' ') + venda;
}

// A new store with a few products, its main database open, the product windows registered and a
// stock window that counts how often it is shown again.
class ImpTxtTest : public ::testing::Test {
protected:
    void SetUp() override {
        QString erro;
        ASSERT_TRUE(store.abrirLoja(&erro)) << erro.toStdString();
        store.entrarComoGerente();
        registrarJanelasProduto(app(), processos_, etiquetas_);
        app().windows().add(QStringLiteral("Estoque"),
                            [this] { return new kv::test::JanelaContada(estoqueMostrado); });
        test::produtosDaImportacao(db());
    }

    void TearDown() override {
        for (const char* nome : {"imp_txt", "Estoque"})
            app().windows().unload(QString::fromLatin1(nome));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    App& app() { return store.app(); }
    Database& db() { return app().mercado(); }
    QString arquivoColunas() { return arquivoColunasImportacao(app().paths()); }
    QString arquivoPrecos() { return arquivoPrecosImportacao(app().paths()); }

    // Writes one of the two files; no lines at all removes it.
    static void escrever(const QString& arquivo, const std::optional<QStringList>& linhas) {
        QFile::remove(arquivo);
        if (!linhas) return;
        ASSERT_TRUE(QDir().mkpath(QFileInfo(arquivo).absolutePath()));
        ASSERT_TRUE(writeTextFile(arquivo, *linhas));
    }

    // A product's cost and sale price, as "cost|sale".
    QString precos(const QString& codigo) {
        const QVariantList v = db().linha(
            "SELECT PRECOCOMPRA, PRECOVENDA FROM PRODUTOS WHERE COD_PRODUTO = ?", {codigo});
        if (v.isEmpty()) return QStringLiteral("(sem produto)");
        return Money::fromDb(v.at(0)).toString(4) + QLatin1Char('|') +
               Money::fromDb(v.at(1)).toString(4);
    }
    QStringList todosOsPrecos() {
        return {precos("789100010010"), precos("000123456789"), precos("789100010011")};
    }
    int contar(const QString& sql) { return db().scalar(sql).toInt(); }
    // Every row's columns joined by blanks.
    QStringList linhas(const QString& sql) {
        QStringList t;
        QSqlQuery q = db().query(sql);
        while (q.next()) {
            QStringList c;
            for (int i = 0; i < q.record().count(); ++i)
                c << q.value(i).toString();
            t << c.join(QLatin1Char(' '));
        }
        return t;
    }

    imp_txt* abrir() {
        app().windows().show(QStringLiteral("imp_txt"));
        auto* w = qobject_cast<imp_txt*>(app().windows().loaded(QStringLiteral("imp_txt")));
        EXPECT_NE(w, nullptr);
        EXPECT_TRUE(w && w->isVisible());
        return w;
    }

    EtiquetasRegistradas etiquetas_;
    kv::test::RecordingRunner processos_;
    kv::test::TestStore store;
    int estoqueMostrado = 0;
};

TEST(ImpTxtLinhas, AProductLineStartsWithANumberOtherThanZero) {
    const struct {
        const char* linha;
        bool produto;
    } casos[] = {
        {"7891000100103 00012.50 00019.90", true},
        {"0001234567895 00001.00", true},
        {"   12ABC", true},
        {"\t7", true},
        {"0000000000000 00001.00 00002.00", false},
        {"0.5", false},
        {"CODIGO        CUSTO    VENDA", false},
        {"-5 00001.00", false},
        {"", false},
        {"     ", false},
    };
    for (const auto& c : casos)
        EXPECT_EQ(linhaDeProduto(QString::fromLatin1(c.linha)), c.produto) << c.linha;
}

TEST_F(ImpTxtTest, ACodeCellOfStartOneLengthThirteenTakesTheTwelveDigitsOfTheCode) {
    escrever(arquivoColunas(), kColunas);
    escrever(arquivoPrecos(), QStringList{"CODIGO        CUSTO    VENDA", "",
                                          linha("7891000100103", "00012.50", "00019.90"),
                                          linha("0001234567895", "0003.125", "00004.99"),
                                          // Not a product of the store: passed over.
                                          linha("1234567890128", "00003.00", "00004.00")});
    const ResultadoImportacao r = importarPrecos(app());
    ASSERT_TRUE(r.ok()) << r.erro.toStdString();
    EXPECT_EQ(r.produtos, 2);
    EXPECT_EQ(r.celulas, kColunas);
    EXPECT_EQ(todosOsPrecos(), QStringList({"12.5000|19.9000", "3.1250|4.9900", "1.0000|2.0000"}));
    EXPECT_EQ(contar("SELECT COUNT(*) FROM PRODUTOS"), 3);
    // Each product changed is recorded as the record's save records it: labels and checkouts
    // marked when the sale price changed, history rows, an audit record. A product whose prices
    // are already those is left as it is.
    EXPECT_EQ(linhas("SELECT COD_PRODUTO, METODO, ETIQUETAS, IMPRESSO FROM PRODUTOS ORDER BY 1"),
              QStringList({"000123456789 1 1 0", "789100010010 1 1 0", "789100010011 0 0 1"}));
    EXPECT_EQ(linhas("SELECT CODIGO, PRECOVENDAANTERIOR, PRECOVENDAATUAL, PRECOCUSTOANTERIOR, "
                     "PRECOCUSTOATUAL FROM TODOSOSPRECOS ORDER BY 1"),
              QStringList({"000123456789 20000 49900 10000 31250",
                           "789100010010 20000 199000 10000 125000"}));
    EXPECT_EQ(linhas("SELECT COD_PRODUTO, PRECO FROM MEDIACUSTO ORDER BY 1"),
              QStringList({"000123456789 31250", "789100010010 125000"}));
    EXPECT_EQ(linhas("SELECT COD_PRODUTO, PRECO FROM MEDIAVENDA ORDER BY 1"),
              QStringList({"000123456789 49900", "789100010010 199000"}));
    EXPECT_EQ(kv::test::textosAuditoria(store),
              QStringList({"Importado: PRODUTO -> Custo: 1.00 -> 12.50 Venda: 2.00 -> 19.90",
                           "Importado: PRODUTO -> Custo: 1.00 -> 3.13 Venda: 2.00 -> 4.99"}));

    // The same file again changes nothing and records nothing.
    const ResultadoImportacao denovo = importarPrecos(app());
    ASSERT_TRUE(denovo.ok()) << denovo.erro.toStdString();
    EXPECT_EQ(denovo.produtos, 0);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM TODOSOSPRECOS"), 2);
    EXPECT_EQ(kv::test::textosAuditoria(store).size(), 2);
    // A whole catalogue's file is one look-up per line: by the code's index.
    EXPECT_TRUE(db().plano("UPDATE PRODUTOS SET PRECOCOMPRA = ?, PRECOVENDA = ? "
                           "WHERE COD_PRODUTO = ?",
                           {Money().toDb(), Money().toDb(), QStringLiteral("789100010010")})
                    .indices.contains("PRODUTOS_CODIGO"));
}

TEST_F(ImpTxtTest, ACodeGivenTwiceKeepsThePricesOfItsLastLine) {
    escrever(arquivoColunas(), kColunas);
    escrever(arquivoPrecos(), QStringList{linha("7891000100103", "00010.00", "00011.00"),
                                          linha("0001234567895", "00005.00", "00006.00"),
                                          linha("7891000100103", "00020.00", "00022.00")});
    ColunasImportacao colunas;
    QString erro;
    ASSERT_TRUE(lerColunasImportacao(arquivoColunas(), colunas, erro)) << erro.toStdString();
    std::vector<PrecoImportado> lidos;
    ASSERT_TRUE(lerPrecosImportacao(arquivoPrecos(), colunas, lidos, erro));
    ASSERT_EQ(lidos.size(), 2u);
    EXPECT_EQ(lidos[0].codigo, "789100010010");
    EXPECT_EQ(lidos[0].venda, Money::fromReais(22));

    const ResultadoImportacao r = importarPrecos(app());
    ASSERT_TRUE(r.ok()) << r.erro.toStdString();
    EXPECT_EQ(r.produtos, 2);
    EXPECT_EQ(todosOsPrecos(), QStringList({"20.0000|22.0000", "5.0000|6.0000", "1.0000|2.0000"}));
}

TEST_F(ImpTxtTest, AFaultInEitherFileStoresNothingAndNamesTheFileAndLine) {
    const QStringList bons{linha("7891000100103", "00012.50", "00019.90"),
                           linha("0001234567895", "00003.00", "00004.00")};
    const auto com = [&bons](const QString& ultima) { return bons + QStringList{ultima}; };
    QStringList semCodigo = kColunas;
    semCodigo[3] = "113";
    QStringList custoVazio = kColunas;
    custoVazio[1] = "15+1";
    QStringList vendaLarga = kColunas;
    vendaLarga[2] = "24+30";
    const struct {
        const char* nome;
        std::optional<QStringList> colunas;
        std::optional<QStringList> precos;
        bool culpaColunas; // else EXPORTA.TXT is named
        const char* onde;  // the line named, or the missing-file text
    } casos[] = {
        {"cost with a comma", kColunas, com(linha("7891000100110", "00012,50", "00019.90")), false,
         "linha 3"},
        {"sale price of letters", kColunas, com(linha("7891000100110", "00012.50", "ABC")), false,
         "linha 3"},
        {"line cut before the sale price", kColunas, com("7891000100110 00012.50"), false,
         "linha 3"},
        {"negative cost", kColunas, com(linha("7891000100110", "-0001.00", "00019.90")), false,
         "linha 3"},
        // An amount no price column holds would overflow the sums made of it; the checkouts
        // are sent a price of ten digits of cents.
        {"sale price beyond any price", vendaLarga,
         com(linha("7891000100110", "00012.50", "99999999999999999999.99")), false,
         "linha 3: o preço de venda \"99999999999999999999.99\" passa do maior valor aceito "
         "(99999999.99)."},
        {"sale price just beyond", vendaLarga,
         com(linha("7891000100110", "00012.50", "100000000.00")), false,
         "linha 3: o preço de venda \"100000000.00\" passa do maior valor aceito"},
        {"code cell without +", semCodigo, bons, true, "linha 4"},
        {"cost cell taking no character", custoVazio, bons, true, "linha 2"},
        {"set-up without a code cell", kColunas.mid(0, 3), bons, true, "linha 4"},
        {"no set-up file", std::nullopt, bons, true, "Arquivo não encontrado: "},
        {"no price file", kColunas, std::nullopt, false, "Arquivo não encontrado: "},
    };
    const QStringList antes = todosOsPrecos();
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        escrever(arquivoColunas(), c.colunas);
        escrever(arquivoPrecos(), c.precos);
        const ResultadoImportacao r = importarPrecos(app());
        ASSERT_FALSE(r.ok());
        const QString arquivo = c.culpaColunas ? arquivoColunas() : arquivoPrecos();
        EXPECT_TRUE(r.erro.contains(QDir::toNativeSeparators(arquivo))) << r.erro.toStdString();
        EXPECT_TRUE(r.erro.contains(QString::fromUtf8(c.onde))) << r.erro.toStdString();
        EXPECT_TRUE(r.erro.endsWith("Nenhum preço foi alterado.")) << r.erro.toStdString();
        EXPECT_EQ(todosOsPrecos(), antes);
    }
}

TEST_F(ImpTxtTest, AFailingStatementIsReportedAndStoresNothing) {
    escrever(arquivoColunas(), kColunas);
    escrever(arquivoPrecos(), QStringList{linha("7891000100103", "00012.50", "00019.90")});
    db().exec("ALTER TABLE PRODUTOS RENAME COLUMN PRECOVENDA TO PRECO_VENDA");
    const ResultadoImportacao r = importarPrecos(app());
    ASSERT_FALSE(r.ok());
    EXPECT_TRUE(r.erro.startsWith("Ocorreu o erro: ")) << r.erro.toStdString();
    EXPECT_EQ(db().transactionDepth(), 0);
    EXPECT_EQ(Money::fromDb(db().scalar("SELECT PRECOCOMPRA FROM PRODUTOS WHERE COD_PRODUTO = ?",
                                        {"789100010010"})),
              Money::fromReais(1));
}

TEST_F(ImpTxtTest, AnOperatorOfLevelZeroCanNeitherSaveTheSetUpNorImport) {
    escrever(arquivoColunas(), kColunas);
    escrever(arquivoPrecos(), QStringList{linha("7891000100103", "00012.50", "00019.90")});
    app().state.nivel_operador = 0;
    imp_txt* w = abrir();
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(w->Command1[0]->isEnabled());
    EXPECT_FALSE(w->Command1[1]->isEnabled());
    EXPECT_TRUE(w->Command1[2]->isEnabled());
    const ResultadoImportacao r = importarPrecos(app());
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(precos("789100010010"), "1.0000|2.0000");
    w->Command1[2]->click();
    EXPECT_EQ(app().windows().loaded(QStringLiteral("imp_txt")), nullptr);
    EXPECT_EQ(estoqueMostrado, 1);
}

TEST_F(ImpTxtTest, TheWindowSavesTheSetUpImportsAndSaysProntoAfterTheCommit) {
    escrever(arquivoColunas(), QStringList{"9+9", "9+9", "9+9", "9+9", "9+9"});
    imp_txt* w = abrir();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "Importador de preços .txt");
    EXPECT_EQ(w->Label1->text(), "O arquivo EXPORTA.TXT deve ficar em: C:\\TORVALE\\DADOS\\");
    EXPECT_EQ(w->Label2->text(), "Cada coluna significa: Coluna inicial com x caracteres.");
    EXPECT_EQ(w->Command1[0]->text(), "Gravar");
    EXPECT_EQ(w->Command1[1]->text(), "Acionar");
    EXPECT_EQ(w->Command1[2]->text(), "Sair");
    ASSERT_EQ(w->grid1->maxRows(), 1);
    ASSERT_EQ(w->grid1->maxCols(), 5);
    // The set-up is shown only after a run.
    for (int c = 1; c <= 5; ++c)
        EXPECT_EQ(w->grid1->text(1, c), "") << c;

    for (int c = 1; c <= 5; ++c)
        w->grid1->setText(1, c, kColunas[c - 1]);
    w->Command1[0]->click();
    QFile gravado(arquivoColunas());
    ASSERT_TRUE(gravado.open(QIODevice::ReadOnly));
    EXPECT_EQ(gravado.readAll(), QByteArray("1+1\r\n15+9\r\n24+9\r\n1+13\r\n40+2\r\n"));
    EXPECT_TRUE(store.dialogs().messages.isEmpty());

    escrever(arquivoPrecos(), QStringList{linha("7891000100103", "00012.50", "00019.90")});
    QString noAviso;
    int nivel = -1;
    store.dialogs().aoMostrar = [&](const Dialogs::Message&) {
        noAviso = precos("789100010010");
        nivel = db().transactionDepth();
    };
    w->Command1[1]->click();
    ASSERT_EQ(store.dialogs().texts(), QStringList{"PRONTO"});
    EXPECT_EQ(store.dialogs().messages[0].title, "");
    EXPECT_EQ(noAviso, "12.5000|19.9000");
    EXPECT_EQ(nivel, 0);
    EXPECT_EQ(app().windows().loaded(QStringLiteral("imp_txt")), nullptr);
    EXPECT_EQ(estoqueMostrado, 1);
}

// The operator's main path: opened from the menu, the set-up typed cell by cell, saved with a
// click.
TEST_F(ImpTxtTest, TheSetUpTypedCellByCellIsStoredAsTyped) {
    app().state.direitos_operador_1 = QStringLiteral("1111");
    kv::test::RecordingRunner processos;
    CopiaUnica copia(app().paths());
    Estoque estoque(app(), processos, copia);
    kv::test::escolherMenu(&estoque, {QStringLiteral("Diversos"), QStringLiteral("Manutenção"),
                                      QStringLiteral("Importar preços de arquivo txt")});
    auto* w = qobject_cast<imp_txt*>(app().windows().loaded(QStringLiteral("imp_txt")));
    ASSERT_NE(w, nullptr);
    kv::test::abrirJanela(w);
    for (int c = 1; c <= 5; ++c)
        kv::test::digitarNaCelula(w->grid1, 1, c, kColunas[c - 1], Qt::Key_unknown);
    kv::test::clicar(w, QStringLiteral("Gravar"));
    QFile gravado(arquivoColunas());
    ASSERT_TRUE(gravado.open(QIODevice::ReadOnly));
    EXPECT_EQ(gravado.readAll(), QByteArray("1+1\r\n15+9\r\n24+9\r\n1+13\r\n40+2\r\n"));
    EXPECT_TRUE(store.dialogs().messages.isEmpty());
}

// Prices right-aligned in blanks under a set-up typed a column late: the cost 123.45 reaches
// past the cell's left edge and the line is refused instead of storing 23.45.
TEST_F(ImpTxtTest, APriceReachingPastItsCellsLeftEdgeIsRefusedThroughTheWindow) {
    app().state.direitos_operador_1 = QStringLiteral("1111");
    kv::test::RecordingRunner processos;
    CopiaUnica copia(app().paths());
    Estoque estoque(app(), processos, copia);
    kv::test::escolherMenu(&estoque, {QStringLiteral("Diversos"), QStringLiteral("Manutenção"),
                                      QStringLiteral("Importar preços de arquivo txt")});
    auto* w = qobject_cast<imp_txt*>(app().windows().loaded(QStringLiteral("imp_txt")));
    ASSERT_NE(w, nullptr);
    kv::test::abrirJanela(w);
    const QStringList colunas{"1+1", "18+6", "24+9", "1+13", "40+2"};
    for (int c = 1; c <= 5; ++c)
        kv::test::digitarNaCelula(w->grid1, 1, c, colunas[c - 1], Qt::Key_unknown);
    kv::test::clicar(w, QStringLiteral("Gravar"));
    escrever(arquivoPrecos(),
             QStringList{"7891000100103    12.50 00019.90", "0001234567895   123.45 00200.00"});
    kv::test::clicar(w, QStringLiteral("Acionar"));
    ASSERT_EQ(store.dialogs().messages.size(), 1);
    EXPECT_EQ(store.dialogs().messages[0].text,
              QDir::toNativeSeparators(arquivoPrecos()) +
                  ", linha 2: o preço de custo \"23.45\" continua na coluna 17, antes das "
                  "colunas 18 a 22 do preço.\nNenhum preço foi alterado.");
    EXPECT_EQ(todosOsPrecos(), QStringList({"1.0000|2.0000", "1.0000|2.0000", "1.0000|2.0000"}));
    EXPECT_EQ(app().windows().loaded(QStringLiteral("imp_txt")), w);
}

TEST_F(ImpTxtTest, TheWindowReportsABadPriceShowsTheSetUpAndStaysOpen) {
    escrever(arquivoColunas(), kColunas);
    escrever(arquivoPrecos(), QStringList{linha("7891000100103", "00012.50", "00019.90"),
                                          linha("0001234567895", "00003.00", "12,00")});
    imp_txt* w = abrir();
    ASSERT_NE(w, nullptr);
    w->Command1[1]->click();
    ASSERT_EQ(store.dialogs().messages.size(), 1);
    const Dialogs::Message& m = store.dialogs().messages[0];
    EXPECT_EQ(m.icon, Dialogs::Icon::Critical);
    EXPECT_TRUE(m.text.startsWith(QDir::toNativeSeparators(arquivoPrecos()) + ", linha 2: "))
        << m.text.toStdString();
    for (int c = 1; c <= 5; ++c)
        EXPECT_EQ(w->grid1->text(1, c), kColunas[c - 1]) << c;
    EXPECT_EQ(todosOsPrecos(), QStringList({"1.0000|2.0000", "1.0000|2.0000", "1.0000|2.0000"}));
    EXPECT_EQ(app().windows().loaded(QStringLiteral("imp_txt")), w);
    EXPECT_EQ(estoqueMostrado, 0);
    w->Command1[2]->click();
    EXPECT_EQ(app().windows().loaded(QStringLiteral("imp_txt")), nullptr);
    EXPECT_EQ(estoqueMostrado, 1);
}

} // namespace
