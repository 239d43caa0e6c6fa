/*
 * Collects the day's sales from the marked checkouts by exchanging files with an external program,
 * and shows them per sale and per checkout. The marks live in the database: they are loaded at
 * each showing and written back as soon as they change. lerMovimento() takes the marked rows and
 * calls lerMaquina() for one after another, stopping at the first failure but keeping what was
 * read before it. Form_Activate() must have stored the installation root first, because the paths
 * of the exchanged files are built from it.
 */
#include "pos/FASTREL.h"

#include "common/imprimirgrid.h"
#include "platform/ampulheta.h"
#include "platform/controles.h"
#include "platform/db.h"
#include "platform/files.h"
#include "platform/grid.h"
#include "pos/relatorio_rapido.h"
#include "startup/Estoque.h"
#include "startup/app.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QHBoxLayout>
#include <QPushButton>
#include <QThread>
#include <QVBoxLayout>

namespace kv {

namespace {

const QString kJanelaFastrel = QStringLiteral("FASTREL");
// lerMovimento() builds the window title from this constant each time, so a second reading
// replaces the earlier time instead of adding to it.
const QString kTituloFastrel = QStringLiteral("Relatório rápido");
constexpr int kColunaMarca = 1;
constexpr int kColunaNome = 2;

// Shared by the sales and the totals grids. Columns from 2 on are right-aligned, which leaves just
// the checkout column as it is, and the grid starts with no rows below its titles.
Grid* gradeRapida(QWidget* pai, const QString& nome, const QStringList& titulos) {
    Grid* g = controle<Grid>(pai, nome);
    g->setMaxCols(int(titulos.size()));
    g->setRowTexts(0, titulos);
    g->setMaxRows(0);
    for (int c = 2; c <= g->maxCols(); ++c)
        g->setColAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    return g;
}

// The row count must grow before the text is written, since the new last row is the target: an
// empty grid goes to 1 row and row 1 is filled.
void acrescentarLinha(Grid& g, const QStringList& textos) {
    g.setMaxRows(g.maxRows() + 1);
    g.setRowTexts(g.maxRows(), textos);
}

} // namespace

FASTREL::FASTREL(App& app, ProcessRunner& processos, QWidget* parent)
    : QWidget(parent), app_(app), processos_(processos) {
    setObjectName(kJanelaFastrel);
    setWindowTitle(kTituloFastrel);
    resize(980, 560);
    auto* layout = new QHBoxLayout(this);

    auto* esquerda = new QVBoxLayout;
    grid_maquinas = controle<Grid>(this, QStringLiteral("grid_maquinas"));
    grid_maquinas->setMaxCols(2);
    grid_maquinas->setRowTexts(0, {QString(), QStringLiteral("Máquina")});
    grid_maquinas->setColType(kColunaMarca, CellType::CheckBox);
    // Locks the name, so that the mark is what the operator can change in a row.
    grid_maquinas->setColLocked(kColunaNome, true);
    // Checkout n sits on row n. gravarMarca(), marcarTodas() and lerMovimento() use the row as the
    // checkout's number, so these rows must not be sorted or shifted.
    grid_maquinas->setMaxRows(kMaquinasRelatorioRapido);
    for (int n = 1; n <= kMaquinasRelatorioRapido; ++n)
        grid_maquinas->setText(n, kColunaNome, legendaMaquina(n));
    grid_maquinas->setMinimumWidth(200);
    esquerda->addWidget(grid_maquinas, 1);
    auto* marcas = new QHBoxLayout;
    Command1[0] =
        controle<QPushButton>(this, QStringLiteral("Command1(0)"), QStringLiteral("&Todas"));
    Command1[1] =
        controle<QPushButton>(this, QStringLiteral("Command1(1)"), QStringLiteral("&Nenhuma"));
    marcas->addWidget(Command1[0]);
    marcas->addWidget(Command1[1]);
    esquerda->addLayout(marcas);
    layout->addLayout(esquerda);

    auto* direita = new QVBoxLayout;
    grid_vendas =
        gradeRapida(this, QStringLiteral("grid_vendas"),
                    {QStringLiteral("Maq"), QStringLiteral("Cupom"), QStringLiteral("Hora"),
                     QStringLiteral("Itens"), QStringLiteral("Total")});
    direita->addWidget(grid_vendas, 2);
    grid_totais = gradeRapida(this, QStringLiteral("grid_totais"),
                              {QStringLiteral("Maq"), QStringLiteral("Clientes"),
                               QStringLiteral("Itens"), QStringLiteral("Total")});
    direita->addWidget(grid_totais, 1);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch(1);
    // The numbers are indexes into Command1; 0 and 1 are the mark buttons created above.
    const std::pair<int, const char*> comandos[] = {
        {2, "&Ler o movimento agora"}, {3, "&Imprimir"}, {4, "&Sair"}};
    for (const auto& [i, legenda] : comandos) {
        Command1[size_t(i)] = controle<QPushButton>(this, QStringLiteral("Command1(%1)").arg(i),
                                                    QString::fromUtf8(legenda));
        botoes->addWidget(Command1[size_t(i)]);
    }
    direita->addLayout(botoes);
    layout->addLayout(direita, 1);

    connect(grid_maquinas, &Grid::checkToggled, this,
            [this](int linha, int, bool marcada) { gravarMarca(linha, marcada); });
    connect(Command1[0], &QPushButton::clicked, this, [this] { marcarTodas(true); });
    connect(Command1[1], &QPushButton::clicked, this, [this] { marcarTodas(false); });
    connect(Command1[2], &QPushButton::clicked, this, &FASTREL::lerMovimento);
    connect(Command1[3], &QPushButton::clicked, this, &FASTREL::imprimirgrid);
    connect(Command1[4], &QPushButton::clicked, this, &QWidget::close);
}

void FASTREL::showEvent(QShowEvent* evento) {
    QWidget::showEvent(evento);
    Form_Activate();
}

// Without an installation root the program ends after the message. If the marks cannot be read,
// the root is already stored and the boxes stay as they were.
void FASTREL::Form_Activate() {
    const std::optional<QString> raiz = lerRaizInstalacao(app_.paths());
    if (!raiz) {
        app_.dialogs().message(
            {QStringLiteral("ATENÇÃO, DEVE SER ACIONADO O EXPORTADOR PARA A CONFIGURAÇÃO DA "
                            "COMUNICAÇÃO DAS MÁQUINAS."),
             QStringLiteral("PELLARO SISTEMAS"),
             Dialogs::Icon::Critical,
             Dialogs::Buttons::Ok,
             {}});
        encerrarPrograma();
        // Still needed after encerrarPrograma(): should that call come back, the line below would
        // read an empty optional.
        return;
    }
    app_.state.raiz_instalacao = *raiz;
    QList<bool> marcas;
    try {
        marcas = lerMarcasMaquinas(app_.mercado());
    } catch (const DbError& e) {
        app_.dialogs().critical(QStringLiteral("Ocorreu o erro: ") + e.message());
        return;
    }
    // Keeps marks that were just loaded from coming back through checkToggled and being written to
    // the database again.
    const QSignalBlocker bloqueio(grid_maquinas);
    // The list counts from 0 and the rows from 1, so marcas.at(0) belongs to checkout 1.
    for (int n = 1; n <= marcas.size(); ++n)
        grid_maquinas->setChecked(n, kColunaMarca, marcas.at(n - 1));
}

// The box has already changed when this runs, so a failed write turns it back to the opposite of
// marcada, with signals blocked so that this does not start another write.
void FASTREL::gravarMarca(int linha, bool marcada) {
    try {
        gravarMarcaMaquina(app_.mercado(), linha, marcada);
    } catch (const DbError& e) {
        // The list shows what is stored.
        const QSignalBlocker bloqueio(grid_maquinas);
        grid_maquinas->setChecked(linha, kColunaMarca, !marcada);
        app_.dialogs().critical(QStringLiteral("Ocorreu o erro: ") + e.message());
    }
}

// Writes the marks in one transaction and touches the boxes only after commit(), so an error
// leaves them showing what they showed before.
void FASTREL::marcarTodas(bool marcada) {
    try {
        Transaction t(app_.mercado());
        for (int n = 1; n <= grid_maquinas->maxRows(); ++n)
            gravarMarcaMaquina(app_.mercado(), n, marcada);
        t.commit();
    } catch (const DbError& e) {
        app_.dialogs().critical(QStringLiteral("Ocorreu o erro: ") + e.message());
        return;
    }
    // The marks are stored by now; without the blocker each changed box could call gravarMarca()
    // once more.
    const QSignalBlocker bloqueio(grid_maquinas);
    for (int n = 1; n <= grid_maquinas->maxRows(); ++n)
        grid_maquinas->setChecked(n, kColunaMarca, marcada);
}

void FASTREL::lerMovimento() {
    QList<int> marcadas;
    for (int n = 1; n <= grid_maquinas->maxRows(); ++n)
        if (grid_maquinas->isChecked(n, kColunaMarca)) marcadas << n;
    // Tested before the title and the grids change, so an earlier report stays on screen when
    // nothing is marked.
    if (marcadas.isEmpty()) {
        app_.dialogs().message(
            {QStringLiteral("PRECISO AO QUE SELECIONE PELO MENOS UMA MÁQUINA..."),
             QString::fromLatin1(kTituloPellaro),
             Dialogs::Icon::Warning,
             Dialogs::Buttons::Ok,
             {}});
        return;
    }
    // Holds the time the reading began; the printout takes its title from here.
    setWindowTitle(kTituloFastrel + QStringLiteral(" em ") +
                   app_.clock().now().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")));
    grid_vendas->setMaxRows(0);
    grid_totais->setMaxRows(0);
    TotalMaquina geral;
    std::optional<Dialogs::Message> parada;
    {
        Ampulheta ampulheta;
        for (int maquina : marcadas) {
            // The assignment inside the condition is intended: a returned message ends the loop
            // and is kept for showing once the hourglass is gone.
            if ((parada = lerMaquina(maquina, geral))) break;
        }
    }
    if (parada) app_.dialogs().message(*parada);
    // Added even after a stop, when it sums just the checkouts read in full. With 1, 2 and 3
    // marked and 2 silent, "TT:" equals checkout 1, and 3 is not asked.
    acrescentarLinha(*grid_totais, {QStringLiteral("TT:"), QString::number(geral.clientes),
                                    QString::number(geral.itens), geral.total.toString()});
}

// Writes the command, starts the program, waits for the status file and then reads the answer. The
// grids and geral change only after the whole answer is understood, so a checkout that fails
// leaves no partial rows or sums.
std::optional<Dialogs::Message> FASTREL::lerMaquina(int maquina, TotalMaquina& geral) {
    const TrocaVbdcom troca = trocaVbdcom(app_.paths(), app_.state.raiz_instalacao);
    auto falha = [](const QString& erro) {
        return Dialogs::Message{QStringLiteral("Ocorreu o erro: ") + erro,
                                {},
                                Dialogs::Icon::Critical,
                                Dialogs::Buttons::Ok,
                                {}};
    };
    // An answer left by an earlier reading must not pass for this one.
    QFile::remove(troca.status);
    QFile::remove(troca.resposta);
    QString erro;
    if (!writeTextFile(troca.comando, comandoLeitura(maquina, app_.clock().today()), &erro))
        return falha(erro);
    // The command file is written before this start. startDetached() does not wait for the program
    // to finish, hence the polling of the status file below.
    if (!processos_.startDetached(troca.programa, {}, troca.pasta, &erro)) return falha(erro);

    QElapsedTimer espera;
    espera.start();
    // The status is looked at before the clock, so an answer that arrives right at the limit still
    // counts. A status file that is missing or not yet complete just means another round.
    for (;;) {
        bool lido = false;
        const QStringList status = readTextFile(troca.status, &lido);
        if (lido && leituraConcluida(status)) break;
        // The limit applies to each checkout separately. The message rounds it up to whole
        // seconds: 60000 ms gives 60, and 1500 ms gives 2499 / 1000 = 2.
        if (espera.elapsed() >= limiteEspera_)
            return Dialogs::Message{
                QStringLiteral("A máquina %1 não respondeu a tempo (limite de %2 s). Leitura "
                               "interrompida.")
                    .arg(maquina)
                    .arg((limiteEspera_ + 999) / 1000),
                QString::fromLatin1(kTituloPellaro),
                Dialogs::Icon::Warning,
                Dialogs::Buttons::Ok,
                {}};
        // Lets the window repaint during the wait; the 20 ms pause keeps the loop from occupying
        // the processor and limits it to about 50 looks per second.
        QCoreApplication::processEvents();
        QThread::msleep(20);
    }

    bool lido = false;
    const QStringList linhas = readTextFile(troca.resposta, &lido);
    if (!lido) return falha(QStringLiteral("não foi possível ler ") + troca.resposta);
    QString defeito;
    // One line that cannot be understood refuses the whole answer, and the message quotes it.
    const std::optional<QList<VendaRapida>> vendas = lerResposta(linhas, &defeito);
    if (!vendas) return falha(troca.resposta + QStringLiteral(": linha inválida: ") + defeito);
    const QString maq = QString::number(maquina);
    for (const VendaRapida& v : *vendas)
        acrescentarLinha(*grid_vendas, {maq, QString::number(v.cupom), v.hora,
                                        QString::number(v.itens), v.total.toString()});
    const TotalMaquina t = totalMaquina(maquina, *vendas);
    acrescentarLinha(*grid_totais, {maq, QString::number(t.clientes), QString::number(t.itens),
                                    t.total.toString()});
    // Comes last, after every return that reports a failure.
    geral.clientes += t.clientes;
    geral.itens += t.itens;
    geral.total += t.total;
    return std::nullopt;
}

void FASTREL::imprimirgrid() {
    // The kv:: is required: inside the class the plain name finds this member, not the free
    // function. The totals grid is what gets printed, not the list of sales.
    kv::imprimirgrid(app_, processos_, *grid_totais,
                     impressaoGrade(QStringLiteral("FASTREL/imprimirgrid")),
                     windowTitle().trimmed(), destino_);
}

// Reached from "&Sair" as well. The marks need no saving here, as each change was written when it
// was made.
void FASTREL::closeEvent(QCloseEvent* evento) {
    evento->accept();
    app_.windows().show(QStringLiteral("Estoque"));
    app_.windows().unload(kJanelaFastrel);
}

} // namespace kv
