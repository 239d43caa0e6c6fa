#include "invoices/Form_NfeEntradas.h"

#include "common/conflito.h"
#include "invoices/cabecalho_entrada.h"
#include "invoices/grade_simplificada.h"
#include "invoices/lancamento.h"
#include "invoices/lancar_financeiro.h"
#include "invoices/leitura_nfe.h"
#include "invoices/nota_trabalho.h"
#include "platform/ampulheta.h"
#include "platform/db.h"
#include "platform/grid.h"
#include "startup/app.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>

namespace kv {

namespace cs = col_simples;
namespace g = grade_simplificada;

namespace {

const QString kJanelaGravar = QStringLiteral("Form_NfeEntradas");

QString tituloGravar() {
    return QString::fromLatin1(kTituloTorvaleQX);
}

} // namespace

bool Form_NfeEntradas::cabecalhoPreenchido() const {
    if (Label8[0]->text().trimmed().isEmpty()) return false;
    for (int i = 0; i <= 2; ++i)
        if (Text5[i]->text().trimmed().isEmpty()) return false;
    return true;
}

QString Form_NfeEntradas::nomeDoFornecedor() const {
    const QString fantasia = Label8[2]->text().trimmed();
    return fantasia.isEmpty() ? Label8[1]->text() : fantasia;
}

// --- Check list --------------------------------------------------------------------------------

bool Form_NfeEntradas::xValidacao() {
    List2->clear();
    List2->addItem(cabecalho_entrada::kCabecalhoList2);
    Database& db = app_.mercado();
    QStringList linhas;
    try {
        linhas = g::xValidacao(grid_itens->cells(), [&db](const QString& codigo) {
            const auto completo = g::codigoCompleto(codigo);
            return completo && *completo == codigo.trimmed() && g::produtoDoItem(db, *completo);
        });
    } catch (const DbError& e) {
        mostrarErro(e.message());
        return false;
    }
    List2->addItems(linhas);
    List2->setVisible(!linhas.isEmpty());
    if (!linhas.isEmpty()) List2->raise();
    return linhas.isEmpty();
}

void Form_NfeEntradas::List2_Click(int linha) {
    if (linha < 0 || linha >= List2->count()) return;
    const g::Destino d = g::destinoDaLinha(List2->item(linha)->text());
    if (d.linha < 1 || d.linha > grid_itens->maxRows() || d.col < 1 || d.col > cs::Total) return;
    if (grid_itens->activeRow() >= 1 && grid_itens->activeCol() >= 1)
        grid_itens->setBackColor(grid_itens->activeRow(), grid_itens->activeCol(), g::kAmarelo);
    grid_itens->setActiveCell(d.linha, d.col);
    grid_itens->setBackColor(d.linha, d.col, g::kVermelhoClaro);
    grid_itens->setFocus();
}

void Form_NfeEntradas::List2_DblClick(int linha) {
    if (linha == 0) List2->hide();
}

// --- Posting -----------------------------------------------------------------------------------

void Form_NfeEntradas::gravar() {
    if (!app_.state.podeAlterarEstoque()) {
        app_.dialogs().warning(QString::fromUtf8(kSemPermissaoLancarNota), tituloGravar());
        return;
    }
    if (!cabecalhoPreenchido()) return;
    if (!grid_itens->concluirEdicao()) return;
    if (!xValidacao()) return;
    const Money itens = g::totalItens(grid_itens->cells());
    const NumeroDigitado total = lerTotalDigitado();
    if (!total.ok()) {
        app_.dialogs().warning(total.erro, tituloGravar());
        Text5[3]->setFocus();
        return;
    }
    const Money digitado = total.dinheiro;
    CabecalhoLancado cabecalho;
    cabecalho.cnpj = Label8[0]->text();
    cabecalho.nome = nomeDoFornecedor();
    cabecalho.numero = Text5[0]->text();
    cabecalho.serie = Text5[1]->text();
    cabecalho.emissao = Text5[2]->text();
    // The items total, as the window shows it, is the invoice's total in NFISCAL.
    cabecalho.valor_total = itens;
    cabecalho.total_digitado = digitado;
    cabecalho.observacao = Text5[4]->text();
    OpcoesLancamento opcoes;
    opcoes.manter_custo = Check1->isChecked();
    opcoes.manter_fornecedor = Check2->isChecked();
    opcoes.todos_alterados = Check3->isChecked();
    NotaLancada nota =
        g::notaLancada(grid_itens->cells(), cabecalho, opcoes, Option3[0]->isChecked());
    nota.copia_tomada = carregada_;
    // What the posting would refuse is refused before it asks anything.
    if (!conferirAntesDeLancar(app_, nota)) return;
    if (g::foraDaTolerancia(itens, digitado) &&
        !app_.dialogs().ask(QStringLiteral("Total dos itens(") + itens.toString(2) +
                                QStringLiteral(") difere do total da nota (") +
                                digitado.toString(2) + QStringLiteral(") deseja continuar?"),
                            tituloGravar(), Dialogs::Icon::Question, Dialogs::Answer::No))
        return;
    if (!confirmarPrecosDeVenda(app_, nota)) return;
    const auto autorizador = pedirAutorizador(app_, JanelaEntrada::Simplificada);
    if (!autorizador) return;
    Ampulheta ampulheta;
    const ResultadoLancamento r = lancarNota(app_, nota, *autorizador);
    // Not posted (shown by the posting): the invoice stays on screen.
    if (!r.ok) {
        mostrarPrecosRelidos(grid_itens->cells(), cs::Codigo, cs::PAtual, r);
        return;
    }
    ampulheta.desligar();
    if (app_.dialogs().ask(QStringLiteral("Deseja lançar o financeiro?"), tituloGravar(),
                           Dialogs::Icon::Question, Dialogs::Answer::No))
        Lancar_financeiro(app_,
                          {kJanelaGravar, Text5[0]->text(), Text5[3]->text(), Label8[0]->text()});
    xLimpar();
    Command1[0]->setFocus();
}

// --- Held copies -------------------------------------------------------------------------------

void Form_NfeEntradas::guardar() {
    if (!app_.state.podeAlterarEstoque()) {
        app_.dialogs().warning(QString::fromUtf8(copias_nota::kSemPermissaoGuardarNota),
                               tituloGravar());
        return;
    }
    if (!cabecalhoPreenchido()) return;
    if (!grid_itens->concluirEdicao()) return;
    const QString total = g::totalItens(grid_itens->cells()).toString(2);
    const NumeroDigitado digitado = lerTotalDigitado();
    if (!digitado.ok()) {
        app_.dialogs().warning(digitado.erro, tituloGravar());
        Text5[3]->setFocus();
        return;
    }
    copias_nota::CabecalhoCopia cabecalho;
    cabecalho.cnpj = Label8[0]->text();
    cabecalho.razaoSocial = Label8[1]->text();
    cabecalho.numero = Text5[0]->text();
    cabecalho.serie = Text5[1]->text();
    cabecalho.emissao = Text5[2]->text();
    // The net value is the items total; the invoice total is the one typed from the paper, so
    // that the posting of the copy taken back still checks the items against it.
    cabecalho.valorLiquido = total;
    cabecalho.valorTotal =
        Text5[3]->text().trimmed().isEmpty() ? QString() : digitado.dinheiro.toString(2);
    try {
        const copias_nota::Guarda guarda = copias_nota::salvar(
            app_.mercado(), JanelaEntrada::Simplificada, cabecalho,
            copias_nota::linhasDaGrade(grid_itens->cells(), grid_itens->maxRows()), carregada_);
        // Another copy under this supplier and number: this invoice stays on screen, that copy
        // in the list.
        if (guarda == copias_nota::Guarda::OutraCopia) {
            app_.dialogs().warning(QString::fromUtf8(copias_nota::kOutraCopiaGuardada),
                                   tituloGravar());
            return;
        }
        if (guarda == copias_nota::Guarda::OutraMaquina) {
            app_.dialogs().warning(mensagemOutraMaquina(), tituloGravar());
            const copias_nota::ChaveCopia lida = carregada_->chave;
            // Posted there: nothing is left to take back.
            if (!montarCopia(lida)) xLimpar();
            return;
        }
        // Told rather than silent: a copy held before, here or on another machine, stays.
        if (guarda == copias_nota::Guarda::SemItens) {
            app_.dialogs().warning(QString::fromUtf8(copias_nota::kNotaSemItensParaGuardar),
                                   tituloGravar());
            return;
        }
        if (guarda != copias_nota::Guarda::Guardada) return;
    } catch (const DbError& e) {
        mostrarErro(e.message());
        return;
    }
    app_.dialogs().message({QStringLiteral("Guardei os dados para lançamento futuro."),
                            tituloGravar(),
                            Dialogs::Icon::Information,
                            Dialogs::Buttons::Ok,
                            {}});
    xLimpar();
}

void Form_NfeEntradas::listar_notas_salvas() {
    Ampulheta ampulheta;
    try {
        copiasListadas_ = copias_nota::listar_notas_salvas(app_.mercado());
        copias_nota::preencherListaCopias(grid3->cells(), copiasListadas_);
    } catch (const DbError& e) {
        ampulheta.desligar();
        mostrarErro(e.message());
        return;
    }
    for (int col = 1; col < grid3->maxCols(); ++col)
        grid3->setColLocked(col, true);
    resize(kLarguraCopias, height());
    Frame7->show();
    Frame7->raise();
    mostrarOpcoes(false);
    // An invoice being typed stays postable and holdable while the list is looked at.
    const bool digitada = itensDigitados();
    Command1[1]->setEnabled(digitada);
    Command1[2]->setEnabled(digitada);
}

void Form_NfeEntradas::Command4_Click() {
    try {
        copias_nota::excluirNotasMarcadas(
            app_.mercado(), app_.dialogs(),
            copias_nota::copiasMarcadas(grid3->cells(), copiasListadas_), tituloGravar());
    } catch (const DbError& e) {
        mostrarErro(e.message());
    }
    listar_notas_salvas();
}

void Form_NfeEntradas::MontarNota(int linha) {
    if (linha < 1 || linha > grid3->maxRows()) return;
    if (!copias_nota::carregarSobreOsItens(
            app_.dialogs(), tituloNfeEntradas(), grid_itens->cells(), grid_itens->maxRows(),
            copias_nota::CopiaEscolhida{grid3->text(linha, 3), grid3->text(linha, 2)}))
        return;
    montarCopia({grid3->text(linha, 1).trimmed(), grid3->text(linha, 3).trimmed()});
}

bool Form_NfeEntradas::montarCopia(const copias_nota::ChaveCopia& chave) {
    Ampulheta ampulheta;
    try {
        const auto copia =
            copias_nota::PESQUISARNOTA(app_.mercado(), JanelaEntrada::Simplificada, chave);
        if (!copia) return false;
        xLimpar();
        xDesbloqueio();
        const copias_nota::CabecalhoCopia& h = copia->cabecalho;
        // The supplier as its register keeps it; the copy holds the CNPJ's digits.
        const auto fornecedor = leitura_nfe::fornecedorPorCnpj(app_.mercado(), h.cnpj);
        Label8[0]->setText(fornecedor ? fornecedor->cgc : h.cnpj);
        Label8[1]->setText(h.razaoSocial);
        Label8[2]->setText(fornecedor ? fornecedor->fantasia : QString());
        const QString cabecalho[4] = {h.numero, h.serie, h.emissao, h.valorTotal};
        for (int i = 0; i < 4; ++i) {
            const QSignalBlocker bloqueio(Text5[i]);
            Text5[i]->setText(cabecalho[i]);
        }
        const QSignalBlocker bloqueio(grid_itens);
        grid_itens->setMaxRows(std::max(1, int(copia->linhas.size())));
        int r = 0;
        for (const QStringList& celulas : copia->linhas)
            grid_itens->setRowTexts(++r, celulas);
        for (r = 1; r <= int(copia->linhas.size()); ++r) {
            Procura_item(r);
            g::recalcular(grid_itens->cells(), r, Option3[0]->isChecked());
        }
        grid_itens->setActiveCell(grid_itens->maxRows(), cs::Codigo);
        carregada_ = copias_nota::CopiaLida{chave, copia->marca};
    } catch (const DbError& e) {
        ampulheta.desligar();
        mostrarErro(e.message());
        return true;
    }
    atualizarTotal();
    Frame7->hide();
    resize(kLarguraEntrada, height());
    mostrarOpcoes(true);
    return true;
}

// --- Item deletion -----------------------------------------------------------------------------

void Form_NfeEntradas::Command3_Click() {
    EXCLUIRITEM();
}

void Form_NfeEntradas::EXCLUIRITEM() {
    // With no item row chosen there is nothing to ask about.
    const int linha = grid_itens->activeRow();
    if (linha < 1 || grid_itens->activeCol() < 1 || linha > grid_itens->maxRows()) return;
    if (!app_.dialogs().ask(QStringLiteral("Tem certeza que vai excluir o itens ") +
                                QString::number(linha) + QStringLiteral("?"),
                            QStringLiteral("torvaleQX"), Dialogs::Icon::Question,
                            Dialogs::Answer::No))
        return;
    {
        // The row goes without the leaving of its cells.
        const QSignalBlocker bloqueio(grid_itens);
        grid_itens->setActiveCell(0, 0);
        grid_itens->deleteRows(linha);
        grid_itens->setMaxRows(std::max(1, grid_itens->maxRows() - 1));
        grid_itens->setActiveCell(grid_itens->maxRows(), cs::Codigo);
    }
    recalcula_grid1_com_check4(grid_itens->maxRows());
    grid_itens->setFocus();
}

} // namespace kv
