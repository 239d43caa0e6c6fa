#include "platform/db.h"
#include "platform/grid.h"
#include "registers/consulta_produtos.h"
#include "registers/janelas_registros.h"
#include "registers/loja_registros.h"
#include "registers/pprod2.h"
#include "registers/tipos_de_preco.h"
#include "startup/utilities.h"
#include "support/operador.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include <optional>

using namespace kv;

namespace {

const QString kNaoCadastradoPprod2 = QStringLiteral("Este produto não está cadastrado!");

// Description order (letter case aside): arroz integral, ARROZ PARBOILIZADO, ARROZ TIPO 1,
// CAFE D'OURO, FEIJAO PRETO, LEITE (600), LEITE (601).
class Pprod2Test : public test::LojaRegistros {
protected:
    void SetUp() override {
        LojaRegistros::SetUp();
        if (HasFatalFailure()) return;
        db().exec(QStringLiteral("INSERT INTO FORNECEDORES (CODIGO, RAZAOSOC, FANTASIA) VALUES "
                                 "(1, 'ZETA LTDA', 'ZETA DIST'), (2, 'ALFA SA', 'ALFA')"));
        db().exec(QStringLiteral("INSERT INTO GRUPOS (CODIGO, DESCRICAO) VALUES "
                                 "(1, 'MERCEARIA'), (2, 'BEBIDAS')"));
        db().exec(QStringLiteral(
            "INSERT INTO PRODUTOS (COD_PRODUTO, DIGITO, DESCRICAO, FORNECEDOR, GRUPO, UNIDADE, "
            "SITUACAOTRIBUTARIA, ESTOQUEATUAL, ESTOQUEMINIMO, PRECOCOMPRA, PRECOVENDA, "
            "DESCRICAOABREVIADA, PERCENTUALLUCRO, ULTIMANOTA, ULTIMASERIE, AUTORIZACAO, "
            "APLICACAO, SALAO, DEPOSITO, VALIDADE) VALUES ('000000000123', '9', 'ARROZ TIPO 1', "
            "'ZETA DIST', 'MERCEARIA', 'PCT', '2', 12.5, 3, 80000, 105000, 'ARROZ T1', 31.25, "
            "'4711', '1', 'AUT9', 'PRATELEIRA 3', 10, 2.5, '180')"));
        produto("000000000200", "arroz integral");
        produto("000000000500", "ARROZ PARBOILIZADO");
        produto("000000000400", "CAFE D'OURO");
        produto("000000000300", "FEIJAO PRETO");
        produto("000000000601", "LEITE");
        produto("000000000600", "LEITE");
        registrarJanelasRegistros(app(), processos, etiquetas);
        janelas = {QStringLiteral("pprod2")};
    }

    void produto(const char* codigo, const char* descricao) {
        db().exec(QStringLiteral("INSERT INTO PRODUTOS (COD_PRODUTO, DIGITO, DESCRICAO, "
                                 "FORNECEDOR, GRUPO, PRECOCOMPRA, PRECOVENDA) "
                                 "VALUES (?, '0', ?, 'ALFA', 'BEBIDAS', 10000, 20000)"),
                  {QString::fromLatin1(codigo), QString::fromLatin1(descricao)});
    }

    // As NFSAIDA's "&Procurar produtos" does: shown by name, nothing handed over.
    pprod2* abrir() { return mostrar<pprod2>(QStringLiteral("pprod2")); }
    static void digitarESair(QLineEdit* t, const QString& texto) {
        t->setText(texto);
        sair(t);
    }
    std::optional<QString> codigoDescrito(const QString& texto,
                                          const std::optional<PosicaoDescricao>& desde = {},
                                          SentidoConsulta sentido = SentidoConsulta::Adiante) {
        const auto p = consultarPorDescricao(db(), texto, desde, sentido);
        if (!p) return std::nullopt;
        return p->posicao.codigo;
    }
    PosicaoDescricao posicao(const QString& codigo) {
        return consultarPorCodigo(db(), codigo)->posicao;
    }
};

TEST_F(Pprod2Test, CodeSearchExactThenTwelveDigits) {
    struct Caso {
        const char* texto;
        const char* achado; // nullptr: none
    };
    const Caso casos[] = {
        {"000000000123", "000000000123"},
        {"123", "000000000123"},
        {"0123", "000000000123"},
        {"999", nullptr},
        {"12'3", nullptr},
        {"'", nullptr},
        {"1234567890123", nullptr},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        const auto p = consultarPorCodigo(db(), QString::fromLatin1(c.texto));
        ASSERT_EQ(p.has_value(), c.achado != nullptr);
        if (p) {
            EXPECT_EQ(p->posicao.codigo, QString::fromLatin1(c.achado));
        }
    }
    EXPECT_EQ(codigoDozeDigitos("7"), "000000000007");
    EXPECT_EQ(codigoDozeDigitos("7A"), "7A");
    EXPECT_EQ(codigoDozeDigitos("1234567890123"), "1234567890123");
}

// The first product in description order whose description holds the text, accents and letter
// case aside; steps continue from a product forwards or backwards, equal descriptions by code.
TEST_F(Pprod2Test, DescriptionSearchAndSteps) {
    struct Caso {
        const char* nome;
        const char* texto;
        const char* desde; // code of the starting product, nullptr for the top
        SentidoConsulta sentido;
        const char* achado;
    };
    const Caso casos[] = {
        {"empty text: the first product", "", nullptr, SentidoConsulta::Adiante, "000000000200"},
        {"lower case", "arroz", nullptr, SentidoConsulta::Adiante, "000000000200"},
        {"upper case", "ARROZ", nullptr, SentidoConsulta::Adiante, "000000000200"},
        {"any case", "Arroz Parb", nullptr, SentidoConsulta::Adiante, "000000000500"},
        {"accent typed, none stored", "feijão", nullptr, SentidoConsulta::Adiante, "000000000300"},
        {"a miss", "ARROZ DOCE", nullptr, SentidoConsulta::Adiante, nullptr},
        {"inside", "TIPO", nullptr, SentidoConsulta::Adiante, "000000000123"},
        {"apostrophe", "D'OURO", nullptr, SentidoConsulta::Adiante, "000000000400"},
        {"next", "ARROZ", "000000000500", SentidoConsulta::Adiante, "000000000123"},
        {"past the last", "ARROZ", "000000000123", SentidoConsulta::Adiante, nullptr},
        {"previous", "ARROZ", "000000000123", SentidoConsulta::Atras, "000000000500"},
        {"before the first", "ARROZ", "000000000200", SentidoConsulta::Atras, nullptr},
        {"equal descriptions next", "LEITE", "000000000600", SentidoConsulta::Adiante,
         "000000000601"},
        {"equal descriptions back", "LEITE", "000000000601", SentidoConsulta::Atras,
         "000000000600"},
        {"after the last product", "", "000000000601", SentidoConsulta::Adiante, nullptr},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        std::optional<PosicaoDescricao> desde;
        if (c.desde) desde = posicao(QString::fromLatin1(c.desde));
        const auto achado = codigoDescrito(QString::fromUtf8(c.texto), desde, c.sentido);
        ASSERT_EQ(achado.has_value(), c.achado != nullptr);
        if (achado) {
            EXPECT_EQ(*achado, QString::fromLatin1(c.achado));
        }
    }
}

// The search reads the index that orders the catalogue, without a sort and without the table.
TEST_F(Pprod2Test, DescriptionSearchPlansReadTheDescriptionIndex) {
    const PosicaoDescricao p = posicao(QStringLiteral("000000000500"));
    const QVariantList valores = {p.maiuscula, p.descricao, p.codigo};
    for (const bool comPosicao : {false, true})
        for (const SentidoConsulta s : {SentidoConsulta::Adiante, SentidoConsulta::Atras}) {
            const QString sql = sqlConsultaDescricao(comPosicao, s);
            SCOPED_TRACE(sql.toStdString());
            const PlanoConsulta plano = db().plano(sql, comPosicao ? valores : QVariantList{});
            EXPECT_TRUE(plano.indices.contains(QLatin1String("PRODUTOS_DESCRICAO")))
                << plano.texto.toStdString();
            EXPECT_FALSE(plano.varreduras.contains(QLatin1String("PRODUTOS")))
                << plano.texto.toStdString();
            // The file reads the index in its order, without a sort; the server prices a sort
            // of a table this small below an ordered index read.
            if (!db().onServer()) {
                EXPECT_FALSE(plano.texto.contains(QLatin1String("TEMP B-TREE")))
                    << plano.texto.toStdString();
            }
        }
}

TEST_F(Pprod2Test, SpecialPriceKindsInPositionOrderCutToTheirSize) {
    db().exec(QStringLiteral("DELETE FROM DESCRICAO_DOS_PRECOS_ESPECIAIS"));
    db().exec(QStringLiteral("INSERT INTO DESCRICAO_DOS_PRECOS_ESPECIAIS (SEQUENCIA, DESCRICAO) "
                             "VALUES (2, 'FARDO'), (1, 'ATACADO '), (3, ?)"),
              {QString(40, QLatin1Char('C'))});
    EXPECT_EQ(tiposPrecosEspeciais(db()),
              QStringList({"ATACADO", "FARDO", QString(tamanhoNomeTipoPreco(), QLatin1Char('C'))}));
    EXPECT_EQ(tamanhoNomeTipoPreco(), 30);
}

TEST_F(Pprod2Test, CodeSearchShowsTheProductWithItsCheckDigit) {
    pprod2* w = abrir();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "Pesquisa de Produtos");
    digitarESair(w->Text1[0], QStringLiteral("123"));
    EXPECT_TRUE(store.dialogs().messages.isEmpty());
    const QString esperados[20] = {"000000000123",
                                   digito_ean13(QStringLiteral("000000000123")),
                                   "ARROZ TIPO 1",
                                   "ZETA DIST",
                                   "MERCEARIA",
                                   "PCT",
                                   "2",
                                   "12.5",
                                   "3",
                                   "8.00",
                                   "10.50",
                                   "ARROZ T1",
                                   "31.25",
                                   "4711",
                                   "1",
                                   "AUT9",
                                   "PRATELEIRA 3",
                                   "10",
                                   "2.5",
                                   "180"};
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(w->Text1[i]->text(), esperados[i]) << "Text1(" << i << ")";
    EXPECT_EQ(w->Combo1[0]->currentText(), "ZETA DIST");
    EXPECT_EQ(w->Combo1[1]->currentText(), "MERCEARIA");
    EXPECT_EQ(w->Text1[0]->maxLength(), 13);
    EXPECT_EQ(w->Text1[2]->maxLength(), 40);
    EXPECT_EQ(w->modoPesquisa(), -1);
    EXPECT_EQ(w->indiceLista(), 3);

    // Steps follow description searches only.
    for (QPushButton* b : w->OUTRO) {
        b->click();
        EXPECT_EQ(w->Text1[2]->text(), "ARROZ TIPO 1");
    }
    EXPECT_TRUE(store.dialogs().messages.isEmpty());
}

// A missing code, an apostrophe among them, reports the product missing and clears the window.
TEST_F(Pprod2Test, AMissingCodeIsReportedAndClears) {
    for (const char* texto : {"999", "12'3"}) {
        SCOPED_TRACE(texto);
        store.dialogs().clear();
        pprod2* w = abrir();
        ASSERT_NE(w, nullptr);
        digitarESair(w->Text1[2], QStringLiteral("FEIJAO"));
        ASSERT_EQ(w->Text1[0]->text(), "000000000300");
        digitarESair(w->Text1[0], QString::fromLatin1(texto));
        ASSERT_EQ(store.dialogs().messages.size(), 1);
        EXPECT_EQ(store.dialogs().messages.at(0).text, kNaoCadastradoPprod2);
        EXPECT_EQ(store.dialogs().messages.at(0).title, "Pellaro Sistemas");
        EXPECT_EQ(store.dialogs().messages.at(0).icon, Dialogs::Icon::Warning);
        EXPECT_EQ(w->Text1[0]->text(), "");
        EXPECT_EQ(w->Text1[2]->text(), "");
        EXPECT_EQ(w->Combo1[0]->currentIndex(), -1);
        EXPECT_EQ(w->modoPesquisa(), 0);
    }
}

TEST_F(Pprod2Test, DescriptionSearchesStepsAndMisses) {
    pprod2* w = abrir();
    ASSERT_NE(w, nullptr);
    // Empty: the first product in description order.
    digitarESair(w->Text1[2], QString());
    EXPECT_EQ(w->Text1[0]->text(), "000000000200");
    EXPECT_EQ(w->Text1[2]->text(), "arroz integral");

    digitarESair(w->Text1[2], QStringLiteral("ARROZ"));
    EXPECT_EQ(w->Text1[0]->text(), "000000000200");
    w->OUTRO[1]->click();
    EXPECT_EQ(w->Text1[0]->text(), "000000000500");
    w->OUTRO[1]->click();
    EXPECT_EQ(w->Text1[0]->text(), "000000000123");
    // Past the last match: kept, no message.
    w->OUTRO[1]->click();
    EXPECT_EQ(w->Text1[0]->text(), "000000000123");
    w->OUTRO[0]->click();
    EXPECT_EQ(w->Text1[0]->text(), "000000000500");
    w->OUTRO[0]->click();
    EXPECT_EQ(w->Text1[0]->text(), "000000000200");
    // Before the first: kept, no message.
    w->OUTRO[0]->click();
    EXPECT_EQ(w->Text1[0]->text(), "000000000200");
    EXPECT_TRUE(store.dialogs().messages.isEmpty());

    // A product on screen: a miss keeps it silently.
    digitarESair(w->Text1[2], QStringLiteral("Arroz doce"));
    EXPECT_EQ(w->Text1[0]->text(), "000000000200");
    EXPECT_TRUE(store.dialogs().messages.isEmpty());

    // After "&Nova Pesquisa" a miss is reported.
    w->Command1->click();
    EXPECT_EQ(w->Text1[0]->text(), "");
    EXPECT_EQ(w->modoPesquisa(), 0);
    digitarESair(w->Text1[2], QStringLiteral("arroz doce"));
    EXPECT_EQ(store.dialogs().texts(), QStringList({kNaoCadastradoPprod2}));
    EXPECT_EQ(w->Text1[2]->text(), "");
}

// Enter in the description box searches as leaving it does, and the box keeps the focus for the
// next text.
TEST_F(Pprod2Test, EnterInTheDescriptionSearches) {
    pprod2* w = abrir();
    ASSERT_NE(w, nullptr);
    test::abrirJanela(w);
    test::digitarNaCaixa(w->Text1[2], QStringLiteral("FEIJAO"), Qt::Key_Return);
    EXPECT_EQ(w->Text1[0]->text(), "000000000300");
    EXPECT_EQ(w->Text1[2]->text(), "FEIJAO PRETO");
    EXPECT_EQ(test::foco(), w->Text1[2]);
    test::digitarNaCaixa(w->Text1[2], QStringLiteral("LEITE"), Qt::Key_Enter);
    EXPECT_EQ(w->Text1[0]->text(), "000000000600");
    test::clicar(w, QStringLiteral("&Próximo >>"));
    EXPECT_EQ(w->Text1[0]->text(), "000000000601");
    EXPECT_TRUE(store.dialogs().messages.isEmpty())
        << store.dialogs().texts().join('|').toStdString();
}

TEST_F(Pprod2Test, TheCodeBoxKeepsDigitsOnly) {
    pprod2* w = abrir();
    ASSERT_NE(w, nullptr);
    QLineEdit* t = w->Text1[0];
    QTest::keyClicks(t, QStringLiteral("12"));
    EXPECT_EQ(t->text(), "12");
    QTest::keyClick(t, Qt::Key_Shift);
    QTest::keyClick(t, Qt::Key_5, Qt::KeypadModifier);
    EXPECT_EQ(t->text(), "125");
    QTest::keyClick(t, Qt::Key_A);
    EXPECT_EQ(t->text(), "");
    QTest::keyClicks(t, QStringLiteral("7"));
    QTest::keyClick(t, Qt::Key_Backspace);
    EXPECT_EQ(t->text(), "");
}

// With item 36 the frame shows the kinds in position order from the start, and again, with the
// cursor on row 1 column 2, when a search ends without a further match.
TEST_F(Pprod2Test, SpecialPriceFrameWithItem36) {
    db().exec(QStringLiteral("DELETE FROM DESCRICAO_DOS_PRECOS_ESPECIAIS"));
    db().exec(QStringLiteral("INSERT INTO DESCRICAO_DOS_PRECOS_ESPECIAIS (SEQUENCIA, DESCRICAO) "
                             "VALUES (3, 'FARDO'), (1, 'ATACADO'), (2, 'CAIXA')"));
    for (const char* item : {"", "N", " s "}) {
        SCOPED_TRACE(item);
        app().windows().unload(QStringLiteral("pprod2"));
        app().state.itens_configuracao[35] = QString::fromLatin1(item);
        pprod2* w = abrir();
        ASSERT_NE(w, nullptr);
        const bool sim = QLatin1String(item) == QLatin1String(" s ");
        EXPECT_EQ(w->Frame1->isVisible(), sim);
        EXPECT_EQ(w->Frame1->title(), "Preços especiais");
        if (!sim) continue;
        EXPECT_EQ(w->GRID1->text(1, 1), "ATACADO");
        EXPECT_EQ(w->GRID1->text(2, 1), "CAIXA");
        EXPECT_EQ(w->GRID1->text(3, 1), "FARDO");
        digitarESair(w->Text1[2], QStringLiteral("FEIJAO"));
        w->GRID1->clear();
        w->OUTRO[1]->click();
        EXPECT_EQ(w->Text1[0]->text(), "000000000300");
        EXPECT_EQ(w->GRID1->text(1, 1), "ATACADO");
        EXPECT_EQ(w->GRID1->activeRow(), 1);
        EXPECT_EQ(w->GRID1->activeCol(), 2);
    }
}

TEST_F(Pprod2Test, TaxSituationToolTip) {
    db().exec(QStringLiteral("DELETE FROM ALIQUOTA"));
    db().exec(QStringLiteral("INSERT INTO ALIQUOTA (SEQUENCIA, DESCRICAO) VALUES "
                             "(2, '18%'), (1, ' ISENTO '), (3, '')"));
    pprod2* w = abrir();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->Text1[6]->toolTip(), "1=ISENTO 2=18% ");
    EXPECT_EQ(w->Text1[11]->toolTip(), "Máx. de 20 dígitos");
    app().windows().unload(QStringLiteral("pprod2"));
    db().exec(QStringLiteral("DELETE FROM ALIQUOTA"));
    EXPECT_EQ(abrir()->Text1[6]->toolTip(), "Nº DE 1 A 12");
}

// Opened by name from the outgoing note, the window reads no hand-over, leaves the shared state
// alone, and "&Sair" brings the stock window back.
TEST_F(Pprod2Test, FromTheOutgoingNoteAndBackToTheStockWindow) {
    RunState& s = app().state;
    s.codigo_produto_atual = QStringLiteral("000000000777");
    s.modo_pesquisa = 5;
    s.form_chamador = QStringLiteral("NFSAIDA");
    const QString caminhoBanco = db().path();
    pprod2* w = abrir();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    digitarESair(w->Text1[0], QStringLiteral("123"));
    digitarESair(w->Text1[2], QStringLiteral("LEITE"));
    w->OUTRO[1]->click();
    EXPECT_EQ(w->Text1[0]->text(), "000000000601");
    EXPECT_EQ(s.codigo_produto_atual, "000000000777");
    EXPECT_EQ(s.modo_pesquisa, 5);
    EXPECT_EQ(s.form_chamador, "NFSAIDA");
    EXPECT_EQ(db().path(), caminhoBanco);
    w->Command2->click();
    EXPECT_EQ(app().windows().loaded(QStringLiteral("pprod2")), nullptr);
    ASSERT_NE(app().windows().loaded(QStringLiteral("Estoque")), nullptr);
    EXPECT_TRUE(app().windows().loaded(QStringLiteral("Estoque"))->isVisible());
}

} // namespace
