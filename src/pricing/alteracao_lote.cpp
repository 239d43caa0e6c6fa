#include "pricing/alteracao_lote.h"

#include "platform/db.h"
#include "product/ficha_interno.h"
#include "product/flags.h"
#include "registers/cadastros.h"
#include "startup/app.h"
#include "startup/audit.h"

#include <QSqlQuery>

namespace kv::lote {

namespace {

QString cortado(const QString& texto, const char* coluna) {
    const int tamanho = tamanhoColuna(QStringLiteral("PRODUTOS"), QString::fromLatin1(coluna));
    const QString maiusculo = texto.trimmed().toUpper();
    return tamanho > 0 ? maiusculo.left(tamanho) : maiusculo;
}

} // namespace

Marca marcaDoTexto(const QString& texto) {
    const QString t = texto.trimmed();
    if (t == QLatin1String("1")) return Marca::Marcada;
    if (t == QLatin1String("0")) return Marca::Desmarcada;
    return Marca::Cinza;
}

bool filtroSuficiente(const Filtro& f) {
    return !f.codigo.trimmed().isEmpty() || !f.descricao.trimmed().isEmpty() ||
           !f.fornecedor.trimmed().isEmpty() || !f.grupo.trimmed().isEmpty() ||
           f.clienteMais != Marca::Cinza;
}

Consulta consulta(const Filtro& f) {
    Consulta c;
    c.sql = QStringLiteral(
        "SELECT COD_PRODUTO, DIGITO, DESCRICAO, FORNECEDOR, GRUPO, PRECOCOMPRA, PRECOVENDA, "
        "PRECOPROMOCAO, PROMOCAOATIVA, CLIENTE_MAIS FROM PRODUTOS WHERE DIGITO <> ''");
    const QString codigo = f.codigo.trimmed();
    if (!codigo.isEmpty()) {
        c.sql += QStringLiteral(" AND UPPER(COD_PRODUTO) LIKE UPPER(?) ESCAPE '\\'");
        c.valores << ficha::literalLike(codigo) + QLatin1Char('%');
    }
    const QString descricao = f.descricao.trimmed();
    if (!descricao.isEmpty()) {
        c.sql += QStringLiteral(" AND UPPER(DESCRICAO) LIKE UPPER(?) ESCAPE '\\'");
        c.valores << QLatin1Char('%') + ficha::literalLike(descricao) + QLatin1Char('%');
    }
    const QString fornecedor = f.fornecedor.trimmed();
    if (!fornecedor.isEmpty()) {
        c.sql += QStringLiteral(" AND UPPER(FORNECEDOR) LIKE UPPER(?) ESCAPE '\\'");
        c.valores << QLatin1Char('%') + ficha::literalLike(fornecedor) + QLatin1Char('%');
    }
    const QString grupo = f.grupo.trimmed();
    if (!grupo.isEmpty()) {
        c.sql += QStringLiteral(" AND UPPER(GRUPO) = UPPER(?)");
        c.valores << grupo;
    }
    // An empty switch or price counts as 0, as the list shows it.
    if (f.promocao != Marca::Cinza) {
        c.sql += QStringLiteral(" AND COALESCE(PROMOCAOATIVA, 0) = ?");
        c.valores << (f.promocao == Marca::Marcada ? 1 : 0);
    }
    if (f.clienteMais == Marca::Marcada)
        c.sql += QStringLiteral(" AND CLIENTE_MAIS > 0");
    else if (f.clienteMais == Marca::Desmarcada)
        c.sql += QStringLiteral(" AND COALESCE(CLIENTE_MAIS, 0) = 0");
    c.sql += QStringLiteral(" ORDER BY DESCRICAO, COD_PRODUTO");
    return c;
}

std::vector<Linha> pesquisar(Database& db, const Filtro& f) {
    const Consulta c = consulta(f);
    QSqlQuery q = db.query(c.sql, c.valores);
    std::vector<Linha> linhas;
    while (q.next()) {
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
        if (!q.value(9).isNull()) l.clienteMais = Money::fromDb(q.value(9));
        linhas.push_back(std::move(l));
    }
    return linhas;
}

QString textoValor(Money valor) {
    // Two decimals, or the four the column keeps when it holds a fraction of a cent.
    if (valor.units() % 100 == 0) return valor.toString(2);
    QString t = valor.toString(4);
    while (t.endsWith(QLatin1Char('0')))
        t.chop(1);
    return t;
}

NumeroDigitado valorDigitado(const QString& texto, const QString& campo) {
    return lerNumeroDigitado(texto, {campo, TipoNumero::Dinheiro, false, true});
}

Money valorDoTexto(const QString& texto) {
    const NumeroDigitado n = valorDigitado(texto, {});
    return n.ok() ? n.dinheiro : Money();
}

QStringList celulas(const Linha& l) {
    return {l.codigo.trimmed() + l.digito.trimmed(),
            l.descricao,
            l.fornecedor,
            l.grupo,
            textoValor(l.custo),
            textoValor(l.venda),
            textoValor(l.promocao),
            l.ativa ? QStringLiteral("1") : QStringLiteral("0"),
            l.clienteMais ? textoValor(*l.clienteMais) : QString()};
}

ClienteMais clienteMaisRepetido(const QString& digitado, Money venda, Money promocao, bool ativa) {
    const QString campo = QStringLiteral("Cliente +");
    const QString t = digitado.trimmed();
    const qsizetype porCento = t.indexOf(QLatin1Char('%'));
    if (porCento >= 0) {
        const NumeroDigitado percentual =
            lerNumeroDigitado(t.left(porCento), {campo, TipoNumero::Percentual, false, false});
        if (!percentual.ok()) return {QString(), true, percentual.erro};
        const Money base = ativa && promocao > Money() ? promocao : venda;
        // A cut of 100% or more leaves no price (a base of zero stays as it is).
        if (percentual.dinheiro >= Money::fromReais(100) && !base.isZero()) return {{}, true, {}};
        return {textoValor(
                    (base - base.percent(QStringView(percentual.dinheiro.toString(4)))).rounded(2)),
                false,
                {}};
    }
    const NumeroDigitado lido = valorDigitado(t, campo);
    if (!lido.ok()) return {QString(), true, lido.erro};
    const Money preco = lido.dinheiro;
    if (preco > Money() && ativa && promocao > Money() && promocao < preco)
        return {textoValor(promocao), false, {}};
    if (preco > venda) return {QString(), true, {}};
    return {textoValor(preco), false, {}};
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
    return daLinha;
}

QString textoAuditoria(const QString& celulaCodigo) {
    return QStringLiteral("Alteração por lote Cliente especial ") + celulaCodigo;
}

void gravar(App& app, const std::vector<Linha>& linhas, const QStringList& auditoria) {
    Database& db = app.mercado();
    // Declared before the transaction, so that it goes after its rollback on failure.
    QSqlQuery gravar = db.prepare(
        QStringLiteral("UPDATE PRODUTOS SET DESCRICAO = ?, FORNECEDOR = ?, GRUPO = ?, "
                       "PRECOCOMPRA = ?, PRECOVENDA = ?, PRECOPROMOCAO = ?, PROMOCAOATIVA = ?, "
                       "CLIENTE_MAIS = ?, ") +
        atribuicaoAlteracao(Alteracao::EtiquetasDevidas) +
        QStringLiteral(" WHERE COD_PRODUTO = ?"));
    Transaction t(db);
    for (const Linha& l : linhas) {
        const QVariant clienteMais =
            l.clienteMais ? l.clienteMais->toDb() : QVariant(QMetaType(QMetaType::LongLong));
        for (const QVariant& v :
             QVariantList{cortado(l.descricao, "DESCRICAO"), cortado(l.fornecedor, "FORNECEDOR"),
                          cortado(l.grupo, "GRUPO"), l.custo.toDb(), l.venda.toDb(),
                          l.promocao.toDb(), l.ativa ? 1 : 0, clienteMais, l.codigo})
            gravar.addBindValue(v);
        runPrepared(gravar);
        if (gravar.numRowsAffected() == 0)
            throw DbError(QStringLiteral("produto não encontrado: ") + l.codigo.trimmed());
    }
    // The audit file cannot join the transaction: written just before the commit, and a failure
    // undoes the save.
    if (!auditoria.isEmpty() && !gravar_auditoria(app, auditoria))
        throw DbError(QStringLiteral("auditoria não gravada"));
    t.commit();
}

} // namespace kv::lote
