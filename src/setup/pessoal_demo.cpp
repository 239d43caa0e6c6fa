/*
 * Fills two demo databases with cheque and payroll rows built from the fixed tables below, with
 * every date counted from the `hoje` it is given. MERCADO.mdb takes the customers' cheques and the
 * employees with their monthly entries; the file named by kArquivoCheque takes the printed
 * cheques. The entry function at the end opens both, passes each writer its database and commits
 * once all the writers have finished. A DbError thrown by a writer ends there as false and a
 * message. Rows are inserted without looking for earlier ones, so a store should get this call
 * once.
 */
#include "setup/pessoal_demo.h"

#include "finance/schema.h"
#include "platform/db.h"
#include "platform/files.h"
#include "platform/money.h"

#include <QStringList>
#include <array>

namespace kv {

namespace {

// Entry i is customer number 101 + i in ADM, and the cheques pair NOME_CORRENTISTA with matricula
// the same way, so the order here ties names to numbers.
const char* const kClientesCheques[] = {
    "ANA PAULA FERREIRA", "BRUNO CARVALHO LIMA", "DANIELA SOUZA ROCHA", "FABIO NASCIMENTO",
    "GRAZIELA MOREIRA",   "HELENA DUARTE",       "IGOR BATISTA",        "JULIANA MENDES"};

// chequesRecebidos gives the first entry to ten cheques and deals the seven others by index, so a
// new entry needs the modulus there changed too. The ª and º make fromUtf8 necessary.
const char* const kSituacoes[] = {"AGUARDANDO", "DEV.1ªVEZ", "DEV.2ªVEZ", "SUSTADO",
                                  "CANCELADO",  "TROC/DINH", "PAG.A 3º",  "COBR.JUD."};

// Indexed by month() - 1, so the calendar order matters. `hoje` must be a valid date: month() of
// an invalid one is 0 and would index before the array.
const char* const kMeses[] = {"JANEIRO",  "FEVEREIRO", "MARÇO",    "ABRIL",
                              "MAIO",     "JUNHO",     "JULHO",    "AGOSTO",
                              "SETEMBRO", "OUTUBRO",   "NOVEMBRO", "DEZEMBRO"};

struct Funcionario {
    int numero;
    const char* nome;
    const char* cargo;
    qint64 salario; // reais
    // Plain digits here; codigos() makes the stored form, and an empty one is stored empty.
    const char* senha;
    // False adds a dismissal date five months back and leaves the employee without salary or
    // voucher entries.
    bool ativo;
};

const Funcionario kFuncionarios[] = {
    {1, "CARLOS EDUARDO PINTO", "GERENTE", 4200, "1234", true},
    {2, "MARIA APARECIDA SILVA", "OPERADORA DE CAIXA", 1850, "2580", true},
    {3, "JOSE ROBERTO ALVES", "REPOSITOR", 1620, "", true},
    {4, "FERNANDA LOPES COSTA", "ACOUGUEIRA", 2300, "7788", true},
    {5, "PAULO HENRIQUE DIAS", "ENTREGADOR", 1500, "", false},
};

// The purchase password as the employees' purchases read it: each character's code in decimal.
QString codigos(const QString& senha) {
    // "1234" becomes "49505152". Nothing separates the codes, but digits can still be told apart
    // because each has a two-figure code, 48 to 57.
    QString s;
    for (QChar c : senha)
        s += QString::number(c.unicode());
    return s;
}

QString isoPessoal(const QDate& d) {
    return d.toString(Qt::ISODate);
}

void chequesRecebidos(Database& db, const QDate& hoje) {
    for (int i = 0; i < 8; ++i)
        db.exec(QStringLiteral("INSERT INTO ADM (RGALUNO, ALUNO) VALUES (?, ?)"),
                {101 + i, QString::fromUtf8(kClientesCheques[i])});
    const int bancos[] = {1, 33, 104, 237, 341};
    const char* const operadores[] = {"1<GERENTE>", "2<CAIXA>"};
    // Cheques 0 to 9 take the first situation; from 10 on, (i - 10) % 7 + 1 walks the others
    // twice, so cheques 10 and 17 are both "DEV.1ªVEZ". The number 101 + i % 8 and the name at i %
    // 8 must keep the same modulus to mean the same customer.
    for (int i = 0; i < 24; ++i) {
        // Every situation, the waiting ones due from two months back to two months ahead.
        const char* situacao = kSituacoes[i < 10 ? 0 : (i - 10) % 7 + 1];
        // Cheque 0 fell due 60 days ago, cheque 12 falls due today and cheque 23 in 55 days.
        const QDate vencimento = hoje.addDays(-60 + i * 5);
        db.exec(QStringLiteral(
                    "INSERT INTO FORMAS_DE_PAGAMENTO (data_entrada, DATA_VENCIMENTO, VALOR, "
                    "SITUACAO, MODALIDADE, NUM_BANCO, CONTA_CORRENTE_DV, AGENCIA_DV, NUM_CHEQUE, "
                    "NOME_CORRENTISTA, TERCEIROS, TELEFONE, OPERADOR, matricula, OBS) "
                    "VALUES (?, ?, ?, ?, 'CHEQUE', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                {isoPessoal(vencimento.addDays(-30)), isoPessoal(vencimento),
                 Money::fromCents(4590 + i * 3715).toDb(), QString::fromUtf8(situacao),
                 bancos[i % 5], QStringLiteral("%1-%2").arg(10234 + i * 17).arg(i % 10),
                 QStringLiteral("%1-%2").arg(1200 + i * 3).arg(i % 9),
                 QStringLiteral("%1").arg(850100 + i, 6, 10, QLatin1Char('0')),
                 QString::fromUtf8(kClientesCheques[i % 8]), i % 6 == 5 ? 1 : 0,
                 QStringLiteral("(21) 9%1").arg(81234000 + i * 111),
                 QString::fromLatin1(operadores[i % 2]), 101 + i % 8,
                 i % 4 == 0 ? QStringLiteral("COMPRAS DO MES") : QString()});
    }
    // The issue day, -40 + 3i, stays at least 20 days before the due day, -20 + 5i. SITUACAO is 0
    // except in every third row, where i = 2, 5, 8, 11 give 1, 2, 3, 4.
    for (int i = 0; i < 12; ++i)
        db.exec(QStringLiteral("INSERT INTO CHEQUES (BANCO, NUM_CHEQUE, DATA_EMISSAO, VALOR, "
                               "BOM_PARA, SITUACAO) VALUES (?, ?, ?, ?, ?, ?)"),
                {QStringLiteral("BANCO %1").arg(bancos[i % 5]),
                 QStringLiteral("%1").arg(300400 + i * 7), isoPessoal(hoje.addDays(-40 + i * 3)),
                 Money::fromCents(12000 + i * 2550).toDb(), isoPessoal(hoje.addDays(-20 + i * 5)),
                 i % 3 == 2 ? i / 3 + 1 : 0});
}

void chequesImpressos(Database& db, const QDate& hoje) {
    struct Impresso {
        // Cents, because amounts such as 43217, R$ 432,17, are not whole reais.
        qint64 centavos;
        const char* nominativo;
        const char* banco;
        const char* para;
        int dias; // due day from today
    };
    const Impresso impressos[] = {
        {185000, "IMOBILIARIA CENTRAL LTDA", "BANCO DO BRASIL", "ALUGUEL DA LOJA", -75},
        {43217, "DISTRIBUIDORA SERRANA", "ITAU", "COMPRA DE BEBIDAS", -50},
        {98050, "LATICINIOS BOA VISTA", "BRADESCO", "FRIOS E LATICINIOS", -21},
        {26000, "CONTABILIDADE EXATA", "BANCO DO BRASIL", "HONORARIOS", -8},
        {150000, "IMOBILIARIA CENTRAL LTDA", "BANCO DO BRASIL", "ALUGUEL DA LOJA", 15},
    };
    // After the loop these hold the fifth cheque, R$ 1.500,00 due in 15 days, which fills the one
    // DADOSDOCHEQUE row. The order of the array therefore decides what that row shows.
    Money ultimo;
    QString ultimoNominativo;
    QDate ultimoDia;
    for (int i = 0; i < 5; ++i) {
        const Impresso& c = impressos[i];
        const Money valor = Money::fromCents(c.centavos);
        const QDate vencimento = hoje.addDays(c.dias);
        db.exec(QStringLiteral("INSERT INTO ARQUIVODECHEQUES (VALOR, NOMINATIVO, CIDADE, "
                               "EXTENSO, VENCIMENTO, NUMERO, DO_BANCO, ASSINADO_POR, "
                               "UTILIZADO_PARA, QUEM_EMITIU, DATA_DA_EMISSAO) "
                               "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                {valor.toDb(), QString::fromLatin1(c.nominativo), QStringLiteral("RIO DE JANEIRO"),
                 QLatin1Char('(') + valor.inWords() + QLatin1Char(')'), isoPessoal(vencimento),
                 700120 + i, QString::fromLatin1(c.banco), QStringLiteral("CARLOS EDUARDO"),
                 QString::fromLatin1(c.para), QStringLiteral("GERENTE"),
                 isoPessoal(vencimento.addDays(-10))});
        ultimo = valor;
        ultimoNominativo = QString::fromLatin1(c.nominativo);
        ultimoDia = vencimento;
    }
    // The print row holds what the last cheque printed.
    db.exec(QStringLiteral("INSERT INTO DADOSDOCHEQUE (VALOR, NOMINATIVO, CIDADE, EXTENSO, DIA, "
                           "MES, ANO, ID_CIDADE, ID_UF) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {ultimo.toDb(), ultimoNominativo, QStringLiteral("RIO DE JANEIRO"),
             QLatin1Char('(') + ultimo.inWords() + QLatin1Char(')'),
             ultimoDia.toString(QStringLiteral("dd")),
             QString::fromUtf8(kMeses[ultimoDia.month() - 1]),
             ultimoDia.toString(QStringLiteral("yyyy")), QStringLiteral("RIO DE JANEIRO"),
             QStringLiteral("RJ")});
}

void pessoal(Database& db, const QDate& hoje) {
    for (const Funcionario& f : kFuncionarios) {
        // Employee 1 was hired two years and 37 days ago, employee 4 five years and 148 days ago.
        const QDate admissao = hoje.addYears(-1 - f.numero).addDays(-f.numero * 37);
        // LIMITE is a fifth of the salary by integer division, 4200 / 5 = 840, so a salary that is
        // not a multiple of 5 would lose the remainder.
        db.exec(QStringLiteral("INSERT INTO FUNCIONARIOS (NUMEROINTERNO, NOMEDOFUNCIONARIO, CTPS, "
                               "SALARIO_NOMINAL, CARGO, DATA_ADMISSAO, DATA_DEMISSAO, "
                               "EM_ATIVIDADE, LIMITE, SENHA, AJUSTE) "
                               "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0)"),
                {f.numero, QString::fromLatin1(f.nome),
                 QStringLiteral("%1/00%2-RJ").arg(4512300 + f.numero * 11).arg(f.numero),
                 Money::fromReais(f.salario).toDb(), QString::fromLatin1(f.cargo),
                 isoPessoal(admissao),
                 f.ativo ? QVariant() : QVariant(isoPessoal(hoje.addMonths(-5))), f.ativo ? 1 : 0,
                 Money::fromReais(f.salario / 5).toDb(), codigos(QString::fromLatin1(f.senha))});
        if (!f.ativo) continue;
        // Three closed months with their printed vouchers, and this month with one still open.
        for (int atras = 3; atras >= 0; --atras) {
            // Counting back from the first of the month keeps addMonths from clamping a day such
            // as the 31st, and the day offsets below start from it.
            const QDate mes = QDate(hoje.year(), hoje.month(), 1).addMonths(-atras);
            const Money salario = Money::fromReais(f.salario);
            struct Linha {
                QString descricao;
                QDate data;
                Money credito, debito;
                bool impresso;
            };
            // The salary is dated the last day of its month, which for the current month can lie
            // after `hoje`.
            std::vector<Linha> linhas{{QStringLiteral("SALÁRIO REF. %1/%2")
                                           .arg(QString::fromUtf8(kMeses[mes.month() - 1]))
                                           .arg(mes.year()),
                                       mes.addDays(mes.daysInMonth() - 1), salario, Money(),
                                       atras > 0}};
            const int dias[] = {10, 20};
            for (int v = 0; v < 2; ++v) {
                const QDate dia = mes.addDays(dias[v] - 1);
                // Only the current month can stop here: on the 15th it gets the voucher of the
                // 10th and not that of the 20th. Leaving the loop is enough because the days
                // ascend.
                if (dia > hoje) break;
                // The remainder keeps vouchers between R$ 100 and R$ 250: employee 3 gets 250,
                // then 100. The unprinted voucher is the current month's second, so it exists only
                // from the 20th on.
                linhas.push_back({QStringLiteral("VALE"), dia, Money(),
                                  Money::fromReais(100 + 50 * ((f.numero + v) % 4)),
                                  atras > 0 || v == 0});
            }
            // Summed before any insert because each row of the month stores the month's final
            // balance. For employee 1 a closed month gives 4200 - 150 - 200 = 3850 in all three
            // rows.
            Money saldo;
            for (const Linha& l : linhas)
                saldo += l.credito - l.debito;
            // Restarts with each month, the salary being 1, so SEQUENCIA alone does not tell one
            // month's rows from another's.
            int sequencia = 0;
            for (const Linha& l : linhas)
                db.exec(QStringLiteral("INSERT INTO RECEITASDESPESAS (NUMEROINTERNO, SEQUENCIA, "
                                       "DATA, DESCRICAO, VALORCREDITO, VALORDEBITO, SALDO, "
                                       "PAGOEM, REGISTRADO) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                        {f.numero, ++sequencia, isoPessoal(l.data), l.descricao, l.credito.toDb(),
                         l.debito.toDb(), saldo.toDb(),
                         l.impresso ? l.data.toString(QStringLiteral("dd/MM/yyyy")) : QString(),
                         l.impresso ? QStringLiteral("1") : QString()});
        }
    }
}

} // namespace

bool criarChequesPessoalDemo(const Paths& paths, const QDate& hoje, QString* erro) {
    Database mercado, cheque;
    // The || leaves the second database untried when the first fails, and the choice of error
    // message below relies on that.
    if (!mercado.openShared(paths.data(QStringLiteral("MERCADO.mdb"))) ||
        !cheque.openShared(paths.data(QString::fromLatin1(kArquivoCheque)))) {
        if (erro) *erro = mercado.isOpen() ? cheque.lastError() : mercado.lastError();
        return false;
    }
    try {
        // Both transactions stay open until the last writer is done, so an insert that throws
        // skips both commits.
        Transaction t(mercado);
        chequesRecebidos(mercado, hoje);
        pessoal(mercado, hoje);
        Transaction tc(cheque);
        chequesImpressos(cheque, hoje);
        tc.commit();
        t.commit();
    } catch (const DbError& e) {
        if (erro) *erro = e.message();
        return false;
    }
    return true;
}

} // namespace kv
