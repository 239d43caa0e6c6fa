#include "invoices/REAJALIQ.h"
#include "invoices/reajaliq_dados.h"
#include "platform/grid.h"

#include "common/conflito.h"
#include "invoices/notas_fixture.h"
#include "invoices/teclar_grade.h"
#include "support/operador.h"
#include "support/outra_maquina.h"
#include "support/pdf_texto.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace kv;
using kv::test::NotasFixture;

namespace {

const QString kMenuReajaliq = QStringLiteral("&Diversos|&Mudar alíquotas dos produtos");
const QString kOperador = QStringLiteral("1<GERENTE>11111111");

struct Produto {
    const char* codigo;
    const char* descricao;
    const char* grupo;
    const char* situacao;
};
// Descriptions with LIKE's wildcards, a quote and lower case.
const Produto kProdutos[] = {
    {"000000000001", "ARROZ TIPO 1", "MERCEARIA", "4"},
    {"000000000002", "ARROZ 100% INTEGRAL", "MERCEARIA", "4"},
    {"000000000003", "FEIJAO CARIOCA", "MERCEARIA", "4"},
    {"000000000004", "REFRIGERANTE COLA", "BEBIDAS", "1"},
    {"000000000005", "arroz_doce", "DOCES", "2"},
    {"000000000006", "COCO D'AGUA", "BEBIDAS", "1"},
};

class ReajaliqTest : public NotasFixture {
protected:
    void SetUp() override {
        NotasFixture::SetUp();
        if (HasFatalFailure()) return;
        for (const char* g : {"MERCEARIA", "BEBIDAS", "DOCES"})
            db().exec("INSERT INTO GRUPOS (CODIGO, DESCRICAO) VALUES "
                      "((SELECT COALESCE(MAX(CODIGO), 0) + 1 FROM GRUPOS), ?)",
                      {QString::fromLatin1(g)});
        for (const Produto& p : kProdutos)
            db().exec("INSERT INTO PRODUTOS (COD_PRODUTO, DIGITO, DESCRICAO, UNIDADE, GRUPO, "
                      "PRECOCOMPRA, PRECOVENDA, SITUACAOTRIBUTARIA, METODO, AUTORIZACAO) "
                      "VALUES (?, '7', ?, 'UN', ?, 12500, 19900, ?, 2, '')",
                      {QString::fromLatin1(p.codigo), QString::fromLatin1(p.descricao),
                       QString::fromLatin1(p.grupo), QString::fromLatin1(p.situacao)});
        db().exec("UPDATE ALIQUOTA SET DESCRICAO = '18%' WHERE SEQUENCIA = 7");
    }

    REAJALIQ* abrir() {
        menu(kMenuReajaliq);
        REAJALIQ* w = janela<REAJALIQ>(QStringLiteral("REAJALIQ"));
        EXPECT_NE(w, nullptr);
        EXPECT_TRUE(w && w->isVisible());
        return w;
    }

    // The list after a search by description and group.
    REAJALIQ* listar(const QString& descricao, const QString& grupo = "(Todos)") {
        REAJALIQ* w = abrir();
        w->Combo1->setCurrentText(grupo);
        w->Text2->setText(descricao);
        w->Command3->click();
        return w;
    }

    static QStringList coluna(const REAJALIQ* w, int c) {
        QStringList v;
        for (int r = 1; r <= w->grid1->maxRows(); ++r)
            v << w->grid1->text(r, c);
        return v;
    }
    static void escolherItem(REAJALIQ* w, int situacao) { w->Combo2->setCurrentIndex(situacao); }

    // Each product's situation, in code order, as "code-last-digit=situation".
    QStringList situacoes() {
        QStringList s;
        QSqlQuery q = db().query("SELECT COD_PRODUTO, SITUACAOTRIBUTARIA FROM PRODUTOS "
                                 "ORDER BY COD_PRODUTO");
        while (q.next())
            s << q.value(0).toString().right(1) + "=" + q.value(1).toString();
        return s;
    }
    QString coluna(const char* codigo, const char* nome) {
        return db()
            .scalar(QStringLiteral("SELECT %1 FROM PRODUTOS WHERE COD_PRODUTO = ?")
                        .arg(QLatin1String(nome)),
                    {QString::fromLatin1(codigo)})
            .toString();
    }
};

TEST_F(ReajaliqTest, ListsByDescriptionAndGroupWithBoundEscapedPatterns) {
    struct Caso {
        const char* descricao;
        const char* grupo;
        QStringList codigos;
    };
    const Caso casos[] = {
        {"", "(Todos)", {"1", "2", "3", "4", "5", "6"}},
        {"arroz", "(Todos)", {"1", "2", "5"}},
        {"ARROZ", "MERCEARIA", {"1", "2"}},
        {"", "BEBIDAS", {"4", "6"}},
        {"%", "(Todos)", {"2"}},
        {"z_t", "(Todos)", {}},
        {"z_d", "(Todos)", {"5"}},
        {"d'a", "(Todos)", {"6"}},
        {"arroz", "mercearia", {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.descricao + std::string(" / ") + c.grupo);
        QStringList codigos;
        for (const ProdutoAliquota& p : listarProdutosAliquota(db(), QString::fromUtf8(c.descricao),
                                                               QString::fromUtf8(c.grupo)))
            codigos << p.codigo.right(1);
        EXPECT_EQ(codigos, c.codigos);
    }
}

TEST_F(ReajaliqTest, TheWindowListsItsColumnsAndItsSituationEntries) {
    REAJALIQ* w = listar("arroz");
    EXPECT_EQ(w->windowTitle(), "Mudar alíquotas");
    EXPECT_EQ(w->Combo1->currentText(), "(Todos)");
    QStringList grupos;
    for (int i = 0; i < w->Combo1->count(); ++i)
        grupos << w->Combo1->itemText(i);
    EXPECT_EQ(grupos, QStringList({"(Todos)", "BEBIDAS", "DOCES", "MERCEARIA"}));
    ASSERT_EQ(w->Combo2->count(), 13);
    EXPECT_EQ(w->Combo2->itemText(0), "(diversas)");
    EXPECT_EQ(w->Combo2->itemText(7), "             7   18%                 ");
    EXPECT_EQ(situacaoDaEntrada(w->Combo2->itemText(7)), "7");
    EXPECT_EQ(situacaoDaEntrada(w->Combo2->itemText(12)), "12");
    EXPECT_EQ(situacaoDaEntrada(w->Combo2->itemText(0)), "(diversas)");
    ASSERT_EQ(w->grid1->maxRows(), 3);
    for (int c = 1; c <= 7; ++c)
        EXPECT_EQ(w->grid1->text(1, c),
                  QStringList({"000000000001-7", "ARROZ TIPO 1", "UN", "1.25", "1.99", "4", ""})
                      .at(c - 1));
    // Choosing a group lists again.
    w->Combo1->setCurrentText("DOCES");
    EXPECT_EQ(coluna(w, 2), QStringList({"arroz_doce"}));
}

TEST_F(ReajaliqTest, AChosenSituationChangesOnlyTheListedProducts) {
    struct Caso {
        const char* descricao;
        const char* grupo;
        QStringList depois;
        const char* confirmacao;
        const char* auditoria;
    };
    // The audit record names what the listing reached: every product or a group only when no
    // description narrowed it, else the count changed and the description.
    const Caso casos[] = {
        {"arroz",
         "(Todos)",
         {"1=7", "2=7", "3=4", "4=1", "5=7", "6=1"},
         "ATENÇÃO, ESTA OPÇÃO VAI ALTERAR A SITUAÇÃO TRIBUTÁRIA DE 3 PRODUTOS, DEVO CONTINUAR?",
         "Alteração da aliquota de 3 produtos com descrição 'arroz' para 7"},
        {"arroz",
         "MERCEARIA",
         {"1=7", "2=7", "3=4", "4=1", "5=2", "6=1"},
         "ATENÇÃO, ESTA OPÇÃO VAI ALTERAR A SITUAÇÃO TRIBUTÁRIA DE 2 PRODUTOS, DEVO CONTINUAR?",
         "Alteração da aliquota de 2 produtos com descrição 'arroz' do GRUPO = 'MERCEARIA' para 7"},
        {"cola",
         "(Todos)",
         {"1=4", "2=4", "3=4", "4=7", "5=2", "6=1"},
         "ATENÇÃO, ESTA OPÇÃO VAI ALTERAR A SITUAÇÃO TRIBUTÁRIA DE 1 PRODUTO, DEVO CONTINUAR?",
         "Alteração da aliquota de 1 produto com descrição 'cola' para 7"},
        {"",
         "MERCEARIA",
         {"1=7", "2=7", "3=7", "4=1", "5=2", "6=1"},
         "ATENÇÃO, ESTA OPÇÃO VAI ALTERAR A SITUAÇÃO TRIBUTÁRIA DE 3 PRODUTOS, DEVO CONTINUAR?",
         "Alteração da aliquota do GRUPO = 'MERCEARIA' para 7"},
        {"",
         "(Todos)",
         {"1=7", "2=7", "3=7", "4=7", "5=7", "6=7"},
         "ATENÇÃO, ESTA OPÇÃO VAI ALTERAR A SITUAÇÃO TRIBUTÁRIA DE 6 PRODUTOS, DEVO CONTINUAR?",
         "Alteração da aliquota de TODOS os produtos para 7"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.descricao + std::string(" / ") + c.grupo);
        db().exec("UPDATE PRODUTOS SET SITUACAOTRIBUTARIA = CASE GRUPO WHEN 'MERCEARIA' THEN '4' "
                  "WHEN 'BEBIDAS' THEN '1' ELSE '2' END, METODO = 2, AUTORIZACAO = ''");
        store.dialogs().clear();
        REAJALIQ* w = listar(c.descricao, c.grupo);
        escolherItem(w, 7);
        w->Command2->click();
        EXPECT_EQ(coluna(w, 7), QStringList(w->grid1->maxRows(), "7"));
        store.dialogs().answer(Dialogs::Answer::Yes);
        w->Command1[4]->click();
        EXPECT_EQ(situacoes(), c.depois);
        ASSERT_EQ(store.dialogs().messages.size(), 1);
        const Dialogs::Message& m = store.dialogs().messages[0];
        EXPECT_EQ(m.text.toStdString(), c.confirmacao);
        EXPECT_EQ(m.title, "Pellaro Sistemas");
        EXPECT_EQ(m.buttons, Dialogs::Buttons::YesNo);
        EXPECT_EQ(m.defaultButton, Dialogs::Answer::No);
        EXPECT_EQ(auditoria().last(), c.auditoria);
        // The set leaves the change flag alone and signs the products.
        EXPECT_EQ(contar("SELECT COUNT(*) FROM PRODUTOS WHERE METODO <> 2"), 0);
        EXPECT_EQ(contar("SELECT COUNT(*) FROM PRODUTOS WHERE AUTORIZACAO = ?", {kOperador}),
                  w->grid1->maxRows());
        // The list is built again: the new situation is now the old one.
        EXPECT_EQ(coluna(w, 6), QStringList(w->grid1->maxRows(), "7"));
        EXPECT_EQ(coluna(w, 7), QStringList(w->grid1->maxRows(), ""));
        w->Command1[1]->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(ReajaliqTest, OwnSituationsInEveryRowAreSavedAsASet) {
    REAJALIQ* w = listar("arroz");
    w->grid1->setText(1, 7, "9");
    w->grid1->setText(2, 7, "10");
    w->grid1->setText(3, 7, "4");
    store.dialogs().answer(Dialogs::Answer::Yes);
    w->Command1[4]->click();
    EXPECT_EQ(situacoes(), QStringList({"1=9", "2=10", "3=4", "4=1", "5=4", "6=1"}));
    EXPECT_EQ(auditoria(), QStringList({"Alteração de diversas aliquotas."}));
    EXPECT_EQ(contar("SELECT COUNT(*) FROM PRODUTOS WHERE METODO <> 2"), 0);
}

TEST_F(ReajaliqTest, NoToTheConfirmationChangesNothing) {
    REAJALIQ* w = listar("arroz");
    escolherItem(w, 7);
    w->Command2->click();
    store.dialogs().answer(Dialogs::Answer::No);
    w->Command1[4]->click();
    EXPECT_EQ(situacoes(), QStringList({"1=4", "2=4", "3=4", "4=1", "5=2", "6=1"}));
    EXPECT_EQ(auditoria(), QStringList());
    EXPECT_EQ(coluna(w, 7), QStringList({"7", "7", "7"}));
    EXPECT_EQ(contar("SELECT COUNT(*) FROM PRODUTOS WHERE AUTORIZACAO <> ''"), 0);
}

TEST_F(ReajaliqTest, AnOutOfRangeSituationStopsEveryPath) {
    struct Caso {
        const char* nome;
        QStringList novas;
        int linha;
    };
    const Caso casos[] = {
        {"product by product", {"13", "", "5"}, 1},
        {"as a set", {"5", "-1", "6"}, 2},
        {"a fraction", {"5", "6", "2.5"}, 3},
        {"a fraction with a comma", {"5", "1,5", "6"}, 2},
        {"no number", {"abc", "5", "6"}, 1},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        store.dialogs().clear();
        REAJALIQ* w = listar("arroz");
        for (int r = 1; r <= 3; ++r)
            w->grid1->setText(r, 7, c.novas[r - 1]);
        w->Command1[4]->click();
        const QString descricao = w->grid1->text(c.linha, 2);
        EXPECT_EQ(store.dialogs().texts(),
                  QStringList({"Atenção, a alíquota do produto '" + descricao +
                               "' está incorreta e não será gravada."}));
        EXPECT_EQ(w->grid1->activeRow(), c.linha);
        EXPECT_EQ(w->grid1->backColor(c.linha, 1), QColor(255, 255, 0));
        EXPECT_EQ(situacoes(), QStringList({"1=4", "2=4", "3=4", "4=1", "5=2", "6=1"}));
        EXPECT_EQ(auditoria(), QStringList());
        w->Command1[1]->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(ReajaliqTest, ARowWithoutSituationMakesTheSaveGoProductByProduct) {
    REAJALIQ* w = listar("");
    ASSERT_EQ(w->grid1->maxRows(), 6);
    w->grid1->setText(1, 7, "8");
    w->grid1->setText(2, 7, "4"); // its own situation: neither written nor audited
    w->grid1->setText(3, 7, "0");
    w->grid1->setText(4, 7, "");
    w->grid1->setText(6, 7, "3");
    w->Command1[4]->click();
    EXPECT_TRUE(store.dialogs().messages.isEmpty());
    EXPECT_EQ(situacoes(), QStringList({"1=8", "2=4", "3=4", "4=1", "5=2", "6=3"}));
    EXPECT_EQ(auditoria(), QStringList({"Alteração da aliquota de 000000000001-7 para 8",
                                        "Alteração da aliquota de 000000000006-7 para 3"}));
    EXPECT_EQ(coluna("000000000001", "METODO"), "1");
    EXPECT_EQ(coluna("000000000006", "METODO"), "1");
    EXPECT_EQ(coluna("000000000002", "METODO"), "2");
    EXPECT_EQ(coluna("000000000001", "AUTORIZACAO"), kOperador);
    EXPECT_EQ(coluna("000000000002", "AUTORIZACAO"), "");
}

// At the keyboard: a description typed, "&Pesquisar" clicked, a situation typed into "Nova" of
// its row and "&Gravar" clicked while that cell is still open: only that product changes.
TEST_F(ReajaliqTest, AnOperatorTypesANewSituationAndSavesWithTheCellStillOpen) {
    REAJALIQ* w = abrir();
    kv::test::abrirJanela(w);
    kv::test::digitarNaCaixa(w->Text2, "feij");
    kv::test::clicar(w, "&Pesquisar");
    ASSERT_EQ(coluna(w, 2), QStringList{"FEIJAO CARIOCA"});
    kv::test::digitarNaCelula(w->grid1, 1, 7, "9", Qt::Key_unknown);
    store.dialogs().answer(Dialogs::Answer::Yes);
    kv::test::clicar(w, "&Gravar");
    EXPECT_EQ(store.dialogs().texts(),
              QStringList{"ATENÇÃO, ESTA OPÇÃO VAI ALTERAR A SITUAÇÃO TRIBUTÁRIA DE 1 PRODUTO, "
                          "DEVO CONTINUAR?"});
    EXPECT_EQ(situacoes(), QStringList({"1=4", "2=4", "3=9", "4=1", "5=2", "6=1"}));
    EXPECT_EQ(auditoria(), QStringList{"Alteração de diversas aliquotas."});
}

// The window stays open while a read-only operator takes the machine: the save is refused and
// no product changes.
TEST_F(ReajaliqTest, AnOperatorWhoMayNotChangeStockSavesNothing) {
    const struct {
        int nivel;
        const char* perfil;
    } casos[] = {{0, ""}, {2, "13"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.perfil);
        REAJALIQ* w = abrir();
        kv::test::abrirJanela(w);
        kv::test::digitarNaCaixa(w->Text2, "feij");
        kv::test::clicar(w, "&Pesquisar");
        kv::test::digitarNaCelula(w->grid1, 1, 7, "9", Qt::Key_unknown);
        app().state.nivel_operador = c.nivel;
        app().state.perfil_operador = QString::fromLatin1(c.perfil);
        store.dialogs().clear();
        store.dialogs().answer(Dialogs::Answer::Yes);
        kv::test::clicar(w, "&Gravar");
        EXPECT_EQ(store.dialogs().texts(),
                  QStringList{"Operador sem permissão para alterar as alíquotas."});
        EXPECT_EQ(situacoes(), QStringList({"1=4", "2=4", "3=4", "4=1", "5=2", "6=1"}));
        EXPECT_EQ(auditoria(), QStringList());
        app().state.nivel_operador = 2;
        app().state.perfil_operador.clear();
        w->close();
    }
}

// Another machine changes a listed product's situation before "&Gravar": that product keeps
// it and is named; the others change; a save that changed nothing writes no audit record.
TEST_F(ReajaliqTest, AProductAnotherMachineChangedSinceListedKeepsItsSituation) {
    struct Caso {
        const char* nome;
        const char* descricao;
        const char* grupo;
        QStringList novas; // typed into "Nova"; none: situation 7 put by "&Mudar"
        const char* mudado;
        QStringList depois;
        QStringList auditoria;
    };
    const Caso casos[] = {
        {"as a set",
         "arroz",
         "(Todos)",
         {},
         "000000000002",
         {"1=7", "2=9", "3=4", "4=1", "5=7", "6=1"},
         {"Alteração da aliquota de 2 produtos com descrição 'arroz' para 7"}},
        {"product by product",
         "arroz",
         "(Todos)",
         {"8", "8", ""},
         "000000000002",
         {"1=8", "2=9", "3=4", "4=1", "5=2", "6=1"},
         {"Alteração da aliquota de 000000000001-7 para 8"}},
        {"a set of one, changed there",
         "cola",
         "(Todos)",
         {},
         "000000000004",
         {"1=4", "2=4", "3=4", "4=9", "5=2", "6=1"},
         {}},
        // Not all listed products changed: the record gives the count, not "TODOS" or the group.
        {"everything listed",
         "",
         "(Todos)",
         {},
         "000000000003",
         {"1=7", "2=7", "3=9", "4=7", "5=7", "6=7"},
         {"Alteração da aliquota de 5 produtos para 7"}},
        {"a group listed",
         "",
         "MERCEARIA",
         {},
         "000000000003",
         {"1=7", "2=7", "3=9", "4=1", "5=2", "6=1"},
         {"Alteração da aliquota de 2 produtos do GRUPO = 'MERCEARIA' para 7"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        db().exec("UPDATE PRODUTOS SET SITUACAOTRIBUTARIA = CASE GRUPO WHEN 'MERCEARIA' THEN '4' "
                  "WHEN 'BEBIDAS' THEN '1' ELSE '2' END, METODO = 2, AUTORIZACAO = ''");
        const qsizetype auditadas = auditoria().size();
        REAJALIQ* w = listar(QString::fromLatin1(c.descricao), QString::fromLatin1(c.grupo));
        if (c.novas.isEmpty()) {
            escolherItem(w, 7);
            w->Command2->click();
        } else {
            for (int r = 1; r <= int(c.novas.size()); ++r)
                kv::test::teclarNaGrade(w->grid1, r, 7, c.novas.at(r - 1));
        }
        kv::test::OutraMaquina outra(store);
        ASSERT_TRUE(outra.aberta);
        outra.app.mercado().exec("UPDATE PRODUTOS SET SITUACAOTRIBUTARIA = '9' "
                                 "WHERE COD_PRODUTO = ?",
                                 {QString::fromLatin1(c.mudado)});
        store.dialogs().clear();
        if (c.novas.isEmpty()) store.dialogs().answer(Dialogs::Answer::Yes);
        w->Command1[4]->click();
        EXPECT_EQ(situacoes(), c.depois);
        EXPECT_EQ(store.dialogs().texts().last(), mensagemOutraMaquinaProdutos() +
                                                      QString::fromLatin1(c.mudado) + "-7 " +
                                                      coluna(c.mudado, "DESCRICAO"));
        EXPECT_EQ(coluna(c.mudado, "AUTORIZACAO"), "");
        EXPECT_EQ(auditoria().mid(auditadas), c.auditoria);
        // The list is read again: the other machine's situation is the old one now.
        for (int r = 1; r <= w->grid1->maxRows(); ++r) {
            if (w->grid1->text(r, 1).startsWith(QString::fromLatin1(c.mudado))) {
                EXPECT_EQ(w->grid1->text(r, 6), "9");
            }
        }
        w->Command1[1]->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(ReajaliqTest, AGroupWithDiversasSavesProductByProduct) {
    REAJALIQ* w = listar("", "BEBIDAS");
    w->grid1->setText(1, 7, "5");
    w->grid1->setText(2, 7, "6");
    w->Command1[4]->click();
    EXPECT_TRUE(store.dialogs().messages.isEmpty());
    EXPECT_EQ(situacoes(), QStringList({"1=4", "2=4", "3=4", "4=5", "5=2", "6=6"}));
    EXPECT_EQ(auditoria().size(), 2);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM PRODUTOS WHERE METODO = 1"), 2);
}

TEST_F(ReajaliqTest, AnEmptyListChangesNothing) {
    REAJALIQ* w = listar("nenhum produto assim");
    ASSERT_EQ(w->grid1->maxRows(), 0);
    escolherItem(w, 7);
    w->Command2->click();
    EXPECT_EQ(w->grid1->maxRows(), 0);
    w->Command1[4]->click();
    EXPECT_TRUE(store.dialogs().messages.isEmpty());
    EXPECT_EQ(situacoes(), QStringList({"1=4", "2=4", "3=4", "4=1", "5=2", "6=1"}));
    EXPECT_EQ(auditoria(), QStringList());
}

TEST_F(ReajaliqTest, ARemovedRowIsNotChangedAndTitlesSort) {
    REAJALIQ* w = listar("");
    emit w->grid1->cellDoubleClicked(2, 1);
    ASSERT_EQ(w->grid1->maxRows(), 5);
    EXPECT_FALSE(coluna(w, 2).contains("ARROZ 100% INTEGRAL"));
    QHeaderView* titulos = w->grid1->horizontalHeader();
    QTest::mouseClick(titulos->viewport(), Qt::LeftButton, {},
                      QPoint(titulos->sectionViewportPosition(1) + 5, titulos->height() / 2));
    const QStringList descricoes = coluna(w, 2);
    EXPECT_EQ(descricoes.first(), "ARROZ TIPO 1");
    EXPECT_LT(descricoes.indexOf("COCO D'AGUA"), descricoes.indexOf("FEIJAO CARIOCA"));
    escolherItem(w, 11);
    w->Command2->click();
    store.dialogs().answer(Dialogs::Answer::Yes);
    w->Command1[4]->click();
    EXPECT_EQ(situacoes(), QStringList({"1=11", "2=4", "3=11", "4=11", "5=11", "6=11"}));
}

TEST_F(ReajaliqTest, PrintsTheListUnderItsTitleAndClosesToTheStockWindow) {
    REAJALIQ* w = listar("arroz");
    const QString pdf = store.programFolder() + "/aliquotas.pdf";
    w->setDestinoImpressao(pdf);
    // One cell is no block of rows.
    w->grid1->setActiveCell(2, 2);
    w->Command1[0]->click();
    EXPECT_EQ(store.dialogs().texts(), QStringList{"Selecione as linhas que deseja imprimir"});
    EXPECT_FALSE(QFile::exists(pdf));
    store.dialogs().clear();

    // A block of rows alone.
    w->grid1->selectBlock({2, 1, 2, 7});
    w->Command1[0]->click();
    QString texto = kv::test::textoDoPdf(pdf);
    EXPECT_TRUE(texto.contains("ARROZ 100% INTEGRAL")) << texto.toStdString();
    EXPECT_FALSE(texto.contains("ARROZ TIPO 1"));
    ASSERT_TRUE(QFile::remove(pdf));

    // The whole sheet.
    w->grid1->selectAll();
    w->Command1[0]->click();
    texto = kv::test::textoDoPdf(pdf);
    EXPECT_TRUE(texto.contains("MERCADO DO TESTE")) << texto.toStdString();
    EXPECT_TRUE(texto.contains("Mudar alíquotas - (Todos) 10/03/2026 09:30:00"))
        << texto.toStdString();
    for (const char* d : {"ARROZ TIPO 1", "ARROZ 100% INTEGRAL", "arroz_doce"})
        EXPECT_TRUE(texto.contains(QString::fromLatin1(d))) << d;
    EXPECT_FALSE(texto.contains("FEIJAO"));
    EXPECT_FALSE(texto.contains("Página"));
    EXPECT_TRUE(store.dialogs().messages.isEmpty());

    w->Command1[1]->click();
    EXPECT_EQ(app().windows().loaded("REAJALIQ"), nullptr);
    EXPECT_EQ(estoqueMostrado, 1);
}

} // namespace
