/*
 * Shows the archive of printed cheques for a period and a search text, and prints the resulting
 * grid. The period is typed in GRID2 and normalised cell by cell as each is left; listar
 * normalises it again, gathers the criteria into a FiltroArquivo and refills grid1 from the cheque
 * database, which it opens through abrirBancoCheque at each run. imprimirgrid prints what grid1
 * holds at that moment, so it depends on an earlier listar. Errors are gathered in one text and
 * shown after the grid work ends.
 */
#include "finance/listchek.h"

#include "common/imprimirgrid.h"
#include "finance/cheques_impressos.h"
#include "platform/ampulheta.h"
#include "platform/grid.h"
#include "startup/app.h"
#include "startup/utilities.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace kv {

namespace {

// Has to be written in the shape of kFormatoDataListchek below, because listar parses the cell
// back with that format.
const QString kInicioPadrao = QStringLiteral("01/01/1999");
const QString kFormatoDataListchek = QStringLiteral("dd/MM/yyyy");

} // namespace

listchek::listchek(App& app, ProcessRunner& processos, QWidget* parent)
    : QWidget(parent), app_(app), processos_(processos) {
    setObjectName(QStringLiteral("listchek"));
    setWindowTitle(QStringLiteral("Listagem dos cheques impressos"));

    const char* const opcoes[] = {"Data &Vencimento", "Data &Emissão"};
    auto* datas = new QVBoxLayout;
    for (int i = 0; i < 2; ++i) {
        Option1[i] = new QRadioButton(QString::fromUtf8(opcoes[i]), this);
        Option1[i]->setObjectName(QStringLiteral("Option1(%1)").arg(i));
        datas->addWidget(Option1[i]);
    }
    Option1[0]->setChecked(true);

    GRID2 = new Grid(this);
    GRID2->setObjectName(QStringLiteral("GRID2"));
    GRID2->setSortOnHeadingClick(false);
    GRID2->setEditable(true);
    GRID2->setMaxCols(2);
    GRID2->setMaxRows(1);
    GRID2->setText(0, 1, QStringLiteral("Data início"));
    GRID2->setText(0, 2, QStringLiteral("Data fim"));
    GRID2->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Just tall enough for the headings and one row: a heading of 24, a row of 30 and a frame of 1
    // on both sides give 24 + 30 + 2 = 56.
    GRID2->setFixedHeight(GRID2->horizontalHeader()->sizeHint().height() +
                          GRID2->verticalHeader()->defaultSectionSize() + 2 * GRID2->frameWidth());

    Combo1 = new QComboBox(this);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Combo1->addItems(itensPesquisaArquivo());
    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    auto* pesquisa = new QVBoxLayout;
    pesquisa->addWidget(Combo1);
    pesquisa->addWidget(new QLabel(QStringLiteral("Digite abaixo o objeto da pesquisa"), this));
    pesquisa->addWidget(Text1);

    const char* const legendas[] = {"&Listar", "&Sair", "&Imprimir"};
    for (int i = 0; i < 3; ++i) {
        Command1[i] = new QPushButton(QString::fromUtf8(legendas[i]), this);
        Command1[i]->setObjectName(QStringLiteral("Command1(%1)").arg(i));
    }
    Command1[2]->setToolTip(QStringLiteral("Impressão de toda a tabela"));

    grid1 = new Grid(this);
    grid1->setObjectName(QStringLiteral("grid1"));
    grid1->setEditable(false);
    const QStringList colunas = colunasArquivo();
    grid1->setMaxCols(int(colunas.size()));
    for (int c = 1; c <= colunas.size(); ++c)
        grid1->setText(0, c, colunas.at(c - 1));

    auto* filtros = new QHBoxLayout;
    filtros->addLayout(datas);
    filtros->addWidget(GRID2);
    filtros->addLayout(pesquisa, 1);
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(Command1[0]);
    botoes->addWidget(Command1[2]);
    botoes->addStretch(1);
    botoes->addWidget(Command1[1]);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(filtros);
    layout->addWidget(grid1, 1);
    layout->addLayout(botoes);

    connect(GRID2, &Grid::currentCellChanged, this,
            [this](int, int, int anterior, int colunaAnterior) {
                if (anterior == 1) converterCelula(colunaAnterior);
            });
    // Both hooks lead to converterCelula, so a cell can be converted twice and converter_data also
    // receives dates it has already normalised.
    GRID2->setAoSairDaCelula([this](int linha, int coluna) {
        if (linha == 1) converterCelula(coluna);
        return true;
    });
    // The highlighter is kept inside the lambda and so lives as long as the connection; `mutable`
    // lets it change its state from one row to the next.
    connect(grid1, &Grid::currentRowChanged, this,
            [this, destaque = DestaqueLinha()](int linha, int) mutable {
                destaque.destacar(*grid1, linha);
            });
    connect(Command1[0], &QPushButton::clicked, this, &listchek::listar);
    connect(Command1[1], &QPushButton::clicked, this, &listchek::sair);
    connect(Command1[2], &QPushButton::clicked, this, &listchek::imprimirgrid);
}

// Runs at each show event, so a period typed earlier gives way to the defaults, while Text1 and
// the date option keep their values.
void listchek::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    GRID2->setText(1, 1, kInicioPadrao);
    GRID2->setText(1, 2, app_.clock().today().toString(kFormatoDataListchek));
    Combo1->setCurrentIndex(0);
}

void listchek::converterCelula(int coluna) {
    if (coluna < 1 || coluna > 2) return;
    GRID2->setText(1, coluna, converter_data(GRID2->text(1, coluna).trimmed()));
}

void listchek::listar() {
    // The cell being typed in has not been left yet.
    converterCelula(1);
    converterCelula(2);
    // The defaults come after the conversion, so that a cell the conversion leaves empty gets one
    // too.
    if (GRID2->text(1, 1).isEmpty()) GRID2->setText(1, 1, kInicioPadrao);
    if (GRID2->text(1, 2).isEmpty())
        GRID2->setText(1, 2, app_.clock().today().toString(kFormatoDataListchek));

    FiltroArquivo filtro;
    filtro.data = Option1[0]->isChecked() ? DataArquivo::Vencimento : DataArquivo::Emissao;
    filtro.de = QDate::fromString(GRID2->text(1, 1), kFormatoDataListchek);
    filtro.ate = QDate::fromString(GRID2->text(1, 2), kFormatoDataListchek);
    // A combo without a selection reports -1, which becomes the first field.
    filtro.campo = std::max(0, Combo1->currentIndex());
    filtro.texto = Text1->text();

    QString erro;
    {
        // The inner block ends the wait cursor before the error dialog opens.
        Ampulheta ampulheta;
        // Emptied before the database is opened, so a failure leaves no rows of an earlier search
        // beside the new criteria.
        grid1->clear();
        grid1->setMaxRows(0);
        try {
            if (abrirBancoCheque(app_, cheque_, &erro)) {
                grid1->preencher(listarArquivo(cheque_, filtro));
            }
        } catch (const DbError& e) {
            erro = e.message();
        } catch (const std::exception& e) {
            erro = QString::fromLocal8Bit(e.what());
        }
    }
    if (!erro.isEmpty())
        app_.dialogs().critical(QStringLiteral("Ocorreu o erro: ") + erro,
                                QString::fromLatin1(kTituloPellaro));
}

void listchek::imprimirgrid() {
    ImpressaoGrade cfg = impressaoGrade(QStringLiteral("listchek/imprimirgrid"));
    // The whole grid, never the matrix printer.
    cfg.selecao = ImpressaoGrade::Selecao::GradeInteira;
    cfg.membro_matricial.clear();
    cfg.nome_trabalho = QStringLiteral("Imprimindo");
    // The `kv::` is required: inside the class the plain name finds this method, not the free
    // function.
    kv::imprimirgrid(app_, processos_, *grid1, cfg, windowTitle().trimmed(), destino_);
}

void listchek::sair() {
    // The reference is taken before the unload, so nothing after it needs this window, which the
    // unload may destroy.
    WindowRegistry& janelas = app_.windows();
    janelas.unload(QStringLiteral("listchek"));
    janelas.show(QStringLiteral("Estoque"));
}

} // namespace kv
