/*
 * Lists the money accounts beside the expense codes and lets the user print, delete or link them,
 * or pick one for another window. ler fills both grids and keeps a copy of each account as it was
 * read; the hidden key column leads from a row back to its copy. excluir and sair pass those
 * copies on with the change, and list again when told that another machine got there first. A
 * typed link lives only in the grid until sair stores it. The shared primeiro_foco decides whether
 * the window is picking.
 */
#include "finance/lcontas.h"

#include "common/conflito.h"
#include "common/imprimirgrid.h"
#include "finance/contas.h"
#include "finance/despesas.h"
#include "platform/ampulheta.h"
#include "platform/controles.h"
#include "platform/db.h"
#include "platform/dialogs.h"
#include "product/ficha_produto.h"
#include "startup/app.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <exception>

namespace kv {

namespace {

// Serves as the object name, as the key for unloading in the window registry and as the prefix of
// the printout's name, so the three stay the same.
const QString kJanelaLcontas = QStringLiteral("lcontas");
// Columns of grid1, counted from 1 in the order the constructor passes the titles; moving a title
// means changing these too.
constexpr int kNumeroConta = 1;
constexpr int kNome = 2;
constexpr int kContabil = 3;
constexpr int kChave = 4;

QLabel* faixa(QWidget* pai, const QString& nome, const QString& texto) {
    auto* l = controle<QLabel>(pai, nome, texto);
    l->setAlignment(Qt::AlignCenter);
    l->setStyleSheet(QStringLiteral("color: white; background-color: rgb(128, 0, 0)"));
    return l;
}

} // namespace

lcontas::lcontas(App& app, ProcessRunner& processos, QWidget* parent)
    : QWidget(parent), app_(app), processos_(processos) {
    setObjectName(kJanelaLcontas);
    setWindowTitle(QStringLiteral("Listagem Geral de Contas"));
    // With the customise hint the title bar gets just what is listed, a caption and a close
    // button, and no minimise or maximise.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    auto* layout = new QVBoxLayout(this);
    auto* grades = new QHBoxLayout;
    layout->addLayout(grades, 1);

    auto* contas = new QVBoxLayout;
    grades->addLayout(contas, 3);
    contas->addWidget(faixa(this, QStringLiteral("Label1(0)"),
                            QStringLiteral("Para ordenar, clique no título da coluna desejada.")));
    // Column widths are multiples of the average character, so they follow the font in use.
    const int letra = fontMetrics().averageCharWidth();
    grid1 = criarGrade(this, QStringLiteral("grid1"),
                       {QStringLiteral("Nº"), QStringLiteral("Descrição das Contas"),
                        QStringLiteral("Nº Contábil"), QStringLiteral("ID")},
                       0, {6 * letra, 40 * letra, 12 * letra, 0});
    // Every action addresses its row's account by this key, whatever the sort did.
    grid1->setColHidden(kChave, true);
    // kContabil is left out on purpose: when the grid is editable, the link is the one cell of a
    // row that can be typed.
    for (int c : {kNumeroConta, kNome, kChave})
        grid1->setColLocked(c, true);
    contas->addWidget(grid1, 1);

    auto* despesas = new QVBoxLayout;
    grades->addLayout(despesas, 2);
    despesas->addWidget(faixa(this, QStringLiteral("Label1(1)"),
                              QStringLiteral("Códigos contábeis para ligar com as contas")));
    grid_contabil = criarGrade(this, QStringLiteral("grid_contabil"),
                               {QStringLiteral("Código"), QStringLiteral("Descrição")}, 0,
                               {8 * letra, 24 * letra});
    grid_contabil->setEditable(false);
    despesas->addWidget(grid_contabil, 1);

    auto* botoes = new QHBoxLayout;
    layout->addLayout(botoes);
    const char* const textos[] = {"&Imprimir", "&Excluir", "&Sair"};
    for (int i = 0; i < 3; ++i) {
        Command1[size_t(i)] = controle<QPushButton>(this, QStringLiteral("Command1(%1)").arg(i),
                                                    QString::fromLatin1(textos[i]));
        if (i == 2) botoes->addStretch(1);
        botoes->addWidget(Command1[size_t(i)]);
    }
    Command1[0]->setToolTip(QStringLiteral("Impressão de toda a tabela"));

    connect(Command1[0], &QPushButton::clicked, this, &lcontas::imprimirgrid);
    connect(Command1[1], &QPushButton::clicked, this, &lcontas::excluir);
    connect(Command1[2], &QPushButton::clicked, this, &lcontas::sair);
    // Connected in both modes; escolher itself ignores the double click when the window is not
    // picking.
    connect(grid1, &Grid::cellDoubleClicked, this, [this](int linha, int) { escolher(linha); });
    // Lets eventFilter see Enter before the grid does.
    grid1->installEventFilter(this);

    modo();
    ler();
    resize(860, 480);
}

void lcontas::erro(const QString& descricao) {
    app_.dialogs().critical(QStringLiteral("Ocorreu o erro: ") + descricao,
                            QString::fromLatin1(kTituloPellaro));
}

// Runs in the constructor and again at each show, because primeiro_foco is shared state that may
// have changed since the window was built. The result is held in escolha_, so the mode stays fixed
// between two shows.
void lcontas::modo() {
    escolha_ = app_.state.primeiro_foco == 1;
    // The picker is a look-up: links typed there would never be stored.
    grid1->setEditable(!escolha_ && podeGravarFicha(app_.state));
    // Deleting depends on the permission alone, so the button stays enabled for an allowed
    // operator while picking.
    Command1[1]->setEnabled(podeGravarFicha(app_.state));
}

// Empties and refills both grids, so whatever was typed and not stored is replaced by the stored
// values. A failure is kept as text and shown after the block, once the ampulheta object is gone
// and the message no longer opens under it.
void lcontas::ler() {
    QString falha;
    {
        Ampulheta ampulheta;
        app_.state.modo_abertura = 0;
        grid1->clear();
        grid1->setMaxRows(0);
        grid_contabil->clear();
        grid_contabil->setMaxRows(0);
        try {
            const std::vector<Conta> contas = todasAsContas(app_.mercado());
            grid1->setMaxRows(int(contas.size()));
            // The copies are replaced after the query has succeeded. If it throws, the old ones
            // remain, but the grid has no rows left that could lead to them.
            lidas_.clear();
            int r = 0;
            for (const Conta& c : contas) {
                // The first column is a formatted number, not the exact code, so it can't be used
                // to find the account again. The key in the fourth column can: excluir, sair and
                // escolher turn it back into a number.
                grid1->setRowTexts(++r, {numeroFormatado(c.codigo, 2), c.descricao, c.contabilidade,
                                         QString::number(c.id)});
                lidas_.insert(c.id, c);
            }
            const std::vector<Despesa> lista = despesas(app_.mercado());
            grid_contabil->setMaxRows(int(lista.size()));
            r = 0;
            for (const Despesa& d : lista)
                grid_contabil->setRowTexts(++r, {d.codigo, d.descricao});
        } catch (const std::exception& e) {
            falha = QString::fromStdString(e.what());
        }
    }
    if (!falha.isEmpty()) erro(falha);
}

void lcontas::imprimirgrid() {
    kv::imprimirgrid(app_, processos_, *grid1,
                     impressaoGrade(kJanelaLcontas + QStringLiteral("/imprimirgrid")),
                     windowTitle().trimmed(), destino_);
}

// Deletes the account of the active row. The permission is tested again here, besides the disabled
// button, and a row whose key has no copy in lidas_ ends the call silently.
void lcontas::excluir() {
    const int linha = grid1->activeRow();
    if (linha < 1 || linha > grid1->maxRows() || !podeGravarFicha(app_.state)) return;
    const auto lida = lidas_.constFind(grid1->text(linha, kChave).toLongLong());
    if (lida == lidas_.cend()) return;
    const QString pergunta = QStringLiteral("Tem certeza que deseja EXCLUIR A CONTA ") +
                             QLatin1Char('\n') + QStringLiteral("*** ") +
                             grid1->text(linha, kNome) + QStringLiteral(" *** PERMANENTEMENTE?");
    // Anything but Yes leaves the account alone.
    if (app_.dialogs().message({pergunta, QString::fromLatin1(kTituloPellaro),
                                Dialogs::Icon::Critical, Dialogs::Buttons::YesNo,
                                Dialogs::Answer::No}) != Dialogs::Answer::Yes)
        return;
    ResultadoExclusaoConta r;
    try {
        // The whole account as read goes along, not just its key, so that a change made since then
        // can come back as Alterada.
        r = excluirConta(app_, *lida);
    } catch (const std::exception& e) {
        erro(QString::fromStdString(e.what()));
        return;
    }
    if (r.codigo == ResultadoExclusaoConta::Codigo::TemMovimentos)
        app_.dialogs().message({QStringLiteral("A conta ") + r.conta +
                                    QStringLiteral(" tem movimentos e não pode ser excluída."),
                                QString::fromLatin1(kTituloPellaro),
                                Dialogs::Icon::Warning,
                                Dialogs::Buttons::Ok,
                                {}});
    if (r.codigo == ResultadoExclusaoConta::Codigo::Alterada)
        app_.dialogs().message({mensagemOutraMaquina(),
                                QString::fromLatin1(kTituloPellaro),
                                Dialogs::Icon::Warning,
                                Dialogs::Buttons::Ok,
                                {}});
    // Listed again after every outcome that did not throw: a deleted row disappears and a changed
    // one shows its present values.
    ler();
}

// Stores the links, then closes. An operator without permission, or a window that is picking, goes
// straight to the closing.
void lcontas::sair() {
    if (!escolha_ && podeGravarFicha(app_.state)) {
        std::vector<LigacaoConta> ligacoes;
        // Collects all rows with a known key and a name, changed or not, each as the account read
        // plus the number now in the cell. An emptied cell is passed on as empty text.
        for (int r = 1; r <= grid1->maxRows(); ++r) {
            const auto lida = lidas_.constFind(grid1->text(r, kChave).toLongLong());
            if (lida != lidas_.cend() && !grid1->text(r, kNome).trimmed().isEmpty())
                ligacoes.push_back({*lida, grid1->text(r, kContabil)});
        }
        try {
            // Only Gravadas leads on to fechar; the other results and an exception return with the
            // window still open.
            switch (gravarLigacoesContas(app_, ligacoes)) {
            case GravacaoLigacoes::Gravadas:
                break;
            case GravacaoLigacoes::NaoGravadas:
                // The audit's own message tells why, when it fails; the links stay on screen.
                return;
            case GravacaoLigacoes::Alteradas:
                app_.dialogs().message({mensagemOutraMaquina(),
                                        QString::fromLatin1(kTituloPellaro),
                                        Dialogs::Icon::Warning,
                                        Dialogs::Buttons::Ok,
                                        {}});
                // The typed links give way to the values now stored, so the next "&Sair" compares
                // against a fresh reading.
                ler();
                return;
            }
        } catch (const std::exception& e) {
            erro(QString::fromStdString(e.what()));
            return;
        }
    }
    fechar();
}

// Takes a grid row counted from 1; outside picking mode, or with no such row, nothing happens.
void lcontas::escolher(int linha) {
    if (!escolha_ || linha < 1 || linha > grid1->maxRows()) return;
    // The account's own code, not the "Nº" shown ("07" for "007"): the movement window finds
    // an origin account by its exact code.
    const std::optional<Conta> conta =
        contaPorId(app_.mercado(), grid1->text(linha, kChave).toLongLong());
    // The account was deleted after the listing: no code is handed over and the window stays open
    // for another choice.
    if (!conta) return;
    app_.state.codigo_conta_escolhida = conta->codigo;
    fechar();
}

void lcontas::fechar() {
    // Held in a local, so that showing the stock window needs no member of this one after it has
    // been unloaded.
    WindowRegistry& janelas = app_.windows();
    janelas.unload(kJanelaLcontas);
    janelas.show(QStringLiteral("Estoque"));
}

void lcontas::showEvent(QShowEvent* evento) {
    QWidget::showEvent(evento);
    modo();
}

// Closing from the title bar goes directly to fechar and stores no links, unlike sair.
void lcontas::closeEvent(QCloseEvent* evento) {
    evento->accept();
    fechar();
}

// While picking, Enter on the main keyboard or the keypad chooses the active row. Returning true
// keeps the key from the grid; in the other mode keys pass through untouched.
bool lcontas::eventFilter(QObject* objeto, QEvent* evento) {
    if (objeto == grid1 && evento->type() == QEvent::KeyPress && escolha_) {
        const int tecla = static_cast<QKeyEvent*>(evento)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            escolher(grid1->activeRow());
            return true;
        }
    }
    return QWidget::eventFilter(objeto, evento);
}

} // namespace kv
