#pragma once

#include "common/listagem.h"
#include "platform/db.h"
#include "pricing/arredondamento.h"
#include "pricing/reajuste.h"

#include <QHash>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace kv {

// "Reajuste de preços em percentual": the sale price or cost of the listed products raised or
// lowered by a percentage, the cents ended as the rounding rules say; "&Gravar" stores the list
// as it was computed.
class lrejperc : public Listagem {
    Q_OBJECT
public:
    lrejperc(App& app, ProcessRunner& processos, QWidget* parent = nullptr);

    // "&Listar".
    void listar();
    void relendo() override;
    // "&Reajustar preços usando -->": the new prices on the grid only.
    void reajustar();
    // "&Gravar": the computed list stored in one go.
    void gravar();
    void imprimirgrid() override;
    // A double click takes the row off the list; it opens no record.
    void alterar() override;
    void retirar(int linha);

    // What the last computation used; none before one or after the list was rebuilt.
    const std::optional<ParametrosReajuste>& calculado() const { return calculado_; }

    QLabel* Label1[4] = {};
    QLineEdit* Text2;
    QComboBox* Combo1;
    QCheckBox* Check1;
    QPushButton* Command3;
    QLabel* Label3;
    QLineEdit* Text1;
    QComboBox* Combo2;
    QPushButton* Command2;
    QRadioButton* Option1[2] = {};
    QCheckBox* Check3;
    QCheckBox* Check2;
    QPushButton* Command1[5] = {};
    QLabel* Contagem;

protected:
    Consulta consulta() override;
    std::optional<QStringList> linha(const QSqlQuery& registro) override;
    void showEvent(QShowEvent* evento) override;

private:
    // Computes row `r`; false when its readjust is refused.
    bool calcularLinha(const ParametrosReajuste& p, int r);
    // The prices of each listed product exactly as read (the grid shows them to cents), by
    // COD_PRODUTO: what the save checks the rows still hold.
    struct PrecosLidos {
        Money custo;
        Money venda;
        Money clienteMais;
    };
    QHash<QString, PrecosLidos> lidos_;
    bool primeiro_foco_ = false;
    Database arredonda_;
    ListaArredondamento regras_;
    std::optional<ParametrosReajuste> calculado_;
};

} // namespace kv
