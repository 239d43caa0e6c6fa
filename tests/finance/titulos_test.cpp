/*
 * Checks payable and receivable titles from typed text to stored rows. Pure tests cover splitting
 * an amount into instalments and validating input; the rest run on a new store whose finance
 * database holds a title row, its instalments and its payments in three tables per family. A test
 * usually saves a title through the fixture, pays, reverses, edits or deletes it, then reads the
 * rows back. The title's status and due date are derived from its unpaid instalments and the day
 * passed in, so many checks look at both levels.
 */
#include "finance/bancos.h"
#include "finance/schema.h"
#include "finance/titulos.h"
#include "platform/db.h"
#include "setup/loja.h"
#include "support/banco_teste.h"
#include "support/test_store.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <gtest/gtest.h>

using namespace kv;
using namespace kv::titulos;
using kv::test::TestStore;

namespace {

// The day passed as today to the functions under test, so results don't depend on the clock. With
// the usual 30-day step, instalments fall due on 2026-04-09, 2026-05-09 and 2026-06-08.
const QDate kHojeTitulos(2026, 3, 10);

// Amounts are given as decimal text, so expected cents never pass through a floating-point
// literal.
Money reaisTitulos(const char* texto) {
    return Money::readNumber(QString::fromLatin1(texto));
}

// A new store with its finance database open.
class TitulosTest : public ::testing::Test {
protected:
    // The store must exist before its finance databases can be opened. A failed assertion here
    // makes gtest skip the test body, so no test runs on a database that isn't open.
    void SetUp() override {
        OpcoesLoja opcoes;
        opcoes.hoje = kHojeTitulos;
        QString erro;
        ASSERT_TRUE(store.criarLoja(opcoes, &erro)) << erro.toStdString();
        ASSERT_TRUE(abrirBancosFinanceiro(store.app()));
    }

    // Usable after SetUp has opened the databases; the connection belongs to the store's app, not
    // to the test.
    Database& db() { return store.app().financeiro(); }

    // A title of `valor` less `desconto` in `n` instalments a month apart, due from
    // kHojeTitulos + 30 days, saved.
    qint64 novo(Familia f, const char* valor, int n, const char* desconto = "0",
                const QString& numero = QStringLiteral("100"),
                const QString& parte = QStringLiteral("12.345.678/0001-90"), int dias = 30) {
        // Status, due date and number of instalments are left unset: the tests expect them to come
        // back filled in after the save.
        Titulo t;
        t.titulo = numero;
        t.plano_contas = 1;
        t.plano_contas_descricao = QStringLiteral("DESPESAS");
        t.sub_contas = 2;
        t.sub_contas_descricao = QStringLiteral("ALUGUEL");
        t.parte_id = parte;
        t.parte_descricao = QStringLiteral("FORNECEDOR UM");
        t.data = kHojeTitulos;
        // Lower case on purpose: the read-back test expects this text stored in capitals.
        t.descricao = QStringLiteral("entrada nfe 100");
        t.forma_pagamento = 3;
        t.valor_total = reaisTitulos(valor);
        t.desconto = reaisTitulos(desconto);
        t.obs = QStringLiteral("obs");
        // The split takes the title's own total and discount, so the instalments always add up to
        // its net value. No validation runs on this path, which lets a test store splits that
        // validarNovo would refuse.
        return gravarNovo(db(), f, t, dividir(t.valor_total, t.desconto, n, dias, kHojeTitulos));
    }

    // Dereferences the result unchecked, so the title must exist; tests of deleted titles call ler
    // themselves.
    QString status(Familia f, qint64 indice) { return ler(db(), f, indice)->status; }
    // One status per instalment in the order lerParcelas gives, which the tests expect to be
    // instalment order.
    QStringList statusParcelas(Familia f, qint64 indice) {
        QStringList s;
        for (const Parcela& p : lerParcelas(db(), f, indice))
            s << p.status;
        return s;
    }
    // Counts the payment rows of the whole title, whatever their instalment. A refused payment
    // must leave this number unchanged.
    int pagamentos(Familia f, qint64 indice) {
        return db()
            .scalar(f == Familia::Pagar ? "SELECT COUNT(*) FROM P_CONTA_PAGAR WHERE INDICE = ?"
                                        : "SELECT COUNT(*) FROM P_CONTA_RECEBER WHERE INDICE = ?",
                    {indice})
            .toInt();
    }

    // gtest builds a new fixture for each test, so titles saved by one test never show up in
    // another's searches or counts.
    TestStore store;
};

// The net is divided in whole cents and the first instalment takes the whole remainder. 100.00 in
// three is 3333 cents each with 1 left over, giving 33.34, 33.33 and 33.33; 0.05 in three is 1
// cent each with 2 left over, giving 0.03, 0.01 and 0.01.
TEST(DividirTitulo, SplitsTheNetIntoWholeCentsSummingExactly) {
    struct Caso {
        const char* valor;
        const char* desconto;
        int n;
        int dias;
        QStringList valores;
        QList<QDate> vencimentos;
    };
    // The first due date is one step after the base day, and a step of 0 puts them all on that
    // day. An empty list of dates means that the case checks amounts alone.
    const Caso casos[] = {
        {"100.00",
         "0",
         3,
         0,
         {"33.34", "33.33", "33.33"},
         {kHojeTitulos, kHojeTitulos, kHojeTitulos}},
        {"100.00",
         "10.00",
         4,
         15,
         {"22.50", "22.50", "22.50", "22.50"},
         {kHojeTitulos.addDays(15), kHojeTitulos.addDays(30), kHojeTitulos.addDays(45),
          kHojeTitulos.addDays(60)}},
        {"1000.00", "100.00", 4, 15, {"225.00", "225.00", "225.00", "225.00"}, {}},
        {"0.05", "0", 3, 30, {"0.03", "0.01", "0.01"}, {}},
        {"100.00", "0", 0, 30, {}, {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(
            QStringLiteral("%1 - %2 em %3").arg(c.valor, c.desconto).arg(c.n).toStdString());
        const auto parcelas =
            dividir(reaisTitulos(c.valor), reaisTitulos(c.desconto), c.n, c.dias, kHojeTitulos);
        QStringList valores;
        Money soma;
        for (const Parcela& p : parcelas) {
            valores << p.valor.toString();
            soma += p.valor;
            // Instalments are numbered from 1: the size is taken after the append, so it is 1 for
            // the first.
            EXPECT_EQ(p.parcela, static_cast<int>(valores.size()));
        }
        EXPECT_EQ(valores, c.valores);
        // Zero instalments give an empty list, whose sum of 0.00 can't match the net of 100.00, so
        // the sum is compared just when there is something to add.
        if (!parcelas.empty()) {
            EXPECT_EQ(soma, reaisTitulos(c.valor) - reaisTitulos(c.desconto));
        }
        // Loops over the expected dates, not the instalments, so cases that list none skip this
        // check.
        for (qsizetype k = 0; k < c.vencimentos.size(); ++k)
            EXPECT_EQ(parcelas[k].vencimento, c.vencimentos[k]);
    }
    // "30 Dias" from 10/01/2023: 09/02, 11/03 and 10/04/2023.
    const auto mensais = dividir(reaisTitulos("90"), Money(), 3, 30, QDate(2023, 1, 10));
    // The step is a fixed count of days and not a calendar month, so the day of the month drifts
    // from the 10th to the 9th and then the 11th.
    EXPECT_EQ(mensais[0].vencimento, QDate(2023, 2, 9));
    EXPECT_EQ(mensais[1].vencimento, QDate(2023, 3, 11));
    EXPECT_EQ(mensais[2].vencimento, QDate(2023, 4, 10));
}

// validarNovo takes the four texts as typed and returns either nothing, meaning the title can be
// saved, or a refusal carrying the field at fault and a message.
TEST(ValidarTitulo, RefusesWhatCannotBeSavedNamingTheField) {
    using C = Recusa::Campo;
    struct Caso {
        const char* data;
        const char* valor;
        const char* desconto;
        const char* parcelas;
        // The field that must be named in the refusal; nullopt means the input is accepted.
        std::optional<C> campo;
    };
    // Each instalment needs at least one cent. 9.99 in 999 is exactly one cent each and passes,
    // while 10.00 less 0.02 leaves 998 cents for 999 instalments and is refused on the count. A
    // discount that eats the whole total is refused on the discount instead. Dates may be typed
    // without slashes, and a comma works as the decimal sign.
    const Caso casos[] = {
        {"10/03/2026", "100.00", "", "3", std::nullopt},
        {"100326", "1500,5", "10,5", "1", std::nullopt},
        {"10/03/2026", "9.99", "0", "999", std::nullopt},
        {"10/03/2026", "0.03", "0.01", "2", std::nullopt},
        // Instalments of 0.00 could never be paid.
        {"10/03/2026", "100.00", "100.00", "999", C::Desconto},
        {"10/03/2026", "100.00", "100", "2", C::Desconto},
        {"10/03/2026", "0.02", "", "3", C::Parcelas},
        {"10/03/2026", "10.00", "0.02", "999", C::Parcelas},
        {"31/02/2026", "100.00", "", "3", C::Data},
        {"", "100.00", "", "3", C::Data},
        {"10/03/2026", "0", "", "3", C::Valor},
        {"10/03/2026", "-5", "", "3", C::Valor},
        // "1.500" may be fifteen hundred: never taken as 1.50.
        {"10/03/2026", "1.500", "", "3", C::Valor},
        {"10/03/2026", "1.500,00", "0,125", "3", C::Desconto},
        {"10/03/2026", "100.00", "100.01", "3", C::Desconto},
        {"10/03/2026", "100.00", "-1", "3", C::Desconto},
        {"10/03/2026", "100.00", "", "0", C::Parcelas},
        {"10/03/2026", "100.00", "", "1000", C::Parcelas},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(QStringLiteral("%1 %2 %3 %4")
                         .arg(c.data, c.valor, c.desconto, c.parcelas)
                         .toStdString());
        const auto r = validarNovo(c.data, c.valor, c.desconto, c.parcelas);
        // Must stop the case on a mismatch: the next check dereferences the expected field
        // whenever a refusal came back.
        ASSERT_EQ(r.has_value(), c.campo.has_value());
        if (r) {
            EXPECT_EQ(r->campo, *c.campo);
            EXPECT_FALSE(r->mensagem.isEmpty());
        }
    }
}

// The title number is not a key. The value returned by the save identifies the title, and both
// families must behave alike.
TEST_F(TitulosTest, ANewTitleKeepsItsRowsAndEachTitleItsOwnKey) {
    for (Familia f : {Familia::Pagar, Familia::Receber}) {
        // The total stays stored gross at 100.00 with the discount beside it; the instalments
        // carry the net, 90.00 / 4 = 22.50.
        const qint64 a = novo(f, "100.00", 4, "10.00");
        const qint64 b = novo(f, "50.00", 1);
        EXPECT_NE(a, b) << "two titles numbered 100 are both kept";
        const auto t = ler(db(), f, a);
        ASSERT_TRUE(t);
        EXPECT_EQ(t->titulo, "100");
        EXPECT_EQ(t->valor_total, reaisTitulos("100"));
        EXPECT_EQ(t->desconto, reaisTitulos("10"));
        EXPECT_EQ(t->descricao, "ENTRADA NFE 100");
        EXPECT_EQ(t->parte_id, "12.345.678/0001-90");
        EXPECT_EQ(t->status, "ABERTO");
        EXPECT_EQ(t->parcelamento, 4);
        // A new title's due date is that of its first instalment.
        EXPECT_EQ(t->vencimento, kHojeTitulos.addDays(30));
        const auto parcelas = lerParcelas(db(), f, a);
        ASSERT_EQ(parcelas.size(), 4u);
        for (const Parcela& p : parcelas) {
            EXPECT_EQ(p.valor, reaisTitulos("22.50"));
            EXPECT_EQ(p.status, "ABERTO");
            EXPECT_FALSE(p.tem_pagamento);
        }
        // The second title's single instalment must not mix with the four of the first, although
        // both titles have the same number.
        EXPECT_EQ(lerParcelas(db(), f, b).size(), 1u);
    }
}

// An edit covers the descriptive fields and the due dates of unpaid instalments. Amounts are
// outside it, so a changed total in the edited copy is ignored rather than saved.
TEST_F(TitulosTest, AnEditRewritesTheDescriptiveFieldsAndUnpaidDueDatesByInstalment) {
    const Familia f = Familia::Pagar;
    const qint64 i = novo(f, "300.00", 3);
    // Settles instalment 1 in full, 300.00 / 3 = 100.00, so that its due date is one the edit must
    // leave alone.
    baixar(db(), f, i, 1, reaisTitulos("100"), kHojeTitulos, kHojeTitulos);
    // Read after the payment, because the save compares this copy with the stored title and a
    // stale one could count as a conflict.
    const Titulo antes = *ler(db(), f, i);
    Titulo t = antes;
    t.descricao = QStringLiteral("aluguel de março");
    t.plano_contas = 9;
    t.obs = QStringLiteral("nova");
    t.valor_total = reaisTitulos("1"); // not an edit field: stays
    // Given out of order: matched by PARCELA, not by position; the paid one keeps its date.
    const auto dia = [](int k) { return kHojeTitulos.addDays(30 * k); };
    // Each entry holds the instalment number, the new due date and the date that was read. The
    // last one lets the save notice that somebody else moved it.
    EXPECT_EQ(gravarEdicao(db(), f, antes, t,
                           {{3, QDate(2026, 7, 1), dia(3)},
                            {1, QDate(2026, 1, 1), dia(1)},
                            {2, QDate(2026, 6, 1), dia(2)}},
                           kHojeTitulos),
              Gravacao::Gravada);
    const Titulo lido = *ler(db(), f, i);
    EXPECT_EQ(lido.descricao, "ALUGUEL DE MARÇO");
    EXPECT_EQ(lido.plano_contas, 9);
    EXPECT_EQ(lido.obs, "nova");
    EXPECT_EQ(lido.valor_total, reaisTitulos("300"));
    // Instalment 1 is paid, so the title takes its due date from instalment 2, 2026-06-01, and not
    // from the entry given first.
    EXPECT_EQ(lido.vencimento, QDate(2026, 6, 1)) << "the first unpaid instalment's";
    const auto p = lerParcelas(db(), f, i);
    // The edit asked for 2026-01-01 here; the paid instalment still shows its original date.
    EXPECT_EQ(p[0].vencimento, kHojeTitulos.addDays(30));
    EXPECT_EQ(p[1].vencimento, QDate(2026, 6, 1));
    EXPECT_EQ(p[2].vencimento, QDate(2026, 7, 1));
}

// A second machine's connection changes the title between the read and the edit's save: the
// edit writes nothing and says why; a column the edit leaves alone is no conflict.
TEST_F(TitulosTest, AnEditComparesWhatWasReadInsideItsTransaction) {
    // A separate connection to the same database file, so its writes reach the table without
    // passing through the title functions.
    Database outra;
    ASSERT_TRUE(outra.openShared(store.data(QString::fromLatin1(kArquivoFinanceiro))));
    const Familia f = Familia::Receber;
    // Which outside changes stop an edit: a descriptive field, a field emptied to NULL, the due
    // date of an instalment being edited, or the title's disappearance. A changed VALOR_TOTAL
    // doesn't, since the edit never writes it.
    const struct {
        const char* outraMaquina;
        Gravacao esperado;
    } casos[] = {
        {"UPDATE N_CONTAS_RECEBER SET DESCRICAO = 'OUTRA' WHERE INDICE = ?", Gravacao::Alterado},
        {"UPDATE N_CONTAS_RECEBER SET OBS = NULL WHERE INDICE = ?", Gravacao::Alterado},
        {"UPDATE CONTA_RECEBER SET VENCIMENTO = '2030-01-01' WHERE INDICE = ? AND PARCELA = 2",
         Gravacao::Alterado},
        {"UPDATE N_CONTAS_RECEBER SET VALOR_TOTAL = 1 WHERE INDICE = ?", Gravacao::Gravada},
        // Last: the instalments it leaves behind would collide with a new title's key.
        {"DELETE FROM N_CONTAS_RECEBER WHERE INDICE = ?", Gravacao::Excluido},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.outraMaquina);
        // A new title for each case, so one case's outside change can't cause a conflict in the
        // next.
        const qint64 i = novo(f, "90.00", 3);
        // Gives OBS a known text before the read, so that setting it to NULL is a real difference
        // the save has to see.
        db().exec(QStringLiteral("UPDATE N_CONTAS_RECEBER SET OBS = 'lida' WHERE INDICE = ?"), {i});
        // The title and instalments are read before the other connection writes; they stand for
        // what an editing screen would still be holding.
        const Titulo lido = *ler(db(), f, i);
        const std::vector<Parcela> parcelas = lerParcelas(db(), f, i);
        // Exactly one row must change, otherwise the case would test an edit with no competing
        // write.
        ASSERT_EQ(outra.execCount(QString::fromLatin1(c.outraMaquina), {i}), 1);
        // Captures the texts and due dates an edit could touch. A deleted title gives an empty
        // first entry, and its instalments are still listed because the outside DELETE removes the
        // title row alone.
        const auto antes = [&] {
            const std::optional<Titulo> t = ler(db(), f, i);
            QStringList r{t ? t->descricao + t->obs : QString()};
            for (const Parcela& p : lerParcelas(db(), f, i))
                r << p.vencimento.toString(Qt::ISODate);
            return r;
        };
        // Taken after the outside write, so an equal picture later proves that the refused edit
        // added nothing and also left the other machine's change in place.
        const QStringList retrato = antes();
        Titulo t = lido;
        t.descricao = QStringLiteral("minha");
        // Changes instalment 2 while passing the date read earlier. In the third case the stored
        // date is already 2030-01-01, so that comparison fails and the description is not written
        // either.
        EXPECT_EQ(gravarEdicao(db(), f, lido, t, {{2, QDate(2029, 5, 5), parcelas[1].vencimento}},
                               kHojeTitulos),
                  c.esperado);
        if (c.esperado != Gravacao::Gravada)
            EXPECT_EQ(antes(), retrato);
        else
            EXPECT_EQ(ler(db(), f, i)->descricao, QStringLiteral("MINHA"));
    }
}

// Payments accumulate per instalment: it is settled when they reach its value, and the title is
// settled when no instalment is left unpaid.
TEST_F(TitulosTest, PaymentsSettleInstalmentsAndTitlesAsThePaymentsSay) {
    using E = ResultadoBaixa::Estado;
    for (Familia f : {Familia::Pagar, Familia::Receber}) {
        // One instalment of 100.00: 40, then 70 refused against 60, then 60.
        const qint64 um = novo(f, "100.00", 1);
        EXPECT_EQ(baixar(db(), f, um, 1, reaisTitulos("40"), kHojeTitulos, kHojeTitulos).estado,
                  E::Gravada);
        EXPECT_EQ(status(f, um), "ABERTO");
        EXPECT_EQ(statusParcelas(f, um), QStringList{"ABERTO"});
        // 100.00 less the 40.00 already paid leaves 60.00, so 70.00 is refused whole, not cut
        // down, and the result reports what could still be paid.
        const ResultadoBaixa acima =
            baixar(db(), f, um, 1, reaisTitulos("70"), kHojeTitulos, kHojeTitulos);
        EXPECT_EQ(acima.estado, E::AcimaDoRestante);
        EXPECT_EQ(acima.restante, reaisTitulos("60"));
        EXPECT_EQ(baixar(db(), f, um, 1, reaisTitulos("0"), kHojeTitulos, kHojeTitulos).estado,
                  E::ValorInvalido);
        EXPECT_EQ(baixar(db(), f, um, 1, reaisTitulos("-5"), kHojeTitulos, kHojeTitulos).estado,
                  E::ValorInvalido);
        // The title has a single instalment, so number 2 is reported as missing rather than paid
        // against the title.
        EXPECT_EQ(baixar(db(), f, um, 2, reaisTitulos("5"), kHojeTitulos, kHojeTitulos).estado,
                  E::SemParcela);
        // Still the 40.00 alone: none of the four refusals above left a payment row.
        EXPECT_EQ(pagamentos(f, um), 1);
        // 40.00 + 60.00 reaches 100.00 exactly, settling the instalment and, as it is the only
        // one, the title. The payment date read back is that of this last payment, a day after the
        // first.
        const ResultadoBaixa fim = baixar(db(), f, um, 1, reaisTitulos("60"),
                                          kHojeTitulos.addDays(1), kHojeTitulos.addDays(1));
        EXPECT_TRUE(fim.parcela_quitada);
        EXPECT_TRUE(fim.titulo_quitado);
        EXPECT_EQ(status(f, um), "PAGO");
        const Parcela p = lerParcelas(db(), f, um).front();
        EXPECT_EQ(p.pago, reaisTitulos("100"));
        EXPECT_EQ(p.data_pagamento, kHojeTitulos.addDays(1));

        // Three instalments: settling the first moves the title's due date to the second's.
        const qint64 tres = novo(f, "100.00", 3);
        // The split gives 33.34, 33.33 and 33.33, so the stored values are paid instead of a fixed
        // amount that would miss by a cent.
        const auto parcelas = lerParcelas(db(), f, tres);
        const ResultadoBaixa r =
            baixar(db(), f, tres, 1, parcelas[0].valor, kHojeTitulos, kHojeTitulos);
        EXPECT_TRUE(r.parcela_quitada);
        EXPECT_FALSE(r.titulo_quitado);
        EXPECT_EQ(ler(db(), f, tres)->vencimento, parcelas[1].vencimento);
        EXPECT_EQ(statusParcelas(f, tres), (QStringList{"PAGO", "ABERTO", "ABERTO"}));
        // Paid out of order, 3 before 2: the title becomes "PAGO" when nothing is left unpaid, not
        // when the last number is paid.
        baixar(db(), f, tres, 3, parcelas[2].valor, kHojeTitulos, kHojeTitulos);
        baixar(db(), f, tres, 2, parcelas[1].valor, kHojeTitulos, kHojeTitulos);
        EXPECT_EQ(status(f, tres), "PAGO");

        // Instalments of 0.00 stored before such splits were refused: a payment of 0.00
        // settles them, with no payment row; 0.01 stays refused.
        const qint64 zero = novo(f, "0.02", 3);
        // 0.02 in three is 0 cents each with 2 left over, so the first instalment holds 0.02 and
        // the other two 0.00.
        EXPECT_EQ(baixar(db(), f, zero, 1, reaisTitulos("0.02"), kHojeTitulos, kHojeTitulos).estado,
                  E::Gravada);
        EXPECT_EQ(baixar(db(), f, zero, 2, reaisTitulos("0.01"), kHojeTitulos, kHojeTitulos).estado,
                  E::AcimaDoRestante);
        // A payment of zero is accepted here because nothing remains on the instalment; the same
        // amount was refused above while 60.00 was still owed.
        const ResultadoBaixa nada = baixar(db(), f, zero, 2, Money(), kHojeTitulos, kHojeTitulos);
        EXPECT_EQ(nada.estado, E::Gravada);
        EXPECT_TRUE(nada.parcela_quitada);
        EXPECT_EQ(baixar(db(), f, zero, 3, Money(), kHojeTitulos, kHojeTitulos).estado, E::Gravada);
        EXPECT_EQ(status(f, zero), "PAGO");
        // The single row is the 0.02 payment of instalment 1; the two zero settlements changed the
        // status alone.
        EXPECT_EQ(pagamentos(f, zero), 1);
    }
}

// Given an instalment number, estornar removes that instalment's earliest payment; given nullopt,
// it removes all the payments of the title. Status is worked out again from what is left.
TEST_F(TitulosTest, ReversalRemovesTheEarliestPaymentOrAllAndReopensTheTitle) {
    const Familia f = Familia::Pagar;
    const qint64 i = novo(f, "100.00", 1);
    baixar(db(), f, i, 1, reaisTitulos("40"), kHojeTitulos, kHojeTitulos);
    baixar(db(), f, i, 1, reaisTitulos("60"), kHojeTitulos, kHojeTitulos);
    ASSERT_EQ(status(f, i), "PAGO");

    // A reversal that finds no payment reports it and leaves the two existing payments, and so the
    // "PAGO" status, alone.
    EXPECT_EQ(estornar(db(), f, i, 5, kHojeTitulos), Estorno::SemPagamento)
        << "no payment of instalment 5";
    EXPECT_EQ(pagamentos(f, i), 2);
    EXPECT_EQ(estornar(db(), f, i, 1, kHojeTitulos), Estorno::Estornado);
    const Parcela p = lerParcelas(db(), f, i).front();
    // Order of payment decides, not the amount: 40.00 came first, so 60.00 of 100.00 stays paid
    // and the instalment opens again.
    EXPECT_EQ(p.pago, reaisTitulos("60")) << "the 40.00 paid first went";
    EXPECT_EQ(p.status, "ABERTO");
    EXPECT_EQ(status(f, i), "ABERTO");

    // Reversed after its due date: the title is overdue again, not open.
    EXPECT_EQ(estornar(db(), f, i, std::nullopt, kHojeTitulos.addDays(31)), Estorno::Estornado);
    // The title fell due on 2026-04-09 and is reversed on 2026-04-10, so the day passed to
    // estornar turns it straight to "ATRASADO" without a marking run.
    EXPECT_EQ(pagamentos(f, i), 0);
    EXPECT_EQ(status(f, i), "ATRASADO");
    EXPECT_EQ(estornar(db(), f, i, std::nullopt, kHojeTitulos), Estorno::SemPagamento)
        << "nothing left to reverse";
}

// Marking compares strictly: a title due today is still open. Settled titles are skipped however
// old their due date.
TEST_F(TitulosTest, OverdueMarkingTakesOpenTitlesDueBeforeToday) {
    const Familia f = Familia::Receber;
    // A negative step puts the due date in the past: here 2026-03-09, one day before today.
    const qint64 ontem = novo(f, "10", 1, "0", "1", "1", -1);
    const qint64 hoje = novo(f, "10", 1, "0", "2", "1", 0);
    const qint64 pago = novo(f, "10", 1, "0", "3", "1", -5);
    baixar(db(), f, pago, 1, reaisTitulos("10"), kHojeTitulos, kHojeTitulos);
    // The count returned is of titles changed, here just the one due yesterday.
    EXPECT_EQ(marcarAtrasados(db(), f, kHojeTitulos), 1);
    EXPECT_EQ(status(f, ontem), "ATRASADO");
    EXPECT_EQ(status(f, hoje), "ABERTO");
    EXPECT_EQ(status(f, pago), "PAGO");
}

// Two titles with the same number and supplier, so a deletion that matched on anything but the
// title's key would take the other one too.
TEST_F(TitulosTest, DeletionTakesTheTitleWithItsInstalmentsAndPayments) {
    const Familia f = Familia::Pagar;
    const qint64 i = novo(f, "100.00", 2);
    const qint64 outro = novo(f, "100.00", 2);
    // Leaves a payment row behind the title, so that its removal can be checked as well.
    baixar(db(), f, i, 1, reaisTitulos("10"), kHojeTitulos, kHojeTitulos);
    excluir(db(), f, i);
    EXPECT_FALSE(ler(db(), f, i));
    EXPECT_TRUE(lerParcelas(db(), f, i).empty());
    EXPECT_EQ(pagamentos(f, i), 0);
    EXPECT_EQ(lerParcelas(db(), f, outro).size(), 2u);
}

// What remains is the net total less all payments, while the next instalment is reported at its
// full value even when it is partly paid.
TEST_F(TitulosTest, SearchGivesWhatRemainsAndTheNextInstalment) {
    for (Familia f : {Familia::Pagar, Familia::Receber}) {
        const qint64 semPagamento = novo(f, "100.00", 1, "0", "A");
        const qint64 parcial = novo(f, "100.00", 1, "0", "B");
        baixar(db(), f, parcial, 1, reaisTitulos("30"), kHojeTitulos, kHojeTitulos);
        // 100.00 less 10.00 is 90.00, paid in full. A remainder that forgot the discount would
        // show 10.00 instead of 0.00.
        const qint64 comDesconto = novo(f, "100.00", 1, "10.00", "C");
        baixar(db(), f, comDesconto, 1, reaisTitulos("90"), kHojeTitulos, kHojeTitulos);
        const qint64 duas = novo(f, "200.00", 2, "0", "D");
        baixar(db(), f, duas, 1, reaisTitulos("100"), kHojeTitulos, kHojeTitulos);

        // A default filter sets no criterion and returns settled titles too. Each family has its
        // own tables, so both passes of the loop find four rows.
        const auto linhas = pesquisar(db(), f, Filtro{});
        ASSERT_EQ(linhas.size(), 4u);
        EXPECT_EQ(linhas[0].titulo.indice, duas) << "newest first";
        // The partly paid title shows 70.00 remaining but a next instalment of 100.00. A settled
        // title has no next amount, yet it still gives a due date. With the first of two paid, the
        // next due date is the second's, 60 days on.
        struct Esperado {
            qint64 indice;
            const char* restante;
            std::optional<Money> prox;
            QDate venc;
        };
        const Esperado esperados[] = {
            {duas, "100.00", reaisTitulos("100"), kHojeTitulos.addDays(60)},
            {comDesconto, "0.00", std::nullopt, kHojeTitulos.addDays(30)},
            {parcial, "70.00", reaisTitulos("100"), kHojeTitulos.addDays(30)},
            {semPagamento, "100.00", reaisTitulos("100"), kHojeTitulos.addDays(30)},
        };
        for (std::size_t k = 0; k < 4; ++k) {
            SCOPED_TRACE(k);
            EXPECT_EQ(linhas[k].titulo.indice, esperados[k].indice);
            EXPECT_EQ(linhas[k].restante.toString(), esperados[k].restante);
            EXPECT_EQ(linhas[k].prox_parcela, esperados[k].prox);
            EXPECT_EQ(linhas[k].prox_vencimento, esperados[k].venc);
        }
    }
}

// Three titles that differ in number, party, due date and status, so each criterion picks a
// different set. Results come newest first, hence the reversed order in the expected lists.
TEST_F(TitulosTest, SearchCriteria) {
    const Familia f = Familia::Pagar;
    const qint64 a = novo(f, "10", 1, "0", "7", "111", 30);
    const qint64 b = novo(f, "10", 1, "0", "7", "222", -3);
    const qint64 c = novo(f, "10", 1, "0", "8", "222", 60);
    // After these two calls a is "ABERTO", b is "ATRASADO" and c is "PAGO"; the searches by
    // situation below depend on it.
    baixar(db(), f, c, 1, reaisTitulos("10"), kHojeTitulos, kHojeTitulos);
    marcarAtrasados(db(), f, kHojeTitulos);
    auto indices = [&](const Filtro& filtro) {
        QList<qint64> r;
        for (const LinhaPesquisa& l : pesquisar(db(), f, filtro))
            r << l.titulo.indice;
        return r;
    };
    using S = Filtro::Situacao;
    Filtro numero;
    // Blanks around the number are ignored. Neither match is paid, so finding both shows that a
    // number overrides the situation also set.
    numero.titulo = QStringLiteral(" 7 ");
    numero.situacao = S::Pago; // the number is the only criterion
    EXPECT_EQ(indices(numero), (QList<qint64>{b, a}));
    Filtro parte;
    parte.parte_id = QStringLiteral("222");
    EXPECT_EQ(indices(parte), (QList<qint64>{c, b}));
    Filtro situacao;
    situacao.situacao = S::EmAberto;
    // Still-to-be-paid covers overdue titles as well as open ones; the overdue search then narrows
    // it to b.
    EXPECT_EQ(indices(situacao), (QList<qint64>{b, a}));
    situacao.situacao = S::Atrasado;
    EXPECT_EQ(indices(situacao), QList<qint64>{b});
    situacao.situacao = S::Pago;
    EXPECT_EQ(indices(situacao), QList<qint64>{c});
    Filtro vencimento;
    // The window runs from 2026-02-23 to 2026-03-25. It holds b, due 2026-03-07, but not a, due
    // 2026-04-09.
    vencimento.vencimento_de = kHojeTitulos.addDays(-15);
    vencimento.vencimento_ate = kHojeTitulos.addDays(15);
    EXPECT_EQ(indices(vencimento), QList<qint64>{b});
    Filtro plano;
    plano.plano_contas = 2;
    // The fixture saves account 1 with sub-account 2, so searching for account 2 must not match
    // the sub-account.
    EXPECT_TRUE(indices(plano).isEmpty());
}

// Deleting an invoice's payable requires exactly one title with that supplier and number, and no
// payment on it. Otherwise nothing is removed and the state tells why.
TEST_F(TitulosTest, AnInvoicesPayableIsDeletedOnlyWhenItIsTheOneAndUnpaid) {
    const Familia f = Familia::Pagar;
    using E = ExclusaoNota::Estado;
    const qint64 livre = novo(f, "10", 2, "0", "501", "12.345.678/0001-90");
    const qint64 outroFornecedor = novo(f, "10", 1, "0", "501", "99.999.999/0001-99");
    // The supplier is matched by digits, so a number typed bare finds a title stored with
    // punctuation, and the reverse holds further down.
    EXPECT_EQ(excluirTituloDaNota(db(), "12345678000190", "9").estado, E::Nenhum);
    EXPECT_EQ(excluirTituloDaNota(db(), "12345678000190", "501").estado, E::Excluido);
    EXPECT_FALSE(ler(db(), f, livre));
    EXPECT_TRUE(lerParcelas(db(), f, livre).empty());
    EXPECT_TRUE(ler(db(), f, outroFornecedor));

    const qint64 pago = novo(f, "10", 1, "0", "502", "12345678000190");
    // 1.00 out of 10.00 is enough: any payment blocks the deletion, not just a settled title.
    baixar(db(), f, pago, 1, reaisTitulos("1"), kHojeTitulos, kHojeTitulos);
    const ExclusaoNota comPagamento = excluirTituloDaNota(db(), "12.345.678/0001-90", "502");
    EXPECT_EQ(comPagamento.estado, E::ComPagamentos);
    EXPECT_FALSE(comPagamento.motivo.isEmpty());
    EXPECT_TRUE(ler(db(), f, pago));

    // Two titles fit the same invoice, so neither is chosen and both must still be there
    // afterwards.
    novo(f, "10", 1, "0", "503", "12345678000190");
    novo(f, "20", 1, "0", "503", "12345678000190");
    EXPECT_EQ(excluirTituloDaNota(db(), "12345678000190", "503").estado, E::Varios);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM N_CONTA_PAGAR WHERE TITULO = '503'").toInt(), 2);
}

// Each operation writes to more than one table. When one write is refused, the error must reach
// the caller and the other writes must be undone with it.
TEST_F(TitulosTest, AFailingWriteLeavesEveryTableAsItWas) {
    const Familia f = Familia::Pagar;
    const qint64 i = novo(f, "100.00", 2);
    baixar(db(), f, i, 1, reaisTitulos("50"), kHojeTitulos, kHojeTitulos);
    // Reads all three tables in a fixed order, so two pictures can be compared as plain lists.
    // Payments are included because a lost or leftover payment row would not show in the other
    // two.
    auto retrato = [&] {
        QStringList linhas;
        for (const char* sql :
             {"SELECT INDICE, STATUS, VENCIMENTO FROM N_CONTA_PAGAR ORDER BY INDICE",
              "SELECT INDICE, PARCELA, STATUS, VENCIMENTO FROM CONTA_PAGAR ORDER BY INDICE, "
              "PARCELA",
              "SELECT ID, INDICE, PARCELA, VALOR FROM P_CONTA_PAGAR ORDER BY ID"}) {
            QSqlQuery q = db().query(QString::fromLatin1(sql));
            while (q.next()) {
                QStringList v;
                for (int c = 0; c < q.record().count(); ++c)
                    v << q.value(c).toString();
                linhas << v.join('|');
            }
        }
        return linhas;
    };
    const QStringList antes = retrato();
    // The table and kind of write that will be refused, and an operation that needs that write.
    struct Caso {
        const char* tabela;
        const char* evento;
        std::function<void()> operacao;
    };
    const Caso casos[] = {
        {"CONTA_PAGAR", "INSERT", [&] { novo(f, "10", 3); }},
        {"N_CONTA_PAGAR", "UPDATE",
         [&] { baixar(db(), f, i, 2, reaisTitulos("50"), kHojeTitulos, kHojeTitulos); }},
        {"CONTA_PAGAR", "UPDATE", [&] { estornar(db(), f, i, std::nullopt, kHojeTitulos); }},
        {"CONTA_PAGAR", "DELETE", [&] { excluir(db(), f, i); }},
        {"N_CONTA_PAGAR", "UPDATE",
         [&] {
             // The same copy is passed as read and as edited, so the moved date of instalment 2 is
             // the only change. Instalment 1 is paid, so the title's own due date has to follow
             // it, which needs the refused UPDATE.
             const Titulo t = *ler(db(), f, i);
             gravarEdicao(db(), f, t, t,
                          {{2, QDate(2027, 1, 1), lerParcelas(db(), f, i)[1].vencimento}},
                          kHojeTitulos);
         }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tabela);
        test::recusar(db(), QString::fromLatin1(c.tabela), QString::fromLatin1(c.evento),
                      QStringLiteral("disco cheio"));
        EXPECT_THROW(c.operacao(), DbError);
        // Lifted before the comparison, so the next case fails on its own table and not on this
        // one. All cases share one picture, as none may change anything.
        test::permitir(db(), QString::fromLatin1(c.tabela));
        EXPECT_EQ(retrato(), antes);
    }
}

// Asks the engine for the plan of each statement instead of timing it. The statements are written
// out here, so a query changed in the module has to be changed here too for this check to keep
// covering it.
TEST_F(TitulosTest, MarkingAndOpeningUseIndexes) {
    struct Caso {
        const char* sql;
        QVariantList params;
        const char* indice; // empty: the table's own key
    };
    const Caso casos[] = {
        {"UPDATE N_CONTA_PAGAR SET STATUS = 'ATRASADO' WHERE STATUS = 'ABERTO' AND VENCIMENTO < ?",
         {"2026-03-10"},
         "N_CONTA_PAGAR_STATUS"},
        {"UPDATE N_CONTAS_RECEBER SET STATUS = 'ATRASADO' WHERE STATUS = 'ABERTO' AND "
         "VENCIMENTO < ?",
         {"2026-03-10"},
         "N_CONTAS_RECEBER_STATUS"},
        {"SELECT TITULO FROM N_CONTA_PAGAR WHERE INDICE = ?", {7}, ""},
        {"SELECT PARCELA, VALOR FROM CONTA_PAGAR WHERE INDICE = ? ORDER BY PARCELA", {7}, ""},
        {"SELECT PARCELA, VALOR FROM P_CONTA_RECEBER WHERE INDICE = ? ORDER BY PARCELA, ID",
         {7},
         "P_CONTA_RECEBER_INDICE"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.sql);
        const PlanoConsulta plano = db().plano(QString::fromLatin1(c.sql), c.params);
        // No table may be read from end to end; the full plan is printed on failure to show which
        // one was.
        EXPECT_TRUE(plano.varreduras.isEmpty()) << plano.texto.toStdString();
        // Lookups by the table's own key have no named index to find, so the scan check alone
        // covers them.
        if (*c.indice) {
            EXPECT_TRUE(plano.indices.contains(QString::fromLatin1(c.indice)))
                << plano.texto.toStdString();
        }
    }
}

// A title's status and next due date follow its unpaid instalments and today through every
// payment and reversal: nothing unpaid overdue is "ABERTO", an overdue unpaid instalment makes it
// "ATRASADO", and the overdue search finds it.
TEST_F(TitulosTest, TheStatusFollowsTheUnpaidInstalmentsAndToday) {
    // Three instalments of 100.00 due 2026-04-09, 2026-05-09 and 2026-06-08, looked at from
    // 2026-04-19.
    for (const Familia f : {Familia::Pagar, Familia::Receber}) {
        const qint64 i = novo(f, "300.00", 3);
        // Instalment 1 due ten days ago, 2 and 3 to come.
        const QDate hoje = kHojeTitulos.addDays(40);
        marcarAtrasados(db(), f, hoje);
        // Status and due date are compared as one text, so a status that is right beside a stale
        // date still fails.
        const auto situacao = [&] {
            const Titulo t = *ler(db(), f, i);
            return t.status + QLatin1Char(' ') + t.vencimento.toString(Qt::ISODate);
        };
        EXPECT_EQ(situacao(), "ATRASADO 2026-04-09");
        for (int parcela : {1, 2})
            ASSERT_EQ(baixar(db(), f, i, parcela, reaisTitulos("100"), hoje, hoje).estado,
                      ResultadoBaixa::Estado::Gravada);
        // With 1 and 2 paid, the next due date is 2026-06-08, still ahead. The payment alone
        // cleared the overdue status; no marking run came between.
        EXPECT_EQ(situacao(), "ABERTO 2026-06-08");
        ASSERT_EQ(estornar(db(), f, i, std::nullopt, hoje), Estorno::Estornado);
        EXPECT_EQ(situacao(), "ATRASADO 2026-04-09");
        // Marking again must change nothing: the reversal had already set the status that marking
        // would give.
        marcarAtrasados(db(), f, hoje);
        EXPECT_EQ(situacao(), "ATRASADO 2026-04-09");
        Filtro atrasados;
        atrasados.situacao = Filtro::Situacao::Atrasado;
        const std::vector<LinhaPesquisa> achados = pesquisar(db(), f, atrasados);
        ASSERT_EQ(achados.size(), 1u);
        EXPECT_EQ(achados.front().titulo.indice, i);
        // One instalment paid back to the edge of today: the next one is not due yet.
        ASSERT_EQ(baixar(db(), f, i, 1, reaisTitulos("100"), hoje, hoje).estado,
                  ResultadoBaixa::Estado::Gravada);
        // Instalment 2 falls due twenty days after the day used here, so the title is open again
        // with 2026-05-09 as its date.
        EXPECT_EQ(situacao(), "ABERTO 2026-05-09");
    }
}

} // namespace
