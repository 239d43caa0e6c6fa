#include "registers/promocoes.h"

#include "platform/db.h"
#include "platform/pesquisa_texto.h"
#include "platform/quantity.h"
#include "product/ficha_interno.h"
#include "product/flags.h"
#include "startup/app.h"
#include "startup/audit.h"

#include <QSet>

namespace kv {

namespace {

QString textoMargem(double margem) {
    const QString t = QString::number(margem, 'f', 2);
    // A margin that rounds to nothing prints without a sign.
    return t == QLatin1String("-0.00") ? QStringLiteral("0.00") : t;
}

} // namespace

QString consultaPromocoes() {
    // Grouped on every column read: identical rows come once.
    return QStringLiteral(
               "SELECT PRECOPROMOCAO, INICIOPROMOCAO, PRECOCOMPRA, COD_PRODUTO, DESCRICAO, "
               "PRECOVENDA, "
               "DIGITO, ESTOQUEATUAL, PROMOCAOATIVA FROM PRODUTOS WHERE PROMOCAOATIVA > 0 "
               "GROUP BY INICIOPROMOCAO, PRECOPROMOCAO, PRECOCOMPRA, COD_PRODUTO, DESCRICAO, "
               "PRECOVENDA, DIGITO, ESTOQUEATUAL, PROMOCAOATIVA ORDER BY ") +
           ordemTexto(QStringLiteral("DESCRICAO")) + QStringLiteral(", COD_PRODUTO");
}

ProdutoEmPromocao produtoEmPromocao(const QSqlQuery& registro) {
    ProdutoEmPromocao p;
    p.promocao = Money::fromDb(registro.value(0));
    p.inicio = QDate::fromString(registro.value(1).toString().trimmed().left(10), Qt::ISODate);
    p.custo = Money::fromDb(registro.value(2));
    p.codigo = registro.value(3).toString().trimmed();
    p.descricao = registro.value(4).toString().trimmed();
    p.venda = Money::fromDb(registro.value(5));
    p.digito = registro.value(6).toString().trimmed();
    p.estoque = arredondarQuantidade(registro.value(7).toDouble());
    return p;
}

QStringList celulasPromocao(const ProdutoEmPromocao& p) {
    return {p.celula(),
            p.descricao,
            p.custo.toString(),
            p.promocao.toString(),
            textoMargem(p.lucroPromocao()),
            p.inicio.isValid() ? p.inicio.toString(QStringLiteral("dd/MM/yyyy")) : QString(),
            p.venda.toString(),
            textoMargem(p.lucroNormal()),
            textoQuantidade(p.estoque)};
}

std::vector<ProdutoEmPromocao> listarPromocoes(Database& db) {
    std::vector<ProdutoEmPromocao> produtos;
    QSqlQuery q = db.query(consultaPromocoes());
    while (proximaLinha(q))
        produtos.push_back(produtoEmPromocao(q));
    return produtos;
}

QString codigoDaCelula(const QString& celula) {
    const qsizetype traco = celula.lastIndexOf(QLatin1Char('-'));
    return (traco > 0 ? celula.left(traco) : celula.left(12)).trimmed();
}

QString textoAuditoriaRetirada(const QString& descricao) {
    return QStringLiteral("Retirou da promoção: ") + descricao.trimmed();
}

PromocaoListada promocaoListada(const QSqlQuery& registro) {
    return {produtoEmPromocao(registro).celula(), Money::fromDb(registro.value(0)),
            registro.value(1).toString()};
}

ResultadoFicha retirarPromocoes(App& app, const std::vector<PromocaoListada>& listadas,
                                QStringList& alteradas) {
    if (!podeGravarFicha(app.state)) return semPermissaoFicha();
    Database& db = app.mercado();
    const QString hoje = ficha::textoData(app.clock().today());
    QString atual;
    QStringList deixadas;
    try {
        // The statements outlive the transaction, so that the server frees them after a rollback.
        QSqlQuery ler = db.prepare(QStringLiteral(
            "SELECT DESCRICAO FROM PRODUTOS WHERE COD_PRODUTO = ? AND PROMOCAOATIVA <> 0"));
        // Only the promotion the operator saw: one restarted or repriced meanwhile stays on.
        QSqlQuery encerrar = db.prepare(
            QStringLiteral("UPDATE PRODUTOS SET FIMPROMOCAO = ?, PROMOCAOATIVA = 0, %1 "
                           "WHERE COD_PRODUTO = ? AND PROMOCAOATIVA <> 0 AND "
                           "COALESCE(PRECOPROMOCAO, 0) = ? AND COALESCE(INICIOPROMOCAO, '') = ?")
                .arg(atribuicaoAlteracao(Alteracao::EtiquetasDevidas)));
        Transaction t(db);
        QStringList auditoria;
        QSet<QString> feitos;
        for (const PromocaoListada& listada : listadas) {
            const QString codigo = codigoDaCelula(listada.celula);
            if (codigo.isEmpty() || feitos.contains(codigo)) continue;
            feitos.insert(codigo);
            atual = codigo;
            ler.bindValue(0, codigo);
            runPrepared(ler);
            const bool achou = proximaLinha(ler);
            const QString descricao = achou ? ler.value(0).toString() : QString();
            ler.finish();
            if (!achou) continue;
            encerrar.bindValue(0, hoje);
            encerrar.bindValue(1, codigo);
            encerrar.bindValue(2, listada.promocao.toDb());
            encerrar.bindValue(3, listada.inicio);
            runPrepared(encerrar);
            if (encerrar.numRowsAffected() > 0)
                auditoria << textoAuditoriaRetirada(descricao);
            else
                deixadas << descricao.trimmed();
        }
        atual.clear();
        if (!auditoria.isEmpty() && !gravar_auditoria(app, auditoria))
            return auditoriaNaoGravadaFicha();
        t.commit();
    } catch (const DbError& e) {
        return falhaGravacaoFicha(e, atual);
    }
    alteradas = deixadas;
    return {};
}

} // namespace kv
