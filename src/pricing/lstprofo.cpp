/*
 * Lists the products of the supplier picked in a combo box, or only those in shortage, and prints
 * that list. The constructor lays out the grid and the filters and fills the combo; relendo() then
 * does the listing, asking produtosDoFornecedor for the rows and putting them on the grid. The
 * supplier's name is stored at that moment, so the printed title follows the rows and not a later
 * choice in the combo. Database errors are kept as text and shown once the wait cursor's block has
 * ended.
 */
#include "pricing/lstprofo.h"

#include "common/aguarde.h"
#include "common/imprimirgrid.h"
#include "platform/ampulheta.h"
#include "platform/db.h"
#include "pricing/produtos_fornecedor.h"
#include "startup/app.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <memory>

namespace kv {

namespace {

const QString kJanelaLstprofo = QStringLiteral("lstprofo");

} // namespace

lstprofo::lstprofo(App& app, ProcessRunner& processos, QWidget* parent)
    : Listagem(app, processos, kJanelaLstprofo, parent) {
    setWindowTitle(QStringLiteral("Listagem de Produtos por Fornecedor"));
    resize(900, 560);
    grid1->setObjectName(QStringLiteral("GRID1"));
    // Widths in characters of the grid's font; columns 9 and 10 are kept out of sight.
    const double larguras[] = {10.87, 25.5, 6.12, 6.12, 7.62, 8, 4.62, 5.12};
    // Character widths become pixels rounded to the nearest: with a zero 7 pixels wide the factor
    // is 9.8, and the 10.87 of Código gives 107. There are eight widths for ten titles, because
    // the last two columns are hidden.
    const double caractere = QFontMetrics(grid1->font()).horizontalAdvance(QLatin1Char('0')) * 1.4;
    QList<int> pixels;
    for (double l : larguras)
        pixels << int(l * caractere + 0.5);
    definirColunas({QStringLiteral("Código"), QStringLiteral("Descrição"), QStringLiteral("Custo"),
                    QStringLiteral("Qt.Atual"), QStringLiteral("Últ.Compra"),
                    QStringLiteral("Venda Hoje"), QStringLiteral("%Luc"), QStringLiteral("Qt.Mín."),
                    QString(), QString()},
                   pixels);
    // Columns count from 1 here: 3 is Custo and 8 is Qt.Mín., while the purchase date in 5 is left
    // out.
    for (int c : {3, 4, 6, 7, 8})
        grid1->setColAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    grid1->setColHidden(9, true);
    grid1->setColHidden(10, true);
    grid1->verticalHeader()->hide();
    // The row under the cursor is painted, with no description echoed and no record opened.
    setAbreFicha(false);
    setColunaDescricao(0);
    Label2->hide();

    Label1 = new QLabel(QStringLiteral("Fornecedor...."), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Combo1 = new QComboBox(this);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Combo1->setMinimumContentsLength(40);
    Check1 = new QCheckBox(QStringLiteral("Que estão na quantidade mínima (falta)"), this);
    Check1->setObjectName(QStringLiteral("Check1"));
    areaFiltros()->addWidget(Label1);
    areaFiltros()->addWidget(Combo1, 1);
    areaFiltros()->addWidget(Check1);

    botaoReconstruir()->setObjectName(QStringLiteral("Command1"));
    botaoReconstruir()->setText(QStringLiteral("&Listar"));
    botaoImprimir()->setObjectName(QStringLiteral("Command2"));
    botaoSair()->setObjectName(QStringLiteral("Command3"));
    // "&Sair" also closes the progress window.
    disconnect(botaoSair(), &QPushButton::clicked, this, nullptr);
    // The connections from this button to the window were dropped just above, so a click leaves
    // the window through this handler alone.
    connect(botaoSair(), &QPushButton::clicked, this, [this] {
        sair();
        app_.windows().unload(QStringLiteral("aguarde"));
    });

    PREENCHEFORNECEDOR();
}

// When the read fails the combo stays empty with index -1, and relendo() then returns at once.
void lstprofo::PREENCHEFORNECEDOR() {
    QString erro;
    {
        Ampulheta ampulheta;
        Combo1->clear();
        try {
            Combo1->addItems(fantasiasFornecedores(banco()));
        } catch (const DbError& e) {
            erro = e.message();
        }
        Combo1->setCurrentIndex(Combo1->count() > 0 ? 0 : -1);
        Combo1->setFocus();
    }
    if (!erro.isEmpty()) app_.dialogs().critical(QStringLiteral("Ocorreu o erro: ") + erro);
}

void lstprofo::reconstruirListagem() {
    relendo();
}

void lstprofo::relendo() {
    const QString fornecedor = Combo1->currentText();
    if (fornecedor.trimmed().isEmpty()) return;
    QString erro;
    {
        Ampulheta ampulheta;
        grid1->clear();
        grid1->setMaxRows(0);
        std::unique_ptr<Progresso> progresso;
        std::vector<ProdutoFornecedor> produtos;
        try {
            // The first callback gets the number of links and creates the progress window; the
            // second dereferences it, so the count has to arrive before the first advance.
            produtos = produtosDoFornecedor(
                banco(), fornecedor, Check1->isChecked(),
                [this, &progresso](qint64 links) {
                    progresso = std::make_unique<Progresso>(app_, links);
                },
                [&progresso] { progresso->avancar(); });
        } catch (const DbError& e) {
            erro = e.message();
        }
        // Also reached after an error: produtos is then still empty, so the grid ends with no rows
        // under the new supplier's name.
        fornecedorListado_ = fornecedor;
        grid1->setMaxRows(int(produtos.size()));
        int linha = 0;
        for (const ProdutoFornecedor& p : produtos)
            grid1->setRowTexts(++linha, celulasProdutoFornecedor(p));
        if (produtos.empty()) Combo1->setFocus();
    }
    if (!erro.isEmpty()) app_.dialogs().critical(QStringLiteral("Ocorreu o erro: ") + erro);
}

Listagem::Consulta lstprofo::consulta() {
    // The rows come from produtosDoFornecedor, which folds each product's links into one.
    return {};
}

QString lstprofo::tituloRelatorio() const {
    return QStringLiteral("Produtos de ") + fornecedorListado_;
}

void lstprofo::imprimirgrid() {
    // The kv:: prefix is needed, since the plain name would find this method instead of the free
    // function.
    kv::imprimirgrid(app_, processos_, *grid1,
                     impressaoGrade(kJanelaLstprofo + QStringLiteral("/Command2")),
                     tituloRelatorio(), destinoImpressao());
}

} // namespace kv
