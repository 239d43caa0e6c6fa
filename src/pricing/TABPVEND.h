#pragma once

#include "common/listagem.h"
#include "pricing/tabela_precos.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

namespace kv {

// "Tabela de Preços de Venda": the products of one group or of all, with stock, sale and
// promotion prices and, when the store uses them, each special-price kind's price; prints one
// group or every group in turn.
class TABPVEND : public Listagem {
    Q_OBJECT
public:
    TABPVEND(App& app, ProcessRunner& processos, QWidget* parent = nullptr);

    // `ler`: the listing under the chosen group and boxes.
    void relendo() override;
    // One printout of the listing, titled with the group.
    void imprimirgrid() override;
    // "&Imprimir": the listing on screen, or every group one after another.
    void imprimir();

    QComboBox* Combo1;
    QPushButton* Command3;
    QCheckBox* Check1;
    QCheckBox* Check2;
    QCheckBox* Check3;
    QPushButton* Command1[5] = {};

protected:
    Consulta consulta() override;
    std::optional<QStringList> linha(const QSqlQuery& registro) override;

private:
    FiltroTabelaPrecos filtro() const;

    QStringList tipos_;    // special-price kinds shown after the sixth column
    PrecosPorTipo precos_; // their prices for the listing being filled
};

} // namespace kv
