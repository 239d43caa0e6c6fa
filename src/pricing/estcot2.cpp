/*
 * Lets the operator pick a supplier, type its offers for the products of the current quotation
 * model into a grid, and store, delete, print, export or import them. VAI fills the grid from the
 * supplier's stored answers or, when there are none, from the model's own lines, and keeps what it
 * read in lidas_. gravar hands that copy over together with the new rows, so a change made
 * elsewhere in between can be noticed. The model name is read once by the constructor into the
 * shared app state, and later reads, saves and deletions take it from there. Import only writes
 * into grid cells; nothing reaches the database until gravar runs.
 */
#include "pricing/estcot2.h"

#include "common/conflito.h"
#include "common/excel_export.h"
#include "common/imprimirgrid.h"
#include "common/linhas_impressas.h"
#include "platform/ampulheta.h"
#include "platform/controles.h"
#include "platform/db.h"
#include "platform/dialogs.h"
#include "platform/grid.h"
#include "platform/numero_digitado.h"
#include "platform/pesquisa_texto.h"
#include "platform/retorno_janela.h"
#include "platform/window_registry.h"
#include "pricing/cotacao.h"
#include "pricing/respostas_cotacao.h"
#include "product/ficha_produto.h"
#include "startup/app.h"

#include <QComboBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QVBoxLayout>
#include <algorithm>

namespace kv {

namespace {

const QString kFormatoDataEstcot2 = QStringLiteral("dd/MM/yyyy");
const QColor kAmareloClaroEstcot2(255, 255, 192);
const QString kTituloEstcot2 = QString::fromLatin1(kTituloPellaro);

// Sets bold on a copy of the label's own font, so family and size stay as the control got them.
QLabel* rotuloEstcot2(const QString& texto, const QString& nome, QWidget* pai) {
    auto* l = controle<QLabel>(pai, nome, texto);
    QFont negrito = l->font();
    negrito.setBold(true);
    l->setFont(negrito);
    return l;
}

} // namespace

estcot2::estcot2(App& app, ProcessRunner& processos, QWidget* parent)
    : QWidget(parent), app_(app), processos_(processos) {
    setObjectName(QStringLiteral("estcot2"));
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    setWindowFlag(Qt::WindowMinimizeButtonHint, false);

    // The model is read once, when the window loads.
    QString modelo;
    // A failed read does not stop the window from opening: modelo stays empty, and that empty name
    // goes into the shared state and the title.
    try {
        modelo = cotacaoAtual(app_.mercado());
    } catch (const DbError& e) {
        app_.dialogs().critical(QStringLiteral("Ocorreu o erro: ") + e.message());
    }
    app_.state.cotacao_atual = modelo;
    setWindowTitle(QStringLiteral("Lançamento de Cotação - ") + modelo);

    auto* layout = new QVBoxLayout(this);
    auto* topo = new QHBoxLayout;
    layout->addLayout(topo);
    Label1 = rotuloEstcot2(QStringLiteral("Fornecedor....."), QStringLiteral("Label1"), this);
    topo->addWidget(Label1);
    Combo1 = controle<QComboBox>(this, QStringLiteral("Combo1"));
    Combo1->setEditable(false);
    Combo1->setMinimumContentsLength(40);
    Combo1->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    topo->addWidget(Combo1, 1);
    Command1 = controle<QPushButton>(this, QStringLiteral("Command1"), QStringLiteral("&Listar"));
    topo->addWidget(Command1);

    Label2 = controle<QLabel>(this, QStringLiteral("Label2"),
                              QStringLiteral("Para ordenar, clique no título da coluna desejada."));
    Label2->setAlignment(Qt::AlignCenter);
    Label2->setStyleSheet(
        QStringLiteral("background-color: #C00000; color: #FFFFFF; padding: 2px;"));
    layout->addWidget(Label2);

    // The title order fixes the column numbers, counted from 1, that the kResposta constants,
    // celulasDaResposta and respostaDasCelulas rely on. Moving a column here means changing them
    // too.
    grid1 = criarGrade(this, QStringLiteral("grid1"),
                       {QStringLiteral("Código"), QStringLiteral("Descrição"),
                        QStringLiteral("Ult.Preço"), QStringLiteral("Ult.Compra"),
                        QStringLiteral("Oferecido"), QStringLiteral("cHAVEPRIMARIA"),
                        QStringLiteral("Qtd.")},
                       0, {120, 330, 80, 80, 80, 80, 60});
    // Hiding a column leaves its text in the cells, and gravar reads columns 1 to
    // kColunasRespostas whether they are visible or not.
    for (int c : {kRespostaUltimaData, kRespostaChave, 7})
        grid1->setColHidden(c, true);
    for (int c : {kRespostaUltimoPreco, kRespostaOferecido})
        grid1->setColAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    // Only the offer is typed, and only by an operator who may store it.
    grid1->setEditable(podeGravarFicha(app_.state));
    for (int c = 1; c <= kColunasRespostas; ++c)
        grid1->setColLocked(c, c != kRespostaOferecido);
    grid1->setVirgulaComoPonto(true);
    // Typing on a cell starts the edit at once, so offers can be entered down the column without a
    // double click. A single click only selects.
    grid1->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                           QAbstractItemView::AnyKeyPressed);
    layout->addWidget(grid1, 1);

    auto* baixo = new QHBoxLayout;
    layout->addLayout(baixo);
    Label3 = rotuloEstcot2(QStringLiteral("Data:"), QStringLiteral("Label3"), this);
    baixo->addWidget(Label3);
    Text2 = controle<QLineEdit>(this, QStringLiteral("Text2"));
    Text2->setMaximumWidth(100);
    // This date is used only for the name of the exported workbook. Saving and printing take
    // today's date from the clock, so editing the box does not change them.
    Text2->setText(app_.clock().today().toString(kFormatoDataEstcot2));
    baixo->addWidget(Text2);
    const struct {
        int indice;
        const char* texto;
    } botoes[] = {{4, "Enviar p/ E&xcel"},
                  {5, "&Importar"},
                  {0, "&Gravar"},
                  {2, "Apagar &ESTA cotação"},
                  {1, "&Imprimir a listagem de produtos"},
                  {3, "&Sair"}};
    // The array's order is the left-to-right order on screen, while indice is the slot in
    // Command6. "&Gravar" is third in the row but is Command6[0], so the connections below go by
    // slot and not by position.
    for (const auto& b : botoes) {
        Command6[b.indice] = controle<QPushButton>(
            this, QStringLiteral("Command6(%1)").arg(b.indice), QString::fromUtf8(b.texto));
        baixo->addWidget(Command6[b.indice]);
    }
    Command6[1]->setToolTip(QStringLiteral("Selecione para imprimir"));
    // The rights are read here once for the buttons; podeGravar asks again at the moment of saving
    // or deleting.
    const bool pode = podeGravarFicha(app_.state);
    Command6[0]->setEnabled(pode);
    Command6[2]->setEnabled(pode);

    // activated is emitted only when the operator picks an entry, also when it is the one already
    // selected. Filling the box from code therefore does not start a listing.
    connect(Combo1, &QComboBox::activated, this, [this](int) { VAI(); });
    connect(Command1, &QPushButton::clicked, this, &estcot2::VAI);
    connect(Command6[4], &QPushButton::clicked, this, &estcot2::p_excell);
    connect(Command6[5], &QPushButton::clicked, this, &estcot2::Do_exel);
    connect(Command6[0], &QPushButton::clicked, this, &estcot2::gravar);
    connect(Command6[2], &QPushButton::clicked, this, &estcot2::apagar);
    connect(Command6[1], &QPushButton::clicked, this, &estcot2::imprimirgrid);
    connect(Command6[3], &QPushButton::clicked, this, &estcot2::sair);
    connect(grid1, &Grid::currentRowChanged, this,
            [this](int linha, int) { destacarLinha(linha); });
    // The casts give the braced list a single element type, which the loop needs because the three
    // controls are of different classes.
    for (QWidget* w : {static_cast<QWidget*>(Combo1), static_cast<QWidget*>(Command1),
                       static_cast<QWidget*>(grid1)})
        w->installEventFilter(this);

    resize(900, 600);
    // ativar refills the supplier box and empties the grid, so offers typed but not saved are gone
    // once this callback runs.
    new RetornoJanela(*this, [this] { ativar(); });
}

// Spontaneous show events come from the window system, for example when a minimized window is
// restored. They are skipped so that they do not wipe the grid.
void estcot2::showEvent(QShowEvent* evento) {
    QWidget::showEvent(evento);
    if (!evento->spontaneous()) ativar();
}

// Reloads the suppliers only. The model name stays the one in the app state, and the grid stays
// empty until the operator lists a supplier.
void estcot2::ativar() {
    Ampulheta ampulheta;
    lerfornecedores();
    Combo1->setFocus();
}

// Ties the grid to the focus: entering the supplier box empties it, leaving the box or the list
// button puts the active cell on the first offer, and entering the grid highlights row 1. The base
// class result is returned, so the controls still handle their own focus events.
bool estcot2::eventFilter(QObject* objeto, QEvent* evento) {
    const bool entrou = evento->type() == QEvent::FocusIn;
    const bool saiu = evento->type() == QEvent::FocusOut;
    if ((entrou || saiu) && focoDoOperador(evento)) {
        if (objeto == Combo1 && entrou) {
            // The grid is filled again for whichever supplier is chosen next.
            limparGrade();
        } else if ((objeto == Combo1 || objeto == Command1) && saiu) {
            if (grid1->maxRows() > 0) grid1->setActiveCell(1, kRespostaOferecido);
        } else if (objeto == grid1 && entrou) {
            destacarLinha(1);
        }
    }
    return QWidget::eventFilter(objeto, evento);
}

// The box keeps names exactly as the register has them; reading, saving, printing and the workbook
// all use this trimmed form. It is empty when the box has no entries, which gravar treats as no
// supplier.
QString estcot2::fornecedor() const {
    return Combo1->currentText().trimmed();
}

// Leaves lidas_ untouched. That copy may then belong to a listing no longer on screen, but gravar
// stops at zero rows and VAI renews it before filling the grid again.
void estcot2::limparGrade() {
    grid1->clear();
    grid1->setMaxRows(0);
}

// Clearing first keeps a single row highlighted. A row outside 1 to maxRows, such as row 1 of an
// empty grid, only removes the colours.
void estcot2::destacarLinha(int linha) {
    grid1->clearColors();
    if (linha >= 1 && linha <= grid1->maxRows())
        grid1->setRowBackColor(linha, kAmareloClaroEstcot2);
}

// Grid rows count from 1 and the list from 0, so linhas.at(0) lands in row 1. The rows must exist
// before their texts are set.
void estcot2::preencher(const QList<QStringList>& linhas) {
    limparGrade();
    grid1->setMaxRows(static_cast<int>(linhas.size()));
    for (int r = 1; r <= linhas.size(); ++r)
        grid1->setRowTexts(r, linhas.at(r - 1));
}

// Names are gathered in full before they go into the box, so a database error midway leaves it
// empty rather than partly filled.
void estcot2::lerfornecedores() {
    limparGrade();
    Combo1->clear();
    try {
        QStringList nomes;
        QSqlQuery q = app_.mercado().query(
            QStringLiteral("SELECT FANTASIA FROM FORNECEDORES WHERE FANTASIA IS NOT NULL"));
        // The query already drops null names; this test also drops those made only of spaces.
        while (proximaLinha(q))
            if (!q.value(0).toString().trimmed().isEmpty()) nomes << q.value(0).toString();
        // The query asks for no order, so the sequence comes from antesNaOrdem alone, and names it
        // ranks as equal keep the order in which they were read.
        std::stable_sort(nomes.begin(), nomes.end(), antesNaOrdem);
        Combo1->addItems(nomes);
    } catch (const DbError& e) {
        app_.dialogs().critical(QStringLiteral("Ocorreu o erro: ") + e.message());
    }
    if (Combo1->count() > 0) Combo1->setCurrentIndex(0);
}

// Fills the grid for a supplier without stored answers. It leaves lidas_ alone, because these rows
// are the model's lines and not answers read from the database.
void estcot2::lercotacao() {
    QList<QStringList> linhas;
    try {
        for (const LinhaCotacao& l : lerLinhasCotacao(app_.mercado(), app_.state.cotacao_atual))
            linhas << celulasDaLinha(l);
    } catch (const DbError& e) {
        app_.dialogs().critical(QStringLiteral("Ocorreu o erro: ") + e.message());
    }
    preencher(linhas);
}

// Both the grid and lidas_ are emptied before the read, so a database error leaves no rows of the
// previous supplier that could be saved under the new one.
void estcot2::VAI() {
    limparGrade();
    lidas_.clear();
    QList<RespostaCotacao> respostas;
    try {
        respostas = lerRespostas(app_.mercado(), app_.state.cotacao_atual, fornecedor());
    } catch (const DbError& e) {
        app_.dialogs().critical(QStringLiteral("Ocorreu o erro: ") + e.message());
        return;
    }
    // When nothing is stored this stays empty although the grid gets rows from lercotacao, so the
    // save reports that no answers were found at listing time.
    lidas_ = respostas;
    if (respostas.isEmpty()) {
        lercotacao();
        grid1->setFocus();
    } else {
        QList<QStringList> linhas;
        for (const RespostaCotacao& r : respostas)
            linhas << celulasDaResposta(r);
        preencher(linhas);
    }
    if (grid1->maxRows() > 0) grid1->setActiveCell(1, 1);
}

// Shows the warning itself, so callers only have to stop when it returns false.
bool estcot2::podeGravar() {
    if (podeGravarFicha(app_.state)) return true;
    app_.dialogs().warning(QString::fromUtf8(kSemPermissaoFicha), kTituloEstcot2);
    return false;
}

// Works in three passes: check every offer, collect every row, then store them in one call.
// Nothing is sent to the database while one offer is still unreadable. The permission test comes
// first, so its warning appears even when the grid is empty.
void estcot2::gravar() {
    // Without a supplier (the register has none) there is nobody to store the answers under.
    if (!podeGravar() || grid1->maxRows() == 0 || fornecedor().isEmpty()) return;
    // An offer typed that is no amount stores nothing: the operator is taken to its cell.
    for (int r = 1; r <= grid1->maxRows(); ++r) {
        // The check stops at the first bad offer, so the operator gets one message at a time and
        // the active cell shows which row it concerns.
        const NumeroDigitado n =
            lerNumeroDigitado(grid1->text(r, kRespostaOferecido),
                              {QStringLiteral("Oferecido"), TipoNumero::Dinheiro, false, true});
        if (n.ok()) continue;
        app_.dialogs().warning(n.erro, kTituloEstcot2);
        grid1->setActiveCell(r, kRespostaOferecido);
        return;
    }
    QList<RespostaCotacao> respostas;
    // Rows go in whether or not an offer was typed. The cells are gathered in column order, so
    // celulas.at(0) is column 1, as respostaDasCelulas expects.
    for (int r = 1; r <= grid1->maxRows(); ++r) {
        QStringList celulas;
        for (int c = 1; c <= kColunasRespostas; ++c)
            celulas << grid1->text(r, c);
        respostas << respostaDasCelulas(celulas);
    }
    bool gravou = false;
    try {
        // Declared inside the try block, so it is destroyed before the handler opens its message.
        Ampulheta ampulheta;
        gravou = gravarRespostas(app_.mercado(), app_.state.cotacao_atual, fornecedor(),
                                 app_.clock().today(), lidas_, respostas);
    } catch (const DbError& e) {
        // Nothing was stored: the offers stay on the grid to be saved again.
        app_.dialogs().critical(QStringLiteral("Ocorreu o erro: ") + e.message());
        return;
    }
    // A false result is reported as a change by another machine. VAI then reads the stored answers
    // again, which replaces the offers typed here and renews lidas_ for the next attempt.
    if (!gravou) {
        app_.dialogs().warning(mensagemOutraMaquina(), kTituloEstcot2);
        VAI();
        return;
    }
    // The empty grid also prevents a second save against lidas_, which still holds the answers
    // from before this one.
    limparGrade();
}

// The deletion takes only the model, not the chosen supplier, so it covers the answers of the
// whole quotation. No is the preselected answer.
void estcot2::apagar() {
    if (podeGravar()) {
        // Copied before the question opens, so the question, the deletion and the final message
        // all name the same model.
        const QString modelo = app_.state.cotacao_atual;
        if (app_.dialogs().message({QStringLiteral("Tem certeza que deseja apagar a cotação ") +
                                        modelo + QStringLiteral(" ?"),
                                    kTituloEstcot2, Dialogs::Icon::Warning, Dialogs::Buttons::YesNo,
                                    Dialogs::Answer::No}) == Dialogs::Answer::Yes) {
            QString erro;
            int apagadas = 0;
            {
                // The error text is carried out of this block so that the hourglass object is gone
                // before any message opens.
                Ampulheta ampulheta;
                try {
                    apagadas = apagarRespostas(app_.mercado(), modelo);
                } catch (const DbError& e) {
                    erro = e.message();
                }
            }
            if (!erro.isEmpty())
                app_.dialogs().critical(QStringLiteral("Ocorreu o erro: ") + erro);
            else if (apagadas == 0)
                // Another machine deleted it since the listing, or nobody answered it.
                app_.dialogs().warning(QStringLiteral("A cotação ") + modelo +
                                           QStringLiteral(" não tem respostas gravadas: nada foi "
                                                          "apagado."),
                                       kTituloEstcot2);
            else
                app_.dialogs().warning(QStringLiteral("Cotação ") + modelo +
                                           QStringLiteral(" apagada."),
                                       kTituloEstcot2);
        }
    }
    // Reached on every path, also after a refused permission or a No, so rows not yet saved leave
    // the screen in those cases too.
    limparGrade();
}

void estcot2::imprimirgrid() {
    ImpressaoGrade cfg = impressaoGrade(QStringLiteral("estcot2/imprimirgrid"));
    cfg.nome_trabalho = QStringLiteral("Imprimindo");
    const FaixaImpressa faixa = faixaImpressa(*grid1);
    cfg.linha_inicial = faixa.primeira;
    cfg.linha_final = faixa.ultima;
    // The kv:: prefix is required: inside the class the plain name finds this member function and
    // hides the free one.
    kv::imprimirgrid(app_, processos_, *grid1, cfg,
                     QStringLiteral("Preços do fornecedor: ") + fornecedor() +
                         QStringLiteral(" - Emitido em ") +
                         app_.clock().today().toString(kFormatoDataEstcot2),
                     destino_);
}

void estcot2::p_excell() {
    // Only emptiness is checked; the text goes into the file name as typed.
    const QString data = Text2->text().trimmed();
    if (data.isEmpty()) {
        app_.dialogs().critical(QStringLiteral("Preciso da data do arquivo do excel"),
                                kTituloEstcot2);
        Text2->setFocus();
        return;
    }
    // The grid is emptied by every return to the supplier list: a workbook of its titles alone
    // would only take the place of one the supplier may be filling in.
    if (grid1->maxRows() == 0) {
        app_.dialogs().warning(QStringLiteral("Liste os produtos do fornecedor antes de enviar "
                                              "a planilha."),
                               kTituloEstcot2);
        return;
    }
    const MembroExcel m = membroExcel(QStringLiteral("estcot2/p_excell"), app_.state);
    ExportacaoExcel e;
    e.pasta = m.pasta;
    e.nome_arquivo = nomeArquivoCotacao(data, app_.item(1), fornecedor());
    e.planilhas = {planilhaDaGrade(nomePlanilhaFornecedor(fornecedor()), m.colunas, *grid1)};
    e.apagar_anteriores = m.apagar_anteriores;
    e.mostrar_pronto = m.mostrar_pronto;
    // The supplier's workbook of the same day may already hold offers typed into it.
    const QString caminho = caminhoExcel(e, app_.paths());
    if (QFileInfo::exists(caminho) &&
        app_.dialogs().message({QStringLiteral("A planilha ") + QFileInfo(caminho).fileName() +
                                    QStringLiteral(" já existe e pode ter ofertas digitadas. "
                                                   "Deseja substituí-la?"),
                                kTituloEstcot2, Dialogs::Icon::Question, Dialogs::Buttons::YesNo,
                                Dialogs::Answer::No}) != Dialogs::Answer::Yes)
        return;
    kv::p_excell(e, app_.paths(), app_.dialogs(), processos_);
}

// Brings offers from a workbook into the rows on screen. They remain ordinary cell text, so gravar
// checks them just like typed ones.
void estcot2::Do_exel() {
    Dialogs& d = app_.dialogs();
    QString caminho;
    {
        Ampulheta ampulheta;
        caminho = d.openFileName(
            QStringLiteral("Localizar planilha."), app_.paths().resolve(QStringLiteral("DADOS")),
            QStringLiteral("Microsoft Excel files (xlsx, xls) (*.xlsx *.xls)"));
    }
    if (caminho.isEmpty()) {
        d.message({QStringLiteral("Você desistiu de localizar a arquivo."),
                   {},
                   Dialogs::Icon::None,
                   Dialogs::Buttons::Ok,
                   {}});
        return;
    }
    // Codes are collected from row 1 downwards, and the offers come back by that same position.
    // The rows must not be reordered between this loop and the one that writes the offers.
    QStringList codigos;
    for (int r = 1; r <= grid1->maxRows(); ++r)
        codigos << grid1->text(r, kRespostaCodigo);
    ImportacaoOfertas imp;
    {
        Ampulheta ampulheta;
        imp = lerOfertasDaPlanilha(caminho, fornecedor(), codigos);
    }
    // Any result other than Aplicar ends the import with its own message and leaves the grid as it
    // was.
    if (imp.resultado != ImportacaoOfertas::Resultado::Aplicar) {
        d.critical(imp.mensagem, QStringLiteral("Aviso"));
        return;
    }
    // Offer i belongs to row i + 1, so the third one, i = 2, goes to row 3. A position without an
    // offer keeps whatever the cell already holds.
    for (int i = 0; i < imp.ofertas.size(); ++i)
        if (imp.ofertas.at(i)) grid1->setText(i + 1, kRespostaOferecido, *imp.ofertas.at(i));
    d.message({QStringLiteral("Pronto..."), {}, Dialogs::Icon::None, Dialogs::Buttons::Ok, {}});
}

// The stock window is shown before this one is unloaded, so there is a window to return to. The
// unload comes last and no member is used after it, since it may end this object.
void estcot2::sair() {
    WindowRegistry& janelas = app_.windows();
    janelas.show(QStringLiteral("Estoque"));
    janelas.unload(QStringLiteral("estcot2"));
}

} // namespace kv
