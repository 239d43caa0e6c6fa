#pragma once

#include "common/listagem.h"
#include "stock/quantidade_minima.h"

#include <array>

class QCheckBox;
class QComboBox;
class QRadioButton;

namespace kv {

class App;
class ProcessRunner;

// "Listagem de Produtos em Quantidade Mínima e de Segurança": computes every product's minimum
// and safety quantities from its last 30 days of sales and its supplier's delivery days, and
// lists the products of a group and season whose stock is below either. A double click opens
// the product record, whose save lists again.
class qtdMprd : public Listagem {
    Q_OBJECT
public:
    qtdMprd(App& app, ProcessRunner& processos, QWidget* parent = nullptr);

    QComboBox* Combo1; // "Grupos"
    QComboBox* Combo2; // "Sazonais"
    // "Na quant. &Mínima", "Na quant. de &Segurança".
    std::array<QRadioButton*, 2> Option1{};
    QCheckBox* Check1;             // "E&xcluir Zerados e negativos na quantidade Mínima"
    QPushButton* Command3;         // "&Listar"
    QPushButton* gerarQuantidades; // Command1(4)

    // The listing's filters as the window shows them.
    FiltroQtdMprd filtro() const;
    // "&Gerar quantidade Mínima e de Segurança agora": asks, computes for the chosen group and
    // lists again.
    void gerar();

protected:
    Consulta consulta() override;
    std::optional<QStringList> linha(const QSqlQuery& registro) override;
    void closeEvent(QCloseEvent* evento) override;
};

} // namespace kv
