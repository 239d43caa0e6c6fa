#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <vector>

namespace kv {

class App;
class Database;

// The general supplier listing: code, legal name, trade name, CGC and telephone of every
// supplier, by legal name.
QString consultaGeralFornecedores();

// Brings every stored CGC that has fourteen characters once its separators are taken out into
// the CNPJ mask. Only the rows not in the mask yet are written, all in one transaction, each
// only if it still holds what was read; a CPF and any other length stay as stored. Returns the
// rows rewritten. Throws DbError, having written nothing.
int normalizarCnpjsFornecedores(Database& db);

// The four columns the general listing edits of one supplier.
struct LinhaGeralFornecedor {
    qint64 codigo = 0;
    QString razaosoc, fantasia, cgc, telefone;
};
// Writes the row's legal name, trade name, CGC and telephone over the supplier with its code and
// audits "Alteração do Fornecedor " + code + " " + legal name, in one transaction (an audit that
// fails undoes the change). Returns the rows changed: 0 when no supplier has the code, nothing
// audited. Throws DbError, having written nothing.
int alterarLinhaGeralFornecedores(App& app, const LinhaGeralFornecedor& linha);

// A supplier as the item-code listing offers it.
struct FornecedorCodigos {
    qint64 codigo = 0;
    QString fantasia;
};
// Every supplier by trade name (then code).
std::vector<FornecedorCodigos> fornecedoresPorFantasia(Database& db);
// The entry of the supplier list: the trade name left-justified in exactly 50 characters, then
// the code.
QString entradaFornecedorCodigos(const FornecedorCodigos& f);
// The code of an entry: the number from its 51st character (0 when there is none).
qint64 codigoDaEntradaFornecedor(const QString& entrada);

// The item codes of one supplier (bound value: the supplier's code) by the supplier's code for
// the item: CODIGOESPECIAL, COD_PRODUTO and the product's description, NULL when no product has
// the code less its check digit.
QString consultaCodigosEspeciais();

// Deletes the supplier's rows with these item codes, all in one transaction; another supplier's
// equal code stays. Returns the rows deleted. Throws DbError, having deleted nothing.
int excluirCodigosEspeciais(Database& db, qint64 fornecedor, const QStringList& codigos);

} // namespace kv
