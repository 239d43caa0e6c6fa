/*
 * Shows one shared progress window and widens its bar as a job works through its rows. Progresso
 * resets and shows the window, keeps the running width, and hides the window when destroyed; the
 * step itself lives in the application's state.
 */
#include "common/aguarde.h"

#include "startup/app.h"

#include <QGroupBox>
#include <QPainter>
#include <QScreen>

namespace kv {

namespace {

constexpr double kBarraCheia = 2000; // twips
constexpr double kBarraInicial = 15;

// A twip is 1/1440 inch: at 96 dots per inch 15 twips make one pixel, and the 2,220 of the window
// 148.
int pixels(const QWidget* w, double twips) {
    return qRound(twips * w->logicalDpiX() / 1440.0);
}

class Barra : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::black);
        // The half-pixel inset below keeps the one-pixel outline inside the widget.
        p.setBrush(QColor(255, 255, 0));
        const qreal r = height() / 3.0;
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), r, r);
    }
};

} // namespace

aguarde::aguarde(QWidget* parent) : QWidget(parent, Qt::Dialog | Qt::CustomizeWindowHint) {
    setFixedSize(pixels(this, 2220), pixels(this, 510));
    Frame1 = new QGroupBox(QStringLiteral("Aguarde..."), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setGeometry(pixels(this, 30), pixels(this, 30), pixels(this, 2160), pixels(this, 435));
    Shape1 = new Barra(Frame1);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    setLarguraBarra(kBarraInicial);
}

// The exact width is kept even when the pixels do not change, and the bar never gets narrower than
// one pixel.
void aguarde::setLarguraBarra(double twips) {
    largura_ = twips;
    const QRect g(pixels(this, 90), pixels(this, 210), std::max(1, pixels(this, twips)),
                  pixels(this, 135));
    // Only a change the eye can see costs a repaint.
    if (g != Shape1->geometry()) {
        Shape1->setGeometry(g);
        // Paints at once, since a busy job may not return to the event loop.
        if (isVisible()) Shape1->repaint();
    }
}

aguarde& janelaAguarde(App& app) {
    WindowRegistry& windows = app.windows();
    const QString name = QStringLiteral("aguarde");
    if (!windows.has(name)) windows.add(name, [] { return new aguarde; });
    return *windows.get<aguarde>(name);
}

Progresso::Progresso(App& app, qint64 linhas) : app_(app), janela_(janelaAguarde(app)) {
    janela_.setLarguraBarra(kBarraInicial);
    if (linhas > 0) app_.state.passo_progresso = (kBarraCheia + kBarraInicial) / double(linhas);
    if (const QScreen* screen = janela_.screen())
        janela_.move(screen->geometry().center() - janela_.rect().center());
    janela_.show();
    janela_.repaint();
}

Progresso::~Progresso() {
    janela_.hide();
}

void Progresso::avancar() {
    // Counts from 0, not from the 15 twips first shown: 100 rows give a step of 20.15 and end at
    // 2,015.
    largura_ += app_.state.passo_progresso;
    janela_.setLarguraBarra(largura_);
}

} // namespace kv
