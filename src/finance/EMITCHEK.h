#pragma once

#include <QWidget>

namespace kv {

class App;

// Fills in the store's own cheques on the printer: the front, crossed or not, with the amount in
// words, archived once printed, or the back. "&Sair" closes it back to the stock window.
class EMITCHEK : public QWidget {
    Q_OBJECT
public:
    explicit EMITCHEK(App& app, QWidget* parent = nullptr);

private:
    App& app_;
};

} // namespace kv
