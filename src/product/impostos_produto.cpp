#include "product/impostos_produto.h"

#include "common/conflito.h"
#include "platform/db.h"
#include "platform/pesquisa_texto.h"
#include "product/ficha_interno.h"
#include "product/regras_produto.h"
#include "startup/app.h"
#include "startup/utilities.h"

#include <QHash>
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

// What GRID_NCM shows of a stored value: a number column shows its value.
QString mostradoNaGrade(const QString& guardado, bool numero) {
    return numero ? QString::number(valorNumerico(guardado), 'g', 15) : guardado;
}

enum class TipoColuna { Descricao, Grupo, Ncm, Taxa, Codigo };

// A column of a GRID_NCM row: its cell as typed and the value the listing read.
struct ColunaImposto {
    const char* nome;   // in PRODUTOS
    const char* titulo; // in GRID_NCM
    TipoColuna tipo;
    QString digitado;
    QString lido;

    bool numero() const { return tipo == TipoColuna::Taxa || tipo == TipoColuna::Codigo; }
    // The cell differs from what the listing showed.
    bool tocada() const { return digitado.trimmed() != mostradoNaGrade(lido, numero()); }
    // The cell as stored; the group is stored as registered, by the save.
    QString gravado() const {
        switch (tipo) {
        case TipoColuna::Taxa:
            return taxaImpostoGravada(digitado);
        case TipoColuna::Codigo:
            return codigoGravado(digitado);
        default:
            return digitado.trimmed();
        }
    }
};

std::vector<ColunaImposto> colunasDaLinhaImposto(const ImpostoDigitado& d) {
    const LinhaImposto l = d.lido.value_or(LinhaImposto{});
    return {{"DESCRICAO", "Descrição", TipoColuna::Descricao, d.descricao, l.descricao},
            {"GRUPO", "Grupo", TipoColuna::Grupo, d.grupo, l.grupo},
            {"NCM", "NCM", TipoColuna::Ncm, d.ncm, l.ncm},
            {"PIS", "PIS", TipoColuna::Taxa, d.pis, l.pis},
            {"COFINS", "COFINS", TipoColuna::Taxa, d.cofins, l.cofins},
            {"IPI", "IPI", TipoColuna::Taxa, d.ipi, l.ipi},
            {"CFOP", "CFOP", TipoColuna::Codigo, d.cfop, l.cfop},
            {"GENERO", "CST/CSOSN", TipoColuna::Codigo, d.genero, l.genero}};
}

// Why a typed cell cannot be stored; empty when it can. The group's registration is the save's.
QString recusaColuna(const ColunaImposto& c) {
    const QString t = c.digitado.trimmed();
    bool valido = true;
    switch (c.tipo) {
    case TipoColuna::Descricao:
        if (t.isEmpty()) return QStringLiteral("precisa ser preenchida.");
        if (t.size() > kTamanhoDescricao)
            return QStringLiteral("aceita até %1 caracteres.").arg(kTamanhoDescricao);
        return {};
    case TipoColuna::Grupo:
        return {};
    case TipoColuna::Ncm:
        valido = ncmValido(t);
        break;
    case TipoColuna::Taxa:
        valido = taxaImpostoValida(taxaImpostoGravada(t));
        break;
    case TipoColuna::Codigo:
        valido = soDigitosImposto(codigoGravado(t));
        break;
    }
    return valido ? QString() : QStringLiteral("\"%1\" não é um número válido.").arg(t);
}

// The group as GRUPOS registers it, in any letters; none when no group has that name.
std::optional<QString> grupoRegistrado(Database& db, const QString& grupo) {
    if (grupo.isEmpty()) return std::nullopt;
    QVariantList formas;
    const QVariant registrado =
        db.scalar(QStringLiteral("SELECT DESCRICAO FROM GRUPOS WHERE ") +
                      condicaoIgual(QStringLiteral("DESCRICAO"), grupo, formas),
                  formas);
    if (!registrado.isValid()) return std::nullopt;
    return registrado.toString().trimmed();
}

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

int completarImpostos(App& app) {
    if (!podeGravarFicha(app.state)) return 0;
    Database& db = app.mercado();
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

QStringList LinhaImposto::celulas() const {
    return {celula(),
            descricao,
            grupo,
            ncm,
            mostradoNaGrade(pis, true),
            mostradoNaGrade(cofins, true),
            mostradoNaGrade(ipi, true),
            mostradoNaGrade(cfop, true),
            mostradoNaGrade(genero, true)};
}

std::vector<LinhaImposto> linhasImposto(Database& db, const QStringList& codigos) {
    constexpr qsizetype kCodigosPorLeitura = 500;
    QHash<QString, LinhaImposto> lidas;
    for (qsizetype i = 0; i < codigos.size(); i += kCodigosPorLeitura) {
        const QStringList parte = codigos.mid(i, kCodigosPorLeitura);
        const QStringList marcas(parte.size(), QStringLiteral("?"));
        QSqlQuery q =
            db.query(QStringLiteral("SELECT %1 FROM PRODUTOS P WHERE P.COD_PRODUTO IN (%2)")
                         .arg(kColunasLinha, marcas.join(QLatin1Char(','))),
                     QVariantList(parte.cbegin(), parte.cend()));
        while (proximaLinha(q)) {
            LinhaImposto l = lerLinha(q);
            lidas.insert(l.codigo, std::move(l));
        }
    }
    std::vector<LinhaImposto> linhas;
    for (const QString& c : codigos)
        if (const auto l = lidas.constFind(c.trimmed()); l != lidas.cend()) linhas.push_back(*l);
    return linhas;
}

QString recusaImposto(const ImpostoDigitado& d, int linha) {
    for (const ColunaImposto& c : colunasDaLinhaImposto(d)) {
        if (d.lido && !c.tocada()) continue;
        const QString motivo = recusaColuna(c);
        if (!motivo.isEmpty())
            return QStringLiteral("Linha %1, coluna \"%2\": %3")
                .arg(linha)
                .arg(QString::fromUtf8(c.titulo), motivo);
    }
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
        ConferenciaProdutos conferencia(db, app.state, codigos,
                                        kRegraTributacao | kRegraImpostos | kRegraCadastro);
        numero = 0;
        for (const ImpostoDigitado& d : linhas) {
            ++numero;
            atual = d.codigo.trimmed();
            // Only the changed cells, each over the value read: another machine's change of
            // any of them since the listing touches no row.
            QStringList atribuicoes, condicoes;
            QVariantList valores, lidos;
            for (const ColunaImposto& c : colunasDaLinhaImposto(d)) {
                QString gravado = c.gravado();
                if (d.lido) {
                    if (!c.tocada()) continue;
                    const bool mudou = c.numero() ? valorNumerico(gravado) != valorNumerico(c.lido)
                                                  : gravado != c.lido;
                    if (!mudou) continue;
                }
                if (c.tipo == TipoColuna::Grupo) {
                    const std::optional<QString> grupo = grupoRegistrado(db, gravado);
                    if (!grupo)
                        return recusaFicha(
                            QStringLiteral("Linha %1, coluna \"Grupo\": \"%2\" não está "
                                           "cadastrado.")
                                .arg(numero)
                                .arg(gravado),
                            Dialogs::Icon::Warning);
                    gravado = *grupo;
                }
                const QString nome = QLatin1String(c.nome);
                atribuicoes << nome + QStringLiteral(" = ?");
                valores << gravado;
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
                             (d.lido ? d.lido->descricao : d.descricao.trimmed()))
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
