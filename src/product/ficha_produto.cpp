#include "product/ficha_produto.h"
#include "product/regras_produto.h"

#include "platform/db.h"
#include "platform/numero_digitado.h"
#include "platform/pesquisa_texto.h"
#include "platform/quantity.h"
#include "product/ficha_interno.h"
#include "product/sazonalidade.h"
#include "startup/app.h"
#include "startup/run_state.h"
#include "startup/utilities.h"

#include <QRegularExpression>
#include <QSqlQuery>
#include <map>

namespace kv {

namespace ficha {

bool ehNumero(const QString& texto) {
    static const QRegularExpression numero(QStringLiteral("^\\s*[-+]?(\\d+\\.?\\d*|\\.\\d+)\\s*$"));
    return numero.match(texto).hasMatch();
}

QVariantList formasDoCodigo(const QString& codigo) {
    const QString t = codigo.trimmed();
    QString semZeros = t;
    while (semZeros.size() > 1 && semZeros.startsWith(QLatin1Char('0')))
        semZeros.remove(0, 1);
    return {t.rightJustified(12, QLatin1Char('0')), semZeros};
}

bool desativado(Database& db, const QString& codigo) {
    return db
        .scalar(QStringLiteral("SELECT 1 FROM PRODUTOS_INATIVOS WHERE COD_PRODUTO IN (?, ?) "
                               "LIMIT 1"),
                formasDoCodigo(codigo))
        .isValid();
}

QVariantList codigosDoMesmoNumero(const QString& codigo, int maiorCodigo, QString* marcas) {
    QString numero = codigo.trimmed();
    while (numero.startsWith(QLatin1Char('0')))
        numero.remove(0, 1);
    QVariantList formas;
    QStringList m;
    for (qsizetype largura = numero.size(); largura <= maiorCodigo; ++largura) {
        formas << numero.rightJustified(largura, QLatin1Char('0'));
        m << QStringLiteral("?");
    }
    if (marcas) *marcas = m.join(QStringLiteral(", "));
    return formas;
}

QString colunasFicha() {
    return QStringLiteral(
        "COD_PRODUTO, DIGITO, DESCRICAO, FORNECEDOR, GRUPO, UNIDADE, SITUACAOTRIBUTARIA, "
        "ESTOQUEATUAL, ESTOQUEMINIMO, PRECOCOMPRA, PRECOVENDA, DESCRICAOABREVIADA, METODO, "
        "ETIQUETAS, IMPRESSO, PROMOCAOATIVA, PRECOPROMOCAO, INICIOPROMOCAO, PERCENTUALLUCRO, "
        "ULTIMANOTA, ULTIMASERIE, AUTORIZACAO, APLICACAO, VALIDADE, SALAO, DEPOSITO, SIF, "
        "ABC_AGORA, DATA_ABC_AGORA, CLIENTE_MAIS, PRECO2, ETIQUETAGRANDE, UNIT1, "
        "ESTOQUE_DE_SEGURANCA, SAZONALIDADE, USA_COMPOSICAO, NA_COMPOSICAO_BAIXEI, PIS, COFINS, "
        "IPI, CFOP, GENERO, CEST, NCM, ALIQ_NAC, ALIQ_IMP");
}

namespace {

QString texto(const QSqlQuery& q, const char* coluna) {
    return q.value(QLatin1String(coluna)).toString().trimmed();
}
double numero(const QSqlQuery& q, const char* coluna) {
    return q.value(QLatin1String(coluna)).toDouble();
}
Money dinheiro(const QSqlQuery& q, const char* coluna) {
    return Money::fromDb(q.value(QLatin1String(coluna)));
}
QDate data(const QSqlQuery& q, const char* coluna) {
    return QDate::fromString(texto(q, coluna).left(10), Qt::ISODate);
}

} // namespace

FichaProduto lerFicha(const QSqlQuery& q) {
    FichaProduto f;
    f.cod_produto = texto(q, "COD_PRODUTO");
    f.digito = texto(q, "DIGITO");
    f.descricao = texto(q, "DESCRICAO");
    f.fornecedor = texto(q, "FORNECEDOR");
    f.grupo = texto(q, "GRUPO");
    f.unidade = texto(q, "UNIDADE");
    f.situacao_tributaria = texto(q, "SITUACAOTRIBUTARIA");
    f.estoque_atual = numero(q, "ESTOQUEATUAL");
    f.estoque_minimo = numero(q, "ESTOQUEMINIMO");
    f.preco_compra = dinheiro(q, "PRECOCOMPRA");
    f.preco_venda = dinheiro(q, "PRECOVENDA");
    f.descricao_abreviada = texto(q, "DESCRICAOABREVIADA");
    f.metodo = q.value(QStringLiteral("METODO")).toInt();
    f.etiquetas = q.value(QStringLiteral("ETIQUETAS")).toInt();
    f.impresso = q.value(QStringLiteral("IMPRESSO")).toInt();
    f.promocao_ativa = q.value(QStringLiteral("PROMOCAOATIVA")).toInt() != 0;
    f.preco_promocao = dinheiro(q, "PRECOPROMOCAO");
    f.inicio_promocao = data(q, "INICIOPROMOCAO");
    const QVariant lucro = q.value(QStringLiteral("PERCENTUALLUCRO"));
    if (!lucro.isNull()) f.percentual_lucro = lucro.toDouble();
    f.ultima_nota = texto(q, "ULTIMANOTA");
    f.ultima_serie = texto(q, "ULTIMASERIE");
    f.autorizacao = texto(q, "AUTORIZACAO");
    f.aplicacao = texto(q, "APLICACAO");
    f.validade = texto(q, "VALIDADE");
    f.salao = numero(q, "SALAO");
    f.deposito = numero(q, "DEPOSITO");
    f.sif = texto(q, "SIF");
    f.abc_agora = texto(q, "ABC_AGORA");
    f.data_abc_agora = data(q, "DATA_ABC_AGORA");
    const QVariant mais = q.value(QStringLiteral("CLIENTE_MAIS"));
    if (!mais.isNull()) f.cliente_mais = Money::fromDb(mais);
    f.limite_por_venda = numero(q, "PRECO2");
    f.etiqueta_grande = q.value(QStringLiteral("ETIQUETAGRANDE")).toInt() != 0;
    // Only 1 asks for a supervisor; a null or any other value does not.
    f.pede_supervisor = q.value(QStringLiteral("UNIT1")).toInt() == 1;
    f.estoque_seguranca = numero(q, "ESTOQUE_DE_SEGURANCA");
    f.sazonalidade = texto(q, "SAZONALIDADE");
    f.usa_composicao = q.value(QStringLiteral("USA_COMPOSICAO")).toInt() != 0;
    f.na_composicao_baixei = numero(q, "NA_COMPOSICAO_BAIXEI");
    f.pis = texto(q, "PIS");
    f.cofins = texto(q, "COFINS");
    f.ipi = texto(q, "IPI");
    f.cfop = texto(q, "CFOP");
    f.genero = texto(q, "GENERO");
    f.cest = texto(q, "CEST");
    f.ncm = texto(q, "NCM");
    f.aliq_nac = dinheiro(q, "ALIQ_NAC");
    f.aliq_imp = dinheiro(q, "ALIQ_IMP");
    return f;
}

QString condicaoDescricao(const QString& texto, bool inicio, QVariantList& valores) {
    if (texto.isEmpty()) return {};
    return QStringLiteral(" AND ") +
           condicaoSemAcento(QStringLiteral("DESCRICAO"), texto, inicio, valores);
}

QString textoData(const QDate& dia) {
    return dia.toString(Qt::ISODate);
}

std::optional<FichaProduto> lerProduto(Database& db, const QString& codigo) {
    QSqlQuery q = db.query(
        QStringLiteral("SELECT %1 FROM PRODUTOS WHERE COD_PRODUTO = ?").arg(colunasFicha()),
        {codigo});
    if (!proximaLinha(q)) return std::nullopt;
    FichaProduto f = lerFicha(q);
    QSqlQuery p = db.query(QStringLiteral("SELECT VENDIDO_COMO, PRECO, QUANTIDADES "
                                          "FROM PRECOS_ESPECIAIS WHERE CODIGO = ? "
                                          "ORDER BY SEQUENCIA"),
                           {codigo});
    while (proximaLinha(p))
        f.precos_especiais.push_back({p.value(0).toString().trimmed(), Money::fromDb(p.value(1)),
                                      arredondarQuantidade(p.value(2).toDouble())});
    return f;
}

} // namespace ficha

using namespace ficha;

bool unidadePeso(const QString& unidade) {
    static const QStringList peso = {QStringLiteral("KG"), QStringLiteral("K"),
                                     QStringLiteral("KILO"), QStringLiteral("QUILO"),
                                     QStringLiteral("Q")};
    return peso.contains(unidade.trimmed().toUpper());
}

QString recusaUnidade(const QString& unidade, const QStringList& validas) {
    const QString u = unidade.trimmed();
    if (u.isEmpty()) return QStringLiteral("Preciso da UNIDADE.");
    if (!validas.contains(u)) return QStringLiteral("A UNIDADE está INCORRETA.");
    return {};
}

bool situacaoTributariaAceita(const QString& texto) {
    const NumeroDigitado n =
        lerNumeroDigitado(texto, {QStringLiteral("Sit.Tributária"), TipoNumero::Contagem});
    return n.ok() && n.valor >= 1 && n.valor <= 12;
}

Money precoEmVigor(const FichaProduto& f) {
    return f.promocao_ativa ? f.preco_promocao : f.preco_venda;
}

std::optional<double> markupSobreCusto(Money custo, Money preco) {
    if (custo <= Money()) return std::nullopt;
    return 100.0 * static_cast<double>((preco - custo).units()) /
           static_cast<double>(custo.units());
}

std::optional<double> margemSobreVenda(Money custo, Money preco) {
    if (preco.isZero()) return std::nullopt;
    return 100.0 * static_cast<double>((preco - custo).units()) /
           static_cast<double>(preco.units());
}

QString recusaPrecoEspecial(const QString& vendidoComo, Money preco, double quantidade) {
    const QString nome = vendidoComo.trimmed();
    if (nome.isEmpty() || (preco > Money() && quantidade > 0)) return {};
    return QStringLiteral("Preço especial \"%1\" sem preço ou sem quantidade: escreva o preço e "
                          "a quantidade (maiores que zero) ou apague a linha. Nada foi gravado.")
        .arg(nome);
}

// --- Loading ----------------------------------------------------------------------------------

std::optional<FichaProduto> carregarFicha(Database& db, const QString& codigo) {
    std::optional<FichaProduto> f = lerProduto(db, codigo);
    if (!f) return f;
    // Null taxes show as 0 (CEST and NCM empty); the row keeps them until a save changes them.
    for (QString* imposto : {&f->pis, &f->cofins, &f->ipi, &f->cfop, &f->genero})
        if (imposto->isEmpty()) *imposto = QStringLiteral("0");
    if (f->cest == QLatin1String("cest:")) f->cest.clear();
    return f;
}

bool historicoComprasCompleto(const RunState& s) {
    return s.item(103).toUpper() == QLatin1String("N");
}

void apagarComprasSemProduto(Database& db) {
    if (db.scalar(QStringLiteral("SELECT 1 FROM MEDIACUSTO WHERE COD_PRODUTO IS NULL LIMIT 1"))
            .isValid())
        db.exec(QStringLiteral("DELETE FROM MEDIACUSTO WHERE COD_PRODUTO IS NULL"));
}

std::vector<LinhaCompra> historicoCompras(Database& db, const QString& codigo, int linhasGrade,
                                          bool completo) {
    std::vector<LinhaCompra> linhas;
    if (linhasGrade < 2) return linhas;
    QVariantList params = formasDoCodigo(codigo);
    params << linhasGrade - 1;
    const QString filtro =
        completo ? QString() : QStringLiteral(" AND (NOTAFISCAL IS NULL OR NOTAFISCAL <> '')");
    QSqlQuery q = db.query(QStringLiteral("SELECT DATA, AGORA, FORNECEDOR, PRECO, QUANTIDADE, "
                                          "qt_COMPRADA, NOTAFISCAL FROM MEDIACUSTO "
                                          "WHERE COD_PRODUTO IN (?, ?)%1 "
                                          "ORDER BY DATA DESC, AGORA DESC LIMIT ?")
                               .arg(filtro),
                           params);
    while (proximaLinha(q)) {
        LinhaCompra l;
        l.data = QDate::fromString(q.value(0).toString().left(10), Qt::ISODate);
        l.agora = q.value(1).toString();
        l.fornecedor = q.value(2).toString().trimmed();
        l.preco = Money::fromDb(q.value(3));
        if (!q.value(4).isNull()) l.quantidade = q.value(4).toDouble();
        if (!q.value(5).isNull()) l.qt_comprada = q.value(5).toDouble();
        l.nota_fiscal = q.value(6).toString().trimmed();
        linhas.push_back(std::move(l));
    }
    return linhas;
}

std::vector<LinhaPrecoVenda> historicoPrecosVenda(Database& db, const QString& codigo, int limite) {
    std::vector<LinhaPrecoVenda> linhas;
    if (limite < 1) return linhas;
    QVariantList params = formasDoCodigo(codigo);
    params << limite;
    QSqlQuery q = db.query(QStringLiteral("SELECT DATA, AGORA, PRECO FROM MEDIAVENDA "
                                          "WHERE COD_PRODUTO IN (?, ?) "
                                          "ORDER BY DATA DESC, AGORA DESC, ID DESC LIMIT ?"),
                           params);
    while (proximaLinha(q))
        linhas.push_back({QDate::fromString(q.value(0).toString().left(10), Qt::ISODate),
                          q.value(1).toString(), Money::fromDb(q.value(2))});
    return linhas;
}

namespace {

VendasDiarias somar(std::vector<LinhaVendida> linhas) {
    VendasDiarias v;
    double total = 0;
    for (const LinhaVendida& l : linhas)
        total += l.quantidade;
    v.total = arredondarQuantidade(total);
    v.linhas = std::move(linhas);
    return v;
}

} // namespace

VendasDiarias vendasRecentes(Database& db, const QString& codigo) {
    std::vector<LinhaVendida> linhas;
    QSqlQuery q = db.query(QStringLiteral("SELECT DATA, QUANTIDADE FROM DESEMPENHO "
                                          "WHERE COD_PRODUTO = ? ORDER BY DATA DESC"),
                           {codigo});
    while (proximaLinha(q))
        linhas.push_back({QDate::fromString(q.value(0).toString().left(10), Qt::ISODate),
                          q.value(1).toDouble()});
    return somar(std::move(linhas));
}

VendasDiarias vendasPorDia(Database& db, const QString& codigo, const QDate& hoje, int dias) {
    std::vector<LinhaVendida> linhas;
    if (dias < 1) return somar(std::move(linhas));
    const QDate primeiro = hoje.addDays(-(dias - 1));
    // One query for the whole period instead of one per day.
    std::multimap<QDate, double> porDia;
    QSqlQuery q = db.query(QStringLiteral("SELECT DATA, QUANTIDADE FROM DESEMPENHO "
                                          "WHERE COD_PRODUTO = ? AND DATA >= ? AND DATA < ? "
                                          "ORDER BY DATA"),
                           {codigo, textoData(primeiro), textoData(hoje.addDays(1))});
    while (proximaLinha(q))
        porDia.emplace(QDate::fromString(q.value(0).toString().left(10), Qt::ISODate),
                       q.value(1).toDouble());
    for (QDate dia = hoje; dia >= primeiro; dia = dia.addDays(-1)) {
        const auto [inicio, fim] = porDia.equal_range(dia);
        if (inicio == fim) linhas.push_back({dia, 0});
        for (auto it = inicio; it != fim; ++it)
            linhas.push_back({dia, it->second});
    }
    return somar(std::move(linhas));
}

// Names are listed without regard to case, as they are looked up.
QStringList listaFornecedores(Database& db) {
    return db.textos(QStringLiteral("SELECT FANTASIA FROM FORNECEDORES WHERE FANTASIA IS NOT NULL "
                                    "ORDER BY ") +
                     ordemTexto(QStringLiteral("FANTASIA")));
}

QStringList listaGrupos(Database& db) {
    return db.textos(QStringLiteral("SELECT DESCRICAO FROM GRUPOS WHERE DESCRICAO IS NOT NULL "
                                    "ORDER BY ") +
                     ordemTexto(QStringLiteral("DESCRICAO")));
}

namespace {

// The first value of the column, in order without regard to case, that contains the text
// case-sensitively, as the fields' look-ups compare. REPLACE compares that way on both engines
// (LIKE ignores case on SQLite only); an empty text contains nothing.
// The first row, in the order of `coluna`, whose `coluna` contains the text (case-sensitively):
// that column and `guardada`, the name products store.
std::optional<NomeCadastro> primeiroQueContem(Database& db, const QString& tabela,
                                              const QString& coluna, const QString& guardada,
                                              const QString& texto) {
    if (texto.isEmpty()) return std::nullopt;
    const QVariantList linha =
        db.linha(QStringLiteral("SELECT %2, %3 FROM %1 WHERE REPLACE(%2, ?, '') <> %2 "
                                "ORDER BY UPPER(%2), %2 LIMIT 1")
                     .arg(tabela, coluna, guardada),
                 {texto});
    if (linha.isEmpty()) return std::nullopt;
    return NomeCadastro{linha[0].toString().trimmed(), linha[1].toString().trimmed()};
}

// The row of that code (a number above 0 typed), or none.
std::optional<NomeCadastro> peloCodigo(Database& db, const QString& tabela, const QString& coluna,
                                       const QString& guardada, const QString& texto) {
    const QVariantList linha =
        db.linha(QStringLiteral("SELECT %2, %3 FROM %1 WHERE CODIGO = ? LIMIT 1")
                     .arg(tabela, coluna, guardada),
                 {static_cast<qlonglong>(valorNumerico(texto))});
    if (linha.isEmpty()) return std::nullopt;
    return NomeCadastro{linha[0].toString().trimmed(), linha[1].toString().trimmed()};
}

} // namespace

std::optional<NomeCadastro> procurarFornecedor(Database& db, const QString& texto) {
    const QString tabela = QStringLiteral("FORNECEDORES");
    const QString fantasia = QStringLiteral("FANTASIA");
    if (valorNumerico(texto) > 0)
        return peloCodigo(db, tabela, QStringLiteral("RAZAOSOC"), fantasia, texto);
    if (auto f = primeiroQueContem(db, tabela, QStringLiteral("RAZAOSOC"), fantasia, texto))
        return f;
    return primeiroQueContem(db, tabela, fantasia, fantasia, texto);
}

std::optional<NomeCadastro> procurarGrupo(Database& db, const QString& texto) {
    const QString tabela = QStringLiteral("GRUPOS");
    const QString descricao = QStringLiteral("DESCRICAO");
    if (valorNumerico(texto) > 0)
        if (auto g = peloCodigo(db, tabela, descricao, descricao, texto)) return g;
    return primeiroQueContem(db, tabela, descricao, descricao, texto);
}

// --- Look-ups ---------------------------------------------------------------------------------

QString ItemLista::textoLista() const {
    return descricao.leftJustified(kLarguraDescricaoLista, QLatin1Char(' '), true) +
           QLatin1Char(' ') + cod_produto + digito;
}

ItemLista itemLista(const FichaProduto& f) {
    return {f.cod_produto, f.digito, f.descricao};
}

QString codigoDoItem(const QString& textoLista) {
    // Counted from the front: an entry of a product without a check digit ends with its code.
    return textoLista.mid(kLarguraDescricaoLista + 1, 12);
}

QString codigoDoCampo(const QString& texto) {
    const QString t = texto.trimmed();
    static const QRegularExpression digitos(QStringLiteral("^\\d+$"));
    if (!digitos.match(t).hasMatch()) return {};
    if (t.count(QLatin1Char('0')) == t.size()) return {};
    return t.rightJustified(13, QLatin1Char('0')).left(12);
}

namespace {

const QString kColunasItem = QStringLiteral("COD_PRODUTO, DIGITO, DESCRICAO");

std::vector<ItemLista> itens(QSqlQuery& q) {
    std::vector<ItemLista> lista;
    while (proximaLinha(q))
        lista.push_back({q.value(0).toString().trimmed(), q.value(1).toString().trimmed(),
                         q.value(2).toString().trimmed()});
    return lista;
}

std::optional<ItemLista> primeiro(QSqlQuery& q) {
    std::vector<ItemLista> lista = itens(q);
    if (lista.empty()) return std::nullopt;
    return lista.front();
}

} // namespace

std::optional<ItemLista> procurarPorCodigo(Database& db, const QString& codigo) {
    QSqlQuery q =
        db.query(QStringLiteral("SELECT %1 FROM PRODUTOS WHERE COD_PRODUTO = ?").arg(kColunasItem),
                 {codigo});
    return primeiro(q);
}

std::vector<ItemLista> procurarCodigoNumerico(Database& db, const QString& codigo) {
    QSqlQuery q = db.query(QStringLiteral("SELECT %1 FROM PRODUTOS WHERE COD_PRODUTO = ? "
                                          "ORDER BY COD_PRODUTO")
                               .arg(kColunasItem),
                           {formasDoCodigo(codigo).at(1)});
    return itens(q);
}

std::vector<ItemLista> procurarPorDescricao(Database& db, const QString& texto, BuscaDescricao modo,
                                            const QStringList& sazonalidades) {
    const QString t = texto.trimmed();
    if (t.isEmpty() && sazonalidades.isEmpty()) return {};
    QString sql = QStringLiteral("SELECT %1 FROM PRODUTOS WHERE 1 = 1").arg(kColunasItem);
    QVariantList params;
    sql += condicaoDescricao(t, modo == BuscaDescricao::Inicio, params);
    if (!sazonalidades.isEmpty())
        sql += QStringLiteral(" AND ") + condicaoTemSazonalidades(db, QStringLiteral("PRODUTOS"),
                                                                  sazonalidades,
                                                                  listaSazonalidades(db), params);
    sql += QStringLiteral(" ORDER BY ") + ordemTexto(QStringLiteral("DESCRICAO"));
    QSqlQuery q = db.query(sql, params);
    return itens(q);
}

std::vector<ItemLista> procurarPorGrupo(Database& db, const QString& grupo) {
    const QString g = grupo.trimmed();
    QVariantList valores;
    const QString onde = g.isEmpty() ? QString()
                                     : QStringLiteral("WHERE ") +
                                           condicaoIgual(QStringLiteral("GRUPO"), g, valores) +
                                           QLatin1Char(' ');
    QSqlQuery q = db.query(QStringLiteral("SELECT %1 FROM PRODUTOS %2ORDER BY %3")
                               .arg(kColunasItem, onde, ordemTexto(QStringLiteral("DESCRICAO"))),
                           valores);
    return itens(q);
}

std::vector<ItemLista> procurarPorFornecedor(Database& db, const QString& fornecedor) {
    const QString f = fornecedor.trimmed();
    if (f.isEmpty()) return {};
    QVariantList valores;
    const QString onde = condicaoIgual(QStringLiteral("FORNECEDOR"), f, valores);
    QSqlQuery q = db.query(QStringLiteral("SELECT %1 FROM PRODUTOS WHERE %2 ORDER BY %3")
                               .arg(kColunasItem, onde, ordemTexto(QStringLiteral("DESCRICAO"))),
                           valores);
    return itens(q);
}

std::optional<ItemLista> produtoVizinho(Database& db, const QString& codigo, Sentido sentido) {
    const bool proximo = sentido == Sentido::Proximo;
    QSqlQuery q =
        db.query(QStringLiteral("SELECT %1 FROM PRODUTOS WHERE COD_PRODUTO %2 ? "
                                "ORDER BY COD_PRODUTO %3 LIMIT 1")
                     .arg(kColunasItem, proximo ? QStringLiteral(">") : QStringLiteral("<"),
                          proximo ? QStringLiteral("ASC") : QStringLiteral("DESC")),
                 {codigo});
    return primeiro(q);
}

// --- Rights -----------------------------------------------------------------------------------

bool fichaSomenteLeitura(const RunState& s) {
    return s.programaAlterar(1).trimmed() == QLatin1String("13");
}

bool podeGravarFicha(const RunState& s) {
    return s.nivel_operador > 0 && !fichaSomenteLeitura(s);
}

void mostrarResultadoFicha(Dialogs& dialogos, const ResultadoFicha& r) {
    if (!r.mensagem.isEmpty())
        dialogos.message({r.mensagem, r.titulo, r.icone, Dialogs::Buttons::Ok, {}});
}

ResultadoFicha recusaFicha(const QString& mensagem, Dialogs::Icon icone) {
    return {false, mensagem, QString::fromUtf8(kTituloPellaro), icone};
}

ResultadoFicha semPermissaoFicha() {
    return recusaFicha(QString::fromUtf8(kSemPermissaoFicha), Dialogs::Icon::Warning);
}

ResultadoFicha auditoriaNaoGravadaFicha() {
    return {false, {}, {}, Dialogs::Icon::None, CampoFicha::Nenhum};
}

ResultadoFicha falhaGravacaoFicha(const DbError& e, const QString& codigo) {
    // A product rule is the operator's to mend, not an error: its message names the product.
    if (dynamic_cast<const ProdutoRecusado*>(&e))
        return recusaFicha(e.message(), Dialogs::Icon::Warning);
    QString mensagem = QStringLiteral("Ocorreu o erro: ") + e.message();
    if (!codigo.trimmed().isEmpty()) mensagem += QStringLiteral(" - produto ") + codigo.trimmed();
    return recusaFicha(mensagem, Dialogs::Icon::Critical);
}

bool podeExcluirFicha(const RunState& s) {
    return s.nivel_operador >= 2 && !fichaSomenteLeitura(s);
}

} // namespace kv
