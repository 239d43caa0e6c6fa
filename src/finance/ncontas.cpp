/*
 * Runs the window that shows a credit customer's cheques and takes new ones, from the search to
 * saving and printing. Leaving Text1[0] searches for the customer, fills the boxes and loads the
 * cheques; leaving Text1[4] checks the amount to split and opens the grid; leaving a grid cell
 * goes through deixarCelula to the rules of its column. The hidden kMarca column tells loaded rows
 * from new ones, and gravar collects only the new. cliente_ carries the customer between these
 * steps, and movendo_ is raised while the window moves the cursor or the focus itself, so that
 * such a move is not taken for the operator's.
 */
#include "finance/ncontas.h"

#include "common/aguarde.h"
#include "common/linhas_impressas.h"
#include "common/periodo.h"
#include "common/protegido.h"
#include "finance/lancamento.h"
#include "platform/ampulheta.h"
#include "platform/controles.h"
#include "platform/db.h"
#include "platform/grid.h"
#include "product/ficha_produto.h"
#include "startup/app.h"
#include "startup/utilities.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

namespace kv {

namespace {

const QString kJanelaNcontas = QStringLiteral("ncontas");
const QString kTelaNcontas = QStringLiteral("dd/MM/yyyy");
const QColor kAmareloNcontas(255, 255, 0);
const QColor kBrancoNcontas(255, 255, 255);
const QString kRotuloParcelarNcontas = QStringLiteral("Tot.a Parcelar R$");

// The entry grid opens an editor only on the active cell: when leaving a cell sends the cursor
// elsewhere, the editor Tab would open on the next cell stays shut.
class GradeCheques final : public Grid {
public:
    using Grid::edit;
    using Grid::Grid;

protected:
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override {
        if (index.isValid() && index != currentIndex()) return false;
        return Grid::edit(index, trigger, event);
    }
};

// Sets both the Window and the Base roles, because a label paints its background from the first
// and a line edit from the second. A QLabel leaves its background unpainted unless
// autoFillBackground is on.
void cores(QWidget* w, const QColor& fundo, const QColor& texto) {
    w->setAutoFillBackground(true);
    QPalette p = w->palette();
    p.setColor(QPalette::Window, fundo);
    p.setColor(QPalette::Base, fundo);
    p.setColor(QPalette::WindowText, texto);
    p.setColor(QPalette::Text, texto);
    w->setPalette(p);
}

} // namespace

// pode_ is read once here and holds for the life of the window: it decides whether cells can be
// edited and rows removed, and whether the save and limit buttons can be enabled.
ncontas::ncontas(App& app, QWidget* parent)
    : QWidget(parent), app_(app), pode_(podeGravarFicha(app.state)) {
    Ampulheta ampulheta;
    setObjectName(kJanelaNcontas);
    setWindowTitle(QStringLiteral("Lançamento de Nova Conta"));
    auto* layout = new QVBoxLayout(this);

    auto* campos = new QGridLayout;
    const QStringList legendas{QStringLiteral("Nome do Cliente..."),
                               QStringLiteral("Limite R$.............."),
                               QStringLiteral("Total Devido R$..."),
                               QStringLiteral("Saldo  R$...."), kRotuloParcelarNcontas};
    for (int i = 0; i < 5; ++i) {
        Label1[i] = controle<QLabel>(this, QStringLiteral("Label1(%1)").arg(i), legendas.at(i));
        Text1[i] = controle<QLineEdit>(this, QStringLiteral("Text1(%1)").arg(i));
        Text1[i]->installEventFilter(this);
        campos->addWidget(Label1[i], i, 0);
        campos->addWidget(Text1[i], i, 1);
    }
    for (int i = 1; i <= 3; ++i)
        Text1[i]->setReadOnly(true);
    for (int i = 1; i <= 4; ++i)
        Text1[i]->setAlignment(Qt::AlignRight);

    auto* botoes = new QVBoxLayout;
    Command3 = controle<QPushButton>(this, QStringLiteral("Command3"),
                                     QStringLiteral("Pesquisar &Outro Cliente"));
    Command2 = controle<QPushButton>(this, QStringLiteral("Command2"),
                                     QStringLiteral("Ficha do &Cliente"));
    Command1[3] = controle<QPushButton>(this, QStringLiteral("Command1(3)"),
                                        QStringLiteral("&Atualizar Limite"));
    Command1[1] = controle<QPushButton>(this, QStringLiteral("Command1(1)"),
                                        QStringLiteral("&Cobrança Bancária"));
    Command1[2] =
        controle<QPushButton>(this, QStringLiteral("Command1(2)"), QStringLiteral("&Imprimir"));
    Command1[2]->setToolTip(QStringLiteral("Selecione para imprimir"));
    Command1[0] =
        controle<QPushButton>(this, QStringLiteral("Command1(0)"), QStringLiteral("&Gravar"));
    for (QPushButton* b : {Command3, Command2, Command1[3], Command1[1], Command1[2], Command1[0]})
        botoes->addWidget(b);
    botoes->addStretch(1);
    auto* topo = new QHBoxLayout;
    topo->addLayout(campos, 1);
    topo->addLayout(botoes);
    layout->addLayout(topo);

    Label1[9] = controle<QLabel>(
        this, QStringLiteral("Label1(9)"),
        QStringLiteral("Para excluir uma linha, dê um DUPLO CLIQUE na linha desejada."));
    Label1[9]->setAlignment(Qt::AlignCenter);
    cores(Label1[9], QColor(0, 0, 128), Qt::white);
    layout->addWidget(Label1[9]);

    grid1 = new GradeCheques(this);
    grid1->setObjectName(QStringLiteral("grid1"));
    const QStringList titulos{QStringLiteral("Dt.Vencimento"),
                              QStringLiteral("Banco"),
                              QStringLiteral("Conta Corrente"),
                              QStringLiteral("Número Cheque"),
                              kColunaValorNcontas,
                              QStringLiteral("Situação"),
                              QStringLiteral("Obs"),
                              QString()};
    // Widths and headings are matched by position, entry c - 1 belonging to column c, so a new
    // column needs an entry in both lists and in the Coluna enum. Row 0 is the heading row.
    const QList<int> larguras{95, 40, 122, 130, 100, 177, 178, 0};
    grid1->setMaxCols(int(titulos.size()));
    grid1->setMaxRows(1);
    for (int c = 1; c <= titulos.size(); ++c) {
        grid1->setText(0, c, titulos.at(c - 1));
        grid1->setColWidth(c, larguras.at(c - 1));
    }
    grid1->setColHidden(kMarca, true);
    grid1->setSortOnHeadingClick(false);
    grid1->setColAlignment(kValor, Qt::AlignRight | Qt::AlignVCenter);
    grid1->setEditable(pode_);
    if (pode_) {
        // A double click removes the row instead of opening the cell.
        grid1->setEditTriggers(QAbstractItemView::EditKeyPressed |
                               QAbstractItemView::AnyKeyPressed);
    } else {
        for (int c = kVencimento; c <= kMarca; ++c)
            grid1->setColLocked(c, true);
    }
    grid1->setPreparaEditor([](QLineEdit* editor, int col) {
        if (col == kVencimento) editor->setMaxLength(10);
    });
    grid1->installEventFilter(this);
    layout->addWidget(grid1, 1);

    auto* totais = new QGridLayout;
    totaldevido = controle<QLineEdit>(this, QStringLiteral("totaldevido"));
    devolvidos = controle<QLineEdit>(this, QStringLiteral("devolvidos"));
    totalutil = controle<QLineEdit>(this, QStringLiteral("totalutil"));
    const QStringList legendasTotais{QStringLiteral("Total Devido R$.."),
                                     QStringLiteral("Devolvidos R$..."),
                                     QStringLiteral("Total Útil R$....")};
    // The totals take Label1[5] to Label1[7], side by side on one row: for i = 1 the caption goes
    // to layout column 2 and its box to column 3. Label1[8] is never created and stays null, so a
    // loop over the whole array must allow for it.
    int i = 0;
    for (QLineEdit* caixa : {totaldevido, devolvidos, totalutil}) {
        caixa->setReadOnly(true);
        caixa->setAlignment(Qt::AlignRight);
        Label1[5 + i] =
            controle<QLabel>(this, QStringLiteral("Label1(%1)").arg(5 + i), legendasTotais.at(i));
        totais->addWidget(Label1[5 + i], 0, 2 * i);
        totais->addWidget(caixa, 0, 2 * i + 1);
        ++i;
    }
    cores(devolvidos, QColor(255, 0, 0), Qt::white);
    layout->addLayout(totais);

    Command1[0]->setEnabled(false);
    Command1[3]->setEnabled(pode_);

    connect(Command1[0], &QPushButton::clicked, this, [this] { protegido([this] { gravar(); }); });
    connect(Command1[2], &QPushButton::clicked, this,
            [this] { protegido([this] { imprimir(); }); });
    connect(Command1[3], &QPushButton::clicked, this,
            [this] { protegido([this] { atualizar(); }); });
    connect(Command3, &QPushButton::clicked, this,
            [this] { protegido([this] { outroCliente(); }); });
    // The customer register and the bank collection are not in this program: "Ficha do
    // &Cliente" and "&Cobrança Bancária" open nothing.
    connect(grid1, &Grid::currentCellChanged, this,
            [this](int linha, int col, int linhaAntes, int colAntes) {
                // The signal gives row before column, while deixarCelula takes column before row;
                // hence the swapped arguments.
                protegido([=, this] { deixarCelula(colAntes, linhaAntes, col, linha); });
            });
    // The callback tells only which cell is being left, so the target is taken to be the next
    // column of the same row. Leaving kValor (5) this way gives 6, kSituacao, the case in which
    // regrasDaColuna sends the cursor on to kObs.
    grid1->setAoSairDaCelula([this](int linha, int col) {
        protegido([=, this] { deixarCelula(col, linha, col + 1, linha); });
        return true;
    });
    connect(grid1, &Grid::cellDoubleClicked, this,
            [this](int linha, int col) { protegido([=, this] { EXCLUIRITEM(linha, col); }); });
    // The signal belongs to the application and also fires for focus moves in other windows;
    // focoMudou sorts those out.
    connect(qApp, &QApplication::focusChanged, this,
            [this](QWidget* antes, QWidget* agora) { focoMudou(antes, agora); });

    // Locks the window until a customer is found. It touches the boxes, the grid and the buttons,
    // so it has to come after all of them are created.
    TRAVAR();
    resize(1000, 560);
}

// The member hides the free function of the same name, so the kv:: qualification is needed to
// reach it. Every handler goes through here to share the same dialogs and title.
void ncontas::protegido(const std::function<void()>& acao) {
    kv::protegido(app_.dialogs(), QString::fromLatin1(kTituloPellaro), acao);
}

void ncontas::aviso(const QString& texto) {
    app_.dialogs().warning(texto, QString::fromLatin1(kTituloPellaro));
}

// An invalid colour means the window's own background, which is how a box looks once the focus has
// left it.
void ncontas::fundo(QLineEdit* campo, const QColor& cor) {
    QPalette p = campo->palette();
    p.setColor(QPalette::Base, cor.isValid() ? cor : palette().color(QPalette::Window));
    campo->setPalette(p);
}

bool ncontas::daJanela(const QWidget* w) const {
    return w && (w == this || isAncestorOf(w));
}

// The focus signal is emitted inside setFocus, so focoMudou runs while the flag is up: the boxes
// are repainted, but no search, check or wipe starts. The flag ends as false whatever it was
// before, so a caller that raised it must not count on it after this call.
void ncontas::focar(QWidget* w) {
    movendo_ = true;
    w->setFocus();
    movendo_ = false;
}

// The cursor change reaches deixarCelula with the flag up, so rows are repainted but no column
// rule runs. Without that, a rule that sends the cursor back to a refused cell would set off the
// rules of the cell it came from. As in focar, the flag ends as false.
void ncontas::ativar(int linha, int col) {
    movendo_ = true;
    grid1->setActiveCell(linha, col);
    movendo_ = false;
}

// Leaving is handled before entering, so the box left gets its resting colour first and the one
// entered turns yellow last. A null widget, as when the application loses the focus, counts as
// outside the window.
void ncontas::focoMudou(QWidget* antes, QWidget* agora) {
    // A visit to a message box or another window is no move inside this one.
    if (!daJanela(antes) || !daJanela(agora)) return;
    const auto naGrade = [this](const QWidget* w) { return w == grid1 || grid1->isAncestorOf(w); };
    for (int i = 0; i < 5; ++i)
        if (antes == Text1[i]) protegido([=, this] { saidaDoCampo(i); });
    if (naGrade(antes) && !naGrade(agora)) protegido([this] { saidaDaGrade(); });
    for (int i = 0; i < 5; ++i)
        if (agora == Text1[i]) protegido([=, this] { focoNoCampo(i); });
}

bool ncontas::eventFilter(QObject* objeto, QEvent* evento) {
    if (objeto == grid1 && evento->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(evento)->key();
        // Returning true ends the event here, so the grid does not see Enter or Return.
        if (!teclaNaGrade(tecla)) return true;
    }
    return QWidget::eventFilter(objeto, evento);
}

bool ncontas::teclaNaGrade(int tecla) {
    return tecla != Qt::Key_Return && tecla != Qt::Key_Enter;
}

void ncontas::closeEvent(QCloseEvent* evento) {
    evento->accept();
    // Unloads the name only when it is registered to this very window; an instance registered in
    // its place stays loaded.
    if (app_.windows().loaded(kJanelaNcontas) == this) app_.windows().unload(kJanelaNcontas);
}

// Leaves Text1[0] enabled, since the next search starts from it. Disabling a grid that holds the
// focus makes Qt move the focus away, and the raised flag keeps that from being handled as the
// operator leaving a cell.
void ncontas::TRAVAR() {
    for (int i = 2; i <= 4; ++i)
        Text1[i]->setEnabled(false);
    movendo_ = true;
    grid1->setEnabled(false);
    movendo_ = false;
    Command1[0]->setEnabled(false);
    Command1[2]->setEnabled(false);
}

// Empties the boxes, the totals and the grid down to one blank row. It leaves cliente_ alone, so
// callers that abandon the customer reset it themselves, and it also erases the name in Text1[0],
// which must be read beforehand.
void ncontas::LIMPAR() {
    for (QLineEdit* campo : Text1) {
        campo->clear();
        fundo(campo, kBrancoNcontas);
    }
    movendo_ = true;
    grid1->clear();
    grid1->setMaxRows(1);
    movendo_ = false;
    Command1[1]->setEnabled(true);
    Command1[0]->setEnabled(false);
    totaldevido->clear();
    devolvidos->clear();
    totalutil->clear();
}

// Undoes TRAVAR except for the save button, which stays off until deixarCelula finds a dated row.
void ncontas::LIBERAR() {
    Command2->setEnabled(true);
    for (int i = 2; i <= 4; ++i)
        Text1[i]->setEnabled(true);
    grid1->setEnabled(true);
    Command1[2]->setEnabled(true);
}

void ncontas::focoNoCampo(int indice) {
    // The operator coming back to the name box starts a new search, so customer, boxes and unsaved
    // rows are dropped. When focar brings the focus here the flag is up and nothing is wiped.
    if (!movendo_ && indice == 0) {
        cliente_.reset();
        LIMPAR();
        TRAVAR();
    }
    fundo(Text1[indice], kAmareloNcontas);
}

void ncontas::saidaDoCampo(int indice) {
    fundo(Text1[indice], QColor());
    if (movendo_) return;
    if (indice == 0) {
        if (!Text1[0]->text().isEmpty()) pesqcli();
        return;
    }
    // Disabling the box can itself take the focus away from it, and then there is no amount to
    // check.
    if (indice != 4 || !Text1[4]->isEnabled()) return;
    const NumeroDigitado lido = valorChequeDigitado(Text1[4]->text(), kRotuloParcelarNcontas);
    if (!lido.ok()) {
        aviso(lido.erro);
        focar(Text1[4]);
        fundo(Text1[4], kAmareloNcontas);
        grid1->setEnabled(false);
        return;
    }
    const Money parcelar = lido.dinheiro;
    // The amount may equal the free balance: with 400.00 free, 400.00 passes and 400.01 is
    // refused.
    if (dinheiroDigitado(Text1[3]->text()) < parcelar) {
        aviso(QStringLiteral("Valor acima do saldo disponível."));
        Text1[4]->clear();
        focar(Text1[4]);
        fundo(Text1[4], kAmareloNcontas);
        grid1->setEnabled(false);
        return;
    }
    // The grid must be enabled before focar, because Qt gives no focus to a disabled widget. The
    // cursor goes to the last row, the open one where new cheques are typed.
    grid1->setEnabled(true);
    Text1[4]->setText(dinheiroNoCampo(parcelar));
    ativar(grid1->maxRows(), kVencimento);
    focar(grid1);
}

void ncontas::pesqcli() {
    Ampulheta ampulheta;
    // The search comes before LIMPAR, which would erase the name it reads.
    const std::optional<ClienteCredito> achado = kv::pesqcli(app_.mercado(), Text1[0]->text());
    LIMPAR();
    if (!achado) {
        cliente_.reset();
        TRAVAR();
        focar(Text1[0]);
        // Painted here as well, because focoMudou does not run when the box already has the focus
        // and ignores a focus that comes from outside the window.
        fundo(Text1[0], kAmareloNcontas);
        return;
    }
    cliente_ = achado;
    LIBERAR();
    Text1[0]->setText(achado->nome);
    Text1[1]->setText(dinheiroNoCampo(achado->limite));
    Text1[2]->setText(dinheiroNoCampo(achado->totaldevido));
    // Uses the debt stored with the customer, not the sum of the grid. A limit of 1000.00 with
    // 1000.00 owed leaves 0.00, which already counts as insufficient: the cheques are still shown,
    // but the amount box and the grid are closed.
    const Money livre = achado->limite - achado->totaldevido;
    Text1[3]->setText(dinheiroNoCampo(livre));
    contas();
    if (livre <= Money()) {
        aviso(QStringLiteral("O limite pré-aprovado para este cliente é insuficiente para novas "
                             "compras. Se desejar acesse a ficha de cadastro e altere o limite."));
        focar(Command2);
        grid1->setEnabled(false);
        Text1[4]->setEnabled(false);
        return;
    }
    focar(Text1[4]);
    fundo(Text1[4], kAmareloNcontas);
}

// Expects the grid as LIMPAR leaves it, with one blank row that the first cheque fills. With no
// cheques at all that row stays as the open one and the totals stay blank until a cell is left.
void ncontas::contas() {
    if (!cliente_) return;
    const std::vector<ChequeCliente> cheques = chequesDoCliente(app_.mercado(), cliente_->codigo);
    if (cheques.empty()) return;
    movendo_ = true;
    int linha = grid1->maxRows();
    for (const ChequeCliente& c : cheques) {
        // A deposited cheque is no longer the customer's concern.
        if (c.situacao == 1) continue;
        if (linha > grid1->maxRows()) grid1->setMaxRows(linha);
        grid1->setRowTexts(linha, {dataNaTela(c.vencimento), c.banco, c.conta, c.numero,
                                   c.valor.toString(), textoSituacao(c.situacao), c.obs,
                                   QStringLiteral("-1")});
        // Painting reads the situation and the mark from the grid, so the row's texts must be in
        // place first.
        pintarLinha(linha);
        for (int col = kVencimento; col <= kObs; ++col)
            grid1->setCellLocked(linha, col, true);
        ++linha;
    }
    movendo_ = false;
    acrescentarLinha();
    ativar(grid1->maxRows(), kVencimento);
    CALCULAR();
}

// Adds an unlocked row at the bottom. Its empty mark is what later makes gravar treat it as a new
// cheque.
void ncontas::acrescentarLinha() {
    movendo_ = true;
    const int nova = grid1->maxRows() + 1;
    grid1->setMaxRows(nova);
    for (int c = kVencimento; c <= kMarca; ++c) {
        grid1->setText(nova, c, QString());
        grid1->setCellLocked(nova, c, false);
    }
    grid1->setRowBackColor(nova, QColor());
    grid1->setRowForeColor(nova, QColor());
    movendo_ = false;
}

void ncontas::pintarLinha(int linha) {
    const QString situacao = grid1->text(linha, kSituacao);
    std::optional<CoresSituacao> c;
    // A loaded cheque keeps its situation's colours once the cursor has passed.
    if (grid1->text(linha, kMarca) == QLatin1String("-1") && !situacao.trimmed().isEmpty())
        c = coresSituacao(situacaoDoTexto(situacao));
    grid1->setRowBackColor(linha, c ? c->fundo : QColor());
    grid1->setRowForeColor(linha, c ? c->texto : QColor());
}

// Recomputes from the rows as they stand, including an amount just typed and not yet accepted; a
// rule that clears such an amount must therefore call this again. The free balance in Text1[3] is
// not touched.
TotaisContaCorrente ncontas::CALCULAR() {
    std::vector<LinhaContaCorrente> linhas;
    for (int r = 1; r <= grid1->maxRows(); ++r)
        linhas.push_back(
            {grid1->text(r, kValor), grid1->text(r, kSituacao), grid1->text(r, kMarca)});
    const TotaisContaCorrente t = calcularTotais(linhas);
    totaldevido->setText(dinheiroNoCampo(t.totaldevido));
    devolvidos->setText(dinheiroNoCampo(t.devolvidos));
    totalutil->setText(dinheiroNoCampo(t.totalutil));
    return t;
}

// The cell is left before the grid is disabled, because deixarCelula applies no rule on a disabled
// grid. Once closed, the grid opens again through a valid amount in Text1[4] or a new search.
void ncontas::saidaDaGrade() {
    if (!grid1->isEnabled()) return;
    deixarCelula(grid1->activeCol(), grid1->activeRow(), -1, -1);
    movendo_ = true;
    grid1->setEnabled(false);
    movendo_ = false;
}

// Repainting happens on every call, even for the window's own moves; totals, buttons and rules
// follow only when the operator leaves an existing cell. The old row is painted before the new
// one, so a move within one row leaves it yellow.
void ncontas::deixarCelula(int colAntiga, int linhaAntiga, int colNova, int linhaNova) {
    const int ultima = grid1->maxRows();
    if (linhaAntiga >= 1 && linhaAntiga <= ultima) pintarLinha(linhaAntiga);
    // A new row of -1, sent when the focus leaves the grid, highlights row 1.
    const int pintada = linhaNova < 1 ? 1 : linhaNova;
    if (pintada <= ultima) grid1->setRowBackColor(pintada, kAmareloNcontas);
    if (movendo_ || !grid1->isEnabled() || colAntiga < 1 || linhaAntiga < 1 || linhaAntiga > ultima)
        return;

    CALCULAR();
    if (!grid1->text(linhaAntiga, kVencimento).trimmed().isEmpty()) {
        Command1[1]->setEnabled(true);
        if (pode_) Command1[0]->setEnabled(true);
    }
    // Cells of loaded cheques are locked, so no rule rewrites them.
    if (grid1->isLocked(linhaAntiga, colAntiga)) return;
    // Back to column 1 of the row being typed: it starts afresh.
    if (colAntiga != colNova && linhaAntiga == ultima && linhaNova == linhaAntiga &&
        colNova == kVencimento && !grid1->isLocked(linhaNova, kVencimento)) {
        // Going from kConta back to kVencimento in the last row empties that row; the kConta rule
        // that runs next then finds no date and copies nothing.
        for (int c = kVencimento; c <= kMarca; ++c)
            grid1->setText(linhaNova, c, QString());
    }
    regrasDaColuna(colAntiga, linhaAntiga, colNova, linhaNova);
}

// Checks or completes the cell just left. A refused entry warns and puts the cursor back on the
// cell; blank bank, account and number cells are filled from the row above, but only in a dated
// row that has one.
void ncontas::regrasDaColuna(int col, int linha, int colNova, int linhaNova) {
    const auto vazia = [this, linha](int c) { return grid1->text(linha, c).trimmed().isEmpty(); };
    const bool datada = !vazia(kVencimento);
    switch (col) {
    case kVencimento: {
        if (vazia(kVencimento)) return;
        const std::optional<QDate> dia = dataLancamento(grid1->text(linha, kVencimento));
        if (!dia) {
            aviso(QStringLiteral("Data inválida!"));
            grid1->setText(linha, kVencimento, QString());
            ativar(linha, kVencimento);
            return;
        }
        grid1->setText(linha, kVencimento, dia->toString(kTelaNcontas));
        grid1->setText(linha, kSituacao, textoSituacao(0));
        // Dating the last row opens another below it, so there is still a blank row for the next
        // cheque. Dating an earlier row adds none.
        if (linha == grid1->maxRows()) acrescentarLinha();
        break;
    }
    case kBanco:
    case kConta:
        if (vazia(col) && datada && linha >= 2)
            grid1->setText(linha, col, grid1->text(linha - 1, col));
        break;
    case kNumero:
        if (vazia(kNumero) && datada && linha >= 2) {
            const double anterior = valorNumerico(grid1->text(linha - 1, kNumero));
            // Continues the numbering of a cheque book: 850 in the row above gives 851. The result
            // is written as a plain integer, without leading zeros.
            grid1->setText(linha, kNumero, QString::number(std::llround(anterior) + 1));
        }
        break;
    case kValor: {
        if (vazia(kValor)) break;
        const NumeroDigitado lido =
            valorChequeDigitado(grid1->text(linha, kValor), kColunaValorNcontas);
        if (!lido.ok()) {
            aviso(lido.erro);
            ativar(linha, kValor);
            return;
        }
        // Two ceilings apply in turn: this amount alone against the free balance, then the sum of
        // the new cheques against the amount to split. Reaching a ceiling exactly is allowed: with
        // 500.00 to split, 300.00 and 200.00 pass, while 300.00 and 200.01 are refused.
        const Money valor = lido.dinheiro;
        if (valor > dinheiroDigitado(Text1[3]->text())) {
            aviso(QStringLiteral("Valor acima do saldo disponível."));
            grid1->setText(linha, kValor, QString());
            CALCULAR();
            ativar(linha, kValor);
            return;
        }
        const TotaisContaCorrente t = CALCULAR();
        if (t.novos > valorChequeDigitado(Text1[4]->text(), kRotuloParcelarNcontas).dinheiro) {
            aviso(QStringLiteral("O somatório dos valores excede o Total a parcelar."));
            grid1->setText(linha, kValor, QString());
            // The totals boxes already include the refused amount, so they are computed again once
            // it is cleared.
            CALCULAR();
            ativar(linha, kValor);
            return;
        }
        // From the first accepted amount on, the free balance is the limit less the grid's total,
        // no longer less the stored debt that pesqcli used.
        Text1[3]->setText((dinheiroDigitado(Text1[1]->text()) - t.totaldevido).toString());
        grid1->setText(linha, kValor, valor.toString());
        // The situation is the window's: the cursor goes on to the remark.
        if (linhaNova == linha && colNova == kSituacao) ativar(linha, kObs);
        break;
    }
    default:
        break;
    }
}

// Takes loaded and new rows alike off the grid, then rebuilds the totals and puts the cursor on
// the last row.
void ncontas::EXCLUIRITEM(int linha, int col) {
    if (!pode_ || linha < 1 || col < 1 || linha > grid1->maxRows()) return;
    movendo_ = true;
    grid1->deleteRows(linha);
    // Relies on deleteRows moving the rows below up without lowering maxRows: of 3 rows, 2 are
    // kept here. When the only row goes, the grid is cleared and keeps one blank row.
    const int restantes = grid1->maxRows() - 1;
    if (restantes < 1) {
        grid1->clear();
        grid1->setMaxRows(1);
    } else {
        grid1->setMaxRows(restantes);
    }
    movendo_ = false;
    // New cheques are typed below the others: the last row stays an open one.
    if (!grid1->text(grid1->maxRows(), kVencimento).trimmed().isEmpty()) acrescentarLinha();
    CALCULAR();
    ativar(grid1->maxRows(), kVencimento);
}

void ncontas::gravar() {
    if (!pode_ || !cliente_) return;
    std::vector<NovoCheque> novos;
    for (int r = 1; r <= grid1->maxRows(); ++r) {
        const auto t = [this, r](int c) { return grid1->text(r, c); };
        // Takes rows that have a date, an amount and no mark. Loaded cheques carry a mark and are
        // not saved twice; the open row and a dated row without an amount are passed over.
        if (t(kVencimento).trimmed().isEmpty() || t(kValor).trimmed().isEmpty() ||
            !t(kMarca).isEmpty())
            continue;
        novos.push_back({t(kVencimento), t(kBanco), t(kConta), t(kNumero), t(kValor), t(kObs)});
    }
    ResultadoContaCorrente r;
    {
        // The inner block ends the Ampulheta before any error dialog opens.
        Ampulheta ampulheta;
        r = gravarCheques(app_, *cliente_, novos);
    }
    // After a failure the customer and the typed rows stay, so the operator can try again. An
    // empty error shows no message here.
    if (!r.ok) {
        if (!r.erro.isEmpty()) app_.dialogs().critical(r.erro, QString::fromLatin1(kTituloPellaro));
        return;
    }
    cliente_.reset();
    LIMPAR();
    TRAVAR();
    focar(Text1[0]);
    fundo(Text1[0], kAmareloNcontas);
}

void ncontas::atualizar() {
    if (!pode_) return;
    const QString naoEncontrado = QStringLiteral("Cliente não encontrado.");
    if (!cliente_) {
        aviso(naoEncontrado);
        return;
    }
    const ResultadoAtualizacaoLimite r = atualizarTotalDevido(app_, cliente_->codigo);
    if (!r.ok) {
        if (!r.erro.isEmpty()) app_.dialogs().critical(r.erro, QString::fromLatin1(kTituloPellaro));
        return;
    }
    if (!r.encontrado) {
        aviso(naoEncontrado);
        return;
    }
    // The copy in cliente_ is kept in step with the box, because gravar hands that copy to
    // gravarCheques.
    cliente_->totaldevido = r.totaldevido;
    Text1[2]->setText(dinheiroNoCampo(r.totaldevido));
    aviso(QStringLiteral("Saldo Atualizado."));
}

// Builds the statement from what the window shows, unsaved rows included, instead of reading the
// database again.
void ncontas::imprimir() {
    Ampulheta ampulheta;
    ExtratoContaCorrente d;
    d.loja = app_.state.itens_configuracao.value(0);
    d.titulo = windowTitle();
    d.cliente = Text1[0]->text();
    d.hoje = app_.clock().today().toString(kTelaNcontas);
    const FaixaImpressa faixa = faixaImpressa(*grid1);
    d.bloco = faixa.bloco;
    for (const QStringList& l : linhasImpressas(*grid1, faixa, kVencimento, kObs))
        // The open row below the cheques is no line of the statement.
        if (!l.join(QString()).trimmed().isEmpty()) d.linhas << l;
    d.limite = Text1[1]->text();
    // This is the total computed from the grid, not the stored debt shown in Text1[2].
    d.totaldevido = totaldevido->text();
    d.devolvidos = devolvidos->text();
    d.totalutil = totalutil->text();
    Progresso progresso(app_, 0);
    ImpressoraTexto& impressora = app_.impressora();
    impressora.orientacao(QPageLayout::Landscape);
    QString erro;
    const bool ok = enviarTrabalhos(impressora, extratoContaCorrente(d), &erro);
    // The beep marks the end of the job whether or not it succeeded; the error dialog comes after
    // it.
    QApplication::beep();
    if (!ok)
        app_.dialogs().critical(QStringLiteral("Ocorreu o erro: ") + erro,
                                QString::fromLatin1(kTituloPellaro));
}

// Drops the customer and unsaved rows without asking and returns to the name box, the same state a
// successful save leaves.
void ncontas::outroCliente() {
    cliente_.reset();
    LIMPAR();
    TRAVAR();
    focar(Text1[0]);
    fundo(Text1[0], kAmareloNcontas);
}

} // namespace kv
