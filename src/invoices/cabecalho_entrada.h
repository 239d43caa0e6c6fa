#pragma once

#include "invoices/copias_nota.h"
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
class QTabWidget;
class QVBoxLayout;
class QWidget;

namespace kv {

class App;
class Database;
class Grid;

// What the XML entry window and the full typed entry window share: the first tab's header
// boxes Text1(0) to Text1(8) with the supplier searches and picker, a held copy's header and the
// posted-invoice check; with the simplified window too, the product pick list and the check
// list.
namespace cabecalho_entrada {

// The window's own routines that the header runs.
class Rotinas {
public:
    virtual void ACEITAR() = 0;
    virtual void LIBERAR() = 0;
    virtual void PESQUISARNOTA() = 0;
    virtual void LIMPAR() = 0;
    // The supplier found becomes the invoice's; the picker is filled again.
    virtual void escolherFornecedor(qint64 codigo) = 0;
    virtual void carregarFornecedores() = 0;
    // A header box entered or left, as focoDoCabecalho hands it over.
    virtual void Text1_GotFocus(int index) = 0;
    virtual void Text1_LostFocus(int index) = 0;

protected:
    ~Rotinas() = default;
};

// The frame both windows open with: their name, the caption "Cadastro de Notas Fiscais
// (ENTRADA)", the tabs and a first tab, not yet added, that starts with the header boxes under
// their captions. A box's caption without the run of dots that leads to the box ("Valor
// IPI....", not "V.Prod.") is the name its messages give it; the header boxes, the first nine,
// report their focus to the window's event filter.
struct AbaCabecalho {
    QTabWidget* SSTab1;
    QWidget* aba;
    QVBoxLayout* layout;
};
AbaCabecalho criarAbaCabecalho(QWidget* janela, const QString& nome, std::span<QLineEdit*> Text1,
                               std::span<const char* const> titulos);

// A header box gained the focus: Text1(2) enabled and the box yellow; Text1(0) then clears the
// window, since a CNPJ typed anew starts a new invoice.
void Text1_GotFocus(std::span<QLineEdit* const> Text1, int index, Rotinas& rotinas);

// A header box lost the focus: the supplier taken from the picker while the first three boxes
// are empty, then by box: the supplier searched by CNPJ (0) or name (1), the held copy looked up
// (2, with a CNPJ), "Nota já lançada." for a number, series and supplier posted before (3, also
// when empty: the window is cleared), the date normalised or "Data inválida!" (4), a value
// "0.00" right-aligned in 22 characters (5 to 8; a value that does not read is refused and
// the focus goes back to it). A database failure is shown as "Ocorreu o
// erro:".
void Text1_LostFocus(App& app, std::span<QLineEdit* const> Text1, const QComboBox* Combo1,
                     int index, Rotinas& rotinas);

// The money boxes Text1(5) to Text1(8) read as typed amounts in cents, each named by its caption
// (the box's accessible name): the first that does not read is shown, with the focus back in it,
// and false is returned.
bool valoresLegiveis(App& app, std::span<QLineEdit* const> Text1);

// A focus event of the header, from the window's event filter: a header box entered or left is
// handed to the window's Text1_GotFocus or Text1_LostFocus. Entering the picker leaves the
// supplier chosen (Tab passes through it): a supplier picked there replaces it (ACEITAR).
// Switching to another window is no leaving of a box.
void focoDoCabecalho(QObject* objeto, QEvent* evento, std::span<QLineEdit* const> Text1,
                     QComboBox* Combo1, Rotinas& rotinas);

// pesqfor: the supplier whose CNPJ has the digits of Text1(0), its trade name into Text1(1).
// None: the supplier register is opened modally with the CNPJ handed over and locked, and
// nothing comes back: the picker is filled again, the window cleared, and the operator types
// the CNPJ again, which then finds the supplier saved.
void pesqfor(App& app, std::span<QLineEdit* const> Text1, Rotinas& rotinas);
// pesqforNOME: the first supplier whose trade name starts with Text1(1), its CNPJ and trade name
// into Text1(0) and Text1(1); none: "Fornecedor não encontrado!" and the name typed again.
void pesqforNOME(App& app, std::span<QLineEdit* const> Text1, Rotinas& rotinas);

// ACEITAR: the supplier of the picker's current line (none on the first), `codigo` in the
// register, into Text1(0) and Text1(1) as the register has it (the line cuts the name to 20
// characters; a supplier no longer there, as the line shows it); then the rest of the header
// is opened.
void ACEITAR(App& app, std::span<QLineEdit* const> Text1, const QComboBox* Combo1, qint64 codigo,
             Rotinas& rotinas);
// LIBERAR: the boxes after the supplier and the item grid enabled, the focus on the number.
void LIBERAR(std::span<QLineEdit* const> Text1, QWidget* grid1);
// A held copy's header into the boxes, its amounts as the boxes show them; the CNPJ as the
// supplier register has it (the copy keeps the bare digits, posting and the supplier's listings
// look it up as the register writes it), that supplier the invoice's.
void mostrarCabecalhoCopia(App& app, std::span<QLineEdit* const> Text1,
                           const copias_nota::CabecalhoCopia& h, Rotinas& rotinas);
// While an invoice is entered, the stock window's caption refresh and automatic load wait.
void pausarEstoque(App& app);

// A pick-list line: the description in 30 characters, a blank, the code and its check digit in
// 13.
QString linhaList1(const QString& descricao, const QString& codigoDigito);
// The pick list's product lines: the products whose description starts with `inicio` (any
// case, read as a range of the description index), every product for an empty text, in
// description order.
QStringList linhasProdutos(Database& db, const QString& inicio);

// A barcode scanner types the code and Enter: Enter in the item grid's code cell finishes it and
// leaves it as Tab does, so that the code is looked up (`depois` runs next, when given); in
// the other cells Enter only finishes the typing.
void enterNoCodigoComoTab(Grid* grade, int colunaCodigo, std::function<void()> depois = {});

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
