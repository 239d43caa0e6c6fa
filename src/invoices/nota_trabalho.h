#pragma once

#include "platform/money.h"
#include "platform/numero_digitado.h"

#include <QColor>
#include <QObject>
#include <QString>
#include <QStringView>
#include <functional>
#include <optional>

namespace kv {

class App;
class Database;
class GridModel;

// The rules the invoice grids share: the XML window's working copy below, and the typed
// windows' grids of their own layout, which call these on their own columns.
namespace regras_nota {

// Total units, rounded to three decimals.
double quantidadeTotal(double unidadesPorEmbalagem, double quantidade);
// The line value over the units entering; zero when no unit enters.
Money custoUnitario(Money valorLinha, double quantidadeTotal);
// The stock at its old cost plus the invoice line, over the stock plus the units entering.
// Without stock (or with a negative one) or without an old cost it is the unit cost; a zero
// denominator gives zero.
Money custoMedio(Money valorLinha, double quantidadeTotal, double estoque, Money custoAnterior);
// Profit of `preco` over `custo` in percent; zero when there is no cost or no margin.
double percentualLucro(Money custo, Money preco);
// The cost raised by `percentual` percent.
Money precoSugerido(Money custo, double percentual);

// The cell formats: quantities "0.000", money and percentages "0.00".
QString formatarQuantidade(double quantidade);
QString formatarPercentual(double percentual);
// A money or quantity cell read as a number: its leading numeric part, 0 when it holds none.
Money lerValor(QStringView celula);
double lerQuantidade(QStringView celula);

// A number typed into a cell of the invoice grids, read as typed numbers are read. The one
// percentage these grids take negative is a profit or mark-up over the cost: -100 % or below
// would leave no price, and is refused too.
NumeroDigitado lerCelulaDigitada(QStringView texto, const RegraNumero& regra);
// A cell the operator typed a number into, read by lerCelulaDigitada. Refused: the message
// for the operator, the cell left as typed. Read: empty, and a cell the readers above would
// misread ("12,50") is rewritten in the form they read ("12.5").
QString conferirDigitado(GridModel& g, int linha, int col, const RegraNumero& regra);
// An amount an outside file brings beyond what the columns of its kind hold.
bool alemDoLimite(QStringView texto, TipoNumero tipo = TipoNumero::Dinheiro);

} // namespace regras_nota

// The columns of the XML window's item grid `grid1`.
namespace col_nota {
inline constexpr int Codigo = 1;        // "CódigoDígito": 12 digits and the check digit
inline constexpr int CodFornecedor = 2; // the supplier's item code
inline constexpr int Descricao = 3;
inline constexpr int Grupo = 4;
inline constexpr int Unidade = 5;
inline constexpr int UnEmbalagem = 6; // units per package
inline constexpr int Quantidade = 7;
inline constexpr int QtTotal = 8;
inline constexpr int VUnitario = 9;
inline constexpr int VTotal = 10; // the line value, summed in the totals row
inline constexpr int EmEstoque = 11;
inline constexpr int CustoAnterior = 12;
inline constexpr int Desconto = 13;
inline constexpr int CustoMedio = 14;
inline constexpr int VendaAtual = 15;
inline constexpr int PercLucro = 16;
inline constexpr int VSugerido = 17;
inline constexpr int Reservado = 18;
inline constexpr int Aliquota = 19;
inline constexpr int VPromocao = 20;
inline constexpr int Pis = 21;
inline constexpr int Cofins = 22;
inline constexpr int Ipi = 23;
inline constexpr int Cfop = 24;
inline constexpr int Cst = 25;
inline constexpr int Ncm = 26;
inline constexpr int BaseIcms = 27;
inline constexpr int ValorIcms = 28;
inline constexpr int Cest = 29;
inline constexpr int IcmsSt = 30;
inline constexpr int Total = 30;
} // namespace col_nota

// How a cell of grid1 is written.
enum class FormatoColuna { Texto, Quantidade, Valor };

// The header of the invoice, as the window's boxes hold it.
struct CabecalhoNota {
    QString cnpj;          // Text1(0), punctuation allowed
    QString nome;          // Text1(1), the supplier's name
    QString numero;        // Text1(2)
    QString serie;         // Text1(3)
    QString emissao;       // Text1(4), dd/mm/yyyy
    QString valorLiquido;  // Text1(5)
    QString valorIcms;     // Text1(6)
    QString valorIpi;      // Text1(7)
    QString valorTotal;    // Text1(8)
    QString chave;         // Text5(3), the 44-digit access key
    qint64 fornecedor = 0; // the supplier's register code, 0 while none is known
};

// The option boxes of the XML window, as each load leaves them before the preferences.
struct OpcoesNota {
    int custoGravado = 0;          // Option2: 0 column 9, 1 column 12, 2 column 14
    bool custoMedio = true;        // Check4, never shown
    bool somarIpi = true;          // Check1(0)
    bool somarIcmsSt = true;       // Check1(1)
    bool outrosValores = false;    // Check6
    bool comporOutros = false;     // Check8, kept in "c8.txt" and not as a preference
    bool converterUnidade = false; // Check7
    bool manterCfopCst = true;     // Check9
    bool todosAlterados = false;   // Check2
    bool manterFornecedor = false; // Check5
    bool imprimirAntes = false;    // Check3
};

// The boxes kept per operator, each under "NFENTRAUTO" + its suffix.
enum class CaixaNota { Check5, Check2, Check3, Check6, Check7 };

// The invoice working copy of the XML entry window: its header, its option boxes and the
// rules of its item grid. The rows live in the GridModel it is given, which is the cells of
// the window's Grid (`grid1->cells()`), so the window shows what the rules write and the
// operator's typing reaches the rules without a copy in between; a test gives it a bare
// GridModel. Row 0 holds the captions, rows 1 to linhasItens() the items and, once
// criaTotais() ran, the next row the totals. What only a view holds (hidden columns) the window
// asks of colunaOculta().
//
// It follows the model's edit notification itself: a typed "% L" rewrites "V.Sugerido", a
// typed "V.Sugerido" rewrites "% L", and a typed line value renews the totals row.
class NotaTrabalho : public QObject {
    Q_OBJECT
public:
    // Colours the window paints (an invalid colour is the grid's own background).
    static const QColor kAmarelo;
    static const QColor kVermelho;
    static const QColor kVermelhoClaro;
    static const QColor kVerde;
    static const QColor kVerdeTexto;
    // The preference keys begin with the window's name.
    static const QString kRotina;

    NotaTrabalho(App& app, GridModel& celulas, QObject* parent = nullptr);

    GridModel& celulas() { return celulas_; }
    CabecalhoNota cabecalho;
    const OpcoesNota& opcoes() const { return opcoes_; }

    static QString titulo(int col);
    static FormatoColuna formato(int col);
    // How a column the operator types a number into is read: units per package and quantity are
    // quantities, costs and prices amounts, "% L" a percentage that may be negative (a price
    // below the cost). No value for the other columns, which the reading and look-ups write.
    static std::optional<RegraNumero> regraDigitada(int col);
    // The columns the operator types into: the code, the description (its start searched with
    // F5), the group (chosen from the cell's list), units per package, quantity, line value,
    // "% L" and "V.Sugerido". The reading, the look-ups and the recalculation write the rest.
    static bool colunaDigitada(int col);
    // Columns 13, 18, 21 to 23, 27, 28 and 30 always; column 14 too once item 93 locked it.
    bool colunaOculta(int col) const;

    // Header: a money box left with text becomes "0.00" right-aligned in 22 characters.
    static QString formatarValorCabecalho(const QString& texto);
    // The access key's box: green at exactly 44 characters, red otherwise.
    static QColor corChave(const QString& chave);
    // Label3: the non-blank descriptions of the twelve tax situations, each with " -".
    static QString legendaAliquotas(Database& db);

    // The window's activation: with item 93 "S" column 14 takes no typing and is hidden.
    void ativar();
    // LIMPAR: empty header, no rows, no supplier.
    void limpar();

    // A blank item row, before the totals row when there is one; returns its number.
    int adicionarItem();
    int linhasItens() const;
    bool temTotais() const { return totais_; }
    // CRIA_TOTAIS: appends the totals row, which carries only column 10 and takes no typing.
    void criaTotais();

    // Writes a cell as the intake and the look-up do; a line value renews the totals.
    void definirTexto(int linha, int col, const QString& texto);
    // The model's edit notification; connected by the constructor. A number typed that does
    // not read is refused with its message and computes nothing.
    void celulaAlterada(int linha, int col);

    // The row recalculation of `linha`, with the average cost while Check4 is ticked; a new
    // unit cost keeps the sale price and renews its profit percent. A row whose typed
    // quantities or value do not read is left as it is.
    void recalcula_grid1_com_check4(int linha);
    // Column 16 from columns 9 and 17; column 17 from columns 9 and 16.
    void recalcularPercentual(int linha);
    void recalcularSugerido(int linha);

    // Leaving a cell, in this order: the code look-up of the row left when the cell left is in
    // column 1 (`procurarItem`, the window's Procura_item), the row left recalculated, a
    // light-red cell left turned yellow, the profit percent renewed when the cell left is in
    // column 17. Returns what Label2 shows: column 3 of the row entered, read after the
    // look-up.
    QString sairCelula(int linha, int col, int linhaEntrada,
                       const std::function<void(int linha)>& procurarItem = {});

    // Colours of the code look-up and of the check list.
    void marcarProdutoNovo(int linha);                // whole row yellow
    void marcarCodigoProcurado(int linha);            // column 1 yellow
    void marcarCodigoInvalido(int linha);             // column 1 red and emptied
    void marcarProdutoEncontrado(int linha);          // the grid's background, column 1 yellow
    void marcarPromocao(int linha, bool ativa);       // column 20's text green or light red
    void marcarCelulaVerificacao(int linha, int col); // light red, yellow once left

    // Preferences of the operator of the run: reading stores nothing, and a key never stored
    // leaves its box at 0. Check4 is ticked whatever is stored.
    void carregarOpcoes();
    // A box lost the focus: its state is stored under its key. False, with the error shown,
    // when it could not be stored.
    bool gravarCaixa(CaixaNota caixa, bool marcada);
    bool gravarOpcaoCusto(int indice);
    // Check8 clicked: its state is the one line of "c8.txt" in the program folder.
    bool gravarCheck8(bool marcada);
    // The boxes kept by no preference, as the window sets them.
    void definirSomarIpi(bool v) { opcoes_.somarIpi = v; }
    void definirSomarIcmsSt(bool v) { opcoes_.somarIcmsSt = v; }
    void definirManterCfopCst(bool v) { opcoes_.manterCfopCst = v; }

private:
    bool linhaDeItem(int linha) const;
    // A typed column's cell read by lerCelulaDigitada; nothing when it does not read.
    std::optional<NumeroDigitado> lerDigitada(int linha, int col) const;
    void atualizarTotais();
    bool gravarPreferencia(const QString& sufixo, int valor);

    App& app_;
    GridModel& celulas_;
    OpcoesNota opcoes_;
    bool totais_ = false;
    bool custoMedioTravado_ = false;
};

} // namespace kv
