#include "product/pproduto.h"

#include "common/periodo.h"
#include "platform/db.h"
#include "platform/process.h"
#include "product/ficha_interno.h"
#include "startup/app.h"
#include "startup/utilities.h"

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScopedValueRollback>

namespace kv {

namespace {

// The units the arrows step through end at the ninth, "SAC".
constexpr int kUltimaUnidadeSetas = 8;

// Keys below 48 in the key codes the field was written for: editing, moving and Enter keys.
bool teclaDeControle(int tecla) {
    switch (tecla) {
    case Qt::Key_Backspace:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
    case Qt::Key_Space:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_End:
    case Qt::Key_Home:
    case Qt::Key_Left:
    case Qt::Key_Up:
    case Qt::Key_Right:
    case Qt::Key_Down:
    case Qt::Key_Insert:
    case Qt::Key_Delete:
        return true;
    default:
        return false;
    }
}

} // namespace

void pproduto::devolverFoco(QWidget* campo) {
    const QScopedValueRollback<bool> guarda(devolvendoFoco_, true);
    campo->setFocus(Qt::OtherFocusReason);
}

void pproduto::entrarCampo(int indice) {
    RunState& s = app_.state;
    s.codigo_novo_produto.clear();
    if (indice == 0) {
        {
            const QSignalBlocker bloqueio(List1);
            List1->clear();
        }
        OUTRO[0]->setEnabled(false);
        OUTRO[1]->setEnabled(false);
        sincronizar_lista = -1;
        LIMPAR();
    } else if (indice == 7 && s.itemSim(28)) {
        const double total = valorNumerico(Text1[22]->text()) + valorNumerico(Text1[23]->text());
        Text1[7]->setText(textoQuantidade(total));
    } else if (indice == 11 && Text1[11]->text().isEmpty()) {
        Text1[11]->setText(Text1[2]->text().left(Text1[11]->maxLength()));
    } else if (indice == 2 && Text1[0]->text().size() == 1) {
        Text1[0]->clear();
        Text1[2]->setCursorPosition(1);
    }
}

bool pproduto::teclaAbaixo(int indice, QKeyEvent* tecla) {
    const int k = tecla->key();
    if (indice == 0) {
        if (k >= Qt::Key_A && k <= Qt::Key_Z && !(tecla->modifiers() & Qt::AltModifier) &&
            !(tecla->modifiers() & Qt::ControlModifier)) {
            // A letter starts a description search.
            Text1[2]->setText(QString(QChar(k)));
            Text1[0]->clear();
            Text1[2]->setFocus(Qt::OtherFocusReason);
            Text1[2]->setCursorPosition(1);
            return true;
        }
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            Text1[2]->setFocus(Qt::OtherFocusReason);
            return true;
        }
    }
    // Enter in the description of a search goes on as Tab does, and leaving the box searches:
    // the operator who types a description and presses Enter gets the products.
    if (indice == 2 && (k == Qt::Key_Return || k == Qt::Key_Enter) &&
        app_.state.modo_pesquisa == 0) {
        focusNextChild();
        return true;
    }
    if (indice == 5 && (k == Qt::Key_Down || k == Qt::Key_Up)) {
        const QStringList& unidades = app_.state.unidades_validas;
        const int ultima = std::min(kUltimaUnidadeSetas, static_cast<int>(unidades.size()) - 1);
        if (ultima < 0) return true;
        int posicao = static_cast<int>(unidades.indexOf(Text1[5]->text().trimmed()));
        if (posicao < 0 || posicao > ultima)
            posicao = 0;
        else
            posicao = k == Qt::Key_Down ? std::min(posicao + 1, ultima) : std::max(posicao - 1, 0);
        Text1[5]->setText(unidades.at(posicao));
        return true;
    }
    return false;
}

bool pproduto::teclaPressionada(int indice, QKeyEvent* tecla) {
    // Typing into the supplier or group field replaces the name shown.
    if (indice == 3 || indice == 4) substituirProposta(*Text1[indice], *tecla, data_1_preenchida);
    if (indice == 9 || indice == 10 || indice == 17 || indice == 27)
        return filtrar_tecla_numerica(Text1[indice], tecla, true);
    return false;
}

void pproduto::teclaSolta(int indice, QKeyEvent* tecla) {
    if (indice != 0 || tecla->isAutoRepeat()) return;
    const QString codigo = Text1[0]->text();
    if (codigo.size() == 12 && valorNumerico(codigo) > 0) Text1[1]->setText(digito_ean13(codigo));
    if (teclaDeControle(tecla->key())) {
        Text1[0]->clear();
        Text1[1]->clear();
    }
}

bool pproduto::sairCampo(int indice) {
    RunState& s = app_.state;
    if ((indice == 5 || indice == 6) && !campoAceito(indice)) return false;
    if (indice == 2 && Text1[0]->text().size() == 1 && Text1[1]->text().isEmpty()) {
        Text1[0]->clear();
        return true;
    }
    if (indice == 0) pesquisarCodigoDoCampo();
    if (indice == 2 && s.modo_pesquisa == 0) pesquisarDescricao();
    if (indice == 3 || indice == 4) {
        if (!Text1[indice]->text().isEmpty())
            indice == 3 ? pesqfor(3) : PESQGRU(4);
        else
            escolherNaLista(indice - 3, QString());
        data_1_preenchida = false;
    }
    if (indice == 9 || indice == 10 || indice == 17) {
        // The markup of prices read, none of a refused one.
        atualizarMarkup();
        Label8->setText(Label8->text() + QStringLiteral(" %"));
        if (!numeroDigitado(Text1[indice], regraPrecoFicha(Text1[indice]))) return false;
    }
    return true;
}

bool pproduto::campoAceito(int indice) {
    if (indice == 5) {
        const QString recusa = recusaUnidade(Text1[5]->text(), app_.state.unidades_validas);
        if (!recusa.isEmpty()) {
            app_.dialogs().critical(recusa, kTituloPellaro);
            devolverFoco(Text1[5]);
            return false;
        }
    }
    if (indice == 6 && !situacaoTributariaAceita(Text1[6]->text())) {
        app_.dialogs().warning(QString::fromUtf8(kSituacaoForaDaFaixa), kTituloPellaro);
        Text1[6]->clear();
        devolverFoco(Text1[6]);
        return false;
    }
    return true;
}

void pproduto::pesqfor(int indice) {
    std::optional<NomeCadastro> achado;
    try {
        achado = procurarFornecedor(app_.mercado(), Text1[indice]->text());
    } catch (const DbError&) {
        return;
    }
    if (achado) {
        Text1[indice]->setText(achado->mostrado);
        escolherNaLista(0, achado->guardado);
        return;
    }
    app_.dialogs().warning(QStringLiteral("Este fornecedor não está cadastrado!"), kTituloPellaro);
    Text1[indice]->clear();
    devolverFoco(Text1[indice]);
}

void pproduto::PESQGRU(int indice) {
    std::optional<NomeCadastro> achado;
    try {
        achado = procurarGrupo(app_.mercado(), Text1[indice]->text());
    } catch (const DbError&) {
        return;
    }
    if (achado) {
        Text1[indice]->setText(achado->mostrado);
        escolherNaLista(1, achado->guardado);
        return;
    }
    app_.dialogs().warning(QStringLiteral("Este grupo não está cadastrado!"), kTituloPellaro);
    Text1[indice]->clear();
    devolverFoco(Text1[indice]);
}

// The save stores the entries chosen in the lists: a name the operator typed and the look-up
// found, or a field emptied, becomes the list's choice, so that what the field shows is stored.
void pproduto::escolherNaLista(int lista, const QString& nome) {
    QComboBox* combo = Combo1[lista];
    int escolha = -1;
    if (!nome.isEmpty()) {
        for (int i = 0; escolha < 0 && i < combo->count(); ++i)
            if (combo->itemText(i).trimmed() == nome) escolha = i;
        if (escolha < 0) {
            combo->addItem(nome);
            escolha = combo->count() - 1;
        }
    } else if (lista == 1) {
        escolha = 0; // the group list's blank entry
    }
    const QSignalBlocker bloqueio(combo);
    combo->setCurrentIndex(escolha);
}

void pproduto::Check2_Click() {
    aplicarDireitos();
    mostrarPromocao();
    atualizarMarkup();
    Label8->setText(Label8->text() + QStringLiteral(" %"));
    atualizarGrid3();
}

void pproduto::Combo1_Sair(int indice) {
    Text1[3 + indice]->setText(Combo1[indice]->currentText().trimmed());
    aplicarDireitos();
    Label17->clear();
}

void pproduto::Command7_Click(int indice) {
    const auto percentual =
        numeroDigitado(Text1[12], {QStringLiteral("Comp% Luc"), TipoNumero::Percentual});
    if (!percentual || percentual->valor == 0) return;
    QLineEdit* de = indice == 0 ? Text1[9] : Text1[10];
    const auto preco = numeroDigitado(de, regraPrecoFicha(de));
    if (!preco) return;
    const Money parte = preco->dinheiro.percent(percentual->valor);
    if (indice == 0)
        Text1[10]->setText((preco->dinheiro + parte).rounded(2).toString());
    else
        Text1[9]->setText((preco->dinheiro - parte).rounded(2).toString());
}

// The public table of CEST codes, where the operator looks up the product's code.
void pproduto::Command30_Click() {
    abrirPaginaWeb(app_.dialogs(), QString::fromLatin1(kEnderecoTabelaCest));
}

} // namespace kv
