/*
 * Exercises the reduction of the statistics, which deletes a period's events from the month's file
 * and the checkouts' stock exits from the main database, then writes an audit record. One fixture
 * lays down a known month and reads both tables back; its tests call reduzir() directly with
 * accepted, refused and failing periods. A second fixture adds the stock menu and drives the same
 * reduction through the window's grid, calendar and question. Both rest on the same month data, so
 * a test that reduces more than once has to lay it down again in between.
 */
#include "analysis/logs_mes.h"
#include "platform/db.h"
#include "platform/grid.h"
#include "pos/janelas_pos.h"
#include "pos/redestat.h"
#include "pos/reducao_logs.h"
#include "startup/app.h"
#include "startup/audit.h"

#include "startup/loja_janelas.h"
#include "stock/menu_estoque.h"
#include "support/banco_teste.h"
#include "support/logs_teste.h"
#include "support/operador.h"

#include <QCalendarWidget>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

namespace kv::test {
namespace {

using S = ResultadoReducao::Situacao;

// March 2024's month file with events on the 4th, 5th (from the first second to the last) and
// 6th, and stock exits of those days of every origin, with exits of the same day in another
// month and another year, and one written with its time of day.
class ReducaoTest : public LojaJanelas {
protected:
    // The base set-up goes first, because preparar() uses the store's paths, clock and main
    // database.
    void SetUp() override {
        LojaJanelas::SetUp();
        preparar();
    }

    // The month file, the exits and an empty audit file, afresh.
    void preparar() {
        const QString arquivo = store.data("0324.MDB");
        // The -wal and -shm files are SQLite's companions of the month file. A leftover
        // write-ahead log beside a newly made 0324.MDB could bring old pages back into it.
        for (const char* sufixo : {"", "-wal", "-shm"})
            QFile::remove(arquivo + QLatin1String(sufixo));
        // The main database outlasts one pass of a test's loop, so without this a second call
        // would leave every exit twice.
        app().mercado().exec("DELETE FROM SAIDAS");
        QList<LinhaLog> linhas;
        // The events sit on the edges of the days. When only the 5th is reduced, 23:59:59 of the
        // 4th and 00:00:00 of the 6th must stay, so a bound that is one second off changes the
        // result.
        for (const auto& [dia, hora] :
             {std::pair{4, "23:59:59"}, std::pair{5, "00:00:00"}, std::pair{5, "12:30:00"},
              std::pair{5, "23:59:59"}, std::pair{6, "00:00:00"}}) {
            LinhaLog l;
            l.data = QDate(2024, 3, dia);
            l.hora = QString::fromLatin1(hora);
            l.codigo = QStringLiteral("789100000001");
            linhas << l;
        }
        gravarLogs(arquivo, linhas);
        // Four origins share the 5th of March, and PDV001 is the only checkout among them. The
        // PDV001 exits of 5 April 2024, 5 March 2023 and 5 February 2024 would catch a delete that
        // matched the day but not its month or year.
        for (const auto& [data, origem] :
             {std::pair{"2024-03-04", "PDV001"}, std::pair{"2024-03-05", "PDV001"},
              std::pair{"2024-03-05", "USO COZINHA"},
              std::pair{"2024-03-05", "DESATIVADO POR 1<TESTE>11111111"},
              std::pair{"2024-03-05 18:30:00", "NFS"}, std::pair{"2024-03-06", "PDV002"},
              std::pair{"2024-04-05", "PDV001"}, std::pair{"2023-03-05", "PDV001"},
              std::pair{"2024-02-05", "PDV001"}})
            app().mercado().exec(
                "INSERT INTO SAIDAS (codigoproduto, DESCRICAO, precovenda, grupo, quantidade, "
                "data, origem) VALUES ('789100000001', 'FEIJAO D''OURO', 72000, 'GRAOS', 1, ?, ?)",
                {QString::fromLatin1(data), QString::fromLatin1(origem)});
        // The tests compare the whole audit list, so a record left by an earlier pass would show
        // up as an extra line.
        QFile::remove(store.data(nomeArquivoAuditoria(store.clock().today())));
    }

    // The month's events left, "day hour", in order.
    QStringList logs() {
        // A separate handle reads what the reduction has committed to the file. The check is an
        // EXPECT because gtest's ASSERT macros cannot be used in a function that returns a value.
        Database mes;
        EXPECT_TRUE(mes.open(store.data("0324.MDB")));
        return mes.textos("SELECT DATA || ' ' || HORA FROM LOGS ORDER BY DATA, HORA");
    }
    // The stock exits left, "day|origin", in code-point order whatever the server's collation.
    QStringList saidas() {
        // A blank sorts before a bar, so "2024-03-05 18:30:00|NFS" comes ahead of that day's other
        // exits.
        QStringList s = app().mercado().textos("SELECT data || '|' || origem FROM SAIDAS");
        s.sort();
        return s;
    }

    // Has to mirror the rows of preparar(), in the order logs() returns them, since the refused
    // and failed reductions are compared with it.
    const QStringList todosLogs{"2024-03-04 23:59:59", "2024-03-05 00:00:00", "2024-03-05 12:30:00",
                                "2024-03-05 23:59:59", "2024-03-06 00:00:00"};
    // The same for the exits, in the order of saidas(). Other tests also count from its size, so a
    // row added to preparar() must be added here too.
    const QStringList todasSaidas{"2023-03-05|PDV001",
                                  "2024-02-05|PDV001",
                                  "2024-03-04|PDV001",
                                  "2024-03-05 18:30:00|NFS",
                                  "2024-03-05|DESATIVADO POR 1<TESTE>11111111",
                                  "2024-03-05|PDV001",
                                  "2024-03-05|USO COZINHA",
                                  "2024-03-06|PDV002",
                                  "2024-04-05|PDV001"};
};

// The checkouts' exits of the period go; exits of any other origin stay.
TEST_F(ReducaoTest, DeletesThePeriodsEventsAndCheckoutExitsAndAuditsIt) {
    // Each case holds the period as typed and what must be left after it. The second one shows
    // that separators may be missing, the year may have two digits and blanks around the date are
    // ignored: " 040324" is 4 March 2024.
    struct Caso {
        const char *inicio, *fim;
        QStringList logs, saidas;
        int logsApagados, saidasApagadas;
        const char* auditoria;
    } casos[] = {
        {"05/03/2024",
         "05/03/2024",
         {"2024-03-04 23:59:59", "2024-03-06 00:00:00"},
         {"2023-03-05|PDV001", "2024-02-05|PDV001", "2024-03-04|PDV001", "2024-03-05 18:30:00|NFS",
          "2024-03-05|DESATIVADO POR 1<TESTE>11111111", "2024-03-05|USO COZINHA",
          "2024-03-06|PDV002", "2024-04-05|PDV001"},
         3,
         1,
         "Reduziu arquivo entre 03/05/2024 e 03/05/2024"},
        {" 040324",
         "06032024 ",
         {},
         {"2023-03-05|PDV001", "2024-02-05|PDV001", "2024-03-05 18:30:00|NFS",
          "2024-03-05|DESATIVADO POR 1<TESTE>11111111", "2024-03-05|USO COZINHA",
          "2024-04-05|PDV001"},
         5,
         3,
         "Reduziu arquivo entre 03/04/2024 e 03/06/2024"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.inicio);
        // The case before has deleted rows and written its audit line, so each one starts from the
        // full month.
        preparar();
        const ResultadoReducao r = reduzir(app(), c.inicio, c.fim);
        EXPECT_EQ(r.situacao, S::Reduzido) << r.erro.toStdString();
        // Both ends of the period are included. From 5 to 5 March three events and one checkout
        // exit go; from 4 to 6 March all five events go, with the two exits of PDV001 and the one
        // of PDV002.
        EXPECT_EQ(logs(), c.logs);
        EXPECT_EQ(saidas(), c.saidas);
        EXPECT_EQ(r.logsApagados, c.logsApagados);
        EXPECT_EQ(r.saidasApagadas, c.saidasApagadas);
        // The audit text puts the month first, unlike the dates typed: 05/03/2024 is recorded as
        // 03/05/2024.
        EXPECT_EQ(auditoria(), QStringList{c.auditoria});
        EXPECT_EQ(r.ano_arquivo, "24");
        EXPECT_EQ(r.mes_ano_arquivo, "0324");
        EXPECT_EQ(r.caminho_mdb_mensal, caminhoMesLogs(app().paths(), "0324"));
        EXPECT_TRUE(r.caminho_mdb_mensal.endsWith("/DADOS/0324.MDB"));
    }
}

// The cases also fix which refusal wins. The period 10/04/2024 to 05/03/2024 spans two months and
// is reversed as well, and it counts as MesesDiferentes; InicioDepoisFim is for dates of one
// month. March 2023 with March 2024 shows that the year is compared too.
TEST_F(ReducaoTest, RefusedPeriodsTouchNothing) {
    struct Caso {
        const char *inicio, *fim;
        S situacao;
        // Filled only for an invalid date, with the text just as it was typed.
        const char* erro = "";
    } casos[] = {
        {"", "05/03/2024", S::Vazio},
        {"05/03/2024", "   ", S::Vazio},
        {"10/03/2024", "05/04/2024", S::MesesDiferentes},
        {"10/03/2023", "20/03/2024", S::MesesDiferentes},
        {"10/04/2024", "05/03/2024", S::MesesDiferentes},
        {"06/03/2024", "05/03/2024", S::InicioDepoisFim},
        {"31/02/2024", "05/03/2024", S::DataInvalida, "31/02/2024"},
        {"05/03/2024", "5 de março", S::DataInvalida, "5 de março"},
        {"05/03/2024", "05-03-2024", S::DataInvalida, "05-03-2024"},
        // No month file for February: its exits stay too.
        {"01/02/2024", "29/02/2024", S::SemMovimento},
    };
    // The data is not laid down again between cases, so a refusal that deleted something would
    // fail its own checks and those of the cases after it.
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.inicio) + " - " + c.fim);
        const ResultadoReducao r =
            reduzir(app(), QString::fromUtf8(c.inicio), QString::fromUtf8(c.fim));
        EXPECT_EQ(r.situacao, c.situacao);
        EXPECT_EQ(r.erro, QString::fromUtf8(c.erro));
        EXPECT_EQ(logs(), todosLogs);
        EXPECT_EQ(saidas(), todasSaidas);
        EXPECT_TRUE(auditoria().isEmpty());
    }
    // With no file for the month the result still carries the names worked out from the period,
    // here 0224 for February 2024.
    const ResultadoReducao r = reduzir(app(), "01/02/2024", "29/02/2024");
    EXPECT_EQ(r.mes_ano_arquivo, "0224");
    EXPECT_EQ(r.ano_arquivo, "24");
    EXPECT_EQ(r.caminho_mdb_mensal, caminhoMesLogs(app().paths(), "0224"));
}

// The two deletes work on separate databases, so one can fail when the other has already been
// done. Each is refused in turn, which covers the undoing whichever of them runs first.
TEST_F(ReducaoTest, AFailingDeleteLeavesBothTablesWhole) {
    struct Caso {
        const char* nome;
        bool noMes; // the month file's LOGS, else the main database's SAIDAS
        // The condition matches only part of the period: two of the five events are at 23:59:59,
        // and one of the three checkout exits is PDV002's. The rows that could be deleted must be
        // there afterwards as well.
        const char* condicao;
    } casos[] = {
        {"LOGS", true, "OLD.HORA = '23:59:59'"},
        {"SAIDAS", false, "OLD.origem = 'PDV002'"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        preparar();
        // This handle sets and lifts the refusal on LOGS, and stays open while reduzir() works on
        // the same file.
        Database mes;
        ASSERT_TRUE(mes.open(store.data("0324.MDB")));
        Database& alvo = c.noMes ? mes : app().mercado();
        const QString tabela = c.noMes ? QStringLiteral("LOGS") : QStringLiteral("SAIDAS");
        recusar(alvo, tabela, "DELETE", "disco cheio", QString::fromLatin1(c.condicao));
        const ResultadoReducao r = reduzir(app(), "04/03/2024", "06/03/2024");
        EXPECT_EQ(r.situacao, S::Erro);
        EXPECT_TRUE(r.erro.contains("disco cheio")) << r.erro.toStdString();
        EXPECT_EQ(logs(), todosLogs);
        EXPECT_EQ(saidas(), todasSaidas);
        EXPECT_TRUE(auditoria().isEmpty());
        // Lifted before the second reduction, which would otherwise meet the same refusal.
        permitir(alvo, tabela);
        // Nothing is left locked or half done: the same reduction then goes through.
        EXPECT_EQ(reduzir(app(), "04/03/2024", "06/03/2024").situacao, S::Reduzido);
        EXPECT_TRUE(logs().isEmpty());
    }
}

// The audit record follows the kept deletes: one that cannot be written (a folder stands in the
// month's audit file) is told by the audit routine and the reduction stands.
TEST_F(ReducaoTest, TheAuditRecordFollowsTheKeptDeletes) {
    // Done after SetUp() has removed the audit file. A folder of that name cannot be opened for
    // writing, so the record is bound to fail.
    ASSERT_TRUE(QDir().mkpath(store.data(nomeArquivoAuditoria(store.clock().today()))));
    const ResultadoReducao r = reduzir(app(), "05/03/2024", "05/03/2024");
    EXPECT_EQ(r.situacao, S::Reduzido) << r.erro.toStdString();
    EXPECT_EQ(logs(), (QStringList{"2024-03-04 23:59:59", "2024-03-06 00:00:00"}));
    EXPECT_EQ(saidas().size(), todasSaidas.size() - 1);
    ASSERT_EQ(store.dialogs().messages.size(), 1);
    EXPECT_EQ(store.dialogs().messages.at(0).icon, Dialogs::Icon::Critical);
}

// Looks at the query plans and not at the rows: with an index lost, the other tests would still
// pass while the deletes read whole tables.
TEST_F(ReducaoTest, TheDeletesReadThePeriodFromTheDateIndexes) {
    const QVariantList periodo{"2024-03-05", "2024-03-06"};
    Database mes;
    ASSERT_TRUE(abrirMesLogs(mes, store.data("0324.MDB")));
    const PlanoConsulta logs = mes.plano(kApagarLogsPeriodo, periodo);
    EXPECT_EQ(logs.indices, QStringList{"LOGS_ORDEM"}) << logs.texto.toStdString();
    EXPECT_TRUE(logs.varreduras.isEmpty()) << logs.texto.toStdString();
    const PlanoConsulta saidas = app().mercado().plano(kApagarSaidasPeriodo, periodo);
    EXPECT_EQ(saidas.indices, QStringList{"SAIDAS_PERIODO"}) << saidas.texto.toStdString();
    EXPECT_TRUE(saidas.varreduras.isEmpty()) << saidas.texto.toStdString();
}

// The window as the operator reaches it: a level-2 operator's stock menu.
class RedestatTest : public ReducaoTest {
protected:
    void SetUp() override {
        ReducaoTest::SetUp();
        operador(QStringLiteral("11111111"), 2);
        registrarJanelasPos(app(), processos);
        menu.montar(store, processos);
    }
    // gtest runs this even after a failed ASSERT has ended the test early, so a window left open
    // is still closed.
    void TearDown() override { menu.fechar({"redestat"}); }

    // The path gives the menu captions with their mnemonics, one level between bars. Callers check
    // the pointer before using it.
    redestat* abrir() {
        return menu.abrir<redestat>("&Diversos|M&anutenção|&Reduzir tamanho da estatística",
                                    "redestat");
    }

    MenuEstoque menu;
};

const char kPergunta[] = "Esta redução do tamanho implicará na perda da estatística relativa ao "
                         "período selecionado, devo continuar?";

TEST_F(RedestatTest, OpensEmptyAndTheCalendarWritesIntoTheCurrentCell) {
    redestat* w = abrir();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), "Reduzir estatística");
    EXPECT_EQ(w->GRID2->maxRows(), 1);
    EXPECT_EQ(w->GRID2->text(0, 1), "Data início");
    EXPECT_EQ(w->GRID2->text(0, 2), "Data fim");
    EXPECT_EQ(w->GRID2->text(1, 1), "");
    EXPECT_EQ(w->GRID2->text(1, 2), "");
    EXPECT_EQ(w->Calendar1->selectedDate(), QDate(2026, 3, 10));
    EXPECT_EQ(w->Command1[0]->text(), "&Reduzir");
    EXPECT_EQ(w->Command1[1]->text(), "&Sair");

    // The last column is filled first, to show that the date goes to the active cell and not to
    // the first empty one. Writing the other cell afterwards must leave this one as it is.
    w->GRID2->setActiveCell(1, 2);
    emit w->Calendar1->clicked(QDate(2024, 3, 6));
    EXPECT_EQ(w->GRID2->text(1, 2), "06/03/2024");
    EXPECT_TRUE(w->GRID2->hasFocus());
    EXPECT_EQ(w->GRID2->activeCol(), 2);
    w->GRID2->setActiveCell(1, 1);
    emit w->Calendar1->clicked(QDate(2024, 3, 5));
    EXPECT_EQ(w->GRID2->text(1, 1), "05/03/2024");
    EXPECT_EQ(w->GRID2->text(1, 2), "06/03/2024");

    // Leaving by "Sair" asks nothing, brings the stock window back once and deletes no events.
    w->Command1[1]->click();
    EXPECT_TRUE(store.dialogs().messages.isEmpty());
    EXPECT_EQ(menu.estoqueMostrado, 1);
    // The closed window is destroyed through a deferred delete, and no event loop is running here
    // to carry it out. Without this line loaded() could still find the window.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(app().windows().loaded("redestat"), nullptr);
    EXPECT_EQ(logs(), todosLogs);
}

// Clicks the calendar's day `dia` (after the 7th) of the month shown, or with `dia` 0 its row of
// weekday names, which takes the focus and picks nothing.
void clicarCalendario(QCalendarWidget* calendario, int dia) {
    // QCalendarWidget draws its days in an inner table view, with the weekday names in row 0 and
    // the week numbers in column 0. The function returns void because ASSERT_NE needs it to.
    auto* dias = calendario->findChild<QTableView*>();
    ASSERT_NE(dias, nullptr);
    const QAbstractItemModel* m = dias->model();
    // Past the first week, which may show the month before's last days.
    for (int linha = dia == 0 ? 0 : 2; linha < m->rowCount(); ++linha)
        for (int coluna = 1; coluna < m->columnCount(); ++coluna) {
            const QModelIndex i = m->index(linha, coluna);
            if (dia == 0 || m->data(i).toInt() == dia) {
                // An item view takes its mouse events on the viewport, and visualRect() is in the
                // viewport's coordinates.
                QTest::mouseClick(dias->viewport(), Qt::LeftButton, {},
                                  dias->visualRect(i).center());
                return;
            }
        }
    ADD_FAILURE() << "no day " << dia;
}

// A day picked with the keys (the arrows, then Enter) reaches the current cell as a clicked one.
TEST_F(RedestatTest, TheCalendarPicksADayByKeysAsByAClick) {
    escolherMenu(&menu.estoque(), {"Diversos", "Manutenção", "Reduzir tamanho da estatística"});
    auto* w = qobject_cast<redestat*>(app().windows().loaded("redestat"));
    ASSERT_NE(w, nullptr);
    abrirJanela(w);
    clicarCelula(w->GRID2, 1, 2);
    clicarCalendario(w->Calendar1, 20);
    EXPECT_EQ(w->GRID2->text(1, 2), "20/03/2026");
    EXPECT_EQ(foco(), w->GRID2);

    // The cases run in order, each starting from the day the calendar was left on. Right takes the
    // 20th to the 21st; then Up goes back a week, from the 21st to the 14th, and the first case's
    // date must stay in column 2.
    struct Caso {
        int coluna;
        Qt::Key seta;
        const char *inicio, *fim;
    } casos[] = {
        {2, Qt::Key_Right, "", "21/03/2026"},
        {1, Qt::Key_Up, "14/03/2026", "21/03/2026"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.coluna);
        clicarCelula(w->GRID2, 1, c.coluna);
        // Gives the calendar the focus without picking a day. If the grid kept it, the arrow would
        // go to the grid, hence the check that follows.
        clicarCalendario(w->Calendar1, 0);
        ASSERT_NE(foco(), w->GRID2);
        tecla(c.seta);
        tecla(Qt::Key_Return);
        EXPECT_EQ(w->GRID2->text(1, 1), c.inicio);
        EXPECT_EQ(w->GRID2->text(1, 2), c.fim);
        EXPECT_EQ(foco(), w->GRID2);
        EXPECT_EQ(w->GRID2->activeCol(), c.coluna);
    }
}

TEST_F(RedestatTest, AsksThenReducesOrRefusesAndAlwaysCloses) {
    struct Caso {
        const char* nome;
        QDate inicio, fim;
        std::optional<Dialogs::Answer> resposta; // none: the default button
        const char* mensagem;                    // after the question; none for ""
        bool reduzido;
    } casos[] = {
        {"no by default", {2024, 3, 5}, {2024, 3, 5}, std::nullopt, "", false},
        {"yes",
         {2024, 3, 5},
         {2024, 3, 5},
         Dialogs::Answer::Yes,
         "Pronto, arquivo reduzido.",
         true},
        {"two months",
         {2024, 3, 10},
         {2024, 4, 5},
         Dialogs::Answer::Yes,
         "Atenção, só posso reduzir dentro do mesmo mes do ano.",
         false},
        {"first after last",
         {2024, 3, 6},
         {2024, 3, 5},
         Dialogs::Answer::Yes,
         "Atenção, a data de início é posterior à data de fim.",
         false},
        {"no month file",
         {2024, 2, 1},
         {2024, 2, 29},
         Dialogs::Answer::Yes,
         "SEM MOVIMENTO",
         false},
    };
    // The menu's counter keeps adding up over the cases, so the expected value grows by one with
    // each closing.
    int vezes = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        preparar();
        store.dialogs().clear();
        // Hidden again, so that each closing shows it anew.
        if (QWidget* estoque = app().windows().loaded("Estoque")) estoque->hide();
        redestat* w = abrir();
        ASSERT_TRUE(w);
        w->GRID2->setActiveCell(1, 1);
        emit w->Calendar1->clicked(c.inicio);
        w->GRID2->setActiveCell(1, 2);
        emit w->Calendar1->clicked(c.fim);
        // The answer is set before the click, because the question is asked and answered while the
        // click is being handled.
        if (c.resposta) store.dialogs().answer(*c.resposta);
        w->Command1[0]->click();

        ASSERT_FALSE(store.dialogs().messages.isEmpty());
        const Dialogs::Message& pergunta = store.dialogs().messages[0];
        EXPECT_EQ(pergunta.text, QString::fromUtf8(kPergunta));
        EXPECT_EQ(pergunta.title, "Pellaro Sistemas");
        EXPECT_EQ(pergunta.icon, Dialogs::Icon::Critical);
        EXPECT_EQ(pergunta.buttons, Dialogs::Buttons::YesNo);
        EXPECT_EQ(pergunta.defaultButton, Dialogs::Answer::No);
        // What follows the question has to be exactly one message, or none when the operator
        // declines.
        QStringList depois = store.dialogs().texts().mid(1);
        EXPECT_EQ(depois, *c.mensagem ? QStringList{QString::fromUtf8(c.mensagem)} : QStringList{});
        for (const Dialogs::Message& m : store.dialogs().messages)
            EXPECT_EQ(m.title, "Pellaro Sistemas");
        const QStringList restantes{"2024-03-04 23:59:59", "2024-03-06 00:00:00"};
        EXPECT_EQ(logs(), c.reduzido ? restantes : todosLogs);
        EXPECT_EQ(saidas().size(), todasSaidas.size() - (c.reduzido ? 1 : 0));
        EXPECT_EQ(auditoria(), c.reduzido
                                   ? QStringList{"Reduziu arquivo entre 03/05/2024 e 03/05/2024"}
                                   : QStringList{});

        EXPECT_EQ(menu.estoqueMostrado, ++vezes);
        // Carries out the deferred delete now, so that the next case opens a new window with empty
        // cells.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(app().windows().loaded("redestat"), nullptr);
    }
}

// The operator's path: the menu, both days typed into the grid's cells, "Reduzir" and "Sim".
TEST_F(RedestatTest, OperatorTypesThePeriodAndReduces) {
    escolherMenu(&menu.estoque(), {"Diversos", "Manutenção", "Reduzir tamanho da estatística"});
    auto* w = qobject_cast<redestat*>(app().windows().loaded("redestat"));
    ASSERT_NE(w, nullptr);
    abrirJanela(w);
    digitarNaCelula(w->GRID2, 1, 1, "05/03/2024");
    // The second date is given Qt::Key_unknown in place of the helper's default key, and the click
    // on "Reduzir" must still find it in the cell.
    digitarNaCelula(w->GRID2, 1, 2, "05/03/2024", Qt::Key_unknown);
    store.dialogs().answer(Dialogs::Answer::Yes);
    clicar(w, "&Reduzir");
    EXPECT_EQ(store.dialogs().texts(),
              (QStringList{QString::fromUtf8(kPergunta), "Pronto, arquivo reduzido."}));
    EXPECT_EQ(logs(), (QStringList{"2024-03-04 23:59:59", "2024-03-06 00:00:00"}));
    EXPECT_EQ(auditoria(), QStringList{"Reduziu arquivo entre 03/05/2024 e 03/05/2024"});
}

} // namespace
} // namespace kv::test
