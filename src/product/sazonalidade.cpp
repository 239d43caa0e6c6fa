#include "product/sazonalidade.h"

#include "platform/db.h"
#include "platform/pesquisa_texto.h"

#include <QSqlQuery>
#include <algorithm>
#include <numeric>
#include <vector>

namespace kv {

QStringList listaSazonalidades(Database& db) {
    QStringList nomes;
    QSqlQuery q = db.query(QStringLiteral("SELECT DESCRICAO_DA_SAZONALIDADE FROM SAZONALIDADE "
                                          "ORDER BY SEQUENCIA"));
    while (proximaLinha(q))
        nomes << q.value(0).toString().trimmed();
    return nomes;
}

QString textoSazonalidades(const QStringList& nomes) {
    QString texto;
    for (const QString& n : nomes)
        texto += n.trimmed() + QLatin1Char('-');
    return texto;
}

namespace {

bool mesmoNome(const QString& a, const QString& b) {
    return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}

} // namespace

QStringList nomesSazonalidades(const QString& texto, const QStringList& conhecidas) {
    QStringList lista;
    for (const QString& c : conhecidas)
        if (!c.trimmed().isEmpty()) lista << c.trimmed();
    std::sort(lista.begin(), lista.end(),
              [](const QString& a, const QString& b) { return a.size() > b.size(); });
    const QString t = texto.trimmed();
    QStringList nomes;
    qsizetype i = 0;
    while (i < t.size()) {
        qsizetype fim = -1;
        for (const QString& c : lista) {
            const qsizetype f = i + c.size();
            if (f <= t.size() && (f == t.size() || t.at(f) == QLatin1Char('-')) &&
                QStringView(t).mid(i, c.size()).compare(c, Qt::CaseInsensitive) == 0) {
                fim = f;
                break;
            }
        }
        if (fim < 0) {
            fim = t.indexOf(QLatin1Char('-'), i);
            if (fim < 0) fim = t.size();
        }
        const QString nome = t.mid(i, fim - i).trimmed();
        if (!nome.isEmpty()) nomes << nome;
        i = fim + 1;
    }
    return nomes;
}

bool temSazonalidade(const QString& texto, const QString& nome, const QStringList& conhecidas) {
    if (nome.trimmed().isEmpty()) return false;
    const QStringList nomes = nomesSazonalidades(texto, conhecidas + QStringList{nome});
    return std::any_of(nomes.begin(), nomes.end(),
                       [&nome](const QString& n) { return mesmoNome(n, nome); });
}

std::optional<QString> textoLegivel(const QStringList& nomes, const QStringList& conhecidas) {
    // Orders are tried from the one given; a handful of names has few, and a choice that none
    // of so many can hold is refused.
    constexpr int kOrdensTentadas = 5040;
    const auto mesmos = [](QStringList a, QStringList b) {
        if (a.size() != b.size()) return false;
        for (QStringList* l : {&a, &b})
            for (QString& n : *l)
                n = n.trimmed().toUpper();
        a.sort();
        b.sort();
        return a == b;
    };
    std::vector<int> ordem(static_cast<std::size_t>(nomes.size()));
    std::iota(ordem.begin(), ordem.end(), 0);
    int tentadas = 0;
    do {
        QStringList emOrdem;
        for (const int i : ordem)
            emOrdem << nomes.at(i);
        const QString texto = textoSazonalidades(emOrdem);
        if (mesmos(nomesSazonalidades(texto, conhecidas), nomes)) return texto;
    } while (++tentadas < kOrdensTentadas && std::next_permutation(ordem.begin(), ordem.end()));
    return std::nullopt;
}

QString mensagemSazonalidadesIlegiveis(const QStringList& nomes) {
    return QStringLiteral(
               "As sazonalidades %1 não podem ser gravadas juntas: o texto gravado seria "
               "lido como outra sazonalidade. Nada foi gravado.")
        .arg(nomes.join(QStringLiteral(", ")));
}

std::optional<QString> textoEscolhido(const QString& lida, const QStringList& conhecidas,
                                      const QStringList& escolhidas) {
    QStringList nomes;
    for (const QString& c : conhecidas)
        if (escolhidas.contains(c)) nomes << c;
    for (const QString& n : nomesSazonalidades(lida, conhecidas))
        if (std::none_of(conhecidas.begin(), conhecidas.end(),
                         [&n](const QString& c) { return mesmoNome(c, n); }))
            nomes << n;
    return textoLegivel(nomes, conhecidas);
}

QString condicaoContemSazonalidades(const QStringList& nomes, QVariantList& params,
                                    const QString& coluna) {
    QStringList ou;
    for (const QString& n : nomes) {
        if (n.trimmed().isEmpty()) continue;
        // Each form UPPER may have given the name's letters.
        for (const QString& forma : formasMaiusculas(n.trimmed())) {
            ou << QStringLiteral("UPPER(%1) LIKE ? ESCAPE '\\'").arg(coluna);
            params << QStringLiteral("%") + literalLike(forma) + QStringLiteral("%");
        }
    }
    if (ou.isEmpty()) return {};
    return QStringLiteral("((") + ou.join(QStringLiteral(") OR (")) + QStringLiteral("))");
}

bool temAlgumaSazonalidade(const QString& texto, const QStringList& nomes,
                           const QStringList& conhecidas) {
    return std::any_of(nomes.begin(), nomes.end(),
                       [&](const QString& n) { return temSazonalidade(texto, n, conhecidas); });
}

QString condicaoTemSazonalidades(Database& db, const QString& tabela, const QStringList& nomes,
                                 const QStringList& conhecidas, QVariantList& params,
                                 const QString& coluna) {
    QVariantList largos;
    const QString largo = condicaoContemSazonalidades(nomes, largos, coluna);
    if (largo.isEmpty()) return {};
    // A store holds few season texts, however many rows carry them: the rows are then picked by
    // the texts themselves, which the reader alone can read.
    QStringList marcas;
    QSqlQuery q = db.query(QStringLiteral("SELECT DISTINCT %1 FROM %2 WHERE %1 <> '' AND %3")
                               .arg(coluna, tabela, largo),
                           largos);
    while (proximaLinha(q)) {
        const QString texto = q.value(0).toString();
        if (!temAlgumaSazonalidade(texto, nomes, conhecidas)) continue;
        marcas << QStringLiteral("?");
        params << texto;
    }
    if (marcas.isEmpty()) return QStringLiteral("1 = 0");
    return QStringLiteral("%1 IN (%2)").arg(coluna, marcas.join(QStringLiteral(", ")));
}

void gravarSazonalidades(Database& db, const QString& codigo, const QString& texto) {
    db.exec(QStringLiteral("UPDATE PRODUTOS SET SAZONALIDADE = ? WHERE COD_PRODUTO = ?"),
            {texto, codigo.trimmed()});
}

bool trocarSazonalidades(Database& db, const QString& codigo, const QString& lida,
                         const QString& texto) {
    return db.execCount(QStringLiteral("UPDATE PRODUTOS SET SAZONALIDADE = ? WHERE COD_PRODUTO = ? "
                                       "AND COALESCE(TRIM(SAZONALIDADE), '') = ?"),
                        {texto, codigo.trimmed(), lida.trimmed()}) > 0;
}

int removerSazonalidades(Database& db, const QStringList& nomes, QStringList* alterados,
                         QStringList* deixados) {
    if (nomes.isEmpty()) return 0;
    const QStringList conhecidas = listaSazonalidades(db) + nomes;
    QVariantList params;
    const QString condicao = condicaoContemSazonalidades(nomes, params);
    Transaction t(db);
    struct Mudanca {
        QString codigo, lida, texto;
    };
    std::vector<Mudanca> mudancas;
    {
        QSqlQuery q = db.query(QStringLiteral("SELECT COD_PRODUTO, SAZONALIDADE FROM PRODUTOS "
                                              "WHERE %1 ORDER BY COD_PRODUTO")
                                   .arg(condicao),
                               params);
        while (proximaLinha(q)) {
            const QStringList lidos = nomesSazonalidades(q.value(1).toString(), conhecidas);
            QStringList ficam;
            for (const QString& n : lidos)
                if (std::none_of(nomes.begin(), nomes.end(),
                                 [&n](const QString& r) { return mesmoNome(n, r); }))
                    ficam << n;
            // The search is wider than the reader: a text that holds none of the names is
            // neither written nor counted.
            if (ficam.size() == lidos.size()) continue;
            const std::optional<QString> texto = textoLegivel(ficam, conhecidas);
            if (!texto) throw DbError(mensagemSazonalidadesIlegiveis(ficam));
            mudancas.push_back({q.value(0).toString(), q.value(1).toString(), *texto});
        }
    }
    // A product another machine changed since the read keeps that machine's seasons.
    QStringList gravados, mudadosFora;
    for (const Mudanca& m : mudancas)
        (trocarSazonalidades(db, m.codigo, m.lida, m.texto) ? gravados : mudadosFora)
            << m.codigo.trimmed();
    t.commit();
    if (alterados) *alterados << gravados;
    if (deixados) *deixados << mudadosFora;
    return static_cast<int>(gravados.size());
}

} // namespace kv
