/*
 * Shows the recorded price changes of one product, chosen by description from a list of the whole
 * catalogue. carregar fills a light model behind Combo1 with descriptions and codes; the button
 * leads through ler to relendo, which confirms that the chosen product still exists and keeps its
 * code in codigoLido_. The base listing then takes its query from consulta, which depends on
 * codigoLido_ and not on the combo, and its cells from linha. An empty codigoLido_ therefore means
 * an empty listing.
 */
#include "pricing/TDPRECOS.h"

#include "common/aguarde.h"
#include "common/imprimirgrid.h"
#include "platform/ampulheta.h"
#include "platform/db.h"
#include "pricing/historico_precos.h"
#include "startup/app.h"

#include <QAbstractListModel>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <vector>

namespace kv {

// The product list behind Combo1: the description in sight, the code kept apart, so a catalogue
// of a hundred thousand products costs two strings each and no widget item.
class ListaProdutosModelo : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    // A flat list: a valid parent is a product row, and products have no children.
    int rowCount(const QModelIndex& pai = {}) const override {
        return pai.isValid() ? 0 : int(descricoes_.size());
    }
    QVariant data(const QModelIndex& indice, int papel) const override {
        // The row is checked against descricoes_ alone, so codigos_ must have the same length.
        if (!indice.isValid() || indice.row() >= int(descricoes_.size())) return {};
        const auto i = std::size_t(indice.row());
        if (papel == Qt::DisplayRole || papel == Qt::EditRole) return descricoes_[i];
        // codigoEscolhido reads the code through this role; it is never shown.
        if (papel == Qt::UserRole) return codigos_[i];
        return {};
    }
    // Replaces both lists inside one model reset, so attached views drop their old indexes and
    // never see descriptions paired with other codes. Entry i of one list must belong to entry i
    // of the other.
    void trocar(std::vector<QString> descricoes, std::vector<QString> codigos) {
        beginResetModel();
        descricoes_ = std::move(descricoes);
        codigos_ = std::move(codigos);
        endResetModel();
    }

private:
    std::vector<QString> descricoes_;
    std::vector<QString> codigos_;
};

TDPRECOS::TDPRECOS(App& app, ProcessRunner& processos, QWidget* parent)
    : Listagem(app, processos, QStringLiteral("TDPRECOS"), parent) {
    setWindowTitle(QStringLiteral("Fornecedores por Produto"));
    // The titles stand in the order of the columns selected in consulta.
    definirColunas({QStringLiteral("Data/Hora"), QStringLiteral("Fornecedor"),
                    QStringLiteral("Pr.Ven.Ant."), QStringLiteral("Pr.Cus.Ant"),
                    QStringLiteral("Pr.Ven.Atual"), QStringLiteral("Pr.Custo Atual")},
                   {140, 200, 90, 90, 90, 100});
    for (int c = 3; c <= 6; ++c)
        grid1->setColAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    setAbreFicha(false);
    setColunaDescricao(1);
    // A click on a cell shows the supplier of its row.
    connect(grid1, &Grid::cellClicked, this, [this](int linha, int) {
        // Row 0 is the title row and is passed over; column 2 is Fornecedor.
        if (linha > 0 && linha <= grid1->maxRows()) Label2->setText(grid1->text(linha, 2));
    });
    Label2->setFrameShape(QFrame::Box);
    Label2->setAutoFillBackground(true);
    Label2->setStyleSheet(QStringLiteral("background-color: #FFFFFF;"));

    Label1[0] = new QLabel(QStringLiteral("Produto para Listagem.."), this);
    Label1[0]->setObjectName(QStringLiteral("Label1(0)"));
    Label1[0]->setStyleSheet(QStringLiteral("font-weight: bold; color: #0000FF;"));
    // The hint bar is the listing's own.
    Label1[1] = nullptr;
    // The label is found by its exact text, so a change of wording in the base listing leaves
    // Label1[1] null; it has to be tested before use.
    for (QLabel* l : findChildren<QLabel*>())
        if (l->text() == QStringLiteral("Para ordenar, clique no título da coluna desejada."))
            Label1[1] = l;
    if (Label1[1]) Label1[1]->setObjectName(QStringLiteral("Label1(1)"));
    Combo1 = new QComboBox(this);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    // Sized by a fixed length: measuring every description of a large catalogue is slow.
    Combo1->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    Combo1->setMinimumContentsLength(50);
    // A plain drop-down list: the popup style walks every row before it opens.
    Combo1->setStyleSheet(QStringLiteral("QComboBox { combobox-popup: 0; }"));
    auto* vista = new QListView(Combo1);
    // The view may take one row's height for all, instead of measuring each product.
    vista->setUniformItemSizes(true);
    Combo1->setView(vista);
    produtos_ = new ListaProdutosModelo(Combo1);
    Combo1->setModel(produtos_);
    Command3 = new QPushButton(QStringLiteral("&L I S T A R"), this);
    Command3->setObjectName(QStringLiteral("Command3"));
    areaFiltros()->addWidget(Label1[0]);
    areaFiltros()->addWidget(Combo1, 1);
    areaFiltros()->addWidget(Command3);
    connect(Command3, &QPushButton::clicked, this, &TDPRECOS::ler);

    botaoSair()->setObjectName(QStringLiteral("Command1(3)"));

    // Comes last because it fills produtos_ and sets the current row of Combo1. No history is read
    // here.
    carregar();
}

void TDPRECOS::carregar() {
    QString erro;
    {
        // The inner block ends the Ampulheta before the error box at the end opens.
        Ampulheta ampulheta;
        std::vector<QString> descricoes;
        std::vector<QString> codigos;
        try {
            Database& db = banco();
            const QString sql = consultaListaProdutos();
            // The count sizes the vectors and the progress display. It does not limit the reading:
            // the loop runs until the query has no more rows, so a product added in between is
            // still taken.
            const qint64 total =
                db.scalar(QStringLiteral("SELECT COUNT(*) FROM PRODUTOS")).toLongLong();
            if (total > 0) {
                descricoes.reserve(std::size_t(total));
                codigos.reserve(std::size_t(total));
                Progresso progresso(app_, total);
                QSqlQuery q = db.stream(sql);
                while (proximaLinha(q)) {
                    progresso.avancar();
                    // The two lists grow in pairs. If the reading fails halfway, the rows already
                    // read stay matched and are still offered, followed by the error message.
                    descricoes.push_back(q.value(1).toString().trimmed());
                    codigos.push_back(q.value(0).toString().trimmed());
                }
            }
        } catch (const DbError& e) {
            erro = e.message();
        }
        produtos_->trocar(std::move(descricoes), std::move(codigos));
        // With no products the index is -1, which codigoEscolhido turns into an empty code.
        Combo1->setCurrentIndex(produtos_->rowCount() > 0 ? 0 : -1);
    }
    if (!erro.isEmpty()) app_.dialogs().critical(QStringLiteral("Ocorreu o erro: ") + erro);
}

QString TDPRECOS::codigoEscolhido() const {
    return Combo1->currentIndex() < 0 ? QString() : Combo1->currentData(Qt::UserRole).toString();
}

void TDPRECOS::ler() {
    relendo();
}

void TDPRECOS::relendo() {
    // Cleared first, so that no choice, a vanished product or a failed check all end in an empty
    // listing and never in the previous product's history.
    codigoLido_.clear();
    const QString codigo = codigoEscolhido();
    QString erro;
    try {
        if (!codigo.isEmpty() && descricaoProduto(banco(), codigo)) codigoLido_ = codigo;
    } catch (const DbError& e) {
        erro = e.message();
    }
    // The warning does not stop the method: the listing below still runs and empties the grid.
    if (!erro.isEmpty())
        app_.dialogs().warning(QStringLiteral("Ocorreu o erro:") + erro,
                               QString::fromUtf8(kTituloPellaro));
    // A product gone since the list was read lists nothing: the query then matches no row.
    Listagem::relendo();
}

Listagem::Consulta TDPRECOS::consulta() {
    // A query with the same six columns and a condition that is never true, so the base listing
    // follows its usual path and finds no rows.
    if (codigoLido_.isEmpty())
        return {QStringLiteral("SELECT DATA, FORNECEDOR, PRECOVENDAANTERIOR, PRECOCUSTOANTERIOR, "
                               "PRECOVENDAATUAL, PRECOCUSTOATUAL FROM TODOSOSPRECOS WHERE 1 = 0"),
                {}};
    const ConsultaHistorico c = consultaHistoricoPrecos(codigoLido_);
    return {c.sql, c.parametros};
}

std::optional<QStringList> TDPRECOS::linha(const QSqlQuery& registro) {
    return celulasHistorico(registro);
}

void TDPRECOS::imprimirgrid() {
    // The description is cut to 50 characters, then trimmed; ARROZ gives "Fornecedores por Produto
    // (ARROZ)".
    const QString titulo = windowTitle().trimmed() + QStringLiteral(" (") +
                           Combo1->currentText().left(50).trimmed() + QLatin1Char(')');
    kv::imprimirgrid(app_, processos_, *grid1,
                     impressaoGrade(QStringLiteral("TDPRECOS/imprimirgrid")), titulo,
                     destinoImpressao());
}

} // namespace kv
