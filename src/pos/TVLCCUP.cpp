/*
 * Gives sales back to stock along two separate paths, one for each tab. On the automatic tab
 * pesquisar reads a coupon from a checkout's journal into grid_cupom and itens_, and cancelarCupom
 * hands those stored items to cancelarCupomTvl. On the manual tab VAIPROCURAR lists rows of the
 * month's LOGS in GRID1 and linhas_, and cancela_agora turns the selected rows back into LOGS rows
 * for cancelarLinhasTvl. Both cancellations work on what the last search stored, not on the boxes,
 * so grids and lists must change together.
 */
#include "pos/TVLCCUP.h"

#include "analysis/logs_mes.h"
#include "platform/ampulheta.h"
#include "platform/controles.h"
#include "platform/db.h"
#include "platform/grid.h"
#include "platform/numero_digitado.h"
#include "platform/quantity.h"
#include "startup/app.h"
#include "startup/utilities.h"

#include <QCloseEvent>
#include <QFile>
#include <QGridLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <set>

namespace kv {

namespace {

constexpr char kJanelaTvlccup[] = "TVLCCUP";

// A text that converter_data does not bring to dd/MM/yyyy gives an invalid date, which both
// searches test before opening anything.
QDate dataDigitadaTvlccup(const QLineEdit* campo) {
    return QDate::fromString(converter_data(campo->text()), QStringLiteral("dd/MM/yyyy"));
}

// A box holding only spaces counts as empty.
bool emBranco(const QLineEdit* campo) {
    return campo->text().trimmed().isEmpty();
}

// Leaving a date field shows the date as the program reads it.
void converterAoSair(Dialogs& dialogos, QLineEdit* campo) {
    // The field is also the context of the connection, so the connection ends with it; dialogos is
    // held by reference and must outlive the field.
    QObject::connect(campo, &QLineEdit::editingFinished, campo,
                     [&dialogos, campo] { converterDataDaCaixa(dialogos, campo); });
}

// Builds the grid both tabs share in shape. Only six headings are written: the seventh column
// GRID1 asks for gets no title here and carries the id of the LOGS row.
Grid* gradeDeItens(QWidget* pai, const QString& nome, int colunas) {
    auto* g = controle<Grid>(pai, nome);
    g->setMaxCols(colunas);
    g->setMaxRows(0);
    g->setEditable(false);
    // Rows must keep the order they were listed in, because linhas_ is looked up by row position.
    g->setSortOnHeadingClick(false);
    const QStringList titulos{QStringLiteral("Código"),    QStringLiteral("Dg"),
                              QStringLiteral("Descrição"), QStringLiteral("P.Unitário"),
                              QStringLiteral("Quant."),    QStringLiteral("Total")};
    // Row 0 is the heading row and columns count from 1, while the list of titles counts from 0.
    for (int c = 1; c <= titulos.size(); ++c)
        g->setText(0, c, titulos.at(c - 1));
    return g;
}

// A row holding only a total in "Total".
void linhaDeTotal(Grid* g, const Money& total) {
    // This adds a row to the grid only. For GRID1 the caller must also append an empty entry to
    // linhas_, or the rows below would point at the wrong sale.
    g->setMaxRows(g->maxRows() + 1);
    g->setText(g->maxRows(), 6, total.toString());
}

} // namespace

TVLCCUP::TVLCCUP(App& app, QWidget* parent) : QWidget(parent), app_(app) {
    setWindowTitle(QStringLiteral("Devolução do cupom fiscal PDV Torvale "));
    auto* layout = new QVBoxLayout(this);
    SSTab1 = controle<QTabWidget>(this, QStringLiteral("SSTab1"));
    layout->addWidget(SSTab1);

    auto* manual = new QWidget(this);
    auto* gm = new QGridLayout(manual);
    // The table gives the order on screen, and indice the place in Text2: the checkout is shown
    // first but stays at index 3, where VAIPROCURAR reads it.
    const struct {
        int indice;
        const char* rotulo;
    } camposManuais[] = {{3, "PDV nº"},
                         {0, "Digite a data da venda:"},
                         {1, "Hora inicial aproximada:"},
                         {2, "Hora final aproximada:"}};
    int linha = 0;
    for (const auto& c : camposManuais) {
        // A reference to the array's own pointer, so that the assignment below fills the member.
        QLineEdit*& campo = Text2[size_t(c.indice)];
        campo = controle<QLineEdit>(manual, QStringLiteral("Text2(%1)").arg(c.indice));
        gm->addWidget(new QLabel(QString::fromUtf8(c.rotulo), manual), linha, 0);
        gm->addWidget(campo, linha++, 1);
    }
    converterAoSair(app_.dialogs(), Text2[0]);
    const char* const botoes[] = {"&Pesquisar", "&Sair", "E&xcluir"};
    for (int i = 0; i < 3; ++i)
        Command2[size_t(i)] = controle<QPushButton>(manual, QStringLiteral("Command2(%1)").arg(i),
                                                    QString::fromUtf8(botoes[i]));
    // Four fields leave linha at 4, so the search button lands on row 3, beside the last hour.
    gm->addWidget(Command2[0], linha - 1, 2);
    GRID1 = gradeDeItens(manual, QStringLiteral("GRID1"), 7);
    // Whole rows are selected, so one chosen row yields an index for each of its columns;
    // cancela_agora folds them back into one.
    GRID1->setSelectionBehavior(QAbstractItemView::SelectRows);
    GRID1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    gm->addWidget(GRID1, linha++, 0, 1, 3);
    Label1_9 = controle<QLabel>(manual, QStringLiteral("Label1(9)"),
                                QStringLiteral("Selecione os produtos do cupom e acione excluir"));
    gm->addWidget(Label1_9, linha++, 0, 1, 3);
    gm->addWidget(Command2[2], linha, 0);
    gm->addWidget(Command2[1], linha, 2);
    SSTab1->addTab(manual, QStringLiteral("&Manual"));

    auto* automatico = new QWidget(this);
    auto* ga = new QGridLayout(automatico);
    const char* const rotulos[] = {"PDV nº", "Digite a data da venda:", "Numero do Cupom"};
    for (int i = 0; i < 3; ++i) {
        Text1[size_t(i)] = controle<QLineEdit>(automatico, QStringLiteral("Text1(%1)").arg(i));
        ga->addWidget(new QLabel(QString::fromUtf8(rotulos[i]), automatico), i, 0);
        ga->addWidget(Text1[size_t(i)], i, 1);
    }
    converterAoSair(app_.dialogs(), Text1[1]);
    Command1 =
        controle<QPushButton>(automatico, QStringLiteral("Command1"), QStringLiteral("Pes&quisar"));
    ga->addWidget(Command1, 2, 2);
    grid_cupom = gradeDeItens(automatico, QStringLiteral("grid_cupom"), 6);
    ga->addWidget(grid_cupom, 3, 0, 1, 3);
    Label2 = controle<QLabel>(
        automatico, QStringLiteral("Label2"),
        QStringLiteral("ATENÇÃO, AS DEVOLUÇÕES DEVERÃO SER FEITAS NO DIA SEGUINTE AO DA VENDA"));
    Label2->setStyleSheet(QStringLiteral("background-color: yellow"));
    ga->addWidget(Label2, 4, 0, 1, 3);
    Command3 = controle<QPushButton>(automatico, QStringLiteral("Command3"),
                                     QStringLiteral("&Cancelar cupom"));
    // The loop above filled 0 to 2 and this fills 4. Index 3 stays null, so code that walks
    // Command2 must allow for it.
    Command2[4] =
        controle<QPushButton>(automatico, QStringLiteral("Command2(4)"), QStringLiteral("Sai&r"));
    Command2[4]->setDefault(true);
    ga->addWidget(Command3, 5, 0);
    ga->addWidget(Command2[4], 5, 2);
    SSTab1->addTab(automatico, QStringLiteral("&Automático"));

    connect(Command1, &QPushButton::clicked, this, &TVLCCUP::pesquisar);
    connect(Command3, &QPushButton::clicked, this, &TVLCCUP::cancelarCupom);
    connect(Command2[0], &QPushButton::clicked, this, &TVLCCUP::VAIPROCURAR);
    connect(Command2[1], &QPushButton::clicked, this, &QWidget::close);
    connect(Command2[2], &QPushButton::clicked, this, &TVLCCUP::cancela_agora);
    connect(Command2[4], &QPushButton::clicked, this, &QWidget::close);

    const bool suite = app_.state.item(43).toUpper().contains(u'S');
    if (!suite) SSTab1->setTabText(1, QStringLiteral("Sem acesso"));
    // Item 43 is read again at each change of tab, so a new value counts without reopening the
    // window, though the tab's title is set only once. Without an S in it, in either case, the
    // automatic tab sends the operator back to the manual one.
    connect(SSTab1, &QTabWidget::currentChanged, this, [this](int aba) {
        if (aba == 1 && !app_.state.item(43).toUpper().contains(u'S')) SSTab1->setCurrentIndex(0);
    });
    // This must come after the connection: without the S, the handler then turns this very change
    // back to tab 0. Done earlier, the automatic tab would be left open.
    SSTab1->setCurrentIndex(1);
}

void TVLCCUP::aviso(const QString& texto) {
    app_.dialogs().message({texto,
                            QString::fromLatin1(kTituloPellaro),
                            Dialogs::Icon::None,
                            Dialogs::Buttons::Ok,
                            {}});
}

void TVLCCUP::closeEvent(QCloseEvent* evento) {
    evento->accept();
    app_.windows().show(QStringLiteral("Estoque"));
    app_.windows().unload(QString::fromLatin1(kJanelaTvlccup));
}

void TVLCCUP::pesquisar() {
    if (emBranco(Text1[0]) || emBranco(Text1[1]) || emBranco(Text1[2])) return;
    // A checkout that is no number is refused, not read as checkout 0.
    const NumeroDigitado caixa = lerNumeroDigitado(
        Text1[0]->text(), {QStringLiteral("PDV nº"), TipoNumero::Contagem, false, false});
    if (!caixa.ok()) {
        aviso(caixa.erro);
        Text1[0]->setFocus();
        return;
    }
    // The box is rewritten with the number as numeroCupom gives it, and the search uses that same
    // text; an empty result ends the search without a message.
    Text1[2]->setText(numeroCupom(Text1[2]->text()));
    const VendaCancelada venda{.fluxo = FluxoCancelamento::TvlAutomatico,
                               .caixa = Text1[0]->text().trimmed(),
                               .data = dataDigitadaTvlccup(Text1[1]),
                               .cupom = Text1[2]->text(),
                               .hora = {},
                               .total = {}};
    if (venda.cupom.isEmpty()) return;
    // The path is built before the date is checked, but the test below stops at an invalid date,
    // so no file is opened for one.
    QFile diario(caminhoDiarioCaixa(app_.paths(), venda.caixa, venda.data));
    if (!venda.data.isValid() || !diario.open(QIODevice::ReadOnly)) {
        aviso(QStringLiteral("SEM MOVIMENTO"));
        return;
    }
    Ampulheta ampulheta;
    // The returns above leave the previous listing and its items as they were, still matching.
    // From here both are emptied together, so a failure further down leaves nothing to cancel.
    grid_cupom->setMaxRows(0);
    itens_.clear();
    const QByteArray conteudo = diario.readAll();
    if (const auto erro = defeitoCupomTvl(conteudo, venda.cupom, diario.fileName())) {
        // The hourglass would otherwise last until the function returns, so it is turned off
        // before each message box.
        ampulheta.desligar();
        aviso(*erro);
        return;
    }
    // The record starts with a zero total and the loop adds to it: items of 5.00 and 2.50 leave
    // 7.50, the figure in the closing row and in what cancelarCupom hands over.
    listada_ = venda;
    try {
        for (const ItemCupomDiario& i : itensDoCupom(app_.mercado(), conteudo, venda.cupom)) {
            grid_cupom->setMaxRows(grid_cupom->maxRows() + 1);
            grid_cupom->setRowTexts(grid_cupom->maxRows(),
                                    {i.cod_produto, i.digito, i.descricao,
                                     i.preco_unitario.toString(), textoQuantidade(i.quantidade),
                                     i.total.toString()});
            itens_ << ItemCancelado{i.cod_produto, i.quantidade, i.preco_unitario, i.total, {}};
            listada_.total += i.total;
        }
    } catch (const DbError& e) {
        // A coupon listed in part is not cancelled.
        grid_cupom->setMaxRows(0);
        itens_.clear();
        ampulheta.desligar();
        aviso(QStringLiteral("Ocorreu o erro: ") + e.message());
        return;
    }
    if (itens_.isEmpty()) {
        ampulheta.desligar();
        aviso(
            QStringLiteral("Nada a devolver: o cupom %1 não está no diário do PDV %2 de %3, ou "
                           "nenhum de seus produtos está cadastrado.")
                .arg(venda.cupom, venda.caixa, venda.data.toString(QStringLiteral("dd/MM/yyyy"))));
        return;
    }
    // The total row has no entry in itens_, so it never takes part in a cancellation.
    linhaDeTotal(grid_cupom, listada_.total);
}

void TVLCCUP::cancelarCupom() {
    // Only a listed coupon is cancelled, never what the fields hold since.
    if (itens_.isEmpty()) {
        aviso(QStringLiteral("Pesquise o cupom antes de cancelá-lo."));
        return;
    }
    // Checked before the question, so the operator is not asked to confirm something that will be
    // refused.
    if (!devolveCupomTvl(app_)) {
        aviso(QString::fromUtf8(kSemDevolucaoTvl));
        return;
    }
    // The question quotes listada_, the same record handed over below, even if the boxes have
    // changed meanwhile.
    if (!app_.dialogs().ask(QStringLiteral("Tem certeza que deseja cancelar o cupom %1 do PDV %2 "
                                           "de %3?")
                                .arg(listada_.cupom, listada_.caixa,
                                     listada_.data.toString(QStringLiteral("dd/MM/yyyy"))),
                            QString::fromLatin1(kTituloPellaro), Dialogs::Icon::Critical,
                            Dialogs::Answer::No))
        return;
    Ampulheta ampulheta;
    const ResultadoCancelamentoTvl r = cancelarCupomTvl(app_, listada_, itens_);
    // Listed again only by a new search, so that nothing is given back twice.
    grid_cupom->setMaxRows(0);
    // Emptied whether the cancellation succeeded or not, and before any message; a further attempt
    // is stopped by the test at the top.
    itens_.clear();
    ampulheta.desligar();
    if (!r.ok) aviso(r.mensagem);
    if (r.releitura) {
        // The coupon that was listed, searched again.
        Text1[0]->setText(listada_.caixa);
        // pesquisar reads only the boxes, so they are filled again from listada_, which that
        // search then replaces.
        Text1[1]->setText(listada_.data.toString(QStringLiteral("dd/MM/yyyy")));
        Text1[2]->setText(listada_.cupom);
        pesquisar();
    }
}

void TVLCCUP::VAIPROCURAR() {
    // The checkout is not part of this test: lerNumeroDigitado alone decides whether its text will
    // do.
    if (emBranco(Text2[0]) || emBranco(Text2[1]) || emBranco(Text2[2])) return;
    const NumeroDigitado caixa = lerNumeroDigitado(
        Text2[3]->text(), {QStringLiteral("PDV nº"), TipoNumero::Contagem, false, true});
    if (!caixa.ok()) {
        aviso(caixa.erro);
        Text2[3]->setFocus();
        return;
    }
    const QDate dia = dataDigitadaTvlccup(Text2[0]);
    const QString caminho = caminhoMesLogs(app_.paths(), mesAnoArquivo(dia));
    if (!dia.isValid() || !QFile::exists(caminho)) {
        aviso(QStringLiteral("SEM MOVIMENTO"));
        return;
    }
    Ampulheta ampulheta;
    GRID1->setMaxRows(0);
    linhas_.clear();
    // The checkout is kept as typed, since cancela_agora writes it back to the box; the query
    // below uses the number read from it. The hours are not kept.
    procurada_ = {.fluxo = FluxoCancelamento::TvlManual,
                  .caixa = Text2[3]->text(),
                  .data = dia,
                  .cupom = {},
                  .hora = {},
                  .total = {}};
    try {
        Database mes;
        QString erro;
        // A failure to open is raised as a DbError, so it ends in the same message as a failure
        // while reading.
        if (!abrirMesLogs(mes, caminho, &erro)) throw DbError(erro);
        QString defeito;
        const auto linhas = logsDoHorario(mes, int(caixa.inteiro()), dia, Text2[1]->text(),
                                          Text2[2]->text(), &defeito);
        // No list means one of two things: a defect, described in defeito, or, when that is empty,
        // hours that could not be read.
        if (!linhas) {
            ampulheta.desligar();
            aviso(defeito.isEmpty() ? QStringLiteral("Digite as horas no formato hh:mm.")
                                    : defeito);
            return;
        }
        Money subtotal;
        for (const LinhaLogsTvl& l : *linhas) {
            // A row without a description closes a group. After items of 5.00 and 3.00 it shows a
            // row of 8.00, and the next group starts from zero. The empty entry keeps linhas_ in
            // step with the grid.
            if (l.descricao.trimmed().isEmpty()) {
                linhaDeTotal(GRID1, subtotal);
                linhas_ << std::nullopt;
                subtotal = {};
                continue;
            }
            // DIGITOVERIFICADOR works on this copy, which leaves the code itself intact for the
            // first column.
            QString digito = l.cod_produto;
            DIGITOVERIFICADOR(digito, CodigoEmBranco::Manter);
            GRID1->setMaxRows(GRID1->maxRows() + 1);
            GRID1->setRowTexts(GRID1->maxRows(),
                               {l.cod_produto, digito, l.descricao, l.preco_venda.toString(),
                                textoQuantidade(l.quantidade), l.total.toString(),
                                QString::number(l.id)});
            // One entry for each grid row, in the same order: the first row, number 1 to setText,
            // is entry 0 here.
            linhas_ << l;
            subtotal += l.total;
        }
        // Closes the rows after the last separator. It runs even when there are none, so a search
        // that finds nothing shows a single zero total.
        linhaDeTotal(GRID1, subtotal);
        linhas_ << std::nullopt;
    } catch (const DbError& e) {
        ampulheta.desligar();
        aviso(QStringLiteral("Ocorreu o erro: ") + e.message());
    }
}

void TVLCCUP::cancela_agora() {
    if (app_.dialogs().ask(
            QStringLiteral("Tem certeza que deseja cancelar a venda dos produtos selecionados?"),
            QString::fromLatin1(kTituloPellaro), Dialogs::Icon::Critical, Dialogs::Answer::No)) {
        // The set reduces the several indexes of a row to one, so no sale is given back twice, and
        // puts the rows in grid order.
        std::set<int> selecionadas;
        for (const QModelIndex& i : GRID1->selectionModel()->selectedIndexes())
            selecionadas.insert(i.row());
        QList<LinhaLogsTvl> escolhidas;
        // Model rows count from 0, as linhas_ does. Subtotal rows hold no entry and are passed
        // over, so selecting everything still picks items only.
        for (int r : selecionadas)
            if (r < linhas_.size() && linhas_.at(r)) escolhidas << *linhas_.at(r);
        // With no item row selected nothing is cancelled, and only the search below runs.
        if (!escolhidas.isEmpty()) {
            Ampulheta ampulheta;
            // The rows listed go back as the search read them, whatever the boxes hold since.
            const ResultadoCancelamentoTvl r = cancelarLinhasTvl(app_, procurada_, escolhidas);
            ampulheta.desligar();
            if (!r.ok) aviso(r.mensagem);
            // Searched again on the day whose rows went back.
            Text2[3]->setText(procurada_.caixa);
            Text2[0]->setText(procurada_.data.toString(QStringLiteral("dd/MM/yyyy")));
        }
    }
    // Runs after a refusal too, reading the boxes as they stand. After a cancellation it reads
    // LOGS again, so the next selection is made on fresh rows.
    VAIPROCURAR();
}

} // namespace kv
