#include "pos/restzip.h"

#include "platform/ampulheta.h"
#include "platform/controles.h"
#include "pos/arquivo_movimento.h"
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
#include <QTreeView>
#include <QVBoxLayout>

namespace kv {

namespace {

const QString kJanelaRestzip = QStringLiteral("restzip");

// Where an archive may lie: the disk the store's "C:\" paths live on and the mount points of
// removable media that exist on this machine.
QStringList raizes(const App& app) {
    QStringList r{app.paths().driveCRoot()};
    const QString usuario = qEnvironmentVariable("USER");
    QStringList midias{QStringLiteral("/media"), QStringLiteral("/mnt")};
    if (!usuario.isEmpty()) midias.insert(1, QStringLiteral("/run/media/") + usuario);
    for (const QString& m : midias)
        if (QFileInfo(m).isDir()) r << m;
    return r;
}

} // namespace

restzip::restzip(App& app, QWidget* parent) : QWidget(parent), app_(app) {
    setObjectName(kJanelaRestzip);
    setWindowTitle(QStringLiteral("Restaurando o arquivo compactado (zip)"));
    auto* layout = new QVBoxLayout(this);
    auto* quadro = new QGroupBox(QStringLiteral("Descompactando"), this);
    auto* dentro = new QVBoxLayout(quadro);

    Drive1 = controle<QComboBox>(quadro, QStringLiteral("Drive1"));
    for (const QString& raiz : raizes(app_))
        Drive1->addItem(QDir::toNativeSeparators(raiz), raiz);
    dentro->addWidget(Drive1);

    auto* listas = new QHBoxLayout;
    pastas_ = new QFileSystemModel(this);
    pastas_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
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
    connect(Dir1->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& atual) {
                if (atual.isValid()) escolherPasta(pastas_->filePath(atual));
            });
    connect(File1, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        Text2->setText(QDir::toNativeSeparators(QDir(pasta_).filePath(item->text())));
    });
    connect(Command3, &QPushButton::clicked, this, &restzip::descompactar);
    connect(Command1, &QPushButton::clicked, this, &QWidget::close);
    escolherRaiz(0);
}

void restzip::escolherRaiz(int indice) {
    const QString raiz = Drive1->itemData(indice).toString();
    if (raiz.isEmpty()) return;
    Dir1->setRootIndex(pastas_->index(raiz));
    escolherPasta(raiz);
}

void restzip::escolherPasta(const QString& pasta) {
    pasta_ = pasta;
    File1->clear();
    // Name filters of QDir ignore letter case: "m050424.zip" is listed too.
    File1->addItems(QDir(pasta).entryList({QStringLiteral("*.ZIP")}, QDir::Files, QDir::Name));
    const QModelIndex i = pastas_->index(pasta);
    if (i.isValid() && Dir1->currentIndex() != i) Dir1->setCurrentIndex(i);
}

void restzip::descompactar() {
    const QString arquivo = Text2->text().trimmed();
    if (arquivo.isEmpty()) return;
    Dialogs& d = app_.dialogs();
    if (d.message({QStringLiteral("TEM CERTEZA QUE DESEJA SOBREPOR O ARQUIVO ANTERIOR POR ESTE? "),
                   {},
                   Dialogs::Icon::Critical,
                   Dialogs::Buttons::YesNo,
                   Dialogs::Answer::No}) != Dialogs::Answer::Yes)
        return;
    const QString pellaro = QString::fromLatin1(kTituloPellaro);
    Ampulheta ampulheta;
    const ResultadoRestauracao r = restaurarMovimento(
        app_.paths(), app_.item(46), QDir::fromNativeSeparators(arquivo),
        [&](const QString& caminho) {
            ampulheta.desligar();
            const bool sim = d.message({QStringLiteral("O arquivo %1 é mais novo que a "
                                                       "cópia no arquivo compactado. "
                                                       "Deseja substituí-lo mesmo assim?")
                                            .arg(QDir::toNativeSeparators(caminho)),
                                        pellaro, Dialogs::Icon::Critical, Dialogs::Buttons::YesNo,
                                        Dialogs::Answer::No}) == Dialogs::Answer::Yes;
            ampulheta.ligar();
            return sim;
        });
    ampulheta.desligar();
    switch (r.situacao) {
    case ResultadoRestauracao::Situacao::Erro:
        d.critical(QStringLiteral("Ocorreu o erro: ") + r.erro);
        return;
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
    close();
}

void restzip::closeEvent(QCloseEvent* evento) {
    evento->accept();
    app_.windows().show(QStringLiteral("Estoque"));
    app_.windows().unload(kJanelaRestzip);
}

} // namespace kv
