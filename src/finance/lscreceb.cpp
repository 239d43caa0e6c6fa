/*
 * Lists the open receivables of a period and records a receipt typed straight into a row. ler
 * fills grid1 with the rows found plus one empty row and puts them in order. When the cursor
 * arrives in the due-date column, sairCelula passes the row it left to receber, which checks
 * account, amount and date, records the receipt through receberConta and lists again. emRegra_ is
 * the state they share: it is held while code rebuilds the grid or moves its cursor, so that such
 * moves are not taken for the user leaving a row. Printing and the export work from grid1 as it
 * stands.
 */
#include "finance/lscreceb.h"

#include "common/aguarde.h"
#include "common/excel_export.h"
#include "common/linhas_impressas.h"
#include "common/periodo.h"
#include "common/protegido.h"
#include "finance/contas.h"
#include "finance/recebimento.h"
#include "platform/ampulheta.h"
#include "platform/controles.h"
#include "platform/db.h"
#include "platform/dialogs.h"
#include "platform/fonte_fixa.h"
#include "platform/numero_digitado.h"
#include "product/ficha_produto.h"
#include "startup/app.h"
#include "startup/utilities.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QVBoxLayout>
#include <exception>

namespace kv {

namespace {

const QString kJanelaLscreceb = QStringLiteral("lscreceb");
const QString kTelaLscreceb = QStringLiteral("dd/MM/yyyy");

QString tituloLscreceb() {
    return QString::fromLatin1(kTituloPellaro);
}

} // namespace

lscreceb::lscreceb(App& app, ProcessRunner& processos, QWidget* parent)
    : QWidget(parent), app_(app), processos_(processos) {
    setObjectName(kJanelaLscreceb);
    setWindowTitle(QStringLiteral("Listagem Geral de Contas a Receber"));
    auto* layout = new QVBoxLayout(this);

    auto* filtros = new QGridLayout;
    // Box 2 is not created here, so loops over Text1 have to skip it. All three get the filter,
    // but eventFilter acts on the two dates alone.
    for (int i : {0, 1, 3}) {
        Text1[size_t(i)] = controle<QLineEdit>(this, QStringLiteral("Text1(%1)").arg(i));
        Text1[size_t(i)]->installEventFilter(this);
    }
    filtros->addWidget(new QLabel(QStringLiteral("Período para Pesquisa  de "), this), 0, 0);
    filtros->addWidget(Text1[0], 0, 1);
    filtros->addWidget(new QLabel(QStringLiteral("até"), this), 0, 2);
    filtros->addWidget(Text1[1], 0, 3);
    filtros->addWidget(new QLabel(QStringLiteral("Descrição ou parte dela:"), this), 1, 0);
    filtros->addWidget(Text1[3], 1, 1, 1, 3);
    Command2 =
        controle<QPushButton>(this, QStringLiteral("Command2"), QStringLiteral("&Listar agora"));
    filtros->addWidget(Command2, 1, 4);
    Combo1 = controle<QComboBox>(this, QStringLiteral("Combo1"));
    Combo1->setFont(fonteFixa(8.25));
    filtros->addWidget(new QLabel(QStringLiteral("Contas"), this), 0, 5);
    filtros->addWidget(Combo1, 1, 5);
    layout->addLayout(filtros);

    Label1 = controle<QLabel>(this, QStringLiteral("Label1"),
                              QStringLiteral("Para ordenar, clique no título da coluna desejada."));
    Label1->setStyleSheet(QStringLiteral("background-color: #800000; color: #FFFFFF;"));
    Label1->setAlignment(Qt::AlignCenter);
    layout->addWidget(Label1);
    Label5 = controle<QLabel>(this, QStringLiteral("Label5"));
    Label5->setStyleSheet(QStringLiteral("background-color: #FFFFFF;"));
    layout->addWidget(Label5);

    grid1 = criarGrade(this, QStringLiteral("grid1"),
                       {QStringLiteral("D.Vencim."), QStringLiteral("Descrição"),
                        QStringLiteral("Valor R$"), QStringLiteral("D.Receb."),
                        QStringLiteral("Valor Receb.R$"), QStringLiteral("Entrada na Conta"),
                        QString()},
                       1, {80, 310, 90, 85, 95, 130, 0});
    grid1->verticalHeader()->hide();
    // Hidden but needed: receber identifies the receivable by this cell and ordenarLinhas finds
    // the last filled row by it.
    grid1->setColHidden(kColRecChave, true);
    for (int c : {int(kColRecValor), int(kColRecValorRecebido)})
        grid1->setColAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    // What the listing shows comes from the receivables; only the receipt is typed.
    for (int c :
         {int(kColRecVencimento), int(kColRecDescricao), int(kColRecValor), int(kColRecChave)})
        grid1->setColLocked(c, true);
    grid1->setVirgulaComoPonto(true);
    // The listing sorts itself, keeping its empty last row last.
    grid1->setSortOnHeadingClick(false);
    // A read-only operator lists, prints and exports.
    grid1->setEditable(podeGravarFicha(app_.state));
    layout->addWidget(grid1, 1);

    auto* rodape = new QHBoxLayout;
    const std::pair<int, const char*> nomes[] = {
        {0, "&Imprimir"}, {4, "Enviar para o e&xcel"}, {3, "&Sair"}};
    for (const auto& [i, texto] : nomes) {
        Command1[size_t(i)] = controle<QPushButton>(this, QStringLiteral("Command1(%1)").arg(i),
                                                    QString::fromUtf8(texto));
        rodape->addWidget(Command1[size_t(i)]);
    }
    Command1[0]->setToolTip(QStringLiteral("Selecione para imprimir"));
    rodape->addStretch(1);
    rodape->addWidget(new QLabel(QStringLiteral("Tt. a Receber R$.."), this));
    Label4 = controle<QLabel>(this, QStringLiteral("Label4"));
    Label4->setFrameShape(QFrame::Box);
    Label4->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Label4->setMinimumWidth(110);
    rodape->addWidget(Label4);
    layout->addLayout(rodape);

    connect(Command2, &QPushButton::clicked, this, [this] { acao([this] { listarAgora(); }); });
    connect(Command1[0], &QPushButton::clicked, this, [this] { acao([this] { imprimir(); }); });
    connect(Command1[4], &QPushButton::clicked, this, [this] { acao([this] { pexcel(); }); });
    connect(Command1[3], &QPushButton::clicked, this, [this] { sair(); });
    connect(Combo1, &QComboBox::activated, this, [this] { acao([this] { combo1Click(); }); });
    connect(grid1, &Grid::headingClicked, this,
            [this](int coluna) { acao([this, coluna] { ordenar(coluna); }); });
    connect(grid1, &Grid::currentCellChanged, this,
            [this](int linha, int coluna, int linhaAntiga, int colunaAntiga) {
                acao([&] { sairCelula(linha, coluna, linhaAntiga, colunaAntiga); });
            });

    acao([this] {
        // Each item is the number right-aligned in 5, a blank and the description padded or cut to
        // 20: account 12 "Caixa" starts as "   12 Caixa". combo1Click takes the number back from
        // the first five characters.
        for (const Conta& c : todasAsContas(app_.mercado()))
            Combo1->addItem(QString::number(numeroDaConta(c.codigo)).rightJustified(5) +
                            QLatin1Char(' ') +
                            c.descricao.leftJustified(20, QLatin1Char(' '), true));
        if (Combo1->count() > 0) Combo1->setCurrentIndex(0);
    });
    resize(900, 600);
}

// The slots go through this wrapper so that protegido gets the same dialogs and title for each;
// the sair button is the one connected without it.
void lscreceb::acao(const std::function<void()>& f) {
    protegido(app_.dialogs(), tituloLscreceb(), f);
}

void lscreceb::closeEvent(QCloseEvent* evento) {
    evento->accept();
    // sair unloads the window, which can close it and come back here; saindo_ stops that second
    // pass.
    if (saindo_) return;
    sair();
}

// Reached from the button and from closeEvent, so both ways out bring back the stock window.
// saindo_ is set first, before an unload can trigger closeEvent, and the registry reference spares
// the last line from reading a member of an unloaded window.
void lscreceb::sair() {
    saindo_ = true;
    WindowRegistry& janelas = app_.windows();
    janelas.unload(QStringLiteral("aguarde"));
    janelas.unload(kJanelaLscreceb);
    janelas.show(QStringLiteral("Estoque"));
}

bool lscreceb::eventFilter(QObject* objeto, QEvent* evento) {
    for (int i = 0; i < 2; ++i) {
        QLineEdit* campo = Text1[size_t(i)];
        if (objeto != campo) continue;
        // Entering the first date box starts a new search: the rows and both dates go, while the
        // description in Text1[3] stays. emRegra_ covers it because emptying the grid can move its
        // current cell.
        if (evento->type() == QEvent::FocusIn && i == 0) {
            const QScopedValueRollback regra(emRegra_, true);
            grid1->clear();
            grid1->setMaxRows(0);
            LIMPAR();
        } else if (evento->type() == QEvent::KeyPress) {
            substituirProposta(*campo, *static_cast<QKeyEvent*>(evento), preenchida_[size_t(i)]);
        } else if (evento->type() == QEvent::FocusOut) {
            acao([this, i] { normalizarPeriodo(i); });
        }
    }
    return QWidget::eventFilter(objeto, evento);
}

void lscreceb::LIMPAR() {
    Text1[0]->clear();
    Text1[1]->clear();
    preenchida_ = {};
}

void lscreceb::normalizarPeriodo(int indice) {
    QLineEdit* campo = Text1[size_t(indice)];
    converterDataDaCaixa(app_.dialogs(), campo);
}

void lscreceb::listarAgora() {
    if (Text1[0]->text().trimmed().isEmpty() || Text1[1]->text().trimmed().isEmpty()) return;
    ler();
}

void lscreceb::ler() {
    Ampulheta ampulheta;
    // Read before the grid is touched: if the query throws, the rows on screen stay as they were.
    // Text that is no date goes in as an invalid QDate.
    const ListagemReceber l =
        listarContasReceber(app_.mercado(), dataDigitada(Text1[0]->text()).value_or(QDate()),
                            dataDigitada(Text1[1]->text()).value_or(QDate()), Text1[3]->text());
    const QScopedValueRollback regra(emRegra_, true);
    grid1->clear();
    grid1->setMaxRows(0);
    if (l.linhas.empty()) {
        Label4->clear();
        // Off before the dialog, which would otherwise wait for an answer under the busy cursor.
        ampulheta.desligar();
        app_.dialogs().warning(QStringLiteral("Não há contas a receber!"), tituloLscreceb());
        return;
    }
    const int n = int(l.linhas.size());
    // One row more than was found: with 3 receivables, rows 1 to 3 are filled and row 4 stays
    // empty.
    grid1->setMaxRows(n + 1);
    for (int r = 1; r <= n; ++r)
        grid1->setRowTexts(r, l.linhas[size_t(r) - 1]);
    Label4->setText(l.total.toString());
    // Applies the column of the last heading clicked again, so a relisting after a receipt keeps
    // the user's order.
    ordenarLinhas();
}

void lscreceb::ordenar(int coluna) {
    if (coluna < 1 || coluna > grid1->maxCols()) return;
    Ampulheta ampulheta;
    colunaOrdenacao_ = coluna;
    ordenarLinhas();
}

void lscreceb::ordenarLinhas() {
    // The rows with a receivable; the empty row after them stays the last one.
    int ultima = grid1->maxRows();
    // With 4 rows and the key of row 4 blank, the search stops at 3 and rows 1 to 3 are sorted.
    // This relies on blank keys coming only after the filled rows.
    while (ultima > 0 && grid1->text(ultima, kColRecChave).trimmed().isEmpty())
        --ultima;
    const QScopedValueRollback regra(emRegra_, true);
    if (ultima > 1) grid1->sortRows(1, ultima, {{colunaOrdenacao_, Qt::AscendingOrder}});
}

void lscreceb::combo1Click() {
    const int linha = grid1->activeRow();
    if (grid1->activeCol() != kColRecConta || linha < 1 || !grid1->isEditable()) return;
    grid1->setText(linha, kColRecConta, Combo1->currentText().left(5).trimmed());
    {
        // The cursor stays in the cell with emRegra_ held, so picking an account records nothing
        // yet; the receipt waits until the cursor reaches the due-date column.
        const QScopedValueRollback regra(emRegra_, true);
        grid1->setActiveCell(linha, kColRecConta);
    }
    grid1->setFocus();
}

void lscreceb::sairCelula(int linha, int coluna, int linhaAntiga, int colunaAntiga) {
    if (emRegra_) return;
    if (linha >= 1 && linha <= grid1->maxRows())
        Label5->setText(grid1->text(linha, kColRecDescricao));
    // The receipt is taken on arrival in the due-date column, whatever column was left: going from
    // row 2 to the due date of row 3 receives row 2. Other moves, even to another row, only update
    // Label5.
    if (coluna != kColRecVencimento || linhaAntiga < 1 || linhaAntiga > grid1->maxRows()) return;
    if (receber(linhaAntiga)) return;
    const QScopedValueRollback regra(emRegra_, true);
    // A refused row gets the cursor back. The column left can be below 1, which is no data column,
    // so 1 is the least.
    grid1->setActiveCell(linhaAntiga, qMax(colunaAntiga, 1));
}

// The result tells sairCelula about the cursor: false sends it back to correct the row, true lets
// it go on, also when there was nothing to receive or when receberConta refused.
bool lscreceb::receber(int linha) {
    if (linha < 1 || linha > grid1->maxRows()) return true;
    const QString codigo = grid1->text(linha, kColRecConta).trimmed();
    if (codigo.isEmpty() || !podeGravarFicha(app_.state)) return true;
    const std::optional<Conta> conta = contaDigitada(app_.mercado(), codigo);
    if (!conta) {
        app_.dialogs().warning(QStringLiteral("Conta não cadastrada!"), tituloLscreceb());
        // The unknown code is erased, so moving away afterwards meets an empty account and passes
        // as a row without a receipt.
        grid1->setText(linha, kColRecConta, QString());
        return false;
    }
    // The code stays in its cell until the amount reads, so that the row can be taken again.
    const NumeroDigitado lido =
        lerNumeroDigitado(grid1->text(linha, kColRecValorRecebido),
                          {QStringLiteral("Valor Receb.R$"), TipoNumero::Centavos, false, true});
    if (!lido.ok()) {
        app_.dialogs().warning(lido.erro, tituloLscreceb());
        return false;
    }
    grid1->setText(linha, kColRecConta, conta->descricao);
    const std::optional<QDate> data =
        dataDigitada(converter_data(grid1->text(linha, kColRecData).trimmed()));
    const Money valor = lido.dinheiro;
    // Without a readable date or with an amount of zero or less, nothing is recorded and the
    // cursor may go on.
    if (!data || valor <= Money()) return true;

    Ampulheta ampulheta;
    // The description and amount shown go along with the key; both columns are locked, so they are
    // what the listing read.
    const ResultadoRecebimento r = receberConta(
        app_, grid1->text(linha, kColRecChave).trimmed().toLongLong(), *data, valor, *conta,
        ReceberComoLido{grid1->text(linha, kColRecDescricao), grid1->text(linha, kColRecValor)});
    ampulheta.desligar();
    if (!r.ok()) {
        const QString texto = r.mensagem();
        // Only Codigo::Erro is shown as critical; other refusals are warnings, and one without a
        // text ends silently.
        if (r.codigo == ResultadoRecebimento::Codigo::Erro)
            app_.dialogs().critical(texto, tituloLscreceb());
        else if (!texto.isEmpty())
            app_.dialogs().warning(texto, tituloLscreceb());
        // Received or gone on another machine: the list shows what is open now.
        if (r.codigo == ResultadoRecebimento::Codigo::NaoEncontrada) ler();
        return true;
    }
    // The received row leaves the list; the rest of a partial receipt comes into it.
    ler();
    return true;
}

void lscreceb::imprimir() {
    ImpressaoReceber d;
    d.loja = app_.state.itens_configuracao.value(0);
    d.titulo = windowTitle();
    d.de = Text1[0]->text();
    d.ate = Text1[1]->text();
    d.hoje = app_.clock().today().toString(kTelaLscreceb);
    d.total = Label4->text();
    const FaixaImpressa faixa = faixaImpressa(*grid1);
    d.bloco = faixa.bloco;
    // Printing ends at the amount received, leaving out the account and the hidden key after it.
    d.linhas = linhasImpressas(*grid1, faixa, 1, kColRecValorRecebido);
    Progresso progresso(app_, 0);
    ImpressoraTexto& impressora = app_.impressora();
    impressora.orientacao(QPageLayout::Landscape);
    QString erro;
    const bool ok = enviarTrabalhos(impressora, impressaoReceber(d), &erro);
    QApplication::beep();
    if (!ok) app_.dialogs().critical(QStringLiteral("Ocorreu o erro: ") + erro, tituloLscreceb());
}

void lscreceb::pexcel() {
    const MembroExcel membro = membroExcel(QStringLiteral("lscreceb/pexcel"), app_.state);
    ExportacaoExcel e;
    e.pasta = membro.pasta;
    // The file is named after the period as a period: what is no date never reaches the name.
    QDate de;
    QDate ate;
    // Checked before the hourglass starts; a period that does not read ends the export with no
    // file.
    if (!periodoDigitado(app_.dialogs(), *Text1[0], *Text1[1], de, ate)) return;
    // The account in Combo1 goes into the file name only: ler does not filter by it.
    e.nome_arquivo = nomeExcelReceber(dataNaTela(de), dataNaTela(ate), Combo1->currentText(),
                                      Text1[3]->text(), app_.clock().now());
    e.apagar_anteriores = membro.apagar_anteriores;
    e.mostrar_pronto = membro.mostrar_pronto;
    e.planilhas << planilhaDaGrade(QStringLiteral("1"), membro.colunas, *grid1);
    Ampulheta ampulheta;
    p_excell(e, app_.paths(), app_.dialogs(), processos_);
}

} // namespace kv
