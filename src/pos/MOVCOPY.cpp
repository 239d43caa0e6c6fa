/*
 * Takes a month typed by the operator, checks it and hands it to arquivarMovimento, which does all
 * the file work. The month travels as text from the box through mesDigitado, and the app's clock
 * supplies both the month first offered and the day the archive is named after. One
 * ResultadoArquivamento comes back: on failure its text is shown and the window stays open for
 * another try, on success the archive's path is shown and the window closes. However it closes,
 * closeEvent brings the stock window back.
 */
#include "pos/MOVCOPY.h"

#include "platform/ampulheta.h"
#include "platform/controles.h"
#include "pos/arquivo_movimento.h"
#include "startup/app.h"

#include <QCloseEvent>
#include <QDir>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kv {

namespace {
// One constant serves as the object name and as the name given to unload, so the two cannot drift
// apart.
const QString kJanelaMovcopy = QStringLiteral("MOVCOPY");
} // namespace

MOVCOPY::MOVCOPY(App& app, QWidget* parent) : QWidget(parent), app_(app) {
    setObjectName(kJanelaMovcopy);
    setWindowTitle(QStringLiteral("Transportando o movimento do mês"));
    auto* layout = new QVBoxLayout(this);
    auto* quadro = new QGroupBox(QStringLiteral("Compactando"), this);
    auto* dentro = new QVBoxLayout(quadro);
    dentro->addWidget(
        new QLabel(QStringLiteral("Digite o mes e ano de movimento para compactar."), quadro));
    Text1 = controle<QLineEdit>(quadro, QStringLiteral("Text1"));
    // Seven characters are just enough for mm/yyyy, the one shape mesDigitado accepts.
    Text1->setMaxLength(7);
    dentro->addWidget(Text1);
    auto* botoes = new QHBoxLayout;
    Command1 =
        controle<QPushButton>(quadro, QStringLiteral("Command1"), QStringLiteral("&Compactar"));
    Command2 = controle<QPushButton>(quadro, QStringLiteral("Command2"), QStringLiteral("&Sair"));
    botoes->addWidget(Command1);
    botoes->addWidget(Command2);
    dentro->addLayout(botoes);
    layout->addWidget(quadro);

    connect(Command1, &QPushButton::clicked, this, &MOVCOPY::compactar);
    connect(Command2, &QPushButton::clicked, this, &QWidget::close);
}

void MOVCOPY::showEvent(QShowEvent* evento) {
    // On each showing rather than on every activation: a message box closing must not put this
    // month back over the month the operator typed.
    Text1->setText(app_.clock().today().toString(QStringLiteral("MM/yyyy")));
    QWidget::showEvent(evento);
}

void MOVCOPY::compactar() {
    const QString digitado = Text1->text();
    if (digitado.isEmpty()) return;
    // Nothing comes back for a wrong shape or an impossible month; otherwise it is the first day
    // of the month, so 03/2024 becomes 1 March 2024.
    const std::optional<QDate> mes = mesDigitado(digitado);
    if (!mes) {
        app_.dialogs().critical(QStringLiteral("Mês inválido: \"%1\". Digite o mês e o ano como "
                                               "mm/aaaa.")
                                    .arg(digitado));
        Text1->setFocus();
        return;
    }
    const QDate hoje = app_.clock().today();
    ResultadoArquivamento r;
    {
        // The inner block confines the hourglass to the archiving, so it is gone before either
        // message box opens.
        Ampulheta ampulheta;
        r = arquivarMovimento(app_.paths(), app_.item(46), app_.item(13), *mes, hoje);
    }
    if (!r.ok) {
        app_.dialogs().critical(QStringLiteral("Ocorreu o erro: ") + r.erro);
        return;
    }
    // The archive as it lies on this machine: item 13 may name a drive kept under drive C.
    app_.dialogs().message({QStringLiteral("Pronto, coloque o CD para gravar e copie o arquivo '") +
                                QDir::toNativeSeparators(r.arquivo) + QStringLiteral(" "),
                            QString::fromLatin1(kTituloPellaro),
                            Dialogs::Icon::None,
                            Dialogs::Buttons::Ok,
                            {}});
    close();
}

void MOVCOPY::closeEvent(QCloseEvent* evento) {
    evento->accept();
    app_.windows().show(QStringLiteral("Estoque"));
    app_.windows().unload(kJanelaMovcopy);
}

} // namespace kv
