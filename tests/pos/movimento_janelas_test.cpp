/*
 * Drives the two windows behind the stock menu that archive a month's sales log into a zip and
 * bring it back, and checks the messages, the files and the windows left afterwards. The fixture
 * lays out a store on disk with a fixed clock, and the tests reach the windows through its menu,
 * by shortcut or by walking the entries as an operator would. Dialogs are scripted: answers are
 * queued before the click that asks for them, and the recorded messages are cleared before the
 * next round is compared. Results are read back from the zip entries or from the log's rows, not
 * from the windows alone.
 */
#include "platform/archive.h"
#include "platform/db.h"
#include "platform/trava_arquivo.h"
#include "pos/MOVCOPY.h"
#include "pos/arquivo_movimento.h"
#include "pos/janelas_pos.h"
#include "pos/mensagem_na_tela.h"
#include "pos/reducao_logs.h"
#include "pos/restzip.h"
#include "startup/loja_janelas.h"
#include "stock/menu_estoque.h"
#include "support/logs_teste.h"
#include "support/operador.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

using namespace kv;
using namespace kv::test;

namespace {

// Menu levels are parted by "|" and keep their "&" mnemonics, unlike the plain labels given to
// escolherMenu. The accented letters are why these go through QString::fromUtf8 and not
// fromLatin1.
constexpr char kCompactar[] = "&Diversos|M&anutenção|Compactar/Descompactar &arquivos do "
                              "movimento|&Compactar movimento";
constexpr char kDescompactar[] = "&Diversos|M&anutenção|Compactar/Descompactar &arquivos do "
                                 "movimento|&Descompactar arquivo";

// The store on 05/04/2024, item 46 "C:\SUPER\" with March's sales log, item 13 "D:\BACKUP\".
class MovimentoJanelasTest : public LojaJanelas {
protected:
    // The clock decides two values the tests expect: the month first shown in the box, 04/2024,
    // and the archive's name, built from 05/04/2024 as M050424.ZIP.
    MovimentoJanelasTest() : LojaJanelas(true, QDateTime(QDate(2024, 4, 5), QTime(10, 0))) {}

    // The base class comes first, since app() and store are used right after it. The windows are
    // registered before the menu is built, so that its entries have something to open.
    void SetUp() override {
        LojaJanelas::SetUp();
        app().state.nivel_operador = 2;
        item(46, QStringLiteral("C:\\SUPER\\"));
        item(13, QStringLiteral("D:\\BACKUP\\"));
        QDir().mkpath(store.driveC() + QStringLiteral("/SUPER/dados"));
        LinhaLog venda;
        venda.codigo = QStringLiteral("789100000001");
        venda.data = QDate(2024, 3, 10);
        // Two identical sales go into the March log, so the restore test expects a count of 2:
        // equal rows must both come through.
        gravarLogs(mes(), {venda, venda});
        registrarJanelasPos(app(), processos);
        menu.montar(store, processos);
    }
    // Names both windows whichever one the test used, because the refusal tests end with theirs
    // still open.
    void TearDown() override { menu.fechar({"MOVCOPY", "restzip"}); }

    QString mes() const { return store.driveC() + QStringLiteral("/SUPER/dados/0324.MDB"); }
    // Item 13 says drive D, yet the archive is looked for under the same folder that stands for
    // drive C. The digits are day, month and two-digit year.
    QString zipPath() const { return store.driveC() + QStringLiteral("/BACKUP/M050424.ZIP"); }

    MenuEstoque menu;
};

TEST_F(MovimentoJanelasTest, CompactarArchivesTheTypedMonthAndCloses) {
    MOVCOPY* w = menu.abrir<MOVCOPY>(QString::fromUtf8(kCompactar), "MOVCOPY");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->Text1->text(), "04/2024");
    w->Text1->setText("03/2024");
    QTest::mouseClick(w->Command1, Qt::LeftButton);

    ASSERT_EQ(store.dialogs().messages.size(), 1);
    const Dialogs::Message& m = store.dialogs().messages.at(0);
    // The archive as it lies on this machine, not item 13's drive letter.
    EXPECT_EQ(m.text, "Pronto, coloque o CD para gravar e copie o arquivo '" +
                          QDir::toNativeSeparators(zipPath()) + " ");
    EXPECT_EQ(m.title, "Pellaro Sistemas");
    // The assertion on the entries must stop the test when the list is empty, since at(0) needs an
    // element. The entry name is relative to item 46's folder, so C:\SUPER\dados\0324.MDB becomes
    // dados/0324.MDB.
    zip::Leitor z(zipPath(), {10, qint64(1) << 30, 1000});
    ASSERT_FALSE(z.entradas().isEmpty()) << z.erro().toStdString();
    EXPECT_EQ(z.entradas().at(0).nome, "dados/0324.MDB");
    EXPECT_EQ(app().windows().loaded("MOVCOPY"), nullptr);
    // The stock window is counted as shown once because the archiving window closed; the refusal
    // test expects 0 here.
    EXPECT_EQ(menu.estoqueMostrado, 1);
}

// The operator's path: the menu, the month typed over the one shown, "Compactar".
TEST_F(MovimentoJanelasTest, OperatorTypesTheMonthAndArchivesIt) {
    escolherMenu(&menu.estoque(),
                 {"Diversos", "Manutenção", "Compactar/Descompactar arquivos do movimento",
                  "Compactar movimento"});
    // escolherMenu hands nothing back, so the window is fetched by name. The cast gives null both
    // when it is not loaded and when it is of another type.
    auto* w = qobject_cast<MOVCOPY*>(app().windows().loaded("MOVCOPY"));
    ASSERT_NE(w, nullptr);
    abrirJanela(w);
    EXPECT_EQ(w->Text1->text(), "04/2024");
    // A month mistyped: refused, and what was typed stays in the box to be mended.
    mensagensNaTela(store.dialogs(), w);
    // With the hook set, the refusal takes the activation away and returns it. If the window
    // filled its box again on activation, "13/2024" would be gone by the check below.
    digitarNaCaixa(w->Text1, "13/2024");
    clicar(w, "&Compactar");
    // The hook holds a plain pointer to w, and the successful try closes that window, so the hook
    // is dropped first.
    store.dialogs().aoMostrar = nullptr;
    ASSERT_EQ(store.dialogs().messages.size(), 1);
    EXPECT_EQ(w->Text1->text(), "13/2024");
    store.dialogs().clear();
    digitarNaCaixa(w->Text1, "03/2024");
    clicar(w, "&Compactar");
    EXPECT_EQ(store.dialogs().texts(),
              QStringList{"Pronto, coloque o CD para gravar e copie o arquivo '" +
                          QDir::toNativeSeparators(zipPath()) + " "});
    zip::Leitor z(zipPath(), {10, qint64(1) << 30, 1000});
    ASSERT_FALSE(z.entradas().isEmpty()) << z.erro().toStdString();
    EXPECT_EQ(z.entradas().at(0).nome, "dados/0324.MDB");
}

// Another machine rebuilding the day's archive all the wait: nothing written, the operator told
// why, the window left open to try again.
TEST_F(MovimentoJanelasTest, ArchivingWhileAnotherMachineArchivesWritesNothingAndSaysSo) {
    // The lock file lies inside the backup folder, so the folder has to exist before the lock is
    // taken.
    QDir().mkpath(store.driveC() + QStringLiteral("/BACKUP"));
    escolherMenu(&menu.estoque(),
                 {"Diversos", "Manutenção", "Compactar/Descompactar arquivos do movimento",
                  "Compactar movimento"});
    auto* w = qobject_cast<MOVCOPY*>(app().windows().loaded("MOVCOPY"));
    ASSERT_NE(w, nullptr);
    abrirJanela(w);
    digitarNaCaixa(w->Text1, "03/2024");
    // Shortens the wait for a taken lock so the refused click returns soon. The setting belongs to
    // no object of this test, which is why it is set again by hand after the block.
    definirEsperaTravaArquivo(100);
    {
        // The block bounds the lock's life: the first click runs while outra holds it, and the
        // retry further down can succeed because outra is destroyed at the closing brace.
        const TravaArquivo outra(store.driveC() + QStringLiteral("/BACKUP/.arquivamento"), 0);
        ASSERT_TRUE(outra.obtida());
        clicar(w, "&Compactar");
    }
    definirEsperaTravaArquivo(15000);
    EXPECT_EQ(store.dialogs().texts(),
              QStringList{"Ocorreu o erro: outra máquina está compactando o movimento em " +
                          QDir::toNativeSeparators(store.driveC() + "/BACKUP") +
                          "; nada foi gravado. Tente de novo em instantes."});
    EXPECT_FALSE(QFile::exists(zipPath()));
    EXPECT_EQ(app().windows().loaded("MOVCOPY"), w);

    // The same window is clicked again without retyping, so this also shows that the month
    // survived the refusal.
    store.dialogs().clear();
    clicar(w, "&Compactar");
    EXPECT_EQ(store.dialogs().texts(),
              QStringList{"Pronto, coloque o CD para gravar e copie o arquivo '" +
                          QDir::toNativeSeparators(zipPath()) + " "});
}

// Two months archived on one day: the day's archive keeps both, so that the first is not lost
// when the logs are reduced after one copy.
TEST_F(MovimentoJanelasTest, TwoMonthsArchivedOnOneDayStayInTheDaysArchive) {
    LinhaLog venda;
    venda.codigo = QStringLiteral("789100000001");
    venda.data = QDate(2024, 2, 10);
    gravarLogs(store.driveC() + QStringLiteral("/SUPER/dados/0224.MDB"), {venda});
    for (const char* mes : {"02/2024", "03/2024"}) {
        escolherMenu(&menu.estoque(),
                     {"Diversos", "Manutenção", "Compactar/Descompactar arquivos do movimento",
                      "Compactar movimento"});
        auto* w = qobject_cast<MOVCOPY*>(app().windows().loaded("MOVCOPY"));
        ASSERT_NE(w, nullptr);
        abrirJanela(w);
        digitarNaCaixa(w->Text1, QString::fromLatin1(mes));
        clicar(w, "&Compactar");
        // The test returns to no event loop between rounds, so deletions put off by Qt are carried
        // out here. The next round then looks up a new window and not the one just closed.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    zip::Leitor z(zipPath(), {10, qint64(1) << 30, 1000});
    QStringList nomes;
    for (const zip::InfoEntrada& e : z.entradas())
        nomes << e.nome;
    // Sorted so that the comparison doesn't depend on the order in which entries lie in the zip.
    nomes.sort();
    EXPECT_EQ(nomes, (QStringList{"dados/0224.MDB", "dados/0324.MDB"}));
}

// Archived, reduced and archived again on one day: the first archive keeps the reduced day and
// the operator is told where the second went; the restore lists both and brings the day back
// from the first.
TEST_F(MovimentoJanelasTest, ArchivingAfterAReductionKeepsTheFirstArchive) {
    // With item 46 blank, the log worked on is the one in the store's own data folder, so that is
    // where the rows are written and later counted.
    item(46, QString());
    const QString local = store.data(QStringLiteral("0324.MDB"));
    QList<LinhaLog> vendas;
    // Two sales on the 10th and one on the 11th: reducing the 10th takes its count from 2 to 0 and
    // still leaves a row, so there is a log to archive the second time.
    for (int dia : {10, 10, 11}) {
        LinhaLog l;
        l.codigo = QStringLiteral("789100000001");
        l.data = QDate(2024, 3, dia);
        vendas << l;
    }
    gravarLogs(local, vendas);
    const QString segundo = store.driveC() + QStringLiteral("/BACKUP/M050424_2.ZIP");
    for (const QString& arquivo : {zipPath(), segundo}) {
        SCOPED_TRACE(arquivo.toStdString());
        store.dialogs().clear();
        escolherMenu(&menu.estoque(),
                     {"Diversos", "Manutenção", "Compactar/Descompactar arquivos do movimento",
                      "Compactar movimento"});
        auto* w = qobject_cast<MOVCOPY*>(app().windows().loaded("MOVCOPY"));
        ASSERT_NE(w, nullptr);
        abrirJanela(w);
        digitarNaCaixa(w->Text1, "03/2024");
        clicar(w, "&Compactar");
        EXPECT_EQ(store.dialogs().texts(),
                  QStringList{"Pronto, coloque o CD para gravar e copie o arquivo '" +
                              QDir::toNativeSeparators(arquivo) + " "});
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The reduction runs after the first round only. The second archiving then meets a log
        // without the 10th and must go to M050424_2.ZIP, because replacing the first archive would
        // lose those two rows.
        if (arquivo == zipPath()) {
            ASSERT_EQ(reduzir(app(), "10/03/2024", "10/03/2024").situacao,
                      ResultadoReducao::Situacao::Reduzido);
        }
    }
    // Rows of the 10th in each archive's copy of the month.
    const auto doDia10 = [&](const QString& arquivo) {
        zip::Leitor z(arquivo, {10, qint64(1) << 30, 1000});
        const QString copia = store.driveC() + QStringLiteral("/copia.MDB");
        // Both calls extract to the same path, so a copy left by the previous call is removed
        // before it could be counted in place of this archive's.
        QFile::remove(copia);
        EXPECT_TRUE(z.extrair(z.procurar("DADOS/0324.MDB"), copia)) << z.erro().toStdString();
        Database db;
        EXPECT_TRUE(db.open(copia));
        return db.scalar("SELECT count(*) FROM LOGS WHERE DATA LIKE '2024-03-10%'").toInt();
    };
    EXPECT_EQ(doDia10(zipPath()), 2);
    EXPECT_EQ(doDia10(segundo), 0);

    restzip* w = menu.abrir<restzip>(QString::fromUtf8(kDescompactar), "restzip");
    ASSERT_NE(w, nullptr);
    w->escolherPasta(store.driveC() + QStringLiteral("/BACKUP"));
    ASSERT_EQ(w->File1->count(), 2);
    EXPECT_EQ(w->File1->item(1)->text(), "M050424_2.ZIP");
    // Item views take mouse events on their viewport, and visualItemRect is in the viewport's
    // coordinates, so the click is sent there.
    QTest::mouseClick(w->File1->viewport(), Qt::LeftButton, {},
                      w->File1->visualItemRect(w->File1->item(0)).center());
    EXPECT_EQ(w->Text2->text(), zipPath());
    store.dialogs().clear();
    // Two questions come before the final message while the log is still in place; the restore
    // test below, which deletes the log first, needs a single Yes. value(2) gives an empty string
    // if fewer than three messages came, so the check fails without stopping the run.
    store.dialogs().answer(Dialogs::Answer::Yes).answer(Dialogs::Answer::Yes);
    clicar(w, "&Descompactar");
    EXPECT_EQ(store.dialogs().texts().value(2), "Pronto, arquivo descompactado.");
    Database db;
    ASSERT_TRUE(db.open(local));
    EXPECT_EQ(db.scalar("SELECT count(*) FROM LOGS WHERE DATA LIKE '2024-03-10%'").toInt(), 2);
}

// What stops the archiving: nothing is written and the window stays for another try.
TEST_F(MovimentoJanelasTest, CompactarRefusesWhatItCannotArchive) {
    // The cases are a blank box, a month without its leading zero, a month above 12, and a
    // well-formed month for which no log exists. One window serves them all, as none may close it.
    struct Caso {
        const char* digitado;
        const char* mensagem; // part of the message; empty: none shown
    } casos[] = {
        {"", ""},
        {"3/2024", "\"3/2024\""},
        {"13/2024", "\"13/2024\""},
        {"02/2024", "0224.MDB"},
    };
    MOVCOPY* w = menu.abrir<MOVCOPY>(QString::fromUtf8(kCompactar), "MOVCOPY");
    ASSERT_NE(w, nullptr);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.digitado);
        store.dialogs().clear();
        w->Text1->setText(QString::fromLatin1(c.digitado));
        QTest::mouseClick(w->Command1, Qt::LeftButton);
        if (*c.mensagem) {
            ASSERT_EQ(store.dialogs().messages.size(), 1);
            EXPECT_TRUE(store.dialogs().messages.at(0).text.contains(c.mensagem))
                << store.dialogs().messages.at(0).text.toStdString();
            EXPECT_EQ(store.dialogs().messages.at(0).icon, Dialogs::Icon::Critical);
        } else {
            EXPECT_TRUE(store.dialogs().messages.isEmpty());
        }
        EXPECT_FALSE(QFile::exists(zipPath()));
        EXPECT_EQ(app().windows().loaded("MOVCOPY"), w);
    }
    EXPECT_EQ(menu.estoqueMostrado, 0);
}

// Archives by calling arquivarMovimento directly, then deletes the log, so the two rows counted at
// the end can have come from the archive alone.
TEST_F(MovimentoJanelasTest, DescompactarRestoresTheChosenArchiveAndCloses) {
    ASSERT_TRUE(arquivarMovimento(app().paths(), app().item(46), app().item(13), QDate(2024, 3, 1),
                                  QDate(2024, 4, 5))
                    .ok);
    // The lower-case name must be listed and the text file must not, which makes two entries out
    // of three files. "M050424.ZIP" comes first although its date is later, as capital M sorts
    // before small m.
    QFile lower(store.driveC() + QStringLiteral("/BACKUP/m010124.zip"));
    ASSERT_TRUE(lower.open(QIODevice::WriteOnly));
    lower.close();
    QFile outro(store.driveC() + QStringLiteral("/BACKUP/notas.txt"));
    ASSERT_TRUE(outro.open(QIODevice::WriteOnly));
    outro.close();
    ASSERT_TRUE(QFile::remove(mes()));

    restzip* w = menu.abrir<restzip>(QString::fromUtf8(kDescompactar), "restzip");
    ASSERT_NE(w, nullptr);
    w->escolherPasta(store.driveC() + QStringLiteral("/BACKUP"));
    ASSERT_EQ(w->File1->count(), 2);
    EXPECT_EQ(w->File1->item(0)->text(), "M050424.ZIP");
    EXPECT_EQ(w->File1->item(1)->text(), "m010124.zip");
    QListWidgetItem* item = w->File1->item(0);
    QTest::mouseClick(w->File1->viewport(), Qt::LeftButton, {},
                      w->File1->visualItemRect(item).center());
    EXPECT_EQ(w->Text2->text(), zipPath());

    store.dialogs().answer(Dialogs::Answer::Yes);
    QTest::mouseClick(w->Command3, Qt::LeftButton);
    ASSERT_EQ(store.dialogs().messages.size(), 2);
    const Dialogs::Message& q = store.dialogs().messages.at(0);
    EXPECT_EQ(q.text, "TEM CERTEZA QUE DESEJA SOBREPOR O ARQUIVO ANTERIOR POR ESTE? ");
    EXPECT_EQ(q.icon, Dialogs::Icon::Critical);
    EXPECT_EQ(q.buttons, Dialogs::Buttons::YesNo);
    EXPECT_EQ(q.defaultButton, Dialogs::Answer::No);
    EXPECT_EQ(store.dialogs().messages.at(1).text, "Pronto, arquivo descompactado.");
    EXPECT_EQ(store.dialogs().messages.at(1).title, "Pellaro Sistemas");
    Database db;
    ASSERT_TRUE(db.open(mes()));
    EXPECT_EQ(db.scalar("SELECT count(*) FROM LOGS").toInt(), 2);
    EXPECT_EQ(app().windows().loaded("restzip"), nullptr);
    EXPECT_EQ(menu.estoqueMostrado, 1);
}

// A blank path does nothing; "No" to the question or a damaged archive replaces nothing and
// leaves the window open.
TEST_F(MovimentoJanelasTest, DescompactarStopsWithoutReplacing) {
    ASSERT_TRUE(arquivarMovimento(app().paths(), app().item(46), app().item(13), QDate(2024, 3, 1),
                                  QDate(2024, 4, 5))
                    .ok);
    const QString ruim = store.driveC() + QStringLiteral("/BACKUP/RUIM.ZIP");
    QFile f(ruim);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("não é zip");
    f.close();
    ASSERT_TRUE(QFile::remove(mes()));

    restzip* w = menu.abrir<restzip>(QString::fromUtf8(kDescompactar), "restzip");
    ASSERT_NE(w, nullptr);
    // Spaces alone count as blank: no question is asked, so no answer is queued.
    w->Text2->setText("   ");
    QTest::mouseClick(w->Command3, Qt::LeftButton);
    EXPECT_TRUE(store.dialogs().messages.isEmpty());

    w->Text2->setText(zipPath());
    store.dialogs().answer(Dialogs::Answer::No);
    QTest::mouseClick(w->Command3, Qt::LeftButton);
    EXPECT_EQ(store.dialogs().messages.size(), 1);

    store.dialogs().clear();
    w->Text2->setText(ruim);
    store.dialogs().answer(Dialogs::Answer::Yes);
    QTest::mouseClick(w->Command3, Qt::LeftButton);
    // The question comes before the damaged archive is found out, hence two messages: the
    // confirmation, then the error naming the file.
    ASSERT_EQ(store.dialogs().messages.size(), 2);
    EXPECT_TRUE(store.dialogs().messages.at(1).text.startsWith("Ocorreu o erro: "));
    EXPECT_TRUE(store.dialogs().messages.at(1).text.contains(ruim));

    // The log was deleted at the start, so its absence shows that neither the "No" nor the failed
    // extraction left a file in its place.
    EXPECT_FALSE(QFile::exists(mes()));
    EXPECT_EQ(app().windows().loaded("restzip"), w);
    EXPECT_EQ(menu.estoqueMostrado, 0);
}

} // namespace
