#pragma once

#include "labels/layouts_termica.h"
#include "platform/db.h"

#include <QWidget>
#include <array>

class QCheckBox;
class QComboBox;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

namespace kv {

class App;
class Grid;

// The printer set-up window "Impressora Térmica": chooses the Windows label printer (written
// to "C:\TVL\TERMICA.DAD"), edits the TSC and Datamax layouts of "TERMICA.MDB" and prints the
// installation notes of the printers' Windows drivers. Every closing button closes it; closing
// unloads it and shows the stock window again.
class TERMICA : public QWidget {
    Q_OBJECT
public:
    explicit TERMICA(App& app, QWidget* parent = nullptr);

    QTabWidget* SSTab1; // "&Impressoras", "&Datamax/Argox", "&TSC245"
    QTabWidget* SSTab2; // "Driver do Windows", "Datamax", "TSC", "Argox/Eltron"
    QTabWidget* SSTab3; // "Windows 95/98", "Windows XP"
    QListWidget* List1; // "(sem impressora)", then each printer: name " ON " port
    // The installation notes: Datamax 95/98, TSC, Argox/Eltron, Datamax XP.
    QPlainTextEdit* Text1;
    QPlainTextEdit* Text2;
    QPlainTextEdit* Text3;
    QPlainTextEdit* Text4;
    Grid* grid1;       // TSC layout: field name, value
    Grid* Grid2;       // Datamax layout
    QComboBox* Combo1; // TSC port
    QComboBox* Combo2; // Datamax port
    QCheckBox* Check1; // "Virar 180º" of the TSC layout
    QCheckBox* Check2; // and of the Datamax layout
    // "&Gravar e sair" (the Windows printer), "&Sair".
    std::array<QPushButton*, 2> Command1{};
    // "Imprimir" of the notes Text1, Text2, Text3, Text4.
    std::array<QPushButton*, 4> Command2{};
    // TSC: "G&ravar e sair", "&Padrao", "&Testar"; Datamax: "&Testar", "&Padrao",
    // "G&ravar e sair".
    std::array<QPushButton*, 6> Command3{};

protected:
    void showEvent(QShowEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;

private:
    // The controls of one layout tab.
    struct AbaLayout {
        TabelaTermica tabela;
        Grid* grade;
        QComboBox* portas;
        QCheckBox* virar;
        LayoutTermica lido{}; // the layout in use as read, for the save to compare
        // The port of the layout shown, the list entry it left selected and whether the
        // operator chose an entry since: a port the list does not hold is kept unless chosen.
        int portaMostrada = 0;
        int entradaMostrada = 0;
        bool portaEscolhida = false;
    };

    QWidget* criarAbaLayout(AbaLayout& aba, const QString& nomeGrade, const QString& nomeCombo,
                            const QString& nomeCheck, int gravar, int padrao, int testar);
    void Form_Load();
    void Form_Activate();
    void mostrarLayout(AbaLayout& aba, const LayoutTermica& layout);
    void gravarImpressora();
    // The tab's layout as its grid, port list and check box show it.
    LayoutTermica layoutDaAba(const AbaLayout& aba) const;
    // "&Testar": a test label with that layout.
    void testarLayout(const AbaLayout& aba);
    void gravarLayoutDaAba(AbaLayout& aba);
    void carregarPadrao(AbaLayout& aba);
    void imprimirNota(const QString& titulo, const QPlainTextEdit* nota);
    // The layout database, opened on first use; false when it cannot be opened.
    bool abrirBanco(QString* erro);

    App& app_;
    Database termica_;
    AbaLayout tsc_{};
    AbaLayout datamax_{};
};

} // namespace kv
