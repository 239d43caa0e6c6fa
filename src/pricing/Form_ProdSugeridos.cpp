/*
 * Lists notes from a shared database file and lets the user delete, print or export them.
 * pesquisar settles the period and listar reads it, filling three things that belong together: the
 * grid, with INDICE in a hidden fifth column, listadas_, which holds the notes by that number, and
 * periodo_, the period listed. prodExcluir goes from the hidden column to listadas_, then lists
 * periodo_ again. A file that cannot be opened does not stop the window: erroAbertura_ keeps the
 * reason and the next search reports it.
 */
#include "pricing/Form_ProdSugeridos.h"

#include "common/conflito.h"
#include "common/excel_export.h"
#include "common/imprimirgrid.h"
#include "common/periodo.h"
#include "platform/ampulheta.h"
#include "platform/controles.h"
#include "pricing/reclamacao.h"
#include "product/ficha_produto.h"
#include "startup/app.h"

#include <QCalendarWidget>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

namespace kv {

namespace {

const QString kJanelaProdSugeridos = QStringLiteral("Form_ProdSugeridos");
// Ten characters, the maximum length set on the date boxes. pesquisar reads the text back through
// dataDigitada, so the two have to agree on the format.
const QString kFormatoDataSugeridos = QStringLiteral("dd/MM/yyyy");
// The calendar's position is given in twips, 1440 to the inch; at 96 pixels to the inch that makes
// 15 twips a pixel.
constexpr int kTwipsPorPixel = 15;

QString tituloTorvaleQX() {
    return QString::fromLatin1(kTituloTorvaleQX);
}

} // namespace

Form_ProdSugeridos::Form_ProdSugeridos(App& app, ProcessRunner& processos, QWidget* parent)
    : QWidget(parent), app_(app), processos_(processos) {
    setObjectName(kJanelaProdSugeridos);
    setWindowTitle(QStringLiteral("Produtos sugeridos pelos clientes"));
    resize(760, 520);
    auto* layout = new QVBoxLayout(this);

    auto* datas = new QGridLayout;
    const char* const rotulos[] = {"Data Inicial", "Data Final"};
    // Each date takes two grid columns: for i = 1 the label and the box go to column 2 and the
    // calendar button to column 3. Column 4 is then free for the search button.
    for (int i = 0; i < 2; ++i) {
        datas->addWidget(new QLabel(QString::fromLatin1(rotulos[i]), this), 0, 2 * i);
        Text1[size_t(i)] = controle<QLineEdit>(this, QStringLiteral("Text1(%1)").arg(i));
        Text1[size_t(i)]->setMaxLength(10);
        datas->addWidget(Text1[size_t(i)], 1, 2 * i);
        Command5[size_t(i)] = controle<QPushButton>(this, QStringLiteral("Command5(%1)").arg(i),
                                                    QStringLiteral("ººº"));
        Command5[size_t(i)]->setFixedWidth(36);
        datas->addWidget(Command5[size_t(i)], 1, 2 * i + 1);
    }
    Command2 =
        controle<QPushButton>(this, QStringLiteral("Command2"), QStringLiteral("&Pesquisar"));
    datas->addWidget(Command2, 1, 4);
    datas->setColumnStretch(5, 1);
    layout->addLayout(datas);

    grid_prodSugeridos = controle<Grid>(this, QStringLiteral("grid_prodSugeridos"));
    grid_prodSugeridos->setMaxCols(5);
    grid_prodSugeridos->setRowTexts(0, {QStringLiteral("DATA"), QStringLiteral("PDV"),
                                        QStringLiteral("OPERADOR"), QStringLiteral("PRODUTO"),
                                        QString()});
    // Widths in characters of the grid's font; the last column keeps INDICE out of sight.
    const double larguras[] = {10, 4.12, 20.75, 39.6};
    const double caractere =
        QFontMetrics(grid_prodSugeridos->font()).horizontalAdvance(QLatin1Char('0')) * 1.4;
    // Stops at 4 because larguras has four entries, although the grid has five columns. With a
    // 7-pixel digit caractere is 9.8, and PDV gets int(4.12 * 9.8 + 0.5) = 40 pixels.
    for (int c = 1; c <= 4; ++c)
        grid_prodSugeridos->setColWidth(c, int(larguras[c - 1] * caractere + 0.5));
    // Hidden but filled: prodExcluir reads the note's number from the row itself, so it finds the
    // right note whatever order the rows are in.
    grid_prodSugeridos->setColHidden(5, true);
    grid_prodSugeridos->verticalHeader()->hide();
    layout->addWidget(grid_prodSugeridos, 1);

    auto* botoes = new QHBoxLayout;
    // The order fixes the positions that habilitar and the connections rely on: 0 to 2 need rows
    // in the grid, 3 leaves the window and is set apart by the stretch.
    const char* const comandos[] = {"E&xcluir", "&Imprimir", "&Excel", "&Sair"};
    for (int i = 0; i < 4; ++i) {
        Command1[size_t(i)] = controle<QPushButton>(this, QStringLiteral("Command1(%1)").arg(i),
                                                    QString::fromLatin1(comandos[i]));
        if (i == 3) botoes->addStretch(1);
        botoes->addWidget(Command1[size_t(i)]);
    }
    layout->addLayout(botoes);

    // The calendar floats over the window where the button that opened it says.
    Frame3 = controle<QFrame>(this, QStringLiteral("Frame3"));
    Frame3->setFrameShape(QFrame::Box);
    // The frame lies over other widgets, which would show through around the calendar if it had no
    // background of its own.
    Frame3->setAutoFillBackground(true);
    auto* moldura = new QVBoxLayout(Frame3);
    moldura->setContentsMargins(2, 2, 2, 2);
    data_1 = controle<QCalendarWidget>(Frame3, QStringLiteral("data_1"));
    moldura->addWidget(data_1);
    // Frame3 belongs to no layout, so it has to be fitted to the calendar here, once the calendar
    // is inside it.
    Frame3->adjustSize();
    Frame3->hide();

    connect(Command2, &QPushButton::clicked, this, &Form_ProdSugeridos::pesquisar);
    connect(Command1[0], &QPushButton::clicked, this, &Form_ProdSugeridos::prodExcluir);
    connect(Command1[1], &QPushButton::clicked, this, &Form_ProdSugeridos::Imprimir_sugeridos);
    connect(Command1[2], &QPushButton::clicked, this, &Form_ProdSugeridos::Salvar_excel_sugeridos);
    // Estoque is shown before this window is unloaded. Closing by the title bar goes through
    // closeEvent instead, which unloads without showing Estoque.
    connect(Command1[3], &QPushButton::clicked, this, [this] {
        WindowRegistry& janelas = app_.windows();
        janelas.show(QStringLiteral("Estoque"));
        janelas.unload(kJanelaProdSugeridos);
    });
    for (int i = 0; i < 2; ++i)
        connect(Command5[size_t(i)], &QPushButton::clicked, this,
                [this, i] { mostrarCalendario(i); });
    // One calendar serves both boxes; campoCalendario_, set when it was opened, says which of them
    // gets the day.
    connect(data_1, &QCalendarWidget::clicked, this, [this](const QDate& dia) {
        Text1[size_t(campoCalendario_)]->setText(dia.toString(kFormatoDataSugeridos));
        Frame3->hide();
    });

    // A failure is not shown here. listar tries to open the file again and reports the error if it
    // persists.
    abrirBanco();
    data_1->setSelectedDate(app_.clock().today());
    // Comes last because it empties the boxes and the grid and switches buttons, all of which must
    // exist by then.
    LIMPAR();
}

// Can be called again at any point: an open database is kept, a closed one is tried anew. An empty
// erroAbertura_ means the database is open, and listar relies on that.
void Form_ProdSugeridos::abrirBanco() {
    // The checkouts make the file: the back office only opens what is there.
    if (reclamacao_.isOpen() ||
        reclamacao_.openArquivoCompartilhado(caminhoReclamacao(app_.paths()))) {
        erroAbertura_.clear();
        return;
    }
    erroAbertura_ = reclamacao_.lastError();
    // A failure without a text of its own would look like success to listar, so it gets one here.
    if (erroAbertura_.isEmpty())
        erroAbertura_ = QStringLiteral("não foi possível abrir ") + caminhoReclamacao(app_.paths());
}

// Notes the target box first, then places the frame: x is 150 / 15 = 10 pixels for the first date
// and 2655 / 15 = 177 for the second, y is 2190 / 15 = 146 for both.
void Form_ProdSugeridos::mostrarCalendario(int campo) {
    campoCalendario_ = campo;
    const int esquerda = campo == 0 ? 150 : 2655;
    Frame3->move(esquerda / kTwipsPorPixel, 2190 / kTwipsPorPixel);
    Frame3->raise();
    Frame3->show();
}

// The order counts: the loop switches buttons 0 to 2 alike, then the last statement narrows button
// 0. The other way round, an operator without write permission would get the delete button.
void Form_ProdSugeridos::habilitar(bool comLinhas) {
    for (int i = 0; i < 3; ++i)
        Command1[size_t(i)]->setEnabled(comLinhas);
    // Operators who may not write see the notes but cannot delete them.
    Command1[0]->setEnabled(comLinhas && podeGravarFicha(app_.state));
}

void Form_ProdSugeridos::LIMPAR() {
    for (QLineEdit* t : Text1)
        t->clear();
    grid_prodSugeridos->clear();
    grid_prodSugeridos->setMaxRows(0);
    // The period goes with the rows it belonged to, so periodo_ holds a value only after a
    // listing.
    periodo_.reset();
    habilitar(false);
}

void Form_ProdSugeridos::pesquisar() {
    const bool vazio0 = Text1[0]->text().trimmed().isEmpty();
    const bool vazio1 = Text1[1]->text().trimmed().isEmpty();
    if (vazio0 && vazio1) {
        const QDate hoje = app_.clock().today();
        // Only two empty boxes get the default; with just one empty, the search ends without a
        // message. Run on the 31st of a month, it starts on the 1st.
        Text1[0]->setText(hoje.addDays(-30).toString(kFormatoDataSugeridos));
        Text1[1]->setText(hoje.toString(kFormatoDataSugeridos));
    } else if (vazio0 || vazio1) {
        return;
    }
    const std::optional<QDate> de = dataDigitada(Text1[0]->text());
    const std::optional<QDate> ate = dataDigitada(Text1[1]->text());
    // The default dates pass through this check too. The comparison is reached only when both
    // dates were read, and equal dates are accepted as a period of one day.
    if (!de || !ate || *de > *ate) {
        app_.dialogs().warning(QStringLiteral("A data está incorreta"), tituloTorvaleQX());
        Text1[0]->setFocus();
        return;
    }
    listar(*de, *ate);
}

void Form_ProdSugeridos::listar(const QDate& de, const QDate& ate) {
    // prodExcluir passes references into periodo_ itself. The new pair is built from them before
    // it is assigned, so de and ate still read the same dates below.
    periodo_ = {de, ate};
    // Filled inside the block and shown after it, when the wait cursor is gone.
    QString erro;
    {
        Ampulheta ampulheta;
        grid_prodSugeridos->clear();
        grid_prodSugeridos->setMaxRows(0);
        std::vector<Reclamacao> notas;
        // Tried on each listing, so a file that turned up after the window opened is found without
        // opening the window again.
        abrirBanco();
        if (!erroAbertura_.isEmpty()) {
            erro = erroAbertura_;
        } else {
            try {
                notas = listarReclamacoes(reclamacao_, de, ate);
            } catch (const DbError& e) {
                erro = e.message();
            }
        }
        // After an error notas is still empty, and the same statements leave no rows, an empty
        // listadas_ and the buttons off.
        grid_prodSugeridos->setMaxRows(int(notas.size()));
        listadas_.clear();
        int linha = 0;
        for (const Reclamacao& n : notas) {
            // The key is the number written to column 5 of the same row. If two notes shared a
            // number, the later one would replace the earlier in the hash.
            listadas_.insert(n.indice, n);
            grid_prodSugeridos->setRowTexts(++linha, {n.data.toString(kFormatoDataSugeridos),
                                                      QString::number(n.caixa), n.operador,
                                                      n.produto, QString::number(n.indice)});
        }
        habilitar(!notas.empty());
    }
    if (!erro.isEmpty()) app_.dialogs().critical(QStringLiteral("Ocorreu o erro: ") + erro);
}

// Tests the permission again although habilitar switches the button off, because the method is
// public and can be called without the button.
void Form_ProdSugeridos::prodExcluir() {
    Dialogs& dialogos = app_.dialogs();
    if (grid_prodSugeridos->maxRows() < 1) return;
    if (!podeGravarFicha(app_.state)) {
        mostrarResultadoFicha(dialogos, semPermissaoFicha());
        return;
    }
    // The grid's current cell starts on the first row, as the list leaves it.
    const int linha = std::max(grid_prodSugeridos->activeRow(), 1);
    // Any answer other than Yes returns with nothing deleted.
    if (dialogos.message({QStringLiteral("Tem certeza que deseja excluir o item ") +
                              grid_prodSugeridos->text(linha, 4),
                          tituloTorvaleQX(), Dialogs::Icon::Warning, Dialogs::Buttons::YesNo,
                          Dialogs::Answer::No}) != Dialogs::Answer::Yes)
        return;
    int excluidas = 0;
    try {
        // excluirReclamacao gets the whole note as listed, not just its number. A number missing
        // from listadas_ leaves excluidas at 0 and ends in the same warning as a note that was
        // already gone.
        const auto listada = listadas_.constFind(grid_prodSugeridos->text(linha, 5).toLongLong());
        if (listada != listadas_.cend()) excluidas = excluirReclamacao(reclamacao_, *listada);
    } catch (const DbError& e) {
        dialogos.critical(QStringLiteral("Ocorreu o erro: ") + e.message());
        return;
    }
    // The period listed, whatever the date boxes hold now: they show it again.
    if (periodo_) {
        Text1[0]->setText(periodo_->first.toString(kFormatoDataSugeridos));
        Text1[1]->setText(periodo_->second.toString(kFormatoDataSugeridos));
        // Lists before the outcome is told, so the message appears over the current rows whether
        // or not a note was deleted.
        listar(periodo_->first, periodo_->second);
    }
    // Another machine deleted the note since the list was read: nothing was deleted here.
    if (excluidas == 0) {
        dialogos.warning(mensagemOutraMaquina(), tituloTorvaleQX());
        return;
    }
    dialogos.message(
        {QStringLiteral("Excluido!"), {}, Dialogs::Icon::None, Dialogs::Buttons::Ok, {}});
}

void Form_ProdSugeridos::Imprimir_sugeridos() {
    if (grid_prodSugeridos->maxRows() < 1) return;
    ImpressaoGrade cfg =
        impressaoGrade(kJanelaProdSugeridos + QStringLiteral("/Imprimir_sugeridos"));
    // INDICE stays off paper; the job is named as the print's progress said.
    cfg.colunas_omitidas = 1;
    cfg.nome_trabalho = QStringLiteral("Imprimindo");
    // Letter case matters in the format: MM is the month and mm the minutes. The time is that of
    // the printing.
    const QString titulo = (windowTitle() + QLatin1Char(' ') +
                            app_.clock().now().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")))
                               .trimmed();
    if (imprimirgrid(app_, processos_, *grid_prodSugeridos, cfg, titulo, destino_))
        app_.dialogs().message({QStringLiteral("Impressão ok"),
                                tituloTorvaleQX(),
                                Dialogs::Icon::Information,
                                Dialogs::Buttons::Ok,
                                {}});
}

// The member's key picks the settings: membroExcel supplies folder, columns and the two switches,
// nomeExcel the file name. The grid becomes a single sheet, and p_excell receives the dialogs, so
// any message about the outcome is left to it.
void Form_ProdSugeridos::Salvar_excel_sugeridos() {
    if (grid_prodSugeridos->maxRows() < 1) return;
    const QString membro = kJanelaProdSugeridos + QStringLiteral("/Salvar_excel_sugeridos");
    const MembroExcel m = membroExcel(membro, app_.state);
    ExportacaoExcel e;
    e.pasta = m.pasta;
    e.nome_arquivo = nomeExcel(membro, app_.clock().now());
    e.planilhas = {planilhaDaGrade(windowTitle(), m.colunas, *grid_prodSugeridos)};
    e.apagar_anteriores = m.apagar_anteriores;
    e.mostrar_pronto = m.mostrar_pronto;
    p_excell(e, app_.paths(), app_.dialogs(), processos_);
}

void Form_ProdSugeridos::closeEvent(QCloseEvent* evento) {
    evento->accept();
    app_.windows().unload(kJanelaProdSugeridos);
}

} // namespace kv
