#include "common/ver_nota.h"
#include "invoices/exclusao_nota.h"
#include "invoices/leitura_nfe.h"
#include "invoices/lsnfentr_fixture.h"
#include "platform/grid.h"
#include "registers/cfornec.h"
#include "support/banco_teste.h"
#include "support/operador.h"
#include "support/outra_maquina.h"
#include "support/pdf_texto.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace kv::test {
namespace {

const QString kMenu = QStringLiteral("&Relatórios|&Notas Fiscais (Entrada)|&Ver uma nota");
const QColor kAmarelo(255, 255, 0);

// Invoice 123 posted in series 1 (ARROZ, FEIJAO) and series 2 (ACUCAR).
class LsnfentrTest : public LsnfentrFixture {
protected:
    void SetUp() override {
        LsnfentrFixture::SetUp();
        if (HasFatalFailure()) return;
        lancar(nota(QStringLiteral("123"), QStringLiteral("1"), {{kP1, 24}, {kP2, 6}}));
        lancar(nota(QStringLiteral("123"), QStringLiteral("2"), {{kP3, 12}}));
        store.dialogs().clear();
    }

    // The operator enters the field, types and leaves it.
    static void digitar(LSNFENTR* w, int campo, const QString& texto) {
        w->Text1_GotFocus(campo);
        QTest::keyClicks(w->Text1[campo], texto);
        w->Text1_LostFocus(campo);
    }

    // The viewer from the menu with the keys typed: CNPJ, number, then the series left.
    LSNFENTR* abrirDoMenu(const QString& numero, const QString& serie = {}) {
        menu(kMenu);
        LSNFENTR* w = janela();
        if (!w) return nullptr;
        digitar(w, 0, kCnpj);
        digitar(w, 2, numero);
        digitar(w, 3, serie);
        return w;
    }

    static QStringList coluna(const Grid* g, int col) {
        QStringList r;
        for (int linha = 1; linha <= g->maxRows(); ++linha)
            r << g->text(linha, col);
        return r;
    }

    QColor fundo(LSNFENTR* w, int campo) {
        return w->Text1[campo]->palette().color(QPalette::Base);
    }
};

TEST_F(LsnfentrTest, FromTheMenuTheTypedKeysShowTheInvoice) {
    menu(kMenu);
    LSNFENTR* w = janela();
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Listagem de Notas Fiscais (ENTRADA)"));
    EXPECT_FALSE(w->Text1[4]->isEnabled());
    EXPECT_TRUE(w->Text3->isReadOnly());

    w->Text1_GotFocus(0);
    EXPECT_EQ(fundo(w, 0), kAmarelo);
    QTest::keyClicks(w->Text1[0], kCnpj);
    w->Text1_LostFocus(0);
    EXPECT_NE(fundo(w, 0), kAmarelo);
    // The supplier's name is looked up and the other fields unlocked.
    EXPECT_EQ(w->Text1[1]->text(), kNome);
    EXPECT_TRUE(w->Text1[4]->isEnabled());
    digitar(w, 2, QStringLiteral("123"));
    EXPECT_FALSE(w->notaExibida());
    digitar(w, 3, QString());

    // No series: every series of the number.
    ASSERT_TRUE(w->notaExibida());
    EXPECT_EQ(coluna(w->grid1, 1), (QStringList{kP1, kP2, kP3}));
    EXPECT_EQ(coluna(w->grid1, 5), (QStringList{QStringLiteral("24.000"), QStringLiteral("6.000"),
                                                QStringLiteral("12.000")}));
    EXPECT_EQ(w->Text1[4]->text(), QStringLiteral("01/03/2026"));
    EXPECT_EQ(w->Text1[5]->text(), QStringLiteral("150.00"));
    EXPECT_EQ(w->Text1[8]->text(), QStringLiteral("168.50"));
    EXPECT_EQ(w->Label4->text(), app().state.nome_operador);
    EXPECT_EQ(w->Text3->toPlainText(), QStringLiteral("ENTREGA PARCIAL"));
    EXPECT_EQ(w->grid1->text(0, 5), QStringLiteral("Qtd.Tot."));
    EXPECT_EQ(w->grid1->maxCols(), 16);

    // The row the cursor enters turns yellow and names its product.
    w->grid1->setActiveCell(2, 1);
    EXPECT_EQ(w->grid1->backColor(2, 3), kAmarelo);
    EXPECT_EQ(w->Label2->text(), QStringLiteral("FEIJAO 1KG"));
    w->grid1->setActiveCell(3, 1);
    EXPECT_NE(w->grid1->backColor(2, 3), kAmarelo);
    EXPECT_EQ(w->grid1->backColor(3, 1), kAmarelo);
    EXPECT_EQ(w->Label2->text(), QStringLiteral("ACUCAR 1KG"));

    // A series typed narrows it.
    digitar(w, 3, QStringLiteral("2"));
    EXPECT_EQ(coluna(w->grid1, 1), QStringList{kP3});
    // A series without rows changes nothing.
    w->Text1[3]->clear();
    digitar(w, 3, QStringLiteral("9"));
    EXPECT_EQ(coluna(w->grid1, 1), QStringList{kP3});

    // Entering the CNPJ starts afresh; a name finds the supplier.
    w->Text1_GotFocus(0);
    EXPECT_FALSE(w->notaExibida());
    for (QLineEdit* t : w->Text1)
        EXPECT_TRUE(t->text().isEmpty());
    EXPECT_EQ(w->grid1->maxRows(), 1);
    EXPECT_TRUE(w->grid1->text(1, 1).isEmpty());
    EXPECT_FALSE(w->Text1[4]->isEnabled());
    w->Text1_LostFocus(0);
    digitar(w, 1, QStringLiteral("forn"));
    EXPECT_EQ(w->Text1[0]->text(), kCnpj);
    EXPECT_EQ(w->Text1[1]->text(), kNome);
    // Leaving the values reformats them, read as typed; one that does not read is told, left
    // as typed with the cursor back in it.
    const struct {
        int campo;
        const char* digitado;
        const char* mostrado; // none: refused
    } valores[] = {
        {8, "12,5", "12.50"},  {5, "1.234,56", "1234.56"}, {6, "0,1234", "0.1234"},
        {7, " 7 ", "7.00"},    {8, "12,5,0", nullptr},     {5, "-3", nullptr},
        {6, "1 000", nullptr}, {7, "0,12345", nullptr},
    };
    for (const auto& v : valores) {
        SCOPED_TRACE(v.digitado);
        store.dialogs().clear();
        w->Text1[v.campo]->clear();
        digitar(w, v.campo, QString::fromLatin1(v.digitado));
        if (v.mostrado) {
            EXPECT_TRUE(store.dialogs().messages.isEmpty())
                << store.dialogs().texts().join('|').toStdString();
            EXPECT_EQ(w->Text1[v.campo]->text(),
                      QString::fromLatin1(v.mostrado).rightJustified(22));
            continue;
        }
        const QString rotulo = v.campo == 5   ? QStringLiteral("Valor Líquido")
                               : v.campo == 6 ? QStringLiteral("Valor ICMS")
                               : v.campo == 7 ? QStringLiteral("Valor IPI")
                                              : QStringLiteral("Valor Total");
        ASSERT_EQ(store.dialogs().messages.size(), 1);
        EXPECT_TRUE(store.dialogs().messages[0].text.startsWith(
            rotulo + QStringLiteral(": \"%1\" ").arg(QString::fromLatin1(v.digitado))))
            << store.dialogs().messages[0].text.toStdString();
        EXPECT_EQ(w->Text1[v.campo]->text(), QString::fromLatin1(v.digitado));
    }
    store.dialogs().clear();
    digitar(w, 4, QStringLiteral("010326"));
    EXPECT_EQ(w->Text1[4]->text(), QStringLiteral("01/03/2026"));
    EXPECT_TRUE(store.dialogs().messages.isEmpty());

    const int antes = estoqueMostrado;
    w->Command4->click();
    EXPECT_FALSE(janela());
    EXPECT_EQ(estoqueMostrado, antes + 1);
}

TEST_F(LsnfentrTest, HandedOverWithACnpjEverySeriesIsShownAndTheStockWindowStaysHidden) {
    app().state.cnpj_fornecedor_nota = QStringLiteral("stale");
    QStringList codigos;
    QString serie;
    QString cnpjNoEstado = QStringLiteral("unread");
    quando(
        [this] {
            LSNFENTR* w = janela();
            return w && w->isVisible();
        },
        [&, this] {
            LSNFENTR* w = janela();
            codigos = coluna(w->grid1, 1);
            serie = w->Text1[3]->text();
            cnpjNoEstado = app().state.cnpj_fornecedor_nota;
            w->Command4->click();
        });
    const int antes = estoqueMostrado;
    verNota(app(), {QStringLiteral("FORNECEDOR TESTE  "), QStringLiteral("123"),
                    QStringLiteral("1"), kCnpj});
    EXPECT_EQ(codigos, (QStringList{kP1, kP2, kP3}));
    EXPECT_TRUE(serie.isEmpty());
    EXPECT_TRUE(cnpjNoEstado.isEmpty());
    EXPECT_FALSE(janela());
    EXPECT_EQ(app().state.modo_abertura, 0);
    EXPECT_EQ(app().state.numero_nota, QStringLiteral("123"));
    EXPECT_EQ(estoqueMostrado, antes);
}

TEST_F(LsnfentrTest, HandedOverWithoutACnpjTheNameFindsTheSupplierAndTheInvoice) {
    QString cnpj;
    QString nome;
    int linhas = 0;
    quando(
        [this] {
            LSNFENTR* w = janela();
            return w && w->isVisible();
        },
        [&, this] {
            LSNFENTR* w = janela();
            cnpj = w->Text1[0]->text();
            nome = w->Text1[1]->text();
            linhas = w->notaExibida() ? w->grid1->maxRows() : 0;
            w->Command4->click();
        });
    verNota(app(), {QStringLiteral("FORNECEDOR"), QStringLiteral("123"), {}, {}});
    EXPECT_EQ(cnpj, kCnpj);
    EXPECT_EQ(nome, kNome);
    EXPECT_EQ(linhas, 3);
    EXPECT_TRUE(store.dialogs().messages.isEmpty());
}

TEST_F(LsnfentrTest, AnUnknownSupplierOpensTheRegisterAndThenClosesTheViewer) {
    // By name, handed over: the register opens with the name; once it closed, the name is
    // looked up again and, still missing, the viewer closes onto the stock window.
    QString nomeNoRegistro;
    quando(
        [this] {
            QWidget* r = app().windows().loaded(QStringLiteral("cfornec"));
            return r && r->isVisible();
        },
        [&, this] {
            auto* r = qobject_cast<cfornec*>(app().windows().loaded(QStringLiteral("cfornec")));
            nomeNoRegistro = r->Text1[2]->text();
            r->Command1[1]->click();
        });
    int antes = estoqueMostrado;
    verNota(app(), {QStringLiteral("ZZZ DISTRIBUIDORA"), QStringLiteral("123"), {}, {}});
    EXPECT_EQ(nomeNoRegistro, QStringLiteral("ZZZ DISTRIBUIDORA"));
    EXPECT_FALSE(janela());
    EXPECT_EQ(estoqueMostrado, antes + 1);
    EXPECT_EQ(app().state.modo_fornecedor_nota, 0);
    EXPECT_EQ(app().state.modo_abertura, 0);

    // By CNPJ, typed: the register gets it locked; the viewer closes after it.
    menu(kMenu);
    LSNFENTR* w = janela();
    ASSERT_TRUE(w);
    QString cnpjNoRegistro;
    bool travado = false;
    quando(
        [this] {
            QWidget* r = app().windows().loaded(QStringLiteral("cfornec"));
            return r && r->isVisible();
        },
        [&, this] {
            auto* r = qobject_cast<cfornec*>(app().windows().loaded(QStringLiteral("cfornec")));
            cnpjNoRegistro = r->Text1[12]->text();
            travado = r->Text1[12]->isReadOnly();
            r->Command1[1]->click();
        });
    antes = estoqueMostrado;
    digitar(w, 0, QStringLiteral("11.111.111/0001-11"));
    EXPECT_EQ(cnpjNoRegistro, QStringLiteral("11.111.111/0001-11"));
    EXPECT_TRUE(travado);
    EXPECT_FALSE(janela());
    EXPECT_EQ(estoqueMostrado, antes + 1);
}

TEST_F(LsnfentrTest, ThePayablesGridShowsOpenPayablesOrCashFlowEntries) {
    db().exec(QStringLiteral("INSERT INTO CPAGAR (DATAVENCIMENTO, DESCRICAO, VALOR, VALORPAGO) "
                             "VALUES ('2026-04-01', 'Forn. FORNECEDOR TESTE Ref. NF 123', ?, 0)"),
              {Money::fromCents(16850).toDb()});
    NotaLancada sem =
        nota(QStringLiteral("124"), QStringLiteral("1"), {{kP1, 1}}, Money::fromReais(3));
    sem.cabecalho.observacao.clear();
    lancar(sem);
    db().exec(QStringLiteral("INSERT INTO FLUXO (DATA, DESCRICAO, VALOR, SAIDAENTRADA) VALUES "
                             "('2026-03-20', 'Pg. :Forn. FORNECEDOR TESTE Ref. NF 124', ?, 0)"),
              {Money::fromReais(3).toDb()});

    LSNFENTR* w = abrirDoMenu(QStringLiteral("123"));
    ASSERT_TRUE(w);
    EXPECT_EQ(coluna(w->grid2, 1), QStringList{QStringLiteral("VENCIMENTO EM 01/04/2026 ")});
    EXPECT_FALSE(w->Text3->toPlainText().isEmpty());

    // Another invoice in the same window: its own observation (none) and cash-flow line.
    digitar(w, 0, kCnpj);
    digitar(w, 2, QStringLiteral("124"));
    digitar(w, 3, QString());
    EXPECT_EQ(coluna(w->grid1, 1), QStringList{kP1});
    EXPECT_EQ(coluna(w->grid2, 1),
              QStringList{QStringLiteral("20/03/2026 Pg. :Forn. FORNECEDOR TESTE Ref. NF 124 ")});
    EXPECT_TRUE(w->Text3->toPlainText().isEmpty());
}

TEST_F(LsnfentrTest, PrintingPutsTheHeaderAboveTheItemsAndTakesItAwayAfter) {
    LSNFENTR* w = abrirDoMenu(QStringLiteral("123"), QStringLiteral("1"));
    ASSERT_TRUE(w);
    const QString pdf = store.programFolder() + QStringLiteral("/nota.pdf");
    w->setDestinoImpressao(pdf);
    w->Command2->click();
    const QString texto = textoDoPdf(pdf);
    for (const QString& esperado :
         {QStringLiteral("MERCADO DO TESTE"), QStringLiteral("Listagem de Notas Fiscais (ENTRADA)"),
          QStringLiteral("CGC FORNECEDOR:"), kCnpj, QStringLiteral("Fantasia:"), kNome,
          QStringLiteral("Nº Nota"), QStringLiteral("Série:"), QStringLiteral("Valor Total:"),
          QStringLiteral("168.50"), QStringLiteral("Observação:"),
          QStringLiteral("ENTREGA PARCIAL"), QStringLiteral("ARROZ 5KG"),
          QStringLiteral("FEIJAO 1KG")})
        EXPECT_TRUE(texto.contains(esperado)) << esperado.toStdString();
    EXPECT_EQ(coluna(w->grid1, 1), (QStringList{kP1, kP2}));
    EXPECT_TRUE(w->grid1->text(10, 16).isEmpty());

    // Item 51: the matrix printout of the same rows, header included.
    app().state.itens_configuracao[50] = QStringLiteral("s");
    w->Command2->click();
    ASSERT_EQ(processos_.runs.size(), 1);
    QFile f(store.driveC() + QStringLiteral("/TVL/IMPRESSO.TXT"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString matricial = QString::fromLatin1(f.readAll());
    for (const char* esperado : {"FORNEC./CODIGO", "CGC FORNECEDOR", "Fantasia:", "ARROZ 5KG"})
        EXPECT_TRUE(matricial.contains(QString::fromLatin1(esperado))) << esperado;
    EXPECT_EQ(coluna(w->grid1, 1), (QStringList{kP1, kP2}));
}

TEST_F(LsnfentrTest, TheDeleteButtonAsksDeletesAndClosesOntoTheStockWindow) {
    menu(kMenu);
    LSNFENTR* w = janela();
    ASSERT_TRUE(w);
    // Nothing on display: nothing asked, nothing deleted.
    w->Command3->click();
    EXPECT_TRUE(store.dialogs().messages.isEmpty());

    digitar(w, 0, kCnpj);
    digitar(w, 2, QStringLiteral("123"));
    digitar(w, 3, QStringLiteral("1"));
    ASSERT_TRUE(w->notaExibida());
    const QString pergunta =
        QStringLiteral("Tem certeza que deseja EXCLUIR esta nota e suas ligações PERMANENTEMENTE?");

    // A read-only operator is told before the question.
    app().state.perfil_operador = QStringLiteral("13");
    w->Command3->click();
    EXPECT_EQ(store.dialogs().texts(), QStringList{QString::fromUtf8(kSemPermissaoExcluirNota)});
    app().state.perfil_operador.clear();
    store.dialogs().clear();

    store.dialogs().answer(Dialogs::Answer::No);
    w->Command3->click();
    ASSERT_EQ(store.dialogs().messages.size(), 1);
    const Dialogs::Message& m = store.dialogs().messages.at(0);
    EXPECT_EQ(m.text, pergunta);
    EXPECT_EQ(m.title, QStringLiteral("Pellaro Sistemas"));
    EXPECT_EQ(m.icon, Dialogs::Icon::Critical);
    EXPECT_EQ(m.buttons, Dialogs::Buttons::YesNo);
    EXPECT_EQ(m.defaultButton, Dialogs::Answer::No);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM NFISCAL")), 3);

    // A failure keeps the invoice on display.
    recusar(db(), QStringLiteral("XML_ENTRADA"), QStringLiteral("DELETE"),
            QStringLiteral("disco cheio"));
    store.dialogs().clear();
    store.dialogs().answer(Dialogs::Answer::Yes);
    w->Command3->click();
    EXPECT_EQ(store.dialogs().messages.size(), 2);
    EXPECT_EQ(janela(), w);
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(w->notaExibida());
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM NFISCAL")), 3);
    permitir(db(), QStringLiteral("XML_ENTRADA"));

    const int antes = estoqueMostrado;
    store.dialogs().answer(Dialogs::Answer::Yes);
    w->Command3->click();
    EXPECT_FALSE(janela());
    EXPECT_EQ(estoqueMostrado, antes + 1);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM NFISCAL")), 1);
    EXPECT_EQ(auditoria().last(),
              QStringLiteral("Excluiu a nota fiscal nº 123 no valor de 168.50"));
}

// Another machine deletes the invoice this viewer shows: the delete here finds nothing to
// delete, says so, and the stock comes back once.
TEST_F(LsnfentrTest, AnInvoiceDeletedOnAnotherMachineMeanwhileIsNotDeletedTwice) {
    LSNFENTR* w = abrirDoMenu(QStringLiteral("123"), QStringLiteral("1"));
    ASSERT_TRUE(w && w->notaExibida());
    const double estoque =
        db().scalar(QStringLiteral("SELECT ESTOQUEATUAL FROM PRODUTOS WHERE COD_PRODUTO = ?"),
                    {kP1})
            .toDouble();

    OutraMaquina outra(store);
    ASSERT_TRUE(outra.aberta);
    ASSERT_EQ(
        excluirNotaEntrada(outra.app, {kCnpj, QStringLiteral("123"), QStringLiteral("1")}).estado,
        ResultadoExclusaoNota::Estado::Excluida);
    const QStringList auditadas = auditoria();

    store.dialogs().answer(Dialogs::Answer::Yes);
    w->Command3->click();
    EXPECT_EQ(store.dialogs().texts().last(), QString::fromUtf8(kNotaNaoEncontrada));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT ESTOQUEATUAL FROM PRODUTOS WHERE COD_PRODUTO = ?"),
                          {kP1})
                  .toDouble(),
              estoque - 24);
    EXPECT_EQ(auditoria(), auditadas);
}

TEST_F(LsnfentrTest, HandedOverAndDeletedTheViewerStillShowsTheStockWindow) {
    quando(
        [this] {
            LSNFENTR* w = janela();
            return w && w->isVisible();
        },
        [this] {
            store.dialogs().answer(Dialogs::Answer::Yes);
            janela()->Command3->click();
        });
    const int antes = estoqueMostrado;
    verNota(app(), {kNome, QStringLiteral("123"), {}, kCnpj});
    EXPECT_FALSE(janela());
    EXPECT_EQ(estoqueMostrado, antes + 1);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM NFISCAL")), 0);
    EXPECT_EQ(app().state.modo_abertura, 0);
}

// At the keyboard: the keys typed and tabbed through, the invoice shown; meanwhile another
// machine sold and received more of the rice (a later invoice): the deletion takes back only
// this invoice's 24 and leaves the later invoice as the product's last one.
TEST_F(LsnfentrTest, AnOperatorFindsTheInvoiceByKeysAndDeletesItAfterAnotherMachineMovedTheStock) {
    menu(kMenu);
    LSNFENTR* w = janela();
    ASSERT_TRUE(w);
    abrirJanela(w);
    const auto estoque = [this](const QString& codigo) {
        return db()
            .scalar(QStringLiteral("SELECT ESTOQUEATUAL FROM PRODUTOS WHERE "
                                   "COD_PRODUTO = ?"),
                    {codigo})
            .toDouble();
    };
    const double arroz = estoque(kP1);
    const double feijao = estoque(kP2);
    digitarNaCaixa(w->Text1[0], kCnpj);
    EXPECT_EQ(w->Text1[1]->text(), kNome);
    digitarNaCaixa(w->Text1[2], QStringLiteral("123"));
    digitarNaCaixa(w->Text1[3], QStringLiteral("1"));
    ASSERT_TRUE(w->notaExibida());
    ASSERT_EQ(w->grid1->maxRows(), 2);
    EXPECT_EQ(w->Text1[8]->text().trimmed(), QStringLiteral("168.50"));

    OutraMaquina outra(store);
    ASSERT_TRUE(outra.aberta);
    outra.app.mercado().exec(QStringLiteral("UPDATE PRODUTOS SET ESTOQUEATUAL = ESTOQUEATUAL + 5, "
                                            "ULTIMANOTA = '124', ULTIMASERIE = '1' "
                                            "WHERE COD_PRODUTO = ?"),
                             {kP1});

    store.dialogs().clear();
    store.dialogs().answer(Dialogs::Answer::Yes);
    const int antes = estoqueMostrado;
    clicar(w, QStringLiteral("&Excluir esta nota fiscal"));
    EXPECT_EQ(store.dialogs().texts(),
              QStringList{QStringLiteral("Tem certeza que deseja EXCLUIR esta nota e suas "
                                         "ligações PERMANENTEMENTE?")});
    EXPECT_FALSE(janela());
    EXPECT_EQ(estoqueMostrado, antes + 1);
    EXPECT_DOUBLE_EQ(estoque(kP1), arroz + 5 - 24);
    EXPECT_DOUBLE_EQ(estoque(kP2), feijao - 6);
    EXPECT_EQ(db().linha(QStringLiteral("SELECT ULTIMANOTA, ULTIMASERIE FROM PRODUTOS WHERE "
                                        "COD_PRODUTO = ?"),
                         {kP1}),
              (QVariantList{QStringLiteral("124"), QStringLiteral("1")}));
    // Series 2 of the number stays.
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM NFISCAL WHERE NNOTA = '123'")), 1);
}

// Number and series are found by the numbers they are, as posting compares them: invoice 456 of
// series "001" is shown for "456"/"1", "000.456"/"01" and "0456"/"001", and deleted whole with
// its mark, so that it can be posted again.
TEST_F(LsnfentrTest, NumberAndSeriesTypedOtherwiseFindTheInvoiceOfThoseNumbers) {
    lancar(nota(QStringLiteral("456"), QStringLiteral("001"), {{kP3, 4}}));
    menu(kMenu);
    LSNFENTR* w = janela();
    ASSERT_TRUE(w);
    abrirJanela(w);
    digitarNaCaixa(w->Text1[0], kCnpj);
    const char* const chaves[][2] = {{"456", "1"}, {"000.456", "01"}, {"0456", "001"}};
    for (const auto& [numero, serie] : chaves) {
        SCOPED_TRACE(std::string(numero) + "/" + serie);
        w->grid1->clear();
        digitarNaCaixa(w->Text1[2], QString::fromLatin1(numero));
        digitarNaCaixa(w->Text1[3], QString::fromLatin1(serie));
        ASSERT_EQ(w->grid1->maxRows(), 1);
        EXPECT_EQ(w->grid1->text(1, 1).left(12), kP3.left(12));
    }
    store.dialogs().clear();
    store.dialogs().answer(Dialogs::Answer::Yes);
    clicar(w, QStringLiteral("&Excluir esta nota fiscal"));
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM NFISCAL WHERE NNOTA = '456'")), 0);
    EXPECT_FALSE(notaJaLancada(db(), kCnpj, QStringLiteral("456"), QStringLiteral("1")));
}

// An invoice stored before numbers were read as numbers keeps the text typed then; the number
// typed plainly shows it and deletes it whole: its mark, its access key (the XML window may post
// it again) and its payable, which name it plainly.
TEST_F(LsnfentrTest, AnInvoiceStoredWithPointsOrZerosIsFoundByTheNumberTypedPlainly) {
    const struct {
        const char* numero;
        const char* antigo;
        const char* serie;
    } formas[] = {{"7201", "7.201", "1"},
                  {"7202", "07202", "1"},
                  {"7203", "000.007.203", "001"},
                  {"7204", "7204.0", "1"},
                  {"7205", "7,205", "1"}};
    for (const auto& f : formas) {
        SCOPED_TRACE(f.antigo);
        const QString numero = QString::fromLatin1(f.numero);
        const QString antigo = QString::fromLatin1(f.antigo);
        lancar(nota(numero, QStringLiteral("1"), {{kP3, 4}}));
        const qint64 pagar = titulo(numero);
        for (const char* t : {"NFISCAL", "NOTA_LANCADA"})
            db().exec(QStringLiteral("UPDATE %1 SET NNOTA = ?, SERIE = ? WHERE NNOTA = ?")
                          .arg(QString::fromLatin1(t)),
                      {antigo, QString::fromLatin1(f.serie), numero});
        menu(kMenu);
        LSNFENTR* w = janela();
        ASSERT_TRUE(w);
        abrirJanela(w);
        digitarNaCaixa(w->Text1[0], kCnpj);
        digitarNaCaixa(w->Text1[2], numero);
        digitarNaCaixa(w->Text1[3], QStringLiteral("1"));
        ASSERT_EQ(w->grid1->maxRows(), 1);
        EXPECT_EQ(w->grid1->text(1, 1).left(12), kP3.left(12));
        store.dialogs().clear();
        store.dialogs().answer(Dialogs::Answer::Yes);
        clicar(w, QStringLiteral("&Excluir esta nota fiscal"));
        EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM NFISCAL WHERE NNOTA = ?"), {antigo}),
                  0);
        EXPECT_EQ(
            contar(QStringLiteral("SELECT COUNT(*) FROM NOTA_LANCADA WHERE NNOTA = ?"), {antigo}),
            0);
        EXPECT_FALSE(leitura_nfe::nfeLancada(db(), chave(numero, QStringLiteral("1"))));
        EXPECT_EQ(app()
                      .financeiro()
                      .scalar(QStringLiteral("SELECT COUNT(*) FROM N_CONTA_PAGAR WHERE INDICE = ?"),
                              {pagar})
                      .toInt(),
                  0);
        app().windows().unload(QStringLiteral("LSNFENTR"));
    }
}

// The CNPJ typed as bare digits finds the invoice stored with the mask.
TEST_F(LsnfentrTest, ACnpjTypedAsDigitsFindsTheInvoiceStoredMasked) {
    menu(kMenu);
    LSNFENTR* w = janela();
    ASSERT_TRUE(w);
    abrirJanela(w);
    digitarNaCaixa(w->Text1[0], somenteDigitos(kCnpj));
    EXPECT_EQ(w->Text1[1]->text(), kNome);
    digitarNaCaixa(w->Text1[2], QStringLiteral("123"));
    digitarNaCaixa(w->Text1[3], QStringLiteral("1"));
    ASSERT_TRUE(w->notaExibida());
    EXPECT_EQ(w->grid1->maxRows(), 2);
    EXPECT_EQ(w->Text1[8]->text().trimmed(), QStringLiteral("168.50"));
}

} // namespace
} // namespace kv::test
