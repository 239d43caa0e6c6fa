#include "platform/db.h"
#include "platform/grid.h"
#include "registers/CODFORN.h"
#include "registers/listagens_fornecedores.h"
#include "registers/loja_registros.h"
#include "support/banco_teste.h"
#include "support/linhas_teste.h"
#include "support/pdf_texto.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace kv;

namespace {

const QString kNada = QStringLiteral("NÃO HÁ NADA PARA EXCLUIR, SELECIONE ALGUM PRODUTO.");

// Two suppliers with one trade name and a third; the first has three item codes (one for a
// product no longer in the catalogue), the second one code equal to one of the first's.
class CodfornTest : public test::LojaRegistros {
protected:
    void SetUp() override {
        LojaRegistros::SetUp();
        if (HasFatalFailure()) return;
        db().exec("INSERT INTO FORNECEDORES (CODIGO, RAZAOSOC, FANTASIA) VALUES "
                  "(12, 'SEGUNDO LTDA', 'MESMO NOME'), (3, 'PRIMEIRO LTDA', 'MESMO NOME'), "
                  "(7, 'OUTRO LTDA', 'Outro')");
        for (const auto& [codigo, descricao] :
             {std::pair{"000000000011", "ARROZ TIPO 1"}, {"000000000022", "FEIJÃO PRETO"}})
            db().exec("INSERT INTO PRODUTOS (COD_PRODUTO, DIGITO, DESCRICAO, UNIDADE, "
                      "PRECOCOMPRA, PRECOVENDA, ESTOQUEATUAL) VALUES (?, '0', ?, 'UN', 0, 0, 0)",
                      {QString::fromLatin1(codigo), QString::fromUtf8(descricao)});
        db().exec("INSERT INTO CODIGODOFORNECEDOR (CODIGO, CODIGOESPECIAL, COD_PRODUTO) VALUES "
                  "(3, 'B20', '0000000000220'), (3, 'A10', '0000000000114'), "
                  "(3, 'C30', '0000000000336'), (12, 'A10', '0000000000114'), "
                  "(12, 'C30', '0000000000336')");
        app().windows().add(QStringLiteral("CODFORN"),
                            [this] { return new CODFORN(app(), processos); });
        janelas = {QStringLiteral("CODFORN")};
    }

    CODFORN* abrir() { return mostrar<CODFORN>(QStringLiteral("CODFORN")); }
    // Lists the supplier whose entry is at `indice`.
    static void listar(CODFORN* w, int indice) {
        w->Combo1->setCurrentIndex(indice);
        w->Command1[2]->click();
    }
    QStringList codigos() {
        return test::linhasDaConsulta(db(), "SELECT CODIGO, CODIGOESPECIAL FROM "
                                            "CODIGODOFORNECEDOR ORDER BY CODIGO, CODIGOESPECIAL");
    }
    static QString entrada(const char* fantasia, const char* codigo) {
        return QString::fromUtf8(fantasia).leftJustified(50) + QString::fromLatin1(codigo);
    }
};

const QStringList kDoTres{"|A10|0000000000114|ARROZ TIPO 1", "|B20|0000000000220|FEIJÃO PRETO",
                          "|C30|0000000000336|NÃO ENCONTRADO"};

TEST_F(CodfornTest, SuppliersWithOneTradeNameAreToldApartByTheirCodes) {
    CODFORN* w = abrir();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "Listagem dos códigos especiais dos produtos dos fornecedores");
    QStringList entradas;
    for (int i = 0; i < w->Combo1->count(); ++i)
        entradas << w->Combo1->itemText(i);
    EXPECT_EQ(entradas, (QStringList{entrada("MESMO NOME", "3"), entrada("MESMO NOME", "12"),
                                     entrada("Outro", "7")}));
    EXPECT_EQ(w->Combo1->currentIndex(), 0);
    EXPECT_EQ(w->fornecedorEscolhido(), 3);
    w->Combo1->setCurrentIndex(1);
    EXPECT_EQ(w->fornecedorEscolhido(), 12);
    // A trade name longer than the entry's fifty places is cut; the code still reads back.
    EXPECT_EQ(
        codigoDaEntradaFornecedor(entradaFornecedorCodigos({42, QString(60, QLatin1Char('X'))})),
        42);
    // The grid starts empty.
    EXPECT_EQ(w->grade()->maxRows(), 0);
    const QStringList titulos{"Apagar", "Cód.Forn", "Código", "Descrição"};
    for (int c = 1; c <= 4; ++c)
        EXPECT_EQ(w->grade()->text(0, c), titulos.at(c - 1));
    for (const auto& [nome, texto] : {std::pair{"Command1(0)", "&Imprimir"},
                                      {"Command1(1)", "&Excluir"},
                                      {"Command1(2)", "&Listar"},
                                      {"Command1(3)", "&Sair"},
                                      {"Command2", "&Marcar os NÃO ENCONTRADOS"}}) {
        auto* b = w->findChild<QPushButton*>(QString::fromLatin1(nome));
        ASSERT_NE(b, nullptr) << nome;
        EXPECT_EQ(b->text(), QString::fromUtf8(texto));
    }
}

TEST_F(CodfornTest, TypingAFornecedorSelectsTheFirstEntryBeginningWithIt) {
    CODFORN* w = abrir();
    ASSERT_NE(w, nullptr);
    struct Caso {
        const char* texto;
        int indice;
    };
    // Case counts; no match leaves the choice.
    for (const Caso& c : {Caso{"Ou", 2}, {"MES", 0}, {"ou", 0}, {"Outro", 2}, {"Z", 2}}) {
        w->Text1->clear();
        QTest::keyClicks(w->Text1, QString::fromLatin1(c.texto));
        EXPECT_EQ(w->Combo1->currentIndex(), c.indice) << c.texto;
    }
}

TEST_F(CodfornTest, ListsTheSuppliersCodesAndMarksThoseNotFound) {
    CODFORN* w = abrir();
    ASSERT_NE(w, nullptr);
    listar(w, 0);
    EXPECT_EQ(test::linhasDaGrade(*w->grade()), kDoTres);
    w->Command2->click();
    EXPECT_EQ(test::colunaDaGrade(*w->grade(), 1), (QStringList{"", "", "1"}));
    // The other supplier lists its own codes only; one without codes lists nothing.
    listar(w, 1);
    EXPECT_EQ(test::linhasDaGrade(*w->grade()), (QStringList{"|A10|0000000000114|ARROZ TIPO 1",
                                                             "|C30|0000000000336|NÃO ENCONTRADO"}));
    listar(w, 2);
    EXPECT_EQ(w->grade()->maxRows(), 0);
    EXPECT_TRUE(store.dialogs().texts().isEmpty());
}

// The invoice entry writes a product's code with its check digit and without leading zeros:
// the product, stored with its 12 digits, is found, and the link is not marked for deletion.
TEST_F(CodfornTest, ALinkWrittenWithoutLeadingZerosFindsItsProduct) {
    db().exec("INSERT INTO CODIGODOFORNECEDOR (CODIGO, CODIGOESPECIAL, COD_PRODUTO) VALUES "
              "(7, 'X1', '220'), (7, 'X2', '0000000000114'), (7, 'X3', '990')");
    CODFORN* w = abrir();
    ASSERT_NE(w, nullptr);
    listar(w, 2);
    EXPECT_EQ(test::linhasDaGrade(*w->grade()),
              (QStringList{"|X1|220|FEIJÃO PRETO", "|X2|0000000000114|ARROZ TIPO 1",
                           "|X3|990|NÃO ENCONTRADO"}));
    w->Command2->click();
    EXPECT_EQ(test::colunaDaGrade(*w->grade(), 1), (QStringList{"", "", "1"}));
}

TEST_F(CodfornTest, ExcluirWithoutAMarkDeletesNothing) {
    CODFORN* w = abrir();
    ASSERT_NE(w, nullptr);
    listar(w, 0);
    const QStringList antes = codigos();
    w->Command1[1]->click();
    ASSERT_EQ(store.dialogs().messages.size(), 1);
    const Dialogs::Message& m = store.dialogs().messages.front();
    EXPECT_EQ(m.text, kNada);
    EXPECT_EQ(m.title, "Pellaro Sistemas");
    EXPECT_EQ(m.buttons, Dialogs::Buttons::Ok);
    EXPECT_EQ(codigos(), antes);
}

TEST_F(CodfornTest, DeletesTheMarkedCodesOfTheListedSupplierOnlyAfterYes) {
    CODFORN* w = abrir();
    ASSERT_NE(w, nullptr);
    listar(w, 0);
    const QStringList antes = codigos();
    w->grade()->setChecked(1, 1, true);
    w->Command2->click();

    store.dialogs().answer(Dialogs::Answer::No);
    w->Command1[1]->click();
    ASSERT_EQ(store.dialogs().messages.size(), 1);
    const Dialogs::Message& m = store.dialogs().messages.front();
    EXPECT_EQ(m.text, "DESEJA EXCLUIR ESTE(S)  2 PRODUTO(S)?");
    EXPECT_EQ(m.title, "Pellaro Sistemas");
    EXPECT_EQ(m.icon, Dialogs::Icon::Critical);
    EXPECT_EQ(m.buttons, Dialogs::Buttons::YesNo);
    EXPECT_EQ(m.defaultButton, Dialogs::Answer::No);
    EXPECT_EQ(codigos(), antes);
    EXPECT_EQ(w->grade()->maxRows(), 3);

    store.dialogs().clear();
    store.dialogs().answer(Dialogs::Answer::Yes);
    w->Command1[1]->click();
    EXPECT_EQ(store.dialogs().texts(), QStringList{"DESEJA EXCLUIR ESTE(S)  2 PRODUTO(S)?"});
    // The other supplier's equal codes stay.
    EXPECT_EQ(codigos(), (QStringList{"3|B20", "12|A10", "12|C30"}));
    EXPECT_EQ(test::linhasDaGrade(*w->grade()), QStringList{"|B20|0000000000220|FEIJÃO PRETO"});
}

TEST_F(CodfornTest, AFailedDeletionDeletesNothing) {
    CODFORN* w = abrir();
    ASSERT_NE(w, nullptr);
    listar(w, 0);
    const QStringList antes = codigos();
    test::recusar(db(), "CODIGODOFORNECEDOR", "DELETE", "disco cheio",
                  "OLD.CODIGOESPECIAL = 'C30'");
    for (int l = 1; l <= 3; ++l)
        w->grade()->setChecked(l, 1, true);
    store.dialogs().answer(Dialogs::Answer::Yes);
    w->excluir();
    ASSERT_EQ(store.dialogs().messages.size(), 2);
    const Dialogs::Message& erro = store.dialogs().messages.back();
    EXPECT_TRUE(erro.text.startsWith("Ocorreu o erro: ")) << erro.text.toStdString();
    EXPECT_TRUE(erro.text.contains("disco cheio")) << erro.text.toStdString();
    test::permitir(db(), "CODIGODOFORNECEDOR");
    EXPECT_EQ(codigos(), antes);
    EXPECT_EQ(w->grade()->maxRows(), 3);
}

TEST_F(CodfornTest, AReadOnlyOperatorCannotDelete) {
    app().state.nivel_operador = 0;
    CODFORN* w = abrir();
    ASSERT_NE(w, nullptr);
    listar(w, 0);
    EXPECT_FALSE(w->Command1[1]->isEnabled());
    const QStringList antes = codigos();
    w->grade()->setChecked(3, 1, true);
    store.dialogs().answer(Dialogs::Answer::Yes);
    w->excluir();
    EXPECT_EQ(store.dialogs().texts(),
              QStringList{"Operador sem permissão para alterar cadastros."});
    EXPECT_EQ(codigos(), antes);
}

TEST_F(CodfornTest, TheMatrixPrintHasItemCodeProductAndDescription) {
    CODFORN* w = abrir();
    ASSERT_NE(w, nullptr);
    listar(w, 0);
    app().state.itens_configuracao[50] = QStringLiteral("S");
    w->botaoImprimir()->click();
    EXPECT_EQ(impresso().toStdString(),
              paginaMatricial("Listagem dos codigos especiais dos produtos dos "
                              "fornecedores(MESMO NOME)",
                              "COD.FORN         CODIGO DESCRICAO                      ",
                              {"     A10  0000000000114 ARROZ TIPO 1                   ",
                               "     B20  0000000000220 FEIJAO PRETO                   ",
                               "     C30  0000000000336 NAO ENCONTRADO                 "}));
    EXPECT_EQ(processos.runs.size(), 1);
    EXPECT_EQ(app().state.form_chamador,
              "Listagem dos códigos especiais dos produtos dos fornecedores(MESMO NOME)");
}

// A supplier picked in the list without "&Listar": the printout is titled with the supplier
// whose codes it prints, the one listed.
TEST_F(CodfornTest, ThePrintoutIsTitledWithTheSupplierListed) {
    db().exec("INSERT INTO CODIGODOFORNECEDOR (CODIGO, CODIGOESPECIAL, COD_PRODUTO) VALUES "
              "(7, 'Z90', '0000000000114')");
    CODFORN* w = abrir();
    ASSERT_NE(w, nullptr);
    listar(w, 2);
    w->Combo1->setCurrentIndex(0);
    app().state.itens_configuracao[50] = QStringLiteral("S");
    w->botaoImprimir()->click();
    EXPECT_EQ(app().state.form_chamador,
              "Listagem dos códigos especiais dos produtos dos fornecedores(Outro)");
    EXPECT_TRUE(impresso().contains("fornecedores(Outro)")) << impresso().toStdString();
    EXPECT_TRUE(impresso().contains("Z90")) << impresso().toStdString();
}

TEST_F(CodfornTest, TheGridPrintIsTitledWithTheSupplier) {
    CODFORN* w = abrir();
    ASSERT_NE(w, nullptr);
    listar(w, 0);
    w->setDestinoImpressao(pdf());
    w->botaoImprimir()->click();
    const QString texto = test::textoDoPdf(pdf()).simplified();
    // The title runs past the page's width and is cut there.
    esperarTrechos(texto, {"LOJA TESTE", "fornecedores(MESMO", "A10", "0000000000114",
                           "FEIJÃO PRETO", "NÃO ENCONTRADO"});
}

} // namespace
