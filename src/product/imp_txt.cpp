#include "product/imp_txt.h"

#include "platform/ampulheta.h"
#include "platform/grid.h"
#include "product/ficha_produto.h"
#include "product/importacao_precos.h"
#include "startup/app.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace kv {

namespace {

const QString kJanelaImpTxt = QStringLiteral("imp_txt");

} // namespace

imp_txt::imp_txt(App& app, QWidget* parent) : QWidget(parent), app_(app) {
    setObjectName(kJanelaImpTxt);
    setWindowTitle(QStringLiteral("Importador de preços .txt"));
    auto* layout = new QVBoxLayout(this);
    Label1 = new QLabel(QStringLiteral("O arquivo EXPORTA.TXT deve ficar em: C:\\TORVALE\\DADOS\\"),
                        this);
    Label1->setObjectName(QStringLiteral("Label1"));
    layout->addWidget(Label1);
    Label2 =
        new QLabel(QStringLiteral("Cada coluna significa: Coluna inicial com x caracteres."), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    layout->addWidget(Label2);

    grid1 = new Grid(this);
    grid1->setObjectName(QStringLiteral("grid1"));
    grid1->setMaxCols(kCelulasImportacao);
    grid1->setMaxRows(1);
    grid1->setEditable(true);
    grid1->setSortOnHeadingClick(false);
    layout->addWidget(grid1);

    auto* botoes = new QHBoxLayout;
    const char* const textos[] = {"Gravar", "Acionar", "Sair"};
    for (int i = 0; i < 3; ++i) {
        Command1[i] = new QPushButton(QString::fromLatin1(textos[i]), this);
        Command1[i]->setObjectName(QStringLiteral("Command1(%1)").arg(i));
        botoes->addWidget(Command1[i]);
    }
    layout->addLayout(botoes);
    connect(Command1[0], &QPushButton::clicked, this, &imp_txt::gravar);
    connect(Command1[1], &QPushButton::clicked, this, &imp_txt::acionar);
    connect(Command1[2], &QPushButton::clicked, this, &QWidget::close);
}

void imp_txt::showEvent(QShowEvent* evento) {
    QWidget::showEvent(evento);
    // Both buttons write: the set-up file and the products' prices.
    const bool grava = podeGravarFicha(app_.state);
    Command1[0]->setEnabled(grava);
    Command1[1]->setEnabled(grava);
}

void imp_txt::gravar() {
    if (!podeGravarFicha(app_.state)) return;
    QStringList celulas;
    for (int c = 1; c <= kCelulasImportacao; ++c)
        celulas << grid1->text(1, c);
    QString erro;
    if (!gravarColunasImportacao(arquivoColunasImportacao(app_.paths()), celulas, erro))
        app_.dialogs().critical(erro);
}

void imp_txt::acionar() {
    Ampulheta ampulheta;
    const ResultadoImportacao r = importarPrecos(app_);
    // The grid shows the set-up in use, also when the prices were refused.
    if (!r.celulas.isEmpty()) grid1->setRowTexts(1, r.celulas);
    ampulheta.desligar();
    if (!r.ok()) {
        app_.dialogs().critical(r.erro);
        return;
    }
    app_.dialogs().message(
        {QStringLiteral("PRONTO"), {}, Dialogs::Icon::None, Dialogs::Buttons::Ok, {}});
    close();
}

void imp_txt::closeEvent(QCloseEvent* evento) {
    evento->accept();
    app_.windows().show(QStringLiteral("Estoque"));
    app_.windows().unload(kJanelaImpTxt);
}

} // namespace kv
