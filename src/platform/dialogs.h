#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class QPrinter;
class QWidget;

namespace kv {

// Every message box, input box and file dialog of the program goes through this service, so
// that windows are tested with a scripted double instead of real modal boxes.
class Dialogs {
public:
    enum class Icon { None, Information, Warning, Critical, Question };
    enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel, AbortRetryIgnore };
    enum class Answer { Ok, Cancel, Yes, No, Retry, Abort, Ignore };

    struct Message {
        QString text;
        QString title; // empty: the program's own title
        Icon icon = Icon::None;
        Buttons buttons = Buttons::Ok;
        // The button Enter presses; when not set, the first button.
        std::optional<Answer> defaultButton;
    };

    virtual ~Dialogs() = default;

    virtual Answer message(const Message& m) = 0;
    // An input box; no value when the operator cancelled.
    virtual std::optional<QString> input(const QString& prompt, const QString& title,
                                         const QString& defaultText = {}) = 0;
    // A file name chosen in a file dialog; empty when cancelled.
    virtual QString openFileName(const QString& title, const QString& folder,
                                 const QString& filter) = 0;
    virtual QString saveFileName(const QString& title, const QString& folder,
                                 const QString& filter) = 0;
    // The name of a printer chosen by the operator, or a file path for a PDF; empty when cancelled.
    virtual QString choosePrinter(const QString& title) = 0;
    // A printout in a preview window, from which the operator prints it, or, on a machine with
    // no printer, writes it to a PDF file; `paint` draws every page onto the printer it is given
    // (false when it could not). Returns when the window is closed.
    virtual void preview(const QString& title, const std::function<bool(QPrinter&)>& paint) = 0;

    // Shorthands for the common forms.
    void info(const QString& text, const QString& title = {}) {
        message({text, title, Icon::Information, Buttons::Ok, {}});
    }
    void warning(const QString& text, const QString& title = {}) {
        message({text, title, Icon::Warning, Buttons::Ok, {}});
    }
    void critical(const QString& text, const QString& title = {}) {
        message({text, title, Icon::Critical, Buttons::Ok, {}});
    }
    // A Yes/No question; true only for Yes.
    bool ask(const QString& text, const QString& title = {}, Icon icon = Icon::Question,
             Answer defaultButton = Answer::Yes) {
        return message({text, title, icon, Buttons::YesNo, defaultButton}) == Answer::Yes;
    }

    // The program's title, shown where a message has none of its own.
    static QString programTitle();
};

// The real service over QMessageBox, QInputDialog, QFileDialog and QPrintDialog.
class QtDialogs final : public Dialogs {
public:
    Answer message(const Message& m) override;
    std::optional<QString> input(const QString& prompt, const QString& title,
                                 const QString& defaultText) override;
    QString openFileName(const QString& title, const QString& folder,
                         const QString& filter) override;
    QString saveFileName(const QString& title, const QString& folder,
                         const QString& filter) override;
    QString choosePrinter(const QString& title) override;
    void preview(const QString& title, const std::function<bool(QPrinter&)>& paint) override;
};

} // namespace kv
