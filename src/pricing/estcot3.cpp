/*
 * Builds the window that sets the lines of the quotation in use against the suppliers' offers, one
 * column for each supplier, and holds the caption, search boxes and search that estcot4 uses too.
 * The constructor puts the current model in app_.state.cotacao_atual; melhorpreco works from that
 * value to compute the offers, fill the grid, paint the best ones and, when asked, mark products
 * in the database. Form_Activate empties the grid on each showing or return, so melhorpreco has to
 * run again before procurar or imprimirgrid has rows to work on.
 */
#include "pricing/estcot3.h"

#include "common/conflito.h"
#include "common/imprimirgrid.h"
#include "common/linhas_impressas.h"
#include "common/periodo.h"
#include "platform/ampulheta.h"
#include "platform/controles.h"
#include "platform/db.h"
#include "pricing/cotacao.h"
#include "pricing/melhores_precos.h"
#include "product/ficha_produto.h"
#include "startup/app.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kv {

namespace {

// Has to be the name the window is registered under: sair looks the window up by it and does
// nothing if the registry holds another one. It also begins the key passed to impressaoGrade.
const QString kJanelaEstcot3 = QStringLiteral("estcot3");
const QString kTituloEstcot3 = QStringLiteral("Melhores preços de Cotação");
const QColor kAmareloEstcot3(255, 255, 0);
const QColor kAmareloClaroEstcot3(255, 255, 192);
// Columns before the suppliers'. Supplier 0 goes in column 10 and supplier 1 in column 11, so the
// count has to match the headings given to criarGrade.
constexpr int kColunasFixas = 9;

// The layout gives the box a new parent: it moves from the strip into the frame, which then owns
// it.
QGroupBox* moldura(QWidget* pai, const QString& titulo, QLineEdit* caixa) {
    auto* m = new QGroupBox(titulo, pai);
    auto* l = new QHBoxLayout(m);
    l->addWidget(caixa);
    return m;
}

} // namespace

QString legendaMelhoresPrecos(const QString& modelo) {
    return modelo.isEmpty() ? kTituloEstcot3
                            : kTituloEstcot3 + QStringLiteral(" - ") + modelo.toUpper();
}

QString tituloImpressaoMelhoresPrecos(const QDate& hoje) {
    return kTituloEstcot3 + QStringLiteral(" - Emitido em ") + dataNaTela(hoje);
}

QLabel* rotuloOrdenar(QWidget* pai) {
    auto* l = new QLabel(QStringLiteral("Para ordenar, clique no título da coluna desejada."), pai);
    l->setAlignment(Qt::AlignCenter);
    l->setAutoFillBackground(true);
    l->setStyleSheet(QStringLiteral("background-color: #C00000; color: #FFFFFF; padding: 2px;"));
    return l;
}

// The three pointers are filled in here, so a window has to call this before it connects Command7.
QWidget* caixasProcura(QWidget* pai, QLineEdit*& Text1, QLineEdit*& Text2, QPushButton*& Command7) {
    auto* area = new QWidget(pai);
    auto* l = new QHBoxLayout(area);
    l->setContentsMargins(0, 0, 0, 0);
    Text1 = controle<QLineEdit>(area, QStringLiteral("Text1"));
    Text2 = controle<QLineEdit>(area, QStringLiteral("Text2"));
    Command7 = controle<QPushButton>(area, QStringLiteral("Command7"), QStringLiteral("&Procurar"));
    l->addWidget(moldura(area, QStringLiteral("Procurar Código"), Text1));
    l->addWidget(moldura(area, QStringLiteral("Procurar Descrição"), Text2));
    l->addWidget(Command7);
    return area;
}

std::optional<bool> procurarNaGrade(Grid& grade, QLineEdit* codigo, QLineEdit* descricao,
                                    int colunaDescricao) {
    // A filled code box wins. If both are filled, only the code is searched and emptied, and the
    // description waits for the next click.
    QLineEdit* caixa = !codigo->text().isEmpty()      ? codigo
                       : !descricao->text().isEmpty() ? descricao
                                                      : nullptr;
    if (!caixa) return std::nullopt;
    const int coluna = caixa == codigo ? 1 : colunaDescricao;
    const QString texto = caixa->text();
    caixa->clear();
    // The search starts at row 1 each time, so the same text finds the same row again; "12" also
    // matches a cell with "0123".
    for (int r = 1; r <= grade.maxRows(); ++r) {
        if (!grade.text(r, coluna).contains(texto, Qt::CaseSensitive)) continue;
        // In estcot4 a change of row already runs destacar. The painting below is what marks the
        // row in estcot3, and in estcot4 when the row was current before.
        grade.setActiveCell(r, 1);
        // The best offers' yellow goes; their "***" stays.
        grade.clearColors();
        grade.setRowBackColor(r, kAmareloClaroEstcot3);
        return true;
    }
    return false;
}

estcot3::estcot3(App& app, ProcessRunner& processos, QWidget* parent)
    : JanelaMelhoresPrecos(app, processos, kJanelaEstcot3, parent) {
    resize(1000, 620);
    auto* layout = new QVBoxLayout(this);

    auto* topo = new QHBoxLayout;
    Command2 = controle<QPushButton>(this, QStringLiteral("Command2"), QStringLiteral("&Listar"));
    Check1 =
        controle<QCheckBox>(this, QStringLiteral("Check1"),
                            QStringLiteral("&Não mostrar Últ Compra - Vendidos (é mais rápido)"));
    Check2 = controle<QCheckBox>(this, QStringLiteral("Check2"), QStringLiteral("Alterados"));
    topo->addWidget(Command2);
    topo->addWidget(Check1);
    topo->addWidget(Check2);
    topo->addStretch(1);
    layout->addLayout(topo);

    layout->addWidget(rotuloOrdenar(this));
    grid1 =
        criarGrade(this, QStringLiteral("grid1"),
                   {QStringLiteral("Código"), QStringLiteral("Qt.Atual"), QStringLiteral("Qt.Mín."),
                    QStringLiteral("Últ.Compra - Vendidos"), QStringLiteral("Descrição"),
                    QStringLiteral("Ult.Preco"), QStringLiteral("Data"),
                    QStringLiteral("Fornecedor"), QStringLiteral("CHAVE PRIMARIA")},
                   0, {110, 70, 70, 170, 260, 70});
    grid1->setEditable(false);
    for (int c : {2, 3, 6})
        grid1->setColAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    for (int c : {7, 8, 9})
        grid1->setColHidden(c, true);
    layout->addWidget(grid1, 1);

    Label2 = controle<QLabel>(this, QStringLiteral("Label2"));
    QFont negrito = Label2->font();
    negrito.setBold(true);
    Label2->setFont(negrito);
    layout->addWidget(Label2);

    auto* baixo = new QHBoxLayout;
    baixo->addWidget(caixasProcura(this, Text1, Text2, Command7));
    baixo->addStretch(1);
    Command6[1] =
        controle<QPushButton>(this, QStringLiteral("Command6(1)"), QStringLiteral("&Imprimir"));
    Command6[1]->setToolTip(QStringLiteral("Selecione para imprimir"));
    Command1 = controle<QPushButton>(this, QStringLiteral("Command1"), QStringLiteral("&Sair"));
    baixo->addWidget(Command6[1]);
    baixo->addWidget(Command1);
    layout->addLayout(baixo);

    connect(Command2, &QPushButton::clicked, this, &estcot3::melhorpreco);
    connect(Command7, &QPushButton::clicked, this, &estcot3::procurar);
    connect(Command6[1], &QPushButton::clicked, this, &estcot3::imprimirgrid);
    connect(Command1, &QPushButton::clicked, this, &estcot3::sair);

    // A level-0 operator lists but flags nothing.
    Check2->setEnabled(podeGravarFicha(app_.state));

    app_.state.cotacao_atual = cotacaoAtual(app_.mercado());
    setWindowTitle(legendaMelhoresPrecos(app_.state.cotacao_atual));
}

void estcot3::Form_Activate() {
    grid1->clear();
    grid1->setMaxRows(0);
}

void estcot3::melhorpreco() {
    Ampulheta ampulheta;
    MelhoresPrecos m;
    Database& db = app_.mercado();
    try {
        // The callback runs inside the computation, before control returns to the event loop, so
        // repaint is needed to draw the countdown at once.
        m = melhorPreco(db, app_.state.cotacao_atual, {Check1->isChecked()}, [this](int restantes) {
            Label2->setText(QString::number(restantes));
            Label2->repaint();
        });
    } catch (const DbError& e) {
        ampulheta.desligar();
        erro(e);
        return;
    }
    if (m.situacao == MelhoresPrecos::Situacao::SemLinhas) {
        ampulheta.desligar();
        aviso(QStringLiteral("Monte uma cotação primeiro."));
        // sair unloads the window, so nothing of it is used afterwards.
        sair();
        return;
    }
    // The old listing goes only now: a database error above leaves it on screen.
    grid1->clear();
    grid1->setMaxRows(0);
    if (m.situacao == MelhoresPrecos::Situacao::SemCotacao) {
        ampulheta.desligar();
        aviso(QStringLiteral("Não há cotação lançada."));
        return;
    }

    const int n = int(m.fornecedores.size());
    // Three suppliers give 12 columns. Setting the count at every listing also drops columns left
    // from a listing with more suppliers.
    grid1->setMaxCols(kColunasFixas + n);
    for (int i = 0; i < n; ++i) {
        const int c = kColunasFixas + 1 + i;
        grid1->setText(0, c, m.fornecedores.at(i));
        grid1->setColAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    }
    grid1->setMaxRows(int(m.linhas.size()));
    for (int r = 1; r <= int(m.linhas.size()); ++r) {
        const LinhaMelhorPreco& l = m.linhas[size_t(r - 1)];
        grid1->setRowTexts(r, celulasMelhorPreco(l));
        // melhor is an index into the suppliers, negative when the line has no best offer: 1
        // paints column 11.
        if (l.melhor >= 0) grid1->setBackColor(r, kColunasFixas + 1 + l.melhor, kAmareloEstcot3);
    }

    // Check2 is disabled without the permission, but the right to write is tested again here,
    // right before the database is changed.
    if (Check2->isChecked() && podeGravarFicha(app_.state) && !m.acimaDoCusto.isEmpty()) {
        QList<AcimaDoCusto> deixados;
        try {
            deixados = marcarAcimaDoCusto(db, m.acimaDoCusto);
        } catch (const DbError& e) {
            ampulheta.desligar();
            erro(e);
            return;
        }
        if (deixados.isEmpty()) return;
        // Their cost changed since the listing: they are listed again as they now stand.
        ampulheta.desligar();
        QStringList nomes;
        for (const AcimaDoCusto& p : std::as_const(deixados))
            nomes << p.codigo + QLatin1Char(' ') + p.descricao.trimmed();
        aviso(mensagemOutraMaquinaProdutos() + nomes.join(QLatin1Char('\n')));
        // Runs the whole listing again with the new costs and, with Check2 still ticked, tries the
        // marking again; a run that leaves no product out ends it.
        melhorpreco();
    }
}

void estcot3::procurar() {
    const std::optional<bool> achou = procurarNaGrade(*grid1, Text1, Text2, 5);
    // No value means both boxes were empty, which passes in silence; only a search that found
    // nothing is reported.
    if (achou && !*achou) aviso(QStringLiteral("Não encontrado"));
}

void estcot3::imprimirgrid() {
    if (grid1->maxRows() < 1) return;
    ImpressaoGrade cfg = impressaoGrade(kJanelaEstcot3 + QStringLiteral("/imprimirgrid"));
    const FaixaImpressa faixa = faixaImpressa(*grid1);
    cfg.linha_inicial = faixa.primeira;
    cfg.linha_final = faixa.ultima;
    // Held to the end of the method: otherwise closing the print dialog would count as a return
    // and Form_Activate would empty the grid.
    const auto guarda = emDialogo();
    kv::imprimirgrid(app_, processos_, *grid1, cfg,
                     tituloImpressaoMelhoresPrecos(app_.clock().today()), destino_);
}

} // namespace kv
