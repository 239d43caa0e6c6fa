#include "finance/relatorio_contabil.h"

#include "common/periodo.h"
#include "finance/despesas.h"
#include "platform/db.h"

#include <QHash>
#include <QSqlQuery>
#include <algorithm>
#include <map>

namespace kv {

namespace {

const QString kIsoContabil = QStringLiteral("yyyy-MM-dd");

// A row as read, with its key to keep rows of one date and account in the order they were
// written.
struct Lida {
    qint64 chave = 0;
    LinhaContabil linha;
};

bool periodoValido(const FiltroContabil& f) {
    return f.de.isValid() && f.ate.isValid() && f.de <= f.ate;
}

// The period as ISO text bounds: from the first day to the day after the last, so that a day
// stored with a time after it still counts.
QVariantList limites(const FiltroContabil& f) {
    return {f.de.toString(kIsoContabil), f.ate.addDays(1).toString(kIsoContabil)};
}

// Each chosen code once, in list order: with the same code twice in the list nothing is listed
// twice.
QStringList codigosDistintos(const QStringList& contas) {
    QStringList codigos;
    for (const QString& c : contas)
        if (!codigos.contains(c)) codigos << c;
    return codigos;
}

void ordenar(std::vector<Lida>& lidas, bool porConta) {
    std::sort(lidas.begin(), lidas.end(), [porConta](const Lida& a, const Lida& b) {
        const LinhaContabil& x = a.linha;
        const LinhaContabil& y = b.linha;
        const QString& x1 = porConta ? x.codigo : x.data;
        const QString& y1 = porConta ? y.codigo : y.data;
        if (const int c = QString::compare(x1, y1); c != 0) return c < 0;
        const QString& x2 = porConta ? x.data : x.codigo;
        const QString& y2 = porConta ? y.data : y.codigo;
        if (const int c = QString::compare(x2, y2); c != 0) return c < 0;
        return a.chave < b.chave;
    });
}

enum class Agrupamento {
    PorDocumento, // date, code, DOCUMENTO (payables)
    PorNome,      // date, code, account name (paid entries, every account)
    PorDescricao  // date, code, entry description, account name (paid entries, one account)
};

// Sorts the rows of one statement, appends them to the detail and their groups, in the same
// order, to the summary. Rows of one date and code lie together once sorted: each such run is
// grouped on its own by the other grouped columns.
void acrescentar(ResultadoContabil& r, std::vector<Lida> lidas, bool porConta,
                 Agrupamento agrupamento) {
    ordenar(lidas, porConta);
    r.detalhe.reserve(r.detalhe.size() + lidas.size());
    // The other grouped columns: DOCUMENTO or the account name, or the entry description and
    // the account name.
    std::map<std::pair<QString, QString>, Money> grupos;
    auto fechar = [&](const LinhaContabil& base) {
        for (const auto& [resto, valor] : grupos) {
            LinhaContabil s;
            s.data = base.data;
            s.codigo = base.codigo;
            if (agrupamento == Agrupamento::PorDescricao) {
                s.descricao = resto.first;
                s.conta = resto.second;
            } else {
                s.conta = resto.first;
            }
            s.valor = valor;
            r.resumo.push_back(s);
            r.totalResumo += valor;
        }
        grupos.clear();
    };
    for (size_t i = 0; i < lidas.size(); ++i) {
        const LinhaContabil& d = lidas[i].linha;
        if (i > 0) {
            const LinhaContabil& anterior = lidas[i - 1].linha;
            if (anterior.data != d.data || anterior.codigo != d.codigo) fechar(anterior);
        }
        if (agrupamento == Agrupamento::PorDescricao)
            grupos[{d.descricao, d.conta}] += d.valor;
        else
            grupos[{d.conta, QString()}] += d.valor;
        r.detalhe.push_back(d);
        r.totalDetalhe += d.valor;
    }
    if (!lidas.empty()) fechar(lidas.back().linha);
}

// LIKE pattern for a text contained anywhere, its own wildcards taken literally ("!" escapes).
QString contendoContabil(const QString& texto) {
    QString t = texto;
    t.replace(QLatin1Char('!'), QStringLiteral("!!"))
        .replace(QLatin1Char('%'), QStringLiteral("!%"))
        .replace(QLatin1Char('_'), QStringLiteral("!_"));
    return QLatin1Char('%') + t + QLatin1Char('%');
}

// Expense-account names by code; the first account of a code shared by two names it, so that
// an entry is never listed twice. A code longer than the list item is also known as the item
// cuts it, the code its payables and their payments carry; an account of that very code wins.
QHash<QString, QString> nomesDasDespesas(Database& db) {
    QHash<QString, QString> nomes;
    std::vector<std::pair<QString, QString>> cortados;
    QSqlQuery q = db.query(QStringLiteral("SELECT CODIGO, DESCRICAO FROM DESPESAS "
                                          "WHERE CODIGO IS NOT NULL ORDER BY ID"));
    while (proximaLinha(q)) {
        const QString codigo = q.value(0).toString();
        if (!nomes.contains(codigo)) nomes.insert(codigo, q.value(1).toString());
        cortados.emplace_back(codigoDoItemDespesa(codigo), q.value(1).toString());
    }
    for (const auto& [codigo, nome] : cortados)
        if (!nomes.contains(codigo)) nomes.insert(codigo, nome);
    return nomes;
}

std::vector<Lida> lerContasPagar(Database& db, const QVariantList& params, bool umaConta) {
    std::vector<Lida> lidas;
    QSqlQuery q = db.stream(consultaContasPagar(umaConta), params);
    while (proximaLinha(q)) {
        Lida l;
        l.chave = q.value(0).toLongLong();
        l.linha.data = q.value(1).toString().left(10);
        l.linha.codigo = q.value(2).toString();
        l.linha.conta = q.value(3).toString();
        l.linha.descricao = q.value(4).toString();
        l.linha.valor = Money::fromDb(q.value(5));
        lidas.push_back(std::move(l));
    }
    return lidas;
}

std::vector<Lida> lerContasPagas(Database& db, const QVariantList& params, bool umaConta,
                                 const QHash<QString, QString>& nomes, const QString& doc) {
    std::vector<Lida> lidas;
    QSqlQuery q = db.stream(consultaContasPagas(umaConta), params);
    while (proximaLinha(q)) {
        const QString codigo = q.value(2).toString();
        const auto nome = nomes.constFind(codigo);
        if (nome == nomes.constEnd()) continue;
        Lida l;
        l.chave = q.value(0).toLongLong();
        l.linha.data = q.value(1).toString().left(10);
        l.linha.codigo = codigo;
        l.linha.conta = *nome;
        l.linha.descricao = q.value(3).toString();
        // LIKE ignores case on SQLite only: the exact wording decides on both engines.
        if (umaConta && !l.linha.descricao.contains(doc)) continue;
        l.linha.valor = Money::fromDb(q.value(4));
        lidas.push_back(std::move(l));
    }
    return lidas;
}

QString valorContabil(Money m) {
    return m.toString();
}

} // namespace

QString consultaContasPagar(bool umaConta) {
    const QString sql = QStringLiteral(
        "SELECT CHAVEPRIMARIA, DATAVENCIMENTO, CODIGO_CONTA, DOCUMENTO, DESCRICAO, VALOR "
        "FROM CPAGAR WHERE BAIXA = 0 AND DATAVENCIMENTO >= ? AND DATAVENCIMENTO < ?");
    return umaConta ? sql + QStringLiteral(" AND CODIGO_CONTA = ?") : sql;
}

QString consultaContasPagas(bool umaConta) {
    const QString sql = QStringLiteral("SELECT ID, DATA, CODIGO_CONTA, DESCRICAO, VALOR FROM FLUXO "
                                       "WHERE DATA >= ? AND DATA < ?");
    return umaConta ? sql + QStringLiteral(" AND CODIGO_CONTA = ? AND DESCRICAO LIKE ? ESCAPE '!'")
                    : sql;
}

ResultadoContabil pesquisarContasPagar(Database& db, const FiltroContabil& f) {
    ResultadoContabil r;
    if (!periodoValido(f)) return r;
    const QVariantList periodo = limites(f);
    if (f.todas) {
        acrescentar(r, lerContasPagar(db, periodo, false), f.porConta, Agrupamento::PorDocumento);
        return r;
    }
    for (const QString& codigo : codigosDistintos(f.contas))
        acrescentar(r, lerContasPagar(db, periodo + QVariantList{codigo}, true), f.porConta,
                    Agrupamento::PorDocumento);
    return r;
}

ResultadoContabil pesquisarContasPagas(Database& db, const FiltroContabil& f) {
    ResultadoContabil r;
    if (!periodoValido(f)) return r;
    const QVariantList periodo = limites(f);
    const QHash<QString, QString> nomes = nomesDasDespesas(db);
    if (f.todas) {
        acrescentar(r, lerContasPagas(db, periodo, false, nomes, {}), f.porConta,
                    Agrupamento::PorNome);
        return r;
    }
    for (const QString& codigo : codigosDistintos(f.contas)) {
        if (!nomes.contains(codigo)) continue;
        const QString doc = QStringLiteral("Doc.") + codigo;
        acrescentar(r,
                    lerContasPagas(db, periodo + QVariantList{codigo, contendoContabil(doc)}, true,
                                   nomes, doc),
                    f.porConta, Agrupamento::PorDescricao);
    }
    return r;
}

std::vector<QStringList> linhasResumoPagar(const ResultadoContabil& r) {
    std::vector<QStringList> linhas;
    linhas.reserve(r.resumo.size() + 1);
    for (const LinhaContabil& l : r.resumo)
        linhas.push_back({dataNaTela(l.data), l.conta, valorContabil(l.valor)});
    linhas.push_back({QString(), QStringLiteral("TOTAL"), valorContabil(r.totalResumo)});
    return linhas;
}

std::vector<QStringList> linhasDetalhePagar(const ResultadoContabil& r) {
    std::vector<QStringList> linhas;
    linhas.reserve(r.detalhe.size() + 1);
    for (const LinhaContabil& l : r.detalhe)
        linhas.push_back({dataNaTela(l.data), l.conta, l.descricao, valorContabil(l.valor)});
    linhas.push_back(
        {QString(), QString(), QStringLiteral("TOTAL"), valorContabil(r.totalDetalhe)});
    return linhas;
}

std::vector<QStringList> linhasResumoPagas(const ResultadoContabil& r) {
    std::vector<QStringList> linhas;
    linhas.reserve(r.resumo.size() + 1);
    for (const LinhaContabil& l : r.resumo)
        linhas.push_back({dataNaTela(l.data), l.codigo, l.conta, valorContabil(l.valor)});
    linhas.push_back({QString(), QString(), QStringLiteral("TOTAL"), valorContabil(r.totalResumo)});
    return linhas;
}

std::vector<QStringList> linhasDetalhePagas(const ResultadoContabil& r) {
    std::vector<QStringList> linhas;
    linhas.reserve(r.detalhe.size() + 1);
    for (const LinhaContabil& l : r.detalhe)
        linhas.push_back(
            {dataNaTela(l.data), l.codigo, l.conta, valorContabil(l.valor), l.descricao});
    linhas.push_back(
        {QString(), QString(), QStringLiteral("TOTAL"), valorContabil(r.totalDetalhe), QString()});
    return linhas;
}

QString nomeFolhaContabil(const QString& de, const QString& ate) {
    return QString(de).remove(QLatin1Char('/')) + QLatin1Char('_') +
           QString(ate).remove(QLatin1Char('/'));
}

QString nomePlanilhaContabil(const QString& prefixo, const QString& de, const QString& ate,
                             const QString& loja) {
    return (prefixo + QString(de).remove(QLatin1Char('/')) + QStringLiteral("_A_") +
            QString(ate).remove(QLatin1Char('/')) + QLatin1Char('_') +
            loja.trimmed().replace(QLatin1Char(' '), QLatin1Char('_')))
        .toLower();
}

} // namespace kv
