#pragma once

#include "common/listagem.h"

class QComboBox;
class QLabel;
class QPushButton;

namespace kv {

class ListaProdutosModelo;

// "Fornecedores por Produto": every recorded change of one product's sale and cost prices, with
// its moment and supplier. The product is chosen by its description; nothing is listed until
// "&L I S T A R".
class TDPRECOS : public Listagem {
    Q_OBJECT
public:
    TDPRECOS(App& app, ProcessRunner& processos, QWidget* parent = nullptr);

    // Fills Combo1 with every product, by description then code, and selects the first.
    void carregar();
    // `ler` ("&L I S T A R", also "&Reconstruir Listagem"): the history of the chosen product;
    // a product no longer present lists nothing.
    void ler();
    void relendo() override;
    // The chosen product's code; empty when the list is empty.
    QString codigoEscolhido() const;
    // Titled with the caption and the chosen product's description.
    void imprimirgrid() override;

    QLabel* Label1[2];
    QComboBox* Combo1;
    QPushButton* Command3;

protected:
    Consulta consulta() override;
    std::optional<QStringList> linha(const QSqlQuery& registro) override;

private:
    ListaProdutosModelo* produtos_;
    QString codigoLido_;
};

} // namespace kv
