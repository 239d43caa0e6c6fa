/*
 * Plays the user's part in tests: calls are answered at once from queues filled beforehand, and
 * messages, prompts and printouts are recorded for later checks. Messages, inputs, files and
 * printers have separate queues read from the front, so the order of answers matters only within
 * one kind. With its queue empty, a message or an input falls back to a callback and then to a
 * default, while a file or printer choice comes back as an empty string.
 */
#include "support/scripted_dialogs.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QPrinter>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace kv::test {

namespace {

// A box over the active window that takes the activation and, closed, leaves the window's return
// to the activation for later, as the desktop's window manager does.
void caixaSobreAJanela(const Dialogs::Message& m) {
    // Becomes null if the window is destroyed while the box is waiting or before the timer below
    // fires.
    QPointer<QWidget> ativa = QApplication::activeWindow();
    {
        QDialog caixa(ativa);
        caixa.setWindowTitle(m.title);
        caixa.show();
        caixa.activateWindow();
        if (!QTest::qWaitForWindowActive(&caixa))
            ADD_FAILURE() << "the message box over the window never took the activation";
    }
    // A zero timer fires only when events are next processed, so the code that showed the message
    // first runs on with the window still inactive.
    if (ativa)
        QTimer::singleShot(0, ativa, [ativa] {
            if (ativa->isVisible()) ativa->activateWindow();
        });
}

} // namespace

Dialogs::Answer ScriptedDialogs::message(const Message& m) {
    messages << m;
    // Runs before the queue is read, so the callback can still queue the answer to this very
    // message.
    if (aoMostrar) aoMostrar(m);
    if (caixaNaTela) caixaSobreAJanela(m);
    if (!answers_.empty()) {
        const Answer a = answers_.front();
        answers_.pop_front();
        return a;
    }
    if (responder) return responder(m);
    if (m.defaultButton) return *m.defaultButton;
    switch (m.buttons) {
    case Buttons::Ok:
    case Buttons::OkCancel:
        return Answer::Ok;
    case Buttons::YesNo:
    case Buttons::YesNoCancel:
        return Answer::Yes;
    case Buttons::RetryCancel:
        return Answer::Retry;
    case Buttons::AbortRetryIgnore:
        return Answer::Abort;
    }
    return Answer::Ok;
}

std::optional<QString> ScriptedDialogs::input(const QString& prompt, const QString&,
                                              const QString& defaultText) {
    prompts << prompt;
    if (inputs_.empty()) return responderEntrada ? responderEntrada(prompt) : defaultText;
    const Typed t = inputs_.front();
    inputs_.pop_front();
    // Cancelling gives no value, which the caller can tell from an empty text.
    if (t.cancelled) return std::nullopt;
    return t.text;
}

QString ScriptedDialogs::openFileName(const QString&, const QString&, const QString&) {
    if (files_.empty()) return {};
    QString f = files_.front();
    files_.pop_front();
    return f;
}

QString ScriptedDialogs::saveFileName(const QString& title, const QString& folder,
                                      const QString& filter) {
    // Open and save share one queue, so their paths must be queued in the order of the calls.
    return openFileName(title, folder, filter);
}

QString ScriptedDialogs::choosePrinter(const QString&) {
    if (printers_.empty()) return {};
    QString p = printers_.front();
    printers_.pop_front();
    return p;
}

void ScriptedDialogs::preview(const QString& title, const std::function<bool(QPrinter&)>& paint) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    // The first file is previa-1.pdf; the numbering follows `previews` and starts again after
    // clear().
    const QString pdf =
        pastaPrevias_.filePath(QStringLiteral("previa-%1.pdf").arg(previews.size() + 1));
    printer.setOutputFileName(pdf);
    const bool drawn = paint(printer);
    previews << Previa{title, pdf, drawn};
}

QStringList ScriptedDialogs::texts() const {
    QStringList t;
    for (const Message& m : messages)
        t << m.text;
    return t;
}

} // namespace kv::test
