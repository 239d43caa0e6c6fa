/*
 * Lists the open receivables of a period, records the receipt of one of them into an account, and
 * prepares the printed pages and the workbook name. The listing puts each row's key in its last
 * cell; the receipt takes that key, reads the row again inside a transaction and checks it before
 * writing. It then closes the row, opens one for any rest, moves the account's balance, adds the
 * cash-flow and movement entries and writes the audit record, and commits only at the end. A
 * refusal at any point comes back as a code, which mensagem() turns into text for the operator.
 */
#include "finance/recebimento.h"

#include "common/periodo.h"
#include "finance/pagina_texto.h"
#include "platform/db.h"
#include "platform/pesquisa_texto.h"
#include "product/ficha_produto.h"
#include "startup/app.h"
#include "startup/audit.h"

#include <QSqlQuery>
#include <exception>

namespace kv {

namespace {

const QString kIsoRecebimento = QStringLiteral("yyyy-MM-dd");
const QString kTelaRecebimento = QStringLiteral("dd/MM/yyyy");

// A DbError has its message ready as a QString; other exceptions give only bytes, read here in the
// system's local encoding.
QString textoDoErroReceber(const std::exception& e) {
    if (const auto* db = dynamic_cast<const DbError*>(&e)) return db->message();
    return QString::fromLocal8Bit(e.what());
}

} // namespace

ListagemReceber listarContasReceber(Database& db, const QDate& de, const QDate& ate,
                                    const QString& descricao) {
    ListagemReceber r;
    if (!de.isValid() || !ate.isValid()) return r;
    QString sql = QStringLiteral("SELECT DATAVENCIMENTO, DESCRICAO, VALOR, chaveprimaria "
                                 "FROM CRECEBER WHERE DATAVENCIMENTO >= ? AND DATAVENCIMENTO <= ? "
                                 "AND DESCRICAO <> '' AND VALOR > 0 AND VALORPAGO = 0");
    // Values are bound by position: the two dates come first, and whatever the description filter
    // adds must follow them, as its condition does in the SQL.
    QVariantList params{de.toString(kIsoRecebimento), ate.toString(kIsoRecebimento)};
    const QString filtro = descricao.trimmed();
    if (!filtro.isEmpty()) {
        sql += QStringLiteral(" AND ") +
               condicaoTexto(QStringLiteral("DESCRICAO"), filtro, false, params);
    }
    // The key settles ties, so receivables due on the same day keep the same order from one
    // listing to the next.
    sql += QStringLiteral(" ORDER BY DATAVENCIMENTO, chaveprimaria");
    QSqlQuery q = db.query(sql, params);
    while (proximaLinha(q)) {
        const Money valor = Money::fromDb(q.value(2));
        r.total += valor;
        // Cell 0 is grid column 1, so the key in cell 6 is column kColRecChave (7). The three
        // empty cells between are the day, amount and account the operator fills in.
        r.linhas.push_back({dataNaTela(q.value(0).toString()), q.value(1).toString(),
                            valor.toString(), QString(), QString(), QString(),
                            q.value(3).toString()});
    }
    return r;
}

QString ResultadoRecebimento::mensagem() const {
    // An empty text does not mean success: a failed audit gives none either, so callers must ask
    // ok() to know whether the receipt was recorded.
    switch (codigo) {
    case Codigo::Recebida:
    case Codigo::SemAuditoria:
        return {};
    case Codigo::SemPermissao:
        return QStringLiteral("Operador sem permissão para receber contas.");
    case Codigo::ValorInvalido:
        return QStringLiteral("Valor recebido inválido!");
    case Codigo::SemData:
        return QStringLiteral("Data de recebimento inválida!");
    case Codigo::ValorAcima:
        return QStringLiteral("O valor recebido não pode ser maior que o valor da conta.");
    case Codigo::NaoEncontrada:
        return QStringLiteral("Esta conta a receber não existe mais ou já foi recebida.");
    case Codigo::ContaNaoExiste:
        return QStringLiteral("Conta não cadastrada!");
    case Codigo::SaldoAcima:
        return QStringLiteral("A conta ficaria com saldo acima do maior valor aceito.");
    case Codigo::Erro:
        return QStringLiteral("Ocorreu o erro: ") + erro;
    }
    // The switch has no default, so this is reached only by a value outside the enumeration.
    return {};
}

ResultadoRecebimento receberConta(App& app, qint64 chave, const QDate& data, Money valor,
                                  const Conta& conta, const std::optional<ReceberComoLido>& lido) {
    using C = ResultadoRecebimento::Codigo;
    ResultadoRecebimento r;
    // Drops `restante` as well, because a refusal after the insert of the rest would otherwise
    // return the key of a row that the rollback removes.
    auto recusa = [&r](C c) {
        r.codigo = c;
        r.restante.reset();
        return r;
    };
    // These checks need no database, and their order decides which message shows when several
    // things are wrong: permission, then amount, then date.
    if (!podeGravarFicha(app.state)) return recusa(C::SemPermissao);
    if (valor <= Money()) return recusa(C::ValorInvalido);
    if (!data.isValid()) return recusa(C::SemData);

    Database& db = app.mercado();
    try {
        Transaction t(db);
        const QVariantList linha =
            db.linha(QStringLiteral("SELECT DESCRICAO, VALOR, VALORPAGO, DATAVENCIMENTO, "
                                    "INDICERECEBER FROM CRECEBER WHERE chaveprimaria = ?"),
                     {chave});
        // A nonzero VALORPAGO means the row was already received. The amount is compared as text
        // because the listing kept only its formatted form, so both sides must go through
        // Money::toString().
        if (linha.isEmpty() || !Money::fromDb(linha.at(2)).isZero() ||
            (lido && (linha.at(0).toString().trimmed() != lido->descricao.trimmed() ||
                      Money::fromDb(linha.at(1)).toString() != lido->valor)))
            return recusa(C::NaoEncontrada);
        const QString descricao = linha.at(0).toString();
        // The limit is the amount stored now, not the one the window showed.
        const Money devido = Money::fromDb(linha.at(1));
        if (valor > devido) return recusa(C::ValorAcima);
        // The account is read again inside the transaction; its code and description in the
        // entries below come from this reading, not from the caller's copy.
        const std::optional<Conta> destino = contaPorId(db, conta.id);
        if (!destino) return recusa(C::ContaNaoExiste);

        const QString dia = data.toString(kIsoRecebimento);
        const QString fechada = QStringLiteral("Rec:") + descricao.trimmed() + QLatin1Char(' ') +
                                data.toString(kTelaRecebimento);
        // Closed for what came in; another machine that received it first leaves nothing here.
        if (db.execCount(QStringLiteral("UPDATE CRECEBER SET DATAPAGAMENTO = ?, VALORPAGO = ?, "
                                        "VALOR = ?, BAIXA = 1, DESCRICAO = ? "
                                        "WHERE chaveprimaria = ? AND VALORPAGO = 0"),
                         {dia, valor.toDb(), valor.toDb(), fechada, chave}) != 1)
            return recusa(C::NaoEncontrada);
        // Receiving 60.00 of 100.00 closes the old row with both VALOR and VALORPAGO at 60.00 and
        // opens a new one of 40.00. The new row takes the original description, without the "Rec:"
        // prefix, so it is listed as an ordinary open receivable.
        if (valor < devido)
            r.restante = db.scalar(QStringLiteral("INSERT INTO CRECEBER (DATAVENCIMENTO, "
                                                  "DESCRICAO, VALOR, VALORPAGO, BAIXA, "
                                                  "INDICERECEBER) VALUES (?, ?, ?, 0, 0, ?) "
                                                  "RETURNING chaveprimaria"),
                                   {linha.at(3), descricao, (devido - valor).toDb(), linha.at(4)})
                             .toLongLong();
        // By now the receivable is already closed and the rest inserted; a refusal here returns
        // before the commit and undoes both.
        switch (moverSaldoConta(db, destino->id, valor)) {
        case SaldoMovido::Movido:
            break;
        case SaldoMovido::ContaInexistente:
            return recusa(C::ContaNaoExiste);
        case SaldoMovido::AcimaDoLimite:
            return recusa(C::SaldoAcima);
        }
        // FLUXO and MOVIMENTO get this same text, which names the receivable and the account.
        const QString fluxo = QStringLiteral("Receb.da Nota:") + descricao +
                              QStringLiteral(" para: ") + destino->descricao;
        db.exec(QStringLiteral("INSERT INTO FLUXO (DATA, DESCRICAO, VALOR, SAIDAENTRADA) "
                               "VALUES (?, ?, ?, 1)"),
                {dia, fluxo, valor.toDb()});
        db.exec(QStringLiteral("INSERT INTO MOVIMENTO (data, codigoorigem, descricaoorigem, "
                               "codigodestino, descricaodestino, valor) "
                               "VALUES (?, '0', ?, ?, ?, ?)"),
                {dia, fluxo, destino->codigo, destino->descricao, valor.toDb()});
        // The audit file cannot join the transaction: it is written last, just before the
        // commit, and a failure there undoes the receipt.
        if (!gravar_auditoria(app, fechada + QLatin1Char(' ') + valor.toString()))
            return recusa(C::SemAuditoria);
        t.commit();
    } catch (const std::exception& e) {
        // The transaction object is already destroyed when the handler runs, so nothing stays
        // open. The text is set first because recusa returns a copy of the result.
        r.erro = textoDoErroReceber(e);
        return recusa(C::Erro);
    }
    return r;
}

namespace {

constexpr int kLinhasPorPaginaReceber = 40;

void cabecalhoReceber(PaginaTexto& p, const ImpressaoReceber& d, int pagina) {
    p.titulos(d.loja, d.titulo);
    p.linha(QStringLiteral("Período de ") + d.de + QStringLiteral(" até ") + d.ate +
            (d.bloco ? QStringLiteral(" (Apenas os ítens selecionados)") : QString()));
    // The headings must keep the widths used for the rows in impressaoReceber (10, 50, 10, 10 and
    // 10), or the bars stop lining up.
    p.titulosColunas(d.hoje, pagina, linhaRegua(),
                     QStringLiteral("|Vencimento|Descricao                                         "
                                    "|Valor     |Pago em   |Valor Pago|"));
}

} // namespace

std::vector<TrabalhoTexto> impressaoReceber(const ImpressaoReceber& d) {
    // Both callbacks write into this one page object, and it is used again after the pagination
    // for the total and the closing rule; fim() then yields the last job.
    PaginaTexto p;
    // A full page ends its job.
    std::vector<TrabalhoTexto> trabalhos = paginarLinhas(
        p, d.linhas.size(), kLinhasPorPaginaReceber, true, linhaRegua(),
        [&](qsizetype i) {
            // Cells are asked for by grid column, 1 to 5, so the hidden key and the account are
            // not printed.
            const QStringList& l = d.linhas.at(i);
            p.linha(QLatin1Char('|') + alinharDireita(celulaImpressa(l, 1), 10) + QLatin1Char('|') +
                    alinharEsquerda(celulaImpressa(l, 2), 50) + QLatin1Char('|') +
                    alinharDireita(celulaImpressa(l, 3), 10) + QLatin1Char('|') +
                    alinharDireita(celulaImpressa(l, 4), 10) + QLatin1Char('|') +
                    alinharDireita(celulaImpressa(l, 5), 10) + QLatin1Char('|'));
        },
        [&](int pagina) { cabecalhoReceber(p, d, pagina); });
    if (!d.bloco) {
        p.linha(linhaRegua());
        // Bold is switched on for the total line only and must be off again before the closing
        // rule.
        p.negrito(true);
        p.linha(QStringLiteral("-----------------------------------------------------------------> "
                               "Total a receber R$...") +
                    d.total,
                23);
        p.negrito(false);
    }
    p.linha(linhaRegua());
    trabalhos.push_back(p.fim());
    return trabalhos;
}

QString nomeExcelReceber(const QString& de, const QString& ate, const QString& conta,
                         const QString& descricao, const QDateTime& agora) {
    QString nome = QStringLiteral("CONTAS A RECEBER DE ") + de + QStringLiteral(" ATÉ ") + ate +
                   QStringLiteral(" _ ") + conta.trimmed() + QStringLiteral(" EMITIDO EM_") +
                   agora.date().toString(kTelaRecebimento) + QLatin1Char('_') +
                   agora.time().toString(QStringLiteral("HH:mm:ss"));
    const QString filtro = descricao.trimmed();
    // The filter between parentheses: a file name can hold them, where it could not hold "*".
    if (!filtro.isEmpty()) nome += QStringLiteral(" (") + filtro + QLatin1Char(')');
    // Runs after all the parts are joined, so it also covers the account and the filter:
    // 01/03/2026 becomes 01_03_2026 and a filter "A/B" becomes "(A_B)".
    for (QChar& c : nome)
        if (c == QLatin1Char('/') || c == QLatin1Char(':') || c == QLatin1Char('-'))
            c = QLatin1Char('_');
    return nome;
}

} // namespace kv
