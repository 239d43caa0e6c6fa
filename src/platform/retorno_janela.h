#pragma once

#include <QObject>
#include <QScopedValueRollback>
#include <functional>

class QWidget;

namespace kv {

// "The operator came back to this window": calls `aoVoltar` when the window is activated again
// after another window of the program had the activation. The activation that follows the
// window's showing is no return; nor is the closing of one of the window's own boxes (a dialog
// whose parent is the window, or whatever the window shows while `emDialogo()` is held), nor a
// visit to another program (a workbook opened in the spreadsheet program) that comes straight
// back.
class RetornoJanela : public QObject {
public:
    RetornoJanela(QWidget& janela, std::function<void()> aoVoltar);

    // Held while the window shows a box or printout of its own that may have no parent (a
    // service's box, the progress window); nests.
    [[nodiscard]] QScopedValueRollback<int> emDialogo() {
        return QScopedValueRollback<int>(dialogos_, dialogos_ + 1);
    }

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    QWidget& janela_;
    std::function<void()> aoVoltar_;
    int dialogos_ = 0;
    bool saiu_ = false;           // another window took the activation since the window last had it
    bool foraDoPrograma_ = false; // the activation went to another program
};

} // namespace kv
