/*
 * Lets the operator export the products to a transport file or import them from one, choosing for
 * the import which columns a known product receives. The first show gives the grid one row per
 * column of PRODUTOS and fills the marks from a text file by row position, so both depend on the
 * same order. A run needs local_, set by escolherLocal; acionar picks the direction by the radio
 * buttons, and contar shows progress while the call blocks the window. A transport error leaves
 * the window open, and closing it shows Estoque.
 */
#include "product/ttransp.h"

#include "platform/ampulheta.h"
#include "platform/files.h"
#include "platform/grid.h"
#include "product/ficha_produto.h"
#include "product/transporte.h"
#include "startup/app.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace kv {

namespace {

const QString kJanelaTtransp = QStringLiteral("ttransp");
const QString kTituloTtransp = QString::fromLatin1(kTituloPellaro);
constexpr int kColunaMarcaCampo = 1;
constexpr int kColunaNomeCampo = 2;

} // namespace

ttransp::ttransp(App& app, QWidget* parent) : QWidget(parent), app_(app) {
    setObjectName(kJanelaTtransp);
    setWindowTitle(QStringLiteral("Exportador e Importador"));
    auto* layout = new QVBoxLayout(this);

    auto* modos = new QHBoxLayout;
    const char* const opcoes[] = {"&Exportar", "&Importar"};
    for (int i = 0; i < 2; ++i) {
        Option1[size_t(i)] = new QRadioButton(QString::fromLatin1(opcoes[i]), this);
        Option1[size_t(i)]->setObjectName(QStringLiteral("Option1(%1)").arg(i));
        modos->addWidget(Option1[size_t(i)]);
    }
    // Checked before toggled is connected, so mostrarCampos does not run here; Form_Load calls it
    // instead.
    Option1[0]->setChecked(true);
    // Only an operator who may save products may import them.
    Option1[1]->setEnabled(podeGravarFicha(app_.state));
    layout->addLayout(modos);

    Label1 = new QLabel(QStringLiteral("Escolha os campos"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    layout->addWidget(Label1);
    grid1 = new Grid(this);
    grid1->setObjectName(QStringLiteral("grid1"));
    grid1->setMaxCols(2);
    grid1->setColType(kColunaMarcaCampo, CellType::CheckBox);
    grid1->setEditable(true);
    grid1->setColLocked(kColunaNomeCampo, true);
    // The marks are saved by row number, so sorting the rows would give them to other columns.
    grid1->setSortOnHeadingClick(false);
    layout->addWidget(grid1, 1);

    // The index is the button's role in the connects below, not its place in the layout: 0 runs, 1
    // closes, 2 and 3 mark and unmark all, 4 picks the file.
    const char* const botoes[] = {"&Acionar", "&Sair", "&Marcar todos", "&Desmarcar todos",
                                  "&Local do transporte"};
    for (int i = 0; i < 5; ++i) {
        Command1[size_t(i)] = new QPushButton(QString::fromLatin1(botoes[i]), this);
        Command1[size_t(i)]->setObjectName(QStringLiteral("Command1(%1)").arg(i));
    }
    auto* marcas = new QHBoxLayout;
    marcas->addWidget(Command1[2]);
    marcas->addWidget(Command1[3]);
    layout->addLayout(marcas);

    Label2 = new QLabel(this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setAlignment(Qt::AlignCenter);
    // Without the fill the yellow set in the palette would not be painted.
    Label2->setAutoFillBackground(true);
    QPalette fundo = Label2->palette();
    fundo.setColor(QPalette::Window, Qt::yellow);
    Label2->setPalette(fundo);
    layout->addWidget(Label2);

    auto* acoes = new QHBoxLayout;
    acoes->addWidget(Command1[4]);
    acoes->addWidget(Command1[0]);
    acoes->addWidget(Command1[1]);
    layout->addLayout(acoes);

    // One connection is enough: choosing Option1[0] unchecks this button, which emits
    // toggled(false).
    connect(Option1[1], &QRadioButton::toggled, this, &ttransp::mostrarCampos);
    connect(Command1[4], &QPushButton::clicked, this, &ttransp::escolherLocal);
    connect(Command1[0], &QPushButton::clicked, this, &ttransp::acionar);
    connect(Command1[2], &QPushButton::clicked, this, [this] { marcarTodos(true); });
    connect(Command1[3], &QPushButton::clicked, this, [this] { marcarTodos(false); });
    connect(Command1[1], &QPushButton::clicked, this, &QWidget::close);
    // The marks are kept as soon as they change, so that they survive however the window ends.
    connect(grid1, &Grid::checkToggled, this, &ttransp::gravarMarcas);
}

void ttransp::showEvent(QShowEvent* evento) {
    QWidget::showEvent(evento);
    if (carregado_) return;
    // Set before the load, so that a show event arriving while Form_Load has a dialog open does
    // not load again.
    carregado_ = true;
    Form_Load();
}

void ttransp::Form_Load() {
    QStringList colunas;
    try {
        colunas = app_.mercado().columns(QStringLiteral("PRODUTOS"));
    } catch (const DbError& e) {
        // After an error colunas stays empty, and the grid is left with no rows.
        app_.dialogs().critical(QStringLiteral("Ocorreu o erro: ") + e.message());
    }
    grid1->setMaxRows(int(colunas.size()));
    for (int n = 1; n <= colunas.size(); ++n)
        grid1->setText(n, kColunaNomeCampo, colunas[n - 1]);
    const QStringList marcas =
        readTextFile(app_.paths().resolve(QString::fromLatin1(kMarcasTransporte)));
    // With 3 marks and 5 columns, rows 1 to 3 are set and the others are not touched; marks beyond
    // the last column are ignored.
    for (int n = 1; n <= qMin(marcas.size(), colunas.size()); ++n)
        grid1->setText(n, kColunaMarcaCampo, marcas[n - 1]);
    mostrarCampos(false);
}

void ttransp::mostrarCampos(bool importar) {
    grid1->setVisible(importar);
    Label1->setVisible(importar);
    Command1[2]->setVisible(importar);
    Command1[3]->setVisible(importar);
}

void ttransp::escolherLocal() {
    const QString padrao =
        QDir(app_.paths().programFolder()).filePath(QStringLiteral("transp.mdb"));
    // Cancelling takes transp.mdb in the program folder, so local_ is filled either way and the
    // next run passes the empty check.
    const QString escolhido = app_.dialogs().saveFileName(QStringLiteral("Save File"), padrao,
                                                          QStringLiteral("transp.mdb (*.mdb)"));
    local_ = escolhido.isEmpty() ? padrao : escolhido;
}

void ttransp::acionar() {
    if (Option1[1]->isChecked())
        importar();
    else
        exportar();
}

// For 250 products it shows 200/249, 100/249 and 0/249. repaint draws at once, as a queued update
// would wait until the transport returns.
void ttransp::contar(qint64 restantes, qint64 totalMenosUm) {
    // Repainting after every row of a catalogue would take longer than the rows themselves.
    if (restantes % 100 != 0) return;
    Label2->setText(QStringLiteral("%1/%2").arg(restantes).arg(totalMenosUm));
    Label2->repaint();
}

void ttransp::exportar() {
    // A press without a file only asks for one; the operator has to press again to start.
    if (local_.isEmpty()) {
        app_.dialogs().critical(
            QStringLiteral("Selecione onde quer gravar seu arquivo para transporte."));
        escolherLocal();
        return;
    }
    Ampulheta ampulheta;
    Label2->setText(QStringLiteral("Exportando..."));
    Label2->repaint();
    try {
        const qint64 n = exportarProdutos(
            app_.mercado(), local_, app_.paths().resolve(QString::fromLatin1(kModeloTransporte)),
            [this](qint64 r, qint64 t) { contar(r, t); });
        // With no products the file's rows were not replaced, so no success is reported and the
        // window stays.
        if (n == 0) return;
    } catch (const ErroTransporte& e) {
        // Ended before the dialog, which waits for an answer; the end of the scope would come too
        // late.
        ampulheta.desligar();
        Label2->clear();
        app_.dialogs().critical(e.mensagem(), kTituloTtransp);
        return;
    }
    ampulheta.desligar();
    app_.dialogs().warning(
        QStringLiteral("Exportação concluida com sucesso. Se a cópia estiver no pendrive, espere "
                       "sua luz apagar completamente ou use EJETAR para retirá-lo com segurança."),
        kTituloTtransp);
    close();
}

void ttransp::importar() {
    if (local_.isEmpty()) {
        app_.dialogs().critical(QStringLiteral("Selecione onde quer gravar seu arquivo de "
                                               "transporte (LOCAL DO TRANSPORTE)."),
                                kTituloTtransp);
        escolherLocal();
        return;
    }
    // The path comes from a save dialog or the default, so it may name a file that does not exist
    // yet.
    if (!QFileInfo::exists(local_)) {
        app_.dialogs().critical(
            QStringLiteral("ATENÇÃO, NÃO EXISTE UM LOCAL PARA IMPORTAÇÃO, VERIFIQUE"),
            kTituloTtransp);
        return;
    }
    // With none marked, importarProdutos adds the new products and leaves the known ones
    // unchanged.
    QStringList marcadas;
    for (int n = 1; n <= grid1->maxRows(); ++n)
        if (grid1->isChecked(n, kColunaMarcaCampo)) marcadas << grid1->text(n, kColunaNomeCampo);
    Ampulheta ampulheta;
    Label2->setText(QStringLiteral("Importando..."));
    Label2->repaint();
    try {
        importarProdutos(app_.mercado(), app_.state, local_, marcadas,
                         [this](qint64 r, qint64 t) { contar(r, t); });
    } catch (const ErroTransporte& e) {
        ampulheta.desligar();
        Label2->clear();
        app_.dialogs().critical(e.mensagem(), kTituloTtransp);
        return;
    }
    ampulheta.desligar();
    app_.dialogs().message({QStringLiteral("Importação concluida com sucesso."),
                            kTituloTtransp,
                            Dialogs::Icon::None,
                            Dialogs::Buttons::Ok,
                            {}});
    close();
}

void ttransp::marcarTodos(bool marcado) {
    for (int n = 1; n <= grid1->maxRows(); ++n)
        grid1->setChecked(n, kColunaMarcaCampo, marcado);
    gravarMarcas();
}

// Writes one line per row in grid order, unmarked rows included, since Form_Load gives line n back
// to row n.
void ttransp::gravarMarcas() {
    QStringList marcas;
    for (int n = 1; n <= grid1->maxRows(); ++n)
        marcas << grid1->text(n, kColunaMarcaCampo);
    writeTextFile(app_.paths().resolve(QString::fromLatin1(kMarcasTransporte)), marcas);
}

void ttransp::closeEvent(QCloseEvent* evento) {
    evento->accept();
    app_.windows().show(QStringLiteral("Estoque"));
    // Comes last, as nothing of this window is used after the unload.
    app_.windows().unload(kJanelaTtransp);
}

} // namespace kv
