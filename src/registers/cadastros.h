#pragma once

#include <QString>

class QLineEdit;

namespace kv {

struct RunState;

// The widest text each register column takes: the boxes and grid cells that edit a column are
// limited to it. Numbers count their digits, with the sign and the decimal point. 0 for a column
// that is not listed.
int tamanhoColuna(const QString& tabela, const QString& coluna);
// Puts a stored text into a box limited to `tamanho` (0: no limit). A longer text, written by
// another writer, widens the limit to its length: the box shows it whole and a save of the box
// as shown writes it back unchanged.
void mostrarNaCaixa(QLineEdit* caixa, const QString& valor, int tamanho);

// Whether the operator may write the registers (suppliers, groups, reasons and seasons): a
// level-0 operator only looks.
bool podeGravarCadastros(const RunState& s);
inline constexpr char kSemPermissaoCadastro[] = "Operador sem permissão para alterar cadastros.";

// A product code whose number is 0 names no product (no checkout sells code 0): the registers'
// code boxes refuse it, and their saves, with this message naming the box and what was typed.
QString mensagemCodigoZero(const QString& digitado);

} // namespace kv
