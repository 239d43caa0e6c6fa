/*
 * Lists the payables of a period, lets them be edited, paid, deleted, printed or exported, and
 * keeps totals in a second grid. relendo() empties the screen, settles the period and calls
 * novapesquisa(), which fills grid1 and lidas_, the copies as read, found by the hidden key.
 * Cursor moves reach sairCelula(), which applies the column rules, asks for a paying account once
 * a row is marked OK and ends in gravar(). After a save, depoisDeGravar() and relerLinha() bring
 * copies and rows up to date. emRegra_ is raised while a rule works, so that sairCelula() ignores
 * cursor moves the rule makes.
 */
#include "finance/lstcpag.h"

#include "common/aguarde.h"
#include "common/excel_export.h"
#include "common/linhas_impressas.h"
#include "common/periodo.h"
#include "common/ver_nota.h"
#include "finance/contas.h"
#include "finance/despesas.h"
#include "finance/lancamento.h"
#include "finance/listagem_cpagar.h"
#include "finance/pagamento_cpagar.h"
#include "platform/ampulheta.h"
#include "platform/controles.h"
#include "platform/db.h"
#include "platform/numero_digitado.h"
#include "product/ficha_produto.h"
#include "startup/app.h"
#include "startup/utilities.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QShowEvent>
#include <QVBoxLayout>
#include <exception>

namespace kv {

namespace {

const QString kJanelaLstcpag = QStringLiteral("lstcpag");
const QString kTelaLstcpag = QStringLiteral("dd/MM/yyyy");
const QString kAtencao = QStringLiteral("ATENÇÃO. Ocorreu o erro: ");
const QString kErro = QStringLiteral("Ocorreu o erro: ");
// QBColor(15): a marked row waiting for its paying account.
const QColor kBrancoBrilhante(255, 255, 255);

QString tituloLstcpag() {
    return QString::fromLatin1(kTituloPellaro);
}

// Blanks alone count as empty, for each rule that asks whether a cell is filled.
bool preenchida(const Grid& g, int linha, int coluna) {
    return !g.text(linha, coluna).trimmed().isEmpty();
}

// Gathers a grid row as typed together with the payable as it was read. A key cell that is not a
// number gives 0, and a key absent from lidas gives a default CpagarLido, not an error.
LinhaCpagar linhaDaGrade(const Grid& g, int r, const QHash<qint64, CpagarLido>& lidas) {
    LinhaCpagar l;
    l.chave = g.text(r, kColChave).trimmed().toLongLong();
    l.vencimento = g.text(r, kColVencimento);
    l.descricao = g.text(r, kColDescricao);
    l.documento = g.text(r, kColDocumento);
    l.valor = g.text(r, kColValor);
    l.pagamento = g.text(r, kColPagamento);
    l.valor_pago = g.text(r, kColValorPago);
    l.ok = g.text(r, kColOk);
    l.linha = r;
    l.lido = lidas.value(l.chave);
    return l;
}

} // namespace

// Builds the filters, both grids and the buttons, wires them and loads the two lists. Handlers
// that query or store run inside protegido(), so a failure ends in a message and not in an
// exception leaving a Qt slot.
lstcpag::lstcpag(App& app, ProcessRunner& processos, QWidget* parent)
    : QWidget(parent), app_(app), processos_(processos) {
    setObjectName(kJanelaLstcpag);
    setWindowTitle(QStringLiteral("Listagem Geral de Contas a Pagar"));
    auto* layout = new QVBoxLayout(this);

    auto* filtros = new QGridLayout;
    // All four boxes get the filter, but eventFilter() acts on the first three only; the
    // description box keeps its plain behaviour.
    for (int i = 0; i < 4; ++i) {
        Text1[size_t(i)] = controle<QLineEdit>(this, QStringLiteral("Text1(%1)").arg(i));
        Text1[size_t(i)]->installEventFilter(this);
    }
    filtros->addWidget(new QLabel(QStringLiteral("Período"), this), 0, 0);
    filtros->addWidget(Text1[0], 0, 1);
    filtros->addWidget(new QLabel(QStringLiteral("até"), this), 0, 2);
    filtros->addWidget(Text1[1], 0, 3);
    Combo2 = controle<QComboBox>(this, QStringLiteral("Combo2"));
    filtros->addWidget(new QLabel(QStringLiteral("Contabilidade : "), this), 1, 0);
    filtros->addWidget(Text1[2], 1, 1, 1, 3);
    filtros->addWidget(Combo2, 1, 4);
    filtros->addWidget(new QLabel(QStringLiteral("Descrição ou parte dela:"), this), 2, 0);
    filtros->addWidget(Text1[3], 2, 1, 1, 3);
    Command2 =
        controle<QPushButton>(this, QStringLiteral("Command2"), QStringLiteral("&Listar agora"));
    filtros->addWidget(Command2, 2, 4);
    Combo1 = controle<QComboBox>(this, QStringLiteral("Combo1"));
    filtros->addWidget(new QLabel(QStringLiteral("Contas de saída"), this), 0, 5);
    filtros->addWidget(Combo1, 1, 5);
    layout->addLayout(filtros);

    Label4 = controle<QLabel>(this, QStringLiteral("Label4"));
    layout->addWidget(Label4);
    Label1[2] = controle<QLabel>(this, QStringLiteral("Label1(2)"),
                                 QStringLiteral("Duplo clique na linha desejada para abrir a nota "
                                                "fiscal"));
    Label1[2]->setStyleSheet(QStringLiteral("background-color: #FFFF00; color: #000000;"));
    Label1[0] =
        controle<QLabel>(this, QStringLiteral("Label1(0)"),
                         QStringLiteral("Para ordenar, clique no título da coluna desejada."));
    Label1[0]->setStyleSheet(QStringLiteral("background-color: #C00000; color: #FFFFFF;"));
    for (QLabel* l : {Label1[2], Label1[0]}) {
        l->setAlignment(Qt::AlignCenter);
        layout->addWidget(l);
    }

    grid1 = criarGrade(this, QStringLiteral("grid1"),
                       {QStringLiteral("Dt.Vencimento"), QStringLiteral("Descrição"),
                        QStringLiteral("Contabilidade"), QStringLiteral("Valor "),
                        QStringLiteral("Dt. Pagamento"), QStringLiteral("Valor Pago"),
                        QStringLiteral("OK"), QString(), QString(),
                        QStringLiteral("Conta de Saída"), QString(), QString()},
                       0, {95, 300, 160, 80, 95, 80, 30, 0, 0, 90, 12, 0});
    // A hidden column can still matter: kColChave is what ties a row to its copy in lidas_ after
    // sorting or deleting.
    for (int c : {int(kColChave8), int(kColVazia), int(kColChave)})
        grid1->setColHidden(c, true);
    for (int c : {int(kColValor), int(kColValorPago)})
        grid1->setColAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    grid1->setVirgulaComoPonto(true);
    // OK is a one-character mark, and any character that is not blank counts as marked.
    grid1->setPreparaEditor([](QLineEdit* editor, int coluna) {
        if (coluna == kColOk) editor->setMaxLength(1);
    });
    // A read-only operator looks, prints and exports.
    grid1->setEditable(podeGravarFicha(app_.state));
    layout->addWidget(grid1, 1);

    auto* rodape = new QHBoxLayout;
    // novapesquisa(), CALCULAR() and imprimir() address this panel by row number: rows 1 to 3 hold
    // the totals, row 4 the future entries and rows 5 to 11 seven single days.
    grid2 = criarGrade(this, QStringLiteral("grid2"), {QString(), QString()}, 12, {260, 130});
    grid2->horizontalHeader()->hide();
    grid2->setColAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
    // Sorting would move the captions and values away from the row numbers the code writes to.
    grid2->setSortOnHeadingClick(false);
    // The whole panel stays in sight, its twelve rows without a scroll bar.
    grid2->setMinimumHeight(grid2->verticalHeader()->defaultSectionSize() * 12 + 4);
    const char* const legendas[] = {"Total Geral R$", "Total Selecionado R$", "Total a Pagar R$",
                                    "Lançamentos futuros até"};
    for (int r = 1; r <= 4; ++r)
        grid2->setText(r, 1, QString::fromUtf8(legendas[r - 1]));
    for (int r = 5; r <= 11; ++r)
        grid2->setText(r, 1, QStringLiteral("Lançamentos para o dia"));
    rodape->addWidget(grid2, 1);

    auto* botoes = new QGridLayout;
    Command3 =
        controle<QPushButton>(this, QStringLiteral("Command3"), QStringLiteral("&Recalcular"));
    Command4 = controle<QPushButton>(this, QStringLiteral("Command4"),
                                     QStringLiteral("Lançar &contas a pagar"));
    // The number is the button's slot in Command1, not its place on screen; slots 1 and 4 get no
    // button here.
    const std::pair<int, const char*> nomes[] = {{6, "Enviar para e&xcel"},
                                                 {3, "&Gravar Alterações"},
                                                 {2, "&Excluir"},
                                                 {0, "&Imprimir"},
                                                 {5, "&Sair"}};
    for (const auto& [i, texto] : nomes)
        Command1[size_t(i)] = controle<QPushButton>(this, QStringLiteral("Command1(%1)").arg(i),
                                                    QString::fromUtf8(texto));
    Command1[0]->setToolTip(QStringLiteral("Impressão de toda a tabela"));
    botoes->addWidget(Command3, 0, 0);
    botoes->addWidget(Command4, 0, 1);
    botoes->addWidget(Command1[6], 1, 0);
    botoes->addWidget(Command1[3], 1, 1);
    botoes->addWidget(Command1[2], 2, 0);
    botoes->addWidget(Command1[0], 2, 1);
    botoes->addWidget(Command1[5], 3, 1);
    rodape->addLayout(botoes);
    layout->addLayout(rodape);

    connect(Command2, &QPushButton::clicked, this, [this] { protegido([this] { relendo(); }); });
    connect(Command3, &QPushButton::clicked, this, [this] { protegido([this] { CALCULAR(); }); });
    connect(Command4, &QPushButton::clicked, this, [this] {
        protegido([this] { app_.windows().showModal(QStringLiteral("CNTPAGAR")); });
    });
    connect(Command1[6], &QPushButton::clicked, this, [this] { protegido([this] { pexcel(); }); });
    connect(Command1[3], &QPushButton::clicked, this,
            [this] { protegido([this] { gravaralteracoes(); }); });
    connect(Command1[2], &QPushButton::clicked, this, [this] { protegido([this] { excluir(); }); });
    connect(Command1[0], &QPushButton::clicked, this,
            [this] { protegido([this] { imprimir(); }); });
    connect(Command1[5], &QPushButton::clicked, this, [this] { sair(); });
    // The search reads Text1[2], not Combo2, so a choice is copied over. activated is emitted only
    // for a choice by the operator, which is why the first item is copied by hand when the list is
    // loaded below.
    connect(Combo2, &QComboBox::activated, this,
            [this](int i) { Text1[2]->setText(Combo2->itemText(i)); });
    connect(Combo1, &QComboBox::activated, this, [this] { protegido([this] { combo1Click(); }); });
    connect(grid1, &Grid::cellDoubleClicked, this, [this](int linha, int coluna) {
        protegido([this, linha, coluna] { duploClique(linha, coluna); });
    });
    // The cell being left is passed along with the row being entered; sairCelula() has no use for
    // the new column.
    connect(grid1, &Grid::currentCellChanged, this,
            [this](int linha, int, int linhaAntiga, int colunaAntiga) {
                protegido([&] { sairCelula(linhaAntiga, colunaAntiga, linha); }, kAtencao);
            });
    // Enter in the paying account stores the row, as leaving that cell within the row does.
    grid1->setAoEnter([this](int linha, int coluna) {
        if (coluna == kColContaSaida)
            protegido([&] { sairCelula(linha, coluna, linha); }, kAtencao);
    });
    // Answers true even when a rule refused the content: the operator learns of it by a message,
    // not by the return value.
    grid1->setAoSairDaCelula([this](int linha, int coluna) {
        protegido([&] { sairCelula(linha, coluna, linha); }, kAtencao);
        return true;
    });

    // Deleting and saving are switched off here, and the methods behind both buttons check the
    // permission again.
    if (!podeGravarFicha(app_.state)) {
        Command1[2]->setEnabled(false);
        Command1[3]->setEnabled(false);
    }
    Ampulheta ampulheta;
    try {
        Combo2->addItem(QString::fromLatin1(kTodasContas));
        Combo2->addItems(itensDespesas(app_.mercado()));
        Combo2->setCurrentIndex(0);
        Text1[2]->setText(Combo2->itemText(0));
        // Each item is the number padded to 5, a blank and 20 characters of description, so
        // account 7 starts with four blanks and "7". combo1Click() takes the number back from the
        // first 5 characters, so the two widths must agree.
        for (const Conta& c : todasAsContas(app_.mercado()))
            Combo1->addItem(QString::number(numeroDaConta(c.codigo)).rightJustified(5) +
                            QLatin1Char(' ') +
                            c.descricao.leftJustified(20, QLatin1Char(' '), true));
    } catch (const std::exception&) {
        // A store without these tables opens with empty lists, as the loading skipped errors.
    }
    // Also true when the loading failed before the first account was added.
    semContas_ = Combo1->count() == 0;
    if (!semContas_) Combo1->setCurrentIndex(0);
    resize(1000, 680);
}

// Waits until the window is shown before refusing to start without accounts. Spontaneous shows,
// which come from the window system, are passed over, and semContas_ is lowered before the dialog
// so that a second show does not repeat it.
void lstcpag::showEvent(QShowEvent* evento) {
    QWidget::showEvent(evento);
    if (!semContas_ || evento->spontaneous()) return;
    semContas_ = false;
    app_.dialogs().message({QStringLiteral("Não posso iniciar esta rotina porque nenhuma CONTA de "
                                           "entrada ou saída existe."),
                            tituloLstcpag(),
                            Dialogs::Icon::None,
                            Dialogs::Buttons::Ok,
                            {}});
    sair();
}

void lstcpag::closeEvent(QCloseEvent* evento) {
    evento->accept();
    WindowRegistry& janelas = app_.windows();
    janelas.unload(QStringLiteral("aguarde"));
    janelas.unload(kJanelaLstcpag);
    janelas.show(QStringLiteral("Estoque"));
}

// Takes the same steps as closeEvent(), for callers that have no event to accept.
void lstcpag::sair() {
    WindowRegistry& janelas = app_.windows();
    janelas.unload(QStringLiteral("aguarde"));
    janelas.unload(kJanelaLstcpag);
    janelas.show(QStringLiteral("Estoque"));
}

// Runs a handler and turns its exceptions into messages. DbError supplies its own text through
// message(), while what() of the others is decoded from the local 8-bit encoding. The prefix
// decides how mostrarErro() presents the failure.
void lstcpag::protegido(const std::function<void()>& acao, const QString& prefixo) {
    try {
        acao();
    } catch (const DbError& e) {
        mostrarErro(prefixo, e.message());
    } catch (const std::exception& e) {
        mostrarErro(prefixo, QString::fromLocal8Bit(e.what()));
    }
}

// An empty prefix gives a critical message with the standard wording; any other gives a warning
// that starts with the prefix. The cursor rules pass kAtencao, while gravaralteracoes() and
// excluir() pass an empty one.
void lstcpag::mostrarErro(const QString& prefixo, const QString& erro) {
    if (prefixo.isEmpty())
        app_.dialogs().critical(kErro + erro, tituloLstcpag());
    else
        app_.dialogs().warning(prefixo + erro, tituloLstcpag());
}

// Entering the first period box clears the previous listing, and entering the account box puts
// back the choice of all accounts. Key presses in these three boxes go through
// substituirProposta() with one flag per box, which LIMPAR() resets. The two period boxes are
// settled when the cursor leaves them.
bool lstcpag::eventFilter(QObject* objeto, QEvent* evento) {
    for (int i = 0; i < 3; ++i) {
        QLineEdit* campo = Text1[size_t(i)];
        if (objeto != campo) continue;
        if (evento->type() == QEvent::FocusIn) {
            if (i == 0) LIMPAR();
            if (i == 2) Text1[2]->setText(QString::fromLatin1(kTodasContas));
        } else if (evento->type() == QEvent::KeyPress) {
            substituirProposta(*campo, *static_cast<QKeyEvent*>(evento), preenchida_[size_t(i)]);
        } else if (evento->type() == QEvent::FocusOut && i < 2) {
            protegido([this, i] { normalizarPeriodo(i); });
        }
    }
    return QWidget::eventFilter(objeto, evento);
}

// A box that is empty after converterDataDaCaixa() is filled from primeiroVencimento() for the
// start or ultimoVencimento() for the end, so a blank period widens to the dates on file. When
// these return nothing, the box stays empty.
void lstcpag::normalizarPeriodo(int indice) {
    QLineEdit* campo = Text1[size_t(indice)];
    converterDataDaCaixa(app_.dialogs(), campo);
    if (!campo->text().isEmpty()) return;
    const std::optional<QDate> d =
        indice == 0 ? primeiroVencimento(app_.mercado()) : ultimoVencimento(app_.mercado());
    if (d) campo->setText(d->toString(kTelaLstcpag));
}

// Empties the grid, the copies and the value column of the panel; the period boxes keep their
// text. emRegra_ is up while the rows go, so a cursor move caused by that runs no rule.
void lstcpag::LIMPAR() {
    emRegra_ = true;
    grid1->clear();
    grid1->setMaxRows(0);
    lidas_.clear();
    emRegra_ = false;
    for (int r = 1; r <= grid2->maxRows(); ++r)
        grid2->setText(r, 2, QString());
    preenchida_ = {};
}

void lstcpag::relendo() {
    LIMPAR();
    // The period as leaving its boxes leaves it, also when the cursor never was in them.
    normalizarPeriodo(0);
    normalizarPeriodo(1);
    novapesquisa();
}

// Queries with the filter as the boxes hold it and fills both grids. Text that dataDigitada()
// cannot read as a date enters the filter as a null QDate.
void lstcpag::novapesquisa() {
    Ampulheta ampulheta;
    FiltroCpagar filtro;
    filtro.de = dataDigitada(Text1[0]->text()).value_or(QDate());
    filtro.ate = dataDigitada(Text1[1]->text()).value_or(QDate());
    filtro.conta = Text1[2]->text();
    filtro.descricao = Text1[3]->text();
    const PesquisaCpagar p = kv::novapesquisa(app_.mercado(), filtro);
    // The copies are replaced before the rows are written, so no row on screen is left without the
    // copy that saving and deleting look up.
    lidas_.clear();
    for (const CpagarLido& l : p.lidas)
        lidas_.insert(l.chave, l);
    // Nothing found: the method ends without writing to the panel, whose values LIMPAR() has
    // already blanked when the call comes from relendo().
    if (p.linhas.empty()) {
        grid1->clear();
        grid1->setMaxRows(0);
        ampulheta.desligar();
        app_.dialogs().warning(QStringLiteral("Movimento não existente."), tituloLstcpag());
        return;
    }
    {
        // The enclosing block ends progresso before the totals are worked out.
        Progresso progresso(app_, qint64(p.linhas.size()));
        grid1->setMaxRows(int(p.linhas.size()));
        for (int r = 1; r <= int(p.linhas.size()); ++r) {
            grid1->setRowTexts(r, p.linhas[size_t(r) - 1]);
            progresso.avancar();
        }
    }
    // Day i goes to row 5 + i: index 0 to row 5 and index 6 to row 11.
    for (int i = 0; i < 7; ++i) {
        const PrevisaoDia& d = p.dias[size_t(i)];
        grid2->setText(5 + i, 1,
                       QStringLiteral("Lançamentos para o dia ") + d.dia.toString(kTelaLstcpag));
        grid2->setText(5 + i, 2, d.total.toString());
    }
    grid2->setText(4, 1,
                   QStringLiteral("De ") + p.inicioFuturo.toString(kTelaLstcpag) +
                       QStringLiteral(" até ") + p.fimFuturo.toString(kTelaLstcpag));
    grid2->setText(4, 2, p.futuro.toString());
    // Needs the rows in place, because the totals are taken from the text of the grid.
    CALCULAR();
    // Placing the cursor on the first cell is not the operator leaving a cell, so the rules are
    // held off.
    emRegra_ = true;
    grid1->setActiveCell(1, 1);
    emRegra_ = false;
    grid1->setFocus();
}

// Works from the text on screen, so edits not yet saved count in the totals. Every row is passed,
// along with the first and last row of the range that faixaImpressa() reports, and the results go
// to rows 1 to 3 of the panel.
void lstcpag::CALCULAR() {
    std::vector<ValoresLinhaCpagar> linhas;
    linhas.reserve(size_t(grid1->maxRows()));
    for (int r = 1; r <= grid1->maxRows(); ++r)
        linhas.push_back(
            {grid1->text(r, kColValor), grid1->text(r, kColValorPago), grid1->text(r, kColOk)});
    const FaixaImpressa faixa = faixaImpressa(*grid1);
    const TotaisCpagar t = calcularTotais(linhas, faixa.primeira, faixa.ultima);
    grid2->setText(1, 2, totalNoPainel(t.geral));
    grid2->setText(2, 2, totalNoPainel(t.selecionado));
    grid2->setText(3, 2, totalNoPainel(t.a_pagar));
}

// Sends every row that has a key, edited or not, in one call. An error is shown here only when no
// row has to be read again; otherwise depoisDeGravar() shows it, so the operator gets one message
// and not two.
void lstcpag::gravaralteracoes() {
    if (!podeGravarFicha(app_.state)) return;
    QList<LinhaCpagar> linhas;
    for (int r = 1; r <= grid1->maxRows(); ++r) {
        const QString chave = grid1->text(r, kColChave).trimmed();
        if (chave.isEmpty()) continue;
        linhas << linhaDaGrade(*grid1, r, lidas_);
    }
    if (linhas.isEmpty()) return;
    Ampulheta ampulheta;
    const ResultadoCpagar r = alterarContasPagar(app_, linhas);
    ampulheta.desligar();
    if (!r.ok && r.reler == 0) mostrarErro({}, r.erro);
    depoisDeGravar(r);
}

// Replaces the copies of what was stored, so the next save starts from the current content and not
// from what was first read. reler holds the key of a row to read again, and 0 means there is none.
void lstcpag::depoisDeGravar(const ResultadoCpagar& r) {
    for (const CpagarLido& l : r.gravadas)
        lidas_.insert(l.chave, l);
    if (r.reler == 0) return;
    app_.dialogs().warning(r.erro, tituloLstcpag());
    if (const int linha = linhaDaChave(r.reler); linha > 0) relerLinha(linha, r.reler);
}

// Replaces a row by what is stored now, or removes it when the payable is gone. The rollback
// restores the former value of emRegra_ and not plain false, which matters when gravar() comes
// here from inside sairCelula(), whose own guard must stay up.
void lstcpag::relerLinha(int linha, qint64 chave) {
    const QScopedValueRollback regra(emRegra_, true);
    if (const std::optional<CpagarLido> l = lerContaPagar(app_.mercado(), chave)) {
        lidas_.insert(chave, *l);
        grid1->setRowTexts(linha, celulasCpagar(*l));
        // Takes off the white that marks a row as already sent to its paying account, so the row
        // can be marked again.
        grid1->setRowBackColor(linha, QColor());
        return;
    }
    lidas_.remove(chave);
    grid1->deleteRows(linha);
    grid1->setMaxRows(grid1->maxRows() - 1);
}

// Searches the rows themselves because sorting changes their positions. Rows count from 1, which
// leaves 0 free to mean not found.
int lstcpag::linhaDaChave(qint64 chave) const {
    for (int r = 1; r <= grid1->maxRows(); ++r)
        if (grid1->text(r, kColChave).trimmed().toLongLong() == chave) return r;
    return 0;
}

// Deletes the payable under the cursor after a confirmation. A payable changed meanwhile is only
// refreshed, and a failure leaves the grid as it is. One that was deleted now or was already gone
// leaves both the grid and lidas_.
void lstcpag::excluir() {
    const int linha = grid1->currentRow();
    if (linha < 1 || linha > grid1->maxRows()) {
        app_.dialogs().warning(QStringLiteral("Selecione uma linha para alterar."),
                               tituloLstcpag());
        CALCULAR();
        return;
    }
    if (!podeGravarFicha(app_.state)) return;
    if (!app_.dialogs().ask(QStringLiteral("Confirma a EXCLUSÃO deste lançamento?"),
                            tituloLstcpag(), Dialogs::Icon::Warning))
        return;
    // Column and key are read while the row still exists; the cursor returns to that column once
    // the row has gone.
    const int coluna = grid1->activeCol();
    const qint64 chave = grid1->text(linha, kColChave).toLongLong();
    ResultadoExclusao r;
    {
        Ampulheta ampulheta;
        r = excluirContaPagar(app_, lidas_.value(chave), grid1->text(linha, kColDescricao));
    }
    if (r.alterada) {
        // The row shows what is stored now.
        app_.dialogs().warning(r.erro, tituloLstcpag());
        relerLinha(linha, chave);
        CALCULAR();
        return;
    }
    if (!r.ok && !r.inexistente) {
        mostrarErro({}, r.erro);
        return;
    }
    // Gone already (another machine deleted or paid it): said so, and it leaves the grid too.
    if (r.inexistente) app_.dialogs().warning(r.erro, tituloLstcpag());
    lidas_.remove(chave);
    emRegra_ = true;
    grid1->deleteRows(linha);
    grid1->setMaxRows(grid1->maxRows() - 1);
    // The cursor keeps its row number, now the next payable, or steps back to the last row:
    // deleting row 4 of 10 stays on 4, deleting row 10 goes to 9. With no rows left there is no
    // cell to activate.
    if (grid1->maxRows() > 0) grid1->setActiveCell(qMin(linha, grid1->maxRows()), qMax(coluna, 1));
    emRegra_ = false;
    grid1->setFocus();
    CALCULAR();
}

// A double click fills the payment date, the paid value or OK; on the other columns it opens the
// invoice. Only an empty cell is filled, so nothing typed is overwritten. emRegra_ is left down,
// so the move to the next cell runs sairCelula() as if the operator had made it, and after the "x"
// that can mark the row as paid.
void lstcpag::duploClique(int linha, int coluna) {
    if (linha < 1 || linha > grid1->maxRows()) return;
    if (coluna < kColPagamento || coluna > kColOk) {
        remontar(linha);
        return;
    }
    if (!podeGravarFicha(app_.state) || preenchida(*grid1, linha, coluna)) return;
    if (coluna == kColPagamento) {
        grid1->setText(linha, coluna, app_.clock().today().toString(kTelaLstcpag));
        grid1->setActiveCell(linha, kColValorPago);
    } else if (coluna == kColValorPago) {
        grid1->setText(linha, coluna, grid1->text(linha, kColValor));
        grid1->setActiveCell(linha, kColOk);
    } else {
        grid1->setText(linha, coluna, QStringLiteral("x"));
        grid1->setActiveCell(linha, kColContaSaida);
    }
}

// The invoice is recognised from the text of the description; when none can be made out, a message
// says so and nothing opens.
void lstcpag::remontar(int linha) {
    const std::optional<NotaParaVer> nota = notaDaDescricao(grid1->text(linha, kColDescricao));
    if (!nota) {
        app_.dialogs().message({QStringLiteral("Não posso remontar a nota..."),
                                tituloLstcpag(),
                                Dialogs::Icon::None,
                                Dialogs::Buttons::Ok,
                                {}});
        return;
    }
    Ampulheta ampulheta;
    verNota(app_, *nota);
    app_.state.modo_abertura = 0;
}

// Writes the number of the chosen account into the row, but only while the cursor is in the paying
// account column. Nothing is stored yet: that happens when sairCelula() handles the leaving of
// that cell.
void lstcpag::combo1Click() {
    if (grid1->activeCol() != kColContaSaida || grid1->activeRow() < 1) return;
    const int linha = grid1->activeRow();
    grid1->setText(linha, kColContaSaida, Combo1->currentText().left(5).trimmed());
    grid1->setActiveCell(linha, kColContaSaida);
    grid1->setFocus();
}

void lstcpag::formatarValor(int linha, int coluna, const QString& campo) {
    // What is not an amount stays as typed, as a wrong date does; the save refuses it.
    const NumeroDigitado lido = valorLancamento(grid1->text(linha, coluna), campo);
    if (lido.ok())
        grid1->setText(linha, coluna, lido.dinheiro.toString());
    else
        app_.dialogs().warning(lido.erro, tituloLstcpag());
}

// Applies the rules for the cell being left in three stages: the check or filling of its own
// column, the marking of a paid row, and the storing of the row. linhaNova equal to linhaAntiga
// means that the cursor stays within the row.
void lstcpag::sairCelula(int linhaAntiga, int colunaAntiga, int linhaNova) {
    // The rules move the cursor themselves: those moves are not the operator's.
    if (emRegra_ || linhaAntiga < 1 || linhaAntiga > grid1->maxRows()) return;
    emRegra_ = true;
    // The destructor lowers emRegra_ on each return below and also when a query throws; left up,
    // the flag would silence every later cursor move.
    struct Fim {
        bool& f;
        ~Fim() { f = false; }
    } fim{emRegra_};

    // Set before the permission check so that the label follows the cursor for a read-only
    // operator too.
    if (linhaNova >= 1 && linhaNova <= grid1->maxRows())
        Label4->setText(grid1->text(linhaNova, kColDescricao));
    if (!podeGravarFicha(app_.state)) return;
    Grid& g = *grid1;
    const int r = linhaAntiga;
    const bool comData = preenchida(g, r, kColVencimento);
    switch (colunaAntiga) {
    case kColVencimento:
    case kColPagamento: {
        const bool colunaVencimento = colunaAntiga == kColVencimento;
        const QString texto = g.text(r, colunaAntiga).trimmed();
        // An empty date ends the handling here, before the two later stages.
        if (texto.isEmpty()) return;
        // What was typed is refused as typed, naming its column; no error happened.
        if (!dataDigitada(texto))
            app_.dialogs().warning(
                QStringLiteral("%1: ").arg(colunaVencimento ? QStringLiteral("Dt.Vencimento")
                                                            : QStringLiteral("Dt. Pagamento")) +
                    QString::fromUtf8(kDataInexistente).arg(digitadoNaMensagem(texto)),
                tituloLstcpag());
        break;
    }
    // An empty cell is filled only in a row that has a due date, and row 1 has no row above to
    // take from.
    case kColDescricao:
    case kColDocumento:
        // The row above's text, unchanged.
        if (comData && !preenchida(g, r, colunaAntiga) && r > 1)
            g.setText(r, colunaAntiga, g.text(r - 1, colunaAntiga));
        break;
    case kColValor:
        if (!comData) break;
        // An empty amount is copied from the row above as it stands; a typed one is read and
        // rewritten in the standard form.
        if (!preenchida(g, r, kColValor)) {
            if (r > 1) g.setText(r, kColValor, g.text(r - 1, kColValor));
        } else {
            formatarValor(r, kColValor, kColunaValorLstcpag);
        }
        break;
    case kColValorPago:
        if (preenchida(g, r, kColValorPago))
            formatarValor(r, kColValorPago, kColunaValorPagoLstcpag);
        break;
    default:
        break;
    }

    // Example: "x" is typed in OK of row 3 and the cursor moves on. The blank payment date and
    // paid value are taken from the due date and the value, the row turns white, and the cursor is
    // sent to the paying account of row 3. The white of column 1 is the only record that this was
    // done, so changing row colours elsewhere would change this rule.
    if (colunaAntiga != kColValor && colunaAntiga != kColValorPago &&
        (linhaNova != r || colunaAntiga == kColOk) && preenchida(g, r, kColOk) &&
        g.backColor(r, 1) != kBrancoBrilhante) {
        // Marked paid: the row waits for its paying account, once; leaving it again is free.
        if (!preenchida(g, r, kColPagamento))
            g.setText(r, kColPagamento, g.text(r, kColVencimento));
        if (!preenchida(g, r, kColValorPago)) g.setText(r, kColValorPago, g.text(r, kColValor));
        g.setRowBackColor(r, kBrancoBrilhante);
        for (int c = 1; c <= g.maxCols(); ++c)
            g.setCellLocked(r, c, false);
        g.setActiveCell(r, kColContaSaida);
        return;
    }
    // The row is stored only when a filled paying account is left within the same row. Enter in
    // row 3 arrives with 3 as both old and new row and goes on; a move from row 3 to row 5 returns
    // here.
    if (colunaAntiga != kColContaSaida || linhaNova != r || !preenchida(g, r, kColContaSaida))
        return;
    // An unknown account stores nothing, and the cell is emptied so that a later call does not
    // take it for a filled one.
    const std::optional<Conta> conta = contaDigitada(app_.mercado(), g.text(r, kColContaSaida));
    if (!conta) {
        app_.dialogs().warning(QStringLiteral("Conta não cadastrada!"), tituloLstcpag());
        g.setText(r, kColContaSaida, QString());
        return;
    }
    g.setText(r, kColNomeConta, conta->descricao);
    gravar(r);
}

// Stores one row. With OK blank it is an edit of the payable; with OK filled it is a payment out
// of the account typed in the row.
void lstcpag::gravar(int linha) {
    Grid& g = *grid1;
    if (!preenchida(g, linha, kColContaSaida)) {
        app_.dialogs().warning(QStringLiteral("É obrigatório o uso da conta Pagadora!"),
                               tituloLstcpag());
        g.setCellLocked(linha, g.activeCol(), false);
        g.setActiveCell(linha, g.activeCol());
        return;
    }
    if (!podeGravarFicha(app_.state)) return;
    // A payment is dated and valued like its payable when those are left blank; an edit of a
    // payable not paid keeps them blank, as an open payable holds them.
    if (preenchida(g, linha, kColOk)) {
        if (!preenchida(g, linha, kColValorPago))
            g.setText(linha, kColValorPago, g.text(linha, kColValor));
        if (!preenchida(g, linha, kColPagamento))
            g.setText(linha, kColPagamento, g.text(linha, kColVencimento));
    }
    const qint64 chave = g.text(linha, kColChave).toLongLong();
    // Built after the blanks are filled above, so that a payment carries the date and value just
    // put in the grid.
    const LinhaCpagar l = linhaDaGrade(g, linha, lidas_);
    Ampulheta ampulheta;
    const ResultadoCpagar r = l.ok.trimmed().isEmpty()
                                  ? alterarContasPagar(app_, {l})
                                  : pagarContaPagar(app_, l, g.text(linha, kColContaSaida));
    ampulheta.desligar();
    // When a row has to be read again, the message is left to depoisDeGravar().
    if (!r.ok && r.reler == 0) mostrarErro(kAtencao, r.erro);
    // An edit, stored or not, and a payment that failed take the same path as a bulk save; only a
    // completed payment goes on to the reading below.
    if (!r.ok || l.ok.trimmed().isEmpty()) {
        depoisDeGravar(r);
        return;
    }
    // Paid: the row stays with what is still open, or leaves when nothing is.
    relerLinha(linha, chave);
}

// Prints what the two grids show, without a new query, so unsaved edits appear on paper as well.
void lstcpag::imprimir() {
    ImpressaoCpagar d;
    // After a search the caption of row 4 ends in the closing date; written as dd/MM/yyyy it takes
    // exactly 10 characters, which right(10) cuts out.
    d.fim_futuro = grid2->text(4, 1).right(10);
    d.total_futuro = grid2->text(4, 2);
    // Refreshes rows 1 to 3 of the panel before they are read below, since cells or the selected
    // range may have changed after the last calculation.
    CALCULAR();
    d.loja = app_.state.itens_configuracao.value(0);
    d.titulo = windowTitle();
    d.de = Text1[0]->text();
    d.ate = Text1[1]->text();
    d.contas = Text1[2]->text();
    d.hoje = app_.clock().today().toString(kTelaLstcpag);
    const FaixaImpressa faixa = faixaImpressa(*grid1);
    d.bloco = faixa.bloco;
    d.linhas = linhasImpressas(*grid1, faixa, 1, kColValorPago);
    d.total_geral = grid2->text(1, 2);
    d.total_selecionado = grid2->text(2, 2);
    d.total_a_pagar = grid2->text(3, 2);
    for (int r = 5; r <= 11; ++r)
        d.dias << qMakePair(grid2->text(r, 1), grid2->text(r, 2));
    Progresso progresso(app_, 0);
    ImpressoraTexto& impressora = app_.impressora();
    impressora.orientacao(QPageLayout::Landscape);
    QString erro;
    // The outcome is kept so that the beep sounds in both cases and the error is shown after it.
    const bool ok = enviarTrabalhos(impressora, impressaoCpagar(d), &erro);
    QApplication::beep();
    if (!ok) mostrarErro({}, erro);
}

void lstcpag::pexcel() {
    const MembroExcel membro = membroExcel(QStringLiteral("lstcpag/pexcel"), app_.state);
    QList<ColunaExcel> colunas = membro.colunas;
    // Index 3 is used below, so a configuration with fewer than 4 columns is taken as it comes.
    if (colunas.size() >= 4) {
        colunas[1].maiusculas = true;
        colunas[3].tipo = ColunaExcel::Tipo::Numero;
    }
    const QDateTime agora = app_.clock().now();
    // Slashes would be read as folders and Windows file names cannot hold colons, so both become
    // underscores: dd/MM/yyyy turns into dd_MM_yyyy, and 14:05:09 into 14_05_09. The slashes are
    // replaced over the whole name at the end, which also covers the text of Combo2.
    QString nome = QStringLiteral("CONTAS A PAGAR DE_") + Text1[0]->text() +
                   QStringLiteral(" ATÉ ") + Text1[1]->text() + QStringLiteral(" _ ") +
                   Combo2->currentText() + QStringLiteral(" EMITIDO EM_") +
                   agora.date().toString(kTelaLstcpag) + QLatin1Char('_') +
                   agora.time()
                       .toString(QStringLiteral("HH:mm:ss"))
                       .replace(QLatin1Char(':'), QLatin1Char('_'));
    nome.replace(QLatin1Char('/'), QLatin1Char('_'));
    ExportacaoExcel e;
    e.pasta = membro.pasta;
    e.nome_arquivo = nome;
    e.apagar_anteriores = membro.apagar_anteriores;
    e.mostrar_pronto = membro.mostrar_pronto;
    e.planilhas << planilhaDaGrade(QStringLiteral("1"), colunas, *grid1);
    Ampulheta ampulheta;
    p_excell(e, app_.paths(), app_.dialogs(), processos_);
}

} // namespace kv
