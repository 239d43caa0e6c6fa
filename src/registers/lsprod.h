#pragma once

#include "platform/grid.h"

#include <QString>
#include <QWidget>

namespace kv {

class App;

// "Listagem de Produtos": a product picker. Every product by description, below a first line
// that asks for a new product; Enter or a double click hands the line's code over in
// `codigo_produto_atual` ("x-x--x-x" for a new product), Esc hands nothing.
class lsprod : public QWidget {
    Q_OBJECT
public:
    explicit lsprod(App& app, QWidget* parent = nullptr);

    Grid* GRID1;

    // The first line's texts.
    static QString novoProduto() { return QStringLiteral("(Cadastrar um novo produto)"); }
    static QString codigoNovoProduto() { return QStringLiteral("x-x--x-x"); }
    // The catalogue in description order, as the picker reads it.
    static QString consulta();

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void Form_Load();
    // The first product whose description begins with the letter; false when none does.
    bool irParaLetra(QChar letra);
    void escolher();
    void fechar();

    App& app_;
    DestaqueLinha destaque_;
};

} // namespace kv
