#include "gerador/reclamacoes.h"

#include "platform/db.h"
#include "pricing/reclamacao.h"

#include <QSqlQuery>
#include <array>

namespace kv::gerador {

namespace {

constexpr std::array kOperadores{"MARIA", "JOSE", "ANA PAULA", "CARLOS", "FERNANDA", "JOAO"};

constexpr std::array kProdutos{"IOGURTE GREGO SEM LACTOSE",
                               "PAO SEM GLUTEN",
                               "LEITE DE AMENDOAS 1L",
                               "AZEITE EXTRA VIRGEM 500ML",
                               "QUEIJO BRIE",
                               "CAFE EM CAPSULAS",
                               "GRANOLA SEM ACUCAR",
                               "FARINHA DE ARROZ 1KG",
                               "TAPIOCA PRONTA",
                               "SUCO DE UVA INTEGRAL 1L",
                               "CHOCOLATE 70% CACAU",
                               "MACARRAO INTEGRAL 500G",
                               "ERVILHA CONGELADA 300G",
                               "MOLHO SHOYU LIGHT",
                               "COCO RALADO 100G",
                               "CREME DE RICOTA",
                               "BISCOITO DE POLVILHO",
                               "SALMAO FRESCO",
                               "MEL DE ABELHA 500G",
                               "FEIJAO BRANCO 1KG",
                               "AGUA DE COCO 1L",
                               "CEREAL MATINAL SEM ACUCAR",
                               "REQUEIJAO LIGHT",
                               "PIMENTA DO REINO MOIDA",
                               "QUINOA EM GRAOS",
                               "GELEIA DE MORANGO DIET",
                               "ARROZ ARBORIO 1KG",
                               "SARDINHA EM OLEO",
                               "CHA VERDE 10 SACHES",
                               "MANTEIGA SEM SAL 200G"};

bool abrir(Database& db, const QString& caminho, QString* erro) {
    if (!db.openArquivoCompartilhado(caminho, Database::Open::Create)) {
        if (erro) *erro = db.lastError();
        return false;
    }
    criarTabelaReclamacao(db);
    return true;
}

qint64 inserir(Database& db, const QDate& data, int caixa, const QString& operador,
               const QString& produto) {
    QSqlQuery q = db.query(QStringLiteral("INSERT INTO RECLAMACAO (DATA, CAIXA, OPERADOR, PRODUTO) "
                                          "VALUES (?, ?, ?, ?) RETURNING INDICE"),
                           {data.toString(Qt::ISODate), caixa, operador, produto});
    if (!proximaLinha(q)) throw DbError(QStringLiteral("RECLAMACAO sem INDICE"));
    return q.value(0).toLongLong();
}

} // namespace

std::optional<qint64> escreverReclamacao(const QString& caminho, const QDate& data, int caixa,
                                         const QString& operador, const QString& produto,
                                         QString* erro) {
    Database db;
    try {
        if (!abrir(db, caminho, erro)) return std::nullopt;
        Transaction t(db);
        const qint64 indice = inserir(db, data, caixa, operador, produto);
        t.commit();
        return indice;
    } catch (const DbError& e) {
        if (erro) *erro = e.message();
        return std::nullopt;
    }
}

int gerarReclamacoesDemo(const QString& caminho, const QDate& hoje, QString* erro) {
    Database db;
    try {
        if (!abrir(db, caminho, erro)) return -1;
        // A small generator seeded by the day keeps the month the same on every run.
        quint32 semente = quint32(hoje.toJulianDay());
        auto sortear = [&semente](quint32 limite) {
            semente = semente * 1664525u + 1013904223u;
            return int((semente >> 16) % limite);
        };
        int escritas = 0;
        Transaction t(db);
        for (QDate dia = hoje.addDays(-29); dia <= hoje; dia = dia.addDays(1)) {
            const int notas = 1 + sortear(4);
            for (int i = 0; i < notas; ++i) {
                const int caixa = 1 + sortear(4);
                // Each checkout has its own pair of operators.
                const char* operador =
                    kOperadores[size_t((caixa - 1 + 4 * sortear(2)) % int(kOperadores.size()))];
                const char* produto = kProdutos[size_t(sortear(quint32(kProdutos.size())))];
                inserir(db, dia, caixa, QString::fromLatin1(operador),
                        QString::fromLatin1(produto));
                ++escritas;
            }
        }
        t.commit();
        return escritas;
    } catch (const DbError& e) {
        if (erro) *erro = e.message();
        return -1;
    }
}

} // namespace kv::gerador
