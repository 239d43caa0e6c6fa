#pragma once

#include "common/listagem.h"

#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

namespace kv {

class EtiquetasServico;
struct LinhaPrecalt;

// "Listagem de produtos com Preços Alterados": the products flagged as changed (or, with
// "Alterados em cotação", flagged by a quotation), of one group or of all; prints them or
// their labels and releases the marked rows, or every product at once.
class PRECALT : public Listagem {
    Q_OBJECT
public:
    PRECALT(App& app, ProcessRunner& processos, EtiquetasServico& etiquetas,
            QWidget* parent = nullptr);

    // "&Listar", also the label routines' way back.
    void Command3_Click();
    // Builds the list from the flag and the group chosen; marks are lost.
    void ler();
    // "&Imprimir " (once) / "Imprimir c/&cópia" (twice), then the release of the marked rows.
    void imprimir(int vezes);
    void imprimirgrid() override;
    // The list printed (the matrix copy under item 51); false when nothing went out.
    bool imprimirLista();
    // "Liberar &TODA a listagem": the rows listed, each released while its product keeps the
    // sale price shown; the others are named.
    void liberarTudo();
    // The record window coming back does not rebuild this list: "&Listar" does.
    void reconstruirListagem() override {}

    QLabel* Label1[3] = {};
    QComboBox* Combo1;
    QPushButton* Command3;
    QCheckBox* Check1;
    QLabel* Label2Total; // "Total: "
    QLabel* total;
    QPushButton* Command2; // "Prat.&1"
    QPushButton* Command4; // "Prat.&2"
    QPushButton* Command6; // "&Etiq.Impr.Térmica"
    QPushButton* Command5; // "Liberar &TODA a listagem"
    QPushButton* Command1[4] = {};

protected:
    Consulta consulta() override;
    std::optional<QStringList> linha(const QSqlQuery& registro) override;

private:
    std::vector<LinhaPrecalt> linhasPrecalt() const;
    // Releases the marked rows after a printout or labels (1: still changed, 2: released);
    // false when nothing was released.
    bool liberarMarcadas(int metodo);
    // What a release after a printout or shelf tags writes: the quotation list's rows join the
    // changed list (1), the changed list's rows leave it (2).
    int metodoLiberado() const;
    // Names the products the listing would show now that are not in `listados` (their codes
    // as column 1 shows them): flagged by another machine after the listing was read.
    void avisarNaoListados(const QStringList& listados);
    void prateleiras(bool segundoModelo);
    void etiquetaTermica();
    void cliqueCelula(int linha, int coluna);
    void cliqueTitulo(int coluna);

    EtiquetasServico& etiquetas_;
    bool marcarTodas_ = true; // what the next click on the title "X" does
};

} // namespace kv
