/*
 * Checks how receivables are listed, received, printed and named for export. The tests insert rows
 * directly, call listarContasReceber or receberConta, then read the tables back as text lines and
 * compare them. A receipt touches CRECEBER, FLUXO, MOVIMENTO, CONTAS and the audit together, so
 * the refusal and failure tests compare a snapshot of all five taken before the call with one
 * taken after it. The printing and file name tests work on plain values. Stored amounts are
 * integers with four decimals, so 100.00 is 1000000.
 */
#include "finance/recebimento.h"

#include "finance/financeiro_fixture.h"
#include "support/banco_teste.h"
#include "support/impressora_gravada.h"
#include "support/linhas_teste.h"

namespace kv::test {
namespace {

std::string txtRecebimento(const QStringList& l) {
    return l.join('\n').toStdString();
}

class RecebimentoTest : public FinanceiroFixture {
protected:
    // The base set-up runs first because conta() writes through mercado(). CAIXA starts at 500000,
    // which is 50.00, while BANCO starts with a null balance, so the receipt tests cover adding to
    // an amount and adding to nothing.
    void SetUp() override {
        FinanceiroFixture::SetUp();
        caixa = conta(QStringLiteral("01"), QStringLiteral("CAIXA"), QVariant(500000));
        banco = conta(QStringLiteral("2"), QStringLiteral("BANCO"),
                      QVariant(QMetaType(QMetaType::LongLong)));
    }

    // Returns the ID the database gave the new account. The balance is a QVariant so that a null
    // can be stored as well as a number in database units.
    qint64 conta(const QString& codigo, const QString& descricao, const QVariant& saldo) {
        return mercado()
            .scalar(QStringLiteral("INSERT INTO CONTAS (Codigo, descricao, SALDO, debitocredito) "
                                   "VALUES (?, ?, ?, '0') RETURNING ID"),
                    {codigo, descricao, saldo})
            .toLongLong();
    }
    // Returns the key of the new row. Amounts are decimal text passed through Money, so "20.5" is
    // stored as 205000. The default valorPago of 0 leaves the row unpaid; the tests pass the full
    // amount to make it already received.
    qint64 receber(const QString& vencimento, const QString& descricao, const QString& valor,
                   const QString& valorPago = QStringLiteral("0"),
                   const QVariant& indice = QVariant(QMetaType(QMetaType::LongLong))) {
        return mercado()
            .scalar(QStringLiteral("INSERT INTO CRECEBER (DATAVENCIMENTO, DESCRICAO, VALOR, "
                                   "VALORPAGO, INDICERECEBER) VALUES (?, ?, ?, ?, ?) "
                                   "RETURNING chaveprimaria"),
                    {vencimento, descricao, Money::readNumber(valor).toDb(),
                     Money::readNumber(valorPago).toDb(), indice})
            .toLongLong();
    }
    // The id must exist, because the result of the lookup is dereferenced directly. A test that
    // needs a missing account changes the id of a valid Conta afterwards.
    Conta contaDe(qint64 id) { return *contaPorId(mercado(), id); }

    // Columns come back joined by '|' and a null reads as "nulo". Ordering by key puts the
    // remainder of a partial receipt after the row it came from.
    QStringList creceber() {
        return linhasDaConsulta(mercado(), QStringLiteral("SELECT chaveprimaria, DATAVENCIMENTO, "
                                                          "DESCRICAO, VALOR, DATAPAGAMENTO, "
                                                          "VALORPAGO, BAIXA, INDICERECEBER "
                                                          "FROM CRECEBER ORDER BY chaveprimaria"));
    }
    QStringList fluxo() {
        return linhasDaConsulta(mercado(), QStringLiteral("SELECT DATA, DESCRICAO, VALOR, "
                                                          "CODIGO_CONTA, SAIDAENTRADA FROM FLUXO "
                                                          "ORDER BY ID"));
    }
    // The credited account appears on the destination side, by code and description, while the
    // origin holds code 0 and the receipt's text.
    QStringList movimento() {
        return linhasDaConsulta(mercado(),
                                QStringLiteral("SELECT data, codigoorigem, descricaoorigem, "
                                               "codigodestino, descricaodestino, valor, historico, "
                                               "CODIGO_CONTA FROM MOVIMENTO ORDER BY ID"));
    }
    QStringList saldos() {
        return linhasDaConsulta(mercado(),
                                QStringLiteral("SELECT Codigo, SALDO FROM CONTAS ORDER BY ID"));
    }
    // Everything a receipt writes, to show that a refusal wrote nothing.
    QStringList tudo() { return creceber() + fluxo() + movimento() + saldos() + auditoria(); }

    qint64 caixa = 0;
    qint64 banco = 0;
};

TEST_F(RecebimentoTest, ListsTheOpenReceivablesOfThePeriodByDueDateWithTheirTotal) {
    const qint64 a = receber("2026-03-05", "12-JOSE", "100");
    const qint64 b = receber("2026-03-01", "7-MARIA", "20.5");
    receber("2026-03-02", "PAGA", "30", "30"); // received
    receber("2026-03-03", "ZERO", "0");        // nothing owed
    receber("2026-03-04", "", "40");           // no description
    receber("2026-02-28", "ANTES", "50");      // before the period
    receber("2026-04-01", "DEPOIS", "60");     // after it
    const qint64 c = receber("2026-03-31", "50% DESC_X", "1.25");

    const ListagemReceber l =
        listarContasReceber(mercado(), QDate(2026, 3, 1), QDate(2026, 3, 31), {});
    QStringList linhas;
    for (const QStringList& r : l.linhas)
        linhas << r.join('|');
    // A listed row has seven fields: date, description, amount, three that are empty here, and the
    // key last, which identifies the row for a later receipt.
    EXPECT_EQ(txtRecebimento(linhas),
              txtRecebimento({"01/03/2026|7-MARIA|20.50||||" + QString::number(b),
                              "05/03/2026|12-JOSE|100.00||||" + QString::number(a),
                              "31/03/2026|50% DESC_X|1.25||||" + QString::number(c)}));
    EXPECT_EQ(l.total.toString(), "121.75");

    // An invalid period lists nothing; a period without open rows neither.
    EXPECT_TRUE(listarContasReceber(mercado(), QDate(), QDate(2026, 3, 31), {}).linhas.empty());
    const ListagemReceber vazia =
        listarContasReceber(mercado(), QDate(2026, 5, 1), QDate(2026, 5, 31), {});
    EXPECT_TRUE(vazia.linhas.empty());
    EXPECT_TRUE(vazia.total.isZero());
}

// The filter is trimmed and taken literally. Were '%' a wildcard, "50%" would also find "500 A
// VISTA", and with '_' as one "O_" would match the "OS" in JOSE. Case is ignored for accented
// letters too, and an empty filter lets the whole period through.
TEST_F(RecebimentoTest, TheDescriptionFilterFindsItsTextAnywhereBlindToCase) {
    receber("2026-03-01", "12-JOSE DA SILVA", "10");
    receber("2026-03-02", "13-JOSEFA", "10");
    receber("2026-03-03", "14-MARIA JOSE", "10");
    receber("2026-03-04", "15-ANTONIO", "10");
    receber("2026-03-05", "50% A VISTA", "10");
    receber("2026-03-06", "500 A VISTA", "10");
    receber("2026-03-07", "16-JOÃO", "10");
    struct Caso {
        QString filtro;
        QStringList descricoes;
    };
    const Caso casos[] = {
        {" jose ", {"12-JOSE DA SILVA", "13-JOSEFA", "14-MARIA JOSE"}},
        {"silva", {"12-JOSE DA SILVA"}},
        {"50%", {"50% A VISTA"}},
        {"O_", {}},
        {"nada", {}},
        {"joão", {"16-JOÃO"}},
        {"",
         {"12-JOSE DA SILVA", "13-JOSEFA", "14-MARIA JOSE", "15-ANTONIO", "50% A VISTA",
          "500 A VISTA", "16-JOÃO"}},
    };
    for (const Caso& c : casos) {
        QStringList descricoes;
        for (const QStringList& r :
             listarContasReceber(mercado(), QDate(2026, 3, 1), QDate(2026, 3, 31), c.filtro).linhas)
            descricoes << r.at(1);
        EXPECT_EQ(txtRecebimento(descricoes), txtRecebimento(c.descricoes))
            << c.filtro.toStdString();
    }
}

// The 100.00 arrives whole, so the row itself is closed and no remainder is created. CAIXA goes
// from 500000 to 1500000. The spaces around the stored description show two treatments: CRECEBER
// and the audit get it trimmed, while FLUXO and MOVIMENTO take it as stored, hence the double
// space before "para:".
TEST_F(RecebimentoTest, AFullReceiptClosesTheRowAndCreditsTheAccountInFourTablesAndTheAudit) {
    const qint64 chave = receber("2026-03-05", " 12-JOSE ", "100", "0", 7);
    const ResultadoRecebimento r =
        receberConta(app(), chave, QDate(2026, 3, 10), Money::fromReais(100), contaDe(caixa));
    ASSERT_TRUE(r.ok()) << r.mensagem().toStdString();
    EXPECT_FALSE(r.restante);
    EXPECT_EQ(
        txtRecebimento(creceber()),
        txtRecebimento({QString::number(chave) +
                        "|2026-03-05|Rec:12-JOSE 10/03/2026|1000000|2026-03-10|1000000|1|7"}));
    EXPECT_EQ(txtRecebimento(auditoria()), txtRecebimento({"Rec:12-JOSE 10/03/2026 100.00"}));
    EXPECT_EQ(txtRecebimento(saldos()), txtRecebimento({"01|1500000", "2|nulo"}));
    EXPECT_EQ(txtRecebimento(fluxo()),
              txtRecebimento({"2026-03-10|Receb.da Nota: 12-JOSE  para: CAIXA|1000000|nulo|1"}));
    EXPECT_EQ(txtRecebimento(movimento()),
              txtRecebimento(
                  {"2026-03-10|0|Receb.da Nota: 12-JOSE  para: CAIXA|01|CAIXA|1000000|nulo|nulo"}));
}

// Receiving 40.10 of 100.00 cuts the original row down to 401000 and closes it; a new row carries
// the other 599000 with the same due date, description and index, and its key comes back in
// restante. The null balance of BANCO counts as zero, so it ends at 401000.
TEST_F(RecebimentoTest, APartialReceiptClosesWhatCameInAndLeavesTheRestOpen) {
    const qint64 chave = receber("2026-03-05", "12-JOSE", "100", "0", 7);
    const ResultadoRecebimento r =
        receberConta(app(), chave, QDate(2026, 3, 12), Money::readNumber(u"40.10"), contaDe(banco));
    ASSERT_TRUE(r.ok()) << r.mensagem().toStdString();
    ASSERT_TRUE(r.restante);
    EXPECT_EQ(
        txtRecebimento(creceber()),
        txtRecebimento({QString::number(chave) +
                            "|2026-03-05|Rec:12-JOSE 12/03/2026|401000|2026-03-12|401000|1|7",
                        QString::number(*r.restante) + "|2026-03-05|12-JOSE|599000|nulo|0|0|7"}));
    EXPECT_EQ(txtRecebimento(saldos()), txtRecebimento({"01|500000", "2|401000"}));
    EXPECT_EQ(txtRecebimento(fluxo()),
              txtRecebimento({"2026-03-12|Receb.da Nota:12-JOSE para: BANCO|401000|nulo|1"}));
    EXPECT_EQ(txtRecebimento(auditoria()), txtRecebimento({"Rec:12-JOSE 12/03/2026 40.10"}));
    // The rest is listed again as open.
    const ListagemReceber l =
        listarContasReceber(mercado(), QDate(2026, 3, 1), QDate(2026, 3, 31), {});
    ASSERT_EQ(l.linhas.size(), 1u);
    EXPECT_EQ(l.linhas[0].join('|'), "05/03/2026|12-JOSE|59.90||||" + QString::number(*r.restante));
}

// The limits are tight: 100.01 against 100.00 owed is already too much, and zero is refused like a
// negative amount. A row already received and a key that does not exist give the same code and
// message.
TEST_F(RecebimentoTest, RefusedReceiptsWriteNothing) {
    using C = ResultadoRecebimento::Codigo;
    const qint64 aberta = receber("2026-03-05", "12-JOSE", "100");
    const qint64 recebida = receber("2026-03-06", "13-MARIA", "50", "50");
    Conta inexistente = contaDe(caixa);
    inexistente.id = 999;
    struct Caso {
        const char* nome;
        qint64 chave;
        QDate data;
        Money valor;
        Conta conta;
        bool leitura;
        C codigo;
        QString mensagem;
    };
    const QDate dia(2026, 3, 10);
    const Caso casos[] = {
        {"read-only operator", aberta, dia, Money::fromReais(10), contaDe(caixa), true,
         C::SemPermissao, "Operador sem permissão para receber contas."},
        {"amount 0", aberta, dia, Money(), contaDe(caixa), false, C::ValorInvalido,
         "Valor recebido inválido!"},
        {"negative amount", aberta, dia, Money::fromReais(-5), contaDe(caixa), false,
         C::ValorInvalido, "Valor recebido inválido!"},
        {"no date", aberta, QDate(), Money::fromReais(10), contaDe(caixa), false, C::SemData,
         "Data de recebimento inválida!"},
        {"more than owed", aberta, dia, Money::readNumber(u"100.01"), contaDe(caixa), false,
         C::ValorAcima, "O valor recebido não pode ser maior que o valor da conta."},
        {"already received", recebida, dia, Money::fromReais(10), contaDe(caixa), false,
         C::NaoEncontrada, "Esta conta a receber não existe mais ou já foi recebida."},
        {"gone", 12345, dia, Money::fromReais(10), contaDe(caixa), false, C::NaoEncontrada,
         "Esta conta a receber não existe mais ou já foi recebida."},
        {"account gone", aberta, dia, Money::fromReais(10), inexistente, false, C::ContaNaoExiste,
         "Conta não cadastrada!"},
    };
    const QStringList antes = tudo();
    for (const Caso& c : casos) {
        // Rights are set again for each case, because the read-only case would otherwise leave its
        // level 0 to the cases after it and hide the refusals they test.
        app().state.nivel_operador = c.leitura ? 0 : 2;
        app().state.direitos_operador_2 = c.leitura ? "00000000" : "11111111";
        const ResultadoRecebimento r = receberConta(app(), c.chave, c.data, c.valor, c.conta);
        EXPECT_EQ(r.codigo, c.codigo) << c.nome;
        EXPECT_EQ(r.mensagem().toStdString(), c.mensagem.toStdString()) << c.nome;
        EXPECT_EQ(txtRecebimento(tudo()), txtRecebimento(antes)) << c.nome;
    }
}

// The insert into MOVIMENTO is made to fail, so anything the receipt wrote before it has to be
// undone. Both paths run: 100 closes the row in full, and 40 would leave a remainder of 60, yet
// restante must stay empty.
TEST_F(RecebimentoTest, AFailingWriteUndoesTheWholeReceipt) {
    const qint64 chave = receber("2026-03-05", "12-JOSE", "100");
    const QStringList antes = tudo();
    recusar(mercado(), QStringLiteral("MOVIMENTO"), QStringLiteral("INSERT"),
            QStringLiteral("disco cheio"));
    for (const char* valor : {"100", "40"}) {
        const ResultadoRecebimento r = receberConta(
            app(), chave, QDate(2026, 3, 10), Money::readNumber(QString(valor)), contaDe(caixa));
        EXPECT_EQ(r.codigo, ResultadoRecebimento::Codigo::Erro) << valor;
        EXPECT_FALSE(r.restante) << valor;
        EXPECT_TRUE(r.mensagem().startsWith("Ocorreu o erro: ")) << r.mensagem().toStdString();
        EXPECT_TRUE(r.mensagem().contains("disco cheio")) << r.mensagem().toStdString();
        EXPECT_EQ(txtRecebimento(tudo()), txtRecebimento(antes)) << valor;
    }
    // With the block lifted the same receipt goes through, which shows that the failed attempts
    // left the row open.
    permitir(mercado(), QStringLiteral("MOVIMENTO"));
    EXPECT_TRUE(
        receberConta(app(), chave, QDate(2026, 3, 10), Money::fromReais(100), contaDe(caixa)).ok());
}

QStringList linhasImpressas(const TrabalhoTexto& t) {
    DocumentoTexto d;
    d.trechos = t;
    return ImpressoraGravada::linhas(d);
}

// Builds the printout's input. Row 1 carries a payment date and amount and the others leave both
// blank. The total is a fixed text that does not match the rows: 41 rows of 10.00 would make
// 410.00, but "123.45" must be printed as given.
ImpressaoReceber impressao(int linhas, bool bloco) {
    ImpressaoReceber d;
    d.loja = "  MERCADO DO TESTE ";
    d.titulo = "Listagem Geral de Contas a Receber";
    d.de = "01/03/2026";
    d.ate = "31/03/2026";
    d.hoje = "10/03/2026";
    d.bloco = bloco;
    d.total = "123.45";
    for (int i = 1; i <= linhas; ++i)
        d.linhas << QStringList{"05/03/2026", QString("CLIENTE %1").arg(i), "10.00",
                                i == 1 ? "10/03/2026" : "", i == 1 ? "5.00" : ""};
    return d;
}

// Forty-one rows are one more than a page holds. Page 1 has 10 header lines, 40 rows and a closing
// ruler, 51 in all, and no total. On page 2 the last row is at index 10, and the ruler, total and
// final ruler follow from 11.
TEST_F(RecebimentoTest, ThePrintoutIsOneJobPerPageOfFortyRowsWithTheTotalAtTheEnd) {
    const QString regua = linhaRegua();
    const QStringList cabecalho1 = {
        "MERCADO DO TESTE",
        "Listagem Geral de Contas a Receber",
        "",
        "Período de 01/03/2026 até 31/03/2026",
        "",
        "10/03/2026 Pg.: 1",
        "",
        regua,
        "|Vencimento|Descricao                                         |Valor     |Pago em   "
        "|Valor Pago|",
        regua};
    const std::vector<TrabalhoTexto> t = impressaoReceber(impressao(41, false));
    ASSERT_EQ(t.size(), 2u);
    const QStringList p1 = linhasImpressas(t[0]);
    const QStringList p2 = linhasImpressas(t[1]);
    EXPECT_EQ(txtRecebimento(p1.mid(0, 10)), txtRecebimento(cabecalho1));
    EXPECT_EQ(p1.at(10), "|05/03/2026|" + QString("CLIENTE 1").leftJustified(50) +
                             "|     10.00|10/03/2026|      5.00|");
    EXPECT_EQ(p1.size(), 10 + 40 + 1);
    EXPECT_EQ(p1.last(), regua);
    EXPECT_EQ(p2.at(5), "10/03/2026 Pg.: 2");
    EXPECT_EQ(p2.at(10), "|05/03/2026|" + QString("CLIENTE 41").leftJustified(50) +
                             "|     10.00|          |          |");
    EXPECT_EQ(txtRecebimento(p2.mid(11)),
              txtRecebimento(
                  {regua,
                   "-----------------------------------------------------------------> Total a "
                   "receber R$...123.45",
                   regua}));
    // The total line is bold and starts at column 23; the page layout fonts as described.
    const TrabalhoTexto& j = t[1];
    // The closing ruler is last, so the total sits one before it. An unset column reads as 0 and
    // fails the comparison with 23.
    const TrechoTexto& total = j[j.size() - 2];
    EXPECT_TRUE(total.negrito);
    EXPECT_EQ(total.coluna.value_or(0), 23);
    EXPECT_EQ(j[0].fonte, "times new roman");
    EXPECT_EQ(j[0].tamanho, 20);
    EXPECT_TRUE(j[1].negrito && j[1].italico);
    EXPECT_EQ(j[10].fonte, "courier NEW");

    // A block: the header says so and no total is printed.
    const std::vector<TrabalhoTexto> b = impressaoReceber(impressao(2, true));
    ASSERT_EQ(b.size(), 1u);
    const QStringList l = linhasImpressas(b[0]);
    EXPECT_EQ(l.at(3), "Período de 01/03/2026 até 31/03/2026 (Apenas os ítens selecionados)");
    // Ten header lines, two rows and the closing ruler: the total line and its second ruler are
    // left out although the input still carries a total.
    EXPECT_EQ(l.size(), 10 + 2 + 1);
    EXPECT_FALSE(l.join('\n').contains("Total a receber"));
}

// Slashes and hyphens become underscores and the account text is trimmed. A filter is added
// trimmed and in parentheses; an empty one adds nothing. Time parts keep two digits, so 9:05:07
// gives 09_05_07.
TEST_F(RecebimentoTest, TheWorkbookNameHoldsNoCharacterAFileNameRefuses) {
    const QDateTime agora(QDate(2026, 3, 10), QTime(9, 5, 7));
    EXPECT_EQ(
        nomeExcelReceber("01/03/2026", "31/03/2026", "    1 CAIXA-GERAL          ", "", agora),
        "CONTAS A RECEBER DE 01_03_2026 ATÉ 31_03_2026 _ 1 CAIXA_GERAL EMITIDO "
        "EM_10_03_2026_09_05_07");
    EXPECT_EQ(nomeExcelReceber("01/03/2026", "31/03/2026", "1 CAIXA", " jose ", agora),
              "CONTAS A RECEBER DE 01_03_2026 ATÉ 31_03_2026 _ 1 CAIXA EMITIDO "
              "EM_10_03_2026_09_05_07 (jose)");
}

} // namespace
} // namespace kv::test
