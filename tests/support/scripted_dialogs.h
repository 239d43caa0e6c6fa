#pragma once

#include "platform/dialogs.h"

#include <QList>
#include <QStringList>
#include <QTemporaryDir>
#include <deque>
#include <functional>
#include <variant>

namespace kv::test {

// The test double of the dialog service: answers from a script in order and records what was
// shown. A message with no scripted answer gets its default button (OK for a plain message).
class ScriptedDialogs final : public Dialogs {
public:
    // Queue answers; each call consumes the next one of its kind.
    ScriptedDialogs& answer(Answer a) {
        answers_.push_back(a);
        return *this;
    }
    ScriptedDialogs& typed(const QString& text) {
        inputs_.push_back({false, text});
        return *this;
    }
    ScriptedDialogs& cancelInput() {
        inputs_.push_back({true, {}});
        return *this;
    }
    ScriptedDialogs& file(QString path) {
        files_.push_back(std::move(path));
        return *this;
    }
    ScriptedDialogs& printer(QString name) {
        printers_.push_back(std::move(name));
        return *this;
    }

    Answer message(const Message& m) override;
    std::optional<QString> input(const QString& prompt, const QString& title,
                                 const QString& defaultText) override;
    QString openFileName(const QString& title, const QString& folder,
                         const QString& filter) override;
    QString saveFileName(const QString& title, const QString& folder,
                         const QString& filter) override;
    QString choosePrinter(const QString& title) override;
    // Draws the printout into a PDF file of its own, as the preview shows it.
    void preview(const QString& title, const std::function<bool(QPrinter&)>& paint) override;

    // Answers a message when no answer is queued (instead of its default button).
    std::function<Answer(const Message&)> responder;
    // Answers an input box when no text is queued (instead of its default text).
    std::function<std::optional<QString>(const QString& prompt)> responderEntrada;
    // Called as each message is shown, to look at the program's state at that moment.
    std::function<void(const Message&)> aoMostrar;
    // Shows each message as a window over the active one, as a message box on a desktop does:
    // it takes the activation, and the window below gets it back only once the program goes on
    // with its events, after the code that showed the message has run on.
    bool caixaNaTela = false;
    // Everything shown, in order.
    QList<Message> messages;
    QStringList prompts;
    // Printouts previewed, in order.
    struct Previa {
        QString title;
        QString pdf; // the pages the preview showed
        bool drawn;  // what `paint` answered
    };
    QList<Previa> previews;
    // Texts of the messages shown.
    QStringList texts() const;
    bool shown(const QString& text) const { return texts().contains(text); }
    void clear() {
        messages.clear();
        prompts.clear();
        previews.clear();
    }

private:
    std::deque<Answer> answers_;
    struct Typed {
        bool cancelled;
        QString text;
    };
    std::deque<Typed> inputs_;
    std::deque<QString> files_;
    std::deque<QString> printers_;
    QTemporaryDir pastaPrevias_;
};

} // namespace kv::test
