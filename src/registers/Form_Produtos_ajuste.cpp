#include "registers/Form_Produtos.h"

#include "platform/db.h"
#include "platform/dialogs.h"
#include "platform/money.h"
#include "platform/numero_digitado.h"
#include "platform/quantity.h"
#include "product/ajuste_estoque.h"
#include "startup/app.h"
#include "startup/utilities.h"

#include <QComboBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <cmath>

namespace kv {

namespace {

// Where the frame opens over the record, in the design's twips.
constexpr int kEsquerdaFrame = 1875;
constexpr int kTopoFrame = 4305;

const QString kProdutoNovoAjuste = QStringLiteral("PRODUTO NOVO");

} // namespace

void Form_Produtos::ligarEventosAjuste() {
    connect(Command5, &QPushButton::clicked, this, [this] { Command5_Click(); });
    connect(Command4, &QPushButton::clicked, this, [this] { Command4_Click(); });
    connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
    for (QRadioButton* opcao : {Option2, Option3})
        connect(opcao, &QRadioButton::clicked, this, [this] {
            if (Frame6->isVisible()) Text3->setFocus();
        });
    connect(Combo5, &QComboBox::activated, this, [this] {
        if (tag_ != QLatin1String("1")) Text3->setFocus();
    });
    // The quantity box takes digits, Backspace, Enter and one decimal point ("," typed as "."),
    // through the window's key filter.
    Text3->installEventFilter(this);
}

void Form_Produtos::preencherMotivos() {
    Combo5->clear();
    try {
        Combo5->addItems(app_.mercado().textos(
            QStringLiteral("SELECT DESCRICAO_DO_MOTIVO FROM MOTIVOS ORDER BY SEQUENCIA")));
    } catch (const DbError&) {
        // No reasons to offer: the list stays empty and the adjustment records none.
    }
    if (Combo5->count() > 1) Combo5->setCurrentIndex(1);
}

void Form_Produtos::Command5_Click() {
    if (Text1[0]->text().isEmpty()) return;
    // A quantity left in the frame when it closed was for the product shown then.
    if (Frame6->isHidden()) Text3->clear();
    Frame6->move(pixels(kEsquerdaFrame), pixels(kTopoFrame));
    Shape3->setGeometry(Frame6->geometry().adjusted(-2, -2, 2, 2));
    Shape3->show();
    Shape3->raise();
    Frame6->show();
    Frame6->raise();
}

void Form_Produtos::Command4_Click() {
    const auto recusar = [this](const NumeroDigitado& n, QWidget* caixa) {
        app_.dialogs().message({n.erro,
                                QString::fromUtf8(kTituloTorvaleQX),
                                Dialogs::Icon::Warning,
                                Dialogs::Buttons::Ok,
                                {}});
        devolverFoco(caixa);
    };
    // The direction is the option chosen: a negative, like any text that is no number, is
    // refused and the frame stays open on the box.
    const NumeroDigitado lida = lerQuantidadeAjuste(Text3->text());
    if (!lida.ok()) {
        recusar(lida, Text3);
        return;
    }
    const double quantidade = arredondarQuantidade(lida.valor);
    if (quantidade != 0) {
        // The record's cost and margin go with the adjustment: one that is no number keeps the
        // frame open and sends the operator to its box.
        const NumeroDigitado custo = lerCaixaFormProdutos(3);
        if (!custo.ok()) {
            recusar(custo, Text1[3]);
            return;
        }
        const NumeroDigitado margem = lerCaixaFormProdutos(4);
        if (!margem.ok()) {
            recusar(margem, Text1[4]);
            return;
        }
        Text3->setText(textoQuantidade(quantidade));
        AjusteEstoque a;
        a.cod_produto = Text1[0]->text().trimmed();
        a.sentido = Option3->isChecked()   ? SentidoAjuste::Reducao
                    : Option2->isChecked() ? SentidoAjuste::Acrescimo
                                           : SentidoAjuste::Nenhum;
        a.quantidade = Text3->text();
        a.motivo = Combo5->currentText();
        // A product being typed records its stock as a new product's.
        if (!editando_produto) {
            a.fornecedor_historico = kProdutoNovoAjuste;
            a.origem = kProdutoNovoAjuste + QStringLiteral(" POR ") + app_.state.nome_operador;
        }
        a.custo = custo.dinheiro;
        a.margem = margem.valor;
        // The kitchen's payable names the goods as the record shows them, as it values them.
        a.descricao = Text1[1]->text();
        a.unidade = Combo3->currentText();
        a.titulo = QString::fromUtf8(kTituloTorvaleQX);
        // As the product record does: a reduction below zero is the operator's to confirm.
        if (a.sentido == SentidoAjuste::Reducao) {
            const QString aviso = avisoEstoqueNegativo(app_, a.cod_produto, quantidade);
            if (!aviso.isEmpty() && !app_.dialogs().ask(aviso, a.titulo, Dialogs::Icon::Question,
                                                        Dialogs::Answer::No)) {
                devolverFoco(Text3);
                return;
            }
        }
        const ResultadoAjuste r = ajustarEstoque(app_, a);
        if (!r) {
            // The frame stays open for the operator to choose or to cancel.
            mostrarResultadoFicha(app_.dialogs(), r);
            return;
        }
        if (r.gravado)
            Text1[12]->setText(unidadePeso(Combo3->currentText()) ? QString::number(r.atual, 'f', 3)
                                                                  : textoQuantidade(r.atual));
    }
    Text3->clear();
    Frame6->hide();
    Shape3->hide();
}

void Form_Produtos::Command3_Click() {
    Frame6->hide();
    Shape3->hide();
}

} // namespace kv
