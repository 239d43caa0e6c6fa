#include "invoices/aliq.h"
#include "invoices/aliquotas.h"
#include "platform/grid.h"

#include "invoices/notas_fixture.h"

#include "common/conflito.h"
#include "invoices/teclar_grade.h"
#include "support/linhas_teste.h"
#include "support/operador.h"
#include "support/outra_maquina.h"

#include <QLabel>
#include <QPushButton>

using namespace kv;
using kv::test::NotasFixture;

namespace {

const QString kMenuAliq = QStringLiteral("&Diversos|Criar/Al&terar Alíquotas");

class AliqTest : public NotasFixture {
protected:
    aliq* abrir() {
        menu(kMenuAliq);
        aliq* w = janela<aliq>(QStringLiteral("aliq"));
        EXPECT_NE(w, nullptr);
        EXPECT_TRUE(w && w->isVisible());
        return w;
    }

    // The table's rows in SEQUENCIA order, each as its seven values joined by "|".
    QStringList tabela() {
        QStringList linhas;
        QSqlQuery q = db().query("SELECT SEQUENCIA, CORRESPONDENTE, DESCRICAO, CFOP, CST, CSOSN, "
                                 "ORIGEM FROM ALIQUOTA ORDER BY SEQUENCIA, CORRESPONDENTE");
        while (q.next()) {
            QStringList v;
            for (int i = 0; i < 7; ++i)
                v << q.value(i).toString();
            linhas << v.join('|');
        }
        return linhas;
    }

    void impostos(int linhas) {
        db().exec("DELETE FROM IMPOSTOS");
        for (int i = 1; i <= linhas; ++i)
            db().exec("INSERT INTO IMPOSTOS (PIS, COFINS, IPI, CFOP, GENERO, CEST, NCM) "
                      "VALUES (?, '7.6', '0', '5102', '00', '0300100', '22021000')",
                      {QString::number(i)});
    }
};

TEST_F(AliqTest, OpeningOnAnEmptyTableCreatesAndShowsTheTwelveSituations) {
    db().exec("DELETE FROM ALIQUOTA");
    aliq* w = abrir();
    ASSERT_EQ(contar("SELECT COUNT(*) FROM ALIQUOTA"), 12);
    const QStringList linhas = tabela();
    for (int n = 1; n <= 12; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(linhas[n - 1], QStringLiteral("%1|%1|NADA||||").arg(n));
        EXPECT_EQ(w->grid1->text(n, 1), QString::number(n));
        EXPECT_EQ(w->grid1->text(n, 2), QString::number(n));
        EXPECT_EQ(w->grid1->text(n, 3), "NADA");
    }
    EXPECT_EQ(w->grid1->text(0, 3), "Valor/Significado");
    EXPECT_EQ(w->windowTitle(), "Compatibilidade entre alíquotas.");
    // A second opening finds them and adds none.
    w->Command1[0]->click();
    abrir();
    EXPECT_EQ(contar("SELECT COUNT(*) FROM ALIQUOTA"), 12);
}

TEST_F(AliqTest, DefaultTaxesAreShownInTheirGrid) {
    impostos(1);
    aliq* w = abrir();
    EXPECT_TRUE(w->GRID_IMPOSTO->isVisible());
    EXPECT_TRUE(w->Label_imposto->isVisible());
    const QStringList esperado{"1", "7.6", "0", "5102", "00", "22021000"};
    for (int r = 1; r <= 6; ++r)
        EXPECT_EQ(w->GRID_IMPOSTO->text(r, 2), esperado[r - 1]) << r;
    EXPECT_EQ(w->GRID_IMPOSTO->text(5, 1), "Gênero");
    EXPECT_EQ(w->GRID_IMPOSTO->text(5, 3), "0300100");
}

TEST_F(AliqTest, SaveRewritesTheFirstTwelveByPositionAndTheFirstDefaultTaxRow) {
    struct Caso {
        const char* nome;
        int impostosAntes;
    };
    for (const Caso& c : {Caso{"no default-tax row", 0}, Caso{"one", 1}, Caso{"two", 2}}) {
        SCOPED_TRACE(c.nome);
        // Thirteen situations numbered with gaps; the thirteenth is not shown.
        db().exec("DELETE FROM ALIQUOTA");
        for (int n = 1; n <= 13; ++n)
            db().exec("INSERT INTO ALIQUOTA (SEQUENCIA, CORRESPONDENTE, DESCRICAO, CFOP, CST, "
                      "CSOSN, ORIGEM) VALUES (?, ?, 'ANTES', '', '', '', '0')",
                      {n * 10, QStringLiteral("C%1").arg(n)});
        impostos(c.impostosAntes);
        aliq* w = abrir();
        EXPECT_EQ(w->grid1->text(12, 1), "120");
        EXPECT_EQ(w->grid1->text(12, 2), "C12");
        w->grid1->setText(1, 1, "99"); // never read
        w->grid1->setText(1, 2, "FF");
        w->grid1->setText(1, 3, "SUBSTITUICAO");
        w->grid1->setText(1, 4, "5405");
        w->grid1->setText(1, 5, "60");
        w->grid1->setText(1, 6, "500");
        w->grid1->setText(3, 3, "18%");
        for (int r = 1; r <= 6; ++r)
            w->GRID_IMPOSTO->setText(r, 2, QStringLiteral("v%1").arg(r));
        w->GRID_IMPOSTO->setText(5, 3, "1700100");
        w->Command1[1]->click();

        // The situations keep their numbers: products hold them, and the window takes none.
        const QStringList linhas = tabela();
        ASSERT_EQ(linhas.size(), 13);
        EXPECT_EQ(linhas[0], "10|FF|SUBSTITUICAO|5405|60|500|0");
        EXPECT_EQ(linhas[1], "20|C2|ANTES||||0");
        EXPECT_EQ(linhas[2], "30|C3|18%||||0");
        EXPECT_EQ(linhas[11], "120|C12|ANTES||||0");
        EXPECT_EQ(linhas[12], "130|C13|ANTES||||0");
        EXPECT_EQ(contar("SELECT COUNT(*) FROM IMPOSTOS"), std::max(1, c.impostosAntes));
        const std::optional<ImpostosPadrao> i = lerImpostos(db());
        ASSERT_TRUE(i.has_value());
        EXPECT_EQ(QStringList({i->pis, i->cofins, i->ipi, i->cfop, i->genero, i->cest, i->ncm}),
                  QStringList({"v1", "v2", "v3", "v4", "v5", "1700100", "v6"}));
        if (c.impostosAntes == 2) {
            EXPECT_EQ(contar("SELECT COUNT(*) FROM IMPOSTOS WHERE PIS = '2'"), 1);
        }
        // Saved, the window closes and the stock window shows again.
        EXPECT_EQ(app().windows().loaded("aliq"), nullptr);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_EQ(estoqueMostrado, 3);
}

TEST_F(AliqTest, SairClosesWithoutWriting) {
    impostos(1);
    const QStringList antes = tabela();
    aliq* w = abrir();
    w->grid1->setText(2, 3, "MUDADO");
    w->GRID_IMPOSTO->setText(1, 2, "9");
    w->Command1[0]->click();
    EXPECT_EQ(tabela(), antes);
    EXPECT_EQ(db().scalar("SELECT PIS FROM IMPOSTOS").toString(), "1");
    EXPECT_EQ(app().windows().loaded("aliq"), nullptr);
    EXPECT_EQ(estoqueMostrado, 1);
}

// A short table gains the situations typed into, not the empty ones shown after its end: a
// situation of empty checkout code and meaning is no situation the checkouts know.
TEST_F(AliqTest, AShortTableGetsOnlyTheSituationsTypedInto) {
    db().exec("DELETE FROM ALIQUOTA WHERE SEQUENCIA > 10");
    aliq* w = abrir();
    EXPECT_EQ(w->grid1->text(11, 1), "11");
    EXPECT_EQ(w->grid1->text(11, 3), "");
    w->grid1->setText(11, 3, "ISENTO");
    w->Command1[1]->click();
    const QStringList linhas = tabela();
    ASSERT_EQ(linhas.size(), 11);
    EXPECT_EQ(linhas[10], "11||ISENTO||||");
}

// Opened and saved unchanged, the table and the default taxes stay as stored, a short table
// and one without default taxes included; one cell typed over changes that cell alone, and
// the NULL cells, of the rows shown or of those past the twelfth, stay NULL.
TEST_F(AliqTest, ASaveWritesOnlyTheCellsTyped) {
    const QString aliquotas = QStringLiteral(
        "SELECT SEQUENCIA, CORRESPONDENTE, DESCRICAO, CFOP, CST, CSOSN, ORIGEM FROM ALIQUOTA "
        "ORDER BY SEQUENCIA");
    const QString padrao = QStringLiteral("SELECT * FROM IMPOSTOS ORDER BY ID");
    const struct {
        const char* nome;
        int situacoes;
        bool impostos;
    } casos[] = {{"fourteen situations", 14, true}, {"nine, no default taxes", 9, false}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        db().exec("DELETE FROM ALIQUOTA");
        db().exec("DELETE FROM IMPOSTOS");
        for (int n = 1; n <= c.situacoes; ++n)
            db().exec("INSERT INTO ALIQUOTA (SEQUENCIA, CORRESPONDENTE, DESCRICAO) VALUES "
                      "(?, ?, 'X')",
                      {n, QString::number(n)});
        if (c.impostos) db().exec("INSERT INTO IMPOSTOS (PIS, COFINS) VALUES ('1.65', NULL)");
        QStringList antes = kv::test::linhasDaConsulta(db(), aliquotas);
        const QStringList impostosAntes = kv::test::linhasDaConsulta(db(), padrao);
        aliq* w = abrir();
        kv::test::abrirJanela(w);
        kv::test::clicar(w, "&Gravar");
        EXPECT_EQ(app().windows().loaded("aliq"), nullptr);
        EXPECT_EQ(kv::test::linhasDaConsulta(db(), aliquotas), antes);
        EXPECT_EQ(kv::test::linhasDaConsulta(db(), padrao), impostosAntes);

        w = abrir();
        kv::test::abrirJanela(w);
        kv::test::digitarNaCelula(w->grid1, 2, 3, "18,00");
        kv::test::digitarNaCelula(w->GRID_IMPOSTO, 3, 2, "0");
        kv::test::clicar(w, "&Gravar");
        antes[1] = "2|2|18,00|nulo|nulo|nulo|nulo";
        EXPECT_EQ(kv::test::linhasDaConsulta(db(), aliquotas), antes);
        const QStringList impostosDepois = kv::test::linhasDaConsulta(
            db(), QStringLiteral("SELECT PIS, COFINS, IPI, CFOP, GENERO, CEST, NCM FROM IMPOSTOS"));
        EXPECT_EQ(impostosDepois,
                  QStringList{c.impostos ? "1.65|nulo|0|nulo|nulo|nulo|nulo" : "||0||||"});
    }
}

// Another machine changes a situation or the default taxes while the window shows them:
// "&Gravar" writes nothing over it, says so and shows the table anew; saved again, the
// operator's change goes in beside the other's.
TEST_F(AliqTest, SaveKeepsWhatAnotherMachineChangedSinceTheWindowRead) {
    struct Caso {
        const char* nome;
        const char* naOutra;
        const char* linha2; // situation 2 afterwards
        const char* pis;    // the default PIS afterwards
    };
    const Caso casos[] = {
        {"a situation", "UPDATE ALIQUOTA SET DESCRICAO = 'DA OUTRA' WHERE SEQUENCIA = 2",
         "2|2|DA OUTRA||||", "1"},
        {"the default taxes", "UPDATE IMPOSTOS SET PIS = '9.9'", "2|2|NADA||||", "9.9"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        db().exec("DELETE FROM ALIQUOTA");
        impostos(1);
        store.dialogs().clear();
        aliq* w = abrir();
        kv::test::OutraMaquina outra(store);
        ASSERT_TRUE(outra.aberta);
        outra.app.mercado().exec(QString::fromLatin1(c.naOutra));

        kv::test::teclarNaGrade(w->grid1, 3, 3, "18%");
        w->Command1[1]->click();
        EXPECT_EQ(store.dialogs().texts(), QStringList{mensagemOutraMaquina()});
        EXPECT_EQ(tabela().at(1), QString::fromLatin1(c.linha2));
        EXPECT_EQ(tabela().at(2), "3|3|NADA||||");
        EXPECT_EQ(db().scalar("SELECT PIS FROM IMPOSTOS").toString(), QString::fromLatin1(c.pis));
        ASSERT_EQ(app().windows().loaded("aliq"), w);
        EXPECT_EQ(w->grid1->text(2, 3), QString::fromLatin1(c.linha2).section('|', 2, 2));
        EXPECT_EQ(w->GRID_IMPOSTO->text(1, 2), QString::fromLatin1(c.pis));
        EXPECT_EQ(w->grid1->text(3, 3), "NADA");

        kv::test::teclarNaGrade(w->grid1, 3, 3, "18%");
        w->Command1[1]->click();
        EXPECT_EQ(tabela().at(1), QString::fromLatin1(c.linha2));
        EXPECT_EQ(tabela().at(2), "3|3|18%||||");
        EXPECT_EQ(db().scalar("SELECT PIS FROM IMPOSTOS").toString(), QString::fromLatin1(c.pis));
        EXPECT_EQ(app().windows().loaded("aliq"), nullptr);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// At the keyboard: an accented text typed into a cell that is still open when "Gravar" is
// clicked is saved as typed; the situation numbers take no typing.
TEST_F(AliqTest, AnOperatorTypesASituationAndSavesWithTheCellStillOpen) {
    aliq* w = abrir();
    kv::test::abrirJanela(w);
    kv::test::digitarNaCelula(w->grid1, 4, 2, "FF");
    kv::test::digitarNaCelula(w->grid1, 4, 3, "SUBSTITUIÇÃO", Qt::Key_unknown);
    kv::test::clicar(w, "&Gravar");
    EXPECT_EQ(tabela().at(3), "4|FF|SUBSTITUIÇÃO||||");
    EXPECT_EQ(app().windows().loaded("aliq"), nullptr);
}

// The window stays open while a read-only operator takes the machine: the save is refused and
// the table keeps its rows.
TEST_F(AliqTest, AnOperatorWhoMayNotChangeStockSavesNothing) {
    const struct {
        int nivel;
        const char* perfil;
    } casos[] = {{0, ""}, {2, "13"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.perfil);
        aliq* w = abrir();
        kv::test::abrirJanela(w);
        const QStringList antes = tabela();
        kv::test::digitarNaCelula(w->grid1, 4, 3, "SUBSTITUIÇÃO", Qt::Key_unknown);
        app().state.nivel_operador = c.nivel;
        app().state.perfil_operador = QString::fromLatin1(c.perfil);
        store.dialogs().clear();
        kv::test::clicar(w, "&Gravar");
        EXPECT_EQ(store.dialogs().texts(),
                  QStringList{"Operador sem permissão para alterar as alíquotas."});
        EXPECT_EQ(tabela(), antes);
        app().state.nivel_operador = 2;
        app().state.perfil_operador.clear();
        w->close();
    }
}

TEST(AliqDemo, TheDemoStoreHasItsDefaultTaxes) {
    kv::test::TestStore store;
    OpcoesLoja opcoes;
    opcoes.demo = true;
    opcoes.produtos = 20;
    opcoes.hoje = QDate(2026, 3, 10);
    QString erro;
    ASSERT_TRUE(store.criarLoja(opcoes, &erro)) << erro.toStdString();
    Database& db = store.app().mercado();
    ASSERT_TRUE(db.openShared(store.data("MERCADO.mdb")));
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM IMPOSTOS").toInt(), 1);
    const std::optional<ImpostosPadrao> i = lerImpostos(db);
    ASSERT_TRUE(i.has_value());
    for (const QString& v : {i->pis, i->cofins, i->ipi, i->cfop, i->genero, i->ncm})
        EXPECT_FALSE(v.isEmpty());
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM ALIQUOTA WHERE DESCRICAO <> 'NADA'").toInt(), 12);
}

} // namespace
