#include "labels/etiquetas_windows.h"

#include "labels/etiquetas.h"
#include "labels/rodada_etiquetas.h"
#include "platform/ampulheta.h"
#include "platform/db.h"
#include "platform/impressora_texto.h"
#include "product/flags.h"
#include "startup/app.h"
#include "startup/utilities.h"

#include <algorithm>
#include <optional>

namespace kv {

namespace {

constexpr char kNenhumProdutoWindows[] = "Nenhum produto para imprimir";
constexpr char kNenhumSelecionado[] = "NENHUM PRODUTO FOI SELECIONADO...";

QString brancos(int n) {
    return QString(n, QLatin1Char(' '));
}

// A label the printer refused.
struct FalhaImpressao {
    QString motivo;
};

// The printer of a run and what a refused label does: the product record's and the simplified
// register's routines pass over it, the others stop there and report it.
struct Impressao {
    ImpressoraTexto& p;
    bool pararSeFalhar;

    void fimDocumento() {
        if (!p.fimDocumento() && pararSeFalhar) throw FalhaImpressao{p.erro()};
    }
};

// The text fields of a label.
struct CamposEtiqueta {
    QString codigo;    // code, blank and check digit in 15 characters
    QString descricao; // 30 characters
    QString unidade;   // 12 characters; the whole unit box on the large label
    QString preco;     // as the label prints it: right-aligned in 13 characters or trimmed
};

void inicio(ImpressoraTexto& p) {
    p.fonte(QStringLiteral("Arial"));
    p.tamanho(10);
}

void linhasVazias(ImpressoraTexto& p, int n) {
    for (int i = 0; i < n; ++i)
        p.linha();
}

// Configuration item 63: empty lines above the labels whose printers feed short.
int linhasTopo(const App& app) {
    return std::max(0, valorInteiro(app.item(63)));
}

// The regular label; the batch routines open it with item 63's lines and end the code's line.
void etiquetaRegular(Impressao& s, const CamposEtiqueta& c, int topo, bool fimNoCodigo) {
    ImpressoraTexto& p = s.p;
    inicio(p);
    linhasVazias(p, topo);
    p.italico(true);
    p.linha();
    p.tamanho(14);
    p.negrito(true);
    p.linha(brancos(5) + c.descricao);
    p.tamanho(28);
    p.continuar(brancos(3) + c.preco);
    p.negrito(false);
    p.continuar(brancos(2) + c.unidade);
    p.tamanho(8);
    linhasVazias(p, 3);
    if (fimNoCodigo)
        p.linha(brancos(97) + c.codigo);
    else
        p.continuar(brancos(97) + c.codigo);
    s.fimDocumento();
}

void etiquetaPromocao(Impressao& s, const CamposEtiqueta& c, double tamanhoCabecalho) {
    ImpressoraTexto& p = s.p;
    inicio(p);
    p.italico(true);
    p.tamanho(tamanhoCabecalho);
    p.negrito(true);
    p.linha(QStringLiteral("*PROMOÇÃO* "));
    p.tamanho(14);
    p.linha(brancos(5) + c.descricao);
    p.tamanho(16);
    p.continuar(brancos(3) + c.unidade.trimmed());
    p.tamanho(20);
    p.continuar(brancos(6) + c.preco);
    p.tamanho(10);
    p.continuar(brancos(10));
    p.linha(c.codigo);
    s.fimDocumento();
}

// `c.preco` holds the customer-plus price.
void etiquetaClienteMais(Impressao& s, const CamposEtiqueta& c) {
    ImpressoraTexto& p = s.p;
    inicio(p);
    p.italico(true);
    p.tamanho(4);
    p.linha();
    p.tamanho(28);
    p.negrito(true);
    p.linha(QStringLiteral("PREÇO CLIENTE+ "));
    p.tamanho(16);
    p.linha(brancos(5) + c.descricao);
    p.tamanho(20);
    p.continuar(brancos(3) + c.unidade.trimmed());
    p.continuar(brancos(6) + c.preco.trimmed());
    p.tamanho(10);
    p.continuar(brancos(10));
    p.linha(c.codigo);
    s.fimDocumento();
}

// A special price of the product: its row and the product's whole description and code.
struct PrecoEspecialEtiqueta {
    QString descricao;
    QString vendidoComo;
    Money preco;
    double quantidade = 0;
    QString codigo; // code, blank and check digit, not padded
};

// How both special-price labels open: the whole description, the sold-as name and the row's
// price in 28 points, the line left open.
void inicioPrecoEspecial(ImpressoraTexto& p, const PrecoEspecialEtiqueta& e, int topo,
                         int antesDoNome, int antesDoPreco) {
    inicio(p);
    linhasVazias(p, topo);
    p.italico(true);
    p.linha();
    p.tamanho(16);
    p.negrito(true);
    p.linha(brancos(4) + e.descricao);
    p.tamanho(12);
    p.linha(brancos(antesDoNome) + QLatin1Char('(') + e.vendidoComo + QLatin1Char(')'));
    p.tamanho(28);
    p.continuar(brancos(antesDoPreco) + textoPreco(e.preco));
}

void etiquetaOferta(Impressao& s, const PrecoEspecialEtiqueta& e) {
    ImpressoraTexto& p = s.p;
    inicioPrecoEspecial(p, e, 0, 51, 3);
    p.negrito(false);
    p.tamanho(10);
    p.linha(QStringLiteral(" ** SAI R$ ") + e.preco.dividedBy(e.quantidade).toString(2) +
            QStringLiteral(" A UNIDADE. **"));
    p.tamanho(8);
    linhasVazias(p, 2);
    p.linha(brancos(90) + e.codigo);
    s.fimDocumento();
}

void etiquetaVendidoComo(Impressao& s, const PrecoEspecialEtiqueta& e, int topo) {
    ImpressoraTexto& p = s.p;
    inicioPrecoEspecial(p, e, topo, 48, 5);
    p.negrito(false);
    p.tamanho(8);
    linhasVazias(p, 2);
    p.linha(brancos(82) + e.codigo);
    s.fimDocumento();
}

// The new-product register's label, which the general listing prints too.
void etiquetaCadastro(Impressao& s, const CamposEtiqueta& c) {
    ImpressoraTexto& p = s.p;
    inicio(p);
    // Upright, whatever the labels printed before it left set.
    p.italico(false);
    p.tamanho(4);
    p.linha();
    p.tamanho(14);
    p.negrito(false);
    p.linha(brancos(4) + c.descricao);
    p.tamanho(28);
    p.negrito(true);
    p.continuar(brancos(3) + c.preco);
    p.negrito(false);
    p.continuar(brancos(2) + c.unidade);
    p.tamanho(8);
    linhasVazias(p, 3);
    p.linha(brancos(97) + c.codigo);
    s.fimDocumento();
}

// The large label: four documents, the description in three pieces of ten characters; its unit
// is the whole unit box.
void etiquetaGrande(Impressao& s, const CamposEtiqueta& c) {
    ImpressoraTexto& p = s.p;
    const QString pedaco1 = c.descricao.mid(0, 10).trimmed();
    const QString pedaco2 = c.descricao.mid(10, 10).trimmed();
    const QString pedaco3 = c.descricao.mid(20, 10).trimmed();
    p.fonte(QStringLiteral("Arial"));
    p.italico(true);
    p.tamanho(42);
    p.negrito(true);
    p.linha(brancos(2));
    s.fimDocumento();

    if (pedaco2.isEmpty()) p.linha(brancos(2));
    p.linha(brancos(2) + pedaco1);
    if (!pedaco2.isEmpty()) p.linha(brancos(2) + pedaco2);
    s.fimDocumento();

    if (!pedaco3.isEmpty()) p.linha(brancos(2) + pedaco3);
    s.fimDocumento();

    p.tamanho(10);
    p.linha(brancos(2));
    p.tamanho(56);
    p.negrito(true);
    p.continuar(brancos(1) + c.preco.trimmed());
    p.tamanho(8);
    p.linha();
    p.tamanho(18);
    linhasVazias(p, 2);
    p.continuar(brancos(47) + c.unidade.toLower().trimmed());
    p.negrito(false);
    p.tamanho(10);
    p.linha();
    p.linha(brancos(6) + c.codigo);
    s.fimDocumento();
}

// How a routine goes through its run.
enum class Rotina {
    Produto,  // the product on screen: a refused label is passed over
    Cadastro, // the new-product register: a refused label ends the run and is reported
    Lote,     // marked rows: the hourglass, and a failure ends the run and is reported
};

Dialogs::Message aviso(const char* texto, const QString& titulo) {
    return {QString::fromUtf8(texto), titulo, Dialogs::Icon::None, Dialogs::Buttons::Ok, {}};
}

Dialogs::Message erro(const QString& motivo) {
    return {QStringLiteral("Ocorreu o erro: ") + motivo,
            QString::fromLatin1(kTituloPellaro),
            Dialogs::Icon::Critical,
            Dialogs::Buttons::Ok,
            {}};
}

// Prints the routine's labels inside a label run. What the routine has to say afterwards, or the
// failure that ended it, is shown once the run has closed and the default printer is current
// again.
template <class Etiquetas> bool naRodadaWindows(App& app, Rotina rotina, Etiquetas etiquetas) {
    Ampulheta ampulheta(rotina == Rotina::Lote);
    std::optional<Dialogs::Message> mensagem;
    bool falhou = false;
    {
        RodadaEtiquetas rodada(app);
        if (!rodada.iniciada()) return false;
        Impressao impressao{rodada.impressora(), rotina != Rotina::Produto};
        try {
            mensagem = etiquetas(impressao);
        } catch (const DbError& e) {
            mensagem = erro(e.message());
            falhou = true;
        } catch (const FalhaImpressao& e) {
            mensagem = erro(e.motivo);
            falhou = true;
        }
    }
    ampulheta.desligar();
    if (mensagem) app.dialogs().message(*mensagem);
    return !falhou;
}

// How the product record, the new-product register and the simplified register read the
// product on their screens.
struct JanelaProduto {
    PedidoEtiqueta::Janela janela;
    bool produtoPeloDigito;         // the check digit alone names a product too
    bool unidadeAteArroba;          // else the unit without surrounding blanks
    bool promocaoSoAcimaDeZero;     // the promotional price only when it is above zero
    const char* quantidadePorPreco; // the quantity column of the grid of prices by quantity
};

constexpr JanelaProduto kPproduto{PedidoEtiqueta::Janela::pproduto, true, true, false, "Qt."};
constexpr JanelaProduto kCprodut{PedidoEtiqueta::Janela::cprodut, true, true, false, "Qtd."};
constexpr JanelaProduto kFormProdutos{PedidoEtiqueta::Janela::Form_Produtos, false, false, true,
                                      "Quantidades"};

QString tituloWindows(const JanelaProduto& janela) {
    return tituloJanelaEtiquetas(janela.janela);
}

// A number on screen the reader refused: the warning the routine shows once its run has closed.
Dialogs::Message recusaWindows(const QString& motivo, const JanelaProduto& janela) {
    return {motivo, tituloWindows(janela), Dialogs::Icon::Warning, Dialogs::Buttons::Ok, {}};
}

bool semProduto(const EtiquetaTela& tela, const JanelaProduto& janela) {
    return tela.codigo.trimmed().isEmpty() &&
           (!janela.produtoPeloDigito || tela.digito.trimmed().isEmpty());
}

// The marked special prices, in grid order: a name in column 1 and the number 1 in column 4,
// their price and quantity read as typed. The first one refused ends the reading with its
// message in `recusa`.
std::vector<PrecoEspecialEtiqueta>
precosEspeciaisMarcados(const EtiquetaTela& tela, const JanelaProduto& janela, QString& recusa) {
    std::vector<PrecoEspecialEtiqueta> marcados;
    for (const PrecoEspecialTela& linha : tela.precosEspeciais) {
        bool numero = false;
        const double marca = linha.marca.trimmed().toDouble(&numero);
        if (linha.vendidoComo.trimmed().isEmpty() || !numero || marca != 1) continue;
        const NumeroDigitado preco = lerPrecoDaTela(linha.preco, QStringLiteral("Preço"));
        const NumeroDigitado quantidade =
            lerNumeroDigitado(linha.quantidade, {QString::fromUtf8(janela.quantidadePorPreco),
                                                 TipoNumero::Quantidade, false});
        for (const NumeroDigitado* n : {&preco, &quantidade}) {
            if (n->ok()) continue;
            recusa = n->erro;
            return {};
        }
        marcados.push_back({tela.descricao, linha.vendidoComo, preco.dinheiro, quantidade.valor,
                            tela.codigo.trimmed() + QLatin1Char(' ') + tela.digito.trimmed()});
    }
    return marcados;
}

// The product on screen: its special-price labels when some are marked, else the regular or
// promotion label and the customer-plus one.
void etiquetaProdutoWindows(App& app, const EtiquetaTela& tela, const JanelaProduto& janela) {
    naRodadaWindows(app, Rotina::Produto, [&](Impressao& s) -> std::optional<Dialogs::Message> {
        if (semProduto(tela, janela)) return aviso(kNenhumProdutoWindows, tituloWindows(janela));
        // The prices first: one refused prints nothing and asks nothing.
        QString recusa;
        const std::vector<PrecoEspecialEtiqueta> especiais =
            precosEspeciaisMarcados(tela, janela, recusa);
        if (!recusa.isEmpty()) return recusaWindows(recusa, janela);
        const auto caixa = [&](CaixaPreco c) { return lerCaixaPreco(janela.janela, tela, c); };
        const NumeroDigitado venda = caixa(CaixaPreco::Venda);
        const NumeroDigitado promocional =
            tela.promocao ? caixa(CaixaPreco::Promocao) : NumeroDigitado{};
        const NumeroDigitado clienteMais =
            app.item(104) == QLatin1String("S") ? caixa(CaixaPreco::ClienteMais) : NumeroDigitado{};
        if (especiais.empty())
            for (const NumeroDigitado* n : {&venda, &promocional, &clienteMais})
                if (!n->ok()) return recusaWindows(n->erro, janela);
        const std::optional<int> copias = quantidadeEtiquetas(app);
        if (!copias) return std::nullopt;

        if (!especiais.empty()) {
            s.p.copias(1);
            for (const PrecoEspecialEtiqueta& e : especiais) {
                if (e.quantidade > 1)
                    etiquetaOferta(s, e);
                else
                    etiquetaVendidoComo(s, e, linhasTopo(app));
            }
            return std::nullopt;
        }

        const bool promocao =
            tela.promocao && (!janela.promocaoSoAcimaDeZero || promocional.dinheiro > Money());
        CamposEtiqueta c{campoCodigo(tela.codigo, tela.digito), campoEsquerda(tela.descricao, 30),
                         campoEsquerda(janela.unidadeAteArroba ? antesDaArroba(tela.unidade)
                                                               : tela.unidade.trimmed(),
                                       12),
                         campoPreco(promocao ? promocional.dinheiro : venda.dinheiro)};
        // Every document carries the count as its copies: n labels in all, not n times n.
        s.p.copias(*copias);
        if (promocao && app.item(71) == QLatin1String("S"))
            etiquetaPromocao(s, c, 34);
        else
            etiquetaRegular(s, c, 0, false);
        if (clienteMais.dinheiro > Money()) {
            c.preco = campoPreco(clienteMais.dinheiro);
            etiquetaClienteMais(s, c);
        }
        app.state.resposta_sim_nao = 100;
        return std::nullopt;
    });
}

// How each window's marked rows print.
struct VarianteLote {
    bool le71;            // item 71 decides whether a promotion gets its own layout
    double cabecalho;     // size of the promotion header
    bool precoSemBrancos; // the price trimmed on the regular and promotion labels
};

VarianteLote variante(LoteEtiquetas origem) {
    switch (origem) {
    case LoteEtiquetas::pproduto:
    case LoteEtiquetas::Form_ClientesEspeciais:
        return {true, 38, true};
    case LoteEtiquetas::PRECALT:
    case LoteEtiquetas::Form_Produtos:
        break;
    }
    return {false, 34, false};
}

} // namespace

void datamax2_mais(App& app, const EtiquetaTela& tela) {
    if (tela.grande) {
        ETIQ_GRANDONA(app, tela);
        return;
    }
    etiquetaProdutoWindows(app, tela, kPproduto);
}

void EtiquetaMais(App& app, const EtiquetaTela& tela) {
    etiquetaProdutoWindows(app, tela, kFormProdutos);
}

void ETIQ_GRANDONA(App& app, const EtiquetaTela& tela) {
    naRodadaWindows(app, Rotina::Produto, [&](Impressao& s) -> std::optional<Dialogs::Message> {
        if (semProduto(tela, kPproduto))
            return aviso(kNenhumProdutoWindows, tituloWindows(kPproduto));
        const NumeroDigitado preco = lerCaixaPreco(
            kPproduto.janela, tela, tela.promocao ? CaixaPreco::Promocao : CaixaPreco::Venda);
        if (!preco.ok()) return recusaWindows(preco.erro, kPproduto);
        const std::optional<int> copias = quantidadeEtiquetas(app);
        if (!copias) return std::nullopt;
        s.p.copias(*copias);
        etiquetaGrande(s, {campoCodigo(tela.codigo, tela.digito), campoEsquerda(tela.descricao, 30),
                           tela.unidade, campoPreco(preco.dinheiro)});
        app.state.resposta_sim_nao = 100;
        return std::nullopt;
    });
}

void datamax2(App& app, const EtiquetaTela& tela) {
    naRodadaWindows(app, Rotina::Cadastro, [&](Impressao& s) -> std::optional<Dialogs::Message> {
        if (semProduto(tela, kCprodut))
            return aviso(kNenhumProdutoWindows, tituloWindows(kCprodut));
        const NumeroDigitado venda = lerCaixaPreco(kCprodut.janela, tela, CaixaPreco::Venda);
        if (!venda.ok()) return recusaWindows(venda.erro, kCprodut);
        const std::optional<int> copias = quantidadeEtiquetas(app);
        if (!copias) return std::nullopt;
        s.p.copias(*copias);
        etiquetaCadastro(
            s, {campoCodigo(tela.codigo, tela.digito), campoEsquerda(tela.descricao, 30),
                campoEsquerda(antesDaArroba(tela.unidade), 12), campoPreco(venda.dinheiro)});
        app.state.resposta_sim_nao = 100;
        return std::nullopt;
    });
}

bool DATAMAX2_3_MAIS(App& app, LoteEtiquetas origem, const std::vector<LinhaEtiqueta>& linhas) {
    const VarianteLote v = variante(origem);
    // Every label carries the product as stored: the batch tab prints after its save.
    return naRodadaWindows(app, Rotina::Lote, [&](Impressao& s) -> std::optional<Dialogs::Message> {
        for (const LinhaEtiqueta& linha : linhas) {
            const std::optional<ProdutoEtiqueta> produto =
                lerProdutoEtiqueta(app.mercado(), linha.codigo);
            if (!produto) continue;
            const QString preco = campoPreco(produto->preco());
            CamposEtiqueta c{campoCodigo(produto->codigo, produto->digito),
                             campoEsquerda(antesDaArroba(produto->descricao), 30),
                             campoEsquerda(produto->unidade, 12),
                             v.precoSemBrancos ? preco.trimmed() : preco};
            const bool promocao =
                produto->emPromocao() && (!v.le71 || app.item(71) == QLatin1String("S"));
            s.p.copias(1);
            if (promocao)
                etiquetaPromocao(s, c, v.cabecalho);
            else
                etiquetaRegular(s, c, linhasTopo(app), true);
            const std::optional<Money> clienteMais = produto->clienteMaisAcimaDeZero();
            if (app.item(104) == QLatin1String("S") && clienteMais) {
                c.preco = campoPreco(*clienteMais);
                etiquetaClienteMais(s, c);
            }
        }
        return std::nullopt;
    });
}

void datamax2(App& app, const std::vector<LinhaEtiqueta>& linhas) {
    naRodadaWindows(app, Rotina::Lote, [&](Impressao& s) -> std::optional<Dialogs::Message> {
        bool imprimiu = false;
        for (const LinhaEtiqueta& linha : linhas) {
            const std::optional<int> contagem = contagemListagem(linha.contagem);
            if (!contagem) continue;
            const std::optional<ProdutoEtiqueta> produto =
                lerProdutoEtiqueta(app.mercado(), linha.codigo);
            if (!produto) continue;
            imprimiu = true;
            s.p.copias(*contagem);
            etiquetaCadastro(s,
                             {campoCodigo(produto->codigo, produto->digito),
                              campoEsquerda(produto->descricao, 30),
                              campoEsquerda(produto->unidade, 12), campoPreco(produto->preco())});
            // Stored once its labels went out, so that a printer that refused them leaves it.
            gravarContagemEtiquetas(app.mercado(), linha.codigo, *contagem);
        }
        if (!imprimiu) return aviso(kNenhumSelecionado, QString::fromLatin1(kTituloPellaro));
        return std::nullopt;
    });
}

} // namespace kv
