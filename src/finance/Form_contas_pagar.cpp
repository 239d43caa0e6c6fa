/*
 * Drives a window where accounts payable or receivable are entered, edited and saved as titles
 * split into instalments. The run state picks the family, which decides the captions, the party
 * list and the records used. The entry page (entrada_) and the search page (Frame5) take turns in
 * one window: showing or hiding Frame5 sets pagina_pesquisa_, and the list fillers use that flag
 * to choose which page's combo they fill. While a title is new, the typed amounts are split
 * straight into the grid, and saving reads the grid back. While editando_ is set, the stored
 * instalments stay and only unpaid due dates go to the save. A successful save ends on the search
 * page, or closes the window when it was opened from a note.
 */
#include "finance/Form_contas_pagar.h"

#include "finance/Form_contas_pagar_interno.h"
#include "finance/bancos.h"
#include "finance/conflito_financeiro.h"
#include "finance/listas_financeiro.h"
#include "platform/ampulheta.h"
#include "platform/grid.h"
#include "platform/ini.h"
#include "startup/app.h"
#include "startup/audit.h"
#include "startup/log_financeiro.h"
#include "startup/utilities.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <initializer_list>

namespace kv {

namespace {

// The intervals between instalments; the first two characters are the days.
const char* const kIntervalos[] = {"00 Hoje", "30 Dias", "28 Dias", "21 Dias", "20 Dias", "15 Dias",
                                   "14 Dias", "10 Dias", "07 Dias", "04 Dias", "01 Dias"};

} // namespace

// The order is fixed: montarEntrada creates the window's layout, which the insertion below relies
// on being a QVBoxLayout, and Form_Load touches widgets of all the pages, so it runs after they
// are built.
Form_contas_pagar::Form_contas_pagar(App& app, ProcessRunner& processos, QWidget* parent)
    : QWidget(parent), app_(app), processos_(processos) {
    setObjectName(contas_pagar::janela());
    montarEntrada();
    montarPesquisa();
    montarBaixa();
    // The search page stands where the entry page's fields are, above the bottom row.
    static_cast<QVBoxLayout*>(layout())->insertWidget(0, Frame5);
    // From here on, showing or hiding Frame5 is enough to switch pages; eventFilter does the rest.
    Frame5->installEventFilter(this);
    // The same filter colours the focused field. Entries of Text1 that hold no widget are skipped.
    for (QLineEdit* campo : Text1)
        if (campo) campo->installEventFilter(this);
    // Runs last and may return early with carregado_ not set, which ativar checks when the window
    // is shown.
    Form_Load();
}

Form_contas_pagar::~Form_contas_pagar() = default;

void Form_contas_pagar::montarEntrada() {
    auto* principal = new QVBoxLayout(this);
    entrada_ = new QWidget(this);
    auto* pagina = new QVBoxLayout(entrada_);
    pagina->setContentsMargins(0, 0, 0, 0);
    auto* campos = new QGridLayout;
    pagina->addLayout(campos);

    // rotulos, ordem and marcas share one index: entry i of each gives the label, the field and
    // the required mark of the same item. Adding or moving an item means changing all three.
    const char* const rotulos[12] = {"N. Título",   "Data lançamento", "Plano de contas",
                                     "Sub contas",  "Fornecedor",      "Descrição",
                                     "N. Parcelas", "Valor ",          "Forma divisão",
                                     "Desconto",    "Observação",      "Forma de Pagamento"};
    for (int i = 0; i < 12; ++i) {
        Label1[i] = new QLabel(QString::fromUtf8(rotulos[i]), entrada_);
        Label1[i]->setObjectName(QStringLiteral("Label1(%1)").arg(i));
    }
    for (int i = 0; i <= 6; ++i) {
        Text1[i] = new QLineEdit(entrada_);
        Text1[i]->setObjectName(QStringLiteral("Text1(%1)").arg(i));
    }
    for (int i = 0; i <= 4; ++i) {
        Combo1[i] = new QComboBox(entrada_);
        Combo1[i]->setObjectName(QStringLiteral("Combo1(%1)").arg(i));
    }
    for (int i = 0; i < 10; ++i) {
        Label3[i] = new QLabel(QStringLiteral("*"), entrada_);
        Label3[i]->setObjectName(QStringLiteral("Label3(%1)").arg(i));
    }
    // Up to 999 instalments.
    Text1[3]->setMaxLength(3);
    Command3 = contas_pagar::botao(entrada_, QStringLiteral("Command3"), QStringLiteral("ººº"));

    // Label, field and the required mark, two fields a line.
    QWidget* const ordem[12] = {Text1[0], Text1[1], Combo1[0], Combo1[1], Combo1[2], Text1[2],
                                Text1[3], Text1[4], Combo1[3], Text1[5],  Text1[6],  Combo1[4]};
    // The two null entries are "Desconto" and "Observação", the text fields that gravar does not
    // test for being blank.
    QLabel* const marcas[12] = {Label3[0], Label3[1], Label3[5], Label3[6], Label3[7], Label3[2],
                                Label3[3], Label3[4], Label3[8], nullptr,   nullptr,   Label3[9]};
    for (int i = 0; i < 12; ++i) {
        const int linha = i / 2, coluna = (i % 2) * 4;
        campos->addWidget(Label1[i], linha, coluna);
        campos->addWidget(ordem[i], linha, coluna + 1);
        if (marcas[i]) campos->addWidget(marcas[i], linha, coluna + 2);
    }
    campos->addWidget(Command3, 0, 7);

    Frame3 = new QFrame(entrada_);
    Frame3->setObjectName(QStringLiteral("Frame3"));
    auto* calendario = new QVBoxLayout(Frame3);
    data_1 = new QCalendarWidget(Frame3);
    data_1->setObjectName(QStringLiteral("data_1"));
    calendario->addWidget(data_1);
    Frame3->hide();
    pagina->addWidget(Frame3);

    grid_parcelas = new Grid(entrada_);
    grid_parcelas->setObjectName(QStringLiteral("grid_parcelas"));
    // Other methods address these columns by number, counting from 1: 1 is the instalment, 2 the
    // value, 3 the due date and 8 the status. Row 0 holds the headings, so instalments start at
    // row 1.
    grid_parcelas->setMaxCols(8);
    grid_parcelas->setRowTexts(0, {QStringLiteral("Parcela"), QStringLiteral("Valor"),
                                   QStringLiteral("Vencimento"), QStringLiteral("V. Pago"),
                                   QStringLiteral("Data Pag."), QStringLiteral("Resta"),
                                   QStringLiteral("Indice"), QStringLiteral("Status")});
    // Only "Vencimento" is ever typed, and only on an open title's unpaid instalments
    // (carregarParcelas); a new title's rows are the split's.
    for (int coluna = 1; coluna <= 8; ++coluna)
        grid_parcelas->setColLocked(coluna, coluna != 3);
    // The grid starts read-only as a whole; the column locks above matter only once it is made
    // editable.
    grid_parcelas->setEditable(false);
    pagina->addWidget(grid_parcelas);

    botoesEntrada_ = new QHBoxLayout;
    Command7 = contas_pagar::botao(entrada_, QStringLiteral("Command7"),
                                   QStringLiteral("Imprimir &parcelas"));
    botoesEntrada_->addStretch();
    botoesEntrada_->addWidget(Command7);
    pagina->addLayout(botoesEntrada_);
    principal->addWidget(entrada_);

    Frame1 = new QFrame(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    auto* rodape = new QHBoxLayout(Frame1);
    const char* const botoes[7] = {"&Novo",    "&Gravar",   "&Listar", "&Sair",
                                   "E&xcluir", "&Imprimir", "&Excel"};
    for (int i = 0; i < 7; ++i) {
        Command1[i] = contas_pagar::botao(Frame1, QStringLiteral("Command1(%1)").arg(i),
                                          QString::fromUtf8(botoes[i]));
        rodape->addWidget(Command1[i]);
    }
    Check1 = new QCheckBox(QStringLiteral("Impressão preta e branca"), Frame1);
    Check1->setObjectName(QStringLiteral("Check1"));
    Check1->hide();
    rodape->addWidget(Check1);
    const char* const legendas[3] = {"Pago", "Em aberto", "Atrasado"};
    // The middle sample takes the palette's own base colour, so "Em aberto" looks like an ordinary
    // field background under whatever theme is in use.
    const QColor cores[3] = {QColor(0, 255, 0), palette().color(QPalette::Base), QColor(255, 0, 0)};
    for (int i = 0; i < 3; ++i) {
        auto* amostra = new QFrame(Frame1);
        amostra->setObjectName(QStringLiteral("Shape1(%1)").arg(i));
        amostra->setFixedSize(14, 14);
        amostra->setFrameShape(QFrame::Box);
        // Without this a plain QFrame would not paint its Window colour, and the sample would show
        // no colour of its own.
        amostra->setAutoFillBackground(true);
        QPalette p = amostra->palette();
        p.setColor(QPalette::Window, cores[i]);
        amostra->setPalette(p);
        Label2[i] = new QLabel(QString::fromUtf8(legendas[i]), Frame1);
        Label2[i]->setObjectName(QStringLiteral("Label2(%1)").arg(i));
        rodape->addWidget(amostra);
        rodape->addWidget(Label2[i]);
    }
    principal->addWidget(Frame1);

    connect(Command1[0], &QPushButton::clicked, this, &Form_contas_pagar::novo);
    connect(Command1[1], &QPushButton::clicked, this, &Form_contas_pagar::gravar);
    connect(Command1[3], &QPushButton::clicked, this, &Form_contas_pagar::sair);
    connect(Command3, &QPushButton::clicked, this, [this] { Frame3->show(); });
    // Picking a day fills the launch date, closes the calendar and moves on to the description,
    // the next field to type in.
    connect(data_1, &QCalendarWidget::clicked, this, [this](QDate dia) {
        Text1[1]->setText(dataNaTela(dia));
        Frame3->hide();
        Text1[2]->setFocus();
    });
    // activated fires on a choice by the user, not on setCurrentIndex, so clearing or loading the
    // form does not reload the sub-accounts through here. An entry without a positive code, such
    // as the prompt, leaves the sub-account list as it stands.
    connect(Combo1[0], &QComboBox::activated, this, [this] {
        if (listas::codigoDoItem(Combo1[0]->currentText()) > 0) Carregar_SubPlanos(0);
    });
    // Leaving the value or the discount, or pressing Enter there, first rewrites the amount and
    // then redoes the split, so the grid follows each change.
    for (int campo : {4, 5})
        connect(Text1[campo], &QLineEdit::editingFinished, this, [this, campo] {
            formatarValor(campo);
            dividirParcelas();
        });
    connect(Text1[3], &QLineEdit::editingFinished, this, &Form_contas_pagar::dividirParcelas);
    connect(Combo1[3], &QComboBox::activated, this, &Form_contas_pagar::dividirParcelas);
}

// Brings the window to its starting state. The family has to be known before the lists are read,
// because it selects the plans and decides between suppliers and customers.
void Form_contas_pagar::Form_Load() {
    RunState& s = app_.state;
    // pagina_pesquisa_ must be false before the lists are filled, or they would go to the search
    // page's combos. The other two flags make the search page read its lists afresh the first
    // time.
    pagina_pesquisa_ = partes_pesquisa_ = planos_pesquisa_ = false;
    const QDate hoje = app_.clock().today();
    for (QCalendarWidget* calendario : {data_1, data_02, data_03})
        calendario->setSelectedDate(hoje);
    // Only the exact text "1" ticks the box; a missing or different value leaves it clear.
    Check1->setChecked(ler_ini(QStringLiteral("Check"), chaveMantem(), arquivoMantem()) ==
                       QLatin1String("1"));
    // Leaves carregado_ unset, so ativar closes the window instead of using lists that were never
    // filled.
    if (!abrirBancosFinanceiro(app_)) return;
    familia_ = titulos::familiaDoModo(s.modo_contas_pagar);
    // Label1[4] is also read by gravar to build its message, so a receivable title without a party
    // gives "Selecione o Cliente".
    if (familia_ == titulos::Familia::Receber) {
        Label1[4]->setText(QStringLiteral("Cliente"));
        Label1[15]->setText(QStringLiteral("Cliente"));
        listar_clientes();
    }
    setWindowTitle(legenda());
    Carregar_combo();
    Carregar_Pagamento();
    if (familia_ == titulos::Familia::Pagar) Listar_Fornecedor();
    Combo1[3]->clear();
    for (const char* intervalo : kIntervalos)
        Combo1[3]->addItem(QString::fromLatin1(intervalo));
    Combo1[3]->setCurrentIndex(0);
    // Comes after the lists are filled, because it sets the combos back to their first entry.
    Limpar_campos();
    for (QLabel* marca : Label3)
        marca->setToolTip(QStringLiteral("Obrigatório"));
    // Overdue instalments are marked at load, before any search from this window can show them. A
    // database error is reported and loading goes on.
    Vencimento_financeiro();
    // Nothing can be typed until novo unlocks the fields or ativar does so for a title coming from
    // a note.
    BloquearCampos();
    Command1[1]->setEnabled(false);
    Command1[4]->setEnabled(false);
    for (QPushButton* b : Command2)
        b->hide();
    carregado_ = true;
}

QString Form_contas_pagar::legenda() const {
    return familia_ == titulos::Familia::Pagar ? QStringLiteral("Contas a pagar")
                                               : QStringLiteral("Contas a Receber");
}

// The common end of the database error handlers here: the error is logged under the routine's name
// first, then shown to the user.
void Form_contas_pagar::falha(const QString& rotina, const QString& erro) {
    gravar_log_financeiro(app_, erro, rotina, contas_pagar::janela());
    app_.dialogs().critical(QStringLiteral("Ocorreu o erro: ") + erro, contas_pagar::titulo());
}

// Operators of level 0 can look but not change; every other level may do both. novo and gravar ask
// this themselves, besides the buttons being disabled.
bool Form_contas_pagar::podeAlterar() const {
    return app_.state.nivel_operador != 0;
}

// Switching off takes effect for everyone, while switching on is ignored for an operator who may
// not change titles.
void Form_contas_pagar::habilitar(QPushButton* botao, bool ligado) {
    botao->setEnabled(ligado && podeAlterar());
}

void Form_contas_pagar::preencherLista(QComboBox* lista, const QString& prompt,
                                       const QStringList& itens) {
    lista->clear();
    lista->addItem(prompt);
    lista->addItems(itens);
    lista->setCurrentIndex(0);
}

// Selects the entry carrying this code. The search starts at 1 because entry 0 is the prompt, and
// the first match wins. With the prompt and five entries, a stored code that is not among them is
// appended as entry 6 and selected. A code of zero, or a missing one with blank text, falls back
// to the prompt.
void Form_contas_pagar::escolherCodigo(QComboBox* lista, qint64 codigo, const QString& guardado) {
    int escolhido = 0;
    for (int i = 1; i < lista->count() && escolhido == 0; ++i)
        if (listas::codigoDoItem(lista->itemText(i)) == codigo) escolhido = i;
    // A stored code the list lacks (made inactive since) shows as an entry of its own, so that
    // an edit keeps it.
    if (escolhido == 0 && codigo > 0 && !guardado.trimmed().isEmpty()) {
        lista->addItem(listas::itemCodificado(guardado, codigo));
        escolhido = lista->count() - 1;
    }
    lista->setCurrentIndex(escolhido);
}

// Fills the plan list of the page in view, entry 0 or search 6. The search page's list is read
// once and afterwards only set back to its prompt. An empty result changes nothing and leaves the
// flag unset, so the next call reads again.
void Form_contas_pagar::Carregar_combo() {
    QComboBox* lista = Combo1[pagina_pesquisa_ ? 6 : 0];
    if (pagina_pesquisa_ && planos_pesquisa_) {
        lista->setCurrentIndex(0);
        return;
    }
    try {
        const QStringList itens = listas::planos(app_.financeiro(), familia_);
        if (itens.isEmpty()) return;
        preencherLista(lista, QString::fromUtf8(listas::kPromptPlano), itens);
        if (pagina_pesquisa_) planos_pesquisa_ = true;
    } catch (const DbError& e) {
        falha(QStringLiteral("Carregar_combo"), e.message());
    }
}

// comboPlano is an index into Combo1: 6, the search page's plan, fills list 5, and any other value
// fills the entry page's list 1.
void Form_contas_pagar::Carregar_SubPlanos(int comboPlano) {
    const qint64 plano = listas::codigoDoItem(Combo1[comboPlano]->currentText());
    try {
        // A plan without sub-accounts leaves only the prompt, so that no sub-account of another
        // plan can be saved with it.
        const QStringList itens = listas::subContas(app_.financeiro(), plano);
        preencherLista(Combo1[comboPlano == 6 ? 5 : 1], QString::fromUtf8(listas::kPromptSubConta),
                       itens);
    } catch (const DbError& e) {
        falha(QStringLiteral("Carregar_SubPlanos"), e.message());
    }
}

// Keeps no flag of its own, so the search page's list is read again at each call. An empty result
// leaves the combo as it was.
void Form_contas_pagar::Carregar_Pagamento() {
    try {
        const QStringList itens = listas::formasPagamento(app_.financeiro());
        if (itens.isEmpty()) return;
        preencherLista(Combo1[pagina_pesquisa_ ? 8 : 4],
                       QString::fromUtf8(listas::kPromptPagamento), itens);
    } catch (const DbError& e) {
        falha(QStringLiteral("Carregar_Pagamento"), e.message());
    }
}

void Form_contas_pagar::Listar_Fornecedor() {
    // No supplier leaves the list with its prompt alone.
    preencherPartes(
        QStringLiteral("Listar_Fornecedor"), QString::fromUtf8(listas::kPromptFornecedor),
        [this] { return listas::fornecedores(app_.mercado()); }, true);
}

void Form_contas_pagar::listar_clientes() {
    // No customer leaves the list as it was.
    preencherPartes(
        QStringLiteral("listar_clientes"), QString::fromUtf8(listas::kPromptCliente),
        [this] { return listas::clientes(app_.clientes()); }, false);
}

// Shared by suppliers and customers, which differ in the reader, the prompt and what an empty
// result does. The reader is called inside the try, so its database errors are reported under the
// caller's routine name, and the search flag stays unset for another attempt.
void Form_contas_pagar::preencherPartes(const QString& rotina, const QString& prompt,
                                        const std::function<QStringList()>& ler, bool tambemVazia) {
    QComboBox* lista = Combo1[pagina_pesquisa_ ? 7 : 2];
    // The search page's list is filled once per window.
    if (pagina_pesquisa_ && partes_pesquisa_) {
        lista->setCurrentIndex(0);
        return;
    }
    Ampulheta ampulheta;
    try {
        const QStringList itens = ler();
        if (itens.isEmpty() && !tambemVazia) return;
        preencherLista(lista, prompt, itens);
        // parteGuardada_ is a position in the entry page's list. That list has just been rebuilt,
        // so the old position could name another party; -1 makes tituloDaTela read the combo's
        // text instead.
        if (pagina_pesquisa_)
            partes_pesquisa_ = true;
        else
            parteGuardada_ = -1;
    } catch (const DbError& e) {
        falha(rotina, e.message());
    }
}

// Compares digits only, so a number typed as "12.345/0001" matches an entry keyed "123450001". No
// match, or a number without digits, selects the prompt.
void Form_contas_pagar::selecionarFornecedor(const QString& cnpj) {
    const QString digitos = somenteDigitos(cnpj);
    QComboBox* lista = Combo1[2];
    int escolhido = 0;
    for (int i = 1; i < lista->count() && escolhido == 0 && !digitos.isEmpty(); ++i)
        if (somenteDigitos(listas::chaveDaParte(lista->itemText(i), titulos::Familia::Pagar)) ==
            digitos)
            escolhido = i;
    lista->setCurrentIndex(escolhido);
}

// The sub-account list is emptied rather than set to its first entry, because its contents belong
// to the plan that was chosen. The interval goes back to "00 Hoje". editando_, indice_ and lido_
// are not touched here, so callers reset what they need.
void Form_contas_pagar::Limpar_campos() {
    for (int i = 0; i <= 6; ++i)
        Text1[i]->clear();
    Combo1[1]->clear();
    for (int i : {0, 2, 3, 4})
        Combo1[i]->setCurrentIndex(0);
    grid_parcelas->setMaxRows(0);
}

// Command3 is locked here too, but DesbloquearCampos does not unlock it; liberarCabecalho does.
void Form_contas_pagar::BloquearCampos() {
    for (int i = 0; i <= 6; ++i)
        Text1[i]->setEnabled(false);
    for (int i = 0; i <= 4; ++i)
        Combo1[i]->setEnabled(false);
    Command3->setEnabled(false);
}

void Form_contas_pagar::DesbloquearCampos() {
    for (int i = 0; i <= 6; ++i)
        Text1[i]->setEnabled(true);
    for (int i = 0; i <= 4; ++i)
        Combo1[i]->setEnabled(true);
}

void Form_contas_pagar::Vencimento_financeiro() {
    try {
        titulos::marcarAtrasados(app_.financeiro(), familia_, app_.clock().today());
    } catch (const DbError& e) {
        falha(QStringLiteral("Vencimento_financeiro"), e.message());
    }
}

// A blank field stays blank, so an unused discount is not turned into a typed zero.
void Form_contas_pagar::formatarValor(int campo) {
    if (Text1[campo]->text().isEmpty()) return;
    // What is not an amount stays as typed: "&Gravar" names it.
    const NumeroDigitado lido = titulos::lerCampoTitulo(
        campo == 4 ? titulos::Recusa::Campo::Valor : titulos::Recusa::Campo::Desconto,
        Text1[campo]->text());
    if (lido.ok()) Text1[campo]->setText(lido.dinheiro.toString());
}

// Rebuilds the instalment rows from the value, discount, count and interval on the screen. It runs
// as those fields change and once more from gravar, so a new title's grid can be replaced at any
// time and holds nothing worth keeping.
void Form_contas_pagar::dividirParcelas() {
    // An open title keeps its stored instalments.
    if (pagina_pesquisa_ || editando_) return;
    grid_parcelas->setEditable(false);
    using Campo = titulos::Recusa::Campo;
    const NumeroDigitado valor = titulos::lerCampoTitulo(Campo::Valor, Text1[4]->text());
    const NumeroDigitado desconto = titulos::lerCampoTitulo(Campo::Desconto, Text1[5]->text());
    const NumeroDigitado parcelas = titulos::lerCampoTitulo(Campo::Parcelas, Text1[3]->text());
    // Nothing to split until the fields read; "&Gravar" says what is wrong.
    if (!valor.ok() || !desconto.ok() || !parcelas.ok() || valor.dinheiro.isZero()) {
        // Rows of an earlier split are removed, so that they do not stand beside amounts they no
        // longer match.
        grid_parcelas->setMaxRows(0);
        return;
    }
    // The field holds three digits at most.
    int quantidade = int(parcelas.inteiro());
    // A count of 0 is taken as one instalment and written back, so the field and the grid agree.
    // setText does not emit editingFinished, so this does not start the split again.
    if (quantidade <= 0) {
        Text1[3]->setText(QStringLiteral("1"));
        quantidade = 1;
    }
    // The days come from the text, not from the entry's position: "07 Dias" gives 7 and "00 Hoje"
    // gives 0. New intervals need two leading digits.
    const int dias = valorInteiro(Combo1[3]->currentText().left(2));
    const std::vector<titulos::Parcela> divididas =
        titulos::dividir(valor.dinheiro, desconto.dinheiro, quantidade, dias, app_.clock().today());
    grid_parcelas->setMaxRows(static_cast<int>(divididas.size()));
    int linha = 0;
    // The counter is raised before use, so the first instalment lands in row 1, under the
    // headings. The paid value and payment date start blank, and the amount left equals the full
    // value.
    for (const titulos::Parcela& p : divididas)
        grid_parcelas->setRowTexts(++linha, {QString::number(p.parcela), p.valor.toString(),
                                             dataNaTela(p.vencimento), QString(), QString(),
                                             p.valor.toString()});
}

// Covers the number, launch date, count, value, discount, interval and calendar button. Plan,
// sub-account, party, description, note and payment form are outside this switch.
void Form_contas_pagar::liberarCabecalho(bool ligado) {
    for (QWidget* w : std::initializer_list<QWidget*>{Command3, Text1[0], Text1[1], Text1[3],
                                                      Text1[4], Text1[5], Combo1[3]})
        w->setEnabled(ligado);
}

void Form_contas_pagar::novo() {
    if (!podeAlterar()) return;
    liberarCabecalho(true);
    // Has to be cleared before anything is typed, since dividirParcelas does nothing while a
    // stored title is being edited. indice_ goes to 0 with it, as the new title has no key yet.
    editando_ = false;
    indice_ = 0;
    Limpar_campos();
    Text1[1]->setText(dataNaTela(app_.clock().today()));
    Command1[3]->setText(QStringLiteral("&Sair"));
    habilitar(Command1[1], true);
    Command1[4]->setEnabled(false);
    Command1[5]->hide();
    Command1[6]->hide();
    // A title not saved yet has nothing to pay or reverse.
    for (QPushButton* b : Command2)
        b->hide();
    Frame4->hide();
    Frame6->hide();
    // Hiding the search page makes eventFilter show entrada_ and clear pagina_pesquisa_, so the
    // focus set below goes to a field that is on display.
    Frame5->hide();
    DesbloquearCampos();
    Text1[0]->setFocus();
}

// Gathers the fields into a title for both kinds of save. It checks nothing itself; gravar has to
// have run its checks first.
titulos::Titulo Form_contas_pagar::tituloDaTela() const {
    titulos::Titulo t;
    t.indice = indice_;
    t.titulo = Text1[0]->text().trimmed();
    t.plano_contas = listas::codigoDoItem(Combo1[0]->currentText());
    t.plano_contas_descricao = listas::textoDoItem(Combo1[0]->currentText());
    t.sub_contas = listas::codigoDoItem(Combo1[1]->currentText());
    t.sub_contas_descricao = listas::textoDoItem(Combo1[1]->currentText());
    // While the combo still stands on the entry recorded in parteGuardada_, the party's key and
    // description come from the title as it was read, not from the list's text. Choosing another
    // entry takes both from the combo.
    if (lido_ && parteGuardada_ > 0 && Combo1[2]->currentIndex() == parteGuardada_) {
        t.parte_id = lido_->parte_id;
        t.parte_descricao = lido_->parte_descricao;
    } else {
        t.parte_id = listas::chaveDaParte(Combo1[2]->currentText(), familia_);
        t.parte_descricao = listas::textoDoItem(Combo1[2]->currentText());
    }
    t.data = contas_pagar::dataDigitada(Text1[1]->text());
    // The description is stored in capitals and the title number trimmed, while the note is kept
    // exactly as typed.
    t.descricao = Text1[2]->text().toUpper();
    t.forma_pagamento = listas::codigoDoItem(Combo1[4]->currentText());
    // A new title's fields were read by validarNovo; an edit keeps the stored ones.
    using Campo = titulos::Recusa::Campo;
    t.parcelamento = int(titulos::lerCampoTitulo(Campo::Parcelas, Text1[3]->text()).inteiro());
    t.valor_total = titulos::lerCampoTitulo(Campo::Valor, Text1[4]->text()).dinheiro;
    t.desconto = titulos::lerCampoTitulo(Campo::Desconto, Text1[5]->text()).dinheiro;
    t.obs = Text1[6]->text();
    return t;
}

// Checks run from blank fields to unchosen lists to values that do not read. The first failure
// shows one message, puts the focus on its field and stops before anything is written.
void Form_contas_pagar::gravar() {
    if (!podeAlterar()) return;
    Dialogs& d = app_.dialogs();
    // Number, launch date, description, count and value are required, and spaces alone count as
    // blank.
    for (int i = 0; i <= 4; ++i)
        if (Text1[i]->text().trimmed().isEmpty()) {
            d.warning(QStringLiteral("Preencha todos os campos obrigatórios"),
                      contas_pagar::titulo());
            Text1[i]->setFocus();
            return;
        }
    const struct {
        int lista;
        QString mensagem;
    } escolhas[] = {
        {0, QStringLiteral("Escolha um plano de contas")},
        {1, QStringLiteral("Escolha uma sub conta")},
        {2, QStringLiteral("Selecione o ") + Label1[4]->text()},
        {4, QStringLiteral("Selecione a forma de pagamento")},
    };
    // Entry 0 is the prompt and -1 an empty list, so both count as not chosen. The interval list
    // is not tested, because its first entry is already a valid choice.
    for (const auto& e : escolhas)
        if (Combo1[e.lista]->currentIndex() <= 0) {
            d.warning(e.mensagem, contas_pagar::titulo());
            Combo1[e.lista]->setFocus();
            return;
        }
    if (!editando_) {
        if (const auto recusa = titulos::validarNovo(Text1[1]->text(), Text1[4]->text(),
                                                     Text1[5]->text(), Text1[3]->text())) {
            d.warning(recusa->mensagem, contas_pagar::titulo());
            using Campo = titulos::Recusa::Campo;
            // Turns the refused field into its position in Text1; whatever is not date, value or
            // discount is taken as the instalment count.
            const int campo = recusa->campo == Campo::Data       ? 1
                              : recusa->campo == Campo::Valor    ? 4
                              : recusa->campo == Campo::Desconto ? 5
                                                                 : 3;
            Text1[campo]->setFocus();
            return;
        }
        // The grid holds the split of what is typed now.
        dividirParcelas();
    } else {
        // A due date typed over is checked here: the grid has no check on leaving a cell.
        for (int linha = 1; linha <= grid_parcelas->maxRows(); ++linha) {
            // Paid instalments are passed over, as Gravar_edicao does not send their dates either.
            if (grid_parcelas->text(linha, 8) == QLatin1String(titulos::kPago) ||
                contas_pagar::dataDigitada(grid_parcelas->text(linha, 3)).isValid())
                continue;
            d.warning(QStringLiteral("Vencimento da parcela %1 inválido: digite a data como "
                                     "dd/mm/aaaa.")
                          .arg(grid_parcelas->text(linha, 1)),
                      contas_pagar::titulo());
            grid_parcelas->setFocus();
            grid_parcelas->setActiveCell(linha, 3);
            return;
        }
    }
    // Both saves report their own failures, so a false result only has to stop here, with the
    // entry page still open.
    if (!(editando_ ? Gravar_edicao() : Gravar_financeiro())) return;
    // A title that came from a note ends the window's work; closeEvent then returns to "Estoque"
    // because of the same value.
    if (app_.state.nota_para_contas_pagar == QLatin1String("-1")) {
        close();
        return;
    }
    mostrarTituloGravado(Text1[0]->text());
}

// Saves the rows the user sees: gravar has just rebuilt the grid, and the instalments are read
// back from it instead of being split a second time.
bool Form_contas_pagar::Gravar_financeiro() {
    std::vector<titulos::Parcela> parcelas;
    for (int linha = 1; linha <= grid_parcelas->maxRows(); ++linha) {
        titulos::Parcela p;
        p.parcela = valorInteiro(grid_parcelas->text(linha, 1));
        p.valor = Money::readNumber(grid_parcelas->text(linha, 2));
        p.vencimento = contas_pagar::dataDigitada(grid_parcelas->text(linha, 3));
        parcelas.push_back(p);
    }
    titulos::Titulo t = tituloDaTela();
    // The count follows the rows really sent, whatever the field says.
    t.parcelamento = static_cast<int>(parcelas.size());
    try {
        // On an error indice_ keeps its old value, and the audit entry and message below are not
        // reached.
        indice_ = titulos::gravarNovo(app_.financeiro(), familia_, t, parcelas);
    } catch (const DbError& e) {
        falha(QStringLiteral("Gravar_financeiro"), e.message());
        return false;
    }
    gravar_auditoria(app_, QStringLiteral("Lançou ") + legenda() +
                               QStringLiteral(" ref. ao titulo ") + Text1[0]->text());
    app_.dialogs().info(QStringLiteral("Lançamento efetuado!"), contas_pagar::titulo());
    // With saving switched off, a second click cannot enter the same title twice.
    Command1[1]->setEnabled(false);
    return true;
}

bool Form_contas_pagar::Gravar_edicao() {
    std::vector<titulos::NovoVencimento> vencimentos;
    for (int linha = 1; linha <= grid_parcelas->maxRows(); ++linha) {
        if (grid_parcelas->text(linha, 8) == QLatin1String(titulos::kPago)) continue;
        titulos::NovoVencimento v{valorInteiro(grid_parcelas->text(linha, 1)),
                                  contas_pagar::dataDigitada(grid_parcelas->text(linha, 3)),
                                  {}};
        // Pairs the typed due date with the one read earlier for the same instalment number.
        // Without a match, lido keeps its empty initial value.
        for (const titulos::Parcela& p : parcelas_lidas_)
            if (p.parcela == v.parcela) v.lido = p.vencimento;
        vencimentos.push_back(v);
    }
    // Starting from Excluido means that, with no title read, nothing is written and the title is
    // treated as deleted.
    titulos::Gravacao r = titulos::Gravacao::Excluido;
    try {
        if (lido_)
            r = titulos::gravarEdicao(app_.financeiro(), familia_, *lido_, tituloDaTela(),
                                      vencimentos, app_.clock().today());
    } catch (const DbError& e) {
        falha(QStringLiteral("Gravar_edição"), e.message());
        return false;
    }
    if (r == titulos::Gravacao::Excluido) {
        tituloExcluido();
        return false;
    }
    // The title changed since it was read, so the edit is refused and Preencher_campos runs again.
    // Returning false keeps gravar from going on to the search page.
    if (r == titulos::Gravacao::Alterado) {
        app_.dialogs().warning(mensagemOutraMaquina(), contas_pagar::titulo());
        Preencher_campos();
        return false;
    }
    gravar_auditoria(app_, QStringLiteral("Edição no ") + legenda() +
                               QStringLiteral(" ref. ao titulo ") + Text1[0]->text());
    app_.dialogs().info(QStringLiteral("Edição concluida!"), contas_pagar::titulo());
    Command1[1]->setEnabled(false);
    Command1[4]->setEnabled(false);
    // The edit is over: the fields in this group are released and editando_ cleared, so a later
    // split is no longer blocked.
    liberarCabecalho(true);
    editando_ = false;
    return true;
}

// The number has to be in Text1[7] before the search runs, and the page is switched first because
// the search belongs to it.
void Form_contas_pagar::mostrarTituloGravado(const QString& numero) {
    Command1[3]->setText(QStringLiteral("&Sair"));
    Ir_pesquisar();
    Text1[7]->setText(numero);
    Pesquisar_financeiro();
    Text1[7]->setFocus();
}

// A spontaneous show comes from the window system, for example on restoring a minimised window;
// ativar must not run again then.
void Form_contas_pagar::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    if (!e->spontaneous()) ativar();
}

void Form_contas_pagar::ativar() {
    // The close is queued for the event loop, because the show event is still being handled at
    // this point.
    if (!carregado_) {
        // The databases could not be opened: the message was shown, the window goes.
        QTimer::singleShot(0, this, &QWidget::close);
        return;
    }
    RunState& s = app_.state;
    // A title arriving from a note can be typed and saved at once, and "&Novo" is disabled so that
    // its fields are not cleared.
    if (s.nota_para_contas_pagar == QLatin1String("-1")) {
        Command1[0]->setEnabled(false);
        habilitar(Command1[1], true);
        DesbloquearCampos();
    }
    if (s.modo_listagem_financeiro == -1) {
        // Used once: the next opening from "&Lançamentos" starts on the entry page.
        s.modo_listagem_financeiro = 0;
        Ir_pesquisar();
        Pesquisar_financeiro();
    }
    // Comes last so that nothing enabled by the steps above stays on for an operator who may not
    // change titles.
    if (!podeAlterar())
        for (QPushButton* b : {Command1[0], Command1[1], Command1[4], Command2[0], Command2[1]})
            b->setEnabled(false);
}

// The button's caption holds the state: with "Voltar" it goes back to the search page, and with
// any other text it closes the window. Changing that caption elsewhere changes what this method
// does.
void Form_contas_pagar::sair() {
    if (Command1[3]->text() != QLatin1String("Voltar")) {
        close();
        return;
    }
    Command1[3]->setText(QStringLiteral("&Sair"));
    Command1[5]->show();
    Command1[6]->show();
    Frame4->hide();
    Frame6->hide();
    // Showing Frame5 also hides the entry page, through eventFilter.
    Frame5->show();
    Command1[1]->setEnabled(false);
    Command1[4]->setEnabled(false);
    editando_ = false;
}

// The window is unloaded by name and the one to go back to is shown: "Estoque" after a note,
// "financ" otherwise. The run state's value is only read here, not reset.
void Form_contas_pagar::closeEvent(QCloseEvent* e) {
    e->accept();
    const bool repasse = app_.state.nota_para_contas_pagar == QLatin1String("-1");
    app_.windows().unload(contas_pagar::janela());
    app_.windows().show(repasse ? QStringLiteral("Estoque") : QStringLiteral("financ"));
}

bool Form_contas_pagar::eventFilter(QObject* objeto, QEvent* evento) {
    // ShowToParent and HideToParent follow explicit show and hide calls on Frame5 even while the
    // window itself is not visible. Plain Show and Hide would also come when the whole window
    // appears or disappears, and would flip the page flag wrongly.
    if (objeto == Frame5 &&
        (evento->type() == QEvent::ShowToParent || evento->type() == QEvent::HideToParent)) {
        pagina_pesquisa_ = evento->type() == QEvent::ShowToParent;
        entrada_->setVisible(!pagina_pesquisa_);
    } else if (evento->type() == QEvent::FocusIn || evento->type() == QEvent::FocusOut) {
        if (auto* campo = qobject_cast<QLineEdit*>(objeto)) {
            QPalette p = campo->palette();
            // The focused field turns pale yellow, and on leaving it takes the form's own base
            // colour again.
            p.setColor(QPalette::Base, evento->type() == QEvent::FocusIn
                                           ? QColor(255, 255, 192)
                                           : palette().color(QPalette::Base));
            campo->setPalette(p);
        }
    }
    // The events are only observed: they go on to the base class, so fields and frame keep their
    // normal behaviour.
    return QWidget::eventFilter(objeto, evento);
}

} // namespace kv
