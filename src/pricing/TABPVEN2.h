#pragma once

#include "common/listagem.h"
#include "platform/money.h"

#include <QHash>
#include <QStringList>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace kv {

// "Tabela de Preços de Venda para Vendedores Externos": the products of one group or of all,
// with unit, sale price, cost and stock. "&Recalcular" raises the sale or the cost column by
// the seller's percentage for the printout only; typing a description or a sale price into a
// row stores that cell on the product.
class TABPVEN2 : public Listagem {
    Q_OBJECT
public:
    TABPVEN2(App& app, ProcessRunner& processos, QWidget* parent = nullptr);

    // "&Recalcular": the chosen price column raised by the percentage, on screen only.
    void recalcular();
    // "&Imprimir": the store's own plain layout when its name says so, else the grid print.
    void imprimir();
    void imprimirgrid() override;
    // The plain layout: header, 50 rows a page, each page a print job of its own on a printer
    // (one file of pages for a PDF); the preview window on a machine with no printer. False when
    // nothing could be printed.
    bool imprimirSimples();
    // The lines of each page of the plain layout, as printed, for the rows it chooses.
    QList<QStringList> paginasSimples() const;

    QComboBox* Combo1;
    QLabel* Label3;
    QLineEdit* Text1;
    QPushButton* Command2;
    QRadioButton* Option1[2] = {};
    QRadioButton* Option2[3] = {};
    QPushButton* Command1[5] = {};

protected:
    Consulta consulta() override;
    std::optional<QStringList> linha(const QSqlQuery& registro) override;
    void showEvent(QShowEvent* evento) override;

private:
    // The operator left a cell of the grid changed.
    void gravarCelula(int linha, int coluna);
    QStringList linhasImpressas() const;
    QStringList cabecalhoSimples(int pagina) const;

    QString ordem_ = QStringLiteral("DESCRICAO");
    // The description and sale price of each listed product as read, by COD_PRODUTO: what a
    // typed cell replaces (the grid's price may have been raised for the printout).
    struct LidoTabpven2 {
        QString descricao;
        Money venda;
    };
    QHash<QString, LidoTabpven2> lidos_;
};

} // namespace kv
