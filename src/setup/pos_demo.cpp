/*
 * Builds what checkouts leave behind besides sales: a month of card payments in a new TEF
 * database, a setup file, and yesterday's X reports of checkouts 1 and 2. The payments are drawn
 * first, because the totals gathered while writing them feed the card lines of the reports, which
 * keeps both sources in agreement. Each report is composed once as plain lines and then written in
 * one of two layouts. A step that fails ends the run with false and the reason, leaving the later
 * steps undone. `erro` is written without a null check, so callers must pass a string.
 */
#include "setup/pos_demo.h"

#include "platform/db.h"
#include "platform/files.h"
#include "platform/money.h"
#include "pos/schema.h"

#include <QFile>
#include <QSaveFile>
#include <QSqlQuery>
#include <QTime>
#include <array>
#include <random>

namespace kv {

namespace {

// Indexed by checkout number minus one, both for the payment rows and for the report heading, so
// checkout 2 is JOAO in both.
const std::array<const char*, 4> kOperadores = {"MARIA", "JOAO", "ANA PAULA", "ROBERTO"};
const std::array<const char*, 3> kBandeirasDebito = {"VISA ELECTRON", "MAESTRO", "ELO DEBITO"};
const std::array<const char*, 5> kBandeirasCredito = {"VISA", "MASTERCARD", "ELO", "HIPERCARD",
                                                      "AMEX"};

// The card totals of one checkout and day, for its X report.
struct TotaisCartao {
    Money debito;
    Money credito;
    // Counts the same payments that are added to the two amounts, not every row of the day.
    int operacoes = 0;
};

// A month of card payments of checkouts 1 to 4, up to yesterday: a few a day, some reversed
// (with the supervisor who allowed it), some without a control number, as a failed
// authorisation leaves them. Returns the card totals of `diaX` for checkouts 1 and 2.
std::array<TotaisCartao, 2> gravarTef(Database& tef, const QDate& hoje, const QDate& diaX) {
    // The fixed seed makes the rows repeat for the same `hoje`. Every value comes from this one
    // sequence, so adding, removing or moving a draw changes all the rows after it.
    std::mt19937 sorteio(20260310);
    const auto entre = [&sorteio](int de, int ate) {
        // Both ends are included, and `ate` must not be below `de`: entre(2, 6) takes a remainder
        // by 5 and adds 2.
        return de + int(sorteio() % unsigned(ate - de + 1));
    };
    std::array<TotaisCartao, 2> totais;
    Transaction t(tef);
    QSqlQuery inserir = tef.prepare(QStringLiteral(
        "INSERT INTO TEF (caixa, data, hora, cupom, controle, tipo, bandeira, parcelamento, "
        "valor, operador, supervisor, estorno) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    // One running coupon number per checkout, kept across days; the first coupon of checkout 1
    // lies between 1201 and 1225.
    std::array<int, 4> cupons = {1200, 3400, 560, 7800};
    int nsu = 104217;
    // Starts on the same day of last month and stops before `hoje`; a `diaX` outside that span
    // would return zero totals.
    for (QDate dia = hoje.addMonths(-1); dia < hoje; dia = dia.addDays(1)) {
        for (int caixa = 1; caixa <= 4; ++caixa) {
            QTime hora(8, entre(0, 40), entre(0, 59));
            const int quantas = entre(2, 6);
            for (int i = 0; i < quantas; ++i) {
                // Gaps run from 10 minutes to 2.5 hours. Six of the longest after 08:40:59 reach
                // 23:40:59, so the times of a checkout rise within one day.
                hora = hora.addSecs(entre(600, 9000));
                if (hora < QTime(8, 0)) break; // past midnight
                const bool credito = entre(1, 100) <= 45;
                const bool estorno = entre(1, 20) == 1;
                // One draw decides the control number: 1 stores an empty text, 2 a null, and 3 to
                // 15 the next number. The counter moves only in the last case and is shared by the
                // checkouts, so the first number is 104218.
                const int semControle = entre(1, 15);
                cupons[size_t(caixa - 1)] += entre(1, 25);
                const Money valor = Money::fromCents(entre(350, 35000));
                const QVariant controle =
                    semControle == 1 ? QVariant(QString())
                    : semControle == 2
                        ? QVariant(QMetaType(QMetaType::QString))
                        : QVariant(QStringLiteral("%1").arg(++nsu, 6, 10, QLatin1Char('0')));
                const QString bandeira =
                    QString::fromLatin1(credito ? kBandeirasCredito[size_t(entre(0, 4))]
                                                : kBandeirasDebito[size_t(entre(0, 2))]);
                // One credit payment in four, on average, is split into 2 to 6 instalments; debit
                // is always 1.
                const int parcelas = credito ? (entre(1, 4) == 1 ? entre(2, 6) : 1) : 1;
                // The values must follow the column order of the INSERT, since they are bound by
                // position.
                for (const QVariant& v : QVariantList{
                         caixa, dia.toString(Qt::ISODate),
                         hora.toString(QStringLiteral("HH:mm:ss")), cupons[size_t(caixa - 1)],
                         controle, credito ? QStringLiteral("CREDITO") : QStringLiteral("DEBITO"),
                         bandeira, parcelas, valor.toDb(),
                         QString::fromLatin1(kOperadores[size_t(caixa - 1)]),
                         estorno ? QStringLiteral("CARLOS") : QString(), estorno ? 1 : 0})
                    inserir.addBindValue(v);
                runPrepared(inserir);
                // Reversed payments and those without a control number stay in the table but out
                // of the report's totals.
                const bool valida = !estorno && semControle > 2;
                if (dia == diaX && caixa <= 2 && valida) {
                    TotaisCartao& x = totais[size_t(caixa - 1)];
                    (credito ? x.credito : x.debito) += valor;
                    ++x.operacoes;
                }
            }
        }
    }
    t.commit();
    return totais;
}

QString valorX(const QString& rotulo, Money valor) {
    // The 28 columns of the label and the 12 asked of toFixed add up to the 40 dashes of the rule
    // lines. A longer label is not cut and would push the amount to the right.
    return rotulo.leftJustified(28, QLatin1Char(' ')) + valor.toFixed(12);
}

// The lines of a checkout's X report: the reading of the day's totals by tender.
QStringList leituraX(int caixa, const QDate& dia, const TotaisCartao& cartao) {
    const Money dinheiro = Money::fromCents(182345 + caixa * 7310);
    const Money ticket = Money::fromCents(caixa == 1 ? 12780 : 4590);
    const Money cancelamentos = Money::fromCents(1250 * caixa);
    const Money descontos = Money::fromCents(500);
    // The totals are built upwards from the tenders so that the report balances. Without cards,
    // checkout 1 has 1896.55 + 127.80 = 2024.35 net, and 12.50 cancelled plus 5.00 discount make
    // 2041.85 gross.
    const Money liquida = dinheiro + cartao.debito + cartao.credito + ticket;
    const Money bruta = liquida + cancelamentos + descontos;
    const QString traco(40, QLatin1Char('-'));
    // "LEITURA X" has to stay the fourth line, because gravarXMarcado picks the title by that
    // position.
    return {QStringLiteral("MERCADO DEMONSTRAÇÃO LTDA"),
            QStringLiteral("CNPJ 12.345.678/0001-90"),
            traco,
            QStringLiteral("LEITURA X"),
            QStringLiteral("CAIXA %1   OPERADOR: %2")
                .arg(caixa, 3, 10, QLatin1Char('0'))
                .arg(QString::fromLatin1(kOperadores[size_t(caixa - 1)])),
            QStringLiteral("DATA: %1  HORA: 22:05:%2")
                .arg(dia.toString(QStringLiteral("dd/MM/yyyy")))
                .arg(10 + caixa),
            traco,
            valorX(QStringLiteral("VENDA BRUTA"), bruta),
            valorX(QStringLiteral("CANCELAMENTOS"), cancelamentos),
            valorX(QStringLiteral("DESCONTOS"), descontos),
            valorX(QStringLiteral("VENDA LÍQUIDA"), liquida),
            traco,
            QStringLiteral("TOTAIS POR FORMA DE PAGAMENTO"),
            valorX(QStringLiteral("DINHEIRO"), dinheiro),
            valorX(QStringLiteral("CARTÃO DÉBITO"), cartao.debito),
            valorX(QStringLiteral("CARTÃO CRÉDITO"), cartao.credito),
            valorX(QStringLiteral("TICKET ALIMENTAÇÃO"), ticket),
            traco,
            QStringLiteral("OPERAÇÕES TEF: %1").arg(cartao.operacoes),
            QStringLiteral("CUPONS EMITIDOS: %1").arg(140 + 23 * caixa),
            QStringLiteral("CUPONS CANCELADOS: %1").arg(caixa),
            valorX(QStringLiteral("SUPRIMENTO INICIAL"), Money::fromReais(150)),
            valorX(QStringLiteral("SANGRIAS"), Money::fromReais(800)),
            traco};
}

// The tagged layout: each line wrapped in a print tag, a cut before and after.
bool gravarXMarcado(const QString& caminho, const QStringList& leitura, QString* erro) {
    QStringList linhas{QStringLiteral("<c>")};
    for (int i = 0; i < leitura.size(); ++i) {
        const QString tag = i == 3 ? QStringLiteral("ce") : QStringLiteral("n");
        // The two-argument arg() fills both places in one pass, so a percent sign inside a report
        // line is not taken for a placeholder.
        linhas << QStringLiteral("<%1>%2</%1>").arg(tag, leitura.at(i));
    }
    linhas << QStringLiteral("</corte_total>");
    return writeTextFile(caminho, linhas, erro);
}

// The LF layout: every report line ended by LF alone.
bool gravarXPorLf(const QString& caminho, const QStringList& leitura, QString* erro) {
    // QSaveFile puts the file in place only at commit(), so a failed write leaves an earlier
    // report as it was. Opening without the Text flag keeps LF from becoming CR LF on Windows.
    QSaveFile f(caminho);
    if (!f.open(QIODevice::WriteOnly) ||
        f.write(toCp1252(leitura.join(QLatin1Char('\n')) + QLatin1Char('\n'))) < 0 || !f.commit()) {
        *erro = f.errorString() + QStringLiteral(": ") + caminho;
        return false;
    }
    return true;
}

} // namespace

bool criarPosDemo(const Paths& paths, const QDate& hoje, QString* erro) {
    // The last day gravarTef writes, so the reports have payments to total.
    const QDate ontem = hoje.addDays(-1);
    std::array<TotaisCartao, 2> cartoes;
    try {
        const QString caminho = caminhoTef(paths);
        // The table is built from scratch, so a second run replaces the payments instead of
        // doubling them.
        QFile::remove(caminho);
        Database tef;
        if (!tef.openArquivoCompartilhado(caminho, Database::Open::Create))
            throw DbError(tef.lastError());
        criarTabelaTef(tef);
        cartoes = gravarTef(tef, hoje, ontem);
    } catch (const DbError& e) {
        *erro = QStringLiteral("TEF.MDB: ") + e.message();
        return false;
    }
    // Line 84 of SETUP1.CFG shows the X reports in the stock window's menu.
    QStringList setup(83);
    setup << QStringLiteral("S");
    if (!writeTextFile(paths.data(QStringLiteral("SETUP1.CFG")), setup, erro)) return false;
    const QString dia = ontem.toString(QStringLiteral("ddMMyy"));
    // For 9 March 2026 the names are X001_090326.RLX and X002_090326.RLX. The second is attempted
    // only if the first was written.
    return gravarXMarcado(paths.data(QStringLiteral("X001_") + dia + QStringLiteral(".RLX")),
                          leituraX(1, ontem, cartoes[0]), erro) &&
           gravarXPorLf(paths.data(QStringLiteral("X002_") + dia + QStringLiteral(".RLX")),
                        leituraX(2, ontem, cartoes[1]), erro);
}

} // namespace kv
