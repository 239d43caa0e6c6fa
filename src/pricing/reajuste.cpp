#include "pricing/reajuste.h"

#include "platform/db.h"
#include "product/ficha_interno.h"
#include "product/flags.h"
#include "startup/app.h"
#include "startup/audit.h"

#include <cmath>

namespace kv {

ConsultaReajuste consultaReajuste(const FiltroReajuste& f) {
    ConsultaReajuste c;
    c.sql = QStringLiteral("SELECT COD_PRODUTO, DIGITO, DESCRICAO, UNIDADE, PRECOCOMPRA, "
                           "PRECOVENDA, CLIENTE_MAIS, ESTOQUEATUAL FROM PRODUTOS "
                           "WHERE COD_PRODUTO <> ''");
    c.sql += ficha::condicaoDescricao(f.descricao, false, c.parametros);
    if (!f.grupo.isEmpty()) {
        c.sql += QStringLiteral(" AND GRUPO = ?");
        c.parametros << f.grupo;
    }
    // A price never set counts as zero.
    if (f.zerados)
        c.sql += f.custo ? QStringLiteral(" AND COALESCE(PRECOCOMPRA, 0) <= 0")
                         : QStringLiteral(" AND COALESCE(PRECOVENDA, 0) <= 0");
    c.sql += QStringLiteral(" ORDER BY DESCRICAO, COD_PRODUTO");
    return c;
}

QString percentualLucro(Money preco, Money custo) {
    if (preco.isZero() || custo.isZero()) return QStringLiteral("0.00%");
    const double lucro = (preco - custo).toDoubleForRatio() / custo.toDoubleForRatio() * 100.0;
    return QString::number(lucro, 'f', 2) + QLatin1Char('%');
}

QStringList linhaReajuste(const QSqlQuery& q) {
    const Money custo = Money::fromDb(q.value(4));
    const Money venda = Money::fromDb(q.value(5));
    const Money clienteMais = Money::fromDb(q.value(6));
    // No cliente+ price, no margin of it.
    const QString lucroCliente =
        clienteMais > Money() ? percentualLucro(clienteMais, custo) : QString();
    // The code as stored: the store finds the product by it.
    return {q.value(0).toString() + QLatin1Char('-') + q.value(1).toString(),
            q.value(2).toString(),
            q.value(3).toString(),
            custo.toString(),
            venda.toString(),
            QStringLiteral("0"),
            percentualLucro(venda, custo),
            clienteMais.toString(),
            lucroCliente,
            q.value(7).toString().trimmed()};
}

NumeroDigitado lerPercentual(const QString& texto) {
    return lerNumeroDigitado(
        texto, {QStringLiteral("Percentual desejado"), TipoNumero::Percentual, false, true});
}

bool reajusteCabe(Money base, Money percentual, bool paraMais) {
    const double fator = 1.0 + (paraMais ? 1.0 : -1.0) * percentual.toDoubleForRatio() / 100.0;
    return std::abs(base.toDoubleForRatio() * fator) <=
           limiteDigitado(TipoNumero::Dinheiro).toDoubleForRatio();
}

CalculoReajuste calcularReajuste(const ParametrosReajuste& p, const ListaArredondamento& regras,
                                 Money custo, Money venda) {
    const Money base = p.custo ? custo : venda;
    CalculoReajuste c;
    if (!reajusteCabe(base, p.percentual, p.paraMais)) {
        c.recusado = true;
        return c;
    }
    const Money mudanca = base.percent(QStringView(p.percentual.toString(4)));
    Money novo = p.paraMais ? base + mudanca : base - mudanca;
    if (const std::optional<Money> r = arredondar(regras, novo)) novo = *r;
    c.novo = novo.rounded(2);
    if (c.novo < Money() || (c.novo.isZero() && !base.isZero())) {
        c.recusado = true;
        c.novo = Money();
        return c;
    }
    c.lucro = p.custo ? p.percentual.toString() + QLatin1Char('%') : percentualLucro(c.novo, custo);
    if (!p.custo && p.clienteMais) {
        c.clienteMais = venda;
        c.lucroClienteMais = percentualLucro(venda, custo);
    }
    return c;
}

ResultadoReajuste gravarReajuste(App& app, const ParametrosReajuste& p, const QString& autorizacao,
                                 const std::vector<ItemReajuste>& itens) {
    ResultadoReajuste r;
    Database& db = app.mercado();
    const QDateTime agora = app.clock().now();
    // Column names come from this fixed list only.
    QString sets;
    if (!p.promocao)
        sets += p.custo ? QStringLiteral("PRECOCOMPRA = ?, ") : QStringLiteral("PRECOVENDA = ?, ");
    sets += QStringLiteral("PERCENTUALLUCRO = ?, AUTORIZACAO = ?, ");
    if (p.promocao) sets += QStringLiteral("PRECOPROMOCAO = ?, PROMOCAOATIVA = 1, ");
    const bool clienteMais = p.clienteMais && !p.custo;
    if (clienteMais) sets += QStringLiteral("CLIENTE_MAIS = ?, ");
    sets += atribuicaoAlteracao(Alteracao::SemEtiquetas);
    const QString textoAuditoria = p.custo ? QStringLiteral("Alteração do preco de custo ")
                                           : QStringLiteral("Alteração do preco de venda ");
    try {
        // Declared before the transaction, so that they go after its rollback on failure.
        QSqlQuery ler = db.prepare(
            QStringLiteral("SELECT DESCRICAO, FORNECEDOR FROM PRODUTOS WHERE COD_PRODUTO = ?"));
        QSqlQuery gravar = db.prepare(QStringLiteral("UPDATE PRODUTOS SET ") + sets +
                                      QStringLiteral(" WHERE COD_PRODUTO = ?"));
        ficha::Historicos historicos(db);
        Transaction t(db);
        QStringList auditoria;
        auditoria.reserve(qsizetype(itens.size()));
        for (const ItemReajuste& i : itens) {
            ler.addBindValue(i.codigo);
            runPrepared(ler);
            if (!ler.next()) {
                ++r.ausentes;
                continue;
            }
            const QString descricao = ler.value(0).toString();
            const QString fornecedor = ler.value(1).toString();
            ler.finish();

            if (!p.promocao) gravar.addBindValue(i.novo.toDb());
            gravar.addBindValue(i.percentualLucro);
            // Written for every product, also when nobody was asked: empty, never null.
            gravar.addBindValue(autorizacao.isEmpty() ? QStringLiteral("") : autorizacao);
            if (p.promocao) gravar.addBindValue(i.novo.toDb());
            if (clienteMais) gravar.addBindValue(i.clienteMais.toDb());
            gravar.addBindValue(i.codigo);
            runPrepared(gravar);

            if (!p.custo) historicos.venda(i.codigo, i.novo, agora);
            historicos.precos({i.codigo, descricao, fornecedor, i.venda, i.custo,
                               p.custo ? i.venda : i.novo, p.custo ? i.novo : i.custo},
                              agora);
            auditoria << textoAuditoria + i.rotulo;
            ++r.gravados;
        }
        // The audit file cannot roll back: it is written last, and its failure undoes the rest.
        if (!auditoria.isEmpty() && !gravar_auditoria(app, auditoria)) {
            r.gravados = 0;
            return r;
        }
        t.commit();
        r.ok = true;
    } catch (const DbError& e) {
        r.gravados = 0;
        r.erro = e.message();
    }
    return r;
}

} // namespace kv
