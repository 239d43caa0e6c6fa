#include "registers/pesquisa_produtos.h"

#include "platform/db.h"
#include "platform/grid_model.h"
#include "platform/pesquisa_texto.h"
#include "platform/quantity.h"
#include "product/ficha_interno.h"

#include <QSqlQuery>
#include <algorithm>

namespace kv {

namespace {

const QString kColunasPesquisaProdutos =
    QStringLiteral("COD_PRODUTO, DESCRICAO, GRUPO, PRECOCOMPRA, PRECOVENDA, "
                   "PRECOPROMOCAO, CLIENTE_MAIS, ESTOQUEATUAL, PROMOCAOATIVA");

LinhaPesquisa lerLinhaPesquisa(const QSqlQuery& q) {
    LinhaPesquisa l;
    l.codigo = q.value(0).toString();
    l.descricao = q.value(1).toString();
    l.grupo = q.value(2).toString();
    l.custo = Money::fromDb(q.value(3));
    l.venda = Money::fromDb(q.value(4));
    l.promocao = Money::fromDb(q.value(5));
    l.clienteMais = Money::fromDb(q.value(6));
    l.estoque = q.value(7).toDouble();
    l.promocaoAtiva = q.value(8).toLongLong() == 1;
    return l;
}

} // namespace

QString codigoPesquisado(const QString& texto) {
    const QString t = texto.left(12).trimmed();
    const bool numero =
        !t.isEmpty() && std::all_of(t.begin(), t.end(), [](QChar c) { return c.isDigit(); });
    return numero ? ficha::formasDoCodigo(t).at(0).toString() : t;
}

ConsultaPesquisa consultaPesquisa(const FiltroPesquisa& filtro) {
    ConsultaPesquisa c;
    if (filtro.opcao == OpcaoPesquisa::Codigo) {
        c.sql = QStringLiteral("SELECT %1 FROM PRODUTOS WHERE COD_PRODUTO = ?")
                    .arg(kColunasPesquisaProdutos);
        c.valores << codigoPesquisado(filtro.texto);
        return c;
    }
    const QString texto = filtro.texto;
    c.sql = QStringLiteral("SELECT %1 FROM PRODUTOS WHERE 1 = 1").arg(kColunasPesquisaProdutos);
    c.sql += ficha::condicaoDescricao(texto, filtro.opcao == OpcaoPesquisa::Inicio, c.valores);
    if (const QString f = filtro.fornecedor.trimmed(); !f.isEmpty())
        c.sql +=
            QStringLiteral(" AND ") + condicaoIgual(QStringLiteral("FORNECEDOR"), f, c.valores);
    if (const QString g = filtro.grupo.trimmed(); !g.isEmpty())
        c.sql += QStringLiteral(" AND ") + condicaoIgual(QStringLiteral("GRUPO"), g, c.valores);
    c.sql += QStringLiteral(" ORDER BY ") + ordemTexto(QStringLiteral("DESCRICAO"));
    if (filtro.primeiros200) c.sql += QStringLiteral(" LIMIT 200");
    return c;
}

void pesquisarProdutos(Database& db, const FiltroPesquisa& filtro,
                       const std::function<void(const LinhaPesquisa&)>& linha) {
    const ConsultaPesquisa c = consultaPesquisa(filtro);
    QSqlQuery q = db.stream(c.sql, c.valores);
    while (proximaLinha(q))
        linha(lerLinhaPesquisa(q));
}

std::vector<LinhaPesquisa> pesquisarProdutos(Database& db, const FiltroPesquisa& filtro) {
    std::vector<LinhaPesquisa> linhas;
    pesquisarProdutos(db, filtro, [&](const LinhaPesquisa& l) { linhas.push_back(l); });
    return linhas;
}

QStringList celulasPesquisa(const LinhaPesquisa& l) {
    return {l.codigo,
            l.descricao,
            l.grupo,
            l.custo.toString(),
            l.venda.toString(),
            l.promocao.toString(),
            l.clienteMais.toString(),
            textoQuantidade(l.estoque),
            QString()};
}

QColor corPromocaoPesquisa() {
    return QColor(0, 255, 0);
}

QColor corEstoqueNegativo() {
    return QColor(0xFF, 0x80, 0x80);
}

int preencherPesquisa(GridModel& grade, Database& db, const FiltroPesquisa& filtro) {
    grade.clear();
    grade.setMaxRows(0);
    // Each row goes straight into the grid, which grows by doubling and is cut to the rows read
    // at the end: no copy of the rows is held meanwhile.
    int total = 0;
    pesquisarProdutos(db, filtro, [&](const LinhaPesquisa& l) {
        if (total == grade.maxRows()) grade.setMaxRows(std::max(256, 2 * total));
        ++total;
        grade.setRowTexts(total, celulasPesquisa(l));
        if (l.promocaoAtiva) grade.setBackColor(total, kColunaPromocao, corPromocaoPesquisa());
        if (arredondarQuantidade(l.estoque) < 0)
            grade.setBackColor(total, kColunaEstoque, corEstoqueNegativo());
    });
    grade.setMaxRows(total);
    return total;
}

// --- Free codes ---------------------------------------------------------------------------

namespace {

constexpr qint64 kMaiorInterno = 999'999'999'999LL;

bool existe(Database& db, const QString& codigo) {
    return db.scalar(QStringLiteral("SELECT 1 FROM PRODUTOS WHERE COD_PRODUTO = ?"), {codigo})
        .isValid();
}

// The 12-digit codes from the 12-digit forms of a to b. Other texts sort among them (the
// 13-digit "0000000000031" between 3 and 4) and are not counted: a full count then always means
// every number held.
qint64 contar(Database& db, qint64 a, qint64 b) {
    return db
        .scalar(
            QStringLiteral("SELECT COUNT(*) FROM PRODUTOS "
                           "WHERE COD_PRODUTO >= ? AND COD_PRODUTO <= ? AND "
                           "LENGTH(COD_PRODUTO) = 12 AND LTRIM(COD_PRODUTO, '0123456789') = ''"),
            {codigoInterno(a), codigoInterno(b)})
        .toLongLong();
}

// The first number from n up whose 12-digit form no product holds. A run of held numbers is
// crossed by counting ranges of the code index, doubling them and then halving, so a
// catalogue numbered without gaps costs a few index counts rather than a read of every code.
std::optional<qint64> proximoLivre(Database& db, qint64 n) {
    while (n <= kMaiorInterno) {
        if (!existe(db, codigoInterno(n))) return n;
        qint64 cheio = n; // n..cheio are held
        qint64 vazio = 0; // cheio + 1..vazio miss a number
        for (qint64 passo = 1;; passo *= 2) {
            const qint64 ate = std::min(cheio + passo, kMaiorInterno);
            if (ate == cheio) return std::nullopt;
            if (contar(db, cheio + 1, ate) >= ate - cheio) {
                cheio = ate;
            } else {
                vazio = ate;
                break;
            }
        }
        while (vazio - cheio > 1) {
            const qint64 meio = cheio + (vazio - cheio) / 2;
            if (contar(db, cheio + 1, meio) >= meio - cheio)
                cheio = meio;
            else
                vazio = meio;
        }
        n = vazio;
    }
    return std::nullopt;
}

bool haCodigoAcima(Database& db, qint64 n) {
    return db
        .scalar(QStringLiteral("SELECT 1 FROM PRODUTOS WHERE COD_PRODUTO > ? LIMIT 1"),
                {codigoInterno(n)})
        .isValid();
}

// The walk; `primeiro` ends it at the first number offered.
std::vector<qint64> percorrer(Database& db, int limite, bool primeiro) {
    std::vector<qint64> livres;
    qint64 examinados = 0;
    qint64 n = 1;
    while (examinados <= std::max(limite, 0)) {
        const std::optional<qint64> livre = proximoLivre(db, n);
        if (!livre) break;
        n = *livre;
        // A code kept without its leading zeros holds its number too.
        if (existe(db, QString::number(n))) {
            ++n;
            continue;
        }
        ++examinados;
        if (!ficha::desativado(db, QString::number(n))) {
            livres.push_back(n);
            if (primeiro || !haCodigoAcima(db, n)) break;
        }
        ++n;
    }
    return livres;
}

} // namespace

bool catalogoVazio(Database& db) {
    return !db.scalar(QStringLiteral("SELECT 1 FROM PRODUTOS LIMIT 1")).isValid();
}

QString codigoInterno(qint64 numero) {
    return QStringLiteral("%1").arg(numero, 12, 10, QLatin1Char('0'));
}

std::vector<qint64> codigosLivres(Database& db, int limite) {
    if (catalogoVazio(db)) return {};
    return percorrer(db, limite, false);
}

std::optional<QString> primeiroCodigoLivre(Database& db, int limite) {
    const std::vector<qint64> livres = percorrer(db, limite, true);
    if (livres.empty()) return std::nullopt;
    return codigoInterno(livres.front());
}

} // namespace kv
