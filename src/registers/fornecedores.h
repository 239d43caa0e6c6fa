#pragma once

#include <QString>

namespace kv {

class Database;

// A new row of FORNECEDORES, in the order of the register's fields.
struct NovoFornecedor {
    QString cgc, ie, razaosoc, fantasia, endereco, bairro, cidade, cep, uf, telefone, fax, contato,
        status, obs;
};

// 1 + the highest supplier code.
qint64 proximoCodigoFornecedor(Database& db);
// Adds the supplier with the next code, taken inside the insert's transaction; returns the code.
// Throws DbError.
qint64 gravarFornecedor(Database& db, const NovoFornecedor& f);

} // namespace kv
