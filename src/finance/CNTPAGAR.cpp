#include "finance/CNTPAGAR.h"

#include "common/protegido.h"
#include "finance/cpagar.h"
#include "finance/despesas.h"
#include "finance/grade_lancamento.h"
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

const QString kJanelaCntpagar = QStringLiteral("CNTPAGAR");

bool ehDataCntpagar(int col) {
    return col == CNTPAGAR::kVencimento || col == CNTPAGAR::kPagamento;
}

} // namespace

CNTPAGAR::CNTPAGAR(App& app, QWidget* parent)
    : QWidget(parent), app_(app), pode_(podeGravarFicha(app.state)) {
    setObjectName(kJanelaCntpagar);
    setWindowTitle(QStringLiteral("Lançamento de Contas a Pagar"));
    auto* layout = new QVBoxLayout(this);

    Label1[9] = faixaExcluir(this);
    layout->addWidget(Label1[9]);

    grid1 = criarGradeLancamento(this,
                                 {QStringLiteral("Dt.Vencimento"), QStringLiteral("Descrição"),
                                  QStringLiteral("Contabilidade"), kColunaValorCpagar,
                                  QStringLiteral("Dt.Pagam."), kColunaValorPagoCpagar,
                                  QStringLiteral("Paga"), QString()},
                                 {95, 280, 200, 90, 90, 100, 45, 0}, pode_);
    grid1->setColAlignment(kValor, Qt::AlignRight | Qt::AlignVCenter);
    grid1->setColAlignment(kValorPago, Qt::AlignRight | Qt::AlignVCenter);
    grid1->setPreparaEditor([](QLineEdit* editor, int col) {
        if (ehDataCntpagar(col))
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

bool CNTPAGAR::teclaNaGrade(int tecla) {
    return grid1->receberTecla(tecla, data_1_preenchida);
}

bool CNTPAGAR::eventFilter(QObject* objeto, QEvent* evento) {
    if (objeto == grid1 && evento->type() == QEvent::KeyPress) {
        const auto& tecla = static_cast<const QKeyEvent&>(*evento);
        if (teclaDigitada(tecla) && !teclaNaGrade(tecla.key())) return true;
    }
    return QWidget::eventFilter(objeto, evento);
}

void CNTPAGAR::deixarCelula(int colAntiga, int linhaAntiga, int colNova, int linhaNova) {
    grid1->pintar(linhaAntiga, linhaNova);
    if (!grid1->celulaDeixada(colAntiga, linhaAntiga)) return;

    if (colAntiga == kVencimento ||
        (colAntiga == kPagamento && !grid1->text(linhaAntiga, kPagamento).trimmed().isEmpty()))
        if (!normalizarData(colAntiga, linhaAntiga)) return;

    if (grid1->isLocked(linhaAntiga, colAntiga)) {
        habilitarGravar();
        return;
    }
    data_1_preenchida = 0;

    grid1->recomecarLinha(colAntiga, linhaAntiga, colNova, linhaNova);
    regrasDaColuna(colAntiga, linhaAntiga, linhaNova == linhaAntiga);
}

bool CNTPAGAR::normalizarData(int col, int linha) {
    if (grid1->normalizarData(linha, col)) return true;
    avisarLancamento(app_, QStringLiteral("Data Inválida!"));
    grid1->ativar(linha, kVencimento);
    return false;
}

void CNTPAGAR::regrasDaColuna(int col, int linha, bool mesmaLinha) {
    const auto vazia = [this, linha](int c) { return grid1->text(linha, c).trimmed().isEmpty(); };
    const bool datada = !vazia(kVencimento);
    switch (col) {
    case kVencimento:
    case kPagamento:
        if (vazia(col) && linha > 1) {
            // Only while the row is being typed: a row merely passed through stays undated.
            if (mesmaLinha) grid1->copiarDeCima(col, linha);
            return;
        }
        habilitarGravar();
        break;
    case kDescricao:
    case kConta:
        if (datada && vazia(col)) grid1->copiarDeCima(col, linha);
        break;
    case kValor: {
        if (!datada) break;
        const std::optional<Money> valor =
            valorDeixado(app_, *grid1, linha, kValor, kColunaValorCpagar);
        if (!valor) break;
        if (valor->isZero()) {
            // A dated row is not left without its amount.
            grid1->ativar(linha, kValor);
            break;
        }
        grid1->setText(linha, kValor, valor->toString());
        if (linha == grid1->maxRows()) grid1->acrescentarLinha();
        break;
    }
    case kValorPago:
        if (vazia(kValorPago)) break;
        if (const std::optional<Money> pago =
                valorDeixado(app_, *grid1, linha, kValorPago, kColunaValorPagoCpagar))
            grid1->setText(linha, kValorPago, pago->toString());
        break;
    case kPaga:
        if (!vazia(kPaga)) {
            if (vazia(kPagamento))
                grid1->setText(linha, kPagamento, grid1->text(linha, kVencimento));
            if (vazia(kValorPago)) grid1->setText(linha, kValorPago, grid1->text(linha, kValor));
        }
        // A row without a due date is stored by nothing: it stays open for typing.
        if (datada) grid1->travarLinha(linha, true);
        grid1->ativar(grid1->maxRows(), kVencimento);
        habilitarGravar();
        break;
    default:
        break;
    }
}

void CNTPAGAR::EXCLUIRITEM() {
    if (grid1->excluirLinhaAtiva()) Command1[0]->setEnabled(false);
}

void CNTPAGAR::LIMPAR() {
    grid1->limpar();
}

void CNTPAGAR::gravarClicado() {
    if (!pode_) return;
    std::vector<LancamentoCpagar> linhas;
    for (int r = 1; r <= grid1->maxRows(); ++r) {
        const auto t = [this, r](int c) { return grid1->text(r, c); };
        linhas.push_back({t(kVencimento), t(kDescricao), t(kConta), t(kValor), t(kPagamento),
                          t(kValorPago), t(kPaga)});
    }
    ResultadoLancamentoGrade r;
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
    grid1->ativar(1, kVencimento);
}

bool CNTPAGAR::sairParaNota() {
    return voltarParaNota(app_, kJanelaCntpagar,
                          {QStringLiteral("NFENTR"), QStringLiteral("NFENTRAUTO")});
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
    app.windows().unload(kJanelaCntpagar);
    app.windows().show(QStringLiteral("Estoque"));
}

void CNTPAGAR::closeEvent(QCloseEvent* evento) {
    evento->accept();
    if (app_.windows().loaded(kJanelaCntpagar) != this) return;
    if (app_.state.retorno_cadastro == 1) {
        if (sairParaNota()) return;
        app_.state.retorno_cadastro = 0;
        app_.windows().unload(kJanelaCntpagar);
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
    auto* janela = app.windows().get<CNTPAGAR>(kJanelaCntpagar);
    if (!janela) return;
    janela->grid1->setText(1, CNTPAGAR::kVencimento,
                           app.clock().today().toString(QStringLiteral("dd/MM/yyyy")));
    janela->grid1->setText(1, CNTPAGAR::kDescricao, descricaoNotaFornecedor(*fantasia, numeroNota));
    app.state.retorno_cadastro = 1;
    app.state.form_chamador = janelaChamadora;
    app.windows().showModal(kJanelaCntpagar);
}

} // namespace kv
