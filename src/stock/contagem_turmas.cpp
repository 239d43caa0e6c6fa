#include "stock/contagem_turmas.h"

#include "labels/etiquetas.h"
#include "platform/db.h"
#include "platform/quantity.h"
#include "product/estoque_movimento.h"
#include "product/ficha_interno.h"
#include "startup/app.h"
#include "startup/audit.h"
#include "startup/journal.h"
#include "platform/numero_digitado.h"
#include "startup/utilities.h"
#include "stock/contagem_balcao.h"
#include "stock/contagem_simples.h"

#include <QHash>
#include <QSqlQuery>

namespace kv {

namespace {

const QString kJanelaContagemTurmas = QStringLiteral("turmas");

QString textoEstoque(const QVariant& v) {
    return v.isNull() ? QString() : textoQuantidade(v.toDouble());
}

QString textoPreco(const QVariant& v) {
    return Money::fromDb(v).toString();
}

const QString kColunasTurmas =
    QStringLiteral("NUMERODATURMA, DATA, HORA, OPERADOR, DESCRICAO, CODIGOPRODUTO, "
                   "SOCODIGODOPRODUTO, QUANTIDADE, PRECOVENDA, PRECOCOMPRA, ESTOQUEATUAL, "
                   "QTD_CONTADA");

} // namespace

QString codigoTurma(const QString& digitado) {
    const QString t = digitado.trimmed();
    return t.isEmpty() ? QString() : t.rightJustified(13, QLatin1Char('0'));
}

QString produtoDaTurma(const QString& digitado) {
    const QString t = digitado.trimmed();
    return t.left(qMax<qsizetype>(t.size() - 1, 0)).rightJustified(12, QLatin1Char('0'));
}

bool digitoTurmaConfere(const QString& digitado) {
    const QString t = digitado.trimmed();
    return !t.isEmpty() && digito_ean13(produtoDaTurma(t)) == t.right(1);
}

std::optional<int> equipeDigitada(const QString& texto) {
    const NumeroDigitado n =
        lerNumeroDigitado(texto, {QStringLiteral("Equipe"), TipoNumero::Contagem, false, false});
    if (!n.ok() || n.inteiro() < 1 || n.inteiro() > 2) return std::nullopt;
    return int(n.inteiro());
}

QString operadorTurma(const QString& nome_operador) {
    const qsizetype doisPontos = nome_operador.indexOf(QLatin1Char(':'));
    return doisPontos < 0 ? nome_operador : nome_operador.mid(doisPontos + 1);
}

ConsultaTurma consultarTurma(Database& db, int equipe, const QString& digitado) {
    ConsultaTurma c;
    if (!digitoTurmaConfere(digitado)) {
        c.estado = EstadoTurma::Recusado;
        c.codigoIncorreto = true;
        return c;
    }
    const QVariantList linha =
        db.linha(QStringLiteral("SELECT QUANTIDADE, DESCRICAO, QTD_CONTADA FROM TURMAS "
                                "WHERE CODIGOPRODUTO = ? AND NUMERODATURMA = ?"),
                 {codigoTurma(digitado), equipe});
    if (!linha.isEmpty()) {
        c.estado = EstadoTurma::Edicao;
        c.quantidade = linha.at(0).toString();
        if (!linha.at(2).isNull()) {
            c.lancada = true;
            c.descricao = linha.at(1).toString().trimmed();
            return c;
        }
    }
    const QVariant descricao =
        db.scalar(QStringLiteral("SELECT DESCRICAO FROM PRODUTOS WHERE COD_PRODUTO = ?"),
                  {produtoDaTurma(digitado)});
    if (!descricao.isValid()) {
        c.estado = EstadoTurma::Recusado;
        return c;
    }
    c.descricao = descricao.toString().trimmed();
    return c;
}

ResultadoTurma gravarTurma(App& app, const LancamentoTurma& l) {
    if (!digitoTurmaConfere(l.codigo)) {
        ResultadoTurma r(recusaFicha(mensagemBusca(FalhaBusca::CodigoIncorreto)));
        r.codigoIncorreto = true;
        return r;
    }
    const NumeroDigitado lida = lerNumeroDigitado(
        l.quantidade, {QStringLiteral("Quantidade"), TipoNumero::Quantidade, false, false});
    if (!lida.ok()) {
        ResultadoTurma r(recusaFicha(lida.erro, Dialogs::Icon::Warning));
        r.quantidadeInvalida = true;
        return r;
    }
    // The count is kept as typed, so that the teams' texts compare as before; one the stored
    // reading would misread ("1,5", "1.234,5") is kept as its number.
    const QString digitada = l.quantidade.trimmed();
    const QString quantidade = valorNumerico(digitada) == lida.valor
                                   ? digitada
                                   : QString::number(lida.valor, 'g', 15);
    const QString codigo = codigoTurma(l.codigo);
    const QString produto = produtoDaTurma(l.codigo);
    const QDateTime agora = app.clock().now();
    const QString operador = operadorTurma(app.state.nome_operador);
    const int outra = l.equipe == 1 ? 2 : 1;
    const QString valores = QStringLiteral("VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    // The team's row is replaced only when it is still the count the look-up saw, or the other
    // team's placeholder: a count another machine stored meanwhile stays.
    const QString daEquipe =
        QStringLiteral("INSERT INTO TURMAS (%1) %2 ON CONFLICT (CODIGOPRODUTO, NUMERODATURMA) "
                       "DO UPDATE SET DATA = excluded.DATA, HORA = excluded.HORA, "
                       "OPERADOR = excluded.OPERADOR, DESCRICAO = excluded.DESCRICAO, "
                       "SOCODIGODOPRODUTO = excluded.SOCODIGODOPRODUTO, "
                       "QUANTIDADE = excluded.QUANTIDADE, PRECOVENDA = excluded.PRECOVENDA, "
                       "PRECOCOMPRA = excluded.PRECOCOMPRA, ESTOQUEATUAL = excluded.ESTOQUEATUAL, "
                       "QTD_CONTADA = excluded.QTD_CONTADA, APLICADA = 0 "
                       "WHERE TURMAS.QTD_CONTADA IS NULL OR COALESCE(TURMAS.QUANTIDADE, '') = ? "
                       "RETURNING NUMERODATURMA")
            .arg(kColunasTurmas, valores);
    const QString daOutra = QStringLiteral("INSERT INTO TURMAS (%1) %2 ON CONFLICT "
                                           "(CODIGOPRODUTO, NUMERODATURMA) DO NOTHING")
                                .arg(kColunasTurmas, valores);
    Database& db = app.mercado();
    ResultadoTurma r;
    try {
        Transaction t(db);
        const QVariantList p = db.linha(QStringLiteral("SELECT PRECOVENDA, PRECOCOMPRA, "
                                                       "ESTOQUEATUAL, DESCRICAO FROM PRODUTOS "
                                                       "WHERE COD_PRODUTO = ?"),
                                        {produto});
        if (p.isEmpty()) {
            r = ResultadoTurma(recusaFicha(QString::fromUtf8(kProdutoNaoConsta)));
            r.produtoAusente = true;
            return r;
        }
        QVariantList linha{l.equipe,
                           ficha::textoData(agora.date()),
                           agora.time().toString(QStringLiteral("HH:mm:ss")),
                           operador,
                           p.at(3).toString().trimmed(),
                           codigo,
                           produto,
                           quantidade,
                           p.at(0),
                           p.at(1),
                           p.at(2),
                           arredondarQuantidade(lida.valor)};
        // No count is seen as "no text": a row holds at least its placeholder's "0".
        if (db.linha(daEquipe, linha + QVariantList{l.vista.value_or(QString())}).isEmpty()) {
            r = ResultadoTurma(recusaFicha(QString::fromUtf8(kJaLancada)));
            r.lancada = db.scalar(QStringLiteral("SELECT COALESCE(QUANTIDADE, '') FROM TURMAS "
                                                 "WHERE CODIGOPRODUTO = ? AND NUMERODATURMA = ?"),
                                  {codigo, l.equipe})
                            .toString();
            return r;
        }
        linha[0] = outra;
        linha[7] = QStringLiteral("0");
        linha[11] = QVariant(QMetaType::fromType<double>());
        db.exec(daOutra, linha);
        t.commit();
    } catch (const DbError& e) {
        return ResultadoTurma(falhaGravacaoFicha(e, produto));
    }
    return r;
}

ConsultasConferencia consultasConferencia() {
    // Team 1's row with team 2's row of the same code: a pair.
    const QString pares =
        QStringLiteral("FROM TURMAS T1 JOIN TURMAS T2 ON T2.CODIGOPRODUTO = T1.CODIGOPRODUTO "
                       "AND T2.NUMERODATURMA = 2 "
                       "JOIN PRODUTOS P ON P.COD_PRODUTO = T1.SOCODIGODOPRODUTO "
                       "WHERE T1.NUMERODATURMA = 1 AND ");
    return {QStringLiteral("SELECT T1.CODIGOPRODUTO, T1.DESCRICAO, P.PRECOVENDA, P.PRECOCOMPRA, "
                           "P.ESTOQUEATUAL, T1.QUANTIDADE ") +
                pares +
                QStringLiteral("T1.QTD_CONTADA = T2.QTD_CONTADA "
                               "ORDER BY T1.DESCRICAO, T1.CODIGOPRODUTO"),
            // A team that has not counted shows nothing rather than its placeholder.
            QStringLiteral("SELECT T1.CODIGOPRODUTO, T1.DESCRICAO, "
                           "CASE WHEN T1.QTD_CONTADA IS NULL THEN '' ELSE T1.QUANTIDADE END, "
                           "CASE WHEN T2.QTD_CONTADA IS NULL THEN '' ELSE T2.QUANTIDADE END, "
                           "P.ESTOQUEATUAL ") +
                pares +
                QStringLiteral("(T1.QTD_CONTADA IS NULL OR T2.QTD_CONTADA IS NULL OR "
                               "T1.QTD_CONTADA <> T2.QTD_CONTADA) "
                               "ORDER BY T1.CODIGOPRODUTO"),
            QStringLiteral("SELECT P.COD_PRODUTO, P.DIGITO, P.DESCRICAO FROM PRODUTOS P "
                           "WHERE NOT EXISTS (SELECT 1 FROM TURMAS T "
                           "WHERE T.SOCODIGODOPRODUTO = P.COD_PRODUTO) "
                           "ORDER BY UPPER(P.DESCRICAO)")};
}

ConferenciaTurmas conferirTurmas(Database& db) {
    const ConsultasConferencia sql = consultasConferencia();
    ConferenciaTurmas c;
    {
        QSqlQuery q = db.query(sql.iguais);
        while (q.next())
            c.iguais.push_back(
                {q.value(0).toString().trimmed().rightJustified(13, QLatin1Char('0')),
                 q.value(1).toString().trimmed(), textoPreco(q.value(2)), textoPreco(q.value(3)),
                 textoEstoque(q.value(4)), q.value(5).toString()});
    }
    {
        QSqlQuery q = db.query(sql.diferentes);
        while (q.next())
            c.diferentes.push_back({q.value(0).toString().trimmed(),
                                    q.value(1).toString().trimmed(), q.value(2).toString(),
                                    q.value(3).toString(), textoEstoque(q.value(4))});
    }
    {
        QSqlQuery q = db.query(sql.faltas);
        while (q.next())
            c.faltas.push_back({q.value(0).toString().trimmed() + q.value(1).toString().trimmed(),
                                q.value(2).toString().trimmed()});
    }
    return c;
}

ResultadoAplicacao aplicarTurmas(App& app, const AplicacaoTurmas& a) {
    if (!podeGravarFicha(app.state)) return ResultadoAplicacao(semPermissaoFicha());
    Database& db = app.mercado();
    const QDate hoje = app.clock().today();
    const QString& motivo = kMotivoBalanco;
    ResultadoAplicacao r;
    QStringList auditorias;
    QString codigoAtual;
    try {
        AnexoMovimentacao journal(db, caminhoMovimentacao(app.paths()));
        Transaction t(db);
        const QString colunas = QStringLiteral(
            "SELECT COD_PRODUTO, DESCRICAO, ESTOQUEATUAL, ULTIMANOTA, ULTIMASERIE, PRECOCOMPRA, "
            "PRECOVENDA, ULTPRECOVENDA, PERCENTUALLUCRO, UNIDADE FROM PRODUTOS P ");
        // The counted products in one read under the write lock, rather than a statement each.
        QHash<QString, QVariantList> contados;
        {
            QSqlQuery q = db.query(colunas + QStringLiteral("WHERE EXISTS (SELECT 1 FROM TURMAS "
                                                            "T WHERE T.SOCODIGODOPRODUTO = "
                                                            "P.COD_PRODUTO)"));
            while (q.next()) {
                QVariantList linha;
                for (int i = 0; i < 10; ++i)
                    linha << q.value(i);
                contados.insert(linha.at(0).toString().trimmed(), linha);
            }
        }
        for (const AplicacaoTurmas::Igual& igual : a.iguais) {
            const QString codigo = produtoDaTurma(igual.codigo);
            codigoAtual = codigo;
            // The teams' rows of the product held until the commit (on the server; a file's
            // transaction holds them all): a pair that no longer agrees on the count the check
            // showed was counted again by another machine. A pair deleted since still goes, as
            // the operator confirmed it.
            // Every row of the product, whatever code it was typed under, must hold that count.
            // Marking them applied claims them (and a machine applying the same count meanwhile
            // waits for the commit and then finds them marked).
            const double quantidade = arredondarQuantidade(valorNumerico(igual.quantidade));
            const QVariantList linhas = db.linha(
                QStringLiteral("SELECT COUNT(*), COALESCE(SUM(CASE WHEN QTD_CONTADA IS NULL OR "
                               "QTD_CONTADA <> ? THEN 1 ELSE 0 END), 0) FROM TURMAS "
                               "WHERE SOCODIGODOPRODUTO = ?"),
                {quantidade, codigo});
            const bool contado = linhas.at(0).toInt() > 0;
            if (contado && linhas.at(1).toInt() > 0) {
                r.recontados << codigo;
                continue;
            }
            if (contado && db.execCount(QStringLiteral("UPDATE TURMAS SET APLICADA = 1 "
                                                       "WHERE SOCODIGODOPRODUTO = ? "
                                                       "AND APLICADA = 0 AND QTD_CONTADA = ?"),
                                        {codigo, quantidade}) == 0) {
                r.aplicados << codigo;
                continue;
            }
            // A count deleted since the check leaves its product to be read alone.
            const QVariantList p =
                contados.contains(codigo)
                    ? contados.value(codigo)
                    : db.linha(colunas + QStringLiteral("WHERE COD_PRODUTO = ?"), {codigo});
            if (p.isEmpty()) {
                r.ausentes << codigo;
                continue;
            }
            if (p.at(2).isNull() || arredondarQuantidade(p.at(2).toDouble()) != quantidade)
                definirEstoque(app, journal, codigo, quantidade, motivo, app.state.codigo_operador,
                               kJanelaContagemTurmas);
            LinhaNfiscal n;
            n.cgc_fornecedor = QStringLiteral("BALANCO");
            n.razao_social = QStringLiteral("BALANÇO");
            n.nnota = p.at(3).toString();
            n.serie = p.at(4).toString();
            n.emissao = n.entrada = hoje;
            // The blank value columns of a count line: nothing stored.
            n.valliq = n.valicms = n.valipi = std::nullopt;
            n.cod_produto = p.at(0).toString();
            n.descricao = p.at(1).toString();
            n.qtd = n.quantidade = quantidade;
            n.preco_custo = Money::fromDb(p.at(5));
            n.preco_final = n.preco_venda = Money::fromDb(p.at(6));
            n.preco_venda_anterior = Money::fromDb(p.at(7));
            n.percentual_lucro = p.at(8).toDouble();
            // An empty unit is a blank in the line; the product row keeps its own.
            const QString unidade = p.at(9).toString();
            n.unidade = unidade.isEmpty() ? QStringLiteral(" ") : unidade;
            gravarLinhaNfiscal(db, n);
            auditorias << QStringLiteral("Ajustou as quantidades do balanço de ") + codigo
                       << QStringLiteral("Entrada do balanço na entrada de ") + n.cod_produto;
            ++r.ajustados;
        }
        DesativacaoProdutos desativacao(app,
                                        {QStringLiteral("DESATIVADO POR BALANÇO "), motivo,
                                         kJanelaContagemTurmas, app.state.codigo_operador},
                                        &journal);
        for (const QString& falta : a.faltas) {
            const QString codigo = produtoDaTurma(falta);
            codigoAtual = codigo;
            // Counted since the check: it stays in the catalogue.
            if (contados.contains(codigo)) {
                r.contados << codigo;
                continue;
            }
            if (!desativacao.desativar(codigo)) {
                r.ausentes << codigo;
                continue;
            }
            auditorias << codigo + QStringLiteral(" Desativado por BALANÇO");
            ++r.desativados;
        }
        codigoAtual.clear();
        // Another machine (or this one) applied this count already: nothing is written again.
        if (r.ajustados == 0 && r.desativados == 0 && !r.aplicados.isEmpty()) {
            ResultadoAplicacao recusa(recusaFicha(QString::fromUtf8(kTurmasJaAplicadas),
                                                  Dialogs::Icon::Warning));
            recusa.aplicados = r.aplicados;
            return recusa;
        }
        if (!gravar_auditoria(app, auditorias))
            return ResultadoAplicacao(auditoriaNaoGravadaFicha());
        t.commit();
    } catch (const DbError& e) {
        return ResultadoAplicacao(falhaGravacaoFicha(e, codigoAtual));
    }
    return r;
}

ResultadoFicha apagarTurmas(App& app) {
    if (!podeGravarFicha(app.state)) return semPermissaoFicha();
    Database& db = app.mercado();
    try {
        Transaction t(db);
        // Another machine deleted the count since the question: nothing is reported deleted.
        if (db.execCount(QStringLiteral("DELETE FROM TURMAS")) == 0)
            return recusaFicha(QString::fromUtf8(kTurmasJaApagadas), Dialogs::Icon::Warning);
        if (!gravar_auditoria(app, QStringLiteral("Apagou as quantidades do balanço")))
            return auditoriaNaoGravadaFicha();
        t.commit();
    } catch (const DbError& e) {
        return falhaGravacaoFicha(e);
    }
    return {};
}

std::vector<LinhaCreport> linhasFormularioVazio(Database& db) {
    std::vector<LinhaCreport> linhas;
    QSqlQuery q = db.query(QStringLiteral("SELECT COD_PRODUTO, DIGITO, DESCRICAO, UNIDADE, "
                                          "ESTOQUEATUAL FROM PRODUTOS ORDER BY UPPER(DESCRICAO)"));
    while (q.next()) {
        LinhaCreport l;
        l[0] = q.value(0).toString().trimmed();
        l[1] = q.value(1).toString().trimmed();
        l[2] = antesDaArroba(q.value(2).toString());
        l[3] = q.value(3);
        l[4] = textoEstoque(q.value(4));
        linhas.push_back(l);
    }
    return linhas;
}

ExecucaoRelatorio escreverFormularioVazio(TrabalhoCreport& trabalho,
                                          const std::vector<LinhaCreport>& linhas,
                                          const std::function<void()>& passo) {
    for (const LinhaCreport& l : linhas) {
        trabalho.escrever(l);
        if (passo) passo();
    }
    return {QString::fromLatin1(kModeloFormularioVazio), DestinoRelatorio::Impressora, {}, {}};
}

} // namespace kv
