#pragma once

#include "platform/grid.h"
#include "pricing/alteracao_lote.h"

#include <QStringList>
#include <QWidget>
#include <vector>

class QCloseEvent;
class QLabel;
class QPushButton;
class QRadioButton;

namespace kv {

class App;
class ProcessRunner;
class EtiquetasServico;

// "Alteração por Lote": many products edited in one grid. The filter row `grid5` finds them,
// the repeat row `grid7` writes a value over a block of rows (or all), and "&Gravar" stores the
// changed rows of the list `grid4` in one transaction. `GRID6` keeps the rows as the search
// left them, in the list's order, for "&Desfazer".
class Form_ClientesEspeciais : public QWidget {
    Q_OBJECT
public:
    Form_ClientesEspeciais(App& app, ProcessRunner& processos, EtiquetasServico& etiquetas,
                           QWidget* parent = nullptr);

    // The list's columns.
    enum Coluna {
        kEt = 1,
        kCodigo,
        kDescricao,
        kFornecedor,
        kGrupo,
        kCusto,
        kVenda,
        kPromocao,
        kAtivada,
        kClienteMais,
        kAlterada, // hidden: "1" while the row has unsaved changes
        kChave,    // hidden: COD_PRODUTO as stored, the row's key
        kColunas = kChave
    };
    // The filter row's search cell and the repeat row's "Ativada" and apply cells.
    static constexpr int kCelulaPesquisar = 7;
    static constexpr int kRepetirAtivada = 7;
    // "&Gravar" with no row changed.
    static constexpr char kRepeticaoNaoAplicada[] =
        "Nada a gravar: nenhuma linha foi alterada. Para aplicar a linha Repetir, clique em "
        "\"Repetir\", no fim da linha, ou tecle Enter nela.";
    static constexpr char kNadaAlterado[] = "Nada a gravar: nenhuma linha foi alterada.";
    static constexpr int kCelulaRepetir = 10;

    // The click on the filter row's search cell.
    void pesquisar();
    // The click on the repeat row's apply cell.
    void repetir();
    // "&Gravar", "&Desfazer", "&Imprimir", "&Etiquetas".
    void gravar();
    void desfazer();
    void imprimir();
    void etiquetas();
    // The double click on a row: its product record.
    void alterar();

    // The tool tip of the repeat row's "Ativada" cell for its state.
    QString dicaAtivada() const;
    // The rows the next repeat or save covers: 0 for all.
    const GridBlock& selecao() const { return selecao_; }
    // Where "&Imprimir" prints: a printer's name or a ".pdf" path; empty for the current one.
    void setDestinoImpressao(const QString& destino) { destino_ = destino; }

    Grid* grid5;
    Grid* grid7;
    Grid* grid4;
    QLabel* Label5;
    QLabel* Label2[3] = {};
    QRadioButton* Option1[2] = {};
    QPushButton* Command1[5] = {};

protected:
    void closeEvent(QCloseEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void carregarListas();
    void celulaAlterada(int linha, int coluna);
    void selecaoMudou();
    void ordenar(int coluna);
    void mostrarSelecao();
    // Moves the active cell without the move counting as the operator's selection.
    void ativar(int linha, int coluna);
    QStringList linhaDaLista(int linha) const;
    void sair();

    App& app_;
    ProcessRunner& processos_;
    EtiquetasServico& etiquetas_;
    std::vector<QStringList> GRID6;
    // The products as last read or stored, in the list's order: what a save checks each row
    // still holds.
    std::vector<lote::Linha> lidas_;
    GridBlock selecao_;
    DestaqueLinha destaque_;
    bool movendo_ = false;
    QString destino_;
};

} // namespace kv
