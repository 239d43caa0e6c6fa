/*
 * Shows a small window with a path field and a button, and runs the import of products from the
 * database that the path names. The click leads to importar(), which checks the text, opens the
 * source and only then announces the start and copies into the main database. Every failure
 * handled there ends in a dialog and an early return, so the closing message appears only after a
 * copy that raised no DbError.
 */
#include "pos/nn.h"

#include "platform/ampulheta.h"
#include "platform/controles.h"
#include "platform/db.h"
#include "pos/troca_externa.h"
#include "startup/app.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <optional>

namespace kv {

namespace {

const QString kJanelaNn = QStringLiteral("nn");
const QString kAvisoNn = QStringLiteral("Aviso");
const QString kNaoEncontradoNn =
    QStringLiteral("Banco de dados não encontrado, digite um caminho valido!");

} // namespace

nn::nn(App& app, QWidget* parent) : QWidget(parent), app_(app) {
    setObjectName(kJanelaNn);
    setWindowTitle(QStringLiteral("Importador de dados externos"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Caminho do banco de dados"), this));
    auto* linha = new QHBoxLayout;
    Text1 = controle<QLineEdit>(this, QStringLiteral("Text1"));
    Text1->setMinimumWidth(360);
    linha->addWidget(Text1, 1);
    Command1 = controle<QPushButton>(this, QStringLiteral("Command1"), QStringLiteral("Importar"));
    linha->addWidget(Command1);
    layout->addLayout(linha);
    connect(Command1, &QPushButton::clicked, this, &nn::importar);
}

void nn::importar() {
    Dialogs& d = app_.dialogs();
    if (Text1->text().trimmed().isEmpty()) {
        d.message({QStringLiteral("Informe o caminho do banco!"),
                   kAvisoNn,
                   Dialogs::Icon::Warning,
                   Dialogs::Buttons::Ok,
                   {}});
        Text1->setFocus();
        return;
    }
    // A path that names no file, or no database with the products, is a wrong path.
    std::optional<OrigemExterna> fonte;
    // The optional lets the source be built inside this try and still be alive for the copy
    // further down. Only OrigemSemProdutos is turned into the wrong-path message.
    try {
        fonte.emplace(caminhoDigitado(app_.paths(), Text1->text()));
    } catch (const OrigemSemProdutos&) {
        d.message({kNaoEncontradoNn, kAvisoNn, Dialogs::Icon::Warning, Dialogs::Buttons::Ok, {}});
        Text1->setFocus();
        return;
    }
    d.info(QStringLiteral("Importação iniciada! Por favor aguarde..."));
    {
        Ampulheta ampulheta;
        try {
            fonte->importar(app_.mercado());
        } catch (const DbError& e) {
            // The error dialog opens while `ampulheta` is still in scope, so it is switched off by
            // hand first; on success its block ends before the final message.
            ampulheta.desligar();
            d.critical(QStringLiteral("Ocorreu o erro: ") + e.message());
            return;
        }
    }
    d.message({QStringLiteral("Fim da importação, Produtos importados"),
               QStringLiteral("AVISO"),
               Dialogs::Icon::Information,
               Dialogs::Buttons::Ok,
               {}});
}

void nn::closeEvent(QCloseEvent* evento) {
    evento->accept();
    // The key must equal the object name set in the constructor.
    app_.windows().unload(kJanelaNn);
}

} // namespace kv
