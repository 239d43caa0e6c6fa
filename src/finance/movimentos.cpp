/*
 * Saves the movements typed between accounts and supplies the data for listing them. A save checks
 * the typed rows first, then, in one transaction, moves the two balances of each row, inserts it
 * in MOVIMENTO and, when the destination is linked to an expense account, also in FLUXO with an
 * audit text. One refused row stops the whole batch. The listing side reads a period from
 * MOVIMENTO and filters by account in code, because account codes are compared as numbers.
 */
#include "finance/movimentos.h"

#include "common/periodo.h"
#include "finance/contas.h"
#include "finance/schema.h"
#include "platform/db.h"
#include "platform/money.h"
#include "platform/numero_digitado.h"
#include "product/ficha_produto.h"
#include "startup/app.h"
#include "startup/audit.h"
#include "startup/utilities.h"

#include <QSqlQuery>
#include <algorithm>
#include <optional>

namespace kv {

namespace {

// A row that passed validar. It points into the caller's vector instead of copying, so that vector
// must stay unchanged while these are in use.
struct Validada {
    const MovimentoDigitado* linha;
    int numero; // the grid row
    QDate dia;
    Money valor;
};

QString recusaDaLinha(int linha, const QString& motivo) {
    return QStringLiteral("Linha %1: ").arg(linha) + motivo;
}

QString recusaMudada(int linha, const char* lado, const QString& codigo) {
    return recusaDaLinha(linha, QStringLiteral("a conta de ") + QString::fromUtf8(lado) +
                                    QLatin1Char(' ') + codigo +
                                    QStringLiteral(" foi alterada ou excluída em outra máquina; "
                                                   "digite o código de novo."));
}

// The rows to save, or the reason the first wrong one gives.
std::vector<Validada> validar(const std::vector<MovimentoDigitado>& linhas, QString& recusa) {
    std::vector<Validada> validas;
    int numero = 0;
    for (const MovimentoDigitado& l : linhas) {
        // Counted before blank rows are skipped, so the message names the row seen in the grid:
        // with row 2 blank, an error in the next one says "Linha 3".
        ++numero;
        // A row without a date counts as unused and is skipped, whatever its other cells hold.
        if (l.data.trimmed().isEmpty()) continue;
        const std::optional<QDate> dia = dataDigitada(converter_data(l.data.trimmed()));
        const NumeroDigitado valor = lerValorMovimento(l.valor);
        // With a bad date as well, the date is reported first; the value's own error is used only
        // once the date is good.
        if (dia && !valor.ok()) {
            recusa = recusaDaLinha(numero, valor.erro);
            return {};
        }
        const char* motivo = nullptr;
        if (!dia)
            motivo = "data inválida.";
        else if (l.idOrigem <= 0)
            motivo = "a conta de origem não foi encontrada.";
        else if (l.idDestino <= 0)
            motivo = "a conta de destino não foi encontrada.";
        else if (l.idOrigem == l.idDestino)
            motivo = "a conta de origem e a de destino são a mesma.";
        else if (valor.dinheiro.rounded(2) <= Money())
            motivo = "o valor deve ser maior que zero.";
        if (motivo) {
            recusa = recusaDaLinha(numero, QString::fromUtf8(motivo));
            return {};
        }
        // The amount is kept rounded to cents, the same figure that was compared with zero above.
        validas.push_back({&l, numero, *dia, valor.dinheiro.rounded(2)});
    }
    return validas;
}

// A cell left empty is stored as empty text, not as a missing value.
QString textoMovimentos(const QString& s) {
    return s.isNull() ? QStringLiteral("") : s;
}

// Why the balance of one side of a movement was not moved, or nothing when it was.
QString recusaDoSaldo(SaldoMovido r, const char* lado, const QString& codigo) {
    const QString conta =
        QStringLiteral("A conta de ") + QString::fromUtf8(lado) + QLatin1Char(' ') + codigo;
    // An empty result means the balance was moved; callers test for that, so a new SaldoMovido
    // value needs a text here or it would pass as success.
    switch (r) {
    case SaldoMovido::Movido:
        break;
    case SaldoMovido::ContaInexistente:
        return conta + QStringLiteral(" não existe mais.");
    case SaldoMovido::AcimaDoLimite:
        return conta + QStringLiteral(" ficaria com saldo acima de ") +
               limiteDigitado(TipoNumero::Dinheiro).toString(2) + QLatin1Char('.');
    }
    return {};
}

} // namespace

// On return, recusa holds a broken rule and erro a database failure. When ok is not set and both
// are empty, the audit failed and has already told the operator. A batch of blank rows only is a
// success with gravados 0.
ResultadoMovimentos gravarMovimentos(App& app, const std::vector<MovimentoDigitado>& linhas) {
    ResultadoMovimentos r;
    if (!podeGravarFicha(app.state)) {
        r.recusa = QStringLiteral("Operador sem permissão para movimentar contas.");
        return r;
    }
    // Checked in full before the transaction opens, so a typing error in the last row costs no
    // database work.
    const std::vector<Validada> validas = validar(linhas, r.recusa);
    if (!r.recusa.isEmpty()) return r;
    Database& db = app.mercado();
    try {
        Transaction t(db);
        QStringList auditorias;
        for (const Validada& v : validas) {
            const MovimentoDigitado& l = *v.linha;
            const QString codigoOrigem = l.codigoOrigem.trimmed();
            // Cut once here, so MOVIMENTO and the FLUXO description carry the same text.
            const QString historico = l.historico.left(kTamanhoHistorico);
            // The codes must still find the accounts they found when typed: a key freed by a
            // deleted account may since belong to another one.
            const std::optional<Conta> origem = contaPorCodigo(db, codigoOrigem);
            const std::optional<Conta> destino = contaDigitada(db, l.codigoDestino);
            if (!origem || origem->id != l.idOrigem)
                r.recusa = recusaMudada(v.numero, "origem", codigoOrigem);
            else if (!destino || destino->id != l.idDestino)
                r.recusa = recusaMudada(v.numero, "destino", l.codigoDestino.trimmed());
            // Leaving before the commit drops the earlier rows too: if the third row is refused,
            // the first two are not kept either.
            if (!r.recusa.isEmpty()) return r;
            // The origin loses what the destination gains: 150.00 from 05 to 08 is -150.00 on 05
            // and +150.00 on 08. The destination is touched only if the origin was moved.
            r.recusa =
                recusaDoSaldo(moverSaldoConta(db, l.idOrigem, -v.valor), "origem", codigoOrigem);
            if (r.recusa.isEmpty())
                r.recusa = recusaDoSaldo(moverSaldoConta(db, l.idDestino, v.valor), "destino",
                                         l.codigoDestino.trimmed());
            if (!r.recusa.isEmpty()) return r;
            db.exec(QStringLiteral("INSERT INTO MOVIMENTO (data, codigoorigem, descricaoorigem, "
                                   "codigodestino, descricaodestino, valor, historico) "
                                   "VALUES (?, ?, ?, ?, ?, ?, ?)"),
                    {v.dia.toString(Qt::ISODate), textoMovimentos(codigoOrigem),
                     textoMovimentos(l.descricaoOrigem), textoMovimentos(l.codigoDestino.trimmed()),
                     textoMovimentos(l.descricaoDestino), v.valor.toDb(),
                     textoMovimentos(historico)});
            const QString contabilidade =
                db.scalar(QStringLiteral("SELECT CONTABILIDADE FROM CONTAS WHERE ID = ?"),
                          {l.idDestino})
                    .toString();
            // A destination without a positive number in CONTABILIDADE is a plain transfer: it
            // stays in MOVIMENTO, with no FLUXO row and no audit text.
            if (valorNumerico(contabilidade) <= 0) continue;
            // With history "Aluguel", link 12 and origin 05 this gives "Pg: Aluguel Doc.12 C/Conta
            // 05 em " and the day. The same text goes to the audit.
            const QString descricao = QStringLiteral("Pg: ") + historico + QStringLiteral(" Doc.") +
                                      contabilidade + QStringLiteral(" C/Conta ") + codigoOrigem +
                                      QStringLiteral(" em ") +
                                      v.dia.toString(QStringLiteral("dd/MM/yyyy"));
            // Money leaves the store towards the linked expense account.
            db.exec(
                QStringLiteral("INSERT INTO FLUXO (DATA, DESCRICAO, VALOR, CODIGO_CONTA, "
                               "SAIDAENTRADA) VALUES (?, ?, ?, ?, 0)"),
                {v.dia.toString(Qt::ISODate), descricao, v.valor.toDb(), contabilidade.trimmed()});
            auditorias << descricao;
        }
        // The audit routine tells the operator why it failed; the movements are not kept
        // unaudited.
        if (!auditorias.isEmpty() && !gravar_auditoria(app, auditorias)) return r;
        t.commit();
    } catch (const DbError& e) {
        r.erro = e.message();
        return r;
    }
    r.ok = true;
    r.gravados = int(validas.size());
    return r;
}

NumeroDigitado lerValorMovimento(const QString& texto) {
    // validar reads amounts through this function and shows its error unchanged, so these options
    // decide which rows can be saved.
    return lerNumeroDigitado(texto,
                             {QStringLiteral("Valor R$"), TipoNumero::Centavos, false, true});
}

bool haMovimentos(Database& db) {
    return db.scalar(QStringLiteral("SELECT 1 FROM MOVIMENTO LIMIT 1")).isValid();
}

QStringList itensContasMovimento(Database& db) {
    std::vector<Conta> contas = todasAsContas(db);
    // Sorted by character code, so capitals come before small letters; equal descriptions keep the
    // order they were read in. "(Todas)" is added afterwards and stays first.
    std::stable_sort(contas.begin(), contas.end(),
                     [](const Conta& a, const Conta& b) { return a.descricao < b.descricao; });
    QStringList itens{QStringLiteral("(Todas)").leftJustified(30) +
                      QStringLiteral("0").rightJustified(5)};
    // Thirty characters of description, cut if longer, then the number right-aligned in five:
    // account "05" ends in four spaces and a 5. movim::ler reads the number back from those five
    // places.
    for (const Conta& c : contas)
        itens << c.descricao.leftJustified(30, QLatin1Char(' '), true) +
                     QString::number(numeroDaConta(c.codigo)).rightJustified(5);
    return itens;
}

QString consultaMovimentosPeriodo() {
    // The end is exclusive and must be given as the day after the last one, so that a date stored
    // with a time on the last day is still found. ID settles the order within equal dates.
    return QStringLiteral("SELECT data, codigoorigem, descricaoorigem, codigodestino, "
                          "descricaodestino, valor, historico FROM MOVIMENTO "
                          "WHERE data >= ? AND data < ? ORDER BY data, ID");
}

std::vector<QStringList> listarMovimentos(Database& db, const FiltroMovimentos& f) {
    std::vector<QStringList> linhas;
    if (!f.inicio.isValid() || (!f.credito && !f.debito)) return linhas;
    // Without a valid end the period is the start day alone.
    const QDate fim = f.fim.isValid() ? f.fim : f.inicio;
    QSqlQuery q = db.query(consultaMovimentosPeriodo(),
                           {f.inicio.toString(Qt::ISODate), fim.addDays(1).toString(Qt::ISODate)});
    while (proximaLinha(q)) {
        // Codes are compared by the number they stand for ("05" is account 5), read here alike
        // on both engines.
        if (f.conta > 0) {
            // Debit means the account is the origin, credit that it is the destination. A movement
            // from 5 to 8 appears for account 5 under debit and for 8 under credit; with both
            // marked it still appears once. Without an account the two marks make no difference.
            const bool origem = numeroDaConta(q.value(1).toString()) == f.conta;
            const bool destino = numeroDaConta(q.value(3).toString()) == f.conta;
            if (!((f.debito && origem) || (f.credito && destino))) continue;
        }
        // Amounts are listed without sign; the direction shows in which account is origin and
        // which is destination.
        linhas.push_back({dataNaTela(q.value(0).toString()), q.value(1).toString(),
                          q.value(2).toString(), q.value(3).toString(), q.value(4).toString(),
                          Money::fromDb(q.value(5)).abs().toString(2), q.value(6).toString()});
    }
    return linhas;
}

} // namespace kv
