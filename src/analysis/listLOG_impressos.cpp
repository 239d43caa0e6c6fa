// The printouts of the sales-log window.
#include "analysis/listLOG.h"

#include "platform/grid.h"

#include <QLabel>
#include <QPushButton>

namespace kv {

void listLOG::ligarEventosImpressos() {
    connect(Command1[2], &QPushButton::clicked, this, [this] {
        imprimir(*grid1, QStringLiteral("listLOG/imprimirgrid1"),
                 QStringLiteral("Relativo a ") + GRID2->text(1, 1) + QStringLiteral(" até ") +
                     GRID2->text(1, 2) + QStringLiteral(" entre") + grid3->text(1, 1) +
                     QStringLiteral(" e ") + grid3->text(1, 2));
    });
    connect(Command1[5], &QPushButton::clicked, this, [this] {
        if (itemTorvale())
            imprimir(*GRID_TORVALE, QStringLiteral("listLOG/IMPRIMIR_TORVALE"), Label2_3->text());
        else
            imprimir(*GRID1000, QStringLiteral("listLOG/imprimirgriddenovo"), Label2_3->text());
    });
    connect(Command1[7], &QPushButton::clicked, this, [this] {
        imprimir(*GRID10, QStringLiteral("listLOG/imprimir_grid10_resumo"),
                 QStringLiteral("Período: ") + GRID2->text(1, 1) + QStringLiteral(" - ") +
                     GRID2->text(1, 2) + QStringLiteral(" entre ") + grid3->text(1, 1) +
                     QStringLiteral(" e ") + grid3->text(1, 2));
    });
}

} // namespace kv
