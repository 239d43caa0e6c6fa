#include "stock/quantidade_atual.h"

#include "common/periodo.h"
#include "platform/db.h"
#include "platform/money.h"
#include "platform/numero_digitado.h"
#include "platform/pesquisa_texto.h"
#include "platform/quantity.h"
#include "product/estoque_movimento.h"
#include "product/ficha_interno.h"
#include "product/ficha_produto.h"
#include "product/flags.h"
#include "registers/cadastros.h"
#include "startup/app.h"
#include "startup/audit.h"
#include "startup/journal.h"
#include "startup/utilities.h"
#include "stock/conflito_estoque.h"

#include <QDate>
#include <QSqlQuery>
#include <cmath>

namespace kv {

namespace {

// The two journal reasons of the negative-stock corrections and the one of a stock typed in.
const QString kMotivoZerar = QStringLiteral("ZERAR NEGATIVOS");
const QString kMotivoInverter = QStringLiteral("INVERTE NEGATIVOS");
const QString kMotivoEdicao = QStringLiteral("ALTERACAO NA LISTAGEM");

bool cabeNaAcao(AcaoLote acao, double estoque) {
    const double e = arredondarQuantidade(estoque);
    return acao == AcaoLote::ExcluirZerados || acao == AcaoLote::DesativarZerados ? e == 0 : e < 0;
}

} // namespace

ConsultaQuantidade consultaQuantidadeAtual(const FiltroQuantidade& f) {
    ConsultaQuantidade c;
    c.sql = QStringLiteral("SELECT p.COD_PRODUTO, p.DIGITO, p.DESCRICAO, p.ESTOQUEATUAL, "
                           "p.ETIQUETAS, p.GRUPO, p.PRECOCOMPRA, p.PRECOVENDA, p.PRECOPROMOCAO");
    if (f.ultimasVendas)
        c.sql += QStringLiteral(", (SELECT MAX(d.DATA) FROM DESEMPENHO d "
                                "WHERE d.COD_PRODUTO = p.COD_PRODUTO) AS ULTIMA_VENDA");
    c.sql += QStringLiteral(" FROM PRODUTOS p");
    QStringList condicoes;
    if (f.semZerados) condicoes << QStringLiteral("p.ESTOQUEATUAL > 0");
    if (f.negativas) condicoes << QStringLiteral("p.ESTOQUEATUAL < 0");
    if (!f.grupo.isEmpty()) {
        condicoes << QStringLiteral("p.GRUPO = ?");
        c.parametros << f.grupo;
    }
    if (!condicoes.isEmpty()) c.sql += QStringLiteral(" WHERE ") + condicoes.join(" AND ");
    c.sql += QStringLiteral(" ORDER BY p.COD_PRODUTO");
    return c;
}

QString textoEstoqueListagem(const QVariant& estoque) {
    const double e = arredondarQuantidade(estoque.toDouble());
    if (e == std::trunc(e)) return QString::number(e, 'f', 0);
    return QString::number(e, 'f', 3);
}

LinhaQuantidade linhaQuantidadeAtual(const QSqlQuery& r, bool ultimasVendas) {
    LinhaQuantidade l;
    const Money promocao = Money::fromDb(r.value(8));
    l.promocao = promocao > Money();
    l.celulas = {r.value(0).toString() + QLatin1Char('-') + r.value(1).toString(),
                 r.value(2).toString(),
                 textoEstoqueListagem(r.value(3)),
                 QString::number(r.value(4).toLongLong()),
                 r.value(5).toString(),
                 Money::fromDb(r.value(6)).toString(2),
                 (l.promocao ? promocao : Money::fromDb(r.value(7))).toString(2)};
    if (ultimasVendas) l.celulas << dataNaTela(r.value(9).toString(), r.value(9).toString());
    return l;
}

std::optional<QString> grupoCadastrado(Database& db, const QString& texto) {
    QVariantList valores;
    const QVariant d =
        db.scalar(QStringLiteral("SELECT DESCRICAO FROM GRUPOS WHERE ") +
                      condicaoIgual(QStringLiteral("DESCRICAO"), texto.trimmed(), valores) +
                      QStringLiteral(" LIMIT 1"),
                  valores);
    if (!d.isValid() || d.isNull()) return std::nullopt;
    return d.toString();
}

ResultadoEdicao gravarLinhaQuantidade(App& app, const EdicaoQuantidade& e) {
    ResultadoEdicao r;
    if (!podeGravarFicha(app.state)) {
        r.desfecho = DesfechoEdicao::SemDireito;
        return r;
    }
    const NumeroDigitado lido = lerNumeroDigitado(
        e.estoque, {QStringLiteral("Quantidade"), TipoNumero::Quantidade, true, true});
    if (!lido.ok()) {
        r.desfecho = DesfechoEdicao::EstoqueInvalido;
        r.erro = lido.erro;
        return r;
    }
    Database& db = app.mercado();
    const QVariantList antes =
        db.linha(QStringLiteral("SELECT GRUPO FROM PRODUTOS WHERE COD_PRODUTO = ?"), {e.codigo});
    if (antes.isEmpty()) {
        r.desfecho = DesfechoEdicao::SemProduto;
        return r;
    }
    // A group the product already has stays, registered or not: only a new one is checked.
    r.grupo = e.grupo.trimmed();
    if (!r.grupo.isEmpty() && r.grupo != antes.at(0).toString().trimmed()) {
        const std::optional<QString> grupo = grupoCadastrado(db, e.grupo);
        if (!grupo) {
            r.desfecho = DesfechoEdicao::GrupoNaoCadastrado;
            return r;
        }
        r.grupo = *grupo;
    }
    const double estoque = arredondarQuantidade(lido.valor);
    QString descricao = e.descricao;
    descricao.truncate(tamanhoColuna(QStringLiteral("PRODUTOS"), QStringLiteral("DESCRICAO")));

    AnexoMovimentacao journal(db, caminhoMovimentacao(app.paths()));
    Transaction t(db);
    // The row as it stands when the change is written: still as listed, and the stock before
    // for the journal.
    const QString lerLinha =
        QStringLiteral("SELECT DESCRICAO, ESTOQUEATUAL, GRUPO FROM PRODUTOS WHERE COD_PRODUTO = ?");
    const QVariantList guardada = db.linha(lerLinha, {e.codigo});
    if (guardada.isEmpty()) {
        r.desfecho = DesfechoEdicao::SemProduto;
        return r;
    }
    const auto outraMaquina = [&r](const QVariantList& linha) {
        r.desfecho = DesfechoEdicao::Alterado;
        r.descricao = linha.at(0).toString();
        r.estoque = textoEstoqueListagem(linha.at(1));
        r.grupo = linha.at(2).toString();
        return r;
    };
    if (guardada.at(0).toString() != e.descricao_lida ||
        textoEstoqueListagem(guardada.at(1)) != e.estoque_lido ||
        guardada.at(2).toString() != e.grupo_lido)
        return outraMaquina(guardada);
    const QVariant atual = guardada.at(1);
    QVariantList params{descricao, estoque, r.grupo, e.codigo};
    // One statement each: the conditions add their values to `params` in their order.
    QString ainda = condicaoAindaIgual(QStringLiteral("DESCRICAO"), guardada.at(0), params);
    ainda += condicaoAindaIgual(QStringLiteral("ESTOQUEATUAL"), atual, params);
    ainda += condicaoAindaIgual(QStringLiteral("GRUPO"), guardada.at(2), params);
    if (db.execCount(QStringLiteral("UPDATE PRODUTOS SET DESCRICAO = ?, ESTOQUEATUAL = ?, "
                                    "GRUPO = ? WHERE COD_PRODUTO = ?") +
                         ainda,
                     params) == 0) {
        // Written by another machine between the read and the UPDATE (the server locks no row
        // on a read), or deleted.
        const QVariantList agora = db.linha(lerLinha, {e.codigo});
        if (agora.isEmpty()) {
            r.desfecho = DesfechoEdicao::SemProduto;
            return r;
        }
        return outraMaquina(agora);
    }
    marcarAlteracao(db, e.codigo, Alteracao::SemEtiquetas);
    const double anterior = arredondarQuantidade(atual.toDouble());
    acompanharDivisao(db, estoqueDividido(app.state), e.codigo, anterior, estoque);
    if (anterior != estoque || atual.isNull()) {
        journal.registrar({e.codigo, descricao, anterior, estoque, kMotivoEdicao,
                           app.state.codigo_operador, QString::fromLatin1(kOrigemListagemEstoque),
                           kMovimentacaoDefinir},
                          app.clock().today());
        r.movido = true;
    }
    if (!gravar_auditoria(app, QStringLiteral("Alteração do Produto ") + e.grupo))
        throw DbError(QStringLiteral("auditoria não gravada"));
    t.commit();
    r.descricao = descricao;
    r.estoque = textoEstoqueListagem(estoque);
    return r;
}

ResultadoLoteQuantidade aplicarLote(App& app, AcaoLote acao,
                                    const std::vector<LinhaLoteQuantidade>& linhas) {
    ResultadoLoteQuantidade r;
    if (!podeExcluirFicha(app.state)) {
        r.semDireito = true;
        return r;
    }
    Database& db = app.mercado();
    const bool zerados = acao == AcaoLote::ExcluirZerados || acao == AcaoLote::DesativarZerados;
    std::optional<AnexoMovimentacao> journal;
    if (!zerados) journal.emplace(db, caminhoMovimentacao(app.paths()));
    const QString copia =
        acao == AcaoLote::DesativarZerados ? ficha::copiaParaInativos(db) : QString();
    const QDate hoje = app.clock().today();

    Transaction t(db);
    QStringList auditoria;
    for (const LinhaLoteQuantidade& l : linhas) {
        if (!cabeNaAcao(acao, valorNumerico(l.estoque))) continue;
        const QString& codigo = l.codigo;
        const QVariantList p = db.linha(
            QStringLiteral("SELECT ESTOQUEATUAL, DESCRICAO FROM PRODUTOS WHERE COD_PRODUTO = ?"),
            {codigo});
        if (p.isEmpty()) continue; // gone since the listing: nothing left to correct
        const double estoque = arredondarQuantidade(p.at(0).toDouble());
        const QString descricao = p.at(1).toString();
        // Held while its stock is still the one read, which the action was decided on.
        if (!cabeNaAcao(acao, estoque) ||
            !produtoAindaIgual(db, codigo, QStringLiteral("ESTOQUEATUAL"), p.at(0))) {
            r.mudados << codigo;
            continue;
        }
        switch (acao) {
        case AcaoLote::DesativarZerados:
            db.exec(copia + QStringLiteral("WHERE COD_PRODUTO = ?"), {codigo});
            auditoria << codigo + QStringLiteral(" DESATIVADO");
            break;
        case AcaoLote::ExcluirZerados:
            auditoria << QStringLiteral("Exclusão do Produto ") + codigo + QLatin1Char(' ') +
                             descricao;
            break;
        case AcaoLote::ZerarNegativos:
        case AcaoLote::InverterNegativos: {
            const bool inverter = acao == AcaoLote::InverterNegativos;
            const double final = inverter ? -estoque : 0.0;
            journal->registrar({codigo, descricao, estoque, final,
                                inverter ? kMotivoInverter : kMotivoZerar,
                                app.state.codigo_operador,
                                QString::fromLatin1(kOrigemListagemEstoque), kMovimentacaoDefinir},
                               hoje);
            db.exec(QStringLiteral("UPDATE PRODUTOS SET ESTOQUEATUAL = ?, SALAO = 0, DEPOSITO = 0 "
                                   "WHERE COD_PRODUTO = ?"),
                    {final, codigo});
            break;
        }
        }
        if (zerados)
            db.exec(QStringLiteral("DELETE FROM PRODUTOS WHERE COD_PRODUTO = ?"), {codigo});
        ++r.feitos;
    }
    // The audit file cannot join the transaction: written just before the commit, and a
    // failure undoes the whole action.
    if (!auditoria.isEmpty() && !gravar_auditoria(app, auditoria))
        throw DbError(QStringLiteral("auditoria não gravada"));
    t.commit();
    return r;
}

} // namespace kv
