/*
 * Drives the group search window and the group register window through their own boxes and buttons
 * over a small GRUPOS table, and also calls the insert and change functions beneath them directly.
 * A typical test opens a window by name, types, clicks a button by its caption, then compares the
 * table read back as text, the recorded dialog messages and the audit entries. Refused and failed
 * writes must leave both table and audit as they were. Recorded messages pile up from click to
 * click, so a step that counts them after an earlier message clears the recorder first.
 */
#include "common/conflito.h"
#include "platform/db.h"
#include "registers/PGRUPOS.h"
#include "registers/cgrupos.h"
#include "registers/grupos.h"
#include "registers/janelas_registros.h"
#include "registers/loja_registros.h"
#include "startup/audit.h"
#include "support/banco_teste.h"
#include "support/operador.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSqlQuery>
#include <gtest/gtest.h>

using namespace kv;

namespace {

const QString kGrupoNaoCadastrado = QStringLiteral("Este GRUPO não está cadastrado!");
const QString kGrupoJaCadastrado = QStringLiteral("Este grupo já está cadastrado!");

// The group search and group register windows, opened by name over three groups, one without
// a percentage, and a product of MERCEARIA.
class GruposJanelasTest : public test::LojaRegistros {
protected:
    // Prepares the store through the base fixture, then the rows, then the window registration
    // that opening by name relies on.
    void SetUp() override {
        LojaRegistros::SetUp();
        // A failed ASSERT in the base SetUp returns from that function alone, so without this
        // check the inserts would go on against a store that may not have opened.
        if (HasFatalFailure()) return;
        // The rows go in as 10, 2, 7, so results that come back as 2, 7, 10 are ordered by code.
        // The percentages cover a whole number, a missing one and a fraction.
        db().exec(QStringLiteral("INSERT INTO GRUPOS (CODIGO, DESCRICAO, PERCENTUALLUCRO) VALUES "
                                 "(10, 'MERCEARIA', 30), (2, 'BEBIDAS', NULL), "
                                 "(7, 'BEBIDAS QUENTES', 12.5)"));
        // The product names its group by description and not by code, so deleting the group's row
        // can leave this text standing.
        db().exec(QStringLiteral("INSERT INTO PRODUTOS (COD_PRODUTO, DIGITO, DESCRICAO, GRUPO) "
                                 "VALUES ('000000000123', '9', 'ARROZ', 'MERCEARIA')"));
        registrarJanelasRegistros(app(), processos, etiquetas);
        janelas = {QStringLiteral("PGRUPOS"), QStringLiteral("cgrupos")};
    }

    // Every group as "code|description|percentage", by code.
    QStringList guardados() {
        // A NULL percentage gives an empty last field and a stored zero gives 0, so "2|BEBIDAS|"
        // and "2|FRIOS|0" tell the two apart. The description and percentage are put in by one arg
        // call, so a description holding a percent sign and a digit is not taken for a
        // placeholder.
        QStringList l;
        QSqlQuery q = db().query(QStringLiteral(
            "SELECT CODIGO, DESCRICAO, PERCENTUALLUCRO FROM GRUPOS ORDER BY CODIGO"));
        while (q.next())
            l << QStringLiteral("%1|%2|%3")
                     .arg(q.value(0).toLongLong())
                     .arg(q.value(1).toString(),
                          q.value(2).isNull() ? QString() : QString::number(q.value(2).toDouble()));
        return l;
    }
    QStringList auditoria() { return test::textosAuditoria(store); }

    // Returns null when the window could not be shown, so callers assert on the pointer before
    // they touch its boxes.
    PGRUPOS* abrirPesquisa() {
        PGRUPOS* w = mostrar<PGRUPOS>(QStringLiteral("PGRUPOS"));
        if (w) test::abrirJanela(w);
        return w;
    }
    cgrupos* abrirCadastro() {
        cgrupos* w = mostrar<cgrupos>(QStringLiteral("cgrupos"));
        if (w) test::abrirJanela(w);
        return w;
    }
    // The search as the operator runs it: the text typed into the description box, then Tab.
    static void pesquisar(PGRUPOS* w, const QString& texto) {
        // The description box serves two purposes: with no group on screen the typed text is a
        // search, and with one on screen it is a new description waiting for Gravar.
        test::digitarNaCaixa(w->Text1[1], texto);
    }
    // The order is code, description, percentage. The comparisons read the text as shown, so a
    // group without a percentage gives an empty third entry.
    static QStringList caixas(PGRUPOS* w) {
        return {w->Text1[0]->text(), w->Text1[1]->text(), w->Text1[2]->text()};
    }
};

// The operator finds the groups holding "bebidas", steps through them (the ends keep the group
// on screen), changes one and saves it: one UPDATE of that group, audited, and the window clears.
TEST_F(GruposJanelasTest, PgruposWalkFindsStepsAndSaves) {
    PGRUPOS* w = abrirPesquisa();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "Pesquisa de Grupos");
    // No group has been found yet, so there is nothing for these two buttons to act on.
    EXPECT_FALSE(w->Command1[0]->isEnabled());
    EXPECT_FALSE(w->Command1[2]->isEnabled());
    pesquisar(w, QStringLiteral("bebidas"));
    // Lower-case "bebidas" matches groups 2 and 7 but not 10. The lower code is shown first, and
    // its NULL percentage appears as an empty box.
    EXPECT_EQ(caixas(w), (QStringList{"2", "BEBIDAS", ""}));
    EXPECT_TRUE(w->Text1[0]->isReadOnly());
    test::clicar(w, QStringLiteral("&Próximo >>"));
    EXPECT_EQ(caixas(w), (QStringList{"7", "BEBIDAS QUENTES", "12.5"}));
    // Group 7 is the last of the two found, so a second step forward stays on it.
    test::clicar(w, QStringLiteral("&Próximo >>"));
    EXPECT_EQ(w->Text1[0]->text(), "7");
    // The first step goes from 7 back to 2, and the second finds no earlier group and stays on 2.
    test::clicar(w, QStringLiteral("<< &Anterior"));
    test::clicar(w, QStringLiteral("<< &Anterior"));
    EXPECT_EQ(w->Text1[0]->text(), "2");

    test::digitarNaCaixa(w->Text1[1], QStringLiteral("REFRIGERANTES"));
    // The percentage is typed with a decimal comma, and the table must hold the number 15.5.
    test::digitarNaCaixa(w->Text1[2], QStringLiteral("15,5"));
    test::clicar(w, QStringLiteral("&Gravar"));
    EXPECT_TRUE(store.dialogs().messages.isEmpty())
        << store.dialogs().texts().join('|').toStdString();
    EXPECT_EQ(guardados(),
              (QStringList{"2|REFRIGERANTES|15.5", "7|BEBIDAS QUENTES|12.5", "10|MERCEARIA|30"}));
    // The newest audit entry is the last one. On an empty list value() yields an empty string, so
    // a missing audit fails the comparison instead of crashing.
    EXPECT_EQ(auditoria().value(auditoria().size() - 1), "Alteração do GRUPO REFRIGERANTES");
    EXPECT_EQ(caixas(w), (QStringList{"", "", ""}));
    EXPECT_FALSE(w->Command1[0]->isEnabled());

    test::clicar(w, QStringLiteral("&Sair"));
    // Sair unloads the window and does not merely hide it, and the Estoque window is on screen
    // afterwards.
    EXPECT_EQ(app().windows().loaded(QStringLiteral("PGRUPOS")), nullptr);
    EXPECT_TRUE(app().windows().loaded(QStringLiteral("Estoque"))->isVisible());
}

// A search without a match gives exactly one message, wipes the boxes, searched text included, and
// leaves the position at -1, which means no current group.
TEST_F(GruposJanelasTest, PgruposNotFoundSaysSoAndClears) {
    PGRUPOS* w = abrirPesquisa();
    ASSERT_NE(w, nullptr);
    pesquisar(w, QStringLiteral("LATICINIOS"));
    ASSERT_EQ(store.dialogs().messages.size(), 1);
    EXPECT_EQ(store.dialogs().messages.front().text, kGrupoNaoCadastrado);
    EXPECT_EQ(store.dialogs().messages.front().title, "Pellaro Sistemas");
    EXPECT_EQ(caixas(w), (QStringList{"", "", ""}));
    EXPECT_EQ(w->posicao(), -1);
}

// Deletion asks first; Yes deletes the group's row alone (the product keeps its group's text)
// and audits it, No keeps everything.
TEST_F(GruposJanelasTest, PgruposDeleteAfterTheQuestion) {
    // No runs before Yes because both passes share one database: SetUp runs once for the whole
    // test, and after Yes there would be no MERCEARIA left to find.
    for (const bool sim : {false, true}) {
        SCOPED_TRACE(sim);
        // Without this the message of the first pass would still be recorded and the second pass
        // would count two.
        store.dialogs().clear();
        PGRUPOS* w = abrirPesquisa();
        ASSERT_NE(w, nullptr);
        pesquisar(w, QStringLiteral("merc"));
        ASSERT_EQ(w->Text1[0]->text(), "10");
        // The answer has to be waiting before the click, since the question is asked while the
        // click is being handled.
        store.dialogs().answer(sim ? Dialogs::Answer::Yes : Dialogs::Answer::No);
        test::clicar(w, QStringLiteral("&Excluir"));
        ASSERT_EQ(store.dialogs().messages.size(), 1);
        EXPECT_EQ(store.dialogs().messages.front().text.toStdString(),
                  "ATENÇÃO: Os produtos que estejam a este GRUPO vinculado, ficarão sem GRUPO "
                  "definido. Confirma a EXCLUSÃO deste GRUPO?");
        // Three groups stay after No, and two remain after Yes.
        EXPECT_EQ(guardados().size(), sim ? 2 : 3);
        EXPECT_EQ(guardados().join(' ').contains("MERCEARIA"), !sim);
        EXPECT_EQ(db().scalar(QStringLiteral("SELECT GRUPO FROM PRODUTOS")).toString(),
                  "MERCEARIA");
        EXPECT_EQ(auditoria().contains("Exclusão do GRUPO MERCEARIA"), sim);
        // Yes empties the window. After No the group is still shown and can be worked on.
        EXPECT_EQ(w->Text1[0]->text(), sim ? "" : "10");
    }
}

// A save that cannot go as typed stores nothing and says why; the group stays on screen.
TEST_F(GruposJanelasTest, PgruposSaveRefusals) {
    struct Caso {
        const char* nome;
        const char* descricao;
        const char* lucro;
        const char* mensagem; // the start of the message
    };
    // Every case starts from group 2, BEBIDAS, and spoils one box while the other keeps an
    // acceptable value, so the message can be traced to that box. The first takes the description
    // of group 10 in another letter case, and the last has six decimals.
    const Caso casos[] = {
        {"another group's description", "mercearia", "1", "Este grupo já está cadastrado!"},
        {"blank description", "  ", "1", "Preencha a descrição do grupo."},
        {"no number", "BEBIDAS", "12a", "% Lucro Geral"},
        {"too many decimals", "BEBIDAS", "1,123456", "% Lucro Geral"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        store.dialogs().clear();
        const QStringList antes = guardados();
        PGRUPOS* w = abrirPesquisa();
        ASSERT_NE(w, nullptr);
        pesquisar(w, QStringLiteral("BEBIDAS"));
        test::digitarNaCaixa(w->Text1[1], QString::fromUtf8(c.descricao));
        test::digitarNaCaixa(w->Text1[2], QString::fromUtf8(c.lucro));
        test::clicar(w, QStringLiteral("&Gravar"));
        ASSERT_EQ(store.dialogs().messages.size(), 1);
        // The table holds only the opening words of the messages, so the comparison looks at the
        // start of the text.
        EXPECT_TRUE(store.dialogs().messages.front().text.startsWith(QString::fromUtf8(c.mensagem)))
            << store.dialogs().messages.front().text.toStdString();
        EXPECT_EQ(guardados(), antes);
        EXPECT_EQ(w->Text1[0]->text(), "2");
        // Each case needs a fresh window. With group 2 still on screen, the next search text would
        // land in the box as an edit.
        app().windows().unload(QStringLiteral("PGRUPOS"));
    }
    // The filter is case-sensitive, and the entries for changes and deletions from this window
    // spell the word GRUPO in capitals.
    EXPECT_TRUE(auditoria().filter("GRUPO").isEmpty());
}

// Another machine changed the group after it was shown: nothing is overwritten, the group is
// shown as it is now; a failing write leaves the table and the audit file as they were; a group
// deleted elsewhere is not written back.
TEST_F(GruposJanelasTest, PgruposChangedElsewhereOrFailingWritesNothing) {
    PGRUPOS* w = abrirPesquisa();
    ASSERT_NE(w, nullptr);
    pesquisar(w, QStringLiteral("QUENTES"));
    // This direct UPDATE plays the other machine: the window was filled when the percentage was
    // 12.5, and the row now holds 20.
    db().exec(QStringLiteral("UPDATE GRUPOS SET PERCENTUALLUCRO = 20 WHERE CODIGO = 7"));
    test::digitarNaCaixa(w->Text1[2], QStringLiteral("40"));
    test::clicar(w, QStringLiteral("&Gravar"));
    EXPECT_EQ(store.dialogs().texts(), QStringList{mensagemOutraMaquina()});
    EXPECT_EQ(guardados().value(1), "7|BEBIDAS QUENTES|20");
    // The typed 40 is dropped and the window shows the stored 20. The next save therefore starts
    // from the current row and can get past the conflict check to the write itself.
    EXPECT_EQ(caixas(w), (QStringList{"7", "BEBIDAS QUENTES", "20"}));

    store.dialogs().clear();
    // Makes each UPDATE of GRUPOS fail with the given text until permitir lifts it, so the error
    // in the message can be recognised as the database's own.
    test::recusar(db(), QStringLiteral("GRUPOS"), QStringLiteral("UPDATE"),
                  QStringLiteral("disco cheio"));
    test::digitarNaCaixa(w->Text1[2], QStringLiteral("40"));
    test::clicar(w, QStringLiteral("&Gravar"));
    test::permitir(db(), QStringLiteral("GRUPOS"));
    ASSERT_EQ(store.dialogs().messages.size(), 1);
    EXPECT_TRUE(store.dialogs().messages.front().text.startsWith("Ocorreu o erro: "));
    EXPECT_TRUE(store.dialogs().messages.front().text.contains("disco cheio"));
    EXPECT_EQ(guardados().value(1), "7|BEBIDAS QUENTES|20");
    // Unlike in the conflict, what was typed stays in the box after a failed write, so the
    // operator can try again.
    EXPECT_EQ(w->Text1[2]->text(), "40");
    EXPECT_TRUE(auditoria().filter("GRUPO").isEmpty());

    // Deleted elsewhere: the window, which had found that group alone, clears.
    store.dialogs().clear();
    db().exec(QStringLiteral("DELETE FROM GRUPOS WHERE CODIGO = 7"));
    test::clicar(w, QStringLiteral("&Gravar"));
    EXPECT_EQ(store.dialogs().texts(), QStringList{mensagemOutraMaquina()});
    // Two rows are left, which shows that the save did not bring group 7 back by inserting it.
    EXPECT_EQ(guardados().size(), 2);
    EXPECT_EQ(caixas(w), (QStringList{"", "", ""}));
}

// At level 0 a search still works, but finding a group does not enable the buttons that a found
// group otherwise enables.
TEST_F(GruposJanelasTest, PgruposReadOnlyOperatorOnlyLooks) {
    app().state.nivel_operador = 0;
    PGRUPOS* w = abrirPesquisa();
    ASSERT_NE(w, nullptr);
    pesquisar(w, QStringLiteral("MERC"));
    EXPECT_EQ(w->Text1[0]->text(), "10");
    EXPECT_FALSE(w->Command1[0]->isEnabled());
    EXPECT_FALSE(w->Command1[2]->isEnabled());
    // The buttons are disabled, so the change function is called directly to show that it checks
    // the operator's level itself and does not depend on the window for that.
    EXPECT_EQ(grupos::alterar(app(), w->resultado().front(), QStringLiteral("X"), 1),
              grupos::Registro::SemDireito);
    EXPECT_EQ(guardados().value(2), "10|MERCEARIA|30");
}

// The list by code under its heading, the next code proposed; the operator adds a group, which
// is audited, listed, and the next code proposed again.
TEST_F(GruposJanelasTest, CgruposWalkListsProposesAndAdds) {
    cgrupos* w = abrirCadastro();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "Cadastro de Grupos");
    EXPECT_EQ(w->Label1->text(), "Cód.  Descrição                      Lucro");
    // Reads the list again at each call, so the same helper gives the rows before and after the
    // save.
    auto linhas = [w] {
        QStringList l;
        for (int i = 0; i < w->List1->count(); ++i)
            l << w->List1->item(i)->text();
        return l;
    };
    // The code is right-aligned to three places and the percentage to the end of the line. Group 2
    // has no percentage, and blanks fill that column so the row keeps its width.
    EXPECT_EQ(linhas(), (QStringList{"  2 BEBIDAS                             ",
                                     "  7 BEBIDAS QUENTES                 12.5",
                                     " 10 MERCEARIA                         30"}));
    // The highest code is 10, so 11 is proposed, padded with zeros to three digits.
    EXPECT_EQ(w->Text1[0]->text(), "011");
    EXPECT_TRUE(w->Text1[0]->isReadOnly());

    // The blanks around the name are trimmed before it is stored, while its letter case is kept as
    // typed.
    test::digitarNaCaixa(w->Text1[1], QStringLiteral(" Laticínios "));
    test::digitarNaCaixa(w->Text1[2], QStringLiteral("22,5"));
    test::clicar(w, QStringLiteral("&Gravar"));
    EXPECT_TRUE(store.dialogs().messages.isEmpty())
        << store.dialogs().texts().join('|').toStdString();
    EXPECT_EQ(guardados().value(3), "11|Laticínios|22.5");
    EXPECT_EQ(auditoria().value(auditoria().size() - 1), "Cadastro de novo Grupo Laticínios");
    // The list is refilled after the save, and code 11 takes the fourth row, after 10.
    EXPECT_EQ(linhas().value(3), " 11 Laticínios                      22.5");
    EXPECT_EQ(w->Text1[0]->text(), "012");
    EXPECT_EQ(w->Text1[1]->text(), "");
    EXPECT_EQ(w->Text1[2]->text(), "");

    test::clicar(w, QStringLiteral("&Sair"));
    EXPECT_EQ(app().windows().loaded(QStringLiteral("cgrupos")), nullptr);
    EXPECT_TRUE(app().windows().loaded(QStringLiteral("Estoque"))->isVisible());
}

// Each refusal gives one message and leaves the three groups alone. A negative percentage is
// refused with the same opening words as text that is no number.
TEST_F(GruposJanelasTest, CgruposRefusalsStoreNothing) {
    struct Caso {
        const char* nome;
        const char* descricao;
        const char* lucro;
        const char* mensagem; // the start of the message
    };
    const Caso casos[] = {
        {"existing description", "bebidas", "1", "Este grupo já está cadastrado!"},
        {"blank description", "", "1", "Preencha a descrição do grupo."},
        {"no number", "FRIOS", "x", "% Lucro"},
        {"negative", "FRIOS", "-3", "% Lucro"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        store.dialogs().clear();
        cgrupos* w = abrirCadastro();
        ASSERT_NE(w, nullptr);
        test::digitarNaCaixa(w->Text1[1], QString::fromUtf8(c.descricao));
        test::digitarNaCaixa(w->Text1[2], QString::fromUtf8(c.lucro));
        test::clicar(w, QStringLiteral("&Gravar"));
        ASSERT_EQ(store.dialogs().messages.size(), 1);
        EXPECT_TRUE(store.dialogs().messages.front().text.startsWith(QString::fromUtf8(c.mensagem)))
            << store.dialogs().messages.front().text.toStdString();
        EXPECT_EQ(guardados().size(), 3);
        app().windows().unload(QStringLiteral("cgrupos"));
    }
    // The register's audit entry writes Grupo in mixed case, so this filter differs from the one
    // used for the search window.
    EXPECT_TRUE(auditoria().filter("Grupo").isEmpty());
}

// The code is taken when the group is stored: one that another machine took after the proposal
// is not taken twice. A failing insert stores nothing and audits nothing.
TEST_F(GruposJanelasTest, CgruposCodeTakenAtTheSaveAndFailuresStoreNothing) {
    // With the table empty there is no highest code, and the proposal starts at 001.
    db().exec(QStringLiteral("DELETE FROM GRUPOS"));
    cgrupos* w = abrirCadastro();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->Text1[0]->text(), "001");
    db().exec(QStringLiteral("INSERT INTO GRUPOS (CODIGO, DESCRICAO) VALUES (1, 'OUTRA')"));
    test::digitarNaCaixa(w->Text1[1], QStringLiteral("FRIOS"));
    test::clicar(w, QStringLiteral("&Gravar"));
    // Code 1 was taken while the window still proposed it, so FRIOS gets 2. Its percentage box was
    // left blank and is stored as 0, whereas the row inserted directly has NULL.
    EXPECT_EQ(guardados(), (QStringList{"1|OUTRA|", "2|FRIOS|0"}));

    store.dialogs().clear();
    test::recusar(db(), QStringLiteral("GRUPOS"), QStringLiteral("INSERT"),
                  QStringLiteral("disco cheio"));
    test::digitarNaCaixa(w->Text1[1], QStringLiteral("PADARIA"));
    test::clicar(w, QStringLiteral("&Gravar"));
    test::permitir(db(), QStringLiteral("GRUPOS"));
    ASSERT_EQ(store.dialogs().messages.size(), 1);
    EXPECT_TRUE(store.dialogs().messages.front().text.contains("disco cheio"));
    EXPECT_EQ(guardados().size(), 2);
    // The typed description survives the failed insert and can be saved again.
    EXPECT_EQ(w->Text1[1]->text(), "PADARIA");
    EXPECT_FALSE(auditoria().contains("Cadastro de novo Grupo PADARIA"));
}

// The one insert behind both group registers: the percentage stored or NULL, the next code past
// the highest, a description another group holds (letter case aside) refused with that group's
// code, and an audit that fails undoes the insert.
TEST_F(GruposJanelasTest, TheOneInsertOfAGroup) {
    // Collects the descriptions handed to the audit step. Returning true reports the record as
    // written, which lets the insert stand.
    QStringList auditados;
    const auto auditar = [&auditados](const QString& d) {
        auditados << d;
        return true;
    };
    // The highest code is 10, so this group gets 11. The description is returned trimmed, and that
    // is also the text the audit callback receives.
    grupos::Resultado r = grupos::incluir(app(), QStringLiteral("  Frios "), 15.5, auditar);
    EXPECT_EQ(r.desfecho, grupos::Desfecho::Feito);
    EXPECT_EQ(r.codigo, 11);
    EXPECT_EQ(r.descricao, "Frios");
    // Passing no value stores NULL, unlike the register window, where a blank box becomes 0.
    EXPECT_EQ(grupos::incluir(app(), QStringLiteral("PADARIA"), std::nullopt, auditar).codigo, 12);

    // The lower-case letters and the trailing blank do not hide the match with group 7. The whole
    // description is compared, so BEBIDAS, which is only its beginning, is not the group reported.
    r = grupos::incluir(app(), QStringLiteral("bebidas quentes "), 1, auditar);
    EXPECT_EQ(r.desfecho, grupos::Desfecho::Duplicado);
    EXPECT_EQ(r.codigo, 7);
    EXPECT_EQ(grupos::incluir(app(), QStringLiteral(" "), 1, auditar).desfecho,
              grupos::Desfecho::Vazio);
    // Here the audit step reports failure, so the row already inserted has to be undone. The table
    // read at the end of the test shows no ACOUGUE.
    EXPECT_EQ(
        grupos::incluir(app(), QStringLiteral("ACOUGUE"), 1, [](const QString&) { return false; })
            .desfecho,
        grupos::Desfecho::SemAuditoria);
    // Lowered last, because the level stays at 0 for the rest of the test and would block the
    // other inserts.
    app().state.nivel_operador = 0;
    EXPECT_EQ(grupos::incluir(app(), QStringLiteral("ACOUGUE"), 1, auditar).desfecho,
              grupos::Desfecho::SemDireito);

    // Only the two stored groups reached this callback: duplicate, blank and forbidden inserts are
    // turned away before anything is audited.
    EXPECT_EQ(auditados, (QStringList{"Frios", "PADARIA"}));
    EXPECT_EQ(guardados(), (QStringList{"2|BEBIDAS|", "7|BEBIDAS QUENTES|12.5", "10|MERCEARIA|30",
                                        "11|Frios|15.5", "12|PADARIA|"}));
}

// A change whose audit record cannot be written is undone: the audit says why, and the table
// keeps what it held.
TEST_F(GruposJanelasTest, AnUnwrittenAuditUndoesTheChange) {
    // A directory is created under the name of today's audit file, so the file cannot be opened
    // for writing. An existing file must go first, since a directory cannot be made over it.
    const QString arquivo = store.data(nomeArquivoAuditoria(store.clock().today()));
    QFile::remove(arquivo);
    ASSERT_TRUE(QDir().mkpath(arquivo));
    const QStringList antes = guardados();

    cgrupos* c = abrirCadastro();
    ASSERT_NE(c, nullptr);
    test::digitarNaCaixa(c->Text1[1], QStringLiteral("FRIOS"));
    test::clicar(c, QStringLiteral("&Gravar"));
    EXPECT_EQ(guardados(), antes);
    EXPECT_EQ(c->Text1[1]->text(), "FRIOS");
    app().windows().unload(QStringLiteral("cgrupos"));

    PGRUPOS* w = abrirPesquisa();
    ASSERT_NE(w, nullptr);
    pesquisar(w, QStringLiteral("MERC"));
    test::digitarNaCaixa(w->Text1[2], QStringLiteral("40"));
    test::clicar(w, QStringLiteral("&Gravar"));
    EXPECT_EQ(guardados(), antes);
    // The change is undone in the table, but the window keeps the typed 40 beside the unchanged
    // code and description.
    EXPECT_EQ(caixas(w), (QStringList{"10", "MERCEARIA", "40"}));
    // Answers the deletion question, so the deletion goes ahead and fails only when its audit
    // record cannot be written.
    store.dialogs().answer(Dialogs::Answer::Yes);
    test::clicar(w, QStringLiteral("&Excluir"));
    EXPECT_EQ(guardados(), antes);

    // The audit's own message each time, and nothing else.
    ASSERT_EQ(store.dialogs().messages.size(), 4);
    // Messages 0 and 1 come from the failed insert and the failed change, 2 is the deletion
    // question and 3 the failed deletion. The question is left out because it is not an error.
    for (int i : {0, 1, 3})
        EXPECT_EQ(store.dialogs().messages.at(i).icon, Dialogs::Icon::Critical) << i;
}

} // namespace
