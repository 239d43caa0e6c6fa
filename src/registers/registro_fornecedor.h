#pragma once

#include "platform/numero_digitado.h"
#include "registers/fornecedores.h"

#include <QColor>
#include <QString>
#include <array>

class QGridLayout;
class QLineEdit;
class QObject;
class QWidget;

namespace kv {

class App;

// What the quick register and the record window share: their fifteen boxes Text1(0) to
// Text1(14) stand for the columns 0 to 14 of FORNECEDORES. A box a window shows in another kind
// of control (the quick register's notes, of several lines) is null here and left out by the
// functions below; the window reads and writes it itself.
using CaixasFornecedor = std::array<QLineEdit*, 15>;

// The box that has the focus, and the window colour it goes back to.
inline const QColor kAmareloFoco(0xFF, 0xFF, 0x00);
inline const QColor kCorJanela(0xFF, 0xFF, 0xFF);

// The "Dias p/entrega" box read as a count of days (empty reads 0).
NumeroDigitado lerDiasEntrega(const QString& texto);
// Whether a "Dias p/entrega" text may be stored: empty, or a count of days other than 0.
bool diasEntregaAceitos(const QString& texto);
// The check of the "Dias p/entrega" box: a refused text beeps, shows "Status deverá ser
// numérico." for 0 or the reader's message for a text that is no count, is emptied (or, with
// Recusado::Selecionar, kept and selected to be typed over) and keeps the focus. Returns whether
// the text passed.
enum class Recusado { Esvaziar, Selecionar };
bool conferirDiasEntrega(App& app, QLineEdit* caixa, Recusado recusado = Recusado::Esvaziar);

// The supplier typed in the boxes 1 to 14: an empty box gives one blank, as the columns keep
// no empty text, except the delivery days, which stay empty (NULL) or become their number.
Fornecedor fornecedorDasCaixas(const CaixasFornecedor& Text1);
// Each box shows column n of the supplier; a null column leaves its box empty. A text longer
// than its column's size is shown whole, so that a save never cuts it.
void mostrarFornecedor(const CaixasFornecedor& Text1, const Fornecedor& f);

// The name of the column at `posicao` (0 to 14).
QString colunaFornecedor(int posicao);
// Each box limited to the size of its column, or to the length of a longer text it holds.
void limitarCaixasFornecedor(const CaixasFornecedor& Text1);
// Builds the boxes into `layout` with their captions, in Tab's order: the hidden code, CNPJ,
// I.E., razão social, nome fantasia, endereço, bairro, cidade, CEP, UF, telefone, fax, contato,
// "Dias p/entrega" and OBS, not yet limited: a caller may hand texts over before the window
// limits them (limitarCaixasFornecedor). Returns the last box of that order.
QLineEdit* montarCaixasFornecedor(QWidget* janela, QGridLayout* layout, CaixasFornecedor& Text1);
// Which of the boxes `objeto` is (0 to 14); -1 for none of them.
int indiceCaixaFornecedor(const CaixasFornecedor& Text1, const QObject* objeto);
// The box's background.
void pintarCaixa(QWidget* caixa, const QColor& cor);

// The code as the hidden code box shows it ("0005").
QString codigoFornecedorTexto(qint64 codigo);

} // namespace kv
