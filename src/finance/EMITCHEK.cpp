/*
 * Fills in a cheque form, prints its front or back and stores what was printed. Two grids hold the
 * texts, with labels in column 1 and values in column 2, and the calendar writes into the front
 * grid. frente and verso turn the values into a record and a report, and both go through
 * imprimirEGravar, which opens the database, prints and then stores. The chosen orientation is
 * kept in a file and read again when the window is built.
 */
#include "finance/EMITCHEK.h"

#include "finance/layouts_cheque.h"
#include "platform/ampulheta.h"
#include "platform/grid.h"
#include "product/ficha_produto.h"
#include "startup/app.h"

#include <QCalendarWidget>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace kv {

namespace {

QString tituloEmitchek() {
    return QString::fromLatin1(kTituloPellaro);
}

// Makes one row per label. Grid rows start at 1 and the list at 0, hence the r - 1. Sorting is off
// because the code finds values by their row number, and column 1 is locked so that labels cannot
// be overwritten.
Grid* novoFormulario(QWidget* pai, const char* nome, const QStringList& rotulos) {
    auto* g = new Grid(pai);
    g->setObjectName(QString::fromLatin1(nome));
    g->setSortOnHeadingClick(false);
    g->setMaxCols(2);
    g->setMaxRows(int(rotulos.size()));
    for (int r = 1; r <= rotulos.size(); ++r)
        g->setText(r, 1, rotulos.at(r - 1));
    g->setColLocked(1, true);
    g->setColWidth(1, 130);
    g->setColWidth(2, 330);
    return g;
}

// Row r ends up at index r - 1, and empty cells are kept as empty texts so that positions never
// shift.
QStringList valores(const Grid* g) {
    QStringList v;
    for (int r = 1; r <= g->maxRows(); ++r)
        v << g->text(r, 2);
    return v;
}

} // namespace

EMITCHEK::EMITCHEK(App& app, QWidget* parent) : QWidget(parent), app_(app) {
    setObjectName(QStringLiteral("EMITCHEK"));
    setWindowTitle(QStringLiteral("Preenche cheque"));

    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    grid1 = novoFormulario(SSTab1, "grid1", rotulosFrente());
    grid2 = novoFormulario(SSTab1, "grid2", rotulosVerso());
    SSTab1->addTab(grid1, QStringLiteral("FRENTE"));
    SSTab1->addTab(grid2, QStringLiteral("VERSO"));

    Calendar1 = new QCalendarWidget(this);
    Calendar1->setObjectName(QStringLiteral("Calendar1"));

    auto* orientacoes = new QGroupBox(this);
    auto* layoutOpcoes = new QVBoxLayout(orientacoes);
    const char* const opcoes[] = {"Vertical", "Horizontal"};
    for (int i = 0; i < 2; ++i) {
        Option1[i] = new QRadioButton(QString::fromLatin1(opcoes[i]), orientacoes);
        Option1[i]->setObjectName(QStringLiteral("Option1(%1)").arg(i));
        layoutOpcoes->addWidget(Option1[i]);
    }

    const char* const legendas[] = {"&Hoje", "Frente &Não Cruzado", "Frente &Cruzado", "&Verso",
                                    "&Sair", "&Listar Cheques"};
    for (int i = 0; i < 6; ++i) {
        Command1[i] = new QPushButton(QString::fromUtf8(legendas[i]), this);
        Command1[i]->setObjectName(QStringLiteral("Command1(%1)").arg(i));
    }

    auto* botoes = new QGridLayout;
    botoes->addWidget(Command1[0], 0, 0);
    botoes->addWidget(Command1[2], 0, 1);
    botoes->addWidget(Command1[1], 1, 1);
    botoes->addWidget(Command1[3], 2, 1);
    botoes->addWidget(Command1[5], 1, 0);
    botoes->addWidget(Command1[4], 2, 0);
    auto* baixo = new QHBoxLayout;
    baixo->addWidget(Calendar1);
    baixo->addWidget(orientacoes);
    baixo->addLayout(botoes);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(SSTab1, 1);
    layout->addLayout(baixo);

    connect(Calendar1, &QCalendarWidget::clicked, this, &EMITCHEK::escolherData);
    connect(Command1[0], &QPushButton::clicked, this, &EMITCHEK::hoje);
    connect(Command1[1], &QPushButton::clicked, this, [this] { frente(false); });
    connect(Command1[2], &QPushButton::clicked, this, [this] { frente(true); });
    connect(Command1[3], &QPushButton::clicked, this, &EMITCHEK::verso);
    connect(Command1[4], &QPushButton::clicked, this, &EMITCHEK::sair);
    connect(Command1[5], &QPushButton::clicked, this, &EMITCHEK::listarCheques);

    // Runs before the orientation buttons are connected, so ticking the stored choice here does
    // not write it back to the file.
    Form_Load();

    for (int i = 0; i < 2; ++i)
        connect(Option1[i], &QRadioButton::toggled, this, [this, i](bool marcada) {
            // A change of choice fires toggled on both buttons, once with false and once with
            // true. Acting only on true saves the file once per change.
            if (marcada) escolherOrientacao(static_cast<OrientacaoCheque>(i));
        });
}

void EMITCHEK::Form_Load() {
    // The last orientation chosen on this machine; the file is made with "Vertical" on the
    // first use.
    const std::optional<OrientacaoCheque> gravada = lerOrientacao(app_.paths());
    // The enum value is used as the button index, so Vertical must stay 0 and Horizontal 1, as in
    // Option1.
    Option1[static_cast<int>(gravada.value_or(OrientacaoCheque::Vertical))]->setChecked(true);
    // The result is not checked and no error text is asked for: a failure of this first write is
    // not shown, and the window opens with Vertical all the same.
    if (!gravada) gravarOrientacao(app_.paths(), OrientacaoCheque::Vertical, nullptr);

    Calendar1->setSelectedDate(app_.clock().today());
    const QString cidade = app_.item(7).trimmed();
    grid1->setText(kCidade, 2, cidade);
    grid2->setText(4, 2, cidade);
    grid2->setText(5, 2, app_.item(8).trimmed());
    // Makes the cheque's date the active cell, so a first click on the calendar or on "&Hoje"
    // lands there.
    grid1->setActiveCell(kParaODia, 2);

    // The prints store the cheque: a read-only operator fills in nothing.
    const bool pode = podeGravarFicha(app_.state);
    grid1->setEditable(pode);
    grid2->setEditable(pode);
    // Only the three printing buttons depend on the permission; the date, list and exit buttons
    // keep working.
    for (int i : {1, 2, 3})
        Command1[i]->setEnabled(pode);
}

OrientacaoCheque EMITCHEK::orientacao() const {
    return Option1[1]->isChecked() ? OrientacaoCheque::Horizontal : OrientacaoCheque::Vertical;
}

void EMITCHEK::escolherOrientacao(OrientacaoCheque o) {
    QString erro;
    if (!gravarOrientacao(app_.paths(), o, &erro)) falha(erro);
}

// With no active row, activeRow() is not positive and the date goes to kParaODia. The focus
// returns to the same cell, so typing can go on from there.
void EMITCHEK::escolherData(const QDate& data) {
    const int linha = grid1->activeRow() > 0 ? grid1->activeRow() : int(kParaODia);
    grid1->setText(linha, 2, data.toString(QStringLiteral("dd/MM/yyyy")));
    grid1->setFocus();
    grid1->setActiveCell(linha, 2);
}

void EMITCHEK::hoje() {
    const QDate hoje = app_.clock().today();
    Calendar1->setSelectedDate(hoje);
    escolherData(hoje);
}

// The permission is asked again because the buttons were set only once, when the window was built.
// A refused form has no c.frente; c.linha then gives the grid row to correct, and nothing is
// printed.
void EMITCHEK::frente(bool cruzado) {
    if (!podeGravarFicha(app_.state)) return;
    const ConferenciaFrente c = conferirFrente(valores(grid1), app_.item(7));
    if (!c.frente) {
        app_.dialogs().message(
            {c.mensagem, tituloEmitchek(), Dialogs::Icon::None, Dialogs::Buttons::Ok, {}});
        grid1->setFocus();
        grid1->setActiveCell(c.linha, 2);
        return;
    }
    const FrenteCheque& f = *c.frente;
    // The form shows what goes on the cheque.
    grid1->setText(kParaODia, 2, f.paraODia.toString(QStringLiteral("dd/MM/yyyy")));
    grid1->setText(kCidade, 2, f.cidade);
    // Without an issue date in the checked record, the cell keeps what it had.
    if (f.emissao)
        grid1->setText(kDataEmissao, 2, f.emissao->toString(QStringLiteral("dd/MM/yyyy")));
    // Capturing f by reference is sound because imprimirEGravar calls the function before it
    // returns, while c is still alive.
    imprimirEGravar(relatorioFrente(f, cruzado, orientacao()),
                    [&f](Database& db) { gravarFrente(db, f); });
}

void EMITCHEK::verso() {
    if (!podeGravarFicha(app_.state)) return;
    const VersoCheque v = versoDasCelulas(valores(grid2));
    imprimirEGravar(relatorioVerso(v, orientacao()), [&v](Database& db) { gravarVerso(db, v); });
}

// The steps are chained with &&, so each runs only if the one before it succeeded, and storing
// comes last. An exception from gravar therefore arrives when the paper is already printed: the
// message then means printed but not stored.
void EMITCHEK::imprimirEGravar(const Relatorio& relatorio,
                               const std::function<void(Database&)>& gravar) {
    QString erro;
    {
        // The inner block ends the hourglass before falha opens its message.
        Ampulheta ampulheta;
        try {
            // The database first: a cheque that could not be archived is not printed.
            if (abrirBancoCheque(app_, cheque_, &erro) &&
                app_.relatorios().emitir(relatorio, DestinoRelatorio::Impressora, &erro))
                gravar(cheque_);
        } catch (const DbError& e) {
            erro = e.message();
        } catch (const std::exception& e) {
            erro = QString::fromLocal8Bit(e.what());
        }
    }
    if (!erro.isEmpty()) falha(erro);
}

void EMITCHEK::listarCheques() {
    app_.windows().showModal(QStringLiteral("listchek"));
}

// The stock window is shown before this one is unloaded. Keep unload last, since nothing here
// should use the window after it.
void EMITCHEK::sair() {
    WindowRegistry& janelas = app_.windows();
    janelas.show(QStringLiteral("Estoque"));
    janelas.unload(QStringLiteral("EMITCHEK"));
}

void EMITCHEK::falha(const QString& erro) {
    app_.dialogs().critical(QStringLiteral("Ocorreu o erro: ") + erro, tituloEmitchek());
}

} // namespace kv
