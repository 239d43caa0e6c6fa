/*
 * Searches received cheques, changes the situation and observation of one, exchanges one for up to
 * ten others and purges overdue waiting ones. The criteria in grid2 feed pesquisar, which fills
 * grid1; the whole row selected there is the cheque both kinds of save work on, found through
 * linhaSelecionada and its ID cell. One button serves both: gravarClicado goes to
 * trocar_cheque_e_gravar when a replacement amount was typed, otherwise to gravar. The functions
 * in `cheques` do the storing and hand back an outcome, which the window turns into messages. Each
 * save also carries the row as it was read, so that a change made meanwhile on another machine is
 * reported.
 */
#include "finance/CCHEQUE.h"

#include "common/protegido.h"
#include "finance/cheques_recebidos.h"
#include "platform/ampulheta.h"
#include "platform/controles.h"
#include "product/ficha_produto.h"
#include "startup/app.h"
#include "startup/utilities.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <exception>

namespace kv {

namespace {

const QString kJanelaCcheque = QStringLiteral("CCHEQUE");
const QString kSelecione = QStringLiteral("SELECIONE O CHEQUE PELA LINHA NUMERADA");

QLabel* rotulo(const QString& texto, QWidget* pai) {
    auto* l = new QLabel(texto, pai);
    l->setAlignment(Qt::AlignCenter);
    return l;
}

// The row count is set explicitly: 1 for the criteria and for the situation grid, 10 for the
// replacements, and 0 for the results, which have no rows until a search fills them.
Grid* grade(QWidget* pai, const QString& nome, const QStringList& titulos, int linhas) {
    Grid* g = criarGrade(pai, nome, titulos, linhas);
    g->setMaxRows(linhas);
    return g;
}

} // namespace

// Builds the window from top to bottom, connects the signals, then loads the purge settings. The
// settings come last, so a failure to read them leaves a complete window that can still search.
CCHEQUE::CCHEQUE(App& app, QWidget* parent) : QWidget(parent), app_(app) {
    setObjectName(kJanelaCcheque);
    setWindowTitle(QStringLiteral("Pesquisa de cheques recebidos"));
    // Asked once, while the window is built: a permission that changes later takes effect only
    // when the window is built again.
    const bool pode = podeGravarFicha(app_.state);
    auto* layout = new QVBoxLayout(this);

    layout->addWidget(
        rotulo(QStringLiteral("Preencha abaixo os campos que quiser e tecle em Pesquisar"), this));
    auto* pesquisa = new QHBoxLayout;
    grid2 = grade(this, QStringLiteral("grid2"),
                  {QStringLiteral("Vencimento"), QStringLiteral("Valor"), QStringLiteral("Banco"),
                   QStringLiteral("Conta"), QStringLiteral("Agência"), QStringLiteral("Nº Cheque"),
                   QStringLiteral("Situação"), QStringLiteral("Operador")},
                  1);
    grid2->setEditable(true);
    grid2->setSortOnHeadingClick(false);
    grid2->setCellType(1, kCritSituacao, CellType::ComboBox, cheques::situacoes());
    grid2->setColWidth(kCritBanco, 260);
    // Three row heights plus 6 pixels: with a default section of 30 pixels the grid is 96 high.
    grid2->setFixedHeight(3 * grid2->verticalHeader()->defaultSectionSize() + 6);
    pesquisa->addWidget(grid2, 1);
    Command2 =
        controle<QPushButton>(this, QStringLiteral("Command2"), QStringLiteral("&Pesquisar"));
    pesquisa->addWidget(Command2);
    layout->addLayout(pesquisa);

    QLabel* ordenar = rotulo(QStringLiteral("&Clique no título da coluna para ordenar"), this);
    layout->addWidget(ordenar);
    layout->addWidget(rotulo(
        QStringLiteral("Selecione a linha que deseja alterar clicando no seu número à esquerda"),
        this));
    grid1 =
        grade(this, QStringLiteral("grid1"),
              {QStringLiteral("Entrada"), QStringLiteral("Vencimento"), QStringLiteral("Valor"),
               QStringLiteral("Situação"), QStringLiteral("Modalidade"), QStringLiteral("Banco"),
               QStringLiteral("Conta"), QStringLiteral("Agência"), QStringLiteral("Nº Cheque"),
               QStringLiteral("Correntista"), QStringLiteral("Terceiros"),
               QStringLiteral("Telefone"), QStringLiteral("Operador"), QStringLiteral("Matrícula"),
               QStringLiteral("Cliente"), QStringLiteral("Obs"), QStringLiteral("ID")},
              0);
    // Alt+C takes the cursor to the results, and the "&" shows as the underline.
    ordenar->setBuddy(grid1);
    grid1->setColAlignment(kValor, Qt::AlignRight | Qt::AlignVCenter);
    layout->addWidget(grid1, 1);

    Frame2 = controle<QFrame>(this, QStringLiteral("Frame2"));
    auto* f2 = new QVBoxLayout(Frame2);
    GRID3 = grade(
        Frame2, QStringLiteral("GRID3"),
        {QStringLiteral("Situação"), QStringLiteral("Nova Obs"), QStringLiteral("Obs atual")}, 1);
    GRID3->setEditable(pode);
    GRID3->setSortOnHeadingClick(false);
    // Column 3 only shows the observation the cheque already has; a new one is typed in column 2,
    // and gravar tells the two apart by that.
    GRID3->setCellLocked(1, 3, true);
    GRID3->setColWidth(2, 300);
    GRID3->setColWidth(3, 300);
    GRID3->setFixedHeight(3 * GRID3->verticalHeader()->defaultSectionSize() + 6);
    f2->addWidget(GRID3);
    f2->addWidget(
        rotulo(QStringLiteral("Mude a SITUAÇÃO e OBS do cheque selecionado acima e acione gravar."),
               Frame2));
    auto* purga = new QHBoxLayout;
    auto* apagar = new QLabel(QStringLiteral("&Apagar anteriores à"), Frame2);
    Text1 = controle<QLineEdit>(Frame2, QStringLiteral("Text1"));
    Text1->setMaximumWidth(80);
    apagar->setBuddy(Text1);
    Check1 = controle<QCheckBox>(Frame2, QStringLiteral("Check1"),
                                 QStringLiteral(" &dias automaticamente"));
    purga->addWidget(apagar);
    purga->addWidget(Text1);
    purga->addWidget(Check1);
    purga->addStretch(1);
    f2->addLayout(purga);
    layout->addWidget(Frame2);

    Frame1 = controle<QFrame>(this, QStringLiteral("Frame1"));
    auto* f1 = new QVBoxLayout(Frame1);
    f1->addWidget(rotulo(QStringLiteral("Preencha abaixo com os dados do(s) cheque(s) "
                                        "substituto(s)  e tecle em Gravar"),
                         Frame1));
    grid_trocar_cheques =
        grade(Frame1, QStringLiteral("grid_trocar_cheques"),
              {QStringLiteral("Valor"), QStringLiteral("Banco"), QStringLiteral("Conta"),
               QStringLiteral("Agência"), QStringLiteral("Nº Cheque"),
               QStringLiteral("Correntista"), QStringLiteral("Terceiros"),
               QStringLiteral("Telefone"), QStringLiteral("Vencimento"), QStringLiteral("Obs")},
              10);
    grid_trocar_cheques->setEditable(true);
    // A double click copies from the replaced cheque instead of opening the cell.
    grid_trocar_cheques->setEditTriggers(QAbstractItemView::EditKeyPressed |
                                         QAbstractItemView::AnyKeyPressed);
    grid_trocar_cheques->setSortOnHeadingClick(false);
    grid_trocar_cheques->setColWidth(kTrocaBanco, 260);
    f1->addWidget(grid_trocar_cheques);
    Frame1->hide();
    layout->addWidget(Frame1);

    auto* botoes = new QHBoxLayout;
    Command1[2] = controle<QPushButton>(this, QStringLiteral("Command1(2)"),
                                        QStringLiteral("&Trocar o cheque acima por outro(s)"));
    Command1[0] =
        controle<QPushButton>(this, QStringLiteral("Command1(0)"), QStringLiteral("&Gravar"));
    Command1[1] =
        controle<QPushButton>(this, QStringLiteral("Command1(1)"), QStringLiteral("&Sair"));
    botoes->addWidget(Command1[2]);
    botoes->addStretch(1);
    botoes->addWidget(Command1[0]);
    botoes->addWidget(Command1[1]);
    layout->addLayout(botoes);

    // A read-only operator looks and searches; nothing of his is written.
    Command1[0]->setEnabled(pode);
    Command1[2]->setEnabled(pode);
    Text1->setEnabled(pode);
    Check1->setEnabled(pode);

    // The actions run inside protegido, so an exception ends in a message instead of escaping from
    // a slot into Qt's event loop.
    connect(Command2, &QPushButton::clicked, this, [this] { protegido([this] { pesquisar(); }); });
    connect(Command1[0], &QPushButton::clicked, this,
            [this] { protegido([this] { gravarClicado(); }); });
    connect(Command1[1], &QPushButton::clicked, this, &QWidget::close);
    connect(Command1[2], &QPushButton::clicked, this,
            [this] { protegido([this] { trocar_cheque(); }); });
    // Uses clicked, which only the operator's action emits. The setChecked that loads the stored
    // setting below therefore neither saves it again nor starts a purge.
    connect(Check1, &QCheckBox::clicked, this, [this] {
        protegido([this] {
            gravarConfiguracao();
            APAGARCHEQUES();
        });
    });
    // QLineEdit has no signal for every loss of focus, so eventFilter watches for it and saves the
    // days there.
    Text1->installEventFilter(this);
    // The last two arguments name the cell being left, not the one entered. Row 1 is the only
    // criteria row; anything else is ignored. Leaving a cell is also reported by setAoSairDaCelula
    // below, so criterioDeixado must bear being called twice for the same cell.
    connect(grid2, &Grid::currentCellChanged, this, [this](int, int, int antes, int colAntes) {
        if (antes == 1) protegido([this, colAntes] { criterioDeixado(colAntes); });
    });
    grid2->setAoSairDaCelula([this](int linha, int coluna) {
        if (linha == 1) protegido([this, coluna] { criterioDeixado(coluna); });
        return true;
    });
    // Column 0 is the numbered heading at the left of the row; clicks on the cheque's own cells do
    // not load GRID3.
    connect(grid1, &Grid::cellClicked, this, [this](int linha, int coluna) {
        if (coluna == 0) protegido([this, linha] { selecionarLinha(linha); });
    });
    grid_trocar_cheques->setAoSairDaCelula([this](int linha, int coluna) {
        protegido([this, linha, coluna] { trocaDeixada(linha, coluna); });
        return true;
    });
    connect(grid_trocar_cheques, &Grid::currentCellChanged, this,
            [this](int, int, int antes, int colAntes) {
                protegido([this, antes, colAntes] { trocaDeixada(antes, colAntes); });
            });
    connect(grid_trocar_cheques, &Grid::cellDoubleClicked, this, [this](int linha, int coluna) {
        protegido([this, linha, coluna] { copiarParaTroca(linha, coluna); });
    });

    // When the settings cannot be read, the box and the tick stay as they were built and the
    // operator sees the reason. This runs inside protegido because an exception here would
    // otherwise leave the constructor.
    protegido([this] {
        QString falha;
        const std::optional<cheques::ConfiguracaoPurga> c =
            cheques::lerConfiguracaoPurga(app_, &falha);
        if (!c) {
            erro(falha);
            return;
        }
        Text1->setText(c->dias);
        Check1->setChecked(c->automatica);
    });
    resize(1000, 640);
}

// Drops the result of kv::protegido: code after a call runs whether the action succeeded or not,
// which APAGARCHEQUES relies on to restore its caption.
void CCHEQUE::protegido(const std::function<void()>& acao) {
    kv::protegido(app_.dialogs(), QString::fromLatin1(kTituloPellaro), acao);
}

void CCHEQUE::aviso(const QString& texto) {
    app_.dialogs().message({texto,
                            QString::fromLatin1(kTituloPellaro),
                            Dialogs::Icon::None,
                            Dialogs::Buttons::Ok,
                            {}});
}

// For failures that come back as text instead of being thrown. The wording matches that of
// kv::protegido, so the operator sees the same message either way.
void CCHEQUE::erro(const QString& descricao) {
    app_.dialogs().message({QStringLiteral("Ocorreu o erro: ") + descricao,
                            QString::fromLatin1(kTituloPellaro),
                            Dialogs::Icon::Critical,
                            Dialogs::Buttons::Ok,
                            {}});
}

// The base class handles the event first and its answer is returned unchanged. The situation list
// goes into GRID3 at each Show event, not in the constructor.
bool CCHEQUE::event(QEvent* e) {
    const bool tratado = QWidget::event(e);
    if (e->type() == QEvent::Show) {
        // No purge here: waiting cheques are deleted only when the operator asks and confirms.
        GRID3->setCellType(1, 1, CellType::ComboBox, cheques::situacoes());
    }
    return tratado;
}

// Saves when the focus leaves the box but does not consume the event: the base class's answer is
// returned, so Text1 still does its own focus handling.
bool CCHEQUE::eventFilter(QObject* objeto, QEvent* evento) {
    if (objeto == Text1 && evento->type() == QEvent::FocusOut)
        protegido([this] { gravarConfiguracao(); });
    return QWidget::eventFilter(objeto, evento);
}

// Shows "Estoque" before this window is unloaded. The unload stays last, and no member is used
// after it.
void CCHEQUE::closeEvent(QCloseEvent* evento) {
    evento->accept();
    app_.windows().show(QStringLiteral("Estoque"));
    app_.windows().unload(kJanelaCcheque);
}

void CCHEQUE::gravarConfiguracao() {
    // The days are kept as typed and read at every opening: only a whole number is kept.
    const NumeroDigitado dias = lerNumeroDigitado(
        Text1->text(), {QStringLiteral("Apagar anteriores à"), TipoNumero::Contagem});
    // A refused number stores neither the days nor the tick, since both go in one call further
    // down; the focus returns to the box.
    if (!dias.ok()) {
        aviso(dias.erro);
        Text1->setFocus();
        return;
    }
    QString falha;
    if (!cheques::gravarConfiguracaoPurga(app_, {Text1->text(), Check1->isChecked()}, &falha))
        erro(falha);
}

// Lists the cheques to purge first, asks with their count and total, and then deletes from that
// same list, so what is removed is what the operator was asked about. With the box unticked or an
// empty list it ends without a question. For 3 cheques, 90 days and a total of 450,00 the question
// names all three figures; the days and the total are filled by a single arg call, so a "%3"
// within the typed text would not be replaced in turn.
void CCHEQUE::APAGARCHEQUES() {
    if (!Check1->isChecked()) return;
    const cheques::PurgaCheques purga = cheques::chequesAPurgar(app_, Text1->text());
    if (purga.ids.empty()) return;
    // Cheques still waiting are money to receive: nothing goes without the operator's yes.
    if (!app_.dialogs().ask(QStringLiteral("Apagar %1 cheque(s) AGUARDANDO vencido(s) há %2 dias "
                                           "ou mais, somando R$ %3? Não há como recuperá-los.")
                                .arg(purga.ids.size())
                                .arg(Text1->text().trimmed(), purga.total.toString()),
                            QString::fromLatin1(kTituloPellaro), Dialogs::Icon::Question,
                            Dialogs::Answer::No))
        return;
    // The caption serves as the progress text and is put back at the end. Deleting and searching
    // each have their own protegido, so a failure in either still reaches the line that restores
    // it.
    const QString legenda = windowTitle();
    setWindowTitle(QStringLiteral("Aguarde, estou esvaziando registros de ") + Text1->text() +
                   QStringLiteral(" dias para trás."));
    {
        // The hourglass lasts only for this block; pesquisar sets up its own.
        Ampulheta ampulheta;
        protegido([this, &purga] { cheques::APAGARCHEQUES(app_, purga); });
    }
    protegido([this] { pesquisar(); });
    setWindowTitle(legenda);
}

// Empties the results and GRID3 before checking anything, so a refused amount leaves no rows of an
// earlier search that could be selected and saved.
void CCHEQUE::pesquisar() {
    grid1->clear();
    grid1->setMaxRows(0);
    GRID3->setText(1, 1, cheques::situacoes().first());
    GRID3->setText(1, 2, QString());
    GRID3->setText(1, 3, QString());
    // A value that is no amount finds nothing: the operator is told and stays in the cell.
    const NumeroDigitado valor = cheques::lerValorCheque(grid2->text(1, kCritValor));
    if (!valor.ok()) {
        aviso(valor.erro);
        grid2->setFocus();
        grid2->setActiveCell(1, kCritValor);
        return;
    }
    // Filled by position: the order here must be that of the members of Criterios. The amount goes
    // in as typed; the number parsed above only decides whether to search.
    const cheques::Criterios c{grid2->text(1, kCritVencimento), grid2->text(1, kCritValor),
                               grid2->text(1, kCritBanco),      grid2->text(1, kCritConta),
                               grid2->text(1, kCritAgencia),    grid2->text(1, kCritNumero),
                               grid2->text(1, kCritSituacao),   grid2->text(1, kCritOperador)};
    Ampulheta ampulheta;
    grid1->preencher(cheques::pesquisar(app_.mercado(), c));
}

// The selected row, or 0 when there is none. Only a block from column 1 to the last column counts:
// with the 17 columns of grid1, row 4 selected across 1 to 17 gives 4, while a single cell in row
// 4 gives 0. A block over several rows gives its first.
int CCHEQUE::linhaSelecionada() const {
    const std::optional<GridBlock> b = grid1->selectedBlock();
    if (!b || b->row < 1 || b->col != 1 || b->col2 != grid1->maxCols()) return 0;
    return b->row;
}

// Loads GRID3 from a result row. A situation missing from the list gives index -1 and leaves the
// combo as it was; situacaoMostrada_ then takes whatever the combo shows, so gravar sees it as
// untouched and keeps the cheque's real situation. For that reason it is read after the combo is
// set, not before.
void CCHEQUE::selecionarLinha(int linha) {
    if (linha < 1 || linha > grid1->maxRows()) return;
    const int item = cheques::situacoes().indexOf(grid1->text(linha, kSituacao));
    if (item >= 0) GRID3->setComboIndex(1, 1, item);
    GRID3->setText(1, 3, grid1->text(linha, kObs));
    situacaoMostrada_ = GRID3->text(1, 1);
}

// Tidies a criterion once its cell is left. A due date is rewritten by converter_data. The bank
// cell also accepts the cheque's CMC7 line, which is split over bank, account, branch and number
// and searched for at once; text that is no such line stays as typed.
void CCHEQUE::criterioDeixado(int coluna) {
    if (coluna == kCritVencimento) {
        grid2->setText(1, kCritVencimento,
                       converter_data(grid2->text(1, kCritVencimento).trimmed()));
    } else if (coluna == kCritBanco) {
        const std::optional<cheques::Cmc7> cmc7 = cheques::lerCmc7(grid2->text(1, kCritBanco));
        if (!cmc7) return;
        grid2->setText(1, kCritBanco, cmc7->banco);
        grid2->setText(1, kCritConta, cmc7->conta);
        grid2->setText(1, kCritAgencia, cmc7->agencia);
        grid2->setText(1, kCritNumero, cmc7->numero);
        // Moves the cursor after the cells are filled: leaving the bank cell can call this method
        // again, and by then it must hold the bank and no longer the whole line.
        grid2->setActiveCell(1, kCritSituacao);
        pesquisar();
    }
}

// The replacement grid's counterpart of criterioDeixado, but without a search. A row below 1 means
// no cell was left. An empty due date stays empty, because it is not passed to converter_data.
// After a CMC7 line the cursor goes to the account holder, the first column after those the line
// fills.
void CCHEQUE::trocaDeixada(int linha, int coluna) {
    if (linha < 1) return;
    if (coluna == kTrocaVencimento) {
        const QString digitada = grid_trocar_cheques->text(linha, kTrocaVencimento).trimmed();
        if (!digitada.isEmpty())
            grid_trocar_cheques->setText(linha, kTrocaVencimento, converter_data(digitada));
    } else if (coluna == kTrocaBanco) {
        const std::optional<cheques::Cmc7> cmc7 =
            cheques::lerCmc7(grid_trocar_cheques->text(linha, kTrocaBanco));
        if (!cmc7) return;
        grid_trocar_cheques->setText(linha, kTrocaBanco, cmc7->banco);
        grid_trocar_cheques->setText(linha, kTrocaConta, cmc7->conta);
        grid_trocar_cheques->setText(linha, kTrocaAgencia, cmc7->agencia);
        grid_trocar_cheques->setText(linha, kTrocaNumero, cmc7->numero);
        grid_trocar_cheques->setActiveCell(linha, kTrocaCorrentista);
    }
}

// Copies a cell of the selected cheque into the replacement that was double-clicked; without a
// selected row nothing happens.
void CCHEQUE::copiarParaTroca(int linha, int coluna) {
    const int origem = linhaSelecionada();
    if (origem == 0 || linha < 1) return;
    // The cell of the replaced cheque each column copies, and the cell that becomes active.
    struct Copia {
        int coluna;
        int de;
        int proximaLinha;
        int proximaColuna;
    };
    // Columns not listed here ignore the double click. A next row of 0 leaves the cursor where it
    // is. With result row 5 selected, a double click on the amount in row 2 copies the amount of
    // row 5 there and moves to the bank in row 2; one on the observation in row 2 moves on to the
    // amount in row 3.
    const Copia copias[] = {
        {kTrocaValor, kValor, linha, kTrocaBanco},
        {kTrocaCorrentista, kCorrentista, 0, 0},
        {kTrocaTelefone, kTelefone, linha, kTrocaVencimento},
        {kTrocaVencimento, kVencimento, linha, kTrocaObs},
        {kTrocaObs, kObs, linha + 1, kTrocaValor},
    };
    for (const Copia& c : copias) {
        if (c.coluna != coluna) continue;
        grid_trocar_cheques->setText(linha, coluna, grid1->text(origem, c.de));
        if (c.proximaLinha > 0) grid_trocar_cheques->setActiveCell(c.proximaLinha, c.proximaColuna);
    }
}

// Checks the amounts of all ten replacement rows before anything is stored; the first bad one
// stops the save with the cursor on it. The loop goes on after finding an amount, so later rows
// are checked too.
void CCHEQUE::gravarClicado() {
    bool trocar = false;
    for (int r = 1; r <= grid_trocar_cheques->maxRows(); ++r) {
        const NumeroDigitado valor =
            cheques::lerValorCheque(grid_trocar_cheques->text(r, kTrocaValor));
        if (!valor.ok()) {
            aviso(valor.erro);
            grid_trocar_cheques->setFocus();
            grid_trocar_cheques->setActiveCell(r, kTrocaValor);
            return;
        }
        // One amount above zero in any row makes the save an exchange: 150,00 in row 3 with the
        // others blank is enough. A plain save therefore depends on lerValorCheque accepting a
        // blank cell as no amount.
        trocar = trocar || valor.dinheiro > Money();
    }
    if (trocar) {
        trocar_cheque_e_gravar();
        return;
    }
    // The search runs whatever the outcome of gravar, so the grid shows what is stored now.
    gravar();
    pesquisar();
}

// Stores the new situation and observation of the selected cheque.
void CCHEQUE::gravar() {
    const int linha = linhaSelecionada();
    // Without a selected row the hint appears only if there are results to choose from; with an
    // empty grid it returns silently.
    if (linha == 0) {
        if (grid1->maxRows() > 0)
            app_.dialogs().message({kSelecione,
                                    QString::fromLatin1(kTituloPellaro),
                                    Dialogs::Icon::None,
                                    Dialogs::Buttons::Ok,
                                    {}});
        return;
    }
    // The row as the search read it. It supplies the values the operator left alone and goes along
    // to gravarSituacao, whose Alterado outcome means another machine wrote in between.
    const cheques::SituacaoLida lida = lidaNaLinha(linha);
    // A situation left as the selection showed it and an empty new observation keep what the
    // cheque holds: saving with nothing typed changes nothing.
    const QString situacao =
        GRID3->text(1, 1) == situacaoMostrada_ ? lida.situacao : GRID3->text(1, 1);
    const QString obs = GRID3->text(1, 2).isEmpty() ? lida.obs : GRID3->text(1, 2);
    cheques::ResultadoSituacao r;
    {
        Ampulheta ampulheta;
        r = cheques::gravarSituacao(app_, grid1->text(linha, kId).toLongLong(), lida, situacao,
                                    obs);
    }
    // A successful save shows no message; only a failure and a change from elsewhere are told.
    if (r.desfecho == cheques::Desfecho::Falhou) erro(r.erro);
    // The search that follows shows what the other machine wrote.
    if (r.desfecho == cheques::Desfecho::Alterado) aviso(r.erro);
}

// Passes the cells from kEntrada to kId in column order. They are told apart by position, so the
// column constants, the headings of grid1 and situacaoLida must change together.
cheques::SituacaoLida CCHEQUE::lidaNaLinha(int linha) const {
    QStringList celulas;
    for (int c = kEntrada; c <= kId; ++c)
        celulas << grid1->text(linha, c);
    return cheques::situacaoLida(celulas);
}

// Swaps the situation frame for the replacement frame. The results stay visible because
// copiarParaTroca and the save need the selected row; only its absence at saving time is reported,
// here it is enough that there are results.
void CCHEQUE::trocar_cheque() {
    if (grid1->maxRows() < 1) return;
    Frame2->hide();
    Frame1->show();
    grid_trocar_cheques->setFocus();
    grid_trocar_cheques->setActiveCell(1, kTrocaValor);
}

// Exchanges the selected cheque for those typed. Reached only through gravarClicado, so the
// amounts have been checked and at least one is above zero.
void CCHEQUE::trocar_cheque_e_gravar() {
    const int linha = linhaSelecionada();
    if (linha == 0) {
        app_.dialogs().message({kSelecione,
                                QString::fromLatin1(kTituloPellaro),
                                Dialogs::Icon::None,
                                Dialogs::Buttons::Ok,
                                {}});
        return;
    }
    std::vector<cheques::ChequeSubstituto> novos;
    // All ten rows go along, blank ones too; it is left to trocarCheque what to do with them. The
    // cells are in the order of the members of ChequeSubstituto.
    for (int r = 1; r <= grid_trocar_cheques->maxRows(); ++r) {
        auto t = [this, r](int c) { return grid_trocar_cheques->text(r, c); };
        novos.push_back({t(kTrocaValor), t(kTrocaBanco), t(kTrocaConta), t(kTrocaAgencia),
                         t(kTrocaNumero), t(kTrocaCorrentista), t(kTrocaTerceiros),
                         t(kTrocaTelefone), t(kTrocaVencimento), t(kTrocaObs)});
    }
    cheques::ResultadoTroca r;
    {
        Ampulheta ampulheta;
        r = cheques::trocarCheque(app_, grid1->text(linha, kId).toLongLong(), lidaNaLinha(linha),
                                  novos);
    }
    // The missing date is a flag of its own beside the outcome, so this message can come before
    // one of those below.
    if (r.faltouData)
        app_.dialogs().message(
            {QStringLiteral("FALTA A DATA..."), {}, Dialogs::Icon::None, Dialogs::Buttons::Ok, {}});
    if (r.desfecho == cheques::Desfecho::Falhou) erro(r.erro);
    if (r.desfecho == cheques::Desfecho::Alterado) {
        // The search read again shows what the other machine wrote; the replacements stay typed.
        aviso(r.erro);
        pesquisar();
    }
    // After a failure or a change from elsewhere the replacement frame stays open with its rows,
    // so the operator can try again without retyping.
    if (r.desfecho != cheques::Desfecho::Gravado) return;
    Frame1->hide();
    Frame2->show();
    // The window starts afresh over the stored cheques.
    App& app = app_;
    // Uses the local reference, not app_, because unloading may end this window and its members
    // with it. The later calls must not touch `this`.
    app.windows().unload(kJanelaCcheque);
    app.windows().show(QStringLiteral("Estoque"));
    app.windows().show(kJanelaCcheque);
}

} // namespace kv
