#include "registers/MOT.h"

#include "common/conflito.h"
#include "platform/ampulheta.h"
#include "platform/db.h"
#include "platform/dialogs.h"
#include "registers/cadastros.h"
#include "registers/lista_ordenada.h"
#include "registers/motivos.h"
#include "startup/app.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <utility>

namespace kv {

namespace {

const QString kJanelaMot = QStringLiteral("MOT");

QStringList coluna(const Grid& g) {
    QStringList textos;
    for (int r = 1; r <= g.maxRows(); ++r)
        textos << g.text(r, 1);
    return textos;
}

void preencherGrade(Grid& g, const QStringList& textos) {
    g.clear();
    for (int i = 0; i < textos.size() && i < g.maxRows(); ++i)
        g.setText(i + 1, 1, textos.at(i));
}

// A typed cell longer than its column takes is cut to the column's size.
void limitarCelulas(Grid& g, int tamanho) {
    QObject::connect(&g, &Grid::cellChanged, &g, [&g, tamanho](int row, int col) {
        const QString t = g.text(row, col);
        if (tamanho > 0 && t.size() > tamanho) g.setText(row, col, t.left(tamanho));
    });
}

} // namespace

MOT::MOT(App& app, QWidget* parent) : QWidget(parent), app_(app) {
    setObjectName(kJanelaMot);
    setWindowTitle(QStringLiteral("Motivos para mudança de quantidades e sazonalidades."));

    Label1 = new QLabel(QStringLiteral("Para ordenar, clique no título da coluna"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setAutoFillBackground(true);
    QPalette p = Label1->palette();
    p.setColor(QPalette::Window, QColor(0xC0, 0, 0));
    p.setColor(QPalette::WindowText, Qt::white);
    Label1->setPalette(p);

    GRID1 = criarGrade(this, QStringLiteral("GRID1"), {QStringLiteral("Descrição dos Motivos")},
                       kLinhas, {330});
    grid2 = criarGrade(this, QStringLiteral("grid2"),
                       {QStringLiteral("Descreva as Sazonalidades padrão")}, kLinhas, {330});
    for (Grid* g : {GRID1, grid2}) {
        g->setEditable(true);
        // The save stops at the first empty row: a title click keeps the empty rows below.
        g->setSortOnHeadingClick(false);
    }
    limitarCelulas(*GRID1,
                   tamanhoColuna(QStringLiteral("MOTIVOS"), QStringLiteral("DESCRICAO_DO_MOTIVO")));
    limitarCelulas(*grid2, tamanhoColuna(QStringLiteral("SAZONALIDADE"),
                                         QStringLiteral("DESCRICAO_DA_SAZONALIDADE")));

    const QString acima = QStringLiteral("∧");
    const QString abaixo = QStringLiteral("∨");
    const QString titulos[] = {abaixo, acima, acima, abaixo};
    for (int i = 0; i < 4; ++i) {
        Command1[i] = new QPushButton(titulos[i], this);
        Command1[i]->setObjectName(QStringLiteral("Command1(%1)").arg(i));
        connect(Command1[i], &QPushButton::clicked, this, [this, i] { Command1_Click(i); });
    }
    Command2 = new QPushButton(QStringLiteral("&Gravar tudo e sair"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(GRID1, &Grid::headingClicked, this, [this](int c) { ordenarVaziasAbaixo(*GRID1, c); });
    connect(grid2, &Grid::headingClicked, this, [this](int c) { ordenarVaziasAbaixo(*grid2, c); });

    const auto parMover = [this](QPushButton* cima, QPushButton* baixo) {
        auto* w = new QWidget(this);
        auto* h = new QHBoxLayout(w);
        h->setContentsMargins(0, 0, 0, 0);
        h->addStretch();
        h->addWidget(cima);
        h->addWidget(new QLabel(QStringLiteral("Mover"), w));
        h->addWidget(baixo);
        h->addStretch();
        return w;
    };
    QWidget* botoes = parMover(Command1[1], Command1[0]);
    QWidget* botoes2 = parMover(Command1[2], Command1[3]);

    auto* layout = new QGridLayout(this);
    layout->addWidget(Label1, 0, 0, 1, 2);
    layout->addWidget(GRID1, 1, 0);
    layout->addWidget(grid2, 1, 1);
    layout->addWidget(botoes, 2, 0);
    layout->addWidget(botoes2, 2, 1);
    layout->addWidget(Command2, 3, 0, 1, 2, Qt::AlignRight);
    resize(760, 520);

    Form_Load();
}

void MOT::Form_Load() {
    Ampulheta ampulheta;
    try {
        motivosLidos_ = lerMotivos(app_.mercado());
        sazonalidadesLidas_ = lerSazonalidades(app_.mercado());
        preencherGrade(*GRID1, motivosLidos_);
        preencherGrade(*grid2, sazonalidadesLidas_);
        // Rows past the grid's last are not shown, and the save keeps them as they are.
        const std::pair<QString, const QStringList*> listas[] = {
            {QStringLiteral("motivos"), &motivosLidos_},
            {QStringLiteral("sazonalidades"), &sazonalidadesLidas_}};
        for (const auto& [nome, lidas] : listas)
            if (lidas->size() > kLinhas)
                app_.dialogs().info(avisoListaMaiorQueGrade(nome, int(lidas->size()), kLinhas),
                                    QString::fromUtf8(kTituloPellaro));
    } catch (const DbError& e) {
        app_.dialogs().warning(QStringLiteral("Ocorreu o erro: ") + e.message(),
                               QString::fromUtf8(kTituloPellaro));
    }
    // An operator who only looks finds the save locked.
    Command2->setEnabled(podeGravarCadastros(app_.state));
    GRID1->setActiveCell(1, 1);
    grid2->setActiveCell(1, 1);
}

void MOT::bipar() {
    ++bipes_;
    QApplication::beep();
}

void MOT::Command1_Click(int indice) {
    switch (indice) {
    case 0:
        mover(*GRID1, +1);
        break;
    case 1:
        mover(*GRID1, -1);
        break;
    case 2:
        mover(*grid2, -1);
        break;
    case 3:
        mover(*grid2, +1);
        break;
    default:
        break;
    }
}

void MOT::mover(Grid& grade, int passo) {
    const int r = grade.activeRow();
    const int destino = r + passo;
    if (r < 1 || destino <= 0 || destino >= kLimiteDescida || destino > grade.maxRows()) {
        bipar();
        return;
    }
    const QString movido = grade.text(r, 1);
    grade.setText(r, 1, grade.text(destino, 1));
    grade.setText(destino, 1, movido);
    // The moved entry stays the active cell.
    grade.setActiveCell(destino, 1);
}

void MOT::Command2_Click() {
    if (!podeGravarCadastros(app_.state)) {
        app_.dialogs().warning(QString::fromUtf8(kSemPermissaoCadastro),
                               QString::fromUtf8(kTituloPellaro));
        return;
    }
    const QStringList motivos = coluna(*GRID1) + alemDaGrade(motivosLidos_, GRID1->maxRows());
    const QStringList sazonalidades =
        coluna(*grid2) + alemDaGrade(sazonalidadesLidas_, grid2->maxRows());
    if (const QString recusa = recusaSazonalidades(sazonalidadesLidas_, sazonalidades);
        !recusa.isEmpty()) {
        app_.dialogs().warning(recusa, QString::fromUtf8(kTituloPellaro));
        grid2->setFocus(Qt::OtherFocusReason);
        for (int r = 1; r <= grid2->maxRows(); ++r)
            if (grid2->text(r, 1).contains(kSeparadorSazonalidades)) {
                grid2->setActiveCell(r, 1);
                break;
            }
        return;
    }
    // A refusal shows the lists as another machine left them, in place of what was typed.
    if (!gravarConferido(
            app_.dialogs(), QString::fromUtf8(kTituloPellaro),
            [&] {
                return gravarMotivosSazonalidades(app_.mercado(), motivosLidos_,
                                                  sazonalidadesLidas_, motivos, sazonalidades);
            },
            [this] { Form_Load(); }))
        return;
    hide();
    app_.windows().unload(kJanelaMot);
    app_.windows().show(QStringLiteral("Estoque"));
}

} // namespace kv
