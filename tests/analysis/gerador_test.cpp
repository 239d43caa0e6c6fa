/*
 * Generates sales for throwaway stores, reads back what landed in the databases and the journals,
 * and checks that the parts agree with each other. Rows come in through `lerLogs` and are judged
 * by `conferirLogs`, which returns a list of complaints plus the set of edge cases it met, so a
 * test can demand both valid data and enough variety. The journals are checked by reducing them
 * and the rows to the same `Somas` and comparing the two. The parameterised suites repeat these
 * checks per checkout kind, since codes, totals and cancellations differ between kinds. A store
 * has to be filled by the generator before the readers are called on it.
 */
#include "analysis/diarios_caixa.h"
#include "analysis/logs_mes.h"
#include "gerador/gerador_vendas.h"
#include "platform/db.h"
#include "platform/files.h"
#include "platform/quantity.h"
#include "startup/utilities.h"
#include "support/arquivos_teste.h"
#include "support/linhas_teste.h"
#include "support/vendas_teste.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>

namespace kv::test {
namespace {

using gerador::TipoPdv;
using Tipo = LinhaDiario::Tipo;

// A LOGS row as read back.
struct Log {
    qint64 id = 0;
    int maquina = 0;
    // Date and time stay text, so that `conferirLogs` can test their exact written form and not
    // just a parsed value.
    QString data, hora, codigo, descricao, unidade, fornecedor, grupo;
    Money custo, preco;
    double quantidade = 0;
    Money total, recebido;
    // Decides how the rest of the row is read: 62 is an item, 70 a cancellation, and the other
    // codes depend on the checkout kind.
    int operacao = 0;
    int cupom = 0;
    QString ok;
};

// Reads a whole month file in ID order, the order the checks rely on when they look at the rows
// just before a cancellation. A file that can't be opened throws, so a test can't mistake it for a
// month without sales.
QList<Log> lerLogs(const QString& caminho) {
    Database mes;
    if (!mes.open(caminho)) throw std::runtime_error(mes.lastError().toStdString());
    QList<Log> logs;
    QSqlQuery q = mes.query(QStringLiteral(
        "SELECT ID, MAQUINA, DATA, HORA, COD_PRODUTO, DESCRICAO, UNIDADE, FORNECEDOR, GRUPO, "
        "PRECOCOMPRA, PRECOVENDA, QUANTIDADE, TOTAL, VALORRECEBIDO, CODIGODAOPERACAO, "
        "numerodocupom, OK FROM LOGS ORDER BY ID"));
    while (q.next()) {
        Log l;
        l.id = q.value(0).toLongLong();
        l.maquina = q.value(1).toInt();
        l.data = q.value(2).toString();
        l.hora = q.value(3).toString();
        l.codigo = q.value(4).toString();
        l.descricao = q.value(5).toString();
        l.unidade = q.value(6).toString();
        l.fornecedor = q.value(7).toString();
        l.grupo = q.value(8).toString();
        l.custo = Money::fromDb(q.value(9));
        l.preco = Money::fromDb(q.value(10));
        l.quantidade = q.value(11).toDouble();
        l.total = Money::fromDb(q.value(12));
        l.recebido = Money::fromDb(q.value(13));
        l.operacao = q.value(14).toInt();
        l.cupom = q.value(15).toInt();
        l.ok = q.value(16).toString();
        // The conversions above turn a null into 0 or an empty text, which would hide it from the
        // later checks. All 17 selected columns are therefore tested here, after the ID has been
        // read for the message.
        for (int i = 0; i < 17; ++i) {
            if (q.value(i).isNull())
                throw std::runtime_error("LOGS row " + std::to_string(l.id) + " has a null field");
        }
        logs.push_back(l);
    }
    return logs;
}

// The LOGS rows of every month the days touch.
QList<Log> logsDoPeriodo(const Paths& paths, const QDate& de, const QDate& ate) {
    // Stepping starts on the 1st so that no month is jumped over: from 31 January, adding a month
    // gives 28 February, which would already be past an end date of 15 February. For 27 February
    // to 2 March it visits 1 February and 1 March. Whole months come back, not cut to the days
    // asked for.
    QList<Log> logs;
    for (QDate d(de.year(), de.month(), 1); d <= ate; d = d.addMonths(1))
        logs += lerLogs(caminhoMesLogs(paths, mesAnoArquivo(d)));
    return logs;
}

// The operation codes a kind may write. `conferirLogs` refuses a row with a code outside this set,
// and the first test below also requires the codes to turn up. `modalidades` counts for the newer
// suite alone.
QSet<int> codigosPermitidos(TipoPdv tipo, int modalidades) {
    switch (tipo) {
    case TipoPdv::Outro:
        return {62, 51, 54, 55, 56, 57, 58, 70, 4, 7};
    case TipoPdv::SuiteAntigo:
        return {62, 54, 55, 56, 57, 58, 70, 99};
    case TipoPdv::SuiteNovo: {
        // The newer suite numbers its tenders by position: with three modalities the codes are 1,
        // 2 and 3, and the extra one, 4, is cash, as `somasDasLinhas` reads it.
        QSet<int> c{62, 50, 70, 99};
        for (int k = 1; k <= modalidades + 1; ++k)
            c.insert(k);
        return c;
    }
    }
    return {};
}

// Code 70 marks both a cancelled item and a cancelled coupon; the description is what tells them
// apart.
bool eCancelamentoDeCupom(const Log& l) {
    return l.operacao == 70 && l.descricao == QLatin1String(gerador::kDescricaoCupomCancelado);
}

// Every row valid for its kind; what it finds of each edge the readers meet goes in `visto`.
QStringList conferirLogs(const QList<Log>& logs, TipoPdv tipo, int modalidades, const QDate& de,
                         const QDate& ate, QSet<QString>* visto) {
    static const QRegularExpression hora(QStringLiteral(R"(^([01]\d|2[0-3]):[0-5]\d:[0-5]\d$)"));
    // Twelve digits, so the code stands in the row without its check digit.
    static const QRegularExpression codigo(QStringLiteral(R"(^\d{12}$)"));
    const QSet<int> permitidos = codigosPermitidos(tipo, modalidades);
    // The code of the row that carries the sale's total: 4 at the other checkouts, 99 in both
    // suite layouts.
    const int totalDaVenda = tipo == TipoPdv::Outro ? 4 : 99;
    QStringList faltas;
    // Faults are gathered rather than asserted one by one, so a single run shows several and the
    // caller decides how many to print.
    const auto falta = [&](const Log& l, const QString& o) {
        faltas << QStringLiteral("ID %1: %2").arg(l.id).arg(o);
    };
    // Per coupon: what its items came to, what its tenders paid, its totals.
    struct Cupom {
        // `itens` adds the positive item rows and `cancelados` what their cancellations took back,
        // both as positive amounts. They are kept apart because one kind's total row ignores the
        // cancellations.
        Money itens, cancelados, pago, troco, totalVenda;
        int totais = 0, clientes = 0;
        bool cancelado = false, pagamentos = false;
    };
    // Keyed by date, checkout and coupon number together, since the number alone may come back on
    // another day or at another checkout. Looking up a new key creates its zeroed entry.
    QMap<QString, Cupom> cupons;
    for (qsizetype i = 0; i < logs.size(); ++i) {
        const Log& l = logs.at(i);
        Cupom& c = cupons[QStringLiteral("%1/%2/%3").arg(l.data).arg(l.maquina).arg(l.cupom)];
        const QDate dia = QDate::fromString(l.data, Qt::ISODate);
        // The range is checked row by row because the caller may hand over whole months; a row of
        // the right month but outside the days written is a fault.
        if (!dia.isValid() || dia < de || dia > ate) falta(l, QStringLiteral("DATA ") + l.data);
        if (!hora.match(l.hora).hasMatch()) falta(l, QStringLiteral("HORA ") + l.hora);
        if (!permitidos.contains(l.operacao)) falta(l, QStringLiteral("código %1").arg(l.operacao));
        if (!l.ok.isEmpty()) falta(l, QStringLiteral("OK preenchido"));
        if (l.cupom < 1 || l.maquina < 1) falta(l, QStringLiteral("cupom ou máquina"));
        // The first and last minutes of the day are noted so that a test can require sales there,
        // where an hour range with a wrong bound would lose them.
        if (l.hora.startsWith(QLatin1String("00:00:"))) visto->insert(QStringLiteral("00:00"));
        if (l.hora.startsWith(QLatin1String("23:59:"))) visto->insert(QStringLiteral("23:59"));
        if (l.operacao == 62) {
            // Items come before the total and the tenders, so both tallies must still be empty
            // when an item appears.
            if (c.totais > 0 || c.pagamentos) falta(l, QStringLiteral("item depois do total"));
            if (!codigo.match(l.codigo).hasMatch()) falta(l, QStringLiteral("código ") + l.codigo);
            // A quantity that changes when rounded holds more decimals than the store keeps, and
            // sums made from it would drift from the stored ones.
            if (l.quantidade <= 0 || arredondarQuantidade(l.quantidade) != l.quantidade)
                falta(l, QStringLiteral("quantidade"));
            // Rounding is done on absolute values, so an item and its cancellation come to the
            // same cents; the signs are then compared apart. A price of 10.00 and a quantity of
            // 0.255 must give 2.55, or -2.55 with a price of -10.00.
            if (l.preco.abs().times(l.quantidade).rounded(2) != l.total.abs() ||
                (l.preco < Money()) != (l.total < Money()))
                falta(l, QStringLiteral("TOTAL do item"));
            if (l.unidade == QLatin1String("KG")) {
                // Weighed goods may come to a whole number too, so the edge counts as seen only
                // when a real fraction such as 0.355 turns up.
                if (l.quantidade != std::floor(l.quantidade)) visto->insert(QStringLiteral("kg"));
            } else if (l.quantidade != std::floor(l.quantidade)) {
                // Goods not sold by KG are counted in whole units.
                falta(l, QStringLiteral("fração em ") + l.unidade);
            }
            if (l.descricao.contains(QLatin1String("ENCONTRADO")))
                visto->insert(QStringLiteral("ENCONTRADO"));
            if (l.descricao == QLatin1String(gerador::kDescricaoSacola))
                visto->insert(QStringLiteral("SACOLA"));
            if (l.preco < Money()) {
                visto->insert(QStringLiteral("item cancelado"));
                // A cancelled item repeats the row right before it with price and total negated
                // and the quantity left positive. An item of 2 at 5.00 has total 10.00; its
                // cancellation has quantity 2, price -5.00 and total -10.00.
                const Log* antes = i > 0 ? &logs.at(i - 1) : nullptr;
                if (!antes || antes->operacao != 62 || antes->codigo != l.codigo ||
                    antes->preco != -l.preco || antes->total != -l.total ||
                    antes->quantidade != l.quantidade || antes->cupom != l.cupom)
                    falta(l, QStringLiteral("cancelamento sem o item antes"));
                c.cancelados += antes ? antes->total : Money();
            } else {
                c.itens += l.total;
            }
        } else if (l.operacao == 70) {
            // Unlike a tender row, a 70 row carries its amount in both TOTAL and VALORRECEBIDO,
            // and it is positive even though it takes a sale back.
            if (l.total != l.recebido || l.total <= Money())
                falta(l, QStringLiteral("valor do 70"));
            if (eCancelamentoDeCupom(l)) {
                visto->insert(QStringLiteral("CUPOM CANCELADO"));
                c.cancelado = true;
                // A cancelled coupon gives back what its tenders have paid so far, so this row has
                // to come after them. With `pago` at 50.00 the 70 must hold 50.00.
                if (l.recebido != c.pago) falta(l, QStringLiteral("cupom cancelado sem o pago"));
            } else if (l.recebido != logs.at(i - 2).total) {
                // An item cancellation takes three rows in turn: the item, its negative, then the
                // 70. The amount is compared with the first of them, so 10.00, -10.00 and a 70 of
                // 10.00 agree.
                falta(l, QStringLiteral("70 sem o item cancelado"));
            }
        } else {
            // Totals and tenders keep their amount in VALORRECEBIDO and leave TOTAL at zero, so a
            // sum over TOTAL doesn't count the same sale twice.
            if (!l.total.isZero()) falta(l, QStringLiteral("TOTAL numa linha de pagamento"));
            if (!l.codigo.isEmpty() || !l.descricao.isEmpty() || !l.preco.isZero())
                falta(l, QStringLiteral("produto numa linha de pagamento"));
            if (l.operacao == totalDaVenda) {
                // Counted rather than flagged, so that a second total row shows up in the check of
                // the coupon as well as a missing one.
                ++c.totais;
                c.totalVenda = l.recebido;
                // The suite's sale total stands between the items and the tenders.
                if (tipo != TipoPdv::Outro && c.pagamentos)
                    falta(l, QStringLiteral("99 depois dos pagamentos"));
            } else if (l.operacao == 7) {
                // Code 7 marks the customer at the other checkouts, where each coupon must have
                // exactly one.
                ++c.clientes;
            } else if (l.operacao == 50) {
                visto->insert(QStringLiteral("troco"));
                // Change is held apart from the tenders: it is written as a positive amount and
                // has to be subtracted when the payments are balanced.
                c.troco += l.recebido;
                c.pagamentos = true;
            } else {
                c.pago += l.recebido;
                c.pagamentos = true;
            }
        }
    }
    // A coupon's sums are complete only after its last row, so the balance is checked in a second
    // pass.
    for (auto it = cupons.cbegin(); it != cupons.cend(); ++it) {
        const Cupom& c = it.value();
        // What the customer owes in the end. With items of 10.00 and 5.00 and the second one
        // cancelled, `itens` is 15.00, `cancelados` 5.00 and `devido` 10.00: the other checkouts'
        // total row must say 15.00, the suite's 10.00.
        const Money devido = c.itens - c.cancelados;
        const QString qual = QStringLiteral("cupom ") + it.key();
        if (c.totais != 1) faltas << qual + QStringLiteral(": total da venda");
        if (tipo == TipoPdv::Outro && (c.clientes != 1 || c.totalVenda != c.itens))
            faltas << qual + QStringLiteral(": 4 ou 7");
        if (tipo != TipoPdv::Outro && c.totalVenda != devido)
            faltas << qual + QStringLiteral(": 99");
        // Cash holds what was handed over; the suite's older layout keeps its change in the
        // journal alone.
        if (tipo != TipoPdv::SuiteAntigo && c.pago - c.troco != devido)
            faltas << qual + QStringLiteral(": pagamentos");
        // With no change row to subtract, the tenders can only be bounded from below: 50.00 handed
        // over for 37.50 passes, 37.00 doesn't. The newer layout must balance exactly, as 50.00
        // less 12.50 of change.
        if (tipo == TipoPdv::SuiteAntigo && c.pago < devido)
            faltas << qual + QStringLiteral(": pagamentos");
    }
    return faltas;
}

// One checkout kind with the name that becomes the suffix of the test's name.
struct Caso {
    TipoPdv tipo;
    const char* nome;
};

// Base of the tests that run once per checkout kind; each test calls `gerar` on its own store, so
// no data passes from one to the next.
class GeradorPorTipo : public ::testing::TestWithParam<Caso> {
protected:
    // Four days across a month's end: three checkouts, 15 coupons each a day.
    const QDate de{2026, 2, 27};
    const QDate ate{2026, 3, 2};
    gerador::OpcoesVendas gerar(TestStore& loja) {
        // `daysTo` leaves out the last day: 27 February to 2 March 2026 gives 3, and one more
        // makes the four days.
        return mesPequeno(loja, GetParam().tipo, de, int(de.daysTo(ate)) + 1, 3, 15);
    }
};

TEST_P(GeradorPorTipo, EveryLogsRowIsValidForItsKind) {
    TestStore loja(Bancos::Arquivos);
    const gerador::OpcoesVendas opcoes = gerar(loja);
    const QList<Log> logs = logsDoPeriodo(loja.app().paths(), de, ate);
    QSet<QString> visto;
    // The number of modalities is taken from the options the generator used, so the permitted
    // codes follow the same list as the rows.
    const QStringList faltas =
        conferirLogs(logs, opcoes.tipo, int(opcoes.modalidades.size()), de, ate, &visto);
    // The first ten complaints are enough to recognise a pattern; one systematic fault could
    // otherwise print a line for each row.
    EXPECT_TRUE(faltas.isEmpty()) << faltas.mid(0, 10).join(QLatin1Char('\n')).toStdString();

    QSet<QString> esperado{QStringLiteral("00:00"), QStringLiteral("23:59"), QStringLiteral("kg"),
                           QStringLiteral("ENCONTRADO"), QStringLiteral("item cancelado")};
    if (opcoes.tipo != TipoPdv::Outro)
        esperado += {QStringLiteral("SACOLA"), QStringLiteral("CUPOM CANCELADO")};
    if (opcoes.tipo == TipoPdv::SuiteNovo) esperado += QStringLiteral("troco");
    // Equality works both ways: a missing edge fails, and so does one the kind shouldn't have,
    // such as a change row outside the newer suite.
    EXPECT_EQ(visto, esperado);
    QSet<QString> dias;
    for (const Log& l : logs)
        dias.insert(l.data);
    // `conferirLogs` accepts a period with empty days, so the presence of all four is checked
    // here.
    EXPECT_EQ(dias.size(), 4);
    // Every code of the kind occurs.
    QSet<int> codigos;
    for (const Log& l : logs)
        codigos.insert(l.operacao);
    QSet<int> permitidos = codigosPermitidos(opcoes.tipo, int(opcoes.modalidades.size()));
    if (opcoes.tipo == TipoPdv::Outro) permitidos.remove(51); // a rare voucher
    // Tests for a subset. Codes outside the permitted set were already refused by `conferirLogs`,
    // so together the two checks fix the set from both sides.
    EXPECT_TRUE(codigos.contains(permitidos));
}

// The look-ups of the price-check terminals: found codes with their product, unknown ones "N",
// over the whole day.
TEST_P(GeradorPorTipo, ThePriceCheckLookUpsReadBack) {
    TestStore loja(Bancos::Arquivos);
    gerar(loja);
    // Maps each product code to its check digit and description, the two values a found look-up
    // must repeat.
    QMap<QString, QStringList> catalogo;
    QSqlQuery p = loja.app().mercado().query(
        QStringLiteral("SELECT COD_PRODUTO, DIGITO, DESCRICAO FROM PRODUTOS"));
    while (p.next())
        catalogo.insert(p.value(0).toString(), {p.value(1).toString(), p.value(2).toString()});
    int achados = 0, perdidos = 0;
    QSet<QString> horas;
    // The first and last days stand for the two months the period touches, each with its own
    // look-up file.
    for (const QDate& mes : {de, ate}) {
        Database pesquisa;
        ASSERT_TRUE(pesquisa.open(caminhoPesquisa(loja.app().paths(), mes)));
        QSqlQuery q = pesquisa.query(
            QStringLiteral("SELECT COD_PRODUTO, DIGITO, DESCRICAO, DATA, HORA, OK FROM PESQUISA"));
        while (q.next()) {
            const QString codigo = q.value(0).toString();
            const QDate dia = QDate::fromString(q.value(3).toString(), Qt::ISODate);
            // Besides lying in the period, a look-up must be in the file of its own month: one of
            // 1 March in February's file fails here.
            EXPECT_TRUE(dia >= de && dia <= ate && dia.month() == mes.month());
            horas.insert(q.value(4).toString().left(2));
            if (q.value(5).toString() == QLatin1String("S")) {
                ++achados;
                // A code absent from the catalogue yields an empty list, so a row marked "S" for
                // an unknown product fails as well.
                EXPECT_EQ(catalogo.value(codigo),
                          (QStringList{q.value(1).toString(), q.value(2).toString()}));
            } else {
                ++perdidos;
                EXPECT_EQ(q.value(5).toString(), QStringLiteral("N"));
                EXPECT_FALSE(catalogo.contains(codigo));
            }
        }
    }
    EXPECT_GT(achados, 0);
    EXPECT_GT(perdidos, 0);
    // Hours 00 and 23 must both occur, which shows that the look-ups aren't kept to the hours of
    // daytime.
    EXPECT_TRUE(horas.contains(QStringLiteral("00")) && horas.contains(QStringLiteral("23")));
}

// DESEMPENHO holds each product's day: its item rows less the cancelled ones, cancelled coupons
// left out; SAIDAS one row per item sold, "PDV" + the checkout. On both engines.
TEST_P(GeradorPorTipo, DailySalesAndStockOutputsHoldTheDaysSums) {
    TestStore loja;
    gerar(loja);
    Database& mercado = loja.app().mercado();
    // The codes are held in a named list first because the set is built from two iterators, which
    // must belong to the same container.
    const QSet<QString> catalogo = [&] {
        const QStringList c = mercado.textos(QStringLiteral("SELECT COD_PRODUTO FROM PRODUTOS"));
        return QSet<QString>(c.begin(), c.end());
    }();
    // Collected in a pass of its own: the row that cancels a coupon comes after the coupon's
    // items, too late for a single pass to leave them out.
    QSet<QString> cuponsCancelados;
    const QList<Log> logs = logsDoPeriodo(loja.app().paths(), de, ate);
    for (const Log& l : logs) {
        if (eCancelamentoDeCupom(l))
            cuponsCancelados.insert(
                QStringLiteral("%1/%2/%3").arg(l.data).arg(l.maquina).arg(l.cupom));
    }
    QMap<QString, double> porDia;             // DATA|COD_PRODUTO
    QMap<QString, QPair<int, double>> saidas; // DATA|COD_PRODUTO|PDVnnn
    for (const Log& l : logs) {
        // Codes missing from PRODUTOS, such as those of products not found at the checkout, have
        // no product to book the sale on and stay out of both tables.
        if (l.operacao != 62 || !catalogo.contains(l.codigo) ||
            cuponsCancelados.contains(
                QStringLiteral("%1/%2/%3").arg(l.data).arg(l.maquina).arg(l.cupom)))
            continue;
        // The quantity is positive even in a cancellation, so the sign comes from the price. An
        // item of 2.5 and its cancellation add up to 2.5 - 2.5 = 0.
        const int sinal = l.preco < Money() ? -1 : 1;
        porDia[l.data + QLatin1Char('|') + l.codigo] += sinal * l.quantidade;
        // The checkout number is padded to three digits, so checkout 3 gives "PDV003", the text
        // expected in the `origem` column.
        auto& s = saidas[l.data + QLatin1Char('|') + l.codigo +
                         QStringLiteral("|PDV%1").arg(l.maquina, 3, 10, QLatin1Char('0'))];
        // The count nets out like the quantity: two sales of a product with one cancelled leave
        // one SAIDAS row expected.
        s.first += sinal;
        s.second += sinal * l.quantidade;
    }
    QStringList esperado;
    for (auto it = porDia.cbegin(); it != porDia.cend(); ++it) {
        // A product whose sales of the day were all cancelled has no DESEMPENHO row. Rounding
        // comes before the comparison, as adding and subtracting fractions can leave a tiny
        // remainder above zero.
        if (arredondarQuantidade(it.value()) > 0)
            esperado << it.key() + QLatin1Char('|') +
                            QString::number(arredondarQuantidade(it.value()));
    }
    QStringList desempenho;
    // A `QMap` is walked in key order, so sorting by date and code puts the stored rows in the
    // order of the expected ones and the lists can be compared directly.
    QSqlQuery d = mercado.query(QStringLiteral(
        "SELECT DATA, COD_PRODUTO, QUANTIDADE FROM DESEMPENHO ORDER BY DATA, COD_PRODUTO"));
    while (d.next())
        desempenho << d.value(0).toString() + QLatin1Char('|') + d.value(1).toString() +
                          QLatin1Char('|') + QString::number(d.value(2).toDouble());
    EXPECT_EQ(desempenho, esperado);
    // Guards against the comparison above passing on two empty or nearly empty lists.
    EXPECT_GT(desempenho.size(), 20);

    QStringList esperadas;
    for (auto it = saidas.cbegin(); it != saidas.cend(); ++it) {
        if (it.value().first > 0)
            esperadas << it.key() + QStringLiteral("|%1|%2")
                                        .arg(it.value().first)
                                        .arg(arredondarQuantidade(it.value().second));
    }
    QStringList gravadas;
    // Grouping turns the single rows back into one line per day, product and checkout, with the
    // number of rows standing against the netted count.
    QSqlQuery s = mercado.query(QStringLiteral(
        "SELECT data, codigoproduto, origem, COUNT(*), SUM(quantidade) FROM SAIDAS "
        "GROUP BY data, codigoproduto, origem ORDER BY data, codigoproduto, origem"));
    while (s.next())
        gravadas << QStringLiteral("%1|%2|%3|%4|%5")
                        .arg(s.value(0).toString(), s.value(1).toString(), s.value(2).toString())
                        .arg(s.value(3).toInt())
                        .arg(arredondarQuantidade(s.value(4).toDouble()));
    EXPECT_EQ(gravadas, esperadas);
    // Each row carries its product's description, price and group.
    EXPECT_EQ(mercado
                  .scalar(QStringLiteral(
                      "SELECT COUNT(*) FROM SAIDAS s JOIN PRODUTOS p ON "
                      "p.COD_PRODUTO = s.codigoproduto WHERE s.precovenda <> "
                      "p.PRECOVENDA OR s.grupo <> p.GRUPO OR s.DESCRICAO <> p.DESCRICAO"))
                  .toInt(),
              0);
}

// The last argument names each instance after its kind instead of a bare index. GoogleTest wants
// such names unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(Tipos, GeradorPorTipo,
                         ::testing::Values(Caso{TipoPdv::Outro, "Outro"},
                                           Caso{TipoPdv::SuiteAntigo, "SuiteAntigo"},
                                           Caso{TipoPdv::SuiteNovo, "SuiteNovo"}),
                         [](const auto& info) { return std::string(info.param.nome); });

// Sums of one checkout's day, as the rows give them and as the journal's lines do.
struct Somas {
    QMap<QString, Money> formas; // older word or modality name
    // Change, cash put in and cash taken out are filled from the journal alone; `somasDasLinhas`
    // leaves them at zero, so they are compared with the "Totais" readers and not with the rows.
    Money troco, suprimento, sangria, total;
    int clientes = 0, gaveta = 0;
};

// The rows' side: tenders by code, customers as coupons not cancelled.
Somas somasDasLinhas(const QList<Log>& logs, const QString& data, int caixa, TipoPdv tipo,
                     const QStringList& modalidades) {
    Somas s;
    for (const Log& l : logs) {
        if (l.data != data || l.maquina != caixa) continue;
        QString forma;
        // With three modalities, codes 1 to 3 pick the names at positions 0 to 2, and code 4 is
        // cash.
        if (tipo == TipoPdv::SuiteNovo && l.operacao >= 1 && l.operacao <= modalidades.size() + 1)
            forma = l.operacao <= modalidades.size() ? modalidades.at(l.operacao - 1)
                                                     : QStringLiteral("DINHEIRO");
        if (tipo == TipoPdv::SuiteAntigo) {
            static const QMap<int, QString> palavras{{54, QStringLiteral("DINHEIRO")},
                                                     {55, QStringLiteral("CHEQUE")},
                                                     {56, QStringLiteral("OUTROS")},
                                                     {57, QStringLiteral("TICKET")},
                                                     {58, QStringLiteral("CARTAO")}};
            // A code that isn't a tender gives an empty word, and the row then adds to no form.
            forma = palavras.value(l.operacao);
        }
        if (!forma.isEmpty()) s.formas[forma] += l.recebido;
        if (l.operacao == 99) {
            // A coupon counts as a customer at its total row, and a cancellation takes it off
            // again, so one sold and then cancelled adds nothing. The total itself stays in the
            // sum.
            ++s.clientes;
            s.total += l.recebido;
        }
        if (eCancelamentoDeCupom(l)) {
            --s.clientes;
            // The older journal takes the cancelled coupon's cash payment off.
            if (tipo == TipoPdv::SuiteAntigo) s.formas[QStringLiteral("DINHEIRO")] -= l.recebido;
        }
    }
    return s;
}

// The journal's side, line by line as each layout's reader takes them.
Somas somasDoDiario(const QList<LinhaDiario>& linhas, TipoPdv tipo) {
    Somas s;
    // True between a `SemCupom` line and its `FimSemCupom`. In the newer layout customer lines
    // inside such a stretch aren't counted; in the older one they are.
    bool semCupom = false;
    // The latest payment, kept because a cancellation line is booked against it. It points into
    // `linhas`, which outlives the loop.
    const LinhaDiario* ultimo = nullptr;
    for (const LinhaDiario& l : linhas) {
        switch (l.tipo) {
        case Tipo::SemCupom:
            semCupom = true;
            break;
        case Tipo::FimSemCupom:
            semCupom = false;
            break;
        case Tipo::Cliente:
            if (!semCupom || tipo == TipoPdv::SuiteAntigo) ++s.clientes;
            break;
        case Tipo::Pagamento:
            if (l.forma == QLatin1String("TROCO")) {
                s.troco += l.valor;
                // Change closes the payment before it: a cancellation that follows takes nothing
                // off the forms.
                ultimo = nullptr;
            } else {
                s.formas[l.forma] += l.valor;
                ultimo = &l;
            }
            break;
        case Tipo::CupomCancelado:
            --s.clientes;
            // Takes the payment back from the form it was booked under: cash of 20.00 followed by
            // this line leaves that form where it was before.
            if (ultimo) s.formas[ultimo->forma] -= ultimo->valor;
            break;
        case Tipo::PagamentoCancelado:
            // The newer layout's cancellation lowers the customers but leaves the payments in
            // place, just as `somasDasLinhas` does for that kind.
            --s.clientes;
            break;
        case Tipo::TotalCupom:
            s.total += l.valor;
            break;
        case Tipo::Suprimento:
            s.suprimento += l.valor;
            break;
        case Tipo::Sangria:
            s.sangria += l.valor;
            break;
        case Tipo::Gaveta:
            ++s.gaveta;
            break;
        // The opening line and the item lines add nothing to these sums.
        default:
            break;
        }
    }
    return s;
}

// Leaves out `TipoPdv::Outro`, which writes no journal, as a test further down confirms.
class DiariosPorTipo : public ::testing::TestWithParam<Caso> {};

// Every journal line parses, and a day's journal agrees with its rows and with the "Totais"
// readers: payments per kind or modality, customers, and the coupons' totals.
TEST_P(DiariosPorTipo, TheJournalsAgreeWithTheRows) {
    TestStore loja(Bancos::Arquivos);
    const TipoPdv tipo = GetParam().tipo;
    const QDate de(2026, 3, 2), ate(2026, 3, 4);
    const gerador::OpcoesVendas opcoes = mesPequeno(loja, tipo, de, 3, 3, 30);
    const Paths& paths = loja.app().paths();
    const QList<Log> logs = logsDoPeriodo(paths, de, ate);
    const QStringList modalidades = tipo == TipoPdv::SuiteNovo ? opcoes.modalidades : QStringList{};
    if (tipo == TipoPdv::SuiteNovo) {
        // The order counts as much as the names, because the rows refer to a modality by its
        // position in this list.
        EXPECT_EQ(lerModalidades(paths), opcoes.modalidades);
    }
    QSet<Tipo> tipos;
    for (QDate dia = de; dia <= ate; dia = dia.addDays(1)) {
        const QList<CaixaAntigo> antigos = lerDiariosAntigos(paths, dia);
        const QList<CaixaNovo> novos = lerDiariosNovos(paths, dia, modalidades);
        // Both readers are run, but only the one for the layout in use has to find the three
        // checkouts. It is an ASSERT because the `at(caixa - 1)` calls below need all three
        // entries.
        ASSERT_EQ(tipo == TipoPdv::SuiteAntigo ? antigos.size() : novos.size(), 3);
        for (int caixa = 1; caixa <= 3; ++caixa) {
            SCOPED_TRACE(
                QStringLiteral("caixa %1 dia %2").arg(caixa).arg(dia.toString()).toStdString());
            const QString caminho = caminhoDiario(paths, caixa, dia);
            // Year, month and day with two digits each, then "00": the journal of 2 March 2026 is
            // 26030200.LOG.
            EXPECT_EQ(QFileInfo(caminho).fileName().toStdString(),
                      dia.toString(QStringLiteral("yyMMdd")).toStdString() + "00.LOG");
            QList<LinhaDiario> linhas;
            // The reader throws on a line it can't take, so getting through the file shows that
            // every line parsed.
            ASSERT_NO_THROW(linhas = lerDiarioGerado(caminho, dia, modalidades));
            for (const LinhaDiario& l : linhas) {
                tipos.insert(l.tipo);
                // Every item line's code with its own check digit, the bag and unknown codes too.
                if (l.tipo == Tipo::Item || l.tipo == Tipo::ItemCancelado) {
                    EXPECT_EQ(l.digito, digito_ean13(l.codigo)) << l.codigo.toStdString();
                }
            }
            const Somas diario = somasDoDiario(linhas, tipo);
            const Somas linhasLog =
                somasDasLinhas(logs, dia.toString(Qt::ISODate), caixa, tipo, modalidades);
            // Map equality compares keys as well as amounts: a form known to one side alone fails
            // even if its sum is zero.
            EXPECT_EQ(diario.formas, linhasLog.formas);
            EXPECT_EQ(diario.clientes, linhasLog.clientes);
            if (tipo == TipoPdv::SuiteAntigo) {
                const CaixaAntigo& r = antigos.at(caixa - 1);
                EXPECT_EQ(r.pdv, caixa);
                // A form that wasn't used that day is absent from the map, and `value` then gives
                // a zero amount to compare with.
                EXPECT_EQ(r.dinheiro, diario.formas.value(QStringLiteral("DINHEIRO")));
                EXPECT_EQ(r.cartao, diario.formas.value(QStringLiteral("CARTAO")));
                EXPECT_EQ(r.ticket, diario.formas.value(QStringLiteral("TICKET")));
                EXPECT_EQ(r.cheque, diario.formas.value(QStringLiteral("CHEQUE")));
                EXPECT_EQ(r.outros, diario.formas.value(QStringLiteral("OUTROS")));
                EXPECT_EQ(r.troco, diario.troco);
                EXPECT_EQ(r.gaveta, diario.gaveta);
                EXPECT_EQ(r.clientes, diario.clientes);
            } else {
                EXPECT_EQ(diario.total, linhasLog.total);
                const CaixaNovo& r = novos.at(caixa - 1);
                EXPECT_EQ(r.cx, caixa);
                // The reader keeps its amounts by index and the journal by name; the modality list
                // joins the two.
                for (int k = 0; k < modalidades.size(); ++k)
                    EXPECT_EQ(r.modalidades.value(k), diario.formas.value(modalidades.at(k)));
                EXPECT_EQ(r.dinheiro, diario.formas.value(QStringLiteral("DINHEIRO")));
                EXPECT_EQ(r.suprimento, diario.suprimento);
                EXPECT_EQ(r.sangria, diario.sangria);
                EXPECT_EQ(r.gaveta, diario.gaveta);
                EXPECT_EQ(r.clientes, diario.clientes);
                EXPECT_EQ(r.total, diario.total);
            }
        }
    }
    // Each kind of line the layout has was written.
    QSet<Tipo> esperados{Tipo::Maquina,       Tipo::Suprimento,  Tipo::Sangria,  Tipo::Gaveta,
                         Tipo::SemCupom,      Tipo::FimSemCupom, Tipo::Cliente,  Tipo::Item,
                         Tipo::ItemCancelado, Tipo::TotalCupom,  Tipo::Pagamento};
    // Each layout has its own kind of cancellation line. Change isn't listed because it is a
    // payment line whose form is "TROCO".
    esperados.insert(tipo == TipoPdv::SuiteAntigo ? Tipo::CupomCancelado
                                                  : Tipo::PagamentoCancelado);
    // Gathered over all days and checkouts, since one journal needn't hold every kind of line. A
    // kind outside the expected set fails too.
    EXPECT_EQ(tipos, esperados);
}

INSTANTIATE_TEST_SUITE_P(Tipos, DiariosPorTipo,
                         ::testing::Values(Caso{TipoPdv::SuiteAntigo, "SuiteAntigo"},
                                           Caso{TipoPdv::SuiteNovo, "SuiteNovo"}),
                         [](const auto& info) { return std::string(info.param.nome); });

TEST(Gerador, OtherCheckoutsWriteNoJournal) {
    TestStore loja(Bancos::Arquivos);
    mesPequeno(loja, TipoPdv::Outro, QDate(2026, 3, 2));
    // Neither the journal folder nor the modality file may exist, as their presence would make the
    // store look like one with suite checkouts.
    EXPECT_FALSE(QFileInfo::exists(loja.programFolder() + QStringLiteral("/LOG")));
    EXPECT_FALSE(QFileInfo::exists(loja.data(QStringLiteral("SETUP_M.CFG"))));
}

// A line the journal reader knows nothing of, or a malformed field, is named with its file and
// line.
TEST(Gerador, TheJournalReaderNamesTheBadLine) {
    QTemporaryDir dir;
    const QDate dia(2026, 3, 2);
    const QString caminho = dir.filePath(QStringLiteral("26030200.LOG"));
    // Most refused lines differ from an accepted one in a single detail: a gap after the checkout
    // number, a second date that isn't the journal's, a modality missing from the list, a decimal
    // comma, an amount one column too far left. For the item, 4.50 times 2.000 must be 9.00, so
    // 9.10 is refused.
    const struct {
        const char* linha;
        bool valida;
    } casos[] = {
        {"011 02/03/2026 DINHEIRO #OPERADOR:01 #01     12.50#02 #0302/03/2026", false},
        {"01102/03/2026 DINHEIRO #OPERADOR:01 #01     12.50#02 #0302/03/2026", true},
        {"01102/03/2026 DINHEIRO #OPERADOR:01 #01     12.50#02 #0303/03/2026", false},
        {"01102/03/2026 #MPPIX #OPERADOR:01 #01     12.50#02 #0302/03/2026", false},
        {"01102/03/2026 #MPTICKET #OPERADOR:01 #01     12.50#02 #0302/03/2026", true},
        {"01102/03/2026 DINHEIRO #OPERADOR:01 #01     12,50#02 #0302/03/2026", false},
        {"06200017891000100018#024.50#032.000#04ARROZ#069.00#07UN#09NUM_CUPOM=7", true},
        {"06200017891000100018#024.50#032.000#04ARROZ#069.10#07UN#09NUM_CUPOM=7", false},
        {"SU 07:00:01 SUPRIMENTO CX001                 50.00", true},
        {"SU 07:00:01 SUPRIMENTO CX001                50.00", false},
        {"**CUPOM CANCELADO CUPOM CANCELADO**", false},
        {"CLIENTE 02/03/2026 08:00:00 CUPOM 000007", true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.linha);
        // A good opening line comes first, which puts the line under test second and makes " linha
        // 2:" a real check of the numbering. The file is rewritten for each case.
        ASSERT_TRUE(writeTextFile(caminho, {QStringLiteral("MAQ001 ABERTURA 02/03/2026 06:50:01"),
                                            QString::fromLatin1(c.linha)}));
        try {
            // TICKET is the one modality given here, so the line naming it parses and the one
            // naming PIX doesn't.
            lerDiarioGerado(caminho, dia, {QStringLiteral("TICKET")});
            // Reached only if nothing was thrown, so a bad line that gets through fails here; the
            // catch below covers a good line that is refused.
            EXPECT_TRUE(c.valida);
        } catch (const std::runtime_error& e) {
            EXPECT_FALSE(c.valida);
            EXPECT_TRUE(
                QString::fromStdString(e.what()).startsWith(caminho + QStringLiteral(" linha 2:")))
                << e.what();
        }
    }
}

// Turns a query's result into one text per row, with the fields joined by "|", so that two stores
// can be compared whole. A database that doesn't open gives an empty list, which is why the caller
// also checks that there are rows.
QStringList despejo(const QString& caminho, const QString& sql) {
    Database db;
    if (!db.open(caminho)) return {};
    QStringList linhas;
    QSqlQuery q = db.query(sql);
    while (q.next()) {
        QStringList campos;
        for (int i = 0; i < q.record().count(); ++i)
            campos << q.value(i).toString();
        linhas << campos.join(QLatin1Char('|'));
    }
    return linhas;
}

// The same seed writes the same rows and bytes; another seed other sales.
TEST(Gerador, TheSameSeedWritesTheSameSales) {
    const QDate dia(2026, 3, 2);
    TestStore a(Bancos::Arquivos), b(Bancos::Arquivos), c(Bancos::Arquivos);
    mesPequeno(a, TipoPdv::SuiteNovo, dia, 2);
    mesPequeno(b, TipoPdv::SuiteNovo, dia, 2);
    // The store with another seed: the 7 at the end. The days, checkouts and coupons before it
    // have to be spelled out to reach that argument.
    mesPequeno(c, TipoPdv::SuiteNovo, dia, 2, 2, 6, 7);
    const auto logs = [](TestStore& s) {
        return despejo(caminhoMesLogs(s.app().paths(), QStringLiteral("0326")),
                       QStringLiteral("SELECT * FROM LOGS ORDER BY ID"));
    };
    const auto pesquisa = [&](TestStore& s) {
        return despejo(caminhoPesquisa(s.app().paths(), dia),
                       QStringLiteral("SELECT * FROM PESQUISA ORDER BY DATA, HORA, COD_PRODUTO"));
    };
    // Works for queries of three columns, which is what both statements below select.
    const auto principal = [](TestStore& s, const char* sql) {
        QStringList linhas;
        QSqlQuery q = s.app().mercado().query(QString::fromLatin1(sql));
        while (q.next())
            linhas << q.value(0).toString() + QLatin1Char('|') + q.value(1).toString() +
                          QLatin1Char('|') + q.value(2).toString();
        return linhas;
    };
    const char* desempenho = "SELECT DATA, COD_PRODUTO, QUANTIDADE FROM DESEMPENHO ORDER BY 1, 2";
    // The quantity is part of the order because a product can have several rows in a day; without
    // it, equal stores could list them in different orders.
    const char* saidas = "SELECT data, codigoproduto, quantidade FROM SAIDAS ORDER BY 1, 2, 3";
    // Without this the comparison of the first two stores could pass on two empty lists.
    EXPECT_FALSE(logs(a).isEmpty());
    EXPECT_EQ(logs(a), logs(b));
    EXPECT_NE(logs(a), logs(c));
    EXPECT_EQ(pesquisa(a), pesquisa(b));
    EXPECT_EQ(principal(a, desempenho), principal(b, desempenho));
    EXPECT_EQ(principal(a, saidas), principal(b, saidas));
    for (int caixa = 1; caixa <= 2; ++caixa) {
        // The journals are compared as raw bytes, so spacing and line ends must repeat as well as
        // the amounts.
        const QByteArray diario = conteudoArquivo(caminhoDiario(a.app().paths(), caixa, dia));
        EXPECT_FALSE(diario.isEmpty());
        EXPECT_EQ(diario, conteudoArquivo(caminhoDiario(b.app().paths(), caixa, dia)));
        EXPECT_NE(diario, conteudoArquivo(caminhoDiario(c.app().paths(), caixa, dia)));
    }
    // One name per line, each ended by CRLF, the last one too. Their order fixes the tender codes:
    // CARTAO DEBITO is 1, TICKET is 3 and cash follows as 4.
    EXPECT_EQ(conteudoArquivo(a.data(QStringLiteral("SETUP_M.CFG"))),
              QByteArray("CARTAO DEBITO\r\nCARTAO CREDITO\r\nTICKET\r\n"));
}

// Item 43 decides first: without "S" there the checkouts are of the other kind, whatever the rest
// says. With it, 113 yes and 115 no give the newer suite, and the other combinations listed the
// older one. Lower case and "SIM" count as yes.
TEST(Gerador, TheKindFollowsItems43_113And115) {
    const struct {
        const char *i43, *i113, *i115;
        TipoPdv tipo;
    } casos[] = {
        {"", "S", "N", TipoPdv::Outro},        {"N", "S", "N", TipoPdv::Outro},
        {"S", "", "", TipoPdv::SuiteAntigo},   {"s", "S", "S", TipoPdv::SuiteAntigo},
        {"S", "N", "N", TipoPdv::SuiteAntigo}, {"S", "S", "N", TipoPdv::SuiteNovo},
        {"s", "SIM", "N", TipoPdv::SuiteNovo},
    };
    for (const auto& c : casos)
        EXPECT_EQ(gerador::tipoPdv(QString::fromLatin1(c.i43), QString::fromLatin1(c.i113),
                                   QString::fromLatin1(c.i115)),
                  c.tipo)
            << c.i43 << "/" << c.i113 << "/" << c.i115;
}

// Calls the month generator directly, without going through a store's days, so a row count can be
// asked for.
class MesGrande : public ::testing::TestWithParam<Caso> {};

// The benchmarks' month: the count asked for, every day of the month, valid rows, and the
// searches' indexes made after them.
TEST_P(MesGrande, TheBigMonthHoldsTheEventsAskedFor) {
    TestStore loja(Bancos::Arquivos);
    // The small run is there to give the store its product catalogue; its sales fall in January,
    // so February's file starts out empty.
    mesPequeno(loja, TipoPdv::Outro, QDate(2026, 1, 5));
    const QList<gerador::ProdutoVenda> produtos = gerador::catalogoVendas(loja.app().mercado());
    ASSERT_EQ(produtos.size(), 40);
    const QString caminho = loja.data(QStringLiteral("0226.MDB"));
    const QDate mes(2026, 2, 1);
    QString erro;
    ASSERT_TRUE(gerador::gerarMesLogs(caminho, mes, 12000, produtos, GetParam().tipo, 5, &erro))
        << erro.toStdString();
    const QList<Log> logs = lerLogs(caminho);
    EXPECT_GE(logs.size(), 12000);
    // The count may be passed but not by much: 12000 to 12039 rows are accepted, which leaves room
    // to finish what was begun when the target is reached.
    EXPECT_LT(logs.size(), 12000 + 40);
    QSet<QString> visto;
    // The 3 is the number of modalities. It affects only the newer suite, whose codes then run
    // from 1 to 4.
    const QStringList faltas =
        conferirLogs(logs, GetParam().tipo, 3, mes, QDate(2026, 2, 28), &visto);
    EXPECT_TRUE(faltas.isEmpty()) << faltas.mid(0, 10).join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(visto.contains(QStringLiteral("00:00")));
    QSet<QString> dias;
    for (const Log& l : logs)
        dias.insert(l.data);
    EXPECT_EQ(dias.size(), 28);

    Database db;
    ASSERT_TRUE(db.open(caminho));
    // Asks for the plan of a sum per checkout for one tender code over a range of dates, and
    // expects it to go through the index and not a scan of the whole month.
    const PlanoConsulta plano = db.plano(
        QStringLiteral("SELECT MAQUINA, SUM(VALORRECEBIDO) FROM LOGS WHERE CODIGODAOPERACAO = ? "
                       "AND DATA BETWEEN ? AND ? GROUP BY MAQUINA"),
        {58, QStringLiteral("2026-02-01"), QStringLiteral("2026-02-01")});
    EXPECT_TRUE(plano.indices.contains(QStringLiteral("LOGS_TOTAIS"))) << plano.texto.toStdString();
    // Made afresh: a second run replaces the rows.
    ASSERT_TRUE(gerador::gerarMesLogs(caminho, mes, 500, produtos, GetParam().tipo, 5, &erro));
    // The file held over 12000 rows before, so fewer than 540 means they were replaced and not
    // added to.
    EXPECT_LT(lerLogs(caminho).size(), 540);
}

INSTANTIATE_TEST_SUITE_P(Tipos, MesGrande,
                         ::testing::Values(Caso{TipoPdv::Outro, "Outro"},
                                           Caso{TipoPdv::SuiteAntigo, "SuiteAntigo"},
                                           Caso{TipoPdv::SuiteNovo, "SuiteNovo"}),
                         [](const auto& info) { return std::string(info.param.nome); });

// Runs the store program found beside the test binary and returns its whole output. `codigo`
// receives the exit code, or -1 if it didn't finish within 180000 ms, three minutes.
QString rodarLoja(const QStringList& argumentos, const QString& unidadeC, int* codigo) {
    QProcess p;
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    // Points the program's drive C at a folder of the test, so the run doesn't touch the machine's
    // real one. The rest of the environment is inherited.
    ambiente.insert(QStringLiteral("KAVRON_DRIVE_C"), unidadeC);
    p.setProcessEnvironment(ambiente);
    // Error output is merged in, so a failed assertion on the exit code can print the reason.
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QCoreApplication::applicationDirPath() + QStringLiteral("/kavron-store"), argumentos);
    *codigo = p.waitForFinished(180000) ? p.exitCode() : -1;
    return QString::fromUtf8(p.readAll());
}

// kavron-store's demo sells for the three months before its day, of the kind its configuration
// names (item 43 "S", items 113 and 115 empty: the suite's older checkouts, with their journals);
// --sales writes one month of N events.
TEST(Gerador, TheDemoStoreSellsAndSalesWritesAMonth) {
    QTemporaryDir dir;
    const QString pasta = dir.filePath(QStringLiteral("loja"));
    const QString unidadeC = dir.filePath(QStringLiteral("C"));
    int codigo = 0;
    QString saida =
        rodarLoja({QStringLiteral("--products"), QStringLiteral("200"), pasta}, unidadeC, &codigo);
    ASSERT_EQ(codigo, 0) << saida.toStdString();
    // Built from the same two folders the program was given, so the test looks for the files where
    // the program wrote them.
    const Paths paths(pasta, unidadeC);
    EXPECT_EQ(gerador::tipoPdvDaLoja(paths), TipoPdv::SuiteAntigo);
    const QDate hoje = QDate::currentDate();
    QSet<QString> visto;
    const QList<Log> logs = logsDoPeriodo(paths, hoje.addMonths(-3), hoje.addDays(-1));
    // No modalities are needed here: the older suite's codes are fixed.
    const QStringList faltas =
        conferirLogs(logs, TipoPdv::SuiteAntigo, 0, hoje.addMonths(-3), hoje.addDays(-1), &visto);
    EXPECT_TRUE(faltas.isEmpty()) << faltas.mid(0, 10).join(QLatin1Char('\n')).toStdString();
    QSet<QString> dias;
    for (const Log& l : logs)
        dias.insert(l.data);
    // The sales end yesterday, so the span up to today is exactly the number of days. With today
    // at 10 May 2026, 10 February to 9 May makes 89.
    EXPECT_EQ(dias.size(), hoje.addMonths(-3).daysTo(hoje));
    Database mercado;
    ASSERT_TRUE(mercado.openShared(paths.data(QStringLiteral("MERCADO.mdb"))));
    // The daily sums must cover the same days as the rows.
    EXPECT_EQ(mercado.scalar(QStringLiteral("SELECT COUNT(DISTINCT DATA) FROM DESEMPENHO")).toInt(),
              dias.size());
    // Besides the checkouts: open and closed orders, notes, one of them received.
    EXPECT_EQ(linhasDaConsulta(mercado,
                               QStringLiteral("SELECT (SELECT COUNT(*) FROM PEDIDO), (SELECT "
                                              "COUNT(*) FROM PEDIDOARQ), (SELECT COUNT(DISTINCT "
                                              "NNOTA) FROM NFISCALTRANSFERENCIA), (SELECT COUNT(*) "
                                              "FROM CRECEBER WHERE BAIXA = 1 AND DESCRICAO LIKE "
                                              "'Rec:%-%')")),
              QStringList{"2|2|4|1"});
    EXPECT_TRUE(QFileInfo::exists(pasta + QStringLiteral("/LOG")));

    saida = rodarLoja({QStringLiteral("--sales"), QStringLiteral("3000"), QStringLiteral("--mes"),
                       QStringLiteral("01/2025"), pasta},
                      unidadeC, &codigo);
    ASSERT_EQ(codigo, 0) << saida.toStdString();
    // January 2025 lies outside the demo's three months, so the rows in its file come from this
    // run.
    EXPECT_GE(lerLogs(caminhoMesLogs(paths, QStringLiteral("0125"))).size(), 3000);
    // A count of zero is refused with exit code 2, which also sets it apart from the -1 of a run
    // that didn't finish.
    rodarLoja({QStringLiteral("--sales"), QStringLiteral("0"), pasta}, unidadeC, &codigo);
    EXPECT_EQ(codigo, 2);
}

} // namespace
} // namespace kv::test
