/*
 * Searches products by a filter, turns them into editable rows and saves a batch of changed rows.
 * consulta builds the SQL and its values, and pesquisar and lerLinha both read records through
 * linhaDoRegistroLote, so a Linha has one meaning throughout. Typed text becomes prices through
 * valorDigitado and clienteMaisRepetido. gravar takes the edited rows beside the rows as read: a
 * product is updated if it still holds what was read, otherwise its code is returned. Updates,
 * price history and the audit entry succeed or fail together, with the commit as the last step.
 */
#include "pricing/alteracao_lote.h"

#include "platform/db.h"
#include "platform/pesquisa_texto.h"
#include "product/ficha_interno.h"
#include "product/flags.h"
#include "product/regras_produto.h"
#include "registers/cadastros.h"
#include "startup/app.h"
#include "startup/audit.h"

#include <QSqlQuery>

namespace kv::lote {

namespace {

// Text is trimmed and put in upper case before it is cut, so leading blanks do not use up the
// column's length. A length of zero or less means no cut.
QString cortado(const QString& texto, const char* coluna) {
    const int tamanho = tamanhoColuna(QStringLiteral("PRODUTOS"), QString::fromLatin1(coluna));
    const QString maiusculo = texto.trimmed().toUpper();
    return tamanho > 0 ? maiusculo.left(tamanho) : maiusculo;
}

// The columns of a product on the list, in the order linhaDoRegistroLote reads them.
const QString kSelecaoLote = QStringLiteral(
    "SELECT COD_PRODUTO, DIGITO, DESCRICAO, FORNECEDOR, GRUPO, PRECOCOMPRA, PRECOVENDA, "
    "PRECOPROMOCAO, PROMOCAOATIVA, CLIENTE_MAIS FROM PRODUTOS ");

} // namespace

// Whatever is not exactly 1 or 0 after trimming is Cinza, an empty cell included; in the filter
// Cinza means no condition.
Marca marcaDoTexto(const QString& texto) {
    const QString t = texto.trimmed();
    if (t == QLatin1String("1")) return Marca::Marcada;
    if (t == QLatin1String("0")) return Marca::Desmarcada;
    return Marca::Cinza;
}

// The promotion switch does not count: a filter holding nothing else is reported as insufficient.
bool filtroSuficiente(const Filtro& f) {
    return !f.codigo.trimmed().isEmpty() || !f.descricao.trimmed().isEmpty() ||
           !f.fornecedor.trimmed().isEmpty() || !f.grupo.trimmed().isEmpty() ||
           f.clienteMais != Marca::Cinza;
}

// Each condition adds its text and its values together, so the values stay in the order of the
// question marks. A new condition must keep that pairing.
Consulta consulta(const Filtro& f) {
    Consulta c;
    // Products with an empty or null DIGITO are left out, since a comparison with null does not
    // hold. The clause also gives the later conditions a WHERE to join with AND.
    c.sql = kSelecaoLote + QStringLiteral("WHERE DIGITO <> ''");
    const QString codigo = f.codigo.trimmed();
    if (!codigo.isEmpty()) {
        c.sql += QStringLiteral(" AND ") +
                 condicaoTexto(QStringLiteral("COD_PRODUTO"), codigo, true, c.valores);
    }
    const QString descricao = f.descricao.trimmed();
    if (!descricao.isEmpty()) {
        c.sql += QStringLiteral(" AND ") +
                 condicaoSemAcento(QStringLiteral("DESCRICAO"), descricao, false, c.valores);
    }
    const QString fornecedor = f.fornecedor.trimmed();
    if (!fornecedor.isEmpty()) {
        c.sql += QStringLiteral(" AND ") +
                 condicaoTexto(QStringLiteral("FORNECEDOR"), fornecedor, false, c.valores);
    }
    const QString grupo = f.grupo.trimmed();
    if (!grupo.isEmpty()) {
        c.sql += QStringLiteral(" AND ") + condicaoIgual(QStringLiteral("GRUPO"), grupo, c.valores);
    }
    // An empty switch or price counts as 0, as the list shows it.
    if (f.promocao != Marca::Cinza) {
        c.sql += QStringLiteral(" AND COALESCE(PROMOCAOATIVA, 0) = ?");
        c.valores << (f.promocao == Marca::Marcada ? 1 : 0);
    }
    // Marcada asks for a price above zero, Desmarcada for null or zero; Cinza adds nothing.
    if (f.clienteMais == Marca::Marcada)
        c.sql += QStringLiteral(" AND CLIENTE_MAIS > 0");
    else if (f.clienteMais == Marca::Desmarcada)
        c.sql += QStringLiteral(" AND COALESCE(CLIENTE_MAIS, 0) = 0");
    // The code breaks ties between equal descriptions, so the order is the same on each search.
    c.sql += QStringLiteral(" ORDER BY ") + ordemTexto(QStringLiteral("DESCRICAO")) +
             QStringLiteral(", COD_PRODUTO");
    return c;
}

namespace {

// A product as the search's columns hold it.
Linha linhaDoRegistroLote(const QSqlQuery& q) {
    // The positions follow kSelecaoLote, and a column added there has to go at the end or shift
    // these numbers.
    Linha l;
    l.codigo = q.value(0).toString();
    l.digito = q.value(1).toString();
    l.descricao = q.value(2).toString();
    l.fornecedor = q.value(3).toString();
    l.grupo = q.value(4).toString();
    l.custo = Money::fromDb(q.value(5));
    l.venda = Money::fromDb(q.value(6));
    l.promocao = Money::fromDb(q.value(7));
    l.ativa = q.value(8).toInt() == 1;
    // Null stays apart from zero: the cell is empty for null, and gravar compares the two as
    // different values.
    if (!q.value(9).isNull()) l.clienteMais = Money::fromDb(q.value(9));
    return l;
}

} // namespace

// filtroSuficiente is not consulted here, so an empty filter reads every product that has a
// DIGITO.
std::vector<Linha> pesquisar(Database& db, const Filtro& f) {
    const Consulta c = consulta(f);
    QSqlQuery q = db.query(c.sql, c.valores);
    std::vector<Linha> linhas;
    while (proximaLinha(q))
        linhas.push_back(linhaDoRegistroLote(q));
    return linhas;
}

// Unlike the search, this looks up the code alone and also finds a product without a DIGITO; no
// such product gives nullopt.
std::optional<Linha> lerLinha(Database& db, const QString& codigo) {
    QSqlQuery q = db.query(kSelecaoLote + QStringLiteral("WHERE COD_PRODUTO = ?"), {codigo});
    if (!proximaLinha(q)) return std::nullopt;
    return linhaDoRegistroLote(q);
}

NumeroDigitado valorDigitado(const QString& texto, const QString& campo) {
    return lerNumeroDigitado(texto, {campo, TipoNumero::Dinheiro, false, true});
}

Money valorDoTexto(const QString& texto) {
    // The field name is left empty because the error text is dropped: unreadable input counts as
    // zero.
    const NumeroDigitado n = valorDigitado(texto, {});
    return n.ok() ? n.dinheiro : Money();
}

QStringList celulas(const Linha& l) {
    // The first cell joins code and digit, so code 123 with digit 4 shows 1234 and the cell cannot
    // serve as COD_PRODUTO. The switch is written as 1 or 0, the form marcaDoTexto reads.
    return {l.codigo.trimmed() + l.digito.trimmed(),
            l.descricao,
            l.fornecedor,
            l.grupo,
            l.custo.toWholeString(),
            l.venda.toWholeString(),
            l.promocao.toWholeString(),
            l.ativa ? QStringLiteral("1") : QStringLiteral("0"),
            l.clienteMais ? l.clienteMais->toWholeString() : QString()};
}

// Works out the price to repeat in a row from a percentage or an amount. The result holds the
// price text, whether the input is refused, and a message that may be empty even on refusal.
ClienteMais clienteMaisRepetido(const QString& digitado, Money venda, Money promocao, bool ativa) {
    const QString campo = QStringLiteral("Cliente +");
    const QString t = digitado.trimmed();
    const qsizetype porCento = t.indexOf(QLatin1Char('%'));
    // Text after the percent sign is ignored. The cut applies to the promotion when it is active
    // and above zero, else to the sale price: 10% with a sale price of 50 and an active promotion
    // of 40 gives 36.
    if (porCento >= 0) {
        const NumeroDigitado percentual =
            lerNumeroDigitado(t.left(porCento), {campo, TipoNumero::Percentual, false, false});
        if (!percentual.ok()) return {QString(), true, percentual.erro};
        const Money base = ativa && promocao > Money() ? promocao : venda;
        // A cut of 100% or more leaves no price (a base of zero stays as it is).
        if (percentual.dinheiro >= Money::fromReais(100) && !base.isZero()) return {{}, true, {}};
        return {(base - base.percent(QStringView(percentual.dinheiro.toString(4))))
                    .rounded(2)
                    .toWholeString(),
                false,
                {}};
    }
    // For an amount, the promotion is tested before the sale price. With a sale price of 50 and an
    // active promotion of 40, typing 45 or even 60 gives 40; without the promotion 45 is kept and
    // 60 is refused without a message.
    const NumeroDigitado lido = valorDigitado(t, campo);
    if (!lido.ok()) return {QString(), true, lido.erro};
    const Money preco = lido.dinheiro;
    if (preco > Money() && ativa && promocao > Money() && promocao < preco)
        return {promocao.toWholeString(), false, {}};
    if (preco > venda) return {QString(), true, {}};
    return {preco.toWholeString(), false, {}};
}

QString ativadaRepetida(Marca repetida, const QString& daLinha) {
    switch (repetida) {
    case Marca::Marcada:
        return QStringLiteral("1");
    case Marca::Desmarcada:
        return QStringLiteral("0");
    case Marca::Cinza:
        break;
    }
    // Cinza leaves the row's own switch as it was.
    return daLinha;
}

namespace {

// The price history of a stored row, as the product record writes it: the prices before and
// after, the new cost, and one sale-history row per price that took effect.
void historico(ficha::Historicos& h, const Linha& lida, const Linha& l, const QDateTime& agora) {
    // lida is the product as read and l as just saved; each price is compared between the two.
    const bool vendaMudou = l.venda != lida.venda;
    const bool custoMudou = l.custo != lida.custo;
    if (vendaMudou || custoMudou)
        h.precos({l.codigo, l.descricao, l.fornecedor, lida.venda, lida.custo, l.venda, l.custo},
                 agora);
    if (custoMudou && l.custo > Money())
        h.custo({l.codigo, l.fornecedor, l.custo, {}, {}, {}, QString()}, agora);
    // Switching a promotion off puts the sale price back in force, so it is recorded even if
    // unchanged: a sale price of 50 with a promotion of 40 switched off records 50.
    if ((vendaMudou || (lida.ativa && !l.ativa)) && l.venda > Money())
        h.venda(l.codigo, l.venda, agora);
    // Covers a promotion that starts and one whose price changes while active. If the sale price
    // changed as well, both prices get a row with the same moment.
    if (l.ativa && (!lida.ativa || l.promocao != lida.promocao) && l.promocao > Money())
        h.venda(l.codigo, l.promocao, agora);
}

} // namespace

QString textoAuditoria(const QString& celulaCodigo) {
    return QStringLiteral("Alteração por lote Cliente especial ") + celulaCodigo;
}

QStringList gravar(App& app, std::vector<Linha>& linhas, const std::vector<Linha>& lidas,
                   const QStringList& auditoria) {
    // linhas, lidas and auditoria run in parallel: entry i of each concerns the same product. The
    // texts in linhas are normalised in place, so the caller's rows end up as they were sent to
    // the database.
    Database& db = app.mercado();
    // Declared before the transaction, so that they go after its rollback on failure. Every
    // column written must still hold what the search read.
    QSqlQuery gravar = db.prepare(
        QStringLiteral("UPDATE PRODUTOS SET DESCRICAO = ?, FORNECEDOR = ?, GRUPO = ?, "
                       "PRECOCOMPRA = ?, PRECOVENDA = ?, PRECOPROMOCAO = ?, PROMOCAOATIVA = ?, "
                       "CLIENTE_MAIS = ?, ") +
        atribuicaoAlteracao(Alteracao::EtiquetasDevidas) +
        QStringLiteral(" WHERE COD_PRODUTO = ? AND COALESCE(DESCRICAO, '') = ? AND "
                       "COALESCE(FORNECEDOR, '') = ? AND COALESCE(GRUPO, '') = ? AND "
                       "COALESCE(PRECOCOMPRA, 0) = ? AND COALESCE(PRECOVENDA, 0) = ? AND "
                       "COALESCE(PRECOPROMOCAO, 0) = ? AND "
                       "CASE WHEN PROMOCAOATIVA = 1 THEN 1 ELSE 0 END = ? AND "
                       "CASE WHEN CLIENTE_MAIS IS NULL THEN 0 ELSE 1 END = ? AND "
                       "COALESCE(CLIENTE_MAIS, 0) = ?"));
    // Tells a product changed by someone else from one that is gone, as both leave the UPDATE
    // without an affected row.
    QSqlQuery existe = db.prepare(QStringLiteral("SELECT 1 FROM PRODUTOS WHERE COD_PRODUTO = ?"));
    ficha::Historicos historicos(db);
    // One moment is taken for the whole batch, so all its history rows carry the same time.
    const QDateTime agora = app.clock().now();
    Transaction t(db);
    QStringList codigos;
    for (const Linha& l : linhas)
        codigos << l.codigo;
    // Built inside the transaction and before the first UPDATE, while the products are still
    // unchanged; conferir is called after the last one.
    ConferenciaProdutos conferencia(db, app.state, codigos, kRegrasPreco);
    QStringList alterados;
    QStringList gravados;
    for (size_t i = 0; i < linhas.size(); ++i) {
        Linha& l = linhas[i];
        const Linha& lida = lidas.at(i);
        l.descricao = cortado(l.descricao, "DESCRICAO");
        l.fornecedor = cortado(l.fornecedor, "FORNECEDOR");
        l.grupo = cortado(l.grupo, "GRUPO");
        // A missing price is bound as a typed null, so CLIENTE_MAIS is stored as null and not as
        // zero.
        const QVariant clienteMais =
            l.clienteMais ? l.clienteMais->toDb() : QVariant(QMetaType(QMetaType::LongLong));
        // The order must match the 18 question marks: eight new values, the code, then nine values
        // as read. CLIENTE_MAIS takes two of those nine, whether it was present and its amount,
        // because COALESCE alone would make null equal to zero.
        for (const QVariant& v :
             QVariantList{l.descricao, l.fornecedor, l.grupo, l.custo.toDb(), l.venda.toDb(),
                          l.promocao.toDb(), l.ativa ? 1 : 0, clienteMais, l.codigo, lida.descricao,
                          lida.fornecedor, lida.grupo, lida.custo.toDb(), lida.venda.toDb(),
                          lida.promocao.toDb(), lida.ativa ? 1 : 0, lida.clienteMais ? 1 : 0,
                          lida.clienteMais.value_or(Money()).toDb()})
            gravar.addBindValue(v);
        runPrepared(gravar);
        // History and audit are kept for rows really updated; a conflicting row leaves neither.
        if (gravar.numRowsAffected() > 0) {
            historico(historicos, lida, l, agora);
            gravados << auditoria.at(qsizetype(i));
            continue;
        }
        existe.addBindValue(l.codigo);
        runPrepared(existe);
        const bool existia = proximaLinha(existe);
        // Releases the result before the statement is bound again for another row.
        existe.finish();
        // A vanished product ends the whole batch: the exception leaves before the commit and the
        // rows already updated are rolled back.
        if (!existia)
            throw DbError(QStringLiteral("produto não encontrado: ") + l.codigo.trimmed());
        // A product that still exists but no longer holds the values read is left untouched and
        // reported, while the other rows go on.
        alterados << l.codigo;
    }
    conferencia.conferir();
    // The audit file cannot join the transaction: written just before the commit, and a failure
    // undoes the save.
    if (!gravados.isEmpty() && !gravar_auditoria(app, gravados))
        throw DbError(QStringLiteral("auditoria não gravada"));
    // Reached with conflicts too: the rows that matched are saved, and the returned codes name
    // those that were not. An empty list means every row was stored.
    t.commit();
    return alterados;
}

} // namespace kv::lote
