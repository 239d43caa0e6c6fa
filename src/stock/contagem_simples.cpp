/*
 * Saves stock counts in two ways: one product at a time, or a whole list of typed cells. In both,
 * typed text is turned into numbers and refused before a transaction opens. Inside it the stored
 * stock is read again, changes go through definirEstoque with the journal, and the audit record is
 * written last before the commit. Leaving before the commit is how a refusal or failure keeps the
 * stock as it was. The list save can also zero the listed group's uncounted products, picking them
 * with the same group condition that the listing query uses.
 */
#include "stock/contagem_simples.h"

#include "common/conflito.h"
#include "platform/db.h"
#include "platform/grid_model.h"
#include "platform/pesquisa_texto.h"
#include "platform/quantity.h"
#include "product/estoque_movimento.h"
#include "product/ficha_interno.h"
#include "startup/app.h"
#include "startup/audit.h"
#include "startup/journal.h"
#include "startup/utilities.h"
#include "stock/conflito_estoque.h"
#include "stock/quantidade_digitada.h"

#include <QSet>
#include <QSqlQuery>

namespace kv {

namespace {

const QString kJanelaBalanco = QStringLiteral("balanco");
const QString kJanelaBallista = QStringLiteral("ballista");

bool todos(const QString& grupo) {
    return grupo.trimmed() == QLatin1String(kTodosGruposContagem);
}

// The condition of the listed group, in any letter case (through the group index); none for
// "(todos)".
QString condicaoGrupo(const QString& grupo, QVariantList& params) {
    // An empty text leaves `params` untouched too, so a caller that adds further conditions has to
    // supply its own WHERE.
    if (todos(grupo)) return {};
    return QStringLiteral(" WHERE ") +
           condicaoIgual(QStringLiteral("GRUPO"), grupo.trimmed(), params);
}

} // namespace

// --- balanco ----------------------------------------------------------------------------------

QString codigoBalanco(const QString& texto) {
    const QString t = texto.trimmed();
    if (t.isEmpty()) return {};
    // "123" becomes "000000000123"; "7891234567895" loses its last digit and becomes
    // "789123456789".
    return t.size() < 12 ? t.rightJustified(12, QLatin1Char('0')) : t.left(12);
}

std::optional<ProdutoBalanco> procurarProdutoBalanco(Database& db, const QString& codigo) {
    // The code is compared as given, so callers pass it through codigoBalanco first; only the
    // values read back are trimmed.
    const QVariantList l = db.linha(QStringLiteral("SELECT COD_PRODUTO, DESCRICAO, ESTOQUEATUAL "
                                                   "FROM PRODUTOS WHERE COD_PRODUTO = ?"),
                                    {codigo});
    if (l.isEmpty()) return std::nullopt;
    return ProdutoBalanco{l.at(0).toString().trimmed(), l.at(1).toString().trimmed(),
                          arredondarQuantidade(l.at(2).toDouble())};
}

NumeroDigitado quantidadeObtida(const QString& atual, const QString& diferenca) {
    const NumeroDigitado d = lerNumeroDigitado(
        diferenca, {QStringLiteral("Somar/Subtrair"), TipoNumero::Quantidade, true, true});
    // The refused reading is returned as it is, so its `erro` speaks of the typed difference and
    // not of the result.
    if (!d.ok()) return d;
    // The current stock is shown, not typed: it keeps the stored texts' reading.
    return quantidadeCalculada(valorNumerico(atual) + d.valor, diferenca,
                               QStringLiteral("Quantidade Obtida"));
}

ResultadoFicha gravarBalanco(App& app, const QString& codigo, const QString& atual,
                             const QString& obtida) {
    if (!podeGravarFicha(app.state)) return semPermissaoFicha();
    if (obtida.trimmed().isEmpty())
        return recusaFicha(QStringLiteral("Digite a quantidade obtida em números."),
                           Dialogs::Icon::Warning);
    const NumeroDigitado lida = lerNumeroDigitado(
        obtida, {QStringLiteral("Quantidade Obtida"), TipoNumero::Quantidade, false, false});
    if (!lida.ok()) return recusaFicha(lida.erro, Dialogs::Icon::Warning);
    const QString cod = codigoBalanco(codigo);
    const double quantidade = arredondarQuantidade(lida.valor);
    Database& db = app.mercado();
    try {
        AnexoMovimentacao journal(db, caminhoMovimentacao(app.paths()));
        Transaction t(db);
        // This read shares the transaction with the write below, and the null or rounded state of
        // this value decides which write is made.
        const QVariantList p = db.linha(QStringLiteral("SELECT ESTOQUEATUAL, DESCRICAOABREVIADA "
                                                       "FROM PRODUTOS WHERE COD_PRODUTO = ?"),
                                        {cod});
        if (p.isEmpty()) {
            ResultadoFicha r =
                recusaFicha(QStringLiteral("Produto não cadastrado"), Dialogs::Icon::Warning);
            r.campo = CampoFicha::Codigo;
            return r;
        }
        // The obtained quantity was worked out from the stock shown: it must still be there.
        if (textoQuantidade(arredondarQuantidade(p.at(0).toDouble())) != atual.trimmed() ||
            !produtoAindaIgual(db, cod, QStringLiteral("ESTOQUEATUAL"), p.at(0))) {
            ResultadoFicha r = recusaFicha(mensagemOutraMaquina(), Dialogs::Icon::Warning);
            r.recarregar = true;
            return r;
        }
        // Both sides are rounded, so a difference smaller than the rounding moves nothing. A NULL
        // stock reads as 0: with 5 obtained it goes through definirEstoque, with 0 obtained it
        // falls to the plain UPDATE below.
        if (arredondarQuantidade(p.at(0).toDouble()) != quantidade)
            definirEstoque(app, journal, cod, quantidade, kMotivoBalanco, app.state.codigo_operador,
                           kJanelaBalanco);
        else if (p.at(0).isNull())
            // A missing stock becomes the count, 0: no quantity moved, so no journal row.
            db.exec(QStringLiteral("UPDATE PRODUTOS SET ESTOQUEATUAL = ? WHERE COD_PRODUTO = ? AND "
                                   "ESTOQUEATUAL IS NULL"),
                    {quantidade, cod});
        // A failed audit returns before the commit, so a stock change does not stand without its
        // audit record.
        if (!gravar_auditoria(app, QStringLiteral("Mudou a quantidade do produto ") +
                                       p.at(1).toString().trimmed()))
            return auditoriaNaoGravadaFicha();
        t.commit();
    } catch (const DbError& e) {
        return falhaGravacaoFicha(e, cod);
    }
    return {};
}

// --- ballista ---------------------------------------------------------------------------------

QStringList gruposBalanco(Database& db) {
    return QStringList{QString::fromLatin1(kTodosGruposContagem)} +
           db.textos(QStringLiteral("SELECT DESCRICAO FROM GRUPOS WHERE DESCRICAO IS NOT NULL "
                                    "ORDER BY CODIGO"));
}

QString consultaBalanco(const QString& grupo, QVariantList& params) {
    // Building the text also appends the group's value to `params`; the query has to be run with
    // that same list.
    return QStringLiteral("SELECT COD_PRODUTO, DESCRICAO, ESTOQUEATUAL FROM PRODUTOS") +
           condicaoGrupo(grupo, params) + QStringLiteral(" ORDER BY ") +
           ordemTexto(QStringLiteral("DESCRICAO"));
}

std::vector<LinhaBalanco> listarBalanco(Database& db, const QString& grupo) {
    QVariantList params;
    QSqlQuery q = db.query(consultaBalanco(grupo, params), params);
    std::vector<LinhaBalanco> linhas;
    while (proximaLinha(q))
        linhas.push_back({q.value(0).toString().trimmed(), q.value(1).toString().trimmed(),
                          arredondarQuantidade(q.value(2).toDouble())});
    return linhas;
}

NumeroDigitado somaContagem(const QString& celula) {
    const QString campo = QStringLiteral("Contagem");
    double soma = 0;
    // The split keeps empty parts: "3+" hands the reader "3" and then an empty text, and "12+3"
    // gives 15.
    for (const QString& parte : celula.split(QLatin1Char('+'))) {
        const NumeroDigitado n =
            lerNumeroDigitado(parte, {campo, TipoNumero::Quantidade, false, false});
        if (!n.ok()) return n;
        soma += n.valor;
    }
    // Each part may be within the limit while the sum is not, so the total is checked again here.
    return quantidadeCalculada(soma, celula, campo);
}

int procurarNaLista(const GridModel& lista, int coluna, const QString& texto) {
    if (texto.isEmpty()) return 0;
    const QString procurado = coluna == 1 && texto.size() == 13 ? texto.left(12) : texto;
    // Rows count from 1, which leaves 0 free to mean no match.
    for (int r = 1; r <= lista.maxRows(); ++r) {
        const QString celula = lista.text(r, coluna);
        // The code must match in full: "789" finds no longer code, while in the description column
        // the first letters are enough. Letter case counts in both.
        if (coluna == 1 ? celula.left(12) == procurado : celula.startsWith(procurado)) return r;
    }
    return 0;
}

namespace {

// The products of the listed group that were not counted, zeroed: a journal row for each whose
// stock changes, then all three stock columns of the ones not yet 0.
void zerarNaoContados(App& app, AnexoMovimentacao& journal, const QString& grupo,
                      const QSet<QString>& contados) {
    Database& db = app.mercado();
    // The counted codes into the connection's scratch table; the group's other products are
    // journalled and set to 0 in one statement each.
    db.exec(QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS BALLISTA_CONTADOS (COD_PRODUTO TEXT)"));
    // The scratch table lives as long as the connection. Codes left from an earlier save would
    // wrongly spare their products from the zeroing.
    db.exec(QStringLiteral("DELETE FROM BALLISTA_CONTADOS"));
    std::vector<QVariantList> codigos;
    for (const QString& codigo : contados)
        codigos.push_back({codigo});
    db.inserirLinhas(QStringLiteral("BALLISTA_CONTADOS"), {QStringLiteral("COD_PRODUTO")}, codigos);
    QVariantList params;
    QString onde = condicaoGrupo(grupo, params);
    // The codes were trimmed when collected, hence the TRIM here. With no counted codes the
    // condition holds for the whole listed group. From here on `onde` has its WHERE, so both
    // statements below can add to it with AND.
    onde += (onde.isEmpty() ? QStringLiteral(" WHERE ") : QStringLiteral(" AND ")) +
            QStringLiteral("TRIM(COD_PRODUTO) NOT IN (SELECT COD_PRODUTO FROM BALLISTA_CONTADOS)");
    const QString anterior = arredondarQuantidadeSql(QStringLiteral("ESTOQUEATUAL"));
    // This must run before the UPDATE, as it reads the old stock that the UPDATE overwrites. The
    // four values of the SELECT list come before the group's value because placeholders are bound
    // in the order they stand in the text.
    journal.registrarSelecao(
        QStringLiteral("SELECT ?, TRIM(COD_PRODUTO), DESCRICAO, %1, 0, 0, ?, ?, ? FROM PRODUTOS")
                .arg(anterior) +
            onde + QStringLiteral(" AND %1 <> 0").arg(anterior),
        QVariantList{app.clock().today().toString(Qt::ISODate), app.state.codigo_operador,
                     kMotivoBalanco, kJanelaBallista} +
            params);
    // COALESCE turns a NULL into 1, so a row with a missing column counts as not yet 0 and is
    // filled in. A product with stock 0 and SALAO 3 is updated here too, though it got no journal
    // row.
    db.exec(QStringLiteral("UPDATE PRODUTOS SET ESTOQUEATUAL = 0, SALAO = 0, DEPOSITO = 0") + onde +
                QStringLiteral(" AND NOT (COALESCE(ESTOQUEATUAL, 1) = 0 AND "
                               "COALESCE(SALAO, 1) = 0 AND COALESCE(DEPOSITO, 1) = 0)"),
            params);
}

} // namespace

ResultadoBallista gravarBallista(App& app, const BalancoLista& b) {
    if (!podeGravarFicha(app.state)) return ResultadoBallista(semPermissaoFicha());
    if (b.opcao == OpcaoBalanco::Nenhuma)
        return ResultadoBallista(
            recusaFicha(QStringLiteral("Atenção, escolha uma das duas opções ao lado.")));

    // Every cell is read before anything is written, whatever order the list is in.
    struct Contado {
        QString codigo;
        double soma;
    };
    std::vector<Contado> contados;
    QSet<QString> codigos;
    // The index runs over blank cells as well, so that it still points at the row of the list when
    // a cell is refused.
    for (size_t i = 0; i < b.contagens.size(); ++i) {
        const ContagemLinha& c = b.contagens[i];
        // The code of a blank cell stays out of `codigos`: ZerarTodos then zeroes that product,
        // while SomenteContados leaves it alone.
        if (c.celula.trimmed().isEmpty()) continue;
        const NumeroDigitado soma = somaContagem(c.celula);
        const QString codigo = c.cod_produto.trimmed();
        if (!soma.ok()) {
            ResultadoBallista r(recusaFicha(QStringLiteral("A contagem do produto %1 (\"%2\") não "
                                                           "foi gravada. %3 Digite números "
                                                           "separados por +.")
                                                .arg(codigo, c.celula, soma.erro),
                                            Dialogs::Icon::Warning));
            r.linha = int(i) + 1;
            return r;
        }
        contados.push_back({codigo, soma.valor});
        codigos.insert(codigo);
    }

    ResultadoBallista r;
    // Only the counted, and none counted: nothing to store, nor to audit.
    if (contados.empty() && b.opcao != OpcaoBalanco::ZerarTodos) return r;
    Database& db = app.mercado();
    // Declared outside the try so that the handler can tell which product was being written.
    QString codigoAtual;
    try {
        AnexoMovimentacao journal(db, caminhoMovimentacao(app.paths()));
        Transaction t(db);
        for (const Contado& c : contados) {
            codigoAtual = c.codigo;
            const QVariantList p =
                db.linha(QStringLiteral("SELECT ESTOQUEATUAL FROM PRODUTOS WHERE COD_PRODUTO = ?"),
                         {c.codigo});
            // A product gone from the catalogue does not stop the save; its code is reported and
            // the rest go on.
            if (p.isEmpty()) {
                r.ausentes << c.codigo;
                continue;
            }
            // A NULL stock is written even for a count of 0, which the comparison alone would take
            // as unchanged.
            if (p.at(0).isNull() || arredondarQuantidade(p.at(0).toDouble()) != c.soma)
                definirEstoque(app, journal, c.codigo, c.soma, kMotivoBalanco,
                               app.state.codigo_operador, kJanelaBallista);
            // Runs even when the total is unchanged, since the split may differ: a stock of 10
            // held as 4 and 6, counted as 10, ends as 0 and 10.
            db.exec(QStringLiteral("UPDATE PRODUTOS SET SALAO = 0, DEPOSITO = ? "
                                   "WHERE COD_PRODUTO = ?"),
                    {c.soma, c.codigo});
            ++r.gravados;
        }
        // A failure from here on belongs to no single product.
        codigoAtual.clear();
        if (b.opcao == OpcaoBalanco::ZerarTodos)
            zerarNaoContados(app, journal, b.grupo_listado, codigos);
        // The number in the audit text is that of counted products found; those zeroed as
        // uncounted are not in it.
        if (!gravar_auditoria(app, QStringLiteral("Balanço por listagem: %1 (%2 produtos)")
                                       .arg(b.grupo_listado.trimmed())
                                       .arg(r.gravados)))
            return ResultadoBallista(auditoriaNaoGravadaFicha());
        t.commit();
    } catch (const DbError& e) {
        // A fresh result is returned, so the counts gathered in `r` are dropped along with the
        // uncommitted writes.
        return ResultadoBallista(falhaGravacaoFicha(e, codigoAtual));
    }
    return r;
}

} // namespace kv
