#pragma once

#include "platform/grid.h"
#include "registers/consulta_produtos.h"

#include <QWidget>
#include <array>
#include <optional>

class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;

namespace kv {

class App;

// "Pesquisa de Produtos": a read-only look-up of one product by its code or by a part of its
// description, stepping to the next or previous product whose description holds the same text.
// Its search state is its own: it hands nothing over and changes no shared state.
class pprod2 : public QWidget {
    Q_OBJECT
public:
    explicit pprod2(App& app, QWidget* parent = nullptr);

    // 0 code, 1 check digit, 2 description, 3 and 4 (hidden) supplier and group, 5 unit, 6 tax
    // situation, 7 and 8 stock, 9 and 10 prices, 11 short description, 12 margin, 13 and 14 last
    // invoice and series, 15 authorisation, 16 notes, 17 and 18 sales floor and store room, 19
    // days of validity.
    std::array<QLineEdit*, 20> Text1{};
    std::array<QComboBox*, 2> Combo1{}; // 0 suppliers, 1 groups
    QGroupBox* Frame1;                  // "Preços especiais"
    Grid* GRID1;
    QPushButton* Command1;               // "&Nova Pesquisa"
    std::array<QPushButton*, 2> OUTRO{}; // 0 "<< &Anterior", 1 "&Próximo >>"
    QPushButton* Command2;               // "&Sair"

    // The search state: 0 after a clear, -1 once a product is shown.
    int modoPesquisa() const { return modo_pesquisa_; }
    // 3 after a search by code, 1 after one by description, 0 before any.
    int indiceLista() const { return indice_lista_; }

protected:
    void showEvent(QShowEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void construirTela();
    void Form_Load();
    void LERCOMBO();
    void Limpar();
    void NovaPesquisa();
    void Sair();
    void pesquisarCodigo();
    void pesquisarDescricao();
    void OUTRO_Click(int indice);
    // Step 4 of a description search that found nothing.
    void semResultado();
    void mostrar(const ProdutoConsultado& p);
    void mostrarTiposPrecos();
    void naoCadastrado();
    void erro(const QString& descricao);

    App& app_;
    bool precosEspeciais_ = false;
    bool buscando_ = false;
    QString texto_;
    int indice_lista_ = 0;
    int modo_pesquisa_ = 0;
    std::optional<PosicaoDescricao> marcador_;
};

} // namespace kv
