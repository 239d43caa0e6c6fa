#pragma once

#include <QString>
#include <vector>

namespace kv {

// What a label button says when the store has chosen no label printer (item 29 blank).
inline constexpr char kSemImpressoraEtiquetas[] =
    "Nenhuma impressora de etiquetas está configurada (o item 29 da configuração está vazio): "
    "nenhuma etiqueta foi impressa.";

// A special price of the product on screen, as its grid shows it.
struct PrecoEspecialTela {
    QString vendidoComo; // column 1
    QString preco;       // column 2
    QString quantidade;  // column 3
    QString marca;       // column 4: "1" asks for this row's label
    friend bool operator==(const PrecoEspecialTela&, const PrecoEspecialTela&) = default;
};

// The product on screen of a window that prints its labels, as its boxes show it.
struct EtiquetaTela {
    QString codigo;
    QString digito;
    QString descricao;
    QString unidade;
    QString precoVenda;
    QString precoPromocao;
    QString clienteMais;   // the customer-plus price; empty when the product has none
    bool promocao = false; // "Pr. promocional" ticked
    bool grande = false;   // the large-label box ticked
    std::vector<PrecoEspecialTela> precosEspeciais;
};

// A row a listing marked for labels.
struct LinhaEtiqueta {
    QString codigo;   // the 12-digit product code
    QString contagem; // the general listing's label count as typed; empty elsewhere
    // The product record's batch tab, for its shelf tags: the stored prices as its grid writes
    // them and its promotion column ("1": the promotional price holds). Its thermal labels print
    // the stored product.
    QString precoVenda{};
    QString precoPromocao{};
    QString promocao{};
};

// The label printing a window asks for: which window, which button, and what it hands over.
struct PedidoEtiqueta {
    enum class Janela {
        pproduto,
        GERALPRD,
        cprodut,
        Form_Produtos,
        PRECALT,
        Form_ClientesEspeciais
    };
    enum class Botao {
        EtiqM, // the product's labels: "Etiq.  &M", "&Imp.Etiq.Gôndola e Gravar", "E&tiqueta"
        IniciarEtiq, // "Iniciar Etiq." / "Imprimir agora"
        // The batch buttons, for the marked rows.
        // Shelf tags on sheets of the marked rows; they print and the button goes on.
        Prateleira1, // "Prat.1"
        Prateleira2, // "Prat.2"
        Termica, // "Et.Térm.", "Etiq. Impressora Térmica", "&Etiq.Impr.Térmica", "&Etiquetas"
    };
    Janela janela = Janela::pproduto;
    Botao botao = Botao::EtiqM;
    EtiquetaTela tela; // the product on screen: its stored row prints, with the screen's marks
    std::vector<LinhaEtiqueta> linhas; // the marked rows, in the grid's order
    bool pesquisaVisivel = false;      // the simplified register shows its search frame
};

// Prints what the label buttons ask for, on the label printer that configuration item 29 names.
class EtiquetasServico {
public:
    virtual ~EtiquetasServico() = default;
    // Runs the button's label routine. Returns whether the button goes on with its own steps
    // afterwards: the batch tab's "Et.Térm." (which prints after its save) searches again only
    // after labels on the Windows printer or when no label printer is configured, the changed-price
    // listing's button not at all when none is, the shelf tags only when they printed; every other
    // button always does.
    virtual bool imprimir(const PedidoEtiqueta& pedido) = 0;
    // Sends a label document still open on the current printer (the product record closing).
    virtual void encerrarDocumento() = 0;
    // The product record's poster queue: one poster 2 per product of the 12-digit codes, in
    // order, with the poster settings grid's column 2 (rows 1 to 27) as the window holds it.
    // False when nothing went to print (the reason was shown): the queue is kept for a retry.
    virtual bool imprimirCartazes(const std::vector<QString>& codigos,
                                  const std::vector<QString>& gradeCartaz) = 0;
};

} // namespace kv
