#include "common/conflito.h"
#include "platform/db.h"
#include "platform/files.h"
#include "platform/grid.h"
#include "product/coleta.h"
#include "product/lote.h"
#include "product/pproduto_fixture.h"
#include "support/banco_teste.h"
#include "support/operador.h"
#include "support/outra_maquina.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

using namespace kv;
using kv::test::Produto;

namespace {

// A price line as the collector writes it: the code, two characters it leaves unread, the price
// in nine characters and "P".
QString linhaPreco(const QString& codigo, const QString& preco) {
    return codigo + QStringLiteral("01") + preco.rightJustified(9) + QStringLiteral("P");
}

const QString kCabecalho = QStringLiteral("COLETA 10/03/2026 LOJA 1");

// The record's tab "Coletor" over a demo store.
class PprodutoColetorTest : public test::PprodutoFixture {
protected:
    void SetUp() override {
        PprodutoFixture::SetUp();
        db().exec("UPDATE PRODUTOS SET METODO = 2, PROMOCAOATIVA = 0");
    }

    // The product's prices, in reais.
    void precos(const Produto& p, const char* venda, const char* promocao, bool ativa) {
        db().exec("UPDATE PRODUTOS SET PRECOVENDA = ?, PRECOPROMOCAO = ?, PROMOCAOATIVA = ? "
                  "WHERE COD_PRODUTO = ?",
                  {Money::readNumber(QString::fromLatin1(venda)).toDb(),
                   Money::readNumber(QString::fromLatin1(promocao)).toDb(), ativa ? 1 : 0,
                   p.codigo});
    }
    // A collector file outside the data folder.
    QString arquivo(const QStringList& linhas, const QString& nome = QStringLiteral("col.txt")) {
        const QString pasta = store.programFolder() + QStringLiteral("/coletor");
        QDir().mkpath(pasta);
        const QString caminho = pasta + QLatin1Char('/') + nome;
        EXPECT_TRUE(writeTextFile(caminho, linhas));
        return caminho;
    }
    Money preco(const QString& codigo, const char* coluna) {
        return Money::fromDb(coluna_(codigo, coluna));
    }
    QVariant coluna_(const QString& codigo, const char* nome) {
        return coluna(codigo, QString::fromLatin1(nome));
    }
    int vendas(const QString& codigo) {
        return contar("SELECT COUNT(*) FROM MEDIAVENDA WHERE COD_PRODUTO = ?", {codigo});
    }
    // Everything the collector's save must leave alone, and the histories it does not write.
    QStringList intocado() {
        return linhasDaConsulta("SELECT COD_PRODUTO, METODO, ETIQUETAS, IMPRESSO, PROMOCAOATIVA, "
                                "FORNECEDOR, DESCRICAOABREVIADA FROM PRODUTOS ORDER BY COD_PRODUTO")
               << QString::number(contar("SELECT COUNT(*) FROM TODOSOSPRECOS"))
               << QString::number(contar("SELECT COUNT(*) FROM MEDIACUSTO"));
    }
    // The product's stored values the save writes.
    QStringList gravados(const QString& codigo) {
        return {coluna_(codigo, "DESCRICAO").toString(),    coluna_(codigo, "GRUPO").toString(),
                preco(codigo, "PRECOCOMPRA").toString(4),   preco(codigo, "PRECOVENDA").toString(4),
                preco(codigo, "PRECOPROMOCAO").toString(4), QString::number(vendas(codigo))};
    }
    CorrecaoColeta correcao(const Produto& p) {
        CorrecaoColeta c;
        c.codigo = p.codigo;
        c.descricao = p.descricao;
        c.grupo = p.grupo;
        c.custo = preco(p.codigo, "PRECOCOMPRA").toString(4);
        c.venda = preco(p.codigo, "PRECOVENDA").toString(4);
        c.promocao = preco(p.codigo, "PRECOPROMOCAO").toString(4);
        return c;
    }

    // The window, on the tab "Coletor".
    void entrarNaAba() {
        abrir();
        filho<QTabWidget>(QStringLiteral("SSTab1"))->setCurrentIndex(5);
    }
    QListWidget* lista3() { return filho<QListWidget>(QStringLiteral("List3")); }
    QStringList entradas() {
        QStringList t;
        for (int i = 0; i < lista3()->count(); ++i)
            t << lista3()->item(i)->text();
        return t;
    }
    QStringList celulas(Grid* g, int c) {
        QStringList t;
        for (int r = 1; r <= g->maxRows(); ++r)
            t << g->text(r, c);
        return t;
    }
    // What the operator's typing leaves in a cell of grid33.
    void digitar(int linha, const QString& texto) {
        GridModel& m = grade(QStringLiteral("grid33"))->cells();
        ASSERT_TRUE(m.setData(m.index(linha - 1, 1), texto, Qt::EditRole));
    }
};

TEST_F(PprodutoColetorTest, ListsTheHeaderAndThePriceLinesThatDifferFromTheReferencePrice) {
    const Produto igual = produto(0), outro = produto(1), promo = produto(2), parada = produto(3);
    precos(igual, "3.50", "0", false);
    precos(outro, "3.50", "0", false);
    precos(promo, "5.00", "4.00", true);
    precos(parada, "5.00", "4.00", false);
    const QStringList linhas = {
        kCabecalho,
        linhaPreco(igual.codigo, "3.5"),        // 2: 3.5 is 3.50
        linhaPreco(outro.codigo, "3.49"),       // 3
        linhaPreco(promo.codigo, "4.00"),       // 4: the promotion's price
        linhaPreco(promo.codigo, "  5  "),      // 5: the sale price, blanks around
        linhaPreco(parada.codigo, "4.00"),      // 6: a promotion that is off
        linhaPreco(parada.codigo, "5.000"),     // 7
        linhaPreco("999999999999", "1.00"),     // 8: no such product
        linhaPreco(outro.codigo, "1.00") + "X", // 9: not a price line
        QString(),                              // 10
        linhaPreco(outro.codigo, "1.00"),       // 11
    };
    const QString caminho = arquivo(linhas);

    struct Caso {
        ComparacaoColeta comparacao;
        QList<int> listadas;
    } casos[] = {
        {ComparacaoColeta::PrecoVenda, {3, 4, 6, 11}},
        {ComparacaoColeta::EmVigor, {3, 5, 6, 11}},
    };
    for (const Caso& c : casos) {
        const ListagemColeta l = listarColeta(db(), caminho, c.comparacao);
        EXPECT_TRUE(l.lido);
        QStringList esperadas = {kCabecalho};
        for (int n : c.listadas)
            esperadas << linhas.at(n - 1);
        EXPECT_EQ(l.linhas, esperadas) << int(c.comparacao);
        EXPECT_TRUE(l.erro.isEmpty()) << l.erro.toStdString();
    }
}

TEST_F(PprodutoColetorTest, ALineWithoutACodeRefusesTheWholeFileNamingTheFileAndTheLine) {
    const Produto p = produto(0);
    precos(p, "2.00", "0", false);
    const QString bom = linhaPreco(p.codigo, "1.00");
    struct Caso {
        QStringList linhas;
        const char* mensagem; // after "Arquivo <file>, "
    } casos[] = {
        {{kCabecalho, linhaPreco("12345ABC0001", "1.00")},
         "linha 2: o código \"12345ABC0001\" não tem 12 dígitos."},
        {{kCabecalho, bom, "123P"}, "linha 3: o código \"123P\" não tem 12 dígitos."},
        // Every refused line is named; the first says why.
        {{kCabecalho, linhaPreco("'; DROP TABL", "1"), bom, linhaPreco("1234", "abc"), "",
          linhaPreco(p.codigo, "0.00"), "P"},
         "linha 2: o código \"'; DROP TABL\" não tem 12 dígitos.\nOutras linhas recusadas: 4, 7."},
    };
    const QStringList antes = intocado() << gravados(p.codigo);
    for (const Caso& c : casos) {
        const QString arquivo = this->arquivo(c.linhas);
        const ListagemColeta l = listarColeta(db(), arquivo, ComparacaoColeta::PrecoVenda);
        EXPECT_EQ(l.erro, "Arquivo " + QDir::toNativeSeparators(arquivo) + ", " +
                              QString::fromUtf8(c.mensagem) +
                              "\nNenhum preço do arquivo foi comparado.");
        EXPECT_TRUE(l.linhas.isEmpty()) << c.mensagem;
    }
    EXPECT_EQ(intocado() << gravados(p.codigo), antes);

    // Chosen in the window: told, nothing listed, no working copy made.
    store.clock().set(QDateTime(QDate(2026, 3, 10), QTime(16, 5)));
    entrarNaAba();
    store.dialogs().file(arquivo({kCabecalho, bom, "1234P"}, "curta.txt"));
    botao("Command12")->click();
    ASSERT_EQ(store.dialogs().messages.size(), 1);
    const auto& m = store.dialogs().messages.front();
    EXPECT_TRUE(m.text.contains("curta.txt, linha 3: o código \"1234P\" não tem 12 dígitos."))
        << m.text.toStdString();
    EXPECT_EQ(m.icon, Dialogs::Icon::Critical);
    EXPECT_TRUE(entradas().isEmpty());
    EXPECT_TRUE(filho<QLabel>("Label13")->text().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(store.data("coleta_de_preco_100326_h1605.txt")));
    EXPECT_EQ(intocado() << gravados(p.codigo), antes);
}

// A shelf tag whose price was misread (zero, a comma, too many decimals, too large, blank) can
// match no price: its line is listed to be checked, and the other lines are compared as usual.
TEST_F(PprodutoColetorTest, AShelfPriceThatCannotBeReadIsListedAndTheOthersCompared) {
    const Produto p = produto(0), diferente = produto(1), igual = produto(2);
    precos(p, "6.90", "0", false);
    precos(diferente, "2.00", "0", false);
    precos(igual, "3.00", "0", false);
    const QString outroPreco = linhaPreco(diferente.codigo, "1.00");
    const QString mesmoPreco = linhaPreco(igual.codigo, "3.00");
    const QString semProduto = linhaPreco("999999999999", "0.00");
    const QStringList antes = intocado() << gravados(p.codigo);
    for (const char* lido : {"0.00", "0", "6,90", "999999999", "0.0000499", "-1.00", "", "abc"}) {
        const QString ilegivel = linhaPreco(p.codigo, QString::fromLatin1(lido));
        const ListagemColeta l =
            listarColeta(db(), arquivo({kCabecalho, outroPreco, ilegivel, semProduto, mesmoPreco}),
                         ComparacaoColeta::PrecoVenda);
        EXPECT_TRUE(l.erro.isEmpty()) << lido << ": " << l.erro.toStdString();
        EXPECT_EQ(l.linhas, (QStringList{kCabecalho, outroPreco, ilegivel})) << lido;
    }
    EXPECT_EQ(intocado() << gravados(p.codigo), antes);

    // Chosen in the window: listed without a message, and the working copy made.
    store.clock().set(QDateTime(QDate(2026, 3, 10), QTime(16, 5)));
    const QString zero = linhaPreco(p.codigo, "0.00");
    store.dialogs().file(arquivo({kCabecalho, zero, mesmoPreco, outroPreco}, "zero.txt"));
    abrir();
    test::abrirJanela(janela());
    test::clicarAba(janela(), "Coletor");
    test::clicar(janela(), "Agora");
    EXPECT_TRUE(store.dialogs().messages.isEmpty())
        << store.dialogs().texts().join('|').toStdString();
    EXPECT_EQ(entradas(), (QStringList{kCabecalho, zero, outroPreco}));
    EXPECT_TRUE(QFileInfo::exists(store.data("coleta_de_preco_100326_h1605.txt")));
    EXPECT_EQ(intocado() << gravados(p.codigo), antes);
}

// The largest price the checkouts can be sent is listed.
TEST_F(PprodutoColetorTest, AnEmptyFileAHeaderAloneAndTheLargestShelfPriceAreListed) {
    const Produto p = produto(0);
    precos(p, "2.00", "0", false);
    struct Caso {
        QStringList linhas;
        QStringList listadas;
    } casos[] = {
        {{}, {}},
        {{kCabecalho}, {kCabecalho}},
        // The header is shown as it is, even when it looks like a price line.
        {{linhaPreco(p.codigo, "0.00")}, {linhaPreco(p.codigo, "0.00")}},
        {{kCabecalho, linhaPreco(p.codigo, "99999999"), linhaPreco(p.codigo, "2.0000")},
         {kCabecalho, linhaPreco(p.codigo, "99999999")}},
    };
    for (const Caso& c : casos) {
        const ListagemColeta l =
            listarColeta(db(), arquivo(c.linhas), ComparacaoColeta::PrecoVenda);
        EXPECT_TRUE(l.lido);
        EXPECT_TRUE(l.erro.isEmpty()) << l.erro.toStdString();
        EXPECT_EQ(l.linhas, c.listadas) << c.linhas.join('\n').toStdString();
    }
    EXPECT_FALSE(
        listarColeta(db(), store.programFolder() + "/nada.txt", ComparacaoColeta::EmVigor).lido);

    // A file far beyond a collector's is not read at all.
    const QString grande = arquivo({kCabecalho}, "grande.txt");
    {
        QFile f(grande);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.resize(qint64(kMegabytesColeta) * 1024 * 1024 + 1));
    }
    const ListagemColeta l = listarColeta(db(), grande, ComparacaoColeta::PrecoVenda);
    EXPECT_EQ(l.erro, QStringLiteral("O arquivo %1 passa de %2 MB e não foi lido.")
                          .arg(QDir::toNativeSeparators(grande))
                          .arg(kMegabytesColeta));
    EXPECT_TRUE(l.linhas.isEmpty());
}

// Each code is looked up once, however many lines the file has: 50,000 codes read in a blink
// (a file of them once took 16 s).
TEST_F(PprodutoColetorTest, FiftyThousandCodesAreListedInLinearTime) {
    QStringList linhas = {kCabecalho};
    for (int i = 0; i < 50'000; ++i)
        linhas << linhaPreco(QStringLiteral("7%1").arg(i, 11, 10, QLatin1Char('0')), "1.00");
    const QString caminho = arquivo(linhas);
    QElapsedTimer relogio;
    relogio.start();
    const ListagemColeta l = listarColeta(db(), caminho, ComparacaoColeta::PrecoVenda);
    // Quadratic reading took 16 s here; the bound leaves room for a busy two-core machine.
    EXPECT_LT(relogio.elapsed(), 8000);
    EXPECT_TRUE(l.erro.isEmpty()) << l.erro.toStdString();
    EXPECT_EQ(l.linhas, QStringList{kCabecalho});
}

TEST_F(PprodutoColetorTest, AFileWithMoreCodesThanOneStatementTakesIsListedWhole) {
    // 700 more products, each read twice: once at its price, once at another.
    {
        Transaction t(db());
        QSqlQuery inserir =
            db().prepare("INSERT INTO PRODUTOS (COD_PRODUTO, DESCRICAO, PRECOVENDA, "
                         "PRECOPROMOCAO, PROMOCAOATIVA) VALUES (?, 'X', ?, 0, 0)");
        for (int i = 0; i < 700; ++i) {
            inserir.addBindValue(QStringLiteral("8%1").arg(i, 11, 10, QLatin1Char('0')));
            inserir.addBindValue(Money::fromCents(100 + i).toDb());
            runPrepared(inserir);
        }
        t.commit();
    }
    QStringList linhas = {kCabecalho};
    QStringList esperadas = {kCabecalho};
    for (int i = 0; i < 700; ++i) {
        const QString codigo = QStringLiteral("8%1").arg(i, 11, 10, QLatin1Char('0'));
        linhas << linhaPreco(codigo, Money::fromCents(100 + i).toString());
        linhas << linhaPreco(codigo, "0.01");
        esperadas << linhas.last();
    }
    const ListagemColeta l = listarColeta(db(), arquivo(linhas), ComparacaoColeta::PrecoVenda);
    EXPECT_EQ(l.linhas, esperadas);
    EXPECT_TRUE(l.erro.isEmpty()) << l.erro.toStdString();

    // Each statement reads the products by their key.
    const PlanoConsulta p =
        db().plano(consultaPrecosColeta(3), {produto(0).codigo, produto(1).codigo, "800000000001"});
    EXPECT_EQ(p.indices, QStringList{"PRODUTOS_CODIGO"}) << p.texto.toStdString();
    EXPECT_TRUE(p.varreduras.isEmpty()) << p.texto.toStdString();
}

TEST_F(PprodutoColetorTest, TheWorkingCopyIsDatedAndACopyOfTheSameMinuteIsReplaced) {
    store.clock().set(QDateTime(QDate(2024, 3, 5), QTime(14, 32, 10)));
    const QString esperado = store.data("coleta_de_preco_050324_h1432.txt");
    EXPECT_EQ(caminhoCopiaColeta(app().paths(), app().clock().now()), esperado);

    QString erro;
    EXPECT_EQ(
        copiarArquivoColeta(app().paths(), arquivo({"A"}, "a.txt"), app().clock().now(), &erro),
        esperado);
    EXPECT_EQ(readTextFile(esperado), QStringList{"A"});
    store.clock().set(QDateTime(QDate(2024, 3, 5), QTime(14, 32, 50)));
    EXPECT_EQ(
        copiarArquivoColeta(app().paths(), arquivo({"B"}, "b.txt"), app().clock().now(), &erro),
        esperado);
    EXPECT_EQ(readTextFile(esperado), QStringList{"B"});
    // The working copy itself chosen again stays as it is.
    EXPECT_EQ(copiarArquivoColeta(app().paths(), esperado, app().clock().now(), &erro), esperado);
    EXPECT_EQ(readTextFile(esperado), QStringList{"B"});

    EXPECT_TRUE(copiarArquivoColeta(app().paths(), store.programFolder() + "/nada.txt",
                                    app().clock().now(), &erro)
                    .isEmpty());
    EXPECT_TRUE(erro.contains("nada.txt")) << erro.toStdString();
}

TEST_F(PprodutoColetorTest, AClickShowsTheProductWithItsTenLatestPurchasesAndSalePrices) {
    const Produto p = produto(5);
    db().exec("UPDATE PRODUTOS SET PRECOCOMPRA = 12345, PRECOVENDA = 35000, PRECOPROMOCAO = 0, "
              "PROMOCAOATIVA = 1 WHERE COD_PRODUTO = ?",
              {p.codigo});
    db().exec("DELETE FROM MEDIACUSTO WHERE COD_PRODUTO IN (?, ?)",
              {p.codigo, QString::number(p.codigo.toLongLong())});
    db().exec("DELETE FROM MEDIAVENDA WHERE COD_PRODUTO IN (?, ?)",
              {p.codigo, QString::number(p.codigo.toLongLong())});
    // Twelve rows each, on six days with two times of day; some kept without leading zeros.
    for (int i = 0; i < 12; ++i) {
        const QString dia = QDate(2026, 3, 1).addDays(i / 2).toString(Qt::ISODate);
        const QString hora = i % 2 ? "15:00:00" : "09:00:00";
        const QString codigo = i % 3 ? p.codigo : QString::number(p.codigo.toLongLong());
        db().exec("INSERT INTO MEDIAVENDA (COD_PRODUTO, PRECO, DATA, AGORA) VALUES (?, ?, ?, ?)",
                  {codigo, Money::fromCents(100 + i).toDb(), dia, hora});
        db().exec("INSERT INTO MEDIACUSTO (COD_PRODUTO, DATA, AGORA, FORNECEDOR, PRECO, "
                  "QUANTIDADE, qt_COMPRADA, NOTAFISCAL) VALUES (?, ?, ?, ?, ?, ?, ?, '')",
                  {codigo, dia, hora, QStringLiteral("FORN %1").arg(i),
                   Money::fromCents(50 + i).toDb(), double(i), 2.0});
    }
    const bool peso = unidadePeso(coluna_(p.codigo, "UNIDADE").toString());
    const QStringList linhas = {kCabecalho, linhaPreco(p.codigo, "9.99")};
    store.dialogs().file(arquivo(linhas));
    entrarNaAba();
    botao("Command12")->click();
    ASSERT_EQ(entradas(), linhas);
    Grid* g33 = grade("grid33");
    Grid* g11 = grade("grid11");
    Grid* g12 = grade("grid12");
    EXPECT_EQ(g33->maxRows(), 6);
    EXPECT_EQ(celulas(g33, 1),
              (QStringList{"Código", "Descrição", "Grupo", "Custo", "Venda", "Promoção"}));

    QStringList vendasEsperadas, comprasEsperadas;
    for (int i = 11; i >= 2; --i) {
        vendasEsperadas << Money::fromCents(100 + i).toString();
        comprasEsperadas << QStringLiteral("FORN %1").arg(i);
    }
    struct Caso {
        const char* text14;
        int compras;
    } casos[] = {{"3", 3}, {"11", 10}, {"0", 10}};
    for (const Caso& c : casos) {
        filho<QLineEdit>("Text14")->setText(c.text14);
        lista3()->setCurrentRow(1);
        EXPECT_EQ(celulas(g33, 2),
                  (QStringList{p.celula(), p.descricao, p.grupo, "1.2345", "3.50", "0.00"}));
        EXPECT_EQ(g33->text(7, 3), "1");
        EXPECT_EQ(g12->maxRows(), 10);
        EXPECT_EQ(celulas(g12, 2), vendasEsperadas);
        EXPECT_EQ(g12->text(1, 1), "06/03/2026");
        EXPECT_EQ(g11->maxRows(), 10);
        QStringList compras = celulas(g11, 2);
        EXPECT_EQ(compras.mid(0, c.compras), comprasEsperadas.mid(0, c.compras)) << c.text14;
        EXPECT_TRUE(compras.mid(c.compras).join("").isEmpty()) << c.text14;
        EXPECT_EQ(g11->text(1, 1), "06/03/2026");
        EXPECT_EQ(g11->text(1, 3), "0.61");
        EXPECT_EQ(g11->text(1, 4), peso ? "11.000" : "11.00");
        EXPECT_EQ(g11->text(1, 5), peso ? "2.000" : "2.00");
        // The header empties the view.
        lista3()->setCurrentRow(0);
        EXPECT_EQ(celulas(g33, 2).join(""), "");
        EXPECT_EQ(g33->text(7, 3), "0");
        EXPECT_EQ(celulas(g11, 2).join(""), "");
        EXPECT_EQ(celulas(g12, 2).join(""), "");
        EXPECT_EQ(g12->maxRows(), 10);
    }
    EXPECT_TRUE(store.dialogs().messages.isEmpty())
        << store.dialogs().texts().join('\n').toStdString();

    // A product gone since the listing.
    db().exec("DELETE FROM PRODUTOS WHERE COD_PRODUTO = ?", {p.codigo});
    lista3()->setCurrentRow(1);
    ASSERT_EQ(store.dialogs().messages.size(), 1);
    EXPECT_EQ(store.dialogs().messages.front().text, "Produto não encontrado.");
    EXPECT_EQ(store.dialogs().messages.front().icon, Dialogs::Icon::None);
    EXPECT_EQ(celulas(g33, 2).join(""), "");
}

TEST_F(PprodutoColetorTest, ASaveStoresTheValuesAndASalePriceRowOnlyForARealChange) {
    const Produto p = produto(7);
    precos(p, "3.50", "2.99", false);
    db().exec("UPDATE PRODUTOS SET PRECOCOMPRA = 20000 WHERE COD_PRODUTO = ?", {p.codigo});
    const QString outroGrupo = db().scalar("SELECT DESCRICAO FROM GRUPOS WHERE DESCRICAO <> ? "
                                           "ORDER BY DESCRICAO LIMIT 1",
                                           {p.grupo})
                                   .toString()
                                   .trimmed();
    ASSERT_FALSE(outroGrupo.isEmpty());
    const int antes = vendas(p.codigo);
    const QStringList fixos = intocado();

    struct Caso {
        const char* nome;
        std::function<void(CorrecaoColeta&)> muda;
        QStringList gravado; // descricao, grupo, custo, venda, promocao, MEDIAVENDA rows
    } casos[] = {
        {"nothing changed",
         [](CorrecaoColeta& c) { c.precos_tocados = true; },
         {p.descricao, p.grupo, "2.0000", "3.5000", "2.9900", "0"}},
        {"the same price written otherwise",
         [](CorrecaoColeta& c) {
             c.precos_tocados = true;
             c.venda = " 3.5 ";
             c.promocao = "2,990";
         },
         {p.descricao, p.grupo, "2.0000", "3.5000", "2.9900", "0"}},
        {"prices the operator did not touch",
         [](CorrecaoColeta& c) { c.venda = "9.99"; },
         {p.descricao, p.grupo, "2.0000", "3.5000", "2.9900", "0"}},
        {"a new sale price",
         [](CorrecaoColeta& c) {
             c.precos_tocados = true;
             c.venda = "3.79";
         },
         {p.descricao, p.grupo, "2.0000", "3.7900", "2.9900", "1"}},
        {"saved again",
         [](CorrecaoColeta& c) { c.precos_tocados = true; },
         {p.descricao, p.grupo, "2.0000", "3.7900", "2.9900", "1"}},
        {"both prices, the cost, the description and the group",
         [&](CorrecaoColeta& c) {
             c.precos_tocados = true;
             c.venda = "4";
             c.promocao = "3.2";
             c.custo = "2.3456";
             c.descricao = "  NOVA D'ESCRIÇÃO  ";
             c.grupo = outroGrupo.toLower();
         },
         {"NOVA D'ESCRIÇÃO", outroGrupo, "2.3456", "4.0000", "3.2000", "3"}},
    };
    for (const Caso& c : casos) {
        CorrecaoColeta correcaoAtual =
            correcao({p.codigo, p.digito, coluna_(p.codigo, "DESCRICAO").toString(), p.fornecedor,
                      coluna_(p.codigo, "GRUPO").toString()});
        c.muda(correcaoAtual);
        const ResultadoFicha r = gravarCorrecaoColeta(app(), correcaoAtual);
        EXPECT_TRUE(r.ok) << c.nome << ": " << r.mensagem.toStdString();
        QStringList esperado = c.gravado;
        esperado.last() = QString::number(antes + esperado.last().toInt());
        EXPECT_EQ(gravados(p.codigo), esperado) << c.nome;
    }
    // The rows hold the new prices, dated now.
    QSqlQuery q = db().query("SELECT PRECO, DATA, AGORA FROM MEDIAVENDA WHERE COD_PRODUTO = ? "
                             "ORDER BY ID DESC LIMIT 3",
                             {p.codigo});
    QStringList linhas;
    while (q.next())
        linhas << Money::fromDb(q.value(0)).toString() + " " + q.value(1).toString() + " " +
                      q.value(2).toString();
    linhas.sort();
    EXPECT_EQ(linhas, (QStringList{"3.20 2026-03-10 09:30:00", "3.79 2026-03-10 09:30:00",
                                   "4.00 2026-03-10 09:30:00"}));
    // No change flag, no price-change or cost history, nothing else of the product.
    EXPECT_EQ(intocado(), fixos);
}

// A group typed in other letters, accented ones included, is the registered group on a file as
// on the server.
// A description stored longer than the record's box (as the external product list stores it)
// is no typing: a price correction keeps it and is stored; a description typed that long is
// refused.
TEST_F(PprodutoColetorTest, AStoredLongDescriptionDoesNotStopAPriceCorrection) {
    const Produto p = produto(19);
    const QString longa = QStringLiteral("CERVEJA PILSEN PREMIUM PURO MALTE LATA 350ML PACK 12 UN");
    precos(p, "7.00", "0", false);
    db().exec("UPDATE PRODUTOS SET DESCRICAO = ? WHERE COD_PRODUTO = ?", {longa, p.codigo});
    store.dialogs().file(arquivo({kCabecalho, linhaPreco(p.codigo, "6.90")}));
    abrir();
    test::clicarAba(janela(), QStringLiteral("Coletor"));
    test::clicarAba(janela(), QStringLiteral("Procurar arquivo"));
    test::clicar(janela(), QStringLiteral("Agora"));
    ASSERT_EQ(lista3()->count(), 2);
    QCoreApplication::processEvents();
    QTest::mouseClick(lista3()->viewport(), Qt::LeftButton, {},
                      lista3()->visualItemRect(lista3()->item(1)).center());
    Grid* g = grade(QStringLiteral("grid33"));
    test::digitarNaCelula(g, 5, 2, QStringLiteral("6.90"));
    test::clicar(janela(), QStringLiteral("Gravar"));
    EXPECT_TRUE(store.dialogs().messages.isEmpty())
        << store.dialogs().texts().join('|').toStdString();
    EXPECT_EQ(preco(p.codigo, "PRECOVENDA"), Money::fromCents(690));
    EXPECT_EQ(coluna_(p.codigo, "DESCRICAO").toString(), longa);

    // The same length typed is the operator's: refused, nothing written.
    const QStringList antes = gravados(p.codigo);
    CorrecaoColeta k = correcao(p);
    k.descricao = longa + QStringLiteral("X");
    const ResultadoFicha r = gravarCorrecaoColeta(app(), k);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.mensagem, QStringLiteral("O campo \"Descrição\" aceita até 40 caracteres."));
    EXPECT_EQ(gravados(p.codigo), antes);
}

TEST_F(PprodutoColetorTest, AnAccentedGroupTypedInSmallLettersIsTheRegisteredOne) {
    const Produto p = produto(7);
    db().exec(
        "INSERT INTO GRUPOS (CODIGO, DESCRICAO) VALUES (901, 'AÇOUGUE'), (902, 'Padaria Pão')");
    for (const auto& [digitado, registrado] :
         {std::pair{"açougue", "AÇOUGUE"}, std::pair{"PADARIA PÃO", "Padaria Pão"}}) {
        CorrecaoColeta k = correcao(p);
        k.grupo = QString::fromUtf8(digitado);
        const ResultadoFicha r = gravarCorrecaoColeta(app(), k);
        EXPECT_TRUE(r.ok) << digitado << ": " << r.mensagem.toStdString();
        EXPECT_EQ(coluna_(p.codigo, "GRUPO").toString().trimmed(), QString::fromUtf8(registrado));
    }
}

TEST_F(PprodutoColetorTest, AValueTheRecordWouldRefuseIsRefusedByNameAndNothingIsWritten) {
    const Produto p = produto(8);
    precos(p, "3.50", "2.99", true);
    db().exec("UPDATE PRODUTOS SET CLIENTE_MAIS = 25000 WHERE COD_PRODUTO = ?", {p.codigo});
    const QStringList antes = gravados(p.codigo);
    const QStringList fixos = intocado();

    struct Caso {
        const char* campo;
        const char* valor;
        const char* mensagem;
    } casos[] = {
        {"venda", "3 79", "Venda: \"3 79\" não é um número."},
        {"venda", "abc", "Venda: \"abc\" não é um número."},
        {"venda", "", "O campo \"Venda\" precisa ser um número."},
        {"venda", "-1", "Venda: \"-1\" não pode ser negativo."},
        {"venda", "1,234.56", "Venda: \"1,234.56\" não é um número."},
        {"venda", "99999999999999",
         "Venda: \"99999999999999\" passa do maior valor aceito "
         "(999999999999.99)."},
        {"promocao", "1.2.3", "Promoção: \"1.2.3\" não é um número."},
        {"custo", "2.00 R$", "Custo: \"2.00 R$\" não é um número."},
        {"descricao", "   ", "O campo \"Descrição\" precisa ser preenchido."},
        {"descricao", "12345678901234567890123456789012345678901",
         "O campo \"Descrição\" aceita até 40 caracteres."},
        {"grupo", "NAO EXISTE", "Este grupo não está cadastrado!"},
        {"grupo", "", "Este grupo não está cadastrado!"},
        // The record's own checks.
        {"promocao", "0", "Promoção ativada sem preço! Ajuste para gravar."},
        {"venda", "2.40", "O preço do cliente+ não pode ser maior que o preço de venda"},
    };
    for (const Caso& c : casos) {
        CorrecaoColeta k = correcao(p);
        k.precos_tocados = true;
        const QString valor = QString::fromUtf8(c.valor);
        const std::string campo = c.campo;
        if (campo == "venda") k.venda = valor;
        if (campo == "promocao") k.promocao = valor;
        if (campo == "custo") k.custo = valor;
        if (campo == "descricao") k.descricao = valor;
        if (campo == "grupo") k.grupo = valor;
        const ResultadoFicha r = gravarCorrecaoColeta(app(), k);
        EXPECT_FALSE(r.ok) << c.campo << " " << c.valor;
        EXPECT_EQ(r.mensagem, QString::fromUtf8(c.mensagem)) << c.campo << " " << c.valor;
        EXPECT_EQ(gravados(p.codigo), antes) << c.campo << " " << c.valor;
    }

    // Operators who may not save products.
    struct Direito {
        int nivel;
        const char* alterar1;
    } direitos[] = {{0, ""}, {2, "13"}};
    for (const Direito& d : direitos) {
        app().state.nivel_operador = d.nivel;
        app().state.programa_alterar[0] = QString::fromLatin1(d.alterar1);
        CorrecaoColeta k = correcao(p);
        k.precos_tocados = true;
        k.venda = "3.99";
        const ResultadoFicha r = gravarCorrecaoColeta(app(), k);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.mensagem, QString::fromUtf8(kSemPermissaoFicha));
        EXPECT_EQ(gravados(p.codigo), antes);
    }
    EXPECT_EQ(intocado(), fixos);
}

TEST_F(PprodutoColetorTest, AFailedSaveRollsBackAndSaysWhy) {
    const Produto p = produto(9);
    precos(p, "3.50", "0", false);
    const QStringList antes = gravados(p.codigo);
    test::recusar(db(), "MEDIAVENDA", "INSERT", "disco cheio");
    CorrecaoColeta k = correcao(p);
    k.precos_tocados = true;
    k.venda = "3.99";
    k.descricao = "OUTRA";
    const ResultadoFicha r = gravarCorrecaoColeta(app(), k);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.mensagem.startsWith("Ocorreu o erro: ")) << r.mensagem.toStdString();
    EXPECT_TRUE(r.mensagem.contains("disco cheio")) << r.mensagem.toStdString();
    EXPECT_EQ(r.icone, Dialogs::Icon::Critical);
    EXPECT_EQ(gravados(p.codigo), antes);

    test::permitir(db(), "MEDIAVENDA");
    EXPECT_TRUE(gravarCorrecaoColeta(app(), k).ok);
    EXPECT_EQ(preco(p.codigo, "PRECOVENDA"), Money::fromCents(399));
}

TEST_F(PprodutoColetorTest, AFileThatCannotBeCopiedIsReportedAndNothingIsListed) {
    entrarNaAba();
    // A file listed before: the failed choice leaves nothing of it.
    store.dialogs().file(arquivo({kCabecalho}));
    botao("Command12")->click();
    ASSERT_EQ(entradas(), QStringList{kCabecalho});

    // An empty file is named and nothing of it listed.
    const QString vazio = arquivo({}, "vazio.txt");
    store.dialogs().file(vazio);
    botao("Command12")->click();
    EXPECT_EQ(store.dialogs().texts(), QStringList{"O arquivo " + QDir::toNativeSeparators(vazio) +
                                                   " está vazio: não há preços coletados nele."});
    EXPECT_TRUE(entradas().isEmpty());
    EXPECT_TRUE(filho<QLabel>("Label13")->text().isEmpty());
    store.dialogs().clear();

    store.dialogs().file(store.programFolder() + "/coletor/sumiu.txt");
    botao("Command12")->click();
    ASSERT_EQ(store.dialogs().messages.size(), 1);
    const auto& m = store.dialogs().messages.front();
    EXPECT_TRUE(m.text.startsWith("Ocorreu o erro: ")) << m.text.toStdString();
    EXPECT_TRUE(m.text.contains("sumiu.txt")) << m.text.toStdString();
    EXPECT_EQ(m.icon, Dialogs::Icon::Critical);
    EXPECT_TRUE(filho<QLabel>("Label13")->text().isEmpty());
    EXPECT_TRUE(entradas().isEmpty());
    // The options list nothing without a file.
    filho<QRadioButton>("Option3(1)")->click();
    EXPECT_EQ(store.dialogs().messages.size(), 1);

    // Cancelling the dialog changes nothing more.
    store.dialogs().clear();
    botao("Command12")->click();
    EXPECT_TRUE(store.dialogs().messages.isEmpty());
    EXPECT_TRUE(filho<QLabel>("Label13")->text().isEmpty());
}

TEST_F(PprodutoColetorTest, HeadlessWalkChoosesAFileListsItCorrectsAPriceAndSavesIt) {
    const Produto a = produto(10), b = produto(11);
    precos(a, "3.50", "2.50", true);
    precos(b, "7.00", "0", false);
    store.clock().set(QDateTime(QDate(2026, 3, 10), QTime(16, 5)));
    const QStringList linhas = {kCabecalho, linhaPreco(a.codigo, "2.50"),
                                linhaPreco(b.codigo, "6.90")};
    store.dialogs().file(arquivo(linhas));
    entrarNaAba();
    auto* sstab2 = filho<QTabWidget>("SSTab2");
    EXPECT_EQ(sstab2->tabText(0), "Procurar arquivo");
    EXPECT_EQ(sstab2->tabText(1), "Ajustar preço");
    EXPECT_EQ(sstab2->tabText(2), "Vago");
    EXPECT_TRUE(filho<QRadioButton>("Option3(0)")->isChecked());
    EXPECT_EQ(botao("Command12")->text(), "Agora");
    EXPECT_EQ(botao("Command13")->text(), "Gravar");

    botao("Command12")->click();
    const QString copia = store.data("coleta_de_preco_100326_h1605.txt");
    EXPECT_EQ(filho<QLabel>("Label13")->text(), copia);
    EXPECT_EQ(readTextFile(copia), linhas);
    EXPECT_EQ(sstab2->currentIndex(), 1);
    EXPECT_EQ(entradas(), linhas);
    EXPECT_TRUE(store.dialogs().messages.isEmpty())
        << store.dialogs().texts().join('\n').toStdString();

    // With the promotion considered, a's shelf price is right.
    filho<QRadioButton>("Option3(1)")->click();
    EXPECT_EQ(entradas(), (QStringList{kCabecalho, linhas[2]}));
    filho<QRadioButton>("Option3(0)")->click();
    EXPECT_EQ(entradas(), linhas);
    EXPECT_TRUE(store.dialogs().messages.isEmpty());

    // b's sale price corrected to the shelf's.
    const int antes = vendas(b.codigo);
    const QStringList fixos = intocado();
    lista3()->setCurrentRow(2);
    Grid* g33 = grade("grid33");
    EXPECT_EQ(g33->text(1, 2), b.celula());
    digitar(5, "6.90");
    botao("Command13")->click();
    EXPECT_TRUE(store.dialogs().messages.isEmpty())
        << store.dialogs().texts().join('\n').toStdString();
    EXPECT_EQ(preco(b.codigo, "PRECOVENDA"), Money::fromCents(690));
    EXPECT_EQ(vendas(b.codigo), antes + 1);
    EXPECT_EQ(grade("grid12")->text(1, 2), "6.90");
    EXPECT_EQ(grade("grid12")->text(1, 1), "10/03/2026");
    // The list stays as it was until it is made again.
    EXPECT_EQ(entradas(), linhas);
    // Saving again changes nothing.
    botao("Command13")->click();
    EXPECT_EQ(vendas(b.codigo), antes + 1);
    EXPECT_EQ(intocado(), fixos);

    // A price typed with the decimal comma is the same price.
    digitar(5, "6,95");
    botao("Command13")->click();
    EXPECT_TRUE(store.dialogs().messages.isEmpty())
        << store.dialogs().texts().join('\n').toStdString();
    EXPECT_EQ(preco(b.codigo, "PRECOVENDA"), Money::fromCents(695));
    EXPECT_EQ(vendas(b.codigo), antes + 2);

    // A bad price is refused by name and left on screen.
    digitar(5, "6 90");
    botao("Command13")->click();
    ASSERT_EQ(store.dialogs().messages.size(), 1);
    EXPECT_EQ(store.dialogs().messages.front().text, "Venda: \"6 90\" não é um número.");
    EXPECT_EQ(g33->text(5, 2), "6 90");
    EXPECT_EQ(preco(b.codigo, "PRECOVENDA"), Money::fromCents(695));

    // A level-0 operator may look but not save.
    store.dialogs().clear();
    app().state.nivel_operador = 0;
    digitar(5, "6.80");
    botao("Command13")->click();
    ASSERT_EQ(store.dialogs().messages.size(), 1);
    EXPECT_EQ(store.dialogs().messages.front().text, QString::fromUtf8(kSemPermissaoFicha));
    EXPECT_EQ(preco(b.codigo, "PRECOVENDA"), Money::fromCents(695));
    EXPECT_EQ(vendas(b.codigo), antes + 2);
}

TEST_F(PprodutoColetorTest, ACorrectionOverAnotherMachinesChangeIsRefusedAndTheViewReadsAgain) {
    struct Caso {
        const char* nome;
        int linha;         // the row of grid33 the operator corrects
        const char* texto; // what the operator types there
        const char* outra; // what the other machine writes after the view read the product
        bool recusada;
        const char* custo; // stored afterwards
        const char* venda;
    };
    const std::vector<Caso> casos{
        {"the sale price both change", 5, "6.90",
         "UPDATE PRODUTOS SET PRECOVENDA = ? WHERE COD_PRODUTO = ?", true, "2.00", "8.00"},
        {"the cost this view changes, another the sale price", 4, "2.50",
         "UPDATE PRODUTOS SET PRECOVENDA = ? WHERE COD_PRODUTO = ?", false, "2.50", "8.00"},
        {"the cost both change", 4, "2.50",
         "UPDATE PRODUTOS SET PRECOCOMPRA = ? WHERE COD_PRODUTO = ?", true, "8.00", "7.00"},
    };
    test::OutraMaquina outra(store);
    ASSERT_TRUE(outra.aberta);
    QStringList linhas{kCabecalho};
    std::vector<Produto> produtos;
    for (int i = 0; i < int(casos.size()); ++i) {
        produtos.push_back(produto(12 + i));
        precos(produtos.back(), "7.00", "0", false);
        db().exec("UPDATE PRODUTOS SET PRECOCOMPRA = 20000 WHERE COD_PRODUTO = ?",
                  {produtos.back().codigo});
        linhas << linhaPreco(produtos.back().codigo, "6.90");
    }
    store.dialogs().file(arquivo(linhas));
    entrarNaAba();
    botao("Command12")->click();
    ASSERT_EQ(entradas(), linhas);
    Grid* g33 = grade("grid33");
    for (int i = 0; i < int(casos.size()); ++i) {
        const Caso& c = casos[i];
        const Produto& p = produtos[i];
        lista3()->setCurrentRow(i + 1);
        ASSERT_EQ(g33->text(1, 2), p.celula()) << c.nome;
        digitar(c.linha, QString::fromLatin1(c.texto));
        outra.app.mercado().exec(QString::fromLatin1(c.outra),
                                 {Money::fromCents(800).toDb(), p.codigo});
        store.dialogs().clear();
        botao("Command13")->click();
        EXPECT_EQ(store.dialogs().texts(),
                  c.recusada ? QStringList{mensagemOutraMaquina()} : QStringList())
            << c.nome;
        EXPECT_EQ(preco(p.codigo, "PRECOCOMPRA").toString(), c.custo) << c.nome;
        EXPECT_EQ(preco(p.codigo, "PRECOVENDA").toString(), c.venda) << c.nome;
        // The view shows the product as stored now.
        EXPECT_EQ(g33->text(4, 2), textoValorLote(preco(p.codigo, "PRECOCOMPRA"))) << c.nome;
        EXPECT_EQ(g33->text(5, 2), textoValorLote(preco(p.codigo, "PRECOVENDA"))) << c.nome;
    }
}

} // namespace
