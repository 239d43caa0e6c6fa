#include "invoices/copias_nota.h"

#include "platform/db.h"
#include "platform/grid_model.h"
#include "setup/loja.h"
#include "support/banco_teste.h"
#include "support/test_store.h"

#include <QSqlQuery>
#include <functional>
#include <gtest/gtest.h>

using namespace kv;
using namespace kv::copias_nota;
using kv::test::TestStore;

namespace {

// A new store with its main database open and one registered product, 000000001234.
class CopiasNotaTest : public ::testing::Test {
protected:
    void SetUp() override {
        QString erro;
        ASSERT_TRUE(store.criarLoja(OpcoesLoja{}, &erro)) << erro.toStdString();
        ASSERT_TRUE(db.openShared(store.data(QStringLiteral("MERCADO.mdb"))));
        db.exec(QStringLiteral("INSERT INTO PRODUTOS (COD_PRODUTO, DIGITO, DESCRICAO, GRUPO, "
                               "UNIDADE, ESTOQUEATUAL, PRECOCOMPRA, PRECOVENDA) "
                               "VALUES ('000000001234', '7', 'ARROZ TIPO 1 5KG', 'MERCEARIA', "
                               "'UN', 7.5, 41000, 56000)"));
    }

    int contar(const QString& sql, const QVariantList& params = {}) {
        return db.scalar(sql, params).toInt();
    }
    int linhasDaCopia(const QString& cnpj, const QString& numero) {
        return contar(QStringLiteral("SELECT count(*) FROM COPIANF WHERE CGCFORNECEDOR = ? AND "
                                     "NNOTA = ?"),
                      {cnpj, numero});
    }

    TestStore store;
    Database db;
};

CabecalhoCopia cabecalhoDaCopia(const QString& cnpj, const QString& numero,
                                const QString& emissao) {
    return {cnpj,
            QStringLiteral("DISTRIBUIDORA ALFA"),
            numero,
            QStringLiteral("1"),
            emissao,
            QStringLiteral("   126.00"),
            QStringLiteral("12.30"),
            QString(),
            QStringLiteral("130.50")};
}

// The full typed window's grid: a looked-up product (code shown with its dash), an item not
// registered, then the empty row typing always leaves.
QList<QStringList> linhasDigitada() {
    QStringList arroz{"000000001234-7", "CF-88",  "ARROZ 5KG", "12",   "2",    "24",
                      "105.00",         "4.38",   "10",        "4.00", "5",    "4.59",
                      "110.25",         "5.50",   "30.000",    "5.97", "5.97", "3",
                      "4.99",           "1.65",   "7.6",       "0",    "1102", "060",
                      "10063011",       "100.00", "18.00"};
    QStringList feijao(27);
    feijao[0] = "7891234567895";
    feijao[2] = "FEIJAO";
    feijao[4] = "3.5";
    feijao[5] = "7";
    feijao[6] = "21.00";
    feijao[7] = "6.00";
    feijao[18] = "0.00";
    return {arroz, feijao, QStringList(27)};
}

// The simplified window's grid: package of 6, 4 packages at 25.20.
QList<QStringList> linhasSimplificada() {
    return {{"0000000012347", "ARROZ", "6", "4", "1", "24", "25.20", "4.20", "100.80", "7.5",
             "4.10", "5.60", "4.15", "40", "5.81"}};
}

TEST_F(CopiasNotaTest, HoldingWritesHeaderAndItemsByMeaningWithMoneyAndIsoDate) {
    ASSERT_EQ(salvar(db, JanelaEntrada::Digitada,
                     cabecalhoDaCopia("12.345.678/0001-90", " 550 ", "05/03/2026"),
                     linhasDigitada()),
              Guarda::Guardada);
    EXPECT_EQ(linhasDaCopia("12345678000190", "550"), 3);
    QSqlQuery q = db.query(QStringLiteral(
        "SELECT SEQUENCIA, RAZAOSOCIAL, DEMISSA, VALLIQ, VALICMS, VALIPI, VALTOTAL, CODPRODUTO, "
        "QTD, VALOR, ACRESCIMO, BASE_CALCULO_ICMS FROM COPIANF ORDER BY SEQUENCIA"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 0);
    EXPECT_EQ(q.value(1).toString(), "DISTRIBUIDORA ALFA");
    EXPECT_EQ(q.value(2).toString(), "2026-03-05");
    EXPECT_EQ(q.value(3).toLongLong(), 1260000);
    EXPECT_EQ(q.value(4).toLongLong(), 123000);
    EXPECT_TRUE(q.value(5).isNull());
    EXPECT_EQ(q.value(6).toLongLong(), 1305000);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 1);
    EXPECT_EQ(q.value(7).toString(), "0000000012347");
    EXPECT_DOUBLE_EQ(q.value(8).toDouble(), 2);
    EXPECT_EQ(q.value(9).toLongLong(), 1050000);
    EXPECT_DOUBLE_EQ(q.value(10).toDouble(), 5);
    EXPECT_EQ(q.value(11).toLongLong(), 1000000);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 2);
    EXPECT_EQ(q.value(7).toString(), "7891234567895");
    EXPECT_TRUE(q.value(11).isNull());
    EXPECT_FALSE(q.next());
}

// A copy loads into each window's own layout: every value in the column that means the same,
// the product's stock and cost fresh from PRODUTOS, what the copy lacks left empty.
TEST_F(CopiasNotaTest, CopyLoadsIntoEachWindowLayoutByMeaning) {
    ASSERT_EQ(salvar(db, JanelaEntrada::Digitada,
                     cabecalhoDaCopia("12.345.678/0001-90", "550", "05/03/2026"), linhasDigitada()),
              Guarda::Guardada);
    ASSERT_EQ(salvar(db, JanelaEntrada::Simplificada,
                     cabecalhoDaCopia("98765432000110", "77", "06/03/2026"), linhasSimplificada()),
              Guarda::Guardada);
    const QStringList arrozDigitada{"0000000012347", "CF-88",  "ARROZ 5KG", "12",   "2",    "24",
                                    "105.00",        "4.38",   "7.5",       "4.10", "5.00", "4.59",
                                    "110.25",        "5.50",   "30.000",    "5.97", "5.97", "3",
                                    "4.99",          "1.65",   "7.6",       "0",    "1102", "060",
                                    "10063011",      "100.00", "18.00"};
    const QStringList arrozXml{
        "0000000012347", "CF-88",    "ARROZ 5KG", "MERCEARIA", "UN",   "12.000", "2.000", "24.000",
        "4.38",          "105.00",   "7.500",     "4.10",      "",     "",       "5.50",  "30.00",
        "5.97",          "",         "3",         "4.99",      "1.65", "7.6",    "0",     "1102",
        "060",           "10063011", "100.00",    "18.00",     "",     ""};
    // "Valor Emb" is the line value over the packages; "P.Custo" the final cost.
    const QStringList arrozSimplificada{
        "0000000012347", "ARROZ TIPO 1 5KG", "12",  "2",    "1",    "24", "52.50",
        "4.59",          "110.25",           "7.5", "4.10", "5.60", "",   "30.00",
        "5.97"};
    const QStringList simplesDigitada{"0000000012347",
                                      "",
                                      "ARROZ",
                                      "6",
                                      "4",
                                      "24",
                                      "100.80",
                                      "4.20",
                                      "7.5",
                                      "4.10",
                                      "",
                                      "4.20",
                                      "100.80",
                                      "5.60",
                                      "40.000",
                                      "5.81",
                                      "",
                                      "",
                                      "",
                                      "",
                                      "",
                                      "",
                                      "",
                                      "",
                                      "",
                                      "",
                                      ""};
    const QStringList simplesSimplificada{
        "0000000012347", "ARROZ TIPO 1 5KG", "6",   "4",    "1",    "24",   "25.20",
        "4.20",          "100.80",           "7.5", "4.10", "5.60", "4.15", "40.00",
        "5.81"};
    struct Caso {
        const char* numero;
        JanelaEntrada janela;
        QStringList primeira;
        Money soma;
    };
    const Caso casos[] = {
        {"550", JanelaEntrada::Digitada, arrozDigitada, Money::fromCents(12600)},
        {"550", JanelaEntrada::Xml, arrozXml, Money::fromCents(12600)},
        {"550", JanelaEntrada::Simplificada, arrozSimplificada, Money::fromCents(12600)},
        {"77", JanelaEntrada::Digitada, simplesDigitada, Money::fromCents(10080)},
        {"77", JanelaEntrada::Simplificada, simplesSimplificada, Money::fromCents(10080)},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.numero) + " janela " + std::to_string(int(c.janela)));
        const QString cnpj = QLatin1String(c.numero) == QLatin1String("550")
                                 ? QStringLiteral("12345678000190")
                                 : QStringLiteral("98.765.432/0001-10");
        const std::optional<CopiaCarregada> copia =
            PESQUISARNOTA(db, c.janela, {cnpj, QString::fromLatin1(c.numero)});
        ASSERT_TRUE(copia);
        ASSERT_FALSE(copia->linhas.isEmpty());
        EXPECT_EQ(copia->linhas.first(), c.primeira);
        for (const QStringList& l : copia->linhas)
            EXPECT_EQ(l.size(), colunasGrade(c.janela));
        EXPECT_EQ(copia->somaValores, c.soma);
        EXPECT_EQ(copia->cabecalho.razaoSocial, "DISTRIBUIDORA ALFA");
        EXPECT_EQ(copia->cabecalho.serie, "1");
    }

    const std::optional<CopiaCarregada> digitada =
        PESQUISARNOTA(db, JanelaEntrada::Digitada, {"12345678000190", "550"});
    ASSERT_EQ(digitada->linhas.size(), 2);
    const CabecalhoCopia& cab = digitada->cabecalho;
    EXPECT_EQ(cab.cnpj, "12345678000190");
    EXPECT_EQ(cab.numero, "550");
    EXPECT_EQ(cab.emissao, "05/03/2026");
    EXPECT_EQ(cab.valorLiquido, "126.00");
    EXPECT_EQ(cab.valorIcms, "12.30");
    EXPECT_EQ(cab.valorIpi, "");
    EXPECT_EQ(cab.valorTotal, "130.50");
    // Not registered: no stock or cost; a promotion of zero is not shown.
    const QStringList& feijao = digitada->linhas.at(1);
    EXPECT_EQ(feijao.at(0), "7891234567895");
    EXPECT_EQ(feijao.at(4), "3.5");
    EXPECT_EQ(feijao.at(8), "");
    EXPECT_EQ(feijao.at(9), "");
    EXPECT_EQ(feijao.at(18), "");
    // Without units per package the simplified window derives them, and the package price, from
    // the quantities; a product not registered keeps the copy's description.
    const QStringList feijaoSimples =
        PESQUISARNOTA(db, JanelaEntrada::Simplificada, {"12345678000190", "550"})->linhas.at(1);
    EXPECT_EQ(feijaoSimples.at(1), "FEIJAO");
    EXPECT_EQ(feijaoSimples.at(2), "2");
    EXPECT_EQ(feijaoSimples.at(6), "6.00");
    EXPECT_EQ(feijaoSimples.at(9), "");
    // The simplified window keeps no ICMS or IPI of the invoice.
    EXPECT_EQ(
        PESQUISARNOTA(db, JanelaEntrada::Digitada, {"98765432000110", "77"})->cabecalho.valorIcms,
        "");
    EXPECT_FALSE(PESQUISARNOTA(db, JanelaEntrada::Xml, {"12345678000190", "551"}));
    // Taking a copy back leaves it held.
    EXPECT_EQ(linhasDaCopia("12345678000190", "550"), 3);
}

TEST_F(CopiasNotaTest, ListedOnePerCopyByDateNotByDateText) {
    const std::pair<const char*, const char*> notas[] = {
        {"1", "02/01/2023"}, {"2", "01/12/2023"}, {"3", "15/06/2022"}, {"4", ""}};
    for (const auto& [numero, emissao] : notas)
        ASSERT_EQ(salvar(db, JanelaEntrada::Digitada,
                         cabecalhoDaCopia("12345678000190", numero, emissao), linhasDigitada()),
                  Guarda::Guardada);
    const QList<CopiaListada> lista = listar_notas_salvas(db);
    // The copy held without a date is not listed; its number typed again takes it back.
    ASSERT_EQ(lista.size(), 3);
    QStringList ordem;
    for (const CopiaListada& c : lista)
        ordem << c.numero + "@" + c.emissao;
    EXPECT_EQ(ordem, (QStringList{"3@15/06/2022", "1@02/01/2023", "2@01/12/2023"}));
    EXPECT_TRUE(PESQUISARNOTA(db, JanelaEntrada::Digitada, {"12345678000190", "4"}));
    EXPECT_EQ(lista.at(0).cnpj, "12345678000190");
    EXPECT_EQ(lista.at(0).fornecedor, "DISTRIBUIDORA ALFA");
    EXPECT_EQ(lista.at(0).serie, "1");
    EXPECT_EQ(lista.at(0).total, "130.50");

    GridModel grid3;
    preencherListaCopias(grid3, lista);
    ASSERT_EQ(grid3.maxRows(), 3);
    EXPECT_EQ(grid3.text(0, 5), "Dt.Emissão");
    EXPECT_EQ(grid3.text(1, 3), "3");
    EXPECT_EQ(grid3.cellType(2, 7), CellType::CheckBox);
    EXPECT_TRUE(copiasMarcadas(grid3, lista).isEmpty());
}

// A copy is replaced only by holding the invoice it was loaded into, the CNPJ punctuated or
// not: held afresh under its supplier and number, by this machine or another, it stays.
TEST_F(CopiasNotaTest, HoldingAgainReplacesOnlyTheCopyLoaded) {
    ASSERT_EQ(salvar(db, JanelaEntrada::Digitada,
                     cabecalhoDaCopia("12.345.678/0001-90", "550", "05/03/2026"), linhasDigitada()),
              Guarda::Guardada);
    QList<QStringList> uma = linhasDigitada();
    uma.removeAt(1);
    uma[0][2] = "ARROZ PARBOILIZADO";
    const auto marca = [this](const char* numero) {
        return PESQUISARNOTA(db, JanelaEntrada::Digitada, {"12345678000190", numero})->marca;
    };
    const QString primeira = marca("550");
    EXPECT_EQ(salvar(db, JanelaEntrada::Digitada,
                     cabecalhoDaCopia("12345678000190", "550 ", "05/03/2026"), uma),
              Guarda::OutraCopia);
    EXPECT_EQ(marca("550"), primeira);
    ASSERT_EQ(salvar(db, JanelaEntrada::Digitada,
                     cabecalhoDaCopia("12345678000190", "550 ", "05/03/2026"), uma,
                     CopiaLida{{"12.345.678/0001-90", "550"}, primeira}),
              Guarda::Guardada);
    EXPECT_EQ(linhasDaCopia("12345678000190", "550"), 2);
    EXPECT_EQ(listar_notas_salvas(db).size(), 1);
    EXPECT_EQ(
        PESQUISARNOTA(db, JanelaEntrada::Digitada, {"12345678000190", "550"})->linhas.first().at(2),
        "ARROZ PARBOILIZADO");

    // The copy the window loaded goes when the invoice is held under another number.
    const ChaveCopia lida{"12.345.678/0001-90", "550"};
    ASSERT_EQ(salvar(db, JanelaEntrada::Digitada,
                     cabecalhoDaCopia("12345678000190", "5500", "05/03/2026"), uma,
                     CopiaLida{lida, PESQUISARNOTA(db, JanelaEntrada::Digitada, lida)->marca}),
              Guarda::Guardada);
    EXPECT_EQ(linhasDaCopia("12345678000190", "550"), 0);
    EXPECT_EQ(linhasDaCopia("12345678000190", "5500"), 2);

    // Held under the number of another copy, it is refused and both stay.
    ASSERT_EQ(salvar(db, JanelaEntrada::Digitada,
                     cabecalhoDaCopia("12345678000190", "551", "05/03/2026"), linhasDigitada()),
              Guarda::Guardada);
    const QString outra = marca("551");
    EXPECT_EQ(salvar(db, JanelaEntrada::Digitada,
                     cabecalhoDaCopia("12345678000190", "551", "05/03/2026"), uma,
                     CopiaLida{{"12345678000190", "5500"}, marca("5500")}),
              Guarda::OutraCopia);
    EXPECT_EQ(marca("551"), outra);
    EXPECT_EQ(linhasDaCopia("12345678000190", "5500"), 2);

    // The key is the table's: a second header of one copy is refused.
    EXPECT_THROW(db.exec(QStringLiteral("INSERT INTO COPIANF (CGCFORNECEDOR, NNOTA, SEQUENCIA) "
                                        "VALUES ('12345678000190', '5500', 0)")),
                 DbError);
}

// Another machine holds the copy again, or posts it (which takes it away), between this
// machine's loading and its "Guardar": nothing of this machine's is written, the other's stays.
TEST_F(CopiasNotaTest, ACopyChangedOnAnotherMachineSinceItWasLoadedIsNotOverwritten) {
    Database outra;
    ASSERT_TRUE(outra.openShared(store.data(QStringLiteral("MERCADO.mdb"))));
    const ChaveCopia chave{"12.345.678/0001-90", "550"};
    struct Caso {
        const char* nome;
        std::function<void()> naOutra;
        QStringList descricoes; // of the copy held afterwards; none: no copy
    };
    const Caso casos[] = {
        {"held again there",
         [&] {
             auto copia = PESQUISARNOTA(outra, JanelaEntrada::Digitada, chave);
             ASSERT_TRUE(copia.has_value());
             copia->linhas[0][2] = "ARROZ DA OUTRA";
             ASSERT_EQ(salvar(outra, JanelaEntrada::Digitada, copia->cabecalho, copia->linhas,
                              CopiaLida{chave, copia->marca}),
                       Guarda::Guardada);
         },
         {"ARROZ DA OUTRA", "FEIJAO"}},
        {"posted there",
         [&] {
             Transaction t(outra);
             excluirCopia(outra, chave);
             t.commit();
         },
         {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        db.exec(QStringLiteral("DELETE FROM COPIANF"));
        ASSERT_EQ(salvar(db, JanelaEntrada::Digitada,
                         cabecalhoDaCopia(chave.cnpj, chave.numero, "05/03/2026"),
                         linhasDigitada()),
                  Guarda::Guardada);
        const auto carregada = PESQUISARNOTA(db, JanelaEntrada::Digitada, chave);
        ASSERT_TRUE(carregada.has_value());
        c.naOutra();
        QList<QStringList> daqui = carregada->linhas;
        daqui[0][2] = "ARROZ DAQUI";
        for (const char* numero : {"550", "551"}) {
            SCOPED_TRACE(numero);
            EXPECT_EQ(
                salvar(db, JanelaEntrada::Digitada,
                       cabecalhoDaCopia(chave.cnpj, QString::fromLatin1(numero), "05/03/2026"),
                       daqui, CopiaLida{chave, carregada->marca}),
                Guarda::OutraMaquina);
            EXPECT_EQ(linhasDaCopia("12345678000190", "551"), 0);
        }
        const auto agora = PESQUISARNOTA(db, JanelaEntrada::Digitada, chave);
        QStringList descricoes;
        if (agora)
            for (const QStringList& l : agora->linhas)
                descricoes << l.at(2);
        EXPECT_EQ(descricoes, c.descricoes);
        // Loaded again, the copy is held by this machine as usual.
        if (agora) {
            EXPECT_EQ(salvar(db, JanelaEntrada::Digitada,
                             cabecalhoDaCopia(chave.cnpj, chave.numero, "05/03/2026"),
                             agora->linhas, CopiaLida{chave, agora->marca}),
                      Guarda::Guardada);
        }
    }
}

TEST_F(CopiasNotaTest, EmptyGridOrMissingKeyLeavesTheHeldCopy) {
    ASSERT_EQ(salvar(db, JanelaEntrada::Simplificada,
                     cabecalhoDaCopia("98765432000110", "77", "06/03/2026"), linhasSimplificada()),
              Guarda::Guardada);
    QStringList semCodigo = linhasSimplificada().first();
    semCodigo[0] = "  ";
    struct Caso {
        JanelaEntrada janela;
        CabecalhoCopia cab;
        QList<QStringList> linhas;
        Guarda esperado;
    };
    CabecalhoCopia semSerie = cabecalhoDaCopia("98765432000110", "77", "06/03/2026");
    semSerie.serie.clear();
    const Caso casos[] = {
        {JanelaEntrada::Simplificada,
         cabecalhoDaCopia("98765432000110", "77", "06/03/2026"),
         {semCodigo, semCodigo},
         Guarda::SemItens},
        {JanelaEntrada::Simplificada,
         cabecalhoDaCopia("98765432000110", "77", "06/03/2026"),
         {},
         Guarda::SemItens},
        {JanelaEntrada::Digitada,
         cabecalhoDaCopia("98765432000110", "77", ""),
         {QStringList(27)},
         Guarda::SemItens},
        {JanelaEntrada::Simplificada, semSerie, linhasSimplificada(), Guarda::SemIdentificacao},
        {JanelaEntrada::Digitada, cabecalhoDaCopia("98765432000110", " ", ""), linhasDigitada(),
         Guarda::SemIdentificacao},
        {JanelaEntrada::Digitada, cabecalhoDaCopia("--", "77", ""), linhasDigitada(),
         Guarda::SemIdentificacao},
    };
    for (const Caso& c : casos) {
        EXPECT_EQ(salvar(db, c.janela, c.cab, c.linhas), c.esperado);
        EXPECT_EQ(linhasDaCopia("98765432000110", "77"), 2);
    }
    EXPECT_EQ(contar(QStringLiteral("SELECT count(*) FROM COPIANF")), 2);
}

// A disk that fills up while the new copy is written: the copy held before is still whole.
TEST_F(CopiasNotaTest, FailedReplaceKeepsTheOldCopy) {
    ASSERT_EQ(salvar(db, JanelaEntrada::Digitada,
                     cabecalhoDaCopia("12345678000190", "550", "05/03/2026"), linhasDigitada()),
              Guarda::Guardada);
    test::recusar(db, QStringLiteral("COPIANF"), QStringLiteral("INSERT"),
                  QStringLiteral("disco cheio"), QStringLiteral("NEW.SEQUENCIA = 1"));
    QList<QStringList> outra = linhasDigitada();
    outra[0][2] = "OUTRA DESCRICAO";
    const ChaveCopia chave{"12345678000190", "550"};
    EXPECT_THROW(salvar(db, JanelaEntrada::Digitada,
                        cabecalhoDaCopia("12345678000190", "550", "07/03/2026"), outra,
                        CopiaLida{chave, PESQUISARNOTA(db, JanelaEntrada::Digitada, chave)->marca}),
                 DbError);
    test::permitir(db, QStringLiteral("COPIANF"));
    EXPECT_EQ(linhasDaCopia("12345678000190", "550"), 3);
    const std::optional<CopiaCarregada> copia =
        PESQUISARNOTA(db, JanelaEntrada::Digitada, {"12345678000190", "550"});
    ASSERT_TRUE(copia);
    EXPECT_EQ(copia->cabecalho.emissao, "05/03/2026");
    EXPECT_EQ(copia->linhas.first().at(2), "ARROZ 5KG");
}

TEST_F(CopiasNotaTest, MarkedCopiesAreDeletedOnlyAfterTheOperatorConfirms) {
    for (const char* numero : {"1", "2", "3"})
        ASSERT_EQ(salvar(db, JanelaEntrada::Digitada,
                         cabecalhoDaCopia("12345678000190", numero, "05/03/2026"),
                         linhasDigitada()),
                  Guarda::Guardada);
    GridModel grid3;
    const QList<CopiaListada> lista = listar_notas_salvas(db);
    preencherListaCopias(grid3, lista);
    grid3.setText(1, 7, "1");
    grid3.setText(3, 7, "1");
    const QList<CopiaLida> marcadas = copiasMarcadas(grid3, lista);
    ASSERT_EQ(marcadas.size(), 2);

    test::ScriptedDialogs dialogos;
    dialogos.answer(Dialogs::Answer::No);
    EXPECT_EQ(excluirNotasMarcadas(db, dialogos, marcadas, "TorvaleQX"), 0);
    ASSERT_EQ(dialogos.messages.size(), 1);
    const Dialogs::Message& m = dialogos.messages.first();
    EXPECT_EQ(m.text, "Excluir as 2 notas guardadas marcadas?");
    EXPECT_EQ(m.title, "TorvaleQX");
    EXPECT_EQ(m.buttons, Dialogs::Buttons::YesNo);
    EXPECT_EQ(m.defaultButton, Dialogs::Answer::No);
    EXPECT_EQ(contar(QStringLiteral("SELECT count(*) FROM COPIANF")), 9);

    dialogos.answer(Dialogs::Answer::Yes);
    EXPECT_EQ(excluirNotasMarcadas(db, dialogos, marcadas, "TorvaleQX"), 2);
    EXPECT_EQ(contar(QStringLiteral("SELECT count(*) FROM COPIANF")), 3);
    EXPECT_EQ(linhasDaCopia("12345678000190", "2"), 3);

    // Nothing marked: no question.
    dialogos.clear();
    EXPECT_EQ(excluirNotasMarcadas(db, dialogos, {}, "TorvaleQX"), 0);
    EXPECT_TRUE(dialogos.messages.isEmpty());
}

// Posting deletes the held copy inside its own transaction: a posting that fails keeps it.
TEST_F(CopiasNotaTest, DeletingACopyJoinsTheCallersTransaction) {
    ASSERT_EQ(salvar(db, JanelaEntrada::Digitada,
                     cabecalhoDaCopia("12345678000190", "550", "05/03/2026"), linhasDigitada()),
              Guarda::Guardada);
    {
        Transaction t(db);
        EXPECT_EQ(excluirCopia(db, {"12.345.678/0001-90", " 550"}), 3);
        EXPECT_EQ(linhasDaCopia("12345678000190", "550"), 0);
    }
    EXPECT_EQ(linhasDaCopia("12345678000190", "550"), 3);
    Transaction t(db);
    excluirCopia(db, {"12345678000190", "550"});
    t.commit();
    EXPECT_EQ(linhasDaCopia("12345678000190", "550"), 0);
}

// Loading, replacing and deleting a copy find its rows through the key, on both engines.
TEST_F(CopiasNotaTest, CopyRowsAreFoundThroughTheKey) {
    for (const char* sql :
         {"SELECT SEQUENCIA, DESCRICAO FROM COPIANF WHERE CGCFORNECEDOR = ? AND NNOTA = ? "
          "ORDER BY SEQUENCIA",
          "DELETE FROM COPIANF WHERE CGCFORNECEDOR = ? AND NNOTA = ?"}) {
        SCOPED_TRACE(sql);
        const PlanoConsulta plano = db.plano(sql, {"12345678000190", "550"});
        EXPECT_TRUE(plano.indices.contains("COPIANF_CHAVE")) << plano.texto.toStdString();
        EXPECT_TRUE(plano.varreduras.isEmpty()) << plano.texto.toStdString();
    }
}

} // namespace

namespace {

TEST_F(CopiasNotaTest, APercentComesBackWithTheDecimalsItWasHeldWith) {
    const struct {
        const char* digitado;
        const char* simplificada;
        const char* digitada;
    } casos[] = {{"40", "40.00", "40.000"}, {"40.125", "40.125", "40.125"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.digitado);
        QList<QStringList> linhas = linhasSimplificada();
        linhas[0][13] = QString::fromLatin1(c.digitado);
        ASSERT_EQ(salvar(db, JanelaEntrada::Simplificada,
                         cabecalhoDaCopia("98765432000110", "77", "06/03/2026"), linhas),
                  Guarda::Guardada);
        EXPECT_EQ(PESQUISARNOTA(db, JanelaEntrada::Simplificada, {"98765432000110", "77"})
                      ->linhas.at(0)
                      .at(13),
                  QString::fromLatin1(c.simplificada));
        EXPECT_EQ(PESQUISARNOTA(db, JanelaEntrada::Digitada, {"98765432000110", "77"})
                      ->linhas.at(0)
                      .at(14),
                  QString::fromLatin1(c.digitada));
        db.exec(QStringLiteral("DELETE FROM COPIANF"));
    }
}

} // namespace
