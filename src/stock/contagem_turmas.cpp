/*
 * Keeps a stock count made by two teams in TURMAS, compares the two teams' numbers and writes the
 * agreed ones into the catalogue's stock. A typed code must first pass its check digit and then
 * gives the two keys a row carries, the 13-character code and the 12-character product code.
 * gravarTurma stores one team's count and makes sure the other team has a row too, which lets the
 * check pair the teams with a plain join. The lines the operator confirms from conferirTurmas come
 * back to aplicarTurmas, which tests them again inside its own transaction, because other machines
 * write the same rows. APLICADA on those rows is the shared state that stops a second application,
 * and a recount sets it back to 0.
 */
#include "stock/contagem_turmas.h"

#include "labels/etiquetas.h"
#include "platform/db.h"
#include "platform/insercao_lotes.h"
#include "platform/numero_digitado.h"
#include "platform/pesquisa_texto.h"
#include "platform/quantity.h"
#include "product/estoque_movimento.h"
#include "product/ficha_interno.h"
#include "startup/app.h"
#include "startup/audit.h"
#include "startup/journal.h"
#include "startup/utilities.h"
#include "stock/contagem_balcao.h"
#include "stock/contagem_simples.h"

#include <QHash>
#include <QSqlQuery>

namespace kv {

namespace {

const QString kJanelaContagemTurmas = QStringLiteral("turmas");

QString textoEstoque(const QVariant& v) {
    return v.isNull() ? QString() : textoQuantidade(v.toDouble());
}

QString textoPreco(const QVariant& v) {
    return Money::fromDb(v).toString();
}

// The order is shared with the value list in gravarTurma, which overwrites positions 0, 7 and 11
// by number; a column added or moved here must move there too, along with the twelve question
// marks. APLICADA is left out, so a newly inserted row takes that column's default.
const QString kColunasTurmas =
    QStringLiteral("NUMERODATURMA, DATA, HORA, OPERADOR, DESCRICAO, CODIGOPRODUTO, "
                   "SOCODIGODOPRODUTO, QUANTIDADE, PRECOVENDA, PRECOCOMPRA, ESTOQUEATUAL, "
                   "QTD_CONTADA");

} // namespace

// "7891" becomes "0000000007891". A text longer than 13 characters is kept whole, because
// rightJustified does not cut unless told to.
QString codigoTurma(const QString& digitado) {
    const QString t = digitado.trimmed();
    return t.isEmpty() ? QString() : t.rightJustified(13, QLatin1Char('0'));
}

// "7891" loses its last character and becomes "000000000789". A blank text gives twelve zeros
// rather than an empty code, so callers that take typed text check it with digitoTurmaConfere
// first.
QString produtoDaTurma(const QString& digitado) {
    const QString t = digitado.trimmed();
    return t.left(qMax<qsizetype>(t.size() - 1, 0)).rightJustified(12, QLatin1Char('0'));
}

// "17" passes: its product code is "000000000001", whose EAN-13 digit is 7. The blank test comes
// first because a blank text would otherwise be worked out as twelve zeros.
bool digitoTurmaConfere(const QString& digitado) {
    const QString t = digitado.trimmed();
    return !t.isEmpty() && digito_ean13(produtoDaTurma(t)) == t.right(1);
}

std::optional<int> equipeDigitada(const QString& texto) {
    const NumeroDigitado n =
        lerNumeroDigitado(texto, {QStringLiteral("Equipe"), TipoNumero::Contagem, false, false});
    // ok() is tested before the number is used. The range matters beyond the field itself:
    // gravarTurma takes the other team to be 2 for team 1 and 1 for anything else.
    if (!n.ok() || n.inteiro() < 1 || n.inteiro() > 2) return std::nullopt;
    return int(n.inteiro());
}

// "12:ANA" gives "ANA", and "1:A:B" gives "A:B", as the first colon alone splits the text. A blank
// after the colon stays in the name.
QString operadorTurma(const QString& nome_operador) {
    const qsizetype doisPontos = nome_operador.indexOf(QLatin1Char(':'));
    return doisPontos < 0 ? nome_operador : nome_operador.mid(doisPontos + 1);
}

// A wrong check digit is refused before any read. With no row for the team the state stays Novo; a
// placeholder gives Edicao and still goes on to the product for its description, so a placeholder
// whose product is gone ends as Recusado with `quantidade` filled in.
ConsultaTurma consultarTurma(Database& db, int equipe, const QString& digitado) {
    ConsultaTurma c;
    if (!digitoTurmaConfere(digitado)) {
        c.estado = EstadoTurma::Recusado;
        c.codigoIncorreto = true;
        return c;
    }
    const QVariantList linha =
        db.linha(QStringLiteral("SELECT QUANTIDADE, DESCRICAO, QTD_CONTADA FROM TURMAS "
                                "WHERE CODIGOPRODUTO = ? AND NUMERODATURMA = ?"),
                 {codigoTurma(digitado), equipe});
    if (!linha.isEmpty()) {
        c.estado = EstadoTurma::Edicao;
        c.quantidade = linha.at(0).toString();
        // QTD_CONTADA tells a count from a placeholder, since both can hold the text "0".
        // Returning here also means a count already made is shown without asking whether the
        // product is still in the catalogue.
        if (!linha.at(2).isNull()) {
            c.lancada = true;
            c.descricao = linha.at(1).toString().trimmed();
            return c;
        }
    }
    const QVariant descricao =
        db.scalar(QStringLiteral("SELECT DESCRICAO FROM PRODUTOS WHERE COD_PRODUTO = ?"),
                  {produtoDaTurma(digitado)});
    // No product for the code. codigoIncorreto stays false, which is how the caller tells this
    // refusal from a wrong check digit.
    if (!descricao.isValid()) {
        c.estado = EstadoTurma::Recusado;
        return c;
    }
    c.descricao = descricao.toString().trimmed();
    return c;
}

// The code and the quantity are refused before the transaction opens. The refusals inside it
// return before t.commit(), and the code, time and operator are worked out once so that both
// teams' rows carry the same ones.
ResultadoTurma gravarTurma(App& app, const LancamentoTurma& l) {
    if (!digitoTurmaConfere(l.codigo)) {
        ResultadoTurma r(recusaFicha(mensagemBusca(FalhaBusca::CodigoIncorreto)));
        r.codigoIncorreto = true;
        return r;
    }
    const NumeroDigitado lida = lerNumeroDigitado(
        l.quantidade, {QStringLiteral("Quantidade"), TipoNumero::Quantidade, false, false});
    if (!lida.ok()) {
        ResultadoTurma r(recusaFicha(lida.erro, Dialogs::Icon::Warning));
        r.quantidadeInvalida = true;
        return r;
    }
    // The count is kept as typed, so that the teams' texts compare as before; one the stored
    // reading would misread ("1,5", "1.234,5") is kept as its number.
    const QString digitada = l.quantidade.trimmed();
    // aplicarTurmas later reads the stored text back with valorNumerico and compares the result
    // with QTD_CONTADA, so the text must read as the counted number. "1,5" is read as 1.5 by the
    // typed-number reader and is therefore stored as "1.5". Fifteen significant digits keep binary
    // rounding tails such as 0.10000000000000001 out of the text.
    const QString quantidade =
        valorNumerico(digitada) == lida.valor ? digitada : QString::number(lida.valor, 'g', 15);
    const QString codigo = codigoTurma(l.codigo);
    const QString produto = produtoDaTurma(l.codigo);
    const QDateTime agora = app.clock().now();
    const QString operador = operadorTurma(app.state.nome_operador);
    const int outra = l.equipe == 1 ? 2 : 1;
    const QString valores = QStringLiteral("VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    // The team's row is replaced only when it is still the count the look-up saw, or the other
    // team's placeholder: a count another machine stored meanwhile stays.
    const QString daEquipe =
        QStringLiteral("INSERT INTO TURMAS (%1) %2 ON CONFLICT (CODIGOPRODUTO, NUMERODATURMA) "
                       "DO UPDATE SET DATA = excluded.DATA, HORA = excluded.HORA, "
                       "OPERADOR = excluded.OPERADOR, DESCRICAO = excluded.DESCRICAO, "
                       "SOCODIGODOPRODUTO = excluded.SOCODIGODOPRODUTO, "
                       "QUANTIDADE = excluded.QUANTIDADE, PRECOVENDA = excluded.PRECOVENDA, "
                       "PRECOCOMPRA = excluded.PRECOCOMPRA, ESTOQUEATUAL = excluded.ESTOQUEATUAL, "
                       "QTD_CONTADA = excluded.QTD_CONTADA, APLICADA = 0 "
                       "WHERE TURMAS.QTD_CONTADA IS NULL OR COALESCE(TURMAS.QUANTIDADE, '') = ? "
                       "RETURNING NUMERODATURMA")
            .arg(kColunasTurmas, valores);
    // DO NOTHING leaves the other team's row as it is, count or placeholder, so the teams may
    // count a product in either order.
    const QString daOutra = QStringLiteral("INSERT INTO TURMAS (%1) %2 ON CONFLICT "
                                           "(CODIGOPRODUTO, NUMERODATURMA) DO NOTHING")
                                .arg(kColunasTurmas, valores);
    Database& db = app.mercado();
    ResultadoTurma r;
    try {
        Transaction t(db);
        // Prices, stock and description are copied into the row as they stand at the time of the
        // count. The check takes the description from this copy but the prices and the stock from
        // PRODUTOS.
        const QVariantList p = db.linha(QStringLiteral("SELECT PRECOVENDA, PRECOCOMPRA, "
                                                       "ESTOQUEATUAL, DESCRICAO FROM PRODUTOS "
                                                       "WHERE COD_PRODUTO = ?"),
                                        {produto});
        if (p.isEmpty()) {
            r = ResultadoTurma(recusaFicha(QString::fromUtf8(kProdutoNaoConsta)));
            r.produtoAusente = true;
            return r;
        }
        QVariantList linha{l.equipe,
                           ficha::textoData(agora.date()),
                           agora.time().toString(QStringLiteral("HH:mm:ss")),
                           operador,
                           p.at(3).toString().trimmed(),
                           codigo,
                           produto,
                           quantidade,
                           p.at(0),
                           p.at(1),
                           p.at(2),
                           arredondarQuantidade(lida.valor)};
        // No count is seen as "no text": a row holds at least its placeholder's "0".
        if (db.linha(daEquipe, linha + QVariantList{l.vista.value_or(QString())}).isEmpty()) {
            // The stored text is read in the same transaction, so `lancada` carries the count that
            // blocked this one. COALESCE turns a null quantity into an empty text.
            r = ResultadoTurma(recusaFicha(QString::fromUtf8(kJaLancada)));
            r.lancada = db.scalar(QStringLiteral("SELECT COALESCE(QUANTIDADE, '') FROM TURMAS "
                                                 "WHERE CODIGOPRODUTO = ? AND NUMERODATURMA = ?"),
                                  {codigo, l.equipe})
                            .toString();
            return r;
        }
        // The placeholder differs from the team's row in three places: the team, the text "0" and
        // a null QTD_CONTADA. That null is what keeps it from agreeing with a real count of zero.
        linha[0] = outra;
        linha[7] = QStringLiteral("0");
        linha[11] = QVariant(QMetaType::fromType<double>());
        db.exec(daOutra, linha);
        t.commit();
    } catch (const DbError& e) {
        return ResultadoTurma(falhaGravacaoFicha(e, produto));
    }
    return r;
}

// The two pair queries share their joins and differ in the last condition. The joins are inner
// ones, so a counted product that has left the catalogue appears in neither list; the
// missing-products query starts from PRODUTOS and does not show it either.
ConsultasConferencia consultasConferencia() {
    // Team 1's row with team 2's row of the same code: a pair.
    const QString pares =
        QStringLiteral("FROM TURMAS T1 JOIN TURMAS T2 ON T2.CODIGOPRODUTO = T1.CODIGOPRODUTO "
                       "AND T2.NUMERODATURMA = 2 "
                       "JOIN PRODUTOS P ON P.COD_PRODUTO = T1.SOCODIGODOPRODUTO "
                       "WHERE T1.NUMERODATURMA = 1 AND ");
    // The texts follow the field order of ConsultasConferencia. In SQL a comparison with null is
    // neither true nor false, so a placeholder drops out of the equal pairs by itself, but the
    // differing pairs must ask for IS NULL explicitly. A count of 0 against a placeholder is thus
    // listed as differing, with "0" on one side and nothing on the other.
    return {QStringLiteral("SELECT T1.CODIGOPRODUTO, T1.DESCRICAO, P.PRECOVENDA, P.PRECOCOMPRA, "
                           "P.ESTOQUEATUAL, T1.QUANTIDADE ") +
                pares + QStringLiteral("T1.QTD_CONTADA = T2.QTD_CONTADA ORDER BY ") +
                ordemTexto(QStringLiteral("T1.DESCRICAO")) + QStringLiteral(", T1.CODIGOPRODUTO"),
            // A team that has not counted shows nothing rather than its placeholder.
            QStringLiteral("SELECT T1.CODIGOPRODUTO, T1.DESCRICAO, "
                           "CASE WHEN T1.QTD_CONTADA IS NULL THEN '' ELSE T1.QUANTIDADE END, "
                           "CASE WHEN T2.QTD_CONTADA IS NULL THEN '' ELSE T2.QUANTIDADE END, "
                           "P.ESTOQUEATUAL ") +
                pares +
                QStringLiteral("(T1.QTD_CONTADA IS NULL OR T2.QTD_CONTADA IS NULL OR "
                               "T1.QTD_CONTADA <> T2.QTD_CONTADA) "
                               "ORDER BY T1.CODIGOPRODUTO"),
            QStringLiteral("SELECT P.COD_PRODUTO, P.DIGITO, P.DESCRICAO FROM PRODUTOS P "
                           "WHERE NOT EXISTS (SELECT 1 FROM TURMAS T "
                           "WHERE T.SOCODIGODOPRODUTO = P.COD_PRODUTO) ORDER BY ") +
                ordemTexto(QStringLiteral("P.DESCRICAO"))};
}

// Columns are read by position, so a change in a SELECT list of consultasConferencia must be
// followed here. Each query sits in its own block and ends before the next one opens. The agreed
// quantity is team 1's text: teams that typed "10" and "10.0" give a line with "10".
ConferenciaTurmas conferirTurmas(Database& db) {
    const ConsultasConferencia sql = consultasConferencia();
    ConferenciaTurmas c;
    {
        QSqlQuery q = db.query(sql.iguais);
        while (proximaLinha(q))
            c.iguais.push_back(
                {q.value(0).toString().trimmed().rightJustified(13, QLatin1Char('0')),
                 q.value(1).toString().trimmed(), textoPreco(q.value(2)), textoPreco(q.value(3)),
                 textoEstoque(q.value(4)), q.value(5).toString()});
    }
    {
        QSqlQuery q = db.query(sql.diferentes);
        while (proximaLinha(q))
            c.diferentes.push_back({q.value(0).toString().trimmed(),
                                    q.value(1).toString().trimmed(), q.value(2).toString(),
                                    q.value(3).toString(), textoEstoque(q.value(4))});
    }
    {
        QSqlQuery q = db.query(sql.faltas);
        while (proximaLinha(q))
            c.faltas.push_back({q.value(0).toString().trimmed() + q.value(1).toString().trimmed(),
                                q.value(2).toString().trimmed()});
    }
    return c;
}

namespace {

// How a confirmed line ended, as the applying's statements mark it in TURMAS_APLICACAO.
enum EstadoLinha : int {
    // These numbers are written out as literals in the SQL of this section, so a value changed
    // here must change there as well. 0 is also the state lerEstados does not report, which is why
    // the vectors of states start filled with it.
    kLinhaAplicar = 0,
    kLinhaRecontada = 1, // its product's rows no longer hold the count the check showed
    kLinhaJaAplicada = 2,
    kLinhaAusente = 3, // no product has the code
    kLinhaContada = 4, // a missing product counted since the check
};

// For the helpers that take a table name; the statements below spell the same name out in full, so
// the two must stay equal.
const QString kLinhasAplicacao = QStringLiteral("TURMAS_APLICACAO");

// The confirmed lines (their place, product code, agreed count) in passes: the n-th line of a
// product goes in pass n, so that a product listed twice ends as line after line would, and
// each pass is written set-based.
std::vector<std::vector<QVariantList>> emPassadas(const std::vector<QVariantList>& linhas) {
    std::vector<std::vector<QVariantList>> passadas;
    QHash<QString, std::size_t> vezes;
    for (const QVariantList& l : linhas) {
        // Products A, B, A give n = 0, 0, 1, so pass 0 holds A and B and pass 1 holds the second
        // A. n exceeds the number of passes by none at most, since a product's earlier lines
        // already made the earlier passes, and one emplace_back is enough. No product appears
        // twice in a pass, so each joined UPDATE finds a single line per product.
        const std::size_t n = vezes[l.at(1).toString()]++;
        if (passadas.size() <= n) passadas.emplace_back();
        passadas[n].push_back(l);
    }
    return passadas;
}

// One pass's lines into the connection's scratch table, every line to be applied until the
// statements mark it otherwise. Throws DbError.
void carregarPassada(Database& db, const std::vector<QVariantList>& linhas) {
    // The table lasts as long as the connection, so it may be there already, with the lines of an
    // earlier pass; hence IF NOT EXISTS here and the DELETE before loading.
    db.exec(QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS TURMAS_APLICACAO (ORDEM INTEGER "
                           "PRIMARY KEY, COD_PRODUTO TEXT, QUANTIDADE REAL, ESTADO INTEGER)"));
    db.exec(QStringLiteral("CREATE INDEX IF NOT EXISTS TURMAS_APLICACAO_PRODUTO "
                           "ON TURMAS_APLICACAO (COD_PRODUTO)"));
    db.exec(QStringLiteral("DELETE FROM TURMAS_APLICACAO"));
    db.inserirLinhas(kLinhasAplicacao,
                     {QStringLiteral("ORDEM"), QStringLiteral("COD_PRODUTO"),
                      QStringLiteral("QUANTIDADE"), QStringLiteral("ESTADO")},
                     linhas);
    // The server plans the joins below with the table's real size, not a guess.
    db.atualizarEstatisticas(kLinhasAplicacao);
}

// Touches just the lines still at 0, so a mark set earlier stays. Used for the equal lines and for
// the missing products alike.
const QString kMarcarAusentes = QStringLiteral(
    "UPDATE TURMAS_APLICACAO SET ESTADO = 3 WHERE ESTADO = 0 AND NOT EXISTS (SELECT 1 FROM "
    "PRODUTOS P WHERE P.COD_PRODUTO = TURMAS_APLICACAO.COD_PRODUTO)");

// The lines the statements marked, by their place.
void lerEstados(Database& db, std::vector<int>& estados) {
    // ORDEM is the line's index in the full list, not in the pass, so `estados` must be as long as
    // that list. Lines left at 0 are not read and keep the value the caller gave them.
    QSqlQuery q = db.query(QStringLiteral("SELECT ORDEM, ESTADO FROM TURMAS_APLICACAO "
                                          "WHERE ESTADO <> 0"));
    while (proximaLinha(q))
        estados[static_cast<std::size_t>(q.value(0).toLongLong())] = q.value(1).toInt();
}

} // namespace

// Equal lines are settled first, then the missing products, then the audit records, all in one
// transaction with the commit last. Every refusal after the transaction opens returns before that
// commit.
ResultadoAplicacao aplicarTurmas(App& app, const AplicacaoTurmas& a) {
    if (!podeGravarFicha(app.state)) return ResultadoAplicacao(semPermissaoFicha());
    Database& db = app.mercado();
    const QString hoje = app.clock().today().toString(Qt::ISODate);
    const QString& motivo = kMotivoBalanco;
    const QString& operador = app.state.codigo_operador;
    std::vector<QVariantList> iguais;
    // size() is read before push_back grows the vector, so the places run 0, 1, 2 and match the
    // indexes used after the passes. The quantity is rounded by the same function as QTD_CONTADA,
    // which lets the SQL compare the two directly.
    for (const AplicacaoTurmas::Igual& igual : a.iguais)
        iguais.push_back({qlonglong(iguais.size()), produtoDaTurma(igual.codigo),
                          arredondarQuantidade(valorNumerico(igual.quantidade)), kLinhaAplicar});
    std::vector<QVariantList> faltas;
    for (const QString& falta : a.faltas)
        faltas.push_back({qlonglong(faltas.size()), produtoDaTurma(falta),
                          QVariant(QMetaType(QMetaType::Double)), kLinhaAplicar});
    ResultadoAplicacao r;
    QStringList auditorias;
    try {
        // Declared before the transaction, so it outlives it: on every way out of the block t ends
        // first.
        AnexoMovimentacao journal(db, caminhoMovimentacao(app.paths()));
        Transaction t(db);
        // Each pass set-based, under the write lock: an equal line is applied only while every
        // row of its product, whatever code it was typed under, holds the count the check
        // showed (else another machine counted again) and one of them is not applied yet. A
        // count deleted since the check still goes, as the operator confirmed it.
        std::vector<int> estadosIguais(iguais.size(), kLinhaAplicar);
        for (const std::vector<QVariantList>& passada : emPassadas(iguais)) {
            carregarPassada(db, passada);
            // For an agreed 10, rows of 10 and 10 not yet applied give DIFERENTES 0 and PENDENTES
            // 2, and the line stays at 0. If one team now has 12, DIFERENTES is 1 and the line
            // becomes 1, even when the rows were applied. If both rows hold 10 and are applied,
            // PENDENTES is 0 and it becomes 2. A product whose rows were deleted has no group in
            // C, so its line also stays at 0.
            db.exec(QStringLiteral(
                "UPDATE TURMAS_APLICACAO SET ESTADO = CASE WHEN C.DIFERENTES > 0 THEN 1 "
                "WHEN C.PENDENTES = 0 THEN 2 ELSE 0 END FROM (SELECT A.ORDEM, SUM(CASE WHEN "
                "T.QTD_CONTADA IS NULL OR T.QTD_CONTADA <> A.QUANTIDADE THEN 1 ELSE 0 END) AS "
                "DIFERENTES, SUM(CASE WHEN T.APLICADA = 0 THEN 1 ELSE 0 END) AS PENDENTES "
                "FROM TURMAS_APLICACAO A JOIN TURMAS T ON T.SOCODIGODOPRODUTO = A.COD_PRODUTO "
                "GROUP BY A.ORDEM) C WHERE C.ORDEM = TURMAS_APLICACAO.ORDEM AND "
                "(C.DIFERENTES > 0 OR C.PENDENTES = 0)"));
            // Marking the rows applied claims them, also for a product gone since the check.
            db.exec(QStringLiteral("UPDATE TURMAS SET APLICADA = 1 WHERE APLICADA = 0 AND "
                                   "SOCODIGODOPRODUTO IN (SELECT COD_PRODUTO FROM "
                                   "TURMAS_APLICACAO WHERE ESTADO = 0)"));
            db.exec(kMarcarAusentes);
            lerEstados(db, estadosIguais);
            // Common tail of the journal's and the NFISCAL selections. The NFISCAL lines use it
            // without `mudou`, so they are written even when the stock already equals the count.
            const QString aplicadas = QStringLiteral(
                " FROM TURMAS_APLICACAO A JOIN PRODUTOS P ON P.COD_PRODUTO = A.COD_PRODUTO "
                "WHERE A.ESTADO = 0 ");
            const QString estoque = arredondarQuantidadeSql(QStringLiteral("P.ESTOQUEATUAL"));
            // A null stock is named apart because comparing it with the count would give null and
            // drop the line.
            const QString mudou =
                QStringLiteral("AND (P.ESTOQUEATUAL IS NULL OR %1 <> A.QUANTIDADE) ").arg(estoque);
            // Set mode, the stock stored as the quantity before, then the stocks themselves.
            journal.registrarSelecao(
                QStringLiteral("SELECT ?, A.COD_PRODUTO, P.DESCRICAO, COALESCE(%1, 0), "
                               "A.QUANTIDADE, A.QUANTIDADE, ?, ?, ?")
                        .arg(estoque) +
                    aplicadas + mudou + QStringLiteral("ORDER BY A.ORDEM"),
                {hoje, operador, motivo, kJanelaContagemTurmas});
            // The text from divisaoAcompanhando lands straight after A.QUANTIDADE, so it must be
            // empty or a valid continuation of the SET clause.
            db.exec(QStringLiteral("UPDATE PRODUTOS SET ESTOQUEATUAL = A.QUANTIDADE%2 FROM "
                                   "TURMAS_APLICACAO A WHERE A.COD_PRODUTO = PRODUTOS.COD_PRODUTO "
                                   "AND A.ESTADO = 0 AND (PRODUTOS.ESTOQUEATUAL IS NULL OR %1 <> "
                                   "A.QUANTIDADE)")
                        .arg(arredondarQuantidadeSql(QStringLiteral("PRODUTOS.ESTOQUEATUAL")),
                             divisaoAcompanhando(app.state, QStringLiteral("A.QUANTIDADE"))));
            // The NFISCAL "BALANCO" line of every applied line, its value columns blank and an
            // empty unit a blank, as gravarLinhaNfiscal writes it.
            db.exec(QStringLiteral(
                        "INSERT INTO NFISCAL (CGCFORNECEDOR, RAZAOSOCIAL, NNOTA, SERIE, DEMISSA, "
                        "VALLIQ, VALICMS, VALIPI, VALTOTAL, CODPRODUTO, DESCRICAO, QTD, "
                        "QUANTIDADE, VALOR, PRECOCUSTO, ACRESCIMO, PRECOFINAL, TOTAL, "
                        "PRECOVENDAANTERIOR, PERCENTUALLUCRO, PRECOVENDA, UNIDADE, DATAENTRADA, "
                        "nomedooperador, OBSERVACAO, GRUPO, PIS, COFINS, IPI, CFOP, GENERO, NCM, "
                        "BASE_CALCULO_ICMS, VALOR_ICMS) SELECT 'BALANCO', 'BALANÇO', "
                        "COALESCE(P.ULTIMANOTA, ''), COALESCE(P.ULTIMASERIE, ''), ?, NULL, NULL, "
                        "NULL, 0, P.COD_PRODUTO, COALESCE(P.DESCRICAO, ''), A.QUANTIDADE, "
                        "A.QUANTIDADE, 0, COALESCE(P.PRECOCOMPRA, 0), 0, "
                        "COALESCE(P.PRECOVENDA, 0), 0, COALESCE(P.ULTPRECOVENDA, 0), "
                        "COALESCE(P.PERCENTUALLUCRO, 0), COALESCE(P.PRECOVENDA, 0), CASE WHEN "
                        "P.UNIDADE IS NULL OR P.UNIDADE = '' THEN ' ' ELSE P.UNIDADE END, ?, '', "
                        "'', '', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL") +
                        aplicadas + QStringLiteral("ORDER BY A.ORDEM"),
                    {hoje, hoje});
        }
        // Sorts the lines by how they ended. The audit texts, two for each adjusted line, are just
        // gathered here and are handed over together before the commit.
        for (std::size_t i = 0; i < iguais.size(); ++i) {
            const QString codigo = iguais[i].at(1).toString();
            switch (estadosIguais[i]) {
            case kLinhaRecontada:
                r.recontados << codigo;
                break;
            case kLinhaJaAplicada:
                r.aplicados << codigo;
                break;
            case kLinhaAusente:
                r.ausentes << codigo;
                break;
            default:
                auditorias << QStringLiteral("Ajustou as quantidades do balanço de ") + codigo
                           << QStringLiteral("Entrada do balanço na entrada de ") + codigo;
                ++r.ajustados;
            }
        }

        // The missing products: one counted since the check stays in the catalogue.
        DesativacaoProdutos desativacao(
            app,
            {QStringLiteral("DESATIVADO POR BALANÇO "), motivo, kJanelaContagemTurmas, operador},
            &journal);
        std::vector<int> estadosFaltas(faltas.size(), kLinhaAplicar);
        for (const std::vector<QVariantList>& passada : emPassadas(faltas)) {
            carregarPassada(db, passada);
            db.exec(kMarcarAusentes);
            // Runs after the absent ones are marked, so a counted product that is no longer in the
            // catalogue is reported as absent. Any TURMAS row of the product keeps it, whichever
            // team made it.
            db.exec(QStringLiteral("UPDATE TURMAS_APLICACAO SET ESTADO = 4 WHERE ESTADO = 0 AND "
                                   "COD_PRODUTO IN (SELECT SOCODIGODOPRODUTO FROM TURMAS)"));
            lerEstados(db, estadosFaltas);
            // The states must have been read by now, as this removes the marked lines. What
            // remains is the list to deactivate, which desativarLista takes by table name.
            db.exec(QStringLiteral("DELETE FROM TURMAS_APLICACAO WHERE ESTADO <> 0"));
            desativacao.desativarLista(kLinhasAplicacao);
        }
        db.exec(QStringLiteral("DELETE FROM TURMAS_APLICACAO"));
        for (std::size_t i = 0; i < faltas.size(); ++i) {
            const QString codigo = faltas[i].at(1).toString();
            switch (estadosFaltas[i]) {
            case kLinhaContada:
                r.contados << codigo;
                break;
            case kLinhaAusente:
                r.ausentes << codigo;
                break;
            default:
                auditorias << codigo + QStringLiteral(" Desativado por BALANÇO");
                ++r.desativados;
            }
        }
        // Another machine (or this one) applied this count already: nothing is written again.
        if (r.ajustados == 0 && r.desativados == 0 && !r.aplicados.isEmpty()) {
            // Lines that were merely recounted or absent do not lead here: with no line already
            // applied, the method goes on and reports them in `r`. Nor does a partly applied
            // count, whose earlier lines come back in `r.aplicados` beside the new adjustments.
            ResultadoAplicacao recusa(
                recusaFicha(QString::fromUtf8(kTurmasJaAplicadas), Dialogs::Icon::Warning));
            recusa.aplicados = r.aplicados;
            return recusa;
        }
        // The audit comes before the commit, so a failed record returns with the stock changes
        // uncommitted.
        if (!gravar_auditoria(app, auditorias))
            return ResultadoAplicacao(auditoriaNaoGravadaFicha());
        t.commit();
    } catch (const DbError& e) {
        return ResultadoAplicacao(falhaGravacaoFicha(e));
    }
    return r;
}

// Removes applied and pending rows alike. Afterwards every product in the catalogue counts as
// missing in the next check, because that list is made of products without a row.
ResultadoFicha apagarTurmas(App& app) {
    if (!podeGravarFicha(app.state)) return semPermissaoFicha();
    Database& db = app.mercado();
    try {
        Transaction t(db);
        // Another machine deleted the count since the question: nothing is reported deleted.
        if (db.execCount(QStringLiteral("DELETE FROM TURMAS")) == 0)
            return recusaFicha(QString::fromUtf8(kTurmasJaApagadas), Dialogs::Icon::Warning);
        if (!gravar_auditoria(app, QStringLiteral("Apagou as quantidades do balanço")))
            return auditoriaNaoGravadaFicha();
        t.commit();
    } catch (const DbError& e) {
        return falhaGravacaoFicha(e);
    }
    return {};
}

// Works in two steps: one selection fills the job with the whole catalogue, then the descriptions
// with an "@" are shortened in the rows just written. The description is the third column
// selected, which is CAMPO3 in creport.
ExecucaoRelatorio escreverFormularioVazio(Database& db, TrabalhoCreport& trabalho) {
    // The stock in thousandths, rounded as every write rounds it, and shown as textoQuantidade
    // shows it: no trailing zeros, no decimal point for a whole number.
    const QString milesimos = QStringLiteral("CAST(ROUND(%1 * 1000) AS BIGINT)")
                                  .arg(arredondarQuantidadeSql(QStringLiteral("ESTOQUEATUAL")));
    const QString absoluto = QStringLiteral("ABS(%1)").arg(milesimos);
    // A stock of 2.05 is 2050 thousandths: 2050 / 1000 gives "2", and 1000 + 50 gives "1050",
    // whose text from the second character is "050", trimmed to "05", so "2.05" results. Adding
    // 1000 is what keeps the leading zero. The sign is written apart because -0.25 has the whole
    // part 0, which carries no minus. The blank after each modulo sign must stay, or arg() would
    // take "%1000" for a place marker.
    trabalho.escreverSelecao(
        QStringLiteral(
            "SELECT TRIM(COD_PRODUTO), TRIM(DIGITO), DESCRICAO, UNIDADE, CASE WHEN ESTOQUEATUAL IS "
            "NULL THEN NULL ELSE CASE WHEN %1 < 0 THEN '-' ELSE '' END || CAST(%2 / 1000 AS TEXT) "
            "|| CASE WHEN %2 % 1000 = 0 THEN '' ELSE '.' || RTRIM(SUBSTR(CAST(1000 + %2 % 1000 AS "
            "TEXT), 2), '0') END END, NULL FROM PRODUTOS ORDER BY %3")
            .arg(milesimos, absoluto, ordemTexto(QStringLiteral("DESCRICAO"))));
    // The engines share no way to find a character in a text: the few descriptions with an "@"
    // are cut here.
    std::vector<std::pair<qint64, QString>> cortadas;
    {
        // Limited to this job's rows. The matches are gathered first and the query ends with its
        // block, so no read is open on creport while the updates run.
        QSqlQuery q = db.query(QStringLiteral("SELECT ID, CAMPO3 FROM creport WHERE TRABALHO = ? "
                                              "AND CAMPO3 LIKE '%@%'"),
                               {trabalho.chave()});
        while (proximaLinha(q))
            cortadas.emplace_back(q.value(0).toLongLong(), antesDaArroba(q.value(1).toString()));
    }
    // The batch inserter is used here to build an UPDATE: opening text, one tuple of two values
    // per row, then the closing text. column1 and column2 are the names SQLite and PostgreSQL give
    // the columns of a VALUES list. The casts give the bound values a definite type, so that the
    // ID compares as a number. The row count passed equals the number of adicionar calls that
    // follow.
    InsercaoEmLotes corte(db, QStringLiteral("UPDATE creport SET CAMPO3 = V.column2 FROM (VALUES "),
                          QStringLiteral("(CAST(? AS BIGINT), CAST(? AS TEXT))"), 2,
                          qint64(cortadas.size()),
                          QStringLiteral(") AS V WHERE creport.ID = V.column1"));
    for (const auto& [id, descricao] : cortadas)
        corte.adicionar({id, descricao});
    return {QString::fromLatin1(kModeloFormularioVazio), DestinoRelatorio::Impressora, {}, {}};
}

} // namespace kv
