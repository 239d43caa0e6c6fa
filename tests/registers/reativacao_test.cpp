#include "platform/db.h"
#include "registers/loja_registros.h"
#include "registers/reativacao.h"
#include "support/auditoria_teste.h"
#include "support/banco_teste.h"
#include "support/linhas_teste.h"

#include <QDir>
#include <QSet>
#include <QSqlQuery>
#include <gtest/gtest.h>

using namespace kv;

namespace {

// The product table's column types by name; every other column holds text.
const QSet<QString> kInteiras{"PRECOCOMPRA",   "PRECOVENDA",
                              "METODO",        "ETIQUETAS",
                              "PROMOCAO",      "PROMOCAOATIVA",
                              "IMPRESSO",      "ULTPRECOVENDA",
                              "ULTPRECOCUSTO", "PRECOVENDAANTIGO",
                              "PRECOPROMOCAO", "ETIQUETAGRANDE",
                              "UNIT1",         "PRECO1",
                              "UNIT2",         "UNIT3",
                              "UNIT4",         "USA_COMPOSICAO",
                              "CLIENTE_MAIS",  "ALIQ_NAC",
                              "ALIQ_IMP",      "BASE_CALCULO_ICMS",
                              "VALOR_ICMS"};
const QSet<QString> kReais{"ESTOQUEATUAL",
                           "ESTOQUEMINIMO",
                           "PERCENTUALLUCRO",
                           "SALAO",
                           "DEPOSITO",
                           "SALAOB",
                           "DEPOSITOB",
                           "PRECO2",
                           "PRECO3",
                           "PRECO4",
                           "ESTOQUE_DE_SEGURANCA",
                           "NA_COMPOSICAO_BAIXEI",
                           "FCP",
                           "MVA"};

class ReativacaoTest : public test::LojaRegistros {
protected:
    // An inactive row with every column of the table filled, each with a value of its own.
    QHash<QString, QVariant> inativoCompleto(const QString& codigo) {
        QHash<QString, QVariant> valores;
        const QStringList colunas = db().columns(QStringLiteral("PRODUTOS_INATIVOS"));
        QStringList nomes, marcas;
        QVariantList params;
        for (qsizetype i = 0; i < colunas.size(); ++i) {
            const QString n = colunas.at(i).toUpper();
            QVariant v;
            if (n == "COD_PRODUTO")
                v = codigo;
            else if (n == "METODO")
                v = qlonglong(2);
            else if (kInteiras.contains(n))
                v = qlonglong(1000 + i);
            else if (kReais.contains(n))
                v = double(i) + 0.5;
            else
                v = QStringLiteral("T%1").arg(n);
            valores.insert(n, v);
            nomes << quoteIdentifier(colunas.at(i));
            marcas << "?";
            params << v;
        }
        db().exec(QStringLiteral("INSERT INTO PRODUTOS_INATIVOS (%1) VALUES (%2)")
                      .arg(nomes.join(", "), marcas.join(", ")),
                  params);
        return valores;
    }
    void inativo(const QString& codigo, const QString& descricao, double estoque = 3,
                 const QString& unidade = "UN") {
        db().exec("INSERT INTO PRODUTOS_INATIVOS (COD_PRODUTO, DIGITO, DESCRICAO, UNIDADE, "
                  "ESTOQUEATUAL, SALAO, DEPOSITO, PRECOCOMPRA, PRECOVENDA, METODO) "
                  "VALUES (?, '5', ?, ?, ?, 1, 2, 20000, 35000, 2)",
                  {codigo, descricao, unidade, estoque});
    }
    void ativo(const QString& codigo, const QString& descricao) {
        db().exec("INSERT INTO PRODUTOS (COD_PRODUTO, DIGITO, DESCRICAO, ESTOQUEATUAL, METODO) "
                  "VALUES (?, '1', ?, 9, 2)",
                  {codigo, descricao});
    }
    // Both tables and the invoice lines, to see what a run changed.
    QStringList estado() {
        QStringList e = test::linhasDaConsulta(
            db(), "SELECT COD_PRODUTO, DESCRICAO, ESTOQUEATUAL, METODO FROM PRODUTOS "
                  "ORDER BY COD_PRODUTO");
        e << "--";
        e << test::linhasDaConsulta(db(), "SELECT COD_PRODUTO, DESCRICAO, ESTOQUEATUAL FROM "
                                          "PRODUTOS_INATIVOS ORDER BY COD_PRODUTO, DESCRICAO");
        e << "--";
        e << test::linhasDaConsulta(db(), "SELECT CODPRODUTO FROM NFISCAL ORDER BY CODPRODUTO");
        return e;
    }
    QStringList auditoria() { return test::textosAuditoria(store); }
};

TEST_F(ReativacaoTest, EveryColumnComesBackByNameWithNoStockAndMarkedChanged) {
    const QHash<QString, QVariant> antes = inativoCompleto("789000000011");
    for (const char* c : {"CEST", "ALIQ_NAC", "ALIQ_IMP", "FCP", "MVA", "ORIGEM", "CST_IPI",
                          "CST_PIS", "CST_COFINS", "SALAO", "DEPOSITO", "CLIENTE_MAIS"})
        EXPECT_TRUE(antes.contains(c)) << c;

    const ResultadoReativacao r = reativarProdutos(app(), {"789000000011"}, false);
    ASSERT_TRUE(r.resultado.ok) << r.resultado.mensagem.toStdString();
    EXPECT_EQ(r.reativados, QStringList{"789000000011"});
    EXPECT_TRUE(r.conflitos.isEmpty());

    const QStringList colunas = db().columns("PRODUTOS");
    QStringList nomes;
    for (const QString& c : colunas)
        nomes << quoteIdentifier(c);
    QSqlQuery q = db().query(
        QStringLiteral("SELECT %1 FROM PRODUTOS WHERE COD_PRODUTO = ?").arg(nomes.join(", ")),
        {"789000000011"});
    ASSERT_TRUE(q.next());
    for (qsizetype i = 0; i < colunas.size(); ++i) {
        const QString n = colunas.at(i).toUpper();
        QVariant esperado = antes.value(n);
        // No stock, in either place it is split into.
        if (n == "ESTOQUEATUAL" || n == "SALAO" || n == "DEPOSITO") esperado = 0.0;
        if (n == "METODO") esperado = qlonglong(1);
        EXPECT_EQ(q.value(int(i)).toString(), esperado.toString()) << n.toStdString();
    }
    EXPECT_EQ(contar("SELECT COUNT(*) FROM PRODUTOS_INATIVOS"), 0);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM NFISCAL"), 0);
    EXPECT_EQ(auditoria(), QStringList{"789000000011 ATIVADO"});
}

struct CasoCodigo {
    const char* guardado;
    const char* pedido;
};

TEST_F(ReativacaoTest, AShortCodeIsFoundInEitherFormAndComesBackAsStored) {
    for (const CasoCodigo& c : {CasoCodigo{"123", "123"}, CasoCodigo{"123", "000000000123"},
                                CasoCodigo{"000000000123", "123"}}) {
        SCOPED_TRACE(std::string(c.guardado) + " / " + c.pedido);
        db().exec("DELETE FROM PRODUTOS");
        inativo(c.guardado, "CAFE D'OURO");
        const ResultadoReativacao r = reativarProdutos(app(), {c.pedido}, false);
        ASSERT_TRUE(r.resultado.ok) << r.resultado.mensagem.toStdString();
        EXPECT_EQ(r.reativados, QStringList{c.guardado});
        EXPECT_EQ(test::linhasDaConsulta(db(), "SELECT COD_PRODUTO, ESTOQUEATUAL, SALAO, "
                                               "DEPOSITO, METODO FROM PRODUTOS"),
                  QStringList{QString(c.guardado) + "|0|0|0|1"});
        EXPECT_EQ(contar("SELECT COUNT(*) FROM PRODUTOS_INATIVOS"), 0);
    }
}

TEST_F(ReativacaoTest, ACodeTheCatalogueHoldsIsKeptInactiveAndReported) {
    inativo("123", "CAFE ANTIGO");
    inativo("789000000022", "BISCOITO");
    ativo("000000000123", "CAFE NOVO");
    const ResultadoReativacao r = reativarProdutos(app(), {"123", "789000000022"}, false);
    ASSERT_TRUE(r.resultado.ok) << r.resultado.mensagem.toStdString();
    EXPECT_EQ(r.conflitos, QStringList{"123"});
    EXPECT_EQ(r.reativados, QStringList{"789000000022"});
    EXPECT_EQ(estado(), (QStringList{"000000000123|CAFE NOVO|9|2", "789000000022|BISCOITO|0|1",
                                     "--", "123|CAFE ANTIGO|3", "--"}));
    EXPECT_EQ(auditoria(), QStringList{"789000000022 ATIVADO"});
}

TEST_F(ReativacaoTest, TheRegisterAddsItsInvoiceLineOfNothingEntered) {
    inativo("789000000011", "ARROZ 5KG", 4, "FD");
    const ResultadoReativacao r = reativarProdutos(app(), {"789000000011"}, true);
    ASSERT_TRUE(r.resultado.ok) << r.resultado.mensagem.toStdString();
    EXPECT_EQ(test::linhasDaConsulta(db(), "SELECT CODPRODUTO, DESCRICAO, QTD, PRECOCUSTO, "
                                           "PRECOFINAL, UNIDADE, DATAENTRADA FROM NFISCAL"),
              QStringList{"789000000011|ARROZ 5KG|0|20000|35000|FD|" +
                          app().clock().today().toString("yyyy-MM-dd")});
}

TEST_F(ReativacaoTest, EachProductGetsItsOwnAuditAndCodesNoLongerInactiveArePassedOver) {
    inativo("789000000011", "ARROZ");
    inativo("789000000022", "BISCOITO");
    inativo("789000000033", "CAFE");
    const ResultadoReativacao r = reativarProdutos(
        app(), {"789000000033", "789000000099", " 789000000011 ", "789000000033", ""}, false);
    ASSERT_TRUE(r.resultado.ok) << r.resultado.mensagem.toStdString();
    EXPECT_EQ(r.reativados, (QStringList{"789000000033", "789000000011"}));
    EXPECT_EQ(auditoria(), (QStringList{"789000000033 ATIVADO", "789000000011 ATIVADO"}));
    EXPECT_EQ(estado(), (QStringList{"789000000011|ARROZ|0|1", "789000000033|CAFE|0|1", "--",
                                     "789000000022|BISCOITO|3", "--"}));
}

// Given by its code alone, a code with two inactive rows is not guessed at (the table has no
// order to tell the latest by): both rows stay and the code is named.
TEST_F(ReativacaoTest, ACodeDeactivatedTwiceIsLeftAloneWhenGivenByItsCodeAlone) {
    inativo("789000000011", "ARROZ VELHO", 1);
    inativo("789000000011", "ARROZ NOVO", 2);
    const QStringList antes = estado();
    const ResultadoReativacao r = reativarProdutos(app(), {"789000000011"}, false);
    ASSERT_TRUE(r.resultado.ok) << r.resultado.mensagem.toStdString();
    EXPECT_EQ(r.varios, QStringList{"789000000011"});
    EXPECT_TRUE(r.reativados.isEmpty());
    EXPECT_EQ(estado(), antes);
    EXPECT_TRUE(auditoria().isEmpty());
}

TEST_F(ReativacaoTest, AReadOnlyOperatorIsRefusedWithNothingWritten) {
    inativo("789000000011", "ARROZ");
    const QStringList antes = estado();
    for (int perfil : {0, 1}) {
        app().state.nivel_operador = perfil == 0 ? 0 : 2;
        if (perfil == 1) app().state.programa_alterar[0] = "13";
        const ResultadoReativacao r = reativarProdutos(app(), {"789000000011"}, true);
        EXPECT_FALSE(r.resultado.ok);
        EXPECT_EQ(r.resultado.mensagem, "Operador sem permissão para alterar produtos.");
        EXPECT_TRUE(r.reativados.isEmpty());
    }
    EXPECT_EQ(estado(), antes);
    EXPECT_TRUE(auditoria().isEmpty());
}

struct CasoFalha {
    const char* tabela;
    const char* evento;
    const char* condicao;
};

TEST_F(ReativacaoTest, AFailureOnAnyProductWritesNothingAtAll) {
    inativo("789000000011", "ARROZ");
    inativo("789000000022", "BISCOITO");
    const QStringList antes = estado();
    for (const CasoFalha& c :
         {CasoFalha{"PRODUTOS", "INSERT", "NEW.COD_PRODUTO = '789000000022'"},
          CasoFalha{"PRODUTOS", "UPDATE", "OLD.COD_PRODUTO = '789000000022'"},
          CasoFalha{"PRODUTOS_INATIVOS", "DELETE", "OLD.COD_PRODUTO = '789000000022'"},
          CasoFalha{"NFISCAL", "INSERT", "NEW.CODPRODUTO = '789000000022'"}}) {
        SCOPED_TRACE(std::string(c.tabela) + " " + c.evento);
        test::recusar(db(), c.tabela, c.evento, "disco cheio", c.condicao);
        const ResultadoReativacao r =
            reativarProdutos(app(), {"789000000011", "789000000022"}, true);
        test::permitir(db(), c.tabela);
        EXPECT_FALSE(r.resultado.ok);
        EXPECT_TRUE(r.resultado.mensagem.startsWith("Ocorreu o erro: "))
            << r.resultado.mensagem.toStdString();
        EXPECT_TRUE(r.resultado.mensagem.contains("disco cheio"));
        EXPECT_TRUE(r.resultado.mensagem.endsWith(" - produto 789000000022"))
            << r.resultado.mensagem.toStdString();
        EXPECT_EQ(r.resultado.icone, Dialogs::Icon::Critical);
        EXPECT_TRUE(r.reativados.isEmpty());
        EXPECT_EQ(estado(), antes);
        EXPECT_TRUE(auditoria().isEmpty());
    }
}

} // namespace

namespace {

TEST_F(ReativacaoTest, AnAuditThatCannotBeWrittenUndoesTheReactivation) {
    inativo("789000000011", "ARROZ");
    const QStringList antes = estado();
    // The month's audit file cannot be opened: a folder stands in its place.
    ASSERT_TRUE(QDir().mkpath(store.data(nomeArquivoAuditoria(app().clock().today()))));
    const ResultadoReativacao r = reativarProdutos(app(), {"789000000011"}, true);
    EXPECT_FALSE(r.resultado.ok);
    EXPECT_TRUE(r.resultado.mensagem.isEmpty()); // the audit routine has said why
    EXPECT_TRUE(r.reativados.isEmpty());
    EXPECT_FALSE(store.dialogs().messages.isEmpty());
    EXPECT_EQ(estado(), antes);
}

} // namespace
