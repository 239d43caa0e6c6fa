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

// Whether the last words of `antes` are the first words of `nome` ("PRE-NATAL" and
// "NATAL-ESPECIAL"), neither whole: in a text reading "PRE-NATAL-ESPECIAL-" the reader takes
// `antes` first, and `nome` is not there.
bool sobrepoeInicio(const QString& antes, const QString& nome) {
    const QStringList a = antes.toUpper().split(QLatin1Char('-'));
    const QStringList n = nome.toUpper().split(QLatin1Char('-'));
    for (qsizetype k = 1; k < a.size() && k < n.size(); ++k)
        if (a.mid(a.size() - k) == n.mid(0, k)) return true;
    return false;
}

// Whether `m` is a longer name that holds `nome` whole, or overlaps its start.
bool esconde(const QString& m, const QString& nome) {
    if (mesmoNome(m, nome)) return false;
    const QString dentro = (QLatin1Char('-') + nome + QLatin1Char('-')).toUpper();
    return (QLatin1Char('-') + m + QLatin1Char('-')).toUpper().contains(dentro) ||
           sobrepoeInicio(m, nome);
}

// The names of the list that, standing in a text, hide `nome`'s letters from the search: the
// longer names that hold it whole, the names that overlap its start, and in turn the names that
// hide those. In the order they are taken out of a text: the farthest from `nome` first, as the
// reader, going left to right, takes them before the names they hide; then the longest first.
QStringList nomesQueEscondem(const QString& nome, const QStringList& conhecidas) {
    std::vector<std::pair<int, QString>> achados; // (distance, name)
    QStringList fila = {nome.trimmed()};
    for (int distancia = 1; !fila.isEmpty(); ++distancia) {
        QStringList proximos;
        for (const QString& c : conhecidas) {
            const QString m = c.trimmed();
            if (mesmoNome(m, nome) ||
                std::any_of(achados.begin(), achados.end(),
                            [&m](const auto& a) { return mesmoNome(a.second, m); }))
                continue;
            if (std::any_of(fila.begin(), fila.end(),
                            [&m](const QString& h) { return esconde(m, h); })) {
                achados.emplace_back(distancia, m);
                proximos << m;
            }
        }
        fila = proximos;
    }
    std::stable_sort(achados.begin(), achados.end(), [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first > b.first : a.second.size() > b.second.size();
    });
    QStringList nomes;
    for (const auto& a : achados)
        nomes << a.second;
    return nomes;
}

// A name as the SQL expression below holds it: every "-" doubled and one "-" at each side, so that
// the names standing side by side in a text never share a separator.
QString nomeDobrado(const QString& nome) {
    QString n = nome.trimmed();
    n.replace(QLatin1Char('-'), QStringLiteral("--"));
    return QLatin1Char('-') + n + QLatin1Char('-');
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

QString condicaoSazonalidades(const QStringList& nomes, const QStringList& conhecidas,
                              QVariantList& params, const QString& coluna) {
    QStringList ou;
    for (const QString& n : nomes) {
        // The text in capitals with its separators doubled; the names hiding this one are
        // taken out of it before it is searched. Each is taken out in every form UPPER may
        // have given it.
        QString texto =
            QStringLiteral("'-' || REPLACE(UPPER(TRIM(%1)), '-', '--') || '-'").arg(coluna);
        QVariantList valores;
        for (const QString& m : nomesQueEscondem(n, conhecidas))
            for (const QString& forma : formasMaiusculas(nomeDobrado(m))) {
                texto = QStringLiteral("REPLACE(%1, ?, '--')").arg(texto);
                valores << forma;
            }
        for (const QString& forma : formasMaiusculas(nomeDobrado(n))) {
            ou << texto + QStringLiteral(" LIKE ? ESCAPE '\\'");
            params << valores << QStringLiteral("%") + literalLike(forma) + QStringLiteral("%");
        }
    }
    if (ou.isEmpty()) return {};
    return QStringLiteral("((") + ou.join(QStringLiteral(") OR (")) + QStringLiteral("))");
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

int removerSazonalidades(Database& db, const QStringList& nomes, QStringList* alterados) {
    if (nomes.isEmpty()) return 0;
    const QStringList conhecidas = listaSazonalidades(db) + nomes;
    QVariantList params;
    const QString condicao = condicaoContemSazonalidades(nomes, params);
    Transaction t(db);
    std::vector<std::pair<QString, QString>> mudancas;
    {
        QSqlQuery q = db.query(
            QStringLiteral("SELECT COD_PRODUTO, SAZONALIDADE FROM PRODUTOS WHERE ") + condicao,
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
            mudancas.emplace_back(q.value(0).toString(), *texto);
        }
    }
    for (const auto& [codigo, texto] : mudancas)
        gravarSazonalidades(db, codigo, texto);
    t.commit();
    if (alterados)
        for (const auto& mudanca : mudancas)
            *alterados << mudanca.first.trimmed();
    return static_cast<int>(mudancas.size());
}

} // namespace kv
