/*
 * Shows and edits the tax situations in grid1 and one row of default product taxes in
 * GRID_IMPOSTO, beside fixed guidance texts. The first showEvent calls Form_Load, which keeps what
 * it read in lidas_ and copies it to the grids. gravar collects the cells and passes them with
 * lidas_ to gravarAliquotas, which refuses the save when the stored data no longer equals that
 * copy. Rows are matched by position from reading to saving, so their order must not change in
 * between.
 */
#include "invoices/aliq.h"

#include "common/conflito.h"
#include "invoices/aliquotas.h"
#include "platform/grid.h"
#include "startup/app.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace kv {

namespace {

// Both the object name and the key closeEvent unloads the window by.
const QString kJanelaAliq = QStringLiteral("aliq");

// The rows of GRID_IMPOSTO; the CEST goes in column 3 of the "Gênero" row.
constexpr int kLinhaGenero = 5;
// The last row, so it also serves as the row count of GRID_IMPOSTO and as the limit of the loops
// over it.
constexpr int kLinhaNcm = 6;

// Word wrap folds the long guidance texts within their column instead of widening the window. The
// label belongs to pai.
QLabel* rotulo(const QString& texto, QWidget* pai) {
    auto* l = new QLabel(texto, pai);
    l->setWordWrap(true);
    return l;
}

// A fixed table of texts, first row as headings.
QLabel* tabela(const QList<QStringList>& linhas, QWidget* pai) {
    QString html = QStringLiteral("<table border=1 cellspacing=0 cellpadding=2>");
    for (qsizetype r = 0; r < linhas.size(); ++r) {
        html += QStringLiteral("<tr>");
        // Cells are escaped, so a "<" or "&" in a text is shown as written and not taken for
        // markup.
        for (const QString& c : linhas.at(r))
            html += (r == 0 ? QStringLiteral("<th>%1</th>") : QStringLiteral("<td>%1</td>"))
                        .arg(c.toHtmlEscaped());
        html += QStringLiteral("</tr>");
    }
    auto* l = new QLabel(html + QStringLiteral("</table>"), pai);
    // Set outright, so that showing the table does not depend on Qt detecting the markup by
    // itself.
    l->setTextFormat(Qt::RichText);
    return l;
}

} // namespace

// Builds only the fixed frame: headings, row names, locks and guidance. The database is not read
// here; the values come with the first showEvent.
aliq::aliq(App& app, QWidget* parent) : QWidget(parent), app_(app) {
    setObjectName(kJanelaAliq);
    setWindowTitle(QStringLiteral("Compatibilidade entre alíquotas."));
    auto* layout = new QHBoxLayout(this);
    auto* esquerda = new QVBoxLayout;
    layout->addLayout(esquerda, 3);

    grid1 = new Grid(this);
    grid1->setObjectName(QStringLiteral("grid1"));
    grid1->setMaxCols(7);
    // The grid has this many rows whatever the table holds: lerAliquotas cuts a longer table to
    // the same number, and a shorter one leaves rows to type into.
    grid1->setMaxRows(kSituacoes);
    const char* const titulos[] = {"No Torvale", "No PDV", "Valor/Significado", "CFOP", "CST",
                                   "CSOSN",      "Origem"};
    for (int c = 1; c <= 7; ++c)
        grid1->setText(0, c, QString::fromUtf8(titulos[c - 1]));
    // Numbers every row up front, so that a row without a stored record still shows one. Form_Load
    // writes the stored number over it where there is a record.
    for (int n = 1; n <= kSituacoes; ++n)
        grid1->setText(n, 1, QString::number(n));
    grid1->setEditable(true);
    // gravarAliquotas compares row n with the n-th record read, so a sorted grid would put texts
    // under the wrong situation.
    grid1->setSortOnHeadingClick(false);
    // Row n is always situation n: its number is not for typing.
    grid1->setColLocked(1, true);
    esquerda->addWidget(grid1, 1);

    Label_imposto = rotulo(QStringLiteral("Lançar os impostos que serão usados nos produtos, "
                                          "caso não os tenha, ao emitir a NFe"),
                           this);
    Label_imposto->setObjectName(QStringLiteral("Label_imposto"));
    esquerda->addWidget(Label_imposto);
    GRID_IMPOSTO = new Grid(this);
    GRID_IMPOSTO->setObjectName(QStringLiteral("GRID_IMPOSTO"));
    GRID_IMPOSTO->setMaxCols(3);
    GRID_IMPOSTO->setMaxRows(kLinhaNcm);
    GRID_IMPOSTO->setText(0, 2, QStringLiteral("Perc."));
    GRID_IMPOSTO->setText(0, 3, QStringLiteral("CEST"));
    const char* const impostos[] = {"PIS", "COFINS", "IPI", "CFOP", "Gênero", "NCM"};
    for (int r = 1; r <= kLinhaNcm; ++r) {
        GRID_IMPOSTO->setText(r, 1, QString::fromUtf8(impostos[r - 1]));
        // Column 3 is open only in the "Gênero" row, where it holds the CEST; gravar reads no
        // other cell of that column.
        if (r != kLinhaGenero) GRID_IMPOSTO->setCellLocked(r, 3, true);
    }
    GRID_IMPOSTO->setEditable(true);
    GRID_IMPOSTO->setSortOnHeadingClick(false);
    GRID_IMPOSTO->setColLocked(1, true);
    esquerda->addWidget(GRID_IMPOSTO);

    auto* botoes = new QHBoxLayout;
    // The index is not the screen order: "&Gravar" is Command1[1] but stands first.
    Command1[1] = new QPushButton(QStringLiteral("&Gravar"), this);
    Command1[1]->setObjectName(QStringLiteral("Command1(1)"));
    Command1[0] = new QPushButton(QStringLiteral("&Sair"), this);
    Command1[0]->setObjectName(QStringLiteral("Command1(0)"));
    botoes->addWidget(Command1[1]);
    botoes->addWidget(Command1[0]);
    esquerda->addLayout(botoes);

    auto* direita = new QVBoxLayout;
    layout->addLayout(direita, 2);
    direita->addWidget(
        rotulo(QStringLiteral("Orientações sobre as alíquotas (Somente para Torvale PDV)"), this));
    direita->addWidget(rotulo(
        QStringLiteral("Se no ECF existirem aliquotas iguais para ICMS e ISS, use o sufixo 'T' "
                       "para o ICMS e 'I' para o ISS, ex: '18T' ou '2.3S' para ISS. Use 'FF' para "
                       "SUBSTITUIÇÃO TRIBUTÁRIA, 'NN' para NÃO INCIDÊNCIA ou 'II' para ISENTO. "
                       "As outras alíquotas podem ser definidas com seus prórios índices ex. 07 "
                       "para 7%, 19 para 19% etc."),
        this));
    direita->addWidget(tabela({{"Alíquota", "CFOP", "CST", "Origem"},
                               {"maior que 0", "5102", "00", "nac.=0  imp.=1"},
                               {"ISENTO  II", "5102", "40", "nac.=0  imp.=1"},
                               {"SUBST   FF", "5405", "60", "nac.=0  imp.=1"}},
                              this));
    direita->addWidget(tabela(
        {{"Regimes tributários", ""},
         {"Simples Nacional", ""},
         {"101", "Tributada pelo Simples Nacional com permissão de crédito"},
         {"102", "Tributada pelo Simples Nacional sem permissão de crédito"},
         {"103", "Isenção do ICMS no Simples Nacional para faixa de receita bruta"},
         {"201", "Tributada pelo Simples Nacional com permissão de crédito e com cobrança do "
                 "ICMS por substituição tributária"},
         {"202", "Tributada pelo Simples Nacional sem permissão de crédito e com cobrança do "
                 "ICMS por substituição tributária"},
         {"203", "Isenção do ICMS no Simples Nacional para faixa de receita bruta e com "
                 "cobrança do ICMS por substituição tributária"},
         {"300", "Imune"},
         {"400", "Não tributada pelo Simples Nacional"},
         {"500", "ICMS cobrado anteriormente por substituição tributária (substituído) ou por "
                 "antecipação"},
         {"900", "Outros"},
         {"Simples Nacional acima do sublimite",
          "Receita bruta acima do sublimite: use o CST do regime normal"}},
        this));
    direita->addStretch(1);

    connect(Command1[1], &QPushButton::clicked, this, &aliq::gravar);
    connect(Command1[0], &QPushButton::clicked, this, &QWidget::close);
}

// Loads on the first show only, since a window hidden and shown again would otherwise lose typed
// cells to the stored values. The flag is raised before the load, so a failed read is not repeated
// at the next show.
void aliq::showEvent(QShowEvent* evento) {
    QWidget::showEvent(evento);
    if (carregado_) return;
    carregado_ = true;
    Form_Load();
}

// Also passed by gravar as the way to read again. The cells and lidas_ must come from the same
// read, because gravarAliquotas takes a difference between them as something typed. Reading can
// also write: an empty ALIQUOTA first gets its numbered rows, the third one with number 3 and the
// texts "3" and "NADA".
void aliq::Form_Load() {
    try {
        // Replaced in one assignment: if the read throws, the earlier copy stays together with the
        // cells that came from it.
        lidas_ = lerTabelaAliquotas(app_.mercado());
        const std::vector<Aliquota>& linhas = lidas_.aliquotas;
        for (size_t i = 0; i < linhas.size(); ++i) {
            const Aliquota& a = linhas[i];
            // The row comes from the position in the read order, not from the number. With stored
            // numbers 1, 2 and 4, the last goes to row 3 and shows 4 in column 1.
            grid1->setRowTexts(int(i) + 1, {QString::number(a.sequencia), a.correspondente,
                                            a.descricao, a.cfop, a.cst, a.csosn, a.origem});
        }
        // Without a row in IMPOSTOS the cells are left as they are, and saving then adds a row
        // only if something other than blanks was typed.
        if (const std::optional<ImpostosPadrao>& i = lidas_.impostos) {
            // In the order of the grid rows. The CEST has no row of its own and is written
            // separately below.
            const QString valores[] = {i->pis, i->cofins, i->ipi, i->cfop, i->genero, i->ncm};
            for (int r = 1; r <= kLinhaNcm; ++r)
                GRID_IMPOSTO->setText(r, 2, valores[r - 1]);
            GRID_IMPOSTO->setText(kLinhaGenero, 3, i->cest);
        }
    } catch (const DbError& e) {
        app_.dialogs().critical(QStringLiteral("Ocorreu o erro: ") + e.message());
    }
}

// Sends every cell, changed or not; gravarAliquotas finds what was typed by comparing them with
// lidas_.
void aliq::gravar() {
    // The menu hides this window from such an operator; the save asks again, as the entry
    // windows' postings do, since the operator may change while the window stays open.
    if (!app_.state.podeAlterarEstoque()) {
        app_.dialogs().warning(QString::fromUtf8(kSemPermissaoAliquotas),
                               QString::fromLatin1(kTituloPellaro));
        return;
    }
    std::vector<Aliquota> linhas;
    // The n given as number is not what gets stored: existing records keep theirs, and for an
    // added row gravarAliquotas picks one, n itself unless it is taken.
    for (int n = 1; n <= kSituacoes; ++n)
        linhas.push_back({n, grid1->text(n, 2), grid1->text(n, 3), grid1->text(n, 4),
                          grid1->text(n, 5), grid1->text(n, 6), grid1->text(n, 7)});
    const auto valor = [this](int r) { return GRID_IMPOSTO->text(r, 2); };
    // The fields do not follow the rows: cest comes between genero and ncm, so column 3 of row 5
    // is read before row 6.
    const ImpostosPadrao impostos{valor(1),        valor(2), valor(3),
                                  valor(4),        valor(5), GRID_IMPOSTO->text(kLinhaGenero, 3),
                                  valor(kLinhaNcm)};
    // gravarAliquotas returns false, with nothing changed, when the stored data differs from
    // lidas_. Form_Load is handed over to refresh both grids and lidas_ together.
    const bool gravado = gravarConferido(
        app_.dialogs(), {},
        [&] { return gravarAliquotas(app_.mercado(), linhas, impostos, lidas_); },
        [this] { Form_Load(); }, Dialogs::Icon::Critical);
    // After a save that did not go through, the window stays open.
    if (gravado) close();
}

// Runs after a save and after "&Sair" alike, and does not ask about cells typed but not saved.
void aliq::closeEvent(QCloseEvent* evento) {
    evento->accept();
    app_.windows().show(QStringLiteral("Estoque"));
    app_.windows().unload(kJanelaAliq);
}

} // namespace kv
