/*
 * Checks the percentage price readjustment at two levels: the calculation alone, fed from tables
 * of prices, and the window that lists, computes and stores it against a real database. The
 * fixture fills three products, fixes the clock and opens the window; the tests then list, compute
 * and save, and read the tables back as text joined by bars. The steps depend on their order,
 * because computing works on the listed rows and saving stores what was last computed. Answers to
 * questions are queued before the click that raises them. Several tests compare full snapshots
 * taken before and after, to show that a refused, cancelled or failed save writes nothing.
 */
#include "platform/db.h"
#include "platform/grid.h"
#include "platform/money.h"
#include "pricing/arredondamento.h"
#include "pricing/janelas_precos.h"
#include "pricing/lrejperc.h"
#include "pricing/reajuste.h"
#include "pricing/schema.h"
#include "registers/loja_registros.h"
#include "support/linhas_teste.h"
#include "support/operador.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>
#include <gtest/gtest.h>

using namespace kv;

namespace {

Money dinheiroReajuste(const char* texto) {
    return Money::readNumber(QString::fromLatin1(texto));
}

TEST(CalcularReajuste, NewPriceProfitAndCents) {
    // One rounding rule, cents 91 become 99. With 10% on 4.47 the raw result is 4.917, cut to
    // 4.91, which matches and gives 4.99. With no rules the same 4.917 is rounded to 4.92.
    const ListaArredondamento regra91{{"91", "99"}};
    // In sale mode lucro is the margin of the new price over custoAntes: 9.00 over a cost of 6 is
    // 50.00%, and a cost of zero gives 0.00% instead of a division. In cost mode novo is the new
    // cost, venda plays no part in it, and lucro is simply the typed percentage, also when the
    // direction is down.
    struct Caso {
        const char* percentual;
        bool paraMais;
        bool custo;
        ListaArredondamento regras;
        const char* custoAntes;
        const char* venda;
        const char* novo;
        const char* lucro;
    };
    const Caso casos[] = {
        {"10", false, false, regra91, "6", "10", "9.00", "50.00%"},
        {"10", true, false, regra91, "3", "4.47", "4.99", "66.33%"},
        {"10", true, false, {}, "3", "4.47", "4.92", "64.00%"},
        // The cents are cut before the look-up; an unmatched price is rounded to cents.
        {"10,5", true, false, {}, "0", "1.15", "1.27", "0.00%"},
        {"10", true, true, regra91, "4.47", "9", "4.99", "10.00%"},
        {"12,5", false, true, {}, "2", "3", "1.75", "12.50%"},
        {"10", true, false, {}, "5", "0", "0.00", "0.00%"},
        // A price at zero that stays so is no readjust that makes it zero.
        {"100", false, false, {}, "5", "0", "0.00", "0.00%"},
    };
    for (const Caso& c : casos) {
        ParametrosReajuste p;
        // The percentage goes through the reader for typed text, so the table can use a decimal
        // comma, while the prices go through dinheiroReajuste with a decimal point.
        p.percentual = lerPercentual(QString::fromLatin1(c.percentual)).dinheiro;
        p.paraMais = c.paraMais;
        p.custo = c.custo;
        const CalculoReajuste r = calcularReajuste(p, c.regras, dinheiroReajuste(c.custoAntes),
                                                   dinheiroReajuste(c.venda));
        // Four decimals are compared so that a leftover fraction of a cent shows up: 4.917 would
        // pass for 4.92 at two decimals, but not as 4.9170 against 4.9200.
        EXPECT_EQ(r.novo.toString(4), dinheiroReajuste(c.novo).toString(4))
            << c.percentual << " " << c.venda;
        EXPECT_EQ(r.lucro, QString::fromLatin1(c.lucro)) << c.percentual << " " << c.venda;
        EXPECT_FALSE(r.recusado);
        EXPECT_FALSE(r.clienteMais);
    }
    EXPECT_EQ(lerPercentual("10,5").dinheiro, dinheiroReajuste("10.5"));
    EXPECT_FALSE(lerPercentual("abc").ok());

    // Refused: a price made zero or negative, or one beyond the largest price accepted.
    struct Recusa {
        // For example, 150% off 10 gives -5 and 100% off gives exactly zero; both are refused. A
        // price of -5 raised by 10% is still negative, so it is refused as well, whatever the
        // direction.
        const char* percentual;
        bool paraMais;
        const char* venda;
    };
    const Recusa recusas[] = {
        {"150", false, "10"},
        {"100", false, "10"},
        {"99,999", false, "0.01"},
        {"10", true, "-5"},
        {"999999", true, "999999999999.99"},
    };
    for (const Recusa& c : recusas) {
        ParametrosReajuste p;
        p.percentual = dinheiroReajuste(c.percentual);
        p.paraMais = c.paraMais;
        const CalculoReajuste r =
            calcularReajuste(p, {}, dinheiroReajuste("1"), dinheiroReajuste(c.venda));
        EXPECT_TRUE(r.recusado) << c.percentual << " " << c.venda;
    }

    ParametrosReajuste p;
    p.percentual = dinheiroReajuste("10");
    p.clienteMais = true;
    const CalculoReajuste r = calcularReajuste(p, {}, dinheiroReajuste("4"), dinheiroReajuste("5"));
    ASSERT_TRUE(r.clienteMais);
    // Cliente+ receives the sale price from before the readjust, here 5, and its own margin is
    // taken over the cost: (5 - 4) / 4 is 25.00%. The field stays empty unless the option is on
    // and the mode is sale.
    EXPECT_EQ(*r.clienteMais, dinheiroReajuste("5"));
    EXPECT_EQ(r.lucroClienteMais, "25.00%");
    p.custo = true; // cliente+ follows the sale price only
    EXPECT_FALSE(calcularReajuste(p, {}, dinheiroReajuste("4"), dinheiroReajuste("5")).clienteMais);
}

// The members are plain text in the order of the table below; SetUp turns the three prices into
// Money before inserting them.
struct ProdutoLrejperc {
    const char* codigo;
    const char* descricao;
    const char* grupo;
    const char* custo;
    const char* venda;
    const char* clienteMais;
};

// Each row is there for a reason: a percent sign in a description, an apostrophe in a group name,
// a sale price of zero, and the codes 000000000101 and 101, which are different products although
// they are equal as numbers. Changing a value here changes the expected texts in nearly all the
// window tests.
const ProdutoLrejperc kProdutosLrejperc[] = {
    {"000000000101", "AGUA 100% MINERAL", "BEBIDAS", "3", "4.47", "4.5"},
    {"101", "SUCO", "D'OURO", "6", "10", "0"},
    {"000000000103", "BISCOITO", "D'OURO", "1", "0", "0"},
};

class LrejpercTest : public test::LojaRegistros {
protected:
    void SetUp() override {
        LojaRegistros::SetUp();
        // A failed ASSERT in the base SetUp returns only from that function, so without this check
        // the inserts below would run on a store that was not set up.
        if (HasFatalFailure()) return;
        int codigo = 0;
        // The groups go in against alphabetical order, D'OURO as 1 and BEBIDAS as 2, so the test
        // of the group list can tell sorting by name from order of insertion.
        for (const char* g : {"D'OURO", "BEBIDAS"})
            db().exec("INSERT INTO GRUPOS (CODIGO, DESCRICAO) VALUES (?, ?)",
                      {++codigo, QString::fromUtf8(g)});
        for (const ProdutoLrejperc& p : kProdutosLrejperc)
            inserir(QString::fromLatin1(p.codigo), QString::fromUtf8(p.descricao),
                    QString::fromUtf8(p.grupo), dinheiroReajuste(p.custo),
                    dinheiroReajuste(p.venda), dinheiroReajuste(p.clienteMais));
        // The history and the sale price table carry the date of the saving, and the printed title
        // shows it too; a fixed clock lets the tests compare those texts whole.
        store.clock().set(QDateTime(QDate(2026, 3, 10), QTime(9, 30, 0)));
        registrarJanelasPrecos(app(), processos, etiquetas);
        janelas = {QStringLiteral("lrejperc")};
    }

    // AUTORIZACAO is not in the column list, so it starts as NULL, and METODO starts at 0. A
    // stored readjust leaves METODO at 1 and AUTORIZACAO not null, which is how the expected rows
    // tell a written product from an untouched one. The check digit is 7 for every product, hence
    // codes such as 101-7 in the grid.
    void inserir(const QString& codigo, const QString& descricao, const QString& grupo, Money custo,
                 Money venda, Money clienteMais = {}) {
        db().exec("INSERT INTO PRODUTOS (COD_PRODUTO, DIGITO, DESCRICAO, GRUPO, UNIDADE, "
                  "PRECOVENDA, PRECOCOMPRA, CLIENTE_MAIS, ESTOQUEATUAL, FORNECEDOR, METODO, "
                  "IMPRESSO, ETIQUETAS, PROMOCAOATIVA, PRECOPROMOCAO, PERCENTUALLUCRO) "
                  "VALUES (?, '7', ?, ?, 'UN', ?, ?, ?, 5, 'ACME', 0, 1, 0, 0, 0, 0)",
                  {codigo, descricao, grupo, venda.toDb(), custo.toDb(), clienteMais.toDb()});
    }

    void regra(const char* tem, const char* sera) {
        Database banco;
        // ASSERT_TRUE needs a function that returns void and leaves only this one; a test that
        // calls regra() goes on after a failure here, though it is already marked as failed.
        ASSERT_TRUE(abrirArredonda(banco, app().paths(), nullptr));
        acrescentarRegraArredondamento(banco, QString::fromLatin1(tem), QString::fromLatin1(sera));
    }

    lrejperc* abrir() { return mostrar<lrejperc>(QStringLiteral("lrejperc")); }

    static QPushButton* botaoComTexto(QWidget* w, const char* texto) {
        // Captions are compared whole, with the & of the shortcut included. The result is null
        // when no button has the text, so callers must check it before clicking.
        for (QPushButton* b : w->findChildren<QPushButton*>())
            if (b->text() == QString::fromUtf8(texto)) return b;
        return nullptr;
    }

    // Lists every product, computes with `percentual` and stores, answering Yes.
    void reajustar(lrejperc* w, const char* percentual) {
        // Listing comes first because the computing fills the rows already in the grid. Direction,
        // mode and filters are not touched here, so a test must set them before this call.
        w->Command3->click();
        w->Text1->setText(QString::fromLatin1(percentual));
        w->Command2->click();
    }
    // The Yes is queued before the click, since the question is raised and answered while the
    // click is being handled. Where the window stops before asking, the queued answer simply does
    // not matter to the checks that follow.
    void gravar(lrejperc* w) {
        store.dialogs().answer(Dialogs::Answer::Yes);
        w->Command1[4]->click();
    }

    // PRECOCOMPRA, PRECOVENDA, PRECOPROMOCAO, PROMOCAOATIVA, CLIENTE_MAIS, PERCENTUALLUCRO,
    // AUTORIZACAO, METODO, IMPRESSO, ETIQUETAS of a product, money as "0.00".
    QString produto(const QString& codigo) {
        QSqlQuery q = db().query(
            "SELECT PRECOCOMPRA, PRECOVENDA, PRECOPROMOCAO, PROMOCAOATIVA, CLIENTE_MAIS, "
            "PERCENTUALLUCRO, AUTORIZACAO, METODO, IMPRESSO, ETIQUETAS FROM PRODUTOS "
            "WHERE COD_PRODUTO = ?",
            {codigo});
        // A missing row gives a word instead of an empty text, so a deleted product cannot be
        // mistaken for one whose columns are blank.
        if (!q.next()) return QStringLiteral("ausente");
        QStringList v;
        // Columns 0, 1, 2 and 4 are money and are turned into text with two decimals; the rest
        // appear as stored. NULL becomes "nulo" while an empty text leaves nothing between the
        // bars, so "nulo|0" and "|1" at the end tell an untouched row from a saved one.
        for (int i = 0; i < 10; ++i)
            v << (i < 3 || i == 4       ? Money::fromDb(q.value(i)).toString()
                  : q.value(i).isNull() ? QStringLiteral("nulo")
                                        : q.value(i).toString());
        return v.join(QLatin1Char('|'));
    }
    // Prices come out here as the raw stored integers, in ten-thousandths: 4.47 reads 44700. The
    // order is by code as text, so 000000000101 and 000000000103 come before 101.
    QStringList todosOsPrecos() {
        return test::linhasDaConsulta(
            db(), "SELECT CODIGO, DESCRICAO, FORNECEDOR, DATA, PRECOVENDAANTERIOR, "
                  "PRECOCUSTOANTERIOR, PRECOVENDAATUAL, PRECOCUSTOATUAL FROM TODOSOSPRECOS "
                  "ORDER BY CODIGO");
    }
    QStringList mediaVenda() {
        return test::linhasDaConsulta(
            db(), "SELECT COD_PRODUTO, PRECO, DATA FROM MEDIAVENDA ORDER BY COD_PRODUTO");
    }
    // A snapshot of the three products, the history and the sale price table, for before and after
    // comparison. The audit is not part of it and has to be checked apart.
    QStringList estado() {
        QStringList e;
        for (const char* c : {"000000000101", "101", "000000000103"})
            e << produto(QString::fromLatin1(c));
        return e + todosOsPrecos() + mediaVenda();
    }
};

TEST_F(LrejpercTest, ListsByDescriptionWithBoundFilters) {
    lrejperc* w = abrir();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "Reajuste de preços em percentual");
    QStringList grupos;
    for (int i = 0; i < w->Combo1->count(); ++i)
        grupos << w->Combo1->itemText(i);
    // The position in this list is what the filter cases below use: 0 lists all groups and 2 is
    // D'OURO.
    EXPECT_EQ(grupos, (QStringList{"(Todos)", "BEBIDAS", "D'OURO"}));
    EXPECT_FALSE(w->Combo2->isEditable());
    EXPECT_EQ(w->Combo2->currentText(), "Para mais");
    EXPECT_EQ(w->grade()->maxRows(), 0); // nothing is listed before "&Listar"
    // Without item 103 of the configuration set, the cliente+ box is hidden and its column, number
    // 8, has no width, though the cells are still filled in, as the rows below show.
    EXPECT_TRUE(w->Check3->isHidden());
    EXPECT_EQ(w->grade()->colWidth(8), 0);

    w->Command3->click();
    // The texts start at column 1: code, description, unit, cost, sale price, new price, margin,
    // cliente+, its margin, stock. The margin is over the cost, so 4.47 on 3.00 gives 49.00% and a
    // sale price of zero gives 0.00% and not a negative one.
    EXPECT_EQ(test::linhasDaGrade(*w->grade()),
              (QStringList{"000000000101-7|AGUA 100% MINERAL|UN|3.00|4.47|0|49.00%|4.50|50.00%|5",
                           "000000000103-7|BISCOITO|UN|1.00|0.00|0|0.00%|0.00||5",
                           "101-7|SUCO|UN|6.00|10.00|0|66.67%|0.00||5"}));
    EXPECT_EQ(w->Contagem->text().toStdString(), "3 Itens listados");

    // The filter for zeroed prices follows the mode: by sale price it finds BISCOITO, sold at
    // zero, and by cost it finds nothing, since no product here has a cost of zero.
    struct Caso {
        const char* descricao;
        int grupo;
        bool zerados;
        bool custo;
        QStringList codigos;
    };
    const Caso casos[] = {
        {"0%", 0, false, false, {"000000000101-7"}}, // "%" is a letter, not a wildcard
        {"suc", 0, false, false, {"101-7"}},
        {"", 2, false, false, {"000000000103-7", "101-7"}}, // the apostrophe is bound
        {"", 0, true, false, {"000000000103-7"}},
        {"", 0, true, true, {}},
        {"'; DROP", 0, false, false, {}},
    };
    for (const Caso& c : casos) {
        w->Text2->setText(QString::fromUtf8(c.descricao));
        w->Combo1->setCurrentIndex(c.grupo);
        w->Check1->setChecked(c.zerados);
        w->Option1[c.custo ? 1 : 0]->setChecked(true);
        w->Command3->click();
        EXPECT_EQ(test::colunaDaGrade(*w->grade(), 1), c.codigos) << c.descricao;
    }
    EXPECT_TRUE(store.dialogs().texts().isEmpty());
}

TEST_F(LrejpercTest, StoresTheSalePriceWithHistoryFlagAndAudit) {
    // With this rule 4.47 plus 10% ends at 4.99 and not 4.92, while 11.00 has cents that match
    // nothing and stays.
    regra("91", "99");
    lrejperc* w = abrir();
    ASSERT_NE(w, nullptr);
    reajustar(w, "10");
    EXPECT_EQ(test::colunaDaGrade(*w->grade(), 6), (QStringList{"4.99", "0.00", "11.00"}));
    EXPECT_EQ(test::colunaDaGrade(*w->grade(), 7), (QStringList{"66.33%", "0.00%", "83.33%"}));
    EXPECT_EQ(todosOsPrecos(), QStringList()); // computing stores nothing

    gravar(w);
    ASSERT_EQ(store.dialogs().messages.size(), 1);
    const Dialogs::Message& q = store.dialogs().messages.at(0);
    EXPECT_EQ(q.text.toStdString(),
              "ATENÇÃO, ESTA OPÇÃO VAI ALTERAR OS PREÇOS DE VENDA DOS PRODUTOS ACIMA, "
              "DEVO CONTINUAR?");
    EXPECT_EQ(q.title, "Pellaro Sistemas");
    EXPECT_EQ(q.defaultButton, Dialogs::Answer::No);
    EXPECT_TRUE(store.dialogs().prompts.isEmpty()); // item 30 is not "S"

    EXPECT_EQ(produto("000000000101").toStdString(), "3.00|4.99|0.00|0|4.50|66.33||1|1|0");
    EXPECT_EQ(produto("101").toStdString(), "6.00|11.00|0.00|0|0.00|83.33||1|1|0");
    EXPECT_EQ(produto("000000000103").toStdString(), "1.00|0.00|0.00|0|0.00|0||1|1|0");
    // Each history row ends with the sale price and cost before, then both after. In sale mode the
    // two costs are equal. The product that stays at zero is stored too, with its own history,
    // sale price and audit entries.
    EXPECT_EQ(todosOsPrecos(),
              (QStringList{"000000000101|AGUA 100% MINERAL|ACME|2026-03-10 09:30:00|44700|30000|"
                           "49900|30000",
                           "000000000103|BISCOITO|ACME|2026-03-10 09:30:00|0|10000|0|10000",
                           "101|SUCO|ACME|2026-03-10 09:30:00|100000|60000|110000|60000"}));
    EXPECT_EQ(mediaVenda(), (QStringList{"000000000101|49900|2026-03-10",
                                         "000000000103|0|2026-03-10", "101|110000|2026-03-10"}));
    EXPECT_EQ(test::textosAuditoria(store),
              (QStringList{"Alteração do preco de venda 000000000101-7",
                           "Alteração do preco de venda 000000000103-7",
                           "Alteração do preco de venda 101-7"}));
    // The list is built again from what was stored.
    EXPECT_EQ(test::colunaDaGrade(*w->grade(), 5), (QStringList{"4.99", "0.00", "11.00"}));
    // Building the list again clears the new prices, and the window no longer counts as computed,
    // so a second save cannot apply the 10% twice.
    EXPECT_EQ(test::colunaDaGrade(*w->grade(), 6), (QStringList{"0", "0", "0"}));
    EXPECT_FALSE(w->calculado());
}

TEST_F(LrejpercTest, CostModePromotionAndClienteMais) {
    app().state.itens_configuracao[29] = QStringLiteral("s"); // authoriser asked in sale mode only
    app().state.itens_configuracao[103] = QStringLiteral("S");
    lrejperc* w = abrir();
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(w->Check3->isHidden());

    // Cost: the typed percentage is the stored margin; no sale-price history.
    w->Option1[1]->setChecked(true);
    w->Combo2->setCurrentIndex(1);
    reajustar(w, "12,5");
    // A cut of 12.5% takes the costs 3, 1 and 6 to 2.625, 0.875 and 5.25, which are rounded to
    // 2.63, 0.88 and 5.25. The margin column shows 12.50% for all, with no minus sign.
    EXPECT_EQ(test::colunaDaGrade(*w->grade(), 7), (QStringList{"12.50%", "12.50%", "12.50%"}));
    gravar(w);
    EXPECT_TRUE(store.dialogs().prompts.isEmpty());
    EXPECT_EQ(produto("000000000101").toStdString(), "2.63|4.47|0.00|0|4.50|12.5||1|1|0");
    EXPECT_EQ(produto("101").toStdString(), "5.25|10.00|0.00|0|0.00|12.5||1|1|0");
    EXPECT_EQ(mediaVenda(), QStringList());
    EXPECT_EQ(test::colunaDaGrade(*w->grade(), 4), (QStringList{"2.63", "0.88", "5.25"}));
    EXPECT_EQ(todosOsPrecos().at(2), "101|SUCO|ACME|2026-03-10 09:30:00|100000|60000|100000|52500");

    // Sale into the promotion, with cliente+ and an authoriser asked until given or cancelled.
    w->Option1[0]->setChecked(true);
    w->Combo2->setCurrentIndex(0);
    w->Check2->setChecked(true);
    w->Check3->setChecked(true);
    w->Text2->setText("suco");
    reajustar(w, "10");
    // The cost is now 5.25 from the save above, so 11.00 gives a margin of 109.52%. Cliente+ takes
    // the earlier sale price of 10.00, at 90.48%.
    EXPECT_EQ(test::linhasDaGrade(*w->grade()),
              QStringList{"101-7|SUCO|UN|5.25|10.00|11.00|109.52%|10.00|90.48%|5"});
    // Cancelled, nothing is stored; a blank name is asked again.
    store.dialogs().cancelInput();
    gravar(w);
    EXPECT_EQ(produto("101").toStdString(), "5.25|10.00|0.00|0|0.00|12.5||1|1|0");
    // The second save works without computing again, so the cancelled one must have left the
    // computed prices in place. The prompts add up to three: one cancelled, one blank and one
    // filled in.
    store.dialogs().typed("   ").typed("JOANA");
    gravar(w);
    EXPECT_EQ(store.dialogs().prompts,
              QStringList(3, "Quem autorizou alteração do preco de venda ?"));
    // The new price goes to the promotion column and switches the promotion on, while the normal
    // sale price stays at 10.00. The sale price table still records 110000.
    EXPECT_EQ(produto("101").toStdString(), "5.25|10.00|11.00|1|10.00|109.52|JOANA|1|1|0");
    EXPECT_EQ(mediaVenda(), QStringList{"101|110000|2026-03-10"});
}

TEST_F(LrejpercTest, StoresWhatWasComputedAndOnlyTheRowsLeft) {
    lrejperc* w = abrir();
    ASSERT_NE(w, nullptr);
    const QStringList antes = estado();

    // Nothing computed: "&Gravar" does nothing and asks nothing.
    w->Command3->click();
    w->Command1[4]->click();
    // A zero percentage computes nothing.
    w->Text1->setText("");
    w->Command2->click();
    EXPECT_EQ(store.dialogs().texts(),
              QStringList{"Hum!! Como eu posso trabalhar sem o valor do percentual? Preencha o "
                          "campo percentual."});
    EXPECT_EQ(store.dialogs().messages.at(0).title, "TorvaleQX");
    w->Command1[4]->click();
    EXPECT_EQ(store.dialogs().messages.size(), 1);
    EXPECT_EQ(estado(), antes);

    // Computed as sale price, switched to cost and the promotion before storing.
    w->Text1->setText("10");
    w->Command2->click();
    // The first row goes by double click: neither computed nor stored.
    w->grade()->setActiveCell(1, 2);
    emit w->grade()->cellDoubleClicked(1, 2);
    EXPECT_EQ(w->Contagem->text().toStdString(), "2 Itens listados");
    w->Option1[1]->setChecked(true);
    w->Check2->setChecked(true);
    w->Combo2->setCurrentIndex(1);
    gravar(w);
    EXPECT_EQ(produto("000000000101"), antes.at(0));
    // The mode, direction and promotion chosen after computing have no effect: 11.00 is stored as
    // the sale price, the cost stays at 6.00 and no promotion starts.
    EXPECT_EQ(produto("101").toStdString(), "6.00|11.00|0.00|0|0.00|83.33||1|1|0");
    EXPECT_EQ(mediaVenda(), (QStringList{"000000000103|0|2026-03-10", "101|110000|2026-03-10"}));
}

TEST_F(LrejpercTest, LevelZeroWritesNothing) {
    app().state.nivel_operador = 0;
    lrejperc* w = abrir();
    ASSERT_NE(w, nullptr);
    const QStringList antes = estado();
    reajustar(w, "10");
    gravar(w);
    EXPECT_EQ(estado(), antes);
    EXPECT_TRUE(test::textosAuditoria(store).isEmpty());
}

TEST_F(LrejpercTest, AProductGoneMeanwhileIsSkipped) {
    lrejperc* w = abrir();
    ASSERT_NE(w, nullptr);
    reajustar(w, "10");
    // The row vanishes between computing and saving. The other two must still be stored, and the
    // missing one must leave no trace in the sale price table or the audit.
    db().exec("DELETE FROM PRODUTOS WHERE COD_PRODUTO = '101'");
    gravar(w);
    EXPECT_EQ(test::colunaDaGrade(*w->grade(), 1),
              (QStringList{"000000000101-7", "000000000103-7"}));
    EXPECT_EQ(mediaVenda(),
              (QStringList{"000000000101|49200|2026-03-10", "000000000103|0|2026-03-10"}));
    EXPECT_EQ(test::textosAuditoria(store).size(), 2);
}

TEST_F(LrejpercTest, AFailureLeavesEveryRowAsItWas) {
    db().exec("DELETE FROM PRODUTOS");
    {
        // A single transaction spares a commit for each of the thousand inserts. Names and codes
        // are padded with zeros, so text order is number order and product 500 falls in the middle
        // of the list.
        Transaction t(db());
        for (int i = 1; i <= 1000; ++i)
            inserir(QStringLiteral("%1").arg(i, 12, 10, QLatin1Char('0')),
                    QStringLiteral("PRODUTO %1").arg(i, 4, 10, QLatin1Char('0')), "BEBIDAS",
                    dinheiroReajuste("1"), dinheiroReajuste("2"));
        t.commit();
    }
    const QString quingentesimo = QStringLiteral("000000000500");
    // PostgreSQL triggers need a separate function, while SQLite takes the body inline.
    // RAISE(ABORT) in SQLite undoes only the failing statement and leaves the transaction open, so
    // the untouched rows checked below depend on the save rolling back the rest itself.
    if (db().onServer()) {
        db().exec("CREATE FUNCTION falhar_historico() RETURNS trigger LANGUAGE plpgsql AS "
                  "$$ BEGIN RAISE EXCEPTION 'historico recusado'; END $$");
        db().exec("CREATE TRIGGER falha BEFORE INSERT ON TODOSOSPRECOS FOR EACH ROW "
                  "WHEN (NEW.CODIGO = '000000000500') EXECUTE FUNCTION falhar_historico()");
    } else {
        db().exec("CREATE TRIGGER falha BEFORE INSERT ON TODOSOSPRECOS "
                  "WHEN NEW.CODIGO = '000000000500' BEGIN SELECT RAISE(ABORT, 'historico "
                  "recusado'); END");
    }
    lrejperc* w = abrir();
    ASSERT_NE(w, nullptr);
    reajustar(w, "10");
    ASSERT_EQ(w->grade()->maxRows(), 1000);
    const QStringList grade = test::linhasDaGrade(*w->grade());
    gravar(w);
    // The first text is the confirmation and the second the error; this is an ASSERT because the
    // lines below read index 1.
    ASSERT_EQ(store.dialogs().texts().size(), 2);
    EXPECT_TRUE(store.dialogs().texts().at(1).startsWith("Ocorreu o erro: "));
    EXPECT_TRUE(store.dialogs().texts().at(1).contains("historico recusado"));
    // The prices were inserted as 2.00, stored as 20000, so this counts the products that kept any
    // part of the readjust.
    EXPECT_EQ(contar("SELECT COUNT(*) FROM PRODUTOS WHERE PRECOVENDA <> 20000 OR METODO <> 0"), 0);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM TODOSOSPRECOS"), 0);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM MEDIAVENDA"), 0);
    EXPECT_TRUE(test::textosAuditoria(store).isEmpty());
    EXPECT_EQ(test::linhasDaGrade(*w->grade()), grade); // the list stays as computed
    EXPECT_EQ(produto(quingentesimo).toStdString(), "1.00|2.00|0.00|0|0.00|0|nulo|0|1|0");
}

// The operator types the percentage, picks the direction and clicks the buttons by caption.
TEST_F(LrejpercTest, TypedPercentageIsReadOrRefusedAndNoPriceGoesToZero) {
    struct Caso {
        const char* digitado;
        bool paraMenos;
        QStringList mensagens; // before the confirmation
        QStringList novos;     // the "Novo" column after computing; empty: nothing computed
        bool grava;            // "&Gravar" asks to go on (answered Yes)
        const char* agua;      // the product rows after "&Gravar"
        const char* suco;
        const char* biscoito;
    };
    const char* aguaAntes = "3.00|4.47|0.00|0|4.50|0|nulo|0|1|0";
    const char* sucoAntes = "6.00|10.00|0.00|0|0.00|0|nulo|0|1|0";
    const char* biscoitoAntes = "1.00|0.00|0.00|0|0.00|0|nulo|0|1|0";
    const QString recusa = QStringLiteral(
        "O reajuste deixaria o preço destes produtos zerado, negativo ou acima do maior valor "
        "aceito; eles ficam como estão e não serão gravados:\n");
    // In the second case the point groups thousands and the comma is decimal: 1000.5% more on 4.47
    // gives 4.47 x 11.005 = 49.19, and on 10 gives 110.05. With 150% off, 4.47 would become
    // -2.235, so the cell shows "recusado" and the product is named in the message.
    const Caso casos[] = {
        {"12,5",
         false,
         {},
         {"5.03", "0.00", "11.25"},
         true,
         "3.00|5.03|0.00|0|4.50|67.67||1|1|0",
         "6.00|11.25|0.00|0|0.00|87.5||1|1|0",
         "1.00|0.00|0.00|0|0.00|0||1|1|0"},
        {"1.000,5",
         false,
         {},
         {"49.19", "0.00", "110.05"},
         true,
         "3.00|49.19|0.00|0|4.50|1539.67||1|1|0",
         "6.00|110.05|0.00|0|0.00|1734.17||1|1|0",
         "1.00|0.00|0.00|0|0.00|0||1|1|0"},
        {"abc",
         false,
         {"Percentual desejado: \"abc\" não é um número."},
         {},
         false,
         aguaAntes,
         sucoAntes,
         biscoitoAntes},
        {"-10",
         false,
         {"Percentual desejado: \"-10\" não pode ser negativo."},
         {},
         false,
         aguaAntes,
         sucoAntes,
         biscoitoAntes},
        {"99999999999999",
         false,
         {"Percentual desejado: \"99999999999999\" passa do maior valor aceito (999999.00)."},
         {},
         false,
         aguaAntes,
         sucoAntes,
         biscoitoAntes},
        {"1 5",
         false,
         {"Percentual desejado: \"1 5\" não é um número."},
         {},
         false,
         aguaAntes,
         sucoAntes,
         biscoitoAntes},
        // The cuts that would make a price zero or negative leave those products alone; the one
        // left at zero changes nothing, so "&Gravar" has nothing to store.
        {"150",
         true,
         {recusa + "000000000101-7 AGUA 100% MINERAL\n101-7 SUCO"},
         {"recusado", "0.00", "recusado"},
         false,
         aguaAntes,
         sucoAntes,
         biscoitoAntes},
        {"100",
         true,
         {recusa + "000000000101-7 AGUA 100% MINERAL\n101-7 SUCO"},
         {"recusado", "0.00", "recusado"},
         false,
         aguaAntes,
         sucoAntes,
         biscoitoAntes},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.digitado);
        // The products are put back by hand since the cases share one database. BISCOITO keeps its
        // price of zero in every case, so only its margin, method and authoriser need resetting.
        db().exec("UPDATE PRODUTOS SET PRECOVENDA = ?, PERCENTUALLUCRO = 0, METODO = 0, "
                  "AUTORIZACAO = NULL WHERE COD_PRODUTO = '000000000101'",
                  {dinheiroReajuste("4.47").toDb()});
        db().exec("UPDATE PRODUTOS SET PRECOVENDA = ?, PERCENTUALLUCRO = 0, METODO = 0, "
                  "AUTORIZACAO = NULL WHERE COD_PRODUTO = '101'",
                  {dinheiroReajuste("10").toDb()});
        db().exec("UPDATE PRODUTOS SET PERCENTUALLUCRO = 0, METODO = 0, AUTORIZACAO = NULL "
                  "WHERE COD_PRODUTO = '000000000103'");
        store.dialogs().clear();
        lrejperc* w = abrir();
        ASSERT_NE(w, nullptr);
        auto* listar = botaoComTexto(w, "&Listar");
        // Here reajustar and gravar are buttons that hide the fixture methods of the same names,
        // so listing and the Yes answer have to be done separately in this loop.
        auto* reajustar = botaoComTexto(w, "&Reajustar preços usando -->");
        auto* gravar = botaoComTexto(w, "&Gravar");
        ASSERT_TRUE(listar && reajustar && gravar);
        listar->click();
        w->Combo2->setCurrentIndex(c.paraMenos ? 1 : 0);
        // Real key events are sent, so the box's own key handling takes part, which setText would
        // bypass. Its present text is selected and deleted first, or the typed digits would join
        // it.
        w->Text1->setFocus();
        w->Text1->selectAll();
        QTest::keyClick(w->Text1, Qt::Key_Delete);
        QTest::keyClicks(w->Text1, QString::fromLatin1(c.digitado));
        reajustar->click();
        EXPECT_EQ(store.dialogs().texts(), c.mensagens);
        if (c.novos.isEmpty()) {
            EXPECT_FALSE(w->calculado());
            // After a refused percentage the focus is back in the box to be corrected, and the new
            // price column still holds the 0 that listing put there.
            EXPECT_EQ(w->focusWidget(), w->Text1);
            EXPECT_EQ(test::colunaDaGrade(*w->grade(), 6), QStringList(3, "0"));
        } else {
            EXPECT_EQ(test::colunaDaGrade(*w->grade(), 6), c.novos);
        }
        // The answer is queued only where the question is expected; in the other cases the list of
        // texts below proves that it was not asked.
        if (c.grava) store.dialogs().answer(Dialogs::Answer::Yes);
        gravar->click();
        QStringList mostradas = c.mensagens;
        if (c.grava)
            mostradas << QStringLiteral("ATENÇÃO, ESTA OPÇÃO VAI ALTERAR OS PREÇOS DE VENDA DOS "
                                        "PRODUTOS ACIMA, DEVO CONTINUAR?");
        EXPECT_EQ(store.dialogs().texts(), mostradas);
        EXPECT_EQ(produto("000000000101").toStdString(), c.agua);
        EXPECT_EQ(produto("101").toStdString(), c.suco);
        EXPECT_EQ(produto("000000000103").toStdString(), c.biscoito);
        // The window is closed so that the next case does not start with the text, direction and
        // computed rows of this one.
        app().windows().unload(QStringLiteral("lrejperc"));
    }
}

TEST_F(LrejpercTest, ComputesFromTheStoredPricesAndAsksByMode) {
    // Prices with four decimals: the cells show them cut to cents.
    inserir("000000000201", "QUEIJO", "BEBIDAS", dinheiroReajuste("1.2345"),
            dinheiroReajuste("2.2345"));
    app().state.itens_configuracao[103] = QStringLiteral("S");
    lrejperc* w = abrir();
    ASSERT_NE(w, nullptr);
    test::abrirJanela(w);
    // Cliente+ takes the sale price from before (sale mode only).
    test::clicar(w, QStringLiteral("&Incluir cliente+"));
    // The stored four decimals decide the result: 2.2345 plus 10% is 2.45795, or 2.46, while the
    // 2.23 shown would give 2.45. For the cost, 1.2345 leads to 1.36 and the 1.23 shown would give
    // 1.35. The second case starts from the row the first one saved, so their order matters.
    struct Caso {
        const char* modo;
        const char* novo;     // column 6, as stored
        const char* pergunta; // the confirmation
        const char* guardado; // PRECOCOMPRA|PRECOVENDA|CLIENTE_MAIS after "&Gravar"
    };
    const Caso casos[] = {
        {"&Venda", "2.46",
         "ATENÇÃO, ESTA OPÇÃO VAI ALTERAR OS PREÇOS DE VENDA DOS PRODUTOS "
         "ACIMA, DEVO CONTINUAR?",
         "12345|24600|22345"},
        {"&Custo", "1.36",
         "ATENÇÃO, ESTA OPÇÃO VAI ALTERAR OS PREÇOS DE CUSTO DOS PRODUTOS "
         "ACIMA, DEVO CONTINUAR?",
         "13600|24600|22345"},
    };
    for (const Caso& c : casos) {
        store.dialogs().clear();
        test::digitarNaCaixa(w->Text2, QStringLiteral("QUEIJO"), Qt::Key_unknown);
        test::clicar(w, QString::fromUtf8(c.modo));
        test::clicar(w, QStringLiteral("&Listar"));
        test::abrirJanela(w);
        test::digitarNaCaixa(w->Text1, QStringLiteral("10"), Qt::Key_unknown);
        test::clicar(w, QStringLiteral("&Reajustar preços usando -->"));
        EXPECT_EQ(test::colunaDaGrade(*w->grade(), 6), QStringList{c.novo}) << c.modo;
        store.dialogs().answer(Dialogs::Answer::Yes);
        test::clicar(w, QStringLiteral("&Gravar"));
        EXPECT_EQ(store.dialogs().texts(), QStringList{QString::fromUtf8(c.pergunta)}) << c.modo;
        EXPECT_EQ(test::linhasDaConsulta(db(), "SELECT PRECOCOMPRA, PRECOVENDA, CLIENTE_MAIS "
                                               "FROM PRODUTOS WHERE COD_PRODUTO = '000000000201'"),
                  QStringList{c.guardado})
            << c.modo;
        test::abrirJanela(w);
    }
}

TEST_F(LrejpercTest, PrintsTheGridWithGroupAndDate) {
    lrejperc* w = abrir();
    ASSERT_NE(w, nullptr);
    reajustar(w, "10");
    const QString texto = imprimirGradeNoPdf(w);
    // The 11.00 exists only as a computed price at this point, so finding it shows that the print
    // takes the grid as it stands, before any save. The title carries the chosen group and the
    // date of the fixed clock.
    esperarTrechos(texto,
                   {"Reajuste de preços em percentual - (Todos) 10/03/2026", "SUCO", "11.00"});
}

TEST_F(LrejpercTest, AProductAnotherMachineChangedIsLeftOutAndNamed) {
    app().state.itens_configuracao[103] = QStringLiteral("S");
    // A second connection to the same data plays the other machine, so its updates reach the table
    // without passing through the window.
    Database outra;
    ASSERT_TRUE(outra.openShared(store.data(QStringLiteral("MERCADO.mdb"))));
    lrejperc* w = abrir();
    ASSERT_NE(w, nullptr);
    struct Caso {
        const char* nome;
        bool custo;
        bool clienteMais;
        const char* antes; // written before "&Listar" (none: "")
        const char* outra; // written by the other machine between "&Listar" and "&Gravar"
        bool recusado;
        const char* suco;      // product 101 after "&Gravar"
        const char* historico; // its TODOSOSPRECOS row ("" when none)
    };
    // A product is refused only when a column this readjust would write has changed since it was
    // listed: the sale price, the cost in cost mode, or cliente+ when that is included. In the
    // fourth case the cost changes in sale mode, so the product is stored, with the margin of
    // 83.33 still taken from the listed cost of 6. In the last, 6.1234 plus 10% is 6.73574, stored
    // as 6.74.
    const Caso casos[] = {
        {"venda mudou", false, false, "", "UPDATE PRODUTOS SET PRECOVENDA = 120000", true,
         "6.00|12.00|0.00|0|0.00|0|nulo|0|1|0", ""},
        {"custo mudou", true, false, "", "UPDATE PRODUTOS SET PRECOCOMPRA = 70000", true,
         "7.00|10.00|0.00|0|0.00|0|nulo|0|1|0", ""},
        {"cliente+ mudou", false, true, "", "UPDATE PRODUTOS SET CLIENTE_MAIS = 90000", true,
         "6.00|10.00|0.00|0|9.00|0|nulo|0|1|0", ""},
        // A column the readjust leaves alone: stored, its history with the cost as it stands.
        {"custo no modo venda", false, false, "", "UPDATE PRODUTOS SET PRECOCOMPRA = 71234", false,
         "7.12|11.00|0.00|0|0.00|83.33||1|1|0",
         "101|SUCO|ACME|2026-03-10 09:30:00|100000|71234|110000|71234"},
        // A cost stored with four decimals is shown to cents but compared as stored.
        {"custo com quatro casas", true, false, "UPDATE PRODUTOS SET PRECOCOMPRA = 61234", "",
         false, "6.74|10.00|0.00|0|0.00|10||1|1|0",
         "101|SUCO|ACME|2026-03-10 09:30:00|100000|61234|100000|67400"},
    };
    for (const Caso& c : casos) {
        db().exec("DELETE FROM PRODUTOS");
        db().exec("DELETE FROM TODOSOSPRECOS");
        db().exec("DELETE FROM MEDIAVENDA");
        for (const ProdutoLrejperc& p : kProdutosLrejperc)
            inserir(QString::fromLatin1(p.codigo), QString::fromUtf8(p.descricao),
                    QString::fromUtf8(p.grupo), dinheiroReajuste(p.custo),
                    dinheiroReajuste(p.venda), dinheiroReajuste(p.clienteMais));
        // The condition is added to both updates, so only product 101 changes and the other two
        // serve as a control.
        const QString onde = QStringLiteral(" WHERE COD_PRODUTO = '101'");
        if (*c.antes) db().exec(QString::fromLatin1(c.antes) + onde);
        store.dialogs().clear();
        w->Option1[c.custo ? 1 : 0]->setChecked(true);
        w->Check3->setChecked(c.clienteMais);
        reajustar(w, "10");
        if (*c.outra) outra.exec(QString::fromLatin1(c.outra) + onde);
        gravar(w);

        EXPECT_EQ(produto("101").toStdString(), c.suco) << c.nome;
        // The anchored pattern picks code 101 alone; a plain search for it would also find
        // 000000000101.
        const QStringList historico = todosOsPrecos().filter(QRegularExpression("^101\\|"));
        EXPECT_EQ(historico.join(""), QString::fromLatin1(c.historico)) << c.nome;
        // The other products are stored all the same.
        EXPECT_EQ(todosOsPrecos().size(), c.recusado ? 2 : 3) << c.nome;
        const QStringList textos = store.dialogs().texts();
        if (c.recusado) {
            ASSERT_EQ(textos.size(), 2) << c.nome;
            EXPECT_EQ(textos.at(1).toStdString(),
                      "Outra máquina alterou estes produtos depois que eles foram lidos; eles "
                      "não foram gravados. Os dados foram lidos de novo.\n101-7 SUCO")
                << c.nome;
            EXPECT_EQ(mediaVenda().filter(QRegularExpression("^101\\|")), QStringList()) << c.nome;
            // The space before the code matters, because 000000000101-7 also ends in 101-7.
            // Nothing in the loop clears the audit, so the refused cases have to stay ahead of the
            // stored ones in the table, whose entries for this product would fail the check.
            for (const QString& a : test::textosAuditoria(store))
                EXPECT_FALSE(a.endsWith(QStringLiteral(" 101-7"))) << c.nome;
        } else {
            EXPECT_EQ(textos.size(), 1) << c.nome;
        }
        // The list is read again: the other machine's prices are shown.
        const QStringList linhas =
            test::linhasDaGrade(*w->grade()).filter(QRegularExpression("^101-7\\|"));
        ASSERT_EQ(linhas.size(), 1) << c.nome;
        // Fields 3 and 4 of the grid row are cost and sale price, the same pair that opens the
        // text of produto(), so one expected value serves for both the table and the screen.
        EXPECT_EQ(linhas.at(0).section('|', 3, 4), QString::fromLatin1(c.suco).section('|', 0, 1))
            << c.nome;
    }
}

} // namespace
