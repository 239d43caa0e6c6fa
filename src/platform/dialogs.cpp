/*
 * Turns the program's own requests for boxes, file names, printers and previews into modal Qt
 * dialogs and turns what the operator did back into the program's own types. A message goes out
 * through the toStandard conversions and its answer comes back through fromStandard, so callers
 * handle no Qt button codes. The calls keep no state between them: each builds its dialog over the
 * window active at that moment and returns when the operator closes it.
 */
#include "platform/dialogs.h"

#include "platform/files.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>

namespace kv {

namespace {

// Null when no window of the program is active; the dialog then opens without a parent.
QWidget* activeParent() {
    return QApplication::activeWindow();
}

// Each enumerator has its own case; the return after the switch only serves a value outside the
// enum. A new Answer needs a case here and in fromStandard.
QMessageBox::StandardButton toStandard(Dialogs::Answer a) {
    switch (a) {
    case Dialogs::Answer::Ok:
        return QMessageBox::Ok;
    case Dialogs::Answer::Cancel:
        return QMessageBox::Cancel;
    case Dialogs::Answer::Yes:
        return QMessageBox::Yes;
    case Dialogs::Answer::No:
        return QMessageBox::No;
    case Dialogs::Answer::Retry:
        return QMessageBox::Retry;
    case Dialogs::Answer::Abort:
        return QMessageBox::Abort;
    case Dialogs::Answer::Ignore:
        return QMessageBox::Ignore;
    }
    return QMessageBox::Ok;
}

QMessageBox::StandardButtons toStandard(Dialogs::Buttons b) {
    switch (b) {
    case Dialogs::Buttons::Ok:
        return QMessageBox::Ok;
    case Dialogs::Buttons::OkCancel:
        return QMessageBox::Ok | QMessageBox::Cancel;
    case Dialogs::Buttons::YesNo:
        return QMessageBox::Yes | QMessageBox::No;
    case Dialogs::Buttons::YesNoCancel:
        return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case Dialogs::Buttons::RetryCancel:
        return QMessageBox::Retry | QMessageBox::Cancel;
    case Dialogs::Buttons::AbortRetryIgnore:
        return QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore;
    }
    return QMessageBox::Ok;
}

QMessageBox::Icon toStandard(Dialogs::Icon i) {
    switch (i) {
    case Dialogs::Icon::None:
        return QMessageBox::NoIcon;
    case Dialogs::Icon::Information:
        return QMessageBox::Information;
    case Dialogs::Icon::Warning:
        return QMessageBox::Warning;
    case Dialogs::Icon::Critical:
        return QMessageBox::Critical;
    case Dialogs::Icon::Question:
        return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

// Ok has no case of its own and comes out of the default, as would any unlisted code. Esc yields
// the box's escape button: Cancel where there is one, No in a Yes/No box.
Dialogs::Answer fromStandard(int b) {
    switch (b) {
    case QMessageBox::Cancel:
        return Dialogs::Answer::Cancel;
    case QMessageBox::Yes:
        return Dialogs::Answer::Yes;
    case QMessageBox::No:
        return Dialogs::Answer::No;
    case QMessageBox::Retry:
        return Dialogs::Answer::Retry;
    case QMessageBox::Abort:
        return Dialogs::Answer::Abort;
    case QMessageBox::Ignore:
        return Dialogs::Answer::Ignore;
    default:
        return Dialogs::Answer::Ok;
    }
}

} // namespace

// Without a display name Qt gives the application name, so the literal serves only when that is
// empty too.
QString Dialogs::programTitle() {
    const QString name = QApplication::applicationDisplayName();
    return name.isEmpty() ? QStringLiteral("KAVRON") : name;
}

Dialogs::Answer QtDialogs::message(const Message& m) {
    QMessageBox box(toStandard(m.icon), m.title.isEmpty() ? programTitle() : m.title, m.text,
                    toStandard(m.buttons), activeParent());
    // The store works in Portuguese whatever translations the desktop has.
    const std::pair<QMessageBox::StandardButton, const char*> textos[] = {
        {QMessageBox::Yes, "&Sim"},        {QMessageBox::No, "&Não"},
        {QMessageBox::Cancel, "Cancelar"}, {QMessageBox::Retry, "&Repetir"},
        {QMessageBox::Abort, "&Anular"},   {QMessageBox::Ignore, "&Ignorar"},
    };
    // button() gives null for a button this box lacks, so one table serves every set: a YesNo box
    // relabels two and skips the other four. Ok is not in the table and keeps Qt's text.
    for (const auto& [botao, texto] : textos)
        if (QAbstractButton* b = box.button(botao)) b->setText(QString::fromUtf8(texto));
    if (m.defaultButton) box.setDefaultButton(toStandard(*m.defaultButton));
    return fromStandard(box.exec());
}

std::optional<QString> QtDialogs::input(const QString& prompt, const QString& title,
                                        const QString& defaultText) {
    // getText returns an empty string both on cancel and when an empty text is accepted; only this
    // flag tells them apart.
    bool ok = false;
    const QString text =
        QInputDialog::getText(activeParent(), title.isEmpty() ? programTitle() : title, prompt,
                              QLineEdit::Normal, defaultText, &ok);
    if (!ok) return std::nullopt;
    return text;
}

// An empty title is passed on as it is, without programTitle(), and a cancelled dialog gives a
// null string, which isEmpty() also catches.
QString QtDialogs::openFileName(const QString& title, const QString& folder,
                                const QString& filter) {
    return QFileDialog::getOpenFileName(activeParent(), title, folder, filter);
}

QString QtDialogs::saveFileName(const QString& title, const QString& folder,
                                const QString& filter) {
    return QFileDialog::getSaveFileName(activeParent(), title, folder, filter);
}

QString QtDialogs::choosePrinter(const QString& title) {
    QPrinter printer;
    QPrintDialog dialog(&printer, activeParent());
    dialog.setWindowTitle(title.isEmpty() ? programTitle() : title);
    if (dialog.exec() != QDialog::Accepted) return {};
    // Only this text outlives the call: copies or page ranges picked in the dialog go with the
    // local printer.
    return printer.outputFormat() == QPrinter::PdfFormat ? printer.outputFileName()
                                                         : printer.printerName();
}

void QtDialogs::preview(const QString& title, const std::function<bool(QPrinter&)>& paint) {
    const QString titulo = title.isEmpty() ? programTitle() : title;
    // Declared before the window, which keeps a pointer to it, so that it is destroyed after it.
    QPrinter printer(QPrinter::HighResolution);
    // With no printer Qt's printer is a PDF writer: its file is offered in the user's folder.
    if (printer.outputFormat() == QPrinter::PdfFormat)
        printer.setOutputFileName(
            QDir::home().filePath(nomeDeArquivo(titulo) + QStringLiteral(".pdf")));
    QPrintPreviewDialog janela(&printer, activeParent());
    janela.setWindowTitle(titulo);
    // The window asks for its pages when it opens and again when the layout changes, so paint must
    // be able to run repeatedly from the first page. Capturing it by reference holds because
    // exec() returns before the caller's function object can go.
    QObject::connect(&janela, &QPrintPreviewDialog::paintRequested, &janela,
                     [&paint](QPrinter* p) { paint(*p); });
    janela.exec();
}

} // namespace kv
