#pragma once

#include <QVariantList>
#include <QWidget>
#include <array>
#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListView;
class QPushButton;
class QStandardItemModel;

namespace kv {

class App;
class Grid;

// The poster window "Cartaz": every product in a list, the poster settings in GRID1 (stored in
// CARTAZ), and the posters, shelf tags and barcode labels of the selected products. Every
// showing loads the stored settings again; closing unloads it and shows the stock window.
class CARTAZ : public QWidget {
    Q_OBJECT
public:
    explicit CARTAZ(App& app, QWidget* parent = nullptr);

    Grid* GRID1;           // the settings: caption, value; rows 1 to 27
    QListView* List1;      // the products, 75-character lines, sorted
    QLabel* Label1;        // the list's header
    QPushButton* Command1; // "&Gravar configuração acima"
    // 0 "Cartaz 1", 1 "Prateleiras 1", 2 "Imprimir Cód. EAN Pimaco 6080", 3 "&Sair",
    // 4 "Prateleiras 2", 5 "Cartaz 2", 6 "Cartaz 3", 7 "Imprimir Código de barras".
    std::array<QPushButton*, 8> Command2{};
    QLineEdit* Text1;  // "N. inicial da etiqueta"
    QLineEdit* Text2;  // "Qtd de etiqueta"
    QCheckBox* CheckP; // "Com Preço"

protected:
    void showEvent(QShowEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;

private:
    void Form_Load();
    void Form_Activate();
    void Command1_Click();
    void Command2_Click(int indice);
    // The codes of the selected lines, in list order.
    std::vector<QString> selecionados() const;
    // "Ocorreu o erro: " and the reason.
    void mostrarErro(const QString& erro);

    App& app_;
    // Each line keeps its product's stored code (kPapelCodigoCartaz).
    QStandardItemModel* linhas_;
    // The stored settings row as the last showing or save read it: the save compares it.
    QVariantList lido_;
};

} // namespace kv
