/*
 * Exercises the return of a Yanco sale to stock, both by calling the functions behind it and by
 * driving the CCUPYANC window. The functions run in order: a search yields a CupomYanco from the
 * sales file of its day, the listing prices its items against PRODUTOS, and the cancellation takes
 * both to change stock, write rows and mark the coupon in the file. The fixture gives each test
 * its own copies of the sales files and three registered products, so tests may rewrite them.
 * Results are judged by stock columns, table rows, dialog texts and file bytes. Several tests add
 * a second machine on the same store, because a sale must go back once whichever machine or tab
 * asks.
 */
#include "mensagem_na_tela.h"
#include "menu_cancelamento.h"
#include "platform/db.h"
#include "platform/grid.h"
#include "pos/CCUPYANC.h"
#include "pos/entrada_manual_cupom.h"
#include "pos/vendas_yanco.h"
#include "startup/utilities.h"
#include "support/arquivos_teste.h"
#include "support/banco_teste.h"
#include "support/linhas_teste.h"
#include "support/operador.h"
#include "support/outra_maquina.h"
#include "support/vendas_yanco_teste.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSqlQuery>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <unistd.h>

namespace kv::test {
namespace {

// tests/pos/yanco beside this file (__FILE__ is relative to the build folder under Ninja).
QString fixtureCcupyanc(const QString& nome) {
    return arquivoDeTeste(QStringLiteral("pos/yanco/") + nome);
}

// The files copied into the data folder for each test. LEIAME.TXT sits among them although its
// name is not that of a sales file, so the searches run with a foreign .TXT beside the real ones.
// The manual tab's test walks this same list to prove that no file changed.
const QStringList kArquivos{QStringLiteral("09032601.TXT"), QStringLiteral("10032601.TXT"),
                            QStringLiteral("10032602.TXT"), QStringLiteral("LEIAME.TXT")};

// Types over the box; an empty text empties it.
void escreverNaCaixaYanco(QLineEdit* caixa, const char* texto) {
    // An empty text has no characters to type over the old ones, so the box is emptied with
    // Backspace and then left with Tab. Without this branch a step such as "no hour" would have no
    // keys of its own to send.
    if (*texto) {
        digitarNaCaixa(caixa, QString::fromUtf8(texto));
        return;
    }
    digitarNaCaixa(caixa, QString(), Qt::Key_unknown);
    tecla(Qt::Key_Backspace);
    tecla(Qt::Key_Tab);
}

// The three stock columns of one product. The defaulted comparison is exact on doubles, which
// holds here because the quantities compared for whole rows are integers or unchanged readings; a
// test that needs one column after a fraction came back reads that column alone.
struct EstoqueCcupyanc {
    double atual = 0, salao = 0, deposito = 0;
    bool operator==(const EstoqueCcupyanc&) const = default;
};

class CcupyancTeste : public MenuCancelamento {
protected:
    CcupyancTeste() : MenuCancelamento(PdvCancelamento::Yanco) {}

    // The base SetUp comes first, since registering products needs the open database and copying
    // needs the data folder. Coupon 7 of checkout 1 sells these three products and a fourth,
    // 999999999999, which must stay unregistered: the listing test counts on it. QFile::copy does
    // not overwrite, so a file already in the folder under one of these names would fail the
    // assertion.
    void SetUp() override {
        MenuCancelamento::SetUp();
        cadastrar("789100010010", "ARROZ TIPO 1 5KG", 49900, 35000);
        cadastrar("000000000123", "QUEIJO MINAS FRESCAL A GRANEL POR KG", 100000, 70000);
        cadastrar("789100010011", "SACOLA RETORNAVEL", 25000, 12000);
        for (const QString& nome : kArquivos)
            ASSERT_TRUE(QFile::copy(fixtureCcupyanc(nome), store.data(nome))) << nome.toStdString();
    }

    // Prices are in ten-thousandths, so 49900 is 4.99. The sale price also fills ULTPRECOVENDA,
    // and every product starts with 10 in stock split as 4 in SALAO and 6 in DEPOSITO; the tests
    // that expect absolute stock figures start from that 10.
    void cadastrar(const char* codigo, const char* descricao, int venda, int compra) {
        const QString c = QString::fromLatin1(codigo);
        app().mercado().exec(
            "INSERT INTO PRODUTOS (COD_PRODUTO, DIGITO, DESCRICAO, UNIDADE, GRUPO, PRECOVENDA, "
            "PRECOCOMPRA, ULTPRECOVENDA, ESTOQUEATUAL, SALAO, DEPOSITO) "
            "VALUES (?, ?, ?, 'UN', '01', ?, ?, ?, 10, 4, 6)",
            {c, digito_ean13(c), QString::fromLatin1(descricao), venda, compra, venda});
    }

    // Uses EXPECT and not ASSERT because a gtest ASSERT can't be used in a function that returns a
    // value. For a code that isn't registered the test is marked failed and the three figures read
    // as zero, so the comparisons after it still run.
    EstoqueCcupyanc estoque(const char* codigo) {
        QSqlQuery q = app().mercado().query(
            "SELECT ESTOQUEATUAL, SALAO, DEPOSITO FROM PRODUTOS WHERE COD_PRODUTO = ?",
            {QString::fromLatin1(codigo)});
        EXPECT_TRUE(q.next());
        return {q.value(0).toDouble(), q.value(1).toDouble(), q.value(2).toDouble()};
    }

    // The table name is put into the text because SQL can't bind an identifier as a parameter.
    // COUNT(*) yields one row even for an empty table, so the result of next() needs no check.
    int linhas(const char* tabela) {
        QSqlQuery q = app().mercado().query(
            QStringLiteral("SELECT COUNT(*) FROM %1").arg(QString::fromLatin1(tabela)));
        q.next();
        return q.value(0).toInt();
    }

    // The coupon goes through cupomYanco first, as the search expects the padded form ("7" becomes
    // "0007"), while the checkout is handed over just as the test typed it. The result is empty
    // when the day's files hold no such coupon open, which is also how tests confirm that a
    // cancellation reached the file.
    std::optional<CupomYanco> procurar(const QString& cupom, const QString& caixa,
                                       const QDate& dia = QDate(2026, 3, 10)) {
        return procurarCupomYanco(store.dataFolder(), dia, cupomYanco(cupom), caixa);
    }

    // The sale as the automatic tab cancels coupon 7 of checkout 1 on the 10th.
    VendaCancelada venda7(const ListagemYanco& l) {
        // The hour stays empty because this flow knows the sale by its coupon number. The number
        // is left unpadded, and that is the form which later shows in NNOTA, in the audit line and
        // in the refusal message. The total comes from the listing, so it includes items whose
        // product isn't registered.
        return {.fluxo = FluxoCancelamento::YancAutomatico,
                .caixa = QStringLiteral("1"),
                .data = QDate(2026, 3, 10),
                .cupom = QStringLiteral("7"),
                .hora = {},
                .total = l.total};
    }

    // Every file of DADOS with its bytes.
    std::map<QString, QByteArray> pasta() {
        // Keyed by name with the bytes as value, so comparing two of these maps catches a file
        // added, removed or altered. Names without the .TXT ending are left out and may change
        // unnoticed.
        std::map<QString, QByteArray> m;
        for (const QString& nome : QDir(store.dataFolder()).entryList(QDir::Files))
            if (nome.endsWith(QLatin1String(".TXT"), Qt::CaseInsensitive))
                m[nome] = conteudoArquivo(store.data(nome));
        return m;
    }
};

// Fixes the two small rules the search rests on. A typed coupon is trimmed and padded to four
// digits, a longer number is kept whole and not cut ("12345" stays "12345"), and zero, letters or
// nothing give an empty text, meaning no coupon.
TEST(VendasYanco, CupomEArquivosDeVendas) {
    const struct {
        const char* digitado;
        const char* cupom;
    } cupons[] = {{"7", "0007"}, {"0007", "0007"}, {" 42 ", "0042"}, {"12345", "12345"},
                  {"0", ""},     {"abc", ""},      {"", ""}};
    for (const auto& c : cupons)
        EXPECT_EQ(cupomYanco(QString::fromLatin1(c.digitado)), QString::fromLatin1(c.cupom))
            << c.digitado;
    // The file name is not judged as a date: "0000001X.TXT" counts as a sales file though it names
    // no day, while eight zeros and plain words do not.
    const struct {
        const char* nome;
        bool conta;
    } nomes[] = {{"10032601.TXT", true},
                 {"0000001X.TXT", true},
                 {"00000000.TXT", false},
                 {"LEIAME.TXT", false},
                 {"LISTBK.TXT", false}};
    for (const auto& n : nomes)
        EXPECT_EQ(arquivoVendasYanco(QString::fromLatin1(n.nome)), n.conta) << n.nome;
}

// Each case gives a coupon, a checkout and a day, and the file and item quantities expected. The
// quantities tell which coupon was really picked: coupon 7 of checkout 1 has 2, 0.5, 1 and 0, and
// the one of checkout 2 has a single 5. "10007" must find nothing, which would fail if the number
// were cut to its last four digits. Blanks around the checkout are ignored, yet "01" is not taken
// for "1" here, unlike on the manual tab.
TEST_F(CcupyancTeste, PesquisaSoNoArquivoDoDia) {
    const struct {
        const char* cupom;
        const char* caixa;
        QDate dia;
        const char* arquivo; // nullptr: not found
        std::vector<double> quantidades;
    } casos[] = {
        {"7", "1", QDate(2026, 3, 10), "10032601.TXT", {2, 0.5, 1, 0}},
        {"0007", " 1 ", QDate(2026, 3, 10), "10032601.TXT", {2, 0.5, 1, 0}},
        // Another checkout's coupon of the same number, before it in the file.
        {"7", "2", QDate(2026, 3, 10), "10032601.TXT", {5}},
        {"8", "1", QDate(2026, 3, 10), "10032601.TXT", {1}},
        {"20", "1", QDate(2026, 3, 10), "10032602.TXT", {3}},
        // Checkouts are one character; coupons four digits.
        {"7", "12", QDate(2026, 3, 10), nullptr, {}},
        {"7", "01", QDate(2026, 3, 10), nullptr, {}},
        {"10007", "1", QDate(2026, 3, 10), nullptr, {}},
        {"7", "3", QDate(2026, 3, 10), nullptr, {}},
        // The 9th's file holds a coupon 7 dated the 10th, the 10th's one dated the 9th.
        {"7", "1", QDate(2026, 3, 9), nullptr, {}},
        {"9", "1", QDate(2026, 3, 11), nullptr, {}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.cupom) + " / " + c.caixa + " / " +
                     c.dia.toString().toStdString());
        const std::optional<CupomYanco> achado =
            procurar(QString::fromLatin1(c.cupom), QString::fromLatin1(c.caixa), c.dia);
        // Found and not found must agree before anything is read from the result; the next line
        // then skips the cases with no coupon, since reading through an empty optional is
        // undefined.
        ASSERT_EQ(achado.has_value(), c.arquivo != nullptr);
        if (!achado) continue;
        EXPECT_EQ(QFileInfo(achado->arquivo).fileName(), QString::fromLatin1(c.arquivo));
        std::vector<double> quantidades;
        // The quantity is what follows the last comma of an item record: "062 123,10.00,0.5" gives
        // 0.5.
        for (const QByteArray& r : achado->itens)
            quantidades.push_back(r.mid(r.lastIndexOf(',') + 1).toDouble());
        EXPECT_EQ(quantidades, c.quantidades);
    }
}

TEST_F(CcupyancTeste, ListagemComTotalDosNaoCadastrados) {
    const std::optional<CupomYanco> achado = procurar(QStringLiteral("7"), QStringLiteral("1"));
    ASSERT_TRUE(achado);
    const ListagemYanco l = listarCupomYanco(app().mercado(), *achado);
    const QString d0 = digito_ean13(QStringLiteral("789100010010"));
    const QString d1 = digito_ean13(QStringLiteral("000000000123"));
    const QString d2 = digito_ean13(QStringLiteral("789100010011"));
    // 999999999999 is not registered: no line, but its 3.00 counts in the total.
    EXPECT_EQ(l.linhas,
              QStringList({QStringLiteral("789100010010") + d0 +
                               " ARROZ TIPO 1 5KG                     2 x   4.99 =    9.98",
                           QStringLiteral("000000000123") + d1 +
                               " QUEIJO MINAS FRESCAL A GRANEL      0.5 x  10.00 =    5.00",
                           QStringLiteral("789100010011") + d2 +
                               " SACOLA RETORNAVEL                    0 x   2.50 =    0.00",
                           QString(61, QLatin1Char(' ')) + QStringLiteral("     17.98")}));
    // The total line is left out of this check, as it is compared in full above: 61 blanks and a
    // figure ten wide, so it ends in the same column as the items.
    for (const QString& linha : l.linhas.mid(0, 3))
        EXPECT_EQ(linha.size(), 71);
    EXPECT_EQ(l.total, Money::fromCents(1798));
    // Only registered products become items, so there are three for a coupon of four records;
    // these are what the cancellation can give back to stock. The description is the shortened one
    // of the listing, without the "POR KG" of the product's row.
    ASSERT_EQ(l.itens.size(), 3u);
    EXPECT_EQ(l.itens[1].cod_produto, QStringLiteral("000000000123"));
    EXPECT_EQ(l.itens[1].quantidade, 0.5);
    EXPECT_EQ(l.itens[1].total, Money::fromCents(500));
    EXPECT_EQ(l.itens[1].descricao_listada, QStringLiteral("QUEIJO MINAS FRESCAL A GRANEL"));
}

// A weighed item's line total is its exact product rounded once: 2.481 x 65.79 = 163.22499.
TEST_F(CcupyancTeste, ValorDoItemPesadoArredondadoUmaVez) {
    // The coupon is built by hand with nothing but item records, which is all this listing needs.
    // The short code 123 stands for product 000000000123, and the price is that of the record,
    // 65.79, not the 10.00 registered. Rounding first to ten-thousandths would give 163.2250 and
    // then 163.23, one cent too much; the exact product rounded once gives 163.22. The negative
    // item must mirror it.
    CupomYanco cupom;
    cupom.itens = {QByteArray("062 123,65.79,2.481"), QByteArray("062 123,65.79,-2.481")};
    const ListagemYanco l = listarCupomYanco(app().mercado(), cupom);
    ASSERT_EQ(l.itens.size(), 2u);
    EXPECT_EQ(l.itens[0].total, Money::fromCents(16322));
    EXPECT_EQ(l.itens[1].total, Money::fromCents(-16322));
    EXPECT_TRUE(l.linhas[0].endsWith(QStringLiteral("=  163.22"))) << l.linhas[0].toStdString();
}

// A sales file whose coupon 7 has its second item not as the checkout writes it (the measured
// price of about 920 trillion reais, beyond what the money columns hold, among them): the search
// names the file and the item, lists nothing, and nothing can be given back.
TEST_F(CcupyancTeste, CupomComValorInvalidoNaoEListado) {
    // Shared by the cases where the text is a well-formed number but its size can't be stored;
    // malformed texts are instead quoted back in the message, cut to twenty characters and "..."
    // when longer.
    const QString alem = QStringLiteral("um valor além do que o sistema guarda");
    const struct {
        const char* nome;
        const char* item; // in place of "062 123,10.00,0.5"
        QString defeito;
    } casos[] = {
        {"price beyond the columns", "062 123,920000000000000.00,0.5", alem},
        // Measured: quantities the reading took as inf, nan or 200 billion.
        {"inf quantity", "062 123,10.00,inf",
         QStringLiteral("um valor inválido (quantidade \"inf\")")},
        {"nan quantity", "062 123,10.00,nan",
         QStringLiteral("um valor inválido (quantidade \"nan\")")},
        {"quantity beyond the stock columns", "062 123,10.00,200000000000", alem},
        {"quantity with an exponent", "062 123,10.00,2e11",
         QStringLiteral("um valor inválido (quantidade \"2e11\")")},
        {"quantity of 400 digits", "062 123,10.00,", alem},
        {"negative price", "062 123,-10.00,0.5",
         QStringLiteral("um valor inválido (preço \"-10.00\")")},
        {"price with five decimals", "062 123,10.00001,0.5",
         QStringLiteral("um valor inválido (preço \"10.00001\")")},
        {"code not digits", "062 12A,10.00,0.5",
         QStringLiteral("um valor inválido (código \"12A\")")},
        {"code of 13 digits", "062 7891000100101,10.00,0.5",
         QStringLiteral("um valor inválido (código \"7891000100101\")")},
        {"no quantity", "062 123,10.00", QStringLiteral("um registro incompleto")},
        {"long text for a quantity", "062 123,10.00,abcdefghijklmnopqrstuvwxyz",
         QStringLiteral("um valor inválido (quantidade \"abcdefghijklmnopqrst...\")")},
        {"totals summed beyond the columns", "062 123,900000000000.00,2", alem},
        // Cancelled, it would take 200 out of the stock instead of giving any back.
        {"taken off without being sold", "062 123,10.00,-200",
         QStringLiteral("uma quantidade retirada (-200) maior que a vendida do produto 123")},
    };
    // Read from the fixture and not from the data folder, because each case overwrites the
    // folder's copy and the next one must start from the unaltered coupon. One window serves all
    // the cases, so what an earlier search left in it would show in a later one.
    const QByteArray original = conteudoArquivo(fixtureCcupyanc(QStringLiteral("10032601.TXT")));
    CCUPYANC* w = abrir<CCUPYANC>();
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        QByteArray item(c.item);
        // The one entry that ends in a comma stands for a quantity of 400 nines, added here to
        // keep the table readable.
        if (item.endsWith(',')) item += QByteArray(400, '9');
        QByteArray conteudo = original;
        conteudo.replace("062 123,10.00,0.5", item);
        const QString arquivo = store.data(QStringLiteral("10032601.TXT"));
        // Truncated because the altered content may be shorter than what is there, and closed
        // before the click so that the window reads it in full. The snapshot of the folder is
        // taken after this write; the comparison at the end then measures only what the window
        // did.
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(conteudo);
        f.close();
        const std::map<QString, QByteArray> arquivos = pasta();
        const EstoqueCcupyanc arroz = estoque("789100010010");
        const EstoqueCcupyanc queijo = estoque("000000000123");

        store.dialogs().clear();
        w->Text2[1]->clear();
        QTest::keyClicks(w->Text2[1], QStringLiteral("7"));
        w->Text2[2]->clear();
        QTest::keyClicks(w->Text2[2], QStringLiteral("1"));
        w->Command2[0]->click();
        // The whole list of dialogs is compared, so a second message would fail as well. Both
        // values go into one arg call, which fills the places in a single pass: a percent sign
        // inside the path or the defect is not taken for another place.
        EXPECT_EQ(store.dialogs().texts(),
                  QStringList{QStringLiteral("O arquivo de vendas %1, item 2 do cupom 0007, traz "
                                             "%2: o cupom não foi listado.")
                                  .arg(QDir::toNativeSeparators(arquivo), c.defeito)});
        EXPECT_EQ(w->List2->count(), 0);
        EXPECT_FALSE(w->Command2[2]->isEnabled());
        // The button is disabled, so the slot is called directly. The queued Yes makes the check
        // strict: if the window did ask for confirmation it would get it, and the stock, the two
        // tables and the files must still be as they were.
        store.dialogs().answer(Dialogs::Answer::Yes);
        w->cancela_agora();
        EXPECT_EQ(estoque("789100010010"), arroz);
        EXPECT_EQ(estoque("000000000123"), queijo);
        EXPECT_EQ(linhas("NFISCAL"), 0);
        EXPECT_EQ(linhas("SAIDAS"), 0);
        EXPECT_EQ(pasta(), arquivos);
    }
}

// An item taken off the coupon at the checkout carries a negative quantity, which takes back
// what an item above sold of the product: the coupon is listed with it.
TEST_F(CcupyancTeste, QuantidadeNegativaDoItemTiradoNoCaixaELida) {
    const QString arquivo = store.data(QStringLiteral("10032601.TXT"));
    QByteArray conteudo = conteudoArquivo(arquivo);
    // The second item becomes 0.5 of ARROZ taken back, after the first item sold 2 of it. The net
    // stays positive at 1.5, so no defect is reported, whereas -200 of a product not sold above is
    // refused in the test before this one.
    conteudo.replace("062 123,10.00,0.5", "062 789100010010,4.99,-0.5");
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(conteudo);
    f.close();
    const std::optional<CupomYanco> achado = procurar(QStringLiteral("7"), QStringLiteral("1"));
    ASSERT_TRUE(achado);
    EXPECT_FALSE(defeitoCupomYanco(*achado).has_value());
    EXPECT_EQ(listarCupomYanco(app().mercado(), *achado).itens.at(1).quantidade, -0.5);
}

// Configuration item 28 decides whether the returned goods also enter DEPOSITO. Only the capital
// "N" among these values prevents it; "n" and an empty item let it grow by the 2 of ARROZ.
// ESTOQUEATUAL grows in all three cases and SALAO in none.
TEST_F(CcupyancTeste, CancelamentoPorItem28) {
    const struct {
        const char* item28;
        double deposito; // growth of DEPOSITO for 2 returned
    } casos[] = {{"N", 0}, {"n", 2}, {"", 2}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.item28);
        item(28, QString::fromLatin1(c.item28));
        // The previous case left the coupon cancelled in the file, and QFile::copy refuses an
        // existing target, so the old copy is removed first. Stock is not reset between cases;
        // that is why the figures and row counts are read again here and the checks compare
        // growth.
        ASSERT_TRUE(QFile::remove(store.data("10032601.TXT")));
        ASSERT_TRUE(QFile::copy(fixtureCcupyanc("10032601.TXT"), store.data("10032601.TXT")));
        const EstoqueCcupyanc antes = estoque("789100010010");
        const EstoqueCcupyanc queijo = estoque("000000000123");
        const EstoqueCcupyanc sacola = estoque("789100010011");
        const int nfiscal = linhas("NFISCAL");
        const int saidas = linhas("SAIDAS");
        // The audit file is removed so that the check further down finds just the line of this
        // cancellation.
        QFile::remove(store.data(nomeArquivoAuditoria(store.clock().today())));
        std::map<QString, QByteArray> arquivos = pasta();

        const std::optional<CupomYanco> achado = procurar(QStringLiteral("7"), QStringLiteral("1"));
        ASSERT_TRUE(achado);
        const ListagemYanco l = listarCupomYanco(app().mercado(), *achado);
        QString erro;
        ASSERT_TRUE(cancelarCupomYanco(app(), *achado, l, venda7(l), &erro)) << erro.toStdString();

        EXPECT_EQ(estoque("789100010010"),
                  (EstoqueCcupyanc{antes.atual + 2, antes.salao, antes.deposito + c.deposito}));
        EXPECT_DOUBLE_EQ(estoque("000000000123").atual, queijo.atual + 0.5);
        EXPECT_EQ(estoque("789100010011"), sacola);
        // Two return rows; the zero quantity gives a SAIDAS row instead.
        EXPECT_EQ(linhas("NFISCAL"), nfiscal + 2);
        // Of the four records, ARROZ and QUEIJO return goods and get NFISCAL rows, SACOLA with
        // quantity zero gets the SAIDAS row and keeps its stock, and the unregistered product
        // leaves no row in either table.
        EXPECT_EQ(linhas("SAIDAS"), saidas + 1);
        QSqlQuery s = app().mercado().query(
            "SELECT codigoproduto, quantidade FROM SAIDAS ORDER BY codigoproduto");
        ASSERT_TRUE(s.next());
        EXPECT_EQ(s.value(0).toString(), QStringLiteral("789100010011"));
        EXPECT_EQ(s.value(1).toDouble(), 0);
        QSqlQuery n = app().mercado().query(
            "SELECT NNOTA, QTD FROM NFISCAL WHERE CODPRODUTO = '000000000123'");
        ASSERT_TRUE(n.next());
        // The coupon number takes the place of the note number, unpadded as the sale was given.
        // The audit line does the same with its hour field, which is why it reads "hora: 7".
        EXPECT_EQ(n.value(0).toString(), QStringLiteral("7"));
        EXPECT_EQ(n.value(1).toDouble(), 0.5);
        EXPECT_EQ(auditoria(), QStringList{QStringLiteral(
                                   "Cancelou venda: maq.1 do dia 10/03/2026 hora: 7 de R$17.98")});

        // Only the coupon's end record changed; no work file left behind.
        arquivos[QStringLiteral("10032601.TXT")] =
            conteudoArquivo(fixtureCcupyanc("10032601.cancelado"));
        EXPECT_EQ(pasta(), arquivos);
        // The rewritten file must still be readable as a sales file, and the coupon must no longer
        // be found in it: the mark in the file is what removes it from later searches.
        const VendasYanco lido = lerVendasYanco(store.data("10032601.TXT"));
        EXPECT_TRUE(lido.erro.isEmpty()) << lido.erro.toStdString();
        EXPECT_FALSE(procurar(QStringLiteral("7"), QStringLiteral("1")));

        // The next case cancels the same coupon afresh.
        app().mercado().exec("DELETE FROM NFISCAL");
        app().mercado().exec("DELETE FROM SAIDAS");
        // Restoring the sales file isn't enough to cancel the coupon again: a cancellation kept in
        // the database is refused even while the file shows the coupon open, so this record has to
        // go too.
        app().mercado().exec("DELETE FROM CUPONS_CANCELADOS");
    }
}

// A cancellation touches stock, two tables and a file, and these cases break it at different
// points: inside the transaction, at the file, and through a file that changed since the search.
// In each one the call must return false with a message and leave stock, rows and files unchanged.
TEST_F(CcupyancTeste, FalhaNoMeioDeixaTudoComoEstava) {
    const struct {
        const char* nome;
        const char* tabela;             // the table whose writes are refused, if any
        std::function<bool()> provocar; // false: not possible in this run
    } casos[] = {
        {"NFISCAL refuses its second row", "NFISCAL",
         [this] {
             // The condition lets the ARROZ row in and refuses the QUEIJO one, so the failure
             // comes when one row and its stock change may already be written. It thus tests that
             // work already done is undone, not just that nothing was begun.
             recusar(app().mercado(), QStringLiteral("NFISCAL"), QStringLiteral("INSERT"),
                     QStringLiteral("disco cheio"),
                     QStringLiteral("NEW.CODPRODUTO = '000000000123'"));
             return true;
         }},
        {"SAIDAS refuses its row", "SAIDAS",
         [this] {
             recusar(app().mercado(), QStringLiteral("SAIDAS"), QStringLiteral("INSERT"),
                     QStringLiteral("disco cheio"));
             return true;
         }},
        {"data folder read-only", nullptr,
         [this] {
             // Without write permission on the folder no new file can be created in it. The probe
             // file tells whether the ban really holds for the user running the tests; if it
             // doesn't, the case returns false and its checks are skipped.
             QFile::setPermissions(store.dataFolder(), QFile::ReadOwner | QFile::ExeOwner);
             // Root writes anyway.
             QFile sonda(store.data("sonda"));
             if (!sonda.open(QIODevice::WriteOnly)) return true;
             sonda.remove();
             return false;
         }},
        {"coupon cancelled by another copy", nullptr,
         [this] {
             // Swaps in the already cancelled file after the coupon was found and listed, so the
             // data held by the caller is stale. The cancellation must notice this from the file
             // itself, since the database has no record of the coupon.
             QFile::remove(store.data("10032601.TXT"));
             return QFile::copy(fixtureCcupyanc("10032601.cancelado"), store.data("10032601.TXT"));
         }},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        const std::optional<CupomYanco> achado = procurar(QStringLiteral("7"), QStringLiteral("1"));
        ASSERT_TRUE(achado);
        const ListagemYanco l = listarCupomYanco(app().mercado(), *achado);
        // Done before the failure is set up, because in the read-only case nothing could be
        // removed from the folder afterwards. The snapshots below come after it, as the last case
        // changes a sales file on purpose.
        QFile::remove(store.data(nomeArquivoAuditoria(store.clock().today())));
        const bool provocada = c.provocar();
        const std::map<QString, QByteArray> arquivos = pasta();
        const EstoqueCcupyanc arroz = estoque("789100010010");
        const EstoqueCcupyanc queijo = estoque("000000000123");
        if (provocada) {
            QString erro;
            // These are EXPECT and not ASSERT so that a failed check doesn't leave the function:
            // the permissions and the refused table must be put back below, or the following cases
            // and the clearing of the folder would fail too.
            EXPECT_FALSE(cancelarCupomYanco(app(), *achado, l, venda7(l), &erro));
            EXPECT_FALSE(erro.isEmpty());
            EXPECT_EQ(estoque("789100010010"), arroz);
            EXPECT_EQ(estoque("000000000123"), queijo);
            EXPECT_EQ(linhas("NFISCAL"), 0);
            EXPECT_EQ(linhas("SAIDAS"), 0);
            EXPECT_EQ(pasta(), arquivos);
        }
        // Cleanup runs whether or not the failure could be provoked. Permissions come first, since
        // replacing the sales file needs a writable folder; only cases that name a table had
        // writes refused and need them allowed again.
        QFile::setPermissions(store.dataFolder(),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        if (c.tabela) permitir(app().mercado(), QString::fromLatin1(c.tabela));
        QFile::remove(store.data("10032601.TXT"));
        ASSERT_TRUE(QFile::copy(fixtureCcupyanc("10032601.TXT"), store.data("10032601.TXT")));
    }
}

// Follows the automatic tab from an unused window to closing it. The cancel button is enabled only
// while a found coupon is held, and that held coupon, not the text in the boxes, is what gets
// cancelled.
TEST_F(CcupyancTeste, JanelaDoMenuCancelaOCupomDaUltimaPesquisa) {
    CCUPYANC* w = abrir<CCUPYANC>();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Cancelamento do cupom fiscal YANCO 6000P"));
    EXPECT_EQ(w->Text2[0]->text(), QStringLiteral("10/03/2026"));
    EXPECT_FALSE(w->Command2[2]->isEnabled());
    const EstoqueCcupyanc arroz = estoque("789100010010");

    w->Text2[1]->setText(QStringLiteral("7"));
    w->Text2[2]->setText(QStringLiteral("1"));
    w->Command2[0]->click();
    ASSERT_EQ(w->List1->count(), 1);
    EXPECT_EQ(w->List1->item(0)->text(), QStringLiteral("0007 Máquina: 1"));
    // Three registered items and the total line.
    EXPECT_EQ(w->List2->count(), 4);
    EXPECT_TRUE(w->Command2[2]->isEnabled());

    // The fields changed after the search do not choose another coupon.
    w->Text2[1]->setText(QStringLiteral("20"));
    store.dialogs().answer(Dialogs::Answer::Yes);
    w->Command2[2]->click();
    EXPECT_TRUE(
        store.dialogs().shown(QStringLiteral("Tem certeza que deseja cancelar esta venda?")));
    EXPECT_EQ(conteudoArquivo(store.data("10032601.TXT")),
              conteudoArquivo(fixtureCcupyanc("10032601.cancelado")));
    // Coupon 20, now typed in the box, lives in this second file; its unchanged bytes show that
    // the cancellation did not follow the box.
    EXPECT_EQ(conteudoArquivo(store.data("10032602.TXT")),
              conteudoArquivo(fixtureCcupyanc("10032602.TXT")));
    EXPECT_EQ(estoque("789100010010").atual, arroz.atual + 2);
    EXPECT_EQ(w->List1->count(), 0);
    EXPECT_EQ(w->List2->count(), 0);
    EXPECT_FALSE(w->Command2[2]->isEnabled());
    EXPECT_TRUE(w->Text2[2]->text().isEmpty());

    // A search that finds nothing leaves nothing to cancel.
    store.dialogs().clear();
    w->Text2[1]->setText(QStringLiteral("7"));
    w->Text2[2]->setText(QStringLiteral("12"));
    w->Command2[0]->click();
    EXPECT_TRUE(store.dialogs().shown(QStringLiteral("NÃO ENCONTRADO.")));
    EXPECT_FALSE(w->Command2[2]->isEnabled());
    // Called directly because the button is disabled. The count of dialogs stays at one, the "not
    // found" message, so the slot returns without even asking for confirmation once the earlier
    // coupon is forgotten.
    w->cancela_agora();
    EXPECT_EQ(store.dialogs().texts().size(), 1);

    w->Command2[1]->click();
    EXPECT_EQ(menu.estoqueMostrado, 1);
}

// The coupon is typed: what is not a whole number is refused with the field's message and
// nothing is searched.
TEST_F(CcupyancTeste, NumeroDoCupomDigitadoInvalidoNaoPesquisa) {
    CCUPYANC* w = abrir<CCUPYANC>();
    // The checkout is filled in correctly so that the coupon number is the one thing wrong. It is
    // typed once, as the refusals leave it in place.
    QTest::keyClicks(w->Text2[2], QStringLiteral("1"));
    const struct {
        const char* digitado;
        const char* mensagem;
    } casos[] = {
        {"7a", "Nº do cupom: \"7a\" não é um número."},
        {"7,5", "Nº do cupom: \"7,5\" não é um número inteiro."},
        {"-7", "Nº do cupom: \"-7\" não pode ser negativo."},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.digitado);
        store.dialogs().clear();
        w->Text2[1]->clear();
        QTest::keyClicks(w->Text2[1], QString::fromUtf8(c.digitado));
        w->Command2[0]->click();
        // Comparing the full list also shows that no search took place: a search for such a number
        // would have added its own "not found" message.
        EXPECT_EQ(store.dialogs().texts(), QStringList{QString::fromUtf8(c.mensagem)});
        EXPECT_EQ(w->List1->count(), 0);
        EXPECT_FALSE(w->Command2[2]->isEnabled());
    }
}

// Both machines find coupon 7 of checkout 1; the other one's cancellation is stored before this
// one's transaction, its rewrite of the sales file still to come: this one is refused.
TEST_F(CcupyancTeste, CupomCanceladoPelaOutraMaquinaNaoVoltaDeNovo) {
    const std::optional<CupomYanco> cupom = procurar(QStringLiteral("7"), QStringLiteral("1"));
    ASSERT_TRUE(cupom);
    const ListagemYanco listagem = listarCupomYanco(app().mercado(), *cupom);
    // The bytes are kept while the coupon is still open, to be written back after the other
    // machine has marked it.
    const QByteArray arquivo = conteudoArquivo(cupom->arquivo);
    {
        OutraMaquina outra(store);
        ASSERT_TRUE(outra.aberta);
        QString erro;
        ASSERT_TRUE(cancelarCupomYanco(outra.app, *cupom, listagem, venda7(listagem), &erro))
            << erro.toStdString();
    }
    const EstoqueCcupyanc arroz = estoque("789100010010");
    const int nfiscal = linhas("NFISCAL");
    // Writing the old bytes back recreates the moment between the other machine's transaction and
    // its rewrite of the file. The file now says the coupon is open and only the database knows
    // better, so the refusal must come from the database.
    QFile f(cupom->arquivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(arquivo);
    f.close();

    QString erro;
    EXPECT_FALSE(cancelarCupomYanco(app(), *cupom, listagem, venda7(listagem), &erro));
    EXPECT_EQ(erro, QStringLiteral("Esta venda (caixa 1, dia 10/03/2026, cupom 7) já foi "
                                   "cancelada. Nada foi cancelado."));
    EXPECT_EQ(estoque("789100010010"), arroz);
    EXPECT_EQ(linhas("NFISCAL"), nfiscal);
    EXPECT_EQ(conteudoArquivo(cupom->arquivo), arquivo);
}

// The typed sale of checkout 1 at 10:15 goes back once, whichever machine types it again.
TEST_F(CcupyancTeste, VendaDigitadaSoECanceladaUmaVez) {
    OutraMaquina outra(store);
    ASSERT_TRUE(outra.aberta);
    CCUPYANC* w = abrir<CCUPYANC>();
    CCUPYANC w2(outra.app);
    // Fills the manual tab in the order the window needs: date, hour, checkout, then code and
    // quantity. Setting a text does not move the focus, so the two leaving steps are called by
    // hand; the code must be settled before the quantity, and after the latter the item is in the
    // list.
    const auto digitar = [](CCUPYANC* j, const char* hora) {
        EntradaManualCupom* m = j->manual;
        for (int i : {0, 1, 2})
            m->Text1[i]->clear();
        QTest::keyClicks(m->Text1[0], QStringLiteral("10/03/2026"));
        QTest::keyClicks(m->Text1[1], QString::fromLatin1(hora));
        QTest::keyClicks(m->Text1[2], QStringLiteral("1"));
        m->Text1[3]->setText(QStringLiteral("789100010010") +
                             digito_ean13(QStringLiteral("789100010010")));
        m->sairDoCodigo();
        m->Text1[4]->setText(QStringLiteral("1"));
        m->sairDaQuantidade();
    };
    const double antes = estoque("789100010010").atual;
    const struct {
        const char* nome;
        // Each window speaks through the dialogs of its own machine, so every case carries the
        // pair. Stock is shared by both, which is why the returned amount is counted from the
        // start of the test: 1, 1, 1, then 2 when another minute is typed.
        CCUPYANC* janela;
        ScriptedDialogs& dialogos;
        const char* hora;
        double devolvido; // since the start
        const char* recusa;
    } casos[] = {
        {"first", w, store.dialogs(), "10:15", 1, nullptr},
        {"again here", w, store.dialogs(), "10:15", 1,
         "Esta venda (caixa 1, dia 10/03/2026, hora 10:15) já foi cancelada. Nada foi "
         "cancelado."},
        {"on the other machine", &w2, outra.dialogs(), "10:15", 1,
         "Esta venda (caixa 1, dia 10/03/2026, hora 10:15) já foi cancelada. Nada foi "
         "cancelado."},
        {"another hour", &w2, outra.dialogs(), "10:16", 2, nullptr},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        c.dialogos.clear();
        digitar(c.janela, c.hora);
        c.dialogos.answer(Dialogs::Answer::Yes);
        c.janela->manual->Command1[0]->click();
        EXPECT_EQ(estoque("789100010010").atual, antes + c.devolvido);
        // The first dialog is the confirmation and the second, if there is one, the refusal.
        // value(1) gives an empty text when the list is shorter, so an accepted sale is checked by
        // the same line.
        EXPECT_EQ(c.dialogos.texts().value(1), QString::fromUtf8(c.recusa ? c.recusa : ""));
        // A refused sale keeps its items typed.
        EXPECT_EQ(c.janela->manual->itens().empty(), c.recusa == nullptr);
        // Drops the items a refused sale keeps; otherwise the next case on this window would add
        // its item to the old one and return 2.
        c.janela->LIMPAR();
    }
}

// The manual tab knows a sale by its checkout, day and minute, the automatic tab by its coupon,
// whose record holds its hour: a sale given back on one tab by the other machine, after this one
// typed or found it on the other tab, is refused here; another coupon of the same minute is not,
// and a minute of several coupons is left to the automatic tab.
TEST_F(CcupyancTeste, VendaDevolvidaNaOutraAbaNaoVoltaDeNovo) {
    OutraMaquina outra(store);
    ASSERT_TRUE(outra.aberta);
    CCUPYANC* w = abrir<CCUPYANC>();
    CCUPYANC w2(outra.app);
    const auto digitar = [](CCUPYANC* j, const char* caixa) {
        EntradaManualCupom* m = j->manual;
        for (int i : {0, 1, 2})
            m->Text1[i]->clear();
        QTest::keyClicks(m->Text1[0], QStringLiteral("10/03/2026"));
        QTest::keyClicks(m->Text1[1], QStringLiteral("10:01"));
        QTest::keyClicks(m->Text1[2], QString::fromLatin1(caixa));
        QTest::keyClicks(m->Text1[3], QStringLiteral("789100010010") +
                                          digito_ean13(QStringLiteral("789100010010")));
        m->sairDoCodigo();
        QTest::keyClicks(m->Text1[4], QStringLiteral("1"));
        m->sairDaQuantidade();
    };
    // Searches on the automatic tab and stops with the coupon found, so that a test can let the
    // other machine act before the cancel button is pressed.
    const auto pesquisar = [](CCUPYANC* j, const char* caixa, const char* cupom) {
        j->SSTab1->setCurrentIndex(1);
        for (int i : {1, 2})
            j->Text2[i]->clear();
        QTest::keyClicks(j->Text2[1], QString::fromLatin1(cupom));
        QTest::keyClicks(j->Text2[2], QString::fromLatin1(caixa));
        j->Command2[0]->click();
        ASSERT_EQ(j->List1->count(), 1);
    };
    const double antes = estoque("789100010010").atual;

    // Checkout 1 at 10:01 typed here; its coupon 7 given back there on the automatic tab.
    digitar(w, "1");
    pesquisar(&w2, "1", "7");
    outra.dialogs().answer(Dialogs::Answer::Yes);
    w2.Command2[2]->click();
    ASSERT_EQ(estoque("789100010010").atual, antes + 2);
    store.dialogs().answer(Dialogs::Answer::Yes);
    w->manual->Command1[0]->click();
    // Coupon 7 is already given back and is not named: only the open coupons of the minute, 0008
    // and 0020, are counted. With two left the typed sale can't be tied to one of them, so it is
    // refused, the stock stays at +2 and the typed item remains.
    EXPECT_EQ(store.dialogs().texts().value(1),
              QStringLiteral("Há 2 vendas do caixa 1 às 10:01 do dia 10/03/2026 nos arquivos de "
                             "vendas (cupons 0008, 0020): cancele esta pela aba "
                             "Automatico, pelo número do cupom. Nada foi cancelado."));
    EXPECT_EQ(estoque("789100010010").atual, antes + 2);
    EXPECT_FALSE(w->manual->itens().empty());

    // Coupon 8 of the same checkout and minute is another sale.
    store.dialogs().clear();
    pesquisar(w, "1", "8");
    store.dialogs().answer(Dialogs::Answer::Yes);
    w->Command2[2]->click();
    EXPECT_EQ(store.dialogs().texts(),
              QStringList{QStringLiteral("Tem certeza que deseja cancelar esta venda?")});
    EXPECT_EQ(estoque("789100010010").atual, antes + 3);

    // Coupon 7 of checkout 2 found here; checkout 2 at 10:01 given back there on the manual tab.
    store.dialogs().clear();
    pesquisar(w, "2", "7");
    // Kept to show at the end that neither the manual return nor the refused one altered the sales
    // file. This window already holds the coupon when the other machine goes on.
    const QByteArray arquivo = conteudoArquivo(store.data("10032601.TXT"));
    w2.SSTab1->setCurrentIndex(0);
    digitar(&w2, "2");
    outra.dialogs().clear();
    outra.dialogs().answer(Dialogs::Answer::Yes);
    w2.manual->Command1[0]->click();
    EXPECT_EQ(outra.dialogs().texts(),
              QStringList{QStringLiteral("Confirma a exclusão desta venda e reposição ao estoque "
                                         "das mercadorias nela contida?")});
    // The file has 5 of ARROZ for this coupon, but the manual tab returns what was typed, 1, so
    // the growth goes from 3 to 4.
    ASSERT_EQ(estoque("789100010010").atual, antes + 4);
    const auto nfiscal = [this] {
        return linhasDaConsulta(
            app().mercado(),
            "SELECT CODPRODUTO, QTD, NNOTA FROM NFISCAL ORDER BY CODPRODUTO, NNOTA");
    };
    const QStringList nfiscalAntes = nfiscal();
    store.dialogs().answer(Dialogs::Answer::Yes);
    w->Command2[2]->click();
    // Checkout 2 has a single coupon at 10:01, so the sale typed by its minute was stored as that
    // coupon and the automatic tab recognises it. Stock, NFISCAL rows and the file must be as the
    // other machine left them.
    EXPECT_EQ(store.dialogs().texts().value(1),
              QStringLiteral("Esta venda (caixa 2, dia 10/03/2026, cupom 7) já foi cancelada. "
                             "Nada foi cancelado."));
    EXPECT_EQ(estoque("789100010010").atual, antes + 4);
    EXPECT_EQ(nfiscal(), nfiscalAntes);
    EXPECT_EQ(conteudoArquivo(store.data("10032601.TXT")), arquivo);
}

// The manual tab names the sale by its checkout, day and minute: the hour required as an hour of
// the day and read in one form, the checkout by its value. Where the sales files hold one coupon
// of that minute the two tabs key the same sale alike; where they hold several, only the automatic
// tab tells them apart, and none of them is blocked by a return typed for that minute.
TEST_F(CcupyancTeste, VendaDigitadaPelaHoraEPeloCaixaConferidos) {
    {
        QFile f(store.data("10032603.TXT"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // One sale of 1 ARROZ in a further file of the 10th. In the closing record the four digits
        // before the hour are the coupon, 0030, the figure before COO is checkout 4, and 100326 is
        // the day. The block closes the file before the window can look for it.
        f.write("062 789100010010,4.99,1\r\n254000101003011:20:05   4COO001100326 TOTAL 4.99\r\n");
    }
    CCUPYANC* w = abrir<CCUPYANC>();
    mensagensNaTela(store.dialogs(), w);
    const auto manualmente = [&](const char* hora, const char* caixa) {
        clicarAba(w, QStringLiteral("Manual"));
        EntradaManualCupom* m = w->manual;
        // A refused sale keeps its items typed: the operator takes them off first.
        while (m->GRID1->maxRows() > 0) {
            clicarCelula(m->GRID1, 1, 1);
            clicar(w, QStringLiteral("&Excluir um item"));
        }
        digitarNaCaixa(m->Text1[0], QStringLiteral("10/03/2026"));
        // The hour and the checkout use the helper that copes with an empty text, since some steps
        // leave one of them blank. The code is confirmed with Return, and the quantity is then
        // typed at wherever the focus went, as an operator would do it.
        escreverNaCaixaYanco(m->Text1[1], hora);
        escreverNaCaixaYanco(m->Text1[2], caixa);
        digitarNaCaixa(m->Text1[3], QStringLiteral("7891000100103"), Qt::Key_Return);
        teclar(QStringLiteral("1"));
        tecla(Qt::Key_Return);
        store.dialogs().answer(Dialogs::Answer::Yes);
        clicar(w, QStringLiteral("&Cancelar Venda"));
    };
    const auto automaticamente = [&](const char* cupom, const char* caixa) {
        clicarAba(w, QStringLiteral("Automatico"));
        digitarNaCaixa(w->Text2[0], QStringLiteral("10/03/2026"));
        digitarNaCaixa(w->Text2[1], QString::fromUtf8(cupom));
        digitarNaCaixa(w->Text2[2], QString::fromUtf8(caixa));
        clicar(w, QStringLiteral("&Pesquisar"));
        ASSERT_TRUE(w->Command2[2]->isEnabled());
        store.dialogs().answer(Dialogs::Answer::Yes);
        clicar(w, QStringLiteral("Ca&ncelar este cupom"));
    };
    const char* const semHora = "Digite a hora da venda no formato hh:mm.";
    // The steps share one store and run in order, so each stock figure includes the returns before
    // it. The typed forms are deliberately mixed: "10.01", "1001" and "10:01:00" all mean 10:01, "
    // 10:1" too, and checkout "02" is checkout 2. The third column holds an hour or a coupon,
    // according to the tab that the step uses.
    const struct {
        const char* nome;
        std::function<void(const char*, const char*)> aba;
        const char* horaOuCupom;
        const char* caixa;
        double arroz; // ARROZ's stock after the step (10 at the start)
        const char* recusa;
    } passos[] = {
        {"no hour", manualmente, "", "1", 10, semHora},
        {"hour with a letter", manualmente, "10h30", "1", 10, semHora},
        {"no hour of the day", manualmente, "25:99", "1", 10, semHora},
        {"no checkout", manualmente, "10:15", "", 10, "Preciso do número do caixa desta venda."},
        // Checkout 2 sold one coupon at 10:01: coupon 7.
        {"the one sale of a minute", manualmente, "10.01", "2", 11, nullptr},
        {"its coupon found", automaticamente, "7", "2", 11,
         "Esta venda (caixa 2, dia 10/03/2026, cupom 7) já foi cancelada. Nada foi cancelado."},
        {"typed again otherwise", manualmente, "1001", "02", 11,
         "Esta venda (caixa 2, dia 10/03/2026, cupom 7) já foi cancelada. Nada foi cancelado."},
        {"coupon found first", automaticamente, "30", "4", 12, nullptr},
        {"then typed", manualmente, "11.20", "4", 12,
         "Esta venda (caixa 4, dia 10/03/2026, cupom 30) já foi cancelada. Nada foi cancelado."},
        // Checkout 1 sold four coupons at 10:01.
        {"a minute of several sales", manualmente, "10:01:00", "1", 12,
         "Há 3 vendas do caixa 1 às 10:01 do dia 10/03/2026 nos arquivos de vendas (cupons 0007, "
         "0008, 0020): cancele esta pela aba Automatico, pelo número do cupom. Nada foi "
         "cancelado."},
        {"one of them found", automaticamente, "8", "1", 13, nullptr},
        // Checkout 3 sold nothing in the files at 10:01.
        {"a minute of no coupon", manualmente, " 10:1", "3", 14, nullptr},
        {"the same minute again", manualmente, "10:01:59", "03", 14,
         "Esta venda (caixa 3, dia 10/03/2026, hora 10:01) já foi cancelada. Nada foi "
         "cancelado."},
        {"the next minute", manualmente, "10:02", "3", 15, nullptr},
    };
    for (const auto& p : passos) {
        SCOPED_TRACE(p.nome);
        store.dialogs().clear();
        p.aba(p.horaOuCupom, p.caixa);
        EXPECT_EQ(estoque("789100010010").atual, p.arroz);
        const QStringList textos = store.dialogs().texts();
        // A refusal is looked for anywhere in the list, because a bad hour and an already
        // cancelled sale are not reported at the same point. An accepted step must show one dialog
        // alone, the confirmation.
        if (p.recusa)
            EXPECT_TRUE(textos.contains(QString::fromUtf8(p.recusa)))
                << textos.join(u'|').toStdString();
        else
            EXPECT_EQ(textos.size(), 1) << textos.join(u'|').toStdString();
    }
    // The hour is stored in its one form.
    EXPECT_EQ(
        linhasDaConsulta(app().mercado(),
                         "SELECT NNOTA FROM NFISCAL WHERE NNOTA LIKE '%:%' ORDER BY NNOTA"),
        (QStringList{QStringLiteral("10:01"), QStringLiteral("10:01"), QStringLiteral("10:02")}));
}

// A return typed for a minute before the sales file held its coupons blocks one sale of that
// minute: the automatic tab asks whether the coupon is that sale while other coupons of the
// minute are open, and refuses the last one open.
TEST_F(CcupyancTeste, DevolvidaAMaoAntesDoArquivoBloqueiaUmaVendaDoMinuto) {
    CCUPYANC* w = abrir<CCUPYANC>();
    mensagensNaTela(store.dialogs(), w);
    const auto manualmente = [&](const char* hora, const char* caixa, const char* qt) {
        clicarAba(w, QStringLiteral("Manual"));
        EntradaManualCupom* m = w->manual;
        while (m->GRID1->maxRows() > 0) {
            clicarCelula(m->GRID1, 1, 1);
            clicar(w, QStringLiteral("&Excluir um item"));
        }
        // The 11th has no sales file yet, so a return typed for it is stored by checkout, day and
        // minute, with no coupon to tie it to.
        digitarNaCaixa(m->Text1[0], QStringLiteral("11/03/2026"));
        digitarNaCaixa(m->Text1[1], QString::fromLatin1(hora));
        digitarNaCaixa(m->Text1[2], QString::fromLatin1(caixa));
        digitarNaCaixa(m->Text1[3], QStringLiteral("7891000100103"), Qt::Key_Return);
        teclar(QString::fromLatin1(qt));
        tecla(Qt::Key_Return);
        store.dialogs().answer(Dialogs::Answer::Yes);
        clicar(w, QStringLiteral("&Cancelar Venda"));
    };
    // Checkout 1 at 10:05 and checkout 2 at 10:06, each 2 ARROZ, typed before the day's file.
    manualmente("10:05", "1", "2");
    manualmente("10:06", "2", "2");
    // 10 at the start and 2 for each of the two typed sales.
    ASSERT_EQ(estoque("789100010010").atual, 14);
    {
        QFile f(store.data("11032601.TXT"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The day's file arrives after the returns. It gives checkout 1 two coupons at 10:05, 0030
        // with 2 ARROZ and 0031 with 1, and checkout 2 two at 10:06, 0040 with 2 and 0041 with 1.
        // Each typed return of 2 therefore matches one coupon of its minute in quantity, though
        // the program still asks the operator.
        f.write("062 789100010010,4.99,2\r\n254000101003010:05:10   1COO001110326 TOTAL 9.98\r\n"
                "062 789100010010,4.99,1\r\n254000101003110:05:40   1COO001110326 TOTAL 4.99\r\n"
                "062 789100010010,4.99,2\r\n254000101004010:06:10   2COO001110326 TOTAL 9.98\r\n"
                "062 789100010010,4.99,1\r\n254000101004110:06:40   2COO001110326 TOTAL 4.99\r\n");
    }
    // The question quotes what was typed on the manual tab, product and quantity, and lists the
    // minute's open coupons, so that the operator can tell the sales apart.
    const auto pergunta = [](const char* caixa, const char* hora, const char* cupons,
                             const char* cupom) {
        return QStringLiteral("Uma venda do caixa %1 às %2 do dia 11/03/2026 foi devolvida pela "
                              "aba Manual (ARROZ TIPO 1 5KG x 2) antes de os arquivos de vendas "
                              "trazerem as vendas desse minuto (cupons %3). O cupom %4 é essa "
                              "venda?")
            .arg(QString::fromLatin1(caixa), QString::fromLatin1(hora), QString::fromLatin1(cupons),
                 QString::fromLatin1(cupom));
    };
    const QString recusa1 = QStringLiteral("Esta venda (caixa 1, dia 11/03/2026, hora 10:05) já "
                                           "foi cancelada. Nada foi cancelado.");
    const QString recusa2 = QStringLiteral("Esta venda (caixa 2, dia 11/03/2026, hora 10:06) já "
                                           "foi cancelada. Nada foi cancelado.");
    const QString certeza = QStringLiteral("Tem certeza que deseja cancelar esta venda?");
    // The steps build on each other. Coupon 31 answered No goes back, 14 to 15, which leaves 30 as
    // the last one open and so refused without a question. Coupon 40 answered Yes is refused and
    // returns nothing; 41 is still asked about, and No gives its 1 back, making 16. Then 40 is the
    // last one open and is refused without asking.
    const struct {
        const char* nome;
        const char* caixa;
        const char* cupom;
        std::optional<Dialogs::Answer> resposta; // to the question, when it is asked
        QStringList textos;
        double arroz;
    } passos[] = {
        {"another sale of the minute",
         "1",
         "31",
         Dialogs::Answer::No,
         {certeza, pergunta("1", "10:05", "0030, 0031", "0031")},
         15},
        {"the last one open is the sale typed", "1", "30", std::nullopt, {certeza, recusa1}, 15},
        {"the operator names the sale typed",
         "2",
         "40",
         Dialogs::Answer::Yes,
         {certeza, pergunta("2", "10:06", "0040, 0041", "0040"), recusa2},
         15},
        {"so the other goes back",
         "2",
         "41",
         Dialogs::Answer::No,
         {certeza, pergunta("2", "10:06", "0040, 0041", "0041")},
         16},
        {"and the one named stays refused", "2", "40", std::nullopt, {certeza, recusa2}, 16},
    };
    for (const auto& p : passos) {
        SCOPED_TRACE(p.nome);
        store.dialogs().clear();
        clicarAba(w, QStringLiteral("Automatico"));
        digitarNaCaixa(w->Text2[0], QStringLiteral("11/03/2026"));
        digitarNaCaixa(w->Text2[1], QString::fromLatin1(p.cupom));
        digitarNaCaixa(w->Text2[2], QString::fromLatin1(p.caixa));
        clicar(w, QStringLiteral("&Pesquisar"));
        ASSERT_TRUE(w->Command2[2]->isEnabled());
        // Answers are queued in the order of the dialogs: first the confirmation, then the
        // question if the step expects one. Comparing the complete list of texts proves that the
        // question was asked, or not asked, in its place.
        store.dialogs().answer(Dialogs::Answer::Yes);
        if (p.resposta) store.dialogs().answer(*p.resposta);
        clicar(w, QStringLiteral("Ca&ncelar este cupom"));
        EXPECT_EQ(store.dialogs().texts(), p.textos);
        EXPECT_EQ(estoque("789100010010").atual, p.arroz);
    }
    // The manual tab counts only the coupons still open: the minute's sale typed again is
    // refused.
    store.dialogs().clear();
    // Coupon 31 is cancelled, so only 0030 remains open at 10:05 and the minute is no longer
    // ambiguous. It belongs to the return typed at the beginning, hence the refusal and the stock
    // still at 16.
    manualmente("10:05", "1", "1");
    EXPECT_TRUE(store.dialogs().texts().contains(
        QStringLiteral("Esta venda (caixa 1, dia 11/03/2026, hora 10:05) já foi cancelada. Nada "
                       "foi cancelado.")))
        << store.dialogs().texts().join(u'|').toStdString();
    EXPECT_EQ(estoque("789100010010").atual, 16);
}

// Takes the manual tab through its refusals and then one accepted return of the same typed item.
// The hour, checkout, product and quantity are set once; only the date changes between attempts,
// which shows that a refusal leaves the rest ready to try again.
TEST_F(CcupyancTeste, CancelamentoManual) {
    CCUPYANC* w = abrir<CCUPYANC>();
    ASSERT_NE(w, nullptr);
    QFile::remove(store.data(nomeArquivoAuditoria(store.clock().today())));
    const EstoqueCcupyanc antes = estoque("789100010010");
    EntradaManualCupom* m = w->manual;
    m->Text1[1]->setText(QStringLiteral("10:15"));
    m->Text1[2]->setText(QStringLiteral("1"));
    m->Text1[3]->setText(QStringLiteral("789100010010") +
                         digito_ean13(QStringLiteral("789100010010")));
    m->sairDoCodigo();
    m->Text1[4]->setText(QStringLiteral("3"));
    m->sairDaQuantidade();
    ASSERT_EQ(m->itens().size(), 1u);

    // A missing date and one with a two-digit year are both answered with the request for the
    // date. The last entry has a good date but answers No, so the message checked there is the
    // confirmation itself.
    const struct {
        const char* data;
        Dialogs::Answer resposta;
        const char* mensagem;
    } recusas[] = {
        {"", Dialogs::Answer::Ok, "Preciso da DATA do cancelamento desta venda."},
        {"10/03/26", Dialogs::Answer::Ok, "Preciso da DATA do cancelamento desta venda."},
        {"10/03/2026", Dialogs::Answer::No,
         "Confirma a exclusão desta venda e reposição ao estoque das mercadorias nela "
         "contida?"}};
    for (const auto& r : recusas) {
        SCOPED_TRACE(r.data);
        store.dialogs().clear();
        store.dialogs().answer(r.resposta);
        m->Text1[0]->setText(QString::fromLatin1(r.data));
        m->Command1[0]->click();
        EXPECT_TRUE(store.dialogs().shown(QString::fromUtf8(r.mensagem)));
        EXPECT_EQ(estoque("789100010010"), antes);
        EXPECT_EQ(m->itens().size(), 1u);
    }

    store.dialogs().answer(Dialogs::Answer::Yes);
    m->Text1[0]->setText(QStringLiteral("10/03/2026"));
    m->Command1[0]->click();
    // The 3 units go to ESTOQUEATUAL and SALAO while DEPOSITO stays. The automatic tab differs:
    // there SALAO is left alone and DEPOSITO may grow, depending on item 28.
    EXPECT_EQ(estoque("789100010010"),
              (EstoqueCcupyanc{antes.atual + 3, antes.salao + 3, antes.deposito}));
    QSqlQuery n = app().mercado().query("SELECT NNOTA, QTD FROM NFISCAL");
    ASSERT_TRUE(n.next());
    // With no coupon number typed, and no coupon of that minute to tie it to, the hour is stored
    // as the note number.
    EXPECT_EQ(n.value(0).toString(), QStringLiteral("10:15"));
    EXPECT_EQ(n.value(1).toDouble(), 3);
    // 3 x 4.99 = 14.97, priced from the product's row because the manual tab has no sales record
    // to take a price from.
    EXPECT_EQ(auditoria(), QStringList{QStringLiteral(
                               "Cancelou venda: maq.1 do dia 10/03/2026 hora: 10:15 de R$14.97")});
    EXPECT_TRUE(m->itens().empty());
    // The sales files are not touched by the manual tab.
    for (const QString& nome : kArquivos)
        EXPECT_EQ(conteudoArquivo(store.data(nome)), conteudoArquivo(fixtureCcupyanc(nome)))
            << nome.toStdString();
}

} // namespace
} // namespace kv::test
