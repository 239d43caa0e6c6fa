/*
 * Checks the monthly audit file that gravar_auditoria appends to: the exact bytes of a record, the
 * file chosen by the clock's month, the position of the next record and what the operator sees
 * when a write fails. The fixture fixes the clock and the operator, so whole records can be
 * compared byte by byte. Operator and action travel through the App's state, and an action passed
 * as an argument is left there too. The last test has two copies append to one file and then looks
 * for each of their records.
 */
#include "startup/audit.h"

#include "support/arquivos_teste.h"
#include "support/duas_copias.h"
#include "support/test_store.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <gtest/gtest.h>

using namespace kv;
using kv::test::conteudoArquivo;
using kv::test::TestStore;

namespace {

// Compared in full below, so a change of one word or accent in the program's message must be made
// here too.
const QString kMensagemCaminho = QStringLiteral(
    "ATENÇÃO, PROVAVELMENTE TERÁ QUE ALTERAR NAS CONFIGURAÇÕES REGIONAIS, O FORMATO DA DATA PARA "
    "'dd/MM/aaaa' ou 'dd/MM/yyyy' E OS SEPARADORES NUMÉRICOS, ONDE TIVER VÍRGULA, COLOCAR PONTO E "
    "VICE-VERSA.");

// The clock stands at 5 March 2024, which makes the current file AUD0324.SYS: two digits of month,
// then two of year.
class AuditFileTest : public ::testing::Test {
protected:
    // The operator text has 18 characters, two short of its field, so the padding shows in the
    // expected record.
    AuditFileTest() : store(true, QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9))) {
        store.app().state.nome_operador = QStringLiteral("1<GERENTE>11111111");
    }
    QString arquivoMarco() { return store.data("AUD0324.SYS"); }
    TestStore store;
};

TEST_F(AuditFileTest, FirstRecordOfTheMonthIsByteExact) {
    App& app = store.app();
    app.state.texto_auditoria = QStringLiteral("Alteração do FORNECEDOR D'ÁGUA");
    ASSERT_TRUE(gravar_auditoria(app));
    // A record is 20 + 20 + 100 = 140 bytes: date and time with a closing blank, operator, action.
    // No line end follows it. Accents take one byte each in Windows-1252, such as E7 for ç, so the
    // widths count characters.
    const QByteArray esperado =
        QByteArray("05/03/2024 14:07:09 ") + QByteArray("1<GERENTE>11111111  ") +
        QByteArray("Altera\xE7\xE3o do FORNECEDOR D'\xC1GUA").leftJustified(100);
    EXPECT_EQ(conteudoArquivo(arquivoMarco()), esperado);
    EXPECT_TRUE(store.dialogs().messages.isEmpty());
    // The action text is left as it was for whoever reads it next.
    EXPECT_EQ(app.state.texto_auditoria, QStringLiteral("Alteração do FORNECEDOR D'ÁGUA"));
}

TEST_F(AuditFileTest, FieldsAreCutAndPaddedToTheirWidths) {
    struct Caso {
        const char* nome;
        QString operador;
        QString texto;
        QByteArray campoOperador;
        QByteArray campoTexto;
    };
    // The long action is 99 letters, then ç and b: the cut at 100 keeps ç as the single byte E7
    // and drops b. The euro sign has a Windows-1252 byte, 80, while a character with none becomes
    // a question mark.
    const Caso casos[] = {
        {"long operator cut to 20", QStringLiteral("123<JOSÉ DA SILVA SAURO>11111111"), "X",
         "123<JOS\xC9 DA SILVA SA", QByteArray("X").leftJustified(100)},
        {"long action cut to 100", "OP", QString(99, 'a') + QStringLiteral("çb"),
         QByteArray("OP").leftJustified(20), QByteArray(99, 'a') + '\xE7'},
        {"empty action gives blanks", "OP", "", QByteArray("OP").leftJustified(20),
         QByteArray(100, ' ')},
        {"text beyond Windows-1252", "OP", QStringLiteral("Preço € 漢"),
         QByteArray("OP").leftJustified(20), QByteArray("Pre\xE7o \x80 ?").leftJustified(100)},
    };
    App& app = store.app();
    for (const Caso& c : casos) {
        // Without the removal the records would pile up, and the size and offsets checked below
        // would belong to an earlier case.
        QFile::remove(arquivoMarco());
        app.state.nome_operador = c.operador;
        ASSERT_TRUE(gravar_auditoria(app, c.texto)) << c.nome;
        // The two-argument call stores its action in the state, where the one-argument call of the
        // first test reads it.
        EXPECT_EQ(app.state.texto_auditoria, c.texto) << c.nome;
        const QByteArray registro = conteudoArquivo(arquivoMarco());
        ASSERT_EQ(registro.size(), kTamanhoRegistroAuditoria) << c.nome;
        EXPECT_EQ(registro.mid(20, 20), c.campoOperador) << c.nome;
        EXPECT_EQ(registro.mid(40), c.campoTexto) << c.nome;
    }
}

TEST_F(AuditFileTest, RecordsFollowEachOtherAndEachMonthBeginsItsFile) {
    App& app = store.app();
    ASSERT_TRUE(gravar_auditoria(app, "ENTROU NO ESTOQUE/FINANCEIRO"));
    // The last second of March still belongs to the March file.
    store.clock().set(QDateTime(QDate(2024, 3, 31), QTime(23, 59, 59)));
    ASSERT_TRUE(gravar_auditoria(app, "SAIU DO ESTOQUE"));
    const QByteArray marco = conteudoArquivo(arquivoMarco());
    ASSERT_EQ(marco.size(), 2 * kTamanhoRegistroAuditoria);
    EXPECT_TRUE(marco.startsWith("05/03/2024 14:07:09 "));
    // The second record starts at byte 140, so its operator is at 160 and its action at 180.
    EXPECT_EQ(marco.mid(140, 20), QByteArray("31/03/2024 23:59:59 "));
    EXPECT_EQ(marco.mid(180).trimmed(), QByteArray("SAIU DO ESTOQUE"));

    store.clock().set(QDateTime(QDate(2024, 4, 1), QTime(0, 0, 1)));
    ASSERT_TRUE(gravar_auditoria(app, "ENTROU NO FINANCEIRO/ESTOQUE"));
    EXPECT_EQ(conteudoArquivo(store.data("AUD0424.SYS")).left(20),
              QByteArray("01/04/2024 00:00:01 "));
    // The April record must leave the March file at its two records.
    EXPECT_EQ(conteudoArquivo(arquivoMarco()).size(), 2 * kTamanhoRegistroAuditoria);
    EXPECT_EQ(nomeArquivoAuditoria(QDate(2031, 12, 1)), "AUD1231.SYS");
}

TEST_F(AuditFileTest, NextRecordPositionFollowsTheFileLength) {
    // The record number is length / 140 + 1 rounded half to even: whole files grow at their end,
    // a torn last record is overwritten or padded so that records stay 140 bytes apart.
    struct Caso {
        int tamanho;
        int posicao;
    };
    // Traced: 1410 / 140 + 1 = 11.07 gives record 11, at 10 * 140 = 1400. The two halves part
    // ways: 1330 gives 10.5, rounded to 10 and byte 1260, while 1470 gives 11.5, rounded to 12 and
    // byte 1540.
    const Caso casos[] = {{1400, 1400}, {1410, 1400}, {1469, 1400},
                          {1471, 1540}, {1330, 1260}, {1470, 1540}};
    App& app = store.app();
    for (const Caso& c : casos) {
        QFile f(arquivoMarco());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QByteArray(c.tamanho, 'z'));
        f.close();
        ASSERT_TRUE(gravar_auditoria(app, "TROCAR CODIGOS"));
        const QByteArray dados = conteudoArquivo(arquivoMarco());
        // From 1330 bytes the record covers 1260 to 1400 and replaces the torn tail; from 1470 it
        // starts 70 bytes past the old end and the file grows to 1680.
        EXPECT_EQ(dados.size(), std::max(c.tamanho, c.posicao + kTamanhoRegistroAuditoria))
            << c.tamanho;
        EXPECT_EQ(dados.mid(c.posicao, 20), QByteArray("05/03/2024 14:07:09 ")) << c.tamanho;
        // The old bytes before the new record must survive: 1260 of them for a file of 1330, all
        // 1470 for a file of 1470.
        EXPECT_EQ(dados.left(std::min(c.tamanho, c.posicao)),
                  QByteArray(std::min(c.tamanho, c.posicao), 'z'))
            << c.tamanho;
    }
}

TEST_F(AuditFileTest, MissingDataFolderIsReportedAndTheProgramGoesOn) {
    ASSERT_TRUE(QDir(store.dataFolder()).removeRecursively());
    EXPECT_FALSE(gravar_auditoria(store.app(), "SAIU DO ESTOQUE"));
    ASSERT_EQ(store.dialogs().messages.size(), 1);
    const Dialogs::Message& m = store.dialogs().messages.first();
    EXPECT_EQ(m.text, kMensagemCaminho);
    EXPECT_EQ(m.title, "Pellaro Sistemas");
    EXPECT_EQ(m.icon, Dialogs::Icon::Critical);
    EXPECT_EQ(m.buttons, Dialogs::Buttons::Ok);
    // The failed write must not create the folder by itself.
    EXPECT_FALSE(QFile::exists(store.dataFolder()));

    // Once the folder is back, the next call writes as usual.
    ASSERT_TRUE(QDir().mkpath(store.dataFolder()));
    EXPECT_TRUE(gravar_auditoria(store.app(), "SAIU DO ESTOQUE"));
}

TEST_F(AuditFileTest, FileThatCannotBeWrittenIsReportedAsAFailure) {
    // A folder where the file should be refuses the write for any user, root included.
    ASSERT_TRUE(QDir().mkpath(arquivoMarco()));
    EXPECT_FALSE(gravar_auditoria(store.app(), "SAIU DO ESTOQUE"));
    ASSERT_EQ(store.dialogs().messages.size(), 1);
    EXPECT_TRUE(store.dialogs().messages.first().text.startsWith("Ocorreu o erro: "));
    EXPECT_EQ(store.dialogs().messages.first().title, "Pellaro Sistemas");
}

// Two copies of the program append to the same month file at once.
constexpr int kRegistrosPorCopia = 500;

// Returns void because ASSERT_TRUE needs it. Each copy builds its own App over the shared folder,
// with the same fixed clock, so both write to the March file. The App is ready before
// esperarOutraCopia, which keeps its construction out of the contended loop.
void gravarComoCopia(const QString& pasta, const QString& copia) {
    App app(Paths(pasta, pasta + QStringLiteral("/C")), std::make_unique<test::ScriptedDialogs>(),
            std::make_unique<ManualClock>(QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9))));
    app.state.nome_operador = QStringLiteral("COPIA ") + copia;
    test::esperarOutraCopia();
    for (int i = 1; i <= kRegistrosPorCopia; ++i)
        ASSERT_TRUE(gravar_auditoria(app, QStringLiteral("REGISTRO %1 %2").arg(copia).arg(i)));
}

TEST_F(AuditFileTest, TwoCopiesAppendingAtOnceLoseNoRecord) {
    // The same test body plays two roles: a copy appends its records and returns here, while the
    // run that started the copies goes on to check the file.
    if (const QString copia = test::copiaAtual(); !copia.isEmpty()) {
        gravarComoCopia(test::pastaDaCopia(), copia);
        return;
    }
    // The string repeats this test's suite and name, so renaming the test means changing it too.
    test::rodarDuasCopias(QStringLiteral("AuditFileTest.TwoCopiesAppendingAtOnceLoseNoRecord"),
                          store.programFolder());

    const QByteArray dados = conteudoArquivo(arquivoMarco());
    // 2 * 500 * 140 = 140000 bytes; two copies writing at the same position would leave the file
    // shorter.
    ASSERT_EQ(dados.size(), 2 * kRegistrosPorCopia * kTamanhoRegistroAuditoria);
    QSet<QByteArray> vistos;
    for (int pos = 0; pos < dados.size(); pos += kTamanhoRegistroAuditoria) {
        const QByteArray registro = dados.mid(pos, kTamanhoRegistroAuditoria);
        // "COPIA " fills bytes 20 to 25 of the record, the copy's letter is byte 26, and 13 blanks
        // complete the operator field up to byte 39.
        const QByteArray copiaDoRegistro = registro.mid(26, 1);
        ASSERT_TRUE(registro.startsWith("05/03/2024 14:07:09 COPIA ")) << pos;
        ASSERT_TRUE(copiaDoRegistro == "A" || copiaDoRegistro == "B") << pos;
        const QByteArray texto = registro.mid(40).trimmed();
        EXPECT_TRUE(texto.startsWith("REGISTRO " + copiaDoRegistro + ' ')) << pos;
        EXPECT_EQ(registro.mid(27, 13), QByteArray(13, ' ')) << pos;
        vistos.insert(texto);
    }
    // The size alone would not reveal one record written twice in place of another, so each of the
    // 1000 texts is looked up.
    for (const QString& c : {QStringLiteral("A"), QStringLiteral("B")})
        for (int i = 1; i <= kRegistrosPorCopia; ++i)
            EXPECT_TRUE(vistos.contains(QStringLiteral("REGISTRO %1 %2").arg(c).arg(i).toLatin1()))
                << c.toStdString() << i;
}

} // namespace
