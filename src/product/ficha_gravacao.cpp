#include "product/ficha_produto.h"

#include "common/conflito.h"
#include "platform/db.h"
#include "platform/quantity.h"
#include "product/estoque_movimento.h"
#include "product/ficha_interno.h"
#include "product/flags.h"
#include "product/regras_produto.h"
#include "startup/app.h"
#include "startup/audit.h"
#include "startup/journal.h"
#include "startup/utilities.h"

#include <QRegularExpression>

namespace kv {

using namespace ficha;

namespace {

// A save refused after its transaction began; nothing has been committed.
struct Recusada {
    ResultadoFicha resultado;
};

ResultadoFicha recusa(const QString& mensagem, const char* titulo, Dialogs::Icon icone,
                      CampoFicha campo = CampoFicha::Nenhum) {
    return {false, mensagem, QString::fromUtf8(titulo), icone, campo};
}

// Nothing to tell the operator: the record holds no product to write.
ResultadoFicha semProduto() {
    return {false, {}, {}, Dialogs::Icon::None, CampoFicha::Codigo};
}

ResultadoFicha semPermissaoGravacao() {
    return recusa(QString::fromUtf8(kSemPermissaoFicha), kTituloPellaro, Dialogs::Icon::Warning);
}

ResultadoFicha naoCadastrado() {
    return recusa(QStringLiteral("Este produto não está cadastrado!"), kTituloPellaro,
                  Dialogs::Icon::Critical, CampoFicha::Codigo);
}

ResultadoFicha jaCadastrado() {
    return recusa(QStringLiteral("Este produto já está cadastrado!"), kTituloPellaro,
                  Dialogs::Icon::Critical, CampoFicha::Codigo);
}

// A deactivated product keeps its code, and its history, until it is reactivated.
ResultadoFicha codigoDesativado() {
    return recusa(QStringLiteral("Este produto está DESATIVADO! Reative-o para usar o código."),
                  kTituloPellaro, Dialogs::Icon::Critical, CampoFicha::Codigo);
}

// Another machine saved the product after the record read it: the record reads it again.
ResultadoFicha alteradoPorOutraMaquina() {
    ResultadoFicha r = recusa(mensagemOutraMaquina(), kTituloPellaro, Dialogs::Icon::Warning);
    r.recarregar = true;
    return r;
}

// The values the save writes, as the record shows them: what it only shows is left out, and
// the taxes read as the loaded record holds them (an empty tax shows as 0).
FichaProduto camposGravados(FichaProduto f) {
    f.estoque_atual = f.salao = f.deposito = f.na_composicao_baixei = 0;
    f.metodo = f.etiquetas = f.impresso = 0;
    f.abc_agora.clear();
    f.data_abc_agora = QDate();
    for (QString* imposto : {&f.pis, &f.cofins, &f.ipi, &f.cfop, &f.genero})
        if (imposto->isEmpty()) *imposto = QStringLiteral("0");
    if (f.cest == QLatin1String("cest:")) f.cest.clear();
    return f;
}

ResultadoFicha erroBanco(const DbError& e) {
    return recusa(QStringLiteral("Ocorreu o erro: ") + e.message(), kTituloPellaro,
                  Dialogs::Icon::Critical);
}

// A tax cell as stored: a number not above 0 becomes 0 (or an empty text for CEST and NCM),
// the CEST placeholder an empty text, anything else stays as typed.
QString imposto(const QString& celula, bool vazioQuandoZero) {
    const QString t = celula.trimmed();
    if (t == QLatin1String("cest:")) return {};
    if (ehNumero(t) && valorNumerico(t) <= 0)
        return vazioQuandoZero ? QString() : QStringLiteral("0");
    return t;
}

// A tax rate (PIS, COFINS, IPI) as stored: the decimal comma read as the point, a zero as "0";
// what is no rate stays as typed, for the product rules to refuse.
QString taxa(const QString& celula) {
    const QString t = taxaImpostoGravada(celula);
    return ehNumero(t) && valorNumerico(t) == 0 ? QStringLiteral("0") : t;
}

// Texts the table keeps as one blank when empty.
QString ouBrancoGravado(const QString& texto) {
    const QString t = texto.trimmed();
    return t.isEmpty() ? QStringLiteral(" ") : t;
}

QVariant dataOuNulo(const QDate& dia) {
    return dia.isValid() ? QVariant(textoData(dia)) : QVariant(QMetaType(QMetaType::QString));
}

const QVariant kNulo = QVariant(QMetaType(QMetaType::Double));
const QVariant kDinheiroNulo = QVariant(QMetaType(QMetaType::LongLong));

// The special prices as stored: rows with a "Vendido como", in grid order.
std::vector<PrecoEspecial> precosGravaveis(const FichaProduto& f) {
    std::vector<PrecoEspecial> lista;
    for (const PrecoEspecial& p : f.precos_especiais)
        if (!p.vendido_como.trimmed().isEmpty())
            lista.push_back(
                {p.vendido_como.trimmed(), p.preco, arredondarQuantidade(p.quantidades)});
    return lista;
}

double markupGravado(const FichaProduto& f) {
    const std::optional<double> m = markupSobreCusto(f.preco_compra, precoEmVigor(f));
    return m ? std::round(*m * 1000.0) / 1000.0 : 0.0;
}

// Whether a value to write means what the column holds: a NULL reads as an empty text or 0,
// texts compare without the blanks around them, numbers by their value.
bool mesmoValorGravado(const QVariant& guardado, const QVariant& novo) {
    const bool numero = novo.typeId() != QMetaType::QString;
    if (numero) return guardado.toDouble() == novo.toDouble();
    return guardado.toString().trimmed() == novo.toString().trimmed();
}

// Every field of the record into the product row; the stock and the change flags are not the
// record's to write. With `soMudancas`, a column whose stored value means what the record would
// write keeps it untouched (a NULL stays NULL), and the margin is written only when `margem`:
// a record saved as it was loaded changes nothing.
void escreverLinha(Database& db, const FichaProduto& f, const QString& autorizacao,
                   const QDate& inicioPromocao, bool soMudancas = false, bool margem = true) {
    const QString codigo = f.cod_produto.trimmed();
    const std::pair<const char*, QVariant> colunas[] = {
        {"DIGITO", digito_ean13(codigo)},
        {"DESCRICAO", ouBrancoGravado(f.descricao)},
        {"FORNECEDOR", ouBrancoGravado(f.fornecedor)},
        {"GRUPO", ouBrancoGravado(f.grupo)},
        {"UNIDADE", ouBrancoGravado(f.unidade)},
        {"SITUACAOTRIBUTARIA", ouBrancoGravado(f.situacao_tributaria)},
        {"ESTOQUEMINIMO", arredondarQuantidade(f.estoque_minimo)},
        {"PRECOCOMPRA", f.preco_compra.toDb()},
        {"PRECOVENDA", f.preco_venda.toDb()},
        {"DESCRICAOABREVIADA", ouBrancoGravado(f.descricao_abreviada)},
        {"PERCENTUALLUCRO", markupGravado(f)},
        {"ULTIMANOTA", ouBrancoGravado(f.ultima_nota)},
        {"ULTIMASERIE", ouBrancoGravado(f.ultima_serie)},
        {"AUTORIZACAO", ouBrancoGravado(autorizacao)},
        {"APLICACAO", f.aplicacao.trimmed()},
        {"VALIDADE", f.validade.trimmed()},
        {"SIF", f.sif.trimmed()},
        {"ETIQUETAGRANDE", f.etiqueta_grande ? 1 : 0},
        {"PROMOCAOATIVA", f.promocao_ativa ? 1 : 0},
        {"PRECOPROMOCAO", f.preco_promocao.toDb()},
        {"INICIOPROMOCAO", dataOuNulo(inicioPromocao)},
        {"UNIT1", f.pede_supervisor ? 1 : 0},
        {"PRECO2", arredondarQuantidade(f.limite_por_venda)},
        {"ESTOQUE_DE_SEGURANCA", arredondarQuantidade(f.estoque_seguranca)},
        {"SAZONALIDADE", f.sazonalidade.trimmed()},
        {"USA_COMPOSICAO", f.usa_composicao ? 1 : 0},
        {"PIS", taxa(f.pis)},
        {"COFINS", taxa(f.cofins)},
        {"IPI", taxa(f.ipi)},
        {"CFOP", imposto(f.cfop, false)},
        {"GENERO", imposto(f.genero, false)},
        {"CEST", imposto(f.cest, true)},
        {"NCM", imposto(f.ncm, true)},
        {"ALIQ_NAC", f.aliq_nac.toDb()},
        {"ALIQ_IMP", f.aliq_imp.toDb()},
        {"CLIENTE_MAIS", f.cliente_mais.value_or(Money()).toDb()},
    };
    QStringList nomes;
    for (const auto& [nome, valor] : colunas)
        nomes << QString::fromLatin1(nome);
    const QVariantList guardados =
        soMudancas ? db.linha(QStringLiteral("SELECT %1 FROM PRODUTOS WHERE COD_PRODUTO = ?")
                                  .arg(nomes.join(QStringLiteral(", "))),
                              {codigo})
                   : QVariantList();
    static const QStringList colunasTaxa = {QStringLiteral("PIS"), QStringLiteral("COFINS"),
                                            QStringLiteral("IPI")};
    static const QStringList colunasImposto = {QStringLiteral("CFOP"), QStringLiteral("GENERO"),
                                               QStringLiteral("CEST"), QStringLiteral("NCM")};
    QStringList atribuicoes;
    QVariantList valores;
    for (qsizetype i = 0; i < nomes.size(); ++i) {
        const QVariant& valor = colunas[i].second;
        if (soMudancas) {
            if (nomes[i] == QLatin1String("PERCENTUALLUCRO") && !margem) continue;
            if (i < guardados.size()) {
                // A stored tax text the record shows as it would write it ("00" for "0")
                // already means what the save would write.
                QVariant guardado = guardados.at(i);
                if (colunasTaxa.contains(nomes[i]))
                    guardado = taxa(guardado.toString());
                else if (colunasImposto.contains(nomes[i])) {
                    // A NULL code shows as 0, a NULL CEST or NCM as empty.
                    const bool vazio =
                        nomes[i] == QLatin1String("CEST") || nomes[i] == QLatin1String("NCM");
                    const QString texto = guardado.toString().trimmed();
                    guardado =
                        imposto(texto.isEmpty() && !vazio ? QStringLiteral("0") : texto, vazio);
                }
                if (mesmoValorGravado(guardado, valor)) continue;
            }
        }
        atribuicoes << nomes[i] + QStringLiteral(" = ?");
        valores << valor;
    }
    if (atribuicoes.isEmpty()) return;
    valores << codigo;
    db.exec(QStringLiteral("UPDATE PRODUTOS SET %1 WHERE COD_PRODUTO = ?")
                .arg(atribuicoes.join(QStringLiteral(", "))),
            valores);
}

void reescreverPrecosEspeciais(Database& db, const QString& codigo,
                               const std::vector<PrecoEspecial>& precos) {
    db.exec(QStringLiteral("DELETE FROM PRECOS_ESPECIAIS WHERE CODIGO = ?"), {codigo});
    int sequencia = 0;
    for (const PrecoEspecial& p : precos)
        db.exec(QStringLiteral("INSERT INTO PRECOS_ESPECIAIS (CODIGO, VENDIDO_COMO, PRECO, "
                               "QUANTIDADES, SEQUENCIA) VALUES (?, ?, ?, ?, ?)"),
                {codigo, p.vendido_como, p.preco.toDb(), p.quantidades, ++sequencia});
}

struct Fornecedor {
    qlonglong codigo = 0;
    QString fantasia;
    QString cgc;
};

std::optional<Fornecedor> fornecedorPorFantasia(Database& db, const QString& fantasia) {
    if (fantasia.trimmed().isEmpty()) return std::nullopt;
    // The list shows the names as stored, blanks included; the box's text is trimmed.
    QSqlQuery q = db.query(QStringLiteral("SELECT CODIGO, FANTASIA, CGC FROM FORNECEDORES "
                                          "WHERE UPPER(TRIM(FANTASIA)) = UPPER(?) "
                                          "ORDER BY CODIGO LIMIT 1"),
                           {fantasia.trimmed()});
    if (!proximaLinha(q)) return std::nullopt;
    return Fornecedor{q.value(0).toLongLong(), q.value(1).toString().trimmed(),
                      q.value(2).toString().trimmed()};
}

// The supplier link of the product and, when the supplier changed, the invoice line that
// records the new supplier of the product.
void vincularFornecedor(Database& db, const FichaProduto& f, const QDate& hoje,
                        bool fornecedorMudou, Money custoAntes) {
    const std::optional<Fornecedor> forn = fornecedorPorFantasia(db, f.fornecedor);
    if (!forn) return;
    const QString codigo = f.cod_produto.trimmed();
    const bool existe = db.scalar(QStringLiteral("SELECT 1 FROM DFORNEC "
                                                 "WHERE FORNECEDOR = ? AND PRODUTO = ? LIMIT 1"),
                                  {forn->codigo, codigo})
                            .isValid();
    if (fornecedorMudou && existe) {
        db.exec(QStringLiteral("UPDATE DFORNEC SET PRECOCUSTO = ?, DATA = ? "
                               "WHERE FORNECEDOR = ? AND PRODUTO = ?"),
                {custoAntes.toDb(), textoData(hoje), forn->codigo, codigo});
    } else if (!existe) {
        db.exec(QStringLiteral("INSERT INTO DFORNEC (FORNECEDOR, PRODUTO, PRECOCUSTO, DATA) "
                               "VALUES (?, ?, ?, ?)"),
                {forn->codigo, codigo, (fornecedorMudou ? custoAntes : f.preco_compra).toDb(),
                 textoData(hoje)});
    }
    if (!fornecedorMudou) return;
    const QVariant venda = f.preco_venda.toDb();
    db.exec(QStringLiteral("INSERT INTO NFISCAL (CGCFORNECEDOR, RAZAOSOCIAL, NNOTA, SERIE, "
                           "DEMISSA, VALLIQ, VALICMS, VALIPI, VALTOTAL, CODPRODUTO, DESCRICAO, "
                           "QTD, QUANTIDADE, VALOR, PRECOCUSTO, ACRESCIMO, PRECOFINAL, TOTAL, "
                           "PRECOVENDAANTERIOR, PERCENTUALLUCRO, PRECOVENDA, UNIDADE, DATAENTRADA) "
                           "VALUES (?, ?, '0', '0', ?, ?, 0, 0, ?, ?, ?, 0, 0, 0, ?, 0, ?, ?, ?, "
                           "?, ?, ?, ?)"),
            {forn->cgc, forn->fantasia, textoData(hoje), f.preco_compra.toDb(), venda, codigo,
             f.descricao.trimmed(), f.preco_compra.toDb(), venda, venda, venda, markupGravado(f),
             venda, f.unidade.trimmed(), textoData(hoje)});
}

QString mudancaFicha(const QString& rotulo, Money antes, Money depois) {
    return rotulo + antes.toString() + QStringLiteral(" -> ") + depois.toString();
}

// The change of an existing product; returns its audit texts.
QStringList alterar(App& app, const GravacaoFicha& g) {
    Database& db = app.mercado();
    const FichaProduto& n = g.ficha;
    const QString codigo = n.cod_produto.trimmed();
    // Read inside the transaction, which holds the write lock until the commit.
    const std::optional<FichaProduto> gravada = lerProduto(db, codigo);
    if (!gravada) throw Recusada{naoCadastrado()};
    const FichaProduto& s = *gravada;
    // The record writes every field it edits: a field another machine saved since the record
    // was read would be lost.
    if (camposGravados(s) != camposGravados(*g.carregada))
        throw Recusada{alteradoPorOutraMaquina()};
    const QDateTime agora = app.clock().now();
    const QDate hoje = agora.date();

    const bool vendaMudou = n.preco_venda != s.preco_venda;
    const bool custoMudou = n.preco_compra != s.preco_compra;
    const bool promocaoLigada = n.promocao_ativa && !s.promocao_ativa;
    const bool promocaoDesligada = !n.promocao_ativa && s.promocao_ativa;
    const bool promocaoMudou = promocaoLigada || promocaoDesligada;
    const bool precoPromocaoMudou = n.preco_promocao != s.preco_promocao;
    const bool novoPrecoPromocao = precoPromocaoMudou && !n.preco_promocao.isZero();
    const bool grupoMudou = n.grupo.trimmed() != s.grupo;
    const bool tributacaoMudou =
        valorNumerico(n.situacao_tributaria) != valorNumerico(s.situacao_tributaria);
    const bool abreviadaMudou = n.descricao_abreviada.trimmed() != s.descricao_abreviada;
    const bool descricaoMudou = n.descricao.trimmed() != s.descricao;
    const bool fornecedorMudou = n.fornecedor.trimmed() != s.fornecedor;
    const std::vector<PrecoEspecial> especiais = precosGravaveis(n);
    const bool especiaisMudaram = especiais != s.precos_especiais;
    const Money maisAntes = s.cliente_mais.value_or(Money());
    const Money maisDepois = n.cliente_mais.value_or(Money());

    // Who authorised: the answer to the one question asked for the first price occasion; a
    // later occasion of the same save, or a store that asks nothing, signs with the operator.
    const int ocasioes = int(vendaMudou) + int(novoPrecoPromocao) + int(promocaoMudou);
    QString autorizacao = n.autorizacao.trimmed();
    if (ocasioes > 0) {
        const QString resposta = g.autorizado_por.trimmed();
        autorizacao = ocasioes == 1 && app.state.itemSim(30) && !resposta.isEmpty()
                          ? resposta
                          : app.state.nome_operador.trimmed();
    }
    const QDate inicioPromocao = promocaoMudou || novoPrecoPromocao ? hoje : s.inicio_promocao;

    escreverLinha(db, n, autorizacao, inicioPromocao, true,
                  custoMudou || vendaMudou || promocaoMudou || precoPromocaoMudou);

    // A change of the price in force (sale price, promotion switched or its price changed while
    // it runs), of the group, tax situation or abbreviation makes labels due; special prices
    // alone only reach the checkouts.
    if (vendaMudou || promocaoMudou || (n.promocao_ativa && precoPromocaoMudou) || grupoMudou ||
        tributacaoMudou || abreviadaMudou)
        marcarAlteracao(db, codigo, Alteracao::EtiquetasDevidas);
    else if (especiaisMudaram)
        marcarAlteracao(db, codigo, Alteracao::SemEtiquetas);

    Historicos historicos(db);
    if (vendaMudou || custoMudou) historicos.precos(n, agora, s.preco_venda, s.preco_compra);
    if (custoMudou && n.preco_compra > Money()) historicos.custo(n, agora);
    // One sale-history row per price that took effect.
    if ((vendaMudou || promocaoDesligada) && n.preco_venda > Money())
        historicos.venda(codigo, n.preco_venda, agora);
    if ((precoPromocaoMudou || promocaoLigada) && n.preco_promocao > Money())
        historicos.venda(codigo, n.preco_promocao, agora);

    if (especiaisMudaram) reescreverPrecosEspeciais(db, codigo, especiais);
    vincularFornecedor(db, n, hoje, fornecedorMudou, s.preco_compra);

    const QString d = n.descricao.trimmed();
    const QString custo =
        custoMudou ? mudancaFicha(QStringLiteral(" Custo: "), s.preco_compra, n.preco_compra)
                   : QString();
    const QString venda =
        vendaMudou ? mudancaFicha(QStringLiteral(" Venda: "), s.preco_venda, n.preco_venda)
                   : QString();
    const QString promo = novoPrecoPromocao ? mudancaFicha(QStringLiteral(" Promo: "),
                                                           s.preco_promocao, n.preco_promocao)
                                            : QString();
    const QString mais = maisAntes != maisDepois
                             ? mudancaFicha(QStringLiteral(" Mais: "), maisAntes, maisDepois)
                             : QString();
    QStringList auditoria;
    auditoria << QStringLiteral("Alterado: ") + d + QStringLiteral(" ->") + custo + venda;
    if (!promo.isEmpty() || !mais.isEmpty())
        auditoria << QStringLiteral("Alterado:") + d + QStringLiteral(" ->") + promo + mais;
    if (fornecedorMudou)
        auditoria << QStringLiteral("Alterado:") + d + QStringLiteral("-> Forn: ") + s.fornecedor +
                         QStringLiteral(" -> ") + n.fornecedor.trimmed();
    if (grupoMudou)
        auditoria << QStringLiteral("Alterado:") + d + QStringLiteral("-> Grupo: ") + s.grupo +
                         QStringLiteral(" -> ") + n.grupo.trimmed();
    if (descricaoMudou)
        auditoria << QStringLiteral("Alterado: ") + s.descricao + QStringLiteral(" <para> ") + d;
    if (abreviadaMudou)
        auditoria << QStringLiteral("Alterado:") + s.descricao_abreviada +
                         QStringLiteral("<para>") + n.descricao_abreviada.trimmed();
    return auditoria;
}

// A new product; returns its audit texts.
QStringList incluir(App& app, const GravacaoFicha& g) {
    Database& db = app.mercado();
    const FichaProduto& n = g.ficha;
    const QString codigo = n.cod_produto.trimmed();
    const QDateTime agora = app.clock().now();

    // The code checked free again under the transaction's write lock: another machine may
    // have registered it since the window checked.
    if (procurarPorCodigo(db, codigo)) throw Recusada{jaCadastrado()};
    if (desativado(db, codigo)) throw Recusada{codigoDesativado()};
    db.exec(QStringLiteral("INSERT INTO PRODUTOS (COD_PRODUTO, ESTOQUEATUAL, SALAO, DEPOSITO, "
                           "METODO, ETIQUETAS, IMPRESSO, PROMOCAO) "
                           "VALUES (?, 0, 0, 0, 0, 0, 0, 0)"),
            {codigo});
    escreverLinha(db, n, n.autorizacao, n.promocao_ativa ? agora.date() : QDate());
    marcarAlteracao(db, codigo, Alteracao::EtiquetasDevidas);

    Historicos historicos(db);
    historicos.precos(n, agora, Money(), Money());
    if (n.preco_compra > Money()) historicos.custo(n, agora);
    if (n.preco_venda > Money()) historicos.venda(codigo, n.preco_venda, agora);
    if (n.promocao_ativa && n.preco_promocao > Money())
        historicos.venda(codigo, n.preco_promocao, agora);
    reescreverPrecosEspeciais(db, codigo, precosGravaveis(n));
    vincularFornecedor(db, n, agora.date(), false, Money());
    return {QStringLiteral("Cadastro do PRODUTO ") + n.descricao.trimmed()};
}

} // namespace

bool ficha::codigoValido(const QString& codigo) {
    static const QRegularExpression doze(QStringLiteral("^\\d{12}$"));
    return doze.match(codigo).hasMatch() && valorNumerico(codigo) > 0;
}

ResultadoFicha verificarGravacao(App& app, const GravacaoFicha& g) {
    const RunState& s = app.state;
    const FichaProduto& f = g.ficha;
    if (!podeGravarFicha(s)) return semPermissaoGravacao();

    const double cst = valorNumerico(f.genero);
    if (s.item(64).trimmed() == QLatin1String("1")) {
        if (cst < 101)
            return recusa(QStringLiteral("CSOSN não permitido para Simples Nacional, Permitidos: "
                                         "101,102,103,201,202,203,300,400,500,900."),
                          kTituloTorvaleQX, Dialogs::Icon::Information, CampoFicha::Imposto);
    } else if (cst > 90) {
        return recusa(QStringLiteral("CST não permitido para Lucro Real, Permitidos: "
                                     "00,10,20,30,40,41,50,51,60,70,90."),
                      kTituloTorvaleQX, Dialogs::Icon::Information, CampoFicha::Imposto);
    }

    for (const PrecoEspecial& p : f.precos_especiais)
        if (const QString erro = recusaPrecoEspecial(p.vendido_como, p.preco, p.quantidades);
            !erro.isEmpty())
            return recusa(erro, kTituloTorvaleQX, Dialogs::Icon::Warning);

    const Money mais = f.cliente_mais.value_or(Money());
    if (f.promocao_ativa && f.preco_promocao.isZero())
        return recusa(QStringLiteral("Promoção ativada sem preço! Ajuste para gravar."),
                      kTituloTorvaleQX, Dialogs::Icon::Warning, CampoFicha::PrecoPromocao);
    if (f.promocao_ativa && mais > Money() && mais > f.preco_promocao)
        return recusa(
            QStringLiteral("O preço do cliente+ não pode ser maior que o preço de promoção"),
            kTituloTorvaleQX, Dialogs::Icon::Critical, CampoFicha::ClienteMais);
    if (mais > f.preco_venda)
        return recusa(QStringLiteral("O preço do cliente+ não pode ser maior que o preço de venda"),
                      kTituloTorvaleQX, Dialogs::Icon::Critical, CampoFicha::PrecoVenda);

    const QString codigo = f.cod_produto.trimmed();
    if (!codigoValido(codigo)) return semProduto();
    if (g.carregada && valorNumerico(g.carregada->cod_produto) > 0 &&
        valorNumerico(g.carregada->cod_produto) != valorNumerico(codigo))
        return recusa(QStringLiteral("ATENÇÃO, O CÓDIGO DO PRODUTO NÃO PODE SER ALTERADO, CASO "
                                     "TENHA DIGITADO ERRADO, EXCLUA ESTE PRODUTO E CADASTRE "
                                     "NOVAMENTE."),
                      kTituloPellaro, Dialogs::Icon::None, CampoFicha::Codigo);

    try {
        const bool existe = procurarPorCodigo(app.mercado(), codigo).has_value();
        if (g.carregada && !existe) return naoCadastrado();
        if (!g.carregada && existe) return jaCadastrado();
        if (!g.carregada && desativado(app.mercado(), codigo)) return codigoDesativado();
    } catch (const DbError& e) {
        return erroBanco(e);
    }
    return {};
}

QString perguntaAutorizacao(const App& app, const GravacaoFicha& g) {
    if (!g.carregada || !app.state.itemSim(30)) return {};
    const FichaProduto& c = *g.carregada;
    const FichaProduto& n = g.ficha;
    if (n.preco_venda != c.preco_venda)
        return QStringLiteral("Quem autorizou alteração do preco de venda ?");
    if (n.preco_promocao != c.preco_promocao && !n.preco_promocao.isZero())
        return QStringLiteral("Quem autorizou alteração do preco de venda de promoção?");
    if (n.promocao_ativa != c.promocao_ativa)
        return QStringLiteral(
            "Quem autorizou alteração do preco de venda atual para o de promoção?");
    return {};
}

std::optional<QString> pedirAutorizacao(App& app, const QString& pergunta) {
    for (;;) {
        const std::optional<QString> nome =
            app.dialogs().input(pergunta, QString::fromLatin1(kTituloPellaro));
        if (!nome) return std::nullopt;
        if (!nome->trimmed().isEmpty()) return nome->trimmed();
    }
}

ResultadoFicha gravarFicha(App& app, const GravacaoFicha& g) {
    ResultadoFicha r = verificarGravacao(app, g);
    if (!r) return r;
    Database& db = app.mercado();
    try {
        Transaction t(db);
        ConferenciaProdutos conferencia(db, app.state, {g.ficha.cod_produto},
                                        kRegrasPreco | kRegraTributacao | kRegraImpostos |
                                            kRegraCadastro);
        const QStringList auditoria = g.carregada ? alterar(app, g) : incluir(app, g);
        conferencia.conferir();
        if (!gravar_auditoria(app, auditoria)) return auditoriaNaoGravadaFicha();
        t.commit();
    } catch (const Recusada& e) {
        return e.resultado;
    } catch (const ProdutoRecusado& e) {
        return recusa(e.regra, kTituloTorvaleQX, Dialogs::Icon::Warning);
    } catch (const DbError& e) {
        return erroBanco(e);
    }
    return {};
}

ResultadoFicha excluirProduto(App& app, const QString& codigo) {
    if (!podeExcluirFicha(app.state)) return semPermissaoGravacao();
    const QString c = codigo.trimmed();
    if (valorNumerico(c) <= 0) return semProduto();
    Database& db = app.mercado();
    try {
        Transaction t(db);
        const std::optional<FichaProduto> p = lerProduto(db, c);
        if (!p) return naoCadastrado();
        // The histories of every code that reads as the product's number.
        QString em;
        const QVariantList numero = codigosDoMesmoNumero(c, app.state.tamanho_max_codigo, &em);
        db.exec(QStringLiteral("DELETE FROM TODOSOSPRECOS WHERE CODIGO IN (%1)").arg(em), numero);
        db.exec(QStringLiteral("DELETE FROM MEDIACUSTO WHERE COD_PRODUTO IN (%1)").arg(em), numero);
        db.exec(QStringLiteral("DELETE FROM MEDIAVENDA WHERE COD_PRODUTO IN (%1)").arg(em), numero);
        const QVariantList formas = formasDoCodigo(c);
        db.exec(QStringLiteral("DELETE FROM DFORNEC WHERE PRODUTO IN (?, ?)"), formas);
        db.exec(QStringLiteral("DELETE FROM PRODUTOS WHERE COD_PRODUTO = ?"), {c});
        if (!gravar_auditoria(app, QStringLiteral("Exclusão do Produto ") + p->descricao))
            return auditoriaNaoGravadaFicha();
        t.commit();
    } catch (const DbError& e) {
        return erroBanco(e);
    }
    return {};
}

ResultadoFicha desativarProduto(App& app, const QString& codigo) {
    if (!podeExcluirFicha(app.state)) return semPermissaoGravacao();
    const QString c = codigo.trimmed();
    if (valorNumerico(c) <= 0) return semProduto();
    Database& db = app.mercado();
    try {
        // The journal joins the transaction, so that the stock leaves the books with its row.
        AnexoMovimentacao diario(db, caminhoMovimentacao(app.paths()));
        DesativacaoProdutos desativacao(app, desativacaoDoCadastro(app), &diario);
        Transaction t(db);
        // Deactivated or deleted by another machine since the record read it.
        if (!desativacao.desativar(c)) return naoCadastrado();
        if (!gravar_auditoria(app, c + QStringLiteral(" DESATIVADO")))
            return auditoriaNaoGravadaFicha();
        t.commit();
    } catch (const DbError& e) {
        return erroBanco(e);
    }
    return {};
}

void ficha::Historicos::gravar(Tabela& tabela, const QVariantList& valores) {
    tabela.pendentes.push_back(valores);
    if (!emLote_) gravarPendentes();
}

const ficha::Historicos::Momento& ficha::Historicos::momento(const QDateTime& agora) {
    if (momento_.dataHora.isEmpty() || momento_.agora != agora)
        momento_ = {agora, textoData(agora.date()),
                    agora.time().toString(QStringLiteral("HH:mm:ss")),
                    agora.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))};
    return momento_;
}

void ficha::Historicos::gravarPendentes() {
    for (Tabela* t : {&precos_, &custo_, &venda_}) {
        const std::vector<QVariantList> linhas = std::move(t->pendentes);
        t->pendentes.clear();
        db_.inserirLinhas(t->nome, t->colunas, linhas);
    }
}

void ficha::Historicos::precos(const LinhaPrecos& l, const QDateTime& agora) {
    const auto dinheiro = [](const std::optional<Money>& m) {
        return m ? m->toDb() : kDinheiroNulo;
    };
    gravar(precos_, {l.codigo.trimmed(), l.descricao.trimmed(), l.fornecedor.trimmed(),
                     momento(agora).dataHora, dinheiro(l.venda_antes), dinheiro(l.custo_antes),
                     l.venda.toDb(), dinheiro(l.custo)});
}

void ficha::Historicos::precos(const FichaProduto& f, const QDateTime& agora, Money vendaAntes,
                               Money custoAntes) {
    precos({f.cod_produto, f.descricao, f.fornecedor, vendaAntes, custoAntes, f.preco_venda,
            f.preco_compra},
           agora);
}

void ficha::Historicos::custo(const LinhaCusto& l, const QDateTime& agora) {
    const auto quantidade = [](const std::optional<double>& q) {
        return q ? QVariant(arredondarQuantidade(*q)) : kNulo;
    };
    const Momento& m = momento(agora);
    gravar(custo_, {l.codigo.trimmed(), m.data, m.hora, l.fornecedor.trimmed(),
                    l.preco ? l.preco->toDb() : kDinheiroNulo, quantidade(l.quantidade),
                    quantidade(l.qt_comprada), quantidade(l.qt_atual),
                    // Never null: the readers compare it with the invoice number.
                    l.nota.trimmed().isEmpty() ? QStringLiteral("") : l.nota.trimmed()});
}

void ficha::Historicos::custo(const FichaProduto& f, const QDateTime& agora) {
    custo(LinhaCusto{f.cod_produto, f.fornecedor, f.preco_compra, {}, {}, {}, {}}, agora);
}

void ficha::Historicos::venda(const QString& codigo, Money preco, const QDateTime& agora) {
    const Momento& m = momento(agora);
    gravar(venda_, {codigo, preco.toDb(), m.data, m.hora});
}

void ficha::registrarSaida(Database& db, const FichaProduto& p, const QDate& hoje,
                           const QString& origem) {
    gravarSaida(
        db, {p.cod_produto, p.descricao, p.preco_venda, QString(), p.estoque_atual, hoje, origem});
}

QString ficha::copiaParaInativos(Database& db) {
    // By name: a store upgraded over the years may hold the two tables' columns in different
    // orders, or columns one of them lacks.
    const QStringList origem = db.columns(QStringLiteral("PRODUTOS"));
    QStringList colunas;
    for (const QString& c : db.columns(QStringLiteral("PRODUTOS_INATIVOS")))
        if (origem.contains(c, Qt::CaseInsensitive)) colunas << quoteIdentifier(c);
    return QStringLiteral("INSERT INTO PRODUTOS_INATIVOS (%1) SELECT %1 FROM PRODUTOS ")
        .arg(colunas.join(QStringLiteral(", ")));
}

DesativacaoProdutos::DesativacaoProdutos(App& app, MotivoDesativacao motivo,
                                         AnexoMovimentacao* diario)
    : app_(app), motivo_(std::move(motivo)), diario_(diario) {
    copia_ = copiaParaInativos(app_.mercado());
}

bool DesativacaoProdutos::desativar(const QString& codigo) {
    Database& db = app_.mercado();
    db.exec(QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS DESATIVAR_UM (ORDEM INTEGER, "
                           "COD_PRODUTO TEXT)"));
    db.exec(QStringLiteral("DELETE FROM DESATIVAR_UM"));
    db.exec(QStringLiteral("INSERT INTO DESATIVAR_UM (ORDEM, COD_PRODUTO) VALUES (0, ?)"),
            {codigo.trimmed()});
    return desativarLista(QStringLiteral("DESATIVAR_UM")) > 0;
}

int DesativacaoProdutos::desativarLista(const QString& lista) {
    Database& db = app_.mercado();
    const QString hoje = textoData(app_.clock().today());
    // The rows as stored now, in the caller's transaction: the stock that leaves is the stock
    // stored, trimmed texts as a product read alone gives them.
    const QString produtos =
        QStringLiteral(" FROM %1 L JOIN PRODUTOS P ON P.COD_PRODUTO = L.COD_PRODUTO ").arg(lista);
    const QString estoque = arredondarQuantidadeSql(QStringLiteral("COALESCE(P.ESTOQUEATUAL, 0)"));
    db.exec(QStringLiteral("INSERT INTO SAIDAS (codigoproduto, DESCRICAO, precovenda, grupo, "
                           "quantidade, data, origem) SELECT TRIM(P.COD_PRODUTO), "
                           "TRIM(P.DESCRICAO), COALESCE(P.PRECOVENDA, 0), NULL, %1, ?, ?")
                    .arg(estoque) +
                produtos + QStringLiteral("ORDER BY L.ORDEM"),
            {hoje, motivo_.saida});
    const QString naLista =
        QStringLiteral("WHERE COD_PRODUTO IN (SELECT COD_PRODUTO FROM %1)").arg(lista);
    db.exec(copia_ + naLista);
    const QString comEstoque = QStringLiteral("WHERE %1 <> 0 ").arg(estoque);
    if (diario_)
        diario_->registrarSelecao(QStringLiteral("SELECT ?, TRIM(P.COD_PRODUTO), "
                                                 "TRIM(P.DESCRICAO), %1, %1, 0, ?, ?, ?")
                                          .arg(estoque) +
                                      produtos + comEstoque + QStringLiteral("ORDER BY L.ORDEM"),
                                  {hoje, motivo_.operador, motivo_.motivo, motivo_.origem});
    else if (db.scalar(QStringLiteral("SELECT COUNT(*)") + produtos + comEstoque).toInt() > 0)
        throw DbError(QStringLiteral("movimentação de estoque não anexada"));
    return db.execCount(QStringLiteral("DELETE FROM PRODUTOS ") + naLista);
}

MotivoDesativacao ficha::desativacaoDoCadastro(const App& app) {
    return {QStringLiteral("DESATIVADO POR ") + app.state.nome_operador,
            QStringLiteral("DESATIVADO"), QStringLiteral("Cadastro de produtos"),
            app.state.nome_operador};
}

} // namespace kv
