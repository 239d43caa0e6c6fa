/*
 * Adjusts the stock of one product at a time through a short keyboard-driven form. eventFilter()
 * watches the five fields and, through sairDoCampo(), turns leaving the code into a look-up and
 * leaving the difference into a calculation. gravar() then sends the code, the stock shown and the
 * quantity obtained, and clears the form for the next product. pendente_ holds one flag per field
 * so that each visit triggers its action once, whether it ends by Enter, by Tab or by a click.
 */
#include "stock/balanco.h"

#include "platform/ampulheta.h"
#include "platform/controles.h"
#include "platform/quantity.h"
#include "startup/app.h"
#include "stock/contagem_simples.h"

#include <QCloseEvent>
#include <QFocusEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kv {

namespace {

const QString kNomeBalanco = QStringLiteral("balanco");

} // namespace

balanco::balanco(App& app, QWidget* parent) : QWidget(parent), app_(app) {
    setObjectName(kNomeBalanco);
    setWindowTitle(QStringLiteral("Balanço (Contagem Simples)"));
    auto* layout = new QVBoxLayout(this);
    auto* campos = new QFormLayout;
    // The labels contain accented letters in plain char strings, so they have to be decoded with
    // fromUtf8 below; fromLatin1 would garble "Código".
    const char* const rotulos[] = {"Código do Produto.........", "Descrição..................",
                                   "Quantidade Atual........", "Somar/Subtrair...............",
                                   "Quantidade Obtida........."};
    for (int i = 0; i < 5; ++i) {
        Text1[size_t(i)] = controle<QLineEdit>(this, QStringLiteral("Text1(%1)").arg(i));
        Text1[size_t(i)]->installEventFilter(this);
        campos->addRow(QString::fromUtf8(rotulos[i]), Text1[size_t(i)]);
    }
    // Description and current stock are shown, not typed.
    Text1[1]->setReadOnly(true);
    Text1[2]->setReadOnly(true);
    layout->addLayout(campos);

    Command1 = controle<QPushButton>(this, QStringLiteral("Command1"), QStringLiteral("&Gravar"));
    Command2 = controle<QPushButton>(this, QStringLiteral("Command2"), QStringLiteral("&Sair"));
    auto* botoes = new QHBoxLayout;
    botoes->addStretch(1);
    botoes->addWidget(Command1);
    botoes->addWidget(Command2);
    layout->addLayout(botoes);

    connect(Command1, &QPushButton::clicked, this, &balanco::gravar);
    connect(Command2, &QPushButton::clicked, this, &QWidget::close);
}

bool balanco::eventFilter(QObject* objeto, QEvent* evento) {
    for (int i = 0; i < 5; ++i) {
        if (objeto != Text1[size_t(i)]) continue;
        switch (evento->type()) {
        case QEvent::FocusIn:
            // Each arrival arms the field again. Returning to a code already looked up and leaving
            // it repeats the look-up, which refreshes the stock shown.
            pendente_[size_t(i)] = true;
            Text1[size_t(i)]->setStyleSheet(QStringLiteral("background-color: yellow"));
            break;
        case QEvent::FocusOut: {
            Text1[size_t(i)]->setStyleSheet({});
            // Leaving by the keyboard moves the cursor on; a click elsewhere keeps its target.
            const Qt::FocusReason razao = static_cast<QFocusEvent*>(evento)->reason();
            sairDoCampo(i, razao == Qt::TabFocusReason || razao == Qt::BacktabFocusReason);
            break;
        }
        case QEvent::KeyPress: {
            const int tecla = static_cast<QKeyEvent*>(evento)->key();
            if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
                // Enter counts as leaving the field forwards. The event is consumed here, so it
                // goes no further than this filter.
                sairDoCampo(i, true);
                return true;
            }
            break;
        }
        default:
            break;
        }
    }
    return QWidget::eventFilter(objeto, evento);
}

void balanco::sairDoCampo(int indice, bool avancar) {
    // Enter runs the action first, and the action may then move the focus, which brings a FocusOut
    // for the same field. The flag is cleared before the action, so that second call ends here and
    // the look-up isn't done twice.
    if (!pendente_[size_t(indice)]) return;
    pendente_[size_t(indice)] = false;
    // Only the code (0) and the difference (3) have an action; for the other fields the flag is
    // cleared and nothing more happens.
    if (indice == 0)
        Text1_0_Sair(avancar);
    else if (indice == 3)
        Text1_3_Sair(avancar);
}

void balanco::LIMPAR() {
    for (QLineEdit* t : Text1)
        t->clear();
}

void balanco::Text1_0_Sair(bool avancar) {
    // An empty code is no error: the operator can leave the field without a message, and the other
    // fields keep their contents.
    if (Text1[0]->text().trimmed().isEmpty()) return;
    const QString codigo = codigoBalanco(Text1[0]->text());
    // A code shorter than 12 characters is replaced on screen by the form codigoBalanco()
    // returned, while one of 12 or more stays as typed. The look-up uses the returned form in both
    // cases.
    if (Text1[0]->text().trimmed().size() < 12) Text1[0]->setText(codigo);
    std::optional<ProdutoBalanco> p;
    try {
        Ampulheta ampulheta;
        p = procurarProdutoBalanco(app_.mercado(), codigo);
    } catch (const DbError& e) {
        app_.dialogs().critical(QStringLiteral("Ocorreu o erro: ") + e.message());
        return;
    }
    if (!p) {
        app_.dialogs().warning(QStringLiteral("Produto não cadastrado"));
        LIMPAR();
        Text1[0]->setFocus();
        // After Enter the field may still have the focus, and then setFocus() brings no FocusIn to
        // arm it. Setting the flag by hand makes sure the next code typed is looked up.
        pendente_[0] = true;
        return;
    }
    Text1[1]->setText(p->descricao);
    Text1[2]->setText(textoQuantidade(p->estoque));
    if (avancar) Text1[3]->setFocus();
}

void balanco::Text1_3_Sair(bool avancar) {
    // The calculation starts from the stock text on screen, so Text1[2] has to be filled by the
    // code look-up first.
    const NumeroDigitado obtida = quantidadeObtida(Text1[2]->text(), Text1[3]->text());
    if (!obtida.ok()) {
        app_.dialogs().warning(obtida.erro);
        // A quantity left from an earlier calculation would no longer match the rejected entry, so
        // it is removed before the operator corrects the difference.
        Text1[4]->clear();
        Text1[3]->setFocus();
        Text1[3]->selectAll();
        pendente_[3] = true;
        return;
    }
    Text1[4]->setText(textoQuantidade(obtida.valor));
    if (avancar) Command1->setFocus();
}

void balanco::gravar() {
    ResultadoFicha r;
    {
        // The inner block ends the hourglass before any message is shown.
        Ampulheta ampulheta;
        r = gravarBalanco(app_, Text1[0]->text(), Text1[2]->text(), Text1[4]->text());
    }
    if (!r) {
        mostrarResultadoFicha(app_.dialogs(), r);
        if (r.recarregar) {
            // The stock as it is now, and the obtained quantity worked out again from it.
            Text1_0_Sair(false);
            Text1_3_Sair(false);
            Text1[3]->setFocus();
        } else if (r.campo == CampoFicha::Codigo) {
            LIMPAR();
            Text1[0]->setFocus();
        } else {
            Text1[4]->setFocus();
        }
        return;
    }
    // The form is emptied only after a successful save, ready for the next code.
    LIMPAR();
    Text1[0]->setFocus();
}

void balanco::closeEvent(QCloseEvent* evento) {
    evento->accept();
    app_.windows().show(QStringLiteral("Estoque"));
    app_.windows().unload(kNomeBalanco);
}

} // namespace kv
