#include "platform/archive.h"
#include "platform/db.h"
#include "pos/janelas_pos.h"
#include "pos/restzip.h"
#include "startup/loja_janelas.h"
#include "stock/menu_estoque.h"
#include "support/arquivos_teste.h"
#include "support/logs_teste.h"
#include "support/operador.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace kv;
using namespace kv::test;

namespace {

constexpr char kRestzipMenu[] = "&Diversos|M&anutenção|Compactar/Descompactar &arquivos do "
                                "movimento|&Descompactar arquivo";

// The store with item 46 "C:\SUPER\": March's sales log (2 rows) beside the store's own
// databases in "dados", and the archives brought from elsewhere in "C:\ZIPS".
class RestzipTest : public LojaJanelas {
protected:
    void SetUp() override {
        LojaJanelas::SetUp();
        app().state.nivel_operador = 2;
        item(46, QStringLiteral("C:\\SUPER\\"));
        QDir().mkpath(dados());
        QDir().mkpath(zips());
        logs(mes(), 2, agora().addDays(-1));
        for (const char* banco : {"PROD_MOVIMENTACAO.MDB", "CLIENTES.MDB", "CHEQUE.MDB",
                                  "financeiro.MDB", "Dfe.MDB", "TERMICA.MDB"})
            logs(dados() + QLatin1Char('/') + QLatin1String(banco), 1, agora().addDays(-1));
        registrarJanelasPos(app(), processos);
        menu.montar(store, processos);
    }
    void TearDown() override { menu.fechar({"restzip"}); }

    QString dados() const { return store.driveC() + QStringLiteral("/SUPER/dados"); }
    QString mes() const { return dados() + QStringLiteral("/0324.MDB"); }
    QString zips() const { return store.driveC() + QStringLiteral("/ZIPS"); }
    // File times are the machine's own clock, not the store's.
    static QDateTime agora() { return QDateTime::currentDateTime(); }

    // A database of `n` sales rows last changed at `quando`.
    void logs(const QString& caminho, int n, const QDateTime& quando) {
        QList<LinhaLog> linhas;
        for (int i = 0; i < n; ++i) {
            LinhaLog l;
            l.codigo = QStringLiteral("789100000001");
            l.data = QDate(2024, 3, 10 + i);
            linhas << l;
        }
        QFile::remove(caminho);
        gravarLogs(caminho, linhas);
        QFile f(caminho);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(quando, QFileDevice::FileModificationTime));
    }
    // An archive in "C:\ZIPS" of these entries, each from a file of the given bytes (or, when
    // empty, a sales log of 5 rows), dated `quando`.
    QString arquivo(const QString& nome, const QList<std::pair<QString, QByteArray>>& entradas,
                    const QDateTime& quando) {
        QList<zip::Entrada> lista;
        const QString origens = store.driveC() + QStringLiteral("/ORIGEM/") + nome;
        QDir().mkpath(origens);
        for (const auto& [entrada, bytes] : entradas) {
            const QString origem = origens + QLatin1Char('/') + QString::number(lista.size());
            if (bytes.isEmpty()) {
                logs(origem, 5, quando);
            } else {
                QFile f(origem);
                EXPECT_TRUE(f.open(QIODevice::WriteOnly));
                f.write(bytes);
            }
            lista.append({entrada, origem, quando});
        }
        const QString caminho = zips() + QLatin1Char('/') + nome;
        QString erro;
        EXPECT_TRUE(zip::gravarArquivo(caminho, lista, &erro)) << erro.toStdString();
        return caminho;
    }
    // Every file of the data folder, hidden ones too, with its bytes and time.
    QStringList dadosDaLoja() const {
        QStringList r;
        QDir pasta(dados());
        for (const QFileInfo& f : pasta.entryInfoList(
                 QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name))
            r << f.fileName() + QLatin1Char(' ') +
                     QCryptographicHash::hash(conteudoArquivo(f.filePath()),
                                              QCryptographicHash::Sha1)
                         .toHex() +
                     QLatin1Char(' ') + f.lastModified().toString(Qt::ISODateWithMs);
        return r;
    }
    int linhas(const QString& caminho) {
        Database db;
        if (!db.open(caminho)) return -1;
        return db.scalar(QStringLiteral("SELECT count(*) FROM LOGS")).toInt();
    }

    restzip* abrir() { return menu.abrir<restzip>(QString::fromUtf8(kRestzipMenu), "restzip"); }
    // Types the archive's path and presses "Descompactar", with these answers in turn.
    void descompactar(restzip* w, const QString& caminho,
                      std::initializer_list<Dialogs::Answer> respostas) {
        store.dialogs().clear();
        for (Dialogs::Answer a : respostas)
            store.dialogs().answer(a);
        w->Text2->clear();
        QTest::keyClicks(w->Text2, QDir::toNativeSeparators(caminho));
        QTest::mouseClick(w->Command3, Qt::LeftButton);
    }
    QStringList textos() {
        QStringList r;
        for (const Dialogs::Message& m : store.dialogs().messages)
            r << m.text;
        return r;
    }

    MenuEstoque menu;
};

// Another store's archive holds its own databases beside the month: the whole archive is
// refused and not one file of the data folder changes.
TEST_F(RestzipTest, OtherStoresDatabasesAreRefusedAndNothingChanges) {
    const QString outra = arquivo("OUTRA.ZIP",
                                  {{"dados/0324.MDB", {}},
                                   {"dados/PROD_MOVIMENTACAO.MDB", {}},
                                   {"dados/CLIENTES.MDB", {}},
                                   {"dados/financeiro.MDB", {}}},
                                  agora().addDays(-3));
    const QStringList antes = dadosDaLoja();
    restzip* w = abrir();
    ASSERT_NE(w, nullptr);
    descompactar(w, outra, {Dialogs::Answer::Yes});
    ASSERT_EQ(textos().size(), 2);
    EXPECT_EQ(textos().at(1),
              "Ocorreu o erro: " + outra +
                  ": a entrada \"dados/PROD_MOVIMENTACAO.MDB\" não é um banco do movimento");
    EXPECT_EQ(dadosDaLoja(), antes);
    EXPECT_EQ(app().windows().loaded("restzip"), w);
}

// A copy dated in the future is no reason to skip the question: the operator is asked, "No"
// keeps the file, "Yes" restores it with a time that is not to come.
TEST_F(RestzipTest, FutureDatedCopyAsksBeforeReplacing) {
    const QString futuro = arquivo("FUTURO.ZIP", {{"dados/0324.MDB", {}}}, agora().addYears(1));
    const QStringList antes = dadosDaLoja();
    restzip* w = abrir();
    ASSERT_NE(w, nullptr);
    descompactar(w, futuro, {Dialogs::Answer::Yes, Dialogs::Answer::No});
    ASSERT_EQ(textos().size(), 2);
    EXPECT_TRUE(textos().at(1).startsWith("A cópia de " + QDir::toNativeSeparators(mes()) +
                                          " no arquivo compactado tem data futura"))
        << textos().at(1).toStdString();
    EXPECT_EQ(store.dialogs().messages.at(1).defaultButton, Dialogs::Answer::No);
    EXPECT_EQ(dadosDaLoja(), antes);

    descompactar(w, futuro, {Dialogs::Answer::Yes, Dialogs::Answer::Yes});
    ASSERT_EQ(textos().size(), 3);
    EXPECT_EQ(textos().at(2), "Pronto, arquivo descompactado.");
    EXPECT_EQ(linhas(mes()), 5);
    EXPECT_LE(QFileInfo(mes()).lastModified(), agora());
}

// Every database that would be replaced is asked for, whatever the dates say.
TEST_F(RestzipTest, EveryReplacedDatabaseIsAskedFor) {
    struct Caso {
        const char* nome;
        int diasDaCopia; // from now; the file was last changed a day ago
        const char* pergunta;
    } casos[] = {
        {"ANTIGA.ZIP", -3, "O arquivo %1 é mais novo que a cópia no arquivo compactado."},
        {"NOVA.ZIP", 0, "O arquivo %1 será substituído pela cópia de "},
    };
    restzip* w = abrir();
    ASSERT_NE(w, nullptr);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const QString zipPath = arquivo(QString::fromLatin1(c.nome), {{"dados/0324.MDB", {}}},
                                        agora().addDays(c.diasDaCopia).addSecs(-60));
        const QStringList antes = dadosDaLoja();
        descompactar(w, zipPath, {Dialogs::Answer::Yes, Dialogs::Answer::No});
        ASSERT_EQ(textos().size(), 2);
        EXPECT_TRUE(textos().at(1).startsWith(
            QString::fromUtf8(c.pergunta).arg(QDir::toNativeSeparators(mes()))))
            << textos().at(1).toStdString();
        EXPECT_EQ(dadosDaLoja(), antes);
    }
}

// A bomb (a database header and then megabytes of zeros) is refused on opening the archive:
// nothing is unpacked, not even under a temporary name.
TEST_F(RestzipTest, BombIsRefusedBeforeAnythingIsWritten) {
    QByteArray bomba(4 << 20, '\0');
    bomba.replace(0, 16, QByteArray("SQLite format 3\0", 16));
    const QString zipPath = arquivo("BOMBA.ZIP", {{"dados/0424.MDB", bomba}}, agora());
    const QStringList antes = dadosDaLoja();
    restzip* w = abrir();
    ASSERT_NE(w, nullptr);
    descompactar(w, zipPath, {Dialogs::Answer::Yes});
    ASSERT_EQ(textos().size(), 2);
    EXPECT_EQ(textos().at(1), "Ocorreu o erro: " + zipPath +
                                  ": a entrada \"dados/0424.MDB\" cresce mais de 500 vezes ao "
                                  "ser descompactada");
    EXPECT_EQ(dadosDaLoja(), antes);
}

// Whatever else is wrong refuses the whole archive with its reason and changes nothing.
// A name that is no file is refused at once as typed, naming its box, before any question, and
// the operator is kept in the box to type over it; a file that is no archive is told in the
// program's words.
TEST_F(RestzipTest, AMissingFileIsToldBeforeAnythingIsAsked) {
    restzip* w = abrir();
    ASSERT_NE(w, nullptr);
    const QString falta = store.programFolder() + QStringLiteral("/FALTA.ZIP");
    descompactar(w, falta, {Dialogs::Answer::Yes});
    EXPECT_EQ(textos(),
              QStringList{"Arquivo compactado: \"" + QDir::toNativeSeparators(falta) +
                          "\" não existe: escolha-o na lista de arquivos ou digite o caminho "
                          "completo."});
    EXPECT_EQ(store.dialogs().messages.at(0).icon, Dialogs::Icon::Warning);
    EXPECT_EQ(store.dialogs().messages.at(0).title, "Pellaro Sistemas");
    EXPECT_EQ(QApplication::focusWidget(), w->Text2);
    EXPECT_EQ(w->Text2->selectedText(), w->Text2->text());
    const QString texto = store.programFolder() + QStringLiteral("/TEXTO.ZIP");
    QFile f(texto);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("não é um zip");
    f.close();
    descompactar(w, texto, {Dialogs::Answer::Yes});
    ASSERT_EQ(textos().size(), 2);
    EXPECT_EQ(textos().at(1), "Ocorreu o erro: " + texto + ": não é um arquivo compactado");
}

// The older archiver kept the data folder's whole path in each entry, in any letter case: the
// logs go back into item 46's "dados" as the archive's own layout would put them.
TEST_F(RestzipTest, OlderArchiverLayoutIsRestoredInPlace) {
    const QString antigo =
        arquivo("ANTIGO.ZIP", {{"TORVALE/DADOS/0324.MDB", {}}, {"torvale/dados/2024s.mdb", {}}},
                agora().addSecs(-60));
    restzip* w = abrir();
    ASSERT_NE(w, nullptr);
    descompactar(w, antigo, {Dialogs::Answer::Yes, Dialogs::Answer::Yes});
    ASSERT_EQ(textos().size(), 3);
    EXPECT_TRUE(textos().at(1).startsWith("O arquivo " + QDir::toNativeSeparators(mes())))
        << textos().at(1).toStdString();
    EXPECT_EQ(textos().at(2), "Pronto, arquivo descompactado.");
    EXPECT_EQ(linhas(mes()), 5);
    EXPECT_EQ(linhas(dados() + QStringLiteral("/2024S.MDB")), 5);
    EXPECT_FALSE(QFile::exists(store.driveC() + QStringLiteral("/SUPER/TORVALE")));
}

// The archive's path typed as the store writes its paths, any drive letter and letter case,
// is found where the store keeps drive C:.
TEST_F(RestzipTest, PathTypedAsTheStoreWritesItIsFound) {
    arquivo("TIPO.ZIP", {{"dados/0324.MDB", {}}}, agora().addSecs(-60));
    for (const char* digitado : {"C:\\ZIPS\\TIPO.ZIP", "d:\\zips\\tipo.zip"}) {
        SCOPED_TRACE(digitado);
        logs(mes(), 2, agora().addDays(-1));
        restzip* w = abrir();
        ASSERT_NE(w, nullptr);
        store.dialogs().clear();
        store.dialogs().answer(Dialogs::Answer::Yes).answer(Dialogs::Answer::Yes);
        digitarNaCaixa(w->Text2, QString::fromLatin1(digitado), Qt::Key_unknown);
        clicar(w, "&Descompactar");
        ASSERT_EQ(textos().size(), 3) << textos().join(" | ").toStdString();
        EXPECT_EQ(textos().at(2), "Pronto, arquivo descompactado.");
        EXPECT_EQ(linhas(mes()), 5);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(RestzipTest, BadArchivesAreRefusedWhole) {
    QList<std::pair<QString, QByteArray>> muitas;
    for (int i = 0; i < 1001; ++i)
        muitas.append({QStringLiteral("dados/%1.MDB").arg(i), "x"});
    struct Caso {
        QString arquivo;
        const char* erro;
    } casos[] = {
        {arquivo("FORA.ZIP", {{"0324.MDB", {}}}, agora()),
         "a entrada \"0324.MDB\" não é um banco do movimento"},
        {arquivo("SUBIR.ZIP", {{"dados/../0324.MDB", {}}}, agora()),
         "a entrada \"dados/../0324.MDB\" não é um banco do movimento"},
        {arquivo("MES13.ZIP", {{"dados/1324.MDB", {}}}, agora()),
         "a entrada \"dados/1324.MDB\" não é um banco do movimento"},
        {arquivo("DUAS.ZIP", {{"dados/0324.MDB", {}}, {"DADOS/0324.mdb", {}}}, agora()),
         "a entrada \"DADOS/0324.mdb\" aparece duas vezes"},
        {arquivo("DUAS_FORMAS.ZIP", {{"dados/0324.MDB", {}}, {"TORVALE/DADOS/0324.MDB", {}}},
                 agora()),
         "a entrada \"TORVALE/DADOS/0324.MDB\" aparece duas vezes"},
        {arquivo("ANTIGO_SUBIR.ZIP", {{"TORVALE/../dados/0324.MDB", {}}}, agora()),
         "a entrada \"TORVALE/../dados/0324.MDB\" não é um banco do movimento"},
        {arquivo("ANTIGO_DRIVE.ZIP", {{"C:/TORVALE/DADOS/0324.MDB", {}}}, agora()),
         "a entrada \"C:/TORVALE/DADOS/0324.MDB\" não é um banco do movimento"},
        {arquivo("TEXTO.ZIP", {{"dados/0424.MDB", "não é um banco"}}, agora()),
         "\"dados/0424.MDB\" não é um banco de dados"},
        {arquivo("MUITAS.ZIP", muitas, agora()),
         "o arquivo compactado tem 1001 entradas, mais que as 1000 aceitas"},
    };
    const QStringList antes = dadosDaLoja();
    restzip* w = abrir();
    ASSERT_NE(w, nullptr);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.erro);
        descompactar(w, c.arquivo, {Dialogs::Answer::Yes});
        ASSERT_EQ(textos().size(), 2);
        EXPECT_TRUE(textos().at(1).startsWith("Ocorreu o erro: " + c.arquivo + ": " +
                                              QString::fromUtf8(c.erro)))
            << textos().at(1).toStdString();
        EXPECT_EQ(dadosDaLoja(), antes);
    }

    // A data folder that climbs out of its place is no data folder.
    item(46, QStringLiteral("C:\\TORVALE\\..\\..\\"));
    const QString bom = arquivo("BOM.ZIP", {{"dados/0424.MDB", {}}}, agora());
    descompactar(w, bom, {Dialogs::Answer::Yes});
    ASSERT_EQ(textos().size(), 2);
    EXPECT_EQ(textos().at(1),
              "Ocorreu o erro: a pasta dos dados (item 46) \"C:\\TORVALE\\..\\..\\\" não é válida");
    EXPECT_EQ(dadosDaLoja(), antes);
    EXPECT_EQ(app().windows().loaded("restzip"), w);
}

} // namespace
