#include "product/pproduto.h"

#include "platform/db.h"
#include "platform/quantity.h"
#include "product/ajuste_estoque.h"
#include "startup/app.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace kv {

QWidget* pproduto::construirFrame1() {
    auto* frame = new QFrame(this);
    Frame1 = frame;
    frame->setObjectName(QStringLiteral("Frame1"));
    frame->setFrameShape(QFrame::StyledPanel);
    auto* layout = new QVBoxLayout(Frame1);

    auto* opcoes = new QHBoxLayout;
    Option1 = new QRadioButton(QStringLiteral("Red&ução"), Frame1);
    Option1->setObjectName(QStringLiteral("Option1"));
    Option2 = new QRadioButton(QStringLiteral("A&créscimo"), Frame1);
    Option2->setObjectName(QStringLiteral("Option2"));
    opcoes->addWidget(Option1);
    opcoes->addWidget(Option2);
    opcoes->addStretch();
    layout->addLayout(opcoes);

    layout->addWidget(new QLabel(QStringLiteral("Escolha um dos motivos abaixo"), Frame1));
    Combo2 = new QComboBox(Frame1);
    Combo2->setObjectName(QStringLiteral("Combo2"));
    layout->addWidget(Combo2);

    auto* quantidade = new QHBoxLayout;
    Text2 = new QLineEdit(Frame1);
    Text2->setObjectName(QStringLiteral("Text2"));
    Command4 = botao(Frame1, QStringLiteral("Command4"), QStringLiteral("&Ok"));
    quantidade->addWidget(Text2, 1);
    quantidade->addWidget(Command4);
    layout->addLayout(quantidade);

    auto* frame2 = new QFrame(Frame1);
    Frame2 = frame2;
    frame2->setObjectName(QStringLiteral("Frame2"));
    frame2->setFrameShape(QFrame::StyledPanel);
    auto* atual = new QHBoxLayout(Frame2);
    atual->addWidget(new QLabel(QStringLiteral("Quantidade atual"), Frame2));
    Text4 = new QLineEdit(Frame2);
    Text4->setObjectName(QStringLiteral("Text4"));
    Command9 = botao(Frame2, QStringLiteral("Command9"), QStringLiteral("Gravar esta QT"));
    atual->addWidget(Text4, 1);
    atual->addWidget(Command9);
    layout->addWidget(Frame2);

    Frame3 = new QFrame(Frame1);
    Frame3->setObjectName(QStringLiteral("Frame3"));
    layout->addWidget(Frame3);

    for (QRadioButton* o : {Option1, Option2})
        connect(o, &QRadioButton::clicked, this, [this] { Text2->setFocus(); });
    connect(Command4, &QPushButton::clicked, this, &pproduto::Command4_Click);
    connect(Command9, &QPushButton::clicked, this, &pproduto::Command9_Click);
    connect(Command1[2], &QPushButton::clicked, this, &pproduto::abrirAjuste);

    Frame1->hide();
    Frame3->hide();
    return Frame1;
}

void pproduto::preencherMotivos() {
    // In the order the reasons window keeps them.
    const QStringList motivos = app_.mercado().textos(
        QStringLiteral("SELECT DESCRICAO_DO_MOTIVO FROM MOTIVOS ORDER BY SEQUENCIA"));
    Combo2->clear();
    Combo2->addItems(motivos);
    if (Combo2->count() > 0) Combo2->setCurrentIndex(0);
}

void pproduto::abrirAjuste() {
    Text2->clear();
    const int nivel = app_.state.nivel_operador;
    // Only the product on screen is adjusted.
    if (nivel == 0 || !carregada_) return;
    produtoDoAjuste_ = carregada_->cod_produto;
    Frame1->show();
    Frame3->show();
    // Below level 2 the stock can only grow (or be overwritten).
    Option1->setVisible(nivel >= 2);
    if (nivel < 2) Option2->setChecked(true);
    Text4->setText(Text1[7]->text());
    Combo2->setFocus();
}

bool pproduto::ajusteDoProdutoAberto() {
    // Leaving the code box loads what was typed there, also when the operator leaves it for
    // the panel's button: the panel's quantity was meant for the product it was opened on.
    if (carregada_ && carregada_->cod_produto == produtoDoAjuste_) return true;
    fecharAjuste();
    app_.dialogs().warning(QStringLiteral("O ajuste não foi feito: a ficha passou a mostrar outro "
                                          "produto. Abra o ajuste de novo neste produto."),
                           QString::fromLatin1(kTituloPellaro));
    return false;
}

void pproduto::fecharAjuste() {
    Frame1->hide();
    Frame3->hide();
}

void pproduto::Command4_Click() {
    const NumeroDigitado n = lerQuantidadeAjuste(Text2->text());
    if (!n.ok()) {
        // The panel stays open with what was typed, for the operator to correct.
        mostrarRecusa(recusaFicha(n.erro, Dialogs::Icon::Warning));
        devolverFoco(Text2);
        return;
    }
    const double q = arredondarQuantidade(n.valor);
    if (q != 0) {
        Text2->setText(textoNumero(q));
        const SentidoAjuste sentido = !Option1->isHidden() && Option1->isChecked()
                                          ? SentidoAjuste::Reducao
                                      : Option2->isChecked() ? SentidoAjuste::Acrescimo
                                                             : SentidoAjuste::Nenhum;
        if (!ajusteDoProdutoAberto()) return;
        if (sentido == SentidoAjuste::Reducao) {
            const QString aviso = avisoEstoqueNegativo(app_, carregada_->cod_produto, q);
            if (!aviso.isEmpty() &&
                !app_.dialogs().ask(aviso, QString::fromLatin1(kTituloPellaro),
                                    Dialogs::Icon::Question, Dialogs::Answer::No)) {
                devolverFoco(Text2);
                return;
            }
        }
        const ResultadoAjuste r = ajustarEstoque(
            app_, {Text1[0]->text().trimmed(), sentido, Text2->text(), Combo2->currentText()});
        if (!r) {
            mostrarRecusa(r);
            return;
        }
        Text2->clear();
        // The record shows the stock as stored now, also when the save below is refused.
        Text1[7]->setText(textoQuantidade(r.atual));
        if (carregada_) carregada_->estoque_atual = r.atual;
        aplicarDireitos();
    }
    fecharAjuste();
    // The record's save leaves the stock alone, so it cannot undo the adjustment; it reloads
    // the product, which shows the new stock.
    gravarPeloBotao();
}

void pproduto::Command9_Click() {
    if (!ajusteDoProdutoAberto()) return;
    const QString codigo = carregada_->cod_produto;
    const ResultadoAjuste r =
        gravarQuantidade(app_, codigo, Text4->text(), carregada_->estoque_atual);
    if (!r) {
        mostrarRecusa(r);
        if (!r.recarregar) {
            devolverFoco(Text4);
            return;
        }
        // Another machine moved the stock: the record shows it as stored now.
        fecharAjuste();
        LIMPAR();
        carregarProduto(codigo);
        return;
    }
    if (app_.state.retornar_apos_gravar == 1) {
        fechar();
        app_.windows().show(QStringLiteral("Estoque"));
        return;
    }
    fecharAjuste();
    LIMPAR();
    carregarProduto(codigo);
}

} // namespace kv
