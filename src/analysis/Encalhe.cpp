/*
 * Lists the products without movement since a day and lets the operator print, deactivate or
 * delete the marked ones. A start date and a number of days give the limit day, the query's rows
 * fill `grid5`, and the marks in its sixth column choose what the other actions take. The limit of
 * the last listing is kept in `limiteListado_` and goes with the marked codes into a removal, so a
 * listing must come first. The database work is done by functions outside the window, which answer
 * with a success flag and a message; the window shows the message and then empties or reloads the
 * list.
 */
#include "analysis/Encalhe.h"

#include "analysis/encalhe_dados.h"
#include "common/imprimirgrid.h"
#include "common/periodo.h"
#include "platform/ampulheta.h"
#include "platform/controles.h"
#include "platform/db.h"
#include "platform/grid.h"
#include "platform/numero_digitado.h"
#include "startup/app.h"
#include "startup/utilities.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kv {

namespace {

// Used as the widget's name, as the caller given to the product record and as the name to unload
// on closing; the three must agree.
const QString kJanelaEncalhe = QStringLiteral("Encalhe");

// The order is that of the grid's columns. The mark comes last so that the print grid can take the
// same titles without it.
QStringList titulosEncalhe() {
    return {QStringLiteral("Código"),        QStringLiteral("Descrição"),
            QStringLiteral("Estoque Atual"), QStringLiteral("Compra"),
            QStringLiteral("Última venda"),  QStringLiteral("Marc.")};
}

} // namespace

Encalhe::Encalhe(App& app, ProcessRunner& processos, QWidget* parent)
    : QWidget(parent), app_(app), processos_(processos) {
    setObjectName(kJanelaEncalhe);
    setWindowTitle(QStringLiteral("Produtos SEM movimentação no período"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(
        QStringLiteral(
            "Auxilia na tarefa de desativar vários produtos dependendo do seu movimento:"),
        this));

    auto* campos = new QHBoxLayout;
    Text4 = controle<QLineEdit>(this, QStringLiteral("Text4"));
    Text4->setText(dataNaTela(app_.clock().today()));
    Text2 = controle<QLineEdit>(this, QStringLiteral("Text2"));
    Text2->setAlignment(Qt::AlignCenter);
    Text1 = controle<QLineEdit>(this, QStringLiteral("Text1"));
    // Only computed: filled when the focus leaves Text2 and again by each listing.
    Text1->setReadOnly(true);
    campos->addWidget(new QLabel(QStringLiteral("A partir de "), this));
    campos->addWidget(Text4);
    campos->addWidget(new QLabel(QStringLiteral("Quantos dias para trás:"), this));
    campos->addWidget(Text2);
    campos->addWidget(new QLabel(QStringLiteral("Até:"), this));
    campos->addWidget(Text1);
    campos->addStretch(1);
    layout->addLayout(campos);
    Text4->installEventFilter(this);
    Text2->installEventFilter(this);

    layout->addWidget(new QLabel(
        QStringLiteral("Duplo clique na linha desejada para abrir a ficha do produto"), this));
    layout->addWidget(
        new QLabel(QStringLiteral("Para ordenar, clique no título da coluna desejada."), this));
    grid5 = controle<Grid>(this, QStringLiteral("grid5"));
    grid5->setMaxCols(kColunasEncalhe);
    grid5->setRowTexts(0, titulosEncalhe());
    grid5->setColType(6, CellType::CheckBox);
    grid5->setColWidth(2, 320);
    layout->addWidget(grid5, 1);
    // A hidden grid that holds only the rows to print, with one column fewer because the mark is
    // not printed.
    grid_impressao = controle<Grid>(this, QStringLiteral("grid_impressao"));
    grid_impressao->setMaxCols(kColunasEncalhe - 1);
    grid_impressao->setRowTexts(0, titulosEncalhe().mid(0, kColunasEncalhe - 1));
    grid_impressao->hide();

    auto* botoes = new QHBoxLayout;
    const char* const rotulos[] = {
        "&Listar", "&Marcar todos",    "Desmarcar &todos", "&Desativar marcados",
        "&Sair",   "&Excluir marcados"};
    // The index of a button follows its place in `rotulos`, and the connections and permissions
    // below rely on it. The order on screen is set apart from it: "&Sair" has index 4 but is
    // placed last, after the print button.
    for (int i = 0; i < 6; ++i)
        Command5[size_t(i)] = controle<QPushButton>(this, QStringLiteral("Command5(%1)").arg(i),
                                                    QString::fromUtf8(rotulos[i]));
    Command6 = controle<QPushButton>(this, QStringLiteral("Command6"),
                                     QStringLiteral("&Imprimir seleção"));
    Command6->setToolTip(QStringLiteral("Impressão de toda a tabela"));
    for (int i : {0, 1, 2, 3, 5})
        botoes->addWidget(Command5[size_t(i)]);
    botoes->addWidget(Command6);
    botoes->addWidget(Command5[4]);
    layout->addLayout(botoes);
    // A read-only operator may list and print, not remove products.
    const bool pode = app_.state.nivel_operador != 0;
    Command5[3]->setEnabled(pode);
    Command5[5]->setEnabled(pode);

    connect(Command5[0], &QPushButton::clicked, this, &Encalhe::ListarEncalhados);
    connect(Command5[1], &QPushButton::clicked, this, [this] { marcarTodos(true); });
    connect(Command5[2], &QPushButton::clicked, this, [this] { marcarTodos(false); });
    connect(Command5[3], &QPushButton::clicked, this, &Encalhe::desativarMarcados);
    connect(Command5[4], &QPushButton::clicked, this, &QWidget::close);
    connect(Command5[5], &QPushButton::clicked, this, &Encalhe::excluirMarcados);
    connect(Command6, &QPushButton::clicked, this, &Encalhe::imprimirgrid05);
    connect(grid5, &Grid::cellDoubleClicked, this, [this](int linha, int) { alterar(linha); });
}

// Keeps the shown limit in step with the typed days. Each branch ends in the base class's answer,
// so the boxes still handle their own focus events.
bool Encalhe::eventFilter(QObject* objeto, QEvent* evento) {
    // The old limit no longer fits once the days are being edited, so it is cleared and listing is
    // held back until the focus leaves the box.
    if (objeto == Text2 && evento->type() == QEvent::FocusIn) {
        Text1->clear();
        Command5[0]->setEnabled(false);
    } else if (objeto == Text2 && evento->type() == QEvent::FocusOut) {
        // Days that are no whole number show no limit; "&Listar" says why.
        const NumeroDigitado dias = diasEncalhe();
        if (const auto limite =
                dias.ok() ? limiteEncalhe(Text4->text(), int(dias.inteiro())) : std::nullopt)
            Text1->setText(limite->toString(QStringLiteral("dd/MM/yyyy")));
        // Enabled again even when the days are not valid, since `ListarEncalhados` checks them
        // itself and tells the operator what is wrong.
        Command5[0]->setEnabled(true);
    } else if (objeto == Text4 && evento->type() == QEvent::FocusOut) {
        converterDataDaCaixa(app_.dialogs(), Text4);
    }
    return QWidget::eventFilter(objeto, evento);
}

// Read here for both the shown limit and the listing, so that the two accept the same input.
NumeroDigitado Encalhe::diasEncalhe() const {
    return lerNumeroDigitado(Text2->text(), {QStringLiteral("Quantos dias para trás"),
                                             TipoNumero::Contagem, false, true});
}

void Encalhe::esvaziar() {
    grid5->clear();
    grid5->setMaxRows(0);
}

// Also called after a removal and through `reconstruirListagem`, so it relies on no earlier focus
// event and checks all input again. Each failed check puts the focus on the box concerned and
// returns before the old list is touched.
void Encalhe::ListarEncalhados() {
    const QString pellaro = QString::fromLatin1(kTituloPellaro);
    if (Text2->text().trimmed().isEmpty()) {
        app_.dialogs().message({QStringLiteral("Preciso da quantidade de dias para listar."),
                                pellaro,
                                Dialogs::Icon::None,
                                Dialogs::Buttons::Ok,
                                {}});
        Text2->setFocus();
        return;
    }
    const NumeroDigitado dias = diasEncalhe();
    if (!dias.ok()) {
        app_.dialogs().message(
            {dias.erro, pellaro, Dialogs::Icon::Warning, Dialogs::Buttons::Ok, {}});
        Text2->setFocus();
        return;
    }
    const auto limite = limiteEncalhe(converter_data(Text4->text()), int(dias.inteiro()));
    if (!limite) {
        app_.dialogs().message({QStringLiteral("Digite uma data válida em \"A partir de\"."),
                                pellaro,
                                Dialogs::Icon::Warning,
                                Dialogs::Buttons::Ok,
                                {}});
        Text4->setFocus();
        return;
    }
    // Written again here because the listing can run without the focus having left Text2, with
    // Text1 still empty or out of date.
    Text1->setText(limite->toString(QStringLiteral("dd/MM/yyyy")));
    esvaziar();
    // Set together with the emptying of the grid, so that the marks never belong to another limit.
    // Removals use this day and not the boxes, which the operator may have edited since the
    // listing.
    limiteListado_ = *limite;
    try {
        // Ends with the try block, also when a DbError is thrown, and so before the error message
        // opens. After an error the grid stays empty, with nothing to mark.
        Ampulheta ampulheta;
        const std::vector<QStringList> linhas = listarEncalhados(app_.mercado(), *limite);
        grid5->preencher(linhas);
    } catch (const DbError& e) {
        app_.dialogs().critical(QStringLiteral("Ocorreu o erro: ") + e.message(), pellaro);
    }
}

// Starts at 1 because row 0 holds the titles.
void Encalhe::marcarTodos(bool marcar) {
    for (int r = 1; r <= grid5->maxRows(); ++r)
        grid5->setChecked(r, 6, marcar);
}

QStringList Encalhe::marcados() const {
    QStringList codigos;
    // The product code is the first 12 characters of the first column; whatever the cell shows
    // after them is not part of it.
    for (int r = 1; r <= grid5->maxRows(); ++r)
        if (valorNumerico(grid5->text(r, 6)) != 0) codigos << grid5->text(r, 1).left(12);
    return codigos;
}

// An answer other than Yes stops here, and No is the default. On failure the list and its marks
// stay for another try; success without a message empties the list, and success with one means
// some products were left out.
void Encalhe::desativarMarcados() {
    const QString pellaro = QString::fromLatin1(kTituloPellaro);
    if (app_.dialogs().message(
            {QStringLiteral("Tem certeza que deseja DESATIVAR os produtos marcados? "), pellaro,
             Dialogs::Icon::Critical, Dialogs::Buttons::YesNo, Dialogs::Answer::No}) !=
        Dialogs::Answer::Yes)
        return;
    ResultadoMovimento r;
    {
        // The inner block ends the Ampulheta before a message is shown.
        Ampulheta ampulheta;
        r = desativarEncalhados(app_, marcados(), limiteListado_);
    }
    if (!r) {
        if (!r.mensagem.isEmpty()) app_.dialogs().critical(r.mensagem, pellaro);
        return;
    }
    if (!r.mensagem.isEmpty()) return avisarAlterados(r.mensagem);
    esvaziar();
}

void Encalhe::avisarAlterados(const QString& mensagem) {
    app_.dialogs().message({mensagem,
                            QString::fromLatin1(kTituloPellaro),
                            Dialogs::Icon::Warning,
                            Dialogs::Buttons::Ok,
                            {}});
    // Lists from the boxes as they stand now, which also renews `limiteListado_`.
    ListarEncalhados();
}

void Encalhe::excluirMarcados() {
    const QString pellaro = QString::fromLatin1(kTituloPellaro);
    // Both questions need a Yes; the first other answer leaves everything as it was.
    for (const char* pergunta : {"Tem certeza que deseja EXCLUIR os produtos marcados? ",
                                 "VOCÊ REALMENTE QUER EXCLUIR os produtos marcados? "})
        if (app_.dialogs().message({QString::fromUtf8(pergunta), pellaro, Dialogs::Icon::Critical,
                                    Dialogs::Buttons::YesNo, Dialogs::Answer::No}) !=
            Dialogs::Answer::Yes)
            return;
    ResultadoMovimento r;
    {
        Ampulheta ampulheta;
        r = excluirEncalhados(app_, marcados(), limiteListado_);
    }
    if (!r) {
        if (!r.mensagem.isEmpty()) app_.dialogs().critical(r.mensagem, pellaro);
        return;
    }
    if (!r.mensagem.isEmpty()) return avisarAlterados(r.mensagem);
    // The list is read again here, whereas `desativarMarcados` only empties it.
    ListarEncalhados();
}

void Encalhe::imprimirgrid05() {
    grid_impressao->clear();
    std::vector<QStringList> linhas;
    for (int r = 1; r <= grid5->maxRows(); ++r)
        if (valorNumerico(grid5->text(r, 6)) != 0) {
            QStringList l;
            // Stops before the last column, the mark, to match the columns of the print grid.
            for (int c = 1; c < kColunasEncalhe; ++c)
                l << grid5->text(r, c);
            linhas.push_back(l);
        }
    grid_impressao->preencher(linhas);
    // The title takes the boxes' present texts: with "30", "08/02/2026" and "10/03/2026" it reads
    // "Produtos com 30 dias sem movimento, entre 08/02/2026 e 10/03/2026".
    imprimirgrid(app_, processos_, *grid_impressao,
                 impressaoGrade(QStringLiteral("Encalhe/imprimirgrid05")),
                 QStringLiteral("Produtos com ") + Text2->text() +
                     QStringLiteral(" dias sem movimento, entre ") + Text1->text() +
                     QStringLiteral(" e ") + Text4->text(),
                 destino_);
}

void Encalhe::alterar(int linha) {
    // A double click on the title row gives row 0, which has no product.
    if (linha < 1 || linha > grid5->maxRows()) return;
    const QString codigo = grid5->text(linha, 1).left(12);
    if (codigo.trimmed().isEmpty()) return;
    // The record is asked for by code, hyphen and check digit: 123456789012 has the EAN-13 digit 8
    // and becomes "123456789012-8". The window's name tells the record where it was opened from.
    abrir_ficha_produto(app_, kJanelaEncalhe, codigo + QLatin1Char('-') + digito_ean13(codigo));
}

void Encalhe::closeEvent(QCloseEvent* evento) {
    evento->accept();
    app_.windows().show(QStringLiteral("Estoque"));
    app_.windows().unload(QStringLiteral("aguarde"));
    // Must stay last: it unloads this very window, so no member may be used after it.
    app_.windows().unload(kJanelaEncalhe);
}

} // namespace kv
