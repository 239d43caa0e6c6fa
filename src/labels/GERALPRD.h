#pragma once

#include "common/listagem.h"
#include "labels/geral_produtos.h"

#include <QHash>

class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;

namespace kv {

class EtiquetasServico;

// "Listagem Geral de Produtos": the catalogue, or one group's products, optionally only those
// of ticked seasons; description, unit, tax situation and label count corrected in the grid and
// stored at once; and the print queue of labels, shelf tags and posters for the rows given a
// label count.
class GERALPRD : public Listagem {
    Q_OBJECT
public:
    GERALPRD(App& app, ProcessRunner& processos, EtiquetasServico& etiquetas,
             QWidget* parent = nullptr);

    // "&Listar" and "&Reconstruir Listagem": the fill under the chosen filters.
    void relendo() override;
    // "Imprimir códigos": the selected rows' codes and descriptions on the grid printer.
    void ImprimirCodigos();

    QComboBox* Combo1;
    QListWidget* List1;
    QPushButton* Command3;
    QPushButton* Command4;
    QLabel* Label4;
    Grid* grid_oculto;
    QPushButton* Command1[11] = {};

protected:
    Consulta consulta() override;
    std::optional<QStringList> linha(const QSqlQuery& registro) override;

private:
    // The operator changed a cell: only that column goes to the product.
    void gravarCelula(int linha, int coluna);
    // The row's stored cells shown again and kept as read; a product no longer there: the whole
    // list read again.
    void relerLinha(int linha, const QString& codigo);
    // "Etiq. Impressora Térmica".
    void etiquetaTermica();
    // The row walk of a label or poster button.
    void imprimirLinhas(BotaoGeral botao);
    // "Marcar todos" and "Desmarcar todos": counts in the grid only.
    void marcarTodos();
    void desmarcarTodos();
    // The grid's rows with their counts, in order; none when a count is refused (said so).
    std::optional<std::vector<LinhaEtiqueta>> linhasContadas();

    EtiquetasServico& etiquetas_;
    QStringList marcadas_; // the seasons ticked when the fill began
    // Each listed product's row as read, by its code: a typed cell is written only over it.
    QHash<QString, QStringList> lidos_;
    bool enchendo_ = false;
};

} // namespace kv
