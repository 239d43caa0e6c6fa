/*
 * Runs the product searches by code, description, group and supplier, puts the results in List1
 * and brings a chosen product into the record. Each row's text carries the product code, which
 * codigoDoItem reads back when a row is clicked or stepped to. indice_lista tells which search was
 * made, and OUTRO_Click steps through the list only after a search by description. List1's signals
 * are blocked while it is being filled, so half-built lists do not set off its handlers.
 */
#include "product/pproduto.h"

#include "common/aguarde.h"
#include "platform/db.h"
#include "platform/grid.h"
#include "product/ficha_interno.h"
#include "startup/app.h"
#include "startup/utilities.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace kv {

void pproduto::pesquisarCodigoDoCampo() {
    RunState& s = app_.state;
    QString texto = Text1[0]->text().trimmed();
    // An empty field, a zero or another search mode leaves the form untouched.
    if (s.modo_pesquisa != 0 || valorNumerico(texto) <= 0) return;
    Ampulheta ampulheta;
    // A code typed up to the size of a code with its digit: the digit the key-up computed.
    if (texto.size() <= static_cast<int>(valorNumerico(s.item(23)))) texto += Text1[1]->text();
    // Short codes: the check digit of the code zero-filled to 12 digits is appended.
    if (s.item(111) == QLatin1String("S") && texto.size() <= 5)
        texto += digito_ean13(texto.rightJustified(12, QLatin1Char('0')));
    // If the short-code rule above met 123, the digit of 000000000123 was appended, and the
    // padding now gives nine zeros, 123 and that digit. Text already longer than 13 characters is
    // not cut.
    texto = texto.rightJustified(13, QLatin1Char('0'));
    // A code left in the state replaces the typed one and is cleared at once, so it serves a
    // single search. The field must still have passed the check at the top.
    if (!s.codigo_para_ficha.isEmpty()) {
        texto = s.codigo_para_ficha;
        s.codigo_para_ficha.clear();
    }
    s.codigo_novo_produto = texto;
    const QString codigo = codigoDoCampo(texto);
    if (codigo.isEmpty()) return;
    Label8->clear();
    Label17->clear();
    s.codigo_produto_atual = codigo;
    // Any value but 1 keeps OUTRO_Click from stepping through the list.
    indice_lista = 3;
    PESQUISARCodigo(codigo);

    // This has to follow PESQUISARCodigo, because LISTAPRODUTOS clears List1 and so replaces the
    // row added there. With no matches that row stays.
    if (s.itemSim(54)) {
        try {
            const std::vector<ItemLista> itens = procurarCodigoNumerico(app_.mercado(), codigo);
            if (!itens.empty()) LISTAPRODUTOS(itens);
        } catch (const DbError&) {
            // The extra look-up only widens the list.
        }
    }
    if (Text1[0]->text().isEmpty()) devolverFoco(Text1[0]);
}

void pproduto::PESQUISARCodigo(const QString& codigo) {
    RunState& s = app_.state;
    std::optional<FichaProduto> f;
    // False means the read did not succeed and the form is left alone; true with an empty f means
    // the product does not exist.
    if (!lerFichaGravada(codigo, f)) return;
    if (f) {
        carregarcampos(*f);
        // The record is already loaded, so selecting its row must not notify the handlers again.
        // The row is appended, so products found earlier stay in the list.
        const QSignalBlocker bloqueio(List1);
        List1->addItem(itemLista(*f).textoLista());
        List1->setCurrentRow(List1->count() - 1);
        sincronizarLista();
        mostrarContagem();
        return;
    }
    const bool incluir = app_.dialogs().ask(
        QStringLiteral("Este produto não está cadastrado! Deseja incluí-lo agora?"), kTituloPellaro,
        Dialogs::Icon::Critical, Dialogs::Answer::No);
    if (incluir) {
        // The register takes the typed code, with its check digit as a code is typed there.
        s.cadastro_pelo_produto = 1;
        // Both state values are set before the window opens and reset after it returns, so a later
        // opening does not inherit them.
        s.codigo_novo_produto = codigo + digito_ean13(codigo);
        app_.windows().showModal(QStringLiteral("cprodut"));
        s.cadastro_pelo_produto = 0;
        s.codigo_novo_produto.clear();
    }
    LIMPAR();
}

void pproduto::pesquisarDescricao() {
    RunState& s = app_.state;
    Label17->clear();
    Label8->clear();
    grid1->clear();
    grid1->setMaxRows(contagemVista(Text14));
    grid2->clear();
    grid2->setMaxRows(10);
    const QString descricao = Text1[2]->text();
    s.codigo_produto_atual = descricao.toUpper();
    // Marks the list as one that OUTRO_Click may step through.
    indice_lista = 1;
    // The ticked seasons narrow the search; with one ticked, an empty description lists them.
    const QStringList sazonalidades = sazonalidadesMarcadas();
    if (descricao.trimmed().isEmpty() && sazonalidades.isEmpty()) {
        devolverFoco(Text1[0]);
        return;
    }
    std::vector<ItemLista> itens;
    {
        // The inner block ends Ampulheta's life before the not-found message or the loading of the
        // first product.
        Ampulheta ampulheta;
        try {
            itens = procurarPorDescricao(app_.mercado(), descricao, BuscaDescricao::Contem,
                                         sazonalidades);
        } catch (const DbError& e) {
            app_.dialogs().critical(QStringLiteral("Ocorreu o erro: ") + e.message());
            return;
        }
    }
    if (itens.empty()) {
        app_.dialogs().critical(QStringLiteral("NÃO ENCONTRADO..."),
                                QStringLiteral("Torvale 2000"));
        devolverFoco(Text1[2]);
        return;
    }
    LISTAPRODUTOS(itens);
    sincronizar_lista = -1;
    LIMPAR();
    carregarProduto(itens.front().cod_produto);
}

void pproduto::LISTAPRODUTOS(const std::vector<ItemLista>& itens) {
    {
        // The blocker's block closes before the focus moves, so List1 is notifying again by then.
        const QSignalBlocker bloqueio(List1);
        List1->clear();
        for (const ItemLista& i : itens)
            List1->addItem(i.textoLista());
    }
    devolverFoco(List1);
}

void pproduto::clicado() {
    if (List1->count() == 0) return;
    // With no current row the first one is taken silently, since the product is loaded explicitly
    // below.
    if (List1->currentRow() < 0) {
        const QSignalBlocker bloqueio(List1);
        List1->setCurrentRow(0);
    }
    const QString codigo = codigoDoItem(List1->currentItem()->text());
    Text7[0]->clear();
    LIMPAR();
    carregarProduto(codigo);
}

void pproduto::soOGrupo() {
    std::vector<ItemLista> itens;
    {
        Ampulheta ampulheta;
        {
            const QSignalBlocker bloqueio(List1);
            // Clearing before the query means that a failed or empty search leaves an empty list,
            // not the rows of the previous one.
            List1->clear();
        }
        try {
            itens = procurarPorGrupo(app_.mercado(), Combo1[1]->currentText().trimmed());
        } catch (const DbError& e) {
            app_.dialogs().critical(QStringLiteral("Ocorreu o erro: ") + e.message());
            return;
        }
    }
    if (itens.empty()) return;
    {
        const QSignalBlocker bloqueio(List1);
        for (const ItemLista& i : itens)
            List1->addItem(i.textoLista());
    }
    // A single product is listed without being loaded.
    if (itens.size() > 1) {
        // The blocker is gone here, so unlike the filling above this selection does notify List1's
        // handlers.
        List1->setCurrentRow(0);
        devolverFoco(List1);
    }
    mostrarContagem();
}

void pproduto::desteFornecedor() {
    {
        const QSignalBlocker bloqueio(List1);
        List1->clear();
    }
    {
        const QSignalBlocker bloqueio(Combo1[1]);
        // The group choice goes back to its first entry silently, as only the supplier counts in
        // this search.
        Combo1[1]->setCurrentIndex(0);
    }
    Text1[4]->clear();
    // With no supplier chosen, the list has been emptied and the group reset, but the record is
    // kept.
    if (Combo1[0]->currentIndex() < 0) return;
    std::vector<ItemLista> itens;
    {
        Ampulheta ampulheta;
        try {
            itens = procurarPorFornecedor(app_.mercado(), Combo1[0]->currentText());
        } catch (const DbError& e) {
            app_.dialogs().critical(QStringLiteral("Ocorreu o erro: ") + e.message());
            return;
        }
    }
    if (itens.empty()) {
        // Unlike a group search without results, this one also clears the record.
        LIMPAR();
        return;
    }
    {
        const QSignalBlocker bloqueio(List1);
        for (const ItemLista& i : itens)
            List1->addItem(i.textoLista());
    }
    List1->setCurrentRow(0);
    devolverFoco(List1);
    mostrarContagem();
}

void pproduto::OUTRO_Click(int indice) {
    // Set before the check, so even a click that makes no step changes it.
    sincronizar_lista = 1;
    if (indice_lista != 1 || List1->currentRow() < 0) return;
    const int passo = indice == 0 ? -1 : 1;
    // An entry whose product another machine deleted since the search leaves the list, and the
    // step goes on to the next one.
    QStringList excluidos;
    // The loop has no increment because removal moves the rows. Going forward from row 2, if row 3
    // is deleted the old row 4 becomes row 3 and alvo stays; going back, row 1 is removed and alvo
    // drops to 0.
    for (int alvo = List1->currentRow() + passo; alvo >= 0 && alvo < List1->count();) {
        const QString codigo = codigoDoItem(List1->item(alvo)->text());
        std::optional<FichaProduto> f;
        if (!lerFichaGravada(codigo, f)) return;
        if (f) {
            LIMPAR();
            carregarcampos(*f);
            break;
        }
        // Description and code are copied for the message before the item is destroyed.
        excluidos << List1->item(alvo)->text().left(kLarguraDescricaoLista).trimmed() +
                         QStringLiteral(" (") + codigo + QLatin1Char(')');
        {
            const QSignalBlocker bloqueio(List1);
            // takeItem hands ownership to the caller, so the item must be deleted here.
            delete List1->takeItem(alvo);
        }
        if (passo < 0) --alvo;
    }
    // The list is realigned and the user warned only if rows were removed.
    if (excluidos.isEmpty()) return;
    // The record still shows its product when no further entry was left.
    sincronizarLista();
    mostrarContagem();
    app_.dialogs().warning(QStringLiteral("Outra máquina excluiu estes produtos depois da "
                                          "pesquisa; eles saíram da lista:\n") +
                               excluidos.join(QLatin1Char('\n')),
                           kTituloPellaro);
}

void pproduto::novaPesquisa() {
    sincronizar_lista = -1;
    OUTRO[0]->setEnabled(false);
    OUTRO[1]->setEnabled(false);
    for (QComboBox* c : Combo1) {
        const QSignalBlocker bloqueio(c);
        // An empty combo gets -1, meaning no selection. Signals are blocked so that the reset does
        // not itself start a search.
        c->setCurrentIndex(c->count() > 0 ? 0 : -1);
    }
    LIMPAR();
    Text1[0]->setFocus(Qt::OtherFocusReason);
}

} // namespace kv
