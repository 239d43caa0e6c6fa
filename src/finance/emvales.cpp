/*
 * Runs the window where an employee's lines for one reference month are listed, edited, saved and
 * printed as a voucher. Listar reads the month into the grid and keeps two copies: lidas_, the
 * lines as stored, and mostradas_, the same lines as the grid shows them. A save goes through
 * conferir, which checks the cells, then linhasAGravar, which compares the grid with both copies,
 * and then regravar, which hands the result and lidas_ to regravarMes. Printing takes the same
 * path, with the voucher sent by a callback run before the commit. The two copies and the grid
 * must describe the same month, so limparVista empties them together.
 */
#include "finance/emvales.h"

#include "common/conflito.h"
#include "common/periodo.h"
#include "finance/entrada_funcionario.h"
#include "finance/lancamento.h"
#include "finance/vale.h"
#include "platform/ampulheta.h"
#include "platform/dialogs.h"
#include "platform/fonte_fixa.h"
#include "platform/grid.h"
#include "platform/impressora_texto.h"
#include "platform/window_registry.h"
#include "product/ficha_produto.h"
#include "startup/app.h"
#include "startup/utilities.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <stdexcept>

namespace kv {

namespace {

// Both the widget's object name and the key closeEvent gives the window registry to unload it.
const QString kJanelaEmvales = QStringLiteral("emvales");
// Rows of an empty view. Listar raises the number for a longer month and limparVista brings it
// back.
constexpr int kLinhas = 100;
constexpr int kColunasEmvales = 7;
// Numbered from 1, in the order of the captions montar gives grid1; a column moved in one place
// must move in the other, and the last value must stay equal to kColunasEmvales.
enum ColunaVale {
    ValeDescricao = 1,
    ValeData,
    ValeCreditos,
    ValeDebitos,
    ValeSaldo,
    ValePagoEm,
    ValeOk
};
// Background of a line already printed, which Listar also locks; other lines are white.
const QColor kImpressa(0, 255, 255);
const QColor kBranca(255, 255, 255);

// A voucher's blank lines after each copy; a mistyped item must not feed a printer for pages.
constexpr int kMaximoLinhasApos = 60;

// The cell the operator must mend, with the cursor in it.
void focarCelula(Grid* grade, int linha, int coluna) {
    grade->setActiveCell(linha, coluna);
    grade->setFocus(Qt::OtherFocusReason);
}

QFont fonteGrande() {
    QFont f;
    f.setPointSize(14);
    f.setBold(true);
    return f;
}

} // namespace

// The widgets must exist before carregar, which fills them and enables or disables them.
emvales::emvales(App& app, QWidget* parent) : QWidget(parent), app_(app) {
    setObjectName(kJanelaEmvales);
    setWindowTitle(QStringLiteral("Emissor de vales"));
    montar();
    carregar();
}

void emvales::montar() {
    auto* layout = new QGridLayout(this);

    Text5 = new QLineEdit(this);
    Text5->setObjectName(QStringLiteral("Text5"));
    Text5->setFont(fonteGrande());
    Text5->setMaxLength(7);
    Text5->setMinimumWidth(
        QFontMetrics(Text5->font()).horizontalAdvance(QStringLiteral("00/00000")));
    // The filter is how the window learns that focus entered or left the reference; eventFilter
    // does the work.
    Text5->installEventFilter(this);

    Combo1 = new QComboBox(this);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Combo1->setFont(fonteFixa(8.25));

    Label2 = new QLabel(this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setAutoFillBackground(true);
    QPalette amarelo = Label2->palette();
    amarelo.setColor(QPalette::Window, Qt::yellow);
    Label2->setPalette(amarelo);
    Label2->setMinimumWidth(60);
    Label3 = new QLabel(this);
    Label3->setObjectName(QStringLiteral("Label3"));

    Command2 = new QPushButton(QStringLiteral("Listar"), this);
    Command2->setObjectName(QStringLiteral("Command2"));

    auto* topo = new QHBoxLayout;
    topo->addWidget(new QLabel(QStringLiteral("Referência:"), this));
    topo->addWidget(Text5);
    topo->addWidget(new QLabel(QStringLiteral("Nome:"), this));
    topo->addWidget(Combo1, 1);
    topo->addWidget(Label2);
    topo->addWidget(new QLabel(QStringLiteral("Salário:"), this));
    topo->addWidget(Label3);
    topo->addWidget(Command2);
    layout->addLayout(topo, 0, 0, 1, 2);

    grid1 = criarGrade(this, QStringLiteral("grid1"),
                       {QStringLiteral("Descrição"), QStringLiteral("Data"),
                        QStringLiteral("Créditos"), QStringLiteral("Débitos"),
                        QStringLiteral("Saldo"), QStringLiteral("Pago em"), QStringLiteral("ok")},
                       kLinhas, {260, 90, 90, 90, 90, 140, 0});
    // Hidden, yet needed: it carries each line's printed mark from the listing back to the save.
    grid1->setColHidden(ValeOk, true);
    // The balance is written by recalcular alone, so typing there would be overwritten.
    grid1->setColLocked(ValeSaldo, true);
    for (int c : {ValeCreditos, ValeDebitos, ValeSaldo})
        grid1->setColAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    // Row order has meaning: the running balance follows it, the first row without a description
    // ends the lines, and linhasAGravar matches rows to the stored lines by position. Sorting
    // would break all three.
    grid1->setSortOnHeadingClick(false);
    // "," stays as typed: the amount reader takes "12,50" and "1.234,56", and a description
    // keeps its commas.
    // Amounts and dates take any key: a key swallowed would leave the cell empty without a word,
    // and saving names what is no amount or no date.
    layout->addWidget(grid1, 1, 0, 1, 2);

    grid2 =
        criarGrade(this, QStringLiteral("grid2"),
                   {QStringLiteral("Crédito"), QStringLiteral("Débito"), QStringLiteral("SALDO")},
                   1, {110, 110, 110});
    grid2->setEditable(false);
    grid2->setSortOnHeadingClick(false);
    for (int c = 1; c <= 3; ++c)
        grid2->setColAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    grid2->setMaximumHeight(70);
    // The three totals in full, beside the row number.
    grid2->setMinimumWidth(3 * 110 + 50);

    Text2 = new QLineEdit(this);
    Text2->setObjectName(QStringLiteral("Text2"));
    Text2->setFont(fonteGrande());
    Text2->setAlignment(Qt::AlignCenter);
    Text2->setMaxLength(10);
    Text2->installEventFilter(this);

    // The index is the button's identity, not its place: 0 saves, 1 closes, 2 saves and prints,
    // while the layout below puts them as 0, 2, 1.
    for (auto [i, texto] : {std::pair{0, "&Gravar"}, {1, "&Sair"}, {2, "Gravar e &Imprimir"}}) {
        Command1[i] = new QPushButton(QString::fromUtf8(texto), this);
        Command1[i]->setObjectName(QStringLiteral("Command1(%1)").arg(i));
    }

    auto* base = new QHBoxLayout;
    base->addWidget(grid2);
    base->addWidget(new QLabel(QStringLiteral("Data  pagamento"), this));
    base->addWidget(Text2);
    base->addStretch();
    base->addWidget(Command1[0]);
    base->addWidget(Command1[2]);
    base->addWidget(Command1[1]);
    layout->addLayout(base, 2, 0, 1, 2);

    // While resposta_sim_nao is 0 a change of the selected entry lists nothing; carregar relies on
    // this as it fills the box.
    connect(Combo1, &QComboBox::currentIndexChanged, this, [this] {
        if (resposta_sim_nao == 1) Listar();
    });
    connect(Command2, &QPushButton::clicked, this, [this] {
        if (!numeroDaEntrada(Combo1->currentText()).isEmpty()) Listar();
    });
    // Recalculates when the cursor leaves a cell of a real row; a previous row of 0 or less means
    // there was none to leave.
    connect(grid1, &Grid::currentCellChanged, this, [this](int, int, int anterior, int) {
        if (anterior > 0) recalcular();
    });
    connect(grid1, &Grid::cellChanged, this, [this] { recalcular(); });
    connect(Command1[0], &QPushButton::clicked, this, &emvales::gravar);
    connect(Command1[2], &QPushButton::clicked, this, &emvales::gravarEImprimir);
    connect(Command1[1], &QPushButton::clicked, this, &QWidget::close);
}

bool emvales::podeGravar() const {
    return podeGravarFicha(app_.state);
}

// Sets the window's starting state: rights, last used reference, payment date, employees and an
// empty view. If the employees cannot be read the error is shown and the box keeps only its
// prompt.
void emvales::carregar() {
    // A read-only operator neither saves nor prints: printing marks lines in the table.
    Command1[0]->setEnabled(podeGravar());
    Command1[2]->setEnabled(podeGravar());
    grid1->setEditable(podeGravar());
    Ampulheta ampulheta;
    // Adding the first item to an empty combo box selects it and signals the change, so listing
    // must be held back before any item goes in.
    resposta_sim_nao = 0;
    Text5->setText(lerReferenciaVales(app_));
    // A reference that does not read as a month leaves the payment date empty, and conferir then
    // asks for it where a line is to be saved.
    const std::optional<QDate> mes = mesDeReferencia(Text5->text());
    Text2->setText(mes ? dataPagamento(app_.clock().today(), *mes) : QString());
    Combo1->addItem(QStringLiteral("(Escolha um funcionário)"));
    try {
        Combo1->addItems(entradasFuncionariosAtivos(app_.mercado(), OrdemFuncionarios::Nome));
    } catch (const std::exception& e) {
        falha(QString::fromStdString(e.what()));
    }
    limparVista();
    resposta_sim_nao = 1;
}

void emvales::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    Combo1->setCurrentIndex(0);
    Combo1->setFocus();
}

// The registry drops this window before the finance window is shown in its place.
void emvales::closeEvent(QCloseEvent* e) {
    e->accept();
    app_.windows().unload(kJanelaEmvales);
    app_.windows().show(QStringLiteral("financ"));
}

// Entering the reference empties the view at once, so lines of the old month cannot be saved under
// a newly typed one; leaving it lists again. The events still go on to the widgets.
bool emvales::eventFilter(QObject* objeto, QEvent* evento) {
    if (objeto == Text5 && evento->type() == QEvent::FocusIn) {
        limparVista();
    } else if (objeto == Text5 && evento->type() == QEvent::FocusOut) {
        sairReferencia();
    } else if (objeto == Text2 && evento->type() == QEvent::FocusOut) {
        converterDataDaCaixa(app_.dialogs(), Text2);
    }
    return QWidget::eventFilter(objeto, evento);
}

// Normalises first, so that the text stored and the month listed come from the same reference. A
// failure to store it is reported but does not stop the listing.
void emvales::sairReferencia() {
    Text5->setText(normalizarReferencia(Text5->text()));
    QString erro;
    if (!gravarReferenciaVales(app_, Text5->text(), &erro)) falha(erro);
    if (!numeroDaEntrada(Combo1->currentText()).isEmpty()) Listar();
}

void emvales::limparVista() {
    // Both copies go with the rows: left behind, they would let linhasAGravar put stored lines of
    // another month in place of what is typed.
    lidas_.clear();
    mostradas_.clear();
    grid1->clear();
    grid1->setMaxRows(kLinhas);
    grid2->setRowTexts(1, {QStringLiteral("0.00"), QStringLiteral("0.00"), QStringLiteral("0.00")});
}

void emvales::aviso(const QString& texto) {
    app_.dialogs().message({texto,
                            QString::fromLatin1(kTituloPellaro),
                            Dialogs::Icon::None,
                            Dialogs::Buttons::Ok,
                            {}});
}

void emvales::falha(const QString& erro) {
    app_.dialogs().critical(QStringLiteral("Ocorreu o erro: ") + erro,
                            QString::fromLatin1(kTituloPellaro));
}

// Clears the view before checking anything, so a missing employee, a bad reference or a failed
// query never leaves the previous employee's lines under the new name.
void emvales::Listar() {
    const QString entrada = Combo1->currentText();
    // Set here and used by the saves, which therefore write to the employee last listed rather
    // than reading the box again.
    numero_funcionario = numeroDaEntrada(entrada);
    Label2->setText(numero_funcionario);
    const Money salario = salarioDaEntrada(entrada);
    Label3->setText(salario.toString());
    limparVista();
    if (numero_funcionario.isEmpty()) return;
    const std::optional<QDate> mes = mesDeReferencia(Text5->text());
    if (!mes) {
        aviso(QStringLiteral("INFORME A REFERÊNCIA COMO MM/AAAA."));
        return;
    }
    Ampulheta ampulheta;
    try {
        std::vector<LancamentoMes> linhas =
            lerMes(app_.mercado(), numero_funcionario.toLongLong(), *mes, podeGravar());
        // Copied before the salary line is proposed: for a month without lines lidas_ stays empty,
        // so the proposal counts as a new line and not as one already stored.
        lidas_ = linhas;
        if (linhas.empty())
            linhas.push_back({descricaoSalario(app_.state, *mes), {}, salario, {}, {}, {}});
        // A month longer than the view grows it: a row left out would be lost by the next save.
        grid1->setMaxRows(qMax(kLinhas, int(linhas.size())));
        int r = 0;
        for (const LancamentoMes& l : linhas) {
            ++r;
            grid1->setRowTexts(r, {l.descricao, l.data, l.credito.toString(), l.debito.toString(),
                                   QString(), l.pagoEm, l.registrado});
            // Any nonzero mark means printed. The whole row is then locked, since a voucher with
            // its contents has already been issued.
            const bool impressa = valorNumerico(l.registrado) != 0;
            grid1->setRowBackColor(r, impressa ? kImpressa : kBranca);
            for (int c = 1; c <= kColunasEmvales; ++c)
                grid1->setCellLocked(r, c, impressa);
        }
        recalcular();
        // Taken only after recalcular has rewritten the amounts in the grid's own form; taken
        // earlier, an untouched line could differ from its copy and be saved as if edited.
        mostradas_ = linhasDaVista();
        grid1->setActiveCell(r, ValeDebitos);
        grid1->setFocus();
    } catch (const std::exception& e) {
        // The wait cursor goes off before the message box opens.
        ampulheta.desligar();
        falha(QString::fromStdString(e.what()));
    }
}

// Gives the row of the first blank description, or maxRows() + 1 when none is blank. With
// descriptions in rows 1, 2 and 4 it gives 3, so row 4 lies outside the lines.
int emvales::fimDasLinhas() const {
    int r = 1;
    while (r <= grid1->maxRows() && !grid1->text(r, ValeDescricao).trimmed().isEmpty())
        ++r;
    return r;
}

// Rewrites readable amounts in one form and accumulates the balance downwards: a credit of 1000
// followed by debits of 200 and 50 shows 1000, 800 and 750. The totals row receives the final
// sums.
void emvales::recalcular() {
    // Every described line counts, one without amounts too; the first line without a
    // description ends the lines, as it ends what is saved.
    const int fim = fimDasLinhas();
    Money creditos;
    Money debitos;
    for (int r = 1; r < fim; ++r) {
        // A cell that is not an amount stays as typed and counts nothing; saving names it.
        const NumeroDigitado c = valorVale(r, ValeCreditos);
        const NumeroDigitado d = valorVale(r, ValeDebitos);
        creditos += c.dinheiro;
        debitos += d.dinheiro;
        if (c.ok()) grid1->setText(r, ValeCreditos, c.dinheiro.toString());
        if (d.ok()) grid1->setText(r, ValeDebitos, d.dinheiro.toString());
        grid1->setText(r, ValeSaldo, (creditos - debitos).toString());
    }
    // Rows past the end lose any balance left from when they had a description.
    for (int r = fim; r <= grid1->maxRows(); ++r)
        grid1->setText(r, ValeSaldo, QString());
    grid2->setRowTexts(1,
                       {creditos.toString(), debitos.toString(), (creditos - debitos).toString()});
}

// The caption passed along names the column in the error text that conferir shows when the cell is
// no amount.
NumeroDigitado emvales::valorVale(int linha, int coluna) const {
    // The column gives the sign: an amount typed is never negative.
    const QString campo =
        coluna == ValeCreditos ? QStringLiteral("Créditos") : QStringLiteral("Débitos");
    // The cells hold cents, as the voucher prints them.
    return valorLancamento(grid1->text(linha, coluna), campo);
}

// Row r becomes element r - 1. Unreadable amounts are not reported here, so a save must run
// conferir first.
std::vector<LancamentoMes> emvales::linhasDaVista() const {
    std::vector<LancamentoMes> linhas;
    const int fim = fimDasLinhas();
    for (int r = 1; r < fim; ++r)
        linhas.push_back({grid1->text(r, ValeDescricao), grid1->text(r, ValeData).trimmed(),
                          valorVale(r, ValeCreditos).dinheiro, valorVale(r, ValeDebitos).dinheiro,
                          grid1->text(r, ValePagoEm), grid1->text(r, ValeOk)});
    return linhas;
}

// Compares by position, only as far as all three lists reach: with 3 lines read and 5 in the view,
// the last 2 are taken as typed.
std::vector<LancamentoMes> emvales::linhasAGravar() const {
    std::vector<LancamentoMes> linhas = linhasDaVista();
    // A stored line the operator left as listed keeps what is stored: the cells show amounts in
    // cents and a missing text empty.
    const size_t iguais = qMin(qMin(linhas.size(), mostradas_.size()), lidas_.size());
    for (size_t i = 0; i < iguais; ++i)
        if (linhas[i] == mostradas_[i]) linhas[i] = lidas_[i];
    return linhas;
}

// Returns the month when the save may go ahead, with the payment date in *pagamento; otherwise
// nothing. Most refusals show a message and move the cursor, but a view with nothing to store is
// refused silently.
std::optional<QDate> emvales::conferir(QString* pagamento) {
    if (valorInteiro(numero_funcionario) == 0) {
        aviso(QStringLiteral("ESCOLHA UM FUNCIONÁRIO"));
        Combo1->setFocus();
        return std::nullopt;
    }
    if (grid1->text(1, ValeDescricao).trimmed().isEmpty()) return std::nullopt;
    // A month whose only line balances to nothing (a salary of 0 listed) has nothing to store.
    // With entries below it the month is saved: its lines end at the first without a
    // description, so an employee without a salary may still have vouchers.
    if (const NumeroDigitado c = valorVale(1, ValeCreditos), d = valorVale(1, ValeDebitos);
        fimDasLinhas() == 2 && c.ok() && d.ok() && c.dinheiro == d.dinheiro)
        return std::nullopt;
    *pagamento = converter_data(Text2->text().trimmed());
    if (pagamento->isEmpty()) {
        aviso(QStringLiteral("PRECISO DA DATA DE PAGAMENTO"));
        Text2->setFocus();
        return std::nullopt;
    }
    const std::optional<QDate> mes = mesDeReferencia(Text5->text());
    if (!mes) {
        aviso(QStringLiteral("INFORME A REFERÊNCIA COMO MM/AAAA."));
        Text5->setFocus();
        return std::nullopt;
    }
    // What lies below the first line without a description would not be saved.
    const int fim = fimDasLinhas();
    const auto foraDoMes = [&](const QDate& dia) {
        return dia.year() != mes->year() || dia.month() != mes->month();
    };
    // For a March reference paid in April, a line without a date is refused, because it would take
    // the April date, while a line dated in March passes.
    const std::optional<QDate> diaPagamento = dataDigitada(*pagamento);
    for (int r = 1; r < fim; ++r) {
        // An empty date takes the payment date; one that is no day is never replaced silently.
        const QString data = grid1->text(r, ValeData).trimmed();
        // The payment date is the line's date then, held to the same month.
        if (data.isEmpty() && (!diaPagamento || foraDoMes(*diaPagamento))) {
            aviso(QStringLiteral("DATA DE PAGAMENTO FORA DO MÊS DE REFERÊNCIA"));
            Text2->setFocus();
            return std::nullopt;
        }
        const std::optional<QDate> dia = dataLancamento(data);
        if (!data.isEmpty() && !dia) {
            aviso(QStringLiteral("DATA INVÁLIDA NA LINHA ") + QString::number(r));
            focarCelula(grid1, r, ValeData);
            return std::nullopt;
        }
        // The month is found by its lines' dates: a line of another month would leave the month
        // whose balance counts it.
        if (dia && foraDoMes(*dia)) {
            aviso(QStringLiteral("DATA FORA DO MÊS DE REFERÊNCIA NA LINHA ") + QString::number(r));
            focarCelula(grid1, r, ValeData);
            return std::nullopt;
        }
        for (int c : {ValeCreditos, ValeDebitos})
            if (const NumeroDigitado v = valorVale(r, c); !v.ok()) {
                aviso(v.erro);
                focarCelula(grid1, r, c);
                return std::nullopt;
            }
    }
    // The message names the gap, not the row holding text: with rows 1 and 2 described, row 3
    // blank and row 4 filled, it names row 3.
    for (int r = fim + 1; r <= grid1->maxRows(); ++r)
        for (int c : {ValeDescricao, ValeData, ValeCreditos, ValeDebitos, ValePagoEm})
            if (!grid1->text(r, c).trimmed().isEmpty()) {
                aviso(QStringLiteral("A LINHA %1 ESTÁ SEM DESCRIÇÃO.").arg(fim));
                grid1->setActiveCell(fim, ValeDescricao);
                return std::nullopt;
            }
    return mes;
}

// Returns true only when the month was stored. lidas_ goes along as the state the edits started
// from, which lets a change made elsewhere come back as Alterado.
bool emvales::regravar(std::vector<LancamentoMes>& linhas, const QDate& mes,
                       const QString& pagamento, const std::function<void()>& antesDeConfirmar) {
    Ampulheta ampulheta;
    try {
        switch (regravarMes(app_, numero_funcionario.toLongLong(), mes, pagamento, lidas_, linhas,
                            antesDeConfirmar)) {
        case GravacaoMes::Gravado:
            break;
        case GravacaoMes::SemDireito:
            return false;
        case GravacaoMes::Alterado:
            // The month is listed again from the database, so the edits in the view are dropped
            // and must be typed anew.
            ampulheta.desligar();
            aviso(mensagemOutraMaquina());
            Listar();
            return false;
        }
    } catch (const std::exception& e) {
        // A failed voucher arrives here too, thrown by the callback. The view is kept, so the
        // operator can try again without retyping.
        ampulheta.desligar();
        falha(QString::fromStdString(e.what()));
        return false;
    }
    // After a save lidas_ no longer matches the table, so the view is emptied and the month must
    // be listed again before further edits.
    limparVista();
    return true;
}

void emvales::gravar() {
    if (!podeGravar()) return;
    QString pagamento;
    const std::optional<QDate> mes = conferir(&pagamento);
    if (!mes) return;
    // Built only after conferir has accepted every amount, since linhasDaVista passes over the
    // errors.
    std::vector<LancamentoMes> linhas = linhasAGravar();
    regravar(linhas, *mes, pagamento, {});
}

// Saves the whole month but prints only the selected lines, which are stored with the printed
// mark.
void emvales::gravarEImprimir() {
    if (!podeGravar()) return;
    if (valorInteiro(numero_funcionario) != 0) resposta_sim_nao = 0;
    QString pagamento;
    const std::optional<QDate> mes = conferir(&pagamento);
    if (!mes) return;
    const std::optional<GridBlock> bloco = grid1->selectedBlock();
    const int fim = fimDasLinhas();
    if (!bloco || bloco->row < 1 || bloco->row >= fim) {
        aviso(QStringLiteral("SELECIONE A(S) LINHA(S) QUE DESEJA IMPRIMIR PELO SEU NÚMERO."));
        return;
    }
    // The voucher runs from the first selected line to the last, up to the last described one.
    const int primeira = bloco->row;
    // With lines ending at row 5 and rows 4 to 9 selected, rows 4 and 5 are printed.
    const int ultima = qMin(bloco->row2, fim - 1);
    for (int r = primeira; r <= ultima; ++r)
        if (valorNumerico(grid1->text(r, ValeOk)) != 0) {
            aviso(QStringLiteral("ATENÇÃO, UMA DA(S) LINHA(S) SELECIONADAS JÁ FOI IMPRESSA."));
            return;
        }
    // The marks are set on this copy, after stored lines have been put back into it, and not in
    // the grid: if printing fails, the grid still shows the lines as unprinted.
    std::vector<LancamentoMes> linhas = linhasAGravar();
    for (int r = primeira; r <= ultima; ++r)
        linhas[r - 1].registrado = QStringLiteral("1");
    const RunState& s = app_.state;
    const QString entrada = Combo1->currentText();
    // The voucher goes out before the commit, so that no line is stored as printed without it.
    auto imprimir = [&] {
        // Captures by reference, which holds because regravar runs before this method returns. The
        // lines are read when the callback runs, from the same vector given to regravarMes.
        DadosVale vale;
        vale.loja = s.item(1).trimmed();
        vale.numero = numero_funcionario;
        vale.entrada = entrada;
        vale.referencia = Text5->text();
        // The end is exclusive: rows 2 to 4 are elements 1, 2 and 3, from begin() + 1 up to
        // begin() + 4.
        vale.linhas.assign(linhas.begin() + (primeira - 1), linhas.begin() + ultima);
        vale.texto1 = s.item(24);
        vale.texto2 = s.item(25);
        // Held between 0 and 60: an item of -3 gives 0 and one of 250 gives 60.
        vale.linhasApos = qBound(0, valorInteiro(s.item(27)), kMaximoLinhasApos);
        QString erro;
        // Throwing is what stops the commit; regravar catches it and shows the printer's reason.
        if (!imprimirVale(app_.impressora(), vale, &erro))
            throw std::runtime_error(erro.toStdString());
    };
    regravar(linhas, *mes, pagamento, imprimir);
}

} // namespace kv
