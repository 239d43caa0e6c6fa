/*
 * Lists the winning offers of the quotation in use, grouped by supplier, and keeps one row
 * highlighted in light yellow. Form_Activate runs melhorpreco on each showing and return, so the
 * grid is filled without a button. Row changes, the grid's gain of focus and the listing itself
 * all lead to destacar, which does the painting. The search and the titles come from the functions
 * shared with estcot3.
 */
#include "pricing/estcot4.h"

#include "common/imprimirgrid.h"
#include "platform/ampulheta.h"
#include "platform/controles.h"
#include "platform/db.h"
#include "pricing/cotacao.h"
#include "pricing/estcot3.h"
#include "pricing/melhores_precos.h"
#include "startup/app.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMetaObject>
#include <QPushButton>
#include <QVBoxLayout>

namespace kv {

namespace {

const QString kJanelaEstcot4 = QStringLiteral("estcot4");
const QColor kAmareloClaroEstcot4(255, 255, 192);

} // namespace

estcot4::estcot4(App& app, ProcessRunner& processos, QWidget* parent)
    : JanelaMelhoresPrecos(app, processos, kJanelaEstcot4, parent) {
    resize(900, 600);
    auto* layout = new QVBoxLayout(this);

    layout->addWidget(rotuloOrdenar(this));
    grid1 = criarGrade(this, QStringLiteral("grid1"),
                       {QStringLiteral("Código"), QStringLiteral("Qtd."),
                        QStringLiteral("Descrição"), QStringLiteral("Oferecido"),
                        QStringLiteral("Data"), QStringLiteral("Fornecedor"),
                        QStringLiteral("cHAVEPRIMARIA"), QStringLiteral("Ult.Preço")},
                       0, {190, 50, 280, 80, 80, 220});
    grid1->setEditable(false);
    grid1->setColAlignment(4, Qt::AlignRight | Qt::AlignVCenter);
    for (int c : {5, 7, 8})
        grid1->setColHidden(c, true);
    layout->addWidget(grid1, 1);

    auto* baixo = new QHBoxLayout;
    baixo->addWidget(caixasProcura(this, Text1, Text2, Command7));
    baixo->addStretch(1);
    Command6[1] = controle<QPushButton>(this, QStringLiteral("Command6(1)"),
                                        QStringLiteral("&Imprimir a listagem de produtos"));
    Command6[1]->setToolTip(QStringLiteral("Impressão de toda a tabela"));
    Command1 = controle<QPushButton>(this, QStringLiteral("Command1"), QStringLiteral("&Sair"));
    baixo->addWidget(Command6[1]);
    baixo->addWidget(Command1);
    layout->addLayout(baixo);

    connect(Command7, &QPushButton::clicked, this, &estcot4::procurar);
    connect(Command6[1], &QPushButton::clicked, this, &estcot4::imprimirgrid);
    connect(Command1, &QPushButton::clicked, this, &estcot4::sair);
    // Each move of the cursor to another row, by key, mouse or procurar, moves the highlight.
    connect(grid1, &Grid::currentRowChanged, this, [this](int linha, int) { destacar(linha); });
    grid1->installEventFilter(this);

    app_.state.cotacao_atual = cotacaoAtual(app_.mercado());
    setWindowTitle(legendaMelhoresPrecos(app_.state.cotacao_atual));
}

void estcot4::melhorpreco() {
    Ampulheta ampulheta;
    // Emptied first, so that a database error or a model without lines leaves no old offers on
    // screen.
    grid1->clear();
    grid1->setMaxRows(0);
    OfertasAgrupadas o;
    try {
        o = melhoresOfertasPorFornecedor(app_.mercado(), app_.state.cotacao_atual);
    } catch (const DbError& e) {
        ampulheta.desligar();
        erro(e);
        return;
    }
    if (o.semLinhas) {
        ampulheta.desligar();
        aviso(QStringLiteral("Monte uma cotação primeiro."));
        // The listing may run while the window is being shown: it goes once that is over.
        QMetaObject::invokeMethod(this, &estcot4::sair, Qt::QueuedConnection);
        return;
    }
    grid1->setMaxRows(int(o.linhas.size()));
    for (int r = 1; r <= int(o.linhas.size()); ++r)
        grid1->setRowTexts(r, celulasOfertaAgrupada(o.linhas[size_t(r - 1)]));
    // The focus and the new active cell may each paint a row through their own events, but neither
    // fires if nothing changed; the last call makes sure of row 1. With no rows it only clears the
    // colours.
    grid1->setFocus();
    if (grid1->maxRows() > 0) grid1->setActiveCell(1, 1);
    destacar(1);
}

void estcot4::destacar(int linha) {
    grid1->clearColors();
    // A row outside the grid, such as 1 in an empty listing, clears the colours and paints
    // nothing.
    if (linha >= 1 && linha <= grid1->maxRows())
        grid1->setRowBackColor(linha, kAmareloClaroEstcot4);
}

void estcot4::procurar() {
    // The description is column 3 here, against 5 in estcot3.
    const std::optional<bool> achou = procurarNaGrade(*grid1, Text1, Text2, 3);
    if (achou && !*achou) aviso(QStringLiteral("Não encontrado"));
}

void estcot4::imprimirgrid() {
    // While this is held, closing the print dialog does not run melhorpreco again and rebuild the
    // grid.
    const auto guarda = emDialogo();
    kv::imprimirgrid(app_, processos_, *grid1,
                     impressaoGrade(kJanelaEstcot4 + QStringLiteral("/imprimirgrid")),
                     tituloImpressaoMelhoresPrecos(app_.clock().today()), destino_);
}

bool estcot4::eventFilter(QObject* objeto, QEvent* evento) {
    // The filter only watches: QWidget's version returns false, so the grid still receives the
    // event.
    if (objeto == grid1 && evento->type() == QEvent::FocusIn) destacar(1);
    return QWidget::eventFilter(objeto, evento);
}

} // namespace kv
