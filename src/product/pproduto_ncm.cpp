/*
 * Lets the user find an entry in the NCM list and copies its code and two rates to the place that
 * asked for them. Opening the tab records the origin in origem_ncm, fills the list if needed and
 * puts the focus in the search field. Typing there only moves the current row; a double click, the
 * OK button or Enter in the list then takes it. The taken text is cut by fixed columns, so the
 * list items themselves are the data, with no parallel store.
 */
#include "platform/ampulheta.h"
#include "platform/db.h"
#include "platform/dialogs.h"
#include "platform/grid.h"
#include "product/ncm.h"
#include "product/pproduto.h"
#include "startup/app.h"
#include "startup/utilities.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace kv {

namespace {

// Positions of the tabs inside SSTab1, so a change in the order of the tabs must be repeated here.
constexpr int kAbaFicha = 0;
constexpr int kAbaLote = 1;
constexpr int kAbaNcm = 9;

// The parts of a finder entry (fixed columns), trimmed.
QString codigoNcmDaEntrada(const QString& e) {
    // Offsets count from zero: the code fills columns 0 to 8 and the rates 110 to 119 and 120 to
    // 129. They must match the text entradaNcm builds; an entry that ends before a column gives an
    // empty string.
    return e.mid(0, 9).trimmed();
}
QString aliqNacDaEntrada(const QString& e) {
    return e.mid(110, 10).trimmed();
}
QString aliqImpDaEntrada(const QString& e) {
    return e.mid(120, 10).trimmed();
}

} // namespace

void pproduto::construirAbaNcm(QWidget* aba) {
    auto* layout = new QVBoxLayout(aba);
    auto* titulo = new QLabel(QStringLiteral("BUSCADOR DE NCM"), aba);
    titulo->setObjectName(QStringLiteral("Label36"));
    QFont grande = titulo->font();
    grande.setBold(true);
    grande.setPointSize(grande.pointSize() + 4);
    titulo->setFont(grande);
    layout->addWidget(titulo);

    auto* busca = new QHBoxLayout;
    auto* rotulo = new QLabel(QStringLiteral("Escreva aqui:"), aba);
    rotulo->setObjectName(QStringLiteral("Label35"));
    Text15 = new QLineEdit(aba);
    Text15->setObjectName(QStringLiteral("Text15"));
    // The filter sees the keys of the field and of the list before the widgets do, which is what
    // teclaNcm relies on to intercept them.
    Text15->installEventFilter(this);
    busca->addWidget(rotulo);
    busca->addWidget(Text15, 1);
    layout->addLayout(busca);

    List7 = lista(aba, QStringLiteral("List7"));
    List7->installEventFilter(this);
    layout->addWidget(List7, 1);

    auto* botoes = new QHBoxLayout;
    Command26[0] = botao(aba, QStringLiteral("Command26(0)"), QStringLiteral("Desistir"));
    Command26[1] = botao(aba, QStringLiteral("Command26(1)"), QStringLiteral("OK"));
    botoes->addStretch();
    botoes->addWidget(Command26[0]);
    botoes->addWidget(Command26[1]);
    layout->addLayout(botoes);

    // textChanged also fires for setText, so the text abrirNcm puts in the field starts a search
    // just as typing does.
    connect(Text15, &QLineEdit::textChanged, this, &pproduto::pesquisarNcm);
    connect(List7, &QListWidget::itemDoubleClicked, this, [this] { tomarNcm(); });
    connect(Command26[0], &QPushButton::clicked, this,
            [this] { SSTab1->setCurrentIndex(kAbaFicha); });
    connect(Command26[1], &QPushButton::clicked, this, [this] { tomarNcm(); });
}

void pproduto::abrirNcm(OrigemNcm origem) {
    Ampulheta ampulheta;
    origem_ncm = origem;
    SSTab1->setCurrentIndex(kAbaNcm);
    if (origem == OrigemNcm::Ficha) {
        // This is the cell tomarNcm writes back to. When it is blank, the previous search text
        // stays in the field.
        const QString ncm = GRID_IMPOSTO->text(6, 2).trimmed();
        if (!ncm.isEmpty()) Text15->setText(ncm);
    }
    // Loading comes after the field is filled, because a first load ends by searching for that
    // text. On later openings the list is already there and the change of text has moved the row.
    carregarNcm();
    Text15->setFocus(Qt::OtherFocusReason);
}

void pproduto::carregarNcm() {
    RunState& s = app_.state;
    // A flag above zero means the list was loaded. It is set only once the query has succeeded, so
    // a failed load is tried again at the next opening.
    if (s.flag_ncm > 0) return;
    std::vector<LinhaNcm> linhas;
    try {
        linhas = listaNcm(app_.mercado());
    } catch (const DbError& e) {
        app_.dialogs().critical(QStringLiteral("Ocorreu o erro: ") + e.message());
        return;
    }
    s.flag_ncm = 1;
    QStringList entradas;
    entradas.reserve(static_cast<qsizetype>(linhas.size()));
    for (const LinhaNcm& l : linhas)
        entradas << entradaNcm(l);
    List7->clear();
    List7->addItems(entradas);
    // The list stands on what the search field holds (the product's code) once loaded.
    pesquisarNcm(Text15->text());
}

void pproduto::pesquisarNcm(const QString& texto) {
    if (List7->count() == 0) return;
    if (texto.isEmpty()) {
        List7->setCurrentRow(0);
        return;
    }
    // The first entry holding the text anywhere wins, be it in the code, the description or a
    // rate, and case matters. Without a match the current row stays where it was.
    for (int i = 0; i < List7->count(); ++i)
        if (List7->item(i)->text().contains(texto)) {
            List7->setCurrentRow(i);
            List7->scrollToItem(List7->item(i), QAbstractItemView::PositionAtTop);
            return;
        }
}

void pproduto::tomarNcm() {
    const QListWidgetItem* item = List7->currentItem();
    if (!item) return;
    const QString entrada = item->text();
    // The batch target needs both the origin and an existing grid7; otherwise the entry goes to
    // the product record below.
    if (origem_ncm == OrigemNcm::Lote && grid7) {
        grid7->setText(1, 11, codigoNcmDaEntrada(entrada));
        grid7->setText(1, 12, aliqNacDaEntrada(entrada));
        // This rate passes through a number while the other is copied as text. With format g,
        // trailing zeros drop out: a value of 12.50 is written as 12.5.
        grid7->setText(1, 13, QString::number(valorNumerico(aliqImpDaEntrada(entrada)), 'g', 15));
        grid7->setActiveCell(1, 11);
        SSTab1->setCurrentIndex(kAbaLote);
        origem_ncm = OrigemNcm::Ficha;
        return;
    }
    SSTab1->setCurrentIndex(kAbaFicha);
    GRID_IMPOSTO->setText(6, 2, codigoNcmDaEntrada(entrada));
    Text1[18]->setText(aliqNacDaEntrada(entrada));
    Text1[19]->setText(aliqImpDaEntrada(entrada));
}

// Returning true consumes the key. Enter in the field only moves to the list, so it takes a second
// Enter there to accept the entry.
bool pproduto::teclaNcm(QObject* objeto, QKeyEvent* tecla) {
    const int k = tecla->key();
    if (objeto == Text15 && (k == Qt::Key_Return || k == Qt::Key_Enter || k == Qt::Key_Down)) {
        List7->setFocus(Qt::OtherFocusReason);
        return true;
    }
    if (objeto == List7 && k == Qt::Key_Escape) {
        Text15->setFocus(Qt::OtherFocusReason);
        return true;
    }
    if (objeto == List7 && (k == Qt::Key_Return || k == Qt::Key_Enter)) {
        tomarNcm();
        return true;
    }
    return false;
}

} // namespace kv
