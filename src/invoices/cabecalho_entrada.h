#pragma once

#include "invoices/leitura_nfe.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <span>

class QComboBox;
class QEvent;
class QGridLayout;
class QLineEdit;
class QListView;
class QListWidget;
class QObject;
class QStringListModel;
class QWidget;

namespace kv {

class App;
class Database;

// What the XML entry window and the full typed entry window share: the header boxes Text1(0)
// to Text1(8) with the supplier searches and the posted-invoice check; with the simplified
// window too, the product pick list and the check list.
namespace cabecalho_entrada {

// The window's own routines that the header runs.
struct Rotinas {
    std::function<void()> ACEITAR;
    std::function<void()> LIBERAR;
    std::function<void()> PESQUISARNOTA;
    std::function<void()> LIMPAR;
    // The supplier found becomes the invoice's; the picker is filled again.
    std::function<void(qint64 codigo)> escolherFornecedor;
    std::function<void()> carregarFornecedores;
};

// A header box gained the focus: Text1(2) enabled and the box yellow; Text1(0) then clears the
// window, since a CNPJ typed anew starts a new invoice.
void Text1_GotFocus(std::span<QLineEdit* const> Text1, int index, const Rotinas& rotinas);

// A header box lost the focus: the supplier taken from the picker while the first three boxes
// are empty, then by box: the supplier searched by CNPJ (0) or name (1), the held copy looked up
// (2, with a CNPJ), "Nota já lançada." for a number, series and supplier posted before (3, also
// when empty: the window is cleared), the date normalised or "Data inválida!" (4), a value
// "0.00" right-aligned in 22 characters (5 to 8; a value that does not read is refused and
// the focus goes back to it). A database failure is shown as "Ocorreu o
// erro:".
void Text1_LostFocus(App& app, std::span<QLineEdit* const> Text1, const QComboBox* Combo1,
                     int index, const Rotinas& rotinas);

// The money boxes Text1(5) to Text1(8) read as typed numbers, each named by its caption (the
// box's accessible name): the first that does not read is shown, with the focus back in it, and
// false is returned.
bool valoresLegiveis(App& app, std::span<QLineEdit* const> Text1);

// A focus event of the header, from the window's event filter: the picker entered empties the
// CNPJ and the name; a header box entered or left is handed to `caixa` (its index, and whether
// it was entered). Switching to another window is no leaving of a box.
void focoDoCabecalho(QObject* objeto, QEvent* evento, std::span<QLineEdit* const> Text1,
                     QComboBox* Combo1, const std::function<void(int indice, bool entrou)>& caixa);

// pesqfor: the supplier whose CNPJ has the digits of Text1(0), its trade name into Text1(1).
// None: the supplier register is opened modally with the CNPJ handed over and locked, and
// nothing comes back: the picker is filled again, the window cleared, and the operator types
// the CNPJ again, which then finds the supplier saved.
void pesqfor(App& app, std::span<QLineEdit* const> Text1, const Rotinas& rotinas);
// pesqforNOME: the first supplier whose trade name starts with Text1(1), its CNPJ and trade name
// into Text1(0) and Text1(1); none: "Fornecedor não encontrado!" and the name typed again.
void pesqforNOME(App& app, std::span<QLineEdit* const> Text1, const Rotinas& rotinas);

// A pick-list line: the description in 30 characters, a blank, the code and its check digit in
// 13.
QString linhaList1(const QString& descricao, const QString& codigoDigito);
// The pick list's product lines: the products whose description starts with `inicio` (any
// case, read as a range of the description index), every product for an empty text, in
// description order.
QStringList linhasProdutos(Database& db, const QString& inicio);

// The pick list `List1`, hidden, over `modelo` (it can hold the whole catalogue: one string per
// product), in a fixed-width font, its keys seen first by `filtro`.
QListView* criarList1(QWidget* pai, QStringListModel* modelo, QObject* filtro);
// The check list `List2`, hidden, in a fixed-width font; its first line when it has problems.
QListWidget* criarList2(QWidget* pai);
inline const QString kCabecalhoList2 =
    QStringLiteral("Verifique os itens abaixo:   (DUPLO CLIQUE AQUI PARA OCULTAR)");

// The supplier tab's fields Text4(0) to Text4(14), captioned, from row `linha` of `grade`;
// Text4(0), the register's code, is read-only.
void criarCamposFornecedor(QGridLayout* grade, int linha, std::span<QLineEdit*, 15> Text4);

} // namespace cabecalho_entrada

} // namespace kv
