#pragma once

#include "platform/numero_digitado.h"
#include "product/ficha_produto.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace kv {

class App;

// The record's tab "&Troca", free of widgets: goods a customer brings back either go back on the
// shelf (a return: the stock grows) or are exchanged for the same product, which leaves the
// store again (an exchange: the stock falls). The tab collects such products in a list and
// applies the whole list at once.

// The entry of List2 for a product found: the code (12 digits), a blank, the check digit, a
// blank, the description. With a 12-digit code the description begins at character 16.
QString entradaTroca(const ItemLista& item);
// "Código" and "Descrição" of the grid10 row for an entry of List2: the code, a blank and the
// check digit (its first 14 characters for a 12-digit code), and 20 characters of the
// description's beginning.
QStringList colunasTroca(const QString& entrada);
// The product's code in a "Código" cell: the text before its first blank.
QString codigoDaLinhaTroca(const QString& celula);

// PROCURAR_PRODUTO: a text whose numeric value is above 0 is a code, any other a description.
bool buscaPorCodigo(const QString& texto);

// procurar_produto_POR_CODIGO: the text is a code typed with its EAN-13 check digit last.
struct CodigoTroca {
    enum class Leitura {
        Nenhuma,  // not a number above 0: nothing happens
        Recusada, // one character, a wrong check digit or no code: the field is emptied
        Valida,   // `codigo` holds the code zero-filled to 12 digits
    };
    Leitura leitura = Leitura::Nenhuma;
    QString codigo;
};
CodigoTroca lerCodigoTroca(const QString& texto);

// A "Quant." cell as typed, by the one reader of typed numbers: a quantity, an empty cell being
// 0 (the row is left out); a text that is not a number, or a negative, is refused with the
// message for the operator.
NumeroDigitado quantidadeTroca(const QString& celula);
// The rule quantidadeTroca reads with, for the window that reads a cell itself.
RegraNumero regraQuantidadeTroca();

// A row of grid10 as the operator left it.
struct LinhaTroca {
    QString codigo;       // "Código": the product's code, a blank and the check digit
    QString quantidade;   // "Quant." as typed
    bool entrada = false; // "Entrada" ticked: the goods return to stock
    bool saida = false;   // "Saída" ticked: the goods are handed to the customer
};

// EFETUAR_ALTERACOES: every row with a quantity above 0 (rounded as quantities are stored) and
// exactly one mark, in one transaction
// with the stock journal. A return adds the quantity to the stock, writes an NFISCAL stock-entry
// line and an audit record "Devolução ..."; an exchange takes it from the stock and writes a
// SAIDAS row whose origin is "Troca: " + date + " " + time. The sales floor moves with the stock
// when the stock is split (configuration item 28). Refused for operators who may not save
// products, when a quantity is refused and when a row's product no longer exists under its code
// (the message names the row's code); on any failure nothing is written
// and the message says why (empty when the audit routine has told the operator).
ResultadoFicha efetuarTrocas(App& app, const std::vector<LinhaTroca>& linhas);

} // namespace kv
