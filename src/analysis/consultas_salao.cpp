/*
 * Turns the filter of the price look-up window into a parameterised query and runs it on the
 * look-up file of one month. It also builds the product lines that window offers and takes the
 * code back out of a chosen line. Problems with the period, hours or file come back as a Situacao
 * in the result, while a failure reading the products goes to the caller as an exception.
 */
#include "analysis/consultas_salao.h"

#include "analysis/logs_mes.h"
#include "platform/db.h"
#include "platform/pesquisa_texto.h"

#include <QFileInfo>
#include <QSqlQuery>
#include <QTime>
#include <algorithm>

namespace kv {

// Each line is the description cut or padded to exactly 35 characters, followed by the code. The
// all-products line is put in after the sort, so that it is row 0 whatever its text.
QStringList linhasProdutosSalao(Database& mercado) {
    QStringList linhas;
    QSqlQuery q = mercado.stream(QStringLiteral("SELECT DESCRICAO, COD_PRODUTO FROM PRODUTOS"));
    while (proximaLinha(q))
        linhas << q.value(0).toString().leftJustified(35, u' ', true) + q.value(1).toString();
    std::sort(linhas.begin(), linhas.end(), antesNaOrdem);
    linhas.prepend(kTodosProdutos);
    return linhas;
}

QString codigoDaLinhaSalao(const QString& linha) {
    // 35 is the width used by linhasProdutosSalao and has to change with it. "ARROZ" gets 30
    // spaces, so a code "123" starts at position 35.
    return linha.mid(35).trimmed();
}

// Completes a partly typed hour by its length: "7" and "07" both become "07:00", "07:3" becomes
// "07:30", and an empty text takes the default. Text that is no time even then, such as "25",
// gives nullopt.
std::optional<QString> horaPesquisaSalao(const QString& digitada, const QString& vazia) {
    QString hora = digitada;
    switch (hora.size()) {
    case 0:
        hora = vazia;
        break;
    case 1:
        hora = QStringLiteral("0") + hora + QStringLiteral(":00");
        break;
    case 2:
        hora += QStringLiteral(":00");
        break;
    case 3:
        hora += QStringLiteral("00");
        break;
    case 4:
        hora += QStringLiteral("0");
        break;
    default:
        break;
    }
    for (const char* formato : {"HH:mm:ss", "HH:mm", "H:mm:ss", "H:mm"}) {
        const QTime t = QTime::fromString(hora.trimmed(), QLatin1String(formato));
        // The zero-padded form makes text order the same as time order, which BETWEEN on texts
        // depends on.
        if (t.isValid()) return t.toString(QStringLiteral("HH:mm:ss"));
    }
    return std::nullopt;
}

std::optional<ConsultaSalao> consultaSalao(const FiltroSalao& filtro) {
    const auto horaDe = horaPesquisaSalao(filtro.horaDe, QStringLiteral("07:00:00"));
    const auto horaAte = horaPesquisaSalao(filtro.horaAte, QStringLiteral("21:00:00"));
    if (!horaDe || !horaAte) return std::nullopt;
    ConsultaSalao c;
    c.sql = QStringLiteral("SELECT COD_PRODUTO, DIGITO, DESCRICAO, DATA, HORA FROM PESQUISA "
                           "WHERE DATA BETWEEN ? AND ? AND HORA BETWEEN ? AND ?");
    // Both ends count: an end hour of "21" is sent as 21:00:00, so a look-up at 21:00:30 is left
    // out.
    c.valores = {filtro.de.toString(Qt::ISODate), filtro.ate.toString(Qt::ISODate), *horaDe,
                 *horaAte};
    if (filtro.tipo != FiltroSalao::Tipo::Todos) {
        // Placeholders are filled by position, so each optional condition is appended together
        // with its value.
        c.sql += QStringLiteral(" AND OK = ?");
        c.valores << (filtro.tipo == FiltroSalao::Tipo::Existentes ? QStringLiteral("S")
                                                                   : QStringLiteral("N"));
    }
    if (!filtro.produto.isEmpty()) {
        c.sql += QStringLiteral(" AND COD_PRODUTO = ?");
        c.valores << filtro.produto;
    }
    c.sql += QStringLiteral(" ORDER BY COD_PRODUTO, DATA, HORA");
    return c;
}

ResultadoSalao consultarSalao(const Paths& paths, const FiltroSalao& filtro) {
    using Situacao = ResultadoSalao::Situacao;
    ResultadoSalao r;
    // The file is chosen by the first day alone, so a period running into another month would miss
    // that month's look-ups.
    if (filtro.de.year() != filtro.ate.year() || filtro.de.month() != filtro.ate.month()) {
        r.situacao = Situacao::MesesDiferentes;
        return r;
    }
    const auto consulta = consultaSalao(filtro);
    if (!consulta) {
        r.situacao = Situacao::Erro;
        r.erro = QStringLiteral("Hora inválida");
        return r;
    }
    const QString caminho = caminhoPesquisa(paths, filtro.de);
    // A month without a file is reported as having no look-ups, not as an error.
    if (!QFileInfo(caminho).isFile()) {
        r.situacao = Situacao::SemPesquisa;
        return r;
    }
    Database db;
    // The terminals' file: read, never changed.
    if (!db.open(caminho, Database::Open::ReadOnly)) {
        r.situacao = Situacao::Erro;
        r.erro = db.lastError();
        return r;
    }
    try {
        // The query lives inside the try block and is therefore destroyed before db, the
        // connection it reads from.
        QSqlQuery q = db.stream(consulta->sql, consulta->valores);
        while (proximaLinha(q)) {
            // Dates are stored in ISO form and shown day first: 2024-03-05 becomes 05/03/2024.
            const QDate dia = QDate::fromString(q.value(3).toString(), Qt::ISODate);
            r.linhas.push_back({q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                                dia.toString(QStringLiteral("dd/MM/yyyy")), q.value(4).toString(),
                                QString()});
        }
    } catch (const DbError& e) {
        r.situacao = Situacao::Erro;
        r.erro = e.message();
        // Rows read before the failure are dropped, so a partial list is not taken for a full one.
        r.linhas.clear();
        return r;
    }
    if (r.linhas.empty()) r.situacao = Situacao::SemPesquisa;
    return r;
}

} // namespace kv
