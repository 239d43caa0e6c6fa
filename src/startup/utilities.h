#pragma once

#include <QString>
#include <QStringView>

class QKeyEvent;
class QLineEdit;

namespace kv {

class Database;
class Dialogs;
struct RunState;

// The numeric value of a text as the program reads numbers typed or kept as text: blanks
// anywhere are skipped, then a sign, digits and one "." with more digits are taken, and
// reading stops at the first other character ("18T" is 18, "1 2" is 12, "12,5" is 12, "abc"
// and the empty text are 0). The one reader of such numbers for every window and routine.
double valorNumerico(QStringView texto);
// The same cut to a whole number (towards zero), within the range of int.
int valorInteiro(QStringView texto);

// A typed date as "dd/mm/yyyy". Accepts ddmmyy, dd/mm/yy, ddmmyyyy and dd/mm/yyyy, two-digit
// years being 20yy; anything else, and a day that does not exist, gives the empty text (the
// callers show their own message).
QString converter_data(const QString& digitada);
// The same from `data_digitada` into `data_convertida`.
void converter_data(RunState& s);
// Leaving a date box: the date typed is shown as "dd/mm/yyyy"; a text that is no date is said
// so (kDataInexistente) and the box emptied, never silently, and the box takes the focus back
// for the date to be typed again. False after such a text.
bool converterDataDaCaixa(Dialogs& dialogos, QLineEdit* campo);
inline constexpr char kDataInexistente[] = "A data \"%1\" não existe: digite-a de novo.";

// The text with the accented letters of the printers' table made plain, one letter for one,
// so that columns laid out before the call stay aligned; other characters stay.
QString tirar_acentos(const QString& texto);

// The digits of a text, however it is punctuated ("12.345.678/0001-90" -> "12345678000190").
QString somenteDigitos(const QString& texto);
// The same on `texto_sem_acento`, in place.
void tirar_acentos(RunState& s);

// The EAN-13 check digit of a product code, as one digit of text. An all-digit code is first
// zero-filled to 12 digits (a longer one keeps all its digits); any other code is taken as it
// is, its non-digits counting 0, so a code of blanks gives "0". An empty code has no digit:
// throws std::invalid_argument.
QString digito_ean13(const QString& codigo);

// The modulo-11 check digit of a text of digits, as one digit of text: the digits are weighted
// 2, 3, ... from the right, the weight going back to 2 after `pesoMaximo`, and a remainder below 2
// gives "0". CNPJ digits and the NF-e access key use the default 9; CPF digits never wrap
// (pesoMaximo 11).
QString digitoModulo11(QStringView digitos, int pesoMaximo = 9);

// What the windows' DIGITOVERIFICADOR does to `codigo_produto_atual` (or to a code of its own):
// the code is replaced by its check digit. With CodigoEmBranco::Manter an empty or blank code
// is left as it is; with CodigoEmBranco::Erro an empty code throws as digito_ean13 does.
enum class CodigoEmBranco { Erro, Manter };
void DIGITOVERIFICADOR(QString& codigo, CodigoEmBranco emBranco);

// Key filter of the price and quantity fields: the key code to keep, 0 to swallow the key.
// Digits and backspace pass; when a decimal point is allowed, the first "," or "." typed
// becomes "." and a later one passes as typed, so that "1.500,00" reaches the number's reader
// whole; any other key is swallowed.
int filtrar_tecla_numerica(int tecla, bool pontoPermitido, const QString& textoAtual);
// The same rule for a key pressed in a number box: true when the key was swallowed or typed as
// "." here, false when the box takes it as it is. Keys without a character and the editing
// shortcuts (Ctrl+A, Ctrl+V, whose text some systems give as the letter) pass; a "." already
// in the selection the key replaces does not count.
bool filtrar_tecla_numerica(QLineEdit* caixa, const QKeyEvent* tecla, bool pontoPermitido);

// Month names, days per month (February by the two-digit year `ano_2digitos`, "00" being a
// leap year) and weekday names. A year that is not a number throws std::invalid_argument and
// leaves the lists as they were.
void preencher_meses(RunState& s);

// Waits the given seconds while the windows go on processing their events.
void esperar(double segundos);

// The SEQUENCIA (as text) of the first ALIQUOTA row, in SEQUENCIA order, whose CST or CSOSN
// has the numeric value of the code and, except for the codes 60 and 500 (tax already charged
// by substitution), whose CORRESPONDENTE has the numeric value of the ICMS rate; "1" when no row
// matches or there is no table. Numeric values are read as far as the text is a number
// ("18T" is 18, "FF" is 0); an empty CST, CSOSN or CORRESPONDENTE matches nothing, and neither
// does an empty code or rate.
QString sequencia_aliquota(Database& db, const QString& codigo, const QString& aliquota);
// The SEQUENCIA of the first ALIQUOTA row, in SEQUENCIA order, whose CSOSN has the value of the
// code; "1" when there is none, when the code is not a whole number or there is no table.
QString sequencia_por_csosn(Database& db, const QString& codigo);

} // namespace kv
