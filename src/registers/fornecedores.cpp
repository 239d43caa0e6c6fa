#include "registers/fornecedores.h"

#include "platform/db.h"

namespace kv {

qint64 proximoCodigoFornecedor(Database& db) {
    return db.scalar(QStringLiteral("SELECT COALESCE(MAX(CODIGO), 0) + 1 FROM FORNECEDORES"))
        .toLongLong();
}

qint64 gravarFornecedor(Database& db, const NovoFornecedor& f) {
    // The write lock taken at once keeps two copies from taking the same code.
    Transaction t(db);
    const qint64 codigo = proximoCodigoFornecedor(db);
    db.exec(QStringLiteral("INSERT INTO FORNECEDORES (CODIGO, CGC, IE, RAZAOSOC, FANTASIA, "
                           "ENDERECO, BAIRRO, CIDADE, CEP, UF, telefone, FAX, contato, STATUS, "
                           "OBS) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {codigo, f.cgc.trimmed(), f.ie.trimmed(), f.razaosoc.trimmed(), f.fantasia.trimmed(),
             f.endereco.trimmed(), f.bairro.trimmed(), f.cidade.trimmed(), f.cep.trimmed(),
             f.uf.trimmed(), f.telefone.trimmed(), f.fax.trimmed(), f.contato.trimmed(),
             f.status.trimmed(), f.obs.trimmed()});
    t.commit();
    return codigo;
}

} // namespace kv
