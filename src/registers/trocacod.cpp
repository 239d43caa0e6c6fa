#include "registers/trocacod.h"

#include "platform/ampulheta.h"
#include "platform/db.h"
#include "platform/dialogs.h"
#include "platform/grid.h"
#include "platform/pesquisa_texto.h"
#include "platform/retorno_janela.h"
#include "registers/cadastros.h"
#include "registers/troca_codigo.h"
#include "startup/app.h"
#include "startup/utilities.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace kv {

namespace {

constexpr int kMarca = 1;
constexpr int kCodigoTrocacod = 2;
constexpr int kDigito = 3;
constexpr int kDescricaoTrocacod = 4;

QLabel* barra(const QString& texto, const char* fundo, const char* letra, QWidget* pai) {
    auto* l = new QLabel(texto, pai);
    l->setAlignment(Qt::AlignCenter);
    l->setAutoFillBackground(true);
    l->setStyleSheet(QStringLiteral("background-color: %1; color: %2; padding: 2px;")
                         .arg(QLatin1String(fundo), QLatin1String(letra)));
    return l;
}

QString digitoDe(const QString& codigo) {
    return codigo.trimmed().isEmpty() ? QString() : digito_ean13(codigo);
}

// The check digit beside a code: a product code's own, or the stored one beside a code kept as
// stored.
QString digitoMostrado(const QString& codigo, const QString& guardado) {
    return codigoTrocaValido(codigo) ? digitoDe(codigo) : guardado.trimmed();
}

} // namespace

trocacod::trocacod(App& app, ProcessRunner& processos, QWidget* parent)
    : QWidget(parent), app_(app), processos_(processos) {
    setObjectName(QStringLiteral("trocacod"));
    setWindowTitle(QStringLiteral("Trocar Código dos Produtos"));
    auto* raiz = new QVBoxLayout(this);
    FRAME2 = new QFrame(this);
    FRAME2->setObjectName(QStringLiteral("FRAME2"));
    raiz->addWidget(FRAME2);
    auto* layout = new QVBoxLayout(FRAME2);

    layout->addWidget(barra(QStringLiteral("Digite abaixo a descrição para pesquisar"), "#FFFF00",
                            "#000000", FRAME2));
    GRID500 = new Grid(FRAME2);
    GRID500->setObjectName(QStringLiteral("GRID500"));
    GRID500->setEditable(true);
    GRID500->setSortOnHeadingClick(false);
    GRID500->setMaxCols(1);
    GRID500->setMaxRows(1);
    GRID500->horizontalHeader()->hide();
    GRID500->horizontalHeader()->setStretchLastSection(true);
    GRID500->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    GRID500->setFixedHeight(GRID500->verticalHeader()->defaultSectionSize() +
                            2 * GRID500->frameWidth());
    GRID500->setPreparaEditor([](QLineEdit* editor, int) {
        // The box is yellow while it is being typed in.
        editor->setStyleSheet(QStringLiteral("background-color: #FFFF00;"));
    });
    // Down, typing or not, goes to the row found.
    GRID500->installEventFilter(this);
    connect(GRID500, &Grid::editorTextEdited, this,
            [this](int, int, const QString& texto) { pesquisar(texto); });
    layout->addWidget(GRID500);

    layout->addWidget(barra(QStringLiteral("Para ordenar, clique no título da coluna desejada."),
                            "#C00000", "#FFFFFF", FRAME2));
    grid1 = criarGrade(FRAME2, QStringLiteral("grid1"),
                       {QStringLiteral("G"), QStringLiteral("Código de barras"),
                        QStringLiteral("Dígito"), QStringLiteral("Descrição"),
                        QStringLiteral("Código de barras")},
                       0, {30, 130, 50, 400, 0});
    grid1->setEditable(true);
    grid1->setColType(kMarca, CellType::CheckBox);
    grid1->setColLocked(kDigito, true);
    grid1->setColHidden(kColunaAnterior, true);
    // The description takes what the product register takes, no more.
    grid1->setPreparaEditor([](QLineEdit* editor, int coluna) {
        if (coluna == kDescricaoTrocacod)
            editor->setMaxLength(
                tamanhoColuna(QStringLiteral("PRODUTOS"), QStringLiteral("DESCRICAO")));
    });
    layout->addWidget(grid1, 1);
    connect(grid1, &Grid::cellChanged, this, &trocacod::celulaAlterada);

    auto* botoes = new QHBoxLayout;
    Command1 = new QPushButton(QStringLiteral("&Gravar"), FRAME2);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command2 = new QPushButton(QStringLiteral("&Sair sem gravar"), FRAME2);
    Command2->setObjectName(QStringLiteral("Command2"));
    botoes->addWidget(Command1);
    botoes->addWidget(Command2);
    layout->addLayout(botoes);
    connect(Command1, &QPushButton::clicked, this, &trocacod::gravar);
    connect(Command2, &QPushButton::clicked, this, &trocacod::sair);

    FRAME2->hide();
    Command1->setEnabled(podeGravarFicha(app_.state));
    resize(760, 560);
    // Back from another window the list is read anew; a message box of the window coming and
    // going keeps what was typed.
    new RetornoJanela(*this, [this] { LER_TUDO(); });
}

void trocacod::showEvent(QShowEvent* evento) {
    QWidget::showEvent(evento);
    if (!evento->spontaneous()) LER_TUDO();
}

void trocacod::LER_TUDO() {
    Ampulheta ampulheta;
    FRAME2->show();
    grid1->clear();
    grid1->setMaxRows(0);
    descricoesLidas_.clear();
    digitosLidos_.clear();
    QStringList celulas;
    try {
        QSqlQuery q = app_.mercado().stream(
            QStringLiteral("SELECT COD_PRODUTO, DESCRICAO, DIGITO FROM PRODUTOS ORDER BY ") +
            ordemTexto(QStringLiteral("DESCRICAO")));
        while (proximaLinha(q)) {
            const QString anterior = q.value(0).toString();
            // Shown as stored: only a code the operator types is cut to 12 digits.
            const QString codigo = codigoTrocaGuardado(anterior);
            celulas = {QStringLiteral("0"), codigo, digitoMostrado(codigo, q.value(2).toString()),
                       q.value(1).toString(), anterior};
            grid1->appendRow(celulas);
            descricoesLidas_.insert(anterior, q.value(1).toString());
            digitosLidos_.insert(anterior, q.value(2).toString());
        }
    } catch (const DbError&) {
        // The list shows what could be read.
    }
    grid1->sortByColumn(kDescricaoTrocacod, Qt::AscendingOrder);
    if (grid1->maxRows() > 0) grid1->setActiveCell(1, kCodigoTrocacod);
}

void trocacod::celulaAlterada(int linha, int coluna) {
    if (linha < 1 || linha > grid1->maxRows()) return;
    if (coluna == kDescricaoTrocacod && grid1->text(linha, coluna).trimmed().isEmpty()) {
        // Every product keeps a description: an emptied one gets back what was stored.
        app_.dialogs().message({QString::fromUtf8(kDescricaoVazia),
                                QString::fromUtf8(kTituloPellaro),
                                Dialogs::Icon::Critical,
                                Dialogs::Buttons::Ok,
                                {}});
        grid1->setText(linha, coluna, descricoesLidas_.value(grid1->text(linha, kColunaAnterior)));
        grid1->setActiveCell(linha, coluna);
        return;
    }
    if (coluna != kCodigoTrocacod) {
        if (coluna != kMarca) grid1->setChecked(linha, kMarca, true);
        return;
    }
    const QString codigo = codigoTrocaDigitado(grid1->text(linha, kCodigoTrocacod));
    const QString anterior = grid1->text(linha, kColunaAnterior);
    bool repetido = !codigoTrocaValido(codigo);
    try {
        repetido = repetido || codigoEmUso(app_.mercado(), codigo);
    } catch (const DbError& e) {
        app_.dialogs().critical(QStringLiteral("Ocorreu o erro: ") + e.message());
        repetido = true;
    }
    // A code typed on another row waits there to be saved: two products cannot take it.
    for (int r = 1; !repetido && r <= grid1->maxRows(); ++r)
        repetido = r != linha && grid1->text(r, kCodigoTrocacod) == codigo;
    if (repetido) {
        app_.dialogs().message({codigoTrocaValido(codigo) ? QString::fromUtf8(kCodigoJaExiste)
                                                          : QString::fromUtf8(kCodigoInvalido),
                                QString::fromUtf8(kTituloPellaro),
                                Dialogs::Icon::Critical,
                                Dialogs::Buttons::Ok,
                                {}});
        const QString antes = codigoTrocaGuardado(anterior);
        grid1->setText(linha, kCodigoTrocacod, antes);
        grid1->setText(linha, kDigito, digitoMostrado(antes, digitosLidos_.value(anterior)));
        grid1->setActiveCell(linha, kCodigoTrocacod);
        return;
    }
    grid1->setText(linha, kCodigoTrocacod, codigo);
    grid1->setText(linha, kDigito, digitoDe(codigo));
    grid1->setChecked(linha, kMarca, true);
    grid1->setActiveCell(linha, kCodigoTrocacod);
}

bool trocacod::eventFilter(QObject* objeto, QEvent* evento) {
    if (objeto == GRID500 && evento->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(evento)->key() == Qt::Key_Down && grid1->maxRows() > 0) {
        grid1->setFocus(Qt::OtherFocusReason);
        grid1->setActiveCell(std::max(grid1->activeRow(), 1), kCodigoTrocacod);
        return true;
    }
    return QWidget::eventFilter(objeto, evento);
}

void trocacod::pesquisar(const QString& texto) {
    if (texto.isEmpty()) return;
    const QString procurado = texto.toUpper();
    for (int r = 1; r <= grid1->maxRows(); ++r) {
        if (grid1->text(r, kDescricaoTrocacod).toUpper().startsWith(procurado)) {
            grid1->setActiveCell(r, kDescricaoTrocacod);
            return;
        }
    }
}

void trocacod::gravar() {
    std::vector<Troca> trocas;
    for (int r = 1; r <= grid1->maxRows(); ++r) {
        if (!grid1->isChecked(r, kMarca)) continue;
        // A code stored unlike a product code (letters, a length of its own) and not retyped
        // stays as it is: the row saves its description and no other row waits for it.
        const QString anterior = grid1->text(r, kColunaAnterior);
        trocas.push_back({anterior, grid1->text(r, kCodigoTrocacod), grid1->text(r, kDigito),
                          grid1->text(r, kDescricaoTrocacod), descricoesLidas_.value(anterior)});
    }
    ResultadoFicha r;
    {
        Ampulheta ampulheta;
        r = trocarCodigos(app_, trocas);
    }
    mostrarResultadoFicha(app_.dialogs(), r);
    if (r || r.recarregar) LER_TUDO();
}

void trocacod::sair() {
    app_.windows().show(QStringLiteral("Estoque"));
    app_.windows().unload(objectName());
}

} // namespace kv
