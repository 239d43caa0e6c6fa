#include "registers/reativacao.h"

#include "common/conflito.h"
#include "platform/db.h"
#include "platform/money.h"
#include "product/estoque_movimento.h"
#include "product/ficha_interno.h"
#include "product/flags.h"
#include "startup/app.h"
#include "startup/audit.h"

#include <QSet>
#include <QSqlQuery>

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
        todas = db.columns(QStringLiteral("PRODUTOS_INATIVOS"));
        QStringList maiusculas;
        for (const QString& c : todas)
            maiusculas << c.toUpper();
        for (const QString& c :
             QString::fromLatin1(kColunasListadasInativo).split(QLatin1Char(',')))
            listadas << int(maiusculas.indexOf(c.trimmed()));
        QStringList nomes, marcas;
        for (const QString& c : colunasComuns(db)) {
            nomes << quoteIdentifier(c);
            marcas << QStringLiteral("?");
            origem << int(maiusculas.indexOf(c.toUpper()));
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
        if (codigo < 0) throw DbError(QStringLiteral("PRODUTOS_INATIVOS sem COD_PRODUTO"));
        QStringList todosNomes, todasMarcas;
        for (const QString& c : todas) {
            todosNomes << quoteIdentifier(c);
            todasMarcas << QStringLiteral("?");
        }
        leitura = QStringLiteral("SELECT %1 FROM PRODUTOS_INATIVOS WHERE COD_PRODUTO IN (?, ?)")
                      .arg(todosNomes.join(QStringLiteral(", ")));
        devolucao =
            QStringLiteral("INSERT INTO PRODUTOS_INATIVOS (%1) VALUES (%2)")
                .arg(todosNomes.join(QStringLiteral(", ")), todasMarcas.join(QStringLiteral(", ")));
        insercao = QStringLiteral("INSERT INTO PRODUTOS (%1) VALUES (%2)")
                       .arg(nomes.join(QStringLiteral(", ")), marcas.join(QStringLiteral(", ")));
    }

    // An inactive row as the listing shows it.
    QStringList mostrado(const QVariantList& linha) const {
        return textosInativo([&](int i) {
            const int j = listadas.at(i);
            return j < 0 ? QVariant() : linha.at(j);
        });
    }
    // An inactive row's values for the PRODUTOS row, in the insertion's order.
    QVariantList produto(const QVariantList& linha) const {
        QVariantList v;
        v.reserve(origem.size());
        for (int j : origem)
            v << linha.at(j);
        return v;
    }

    static QString texto(const QVariantList& v, int i) {
        return i < 0 ? QString() : v.at(i).toString();
    }
    static Money dinheiro(const QVariantList& v, int i) {
        return i < 0 ? Money() : Money::fromDb(v.at(i));
    }

    QStringList todas;   // PRODUTOS_INATIVOS' columns
    QList<int> listadas; // where the listed columns are among them
    QList<int> origem;   // where each column of the insertion is among them
    QString leitura;
    QString devolucao; // an inactive row written back as it was read
    QString insercao;
    int codigo = -1;
    int descricao = -1;
    QList<int> estoques; // the stock and the two places it is split into
    int custo = -1;
    int venda = -1;
    int unidade = -1;
};

// Every inactive row of a code, all its columns. The table has no key, and a code can have a
// row per deactivation (or one kept while the catalogue held the code too).
QList<QVariantList> linhasInativas(Database& db, const Copia& copia, const QVariantList& formas) {
    QSqlQuery q = db.query(copia.leitura, formas);
    QList<QVariantList> linhas;
    while (proximaLinha(q)) {
        QVariantList valores;
        valores.reserve(copia.todas.size());
        for (int i = 0; i < copia.todas.size(); ++i)
            valores << q.value(i);
        linhas << std::move(valores);
    }
    return linhas;
}

} // namespace

QStringList textosInativo(const std::function<QVariant(int)>& valor) {
    const auto texto = [&valor](int i) { return valor(i).toString().trimmed(); };
    return {texto(0) + QLatin1Char('-') + texto(1),
            texto(2),
            Money::fromDb(valor(3)).toString(),
            texto(4),
            texto(5),
            texto(6),
            texto(7)};
}

ResultadoReativacao reativarProdutos(App& app, const QStringList& codigos, bool entradaNfiscal) {
    QList<InativoEscolhido> escolhidos;
    for (const QString& c : codigos)
        escolhidos << InativoEscolhido{c, {}};
    return reativarInativos(app, escolhidos, entradaNfiscal);
}

ResultadoReativacao reativarInativos(App& app, const QList<InativoEscolhido>& escolhidos,
                                     bool entradaNfiscal) {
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
        for (qsizetype e = 0; e < escolhidos.size(); ++e) {
            const InativoEscolhido& escolhido = escolhidos.at(e);
            atual = escolhido.codigo.trimmed();
            if (atual.isEmpty()) continue;
            const QVariantList formas = ficha::formasDoCodigo(atual);
            const QString chave = formas.constFirst().toString() + QLatin1Char('|') +
                                  escolhido.mostrado.join(QLatin1Char('|'));
            if (vistos.contains(chave)) continue;
            vistos.insert(chave);
            const QList<QVariantList> linhas = linhasInativas(db, copia, formas);
            if (linhas.isEmpty()) {
                r.jaReativados << atual;
                continue;
            }
            qsizetype escolhida = -1;
            if (escolhido.mostrado.isEmpty()) {
                if (linhas.size() > 1) {
                    r.varios << Copia::texto(linhas.constFirst(), copia.origem.at(copia.codigo));
                    continue;
                }
                escolhida = 0;
            } else {
                for (qsizetype i = 0; i < linhas.size() && escolhida < 0; ++i)
                    if (copia.mostrado(linhas.at(i)) == escolhido.mostrado) escolhida = i;
                if (escolhida < 0) {
                    r.alterados << atual;
                    continue;
                }
            }
            QVariantList valores = copia.produto(linhas.at(escolhida));
            const QString guardado = Copia::texto(valores, copia.codigo);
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
                valores[i] = 0.0;
            db.exec(copia.insercao, valores);
            marcarAlteracao(db, guardado, Alteracao::SemEtiquetas);
            // With no key to remove one row by, the code's rows go and the others are written
            // back as read; a row added or removed meanwhile fails the count.
            if (db.execCount(QStringLiteral("DELETE FROM PRODUTOS_INATIVOS WHERE COD_PRODUTO IN "
                                            "(?, ?)"),
                             formas) != linhas.size())
                throw DbError(mensagemOutraMaquina());
            for (qsizetype i = 0; i < linhas.size(); ++i)
                if (i != escolhida) db.exec(copia.devolucao, linhas.at(i));
            if (entradaNfiscal) {
                LinhaNfiscal l;
                l.cod_produto = guardado;
                l.descricao = Copia::texto(valores, copia.descricao);
                l.qtd = 0;
                l.preco_custo = Copia::dinheiro(valores, copia.custo);
                l.preco_final = Copia::dinheiro(valores, copia.venda);
                l.unidade = Copia::texto(valores, copia.unidade);
                l.entrada = app.clock().today();
                gravarLinhaNfiscal(db, l);
            }
            r.reativados << guardado;
            r.trazidos << int(e);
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
