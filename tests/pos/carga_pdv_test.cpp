/*
 * Runs whole checkout loads over a small, awkward catalogue and compares the files, database
 * marks, message boxes and log lines with values typed out by hand. The fixture opens a store and
 * then fills it, and its expected header, product lines and kit report are worked out from those
 * same rows, so a change to one side needs the other. Direct calls to the load return their result
 * at once; those through the timer object or the window's hook answer by callback, so their tests
 * must keep the event loop running. Throughout, the product marks and ARQUIVOPDV2 may change only
 * with a load that finished, and a failed load must leave the earlier files in place.
 */
#include "pos/carga_pdv.h"
#include "pos/catalogo_teste.h"
#include "registers/schema.h"

#include <QDirIterator>
#include <QLoggingCategory>
#include <QMap>
#include <QPointer>
#include <QSqlQuery>
#include <QTest>
#include <QTimer>
#include <functional>
#include <optional>
#include <unistd.h>
#include <vector>

using namespace kv;
using namespace kv::test;

namespace {

// The fixture catalogue: weighed and unit products, a promotion in force and one that is not,
// negative stock, special prices, a code that is not 13 digits, a kit and a kit whose
// components are all gone.
void montarCatalogo(App& app) {
    Database& db = app.mercado();
    // Items are numbered from 1 and the list from 0, so item(1) fills index 0. A test that writes
    // indexes 44 and 61 directly is setting items 45 and 62.
    const auto item = [&](int n, const QString& valor) {
        app.state.itens_configuracao[n - 1] = valor;
    };
    item(1, QStringLiteral("SUPERMERCADO TESTE"));
    item(3, QStringLiteral("12.345.678/0001-90"));
    item(5, QStringLiteral("CARGA TESTE"));
    // The position in this array is the SEQUENCIA that a product's tax value points at. The third
    // entry is empty and adds nothing to the header, "18T" is padded to four characters, and
    // "ABCDE" is cut to "ABCD". Product lines have room for two characters, so the same entries
    // appear there as "18" and "AB".
    const char* correspondentes[] = {"07", "12", "",   "18T", "FF",    "NN",
                                     "II", "25", "04", "17",  "ABCDE", "T1"};
    for (int n = 1; n <= 12; ++n)
        db.exec("UPDATE ALIQUOTA SET CORRESPONDENTE = ? WHERE SEQUENCIA = ?",
                {QString::fromLatin1(correspondentes[n - 1]), n});

    // Prices are stored in ten-thousandths of a real and sent in cents: 219000 is R$ 21.90 and
    // goes out as 2190. The value 123456 is R$ 12.3456 and rounds up to 1235. The stock of 15
    // units is sent as 1500, in hundredths, because UN is not a weighed unit.
    inserirProduto(db, {"789100000001",
                        "5",
                        "ARROZ TIPO 1 5KG",
                        "UN",
                        "1",
                        219000,
                        15.0,
                        "MERCEARIA",
                        "DISTRIB SUL",
                        123456,
                        0,
                        0,
                        {},
                        {},
                        0});
    // The promotion is on here, so the line carries 3499 (349900) and not the ordinary 399000. The
    // lower-case "kg" counts as a weighed unit, which sends the stock of 2.345 in thousandths, as
    // 2345. The blanks around FRIOS must be gone before the field is padded.
    inserirProduto(db, {"000000000123", "4", "QUEIJO MUSSARELA", "kg", "4", 399000, 2.345,
                        "  FRIOS  ", "LATICINIOS SA", 250000, 1, 349900, 1, 2.5, 0});
    // This promotion has a price but is switched off, so 64900 is sent, as 649. LT is weighed:
    // -1.5 becomes -1500 in thousandths, with the minus sign just left of the ten digits. Tax
    // value 3 leads to the empty entry and leaves two blanks in the line.
    inserirProduto(db, {"200000000002",
                        "0",
                        "LEITE INTEGRAL",
                        "LT",
                        "3",
                        64900,
                        -1.5,
                        {},
                        {},
                        41249,
                        0,
                        50000,
                        0,
                        0.0,
                        0});
    // The half cent is deliberate: 100050 is R$ 10.005 and must be sent as 1001, not 1000. Tax
    // value 13 lies past the twelve rows of ALIQUOTA, and the line then shows "I ". The long
    // description tests the cut at 40 characters.
    inserirProduto(db, {"300000000003",
                        "7",
                        "DESCRICAO MUITO LONGA COM MAIS DE QUARENTA CARACTERES",
                        "UK",
                        "13",
                        100050,
                        -15.0,
                        "LIMPEZA",
                        "ACME",
                        0,
                        0,
                        0,
                        {},
                        12.0,
                        0});
    // KGPP begins like a weighed unit but is none, so the line says UN and the stock of 3.5 is
    // sent as 350, in hundredths. The accented description shows that the field is measured in
    // single-byte characters, not in UTF-8 bytes.
    inserirProduto(db, {"400000000004",
                        "1",
                        "PÃO FRANCÊS",
                        "KGPP",
                        "11",
                        5000,
                        3.5,
                        "PADARIA",
                        {},
                        0,
                        0,
                        0,
                        0,
                        0.125,
                        0});
    // The code and its digit are joined before the length is checked: "12345" and "6" give 123456,
    // six digits instead of thirteen. This is the one fixture product that a normal load leaves
    // out, so a load that succeeds still carries one message.
    inserirProduto(
        db, {"12345", "6", "CODIGO CURTO", "UN", "1", 10000, 1.0, {}, {}, 0, 0, 0, 0, 0.0, 0});
    // The last value, 1, is set on this product and the next, the two kits. Both go to the
    // checkouts as ordinary products whatever becomes of their components; the kit report is a
    // separate matter.
    inserirProduto(
        db,
        {"500000000005", "9", "CESTA BASICA", "UN", "2", 500000, 4.0, {}, {}, 0, 0, 0, 0, 0.0, 1});
    inserirProduto(
        db, {"600000000006", "2", "KIT VAZIO", "", "", 10000, {}, {}, {}, 0, 0, 0, 0, 0.0, 1});
    // The code already has thirteen digits and the digit column is empty, so the two joined still
    // make a valid code. As a number it is larger than every twelve-digit code above, which puts
    // it last in the file although its text sorts before "789100000001".
    inserirProduto(
        db,
        {"7000000000000", "", "CAIXA PAPELAO", "CX", "12", 10000, 2.0, {}, {}, 0, 0, 0, 0, 0.0, 0});

    // Adds one special price, which becomes an extra line after its product's own line. The
    // quantity is sent in thousandths, so 6 appears as 6000.
    const auto especial = [&](const char* codigo, int seq, const char* como, qint64 preco,
                              double qtd) {
        db.exec("INSERT INTO PRECOS_ESPECIAIS (CODIGO, SEQUENCIA, VENDIDO_COMO, PRECO, "
                "QUANTIDADES) VALUES (?, ?, ?, ?, ?)",
                {QString::fromLatin1(codigo), seq, QString::fromLatin1(como), preco, qtd});
    };
    // Sequence 2 is inserted before sequence 1 so that a load following insertion order would be
    // caught: the CX line must come first. The blanks around FARDO must also disappear, since the
    // description is expected to end in "(FARDO)".
    especial("789100000001", 2, " FARDO ", 1200000, 6);
    especial("789100000001", 1, "CX", 405000, 2);
    especial("300000000003", 1, "PACOTE COM DOZE UNIDADES", 1100000, 12);

    // Links a component to its kit by the stored code, without the check digit. Nothing here
    // requires the component to exist in PRODUTOS, which is what allows kits with missing parts to
    // be set up.
    const auto componente = [&](const char* kit, const char* codigo, double qtd) {
        db.exec("INSERT INTO COMPOSICAO (COD_PRODUTO_MASTER, COD_PRODUTO, QUANTIDADE) "
                "VALUES (?, ?, ?)",
                {QString::fromLatin1(kit), QString::fromLatin1(codigo), qtd});
    };
    // Of the three components, 999999999999 has no product and is dropped, so the report lists
    // two. The second kit has a single component and that one is missing, so it gets no section at
    // all: one kit reported although two kit products are sent.
    componente("500000000005", "789100000001", 2);
    componente("500000000005", "999999999999", 1);
    componente("500000000005", "200000000002", 1.5);
    componente("600000000006", "888888888888", 1);
}

// A store with the fixture catalogue.
class CargaPdvTest : public LojaTeste {
protected:
    // The base class must have set up the store first, because montarCatalogo writes through app()
    // and its open database.
    void SetUp() override {
        LojaTeste::SetUp();
        montarCatalogo(app());
    }

    QByteArray base() const { return ler(c(QStringLiteral("TORVALE/DADOS/BASEPDV.TXT"))); }

    // The time comes from the store's clock, at 09:30 on 10 March 2026, so a test that moves the
    // clock cannot use this header. After the name, registration number and second text come
    // eleven tax entries of four characters each, the empty third one being skipped.
    static QByteArray cabecalhoEsperado() {
        return "10/03/2026 09:30:00" + campo("SUPERMERCADO TESTE", 40) + "12.345.678/0001-90" +
               campo("CARGA TESTE", 40) + "07  12  18T FF  NN  II  25  04  17  ABCDT1  " + "#01#02";
    }

    // Each product line with its fields typed out in the order of the layout.
    static QList<QByteArray> linhasEsperadas() {
        const QByteArray b10(10, ' ');
        const QByteArray b9(9, ' ');
        const auto linha = [](const QList<QByteArray>& campos) {
            QByteArray l = campos.join();
            // The widths are 13, 10, 40, 20, 2, 2, 20, 10, 20, 10, 10, 10, 14, 1, 1, 9, 1 and 5,
            // which add up to 198. A field typed wrongly below is reported here, before it shows
            // up as a confusing difference between files. The line end is not part of the 198.
            EXPECT_EQ(l.size(), 198) << l.constData();
            return l;
        };
        // Lines follow the numeric order of the product code, each product followed by its special
        // prices in sequence order. A special price repeats its product's fields but has its own
        // price, a quantity and the way it is sold in brackets. When that does not fit in 40
        // characters the description gives way first: 28 characters of it stay, and "(PACOTE COM "
        // fills the other 12.
        return {
            linha({"0000000001234", "0000003499", campo("QUEIJO MUSSARELA", 40), campo("FRIOS", 20),
                   "KG", "18", campo("LATICINIOS SA", 20), "0000002500", b10 + "0000002345", b10,
                   b10, "0000000000", "00000000001234", "T", "T", b9, "1", "  2.5"}),
            linha({"2000000000020", "0000000649", campo("LEITE INTEGRAL", 40), campo("", 20), "L ",
                   "  ", campo("", 20), "0000000412", QByteArray(9, ' ') + "-0000001500", b10, b10,
                   "0000000000", "02000000000020", "T", "T", b9, "0", "    0"}),
            linha({"3000000000037", "0000001001",
                   campo("DESCRICAO MUITO LONGA COM MAIS DE QUARENTA CARACTERES", 40),
                   campo("LIMPEZA", 20), "UK", "I ", campo("ACME", 20), "0000000000",
                   QByteArray(9, ' ') + "-0000001500", b10, b10, "0000000000", "03000000000037",
                   "T", "T", b9, "0", "   12"}),
            linha({"3000000000037", "0000011000",
                   campo("DESCRICAO MUITO LONGA COM MA(PACOTE COM ", 40), campo("LIMPEZA", 20),
                   "UK", "I ", campo("ACME", 20), "0000000000", QByteArray(9, ' ') + "-0000001500",
                   "0000012000", b10, "0000000000", "03000000000037", "T", "T", b9, "0", "   12"}),
            // Windows-1252: one byte per accented letter.
            linha({"4000000000041", "0000000050", QByteArray("P\xC3O FRANC\xCAS").leftJustified(40),
                   campo("PADARIA", 20), "UN", "AB", campo("", 20), "0000000000",
                   b10 + "0000000350", b10, b10, "0000000000", "04000000000041", "T", "T", b9, "0",
                   "0.125"}),
            linha({"5000000000059", "0000005000", campo("CESTA BASICA", 40), campo("", 20), "UN",
                   "12", campo("", 20), "0000000000", b10 + "0000000400", b10, b10, "0000000000",
                   "05000000000059", "T", "T", b9, "0", "    0"}),
            linha({"6000000000062", "0000000100", campo("KIT VAZIO", 40), campo("", 20), "UN", "  ",
                   campo("", 20), "0000000000", b10 + "0000000000", b10, b10, "0000000000",
                   "06000000000062", "T", "T", b9, "0", "    0"}),
            linha({"7891000000015", "0000002190", campo("ARROZ TIPO 1 5KG", 40),
                   campo("MERCEARIA", 20), "UN", "07", campo("DISTRIB SUL", 20), "0000001235",
                   b10 + "0000001500", b10, b10, "0000000000", "07891000000015", "T", "T", b9, "0",
                   "    0"}),
            linha({"7891000000015", "0000004050", campo("ARROZ TIPO 1 5KG(CX)", 40),
                   campo("MERCEARIA", 20), "UN", "07", campo("DISTRIB SUL", 20), "0000001235",
                   b10 + "0000001500", "0000002000", b10, "0000000000", "07891000000015", "T", "T",
                   b9, "0", "    0"}),
            linha({"7891000000015", "0000012000", campo("ARROZ TIPO 1 5KG(FARDO)", 40),
                   campo("MERCEARIA", 20), "UN", "07", campo("DISTRIB SUL", 20), "0000001235",
                   b10 + "0000001500", "0000006000", b10, "0000000000", "07891000000015", "T", "T",
                   b9, "0", "    0"}),
            // A 13-digit code stored whole comes after every 12-digit one: numeric order.
            linha({"7000000000000", "0000000100", campo("CAIXA PAPELAO", 40), campo("", 20), "CX",
                   "T1", campo("", 20), "0000000000", b10 + "0000000200", b10, b10, "0000000000",
                   "07000000000000", "T", "T", b9, "0", "    0"}),
        };
    }

    // The quantity takes eight characters starting at position 22 and the stock ends the line,
    // both with three decimals. The unit is printed as stored, so milk shows LT here while its
    // product line says "L ". Components follow the order of their descriptions or codes in this
    // data, and the one without a product is absent.
    static QByteArray itpEsperado() {
        return arquivo({" ",
                        " Tab. \xCDndices T\xE9"
                        "cnicos de Produ\xE7\xE3o",
                        " ", "5000000000059 - CESTA BASICA", " ",
                        "INSUMOS                  QTDE UN   ESTOQUE", " ",
                        "ARROZ TIPO 1 5KG        2.000 UN    15.000",
                        "LEITE INTEGRAL          1.500 LT    -1.500"});
    }
};

TEST_F(CargaPdvTest, WritesTheLoadFilesByteForByte) {
    // The counts are of products, not of lines: eight products and three special prices make
    // eleven product lines under the header.
    const ResultadoCarga r = CARGA_AUTOMATICA_TORVALE_PDV(app(), ModoCarga::Menu);
    ASSERT_TRUE(r.concluida) << r.falha.toStdString();
    EXPECT_EQ(r.produtos, 8);
    EXPECT_EQ(r.deixados, 1);
    EXPECT_EQ(r.kits, 1);

    QList<QByteArray> esperado{cabecalhoEsperado()};
    esperado += linhasEsperadas();
    // Splitting at the line feed leaves the carriage return on each piece, so the expected line
    // gets one too. This loop names the first line that differs; it stops at the shorter list, so
    // missing or surplus lines are caught by the comparison of the whole file after it.
    const QList<QByteArray> escrito = base().split('\n');
    for (int i = 0; i < esperado.size() && i < escrito.size(); ++i)
        EXPECT_EQ(escrito[i], esperado[i] + '\r') << "linha " << i + 1;
    EXPECT_EQ(base(), arquivo(esperado));
    EXPECT_EQ(ler(c("TORVALE/DADOS/ITP.TXT")), itpEsperado());
}

// A component quantity wider than its 8 characters keeps the line's width, rounded, not cut.
TEST_F(CargaPdvTest, AWideQuantityFitsTheKitReportsField) {
    // Both numbers must lose decimals to fit. 12345.500 needs nine characters and the field has
    // eight, so it becomes 12345.50. The stock, -1234567.25, has no room left for decimals and
    // becomes -1234567. Cutting the text instead would have dropped digits and shifted the
    // columns.
    db().exec("UPDATE COMPOSICAO SET QUANTIDADE = 12345.5 WHERE COD_PRODUTO = '200000000002'");
    db().exec("UPDATE PRODUTOS SET ESTOQUEATUAL = -1234567.25 WHERE COD_PRODUTO = '200000000002'");
    ASSERT_TRUE(CARGA_AUTOMATICA_TORVALE_PDV(app(), ModoCarga::Menu).concluida);
    const QList<QByteArray> linhas = ler(c("TORVALE/DADOS/ITP.TXT")).split('\n');
    QByteArray leite;
    for (const QByteArray& l : linhas)
        if (l.startsWith("LEITE")) leite = l.trimmed();
    EXPECT_EQ(leite.toStdString(), "LEITE INTEGRAL       12345.50 LT  -1234567");
}

TEST_F(CargaPdvTest, WithNoKitTheKitReportHoldsOnlyItsTitle) {
    db().exec("DELETE FROM COMPOSICAO");
    const ResultadoCarga r = CARGA_AUTOMATICA_TORVALE_PDV(app(), ModoCarga::Menu);
    ASSERT_TRUE(r.concluida) << r.falha.toStdString();
    EXPECT_EQ(r.kits, 0);
    const QByteArray titulo = arquivo({" ", " Tab. \xCDndices T\xE9"
                                            "cnicos de Produ\xE7\xE3o"});
    EXPECT_EQ(ler(c("TORVALE/DADOS/ITP.TXT")), titulo);
    EXPECT_EQ(ler(c("TORVALE/DADOS/ITPA.TXT")), titulo);
    const SaidaStandin s =
        rodarStandin({c("TORVALE/DADOS/BASEPDV.TXT"), c("TORVALE/DADOS/ITP.TXT")});
    ASSERT_EQ(s.codigo, 0) << s.erro.toStdString();
    EXPECT_TRUE(s.saida.endsWith("ITP: 0 kits, 0 insumos\n")) << s.saida.toStdString();
}

TEST_F(CargaPdvTest, MakesTheCopiesAndTheDatedCopyWhenItem62IsS) {
    struct Caso {
        const char* item62;
        bool datada;
    };
    // The second case has blanks and a lower-case letter, so the setting must be trimmed and
    // compared without regard to case.
    for (const Caso& caso : {Caso{"N", false}, Caso{" s ", true}}) {
        // The folder is emptied and made again for each case, so that a dated file can come only
        // from the load under test.
        QDir(c("TORVALE/LOG")).removeRecursively();
        QDir().mkpath(c("TORVALE/LOG"));
        item(62, QString::fromLatin1(caso.item62));
        store.clock().set(QDateTime(QDate(2026, 12, 31), QTime(23, 5, 59)));
        ASSERT_TRUE(CARGA_AUTOMATICA_TORVALE_PDV(app(), ModoCarga::Menu).concluida);
        EXPECT_EQ(ler(c("TORVALE/DADOS/BASEPDVA.TXT")), base());
        EXPECT_EQ(ler(c("TORVALE/DADOS/ITPA.TXT")), ler(c("TORVALE/DADOS/ITP.TXT")));
        EXPECT_TRUE(base().startsWith("31/12/2026 23:05:59"));
        const QStringList log = QDir(c("TORVALE/LOG")).entryList(QDir::Files);
        if (caso.datada) {
            // The name is built from the clock: year, month, day and hour in two digits each, then
            // the minute as the start of the extension. 31 December 2026 at 23:05:59 gives
            // 26123123.05B, and the seconds are dropped, so two loads in the same minute share a
            // name.
            EXPECT_EQ(log, QStringList{QStringLiteral("26123123.05B")});
            EXPECT_EQ(ler(c("TORVALE/LOG/26123123.05B")), base());
        } else {
            EXPECT_TRUE(log.isEmpty());
        }
    }
}

// The dated copy is a backup the checkouts never read: without its folder it is skipped, and
// one that cannot be written is told; either way the checkouts' files go and the products are
// marked, from the menu and from the timer.
TEST_F(CargaPdvTest, TheLoadGoesOnWithoutTheDatedCopy) {
    struct Caso {
        const char* nome;
        std::function<void()> preparar;
        bool avisa; // the copy that could not be written is told
    };
    const Caso casos[] = {
        {"sem a pasta LOG", [&] {}, false},
        {"LOG é um arquivo", [&] { gravar(c("TORVALE/LOG"), "não é pasta"); }, false},
        {"a cópia datada não toma o lugar de uma pasta",
         [&] { QDir().mkpath(c("TORVALE/LOG/26031009.30B/x")); }, true},
    };
    item(62, "S");
    for (const Caso& caso : casos) {
        for (ModoCarga modo : {ModoCarga::Menu, ModoCarga::Timer}) {
            SCOPED_TRACE(std::string(caso.nome) + (modo == ModoCarga::Menu ? " menu" : " timer"));
            // The previous round may have left LOG as a file or as a folder, and each of these two
            // calls removes one of the kinds. The cases then build what they need from nothing.
            QFile::remove(c("TORVALE/LOG"));
            QDir(c("TORVALE/LOG")).removeRecursively();
            // With the old files removed, the checks below prove that this round wrote them and
            // not an earlier one. The marks and ARQUIVOPDV2 are reset for the same reason.
            for (const char* nome : {"BASEPDV.TXT", "BASEPDVA.TXT", "ITP.TXT"})
                QFile::remove(c(QStringLiteral("TORVALE/DADOS/") + nome));
            db().exec("UPDATE PRODUTOS SET METODO = 1");
            db().exec("DELETE FROM ARQUIVOPDV2");
            store.dialogs().clear();
            caso.preparar();

            const ResultadoCarga r = CARGA_AUTOMATICA_TORVALE_PDV(app(), modo);
            ASSERT_TRUE(r.concluida) << r.falha.toStdString();
            EXPECT_EQ(r.produtos, 8);
            EXPECT_TRUE(base().startsWith(cabecalhoEsperado() + "\r\n"));
            EXPECT_EQ(ler(c("TORVALE/DADOS/BASEPDVA.TXT")), base());
            EXPECT_EQ(ler(c("TORVALE/DADOS/ITP.TXT")), itpEsperado());
            EXPECT_EQ(inteiro("SELECT count(*) FROM PRODUTOS WHERE METODO = 2"), 8);
            EXPECT_EQ(inteiro("SELECT count(*) FROM ARQUIVOPDV2"), 8);
            // In the third case a folder of this name exists, so the test asks whether it is a
            // file and not whether it exists.
            EXPECT_FALSE(QFileInfo(c("TORVALE/LOG/26031009.30B")).isFile());
            // Only the product with a bad code is told, and the copy when it failed.
            QStringList falhas;
            for (const Dialogs::Message& m : r.mensagens)
                if (m.text.startsWith("Ocorreu o erro: ")) falhas << m.text;
            if (caso.avisa) {
                ASSERT_EQ(falhas.size(), 1);
                EXPECT_TRUE(falhas[0].startsWith("Ocorreu o erro: Não foi possível gravar o "
                                                 "arquivo "))
                    << falhas[0].toStdString();
                EXPECT_TRUE(falhas[0].contains("26031009.30B")) << falhas[0].toStdString();
            } else {
                EXPECT_TRUE(falhas.isEmpty()) << falhas.join('|').toStdString();
            }
            // The product with the bad code accounts for one message in every round, and the
            // failed copy adds a second. From the menu both are shown in one box; from the timer
            // they stay in the result and no box opens.
            EXPECT_EQ(r.mensagens.size(), caso.avisa ? 2 : 1);
            EXPECT_EQ(store.dialogs().messages.size(), modo == ModoCarga::Menu ? 1 : 0);
            // No temporary file is left behind.
            if (QFileInfo(c("TORVALE/LOG")).isDir()) {
                const QStringList log = QDir(c("TORVALE/LOG")).entryList(QDir::Files);
                EXPECT_TRUE(log.isEmpty()) << log.join(' ').toStdString();
            }
        }
    }
    QFile::remove(c("TORVALE/LOG"));
    QDir(c("TORVALE/LOG")).removeRecursively();
}

TEST_F(CargaPdvTest, MarksTheProductsSentAndFillsArquivoPdv2) {
    // Old rows are planted in both tables. After the load ARQUIVOPDV must be empty, and
    // ARQUIVOPDV2 must hold the eight products sent, without the old row.
    db().exec("INSERT INTO ARQUIVOPDV2 VALUES ('1', 'ANTIGO', 1)");
    db().exec("INSERT INTO ARQUIVOPDV VALUES ('1', 'ANTIGO', 1)");
    ASSERT_TRUE(CARGA_AUTOMATICA_TORVALE_PDV(app(), ModoCarga::Menu).concluida);

    EXPECT_EQ(inteiro("SELECT count(*) FROM PRODUTOS WHERE METODO = 2"), 8);
    // The product left out was not sent, so it stays due.
    EXPECT_EQ(inteiro("SELECT METODO FROM PRODUTOS WHERE COD_PRODUTO = '12345'"), 1);
    // The load also fills these two columns where they were null. Two fixture products start
    // without UNIT1, as the test of a failed load shows by finding them still null.
    EXPECT_EQ(inteiro("SELECT count(*) FROM PRODUTOS WHERE UNIT1 IS NULL OR PRECO2 IS NULL"), 0);
    EXPECT_EQ(inteiro("SELECT count(*) FROM ARQUIVOPDV"), 0);

    // The table keeps the full code with its digit, the uncut description and the price in force
    // at full precision: 349900 is the promotion price of the cheese, and 100050 is not rounded to
    // cents. Special prices have no row of their own.
    QSqlQuery q = db().query(
        "SELECT COD_PRODUTO, DESCRICAO, PRECOVENDA FROM ARQUIVOPDV2 ORDER BY COD_PRODUTO");
    QStringList linhas;
    while (q.next())
        linhas << q.value(0).toString() + "|" + q.value(1).toString() + "|" + q.value(2).toString();
    EXPECT_EQ(
        linhas,
        (QStringList{"0000000001234|QUEIJO MUSSARELA|349900", "2000000000020|LEITE INTEGRAL|64900",
                     "3000000000037|DESCRICAO MUITO LONGA COM MAIS DE QUARENTA "
                     "CARACTERES|100050",
                     "4000000000041|PÃO FRANCÊS|5000", "5000000000059|CESTA BASICA|500000",
                     "6000000000062|KIT VAZIO|10000", "7000000000000|CAIXA PAPELAO|10000",
                     "7891000000015|ARROZ TIPO 1 5KG|219000"}));
}

// A load over a catalogue that changed since the last one leaves ARQUIVOPDV2 as a first load
// would write it: the changed, added and removed products, a description gone missing and one
// emptied, a row copied twice by hand.
TEST_F(CargaPdvTest, ALaterLoadLeavesArquivoPdv2AsTheCatalogueNowIs) {
    // Sorting by description as well keeps the order fixed when a code appears twice. A null is
    // written as "<nulo>" because the changes below turn a missing description into an empty one,
    // and toString() would show both alike.
    const auto tabela = [this] {
        QSqlQuery q = db().query("SELECT COD_PRODUTO, DESCRICAO, PRECOVENDA FROM ARQUIVOPDV2 "
                                 "ORDER BY COD_PRODUTO, DESCRICAO");
        QStringList linhas;
        while (q.next())
            linhas << q.value(0).toString() + "|" +
                          (q.isNull(1) ? QStringLiteral("<nulo>") : q.value(1).toString()) + "|" +
                          q.value(2).toString();
        return linhas;
    };
    ASSERT_TRUE(CARGA_AUTOMATICA_TORVALE_PDV(app(), ModoCarga::Timer).concluida);
    const QStringList primeira = tabela();
    // The second load finds its products already marked as sent and must still leave the same
    // table, which means that it covers the whole catalogue and not just what is due.
    ASSERT_TRUE(CARGA_AUTOMATICA_TORVALE_PDV(app(), ModoCarga::Timer).concluida);
    EXPECT_EQ(tabela(), primeira);

    // The changes build on one another: the third turns into an empty text the description that
    // the second made null, so their order matters. The last duplicates the bread's row, the one
    // with price 5000, and the next load has to remove the extra copy.
    const std::vector<std::function<void()>> mudancas = {
        [&] {
            db().exec("UPDATE PRODUTOS SET PRECOVENDA = 650000 WHERE DESCRICAO = 'LEITE INTEGRAL'");
        },
        [&] { db().exec("UPDATE PRODUTOS SET DESCRICAO = NULL WHERE DESCRICAO = 'KIT VAZIO'"); },
        [&] { db().exec("UPDATE PRODUTOS SET DESCRICAO = '' WHERE DESCRICAO IS NULL"); },
        [&] { db().exec("DELETE FROM PRODUTOS WHERE DESCRICAO = 'CAIXA PAPELAO'"); },
        [&] {
            db().exec("INSERT INTO ARQUIVOPDV2 SELECT * FROM ARQUIVOPDV2 WHERE PRECOVENDA = 5000");
        },
    };
    for (std::size_t i = 0; i < mudancas.size(); ++i) {
        mudancas[i]();
        ASSERT_TRUE(CARGA_AUTOMATICA_TORVALE_PDV(app(), ModoCarga::Timer).concluida);
        const QStringList depois = tabela();
        // Emptying the table makes the next load write it from nothing, and that result is the
        // standard for the row-by-row update taken just before. No table has to be typed out for
        // each change.
        db().exec("DELETE FROM ARQUIVOPDV2");
        ASSERT_TRUE(CARGA_AUTOMATICA_TORVALE_PDV(app(), ModoCarga::Timer).concluida);
        EXPECT_EQ(depois, tabela()) << "change " << i;
    }
    // Guards against changes that matched no row: if none had taken effect, the comparisons in the
    // loop would have passed for nothing.
    EXPECT_NE(tabela(), primeira);
}

// Forty products with a bad code, loaded from the menu: one box lists them all.
TEST_F(CargaPdvTest, ManyProductsLeftOutAreListedInOneBox) {
    // The loop adds 39 products and the fixture already has one with a short code, which makes 40.
    // Each code has five digits, so with its check digit it has six: number 39 is 20039 and 6,
    // shown as 200396.
    for (int i = 1; i < 40; ++i)
        inserirProduto(db(), {QString::number(20000 + i),
                              "6",
                              QStringLiteral("CURTO %1").arg(i),
                              "UN",
                              "1",
                              10000,
                              1.0,
                              {},
                              {},
                              0,
                              0,
                              0,
                              0,
                              0.0,
                              0});
    const ResultadoCarga r = CARGA_AUTOMATICA_TORVALE_PDV(app(), ModoCarga::Menu);
    ASSERT_TRUE(r.concluida);
    EXPECT_EQ(r.deixados, 40);
    ASSERT_EQ(store.dialogs().messages.size(), 1);
    // The messages are joined with an empty line between them, so splitting there gives one entry
    // for each product left out.
    const QStringList textos = store.dialogs().messages.front().text.split(QStringLiteral("\n\n"));
    EXPECT_EQ(textos.size(), 40);
    EXPECT_TRUE(textos.contains(QStringLiteral(
        "ATENÇÃO, O PRODUTO CURTO 39 ESTÁ COM PROBLEMA SÉRIO EM SEU CÓDIGO QUE É ÊSTE: 200396, "
        "VERIFIQUE, EXCLUA-O E ENVIE TODOS NOVAMENTE.")))
        << textos.join('|').toStdString();
}

TEST_F(CargaPdvTest, AProductWithABadCodeIsLeftOutWithItsMessage) {
    const ResultadoCarga r = CARGA_AUTOMATICA_TORVALE_PDV(app(), ModoCarga::Menu);
    // The fixture's short code is the only problem in this load, so the whole text of the box can
    // be compared and not just searched. The load still counts as finished: one bad product does
    // not hold back the rest.
    ASSERT_EQ(store.dialogs().messages.size(), 1);
    const Dialogs::Message& m = store.dialogs().messages.front();
    EXPECT_EQ(m.text.toStdString(),
              "ATENÇÃO, O PRODUTO CODIGO CURTO ESTÁ COM PROBLEMA SÉRIO EM SEU CÓDIGO QUE É "
              "ÊSTE: 123456, VERIFIQUE, EXCLUA-O E ENVIE TODOS NOVAMENTE.");
    EXPECT_EQ(m.title, "Pellaro Sistemas");
    EXPECT_EQ(m.icon, Dialogs::Icon::Critical);
    EXPECT_TRUE(r.concluida);
    EXPECT_FALSE(base().contains("123456"));
}

// A price the line's ten digits of cents cannot carry would reach the checkouts cut: the
// product (or that special price) is left out with its message and stays due.
TEST_F(CargaPdvTest, APriceTheCheckoutsCannotTakeIsLeftOutWithItsMessage) {
    // R$ 100,000,000.00 is 10,000,000,000 cents, eleven digits, one more than the field holds. The
    // largest price that fits is R$ 99,999,999.99.
    const QVariant grande = Money::fromReais(100'000'000).toDb();
    db().exec("UPDATE PRODUTOS SET PRECOVENDA = ? WHERE COD_PRODUTO = '200000000002'", {grande});
    db().exec("UPDATE PRECOS_ESPECIAIS SET PRECO = ? WHERE CODIGO = '300000000003'", {grande});
    const ResultadoCarga r = CARGA_AUTOMATICA_TORVALE_PDV(app(), ModoCarga::Menu);
    ASSERT_TRUE(r.concluida);
    // One box lists the products left out, one under another.
    ASSERT_EQ(store.dialogs().messages.size(), 1);
    const QStringList textos = store.dialogs().messages.front().text.split(QStringLiteral("\n\n"));
    EXPECT_TRUE(textos.contains(QStringLiteral(
        "ATENÇÃO, O PRODUTO LEITE INTEGRAL ESTÁ COM UM PREÇO QUE OS CAIXAS NÃO ACEITAM: "
        "100000000.00, VERIFIQUE E ENVIE TODOS NOVAMENTE.")))
        << textos.join('|').toStdString();
    EXPECT_EQ(textos.filter(QStringLiteral("PREÇO QUE OS CAIXAS NÃO ACEITAM")).size(), 2)
        << textos.join('|').toStdString();
    // The two cases end differently. The milk's own price is too large, so the whole product is
    // missing from the file, unmarked and without a row in ARQUIVOPDV2. For the other product just
    // the pack is dropped, and its ordinary line is still sent.
    EXPECT_FALSE(base().contains("2000000000020"));
    EXPECT_FALSE(base().contains("PACOTE COM"));
    EXPECT_TRUE(base().contains("3000000000037"));
    EXPECT_EQ(inteiro("SELECT METODO FROM PRODUTOS WHERE COD_PRODUTO = '200000000002'"), 1);
    EXPECT_EQ(inteiro("SELECT count(*) FROM ARQUIVOPDV2 WHERE COD_PRODUTO = '2000000000020'"), 0);
}

// A price the checkouts would get as 0.00: none, 0, under half a cent either way (40 units are
// R$ 0.004) and, in a SQLite file, an empty text.
QList<QVariant> precosSemCentavos(const Database& db) {
    // One cent is 100 stored units, so 49 is the largest value that rounds to 0.00. Testing for
    // zero before rounding would let 40 and 49 through as free goods. The null is given a numeric
    // type so that it is bound as a missing number.
    QList<QVariant> precos{QVariant(QMetaType(QMetaType::LongLong)), QVariant(0), QVariant(40),
                           QVariant(49), QVariant(-40)};
    // SQLite lets a numeric column hold text, so an empty one can really be found there.
    if (!db.onServer()) precos << QVariant(QStringLiteral(""));
    return precos;
}

// A promotion switched on without its price (one that rounds to 0.00) would sell the product
// free: left out with its message, it stays due for the next load.
TEST_F(CargaPdvTest, APromotionOnWithoutItsPriceIsLeftOutWithItsMessage) {
    for (const QVariant& preco : precosSemCentavos(db())) {
        SCOPED_TRACE(preco.isNull() ? "no price" : "'" + preco.toString().toStdString() + "'");
        store.dialogs().clear();
        // The mark is put back to 1 together with the bad promotion, so the check further down
        // shows that the load did not mark the product. The ordinary price of the milk is still
        // good, yet it is not used in place of the missing one.
        db().exec("UPDATE PRODUTOS SET PROMOCAOATIVA = 1, PRECOPROMOCAO = ?, METODO = 1 "
                  "WHERE COD_PRODUTO = '200000000002'",
                  {preco});
        const ResultadoCarga r = CARGA_AUTOMATICA_TORVALE_PDV(app(), ModoCarga::Menu);
        ASSERT_TRUE(r.concluida);
        ASSERT_EQ(store.dialogs().messages.size(), 1);
        const QStringList textos =
            store.dialogs().messages.front().text.split(QStringLiteral("\n\n"));
        EXPECT_TRUE(textos.contains(
            QStringLiteral("ATENÇÃO, O PRODUTO LEITE INTEGRAL ESTÁ COM A PROMOÇÃO ATIVADA SEM "
                           "PREÇO, VERIFIQUE E ENVIE TODOS NOVAMENTE.")))
            << textos.join('|').toStdString();
        EXPECT_FALSE(base().contains("2000000000020"));
        EXPECT_EQ(inteiro("SELECT METODO FROM PRODUTOS WHERE COD_PRODUTO = '200000000002'"), 1);
        EXPECT_EQ(inteiro("SELECT count(*) FROM ARQUIVOPDV2 WHERE COD_PRODUTO = '2000000000020'"),
                  0);
    }
}

// A special price without its price (one that rounds to 0.00) would sell its pack free: the
// product is left out as for a promotion without its price, and stays due.
TEST_F(CargaPdvTest, ASpecialPriceWithoutItsPriceLeavesTheProductOut) {
    for (const QVariant& preco : precosSemCentavos(db())) {
        SCOPED_TRACE(preco.isNull() ? "no price" : "'" + preco.toString().toStdString() + "'");
        store.dialogs().clear();
        // Sequence 2 of this product is FARDO; sequence 1, CX, keeps its good price. A pack
        // without a price still takes out the product with all its lines, whereas a pack whose
        // price is too large is dropped alone.
        db().exec("UPDATE PRECOS_ESPECIAIS SET PRECO = ? WHERE CODIGO = '789100000001' AND "
                  "SEQUENCIA = 2",
                  {preco});
        // The round before marked the other products as sent. Setting all back to 1 makes the
        // count of 7 below the work of this load: nine products less the short code and this one.
        db().exec("UPDATE PRODUTOS SET METODO = 1");
        const ResultadoCarga r = CARGA_AUTOMATICA_TORVALE_PDV(app(), ModoCarga::Menu);
        ASSERT_TRUE(r.concluida);
        EXPECT_EQ(r.deixados, 2);
        ASSERT_EQ(store.dialogs().messages.size(), 1);
        const QStringList textos =
            store.dialogs().messages.front().text.split(QStringLiteral("\n\n"));
        EXPECT_TRUE(textos.contains(QStringLiteral("ATENÇÃO, O PRODUTO ARROZ TIPO 1 5KG(FARDO) "
                                                   "ESTÁ SEM PREÇO, VERIFIQUE E ENVIE TODOS "
                                                   "NOVAMENTE.")))
            << textos.join('|').toStdString();
        EXPECT_FALSE(base().contains("7891000000015"));
        EXPECT_TRUE(base().contains("3000000000037"));
        EXPECT_EQ(inteiro("SELECT METODO FROM PRODUTOS WHERE COD_PRODUTO = '789100000001'"), 1);
        EXPECT_EQ(inteiro("SELECT count(*) FROM ARQUIVOPDV2 WHERE COD_PRODUTO = '7891000000015'"),
                  0);
        EXPECT_EQ(inteiro("SELECT count(*) FROM PRODUTOS WHERE METODO = 2"), 7);
    }
}

TEST_F(CargaPdvTest, TheStandInReadsEveryLineTheLoadWrote) {
    ASSERT_TRUE(CARGA_AUTOMATICA_TORVALE_PDV(app(), ModoCarga::Menu).concluida);
    const SaidaStandin s = rodarStandin(
        {QStringLiteral("--listar"), c("TORVALE/DADOS/BASEPDV.TXT"), c("TORVALE/DADOS/ITP.TXT")});
    ASSERT_EQ(s.codigo, 0) << s.erro.toStdString();
    EXPECT_TRUE(s.saida.endsWith("BASEPDV: 8 produtos, 3 preços especiais; "
                                 "ITP: 1 kits, 2 insumos\n"))
        << s.saida.toStdString();
    // Stock and quantities come back in their units.
    EXPECT_TRUE(s.saida.contains("P 0000000001234 3499 QUEIJO MUSSARELA | FRIOS | KG | 18 | "
                                 "LATICINIOS SA | 2500 | 2.345 |  | 1 | 2.5\n"))
        << s.saida.toStdString();
    // The reader has to pick the divisor by the unit: -1500 in a line with "L " is -1.500, while
    // 1500 in a line with UN is 15.000. The quantity of a special price is in thousandths whatever
    // the unit, so 6000 is 6.000.
    EXPECT_TRUE(s.saida.contains("P 2000000000020 649 LEITE INTEGRAL |  | L  |    |  | 412 | "
                                 "-1.500 |  | 0 | 0\n"))
        << s.saida.toStdString();
    EXPECT_TRUE(s.saida.contains("E 7891000000015 12000 ARROZ TIPO 1 5KG(FARDO) | MERCEARIA | UN "
                                 "| 07 | DISTRIB SUL | 1235 | 15.000 | 6.000 | 0 | 0\n"))
        << s.saida.toStdString();
    EXPECT_TRUE(s.saida.contains("I 5000000000059 LEITE INTEGRAL | 1.500 | LT | -1.500\n"));
}

TEST_F(CargaPdvTest, TheStandInStopsAtAFieldItCannotRead) {
    ASSERT_TRUE(CARGA_AUTOMATICA_TORVALE_PDV(app(), ModoCarga::Menu).concluida);
    const QByteArray original = base();
    const QByteArray itpOriginal = ler(c("TORVALE/DADOS/ITP.TXT"));
    struct Caso {
        const char* nome;
        std::function<void(QByteArray&, QByteArray&)> estragar;
        const char* mensagem;
    };
    const int linha3 = original.indexOf("2000000000020");
    const Caso casos[] = {
        {"preço com letra", [&](QByteArray& b, QByteArray&) { b[linha3 + 15] = 'X'; },
         "BASEPDV.TXT: linha 3, campo preço (posição 14, largura 10)"},
        {"linha curta", [&](QByteArray& b, QByteArray&) { b.remove(linha3 + 30, 1); },
         "BASEPDV.TXT: linha 3, campo linha (posição 1, largura 198): tem 197 caracteres"},
        {"sem CR", [&](QByteArray& b, QByteArray&) { b.remove(linha3 - 2, 1); },
         "BASEPDV.TXT: linha 2, campo fim de linha: LF sem CR"},
        {"estoque", [&](QByteArray& b, QByteArray&) { b[linha3 + 117 + 5] = '7'; },
         "BASEPDV.TXT: linha 3, campo estoque (posição 118, largura 20)"},
        {"insumo", [&](QByteArray&, QByteArray& i) { i.replace("   2.000", "   2,000"); },
         "ITP.TXT: linha 8, campo quantidade (posição 22, largura 8)"},
        {"alíquota fora do cabeçalho",
         [&](QByteArray& b, QByteArray&) { b.replace(linha3 + 85, 2, "ZZ"); },
         "BASEPDV.TXT: linha 3, campo alíquota (posição 86, largura 2)"},
        {"kit fora da carga",
         [&](QByteArray&, QByteArray& i) { i.replace("5000000000059 - ", "5000000000066 - "); },
         "ITP.TXT: linha 4, campo código do kit (posição 1, largura 13): o kit não está na "
         "carga"},
    };
    for (const Caso& caso : casos) {
        // Each case damages fresh copies, and both files are written again, so that the fault of
        // one case cannot be what stops the reader in the next.
        QByteArray b = original;
        QByteArray i = itpOriginal;
        caso.estragar(b, i);
        gravar(c("TORVALE/DADOS/BASEPDV.TXT"), b);
        gravar(c("TORVALE/DADOS/ITP.TXT"), i);
        const SaidaStandin s =
            rodarStandin({c("TORVALE/DADOS/BASEPDV.TXT"), c("TORVALE/DADOS/ITP.TXT")});
        EXPECT_EQ(s.codigo, 1) << caso.nome;
        EXPECT_TRUE(s.erro.contains(QString::fromUtf8(caso.mensagem)))
            << caso.nome << ": " << s.erro.toStdString();
    }
}

TEST_F(CargaPdvTest, AFailedLoadLeavesTheOldFilesAndMarks) {
    struct Caso {
        const char* nome;
        std::function<void()> quebrar;
    };
    const Caso casos[] = {
        // The kit report cannot take the place of a folder of the same name.
        {"ITP.TXT é uma pasta",
         [&] {
             QFile::remove(c("TORVALE/DADOS/ITP.TXT"));
             QDir().mkpath(c("TORVALE/DADOS/ITP.TXT/x"));
         }},
        // The checkouts' folder refuses new files (root writes anyway, so it is not tried then).
        {"pasta sem escrita",
         [&] {
             QFile::setPermissions(c("TORVALE/DADOS"),
                                   QFileDevice::ReadOwner | QFileDevice::ExeOwner);
         }},
    };
    // The price-check terminal file is one of the batch too.
    item(45, "S");
    // The first line, 1, switches this terminal on and the second names its file; the 0 in the
    // next one switches that terminal off. With item 45 set, the load has a further file to
    // replace, in another folder, and a failure elsewhere must leave that one alone too.
    gravar(c("TORVALE/DADOS/TERMCONS_GERTEC.TXT"), "1\r\nC:\\GERTEC\\PRODUTOS.TXT\r\n");
    gravar(c("TORVALE/DADOS/TERMCONS_SWEDA.TXT"), "0\r\n");
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        // File permissions do not hold back the root user, so this load would succeed under root
        // and the expected failure would not come.
        if (geteuid() == 0 && QByteArray(caso.nome) == "pasta sem escrita") continue;
        const QStringList antigos{"TORVALE/DADOS/BASEPDV.TXT", "TORVALE/DADOS/BASEPDVA.TXT",
                                  "TORVALE/DADOS/ITP.TXT", "TORVALE/DADOS/ITPA.TXT",
                                  "GERTEC/PRODUTOS.TXT"};
        // The old files are written before caso.quebrar() runs, since afterwards the folder may
        // refuse them. In the first case that call then replaces ITP.TXT by a folder with
        // something in it, which a file cannot replace.
        for (const QString& nome : antigos)
            gravar(c(nome), "ANTIGO\r\n");
        db().exec("DELETE FROM ARQUIVOPDV2");
        db().exec("INSERT INTO ARQUIVOPDV2 VALUES ('1', 'ANTIGO', 1)");
        store.dialogs().clear();
        caso.quebrar();

        const ResultadoCarga r = CARGA_AUTOMATICA_TORVALE_PDV(app(), ModoCarga::Menu);
        EXPECT_FALSE(r.concluida);
        EXPECT_TRUE(r.falha.startsWith("Ocorreu o erro: Não foi possível gravar o arquivo "))
            << r.falha.toStdString();
        ASSERT_EQ(store.dialogs().messages.size(), 1);
        EXPECT_EQ(store.dialogs().messages.front().text, r.falha);
        EXPECT_EQ(store.dialogs().messages.front().icon, Dialogs::Icon::Critical);

        for (const QString& nome : antigos) {
            if (!QFileInfo(c(nome)).isDir()) {
                EXPECT_EQ(ler(c(nome)), "ANTIGO\r\n") << nome.toStdString();
            }
        }
        // All nine products are still due and two still have no UNIT1, so the changes made to
        // PRODUTOS were undone together with those to ARQUIVOPDV2.
        EXPECT_EQ(inteiro("SELECT count(*) FROM PRODUTOS WHERE METODO = 1"), 9);
        EXPECT_EQ(inteiro("SELECT count(*) FROM PRODUTOS WHERE UNIT1 IS NULL"), 2);
        EXPECT_EQ(db().textos("SELECT DESCRICAO FROM ARQUIVOPDV2"), QStringList{"ANTIGO"});
        // No temporary file is left behind.
        const QStringList dados = QDir(c("TORVALE/DADOS")).entryList(QDir::Files);
        for (const QString& f : dados)
            EXPECT_FALSE(f.contains(".TXT.")) << f.toStdString();
        // The write permission must come back before the folder of the first case can be removed,
        // before the next round writes its old files and before the store is cleaned up.
        QFile::setPermissions(c("TORVALE/DADOS"), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                      QFileDevice::ExeOwner);
        QDir(c("TORVALE/DADOS/ITP.TXT")).removeRecursively();
    }
}

TEST_F(CargaPdvTest, AMissingLoadFolderFailsWithoutMarkingAnything) {
    // The store's data folder is elsewhere, so only the checkouts' folder is gone.
    TestStore longe(false);
    ASSERT_TRUE(
        longe.app().mercado().openShared(longe.data("MERCADO.mdb"), Database::Open::Create));
    criarEsquemaMercado(longe.app().mercado());
    criarEsquemaRegistros(longe.app().mercado());
    criarEsquemaProdutos(longe.app().mercado());
    criarEsquemaNotas(longe.app().mercado());
    inserirProduto(longe.app().mercado(),
                   {"789100000001", "5", "ARROZ", "UN", "1", 100, 1.0, {}, {}, 0, 0, 0, {}, {}, 0});
    // The folder goes after the database has been filled, as the last step before the load. The
    // load has to report the missing folder and not create it, and the single product must keep
    // METODO 1.
    QDir(longe.driveC() + "/TORVALE/DADOS").removeRecursively();

    const ResultadoCarga r = CARGA_AUTOMATICA_TORVALE_PDV(longe.app(), ModoCarga::Menu);
    EXPECT_FALSE(r.concluida);
    EXPECT_EQ(longe.dialogs().messages.size(), 1);
    EXPECT_EQ(longe.app().mercado().scalar("SELECT METODO FROM PRODUTOS").toInt(), 1);
}

TEST_F(CargaPdvTest, AnEmptyAliquotaStopsTheLoadWithoutEndingAnything) {
    db().exec("DELETE FROM ALIQUOTA");
    // An old file is put in place so that the test can tell a load that stopped early from one
    // that wrote an empty or partial file. Without tax rows there is no header to write, so the
    // old file and all nine marks must stay.
    gravar(c("TORVALE/DADOS/BASEPDV.TXT"), "ANTIGO\r\n");
    const ResultadoCarga r = CARGA_AUTOMATICA_TORVALE_PDV(app(), ModoCarga::Menu);
    EXPECT_FALSE(r.concluida);
    ASSERT_EQ(store.dialogs().messages.size(), 1);
    const Dialogs::Message& m = store.dialogs().messages.front();
    EXPECT_EQ(m.text, "PRECISA DEFINIR AS ALÍQUOTAS.");
    EXPECT_TRUE(m.title.isEmpty()); // the program's own title
    EXPECT_EQ(m.buttons, Dialogs::Buttons::Ok);
    EXPECT_EQ(base(), "ANTIGO\r\n");
    EXPECT_EQ(inteiro("SELECT count(*) FROM PRODUTOS WHERE METODO = 1"), 9);
}

// Log lines of the load, caught while a test runs.
QStringList* g_registro = nullptr;
// Qt takes a plain function as message handler, with no place for an object, so the lines reach
// the capturing object through a global pointer. While it is installed, messages of other
// categories are dropped and not passed on.
void capturar(QtMsgType, const QMessageLogContext& contexto, const QString& texto) {
    if (g_registro && QByteArray(contexto.category) == "kavron.pdv") *g_registro << texto;
}

// Captures the load's log lines from construction to destruction.
class RegistroCarga {
public:
    // The handler is installed before the pointer is set, and capturar ignores messages while the
    // pointer is null. Since there is one pointer, two captures must not be alive at the same
    // time.
    RegistroCarga() : anterior_(qInstallMessageHandler(capturar)) { g_registro = &linhas; }
    ~RegistroCarga() {
        // The former handler goes back first, so that no new message is sent to capturar when the
        // pointer is cleared and the list destroyed.
        qInstallMessageHandler(anterior_);
        g_registro = nullptr;
    }
    QStringList linhas;

private:
    QtMessageHandler anterior_;
};

// One timer load, waited for while the event loop runs.
ResultadoCarga tique(CargaAutomatica& carga) {
    // The callback arrives through the event loop, so the wait must keep it running. If the load
    // does not start or does not end within 60 seconds the expectations fail, and value_or returns
    // an empty result so that the caller does not read a value that is not there.
    std::optional<ResultadoCarga> resultado;
    EXPECT_TRUE(carga.iniciar([&](const ResultadoCarga& r) { resultado = r; }));
    EXPECT_TRUE(QTest::qWaitFor([&] { return resultado.has_value(); }, 60000));
    return resultado.value_or(ResultadoCarga{});
}

TEST_F(CargaPdvTest, TheTimerLoadReportsAFailureOnceAndNeverWithABox) {
    RegistroCarga registro;
    db().exec("DELETE FROM ALIQUOTA");

    CargaAutomatica carga(app());
    // Three loads fail for the same reason and the log gets one line. A store with a lasting
    // problem would otherwise fill its log, one line for each tick.
    for (int vez = 0; vez < 3; ++vez) {
        const ResultadoCarga r = tique(carga);
        EXPECT_FALSE(r.concluida);
        EXPECT_EQ(r.falha, "PRECISA DEFINIR AS ALÍQUOTAS.");
    }
    EXPECT_EQ(registro.linhas.size(), 1);
    EXPECT_TRUE(registro.linhas.value(0).contains("PRECISA DEFINIR AS ALÍQUOTAS."));
    EXPECT_TRUE(carga.problema().contains("PRECISA DEFINIR AS ALÍQUOTAS."));

    // Once the table is filled the next tick goes through; only the product left out remains.
    criarEsquemaNotas(db());
    const ResultadoCarga r = tique(carga);
    EXPECT_TRUE(r.concluida);
    EXPECT_EQ(registro.linhas.size(), 2);
    EXPECT_TRUE(carga.problema().contains("CODIGO CURTO"));
    db().exec("DELETE FROM PRODUTOS WHERE COD_PRODUTO = '12345'");
    EXPECT_TRUE(tique(carga).concluida);
    EXPECT_TRUE(carga.problema().isEmpty());
    EXPECT_EQ(registro.linhas.size(), 2);

    EXPECT_TRUE(store.dialogs().messages.isEmpty());
}

TEST_F(CargaPdvTest, ATimerLoadThatFailsInItsTransactionLeavesTheOldFilesAndMarks) {
    RegistroCarga registro;
    gravar(c("TORVALE/DADOS/BASEPDV.TXT"), "ANTIGO\r\n");
    db().exec("INSERT INTO ARQUIVOPDV2 VALUES ('1', 'ANTIGO', 1)");
    // The kit report cannot take the place of a folder of the same name: the last step fails.
    QDir().mkpath(c("TORVALE/DADOS/ITP.TXT/x"));

    CargaAutomatica carga(app());
    // The second round shows that a failure inside the transaction is also logged once, and that
    // the first one left nothing behind, such as an open transaction or a stray file, that would
    // change how the next load fails.
    for (int vez = 0; vez < 2; ++vez) {
        const ResultadoCarga r = tique(carga);
        EXPECT_FALSE(r.concluida);
        EXPECT_TRUE(r.falha.startsWith("Ocorreu o erro: Não foi possível gravar o arquivo "))
            << r.falha.toStdString();
    }
    EXPECT_EQ(registro.linhas.size(), 1);
    EXPECT_EQ(base(), "ANTIGO\r\n");
    EXPECT_EQ(inteiro("SELECT count(*) FROM PRODUTOS WHERE METODO = 1"), 9);
    EXPECT_EQ(db().textos("SELECT DESCRICAO FROM ARQUIVOPDV2"), QStringList{"ANTIGO"});
    for (const QString& f : QDir(c("TORVALE/DADOS")).entryList(QDir::Files))
        EXPECT_FALSE(f.contains(".TXT.")) << f.toStdString();
    EXPECT_TRUE(store.dialogs().messages.isEmpty());
}

TEST_F(CargaPdvTest, TheTimerLoadRunsBesideTheWindowOneAtATime) {
    const auto carga = ligarCargaPdv(app());
    // Counts the callbacks of both calls below. It must end at 1: the first load reports once, and
    // the refused one must not report at all.
    int fins = 0;
    {
        // The window holds the write lock: the load waits for it on its own thread.
        Transaction trava(db());
        ASSERT_TRUE(carga(true, [&](const QString&) { ++fins; }));
        // A 5 ms timer could fire about 60 times in the 300 ms wait. Ten is a low bar that a slow
        // machine can still pass, while a load that waited for the lock on this thread would leave
        // the count near zero.
        int eventos = 0;
        QTimer relogio;
        QObject::connect(&relogio, &QTimer::timeout, [&] { ++eventos; });
        relogio.start(5);
        QTest::qWait(300);
        EXPECT_GE(eventos, 10);
        // A tick during the load starts none.
        EXPECT_FALSE(carga(true, [&](const QString&) { ++fins; }));
        EXPECT_EQ(fins, 0);
        EXPECT_FALSE(QFileInfo::exists(c("TORVALE/DADOS/BASEPDV.TXT")));
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return fins > 0; }, 60000));
    // Gives a second callback time to arrive, so that the count of 1 is not taken too early.
    QTest::qWait(50);
    EXPECT_EQ(fins, 1);

    QList<QByteArray> esperado{cabecalhoEsperado()};
    esperado += linhasEsperadas();
    EXPECT_EQ(base(), arquivo(esperado));
    EXPECT_EQ(ler(c("TORVALE/DADOS/ITP.TXT")), itpEsperado());
    EXPECT_EQ(inteiro("SELECT count(*) FROM PRODUTOS WHERE METODO = 2"), 8);
    const SaidaStandin s =
        rodarStandin({c("TORVALE/DADOS/BASEPDV.TXT"), c("TORVALE/DADOS/ITP.TXT")});
    ASSERT_EQ(s.codigo, 0) << s.erro.toStdString();
    EXPECT_TRUE(store.dialogs().messages.isEmpty());
}

TEST_F(CargaPdvTest, ClosingDuringATimerLoadLeavesWholeFilesAndMarks) {
    gravar(c("TORVALE/DADOS/BASEPDV.TXT"), "ANTIGO\r\n");
    int fins = 0;
    {
        // The window and the load are held by pointers so that the test can end them in the order
        // of a real close, the window first, and then look at the files while the store is still
        // open.
        auto janela = std::make_unique<QObject>();
        auto carga = std::make_unique<CargaAutomatica>(app());
        {
            // Held until the load has surely begun, so that it runs when the program closes.
            Transaction trava(db());
            // The QPointer turns null when the window is destroyed, so the count tells what
            // happened: 1 for a callback that still found its window, 100 for one that came after
            // it was gone. The expected 0 means that neither took place.
            ASSERT_TRUE(carga->iniciar([&fins, janela = QPointer<QObject>(janela.get())](
                                           const ResultadoCarga&) { fins += janela ? 1 : 100; }));
            QTest::qWait(50);
        }
        // The window closes, then the program: the load ends before it goes.
        janela.reset();
        // The destructor has to wait for the load. The lock was released just before, so the load
        // does its work during this call, and the checks below read finished files and committed
        // marks without any further waiting.
        carga.reset();
    }
    QTest::qWait(50);
    EXPECT_EQ(fins, 0);
    QList<QByteArray> esperado{cabecalhoEsperado()};
    esperado += linhasEsperadas();
    EXPECT_EQ(base(), arquivo(esperado));
    EXPECT_EQ(ler(c("TORVALE/DADOS/BASEPDVA.TXT")), base());
    EXPECT_EQ(ler(c("TORVALE/DADOS/ITP.TXT")), itpEsperado());
    EXPECT_EQ(inteiro("SELECT count(*) FROM PRODUTOS WHERE METODO = 2"), 8);
    EXPECT_EQ(inteiro("SELECT count(*) FROM ARQUIVOPDV2"), 8);
    for (const QString& f : QDir(c("TORVALE/DADOS")).entryList(QDir::Files))
        EXPECT_FALSE(f.contains(".TXT.")) << f.toStdString();
}

TEST_F(CargaPdvTest, TheStockWindowsHookShowsMessagesOnlyFromTheMenu) {
    app().cargaPdv = ligarCargaPdv(app());
    bool fim = false;
    QString problema;
    // The first argument chooses the mode: true for the timer, false for the menu. In timer mode
    // the call returns while the load runs and the problem comes to the callback later; in menu
    // mode the problem goes to a box and the callback gets an empty text.
    EXPECT_TRUE(app().cargaPdv(true, [&](const QString& p) {
        problema = p;
        fim = true;
    }));
    ASSERT_TRUE(QTest::qWaitFor([&] { return fim; }, 60000));
    EXPECT_TRUE(store.dialogs().messages.isEmpty());
    // The timer's load hands its problem to the window instead.
    EXPECT_TRUE(problema.contains("CODIGO CURTO")) << problema.toStdString();
    EXPECT_FALSE(base().isEmpty());
    // Reset so that the check after the menu call sees that call's own callback, with no event
    // loop run in between.
    fim = false;
    // From the menu the load has ended, its fim run, when the hook returns.
    EXPECT_TRUE(app().cargaPdv(false, [&](const QString& p) {
        problema = p;
        fim = true;
    }));
    EXPECT_TRUE(problema.isEmpty());
    EXPECT_TRUE(fim);
    ASSERT_EQ(store.dialogs().messages.size(), 1);
    EXPECT_TRUE(store.dialogs().messages.front().text.contains("CODIGO CURTO"));
    // The hook was made from app() and is kept inside it, so it is dropped here while the store is
    // still whole.
    app().cargaPdv = {};
}

// Every file under the drive-C root, by its path there, but the store's own databases and
// connection file, which share the checkouts' folder.
QMap<QString, QByteArray> arquivosDaLoja(const TestStore& loja) {
    // The map is sorted by key, so the key lists of two stores can be compared directly. Keys are
    // paths relative to the root because each store lives in its own folder.
    QMap<QString, QByteArray> arquivos;
    const QDir raiz(loja.driveC());
    QDirIterator it(loja.driveC(), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString caminho = it.next();
        const QString nome = QFileInfo(caminho).fileName().toUpper();
        // A search for ".MDB" and not a test of the ending also leaves out files that SQLite puts
        // beside a database, such as MERCADO.mdb-wal. The name is in capitals by then, so the case
        // on disk does not matter.
        if (nome.contains(QLatin1String(".MDB")) || nome == QLatin1String(kArquivoServidor))
            continue;
        QFile f(caminho);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << caminho.toStdString();
        arquivos.insert(raiz.relativeFilePath(caminho), f.readAll());
    }
    return arquivos;
}

TEST_F(CargaPdvTest, TheLoadWritesTheSameBytesFromTheServerAsFromFiles) {
    KV_PRECISA_SERVIDOR();
    // Without this check a fixture that had opened plain files would be compared with another
    // store of plain files, and the test would pass without touching the server.
    ASSERT_NE(store.servidor(), nullptr);
    TestStore arquivos(Bancos::Arquivos);
    prepararLoja(arquivos);
    montarCatalogo(arquivos.app());
    ASSERT_FALSE(arquivos.app().mercado().onServer());

    // Both stores get codes that are the same number, codes that are not numbers and special
    // prices without a sequence or sharing one, where the engines' orders could part; and
    // every optional file.
    for (TestStore* loja : {&store, &arquivos}) {
        Database& banco = loja->app().mercado();
        // Each row is code, digit and description. "0123456789012" and "123456789012" are the same
        // number, so something besides the number must settle their order. The code with a leading
        // blank has thirteen digits once it is trimmed and joined to "77".
        const char* extras[][3] = {{"0123456789012", "", "MESMO NUMERO ZERO"},
                                   {"123456789012", "8", "MESMO NUMERO"},
                                   {" 98765432101", "77", "CODIGO COM BRANCO"},
                                   {"ABC0000000001", "", "CODIGO COM LETRAS"},
                                   {"12A", "0", "CODIGO MISTO"},
                                   {"", "1234567890123", "SEM CODIGO"}};
        for (const auto& e : extras) {
            ProdutoTeste p;
            p.codigo = e[0];
            p.digito = e[1];
            p.descricao = e[2];
            p.unidade = "UN";
            p.situacao = "1";
            p.precoVenda = 1000;
            p.estoque = 1.0;
            inserirProduto(banco, p);
        }
        // A null code is inserted by hand beside the empty one above, as the two can sort
        // differently from one engine to another.
        banco.exec("INSERT INTO PRODUTOS (COD_PRODUTO, DIGITO, DESCRICAO) "
                   "VALUES (NULL, '1234567890128', 'CODIGO NULO')");
        // Each row is sequence, way of selling and price, an empty sequence being stored as null.
        // The two with sequence 1 also have the same price and go in as B, then A, so neither
        // price nor insertion order can give the expected order, A first.
        const char* especiais[][3] = {{"", "SEM SEQ B", "70000"},
                                      {"", "SEM SEQ A", "80000"},
                                      {"1", "MESMA SEQ B", "90000"},
                                      {"1", "MESMA SEQ A", "90000"},
                                      {"0", "ZERO", "10000"}};
        for (const auto& e : especiais)
            banco.exec("INSERT INTO PRECOS_ESPECIAIS (CODIGO, SEQUENCIA, VENDIDO_COMO, PRECO, "
                       "QUANTIDADES) VALUES ('123456789012', ?, ?, ?, 2)",
                       {*e[0] ? QVariant(QString::fromLatin1(e[0]).toInt()) : QVariant(),
                        QString::fromLatin1(e[1]), QString::fromLatin1(e[2]).toLongLong()});
        App& a = loja->app();
        // Indexes 44 and 61 are items 45 and 62: the terminal files and the dated copy. With both
        // terminals switched on and their folders made, the load writes all its optional files in
        // both stores.
        a.state.itens_configuracao[44] = "S";
        a.state.itens_configuracao[61] = "S";
        const QString dados = loja->driveC() + "/TORVALE/DADOS/";
        gravar(dados + "TERMCONS_GERTEC.TXT", "1\r\nC:\\GERTEC\\PRODUTOS.TXT\r\n");
        gravar(dados + "TERMCONS_SWEDA.TXT", "1\r\nC:\\SWEDA\\PRODUTOS.TXT\r\n");
        QDir().mkpath(loja->driveC() + "/GERTEC");
        QDir().mkpath(loja->driveC() + "/SWEDA");
        QDir().mkpath(loja->driveC() + "/TORVALE/LOG");
    }

    const ResultadoCarga noServidor = CARGA_AUTOMATICA_TORVALE_PDV(app(), ModoCarga::Timer);
    const ResultadoCarga nosArquivos =
        CARGA_AUTOMATICA_TORVALE_PDV(arquivos.app(), ModoCarga::Timer);
    ASSERT_TRUE(noServidor.concluida) << noServidor.falha.toStdString();
    ASSERT_TRUE(nosArquivos.concluida) << nosArquivos.falha.toStdString();
    // There are sixteen products: nine from the fixture and seven added here. Three of the seven
    // can be sent, which gives 8 + 3 = 11, and four are left out, which gives 1 + 4 = 5.
    EXPECT_EQ(noServidor.produtos, 11);
    EXPECT_EQ(noServidor.deixados, 5);
    EXPECT_EQ(noServidor.produtos, nosArquivos.produtos);
    EXPECT_EQ(noServidor.deixados, nosArquivos.deixados);
    QStringList textosServidor, textosArquivos;
    for (const Dialogs::Message& m : noServidor.mensagens)
        textosServidor << m.text;
    for (const Dialogs::Message& m : nosArquivos.mensagens)
        textosArquivos << m.text;
    EXPECT_EQ(textosServidor, textosArquivos);

    const QMap<QString, QByteArray> doServidor = arquivosDaLoja(store);
    const QMap<QString, QByteArray> dosArquivos = arquivosDaLoja(arquivos);
    EXPECT_EQ(doServidor.keys(), dosArquivos.keys());
    // If both engines failed to write an optional file, the two maps would still be equal. Naming
    // the files makes sure that there was something to compare.
    for (const char* nome :
         {"TORVALE/DADOS/BASEPDV.TXT", "TORVALE/DADOS/BASEPDVA.TXT", "TORVALE/DADOS/ITP.TXT",
          "TORVALE/DADOS/ITPA.TXT", "TORVALE/LOG/26031009.30B", "GERTEC/PRODUTOS.TXT",
          "SWEDA/PRODUTOS.TXT"})
        EXPECT_TRUE(doServidor.contains(nome)) << nome;
    for (auto i = doServidor.cbegin(); i != doServidor.cend(); ++i)
        EXPECT_EQ(i.value(), dosArquivos.value(i.key())) << i.key().toStdString();
    // The numeric order and the sequence order reached the file.
    const QByteArray base = doServidor.value("TORVALE/DADOS/BASEPDV.TXT");
    // Equal bytes would also come from two engines that share a wrong order, so the order itself
    // is checked here. Of two codes with the same number the one with the leading zero comes
    // first, a missing sequence comes before 0, and an equal sequence falls back on the way of
    // selling.
    EXPECT_LT(base.indexOf("0123456789012"), base.indexOf("1234567890128"));
    EXPECT_LT(base.indexOf("MESMO NUMERO(SEM SEQ B)"), base.indexOf("MESMO NUMERO(ZERO)"));
    EXPECT_LT(base.indexOf("MESMO NUMERO(MESMA SEQ A)"), base.indexOf("MESMO NUMERO(MESMA SEQ B)"));
}

TEST(UnidadePdv, FollowsTheUnitTable) {
    struct Caso {
        const char* unidade;
        const char* codigo;
        bool pesada;
    };
    // The third column decides how stock is sent: a weighed unit in thousandths, another in
    // hundredths, so 1.5 LT and 15 UN both become 1500. The table covers shortened codes (SAC
    // gives SA, LAT gives L), lower case, a trailing point, and blank or unknown units, which fall
    // back to UN.
    const Caso casos[] = {
        {"UN", "UN", false},  {"KG", "KG", true},  {"UK", "UK", false},  {"LT", "L", true},
        {"LAT", "L", true},   {"CX", "CX", false}, {"FD", "FD", false},  {"SC", "SC", false},
        {"SAC", "SA", false}, {"AMR", "M", true},  {"M.", "M", true},    {"kg", "KG", true},
        {"", "UN", false},    {"  ", "UN", false}, {"PPK", "UN", false}, {"Q", "KG", true},
    };
    for (const Caso& c : casos) {
        const UnidadePdv u = unidadePdv(QString::fromLatin1(c.unidade));
        EXPECT_EQ(u.codigo, QString::fromLatin1(c.codigo)) << c.unidade;
        EXPECT_EQ(u.pesada, c.pesada) << c.unidade;
    }
}

TEST_F(CargaPdvTest, TheProductQueryFindsSpecialPricesByIndex) {
    // The plan is taken from the very query the load runs. Without the index each product would
    // mean a pass through all special prices, and the cost would grow with the product of the two
    // tables.
    const PlanoConsulta plano = db().plano(consultaProdutosCarga(db()));
    EXPECT_TRUE(plano.indices.contains("PRECOS_ESPECIAIS_CODIGO")) << plano.texto.toStdString();
    EXPECT_FALSE(plano.varreduras.contains("PRECOS_ESPECIAIS")) << plano.texto.toStdString();
}

// A load stopped (a power cut) at each point between its files and its commit: the marks and
// ARQUIVOPDV2 stay as before it, BASEPDV.TXT and BASEPDVA.TXT stay a pair (the old one or the
// new one), and the next load sends everything again.
TEST_F(CargaPdvTest, ALoadStoppedBeforeItsCommitIsSentWholeByTheNext) {
    // An empty type of its own, so that the exception is not mistaken for an ordinary error of the
    // load and comes out of cargaPdv as it went in. Unlike a killed process, a throw runs the
    // destructors on its way out, and the same connection has to be usable for the next load.
    struct Parada {};
    const auto precoEnviado = [&] {
        return db().textos("SELECT PRECOVENDA FROM ARQUIVOPDV2 WHERE COD_PRODUTO = ?",
                           {"7891000000015"});
    };
    // The line break ties the match to the start of a line. The price stands between code and
    // description without any gap, so this finds the product's own line at that price and not its
    // special prices, which carry other amounts.
    const auto linhaArroz = [&](const char* centavos) {
        return QByteArray("\r\n7891000000015") + centavos + "ARROZ TIPO 1 5KG";
    };
    QDir().mkpath(c("TORVALE/LOG"));
    item(62, "S");
    ASSERT_TRUE(CARGA_AUTOMATICA_TORVALE_PDV(app(), ModoCarga::Menu).concluida);
    // The stage between these two, BasePdvNoLugar, is not in the table: a process killed there
    // leaves BASEPDV.TXT new and BASEPDVA.TXT old, and the pair checked below would not match. The
    // prices differ from each other and from the fixture's, so each file can be traced to its
    // load: 229000 is R$ 22.90, sent as 2290.
    const struct {
        EtapaCarga etapa;
        bool arquivosNovos;
        int preco;            // PRECOVENDA as stored, set before the stopped load
        const char* centavos; // the price in the line
    } casos[] = {{EtapaCarga::ArquivosEscritos, false, 229000, "0000002290"},
                 {EtapaCarga::ArquivosNoLugar, true, 239000, "0000002390"}};
    for (const auto& caso : casos) {
        SCOPED_TRACE(static_cast<int>(caso.etapa));
        const QByteArray antes = base();
        const QStringList precoAntes = precoEnviado();
        db().exec("UPDATE PRODUTOS SET PRECOVENDA = ?, METODO = 1 WHERE COD_PRODUTO = ?",
                  {caso.preco, "789100000001"});
        // One minute later the header shows a new time and the dated copy gets a new name, 09:31
        // in place of 09:30 in the first round.
        store.clock().set(store.clock().now().addSecs(60));

        ContextoCarga contexto = contextoCarga(app());
        // The load calls this as it passes each stage. cargaPdv is called directly, with a context
        // prepared here, because the usual entry takes no such hook.
        contexto.aoPassar = [&caso](EtapaCarga e) {
            if (e == caso.etapa) throw Parada{};
        };
        EXPECT_THROW(cargaPdv(db(), contexto), Parada);
        // The mark was set to 1 by the test and would be 2 had the load committed. In the second
        // case the new files are already in place while the database still says the product is
        // due, which is the safe way round: sending it twice does no harm, but a mark without its
        // file would lose the change.
        EXPECT_EQ(inteiro("SELECT METODO FROM PRODUTOS WHERE COD_PRODUTO = ?", {"789100000001"}),
                  1);
        EXPECT_EQ(precoEnviado(), precoAntes);
        EXPECT_EQ(ler(c("TORVALE/DADOS/BASEPDVA.TXT")), base());
        EXPECT_EQ(base().contains(linhaArroz(caso.centavos)), caso.arquivosNovos);
        EXPECT_EQ(base() == antes, !caso.arquivosNovos);

        ASSERT_TRUE(CARGA_AUTOMATICA_TORVALE_PDV(app(), ModoCarga::Menu).concluida);
        EXPECT_EQ(inteiro("SELECT METODO FROM PRODUTOS WHERE COD_PRODUTO = ?", {"789100000001"}),
                  2);
        // ARQUIVOPDV2 holds the stored value, 229000 or 239000, while the line in the file holds
        // it in cents.
        EXPECT_EQ(precoEnviado(), QStringList{QString::number(caso.preco)});
        EXPECT_TRUE(base().contains(linhaArroz(caso.centavos)));
        EXPECT_EQ(ler(c("TORVALE/DADOS/BASEPDVA.TXT")), base());
        EXPECT_EQ(ler(c("TORVALE/DADOS/ITPA.TXT")), ler(c("TORVALE/DADOS/ITP.TXT")));
        const QStringList restos = QDir(c("TORVALE/DADOS")).entryList({"*.TXT.*"}, QDir::Files);
        EXPECT_TRUE(restos.isEmpty()) << restos.join(' ').toStdString();
    }
}

} // namespace
