/*
 * Builds the market and register tables in a new database, then puts each look-up by name to it
 * twice, once for the code found and once for the plan the engine reports.
 */
#include "registers/schema.h"
#include "startup/schema.h"

#include "support/test_store.h"

#include <gtest/gtest.h>

using namespace kv;
using kv::test::TestStore;

namespace {

// Groups and suppliers are named in products and looked up by name whatever its letter case;
// each look-up is an index search on both engines.
TEST(EsquemaMercado, RegisterNamesAreFoundWhateverTheirCaseThroughTheirIndexes) {
    TestStore store;
    Database db;
    ASSERT_TRUE(db.openShared(store.data("MERCADO.mdb"), Database::Open::Create));
    criarEsquemaMercado(db);
    criarEsquemaRegistros(db);
    db.exec("INSERT INTO GRUPOS (CODIGO, DESCRICAO) VALUES (1, 'Mercearia'), (2, 'BEBIDAS')");
    db.exec("INSERT INTO FORNECEDORES (CODIGO, RAZAOSOC, FANTASIA) VALUES "
            "(7, 'Camil Alimentos SA', 'Camil'), (8, 'Outro SA', 'Outro')");
    struct Caso {
        const char* sql;
        const char* nome;
        int codigo;
        const char* indice;
    };
    // The stored spelling is mixed in one group and all capitals in the other, so UPPER is needed
    // on both sides: without it on the column "MERCEARIA" would miss, and without it on the
    // parameter "bebidas" would.
    const Caso casos[] = {
        {"SELECT CODIGO FROM GRUPOS WHERE UPPER(DESCRICAO) = UPPER(?)", "MERCEARIA", 1,
         "GRUPOS_DESCRICAO"},
        {"SELECT CODIGO FROM GRUPOS WHERE UPPER(DESCRICAO) = UPPER(?)", "bebidas", 2,
         "GRUPOS_DESCRICAO"},
        {"SELECT CODIGO FROM FORNECEDORES WHERE UPPER(FANTASIA) = UPPER(?) LIMIT 1", "cAMIL", 7,
         "FORNECEDORES_FANTASIA"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(db.scalar(c.sql, {QString(c.nome)}).toInt(), c.codigo);
        const PlanoConsulta plano = db.plano(c.sql, {QString(c.nome)});
        EXPECT_TRUE(plano.indices.contains(c.indice)) << plano.texto.toStdString();
        // Naming the index is not enough by itself; the plan must also list no scan.
        EXPECT_TRUE(plano.varreduras.isEmpty()) << plano.texto.toStdString();
    }
}

} // namespace
