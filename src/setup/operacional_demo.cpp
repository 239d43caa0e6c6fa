/*
 * Fills the demo store with expense accounts and their monthly bills, as one callback run by
 * gravarNaLojaDemo. The accounts are made first, then each bill becomes a payable that refers to
 * its account by code, and a bill already due also gets a cash-flow entry. Everything is placed
 * relative to `hoje`.
 */
#include "setup/operacional_demo.h"

#include "platform/db.h"
#include "platform/money.h"
#include "setup/gravacao_demo.h"

#include <QSqlQuery>

namespace kv {

namespace {

struct ContaMensalDemo {
    const char* codigo;
    const char* descricao;
    int dia;      // the day of the month the bill falls due
    qint64 reais; // its amount
};

const ContaMensalDemo kContasMensais[] = {{"2.1", "SALARIOS", 5, 9800},
                                          {"2.2", "ENERGIA", 12, 1460},
                                          {"2.3", "ALUGUEL", 10, 4500},
                                          {"2.4", "AGUA", 18, 320}};

} // namespace

bool criarOperacionalDemo(const Paths& paths, const QDate& hoje, QString* erro) {
    return gravarNaLojaDemo(paths, erro, [&hoje](Database& db) {
        // An account that already exists is left as it is, including its description.
        const auto existe = [&db](const QString& codigo) {
            return db.scalar(QStringLiteral("SELECT 1 FROM DESPESAS WHERE CODIGO = ?"), {codigo})
                .isValid();
        };
        const auto conta = [&](const QString& codigo, const QString& descricao) {
            if (!existe(codigo))
                db.exec(QStringLiteral("INSERT INTO DESPESAS (CODIGO, DESCRICAO) VALUES (?, ?)"),
                        {codigo, descricao});
        };
        // The parent account "2" is made before its children "2.1" to "2.4".
        conta(QStringLiteral("2"), QStringLiteral("DESPESAS OPERACIONAIS"));
        for (const ContaMensalDemo& c : kContasMensais)
            conta(QString::fromLatin1(c.codigo), QString::fromLatin1(c.descricao));

        // Three months of bills and the next month's: those due by today were paid on their day
        // (a settled payable and its outflow), the others are open.
        const QDate primeiro(hoje.year(), hoje.month(), 1);
        for (int m = -3; m <= 1; ++m) {
            const QDate mes = primeiro.addMonths(m);
            // The month alone decides the variation, from 0 to 100 in steps of 10: in March 3 * 37
            // % 11 is 1, so SALARIOS comes to 9810.
            for (const ContaMensalDemo& c : kContasMensais) {
                // The day is capped at the month's length: a bill set for day 31 would fall on the
                // 30th in April.
                const QDate vencimento(mes.year(), mes.month(), std::min(c.dia, mes.daysInMonth()));
                // The amounts vary a little from month to month.
                const Money valor = Money::fromReais(c.reais + (mes.month() * 37 % 11) * 10);
                const QString dia = vencimento.toString(Qt::ISODate);
                const QString codigo = QString::fromLatin1(c.codigo);
                const QString descricao = QString::fromLatin1(c.descricao) + QLatin1Char(' ') +
                                          mes.toString(QStringLiteral("MM/yyyy"));
                // A bill due exactly today counts as paid.
                const bool pago = vencimento <= hoje;
                db.exec(QStringLiteral("INSERT INTO CPAGAR (DATAVENCIMENTO, DATAPAGAMENTO, VALOR, "
                                       "DOCUMENTO, DESCRICAO, CODIGO_CONTA, BAIXA, VALORPAGO) "
                                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                        {dia, pago ? dia : QString(), valor.toDb(),
                         codigo + QLatin1Char(' ') + QString::fromLatin1(c.descricao), descricao,
                         codigo, pago ? 1 : 0, pago ? valor.toDb() : Money().toDb()});
                // The entry repeats the payable's date, amount and account, so the two tables
                // agree; an open bill leaves no trace here.
                if (pago)
                    db.exec(QStringLiteral("INSERT INTO FLUXO (DATA, DESCRICAO, VALOR, "
                                           "CODIGO_CONTA, SAIDAENTRADA) VALUES (?, ?, ?, ?, 0)"),
                            {dia, QStringLiteral("Pag:") + descricao, valor.toDb(), codigo});
            }
        }
    });
}

} // namespace kv
