#include "product/regras_produto.h"

#include "product/ficha_interno.h"
#include "startup/run_state.h"
#include "startup/utilities.h"

#include <QSet>
#include <QSqlQuery>

namespace kv {

namespace {

const QString kColunasRegras = QStringLiteral(
    "COD_PRODUTO, DESCRICAO, PROMOCAOATIVA, PRECOPROMOCAO, PRECOVENDA, CLIENTE_MAIS, "
    "SITUACAOTRIBUTARIA, GENERO, CFOP, NCM, PIS, COFINS, IPI, GRUPO, DIGITO, PRECOCOMPRA");

std::optional<Money> dinheiroOuNada(const QVariant& v) {
    if (v.isNull()) return std::nullopt;
    return Money::fromDb(v);
}

LinhaRegras lerLinhaRegras(const QSqlQuery& q) {
    LinhaRegras l;
    l.codigo = q.value(0).toString();
    l.descricao = q.value(1).toString().trimmed();
    l.promocaoAtiva = q.value(2).toLongLong() != 0;
    l.precoPromocao = dinheiroOuNada(q.value(3));
    l.precoVenda = Money::fromDb(q.value(4));
    l.clienteMais = dinheiroOuNada(q.value(5));
    l.situacao = q.value(6).toString();
    l.genero = q.value(7).toString();
    l.cfop = q.value(8).toString();
    l.ncm = q.value(9).toString();
    l.pis = q.value(10).toString();
    l.cofins = q.value(11).toString();
    l.ipi = q.value(12).toString();
    l.grupo = q.value(13).toString().trimmed();
    l.digito = q.value(14).toString().trimmed();
    l.precoCompra = Money::fromDb(q.value(15));
    return l;
}

// Digits only; an empty code stands for 0, as the record stores it.
bool codigoImpostoValido(const QString& texto) {
    const QString t = texto.trimmed();
    return t.isEmpty() || somenteDigitos(t) == t;
}

constexpr qsizetype kCodigosPorLeitura = 500;

} // namespace

QString taxaImpostoGravada(const QString& celula) {
    QString t = celula.trimmed();
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    return t.isEmpty() ? QStringLiteral("0") : t;
}

bool ncmValido(const QString& ncm) {
    const QString t = ncm.trimmed();
    return t.isEmpty() || somenteDigitos(t) == t;
}

bool taxaImpostoValida(const QString& taxa) {
    const QString t = taxa.trimmed();
    return t.isEmpty() || (ficha::ehNumero(t) && valorNumerico(t) >= 0);
}

bool simplesNacional(const RunState& s) {
    return s.item(64).trimmed() == QLatin1String("1");
}

namespace {

// A broken rule with what it is about: each price rule by its own name (an old row keeps
// breaking it until the operator mends it in the record, but breaks no other rule by it), every
// other rule by its column and value, so that a column written with another bad value is a new
// break.
struct Quebra {
    QString chave;
    QString mensagem;
};

// Every rule of `regras` the row breaks, in the order the record checks them.
std::vector<Quebra> quebras(const LinhaRegras& l, bool simples, unsigned regras) {
    std::vector<Quebra> r;
    const auto quebra = [&r](const QString& chave, const QString& mensagem) {
        r.push_back({chave, mensagem});
    };
    const Money promocao = l.precoPromocao.value_or(Money());
    if (regras & kRegraCodigo) {
        const QString codigo = l.codigo.trimmed();
        const QString chave = QStringLiteral("codigo:") + codigo;
        if (codigo.size() != 12 || somenteDigitos(codigo) != codigo)
            quebra(chave, QStringLiteral("Código: \"%1\" não serve: o código de um produto tem 12 "
                                         "dígitos, com os zeros à esquerda.")
                              .arg(codigo));
        else if (valorNumerico(codigo) == 0)
            quebra(chave, QStringLiteral("Código: \"%1\" não serve: o código de um produto não "
                                         "pode ser zero.")
                              .arg(codigo));
        // A blank digit is a file's missing column, not a contradiction.
        else if (const QString certo = digito_ean13(codigo);
                 !l.digito.isEmpty() && l.digito != certo)
            quebra(QStringLiteral("digito:") + l.digito,
                   QStringLiteral("Dígito: \"%1\" não confere com o código %2, cujo dígito é %3.")
                       .arg(l.digito, codigo, certo));
    }
    if (regras & kRegraValores) {
        const std::pair<const char*, Money> precos[] = {{"Preço Venda", l.precoVenda},
                                                        {"Ult.Preço Custo", l.precoCompra},
                                                        {"Promoção", promocao}};
        // Shown with every decimal the column keeps: a fraction of a cent below 0 is no "0.00".
        for (const auto& [campo, preco] : precos)
            if (preco < Money())
                quebra(QString::fromUtf8(campo) + QLatin1Char(':') + preco.toString(4),
                       QStringLiteral("%1: \"%2\" não pode ser negativo.")
                           .arg(QString::fromUtf8(campo),
                                preco.toString(preco.rounded(2) == preco ? 2 : 4)));
    }
    if ((regras & kRegraPromocao) && l.promocaoAtiva && promocao <= Money())
        quebra(QStringLiteral("promocao"),
               QStringLiteral("Promoção ativada sem preço! Ajuste para gravar."));
    if (regras & kRegraClienteMais) {
        const Money mais = l.clienteMais.value_or(Money());
        if (l.promocaoAtiva && mais > Money() && mais > promocao)
            quebra(QStringLiteral("cliente+:promocao"),
                   QStringLiteral("O preço do cliente+ não pode ser maior que o preço de "
                                  "promoção"));
        if (mais > l.precoVenda)
            quebra(QStringLiteral("cliente+:venda"),
                   QStringLiteral("O preço do cliente+ não pode ser maior que o preço de venda"));
    }
    if (regras & kRegraCadastro) {
        if (l.descricao.isEmpty())
            quebra(QStringLiteral("descricao:"),
                   QStringLiteral("O campo \"Descrição\" precisa ser preenchido."));
        else if (l.descricao.size() > kTamanhoDescricao)
            quebra(QStringLiteral("descricao:") + l.descricao,
                   QStringLiteral("O campo \"Descrição\" aceita até %1 caracteres.")
                       .arg(kTamanhoDescricao));
        if (!l.grupoCadastrado)
            quebra(QStringLiteral("grupo:") + l.grupo,
                   QStringLiteral("Este grupo não está cadastrado!"));
    }
    if (regras & kRegraTributacao) {
        if (!l.situacao.trimmed().isEmpty() && !situacaoTributariaAceita(l.situacao))
            quebra(QStringLiteral("situacao:") + l.situacao.trimmed(),
                   QStringLiteral("Sit.Tributária \"%1\": deve estar entre 1 e 12")
                       .arg(l.situacao.trimmed()));
        if (!codigoImpostoValido(l.cfop))
            quebra(QStringLiteral("cfop:") + l.cfop.trimmed(),
                   QStringLiteral("Coluna \"CFOP\": \"%1\" não é um número válido.")
                       .arg(l.cfop.trimmed()));
        const QString genero = QStringLiteral("genero:") + l.genero.trimmed();
        const double cst = valorNumerico(l.genero);
        if (!codigoImpostoValido(l.genero))
            quebra(genero, QStringLiteral("Coluna \"CST/CSOSN\": \"%1\" não é um número válido.")
                               .arg(l.genero.trimmed()));
        // A row kept from before the store changed its regime breaks this rule whatever its
        // code; it stays until the operator mends it.
        else if (simples && cst < 101)
            quebra(QStringLiteral("regime"),
                   QStringLiteral("CSOSN não permitido para Simples Nacional, Permitidos: "
                                  "101,102,103,201,202,203,300,400,500,900."));
        else if (!simples && cst > 90)
            quebra(QStringLiteral("regime"),
                   QStringLiteral("CST não permitido para Lucro Real, Permitidos: "
                                  "00,10,20,30,40,41,50,51,60,70,90."));
    }
    if (regras & kRegraImpostos) {
        if (!ncmValido(l.ncm))
            quebra(QStringLiteral("ncm:") + l.ncm.trimmed(),
                   QStringLiteral("Coluna \"NCM\": \"%1\" não é um número válido.")
                       .arg(l.ncm.trimmed()));
        const std::pair<const char*, const QString*> taxas[] = {
            {"PIS", &l.pis}, {"COFINS", &l.cofins}, {"IPI", &l.ipi}};
        for (const auto& [coluna, taxa] : taxas)
            if (!taxaImpostoValida(*taxa))
                quebra(QLatin1String(coluna) + QLatin1Char(':') + taxa->trimmed(),
                       QStringLiteral("Coluna \"%1\": \"%2\" não é um número válido.")
                           .arg(QLatin1String(coluna), taxa->trimmed()));
    }
    return r;
}

} // namespace

QString regraQuebrada(const LinhaRegras& l, bool simples, unsigned regras) {
    const std::vector<Quebra> q = quebras(l, simples, regras);
    return q.empty() ? QString() : q.front().mensagem;
}

ProdutoRecusado::ProdutoRecusado(const QString& codigo_, const QString& descricao,
                                 const QString& regra_)
    : DbError(QStringLiteral("%1 %2: %3").arg(codigo_.trimmed(), descricao, regra_)),
      codigo(codigo_), regra(regra_) {}

ConferenciaProdutos::ConferenciaProdutos(Database& db, const RunState& s,
                                         const QStringList& codigos, unsigned regras)
    : db_(db), simples_(simplesNacional(s)), regras_(regras) {
    for (const QString& c : codigos)
        codigos_ << c.trimmed();
    codigos_.removeDuplicates();
    antes_ = quebradas();
}

void ConferenciaProdutos::ler(const std::function<void(const LinhaRegras&)>& cada) const {
    // The groups in any letters, as the record's look-up finds them.
    QSet<QString> grupos;
    if (regras_ & kRegraCadastro) {
        QSqlQuery g = db_.query(QStringLiteral("SELECT DESCRICAO FROM GRUPOS"));
        while (proximaLinha(g))
            grupos.insert(g.value(0).toString().trimmed().toUpper());
    }
    for (qsizetype i = 0; i < codigos_.size(); i += kCodigosPorLeitura) {
        const QStringList parte = codigos_.mid(i, kCodigosPorLeitura);
        QVariantList valores;
        for (const QString& c : parte)
            valores << c;
        const QStringList marcas(parte.size(), QStringLiteral("?"));
        QSqlQuery q = db_.query(QStringLiteral("SELECT %1 FROM PRODUTOS WHERE COD_PRODUTO IN (%2)")
                                    .arg(kColunasRegras, marcas.join(QLatin1Char(','))),
                                valores);
        while (proximaLinha(q)) {
            LinhaRegras l = lerLinhaRegras(q);
            if (regras_ & kRegraCadastro)
                l.grupoCadastrado = l.grupo.isEmpty() || grupos.contains(l.grupo.toUpper());
            cada(l);
        }
    }
}

ConferenciaProdutos::ConferenciaProdutos(Database& db, const QStringList& codigos)
    : db_(db), simples_(false), regras_(kRegrasPreco) {
    for (const QString& c : codigos)
        codigos_ << c.trimmed();
    codigos_.removeDuplicates();
    antes_ = quebradas();
}

QHash<QString, QSet<QString>> ConferenciaProdutos::quebradas() const {
    QHash<QString, QSet<QString>> r;
    ler([&](const LinhaRegras& l) {
        for (const Quebra& q : quebras(l, simples_, regras_))
            r[l.codigo].insert(q.chave);
    });
    return r;
}

void ConferenciaProdutos::conferir() {
    ler([&](const LinhaRegras& l) {
        const QSet<QString> antes = antes_.value(l.codigo);
        for (const Quebra& q : quebras(l, simples_, regras_))
            if (!antes.contains(q.chave)) throw ProdutoRecusado(l.codigo, l.descricao, q.mensagem);
    });
}

ProdutosForaDaRegra produtosForaDaRegra(Database& db, int limite) {
    ProdutosForaDaRegra r;
    QSqlQuery q = db.stream(
        QStringLiteral("SELECT %1 FROM PRODUTOS WHERE (PROMOCAOATIVA <> 0 AND "
                       "COALESCE(PRECOPROMOCAO, 0) <= 0) OR COALESCE(CLIENTE_MAIS, 0) > "
                       "COALESCE(PRECOVENDA, 0) OR (PROMOCAOATIVA <> 0 AND CLIENTE_MAIS > 0 AND "
                       "CLIENTE_MAIS > PRECOPROMOCAO) ORDER BY COD_PRODUTO")
            .arg(kColunasRegras));
    while (proximaLinha(q)) {
        const LinhaRegras l = lerLinhaRegras(q);
        ++r.total;
        if (r.primeiros.size() < limite)
            r.primeiros << QStringLiteral("%1 %2: %3")
                               .arg(l.codigo.trimmed(), l.descricao,
                                    regraQuebrada(l, false, kRegrasPreco));
    }
    return r;
}

QString avisoProdutosForaDaRegra(Database& db) {
    constexpr int kNomeados = 10;
    ProdutosForaDaRegra fora;
    try {
        fora = produtosForaDaRegra(db, kNomeados);
    } catch (const DbError&) {
        return {};
    }
    if (fora.total == 0) return {};
    QString texto = QStringLiteral("%1 produto(s) do cadastro não seguem as regras de preço; nada "
                                   "foi alterado. Corrija-os no cadastro de produtos:\n\n%2")
                        .arg(fora.total)
                        .arg(fora.primeiros.join(QLatin1Char('\n')));
    if (fora.total > kNomeados)
        texto += QStringLiteral("\n... e mais %1.").arg(fora.total - kNomeados);
    return texto;
}

} // namespace kv
