/*
 * Lists products with their stock and prices, for one group or for all, and prints the result. The
 * constructor builds the filters and columns and then calls relendo, where the base listing takes
 * its query from consulta and its cells from linha, after which the promotion column is coloured.
 * tipos_ is read once and fixes the extra columns; precos_ is filled in consulta under the same
 * filter as the listing, looked up by linha and emptied when the fill ends. Printing works on the
 * grid's rows, so a group has to be listed before it can be printed.
 */
#include "pricing/TABPVEND.h"

#include "common/imprimirgrid.h"
#include "platform/db.h"
#include "platform/money.h"
#include "registers/grupos.h"
#include "registers/tipos_de_preco.h"
#include "startup/app.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace kv {

namespace {

const QString kTodosTabpvend = QStringLiteral("(Todos)");
const QColor kAmareloTabpvend(255, 255, 0);
const QColor kBranco(255, 255, 255);
// Counted from 1, as the grid counts its columns: Código is 1 and Promoção is 6.
constexpr int kColunaPromocao = 6;

} // namespace

// The order of the steps matters: tipos_ is read before the columns are defined from it, and the
// filters, columns and groups are all in place before the first listing.
TABPVEND::TABPVEND(App& app, ProcessRunner& processos, QWidget* parent)
    : Listagem(app, processos, QStringLiteral("TABPVEND"), parent) {
    setObjectName(QStringLiteral("TABPVEND"));
    setWindowTitle(QStringLiteral("Tabela de Preços de Venda"));
    resize(900, 600);

    // Sort bar only: no row highlight, no description echo; a double click still opens the
    // product record.
    somenteOrdenacao();
    setAbreFicha(true, QStringLiteral("Duplo clique na linha desejada para abrir a ficha do "
                                      "produto ou do fornecedor"));

    QHBoxLayout* filtros = areaFiltros();
    auto* rotulo = new QLabel(QStringLiteral("Grupos"), this);
    rotulo->setObjectName(QStringLiteral("Label1(0)"));
    QFont negrito = rotulo->font();
    negrito.setBold(true);
    rotulo->setFont(negrito);
    filtros->addWidget(rotulo);
    Combo1 = new QComboBox(this);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Combo1->setEditable(false);
    Combo1->setMinimumWidth(220);
    filtros->addWidget(Combo1);
    Command3 = new QPushButton(QStringLiteral("&Listar"), this);
    Command3->setObjectName(QStringLiteral("Command3"));
    filtros->addWidget(Command3);
    Check2 = new QCheckBox(QStringLiteral("Exceto c/ preço &zero"), this);
    Check2->setObjectName(QStringLiteral("Check2"));
    Check2->setChecked(true);
    filtros->addWidget(Check2);
    Check3 = new QCheckBox(QStringLiteral("Exceto c/&quantidade zero"), this);
    Check3->setObjectName(QStringLiteral("Check3"));
    Check3->setChecked(true);
    filtros->addWidget(Check3);
    filtros->addStretch(1);

    // Slots 1 and 3 stay null, so code that walks Command1 has to test each entry.
    Command1[0] = botaoImprimir();
    Command1[2] = botaoReconstruir();
    Command1[4] = botaoSair();
    Command1[4]->setObjectName(QStringLiteral("Command1(4)"));
    Check1 = new QCheckBox(QStringLiteral("Todos os grupos "), this);
    Check1->setObjectName(QStringLiteral("Check1"));
    // The bottom row of buttons is the last item of the window's layout.
    if (auto* linhaBotoes =
            qobject_cast<QHBoxLayout*>(layout()->itemAt(layout()->count() - 1)->layout()))
        linhaBotoes->insertWidget(linhaBotoes->indexOf(Command1[0]), Check1);

    // The kinds of special price, when the store uses them, follow the six columns.
    if (app_.item(36).trimmed() == QLatin1String("S")) {
        // A failed read leaves tipos_ empty, and the window then opens with its six fixed columns
        // alone.
        try {
            tipos_ = tiposPrecosEspeciais(app_.mercado());
        } catch (const DbError&) {
        }
    }
    QStringList titulos{QStringLiteral("Código"),   QStringLiteral("Descrição"),
                        QStringLiteral("Grupo"),    QStringLiteral("Quant."),
                        QStringLiteral("Preço R$"), QStringLiteral("Promoção")};
    // One width per title; each kind adds to both lists, so two kinds give eight columns, the last
    // two 90 wide.
    QList<int> larguras{115, 300, 150, 60, 70, 70};
    for (const QString& tipo : tipos_) {
        titulos << tipo;
        larguras << 90;
    }
    definirColunas(titulos, larguras);
    // From Quant. onward the cells hold numbers, special prices included.
    for (int c = 4; c <= titulos.size(); ++c)
        grid1->setColAlignment(c, Qt::AlignRight | Qt::AlignVCenter);

    Combo1->addItem(kTodosTabpvend);
    Combo1->addItems(grupos::descricoes(app_.mercado()));
    Combo1->setCurrentIndex(0);

    // The activated signal answers the operator's choice and not setCurrentIndex, so code that
    // changes the group must call relendo itself, as imprimir does.
    connect(Combo1, &QComboBox::activated, this, [this](int) { relendo(); });
    connect(Command3, &QPushButton::clicked, this, &TABPVEND::relendo);
    // "&Imprimir" prints one group or all of them.
    Command1[0]->disconnect(this);
    connect(Command1[0], &QPushButton::clicked, this, &TABPVEND::imprimir);

    relendo();
}

FiltroTabelaPrecos TABPVEND::filtro() const {
    FiltroTabelaPrecos f;
    if (Combo1->currentIndex() > 0) f.grupo = Combo1->currentText();
    f.excetoPrecoZero = Check2->isChecked();
    f.excetoQuantidadeZero = Check3->isChecked();
    return f;
}

Listagem::Consulta TABPVEND::consulta() {
    const FiltroTabelaPrecos f = filtro();
    // Prices of the previous listing must not reach the new one, even when no special kinds are in
    // use.
    precos_.clear();
    if (!tipos_.isEmpty()) precos_ = precosEspeciaisDaTabela(app_.mercado(), f);
    const ConsultaTabelaPrecos c = consultaTabelaPrecos(f);
    return {c.sql, c.parametros};
}

std::optional<QStringList> TABPVEND::linha(const QSqlQuery& r) {
    const QString codigo = r.value(0).toString();
    const QVariant promocao = r.value(6);
    // A null promotion counts as zero, and a promotion that is not above zero gives an empty cell;
    // relendo relies on that emptiness when it picks the colour.
    const Money prom = promocao.isNull() ? Money() : Money::fromDb(promocao);
    QStringList celulas{codigo + QLatin1Char('-') + r.value(1).toString(),
                        r.value(2).toString(),
                        r.value(3).toString(),
                        r.value(4).toString(),
                        Money::fromDb(r.value(5)).toString(),
                        prom > Money() ? prom.toString() : QString()};
    // One cell is added per kind, in the order of the titles. A product without a price for a kind
    // gets an empty cell, so that later prices do not slide under the wrong title.
    if (!tipos_.isEmpty()) {
        const QHash<QString, qint64> doProduto = precos_.value(codigo.trimmed());
        for (const QString& tipo : tipos_) {
            // The inner keys are matched trimmed and in upper case, whatever the spelling shown in
            // the title.
            const auto p = doProduto.constFind(tipo.trimmed().toUpper());
            celulas << (p == doProduto.cend() ? QString() : Money::fromUnits(*p).toString());
        }
    }
    return celulas;
}

void TABPVEND::relendo() {
    Listagem::relendo();
    // The special prices serve the fill alone and are now in the cells.
    precos_.clear();
    // White is set explicitly too, so each row's colour follows from this listing.
    for (int r = 1; r <= grid1->maxRows(); ++r)
        grid1->setBackColor(r, kColunaPromocao,
                            grid1->text(r, kColunaPromocao).isEmpty() ? kBranco : kAmareloTabpvend);
}

void TABPVEND::imprimirgrid() {
    kv::imprimirgrid(app_, processos_, *grid1,
                     impressaoGrade(QStringLiteral("TABPVEND/imprimirgrid")),
                     windowTitle().trimmed() + QStringLiteral(" GRUPO ( ") + Combo1->currentText() +
                         QStringLiteral(" )"),
                     destinoImpressao());
}

void TABPVEND::imprimir() {
    if (!Check1->isChecked()) {
        imprimirgrid();
        return;
    }
    // Each group is listed and printed whole: a fresh listing has no selection to print from,
    // and a group without products has nothing to print.
    for (int i = 1; i < Combo1->count(); ++i) {
        // The group is chosen in Combo1 itself because both filtro and the printed title read it
        // there. After the loop the last group stays chosen and listed.
        Combo1->setCurrentIndex(i);
        relendo();
        if (grid1->maxRows() == 0) continue;
        grid1->selectAll();
        imprimirgrid();
    }
}

} // namespace kv
