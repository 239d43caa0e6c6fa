#include "registers/cprodut_lista.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace kv::test {
namespace {

LinhaListaCadastro linha(const char* codigo, const char* digito, const char* descricao) {
    LinhaListaCadastro l;
    l.cod_produto = QString::fromUtf8(codigo);
    l.digito = QString::fromUtf8(digito);
    l.descricao = QString::fromUtf8(descricao);
    return l;
}

// The model writes its entries only when asked, but each column must list them in the order of
// their own text, as lists sorted by their text would.
TEST(ModeloListaCadastro, EachColumnIsInTheOrderOfItsEntries) {
    const std::vector<LinhaListaCadastro> linhas = {
        linha("789100000002", "3", "abc"), linha("000000000123", "0", "ABC D"),
        linha("123", "5", "ABC"),          linha("789100000001", "7", "ÁGUA MINERAL 500ML"),
        linha("000000000124", "1", "ABC"), linha("1234", "", "ARROZ 5KG"),
    };
    ModeloListaCadastro modelo;
    modelo.preencher(linhas);
    ASSERT_EQ(modelo.rowCount(), 6);

    QStringList porCodigo, porDescricao;
    for (const LinhaListaCadastro& l : linhas) {
        porCodigo << entradaPorCodigo(l);
        porDescricao << entradaPorDescricao(l);
    }
    porCodigo.sort();
    porDescricao.sort();
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(modelo.entrada(0, i), porCodigo.at(i)) << i;
        EXPECT_EQ(modelo.entrada(1, i), porDescricao.at(i)) << i;
    }

    // A typed beginning finds the first entry that starts with it.
    const int abc = modelo.primeiraNaoMenor(1, QStringLiteral("ABC "));
    EXPECT_TRUE(modelo.entrada(1, abc).startsWith(QStringLiteral("ABC "))) << abc;
    EXPECT_EQ(abc, porDescricao.indexOf(porDescricao.filter(QStringLiteral("ABC ")).first()));
    const int codigo = modelo.primeiraNaoMenor(0, QStringLiteral("0000000001241"));
    EXPECT_TRUE(modelo.entrada(0, codigo).startsWith(QStringLiteral("0000000001241")));
}

} // namespace
} // namespace kv::test
