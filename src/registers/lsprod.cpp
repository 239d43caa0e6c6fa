#include "registers/lsprod.h"

#include "platform/ampulheta.h"
#include "platform/db.h"
#include "platform/dialogs.h"
#include "platform/pesquisa_texto.h"
#include "startup/app.h"

#include <QKeyEvent>
#include <QSqlQuery>
#include <QVBoxLayout>
#include <vector>

namespace kv {

namespace {

const QString kJanelaLsprod = QStringLiteral("lsprod");

} // namespace

lsprod::lsprod(App& app, QWidget* parent) : QWidget(parent), app_(app) {
    setObjectName(kJanelaLsprod);
    setWindowTitle(QStringLiteral("Listagem de Produtos"));
    GRID1 = criarGrade(this, QStringLiteral("GRID1"),
                       {QStringLiteral("Descrição"), QStringLiteral("Código")}, 0, {360, 130});
    GRID1->setEditable(false);
    // A title click would move the new-product line away from the top.
    GRID1->setSortOnHeadingClick(false);
    GRID1->installEventFilter(this);
    connect(GRID1, &Grid::currentRowChanged, this,
            [this](int linha, int) { destaque_.destacar(*GRID1, linha); });
    connect(GRID1, &Grid::cellDoubleClicked, this, [this](int linha, int) {
        if (linha >= 1) escolher();
    });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(GRID1);
    resize(540, 480);
    Form_Load();
}

QString lsprod::consulta() {
    // The order of the description index, which the read follows without a sort.
    return QStringLiteral("SELECT DESCRICAO, COD_PRODUTO, DIGITO FROM PRODUTOS "
                          "ORDER BY ") +
           ordemTexto(QStringLiteral("DESCRICAO")) + QStringLiteral(", COD_PRODUTO");
}

void lsprod::Form_Load() {
    Ampulheta ampulheta;
    std::vector<QStringList> linhas{{novoProduto(), codigoNovoProduto()}};
    try {
        QSqlQuery q = app_.mercado().stream(consulta());
        while (proximaLinha(q))
            linhas.push_back(
                {q.value(0).toString(), q.value(1).toString() + q.value(2).toString()});
    } catch (const DbError& e) {
        app_.dialogs().warning(QStringLiteral("Ocorreu o erro: ") + e.message(),
                               QString::fromUtf8(kTituloPellaro));
    }
    GRID1->setMaxRows(static_cast<int>(linhas.size()));
    for (size_t i = 0; i < linhas.size(); ++i)
        GRID1->setRowTexts(static_cast<int>(i) + 1, linhas[i]);
    app_.state.codigo_produto_atual.clear();
    GRID1->setActiveCell(1, 1);
    destaque_.destacar(*GRID1, 1);
}

bool lsprod::irParaLetra(QChar letra) {
    for (int r = 2; r <= GRID1->maxRows(); ++r)
        if (GRID1->text(r, 1).startsWith(letra, Qt::CaseInsensitive)) {
            GRID1->setActiveCell(r, 1);
            return true;
        }
    return false;
}

bool lsprod::eventFilter(QObject* objeto, QEvent* evento) {
    if (objeto == GRID1 && evento->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(evento)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            escolher();
            return true;
        }
        if (tecla == Qt::Key_Escape) {
            fechar();
            return true;
        }
        if (tecla >= Qt::Key_A && tecla <= Qt::Key_Z) {
            irParaLetra(QChar(QLatin1Char(static_cast<char>('A' + (tecla - Qt::Key_A)))));
            return true;
        }
    }
    return QWidget::eventFilter(objeto, evento);
}

void lsprod::escolher() {
    const int linha = GRID1->activeRow();
    if (linha < 1) return;
    app_.state.codigo_produto_atual = GRID1->text(linha, 2);
    fechar();
}

void lsprod::fechar() {
    hide();
    app_.windows().unload(kJanelaLsprod);
    app_.windows().show(QStringLiteral("Estoque"));
}

} // namespace kv
