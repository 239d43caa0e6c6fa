#include "invoices/aliquotas.h"

#include "platform/db.h"

#include <QSqlQuery>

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
    // ALIQUOTA has no key to find its n-th row by: it is written again whole in its order, the
    // rows after the twelfth as they were.
    Transaction t(db);
    const std::vector<Aliquota> antes = todasAliquotas(db);
    // Under the write lock: what the window read must still be there, or the save would undo
    // another machine's change.
    std::vector<Aliquota> primeiras = antes;
    if (primeiras.size() > size_t(kSituacoes)) primeiras.resize(kSituacoes);
    if (AliquotasLidas{std::move(primeiras), lerImpostos(db)} != lidas) return false;
    // The situations saved as they were read stay as stored (their NULL cells, their rows past
    // the twelfth).
    bool mudou = linhas.size() != lidas.aliquotas.size();
    for (size_t n = 0; !mudou && n < linhas.size(); ++n) {
        Aliquota a = linhas[n];
        a.sequencia = lidas.aliquotas[n].sequencia;
        mudou = a != lidas.aliquotas[n];
    }
    if (mudou) {
        db.exec(QStringLiteral("DELETE FROM ALIQUOTA"));
        for (size_t n = 0; n < linhas.size(); ++n) {
            Aliquota a = linhas[n];
            a.sequencia = int(n) + 1;
            inserir(db, a);
        }
        for (size_t n = linhas.size(); n < antes.size(); ++n)
            inserir(db, antes[n]);
    }
    // The first row takes the new values in place, so that it is still the one read; the
    // others stay as they are.
    if (lidas.impostos != impostos) {
        const QVariant primeira = db.scalar(QStringLiteral("SELECT MIN(ID) FROM IMPOSTOS"));
        QVariantList params = valores(impostos);
        if (primeira.isNull()) {
            db.exec(QStringLiteral("INSERT INTO IMPOSTOS (%1) VALUES (?, ?, ?, ?, ?, ?, ?)")
                        .arg(kColunasImpostos),
                    params);
        } else {
            params << primeira;
            db.exec(QStringLiteral("UPDATE IMPOSTOS SET PIS = ?, COFINS = ?, IPI = ?, CFOP = ?, "
                                   "GENERO = ?, CEST = ?, NCM = ? WHERE ID = ?"),
                    params);
        }
    }
    t.commit();
    return true;
}

} // namespace kv
