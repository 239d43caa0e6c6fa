#include "product/pproduto.h"

#include "common/imprimirgrid.h"
#include "platform/ampulheta.h"
#include "platform/db.h"
#include "platform/files.h"
#include "platform/grid.h"
#include "platform/janela_na_tela.h"
#include "platform/process.h"
#include "product/encarte.h"
#include "product/ficha_interno.h"
#include "product/lote.h"
#include "startup/Estoque.h"
#include "startup/app.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

namespace kv {

namespace {

// Columns of grid_promocao; GRID_PROM_PROVISORIA and grid_nao_encontrados hold code,
// description and promotion price.
constexpr int kColunaCodigoPromocao = 1;
constexpr int kColunaDescricaoPromocao = 2;
constexpr int kColunaPrecoPromocao = 4;
constexpr int kColunaPrecoLido = 3;
// Hidden in grid_promocao: the product's code as stored. "Código" glues "-" and the check digit
// to the code, so a code shorter than 12 digits cannot be read back from it.
constexpr int kColunaProdutoPromocao = 10;

// A markup as the grid shows it, with at most two decimals; adding 0 turns -0 into 0.
QString textoLucro(double valor) {
    return QString::number(std::round(valor * 100.0) / 100.0 + 0.0, 'g', 15);
}

// The question of a button that changes every listed product (No is the default); an operator
// who may not save products is told so instead.
bool confirmarGravacao(App& app, const QString& pergunta) {
    if (!podeGravarFicha(app.state)) {
        app.dialogs().warning(QString::fromUtf8(kSemPermissaoFicha),
                              QString::fromUtf8(kTituloPellaro));
        return false;
    }
    return app.dialogs().ask(pergunta, QString::fromUtf8(kTituloPellaro), Dialogs::Icon::Critical,
                             Dialogs::Answer::No);
}

void alinharDireita(Grid* g, std::initializer_list<int> colunas) {
    for (int c : colunas)
        g->setColAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
}

} // namespace

void pproduto::construirAbaPromocao(QWidget* aba) {
    auto* layout = new QVBoxLayout(aba);
    grid_promocao = criarGrade(
        aba, QStringLiteral("grid_promocao"),
        {QStringLiteral("Código"), QStringLiteral("Descrição"), QStringLiteral("Custo"),
         QStringLiteral("Prom."), QStringLiteral("% Luc"), QStringLiteral("Data"),
         QStringLiteral("Normal"), QStringLiteral("% Luc"), QStringLiteral("Quantidade")},
        0, {120, 300, 80, 80, 70, 90, 80, 70, 90});
    alinharDireita(grid_promocao, {3, 4, 5, 7, 8, 9});
    grid_promocao->setMaxCols(kColunaProdutoPromocao);
    grid_promocao->setColLocked(kColunaProdutoPromocao, true);
    grid_promocao->setColHidden(kColunaProdutoPromocao, true);
    connect(grid_promocao, &Grid::headingClicked, this,
            [this](int) { app_.state.coluna_ordenacao = grid_promocao->lastSortColumn(); });
    layout->addWidget(grid_promocao, 1);

    auto* botoes = new QHBoxLayout;
    Command10[1] = botao(aba, QStringLiteral("Command10(1)"),
                         QStringLiteral("Retirar todos os produtos da promoção"));
    Command10[2] =
        botao(aba, QStringLiteral("Command10(2)"), QStringLiteral("Imprimir tudo acima"));
    connect(Command10[1], &QPushButton::clicked, this, &pproduto::voltar_encarte);
    connect(Command10[2], &QPushButton::clicked, this, &pproduto::imprimir_promocao);
    botoes->addWidget(Command10[1]);
    botoes->addWidget(Command10[2]);
    botoes->addStretch(1);
    layout->addLayout(botoes);
}

void pproduto::construirAbaEncarte(QWidget* aba) {
    auto* layout = new QHBoxLayout(aba);

    auto* arquivo = new QVBoxLayout;
    Text5 = new QLineEdit(aba);
    Text5->setObjectName(QStringLiteral("Text5"));
    connect(Text5, &QLineEdit::editingFinished, this, &pproduto::gravarArqconf);
    // The setting a store has not made yet says what to type there: whole.
    Text5->setMinimumWidth(larguraParaTexto(*Text5, QString::fromUtf8(kArqconfVazio)));
    Text6 = new QLineEdit(aba);
    Text6->setObjectName(QStringLiteral("Text6"));
    arquivo->addWidget(
        rotulo(aba, QStringLiteral("Label10"), QStringLiteral("Local do arquivo do encarte:")));
    arquivo->addWidget(Text5);
    arquivo->addWidget(
        rotulo(aba, QStringLiteral("Label11"), QStringLiteral("Nome sugerido p/arquivo:")));
    arquivo->addWidget(Text6);
    File1 = new QListWidget(aba);
    File1->setObjectName(QStringLiteral("File1"));
    connect(File1, &QListWidget::itemClicked, this, &pproduto::IMPORTACAO);
    arquivo->addWidget(File1, 1);
    const char* const legendas[] = {"Exportar arquivo", "Importar arquivo",
                                    "Ativar a lista da promoção agora", "Imprimir ao lado"};
    for (int i = 0; i < 4; ++i)
        Command11[i] =
            botao(aba, QStringLiteral("Command11(%1)").arg(i), QString::fromUtf8(legendas[i]));
    connect(Command11[0], &QPushButton::clicked, this, &pproduto::EXPORTACAO);
    connect(Command11[1], &QPushButton::clicked, this, &pproduto::IMPORTACAO);
    connect(Command11[2], &QPushButton::clicked, this, &pproduto::ativar_todos);
    connect(Command11[3], &QPushButton::clicked, this, &pproduto::imprimirgrid_nao_encontrados);
    for (int i = 0; i < 3; ++i)
        arquivo->addWidget(Command11[i]);
    layout->addLayout(arquivo);

    const QStringList titulos{QStringLiteral("Código"), QStringLiteral("Descrição"),
                              QStringLiteral("Prom.")};
    const QList<int> larguras{120, 260, 80};
    auto* lidos = new QVBoxLayout;
    GRID_PROM_PROVISORIA =
        criarGrade(aba, QStringLiteral("GRID_PROM_PROVISORIA"), titulos, 0, larguras);
    grid_nao_encontrados =
        criarGrade(aba, QStringLiteral("grid_nao_encontrados"), titulos, 0, larguras);
    for (Grid* g : {GRID_PROM_PROVISORIA, grid_nao_encontrados}) {
        alinharDireita(g, {kColunaPrecoLido});
        connect(g, &Grid::headingClicked, this,
                [this, g](int) { app_.state.coluna_ordenacao = g->lastSortColumn(); });
    }
    Label12[0] =
        rotulo(aba, QStringLiteral("Label12(0)"), QStringLiteral("Produtos não encontrados"));
    Label12[1] = rotulo(aba, QStringLiteral("Label12(1)"), QString());
    lidos->addWidget(GRID_PROM_PROVISORIA, 2);
    lidos->addWidget(Label12[1]);
    lidos->addWidget(Label12[0]);
    lidos->addWidget(grid_nao_encontrados, 1);
    lidos->addWidget(Command11[3]);
    layout->addLayout(lidos, 2);
}

void pproduto::encarte() {
    Ampulheta ampulheta;
    std::vector<ProdutoEmPromocao> produtos;
    try {
        produtos = produtosEmPromocao(app_.mercado());
    } catch (const DbError& e) {
        ampulheta.desligar();
        app_.dialogs().critical(QStringLiteral("Ocorreu o erro: ") + e.message());
    }
    grid_promocao->clear();
    grid_promocao->setMaxRows(static_cast<int>(produtos.size()));
    grid_promocao->setEnabled(!produtos.empty());
    int linha = 0;
    for (const ProdutoEmPromocao& p : produtos)
        grid_promocao->setRowTexts(
            ++linha,
            {p.celula(), p.descricao, p.custo.toString(), textoValorLote(p.promocao),
             textoLucro(p.lucroPromocao()), p.inicio.toString(QStringLiteral("dd/MM/yyyy")),
             p.venda.toString(), textoLucro(p.lucroNormal()), textoNumero(p.estoque), p.codigo});
}

void pproduto::voltar_encarte() {
    if (grid_promocao->maxRows() == 0) return;
    if (!confirmarGravacao(app_, QStringLiteral("Tem certeza que deseja retornar aos preços "
                                                "normais dos produtos listados acima?")))
        return;
    Ampulheta ampulheta;
    QStringList codigos;
    for (int r = 1; r <= grid_promocao->maxRows(); ++r)
        codigos << grid_promocao->text(r, kColunaProdutoPromocao);
    const ResultadoFicha r = encerrarPromocoes(app_, codigos);
    ampulheta.desligar();
    // The products another machine changed are named.
    mostrarRecusa(r);
    if (!r) return;
    acompanharMudancaPropria(codigos);
    if (auto* estoque = janelaEstoque(app_)) estoque->atualizarTitulo();
    if (r.recarregar) {
        encarte();
        return;
    }
    grid_promocao->clear();
    grid_promocao->setMaxRows(0);
}

void pproduto::acompanharMudancaPropria(const QStringList& codigos) {
    if (!carregada_ || !codigos.contains(carregada_->cod_produto.trimmed())) return;
    std::optional<FichaProduto> f;
    try {
        f = ficha::lerProduto(app_.mercado(), carregada_->cod_produto.trimmed());
    } catch (const DbError&) {
        return; // the save's own check then tells the operator
    }
    // Deactivated or deleted by this window: there is no product left to show.
    if (!f) {
        LIMPAR();
        return;
    }
    // The copy as read is the row as this window's change left it: the save takes it for no
    // other machine's change. A box that shows what was loaded shows the stored value; a box
    // typed in stays as typed.
    const FichaProduto antes = *carregada_;
    carregada_ = *f;
    const auto seguir = [](QLineEdit* caixa, const QString& carregado, const QString& gravado) {
        if (caixa->text() == carregado) caixa->setText(gravado);
    };
    seguir(Text1[2], antes.descricao, f->descricao);
    seguir(Text1[6], antes.situacao_tributaria, f->situacao_tributaria);
    seguir(Text1[7], textoQuantidade(antes.estoque_atual), textoQuantidade(f->estoque_atual));
    seguir(Text1[9], textoValorLote(antes.preco_compra), textoValorLote(f->preco_compra));
    seguir(Text1[10], textoValorLote(antes.preco_venda), textoValorLote(f->preco_venda));
    seguir(Text1[11], antes.descricao_abreviada, f->descricao_abreviada);
    seguir(Text1[17], textoValorLote(antes.preco_promocao), textoValorLote(f->preco_promocao));
    seguir(Text1[18], antes.aliq_nac.toString(), f->aliq_nac.toString());
    seguir(Text1[19], antes.aliq_imp.toString(), f->aliq_imp.toString());
    seguir(Text1[22], textoNumero(antes.salao), textoNumero(f->salao));
    seguir(Text1[23], textoNumero(antes.deposito), textoNumero(f->deposito));
    seguir(Text11, textoNumero(antes.limite_por_venda), textoNumero(f->limite_por_venda));
    for (QLineEdit* caixa : Text7)
        seguir(caixa, antes.sazonalidade, f->sazonalidade);
    // The list stores its choice as the focus leaves it, so it always shows the text as read.
    if (f->sazonalidade != antes.sazonalidade) mostrarSazonalidades(f->sazonalidade);
    if (Combo1[1]->currentText().trimmed() == antes.grupo.trimmed()) {
        seguir(Text1[4], antes.grupo, f->grupo);
        escolherNaLista(1, f->grupo.trimmed());
    }
    const QString impostosAntes[] = {antes.pis,  antes.cofins, antes.ipi,
                                     antes.cfop, antes.genero, antes.ncm};
    const QString impostos[] = {f->pis, f->cofins, f->ipi, f->cfop, f->genero, f->ncm};
    for (int r = 1; r <= 6; ++r)
        if (GRID_IMPOSTO->text(r, 2) == impostosAntes[r - 1])
            GRID_IMPOSTO->setText(r, 2, impostos[r - 1]);
    if (GRID_IMPOSTO->text(5, 3) == antes.cest) GRID_IMPOSTO->setText(5, 3, f->cest);
    if (Check6->isChecked() == antes.pede_supervisor) Check6->setChecked(f->pede_supervisor);
    if (Check2->isChecked() == antes.promocao_ativa) {
        const QSignalBlocker bloqueio(Check2);
        Check2->setChecked(f->promocao_ativa);
    }
    mostrarPromocao();
    atualizarMarkup();
    Label8->setText(Label8->text() + QStringLiteral(" %"));
    atualizarGrid3();
}

void pproduto::imprimir_promocao() {
    imprimirgrid(app_, processos_, *grid_promocao,
                 impressaoGrade(QStringLiteral("pproduto/imprimir_promocao")),
                 QStringLiteral("Produtos em promoção"));
}

void pproduto::entrarAbaEncarte() {
    Text5->setText(lerPastaEncarte(app_.paths()));
    Command11[0]->setEnabled(grid_promocao->maxRows() > 0);
    Text6->setText(nomeEncarte(app_.clock().today()));
}

void pproduto::atualizarFile1() {
    File1->clear();
    File1->addItems(arquivosEncarte(pastaDoEncarte()));
}

void pproduto::gravarArqconf() {
    // Leaving the field unchanged rewrites nothing and keeps the list as it is.
    if (!Text5->isModified()) return;
    Text5->setModified(false);
    QString erro;
    if (!gravarPastaEncarte(app_.paths(), Text5->text(), &erro))
        app_.dialogs().critical(QStringLiteral("Ocorreu o erro: ") + erro);
    atualizarFile1();
}

QString pproduto::pastaDoEncarte() const {
    return pastaEncarte(app_.paths(), Text5->text());
}

void pproduto::EXPORTACAO() {
    std::vector<LinhaEncarte> linhas;
    linhas.reserve(static_cast<std::size_t>(grid_promocao->maxRows()));
    for (int r = 1; r <= grid_promocao->maxRows(); ++r)
        linhas.push_back({grid_promocao->text(r, kColunaCodigoPromocao),
                          grid_promocao->text(r, kColunaDescricaoPromocao),
                          Money::readNumber(grid_promocao->text(r, kColunaPrecoPromocao))});
    // A line the other store would read otherwise, or not at all, is not written.
    if (const QString recusa = recusaEncarte(linhas); !recusa.isEmpty()) {
        app_.dialogs().critical(recusa);
        return;
    }
    const QString pasta = pastaDoEncarte();
    if (pasta.isEmpty()) {
        app_.dialogs().warning(QStringLiteral("O local do arquivo do encarte está em branco: "
                                              "digite a pasta onde gravar o encarte."),
                               QString::fromUtf8(kTituloPellaro));
        devolverFoco(Text5);
        return;
    }
    const RunState& s = app_.state;
    // A file of that name, whatever its letter case, may be another store's flyer: it is
    // replaced only when the operator says so.
    const QString caminho = resolveCaseInsensitive(
        pasta + QLatin1Char('/') +
        nomeDeArquivo(Text6->text().trimmed(), nomeEncarte(app_.clock().today())));
    if (QFileInfo::exists(caminho) &&
        app_.dialogs().message(
            {QStringLiteral("O arquivo ") + QFileInfo(caminho).fileName() +
                 QStringLiteral(" já existe na pasta do encarte. Deseja substituí-lo?"),
             QString::fromUtf8(kTituloPellaro), Dialogs::Icon::Question, Dialogs::Buttons::YesNo,
             Dialogs::Answer::No}) != Dialogs::Answer::Yes)
        return;
    QString erro;
    Ampulheta ampulheta;
    const bool gravado = writeTextFile(
        caminho, textoEncarte(app_.clock().now(), s.item(1), s.nome_operador, linhas), &erro);
    ampulheta.desligar();
    if (!gravado) {
        app_.dialogs().critical(QStringLiteral("Ocorreu o erro: ") + erro);
        return;
    }
    app_.dialogs().message(
        {QStringLiteral("Pronto, gravado."), {}, Dialogs::Icon::None, Dialogs::Buttons::Ok, {}});
    atualizarFile1();
}

void pproduto::IMPORTACAO() {
    const QListWidgetItem* item = File1->currentItem();
    if (!item) return;
    EncarteLido lido;
    {
        Ampulheta ampulheta;
        try {
            lido = lerEncarte(app_.mercado(), pastaDoEncarte() + QLatin1Char('/') + item->text());
        } catch (const DbError& e) {
            lido.erro = QStringLiteral("Ocorreu o erro: ") + e.message();
        }
    }
    for (Grid* g : {GRID_PROM_PROVISORIA, grid_nao_encontrados}) {
        g->clear();
        g->setMaxRows(0);
    }
    Label12[1]->setText(lido.origem);
    if (!lido.erro.isEmpty()) {
        app_.dialogs().critical(lido.erro, QString::fromUtf8(kTituloPellaro));
        return;
    }
    const auto preencher = [](Grid* g, const std::vector<LinhaEncarte>& linhas) {
        g->setMaxRows(static_cast<int>(linhas.size()));
        int linha = 0;
        for (const LinhaEncarte& l : linhas)
            g->setRowTexts(++linha, {l.codigo, l.descricao, textoValorLote(l.preco)});
    };
    preencher(GRID_PROM_PROVISORIA, lido.encontrados);
    preencher(grid_nao_encontrados, lido.naoEncontrados);
    if (const QString aviso = avisoRepetidosEncarte(lido.encontrados); !aviso.isEmpty())
        app_.dialogs().warning(aviso, QString::fromUtf8(kTituloPellaro));
}

void pproduto::ativar_todos() {
    if (GRID_PROM_PROVISORIA->maxRows() == 0) return;
    std::vector<LinhaEncarte> linhas;
    linhas.reserve(static_cast<std::size_t>(GRID_PROM_PROVISORIA->maxRows()));
    for (int r = 1; r <= GRID_PROM_PROVISORIA->maxRows(); ++r)
        linhas.push_back({GRID_PROM_PROVISORIA->text(r, kColunaCodigoPromocao),
                          GRID_PROM_PROVISORIA->text(r, kColunaDescricaoPromocao),
                          Money::readNumber(GRID_PROM_PROVISORIA->text(r, kColunaPrecoLido))});
    // The question repeats the warning of a product listed at two prices.
    QString pergunta = avisoRepetidosEncarte(linhas);
    if (!pergunta.isEmpty()) pergunta += QStringLiteral("\n\n");
    pergunta += QStringLiteral("Tem certeza que deseja ativar a promoções dos produtos da lista ao "
                               "lado?");
    if (!confirmarGravacao(app_, pergunta)) return;
    Ampulheta ampulheta;
    const ResultadoFicha r = ativarPromocoes(app_, linhas);
    ampulheta.desligar();
    if (!r) {
        mostrarRecusa(r);
        return;
    }
    QStringList codigos;
    for (const LinhaEncarte& l : linhas)
        codigos << l.codigo.left(12);
    acompanharMudancaPropria(codigos);
    // The stock window's caption tells that promotions run.
    if (auto* estoque = janelaEstoque(app_)) estoque->atualizarTitulo();
    app_.dialogs().message({QStringLiteral("Pronto, promoções ativadas."),
                            {},
                            Dialogs::Icon::None,
                            Dialogs::Buttons::Ok,
                            {}});
}

void pproduto::imprimirgrid_nao_encontrados() {
    if (grid_nao_encontrados->maxRows() == 0) return;
    imprimirgrid(app_, processos_, *grid_nao_encontrados,
                 impressaoGrade(QStringLiteral("pproduto/imprimirgrid_nao_encontrados")),
                 QStringLiteral("Não encontrados na importaçao do encarte"));
}

} // namespace kv
