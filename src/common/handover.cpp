/*
 * Passes a product or supplier from a listing to its record window, and brings the user back to
 * the listing afterwards. The two sides talk through the shared RunState: the opening functions
 * write the listing's name into `form_chamador`, and `retorno` reads it, so the name must survive
 * until the record is left. The product record is modal and its flags are reset after it closes.
 * The supplier record is modeless, so nothing is reset there.
 */
#include "common/handover.h"

#include "common/aguarde.h"
#include "startup/app.h"

#include <QApplication>
#include <QLineEdit>

namespace kv {

namespace {

const QString kFicha = QStringLiteral("pproduto");

// The listings each record window returns to.
QStringList listagensDeRetorno(const QString& janela) {
    if (janela == QLatin1String("pproduto"))
        return {QStringLiteral("GERALPRD"), QStringLiteral("qtdAprd"), QStringLiteral("qtdMprd")};
    if (janela == QLatin1String("PFORNEC"))
        return {QStringLiteral("tbpcusto"), QStringLiteral("GERALFRN")};
    if (janela == QLatin1String("PGRUPOS")) return {QStringLiteral("GERALGRP")};
    return {};
}

} // namespace

std::optional<RegraAbertura> regraAbertura(const QString& listagem) {
    struct Linha {
        const char* listagem;
        RegraAbertura regra;
    };
    // The booleans follow the field order of RegraAbertura. For "tbpcusto", {true, true, true,
    // false} sets both flags to 1, then resets `retornar_apos_gravar` but leaves
    // `retorno_cadastro` and `modo_abertura` at 1.
    static const Linha tabela[] = {
        {"GERALPRD", {true, false, true, true}},
        {"PRECALT", {true, false, true, true}},
        {"Encalhe", {true, false, true, true}},
        {"Form_ClientesEspeciais", {true, false, true, true}},
        {"qtdAprd", {true, false, true, false}},
        {"tbpcusto", {true, true, true, false}},
        // Left at 1, the flag would close the record opened later from the menu at each save.
        {"qtdMprd", {true, true, true, false}},
        {"TABPVEND", {false, true, false, false}},
        {"TABPVEN2", {false, true, false, false}},
        {"LSTPROM", {false, true, false, false}},
        {"POSINV", {false, true, false, false}},
    };
    for (const Linha& l : tabela)
        if (listagem == QLatin1String(l.listagem)) return l.regra;
    return std::nullopt;
}

void abrir_ficha_produto(App& app, const QString& listagem, const QString& celulaCodigo) {
    RunState& s = app.state;
    // A listing without a rule gets all false: no return flag is touched and `modo_abertura` stays
    // 1.
    const RegraAbertura regra = regraAbertura(listagem).value_or(RegraAbertura{});
    {
        Ampulheta ampulheta;
        aguarde& espera = janelaAguarde(app);
        espera.show();
        espera.repaint();

        s.codigo_grade_fixo = celulaCodigo.leftJustified(12, QLatin1Char(' '), true);
        s.form_chamador = listagem;
        // The cell "000000012345-6" gives "0000000123456": twelve digits plus the check digit,
        // without the hyphen.
        s.codigo_produto_atual = celulaCodigo.left(12) + celulaCodigo.right(1);
        if (QWidget* ficha = app.windows().window(kFicha))
            if (auto* codigo = ficha->findChild<QLineEdit*>(QStringLiteral("Text1(0)")))
                codigo->setText(s.codigo_produto_atual);
        s.codigo_para_ficha = s.codigo_produto_atual;
        s.modo_abertura = 1;
        if (regra.retornar_apos_gravar) s.retornar_apos_gravar = 1;
        if (regra.retorno_cadastro) s.retorno_cadastro = 1;
        espera.hide();
    }
    app.windows().showModal(kFicha);

    // Pending events run here while the flags still hold their opening values; the resets below
    // must stay after it.
    if (listagem == QLatin1String("qtdAprd")) QApplication::processEvents();
    if (regra.zerar_retornar) s.retornar_apos_gravar = 0;
    if (regra.zerar_modo_abertura) s.modo_abertura = 0;
}

void abrir_ficha_fornecedor(App& app, const QString& listagem, qint64 codigo,
                            const QString& razaoSocial) {
    RunState& s = app.state;
    s.retorno_cadastro = 1;
    s.form_chamador = listagem;
    s.codigo_produto_atual = razaoSocial;
    const QString ficha = QStringLiteral("PFORNEC");
    app.windows().show(ficha);
    if (auto* registro = dynamic_cast<FichaFornecedor*>(app.windows().window(ficha)))
        registro->abrirFornecedor(codigo);
}

void retorno(App& app, const QString& janelaRegistro) {
    WindowRegistry& windows = app.windows();
    QString chamador;
    // Keeps the spelling of the list, not that of `form_chamador`. A name outside the list, such
    // as "PRECALT" for "pproduto", leaves `chamador` empty, and the return ends at "Estoque".
    for (const QString& nome : listagensDeRetorno(janelaRegistro))
        if (nome.compare(app.state.form_chamador, Qt::CaseInsensitive) == 0) chamador = nome;

    windows.hide(janelaRegistro);
    windows.unload(janelaRegistro);
    windows.show(QStringLiteral("Estoque"));
    // Only a listing still loaded is shown and rebuilt; nothing else receives the rebuild.
    QWidget* listagem = chamador.isEmpty() ? nullptr : windows.loaded(chamador);
    if (!listagem) return;
    // Shown after "Estoque" so that the listing ends up in front.
    windows.show(chamador);
    if (auto* alvo = dynamic_cast<RetornoListagem*>(listagem)) alvo->reconstruirListagem();
}

} // namespace kv
