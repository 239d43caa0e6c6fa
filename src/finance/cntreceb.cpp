#include "finance/cntreceb.h"

#include "common/protegido.h"
#include "finance/creceber.h"
#include "finance/grade_lancamento.h"
#include "platform/ampulheta.h"
#include "platform/controles.h"
#include "platform/dialogs.h"
#include "platform/money.h"
#include "product/ficha_produto.h"
#include "startup/app.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace kv {

namespace {

const QString kJanelaCntreceb = QStringLiteral("cntreceb");

bool ehDataCntreceb(int col) {
    return col == cntreceb::kVencimento || col == cntreceb::kRecebimento;
}

bool ehValor(int col) {
    return col == cntreceb::kValor || col == cntreceb::kValorRecebido;
}

} // namespace

cntreceb::cntreceb(App& app, QWidget* parent)
    : QWidget(parent), app_(app), pode_(podeGravarFicha(app.state)) {
    setObjectName(kJanelaCntreceb);
    setWindowTitle(QStringLiteral("Lançamento de Contas a Receber"));
    auto* layout = new QVBoxLayout(this);

    Label1[9] = faixaExcluir(this);
    layout->addWidget(Label1[9]);

    grid1 = criarGradeLancamento(this,
                                 {QStringLiteral("Dt.Vencimento"), QStringLiteral("Descrição"),
                                  kColunaValorCreceber, QStringLiteral("Dt.Receb."),
                                  kColunaValorRecebidoCreceber, QStringLiteral("Paga"), QString()},
                                 {95, 400, 85, 94, 130, 53, 0}, pode_);
    grid1->verticalHeader()->hide();
    grid1->setColAlignment(kValor, Qt::AlignRight | Qt::AlignVCenter);
    grid1->setColAlignment(kValorRecebido, Qt::AlignRight | Qt::AlignVCenter);
    grid1->setPreparaEditor([](QLineEdit* editor, int col) {
        if (ehDataCntreceb(col)) {
            editor->setMaxLength(10);
        } else if (ehValor(col)) {
            // The amount cells take up to 99,999,999.99 either way.
            static const QRegularExpression kFormato(QStringLiteral("-?\\d{0,8}([.,]\\d{0,2})?"));
            editor->setValidator(new QRegularExpressionValidator(kFormato, editor));
        }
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

    data_1_preenchida = 0;
    resize(920, 420);
    centralizarNaTela(*this);
}

void cntreceb::protegido(const std::function<void()>& acao) {
    kv::protegido(app_.dialogs(), QString::fromLatin1(kTituloPellaro), acao);
}

void cntreceb::habilitarGravar() {
    if (pode_) Command1[0]->setEnabled(true);
}

bool cntreceb::teclaNaGrade(int tecla) {
    return grid1->receberTecla(tecla, data_1_preenchida);
}

bool cntreceb::eventFilter(QObject* objeto, QEvent* evento) {
    if (objeto == grid1 && evento->type() == QEvent::KeyPress) {
        const auto& tecla = static_cast<const QKeyEvent&>(*evento);
        if (teclaDigitada(tecla) && !teclaNaGrade(tecla.key())) return true;
    }
    return QWidget::eventFilter(objeto, evento);
}

void cntreceb::deixarCelula(int colAntiga, int linhaAntiga, int colNova, int linhaNova) {
    grid1->pintar(linhaAntiga, linhaNova);
    if (!grid1->celulaDeixada(colAntiga, linhaAntiga)) return;
    if (grid1->isLocked(linhaAntiga, colAntiga)) {
        habilitarGravar();
        return;
    }
    data_1_preenchida = 0;
    grid1->recomecarLinha(colAntiga, linhaAntiga, colNova, linhaNova);
    regrasDaColuna(colAntiga, linhaAntiga);
}

void cntreceb::regrasDaColuna(int col, int linha) {
    const auto vazia = [this](int r, int c) { return grid1->text(r, c).trimmed().isEmpty(); };
    const bool datada = !vazia(linha, kVencimento);
    switch (col) {
    case kVencimento:
    case kRecebimento: {
        if (vazia(linha, col)) return;
        if (!grid1->normalizarData(linha, col)) {
            avisarLancamento(app_, QStringLiteral("Data inválida!"));
            grid1->ativar(linha, col);
            return;
        }
        habilitarGravar();
        // A free row always waits below the last due date.
        if (!vazia(grid1->maxRows(), kVencimento)) grid1->acrescentarLinha();
        break;
    }
    case kDescricao:
        if (datada && vazia(linha, kDescricao)) grid1->copiarDeCima(kDescricao, linha);
        break;
    case kValor:
        if (!datada) break;
        if (vazia(linha, kValor))
            grid1->copiarDeCima(kValor, linha);
        else if (const std::optional<Money> valor =
                     valorDeixado(app_, *grid1, linha, kValor, kColunaValorCreceber))
            grid1->setText(linha, kValor, valor->toString());
        break;
    case kValorRecebido:
        if (vazia(linha, kValorRecebido)) break;
        if (const std::optional<Money> recebido =
                valorDeixado(app_, *grid1, linha, kValorRecebido, kColunaValorRecebidoCreceber))
            grid1->setText(linha, kValorRecebido, recebido->toString());
        break;
    case kPaga:
        if (!vazia(linha, kPaga)) {
            if (vazia(linha, kRecebimento))
                grid1->setText(linha, kRecebimento, grid1->text(linha, kVencimento));
            if (vazia(linha, kValorRecebido))
                grid1->setText(linha, kValorRecebido, grid1->text(linha, kValor));
        }
        // The free row is stored by nothing: locked, it could no longer be typed into.
        if (datada) grid1->travarLinha(linha, true);
        grid1->ativar(grid1->maxRows(), kVencimento);
        habilitarGravar();
        break;
    default:
        break;
    }
}

void cntreceb::EXCLUIRITEM() {
    if (grid1->excluirLinhaAtiva()) Command1[0]->setEnabled(false);
}

void cntreceb::LIMPAR() {
    grid1->limpar();
}

void cntreceb::gravarClicado() {
    if (!pode_) return;
    std::vector<LancamentoCreceber> linhas;
    for (int r = 1; r <= grid1->maxRows(); ++r) {
        const auto t = [this, r](int c) { return grid1->text(r, c); };
        linhas.push_back({t(kVencimento), t(kDescricao), t(kValor), t(kRecebimento),
                          t(kValorRecebido), t(kPaga)});
    }
    ResultadoLancamentoGrade r;
    {
        Ampulheta ampulheta;
        r = gravarContasReceber(app_, linhas);
    }
    if (!r.ok) {
        // The grid stays as typed, to be mended and stored again.
        if (!r.erro.isEmpty())
            app_.dialogs().message({r.erro,
                                    QString::fromLatin1(kTituloPellaro),
                                    Dialogs::Icon::Critical,
                                    Dialogs::Buttons::Ok,
                                    {}});
        return;
    }
    if (app_.state.retorno_cadastro == 1 &&
        voltarParaNota(app_, kJanelaCntreceb, {QStringLiteral("NFENTR")}))
        return;
    // A batch stored is never left on screen to be stored twice.
    LIMPAR();
    grid1->ativar(1, kVencimento);
}

void cntreceb::sair() {
    voltarParaNota(app_, kJanelaCntreceb, {QStringLiteral("NFENTR")});
}

void cntreceb::sairClicado() {
    if (app_.state.retorno_cadastro == 1) {
        sair();
        return;
    }
    App& app = app_;
    app.windows().unload(kJanelaCntreceb);
    app.windows().show(QStringLiteral("Estoque"));
}

void cntreceb::closeEvent(QCloseEvent* evento) {
    evento->accept();
    if (app_.windows().loaded(kJanelaCntreceb) != this) return;
    if (app_.state.retorno_cadastro == 1) {
        if (voltarParaNota(app_, kJanelaCntreceb, {QStringLiteral("NFENTR")})) return;
        app_.state.retorno_cadastro = 0;
        app_.windows().unload(kJanelaCntreceb);
        return;
    }
    sairClicado();
}

} // namespace kv
