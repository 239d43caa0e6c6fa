#include "common/conflito.h"
#include "platform/db.h"
#include "platform/grid.h"
#include "registers/LSTPROM.h"
#include "registers/loja_registros.h"
#include "registers/promocoes.h"
#include "startup/Estoque.h"
#include "support/auditoria_teste.h"
#include "support/banco_teste.h"
#include "support/linhas_teste.h"
#include "support/operador.h"
#include "support/outra_maquina.h"
#include "support/pdf_texto.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

using namespace kv;

namespace {

const QString kPerguntaLstprom = QStringLiteral(
    "Tem certeza que deseja retornar aos preços normais dos produtos listados acima?");
const QString kTituloLstprom = QStringLiteral("Listagem Geral de Produtos em Promoção");

struct ProdutoTeste {
    const char* codigo;
    const char* digito;
    const char* descricao;
    const char* custo;
    const char* promocao;
    const char* venda;
    double estoque;
    int ativa;
};

// Three products on promotion (one without a cost, one below its cost) and one off it.
const ProdutoTeste kArrozLstprom{"789000000011", "4", "ARROZ TIPO 1", "10", "12", "15", 5, 1};
const ProdutoTeste kBiscoito{"789000000022", "1", "BISCOITO ÁGUA E SAL", "0", "3", "4", 12, 1};
const ProdutoTeste kCafe{"000000000123", "5", "CAFE D'OURO 500G", "8", "7.5", "9", 2.5, 1};
const ProdutoTeste kDetergente{"789000000033", "8", "DETERGENTE", "2", "1.5", "3", 7, 0};

class LstpromTest : public test::LojaRegistros {
protected:
    void SetUp() override {
        LojaRegistros::SetUp();
        if (HasFatalFailure()) return;
        for (const ProdutoTeste& p : {kArrozLstprom, kBiscoito, kCafe, kDetergente})
            inserir(p);
        app().windows().add(QStringLiteral("LSTPROM"),
                            [this] { return new LSTPROM(app(), processos); });
        janelas = {QStringLiteral("LSTPROM"), QStringLiteral("pproduto")};
    }

    void inserir(const ProdutoTeste& p) {
        db().exec("INSERT INTO PRODUTOS (COD_PRODUTO, DIGITO, DESCRICAO, PRECOCOMPRA, "
                  "PRECOPROMOCAO, PRECOVENDA, ESTOQUEATUAL, PROMOCAOATIVA, INICIOPROMOCAO, "
                  "METODO, ETIQUETAS, IMPRESSO) VALUES (?, ?, ?, ?, ?, ?, ?, ?, '2026-03-01', "
                  "2, 0, 1)",
                  {QString::fromLatin1(p.codigo), QString::fromLatin1(p.digito),
                   QString::fromUtf8(p.descricao),
                   Money::readNumber(QString::fromLatin1(p.custo)).toDb(),
                   Money::readNumber(QString::fromLatin1(p.promocao)).toDb(),
                   Money::readNumber(QString::fromLatin1(p.venda)).toDb(), p.estoque, p.ativa});
    }
    static QString celula(const ProdutoTeste& p) {
        return QString::fromLatin1(p.codigo) + QLatin1Char('-') + QString::fromLatin1(p.digito);
    }

    LSTPROM* abrir() { return mostrar<LSTPROM>(QStringLiteral("LSTPROM")); }
    template <class W> W* filho(LSTPROM* w, const char* nome) {
        W* f = w->findChild<W*>(QString::fromLatin1(nome));
        EXPECT_NE(f, nullptr) << nome;
        return f;
    }

    // Every product's promotion columns and change flags, to see what a job changed.
    QStringList estado() {
        return test::linhasDaConsulta(db(),
                                      "SELECT COD_PRODUTO, PROMOCAOATIVA, PRECOPROMOCAO, "
                                      "INICIOPROMOCAO, FIMPROMOCAO, METODO, ETIQUETAS, IMPRESSO, "
                                      "PRECOVENDA FROM PRODUTOS ORDER BY COD_PRODUTO");
    }
    QStringList auditoria() { return test::textosAuditoria(store); }
    // The promotions as the listing reads them now, of these products.
    std::vector<PromocaoListada> listadas(const QList<ProdutoTeste>& produtos) {
        std::vector<PromocaoListada> l;
        QSqlQuery q = db().query(consultaPromocoes());
        while (proximaLinha(q)) {
            const PromocaoListada p = promocaoListada(q);
            for (const ProdutoTeste& t : produtos)
                if (p.celula == celula(t)) l.push_back(p);
        }
        return l;
    }
};

const QStringList kLinhas[] = {
    {"789000000011-4", "ARROZ TIPO 1", "10.00", "12.00", "20.00", "01/03/2026", "15.00", "50.00",
     "5"},
    {"789000000022-1", "BISCOITO ÁGUA E SAL", "0.00", "3.00", "0.00", "01/03/2026", "4.00", "0.00",
     "12"},
    {"000000000123-5", "CAFE D'OURO 500G", "8.00", "7.50", "-6.25", "01/03/2026", "9.00", "12.50",
     "2.5"},
};

TEST_F(LstpromTest, ListsThePromotionsByDescriptionWithTheirMarginsOverTheCost) {
    LSTPROM* w = abrir();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), kTituloLstprom);
    Grid* g = w->grade();
    EXPECT_EQ(test::linhasDaGrade(*g).size(), 3);
    for (int r = 1; r <= 3; ++r)
        for (int c = 1; c <= 9; ++c)
            EXPECT_EQ(g->text(r, c), kLinhas[r - 1].at(c - 1)) << r << "," << c;
    const QStringList titulos{"Código", "Descrição", "Custo", "Prom.",     "% Luc",
                              "Data",   "Normal",    "% Luc", "Quantidade"};
    for (int c = 1; c <= 9; ++c)
        EXPECT_EQ(g->text(0, c), titulos.at(c - 1));

    // The listing's own controls: no rebuild button, no description label.
    EXPECT_TRUE(g->isEnabled());
    EXPECT_TRUE(filho<QPushButton>(w, "Command2")->isEnabled());
    EXPECT_EQ(filho<QPushButton>(w, "Command2")->text(), "&Retirar todos os produtos da promoção");
    EXPECT_TRUE(filho<QPushButton>(w, "Command1(0)")->isEnabled());
    EXPECT_EQ(filho<QPushButton>(w, "Command1(10)")->text(), "&Sair");
    EXPECT_TRUE(w->botaoReconstruir()->isHidden());
    EXPECT_TRUE(filho<QLabel>(w, "Label2")->isHidden());

    // The data function lists the same rows.
    const std::vector<ProdutoEmPromocao> lista = listarPromocoes(db());
    ASSERT_EQ(lista.size(), 3u);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(celulasPromocao(lista[i]), kLinhas[i]);
}

TEST_F(LstpromTest, TheListingReadsThePromotionIndex) {
    const PlanoConsulta p = db().plano(consultaPromocoes());
    EXPECT_EQ(p.indices, QStringList{"PRODUTOS_PROMOCAO"}) << p.texto.toStdString();
    EXPECT_TRUE(p.varreduras.isEmpty()) << p.texto.toStdString();
}

TEST_F(LstpromTest, EndingThePromotionsEndsFlagsAndAuditsExactlyTheListedProducts) {
    LSTPROM* w = abrir();
    ASSERT_NE(w, nullptr);
    auto* retirar = filho<QPushButton>(w, "Command2");
    // A product put on promotion after the list was read is not on it.
    const ProdutoTeste novo{"789000000044", "5", "ERVILHA", "1", "2", "3", 1, 1};
    inserir(novo);
    const QStringList antes = estado();
    const qsizetype auditados = auditoria().size();

    // No changes nothing.
    store.dialogs().answer(Dialogs::Answer::No);
    retirar->click();
    ASSERT_EQ(store.dialogs().messages.size(), 1);
    const Dialogs::Message& m = store.dialogs().messages.front();
    EXPECT_EQ(m.text, kPerguntaLstprom);
    EXPECT_EQ(m.title, "Pellaro Sistemas");
    EXPECT_EQ(m.icon, Dialogs::Icon::Critical);
    EXPECT_EQ(m.buttons, Dialogs::Buttons::YesNo);
    EXPECT_EQ(m.defaultButton, Dialogs::Answer::No);
    EXPECT_EQ(estado(), antes);
    EXPECT_EQ(auditoria().size(), auditados);
    EXPECT_EQ(w->grade()->maxRows(), 3);

    store.dialogs().clear();
    store.dialogs().answer(Dialogs::Answer::Yes);
    retirar->click();
    EXPECT_EQ(store.dialogs().texts(), QStringList{kPerguntaLstprom});
    const QString listados =
        test::linhasDaConsulta(
            db(), "SELECT COD_PRODUTO, PROMOCAOATIVA, FIMPROMOCAO, METODO, ETIQUETAS, IMPRESSO, "
                  "PRECOPROMOCAO FROM PRODUTOS ORDER BY COD_PRODUTO")
            .join('\n');
    EXPECT_EQ(listados.toStdString(), "000000000123|0|2026-03-10|1|1|0|75000\n"
                                      "789000000011|0|2026-03-10|1|1|0|120000\n"
                                      "789000000022|0|2026-03-10|1|1|0|30000\n"
                                      "789000000033|0|nulo|2|0|1|15000\n"
                                      "789000000044|1|nulo|2|0|1|20000");
    EXPECT_EQ(auditoria().mid(auditados), (QStringList{"Retirou da promoção: ARROZ TIPO 1",
                                                       "Retirou da promoção: BISCOITO ÁGUA E SAL",
                                                       "Retirou da promoção: CAFE D'OURO 500G"}));
    // The grid is emptied; the buttons stay as they were.
    EXPECT_EQ(w->grade()->maxRows(), 0);
    EXPECT_TRUE(retirar->isEnabled());
}

// Another machine restarts one listed promotion at another price and start, and reprices another,
// after the list was read: the bulk end leaves both on, names them, and shows the list again.
// A label count queued and not yet printed survives the end of a promotion.
TEST_F(LstpromTest, EndingLeavesThePromotionsAnotherMachineChangedAndKeepsQueuedLabelCounts) {
    db().exec("UPDATE PRODUTOS SET ETIQUETAS = 7, IMPRESSO = 0 WHERE COD_PRODUTO = ?",
              {QString::fromLatin1(kBiscoito.codigo)});
    LSTPROM* w = abrir();
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->grade()->maxRows(), 3);
    {
        test::OutraMaquina outra(store);
        ASSERT_TRUE(outra.aberta);
        outra.app.mercado().exec("UPDATE PRODUTOS SET PRECOPROMOCAO = ?, INICIOPROMOCAO = "
                                 "'2026-03-09' WHERE COD_PRODUTO = ?",
                                 {Money::readNumber(QStringLiteral("11")).toDb(),
                                  QString::fromLatin1(kArrozLstprom.codigo)});
        outra.app.mercado().exec(
            "UPDATE PRODUTOS SET PRECOPROMOCAO = ? WHERE COD_PRODUTO = ?",
            {Money::readNumber(QStringLiteral("7")).toDb(), QString::fromLatin1(kCafe.codigo)});
    }
    const qsizetype auditados = auditoria().size();
    store.dialogs().answer(Dialogs::Answer::Yes);
    test::clicar(w, QStringLiteral("&Retirar todos os produtos da promoção"));
    EXPECT_EQ(store.dialogs().texts(),
              (QStringList{kPerguntaLstprom,
                           mensagemOutraMaquinaProdutos() + "ARROZ TIPO 1\nCAFE D'OURO 500G"}));
    const QString depois =
        test::linhasDaConsulta(
            db(), "SELECT COD_PRODUTO, PROMOCAOATIVA, INICIOPROMOCAO, FIMPROMOCAO, METODO, "
                  "ETIQUETAS, IMPRESSO, PRECOPROMOCAO FROM PRODUTOS ORDER BY COD_PRODUTO")
            .join('\n');
    EXPECT_EQ(depois.toStdString(), "000000000123|1|2026-03-01|nulo|2|0|1|70000\n"
                                    "789000000011|1|2026-03-09|nulo|2|0|1|110000\n"
                                    "789000000022|0|2026-03-01|2026-03-10|1|7|0|30000\n"
                                    "789000000033|0|2026-03-01|nulo|2|0|1|15000");
    EXPECT_EQ(auditoria().mid(auditados), QStringList{"Retirou da promoção: BISCOITO ÁGUA E SAL"});
    // The list shows what is on promotion now; a second end, on what it shows, ends them.
    EXPECT_EQ(test::colunaDaGrade(*w->grade(), 4), (QStringList{"11.00", "7.00"}));
    store.dialogs().clear();
    store.dialogs().answer(Dialogs::Answer::Yes);
    test::clicar(w, QStringLiteral("&Retirar todos os produtos da promoção"));
    EXPECT_EQ(store.dialogs().texts(), QStringList{kPerguntaLstprom});
    EXPECT_EQ(contar("SELECT COUNT(*) FROM PRODUTOS WHERE PROMOCAOATIVA <> 0"), 0);
    EXPECT_EQ(w->grade()->maxRows(), 0);
}

TEST_F(LstpromTest, AFailureHalfWayLeavesEveryProductAsItWas) {
    LSTPROM* w = abrir();
    ASSERT_NE(w, nullptr);
    const QStringList antes = estado();
    const qsizetype auditados = auditoria().size();
    test::recusar(db(), "PRODUTOS", "UPDATE", "disco cheio",
                  QStringLiteral("OLD.COD_PRODUTO = '%1'").arg(QString::fromLatin1(kCafe.codigo)));
    store.dialogs().answer(Dialogs::Answer::Yes);
    filho<QPushButton>(w, "Command2")->click();
    ASSERT_EQ(store.dialogs().messages.size(), 2);
    const Dialogs::Message& erro = store.dialogs().messages.back();
    EXPECT_TRUE(erro.text.startsWith("Ocorreu o erro: ")) << erro.text.toStdString();
    EXPECT_TRUE(erro.text.contains("disco cheio")) << erro.text.toStdString();
    EXPECT_EQ(erro.icon, Dialogs::Icon::Critical);
    test::permitir(db(), "PRODUTOS");
    EXPECT_EQ(estado(), antes);
    EXPECT_EQ(auditoria().size(), auditados);
    EXPECT_EQ(w->grade()->maxRows(), 3);
}

TEST_F(LstpromTest, TheStockWindowLosesItsPromotionNotice) {
    CopiaUnica copia(app().paths());
    app().windows().add(QStringLiteral("Estoque"),
                        [this, &copia] { return new Estoque(app(), processos, copia); });
    QWidget* estoque = app().windows().window(QStringLiteral("Estoque"));
    ASSERT_NE(estoque, nullptr);
    estoque->setWindowTitle(tituloEstoque(true, false));
    // The stock window's loading reads the operator afresh: the manager again.
    app().state.nivel_operador = 2;
    LSTPROM* w = abrir();
    ASSERT_NE(w, nullptr);
    store.dialogs().answer(Dialogs::Answer::Yes);
    w->retirar();
    EXPECT_EQ(store.dialogs().texts(), QStringList{kPerguntaLstprom});
    EXPECT_EQ(estoque->windowTitle().toStdString(), "Controle de Estoque");
    app().windows().unload(QStringLiteral("LSTPROM"));
    app().windows().unload(QStringLiteral("Estoque"));
}

TEST_F(LstpromTest, WithoutPromotionsTheGridAndItsButtonsAreOffButSairWorks) {
    db().exec("UPDATE PRODUTOS SET PROMOCAOATIVA = 0");
    LSTPROM* w = abrir();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->grade()->maxRows(), 0);
    EXPECT_FALSE(w->grade()->isEnabled());
    EXPECT_FALSE(filho<QPushButton>(w, "Command2")->isEnabled());
    EXPECT_FALSE(filho<QPushButton>(w, "Command1(0)")->isEnabled());
    auto* sair = filho<QPushButton>(w, "Command1(10)");
    EXPECT_TRUE(sair->isEnabled());
    sair->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(app().windows().loaded(QStringLiteral("LSTPROM")), nullptr);
    EXPECT_EQ(estoqueMostrado, 1);
}

TEST_F(LstpromTest, OperatorsWhoMayNotSaveProductsCannotEndThePromotions) {
    app().state.nivel_operador = 0;
    const QStringList antes = estado();
    LSTPROM* w = abrir();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->grade()->maxRows(), 3);
    EXPECT_FALSE(filho<QPushButton>(w, "Command2")->isEnabled());
    QStringList alteradas;
    const ResultadoFicha r = retirarPromocoes(app(), listadas({kArrozLstprom}), alteradas);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.mensagem, "Operador sem permissão para alterar produtos.");
    EXPECT_EQ(estado(), antes);
}

TEST_F(LstpromTest, CodesNoLongerInTheCatalogueArePassedOver) {
    const qsizetype auditados = auditoria().size();
    std::vector<PromocaoListada> lidas = listadas({kArrozLstprom, kCafe});
    lidas.push_back(lidas.back());
    db().exec("DELETE FROM PRODUTOS WHERE COD_PRODUTO = ?",
              {QString::fromLatin1(kArrozLstprom.codigo)});
    QStringList alteradas;
    const ResultadoFicha r = retirarPromocoes(app(), lidas, alteradas);
    EXPECT_TRUE(alteradas.isEmpty()) << alteradas.join('|').toStdString();
    EXPECT_TRUE(r.ok) << r.mensagem.toStdString();
    EXPECT_EQ(db().scalar("SELECT PROMOCAOATIVA FROM PRODUTOS WHERE COD_PRODUTO = ?",
                          {QString::fromLatin1(kCafe.codigo)})
                  .toInt(),
              0);
    EXPECT_EQ(db().scalar("SELECT PROMOCAOATIVA FROM PRODUTOS WHERE COD_PRODUTO = ?",
                          {QString::fromLatin1(kBiscoito.codigo)})
                  .toInt(),
              1);
    EXPECT_EQ(auditoria().mid(auditados), QStringList{"Retirou da promoção: CAFE D'OURO 500G"});
}

TEST_F(LstpromTest, ADoubleClickOpensTheRecordAndReadsTheListAgain) {
    QString codigoVisto;
    app().windows().add(QStringLiteral("pproduto"), [this, &codigoVisto] {
        return new test::FichaSimulada([this, &codigoVisto] {
            codigoVisto = app().state.codigo_grade_fixo;
            // The record ends the promotion of the product it shows.
            db().exec("UPDATE PRODUTOS SET PROMOCAOATIVA = 0 WHERE COD_PRODUTO = ?",
                      {app().state.codigo_grade_fixo.trimmed()});
        });
    });
    LSTPROM* w = abrir();
    ASSERT_NE(w, nullptr);
    w->grade()->setActiveCell(2, 3);
    w->alterar();
    EXPECT_EQ(codigoVisto, QString::fromLatin1(kBiscoito.codigo));
    EXPECT_EQ(app().state.retorno_cadastro, 1);
    EXPECT_EQ(app().state.form_chamador, "LSTPROM");
    EXPECT_EQ(test::colunaDaGrade(*w->grade(), 2),
              (QStringList{"ARROZ TIPO 1", "CAFE D'OURO 500G"}));
}

TEST_F(LstpromTest, TheMatrixPrintShowsStartAndNormalPriceUnderTheirTitles) {
    LSTPROM* w = abrir();
    ASSERT_NE(w, nullptr);
    app().state.itens_configuracao[50] = QStringLiteral("S");
    w->botaoImprimir()->click();
    EXPECT_EQ(impresso().toStdString(),
              paginaMatricial(
                  "Listagem Geral de Produtos em Promocao",
                  "CODIGO         DESCRICAO                          INICIO   PROM.  NORMAL ",
                  {"789000000011-4 ARROZ TIPO 1                   01/03/2026   12.00   15.00 ",
                   "789000000022-1 BISCOITO AGUA E SAL            01/03/2026    3.00    4.00 ",
                   "000000000123-5 CAFE D'OURO 500G               01/03/2026    7.50    9.00 "}));
    EXPECT_EQ(processos.runs.size(), 1);
    EXPECT_FALSE(QFileInfo::exists(pdf()));
}

TEST_F(LstpromTest, TheGridPrintCarriesTheTitleAndTheRows) {
    LSTPROM* w = abrir();
    ASSERT_NE(w, nullptr);
    w->setDestinoImpressao(pdf());
    w->botaoImprimir()->click();
    ASSERT_TRUE(QFileInfo::exists(pdf()));
    const QString texto = test::textoDoPdf(pdf());
    for (const QString& t :
         {QStringLiteral("LOJA TESTE"), kTituloLstprom, QStringLiteral("789000000011-4"),
          QStringLiteral("ARROZ TIPO 1"), QStringLiteral("BISCOITO ÁGUA E SAL"),
          QStringLiteral("-6.25"), QStringLiteral("01/03/2026"), QStringLiteral("Quantidade")})
        EXPECT_TRUE(texto.contains(t)) << t.toStdString() << "\n" << texto.toStdString();
    EXPECT_EQ(app().state.form_chamador, kTituloLstprom);
    EXPECT_TRUE(store.dialogs().texts().isEmpty());
}

} // namespace
