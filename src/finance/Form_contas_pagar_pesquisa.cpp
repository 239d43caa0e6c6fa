/*
 * Builds and runs the search page of the accounts window: criteria on top, a results grid below,
 * and the printing and spreadsheet export of what was found. montarPesquisa creates the widgets
 * and connects their signals, Ir_pesquisar opens the page with empty fields, and
 * Pesquisar_financeiro turns the fields into a titulos::Filtro and fills the grid. From then on
 * the grid itself is the shared state, since Imprimir_financeiro and Salvar_excel read its rows
 * back instead of asking the database again. Its totals row may be moved by a sort, so it is
 * looked up by its empty cIndice cell. Imprimir_parcelas stands apart and prints grid_parcelas.
 */
#include "finance/Form_contas_pagar.h"
#include "finance/Form_contas_pagar_interno.h"

#include "common/excel_export.h"
#include "common/imprimirgrid.h"
#include "finance/listas_financeiro.h"
#include "platform/ampulheta.h"
#include "platform/db.h"
#include "platform/grid.h"
#include "platform/ini.h"
#include "startup/app.h"
#include "startup/audit.h"
#include "startup/log_financeiro.h"
#include "startup/utilities.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace kv {

namespace {

// Results grid columns.
enum ColunaPesquisa {
    // Columns count from 1, and row 0 of the grid holds the headings. The order here must match
    // three lists that go by position: the headings and the widths in montarPesquisa, and the row
    // texts in Pesquisar_financeiro.
    cTitulo = 1,
    cPlano,
    cSubConta,
    cDescricao,
    cParte,
    cValor,
    cData,
    cStatus,
    cProxVenc,
    cIndice,
    cRestante,
    cProxParcela,
    // As the numbering starts at 1, the number of the last column is also the number of columns,
    // here 12. A column added at the end has to take over this alias.
    kColunasPesquisa = cProxParcela
};

// Runs `acao` when the watched widget is pressed with the mouse: labels and frames have no
// click signal of their own.
class AoClicar final : public QObject {
public:
    // `pai` owns the filter, so the filter lives as long as that object and not as long as the
    // widget it watches.
    AoClicar(QObject* pai, std::function<void()> acao) : QObject(pai), acao_(std::move(acao)) {}

protected:
    // The action runs first and the press then goes on to the widget, because the base filter
    // answers false. A click in a text field therefore still puts the cursor there. Any mouse
    // button counts.
    bool eventFilter(QObject* objeto, QEvent* e) override {
        if (e->type() == QEvent::MouseButtonPress) acao_();
        return QObject::eventFilter(objeto, e);
    }

private:
    std::function<void()> acao_;
};

// `dono` becomes the owner of the filter, so an action may use `dono` itself: the filter is
// destroyed along with it.
void aoClicar(QWidget* w, QObject* dono, std::function<void()> acao) {
    w->installEventFilter(new AoClicar(dono, std::move(acao)));
}

// The column of `grade` whose heading is `titulo`; 0 when none is.
int colunaPorTitulo(const Grid& grade, const QString& titulo) {
    // Real columns start at 1, which leaves 0 free to mean that no heading matched. The comparison
    // is exact, accents and case included.
    for (int c = 1; c <= grade.maxCols(); ++c)
        if (grade.text(0, c) == titulo) return c;
    return 0;
}

} // namespace

// Takes the width in average characters and turns it into pixels with 8 to spare: at 7 pixels a
// character, 9.25 gives 65 + 8 = 73. It also makes the column visible, and Imprimir_financeiro
// counts on that to bring back the columns it hid.
void Form_contas_pagar::larguraPesquisa(int coluna, double caracteres) {
    grid_pesquisa->setColHidden(coluna, false);
    grid_pesquisa->setColWidth(
        coluna, qRound(caracteres * grid_pesquisa->fontMetrics().averageCharWidth()) + 8);
}

// Creates the search page and the print choice, both hidden, and connects their signals. Frame1,
// Command1, Command7, Label2 and Check1 are used here but not created, so they must exist before
// the call.
void Form_contas_pagar::montarPesquisa() {
    Frame5 = new QFrame(this);
    Frame5->setObjectName(QStringLiteral("Frame5"));
    Frame5->setFrameShape(QFrame::StyledPanel);
    Frame5->hide();
    auto* pagina = new QVBoxLayout(Frame5);

    auto* criterios = new QGridLayout;
    pagina->addLayout(criterios);
    // The three helpers store the new widget under its index and return it, so it can go straight
    // into a layout. The indices matter beyond this method: the search, the visibility switch and
    // the print titles address the fields by number.
    auto campo = [this](int i) {
        Text1[i] = new QLineEdit(Frame5);
        Text1[i]->setObjectName(QStringLiteral("Text1(%1)").arg(i));
        return Text1[i];
    };
    auto lista = [this](int i) {
        Combo1[i] = new QComboBox(Frame5);
        Combo1[i]->setObjectName(QStringLiteral("Combo1(%1)").arg(i));
        Combo1[i]->setMinimumContentsLength(24);
        Combo1[i]->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        return Combo1[i];
    };
    auto rotulo = [this](int i, const QString& texto) {
        Label1[i] = new QLabel(texto, Frame5);
        Label1[i]->setObjectName(QStringLiteral("Label1(%1)").arg(i));
        return Label1[i];
    };

    // The title number, with "&Pesquisar" beside it while it is the only criterion.
    lugar_pesquisar_numero_ = new QWidget(Frame5);
    auto* linhaNumero = new QHBoxLayout(lugar_pesquisar_numero_);
    linhaNumero->setContentsMargins(0, 0, 0, 0);
    linhaNumero->addWidget(new QLabel(QStringLiteral("N. Título"), lugar_pesquisar_numero_));
    linhaNumero->addWidget(campo(7));
    criterios->addWidget(lugar_pesquisar_numero_, 0, 0, 1, 2);

    criterios->addWidget(rotulo(12, QStringLiteral("Plano de contas")), 1, 0);
    criterios->addWidget(lista(6), 1, 1);
    criterios->addWidget(rotulo(13, QStringLiteral("Sub contas")), 1, 2);
    criterios->addWidget(lista(5), 1, 3);
    criterios->addWidget(rotulo(15, QStringLiteral("Fornecedor")), 2, 0);
    criterios->addWidget(lista(7), 2, 1);
    criterios->addWidget(rotulo(14, QStringLiteral("Forma de Pagamento")), 2, 2);
    criterios->addWidget(lista(8), 2, 3);

    // The date fields, each with its calendar button: Command5(0) to (3) for Text1(8), (9),
    // (10) and (11).
    const struct {
        // One entry ties a field to its button, its label and its place. {11, 3, 17, 3, 2} puts
        // Label1(17) in row 3, column 2, and Text1(11) with Command5(3) in column 3 beside it.
        int campo, botao, rotulo, linha, coluna;
        const char* texto;
    } datas[] = {{8, 0, 16, 3, 0, "Lanç. inicial"},
                 {11, 3, 17, 3, 2, "Lanç. final"},
                 {9, 1, 18, 4, 0, "Venc. inicial"},
                 {10, 2, 19, 4, 2, "Venc. final"}};
    for (const auto& d : datas) {
        criterios->addWidget(rotulo(d.rotulo, QString::fromUtf8(d.texto)), d.linha, d.coluna);
        auto* linha = new QHBoxLayout;
        linha->addWidget(campo(d.campo));
        Command5[d.botao] = contas_pagar::botao(Frame5, QStringLiteral("Command5(%1)").arg(d.botao),
                                                QStringLiteral("ººº"));
        Command5[d.botao]->setMaximumWidth(40);
        linha->addWidget(Command5[d.botao]);
        criterios->addLayout(linha, d.linha, d.coluna + 1);
    }

    // The shared parent makes the four radio buttons exclude one another. None is checked here,
    // and a search without a choice leaves the filter's situation at its default.
    lugar_pesquisar_criterios_ = new QWidget(Frame5);
    auto* situacao = new QHBoxLayout(lugar_pesquisar_criterios_);
    situacao->setContentsMargins(0, 0, 0, 0);
    situacao->addWidget(rotulo(20, QStringLiteral("Situação")));
    const char* const opcoes[] = {"Pago", "Atrasado", "Em aberto", "Ambos"};
    for (int i = 0; i < 4; ++i) {
        Option1[i] = new QRadioButton(QString::fromUtf8(opcoes[i]), lugar_pesquisar_criterios_);
        Option1[i]->setObjectName(QStringLiteral("Option1(%1)").arg(i));
        situacao->addWidget(Option1[i]);
    }
    situacao->addStretch();
    Command6 = contas_pagar::botao(lugar_pesquisar_criterios_, QStringLiteral("Command6"),
                                   QStringLiteral("&Pesquisar"));
    situacao->addWidget(Command6);
    criterios->addWidget(lugar_pesquisar_criterios_, 5, 0, 1, 4);

    // The calendar is in no layout: it floats over the page and is placed under a date field when
    // that field's button is clicked.
    data_03 = new QCalendarWidget(Frame5);
    data_03->setObjectName(QStringLiteral("data_03"));
    data_03->setSelectedDate(app_.clock().today());
    data_03->hide();

    grid_pesquisa = new Grid(Frame5);
    grid_pesquisa->setObjectName(QStringLiteral("grid_pesquisa"));
    grid_pesquisa->setMaxCols(kColunasPesquisa);
    grid_pesquisa->setEditable(false);
    const char* const titulos[] = {"Titulo",     "Plano de contas", "Sub Contas",  "Descrição",
                                   "Fornecedor", "Valor",           "Data Lanç.",  "Status",
                                   "Prox. Venc", "Indice",          "V. Restante", "Prox. Parcela"};
    for (int c = 1; c <= kColunasPesquisa; ++c)
        grid_pesquisa->setText(0, c, QString::fromUtf8(titulos[c - 1]));
    // In the order of ColunaPesquisa. The two zeros belong to cStatus and cIndice; they skip
    // larguraPesquisa, which would make those columns visible.
    const double larguras[] = {9.25, 18.62, 16.75, 24.75, 24.62, 11.12, 9.12, 0, 9.12, 0, 9.5, 11};
    for (int c = 1; c <= kColunasPesquisa; ++c)
        if (larguras[c - 1] > 0) larguraPesquisa(c, larguras[c - 1]);
    // Hidden from the operator but still filled: cIndice carries the title's key, and
    // linhaTotaisPesquisa recognises the totals row by its absence.
    grid_pesquisa->setColHidden(cStatus, true);
    grid_pesquisa->setColHidden(cIndice, true);
    for (int c : {cValor, cRestante, cProxParcela})
        grid_pesquisa->setColAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    pagina->addWidget(grid_pesquisa, 1);

    // The print choice.
    Frame7 = new QFrame(this);
    Frame7->setObjectName(QStringLiteral("Frame7"));
    Frame7->setFrameShape(QFrame::Box);
    Frame7->hide();
    auto* escolha = new QVBoxLayout(Frame7);
    const char* const layouts[] = {"Vencimentos", "Resumido", "Geral"};
    // Counting down puts "Geral" at the top and "Vencimentos" at the bottom. The index is cast to
    // Layout, so the captions must stay in the order of that enumeration's values.
    for (int i = 2; i >= 0; --i) {
        Command8[i] = contas_pagar::botao(Frame7, QStringLiteral("Command8(%1)").arg(i),
                                          QString::fromUtf8(layouts[i]));
        escolha->addWidget(Command8[i]);
        connect(Command8[i], &QPushButton::clicked, this,
                [this, i] { Imprimir_financeiro(static_cast<Layout>(i)); });
    }

    // The black-and-white option of the instalment print, kept per operator: the legend
    // "Em aberto" shows it, a click stores it and hides it again.
    aoClicar(Label2[1], this, [this] { Check1->show(); });
    // `clicked` comes from the operator and not from setChecked, so setting the box in code writes
    // nothing to the file. The folder is created first, since the file could not be written into a
    // missing one.
    connect(Check1, &QCheckBox::clicked, this, [this](bool marcado) {
        const QString arquivo = arquivoMantem();
        if (!QDir().mkpath(QFileInfo(arquivo).absolutePath()) ||
            !gravar_ini(QStringLiteral("Check"), chaveMantem(),
                        marcado ? QStringLiteral("1") : QStringLiteral("0"), arquivo))
            falha(QStringLiteral("Check1_Click"),
                  QStringLiteral("Não foi possível gravar ") + QDir::toNativeSeparators(arquivo));
        Check1->hide();
    });

    // Events.
    connect(Command6, &QPushButton::clicked, this, &Form_contas_pagar::Pesquisar_financeiro);
    // A title number is a criterion on its own: the first character typed hides the others, and
    // emptying the field brings them back.
    connect(Text1[7], &QLineEdit::textChanged, this,
            [this](const QString& texto) { criteriosVisiveis(texto.isEmpty()); });
    // Position b is the field served by Command5(b), the same pairing as in the `datas` table
    // above.
    const int camposDoBotao[] = {8, 9, 10, 11};
    for (int b = 0; b < 4; ++b)
        connect(Command5[b], &QPushButton::clicked, this, [this, b, camposDoBotao] {
            // Remembers which field asked, because one calendar serves all four. The click on a
            // day reads this to know where to write.
            campo_calendario_ = camposDoBotao[b];
            data_03->raise();
            // Translates the field's corner into Frame5's coordinates, since the calendar is a
            // child of Frame5, and adds the field's height so that it opens just below.
            data_03->move(Text1[campo_calendario_]->mapTo(Frame5, QPoint(0, 0)) +
                          QPoint(0, Text1[campo_calendario_]->height()));
            data_03->show();
        });
    connect(data_03, &QCalendarWidget::clicked, this, [this](QDate dia) {
        Text1[campo_calendario_]->setText(dataNaTela(dia));
        // Puts the selection back on today, so that the next field to open the calendar does not
        // start on the day picked for this one.
        data_03->setSelectedDate(app_.clock().today());
        data_03->hide();
    });
    // This signal also comes when code changes the current entry, so filling or resetting the plan
    // list can lead to Carregar_SubPlanos as well.
    connect(Combo1[6], &QComboBox::currentIndexChanged, this, [this] { Carregar_SubPlanos(6); });

    // The print choice goes away on a click elsewhere on the page or on another button.
    const auto esconder = [this] { Frame7->hide(); };
    for (int i : {7, 8, 9, 10, 11})
        aoClicar(Text1[i], this, esconder);
    aoClicar(Frame5, this, esconder);
    for (QRadioButton* o : Option1)
        connect(o, &QRadioButton::clicked, this, esconder);
    aoClicar(Frame1, this, esconder);
    // Command1(5) is left out because it is the button that opens the print choice.
    for (int i = 0; i < static_cast<int>(Command1.size()); ++i)
        if (i != 5) connect(Command1[i], &QPushButton::clicked, this, esconder);

    connect(Command1[2], &QPushButton::clicked, this, &Form_contas_pagar::Ir_pesquisar);
    connect(Command1[5], &QPushButton::clicked, this, &Form_contas_pagar::escolherImpressao);
    connect(Command1[6], &QPushButton::clicked, this, [this] {
        if (grid_pesquisa->maxRows() == 0)
            app_.dialogs().info(QStringLiteral("Realize uma pesquisa antes de exportar!"),
                                contas_pagar::titulo());
        else
            Salvar_excel();
    });
    connect(Command7, &QPushButton::clicked, this, &Form_contas_pagar::Imprimir_parcelas);
}

// The file that keeps the black-and-white option. Its folder may not exist yet, which is why the
// click on Check1 creates it before writing.
QString Form_contas_pagar::arquivoMantem() const {
    return app_.paths().resolve(QStringLiteral("c:\\tvl\\mantem.ini"));
}

// The operator's code without its blanks, used as the key in the "Check" section: " 0 12" becomes
// "012". The blanks are removed from a copy, so the code in app_.state stays as it was.
QString Form_contas_pagar::chaveMantem() const {
    return QString(app_.state.codigo_operador).remove(QLatin1Char(' '));
}

// Switches between a search by criteria and a search by title number. The number field and its own
// label are not touched, so they stay on the page in both cases, and "&Pesquisar" moves to
// whichever place is in use.
void Form_contas_pagar::criteriosVisiveis(bool visiveis) {
    for (int i = 5; i <= 8; ++i)
        Combo1[i]->setVisible(visiveis);
    for (int i = 8; i <= 11; ++i)
        Text1[i]->setVisible(visiveis);
    for (QPushButton* b : Command5)
        b->setVisible(visiveis);
    for (QRadioButton* o : Option1)
        o->setVisible(visiveis);
    for (int i = 12; i <= 20; ++i)
        Label1[i]->setVisible(visiveis);
    QWidget* lugar = visiveis ? lugar_pesquisar_criterios_ : lugar_pesquisar_numero_;
    // Typing a second character asks for the same state again, and the button must not be moved
    // then. When it does move, setParent hides it, so it has to be shown explicitly.
    if (Command6->parentWidget() != lugar) {
        Command6->setParent(lugar);
        lugar->layout()->addWidget(Command6);
        Command6->show();
    }
}

// Opens the page for a new search: shows it, refills the lists for the family in use, then empties
// the grid and the fields. The frame is shown before the lists are loaded because the loaders
// depend on the page being open.
void Form_contas_pagar::Ir_pesquisar() {
    liberarCabecalho(true);
    Command1[5]->show();
    Command1[6]->show();
    editando_ = false;

    // Showing the page turns the window's lists to their search versions.
    Frame5->show();
    Command1[1]->setEnabled(false);
    Command1[4]->setEnabled(false);

    // The party list is filled once per window, the plan list too; afterwards both go back to
    // their prompt.
    if (familia_ == titulos::Familia::Pagar) {
        grid_pesquisa->setText(0, cParte, QStringLiteral("Fornecedor"));
        Listar_Fornecedor();
    } else {
        grid_pesquisa->setText(0, cParte, QStringLiteral("Cliente"));
        listar_clientes();
    }
    Carregar_combo();
    Carregar_Pagamento();

    grid_pesquisa->clear();
    grid_pesquisa->clearColors();
    grid_pesquisa->setMaxRows(0);
    // When Text1(7) held a number, clearing it fires textChanged, and criteriosVisiveis then
    // brings the hidden criteria back.
    for (int i = 7; i <= 11; ++i)
        Text1[i]->clear();
    Text1[7]->setFocus();
    // Entry 0 is the prompt. The search counts a list as a choice from index 1 on.
    Combo1[5]->setCurrentIndex(0);
    Command2[0]->hide();
}

// Reads one date field. An empty field gives true with a null date, meaning no limit; a good date
// gives true and is written back in the display format; anything else shows a message, moves the
// focus to the field and gives false, on which the search stops.
bool Form_contas_pagar::dataDaPesquisa(int campo, QDate& data) {
    const QString digitada = Text1[campo]->text().trimmed();
    data = QDate();
    if (digitada.isEmpty()) return true;
    data = contas_pagar::dataDigitada(digitada);
    if (!data.isValid()) {
        app_.dialogs().critical(QStringLiteral("Data inválida"), contas_pagar::titulo());
        Text1[campo]->setFocus();
        return false;
    }
    Text1[campo]->setText(dataNaTela(data));
    return true;
}

// Checks the ranges, builds the filter, runs the query and fills the grid with one row per title
// plus a totals row. Until the query has succeeded the old results stay untouched.
void Form_contas_pagar::Pesquisar_financeiro() {
    Frame7->hide();
    auto vazio = [this](int i) { return Text1[i]->text().trimmed().isEmpty(); };
    // A range needs both of its dates.
    const struct {
        // Two entries per range, one for either side. With Text1(11) filled and Text1(8) empty,
        // the first entry matches, shows its message and moves the focus to Text1(8).
        int preenchido, faltando;
        const char* mensagem;
    } faixas[] = {{11, 8, "Preencha o lançamento inicial"},
                  {8, 11, "Preencha o lançamento final"},
                  {10, 9, "Preencha o Vencimento inicial"},
                  {9, 10, "Preencha o vencimento final"}};
    for (const auto& f : faixas)
        if (!vazio(f.preenchido) && vazio(f.faltando)) {
            app_.dialogs().critical(QString::fromUtf8(f.mensagem), contas_pagar::titulo());
            Text1[f.faltando]->setFocus();
            return;
        }

    titulos::Filtro filtro;
    filtro.titulo = Text1[7]->text().trimmed();
    // With a title number the whole block is skipped, so the filter carries the number and no
    // other criterion.
    if (filtro.titulo.isEmpty()) {
        bool escolha = false;
        for (int i = 5; i <= 8; ++i)
            escolha = escolha || Combo1[i]->currentIndex() > 0;
        // With no list choice and no date the search is limited to due dates within 15 days of
        // today: on 20/05 that is 05/05 to 04/06. Option1 is not looked at here, so choosing only
        // a situation gets the same limit. The dates go into the fields, where the operator sees
        // them and the checks below read them.
        if (!escolha && vazio(8) && vazio(9) && vazio(10) && vazio(11)) {
            const QDate hoje = app_.clock().today();
            Text1[9]->setText(dataNaTela(hoje.addDays(-15)));
            Text1[10]->setText(dataNaTela(hoje.addDays(15)));
        }
        // The evaluation stops at the first bad date, so the operator gets one message and the
        // focus stays on that field.
        if (!dataDaPesquisa(8, filtro.lancamento_de) ||
            !dataDaPesquisa(11, filtro.lancamento_ate) ||
            !dataDaPesquisa(9, filtro.vencimento_de) || !dataDaPesquisa(10, filtro.vencimento_ate))
            return;
        // Index 0 is the prompt and -1 an empty list; neither may reach the functions that take
        // the code out of an entry's text.
        if (Combo1[6]->currentIndex() > 0)
            filtro.plano_contas = listas::codigoDoItem(Combo1[6]->currentText());
        if (Combo1[5]->currentIndex() > 0)
            filtro.sub_contas = listas::codigoDoItem(Combo1[5]->currentText());
        if (Combo1[7]->currentIndex() > 0)
            filtro.parte_id = listas::chaveDaParte(Combo1[7]->currentText(), familia_);
        if (Combo1[8]->currentIndex() > 0)
            filtro.forma_pagamento = listas::codigoDoItem(Combo1[8]->currentText());
        using S = titulos::Filtro::Situacao;
        // "Ambos" and no choice at all are not handled here: both leave the situation at the
        // filter's default.
        if (Option1[0]->isChecked())
            filtro.situacao = S::Pago;
        else if (Option1[1]->isChecked())
            filtro.situacao = S::Atrasado;
        else if (Option1[2]->isChecked())
            filtro.situacao = S::EmAberto;
    }

    Ampulheta ampulheta;
    std::vector<titulos::LinhaPesquisa> linhas;
    try {
        linhas = titulos::pesquisar(app_.financeiro(), familia_, filtro);
    } catch (const DbError& e) {
        // Ended by hand, because the object would otherwise last until the return, after the
        // failure has been reported.
        ampulheta.desligar();
        falha(QStringLiteral("Pesquisar_financeiro"), e.message());
        return;
    }

    // When nothing is found the grid stays at 0 rows, and that is the state in which printing and
    // export turn the operator away.
    grid_pesquisa->clear();
    grid_pesquisa->clearColors();
    grid_pesquisa->setMaxRows(0);
    if (linhas.empty()) return;
    grid_pesquisa->setColHidden(cStatus, true);
    grid_pesquisa->setColHidden(cIndice, true);
    const int n = static_cast<int>(linhas.size());
    // One row more than there are titles: with 3 titles, rows 1 to 3 hold them and row 4 the
    // totals.
    grid_pesquisa->setMaxRows(n + 1);
    const QDate hoje = app_.clock().today();
    const QColor vermelho(255, 0, 0);
    const QColor verde(0, 255, 0);
    Money totalValor;
    Money totalRestante;
    for (int r = 1; r <= n; ++r) {
        const titulos::LinhaPesquisa& l = linhas[static_cast<size_t>(r - 1)];
        const titulos::Titulo& t = l.titulo;
        // The texts go by position, in the order of ColunaPesquisa. The index is written as a
        // number and so is never empty in a title's row. A title without a next instalment gets an
        // empty last cell.
        grid_pesquisa->setRowTexts(
            r, {t.titulo, t.plano_contas_descricao, t.sub_contas_descricao, t.descricao,
                t.parte_descricao, t.valor_total.toString(), dataNaTela(t.data),
                t.status, dataNaTela(l.prox_vencimento), QString::number(t.indice),
                l.restante.toString(), l.prox_parcela ? l.prox_parcela->toString() : QString()});
        // Paid is tested first, so a paid title is green whatever its next due date is. Red needs
        // a valid date before today; a title due today keeps the normal colour.
        if (t.status == QLatin1String(titulos::kPago))
            grid_pesquisa->setRowBackColor(r, verde);
        else if (l.prox_vencimento.isValid() && l.prox_vencimento < hoje)
            grid_pesquisa->setRowBackColor(r, vermelho);
        totalValor += t.valor_total;
        totalRestante += l.restante;
    }
    // cIndice must stay empty in this row, as that is how linhaTotaisPesquisa finds it after a
    // sort. cParte and cValor hold the label and the sum, and "Resta:" introduces the sum in
    // cRestante.
    grid_pesquisa->setText(n + 1, cParte, QStringLiteral("Total-> ") + legenda());
    grid_pesquisa->setText(n + 1, cValor, totalValor.toString());
    grid_pesquisa->setText(n + 1, cData, QStringLiteral(">>>>>>>>>"));
    grid_pesquisa->setText(n + 1, cProxVenc, QStringLiteral("Resta:"));
    grid_pesquisa->setText(n + 1, cRestante, totalRestante.toString());
}

// Searches from the bottom, where the totals row is written, and returns 0 when the grid is empty.
int Form_contas_pagar::linhaTotaisPesquisa() const {
    // The only row without a title key.
    for (int r = grid_pesquisa->maxRows(); r >= 1; --r)
        if (grid_pesquisa->text(r, cIndice).isEmpty()) return r;
    return 0;
}

// Opens the choice of layouts once there are results. Whether "Vencimentos" can be chosen is
// worked out at each opening from the fields as they then stand; having no situation checked does
// not prevent it.
void Form_contas_pagar::escolherImpressao() {
    if (grid_pesquisa->maxRows() == 0) {
        app_.dialogs().info(QStringLiteral("Realize uma pesquisa antes de impriir!"),
                            contas_pagar::titulo());
        return;
    }
    // The due-date listing needs a due-date range and titles that are still to be paid.
    const bool vencimentos = !Text1[9]->text().trimmed().isEmpty() &&
                             !Text1[10]->text().trimmed().isEmpty() && !Option1[0]->isChecked() &&
                             !Option1[3]->isChecked();
    Command8[static_cast<int>(Layout::Vencimentos)]->setEnabled(vencimentos);
    Frame7->adjustSize();
    // A fixed place in the window, since Frame7 is placed by hand; raising it keeps it above the
    // search page.
    Frame7->move(411, 72);
    Frame7->raise();
    Frame7->show();
}

// Prints the results grid itself: columns the layout leaves out are hidden on screen, the grid is
// printed, and their widths are then put back. "Geral" hides none beyond those already hidden.
void Form_contas_pagar::Imprimir_financeiro(Layout layout) {
    Frame7->hide();
    if (grid_pesquisa->maxRows() == 0) return;
    const QString hoje = dataNaTela(app_.clock().today());
    ImpressaoGrade cfg = impressaoGrade(QStringLiteral("Form_contas_pagar/Imprimir_financeiro"));
    cfg.rodape = QStringLiteral("/f1 /fn\"arial\"/fz\"8\" /fb1 /fi1 /r Desenvolvido por Velintra.");
    cfg.linha_inicial = 1;
    cfg.linha_final = grid_pesquisa->maxRows();
    QList<int> ocultas;
    // The columns to bring back, with their widths in characters. A column in `ocultas` needs its
    // entry here too, or it would stay hidden after the print.
    QList<std::pair<int, double>> depois;
    QString titulo;
    switch (layout) {
    case Layout::Geral:
        cfg.margem_esquerda = cfg.margem_direita = 100;
        titulo = QStringLiteral("Relatório geral") + QString(20, QLatin1Char(' ')) + hoje +
                 QLatin1Char(' ');
        break;
    case Layout::Resumido:
        cfg.margem_esquerda = cfg.margem_direita = 800;
        cfg.inteligente = false;
        ocultas = {cPlano, cData, cProxVenc, cRestante, cProxParcela};
        depois = {{cPlano, 17}, {cData, 11}, {cProxVenc, 11}, {cRestante, 11}, {cProxParcela, 11}};
        titulo = QStringLiteral("Relatório resumido") + QString(17, QLatin1Char(' ')) + hoje +
                 QLatin1Char(' ');
        break;
    case Layout::Vencimentos: {
        cfg.margem_esquerda = cfg.margem_direita = 200;
        cfg.inteligente = false;
        ocultas = {cTitulo, cPlano, cValor, cData, cRestante};
        depois = {{cTitulo, 10}, {cPlano, 17}, {cValor, 11}, {cData, 11}, {cRestante, 11}};
        titulo = QStringLiteral("Relatório de vencimentos de: ") + Text1[9]->text() +
                 QStringLiteral(" até ") + Text1[10]->text() + QLatin1Char(' ');
        // The totals row is left out: a sort by a column title may have moved it, so it goes
        // back to the end first.
        const int totais = linhaTotaisPesquisa();
        const int ultima = grid_pesquisa->maxRows();
        if (totais > 0 && totais != ultima) {
            // Builds the new order with the titles as they stand and the totals last: with 5 rows
            // and the totals in row 2 it is 1, 3, 4, 5, 2. The grid on screen keeps this order
            // afterwards.
            std::vector<int> ordem;
            for (int r = 1; r <= ultima; ++r)
                if (r != totais) ordem.push_back(r);
            ordem.push_back(totais);
            grid_pesquisa->reorderRows(1, ordem);
        }
        if (totais > 0) cfg.linha_final = ultima - 1;
        break;
    }
    }
    for (int c : ocultas)
        grid_pesquisa->setColHidden(c, true);
    // With an empty row range imprimirgrid is not called, and the outcome counts as not printed.
    const bool impresso =
        cfg.linha_final >= cfg.linha_inicial &&
        imprimirgrid(app_, processos_, *grid_pesquisa, cfg, titulo, destino_impressao_);
    // Done before the outcome is looked at, so the columns come back after a failed print too.
    for (const auto& [coluna, largura] : depois)
        larguraPesquisa(coluna, largura);
    if (!impresso) {
        gravar_log_financeiro(app_, QStringLiteral("Impressão não realizada"),
                              QStringLiteral("Imprimir_financeiro"), contas_pagar::janela());
        return;
    }
    gravar_auditoria(app_, QStringLiteral("Impresso de relatório no ") + legenda());
    app_.dialogs().info(QStringLiteral("Impressão ok"), contas_pagar::titulo());
}

// Prints the instalments with a totals row that exists in grid_parcelas only for the print. The
// columns are found by their headings, so the method does not depend on their positions.
void Form_contas_pagar::Imprimir_parcelas() {
    const int n = grid_parcelas->maxRows();
    if (n == 0) return;
    const int status = colunaPorTitulo(*grid_parcelas, QStringLiteral("Status"));
    const int valor = colunaPorTitulo(*grid_parcelas, QStringLiteral("Valor"));
    const int pago = colunaPorTitulo(*grid_parcelas, QStringLiteral("V. Pago"));
    const int resta = colunaPorTitulo(*grid_parcelas, QStringLiteral("Resta"));
    const int indice = colunaPorTitulo(*grid_parcelas, QStringLiteral("Indice"));

    Money totalPago;
    Money totalResta;
    // Sums what was paid and what remains. This has to come before the totals row is added, and
    // the title's own value is not summed but taken from Text1(4).
    for (int r = 1; r <= n; ++r) {
        totalPago += Money::readNumber(grid_parcelas->text(r, pago));
        totalResta += Money::readNumber(grid_parcelas->text(r, resta));
    }
    const int totais = n + 1;
    grid_parcelas->setMaxRows(totais);
    grid_parcelas->setText(totais, status, QStringLiteral("Totais"));
    grid_parcelas->setText(totais, valor, Text1[4]->text());
    grid_parcelas->setText(totais, pago, totalPago.toString());
    grid_parcelas->setText(totais, resta, totalResta.toString());
    grid_parcelas->setRowBackColor(totais, Qt::black);
    grid_parcelas->setRowForeColor(totais, Qt::white);
    if (indice > 0) grid_parcelas->setColHidden(indice, true);

    ImpressaoGrade cfg = impressaoGrade(QStringLiteral("Form_contas_pagar/Imprimir_parcelas"));
    // A ticked Check1 means black and white, hence the negation.
    cfg.cores = !Check1->isChecked();
    cfg.subtitulo = Label1[4]->text().trimmed() + QStringLiteral(" >> ") +
                    listas::textoDoItem(Combo1[2]->currentText());
    const QString titulo = QStringLiteral("Parcelas ref. ao título ") + Text1[0]->text() +
                           QStringLiteral(" Valor ") + Text1[4]->text() + QStringLiteral(" de ") +
                           legenda().trimmed() + QString(4, QLatin1Char(' ')) +
                           dataNaTela(app_.clock().today());
    const bool impresso =
        imprimirgrid(app_, processos_, *grid_parcelas, cfg, titulo, destino_impressao_);

    // Taken out whether or not the print worked. Left in place, the row would look like an
    // instalment and be added into the totals of the next print.
    grid_parcelas->deleteRows(totais);
    grid_parcelas->setMaxRows(n);
    if (!impresso) {
        gravar_log_financeiro(app_, QStringLiteral("Impressão não realizada"),
                              QStringLiteral("Imprimir_parcelas"), contas_pagar::janela());
        return;
    }
    gravar_auditoria(app_, QStringLiteral("Impresso de parcelas no ") + legenda());
    app_.dialogs().info(QStringLiteral("Impressão ok"), contas_pagar::titulo());
}

// Exports the search results. membroExcel supplies the columns, the folder and the options, and
// p_excell fetches the cells through the two functions set on `planilha`.
void Form_contas_pagar::Salvar_excel() {
    const QString membro = QStringLiteral("Form_contas_pagar/Salvar_excel");
    const MembroExcel m = membroExcel(membro, app_.state);
    // The titles in the grid's order, then the totals row, wherever a sort left it: its
    // "Valor Total" holds the titles' total and its "Valor pendente" what remains of them.
    const int totais = linhaTotaisPesquisa();
    // Holds grid row numbers in the order of the sheet, so the totals come last without moving the
    // grid: 4 rows with the totals in row 2 give 1, 3, 4, 2.
    std::vector<int> linhas;
    for (int r = 1; r <= grid_pesquisa->maxRows(); ++r)
        if (r != totais) linhas.push_back(r);
    if (totais > 0) linhas.push_back(totais);

    PlanilhaExcel planilha;
    planilha.nome = legenda();
    planilha.colunas = m.colunas;
    // Both functions refer to the local `linhas`, so they may be called only while this method is
    // running.
    planilha.linhas = [&linhas] { return static_cast<int>(linhas.size()); };
    // `linha` counts from 1, the vector from 0. In the totals row only the label and the two sums
    // pass; the screen's ">>>>>>>>>" and "Resta:" would be stray text under the sheet's columns.
    planilha.celula = [this, &linhas, totais](int linha, int coluna) {
        const int r = linhas[static_cast<size_t>(linha - 1)];
        if (r == totais && coluna != cParte && coluna != cValor && coluna != cRestante)
            return QString();
        return grid_pesquisa->text(r, coluna);
    };

    ExportacaoExcel e;
    e.pasta = m.pasta;
    e.nome_arquivo = nomeExcel(membro, app_.clock().now());
    e.planilhas = {planilha};
    e.apagar_anteriores = m.apagar_anteriores;
    e.mostrar_pronto = m.mostrar_pronto;
    const ResultadoExcel r = p_excell(e, app_.paths(), app_.dialogs(), processos_);
    if (!r.ok)
        gravar_log_financeiro(app_, r.erro, QStringLiteral("Salvar_excel"), contas_pagar::janela());
}

} // namespace kv
