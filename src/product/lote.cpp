#include "product/lote.h"
#include "product/regras_produto.h"

#include "common/conflito.h"
#include "common/periodo.h"
#include "platform/db.h"
#include "platform/pesquisa_texto.h"
#include "platform/quantity.h"
#include "product/ficha_interno.h"
#include "product/flags.h"
#include "product/sazonalidade.h"
#include "startup/app.h"
#include "startup/audit.h"
#include "startup/journal.h"
#include "startup/utilities.h"

#include <QHash>
#include <QSet>
#include <functional>
#include <optional>
#include <tuple>

namespace kv {

using namespace ficha;

namespace {

QString colunaDescricao(bool abreviada) {
    return abreviada ? QStringLiteral("DESCRICAOABREVIADA") : QStringLiteral("DESCRICAO");
}

// The last code point: every text that starts with t sorts between t and t + kFim.
const QString kFim = QString::fromUcs4(U"\U0010FFFF");

// The condition of the criteria and the seasons (the texts of `db` the season reader finds them
// in), its values appended to `params`; empty when there is neither.
QString condicaoLote(Database& db, const CriteriosLote& c, QVariantList& params) {
    QStringList partes;
    const QString sazonalidades = condicaoTemSazonalidades(
        db, QStringLiteral("PRODUTOS"), c.sazonalidades, listaSazonalidades(db), params);
    if (!sazonalidades.isEmpty()) partes << sazonalidades;
    const QString codigo = c.codigo.trimmed();
    if (!codigo.isEmpty()) {
        partes << QStringLiteral("COD_PRODUTO >= ? AND COD_PRODUTO < ?");
        params << codigo << codigo + kFim;
    }
    // From the start: a range of the expression index; anywhere: LIKE with the wildcards of
    // the text escaped.
    const auto texto = [&](const QString& coluna, const QString& valor) {
        if (valor.trimmed().isEmpty()) return;
        partes << condicaoSemAcento(coluna, valor, c.pelo_inicio, params);
    };
    texto(colunaDescricao(c.abreviada), c.descricao);
    if (!c.fornecedor.trimmed().isEmpty())
        partes << condicaoTexto(QStringLiteral("FORNECEDOR"), c.fornecedor, c.pelo_inicio, params);
    if (!c.grupo.trimmed().isEmpty())
        partes << condicaoTexto(QStringLiteral("GRUPO"), c.grupo, c.pelo_inicio, params);
    if (!c.ativar.trimmed().isEmpty()) {
        partes << QStringLiteral("PROMOCAOATIVA = ?");
        params << valorNumerico(c.ativar);
    }
    return partes.join(QStringLiteral(" AND "));
}

QDate dataDoBanco(const QVariant& v) {
    return QDate::fromString(v.toString().trimmed().left(10), QStringLiteral("yyyy-MM-dd"));
}

// A tax code as the record stores it: "0" when blank.
QString codigoImposto(const QString& texto) {
    const QString t = texto.trimmed();
    return t.isEmpty() ? QStringLiteral("0") : t;
}

// The NCM as the record stores it: empty unless a code above 0.
QString codigoNcm(const QString& texto) {
    const QString t = texto.trimmed();
    // A whole number, as nearly every product holds, without the general number reader.
    bool inteiro = false;
    const qlonglong valor = t.toLongLong(&inteiro);
    if (inteiro) return valor > 0 ? t : QString();
    return ehNumero(t) && valorNumerico(t) <= 0 ? QString() : t;
}

// The row's values as they are stored: texts trimmed, rates with "." as decimal mark, the
// description cut to its column.
LinhaLote normalizada(const LinhaLote& l, bool abreviada) {
    LinhaLote n = l;
    n.codigo = l.codigo.trimmed();
    n.descricao = l.descricao.trimmed().left(abreviada ? 20 : 40);
    n.grupo = l.grupo.trimmed();
    n.situacao_tributaria = l.situacao_tributaria.trimmed();
    n.ncm = codigoNcm(l.ncm);
    for (QString* t : {&n.pis, &n.cofins, &n.ipi})
        *t = taxaImpostoGravada(*t);
    for (QString* t : {&n.cfop, &n.genero})
        *t = codigoImposto(*t);
    return n;
}

// A product row read by colunasLote(), as the grid shows it.
LinhaLote lerLinhaLote(const QSqlQuery& q) {
    LinhaLote l;
    l.codigo = q.value(0).toString().trimmed();
    l.digito = q.value(1).toString().trimmed();
    l.descricao = q.value(2).toString().trimmed();
    l.fornecedor = q.value(3).toString().trimmed();
    l.grupo = q.value(4).toString().trimmed();
    l.situacao_tributaria = q.value(5).toString().trimmed();
    l.custo = Money::fromDb(q.value(6));
    l.venda = Money::fromDb(q.value(7));
    l.promocao = Money::fromDb(q.value(8));
    l.ativa = q.value(9).toLongLong();
    l.quantidade = arredondarQuantidade(q.value(10).toDouble());
    l.ncm = q.value(11).toString().trimmed();
    l.aliq_nac = Money::fromDb(q.value(12));
    l.aliq_imp = Money::fromDb(q.value(13));
    l.pis = codigoImposto(q.value(14).toString());
    l.cofins = codigoImposto(q.value(15).toString());
    l.ipi = codigoImposto(q.value(16).toString());
    l.cfop = codigoImposto(q.value(17).toString());
    l.genero = codigoImposto(q.value(18).toString());
    return l;
}

// The columns lerLinhaLote reads, the description from column `d`.
QString colunasLote(const QString& d) {
    return QStringLiteral("COD_PRODUTO, DIGITO, %1, FORNECEDOR, GRUPO, SITUACAOTRIBUTARIA, "
                          "PRECOCOMPRA, PRECOVENDA, PRECOPROMOCAO, PROMOCAOATIVA, ESTOQUEATUAL, "
                          "NCM, ALIQ_NAC, ALIQ_IMP, PIS, COFINS, IPI, CFOP, GENERO")
        .arg(d);
}

// The products `codigos` as stored, in no order, each with its DESCRICAO after the columns
// lerLinhaLote reads: one statement for any number of codes.
void lerGuardadas(Database& db, const QStringList& codigos, const QString& d,
                  const std::function<void(const QSqlQuery&)>& cada) {
    std::vector<QVariantList> linhas;
    linhas.reserve(std::size_t(codigos.size()));
    for (const QString& c : codigos)
        linhas.push_back({c.trimmed()});
    db.exec(QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS LOTE_CODIGOS (COD_PRODUTO TEXT)"));
    db.exec(QStringLiteral("DELETE FROM LOTE_CODIGOS"));
    db.inserirLinhas(QStringLiteral("LOTE_CODIGOS"), {QStringLiteral("COD_PRODUTO")}, linhas);
    QSqlQuery q = db.query(QStringLiteral("SELECT %1, DESCRICAO FROM PRODUTOS WHERE COD_PRODUTO "
                                          "IN (SELECT COD_PRODUTO FROM LOTE_CODIGOS)")
                               .arg(colunasLote(d)));
    while (proximaLinha(q))
        cada(q);
}

// Whether the save may write the row's values over the product as stored: what it writes is
// still as the grid read it (NCM and taxes only in a pass over all rows).
bool mesmosValoresLote(const LinhaLote& lida, const LinhaLote& guardada, bool todas) {
    const auto grade = [](const LinhaLote& l) {
        return std::tie(l.custo, l.venda, l.promocao, l.ativa, l.descricao, l.grupo,
                        l.situacao_tributaria);
    };
    const auto impostos = [](const LinhaLote& l) {
        return std::tie(l.aliq_nac, l.aliq_imp, l.ncm, l.pis, l.cofins, l.ipi, l.cfop, l.genero);
    };
    return grade(lida) == grade(guardada) && (!todas || impostos(lida) == impostos(guardada));
}

// What the history writers take of a product.
FichaProduto fichaHistorico(const LinhaLote& l, const QString& descricao,
                            const QString& fornecedor) {
    FichaProduto f;
    f.cod_produto = l.codigo;
    f.descricao = descricao;
    f.fornecedor = fornecedor;
    f.preco_compra = l.custo;
    f.preco_venda = l.venda;
    return f;
}

QString mudancaLote(Money antes, Money depois) {
    return textoValorLote(antes) + QStringLiteral("->") + textoValorLote(depois);
}

// From this many rows on a save is a large write.
constexpr std::size_t kLinhasGrandeLote = 500;

ResultadoFicha recusaLote(const QString& mensagem, const char* titulo, Dialogs::Icon icone) {
    return {false, mensagem, QString::fromUtf8(titulo), icone};
}

} // namespace

QString textoValorLote(Money valor) {
    return valor.toWholeString();
}

QStringList textosLinhaLote(const LinhaLote& l, const QString& quantidade) {
    return {l.codigo + l.digito,
            l.descricao,
            l.fornecedor,
            l.grupo,
            l.situacao_tributaria,
            textoValorLote(l.custo),
            textoValorLote(l.venda),
            textoValorLote(l.promocao),
            QString::number(l.ativa),
            quantidade,
            dataNaTela(l.comprado_em),
            QString(),
            QString(),
            l.ncm,
            textoValorLote(l.aliq_nac),
            textoValorLote(l.aliq_imp),
            l.pis,
            l.cofins,
            l.ipi,
            l.cfop,
            l.genero,
            l.codigo};
}

namespace {

// The search's statement for the condition of condicaoLote.
QString sqlLote(const CriteriosLote& c, const QString& condicao) {
    const QString d = colunaDescricao(c.abreviada);
    QString sql = QStringLiteral("SELECT ") + colunasLote(d);
    // The latest purchase of every product found, in the same statement: one look-up of the
    // cost history's index per product.
    if (c.data_compra)
        sql += QStringLiteral(", (SELECT M.DATA FROM MEDIACUSTO M "
                              "WHERE M.COD_PRODUTO = PRODUTOS.COD_PRODUTO "
                              "ORDER BY M.DATA DESC LIMIT 1)");
    sql += QStringLiteral(" FROM PRODUTOS WHERE %1 ORDER BY %2, COD_PRODUTO")
               .arg(condicao, ordemTexto(d));
    return sql;
}

} // namespace

QString consultaLote(Database& db, const CriteriosLote& c, QVariantList& params) {
    const QString condicao = condicaoLote(db, c, params);
    if (condicao.isEmpty()) return {};
    return sqlLote(c, condicao);
}

PesquisaLote pesquisarLote(Database& db, const CriteriosLote& c) {
    PesquisaLote r;
    if (!c.ativar.trimmed().isEmpty() && !ehNumero(c.ativar)) {
        r.mensagem = QString::fromUtf8(kAtivarNaoNumerico);
        return r;
    }
    // One condition for the update and the read: both touch the products the season reader
    // keeps, and no other.
    QVariantList params;
    const QString condicao = condicaoLote(db, c, params);
    if (condicao.isEmpty()) {
        r.mensagem = QString::fromUtf8(kSemCriterioLote);
        return r;
    }
    db.exec(QStringLiteral("UPDATE PRODUTOS SET PRECOPROMOCAO = COALESCE(PRECOPROMOCAO, 0), "
                           "PROMOCAOATIVA = COALESCE(PROMOCAOATIVA, 0) "
                           "WHERE (PRECOPROMOCAO IS NULL OR PROMOCAOATIVA IS NULL) AND ") +
                condicao,
            params);
    QSqlQuery q = db.stream(sqlLote(c, condicao), params);
    while (proximaLinha(q)) {
        LinhaLote l = lerLinhaLote(q);
        if (c.data_compra) l.comprado_em = dataDoBanco(q.value(19));
        r.linhas.push_back(std::move(l));
    }
    return r;
}

std::vector<DatasLote> ultimasDatas(Database& db, const QStringList& codigos) {
    QSqlQuery compra = db.prepare(QStringLiteral(
        "SELECT DATA FROM MEDIACUSTO WHERE COD_PRODUTO = ? ORDER BY DATA DESC LIMIT 1"));
    QSqlQuery venda = db.prepare(QStringLiteral(
        "SELECT DATA FROM DESEMPENHO WHERE COD_PRODUTO = ? ORDER BY DATA DESC LIMIT 1"));
    const auto ultima = [](QSqlQuery& q, const QString& codigo) {
        q.addBindValue(codigo);
        runPrepared(q);
        const QDate dia = proximaLinha(q) ? dataDoBanco(q.value(0)) : QDate();
        q.finish();
        return dia;
    };
    std::vector<DatasLote> datas;
    datas.reserve(codigos.size());
    for (const QString& c : codigos)
        datas.push_back({ultima(compra, c.trimmed()), ultima(venda, c.trimmed())});
    return datas;
}

std::vector<LinhaLote> produtosGuardadosLote(Database& db, const QStringList& codigos,
                                             bool abreviada) {
    QHash<QString, LinhaLote> lidas;
    lerGuardadas(db, codigos, colunaDescricao(abreviada), [&](const QSqlQuery& q) {
        LinhaLote l = lerLinhaLote(q);
        lidas.insert(l.codigo, std::move(l));
    });
    std::vector<LinhaLote> linhas;
    for (const QString& c : codigos)
        if (const auto l = lidas.constFind(c.trimmed()); l != lidas.cend()) linhas.push_back(*l);
    return linhas;
}

ResultadoLote gravarLote(App& app, const GravacaoLote& g) {
    const RunState& s = app.state;
    const char* const kTitulo = kTituloPellaro;
    if (!podeGravarFicha(s))
        return recusaLote(QString::fromUtf8(kSemPermissaoFicha), kTitulo, Dialogs::Icon::Warning);
    bool desativa = false;
    bool exclui = false;
    for (const LinhaGravacaoLote& l : g.linhas) {
        if ((l.desativar || l.excluir) && !podeExcluirFicha(s))
            return recusaLote(QStringLiteral("Operador sem permissão para desativar ou excluir "
                                             "produtos."),
                              kTitulo, Dialogs::Icon::Warning);
        desativa = desativa || l.desativar;
        exclui = exclui || (l.excluir && !l.desativar);
    }

    Database& db = app.mercado();
    const QString d = colunaDescricao(g.abreviada);
    const QDateTime agora = app.clock().now();
    const QDate hoje = agora.date();
    const bool todas = !g.marcadas;
    const QString sazonalidade = g.sazonalidade == QLatin1String(kApagarSazonalidade) ? QString()
                                 : g.sazonalidade.trimmed().isEmpty()
                                     ? QString()
                                     : textoSazonalidades({g.sazonalidade});
    const bool mudaSazonalidade = !g.sazonalidade.trimmed().isEmpty();

    ResultadoLote r;
    const LinhaGravacaoLote* atual = nullptr;
    try {
        // The journal joins the transaction, so that the stock of a deactivated or deleted
        // product leaves the books with its row.
        std::optional<AnexoMovimentacao> diario;
        std::optional<DesativacaoProdutos> desativacao;
        if (desativa || exclui) diario.emplace(db, caminhoMovimentacao(app.paths()));
        if (desativa) desativacao.emplace(app, desativacaoDoCadastro(app), &*diario);
        // Thousands of rows with their histories touch pages all over the tables: kept in
        // memory until the commit rather than written out and read back.
        if (g.linhas.size() > kLinhasGrandeLote) db.reservarMemoria(64);
        Transaction t(db);
        QStringList editados;
        for (const LinhaGravacaoLote& linha : g.linhas)
            if (!(linha.desativar && todas)) editados << linha.atual.codigo;
        ConferenciaProdutos conferencia(db, s, editados,
                                        kRegrasPreco | kRegraTributacao | kRegraImpostos);

        // The products of the pass, as stored now, in one read under the write lock: what
        // another machine changed or deleted since the grid read them, and what the history
        // rows take.
        struct Guardada {
            LinhaLote linha;
            QString descricao; // DESCRICAO, whichever column the grid edits
        };
        QHash<QString, Guardada> guardadas;
        guardadas.reserve(qsizetype(g.linhas.size()));
        {
            QStringList codigos;
            for (const LinhaGravacaoLote& linha : g.linhas)
                codigos << linha.atual.codigo;
            lerGuardadas(db, codigos, d, [&](const QSqlQuery& q) {
                const LinhaLote l = normalizada(lerLinhaLote(q), g.abreviada);
                guardadas.insert(l.codigo, {l, q.value(19).toString().trimmed()});
            });
        }

        // Each row's values, NCM and taxes in a pass over all rows; one row per product, the
        // last line of a product listed twice as it would be stored last.
        QStringList colunasValores = {
            QStringLiteral("V_CODIGO"),   QStringLiteral("V_DESCRICAO"), QStringLiteral("V_GRUPO"),
            QStringLiteral("V_SITUACAO"), QStringLiteral("V_CUSTO"),     QStringLiteral("V_VENDA"),
            QStringLiteral("V_PROMOCAO"), QStringLiteral("V_INICIO"),    QStringLiteral("V_ATIVA")};
        if (todas)
            colunasValores << QStringLiteral("V_NCM") << QStringLiteral("V_ALIQ_NAC")
                           << QStringLiteral("V_ALIQ_IMP") << QStringLiteral("V_PIS")
                           << QStringLiteral("V_COFINS") << QStringLiteral("V_IPI")
                           << QStringLiteral("V_CFOP") << QStringLiteral("V_GENERO");
        std::vector<QVariantList> valoresGravar;
        QHash<QString, std::size_t> linhaGravar;
        linhaGravar.reserve(qsizetype(g.linhas.size()));
        valoresGravar.reserve(g.linhas.size());

        Historicos historicos(db, true);
        QStringList auditoria;
        QStringList alteradas;
        QSet<const LinhaGravacaoLote*> deixadas; // changed meanwhile: nothing of them is written
        for (const LinhaGravacaoLote& linha : g.linhas) {
            atual = &linha;
            const LinhaLote antes = normalizada(linha.carregada, g.abreviada);
            const LinhaLote n = normalizada(linha.atual, g.abreviada);
            const QString codigo = n.codigo;
            const QString codigo13 = codigo + n.digito;

            const bool custoMudou = n.custo != antes.custo;
            const bool vendaMudou = n.venda != antes.venda;
            const bool promocaoMudou = n.promocao != antes.promocao;

            // A pass over all rows deactivates the product as stored, without the row's edits.
            const bool edita = !(linha.desativar && todas);
            const auto guardada = guardadas.find(codigo);
            // A product another machine deleted since the grid read it is named and leaves the
            // grids; the other rows are saved.
            if (guardada == guardadas.end()) {
                alteradas << codigo13 + QLatin1Char(' ') + antes.descricao;
                r.gravadas.push_back(antes);
                r.removidas.push_back(true);
                deixadas.insert(&linha);
                continue;
            }
            // The supplier is shown, never stored: the row takes it back as stored.
            const QString fornecedor = guardada->linha.fornecedor;
            // A product another machine changed since the grid read it keeps that change: its
            // row shows the product as stored now and is named, the other rows are saved.
            if (edita) {
                if (!mesmosValoresLote(antes, guardada->linha, todas)) {
                    LinhaLote lida = guardada->linha;
                    lida.quantidade = linha.atual.quantidade;
                    lida.comprado_em = linha.atual.comprado_em;
                    alteradas << codigo13 + QLatin1Char(' ') + lida.descricao;
                    r.gravadas.push_back(std::move(lida));
                    r.removidas.push_back(false);
                    deixadas.insert(&linha);
                    continue;
                }
                // Every row of a pass over marked rows is stored and marked for the labels:
                // each is audited, changed or not.
                if (g.marcadas) auditoria << QStringLiteral("Alteração por lote ") + codigo13;
                if (todas && n.descricao != antes.descricao)
                    auditoria << QStringLiteral("Alt lote> ") + antes.descricao +
                                     QStringLiteral("->") + n.descricao;
                if (todas && n.grupo != antes.grupo)
                    auditoria << QStringLiteral("Alt lote>") + n.descricao +
                                     QStringLiteral("<Grupo>") + antes.grupo +
                                     QStringLiteral("->") + n.grupo;
                if (todas && custoMudou)
                    auditoria << QStringLiteral("Alt lote>") + n.descricao +
                                     QStringLiteral(" <Custo>") + mudancaLote(antes.custo, n.custo);
                if (todas && vendaMudou)
                    auditoria << QStringLiteral("Alt lote>") + n.descricao +
                                     QStringLiteral(" <Venda>") + mudancaLote(antes.venda, n.venda);
                if (todas && promocaoMudou)
                    auditoria << QStringLiteral("Alteração por lote ") + n.descricao +
                                     QStringLiteral(" <Promo>") +
                                     mudancaLote(antes.promocao, n.promocao);

                // A value left as loaded goes as NULL, which keeps the stored one (a NULL the
                // grid shows as 0 stays NULL); a changed one goes as typed, an emptied text as
                // an empty text.
                const auto texto = [](const QString& novo, const QString& carregado) {
                    if (novo == carregado) return QVariant(QMetaType(QMetaType::QString));
                    return QVariant(novo.isNull() ? QStringLiteral("") : novo);
                };
                const auto dinheiro = [](Money novo, Money carregado) {
                    return novo == carregado ? QVariant(QMetaType(QMetaType::LongLong))
                                             : novo.toDb();
                };
                QVariantList valores;
                valores.reserve(colunasValores.size());
                valores << QVariant(codigo) << texto(n.descricao, antes.descricao)
                        << texto(n.grupo, antes.grupo)
                        << texto(n.situacao_tributaria, antes.situacao_tributaria)
                        << dinheiro(n.custo, antes.custo) << dinheiro(n.venda, antes.venda)
                        << dinheiro(n.promocao, antes.promocao)
                        << (promocaoMudou ? QVariant(textoData(hoje))
                                          : QVariant(QMetaType(QMetaType::QString)))
                        << (n.ativa == antes.ativa ? QVariant(QMetaType(QMetaType::Int))
                                                   : QVariant(n.ativa));
                if (todas)
                    valores << texto(n.ncm, antes.ncm) << dinheiro(n.aliq_nac, antes.aliq_nac)
                            << dinheiro(n.aliq_imp, antes.aliq_imp) << texto(n.pis, antes.pis)
                            << texto(n.cofins, antes.cofins) << texto(n.ipi, antes.ipi)
                            << texto(n.cfop, antes.cfop) << texto(n.genero, antes.genero);
                // A later line of the product compares with what this one stores, as it would
                // read it back.
                LinhaLote& guardadaAgora = guardada->linha;
                guardadaAgora.descricao = n.descricao;
                guardadaAgora.grupo = n.grupo;
                guardadaAgora.situacao_tributaria = n.situacao_tributaria;
                guardadaAgora.custo = n.custo;
                guardadaAgora.venda = n.venda;
                guardadaAgora.promocao = n.promocao;
                guardadaAgora.ativa = n.ativa;
                if (todas) {
                    guardadaAgora.ncm = n.ncm;
                    guardadaAgora.aliq_nac = n.aliq_nac;
                    guardadaAgora.aliq_imp = n.aliq_imp;
                    guardadaAgora.pis = n.pis;
                    guardadaAgora.cofins = n.cofins;
                    guardadaAgora.ipi = n.ipi;
                    guardadaAgora.cfop = n.cfop;
                    guardadaAgora.genero = n.genero;
                }
                const auto posicao = linhaGravar.constFind(codigo);
                if (posicao == linhaGravar.cend()) {
                    linhaGravar.insert(codigo, valoresGravar.size());
                    valoresGravar.push_back(std::move(valores));
                } else {
                    // A later line of the product keeps what an earlier one changed and it left
                    // as loaded (the first promotion date among them).
                    QVariantList& anterior = valoresGravar[*posicao];
                    for (qsizetype i = 1; i < valores.size(); ++i)
                        if (!valores.at(i).isNull()) anterior[i] = valores.at(i);
                }

                // DESCRICAO as the row now stores it.
                const QString descricaoProduto = g.abreviada ? guardada->descricao : n.descricao;
                if (!g.abreviada) guardada->descricao = n.descricao;
                const FichaProduto f =
                    fichaHistorico(n, descricaoProduto, guardada->linha.fornecedor);
                if (custoMudou || vendaMudou) historicos.precos(f, agora, antes.venda, antes.custo);
                if (custoMudou && n.custo > Money()) historicos.custo(f, agora);
                if (vendaMudou && n.venda > Money()) historicos.venda(codigo, n.venda, agora);
                if (promocaoMudou) {
                    // The promotion row: the sale price before and the promotional price now;
                    // its cost columns are empty, the row being about no cost.
                    historicos.precos({f.cod_produto, f.descricao, f.fornecedor, antes.venda,
                                       std::nullopt, n.promocao, std::nullopt},
                                      agora);
                    if (n.promocao > Money()) historicos.venda(codigo, n.promocao, agora);
                }
            }

            const bool remove = linha.desativar || linha.excluir;
            if (remove)
                auditoria << (linha.desativar ? codigo13 + QStringLiteral(" DESATIVADO")
                                              : QStringLiteral("Exclusão do Produto ") + codigo);

            LinhaLote gravada = n;
            if (!edita) gravada = antes;
            gravada.quantidade = linha.atual.quantidade;
            gravada.comprado_em = linha.atual.comprado_em;
            gravada.fornecedor = fornecedor;
            if (g.marcadas) {
                // NCM and taxes stay as stored.
                gravada.ncm = antes.ncm;
                gravada.aliq_nac = antes.aliq_nac;
                gravada.aliq_imp = antes.aliq_imp;
                gravada.pis = antes.pis;
                gravada.cofins = antes.cofins;
                gravada.ipi = antes.ipi;
                gravada.cfop = antes.cfop;
                gravada.genero = antes.genero;
            }
            r.gravadas.push_back(std::move(gravada));
            r.removidas.push_back(remove);
        }
        atual = nullptr;

        // The rows' values in one UPDATE; every stored product is marked for labels and the
        // checkouts, changed or not.
        db.exec(QStringLiteral(
            "CREATE TEMP TABLE IF NOT EXISTS LOTE_VALORES (V_CODIGO TEXT PRIMARY KEY, "
            "V_DESCRICAO TEXT, V_GRUPO TEXT, V_SITUACAO TEXT, V_CUSTO INTEGER, "
            "V_VENDA INTEGER, V_PROMOCAO INTEGER, V_INICIO TEXT, "
            "V_ATIVA INTEGER, V_NCM TEXT, V_ALIQ_NAC INTEGER, "
            "V_ALIQ_IMP INTEGER, V_PIS TEXT, V_COFINS TEXT, V_IPI TEXT, "
            "V_CFOP TEXT, V_GENERO TEXT)"));
        db.exec(QStringLiteral("DELETE FROM LOTE_VALORES"));
        db.inserirLinhas(QStringLiteral("LOTE_VALORES"), colunasValores, valoresGravar);
        // A NULL value keeps the stored column: the row left it as loaded.
        const auto manter = [](const QString& coluna, const QString& valor) {
            return QStringLiteral("%1 = COALESCE(V.%2, PRODUTOS.%1)").arg(coluna, valor);
        };
        QStringList atribuicoes = {
            manter(d, QStringLiteral("V_DESCRICAO")),
            manter(QStringLiteral("GRUPO"), QStringLiteral("V_GRUPO")),
            manter(QStringLiteral("SITUACAOTRIBUTARIA"), QStringLiteral("V_SITUACAO")),
            manter(QStringLiteral("PRECOCOMPRA"), QStringLiteral("V_CUSTO")),
            manter(QStringLiteral("PRECOVENDA"), QStringLiteral("V_VENDA")),
            manter(QStringLiteral("PRECOPROMOCAO"), QStringLiteral("V_PROMOCAO")),
            manter(QStringLiteral("INICIOPROMOCAO"), QStringLiteral("V_INICIO")),
            manter(QStringLiteral("PROMOCAOATIVA"), QStringLiteral("V_ATIVA"))};
        if (todas)
            for (const char* c :
                 {"NCM", "ALIQ_NAC", "ALIQ_IMP", "PIS", "COFINS", "IPI", "CFOP", "GENERO"})
                atribuicoes << manter(QLatin1String(c), QStringLiteral("V_") + QLatin1String(c));
        QString colunas = atribuicoes.join(QStringLiteral(", "));
        colunas += QStringLiteral(", ") + atribuicaoAlteracao(Alteracao::EtiquetasDevidas);
        const QString gravar = QStringLiteral("UPDATE PRODUTOS SET %1 FROM LOTE_VALORES V "
                                              "WHERE PRODUTOS.COD_PRODUTO = V.V_CODIGO")
                                   .arg(colunas);
        std::optional<DbError> falha;
        if (!valoresGravar.empty()) {
            Transaction tentativa(db);
            try {
                if (std::size_t(db.execCount(gravar)) != valoresGravar.size())
                    throw DbError(QStringLiteral("Este produto não está cadastrado!"));
                tentativa.commit();
            } catch (const DbError& e) {
                falha = e;
            }
        }
        if (falha) {
            // Undone: row by row, so that the message names the product whose write fails.
            for (const LinhaGravacaoLote& linha : g.linhas) {
                if (deixadas.contains(&linha) || (linha.desativar && todas)) continue;
                atual = &linha;
                db.exec(gravar + QStringLiteral(" AND V.V_CODIGO = ?"),
                        {linha.atual.codigo.trimmed()});
            }
            atual = nullptr;
            throw *falha;
        }
        conferencia.conferir();
        historicos.gravarPendentes();

        // Deactivations and deletions take the product as now stored; the season of the
        // repeat row goes to every other product.
        for (const LinhaGravacaoLote& linha : g.linhas) {
            if (deixadas.contains(&linha)) continue;
            atual = &linha;
            const QString codigo = linha.atual.codigo.trimmed();
            if (linha.desativar || linha.excluir) {
                const std::optional<FichaProduto> p = lerProduto(db, codigo);
                if (!p) throw DbError(QStringLiteral("Este produto não está cadastrado!"));
                if (linha.desativar) {
                    desativacao->desativar(codigo);
                } else {
                    // The histories stay: the product may come back under its code.
                    const QVariantList formas = formasDoCodigo(codigo);
                    db.exec(QStringLiteral("DELETE FROM DFORNEC WHERE PRODUTO IN (?, ?)"), formas);
                    db.exec(QStringLiteral("DELETE FROM PRODUTOS_INATIVOS WHERE COD_PRODUTO = ?"),
                            {codigo});
                    registrarSaida(db, *p, hoje, QStringLiteral("EXCLUÍDO POR ") + s.nome_operador);
                    const double estoque = arredondarQuantidade(p->estoque_atual);
                    if (estoque != 0)
                        diario->registrar({codigo, p->descricao, estoque, estoque,
                                           QStringLiteral("EXCLUÍDO"), s.nome_operador,
                                           QStringLiteral("Cadastro de produtos"),
                                           kMovimentacaoSubtrair},
                                          hoje);
                    db.exec(QStringLiteral("DELETE FROM PRODUTOS WHERE COD_PRODUTO = ?"), {codigo});
                }
            } else if (mudaSazonalidade) {
                gravarSazonalidades(db, codigo, sazonalidade);
            }
        }
        atual = nullptr;
        // The audit file cannot join the transaction: it is written just before the commit,
        // and a record that cannot be written undoes the change.
        if (!gravar_auditoria(app, auditoria)) {
            ResultadoLote falha;
            falha.ok = false;
            return falha;
        }
        t.commit();
        if (!alteradas.isEmpty()) {
            r.mensagem = mensagemOutraMaquinaProdutos() + alteradas.join(QLatin1Char('\n'));
            r.titulo = QString::fromUtf8(kTitulo);
            r.icone = Dialogs::Icon::Warning;
        }
    } catch (const ProdutoRecusado& e) {
        return recusaLote(e.message(), kTitulo, Dialogs::Icon::Warning);
    } catch (const DbError& e) {
        QString mensagem = QStringLiteral("Ocorreu o erro: ") + e.message();
        if (atual)
            mensagem += QStringLiteral(" - produto ") + atual->atual.codigo.trimmed() +
                        atual->atual.digito + QLatin1Char(' ') + atual->atual.descricao.trimmed();
        return recusaLote(mensagem, kTitulo, Dialogs::Icon::Critical);
    }
    return r;
}

} // namespace kv
