#include "common/conflito.h"
#include "platform/grid.h"
#include "platform/printers.h"
#include "stock/fechaped.h"
#include "stock/menu_estoque.h"
#include "stock/mstped1.h"
#include "stock/pedexist.h"
#include "stock/pedidos_fixture.h"
#include "support/operador.h"
#include "support/outra_maquina.h"
#include "support/pdf_texto.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <utility>

using namespace kv;
using namespace kv::test;

namespace {

const QString kMenuPedidos = QStringLiteral("&Diversos|&Controle de Pedidos");

// The orders window opened from the stock window's menu, printing to PDF files on A4.
class PedidosJanelaTest : public PedidosFixture {
protected:
    void SetUp() override {
        PedidosFixture::SetUp();
        app().usarImpressoras(std::make_unique<Impressoras>(QStringList{QStringLiteral("Laser")},
                                                            QStringLiteral("Laser")));
        app().usarImpressora(std::make_unique<ImpressoraQt>(app().impressoras(), pasta.path(),
                                                            QPageSize(QPageSize::A4)));
        menu.montar(store, processos);
    }
    void TearDown() override { menu.fechar({"fechaped", "pedexist", "mstped1"}); }

    // Typed into a cell, then Enter.
    static void digitar(Grid* g, int linha, int coluna, const QString& texto) {
        g->setFocus();
        g->setActiveCell(linha, coluna);
        GridModel& m = g->cells();
        ASSERT_TRUE(m.setData(m.index(linha - 1, coluna - 1), texto, Qt::EditRole));
        QTest::keyClick(g, Qt::Key_Return);
    }
    // Typed key by key: the first key opens the cell's editor, Enter closes it.
    static void teclar(Grid* g, int linha, int coluna, const QString& texto) {
        g->setFocus();
        g->setActiveCell(linha, coluna);
        QTest::keyClick(g, texto.at(0).toLatin1());
        QWidget* editor = QApplication::focusWidget();
        ASSERT_NE(editor, nullptr);
        ASSERT_NE(editor, g);
        QTest::keyClicks(editor, texto.mid(1));
        QTest::keyClick(editor, Qt::Key_Return);
    }
    // Runs `passos` inside the next modal window, named `nome`.
    template <class W> void quandoAbrir(const char* nome, std::function<void(W*)> passos) {
        QTimer::singleShot(0, [this, nome, passos] {
            W* w = qobject_cast<W*>(app().windows().loaded(nome));
            if (!w) {
                ADD_FAILURE() << nome << " não abriu";
                return;
            }
            EXPECT_TRUE(w->isModal());
            passos(w);
        });
    }
    // The lines of the PDF that hold text, runs of blanks made one, as pdftotext spaces them.
    QStringList impresso(const QString& arquivo) {
        QStringList linhas;
        for (const QString& l : textoDoPdf(pasta.filePath(arquivo)).split('\n'))
            if (!l.trimmed().isEmpty()) linhas << l.simplified();
        return linhas;
    }

    QTemporaryDir pasta;
    MenuEstoque menu;
};

TEST_F(PedidosJanelaTest, AnOrderIsTypedCheckedAndSavedFromTheMenu) {
    mstped1* w = menu.abrir<mstped1>(kMenuPedidos, "mstped1");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "Pedidos");
    EXPECT_EQ(w->Text1[0]->text(), "00001");
    EXPECT_FALSE(w->Text1[0]->isEnabled());
    EXPECT_EQ(w->Text1[2]->text(), "10/03/2026");
    for (QPushButton* b : w->Command1)
        EXPECT_TRUE(b->isEnabled());

    // 123 is the code 000000000012 with its check digit 3.
    digitar(w->grid1, 1, 1, "123");
    EXPECT_EQ(linhasDaGrade(*w->grid1).first(), "0000000000123|ARROZ TIPO 1 5KG||25.90|0.00");
    digitar(w->grid1, 1, 3, "2");
    EXPECT_EQ(w->grid1->text(1, 5), "51.80");
    EXPECT_EQ(w->grid1->maxRows(), 2);
    // A 12-digit code without its digit is refused, not taken for another product.
    digitar(w->grid1, 2, 1, "789100000001");
    EXPECT_EQ(store.dialogs().texts(), QStringList{"CÓDIGO INCORRETO!"});
    EXPECT_EQ(w->grid1->text(2, 1), "");
    EXPECT_EQ(w->grid1->text(2, 2), "");
    // A description that several products begin with fills the pick list; Enter takes a line.
    digitar(w->grid1, 2, 2, "feijao c");
    EXPECT_EQ(w->grid1->text(2, 1), "0000000012348") << "one product: filled at once";
    w->grid1->setRowTexts(2, {"", "", "", "", ""});
    digitar(w->grid1, 2, 2, "feijao");
    ASSERT_TRUE(w->List1->isVisible());
    EXPECT_EQ(w->List1->count(), 3);
    w->List1->setCurrentRow(2);
    QTest::keyClick(w->List1, Qt::Key_Return);
    EXPECT_FALSE(w->List1->isVisible());
    EXPECT_EQ(w->grid1->text(2, 1), "7891000000014");
    digitar(w->grid1, 2, 3, "1.5");
    w->CALCULAR();
    EXPECT_EQ(w->GRID2->text(1, 4), "36.40");
    EXPECT_EQ(w->GRID2->text(1, 5), "67.55");

    // Without a name nothing is saved; with one the order takes number 1 and a new one begins.
    store.dialogs().clear();
    w->Command1[1]->click();
    EXPECT_TRUE(tabela("SELECT * FROM PEDIDO").isEmpty());
    w->Text1[1]->setText("MARIA");
    w->Command1[1]->click();
    EXPECT_TRUE(store.dialogs().messages.isEmpty())
        << store.dialogs().texts().join(';').toStdString();
    EXPECT_EQ(tabela("SELECT NUMEROPEDIDO, CLIENTE, DATA FROM PEDIDO"),
              QStringList{"1|MARIA|2026-03-10"});
    EXPECT_EQ(tabela("SELECT CODIGO, QUANTIDADE, PRECOTOTAL FROM PEDIDO2 ORDER BY SEQUENCIA"),
              (QStringList{"0000000000123|2|51.80", "7891000000014|1.5|15.75"}));
    EXPECT_EQ(w->Text1[0]->text(), "00002");
    EXPECT_EQ(linhasDaGrade(*w->grid1), QStringList{"||||"});

    // A level-0 operator only searches and prints.
    w->close();
    app().state.nivel_operador = 0;
    w = menu.abrir<mstped1>(kMenuPedidos, "mstped1");
    ASSERT_NE(w, nullptr);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(w->Command1[size_t(i)]->isEnabled(), i == 0 || i == 4) << i;
}

// A product whose code is shorter than 12 digits, as the register leaves it until the daily
// pass: its pick-list line glues the check digit on and reads as another product's code, so the
// line taken must bring the product it shows.
TEST_F(PedidosJanelaTest, APickListLineBringsTheProductItShowsWhateverItsCodesLength) {
    const QString curto = QStringLiteral("5678");
    const QString colado = curto + digito_ean13(curto);
    for (const auto& [codigo, descricao] :
         {std::pair{curto, "MILHO CURTO"}, std::pair{colado, "MILHO OUTRO"}})
        db().exec("INSERT INTO PRODUTOS (COD_PRODUTO, DIGITO, DESCRICAO, PRECOVENDA, ESTOQUEATUAL) "
                  "VALUES (?, ?, ?, 1.00, 1)",
                  {codigo, digito_ean13(codigo), QString::fromLatin1(descricao)});
    mstped1* w = menu.abrir<mstped1>(kMenuPedidos, "mstped1");
    ASSERT_NE(w, nullptr);
    digitar(w->grid1, 1, 2, "milho");
    ASSERT_TRUE(w->List1->isVisible());
    ASSERT_EQ(w->List1->count(), 2);
    ASSERT_TRUE(w->List1->item(0)->text().startsWith("MILHO CURTO"));
    w->List1->setCurrentRow(0);
    QTest::keyClick(w->List1, Qt::Key_Return);
    EXPECT_EQ(w->grid1->text(1, 2), "MILHO CURTO");
}

TEST_F(PedidosJanelaTest, ARowThatLostItsCodeStopsTheSaveInsteadOfTheRowsBelowIt) {
    mstped1* w = menu.abrir<mstped1>(kMenuPedidos, "mstped1");
    ASSERT_NE(w, nullptr);
    abrirJanela(w);
    const char* codigos[] = {"123", "7891000000014", "0000000012348"};
    for (int r = 1; r <= 3; ++r) {
        digitarNaCelula(w->grid1, r, 1, codigos[r - 1], Qt::Key_Return);
        digitarNaCelula(w->grid1, r, 3, "1", Qt::Key_Return);
    }
    // The name typed last: clicking into it keeps the rows typed.
    digitarNaCaixa(w->Text1[1], "MARIA");
    ASSERT_EQ(w->GRID2->text(1, 5), "45.39");
    // A mistyped code over row 2 empties its code cell; the rest of the row stays.
    store.dialogs().clear();
    digitarNaCelula(w->grid1, 2, 1, "999", Qt::Key_Return);
    ASSERT_EQ(w->grid1->text(2, 1), "");
    store.dialogs().clear();
    clicar(w, "&Gravar");
    // Saved, the order would lose rows 2 and 3 while the screen still adds them up.
    EXPECT_EQ(store.dialogs().texts(),
              QStringList{"A linha 2 está sem código. Digite o código ou apague a linha (tecla "
                          "Delete). Nada foi gravado."});
    EXPECT_TRUE(tabela("SELECT * FROM PEDIDO").isEmpty());
    EXPECT_EQ(w->grid1->activeRow(), 2);
    EXPECT_EQ(w->grid1->activeCol(), 1);
    // The row deleted, the order saves its two rows.
    w->grid1->setFocus();
    tecla(Qt::Key_Delete);
    clicar(w, "&Gravar");
    EXPECT_EQ(tabela("SELECT CODIGO, PRECOTOTAL FROM PEDIDO2 ORDER BY SEQUENCIA"),
              (QStringList{"0000000000123|25.90", "0000000012348|8.99"}));
}

// A quantity retyped, left by Enter or still open when the order is saved: the totals line
// follows it and the order is saved as the screen shows it.
TEST_F(PedidosJanelaTest, TheTotalsLineFollowsARetypedQuantityIntoTheSavedOrder) {
    for (const Qt::Key saida : {Qt::Key_Return, Qt::Key_unknown}) {
        SCOPED_TRACE(saida == Qt::Key_Return ? "Enter" : "open");
        db().exec("DELETE FROM PEDIDO");
        db().exec("DELETE FROM PEDIDO2");
        mstped1* w = menu.abrir<mstped1>(kMenuPedidos, "mstped1");
        ASSERT_NE(w, nullptr);
        abrirJanela(w);
        digitarNaCaixa(w->Text1[1], "MARIA");
        digitarNaCelula(w->grid1, 1, 1, "123", Qt::Key_Return);
        digitarNaCelula(w->grid1, 1, 3, "1", Qt::Key_Return);
        ASSERT_EQ(w->GRID2->text(1, 5), "25.90");
        digitarNaCelula(w->grid1, 1, 3, "2", saida);
        if (saida != Qt::Key_unknown) {
            EXPECT_EQ(w->GRID2->text(1, 5), "51.80");
        }
        store.dialogs().clear();
        clicar(w, "&Gravar");
        EXPECT_EQ(tabela("SELECT QUANTIDADE, PRECOTOTAL FROM PEDIDO2"), QStringList{"2|51.80"})
            << store.dialogs().texts().join('|').toStdString();
        app().windows().unload(QStringLiteral("mstped1"));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(PedidosJanelaTest, SearchOpensOrderSevenThenTheClosingCommitsAndPrintsTheStoredOrder) {
    db().exec("INSERT INTO PEDIDOARQ (NUMEROPEDIDO, CLIENTE, DATA) VALUES (6, 'X', '2026-01-01')");
    ASSERT_EQ(
        gravarPedido(db(),
                     pedido("JOANA", {linha("0000000000123", "ARROZ TIPO 1 5KG", "2", "25.90"),
                                      linha("0000000012342", "FEIJAO CARIOCA 1KG", "6", "8.00")}))
            .numero,
        7);
    mstped1* w = menu.abrir<mstped1>(kMenuPedidos, "mstped1");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->Text1[0]->text(), "00008");

    quandoAbrir<pedexist>("pedexist", [](pedexist* p) {
        EXPECT_EQ(p->windowTitle(), "Pesquisa de Pedidos Existentes...");
        ASSERT_EQ(p->List1->count(), 1);
        p->Text1->setText("JOA");
        p->procurar();
        EXPECT_EQ(p->List1->currentRow(), 0);
        EXPECT_EQ(p->Text1->text(), p->List1->item(0)->text().left(50));
        p->Command1[0]->click();
    });
    w->Command1[0]->click();
    EXPECT_EQ(w->Text1[0]->text(), "0007");
    EXPECT_EQ(w->Text1[1]->text(), "JOANA");
    EXPECT_EQ(linhasDaGrade(*w->grid1),
              (QStringList{"0000000000123|ARROZ TIPO 1 5KG|2|25.90|51.80",
                           "0000000012342|FEIJAO CARIOCA 1KG|6|8.00|48.00", "||||"}));
    EXPECT_EQ(w->GRID2->text(1, 5), "99.80");

    // A line typed after the last save is saved by the closing before it closes.
    digitar(w->grid1, 3, 1, "7891000000014");
    digitar(w->grid1, 3, 3, "1");
    store.dialogs().answer(Dialogs::Answer::Yes);
    quandoAbrir<fechaped>("fechaped", [](fechaped* f) {
        EXPECT_EQ(f->windowTitle(), "Fechamento de Pedido");
        EXPECT_EQ(f->Text1[0]->text(), "110.30");
        const std::pair<int, const char*> digitados[] = {
            {1, "10.30"}, {3, "50"}, {6, "50"}, {17, "100"}};
        for (const auto& [campo, texto] : digitados) {
            f->Text1[size_t(campo)]->setText(texto);
            f->sairDoCampo(campo);
        }
        EXPECT_EQ(f->Text1[2]->text(), "100.00");
        EXPECT_EQ(f->Text1[10]->text(), "50.00");
        EXPECT_EQ(f->Text1[18]->text(), "0.00");
        f->Command1[0]->click();
    });
    w->Command1[3]->click();

    ASSERT_EQ(store.dialogs().messages.size(), 1)
        << store.dialogs().texts().join(';').toStdString();
    EXPECT_EQ(store.dialogs().messages.front().text, "Confirma o fechamento do pedido ?");
    EXPECT_EQ(store.dialogs().messages.front().defaultButton, Dialogs::Answer::Yes);
    EXPECT_TRUE(tabela("SELECT * FROM PEDIDO").isEmpty());
    EXPECT_EQ(tabela("SELECT NUMEROPEDIDO, TOTAL, desconto, apagar, dinheiro, cartao, ticket "
                     "FROM PEDIDOARQ WHERE NUMEROPEDIDO = 7"),
              QStringList{"7|110.30|10.30|100.00|50.00|50.00| "});
    EXPECT_EQ(tabela("SELECT codigoproduto, quantidade, origem FROM SAIDAS ORDER BY 1"),
              (QStringList{"000000000012|2|Pedido 7", "000000001234|6|Pedido 7",
                           "789100000001|1|Pedido 7"}));
    EXPECT_EQ(w->Text1[0]->text(), "00008") << "a new order follows";

    const QString regua =
        " ---------------------------------------------------------------------------";
    QStringList recibo{
        "MERCADO DO TESTE",
        "Pedido número : 0007",
        "Cliente : JOANA",
        "Recibo de Fechamento de Pedido.",
        "Pedido realizado em : 09/03/2026",
        "Emitido em : 10/03/2026",
        regua.trimmed(),
        "| Código Barras | Descrição                      | Qtd | Unit R$ | Total R$ |",
        "|---------------+--------------------------------+-----+---------+----------|",
        "| 0000000000123 | ARROZ TIPO 1 5KG               |   2 |   25.90 |    51.80 |",
        "| 0000000012342 | FEIJAO CARIOCA 1KG             |   6 |    8.00 |    48.00 |",
        "| 7891000000014 | FEIJAO D'OURO 1KG              |   1 |   10.50 |    10.50 |",
        "|---------------+--------------------------------+-----+---------+----------|",
        "|               | Total Geral                    |    9|   44.40 |   110.30 |",
        regua.trimmed(),
        "Total Geral   R$ 110.30",
        "Desconto      R$ 10.30",
        "Total a pagar R$ 100.00",
        regua.trimmed(),
        "Forma(s) de pagamento:",
        regua.trimmed(),
        "Em dinheiro    R$ 50.00",
        "Em cartão      R$ 50.00",
        regua.trimmed(),
    };
    for (QString& l : recibo)
        l = l.simplified();
    EXPECT_EQ(impresso("Laser-1.pdf").join('\n').toStdString(), recibo.join('\n').toStdString());
}

// The search walked by keys: a name not in the list moves nothing, part of a name (accents as
// typed) picks its order, the arrows go to the list, Enter opens; "&Sair " leaves the orders
// window as it was.
TEST_F(PedidosJanelaTest, TheSearchIsWalkedByKeys) {
    for (const char* cliente : {"MARIA", "JOÃO DA SILVA", "JOANA"})
        ASSERT_GT(
            gravarPedido(db(), pedido(QString::fromUtf8(cliente),
                                      {linha("0000000000123", "ARROZ TIPO 1 5KG", "1", "25.90")}))
                .numero,
            0);
    mstped1* w = menu.abrir<mstped1>(kMenuPedidos, "mstped1");
    ASSERT_NE(w, nullptr);
    const QString novo = w->Text1[0]->text();

    quandoAbrir<pedexist>("pedexist", [](pedexist* p) {
        abrirJanela(p);
        ASSERT_EQ(p->List1->count(), 3);
        EXPECT_TRUE(p->List1->item(0)->text().startsWith("JOANA"));
        EXPECT_EQ(p->List1->item(0)->text().size(), 73);
        EXPECT_EQ(p->List1->currentRow(), 0);
        digitarNaCaixa(p->Text1, "PEDRO");
        EXPECT_EQ(p->List1->currentRow(), 0);
        digitarNaCaixa(p->Text1, QString::fromUtf8("ÃO DA"));
        ASSERT_EQ(p->List1->currentRow(), 1);
        EXPECT_EQ(p->Text1->text(), p->List1->item(1)->text().left(50));
        EXPECT_EQ(foco(), p->List1);
        digitarNaCaixa(p->Text1, "", Qt::Key_unknown);
        tecla(Qt::Key_Down);
        EXPECT_EQ(foco(), p->List1);
        tecla(Qt::Key_Down);
        EXPECT_EQ(p->List1->currentRow(), 2);
        tecla(Qt::Key_Return);
    });
    w->Command1[0]->click();
    EXPECT_EQ(w->Text1[1]->text(), "MARIA");
    EXPECT_EQ(w->GRID2->text(1, 5), "25.90");

    // "&Sair ": the order on screen stays.
    quandoAbrir<pedexist>("pedexist", [](pedexist* p) { clicar(p, "&Sair "); });
    w->Command1[0]->click();
    EXPECT_EQ(w->Text1[1]->text(), "MARIA");
    EXPECT_NE(w->Text1[0]->text(), novo);
    EXPECT_TRUE(store.dialogs().messages.isEmpty())
        << store.dialogs().texts().join(';').toStdString();
}

TEST_F(PedidosJanelaTest, APriceTypedIntoTheLastRowMakesItsTotalOrIsRefused) {
    struct Caso {
        const char* digitado;
        const char* linha; // price and total afterwards; none: refused
    } casos[] = {
        {"20,5", "20.50|41.00"},
        {"0,125", "0.1250|0.25"},
        {"1.234,5", "1234.50|2469.00"},
        {"abc", nullptr},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.digitado);
        mstped1* w = menu.abrir<mstped1>(kMenuPedidos, "mstped1");
        ASSERT_NE(w, nullptr);
        store.dialogs().clear();
        teclar(w->grid1, 1, 1, "123");
        teclar(w->grid1, 1, 3, "2");
        teclar(w->grid1, 1, 4, QString::fromLatin1(c.digitado));
        const QString linha = w->grid1->text(1, 4) + "|" + w->grid1->text(1, 5);
        if (c.linha) {
            EXPECT_TRUE(store.dialogs().messages.isEmpty())
                << store.dialogs().texts().join(';').toStdString();
            EXPECT_EQ(linha, QString::fromLatin1(c.linha));
            EXPECT_EQ(w->grid1->activeRow(), 2);
        } else {
            // Told with what arrived in the cell ("," taken as "." as it is typed).
            ASSERT_FALSE(store.dialogs().messages.isEmpty());
            EXPECT_TRUE(store.dialogs().messages[0].text.startsWith(
                QStringLiteral("Unit R$: \"%1\" ").arg(QString(c.digitado).replace(',', '.'))))
                << store.dialogs().messages[0].text.toStdString();
            EXPECT_EQ(w->grid1->activeRow(), 1);
            EXPECT_EQ(w->grid1->activeCol(), 4);
            // Saving is refused the same way.
            w->Text1[1]->setText("ANA");
            w->Command1[1]->click();
            EXPECT_TRUE(tabela("SELECT * FROM PEDIDO").isEmpty());
        }
        w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(PedidosJanelaTest, TheClosingsAmountsAreReadAsTypedOrRefusedBeforeAnythingCloses) {
    // The discount typed first, then the cash, each with its keys and Enter.
    struct Caso {
        const char* desconto;
        const char* dinheiro;
        const char* arquivado; // desconto|apagar|dinheiro as closed; none: refused
        const char* campo;     // the refused field's caption
    } casos[] = {
        {"1,90", "20", "1.90|24.00|20.00", nullptr},
        {"0", "1.234,5", "0.00|25.90|1234.50", nullptr},
        {"", "10.1234", " |25.90|10.1234", nullptr},
        {"1,9x", "", nullptr, "Desconto R$"},
        {"-1", "", nullptr, "Desconto R$"},
        // More discount than the order's 25.90 would close it at a negative amount due.
        {"25,91", "", nullptr, "Desconto R$"},
        {"25,90", "0", "25.90|0.00|0.00", nullptr},
        {"1", "12,34567", nullptr, "Dinheiro R$"},
        {"1", "1 000", nullptr, "Dinheiro R$"},
        {"1", "9999999999999999", nullptr, "Dinheiro R$"},
    };
    const auto teclar = [](QLineEdit* caixa, const char* texto) {
        caixa->setFocus();
        QTest::keyClicks(caixa, QString::fromUtf8(texto));
        QTest::keyClick(caixa, Qt::Key_Return);
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.dinheiro);
        for (const char* tabela : {"PEDIDO", "PEDIDO2", "PEDIDOARQ", "PEDIDO2ARQ"})
            db().exec(QStringLiteral("DELETE FROM ") + QString::fromLatin1(tabela));
        ASSERT_TRUE(
            gravarPedido(db(), pedido("ANA", {linha("0000000000123", "ARROZ", "1", "25.90")})));
        mstped1* w = menu.abrir<mstped1>(kMenuPedidos, "mstped1");
        ASSERT_NE(w, nullptr);
        quandoAbrir<pedexist>("pedexist", [](pedexist* p) { p->CARREGAR(); });
        w->Command1[0]->click();
        const QStringList antes = tudo();
        store.dialogs().clear();
        if (c.arquivado) store.dialogs().answer(Dialogs::Answer::Yes);
        quandoAbrir<fechaped>("fechaped", [&](fechaped* f) {
            ASSERT_TRUE(QTest::qWaitForWindowActive(f));
            teclar(f->Text1[1], c.desconto);
            if (c.arquivado || QString::fromUtf8(c.campo) != "Desconto R$")
                teclar(f->Text1[3], c.dinheiro);
            f->Command1[0]->click();
            if (c.arquivado) return;
            // Told with what was typed, the cursor back in the field; the window stays open.
            ASSERT_FALSE(store.dialogs().messages.isEmpty());
            const QString mostrado = QStringLiteral("%1: \"").arg(QString::fromUtf8(c.campo));
            EXPECT_TRUE(store.dialogs().messages.front().text.startsWith(mostrado))
                << store.dialogs().messages.front().text.toStdString();
            EXPECT_TRUE(f->isVisible());
            EXPECT_EQ(QApplication::focusWidget(),
                      f->Text1[QString::fromUtf8(c.campo) == "Desconto R$" ? 1 : 3]);
            f->Command1[2]->click();
        });
        w->Command1[3]->click();
        if (c.arquivado) {
            ASSERT_EQ(store.dialogs().texts(), QStringList{"Confirma o fechamento do pedido ?"});
            EXPECT_EQ(tabela("SELECT desconto, apagar, dinheiro FROM PEDIDOARQ"),
                      QStringList{QString::fromUtf8(c.arquivado)});
        } else {
            EXPECT_FALSE(store.dialogs().shown("Confirma o fechamento do pedido ?"));
            EXPECT_EQ(tudo(), antes) << "nothing closed";
        }
        w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// An order typed and never saved, "Fechar pedido" then "Desistir" (or "Não" at the question):
// nothing is stored and the order stays on the screen as typed; confirmed, it is saved and closed
// as the screen shows it, and a new order begins.
TEST_F(PedidosJanelaTest, AClosingGivenUpStoresNothingAndKeepsTheOrderOnScreen) {
    mstped1* w = menu.abrir<mstped1>(kMenuPedidos, "mstped1");
    ASSERT_NE(w, nullptr);
    abrirJanela(w);
    digitar(w->grid1, 1, 1, "123");
    digitar(w->grid1, 1, 3, "2");
    digitarNaCaixa(w->Text1[1], QStringLiteral("ANA"));
    const QStringList antes = tudo();
    for (const bool desistir : {true, false}) {
        SCOPED_TRACE(desistir);
        store.dialogs().clear();
        if (!desistir) store.dialogs().answer(Dialogs::Answer::No);
        quandoAbrir<fechaped>("fechaped", [desistir](fechaped* f) {
            clicar(f, desistir ? QStringLiteral("&Desistir") : QStringLiteral("&Imprimir Recibo"));
        });
        clicar(w, QStringLiteral("&Fechar pedido"));
        EXPECT_EQ(tudo(), antes);
        EXPECT_EQ(w->Text1[0]->text(), "00001");
        EXPECT_EQ(w->Text1[1]->text(), "ANA");
        EXPECT_EQ(linhasDaGrade(*w->grid1).first(), "0000000000123|ARROZ TIPO 1 5KG|2|25.90|51.80");
    }
    store.dialogs().clear();
    store.dialogs().answer(Dialogs::Answer::Yes);
    quandoAbrir<fechaped>("fechaped",
                          [](fechaped* f) { clicar(f, QStringLiteral("&Imprimir Recibo")); });
    clicar(w, QStringLiteral("&Fechar pedido"));
    EXPECT_EQ(tabela("SELECT NUMEROPEDIDO, CLIENTE FROM PEDIDOARQ"), QStringList{"1|ANA"});
    EXPECT_TRUE(tabela("SELECT * FROM PEDIDO").isEmpty());
    EXPECT_EQ(w->Text1[0]->text(), "00002");
}

TEST_F(PedidosJanelaTest, AnsweringNoAtTheClosingWritesAndPrintsNothing) {
    ASSERT_TRUE(gravarPedido(db(), pedido("ANA", {linha("0000000000123", "ARROZ", "1", "25.90")})));
    mstped1* w = menu.abrir<mstped1>(kMenuPedidos, "mstped1");
    ASSERT_NE(w, nullptr);
    quandoAbrir<pedexist>("pedexist", [](pedexist* p) { p->CARREGAR(); });
    w->Command1[0]->click();
    const QStringList antes = tudo();
    store.dialogs().answer(Dialogs::Answer::No);
    quandoAbrir<fechaped>("fechaped", [](fechaped* f) { f->Command1[0]->click(); });
    w->Command1[3]->click();
    EXPECT_EQ(tudo(), antes);
    EXPECT_TRUE(QDir(pasta.path()).isEmpty());
}

// An order opened here, then changed, closed or deleted on another machine: saving, closing or
// deleting it here undoes nothing the other did and says why; a changed order is read again, and
// one no longer open leaves the screen for a new order.
TEST_F(PedidosJanelaTest, AnOrderAnotherMachineChangedClosedOrDeletedIsNotOverwritten) {
    const Pedido ana = pedido("ANA", {linha("0000000000123", "ARROZ", "1", "25.90")});
    OutraMaquina outra(store);
    Database& dela = outra.app.mercado();
    const QString apagar1 = QStringLiteral("Tem certeza que deseja excluir todo este pedido?");
    const QString apagar2 = QStringLiteral("Confirma a exclusão do pedido ? \rLembre-se que este "
                                           "pedido não está fechado.");
    const QString fechado = QStringLiteral("O pedido 1 já foi fechado.");
    const QString apagado = QStringLiteral("O pedido 1 não está mais em aberto.");
    const auto fechar = [&] { ASSERT_TRUE(fecharPedido(dela, 1, {}, QDate(2026, 3, 10))); };
    const auto apagar = [&] { ASSERT_TRUE(apagarPedido(dela, 1)); };
    const struct {
        const char* nome;
        std::function<void()> outraMaquina;
        int botao; // 1 save, 2 delete, 3 close
        QStringList mensagens;
        QStringList pedidos;  // PEDIDO and PEDIDO2 afterwards
        const char* estoque;  // the rice's stock afterwards
        const char* numero;   // the number on the window afterwards
        const char* cliente;  // the name on the window afterwards
        const char* na_grade; // the quantity on the window afterwards
    } casos[] = {
        {"alterado",
         [&] {
             Pedido lido = ana;
             lido.numero = 1;
             Pedido dela3 = lido;
             dela3.itens = {linha("0000000000123", "ARROZ", "3", "25.90")};
             ASSERT_TRUE(gravarPedido(dela, dela3, lido));
         },
         1,
         {mensagemOutraMaquina()},
         {"1|ANA|2026-03-09", "1|0000000000123|3"},
         "10",
         "0001",
         "ANA",
         "3"},
        {"fechado, gravar", fechar, 1, {fechado}, {}, "9", "00002", "", ""},
        {"fechado, fechar", fechar, 3, {fechado}, {}, "9", "00002", "", ""},
        {"fechado, apagar", fechar, 2, {apagar1, apagar2, apagado}, {}, "9", "00002", "", ""},
        {"apagado, gravar", apagar, 1, {apagado}, {}, "10", "00001", "", ""},
        {"apagado, apagar", apagar, 2, {apagar1, apagar2, apagado}, {}, "10", "00001", "", ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        for (const char* t : {"PEDIDO", "PEDIDO2", "PEDIDOARQ", "PEDIDO2ARQ", "SAIDAS"})
            db().exec(QStringLiteral("DELETE FROM ") + QString::fromLatin1(t));
        db().exec("UPDATE PRODUTOS SET ESTOQUEATUAL = 10 WHERE COD_PRODUTO = ?", {kArroz});
        const ResultadoPedido gravado = gravarPedido(db(), ana);
        ASSERT_TRUE(gravado);
        ASSERT_EQ(gravado.numero, 1);

        mstped1* w = menu.abrir<mstped1>(kMenuPedidos, "mstped1");
        ASSERT_NE(w, nullptr);
        quandoAbrir<pedexist>("pedexist", [](pedexist* p) { p->CARREGAR(); });
        w->Command1[0]->click();
        ASSERT_EQ(w->Text1[0]->text(), "0001");
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
        teclar(w->grid1, 1, 3, "2");
        ASSERT_EQ(w->grid1->text(1, 3), "2");

        c.outraMaquina();
        store.dialogs().clear();
        store.dialogs().answer(Dialogs::Answer::Yes).answer(Dialogs::Answer::Yes);
        w->Command1[size_t(c.botao)]->click();
        EXPECT_EQ(store.dialogs().texts(), c.mensagens);
        EXPECT_EQ(tabela("SELECT NUMEROPEDIDO, CLIENTE, DATA FROM PEDIDO") +
                      tabela("SELECT NUMEROPEDIDO, CODIGO, QUANTIDADE FROM PEDIDO2"),
                  c.pedidos);
        EXPECT_EQ(tabela(QStringLiteral("SELECT ESTOQUEATUAL FROM PRODUTOS WHERE COD_PRODUTO = ") +
                         QLatin1Char('\'') + QLatin1String(kArroz) + QLatin1Char('\'')),
                  QStringList{c.estoque});
        EXPECT_EQ(w->Text1[0]->text(), c.numero);
        EXPECT_EQ(w->Text1[1]->text(), c.cliente);
        EXPECT_EQ(w->grid1->text(1, 3), c.na_grade);
        w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// The operator at the keyboard: the order open here was closed at another machine; the save
// says so, and the cleared screen takes the next order, which is stored under a new number.
TEST_F(PedidosJanelaTest, AfterAnOrderClosedElsewhereTheNextOrderIsTypedOnTheClearedScreen) {
    ASSERT_TRUE(gravarPedido(db(), pedido("ANA", {linha("0000000000123", "ARROZ", "1", "25.90")})));
    OutraMaquina outra(store);
    mstped1* w = menu.abrir<mstped1>(kMenuPedidos, "mstped1");
    ASSERT_NE(w, nullptr);
    abrirJanela(w);
    quandoAbrir<pedexist>("pedexist", [](pedexist* p) { p->CARREGAR(); });
    kv::test::clicar(w, QStringLiteral("Pesquisar pedido &existente"));
    ASSERT_EQ(w->Text1[1]->text(), "ANA");
    // The offscreen display gives the window back no activation when the search closes.
    abrirJanela(w);
    digitarNaCelula(w->grid1, 1, 3, QStringLiteral("4"));
    ASSERT_TRUE(fecharPedido(outra.app.mercado(), 1, {}, QDate(2026, 3, 10)));

    store.dialogs().clear();
    kv::test::clicar(w, QStringLiteral("&Gravar"));
    EXPECT_EQ(store.dialogs().texts(), QStringList{"O pedido 1 já foi fechado."});
    EXPECT_EQ(store.dialogs().messages.front().icon, Dialogs::Icon::Warning);
    EXPECT_EQ(w->Text1[0]->text(), "00002");
    EXPECT_EQ(linhasDaGrade(*w->grid1), QStringList{"||||"});
    EXPECT_EQ(foco(), w->Text1[1]);

    store.dialogs().clear();
    kv::test::teclar(QStringLiteral("BIA"));
    digitarNaCelula(w->grid1, 1, 1, QStringLiteral("123"));
    digitarNaCelula(w->grid1, 1, 3, QStringLiteral("2"));
    kv::test::clicar(w, QStringLiteral("&Gravar"));
    EXPECT_TRUE(store.dialogs().messages.isEmpty())
        << store.dialogs().texts().join(';').toStdString();
    EXPECT_EQ(tabela("SELECT NUMEROPEDIDO, CLIENTE FROM PEDIDO"), QStringList{"2|BIA"});
    EXPECT_EQ(tabela("SELECT NUMEROPEDIDO, CODIGO, QUANTIDADE FROM PEDIDO2"),
              QStringList{"2|0000000000123|2"});
    // The closed order stays as the other machine closed it.
    EXPECT_EQ(tabela("SELECT NUMEROPEDIDO, CODIGO, QUANTIDADE FROM PEDIDO2ARQ"),
              QStringList{"1|0000000000123|1"});
}

// "dois" typed over an empty quantity and over one already taken, the cell left with Tab or
// Enter or still open when "&Gravar" is clicked: refused with its reason, and the row has no
// total while it says "dois", so the totals line adds only what the rows show.
TEST_F(PedidosJanelaTest, AQuantityThatIsNoNumberIsRefusedAndTheTotalStaysWhatTheLinesShow) {
    for (const char* antes : {"", "2"})
        for (const Qt::Key sair : {Qt::Key_Tab, Qt::Key_Return, Qt::Key_unknown}) {
            SCOPED_TRACE(std::string(antes) + " " + std::to_string(sair));
            mstped1* w = menu.abrir<mstped1>(kMenuPedidos, "mstped1");
            ASSERT_NE(w, nullptr);
            abrirJanela(w);
            kv::test::teclar(QStringLiteral("ANA"));
            digitarNaCelula(w->grid1, 1, 1, QStringLiteral("123"));
            if (*antes) digitarNaCelula(w->grid1, 1, 3, QString::fromLatin1(antes));
            store.dialogs().clear();
            digitarNaCelula(w->grid1, 1, 3, QStringLiteral("dois"), sair);
            kv::test::clicar(w, QStringLiteral("&Gravar"));
            ASSERT_FALSE(store.dialogs().messages.isEmpty());
            EXPECT_EQ(store.dialogs().messages[0].text,
                      QStringLiteral("Qtd: \"dois\" não é um número."));
            EXPECT_EQ(w->grid1->text(1, 3), "dois");
            EXPECT_EQ(w->grid1->text(1, 5), "");
            EXPECT_EQ(w->GRID2->text(1, 5), "0.00");
            EXPECT_TRUE(tabela("SELECT * FROM PEDIDO").isEmpty());
            EXPECT_TRUE(tabela("SELECT * FROM PEDIDO2").isEmpty());
            w->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
}

} // namespace
