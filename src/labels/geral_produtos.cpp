#include "labels/geral_produtos.h"

#include "labels/cartaz.h"
#include "labels/etiquetas.h"
#include "labels/prateleiras.h"
#include "labels/relatorios_etiquetas.h"
#include "platform/ampulheta.h"
#include "platform/db.h"
#include "platform/pesquisa_texto.h"
#include "product/ficha_produto.h"
#include "product/flags.h"
#include "registers/cadastros.h"
#include "startup/app.h"
#include "startup/audit.h"
#include "startup/utilities.h"

#include <QSqlQuery>
#include <utility>

namespace kv {

namespace {

const QString kProdutos = QStringLiteral("PRODUTOS");

// The stored column behind a grid column the operator may change in place; empty for the rest.
QString campoDaColuna(int coluna) {
    switch (coluna) {
    case geral::kDescricao:
        return QStringLiteral("DESCRICAO");
    case geral::kUnidade:
        return QStringLiteral("UNIDADE");
    case geral::kSituacao:
        return QStringLiteral("SITUACAOTRIBUTARIA");
    case geral::kEtiquetas:
        return QStringLiteral("ETIQUETAS");
    default:
        return {};
    }
}

LinhaCreport linhaDoBotao(BotaoGeral botao, const ProdutoEtiqueta& p, const QString& comCodigo) {
    switch (botao) {
    case BotaoGeral::Cartaz1:
        return linhaCartaz1(p);
    case BotaoGeral::Cartaz2:
        return linhaCartaz2(p, comCodigo);
    case BotaoGeral::CodigoBarras:
        return linhaPrateleira(p, p.preco().toPlainString(), false);
    case BotaoGeral::Prateleira1:
    case BotaoGeral::Prateleira2:
        break;
    }
    return linhaPrateleira(p, p.preco().toString(2), false);
}

// The template run of the buttons that print through a report template (not the posters).
ExecucaoRelatorio execucaoDoBotao(App& app, Database& db, BotaoGeral botao) {
    ExecucaoRelatorio e;
    switch (botao) {
    case BotaoGeral::CodigoBarras:
        e.modelo = modeloCodigoBarras(app);
        e.destino = DestinoRelatorio::Impressora;
        break;
    case BotaoGeral::Prateleira1:
        e = execucaoPrateleiras(false);
        e.formulas = {FormulaRelatorio{}};
        break;
    case BotaoGeral::Prateleira2: {
        e = execucaoPrateleiras(true);
        e.formulas.clear();
        const QString contorno =
            db.scalar(QStringLiteral("SELECT CONTORNO FROM CARTAZ LIMIT 1")).toString();
        e.modelo = contorno.trimmed().toUpper() == QLatin1String("S")
                       ? QStringLiteral("ETIQP01.rpt")
                       : QStringLiteral("ETIQP01S.rpt");
        break;
    }
    case BotaoGeral::Cartaz1:
    case BotaoGeral::Cartaz2:
        break;
    }
    return e;
}

} // namespace

ConsultaGeralProdutos consultaGeralProdutos(const std::optional<QString>& grupo) {
    ConsultaGeralProdutos c;
    c.sql = QStringLiteral("SELECT COD_PRODUTO, DIGITO, DESCRICAO, FORNECEDOR, GRUPO, UNIDADE, "
                           "SITUACAOTRIBUTARIA, SAZONALIDADE FROM PRODUTOS");
    if (grupo) {
        c.sql += QStringLiteral(" WHERE ") +
                 condicaoIgual(QStringLiteral("GRUPO"), *grupo, c.parametros);
    }
    c.sql += QStringLiteral(" ORDER BY COD_PRODUTO");
    return c;
}

bool passaSazonalidades(const QString& texto, const QStringList& marcadas) {
    if (marcadas.isEmpty()) return true;
    for (const QString& nome : marcadas)
        if (texto.contains(nome, Qt::CaseSensitive)) return true;
    return false;
}

std::optional<QStringList> linhaGeralProdutos(const QSqlQuery& r, const QStringList& marcadas) {
    const QString sazonalidade = r.value(7).toString();
    if (!passaSazonalidades(sazonalidade, marcadas)) return std::nullopt;
    return QStringList{r.value(0).toString() + QLatin1Char('-') + r.value(1).toString(),
                       r.value(2).toString(),
                       r.value(3).toString(),
                       r.value(4).toString(),
                       r.value(5).toString(),
                       r.value(6).toString(),
                       QStringLiteral("0"),
                       sazonalidade};
}

std::optional<QStringList> linhaGeralProduto(Database& db, const QString& codigo) {
    QSqlQuery q = db.query(QStringLiteral("SELECT COD_PRODUTO, DIGITO, DESCRICAO, FORNECEDOR, "
                                          "GRUPO, UNIDADE, SITUACAOTRIBUTARIA, SAZONALIDADE FROM "
                                          "PRODUTOS WHERE COD_PRODUTO = ?"),
                           {codigo});
    if (!proximaLinha(q)) return std::nullopt;
    return linhaGeralProdutos(q, {});
}

DesfechoCelula gravarCelulaGeralProdutos(App& app, const QString& codigo, int coluna,
                                         const QString& texto, const QString& lido) {
    const QString campo = campoDaColuna(coluna);
    if (campo.isEmpty()) return DesfechoCelula::ColunaFixa;
    if (!podeGravarFicha(app.state)) return DesfechoCelula::SemDireito;
    if (coluna == geral::kEtiquetas && !lerContagemListagem(texto).ok())
        return DesfechoCelula::ContagemRecusada;
    // The product stays one its record can save: the record opened from this list refuses these.
    if (coluna == geral::kUnidade && !recusaUnidade(texto, app.state.unidades_validas).isEmpty())
        return DesfechoCelula::UnidadeRecusada;
    if (coluna == geral::kSituacao && !situacaoTributariaAceita(texto))
        return DesfechoCelula::SituacaoRecusada;
    Database& db = app.mercado();
    Transaction t(db);
    bool achado = false;
    if (coluna == geral::kEtiquetas) {
        // A count is no change of the product: ETIQUETAS alone, and only when it is new.
        const int contagem = contagemListagem(texto).value_or(0);
        if (db.execCount(QStringLiteral("UPDATE PRODUTOS SET ETIQUETAS = ? WHERE COD_PRODUTO = ? "
                                        "AND COALESCE(ETIQUETAS, 0) <> ?"),
                         {contagem, codigo, contagem}) == 0)
            return db.scalar(QStringLiteral("SELECT 1 FROM PRODUTOS WHERE COD_PRODUTO = ?"),
                             {codigo})
                           .isValid()
                       ? DesfechoCelula::Gravado
                       : DesfechoCelula::SemProduto;
        achado = true;
    } else {
        QString valor = texto;
        if (coluna != geral::kSituacao) valor.truncate(tamanhoColuna(kProdutos, campo));
        achado = db.execCount(QStringLiteral("UPDATE PRODUTOS SET %1 = ? WHERE COD_PRODUTO = ? "
                                             "AND COALESCE(%1, '') = ?")
                                  .arg(campo),
                              {valor, codigo, lido.isNull() ? QStringLiteral("") : lido}) > 0;
    }
    if (!achado)
        return db.scalar(QStringLiteral("SELECT 1 FROM PRODUTOS WHERE COD_PRODUTO = ?"), {codigo})
                       .isValid()
                   ? DesfechoCelula::Alterado
                   : DesfechoCelula::SemProduto;
    if (coluna != geral::kEtiquetas) marcarAlteracao(db, codigo, Alteracao::SemEtiquetas);
    const QString descricao =
        db.scalar(QStringLiteral("SELECT DESCRICAO FROM PRODUTOS WHERE COD_PRODUTO = ?"), {codigo})
            .toString();
    // The audit file cannot join the transaction: written just before the commit, and a
    // failure undoes the change.
    if (!gravar_auditoria(app, QStringLiteral("Alteração do produto ") + codigo + QLatin1Char(' ') +
                                   descricao))
        throw DbError(QStringLiteral("auditoria não gravada"));
    t.commit();
    return DesfechoCelula::Gravado;
}

std::optional<std::size_t> contagemRecusada(const std::vector<LinhaEtiqueta>& linhas) {
    for (std::size_t i = 0; i < linhas.size(); ++i) {
        if (!lerContagemListagem(linhas[i].contagem).ok()) return i;
    }
    return std::nullopt;
}

DesfechoContagem imprimirContagens(App& app, const std::vector<std::pair<QString, int>>& contadas,
                                   SaidaContagem saida,
                                   const std::function<LinhaCreport(const ProdutoEtiqueta&)>& linha,
                                   const std::function<ExecucaoRelatorio(Database&)>& execucao) {
    Ampulheta ampulheta;
    Database& db = app.mercado();
    QString erro;
    try {
        Transaction t(db);
        TrabalhoCreport trabalho(db, app.state.nome_maquina);
        for (const auto& [codigo, copias] : contadas) {
            const std::optional<ProdutoEtiqueta> p = lerProdutoEtiqueta(db, codigo);
            if (!p) continue;
            gravarContagemEtiquetas(db, codigo, copias);
            const LinhaCreport l = linha(*p);
            for (int i = 0; i < copias; ++i)
                trabalho.escrever(l);
        }
        if (trabalho.linhas() == 0) return DesfechoContagem::NadaEscrito;
        bool feito = false;
        if (saida == SaidaContagem::Cartaz1) {
            feito = carregacartaz(app, db, trabalho.chave()); // shows its own failure
        } else if (saida == SaidaContagem::Cartaz2) {
            feito = carregacartaz2(app, db, trabalho.chave());
        } else {
            feito = executarRelatorio(app, db, execucao(db), trabalho.chave(), &erro);
            if (!feito) {
                ampulheta.desligar();
                mostrarErroRelatorio(app, erro);
            }
        }
        if (!feito) return DesfechoContagem::Falhou;
        t.commit();
        return DesfechoContagem::Impresso;
    } catch (const DbError& e) {
        erro = e.message();
    }
    ampulheta.desligar();
    mostrarErroRelatorio(app, erro);
    return DesfechoContagem::Falhou;
}

DesfechoEtiquetas imprimirEtiquetasGeral(App& app, BotaoGeral botao,
                                         const std::vector<LinhaEtiqueta>& linhas) {
    if (contagemRecusada(linhas)) return DesfechoEtiquetas::ContagemRecusada;
    std::vector<std::pair<QString, int>> contadas;
    for (const LinhaEtiqueta& l : linhas)
        if (const std::optional<int> n = contagemListagem(l.contagem))
            contadas.emplace_back(l.codigo, *n);
    if (contadas.empty()) return DesfechoEtiquetas::NadaContado;

    QString comCodigo;
    if (botao == BotaoGeral::Cartaz2) {
        try {
            comCodigo = lerCartazGravado(app.mercado()).comCodigo;
        } catch (const DbError& e) {
            mostrarErroRelatorio(app, e.message());
            return DesfechoEtiquetas::Falhou;
        }
    }
    const SaidaContagem saida = botao == BotaoGeral::Cartaz1   ? SaidaContagem::Cartaz1
                                : botao == BotaoGeral::Cartaz2 ? SaidaContagem::Cartaz2
                                                               : SaidaContagem::Modelo;
    switch (imprimirContagens(
        app, contadas, saida,
        [&](const ProdutoEtiqueta& p) { return linhaDoBotao(botao, p, comCodigo); },
        [&](Database& db) { return execucaoDoBotao(app, db, botao); })) {
    case DesfechoContagem::Impresso:
        return DesfechoEtiquetas::Impresso;
    case DesfechoContagem::NadaEscrito:
        return DesfechoEtiquetas::NadaContado;
    case DesfechoContagem::Falhou:
        break;
    }
    return DesfechoEtiquetas::Falhou;
}

} // namespace kv
