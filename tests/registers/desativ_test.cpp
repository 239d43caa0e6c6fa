#include "platform/db.h"
#include "platform/grid.h"
#include "registers/DESATIV.h"
#include "registers/loja_registros.h"
#include "registers/reativacao.h"
#include "support/auditoria_teste.h"
#include "support/banco_teste.h"
#include "support/linhas_teste.h"
#include "support/matricial_teste.h"
#include "support/operador.h"
#include "support/outra_maquina.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace kv;

namespace {

const QString kPerguntaDesativ =
    QStringLiteral("Tem certeza que deseja REATIVAR este(s) produto(s)? ");

struct Inativo {
    const char* codigo;
    const char* descricao;
    const char* fornecedor;
    const char* grupo;
    const char* unidade;
    const char* situacao;
    double estoque;
};

// Listed in code order, whatever the order they were written in.
const Inativo kInativos[] = {
    {"789000000055", "ERVILHA LATA", "CONSERVAS SA", "MERCEARIA", "LT", "1", 0},
    {"000000000123", "CAFÉ D'OURO 500G", "TORREFAÇÃO", "MATINAIS", "PC", "2", 2.5},
    {"789000000011", "ARROZ TIPO 1", "CEREALISTA", "MERCEARIA", "FD", "1", 5},
    {"789000000022", "BISCOITO AGUA E SAL", "", "BISCOITOS", "PC", "3", 12},
    {"789000000033", "DETERGENTE", "LIMPA TUDO", "LIMPEZA", "UN", "12", -1},
};

class DesativTest : public test::LojaRegistros {
protected:
    void SetUp() override {
        LojaRegistros::SetUp();
        if (HasFatalFailure()) return;
        for (const Inativo& p : kInativos)
            db().exec("INSERT INTO PRODUTOS_INATIVOS (COD_PRODUTO, DIGITO, DESCRICAO, FORNECEDOR, "
                      "GRUPO, UNIDADE, SITUACAOTRIBUTARIA, ESTOQUEATUAL, PRECOVENDA, METODO) "
                      "VALUES (?, '7', ?, ?, ?, ?, ?, ?, 45000, 2)",
                      {QString::fromLatin1(p.codigo), QString::fromUtf8(p.descricao),
                       QString::fromUtf8(p.fornecedor), QString::fromLatin1(p.grupo),
                       QString::fromLatin1(p.unidade), QString::fromLatin1(p.situacao), p.estoque});
        app().windows().add(QStringLiteral("DESATIV"),
                            [this] { return new DESATIV(app(), processos); });
        janelas = {QStringLiteral("DESATIV")};
    }

    DESATIV* abrir() { return mostrar<DESATIV>(QStringLiteral("DESATIV")); }
    QPushButton* botao(DESATIV* w, const char* nome) {
        auto* b = w->findChild<QPushButton*>(QString::fromLatin1(nome));
        EXPECT_NE(b, nullptr) << nome;
        return b;
    }
    QStringList ativos() {
        return test::linhasDaConsulta(
            db(), "SELECT COD_PRODUTO, ESTOQUEATUAL, METODO FROM PRODUTOS ORDER BY COD_PRODUTO");
    }
    QStringList inativos() {
        return db().textos("SELECT COD_PRODUTO FROM PRODUTOS_INATIVOS ORDER BY COD_PRODUTO");
    }
    QStringList auditoria() { return test::textosAuditoria(store); }
};

TEST_F(DesativTest, ListsEveryInactiveRowInCodeOrderUnderTitlesThatSayWhatTheyHold) {
    DESATIV* w = abrir();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "Produto desativados");
    EXPECT_EQ(test::linhasDaGrade(*w->grade()),
              (QStringList{
                  "000000000123-7|CAFÉ D'OURO 500G|4.50|TORREFAÇÃO|MATINAIS|PC|2|0",
                  "789000000011-7|ARROZ TIPO 1|4.50|CEREALISTA|MERCEARIA|FD|1|0",
                  "789000000022-7|BISCOITO AGUA E SAL|4.50||BISCOITOS|PC|3|0",
                  "789000000033-7|DETERGENTE|4.50|LIMPA TUDO|LIMPEZA|UN|12|0",
                  "789000000055-7|ERVILHA LATA|4.50|CONSERVAS SA|MERCEARIA|LT|1|0",
              }));
    const QStringList titulos{"Código", "Descrição", "P.Venda",   "Último Fornecedor",
                              "Grupo",  "Unidade",   "Sit.Trib.", "Qtd.Etiq."};
    for (int c = 1; c <= 8; ++c)
        EXPECT_EQ(w->grade()->text(0, c), titulos.at(c - 1));
    EXPECT_EQ(botao(w, "Command1(0)")->text(), "&Ativar este produto");
    EXPECT_TRUE(botao(w, "Command1(0)")->isEnabled());
    EXPECT_EQ(botao(w, "Command1(1)")->text(), "&Sair");
    EXPECT_EQ(botao(w, "Command1(2)")->text(), "&Imprimir");
    EXPECT_TRUE(w->botaoReconstruir()->isHidden());
    ASSERT_NE(w->findChild<Grid*>("GRID500"), nullptr);
    bool barra = false;
    for (QLabel* l : w->findChildren<QLabel*>())
        barra = barra || (l->text() == "Para ATIVAR um produto, clique na coluna do seu número "
                                       "selecionando-o e acione ATIVAR" &&
                          !l->isHidden());
    EXPECT_TRUE(barra);
    w->grade()->setActiveCell(3, 1);
    EXPECT_EQ(w->findChild<QLabel*>("Label2")->text(), "BISCOITO AGUA E SAL");
    EXPECT_TRUE(store.dialogs().texts().isEmpty());
}

TEST_F(DesativTest, ThreeSelectedRowsBringBackExactlyThoseThree) {
    DESATIV* w = abrir();
    ASSERT_NE(w, nullptr);
    w->grade()->selectBlock({2, 1, 4, 1});
    store.dialogs().answer(Dialogs::Answer::Yes);
    botao(w, "Command1(0)")->click();
    ASSERT_EQ(store.dialogs().messages.size(), 1);
    const Dialogs::Message& m = store.dialogs().messages.front();
    EXPECT_EQ(m.text, kPerguntaDesativ);
    EXPECT_EQ(m.title, "Pellaro Sistemas");
    EXPECT_EQ(m.icon, Dialogs::Icon::Critical);
    EXPECT_EQ(m.buttons, Dialogs::Buttons::YesNo);
    EXPECT_EQ(m.defaultButton, Dialogs::Answer::No);
    EXPECT_EQ(ativos(), (QStringList{"789000000011|0|1", "789000000022|0|1", "789000000033|0|1"}));
    EXPECT_EQ(inativos(), (QStringList{"000000000123", "789000000055"}));
    EXPECT_EQ(test::colunaDaGrade(*w->grade(), 1),
              (QStringList{"000000000123-7", "789000000055-7"}));
    EXPECT_EQ(auditoria(), (QStringList{"789000000011 ATIVADO", "789000000022 ATIVADO",
                                        "789000000033 ATIVADO"}));
}

TEST_F(DesativTest, WithoutABlockTheActiveRowAloneComesBackAndNoLeavesAllAsItWas) {
    DESATIV* w = abrir();
    ASSERT_NE(w, nullptr);
    // Sorted by description: the active row is the product on it now.
    w->grade()->sortByColumn(2);
    w->grade()->setActiveCell(1, 2);
    ASSERT_EQ(w->grade()->text(1, 2), "ARROZ TIPO 1");

    store.dialogs().answer(Dialogs::Answer::No);
    botao(w, "Command1(0)")->click();
    EXPECT_EQ(store.dialogs().texts(), QStringList{kPerguntaDesativ});
    EXPECT_TRUE(ativos().isEmpty());
    EXPECT_EQ(w->grade()->maxRows(), 5);

    store.dialogs().clear();
    store.dialogs().answer(Dialogs::Answer::Yes);
    botao(w, "Command1(0)")->click();
    EXPECT_EQ(store.dialogs().texts(), QStringList{kPerguntaDesativ});
    EXPECT_EQ(ativos(), QStringList{"789000000011|0|1"});
    EXPECT_EQ(w->grade()->maxRows(), 4);
    EXPECT_FALSE(test::colunaDaGrade(*w->grade(), 1).contains("789000000011-7"));
}

TEST_F(DesativTest, ACodeAlreadyInTheCatalogueStaysListedAndIsReported) {
    db().exec("INSERT INTO PRODUTOS (COD_PRODUTO, DIGITO, DESCRICAO, ESTOQUEATUAL, METODO) "
              "VALUES ('789000000022', '7', 'BISCOITO NOVO', 4, 2)");
    DESATIV* w = abrir();
    ASSERT_NE(w, nullptr);
    w->grade()->selectBlock({2, 1, 3, 8});
    store.dialogs().answer(Dialogs::Answer::Yes);
    botao(w, "Command1(0)")->click();
    ASSERT_EQ(store.dialogs().messages.size(), 2);
    const Dialogs::Message& aviso = store.dialogs().messages.back();
    EXPECT_EQ(aviso.text, "Já cadastrado, mantido entre os desativados: 789000000022");
    EXPECT_EQ(aviso.icon, Dialogs::Icon::Warning);
    EXPECT_EQ(ativos(), (QStringList{"789000000011|0|1", "789000000022|4|2"}));
    EXPECT_EQ(inativos(),
              (QStringList{"000000000123", "789000000022", "789000000033", "789000000055"}));
    EXPECT_EQ(
        test::colunaDaGrade(*w->grade(), 1),
        (QStringList{"000000000123-7", "789000000022-7", "789000000033-7", "789000000055-7"}));
}

// A product another machine reactivated since the list was read: the operator is told, its row
// leaves the list, and the others selected come back.
TEST_F(DesativTest, AProductReactivatedOnAnotherMachineIsNamedAndLeavesTheList) {
    DESATIV* w = abrir();
    ASSERT_NE(w, nullptr);
    abrirJanela(w);
    OutraMaquina outra(store);
    ASSERT_TRUE(reativarProdutos(outra.app, {QStringLiteral("789000000022")}, false).resultado);
    w->grade()->selectBlock({2, 1, 3, 8});
    store.dialogs().answer(Dialogs::Answer::Yes);
    clicar(w, QStringLiteral("&Ativar este produto"));
    EXPECT_EQ(store.dialogs().texts(),
              (QStringList{kPerguntaDesativ,
                           QStringLiteral("Já reativado em outra máquina: 789000000022")}));
    EXPECT_EQ(ativos(), (QStringList{"789000000011|0|1", "789000000022|0|1"}));
    EXPECT_EQ(test::colunaDaGrade(*w->grade(), 1),
              (QStringList{"000000000123-7", "789000000033-7", "789000000055-7"}));
}

// A code with two inactive rows (one kept while the catalogue held the code, then the product
// deactivated again): the row clicked comes back, whichever order the engine reads them in (the
// older row is updated, which moves it last on the server), and the other stays listed.
TEST_F(DesativTest, OfACodeWithTwoInactiveRowsTheClickedOneComesBackAndTheOtherStays) {
    struct Caso {
        const char* clicada;
        const char* fica;
    };
    for (const Caso& c : {Caso{"NOVA", "ANTIGA"}, Caso{"ANTIGA", "NOVA"}}) {
        SCOPED_TRACE(c.clicada);
        app().windows().unload(QStringLiteral("DESATIV"));
        db().exec("DELETE FROM PRODUTOS");
        db().exec("DELETE FROM PRODUTOS_INATIVOS WHERE COD_PRODUTO = '000000000011'");
        db().exec("INSERT INTO PRODUTOS_INATIVOS (COD_PRODUTO, DIGITO, DESCRICAO, PRECOVENDA, "
                  "ULTIMANOTA) VALUES ('000000000011', '6', 'ANTIGA', 10000, '55')");
        db().exec("INSERT INTO PRODUTOS_INATIVOS (COD_PRODUTO, DIGITO, DESCRICAO, PRECOVENDA) "
                  "VALUES ('000000000011', '6', 'NOVA', 20000)");
        db().exec("UPDATE PRODUTOS_INATIVOS SET ULTIMANOTA = NULL WHERE DESCRICAO = 'ANTIGA'");
        store.dialogs().clear();
        DESATIV* w = abrir();
        ASSERT_NE(w, nullptr);
        abrirJanela(w);
        const int linha =
            int(test::colunaDaGrade(*w->grade(), 2).indexOf(QString::fromLatin1(c.clicada))) + 1;
        ASSERT_GE(linha, 1);
        clicarCelula(w->grade(), linha, 1);
        store.dialogs().answer(Dialogs::Answer::Yes);
        clicar(w, QStringLiteral("&Ativar este produto"));
        EXPECT_EQ(store.dialogs().texts(), QStringList{kPerguntaDesativ});
        EXPECT_EQ(test::linhasDaConsulta(db(), "SELECT COD_PRODUTO, DESCRICAO FROM PRODUTOS"),
                  QStringList{QStringLiteral("000000000011|") + c.clicada});
        EXPECT_EQ(test::linhasDaConsulta(db(), "SELECT DESCRICAO FROM PRODUTOS_INATIVOS WHERE "
                                               "COD_PRODUTO = '000000000011'"),
                  QStringList{QString::fromLatin1(c.fica)});
        const QStringList descricoes = test::colunaDaGrade(*w->grade(), 2);
        EXPECT_TRUE(descricoes.contains(QString::fromLatin1(c.fica)));
        EXPECT_FALSE(descricoes.contains(QString::fromLatin1(c.clicada)));
        EXPECT_EQ(w->grade()->maxRows(), 6);
    }
}

// A row another machine changed since the list was read is not brought back as listed: the
// operator is told and the list is read again.
TEST_F(DesativTest, ARowChangedOnAnotherMachineSinceTheListIsRefusedAndReadAgain) {
    DESATIV* w = abrir();
    ASSERT_NE(w, nullptr);
    abrirJanela(w);
    db().exec("UPDATE PRODUTOS_INATIVOS SET PRECOVENDA = 52000 WHERE COD_PRODUTO = '789000000011'");
    clicarCelula(w->grade(), 2, 1);
    store.dialogs().answer(Dialogs::Answer::Yes);
    clicar(w, QStringLiteral("&Ativar este produto"));
    EXPECT_EQ(store.dialogs().texts(),
              (QStringList{kPerguntaDesativ,
                           QStringLiteral("Outra máquina alterou este registro depois que ele foi "
                                          "lido. Os dados foram lidos de novo.")}));
    EXPECT_TRUE(ativos().isEmpty());
    EXPECT_EQ(w->grade()->text(2, 3), "5.20");
}

TEST_F(DesativTest, AFailureShowsTheErrorAndChangesNothing) {
    DESATIV* w = abrir();
    ASSERT_NE(w, nullptr);
    test::recusar(db(), "PRODUTOS_INATIVOS", "DELETE", "disco cheio");
    w->grade()->selectBlock({1, 1, 2, 1});
    store.dialogs().answer(Dialogs::Answer::Yes);
    botao(w, "Command1(0)")->click();
    test::permitir(db(), "PRODUTOS_INATIVOS");
    ASSERT_EQ(store.dialogs().messages.size(), 2);
    const Dialogs::Message& erro = store.dialogs().messages.back();
    EXPECT_TRUE(erro.text.startsWith("Ocorreu o erro: ")) << erro.text.toStdString();
    EXPECT_EQ(erro.icon, Dialogs::Icon::Critical);
    EXPECT_TRUE(ativos().isEmpty());
    EXPECT_EQ(inativos().size(), 5);
    EXPECT_EQ(w->grade()->maxRows(), 5);
    EXPECT_TRUE(auditoria().isEmpty());
}

TEST_F(DesativTest, AnEmptyTableSaysSoAndOpensAnEmptyWindow) {
    db().exec("DELETE FROM PRODUTOS_INATIVOS");
    DESATIV* w = abrir();
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(store.dialogs().messages.size(), 1);
    const Dialogs::Message& m = store.dialogs().messages.front();
    EXPECT_EQ(m.text, "Não há inativos.");
    EXPECT_EQ(m.title, "Pellaro Sistemas");
    EXPECT_EQ(m.icon, Dialogs::Icon::Warning);
    EXPECT_EQ(w->grade()->maxRows(), 0);
    // Nothing to bring back: no question.
    botao(w, "Command1(0)")->click();
    EXPECT_EQ(store.dialogs().messages.size(), 1);
}

TEST_F(DesativTest, AReadOnlyOperatorSeesTheListButCannotBringProductsBack) {
    app().state.nivel_operador = 0;
    DESATIV* w = abrir();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->grade()->maxRows(), 5);
    EXPECT_FALSE(botao(w, "Command1(0)")->isEnabled());
    w->grade()->setActiveCell(1, 1);
    w->ativar();
    EXPECT_EQ(store.dialogs().texts(),
              QStringList{"Operador sem permissão para alterar produtos."});
    EXPECT_TRUE(ativos().isEmpty());
}

TEST_F(DesativTest, SairShowsTheStockWindow) {
    DESATIV* w = abrir();
    ASSERT_NE(w, nullptr);
    botao(w, "Command1(1)")->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(app().windows().loaded(QStringLiteral("DESATIV")), nullptr);
    EXPECT_EQ(estoqueMostrado, 1);
}

TEST_F(DesativTest, TheMatrixPrintHeadsEachColumnWithWhatTheGridShows) {
    DESATIV* w = abrir();
    ASSERT_NE(w, nullptr);
    // Condensed print: 132 columns between ESC SI and ESC DC2, accents taken off.
    const QList<QByteArray> linhas{
        "000000000123-7 CAFE D'OURO 500G                    TORREFACAO           MATINAIS       "
        "      PC      2       4.50    0 ",
        "789000000011-7 ARROZ TIPO 1                        CEREALISTA           MERCEARIA      "
        "      FD      1       4.50    0 ",
        "789000000022-7 BISCOITO AGUA E SAL                                      BISCOITOS      "
        "      PC      3       4.50    0 ",
        "789000000033-7 DETERGENTE                          LIMPA TUDO           LIMPEZA        "
        "      UN     12       4.50    0 ",
        "789000000055-7 ERVILHA LATA                        CONSERVAS SA         MERCEARIA      "
        "      LT      1       4.50    0 "};
    const QByteArray pagina = test::paginaCondensada(
        "Produto desativados",
        "        CODIGO DESCRICAO                           ULTIMO FORNECEDOR    "
        "GRUPO                UNID S.TR    P.VENDA ETIQ ",
        linhas);
    EXPECT_EQ(imprimirGradeNaMatricial(w), pagina.toStdString());
    EXPECT_EQ(processos.runs.size(), 1);
    EXPECT_FALSE(QFileInfo::exists(pdf()));
}

TEST_F(DesativTest, TheGridPrintCarriesTheTitleAndTheRows) {
    DESATIV* w = abrir();
    ASSERT_NE(w, nullptr);
    const QString texto = imprimirGradeNoPdf(w);
    esperarTrechos(texto, {"LOJA TESTE", "Produto desativados", "Último Fornecedor",
                           "000000000123-7", "CAFÉ D'OURO 500G", "TORREFAÇÃO", "LIMPEZA"});
}

} // namespace
