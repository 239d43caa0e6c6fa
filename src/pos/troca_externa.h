#pragma once

// What the two exchange windows that no menu opens keep in the main database, and the product
// import of "nn" free of widgets.

#include "platform/db.h"

#include <QString>
#include <QTemporaryDir>
#include <stdexcept>

namespace kv {

class Paths;

// The checkout marks of the quick report (FASTRELMAQUINAS) and the product columns that only the
// external import writes (CODIGO_BARRAS and CST, in PRODUTOS and PRODUTOS_INATIVOS alike). Adds
// only what is missing; start-up runs it on every start, before its own column upgrade.
void criarEsquemaTrocaExterna(Database& db);

// A source that is no file, no database, or a database without the table produtoS_st.
class OrigemSemProdutos : public std::runtime_error {
public:
    OrigemSemProdutos() : std::runtime_error("produtoS_st") {}
};

// The local path of what the operator typed: a drive path ("C:\...") under the drive-C root, an
// absolute path as it is, any other under the program folder.
QString caminhoDigitado(const Paths& paths, const QString& digitado);

struct ResultadoImportacaoExterna {
    int importados = 0;
    int existentes = 0; // codes already in PRODUTOS (or twice in the source)
    int sem_codigo = 0; // rows without CODBARRA
};

// Another system's database, table produtoS_st, read through a copy of its file (SQLite would
// otherwise leave the source's journal changed).
class OrigemExterna {
public:
    // Throws OrigemSemProdutos when the file holds no such table or is no database.
    explicit OrigemExterna(const QString& arquivo);

    // Adds to PRODUTOS every product whose code is new, in one transaction: the code is the first
    // 12 characters of CODBARRA and its 13th the check digit, a shorter code being zero-filled to
    // 12 and given its EAN-13 check digit. Throws DbError when the import fails (nothing is kept
    // then).
    ResultadoImportacaoExterna importar(Database& mercado);

private:
    QTemporaryDir pasta_;
    Database fonte_;
};

} // namespace kv
