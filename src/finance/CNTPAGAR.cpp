#include "finance/CNTPAGAR.h"

#include "common/protegido.h"
#include "finance/cpagar.h"
#include "finance/despesas.h"
#include "platform/ampulheta.h"
#include "platform/controles.h"
#include "platform/db.h"
#include "platform/grid.h"
#include "platform/money.h"
#include "product/ficha_produto.h"
#include "startup/app.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <exception>

namespace kv {

namespace {

const QString kJanela = QStringLiteral("CNTPAGAR");
const QColor kAmarelo(255, 255, 0);

// The entry grid opens an editor only on the active cell: when leaving a cell sends the cursor
// elsewhere, the editor Tab would open on the next cell stays shut.
class GradeLancamento final : public Grid {
public:
    using Grid::edit;
    using Grid::Grid;

protected:
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override {
        if (index.isValid() && index != currentIndex()) return false;
        return Grid::edit(index, trigger, event);
    }
};

bool ehData(int col) {
    return col == CNTPAGAR::kVencimento || col == CNTPAGAR::kPagamento;
}

} // namespace

CNTPAGAR::CNTPAGAR(App& app, QWidget* parent)
    : QWidget(parent), app_(app), pode_(podeGravarFicha(app.state)) {
    setObjectName(kJanela);
    setWindowTitle(QStringLiteral("Lançamento de Contas a Pagar"));
    auto* layout = new QVBoxLayout(this);

    Label1[9] =
        controle<QLabel>(this, QStringLiteral("Label1(9)"),
                         QStringLiteral("Para EXCLUIR um ítem dê um \"Duplo Click\" na linha. "));
    Label1[9]->setAlignment(Qt::AlignCenter);
    Label1[9]->setAutoFillBackground(true);
    QPalette cores = Label1[9]->palette();
    cores.setColor(QPalette::Window, QColor(0, 0, 128));
    cores.setColor(QPalette::WindowText, Qt::white);
    Label1[9]->setPalette(cores);
    layout->addWidget(Label1[9]);

    grid1 = new GradeLancamento(this);
    grid1->setObjectName(QStringLiteral("grid1"));
    const QStringList titulos{QStringLiteral("Dt.Vencimento"), QStringLiteral("Descrição"),
                              QStringLiteral("Contabilidade"), QStringLiteral("Valor R$"),
                              QStringLiteral("Dt.Pagam."),     QStringLiteral("Valor Pago R$"),
                              QStringLiteral("Paga"),          QString()};
    const QList<int> larguras{95, 280, 200, 90, 90, 100, 45, 0};
    grid1->setMaxCols(int(titulos.size()));
    grid1->setMaxRows(1);
    for (int c = 1; c <= titulos.size(); ++c) {
        grid1->setText(0, c, titulos.at(c - 1));
        grid1->setColWidth(c, larguras.at(c - 1));
    }
    grid1->setColHidden(kOculta, true);
    grid1->setSortOnHeadingClick(false);
    grid1->setColAlignment(kValor, Qt::AlignRight | Qt::AlignVCenter);
    grid1->setColAlignment(kValorPago, Qt::AlignRight | Qt::AlignVCenter);
    grid1->setEditable(pode_);
    if (pode_) {
        // A double click removes the row instead of opening the cell.
        grid1->setEditTriggers(QAbstractItemView::EditKeyPressed |
                               QAbstractItemView::AnyKeyPressed);
    } else {
        for (int c = kVencimento; c <= kOculta; ++c)
            grid1->setColLocked(c, true);
    }
    grid1->setPreparaEditor([](QLineEdit* editor, int col) {
        if (ehData(col))
            editor->setMaxLength(10);
        else if (col == kDescricao)
            editor->setMaxLength(255);
        else if (col == kValor)
            editor->setMaxLength(60);
    });
    grid1->installEventFilter(this);
    layout->addWidget(grid1, 1);

    auto* botoes = new QHBoxLayout;
    Command1[0] =
        controle<QPushButton>(this, QStringLiteral("Command1(0)"), QStringLiteral("&Gravar"));
    Command1[1] =
        controle<QPushButton>(this, QStringLiteral("Command1(1)"), QStringLiteral("&Sair"));
    Command1[0]->setEnabled(false);
    botoes->addStretch(1);
    botoes->addWidget(Command1[0]);
    botoes->addWidget(Command1[1]);
    layout->addLayout(botoes);

    connect(Command1[0], &QPushButton::clicked, this,
            [this] { protegido([this] { gravarClicado(); }); });
    connect(Command1[1], &QPushButton::clicked, this,
            [this] { protegido([this] { sairClicado(); }); });
    connect(grid1, &Grid::currentCellChanged, this,
            [this](int linha, int col, int linhaAntes, int colAntes) {
                protegido([=, this] { deixarCelula(colAntes, linhaAntes, col, linha); });
            });
    connect(grid1, &Grid::cellDoubleClicked, this,
            [this] { protegido([this] { EXCLUIRITEM(); }); });

    // Every row's account cell offers the list; the first row starts on its second account.
    {
        Ampulheta ampulheta;
        protegido([this] {
            grid1->setColType(kConta, CellType::ComboBox, itensDespesas(app_.mercado()));
            grid1->setComboIndex(1, kConta, 1);
        });
    }
    data_1_preenchida = 0;
    resize(960, 480);
}

void CNTPAGAR::protegido(const std::function<void()>& acao) {
    kv::protegido(app_.dialogs(), QString::fromLatin1(kTituloPellaro), acao);
}

void CNTPAGAR::erro(const QString& mensagem) {
    app_.dialogs().message({mensagem,
                            QString::fromLatin1(kTituloPellaro),
                            Dialogs::Icon::Critical,
                            Dialogs::Buttons::Ok,
                            {}});
}

void CNTPAGAR::habilitarGravar() {
    if (pode_) Command1[0]->setEnabled(true);
}

void CNTPAGAR::ativar(int linha, int col) {
    movendo_ = true;
    grid1->setActiveCell(linha, col);
    movendo_ = false;
}

void CNTPAGAR::travarLinha(int linha, bool travada) {
    for (int c = kVencimento; c <= kPaga; ++c)
        grid1->setCellLocked(linha, c, travada);
}

bool CNTPAGAR::teclaNaGrade(int tecla) {
    const int linha = grid1->activeRow();
    if (linha < 1) return true;
    if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) return false;
    if (grid1->activeCol() == kVencimento && !grid1->isLocked(linha, kVencimento) &&
        data_1_preenchida == 0) {
        data_1_preenchida = 1;
        grid1->setText(linha, kVencimento, QString());
    }
    return true;
}

bool CNTPAGAR::eventFilter(QObject* objeto, QEvent* evento) {
    if (objeto == grid1 && evento->type() == QEvent::KeyPress) {
        auto* tecla = static_cast<QKeyEvent*>(evento);
        const bool digitada = !tecla->text().isEmpty() && tecla->key() != Qt::Key_Tab &&
                              tecla->key() != Qt::Key_Backtab && tecla->key() != Qt::Key_Escape;
        if (digitada && !teclaNaGrade(tecla->key())) return true;
    }
    return QWidget::eventFilter(objeto, evento);
}

void CNTPAGAR::deixarCelula(int colAntiga, int linhaAntiga, int colNova, int linhaNova) {
    if (linhaAntiga >= 1 && linhaAntiga <= grid1->maxRows())
        grid1->setRowBackColor(linhaAntiga, QColor());
    const int pintada = linhaNova < 1 ? 1 : linhaNova;
    if (pintada <= grid1->maxRows()) grid1->setRowBackColor(pintada, kAmarelo);
    // The window's own cursor moves and row changes leave no cell of the operator.
    if (movendo_ || linhaAntiga < 1 || colAntiga < 1 || linhaAntiga > grid1->maxRows()) return;

    if (colAntiga == kVencimento ||
        (colAntiga == kPagamento && !grid1->text(linhaAntiga, kPagamento).trimmed().isEmpty()))
        if (!normalizarData(colAntiga, linhaAntiga)) return;

    if (grid1->isLocked(linhaAntiga, colAntiga)) {
        habilitarGravar();
        return;
    }
    data_1_preenchida = 0;

    // Back to column 1 of the last row: the row starts afresh.
    const int ultima = grid1->maxRows();
    if (linhaAntiga == ultima && linhaNova == ultima && colNova != colAntiga &&
        colNova == kVencimento && !grid1->isLocked(linhaNova, kVencimento)) {
        for (int c = kVencimento; c <= kOculta; ++c)
            grid1->setText(linhaNova, c, QString());
    }
    regrasDaColuna(colAntiga, linhaAntiga, linhaNova == linhaAntiga);
}

bool CNTPAGAR::normalizarData(int col, int linha) {
    const QString digitada = grid1->text(linha, col).trimmed();
    if (digitada.isEmpty()) {
        grid1->setText(linha, col, QString());
        return true;
    }
    const std::optional<QDate> dia = dataLancamento(digitada);
    if (!dia) {
        dataInvalida(col, linha);
        return false;
    }
    grid1->setText(linha, col, dia->toString(QStringLiteral("dd/MM/yyyy")));
    return true;
}

void CNTPAGAR::dataInvalida(int col, int linha) {
    grid1->setText(linha, col, QString());
    app_.dialogs().message({QStringLiteral("Data Inválida!"),
                            QString::fromLatin1(kTituloPellaro),
                            Dialogs::Icon::Warning,
                            Dialogs::Buttons::Ok,
                            {}});
    ativar(linha, kVencimento);
}

void CNTPAGAR::copiarDeCima(int col, int linha) {
    if (linha > 1) grid1->setText(linha, col, grid1->text(linha - 1, col));
}

void CNTPAGAR::regrasDaColuna(int col, int linha, bool mesmaLinha) {
    const auto vazia = [this, linha](int c) { return grid1->text(linha, c).trimmed().isEmpty(); };
    const bool datada = !vazia(kVencimento);
    switch (col) {
    case kVencimento:
    case kPagamento:
        if (vazia(col) && linha > 1) {
            // Only while the row is being typed: a row merely passed through stays undated.
            if (mesmaLinha) copiarDeCima(col, linha);
            return;
        }
        habilitarGravar();
        break;
    case kDescricao:
    case kConta:
        if (datada && vazia(col)) copiarDeCima(col, linha);
        break;
    case kValor: {
        if (!datada) break;
        const Money valor = Money::readCommaAsPoint(grid1->text(linha, kValor));
        if (valor.isZero()) {
            // A dated row is not left without its amount.
            ativar(linha, kValor);
            break;
        }
        grid1->setText(linha, kValor, valor.toString());
        if (linha == grid1->maxRows()) {
            movendo_ = true;
            grid1->setMaxRows(linha + 1);
            for (int c = kVencimento; c <= kOculta; ++c)
                grid1->setText(linha + 1, c, QString());
            travarLinha(linha + 1, false);
            grid1->setRowBackColor(linha + 1, QColor());
            movendo_ = false;
        }
        break;
    }
    case kValorPago:
        if (!vazia(kValorPago))
            grid1->setText(linha, kValorPago,
                           Money::readCommaAsPoint(grid1->text(linha, kValorPago)).toString());
        break;
    case kPaga:
        if (!vazia(kPaga)) {
            if (vazia(kPagamento))
                grid1->setText(linha, kPagamento, grid1->text(linha, kVencimento));
            if (vazia(kValorPago)) grid1->setText(linha, kValorPago, grid1->text(linha, kValor));
        }
        // A row without a due date is stored by nothing: it stays open for typing.
        if (datada) travarLinha(linha, true);
        ativar(grid1->maxRows(), kVencimento);
        habilitarGravar();
        break;
    default:
        break;
    }
}

void CNTPAGAR::EXCLUIRITEM() {
    const int linha = grid1->activeRow();
    if (linha < 1 || grid1->activeCol() < 1) return;
    movendo_ = true;
    grid1->deleteRows(linha);
    const int restantes = grid1->maxRows() - 1;
    if (restantes < 1) {
        grid1->clear();
        grid1->setMaxRows(1);
        Command1[0]->setEnabled(false);
    } else {
        grid1->setMaxRows(restantes);
    }
    movendo_ = false;
    travarLinha(grid1->maxRows(), false);
    ativar(grid1->maxRows(), kVencimento);
}

void CNTPAGAR::LIMPAR() {
    movendo_ = true;
    grid1->clear();
    grid1->setMaxRows(1);
    movendo_ = false;
}

void CNTPAGAR::gravarClicado() {
    if (!pode_) return;
    std::vector<LancamentoCpagar> linhas;
    for (int r = 1; r <= grid1->maxRows(); ++r) {
        const auto t = [this, r](int c) { return grid1->text(r, c); };
        linhas.push_back({t(kVencimento), t(kDescricao), t(kConta), t(kValor), t(kPagamento),
                          t(kValorPago), t(kPaga)});
    }
    ResultadoLancamento r;
    {
        Ampulheta ampulheta;
        r = gravarLancamentos(app_, linhas);
    }
    if (!r.ok) {
        if (!r.erro.isEmpty()) erro(r.erro);
        return;
    }
    if (app_.state.retorno_cadastro == 1 && sairParaNota()) return;
    // A batch stored is never left on screen to be stored twice.
    LIMPAR();
    ativar(1, kVencimento);
}

bool CNTPAGAR::sairParaNota() {
    const QString chamador = app_.state.form_chamador;
    if (chamador != QLatin1String("NFENTR") && chamador != QLatin1String("NFENTRAUTO"))
        return false;
    App& app = app_;
    app.state.retorno_cadastro = 0;
    app.windows().unload(kJanela);
    app.windows().show(QStringLiteral("Estoque"));
    app.windows().show(chamador);
    return true;
}

void CNTPAGAR::sair() {
    sairParaNota();
}

void CNTPAGAR::sairClicado() {
    if (app_.state.retorno_cadastro == 1) {
        sair();
        return;
    }
    App& app = app_;
    app.windows().unload(kJanela);
    app.windows().show(QStringLiteral("Estoque"));
}

void CNTPAGAR::closeEvent(QCloseEvent* evento) {
    evento->accept();
    if (app_.windows().loaded(kJanela) != this) return;
    if (app_.state.retorno_cadastro == 1) {
        if (sairParaNota()) return;
        app_.state.retorno_cadastro = 0;
        app_.windows().unload(kJanela);
        return;
    }
    sairClicado();
}

void carregarFormaPagamento(App& app, const QString& janelaChamadora, const QString& cnpj,
                            const QString& numeroNota) {
    std::optional<QString> fantasia;
    try {
        fantasia = fantasiaDoFornecedor(app.mercado(), cnpj);
    } catch (const DbError& e) {
        app.dialogs().message({QStringLiteral("Ocorreu o erro: ") + e.message(),
                               QString::fromLatin1(kTituloPellaro),
                               Dialogs::Icon::Critical,
                               Dialogs::Buttons::Ok,
                               {}});
        return;
    }
    if (!fantasia) return;
    auto* janela = app.windows().get<CNTPAGAR>(kJanela);
    if (!janela) return;
    janela->grid1->setText(1, CNTPAGAR::kVencimento,
                           app.clock().today().toString(QStringLiteral("dd/MM/yyyy")));
    janela->grid1->setText(1, CNTPAGAR::kDescricao, descricaoNotaFornecedor(*fantasia, numeroNota));
    app.state.retorno_cadastro = 1;
    app.state.form_chamador = janelaChamadora;
    app.windows().showModal(kJanela);
}

} // namespace kv
