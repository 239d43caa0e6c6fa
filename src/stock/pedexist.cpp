/*
 * Shows the open orders in a sorted list and lets the user find one by typed text and open it. The
 * constructor fills List1 once with lines from listaPedidosAbertos, and those lines are all the
 * window keeps: CARREGAR gets the order number back from the selected line's text. Enter in Text1
 * or leaving that field runs procurar, while Enter in List1, a double click or the first button
 * runs CARREGAR.
 */
#include "stock/pedexist.h"

#include "platform/ampulheta.h"
#include "platform/controles.h"
#include "platform/fonte_fixa.h"
#include "startup/app.h"
#include "stock/mstped1.h"
#include "stock/pedidos_dados.h"

#include <QFont>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace kv {

pedexist::pedexist(App& app, QWidget* parent) : QWidget(parent), app_(app) {
    setObjectName(QStringLiteral("pedexist"));
    setWindowTitle(QStringLiteral("Pesquisa de Pedidos Existentes..."));
    auto* layout = new QVBoxLayout(this);
    auto* busca = new QHBoxLayout;
    busca->addWidget(new QLabel(QStringLiteral("Nome do Cliente : "), this));
    Text1 = controle<QLineEdit>(this, QStringLiteral("Text1"));
    Text1->installEventFilter(this);
    busca->addWidget(Text1, 1);
    layout->addLayout(busca);
    List1 = controle<QListWidget>(this, QStringLiteral("List1"));
    List1->setSortingEnabled(true);
    List1->setFont(fonteFixa());
    List1->setMinimumWidth(600);
    List1->installEventFilter(this);
    layout->addWidget(List1, 1);
    auto* botoes = new QHBoxLayout;
    const char* const legendas[] = {"&Abrir o pedido", "&Sair "};
    for (int i = 0; i < 2; ++i) {
        Command1[size_t(i)] = controle<QPushButton>(this, QStringLiteral("Command1(%1)").arg(i),
                                                    QString::fromUtf8(legendas[i]));
        botoes->addWidget(Command1[size_t(i)]);
    }
    layout->addLayout(botoes);
    connect(Command1[0], &QPushButton::clicked, this, &pedexist::CARREGAR);
    connect(Command1[1], &QPushButton::clicked, this, &QWidget::hide);
    connect(List1, &QListWidget::itemDoubleClicked, this, &pedexist::CARREGAR);

    // A failed read is reported and leaves the list empty; the window still opens.
    try {
        List1->addItems(listaPedidosAbertos(app_.mercado()));
    } catch (const DbError& e) {
        app_.dialogs().critical(QStringLiteral("Ocorreu o erro: ") + e.message(),
                                QString::fromLatin1(kTituloPellaro));
    }
    // A selected row from the start lets Enter in the list open an order without a prior click.
    if (List1->count() > 0) List1->setCurrentRow(0);
}

void pedexist::procurar() {
    const QString texto = Text1->text();
    if (texto.isEmpty()) return;
    // Stops at the first line that contains the text anywhere, upper and lower case being
    // distinct. Without a match the selection and the focus stay as they were.
    for (int i = 0; i < List1->count(); ++i) {
        const QString linha = List1->item(i)->text();
        if (!linha.contains(texto, Qt::CaseSensitive)) continue;
        List1->setCurrentRow(i);
        Text1->setText(linha.left(50));
        List1->setFocus();
        return;
    }
}

void pedexist::CARREGAR() {
    // Nothing chosen, nothing to open.
    QListWidgetItem* item = List1->currentItem();
    if (!item) return;
    PedidoAberto aberto;
    try {
        // ampulheta lives only inside the try block, so it is destroyed before any message box
        // opens.
        Ampulheta ampulheta;
        aberto = abrirPedido(app_.mercado(), numeroDaLinhaPedido(item->text()));
    } catch (const DbError& e) {
        app_.dialogs().critical(QStringLiteral("Ocorreu o erro: ") + e.message(),
                                QString::fromLatin1(kTituloPellaro));
        return;
    }
    // Without an order, abrirPedido gives the reason in mensagem. takeItem only detaches the line,
    // so the delete is needed to free it, and the window stays open for another choice.
    if (!aberto.pedido) {
        app_.dialogs().warning(aberto.mensagem, QString::fromLatin1(kTituloPellaro));
        delete List1->takeItem(List1->row(item));
        return;
    }
    if (auto* pedidos = app_.windows().get<mstped1>(QStringLiteral("mstped1")))
        pedidos->mostrarPedido(*aberto.pedido);
    hide();
}

bool pedexist::eventFilter(QObject* objeto, QEvent* evento) {
    // The event is not consumed here, so the field still handles its own loss of focus.
    if (objeto == Text1 && evento->type() == QEvent::FocusOut) procurar();
    if (objeto == Text1 && evento->type() == QEvent::KeyPress) {
        switch (static_cast<QKeyEvent*>(evento)->key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
            // Moving the focus makes Text1 lose it, so these keys also run procurar through the
            // FocusOut branch.
            List1->setFocus();
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            procurar();
            return true;
        default:
            break;
        }
    }
    if (objeto == List1 && evento->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(evento)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            CARREGAR();
            return true;
        }
    }
    return QWidget::eventFilter(objeto, evento);
}

} // namespace kv
