#pragma once

#include "platform/dialogs.h"

#include <QString>
#include <optional>

namespace kv {

// Nobody answers while a store is made: a message is kept as the reason of a failure, and a
// question takes its default button.
class DialogosDaLoja final : public Dialogs {
public:
    explicit DialogosDaLoja(QString& ultima) : ultima_(ultima) {}
    Answer message(const Message& m) override {
        ultima_ = m.text;
        return m.defaultButton.value_or(Answer::Ok);
    }
    std::optional<QString> input(const QString&, const QString&, const QString&) override {
        return std::nullopt;
    }
    QString openFileName(const QString&, const QString&, const QString&) override { return {}; }
    QString saveFileName(const QString&, const QString&, const QString&) override { return {}; }
    QString choosePrinter(const QString&) override { return {}; }
    void preview(const QString&, const std::function<bool(QPrinter&)>&) override {}

private:
    QString& ultima_;
};

} // namespace kv
