#include "product/coleta.h"

#include "common/conflito.h"
#include "platform/db.h"
#include "platform/files.h"
#include "platform/numero_digitado.h"
#include "platform/pesquisa_texto.h"
#include "product/ficha_interno.h"
#include "product/importacao_precos.h"
#include "product/regras_produto.h"
#include "startup/app.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QSqlQuery>

namespace kv {

using namespace ficha;

namespace {

// Codes looked up per statement: well below the bound values either engine takes.
constexpr qsizetype kCodigosPorConsulta = 500;

// A price line as read: its 1-based line number, code and shelf price; none when the tag's
// price could not be read.
struct LinhaPreco {
    int numero = 0;
    QString codigo;
    std::optional<Money> preco;
};

bool codigoColeta(const QString& codigo) {
    static const QRegularExpression doze(QStringLiteral("^[0-9]{12}$"));
    return doze.match(codigo).hasMatch();
}

// The shelf price of characters 15-23, checked as every price read from a file; none when it
// is refused (not a number, zero, too many decimals, too large).
std::optional<Money> precoLinhaColeta(const QString& linha) {
    const QString campo = linha.mid(14, 9);
    Money preco;
    if (!ehNumero(campo) || !precoDeArquivoRecusado(campo, kPrecoMaximoArquivo, preco).isEmpty())
        return std::nullopt;
    return preco;
}

// The refusal of a collector file: its first bad line and why, then the others by number.
QString mensagemColeta(const QString& arquivo, const QList<int>& linhas, const QString& porque) {
    constexpr qsizetype kNumerosMostrados = 20;
    QString m = QStringLiteral("Arquivo %1, linha %2: %3.")
                    .arg(QDir::toNativeSeparators(arquivo))
                    .arg(linhas.front())
                    .arg(porque);
    if (linhas.size() > 1) {
        QStringList outras;
        for (qsizetype i = 1; i < linhas.size() && i <= kNumerosMostrados; ++i)
            outras << QString::number(linhas.at(i));
        m += QStringLiteral("\nOutras linhas recusadas: %1").arg(outras.join(QStringLiteral(", ")));
        if (linhas.size() - 1 > kNumerosMostrados)
            m += QStringLiteral(" e mais %1").arg(linhas.size() - 1 - kNumerosMostrados);
        m += QLatin1Char('.');
    }
    return m + QStringLiteral("\nNenhum preço do arquivo foi comparado.");
}

// The price each of the codes is compared with; codes that are no product are absent.
QHash<QString, Money> precosDeReferencia(Database& db, const QStringList& codigos,
                                         ComparacaoColeta comparacao) {
    QHash<QString, Money> precos;
    for (qsizetype inicio = 0; inicio < codigos.size(); inicio += kCodigosPorConsulta) {
        const QStringList parte = codigos.mid(inicio, kCodigosPorConsulta);
        QSqlQuery q = db.query(consultaPrecosColeta(parte.size()),
                               QVariantList(parte.cbegin(), parte.cend()));
        while (proximaLinha(q)) {
            FichaProduto f;
            f.preco_venda = Money::fromDb(q.value(1));
            f.promocao_ativa = q.value(2).toInt() == 1;
            f.preco_promocao = Money::fromDb(q.value(3));
            precos.insert(q.value(0).toString().trimmed(), comparacao == ComparacaoColeta::EmVigor
                                                               ? precoEmVigor(f)
                                                               : f.preco_venda);
        }
    }
    return precos;
}

ResultadoFicha recusaColeta(const QString& mensagem) {
    return recusaFicha(mensagem, Dialogs::Icon::Warning);
}

// A price cell as typed, by the one reader of typed numbers; else the refusal naming the field.
std::optional<Money> lerPrecoColeta(const QString& celula, const char* campo,
                                    ResultadoFicha& recusa) {
    const QString nome = QString::fromUtf8(campo);
    if (celula.trimmed().isEmpty()) {
        recusa = recusaColeta(QStringLiteral("O campo \"%1\" precisa ser um número.").arg(nome));
        return std::nullopt;
    }
    const NumeroDigitado n = lerNumeroDigitado(celula, {nome, TipoNumero::Dinheiro});
    if (!n.ok()) {
        recusa = recusaColeta(n.erro);
        return std::nullopt;
    }
    return n.dinheiro;
}

} // namespace

QString consultaPrecosColeta(qsizetype codigos) {
    const QStringList marcas(codigos, QStringLiteral("?"));
    return QStringLiteral("SELECT COD_PRODUTO, PRECOVENDA, PROMOCAOATIVA, PRECOPROMOCAO "
                          "FROM PRODUTOS WHERE COD_PRODUTO IN (%1)")
        .arg(marcas.join(QStringLiteral(", ")));
}

QString caminhoCopiaColeta(const Paths& paths, const QDateTime& agora) {
    return paths.data(QStringLiteral("coleta_de_preco_") +
                      agora.toString(QStringLiteral("ddMMyy")) + QStringLiteral("_h") +
                      agora.toString(QStringLiteral("HHmm")) + QStringLiteral(".txt"));
}

QString copiarArquivoColeta(const Paths& paths, const QString& origem, const QDateTime& agora,
                            QString* erro) {
    const QString destino = caminhoCopiaColeta(paths, agora);
    // The working copy chosen again is already where it belongs.
    if (QFileInfo(origem).absoluteFilePath() == QFileInfo(destino).absoluteFilePath())
        return QFileInfo::exists(destino) ? destino : QString();
    QFile arquivo(origem);
    if (!arquivo.exists()) {
        if (erro) *erro = QStringLiteral("o arquivo %1 não existe").arg(origem);
        return {};
    }
    QFile::remove(destino);
    if (!arquivo.copy(destino)) {
        if (erro)
            *erro = QStringLiteral("não foi possível copiar %1 para %2: %3")
                        .arg(origem, destino, arquivo.errorString());
        return {};
    }
    return destino;
}

ListagemColeta listarColeta(Database& db, const QString& arquivo, ComparacaoColeta comparacao) {
    ListagemColeta l;
    l.erro = arquivoGrandeDemais(arquivo, kMegabytesColeta);
    if (!l.erro.isEmpty()) return l;
    const QStringList linhas = readTextFile(arquivo, &l.lido);
    if (!l.lido || linhas.isEmpty()) return l;

    std::vector<LinhaPreco> precos;
    QStringList codigos;
    QSet<QString> vistos;
    QString primeiraRecusa;
    for (qsizetype i = 1; i < linhas.size(); ++i) {
        const QString& linha = linhas.at(i);
        if (!linha.endsWith(QLatin1Char('P'))) continue;
        const int numero = static_cast<int>(i) + 1;
        LinhaPreco p{numero, linha.left(12), precoLinhaColeta(linha)};
        if (!codigoColeta(p.codigo)) {
            if (l.ilegiveis.isEmpty())
                primeiraRecusa = QStringLiteral("o código \"%1\" não tem 12 dígitos").arg(p.codigo);
            l.ilegiveis << numero;
            continue;
        }
        if (!vistos.contains(p.codigo)) {
            vistos.insert(p.codigo);
            codigos << p.codigo;
        }
        precos.push_back(std::move(p));
    }
    if (!l.ilegiveis.isEmpty()) {
        l.erro = mensagemColeta(arquivo, l.ilegiveis, primeiraRecusa);
        return l;
    }

    l.linhas << linhas.front();
    const QHash<QString, Money> referencia = precosDeReferencia(db, codigos, comparacao);
    for (const LinhaPreco& p : precos) {
        const auto r = referencia.constFind(p.codigo);
        // A tag whose price cannot be read differs from every price: it is listed to be
        // checked.
        if (r != referencia.cend() && (!p.preco || *r != *p.preco))
            l.linhas << linhas.at(p.numero - 1);
    }
    return l;
}

QString codigoDaLinhaColeta(const QString& linha) {
    return linha.left(12);
}

std::optional<ProdutoColetado> produtoColetado(Database& db, const QString& codigo, int compras) {
    std::optional<FichaProduto> f = lerProduto(db, codigo);
    if (!f) return std::nullopt;
    constexpr int kUltimos = 10;
    const int linhasCompra = compras >= 1 && compras <= kUltimos ? compras : kUltimos;
    ProdutoColetado p{std::move(*f), {}, {}};
    // The purchase panel leaves its last grid row empty: one row more gives all of them.
    p.compras = historicoCompras(db, codigo, linhasCompra + 1, true);
    p.vendas = historicoPrecosVenda(db, codigo, kUltimos);
    return p;
}

ResultadoFicha gravarCorrecaoColeta(App& app, const CorrecaoColeta& c) {
    if (!podeGravarFicha(app.state)) return semPermissaoFicha();

    // A description left as read is kept whole, even one longer than the record's box that an
    // import stored: only a typed one is checked.
    const QString descricao = c.descricao.trimmed();
    if (!c.lida || descricao != c.lida->descricao) {
        if (descricao.isEmpty())
            return recusaColeta(QStringLiteral("O campo \"Descrição\" precisa ser preenchido."));
        if (descricao.size() > kTamanhoDescricao)
            return recusaColeta(QStringLiteral("O campo \"Descrição\" aceita até %1 caracteres.")
                                    .arg(kTamanhoDescricao));
    }
    ResultadoFicha recusa;
    const std::optional<Money> custo = lerPrecoColeta(c.custo, "Custo", recusa);
    if (!custo) return recusa;
    std::optional<Money> venda, promocao;
    if (c.precos_tocados) {
        venda = lerPrecoColeta(c.venda, "Venda", recusa);
        if (!venda) return recusa;
        promocao = lerPrecoColeta(c.promocao, "Promoção", recusa);
        if (!promocao) return recusa;
    }

    Database& db = app.mercado();
    const QString codigo = c.codigo.trimmed();
    try {
        Transaction t(db);
        const std::optional<FichaProduto> gravada = lerProduto(db, codigo);
        if (!gravada)
            return {false,
                    QString::fromUtf8(kProdutoNaoEncontrado),
                    {},
                    Dialogs::Icon::None,
                    CampoFicha::Nenhum};
        FichaProduto n = *gravada;
        n.descricao = descricao;
        // A group typed in other letters is stored as registered; the stored one may stay.
        const QString grupo = c.grupo.trimmed();
        if (grupo != gravada->grupo) {
            QVariantList formas;
            const QVariant registrado =
                db.scalar(QStringLiteral("SELECT DESCRICAO FROM GRUPOS WHERE ") +
                              condicaoIgual(QStringLiteral("DESCRICAO"), grupo, formas),
                          formas);
            if (grupo.isEmpty() || !registrado.isValid())
                return recusaColeta(QStringLiteral("Este grupo não está cadastrado!"));
            n.grupo = registrado.toString().trimmed();
        }
        n.preco_compra = *custo;
        if (venda) n.preco_venda = *venda;
        if (promocao) n.preco_promocao = *promocao;
        // The record's own checks of these values: the promotion's price, the customer-plus
        // price under the sale price.
        if (const ResultadoFicha r = verificarGravacao(app, {n, gravada, {}}); !r) return r;

        // A value the operator left as read is not written; one changed is written only over
        // the value read.
        const FichaProduto& lida = c.lida ? *c.lida : *gravada;
        QStringList colunas;
        QVariantList valores;
        bool outraMaquina = false;
        const auto mudar = [&](const char* coluna, const auto& novo, const auto& lido,
                               const auto& guardado, const QVariant& valor) {
            if (novo == lido || novo == guardado) return false;
            if (guardado != lido) outraMaquina = true;
            colunas << QString::fromLatin1(coluna) + QStringLiteral(" = ?");
            valores << valor;
            return true;
        };
        mudar("DESCRICAO", n.descricao, lida.descricao, gravada->descricao, n.descricao);
        mudar("GRUPO", n.grupo, lida.grupo, gravada->grupo, n.grupo);
        mudar("PRECOCOMPRA", n.preco_compra, lida.preco_compra, gravada->preco_compra,
              n.preco_compra.toDb());
        const bool vendaMudou = mudar("PRECOVENDA", n.preco_venda, lida.preco_venda,
                                      gravada->preco_venda, n.preco_venda.toDb());
        const bool promocaoMudou = mudar("PRECOPROMOCAO", n.preco_promocao, lida.preco_promocao,
                                         gravada->preco_promocao, n.preco_promocao.toDb());
        if (outraMaquina) {
            ResultadoFicha r = recusaFicha(mensagemOutraMaquina(), Dialogs::Icon::Warning);
            r.recarregar = true;
            return r;
        }
        if (colunas.isEmpty()) return {};
        valores << codigo;
        db.exec(QStringLiteral("UPDATE PRODUTOS SET %1 WHERE COD_PRODUTO = ?")
                    .arg(colunas.join(QStringLiteral(", "))),
                valores);

        // One sale-history row per price that changed, as the record's save writes them.
        Historicos historicos(db);
        const QDateTime agora = app.clock().now();
        if (vendaMudou && n.preco_venda > Money()) historicos.venda(codigo, n.preco_venda, agora);
        if (promocaoMudou && n.preco_promocao > Money())
            historicos.venda(codigo, n.preco_promocao, agora);
        t.commit();
    } catch (const DbError& e) {
        return falhaGravacaoFicha(e);
    }
    return {};
}

} // namespace kv
