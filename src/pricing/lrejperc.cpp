/*
 * Lists products, computes a new sale or cost price for them from a percentage and stores the
 * result after a question. listar fills the grid, while linha keeps the prices as stored in
 * lidos_, keyed by product code; reajustar computes from those and records its options in
 * calculado_; gravar stores the grid's new prices under those options. A new reading clears both,
 * so the order is list, compute, store. Rows taken off by retirar are neither computed nor stored
 * afterwards, because both steps walk the grid.
 */
#include "pricing/lrejperc.h"

#include "common/aguarde.h"
#include "common/conflito.h"
#include "common/imprimirgrid.h"
#include "common/periodo.h"
#include "platform/ampulheta.h"
#include "platform/controles.h"
#include "platform/dialogs.h"
#include "pricing/schema.h"
#include "product/ficha_produto.h"
#include "registers/cadastros.h"
#include "registers/grupos.h"
#include "startup/app.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace kv {

namespace {

// Compared with the combo's text in consulta, so the entry and the test have to share this
// constant.
const QString kTodosLrejperc = QStringLiteral("(Todos)");
const QString kParaMais = QStringLiteral("Para mais");
const QString kParaMenos = QStringLiteral("Para menos");
// Grid columns, counted from 1; they have to follow the headings given to definirColunas.
constexpr int kColunaCodigo = 1;
constexpr int kColunaDescricaoLrejperc = 2;
constexpr int kColunaCustoLrejperc = 4;
constexpr int kColunaNovo = 6;
constexpr int kColunaLucro = 7;
constexpr int kColunaClienteMais = 8;
constexpr int kColunaLucroClienteMais = 9;
// The "Novo" cell of a product whose readjust was refused: it is not stored.
const QString kRecusadoLrejperc = QStringLiteral("recusado");
// How many refused products the message names one by one.
constexpr int kRecusadosNomeadosLrejperc = 20;

QLabel* rotuloLrejperc(const QString& texto, const QString& nome, QWidget* pai) {
    auto* l = new QLabel(texto, pai);
    l->setObjectName(nome);
    QFont negrito = l->font();
    negrito.setBold(true);
    l->setFont(negrito);
    return l;
}

// The product code of a row's code cell: what comes before its last "-".
QString codigoDaCelula(const QString& celula) {
    // The last "-" counts, so "12-A-3" gives "12-A"; a cell without one is taken whole.
    const qsizetype traco = celula.lastIndexOf(QLatin1Char('-'));
    return traco < 0 ? celula : celula.left(traco);
}

// The products of a message one a line, the first ones only.
QString nomeadosLrejperc(QStringList produtos) {
    const qsizetype total = produtos.size();
    // With 25 products, the first 20 are named and the last line reads "... e mais 5".
    if (total > kRecusadosNomeadosLrejperc) {
        produtos.resize(kRecusadosNomeadosLrejperc);
        produtos << QStringLiteral("... e mais %1").arg(total - kRecusadosNomeadosLrejperc);
    }
    return produtos.join(QLatin1Char('\n'));
}

} // namespace

lrejperc::lrejperc(App& app, ProcessRunner& processos, QWidget* parent)
    : Listagem(app, processos, QStringLiteral("lrejperc"), parent) {
    setObjectName(QStringLiteral("lrejperc"));
    setWindowTitle(QStringLiteral("Reajuste de preços em percentual"));
    resize(1000, 640);
    Ampulheta ampulheta;

    QHBoxLayout* filtros = areaFiltros();
    auto* linhas = new QVBoxLayout;
    auto* linha1 = new QHBoxLayout;
    auto* linha2 = new QHBoxLayout;
    linhas->addLayout(linha1);
    linhas->addLayout(linha2);
    filtros->addLayout(linhas, 1);

    Label1[3] = rotuloLrejperc(QStringLiteral("Descrição do produto..."),
                               QStringLiteral("Label1(3)"), this);
    linha1->addWidget(Label1[3]);
    Text2 = controle<QLineEdit>(this, QStringLiteral("Text2"));
    linha1->addWidget(Text2, 1);
    Label1[0] = rotuloLrejperc(QStringLiteral("Grupo para Listagem...."),
                               QStringLiteral("Label1(0)"), this);
    linha1->addWidget(Label1[0]);
    Combo1 = controle<QComboBox>(this, QStringLiteral("Combo1"));
    Combo1->setMinimumWidth(200);
    linha1->addWidget(Combo1);
    Check1 = controle<QCheckBox>(this, QStringLiteral("Check1"), QStringLiteral("&Preços Zeradas"));
    linha1->addWidget(Check1);
    Command3 = controle<QPushButton>(this, QStringLiteral("Command3"), QStringLiteral("&Listar"));
    linha1->addWidget(Command3);

    Label3 = rotuloLrejperc(QStringLiteral("Percentual desejado:"), QStringLiteral("Label3"), this);
    linha2->addWidget(Label3);
    Text1 = controle<QLineEdit>(this, QStringLiteral("Text1"));
    Text1->setAlignment(Qt::AlignCenter);
    Text1->setMaximumWidth(80);
    linha2->addWidget(Text1);
    // A fixed list: any other text would read as a direction nobody chose.
    Combo2 = controle<QComboBox>(this, QStringLiteral("Combo2"));
    Combo2->setEditable(false);
    Combo2->addItems({kParaMais, kParaMenos});
    Combo2->setCurrentIndex(0);
    linha2->addWidget(Combo2);
    Command2 = controle<QPushButton>(this, QStringLiteral("Command2"),
                                     QStringLiteral("&Reajustar preços usando -->"));
    linha2->addWidget(Command2);
    auto* modos = new QButtonGroup(this);
    Option1[0] =
        controle<QRadioButton>(this, QStringLiteral("Option1(0)"), QStringLiteral("&Venda"));
    Option1[1] =
        controle<QRadioButton>(this, QStringLiteral("Option1(1)"), QStringLiteral("&Custo"));
    for (QRadioButton* b : Option1) {
        modos->addButton(b);
        linha2->addWidget(b);
    }
    Option1[0]->setChecked(true);
    Check3 =
        controle<QCheckBox>(this, QStringLiteral("Check3"), QStringLiteral("&Incluir cliente+"));
    linha2->addWidget(Check3);
    Check2 = controle<QCheckBox>(this, QStringLiteral("Check2"),
                                 QStringLiteral("Gravar o novo preço na promoção e ativá-la"));
    linha2->addWidget(Check2);
    linha2->addStretch(1);

    Contagem = controle<QLabel>(this, QStringLiteral("Label2"));
    Contagem->setStyleSheet(
        QStringLiteral("background-color: #C00000; color: #FFFFFF; padding: 2px;"));
    filtros->addWidget(Contagem);

    // The row count is shown in the red label; no description is echoed.
    Label2->hide();
    setColunaDescricao(0);
    setAbreFicha(true,
                 QStringLiteral("Duplo clique na linha desejada para retirar o produto da lista"));
    botaoReconstruir()->hide();
    Command1[0] = botaoImprimir();
    Command1[1] = botaoSair();
    Command1[4] = botao(4, QStringLiteral("&Gravar"));

    definirColunas({QStringLiteral("Código"), QStringLiteral("Descrição"),
                    QStringLiteral("Unidade"), QStringLiteral("Custo"), QStringLiteral("Venda"),
                    QStringLiteral("Novo"), QStringLiteral("%Lucro"), QStringLiteral("P. Cliente+"),
                    QStringLiteral("%L. Cliente+"), QStringLiteral("Qtd.Atual")},
                   {115, 280, 60, 75, 75, 75, 70, 75, 80, 70});
    for (int c = kColunaCustoLrejperc; c <= 10; ++c)
        grid1->setColAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    // The description may be typed over (up to its column's size) but is never stored.
    grid1->setEditable(true);
    for (int c = 1; c <= 10; ++c)
        if (c != kColunaDescricaoLrejperc) grid1->setColLocked(c, true);
    const int tamanhoDescricao =
        tamanhoColuna(QStringLiteral("PRODUTOS"), QStringLiteral("DESCRICAO"));
    // tamanhoDescricao is read once and copied into the lambda, which outlives the constructor. A
    // size of 0 or less sets no limit.
    grid1->setPreparaEditor([this, tamanhoDescricao](QLineEdit* editor, int coluna) {
        if (coluna == kColunaDescricaoLrejperc && tamanhoDescricao > 0 && primeiro_foco_)
            editor->setMaxLength(tamanhoDescricao);
    });
    // Editing starts from the keyboard only, because a double click takes the row off the list.
    grid1->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);

    if (app_.item(104) != QLatin1String("S")) {
        // Width 0 hides the columns but keeps their numbers, so calcularLinha and gravar can go on
        // using 8 and 9, and the quantity stays in 10.
        grid1->setColWidth(kColunaClienteMais, 0);
        grid1->setColWidth(kColunaLucroClienteMais, 0);
        // Unticked and hidden: reajustar tests both before it includes these prices.
        Check3->setChecked(false);
        Check3->hide();
    }

    Combo1->addItem(kTodosLrejperc);
    Combo1->addItems(grupos::descricoes(app_.mercado()));
    Combo1->setCurrentIndex(0);

    // Without the rounding database every computed price is only rounded to cents.
    QString erro;
    try {
        // When abrirArredonda returns false no rules are loaded, and the window still opens.
        if (abrirArredonda(arredonda_, app_.paths(), &erro))
            regras_ = carregarArredondamento(arredonda_);
    } catch (const DbError&) {
        regras_.clear();
    }

    // activated comes only from the operator's choice, not from setCurrentIndex. The percentage is
    // cleared because the new list has nothing computed yet.
    connect(Combo1, &QComboBox::activated, this, [this](int) {
        if (!primeiro_foco_) return;
        Text1->clear();
        listar();
    });
    connect(grid1, &Grid::cellDoubleClicked, this, [this](int linha, int) { retirar(linha); });
    connect(Command3, &QPushButton::clicked, this, &lrejperc::listar);
    connect(Command2, &QPushButton::clicked, this, &lrejperc::reajustar);
    connect(Command1[4], &QPushButton::clicked, this, &lrejperc::gravar);
}

void lrejperc::showEvent(QShowEvent* evento) {
    Listagem::showEvent(evento);
    // Until the first showing, a choice of group lists nothing and the description editor gets no
    // length limit.
    primeiro_foco_ = true;
}

Listagem::Consulta lrejperc::consulta() {
    FiltroReajuste f;
    f.descricao = Text2->text();
    const QString grupo = Combo1->currentText();
    // For these two texts f.grupo keeps its default and does not name a group.
    if (grupo != kTodosLrejperc && grupo != QLatin1String("Escolha")) f.grupo = grupo;
    f.zerados = Check1->isChecked();
    // The chosen option also goes into the listing's query, not just into the computation.
    f.custo = Option1[1]->isChecked();
    const ConsultaReajuste c = consultaReajuste(f);
    return {c.sql, c.parametros};
}

std::optional<QStringList> lrejperc::linha(const QSqlQuery& registro) {
    // The key has to be what codigoDaCelula takes from the code cell; for a code not found,
    // value() would give default prices instead of an error.
    lidos_.insert(registro.value(0).toString(),
                  {Money::fromDb(registro.value(4)), Money::fromDb(registro.value(5)),
                   Money::fromDb(registro.value(6))});
    return linhaReajuste(registro);
}

void lrejperc::listar() {
    reconstruirListagem();
}

void lrejperc::relendo() {
    // Without calculado_, gravar returns at once: prices computed for the former rows cannot be
    // stored for the new ones.
    calculado_.reset();
    lidos_.clear();
    Listagem::relendo();
    Contagem->setText(QString::number(grid1->maxRows()) + QStringLiteral(" Itens listados"));
}

void lrejperc::alterar() {
    // A double click takes its row off the list (connected in the constructor); no record opens.
}

void lrejperc::retirar(int linha) {
    // A double click outside the product rows, such as on row 0 with the headings, is ignored.
    if (linha < 1 || linha > grid1->maxRows()) return;
    // Deleting shifts the rows up but keeps the row count.
    grid1->deleteRows(linha);
    // Without this an empty row would stay at the end and be counted and computed.
    grid1->setMaxRows(grid1->maxRows() - 1);
    Contagem->setText(QString::number(grid1->maxRows()) + QStringLiteral(" Itens listados"));
}

void lrejperc::reajustar() {
    ParametrosReajuste p;
    // Text that cannot be read is reported with the parser's own message and zero with another;
    // either way the grid and calculado_ stay as they were.
    const NumeroDigitado percentual = lerPercentual(Text1->text());
    if (!percentual.ok()) {
        app_.dialogs().message({percentual.erro,
                                QStringLiteral("TorvaleQX"),
                                Dialogs::Icon::Warning,
                                Dialogs::Buttons::Ok,
                                {}});
        Text1->setFocus();
        return;
    }
    p.percentual = percentual.dinheiro;
    if (p.percentual.isZero()) {
        app_.dialogs().message({QStringLiteral("Hum!! Como eu posso trabalhar sem o valor do "
                                               "percentual? Preencha o campo percentual."),
                                QStringLiteral("TorvaleQX"),
                                Dialogs::Icon::Warning,
                                Dialogs::Buttons::Ok,
                                {}});
        Text1->setFocus();
        return;
    }
    // Index 0 is "Para mais", the first entry added in the constructor.
    p.paraMais = Combo2->currentIndex() == 0;
    p.custo = Option1[1]->isChecked();
    // isHidden is true only for a box hidden on purpose, so this does not depend on the window
    // being on screen.
    p.clienteMais = Check3->isChecked() && !Check3->isHidden();
    p.promocao = Check2->isChecked();

    QStringList recusados;
    {
        // The block ends the progress and the hourglass before a message can open.
        Ampulheta ampulheta;
        Progresso progresso(app_, grid1->maxRows());
        for (int r = 1; r <= grid1->maxRows(); ++r) {
            // A refused row does not stop the loop: the others are still computed, and the refused
            // ones are named at the end.
            if (!calcularLinha(p, r))
                recusados << grid1->text(r, kColunaCodigo) + QStringLiteral(" ") +
                                 grid1->text(r, kColunaDescricaoLrejperc).trimmed();
            progresso.avancar();
        }
    }
    // The options are kept as they were for this computation: ticking another box before "&Gravar"
    // changes nothing in what is stored.
    calculado_ = p;
    if (recusados.isEmpty()) return;
    app_.dialogs().message(
        {QStringLiteral("O reajuste deixaria o preço destes produtos zerado, negativo ou acima do "
                        "maior valor aceito; eles ficam como estão e não serão gravados:\n") +
             nomeadosLrejperc(recusados),
         QStringLiteral("TorvaleQX"),
         Dialogs::Icon::Warning,
         Dialogs::Buttons::Ok,
         {}});
}

// Writes one row's new price and profit, and returns false when the price was refused. As it
// starts from lidos_, a second readjust replaces the first instead of adding to it.
bool lrejperc::calcularLinha(const ParametrosReajuste& p, int r) {
    // From the prices as stored: the cells show them cut to cents.
    const PrecosLidos lido = lidos_.value(codigoDaCelula(grid1->text(r, kColunaCodigo)));
    const CalculoReajuste c = calcularReajuste(p, regras_, lido.custo, lido.venda);
    if (c.recusado) {
        // gravar recognises a refused row by this text in the cell, both when it looks for
        // something to store and when it collects the items.
        grid1->setText(r, kColunaNovo, kRecusadoLrejperc);
        grid1->setText(r, kColunaLucro, QString());
        return false;
    }
    grid1->setText(r, kColunaNovo, c.novo.toString());
    grid1->setText(r, kColunaLucro, c.lucro);
    if (c.clienteMais) {
        grid1->setText(r, kColunaClienteMais, c.clienteMais->toString());
        grid1->setText(r, kColunaLucroClienteMais, c.lucroClienteMais);
    }
    return true;
}

void lrejperc::gravar() {
    // Stored as computed: the options in force when the prices were computed.
    if (!calculado_) return;
    const ParametrosReajuste p = *calculado_;
    // The loop stops at the first row with a price to store; a list of nothing but zero or refused
    // prices ends here without a question.
    bool algum = false;
    for (int r = 1; r <= grid1->maxRows() && !algum; ++r)
        algum = grid1->text(r, kColunaNovo) != kRecusadoLrejperc &&
                !Money::readNumber(grid1->text(r, kColunaNovo)).isZero();
    if (!algum) return;
    Dialogs& d = app_.dialogs();
    if (!podeGravarFicha(app_.state)) return;
    // Only an explicit yes goes on; any other answer leaves the database untouched.
    if (d.message({p.custo ? QStringLiteral("ATENÇÃO, ESTA OPÇÃO VAI ALTERAR OS PREÇOS DE CUSTO "
                                            "DOS PRODUTOS ACIMA, DEVO CONTINUAR?")
                           : QStringLiteral("ATENÇÃO, ESTA OPÇÃO VAI ALTERAR OS PREÇOS DE VENDA "
                                            "DOS PRODUTOS ACIMA, DEVO CONTINUAR?"),
                   QStringLiteral("Pellaro Sistemas"), Dialogs::Icon::Critical,
                   Dialogs::Buttons::YesNo, Dialogs::Answer::No}) != Dialogs::Answer::Yes)
        return;
    QString autorizacao;
    // Only changes of the sale price ask who authorized them, and only with item 30 on; giving up
    // at that box stops the saving.
    if (!p.custo && app_.state.itemSim(30)) {
        const std::optional<QString> nome =
            pedirAutorizacao(app_, QStringLiteral("Quem autorizou alteração do preco de venda ?"));
        if (!nome) return;
        autorizacao = *nome;
    }

    std::vector<ItemReajuste> itens;
    itens.reserve(std::size_t(grid1->maxRows()));
    for (int r = 1; r <= grid1->maxRows(); ++r) {
        // A refused product keeps its price and is not marked for the checkouts.
        if (grid1->text(r, kColunaNovo) == kRecusadoLrejperc) continue;
        ItemReajuste i;
        // The label is the whole cell, the code the part before its last "-", which is also the
        // key in lidos_.
        i.rotulo = grid1->text(r, kColunaCodigo);
        i.codigo = codigoDaCelula(i.rotulo);
        i.descricao = grid1->text(r, kColunaDescricaoLrejperc);
        const PrecosLidos lido = lidos_.value(i.codigo);
        i.custo = lido.custo;
        i.venda = lido.venda;
        i.clienteMaisLido = lido.clienteMais;
        // Taken from the cell rather than computed again, so what is stored is what the operator
        // saw.
        i.novo = Money::readNumber(grid1->text(r, kColunaNovo));
        QString lucro = grid1->text(r, kColunaLucro);
        lucro.chop(1);
        i.percentualLucro = lucro.toDouble();
        // The sale price from before, as stored: the cell shows it cut to cents.
        i.clienteMais =
            p.clienteMais ? lido.venda : Money::readNumber(grid1->text(r, kColunaClienteMais));
        itens.push_back(std::move(i));
    }
    ResultadoReajuste resultado;
    {
        Ampulheta ampulheta;
        // One step for everything, since the saving is a single call.
        Progresso progresso(app_, 1);
        resultado = gravarReajuste(app_, p, autorizacao, itens);
        progresso.avancar();
    }
    if (!resultado.ok) {
        // Nothing was stored: the list stays as computed.
        if (!resultado.erro.isEmpty())
            d.critical(QStringLiteral("Ocorreu o erro: ") + resultado.erro);
        return;
    }
    // This also clears calculado_, so a second click does not store the same readjust again.
    relendo();
    if (resultado.alterados.isEmpty()) return;
    d.message({mensagemOutraMaquinaProdutos() + nomeadosLrejperc(resultado.alterados),
               QStringLiteral("TorvaleQX"),
               Dialogs::Icon::Warning,
               Dialogs::Buttons::Ok,
               {}});
}

void lrejperc::imprimirgrid() {
    // kv:: is needed: inside the method the plain name would find the member, which takes no
    // arguments.
    kv::imprimirgrid(app_, processos_, *grid1,
                     impressaoGrade(QStringLiteral("lrejperc/imprimirgrid")),
                     windowTitle().trimmed() + QStringLiteral(" - ") + Combo1->currentText() +
                         QLatin1Char(' ') + dataNaTela(app_.clock().today()),
                     destinoImpressao());
}

} // namespace kv
