/*
 * Turns product rows, from the current PRODUTOS table or from one day's ESTOQUE snapshot, into
 * valued listing rows and their sums. The consulta functions build the statement and
 * parametrosPosicao the values for its placeholders, so the two must change together. Records read
 * by position pass through acrescentar, which counts, filters, values and adds them up.
 * linhaPosicao and valoresPosicao share one valuation, so a sum made without row texts agrees with
 * the rows. LeitorGruposPosicao cuts a single ordered stream into groups and depends on the rows
 * of a group arriving one after the other.
 */
#include "stock/posicao_estoque.h"

#include "platform/db.h"
#include "platform/pesquisa_texto.h"
#include "platform/quantity.h"
#include "startup/manutencao_diaria.h"

#include <QFileInfo>
#include <QSqlQuery>
#include <QSqlRecord>

namespace kv {

namespace {

QString textoLido(const QSqlQuery& r, const char* campo) {
    return r.value(QLatin1String(campo)).toString().trimmed();
}

bool promocaoMostrada(const ProdutoPosicao& p, ListagemPosicao listagem, bool semPromocao) {
    if (p.precoPromocao <= Money()) return false;
    switch (listagem) {
    case ListagemPosicao::PasseValor:
        return true;
    case ListagemPosicao::GrupoAtual:
    case ListagemPosicao::GrupoData:
        return !semPromocao && p.promocaoAtiva > 0;
    default:
        return !semPromocao;
    }
}

// The columns the listings read, in the order lerNaOrdem takes them.
const QString kCampos = QStringLiteral(
    "COD_PRODUTO, DIGITO, DESCRICAO, FORNECEDOR, GRUPO, UNIDADE, ESTOQUEATUAL, PRECOCOMPRA, "
    "PRECOVENDA, PRECOPROMOCAO, PROMOCAOATIVA");

// produtoPosicao by position, for the listings' own statements over whole catalogues.
ProdutoPosicao lerNaOrdem(const QSqlQuery& r) {
    ProdutoPosicao p;
    // The indexes follow kCampos, so a column added or moved there must be moved here too. Reading
    // by index avoids looking up the field name in each record.
    p.codigo = r.value(0).toString().trimmed();
    p.digito = r.value(1).toString().trimmed();
    p.descricao = r.value(2).toString();
    p.fornecedor = r.value(3).toString();
    p.grupo = r.value(4).toString();
    p.unidade = r.value(5).toString().trimmed();
    const QVariant estoque = r.value(6);
    // NULL stays an empty optional instead of 0: passaFiltros keeps such a product, and two
    // listings leave its quantity cell blank.
    if (!estoque.isNull()) p.estoque = estoque.toDouble();
    p.precoCompra = Money::fromDb(r.value(7));
    p.precoVenda = Money::fromDb(r.value(8));
    p.precoPromocao = Money::fromDb(r.value(9));
    p.promocaoAtiva = r.value(10).toDouble();
    return p;
}

void acrescentar(GrupoPosicao& g, const ProdutoPosicao& p, ListagemPosicao listagem,
                 const FiltrosPosicao& filtros) {
    // Counted before the filters, so a group whose products are all filtered out still has lidos
    // above 0 with no rows.
    ++g.lidos;
    if (!passaFiltros(p, filtros)) return;
    g.linhas.push_back(linhaPosicao(p, listagem, filtros.semPromocao));
    // The sums add the row values already rounded to cents, so they match the printed column:
    // three rows of 0.33 give 0.99.
    g.custo += g.linhas.back().totalCusto;
    g.venda += g.linhas.back().totalVenda;
}

GrupoPosicao listar(Database& db, const QString& sql, const QVariantList& parametros,
                    const QString& grupo, ListagemPosicao listagem, const FiltrosPosicao& filtros) {
    GrupoPosicao g;
    g.grupo = grupo;
    QSqlQuery r = db.stream(sql, parametros);
    while (proximaLinha(r))
        acrescentar(g, lerNaOrdem(r), listagem, filtros);
    return g;
}

// The listings where a negative cost, like a cost of 0, gives a markup of 0.00.
bool zeroAbaixo(ListagemPosicao listagem) {
    return listagem != ListagemPosicao::GrupoAtual && listagem != ListagemPosicao::GrupoData &&
           listagem != ListagemPosicao::PasseValor;
}

} // namespace

ProdutoPosicao produtoPosicao(const QSqlQuery& r) {
    ProdutoPosicao p;
    p.codigo = textoLido(r, "COD_PRODUTO");
    p.digito = textoLido(r, "DIGITO");
    p.descricao = r.value(QStringLiteral("DESCRICAO")).toString();
    p.fornecedor = r.value(QStringLiteral("FORNECEDOR")).toString();
    p.grupo = r.value(QStringLiteral("GRUPO")).toString();
    p.unidade = textoLido(r, "UNIDADE");
    const QVariant estoque = r.value(QStringLiteral("ESTOQUEATUAL"));
    if (!estoque.isNull()) p.estoque = estoque.toDouble();
    p.precoCompra = Money::fromDb(r.value(QStringLiteral("PRECOCOMPRA")));
    p.precoVenda = Money::fromDb(r.value(QStringLiteral("PRECOVENDA")));
    p.precoPromocao = Money::fromDb(r.value(QStringLiteral("PRECOPROMOCAO")));
    p.promocaoAtiva = r.value(QStringLiteral("PROMOCAOATIVA")).toDouble();
    return p;
}

namespace {

// Columns 4 and 5 are valued as shown, with two decimals, and every listing values the stored
// quantity: weighed goods keep their decimals.
struct Valoracao {
    Money custo; // column 4
    Money venda; // column 5
    double quantidade;
    // Quantity x price worked out exactly and rounded once to cents, the figure shown.
    Money totalCusto;
    Money totalVenda;
};
Valoracao valorar(const ProdutoPosicao& p, bool promocao) {
    Valoracao v;
    // Prices are rounded before the multiplication, so that quantity times the price shown gives
    // the value shown: 1.239 becomes 1.24, and 10 units are worth 12.40, not 12.39.
    v.custo = p.precoCompra.rounded(2);
    v.venda = (promocao ? p.precoPromocao : p.precoVenda).rounded(2);
    // An empty quantity is worth nothing at either price, though its row may still be listed.
    v.quantidade = p.estoque.value_or(0);
    v.totalCusto = v.custo.timesRounded(v.quantidade);
    v.totalVenda = v.venda.timesRounded(v.quantidade);
    return v;
}

} // namespace

ValoresPosicao valoresPosicao(const ProdutoPosicao& p, ListagemPosicao listagem, bool semPromocao) {
    const Valoracao v = valorar(p, promocaoMostrada(p, listagem, semPromocao));
    return {v.totalCusto, v.totalVenda};
}

LinhaPosicao linhaPosicao(const ProdutoPosicao& p, ListagemPosicao listagem, bool semPromocao) {
    LinhaPosicao linha;
    linha.promocao = promocaoMostrada(p, listagem, semPromocao);
    const Valoracao v = valorar(p, linha.promocao);
    // An empty quantity is blank in these two listings; the others show it as 0.
    const bool vazia = !p.estoque && (listagem == ListagemPosicao::GrupoData ||
                                      listagem == ListagemPosicao::PasseValor);
    linha.totalCusto = v.totalCusto;
    linha.totalVenda = v.totalVenda;
    const bool unidade =
        listagem == ListagemPosicao::TodosData || listagem == ListagemPosicao::Excel;
    // Position 0 is column 1. Column 9 is sale value minus cost value and column 10 the markup,
    // positions that linhaTotaisPosicao repeats. The unit cell is present even when blank, so a
    // row keeps its 11 cells.
    linha.celulas = {p.codigo + QLatin1Char('-') + p.digito,
                     p.descricao,
                     p.fornecedor,
                     v.custo.toString(2),
                     v.venda.toString(2),
                     vazia ? QString() : textoQuantidade(v.quantidade),
                     linha.totalCusto.toString(2),
                     linha.totalVenda.toString(2),
                     (v.totalVenda - v.totalCusto).toString(2),
                     percentualPosicao(linha.totalCusto, linha.totalVenda, listagem),
                     unidade ? p.unidade : QString()};
    return linha;
}

QString percentualPosicao(Money custo, Money venda, ListagemPosicao listagem) {
    // Tested before the division, which a cost of 0 would spoil. A cost of -10.00 with a sale of
    // -15.00 gives 0.00 in the all-group listings and 50.00 in the one-group ones.
    if (custo.isZero() || (zeroAbaixo(listagem) && custo < Money())) return QStringLiteral("0.00");
    return percentualSobreCusto(custo, venda);
}

QString percentualSobreCusto(Money custo, Money venda) {
    // Both amounts are in the same units, so the scale cancels out: a cost of 10.00 and a sale of
    // 15.00 give (1.5 - 1) x 100 = 50.00. The cost must not be 0.
    const double percentual =
        (static_cast<double>(venda.units()) / static_cast<double>(custo.units()) - 1.0) * 100.0;
    return QString::number(percentual + 0.0, 'f', 2);
}

bool passaFiltros(const ProdutoPosicao& p, const FiltrosPosicao& filtros) {
    if (!p.estoque) return true;
    // Rounded first, so a tiny negative remainder that rounds to 0 falls under semZerados and not
    // under semNegativa.
    const double q = arredondarQuantidade(*p.estoque);
    return !(filtros.semZerados && q == 0) && !(filtros.semNegativa && q < 0);
}

QStringList linhaTotaisPosicao(Money custo, Money venda, ListagemPosicao listagem) {
    QStringList celulas(11);
    celulas[6] = custo.toString(2);
    celulas[7] = venda.toString(2);
    celulas[8] = (venda - custo).toString(2);
    // The markup is worked out from the two sums; it is not an average of the row percentages.
    celulas[9] = percentualPosicao(custo, venda, listagem);
    return celulas;
}

namespace {

// Groups, and the products in each, as a person reads them; rows of one group stay together.
QString ordemGrupoDescricao() {
    return ordemTexto(QStringLiteral("GRUPO")) + QStringLiteral(", ") +
           ordemTexto(QStringLiteral("DESCRICAO")) + QStringLiteral(", COD_PRODUTO");
}

} // namespace

QString consultaGrupoPosicao(const OrigemPosicao& origem) {
    // UPPER(GRUPO) lets the group index of PRODUTOS find the rows on both engines; the exact
    // match goes through COALESCE, which SQLite's planner would otherwise take for a reason to
    // read the whole table.
    if (!origem.dia)
        return QStringLiteral("SELECT ") + kCampos +
               QStringLiteral(" FROM PRODUTOS WHERE UPPER(GRUPO) = UPPER(?) AND "
                              "COALESCE(GRUPO, '') = ? ORDER BY ") +
               ordemTexto(QStringLiteral("DESCRICAO")) + QStringLiteral(", COD_PRODUTO");
    // The day comes before the group here, the order in which parametrosPosicao appends them.
    return QStringLiteral("SELECT ") + kCampos +
           QStringLiteral(" FROM ESTOQUE WHERE DATA_DA_COLETA = ? AND GRUPO = ? ORDER BY ") +
           ordemTexto(QStringLiteral("DESCRICAO")) + QStringLiteral(", COD_PRODUTO");
}

// Ordering by group first is what lets LeitorGruposPosicao close a group as soon as another name
// appears.
QString consultaTodosPosicao(const OrigemPosicao& origem) {
    if (!origem.dia)
        return QStringLiteral("SELECT ") + kCampos + QStringLiteral(" FROM PRODUTOS ORDER BY ") +
               ordemGrupoDescricao();
    return QStringLiteral("SELECT ") + kCampos +
           QStringLiteral(" FROM ESTOQUE WHERE DATA_DA_COLETA = ? ORDER BY ") +
           ordemGrupoDescricao();
}

QVariantList parametrosPosicao(const OrigemPosicao& origem, const QString& grupo) {
    QVariantList p;
    if (origem.dia)
        p << origem.dia->toString(Qt::ISODate);
    else if (!grupo.isNull())
        p << grupo;
    // The products statement takes the group twice, once for the UPPER comparison and once for the
    // exact one; the snapshot takes the day and then the group. A null group adds nothing, which
    // suits consultaTodosPosicao, while an empty but non-null one is still bound as a group name.
    if (!grupo.isNull()) p << grupo;
    return p;
}

GrupoPosicao listarGrupoPosicao(Database& db, const OrigemPosicao& origem, const QString& grupo,
                                ListagemPosicao listagem, const FiltrosPosicao& filtros) {
    return listar(db, consultaGrupoPosicao(origem), parametrosPosicao(origem, grupo), grupo,
                  listagem, filtros);
}

GrupoPosicao listarJuntosPosicao(Database& db, const OrigemPosicao& origem,
                                 ListagemPosicao listagem, const FiltrosPosicao& filtros) {
    return listar(db, consultaTodosPosicao(origem), parametrosPosicao(origem), QString(), listagem,
                  filtros);
}

// The statement starts here and is read row by row in proximo, so db must stay open for as long as
// groups are being read.
LeitorGruposPosicao::LeitorGruposPosicao(Database& db, const OrigemPosicao& origem,
                                         const QStringList& grupos, ListagemPosicao listagem,
                                         const FiltrosPosicao& filtros)
    : registros_(std::make_unique<QSqlQuery>(
          db.stream(consultaTodosPosicao(origem), parametrosPosicao(origem)))),
      grupos_(grupos.cbegin(), grupos.cend()), listagem_(listagem), filtros_(filtros) {}

// Defined here because unique_ptr needs the complete QSqlQuery to delete it, and the header only
// declares that class.
LeitorGruposPosicao::~LeitorGruposPosicao() = default;

// Reads until a row belongs to another group, then keeps that row in atual_ for the next call.
// With rows A, A, B and both groups wanted, the first call returns A with two products, the second
// starts from the kept B and returns it at the end of the rows, and the third returns false.
bool LeitorGruposPosicao::proximo(GrupoPosicao& grupo) {
    grupo = GrupoPosicao();
    while (!fim_) {
        if (!pendente_) {
            if (!proximaLinha(*registros_)) {
                fim_ = true;
                break;
            }
            atual_ = lerNaOrdem(*registros_);
        }
        pendente_ = false;
        if (!grupos_.contains(atual_.grupo)) {
            // A row of an unwanted group also ends the group being gathered; with none started it
            // is passed over.
            if (!grupo.grupo.isNull()) {
                pendente_ = true;
                return true;
            }
            continue;
        }
        if (grupo.grupo.isNull()) {
            grupo.grupo = atual_.grupo;
        } else if (atual_.grupo != grupo.grupo) {
            pendente_ = true;
            return true;
        }
        // A group is returned even when the filters drop all its products, with lidos telling how
        // many were read.
        acrescentar(grupo, atual_, listagem_, filtros_);
    }
    return !grupo.grupo.isNull();
}

QSet<QString> gruposComProdutos(Database& mercado) {
    const QStringList lista = mercado.textos(
        QStringLiteral("SELECT DISTINCT GRUPO FROM PRODUTOS WHERE GRUPO IS NOT NULL"));
    return {lista.cbegin(), lista.cend()};
}

bool abrirFotoEstoque(const App& app, const QDate& dia, Database& foto) {
    const QString caminho = caminhoFotoEstoque(app, dia);
    if (!QFileInfo::exists(caminho)) return false;
    // Also false when the file does not open or has no ESTOQUE table; in the latter case foto has
    // already been opened.
    return foto.open(caminho, Database::Open::MustExist) &&
           foto.tableExists(QStringLiteral("ESTOQUE"));
}

} // namespace kv
