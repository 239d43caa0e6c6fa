/*
 * Checks the handling of cheques received from customers: the purge of old ones, the search, the
 * reader line, changes of situation, replacement by new cheques, and a separate listing by deposit
 * date. Tests insert rows straight into FORMAS_DE_PAGAMENTO or CHEQUES, call the function and
 * compare the stored rows and the audit records. Functions that change a cheque receive it as the
 * screen last read it, so helpers fetch that reading just before the call. They also depend on the
 * operator's level, which tests lower to 0 to see the change refused. Stored amounts are whole
 * numbers of ten-thousandths, so 100.00 appears as 1000000.
 */
#include "finance/cheques_recebidos.h"
#include "finance/financeiro_fixture.h"
#include "platform/money.h"
#include "support/banco_teste.h"
#include "support/linhas_teste.h"

#include <QDate>
#include <QFile>

namespace kv::test {
namespace {

using DesfechoCheque = cheques::Desfecho;

// A customer's cheque as the register keeps it; the defaults make a plain waiting cheque.
struct Cheque {
    // An invalid QDate here stands for a cheque without a due date.
    QDate vencimento = QDate(2026, 4, 15);
    // The amount is text, read by Money::readNumber on insertion. The purge test counts on this
    // default of 100.00 for its totals.
    QString valor = QStringLiteral("100.00");
    QString situacao = QStringLiteral("AGUARDANDO");
    // A QVariant, so that a test can store a cheque with no bank number at all.
    QVariant banco = 1;
    QString conta = QStringLiteral("12345-6");
    QString agencia = QStringLiteral("0001-2");
    QString numero = QStringLiteral("000101");
    QString operador = QStringLiteral("CAIXA1");
    qint64 matricula = 501;
    // Left null by default, which the row dumps show as "nulo"; an observation that was cleared
    // shows as empty instead.
    QString obs;

    // The same cheque with one field changed.
    template <class T, class V> Cheque com(T Cheque::*campo, V valor) const {
        // Works on a copy, so calls can be chained and the starting cheque stays as it was. The
        // value's type is deduced apart from the field's, which lets a plain 237 go into the
        // QVariant bank.
        Cheque c = *this;
        c.*campo = valor;
        return c;
    }
};

using C = cheques::Criterios;

// Criteria with the given cells filled.
C criterios(std::initializer_list<std::pair<QString C::*, QString>> campos) {
    // Criteria not named in the list keep their empty default and so do not take part in the
    // search.
    C c;
    for (const auto& [campo, texto] : campos)
        c.*campo = texto;
    return c;
}

// Fixture with helpers to insert a cheque, read it as the grid does and dump the table for
// comparison.
class ChequesRecebidosTest : public FinanceiroFixture {
protected:
    // The cheque as the search grid reads it.
    cheques::SituacaoLida lida(qint64 id) {
        // The search finds nothing without a criterion, so the cheque's own number is looked up
        // first and used as one.
        cheques::Criterios c;
        c.numero = mercado()
                       .scalar(QStringLiteral("SELECT NUM_CHEQUE FROM FORMAS_DE_PAGAMENTO WHERE "
                                              "ID = ?"),
                               {id})
                       .toString();
        // Cheques made from the defaults share the number 000101, so the row is picked by its last
        // cell, the ID.
        for (const QStringList& linha : cheques::pesquisar(mercado(), c))
            if (linha.last() == QString::number(id)) return cheques::situacaoLida(linha);
        // Records a failure and hands back an empty reading, so the test still ends with a clear
        // message.
        ADD_FAILURE() << "cheque " << id << " not found";
        return {};
    }
    // Inserts the cheque and returns its ID. Entry date, modality, holder, TERCEIROS and telephone
    // are fixed, so expected rows elsewhere repeat those literals.
    qint64 cheque(const Cheque& c) {
        mercado().exec(
            QStringLiteral(
                "INSERT INTO FORMAS_DE_PAGAMENTO (data_entrada, DATA_VENCIMENTO, VALOR, SITUACAO, "
                "MODALIDADE, NUM_BANCO, CONTA_CORRENTE_DV, AGENCIA_DV, NUM_CHEQUE, "
                "NOME_CORRENTISTA, TERCEIROS, TELEFONE, OPERADOR, matricula, OBS) VALUES "
                "('2026-03-01', ?, ?, ?, 'CHEQUE', ?, ?, ?, ?, 'MARIA SOUZA', 1, '2222-3333', ?, "
                "?, ?)"),
            {c.vencimento.isValid() ? c.vencimento.toString(Qt::ISODate) : QString(),
             Money::readNumber(c.valor).toDb(), c.situacao, c.banco, c.conta, c.agencia, c.numero,
             c.operador, c.matricula, c.obs});
        // Takes the highest ID as that of the row just inserted, which holds as long as IDs grow
        // with each insertion.
        return mercado()
            .scalar(QStringLiteral("SELECT MAX(ID) FROM FORMAS_DE_PAGAMENTO"))
            .toLongLong();
    }
    // Ordered by ID, which is insertion order, so the result can be compared with a list built as
    // the cheques were created.
    QList<qint64> ids() {
        QList<qint64> lista;
        QSqlQuery q =
            mercado().query(QStringLiteral("SELECT ID FROM FORMAS_DE_PAGAMENTO ORDER BY ID"));
        while (q.next())
            lista << q.value(0).toLongLong();
        return lista;
    }
    // A dump of the whole table, used to show that a failed or refused operation left no mark.
    QStringList registro() {
        return linhasDaConsulta(
            mercado(),
            QStringLiteral("SELECT ID, data_entrada, DATA_VENCIMENTO, VALOR, SITUACAO, MODALIDADE, "
                           "NUM_BANCO, CONTA_CORRENTE_DV, AGENCIA_DV, NUM_CHEQUE, "
                           "NOME_CORRENTISTA, TERCEIROS, TELEFONE, OPERADOR, matricula, OBS "
                           "FROM FORMAS_DE_PAGAMENTO ORDER BY ID"));
    }
    // Due dates in the purge test are counted from the application's clock and not the machine's,
    // so both sides agree on what 400 days back means.
    QDate hoje() { return app().clock().today(); }
    static QList<qint64> idsDe(const std::vector<QStringList>& linhas) {
        QList<qint64> lista;
        // Cell 16, the last of a search row, is the ID.
        for (const QStringList& l : linhas)
            lista << l.value(16).toLongLong();
        return lista;
    }
};

TEST_F(ChequesRecebidosTest, ThePurgeTakesOnlyWaitingChequesDueTheChosenDaysBackOrMore) {
    struct Caso {
        const char* dias;
        QList<int> apagados; // indexes into the cheques below
    };
    // The limit is inclusive: with 400, the cheques due 400 and 401 days ago go and the one at 399
    // stays. Zero, negative, empty, fractional or partly numeric text selects nothing; "40x" is
    // not read as 40.
    const Caso casos[] = {
        {"400", {1, 2}}, {"399", {0, 1, 2}}, {"401", {2}}, {" 400 ", {1, 2}}, {"0", {}},
        {"abc", {}},     {"-5", {}},         {"", {}},     {"40x", {}},       {"12.5", {}},
    };
    for (const Caso& caso : casos) {
        mercado().exec(QStringLiteral("DELETE FROM FORMAS_DE_PAGAMENTO"));
        // Indexes 0 to 2 straddle the limit. Indexes 3 and 4 are 900 days old but no longer
        // waiting, 5 has no due date and 6 is due today, so no case may take them.
        const QList<qint64> lista = {
            cheque(Cheque{}.com(&Cheque::vencimento, hoje().addDays(-399))),
            cheque(Cheque{}.com(&Cheque::vencimento, hoje().addDays(-400))),
            cheque(Cheque{}.com(&Cheque::vencimento, hoje().addDays(-401))),
            cheque(Cheque{}
                       .com(&Cheque::vencimento, hoje().addDays(-900))
                       .com(&Cheque::situacao, QStringLiteral("DEV.1ªVEZ"))),
            cheque(Cheque{}
                       .com(&Cheque::vencimento, hoje().addDays(-900))
                       .com(&Cheque::situacao, QStringLiteral("CANCELADO"))),
            cheque(Cheque{}.com(&Cheque::vencimento, QDate())),
            cheque(Cheque{}.com(&Cheque::vencimento, hoje())),
        };
        // What should remain is the full list less the expected deletions, so a cheque wrongly
        // deleted shows as well as one wrongly kept.
        QList<qint64> ficam = lista;
        for (int i : caso.apagados)
            ficam.removeOne(lista[i]);
        const cheques::PurgaCheques purga =
            cheques::chequesAPurgar(app(), QString::fromLatin1(caso.dias));
        EXPECT_EQ(purga.ids.size(), caso.apagados.size()) << caso.dias;
        // The cheques are worth 100.00 each, so two selected must total 200.00.
        EXPECT_EQ(purga.total, Money::fromReais(100 * caso.apagados.size())) << caso.dias;
        // The audit is not emptied between cases, so the growth is measured: one record for each
        // deleted cheque.
        const qsizetype auditados = auditoria().size();
        EXPECT_EQ(cheques::APAGARCHEQUES(app(), purga), caso.apagados.size()) << caso.dias;
        EXPECT_EQ(ids(), ficam) << caso.dias;
        EXPECT_EQ(auditoria().size() - auditados, caso.apagados.size()) << caso.dias;
    }

    // Only what was confirmed, and only while it still waits.
    mercado().exec(QStringLiteral("DELETE FROM FORMAS_DE_PAGAMENTO"));
    const qint64 a = cheque(Cheque{}.com(&Cheque::vencimento, hoje().addDays(-500)));
    const qint64 b = cheque(Cheque{}.com(&Cheque::vencimento, hoje().addDays(-500)));
    // The selection is taken while a and b both qualify. The cheque c, just as old, is inserted
    // afterwards, and b then stops waiting, so the deletion must recheck the situation and must
    // not select again.
    const cheques::PurgaCheques purga = cheques::chequesAPurgar(app(), QStringLiteral("400"));
    const qint64 c = cheque(Cheque{}.com(&Cheque::vencimento, hoje().addDays(-500)));
    mercado().exec(QStringLiteral("UPDATE FORMAS_DE_PAGAMENTO SET SITUACAO = 'DEV.1ªVEZ' "
                                  "WHERE ID = ?"),
                   {b});
    // At level 0 the call deletes nothing and returns 0; the same selection still works once the
    // level is back at 2.
    app().state.nivel_operador = 0;
    EXPECT_EQ(cheques::APAGARCHEQUES(app(), purga), 0);
    EXPECT_EQ(ids(), (QList<qint64>{a, b, c}));
    app().state.nivel_operador = 2;
    // One deletion out of two selected: a goes, b is passed over for its new situation and c was
    // never in the selection.
    EXPECT_EQ(cheques::APAGARCHEQUES(app(), purga), 1);
    EXPECT_EQ(ids(), (QList<qint64>{b, c}));
}

TEST_F(ChequesRecebidosTest, ThePurgeSettingsAreCreatedWhenMissingAndRewrittenWhole) {
    const QString arquivo = store.driveC() + QStringLiteral("/APAGACH.DAD");
    // Start without the file, so the first read has to take the path that creates it.
    QFile::remove(arquivo);
    auto conteudo = [&arquivo] {
        QFile f(arquivo);
        // The fallback text tells a file that cannot be opened from one that is empty.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("sem arquivo");
    };

    std::optional<cheques::ConfiguracaoPurga> c = cheques::lerConfiguracaoPurga(app());
    ASSERT_TRUE(c);
    EXPECT_EQ(c->dias, QStringLiteral("400"));
    EXPECT_TRUE(c->automatica);
    // Reading was enough to write the defaults. The format is two CRLF lines: the days, then 1 or
    // 0 for the automatic purge.
    EXPECT_EQ(conteudo(), QByteArray("400\r\n1\r\n"));

    ASSERT_TRUE(cheques::gravarConfiguracaoPurga(app(), {QStringLiteral("30"), false}));
    // The new content is 7 bytes against 8 before, so a write that did not truncate would leave a
    // stray byte at the end.
    EXPECT_EQ(conteudo(), QByteArray("30\r\n0\r\n"));
    c = cheques::lerConfiguracaoPurga(app());
    ASSERT_TRUE(c);
    EXPECT_EQ(c->dias, QStringLiteral("30"));
    EXPECT_FALSE(c->automatica);
}

TEST_F(ChequesRecebidosTest, TheSearchTakesEveryFilledCriterionAsItIsTyped) {
    // The four cheques overlap on purpose: a and c share the due date and bank, b and c the amount
    // and situation, so a criterion applied wrongly brings in or drops a neighbour.
    const qint64 a = cheque(Cheque{}
                                .com(&Cheque::vencimento, QDate(2026, 4, 15))
                                .com(&Cheque::valor, QStringLiteral("50.00"))
                                .com(&Cheque::operador, QStringLiteral("MARIANA")));
    // The apostrophe in the number would break a query that pasted the text between quotes.
    const qint64 b = cheque(Cheque{}
                                .com(&Cheque::vencimento, QDate(2026, 4, 16))
                                .com(&Cheque::valor, QStringLiteral("75.10"))
                                .com(&Cheque::situacao, QStringLiteral("DEV.1ªVEZ"))
                                .com(&Cheque::banco, 237)
                                .com(&Cheque::conta, QStringLiteral("98765-4"))
                                .com(&Cheque::agencia, QStringLiteral("3456-7"))
                                .com(&Cheque::numero, QStringLiteral("12'3"))
                                .com(&Cheque::operador, QStringLiteral("Ana Paula")));
    // The operator combines a lower-case accented letter with a percent sign, for the case-folding
    // and literal-text cases below.
    const qint64 c = cheque(Cheque{}
                                .com(&Cheque::vencimento, QDate(2026, 4, 15))
                                .com(&Cheque::valor, QStringLiteral("75.10"))
                                .com(&Cheque::situacao, QStringLiteral("DEV.1ªVEZ"))
                                .com(&Cheque::banco, 1)
                                .com(&Cheque::operador, QStringLiteral("josé 100%")));
    // Without a bank number; the cheque must still be found by its other fields.
    const qint64 d = cheque(Cheque{}
                                .com(&Cheque::vencimento, QDate(2026, 5, 1))
                                .com(&Cheque::banco, QVariant())
                                .com(&Cheque::operador, QStringLiteral("JOAO")));

    struct Caso {
        const char* nome;
        cheques::Criterios criterios;
        QList<qint64> achados;
    };
    // No filled criterion, or blanks alone, finds nothing instead of listing the whole table; an
    // invalid date or a zero amount also finds nothing. Bank "001" matches the number 1. The
    // operator is matched anywhere in the name and in any case, and "_" is an ordinary character:
    // as a wildcard, "J_AO" would have found JOAO. Filled criteria must all hold: 75.10 fits b and
    // c, and adding bank 1 leaves c.
    const Caso casos[] = {
        {"nenhum", criterios({}), {}},
        {"só brancos",
         criterios({{&C::vencimento, QStringLiteral(" ")}, {&C::banco, QStringLiteral("  ")}}),
         {}},
        {"vencimento", criterios({{&C::vencimento, QStringLiteral("15/04/2026")}}), {a, c}},
        {"vencimento ddmmaa", criterios({{&C::vencimento, QStringLiteral("150426")}}), {a, c}},
        {"vencimento inválido", criterios({{&C::vencimento, QStringLiteral("31/02/2026")}}), {}},
        {"valor com ponto", criterios({{&C::valor, QStringLiteral("75.10")}}), {b, c}},
        {"valor com vírgula", criterios({{&C::valor, QStringLiteral("75,1")}}), {b, c}},
        {"valor zero", criterios({{&C::valor, QStringLiteral("0")}}), {}},
        {"banco com zeros", criterios({{&C::banco, QStringLiteral("001")}}), {a, c}},
        {"conta", criterios({{&C::conta, QStringLiteral("98765-4")}}), {b}},
        {"agência", criterios({{&C::agencia, QStringLiteral("3456-7")}}), {b}},
        {"número com apóstrofo", criterios({{&C::numero, QStringLiteral("12'3")}}), {b}},
        {"situação", criterios({{&C::situacao, QStringLiteral("DEV.1ªVEZ")}}), {b, c}},
        {"situação em branco", criterios({{&C::situacao, cheques::situacoes().first()}}), {}},
        {"operador contido", criterios({{&C::operador, QStringLiteral("ana")}}), {a, b}},
        {"operador acentuado", criterios({{&C::operador, QStringLiteral("JOSÉ")}}), {c}},
        {"operador com %", criterios({{&C::operador, QStringLiteral("0%")}}), {c}},
        {"operador com _", criterios({{&C::operador, QStringLiteral("J_AO")}}), {}},
        {"combinados",
         criterios({{&C::valor, QStringLiteral("75.10")}, {&C::banco, QStringLiteral("1")}}),
         {c}},
        {"combinados com operador",
         criterios({{&C::situacao, QStringLiteral("DEV.1ªVEZ")},
                    {&C::operador, QStringLiteral("PAULA")}}),
         {b}},
        {"sem banco", criterios({{&C::operador, QStringLiteral("joao")}}), {d}},
    };
    // Lists are compared in order, so the expected IDs stand in the order the search returns them.
    for (const Caso& caso : casos)
        EXPECT_EQ(idsDe(cheques::pesquisar(mercado(), caso.criterios)), caso.achados) << caso.nome;
}

TEST_F(ChequesRecebidosTest, TheSearchShowsEachChequeWithItsCustomersName) {
    // The name comes from the ADM row whose RGALUNO equals the cheque's matricula; the second
    // customer is there to show up if that link were lost.
    mercado().exec(QStringLiteral("INSERT INTO ADM (RGALUNO, ALUNO) VALUES (501, 'ANA LIMA'), "
                                  "(777, 'OUTRO CLIENTE')"));
    const qint64 a = cheque(Cheque{}.com(&Cheque::obs, QStringLiteral("ligar antes")));
    // Matricula 999 has no row in ADM. The cheque must still be listed, so the customer lookup may
    // not drop rows that find no match.
    const qint64 b = cheque(Cheque{}.com(&Cheque::banco, QVariant()).com(&Cheque::matricula, 999));
    const std::vector<QStringList> linhas =
        cheques::pesquisar(mercado(), criterios({{&C::operador, QStringLiteral("caixa")}}));
    // Fatal, because the rows are indexed right below.
    ASSERT_EQ(linhas.size(), 2u);
    // This fixes the order of the 17 cells, on which the reading of a row and the ID in cell 16
    // depend.
    EXPECT_EQ(linhas[0],
              (QStringList{"01/03/2026", "15/04/2026", "100.00", "AGUARDANDO", "CHEQUE", "1",
                           "12345-6", "0001-2", "000101", "MARIA SOUZA", "1", "2222-3333", "CAIXA1",
                           "501", "ANA LIMA", "ligar antes", QString::number(a)}));
    // No bank number and no customer of that number: both cells stay blank.
    EXPECT_EQ(linhas[1].value(5), QString());
    // The unknown customer's number is still shown; it is the name beside it that stays blank.
    EXPECT_EQ(linhas[1].value(13), QStringLiteral("999"));
    EXPECT_EQ(linhas[1].value(14), QString());
    EXPECT_EQ(linhas[1].value(16), QString::number(b));
}

TEST_F(ChequesRecebidosTest, TheReaderLineIsSplitIntoBankBranchAccountAndNumber) {
    // The reader's line: bank 2-4, branch 5-8, cheque number 14-19, account 26-31.
    const QString l34 =
        QStringLiteral("<") + "237" + "3456" + "<0180" + "000123" + ">50123" + "567890" + "12:";
    // Guards the sample itself: its pieces add up as 1+3+4+5+6+6+6+3, and a slip in one of them
    // would shift the positions after it.
    ASSERT_EQ(l34.size(), 34);
    struct Caso {
        QString texto;
        std::optional<cheques::Cmc7> partes;
    };
    // The length is judged after outer blanks are removed, so the padded line passes while 35 or
    // 33 characters are refused. In the result the account comes before the cheque number, though
    // the line carries the number first.
    const Caso casos[] = {
        {l34, cheques::Cmc7{"237", "3456", "567890", "000123"}},
        {QStringLiteral("  ") + l34 + QStringLiteral(" "),
         cheques::Cmc7{"237", "3456", "567890", "000123"}},
        {l34 + QStringLiteral("9"), std::nullopt},
        {l34.left(33), std::nullopt},
        {QString(), std::nullopt},
    };
    for (const Caso& c : casos) {
        const std::optional<cheques::Cmc7> p = cheques::lerCmc7(c.texto);
        // Fatal, so that past the next line both optionals are known to hold a value.
        ASSERT_EQ(p.has_value(), c.partes.has_value()) << c.texto.toStdString();
        if (!p) continue;
        EXPECT_EQ(p->banco, c.partes->banco);
        EXPECT_EQ(p->agencia, c.partes->agencia);
        EXPECT_EQ(p->conta, c.partes->conta);
        EXPECT_EQ(p->numero, c.partes->numero);
    }
}

TEST_F(ChequesRecebidosTest, TheSituationAndObservationAreStoredWithTheirAuditRecord) {
    // This cheque starts with an observation and the other with none, so clearing a text can be
    // told from never having had one.
    const qint64 a = cheque(Cheque{}.com(&Cheque::obs, QStringLiteral("antiga")));
    const qint64 b = cheque(Cheque{}.com(&Cheque::matricula, 8));
    // Returns situation and observation joined by a bar, read directly from the table and not
    // through the search.
    auto linha = [this](qint64 id) {
        return linhasDaConsulta(
            mercado(), QStringLiteral("SELECT SITUACAO, OBS FROM FORMAS_DE_PAGAMENTO WHERE ID = ?"),
            {id});
    };

    // The reading is fetched again for the second change, since this one alters the stored
    // situation.
    EXPECT_EQ(cheques::gravarSituacao(app(), a, lida(a), QStringLiteral("SUSTADO"),
                                      QStringLiteral("ligar"))
                  .desfecho,
              DesfechoCheque::Gravado);
    EXPECT_EQ(linha(a), QStringList{QStringLiteral("SUSTADO|ligar")});
    // The blank item stores its seven blanks; an empty observation clears the old one.
    EXPECT_EQ(cheques::gravarSituacao(app(), a, lida(a), cheques::situacoes().first(), QString())
                  .desfecho,
              DesfechoCheque::Gravado);
    // The seven blanks are stored as they are, and the observation becomes empty text and not
    // null.
    EXPECT_EQ(linha(a), QStringList{QStringLiteral("       |")});
    EXPECT_EQ(linha(b), QStringList{QStringLiteral("AGUARDANDO|nulo")});
    // In the audit text the blank situation shrinks to nothing, leaving two spaces before MATR.
    // The number 501 is the cheque's matricula, not its ID.
    EXPECT_EQ(auditoria(),
              (QStringList{QStringLiteral("Mudou situacao cheque para SUSTADO MATR.501"),
                           QStringLiteral("Mudou situacao cheque para  MATR.501")}));

    app().state.nivel_operador = 0;
    EXPECT_EQ(
        cheques::gravarSituacao(app(), b, lida(b), QStringLiteral("CANCELADO"), QStringLiteral("x"))
            .desfecho,
        DesfechoCheque::SemDireito);
    app().state.nivel_operador = 2;
    // Makes the database refuse the update, to show that the error comes back in the result, as
    // Falhou with its text, and not as an exception.
    recusar(mercado(), QStringLiteral("FORMAS_DE_PAGAMENTO"), QStringLiteral("UPDATE"),
            QStringLiteral("disco cheio"));
    const cheques::ResultadoSituacao r = cheques::gravarSituacao(
        app(), b, lida(b), QStringLiteral("CANCELADO"), QStringLiteral("x"));
    EXPECT_EQ(r.desfecho, DesfechoCheque::Falhou);
    EXPECT_TRUE(r.erro.contains(QStringLiteral("disco cheio"))) << r.erro.toStdString();
    EXPECT_EQ(linha(b), QStringList{QStringLiteral("AGUARDANDO|nulo")});
    // Still the two records of the successful changes: neither the refused nor the failed attempt
    // was audited.
    EXPECT_EQ(auditoria().size(), 2);
}

TEST_F(ChequesRecebidosTest, AReplacementStoresTheNewChequesAndDeletesTheReplacedOneAtOnce) {
    // Fields run in the order amount, bank, account, branch, number, holder, third party,
    // telephone, due date, observation. This row uses a decimal comma and a six-digit date, the
    // next one a point and a full date.
    const cheques::ChequeSubstituto primeiro{"60,00",  "341",           "55555-5", "7777-1",
                                             "000900", "JOSE ALVES",    "1",       "9999-0000",
                                             "200426", "primeira parte"};
    const cheques::ChequeSubstituto segundo{"40.00",       "1", "12345-6", "0001-2",     "000102",
                                            "MARIA SOUZA", "0", "",        "20/05/2026", ""};
    // An amount without a due date makes the whole replacement stop, with faltouData set.
    const cheques::ChequeSubstituto semData{"40.00", "1", "", "", "000103", "", "", "", "", ""};
    // A zero amount ends the list even though the row has a date.
    const cheques::ChequeSubstituto semValor{"0", "1", "", "", "", "", "", "", "30/05/2026", ""};
    const cheques::ChequeSubstituto vazio{};

    // This half describes the replaced cheque and takes 66 characters, which leaves 34 for the new
    // one. The first record is therefore cut right after "M.612 ", and the second, whose bank has
    // one digit, just after "V:".
    const QString velho = QStringLiteral("TROCOU BC:237 CH:000555 CC:33333-3 M.612 V:01/03/2026 "
                                         "100.00  POR ");
    // The audit record keeps the first 100 characters of each text.
    const QString novo1 = (velho + QStringLiteral("BC:341 CH:000900 CC:55555-5 M.612 "
                                                  "V:20/04/2026 60.00"))
                              .left(100)
                              .trimmed();
    const QString novo2 = (velho + QStringLiteral("BC:1 CH:000102 CC:12345-6 M.612 "
                                                  "V:20/05/2026 40.00"))
                              .left(100)
                              .trimmed();
    // The amount 60.00 is stored as 600000. The matricula 612 comes from the replaced cheque,
    // while situation, entry date and operator do not: the new cheque starts out waiting, with its
    // own entry date and under GERENTE.
    const QString linha1 = QStringLiteral("CHEQUE|600000|341|55555-5|7777-1|000900|JOSE ALVES|1|"
                                          "9999-0000|2026-04-20|primeira parte|AGUARDANDO|"
                                          "2026-03-10|612|GERENTE");
    const QString linha2 = QStringLiteral("CHEQUE|400000|1|12345-6|0001-2|000102|MARIA SOUZA|0||"
                                          "2026-05-20||AGUARDANDO|2026-03-10|612|GERENTE");

    // The outcome Nada covers two situations, and faltouData tells a missing due date from a list
    // with nothing in it to store.
    struct Caso {
        const char* nome;
        std::vector<cheques::ChequeSubstituto> novos;
        DesfechoCheque desfecho;
        bool faltouData;
        QStringList gravados;
        QStringList auditados;
    };
    // Rows are taken in order until one has no positive amount. In the last case 60.00 is stored,
    // -5 ends the list and the complete row after it is ignored. A missing date is stricter: it
    // cancels the rows before it too.
    const Caso casos[] = {
        {"dois",
         {primeiro, segundo, vazio},
         DesfechoCheque::Gravado,
         false,
         {linha1, linha2},
         {novo1, novo2}},
        // 100.00 by 60.00 and a row without its due date: the 100.00 stays whole.
        {"segundo sem data", {primeiro, semData, segundo}, DesfechoCheque::Nada, true, {}, {}},
        {"primeiro sem data", {semData, primeiro}, DesfechoCheque::Nada, true, {}, {}},
        {"primeiro sem valor", {semValor, primeiro}, DesfechoCheque::Nada, false, {}, {}},
        {"negativo encerra",
         {primeiro, {"-5", "1", "", "", "", "", "", "", "01/06/2026", ""}, segundo},
         DesfechoCheque::Gravado,
         false,
         {linha1},
         {novo1}},
    };
    for (const Caso& caso : casos) {
        mercado().exec(QStringLiteral("DELETE FROM FORMAS_DE_PAGAMENTO"));
        // A bystander that no case may delete.
        const qint64 outro = cheque({});
        // Inserted last, so rows with a higher ID are the ones the replacement added. Its
        // situation and bank differ from the defaults, so values copied by mistake would show.
        const qint64 trocado = cheque(Cheque{}
                                          .com(&Cheque::situacao, QStringLiteral("DEV.1ªVEZ"))
                                          .com(&Cheque::banco, 237)
                                          .com(&Cheque::conta, QStringLiteral("33333-3"))
                                          .com(&Cheque::numero, QStringLiteral("000555"))
                                          .com(&Cheque::matricula, 612));
        const qsizetype auditados = auditoria().size();
        const cheques::ResultadoTroca r =
            cheques::trocarCheque(app(), trocado, lida(trocado), caso.novos);
        EXPECT_EQ(r.desfecho, caso.desfecho) << caso.nome;
        EXPECT_EQ(r.faltouData, caso.faltouData) << caso.nome;
        EXPECT_EQ(r.gravados, caso.gravados.size()) << caso.nome;
        // The old cheque is expected to go exactly when at least one new one was stored; otherwise
        // the customer's debt would vanish or count twice.
        const bool trocou = !caso.gravados.isEmpty();
        EXPECT_EQ(r.trocadoApagado, trocou) << caso.nome;
        EXPECT_TRUE(ids().contains(outro)) << caso.nome;
        EXPECT_EQ(linhasDaConsulta(
                      mercado(),
                      QStringLiteral("SELECT MODALIDADE, VALOR, NUM_BANCO, CONTA_CORRENTE_DV, "
                                     "AGENCIA_DV, NUM_CHEQUE, NOME_CORRENTISTA, TERCEIROS, "
                                     "TELEFONE, DATA_VENCIMENTO, OBS, SITUACAO, data_entrada, "
                                     "matricula, OPERADOR FROM FORMAS_DE_PAGAMENTO "
                                     "WHERE ID > ? ORDER BY ID"),
                      {trocado}),
                  caso.gravados)
            << caso.nome;
        EXPECT_EQ(contar(mercado(),
                         QStringLiteral("SELECT COUNT(*) FROM FORMAS_DE_PAGAMENTO "
                                        "WHERE ID = ?"),
                         {trocado}),
                  trocou ? 0 : 1)
            << caso.nome;
        // Looks at the records added by this case alone, one for each new cheque, in the order
        // they were stored.
        EXPECT_EQ(auditoria().mid(auditados), caso.auditados)
            << caso.nome << auditoria().mid(auditados).join('\n').toStdString();
    }
}

TEST_F(ChequesRecebidosTest, AFailedReplacementChangesNothing) {
    const qint64 trocado = cheque(Cheque{}.com(&Cheque::matricula, 612));
    // Taken before the attempt and compared in full afterwards, so any column changed by a partial
    // replacement is caught.
    const QStringList antes = registro();
    const std::vector<cheques::ChequeSubstituto> novos{
        {"60.00", "341", "", "", "000900", "", "", "", "20/04/2026", ""},
        {"200.00", "341", "", "", "000901", "", "", "", "20/05/2026", ""},
    };
    // The condition 2000000 is 200.00 in stored form, so the first insertion is accepted and the
    // second refused. That makes the test prove an undo and not just an early stop.
    recusar(mercado(), QStringLiteral("FORMAS_DE_PAGAMENTO"), QStringLiteral("INSERT"),
            QStringLiteral("disco cheio"), QStringLiteral("NEW.VALOR = 2000000"));
    const cheques::ResultadoTroca r = cheques::trocarCheque(app(), trocado, lida(trocado), novos);
    EXPECT_EQ(r.desfecho, DesfechoCheque::Falhou);
    EXPECT_TRUE(r.erro.contains(QStringLiteral("disco cheio"))) << r.erro.toStdString();
    // The count must not include the first cheque, which was inserted and then undone.
    EXPECT_EQ(r.gravados, 0);
    EXPECT_EQ(registro(), antes);
    EXPECT_TRUE(auditoria().isEmpty());

    // The refusal is lifted first, so that the level is the one thing left that can stop the next
    // attempt.
    permitir(mercado(), QStringLiteral("FORMAS_DE_PAGAMENTO"));
    app().state.nivel_operador = 0;
    EXPECT_EQ(cheques::trocarCheque(app(), trocado, lida(trocado), novos).desfecho,
              DesfechoCheque::SemDireito);
    EXPECT_EQ(registro(), antes);
    EXPECT_TRUE(auditoria().isEmpty());
}

// ---- The listing of deposit dates ----

class ListagemChequesTest : public ChequesRecebidosTest {
protected:
    // Inserts into CHEQUES, a table apart from the one used above, with a fixed emission date of
    // 20/02/2026, and returns the new ID.
    qint64 listado(const QString& banco, const QString& numero, const QString& valor,
                   const QDate& bomPara, int situacao) {
        mercado().exec(QStringLiteral("INSERT INTO CHEQUES (BANCO, NUM_CHEQUE, DATA_EMISSAO, "
                                      "VALOR, BOM_PARA, SITUACAO) VALUES (?, ?, '2026-02-20', ?, "
                                      "?, ?)"),
                       {banco, numero, Money::readNumber(valor).toDb(),
                        bomPara.toString(Qt::ISODate), situacao});
        return mercado().scalar(QStringLiteral("SELECT MAX(ID) FROM CHEQUES")).toLongLong();
    }
    // Hides the inherited helper of the same name: in this fixture cheque(id) reads a stored row,
    // while the inherited one inserts.
    QStringList cheque(qint64 id) {
        return linhasDaConsulta(
            mercado(), QStringLiteral("SELECT VALOR, BOM_PARA, SITUACAO FROM CHEQUES WHERE ID = ?"),
            {id});
    }
    // The cheque as the listing read it; only its key when it is not listed.
    cheques::ChequeLido lido(qint64 id) {
        // The wide period lets a cheque be found whatever deposit date a test has given it.
        for (const cheques::ChequeLido& c :
             cheques::lerCheques(mercado(), QDate(2000, 1, 1), QDate(2100, 1, 1)).lidos)
            if (c.id == id) return c;
        return {id, {}, {}, 0};
    }
};

TEST_F(ListagemChequesTest, ThePeriodIsListedByDepositDateWithTheWaitingTotal) {
    // Inserted before the cheque with the earlier deposit date, so the order of the listing cannot
    // come from the IDs.
    const qint64 c = listado("ITAU", "300", "20.00", QDate(2026, 3, 25), 1);
    const qint64 a = listado("BRADESCO", "100", "100.00", QDate(2026, 3, 5), 0);
    // This one and the next fall one day before and one day after the period, while the cheque of
    // 31/03 shows that the last day is included.
    listado("CAIXA", "900", "999.00", QDate(2026, 2, 28), 0);
    listado("CAIXA", "901", "999.00", QDate(2026, 4, 1), 0);
    const qint64 b = listado("BB", "200", "50.00", QDate(2026, 3, 31), 0);

    const cheques::ListagemCheques l =
        cheques::lerCheques(mercado(), QDate(2026, 3, 1), QDate(2026, 3, 31));
    ASSERT_EQ(l.linhas.size(), 3u);
    EXPECT_EQ(l.linhas[0], (QStringList{"BRADESCO", "100", "20/02/2026", "100.00", "05/03/2026",
                                        "0-Aguardando/OK", QString::number(a)}));
    EXPECT_EQ(l.linhas[1], (QStringList{"ITAU", "300", "20/02/2026", "20.00", "25/03/2026",
                                        "1-Devolvido 1vez", QString::number(c)}));
    EXPECT_EQ(l.linhas[2].value(6), QString::number(b));
    // Runs parallel to the rows, so entry 1 marks the ITAU cheque as returned.
    EXPECT_EQ(l.devolvidos, (std::vector<bool>{false, true, false}));
    // 100.00 plus 50.00; the returned 20.00 is listed but not counted as waiting.
    EXPECT_EQ(l.aguardando, Money::fromReais(150));

    EXPECT_TRUE(
        cheques::lerCheques(mercado(), QDate(2026, 1, 1), QDate(2026, 1, 31)).linhas.empty());
}

TEST_F(ListagemChequesTest, AChangedRowStoresValueDueDateAndSituationWithItsAudit) {
    // The blanks around the bank's name are stored, yet the audit texts below expect it without
    // them.
    const qint64 a = listado(" BRADESCO ", "100", "100.00", QDate(2026, 3, 5), 0);
    struct Caso {
        const char* nome;
        cheques::AlteracaoCheque alteracao;
        DesfechoCheque desfecho;
        QStringList gravado;
        QStringList auditados;
    };
    // The cases run on the same cheque and build on one another: the second audit says "de 3 para
    // 3" because the first case left situation 3. The audit quotes the new amount, 80.50 for
    // "80,5". An invalid date gives Nada and stores neither amount nor situation, while an ID that
    // does not exist gives Falhou.
    const Caso casos[] = {
        {"sustado",
         {{a, {}, {}, 0}, "100.00", "05/03/2026", 3},
         DesfechoCheque::Gravado,
         {"1000000|2026-03-05|3"},
         {"Sit.cheque: 100 - 20/02/2026 do BRADESCO de 100.00 de 0 para 3"}},
        {"valor e data",
         {{a, {}, {}, 0}, "80,5", "100426", 3},
         DesfechoCheque::Gravado,
         {"805000|2026-04-10|3"},
         {"Sit.cheque: 100 - 20/02/2026 do BRADESCO de 80.50 de 3 para 3"}},
        {"data inválida",
         {{a, {}, {}, 0}, "1.00", "31/02/2026", 0},
         DesfechoCheque::Nada,
         {"805000|2026-04-10|3"},
         {}},
        {"sem cheque",
         {{a + 100, {}, {}, 0}, "1.00", "01/04/2026", 0},
         DesfechoCheque::Falhou,
         {"805000|2026-04-10|3"},
         {}},
    };
    for (const Caso& caso : casos) {
        const qsizetype antes = auditoria().size();
        cheques::AlteracaoCheque alteracao = caso.alteracao;
        // The table above supplies just the ID; the rest is filled with the cheque as it stands at
        // this moment, after the earlier cases. For the missing cheque the reading stays empty
        // apart from that ID.
        alteracao.lido = lido(alteracao.lido.id);
        EXPECT_EQ(cheques::alterarCheque(app(), alteracao).desfecho, caso.desfecho) << caso.nome;
        EXPECT_EQ(cheque(a), caso.gravado) << caso.nome;
        // The last two cases expect an empty list, so a change that was not stored must not be
        // audited either.
        EXPECT_EQ(auditoria().mid(antes), caso.auditados) << caso.nome;
    }

    // Amount, date and situation are all valid here, so the operator's level is what stops the
    // change.
    app().state.nivel_operador = 0;
    EXPECT_EQ(cheques::alterarCheque(app(), {lido(a), "1.00", "01/04/2026", 4}).desfecho,
              DesfechoCheque::SemDireito);
    EXPECT_EQ(cheque(a), QStringList{"805000|2026-04-10|3"});
}

} // namespace
} // namespace kv::test
