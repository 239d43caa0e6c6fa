/*
 * Fills a demo store with payables and bank movements dated relative to `hoje`.
 * `criarContasAntigasDemo` hands `gravarNaLojaDemo` a callback that builds `DemoContasAntigas` on
 * the database it receives and runs `criar`. Expense accounts and bank accounts go in first,
 * because the later steps adjust balances with an UPDATE that needs the rows to exist. Open bills
 * become CPAGAR rows through `pagar`, while settled ones go through `pago`, which writes the cash
 * flow, a movement and the new balance instead. Amounts pass through `Money` and are converted
 * with `toDb` when bound.
 */
#include "setup/contas_antigas_demo.h"

#include "finance/despesas.h"
#include "platform/db.h"
#include "platform/money.h"
#include "setup/gravacao_demo.h"

#include <QList>
#include <QSqlQuery>

namespace kv {

namespace {

// One CONTAS row to insert. The texts are read with `fromLatin1`, so keep the literals plain
// ASCII: an accented letter saved as UTF-8 would come out as two wrong characters.
struct ContaBancariaDemo {
    const char* codigo;
    const char* descricao;
    const char* debitocredito;
    qint64 saldo; // reais, before the demo's movements
};

// Codes 01 and 02 and their descriptions are repeated as literals in `pago` and `depositos`, so a
// change here must be made there too.
const ContaBancariaDemo kContasBancarias[] = {{"01", "CAIXA DA LOJA", "0", 9850},
                                              {"02", "BANCO DO BRASIL C/C", "1", 18400},
                                              {"03", "CAIXA ECONOMICA C/C", "1", 9150}};

// Gives yyyy-MM-dd, the form bound for the date columns and for the invoice cutoff.
QString isoContasAntigas(const QDate& d) {
    return d.toString(Qt::ISODate);
}

// Day-first form, used inside description text and not for date columns.
QString tela(const QDate& d) {
    return d.toString(QStringLiteral("dd/MM/yyyy"));
}

class DemoContasAntigas {
public:
    DemoContasAntigas(Database& db, const QDate& hoje) : db_(db), hoje_(hoje) {}

    // The three bank accounts must be in place before the invoices, repair and deposits run:
    // `saldo` updates by code, and an UPDATE that matches no row changes nothing.
    void criar() {
        despesa(QStringLiteral("10.1"), QStringLiteral("USO COZINHA"));
        despesa(QStringLiteral("3.1"), QStringLiteral("FORNECEDORES"));
        despesa(QStringLiteral("3.2"), QStringLiteral("MANUTENCAO"));
        for (const ContaBancariaDemo& c : kContasBancarias)
            db_.exec(QStringLiteral("INSERT INTO CONTAS (Codigo, descricao, SALDO, "
                                    "debitocredito, CONTABILIDADE) VALUES (?, ?, ?, ?, '')"),
                     {QString::fromLatin1(c.codigo), QString::fromLatin1(c.descricao),
                      Money::fromReais(c.saldo).toDb(), QString::fromLatin1(c.debitocredito)});
        notasDosFornecedores();
        usoCozinha();
        manutencao();
        depositos();
    }

private:
    // Looks the account up by description, not by code, so one already present under that name
    // keeps its row and its code.
    void despesa(const QString& codigo, const QString& descricao) {
        if (!db_.scalar(QStringLiteral("SELECT 1 FROM DESPESAS WHERE DESCRICAO = ?"), {descricao})
                 .isValid())
            db_.exec(QStringLiteral("INSERT INTO DESPESAS (CODIGO, DESCRICAO) VALUES (?, ?)"),
                     {codigo, descricao});
    }

    // Leaves the bill open: the payment date is not set, and neither the cash flow nor a balance
    // is touched.
    void pagar(const QString& descricao, const QString& documento, const QString& codigo,
               const QDate& vencimento, Money valor) {
        db_.exec(QStringLiteral("INSERT INTO CPAGAR (DATAVENCIMENTO, DESCRICAO, DOCUMENTO, VALOR, "
                                "CODIGO_CONTA) VALUES (?, ?, ?, ?, ?)"),
                 {isoContasAntigas(vencimento), descricao, documento, valor.toDb(), codigo});
    }

    // A bill paid on its due day from account 02, as the payables listing pays it: gone from
    // the payables, an outflow in the cash flow, a movement towards the account and its
    // balance lower.
    void pago(const QString& descricao, const QString& documento, const QString& codigo,
              const QDate& dia, Money valor) {
        db_.exec(QStringLiteral("INSERT INTO FLUXO (DATA, DESCRICAO, VALOR, CODIGO_CONTA, "
                                "SAIDAENTRADA) VALUES (?, ?, ?, ?, 0)"),
                 {isoContasAntigas(dia),
                  QStringLiteral("Pg. :") + descricao + QStringLiteral(" Doc.") + documento +
                      QStringLiteral(" C/Conta: 02 em ") + tela(dia),
                  valor.toDb(), codigo});
        // Account 02 stands as the destination with a positive amount, although money leaves it.
        // The origin "0" is no account of the table above and carries the payment text; the
        // outflow shows in the negative amount given to `saldo`.
        movimento(dia, QStringLiteral("0"),
                  QStringLiteral("Pagamento da Conta :") + descricao + QStringLiteral(" Doc.") +
                      documento,
                  QStringLiteral("02"), QStringLiteral("BANCO DO BRASIL C/C"), valor, QString(),
                  codigo);
        saldo(QStringLiteral("02"), -valor);
    }

    // Records the movement row and nothing more. Callers change the balances themselves with
    // `saldo`, once for a payment and twice for a transfer.
    void movimento(const QDate& dia, const QString& origem, const QString& descricaoOrigem,
                   const QString& destino, const QString& descricaoDestino, Money valor,
                   const QString& historico, const QString& codigo) {
        db_.exec(QStringLiteral("INSERT INTO MOVIMENTO (data, codigoorigem, descricaoorigem, "
                                "codigodestino, descricaodestino, valor, historico, "
                                "CODIGO_CONTA) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                 {isoContasAntigas(dia), origem, descricaoOrigem, destino, descricaoDestino,
                  valor.toDb(), historico, codigo});
    }

    // Adds a signed change to the stored balance, so the order of the movements does not affect
    // the final figure.
    void saldo(const QString& conta, Money variacao) {
        db_.exec(QStringLiteral("UPDATE CONTAS SET SALDO = SALDO + ? WHERE Codigo = ?"),
                 {variacao.toDb(), conta});
    }

    // Each invoice posted in the last three months is a payable named after its supplier and
    // number, due three weeks after it was issued; those already due were paid.
    void notasDosFornecedores() {
        // Grouping by supplier, number and issue date turns repeated rows of one invoice into a
        // single payable. MAX takes the total once, where SUM would multiply it by the number of
        // rows.
        QSqlQuery q = db_.query(
            QStringLiteral(
                "SELECT n.NNOTA, n.DEMISSA, MAX(n.VALTOTAL), MAX(f.FANTASIA) FROM NFISCAL n "
                "JOIN FORNECEDORES f ON f.CGC = n.CGCFORNECEDOR "
                "WHERE n.NNOTA IS NOT NULL AND n.VALTOTAL > 0 AND n.DEMISSA >= ? "
                "GROUP BY n.CGCFORNECEDOR, n.NNOTA, n.DEMISSA ORDER BY n.DEMISSA, n.NNOTA"),
            {isoContasAntigas(hoje_.addDays(-90))});
        struct Nota {
            QString numero;
            QDate emissao;
            Money total;
            QString fornecedor;
        };
        // The result is read to its end into this list before `pago` and `pagar` write through the
        // same database.
        QList<Nota> notas;
        while (proximaLinha(q)) {
            // The first ten characters are the date part, so a time after it is ignored. An
            // invoice whose date does not parse is skipped.
            const QDate emissao = QDate::fromString(q.value(1).toString().left(10), Qt::ISODate);
            if (emissao.isValid())
                notas.push_back({q.value(0).toString().trimmed(), emissao,
                                 Money::fromDb(q.value(2)), q.value(3).toString().trimmed()});
        }
        const QString documento =
            itemDespesa(QStringLiteral("3.1"), QStringLiteral("FORNECEDORES"));
        for (const Nota& n : notas) {
            const QString descricao = QStringLiteral("Forn. ") + n.fornecedor.left(20) +
                                      QStringLiteral(" Ref. NF ") + n.numero;
            const QDate vencimento = n.emissao.addDays(21);
            // A bill due today stays open. An invoice issued 21 days ago is due today and goes to
            // `pagar`; one issued 22 days ago was due yesterday and goes to `pago`.
            if (vencimento < hoje_)
                pago(descricao, documento, QStringLiteral("3.1"), vencimento, n.total);
            else
                pagar(descricao, documento, QStringLiteral("3.1"), vencimento, n.total);
        }
    }

    // What the kitchen took from the stock in the last days: paid on the day, as the product
    // record books it, and left out of the payables listing.
    void usoCozinha() {
        // Matched by position with `centavos`, so the first item costs 15.98. The loop bound of 3
        // must follow the length of both arrays.
        const char* const itens[] = {"2 UN de OLEO DE SOJA 900ML", "1 PC de QUEIJO MUSSARELA",
                                     "3 UN de CAFE TORRADO 500G"};
        const qint64 centavos[] = {1598, 3290, 5370};
        const QString documento = QStringLiteral("10.1 USO COZINHA");
        for (int i = 0; i < 3; ++i) {
            // Gives one, three and five days ago for i = 0, 1 and 2. The same day is stored as due
            // and paid date, and no cash flow, movement or balance changes.
            const QString dia = isoContasAntigas(hoje_.addDays(-2 * i - 1));
            db_.exec(QStringLiteral("INSERT INTO CPAGAR (DATAVENCIMENTO, DATAPAGAMENTO, "
                                    "DESCRICAO, DOCUMENTO, VALOR, CODIGO_CONTA) "
                                    "VALUES (?, ?, ?, ?, ?, '10.1')"),
                     {dia, dia, QString::fromLatin1(itens[i]), documento,
                      Money::fromCents(centavos[i]).toDb()});
        }
    }

    // A freezer repair in four monthly instalments: the first paid, the rest open.
    void manutencao() {
        const QString documento = itemDespesa(QStringLiteral("3.2"), QStringLiteral("MANUTENCAO"));
        // Twenty days back puts the first instalment in the past and the second 8 to 11 days
        // ahead, depending on the month's length, so just one is due.
        const QDate primeira = hoje_.addDays(-20);
        for (int i = 0; i < 4; ++i) {
            const QString descricao = QStringLiteral("CONSERTO FREEZER PARC. %1/4").arg(i + 1);
            // Counted from the first date and not from the previous instalment: `addMonths`
            // shortens 31 January to the end of February, yet the third still falls on 31 March.
            const QDate vencimento = primeira.addMonths(i);
            if (i == 0)
                pago(descricao, documento, QStringLiteral("3.2"), vencimento,
                     Money::fromReais(450));
            else
                pagar(descricao, documento, QStringLiteral("3.2"), vencimento,
                      Money::fromReais(450));
        }
    }

    // The cash box deposited into the bank every Monday of the last six weeks.
    void depositos() {
        // Monday of the current week, as `dayOfWeek` runs from 1 for Monday to 7 for Sunday: on a
        // Wednesday this is 1 - 3 = -2 days. The loop stops at one week back, so this Monday
        // itself gets no deposit.
        QDate segunda = hoje_.addDays(1 - hoje_.dayOfWeek());
        for (int semana = 6; semana >= 1; --semana) {
            const QDate dia = segunda.addDays(-7 * semana);
            // Weeks 6 to 1 give 1200, 1500, 1350, 1200, 1500 and 1350, in all 8100. That leaves
            // 1750 of the cash box's opening 9850; larger deposits could take it below zero.
            const Money valor = Money::fromReais(1200 + 150 * (semana % 3));
            movimento(dia, QStringLiteral("01"), QStringLiteral("CAIXA DA LOJA"),
                      QStringLiteral("02"), QStringLiteral("BANCO DO BRASIL C/C"), valor,
                      QStringLiteral("DEPOSITO DO CAIXA DA SEMANA"), QString());
            // Both sides change by the same amount, so a deposit leaves the sum of the two
            // accounts as it was.
            saldo(QStringLiteral("01"), -valor);
            saldo(QStringLiteral("02"), valor);
        }
    }

    Database& db_;
    QDate hoje_;
};

} // namespace

// `hoje` is captured by reference and the demo object lives just for the callback, so nothing may
// keep either for later use. The result is whatever `gravarNaLojaDemo` returns.
bool criarContasAntigasDemo(const Paths& paths, const QDate& hoje, QString* erro) {
    return gravarNaLojaDemo(paths, erro,
                            [&](Database& db) { DemoContasAntigas(db, hoje).criar(); });
}

} // namespace kv
