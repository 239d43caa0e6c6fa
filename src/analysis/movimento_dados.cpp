#include "analysis/movimento_dados.h"

#include "common/conflito.h"
#include "common/periodo.h"
#include "platform/db.h"
#include "platform/money.h"
#include "platform/pesquisa_texto.h"
#include "platform/quantity.h"
#include "product/estoque_movimento.h"
#include "product/ficha_produto.h"
#include "startup/app.h"
#include "startup/audit.h"
#include "startup/journal.h"
#include "startup/utilities.h"

#include <QSqlQuery>
#include <cmath>
#include <map>

namespace kv {

namespace {

const QString kOrigemReposicao = QStringLiteral("ENTRADAS/SAIDAS");
// RAZAOSOCIAL of the NFISCAL line a team count writes: the whole stock counted, not an entry.
const QString kRazaoContagemTurmas = QStringLiteral("BALANÇO");

QString iso(const QDate& d) {
    return d.toString(Qt::ISODate);
}

// The days of a period as a half-open range, so that a day stored with its time counts too.
void periodoMovimento(QString& sql, QVariantList& valores, const char* coluna, const QDate& de,
                      const QDate& ate) {
    sql += QStringLiteral("%1 >= ? AND %1 < ?").arg(QLatin1String(coluna));
    valores << iso(de) << iso(ate.addDays(1));
}

// A number as the grid shows an unformatted value.
QString numeroSimples(double v) {
    return QString::number(v + 0.0, 'g', 15);
}

QString numeroSimples(Money m) {
    return numeroSimples(m.toDoubleForRatio());
}

// "00.00": at least two whole digits.
QString formatoMargem(double margem) {
    QString t = QString::number(std::abs(margem), 'f', 2);
    if (t.indexOf(QLatin1Char('.')) < 2) t.prepend(QLatin1Char('0'));
    return margem < 0 && t != QLatin1String("00.00") ? QLatin1Char('-') + t : t;
}

// The yellow row closing an invoice's lines.
struct Subtotal {
    double somaMargens = 0;
    int margens = 0;
    Money custo, venda;
    LinhaMovimento linha() const {
        LinhaMovimento l;
        l.subtotal = true;
        l.celulas = QStringList(kColunasEntradas, QString());
        if (margens > 0) l.celulas[9] = numeroSimples(somaMargens / margens);
        l.celulas[10] = numeroSimples(custo);
        l.celulas[11] = numeroSimples(venda);
        return l;
    }
};

ResultadoMovimento recusa(const QString& mensagem) {
    return {false, mensagem};
}

} // namespace

QStringList entradasProdutosMovimento(Database& db) {
    QStringList lista{kTodosMovimento};
    QSqlQuery q =
        db.stream(QStringLiteral("SELECT COD_PRODUTO, DIGITO, DESCRICAO FROM PRODUTOS "
                                 "ORDER BY ") +
                  ordemTexto(QStringLiteral("DESCRICAO")) + QStringLiteral(", COD_PRODUTO"));
    while (proximaLinha(q))
        lista << ItemLista{q.value(0).toString().trimmed(), q.value(1).toString().trimmed(),
                           q.value(2).toString().trimmed()}
                     .textoLista();
    return lista;
}

QStringList gruposMovimento(Database& db) {
    return QStringList{kTodosMovimento} +
           db.textos(QStringLiteral("SELECT DESCRICAO FROM GRUPOS ORDER BY ") +
                     ordemTexto(QStringLiteral("DESCRICAO")));
}

QStringList fornecedoresMovimento(Database& db) {
    QStringList lista{kTodosFornecedores};
    QSqlQuery q = db.query(QStringLiteral("SELECT FANTASIA, CGC FROM FORNECEDORES ORDER BY ") +
                           ordemTexto(QStringLiteral("FANTASIA")));
    while (proximaLinha(q))
        lista << q.value(0).toString().leftJustified(25, QLatin1Char(' '), true) +
                     q.value(1).toString().trimmed().rightJustified(19, QLatin1Char(' '));
    return lista;
}

QString codigoDaEntradaProduto(const QString& entrada) {
    const QString t = entrada.trimmed();
    if (t.isEmpty() || t == kTodosMovimento) return {};
    return codigoDoItem(entrada);
}

QString cnpjDaEntradaFornecedor(const QString& entrada) {
    if (entrada.isEmpty() || entrada == kTodosFornecedores) return {};
    return entrada.right(19).trimmed();
}

QString grupoEscolhido(const QString& entrada) {
    const QString g = entrada.trimmed().toUpper();
    return g.contains(QLatin1String("TODOS")) ? QString() : g;
}

std::pair<QString, QVariantList> consultaEntradas(const FiltroEntradas& f) {
    QString sql = QStringLiteral(
        "SELECT N.DEMISSA, N.RAZAOSOCIAL, N.NNOTA, N.SERIE, P.COD_PRODUTO, P.DESCRICAO, "
        "N.QUANTIDADE, N.PRECOFINAL, N.PRECOVENDA FROM NFISCAL N "
        "CROSS JOIN PRODUTOS P WHERE P.COD_PRODUTO = N.CODPRODUTO AND ");
    QVariantList v;
    // The lines of the period first, each product then by its key: on SQLite CROSS JOIN keeps
    // that order, rather than all of a group's history read through the group's index.
    periodoMovimento(sql, v, "N.DEMISSA", f.de, f.ate);
    if (!f.cnpj.isEmpty()) {
        sql += QStringLiteral(" AND N.CGCFORNECEDOR = ?");
        v << f.cnpj;
    }
    if (!f.produto.isEmpty()) {
        sql += QStringLiteral(" AND N.CODPRODUTO = ?");
        v << f.produto;
    }
    if (!f.origem.trimmed().isEmpty()) {
        sql += QStringLiteral(" AND ") +
               condicaoTexto(QStringLiteral("N.RAZAOSOCIAL"), f.origem.trimmed(), false, v);
    }
    if (!f.grupo.isEmpty()) {
        sql += QStringLiteral(" AND ") + condicaoIgual(QStringLiteral("P.GRUPO"), f.grupo, v);
    }
    sql += QStringLiteral(" ORDER BY N.DEMISSA, N.NNOTA, N.CODPRODUTO");
    return {sql, v};
}

std::vector<LinhaMovimento> listarEntradas(Database& db, const FiltroEntradas& f) {
    const auto [sql, valores] = consultaEntradas(f);
    QSqlQuery q = db.stream(sql, valores);
    std::vector<LinhaMovimento> linhas;
    Subtotal sub;
    QString notaAnterior;
    bool primeira = true;
    while (proximaLinha(q)) {
        const QString nota = q.value(2).toString();
        if (!primeira && nota != notaAnterior) {
            linhas.push_back(sub.linha());
            sub = {};
        }
        primeira = false;
        notaAnterior = nota;

        const double quantidade = arredondarQuantidade(q.value(6).toDouble());
        const Money custo = Money::fromDb(q.value(7));
        const Money venda = Money::fromDb(q.value(8));
        const Money totalCusto = custo.timesRounded(quantidade);
        const Money totalVenda = venda.timesRounded(quantidade);
        QString margem;
        // A line without cost has no margin: it stays out of its invoice's average.
        if (!custo.isZero()) {
            const double m = 100.0 * (venda - custo).toDoubleForRatio() / custo.toDoubleForRatio();
            margem = formatoMargem(m);
            sub.somaMargens += valorNumerico(margem);
            ++sub.margens;
        }
        sub.custo += totalCusto;
        sub.venda += totalVenda;
        const QString dia = q.value(0).toString();
        linhas.push_back(
            {{dataNaTela(dia, dia), q.value(1).toString().trimmed(), nota.trimmed(),
              q.value(3).toString().trimmed(), q.value(4).toString().trimmed(),
              q.value(5).toString().trimmed(), textoQuantidade(quantidade), custo.toString(2),
              venda.toString(2), margem, totalCusto.toString(2), totalVenda.toString(2)},
             false});
    }
    if (primeira) return linhas;
    linhas.push_back(sub.linha());
    linhas.push_back({QStringList(kColunasEntradas, QString()), false});
    return linhas;
}

std::vector<QStringList> recalculo(const std::vector<LinhaMovimento>& linhas) {
    Money custo, venda;
    for (const LinhaMovimento& l : linhas) {
        if (l.subtotal) continue;
        custo += Money::readNumber(l.celulas.value(10));
        venda += Money::readNumber(l.celulas.value(11));
    }
    const auto linha = [](const char* titulo, const QString& custo, const QString& venda) {
        QStringList l(kColunasEntradas, QString());
        l[5] = QString::fromUtf8(titulo);
        l[10] = custo;
        l[11] = venda;
        return l;
    };
    const QString percentual =
        custo.isZero()
            ? QString()
            : QString::number((venda.toDoubleForRatio() / custo.toDoubleForRatio() - 1) * 100, 'f',
                              2);
    return {linha("Totais apurados R$", custo.toString(2), venda.toString(2)),
            linha("Total do Lucro R$", {}, (venda - custo).toString(2)),
            linha("Percentual de Lucro", {}, percentual)};
}

std::pair<QString, QVariantList> consultaSaidas(const FiltroSaidas& f, bool juntar) {
    QString sql = QStringLiteral(
        "SELECT S.data, S.codigoproduto, P.DIGITO, P.DESCRICAO, P.ESTOQUEATUAL, S.quantidade, "
        "S.precovenda, S.origem, S.grupo, P.COD_PRODUTO FROM SAIDAS S "
        "LEFT JOIN PRODUTOS P ON P.COD_PRODUTO = S.codigoproduto WHERE ");
    QVariantList v;
    periodoMovimento(sql, v, "S.data", f.de, f.ate);
    // Group and product together filter by the code as well: the description of the exit row
    // need not match the list's.
    if (!f.produto.isEmpty()) {
        sql += QStringLiteral(" AND S.codigoproduto = ?");
        v << f.produto;
    }
    if (!f.grupo.isEmpty()) {
        sql += QStringLiteral(" AND ") + condicaoIgual(QStringLiteral("S.grupo"), f.grupo, v);
    }
    if (!f.motivo.trimmed().isEmpty()) {
        sql += QStringLiteral(" AND ") +
               condicaoTexto(QStringLiteral("S.origem"), f.motivo.trimmed(), false, v);
    }
    sql += juntar ? QStringLiteral(" ORDER BY S.codigoproduto, S.data")
                  : QStringLiteral(" ORDER BY S.data, S.codigoproduto");
    return {sql, v};
}

std::vector<QStringList> listarSaidas(Database& db, const FiltroSaidas& f) {
    const auto [sql, valores] = consultaSaidas(f, false);
    QSqlQuery q = db.stream(sql, valores);
    std::vector<QStringList> linhas;
    while (proximaLinha(q)) {
        const bool existe = !q.value(9).isNull();
        const QString codigo = q.value(1).toString().trimmed();
        const QString dia = q.value(0).toString();
        linhas.push_back(
            {dataNaTela(dia, dia), existe ? codigo + q.value(2).toString().trimmed() : QString(),
             existe ? q.value(3).toString().trimmed() : QString(),
             existe ? textoQuantidade(q.value(4).toDouble()) : QString(),
             textoQuantidade(q.value(5).toDouble()), Money::fromDb(q.value(6)).toString(2),
             q.value(7).toString().trimmed(), q.value(8).toString().trimmed()});
    }
    return linhas;
}

QStringList totaisSaidas(const std::vector<QStringList>& linhas) {
    double quantidade = 0;
    Money preco;
    for (const QStringList& l : linhas) {
        quantidade += valorNumerico(l.value(4));
        preco += Money::readNumber(l.value(5));
    }
    QStringList t(kColunasSaidas, QString());
    t[3] = QStringLiteral("0");
    t[4] = textoQuantidade(quantidade);
    t[5] = numeroSimples(preco);
    return t;
}

std::vector<QStringList> juntarSaidas(Database& db, const FiltroSaidas& f) {
    const auto [sql, valores] = consultaSaidas(f, true);
    QSqlQuery q = db.stream(sql, valores);
    std::vector<QStringList> linhas;
    QString anterior;
    double quantidade = 0;
    const auto fechar = [&] {
        if (!linhas.empty()) linhas.back()[4] = textoQuantidade(quantidade);
    };
    while (proximaLinha(q)) {
        const QString codigo = q.value(1).toString().trimmed();
        if (!linhas.empty() && codigo == anterior) {
            quantidade += q.value(5).toDouble();
            continue;
        }
        fechar();
        anterior = codigo;
        quantidade = q.value(5).toDouble();
        const bool existe = !q.value(9).isNull();
        linhas.push_back({QString(), codigo, existe ? q.value(3).toString().trimmed() : codigo,
                          textoQuantidade(existe ? q.value(4).toDouble() : 0.0), QString(),
                          Money::fromDb(q.value(6)).toString(2), QString(), QString()});
    }
    fechar();
    return linhas;
}

bool linhaDeContagem(const QString& origem) {
    return origem.trimmed() == kRazaoContagemTurmas;
}

ResultadoMovimento reporEstoque(App& app, bool zerar, const std::vector<LinhaReposicao>& linhas) {
    if (app.state.nivel_operador != 2)
        return recusa(
            QStringLiteral("Operador sem permissão para repor as quantidades do estoque."));
    Database& db = app.mercado();
    const QDate hoje = app.clock().today();
    const QString operador = app.state.codigo_operador;
    try {
        AnexoMovimentacao journal(db, caminhoMovimentacao(app.paths()));
        Transaction t(db);
        if (zerar) {
            QSqlQuery q = db.query(QStringLiteral(
                "SELECT COD_PRODUTO, DESCRICAO, ESTOQUEATUAL FROM PRODUTOS ORDER BY COD_PRODUTO"));
            while (proximaLinha(q)) {
                Movimentacao m;
                m.cod_produto = q.value(0).toString().trimmed();
                m.descricao = q.value(1).toString().trimmed();
                m.qtd_anterior = q.value(2).toDouble();
                m.qtd_movimento = 0;
                m.motivo = QStringLiteral("ZERAR ESTOQUE");
                m.operador = operador;
                m.origem = kOrigemReposicao;
                m.modo = kMovimentacaoDefinir;
                journal.registrar(m, hoje);
            }
            db.exec(
                QStringLiteral("UPDATE PRODUTOS SET ESTOQUEATUAL = 0, SALAO = 0, DEPOSITO = 0"));
        }
        const auto existe = [&db](const QString& codigo) {
            return db
                .scalar(QStringLiteral("SELECT 1 FROM PRODUTOS WHERE COD_PRODUTO = ?"), {codigo})
                .isValid();
        };
        // A count's line is the whole stock on its day, not an entry. Rebuilt from zero, the
        // latest one of each product sets it, whatever the grid's order, and the product's lines
        // up to that day are in it; otherwise the stock holds it already and it adds nothing.
        std::map<QString, const LinhaReposicao*> contagens;
        for (const LinhaReposicao& l : linhas) {
            if (!zerar || !l.contagem) continue;
            const LinhaReposicao*& c = contagens[l.codigo.trimmed()];
            if (!c || l.dia >= c->dia) c = &l;
        }
        for (const auto& [codigo, c] : contagens)
            if (existe(codigo))
                definirEstoque(app, journal, codigo, c->quantidade,
                               QStringLiteral("REPOR QUANTIDADE"), operador, kOrigemReposicao);
        const bool dividido = estoqueDividido(app.state);
        for (const LinhaReposicao& l : linhas) {
            if (l.contagem) continue;
            const QString codigo = l.codigo.trimmed();
            const auto c = contagens.find(codigo);
            if (c != contagens.end() && l.dia <= c->second->dia) continue;
            if (!existe(codigo)) continue;
            moverEstoque(app, journal,
                         {codigo, l.quantidade, LadoEstoque::Deposito,
                          QStringLiteral("REPOR QUANTIDADE"), operador, kOrigemReposicao},
                         dividido);
        }
        const QString texto = zerar ? QStringLiteral("Zerou o estoque e repôs as entradas listadas")
                                    : QStringLiteral("Repôs as entradas listadas ao estoque");
        if (!gravar_auditoria(app, texto)) return recusa({});
        t.commit();
    } catch (const DbError& e) {
        return recusa(QStringLiteral("Ocorreu o erro: ") + e.message());
    }
    return {};
}

ResultadoMovimento podeReescreverDesempenho(const App& app) {
    if (app.state.nivel_operador == 0)
        return recusa(QStringLiteral("Operador sem permissão para regravar as vendas do dia."));
    return {};
}

namespace {

// Whether two lists give each product the same quantity, in any order (the operator may have
// sorted the list); a product missing from one has none there.
bool mesmasQuantidadesDesempenho(const std::vector<LinhaReposicao>& a,
                                 const std::vector<LinhaReposicao>& b) {
    std::map<QString, std::pair<double, double>> m;
    for (const LinhaReposicao& l : a)
        m[l.codigo.trimmed()].first = arredondarQuantidade(l.quantidade);
    for (const LinhaReposicao& l : b)
        m[l.codigo.trimmed()].second = arredondarQuantidade(l.quantidade);
    for (const auto& [codigo, q] : m)
        if (q.first != q.second) return false;
    return true;
}

} // namespace

ResultadoMovimento reescreverDesempenho(App& app, const QDate& dia,
                                        const std::vector<LinhaReposicao>& quantidades) {
    if (ResultadoMovimento r = podeReescreverDesempenho(app); !r) return r;
    Database& db = app.mercado();
    try {
        Transaction t(db);
        // The day's exits read again under the write lock: quantities listed before another
        // machine changed them would undo its change.
        std::vector<LinhaReposicao> atuais;
        for (const QStringList& l : juntarSaidas(db, FiltroSaidas{dia, dia, {}, {}, {}})) {
            if (l.value(1).trimmed().isEmpty()) break;
            atuais.push_back({l.value(1), valorNumerico(l.value(4))});
        }
        if (!mesmasQuantidadesDesempenho(atuais, quantidades))
            return recusa(mensagemOutraMaquina());
        // The unique key on product and day makes the row or replaces its quantity, even when
        // another writer adds the same row meanwhile.
        QSqlQuery gravar =
            db.prepare(QStringLiteral("INSERT INTO DESEMPENHO (COD_PRODUTO, DATA, QUANTIDADE) "
                                      "VALUES (?, ?, ?) ON CONFLICT (COD_PRODUTO, DATA) "
                                      "DO UPDATE SET QUANTIDADE = excluded.QUANTIDADE"));
        for (const LinhaReposicao& l : quantidades) {
            gravar.addBindValue(l.codigo.trimmed());
            gravar.addBindValue(iso(dia));
            gravar.addBindValue(arredondarQuantidade(l.quantidade));
            runPrepared(gravar);
        }
        if (!gravar_auditoria(app, QStringLiteral("Regravou as vendas de %1 produtos do dia %2")
                                       .arg(quantidades.size())
                                       .arg(dia.toString(QStringLiteral("dd/MM/yyyy")))))
            return recusa({});
        t.commit();
    } catch (const DbError& e) {
        return recusa(QStringLiteral("Ocorreu o erro: ") + e.message());
    }
    return {};
}

} // namespace kv
