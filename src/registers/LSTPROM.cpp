#include "registers/LSTPROM.h"

#include "common/conflito.h"
#include "platform/ampulheta.h"
#include "product/ficha_produto.h"
#include "registers/promocoes.h"
#include "startup/Estoque.h"
#include "startup/app.h"

#include <QLabel>
#include <QPushButton>

namespace kv {

namespace {

const QString kPerguntaRetirar = QStringLiteral(
    "Tem certeza que deseja retornar aos preços normais dos produtos listados acima?");

} // namespace

LSTPROM::LSTPROM(App& app, ProcessRunner& processos, QWidget* parent)
    : Listagem(app, processos, QStringLiteral("LSTPROM"), parent) {
    setWindowTitle(QStringLiteral("Listagem Geral de Produtos em Promoção"));
    definirColunas({QStringLiteral("Código"), QStringLiteral("Descrição"), QStringLiteral("Custo"),
                    QStringLiteral("Prom."), QStringLiteral("% Luc"), QStringLiteral("Data"),
                    QStringLiteral("Normal"), QStringLiteral("% Luc"),
                    QStringLiteral("Quantidade")},
                   {125, 300, 70, 70, 60, 80, 70, 60, 80});
    for (int c : {3, 4, 5, 7, 8, 9})
        grid1->setColAlignment(c, Qt::AlignRight | Qt::AlignVCenter);

    // The list is read again after the record closes: no rebuild button, no description label.
    botaoReconstruir()->hide();
    Label2->hide();
    setColunaDescricao(0);
    botaoSair()->setObjectName(QStringLiteral("Command1(10)"));
    Command2 = botao(2, QStringLiteral("&Retirar todos os produtos da promoção"));
    Command2->setObjectName(QStringLiteral("Command2"));
    connect(Command2, &QPushButton::clicked, this, &LSTPROM::retirar);

    relendo();
}

Listagem::Consulta LSTPROM::consulta() {
    return {consultaPromocoes(), {}};
}

std::optional<QStringList> LSTPROM::linha(const QSqlQuery& registro) {
    listadas_.push_back(promocaoListada(registro));
    return celulasPromocao(produtoEmPromocao(registro));
}

void LSTPROM::relendo() {
    listadas_.clear();
    Listagem::relendo();
    const bool linhas = grid1->maxRows() > 0;
    grid1->setEnabled(linhas);
    botaoImprimir()->setEnabled(linhas);
    // Operators who may not save products see the list but cannot end it.
    Command2->setEnabled(linhas && podeGravarFicha(app_.state));
}

void LSTPROM::alterar() {
    Listagem::alterar();
    relendo();
}

void LSTPROM::retirar() {
    Dialogs& dialogos = app_.dialogs();
    if (!podeGravarFicha(app_.state)) {
        mostrarResultadoFicha(dialogos, semPermissaoFicha());
        return;
    }
    if (!dialogos.ask(kPerguntaRetirar, QString::fromUtf8(kTituloPellaro), Dialogs::Icon::Critical,
                      Dialogs::Answer::No))
        return;
    ResultadoFicha r;
    QStringList alteradas;
    {
        Ampulheta ampulheta;
        r = retirarPromocoes(app_, listadas_, alteradas);
    }
    if (!r) {
        mostrarResultadoFicha(dialogos, r);
        return;
    }
    // The caption's promotion notice goes with the promotions.
    if (Estoque* estoque = janelaEstoque(app_)) estoque->atualizarTitulo();
    if (alteradas.isEmpty()) {
        grid1->clear();
        grid1->setMaxRows(0);
        return;
    }
    dialogos.warning(mensagemOutraMaquinaProdutos() + alteradas.join(QLatin1Char('\n')),
                     QString::fromUtf8(kTituloPellaro));
    relendo();
}

} // namespace kv
