#pragma once

#include "common/handover.h"
#include "platform/grid.h"

#include <QSqlQuery>
#include <QString>
#include <QVariantList>
#include <QWidget>
#include <optional>

class QHBoxLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;

namespace kv {

class App;
class Database;
class ProcessRunner;

// What every listing window does, configured by each listing with its query, columns and
// buttons: fills its grid `grid1` from the query under the progress window, sorts by a column
// title click, highlights the current row and echoes its description in Label2, finds a row
// by what is typed in the search strip GRID500, opens the record of a row by a double click,
// rebuilds on "&Reconstruir Listagem" (Command1(2), also when a record window returns to it),
// prints with "&Imprimir" and closes with "&Sair".
class Listagem : public QWidget, public RetornoListagem {
    Q_OBJECT
public:
    // `nome` is the window's name in the registry and in `form_chamador`.
    Listagem(App& app, ProcessRunner& processos, const QString& nome, QWidget* parent = nullptr);

    const QString& nome() const { return nome_; }
    Grid* grade() const { return grid1; }

    // Rebuild: runs the query and fills the grid (`relendo`, then the fill).
    virtual void relendo();
    // "&Reconstruir Listagem": rebuilds and gives the grid the focus again.
    void reconstruirListagem() override;
    // Opens the record of the active row (double click); by default the product record.
    virtual void alterar();
    // "&Imprimir": the window's grid printout, titled with its caption.
    virtual void imprimirgrid();
    // "&Sair": unloads the window and shows the stock window.
    void sair();

    // Where the printout goes: a printer's name or a ".pdf" path; empty for the current printer.
    void setDestinoImpressao(const QString& destino) { destino_ = destino; }
    const QString& destinoImpressao() const { return destino_; }

    // "&Imprimir" (Command1(0)), "&Reconstruir Listagem" (Command1(2)) and "&Sair" (Command1(1)
    // unless the listing renames it).
    QPushButton* botaoImprimir() const { return imprimir_; }
    QPushButton* botaoReconstruir() const { return reconstruir_; }
    QPushButton* botaoSair() const { return sair_; }

protected:
    struct Consulta {
        QString sql;
        QVariantList parametros;
    };
    // The query of the listing, built from the window's filters.
    virtual Consulta consulta() = 0;
    // The cells of the row for the current record; no value skips the record. By default every
    // field as text, in the query's order.
    virtual std::optional<QStringList> linha(const QSqlQuery& registro);
    // The database the query runs on; the main database by default.
    virtual Database& banco();

    // Column titles (row 0 of the grid and of the search strip) and widths in pixels.
    void definirColunas(const QStringList& titulos, const QList<int>& larguras = {});
    // A listing with the sort bar alone: no row highlight, no echo in Label2, no record opened.
    void somenteOrdenacao();
    // The column whose text Label2 echoes for the current row (0: no echo).
    void setColunaDescricao(int coluna) { colunaDescricao_ = coluna; }
    // The label that shows the number of rows after each fill.
    void setContador(QLabel* contador) { contador_ = contador; }
    // The search strip above the list.
    void mostrarFaixaPesquisa();
    // Whether a double click opens a record (and the yellow bar says so, in its own words when
    // the record is not a product's).
    void setAbreFicha(bool abre, const QString& aviso = {});
    // The routine whose grid-printout settings "&Imprimir" uses ("imprimirgrid" by default).
    void setRotinaImpressao(const QString& rotina) { rotinaImpressao_ = rotina; }
    // Buttons of the row at the bottom, by their index in Command1.
    QPushButton* botao(int indice, const QString& texto);
    // Where a listing puts its filter controls, above the grid.
    QHBoxLayout* areaFiltros() const { return filtros_; }
    // Search: every cell back to the grid's colour, then the first row whose cell in `coluna`
    // begins with the text (case counts) becomes the active row, painted yellow.
    void pesquisar(int coluna, const QString& texto);

    App& app_;
    ProcessRunner& processos_;
    Grid* grid1;
    Grid* GRID500 = nullptr;
    QLabel* Label2;

private:
    // The cursor row yellow and its description in Label2; row 1 yellow when the focus leaves.
    void destacar(int linha);
    bool eventFilter(QObject* objeto, QEvent* evento) override;

    DestaqueLinha destaque_;
    QString nome_;
    QString destino_;
    QString rotinaImpressao_ = QStringLiteral("imprimirgrid");
    int colunaDescricao_ = 2;
    QLabel* contador_ = nullptr;
    QLabel* barraFicha_;
    QPushButton* imprimir_;
    QPushButton* reconstruir_;
    QPushButton* sair_;
    QVBoxLayout* layout_;
    QHBoxLayout* filtros_;
    QHBoxLayout* botoes_;
};

} // namespace kv
