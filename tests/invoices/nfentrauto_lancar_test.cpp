/*
 * Drives the XML invoice entry window from reading a sample NF-e to posting it and handing its
 * total to the payables window. Most tests fill the grid and header through the window's own
 * widgets, click a command button, and then compare messages, cells and rows of the two databases.
 * The fixture opens the finance database beside the store's. The payables window runs modally
 * inside the click, so a test registers its step with quandoContasAbrir before clicking and reads
 * what the step collected afterwards. A second application on the same store plays another machine
 * that changes data between reading and posting.
 */
#include "common/conflito.h"
#include "common/recording_runner.h"
#include "finance/Form_contas_pagar.h"
#include "finance/bancos.h"
#include "finance/janelas_financeiro.h"
#include "finance/listas_financeiro.h"
#include "invoices/copias_nota.h"
#include "invoices/lancamento.h"
#include "invoices/lancar_financeiro.h"
#include "invoices/nfentrauto_fixture.h"
#include "invoices/nota_trabalho.h"
#include "platform/grid.h"
#include "platform/ini.h"
#include "startup/utilities.h"
#include "support/banco_teste.h"
#include "support/listas_teste.h"
#include "support/operador.h"
#include "support/outra_maquina.h"
#include "support/pdf_texto.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPushButton>
#include <QStringListModel>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace kv::test {
namespace {

namespace c = col_nota;

// The one product group of these tests. SetUp registers it in GRUPOS, so the same text serves in
// the grid, in inserted products and in the comparisons.
const QString kGrupo = QStringLiteral("MERCEARIA");

// The XML window with the finance module beside it: its windows registered and its database
// open, a plan with a sub-account and a payment method to save a payable with.
class NfentrautoLancarTest : public NfentrautoTest {
protected:
    void SetUp() override {
        NfentrautoTest::SetUp();
        // A failed ASSERT in the base SetUp returns only from that function. Without this check
        // the lines below would go on with a sample that was not found or not read.
        if (HasFatalFailure()) return;
        ASSERT_TRUE(abrirBancosFinanceiro(app()));
        // The stock window's load took the level from the operator code; a manager saves titles.
        app().state.nivel_operador = 2;
        // The windows get the recording runner, so starting a program leaves an entry in
        // processos_.runs that the calculator test reads.
        registrarJanelasFinanceiro(app(), processos_);
        Database& f = app().financeiro();
        f.exec(QStringLiteral("INSERT INTO PLANO_CONTAS (DESCRICAO, TIPO, INATIVO) VALUES "
                              "('FORNECEDORES', 1, 0)"));
        // The query has no WHERE and takes the first row, so it yields the right plan only while
        // the plan just inserted is the sole one in the table.
        const qint64 plano =
            f.scalar(QStringLiteral("SELECT CODIGO FROM PLANO_CONTAS")).toLongLong();
        f.exec(QStringLiteral("INSERT INTO SUB_CONTAS (DESCRICAO, PLANO_CONTAS, INATIVO) VALUES "
                              "('MERCADORIAS', ?, 0)"),
               {plano});
        f.exec(QStringLiteral("INSERT INTO TIPO_PAGAMENTO (DESCRICAO, INATIVO) VALUES "
                              "('BOLETO', 0)"));
        // Groups belong to the store's database, while the plan, the sub-account and the payment
        // method above go to the finance one.
        db().exec(QStringLiteral("INSERT INTO GRUPOS (CODIGO, DESCRICAO) VALUES (1, ?)"), {kGrupo});
    }
    // The payables window goes first, while the application and its databases still stand; the
    // base class then unloads the entry window and takes the store down.
    void TearDown() override {
        app().windows().unload(QStringLiteral("Form_contas_pagar"));
        NfentrautoTest::TearDown();
    }

    // The window opened from the stock window's menu, the sample read through the monitor.
    NFENTRAUTO* lerAmostra() {
        // The folder is saved before the menu opens the window. EXPECT is used in place of ASSERT
        // because the fatal form returns without a value and does not compile in a function that
        // returns a pointer.
        EXPECT_TRUE(monitor_nfe::gravarPastaAcbr(app().paths(), QStringLiteral("C:\\ACBR")));
        menu(QStringLiteral("&Diversos|Nota de Entrada usando &XML"));
        // Fetches the window by its registered name and gives it the short monitor waits of the
        // fixture, which must be in place before the reading starts.
        NFENTRAUTO* w = janela();
        // The file dialog's answer is queued before the click, because the click itself asks for
        // the file and does not return to the test in between.
        dialogos().file(amostra_);
        w->Command21->click();
        EXPECT_EQ(w->nota().linhasItens(), nfe_.itens.size());
        return w;
    }

    // What the operator completes on every row: the group and the sale price.
    static void completarItens(NFENTRAUTO* w) {
        // Grid rows of items count from 1, so the loop includes linhasItens() itself. The 9.99
        // written here is the price that a later test expects to find in PRODUTOS as 999 cents.
        for (int linha = 1; linha <= w->nota().linhasItens(); ++linha) {
            w->grid1->setText(linha, c::Grupo, kGrupo);
            w->grid1->setText(linha, c::VSugerido, QStringLiteral("9.99"));
        }
    }

    static QStringList linhasList2(NFENTRAUTO* w) {
        QStringList linhas;
        for (int i = 0; i < w->List2->count(); ++i)
            linhas << w->List2->item(i)->text();
        return linhas;
    }

    // Runs `passo` on the payables window once it shows: it opens modally, and the test goes on
    // inside its event loop. The watch ends with the test.
    void quandoContasAbrir(std::function<void(Form_contas_pagar*)> passo) {
        // Drops the step of an earlier call. Otherwise a test that registers steps in a loop would
        // run the old ones too, and those hold references to variables of rounds already over.
        QObject::disconnect(&vigia_, nullptr, nullptr, nullptr);
        QObject::connect(&vigia_, &QTimer::timeout, [this, passo] {
            auto* f = qobject_cast<Form_contas_pagar*>(
                app().windows().loaded(QStringLiteral("Form_contas_pagar")));
            // The window may be loaded before it is shown, or not loaded at all. The timer keeps
            // running in both cases and tries again at the next tick.
            if (!f || !f->isVisible()) return;
            // Stopped before the step runs: anything in the step that processes events would
            // otherwise let the timer fire again and start the step a second time.
            vigia_.stop();
            passo(f);
        });
        // Ticks come only while an event loop runs, which is what the modal window provides during
        // the click.
        vigia_.start(10);
    }

    // Counts every row of the payables table, whatever its state. Zero therefore means that no
    // title was written at all.
    int titulosPagar() {
        return app()
            .financeiro()
            .scalar(QStringLiteral("SELECT COUNT(*) FROM N_CONTA_PAGAR"))
            .toInt();
    }

    // A member, so it outlives the body of the test. A test whose window may never open has to
    // stop it by hand, since the step refers to the body's local variables.
    QTimer vigia_;
};

// A check-list line as the window writes it.
QString linhaVerificacaoNfentrauto(int linha, const QString& mensagem, int col) {
    // The row is padded to three digits and the column follows 100 blanks. Row 1 with "preencha o
    // campo grupo" and column 4 gives "Item 001 preencha o campo grupo", the blanks, then "4".
    return QStringLiteral("Item %1 ").arg(linha, 3, 10, QLatin1Char('0')) + mensagem +
           QString(100, QLatin1Char(' ')) + QString::number(col);
}

// Goes through the whole path in one window: a refused check, a correction through the list and
// F1, a posting, and a title saved in the payables window.
TEST_F(NfentrautoLancarTest, AnInvoiceReadCheckedPostedAndHandedToThePayables) {
    fornecedorDaAmostra(31);
    // Listed before the sample's supplier: it must not stay selected in the payables window.
    db().exec(QStringLiteral("INSERT INTO FORNECEDORES (CODIGO, RAZAOSOC, FANTASIA, CGC) VALUES "
                             "(7, 'ZETA LTDA', 'ZETA', '11.111.111/0001-11')"));
    // The codes below it are free for F1.
    db().exec(QStringLiteral("INSERT INTO PRODUTOS (COD_PRODUTO, DIGITO, DESCRICAO) VALUES "
                             "('000000000005', ?, 'SAL')"),
              {digito_ean13(QStringLiteral("000000000005"))});
    MonitorStandin monitor(pasta_, caixa_);
    ASSERT_TRUE(monitor.iniciou());
    NFENTRAUTO* w = lerAmostra();
    ASSERT_TRUE(dialogos().messages.isEmpty()) << dialogos().texts().join('|').toStdString();
    const int itens = w->nota().linhasItens();
    // Two items at least, so that the messages looked for on the first and on the last row come
    // from different rows.
    ASSERT_GE(itens, 2);
    // F1 later takes a code from List3, so the list needs one to give.
    ASSERT_GE(w->List3->count(), 1);

    // New products come without group and price: the check list says so and posts nothing.
    w->Command1[3]->click();
    EXPECT_TRUE(w->List2->isVisibleTo(w));
    const QStringList primeira = linhasList2(w);
    EXPECT_TRUE(primeira.contains(
        linhaVerificacaoNfentrauto(1, QStringLiteral("preencha o campo grupo"), 4)));
    EXPECT_TRUE(primeira.contains(linhaVerificacaoNfentrauto(
        itens, QStringLiteral("preencha o campo percentual de lucro ou preço sugerido"), 16)));
    // The same button that later posts the invoice has written nothing, which shows that the check
    // comes before any insert.
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM NFISCAL")), 0);

    // The operator completes the rows, but empties the first code; its line jumps to the cell,
    // and F1 there takes the last free code.
    completarItens(w);
    // Written after completarItens, so this is the only fault left in the grid.
    w->grid1->setText(1, c::Codigo, QString());
    w->Command1[0]->click();
    const QStringList segunda = linhasList2(w);
    // The heading and one message. ASSERT keeps at(1) below from reading past the end of a shorter
    // list.
    ASSERT_EQ(segunda.size(), 2);
    EXPECT_EQ(segunda.at(1), linhaVerificacaoNfentrauto(
                                 1, QStringLiteral("Verifique o campo código de barras"), 1));
    // Index 1 is the first message, after the heading. The call stands for the operator's click
    // and moves the grid to the cell the line names.
    w->List2_Click(1);
    EXPECT_EQ(w->grid1->activeRow(), 1);
    EXPECT_EQ(w->grid1->activeCol(), c::Codigo);
    EXPECT_EQ(w->grid1->backColor(1, c::Codigo), NotaTrabalho::kVermelhoClaro);
    // Text and count are taken before F1, because F1 removes the used code from the list.
    const QString livre = w->List3->item(w->List3->count() - 1)->text();
    const int livres = w->List3->count();
    w->grid1_KeyUp(Qt::Key_F1);
    // The code looked up: written in full, with its check digit.
    EXPECT_EQ(w->grid1->text(1, c::Codigo), leitura_nfe::validarCodigo(livre).value_or("?"));
    EXPECT_EQ(w->List3->count(), livres - 1);
    // With the code filled in, the cursor goes on to the next column, ready for the supplier's
    // code.
    EXPECT_EQ(w->grid1->activeCol(), c::CodFornecedor);

    // Posted with the hand-over: the payables window comes pre-filled, and its title is saved.
    const QString numero = w->Text1[2]->text();
    // Taken from the invoice that was read and brought to two decimals, the form in which the
    // payables window shows its value.
    const QString total = Money::readNumber(nfe_.vNF).toString(2);
    QStringList campos;
    QString fornecedor;
    // Capturing by reference is sound here: the step runs inside the click below, while these
    // variables are still alive. Field 3 is left out of the list because the step fills it itself.
    quandoContasAbrir([&](Form_contas_pagar* f) {
        for (int i : {0, 1, 2, 4, 5, 6})
            campos << f->Text1[i]->text();
        fornecedor = listas::textoDoItem(f->Combo1[2]->currentText());
        // These three choices exist only because SetUp inserted them; the title cannot be filled
        // in without them.
        escolherItem(f->Combo1[0], QStringLiteral("FORNECEDORES"));
        escolherItem(f->Combo1[1], QStringLiteral("MERCADORIAS"));
        escolherItem(f->Combo1[4], QStringLiteral("BOLETO"));
        f->Text1[3]->setText(QStringLiteral("1"));
        // setText does not emit editingFinished in Qt. The signal is sent by hand so that the
        // window handles the value as if the operator had left the field.
        emit f->Text1[3]->editingFinished();
        f->Command1[1]->click();
        // A refused save leaves it open: the test goes on to say why.
        if (f->isVisible()) f->close();
    });
    // Returns only after the payables window has closed, so everything the step collected is ready
    // on the next line.
    w->Command1[3]->click();
    EXPECT_TRUE(dialogos().messages.isEmpty() ||
                dialogos().texts() == QStringList{QStringLiteral("Lançamento efetuado!")})
        << dialogos().texts().join('|').toStdString();
    // Objects released with deleteLater go only when this event is delivered. Sending it here lets
    // the check below find the payables window gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // Number, today's date by the application's clock, description, total, and two fields that
    // must stay empty for the operator.
    EXPECT_EQ(campos,
              (QStringList{numero, app().clock().today().toString("dd/MM/yyyy"),
                           QStringLiteral("Entrada Nfe ") + numero, total, QString(), QString()}));
    // The supplier is chosen by CNPJ and shown by its FANTASIA, although the register holds this
    // CNPJ as bare digits. ZETA, which was inserted later with a lower code, is not picked.
    EXPECT_EQ(fornecedor, QStringLiteral("AMOSTRA"));
    // NFISCAL holds one row per item under the invoice number, while XML_ENTRADA gets a single row
    // with the key of the NF-e.
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM NFISCAL WHERE NNOTA = ?"), {numero}),
              itens);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM XML_ENTRADA WHERE XML_ENTRADA = ?"),
                     {nfe_.chNFe}),
              1);
    EXPECT_EQ(app().financeiro().textos(QStringLiteral("SELECT TITULO FROM N_CONTA_PAGAR")),
              QStringList{numero});
    EXPECT_EQ(app().financeiro().textos(QStringLiteral("SELECT FORNECEDOR_DESCRICAO FROM "
                                                       "N_CONTA_PAGAR")),
              QStringList{QStringLiteral("AMOSTRA")});
    EXPECT_EQ(app().windows().loaded(QStringLiteral("Form_contas_pagar")), nullptr);
    // The value "0" means that no hand-over is under way. While the payables window is open for an
    // invoice it is "-1", as the hand-over test at the end shows.
    EXPECT_EQ(app().state.nota_para_contas_pagar, QStringLiteral("0"));
    // The window starts over for the next invoice.
    EXPECT_EQ(w->nota().linhasItens(), 0);
    EXPECT_TRUE(w->Text1[2]->text().isEmpty());
    EXPECT_TRUE(w->isVisible());
}

// The insert into NFISCAL is made to fail, so the posting breaks off half way. The database must
// hold nothing of the invoice and the screen must still hold all of it.
TEST_F(NfentrautoLancarTest, AFailedPostingKeepsTheInvoiceAndOpensNoPayables) {
    fornecedorDaAmostra(31);
    MonitorStandin monitor(pasta_, caixa_);
    ASSERT_TRUE(monitor.iniciou());
    NFENTRAUTO* w = lerAmostra();
    completarItens(w);
    // Set after the reading, so that only the posting meets the refusal. The text given here comes
    // back inside the error message and shows which failure was reported.
    recusar(db(), QStringLiteral("NFISCAL"), QStringLiteral("INSERT"),
            QStringLiteral("disco cheio"));
    dialogos().clear();
    const QString numero = w->Text1[2]->text();
    bool abriu = false;
    // The step is not expected to run. It still closes the window, because a wrongly opened modal
    // window would otherwise hold the click for ever instead of failing the test.
    quandoContasAbrir([&](Form_contas_pagar* f) {
        abriu = true;
        f->close();
    });
    w->Command1[3]->click();
    // The step refers to abriu, a local variable, so the watch must not outlast this function.
    vigia_.stop();
    EXPECT_FALSE(abriu);
    // ASSERT, because the lines below read message 0 and need it to exist.
    ASSERT_EQ(dialogos().messages.size(), 1);
    EXPECT_TRUE(dialogos().texts().at(0).startsWith(QStringLiteral("Ocorreu o erro: ")))
        << dialogos().texts().at(0).toStdString();
    EXPECT_TRUE(dialogos().texts().at(0).contains(QStringLiteral("disco cheio")));
    EXPECT_EQ(titulosPagar(), 0);
    // The failure concerns NFISCAL alone, yet the record of the XML must be absent as well: a key
    // left there would mark as entered an invoice that has no items.
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM XML_ENTRADA")), 0);
    // Everything still on screen, to post again once the fault is gone.
    EXPECT_EQ(w->Text1[2]->text(), numero);
    EXPECT_EQ(w->nota().linhasItens(), nfe_.itens.size());
    EXPECT_EQ(w->Text5[3]->text(), nfe_.chNFe);
}

// The invoice this window shows is posted meanwhile through another machine's typed window:
// posting it here is refused by its supplier, number and series, and nothing is written.
TEST_F(NfentrautoLancarTest, AnInvoiceTypedOnAnotherMachineMeanwhileIsNotPostedAgain) {
    fornecedorDaAmostra(31);
    const QString produto = QStringLiteral("000000000005");
    // A product already in stock gives the other machine something to post, and gives the stock
    // comparison at the end a total that is not zero.
    db().exec(QStringLiteral("INSERT INTO PRODUTOS (COD_PRODUTO, DIGITO, DESCRICAO, GRUPO, "
                             "ESTOQUEATUAL, SALAO, DEPOSITO) VALUES (?, ?, 'SAL', ?, 4, 4, 0)"),
              {produto, digito_ean13(produto), kGrupo});
    MonitorStandin monitor(pasta_, caixa_);
    ASSERT_TRUE(monitor.iniciou());
    NFENTRAUTO* w = lerAmostra();
    completarItens(w);

    // A second application on the same store, opened after this window has read its invoice, so
    // the window cannot know what is posted there.
    OutraMaquina outra(store);
    ASSERT_TRUE(outra.aberta);
    NotaLancada digitada;
    digitada.janela = JanelaEntrada::Digitada;
    // The typed invoice carries the punctuated CNPJ while the NF-e has bare digits. The refusal
    // has to recognise the same supplier in both forms.
    digitada.cabecalho.cnpj = leitura_nfe::mascaraCnpj(nfe_.CNPJCPF);
    // Number and series are copied from this window, so they are equal by construction and the
    // test does not depend on the sample's own values.
    digitada.cabecalho.numero = w->Text1[2]->text();
    digitada.cabecalho.serie = w->Text1[3]->text();
    digitada.cabecalho.emissao = QStringLiteral("01/03/2026");
    digitada.cabecalho.fornecedor = 31;
    ItemLancado item;
    item.codigo = produto + digito_ean13(produto);
    item.descricao = QStringLiteral("SAL");
    item.quantidade = item.quantidade_total = 2;
    item.valor = item.total = Money::fromReais(2);
    item.preco_custo = item.custo_unitario = item.custo_produto = Money::fromReais(1);
    item.venda = Money::fromReais(3);
    digitada.itens = {item};
    ASSERT_TRUE(lancarNota(outra.app, digitada, QString()).ok)
        << outra.dialogs().texts().join('|').toStdString();
    // Summed after the other machine's posting. Any difference found at the end can then come only
    // from the attempt made in this window.
    const double estoque =
        db().scalar(QStringLiteral("SELECT SUM(ESTOQUEATUAL) FROM PRODUTOS")).toDouble();

    dialogos().clear();
    bool abriu = false;
    quandoContasAbrir([&](Form_contas_pagar* f) {
        abriu = true;
        f->close();
    });
    w->Command1[3]->click();
    vigia_.stop();
    EXPECT_FALSE(abriu);
    EXPECT_EQ(dialogos().texts(), QStringList{QString::fromUtf8(kNotaXmlJaLancada)});
    // The single row is the one item of the typed invoice; the sample's items have added none.
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM NFISCAL")), 1);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM XML_ENTRADA")), 0);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT SUM(ESTOQUEATUAL) FROM PRODUTOS")).toDouble(),
              estoque);
}

// Another machine registers an item's product, with its sale price, after the invoice was
// read: posting writes nothing over that price, names the product and shows the price in
// "Venda Atual"; posted again, the invoice goes.
TEST_F(NfentrautoLancarTest, ASalePriceSetOnAnotherMachineSinceTheReadingIsShownNotWrittenOver) {
    fornecedorDaAmostra(31);
    MonitorStandin monitor(pasta_, caixa_);
    ASSERT_TRUE(monitor.iniciou());
    NFENTRAUTO* w = lerAmostra();
    completarItens(w);
    const QString codigo = w->grid1->text(1, c::Codigo).trimmed();
    // The 13 characters are split below into 12 for COD_PRODUTO and 1 for DIGITO, so a code of
    // another length would register a different product.
    ASSERT_EQ(codigo.size(), 13);
    // At the reading the product had no sale price in the register. This is the value the posting
    // can compare with the price found later.
    ASSERT_EQ(w->grid1->text(1, c::VendaAtual), QStringLiteral("0.00"));

    OutraMaquina outra(store);
    ASSERT_TRUE(outra.aberta);
    // Inserted through the other application's connection. The price of 450 cents is neither the
    // 0.00 on the screen nor the 9.99 typed, so the checks below can tell the three apart.
    outra.app.mercado().exec(
        QStringLiteral("INSERT INTO PRODUTOS (COD_PRODUTO, DIGITO, DESCRICAO, GRUPO, "
                       "ESTOQUEATUAL, SALAO, DEPOSITO, PRECOVENDA) "
                       "VALUES (?, ?, 'DA OUTRA', ?, 0, 0, 0, ?)"),
        {codigo.left(12), codigo.mid(12), kGrupo, Money::fromCents(450).toDb()});
    const QString venda = QStringLiteral("SELECT PRECOVENDA FROM PRODUTOS WHERE COD_PRODUTO = ?");

    dialogos().clear();
    // The first attempt stops on the changed price. The message ends with the 13-digit code and
    // the description given by the other machine, not the one in the NF-e.
    w->Command1[0]->click();
    EXPECT_EQ(dialogos().texts(),
              QStringList{mensagemOutraMaquinaProdutos() + codigo + QStringLiteral(" DA OUTRA")});
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM NFISCAL")), 0);
    EXPECT_EQ(Money::fromDb(db().scalar(venda, {codigo.left(12)})), Money::fromCents(450));
    // The cell now shows 450 cents as "4.50". The operator has seen the current price, so the next
    // attempt no longer finds a difference.
    EXPECT_EQ(w->grid1->text(1, c::VendaAtual), QStringLiteral("4.50"));

    dialogos().clear();
    // Nothing was changed in between: the second click alone accepts the new price and replaces it
    // with the suggested 9.99, stored as 999 cents.
    w->Command1[0]->click();
    EXPECT_GT(contar(QStringLiteral("SELECT COUNT(*) FROM NFISCAL")), 0)
        << dialogos().texts().join('|').toStdString();
    EXPECT_EQ(Money::fromDb(db().scalar(venda, {codigo.left(12)})), Money::fromCents(999));
}

// Each case spoils one cell of an otherwise complete grid, so the list must hold the heading and
// exactly that cell's messages.
TEST_F(NfentrautoLancarTest, TheCheckListNamesEachMissingCellAndJumpsToIt) {
    NFENTRAUTO* w = janela();
    // Texts for columns 1 to 10 in grid order. The suggested price is column 16 and lies outside
    // this run, so it is set separately.
    const QStringList completa = {QStringLiteral("7891000000011"),
                                  QStringLiteral("A1"),
                                  QStringLiteral("ARROZ"),
                                  kGrupo,
                                  QStringLiteral("UN"),
                                  QStringLiteral("1.000"),
                                  QStringLiteral("2.000"),
                                  QStringLiteral("2.000"),
                                  QStringLiteral("3.00"),
                                  QStringLiteral("6.00")};
    // In a message such as "preencha o campo unidade|5", the part after the bar is the column
    // expected at the end of the line. An empty unit price gives two messages, both for column 9.
    const struct {
        int col;
        QString texto;
        QStringList mensagens; // with their columns' numbers after them
    } casos[] = {
        {c::Descricao, QString(), {QStringLiteral("preencha o campo descrição|3")}},
        {c::Unidade, QStringLiteral("  "), {QStringLiteral("preencha o campo unidade|5")}},
        {c::UnEmbalagem, QString(), {QStringLiteral("preencha o campo quantidade unitária|6")}},
        {c::Quantidade, QString(), {QStringLiteral("preencha o campo quantidade|7")}},
        {c::QtTotal, QString(), {QStringLiteral("preencha o campo quantidade total|8")}},
        {c::VTotal, QString(), {QStringLiteral("preencha o campo valor total|10")}},
        {c::VUnitario,
         QString(),
         {QStringLiteral("preencha o campo valor unitário|9"),
          QStringLiteral("sem preço de custo!|9")}},
        {c::Codigo, QStringLiteral("0"), {QStringLiteral("Verifique o campo código de barras|1")}},
        {c::VSugerido,
         QStringLiteral("0.00"),
         {QStringLiteral("preencha o campo percentual de lucro ou preço sugerido|16")}},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(k.col);
        // Clears the rows and marks of the previous case, so that the 12 rows added below are the
        // whole grid.
        w->LIMPAR();
        // Twelve rows make the row number two digits long, which tests the padding: the messages
        // must say "Item 012".
        for (int linha = 1; linha <= 12; ++linha) {
            w->nota().adicionarItem();
            w->grid1->setRowTexts(linha, completa);
            w->grid1->setText(linha, c::VSugerido, QStringLiteral("4.00"));
        }
        // Spoils the last row only. The 11 rows before it are complete and must not add a line.
        w->grid1->setText(12, k.col, k.texto);
        EXPECT_FALSE(w->verificarItens());
        QStringList esperadas{
            QStringLiteral("Verifique os itens abaixo:   (DUPLO CLIQUE AQUI PARA OCULTAR)")};
        for (const QString& m : k.mensagens)
            esperadas << linhaVerificacaoNfentrauto(12, m.section('|', 0, 0),
                                                    m.section('|', 1).toInt());
        EXPECT_EQ(linhasList2(w), esperadas);
        // The line's cell becomes the current one, light red; the one marked before turns
        // yellow.
        w->List2_Click(1);
        const int col = k.mensagens.at(0).section('|', 1).toInt();
        EXPECT_EQ(w->grid1->activeRow(), 12);
        EXPECT_EQ(w->grid1->activeCol(), col);
        EXPECT_EQ(w->grid1->backColor(12, col), NotaTrabalho::kVermelhoClaro);
    }
    // A double click on an item's line leaves the list open; on the first line it hides it;
    // changing tabs hides it too.
    ASSERT_TRUE(w->List2->isVisibleTo(w));
    w->List2_DblClick(1);
    EXPECT_TRUE(w->List2->isVisibleTo(w));
    w->List2_DblClick(0);
    EXPECT_FALSE(w->List2->isVisibleTo(w));
    // The last case left 0.00 as the suggested price of row 12, so the check fails again and
    // brings back the list that the double click had hidden.
    w->verificarItens();
    w->SSTab1->setCurrentIndex(2);
    EXPECT_FALSE(w->List2->isVisibleTo(w));
    // A complete grid passes.
    w->grid1->setText(12, c::VSugerido, QStringLiteral("4.00"));
    // Restoring that one price is enough, because every case started from a cleared grid and no
    // earlier fault remains.
    EXPECT_TRUE(w->verificarItens());
}

// Checks the search by description: F5 filters the products by what the cell holds, and achou
// copies the chosen one into the row.
TEST_F(NfentrautoLancarTest, F5ListsTheProductsAndAchouTakesOne) {
    const struct {
        const char* codigo;
        const char* descricao;
    } produtos[] = {{"789100000001", "ARROZ BRANCO 5KG"},
                    {"789100000002", "ARROZ INTEGRAL 1KG"},
                    {"789100000003", "FEIJAO PRETO 1KG"}};
    for (const auto& p : produtos)
        db().exec(QStringLiteral("INSERT INTO PRODUTOS (COD_PRODUTO, DIGITO, DESCRICAO, UNIDADE, "
                                 "GRUPO) VALUES (?, ?, ?, 'UN', ?)"),
                  {QString::fromLatin1(p.codigo), digito_ean13(QString::fromLatin1(p.codigo)),
                   QString::fromLatin1(p.descricao), kGrupo});
    // Fetched after the products are inserted, because the list is filled while the window loads.
    NFENTRAUTO* w = janela();
    // Loading lists every product.
    EXPECT_EQ(w->modeloList1().rowCount(), 3);
    const int linha = w->nota().adicionarItem();
    // Lower case on purpose: the search must still find the descriptions stored in capitals.
    w->grid1->setText(linha, c::Descricao, QStringLiteral("arroz"));
    // F5 works on the active cell, so the cursor has to be on the description before the key is
    // sent.
    w->grid1->setActiveCell(linha, c::Descricao);
    w->grid1_KeyUp(Qt::Key_F5);
    const QString integral = QStringLiteral("789100000002") + digito_ean13("789100000002");
    // The blanks bring both descriptions to the same width, so the 13-digit codes start at the
    // same position. FEIJAO does not begin with the text typed and is left out.
    EXPECT_EQ(w->modeloList1().stringList(),
              (QStringList{QStringLiteral("ARROZ BRANCO 5KG               ") +
                               QStringLiteral("789100000001") + digito_ean13("789100000001"),
                           QStringLiteral("ARROZ INTEGRAL 1KG             ") + integral}));
    EXPECT_TRUE(w->List1->isVisibleTo(w));
    EXPECT_EQ(w->List1->currentIndex().row(), 0);
    // The cursor already waits in the code column, where the chosen product's code will be
    // written.
    EXPECT_EQ(w->grid1->activeCol(), c::Codigo);

    // The second line is chosen because the first is selected by default, so a pick that ignored
    // the selection would be noticed.
    w->List1->setCurrentIndex(w->modeloList1().index(1));
    w->achou();
    EXPECT_FALSE(w->List1->isVisibleTo(w));
    EXPECT_EQ(w->grid1->text(linha, c::Codigo), integral);
    EXPECT_EQ(w->grid1->text(linha, c::Descricao), QStringLiteral("ARROZ INTEGRAL 1KG"));
    // Leaving column 1 looked the code up.
    EXPECT_EQ(w->grid1->text(linha, c::Grupo), kGrupo);
    EXPECT_EQ(w->grid1->backColor(linha, c::Codigo), NotaTrabalho::kAmarelo);

    // A description no product starts with empties the cell.
    w->grid1->setText(linha, c::Descricao, QStringLiteral("MACARRAO"));
    w->grid1->setActiveCell(linha, c::Descricao);
    w->grid1_KeyUp(Qt::Key_F5);
    EXPECT_FALSE(w->List1->isVisibleTo(w));
    EXPECT_TRUE(w->grid1->text(linha, c::Descricao).isEmpty());
    // The cursor stays on the emptied description, so the operator can type another one at once.
    EXPECT_EQ(w->grid1->activeCol(), c::Descricao);
}

// Leaving a header field is what triggers its handling, so the tests set the text and call
// Text1_LostFocus with the field's index.
TEST_F(NfentrautoLancarTest, TheHeaderRefusesAPostedInvoiceAndReadsDatesAndValues) {
    // One posted invoice with series 1 is enough: the cases below vary the CNPJ's form, the series
    // and the supplier around it.
    db().exec(QStringLiteral("INSERT INTO NFISCAL (CGCFORNECEDOR, RAZAOSOCIAL, NNOTA, SERIE, "
                             "CODPRODUTO) VALUES ('12.345.678/0001-95', 'ALFA', '4321', '1', "
                             "'789100000001')"));
    NFENTRAUTO* w = janela();
    const struct {
        const char* cnpj;
        const char* serie;
        bool lancada;
    } casos[] = {
        {"12345678000195", "1", true},      // the CNPJ's digits, however punctuated
        {"12.345.678/0001-95", "", true},   // no series: number and supplier only
        {"12.345.678/0001-95", "2", false}, // another series
        {"98.765.432/0001-10", "1", false}, // another supplier
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(k.cnpj + std::string(" ") + k.serie);
        dialogos().clear();
        w->Text1[0]->setText(QString::fromLatin1(k.cnpj));
        // Set again in every round, because a refusal empties the number.
        w->Text1[2]->setText(QStringLiteral("4321"));
        w->Text1[3]->setText(QString::fromLatin1(k.serie));
        // The series is the last of the three values, so leaving it is the moment when supplier,
        // number and series can be compared with the posted ones.
        w->Text1_LostFocus(3);
        EXPECT_EQ(dialogos().shown(QStringLiteral("Nota já lançada.")), k.lancada);
        // A refused invoice loses its number, while one that is accepted keeps it. The same flag
        // therefore answers both expectations.
        EXPECT_EQ(w->Text1[2]->text().isEmpty(), k.lancada);
    }

    // Six digits are read as day, month and two-digit year: "050326" becomes 05/03/2026. A day
    // that does not exist, such as 31/02, is refused just like a word, and the field is emptied.
    const struct {
        const char* digitada;
        const char* mostrada;
        bool invalida;
    } datas[] = {{"050326", "05/03/2026", false},
                 {"05/03/26", "05/03/2026", false},
                 {"31/02/2026", "", true},
                 {"ontem", "", true}};
    for (const auto& d : datas) {
        dialogos().clear();
        w->Text1[4]->setText(QString::fromLatin1(d.digitada));
        w->Text1_LostFocus(4);
        EXPECT_EQ(w->Text1[4]->text(), QString::fromLatin1(d.mostrada)) << d.digitada;
        EXPECT_EQ(dialogos().shown(QStringLiteral("Data inválida!")), d.invalida) << d.digitada;
    }

    w->Text1[8]->setText(QStringLiteral("1234.5"));
    w->Text1_LostFocus(8);
    // Two decimals, aligned to the right: 15 blanks and the 7 characters of "1234.50" make 22.
    // Comparisons of this field therefore need the blanks or a trim.
    EXPECT_EQ(w->Text1[8]->text(), QString(15, QLatin1Char(' ')) + QStringLiteral("1234.50"));
}

// Saves a copy of an unfinished invoice, clears the window, and expects the copy back once its
// supplier and number are typed.
TEST_F(NfentrautoLancarTest, AHeldCopyLoadsWhenItsNumberIsLeft) {
    db().exec(QStringLiteral("INSERT INTO FORNECEDORES (CODIGO, RAZAOSOC, FANTASIA, CGC) VALUES "
                             "(5, 'ALFA LTDA', 'ALFA', '12.345.678/0001-95')"));
    db().exec(QStringLiteral("INSERT INTO PRODUTOS (COD_PRODUTO, DIGITO, DESCRICAO, UNIDADE, "
                             "GRUPO, ESTOQUEATUAL) VALUES ('789100000001', ?, 'ARROZ', 'UN', ?, "
                             "4)"),
              {digito_ean13(QStringLiteral("789100000001")), kGrupo});
    NFENTRAUTO* w = janela();
    // Held from the XML window's own grid.
    w->nota().adicionarItem();
    const QString codigo = QStringLiteral("789100000001") + digito_ean13("789100000001");
    w->grid1->setRowTexts(1, {codigo, QStringLiteral("A1"), QStringLiteral("ARROZ"), kGrupo,
                              QStringLiteral("UN"), QStringLiteral("1.000"),
                              QStringLiteral("2.000"), QStringLiteral("2.000"),
                              QStringLiteral("3.00"), QStringLiteral("6.00")});
    QList<QStringList> linhas;
    QStringList celulas;
    // Collects every column from 1 to c::Total, empty ones included, so that a cell's position in
    // the list gives its column.
    for (int col = 1; col <= c::Total; ++col)
        celulas << w->grid1->text(1, col);
    linhas << celulas;
    // The header values follow a fixed order that begins with CNPJ, name, number, series and date.
    // The result has to be Guardada, or the loading below would have nothing to find.
    ASSERT_EQ(copias_nota::salvar(db(), JanelaEntrada::Xml,
                                  {QStringLiteral("12.345.678/0001-95"),
                                   QStringLiteral("ALFA"),
                                   QStringLiteral("555"),
                                   QStringLiteral("1"),
                                   QStringLiteral("10/03/2026"),
                                   QStringLiteral("6"),
                                   {},
                                   {},
                                   QStringLiteral("6")},
                                  linhas),
              copias_nota::Guarda::Guardada);
    // Empties grid and header, so that whatever appears later can only have come from the copy and
    // the registers.
    w->LIMPAR();

    // A number without a copy leaves the window as typed.
    w->Text1[0]->setText(QStringLiteral("12345678000195"));
    // The supplier is right and only the number differs, which shows that the CNPJ alone does not
    // load a copy.
    w->Text1[2]->setText(QStringLiteral("556"));
    w->Text1_LostFocus(2);
    EXPECT_EQ(w->nota().linhasItens(), 0);
    EXPECT_TRUE(w->Text1[3]->text().isEmpty());

    w->Text1[2]->setText(QStringLiteral("555"));
    // The copy was saved under the punctuated CNPJ and is found from the bare digits typed above.
    w->Text1_LostFocus(2);
    // The CNPJ as the register writes it, which the posting stores.
    EXPECT_EQ(w->Text1[0]->text(), QStringLiteral("12.345.678/0001-95"));
    EXPECT_EQ(w->Text1[1]->text(), QStringLiteral("ALFA"));
    EXPECT_EQ(w->Text1[3]->text(), QStringLiteral("1"));
    EXPECT_EQ(w->Text1[4]->text(), QStringLiteral("10/03/2026"));
    EXPECT_EQ(w->Text1[8]->text().trimmed(), QStringLiteral("6.00"));
    // The copy holds no supplier code. The 5 is the CODIGO of the supplier registered with this
    // CNPJ.
    EXPECT_EQ(w->codigo_fornecedor, 5);
    ASSERT_EQ(w->nota().linhasItens(), 1);
    EXPECT_TRUE(w->nota().temTotais());
    EXPECT_EQ(w->grid1->text(1, c::Codigo), codigo);
    EXPECT_EQ(w->grid1->text(1, c::Quantidade), QStringLiteral("2.000"));
    EXPECT_EQ(w->grid1->text(1, c::VTotal), QStringLiteral("6.00"));
    // The test wrote no stock into the saved row; 4.000 agrees with the ESTOQUEATUAL of 4 in the
    // product's register.
    EXPECT_EQ(w->grid1->text(1, c::EmEstoque), QStringLiteral("4.000"));
    EXPECT_EQ(w->grid1->text(1, c::Grupo), kGrupo);
}

// Covers both ways to print: by the button, which does not check the items, and before posting,
// which does.
TEST_F(NfentrautoLancarTest, ImpNotaPrintsTheItemsAndCheck3PrintsBeforePosting) {
    NFENTRAUTO* w = janela();
    const QString pdf = store.programFolder() + QStringLiteral("/nota.pdf");
    // Sends the print to a file, so that its text can be read back.
    w->setDestinoImpressao(pdf);
    w->Text1[0]->setText(QStringLiteral("12.345.678/0001-95"));
    w->Text1[2]->setText(QStringLiteral("98765"));
    w->nota().adicionarItem();
    w->grid1->setRowTexts(1, {QStringLiteral("7891000000011"), QStringLiteral("A1"),
                              QStringLiteral("ARROZ AGULHINHA"), kGrupo});
    // The two posting buttons are disabled by hand to show that printing enables them again. The
    // print button is enabled explicitly, since click() does nothing on a disabled button.
    w->Command1[0]->setEnabled(false);
    w->Command1[3]->setEnabled(false);
    w->Command1[1]->setEnabled(true);
    w->Command1[1]->click();
    const QString texto = textoDoPdf(pdf);
    for (const char* esperado : {"98765", "12.345.678/0001-95", "ARROZ AGULHINHA"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(esperado))) << esperado;
    EXPECT_TRUE(w->Command1[0]->isEnabled());
    EXPECT_TRUE(w->Command1[3]->isEnabled());

    // "Imprimir antes de gravar": only an invoice that passed the check is printed.
    ASSERT_TRUE(QFile::remove(pdf));
    // The row has texts only up to the group, so the check fails on its empty cells. The earlier
    // PDF was removed above, so a file found now would be a new print.
    w->Check3->setChecked(true);
    w->Command1[0]->click();
    EXPECT_TRUE(w->List2->isVisibleTo(w));
    EXPECT_FALSE(QFile::exists(pdf));
}

// The command is looked up at each click: the same window first starts the default and then, after
// the setting is written, the configured program.
TEST_F(NfentrautoLancarTest, CalcStartsTheConfiguredCalculator) {
    NFENTRAUTO* w = janela();
    w->Command1[4]->click();
    ASSERT_EQ(processos_.runs.size(), 1);
    EXPECT_EQ(processos_.runs.at(0).program, QStringLiteral("gnome-calculator"));
    EXPECT_TRUE(processos_.runs.at(0).args.isEmpty());

    ASSERT_TRUE(gravar_ini(QStringLiteral("SISTEMA"), QStringLiteral("CALCULADORA"),
                           QStringLiteral("kcalc --nofork"),
                           store.driveC() + QStringLiteral("/TVL/KAVRON.INI")));
    w->Command1[4]->click();
    ASSERT_EQ(processos_.runs.size(), 2);
    // The setting is split at the blank: "kcalc" is the program and "--nofork" its argument.
    EXPECT_EQ(processos_.runs.at(1).program, QStringLiteral("kcalc"));
    EXPECT_EQ(processos_.runs.at(1).args, QStringList{QStringLiteral("--nofork")});
    EXPECT_TRUE(dialogos().messages.isEmpty());

    // From here on the runner reports a failed start. The message must name the whole configured
    // command, not the program alone.
    processos_.fail = true;
    w->Command1[4]->click();
    EXPECT_TRUE(dialogos().shown(QStringLiteral("Não foi possível abrir a calculadora: kcalc "
                                                "--nofork")));
    // "&Depósito para o Salão" is not shown.
    EXPECT_FALSE(w->Command1[5]->isVisibleTo(w));
}

// Alt+F is the hand-over button's alone: from a grid cell it posts the invoice and opens the
// payables window; the supplier tab answers Alt+O.
TEST_F(NfentrautoLancarTest, AltFPostsAndHandsOverAndAltOShowsTheSupplierTab) {
    fornecedorDaAmostra(31);
    MonitorStandin monitor(pasta_, caixa_);
    ASSERT_TRUE(monitor.iniciou());
    ASSERT_TRUE(monitor_nfe::gravarPastaAcbr(app().paths(), QStringLiteral("C:\\ACBR")));
    menu(QStringLiteral("&Diversos|Nota de Entrada usando &XML"));
    NFENTRAUTO* w = janela();
    // Keys and mouse clicks need a window that is really shown, unlike the calls and click() of
    // the other tests.
    abrirJanela(w);
    dialogos().file(amostra_);
    clicar(w, QStringLiteral("Localizar XML"));
    ASSERT_EQ(w->nota().linhasItens(), nfe_.itens.size());
    for (int linha = 1; linha <= w->nota().linhasItens(); ++linha) {
        clicarCelula(w->grid1, linha, c::Grupo);
        // SetUp registered a single group, so one step down in the cell's list selects it.
        tecla(Qt::Key_Down);
        // Typed with the decimal comma, as an operator would, where completarItens writes the
        // finished text with a point.
        digitarNaCelula(w->grid1, linha, c::VSugerido, QStringLiteral("9,99"));
    }
    tecla(Qt::Key_O, Qt::AltModifier);
    EXPECT_EQ(w->SSTab1->currentIndex(), 1);
    clicarAba(w, QStringLiteral("Lançar do XML"));
    // The focus goes back into a grid cell, because the shortcut has to work from there and not be
    // taken by the cell's editor.
    clicarCelula(w->grid1, 1, c::Grupo);
    bool abriu = false;
    quandoContasAbrir([&](Form_contas_pagar* f) {
        abriu = true;
        f->close();
    });
    dialogos().clear();
    atalhoAlt(w, QStringLiteral("Gravar e Lançar &Forma Pagamento"));
    QTest::qWait(200);
    tirarPerguntaPrecos(dialogos());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(dialogos().messages.isEmpty()) << dialogos().texts().join('|').toStdString();
    EXPECT_TRUE(abriu);
    // Still the first tab: Alt+F reached the button and did not switch to the supplier tab.
    EXPECT_EQ(w->SSTab1->currentIndex(), 0);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM NFISCAL")), nfe_.itens.size());
}

// Calls the hand-over directly, without an entry window, to test how it turns plain texts into the
// fields of the payables window.
TEST_F(NfentrautoLancarTest, TheHandOverFillsThePayablesWindowFromAnyEntryWindow) {
    // A store of an older version may hold two suppliers of one CNPJ: it starts without the
    // index that refuses them.
    db().exec(QStringLiteral("DROP INDEX FORNECEDORES_CNPJ"));
    // Codes 1 and 2 have the same CNPJ in two forms, and the first must win. GAMA has none, so an
    // invoice without a CNPJ must not be matched to it.
    db().exec(QStringLiteral("INSERT INTO FORNECEDORES (CODIGO, FANTASIA, CGC) VALUES "
                             "(1, 'ALFA', '12.345.678/0001-95'), (2, 'BETA', '12345678000195'), "
                             "(3, 'GAMA', NULL), (4, 'ZETA', '98.765.432/0001-10')"));
    // The first four values go in and the last three are expected. The number is trimmed, an empty
    // total stays empty, and "1234567.891" is brought to 1234567.89. In "1.234,56" the point
    // separates thousands and the comma decimals, giving 1234.56.
    const struct {
        const char* numero;
        const char* total;
        const char* cnpj;
        const char* titulo;
        const char* valor;
        const char* fornecedor;
    } casos[] = {
        {" 4321 ", "1234.5", "12345678000195", "4321", "1234.50", "ALFA"},
        {"77", "  1234567.891", "12.345.678/0001-95", "77", "1234567.89", "ALFA"},
        {"78", "", "98765432000110", "78", "", "ZETA"},
        // No supplier of that CNPJ, nor one without a CNPJ: the prompt stays.
        {"79", "10", "11.111.111/0001-11", "79", "10.00", "Selecione o Fornecedor"},
        {"80", "10", "", "80", "10.00", "Selecione o Fornecedor"},
        // A total typed with the decimal comma is the amount the operator meant.
        {"81", "105,50", "98765432000110", "81", "105.50", "ZETA"},
        {"82", "1.234,56", "98765432000110", "82", "1234.56", "ZETA"},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(k.numero);
        QStringList campos;
        QString fornecedor;
        QString nota;
        quandoContasAbrir([&](Form_contas_pagar* f) {
            for (int i : {0, 1, 2, 4, 5, 6})
                campos << f->Text1[i]->text();
            fornecedor = listas::textoDoItem(f->Combo1[2]->currentText());
            // Read inside the step, because the hand-over sets it back to "0" before it returns.
            nota = app().state.nota_para_contas_pagar;
            EXPECT_EQ(f->familia(), titulos::Familia::Pagar);
            f->close();
        });
        // The texts are the calling window's name, the number, the total and the CNPJ, in that
        // order. The call returns after the step has closed the payables window.
        Lancar_financeiro(app(), {QStringLiteral("NFENTR"), QString::fromLatin1(k.numero),
                                  QString::fromLatin1(k.total), QString::fromLatin1(k.cnpj)});
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        const QString titulo = QString::fromLatin1(k.titulo);
        EXPECT_EQ(campos, (QStringList{titulo, app().clock().today().toString("dd/MM/yyyy"),
                                       QStringLiteral("Entrada Nfe ") + titulo,
                                       QString::fromLatin1(k.valor), QString(), QString()}));
        EXPECT_EQ(fornecedor, QString::fromUtf8(k.fornecedor));
        EXPECT_EQ(nota, QStringLiteral("-1"));
        EXPECT_EQ(app().state.nota_para_contas_pagar, QStringLiteral("0"));
        EXPECT_EQ(app().state.modo_contas_pagar, -1);
    }
    // Every window was closed without saving, so filling in the fields has written no title.
    EXPECT_EQ(titulosPagar(), 0);

    // A receivables window left open loads again on payables.
    app().state.modo_contas_pagar = 0;
    // Loads the window while the mode is 0, for receivables, without showing it. The hand-over
    // then meets an instance of the wrong kind.
    ASSERT_NE(app().windows().get<Form_contas_pagar>(QStringLiteral("Form_contas_pagar")), nullptr);
    // Starts with the wrong value, so the last check also fails if the step never runs.
    titulos::Familia familia = titulos::Familia::Receber;
    quandoContasAbrir([&](Form_contas_pagar* f) {
        familia = f->familia();
        f->close();
    });
    Lancar_financeiro(app(), {QStringLiteral("NFENTRAUTO"), QStringLiteral("1"),
                              QStringLiteral("1"), QStringLiteral("12345678000195")});
    EXPECT_EQ(familia, titulos::Familia::Pagar);
}

} // namespace
} // namespace kv::test
