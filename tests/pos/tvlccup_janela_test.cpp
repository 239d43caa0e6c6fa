/*
 * Drives the TVLCCUP window, which gives sold items back to stock, and checks what reaches the
 * databases, the journal and the dialogs. The fixture's SetUp writes two products, one day's
 * journal and a month file. Each test then fills the boxes, searches, queues an answer for the
 * confirmation and presses the button. The automatic tab lists a whole coupon out of the journal,
 * while the manual tab lists rows of the month by hour; both write to the same stock, return and
 * audit tables. Most checks compare snapshots taken before and after a click, so a refusal must
 * leave them identical. Answers have to be queued before the click that asks.
 */
#include "analysis/logs_mes.h"
#include "platform/grid.h"
#include "pos/TVLCCUP.h"
#include "startup/app.h"

#include "common/conflito.h"
#include "pos/menu_cancelamento.h"
#include "support/arquivos_teste.h"
#include "support/banco_teste.h"
#include "support/linhas_teste.h"
#include "support/logs_teste.h"
#include "support/operador.h"
#include "support/outra_maquina.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace kv::test {
namespace {

// The day is part of the journal's path, the month file's path and the expected texts (090326,
// 09/03/2026, 2026-03-09), so changing it means changing those literals and the fixture name
// 26030900.LOG too.
const QDate kVendaTvlJanela(2026, 3, 9);

// Returns raw bytes, because the journal is compared byte for byte and holds characters outside
// ASCII that a conversion to text could alter.
QByteArray fixtureTvlJanela(const char* nome) {
    return bytesDeTeste(QStringLiteral("pos/suite/") + QLatin1String(nome));
}

// Joins each grid row with '|', counting rows and columns from 1 as Grid does. Empty cells stay
// visible as consecutive bars: "|||||18.78" is a total row with five empty cells and the amount in
// column 6. The resulting list counts from 0, so its entry 1 is grid row 2.
QStringList linhasDaGrade(const Grid* g) {
    QStringList linhas;
    for (int r = 1; r <= g->maxRows(); ++r) {
        QStringList celulas;
        for (int c = 1; c <= g->maxCols(); ++c)
            celulas << g->text(r, c);
        linhas << celulas.join(u'|');
    }
    return linhas;
}

// The suite's checkout 7 on 09/03/2026: the journal of tests/pos/suite and a month file with
// coupon 123 (two items, then its total event), coupon 122 and rows of other hours and
// checkouts.
class TvlccupTeste : public MenuCancelamento {
protected:
    // The Suite variant is chosen here for the whole fixture, before the base SetUp runs.
    TvlccupTeste() : MenuCancelamento(PdvCancelamento::Suite) {}

    // The order matters: the base SetUp comes first because the lines after it already use app(),
    // its databases and its paths. An ASSERT that fails here makes GoogleTest skip the test body.
    void SetUp() override {
        MenuCancelamento::SetUp();
        app().mercado().exec(
            "INSERT INTO PRODUTOS (COD_PRODUTO, DIGITO, DESCRICAO, UNIDADE, FORNECEDOR, "
            "PRECOVENDA, PRECOCOMPRA, ESTOQUEATUAL, SALAO, DEPOSITO) VALUES "
            "('789100000001', '5', 'FEIJAO PRETO', 'KG', 'GRAOS SA', 72000, 43300, 10, 4, 6), "
            "('000000000123', '6', 'ACUCAR', '', 'DOCES', 39900, 20000, 5, 5, 0)");
        diario = caminhoDiarioCaixa(app().paths(), "7", kVendaTvlJanela);
        // QFile creates a file but not its folders, so the journal's folder has to exist before
        // the open below.
        QDir().mkpath(QFileInfo(diario).absolutePath());
        QFile f(diario);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(fixtureTvlJanela("26030900.LOG"));
        f.close();
        mes = caminhoMesLogs(app().paths(), mesAnoArquivo(kVendaTvlJanela));
        // Builds one month row. Amounts are in ten-thousandths, so 108000 is 10.80. The price is
        // given the line total as well, which is why the manual tab is expected to show 7.98 as
        // the price of two ACUCAR and not 3.99.
        const auto linha = [](int maquina, const QDate& data, const char* hora, const char* codigo,
                              const char* descricao, double q, qint64 total, int cupom) {
            LinhaLog l;
            l.maquina = maquina;
            l.data = data;
            l.hora = QString::fromLatin1(hora);
            l.codigo = QString::fromLatin1(codigo);
            l.descricao = QString::fromLatin1(descricao);
            l.quantidade = q;
            l.preco = Money::fromDb(total);
            l.total = Money::fromDb(total);
            l.cupom = cupom;
            return l;
        };
        // The order of these rows fixes their IDs, 1 to 8, and later tests rely on them: ACUCAR of
        // coupon 123 is ID 3, FEIJAO PRETO is ID 4, the total event is ID 5 and the sale at
        // 10:40:59 is ID 6. Rows added by a test start at 9. Insert new rows at the end, or those
        // numbers and the last grid column change.
        gravarLogs(
            mes, {
                     linha(7, kVendaTvlJanela, "09:50:00", "789100000001", "FEIJAO PRETO", 1.5,
                           108000, 122),
                     linha(7, kVendaTvlJanela, "09:50:30", "", "", 0, 108000, 122),
                     linha(7, kVendaTvlJanela, "10:02:00", "000000000123", "ACUCAR", 2, 79800, 123),
                     linha(7, kVendaTvlJanela, "10:02:10", "789100000001", "FEIJAO PRETO", 1.5,
                           108000, 123),
                     linha(7, kVendaTvlJanela, "10:02:40", "", "", 0, 187800, 123),
                     linha(7, kVendaTvlJanela, "10:40:59", "789100000001", "FEIJAO PRETO", 1, 72000,
                           124),
                     linha(8, kVendaTvlJanela, "10:10:00", "789100000001", "FEIJAO PRETO", 1, 72000,
                           123),
                     linha(7, kVendaTvlJanela.addDays(1), "10:10:00", "000000000123", "ACUCAR", 1,
                           39900, 123),
                 });
        // This name closes the audit texts the tests expect, as in "cupom 123-1<TESTE>".
        app().state.nome_operador = QStringLiteral("1<TESTE>");
    }

    TVLCCUP* janela() { return abrir<TVLCCUP>(); }

    // Fills the automatic tab and searches. The day is typed without slashes, so a test that uses
    // this helper also goes through the window's completion of the date to 09/03/2026.
    void pesquisarCupom(TVLCCUP* w, const QString& caixa, const QString& cupom) {
        w->Text1[0]->setText(caixa);
        w->Text1[1]->setText(QStringLiteral("090326"));
        // setText() does not emit editingFinished, so the signal is sent by hand; without it the
        // handler that completes the date would not run.
        emit w->Text1[1]->editingFinished();
        w->Text1[2]->setText(cupom);
        w->Command1->click();
    }

    // Fills the manual tab for checkout 7 and searches. The day is given in full here, so no
    // editingFinished is needed, and the hours are passed on as typed to let tests try malformed
    // ones.
    void pesquisarHorario(TVLCCUP* w, const QString& de, const QString& ate) {
        w->Text2[3]->setText(QStringLiteral("7"));
        w->Text2[0]->setText(QStringLiteral("09/03/2026"));
        w->Text2[1]->setText(de);
        w->Text2[2]->setText(ate);
        w->Command2[0]->click();
    }

    // ESTOQUEATUAL and SALAO are read together because a return must raise both by the same
    // quantity: two ACUCAR take 5 and 5 to 7 and 7.
    QStringList estoque() {
        return linhasDaConsulta(app().mercado(), "SELECT COD_PRODUTO, ESTOQUEATUAL, SALAO FROM "
                                                 "PRODUTOS ORDER BY COD_PRODUTO");
    }
    // The two tabs leave different return rows: the automatic one puts 0 in VALTOTAL and the
    // coupon number in NNOTA, the manual one puts the line total and "PDV 7".
    QStringList nfiscal() {
        return linhasDaConsulta(app().mercado(), "SELECT CODPRODUTO, QTD, VALTOTAL, NNOTA FROM "
                                                 "NFISCAL ORDER BY CODPRODUTO");
    }
    // Opens its own connection on each call, so it reads what the month file holds and not what a
    // window keeps in memory. EXPECT is used because ASSERT returns without a value and cannot
    // stand in a function that returns a list.
    QStringList logs() {
        Database m;
        EXPECT_TRUE(m.open(mes));
        return linhasDaConsulta(m,
                                "SELECT MAQUINA, DATA, HORA, numerodocupom FROM LOGS ORDER BY ID");
    }
    // What a cancellation changes.
    QStringList estado() { return estoque() + nfiscal() + logs(); }

    // Paths of the journal and of the month file, set in SetUp. The journal is not part of
    // estado(), so tests that must prove it unchanged compare its bytes separately; the same goes
    // for the audit rows.
    QString diario, mes;
};

TEST_F(TvlccupTeste, AbreNaAbaAutomatica) {
    TVLCCUP* w = janela();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Devolução do cupom fiscal PDV Torvale "));
    EXPECT_EQ(w->SSTab1->currentIndex(), 1);
    EXPECT_EQ(w->SSTab1->tabText(0), QStringLiteral("&Manual"));
    EXPECT_EQ(w->SSTab1->tabText(1), QStringLiteral("&Automático"));
    EXPECT_EQ(
        w->Label2->text(),
        QStringLiteral("ATENÇÃO, AS DEVOLUÇÕES DEVERÃO SER FEITAS NO DIA SEGUINTE AO DA VENDA"));
    // A default button reacts to Enter in a dialog. Command2[4] is one of the two buttons that
    // leave the window, so a stray Enter does not start a cancellation.
    EXPECT_TRUE(w->Command2[4]->isDefault());
    // Without item 43 the automatic tab cannot be chosen.
    for (const char* valor : {"", "N"}) {
        item(43, QString::fromLatin1(valor));
        // A new window is built after each change of the item, so that the value is already in
        // place when its tabs are set up. Choosing tab 1 by code must fall back to tab 0 as well.
        TVLCCUP sem(app());
        EXPECT_EQ(sem.SSTab1->currentIndex(), 0) << valor;
        EXPECT_EQ(sem.SSTab1->tabText(1), QStringLiteral("Sem acesso"));
        sem.SSTab1->setCurrentIndex(1);
        EXPECT_EQ(sem.SSTab1->currentIndex(), 0);
    }
}

TEST_F(TvlccupTeste, PesquisaECancelaOCupom) {
    item(18, QStringLiteral("S"));
    TVLCCUP* w = janela();
    // The spaces and the leading zero are deliberate: the coupon is expected to be found and its
    // box rewritten as "123".
    pesquisarCupom(w, QStringLiteral("7"), QStringLiteral(" 0123 "));
    EXPECT_EQ(w->Text1[1]->text(), QStringLiteral("09/03/2026"));
    EXPECT_EQ(w->Text1[2]->text(), QStringLiteral("123"));
    // The unregistered code is left out; the last row holds the coupon's total.
    EXPECT_EQ(linhasDaGrade(w->grid_cupom),
              (QStringList{"000000000123|6|ACUCAR|3.99|2|7.98",
                           "789100000001|5|FEIJAO PRETO|7.20|1.5|10.80", "|||||18.78"}));
    EXPECT_TRUE(store.dialogs().messages.isEmpty());
    // The snapshot is taken after the search, so it also serves as the state a mere "No" has to
    // keep.
    const QStringList antes = estado();

    // Asked first: "No" changes nothing and keeps the coupon listed.
    store.dialogs().answer(Dialogs::Answer::No);
    w->Command3->click();
    ASSERT_EQ(store.dialogs().messages.size(), 1);
    // This is a reference into the list of messages, so it must not be read after the clear()
    // further down.
    const Dialogs::Message& pergunta = store.dialogs().messages.at(0);
    EXPECT_EQ(
        pergunta.text,
        QStringLiteral("Tem certeza que deseja cancelar o cupom 123 do PDV 7 de 09/03/2026?"));
    EXPECT_EQ(pergunta.title, QStringLiteral("Pellaro Sistemas"));
    EXPECT_EQ(pergunta.icon, Dialogs::Icon::Critical);
    EXPECT_EQ(pergunta.defaultButton, Dialogs::Answer::No);
    EXPECT_EQ(estado(), antes);
    EXPECT_EQ(conteudoArquivo(diario), fixtureTvlJanela("26030900.LOG"));
    EXPECT_EQ(w->grid_cupom->maxRows(), 3);

    // Clearing removes the first question, so that the count of 1 below proves that "Yes" led to
    // no message beyond the new question.
    store.dialogs().clear();
    store.dialogs().answer(Dialogs::Answer::Yes);
    w->Command3->click();
    EXPECT_EQ(store.dialogs().messages.size(), 1);
    EXPECT_EQ(w->grid_cupom->maxRows(), 0);
    // The coupon's lines must be gone from the journal and every other byte kept, hence the
    // comparison with a second fixture file.
    EXPECT_EQ(conteudoArquivo(diario), fixtureTvlJanela("26030900_sem_123.LOG"));
    // ACUCAR goes from 5 and 5 to 7 and 7 with 2 returned, FEIJAO PRETO from 10 and 4 to 11.5 and
    // 5.5 with 1.5 returned.
    EXPECT_EQ(estoque(), (QStringList{"000000000123|7|7", "789100000001|11.5|5.5"}));
    EXPECT_EQ(nfiscal(), (QStringList{"000000000123|2|0|123", "789100000001|1.5|0|123"}));
    EXPECT_EQ(auditoria(), (QStringList{"Devolução 2 ACUCAR cupom 123-1<TESTE>",
                                        "Devolução 1.5 FEIJAO PRETO cupom 123-1<TESTE>"}));
    // Only coupon 123 of checkout 7 on the sale's day left the month.
    EXPECT_EQ(logs(), (QStringList{"7|2026-03-09|09:50:00|122", "7|2026-03-09|09:50:30|122",
                                   "7|2026-03-09|10:40:59|124", "8|2026-03-09|10:10:00|123",
                                   "7|2026-03-10|10:10:00|123"}));
    // Taken after the cancellation: a second click that gave the items back again would raise the
    // stock and add return rows, and so differ from it.
    const QStringList depois = estado();

    // Its grid emptied, the button does nothing more.
    w->Command3->click();
    EXPECT_EQ(estado(), depois);
}

// Both machines list coupon 123 and the other one cancels it first: this one's cancellation is
// refused and each item is back once.
TEST_F(TvlccupTeste, CupomCanceladoPelaOutraMaquinaNaoVoltaDeNovo) {
    item(18, QStringLiteral("S"));
    TVLCCUP* w = janela();
    pesquisarCupom(w, QStringLiteral("7"), QStringLiteral("123"));
    // A second application over the same store, with dialogs of its own. Answers for its window
    // therefore go to outra.dialogs(), those for this window to store.dialogs().
    OutraMaquina outra(store);
    ASSERT_TRUE(outra.aberta);
    TVLCCUP w2(outra.app);
    // Both searches are done before either cancellation, so this window's grid is out of date by
    // the time its button is pressed.
    pesquisarCupom(&w2, QStringLiteral("7"), QStringLiteral("123"));
    outra.dialogs().answer(Dialogs::Answer::Yes);
    w2.Command3->click();
    // An ASSERT, because the refusal checked below means nothing unless the other machine's
    // cancellation took effect.
    ASSERT_EQ(estoque(), (QStringList{"000000000123|7|7", "789100000001|11.5|5.5"}));
    const QStringList depois = estado();
    const QByteArray diarioDepois = conteudoArquivo(diario);

    store.dialogs().answer(Dialogs::Answer::Yes);
    w->Command3->click();
    // Entry 0 is the confirmation, so the refusal comes after "Yes": the sale is checked again at
    // the moment of cancelling, not just when it is listed. value(1) gives an empty string if
    // there was one message, so the check fails without crashing.
    EXPECT_EQ(store.dialogs().texts().value(1),
              QStringLiteral("Esta venda (caixa 7, dia 09/03/2026, cupom 123) já foi "
                             "cancelada. Nada foi cancelado."));
    EXPECT_EQ(estado(), depois);
    EXPECT_EQ(conteudoArquivo(diario), diarioDepois);
}

// Both machines list the same rows of the month and the other one gives ACUCAR back first.
TEST_F(TvlccupTeste, LinhaDevolvidaPelaOutraMaquinaNaoVoltaDeNovo) {
    TVLCCUP* w = janela();
    w->SSTab1->setCurrentIndex(0);
    pesquisarHorario(w, QStringLiteral("10:00"), QStringLiteral("10:40"));
    OutraMaquina outra(store);
    ASSERT_TRUE(outra.aberta);
    TVLCCUP w2(outra.app);
    w2.SSTab1->setCurrentIndex(0);
    pesquisarHorario(&w2, QStringLiteral("10:00"), QStringLiteral("10:40"));
    // The block is first row, first column, last row, last column, counted from 1: here the whole
    // first row, ACUCAR.
    w2.GRID1->selectBlock({1, 1, 1, 7});
    outra.dialogs().answer(Dialogs::Answer::Yes);
    w2.Command2[2]->click();
    ASSERT_EQ(estoque(), (QStringList{"000000000123|7|7", "789100000001|10|4"}));
    const QStringList depois = estado();

    // ACUCAR and FEIJAO as this machine listed them: nothing of the two is given back.
    w->GRID1->selectBlock({1, 1, 2, 7});
    store.dialogs().answer(Dialogs::Answer::Yes);
    w->Command2[2]->click();
    EXPECT_EQ(store.dialogs().texts().value(1),
              QStringLiteral("Esta venda (caixa 7, dia 09/03/2026, cupom 123) já foi cancelada. "
                             "Nada foi cancelado."));
    EXPECT_EQ(estado(), depois);
}

// A coupon listed on one tab here and given back on the other tab by the other machine: the two
// tabs name the same sale, so this one is refused and each item is back once.
TEST_F(TvlccupTeste, CupomDevolvidoNaOutraAbaNaoVoltaDeNovo) {
    item(18, QStringLiteral("S"));
    // The cases share one database and run in order, so the stock expected in the second builds on
    // the first: FEIJAO PRETO is at 11.5 and 5.5 after coupon 123, and the 1.5 of coupon 122 takes
    // it to 13 and 7.
    const struct {
        const char* cupom;
        bool outraNoAutomatico; // else the other machine gives the coupon's first row back
        const char* horaDe;     // the manual tab's search
        const char* horaAte;
        QStringList estoqueDepois; // once the other machine gave it back
    } casos[] = {
        {"123", true, "10:00", "10:40", {"000000000123|7|7", "789100000001|11.5|5.5"}},
        {"122", false, "09:45", "09:55", {"000000000123|7|7", "789100000001|13|7"}},
    };
    TVLCCUP* w = janela();
    OutraMaquina outra(store);
    ASSERT_TRUE(outra.aberta);
    TVLCCUP w2(outra.app);
    for (const auto& c : casos) {
        SCOPED_TRACE(c.cupom);
        const QString cupom = QString::fromLatin1(c.cupom);
        store.dialogs().clear();
        outra.dialogs().clear();
        // This machine lists the coupon on one tab, the other gives it back on the other tab.
        w->SSTab1->setCurrentIndex(c.outraNoAutomatico ? 0 : 1);
        w2.SSTab1->setCurrentIndex(c.outraNoAutomatico ? 1 : 0);
        if (c.outraNoAutomatico) {
            pesquisarHorario(w, QString::fromLatin1(c.horaDe), QString::fromLatin1(c.horaAte));
            pesquisarCupom(&w2, QStringLiteral("7"), cupom);
            outra.dialogs().answer(Dialogs::Answer::Yes);
            w2.Command3->click();
        } else {
            pesquisarCupom(w, QStringLiteral("7"), cupom);
            pesquisarHorario(&w2, QString::fromLatin1(c.horaDe), QString::fromLatin1(c.horaAte));
            w2.GRID1->selectBlock({1, 1, 1, 7});
            outra.dialogs().answer(Dialogs::Answer::Yes);
            w2.Command2[2]->click();
        }
        // The other machine goes first and must not be refused itself; none of its messages may
        // speak of a sale already cancelled.
        EXPECT_EQ(outra.dialogs().texts().filter(QStringLiteral("cancelada")), QStringList{});
        ASSERT_EQ(estoque(), c.estoqueDepois);
        // These snapshots come after the other machine's return and before this one's click, so
        // any difference later is due to this window.
        const QStringList depois = estado();
        const QStringList auditoriaDepois = auditoria();
        const QByteArray diarioDepois = conteudoArquivo(diario);

        if (c.outraNoAutomatico) {
            w->GRID1->selectBlock({1, 1, 2, 7});
            store.dialogs().answer(Dialogs::Answer::Yes);
            w->Command2[2]->click();
        } else {
            store.dialogs().answer(Dialogs::Answer::Yes);
            w->Command3->click();
        }
        // The wording depends on the direction. After a whole coupon was cancelled on the
        // automatic tab, the manual tab says the sale is already cancelled. After a row went back
        // on the manual tab, the automatic tab sends the operator there for what is left.
        EXPECT_TRUE(store.dialogs().shown(
            c.outraNoAutomatico
                ? QStringLiteral("Esta venda (caixa 7, dia 09/03/2026, cupom %1) já foi "
                                 "cancelada. Nada foi cancelado.")
                      .arg(cupom)
                : QStringLiteral("Itens desta venda (caixa 7, dia 09/03/2026, cupom %1) já foram "
                                 "devolvidos pela aba Manual; devolva os outros por ela. Nada "
                                 "foi cancelado.")
                      .arg(cupom)))
            << store.dialogs().texts().join('\n').toStdString();
        EXPECT_EQ(estado(), depois);
        EXPECT_EQ(auditoria(), auditoriaDepois);
        EXPECT_EQ(conteudoArquivo(diario), diarioDepois);
    }
}

// A row of the month whose product is not registered has nothing to go back: "E&xcluir" on it is
// refused with a message and records nothing, so that the automatic tab still takes the coupon.
TEST_F(TvlccupTeste, LinhaSemCadastroRecusadaSemNadaGravado) {
    // Item 18 is needed for the second half of the test, where the automatic tab cancels the
    // coupon.
    item(18, QStringLiteral("S"));
    LinhaLog semCadastro;
    semCadastro.maquina = 7;
    semCadastro.data = kVendaTvlJanela;
    semCadastro.hora = QStringLiteral("10:02:20");
    semCadastro.codigo = QStringLiteral("999999999999");
    semCadastro.descricao = QStringLiteral("SEM CADASTRO");
    semCadastro.quantidade = 1;
    semCadastro.preco = semCadastro.total = Money::fromCents(1000);
    semCadastro.cupom = 123;
    // Appended to the month as another row of coupon 123, timed between its FEIJAO PRETO row and
    // its total event, so the search from 10:00 to 10:30 takes it in.
    gravarLogs(mes, {semCadastro});
    escolherMenu(&menu.estoque(), {"Diversos", "Cancelar venda pelo cupom"});
    auto* w = qobject_cast<TVLCCUP*>(app().windows().loaded("TVLCCUP"));
    ASSERT_NE(w, nullptr);
    abrirJanela(w);
    clicarAba(w, "Manual");
    digitarNaCaixa(w->Text2[3], "7");
    digitarNaCaixa(w->Text2[0], "09/03/2026");
    digitarNaCaixa(w->Text2[1], "10:00");
    digitarNaCaixa(w->Text2[2], "10:30");
    clicar(w, "&Pesquisar");
    const QStringList grade = linhasDaGrade(w->GRID1);
    // The row is looked up by its code, so the test does not depend on where the search places it.
    const auto linha = std::find_if(grade.begin(), grade.end(), [](const QString& l) {
        return l.startsWith(QLatin1String("999999999999"));
    });
    ASSERT_NE(linha, grade.end()) << grade.join('\n').toStdString();
    const QStringList antes = estado();
    // The list counts from 0 and the grid from 1, hence the + 1.
    clicarCelula(w->GRID1, int(linha - grade.begin()) + 1, 3);
    store.dialogs().answer(Dialogs::Answer::Yes);
    clicar(w, "E&xcluir");
    EXPECT_EQ(store.dialogs().texts().value(1),
              QStringLiteral("O produto 999999999999 SEM CADASTRO não está cadastrado: esta linha "
                             "não volta ao estoque. Nada foi cancelado."));
    EXPECT_EQ(estado(), antes);
    // A record left here by the refused row would mark the sale as partly returned, and the
    // automatic tab would then turn the coupon away.
    EXPECT_EQ(app().mercado().scalar("SELECT COUNT(*) FROM CUPONS_CANCELADOS").toInt(), 0);

    // The coupon goes back whole on the automatic tab.
    store.dialogs().clear();
    clicarAba(w, "Automático");
    digitarNaCaixa(w->Text1[0], "7");
    digitarNaCaixa(w->Text1[1], "09/03/2026");
    digitarNaCaixa(w->Text1[2], "123");
    clicar(w, "Pes&quisar");
    store.dialogs().answer(Dialogs::Answer::Yes);
    clicar(w, "&Cancelar cupom");
    // "devolvidos" is the word in the refusal that sends the operator back to the manual tab; its
    // absence shows that the coupon was not taken for one partly returned.
    EXPECT_EQ(store.dialogs().texts().filter(QStringLiteral("devolvidos")), QStringList{});
    EXPECT_EQ(estoque(), (QStringList{"000000000123|7|7", "789100000001|11.5|5.5"}));
}

// Rows listed here and then taken out of the month, or their number given to another row, by
// another machine: nothing is given back, and the rows are listed again.
TEST_F(TvlccupTeste, LinhaTiradaDoMesPorOutraMaquinaNaoEDevolvida) {
    // Both changes hit ID 4, the second row listed. The second case keeps the number but puts
    // another product and coupon behind it, so finding the ID again is not enough: the row's
    // content has to match what was listed.
    const struct {
        const char* nome;
        const char* mudanca;
    } casos[] = {
        {"row taken out", "DELETE FROM LOGS WHERE ID = 4"},
        {"number of another sale's row",
         "UPDATE LOGS SET COD_PRODUTO = '000000000123', numerodocupom = 125 WHERE ID = 4"},
    };
    TVLCCUP* w = janela();
    w->SSTab1->setCurrentIndex(0);
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        store.dialogs().clear();
        pesquisarHorario(w, QStringLiteral("10:00"), QStringLiteral("10:40"));
        ASSERT_EQ(linhasDaGrade(w->GRID1).value(1),
                  QStringLiteral("789100000001|4|FEIJAO PRETO|10.80|1.5|10.80|4"));
        {
            Database outra;
            ASSERT_TRUE(outra.open(mes));
            outra.exec(QString::fromLatin1(c.mudanca));
        }
        // Taken after the other machine's change, since that change is supposed to stay.
        const QStringList depois = estado();
        const QStringList cancelados =
            linhasDaConsulta(app().mercado(), "SELECT PDV, CUPOM FROM CUPONS_CANCELADOS");

        // ACUCAR, in row 1, is unchanged in the month, yet it must not go back either, because the
        // row selected with it no longer matches.
        w->GRID1->selectBlock({1, 1, 2, 7});
        store.dialogs().answer(Dialogs::Answer::Yes);
        w->Command2[2]->click();
        EXPECT_EQ(store.dialogs().texts().value(1), mensagemOutraMaquina());
        EXPECT_EQ(estado(), depois);
        EXPECT_TRUE(auditoria().isEmpty());
        EXPECT_EQ(linhasDaConsulta(app().mercado(), "SELECT PDV, CUPOM FROM CUPONS_CANCELADOS"),
                  cancelados);
        // Listed again as the month holds it now.
        EXPECT_NE(linhasDaGrade(w->GRID1).value(1),
                  QStringLiteral("789100000001|4|FEIJAO PRETO|10.80|1.5|10.80|4"));
        Database m;
        ASSERT_TRUE(m.open(mes));
        // Puts row 4 back under its old ID with the values of SetUp, deleting it first because the
        // second case leaves a changed row there. Without this the next round's opening ASSERT
        // would not find it.
        m.exec("DELETE FROM LOGS WHERE ID = 4");
        m.exec("INSERT INTO LOGS (ID, MAQUINA, DATA, HORA, COD_PRODUTO, DESCRICAO, PRECOVENDA, "
               "QUANTIDADE, TOTAL, numerodocupom) VALUES (4, 7, '2026-03-09', '10:02:10', "
               "'789100000001', 'FEIJAO PRETO', 108000, 1.5, 108000, 123)");
    }
}

TEST_F(TvlccupTeste, GradeVaziaNaoCancelaNada) {
    item(18, QStringLiteral("S"));
    TVLCCUP* w = janela();
    const QStringList antes = estado();
    // The boxes are filled but no search is made: a cancellation goes by the grid, not by what the
    // boxes say.
    w->Text1[0]->setText(QStringLiteral("7"));
    w->Text1[1]->setText(QStringLiteral("09/03/2026"));
    w->Text1[2]->setText(QStringLiteral("123"));
    w->Command3->click();
    EXPECT_EQ(estado(), antes);
    EXPECT_EQ(conteudoArquivo(diario), fixtureTvlJanela("26030900.LOG"));
    // The operator is told why nothing happened.
    EXPECT_EQ(store.dialogs().texts(), QStringList{"Pesquise o cupom antes de cancelá-lo."});
    store.dialogs().clear();

    // A checkout without a journal that day.
    pesquisarCupom(w, QStringLiteral("9"), QStringLiteral("123"));
    ASSERT_EQ(store.dialogs().messages.size(), 1);
    EXPECT_EQ(store.dialogs().messages.at(0).text, QStringLiteral("SEM MOVIMENTO"));
    EXPECT_EQ(store.dialogs().messages.at(0).title, QStringLiteral("Pellaro Sistemas"));
    EXPECT_EQ(w->grid_cupom->maxRows(), 0);
    w->Command3->click();
    EXPECT_EQ(estado(), antes);
}

TEST_F(TvlccupTeste, PesquisaManualComSubtotais) {
    TVLCCUP* w = janela();
    w->SSTab1->setCurrentIndex(0);
    pesquisarHorario(w, QStringLiteral("10:00"), QStringLiteral("10:40"));
    const QStringList grade = linhasDaGrade(w->GRID1);
    // Column 7 is the row's ID in the month. The 4 in FEIJAO PRETO's second column is the EAN-13
    // check digit of 789100000001 (weighted sum 46, so 4 to reach 50), not the 5 registered as its
    // DIGITO. The total event closes the first subtotal, 7.98 + 10.80 = 18.78, and the closing
    // subtotal covers what follows it: nothing, so 0.00.
    EXPECT_EQ(grade, (QStringList{"000000000123|6|ACUCAR|7.98|2|7.98|3",
                                  "789100000001|4|FEIJAO PRETO|10.80|1.5|10.80|4", "|||||18.78|",
                                  "|||||0.00|"}));
    // The last hour is taken as typed: a sale at 10:40:59 is after "10:40", not after "10:41".
    pesquisarHorario(w, QStringLiteral("10:00"), QStringLiteral("10:41"));
    EXPECT_EQ(linhasDaGrade(w->GRID1),
              (QStringList{"000000000123|6|ACUCAR|7.98|2|7.98|3",
                           "789100000001|4|FEIJAO PRETO|10.80|1.5|10.80|4", "|||||18.78|",
                           "789100000001|4|FEIJAO PRETO|7.20|1|7.20|6", "|||||7.20|"}));

    // Hours not typed hh:mm are refused; the grid is left alone.
    for (const char* hora : {"10h00", "25:00", "10:0", "10"}) {
        store.dialogs().clear();
        pesquisarHorario(w, QString::fromLatin1(hora), QStringLiteral("10:40"));
        ASSERT_EQ(store.dialogs().messages.size(), 1) << hora;
        EXPECT_EQ(store.dialogs().messages.at(0).text,
                  QStringLiteral("Digite as horas no formato hh:mm."));
    }
    // No month file: nothing sold that month.
    store.dialogs().clear();
    // April has no month file. Only the day is changed here; the hour boxes are not typed again
    // after the loop, whose last first hour was "10", and the expected message is nevertheless the
    // one about the month.
    w->Text2[0]->setText(QStringLiteral("09/04/2026"));
    w->Command2[0]->click();
    EXPECT_EQ(store.dialogs().texts(), QStringList{QStringLiteral("SEM MOVIMENTO")});
}

TEST_F(TvlccupTeste, ExcluirDevolveALinhaEscolhida) {
    TVLCCUP* w = janela();
    w->SSTab1->setCurrentIndex(0);
    pesquisarHorario(w, QStringLiteral("10:00"), QStringLiteral("10:40"));
    const QStringList antes = estado();

    // "No" only searches again.
    w->GRID1->selectBlock({1, 1, 1, 7});
    store.dialogs().answer(Dialogs::Answer::No);
    w->Command2[2]->click();
    ASSERT_EQ(store.dialogs().messages.size(), 1);
    const Dialogs::Message& pergunta = store.dialogs().messages.at(0);
    EXPECT_EQ(pergunta.text,
              QStringLiteral("Tem certeza que deseja cancelar a venda dos produtos selecionados?"));
    EXPECT_EQ(pergunta.icon, Dialogs::Icon::Critical);
    EXPECT_EQ(pergunta.defaultButton, Dialogs::Answer::No);
    EXPECT_EQ(estado(), antes);

    // The ACUCAR row and a subtotal row: only the item is given back.
    store.dialogs().clear();
    w->GRID1->selectBlock({1, 1, 1, 7});
    // The model counts from 0, so index 2 is grid row 3, the subtotal of 18.78. It is added to the
    // ACUCAR row already selected, and having neither a code nor an ID it must be passed over
    // without a message.
    w->GRID1->selectionModel()->select(w->GRID1->cells().index(2, 0),
                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
    store.dialogs().answer(Dialogs::Answer::Yes);
    w->Command2[2]->click();
    EXPECT_EQ(store.dialogs().messages.size(), 1);
    EXPECT_EQ(estoque(), (QStringList{"000000000123|7|7", "789100000001|10|4"}));
    // VALTOTAL holds the line total.
    EXPECT_EQ(nfiscal(), QStringList{QStringLiteral("000000000123|2|79800|PDV 7")});
    const QStringList semAcucar = logs();
    // SetUp wrote eight rows and one went back. The coupon's total event stays in the month,
    // unlike on the automatic tab, which takes out the whole coupon.
    EXPECT_EQ(semAcucar.size(), 7);
    EXPECT_FALSE(semAcucar.contains(QStringLiteral("7|2026-03-09|10:02:00|123")));
    EXPECT_EQ(auditoria(), QStringList{QStringLiteral("Cancelou 2 ACUCAR de 09/03/2026-1<TESTE>")});
    // Searched again without it.
    EXPECT_EQ(linhasDaGrade(w->GRID1).first(),
              QStringLiteral("789100000001|4|FEIJAO PRETO|10.80|1.5|10.80|4"));
}

// One row of a coupon given back on the manual tab, then the coupon's other row: each item goes
// back once and the sale can be given back whole, row by row; the automatic tab then refuses it.
TEST_F(TvlccupTeste, OsOutrosItensDoCupomVoltamPelaAbaManual) {
    item(18, QStringLiteral("S"));
    TVLCCUP* w = janela();
    w->SSTab1->setCurrentIndex(0);
    pesquisarHorario(w, QStringLiteral("10:00"), QStringLiteral("10:40"));
    // Row 1 is chosen in both rounds: the window searches again after a return, so once ACUCAR is
    // gone FEIJAO PRETO has moved up to the first row.
    for (const char* produto : {"ACUCAR", "FEIJAO PRETO"}) {
        SCOPED_TRACE(produto);
        ASSERT_TRUE(linhasDaGrade(w->GRID1).first().contains(QLatin1String(produto)));
        store.dialogs().clear();
        w->GRID1->selectBlock({1, 1, 1, 7});
        store.dialogs().answer(Dialogs::Answer::Yes);
        w->Command2[2]->click();
        // One message means the question alone. A second one would be a refusal of the coupon's
        // other row because the sale already had a return.
        EXPECT_EQ(store.dialogs().messages.size(), 1)
            << store.dialogs().texts().join('\n').toStdString();
    }
    EXPECT_EQ(estoque(), (QStringList{"000000000123|7|7", "789100000001|11.5|5.5"}));
    const QStringList depois = estado();

    store.dialogs().clear();
    w->SSTab1->setCurrentIndex(1);
    // The journal still holds the coupon, since the manual tab does not touch it, so the search
    // can list it; the refusal has to come from the record of the returns.
    pesquisarCupom(w, QStringLiteral("7"), QStringLiteral("123"));
    store.dialogs().answer(Dialogs::Answer::Yes);
    w->Command3->click();
    EXPECT_TRUE(store.dialogs().shown(
        QStringLiteral("Itens desta venda (caixa 7, dia 09/03/2026, cupom 123) já foram devolvidos "
                       "pela aba Manual; devolva os outros por ela. Nada foi cancelado.")))
        << store.dialogs().texts().join('\n').toStdString();
    EXPECT_EQ(estado(), depois);
}

// The operator's path on the manual tab: the menu, checkout, day and hours typed, "Pesquisar",
// a row clicked, "Excluir". The rows are those of the day searched, whatever the boxes were
// typed over with since.
TEST_F(TvlccupTeste, OperatorSearchesTheHoursAndGivesBackARow) {
    escolherMenu(&menu.estoque(), {"Diversos", "Cancelar venda pelo cupom"});
    auto* w = qobject_cast<TVLCCUP*>(app().windows().loaded("TVLCCUP"));
    ASSERT_NE(w, nullptr);
    abrirJanela(w);
    clicarAba(w, "Manual");
    // A number parser that stops at the first letter would read this as 7 and list that checkout's
    // rows, hence the check that the grid stays empty.
    digitarNaCaixa(w->Text2[3], "7x");
    digitarNaCaixa(w->Text2[0], "090326");
    EXPECT_EQ(w->Text2[0]->text(), "09/03/2026");
    digitarNaCaixa(w->Text2[1], "10:00");
    digitarNaCaixa(w->Text2[2], "10:40");
    // A checkout that is no number is refused, not read as checkout 7.
    clicar(w, "&Pesquisar");
    ASSERT_EQ(store.dialogs().messages.size(), 1);
    EXPECT_TRUE(store.dialogs().messages.at(0).text.contains("7x"))
        << store.dialogs().texts().join(';').toStdString();
    EXPECT_EQ(w->GRID1->maxRows(), 0);
    store.dialogs().clear();
    digitarNaCaixa(w->Text2[3], "7");
    clicar(w, "&Pesquisar");
    ASSERT_EQ(linhasDaGrade(w->GRID1).value(0).left(12), "000000000123");
    // Changes the day after the search without searching again. The selected row belongs to 09/03,
    // so the return and its audit text must carry that day, and the box is expected to go back to
    // it.
    digitarNaCaixa(w->Text2[0], "10/03/2026");
    clicarCelula(w->GRID1, 1, 3);
    store.dialogs().answer(Dialogs::Answer::Yes);
    clicar(w, "E&xcluir");
    EXPECT_EQ(store.dialogs().messages.size(), 1)
        << store.dialogs().texts().join(';').toStdString();
    EXPECT_EQ(estoque(), (QStringList{"000000000123|7|7", "789100000001|10|4"}));
    EXPECT_EQ(auditoria(), QStringList{QStringLiteral("Cancelou 2 ACUCAR de 09/03/2026-1<TESTE>")});
    // Searched again on that day, without the row given back.
    EXPECT_EQ(w->Text2[0]->text(), "09/03/2026");
    EXPECT_EQ(linhasDaGrade(w->GRID1).value(0).left(12), "789100000001");
}

// The operator's path on the automatic tab: the menu, checkout, day and coupon typed,
// "Pesquisar", "Cancelar cupom" answered "Sim". The coupon listed goes back whatever the boxes
// were typed over with since.
TEST_F(TvlccupTeste, OperatorListsTheCouponAndCancelsIt) {
    // Lower case on purpose: the item has to count as set with "s" just as with "S".
    item(18, QStringLiteral("s"));
    escolherMenu(&menu.estoque(), {"Diversos", "Cancelar venda pelo cupom"});
    auto* w = qobject_cast<TVLCCUP*>(app().windows().loaded("TVLCCUP"));
    ASSERT_NE(w, nullptr);
    abrirJanela(w);
    digitarNaCaixa(w->Text1[0], "7x");
    digitarNaCaixa(w->Text1[1], "090326");
    EXPECT_EQ(w->Text1[1]->text(), "09/03/2026");
    digitarNaCaixa(w->Text1[2], " 0123");
    // A checkout that is no number is refused, not read as checkout 0.
    clicar(w, "Pes&quisar");
    ASSERT_EQ(store.dialogs().messages.size(), 1);
    EXPECT_TRUE(store.dialogs().messages.at(0).text.contains("7x"))
        << store.dialogs().texts().join(';').toStdString();
    EXPECT_EQ(w->grid_cupom->maxRows(), 0);
    store.dialogs().clear();
    digitarNaCaixa(w->Text1[0], "7");
    clicar(w, "Pes&quisar");
    EXPECT_EQ(w->Text1[2]->text(), "123");
    ASSERT_EQ(w->grid_cupom->maxRows(), 3);
    // Coupon 122 exists too, so a window that read the box at this point would cancel another real
    // sale. The question must name 123, the coupon listed.
    digitarNaCaixa(w->Text1[2], "122");
    store.dialogs().answer(Dialogs::Answer::Yes);
    clicar(w, "&Cancelar cupom");
    EXPECT_EQ(store.dialogs().texts(),
              QStringList{"Tem certeza que deseja cancelar o cupom 123 do PDV 7 de 09/03/2026?"});
    EXPECT_EQ(estoque(), (QStringList{"000000000123|7|7", "789100000001|11.5|5.5"}));
    EXPECT_EQ(conteudoArquivo(diario), fixtureTvlJanela("26030900_sem_123.LOG"));
}

// The manual search reads the checkout's rows of the day in the order of LOGS_CAIXA.
TEST_F(TvlccupTeste, PesquisaManualPeloIndice) {
    Database m;
    QString erro;
    // The month is opened through abrirMesLogs here, not with a plain open() as in logs(), and the
    // plan is asked on that connection.
    ASSERT_TRUE(abrirMesLogs(m, mes, &erro)) << erro.toStdString();
    // The parameters follow the query's order: checkout, day, first hour, last hour. The hours
    // carry seconds, which is why a search up to "10:40" ends at 10:40:00.
    const PlanoConsulta plano = m.plano(
        QString::fromLatin1(kLogsDoHorario),
        {7, QStringLiteral("2026-03-09"), QStringLiteral("10:00:00"), QStringLiteral("10:40:00")});
    EXPECT_TRUE(plano.indices.contains(QStringLiteral("LOGS_CAIXA"))) << plano.texto.toStdString();
    EXPECT_TRUE(plano.varreduras.isEmpty()) << plano.texto.toStdString();
    // In SQLite's plan a TEMP B-TREE is a separate sorting step. Its absence shows that the index
    // already delivers the rows in the order asked for.
    EXPECT_FALSE(plano.texto.contains(QStringLiteral("TEMP B-TREE"))) << plano.texto.toStdString();
}

// A return row that cannot be written leaves stock, rows and the month as they were.
TEST_F(TvlccupTeste, ExcluirFalhandoNaoMudaNada) {
    TVLCCUP* w = janela();
    w->SSTab1->setCurrentIndex(0);
    pesquisarHorario(w, QStringLiteral("10:00"), QStringLiteral("10:40"));
    const QStringList antes = estado();
    w->GRID1->selectBlock({1, 1, 2, 7});
    // From here each INSERT into NFISCAL fails with this text. The failure comes in the middle of
    // the return, so whatever was written before it has to be rolled back, in the month file as
    // well as in the stock.
    recusar(app().mercado(), "NFISCAL", "INSERT", "disco cheio");
    store.dialogs().answer(Dialogs::Answer::Yes);
    w->Command2[2]->click();
    // Lifted before the checks, because an ASSERT that fails leaves the test at once and would
    // skip it.
    permitir(app().mercado(), "NFISCAL");
    ASSERT_EQ(store.dialogs().messages.size(), 2);
    EXPECT_TRUE(store.dialogs().messages.at(1).text.contains(QStringLiteral("disco cheio")));
    EXPECT_EQ(estado(), antes);
    EXPECT_TRUE(auditoria().isEmpty());
    // Two items and two subtotals: the list is still there, so the operator can try again.
    EXPECT_EQ(w->GRID1->maxRows(), 4);
}

TEST_F(TvlccupTeste, SairMostraOEstoque) {
    // Buttons 4 and 1 both leave the window and must behave alike.
    for (int botao : {4, 1}) {
        // The stock window is shown again only once it was hidden.
        if (QWidget* estoque = app().windows().loaded(QStringLiteral("Estoque"))) estoque->hide();
        // Read again in each round, as the counter goes on rising from one button to the next.
        const int antes = menu.estoqueMostrado;
        TVLCCUP* w = janela();
        ASSERT_NE(w, nullptr);
        w->Command2[size_t(botao)]->click();
        EXPECT_EQ(menu.estoqueMostrado, antes + 1) << botao;
        EXPECT_EQ(app().windows().loaded(QStringLiteral("TVLCCUP")), nullptr);
        // The test runs no event loop, so a window closed with deleteLater() would linger; this
        // destroys it before the next round opens another.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// A journal whose coupon has an item line not as the checkout writes it (the measured unit price
// of about 920 trillion reais, beyond what the money columns hold, among them): the search names
// the journal and its line, lists nothing, and nothing can be given back.
TEST_F(TvlccupTeste, CupomComValorInvalidoNaoEListado) {
    item(18, QStringLiteral("S"));
    const QByteArray acucar = "06200011236#023.99#032.000#04A\xc7UCAR#067.98";
    const QByteArray feijao = "06200027891000000015#027.20#031.500#04FEIJAO PRETO#0610.80";
    const QByteArray semTotal = "06200011236#023.99#032.000#04A\xc7UCAR";
    const QString alem = QStringLiteral("um valor além do que o sistema guarda");
    // trocas are replacements made in the fixture's text, linha is the journal line the message
    // must name and defeito is the part of the message that tells what is wrong there.
    const struct {
        const char* nome;
        QList<std::pair<QByteArray, QByteArray>> trocas;
        int linha;
        QString defeito;
    } casos[] = {
        {"price beyond the columns",
         {{acucar, "06200011236#02920000000000000.00#032.000#04A\xc7UCAR#067.98"}},
         9,
         alem},
        // Measured: a quantity the old reading took as -5, inf, nan or 200 billion.
        {"negative quantity",
         {{acucar, "06200011236#023.99#03-5#04A\xc7UCAR#067.98"}},
         9,
         QStringLiteral("um valor inválido (quantidade \"-5\")")},
        {"inf quantity",
         {{acucar, "06200011236#023.99#03inf#04A\xc7UCAR#067.98"}},
         9,
         QStringLiteral("um valor inválido (quantidade \"inf\")")},
        {"nan quantity",
         {{acucar, "06200011236#023.99#03nan#04A\xc7UCAR#067.98"}},
         9,
         QStringLiteral("um valor inválido (quantidade \"nan\")")},
        {"quantity with an exponent",
         {{acucar, "06200011236#023.99#032e11#04A\xc7UCAR#067.98"}},
         9,
         QStringLiteral("um valor inválido (quantidade \"2e11\")")},
        {"quantity beyond the stock columns",
         {{acucar, "06200011236#023.99#031000000000.000#04A\xc7UCAR#067.98"}},
         9,
         alem},
        {"quantity with four decimals",
         {{acucar, "06200011236#023.99#032.0005#04A\xc7UCAR#067.98"}},
         9,
         QStringLiteral("um valor inválido (quantidade \"2.0005\")")},
        {"total of 400 digits",
         {{acucar, "06200011236#023.99#032.000#04A\xc7UCAR#06" + QByteArray(400, '9')}},
         9,
         alem},
        {"negative price on a sold item",
         {{acucar, "06200011236#02-3.99#032.000#04A\xc7UCAR#067.98"}},
         9,
         QStringLiteral("um valor inválido (preço \"-3.99\")")},
        {"no total",
         {{acucar, semTotal + "#06"}},
         9,
         QStringLiteral("um valor inválido (total \"\")")},
        {"item cancelled that the coupon did not sell",
         {{acucar, "01700011236#02-3.99#032.000#04A\xc7UCAR#06-7.98"}},
         9,
         QStringLiteral("um item cancelado que o cupom não vendeu")},
        {"no quantity tag",
         {{acucar, "06200011236#023.99#2.000#04A\xc7UCAR#067.98"}},
         9,
         QStringLiteral("um registro incompleto")},
        {"totals summed beyond the columns",
         {{acucar, semTotal + "#06600000000000.00"},
          {feijao, "06200027891000000015#027.20#031.500#04FEIJAO PRETO#06600000000000.00"}},
         10,
         alem},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        store.dialogs().clear();
        // Starts from the original fixture in each round, so the changes of one case do not add up
        // with those of the next.
        QByteArray conteudo = fixtureTvlJanela("26030900.LOG");
        for (const auto& [de, para] : c.trocas) {
            // replace() does nothing when the text is absent, and the case would then run on an
            // unchanged journal; this stops it.
            ASSERT_TRUE(conteudo.contains(de));
            conteudo.replace(de, para);
        }
        QFile f(diario);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(conteudo);
        f.close();
        const QStringList antes = estado();

        TVLCCUP* w = janela();
        // keyClicks adds to what the box holds, so each box is emptied first.
        w->Text1[0]->clear();
        QTest::keyClicks(w->Text1[0], QStringLiteral("7"));
        w->Text1[1]->clear();
        QTest::keyClicks(w->Text1[1], QStringLiteral("09/03/2026"));
        w->Text1[2]->clear();
        QTest::keyClicks(w->Text1[2], QStringLiteral("123"));
        w->Command1->click();
        EXPECT_EQ(store.dialogs().texts(),
                  QStringList{QStringLiteral("O diário %1, linha %2, traz %3: o cupom não foi "
                                             "listado.")
                                  .arg(QDir::toNativeSeparators(diario))
                                  .arg(c.linha)
                                  .arg(c.defeito)});
        EXPECT_EQ(w->grid_cupom->maxRows(), 0);
        // The boxes still name coupon 123; with nothing listed the click must change neither the
        // databases nor the journal.
        w->Command3->click();
        EXPECT_EQ(estado(), antes);
        EXPECT_EQ(conteudoArquivo(diario), conteudo);
    }
}

// A row of the month's LOGS whose number is not as the checkout writes it: the manual search
// names the file and the row, lists nothing, and nothing can be given back.
TEST_F(TvlccupTeste, PesquisaManualComRegistroInvalidoNaoLista) {
    const QString alem = QStringLiteral("um valor além do que o sistema guarda");
    // coluna goes into the UPDATE's text, since a column name cannot be a bound parameter, while
    // valor is bound. Quantities come back with three decimals in the message, so -2.0 is reported
    // as "-2.000".
    const struct {
        const char* nome;
        const char* coluna;
        QVariant valor;
        QString defeito;
    } casos[] = {
        {"negative quantity", "QUANTIDADE", -2.0,
         QStringLiteral("um valor inválido (quantidade \"-2.000\")")},
        {"inf quantity", "QUANTIDADE", std::numeric_limits<double>::infinity(),
         QStringLiteral("um valor inválido (quantidade \"inf\")")},
        {"quantity beyond the stock columns", "QUANTIDADE", 2e12, alem},
        {"total beyond the money columns", "TOTAL",
         QVariant::fromValue(std::numeric_limits<qint64>::max()), alem},
        {"price stored as a huge real", "PRECOVENDA", 1e300, alem},
    };
    TVLCCUP* w = janela();
    w->SSTab1->setCurrentIndex(0);
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        {
            Database m;
            ASSERT_TRUE(m.open(mes));
            // ID 3 is the ACUCAR row of coupon 123, which the search from 10:00 to 10:40 reaches
            // first. The other rows in that range are valid and still must not be listed.
            m.exec(
                QStringLiteral("UPDATE LOGS SET %1 = ? WHERE ID = 3").arg(QLatin1String(c.coluna)),
                {c.valor});
        }
        const QStringList antes = estado();
        store.dialogs().clear();
        pesquisarHorario(w, QStringLiteral("10:00"), QStringLiteral("10:40"));
        EXPECT_EQ(store.dialogs().texts(),
                  QStringList{QStringLiteral("O arquivo %1, registro 3, traz %2: nada foi listado.")
                                  .arg(QDir::toNativeSeparators(mes), c.defeito)});
        EXPECT_EQ(w->GRID1->maxRows(), 0);
        // The "Yes" is queued so that, if the button did ask, the answer would let the
        // cancellation go ahead and show up as a change in estado().
        w->GRID1->selectAll();
        store.dialogs().answer(Dialogs::Answer::Yes);
        w->Command2[2]->click();
        EXPECT_EQ(estado(), antes);
        Database m;
        ASSERT_TRUE(m.open(mes));
        // Restores all three columns to SetUp's values whichever one was changed, so the next case
        // has a single bad value.
        m.exec("UPDATE LOGS SET QUANTIDADE = 2, PRECOVENDA = 79800, TOTAL = 79800 WHERE ID = 3");
    }
}

// Two ACUCAR sold and then cancelled at the checkout ("017": its price and total with a minus
// sign): the coupon is listed and given back without it.
TEST_F(TvlccupTeste, ItemCanceladoNoCaixaNaoEListadoNemDevolvido) {
    item(18, QStringLiteral("S"));
    QByteArray conteudo = fixtureTvlJanela("26030900.LOG");
    // Runs to the end of the line, \r\n included, so that the cancelling line added after it
    // starts on a line of its own. It comes after the sale of ACUCAR, which it undoes.
    const QByteArray feijao = "06200027891000000015#027.20#031.500#04FEIJAO PRETO#0610.80#07KG"
                              "#09NUM_CUPOM=123\r\n";
    ASSERT_TRUE(conteudo.contains(feijao));
    conteudo.replace(feijao, feijao + "01700011236#02-3.99#032.000#04A\xc7UCAR#06-7.98#07UN"
                                      "#09NUM_CUPOM=123\r\n");
    QFile f(diario);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(conteudo);
    f.close();
    TVLCCUP* w = janela();
    pesquisarCupom(w, QStringLiteral("7"), QStringLiteral("123"));
    EXPECT_TRUE(store.dialogs().messages.isEmpty());
    EXPECT_EQ(linhasDaGrade(w->grid_cupom),
              (QStringList{"789100000001|5|FEIJAO PRETO|7.20|1.5|10.80", "|||||10.80"}));
    store.dialogs().answer(Dialogs::Answer::Yes);
    w->Command3->click();
    // ACUCAR keeps 5 and 5, because the checkout itself already undid that sale.
    EXPECT_EQ(estoque(), (QStringList{"000000000123|5|5", "789100000001|11.5|5.5"}));
    EXPECT_EQ(nfiscal(), QStringList{"789100000001|1.5|0|123"});
    // The same fixture as for an ordinary cancellation: the added cancelling line has to leave the
    // journal with the rest of the coupon.
    EXPECT_EQ(conteudoArquivo(diario), fixtureTvlJanela("26030900_sem_123.LOG"));
}

// Rows the checkout undid are neither listed nor given back on the manual tab: ACUCAR of coupon
// 125 sold and cancelled there (its cancellation after the last hour typed) and coupon 126
// cancelled whole. FEIJAO of coupon 125 is what is left to give back.
TEST_F(TvlccupTeste, PesquisaManualSemOQueOCaixaDesfez) {
    // Unlike the helper in SetUp, this takes the unit price and works out the total: 39900 times 2
    // gives 79800. A negative price gives a negative total, which is how the checkout's
    // cancellation of an item appears in the month.
    const auto linha = [](const char* hora, const char* codigo, const char* descricao, double q,
                          qint64 preco, int cupom) {
        LinhaLog l;
        l.maquina = 7;
        l.data = kVendaTvlJanela;
        l.hora = QString::fromLatin1(hora);
        l.codigo = QString::fromLatin1(codigo);
        l.descricao = QString::fromLatin1(descricao);
        l.quantidade = q;
        l.preco = Money::fromDb(preco);
        l.total = Money::fromDb(preco).times(q);
        l.cupom = cupom;
        return l;
    };
    // These rows get IDs 9 to 13. The one expected in the grid is ID 10.
    gravarLogs(mes, {linha("10:20:00", "000000000123", "ACUCAR", 2, 39900, 125),
                     linha("10:20:10", "789100000001", "FEIJAO PRETO", 1, 72000, 125),
                     linha("10:21:30", "000000000123", "ACUCAR", 2, -39900, 125),
                     linha("10:25:00", "789100000001", "FEIJAO PRETO", 1, 72000, 126),
                     linha("10:25:30", "", "CUPOM CANCELADO", 0, 72000, 126)});
    TVLCCUP* w = janela();
    w->SSTab1->setCurrentIndex(0);
    // The search ends at 10:21:00 and the cancellation of ACUCAR is at 10:21:30. ACUCAR must be
    // left out all the same, so it is not enough to look for cancellations among the rows within
    // the hours typed.
    pesquisarHorario(w, QStringLiteral("10:15"), QStringLiteral("10:21"));
    EXPECT_EQ(linhasDaGrade(w->GRID1),
              (QStringList{"789100000001|4|FEIJAO PRETO|7.20|1|7.20|10", "|||||7.20|"}));
    // Now the range also covers the cancellation and coupon 126. The row "CUPOM CANCELADO" has no
    // code, like a total event, but it must not add another subtotal.
    pesquisarHorario(w, QStringLiteral("10:15"), QStringLiteral("10:30"));
    EXPECT_EQ(linhasDaGrade(w->GRID1),
              (QStringList{"789100000001|4|FEIJAO PRETO|7.20|1|7.20|10", "|||||7.20|"}));
    // Takes in the subtotal row too, which has nothing to give back. FEIJAO PRETO goes from 10 and
    // 4 to 11 and 5.
    w->GRID1->selectAll();
    store.dialogs().answer(Dialogs::Answer::Yes);
    w->Command2[2]->click();
    EXPECT_EQ(estoque(), (QStringList{"000000000123|5|5", "789100000001|11|5"}));
}

// Without item 18 "S" the listed coupon is not cancelled: the operator is told so, not asked.
TEST_F(TvlccupTeste, SemItem18NadaECancelado) {
    // Searching is still allowed without the item; the refusal comes at the cancel button, and a
    // single text in the list shows that no question came before it.
    item(18, QStringLiteral("N"));
    TVLCCUP* w = janela();
    pesquisarCupom(w, QStringLiteral("7"), QStringLiteral("123"));
    const QStringList antes = estado();
    w->Command3->click();
    EXPECT_EQ(store.dialogs().texts(), QStringList{QString::fromUtf8(kSemDevolucaoTvl)});
    EXPECT_EQ(estado(), antes);
    EXPECT_EQ(conteudoArquivo(diario), fixtureTvlJanela("26030900.LOG"));
}

} // namespace
} // namespace kv::test
