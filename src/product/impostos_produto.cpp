#include "product/impostos_produto.h"

#include "common/conflito.h"
#include "platform/db.h"
#include "platform/pesquisa_texto.h"
#include "product/ficha_interno.h"
#include "product/regras_produto.h"
#include "startup/app.h"
#include "startup/utilities.h"

#include <QSqlQuery>

namespace kv {

namespace {

// The tax columns that hold a number, "0" when missing, and those that hold a code, the empty
// text when missing.
constexpr const char* kNumericos[] = {"PIS", "COFINS", "IPI", "GENERO"};
constexpr const char* kCodigos[] = {"CFOP", "NCM"};

// A product's row where any tax value is missing, and the replacements.
QString condicaoFaltando() {
    QStringList partes;
    for (const char* c : kNumericos)
        partes << QStringLiteral("%1 IS NULL OR TRIM(%1) = ''").arg(QLatin1String(c));
    for (const char* c : kCodigos)
        partes << QStringLiteral("%1 IS NULL").arg(QLatin1String(c));
    return partes.join(QStringLiteral(" OR "));
}

QString atribuicoesFaltando() {
    QStringList partes;
    for (const char* c : kNumericos)
        partes << QStringLiteral("%1 = CASE WHEN %1 IS NULL OR TRIM(%1) = '' THEN '0' ELSE %1 END")
                      .arg(QLatin1String(c));
    for (const char* c : kCodigos)
        partes << QStringLiteral("%1 = COALESCE(%1, '')").arg(QLatin1String(c));
    return partes.join(QStringLiteral(", "));
}

// The columns of a GRID_NCM row, in LinhaImposto's order.
const QString kColunasLinha =
    QStringLiteral("P.COD_PRODUTO, P.DIGITO, P.DESCRICAO, P.GRUPO, P.NCM, P.PIS, P.COFINS, P.IPI, "
                   "P.CFOP, P.GENERO");

LinhaImposto lerLinha(const QSqlQuery& q) {
    const auto t = [&](int i) { return q.value(i).toString().trimmed(); };
    return {t(0), t(1), t(2), t(3), t(4), t(5), t(6), t(7), t(8), t(9)};
}

const QString& valorDe(const LinhaImposto& l, ImpostoFaltando campo) {
    switch (campo) {
    case ImpostoFaltando::Ncm:
        return l.ncm;
    case ImpostoFaltando::Pis:
        return l.pis;
    case ImpostoFaltando::Cofins:
        return l.cofins;
    case ImpostoFaltando::Ipi:
        return l.ipi;
    case ImpostoFaltando::Cfop:
        return l.cfop;
    case ImpostoFaltando::Genero:
        break;
    }
    return l.genero;
}

bool soDigitosImposto(const QString& t) {
    return !t.isEmpty() && somenteDigitos(t) == t;
}

// A code cell (CFOP, CST/CSOSN) as stored: "0" when empty.
QString codigoGravado(const QString& celula) {
    const QString t = celula.trimmed();
    return t.isEmpty() ? QStringLiteral("0") : t;
}

// A rate cell (PIS, COFINS, IPI) as stored: "," read as ".", "0" when empty.
QString taxaGravada(const QString& celula) {
    QString t = celula.trimmed();
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    return t.isEmpty() ? QStringLiteral("0") : t;
}

// Texts the table keeps as one blank when empty, as the record stores them.
QString ouBrancoImposto(const QString& texto) {
    return texto.isEmpty() ? QStringLiteral(" ") : texto;
}

// A save that left out products another machine changed or removed: done for the others, the
// left out named after the shared wording, and the window lists again.
ResultadoFicha deixadosDeForaImpostos(const QStringList& produtos) {
    if (produtos.isEmpty()) return {};
    ResultadoFicha r = recusaFicha(
        mensagemOutraMaquinaProdutos() + produtos.join(QLatin1Char('\n')), Dialogs::Icon::Warning);
    r.ok = true;
    r.recarregar = true;
    return r;
}

// A column of a GRID_NCM row: as it is stored from the cell, and as the listing read it. A number
// column changed when its value did, since the grid shows the value rather than the text.
struct ColunaImposto {
    const char* nome;
    QVariant gravado;
    QString lido;
    bool numero;

    bool mudou() const {
        const QString g = gravado.toString().trimmed();
        return numero ? valorNumerico(g) != valorNumerico(lido) : g != lido;
    }
};

} // namespace

std::vector<ProdutoSupervisor> listarSupervisor(Database& db) {
    QSqlQuery q =
        db.query(QStringLiteral("SELECT COD_PRODUTO, DIGITO, DESCRICAO FROM PRODUTOS "
                                "WHERE UNIT1 = ? ORDER BY ") +
                     ordemTexto(QStringLiteral("DESCRICAO")) + QStringLiteral(", COD_PRODUTO"),
                 {1});
    std::vector<ProdutoSupervisor> produtos;
    while (proximaLinha(q))
        produtos.push_back({q.value(0).toString().trimmed(), q.value(1).toString().trimmed(),
                            q.value(2).toString().trimmed()});
    return produtos;
}

ResultadoFicha gravarSupervisor(App& app, const std::vector<MarcaSupervisor>& marcas) {
    if (!podeGravarFicha(app.state)) return semPermissaoFicha();
    Database& db = app.mercado();
    QString atual;
    QStringList deixados;
    try {
        Transaction t(db);
        for (const MarcaSupervisor& m : marcas) {
            // The listing holds marked products only: a marked row is as it was read.
            if (m.supervisor) continue;
            atual = m.codigo.trimmed();
            if (db.execCount(QStringLiteral("UPDATE PRODUTOS SET UNIT1 = 0 WHERE COD_PRODUTO = ? "
                                            "AND UNIT1 = 1"),
                             {atual}) == 0)
                deixados << (atual + QLatin1Char(' ') + m.descricao.trimmed()).trimmed();
        }
        atual.clear();
        t.commit();
    } catch (const DbError& e) {
        return falhaGravacaoFicha(e, atual);
    }
    return deixadosDeForaImpostos(deixados);
}

const QStringList& entradasImpostoFaltando() {
    static const QStringList entradas = {QStringLiteral("NCM"),    QStringLiteral("PIS"),
                                         QStringLiteral("COFINS"), QStringLiteral("IPI"),
                                         QStringLiteral("CFOP"),   QStringLiteral("CST/CSOSN")};
    return entradas;
}

int completarImpostos(Database& db) {
    const QString condicao = condicaoFaltando();
    // Asked first, so that opening the page with nothing missing takes no write lock.
    if (!db.scalar(QStringLiteral("SELECT 1 FROM PRODUTOS WHERE %1 LIMIT 1").arg(condicao))
             .isValid())
        return 0;
    Transaction t(db);
    const int alteradas = db.execCount(
        QStringLiteral("UPDATE PRODUTOS SET %1 WHERE %2").arg(atribuicoesFaltando(), condicao));
    t.commit();
    return alteradas;
}

std::vector<LinhaImposto> listarSemImposto(Database& db, ImpostoFaltando campo) {
    // "The numeric value is 0" is the program's own reading of a number kept as text, which no
    // SQL of both engines repeats: the rows are read as they come and filtered here.
    // A plain scan in table order: an order by code would read the table through its index,
    // one look-up per row.
    QSqlQuery q = db.stream(QStringLiteral("SELECT %1 FROM PRODUTOS P").arg(kColunasLinha));
    std::vector<LinhaImposto> linhas;
    while (proximaLinha(q)) {
        LinhaImposto l = lerLinha(q);
        if (valorNumerico(valorDe(l, campo)) == 0) linhas.push_back(std::move(l));
    }
    return linhas;
}

QString consultaNcmForaDaTabela() {
    return QStringLiteral("SELECT %1 FROM PRODUTOS P WHERE P.NCM > '0' AND NOT EXISTS "
                          "(SELECT 1 FROM TESTAR_NCM T WHERE T.NCM = P.NCM)")
        .arg(kColunasLinha);
}

std::vector<LinhaImposto> listarNcmForaDaTabela(Database& db) {
    QSqlQuery q = db.stream(consultaNcmForaDaTabela());
    std::vector<LinhaImposto> linhas;
    while (proximaLinha(q))
        linhas.push_back(lerLinha(q));
    return linhas;
}

QString recusaImposto(const ImpostoDigitado& d, int linha) {
    const QString ncm = d.ncm.trimmed();
    struct Celula {
        const char* coluna;
        QString texto;
        bool valido;
    };
    const auto taxa = [](const QString& celula) {
        const QString t = taxaGravada(celula);
        return ficha::ehNumero(t) && valorNumerico(t) >= 0;
    };
    const Celula celulas[] = {
        {"NCM", ncm, ncm.isEmpty() || soDigitosImposto(ncm)},
        {"PIS", d.pis, taxa(d.pis)},
        {"COFINS", d.cofins, taxa(d.cofins)},
        {"IPI", d.ipi, taxa(d.ipi)},
        {"CFOP", d.cfop, soDigitosImposto(codigoGravado(d.cfop))},
        {"CST/CSOSN", d.genero, soDigitosImposto(codigoGravado(d.genero))},
    };
    for (const Celula& c : celulas)
        if (!c.valido)
            return QStringLiteral("Linha %1, coluna \"%2\": \"%3\" não é um número válido.")
                .arg(linha)
                .arg(QString::fromLatin1(c.coluna), c.texto.trimmed());
    return {};
}

ResultadoFicha gravarImpostos(App& app, const std::vector<ImpostoDigitado>& linhas) {
    if (!podeGravarFicha(app.state)) return semPermissaoFicha();
    int numero = 0;
    for (const ImpostoDigitado& d : linhas) {
        const QString motivo = recusaImposto(d, ++numero);
        if (!motivo.isEmpty()) return recusaFicha(motivo, Dialogs::Icon::Warning);
    }

    Database& db = app.mercado();
    QString atual;
    QStringList deixados;
    try {
        Transaction t(db);
        QStringList codigos;
        for (const ImpostoDigitado& d : linhas)
            codigos << d.codigo.trimmed();
        ConferenciaProdutos conferencia(db, app.state, codigos, kRegraTributacao);
        for (const ImpostoDigitado& d : linhas) {
            atual = d.codigo.trimmed();
            const LinhaImposto lido = d.lido.value_or(LinhaImposto{});
            const ColunaImposto colunas[] = {
                {"DESCRICAO", ouBrancoImposto(d.descricao.trimmed().left(40)), lido.descricao,
                 false},
                {"GRUPO", ouBrancoImposto(d.grupo.trimmed()), lido.grupo, false},
                {"NCM", d.ncm.trimmed(), lido.ncm, false},
                {"PIS", taxaGravada(d.pis), lido.pis, true},
                {"COFINS", taxaGravada(d.cofins), lido.cofins, true},
                {"IPI", taxaGravada(d.ipi), lido.ipi, true},
                {"CFOP", codigoGravado(d.cfop), lido.cfop, true},
                {"GENERO", codigoGravado(d.genero), lido.genero, true},
            };
            // Only the changed cells, each over the value read: another machine's change of
            // any of them since the listing touches no row.
            QStringList atribuicoes, condicoes;
            QVariantList valores, lidos;
            for (const ColunaImposto& c : colunas) {
                if (d.lido && !c.mudou()) continue;
                const QString nome = QLatin1String(c.nome);
                atribuicoes << nome + QStringLiteral(" = ?");
                valores << c.gravado;
                if (!d.lido) continue;
                condicoes << QStringLiteral(" AND COALESCE(TRIM(%1), '') = ?").arg(nome);
                lidos << c.lido;
            }
            if (atribuicoes.isEmpty()) continue;
            if (db.execCount(
                    QStringLiteral("UPDATE PRODUTOS SET %1 WHERE COD_PRODUTO = ?%2")
                        .arg(atribuicoes.join(QStringLiteral(", ")), condicoes.join(QString())),
                    valores + QVariantList{atual} + lidos) == 0)
                deixados << (atual + QLatin1Char(' ') +
                             (d.lido ? lido.descricao : d.descricao.trimmed()))
                                .trimmed();
        }
        atual.clear();
        conferencia.conferir();
        t.commit();
    } catch (const DbError& e) {
        return falhaGravacaoFicha(e, atual);
    }
    return deixadosDeForaImpostos(deixados);
}

} // namespace kv
