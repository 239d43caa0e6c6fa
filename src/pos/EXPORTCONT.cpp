/*
 * Creates the accountant's file for three typed months and shows the exported lines in a grid.
 * criarArquivo() passes the month texts to exportarContabil(), which hands back each line through
 * a callback and a result at the end. That result decides whether the lines are revealed or
 * dropped and which message follows. Closing the window brings the stock window back.
 */
#include "pos/EXPORTCONT.h"

#include "platform/ampulheta.h"
#include "platform/controles.h"
#include "platform/grid.h"
#include "pos/exportacao_contabil.h"
#include "startup/app.h"

#include <QCloseEvent>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kv {

namespace {

const QString kJanelaExportcont = QStringLiteral("EXPORTCONT");

} // namespace

EXPORTCONT::EXPORTCONT(App& app, QWidget* parent) : QWidget(parent), app_(app) {
    setObjectName(kJanelaExportcont);
    setWindowTitle(QStringLiteral("Exportador/Importador contábil"));
    auto* layout = new QVBoxLayout(this);

    auto* campos = new QGridLayout;
    const char* const iniciais[] = {"01/2013", "02/2013", "03/2013"};
    for (int i = 0; i < 3; ++i) {
        campos->addWidget(new QLabel(QStringLiteral("Mes/ano"), this), 0, i);
        Text2[size_t(i)] = controle<QLineEdit>(this, QStringLiteral("Text2(%1)").arg(i),
                                               QString::fromLatin1(iniciais[i]));
        // Seven characters are just enough for a month such as 01/2013. Whether the text is a real
        // month is left to the export, which answers MesInvalido.
        Text2[size_t(i)]->setMaxLength(7);
        campos->addWidget(Text2[size_t(i)], 1, i);
    }
    // The empty fourth column takes the spare width, so the month boxes stay together on the left.
    campos->setColumnStretch(3, 1);
    layout->addLayout(campos);

    GRID1 = controle<Grid>(this, QStringLiteral("GRID1"));
    GRID1->setMaxCols(7);
    GRID1->setRowTexts(0, {QStringLiteral("Código"), QStringLiteral("Descrição"),
                           QStringLiteral("Grupo"), QStringLiteral("Situação tributária"),
                           QStringLiteral("Preço de compra"), QStringLiteral("Preço de venda"),
                           QStringLiteral("Quantidade")});
    // Grid columns count from 1 and row 0 holds the titles: 5 to 7 are the two prices and the
    // quantity.
    for (int c = 5; c <= 7; ++c)
        GRID1->setColAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    GRID1->setColWidth(2, 260);
    layout->addWidget(GRID1, 1);

    auto* botoes = new QHBoxLayout;
    botoes->addStretch(1);
    const char* const rotulos[] = {"&Criar arquivo", "&Sair"};
    for (int i = 0; i < 2; ++i) {
        Command1[size_t(i)] = controle<QPushButton>(this, QStringLiteral("Command1(%1)").arg(i),
                                                    QString::fromLatin1(rotulos[i]));
        botoes->addWidget(Command1[size_t(i)]);
    }
    layout->addLayout(botoes);

    connect(Command1[0], &QPushButton::clicked, this, &EXPORTCONT::criarArquivo);
    connect(Command1[1], &QPushButton::clicked, this, &QWidget::close);
}

void EXPORTCONT::criarArquivo() {
    using Situacao = ResultadoExportacaoContabil::Situacao;
    // Lines of an earlier export go away first, so they never stand under newly typed months.
    GRID1->clear();
    GRID1->setMaxRows(0);
    std::array<QString, 3> meses;
    for (size_t i = 0; i < meses.size(); ++i)
        meses[i] = Text2[i]->text();
    ResultadoExportacaoContabil r;
    {
        Ampulheta ampulheta;
        // The rows go in beyond the row count and are shown at once at the end: one change of
        // the grid instead of one per product.
        int linhas = 0;
        // The callback holds linhas by reference and so must not run after this block. The counter
        // is raised before each write because row 0 is the title row: the first product goes to
        // row 1.
        r = exportarContabil(app_.paths(), app_.mercado(), app_.item(1), meses,
                             [this, &linhas](const LinhaExportacaoContabil& l) {
                                 GRID1->setRowTexts(++linhas, l.textosGrade());
                             });
        // With 12 products, rows 1 to 12 are written while the row count is 0, and setMaxRows(12)
        // then reveals them. After a failure the lines already written are cleared instead.
        if (r.situacao == Situacao::Criado)
            GRID1->setMaxRows(linhas);
        else
            GRID1->clear();
    }
    // The messages come after the block above, when the hourglass is gone.
    switch (r.situacao) {
    case Situacao::Criado:
        app_.dialogs().message({QStringLiteral("PRONTO, O ARQUIVO CRIADO É ESTE:") +
                                    QDir::toNativeSeparators(r.arquivo),
                                {},
                                Dialogs::Icon::None,
                                Dialogs::Buttons::Ok,
                                {}});
        break;
    case Situacao::MesInvalido: {
        app_.dialogs().warning(QStringLiteral("Digite o mês e o ano como MM/AAAA!"));
        // campo is the index in Text2 of the month refused. Its text is selected so that typing
        // replaces it.
        QLineEdit* campo = Text2[size_t(r.campo)];
        campo->setFocus();
        campo->selectAll();
        break;
    }
    case Situacao::Erro:
        app_.dialogs().critical(QStringLiteral("Ocorreu o erro: ") + r.erro);
        break;
    }
}

// "&Sair" also ends here, through close(). The stock window is shown before this one is unloaded.
void EXPORTCONT::closeEvent(QCloseEvent* evento) {
    evento->accept();
    app_.windows().show(QStringLiteral("Estoque"));
    app_.windows().unload(kJanelaExportcont);
}

} // namespace kv
