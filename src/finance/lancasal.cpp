/*
 * Shows one employee's credits and debits for a fortnight, keeps their totals current, and saves
 * them with or without a printed receipt. Choosing a name or a calendar day leads to listar, which
 * reads the fortnight into the grid and records what was read; the save then turns the grid into a
 * GravacaoQuinzena and hands it to gravarQuinzena with a callback that prints and audits. Saving
 * depends on listada_ and tag_, both set by listar, and on totais_, which arredondamento must have
 * refreshed from the grid beforehand.
 */
#include "finance/lancasal.h"

#include "common/conflito.h"
#include "finance/entrada_funcionario.h"
#include "platform/ampulheta.h"
#include "platform/db.h"
#include "platform/fonte_fixa.h"
#include "platform/grid.h"
#include "platform/pesquisa_texto.h"
#include "product/ficha_produto.h"
#include "startup/app.h"
#include "startup/audit.h"
#include "startup/manutencao_diaria.h"
#include "startup/utilities.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>
#include <algorithm>
#include <stdexcept>

namespace kv {

namespace {

const QString kJanelaLancasal = QStringLiteral("lancasal");
const QString kPrompt = QStringLiteral("(escolha um funcionário)");
const QString kFormatoDataLancasal = QStringLiteral("dd/MM/yyyy");
const QString kEmitir = QStringLiteral("Emitir &Recibo e gravar");
const QString kSegundaVia = QStringLiteral("Emitir 2ªVia do &Recibo");
const QColor kBrancoLancasal{255, 255, 255};
const QColor kCianoClaro{0, 255, 255};

// Grid columns count from 1, so these values go straight to text and setText. The order must match
// the headings given to criarGrade and the list passed to setRowTexts.
enum ColunaSalario {
    SalarioDescricao = 1,
    SalarioData,
    SalarioCreditos,
    SalarioDebitos,
    SalarioRegistrado
};
// The least number of rows an unprinted fortnight shows: 3 lines read give 10 rows, 14 lines give
// 14. A printed one with 3 lines shows just 3.
constexpr int kLinhasGrade = 10;

// A failure inside the save's transaction that the operator must read; it undoes the save.
class FalhaRecibo : public std::runtime_error {
public:
    explicit FalhaRecibo(const QString& texto) : std::runtime_error(texto.toStdString()) {}
};

} // namespace

lancasal::lancasal(App& app, ProcessRunner& processos, QWidget* parent)
    : QWidget(parent), app_(app), processos_(processos) {
    setObjectName(kJanelaLancasal);
    setWindowTitle(QStringLiteral("Lançador de valores"));
    montarTela();
}

lancasal::~lancasal() {
    // A receipt still waiting for its pair goes out now; nobody is left to hear of a failure.
    if (contador_.contador_recibos() > 0) contador_.encerrar(app_.impressora(), nullptr);
}

// Builds the widgets, lays them out and connects them last, so that no slot runs while a widget it
// uses is still missing.
void lancasal::montarTela() {
    Combo1 = new QComboBox(this);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Combo1->setFont(fonteFixa(8));
    Combo1->setMinimumWidth(420);
    Label2 = new QLabel(this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label3 = new QLabel(this);
    Label3->setObjectName(QStringLiteral("Label3"));

    grid1 = criarGrade(this, QStringLiteral("grid1"),
                       {QStringLiteral("Descrição"), QStringLiteral("Data "),
                        QStringLiteral("Créditos"), QStringLiteral("Débitos"), QString()},
                       0, {230, 80, 70, 70});
    // The hidden column holds "1" for a registered line. linhasDaGrade and gravacao read the mark
    // back from there, so it has to travel with the row.
    grid1->setColHidden(SalarioRegistrado, true);
    grid1->setColAlignment(SalarioCreditos, Qt::AlignRight | Qt::AlignVCenter);
    grid1->setColAlignment(SalarioDebitos, Qt::AlignRight | Qt::AlignVCenter);
    grid1->setVirgulaComoPonto(true);
    // linhaAjuste_ and linhaAjusteGuardada_ are row numbers; sorting by a heading would leave them
    // pointing at other lines.
    grid1->setSortOnHeadingClick(false);
    // Every column in view beside the row numbers and the scroll bar.
    grid1->setMinimumWidth(230 + 80 + 70 + 70 + 60);

    Calendar1 = new QCalendarWidget(this);
    Calendar1->setObjectName(QStringLiteral("Calendar1"));
    Label5 = new QLabel(this);
    Label5->setObjectName(QStringLiteral("Label5"));
    QFont negrito = Label5->font();
    negrito.setBold(true);
    Label5->setFont(negrito);
    Label5->setAutoFillBackground(true);
    Label5->setStyleSheet(QStringLiteral("background-color: yellow;"));

    grid2 = criarGrade(this, QStringLiteral("grid2"),
                       {QString(), QStringLiteral("Entradas"), QStringLiteral("Saídas")}, 3,
                       {60, 80, 80});
    grid2->setText(2, 1, QStringLiteral("Ajuste"));
    grid2->setText(3, 1, QStringLiteral("TOTAL:"));
    grid2->setEditable(false);
    grid2->setSortOnHeadingClick(false);
    grid2->setColAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
    grid2->setColAlignment(3, Qt::AlignRight | Qt::AlignVCenter);
    // The totals grid grows with its columns: every total in view.
    grid2->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);

    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->installEventFilter(this);
    Check1 = new QCheckBox(QStringLiteral("Imprimir novamente"), this);
    Check1->setObjectName(QStringLiteral("Check1"));

    // The position in this list is the button's index, which the connections below and the
    // enabling in Form_Activate and listar rely on. The order on screen is set apart from it,
    // where the buttons join their layout.
    const QString titulos[] = {QStringLiteral("&Sair"), QStringLiteral("&Calculadora"), kEmitir,
                               QStringLiteral("&Gravar sem emitir recibo"),
                               QStringLiteral("Gravar, emitir recibo de &todos")};
    for (int i = 0; i < 5; ++i) {
        Command2[i] = new QPushButton(titulos[i], this);
        Command2[i]->setObjectName(QStringLiteral("Command2(%1)").arg(i));
    }

    auto* topo = new QHBoxLayout;
    topo->addWidget(new QLabel(QStringLiteral("Nomes:"), this));
    topo->addWidget(Combo1, 1);
    topo->addWidget(new QLabel(QStringLiteral("Salário:"), this));
    topo->addWidget(Label2);
    topo->addWidget(new QLabel(QStringLiteral("Quinz."), this));
    topo->addWidget(Label3);

    auto* direita = new QVBoxLayout;
    direita->addWidget(Calendar1);
    direita->addWidget(Label5);
    direita->addWidget(grid2);
    direita->addWidget(new QLabel(QStringLiteral("Data da emissão"), this));
    direita->addWidget(Text1);
    direita->addWidget(Check1);

    auto* meio = new QHBoxLayout;
    meio->addWidget(grid1, 1);
    meio->addLayout(direita);

    auto* botoes = new QHBoxLayout;
    for (int i : {2, 4, 3, 1, 0})
        botoes->addWidget(Command2[i]);

    auto* tudo = new QVBoxLayout(this);
    tudo->addLayout(topo);
    tudo->addLayout(meio, 1);
    tudo->addLayout(botoes);

    // activated fires for the operator's choice only, not for setCurrentIndex. Code that moves the
    // selection itself therefore has to call listar afterwards, as Form_Activate and
    // recibosDeTodos do.
    connect(Combo1, &QComboBox::activated, this, [this] { listar(); });
    connect(Calendar1, &QCalendarWidget::clicked, this, &lancasal::Calendar1_Click);
    connect(grid1, &Grid::currentCellChanged, this, [this] { arredondamento(); });
    connect(grid1, &Grid::cellChanged, this, [this] { arredondamento(); });
    connect(Command2[0], &QPushButton::clicked, this, &lancasal::sair);
    connect(Command2[1], &QPushButton::clicked, this, &lancasal::calculadora);
    connect(Command2[2], &QPushButton::clicked, this, &lancasal::emitirRecibo);
    connect(Command2[3], &QPushButton::clicked, this, &lancasal::gravarSemRecibo);
    connect(Command2[4], &QPushButton::clicked, this, &lancasal::recibosDeTodos);
}

// A spontaneous show comes from the window system, such as restoring a minimised window. Running
// Form_Activate then would go back to today and the prompt, and drop what was being typed.
void lancasal::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    if (!e->spontaneous()) Form_Activate();
}

// Closing by the window frame takes the same way out as "&Sair", so a pending receipt is ended and
// the stock window comes back.
void lancasal::closeEvent(QCloseEvent* e) {
    e->accept();
    sair();
}

// The event is passed on after the conversion: Text1 still needs its own focus-out handling.
bool lancasal::eventFilter(QObject* objeto, QEvent* evento) {
    if (objeto == Text1 && evento->type() == QEvent::FocusOut)
        converterDataDaCaixa(app_.dialogs(), Text1);
    return QWidget::eventFilter(objeto, evento);
}

// The one gate for the save buttons: a request to enable is combined with podeGravar_, so an
// operator without that right never gets them enabled through here.
void lancasal::habilitar(QPushButton* botao, bool sim) {
    botao->setEnabled(sim && podeGravar_);
}

void lancasal::falha(const QString& erro) {
    app_.dialogs().message({QStringLiteral("Ocorreu o erro: ") + erro,
                            QString::fromLatin1(kTituloPellaro),
                            Dialogs::Icon::Critical,
                            Dialogs::Buttons::Ok,
                            {}});
}

// Resets the window each time the program shows it: rights first, since habilitar reads
// podeGravar_, then today's date, the list of names and an empty listing.
void lancasal::Form_Activate() {
    podeGravar_ = podeGravarFicha(app_.state);
    Check1->setEnabled(podeGravar_);
    for (int i : {2, 3, 4})
        habilitar(Command2[i], true);
    grid1->setEditable(podeGravar_);

    const QDate hoje = app_.clock().today();
    Calendar1->setSelectedDate(hoje);
    dataEscolhida_ = hoje;
    Text1->setText(hoje.toString(kFormatoDataLancasal));
    try {
        app_.state.ano_2digitos = hoje.toString(QStringLiteral("yy"));
        preencher_meses(app_.state);
        legendaQuinzena();
        // The names are read before Combo1 is cleared, so a failed read leaves the entries it
        // already had.
        QStringList entradas =
            entradasFuncionariosAtivos(app_.mercado(), OrdemFuncionarios::Numero);
        std::sort(entradas.begin(), entradas.end(), antesNaOrdem);
        Combo1->clear();
        Combo1->addItem(kPrompt);
        Combo1->addItems(entradas);
    } catch (const std::exception& e) {
        falha(QString::fromStdString(e.what()));
    }
    // Row 0 is the prompt, so the listing that follows ends with an empty grid and nothing to
    // save.
    Combo1->setCurrentIndex(0);
    listar();
}

// Days 1 to 15 are the first fortnight and 16 onwards the second: 15/03/2024 is captioned
// "1ªQuinzena", 16/03/2024 "2ªQuinzena". Months count from 1 and the list from 0, so March is read
// at index 2; a list too short for the month leaves the name blank. dataEscolhida_ must be a valid
// date, as an invalid one has month 0.
void lancasal::legendaQuinzena() {
    const QStringList& meses = app_.state.nomes_meses;
    const int mes = dataEscolhida_.month();
    Label5->setText((dataEscolhida_.day() < 16 ? QStringLiteral("1ªQuinzena ")
                                               : QStringLiteral("2ªQuinzena ")) +
                    (mes <= meses.size() ? meses.at(mes - 1) : QString()) + QLatin1Char(' ') +
                    QString::number(dataEscolhida_.year()));
}

void lancasal::limparTotais(const QColor& cor) {
    for (int r = 1; r <= 3; ++r) {
        for (int c = 2; c <= 3; ++c)
            grid2->setText(r, c, QStringLiteral("0.00"));
        grid2->setRowBackColor(r, cor);
    }
}

// Rebuilds the whole view for the chosen name and dataEscolhida_, discarding anything typed and
// not saved. It first drops the state of the former listing, so that a failure halfway leaves the
// save buttons disabled and the adjustment rows forgotten.
void lancasal::listar() {
    Ampulheta ampulheta;
    // Clearing the cells takes their colours and locks with them.
    grid1->clear();
    grid1->setMaxRows(kLinhasGrade);
    limparTotais(kBrancoLancasal);
    // Grid rows start at 1, so 0 matches no row when linhasDaGrade and gravacao compare against
    // these.
    linhaAjuste_ = 0;
    linhaAjusteGuardada_ = 0;
    tag_.clear();
    // Until the fortnight is read, nothing may be saved over it.
    listada_ = false;
    Command2[2]->setText(kEmitir);
    Command2[2]->setEnabled(false);
    Command2[3]->setEnabled(false);
    // Index 0 is the prompt and -1 an empty box; neither names an employee, so both read as an
    // empty entry.
    const QString entrada = Combo1->currentIndex() > 0 ? Combo1->currentText() : QString();
    numero_funcionario_ = numeroDaEntrada(entrada);
    const Money salario = salarioDaEntrada(entrada);
    // Half the salary, to the cent, is shown as the fortnight's pay and passed to listarQuinzena:
    // 1500.00 gives 750.00.
    const Money meio = salario.dividedBy(2).rounded(2);
    Label2->setText(salario.toString());
    Label3->setText(meio.toString());
    try {
        app_.state.ano_2digitos = dataEscolhida_.toString(QStringLiteral("yy"));
        preencher_meses(app_.state);
        // toLongLong gives 0 for blank or non-numeric text as well. This way out leaves listada_
        // false and the totals at the 0.00 just written.
        if (numero_funcionario_.toLongLong() == 0) {
            grid1->setMaxRows(0);
            return;
        }
        // The listed fortnight and day are kept apart from dataEscolhida_, because Calendar1_Click
        // can move that date without listing again. Saving and receipts use the values kept here,
        // which always belong to the rows in the grid.
        quinzenaListada_ = quinzenaDe(dataEscolhida_);
        dataListagem_ = dataEscolhida_;
        legendaQuinzena();
        const ListagemQuinzena lista =
            listarQuinzena(app_.mercado(), numero_funcionario_.toLongLong(), meio, dataEscolhida_);
        const int linhas = int(lista.linhas.size());
        // A printed fortnight offers no empty line to type into.
        grid1->setMaxRows(lista.impressa ? linhas : std::max(linhas, kLinhasGrade));
        for (int i = 0; i < linhas; ++i) {
            const LinhaQuinzena& l = lista.linhas[size_t(i)];
            const int r = i + 1;
            grid1->setRowTexts(r, {l.descricao, l.data, l.credito.toString(), l.debito.toString(),
                                   l.registrado ? QStringLiteral("1") : QString()});
            grid1->setRowBackColor(r, l.registrado ? kCianoClaro : kBrancoLancasal);
            // A printed line is what the employee signed for: it stays as printed.
            for (int c = SalarioDescricao; c <= SalarioRegistrado; ++c)
                grid1->setCellLocked(r, c, l.registrado);
        }
        // The listing counts its lines from 0 and the grid from 1: index 2 becomes row 3, and -1
        // becomes 0, no row.
        linhaAjuste_ = lista.linhaAjuste + 1;
        linhaAjusteGuardada_ = lista.linhaAjusteGuardada + 1;
        // What was stored at the time of reading. gravacao sends both back with the save, and a
        // false from gravarQuinzena is reported as a change made on another machine.
        guardadas_ = lista.guardadas;
        ajusteLido_ = lista.ajusteLido;
        if (lista.impressa) {
            // Here the call matters for the colour: the figures are written again by
            // arredondamento below. tag_ at "1" makes the receipt button reprint instead of save,
            // and "&Gravar sem emitir recibo" stays disabled.
            limparTotais(kCianoClaro);
            tag_ = QStringLiteral("1");
            Command2[2]->setText(kSegundaVia);
        } else {
            habilitar(Command2[3], true);
        }
        habilitar(Command2[2], true);
        // Set after everything above has succeeded; an exception on the way leaves it false, and
        // the save methods then return at once.
        listada_ = true;
    } catch (const std::exception& e) {
        falha(QString::fromStdString(e.what()));
    }
    // linhaAjuste_ was set after the rows were filled, so the totals are worked out again now that
    // the adjustment row is known.
    arredondamento();
}

NumeroDigitado lancasal::valorSalario(int linha, int coluna) const {
    // The column gives the sign: an amount typed is never negative. One that does not read
    // counts nothing in the totals; saving names it.
    return lerNumeroDigitado(
        grid1->text(linha, coluna),
        {coluna == SalarioCreditos ? QStringLiteral("Créditos") : QStringLiteral("Débitos"),
         TipoNumero::Centavos});
}

// Takes every grid row, blank ones included, for the totals and the receipt. The last flag is
// false for the row in linhaAjuste_ alone, which sets it apart from the others in
// totalizarQuinzena.
std::vector<LinhaQuinzena> lancasal::linhasDaGrade() const {
    std::vector<LinhaQuinzena> linhas;
    for (int r = 1; r <= grid1->maxRows(); ++r)
        linhas.push_back(
            {grid1->text(r, SalarioDescricao), grid1->text(r, SalarioData).trimmed(),
             valorSalario(r, SalarioCreditos).dinheiro, valorSalario(r, SalarioDebitos).dinheiro,
             grid1->text(r, SalarioRegistrado) == QLatin1String("1"), r != linhaAjuste_});
    return linhas;
}

// Recomputes totais_ from the grid and shows it. recibo and gravacao read totais_ rather than
// adding up again, so the save methods call this first. The adjustment and the net total both
// stand under "Saídas"; their cells under "Entradas" keep the 0.00 from limparTotais.
void lancasal::arredondamento() {
    totais_ = totalizarQuinzena(linhasDaGrade());
    grid2->setText(1, 2, totais_.creditos.toString());
    grid2->setText(1, 3, totais_.debitos.toString());
    grid2->setText(2, 3, totais_.ajuste.toString());
    grid2->setText(3, 3, totais_.liquido.toString());
    // Amounts show whole, however many digits they take.
    for (int c : {SalarioCreditos, SalarioDebitos})
        grid1->alargarAoConteudo(c);
    for (int c : {2, 3})
        grid2->alargarAoConteudo(c);
}

// A click has two uses. With the cursor in the date cell of an unlocked row, the grid editable and
// the adjustment total not zero, the day is written into that cell; otherwise the click lists the
// fortnight of that day.
void lancasal::Calendar1_Click(const QDate& dia) {
    dataEscolhida_ = dia;
    legendaQuinzena();
    const int r = grid1->activeRow();
    if (!Money::readNumber(grid2->text(2, 3)).isZero() && grid1->activeCol() == SalarioData &&
        r > 0 && !grid1->isLocked(r, SalarioData) && grid1->isEditable()) {
        // Returning without listar matters here, as listing again would wipe the lines being
        // typed. The cursor moves on to the credit, ready for the amount.
        grid1->setText(r, SalarioData, dia.toString(kFormatoDataLancasal));
        grid1->setActiveCell(r, SalarioCreditos);
        return;
    }
    listar();
}

// Refuses only a blank box, and puts the focus there; the form of the date is dealt with when
// Text1 loses focus.
bool lancasal::temDataEmissao() {
    if (!Text1->text().trimmed().isEmpty()) return true;
    app_.dialogs().message({QStringLiteral("PRECISO DA DATA DE EMISSÃO"),
                            QString::fromLatin1(kTituloPellaro),
                            Dialogs::Icon::None,
                            Dialogs::Buttons::Ok,
                            {}});
    Text1->setFocus();
    return false;
}

// Builds the receipt from what is on screen, so it is right only while the grid shows the employee
// chosen in Combo1 and after arredondamento. The day is the first of the listed fortnight, not the
// day clicked.
ReciboSalario lancasal::recibo(bool segunda) const {
    const RunState& s = app_.state;
    ReciboSalario r;
    r.loja = s.item(1);
    r.funcionario = Combo1->currentText();
    r.numero = numero_funcionario_;
    r.dia = quinzenaListada_.inicio;
    r.segundaVia = segunda;
    r.linhas = linhasDaGrade();
    r.totais = totais_;
    r.texto1 = s.item(24);
    r.texto2 = s.item(25);
    r.linhasAntes = valorInteiro(s.item(26));
    r.linhasApos = valorInteiro(s.item(27));
    return r;
}

// A failure to print becomes an exception, because in a first receipt it has to reach
// gravarQuinzena and undo the save; in a second copy it just ends in the message.
void lancasal::imprimir(const ReciboSalario& r) {
    imprimirReciboSalario(app_.impressora(), r);
    QString erro;
    if (!contador_.contar(app_.impressora(), &erro)) throw FalhaRecibo(erro);
}

// Checks the grid and turns it into the batch to store. The first bad row stops it: the operator
// is told, the cursor goes to the cell at fault and nothing is returned, so the callers must give
// up the save.
std::optional<GravacaoQuinzena> lancasal::gravacao(bool comRecibo) {
    GravacaoQuinzena g;
    g.numero = numero_funcionario_.toLongLong();
    g.quinzena = quinzenaListada_;
    g.comRecibo = comRecibo;
    g.ajusteNovo = totais_.ajuste;
    g.guardadas = guardadas_;
    g.ajusteLido = ajusteLido_;
    for (int r = 1; r <= grid1->maxRows(); ++r) {
        const QString descricao = grid1->text(r, SalarioDescricao);
        // A row without a description stays out of the batch and is not checked further.
        if (descricao.trimmed().isEmpty()) continue;
        const bool ajuste = r == linhaAjuste_ || r == linhaAjusteGuardada_;
        // The carried rounding is found again by its description: no other line may take it.
        if (!ajuste && linhaDeAjuste(descricao)) {
            app_.dialogs().message({QStringLiteral("A DESCRIÇÃO AJUSTE É A DO ARREDONDAMENTO "
                                                   "LEVADO DE OUTRA QUINZENA: ESCREVA OUTRA NA "
                                                   "LINHA ") +
                                        QString::number(r),
                                    QString::fromLatin1(kTituloPellaro),
                                    Dialogs::Icon::None,
                                    Dialogs::Buttons::Ok,
                                    {}});
            grid1->setActiveCell(r, SalarioDescricao);
            return std::nullopt;
        }
        // A blank date takes the day the fortnight was listed with: listed from 20/03/2024, the
        // line gets 20/03/2024. Typed text goes through converter_data instead.
        QString data = grid1->text(r, SalarioData).trimmed();
        data = data.isEmpty() ? dataListagem_.toString(kFormatoDataLancasal) : converter_data(data);
        const QDate dia = QDate::fromString(data, kFormatoDataLancasal);
        // A line dated in another fortnight would be paid by this receipt and counted again in
        // that fortnight's list.
        const bool fora =
            dia.isValid() && (dia < quinzenaListada_.inicio || dia > quinzenaListada_.fim);
        if (data.isEmpty() || fora) {
            app_.dialogs().message({(fora ? QStringLiteral("DATA FORA DA QUINZENA NA LINHA ")
                                          : QStringLiteral("DATA INVÁLIDA NA LINHA ")) +
                                        QString::number(r),
                                    QString::fromLatin1(kTituloPellaro),
                                    Dialogs::Icon::None,
                                    Dialogs::Buttons::Ok,
                                    {}});
            grid1->setActiveCell(r, SalarioData);
            return std::nullopt;
        }
        // The normalised date goes back into the grid because the receipt is built from the grid
        // afterwards and should show the same date as the stored line.
        grid1->setText(r, SalarioData, data);
        const NumeroDigitado credito = valorSalario(r, SalarioCreditos);
        const NumeroDigitado debito = valorSalario(r, SalarioDebitos);
        if (!credito.ok() || !debito.ok()) {
            // When neither amount reads, the credit is named first; the debit's turn comes at the
            // next attempt.
            app_.dialogs().message({credito.ok() ? debito.erro : credito.erro,
                                    QString::fromLatin1(kTituloPellaro),
                                    Dialogs::Icon::None,
                                    Dialogs::Buttons::Ok,
                                    {}});
            grid1->setActiveCell(r, credito.ok() ? SalarioDebitos : SalarioCreditos);
            return std::nullopt;
        }
        // Saving with a receipt marks each line as registered; without one, a line keeps the mark
        // it was listed with. An adjustment row whose description was rewritten goes in as an
        // ordinary line.
        g.linhas.push_back({r, descricao, dia, credito.dinheiro, debito.dinheiro,
                            comRecibo || grid1->text(r, SalarioRegistrado) == QLatin1String("1"),
                            ajuste && linhaDeAjuste(descricao)});
        // Reached only if the row still has a description: blanking it skips the row above, and
        // the carried adjustment is then not consumed.
        if (r == linhaAjuste_) g.consomeAjuste = true;
    }
    return g;
}

// Reprints the listed fortnight without storing anything. The audit record follows a successful
// print, and recibosDeTodos asks for none.
bool lancasal::segundaVia(bool auditar) {
    try {
        imprimir(recibo(true));
    } catch (const std::exception& e) {
        falha(QString::fromStdString(e.what()));
        return false;
    }
    if (auditar)
        gravar_auditoria(app_, QStringLiteral("2ªvia salário p/nº") + numero_funcionario_ +
                                   QStringLiteral(" valor: ") + grid2->text(3, 3));
    return true;
}

// Issues the receipt of the employee listed: a reprint when tag_ is "1", otherwise save, print and
// audit together. The result tells recibosDeTodos whether to go on to the next name.
bool lancasal::reciboDoEscolhido(bool auditarSegundaVia) {
    arredondamento();
    if (tag_ == QLatin1String("1")) return segundaVia(auditarSegundaVia);
    const std::optional<GravacaoQuinzena> g = gravacao(true);
    if (!g) return false;
    const QString liquido = grid2->text(3, 3);
    try {
        // The callback prints before it audits, so a receipt that fails to print leaves no audit
        // record; either failure throws and undoes the stored lines. A false result is no error
        // but a fortnight changed meanwhile.
        if (!gravarQuinzena(app_.mercado(), *g, [&] {
                imprimir(recibo(false));
                if (!gravar_auditoria(app_, QStringLiteral("Recibo salário p/nº") +
                                                numero_funcionario_ + QStringLiteral(" valor: ") +
                                                liquido))
                    throw FalhaRecibo(QStringLiteral("auditoria não gravada"));
            })) {
            alteradaPorOutra();
            return false;
        }
    } catch (const std::exception& e) {
        falha(QString::fromStdString(e.what()));
        return false;
    }
    // Reads the fortnight back, so that the marks, the locks and the stored values kept for the
    // next save match what was just written.
    listar();
    return true;
}

void lancasal::emitirRecibo() {
    // Rights are asked again besides podeGravar_, which dates from the last Form_Activate while
    // the state may have changed since.
    if (!podeGravar_ || !podeGravarFicha(app_.state) || !listada_) return;
    if (!temDataEmissao()) return;
    reciboDoEscolhido(true);
}

// Stores the lines with no printing, so the callback only audits. A fortnight already printed is
// refused through tag_, even if the slot is reached with the button disabled.
void lancasal::gravarSemRecibo() {
    if (!podeGravar_ || !podeGravarFicha(app_.state) || !listada_ || !tag_.isEmpty()) return;
    arredondamento();
    const std::optional<GravacaoQuinzena> g = gravacao(false);
    if (!g) return;
    const QString liquido = grid2->text(3, 3);
    try {
        if (!gravarQuinzena(app_.mercado(), *g, [&] {
                if (!gravar_auditoria(app_, QStringLiteral("Somente gravação salário p/nº") +
                                                numero_funcionario_ + QStringLiteral(" valor: ") +
                                                liquido))
                    throw FalhaRecibo(QStringLiteral("auditoria não gravada"));
            })) {
            alteradaPorOutra();
            return;
        }
    } catch (const std::exception& e) {
        falha(QString::fromStdString(e.what()));
        return;
    }
    listar();
}

// Lists again after the warning: what was typed is lost, and the operator starts over from the
// values now stored.
void lancasal::alteradaPorOutra() {
    app_.dialogs().message({mensagemOutraMaquina(),
                            QString::fromLatin1(kTituloPellaro),
                            Dialogs::Icon::Warning,
                            Dialogs::Buttons::Ok,
                            {}});
    listar();
}

// Goes through the names in order, each with its own listing and its own save, and stops at the
// first failure. Receipts saved before that point stay saved.
void lancasal::recibosDeTodos() {
    if (!podeGravar_ || !podeGravarFicha(app_.state)) return;
    if (!temDataEmissao()) return;
    Ampulheta ampulheta;
    // Starts at 1 to pass over the prompt.
    for (int i = 1; i < Combo1->count(); ++i) {
        Combo1->setCurrentIndex(i);
        listar();
        if (!listada_) break;
        bool certo = true;
        // An employee already printed is skipped unless "Imprimir novamente" is ticked, so the run
        // can be repeated after a stop without printing the earlier receipts twice.
        if (tag_ == QLatin1String("1")) {
            if (Check1->isChecked()) certo = segundaVia(false);
        } else {
            certo = reciboDoEscolhido(false);
        }
        if (!certo) break;
    }
    // Runs after a stop as well, so a receipt held back for its pair is not left waiting.
    encerrarImpressao();
    Combo1->setCurrentIndex(0);
    listar();
}

// With no receipt counted there is nothing to end. emitirRecibo does not call this, so a single
// receipt may wait until recibosDeTodos, sair or the destructor ends the printing.
void lancasal::encerrarImpressao() {
    if (contador_.contador_recibos() == 0) return;
    QString erro;
    if (!contador_.encerrar(app_.impressora(), &erro)) falha(erro);
}

void lancasal::calculadora() {
    abrirCalculadora(app_, processos_, windowTitle());
}

// Printing is ended first, while the window can still report a failure. The stock window is shown
// before this one is unloaded, and unload comes last because nothing here may use the window after
// it.
void lancasal::sair() {
    encerrarImpressao();
    WindowRegistry& janelas = app_.windows();
    janelas.show(QStringLiteral("Estoque"));
    janelas.unload(kJanelaLancasal);
}

} // namespace kv
