#include "invoices/monitor_nfe.h"
#include "nfe_teste.h"
#include "platform/files.h"
#include "platform/ini.h"
#include "support/arquivos_teste.h"
#include "support/pdf_texto.h"
#include "support/scripted_dialogs.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QXmlStreamReader>
#include <algorithm>
#include <gtest/gtest.h>

namespace kv {
namespace {

using namespace std::chrono_literals;
using test::conteudoArquivo;

// Creates the parent folders and replaces any earlier content; the file is flushed and closed when
// f goes out of scope. ASSERT_TRUE needs a void function and leaves only this helper when opening
// fails, so the calling test is marked as failed but runs on.
void gravarBytes(const QString& caminho, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(caminho).absolutePath());
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << caminho.toStdString();
    f.write(bytes);
}

// A program folder and a drive-C root in a temporary folder, and a monitor folder on drive C.
class MonitorNfeTest : public ::testing::Test {
protected:
    // Must stay ahead of paths, which is built from dir.path(): members are initialised in
    // declaration order. Its destructor deletes the folder with whatever the test left in it.
    QTemporaryDir dir;
    Paths paths{dir.path() + QStringLiteral("/loja"), dir.path() + QStringLiteral("/C")};
    test::ScriptedDialogs dialogs;
    // The folder in the form a user types it, with a drive letter. pastaLocal() is where it lands
    // on disk, under the temporary root used as drive C.
    const QString pastaAcbr = QStringLiteral("C:\\ACBrMonitorPLUS");
    QString pastaLocal() const { return dir.path() + QStringLiteral("/C/ACBrMonitorPLUS"); }
    QString acbrPath() const { return dir.path() + QStringLiteral("/C/tvl/acbr_path.DAD"); }
    // The work copy of the answer. A request removes the previous copy before it writes its
    // command, and an accepted answer is stored here byte for byte, error answers included.
    QString devolucao() const { return dir.path() + QStringLiteral("/C/tvl/nfe_devolucao.ini"); }

    // Both folders have to exist before a test starts: several tests prove that nothing was
    // written by finding them still empty, and the mapping of a typed folder is checked against
    // the real spelling on disk.
    void SetUp() override {
        QDir().mkpath(pastaLocal());
        QDir().mkpath(paths.programFolder());
    }

    // A client that polls every 50 ms and accepts an answer once its size has held for 100 ms,
    // about two polls. The 20 s limit is only reached when no answer comes, so it costs nothing in
    // the tests that get one.
    MonitorNfe monitorRapido() {
        MonitorNfe m(paths, pastaAcbr);
        EsperaMonitor e;
        e.limite = 20s;
        e.pausaLeitura = 50ms;
        e.intervalo = 50ms;
        e.estavel = 100ms;
        m.setEspera(e);
        return m;
    }
};

// Spacing and letter case differ between commands and are part of what is checked: LerNFe and
// EnviarEvento have a blank before the parenthesis, the other two with arguments have none, and
// the print command starts with "NFE" instead of "NFe".
TEST_F(MonitorNfeTest, CommandsAreWrittenByteForByte) {
    struct Caso {
        QString comando;
        const char* esperado;
    };
    const Caso casos[] = {
        {monitor_nfe::comandoLerIni(), "NFe.LerIni"},
        {monitor_nfe::comandoLerNFe(QStringLiteral("/x/Nota Ã.xml")),
         "NFe.LerNFe (\"/x/Nota Ã.xml\")"},
        {monitor_nfe::comandoEnviarEvento(QStringLiteral("c:\\tvl\\maifesta.ini")),
         "NFe.EnviarEvento (\"c:\\tvl\\maifesta.ini\")"},
        {monitor_nfe::comandoDistribuicaoPorChave(
             QStringLiteral("35"), QStringLiteral("12345678000195"), QStringLiteral("3518")),
         "NFe.DistribuicaoDFePorChaveNFe(\"35\", \"12345678000195\", \"3518\")"},
        {monitor_nfe::comandoImprimirDanfe(QStringLiteral("/x/a.xml")),
         "NFE.ImprimirDanfe(\"/x/a.xml\")"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(c.comando, QString::fromUtf8(c.esperado));

    // The command file holds the one line in Windows-1252 with CR LF.
    MonitorNfe m(paths, pastaAcbr);
    QString erro;
    // Printing does not wait for an answer, so this returns with no monitor running and the
    // command file can be inspected at once. The accented letter tells the encodings apart: it is
    // the single byte C3 in Windows-1252 but the two bytes C3 83 in UTF-8.
    ASSERT_TRUE(m.imprimirDanfe(QStringLiteral("/x/Nota Ã.xml"), &erro)) << erro.toStdString();
    EXPECT_EQ(conteudoArquivo(pastaLocal() + QStringLiteral("/ENTNFE.TXT")),
              QByteArray("NFE.ImprimirDanfe(\"/x/Nota \xC3.xml\")\r\n"));
}

// The answer held in memory reads as ler_ini reads the same bytes from a file.
TEST_F(MonitorNfeTest, MemoryIniAnswersAsLerIni) {
    // Long enough to reach the reader's cap: the last check of this test expects the value cut to
    // exactly kIniValorMaximo characters.
    const QByteArray longo(300, 'x');
    // Packs the awkward cases into one file: a key before the first section, blanks around a
    // value, a commented key, a key and a section repeated in other letter case, a quoted value, a
    // line ending in LF alone, an overlong value and an empty one.
    const QByteArray conteudo = "OK: NF-e lida\r\n"
                                "orfa=antes de toda secao\r\n"
                                "[Emitente]\r\n"
                                "  xNome =  Padaria S\xC3O JOS\xC9  \r\n"
                                "; xFant=comentario\r\n"
                                "XNOME=segunda chave do mesmo nome\r\n"
                                "xFant=\"entre aspas\"\n"
                                "Longo=" +
                                longo +
                                "\r\n"
                                "[produto001]\r\n"
                                "nItem=1\r\n"
                                "[PRODUTO001]\r\n"
                                "cProd=repetida\r\n"
                                "[Total]\r\n"
                                "vNF=12.50\r\n"
                                "vazio=\r\n";
    const QString arquivo = dir.path() + QStringLiteral("/r.ini");
    gravarBytes(arquivo, conteudo);
    const IniMemoria ini(conteudo);
    const std::pair<const char*, const char*> consultas[] = {
        {"", "orfa"},
        {"Emitente", "xNome"},
        {"EMITENTE", "XNOME"},
        {"emitente", "xFant"},
        {"Emitente", "Longo"},
        {"Produto001", "nItem"},
        {"Produto001", "cProd"},
        {"Total", "vNF"},
        {"Total", "vazio"},
        {"Total", "falta"},
        {"Falta", "vNF"},
    };
    // No expected text is spelled out here. The two readers only have to agree, which also covers
    // the orphan key, the key that exists only in the repeated section, and the missing key and
    // section.
    for (const auto& [secao, chave] : consultas) {
        const QString s = QString::fromLatin1(secao), k = QString::fromLatin1(chave);
        EXPECT_EQ(ini.valor(s, k), ler_ini(s, k, arquivo)) << secao << "/" << chave;
    }
    // Agreement alone would let both readers be wrong together, so two results are pinned. The
    // first xNome wins over the later XNOME, its outer blanks are dropped, and bytes C3 and C9 are
    // decoded as accented letters.
    EXPECT_EQ(ini.valor(QStringLiteral("Emitente"), QStringLiteral("xNome")),
              QStringLiteral("Padaria SÃO JOSÉ"));
    EXPECT_EQ(ini.valor(QStringLiteral("Emitente"), QStringLiteral("Longo")).size(),
              kIniValorMaximo);
}

// The blank answer is not accepted as a folder, so the prompt comes back and the second answer is
// used. Activation then has three effects on disk: the stored folder, the two forced keys in the
// monitor's INI, and a command telling the monitor to read that INI.
TEST_F(MonitorNfeTest, FirstActivationPromptsUntilAFolderIsTyped) {
    dialogs.typed(QStringLiteral("   ")).typed(pastaAcbr);
    const std::optional<QString> pasta = monitor_nfe::ativar(paths, dialogs);
    ASSERT_TRUE(pasta);
    EXPECT_EQ(*pasta, pastaAcbr);
    EXPECT_EQ(dialogs.prompts, QStringList({monitor_nfe::kPromptPasta, monitor_nfe::kPromptPasta}));
    EXPECT_EQ(conteudoArquivo(acbrPath()), QByteArray("C:\\ACBrMonitorPLUS\r\n"));
    const QString ini = pastaLocal() + QStringLiteral("/ACBrMonitor.ini");
    EXPECT_EQ(conteudoArquivo(ini),
              QByteArray("[ACBrMonitor]\r\nGravar_log=0\r\nUma_Instancia=0\r\n"));
    EXPECT_EQ(conteudoArquivo(pastaLocal() + QStringLiteral("/ENTNFE.TXT")),
              QByteArray("NFe.LerIni\r\n"));

    // Later activations read the stored folder and force the keys again over the monitor's own.
    gravar_ini(QStringLiteral("ACBrMonitor"), QStringLiteral("Gravar_log"), QStringLiteral("1"),
               ini);
    // Drops the prompts recorded so far, so that the empty list below proves the second activation
    // asked nothing and took the folder from the stored file.
    dialogs.clear();
    EXPECT_EQ(monitor_nfe::ativar(paths, dialogs), pastaAcbr);
    EXPECT_TRUE(dialogs.prompts.isEmpty());
    // Reads with lower-case names on purpose: section and key are matched without regard to case.
    // The value is back at 0 although 1 was written just above.
    EXPECT_EQ(ler_ini(QStringLiteral("acbrmonitor"), QStringLiteral("gravar_log"), ini),
              QStringLiteral("0"));
}

// An empty answer and a cancel are different things: the empty one is asked again, the cancel ends
// activation without a folder. Hence two prompts, no stored path, and neither INI nor command file
// in the monitor's folder.
TEST_F(MonitorNfeTest, CancellingThePromptWritesAndSendsNothing) {
    dialogs.typed(QString()).cancelInput();
    EXPECT_FALSE(monitor_nfe::ativar(paths, dialogs));
    EXPECT_EQ(dialogs.prompts.size(), 2);
    EXPECT_FALSE(QFileInfo::exists(acbrPath()));
    EXPECT_TRUE(QDir(pastaLocal()).isEmpty());
}

// A blank entry shows one message and leaves the stored folder as it was. An accepted entry is
// trimmed before it is returned and stored, so " /srv/acbr " ends up without its outer blanks.
TEST_F(MonitorNfeTest, OkStoresATypedFolderAndRefusesABlankOneAloud) {
    ASSERT_TRUE(monitor_nfe::gravarPastaAcbr(paths, pastaAcbr));
    EXPECT_FALSE(monitor_nfe::salvarPasta(paths, dialogs, QStringLiteral("  ")));
    EXPECT_EQ(dialogs.texts(), QStringList{monitor_nfe::kPastaEmBranco});
    EXPECT_EQ(monitor_nfe::lerPastaAcbr(paths), pastaAcbr);

    EXPECT_EQ(monitor_nfe::salvarPasta(paths, dialogs, QStringLiteral(" /srv/acbr ")),
              QStringLiteral("/srv/acbr"));
    EXPECT_EQ(conteudoArquivo(acbrPath()), QByteArray("/srv/acbr\r\n"));
}

// Three kinds of path: a drive path goes under the drive's root, an absolute local path stays
// where it is, and a relative one goes under the program folder. A trailing separator is dropped.
// The drive path is typed in lower case yet gives the spelling of the folder that SetUp created.
TEST_F(MonitorNfeTest, FoldersAsTypedMapToLocalFolders) {
    EXPECT_EQ(monitor_nfe::pastaLocal(paths, QStringLiteral("c:\\acbrmonitorplus\\")),
              pastaLocal());
    EXPECT_EQ(monitor_nfe::pastaLocal(paths, QStringLiteral("/srv/acbr/")),
              QStringLiteral("/srv/acbr"));
    EXPECT_EQ(monitor_nfe::pastaLocal(paths, QStringLiteral("acbr")),
              paths.programFolder() + QStringLiteral("/acbr"));
}

// A stored folder that is empty or invalid would put the monitor's files in the program
// folder or outside the folder it names: it is asked again, and nothing is written.
TEST_F(MonitorNfeTest, AnEmptyOrInvalidFolderIsAskedAgainAndNothingIsWritten) {
    // Each entry is the whole content of the stored file: nothing, line ends or blanks only, the
    // program folder itself as ".", paths that climb with "..", and names holding a quote or a
    // tab.
    const QByteArray guardadas[] = {"",
                                    "\r\n",
                                    "   \r\n",
                                    ".\r\n",
                                    "..\\..\\x\r\n",
                                    "C:\\ACBr\\..\\..\r\n",
                                    "C:\\AC\"Br\r\n",
                                    "C:\\A\tB\r\n"};
    for (const QByteArray& guardada : guardadas) {
        SCOPED_TRACE(guardada.toStdString());
        gravarBytes(acbrPath(), guardada);
        dialogs.clear();
        // The typed ".." is refused with a message and the prompt returns, where the cancel ends
        // it: two prompts but a single message. The bad stored value itself goes straight to the
        // prompt without a message of its own.
        dialogs.typed(QStringLiteral("..")).cancelInput();
        EXPECT_FALSE(monitor_nfe::ativar(paths, dialogs));
        EXPECT_EQ(dialogs.prompts,
                  QStringList({monitor_nfe::kPromptPasta, monitor_nfe::kPromptPasta}));
        EXPECT_EQ(dialogs.texts(),
                  QStringList{monitor_nfe::mensagemPastaInvalida(QStringLiteral(".."))});
        EXPECT_TRUE(QDir(paths.programFolder()).isEmpty());
        EXPECT_TRUE(QDir(pastaLocal()).isEmpty());
        // A cancelled prompt leaves even an invalid stored value untouched, so the next activation
        // asks again.
        EXPECT_EQ(conteudoArquivo(acbrPath()), guardada);
    }

    // The requests of a window left without a folder write nothing either.
    MonitorNfe semPasta(paths, QString());
    // The refusal comes back as a state instead of a wait that runs out, and falha() joins the
    // general sentence with the reason for it.
    const RespostaMonitor r = semPasta.lerNFe(QStringLiteral("/x/a.xml"));
    EXPECT_EQ(r.estado, RespostaMonitor::Estado::ComandoNaoEscrito);
    EXPECT_EQ(semPasta.falha(r),
              QStringLiteral("Não foi possível escrever o comando para o monitor de NF-e: ") +
                  monitor_nfe::mensagemPastaInvalida(QString()));
    QString erro;
    EXPECT_FALSE(semPasta.imprimirDanfe(QStringLiteral("/x/a.xml"), &erro));
    EXPECT_FALSE(semPasta.lerIni(&erro));
    // The program folder is the place to look, because an empty folder name would resolve to it.
    EXPECT_TRUE(QDir(paths.programFolder()).isEmpty());

    // Typed into the window's box: refused aloud, the stored one kept.
    ASSERT_TRUE(monitor_nfe::gravarPastaAcbr(paths, pastaAcbr));
    // Needed because dialogs still holds the message of the last round of the loop above, and the
    // next check expects exactly one text.
    dialogs.clear();
    EXPECT_FALSE(monitor_nfe::salvarPasta(paths, dialogs, QStringLiteral("..\\fora")));
    EXPECT_EQ(dialogs.texts(),
              QStringList{monitor_nfe::mensagemPastaInvalida(QStringLiteral("..\\fora"))});
    EXPECT_EQ(monitor_nfe::lerPastaAcbr(paths), pastaAcbr);
}

// The command is one line with its values between quotes: a path that would break it is
// refused before anything is deleted or written.
TEST_F(MonitorNfeTest, APathThatWouldBreakTheCommandLineIsRefused) {
    MonitorNfe m = monitorRapido();
    // Gives the work copy a known content. If the path were checked only after the old answer had
    // been cleared, this file would be gone and the comparison at the end would fail.
    gravarBytes(devolucao(), "anterior");
    // The first path would end the command early and put "NFe.LerIni.xml" on a line of its own,
    // where it could be taken for another command. The second closes the quotes and the
    // parenthesis before the real end of the argument.
    for (const QString& caminho :
         {QStringLiteral("/x/a\nNFe.LerIni.xml"), QStringLiteral("/x/a\").xml")}) {
        const RespostaMonitor r = m.lerNFe(caminho);
        EXPECT_EQ(r.estado, RespostaMonitor::Estado::ComandoNaoEscrito);
        EXPECT_TRUE(r.erro.endsWith(QStringLiteral("tem aspas ou quebra de linha e não cabe no "
                                                   "comando.")))
            << r.erro.toStdString();
        EXPECT_EQ(m.enviarEvento(caminho).estado, RespostaMonitor::Estado::ComandoNaoEscrito);
    }
    // The same rule covers values that are not paths: here the line break sits in the middle
    // argument.
    EXPECT_EQ(
        m.distribuicaoPorChave(QStringLiteral("35"), QStringLiteral("1\r\n2"), QStringLiteral("3"))
            .estado,
        RespostaMonitor::Estado::ComandoNaoEscrito);
    EXPECT_EQ(conteudoArquivo(devolucao()), QByteArray("anterior"));
    EXPECT_TRUE(QDir(pastaLocal()).isEmpty());
}

// An answer file past the limit is not read into memory.
TEST_F(MonitorNfeTest, AnAnswerTooBigIsNotRead) {
    MonitorNfe m = monitorRapido();
    const QString saida = pastaLocal() + QStringLiteral("/SAINFE.TXT");
    // The answer has to appear after the request begins, because an answer already in the folder
    // is deleted as an old one. The timer can fire inside lerNFe, on the same thread, because the
    // wait handles events.
    QTimer escritor;
    escritor.setSingleShot(true);
    QObject::connect(&escritor, &QTimer::timeout, [&] {
        QFile f(saida);
        // Resizing sets the length without composing the content: one byte past the limit is the
        // smallest size that must be refused.
        if (f.open(QIODevice::WriteOnly)) f.resize(kTamanhoMaximoResposta + 1);
    });
    escritor.start(60);
    const RespostaMonitor r = m.lerNFe(QStringLiteral("/x/a.xml"));
    EXPECT_EQ(r.estado, RespostaMonitor::Estado::RespostaGrande);
    // An oversized answer leaves no trace: no bytes in the result and no work copy, only a message
    // that names the answer file.
    EXPECT_TRUE(r.bytes.isEmpty());
    EXPECT_EQ(m.falha(r), monitor_nfe::mensagemRespostaGrande(saida));
    EXPECT_FALSE(QFileInfo::exists(devolucao()));
}

TEST_F(MonitorNfeTest, ASilentMonitorEndsTheWaitAtTheLimitWithTheWindowPainted) {
    MonitorNfe m = monitorRapido();
    // Starts from the quick settings and shortens only the limit, since this test has to sit
    // through all of it.
    EsperaMonitor e = m.espera();
    e.limite = 400ms;
    m.setEspera(e);
    gravarBytes(devolucao(), "anterior");
    // A leftover answer that begins with OK. If it were not removed before the wait, the request
    // would accept it as the reply to this command.
    gravarBytes(pastaLocal() + QStringLiteral("/SAINFE.TXT"), "OK: resposta antiga\r\n");
    int eventos = 0;
    QTimer pintura;
    QObject::connect(&pintura, &QTimer::timeout, [&eventos] { ++eventos; });
    // At 20 ms a tick, a 400 ms wait has room for about 20 of them. Asking for at least 5 leaves
    // slack for a busy machine and still fails if the wait blocks the event loop.
    pintura.start(20);
    QElapsedTimer relogio;
    relogio.start();
    const RespostaMonitor r = m.lerNFe(QStringLiteral("/x/a.xml"));
    EXPECT_EQ(r.estado, RespostaMonitor::Estado::SemResposta);
    // The lower bound shows that the whole limit was waited out, the upper one that the wait ends
    // soon after it.
    EXPECT_GE(relogio.elapsed(), 400);
    EXPECT_LT(relogio.elapsed(), 3000);
    EXPECT_GE(eventos, 5) << "the wait must keep handling the window's events";
    // The old answer and the old work copy are gone before the command is written.
    EXPECT_FALSE(QFileInfo::exists(devolucao()));
    // With no monitor to pick it up, the command stays in the file after the timeout and can be
    // compared.
    EXPECT_EQ(conteudoArquivo(pastaLocal() + QStringLiteral("/ENTNFE.TXT")),
              QByteArray("NFe.LerNFe (\"/x/a.xml\")\r\n"));
    EXPECT_EQ(monitor_nfe::mensagemSemResposta(90s),
              QStringLiteral("O monitor de NF-e não respondeu em 90 segundos.\nVerifique se o "
                             "ACBrMonitor está aberto e se a pasta dele está correta, e tente "
                             "de novo."));
}

TEST_F(MonitorNfeTest, AnAnswerIsTakenOnlyOnceItsSizeHolds) {
    MonitorNfe m = monitorRapido();
    // Lower case here, while other tests write SAINFE.TXT: the answer is found under either
    // spelling.
    const QString saida = pastaLocal() + QStringLiteral("/sainfe.txt");
    const QByteArray inteira = "OK: NF-e lida\r\n[procNFe]\r\nchNFe=123\r\n";
    // The answer grows in three writes 60 ms apart: less than the time its size must hold.
    int parte = 0;
    QTimer escritor;
    QObject::connect(&escritor, &QTimer::timeout, [&] {
        ++parte;
        QFile f(saida);
        // Each tick rewrites the file with a longer prefix. The answer has 37 bytes, so integer
        // division gives 12, 24 and then 37. Accepting the first size would return "OK: NF-e lid",
        // and accepting the second would stop right after the section header, with no key.
        if (f.open(QIODevice::WriteOnly)) f.write(inteira.left(parte * inteira.size() / 3));
        // Without the stop, the file would be truncated and rewritten every 60 ms and its age
        // would keep starting over.
        if (parte == 3) escritor.stop();
    });
    escritor.start(60);
    const RespostaMonitor r = m.lerNFe(QStringLiteral("/x/a.xml"));
    ASSERT_TRUE(r.respondeu());
    // Both the returned bytes and the work copy must be the complete answer, not one of the
    // shorter prefixes.
    EXPECT_EQ(r.bytes, inteira);
    EXPECT_EQ(conteudoArquivo(devolucao()), inteira);
}

TEST_F(MonitorNfeTest, AnErrorAnswerIsShownWithTheMonitorsText) {
    // Built by hand, so no folder or wait is involved. The state says that the monitor answered;
    // ok() is still false because the text starts with ERRO.
    RespostaMonitor r;
    r.estado = RespostaMonitor::Estado::Respondeu;
    r.bytes = "ERRO: Arquivo n\xE3o encontrado\r\n";
    EXPECT_FALSE(r.ok());
    // By the time the message is built, byte E3 has become an accented letter and the closing CR
    // LF is gone.
    EXPECT_EQ(monitor_nfe::mensagemRespostaFalha(r.texto()),
              QStringLiteral("O monitor de NF-e não leu o XML. Resposta do monitor:\n"
                             "ERRO: Arquivo não encontrado"));
    // Reading an error answer as an invoice is harmless in form: with none of the sections
    // present, the key and the item list come out empty.
    const NfeLida n = lerNfe(IniMemoria(r.bytes));
    EXPECT_TRUE(n.chNFe.isEmpty());
    EXPECT_TRUE(n.itens.isEmpty());
}

TEST_F(MonitorNfeTest, TheItemsAreTheProductSectionsThatFollowOneAnother) {
    // Items are counted up from 1 until a section is missing. Here 1 and 2 are found, 3 is not,
    // and so 4 is never reached: two items. The tax section is joined to its product by the
    // number, ICMS001 with Produto001.
    const QByteArray resposta = "[Produto001]\r\nnItem=1\r\ncProd=A\r\n[ICMS001]\r\nCST=102\r\n"
                                "[Produto002]\r\nnItem=A\r\ncProd=B\r\n"
                                "[Produto004]\r\nnItem=4\r\n";
    const NfeLida n = lerNfe(IniMemoria(resposta));
    ASSERT_EQ(n.itens.size(), 2);
    EXPECT_EQ(n.itens.at(0).CST, QStringLiteral("102"));
    // Taken as written: the item number is judged with the rest of the invoice.
    EXPECT_EQ(n.itens.at(1).nItem, QStringLiteral("A"));
    EXPECT_EQ(n.itens.at(1).cProd, QStringLiteral("B"));
    // The number is padded to three digits, and a longer one keeps all its digits instead of being
    // cut.
    EXPECT_EQ(secaoItem(QStringLiteral("Produto"), 7), QStringLiteral("Produto007"));
    EXPECT_EQ(secaoItem(QStringLiteral("ICMS"), 1000), QStringLiteral("ICMS1000"));
}

// An answer whose values were written with their line breaks: whatever they repeat, the answer
// is refused, not read with the forged value ahead of the real one.
TEST_F(MonitorNfeTest, AnAnswerThatRepeatsASectionOrKeyIsRefused) {
    // Valid as it stands, so each refusal below can only come from the lines added to it. The end
    // of the test reads it alone to confirm that.
    const QByteArray inicio = "OK: NF-e lida\r\n[Total]\r\nvNF=30.00\r\n"
                              "[Produto001]\r\nnItem=1\r\nxProd=CAFE\r\n";
    const QString arquivo = QStringLiteral("/notas/nota.xml");
    const std::pair<QByteArray, QString> casos[] = {
        {inicio + "vDesc=29.99\r\nvDesc=0\r\n",
         QStringLiteral("a resposta do monitor repete vDesc na seção [Produto001]")},
        {inicio + "[total]\r\nvNF=0.01\r\n",
         QStringLiteral("a resposta do monitor repete a seção [total]")},
        // Items are read up to the first number missing: one past a gap is not dropped.
        {inicio + "[Produto003]\r\nnItem=3\r\nxProd=ACUCAR\r\n",
         QStringLiteral("falta o item 2 na resposta do monitor, que traz a seção [Produto003]")},
    };
    // The reasons name the section as the answer writes it, "[total]" in lower case, although the
    // comparison ignores case. In the first case a reader that takes the first match would have
    // used 29.99 and never seen the 0.
    for (const auto& [resposta, motivo] : casos) {
        QString erro;
        EXPECT_FALSE(lerRespostaNfe(resposta, arquivo, &erro));
        EXPECT_EQ(erro, QStringLiteral("O arquivo /notas/nota.xml: ") + motivo +
                            QStringLiteral(". A nota não foi lida."));
    }
    QString erro;
    const std::optional<NfeLida> n = lerRespostaNfe(inicio, arquivo, &erro);
    ASSERT_TRUE(n) << erro.toStdString();
    EXPECT_EQ(n->vNF, QStringLiteral("30.00"));
    ASSERT_EQ(n->itens.size(), 1);
}

TEST(MonitorNfeValores, ALineOfTheAnswerCarriesItsValueWhole) {
    // Characters that cannot be printed become one blank each, so CR LF leaves two blanks and a
    // lone LF one. A value that both starts and ends with the same kind of quote gets an extra
    // pair around it, because the reader strips one enclosing pair; quotes further inside are left
    // alone.
    const std::pair<const char*, const char*> casos[] = {
        {"CAFE\r\n[Produto002]\nxProd=X", "CAFE  [Produto002] xProd=X"},
        {"A\tB", "A B"},
        {"\"BOM\" CAFE \"X\"", "\"\"BOM\" CAFE \"X\"\""},
        {"'A'", "\"'A'\""},
        {"SÃO \"JOSÉ\" LTDA", "SÃO \"JOSÉ\" LTDA"},
    };
    for (const auto& [valor, linha] : casos) {
        const QString escrito = valorEmLinha(QString::fromUtf8(valor));
        EXPECT_EQ(escrito, QString::fromUtf8(linha));
        // The INI reader gives back the value, its line breaks as blanks.
        const IniMemoria ini(toCp1252(QStringLiteral("[S]\r\nk=") + escrito));
        // The expected value is worked out from the original with the same replacement, then
        // trimmed as the reader trims. The added quotes must not show up in it.
        QString esperado = QString::fromUtf8(valor);
        for (QChar& ch : esperado)
            if (!ch.isPrint()) ch = QLatin1Char(' ');
        EXPECT_EQ(ini.valor(QStringLiteral("S"), QStringLiteral("k")), esperado.trimmed());
    }
}

// The XML read on its own, as a tree, to check the monitor's answer against.
struct No {
    QString nome;
    QXmlStreamAttributes atributos;
    QString texto;
    // Children are held by value, so a pointer to one is valid only while this list does not grow
    // and the tree is alive.
    QList<No> filhos;

    // Looks at direct children only and returns the first with that exact name, or null. The
    // pointer belongs to the tree.
    const No* filho(QStringView n) const {
        for (const No& f : filhos)
            if (f.nome == n) return &f;
        return nullptr;
    }
    // The element at a path of names ("emit/enderEmit/xMun"), or nothing.
    const No* em(const QString& caminho) const {
        // The path starts below this node, so its own name is not part of it. Each step replaces
        // no with the child found, and a missing step ends the walk with null.
        const No* no = this;
        for (const QString& parte : caminho.split(QLatin1Char('/')))
            if (!(no = no->filho(parte))) return nullptr;
        return no;
    }
    // An absent element and an empty one both give an empty string, which lets optional fields be
    // compared without a special case. Only the element's own text counts, since a child's text is
    // kept in the child.
    QString valor(const QString& caminho) const {
        const No* no = em(caminho);
        return no ? no->texto.trimmed() : QString();
    }
    // Every element of that name, at any depth.
    void todos(QStringView n, QList<const No*>& achados) const {
        // The node adds itself before it visits its children, so matches come out in document
        // order.
        if (nome == n) achados << this;
        for (const No& f : filhos)
            f.todos(n, achados);
    }
};

No arvore(const QByteArray& xml) {
    QXmlStreamReader r(xml);
    // A nameless node above the document element. It keeps the stack from being empty, so there is
    // a parent for the first element.
    No raiz;
    QList<No*> pilha{&raiz};
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement()) {
            No novo;
            novo.nome = r.name().toString();
            novo.atributos = r.attributes();
            // The new node is copied into its parent first, and the stack then points at that
            // copy. The pointers stay valid because only the node on top of the stack gets
            // children: when its list reallocates, the nodes that move are already closed and off
            // the stack.
            pilha.last()->filhos.append(novo);
            pilha.append(&pilha.last()->filhos.last());
        } else if (r.isEndElement()) {
            pilha.removeLast();
        } else if (r.isCharacters()) {
            // Appended, because the reader may deliver the text of one element in several pieces.
            pilha.last()->texto += r.text();
        }
    }
    // An EXPECT is used because ASSERT cannot appear in a function that returns a value. After
    // malformed XML the caller gets the part read so far and the test is marked as failed.
    EXPECT_FALSE(r.hasError()) << r.errorString().toStdString();
    return raiz;
}

// The first child of a group whose name is unknown in advance (ICMS00, PISAliq, …).
const No* primeiroFilho(const No* grupo) {
    // Accepts null and returns null for a missing or empty group, so it chains with em() and
    // valorDe() and an absent tax group ends as an empty string.
    return grupo && !grupo->filhos.isEmpty() ? &grupo->filhos.first() : nullptr;
}
QString valorDe(const No* no, const QString& caminho) {
    return no ? no->valor(caminho) : QString();
}

TEST_F(MonitorNfeTest, TheStandinsAnswerGivesEveryDocumentAsTheXmlHasIt) {
    const QStringList arquivos = test::documentosNfeDeTeste();
    // Keeps the test from passing with few or no documents, when the loop would compare little or
    // nothing.
    ASSERT_GE(arquivos.size(), 13);
    const QString caixa = dir.path() + QStringLiteral("/caixa");
    QDir().mkpath(caixa);
    test::MonitorStandin standin(pastaLocal(), caixa);
    ASSERT_TRUE(standin.iniciou());
    MonitorNfe m = monitorRapido();
    // Both counters run across the whole set of documents. They are checked once at the end to
    // show that the samples really exercised accents and the CSOSN branch.
    int acentos = 0;
    int simples = 0;
    for (const QString& arquivo : arquivos) {
        SCOPED_TRACE(arquivo.toStdString());
        const RespostaMonitor r = m.lerNFe(arquivo);
        ASSERT_TRUE(r.ok()) << r.texto().toStdString();
        EXPECT_EQ(conteudoArquivo(devolucao()), r.bytes);
        const NfeLida n = lerNfe(IniMemoria(r.bytes));

        const No raiz = arvore(conteudoArquivo(arquivo));
        QList<const No*> inf;
        raiz.todos(u"infNFe", inf);
        // Must hold before first() is called: each sample is expected to carry exactly one
        // invoice.
        ASSERT_EQ(inf.size(), 1);
        const No& nfe = *inf.first();
        QList<const No*> prot;
        raiz.todos(u"infProt", prot);
        // The key comes from the protocol when there is one. Otherwise it is the Id attribute
        // without its "NFe" prefix, so an Id of 47 characters leaves the 44 of the key.
        QString chave = prot.isEmpty() ? QString() : prot.first()->valor(QStringLiteral("chNFe"));
        if (chave.isEmpty()) {
            chave = nfe.atributos.value(QStringLiteral("Id")).toString();
            if (chave.startsWith(QStringLiteral("NFe"))) chave.remove(0, 3);
        }
        EXPECT_EQ(n.chNFe, chave);
        EXPECT_EQ(n.chNFe.size(), 44);
        // The work file read key by key gives the same as the answer held in memory.
        EXPECT_EQ(ler_ini(QStringLiteral("PROCNFE"), QStringLiteral("chnfe"), devolucao()), chave);

        // The issue date is in dhEmi or, when that is empty, in dEmi. The first ten characters are
        // the date in both, which drops a time and zone if present; yyyy-MM-dd then becomes
        // dd/MM/yyyy.
        const QString emissao = nfe.valor(QStringLiteral("ide/dhEmi")).isEmpty()
                                    ? nfe.valor(QStringLiteral("ide/dEmi"))
                                    : nfe.valor(QStringLiteral("ide/dhEmi"));
        EXPECT_EQ(n.dEmi, QDate::fromString(emissao.left(10), Qt::ISODate)
                              .toString(QStringLiteral("dd/MM/yyyy")));
        EXPECT_EQ(n.nNF, nfe.valor(QStringLiteral("ide/nNF")));
        EXPECT_EQ(n.Serie, nfe.valor(QStringLiteral("ide/serie")));
        // An issuer has either a CNPJ or a CPF, and the answer carries whichever it is in one
        // field.
        const QString cnpj = nfe.valor(QStringLiteral("emit/CNPJ"));
        EXPECT_EQ(n.CNPJCPF, cnpj.isEmpty() ? nfe.valor(QStringLiteral("emit/CPF")) : cnpj);
        // Pairs a member pointer with its path in the XML, so that one loop compares the fields
        // and a failure names the path. A new field needs only another row.
        const std::pair<QString NfeLida::*, const char*> emitente[] = {
            {&NfeLida::IE, "emit/IE"},
            {&NfeLida::xNome, "emit/xNome"},
            {&NfeLida::xFant, "emit/xFant"},
            {&NfeLida::xLgr, "emit/enderEmit/xLgr"},
            {&NfeLida::nro, "emit/enderEmit/nro"},
            {&NfeLida::xBairro, "emit/enderEmit/xBairro"},
            {&NfeLida::xMun, "emit/enderEmit/xMun"},
            {&NfeLida::CEP, "emit/enderEmit/CEP"},
            {&NfeLida::UF, "emit/enderEmit/UF"},
            {&NfeLida::Fone, "emit/enderEmit/fone"},
            {&NfeLida::vProd, "total/ICMSTot/vProd"},
            {&NfeLida::vICMS, "total/ICMSTot/vICMS"},
            {&NfeLida::vIPI, "total/ICMSTot/vIPI"},
            {&NfeLida::vNF, "total/ICMSTot/vNF"},
        };
        for (const auto& [campo, caminho] : emitente) {
            const QString esperado = nfe.valor(QString::fromLatin1(caminho));
            EXPECT_EQ(n.*campo, esperado) << caminho;
            // Adds one for each character outside ASCII, counted in the XML's text and not in the
            // answer.
            for (QChar c : esperado)
                acentos += c.unicode() > 127;
        }
        // Two empty strings compare equal, so the loop above would also pass if both readers found
        // nothing. These two fields must have content.
        EXPECT_FALSE(n.xNome.isEmpty());
        EXPECT_FALSE(n.vNF.isEmpty());

        QList<const No*> dets;
        for (const No& f : nfe.filhos)
            if (f.nome == QLatin1String("det")) dets << &f;
        // The counts have to match before the loop indexes both lists with the same i, and an
        // empty list would make the item checks pass without checking anything.
        ASSERT_EQ(n.itens.size(), dets.size());
        ASSERT_FALSE(dets.isEmpty());
        for (qsizetype i = 0; i < dets.size(); ++i) {
            SCOPED_TRACE(i + 1);
            const No& det = *dets.at(i);
            const ItemNfe& it = n.itens.at(i);
            EXPECT_EQ(it.nItem, det.atributos.value(QStringLiteral("nItem")).toString());
            const std::pair<QString ItemNfe::*, const char*> prod[] = {
                {&ItemNfe::cProd, "prod/cProd"},
                {&ItemNfe::cEAN, "prod/cEAN"},
                {&ItemNfe::cEANTrib, "prod/cEANTrib"},
                {&ItemNfe::xProd, "prod/xProd"},
                {&ItemNfe::uCom, "prod/uCom"},
                {&ItemNfe::qCom, "prod/qCom"},
                {&ItemNfe::qTrib, "prod/qTrib"},
                {&ItemNfe::vProd, "prod/vProd"},
                {&ItemNfe::vUnCom, "prod/vUnCom"},
                {&ItemNfe::vDesc, "prod/vDesc"},
                {&ItemNfe::vOutro, "prod/vOutro"},
                {&ItemNfe::cfop, "prod/CFOP"},
                {&ItemNfe::NCM, "prod/NCM"},
                {&ItemNfe::CEST, "prod/CEST"},
                {&ItemNfe::vIPI, "imposto/IPI/IPITrib/vIPI"},
            };
            for (const auto& [campo, caminho] : prod) {
                const QString esperado = det.valor(QString::fromLatin1(caminho));
                EXPECT_EQ(it.*campo, esperado) << caminho;
                for (QChar c : esperado)
                    acentos += c.unicode() > 127;
            }
            // The ICMS group holds a single child whose name depends on the tax situation, so it
            // is taken by position. The fields below are then read from it whatever it is called.
            const No* icms = primeiroFilho(det.em(QStringLiteral("imposto/ICMS")));
            ASSERT_TRUE(icms);
            const QString csosn = icms->valor(QStringLiteral("CSOSN"));
            simples += !csosn.isEmpty();
            // One field serves both codes: CST holds the CSOSN when the XML has one, and the CST
            // otherwise.
            EXPECT_EQ(it.CST, csosn.isEmpty() ? icms->valor(QStringLiteral("CST")) : csosn);
            const std::pair<QString ItemNfe::*, const char*> imposto[] = {
                {&ItemNfe::pICMS, "pICMS"},   {&ItemNfe::vBC, "vBC"},
                {&ItemNfe::vICMS, "vICMS"},   {&ItemNfe::vICMSST, "vICMSST"},
                {&ItemNfe::vFCPST, "vFCPST"},
            };
            for (const auto& [campo, nome] : imposto)
                EXPECT_EQ(it.*campo, icms->valor(QString::fromLatin1(nome))) << nome;
            EXPECT_EQ(it.vPIS, valorDe(primeiroFilho(det.em(QStringLiteral("imposto/PIS"))),
                                       QStringLiteral("vPIS")));
            EXPECT_EQ(it.vCOFINS, valorDe(primeiroFilho(det.em(QStringLiteral("imposto/COFINS"))),
                                          QStringLiteral("vCOFINS")));
        }
    }
    // The two counts are required only while KAVRON_NFE_DIR is unset or empty.
    if (qEnvironmentVariableIsEmpty("KAVRON_NFE_DIR")) {
        // The samples hold accented names and a Simples Nacional issuer.
        EXPECT_GT(acentos, 0);
        EXPECT_GT(simples, 0);
    }
}

TEST_F(MonitorNfeTest, TheStandinAnswersAnUnreadableFileWithAnError) {
    test::MonitorStandin standin(pastaLocal(), dir.path());
    ASSERT_TRUE(standin.iniciou());
    MonitorNfe m = monitorRapido();
    // One path has no file behind it, the other holds well-formed markup that is not an invoice.
    // Both must end in an answer that starts with ERRO, not in a timeout.
    const QString falta = dir.path() + QStringLiteral("/falta.xml");
    const QString texto = dir.path() + QStringLiteral("/texto.xml");
    gravarBytes(texto, "<html><body>nada</body></html>");
    for (const QString& arquivo : {falta, texto}) {
        const RespostaMonitor r = m.lerNFe(arquivo);
        ASSERT_TRUE(r.respondeu());
        EXPECT_FALSE(r.ok());
        EXPECT_TRUE(r.texto().startsWith(QStringLiteral("ERRO: "))) << r.texto().toStdString();
        // An error answer is still an accepted answer, so it replaces the work copy like a good
        // one.
        EXPECT_EQ(conteudoArquivo(devolucao()), r.bytes);
        EXPECT_TRUE(lerNfe(IniMemoria(r.bytes)).chNFe.isEmpty());
    }
}

// Manifests, downloads and the DANFE are answered from the inbox.
TEST_F(MonitorNfeTest, TheStandinManifestsDownloadsAndPrintsFromItsInbox) {
    const QString caixa = dir.path() + QStringLiteral("/caixa");
    const QString amostra = QStringLiteral("35180834128745000152550010000474281920007498-nfe.xml");
    const QStringList documentos = test::documentosNfeDeTeste();
    const auto achado = std::find_if(documentos.cbegin(), documentos.cend(), [&](const QString& d) {
        return d.endsWith(QLatin1Char('/') + amostra);
    });
    ASSERT_NE(achado, documentos.cend());
    const QByteArray xml = conteudoArquivo(*achado);
    gravarBytes(caixa + QLatin1Char('/') + amostra, xml);
    const std::optional<NfeLida> nfe = lerXmlNfe(xml, nullptr);
    ASSERT_TRUE(nfe);
    const QString chave = nfe->chNFe;
    // The recipient's number acts as the store: only the recipient can register the event on this
    // invoice.
    const QString loja = nfe->CNPJCPFDestinatario;
    ASSERT_FALSE(loja.isEmpty());
    test::MonitorStandin standin(pastaLocal(), caixa);
    ASSERT_TRUE(standin.iniciou());
    MonitorNfe m = monitorRapido();

    // The event INI as the program writes it, at the mapped "c:\tvl\maifesta.ini".
    const QString manifesta = paths.resolve(monitor_nfe::kManifesta);
    const auto manifestar = [&](const QString& cnpj, const QString& chaveEvento) {
        // Each event starts from a new file, so no key of the previous case survives into the next
        // one.
        QFile::remove(manifesta);
        QDir().mkpath(QFileInfo(manifesta).absolutePath());
        gravar_ini(QStringLiteral("EVENTO"), QStringLiteral("idLote"), QStringLiteral("1"),
                   manifesta);
        gravar_ini(QStringLiteral("EVENTO001"), QStringLiteral("CNPJ"), cnpj, manifesta);
        gravar_ini(QStringLiteral("EVENTO001"), QStringLiteral("chNFe"), chaveEvento, manifesta);
        gravar_ini(QStringLiteral("EVENTO001"), QStringLiteral("tpEvento"),
                   QStringLiteral("210210"), manifesta);
        return m.enviarEvento(manifesta);
    };
    QString chaveErrada = chave;
    // Changes only the last of the 44 digits, the check digit: 8 becomes 9 and 9 wraps to 0, so
    // the result is always a digit different from the right one.
    chaveErrada[43] = QChar(u'0' + (chave.at(43).digitValue() + 1) % 10);
    struct Caso {
        QString cnpj, chave;
        const char* motivo;
    };
    // The order matters. The two rejected events must leave no record, or the third case could not
    // be registered; the fourth repeats the third and is refused because that one was.
    const Caso casos[] = {
        {loja, chaveErrada, "XMotivo=Rejeicao: Chave de Acesso com digito verificador invalido"},
        {QStringLiteral("11222333000181"), chave,
         "XMotivo=Rejeicao: O autor do evento diverge do destinatario da NF-e"},
        {loja, chave, "XMotivo=Evento registrado e vinculado a NF-e"},
        {loja, chave, "XMotivo=Rejeicao: Duplicidade de evento"},
    };
    for (const Caso& c : casos) {
        const RespostaMonitor r = manifestar(c.cnpj, c.chave);
        // ok() says that the monitor carried out the command, which is also true of a rejection.
        // The outcome of the event is in the XMotivo line, so that has to be read separately.
        ASSERT_TRUE(r.ok()) << r.texto().toStdString();
        EXPECT_TRUE(r.temLinha(QString::fromUtf8(c.motivo))) << r.texto().toStdString();
    }

    // A download by key: the XML where the monitor keeps it, or "nothing found".
    const QString baixado = pastaLocal() + QStringLiteral("/logs/") + chave.mid(6, 14) +
                            QStringLiteral("/NFe/20") + chave.mid(2, 4) + QStringLiteral("/Down/") +
                            chave + QStringLiteral("-nfe.xml");
    // The key supplies the first argument, its first two digits, and also the pieces of the
    // download path: fourteen digits from position 6 name the folder, and four from position 2,
    // such as 1808, give the month folder 201808.
    RespostaMonitor r = m.distribuicaoPorChave(chave.left(2), loja, chave);
    ASSERT_TRUE(r.ok()) << r.texto().toStdString();
    EXPECT_TRUE(r.temLinha(QStringLiteral("XMotivo=Documento localizado")));
    EXPECT_EQ(conteudoArquivo(baixado), xml);
    r = m.distribuicaoPorChave(chave.left(2), loja, chaveErrada);
    // Finding nothing is not an error of the monitor: the answer is still OK and only XMotivo
    // tells it apart from a download.
    ASSERT_TRUE(r.ok());
    EXPECT_TRUE(r.temLinha(QStringLiteral("XMotivo=Nenhum documento localizado")));

    // The DANFE: a one-page PDF beside the XML; the request is not awaited.
    QString erro;
    ASSERT_TRUE(m.imprimirDanfe(baixado, &erro)) << erro.toStdString();
    const QString pdf = QString(baixado).replace(QStringLiteral(".xml"), QStringLiteral(".pdf"));
    QString texto;
    QElapsedTimer t;
    // The PDF may not exist yet, or may be only partly written, so it is read afresh every 100 ms
    // until the key shows up in its text, for at most 15 s. The checks after the loop report a
    // text that never arrived.
    for (t.start(); !texto.contains(chave) && t.elapsed() < 15000; QThread::msleep(100))
        texto = QFileInfo::exists(pdf) ? test::textoDoPdf(pdf) : QString();
    EXPECT_TRUE(texto.contains(chave)) << texto.toStdString();
    EXPECT_TRUE(texto.contains(nfe->xNome)) << texto.toStdString();
    // Form feeds separate pages in the extracted text. One page gives either none or a single one
    // at the very end; any other would mean a second page.
    EXPECT_EQ(texto.count(QLatin1Char('\f')), texto.endsWith(QLatin1Char('\f')) ? 1 : 0);
}

} // namespace
} // namespace kv
