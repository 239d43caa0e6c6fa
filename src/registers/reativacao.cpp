#include "registers/reativacao.h"

#include "platform/db.h"
#include "platform/money.h"
#include "product/estoque_movimento.h"
#include "product/ficha_interno.h"
#include "product/flags.h"
#include "startup/app.h"
#include "startup/audit.h"

#include <QSet>
#include <QSqlQuery>
#include <optional>

namespace kv {

namespace {

// The columns both tables have, named as PRODUTOS names them, so that the copy takes every
// column by name whatever order or extra columns either table has.
QStringList colunasComuns(Database& db) {
    QStringList inativos;
    for (const QString& c : db.columns(QStringLiteral("PRODUTOS_INATIVOS")))
        inativos << c.toUpper();
    QStringList comuns;
    for (const QString& c : db.columns(QStringLiteral("PRODUTOS")))
        if (inativos.contains(c.toUpper())) comuns << c;
    return comuns;
}

// The statements of one run, made once for every code.
struct Copia {
    explicit Copia(Database& db) {
        QStringList nomes, marcas;
        for (const QString& c : colunasComuns(db)) {
            nomes << quoteIdentifier(c);
            marcas << QStringLiteral("?");
            const QString n = c.toUpper();
            if (n == QLatin1String("COD_PRODUTO"))
                codigo = int(nomes.size()) - 1;
            else if (n == QLatin1String("DESCRICAO"))
                descricao = int(nomes.size()) - 1;
            else if (n == QLatin1String("ESTOQUEATUAL") || n == QLatin1String("SALAO") ||
                     n == QLatin1String("DEPOSITO"))
                estoques << int(nomes.size()) - 1;
            else if (n == QLatin1String("PRECOCOMPRA"))
                custo = int(nomes.size()) - 1;
            else if (n == QLatin1String("PRECOVENDA"))
                venda = int(nomes.size()) - 1;
            else if (n == QLatin1String("UNIDADE"))
                unidade = int(nomes.size()) - 1;
        }
        colunas = int(nomes.size());
        if (codigo < 0) throw DbError(QStringLiteral("PRODUTOS_INATIVOS sem COD_PRODUTO"));
        const QString lista = nomes.join(QStringLiteral(", "));
        leitura = QStringLiteral("SELECT %1 FROM PRODUTOS_INATIVOS WHERE COD_PRODUTO IN (?, ?)")
                      .arg(lista);
        insercao = QStringLiteral("INSERT INTO PRODUTOS (%1) VALUES (%2)")
                       .arg(lista, marcas.join(QStringLiteral(", ")));
    }

    static QString texto(const QVariantList& v, int i) {
        return i < 0 ? QString() : v.at(i).toString();
    }
    static Money dinheiro(const QVariantList& v, int i) {
        return i < 0 ? Money() : Money::fromDb(v.at(i));
    }

    QString leitura;
    QString insercao;
    int colunas = 0;
    int codigo = -1;
    int descricao = -1;
    QList<int> estoques; // the stock and the two places it is split into
    int custo = -1;
    int venda = -1;
    int unidade = -1;
};

// The inactive row to bring back. The table has no key and a code deactivated more than once
// has a row per deactivation: the last one read is taken, which is the latest written on the
// files (their code index keeps rows of one code in insertion order).
std::optional<QVariantList> linhaInativa(Database& db, const Copia& copia,
                                         const QVariantList& formas) {
    QSqlQuery q = db.query(copia.leitura, formas);
    std::optional<QVariantList> ultima;
    while (proximaLinha(q)) {
        QVariantList valores;
        valores.reserve(copia.colunas);
        for (int i = 0; i < copia.colunas; ++i)
            valores << q.value(i);
        ultima = std::move(valores);
    }
    return ultima;
}

} // namespace

ResultadoReativacao reativarProdutos(App& app, const QStringList& codigos, bool entradaNfiscal) {
    ResultadoReativacao r;
    if (!podeGravarFicha(app.state)) {
        r.resultado = semPermissaoFicha();
        return r;
    }
    Database& db = app.mercado();
    QString atual;
    try {
        const Copia copia(db);
        Transaction t(db);
        QStringList auditoria;
        QSet<QString> vistos;
        for (const QString& codigo : codigos) {
            atual = codigo.trimmed();
            if (atual.isEmpty()) continue;
            const QVariantList formas = ficha::formasDoCodigo(atual);
            if (vistos.contains(formas.constFirst().toString())) continue;
            vistos.insert(formas.constFirst().toString());
            std::optional<QVariantList> valores = linhaInativa(db, copia, formas);
            if (!valores) {
                r.jaReativados << atual;
                continue;
            }
            const QString guardado = Copia::texto(*valores, copia.codigo);
            // The active product is not touched, and the inactive row stays so that its data
            // is not lost: the operator decides what to do with it.
            if (db.scalar(QStringLiteral("SELECT 1 FROM PRODUTOS WHERE COD_PRODUTO IN (?, ?)"),
                          formas)
                    .isValid()) {
                r.conflitos << guardado;
                continue;
            }
            // It comes back with no stock: what it had left the books when it was deactivated.
            // The sales floor and the store-room go too, or they would no longer add up to it.
            for (int i : copia.estoques)
                (*valores)[i] = 0.0;
            db.exec(copia.insercao, *valores);
            marcarAlteracao(db, guardado, Alteracao::SemEtiquetas);
            db.exec(QStringLiteral("DELETE FROM PRODUTOS_INATIVOS WHERE COD_PRODUTO IN (?, ?)"),
                    formas);
            if (entradaNfiscal) {
                LinhaNfiscal l;
                l.cod_produto = guardado;
                l.descricao = Copia::texto(*valores, copia.descricao);
                l.qtd = 0;
                l.preco_custo = Copia::dinheiro(*valores, copia.custo);
                l.preco_final = Copia::dinheiro(*valores, copia.venda);
                l.unidade = Copia::texto(*valores, copia.unidade);
                l.entrada = app.clock().today();
                gravarLinhaNfiscal(db, l);
            }
            r.reativados << guardado;
            auditoria << guardado.trimmed() + QStringLiteral(" ATIVADO");
        }
        if (!auditoria.isEmpty() && !gravar_auditoria(app, auditoria)) {
            r = {};
            r.resultado = auditoriaNaoGravadaFicha();
            return r;
        }
        t.commit();
    } catch (const DbError& e) {
        r = {};
        r.resultado = falhaGravacaoFicha(e, atual);
    }
    return r;
}

} // namespace kv
