/*
 * Runs the search page of the payables and receivables window against a small finance store and
 * checks what it lists, colours, prints and exports. Each test stores titles through the data
 * layer with novo and pagar, opens the window with abrir, sets the criteria and presses the search
 * button; the result grid is then the source for the listing prints, the workbook and the opening
 * of a title. Dates are offsets from one fixed day, so expected texts can be written out. Titles
 * are listed newest first, with a totals row after them, which explains the order in which the
 * tests store their data.
 */
#include "finance/Form_contas_pagar.h"
#include "finance/conflito_financeiro.h"
#include "finance/listas_financeiro.h"
#include "financeiro_fixture.h"
#include "platform/grid.h"
#include "platform/ini.h"
#include "platform/xlsx_reader.h"
#include "startup/log_financeiro.h"
#include "support/arquivos_teste.h"
#include "support/operador.h"
#include "support/pdf_texto.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <functional>

using namespace kv;
using kv::test::conteudoArquivo;
using kv::titulos::Familia;

namespace {

const QDate kHojePesquisa(2026, 3, 10); // the test store's day

Money reaisPesquisa(const char* texto) {
    return Money::readNumber(QString::fromLatin1(texto));
}

// The day that many days from the test's today, as the window writes dates: dia(-15) is 23/02/2026
// and dia(5) is 15/03/2026.
QString dia(int deslocamento) {
    return kHojePesquisa.addDays(deslocamento).toString(QStringLiteral("dd/MM/yyyy"));
}

// Sends a bare mouse press, which also reaches widgets without a click of their own, such as
// labels and line edits. sendEvent delivers it before returning, so the effect can be checked on
// the next line. kv::test::clicar is a different function that finds a button by its caption.
void clicar(QWidget* w) {
    QMouseEvent e(QEvent::MouseButtonPress, QPointF(1, 1), w->mapToGlobal(QPointF(1, 1)),
                  Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &e);
}

// A title as the search page sees it.
struct Novo {
    const char* numero = "100";
    const char* valor = "100.00";
    int parcelas = 1;
    int dias = 30; // instalment k due kHojePesquisa + (k x dias) + inicio
    // Shifts the whole schedule. With dias at 30, an inicio of -25 puts the first instalment 5
    // days after today, and -40 puts it 10 days before.
    int inicio = 0;
    const char* desconto = "0";
    qint64 plano = 1;
    qint64 sub = 11;
    // Must be 0 or 1: it indexes two-element arrays for suppliers and is added to 7 to give the
    // customer's ID.
    int parte = 0; // index into the parties
    qint64 forma = 1;
    int lancamento = 0; // days from kHojePesquisa
};

class PesquisaTest : public kv::test::FinanceiroFixture {
protected:
    // The codes are written out here instead of being left to the database, because the defaults
    // of Novo and the name choices in novo() refer to them as constants.
    void SetUp() override {
        FinanceiroFixture::SetUp();
        if (HasFatalFailure()) return;
        // Registers: two plans for both families, their sub-accounts, two payment methods.
        fin().exec("INSERT INTO PLANO_CONTAS (CODIGO, DESCRICAO, TIPO, INATIVO) VALUES "
                   "(1, 'DESPESAS FIXAS', 0, 0), (2, 'COMPRAS', 0, 0)");
        fin().exec("INSERT INTO SUB_CONTAS (CODIGO, DESCRICAO, PLANO_CONTAS, INATIVO) VALUES "
                   "(11, 'ALUGUEL', 1, 0), (21, 'MERCADORIAS', 2, 0)");
        fin().exec("INSERT INTO TIPO_PAGAMENTO (INDICE, DESCRICAO, INATIVO) VALUES "
                   "(1, 'BOLETO', 0), (2, 'DINHEIRO', 0)");
        mercado().exec("INSERT INTO FORNECEDORES (CODIGO, FANTASIA, CGC) VALUES "
                       "(1, 'ATACADO UM', '11.111.111/0001-11'), "
                       "(2, 'DISTRIBUIDORA DOIS', '22.222.222/0001-22')");
        // The IDs 7 and 8 are what novo() builds as 7 + parte, and the names must match the ones
        // it stores in the title.
        app().clientes().exec("INSERT INTO clientes (ID, cliente) VALUES (7, 'JOSE DA SILVA'), "
                              "(8, 'MARIA SOUZA')");
        // The prints go to this file in the store's program folder, where textoDoPdf can read them
        // back.
        pdf = store.programFolder() + QStringLiteral("/impressao.pdf");
    }

    // Stores a title with its instalments in the given family and returns its key. The
    // descriptions of plan, sub-account and party are copied into the title next to their codes,
    // so both must describe the same register row for a search by name to make sense.
    qint64 novo(Familia f, const Novo& n) {
        titulos::Titulo t;
        t.titulo = QString::fromLatin1(n.numero);
        t.plano_contas = n.plano;
        t.plano_contas_descricao =
            n.plano == 1 ? QStringLiteral("DESPESAS FIXAS") : QStringLiteral("COMPRAS");
        t.sub_contas = n.sub;
        t.sub_contas_descricao =
            n.sub == 11 ? QStringLiteral("ALUGUEL") : QStringLiteral("MERCADORIAS");
        if (f == Familia::Pagar) {
            const char* const ids[] = {"11.111.111/0001-11", "22.222.222/0001-22"};
            const char* const nomes[] = {"ATACADO UM", "DISTRIBUIDORA DOIS"};
            t.parte_id = QString::fromLatin1(ids[n.parte]);
            t.parte_descricao = QString::fromLatin1(nomes[n.parte]);
        } else {
            t.parte_id = QString::number(7 + n.parte);
            t.parte_descricao =
                n.parte == 0 ? QStringLiteral("JOSE DA SILVA") : QStringLiteral("MARIA SOUZA");
        }
        t.data = kHojePesquisa.addDays(n.lancamento);
        t.descricao = QStringLiteral("conta do mes");
        t.forma_pagamento = n.forma;
        t.valor_total = reaisPesquisa(n.valor);
        t.desconto = reaisPesquisa(n.desconto);
        // The discount goes into the split as well as into the title. The start date carries
        // inicio, so with 30 days between instalments and an inicio of -35 two instalments fall
        // due at -5 and +25 days.
        return titulos::gravarNovo(fin(), f, t,
                                   titulos::dividir(t.valor_total, t.desconto, n.parcelas, n.dias,
                                                    kHojePesquisa.addDays(n.inicio)));
    }

    // Pays an instalment in full or in part, dated today. It returns nothing because ASSERT_EQ can
    // be used only in a void function; a refused payment fails the test, but the caller carries
    // on.
    void pagar(Familia f, qint64 indice, int parcela, const char* valor) {
        ASSERT_EQ(titulos::baixar(fin(), f, indice, parcela, reaisPesquisa(valor), kHojePesquisa,
                                  kHojePesquisa)
                      .estado,
                  titulos::ResultadoBaixa::Estado::Gravada);
    }

    // The window in the family's mode on its search page.
    Form_contas_pagar* abrir(Familia f) {
        // -1 opens the window for payables and 0 for receivables. It is set before the window is
        // fetched, so changing family within a test needs the loaded window unloaded first.
        app().state.modo_contas_pagar = f == Familia::Pagar ? -1 : 0;
        auto* w = app().windows().get<Form_contas_pagar>(QStringLiteral("Form_contas_pagar"));
        // Set before a test can print, so that the output lands in a file and not on a printer.
        w->setDestinoImpressao(pdf);
        w->Ir_pesquisar();
        return w;
    }

    static void escolherItem(QComboBox* lista, const QString& texto) {
        // Starts at 1, so the list's first entry is not considered. Items are compared through
        // textoDoItem because the raw item text may hold more than the name. The first match wins,
        // and a missing name fails the test without stopping it.
        for (int i = 1; i < lista->count(); ++i)
            if (listas::textoDoItem(lista->itemText(i)) == texto) {
                lista->setCurrentIndex(i);
                return;
            }
        ADD_FAILURE() << "no item " << texto.toStdString();
    }

    // The keys of the titles listed, in order, without the totals row.
    static QList<qint64> listados(Form_contas_pagar* w) {
        QList<qint64> k;
        for (int r = 1; r <= w->grid_pesquisa->maxRows(); ++r)
            if (!w->grid_pesquisa->text(r, 10).isEmpty())
                k << w->grid_pesquisa->text(r, 10).toLongLong();
        return k;
    }

    // Grid columns count from 1 but the returned list counts from 0: element 10 is grid column 11,
    // what remains to be paid.
    static QStringList linha(Form_contas_pagar* w, int r) {
        QStringList t;
        for (int c = 1; c <= 12; ++c)
            t << w->grid_pesquisa->text(r, c);
        return t;
    }

    QString logFinanceiro() {
        return QString::fromLatin1(conteudoArquivo(app().paths().programFolder() +
                                                   QLatin1Char('/') +
                                                   QString::fromLatin1(kLogFinanceiro)));
    }

    QString pdf;
};

// Nothing typed lists the titles due from 15 days ago to 15 days ahead; a title number lists
// every title of that number whatever else is chosen; the status options, the lists and the
// launch dates narrow the search.
TEST_F(PesquisaTest, SearchCriteria) {
    // The first instalment falls at inicio + 30 days, so this title is due 30 days ago. Its launch
    // 90 days ago keeps it out of the launch range searched further down.
    const qint64 a1Velho = novo(Familia::Pagar, {.numero = "A1", .inicio = -60, .lancamento = -90});
    const qint64 b2 =
        novo(Familia::Pagar,
             {.numero = "B2", .inicio = -35, .plano = 2, .sub = 21, .parte = 1, .forma = 2});
    const qint64 c3 = novo(Familia::Pagar, {.numero = "C3", .inicio = -20});
    pagar(Familia::Pagar, c3, 1, "100.00");
    const qint64 d4 = novo(Familia::Pagar, {.numero = "D4", .inicio = 10, .lancamento = -5});
    const qint64 a1Novo = novo(Familia::Pagar, {.numero = "A1", .inicio = -25, .lancamento = -1});
    // Due: A1 old -30 days, B2 -5, C3 +10 (paid), D4 +40, A1 new +5.
    ASSERT_EQ(titulos::marcarAtrasados(fin(), Familia::Pagar, kHojePesquisa), 2);
    ASSERT_EQ(titulos::ler(fin(), Familia::Pagar, b2)->status, titulos::kAtrasado);
    Form_contas_pagar* w = abrir(Familia::Pagar);

    struct Caso {
        const char* nome;
        std::function<void(Form_contas_pagar*)> preencher;
        QList<qint64> esperados;
    };
    // Despite its name it fills in a due range, 60 days either way. That is wide enough for each
    // of the five titles, from 30 days ago to 40 days ahead, so the status option alone decides
    // the result.
    const auto semDatas = [](Form_contas_pagar* w) {
        w->Text1[9]->setText(dia(-60));
        w->Text1[10]->setText(dia(60));
    };
    // Expected keys stand newest first, so the order is checked along with the content. The
    // sub-account and payment-method cases type no date and still expect D4 (+40 days) and the old
    // A1 (-30 days): choosing from a list lifts the default range of 15 days.
    const Caso casos[] = {
        {"nothing typed: due within 15 days", [](Form_contas_pagar*) {}, {a1Novo, c3, b2}},
        {"a number alone, whatever the rest",
         [](Form_contas_pagar* w) {
             // The blanks around the number must be ignored. The other two choices would each rule
             // out both A1 titles, which are unpaid and belong to the other plan, so finding them
             // shows that the number overrides the rest.
             w->Text1[7]->setText(QStringLiteral(" A1 "));
             w->Option1[0]->setChecked(true);
             escolherItem(w->Combo1[6], QStringLiteral("COMPRAS"));
         },
         {a1Novo, a1Velho}},
        {"Em aberto: open and overdue",
         [&](Form_contas_pagar* w) {
             semDatas(w);
             w->Option1[2]->setChecked(true);
         },
         {a1Novo, d4, b2, a1Velho}},
        {"Atrasado: only overdue",
         [&](Form_contas_pagar* w) {
             semDatas(w);
             w->Option1[1]->setChecked(true);
         },
         {b2, a1Velho}},
        {"Pago", [](Form_contas_pagar* w) { w->Option1[0]->setChecked(true); }, {c3}},
        {"Ambos, due range typed as ddmmyy",
         [](Form_contas_pagar* w) {
             // Six digits are read as day, month and year: 01/03/2026 to 31/03/2026. The new A1
             // (15/03), C3 (20/03) and B2 (05/03) fall inside, while D4 (19/04) and the old A1
             // (08/02) fall outside.
             w->Text1[9]->setText(QStringLiteral("010326"));
             w->Text1[10]->setText(QStringLiteral("310326"));
             w->Option1[3]->setChecked(true);
         },
         {a1Novo, c3, b2}},
        {"plan, no date filled in",
         [](Form_contas_pagar* w) { escolherItem(w->Combo1[6], QStringLiteral("COMPRAS")); },
         {b2}},
        {"sub-account",
         [](Form_contas_pagar* w) { escolherItem(w->Combo1[5], QStringLiteral("ALUGUEL")); },
         {a1Novo, d4, c3, a1Velho}},
        {"party",
         [](Form_contas_pagar* w) {
             escolherItem(w->Combo1[7], QStringLiteral("DISTRIBUIDORA DOIS"));
         },
         {b2}},
        {"payment method",
         [](Form_contas_pagar* w) { escolherItem(w->Combo1[8], QStringLiteral("BOLETO")); },
         {a1Novo, d4, c3, a1Velho}},
        {"launch range",
         [](Form_contas_pagar* w) {
             // Both ends count: D4 was launched 5 days ago and the new A1 yesterday. D4 is due in
             // 40 days and still listed, so a launch range also lifts the default due range.
             w->Text1[8]->setText(dia(-5));
             w->Text1[11]->setText(dia(-1));
         },
         {a1Novo, d4}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        w->Ir_pesquisar();
        for (QRadioButton* o : w->Option1) {
            // Qt does not let the checked button of an exclusive group be unchecked, so
            // exclusivity is lifted while the option is cleared. Otherwise a case would inherit
            // the status chosen by the one before.
            o->setAutoExclusive(false);
            o->setChecked(false);
            o->setAutoExclusive(true);
        }
        c.preencher(w);
        w->Command6->click();
        EXPECT_EQ(listados(w), c.esperados);
        // One row more than the titles found, for the totals row.
        EXPECT_EQ(w->grid_pesquisa->maxRows(), c.esperados.size() + 1);
    }
    EXPECT_TRUE(dialogos().messages.isEmpty()) << dialogos().texts().join('|').toStdString();

    // The default range shows in the due-date fields; a typed date is written back in full.
    w->Ir_pesquisar();
    w->Command6->click();
    // Ten March less 15 days and plus 15 days. The launch date stays empty, which also shows that
    // returning to the search page cleared what the last case typed there.
    EXPECT_EQ(w->Text1[9]->text(), QStringLiteral("23/02/2026"));
    EXPECT_EQ(w->Text1[10]->text(), QStringLiteral("25/03/2026"));
    EXPECT_TRUE(w->Text1[8]->text().isEmpty());
    w->Text1[9]->setText(QStringLiteral("010326"));
    w->Command6->click();
    EXPECT_EQ(w->Text1[9]->text(), QStringLiteral("01/03/2026"));

    // Nothing found: the grid is emptied without a message.
    w->Text1[7]->setText(QStringLiteral("ZZ"));
    w->Command6->click();
    // Not even a totals row remains, so zero rows means an empty result. The print and export
    // buttons are tested against that state below.
    EXPECT_EQ(w->grid_pesquisa->maxRows(), 0);
    EXPECT_TRUE(dialogos().messages.isEmpty());
}

TEST_F(PesquisaTest, TitleNumberHidesTheOtherCriteria) {
    Form_contas_pagar* w = abrir(Familia::Pagar);
    // The window has to be shown, because isVisible() is false for a child of a hidden window and
    // the first loop would pass for the wrong reason.
    w->show();
    w->Text1[7]->setText(QStringLiteral("9"));
    // The criteria vanish as soon as the number is typed, with no search run. The casts give the
    // different widget classes one common type for the loop's list.
    for (QWidget* c : {static_cast<QWidget*>(w->Combo1[5]), static_cast<QWidget*>(w->Combo1[8]),
                       static_cast<QWidget*>(w->Text1[8]), static_cast<QWidget*>(w->Text1[11]),
                       static_cast<QWidget*>(w->Command5[3]), static_cast<QWidget*>(w->Option1[3]),
                       static_cast<QWidget*>(w->Label1[12]), static_cast<QWidget*>(w->Label1[20])})
        EXPECT_FALSE(c->isVisible()) << c->objectName().toStdString();
    EXPECT_TRUE(w->Command6->isVisible());
    // Emptying the number brings the criteria back; the search button was there throughout.
    w->Text1[7]->clear();
    for (QWidget* c : {static_cast<QWidget*>(w->Combo1[5]), static_cast<QWidget*>(w->Text1[11]),
                       static_cast<QWidget*>(w->Option1[3]), static_cast<QWidget*>(w->Label1[20])})
        EXPECT_TRUE(c->isVisible()) << c->objectName().toStdString();
    EXPECT_TRUE(w->Command6->isVisible());
}

// The calendar button of a date field writes the day clicked into that field; a click on a
// column title sorts every row, the totals row among them.
TEST_F(PesquisaTest, CalendarAndColumnSort) {
    // Stored as B and then A, so the search lists A, B and the totals row. The sort below
    // therefore has to move the totals row to be noticed.
    novo(Familia::Pagar, {.numero = "B", .inicio = -25});
    novo(Familia::Pagar, {.numero = "A", .inicio = -20});
    Form_contas_pagar* w = abrir(Familia::Pagar);
    w->show();
    for (int b : {0, 1, 2, 3}) {
        SCOPED_TRACE(b);
        // Calendar button b belongs to field 8 + b. Each turn uses a different day (b + 1), so a
        // date written to the wrong field would show up.
        const int campo = std::array{8, 9, 10, 11}[static_cast<size_t>(b)];
        w->Command5[b]->click();
        ASSERT_TRUE(w->data_03->isVisible());
        w->data_03->setSelectedDate(kHojePesquisa.addDays(b + 1));
        // setSelectedDate does not emit clicked, so the signal is sent by hand. Choosing a day
        // must also close the calendar and put its selection back on today, ready for the next
        // field.
        emit w->data_03->clicked(kHojePesquisa.addDays(b + 1));
        EXPECT_EQ(w->Text1[campo]->text(), dia(b + 1));
        EXPECT_FALSE(w->data_03->isVisible());
        EXPECT_EQ(w->data_03->selectedDate(), kHojePesquisa);
    }
    // Clears the four dates the loop has just written; they would otherwise narrow this search.
    w->Ir_pesquisar();
    w->Command6->click();
    ASSERT_EQ(w->grid_pesquisa->maxRows(), 3);
    // Header sections count from 0, so section 0 is grid column 1, the title number. The totals
    // row has that cell empty, and an empty text sorts before A and B.
    emit w->grid_pesquisa->horizontalHeader()->sectionClicked(0);
    EXPECT_EQ(w->grid_pesquisa->text(1, 5), QStringLiteral("Total-> Contas a pagar"));
    EXPECT_EQ(w->grid_pesquisa->text(2, 1), QStringLiteral("A"));
    EXPECT_EQ(w->grid_pesquisa->text(3, 1), QStringLiteral("B"));
}

TEST_F(PesquisaTest, IncompleteDateRangesAreRefused) {
    novo(Familia::Pagar, {});
    Form_contas_pagar* w = abrir(Familia::Pagar);
    struct Caso {
        int preenchido;
        int foco;
        const char* mensagem;
    };
    // Each case fills one end of a range and expects the focus on the other. Fields 8 and 11 are
    // the start and end of the launch range, 9 and 10 those of the due range.
    const Caso casos[] = {{11, 8, "Preencha o lançamento inicial"},
                          {8, 11, "Preencha o lançamento final"},
                          {10, 9, "Preencha o Vencimento inicial"},
                          {9, 10, "Preencha o vencimento final"}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.mensagem);
        w->Ir_pesquisar();
        dialogos().clear();
        // One end is enough to refuse the search: the grid must stay empty, without falling back
        // on the default range for the missing end.
        w->Text1[c.preenchido]->setText(dia(0));
        w->Command6->click();
        ASSERT_EQ(dialogos().messages.size(), 1);
        const Dialogs::Message& m = dialogos().messages.first();
        EXPECT_EQ(m.text, QString::fromUtf8(c.mensagem));
        EXPECT_EQ(m.title, QStringLiteral("TorvaleQX"));
        EXPECT_EQ(m.icon, Dialogs::Icon::Critical);
        EXPECT_EQ(w->focusWidget(), w->Text1[c.foco]);
        EXPECT_EQ(w->grid_pesquisa->maxRows(), 0);
    }
    // A day that does not exist is no date.
    w->Ir_pesquisar();
    dialogos().clear();
    // Both ends are filled in here, so the refusal can come only from the impossible day and not
    // from a missing date.
    w->Text1[9]->setText(QStringLiteral("31/02/2026"));
    w->Text1[10]->setText(dia(0));
    w->Command6->click();
    EXPECT_EQ(dialogos().texts(), QStringList{QStringLiteral("Data inválida")});
    EXPECT_EQ(w->grid_pesquisa->maxRows(), 0);
}

// What remains (net less payments) and the next open instalment, in both families.
TEST_F(PesquisaTest, RemainingAndNextInstalment) {
    for (Familia f : {Familia::Pagar, Familia::Receber}) {
        SCOPED_TRACE(f == Familia::Pagar ? "payables" : "receivables");
        // T2 has 30.00 paid of 100.00: 70.00 remains, but the next instalment still shows its full
        // 100.00. T3 owes 90.00 after its discount and is settled, so it shows no next instalment
        // yet keeps its due date. T4 has its first of two instalments paid, so value and date move
        // on to the second, due in 60 days.
        const struct {
            const char* numero;
            Novo titulo;
            std::vector<std::pair<int, const char*>> pagamentos;
            QString restante, proxParcela, proxVencimento;
        } linhas[] = {
            {"T1", {.numero = "T1"}, {}, "100.00", "100.00", dia(30)},
            {"T2", {.numero = "T2"}, {{1, "30.00"}}, "70.00", "100.00", dia(30)},
            {"T3", {.numero = "T3", .desconto = "10.00"}, {{1, "90.00"}}, "0.00", "", dia(30)},
            {"T4",
             {.numero = "T4", .valor = "200.00", .parcelas = 2},
             {{1, "100.00"}},
             "100.00",
             "100.00",
             dia(60)},
        };
        for (const auto& l : linhas) {
            const qint64 k = novo(f, l.titulo);
            for (const auto& [parcela, valor] : l.pagamentos)
                pagar(f, k, parcela, valor);
        }
        Form_contas_pagar* w = abrir(f);
        w->Text1[9]->setText(dia(-100));
        w->Text1[10]->setText(dia(100));
        w->Command6->click();
        ASSERT_EQ(w->grid_pesquisa->maxRows(), 5);
        for (int i = 0; i < 4; ++i) {
            // The table is in order of storing and the grid is newest first, so row 1 is T4 and
            // row 4 is T1.
            const auto& l = linhas[3 - i]; // newest first
            const QStringList cel = linha(w, i + 1);
            SCOPED_TRACE(l.numero);
            EXPECT_EQ(cel[0], QString::fromLatin1(l.numero));
            EXPECT_EQ(cel[10], l.restante);
            EXPECT_EQ(cel[11], l.proxParcela);
            EXPECT_EQ(cel[8], l.proxVencimento);
        }
        EXPECT_EQ(w->grid_pesquisa->text(0, 5),
                  f == Familia::Pagar ? QStringLiteral("Fornecedor") : QStringLiteral("Cliente"));
        EXPECT_EQ(w->grid_pesquisa->text(1, 5), f == Familia::Pagar
                                                    ? QStringLiteral("ATACADO UM")
                                                    : QStringLiteral("JOSE DA SILVA"));
        // The totals row.
        const QStringList totais = linha(w, 5);
        EXPECT_EQ(totais[4], f == Familia::Pagar ? QStringLiteral("Total-> Contas a pagar")
                                                 : QStringLiteral("Total-> Contas a Receber"));
        // The total is gross, with T3's discount not taken off: 100 + 100 + 100 + 200 = 500.00.
        // What remains is net of discount and payments: 100 + 70 + 0 + 100 = 270.00.
        EXPECT_EQ(totais[5], QStringLiteral("500.00"));
        EXPECT_EQ(totais[6], QStringLiteral(">>>>>>>>>"));
        EXPECT_EQ(totais[8], QStringLiteral("Resta:"));
        EXPECT_EQ(totais[10], QStringLiteral("270.00"));
        // Columns 8 and 10 hold the status and the key. They are hidden from the operator but
        // still filled, and listados() reads the keys from there.
        EXPECT_TRUE(w->grid_pesquisa->isColHidden(8));
        EXPECT_TRUE(w->grid_pesquisa->isColHidden(10));
        // The mode is set before the window loads, so the payables window is unloaded to let the
        // next pass open one for receivables.
        app().windows().unload(QStringLiteral("Form_contas_pagar"));
    }
}

// A row double-clicked whose title another machine deleted since the search: the operator is
// told, stays on the results, which lose that row, and the title shown before is not offered
// for payment in its place.
TEST_F(PesquisaTest, ATitleDeletedSinceTheSearchOpensNothingInItsPlace) {
    novo(Familia::Pagar, {.numero = "A", .inicio = -25});
    const qint64 b = novo(Familia::Pagar, {.numero = "B", .inicio = -20});
    Form_contas_pagar* w = abrir(Familia::Pagar);
    kv::test::abrirJanela(w);
    // The qualified helpers press a button by its caption and double-click a cell like an
    // operator. The clicar of this file takes a widget and would not fit here.
    kv::test::clicar(w, QStringLiteral("&Pesquisar"));
    ASSERT_EQ(w->grid_pesquisa->text(2, 1), QStringLiteral("A"));
    // A is opened first so that its data is on the title page. If opening B failed without being
    // noticed, A would be what the operator saw and could pay.
    kv::test::duploCliqueCelula(w->grid_pesquisa, 2, 1);
    ASSERT_EQ(w->Text1[0]->text(), QStringLiteral("A"));
    kv::test::clicar(w, QStringLiteral("Voltar"));
    // Done through the data layer, behind the window's back: its grid still has a row for B with a
    // key that no longer exists.
    ASSERT_TRUE(titulos::excluir(fin(), Familia::Pagar, b)); // the other machine
    dialogos().clear();

    kv::test::duploCliqueCelula(w->grid_pesquisa, 1, 1);
    EXPECT_EQ(dialogos().texts(), QStringList{financeiro::mensagemTituloExcluido()});
    EXPECT_TRUE(w->Frame5->isVisible());
    EXPECT_FALSE(w->Command2[0]->isVisible());
    // The row of the deleted title is gone and A has moved up to row 1, so a second double-click
    // cannot hit the same missing title.
    EXPECT_EQ(listados(w).size(), 1);
    EXPECT_EQ(w->grid_pesquisa->text(1, 1), QStringLiteral("A"));
    EXPECT_EQ(w->Command1[3]->text(), QStringLiteral("&Sair"));
}

// Past due is red, paid is green even past due; the rest keeps the grid's colour.
TEST_F(PesquisaTest, RowColours) {
    const qint64 pagoVencido = novo(Familia::Receber, {.numero = "P", .inicio = -40});
    // Due 10 days ago like the next title but paid in full, so the two differ in colour by the
    // payment alone.
    pagar(Familia::Receber, pagoVencido, 1, "100.00");
    novo(Familia::Receber, {.numero = "V", .inicio = -40});
    novo(Familia::Receber, {.numero = "F", .inicio = -20});
    // Instalment 1 overdue but paid, instalment 2 still to come: the next due date counts.
    const qint64 emDia =
        novo(Familia::Receber, {.numero = "E", .valor = "200.00", .parcelas = 2, .inicio = -35});
    pagar(Familia::Receber, emDia, 1, "100.00");
    Form_contas_pagar* w = abrir(Familia::Receber);
    w->Text1[9]->setText(dia(-60));
    w->Text1[10]->setText(dia(60));
    w->Command6->click();
    ASSERT_EQ(w->grid_pesquisa->maxRows(), 5);
    // The colours are compared exactly, so a change of shade in the window has to be made here
    // too. An invalid QColor() stands for a cell without a colour of its own.
    const QColor verde(0, 255, 0);
    const QColor vermelho(255, 0, 0);
    const struct {
        int linha;
        const char* titulo;
        QColor cor;
    } esperado[] = {{1, "E", QColor()}, {2, "F", QColor()}, {3, "V", vermelho}, {4, "P", verde}};
    // Newest first again. E's paid instalment was due 5 days ago and its open one is due in 25, so
    // the row stays uncoloured.
    for (const auto& e : esperado) {
        SCOPED_TRACE(e.titulo);
        EXPECT_EQ(w->grid_pesquisa->text(e.linha, 1), QString::fromLatin1(e.titulo));
        // The first, a middle and the last column stand for the row, since the colour has to run
        // across its whole width.
        for (int c : {1, 6, 12})
            EXPECT_EQ(w->grid_pesquisa->backColor(e.linha, c), e.cor);
    }
    // Row 5 is the totals row, which takes no colour even with an overdue title in the list.
    EXPECT_FALSE(w->grid_pesquisa->backColor(5, 1).isValid());
}

// The three layouts of the listing print, read back from the PDF; the columns left out come
// back with their widths afterwards, Status and Indice stay hidden.
TEST_F(PesquisaTest, ListingPrints) {
    // Due 15/03/2026 and 20/03/2026, both inside the default range, and from different suppliers.
    // Together they make the 150.00 that two of the layouts show as total and the third must not.
    novo(Familia::Pagar, {.numero = "NUM-77", .inicio = -25});
    novo(Familia::Pagar, {.numero = "NUM-88", .valor = "50.00", .inicio = -20, .parte = 1});
    Form_contas_pagar* w = abrir(Familia::Pagar);
    w->Command6->click();
    ASSERT_EQ(w->grid_pesquisa->maxRows(), 3);
    // A sort by a column title puts the totals row first: the due-date listing still leaves
    // it out and lists every title.
    w->grid_pesquisa->sortByColumn(1);
    ASSERT_TRUE(w->grid_pesquisa->text(1, 1).isEmpty());
    using L = Form_contas_pagar::Layout;
    // The absent texts matter as much as the present ones: they show that a layout really drops
    // its columns. ABERTO is the status of both titles, so finding it would mean a hidden column
    // was printed.
    const struct {
        L layout;
        QStringList presentes;
        QStringList ausentes;
    } casos[] = {
        {L::Geral,
         {"MERCADO DO TESTE", "Relatório geral", "10/03/2026", "NUM-77", "Plano de contas",
          "Data Lanç.", "Prox. Parcela", "Total-> Contas a pagar", "150.00",
          "Resta:", "Desenvolvido por Velintra.", "Página 1"},
         {"Indice", "ABERTO"}},
        {L::Resumido,
         {"Relatório resumido", "10/03/2026", "NUM-77", "Sub Contas", "DISTRIBUIDORA DOIS",
          "Total-> Contas a pagar", "150.00"},
         {"Plano de contas", "DESPESAS FIXAS", "V. Restante", "Prox. Venc", "Resta:"}},
        {L::Vencimentos,
         {"Relatório de vencimentos de: 23/02/2026 até 25/03/2026", "Prox. Venc", "Sub Contas",
          "ATACADO UM", "15/03/2026", "100.00", "DISTRIBUIDORA DOIS", "20/03/2026", "50.00"},
         {"NUM-77", "Titulo", "Plano de contas", "Total->", "Resta:", "150.00"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(static_cast<int>(c.layout));
        // Without this a print that wrote nothing would be checked against the file of the layout
        // before it.
        QFile::remove(pdf);
        dialogos().clear();
        w->Command1[5]->click();
        // The window is never shown in this test, so isVisible() would be false. isVisibleTo(w)
        // tells whether the frame would be seen if the window were.
        ASSERT_TRUE(w->Frame7->isVisibleTo(w));
        // A layout's enum value is also the index of its button, so reordering either one breaks
        // this pairing.
        w->Command8[static_cast<int>(c.layout)]->click();
        EXPECT_FALSE(w->Frame7->isVisibleTo(w));
        const QString texto = kv::test::textoDoPdf(pdf);
        for (const QString& t : c.presentes)
            EXPECT_TRUE(texto.contains(t)) << t.toStdString() << "\n" << texto.toStdString();
        for (const QString& t : c.ausentes)
            EXPECT_FALSE(texto.contains(t)) << t.toStdString() << "\n" << texto.toStdString();
        ASSERT_EQ(dialogos().messages.size(), 1);
        EXPECT_EQ(dialogos().messages.first().text, QStringLiteral("Impressão ok"));
        EXPECT_EQ(dialogos().messages.first().title, QStringLiteral("TorvaleQX"));
        EXPECT_EQ(dialogos().messages.first().icon, Dialogs::Icon::Information);
        // Checked after each layout, because a column left hidden by one print would be missing
        // from the grid and from the next print.
        for (int col = 1; col <= 12; ++col)
            EXPECT_EQ(w->grid_pesquisa->isColHidden(col), col == 8 || col == 10) << col;
        EXPECT_EQ(w->grid_pesquisa->maxRows(), 3);
    }
    // Each print leaves one audit line, with the same text whatever the layout.
    EXPECT_EQ(auditoria(),
              QStringList(3, QStringLiteral("Impresso de relatório no Contas a pagar")));
}

// "Vencimentos" needs both due dates and a status that leaves titles to be paid.
TEST_F(PesquisaTest, DueDateLayoutOnlyForADueRangeOfTitlesToPay) {
    // Something for every status within a month of today.
    novo(Familia::Pagar, {.inicio = -25});
    novo(Familia::Pagar, {.inicio = -35});
    ASSERT_EQ(titulos::marcarAtrasados(fin(), Familia::Pagar, kHojePesquisa), 1);
    pagar(Familia::Pagar, novo(Familia::Pagar, {.inicio = -20}), 1, "100.00");
    Form_contas_pagar* w = abrir(Familia::Pagar);
    // Options 1 (overdue) and 2 (open) leave titles to pay, as does no option at all. Options 0
    // (paid) and 3 (both) do not qualify. The last case fails on the missing end date alone.
    const struct {
        int opcao; // -1: none
        bool apagarVencimentoFinal;
        bool habilitado;
    } casos[] = {{-1, false, true}, {1, false, true},  {2, false, true},
                 {0, false, false}, {3, false, false}, {-1, true, false}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.opcao);
        w->Ir_pesquisar();
        for (QRadioButton* o : w->Option1) {
            o->setAutoExclusive(false);
            o->setChecked(false);
            o->setAutoExclusive(true);
        }
        if (c.opcao >= 0) w->Option1[c.opcao]->setChecked(true);
        w->Text1[9]->setText(dia(-30));
        w->Text1[10]->setText(dia(30));
        w->Command6->click();
        ASSERT_GT(w->grid_pesquisa->maxRows(), 0);
        // Cleared after the search and before the print button is pressed: the fields are judged
        // as they stand when the choice opens, not as they were when the list was made.
        if (c.apagarVencimentoFinal) w->Text1[10]->clear();
        w->Command1[5]->click();
        EXPECT_TRUE(w->Frame7->isVisibleTo(w));
        // Button 0 is the due-date layout. The other two stay enabled in every case, since they
        // need nothing but a result.
        EXPECT_EQ(w->Command8[0]->isEnabled(), c.habilitado);
        EXPECT_TRUE(w->Command8[1]->isEnabled());
        EXPECT_TRUE(w->Command8[2]->isEnabled());
        // A click on a search field puts the choice away.
        clicar(w->Text1[8]);
        EXPECT_FALSE(w->Frame7->isVisibleTo(w));
    }
}

TEST_F(PesquisaTest, EmptyResultPrintsAndExportsNothing) {
    Form_contas_pagar* w = abrir(Familia::Pagar);
    // A number that no title has, so the grid is emptied without a message and any message seen
    // below comes from the buttons.
    w->Text1[7]->setText(QStringLiteral("nenhum"));
    w->Command6->click();
    ASSERT_EQ(w->grid_pesquisa->maxRows(), 0);
    // Button 5 prints and button 6 exports. Each has its own wording, and the layout choice must
    // not open for either.
    const struct {
        int botao;
        const char* mensagem;
    } casos[] = {{5, "Realize uma pesquisa antes de impriir!"},
                 {6, "Realize uma pesquisa antes de exportar!"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.mensagem);
        dialogos().clear();
        w->Command1[c.botao]->click();
        ASSERT_EQ(dialogos().messages.size(), 1);
        EXPECT_EQ(dialogos().messages.first().text, QString::fromUtf8(c.mensagem));
        EXPECT_EQ(dialogos().messages.first().icon, Dialogs::Icon::Information);
        EXPECT_FALSE(w->Frame7->isVisibleTo(w));
    }
    // Nothing may have been written, opened or audited: the refusal comes before any work is done.
    EXPECT_FALSE(QFile::exists(pdf));
    EXPECT_TRUE(processos.opened.isEmpty());
    EXPECT_TRUE(auditoria().isEmpty());
}

// A print that fails says why, is logged under its routine, and is neither audited nor
// reported as done.
TEST_F(PesquisaTest, FailedPrintIsNotReportedAsDone) {
    novo(Familia::Pagar, {.inicio = -25});
    Form_contas_pagar* w = abrir(Familia::Pagar);
    w->Command6->click();
    // The folder does not exist, so the PDF cannot be created. This replaces the path that abrir()
    // set.
    w->setDestinoImpressao(store.programFolder() + QStringLiteral("/nao/existe/lista.pdf"));
    // Called directly, without going through the layout buttons, since the failure lies in the
    // printing itself.
    w->Imprimir_financeiro(Form_contas_pagar::Layout::Geral);
    ASSERT_EQ(dialogos().messages.size(), 1);
    // Only the prefix is checked, because the rest is the reason given for the failure.
    EXPECT_TRUE(dialogos().messages.first().text.startsWith(QStringLiteral("Ocorreu o erro: ")));
    EXPECT_FALSE(dialogos().shown(QStringLiteral("Impressão ok")));
    EXPECT_TRUE(auditoria().isEmpty());
    EXPECT_TRUE(logFinanceiro().contains(QStringLiteral("Sub Imprimir_financeiro")))
        << logFinanceiro().toStdString();
}

// The instalments of a title of 1500.00 in three, one paid: a black totals row with the gross
// value and the sums, gone again after the print.
TEST_F(PesquisaTest, InstalmentPrint) {
    // Three instalments of 500.00, due in 10, 40 and 70 days. The first is paid below, which
    // leaves 1000.00.
    const qint64 k = novo(Familia::Pagar,
                          {.numero = "NF-1500", .valor = "1500.00", .parcelas = 3, .inicio = -20});
    pagar(Familia::Pagar, k, 1, "500.00");
    Form_contas_pagar* w = abrir(Familia::Pagar);
    w->Text1[7]->setText(QStringLiteral("NF-1500"));
    w->Command6->click();
    // Row 1 is the only title found, so opening it fills the instalment grid that Command7 prints.
    w->abrirTitulo(1);
    ASSERT_EQ(w->indiceAberto(), k);
    ASSERT_EQ(w->grid_parcelas->maxRows(), 3);
    dialogos().clear();
    w->Command7->click();

    const QString texto = kv::test::textoDoPdf(pdf);
    // The totals are looked for on their own line of the text, since the same amounts also occur
    // in the instalment rows and in the heading.
    QString linhaTotais;
    for (const QString& l : texto.split(QLatin1Char('\n')))
        if (l.contains(QStringLiteral("Totais"))) linhaTotais = l;
    EXPECT_FALSE(linhaTotais.isEmpty()) << texto.toStdString();
    // The gross value, the sum paid and the sum remaining: 1500.00 less 500.00 leaves 1000.00.
    for (const char* valor : {"1500.00", "500.00", "1000.00"})
        EXPECT_TRUE(linhaTotais.contains(QString::fromLatin1(valor)))
            << valor << " in: " << linhaTotais.toStdString();
    for (const char* t : {"MERCADO DO TESTE", "Fornecedor >> ATACADO UM",
                          "Parcelas ref. ao título NF-1500 Valor 1500.00 de Contas a pagar",
                          "10/03/2026", "Desenvolvido por Velintra.", "Página 1"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(t))) << t << "\n" << texto.toStdString();
    EXPECT_FALSE(texto.contains(QStringLiteral("Indice")));

    EXPECT_EQ(w->grid_parcelas->maxRows(), 3);
    // Goes one row past the three instalments, to where the totals row stood during the print, so
    // that text left behind there would be found as well.
    for (int r = 1; r <= 4; ++r)
        for (int c = 1; c <= w->grid_parcelas->maxCols(); ++c)
            EXPECT_NE(w->grid_parcelas->text(r, c), QStringLiteral("Totais"));
    EXPECT_TRUE(w->grid_parcelas->isColHidden(7));
    EXPECT_EQ(dialogos().texts(), QStringList{QStringLiteral("Impressão ok")});
    EXPECT_EQ(auditoria(), QStringList{QStringLiteral("Impresso de parcelas no Contas a pagar")});

    // In black and white, as well.
    QFile::remove(pdf);
    // Printed a second time with the option on. The totals row must still appear, be removed again
    // afterwards and leave a second audit line.
    w->Check1->setChecked(true);
    w->Command7->click();
    EXPECT_TRUE(kv::test::textoDoPdf(pdf).contains(QStringLiteral("Totais")));
    EXPECT_EQ(w->grid_parcelas->maxRows(), 3);
    EXPECT_EQ(auditoria().size(), 2);
}

// The black-and-white option: the legend "Em aberto" shows it, a click keeps it for the
// operator in c:\tvl\mantem.ini, and the next opening reads it back.
TEST_F(PesquisaTest, BlackAndWhiteOptionPerOperator) {
    Form_contas_pagar* w = abrir(Familia::Pagar);
    // Needed for the isVisible() checks on the option, which would be false in a hidden window
    // whatever its own state.
    w->show();
    EXPECT_FALSE(w->Check1->isChecked());
    EXPECT_FALSE(w->Check1->isVisible());
    clicar(w->Label2[1]);
    ASSERT_TRUE(w->Check1->isVisible());
    // One click does three things: it sets the option, hides the box again and writes the value to
    // the ini file under the operator's code.
    w->Check1->click();
    EXPECT_FALSE(w->Check1->isVisible());
    // The Windows path is resolved the way the program does it, so the test reads the same file
    // the window wrote.
    const QString ini = app().paths().resolve(QStringLiteral("c:\\tvl\\mantem.ini"));
    EXPECT_EQ(ler_ini(QStringLiteral("Check"), QStringLiteral("GERENTE"), ini),
              QStringLiteral("1"));

    // The window is unloaded so that the next opening has to take the value from the file and not
    // from a window still in memory.
    app().windows().unload(QStringLiteral("Form_contas_pagar"));
    w = abrir(Familia::Pagar);
    EXPECT_TRUE(w->Check1->isChecked());
    // Another operator has the option of their own.
    app().windows().unload(QStringLiteral("Form_contas_pagar"));
    // Changed while no window is loaded, because the option is read for the current operator when
    // the window opens.
    app().state.codigo_operador = QStringLiteral("CAIXA");
    w = abrir(Familia::Pagar);
    EXPECT_FALSE(w->Check1->isChecked());
    // Two clicks, on and off again. The second has to write 0 rather than leave the 1 of the
    // first, and the other operator's value must not change.
    w->Check1->click();
    w->Check1->click();
    EXPECT_EQ(ler_ini(QStringLiteral("Check"), QStringLiteral("CAIXA"), ini), QStringLiteral("0"));
    EXPECT_EQ(ler_ini(QStringLiteral("Check"), QStringLiteral("GERENTE"), ini),
              QStringLiteral("1"));
}

// The option's key is the operator's code without its blanks, as the file has it from earlier
// versions: an operator whose name holds a blank finds the option there and keeps it there.
TEST_F(PesquisaTest, BlackAndWhiteOptionKeyHasNoBlanks) {
    const QString ini = app().paths().resolve(QStringLiteral("c:\\tvl\\mantem.ini"));
    // The entry is written before the window opens, under the key without a blank, as an existing
    // file would have it.
    ASSERT_TRUE(gravar_ini(QStringLiteral("Check"), QStringLiteral("7<ANALUCIA>11111111"),
                           QStringLiteral("1"), ini));
    // The same code with a blank in the name. The window has to remove it both when it reads the
    // option and when it writes it.
    app().state.codigo_operador = QStringLiteral("7<ANA LUCIA>11111111");
    Form_contas_pagar* w = abrir(Familia::Pagar);
    w->show();
    EXPECT_TRUE(w->Check1->isChecked());
    clicar(w->Label2[1]);
    w->Check1->click();
    EXPECT_EQ(ler_ini(QStringLiteral("Check"), QStringLiteral("7<ANALUCIA>11111111"), ini),
              QStringLiteral("0"));
    // Nothing may be stored under the code with the blank: a second entry would leave two values
    // for one operator.
    EXPECT_EQ(ler_ini(QStringLiteral("Check"), QStringLiteral("7<ANA LUCIA>11111111"), ini),
              QString());
}

// The export: headings, the rows from sheet row 3, the totals row last with the titles' total
// and what remains of them; a dated workbook in the program's "Excel" folder, opened.
TEST_F(PesquisaTest, ExcelExport) {
    // 30.00 of 100.00 is paid, so the total and what remains differ, and a mix-up of the two sheet
    // columns would be seen.
    const qint64 k = novo(Familia::Pagar, {.numero = "X1", .inicio = -25});
    pagar(Familia::Pagar, k, 1, "30.00");
    novo(Familia::Pagar, {.numero = "X2", .valor = "50.00", .inicio = -20, .parte = 1});
    // A workbook of the operator's own in the data folder stays.
    QFile alheio(store.data(QStringLiteral("planilha do gerente.xls")));
    ASSERT_TRUE(alheio.open(QIODevice::WriteOnly));
    alheio.close();
    Form_contas_pagar* w = abrir(Familia::Pagar);
    w->Command6->click();
    ASSERT_EQ(w->grid_pesquisa->maxRows(), 3);
    // A sort by a column title takes the totals row along; the sheet still ends with it.
    w->grid_pesquisa->sortByColumn(1);
    // The empty title cell shows that the totals row now comes first in the grid, which is the
    // order the export must not copy.
    ASSERT_TRUE(w->grid_pesquisa->text(1, 1).isEmpty());
    w->Command1[6]->click();

    // The test's process object records the path instead of starting a program, which is how the
    // test learns where the workbook went.
    ASSERT_EQ(processos.opened.size(), 1);
    const QString caminho = processos.opened.first();
    EXPECT_EQ(QFileInfo(caminho).fileName(),
              QStringLiteral("relatorio_financeiro_10_03_2026_093000.xlsx"));
    EXPECT_EQ(QFileInfo(caminho).absolutePath(),
              QFileInfo(app().paths().resolve(QStringLiteral("Excel"))).absoluteFilePath());
    EXPECT_TRUE(QFile::exists(alheio.fileName()));
    EXPECT_TRUE(dialogos().messages.isEmpty()) << dialogos().texts().join('|').toStdString();

    QString erro;
    const std::optional<XlsxWorkbook> pasta = readXlsx(caminho, &erro);
    ASSERT_TRUE(pasta) << erro.toStdString();
    const XlsxSheet* folha = pasta->sheet(QStringLiteral("Contas a pagar"));
    ASSERT_NE(folha, nullptr);
    // Ten headings for the grid's twelve columns. The sheet has its own selection: the status,
    // hidden in the grid, is included, while the key and the next instalment's value are not.
    const QStringList titulos = {
        "Título",      "Plano de contas", "Sub contas",      "Descrição",        "Fornecedor",
        "Valor Total", "Valor pendente",  "Data Lançamento", "Prox. Vencimento", "Status"};
    for (int c = 1; c <= 10; ++c)
        EXPECT_EQ(folha->cell(1, c), titulos.at(c - 1));
    // Row 2 is left blank between the headings and the first title, so titles start at row 3.
    for (int c = 1; c <= 10; ++c)
        EXPECT_FALSE(folha->has(2, c));
    // X1 (sorted first), then X2.
    EXPECT_EQ(folha->cell(3, 1), QStringLiteral("X1"));
    EXPECT_EQ(folha->cell(3, 2), QStringLiteral("DESPESAS FIXAS"));
    EXPECT_EQ(folha->cell(3, 5), QStringLiteral("ATACADO UM"));
    // Amounts must be stored as numbers so that the sheet can calculate with them: 100.00 in
    // total, of which 70.00 is left after the payment.
    EXPECT_DOUBLE_EQ(folha->cell(3, 6).toDouble(), 100.0);
    EXPECT_DOUBLE_EQ(folha->cell(3, 7).toDouble(), 70.0);
    // Dates are stored as serial numbers, which xlsxDate turns back into a day. Launch was today
    // and the next due date is 5 days on, from -25 + 30.
    EXPECT_EQ(xlsxDate(folha->cell(3, 8).toDouble()), kHojePesquisa);
    EXPECT_EQ(xlsxDate(folha->cell(3, 9).toDouble()), kHojePesquisa.addDays(5));
    EXPECT_EQ(folha->cell(3, 10), QStringLiteral("ABERTO"));
    EXPECT_EQ(folha->cell(4, 1), QStringLiteral("X2"));
    // The totals row.
    EXPECT_EQ(folha->rowCount, 5);
    EXPECT_EQ(folha->cell(5, 5), QStringLiteral("Total-> Contas a pagar"));
    // 100 + 50 = 150.00 in total and 70 + 50 = 120.00 still to be paid.
    EXPECT_DOUBLE_EQ(folha->cell(5, 6).toDouble(), 150.0);
    EXPECT_DOUBLE_EQ(folha->cell(5, 7).toDouble(), 120.0);
    // The other cells must not exist at all. The grid's totals row has filler there, the arrows
    // and the word Resta:, which is of no use in a sheet.
    for (int c : {1, 2, 3, 4, 8, 9, 10})
        EXPECT_FALSE(folha->has(5, c)) << c;
}

TEST_F(PesquisaTest, ExcelSheetOfReceivables) {
    novo(Familia::Receber, {.numero = "R1", .inicio = -25});
    Form_contas_pagar* w = abrir(Familia::Receber);
    w->Command6->click();
    w->Command1[6]->click();
    ASSERT_EQ(processos.opened.size(), 1);
    const std::optional<XlsxWorkbook> pasta = readXlsx(processos.opened.first());
    ASSERT_TRUE(pasta);
    // The sheet takes its name from the family, as do the party heading and the totals caption
    // checked below.
    const XlsxSheet* folha = pasta->sheet(QStringLiteral("Contas a Receber"));
    ASSERT_NE(folha, nullptr);
    EXPECT_EQ(folha->cell(1, 5), QStringLiteral("Cliente"));
    EXPECT_EQ(folha->cell(3, 5), QStringLiteral("JOSE DA SILVA"));
    // With a single title in row 3, the totals row is row 4; nothing is paid, so the full 100.00
    // remains.
    EXPECT_EQ(folha->cell(4, 5), QStringLiteral("Total-> Contas a Receber"));
    EXPECT_DOUBLE_EQ(folha->cell(4, 7).toDouble(), 100.0);
}

// An export that cannot be opened says why and is logged under its routine.
TEST_F(PesquisaTest, FailedExportIsLogged) {
    novo(Familia::Pagar, {.inicio = -25});
    Form_contas_pagar* w = abrir(Familia::Pagar);
    w->Command6->click();
    // Makes the test's process object refuse to open files, so the error comes at the last step of
    // the export, after a normal search.
    processos.fail = true;
    w->Command1[6]->click();
    // Just one message: the reason given by the process object, falhou, behind the usual prefix.
    // The log names the routine so that the failure can be traced later.
    EXPECT_EQ(dialogos().texts(), QStringList{QStringLiteral("Ocorreu o erro: falhou")});
    EXPECT_TRUE(logFinanceiro().contains(QStringLiteral("Sub Salvar_excel")))
        << logFinanceiro().toStdString();
}

} // namespace
