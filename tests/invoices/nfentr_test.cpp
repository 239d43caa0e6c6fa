#include "common/conflito.h"
#include "finance/Form_contas_pagar.h"
#include "invoices/nfentr_fixture.h"
#include "startup/utilities.h"
#include "support/listas_teste.h"
#include "support/outra_maquina.h"
#include "support/pdf_texto.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStringListModel>
#include <QTabWidget>
#include <gtest/gtest.h>
#include <memory>

namespace kv::test {
namespace {

// The code cell as the look-up writes it.
QString comTraco(const QString& codigo13) {
    return codigo13.left(12) + QLatin1Char('-') + codigo13.right(1);
}

class NfentrJanelaTest : public NfentrTest {
protected:
    // The supplier by its CNPJ and the header of invoice `numero`, each box left as the
    // operator leaves it.
    void cabecalho(NFENTR* w, const QString& numero) {
        const QStringList caixas{kCnpj,
                                 {},
                                 numero,
                                 QStringLiteral("1"),
                                 QStringLiteral("050326"),
                                 QStringLiteral("40"),
                                 QStringLiteral("0"),
                                 QStringLiteral("0"),
                                 QStringLiteral("48")};
        for (int i = 0; i < 9; ++i) {
            if (i == 1) continue;
            w->Text1[i]->setText(caixas.at(i));
            w->Text1_LostFocus(i);
        }
    }

    // One item typed cell after cell: the code, 12 units of 2 packages worth 48.00, 10 % more
    // on the cost, left towards column 12.
    void itemArroz(NFENTR* w, int linha) {
        digitar(w, linha, cd::Codigo, kArroz);
        irPara(w, linha, cd::CodFornecedor);
        digitar(w, linha, cd::Unidades, QStringLiteral("12"));
        digitar(w, linha, cd::Quantidade, QStringLiteral("2"));
        irPara(w, linha, cd::QtdTotal);
        digitar(w, linha, cd::Valor, QStringLiteral("48"));
        irPara(w, linha, cd::PCusto);
        digitar(w, linha, cd::Acrescimo, QStringLiteral("10"));
        irPara(w, linha, cd::PUnitario);
    }

    // The payables window saves the title it was handed.
    void salvarTitulo(QStringList* campos) {
        quandoAbrir(QStringLiteral("Form_contas_pagar"), [campos](QWidget* janela) {
            auto* f = qobject_cast<Form_contas_pagar*>(janela);
            for (int i : {0, 1, 2, 4})
                *campos << f->Text1[i]->text();
            escolherItem(f->Combo1[0], QStringLiteral("FORNECEDORES"));
            escolherItem(f->Combo1[1], QStringLiteral("MERCADORIAS"));
            escolherItem(f->Combo1[4], QStringLiteral("BOLETO"));
            f->Text1[3]->setText(QStringLiteral("1"));
            emit f->Text1[3]->editingFinished();
            f->Command1[1]->click();
            if (f->isVisible()) f->close();
        });
    }
};

TEST_F(NfentrJanelaTest, ATypedInvoiceIsComputedPostedHandedOverAndRefusedTheSecondTime) {
    NFENTR* w = abrir();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Cadastro de Notas Fiscais (ENTRADA)"));
    EXPECT_EQ(w->Combo1->itemText(0), QStringLiteral("Escolha o Fornecedor aqui."));
    EXPECT_EQ(w->Label3->text(), QStringLiteral("1-NADA 2-NADA 3-NADA 4-NADA 5-NADA 6-NADA "
                                                "7-NADA 8-NADA 9-NADA 10-NADA 11-NADA 12-NADA "));
    cabecalho(w, QStringLiteral("1001"));
    EXPECT_EQ(w->Text1[1]->text(), QStringLiteral("ALFA"));
    EXPECT_EQ(w->codigo_fornecedor, 5);
    EXPECT_EQ(w->Text1[4]->text(), QStringLiteral("05/03/2026"));
    EXPECT_EQ(w->Text1[8]->text().trimmed(), QStringLiteral("48.00"));
    EXPECT_TRUE(dialogos().messages.isEmpty()) << dialogos().texts().join('|').toStdString();

    digitar(w, 1, cd::Codigo, kArroz);
    irPara(w, 1, cd::CodFornecedor);
    // Found: the code with its digit apart, the description, the cursor on the units.
    EXPECT_EQ(w->grid1->text(1, cd::Codigo), comTraco(kArroz));
    EXPECT_EQ(w->grid1->text(1, cd::Descricao), QStringLiteral("ARROZ AGULHINHA 5KG"));
    EXPECT_EQ(w->grid1->activeCol(), cd::Unidades);
    // Units and packages left empty become 1; 0 packages empty the total and stop there.
    irPara(w, 1, cd::Quantidade);
    EXPECT_EQ(w->grid1->text(1, cd::Unidades), QStringLiteral("1"));
    digitar(w, 1, cd::Quantidade, QStringLiteral("0"));
    irPara(w, 1, cd::QtdTotal);
    EXPECT_TRUE(w->grid1->text(1, cd::QtdTotal).isEmpty());
    EXPECT_EQ(w->grid1->activeCol(), cd::QtdTotal);
    digitar(w, 1, cd::Unidades, QStringLiteral("12"));
    digitar(w, 1, cd::Quantidade, QStringLiteral("2"));
    irPara(w, 1, cd::QtdTotal);
    EXPECT_EQ(w->grid1->text(1, cd::QtdTotal), QStringLiteral("24"));
    EXPECT_EQ(w->grid1->activeCol(), cd::Valor);
    // An empty line value computes nothing.
    irPara(w, 1, cd::PCusto);
    EXPECT_TRUE(w->grid1->text(1, cd::PCusto).isEmpty());
    digitar(w, 1, cd::Valor, QStringLiteral("48"));
    irPara(w, 1, cd::PCusto);
    EXPECT_EQ(w->grid1->text(1, cd::PCusto), QStringLiteral("2.00"));
    EXPECT_EQ(w->grid1->text(1, cd::QtAtual), QStringLiteral("7.9"));
    EXPECT_EQ(w->grid1->activeCol(), cd::Acrescimo);
    // Typing the line value moves no stock.
    EXPECT_DOUBLE_EQ(estoque(QStringLiteral("789100000001")), 7.9);
    // The cost adjustment left towards another column than 12: no new row yet.
    digitar(w, 1, cd::Acrescimo, QStringLiteral("10"));
    irPara(w, 1, cd::Total);
    EXPECT_EQ(w->grid1->text(1, cd::PUnitario), QStringLiteral("2.20"));
    EXPECT_EQ(w->grid1->maxRows(), 1);
    irPara(w, 1, cd::Acrescimo);
    irPara(w, 1, cd::PUnitario);
    EXPECT_EQ(w->grid1->text(1, cd::Total), QStringLiteral("52.80"));
    EXPECT_EQ(w->grid1->text(1, cd::PSugerido), QStringLiteral("2.86"));
    EXPECT_EQ(w->grid1->text(1, cd::Pis), QStringLiteral("1.65"));
    EXPECT_EQ(w->Text1[9]->text(), QString(15, QLatin1Char(' ')) + QStringLiteral("48.00"));
    ASSERT_EQ(w->grid1->maxRows(), 2);
    // The price typed over the suggestion sets the percent.
    digitar(w, 1, cd::PSugerido, QStringLiteral("3.30"));
    irPara(w, 2, cd::Codigo);
    EXPECT_EQ(w->grid1->text(1, cd::PercLucro), QStringLiteral("50.00"));
    EXPECT_TRUE(w->Command1[0]->isEnabled());

    // Posted with the hand-over: the payables window comes pre-filled and saves the title.
    QStringList campos;
    salvarTitulo(&campos);
    w->Command1[3]->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(campos,
              (QStringList{QStringLiteral("1001"), app().clock().today().toString("dd/MM/yyyy"),
                           QStringLiteral("Entrada Nfe 1001"), QStringLiteral("48.00")}));
    EXPECT_EQ(app().financeiro().textos(QStringLiteral("SELECT TITULO FROM N_CONTA_PAGAR")),
              QStringList{QStringLiteral("1001")});
    EXPECT_EQ(db().linha(QStringLiteral("SELECT CODPRODUTO, QTD, QUANTIDADE, VALOR, PRECOCUSTO, "
                                        "PRECOFINAL, TOTAL, PRECOVENDA, ACRESCIMO FROM NFISCAL "
                                        "WHERE NNOTA = '1001'")),
              (QVariantList{QStringLiteral("789100000001"), 2.0, 24.0, Money::fromReais(48).toDb(),
                            Money::fromReais(2).toDb(), Money::fromCents(220).toDb(),
                            Money::fromCents(5280).toDb(), Money::fromCents(330).toDb(), 10.0}));
    EXPECT_DOUBLE_EQ(estoque(QStringLiteral("789100000001")), 31.9);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT PRECOCOMPRA FROM PRODUTOS WHERE COD_PRODUTO = "
                                         "'789100000001'"))
                  .toLongLong(),
              Money::fromCents(220).units());
    ASSERT_FALSE(auditoria().isEmpty());
    EXPECT_TRUE(auditoria().at(0).startsWith(QStringLiteral("Lançou a nota:1001 de ALFA em ")))
        << auditoria().join('|').toStdString();
    // The window starts over.
    EXPECT_TRUE(w->Text1[2]->text().isEmpty());
    EXPECT_EQ(w->grid1->maxRows(), 1);
    EXPECT_TRUE(w->grid1->text(1, cd::Codigo).isEmpty());
    EXPECT_EQ(app().state.nota_para_contas_pagar, QStringLiteral("0"));

    // The same invoice again, its header typed without leaving the series box: posting refuses
    // it and keeps it on screen.
    dialogos().clear();
    for (int i : {0, 2, 3, 4})
        w->Text1[i]->setText(i == 0   ? kCnpj
                             : i == 2 ? QStringLiteral("1001")
                             : i == 3 ? QStringLiteral("1")
                                      : QStringLiteral("05/03/2026"));
    w->Text1[1]->setText(QStringLiteral("ALFA"));
    w->codigo_fornecedor = 5;
    itemArroz(w, 1);
    w->Command1[0]->click();
    EXPECT_TRUE(dialogos().shown(QStringLiteral("Nota já lançada.")));
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM NFISCAL")), 1);
    EXPECT_DOUBLE_EQ(estoque(QStringLiteral("789100000001")), 31.9);
    EXPECT_EQ(w->Text1[2]->text(), QStringLiteral("1001"));
    EXPECT_EQ(w->grid1->text(1, cd::Codigo), comTraco(kArroz));
    EXPECT_EQ(app().financeiro().scalar(QStringLiteral("SELECT COUNT(*) FROM N_CONTA_PAGAR")), 1);
}

TEST_F(NfentrJanelaTest, ItemsAreCheckedBeforePosting) {
    NFENTR* w = abrir();
    cabecalho(w, QStringLiteral("2002"));
    itemArroz(w, 1);
    // A second item without a line value.
    digitar(w, 2, cd::Codigo, kFeijao);
    irPara(w, 2, cd::CodFornecedor);
    w->Command1[0]->click();
    ASSERT_TRUE(w->List2->isVisibleTo(w));
    ASSERT_EQ(w->List2->count(), 3);
    EXPECT_EQ(w->List2->item(1)->text(), QStringLiteral("Item 002 preencha o campo quantidade "
                                                        "total") +
                                             QString(100, QLatin1Char(' ')) + QStringLiteral("6"));
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM NFISCAL")), 0);
    // A line of the list takes the cursor to its cell.
    w->List2_Click(2);
    EXPECT_EQ(w->grid1->activeRow(), 2);
    EXPECT_EQ(w->grid1->activeCol(), cd::Valor);
    // A double click deletes the row once the operator says Yes.
    dialogos().answer(Dialogs::Answer::No);
    w->EXCLUIRITEM();
    EXPECT_EQ(w->grid1->maxRows(), 2);
    const Dialogs::Message pergunta = dialogos().messages.last();
    EXPECT_EQ(pergunta.text, QStringLiteral("Tem certeza que vai excluir o itens 2?"));
    EXPECT_EQ(pergunta.title, QStringLiteral("Pellaro Sistemas"));
    EXPECT_EQ(pergunta.icon, Dialogs::Icon::Question);
    EXPECT_EQ(pergunta.defaultButton, Dialogs::Answer::No);
    dialogos().answer(Dialogs::Answer::Yes);
    w->EXCLUIRITEM();
    EXPECT_EQ(w->grid1->maxRows(), 1);
    EXPECT_EQ(w->grid1->activeCol(), cd::Codigo);
    EXPECT_EQ(w->Text1[9]->text().trimmed(), QStringLiteral("48.00"));
    // Empty rows at the end are no items: the invoice posts with the one.
    grade_digitada::adicionarLinha(w->grid1->cells());
    w->Command1[0]->click();
    EXPECT_FALSE(w->List2->isVisibleTo(w));
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM NFISCAL WHERE NNOTA = '2002'")), 1);
}

TEST_F(NfentrJanelaTest, CodesTypedAreCheckedAndUnregisteredOnesGoToTheRegister) {
    NFENTR* w = abrir();
    cabecalho(w, QStringLiteral("3003"));
    const struct {
        QString typed;
        QString shown; // empty: refused
    } casos[] = {
        {kArroz, comTraco(kArroz)},
        {comTraco(kFeijao), comTraco(kFeijao)}, // back on a looked-up code
        {QStringLiteral("124"), {}},
        {kArroz.left(12) + QString::number((kArroz.right(1).toInt() + 1) % 10), {}},
        {QStringLiteral("ABC"), {}},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(k.typed.toStdString());
        w->LIMPAR();
        digitar(w, 1, cd::Codigo, k.typed);
        irPara(w, 1, cd::CodFornecedor);
        EXPECT_EQ(w->grid1->text(1, cd::Codigo), k.shown);
        EXPECT_EQ(w->grid1->activeCol(), k.shown.isEmpty() ? cd::Codigo : cd::Unidades);
    }
    // "123" is code 000000000012 with its digit 3; not registered, the register opens on it.
    // Closed without saving: the row empties.
    QString codigoMostrado;
    fecharRegistro(&codigoMostrado);
    w->LIMPAR();
    digitar(w, 1, cd::Codigo, QStringLiteral("123"));
    w->grid1->setText(1, cd::Descricao, QStringLiteral("RESTO"));
    irPara(w, 1, cd::CodFornecedor);
    EXPECT_EQ(codigoMostrado, QStringLiteral("000000000012"));
    EXPECT_TRUE(w->grid1->text(1, cd::Codigo).isEmpty());
    EXPECT_TRUE(w->grid1->text(1, cd::Descricao).isEmpty());
    EXPECT_EQ(w->grid1->activeCol(), cd::Codigo);
    EXPECT_EQ(app().state.retorno_cadastro, 0);
    // Saved: the new product comes into the row.
    cadastrarNoRegistro({}, QStringLiteral("SAL MARINHO 1KG"));
    digitar(w, 1, cd::Codigo, QStringLiteral("123"));
    irPara(w, 1, cd::CodFornecedor);
    EXPECT_EQ(w->grid1->text(1, cd::Codigo), QStringLiteral("000000000012-3"));
    EXPECT_EQ(w->grid1->text(1, cd::Descricao), QStringLiteral("SAL MARINHO 1KG"));
    EXPECT_EQ(w->grid1->activeCol(), cd::Unidades);
    EXPECT_TRUE(app().state.codigo_novo_produto.isEmpty());
    // Back to the code of the last row from another of its cells: the row starts over.
    irPara(w, 1, cd::Codigo);
    EXPECT_TRUE(w->grid1->text(1, cd::Descricao).isEmpty());
}

TEST_F(NfentrJanelaTest, TheSuppliersItemCodeFillsTheRowAndANegativeOneDeletesItsLinks) {
    db().exec(QStringLiteral(
                  "INSERT INTO CODIGODOFORNECEDOR (CODIGO, CODIGOESPECIAL, COD_PRODUTO, PIS, CFOP) "
                  "VALUES (5, 'A25', ?, '0.65', '1102'), (5, '25', ?, NULL, NULL)"),
              {produtoDoFornecedor(kFeijao.left(12), kFeijao.right(1)),
               produtoDoFornecedor(kArroz.left(12), kArroz.right(1))});
    NFENTR* w = abrir();
    cabecalho(w, QStringLiteral("4004"));
    digitar(w, 1, cd::CodFornecedor, QStringLiteral("A25"));
    irPara(w, 1, cd::Descricao);
    EXPECT_EQ(w->grid1->text(1, cd::Codigo), comTraco(kFeijao));
    EXPECT_EQ(w->grid1->text(1, cd::Descricao), QStringLiteral("FEIJAO CARIOCA"));
    EXPECT_EQ(w->grid1->text(1, cd::Pis), QStringLiteral("0.65"));
    EXPECT_EQ(w->grid1->activeCol(), cd::Unidades);

    grade_digitada::adicionarLinha(w->grid1->cells());
    // "-25": asked, kept on No, deleted on Yes; the cell is emptied either way.
    for (const Dialogs::Answer resposta : {Dialogs::Answer::No, Dialogs::Answer::Yes}) {
        dialogos().clear();
        dialogos().answer(resposta);
        digitar(w, 2, cd::CodFornecedor, QStringLiteral("-25"));
        irPara(w, 2, cd::Descricao);
        ASSERT_EQ(dialogos().messages.size(), 1);
        EXPECT_EQ(dialogos().messages.at(0).text, QStringLiteral("DESEJA APAGAR O CÓDIGO 25?"));
        EXPECT_EQ(dialogos().messages.at(0).defaultButton, Dialogs::Answer::No);
        EXPECT_TRUE(w->grid1->text(2, cd::CodFornecedor).isEmpty());
        EXPECT_EQ(w->grid1->activeCol(), cd::CodFornecedor);
        EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM CODIGODOFORNECEDOR WHERE "
                                        "CODIGOESPECIAL = '25'")),
                  resposta == Dialogs::Answer::Yes ? 0 : 1);
        // The next cell left is not handled.
        w->grid1->setText(2, cd::CodFornecedor, QStringLiteral("A25"));
        irPara(w, 2, cd::Descricao);
        EXPECT_TRUE(w->grid1->text(2, cd::Codigo).isEmpty());
        w->grid1->setText(2, cd::CodFornecedor, QString());
    }
    // No link left for it: nothing is asked and the cell is emptied.
    dialogos().clear();
    digitar(w, 2, cd::CodFornecedor, QStringLiteral("-25"));
    irPara(w, 2, cd::Descricao);
    EXPECT_TRUE(dialogos().messages.isEmpty());
    EXPECT_TRUE(w->grid1->text(2, cd::CodFornecedor).isEmpty());
}

// Links stored as older postings kept the supplier's code (with its zeros, with a separator) are
// found by the code as this invoice prints it; a code with letters is not its leading number.
TEST_F(NfentrJanelaTest, TheSuppliersItemCodeFindsItsLinkWithOrWithoutZerosAndSeparators) {
    db().exec(QStringLiteral("INSERT INTO CODIGODOFORNECEDOR (CODIGO, CODIGOESPECIAL, COD_PRODUTO) "
                             "VALUES (5, '0123', ?), (5, 'AB-12', ?)"),
              {produtoDoFornecedor(kArroz.left(12), kArroz.right(1)),
               produtoDoFornecedor(kFeijao.left(12), kFeijao.right(1))});
    NFENTR* w = abrir();
    cabecalho(w, QStringLiteral("4005"));
    const struct {
        const char* digitado;
        QString produto; // empty: none linked
    } casos[] = {
        {"123", comTraco(kArroz)},   {"00123", comTraco(kArroz)},  {"123.", comTraco(kArroz)},
        {"AB12", comTraco(kFeijao)}, {"AB 12", comTraco(kFeijao)}, {"0AB12", QString()},
    };
    int linha = 0;
    for (const auto& k : casos) {
        SCOPED_TRACE(k.digitado);
        if (++linha > 1) grade_digitada::adicionarLinha(w->grid1->cells());
        digitar(w, linha, cd::CodFornecedor, QString::fromLatin1(k.digitado));
        irPara(w, linha, cd::Descricao);
        EXPECT_EQ(w->grid1->text(linha, cd::Codigo), k.produto);
    }
}

// Another machine deletes the link of "-25", or links the code once more, while the question
// is shown: Yes deletes nothing, says so; asked again, what is there now goes.
TEST_F(NfentrJanelaTest, ANegativeCodeDeletesOnlyTheLinksItAskedAbout) {
    const QString produto = produtoDoFornecedor(kArroz.left(12), kArroz.right(1));
    // Supplier 5's item code 25 linked to the product, its taxes empty.
    const QString inserir =
        QStringLiteral("INSERT INTO CODIGODOFORNECEDOR VALUES (5, '25', ?, NULL, NULL, NULL, "
                       "NULL, NULL, NULL, NULL, NULL, NULL)");
    const QString vinculos =
        QStringLiteral("SELECT COD_PRODUTO FROM CODIGODOFORNECEDOR WHERE CODIGO = 5");
    struct Caso {
        const char* nome;
        const char* daOutra; // what the other machine does while the question is shown
        QStringList ficam;   // the links left after the refusal
    };
    const Caso casos[] = {
        {"deleted there", "DELETE FROM CODIGODOFORNECEDOR WHERE CODIGO = 5", {}},
        {"linked again there", nullptr, {produto, produto}},
    };
    NFENTR* w = abrir();
    cabecalho(w, QStringLiteral("4005"));
    OutraMaquina outra(store);
    ASSERT_TRUE(outra.aberta);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        db().exec(inserir, {produto});
        dialogos().aoMostrar = [&](const Dialogs::Message& m) {
            if (!m.text.startsWith(QStringLiteral("DESEJA APAGAR"))) return;
            if (c.daOutra)
                outra.app.mercado().exec(QString::fromLatin1(c.daOutra));
            else
                outra.app.mercado().exec(inserir, {produto});
        };
        dialogos().clear();
        dialogos().answer(Dialogs::Answer::Yes);
        digitar(w, 1, cd::CodFornecedor, QStringLiteral("-25"));
        irPara(w, 1, cd::Descricao);
        dialogos().aoMostrar = nullptr;
        EXPECT_EQ(dialogos().texts(), (QStringList{QStringLiteral("DESEJA APAGAR O CÓDIGO 25?"),
                                                   mensagemOutraMaquina()}));
        EXPECT_EQ(db().textos(vinculos), c.ficam);
        EXPECT_TRUE(w->grid1->text(1, cd::CodFornecedor).isEmpty());

        irPara(w, 1, cd::Descricao); // the cell left next is not handled
        dialogos().clear();
        dialogos().answer(Dialogs::Answer::Yes);
        digitar(w, 1, cd::CodFornecedor, QStringLiteral("-25"));
        irPara(w, 1, cd::Descricao);
        EXPECT_EQ(dialogos().texts().isEmpty(), c.ficam.isEmpty());
        EXPECT_TRUE(db().textos(vinculos).isEmpty());
        irPara(w, 1, cd::Descricao);
    }
}

TEST_F(NfentrJanelaTest, TheDescriptionSearchesThePickListAndItsFirstLineRegisters) {
    NFENTR* w = abrir();
    // Every product at loading, after the new-product line.
    EXPECT_EQ(w->modeloList1().rowCount(), 3);
    EXPECT_EQ(w->modeloList1().stringList().at(0), QStringLiteral("(Cadastrar um produto novo)"));
    cabecalho(w, QStringLiteral("5005"));
    digitar(w, 1, cd::Descricao, QStringLiteral("arroz"));
    irPara(w, 1, cd::Unidades);
    ASSERT_TRUE(w->List1->isVisibleTo(w));
    EXPECT_EQ(w->modeloList1().stringList(),
              (QStringList{QStringLiteral("(Cadastrar um produto novo)"),
                           QStringLiteral("ARROZ AGULHINHA 5KG").leftJustified(31) + kArroz}));
    EXPECT_EQ(w->grid1->activeCol(), cd::Descricao);
    w->List1->setCurrentIndex(w->modeloList1().index(1));
    w->achou();
    EXPECT_FALSE(w->List1->isVisibleTo(w));
    EXPECT_EQ(w->grid1->text(1, cd::Codigo), comTraco(kArroz));
    EXPECT_EQ(w->grid1->activeCol(), cd::Unidades);

    grade_digitada::adicionarLinha(w->grid1->cells());
    // A description no product starts with: emptied, the cursor kept on it.
    digitar(w, 2, cd::Descricao, QStringLiteral("MACARRAO"));
    irPara(w, 2, cd::Unidades);
    EXPECT_FALSE(w->List1->isVisibleTo(w));
    EXPECT_TRUE(w->grid1->text(2, cd::Descricao).isEmpty());
    EXPECT_EQ(w->grid1->activeCol(), cd::Descricao);

    // The new-product line: the register gets the description; cancelled, the row empties.
    QString descricao;
    fecharRegistro(nullptr, &descricao);
    digitar(w, 2, cd::Descricao, QStringLiteral("AZEITE"));
    irPara(w, 2, cd::Unidades);
    EXPECT_TRUE(w->grid1->text(2, cd::Descricao).isEmpty());
    w->grid1->setText(2, cd::Descricao, QStringLiteral("AZEITE EXTRA VIRGEM"));
    w->List1->show();
    w->List1->setCurrentIndex(w->modeloList1().index(0));
    w->achou();
    EXPECT_EQ(descricao, QStringLiteral("AZEITE EXTRA VIRGEM"));
    EXPECT_TRUE(w->grid1->text(2, cd::Descricao).isEmpty());
    EXPECT_EQ(w->grid1->activeCol(), cd::Codigo);
    // Saved: the product registered is taken into the row.
    cadastrarNoRegistro(QStringLiteral("789100000003"), QStringLiteral("AZEITE EXTRA VIRGEM"));
    w->grid1->setText(2, cd::Descricao, QStringLiteral("AZEITE EXTRA VIRGEM"));
    w->List1->setCurrentIndex(w->modeloList1().index(0));
    w->achou();
    EXPECT_EQ(w->grid1->text(2, cd::Codigo),
              QStringLiteral("789100000003-") + digito_ean13(QStringLiteral("789100000003")));
    EXPECT_EQ(w->grid1->text(2, cd::Descricao), QStringLiteral("AZEITE EXTRA VIRGEM"));
    EXPECT_FALSE(w->List1->isVisibleTo(w));
    // An empty description lists every product again, the new one too.
    grade_digitada::adicionarLinha(w->grid1->cells());
    irPara(w, 3, cd::Descricao);
    irPara(w, 3, cd::Unidades);
    EXPECT_TRUE(w->List1->isVisibleTo(w));
    EXPECT_EQ(w->modeloList1().rowCount(), 4);
}

TEST_F(NfentrJanelaTest, ImpNotaPrintsWithoutAndWithTaxes) {
    NFENTR* w = abrir();
    cabecalho(w, QStringLiteral("6006"));
    w->Text3->setText(QStringLiteral("NFE 35260312345678000195"));
    itemArroz(w, 1);
    const QString pdf = store.programFolder() + QStringLiteral("/nota.pdf");
    w->setDestinoImpressao(pdf);
    const struct {
        int opcao;
        bool impostos;
    } casos[] = {{0, false}, {1, true}};
    for (const auto& k : casos) {
        SCOPED_TRACE(k.opcao);
        QFile::remove(pdf);
        w->Option1[k.opcao]->setChecked(true);
        w->Command1[0]->setEnabled(false);
        w->Command1[1]->click();
        const QString texto = textoDoPdf(pdf);
        for (const char* esperado :
             {"6006", "12.345.678/0001-95", "ARROZ AGULHINHA", "NFE 35260312345678000195"})
            EXPECT_TRUE(texto.contains(QString::fromUtf8(esperado))) << esperado;
        // The CFOP stands only on the items' second line.
        EXPECT_EQ(texto.contains(QStringLiteral("5102")), k.impostos);
        EXPECT_TRUE(w->Command1[0]->isEnabled());
        EXPECT_TRUE(w->Command1[6]->isEnabled());
    }
}

TEST_F(NfentrJanelaTest, GuardarHoldsTheInvoiceAndTabOneTakesItBack) {
    NFENTR* w = abrir();
    cabecalho(w, QStringLiteral("7007"));
    itemArroz(w, 1);
    w->Command1[6]->click();
    EXPECT_TRUE(w->Text1[2]->text().isEmpty());
    EXPECT_EQ(w->grid1->maxRows(), 1);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM COPIANF WHERE NNOTA = '7007'")), 2);

    w->SSTab1->setCurrentIndex(1);
    ASSERT_EQ(w->grid3->maxRows(), 1);
    EXPECT_EQ(w->grid3->text(1, 3), QStringLiteral("7007"));
    w->grid3_DblClick(1);
    EXPECT_EQ(w->SSTab1->currentIndex(), 0);
    EXPECT_EQ(w->Text1[2]->text(), QStringLiteral("7007"));
    EXPECT_EQ(w->Text1[4]->text(), QStringLiteral("05/03/2026"));
    EXPECT_EQ(w->Text1[1]->text(), QStringLiteral("ALFA"));
    EXPECT_EQ(w->codigo_fornecedor, 5);
    ASSERT_EQ(w->grid1->maxRows(), 2);
    EXPECT_EQ(grade_digitada::validarCodigo(w->grid1->text(1, cd::Codigo)), kArroz);
    EXPECT_EQ(w->grid1->text(1, cd::PUnitario), QStringLiteral("2.20"));
    EXPECT_EQ(w->grid1->text(1, cd::Pis), QStringLiteral("1.65"));
    EXPECT_EQ(w->grid1->activeRow(), 2);
    EXPECT_EQ(w->Text1[9]->text().trimmed(), QStringLiteral("48.00"));
    EXPECT_EQ(w->carregando, 0);

    // Held again under another number: one copy, the new one.
    w->Text1[2]->setText(QStringLiteral("7008"));
    w->Command1[6]->click();
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM COPIANF WHERE NNOTA = '7007'")), 0);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM COPIANF WHERE NNOTA = '7008'")), 2);
    // Without a number nothing is held and the invoice stays.
    itemArroz(w, 1);
    w->Command1[6]->click();
    EXPECT_EQ(w->grid1->text(1, cd::Codigo), comTraco(kArroz));
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM COPIANF")), 2);
    // Posting deletes the held copy.
    cabecalho(w, QStringLiteral("7008"));
    ASSERT_EQ(w->grid1->maxRows(), 2);
    w->Command1[0]->click();
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM COPIANF")), 0);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM NFISCAL WHERE NNOTA = '7008'")), 1);
}

// Another machine holds the copy this window took back again, or posts it, before "Guardar":
// nothing is held over it; the window says so and shows what the store holds now.
TEST_F(NfentrJanelaTest, GuardarKeepsACopyAnotherMachineChangedSinceItWasTakenBack) {
    struct Caso {
        const char* nome;
        bool posta; // the other machine posts the invoice (its copy goes) instead
    };
    NFENTR* w = abrir();
    for (const Caso& c : {Caso{"held again there", false}, Caso{"posted there", true}}) {
        SCOPED_TRACE(c.nome);
        dialogos().clear();
        cabecalho(w, QStringLiteral("7010"));
        itemArroz(w, 1);
        w->Command1[6]->click();
        w->SSTab1->setCurrentIndex(1);
        ASSERT_EQ(w->grid3->maxRows(), 1);
        w->grid3_DblClick(1);
        ASSERT_EQ(w->grid1->text(1, cd::Descricao), QStringLiteral("ARROZ AGULHINHA 5KG"));

        OutraMaquina outra(store);
        ASSERT_TRUE(outra.aberta);
        Database& la = outra.app.mercado();
        const copias_nota::ChaveCopia chave{kCnpj, QStringLiteral("7010")};
        if (c.posta) {
            Transaction t(la);
            copias_nota::excluirCopia(la, chave);
            t.commit();
        } else {
            auto copia = copias_nota::PESQUISARNOTA(la, JanelaEntrada::Digitada, chave);
            ASSERT_TRUE(copia.has_value());
            copia->linhas[0][cd::Descricao - 1] = QStringLiteral("ARROZ DA OUTRA");
            ASSERT_EQ(copias_nota::salvar(la, JanelaEntrada::Digitada, copia->cabecalho,
                                          copia->linhas,
                                          copias_nota::CopiaLida{chave, copia->marca}),
                      copias_nota::Guarda::Guardada);
        }

        dialogos().clear();
        w->Command1[6]->click();
        EXPECT_EQ(dialogos().texts(), QStringList{mensagemOutraMaquina()});
        const QStringList guardadas = db().textos(
            QStringLiteral("SELECT DESCRICAO FROM COPIANF WHERE NNOTA = '7010' AND SEQUENCIA > 0"));
        EXPECT_EQ(guardadas, c.posta ? QStringList() : QStringList{"ARROZ DA OUTRA"});
        if (c.posta) {
            EXPECT_TRUE(w->grid1->text(1, cd::Codigo).isEmpty());
        } else {
            EXPECT_EQ(w->grid1->text(1, cd::Descricao), QStringLiteral("ARROZ DA OUTRA"));
            // What the window shows now is held over it.
            dialogos().clear();
            w->Command1[6]->click();
            EXPECT_TRUE(dialogos().texts().isEmpty());
            EXPECT_TRUE(w->Text1[2]->text().isEmpty());
        }
        db().exec(QStringLiteral("DELETE FROM COPIANF"));
    }
}

// Another machine changes the sale price of an item's product after the grid showed it: the
// posting writes nothing, names the product and shows its price now; posted again, it goes.
TEST_F(NfentrJanelaTest, APostingRefusedForASalePriceChangedElsewhereShowsThePriceNow) {
    NFENTR* w = abrir();
    cabecalho(w, QStringLiteral("7012"));
    itemArroz(w, 1);
    ASSERT_EQ(w->grid1->text(1, cd::PAtual), QStringLiteral("2.60"));
    const QString sugerido = w->grid1->text(1, cd::PSugerido);
    OutraMaquina outra(store);
    ASSERT_TRUE(outra.aberta);
    outra.app.mercado().exec(QStringLiteral("UPDATE PRODUTOS SET PRECOVENDA = ? WHERE "
                                            "COD_PRODUTO = '789100000001'"),
                             {Money::fromCents(280).toDb()});
    const QString venda =
        QStringLiteral("SELECT PRECOVENDA FROM PRODUTOS WHERE COD_PRODUTO = '789100000001'");

    dialogos().clear();
    w->Command1[0]->click();
    tirarPerguntaPrecos(dialogos());
    ASSERT_EQ(dialogos().texts().size(), 1);
    EXPECT_TRUE(dialogos().texts().at(0).startsWith(mensagemOutraMaquinaProdutos()));
    EXPECT_TRUE(dialogos().texts().at(0).endsWith(QStringLiteral(" ARROZ AGULHINHA 5KG")));
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM NFISCAL")), 0);
    EXPECT_EQ(Money::fromDb(db().scalar(venda)), Money::fromCents(280));
    EXPECT_EQ(w->grid1->text(1, cd::PAtual), QStringLiteral("2.80"));
    EXPECT_EQ(w->Text1[2]->text(), QStringLiteral("7012"));

    w->Command1[0]->click();
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM NFISCAL")), 1);
    EXPECT_EQ(Money::fromDb(db().scalar(venda)), Money::readNumber(sugerido));
}

// Another machine changes the supplier while the tab shows it: "Gravar" overwrites nothing,
// says so and shows the row anew; saved again, the operator's change goes in.
TEST_F(NfentrJanelaTest, TheSupplierTabKeepsAnotherMachinesChange) {
    NFENTR* w = abrir();
    cabecalho(w, QStringLiteral("8009"));
    w->SSTab1->setCurrentIndex(2);
    ASSERT_EQ(w->SSTab1->currentIndex(), 2);
    w->Text4[14]->setText(QStringLiteral("DAQUI"));

    OutraMaquina outra(store);
    ASSERT_TRUE(outra.aberta);
    outra.app.mercado().exec(
        QStringLiteral("UPDATE FORNECEDORES SET CIDADE = 'DA OUTRA' WHERE CODIGO = 5"));
    dialogos().clear();
    w->Command5->click();
    EXPECT_EQ(dialogos().texts(), QStringList{mensagemOutraMaquina()});
    EXPECT_EQ(w->SSTab1->currentIndex(), 2);
    const QString sqlLinha =
        QStringLiteral("SELECT CIDADE, OBS FROM FORNECEDORES WHERE CODIGO = 5");
    EXPECT_EQ(db().linha(sqlLinha).at(0), QStringLiteral("DA OUTRA"));
    EXPECT_NE(db().linha(sqlLinha).at(1), QStringLiteral("DAQUI"));
    EXPECT_EQ(w->Text4[7]->text(), QStringLiteral("DA OUTRA"));

    w->Text4[14]->setText(QStringLiteral("DAQUI"));
    w->Command5->click();
    EXPECT_EQ(w->SSTab1->currentIndex(), 0);
    EXPECT_EQ(db().linha(sqlLinha),
              (QVariantList{QStringLiteral("DA OUTRA"), QStringLiteral("DAQUI")}));
}

TEST_F(NfentrJanelaTest, TheSupplierTabRewritesTheSupplierAndDepositoOpensTheTransfer) {
    NFENTR* w = abrir();
    // Without a CNPJ the tab goes back to the invoice.
    w->SSTab1->setCurrentIndex(2);
    EXPECT_EQ(w->SSTab1->currentIndex(), 0);
    cabecalho(w, QStringLiteral("8008"));
    w->SSTab1->setCurrentIndex(2);
    ASSERT_EQ(w->SSTab1->currentIndex(), 2);
    EXPECT_TRUE(w->Text4[0]->text().isEmpty());
    EXPECT_EQ(w->Text4[1]->text(), kCnpj);
    EXPECT_EQ(w->Text4[3]->text(), QStringLiteral("ALFA ALIMENTOS LTDA"));
    EXPECT_EQ(w->Text4[4]->text(), QStringLiteral("ALFA"));
    w->Text4[7]->setText(QStringLiteral("CAMPINAS"));
    w->Text4[14]->setText(QStringLiteral("entrega às 3as"));
    w->Command5->click();
    EXPECT_EQ(w->SSTab1->currentIndex(), 0);
    EXPECT_EQ(db().linha(QStringLiteral("SELECT CIDADE, OBS FROM FORNECEDORES WHERE CODIGO = 5")),
              (QVariantList{QStringLiteral("CAMPINAS"), QStringLiteral("entrega às 3as")}));

    // "&Depósito para o Salão" shows the transfer window modally.
    QString legenda;
    quandoAbrir(QStringLiteral("DEPLOJA"), [&legenda](QWidget* d) {
        legenda = d->windowTitle();
        d->close();
    });
    w->Command1[5]->click();
    EXPECT_EQ(legenda, QStringLiteral("Transferência de mercadorias entre o Depósito e o Salão"));
    EXPECT_EQ(app().windows().loaded(QStringLiteral("DEPLOJA")), nullptr);
    // "&Pesq. produtos" shows the product record beside the invoice.
    w->Command1[2]->click();
    QWidget* ficha = app().windows().loaded(QStringLiteral("pproduto"));
    ASSERT_NE(ficha, nullptr);
    EXPECT_TRUE(ficha->isVisible());
    EXPECT_FALSE(ficha->isModal());
    // "&Bonificação" hides the posting with payment.
    w->Check4->setChecked(true);
    EXPECT_FALSE(w->Command1[3]->isVisibleTo(w));
    w->Check4->setChecked(false);
    EXPECT_TRUE(w->Command1[3]->isVisibleTo(w));
}

TEST_F(NfentrJanelaTest, WithItem93TheSuggestedPriceColumnIsLockedAndHidden) {
    NFENTR* w = abrir();
    EXPECT_FALSE(w->grid1->isColHidden(cd::PSugerido));
    EXPECT_FALSE(w->grid1->isLocked(1, cd::PSugerido));
    EXPECT_TRUE(w->grid1->isColHidden(cd::PrecoGerado));
    app().state.itens_configuracao[92] = QStringLiteral("s");
    w->hide();
    w->show();
    EXPECT_TRUE(w->grid1->isColHidden(cd::PSugerido));
    EXPECT_TRUE(w->grid1->isLocked(1, cd::PSugerido));
    // The suggestion is still worked out: posting keeps the sale price under item 93.
    cabecalho(w, QStringLiteral("9009"));
    itemArroz(w, 1);
    EXPECT_EQ(w->grid1->text(1, cd::PercLucro), QStringLiteral("30.000"));
    EXPECT_EQ(w->grid1->text(1, cd::PSugerido), QStringLiteral("2.86"));
    w->Command1[0]->click();
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT PRECOVENDA FROM PRODUTOS WHERE COD_PRODUTO = "
                                         "'789100000001'"))
                  .toLongLong(),
              Money::fromCents(260).units());
}

TEST_F(NfentrJanelaTest, ClosingAsksWhileItemsAreOnScreenAndNoSwitchesTheTimersOn) {
    // The real stock window in the registry, whose timers the invoice window stops.
    auto copia = std::make_unique<CopiaUnica>(app().paths());
    app().windows().add(QStringLiteral("Estoque"),
                        [this, &copia] { return new Estoque(app(), processos_, *copia); });
    auto* estoque = app().windows().get<Estoque>(QStringLiteral("Estoque"));
    ASSERT_NE(estoque, nullptr);
    estoque->Timer1->start();
    estoque->Timer2->start();
    auto* w = app().windows().get<NFENTR>(QStringLiteral("NFENTR"));
    app().windows().show(QStringLiteral("NFENTR"));
    EXPECT_FALSE(estoque->Timer1->isActive());
    EXPECT_FALSE(estoque->Timer2->isActive());

    // Only an empty row: closed without a question.
    w->close();
    EXPECT_TRUE(dialogos().messages.isEmpty());
    EXPECT_EQ(app().windows().loaded(QStringLiteral("NFENTR")), nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    w = app().windows().get<NFENTR>(QStringLiteral("NFENTR"));
    app().windows().show(QStringLiteral("NFENTR"));
    digitar(w, 1, cd::Codigo, kArroz);
    irPara(w, 1, cd::CodFornecedor);
    dialogos().answer(Dialogs::Answer::No);
    w->close();
    ASSERT_EQ(dialogos().messages.size(), 1);
    const Dialogs::Message pergunta = dialogos().messages.at(0);
    EXPECT_EQ(pergunta.text,
              QStringLiteral("Atenção, esta nota não foi salva, deseja sair dela assim mesmo?"));
    EXPECT_EQ(pergunta.buttons, Dialogs::Buttons::YesNo);
    EXPECT_EQ(pergunta.defaultButton, Dialogs::Answer::No);
    EXPECT_EQ(pergunta.icon, Dialogs::Icon::Critical);
    EXPECT_EQ(pergunta.title, QStringLiteral("Pellaro Sistemas"));
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(estoque->Timer1->isActive());
    EXPECT_TRUE(estoque->Timer2->isActive());
    dialogos().answer(Dialogs::Answer::Yes);
    w->close();
    EXPECT_EQ(app().windows().loaded(QStringLiteral("NFENTR")), nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    app().windows().unload(QStringLiteral("Estoque"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace
} // namespace kv::test
