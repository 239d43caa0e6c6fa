#include "platform/janela_na_tela.h"

#include "platform/grid.h"

#include <QGuiApplication>
#include <QLayout>
#include <QLineEdit>
#include <QPointer>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QStyleOption>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>
#include <algorithm>

namespace kv {

namespace {

// The frame a window manager puts around a window before it is shown, when Qt cannot tell it
// yet: a title bar and thin borders.
constexpr QMargins kMolduraComum(4, 30, 4, 4);

// A scroll area that asks for its whole content: the window opens as large as the content
// wants and scrolls only where the screen is smaller.
class Rolagem final : public QScrollArea {
public:
    using QScrollArea::QScrollArea;
    QSize sizeHint() const override {
        const int f = 2 * frameWidth();
        return widget() ? widget()->sizeHint() + QSize(f, f) : QScrollArea::sizeHint();
    }
};

// Moves the window's layout, with the controls it lays out, into a scroll area that fills the
// window.
void conteudoRolavel(QWidget& janela) {
    QLayout* layout = janela.layout();
    if (!layout) return;
    auto* conteudo = new QWidget;
    // Setting the layout on another widget takes it off the window.
    conteudo->setLayout(layout);
    auto* rolagem = new Rolagem(&janela);
    rolagem->setObjectName(QStringLiteral("rolagem"));
    rolagem->setFrameShape(QFrame::NoFrame);
    rolagem->setWidgetResizable(true);
    rolagem->setWidget(conteudo);
    auto* novo = new QVBoxLayout(&janela);
    novo->setContentsMargins(0, 0, 0, 0);
    novo->addWidget(rolagem);
}

// Pulls the window back inside the screen when it grows past its edge (a content that asks for
// more room as the operator works), once the growing is over.
class GuardaNaTela final : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* objeto, QEvent* evento) override {
        if (evento->type() == QEvent::Resize && !pendente_) {
            pendente_ = true;
            QPointer<QWidget> janela(qobject_cast<QWidget*>(objeto));
            QTimer::singleShot(0, this, [this, janela] {
                pendente_ = false;
                if (janela && janela->isVisible()) caberNaTela(*janela);
            });
        }
        return false;
    }

private:
    bool pendente_ = false;
};

QMargins molduraDe(const QWidget& janela) {
    if (!janela.testAttribute(Qt::WA_WState_Created) || !janela.isVisible()) return kMolduraComum;
    const QRect dentro = janela.geometry();
    const QRect fora = janela.frameGeometry();
    return {dentro.left() - fora.left(), dentro.top() - fora.top(), fora.right() - dentro.right(),
            fora.bottom() - dentro.bottom()};
}

// Where a window of geometry `janela` goes in the area `area`: its size bounded by the area
// (never below `minimo`) and moved so that it lies inside, keeping its corner when it fits.
QRect dentroDaArea(const QRect& janela, const QSize& minimo, const QRect& area) {
    const QSize tamanho = janela.size().boundedTo(area.size()).expandedTo(minimo);
    const int x = std::clamp(janela.x(), area.left(),
                             std::max(area.left(), area.left() + area.width() - tamanho.width()));
    const int y = std::clamp(janela.y(), area.top(),
                             std::max(area.top(), area.top() + area.height() - tamanho.height()));
    return {QPoint(x, y), tamanho};
}

} // namespace

void caberNaTela(QWidget& janela) {
    const QScreen* tela = janela.screen() ? janela.screen() : QGuiApplication::primaryScreen();
    if (!tela) return;
    const QRect area = tela->availableGeometry().marginsRemoved(molduraDe(janela));
    const char* const ajustada = "kvAjustadaNaTela";
    if (janela.property(ajustada).isNull()) {
        janela.setProperty(ajustada, true);
        janela.installEventFilter(new GuardaNaTela(&janela));
        if (QLayout* layout = janela.layout()) layout->activate();
        const QSize minimo = janela.minimumSizeHint();
        if (minimo.width() > area.width() || minimo.height() > area.height()) {
            conteudoRolavel(janela);
            janela.setMinimumSize(0, 0);
        }
        // Qt would give a window with a layout two thirds of the screen at most, squeezing what
        // its content needs; a window sized by its code keeps that size.
        if (!janela.testAttribute(Qt::WA_Resized)) {
            if (janela.layout() && janela.sizeHint().isValid())
                janela.resize(janela.sizeHint().expandedTo(janela.minimumSizeHint()));
            else
                janela.adjustSize();
        }
        QRect inicial = janela.geometry();
        inicial.setSize(inicial.size().boundedTo(area.size()));
        inicial.moveCenter(area.center());
        janela.setGeometry(dentroDaArea(inicial, janela.minimumSizeHint(), area));
        return;
    }
    // A maximised or minimised window is where the window manager keeps it.
    if (janela.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized))
        return;
    const QRect alvo = dentroDaArea(janela.geometry(), janela.minimumSizeHint(), area);
    if (alvo != janela.geometry()) janela.setGeometry(alvo);
}

int larguraParaTexto(const QLineEdit& caixa, const QString& texto) {
    QStyleOptionFrame opcao;
    opcao.initFrom(&caixa);
    const int moldura =
        caixa.hasFrame() ? caixa.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opcao, &caixa)
                         : 0;
    return caixa.fontMetrics().horizontalAdvance(texto) + 2 * moldura + caixa.textMargins().left() +
           caixa.textMargins().right() + 4 + 2;
}

void caberDigitos(QLineEdit& caixa, int quantos) {
    const int largura = larguraParaTexto(caixa, QString(quantos, QLatin1Char('0')));
    if (caixa.minimumWidth() < largura) caixa.setMinimumWidth(largura);
}

void caberDigitos(Grid& grade, int coluna, int quantos) {
    // The cell's focus frame on both sides, and the frame of the editor that opens in it.
    const int margem =
        2 * (grade.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &grade) + 1) +
        2 * grade.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, &grade) + 4;
    const int largura =
        grade.fontMetrics().horizontalAdvance(QString(quantos, QLatin1Char('0'))) + margem;
    if (grade.colWidth(coluna) < largura) grade.setColWidth(coluna, largura);
}

} // namespace kv
