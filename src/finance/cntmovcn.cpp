/*
 * Lets the operator type transfers between two accounts in a grid, checks each cell as the cursor
 * leaves it, and hands the rows to gravarMovimentos in one call. Leaving a code cell looks the
 * account up and writes its description and key into the same row; changing the code blanks both,
 * so the hidden keys are what ties the lookup to the save. movendo_ is raised around cursor moves
 * made by the code itself, which keeps them from counting as the operator leaving a cell. The grid
 * is emptied only after a save that reports ok.
 */
#include "finance/cntmovcn.h"

#include "common/protegido.h"
#include "finance/contas.h"
#include "finance/schema.h"
#include "platform/ampulheta.h"
#include "platform/controles.h"
#include "platform/money.h"
#include "product/ficha_produto.h"
#include "startup/app.h"
#include "startup/utilities.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <exception>
#include <optional>

namespace kv {

namespace {

const QString kJanelaCntmovcn = QStringLiteral("cntmovcn");

} // namespace

cntmovcn::cntmovcn(App& app, QWidget* parent) : QWidget(parent), app_(app) {
    setObjectName(kJanelaCntmovcn);
    setWindowTitle(QStringLiteral("Movimento Direto de Contas"));
    const bool pode = podeGravarFicha(app_.state);
    auto* layout = new QVBoxLayout(this);

    // The last two headings are blank because those columns hold the keys and are hidden below;
    // that is why nine columns get only seven widths.
    grid1 =
        criarGrade(this, QStringLiteral("grid1"),
                   {QStringLiteral("Data"), QStringLiteral("Código"),
                    QStringLiteral("Descrição da Conta de Origem"), QStringLiteral("Código"),
                    QStringLiteral("Descrição da Conta de Destino"), QStringLiteral("Histórico"),
                    QStringLiteral("Valor R$"), QString(), QString()},
                   1, {80, 60, 200, 60, 200, 230, 90});
    grid1->setEditable(pode);
    grid1->setSortOnHeadingClick(false);
    // The names come from the accounts the codes find; the keys stay out of sight.
    for (int c : {int(kDescricaoOrigem), int(kDescricaoDestino), int(kIdOrigem), int(kIdDestino)})
        grid1->setColLocked(c, true);
    grid1->setColHidden(kIdOrigem, true);
    grid1->setColHidden(kIdDestino, true);
    grid1->setColAlignment(kValor, Qt::AlignRight | Qt::AlignVCenter);
    // A history holds no more than MOVIMENTO.historico stores.
    grid1->setPreparaEditor([](QLineEdit* editor, int coluna) {
        if (coluna == kHistorico) editor->setMaxLength(kTamanhoHistorico);
    });
    layout->addWidget(grid1, 1);

    auto* botoes = new QHBoxLayout;
    Command1 = controle<QPushButton>(this, QStringLiteral("Command1"), QStringLiteral("&Gravar"));
    Command2 =
        controle<QPushButton>(this, QStringLiteral("Command2"), QStringLiteral("&Listar contas"));
    Command3 = controle<QPushButton>(this, QStringLiteral("Command3"), QStringLiteral("&Sair"));
    botoes->addWidget(Command1);
    botoes->addWidget(Command2);
    botoes->addStretch(1);
    botoes->addWidget(Command3);
    layout->addLayout(botoes);
    // A read-only operator looks; nothing of his is moved.
    Command1->setEnabled(pode);
    Command2->setEnabled(pode);

    connect(Command1, &QPushButton::clicked, this, [this] { protegido([this] { gravar(); }); });
    connect(Command2, &QPushButton::clicked, this,
            [this] { protegido([this] { listarContas(); }); });
    connect(Command3, &QPushButton::clicked, this, &cntmovcn::sair);
    // This hook and the cell change signal below both end in grid1_LeaveCell. A cell can be left
    // many times, so the rules there also meet text they have already converted.
    grid1->setAoSairDaCelula([this](int linha, int coluna) {
        protegido([this, linha, coluna] { grid1_LeaveCell(linha, coluna); });
        return true;
    });
    connect(grid1, &Grid::currentCellChanged, this,
            [this](int linha, int, int linhaAnterior, int colunaAnterior) {
                // Moves made by moverPara and LIMPAR stop here, with neither highlight nor cell
                // rules; moverPara sets the highlight itself.
                if (movendo_) return;
                destaque_.destacar(*grid1, linha > 0 ? linha : 1);
                protegido([this, linhaAnterior, colunaAnterior] {
                    grid1_LeaveCell(linhaAnterior, colunaAnterior);
                });
            });
    connect(grid1, &Grid::cellChanged, this,
            [this](int linha, int coluna) { celulaAlterada(linha, coluna); });
    destaque_.destacar(*grid1, 1);
    resize(1000, 420);
}

void cntmovcn::protegido(const std::function<void()>& acao) {
    // The kv:: is needed: inside the class the member of the same name hides the free function.
    kv::protegido(app_.dialogs(), QString::fromLatin1(kTituloPellaro), acao);
}

void cntmovcn::aviso(const QString& texto) {
    app_.dialogs().message({texto,
                            QString::fromLatin1(kTituloPellaro),
                            Dialogs::Icon::Warning,
                            Dialogs::Buttons::Ok,
                            {}});
}

// Puts the cursor on a cell without running the rules of the cell it leaves. Without the flag,
// sending the operator back to a bad date would itself count as leaving the cell he had reached,
// and could raise a second message.
void cntmovcn::moverPara(int linha, int coluna) {
    movendo_ = true;
    grid1->setActiveCell(linha, coluna);
    movendo_ = false;
    destaque_.destacar(*grid1, linha);
}

void cntmovcn::acrescentarLinha() {
    const int linha = grid1->maxRows() + 1;
    grid1->setMaxRows(linha);
    // Columns count from 1, so kIdDestino is also the number of columns: the new row gets nine
    // empty texts, hidden keys included.
    grid1->setRowTexts(linha, QStringList(kIdDestino, QString()));
}

// Example: code 12 was found and its key stored, then the operator types 15. Both description and
// key go blank here, and the key stays blank until grid1_LeaveCell finds account 15.
void cntmovcn::celulaAlterada(int linha, int coluna) {
    // A code typed anew no longer stands for the account it found: the save must not use it.
    if (coluna == kCodigoOrigem) {
        grid1->setText(linha, kDescricaoOrigem, QString());
        grid1->setText(linha, kIdOrigem, QString());
    } else if (coluna == kCodigoDestino) {
        grid1->setText(linha, kDescricaoDestino, QString());
        grid1->setText(linha, kIdDestino, QString());
    }
}

void cntmovcn::grid1_LeaveCell(int linha, int coluna) {
    // The position left may be no cell at all, as when the grid had no current cell before the
    // move.
    if (linha < 1 || linha > grid1->maxRows() || coluna < 1) return;
    const QString texto = grid1->text(linha, coluna).trimmed();
    // A blank cell is no error and triggers no lookup. Histórico goes on because there a blank
    // means repeating the row above.
    if (texto.isEmpty() && coluna != kHistorico) return;
    switch (coluna) {
    case kData: {
        const QString data = converter_data(texto);
        grid1->setText(linha, kData, data);
        if (data.isEmpty()) {
            aviso(QStringLiteral("Data inválida!"));
            moverPara(linha, kData);
            return;
        }
        // Keeps a row ready for the next movement: dating row 1 while it is the last adds row 2,
        // and leaving that date again while row 2 is still undated adds nothing.
        if (linha == grid1->maxRows() || !grid1->text(linha + 1, kData).trimmed().isEmpty())
            acrescentarLinha();
        break;
    }
    case kCodigoOrigem:
    case kCodigoDestino: {
        const bool origem = coluna == kCodigoOrigem;
        // The origin is the account of exactly that code; the destination any code that stands
        // for the same value ("1" finds "01"; "3.9" is not "3").
        const std::optional<Conta> conta =
            origem ? contaPorCodigo(app_.mercado(), texto) : contaDigitada(app_.mercado(), texto);
        const int descricao = origem ? kDescricaoOrigem : kDescricaoDestino;
        const int id = origem ? kIdOrigem : kIdDestino;
        // A code that finds nothing is wiped together with its description and key, so the row
        // can't keep an account from an earlier lookup.
        if (!conta) {
            grid1->setText(linha, coluna, QString());
            grid1->setText(linha, descricao, QString());
            grid1->setText(linha, id, QString());
            aviso(QStringLiteral("Conta não encontrada."));
            moverPara(linha, coluna);
            return;
        }
        grid1->setText(linha, descricao, conta->descricao);
        grid1->setText(linha, id, QString::number(conta->id));
        // Jumps over the locked description column: origin code to destination code, destination
        // code to history.
        moverPara(linha, origem ? kCodigoDestino : kHistorico);
        break;
    }
    case kHistorico:
        // Row 1 has no row above to copy from, so its history stays blank.
        if (texto.isEmpty() && linha > 1)
            grid1->setText(linha, kHistorico, grid1->text(linha - 1, kHistorico));
        break;
    case kValor: {
        // What is not an amount stays as typed, for the operator to mend.
        const NumeroDigitado valor = lerValorMovimento(texto);
        if (!valor.ok()) {
            aviso(valor.erro);
            moverPara(linha, kValor);
            return;
        }
        // The save reads the grid's text, so rounding here makes the amount shown and the amount
        // handed over the same two-decimal figure.
        grid1->setText(linha, kValor, valor.dinheiro.rounded(2).toString(2));
        break;
    }
    default:
        break;
    }
}

void cntmovcn::listarContas() {
    RunState& s = app_.state;
    // Emptied first, so that closing lcontas without a choice can't bring back the code picked
    // last time.
    s.codigo_conta_escolhida.clear();
    s.primeiro_foco = 1;
    app_.windows().showModal(QStringLiteral("lcontas"));
    s.primeiro_foco = 0;
    const QString escolhida = s.codigo_conta_escolhida.trimmed();
    const int linha = grid1->activeRow();
    const int coluna = grid1->activeCol();
    // A blank choice reads as no positive number, and the grid is then left as it was.
    if (valorNumerico(escolhida) <= 0 || linha < 1 || coluna < 1) return;
    grid1->setText(linha, coluna, escolhida);
    // Drops the old account's description and key before the lookup below, which treats the picked
    // code just like a typed one.
    celulaAlterada(linha, coluna);
    grid1->setFocus();
    grid1_LeaveCell(linha, coluna);
}

// Takes every row, blank ones included, in the field order of MovimentoDigitado. An empty key cell
// becomes 0, which is how a row whose code was never resolved reaches the save.
std::vector<MovimentoDigitado> cntmovcn::movimentos() const {
    std::vector<MovimentoDigitado> linhas;
    for (int r = 1; r <= grid1->maxRows(); ++r) {
        auto t = [this, r](int c) { return grid1->text(r, c); };
        linhas.push_back({t(kData), t(kCodigoOrigem), t(kDescricaoOrigem), t(kCodigoDestino),
                          t(kDescricaoDestino), t(kHistorico), t(kValor), t(kIdOrigem).toLongLong(),
                          t(kIdDestino).toLongLong()});
    }
    return linhas;
}

void cntmovcn::gravar() {
    if (!podeGravarFicha(app_.state)) return;
    ResultadoMovimentos r;
    {
        // The inner block ends the hourglass before any message box opens.
        Ampulheta ampulheta;
        r = gravarMovimentos(app_, movimentos());
    }
    if (!r.recusa.isEmpty()) aviso(r.recusa);
    if (!r.erro.isEmpty())
        app_.dialogs().critical(QStringLiteral("Ocorreu o erro: ") + r.erro,
                                QString::fromLatin1(kTituloPellaro));
    // After a refusal or an error the typed rows stay, so the operator can correct them and save
    // again.
    if (r.ok) LIMPAR();
}

// The flag covers the loss of the current cell and the clearing, so half-cleared rows are not
// checked. The highlight is forgotten before moverPara sets it anew on the single row left.
void cntmovcn::LIMPAR() {
    movendo_ = true;
    grid1->setCurrentIndex({});
    grid1->clear();
    grid1->setMaxRows(1);
    movendo_ = false;
    destaque_.esquecer();
    grid1->setFocus();
    moverPara(1, kData);
}

void cntmovcn::closeEvent(QCloseEvent* evento) {
    evento->accept();
    app_.windows().unload(kJanelaCntmovcn);
}

void cntmovcn::sair() {
    // Once unload is called only this local reference is used, so the second call does not depend
    // on the window still existing.
    App& app = app_;
    app.windows().unload(kJanelaCntmovcn);
    app.windows().show(QStringLiteral("Estoque"));
}

} // namespace kv
