#pragma once

#include "registers/fornecedores.h"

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
// Writes over the supplier with the row's code those of its legal name, trade name, CGC and
// telephone that differ from `lida` (the row as read), each only while the supplier still holds
// what was read, and audits "Alteração do Fornecedor " + code + " " + legal name, in one
// transaction (an audit that fails undoes the change); a row as read writes and audits nothing.
// Alterado, Excluido or Recusada (the register's rules, the refusal in `recusa`): nothing
// written, nothing audited. Throws DbError, having written nothing.
GravacaoFornecedor alterarLinhaGeralFornecedores(App& app, const LinhaGeralFornecedor& lida,
                                                 const LinhaGeralFornecedor& linha,
                                                 RecusaFornecedor* recusa = nullptr);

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

// An item code as the listing shows it: the supplier's code for the item and the product it
// stands for.
struct CodigoDeItem {
    QString codigo;
    QString produto; // COD_PRODUTO, empty for NULL
};
// Deletes the supplier's rows with these item codes, each only while it still stands for the
// product listed, all in one transaction; another supplier's equal code stays. A code another
// machine removed already is passed over; one it pointed to another product since the listing
// stays, and is counted. Throws DbError, having deleted nothing.
struct ExclusaoCodigos {
    int excluidos = 0;
    int alterados = 0; // left: they stand for another product now
};
ExclusaoCodigos excluirCodigosDeItens(Database& db, qint64 fornecedor,
                                      const std::vector<CodigoDeItem>& codigos);

} // namespace kv
