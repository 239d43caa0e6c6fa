#include "product/limites.h"

#include "common/conflito.h"
#include "platform/db.h"
#include "platform/pesquisa_texto.h"
#include "platform/quantity.h"
#include "startup/app.h"

#include <QSqlQuery>
#include <algorithm>

namespace kv {

QString consultaLimites(const QString& grupo, QVariantList& params) {
    params.clear();
    const QString g = grupo.trimmed();
    // Ordered as the expression indexes on the description and on group + description are.
    if (g.isEmpty())
        return QStringLiteral("SELECT COD_PRODUTO, DIGITO, DESCRICAO, PRECO2 FROM PRODUTOS "
                              "ORDER BY ") +
               ordemTexto(QStringLiteral("DESCRICAO"));
    return QStringLiteral("SELECT COD_PRODUTO, DIGITO, DESCRICAO, PRECO2 FROM PRODUTOS WHERE ") +
           condicaoIgual(QStringLiteral("GRUPO"), g, params) + QStringLiteral(" ORDER BY ") +
           ordemTexto(QStringLiteral("DESCRICAO"));
}

std::vector<LimiteProduto> listarLimites(Database& db, const QString& grupo) {
    QVariantList params;
    const QString sql = consultaLimites(grupo, params);
    // The whole catalogue may be listed: its rows are read as they come.
    QSqlQuery q = db.stream(sql, params);
    std::vector<LimiteProduto> linhas;
    while (proximaLinha(q))
        linhas.push_back({q.value(0).toString().trimmed(), q.value(1).toString().trimmed(),
                          q.value(2).toString().trimmed(),
                          arredondarQuantidade(q.value(3).toDouble())});
    return linhas;
}

RegraNumero regraLimite() {
    return {QStringLiteral("Limitado a"), TipoNumero::Quantidade};
}

NumeroDigitado lerLimite(const QString& celula) {
    return lerNumeroDigitado(celula, regraLimite());
}

double limiteGravado(const NumeroDigitado& limite) {
    return arredondarQuantidade(limite.valor);
}

ResultadoFicha gravarLimites(App& app, const std::vector<LimiteDigitado>& linhas) {
    if (!podeGravarFicha(app.state)) return semPermissaoFicha();
    // Every cell is read before anything is written.
    std::vector<double> limites;
    limites.reserve(linhas.size());
    for (const LimiteDigitado& l : linhas) {
        const NumeroDigitado n = lerLimite(l.celula);
        if (!n.ok())
            return recusaFicha(n.erro + QStringLiteral(" (") + l.codigo.trimmed() +
                                   QLatin1Char(')'),
                               Dialogs::Icon::Warning);
        limites.push_back(limiteGravado(n));
    }
    Database& db = app.mercado();
    const LimiteDigitado* atual = nullptr;
    try {
        // Prepared before the transaction, so that a rollback finds no statement to free.
        QSqlQuery gravar =
            db.prepare(QStringLiteral("UPDATE PRODUTOS SET PRECO2 = ? WHERE COD_PRODUTO = ?"));
        QSqlQuery guardado = db.prepare(
            QStringLiteral("SELECT PRECO2, DESCRICAO FROM PRODUTOS WHERE COD_PRODUTO = ?"));
        Transaction t(db);
        QStringList alterados;
        for (std::size_t i = 0; i < linhas.size(); ++i) {
            const LimiteDigitado& l = linhas[i];
            const QString codigo = l.codigo.trimmed();
            atual = &l;
            if (l.lido) {
                // Left as read: another machine's limit stays. Changed: only over the limit
                // read, which the transaction's write lock keeps until the commit.
                if (limites[i] == *l.lido) continue;
                guardado.bindValue(0, codigo);
                runPrepared(guardado);
                const bool existe = proximaLinha(guardado);
                const double agora =
                    existe ? arredondarQuantidade(guardado.value(0).toDouble()) : 0;
                const QString descricao =
                    existe ? guardado.value(1).toString().trimmed() : QString();
                guardado.finish();
                if (!existe || agora != *l.lido) {
                    alterados << (codigo + QLatin1Char(' ') + descricao).trimmed();
                    continue;
                }
            }
            gravar.bindValue(0, limites[i]);
            gravar.bindValue(1, codigo);
            runPrepared(gravar);
            // A limit that lands on no product is never reported as saved.
            if (gravar.numRowsAffected() < 1)
                return recusaFicha(QStringLiteral("O produto %1 não foi encontrado; nenhum limite "
                                                  "foi gravado.")
                                       .arg(codigo),
                                   Dialogs::Icon::Warning);
        }
        atual = nullptr;
        t.commit();
        if (!alterados.isEmpty()) {
            ResultadoFicha r =
                recusaFicha(mensagemOutraMaquinaProdutos() + alterados.join(QLatin1Char('\n')),
                            Dialogs::Icon::Warning);
            r.ok = true;
            r.recarregar = true;
            return r;
        }
    } catch (const DbError& e) {
        return falhaGravacaoFicha(e, atual ? atual->codigo : QString());
    }
    return {};
}

} // namespace kv
