#include "registers/troca_codigo.h"

#include "common/conflito.h"
#include "platform/db.h"
#include "product/ficha_interno.h"
#include "product/flags.h"
#include "startup/app.h"
#include "startup/audit.h"
#include "startup/journal.h"
#include "startup/utilities.h"

#include <QRegularExpression>
#include <QSet>
#include <memory>

namespace kv {

const char kCodigoJaExiste[] = "ATENÇÃO, ESTE CÓDIGO JÁ EXISTE.";
const char kCodigoInvalido[] = "ATENÇÃO, CÓDIGO INVÁLIDO.";
const char kDescricaoVazia[] = "ATENÇÃO, A DESCRIÇÃO DO PRODUTO NÃO PODE FICAR VAZIA.";

namespace {

using F = FormaCodigo;

constexpr ColunaCodigo kColunasTrocaCodigo[] = {
    // The product's own history and settings.
    {"TODOSOSPRECOS", "CODIGO", F::Codigo, nullptr, true},
    {"MEDIACUSTO", "COD_PRODUTO", F::Codigo, nullptr, true},
    {"MEDIAVENDA", "COD_PRODUTO", F::Codigo, nullptr, true},
    {"DFORNEC", "PRODUTO", F::Codigo, nullptr, true},
    {"PRECOS_ESPECIAIS", "CODIGO", F::Codigo, nullptr, true},
    {"ALTERADO", "CODIGO", F::Codigo, nullptr, true},
    {"COMPOSICAO", "COD_PRODUTO_MASTER", F::Codigo, nullptr, true},
    {"DESEMPENHO", "COD_PRODUTO", F::Codigo, nullptr, true},
    // Where it appears among other products' rows.
    {"COMPOSICAO", "COD_PRODUTO", F::Codigo},
    {"SAIDAS", "codigoproduto", F::Codigo},
    {"NFISCAL", "CODPRODUTO", F::Codigo},
    {"CONTA_ESTOQUE", "COD_PRODUTO", F::Codigo, "DIGITO"},
    {"DEPOSITOSALAO", "cod_produto", F::Codigo, "DIGITO"},
    {"TURMAS", "SOCODIGODOPRODUTO", F::Codigo},
    {"produtos_clientes", "COD_PRODUTO", F::Codigo},
    {"produtos_clientes_full", "COD_PRODUTO", F::Codigo},
    {"CODIGODOFORNECEDOR", "COD_PRODUTO", F::ComDigito},
    {"COPIANF", "CODPRODUTO", F::ComDigito},
    {"TURMAS", "CODIGOPRODUTO", F::ComDigito},
    {"PEDIDO2", "CODIGO", F::ComDigito},
    {"PEDIDO2ARQ", "CODIGO", F::ComDigito},
    {"NFISCALTRANSFERENCIA", "CODPRODUTO", F::ComDigito},
    // The quotation tables gain their code column with the quotation windows.
    {"COTACAOPROD", "CODIGO", F::ComDigito},
    {"COTACAO", "CODIGO", F::ComDigito},
    // The stock journal.
    {"MOVIMENTACAO", "COD_PRODUTO", F::Codigo, nullptr, false, true},
};

constexpr ColunaExcluida kExcluidas[] = {
    {"PRODUTOS", "COD_PRODUTO", "the key itself, written by the change's first statement"},
    {"PRODUTOS_INATIVOS", "COD_PRODUTO",
     "a deactivated product's own code: a new code is checked against it, never rewritten"},
    {"PRODUTOS", "CODIGO_BARRAS", "the bar code another system's product file gave at its import"},
    {"PRODUTOS_INATIVOS", "CODIGO_BARRAS",
     "the bar code another system's product file gave at its import"},
    {"ARQUIVOPDV", "COD_PRODUTO", "the last load as sent: the checkouts hold it until the next"},
    {"ARQUIVOPDV2", "COD_PRODUTO", "the last load as sent: the checkouts hold it until the next"},
    {"default", "COD_PRODUTO", "template of the per-machine scratch tables"},
    {"CODIGODOFORNECEDOR", "CODIGO", "the supplier's code"},
    {"CODIGODOFORNECEDOR", "CODIGOESPECIAL", "the supplier's own item code"},
    {"COPIANF", "COD_FORN", "the supplier's own item code"},
    {"FORNECEDORES", "CODIGO", "the supplier's code"},
    {"GRUPOS", "CODIGO", "the group's code"},
    {"CPAGAR", "CODIGO_CONTA", "an account of the chart of accounts"},
    {"FLUXO", "CODIGO_CONTA", "an account of the chart of accounts"},
    {"DESPESAS", "CODIGO", "an expense kind"},
    {"CONTAS", "CODIGO", "an account of the chart of accounts"},
    {"MOVIMENTO", "codigoorigem", "a money account"},
    {"MOVIMENTO", "codigodestino", "a money account"},
    {"MOVIMENTO", "CODIGO_CONTA", "an account of the chart of accounts"},
    {"CLIENTES", "CODIGO", "a credit customer"},
    {"financ", "CODIGOCLIENTE", "a credit customer"},
    {"CARTAZ", "COMCODIGOCARTAZ2", "a poster setting: whether the code is printed"},
    {"COTACAOPROD", "PRODUTO", "the description of a quotation's line"},
    {"CUPONS_CANCELADOS_ITENS", "COD_PRODUTO",
     "items of a sale returned by hand, named as the checkout's journal names them"},
};

// Both spellings of a code, the 12-digit one first; one entry when they are the same.
QStringList grafias(const QString& codigo) {
    const QVariantList f = ficha::formasDoCodigo(codigo);
    QStringList r{f.at(0).toString()};
    if (f.at(1).toString() != r.first()) r << f.at(1).toString();
    return r;
}

// One column's rewrite, prepared once for the batch. Columns the store's schema does not have
// (yet) are left out.
struct Comando {
    const ColunaCodigo* coluna;
    std::optional<QSqlQuery> limpar;
    QSqlQuery trocar;
};

QString nomeTabela(const ColunaCodigo& c, const AnexoBanco* diario) {
    const QString t = QString::fromLatin1(c.tabela);
    return c.diario ? diario->tabela(t) : quoteIdentifier(t);
}

// The description as read, a NULL one read as empty.
QString lida(const Troca& t) {
    return t.descricao_lida.isNull() ? QStringLiteral("") : t.descricao_lida;
}

bool mesmaDescricao(const Troca& t) {
    return t.descricao == lida(t);
}

// What the product's DESCRICAO takes: NULL, which keeps the stored one (a NULL among them), when
// the description is the one read.
QVariant descricaoGravada(const Troca& t) {
    return mesmaDescricao(t) ? QVariant(QMetaType(QMetaType::QString)) : QVariant(t.descricao);
}

void executar(QSqlQuery& q, const QVariantList& valores) {
    for (int i = 0; i < valores.size(); ++i)
        q.bindValue(i, valores.at(i));
    runPrepared(q);
}

} // namespace

std::span<const ColunaCodigo> colunasCodigo() {
    return kColunasTrocaCodigo;
}

std::span<const ColunaExcluida> colunasExcluidas() {
    return kExcluidas;
}

QString codigoTrocaDigitado(const QString& texto) {
    QString t = texto.trimmed();
    if (t.size() == 13) t = t.left(12);
    static const QRegularExpression digitos(QStringLiteral("^\\d{1,12}$"));
    return digitos.match(t).hasMatch() ? t.rightJustified(12, QLatin1Char('0')) : t;
}

QString codigoTrocaGuardado(const QString& guardado) {
    const QString t = guardado.trimmed();
    return t.size() < 13 ? codigoTrocaDigitado(t) : t;
}

bool codigoTrocaValido(const QString& codigo) {
    return ficha::codigoValido(codigo);
}

std::optional<DonoDoCodigo> donoDoCodigo(Database& db, const QString& codigo12) {
    const QVariantList formas = ficha::formasDoCodigo(codigo12);
    for (const char* tabela : {"PRODUTOS", "PRODUTOS_INATIVOS"}) {
        const QVariantList l = db.linha(QStringLiteral("SELECT COD_PRODUTO, DESCRICAO FROM %1 "
                                                       "WHERE COD_PRODUTO IN (?, ?) "
                                                       "ORDER BY COD_PRODUTO LIMIT 1")
                                            .arg(QLatin1String(tabela)),
                                        formas);
        if (!l.isEmpty())
            return DonoDoCodigo{qstrcmp(tabela, "PRODUTOS_INATIVOS") == 0,
                                l.at(0).toString().trimmed(), l.at(1).toString().trimmed()};
    }
    return std::nullopt;
}

QString mensagemCodigoDesativado(const QString& descricao) {
    return QStringLiteral("Este código é do produto DESATIVADO: ") + descricao +
           QStringLiteral(". Reative-o para usar o código.");
}

void limparRestosDoCodigo(Database& db, const QString& codigo12) {
    if (const std::optional<DonoDoCodigo> dono = donoDoCodigo(db, codigo12))
        throw DbError(
            QStringLiteral("o código %1 é do produto %2 %3: seus registros ficam")
                .arg(codigo12,
                     dono->desativado ? QStringLiteral("desativado") : QStringLiteral("cadastrado"),
                     dono->cod_produto));
    const QStringList formas = grafias(codigo12);
    for (const ColunaCodigo& c : kColunasTrocaCodigo) {
        const QString tabela = QString::fromLatin1(c.tabela);
        const QString coluna = QString::fromLatin1(c.coluna);
        if (!c.limparNovo || c.diario || !db.columnExists(tabela, coluna)) continue;
        for (const QString& forma : formas)
            db.exec(QStringLiteral("DELETE FROM %1 WHERE %2 = ?")
                        .arg(quoteIdentifier(tabela), quoteIdentifier(coluna)),
                    {forma});
    }
}

bool mantemCodigo(const Troca& t) {
    return !codigoTrocaValido(t.codigo) && t.codigo == codigoTrocaGuardado(t.anterior);
}

bool codigoEmUso(Database& db, const QString& codigo12) {
    return donoDoCodigo(db, codigo12).has_value();
}

ResultadoFicha trocarCodigos(App& app, const std::vector<Troca>& trocas) {
    if (!podeGravarFicha(app.state)) return semPermissaoFicha();
    Database& db = app.mercado();
    const auto ocupado = [] {
        return recusaFicha(QString::fromUtf8(kCodigoJaExiste), Dialogs::Icon::Critical);
    };
    try {
        QSet<QString> novos;
        for (const Troca& t : trocas) {
            if (!codigoTrocaValido(t.codigo) && !mantemCodigo(t))
                return recusaFicha(QString::fromUtf8(kCodigoInvalido), Dialogs::Icon::Critical);
            if (t.descricao.trimmed().isEmpty() && !mesmaDescricao(t))
                return recusaFicha(QString::fromUtf8(kDescricaoVazia), Dialogs::Icon::Critical);
            if (novos.contains(t.codigo)) return ocupado();
            novos.insert(t.codigo);
        }
        if (trocas.empty()) return {};

        std::unique_ptr<AnexoBanco> diario;
        std::vector<Comando> comandos;
        const QString caminhoDiario = caminhoMovimentacao(app.paths());
        for (const ColunaCodigo& c : kColunasTrocaCodigo) {
            const QString tabela = QString::fromLatin1(c.tabela);
            const QString coluna = QString::fromLatin1(c.coluna);
            if (c.diario) {
                if (!diario) diario = std::make_unique<AnexoBanco>(db, caminhoDiario);
            } else if (!db.columnExists(tabela, coluna)) {
                continue;
            }
            const QString t = nomeTabela(c, diario.get());
            const QString col = quoteIdentifier(coluna);
            Comando cmd{&c, std::nullopt, QSqlQuery()};
            if (c.limparNovo)
                cmd.limpar = db.prepare(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(t, col));
            const QString digito =
                c.digito ? QStringLiteral(", %1 = ?").arg(quoteIdentifier(c.digito)) : QString();
            cmd.trocar = db.prepare(
                QStringLiteral("UPDATE %1 SET %2 = ?%3 WHERE %2 = ?").arg(t, col, digito));
            comandos.push_back(std::move(cmd));
        }

        QSqlQuery produto = db.prepare(
            QStringLiteral("UPDATE PRODUTOS SET COD_PRODUTO = ?, DIGITO = ?, DESCRICAO = "
                           "COALESCE(?, DESCRICAO) WHERE COD_PRODUTO = ?"));
        QSqlQuery descricao =
            db.prepare(QStringLiteral("UPDATE PRODUTOS SET DESCRICAO = COALESCE(?, DESCRICAO) "
                                      "WHERE COD_PRODUTO = ?"));
        QSqlQuery digitoAntigo =
            db.prepare(QStringLiteral("SELECT DIGITO FROM PRODUTOS WHERE COD_PRODUTO = ? AND "
                                      "COALESCE(DESCRICAO, '') = ?"));
        QStringList auditoria;
        // From here the write lock is held: the codes checked stay as checked until the commit.
        Transaction transacao(db);
        for (const Troca& t : trocas) {
            const bool mesmo =
                mantemCodigo(t) || ficha::formasDoCodigo(t.anterior).at(0).toString() == t.codigo;
            if (!mesmo && codigoEmUso(db, t.codigo)) return ocupado();
        }
        for (const Troca& t : trocas) {
            // The product as the window read it: its code and description unchanged (a NULL
            // description read as an empty one).
            executar(digitoAntigo, {t.anterior, lida(t)});
            if (!proximaLinha(digitoAntigo)) {
                ResultadoFicha r = recusaFicha(mensagemOutraMaquina(), Dialogs::Icon::Warning);
                r.recarregar = true;
                return r;
            }
            if (mantemCodigo(t)) {
                // A stored code that is no product code is kept as it is, with its check digit.
                digitoAntigo.finish();
                executar(descricao, {descricaoGravada(t), t.anterior});
                marcarAlteracao(db, t.anterior, Alteracao::Liberado);
                auditoria << QStringLiteral("TROCA DE DESCRICAO %1").arg(t.anterior.trimmed());
                continue;
            }
            const QString antigo12 = ficha::formasDoCodigo(t.anterior).at(0).toString();
            QString antigoDigito = digitoAntigo.value(0).toString().trimmed();
            digitoAntigo.finish();
            if (antigoDigito.isEmpty()) antigoDigito = digito_ean13(antigo12);
            executar(produto, {t.codigo, t.digito, descricaoGravada(t), t.anterior});

            if (antigo12 != t.codigo) {
                const QStringList antes[] = {grafias(antigo12), grafias(antigo12 + antigoDigito)};
                const QStringList depois[] = {grafias(t.codigo), grafias(t.codigo + t.digito)};
                for (Comando& cmd : comandos) {
                    const int f = cmd.coluna->forma == F::Codigo ? 0 : 1;
                    if (cmd.limpar)
                        for (const QString& novo : depois[f])
                            executar(*cmd.limpar, {novo});
                    // Each spelling becomes the same spelling of the new code.
                    for (int g = 0; g < antes[f].size(); ++g) {
                        const QString novo = depois[f].value(g, depois[f].first());
                        QVariantList valores{novo};
                        if (cmd.coluna->digito) valores << t.digito;
                        valores << antes[f].at(g);
                        executar(cmd.trocar, valores);
                    }
                }
            }
            marcarAlteracao(db, t.codigo, Alteracao::Liberado);
            auditoria
                << QStringLiteral("TROCA DE CODIGO %1 -> %2").arg(t.anterior.trimmed(), t.codigo);
        }
        if (!auditoria.isEmpty() && !gravar_auditoria(app, auditoria))
            return auditoriaNaoGravadaFicha();
        transacao.commit();
    } catch (const DbError& e) {
        return falhaGravacaoFicha(e);
    }
    return {};
}

} // namespace kv
