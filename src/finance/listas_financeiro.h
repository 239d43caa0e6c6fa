#pragma once

#include "finance/titulos.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace kv {

class Database;

// The coded list items of the finance windows: the shown text, 100 blanks, then the row's code,
// so that one item both shows and identifies a row. The code is read back from the item's last
// characters and the text from its first 100, trimmed. Item 0 of every list is a prompt that
// means nothing is chosen.
namespace listas {

inline constexpr int kLarguraTexto = 100;
inline constexpr char kPromptPlano[] = "(Selecione o plano de contas)";
inline constexpr char kPromptSubConta[] = "(Selecione a Sub conta)";
inline constexpr char kPromptPagamento[] = "(Selecione meio de pagamento)";
inline constexpr char kPromptFornecedor[] = "Selecione o Fornecedor";
inline constexpr char kPromptCliente[] = "(Selecione o Cliente)";

// A plan, sub-account or payment-method item: the text in upper case, 100 blanks, the code.
QString itemCodificado(const QString& texto, qint64 codigo);
// The numeric value of the item's last `ultimos` characters; 0 for a prompt or no number. The
// 100 blanks before the code let any width up to 100 read the whole code, so 64-bit keys read
// back with the default.
qint64 codigoDoItem(const QString& item, int ultimos = 20);
// The item's first 100 characters, trimmed.
QString textoDoItem(const QString& item);

// A supplier: FANTASIA left-aligned in 20 characters (cut), 100 blanks, CGC left-aligned in 20.
QString itemFornecedor(const QString& fantasia, const QString& cgc);
// A customer: `cliente` left-aligned in 37 characters (cut), 100 blanks, ID left-aligned in 10.
QString itemCliente(const QString& cliente, qint64 id);
// A stored party the list lacks, shown with its whole key: the window saves the stored key for
// it, not the item's last characters.
QString itemParteGuardada(const QString& descricao, const QString& chave, titulos::Familia f);
// The party's key of an item of the family's party list: the CNPJ (last 20 characters) or the
// customer's ID (last 10), trimmed; empty for the prompt.
QString chaveDaParte(const QString& item, titulos::Familia f);
// The prompt of the family's party list.
QString promptDaParte(titulos::Familia f);

// The rows of each list in the order it shows them, without the prompt (the finance database
// for the registers, the main database for suppliers, the customer database for customers).
// Only active register rows. Each throws DbError.
// Plans of the family (TIPO 0 or 1 for payables, 0 or 2 for receivables), by description.
QStringList planos(Database& financeiro, titulos::Familia f);
// Sub-accounts of plan `plano`, or of every plan when it is 0, by description.
QStringList subContas(Database& financeiro, qint64 plano);
QStringList formasPagamento(Database& financeiro);
// Suppliers by trade name.
QStringList fornecedores(Database& mercado);
// Customers by name.
QStringList clientes(Database& clientes);

} // namespace listas
} // namespace kv
