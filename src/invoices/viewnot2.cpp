#include "invoices/viewnot2.h"

#include "common/aguarde.h"
#include "common/imprimirgrid.h"
#include "platform/ampulheta.h"
#include "platform/db.h"
#include "startup/app.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <optional>

namespace kv {

viewnot2::viewnot2(App& app, ProcessRunner& processos, QWidget* parent)
    : JanelaListaNotas(app, processos, QStringLiteral("viewnot2"), QStringLiteral("Período de: "),
                       QStringLiteral("Quem digitou"), QStringLiteral("cnpj"), parent) {
    setWindowTitle(QStringLiteral("Listagem de Notas Fiscais"));
    Check1 = new QCheckBox(QStringLiteral("S&omar as bonificações"), this);
    Check1->setObjectName(QStringLiteral("Check1"));
    Check2 = new QCheckBox(QStringLiteral("Somente Bonificações"), this);
    Check2->setObjectName(QStringLiteral("Check2"));
    areaFiltros()->addWidget(Check1);
    areaFiltros()->addWidget(Check2);
    botaoImprimir()->setText(QStringLiteral("I&mprimir"));

    // The base's list, its total and its buttons become the first tab; the filters stay above
    // both tabs.
    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    auto* porEntrada = new QWidget;
    auto* pagina1 = new QVBoxLayout(porEntrada);
    QVBoxLayout* principal = layoutPrincipal();
    while (principal->count() > 1) {
        QLayoutItem* item = principal->takeAt(1);
        if (QWidget* w = item->widget()) {
            pagina1->addWidget(w, w == grid1 ? 1 : 0);
            delete item;
        } else if (QLayout* l = item->layout()) {
            // The item is the layout itself (the buttons' row): it moves and is not deleted, or
            // its buttons are left unplaced, piled in the tab's corner under the others.
            l->setParent(nullptr);
            pagina1->addLayout(l);
        } else {
            delete item;
        }
    }
    principal->addWidget(SSTab1, 1);
    SSTab1->addTab(porEntrada, QStringLiteral("&POR DATA DE ENTRADA"));

    grid2->setMaxCols(1);
    grid2->setColWidth(1, 120);
    grid2->setColAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    grid2->setMaximumWidth(grid2->verticalHeader()->sizeHint().width() + 130);
    mostrarTotal(Money());

    auto* porProduto = new QWidget;
    auto* pagina2 = new QVBoxLayout(porProduto);
    pagina2->addWidget(dicaAbrirNota(porProduto));
    GRID3 = new Grid(porProduto);
    GRID3->setObjectName(QStringLiteral("GRID3"));
    // The subtotals follow their product's lines: no sorting.
    GRID3->setSortOnHeadingClick(false);
    const QStringList titulos{"Produto", "Entrada", "Fornecedor", "Nt.Fiscal",
                              "Emissão", "Quant.",  "C.Unit.",    "C.Total"};
    const QList<int> larguras{220, 80, 200, 80, 80, 70, 70, 90};
    GRID3->setMaxCols(int(titulos.size()));
    for (int c = 1; c <= titulos.size(); ++c) {
        GRID3->setText(0, c, titulos.at(c - 1));
        GRID3->setColWidth(c, larguras.at(c - 1));
        if (c >= 6) GRID3->setColAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    }
    pagina2->addWidget(GRID3, 1);
    auto* botoes = new QHBoxLayout;
    Command4 = new QPushButton(QStringLiteral("Lis&tar"), porProduto);
    Command4->setObjectName(QStringLiteral("Command4"));
    Command5 = new QPushButton(QStringLiteral("Imp&rimir"), porProduto);
    Command5->setObjectName(QStringLiteral("Command5"));
    Command6 = new QPushButton(QStringLiteral("Sa&ir"), porProduto);
    Command6->setObjectName(QStringLiteral("Command6"));
    botoes->addWidget(Command4);
    botoes->addWidget(Command5);
    botoes->addStretch(1);
    botoes->addWidget(Command6);
    pagina2->addLayout(botoes);
    SSTab1->addTab(porProduto, QStringLiteral("POR R&ECEBIMENTO DE PRODUTO"));

    connect(Command4, &QPushButton::clicked, this, &viewnot2::listarRecebimentos);
    connect(Command5, &QPushButton::clicked, this, &viewnot2::imprimirRecebimentos);
    connect(Command6, &QPushButton::clicked, this, &viewnot2::sair);
    connect(GRID3, &Grid::cellDoubleClicked, this, [this](int linha, int) {
        if (linha > 0) remontar(*GRID3, linha);
    });
}

ListaNotas viewnot2::lista() const {
    return Check2->isChecked() ? ListaNotas::Bonificacoes : ListaNotas::PorEntrada;
}

bool viewnot2::somarBonificacoes() const {
    return Check1->isChecked();
}

void viewnot2::mostrarTotal(Money total) {
    grid2->setText(1, 1, total.toString());
}

QString viewnot2::fimDoTitulo(bool comBonificacoes, const QString& periodo) {
    return (comBonificacoes ? QStringLiteral(" (COM Bonif.)") : QStringLiteral(" (SEM Bonif.)")) +
           QStringLiteral(" - ") + periodo;
}

QString viewnot2::tituloImpressao() const {
    return windowTitle().trimmed() + QStringLiteral("(Por data de entrada) ") +
           fimDoTitulo(bonificacoesListadas_, periodoListado_);
}

void viewnot2::listarRecebimentos() {
    if (!lerFiltro()) return;
    const bool somente = Check2->isChecked();
    QString erro;
    {
        Ampulheta ampulheta;
        GRID3->clear();
        GRID3->setMaxRows(0);
        try {
            Database& db = app_.mercado();
            const ConsultaNotas contagem = contagemRecebimentos(filtro_, somente);
            const qint64 registros = db.scalar(contagem.sql, contagem.parametros).toLongLong();
            std::optional<Progresso> progresso;
            if (registros > 0) progresso.emplace(app_, registros);
            const QList<QStringList> linhas =
                kv::listarRecebimentos(db, filtro_, somente, [&progresso] {
                    if (progresso) progresso->avancar();
                });
            GRID3->preencher(linhas);
            periodoRecebimentos_ = periodo_;
            bonificacoesRecebimentos_ = Check1->isChecked();
        } catch (const DbError& e) {
            erro = e.message();
        }
    }
    if (!erro.isEmpty()) app_.dialogs().critical(QStringLiteral("Ocorreu o erro: ") + erro);
}

void viewnot2::imprimirRecebimentos() {
    imprimir(*GRID3, impressaoGrade(QStringLiteral("viewnot2/Command5")),
             windowTitle().trimmed() + QStringLiteral("(Por recebimento de produtos) ") +
                 fimDoTitulo(bonificacoesRecebimentos_, periodoRecebimentos_));
}

} // namespace kv
