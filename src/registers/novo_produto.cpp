#include "registers/novo_produto.h"

#include "platform/db.h"
#include "platform/pesquisa_texto.h"
#include "platform/quantity.h"
#include "product/estoque_movimento.h"
#include "product/ficha_interno.h"
#include "product/flags.h"
#include "product/regras_produto.h"
#include "registers/cadastros.h"
#include "registers/leitura_cadastro.h"
#include "registers/troca_codigo.h"
#include "startup/app.h"
#include "startup/audit.h"
#include "startup/utilities.h"

#include <QSqlQuery>
#include <algorithm>
#include <cmath>

namespace kv {

namespace {

// Digits with their leading zeros removed ("" for no digits or only zeros).
QString semZerosAEsquerda(const QString& digitos) {
    qsizetype i = 0;
    while (i < digitos.size() && digitos.at(i) == QLatin1Char('0'))
        ++i;
    return digitos.mid(i);
}

// A text of digits as a number formatted with `largura` zeros: its value zero-filled, a longer
// value kept whole.
QString formatarZeros(const QString& digitos, int largura) {
    if (digitos.isEmpty()) return {};
    return semZerosAEsquerda(digitos).rightJustified(largura, QLatin1Char('0'));
}

// The numeric value of a text wholly of digits (at most 18 of them); none otherwise.
std::optional<qint64> valorDeDigitos(const QString& texto) {
    if (texto.isEmpty() || texto.size() > 18) return std::nullopt;
    qint64 v = 0;
    for (const QChar c : texto) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return std::nullopt;
        v = v * 10 + (c.unicode() - '0');
    }
    return v;
}

QString codigoDeDoze(qint64 numero) {
    return QStringLiteral("%1").arg(numero, 12, 10, QLatin1Char('0'));
}

// --- List entries: written into a buffer of fixed width, as the lists show tens of thousands
// of them at once.

QChar maiuscula(QChar c) {
    const char16_t u = c.unicode();
    if (u < 0x80) return QChar(u >= u'a' && u <= u'z' ? char16_t(u - 32) : u);
    return c.toUpper();
}

// `a` followed by `b`, left-aligned in `largura` characters, cut when longer; upper-cased
// letter by letter with `maiusculas`, so that the width holds.
void escreverEsquerda(QChar*& p, QStringView a, QStringView b, int largura,
                      bool maiusculas = false) {
    QChar* fim = p + largura;
    for (QStringView parte : {a, b})
        for (qsizetype i = 0; i < parte.size() && p < fim; ++i)
            *p++ = maiusculas ? maiuscula(parte[i]) : parte[i];
    std::fill(p, fim, QLatin1Char(' '));
    p = fim;
}

// The amount as "0.00" (cents rounded half away from zero, as Money::toString shows it)
// right-aligned in `largura` characters, cut to its first `largura` when longer.
void escreverValor(QChar*& p, Money valor, int largura) {
    // Whole cents, half away from zero.
    const qint64 u = valor.units();
    const qint64 centavos = u < 0 ? -((-u + 50) / 100) : (u + 50) / 100;
    const bool negativo = centavos < 0;
    quint64 resto = negativo ? quint64(-(centavos + 1)) + 1 : quint64(centavos);
    char buf[32];
    int n = 0;
    buf[n++] = char('0' + resto % 10);
    resto /= 10;
    buf[n++] = char('0' + resto % 10);
    resto /= 10;
    buf[n++] = '.';
    do {
        buf[n++] = char('0' + resto % 10);
        resto /= 10;
    } while (resto > 0);
    if (negativo) buf[n++] = '-';
    // buf holds the text backwards.
    const int brancos = std::max(largura - n, 0);
    std::fill_n(p, brancos, QLatin1Char(' '));
    for (int i = 0; i < largura - brancos; ++i)
        p[brancos + i] = QLatin1Char(buf[n - 1 - i]);
    p += largura;
}

// " custo venda margem" of both entries.
void escreverNumeros(QChar*& p, const LinhaListaCadastro& l) {
    *p++ = QLatin1Char(' ');
    escreverValor(p, l.custo, 10);
    *p++ = QLatin1Char(' ');
    escreverValor(p, l.venda, 10);
    *p++ = QLatin1Char(' ');
    escreverValor(p, l.percentual_lucro.value_or(Money()), 7);
}

constexpr int kLarguraEntrada = 54 + 1 + 10 + 1 + 10 + 1 + 7;

// --- Free codes.

// The gap walk: fed the product codes' values in ascending order, it examines every number
// below each that no product holds, counting each, until more than `limite` were examined.
class CaminhoVazios {
public:
    explicit CaminhoVazios(int limite) : limite_(std::max(limite, 0)) {}

    // False once the walk has ended.
    bool alimentar(qint64 valor) {
        if (fim_) return false;
        if (valor <= anterior_) return true; // the same number in another form, or 0
        for (qint64 n = anterior_ + 1; n < valor; ++n) {
            if (qint64(vazios_.size()) > limite_) {
                fim_ = true;
                return false;
            }
            vazios_.push_back(n);
        }
        anterior_ = valor;
        return true;
    }
    const std::vector<qint64>& vazios() const { return vazios_; }

private:
    qint64 limite_;
    qint64 anterior_ = 0;
    bool fim_ = false;
    std::vector<qint64> vazios_;
};

// Kit rows as stored: quantities above 0, the smallest first (the panel sorts by quantity and
// reads up to the first empty one), each quantity rounded.
QList<LinhaComposicao> linhasDoKit(const std::optional<QList<LinhaComposicao>>& kit) {
    QList<LinhaComposicao> linhas;
    if (!kit) return linhas;
    for (const LinhaComposicao& l : *kit) {
        const double q = arredondarQuantidade(l.quantidade);
        if (q > 0 && !l.codigo.trimmed().isEmpty()) linhas.append({l.codigo.trimmed(), q});
    }
    std::stable_sort(linhas.begin(), linhas.end(),
                     [](const LinhaComposicao& a, const LinhaComposicao& b) {
                         return a.quantidade < b.quantidade;
                     });
    return linhas;
}

// Positions 0 to 6 and 11 keep one blank when empty.
QString textoOuBranco(const QString& texto) {
    const QString t = texto.trimmed();
    return t.isEmpty() ? QStringLiteral(" ") : t;
}

// A tax cell as stored: trimmed; the CEST placeholder of a cleared grid is no code.
QString celulaImposto(const QString& celula) {
    const QString t = celula.trimmed();
    return t == QLatin1String("cest:") ? QString(QLatin1String("")) : t;
}

struct PrecoEspecialLido {
    QString nome;
    QVariant preco;
    QVariant quantidade;
};

QString mensagemEstoqueDividido(const QString& digitado, double soma) {
    return QStringLiteral("Estoque Atual: \"%1\" não é a soma da Quant. no Salão com a Quant. "
                          "Depósito (%2). Confira as quantidades.")
        .arg(digitado, QString::number(soma, 'g', 15));
}

QString mensagemPrecoEspecialSemNome(const QString& digitado) {
    return QStringLiteral("Preço especial \"%1\" sem nome em \"Vendido como\": escreva o nome "
                          "ou apague a linha.")
        .arg(digitado);
}

QString mensagemPrecoEspecialIncompleto(const QString& nome) {
    return QStringLiteral("Preço especial \"%1\": digite o preço e a quantidade, ou apague os "
                          "dois.")
        .arg(nome);
}

QString mensagemComponenteAusente(const QString& codigo) {
    return QStringLiteral("O produto %1, componente deste produto composto, não está mais "
                          "cadastrado. Nada foi gravado.")
        .arg(codigo);
}

bool codigoGravavel(const QString& codigo) {
    return codigo.size() == 12 && codigoSomenteDigitos(codigo) &&
           valorDeDigitos(codigo).value_or(0) > 0;
}

} // namespace

// --- The code box ---------------------------------------------------------------------------

bool codigoSomenteDigitos(const QString& texto) {
    return std::all_of(texto.cbegin(), texto.cend(),
                       [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); });
}

QString codigoDoCadastro(const QString& digitado, const QString& item23) {
    QString t = digitado.trimmed();
    if (t.isEmpty() || !codigoSomenteDigitos(t)) return {};
    if (t.size() >= 7) t = formatarZeros(t, 13);
    const int comDigito = std::max(valorInteiro(item23), 0);
    if (t.size() < 12 && t.size() > comDigito) t.chop(1);
    // A single digit typed where item 23 is 0 was all check digit: no code remains.
    return formatarZeros(t.left(12), 12);
}

bool digitoConfere(const QString& digitado, const QString& item23) {
    const QString t = digitado.trimmed();
    if (t.isEmpty() || t.size() > 13 || !codigoSomenteDigitos(t)) return true;
    if (t.size() < 7 && t.size() <= std::max(valorInteiro(item23), 0)) return true;
    const QString codigo = codigoDoCadastro(t, item23);
    return codigo.isEmpty() || digito_ean13(codigo) == t.right(1);
}

std::optional<ProdutoCadastrado> produtoCadastrado(Database& db, const QString& codigo,
                                                   int maiorCodigo) {
    QString em;
    QVariantList valores = ficha::codigosDoMesmoNumero(codigo, maiorCodigo, &em);
    valores << codigo.trimmed();
    const QVariantList l = db.linha(
        QStringLiteral("SELECT COD_PRODUTO, DIGITO, DESCRICAO FROM PRODUTOS WHERE COD_PRODUTO "
                       "IN (%1) ORDER BY CASE WHEN COD_PRODUTO = ? THEN 0 ELSE 1 END, "
                       "COD_PRODUTO LIMIT 1")
            .arg(em),
        valores);
    if (l.isEmpty()) return std::nullopt;
    return ProdutoCadastrado{l.at(0).toString().trimmed(), l.at(1).toString().trimmed(),
                             l.at(2).toString().trimmed()};
}

bool codigoCadastrado(Database& db, const QString& digitado, int maiorCodigo) {
    const QString t = digitado.trimmed();
    if (t.isEmpty() || !codigoSomenteDigitos(t)) return false;
    return produtoCadastrado(db, formatarZeros(t, 12), maiorCodigo).has_value();
}

bool descricaoCadastrada(Database& db, const QString& descricao) {
    const QString d = descricao.trimmed();
    if (d.isEmpty()) return false;
    QVariantList valores;
    return db
        .scalar(QStringLiteral("SELECT 1 FROM PRODUTOS WHERE ") +
                    condicaoIgualPelaChave(QStringLiteral("DESCRICAO"), d, valores) +
                    QStringLiteral(" LIMIT 1"),
                valores)
        .isValid();
}

// --- Prices ---------------------------------------------------------------------------------

Money valorCaixa(const QString& texto) {
    const NumeroDigitado n = lerNumeroDigitado(texto, {{}, TipoNumero::Dinheiro, true, true});
    return n.ok() ? n.dinheiro : Money();
}

Money precoPorMarkup(Money custo, Money markup) {
    return (custo + custo.percent(markup.toString(4))).rounded(2);
}

Money custoPorMarkup(Money preco, Money markup) {
    return (preco - preco.percent(markup.toString(4))).rounded(2);
}

Money lucroPorPrecos(Money custo, Money preco) {
    return (preco - custo).times(100).dividedBy(custo.toDoubleForRatio()).rounded(2);
}

// --- The product list -----------------------------------------------------------------------

std::vector<LinhaListaCadastro> listaCadastro(Database& db) {
    std::vector<LinhaListaCadastro> linhas;
    QSqlQuery q = db.stream(QStringLiteral("SELECT COD_PRODUTO, DIGITO, DESCRICAO, PRECOCOMPRA, "
                                           "PRECOVENDA, PERCENTUALLUCRO FROM PRODUTOS"));
    while (proximaLinha(q)) {
        LinhaListaCadastro l;
        l.cod_produto = q.value(0).toString();
        l.digito = q.value(1).toString();
        l.descricao = q.value(2).toString();
        l.custo = Money::fromDb(q.value(3));
        l.venda = Money::fromDb(q.value(4));
        const QVariant margem = q.value(5);
        if (!margem.isNull())
            l.percentual_lucro = Money::fromUnits(std::llround(margem.toDouble() * 10000.0));
        linhas.push_back(std::move(l));
    }
    return linhas;
}

QString entradaPorCodigo(const LinhaListaCadastro& l) {
    QString e(kLarguraEntrada, Qt::Uninitialized);
    QChar* p = e.data();
    escreverEsquerda(p, l.cod_produto, l.digito, 14);
    escreverEsquerda(p, l.descricao, {}, 40, true);
    escreverNumeros(p, l);
    return e;
}

QString entradaPorDescricao(const LinhaListaCadastro& l) {
    QString e(kLarguraEntrada, Qt::Uninitialized);
    QChar* p = e.data();
    escreverEsquerda(p, l.descricao, {}, 41, true);
    escreverEsquerda(p, l.cod_produto, QStringView(l.digito).trimmed(), 13);
    escreverNumeros(p, l);
    return e;
}

// --- Free codes -----------------------------------------------------------------------------

std::vector<qint64> codigosVaziosCadastro(Database& db, int limite) {
    const qlonglong produtos =
        db.scalar(QStringLiteral("SELECT COUNT(*) FROM (SELECT 1 FROM PRODUTOS LIMIT 14) t"))
            .toLongLong();
    if (produtos < 14) return {};

    // Codes kept in another length than 12 are few (the daily zero fill pads them): read
    // whole. The 12-digit codes come in numeric order from the code's index, and the walk
    // stops reading once it has examined enough numbers.
    std::vector<qint64> outros;
    {
        QSqlQuery q = db.query(
            QStringLiteral("SELECT COD_PRODUTO FROM PRODUTOS WHERE LENGTH(COD_PRODUTO) <> 12"));
        while (proximaLinha(q))
            if (const auto v = valorDeDigitos(q.value(0).toString().trimmed()))
                outros.push_back(*v);
    }
    std::sort(outros.begin(), outros.end());

    CaminhoVazios caminho(limite);
    auto outro = outros.cbegin();
    bool seguir = true;
    {
        QSqlQuery q = db.stream(QStringLiteral("SELECT COD_PRODUTO FROM PRODUTOS "
                                               "WHERE COD_PRODUTO >= ? AND COD_PRODUTO <= ? "
                                               "ORDER BY COD_PRODUTO"),
                                {QStringLiteral("000000000000"), QStringLiteral("999999999999")});
        while (seguir && proximaLinha(q)) {
            const QString c = q.value(0).toString();
            if (c.size() != 12) continue;
            const std::optional<qint64> v = valorDeDigitos(c);
            if (!v) continue;
            while (seguir && outro != outros.cend() && *outro < *v)
                seguir = caminho.alimentar(*outro++);
            if (seguir) seguir = caminho.alimentar(*v);
        }
        q.finish();
    }
    while (seguir && outro != outros.cend())
        seguir = caminho.alimentar(*outro++);

    const std::vector<qint64>& vazios = caminho.vazios();
    if (vazios.empty()) return {};
    // A deactivated product keeps its number: examined, not offered.
    std::vector<qint64> inativos;
    {
        QSqlQuery q = db.query(QStringLiteral("SELECT COD_PRODUTO FROM PRODUTOS_INATIVOS "
                                              "WHERE COD_PRODUTO >= ? AND COD_PRODUTO <= ?"),
                               {codigoDeDoze(vazios.front()), codigoDeDoze(vazios.back())});
        while (proximaLinha(q)) {
            const QString c = q.value(0).toString();
            if (c.size() != 12) continue;
            if (const auto v = valorDeDigitos(c)) inativos.push_back(*v);
        }
    }
    std::sort(inativos.begin(), inativos.end());
    std::vector<qint64> lista;
    lista.reserve(vazios.size());
    for (qint64 n : vazios)
        if (!std::binary_search(inativos.cbegin(), inativos.cend(), n)) lista.push_back(n);
    return lista;
}

// --- The save -------------------------------------------------------------------------------

ResultadoFicha gravarNovoProduto(App& app, const NovoProduto& p) {
    if (!podeGravarFicha(app.state)) return semPermissaoFicha();
    const QString codigo = p.cod_produto.trimmed();
    if (codigo.size() == 12 && codigoSomenteDigitos(codigo) && valorInteiro(codigo) == 0) {
        ResultadoFicha r = recusaFicha(mensagemCodigoZero(codigo), Dialogs::Icon::Warning);
        r.campo = CampoFicha::Codigo;
        return r;
    }
    if (!codigoGravavel(codigo)) return {false, {}, {}, Dialogs::Icon::None, CampoFicha::Codigo};
    // The unit and the tax situation by the product record's own rules: a row stored here is
    // one the record can save again.
    if (const QString recusa = recusaUnidade(p.unidade, app.state.unidades_validas);
        !recusa.isEmpty())
        return recusaFicha(recusa, Dialogs::Icon::Critical);
    if (!situacaoTributariaAceita(p.situacao_tributaria))
        return recusaFicha(QString::fromUtf8(kSituacaoForaDaFaixa), Dialogs::Icon::Warning);

    Database& db = app.mercado();
    const QDateTime agora = app.clock().now();
    const QDate hoje = agora.date();
    const QString descricao = p.descricao.trimmed();
    const QString fornecedor = p.fornecedor.trimmed();
    LeituraCadastro leitura;
    const Money custo = leitura.dinheiro(p.preco_compra, QStringLiteral("Ult.Preço Custo"));
    const Money venda = leitura.dinheiro(p.preco_venda, QStringLiteral("Preço Venda"));
    double estoque = leitura.quantidade(p.estoque_atual, QStringLiteral("Estoque Atual"));
    const double minimo = leitura.quantidade(p.estoque_minimo, QStringLiteral("Estoque Mínimo"));
    // A margin below zero is a price under the cost: the operator may mean it.
    const NumeroDigitado margem =
        leitura.ler(p.percentual_lucro, QStringLiteral("% Lucro"), TipoNumero::Percentual, true);
    const qint64 validade =
        leitura.ler(p.validade, QStringLiteral("Dias Validade"), TipoNumero::Contagem).inteiro();
    const double salao = leitura.quantidade(p.salao, QStringLiteral("Quant. no Salão"));
    const double deposito = leitura.quantidade(p.deposito, QStringLiteral("Quant. Depósito"));
    // Where the store keeps its stock apart in the sales floor and the store-room, the stock is
    // their sum; a stock typed that says otherwise is not stored in its place without a word.
    if (app.item(28) == QLatin1String("S") && leitura.erro.isEmpty()) {
        const double soma = arredondarQuantidade(salao + deposito);
        if (!p.estoque_atual.trimmed().isEmpty() && estoque != soma)
            return recusaFicha(mensagemEstoqueDividido(p.estoque_atual.trimmed(), soma),
                               Dialogs::Icon::Warning);
        estoque = soma;
    }
    const double qtMaxima = leitura.quantidade(p.qt_maxima, QStringLiteral("Qt. Máxima"));
    const Money clienteMais = leitura.dinheiro(p.cliente_mais, QStringLiteral("Cliente +"));
    std::vector<PrecoEspecialLido> especiais;
    for (const PrecoEspecialTela& e : p.precos_especiais) {
        const QString nome = e.vendidoComo.trimmed();
        const QString preco = e.preco.trimmed();
        const QString quantidade = e.quantidade.trimmed();
        // The grid comes with the kinds' names filled in: a row left with its name only is a
        // kind the product is not sold as, and a priceless row would keep the product out of
        // the checkouts' load.
        if (preco.isEmpty() && quantidade.isEmpty()) continue;
        // A price stored without its kind would sell under no name: it is not dropped
        // silently either.
        if (nome.isEmpty())
            return recusaFicha(mensagemPrecoEspecialSemNome(preco.isEmpty() ? quantidade : preco),
                               Dialogs::Icon::Warning);
        if (preco.isEmpty() || quantidade.isEmpty())
            return recusaFicha(mensagemPrecoEspecialIncompleto(nome), Dialogs::Icon::Warning);
        especiais.push_back({nome, leitura.dinheiro(preco, QStringLiteral("Preço")).toDb(),
                             leitura.quantidade(quantidade, QStringLiteral("Qtd."))});
    }
    // The rates of the tax grid, captioned by their rows; an empty cell stays empty.
    const auto taxa = [&leitura](const QString& celula, const QString& campo) {
        const QString t = celulaImposto(celula);
        return t.isEmpty() ? t : leitura.taxa(t, campo);
    };
    const QString pis = taxa(p.pis, QStringLiteral("PIS"));
    const QString cofins = taxa(p.cofins, QStringLiteral("COFINS"));
    const QString ipi = taxa(p.ipi, QStringLiteral("IPI"));
    if (!leitura.erro.isEmpty()) return recusaFicha(leitura.erro, Dialogs::Icon::Warning);
    // A margin given is the one of the prices stored, as the box works it out when it is left: a
    // price or cost typed after the margin does not leave an earlier margin behind, from which
    // the invoices would suggest sale prices.
    QVariant lucro(QMetaType(QMetaType::Double));
    if (!p.percentual_lucro.trimmed().isEmpty())
        lucro = !custo.isZero() && !venda.isZero() ? lucroPorPrecos(custo, venda).toDoubleForRatio()
                                                   : margem.valor;

    try {
        // Made before the transaction, so that its statements are let go after the rollback
        // of a failed save, not inside the broken transaction.
        ficha::Historicos historicos(db);
        // The write lock is held from here: the code and the price-list number cannot be taken
        // by another copy before the commit.
        Transaction t(db);
        // A group given is registered (kRegraCadastro), now: another machine may have deleted
        // the one chosen from the list since it was filled.
        ConferenciaProdutos conferencia(db, app.state, {codigo},
                                        kRegrasPreco | kRegraTributacao | kRegraImpostos |
                                            kRegraCadastro);
        if (const std::optional<ProdutoCadastrado> outro =
                produtoCadastrado(db, codigo, app.state.tamanho_max_codigo)) {
            ResultadoFicha r = recusaFicha(
                QStringLiteral("Este produto ") + outro->cod_produto + QStringLiteral("-") +
                    outro->digito + QStringLiteral(" já está cadastrado, é ") + outro->descricao,
                Dialogs::Icon::Warning);
            r.campo = CampoFicha::Codigo;
            return r;
        }
        // A deactivated product keeps its code and history until it is reactivated.
        if (const std::optional<DonoDoCodigo> dono = donoDoCodigo(db, codigo);
            dono && dono->desativado) {
            ResultadoFicha r =
                recusaFicha(mensagemCodigoDesativado(dono->descricao), Dialogs::Icon::Warning);
            r.campo = CampoFicha::Codigo;
            return r;
        }

        // The supplier chosen is still registered, so that the product gets its link. The list
        // shows the names as stored, blanks included; the box's text is trimmed.
        QVariant codigoFornecedor;
        if (!fornecedor.isEmpty()) {
            QVariantList valores;
            codigoFornecedor =
                db.scalar(QStringLiteral("SELECT CODIGO FROM FORNECEDORES WHERE ") +
                              condicaoIgual(QStringLiteral("TRIM(FANTASIA)"), fornecedor, valores) +
                              QStringLiteral(" ORDER BY CODIGO LIMIT 1"),
                          valores);
            if (!codigoFornecedor.isValid() || codigoFornecedor.isNull())
                return recusaFicha(QStringLiteral("Este fornecedor não está cadastrado!"),
                                   Dialogs::Icon::Warning);
        }

        // Rows an earlier product left under the code, in any form of its number.
        QString em;
        const QVariantList formas =
            ficha::codigosDoMesmoNumero(codigo, app.state.tamanho_max_codigo, &em);
        db.exec(QStringLiteral("DELETE FROM TODOSOSPRECOS WHERE CODIGO IN (%1)").arg(em), formas);
        db.exec(QStringLiteral("DELETE FROM MEDIACUSTO WHERE COD_PRODUTO IN (%1)").arg(em), formas);
        db.exec(QStringLiteral("DELETE FROM MEDIAVENDA WHERE COD_PRODUTO IN (%1)").arg(em), formas);
        db.exec(QStringLiteral("DELETE FROM ALTERADO WHERE CODIGO IN (%1)").arg(em), formas);
        db.exec(QStringLiteral("DELETE FROM PRECOS_ESPECIAIS WHERE CODIGO IN (%1)").arg(em),
                formas);
        // And the daily sales, supplier links and kit a deleted product left under the code: a
        // new product under a free code has sold nothing yet.
        limparRestosDoCodigo(db, codigo);

        // The next price-list number is taken in the insert itself, under the write lock.
        db.exec(
            QStringLiteral(
                "INSERT INTO PRODUTOS (COD_PRODUTO, DIGITO, DESCRICAO, FORNECEDOR, GRUPO, "
                "UNIDADE, SITUACAOTRIBUTARIA, ESTOQUEATUAL, ESTOQUEMINIMO, PRECOCOMPRA, "
                "PRECOVENDA, DESCRICAOABREVIADA, APLICACAO, VALIDADE, PERCENTUALLUCRO, "
                "USA_COMPOSICAO, METODO, ETIQUETAS, IMPRESSO, PROMOCAO, PROMOCAOATIVA, DEPOSITO, "
                "SALAO, DATAULTIMACOMPRA, SIF, ETIQUETAGRANDE, UNIT1, SAZONALIDADE, PIS, COFINS, "
                "IPI, CFOP, GENERO, CEST, NCM, PRECO2, CLIENTE_MAIS, PRECO1) "
                "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 0, 0, 0, 0, 0, ?, ?, ?, "
                "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                "(SELECT COALESCE(MAX(PRECO1), -1) + 1 FROM PRODUTOS))"),
            {codigo,
             digito_ean13(codigo),
             textoOuBranco(descricao),
             textoOuBranco(fornecedor),
             textoOuBranco(p.grupo),
             textoOuBranco(p.unidade),
             textoOuBranco(p.situacao_tributaria),
             estoque,
             minimo,
             custo.toDb(),
             venda.toDb(),
             textoOuBranco(p.descricao_abreviada),
             p.aplicacao.trimmed(),
             QString::number(validade),
             lucro,
             deposito,
             salao,
             ficha::textoData(hoje),
             p.sif.trimmed(),
             p.etiqueta_grande ? 1 : 0,
             p.pede_supervisor ? 1 : 0,
             p.sazonalidade.trimmed(),
             pis,
             cofins,
             ipi,
             celulaImposto(p.cfop),
             celulaImposto(p.genero),
             celulaImposto(p.cest),
             celulaImposto(p.ncm),
             qtMaxima,
             clienteMais.toDb()});
        marcarAlteracao(db, codigo, Alteracao::SemEtiquetas);

        historicos.precos({codigo, descricao, fornecedor, Money(), Money(), venda, custo}, agora);
        historicos.custo({codigo, fornecedor, custo, 0.0, estoque, std::nullopt, QString()}, agora);
        historicos.venda(codigo, venda, agora);

        int sequencia = 0;
        for (const PrecoEspecialLido& e : especiais)
            db.exec(QStringLiteral("INSERT INTO PRECOS_ESPECIAIS (CODIGO, VENDIDO_COMO, PRECO, "
                                   "QUANTIDADES, LIMITE_POR_VENDA, SEQUENCIA) "
                                   "VALUES (?, ?, ?, ?, 0, ?)"),
                    {codigo, e.nome, e.preco, e.quantidade, ++sequencia});

        // A component another machine deleted since the panel listed it would leave the kit
        // pointing at nothing: checked under the write lock the save holds.
        const QList<LinhaComposicao> kit = linhasDoKit(p.kit);
        for (const LinhaComposicao& l : kit)
            if (!db.scalar(QStringLiteral("SELECT 1 FROM PRODUTOS WHERE COD_PRODUTO = ? LIMIT 1"),
                           {l.codigo.left(12)})
                     .isValid())
                return recusaFicha(mensagemComponenteAusente(l.codigo), Dialogs::Icon::Warning);
        // Replaces whatever an earlier product left under the code and sets USA_COMPOSICAO; it
        // runs as a savepoint of this transaction.
        gravarComposicao(db, codigo, kit);

        if (!fornecedor.isEmpty())
            db.exec(QStringLiteral("INSERT INTO DFORNEC (FORNECEDOR, PRODUTO, PRECOCUSTO, DATA) "
                                   "VALUES (?, ?, ?, ?)"),
                    {codigoFornecedor, codigo, custo.toDb(), ficha::textoData(hoje)});

        LinhaNfiscal entrada;
        entrada.razao_social = QStringLiteral("Entrada no cadastro");
        entrada.emissao = hoje;
        entrada.cod_produto = codigo;
        entrada.descricao = descricao;
        entrada.qtd = estoque;
        entrada.quantidade = estoque;
        entrada.preco_final = custo;
        entrada.preco_venda = venda;
        entrada.unidade = p.unidade.trimmed();
        entrada.acrescimo = 0;
        gravarLinhaNfiscal(db, entrada);

        conferencia.conferir();
        t.commit();
    } catch (const DbError& e) {
        return falhaGravacaoFicha(e, codigo);
    }
    // The audit file cannot share the transaction: appended once the product is stored, so that
    // a failed commit leaves no record. A failed append is told to the operator by
    // gravar_auditoria; the product stays saved.
    gravar_auditoria(app, QStringLiteral("Cadastro do PRODUTO ") + descricao);
    return {};
}

} // namespace kv
