#include "invoices/aliquotas.h"

#include "platform/db.h"

#include <QSet>
#include <QSqlQuery>
#include <algorithm>

namespace kv {

namespace {

const QString kColunasAliquota =
    QStringLiteral("SEQUENCIA, CORRESPONDENTE, DESCRICAO, CFOP, CST, CSOSN, ORIGEM");
const QString kColunasImpostos = QStringLiteral("PIS, COFINS, IPI, CFOP, GENERO, CEST, NCM");

QString texto(const QSqlQuery& q, int i) {
    return q.value(i).toString();
}

// A cell as stored: an empty text rather than NULL.
QVariant celula(const QString& s) {
    return s.isNull() ? QStringLiteral("") : s;
}

std::vector<Aliquota> todasAliquotas(Database& db) {
    std::vector<Aliquota> linhas;
    QSqlQuery q = db.query(
        QStringLiteral("SELECT %1 FROM ALIQUOTA ORDER BY SEQUENCIA").arg(kColunasAliquota));
    while (proximaLinha(q))
        linhas.push_back({q.value(0).toInt(), texto(q, 1), texto(q, 2), texto(q, 3), texto(q, 4),
                          texto(q, 5), texto(q, 6)});
    return linhas;
}

void inserir(Database& db, const Aliquota& a) {
    db.exec(QStringLiteral("INSERT INTO ALIQUOTA (%1) VALUES (?, ?, ?, ?, ?, ?, ?)")
                .arg(kColunasAliquota),
            {a.sequencia, celula(a.correspondente), celula(a.descricao), celula(a.cfop),
             celula(a.cst), celula(a.csosn), celula(a.origem)});
}

QVariantList valores(const ImpostosPadrao& i) {
    return {celula(i.pis),    celula(i.cofins), celula(i.ipi), celula(i.cfop),
            celula(i.genero), celula(i.cest),   celula(i.ncm)};
}

} // namespace

bool criarAliquotasVazias(Database& db) {
    const QString contagem = QStringLiteral("SELECT COUNT(*) FROM ALIQUOTA");
    if (db.scalar(contagem).toInt() > 0) return false;
    // Counted again under the write lock, so that two machines do not both add the twelve.
    Transaction t(db);
    if (db.scalar(contagem).toInt() > 0) return false;
    for (int n = 1; n <= kSituacoes; ++n)
        inserir(db, {n, QString::number(n), QStringLiteral("NADA"), {}, {}, {}, {}});
    t.commit();
    return true;
}

std::vector<Aliquota> lerAliquotas(Database& db) {
    criarAliquotasVazias(db);
    std::vector<Aliquota> linhas = todasAliquotas(db);
    if (linhas.size() > size_t(kSituacoes)) linhas.resize(kSituacoes);
    return linhas;
}

std::optional<ImpostosPadrao> lerImpostos(Database& db) {
    QSqlQuery q = db.query(
        QStringLiteral("SELECT %1 FROM IMPOSTOS ORDER BY ID LIMIT 1").arg(kColunasImpostos));
    if (!proximaLinha(q)) return std::nullopt;
    return ImpostosPadrao{texto(q, 0), texto(q, 1), texto(q, 2), texto(q, 3),
                          texto(q, 4), texto(q, 5), texto(q, 6)};
}

AliquotasLidas lerTabelaAliquotas(Database& db) {
    std::vector<Aliquota> aliquotas = lerAliquotas(db);
    return {std::move(aliquotas), lerImpostos(db)};
}

bool gravarAliquotas(Database& db, const std::vector<Aliquota>& linhas,
                     const ImpostosPadrao& impostos, const AliquotasLidas& lidas) {
    Transaction t(db);
    const std::vector<Aliquota> antes = todasAliquotas(db);
    // Under the write lock: what the window read must still be there, or the save would undo
    // another machine's change.
    std::vector<Aliquota> primeiras = antes;
    if (primeiras.size() > size_t(kSituacoes)) primeiras.resize(kSituacoes);
    if (AliquotasLidas{std::move(primeiras), lerImpostos(db)} != lidas) return false;
    // Only what was typed changes: a cell left as read keeps what is stored (a NULL included),
    // a row past the table's end is added only when something was typed into it.
    const auto textos = [](const Aliquota& a) {
        return QStringList{a.correspondente, a.descricao, a.cfop, a.cst, a.csosn, a.origem};
    };
    bool mudou = false;
    for (size_t n = 0; n < linhas.size(); ++n) {
        if (n < lidas.aliquotas.size())
            mudou = mudou || textos(linhas[n]) != textos(lidas.aliquotas[n]);
        else
            mudou = mudou || !textos(linhas[n]).join(QString()).trimmed().isEmpty();
    }
    if (mudou) {
        // ALIQUOTA has no key to find its n-th row by: it is written again whole in its order,
        // each row with the values it holds but for the cells typed over.
        std::vector<QVariantList> guardadas;
        QSqlQuery q = db.query(
            QStringLiteral("SELECT %1 FROM ALIQUOTA ORDER BY SEQUENCIA").arg(kColunasAliquota));
        while (proximaLinha(q)) {
            QVariantList v;
            for (int i = 0; i < 7; ++i)
                v << q.value(i);
            guardadas.push_back(v);
        }
        QSet<int> numeros;
        int maior = 0;
        for (const Aliquota& a : antes) {
            numeros.insert(a.sequencia);
            maior = std::max(maior, a.sequencia);
        }
        db.exec(QStringLiteral("DELETE FROM ALIQUOTA"));
        const QString insercao =
            QStringLiteral("INSERT INTO ALIQUOTA (%1) VALUES (?, ?, ?, ?, ?, ?, ?)")
                .arg(kColunasAliquota);
        for (size_t n = 0; n < guardadas.size(); ++n) {
            QVariantList v = guardadas[n];
            if (n < linhas.size()) {
                const QStringList novos = textos(linhas[n]);
                const QStringList lidos = textos(antes[n]);
                for (int i = 0; i < 6; ++i)
                    if (novos[i] != lidos[i]) v[i + 1] = celula(novos[i]);
            }
            db.exec(insercao, v);
        }
        for (size_t n = guardadas.size(); n < linhas.size(); ++n) {
            if (textos(linhas[n]).join(QString()).trimmed().isEmpty()) continue;
            // The number the window shows the row under, unless a situation holds it already.
            Aliquota a = linhas[n];
            a.sequencia = numeros.contains(int(n) + 1) ? maior + 1 : int(n) + 1;
            numeros.insert(a.sequencia);
            maior = std::max(maior, a.sequencia);
            inserir(db, a);
        }
    }
    // The first row takes the values typed over in place, so that it is still the one read; the
    // others stay as they are. A table without a row gets one only when something was typed.
    const QVariantList novos = valores(impostos);
    if (!lidas.impostos) {
        if (!QStringList{impostos.pis, impostos.cofins, impostos.ipi, impostos.cfop,
                         impostos.genero, impostos.cest, impostos.ncm}
                 .join(QString())
                 .trimmed()
                 .isEmpty())
            db.exec(QStringLiteral("INSERT INTO IMPOSTOS (%1) VALUES (?, ?, ?, ?, ?, ?, ?)")
                        .arg(kColunasImpostos),
                    novos);
    } else if (*lidas.impostos != impostos) {
        const QStringList colunas = kColunasImpostos.split(QStringLiteral(", "));
        const QVariantList lidos = valores(*lidas.impostos);
        QStringList atribuicoes;
        QVariantList params;
        for (int i = 0; i < colunas.size(); ++i) {
            if (novos[i] == lidos[i]) continue;
            atribuicoes << colunas[i] + QStringLiteral(" = ?");
            params << novos[i];
        }
        params << db.scalar(QStringLiteral("SELECT MIN(ID) FROM IMPOSTOS"));
        if (!atribuicoes.isEmpty())
            db.exec(QStringLiteral("UPDATE IMPOSTOS SET %1 WHERE ID = ?")
                        .arg(atribuicoes.join(QStringLiteral(", "))),
                    params);
    }
    t.commit();
    return true;
}

} // namespace kv
