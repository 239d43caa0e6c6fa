#include "registers/Form_Produtos.h"

#include "common/periodo.h"
#include "common/ver_nota.h"
#include "platform/ampulheta.h"
#include "platform/db.h"
#include "platform/grid.h"
#include "platform/retorno_janela.h"
#include "product/ficha_produto.h"
#include "product/historico_fornecedores.h"
#include "registers/impostos_simplificados.h"
#include "startup/app.h"
#include "startup/utilities.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>

namespace kv {

namespace {

const QString kAbrir = QStringLiteral("Mais >>>>");
const QString kFechar = QStringLiteral("<<<< Menos");
constexpr int kLarguraFicha = 9210;
constexpr int kLarguraPainel = 13470;
// The purchase and sale-price panels show the newest 20 rows.
constexpr int kUltimos = 20;
constexpr int kColFornecedor = 2;
constexpr int kColNota = 7;
constexpr int kColMarca = 4;
constexpr int kLinhasPrecos = 10;

const QColor kAmareloPainelProdutos(255, 255, 0); // &H00FFFF
const QColor kVermelhoPainelProdutos(255, 0, 0);  // &H0000FF

QString textoQuantidadePainel(double q) {
    return QString::number(q, 'g', 15);
}

} // namespace

void Form_Produtos::ligarEventosPainel() {
    connect(Command2, &QPushButton::clicked, this, &Form_Produtos::Command2_Click);
    // Back from another window (the invoice viewer, another register) the panel is closed: it
    // may show what that window changed since.
    new RetornoJanela(*this, [this] {
        if (!Frame_mais->isVisible()) return;
        fecharPainel();
        AjustaPosicao();
    });
    connect(grid1, &Grid::cellDoubleClicked, this,
            [this](int linha, int) { grid1_DblClick(linha); });
    // The daily sales under their "TOTAL:" row and the profit row keep their order.
    GRID_VENDIDOS->setSortOnHeadingClick(false);
    grid3->setSortOnHeadingClick(false);
    // Special prices are typed in place; the fourth column marks a row for a quantity label.
    GRID_PRECOS_ESPECIAIS->setEditable(true);
    GRID_PRECOS_ESPECIAIS->setColType(kColMarca, CellType::CheckBox);
    GRID_PRECOS_ESPECIAIS->setSortOnHeadingClick(false);
}

void Form_Produtos::Command2_Click() {
    if (Command2->text() == kFechar) {
        fecharPainel();
    } else if (!Text1[0]->text().trimmed().isEmpty()) {
        QCoreApplication::processEvents();
        CarregarProdRelatorios();
        Frame_mais->show();
        definirLargura(kLarguraPainel);
        Command2->setText(kFechar);
    }
    AjustaPosicao();
}

void Form_Produtos::fecharPainel() {
    Frame_mais->hide();
    definirLargura(kLarguraFicha);
    Command2->setText(kAbrir);
}

void Form_Produtos::CarregarProdRelatorios() {
    Ampulheta ampulheta;
    const QString codigo = Text1[0]->text().trimmed();
    const bool peso = unidadePeso(Combo3->currentText());
    const auto quantidade = [peso](double q) { return QString::number(q, 'f', peso ? 3 : 2); };

    // Every grid is emptied first, so that a shorter history never shows rows of the product
    // shown before.
    for (Grid* g : {grid1, grid2, GRID_VENDIDOS}) {
        g->clear();
        g->setMaxRows(0);
    }
    Database& db = app_.mercado();
    // A code no product holds (one not saved yet, or deleted meanwhile) has no purchases, prices
    // or sales: rows a deleted product left under it are not the new product's.
    bool cadastrado = false;
    try {
        cadastrado =
            db.scalar(QStringLiteral("SELECT 1 FROM PRODUTOS WHERE COD_PRODUTO = ?"), {codigo})
                .isValid();
    } catch (const DbError&) {
        // Unread, the histories stay empty.
    }
    if (cadastrado) {
        try {
            // Every row, with or without an invoice number, newest first by date and time.
            const std::vector<LinhaCompra> compras =
                historicoCompras(db, codigo, kUltimos + 1, true);
            grid1->setMaxRows(static_cast<int>(compras.size()));
            int r = 0;
            for (const LinhaCompra& c : compras) {
                // Cost changes typed in a record have no quantities: their cells stay empty.
                const bool comQuantidades = c.quantidade && c.qt_comprada;
                grid1->setRowTexts(++r, {dataNaTela(c.data), c.fornecedor, c.preco.toString(),
                                         c.quantidade ? quantidade(*c.quantidade) : QString(),
                                         c.qt_comprada ? quantidade(*c.qt_comprada) : QString(),
                                         comQuantidades ? quantidade(c.atual()) : QString(),
                                         c.nota_fiscal});
            }
        } catch (const DbError&) {
            // A history that cannot be read stays empty.
        }
        try {
            const std::vector<LinhaPrecoVenda> precos = historicoPrecosVenda(db, codigo, kUltimos);
            grid2->setMaxRows(static_cast<int>(precos.size()));
            int r = 0;
            for (const LinhaPrecoVenda& v : precos)
                grid2->setRowTexts(++r, {dataNaTela(v.data), v.preco.toString()});
        } catch (const DbError&) {
        }
    }
    try {
        const VendasDiarias vendas = cadastrado ? vendasRecentes(db, codigo) : VendasDiarias{};
        GRID_VENDIDOS->setMaxRows(static_cast<int>(vendas.linhas.size()) + 1);
        GRID_VENDIDOS->setRowTexts(1,
                                   {QStringLiteral("TOTAL:"), textoQuantidadePainel(vendas.total)});
        GRID_VENDIDOS->setBackColor(1, 2, kAmareloPainelProdutos);
        int r = 1;
        for (const LinhaVendida& l : vendas.linhas)
            GRID_VENDIDOS->setRowTexts(++r,
                                       {dataNaTela(l.data), textoQuantidadePainel(l.quantidade)});
    } catch (const DbError&) {
    }

    const LucroPainel lucro =
        lucroPainel(Text1[3]->text(), Text1[5]->text(), Text1[6]->text(), Check1->isChecked());
    grid3->setMaxRows(1);
    grid3->setRowTexts(1, {lucro.custo, lucro.venda, lucro.margem});
    grid3->setBackColor(1, 3,
                        lucro.negativa ? kVermelhoPainelProdutos : palette().color(QPalette::Base));
    grid3->setForeColor(1, 3, lucro.negativa ? palette().color(QPalette::Base) : QColor(Qt::black));
    // The special prices came with the product and may hold unsaved edits: they stay.
}

void Form_Produtos::grid1_DblClick(int linha) {
    if (linha < 1 || linha > grid1->maxRows()) return;
    const QString fornecedor = grid1->text(linha, kColFornecedor).trimmed();
    const QString numero = grid1->text(linha, kColNota);
    // Stock adjustments and cost changes have no invoice to show.
    if (valorNumerico(numero) == 0) return;
    QString cnpj;
    try {
        cnpj = cnpjDaNota(app_.mercado(), fornecedor, numero).value_or(QString());
    } catch (const DbError&) {
        // The viewer searches by name and number alone.
    }
    {
        Ampulheta ampulheta;
        verNota(app_, {fornecedor, numero, QString(), cnpj});
    }
    app_.state.modo_abertura = 2;
    // Back from the viewer the register shows the record, the panel closed.
    fecharPainel();
    AjustaPosicao();
}

void Form_Produtos::mostrarPrecosEspeciais(const std::vector<PrecoEspecialTela>& precos) {
    GRID_PRECOS_ESPECIAIS->clear();
    // Room for every price the product has, so that a save keeps them all.
    GRID_PRECOS_ESPECIAIS->setMaxRows(std::max(kLinhasPrecos, static_cast<int>(precos.size())));
    int r = 0;
    for (const PrecoEspecialTela& p : precos)
        GRID_PRECOS_ESPECIAIS->setRowTexts(
            ++r, {p.vendidoComo, p.preco, p.quantidade, QStringLiteral("0")});
    GRID_PRECOS_ESPECIAIS->setActiveCell(1, 1);
}

void Form_Produtos::marcarPrecosEspeciais(const std::vector<PrecoEspecialTela>& precos) {
    Grid& g = *GRID_PRECOS_ESPECIAIS;
    for (int r = 1, n = 0; r <= g.maxRows() && n < int(precos.size()); ++r)
        if (!g.text(r, 1).trimmed().isEmpty())
            g.setChecked(r, kColMarca, precos[n++].marca == QLatin1String("1"));
}

std::vector<PrecoEspecialTela> Form_Produtos::lerPrecosEspeciais() const {
    std::vector<PrecoEspecialTela> precos;
    const Grid& g = *GRID_PRECOS_ESPECIAIS;
    for (int r = 1; r <= g.maxRows(); ++r) {
        if (g.text(r, 1).trimmed().isEmpty()) continue;
        precos.push_back({g.text(r, 1), g.text(r, 2), g.text(r, 3),
                          g.isChecked(r, kColMarca) ? QStringLiteral("1") : QStringLiteral("0")});
    }
    return precos;
}

} // namespace kv
