#pragma once

#include <QWidget>
#include <array>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace kv {

class App;

// The quick supplier register "Cadastro de Fornecedores": adds suppliers, nothing else. The
// invoice windows open it modally for a CNPJ they did not find (handed over in Text1(12), which
// they lock) or a trade name (Text1(2)), with `modo_abertura` = 1. Every close leaves
// `modo_fornecedor_nota` = 12; `retorno_cadastro` is the caller's and stays as it was.
class cfornec : public QWidget {
    Q_OBJECT
public:
    explicit cfornec(App& app, QWidget* parent = nullptr);

    // 0 code (hidden), 1 razão social, 2 trade name, 3 address, 4 district, 5 city, 6 postcode,
    // 7 state, 8 telephone, 9 fax, 10 contact, 11 state registration, 12 CNPJ, 13 delivery
    // days: column n of FORNECEDORES. The notes (column 14) take several lines: they are
    // Text1_14, and Text1[14] stays null.
    std::array<QLineEdit*, 15> Text1{};
    QPlainTextEdit* Text1_14 = nullptr;     // "OBS", object name "Text1(14)"
    std::array<QPushButton*, 2> Command1{}; // 0 "&Gravar", 1 "&Sair"

    // What the focus does as it enters and leaves box n; public for the callers' walks.
    void entrarCaixa(int n);
    // Returns whether the box's text passed its check.
    bool sairCaixa(int n);
    void Command1_Click(int indice);
    void LIMPAR();

protected:
    void showEvent(QShowEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void Form_Activate();
    void gravar();
    // "Este Fornecedor já está cadastrado!", the form cleared and the focus in the CNPJ box.
    void jaCadastrado();
    void focar(int n);
    // Box n: Text1[n], or the notes' editor for 14.
    QWidget* caixa(int n) const;

    App& app_;
    int data_1_preenchida = 0; // city
    int data_2_preenchida = 0; // UF
    bool tratando_ = false;    // focus moves of the window's own checks are no entries
};

} // namespace kv
