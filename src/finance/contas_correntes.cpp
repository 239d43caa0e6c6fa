/*
 * Keeps the cheques a customer owes on: finds the customer, lists and totals the cheques, stores
 * new ones and lays out the printed statement. The debt is reached in two ways: gravarCheques adds
 * each new amount to TOTALDEVIDO, while atualizarTotalDevido replaces it with a sum over the
 * stored cheques. calcularTotais works on the grid's text alone and writes nothing. Situation
 * codes 0, 2, 3 and 4 count as debt in both the grid totals and the stored sum, so the two lists
 * must stay alike.
 */
#include "finance/contas_correntes.h"

#include "finance/lancamento.h"
#include "finance/pagina_texto.h"
#include "platform/db.h"
#include "product/ficha_produto.h"
#include "startup/app.h"
#include "startup/audit.h"
#include "startup/utilities.h"

#include <QSqlQuery>
#include <QStringList>
#include <exception>

namespace kv {

namespace {

// lerCliente reads these columns by position, so a change of order here must be made there too.
const QString kColunasCliente =
    QStringLiteral("CODIGO, NOME, ENDERECO, BAIRRO, CIDADE, CEP, LIMITE, TOTALDEVIDO");

ClienteCredito lerCliente(const QSqlQuery& q) {
    ClienteCredito c;
    c.codigo = q.value(0).toLongLong();
    c.nome = q.value(1).toString();
    c.endereco = q.value(2).toString();
    c.bairro = q.value(3).toString();
    c.cidade = q.value(4).toString();
    c.cep = q.value(5).toString();
    c.limite = Money::fromDb(q.value(6));
    c.totaldevido = Money::fromDb(q.value(7));
    return c;
}

// An empty note is stored as one blank; any other text passes unchanged.
QString ouUmBrancoContaCorrente(const QString& texto) {
    return texto.isEmpty() ? QStringLiteral(" ") : texto;
}

} // namespace

// Among the names that contain the text, the first in alphabetical order wins, and the lowest code
// between equal names. "ana" matches both "Mariana" and "Ana Lima" and gives "Ana Lima".
std::optional<ClienteCredito> pesqcli(Database& db, const QString& texto) {
    const QString procurado = texto.trimmed();
    // Every name contains the empty text, so a blank search would otherwise pick the first
    // customer of all.
    if (procurado.isEmpty()) return std::nullopt;
    // Containment without case is filtered here: the engines' UPPER differ beyond ASCII.
    QSqlQuery q = db.query(QStringLiteral("SELECT CODIGO, NOME FROM CLIENTES"));
    // Only the best name and code so far are held; the full record is read once, after the scan.
    std::optional<std::pair<QString, qint64>> melhor;
    while (proximaLinha(q)) {
        const QString nome = q.value(1).toString();
        if (!nome.contains(procurado, Qt::CaseInsensitive)) continue;
        const qint64 codigo = q.value(0).toLongLong();
        if (!melhor) {
            melhor = {nome, codigo};
            continue;
        }
        const int ordem = nome.compare(melhor->first, Qt::CaseInsensitive);
        if (ordem < 0 || (ordem == 0 && codigo < melhor->second)) melhor = {nome, codigo};
    }
    if (!melhor) return std::nullopt;
    // A second query, so the result is also empty if the customer was deleted since the scan.
    return clientePorCodigo(db, melhor->second);
}

std::optional<ClienteCredito> clientePorCodigo(Database& db, qint64 codigo) {
    QSqlQuery q = db.query(
        QStringLiteral("SELECT %1 FROM CLIENTES WHERE CODIGO = ?").arg(kColunasCliente), {codigo});
    if (!proximaLinha(q)) return std::nullopt;
    return lerCliente(q);
}

// Cheques come by due date; those due on one day follow their key, which keeps their order the
// same at each reading.
std::vector<ChequeCliente> chequesDoCliente(Database& db, qint64 codigoCliente) {
    QSqlQuery q = db.query(
        QStringLiteral("SELECT CHAVEPRIMARIA, DATAVENCIMENTO, BANCO, CONTACORRENTE, CHEQUENUMERO, "
                       "VALOR, SITUACAO, OBS FROM CCORRENTE WHERE CODIGOCLIENTE = ? "
                       "ORDER BY DATAVENCIMENTO, CHAVEPRIMARIA"),
        {codigoCliente});
    std::vector<ChequeCliente> cheques;
    while (proximaLinha(q)) {
        ChequeCliente c;
        c.chave = q.value(0).toLongLong();
        c.vencimento = q.value(1).toString();
        c.banco = q.value(2).toString();
        c.conta = q.value(3).toString();
        c.numero = q.value(4).toString();
        c.valor = Money::fromDb(q.value(5));
        c.situacao = q.value(6).toInt();
        c.obs = q.value(7).toString();
        cheques.push_back(c);
    }
    return cheques;
}

// The two leading digits are what situacaoDoTexto reads back, so each text must keep its code in
// front. A code not listed gives an empty text, which calcularTotais leaves out for loaded rows.
QString textoSituacao(int situacao) {
    switch (situacao) {
    case 0:
        return QStringLiteral("00 - Aguardando Compensação");
    case 2:
        return QStringLiteral("02 - Devolvido uma vez");
    case 3:
        return QStringLiteral("03 - Reapresentado");
    case 4:
        return QStringLiteral("04 - Devolvido duas vezes");
    default:
        return {};
    }
}

// Both returned states, 2 and 4, share one pair of colours; a code not listed has none.
std::optional<CoresSituacao> coresSituacao(int situacao) {
    const QColor preto(0, 0, 0);
    const QColor branco(255, 255, 255);
    switch (situacao) {
    case 0:
        return CoresSituacao{QColor(0, 255, 255), preto};
    case 2:
    case 4:
        return CoresSituacao{QColor(255, 0, 0), branco};
    case 3:
        return CoresSituacao{QColor(255, 255, 0), preto};
    default:
        return std::nullopt;
    }
}

// Only the first two characters count: "04 - Devolvido duas vezes" gives 4. Empty text gives 0,
// the same as a cheque awaiting clearance, so callers must tell the two apart themselves.
int situacaoDoTexto(const QString& texto) {
    return valorInteiro(QStringView(texto).left(2));
}

// Loaded rows of 100.00 in situation 0 and 50.00 in situation 2, with a new row of 30.00 and no
// situation, give novos 30.00, totaldevido 180.00, devolvidos 50.00 and totalutil 130.00.
TotaisContaCorrente calcularTotais(const std::vector<LinhaContaCorrente>& linhas) {
    TotaisContaCorrente t;
    for (const LinhaContaCorrente& l : linhas) {
        // A cell the operator left without an amount counts nothing until it holds one.
        const Money valor = valorChequeDigitado(l.valor, kColunaValorNcontas).dinheiro;
        // The mark "-1" tells a row read from the database; a row with any other mark counts as
        // new.
        const bool carregada = l.marca == QLatin1String("-1");
        if (!carregada) t.novos += valor;
        // A loaded row with a blank situation holds a code textoSituacao does not list. It would
        // read as 0 and enter the debt, so it is skipped; a new row with a blank situation does
        // count as 0.
        if (carregada && l.situacao.trimmed().isEmpty()) continue;
        const int situacao = situacaoDoTexto(l.situacao);
        if (situacao == 0 || situacao == 2 || situacao == 3 || situacao == 4)
            t.totaldevido += valor;
        // Returned cheques are already in totaldevido, so the subtraction below leaves situations
        // 0 and 3.
        if (situacao == 2 || situacao == 4) t.devolvidos += valor;
    }
    t.totalutil = t.totaldevido - t.devolvidos;
    return t;
}

const QString kColunaValorNcontas = QStringLiteral("Valor R$");

QString dinheiroNoCampo(Money valor) {
    return valor.toFixed(25);
}

// Gives an amount with no error text, unlike valorChequeDigitado, which reports through ok() and
// erro.
Money dinheiroDigitado(const QString& texto) {
    return Money::readCommaAsPoint(texto.trimmed());
}

NumeroDigitado valorChequeDigitado(const QString& texto, const QString& campo) {
    return lerNumeroDigitado(texto, {campo, TipoNumero::Centavos});
}

// Each cheque makes three writes: the customer's debt, the cheque itself and a receivable that
// carries the cheque's key. A failure in any of them leaves the row's function as a DbError, and
// the outcome, with the number of rows stored, comes back from gravarLinhasLancamento.
ResultadoContaCorrente gravarCheques(App& app, const ClienteCredito& cliente,
                                     const std::vector<NovoCheque>& cheques) {
    ResultadoContaCorrente r;
    if (!podeGravarFicha(app.state)) {
        r.erro = QStringLiteral("Operador sem permissão para lançar cheques.");
        return r;
    }
    // Every amount reads before anything is stored: one that does not stores none.
    for (const NovoCheque& c : cheques)
        if (const NumeroDigitado v = valorChequeDigitado(c.valor, kColunaValorNcontas); !v.ok()) {
            r.erro = v.erro;
            return r;
        }
    Database& db = app.mercado();
    const ResultadoLancamentoGrade g =
        gravarLinhasLancamento(app, cheques.size(), [&](std::size_t i) -> std::optional<QString> {
            const NovoCheque& c = cheques[i];
            // Dates, unlike amounts, are checked row by row, before that row's first write.
            const std::optional<QDate> dia = dataLancamento(c.vencimento);
            if (!dia)
                throw DbError(
                    QStringLiteral("a data \"%1\" não é válida").arg(c.vencimento.trimmed()));
            const QString vencimento = dia->toString(Qt::ISODate);
            // The same text already read well in the loop above, so ok() is not asked again.
            const Money valor = valorChequeDigitado(c.valor, kColunaValorNcontas).dinheiro;
            // The sum is made inside the statement, so an amount added meanwhile by another
            // machine is not lost. A count other than 1 means the customer is gone, and the row
            // stops before its cheque is inserted.
            if (db.execCount(QStringLiteral("UPDATE CLIENTES SET TOTALDEVIDO = "
                                            "COALESCE(TOTALDEVIDO, 0) + ? WHERE CODIGO = ?"),
                             {valor.toDb(), cliente.codigo}) != 1)
                throw DbError(QStringLiteral("Cliente não encontrado."));
            // A new cheque starts in situation 0, awaiting clearance. The key returned is needed
            // for the receivable below.
            QSqlQuery q =
                db.query(QStringLiteral("INSERT INTO financ (CODIGOCLIENTE, DATAVENCIMENTO, BANCO, "
                                        "CONTACORRENTE, CHEQUENUMERO, VALOR, SITUACAO, OBS) "
                                        "VALUES (?, ?, ?, ?, ?, ?, 0, ?) RETURNING CHAVEPRIMARIA"),
                         {cliente.codigo, vencimento, c.banco, c.conta, c.numero, valor.toDb(),
                          ouUmBrancoContaCorrente(c.obs)});
            if (!proximaLinha(q)) throw DbError(QStringLiteral("o cheque não recebeu sua chave"));
            const qint64 chave = q.value(0).toLongLong();
            // The receivable starts unpaid, with the cheque's due date and amount; INDICERECEBER
            // ties it to the cheque.
            db.exec(QStringLiteral("INSERT INTO CRECEBER (DATAVENCIMENTO, DESCRICAO, VALOR, "
                                   "DATAPAGAMENTO, VALORPAGO, BAIXA, INDICERECEBER) "
                                   "VALUES (?, ?, ?, NULL, 0, 0, ?)"),
                    {vencimento,
                     QStringLiteral("CHEQUE ") + c.numero + QStringLiteral(" do Cliente:") +
                         cliente.nome,
                     valor.toDb(), chave});
            return QStringLiteral("Lançamento do Cheque nº ") + c.numero.trimmed() +
                   QStringLiteral(" do Cliente ") + cliente.nome;
        });
    return {g.ok, g.gravadas, g.erro};
}

// Three outcomes besides success: an unknown customer gives ok with encontrado false; an audit
// that fails gives neither, with erro empty; an exception gives neither, with its message in erro.
// Callers must look at ok before using totaldevido, which may already be filled when the audit
// fails.
ResultadoAtualizacaoLimite atualizarTotalDevido(App& app, qint64 codigoCliente) {
    ResultadoAtualizacaoLimite r;
    if (!podeGravarFicha(app.state)) {
        r.erro = QStringLiteral("Operador sem permissão para atualizar o saldo.");
        return r;
    }
    Database& db = app.mercado();
    try {
        Transaction t(db);
        // The stored cheques decide the debt, summed by the statement that stores it: the grid
        // may have lost rows by double click, and another machine may have added some.
        const QVariantList cliente = db.linha(
            QStringLiteral("UPDATE CLIENTES SET TOTALDEVIDO = (SELECT COALESCE(SUM(VALOR), 0) "
                           "FROM financ WHERE CODIGOCLIENTE = ? AND SITUACAO IN (0, 2, 3, 4)) "
                           "WHERE CODIGO = ? RETURNING TOTALDEVIDO, NOME"),
            {codigoCliente, codigoCliente});
        // No row came back, so no customer has this code: nothing was changed and there is nothing
        // to audit or commit.
        if (cliente.isEmpty()) {
            r.ok = true;
            return r;
        }
        // Set before the audit and the commit, so each failure path below has to clear it again.
        r.encontrado = true;
        r.totaldevido = Money::fromDb(cliente.at(0));
        if (!gravar_auditoria(app, QStringLiteral("Atualização do Total Devido do Cliente ") +
                                       cliente.at(1).toString() + QStringLiteral(" para R$ ") +
                                       r.totaldevido.toString())) {
            r.encontrado = false;
            return r;
        }
        // Reached only with the audit written, so the new debt is never stored without its record.
        t.commit();
    } catch (const std::exception& e) {
        r.encontrado = false;
        r.erro = QStringLiteral("Ocorreu o erro: ") + QString::fromStdString(e.what());
        return r;
    }
    r.ok = true;
    return r;
}

namespace {

constexpr int kLinhasPorPaginaContaCorrente = 40;

QString regua() {
    return QString(122, QChar(0x00AF));
}

// Runs at the top of every page, so it sets bold, italic and font itself instead of relying on
// what the previous page left.
void cabecalhoContaCorrente(PaginaTexto& p, const ExtratoContaCorrente& d, int pagina) {
    p.negrito(false);
    p.fonte(kFonteTitulo, 20);
    p.linha(d.loja.trimmed(), 3);
    p.fonte(kFonteTitulo, 15);
    p.italico(true);
    p.linha(d.titulo);
    p.italico(false);
    p.fonte(kFonteTitulo, 12);
    p.linha(QStringLiteral("Cliente : ") + d.cliente);
    p.titulosColunas(d.hoje, pagina, regua(),
                     QStringLiteral(" Dt.Vencimento|Banco  |Conta Corrente |Núm. Cheque |Valor R$ "
                                    "|Situação                   |Obs             "));
}

// Cell 0 is not printed. The widths 13, 7, 15, 12, 9, 27 and 16 repeat those of the column titles
// in cabecalhoContaCorrente, so both change together. The 27 just holds the longest situation
// text, "00 - Aguardando Compensação".
QString linhaDoCheque(const QStringList& l) {
    return QLatin1Char(' ') + alinharEsquerda(celulaImpressa(l, 1), 13) + QLatin1Char('|') +
           alinharEsquerda(celulaImpressa(l, 2), 7) + QLatin1Char('|') +
           alinharEsquerda(celulaImpressa(l, 3), 15) + QLatin1Char('|') +
           alinharEsquerda(celulaImpressa(l, 4), 12) + QLatin1Char('|') +
           alinharDireita(celulaImpressa(l, 5), 9) + QLatin1Char('|') +
           alinharEsquerda(celulaImpressa(l, 6), 27) + QLatin1Char('|') +
           alinharEsquerda(celulaImpressa(l, 7), 16);
}

} // namespace

// Each page becomes a job of its own. With 85 cheques there are three: 40, 40, then 5 with the
// totals. With no cheques there is one, holding the heading and the totals.
std::vector<TrabalhoTexto> extratoContaCorrente(const ExtratoContaCorrente& d) {
    std::vector<TrabalhoTexto> trabalhos;
    PaginaTexto p;
    int pagina = 1;
    cabecalhoContaCorrente(p, d, pagina);
    int naPagina = 0;
    for (const QStringList& l : d.linhas) {
        // "Devolv" matches the texts of situations 2 and 4, so returned cheques stand out in bold,
        // except when bloco is set.
        p.negrito(!d.bloco &&
                  celulaImpressa(l, 6).contains(QLatin1String("Devolv"), Qt::CaseInsensitive));
        p.linha(linhaDoCheque(l));
        p.negrito(false);
        // A full page is closed at once and the next heading begun, so exactly 40 cheques give a
        // second page with the totals alone.
        if (++naPagina < kLinhasPorPaginaContaCorrente) continue;
        p.linha(regua());
        trabalhos.push_back(p.fim());
        naPagina = 0;
        cabecalhoContaCorrente(p, d, ++pagina);
    }
    const QString traco = QStringLiteral("-------------------") + QString(25, QLatin1Char('-'));
    p.linha(regua());
    // The amounts arrive as text in d and are printed as given; nothing is added up from the lines
    // here.
    p.linha(QStringLiteral("Limite          R$ ") + d.limite);
    p.linha(traco);
    p.linha(QStringLiteral("Total Devido    R$ ") + d.totaldevido);
    p.linha(QStringLiteral("Total Devolvido R$ ") + d.devolvidos);
    p.linha(QStringLiteral("Total Útil      R$ ") + d.totalutil);
    p.linha(traco);
    // Closes the last page, which is always still open here because the loop starts a new one
    // whenever it ends one.
    trabalhos.push_back(p.fim());
    return trabalhos;
}

} // namespace kv
