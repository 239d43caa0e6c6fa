/*
 * Holds the menu bars of the stock and finance windows as two constant tables and turns a table
 * into Qt menus. construirMenu walks a table once, hangs each entry under the menu its path names,
 * and returns the actions and entries keyed by path; it connects no click and applies no rule from
 * `regras`. Clicks go through abrirItem, which settles the window name, writes the entry's
 * hand-over into app.state and asks the window registry to show it. Since one window may serve
 * several entries, the values in app.state tell it which one was chosen.
 */
#include "startup/menus.h"

#include "startup/app.h"
#include "startup/audit.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace kv {

namespace {

using namespace regra;

// The point-of-sale kind in use decides which coupon cancellation opens; none: nothing opens.
QString janelaCancelamento(const App& app) {
    // The tests run in this order and the first set item wins: with 38 and 43 both on, CCUPYANC
    // opens.
    if (app.state.itemSim(38)) return QStringLiteral("CCUPYANC");
    if (app.state.itemSim(41)) return QStringLiteral("CANCCUP");
    if (app.state.itemSim(43)) return QStringLiteral("TVLCCUP");
    // The empty name makes abrirItem return before its registry test, so the operator does not
    // even get the "Em construção." message.
    return {};
}

// Order matters: an entry must come after the menu it belongs to, because construirMenu looks the
// parent up among the menus already made, and siblings appear in table order. The whole path,
// mnemonic "&" included, is the key in MenuConstruido, so moving an "&" in a caption changes the
// key, and in a menu's caption it must change in all paths below it too. Paths must be unique
// within the table. An entry such as "Sa&ir", with neither children nor window, becomes a plain
// action for which abrirItem does nothing.
const std::vector<ItemMenu> kEstoque = {
    {.caminho = "&Cadastros", .regras = L0 | CP},
    {.caminho = "&Cadastros|&Fornecedores", .janela = "Form_Fornecedores"},
    {.caminho = "&Cadastros|&Grupos",
     .janela = "Form_forma_pagamentos",
     .regras = P13,
     .antes = [](App& a) { a.state.modo_grupos = -1; }},
    {.caminho = "&Cadastros|&Produtos",
     .janela = "cprodut",
     .modal = true,
     .antes = [](App& a) { a.state.cadastro_pelo_menu = QStringLiteral("1"); },
     .depois = [](App& a) { a.state.cadastro_pelo_menu.clear(); }},
    {.caminho = "&Cadastros|Produtos Simpli&ficados",
     .janela = "Form_Produtos",
     .antes = [](App& a) { a.state.modo_novo_produto = -1; }},

    {.caminho = "&Pesquisa", .regras = CP},
    {.caminho = "&Pesquisa|&Fornecedores",
     .janela = "Form_Fornecedores",
     .antes =
         [](App& a) {
             // Such a lambda must capture nothing, or it would not convert to the plain function
             // pointer `antes`; what it hands over therefore travels through app.state.
             a.state.modo_abertura = 0;
             a.state.modo_fornecedores = -1;
         }},
    {.caminho = "&Pesquisa|&Grupos",
     .janela = "Form_forma_pagamentos",
     .regras = P13,
     .antes = [](App& a) { a.state.modo_grupos = -1; }},
    {.caminho = "&Pesquisa|&Produtos",
     .janela = "pproduto",
     .regras = PR,
     .antes =
         [](App& a) {
             // Both modes are written at each click, so a value left by an earlier opening does
             // not carry over into this search.
             a.state.modo_pesquisa = 1;
             a.state.modo_abertura = 0;
         }},
    {.caminho = "&Pesquisa|Produtos Simpli&ficados",
     .janela = "Form_Produtos",
     .antes = [](App& a) { a.state.modo_novo_produto = 0; }},
    {.caminho = "&Pesquisa|Clientes &Especiais", .visivel = false},

    {.caminho = "&Diversos", .regras = L0 | PR | CP},
    {.caminho = "&Diversos|Nota de Entrada Di&gitada (simplificada)", .janela = "Form_NfeEntradas"},
    {.caminho = "&Diversos|Nota de Entrada &Digitada(completo)", .janela = "NFENTR"},
    {.caminho = "&Diversos|Nota de Entrada usando &XML", .janela = "NFENTRAUTO"},
    {.caminho = "&Diversos|Nota de &Saída", .janela = "NFSAIDA", .regras = P13},
    {.caminho = "&Diversos|Movimento entre o &Depósito e o Salão",
     .janela = "DEPLOJA",
     .regras = P13,
     .modal = true},
    {.caminho = "&Diversos|&Controle de Pedidos", .janela = "mstped1", .regras = P13},
    {.caminho = "&Diversos|Lançar &Balanço", .regras = L0 | P13 | PF, .visivel = false},
    {.caminho = "&Diversos|Lançar &Balanço|&Simples", .janela = "balanco"},
    {.caminho = "&Diversos|Lançar &Balanço|Simples por &Listagem", .janela = "ballista"},
    {.caminho = "&Diversos|Lançar &Balanço|Simples Salão/&Depósito", .janela = "BALANCO2"},
    {.caminho = "&Diversos|Lançar &Balanço|Por &Equipe", .janela = "turmas"},
    {.caminho = "&Diversos|C&otação de preços", .janela = "COTACAO", .regras = PR | P13},
    {.caminho = "&Diversos|Alteração por &Lote", .janela = "Form_ClientesEspeciais"},
    {.caminho = "&Diversos|&Reajustar preços em percentual",
     .janela = "lrejperc",
     .regras = L0 | P13},
    // Shown, unlike the older menu: the readjust's rounding rules are edited nowhere else.
    {.caminho = "&Diversos|Programar Arr&edondamento", .janela = "reg_arre", .regras = L0 | P13},
    {.caminho = "&Diversos|Motivos, sa&zonalidades e chamadas",
     .janela = "MOT",
     .regras = L0 | P13},
    {.caminho = "&Diversos|&Mudar alíquotas dos produtos",
     .janela = "REAJALIQ",
     .regras = L0 | P13},
    {.caminho = "&Diversos|Criar/Al&terar Alíquotas", .janela = "aliq", .regras = L0 | P13},
    {.caminho = "&Diversos|Definir a &impressora para gôndola", .janela = "TERMICA", .regras = P13},
    {.caminho = "&Diversos|Cancelar &venda pelo cupom",
     .regras = L0 | P13,
     .escolherJanela = janelaCancelamento},
    {.caminho = "&Diversos|E&xportar para contabilidade", .janela = "EXPORTCONT", .regras = P13},
    {.caminho = "&Diversos|Trocar Código dos produtos",
     .janela = "trocacod",
     .visivel = false,
     .antes = [](App& a) { gravar_auditoria(a, QStringLiteral("TROCAR CODIGOS")); }},
    {.caminho = "&Diversos|M&anutenção", .regras = P13},
    {.caminho = "&Diversos|M&anutenção|E&xportar/Importar Produtos", .janela = "ttransp"},
    {.caminho = "&Diversos|M&anutenção|Importar preços de arquivo txt", .janela = "imp_txt"},
    {.caminho = "&Diversos|M&anutenção|Importador de dados externos"},
    {.caminho = "&Diversos|M&anutenção|Compactar/Descompactar &arquivos do movimento"},
    {.caminho = "&Diversos|M&anutenção|Compactar/Descompactar &arquivos do movimento|"
                "&Compactar movimento",
     .janela = "MOVCOPY"},
    {.caminho = "&Diversos|M&anutenção|Compactar/Descompactar &arquivos do movimento|"
                "&Descompactar arquivo",
     .janela = "restzip"},
    {.caminho = "&Diversos|M&anutenção|&Reduzir tamanho da estatística",
     .janela = "redestat",
     .visivel = false},
    {.caminho = "&Diversos|M&anutenção|Ár&ea de download"},
    {.caminho = "&Diversos|&Transportadora", .regras = P13, .visivel = false},

    {.caminho = "&Relatórios", .regras = PR | P13 | CP},
    {.caminho = "&Relatórios|Relatórios &X", .janela = "RELATX"},
    {.caminho = "&Relatórios|&Geral (Dados de Cadastro)", .janela = "GERALPRD"},
    {.caminho = "&Relatórios|&Alterados", .janela = "PRECALT"},
    {.caminho = "&Relatórios|Produtos Su&geridos pelos Clientes", .janela = "Form_ProdSugeridos"},
    {.caminho = "&Relatórios|Preços Promoc&ionais", .visivel = false},
    {.caminho = "&Relatórios|&Quantidade Atual", .janela = "qtdAprd"},
    {.caminho = "&Relatórios|Quantidade &Mínima e de Segurança (Faltas)", .janela = "qtdMprd"},
    {.caminho = "&Relatórios|Si&tuação do Estoque", .janela = "tbpcusto"},
    {.caminho = "&Relatórios|Relatório de Margem", .janela = "Form_Markup"},
    {.caminho = "&Relatórios|Relatório TEF", .janela = "Form_Rel_Tef"},
    {.caminho = "&Relatórios|Tabela de Preços de &Venda", .janela = "TABPVEND"},
    {.caminho = "&Relatórios|Ta&bela de Preços de Venda para Vendedores Externos",
     .janela = "TABPVEN2"},
    {.caminho = "&Relatórios|&Notas Fiscais (Entrada)"},
    {.caminho = "&Relatórios|&Notas Fiscais (Entrada)|&Ver uma nota", .janela = "LSNFENTR"},
    {.caminho = "&Relatórios|&Notas Fiscais (Entrada)|Por Data de &Emissão", .janela = "viewnota"},
    {.caminho = "&Relatórios|&Notas Fiscais (Entrada)|Por Data de E&ntrada", .janela = "viewnot2"},
    {.caminho = "&Relatórios|N&otas (Saída)"},
    {.caminho = "&Relatórios|N&otas (Saída)|&Ver uma nota", .janela = "NTSAIDA2"},
    {.caminho = "&Relatórios|N&otas (Saída)|Por Data de &Emissão", .janela = "LSTSAIDA"},
    {.caminho = "&Relatórios|Prod&utos dos fornecedores (Faltas)"},
    {.caminho = "&Relatórios|Prod&utos dos fornecedores (Faltas)|"
                "&Produtos de um Fornecedor (Faltas)",
     .janela = "lstprofo"},
    {.caminho = "&Relatórios|Prod&utos dos fornecedores (Faltas)|"
                "E&xcluir códigos dos produtos de um fornecedor",
     .janela = "CODFORN"},
    {.caminho = "&Relatórios|Em &Promoção", .janela = "LSTPROM"},
    {.caminho = "&Relatórios|&Fornecedores de um Produto", .janela = "TDPRECOS", .regras = PR},
    {.caminho = "&Relatórios|&Histórico de Entradas e Saídas", .janela = "entrasai"},
    {.caminho = "&Relatórios|&Desativados", .janela = "DESATIV"},
    {.caminho = "&Relatórios|Consultados no &Salão", .janela = "SALAO"},
    {.caminho = "&Relatórios|Carta&z", .janela = "CARTAZ"},
    {.caminho = "&Relatórios|Enca&lhe", .janela = "Encalhe"},
    {.caminho = "&Relatórios|Do Depósito pa&ra o Salão", .janela = "LSDEPSAL"},
    {.caminho = "&Relatórios|M&enor preço de custo", .janela = "LESSCOST"},

    {.caminho = "&Listagem", .regras = CP, .visivel = false},
    {.caminho = "&Listagem|&Fornecedores", .janela = "GERALFRN"},
    {.caminho = "&Listagem|&Grupos", .janela = "GERALGRP", .regras = P13},

    {.caminho = "Ch&eques", .regras = P13, .visivel = false},
    {.caminho = "Ch&eques|&Cadastrar cheque recebido", .janela = "CCHEQUE"},
    {.caminho = "Ch&eques|&Listar cheques", .janela = "lstcheq"},
    {.caminho = "Ch&eques|Imprimir Ch&eque", .janela = "EMITCHEK"},

    {.caminho = "E&xportador", .regras = P13},
    {.caminho = "&Financeiro", .regras = P13 | CP},
    {.caminho = "Sa&ir", .regras = CP},

    {.caminho = "&Saídas", .visivel = false},
    {.caminho = "&Saídas|&Mestre"},
    {.caminho = "&Saídas|-"},
    {.caminho = "&Saídas|&Windows"},
    {.caminho = "&Saídas|BACALHAU_INVENTARIO"},
};

// Follows the same rules of order and unique paths as kEstoque. "&Tipo Pagamento" opens the window
// that the stock menu uses for "&Grupos": modo_grupos is 0 here and -1 there. Form_contas_pagar
// likewise serves payables with modo_contas_pagar at -1 and receivables at 0, so these values must
// stay in step with the entry's caption.
const std::vector<ItemMenu> kFinanceiro = {
    {.caminho = "&Cadastro de Contas"},
    {.caminho = "&Cadastro de Contas|Contas &de Despesas fixas e variáveis",
     .janela = "contasapg",
     .visivel = false,
     .modal = true},
    {.caminho = "&Cadastro de Contas|&Contas financeiras",
     .janela = "Form_plano_Contas",
     .regras = N0},
    {.caminho = "&Cadastro de Contas|&Tipo Pagamento",
     .janela = "Form_forma_pagamentos",
     .modal = true,
     .antes = [](App& a) { a.state.modo_grupos = 0; }},

    {.caminho = "&Lançamentos", .regras = N0},
    {.caminho = "&Lançamentos|Contas a &Pagar",
     .janela = "Form_contas_pagar",
     .modal = true,
     .antes = [](App& a) { a.state.modo_contas_pagar = -1; }},
    {.caminho = "&Lançamentos|Contas a &Receber",
     .janela = "Form_contas_pagar",
     .modal = true,
     .antes = [](App& a) { a.state.modo_contas_pagar = 0; }},
    {.caminho = "&Lançamentos|-", .visivel = false},
    {.caminho = "&Lançamentos|&Movimentação Direta de Contas",
     .janela = "cntmovcn",
     .regras = CT,
     .visivel = false},
    {.caminho = "&Lançamentos|&Valores direto no Fluxo de Caixa", .regras = CT, .visivel = false},

    {.caminho = "Lista&gens"},
    {.caminho = "Lista&gens|Contas a &Pagar",
     .janela = "Form_contas_pagar",
     .regras = CL,
     .modal = true,
     .antes =
         [](App& a) {
             // "&Lançamentos" opens this same window with the same modo_contas_pagar;
             // modo_listagem_financeiro is what marks the opening as a listing.
             a.state.modo_listagem_financeiro = -1;
             a.state.modo_contas_pagar = -1;
         }},
    {.caminho = "Lista&gens|Contas a &Receber",
     .janela = "Form_contas_pagar",
     .regras = CL,
     .modal = true,
     .antes =
         [](App& a) {
             // Differs from the payables listing above only in modo_contas_pagar, 0 for
             // receivables.
             a.state.modo_listagem_financeiro = -1;
             a.state.modo_contas_pagar = 0;
         }},
    {.caminho = "Lista&gens|&Contas", .janela = "lcontas", .visivel = false},
    {.caminho = "Lista&gens|&Saldo de Contas", .janela = "cntsalcn", .visivel = false},
    {.caminho = "Lista&gens|&Movimento de Contas",
     .janela = "movim",
     .regras = CT,
     .visivel = false},
    {.caminho = "Lista&gens|Co&ntas Pagas", .janela = "fluxcx", .visivel = false},
    {.caminho = "Lista&gens|&Contabilidade", .janela = "RELCONT", .visivel = false},

    {.caminho = "Movimento dos Cai&xas", .janela = "listLOG"},

    {.caminho = "&Salários"},
    {.caminho = "&Salários|Emitir &Vale", .janela = "emvales", .regras = FU},
    {.caminho = "&Salários|&Salários", .janela = "lancasal", .visivel = false},
    {.caminho = "&Salários|&Funcionários"},
    {.caminho = "&Salários|&Funcionários|&Cadastro", .janela = "CFUNC"},
    {.caminho = "&Salários|&Funcionários|&Pesquisa", .janela = "PFUNC", .regras = FU},
    {.caminho = "&Salários|&Listagem Salários", .janela = "LFUNC", .regras = FU},

    {.caminho = "&Estoque"},
    {.caminho = "Sai&r"},
};

// The separator is part of the prefix, so "&Estoque" would count "&Estoque|Geral" as a child but
// not a sibling named "&Estoque geral". Descendants at any depth count, and the position in the
// table plays no part.
bool temFilhos(const std::vector<ItemMenu>& itens, const QString& caminho) {
    const QString prefixo = caminho + kSeparadorCaminho;
    for (const ItemMenu& i : itens)
        if (i.caminho.startsWith(prefixo)) return true;
    return false;
}

} // namespace

// The reference is to a table that lives as long as the program, so the entry pointers
// construirMenu keeps stay valid.
const std::vector<ItemMenu>& menuEstoque() {
    return kEstoque;
}
const std::vector<ItemMenu>& menuFinanceiro() {
    return kFinanceiro;
}

// `itens` must outlive the result and must not be changed meanwhile: the result points into it.
// Passing a temporary vector would leave those pointers dangling.
MenuConstruido construirMenu(QMenuBar* barra, const std::vector<ItemMenu>& itens) {
    MenuConstruido m;
    // Needed only during the build, to find parents by full path; Qt's addMenu(title) leaves each
    // menu owned by the bar or the parent menu.
    QHash<QString, QMenu*> menus;
    for (const ItemMenu& item : itens) {
        // Splits at the last separator: "&Salários|&Funcionários|&Pesquisa" is cut at 23, giving
        // the parent "&Salários|&Funcionários" and the caption "&Pesquisa". A top-level path gives
        // -1, so mid(0) takes it whole and there is no parent.
        const int corte = item.caminho.lastIndexOf(kSeparadorCaminho);
        const QString legenda = item.caminho.mid(corte + 1);
        // A path not yet in `menus` also yields null, the same as a top-level entry, hence the
        // rule that parents come first.
        QMenu* pai = corte < 0 ? nullptr : menus.value(item.caminho.left(corte));
        QAction* acao = nullptr;
        // What makes an entry a menu is having children in the table, not lacking a window:
        // "E&xportador" has neither and becomes an action directly on the bar.
        if (temFilhos(itens, item.caminho)) {
            QMenu* menu = pai ? pai->addMenu(legenda) : barra->addMenu(legenda);
            menus.insert(item.caminho, menu);
            // The menu's own action stands for it in `acoes`, so the code below and the windows
            // can show, hide or disable a menu just like a simple entry.
            acao = menu->menuAction();
        } else if (legenda == QLatin1String("-")) {
            // Uses `pai` without a null test: a "-" entry must sit below a menu, never at the top
            // level.
            acao = pai->addSeparator();
        } else {
            acao = pai ? pai->addAction(legenda) : barra->addAction(legenda);
        }
        // Hiding a menu's action hides its whole branch, whatever its children say: "&Listagem" is
        // hidden although "&Fornecedores" under it is marked visible.
        acao->setVisible(item.visivel);
        // A repeated path would replace the earlier entry in both hashes, while both actions would
        // remain on the bar.
        m.acoes.insert(item.caminho, acao);
        // Stores the address of the table's element, not a copy; `item` must stay a reference in
        // the loop for this to hold.
        m.itens.insert(item.caminho, &item);
    }
    return m;
}

void emConstrucao(App& app) {
    app.dialogs().info(QStringLiteral("Em construção."));
}

// Both early returns come before `antes`, so a click that opens nothing leaves app.state untouched
// and writes no audit record.
void abrirItem(App& app, const ItemMenu& item) {
    // escolherJanela takes precedence over `janela`, and is asked at each click, so a changed
    // configuration counts without rebuilding the menu.
    const QString janela = item.escolherJanela ? item.escolherJanela(app) : item.janela;
    if (janela.isEmpty()) return;
    if (!app.windows().has(janela)) {
        emConstrucao(app);
        return;
    }
    // Must precede the show call, so that the window finds its modes already set when it loads.
    if (item.antes) item.antes(app);
    if (item.modal)
        app.windows().showModal(janela);
    else
        app.windows().show(janela);
    // Runs straight after the show call, so it suits modal entries. The one entry that has it,
    // "&Cadastros|&Produtos", is modal and clears cadastro_pelo_menu, which is thus "1" only while
    // that window is open.
    if (item.depois) item.depois(app);
}

} // namespace kv
