// The entry page of the payables and receivables window: the split, saving a new title in both
// families, editing, the invoice hand-over, the modes, the listing flag and the operator's
// rights.

#include "finance/contas_pagar_fixture.h"
#include "support/operador.h"

#include <QCoreApplication>
#include <QLabel>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTimer>

namespace kv::test {
namespace {

using titulos::Familia;

// Each row holds one combo box item and the parts that must be read back from it. An item is
// visible text, a gap of 100 spaces and then a key, so the list shows the text while the key
// travels inside the same string.
TEST(ListasFinanceiro, ItensCodificadosDevolvemTextoECodigo) {
    const QString brancos(100, QLatin1Char(' '));
    // Register items carry a numeric code, party items a key of their family.
    const struct {
        QString item;
        // Set only in rows that pin the exact layout. A supplier is cut to 20 characters of name,
        // and its 18-character CNPJ is padded to 20. A client's name is padded to 37 and its
        // number to 10.
        QString esperado; // the item as built; empty: not checked
        QString texto;
        // Without a value the code check is skipped. A value of 0 is a real expectation: a
        // placeholder line, which has no key, must read as code 0.
        std::optional<qint64> codigo;
        // An unset key and an empty key mean different things here. A row with {} skips the check,
        // while a row with QString() demands that the item yields an empty key, as for a
        // placeholder or a supplier without CNPJ.
        std::optional<QString> chave;
        Familia familia;
    } casos[] = {
        {listas::itemCodificado(QStringLiteral("boleto"), 7),
         QStringLiteral("BOLETO") + brancos + QStringLiteral("7"),
         QStringLiteral("BOLETO"),
         7,
         {},
         Familia::Pagar},
        {listas::itemCodificado(QStringLiteral("conta 2024"), 12345678901),
         {},
         QStringLiteral("CONTA 2024"),
         12345678901,
         {},
         Familia::Pagar},
        {QStringLiteral("(Selecione o plano de contas)"),
         {},
         QStringLiteral("(Selecione o plano de contas)"),
         0,
         QString(),
         Familia::Pagar},
        {listas::itemFornecedor(QStringLiteral("SUPERMERCADO BOA VISTA LTDA"),
                                QStringLiteral("12.345.678/0001-90")),
         QStringLiteral("SUPERMERCADO BOA VIS") + brancos + QStringLiteral("12.345.678/0001-90  "),
         QStringLiteral("SUPERMERCADO BOA VIS"),
         {},
         QStringLiteral("12.345.678/0001-90"),
         Familia::Pagar},
        {listas::itemFornecedor(QStringLiteral("SEM CNPJ"), QString()),
         {},
         QStringLiteral("SEM CNPJ"),
         {},
         QString(),
         Familia::Pagar},
        {listas::itemCliente(QStringLiteral("MARIA"), 77),
         QStringLiteral("MARIA").leftJustified(37) + brancos + QStringLiteral("77        "),
         QStringLiteral("MARIA"),
         {},
         QStringLiteral("77"),
         Familia::Receber},
        {QStringLiteral("Selecione o Fornecedor"),
         {},
         QStringLiteral("Selecione o Fornecedor"),
         {},
         QString(),
         Familia::Pagar},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.item.toStdString());
        if (!c.esperado.isEmpty()) {
            EXPECT_EQ(c.item, c.esperado);
        }
        EXPECT_EQ(listas::textoDoItem(c.item), c.texto);
        // The test is on the optional, not on its number, so the rows that expect 0 are still
        // checked.
        if (c.codigo) {
            EXPECT_EQ(listas::codigoDoItem(c.item), *c.codigo);
        }
        if (c.chave) {
            EXPECT_EQ(listas::chaveDaParte(c.item, c.familia), *c.chave);
        }
    }
    // Reading only the last five characters still finds a short code.
    EXPECT_EQ(listas::codigoDoItem(listas::itemCodificado(QStringLiteral("X"), 42), 5), 42);
}

class ContasPagar : public ContasPagarFixture {
protected:
    // Reads one column of the instalment grid from row 1 through maxRows. A grid without
    // instalments gives an empty list, which is what the zero-value case of the split expects.
    QStringList coluna(Form_contas_pagar* w, int col) {
        QStringList textos;
        for (int r = 1; r <= w->grid_parcelas->maxRows(); ++r)
            textos << w->grid_parcelas->text(r, col);
        return textos;
    }
    // Counts the rows of a table, by default the payables titles. The name goes into the SQL as
    // text, so pass only fixed table names. Although it shares its name with the namespace
    // titulos, calls such as titulos::validarNovo still compile in the tests, because lookup
    // before :: ignores functions.
    qint64 titulos(const char* tabela = "N_CONTA_PAGAR") {
        return contar(fin(), QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(tabela));
    }
};

TEST_F(ContasPagar, DividirMostraAsParcelasDoValorLiquido) {
    // The net value (value less discount) is split in cents and the leftover goes to the first
    // instalment: 100.00 in 3 gives 33.34, 33.33 and 33.33. With a discount, 100.00 - 10.00 =
    // 90.00 in 4 gives 22.50 each. An empty count becomes 1, and a zero value leaves the grid
    // empty.
    const struct {
        const char* valor;
        const char* desconto;
        const char* parcelas;
        // The rows show the steps in use: index 0 puts all instalments on today, index 1 spaces
        // them 30 days apart and index 5 spaces them 15 days apart, the first falling one step
        // after today.
        int intervalo; // index in Combo1(3)
        QStringList valores;
        QList<int> dias; // after today, per instalment
        const char* parcelasDepois;
    } casos[] = {
        {"100.00", "", "3", 0, {"33.34", "33.33", "33.33"}, {0, 0, 0}, "3"},
        {"100.00", "10.00", "4", 5, {"22.50", "22.50", "22.50", "22.50"}, {15, 30, 45, 60}, "4"},
        {"300", "", "", 1, {"300.00"}, {30}, "1"},
        {"1000,00", "100", "2", 1, {"450.00", "450.00"}, {30, 60}, "2"},
        {"0", "", "3", 0, {}, {}, "3"},
    };
    Form_contas_pagar* w = abrirJanela();
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.valor) + " / " + c.parcelas);
        w->Command1[0]->click();
        w->Combo1[3]->setCurrentIndex(c.intervalo);
        // Qt emits activated only for a choice made by the user, not for setCurrentIndex, so the
        // signal is sent by hand to reach the window's handler.
        emit w->Combo1[3]->activated(c.intervalo);
        digitar(w->Text1[5], QString::fromLatin1(c.desconto));
        w->Text1[3]->setText(QString::fromLatin1(c.parcelas));
        // The value is entered last, when interval, discount and count are already in place, so
        // the grid read below must reflect all four.
        digitar(w->Text1[4], QString::fromLatin1(c.valor));
        EXPECT_EQ(coluna(w, 2), c.valores);
        // Nothing has been paid yet, so what remains of each instalment equals its value.
        EXPECT_EQ(coluna(w, 6), c.valores); // "Resta"
        QStringList vencimentos;
        // The expected dates are counted from today and written in the window's own date format,
        // as the grid is compared as text.
        for (int d : c.dias)
            vencimentos << data(hoje().addDays(d));
        EXPECT_EQ(coluna(w, 3), vencimentos);
        EXPECT_EQ(w->Text1[3]->text(), QString::fromLatin1(c.parcelasDepois));
    }
}

TEST_F(ContasPagar, ValorDigitadoComVirgulaFicaComPonto) {
    Form_contas_pagar* w = abrirJanela();
    w->Command1[0]->click();
    // Value and discount share the same rule: the comma is accepted, the text is rewritten with a
    // point and filled up to two decimals, so 1500,5 becomes 1500.50.
    for (int campo : {4, 5}) {
        digitar(w->Text1[campo], QStringLiteral("1500,5"));
        EXPECT_EQ(w->Text1[campo]->text(), QStringLiteral("1500.50"));
    }
    // An emptied discount must stay empty and not turn into 0.00.
    digitar(w->Text1[5], QString());
    EXPECT_TRUE(w->Text1[5]->text().isEmpty());
}

TEST_F(ContasPagar, ListasDoPlanoDaFamiliaESuasSubContas) {
    fin().exec(QStringLiteral("INSERT INTO PLANO_CONTAS (DESCRICAO, TIPO, INATIVO) VALUES "
                              "('GERAL', 0, 0)"));
    const struct {
        // Mode -1 opens the payables family and mode 0 the receivables. The plan GERAL, inserted
        // with TIPO 0, has to appear in both, while the other plans belong to one family.
        int modo;
        QStringList planos;
    } casos[] = {
        {-1, {QStringLiteral("DESPESAS FIXAS"), QStringLiteral("GERAL")}},
        {0, {QStringLiteral("GERAL"), QStringLiteral("VENDAS A PRAZO")}},
    };
    for (const auto& c : casos) {
        Form_contas_pagar* w = abrirJanela(c.modo);
        QStringList planos;
        // Starts at 1 because item 0 is the prompt, which is checked on its own below. Only the
        // visible text is compared, since the items also carry a code.
        for (int i = 1; i < w->Combo1[0]->count(); ++i)
            planos << listas::textoDoItem(w->Combo1[0]->itemText(i));
        EXPECT_EQ(planos, c.planos);
        EXPECT_EQ(w->Combo1[0]->itemText(0), QStringLiteral("(Selecione o plano de contas)"));
        w->close();
    }
    // A plan without sub-accounts offers none of another plan's.
    Form_contas_pagar* w = abrirJanela();
    w->Command1[0]->click();
    escolherItem(w->Combo1[0], QStringLiteral("DESPESAS FIXAS"));
    // The prompt plus one sub-account. Without this check the later count of 1 could pass just
    // because the list had never been filled.
    ASSERT_EQ(w->Combo1[1]->count(), 2);
    escolherItem(w->Combo1[0], QStringLiteral("GERAL"));
    EXPECT_EQ(w->Combo1[1]->count(), 1);
    EXPECT_EQ(w->Combo1[1]->currentText(), QStringLiteral("(Selecione a Sub conta)"));
}

TEST_F(ContasPagar, GravarConfereOsCamposNaOrdemENaoGravaNada) {
    Form_contas_pagar* w = abrirJanela();
    w->Command1[0]->click();
    const QString titulo = QStringLiteral("TorvaleQX");
    // Each step fills what the previous message asked for.
    const struct {
        // Run before the save click of its step. What it fills stays for the later steps, so the
        // rows depend on their order and cannot be moved or dropped alone.
        std::function<void()> preencher;
        QString mensagem;
        QWidget* foco;
    } passos[] = {
        {[] {}, QStringLiteral("Preencha todos os campos obrigatórios"), w->Text1[0]},
        {[&] {
             w->Text1[0]->setText(QStringLiteral("55"));
             w->Text1[2]->setText(QStringLiteral("luz"));
             w->Text1[3]->setText(QStringLiteral("2"));
         },
         QStringLiteral("Preencha todos os campos obrigatórios"), w->Text1[4]},
        {[&] { digitar(w->Text1[4], QStringLiteral("80")); },
         QStringLiteral("Escolha um plano de contas"), w->Combo1[0]},
        {[&] { escolherItem(w->Combo1[0], QStringLiteral("DESPESAS FIXAS")); },
         QStringLiteral("Escolha uma sub conta"), w->Combo1[1]},
        {[&] { escolherItem(w->Combo1[1], QStringLiteral("ALUGUEL")); },
         QStringLiteral("Selecione o Fornecedor"), w->Combo1[2]},
        {[&] { escolherItem(w->Combo1[2], QStringLiteral("ATACADO BOM")); },
         QStringLiteral("Selecione a forma de pagamento"), w->Combo1[4]},
    };
    for (const auto& p : passos) {
        SCOPED_TRACE(p.mensagem.toStdString());
        p.preencher();
        // Cleared before the click so that the messages compared below come from this attempt
        // alone.
        dialogos().clear();
        w->Command1[1]->click();
        // The whole list is compared, so a refusal must show exactly one message and stop at the
        // first problem. It is an ASSERT because the next lines take the last message, and the
        // later steps build on this one.
        ASSERT_EQ(dialogos().texts(), QStringList{p.mensagem});
        EXPECT_EQ(dialogos().messages.last().icon, Dialogs::Icon::Warning);
        EXPECT_EQ(dialogos().messages.last().title, titulo);
        EXPECT_EQ(titulos(), 0);
    }
    // The form is now complete, so each refusal below comes from the one field that is spoiled.
    escolherItem(w->Combo1[4], QStringLiteral("BOLETO"));

    // Then what the data would not hold, each named with its field.
    const struct {
        // The index of the field in Text1. The rows give a day that does not exist, a total of
        // zero, a discount of 90 on a total of 80, and a count of zero.
        int campo;
        const char* texto;
    } recusas[] = {{1, "31/02/2026"}, {4, "0"}, {5, "90"}, {3, "0"}};
    for (const auto& r : recusas) {
        SCOPED_TRACE(r.texto);
        // Kept and put back at the end of the pass, so that one bad field does not hide the next.
        const QString antes = w->Text1[r.campo]->text();
        w->Text1[r.campo]->setText(QString::fromLatin1(r.texto));
        // Pins the total at 80.00, so that the discount of 90 is larger than it.
        if (r.campo == 5) w->Text1[4]->setText(QStringLiteral("80.00"));
        // The expected message comes from the validation function itself, fed with the same four
        // texts. The test thus checks that the window shows that message and saves nothing, and
        // the wording can change without touching it.
        const auto esperada = titulos::validarNovo(w->Text1[1]->text(), w->Text1[4]->text(),
                                                   w->Text1[5]->text(), w->Text1[3]->text());
        // The result is dereferenced below, so the test must stop here if the function finds
        // nothing to refuse.
        ASSERT_TRUE(esperada.has_value());
        dialogos().clear();
        w->Command1[1]->click();
        EXPECT_EQ(dialogos().texts(), QStringList{esperada->mensagem});
        EXPECT_EQ(dialogos().messages.last().title, titulo);
        EXPECT_EQ(titulos(), 0);
        // The instalment table is counted as well as the title table, so a half-written title
        // would be noticed.
        EXPECT_EQ(titulos("CONTA_PAGAR"), 0);
        w->Text1[r.campo]->setText(antes);
    }
    EXPECT_TRUE(auditoria().isEmpty());
}

// Typed by keys: a net that cannot give each instalment a cent is refused, as an instalment of
// 0.00 could never be paid and its title would stay open, then overdue, for good.
TEST_F(ContasPagar, LiquidoSemUmCentavoPorParcelaNaoGrava) {
    Form_contas_pagar* w = abrirJanela();
    kv::test::abrirJanela(w);
    // Picks the first item that begins with the given text, because the rest of an item is padding
    // and its key. If none matches, the test is marked as failed but runs on.
    const auto escolher = [](QComboBox* caixa, const QString& inicio) {
        for (int i = 0; i < caixa->count(); ++i)
            if (caixa->itemText(i).startsWith(inicio))
                return escolherNaCaixa(caixa, caixa->itemText(i));
        ADD_FAILURE() << inicio.toStdString();
    };
    // In cents: 2 over 3 instalments is too little, so the count is refused. 10000 - 10000 leaves
    // nothing, so the discount is refused. 10000 - 9999 = 1 cent over 2 is again refused at the
    // count. 3 - 1 = 2 cents over 2 is the smallest net that still saves, one cent each.
    const struct {
        const char *valor, *desconto, *parcelas;
        int campo; // the field refused; 0: saved
    } casos[] = {
        {"0,02", "", "3", 3},
        {"100", "100", "2", 5},
        {"100,00", "99,99", "2", 3},
        {"0,03", "0,01", "2", 0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.valor) + " - " + c.desconto + " / " + c.parcelas);
        clicar(w, QStringLiteral("&Novo"));
        digitarNaCaixa(w->Text1[0], QStringLiteral("56"));
        digitarNaCaixa(w->Text1[2], QStringLiteral("luz"));
        digitarNaCaixa(w->Text1[3], QString::fromLatin1(c.parcelas));
        digitarNaCaixa(w->Text1[4], QString::fromLatin1(c.valor));
        digitarNaCaixa(w->Text1[5], QString::fromLatin1(c.desconto));
        escolher(w->Combo1[0], QStringLiteral("DESPESAS FIXAS"));
        escolher(w->Combo1[1], QStringLiteral("ALUGUEL"));
        escolher(w->Combo1[2], QStringLiteral("ATACADO BOM"));
        escolher(w->Combo1[4], QStringLiteral("BOLETO"));
        dialogos().clear();
        const qint64 antes = titulos("CONTA_PAGAR");
        clicar(w, QStringLiteral("&Gravar"));
        // Stops before first() and last() are used, since neither may be called on an empty list.
        ASSERT_FALSE(dialogos().messages.isEmpty());
        if (c.campo == 0) {
            EXPECT_EQ(dialogos().texts().first(), QStringLiteral("Lançamento efetuado!"));
            // The cent is bound through the same conversion to the database form as stored values,
            // so the comparison does not depend on how money is kept.
            EXPECT_EQ(contar(fin(),
                             QStringLiteral("SELECT COUNT(*) FROM CONTA_PAGAR WHERE "
                                            "VALOR = ?"),
                             {Money::fromCents(1).toDb()}),
                      2);
            // The checks below describe a refusal and do not apply to the case that was saved.
            continue;
        }
        EXPECT_EQ(dialogos().messages.last().icon, Dialogs::Icon::Warning);
        EXPECT_EQ(foco(), w->Text1[c.campo]);
        EXPECT_EQ(titulos("CONTA_PAGAR"), antes);
    }
    // Four attempts leave one title: only the last row may have written anything.
    EXPECT_EQ(titulos(), 1);
}

TEST_F(ContasPagar, GravarNovoTituloNasDuasFamilias) {
    const struct {
        // The same steps run once per family. The rest of the row names the tables, the party's
        // columns, its key and the audit text, which differ between the two.
        int modo;
        const char* tabela;
        const char* parcelas;
        const char* colunaId;
        const char* colunaDesc;
        QString id;
        QString parte;
        QString auditoria;
    } casos[] = {
        {-1, "N_CONTA_PAGAR", "CONTA_PAGAR", "FORNECEDOR_ID", "FORNECEDOR_DESCRICAO",
         QStringLiteral("12.345.678/0001-90"), QStringLiteral("ATACADO BOM"),
         QStringLiteral("Lançou Contas a pagar ref. ao titulo 1234")},
        {0, "N_CONTAS_RECEBER", "CONTA_RECEBER", "CLIENTE_ID", "CLIENTE_DESCRICAO",
         QStringLiteral("77"), QStringLiteral("MARIA DA SILVA"),
         QStringLiteral("Lançou Contas a Receber ref. ao titulo 1234")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.tabela);
        Form_contas_pagar* w = abrirJanela(c.modo);
        preencherNovo(w, QStringLiteral("1234"), QStringLiteral("100"), QStringLiteral("3"));
        // The discount is entered after the value, so the instalments must be split again: (100 -
        // 10) / 3 = 30.00 each, the 3000 cents expected below.
        digitar(w->Text1[5], QStringLiteral("10"));
        w->Text1[6]->setText(QStringLiteral("pagar no banco"));
        dialogos().clear();
        w->Command1[1]->click();
        EXPECT_EQ(dialogos().texts(), QStringList{QStringLiteral("Lançamento efetuado!")});

        // Table and column names cannot be bound as query parameters, so they are put in with
        // arg(). They come from the rows above, not from input.
        QSqlQuery q = fin().query(
            QStringLiteral("SELECT INDICE, TITULO, PLANO_CONTAS_DESCRICAO, SUB_CONTAS_DESCRICAO, "
                           "%1, %2, DATA, DESCRICAO, PARCELAMENTO, VALOR_TOTAL, DESCONTO, OBS, "
                           "STATUS, VENCIMENTO, FORMA_PAGAMENTO FROM %3")
                .arg(QLatin1String(c.colunaId), QLatin1String(c.colunaDesc),
                     QLatin1String(c.tabela)));
        ASSERT_TRUE(q.next());
        // The key that ties the title to its instalments and to its line on the search page.
        const qint64 indice = q.value(0).toLongLong();
        EXPECT_EQ(q.value(1).toString(), QStringLiteral("1234"));
        EXPECT_FALSE(q.value(2).toString().isEmpty());
        EXPECT_FALSE(q.value(3).toString().isEmpty());
        EXPECT_EQ(q.value(4).toString(), c.id);
        EXPECT_EQ(q.value(5).toString(), c.parte);
        EXPECT_EQ(q.value(6).toString(), hoje().toString(Qt::ISODate));
        EXPECT_EQ(q.value(7).toString(), QStringLiteral("ALUGUEL DA LOJA"));
        EXPECT_EQ(q.value(8).toInt(), 3);
        // The title keeps the gross value and the discount apart. Only the instalments carry the
        // net.
        EXPECT_EQ(Money::fromDb(q.value(9)), Money::fromReais(100));
        EXPECT_EQ(Money::fromDb(q.value(10)), Money::fromReais(10));
        EXPECT_EQ(q.value(11).toString(), QStringLiteral("pagar no banco"));
        EXPECT_EQ(q.value(12).toString(), QStringLiteral("ABERTO"));
        EXPECT_EQ(q.value(13).toString(), hoje().toString(Qt::ISODate));
        EXPECT_GT(q.value(14).toLongLong(), 0);
        // One save must make exactly one title. The instalments are checked the same way after the
        // loop.
        EXPECT_FALSE(q.next());

        QSqlQuery p = fin().query(QStringLiteral("SELECT PARCELA, VALOR, STATUS FROM %1 WHERE "
                                                 "INDICE = ? ORDER BY PARCELA")
                                      .arg(QLatin1String(c.parcelas)),
                                  {indice});
        for (int k = 1; k <= 3; ++k) {
            ASSERT_TRUE(p.next());
            EXPECT_EQ(p.value(0).toInt(), k);
            EXPECT_EQ(Money::fromDb(p.value(1)), Money::fromCents(3000));
            EXPECT_EQ(p.value(2).toString(), QStringLiteral("ABERTO"));
        }
        EXPECT_FALSE(p.next());
        EXPECT_EQ(auditoria().last(), c.auditoria);

        // The search page shows the title just saved.
        EXPECT_TRUE(w->paginaPesquisa());
        EXPECT_EQ(w->Text1[7]->text(), QStringLiteral("1234"));
        EXPECT_EQ(w->grid_pesquisa->text(1, 1), QStringLiteral("1234"));
        EXPECT_EQ(w->grid_pesquisa->text(1, 10), QString::number(indice));
        // Saving is switched off once the title is stored, so a second click cannot enter it
        // again.
        EXPECT_FALSE(w->Command1[1]->isEnabled());
        w->close();
    }
}

TEST_F(ContasPagar, EdicaoGravaOsCamposDescritivosEOsVencimentosPorParcela) {
    // 90.00 in 3 gives instalments of 30.00, so the payment just below settles the first one
    // completely and leaves two open.
    const qint64 indice = semear(QStringLiteral("900"), Money::fromReais(90), 3);
    ASSERT_EQ(
        titulos::baixar(fin(), Familia::Pagar, indice, 1, Money::fromReais(30), hoje(), hoje())
            .estado,
        titulos::ResultadoBaixa::Estado::Gravada);
    Form_contas_pagar* w = abrirJanela();
    abrirTitulo(w, indice);
    ASSERT_TRUE(w->editando());
    EXPECT_EQ(w->Command1[3]->text(), QStringLiteral("Voltar"));
    // Number, date, count, value and discount are locked while editing, as is the interval list.
    // The description and the note stay open and are changed below.
    for (int campo : {0, 1, 3, 4, 5})
        EXPECT_FALSE(w->Text1[campo]->isEnabled()) << campo;
    EXPECT_FALSE(w->Combo1[3]->isEnabled());
    EXPECT_EQ(listas::textoDoItem(w->Combo1[2]->currentText()), QStringLiteral("ATACADO BOM"));

    w->Text1[2]->setText(QStringLiteral("aluguel de março"));
    w->Text1[6]->setText(QStringLiteral("nova obs"));
    // The supplier is also replaced, to check that its key and its name are rewritten together.
    escolherItem(w->Combo1[2], QStringLiteral("DISTRIBUIDORA SUL"));
    // The grid's rows in another order than the instalments': dates go by PARCELA.
    w->grid_parcelas->sortByColumn(1, Qt::DescendingOrder);
    const QDate novo2 = hoje().addDays(40), novo3 = hoje().addDays(70);
    for (int r = 1; r <= 3; ++r) {
        // The instalment number is read from the row itself. After the descending sort the first
        // row is instalment 3, so saving by row position would swap the dates of 1 and 3.
        const int parcela = w->grid_parcelas->text(r, 1).toInt();
        // Instalment 1 is given a new date on purpose: it is paid, so the save must ignore it.
        const QDate d = parcela == 1 ? hoje().addDays(99) : parcela == 2 ? novo2 : novo3;
        w->grid_parcelas->setText(r, 3, data(d));
    }
    dialogos().clear();
    w->Command1[1]->click();
    EXPECT_EQ(dialogos().texts(), QStringList{QStringLiteral("Edição concluida!")});
    EXPECT_EQ(auditoria().last(), QStringLiteral("Edição no Contas a pagar ref. ao titulo 900"));

    QSqlQuery q = fin().query(
        QStringLiteral("SELECT TITULO, DATA, PARCELAMENTO, VALOR_TOTAL, STATUS, DESCRICAO, OBS, "
                       "FORNECEDOR_ID, FORNECEDOR_DESCRICAO, VENCIMENTO FROM N_CONTA_PAGAR "
                       "WHERE INDICE = ?"),
        {indice});
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), QStringLiteral("900"));
    EXPECT_EQ(q.value(1).toString(), hoje().toString(Qt::ISODate));
    EXPECT_EQ(q.value(2).toInt(), 3);
    EXPECT_EQ(Money::fromDb(q.value(3)), Money::fromReais(90));
    EXPECT_EQ(q.value(4).toString(), QStringLiteral("ABERTO"));
    // The description is stored in capitals, accented letters included, while the note below keeps
    // its case.
    EXPECT_EQ(q.value(5).toString(), QStringLiteral("ALUGUEL DE MARÇO"));
    EXPECT_EQ(q.value(6).toString(), QStringLiteral("nova obs"));
    EXPECT_EQ(q.value(7).toString(), QStringLiteral("98765432000110"));
    EXPECT_EQ(q.value(8).toString(), QStringLiteral("DISTRIBUIDORA SUL"));
    // The title's own due date follows the instalments: with the first one paid, it is the new
    // date of the second.
    EXPECT_EQ(q.value(9).toString(), novo2.toString(Qt::ISODate));
    const QStringList vencimentos =
        fin().textos(QStringLiteral("SELECT VENCIMENTO FROM CONTA_PAGAR WHERE INDICE = ? "
                                    "ORDER BY PARCELA"),
                     {indice});
    // Instalment 1 is paid and keeps its date.
    EXPECT_EQ(vencimentos, (QStringList{hoje().addDays(30).toString(Qt::ISODate),
                                        novo2.toString(Qt::ISODate), novo3.toString(Qt::ISODate)}));
    EXPECT_FALSE(w->editando());
    EXPECT_FALSE(w->Command1[1]->isEnabled());
}

TEST_F(ContasPagar, RepasseDaNotaGravaOTituloEVoltaAoEstoque) {
    RunState& s = app().state;
    s.modo_contas_pagar = -1;
    // The window is fetched and filled before it is shown, as the hand-over needs. What is set
    // here must survive its opening.
    auto* w = app().windows().get<Form_contas_pagar>(QStringLiteral("Form_contas_pagar"));
    w->Listar_Fornecedor();
    w->Text1[0]->setText(QStringLiteral("4321"));
    w->Text1[1]->setText(data(hoje()));
    w->Text1[2]->setText(QStringLiteral("Entrada Nfe 4321"));
    w->Text1[4]->setText(QStringLiteral("250.00"));
    w->Text1[5]->clear();
    w->Text1[6]->clear();
    w->selecionarFornecedor(QStringLiteral("12345678000190"));
    s.nota_para_contas_pagar = QStringLiteral("-1");
    // Each supplier once, however often the list was filled.
    EXPECT_EQ(w->Combo1[2]->count(), 3);
    EXPECT_EQ(listas::textoDoItem(w->Combo1[2]->currentText()), QStringLiteral("ATACADO BOM"));

    bool novoDesligado = false;
    // showModal below does not return until the window closes, so the user's steps are queued
    // first and run inside its event loop.
    QTimer::singleShot(0, [&] {
        novoDesligado = !w->Command1[0]->isEnabled();
        escolherItem(w->Combo1[0], QStringLiteral("DESPESAS FIXAS"));
        escolherItem(w->Combo1[1], QStringLiteral("ALUGUEL"));
        escolherItem(w->Combo1[4], QStringLiteral("BOLETO"));
        // Entering the count splits the 250.00 handed over into two instalments, which are counted
        // at the end.
        digitar(w->Text1[3], QStringLiteral("2"));
        w->Command1[1]->click();
    });
    // Nothing in the queued steps closes the window. After a hand-over the save itself must do so,
    // or this call would not return.
    app().windows().showModal(QStringLiteral("Form_contas_pagar"));
    s.nota_para_contas_pagar = QStringLiteral("0");
    // Qt holds back a deleteLater until control returns to the event loop. Sending those events
    // now destroys the closed window, so that loaded() can be checked below.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    EXPECT_TRUE(novoDesligado);
    EXPECT_EQ(fin().textos(QStringLiteral("SELECT FORNECEDOR_ID FROM N_CONTA_PAGAR WHERE "
                                          "TITULO = '4321'")),
              QStringList{QStringLiteral("12.345.678/0001-90")});
    EXPECT_EQ(contar(fin(), QStringLiteral("SELECT COUNT(*) FROM CONTA_PAGAR")), 2);
    EXPECT_EQ(app().windows().loaded(QStringLiteral("Form_contas_pagar")), nullptr);
    // The hand-over goes back to the stock window, not to the finance one.
    EXPECT_EQ(estoqueMostrado, 1);
    EXPECT_EQ(financMostrado, 0);
}

TEST_F(ContasPagar, RepasseComCnpjDesconhecidoPedeOFornecedor) {
    RunState& s = app().state;
    s.modo_contas_pagar = -1;
    auto* w = app().windows().get<Form_contas_pagar>(QStringLiteral("Form_contas_pagar"));
    w->Listar_Fornecedor();
    w->Text1[0]->setText(QStringLiteral("4322"));
    w->Text1[1]->setText(data(hoje()));
    w->Text1[2]->setText(QStringLiteral("Entrada Nfe 4322"));
    w->Text1[4]->setText(QStringLiteral("99.00"));
    w->Text1[3]->setText(QStringLiteral("1"));
    // No supplier has this key, so the list must stay on its prompt and not fall on some other
    // supplier.
    w->selecionarFornecedor(QStringLiteral("11.111.111/0001-11"));
    EXPECT_EQ(w->Combo1[2]->currentText(), QStringLiteral("Selecione o Fornecedor"));
    s.nota_para_contas_pagar = QStringLiteral("-1");
    QTimer::singleShot(0, [&] {
        escolherItem(w->Combo1[0], QStringLiteral("DESPESAS FIXAS"));
        escolherItem(w->Combo1[1], QStringLiteral("ALUGUEL"));
        escolherItem(w->Combo1[4], QStringLiteral("BOLETO"));
        w->Command1[1]->click();
        // The refused save leaves the window open, so it has to be closed here for showModal to
        // return.
        w->close();
    });
    app().windows().showModal(QStringLiteral("Form_contas_pagar"));
    s.nota_para_contas_pagar = QStringLiteral("0");
    EXPECT_TRUE(dialogos().shown(QStringLiteral("Selecione o Fornecedor")));
    EXPECT_EQ(titulos(), 0);
}

TEST_F(ContasPagar, ModosDoMenuEMarcaDeListagemUsadaUmaVez) {
    // An open title due yesterday becomes overdue when the window loads; one due today not.
    const qint64 ontem = semear(QStringLiteral("1"), Money::fromReais(10), 1);
    const qint64 hojeIdx = semear(QStringLiteral("2"), Money::fromReais(10), 1);
    // The due date is changed directly in the table, with the status left as it was, so only the
    // loading of the window can turn it to overdue.
    fin().exec(QStringLiteral("UPDATE N_CONTA_PAGAR SET VENCIMENTO = ? WHERE INDICE = ?"),
               {hoje().addDays(-1).toString(Qt::ISODate), ontem});
    fin().exec(QStringLiteral("UPDATE N_CONTA_PAGAR SET VENCIMENTO = ? WHERE INDICE = ?"),
               {hoje().toString(Qt::ISODate), hojeIdx});

    const struct {
        const char* menu;
        bool pesquisa;
        const char* legenda;
        const char* parte;
    } casos[] = {
        {"Lista&gens|Contas a &Pagar", true, "Contas a pagar", "Fornecedor"},
        {"&Lançamentos|Contas a &Pagar", false, "Contas a pagar", "Fornecedor"},
        {"Lista&gens|Contas a &Receber", true, "Contas a Receber", "Cliente"},
        {"&Lançamentos|Contas a &Receber", false, "Contas a Receber", "Cliente"},
    };
    int vezes = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.menu);
        // Starts as the opposite of what is expected, so the check fails if the queued steps never
        // run.
        bool pesquisa = !c.pesquisa;
        QString legenda, parte;
        // Queued before the menu is used, because the window opens modally from it. The values are
        // copied out here, as the window is gone by the time they are compared.
        QTimer::singleShot(0, [&] {
            auto* w = janela<Form_contas_pagar>(QStringLiteral("Form_contas_pagar"));
            // Inside a lambda an ASSERT leaves only the lambda, not the test. It still protects
            // the lines below from a null window.
            ASSERT_NE(w, nullptr);
            pesquisa = w->paginaPesquisa();
            legenda = w->windowTitle();
            parte = w->Label1[4]->text();
            w->Command1[3]->click();
        });
        menuFinanceiro(QString::fromUtf8(c.menu));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(pesquisa, c.pesquisa);
        EXPECT_EQ(legenda, QLatin1String(c.legenda));
        EXPECT_EQ(parte, QLatin1String(c.parte));
        // The listing flag must be back at 0 after each opening. If it stayed set, the entry cases
        // that follow a listing case would open on the search page.
        EXPECT_EQ(app().state.modo_listagem_financeiro, 0);
        EXPECT_EQ(financMostrado, ++vezes);
        // Hidden again so that the next pass counts a fresh showing of the finance window.
        app().windows().hide(QStringLiteral("financ"));
    }
    EXPECT_EQ(fin().textos(QStringLiteral("SELECT STATUS FROM N_CONTA_PAGAR ORDER BY INDICE")),
              (QStringList{QStringLiteral("ATRASADO"), QStringLiteral("ABERTO")}));
}

TEST_F(ContasPagar, OperadorSomenteLeituraNaoAlteraNada) {
    const qint64 indice = semear(QStringLiteral("700"), Money::fromReais(50), 1);
    // Level 0 is the operator who may only read. It is set before the window opens, as is the flag
    // that makes it start on the search page.
    app().state.nivel_operador = 0;
    app().state.modo_listagem_financeiro = -1;
    Form_contas_pagar* w = abrirJanela();
    EXPECT_TRUE(w->paginaPesquisa());
    abrirTitulo(w, indice);
    QPushButton* const botoes[] = {w->Command1[0], w->Command1[1], w->Command1[4], w->Command2[0],
                                   w->Command2[1]};
    for (QPushButton* b : botoes)
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();

    // Even a button switched on refuses (an unscripted question would be answered Yes).
    for (QPushButton* b : botoes) {
        // Qt ignores click() on a disabled button, so each one is enabled first. This reaches the
        // handler, which must check the operator's rights by itself.
        b->setEnabled(true);
        b->click();
    }
    // The same attempt with an amount filled in, so that a refusal cannot be put down to an empty
    // field. No row may appear in P_CONTA_PAGAR.
    w->Text3->setText(QStringLiteral("10"));
    w->Command4[0]->setEnabled(true);
    w->Command4[0]->click();
    w->Option2[1]->setChecked(true);
    w->Command4[2]->click();
    // Exactly the seeded title remains, so nothing was added and nothing deleted. The description
    // checked below shows that it was not edited either.
    EXPECT_EQ(contar(fin(), QStringLiteral("SELECT COUNT(*) FROM N_CONTA_PAGAR")), 1);
    EXPECT_EQ(contar(fin(), QStringLiteral("SELECT COUNT(*) FROM P_CONTA_PAGAR")), 0);
    EXPECT_EQ(fin().textos(QStringLiteral("SELECT DESCRICAO FROM N_CONTA_PAGAR")),
              QStringList{QStringLiteral("SEMEADO")});
    EXPECT_TRUE(auditoria().isEmpty());
}

} // namespace
} // namespace kv::test
