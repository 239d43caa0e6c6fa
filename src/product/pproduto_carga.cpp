#include "product/pproduto.h"

#include "common/aguarde.h"
#include "common/periodo.h"
#include "platform/db.h"
#include "platform/grid.h"
#include "product/ficha_interno.h"
#include "product/lote.h"
#include "startup/app.h"
#include "startup/preferences.h"
#include "startup/utilities.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

namespace kv {

namespace {

// Colours 10 and 15 of the 16-colour palette: light green and bright white.
const QColor kVerdeClaro(0, 255, 0);
const QColor kBranco(255, 255, 255);

// Selects the entry without running the handlers that a selection by the operator runs.
void selecionar(QComboBox* combo, int indice) {
    const QSignalBlocker bloqueio(combo);
    combo->setCurrentIndex(indice);
}

} // namespace

QString pproduto::textoNumero(double valor) {
    return QString::number(valor, 'g', 15);
}

QString pproduto::textoQuantidade(double valor) const {
    return unidadePeso(Text1[5]->text()) ? QString::number(valor, 'f', 3) : textoNumero(valor);
}

RegraNumero pproduto::regraVista(const QLineEdit* campo) const {
    return {campo == Text13 ? QStringLiteral("Dias") : QStringLiteral("Compras"),
            TipoNumero::Contagem, false, true, kMaiorContagemPadronizacao};
}

int pproduto::contagemVista(const QLineEdit* campo) const {
    const NumeroDigitado n = lerNumeroDigitado(campo->text(), regraVista(campo));
    return n.ok() ? static_cast<int>(n.inteiro()) : 0;
}

bool pproduto::lerFichaGravada(const QString& codigo, std::optional<FichaProduto>& f) {
    try {
        f = carregarFicha(app_.mercado(), codigo);
    } catch (const DbError& e) {
        app_.dialogs().critical(QStringLiteral("Ocorreu o erro: ") + e.message());
        return false;
    }
    return true;
}

bool pproduto::carregarProduto(const QString& codigo) {
    std::optional<FichaProduto> f;
    if (!lerFichaGravada(codigo, f) || !f) return false;
    carregarcampos(*f);
    return true;
}

void pproduto::carregarcampos(const FichaProduto& f) {
    Ampulheta ampulheta;
    carregada_ = f;

    const QString impostos[] = {f.pis, f.cofins, f.ipi, f.cfop, f.genero, f.ncm};
    for (int r = 1; r <= 6; ++r)
        GRID_IMPOSTO->setText(r, 2, impostos[r - 1]);
    GRID_IMPOSTO->setText(5, 3, f.cest);
    // Rates and prices whole, as stored: a save with nothing typed writes back what it read.
    Text1[18]->setText(f.aliq_nac.toWholeString());
    Text1[19]->setText(f.aliq_imp.toWholeString());

    Text1[0]->setText(f.cod_produto);
    Text1[1]->setText(f.digito);
    Text1[2]->setText(f.descricao);
    Text1[3]->setText(f.fornecedor);
    Text1[4]->setText(f.grupo);
    Text1[5]->setText(f.unidade);
    Text1[6]->setText(f.situacao_tributaria);
    Text1[7]->setText(textoQuantidade(f.estoque_atual));
    Text1[8]->setText(textoQuantidade(f.estoque_minimo));
    Text1[9]->setText(textoValorLote(f.preco_compra));
    Text1[10]->setText(textoValorLote(f.preco_venda));
    Text1[11]->setText(f.descricao_abreviada);
    Text11->setText(textoNumero(f.limite_por_venda));
    Check6->setChecked(f.pede_supervisor);
    Text1[31]->setText(textoQuantidade(f.estoque_seguranca));
    Text1[22]->setText(textoNumero(f.salao));
    Text1[23]->setText(textoNumero(f.deposito));

    Text1[12]->setText(f.percentual_lucro ? textoNumero(*f.percentual_lucro) : QString());
    Text1[15]->setText(f.autorizacao);
    Text1[16]->setText(f.aplicacao);
    Text1[17]->setText(textoValorLote(f.preco_promocao));
    Text1[20]->setText(f.validade);
    {
        // Loading is no change of the promotion by the operator.
        const QSignalBlocker bloqueio(Check2);
        Check2->setChecked(f.promocao_ativa);
    }
    Text1[24]->setText(f.sif);
    Text1[25]->setText(f.abc_agora);
    Text1[26]->setText(dataNaTela(f.data_abc_agora));
    Check1->setChecked(f.etiqueta_grande);
    Text1[13]->setText(f.ultima_nota);
    Text1[14]->setText(f.ultima_serie);
    Text7[0]->setText(f.sazonalidade);
    Text7[1]->setText(f.sazonalidade);
    mostrarSazonalidades(f.sazonalidade);

    // The supplier as matched in the choice: its own entry, else the first that contains it;
    // a supplier not in the list is added to it. The box names the product's own supplier.
    const QString fornecedor = f.fornecedor.trimmed();
    int indice = -1;
    if (!fornecedor.isEmpty()) {
        indice = Combo1[0]->findText(fornecedor, Qt::MatchFixedString);
        for (int i = 0; indice < 0 && i < Combo1[0]->count(); ++i)
            if (Combo1[0]->itemText(i).toUpper().contains(fornecedor.toUpper())) indice = i;
        if (indice < 0) {
            Combo1[0]->addItem(fornecedor);
            indice = Combo1[0]->count() - 1;
        }
    }
    selecionar(Combo1[0], indice);
    fornecedor_carregado = indice < 0 ? QString() : Combo1[0]->itemText(indice).trimmed();
    Text1[3]->setText(fornecedor);

    const QString grupo = f.grupo.trimmed();
    indice = -1;
    for (int i = 0; indice < 0 && i < Combo1[1]->count(); ++i)
        if (Combo1[1]->itemText(i).trimmed() == grupo) indice = i;
    if (indice < 0) {
        Combo1[1]->addItem(grupo);
        indice = Combo1[1]->count() - 1;
    }
    selecionar(Combo1[1], indice);
    Text1[4]->setText(grupo);

    aplicarDireitos();
    if (Check4->isChecked()) {
        for (Grid* g : {grid1, grid2, grid3})
            g->setVisible(false);
    } else {
        preencherHistoricos();
    }
    atualizarGrid3();
    app_.state.modo_pesquisa = -1;
    sincronizarLista();
    mostrarPromocao();
    Text1[27]->setText(f.cliente_mais ? textoValorLote(*f.cliente_mais) : QString());
    atualizarMarkup();
    if (!Label8->text().isEmpty()) Label8->setText(Label8->text() + QStringLiteral(" %"));
    preencherVendidos();
    mostrarContagem();

    if (f.usa_composicao && f.na_composicao_baixei > 0)
        Command18->setText(QStringLiteral("Produto composto e restam %1 unidades")
                               .arg(textoNumero(f.na_composicao_baixei)));
    else
        Command18->setText(f.usa_composicao ? QStringLiteral("Produto composto")
                                            : QStringLiteral("Fazer composição"));
    preencherPrecosEspeciais(f.precos_especiais);
}

void pproduto::preencherHistoricos() {
    for (Grid* g : {grid1, grid2, grid3})
        g->setVisible(true);
    const int linhas = contagemVista(Text14);
    grid1->clear();
    grid1->setMaxRows(linhas);
    grid2->clear();
    grid2->setMaxRows(linhas);
    const QString codigo = Text1[0]->text();
    if (codigo.isEmpty()) return;
    const bool peso = unidadePeso(Text1[5]->text());
    const auto quantidade = [peso](std::optional<double> v) {
        return v ? QString::number(*v, 'f', peso ? 3 : 2) : QString();
    };
    try {
        apagarComprasSemProduto(app_.mercado());
    } catch (const DbError&) {
        // Rows that name no product never show: the purchases below are read all the same.
    }
    try {
        Database& db = app_.mercado();
        int r = 0;
        for (const LinhaCompra& c :
             historicoCompras(db, codigo, linhas, historicoComprasCompleto(app_.state))) {
            const bool semQuantidade = !c.quantidade && !c.qt_comprada;
            grid1->setRowTexts(++r,
                               {dataNaTela(c.data), c.fornecedor, c.preco.toString(),
                                quantidade(c.quantidade), quantidade(c.qt_comprada),
                                semQuantidade ? QString() : quantidade(c.atual()), c.nota_fiscal});
        }
        r = 0;
        const int dias = contagemVista(Text13);
        for (const LinhaPrecoVenda& v : historicoPrecosVenda(db, codigo, dias)) {
            if (r == linhas) break;
            grid2->setRowTexts(++r, {dataNaTela(v.data), v.preco.toString()});
        }
    } catch (const DbError&) {
        // A history that cannot be read stays as cleared.
    }
}

void pproduto::preencherVendidos() {
    GRID_VENDIDOS->clear();
    GRID_VENDIDOS->setMaxRows(0);
    const QString codigo = Text1[0]->text();
    if (codigo.isEmpty() || app_.state.modo_pesquisa != -1) return;
    VendasDiarias vendas;
    try {
        Database& db = app_.mercado();
        vendas = UltDias->isChecked()
                     ? vendasPorDia(db, codigo, app_.clock().today(), contagemVista(Text13))
                     : vendasRecentes(db, codigo);
    } catch (const DbError&) {
        return;
    }
    GRID_VENDIDOS->appendRow({QStringLiteral("TOTAL:"), textoQuantidade(vendas.total)});
    GRID_VENDIDOS->setBackColor(1, 2, Qt::yellow);
    for (const LinhaVendida& l : vendas.linhas)
        GRID_VENDIDOS->appendRow({dataNaTela(l.data), textoQuantidade(l.quantidade)});
}

void pproduto::preencherPrecosEspeciais(const std::vector<PrecoEspecial>& precos) {
    GRID_PRECOS_ESPECIAIS->clear();
    // Room for every price the product has, so that saving keeps them all, and a few free rows.
    GRID_PRECOS_ESPECIAIS->setMaxRows(std::max(10, static_cast<int>(precos.size()) + 5));
    int r = 0;
    for (const PrecoEspecial& p : precos)
        GRID_PRECOS_ESPECIAIS->setRowTexts(++r, {p.vendido_como, textoValorLote(p.preco),
                                                 textoNumero(p.quantidades), QStringLiteral("0")});
    GRID_PRECOS_ESPECIAIS->setActiveCell(1, 1);
}

void pproduto::LIMPAR() {
    Ampulheta ampulheta;
    GRID_VENDIDOS->clear();
    GRID_VENDIDOS->setMaxRows(0);
    GRID_PRECOS_ESPECIAIS->clear();
    GRID_PRECOS_ESPECIAIS->setMaxRows(5);
    app_.state.modo_pesquisa = 0;
    carregada_.reset();
    fornecedor_carregado.clear();
    aplicarDireitos();

    for (int i = 0; i < static_cast<int>(Text1.size()); ++i)
        if (Text1[i]) Text1[i]->clear();
    Check1->setChecked(false);
    {
        // Clearing is no change of the promotion by the operator.
        const QSignalBlocker bloqueio(Check2);
        Check2->setChecked(false);
    }
    mostrarPromocao();

    grid1->clear();
    grid2->clear();
    grid3->clear();
    grid3->setMaxRows(1);
    for (int r = 1; r <= 6; ++r)
        GRID_IMPOSTO->setText(r, 2, QString());
    GRID_IMPOSTO->setText(5, 3, QStringLiteral("cest:"));
}

void pproduto::mostrarPromocao() {
    const bool ativa = Check2->isChecked();
    Text1[17]->setEnabled(ativa);
    QPalette cores = Text1[17]->palette();
    cores.setColor(QPalette::Base, ativa ? kVerdeClaro : kBranco);
    Text1[17]->setPalette(cores);
    Check2->setText(ativa ? QStringLiteral("Prom. Ativada") : QStringLiteral("Prom. Desativada"));
}

RegraNumero pproduto::regraPrecoFicha(const QLineEdit* campo) const {
    const QString rotulo = campo == Text1[9]    ? QStringLiteral("P.Custo")
                           : campo == Text1[17] ? QStringLiteral("P.Promocional")
                                                : QStringLiteral("P.Venda");
    return {rotulo, TipoNumero::Dinheiro};
}

QLineEdit* pproduto::caixaPrecoVigente() const {
    return Check2->isChecked() ? Text1[17] : Text1[10];
}

std::optional<std::pair<Money, Money>> pproduto::custoEPrecoDigitados() const {
    QLineEdit* caixaPreco = caixaPrecoVigente();
    const NumeroDigitado custo = lerNumeroDigitado(Text1[9]->text(), regraPrecoFicha(Text1[9]));
    const NumeroDigitado preco = lerNumeroDigitado(caixaPreco->text(), regraPrecoFicha(caixaPreco));
    if (!custo.ok() || !preco.ok()) return std::nullopt;
    return std::pair{custo.dinheiro, preco.dinheiro};
}

void pproduto::atualizarMarkup() {
    Label8->clear();
    const std::optional<std::pair<Money, Money>> digitados = custoEPrecoDigitados();
    if (!digitados) return;
    const std::optional<double> markup = markupSobreCusto(digitados->first, digitados->second);
    if (!markup) return;
    Label8->setText(QString::number(*markup, 'f', 3));
    QPalette cores = Label8->palette();
    cores.setColor(QPalette::Window, *markup < 0 ? Qt::red : Qt::cyan);
    cores.setColor(QPalette::WindowText,
                   palette().color(*markup < 0 ? QPalette::HighlightedText : QPalette::ButtonText));
    Label8->setPalette(cores);
    QFont fonte = Label8->font();
    fonte.setBold(*markup < 0);
    Label8->setFont(fonte);
}

QStringList pproduto::textosMargem(std::optional<std::pair<Money, Money>> custoEPreco) {
    const std::optional<double> margem =
        custoEPreco ? margemSobreVenda(custoEPreco->first, custoEPreco->second) : std::nullopt;
    return {custoEPreco ? custoEPreco->first.toString() : QString(),
            custoEPreco ? custoEPreco->second.toString() : QString(),
            margem ? QString::number(*margem, 'f', 2) : QString()};
}

void pproduto::atualizarGrid3() {
    const std::optional<std::pair<Money, Money>> digitados = custoEPrecoDigitados();
    const std::optional<double> margem =
        digitados ? margemSobreVenda(digitados->first, digitados->second) : std::nullopt;
    grid3->setRowTexts(1, textosMargem(digitados));
    const bool negativa = margem && *margem < 0;
    grid3->setBackColor(1, 3, negativa ? QColor(Qt::red) : QColor());
    grid3->setForeColor(1, 3, negativa ? palette().color(QPalette::Window) : QColor(Qt::black));
}

void pproduto::selecionarUltVendas() {
    if (UltVendas->isChecked()) return;
    UltVendas->setChecked(true);
    preencherVendidos();
}

void pproduto::sincronizarLista() {
    if (sincronizar_lista == -1 || sincronizar_lista == 1) {
        const QString codigo = Text1[0]->text().trimmed();
        for (int i = 0; i < List1->count(); ++i) {
            if (codigoDoItem(List1->item(i)->text()) == codigo) {
                const QSignalBlocker bloqueio(List1);
                List1->setCurrentRow(i);
                break;
            }
        }
        sincronizar_lista = 0;
    }
    const int atual = List1->currentRow();
    const int total = List1->count();
    OUTRO[0]->setEnabled(atual > 0 && total > 1);
    OUTRO[1]->setEnabled(atual >= 0 && atual < total - 1 && total > 1);
}

void pproduto::mostrarContagem() {
    const int n = List1->count();
    Label17->setText(n == 0   ? QString()
                     : n == 1 ? QStringLiteral("1 ENCONTRADO")
                              : QStringLiteral("%1 ENCONTRADOS").arg(n));
}

} // namespace kv
