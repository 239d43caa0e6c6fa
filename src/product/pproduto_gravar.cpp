#include "product/pproduto.h"

#include "common/aguarde.h"
#include "common/imprimirgrid.h"
#include "platform/grid.h"
#include "platform/process.h"
#include "product/ficha_interno.h"
#include "product/lote.h"
#include "startup/app.h"
#include "startup/utilities.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

namespace kv {

namespace {

// A box shows a stored text longer than it takes cut to its length: left unedited, it stands for
// the whole stored text, so that saving what was opened changes nothing.
QString textoDaCaixa(const QLineEdit* caixa, const QString& guardado) {
    const QString t = caixa->text();
    if (caixa->isModified() || guardado.size() <= caixa->maxLength() ||
        t != guardado.left(caixa->maxLength()))
        return t;
    return guardado;
}

} // namespace

std::optional<NumeroDigitado> pproduto::numeroDigitado(QLineEdit* campo, const RegraNumero& regra) {
    NumeroDigitado n = lerNumeroDigitado(campo->text(), regra);
    if (n.ok()) return n;
    app_.dialogs().warning(n.erro, kTituloPellaro);
    devolverFoco(campo);
    return std::nullopt;
}

std::optional<NumeroDigitado> pproduto::numeroDigitado(Grid* grade, int linha, int coluna,
                                                       const RegraNumero& regra) {
    NumeroDigitado n = lerNumeroDigitado(grade->text(linha, coluna), regra);
    if (n.ok()) return n;
    app_.dialogs().warning(n.erro, kTituloPellaro);
    grade->setActiveCell(linha, coluna);
    devolverFoco(grade);
    return std::nullopt;
}

std::optional<FichaProduto> pproduto::lerFicha() {
    if (!campoAceito(5) || !campoAceito(6)) return std::nullopt;
    // The numbers first, in the order of the screen: the first one refused stops the save.
    struct Numero {
        QLineEdit* campo;
        const char* rotulo;
        TipoNumero tipo;
    };
    const Numero numeros[] = {
        {Text1[8], "Qt.Mínima", TipoNumero::Quantidade},
        {Text1[31], "Est.Segurança", TipoNumero::Quantidade},
        {Text1[9], "P.Custo", TipoNumero::Dinheiro},
        {Text1[10], "P.Venda", TipoNumero::Dinheiro},
        {Text1[17], "P.Promocional", TipoNumero::Dinheiro},
        {Text1[27], "Cliente +", TipoNumero::Dinheiro},
        {Text1[18], "Alíq.Nac.", TipoNumero::Percentual},
        {Text1[19], "Alíq.Imp.", TipoNumero::Percentual},
        {Text11, "Qt. Máx.", TipoNumero::Quantidade},
    };
    std::vector<NumeroDigitado> lidos;
    for (const Numero& n : numeros) {
        const auto lido = numeroDigitado(n.campo, {QString::fromUtf8(n.rotulo), n.tipo});
        if (!lido) return std::nullopt;
        lidos.push_back(*lido);
    }

    // What the record only shows (stock, flags, ABC class, kit) stays as it was loaded.
    FichaProduto f = carregada_.value_or(FichaProduto{});
    f.cod_produto = Text1[0]->text().trimmed();
    f.digito = Text1[1]->text().trimmed();
    f.descricao = textoDaCaixa(Text1[2], f.descricao).trimmed();
    // Supplier and group are the entries chosen in their lists. A supplier that loading only
    // matched to an entry (stored shorter or in other letters) is no change by the operator.
    const QString fornecedor = Combo1[0]->currentText().trimmed();
    f.fornecedor =
        carregada_ && fornecedor == fornecedor_carregado ? carregada_->fornecedor : fornecedor;
    f.grupo = Combo1[1]->currentText().trimmed();
    f.unidade = Text1[5]->text().trimmed();
    f.situacao_tributaria = Text1[6]->text().trimmed();
    f.estoque_minimo = lidos[0].valor;
    f.estoque_seguranca = lidos[1].valor;
    f.preco_compra = lidos[2].dinheiro;
    f.preco_venda = lidos[3].dinheiro;
    f.preco_promocao = lidos[4].dinheiro;
    // An empty "Cliente +" keeps a product that has none without one.
    if (!Text1[27]->text().trimmed().isEmpty() || f.cliente_mais)
        f.cliente_mais = lidos[5].dinheiro;
    f.aliq_nac = lidos[6].dinheiro;
    f.aliq_imp = lidos[7].dinheiro;
    f.limite_por_venda = lidos[8].valor;
    f.descricao_abreviada = textoDaCaixa(Text1[11], f.descricao_abreviada).trimmed();
    f.ultima_nota = Text1[13]->text().trimmed();
    f.ultima_serie = Text1[14]->text().trimmed();
    f.autorizacao = Text1[15]->text().trimmed();
    f.aplicacao = Text1[16]->text();
    // The shelf life is a count of days; a text stored by an older version is kept untouched.
    const QString validade = Text1[20]->text().trimmed();
    if (validade.isEmpty() || (carregada_ && validade == carregada_->validade.trimmed())) {
        f.validade = validade;
    } else {
        const auto dias =
            numeroDigitado(Text1[20], {QStringLiteral("Validade (dias)"), TipoNumero::Contagem});
        if (!dias) return std::nullopt;
        f.validade = QString::number(dias->inteiro());
    }
    f.sif = Text1[24]->text().trimmed();
    f.promocao_ativa = Check2->isChecked();
    f.etiqueta_grande = Check1->isChecked();
    f.pede_supervisor = Check6->isChecked();
    f.sazonalidade = Text7[0]->text().trimmed();

    f.pis = GRID_IMPOSTO->text(1, 2).trimmed();
    f.cofins = GRID_IMPOSTO->text(2, 2).trimmed();
    f.ipi = GRID_IMPOSTO->text(3, 2).trimmed();
    f.cfop = GRID_IMPOSTO->text(4, 2).trimmed();
    f.genero = GRID_IMPOSTO->text(5, 2).trimmed();
    f.cest = GRID_IMPOSTO->text(5, 3).trimmed();
    if (f.cest == QLatin1String("cest:")) f.cest.clear();
    f.ncm = GRID_IMPOSTO->text(6, 2).trimmed();

    f.precos_especiais.clear();
    for (int r = 1; r <= GRID_PRECOS_ESPECIAIS->maxRows(); ++r) {
        const QString vendido = GRID_PRECOS_ESPECIAIS->text(r, 1).trimmed();
        if (vendido.isEmpty()) continue;
        const auto preco = numeroDigitado(GRID_PRECOS_ESPECIAIS, r, 2,
                                          {QStringLiteral("Preço"), TipoNumero::Dinheiro});
        if (!preco) return std::nullopt;
        const auto quantidade = numeroDigitado(GRID_PRECOS_ESPECIAIS, r, 3,
                                               {QStringLiteral("Qt."), TipoNumero::Quantidade});
        if (!quantidade) return std::nullopt;
        f.precos_especiais.push_back({vendido, preco->dinheiro, quantidade->valor});
    }
    return f;
}

void pproduto::mostrarRecusa(const ResultadoFicha& r) {
    mostrarResultadoFicha(app_.dialogs(), r);
    switch (r.campo) {
    case CampoFicha::PrecoVenda:
        devolverFoco(Text1[10]);
        break;
    case CampoFicha::PrecoPromocao:
        devolverFoco(Text1[17]);
        break;
    case CampoFicha::ClienteMais:
        devolverFoco(Text1[27]);
        break;
    case CampoFicha::Imposto:
        GRID_IMPOSTO->setActiveCell(5, 2);
        devolverFoco(GRID_IMPOSTO);
        break;
    case CampoFicha::Codigo:
    case CampoFicha::Nenhum:
        break;
    }
}

bool pproduto::gravar() {
    // Only a product on screen is saved: the record registers none (that is the register's).
    if (!podeGravarFicha(app_.state) || !carregada_) return false;
    std::optional<FichaProduto> ficha = lerFicha();
    if (!ficha) return false;
    GravacaoFicha g{std::move(*ficha), carregada_, {}};
    if (const ResultadoFicha r = verificarGravacao(app_, g); !r) {
        mostrarRecusa(r);
        return false;
    }
    // Who authorised a price change: asked until answered; a cancelled question saves nothing.
    const QString pergunta = perguntaAutorizacao(app_, g);
    if (!pergunta.isEmpty() && g.autorizado_por.trimmed().isEmpty()) {
        const std::optional<QString> resposta = pedirAutorizacao(app_, pergunta);
        if (!resposta) return false;
        g.autorizado_por = *resposta;
    }
    ResultadoFicha r;
    {
        Ampulheta ampulheta;
        r = gravarFicha(app_, g);
    }
    const QString codigo = g.ficha.cod_produto;
    if (!r) {
        mostrarRecusa(r);
        if (r.recarregar) {
            LIMPAR();
            carregarProduto(codigo);
        }
        return false;
    }
    // Saving compares against what is stored now.
    LIMPAR();
    carregarProduto(codigo);
    return true;
}

void pproduto::Command1_Click(int indice) {
    switch (indice) {
    case 0:
        gravarPeloBotao();
        break;
    case 1:
        excluir();
        break;
    case 3:
        imprimirFicha();
        break;
    case 4:
        gravarEEtiquetar();
        break;
    default:
        break;
    }
}

void pproduto::depoisDeGravar() {
    RunState& s = app_.state;
    if (s.retornar_apos_gravar == 1) {
        fechar();
        app_.windows().show(QStringLiteral("Estoque"));
    } else if (s.retorno_cadastro == 1) {
        retorno();
    }
}

void pproduto::gravarPeloBotao() {
    if (gravar()) depoisDeGravar();
}

void pproduto::gravarEEtiquetar() {
    // "Etiq.  &M" saves first: one save, then the labels and what follows a save.
    if (!gravarComEtiquetas()) return;
    depoisDeGravar();
}

bool pproduto::gravarComEtiquetas() {
    // Labels are printed from the stored product: only after the save went through. The rows
    // ticked for labels are the operator's choice for this print, not stored data: they stay
    // ticked on the rows the save reloads, the named rows being stored in the grid's order.
    std::vector<bool> marcadas;
    for (int r = 1; r <= GRID_PRECOS_ESPECIAIS->maxRows(); ++r)
        if (!GRID_PRECOS_ESPECIAIS->text(r, 1).trimmed().isEmpty())
            marcadas.push_back(GRID_PRECOS_ESPECIAIS->isChecked(r, 4));
    if (!gravar()) return false;
    for (int r = 1, n = 0; r <= GRID_PRECOS_ESPECIAIS->maxRows(); ++r)
        if (!GRID_PRECOS_ESPECIAIS->text(r, 1).trimmed().isEmpty() && n < int(marcadas.size()))
            GRID_PRECOS_ESPECIAIS->setChecked(r, 4, marcadas[n++]);
    pedirEtiquetas(PedidoEtiqueta::Botao::EtiqM);
    return true;
}

void pproduto::pedirEtiquetas(PedidoEtiqueta::Botao botao) {
    PedidoEtiqueta p;
    p.janela = PedidoEtiqueta::Janela::pproduto;
    p.botao = botao;
    EtiquetaTela& t = p.tela;
    t.codigo = Text1[0]->text();
    t.digito = Text1[1]->text();
    t.descricao = Text1[2]->text();
    t.unidade = Text1[5]->text();
    t.precoVenda = Text1[10]->text();
    t.precoPromocao = Text1[17]->text();
    t.clienteMais = Text1[27]->text();
    t.promocao = Check2->isChecked();
    // The large label is asked for this once by "G"; the stored "Etiq.grande" is another
    // setting of the product's.
    t.grande = botao == PedidoEtiqueta::Botao::EtiqM && Check9->isChecked();
    for (int r = 1; r <= GRID_PRECOS_ESPECIAIS->maxRows(); ++r) {
        auto celula = [&](int c) { return GRID_PRECOS_ESPECIAIS->text(r, c); };
        t.precosEspeciais.push_back({celula(1), celula(2), celula(3), celula(4)});
    }
    etiquetas_.imprimir(p);
    if (t.grande) Check9->setChecked(false);
}

void pproduto::Command5_Click(int indice) {
    if (indice == 1) {
        pedirEtiquetas(PedidoEtiqueta::Botao::IniciarEtiq);
        return;
    }
    if (gravarComEtiquetas() && app_.state.retornar_apos_gravar == 1) {
        fechar();
        app_.windows().show(QStringLiteral("Estoque"));
    }
}

void pproduto::excluir() {
    // The product on screen, never a code typed into the cleared record.
    if (!podeExcluirFicha(app_.state) || !carregada_) return;
    const QString codigo = carregada_->cod_produto;
    if (valorNumerico(codigo) <= 0) return;
    if (!app_.dialogs().ask(QStringLiteral("Confirma a EXCLUSÃO deste produto ?"), kTituloPellaro,
                            Dialogs::Icon::Critical, Dialogs::Answer::No))
        return;
    ResultadoFicha r;
    {
        Ampulheta ampulheta;
        r = excluirProduto(app_, codigo);
    }
    if (!r) {
        mostrarRecusa(r);
        return;
    }
    moverListaAposRemocao(codigo);
    if (app_.state.retorno_cadastro == 1) retorno();
}

void pproduto::desativar() {
    if (!podeExcluirFicha(app_.state) || !carregada_) return;
    const QString codigo = carregada_->cod_produto;
    if (valorNumerico(codigo) <= 0) return;
    if (!app_.dialogs().ask(QStringLiteral("Tem certeza que deseja DESATIVAR este produto? "),
                            kTituloPellaro, Dialogs::Icon::Critical, Dialogs::Answer::No))
        return;
    ResultadoFicha r;
    {
        Ampulheta ampulheta;
        r = desativarProduto(app_, codigo);
    }
    if (!r) {
        mostrarRecusa(r);
        return;
    }
    moverListaAposRemocao(codigo);
}

void pproduto::moverListaAposRemocao(const QString& codigo) {
    int posicao = List1->currentRow();
    for (int i = 0; i < List1->count(); ++i)
        if (codigoDoItem(List1->item(i)->text()) == codigo) posicao = i;
    if (posicao >= 0 && posicao < List1->count()) {
        const QSignalBlocker bloqueio(List1);
        delete List1->takeItem(posicao);
    }
    mostrarContagem();
    if (posicao >= 0 && posicao < List1->count()) {
        sincronizar_lista = 0;
        List1->setCurrentRow(posicao);
        clicado();
        return;
    }
    // The focus given back is no entry into the field: the record is not cleared twice.
    LIMPAR();
    devolverFoco(Text1[0]);
}

void pproduto::imprimirFicha() {
    // The stored row as it is now: what is typed and not saved is no part of the product yet.
    std::optional<FichaProduto> f;
    if (carregada_ && !lerFichaGravada(carregada_->cod_produto, f)) return;
    if (!f) {
        app_.dialogs().message({QStringLiteral("Nenhum produto para imprimir"),
                                kTituloPellaro,
                                Dialogs::Icon::None,
                                Dialogs::Buttons::Ok,
                                {}});
        return;
    }
    const auto quantidade = [&](double valor) {
        return unidadePeso(f->unidade) ? QString::number(valor, 'f', 3) : textoNumero(valor);
    };
    const std::pair<Money, Money> custoEPreco{f->preco_compra, f->promocao_ativa ? f->preco_promocao
                                                                                 : f->preco_venda};
    const std::optional<double> markup = markupSobreCusto(custoEPreco.first, custoEPreco.second);
    struct Linha {
        int linha;
        const char* titulo;
        QString valor;
    };
    const Linha campos[] = {
        {1, "Código",
         (f->cod_produto.trimmed() + QLatin1Char(' ') + f->digito.trimmed()).trimmed()},
        {2, "Descrição", f->descricao.trimmed()},
        {3, "Fornecedor", f->fornecedor.trimmed()},
        {4, "Grupo", f->grupo.trimmed()},
        {5, "Unidade", f->unidade.trimmed()},
        {6, "Sit.Tributária", f->situacao_tributaria.trimmed()},
        {7, "Qt.Depósito", textoNumero(f->deposito)},
        {8, "Qt.Salão", textoNumero(f->salao)},
        {9, "Qt.Atual", quantidade(f->estoque_atual)},
        {10, "P.Custo", textoValorLote(f->preco_compra)},
        {11, "P.Venda", textoValorLote(f->preco_venda)},
        {12, "P.Promocional", textoValorLote(f->preco_promocao)},
        {13, "% Lucro",
         markup ? QString::number(*markup, 'f', 3) + QStringLiteral(" %") : QString()},
    };
    for (const Linha& l : campos)
        GRID8->setRowTexts(l.linha, {QString::fromUtf8(l.titulo), l.valor});
    GRID8->setRowTexts(15, {QStringLiteral("CUSTO"), QStringLiteral("Fornecedor"),
                            QStringLiteral("P.Custo"), QStringLiteral("Qt.Estoque"),
                            QStringLiteral("Qt.Ajuste")});
    for (int r = 1; r <= 10; ++r)
        GRID8->setRowTexts(15 + r, {grid1->text(r, 1), grid1->text(r, 2), grid1->text(r, 3),
                                    grid1->text(r, 4), grid1->text(r, 5)});
    GRID8->setRowTexts(27, {QStringLiteral("VENDA"), QStringLiteral("P.Venda")});
    for (int r = 1; r <= 10; ++r)
        GRID8->setRowTexts(27 + r, {grid2->text(r, 1), grid2->text(r, 2)});
    GRID8->setRowTexts(
        38, {QStringLiteral("M.Custo"), QStringLiteral("M.Venda"), QStringLiteral("% Lucro")});
    GRID8->setRowTexts(39, textosMargem(custoEPreco));
    GRID8->setRowTexts(
        41, {QString(), QStringLiteral("Datas Últimas Vendas"), QStringLiteral("Qt.Vendida")});
    for (int r = 1; r <= 21; ++r)
        GRID8->setRowTexts(41 + r,
                           {QString(), GRID_VENDIDOS->text(r, 1), GRID_VENDIDOS->text(r, 2)});

    const QString destino = app_.dialogs().choosePrinter(QStringLiteral("Imp. Produto"));
    if (destino.isEmpty()) return;
    const QString titulo = QStringLiteral("Ficha do produto  ") +
                           app_.clock().now().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    imprimirgrid(app_, processos_, *GRID8, impressaoGrade(QStringLiteral("pproduto/imprimirgrid")),
                 titulo, destino);
}

} // namespace kv
