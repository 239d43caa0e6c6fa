#pragma once

#include "common/listagem.h"
#include "invoices/listagem_notas.h"

#include <QString>
#include <array>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QVBoxLayout;

namespace kv {

struct ImpressaoGrade;

// What both invoice listings share on the listing base: the period, supplier and group
// filters above the list, "Digite uma data!", one line per invoice in grid1 with its total in
// grid2, the printout with the total line and without the CNPJ column, and the viewer opened by
// a double click (`remontar`).
class JanelaListaNotas : public Listagem {
    Q_OBJECT
public:
    // The invoices of the period, when both dates are there.
    void relendo() override;
    // "&Listar": the same, the list then taking the focus.
    void reconstruirListagem() override;
    // "&Imprimir": the list with a total line under it, every column but the CNPJ.
    void imprimirgrid() override;
    // The viewer on the invoice of a line of `grade`: name, number, series and CNPJ from an
    // invoice grid, name and number only from the product-receipt grid.
    void remontar(const Grid& grade, int linha);

    std::array<QLineEdit*, 3> Text1{};
    QComboBox* Combo1;
    Grid* grid2;

protected:
    JanelaListaNotas(App& app, ProcessRunner& processos, const QString& nome,
                     const QString& rotuloPeriodo, const QString& rotuloOperador,
                     const QString& rotuloCnpj, QWidget* parent);

    Consulta consulta() override;
    std::optional<QStringList> linha(const QSqlQuery& registro) override;

    // The listing the next "&Listar" runs and whether its bonus invoices count.
    virtual ListaNotas lista() const = 0;
    virtual bool somarBonificacoes() const { return false; }
    virtual void mostrarTotal(Money total) = 0;
    // The title of the invoice list's printout.
    virtual QString tituloImpressao() const = 0;

    // The filters of a listing: false, after the message, when a date is missing.
    bool lerFiltro();
    // `grade` printed under the settings `cfg`, to the listing's print destination.
    void imprimir(const Grid& grade, const ImpressaoGrade& cfg, const QString& titulo);

    QVBoxLayout* layoutPrincipal() const;
    // The yellow hint above a grid whose lines open their invoice.
    static QLabel* dicaAbrirNota(QWidget* parent);

    FiltroNotas filtro_;
    // "Período:" + first date + " a " + last date, of the filters last read.
    QString periodo_;
    // The period and the bonus option of the list grid1 shows, which its printout describes
    // whatever was typed or ticked since.
    QString periodoListado_;
    bool bonificacoesListadas_ = false;
    // Whether the window waits for the viewer under the hourglass.
    bool ampulhetaNoVisualizador_ = false;

private:
    void preencherGrupos();
    // The listing under the filters read.
    void listar();

    std::optional<LinhasNotas> leitor_;
    Money total_;
};

// "Listagem de Notas Fiscais por DATA DE EMISSÃO": the invoices typed by an operator, by issue
// date.
class viewnota : public JanelaListaNotas {
    Q_OBJECT
public:
    viewnota(App& app, ProcessRunner& processos, QWidget* parent = nullptr);

protected:
    ListaNotas lista() const override { return ListaNotas::PorEmissao; }
    void mostrarTotal(Money total) override;
    QString tituloImpressao() const override;
};

} // namespace kv
