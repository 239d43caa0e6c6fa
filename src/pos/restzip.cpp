/*
 * Restores sales logs from a zip archive, and holds the window that starts it. The restore runs in
 * stages: entry names are checked, the logs are unpacked and opened as databases, the callback is
 * asked about existing files, those agreed to are locked, and only then do the renames begin. The
 * window supplies the archive's path and a callback that words each question from the two times it
 * is given. A failure before the renames leaves the existing logs in place, while a failed rename
 * reports those already replaced.
 */
#include "pos/restzip.h"

#include "platform/ampulheta.h"
#include "platform/archive.h"
#include "platform/controles.h"
#include "platform/db.h"
#include "platform/files.h"
#include "platform/numero_digitado.h"
#include "pos/troca_externa.h"
#include "startup/app.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileSystemModel>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTreeView>
#include <QVBoxLayout>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <list>

namespace kv {

namespace {

// The constructor uses this as the object name and closeEvent as the name to unload.
const QString kJanelaRestzip = QStringLiteral("restzip");

// Where an archive may lie: the disk the store's "C:\" paths live on and the mount points of
// removable media that exist on this machine.
QStringList raizes(const App& app) {
    // The C: root goes in first and without an existence check, so the list is never empty and the
    // constructor's escolherRaiz(0) has an entry to open.
    QStringList r{app.paths().driveCRoot()};
    const QString usuario = qEnvironmentVariable("USER");
    QStringList midias{QStringLiteral("/media"), QStringLiteral("/mnt")};
    if (!usuario.isEmpty()) midias.insert(1, QStringLiteral("/run/media/") + usuario);
    for (const QString& m : midias)
        if (QFileInfo(m).isDir()) r << m;
    return r;
}

// The zip format keeps times to two seconds.
constexpr int kRestzipFolgaSegundos = 2;

// Sets only the text; situacao keeps the value the struct starts with.
ResultadoRestauracao falhaRestzip(const QString& erro) {
    ResultadoRestauracao r;
    r.erro = erro;
    return r;
}

} // namespace

bool entradaDoMovimento(const QString& nome) {
    // "TORVALE/DADOS/0324.MDB" passes: the group takes "TORVALE/", then come month 03 and year 24.
    // "dados/2024S.MDB" passes by the yearly branch. "dados/1324.mdb" fails on month 13,
    // "../dados/0324.mdb" on the lookahead and "C:/dados/0324.mdb" on the colon.
    static const QRegularExpression forma(
        QStringLiteral(
            "^((?!\\.\\.?/)[^/\\\\:]+/)*dados/((0[1-9]|1[0-2])[0-9]{2}|[0-9]{4}s)\\.mdb$"),
        QRegularExpression::CaseInsensitiveOption);
    return forma.match(nome).hasMatch();
}

ResultadoRestauracao
restaurarZipMovimento(const Paths& paths, const QString& pastaDados, const QString& arquivo,
                      const std::function<bool(const SubstituicaoMovimento&)>& substituir) {
    QString erroPasta;
    const std::optional<QString> pastaBase = pastaDosDadosMovimento(pastaDados, &erroPasta);
    if (!pastaBase) return falhaRestzip(erroPasta);
    const QString& base = *pastaBase;
    // The pieces are joined without a separator, so the base must already end in one.
    const QString pasta = paths.resolve(base + QStringLiteral("dados"));

    zip::Leitor zip(arquivo, kLimitesArquivoMovimento);
    if (!zip.erro().isEmpty()) return falhaRestzip(zip.erro());
    // Without this test an archive with no entries would run through every loop and end as
    // NadaSubstituido, which the window passes over in silence.
    if (zip.entradas().isEmpty())
        return falhaRestzip(
            QStringLiteral("%1: o arquivo não contém bancos de dados").arg(arquivo));

    // One log on its way through the stages. indice is its position in zip.entradas(), needed for
    // unpacking and again for the archived time; alvo is the path to replace; novo stays empty
    // until the log is unpacked.
    struct Banco {
        qsizetype indice;
        QString alvo;
        QString novo;
    };
    std::list<Banco> bancos;
    QSet<QString> vistos;
    for (qsizetype i = 0; i < zip.entradas().size(); ++i) {
        const QString nome = zip.entradas().at(i).nome;
        if (!entradaDoMovimento(nome))
            return falhaRestzip(QStringLiteral("%1: a entrada \"%2\" não é um banco do movimento")
                                    .arg(arquivo, nome));
        const QString arquivoBanco = bancoDaEntrada(nome);
        // Duplicates are judged by the name the target path is built from, not by the entry's full
        // name. Two entries in different folders that lead to one target are refused too, since
        // the second rename would overwrite the first.
        if (vistos.contains(arquivoBanco))
            return falhaRestzip(
                QStringLiteral("%1: a entrada \"%2\" aparece duas vezes").arg(arquivo, nome));
        vistos << arquivoBanco;
        bancos.push_back({i, paths.resolve(base + QStringLiteral("dados\\") + arquivoBanco), {}});
    }

    // Everything unpacked and opened before anything is replaced; the temporary folder beside
    // the logs keeps the renames on one file system and goes with whatever is left in it.
    if (!QDir().mkpath(pasta))
        return falhaRestzip(QStringLiteral("não foi possível criar a pasta %1").arg(pasta));
    QTemporaryDir temporaria(pasta + QStringLiteral("/.restaurar-XXXXXX"));
    if (!temporaria.isValid())
        return falhaRestzip(QStringLiteral("não foi possível gravar em %1: %2")
                                .arg(pasta, temporaria.errorString()));
    QString erro;
    // Taken by reference, because the later loops read the novo set here.
    for (Banco& b : bancos) {
        b.novo = temporaria.filePath(QFileInfo(b.alvo).fileName());
        if (!zip.extrair(b.indice, b.novo, &erro)) return falhaRestzip(erro);
        // Declared inside the loop, so each connection object is gone before its file is renamed.
        Database db;
        if (!db.open(b.novo, Database::Open::ReadOnly))
            return falhaRestzip(
                QStringLiteral("%1: \"%2\" não é um banco de dados: %3")
                    .arg(arquivo, zip.entradas().at(b.indice).nome, db.lastError()));
    }

    // Every database that exists is asked for, the times shown as they are: a copy dated in
    // the future passes no comparison.
    for (auto it = bancos.begin(); it != bancos.end();) {
        // A log with no file in place stays in the list without a question. A refusal takes the
        // log out of the list, so it is neither locked nor renamed. erase already returns the next
        // element, which is why only the other branch advances.
        if (QFileInfo::exists(it->alvo) && !substituir({it->alvo, ultimaAlteracao(it->alvo),
                                                        zip.entradas().at(it->indice).modificado}))
            it = bancos.erase(it);
        else
            ++it;
    }

    // The locks live until the function returns, so they cover the renames. All are taken before
    // the first rename, so one log that cannot be locked stops the restore with nothing replaced;
    // they come after the questions, so none is held while a dialog waits. A list builds each lock
    // in place and does not move it when another is added.
    std::list<BancoLocalExclusivo> travas;
    for (const Banco& b : bancos) {
        if (!QFileInfo::exists(b.alvo)) continue;
        const BancoLocalExclusivo& t = travas.emplace_back(b.alvo);
        if (!t.travado())
            return falhaRestzip(
                QStringLiteral("%1 não pode ser substituído: %2").arg(b.alvo, t.motivo()));
    }

    ResultadoRestauracao r;
    // Read once, so that every log of this restore is held to the same upper limit.
    const QDateTime agora = QDateTime::currentDateTime();
    for (const Banco& b : bancos) {
        // The restored file carries its archived time (never one still to come), so that the
        // same archive restored again finds it as old as its copy.
        QFile novo(b.novo);
        // A copy dated tomorrow gets the present time, one from last month keeps its own. If the
        // file cannot be opened here it keeps the time it has and is still put in place.
        if (novo.open(QIODevice::ReadWrite))
            novo.setFileTime(std::min(zip.entradas().at(b.indice).modificado, agora),
                             QFileDevice::FileModificationTime);
        novo.close();
        // std::rename replaces an existing target in one step; QFile::rename would refuse when the
        // target exists.
        if (std::rename(QFile::encodeName(b.novo).constData(),
                        QFile::encodeName(b.alvo).constData()) != 0) {
            r.erro = QStringLiteral("não foi possível gravar %1: %2")
                         .arg(b.alvo, QString::fromLocal8Bit(std::strerror(errno)));
            // Renames already done are not undone. If the second of three logs fails, the message
            // names the first as replaced and the third is not tried.
            if (!r.substituidos.isEmpty())
                r.erro += QStringLiteral(" (já substituídos: %1)")
                              .arg(r.substituidos.join(QStringLiteral(", ")));
            return r;
        }
        r.substituidos << b.alvo;
    }
    // An empty list here means that every log was refused in the questions, which is not an error.
    r.situacao = r.substituidos.isEmpty() ? ResultadoRestauracao::Situacao::NadaSubstituido
                                          : ResultadoRestauracao::Situacao::Restaurado;
    return r;
}

restzip::restzip(App& app, QWidget* parent) : QWidget(parent), app_(app) {
    setObjectName(kJanelaRestzip);
    setWindowTitle(QStringLiteral("Restaurando o arquivo compactado (zip)"));
    auto* layout = new QVBoxLayout(this);
    auto* quadro = new QGroupBox(QStringLiteral("Descompactando"), this);
    auto* dentro = new QVBoxLayout(quadro);

    Drive1 = controle<QComboBox>(quadro, QStringLiteral("Drive1"));
    // The item shows the path in native form and carries the plain one as its data, which
    // escolherRaiz reads back.
    for (const QString& raiz : raizes(app_))
        Drive1->addItem(QDir::toNativeSeparators(raiz), raiz);
    dentro->addWidget(Drive1);

    auto* listas = new QHBoxLayout;
    pastas_ = new QFileSystemModel(this);
    pastas_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
    // The model is not tied to one root; a choice in Drive1 only moves the root index of the view.
    pastas_->setRootPath(QString());
    Dir1 = controle<QTreeView>(quadro, QStringLiteral("Dir1"));
    Dir1->setModel(pastas_);
    for (int c = 1; c < pastas_->columnCount(); ++c)
        Dir1->hideColumn(c);
    Dir1->header()->hide();
    listas->addWidget(Dir1, 1);
    File1 = controle<QListWidget>(quadro, QStringLiteral("File1"));
    listas->addWidget(File1, 1);
    dentro->addLayout(listas, 1);

    Text2 = controle<QLineEdit>(quadro, QStringLiteral("Text2"));
    dentro->addWidget(Text2);
    auto* botoes = new QHBoxLayout;
    Command3 =
        controle<QPushButton>(quadro, QStringLiteral("Command3"), QStringLiteral("&Descompactar"));
    Command1 = controle<QPushButton>(quadro, QStringLiteral("Command1"), QStringLiteral("&Sair"));
    botoes->addWidget(Command3);
    botoes->addWidget(Command1);
    dentro->addLayout(botoes);
    layout->addWidget(quadro, 1);

    connect(Drive1, &QComboBox::currentIndexChanged, this, &restzip::escolherRaiz);
    // currentChanged follows the keyboard as well as the mouse, and also fires when escolherPasta
    // sets the current folder itself.
    connect(Dir1->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& atual) {
                if (atual.isValid()) escolherPasta(pastas_->filePath(atual));
            });
    connect(File1, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        Text2->setText(QDir::toNativeSeparators(QDir(pasta_).filePath(item->text())));
    });
    connect(Command3, &QPushButton::clicked, this, &restzip::descompactar);
    connect(Command1, &QPushButton::clicked, this, &QWidget::close);
    // Called by hand because the combo box selected its first item while being filled, before the
    // signal was connected.
    escolherRaiz(0);
}

void restzip::escolherRaiz(int indice) {
    const QString raiz = Drive1->itemData(indice).toString();
    // An index without an item, such as -1, has no data and leaves the view as it is.
    if (raiz.isEmpty()) return;
    Dir1->setRootIndex(pastas_->index(raiz));
    escolherPasta(raiz);
}

void restzip::escolherPasta(const QString& pasta) {
    // pasta_ and the contents of File1 must change together: a click on a file joins its name to
    // pasta_ to form the full path.
    pasta_ = pasta;
    File1->clear();
    // Name filters of QDir ignore letter case: "m050424.zip" is listed too.
    File1->addItems(QDir(pasta).entryList({QStringLiteral("*.ZIP")}, QDir::Files, QDir::Name));
    const QModelIndex i = pastas_->index(pasta);
    // Setting the current index fires currentChanged, which calls this method again with the same
    // folder. The comparison ends it there, since the index is by then the current one.
    if (i.isValid() && Dir1->currentIndex() != i) Dir1->setCurrentIndex(i);
}

void restzip::descompactar() {
    const QString digitado = Text2->text().trimmed();
    if (digitado.isEmpty()) return;
    Dialogs& d = app_.dialogs();
    // "C:\BACKUP\M050424.ZIP" as the store writes its paths, or this machine's own path.
    const QString arquivo = caminhoDigitado(app_.paths(), digitado);
    // Nothing is asked about a file that is not there: what was typed is refused in its box.
    if (!QFileInfo(arquivo).isFile()) {
        d.warning(QStringLiteral("Arquivo compactado: \"%1\" não existe: escolha-o na lista de "
                                 "arquivos ou digite o caminho completo.")
                      .arg(semCaracteresDeControle(digitado)),
                  QString::fromLatin1(kTituloPellaro));
        Text2->setFocus(Qt::OtherFocusReason);
        Text2->selectAll();
        return;
    }
    // This general question comes once, before the archive is opened; each existing log is then
    // asked about separately. No is the default answer in both.
    if (d.message({QStringLiteral("TEM CERTEZA QUE DESEJA SOBREPOR O ARQUIVO ANTERIOR POR ESTE? "),
                   {},
                   Dialogs::Icon::Critical,
                   Dialogs::Buttons::YesNo,
                   Dialogs::Answer::No}) != Dialogs::Answer::Yes)
        return;
    const QString pellaro = QString::fromLatin1(kTituloPellaro);
    Ampulheta ampulheta;
    // The callback runs only during this call, so it can capture the local variables by reference.
    const ResultadoRestauracao r = restaurarZipMovimento(
        app_.paths(), app_.item(46), arquivo, [&](const SubstituicaoMovimento& s) {
            const QString caminho = QDir::toNativeSeparators(s.caminho);
            const QString quando = s.copia.toString(QStringLiteral("dd/MM/yyyy HH:mm"));
            QString texto;
            // Tested first, since a copy dated ahead would otherwise look merely newer than the
            // file and get the plain question. At 10:00:00 a copy of 10:00:02 is within the
            // tolerance and one of 10:00:03 is not. A copy without a valid time is asked about
            // here too.
            if (!s.copia.isValid() ||
                s.copia > QDateTime::currentDateTime().addSecs(kRestzipFolgaSegundos))
                texto = QStringLiteral("A cópia de %1 no arquivo compactado tem data futura "
                                       "(%2). Deseja substituir o arquivo mesmo assim?")
                            .arg(caminho, quando);
            else if (s.atual > s.copia.addSecs(kRestzipFolgaSegundos))
                texto = QStringLiteral("O arquivo %1 é mais novo que a cópia no arquivo "
                                       "compactado. Deseja substituí-lo mesmo assim?")
                            .arg(caminho);
            else
                texto = QStringLiteral("O arquivo %1 será substituído pela cópia de %2 do "
                                       "arquivo compactado. Deseja substituí-lo?")
                            .arg(caminho, quando);
            // Switched off while the question is up and on again before the restore goes on.
            ampulheta.desligar();
            const bool sim =
                d.message({texto, pellaro, Dialogs::Icon::Critical, Dialogs::Buttons::YesNo,
                           Dialogs::Answer::No}) == Dialogs::Answer::Yes;
            ampulheta.ligar();
            return sim;
        });
    ampulheta.desligar();
    switch (r.situacao) {
    case ResultadoRestauracao::Situacao::Erro:
        d.critical(QStringLiteral("Ocorreu o erro: ") + r.erro);
        return;
    // The user refused every replacement, so the window stays open without a message.
    case ResultadoRestauracao::Situacao::NadaSubstituido:
        return;
    case ResultadoRestauracao::Situacao::Restaurado:
        break;
    }
    d.message({QStringLiteral("Pronto, arquivo descompactado."),
               pellaro,
               Dialogs::Icon::None,
               Dialogs::Buttons::Ok,
               {}});
    // Only a completed restore closes the window; after an error it stays open with the typed
    // path.
    close();
}

void restzip::closeEvent(QCloseEvent* evento) {
    evento->accept();
    // The unload comes last, so nothing of this window is used after it.
    app_.windows().show(QStringLiteral("Estoque"));
    app_.windows().unload(kJanelaRestzip);
}

} // namespace kv
