#include "stock/qtdMprd.h"

#include "platform/ampulheta.h"
#include "platform/controles.h"
#include "platform/db.h"
#include "platform/pesquisa_texto.h"
#include "product/ficha_produto.h"
#include "product/sazonalidade.h"
#include "registers/grupos.h"
#include "startup/app.h"
#include "startup/utilities.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>

namespace kv {

namespace {

const QString kJanelaQtdMprd = QStringLiteral("qtdMprd");
constexpr int kColunaCompra = 3;

// The grid columns the matrix printout's "CODIGO", "DESCRICAO", "QT.ATUAL" and "QT.MIN" take.

} // namespace

qtdMprd::qtdMprd(App& app, ProcessRunner& processos, QWidget* parent)
    : Listagem(app, processos, kJanelaQtdMprd, parent) {
    Ampulheta ampulheta;
    setObjectName(kJanelaQtdMprd);
    setWindowTitle(QStringLiteral("Listagem de Produtos em Quantidade Mínima e de Segurança"));
    setAbreFicha(true,
                 QStringLiteral("Duplo clique na linha desejada para abrir ficha do produto"));
    setColunaDescricao(0);
    Label2->hide();
    definirColunas({QStringLiteral("Código"), QStringLiteral("Descrição"),
                    QStringLiteral("Preço de Compra"), QStringLiteral("Estoque Atual"),
                    QStringLiteral("Qt. Mínima"), QStringLiteral("Qt. Segurança")},
                   {130, 300, 100, 90, 90, 100});
    for (int c = kColunaCompra; c <= 6; ++c)
        grid1->setColAlignment(c, Qt::AlignRight | Qt::AlignVCenter);

    Combo1 = controle<QComboBox>(this, QStringLiteral("Combo1"));
    Combo2 = controle<QComboBox>(this, QStringLiteral("Combo2"));
    Combo1->addItem(kTodosQtdMprd);
    Combo2->addItem(kTodosQtdMprd);
    Combo1->addItems(grupos::descricoes(app_.mercado()));
    try {
        QStringList sazonais = listaSazonalidades(app_.mercado());
        std::sort(sazonais.begin(), sazonais.end(), antesNaOrdem);
        Combo2->addItems(sazonais);
    } catch (const DbError&) {
        // Without the season list the listing still runs for "(Todos)".
    }
    Option1[0] = controle<QRadioButton>(this, QStringLiteral("Option1(0)"),
                                        QStringLiteral("Na quant. &Mínima"));
    Option1[1] = controle<QRadioButton>(this, QStringLiteral("Option1(1)"),
                                        QStringLiteral("Na quant. de &Segurança"));
    Option1[0]->setChecked(true);
    Check1 =
        controle<QCheckBox>(this, QStringLiteral("Check1"),
                            QStringLiteral("E&xcluir Zerados e negativos na quantidade Mínima"));
    Command3 = controle<QPushButton>(this, QStringLiteral("Command3"), QStringLiteral("&Listar"));

    auto* filtros = new QVBoxLayout;
    auto* listas = new QHBoxLayout;
    listas->addWidget(new QLabel(QStringLiteral("Grupos"), this));
    listas->addWidget(Combo1, 1);
    listas->addWidget(new QLabel(QStringLiteral("Sazonais"), this));
    listas->addWidget(Combo2, 1);
    listas->addWidget(Command3);
    auto* opcoes = new QHBoxLayout;
    opcoes->addWidget(Option1[0]);
    opcoes->addWidget(Option1[1]);
    opcoes->addWidget(Check1);
    opcoes->addStretch(1);
    filtros->addLayout(listas);
    filtros->addLayout(opcoes);
    areaFiltros()->addLayout(filtros);

    // The window has no rebuild button: "&Listar" lists, and the product record's return
    // lists again through reconstruirListagem.
    botaoReconstruir()->hide();
    gerarQuantidades = botao(
        4,
        QStringLiteral("&Gerar quantidade Mínima e de Segurança agora (só por grupo ou geral) "));
    gerarQuantidades->setEnabled(app_.state.itemSim(11) && podeGravarFicha(app_.state));
    botaoSair()->setText(QStringLiteral("S&air"));
    botaoSair()->setObjectName(QStringLiteral("Command1(3)"));
    disconnect(botaoSair(), nullptr, this, nullptr);

    connect(Command3, &QPushButton::clicked, this, &qtdMprd::relendo);
    connect(gerarQuantidades, &QPushButton::clicked, this, &qtdMprd::gerar);
    connect(botaoSair(), &QPushButton::clicked, this, &QWidget::close);
    // The purchase price sorts from the dearest down.
    connect(grid1, &Grid::headingClicked, this, [this](int coluna) {
        if (coluna == kColunaCompra) {
            Ampulheta ampulheta;
            grid1->sortByColumn(kColunaCompra, Qt::DescendingOrder);
        }
    });
}

FiltroQtdMprd qtdMprd::filtro() const {
    FiltroQtdMprd f;
    f.grupo = Combo1->currentText();
    f.sazonal = Combo2->currentText();
    f.comparacao =
        Option1[1]->isChecked() ? ComparacaoQtdMprd::Seguranca : ComparacaoQtdMprd::Minima;
    f.excluirZerados = Check1->isChecked();
    return f;
}

Listagem::Consulta qtdMprd::consulta() {
    const ConsultaQtdMprd c = consultaQuantidadeMinima(app_.mercado(), filtro());
    return {c.sql, c.parametros};
}

std::optional<QStringList> qtdMprd::linha(const QSqlQuery& registro) {
    return linhaQuantidadeMinima(registro);
}

void qtdMprd::gerar() {
    const QString titulo = QString::fromLatin1(kTituloPellaro);
    if (!podeGravarFicha(app_.state)) {
        app_.dialogs().critical(QString::fromUtf8(kSemPermissaoFicha), titulo);
        return;
    }
    if (app_.dialogs().message(
            {QStringLiteral("Tem certeza que deseja recalcular as quantidades mínimas e de "
                            "segurança agora, vai demorar um pouco."),
             titulo, Dialogs::Icon::Critical, Dialogs::Buttons::YesNo, Dialogs::Answer::No}) !=
        Dialogs::Answer::Yes)
        return;
    QString erro;
    int semFornecedor = 0;
    {
        Ampulheta ampulheta;
        try {
            gerar_agora(app_.mercado(), Combo1->currentText(), valorInteiro(app_.item(59)),
                        app_.clock().today(), &semFornecedor);
        } catch (const DbError& e) {
            erro = e.message();
        }
    }
    if (!erro.isEmpty()) {
        app_.dialogs().critical(QStringLiteral("Ocorreu o erro: ") + erro, titulo);
        return;
    }
    relendo();
    // Their old quantities would otherwise pass for computed ones in the listing.
    if (semFornecedor > 0)
        app_.dialogs().warning(
            QStringLiteral("%1 produto(s) ficaram com as quantidades mínima e de segurança "
                           "anteriores: o fornecedor da ficha não foi encontrado pelo nome "
                           "fantasia no cadastro de fornecedores.")
                .arg(semFornecedor),
            titulo);
}

void qtdMprd::closeEvent(QCloseEvent* evento) {
    evento->accept();
    app_.windows().show(QStringLiteral("Estoque"));
    app_.windows().unload(QStringLiteral("aguarde"));
    app_.windows().unload(kJanelaQtdMprd);
}

} // namespace kv
