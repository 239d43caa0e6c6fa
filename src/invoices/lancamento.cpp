#include "invoices/lancamento.h"

#include "common/conflito.h"
#include "invoices/copias_nota.h"
#include "invoices/dfe.h"
#include "invoices/leitura_nfe.h"
#include "invoices/nota_trabalho.h"
#include "platform/clock.h"
#include "platform/db.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/grid_model.h"
#include "platform/quantity.h"
#include "product/estoque_movimento.h"
#include "product/ficha_interno.h"
#include "product/flags.h"
#include "product/ncm.h"
#include "product/regras_produto.h"
#include "registers/fornecedores.h"
#include "startup/app.h"
#include "startup/audit.h"
#include "startup/journal.h"
#include "startup/utilities.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSqlQuery>

namespace kv {

namespace {

const QVariant kInteiroNulo = QVariant(QMetaType(QMetaType::LongLong));

// What differs between the three windows' postings.
struct Regras {
    QString prompt;
    QString origem;            // of the journal rows
    bool cria_produtos;        // an unregistered item becomes a product
    bool custo_final;          // PRECOCOMPRA ends on the cost column whatever the marks
    bool estoque_marcado;      // a dark-yellow quantity cell moves no stock
    bool fiscal;               // taxes, NCM and supplier links
    bool sem_estoque_alterado; // a product without stock is marked changed
    bool copia;                // the held copy is deleted
};

Regras regras(JanelaEntrada janela) {
    const QString digitada = QStringLiteral("Entrada de Notas digitada");
    const QString promptDigitada = QStringLiteral("Quem autorizou alteração do preco de venda ?");
    switch (janela) {
    case JanelaEntrada::Xml:
        return {.prompt = QStringLiteral("Quem autorizou alteração do(s) preco(s) de venda ?"),
                .origem = QStringLiteral("Entrada de Notas por xml"),
                .cria_produtos = true,
                .custo_final = true,
                .estoque_marcado = false,
                .fiscal = true,
                .sem_estoque_alterado = false,
                .copia = false};
    case JanelaEntrada::Digitada:
        return {.prompt = promptDigitada,
                .origem = digitada,
                .cria_produtos = false,
                .custo_final = false,
                .estoque_marcado = true,
                .fiscal = true,
                .sem_estoque_alterado = true,
                .copia = true};
    case JanelaEntrada::Simplificada:
        break;
    }
    return {.prompt = promptDigitada,
            .origem = digitada,
            .cria_produtos = false,
            .custo_final = false,
            .estoque_marcado = true,
            .fiscal = false,
            .sem_estoque_alterado = true,
            .copia = true};
}

QDate dataDigitada(const QString& texto) {
    return QDate::fromString(texto.trimmed(), QStringLiteral("dd/MM/yyyy"));
}

QString umBranco(const QString& texto) {
    const QString t = texto.trimmed();
    return t.isEmpty() ? QStringLiteral(" ") : t;
}

// The product row as posting reads it; the columns it keeps unless a step changes them travel
// as they are stored.
struct Produto {
    bool existe = false;
    QString descricao;
    QVariant abreviada;
    QString grupo;
    QVariant unidade;
    QVariant situacao;
    double estoque = 0;
    Money compra;
    Money venda;
    QVariant fornecedor;
    QVariant ult_venda;
    QVariant ult_custo;
    QVariant pis, cofins, ipi, cfop, genero, ncm, cest, aliq_nac, aliq_imp, base_icms, valor_icms;
};

const QString kColunasLidas = QStringLiteral(
    "DESCRICAO, DESCRICAOABREVIADA, GRUPO, UNIDADE, SITUACAOTRIBUTARIA, ESTOQUEATUAL, "
    "PRECOCOMPRA, PRECOVENDA, FORNECEDOR, ULTPRECOVENDA, ULTPRECOCUSTO, PIS, COFINS, IPI, "
    "CFOP, GENERO, NCM, CEST, ALIQ_NAC, ALIQ_IMP, BASE_CALCULO_ICMS, VALOR_ICMS");

// Reads the product through `ler`, the statement of kColunasLidas prepared once per posting.
Produto lerProduto(QSqlQuery& ler, const QString& codigo) {
    Produto p;
    ler.bindValue(0, codigo);
    runPrepared(ler);
    if (!proximaLinha(ler)) return p;
    const QSqlQuery& q = ler;
    p.existe = true;
    p.descricao = q.value(0).toString();
    p.abreviada = q.value(1);
    p.grupo = q.value(2).toString();
    p.unidade = q.value(3);
    p.situacao = q.value(4);
    p.estoque = arredondarQuantidade(q.value(5).toDouble());
    p.compra = Money::fromDb(q.value(6));
    p.venda = Money::fromDb(q.value(7));
    p.fornecedor = q.value(8);
    p.ult_venda = q.value(9);
    p.ult_custo = q.value(10);
    QVariant* resto[] = {&p.pis,  &p.cofins,   &p.ipi,      &p.cfop,      &p.genero,    &p.ncm,
                         &p.cest, &p.aliq_nac, &p.aliq_imp, &p.base_icms, &p.valor_icms};
    for (int i = 0; i < 11; ++i)
        *resto[i] = q.value(11 + i);
    ler.finish();
    return p;
}

// A text cell that the product takes only when it holds something.
void seNaoVazio(QVariant& coluna, const QString& celula) {
    if (!celula.trimmed().isEmpty()) coluna = celula.trimmed();
}

// A store whose name holds "DRUMAL" keeps its sale prices while posting; item 93 sets them back
// after it. Either way no sale price changes.
bool mantemVenda(const App& app) {
    return app.item(1).toUpper().contains(QLatin1String("DRUMAL"));
}
bool precosMantidos(const App& app) {
    return mantemVenda(app) || app.state.itemSim(93);
}

// The invoice number as posting stores it: in its one form (lerNumeroNota), and a bonus invoice
// of the full typed window has "(BONIF)" appended.
QString numeroGravado(const NotaLancada& nota) {
    QString numero = lerNumeroNota(nota.cabecalho.numero).numero;
    if (nota.janela == JanelaEntrada::Digitada && nota.opcoes.bonificacao &&
        !numero.contains(QLatin1String("BONIF")))
        numero += QStringLiteral("(BONIF)");
    return numero;
}

// Why the invoice is posted already: its access key (XML window) or its supplier, number as
// stored and series, through any of the windows; empty when it is not.
QString motivoJaLancada(Database& db, const NotaLancada& nota, const QString& numero) {
    const CabecalhoLancado& c = nota.cabecalho;
    const bool xml = nota.janela == JanelaEntrada::Xml;
    if (xml && leitura_nfe::chaveLancada(db, c.chave)) return QString::fromUtf8(kNotaJaLancada);
    if (notaJaLancada(db, c.cnpj, numero, c.serie))
        return QString::fromUtf8(xml ? kNotaXmlJaLancada : kNotaDigitadaJaLancada);
    return {};
}

// The code the invoice is posted for: the supplier picked by its code while it is registered;
// one deleted since and registered again (under a new code) is found by the invoice's CNPJ. None
// when no supplier of the invoice is registered.
std::optional<qint64> fornecedorCadastrado(Database& db, const CabecalhoLancado& c) {
    if (c.fornecedor > 0 &&
        db.scalar(QStringLiteral("SELECT 1 FROM FORNECEDORES WHERE CODIGO = ?"), {c.fornecedor})
            .isValid())
        return c.fornecedor;
    const std::optional<qint64> peloCnpj = fornecedorDoCnpj(db, c.cnpj);
    if (!peloCnpj) return std::nullopt;
    return c.fornecedor > 0 ? *peloCnpj : c.fornecedor;
}

// A refusal of the posting, in the window's title.
void mostrarRecusa(App& app, JanelaEntrada janela, const QString& motivo) {
    const QString titulo = janela == JanelaEntrada::Xml ? QStringLiteral("Aviso")
                           : janela == JanelaEntrada::Simplificada
                               ? QString::fromLatin1(kTituloTorvaleQX)
                               : QString::fromLatin1(kTituloPellaro);
    app.dialogs().message({motivo, titulo, Dialogs::Icon::Information, Dialogs::Buttons::Ok, {}});
}

class Lancamento {
public:
    Lancamento(App& app, const NotaLancada& nota, AnexoMovimentacao& journal)
        : app_(app), db_(app.mercado()), nota_(nota), c_(nota.cabecalho), r_(regras(nota.janela)),
          journal_(journal), agora_(app.clock().now()), emissao_(dataDigitada(c_.emissao)),
          dividido_(estoqueDividido(app.state)), mantemVenda_(mantemVenda(app)),
          item93_(app.state.itemSim(93)),
          ler_(db_.prepare(
              QStringLiteral("SELECT %1 FROM PRODUTOS WHERE COD_PRODUTO = ?").arg(kColunasLidas))) {
        numero_ = numeroGravado(nota);
    }

    QString numero() const { return numero_; }
    // The supplier's code as registered now, checked in the posting's transaction.
    void postarPara(qint64 fornecedor) { fornecedor_ = fornecedor; }

    // The products whose sale price is neither the one the grid showed nor the new one: another
    // machine changed it after the invoice was loaded. A posting that keeps sale prices writes
    // none over.
    std::vector<ResultadoLancamento::PrecoRelido> precosMudados(QStringList& nomes) {
        std::vector<ResultadoLancamento::PrecoRelido> mudados;
        if (precosMantidos(app_)) return mudados;
        for (const ItemLancado& item : nota_.itens) {
            if (item.codigo.trimmed().isEmpty()) break;
            const QString codigo = item.codigo.trimmed().left(12);
            const Produto p = lerProduto(ler_, codigo);
            // The grids show prices to the cent.
            const Money agora = p.venda.rounded(2);
            if (!p.existe || agora == item.venda_atual.rounded(2) || agora == item.venda.rounded(2))
                continue;
            mudados.push_back({codigo, p.venda});
            nomes << item.codigo.trimmed() + QLatin1Char(' ') +
                         (p.descricao.trimmed().isEmpty() ? item.descricao.trimmed()
                                                          : p.descricao.trimmed());
        }
        return mudados;
    }

    // The items up to the first without a code.
    void itens(ResultadoLancamento& r, const std::function<void(int item)>& aoGravarItem) {
        for (const ItemLancado& item : nota_.itens) {
            if (item.codigo.trimmed().isEmpty()) break;
            if (item_(item)) r.produtos_criados << item.codigo.trimmed().left(12);
            ++r.itens;
            r.campo_etiqueta = item.quantidade_total;
            if (aoGravarItem) aoGravarItem(r.itens);
        }
    }

    QString textoAuditoria() const {
        return QStringLiteral("Lançou a nota:") + numero_ + QStringLiteral(" de ") +
               c_.nome.trimmed() + QStringLiteral(" em ") +
               agora_.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")) + QStringLiteral(" de R$ ") +
               c_.total_digitado.value_or(c_.valor_total).toString(2);
    }

private:
    // One item; true when its product was created.
    bool item_(const ItemLancado& item) {
        const QString codigo = item.codigo.trimmed().left(12);
        const QString digito = item.codigo.trimmed().mid(12, 1);
        Produto p = lerProduto(ler_, codigo);
        // A free code on two rows: the first created the product, the second adds to it.
        if (p.existe && nota_.codigos_livres.contains(codigo) && !criados_.contains(codigo))
            throw DbError(QString::fromUtf8(kCodigoLivreOcupado).arg(codigo));
        const bool novo = !p.existe;
        if (novo) {
            criados_.insert(codigo);
            if (!r_.cria_produtos)
                throw DbError(QStringLiteral("o produto %1 não está cadastrado").arg(codigo));
            // Created anew, it would stand beside the deactivated one and keep it from coming
            // back with its history.
            if (ficha::desativado(db_, codigo))
                throw DbError(QString::fromUtf8(kCodigoDesativado).arg(codigo));
            // Its margin is the one its new price was worked out with.
            db_.exec(QStringLiteral("INSERT INTO PRODUTOS (COD_PRODUTO, DIGITO, ESTOQUEATUAL, "
                                    "SALAO, DEPOSITO, METODO, ETIQUETAS, IMPRESSO, PROMOCAO, "
                                    "PROMOCAOATIVA, PRECOPROMOCAO, PERCENTUALLUCRO) "
                                    "VALUES (?, ?, 0, 0, 0, 0, 0, 0, 0, 0, 0, ?)"),
                     {codigo, digito, item.percentual_lucro});
            p.descricao = item.descricao.trimmed().left(40);
            p.abreviada = item.descricao.trimmed().left(20);
            p.grupo = item.grupo.trimmed();
        } else if (p.abreviada.toString().trimmed().isEmpty()) {
            p.abreviada = p.descricao.left(20);
        }
        if (!item.unidade.trimmed().isEmpty()) p.unidade = item.unidade.trimmed();
        // A product created from packages of several units is stocked and priced by the unit:
        // the invoice's packing unit ("CX") is not its unit.
        if (novo && item.quantidade_total != item.quantidade) p.unidade = QStringLiteral("UN");
        const bool escuro = item.marca == MarcaQuantidade::AmareloEscuro;

        gravarAlterado(db_,
                       {item.codigo.trimmed(), item.descricao, item.venda_atual, item.venda,
                        novo ? item.grupo : p.grupo},
                       agora_);
        gravarNfiscal(db_, {nota_.janela, linhaNfiscal(item, p, novo)});

        const Money vendaAntes = p.venda;
        const Money compraAntes = p.compra;
        std::optional<Alteracao> marca;
        if (nota_.janela == JanelaEntrada::Xml && novo) {
            // The rate the reading put in "Alíq." until the CST finds its situation below.
            p.situacao = item.aliquota.trimmed();
            p.aliq_nac = Money::readNumber(item.aliquota).toDb();
        }
        // Early cost.
        const bool custoCedo = nota_.janela == JanelaEntrada::Xml
                                   ? (novo ? !escuro : item.marca == MarcaQuantidade::Amarela)
                                   : !escuro && !nota_.opcoes.manter_custo;
        // A new product had no stock: its average cost is its unit cost, whatever the grid
        // weighed it with.
        const Money custoProduto = novo && item.base_custo != ItemLancado::Base::CustoMedio
                                       ? item.custo_produto
                                       : custoDoProduto(item, p);
        if (custoCedo) p.compra = custoProduto;
        if (!nota_.opcoes.manter_fornecedor || novo) p.fornecedor = c_.nome.trimmed();
        // Sale price. The grid shows it to the cent: a price the operator left as shown keeps
        // the stored one whole, with no marks and no history.
        std::optional<Money> vendaNova;
        if (novo || p.venda.rounded(2) != item.venda.rounded(2)) {
            p.ult_custo = escuro ? kInteiroNulo : item.custo_unitario.toDb();
            p.ult_venda = novo ? kInteiroNulo : vendaAntes.toDb();
            if (!mantemVenda_) p.venda = item.venda;
            marca = Alteracao::EtiquetasDevidas;
            vendaNova = item.venda;
        }
        if (r_.sem_estoque_alterado && p.estoque <= 0 && !marca) marca = Alteracao::SemEtiquetas;

        gravarTodosOsPrecos(db_,
                            {codigo, p.descricao, p.fornecedor.toString(),
                             novo ? std::nullopt : std::optional<Money>(vendaAntes),
                             novo ? std::nullopt : std::optional<Money>(compraAntes), p.venda,
                             p.compra},
                            agora_);
        std::optional<Money> precoCompra = item.custo_unitario;
        if (nota_.janela != JanelaEntrada::Xml && escuro) precoCompra.reset();
        gravarMediaCusto(db_,
                         {codigo, c_.nome.trimmed(), precoCompra,
                          novo ? std::nullopt : std::optional<double>(p.estoque),
                          item.quantidade_total, numero_},
                         agora_);
        if (vendaNova && *vendaNova > Money())
            gravarMediaVenda(db_, {codigo, vendaAntes, *vendaNova, item93_}, agora_);

        if (r_.fiscal) {
            gravarDfornec(db_, fornecedor_, codigo, p.compra, emissao_);
            gravarCodigoDoFornecedor(db_,
                                     {fornecedor_, codigo, digito, item.cod_fornecedor, item.pis,
                                      item.cofins, item.ipi, item.cfop, item.cst, item.ncm});
            seNaoVazio(p.pis, item.pis);
            seNaoVazio(p.cofins, item.cofins);
            seNaoVazio(p.ipi, item.ipi);
            seNaoVazio(p.cfop, item.cfop);
            seNaoVazio(p.genero, item.cst);
            if (nota_.janela == JanelaEntrada::Xml) {
                if (novo) p.situacao = sequencia_aliquota(db_, item.cst, p.situacao.toString());
                seNaoVazio(p.cest, item.cest);
            } else {
                seNaoVazio(p.situacao, item.aliquota);
            }
            seNaoVazio(p.ncm, item.ncm);
            const QString ncm = p.ncm.toString().trimmed();
            if (!ncm.isEmpty() && valorNumerico(ncm) > 0) {
                if (!ncms_.contains(ncm)) ncms_.insert(ncm, ncmPorCodigo(db_, ncm));
                if (const std::optional<LinhaNcm>& linha = ncms_[ncm]) {
                    p.aliq_nac = Money::fromReais(1).times(linha->aliq_nac).toDb();
                    p.aliq_imp = Money::fromReais(1).times(linha->aliq_imp).toDb();
                }
            }
            // A registered product takes the cells' values (blank is 0); a new one keeps a blank
            // cell blank.
            const auto icms = [&](const QString& celula) {
                return novo && celula.trimmed().isEmpty() ? kInteiroNulo
                                                          : Money::readNumber(celula).toDb();
            };
            p.base_icms = icms(item.base_icms);
            p.valor_icms = icms(item.valor_icms);
        }
        if (item93_ && !novo) p.venda = vendaAntes;
        // The promotion price is left as it stands: the grid only shows it, and another machine
        // may have changed it since.
        if (nota_.opcoes.todos_alterados && !marca) marca = Alteracao::SemEtiquetas;
        if (r_.custo_final) p.compra = custoProduto;

        gravarProduto(codigo, p, marca);
        if (!(r_.estoque_marcado && escuro))
            moverEstoque(app_, journal_,
                         {codigo, item.quantidade_total, LadoEstoque::Deposito,
                          QStringLiteral("Entrada Nota ") + numero_, app_.state.codigo_operador,
                          r_.origem},
                         dividido_);
        return novo;
    }

    // The grid showed the cost and stock to the cent and to the unit's decimals; the product's
    // own cost, kept, stays whole. The average weighs the line's cost ("V.Total" / "Custo
    // Tot."), not the simplified window's package price.
    static Money custoDoProduto(const ItemLancado& item, const Produto& p) {
        switch (item.base_custo) {
        case ItemLancado::Base::CustoAnterior:
            return p.compra;
        case ItemLancado::Base::CustoMedio:
            return regras_nota::custoMedio(item.total, item.quantidade_total, p.estoque,
                                           p.compra.rounded(2))
                .rounded(2);
        case ItemLancado::Base::Celula:
            break;
        }
        return item.custo_produto;
    }

    LinhaNfiscal linhaNfiscal(const ItemLancado& item, const Produto& p, bool novo) const {
        LinhaNfiscal l;
        l.cgc_fornecedor = c_.cnpj;
        l.razao_social = c_.nome;
        l.nnota = numero_;
        l.serie = c_.serie;
        l.emissao = emissao_;
        l.valliq = c_.valor_liquido;
        l.valicms = c_.valor_icms;
        l.valipi = c_.valor_ipi;
        l.valtotal = c_.valor_total;
        l.cod_produto = item.codigo.trimmed().left(12);
        l.descricao = item.descricao;
        l.qtd = item.quantidade;
        l.quantidade = item.quantidade_total;
        l.valor = item.valor;
        l.preco_custo = item.preco_custo;
        l.acrescimo = item.acrescimo;
        l.preco_final = item.preco_final;
        l.total = item.total;
        l.preco_venda_anterior = item.venda_atual;
        l.percentual_lucro = item.percentual_lucro;
        l.preco_venda = item.venda;
        l.unidade = item.unidade.trimmed();
        l.entrada = agora_.date();
        l.observacao = c_.observacao;
        l.operador = app_.state.nome_operador;
        switch (nota_.janela) {
        case JanelaEntrada::Xml:
            l.grupo = item.grupo.trimmed();
            if (novo) {
                l.unidade = item.un_embalagem.trimmed();
                l.preco_final = item.venda;
                l.preco_venda_anterior = Money();
            }
            break;
        case JanelaEntrada::Digitada:
            // "Unid." holds the units per package; the product keeps its own unit.
            l.grupo = c_.grupo_nota.trimmed();
            l.unidade = item.un_embalagem.trimmed();
            break;
        case JanelaEntrada::Simplificada:
            l.grupo = p.grupo;
            l.unidade = p.unidade.toString().trimmed();
            break;
        }
        if (r_.fiscal) {
            l.pis = item.pis.trimmed();
            l.cofins = item.cofins.trimmed();
            l.ipi = item.ipi.trimmed();
            l.cfop = item.cfop.trimmed();
            l.genero = item.cst.trimmed();
            l.ncm = item.ncm.trimmed();
            l.base_calculo_icms = Money::readNumber(item.base_icms);
            l.valor_icms = Money::readNumber(item.valor_icms);
        }
        return l;
    }

    // One statement per kind of mark, prepared on first use.
    void gravarProduto(const QString& codigo, const Produto& p,
                       const std::optional<Alteracao>& marca) {
        const int tipo = marca ? static_cast<int>(*marca) + 1 : 0;
        if (!gravar_.contains(tipo))
            gravar_.insert(
                tipo,
                db_.prepare(
                    QStringLiteral(
                        "UPDATE PRODUTOS SET DESCRICAO = ?, DESCRICAOABREVIADA = ?, GRUPO = ?, "
                        "UNIDADE = ?, AUTORIZACAO = ?, SITUACAOTRIBUTARIA = ?, PRECOCOMPRA = ?, "
                        "PRECOVENDA = ?, FORNECEDOR = ?, ULTPRECOVENDA = ?, ULTPRECOCUSTO = ?, "
                        "ULTIMANOTA = ?, ULTIMASERIE = ?, DATAULTIMACOMPRA = ?, "
                        "PIS = ?, COFINS = ?, IPI = ?, CFOP = ?, GENERO = ?, NCM = ?, CEST = ?, "
                        "ALIQ_NAC = ?, ALIQ_IMP = ?, BASE_CALCULO_ICMS = ?, VALOR_ICMS = ?%1 "
                        "WHERE COD_PRODUTO = ?")
                        .arg(marca ? QStringLiteral(", ") + atribuicaoAlteracao(*marca)
                                   : QString())));
        QSqlQuery& q = gravar_[tipo];
        const QVariantList valores{p.descricao,
                                   p.abreviada,
                                   p.grupo,
                                   p.unidade,
                                   QStringLiteral("P/NF - ") + app_.state.nome_operador,
                                   p.situacao,
                                   p.compra.toDb(),
                                   p.venda.toDb(),
                                   p.fornecedor,
                                   p.ult_venda,
                                   p.ult_custo,
                                   umBranco(numero_),
                                   umBranco(c_.serie),
                                   ficha::textoData(agora_.date()),
                                   p.pis,
                                   p.cofins,
                                   p.ipi,
                                   p.cfop,
                                   p.genero,
                                   p.ncm,
                                   p.cest,
                                   p.aliq_nac,
                                   p.aliq_imp,
                                   p.base_icms,
                                   p.valor_icms,
                                   codigo};
        for (int i = 0; i < valores.size(); ++i)
            q.bindValue(i, valores.at(i));
        runPrepared(q);
        // Read a moment ago in this transaction, but another machine may delete it before the
        // write: the posting is undone rather than counted without its product.
        if (q.numRowsAffected() < 1)
            throw DbError(
                QStringLiteral("o produto %1 foi excluído em outra máquina durante o lançamento")
                    .arg(codigo));
    }

    App& app_;
    Database& db_;
    const NotaLancada& nota_;
    const CabecalhoLancado& c_;
    const Regras r_;
    AnexoMovimentacao& journal_;
    const QDateTime agora_;
    const QDate emissao_;
    const bool dividido_;
    const bool mantemVenda_;
    const bool item93_;
    QString numero_;
    qint64 fornecedor_ = c_.fornecedor;
    QSqlQuery ler_;
    QHash<int, QSqlQuery> gravar_;
    QHash<QString, std::optional<LinhaNcm>> ncms_; // the NCM rows met so far
    QSet<QString> criados_;                        // the products this posting created
};

bool mesmoConteudo(const QString& a, const QString& b) {
    QFile fa(a), fb(b);
    return fa.size() == fb.size() && fa.open(QIODevice::ReadOnly) && fb.open(QIODevice::ReadOnly) &&
           fa.readAll() == fb.readAll();
}

// The XML file kept in the month folder of the archive; false when it could not be copied.
// Another invoice's file of the same name is never replaced (documents from the DF-e list may
// all be called "nfe.xml"): the copy then takes the access key before its name, and a number
// after it when that is taken too.
bool arquivarXml(const CabecalhoLancado& c) {
    if (c.caminho_xml.isEmpty() || c.pasta_xml_mes.isEmpty() || c.nome_xml_arquivo.isEmpty())
        return true;
    if (!QDir().mkpath(c.pasta_xml_mes)) return false;
    const QDir pasta(c.pasta_xml_mes);
    const QString comChave = c.chave.isEmpty() || c.nome_xml_arquivo.startsWith(c.chave)
                                 ? c.nome_xml_arquivo
                                 : c.chave + QLatin1Char('-') + c.nome_xml_arquivo;
    const QFileInfo base(comChave);
    const QString extensao = base.suffix().isEmpty() ? QString() : QLatin1Char('.') + base.suffix();
    for (int n = 0; n <= 1000; ++n) {
        const QString nome =
            n == 0   ? c.nome_xml_arquivo
            : n == 1 ? comChave
                     : QStringLiteral("%1_%2").arg(base.completeBaseName()).arg(n) + extensao;
        const QString destino = pasta.filePath(nome);
        if (!QFileInfo::exists(destino)) return QFile::copy(c.caminho_xml, destino);
        // Kept already (the same file, or a posting of it deleted and posted again).
        if (mesmoConteudo(destino, c.caminho_xml)) return true;
    }
    return false;
}

} // namespace

MarcaQuantidade marcaDaCor(const QColor& cor) {
    if (cor == QColor(255, 255, 0)) return MarcaQuantidade::Amarela;
    if (cor == QColor(128, 128, 0)) return MarcaQuantidade::AmareloEscuro;
    return MarcaQuantidade::Nenhuma;
}

QStringList precosDeVendaAlterados(App& app, const NotaLancada& nota) {
    QStringList linhas;
    if (precosMantidos(app)) return linhas;
    for (const ItemLancado& item : nota.itens) {
        if (item.codigo.trimmed().isEmpty()) break;
        // A product without a price (one the posting creates) has none to lose.
        const Money antes = item.venda_atual.rounded(2);
        if (antes.isZero() || antes == item.venda.rounded(2)) continue;
        linhas << QStringLiteral("%1: %2 → %3")
                      .arg(item.descricao.trimmed(), antes.toString(), item.venda.toString(2));
    }
    return linhas;
}

QStringList precosAbaixoDaPromocao(App& app, const NotaLancada& nota) {
    QStringList linhas;
    if (precosMantidos(app)) return linhas;
    QSqlQuery promocao = app.mercado().prepare(
        QStringLiteral("SELECT PRECOPROMOCAO FROM PRODUTOS WHERE COD_PRODUTO = ? AND "
                       "PROMOCAOATIVA = 1 AND PRECOPROMOCAO > 0"));
    for (const ItemLancado& item : nota.itens) {
        if (item.codigo.trimmed().isEmpty()) break;
        const Money nova = item.venda.rounded(2);
        const Money antes = item.venda_atual.rounded(2);
        if (antes.isZero() || antes == nova) continue;
        promocao.bindValue(0, item.codigo.trimmed().left(12));
        runPrepared(promocao);
        const std::optional<Money> preco =
            proximaLinha(promocao) ? std::optional(Money::fromDb(promocao.value(0))) : std::nullopt;
        promocao.finish();
        if (preco && nova < preco->rounded(2))
            linhas << QString::fromUtf8(kLinhaAbaixoDaPromocao)
                          .arg(item.descricao.trimmed(), nova.toString(2),
                               preco->rounded(2).toString(2));
    }
    return linhas;
}

bool confirmarPrecosDeVenda(App& app, const NotaLancada& nota) {
    const QStringList precos = precosDeVendaAlterados(app, nota);
    if (precos.isEmpty()) return true;
    QStringList abaixo;
    try {
        abaixo = precosAbaixoDaPromocao(app, nota);
    } catch (const DbError& e) {
        app.dialogs().critical(QStringLiteral("Ocorreu o erro: ") + e.message(),
                               QString::fromLatin1(kTituloPellaro));
        return false;
    }
    // Capped so that the question fits the screen; the grid shows every one.
    constexpr qsizetype kMostrados = 15;
    QString texto = QString::fromUtf8(kPrecosAlterados).arg(precos.size());
    texto += precos.mid(0, kMostrados).join(QLatin1Char('\n'));
    if (precos.size() > kMostrados)
        texto += QStringLiteral("\n... e mais %1.").arg(precos.size() - kMostrados);
    // Named in full: the checkouts would sell these above their normal price.
    if (!abaixo.isEmpty())
        texto += QStringLiteral("\n\n") + QString::fromUtf8(kAbaixoDaPromocao) +
                 abaixo.join(QLatin1Char('\n'));
    texto += QStringLiteral("\n\nLançar a nota assim mesmo?");
    return app.dialogs().ask(texto, QString::fromLatin1(kTituloPellaro), Dialogs::Icon::Question,
                             Dialogs::Answer::Yes);
}

bool conferirAntesDeLancar(App& app, const NotaLancada& nota) {
    QString motivo = motivoNotaIncompleta(nota);
    try {
        if (motivo.isEmpty()) motivo = motivoJaLancada(app.mercado(), nota, numeroGravado(nota));
    } catch (const DbError& e) {
        app.dialogs().critical(QStringLiteral("Ocorreu o erro: ") + e.message(),
                               QString::fromLatin1(kTituloPellaro));
        return false;
    }
    if (motivo.isEmpty()) return true;
    mostrarRecusa(app, nota.janela, motivo);
    return false;
}

std::optional<QString> pedirAutorizador(App& app, JanelaEntrada janela) {
    if (!app.state.itemSim(30)) return QString();
    return pedirAutorizacao(app, regras(janela).prompt);
}

QString motivoNotaIncompleta(const NotaLancada& nota) {
    const CabecalhoLancado& c = nota.cabecalho;
    // Without them the invoice could never be opened nor undone: NFISCAL is keyed by both.
    if (somenteDigitos(c.cnpj).isEmpty() || c.numero.trimmed().isEmpty())
        return QString::fromUtf8(kNotaSemIdentificacao);
    // Stored in one form, so that the invoice is found posted however it is written again.
    if (const NumeroNota n = lerNumeroNota(c.numero); !n.ok()) return n.erro;
    // Without it the invoice would drop out of every listing by emission date.
    if (!dataDigitada(c.emissao).isValid()) return QString::fromUtf8(kNotaSemEmissao);
    int numero = 0;
    for (const ItemLancado& item : nota.itens) {
        const QString codigo = item.codigo.trimmed();
        if (codigo.isEmpty()) break;
        ++numero;
        const QString base = codigo.left(12);
        if (codigo.size() != 13 || somenteDigitos(codigo) != codigo ||
            codigo.mid(12) != digito_ean13(base))
            return QStringLiteral("Item %1: o código %2 não é um código de produto (12 números e "
                                  "o dígito verificador).")
                .arg(numero)
                .arg(codigo);
        if (item.quantidade < 0 || item.quantidade_total < 0)
            return QStringLiteral("Item %1: a quantidade não pode ser negativa.").arg(numero);
    }
    return {};
}

ResultadoLancamento lancarNota(App& app, const NotaLancada& nota, const QString& autorizador,
                               const std::function<void(int item)>& aoGravarItem) {
    ResultadoLancamento r;
    Database& db = app.mercado();
    const CabecalhoLancado& c = nota.cabecalho;
    const bool xml = nota.janela == JanelaEntrada::Xml;
    const auto falhar = [&](const QString& erro) {
        r.erro = erro;
        app.dialogs().critical(QStringLiteral("Ocorreu o erro: ") + erro,
                               QString::fromLatin1(kTituloPellaro));
        return r;
    };
    const auto recusar = [&](const QString& motivo) {
        r.recusada = true;
        r.erro = motivo;
        mostrarRecusa(app, nota.janela, motivo);
        return r;
    };
    const char* const jaLancada = xml ? kNotaXmlJaLancada : kNotaDigitadaJaLancada;
    if (const QString motivo = motivoNotaIncompleta(nota); !motivo.isEmpty())
        return recusar(motivo);
    try {
        if (xml)
            if (const QString motivo = motivoJaLancada(db, nota, c.numero); !motivo.isEmpty())
                return recusar(motivo);
        // The DF-e database may be new: opening it makes its tables.
        std::optional<ColunasDfe> colunas;
        if (xml) {
            Database dfe;
            QString erro;
            if (!abrirDfe(dfe, app.paths(), &erro)) return falhar(erro);
            colunas = colunasDfe(dfe);
        }
        AnexoMovimentacao journal(db, caminhoMovimentacao(app.paths()));
        std::optional<AnexoBanco> anexoDfe;
        if (xml) anexoDfe.emplace(db, app.paths().data(QString::fromLatin1(kArquivoDfe)));
        Lancamento lancamento(app, nota, journal);
        r.numero = lancamento.numero();
        {
            Transaction t(db);
            // Under the write lock: a copy on another machine that posted the invoice a moment
            // ago is seen here. The marks' unique indexes refuse it besides.
            if (const QString motivo = motivoJaLancada(db, nota, lancamento.numero());
                !motivo.isEmpty())
                return recusar(motivo);
            const std::optional<qint64> fornecedor = fornecedorCadastrado(db, c);
            if (!fornecedor) return recusar(QString::fromUtf8(kFornecedorExcluido));
            lancamento.postarPara(*fornecedor);
            QStringList mudados;
            r.precos_relidos = lancamento.precosMudados(mudados);
            if (!mudados.isEmpty())
                return recusar(mensagemOutraMaquinaProdutos() + mudados.join(QLatin1Char('\n')));
            if (!marcarNotaLancada(db, c.cnpj, lancamento.numero(), c.serie))
                return recusar(QString::fromUtf8(jaLancada));
            if (xml && !gravarXmlEntrada(db, c.chave))
                return recusar(QString::fromUtf8(kNotaJaLancada));
            if (regras(nota.janela).copia) copias_nota::excluirCopia(db, {c.cnpj, c.numero});
            if (nota.copia_tomada) copias_nota::excluirCopiaTomada(db, *nota.copia_tomada);
            QStringList codigos;
            for (const ItemLancado& item : nota.itens) {
                if (item.codigo.trimmed().isEmpty()) break;
                codigos << item.codigo.trimmed().left(12);
            }
            // A new sale price below the product's cliente+ price is refused as the record
            // refuses it.
            ConferenciaProdutos conferencia(db, app.state, codigos, kRegrasPreco);
            lancamento.itens(r, aoGravarItem);
            conferencia.conferir();
            const QString texto = lancamento.textoAuditoria();
            if (xml) {
                for (qsizetype i = 0; i < r.produtos_criados.size(); ++i)
                    r.auditorias << texto;
                moverParaLixeira(db, anexoDfe->tabela(QStringLiteral("CIENCIA")),
                                 anexoDfe->tabela(QStringLiteral("LIXEIRA")), *colunas, c.chave,
                                 {c.cnpj, c.numero});
            }
            r.auditorias << texto;
            if (!autorizador.trimmed().isEmpty())
                r.auditorias << QStringLiteral("Preços da nota:") + r.numero +
                                    QStringLiteral(" autorizados por ") + autorizador.trimmed();
            t.commit();
        }
    } catch (const DbError& e) {
        r.itens = 0;
        r.produtos_criados.clear();
        r.auditorias.clear();
        return falhar(e.message());
    }
    r.ok = true;
    // Once the posting is kept: a commit that failed leaves no record of a posting that is not
    // there. A record that cannot be written is told by the audit routine.
    for (const QString& a : r.auditorias)
        if (!gravar_auditoria(app, a)) break;
    if (xml && !arquivarXml(c))
        app.dialogs().critical(
            QStringLiteral("Ocorreu o erro: não foi possível copiar o XML para ") +
                QDir::toNativeSeparators(c.pasta_xml_mes),
            QString::fromLatin1(kTituloPellaro));
    return r;
}

void mostrarPrecosRelidos(GridModel& grade, int colunaCodigo, int colunaVenda,
                          const ResultadoLancamento& r) {
    for (const ResultadoLancamento::PrecoRelido& p : r.precos_relidos)
        for (int linha = 1; linha <= grade.maxRows(); ++linha)
            if (grade.text(linha, colunaCodigo).trimmed().left(12) == p.codigo)
                grade.setText(linha, colunaVenda, p.venda.toString(2));
}

NotaLancada notaDoXml(NotaTrabalho& nota, const QString& caminho_xml, const QString& pasta_xml_mes,
                      const QString& nome_xml_arquivo) {
    namespace col = col_nota;
    using regras_nota::lerQuantidade;
    using regras_nota::lerValor;
    NotaLancada n;
    n.janela = JanelaEntrada::Xml;
    const CabecalhoNota& h = nota.cabecalho;
    CabecalhoLancado& c = n.cabecalho;
    c.cnpj = h.cnpj;
    c.nome = h.nome;
    c.numero = h.numero;
    c.serie = h.serie;
    c.emissao = h.emissao;
    c.valor_liquido = lerValor(h.valorLiquido);
    c.valor_icms = lerValor(h.valorIcms);
    c.valor_ipi = lerValor(h.valorIpi);
    c.valor_total = lerValor(h.valorTotal);
    c.fornecedor = h.fornecedor;
    c.chave = h.chave.trimmed();
    c.caminho_xml = caminho_xml;
    c.pasta_xml_mes = pasta_xml_mes;
    c.nome_xml_arquivo = nome_xml_arquivo;
    const OpcoesNota& o = nota.opcoes();
    n.opcoes.manter_fornecedor = o.manterFornecedor;
    n.opcoes.todos_alterados = o.todosAlterados;
    const int colunaCusto = o.custoGravado == 1   ? col::CustoAnterior
                            : o.custoGravado == 2 ? col::CustoMedio
                                                  : col::VUnitario;
    const GridModel& g = nota.celulas();
    for (int linha = 1; linha <= nota.linhasItens(); ++linha) {
        const auto texto = [&](int coluna) { return g.text(linha, coluna); };
        ItemLancado i;
        i.codigo = texto(col::Codigo);
        i.cod_fornecedor = texto(col::CodFornecedor);
        i.descricao = texto(col::Descricao);
        i.grupo = texto(col::Grupo);
        i.unidade = texto(col::Unidade);
        i.un_embalagem = texto(col::UnEmbalagem);
        i.quantidade = lerQuantidade(texto(col::Quantidade));
        i.quantidade_total = lerQuantidade(texto(col::QtTotal));
        i.marca = marcaDaCor(g.backColor(linha, col::QtTotal));
        i.valor = i.total = lerValor(texto(col::VTotal));
        i.preco_custo = i.custo_unitario = lerValor(texto(col::VUnitario));
        i.venda_atual = i.preco_final = lerValor(texto(col::VendaAtual));
        // Typed or worked out; the save's check let only what reads through.
        i.acrescimo = i.percentual_lucro =
            lerNumeroDigitado(texto(col::PercLucro), *NotaTrabalho::regraDigitada(col::PercLucro))
                .valor;
        i.custo_produto = lerValor(texto(colunaCusto));
        // A row that brings no unit (its quantity typed 0) has no unit cost: the product keeps
        // the cost it has rather than a zero or a value spread over its stock alone.
        if (colunaCusto == col::CustoAnterior || !(i.quantidade_total > 0)) {
            i.custo_produto = lerValor(texto(col::CustoAnterior));
            i.base_custo = ItemLancado::Base::CustoAnterior;
        } else if (colunaCusto == col::CustoMedio &&
                   i.custo_produto == regras_nota::custoMedio(i.valor, i.quantidade_total,
                                                              lerQuantidade(texto(col::EmEstoque)),
                                                              lerValor(texto(col::CustoAnterior)))
                                          .rounded(2)) {
            i.base_custo = ItemLancado::Base::CustoMedio;
        }
        i.venda = lerValor(texto(col::VSugerido));
        i.aliquota = texto(col::Aliquota);
        i.pis = texto(col::Pis);
        i.cofins = texto(col::Cofins);
        i.ipi = texto(col::Ipi);
        i.cfop = texto(col::Cfop);
        i.cst = texto(col::Cst);
        i.ncm = texto(col::Ncm);
        i.cest = texto(col::Cest);
        i.base_icms = texto(col::BaseIcms);
        i.valor_icms = texto(col::ValorIcms);
        n.itens.push_back(std::move(i));
    }
    return n;
}

} // namespace kv
