#include "product/pproduto.h"

#include "platform/ampulheta.h"
#include "platform/db.h"
#include "platform/grid.h"
#include "product/coleta.h"
#include "product/lote.h"
#include "startup/app.h"
#include "startup/utilities.h"

#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <optional>

namespace kv {

namespace {

// Rows of grid33 and its columns: titles, values, and the promotion flag in row 7 (beyond the
// rows shown).
enum LinhaColetor {
    kLinhaCodigo = 1,
    kLinhaDescricao,
    kLinhaGrupo,
    kLinhaCusto,
    kLinhaVenda,
    kLinhaPromocao,
    kLinhaFlag
};
constexpr int kColunaTitulo = 1;
constexpr int kColunaValor = 2;
constexpr int kColunaFlag = 3;
// Rows of grid11 and grid12.
constexpr int kUltimasLinhas = 10;

} // namespace

void pproduto::construirAbaColetor(QWidget* aba) {
    auto* layout = new QVBoxLayout(aba);
    SSTab2 = new QTabWidget(aba);
    SSTab2->setObjectName(QStringLiteral("SSTab2"));
    layout->addWidget(SSTab2);

    auto* procurar = new QWidget(SSTab2);
    auto* ajustar = new QWidget(SSTab2);
    SSTab2->addTab(procurar, QStringLiteral("Procurar arquivo"));
    SSTab2->addTab(ajustar, QStringLiteral("Ajustar preço"));
    SSTab2->addTab(new QWidget(SSTab2), QStringLiteral("Vago"));

    auto* p0 = new QHBoxLayout(procurar);
    Command12 = botao(procurar, QStringLiteral("Command12"), QStringLiteral("Agora"));
    connect(Command12, &QPushButton::clicked, this, &pproduto::PROCURAR_ARQUIVO);
    p0->addWidget(Command12, 0, Qt::AlignTop);
    p0->addStretch(1);

    auto* p1 = new QGridLayout(ajustar);
    Label13 = rotulo(ajustar, QStringLiteral("Label13"), QString());
    p1->addWidget(Label13, 0, 0, 1, 3);
    const char* const opcoes[] = {"Comparar c/p.normal sempre", "Considerar p.promocional"};
    auto* linhaOpcoes = new QHBoxLayout;
    for (int i = 0; i < 2; ++i) {
        Option3[i] = new QRadioButton(QString::fromUtf8(opcoes[i]), ajustar);
        Option3[i]->setObjectName(QStringLiteral("Option3(%1)").arg(i));
        connect(Option3[i], &QRadioButton::clicked, this, &pproduto::LISTA_COLETA);
        linhaOpcoes->addWidget(Option3[i]);
    }
    Option3[0]->setChecked(true);
    linhaOpcoes->addStretch(1);
    p1->addLayout(linhaOpcoes, 1, 0, 1, 3);

    List3 = lista(ajustar, QStringLiteral("List3"));
    connect(List3, &QListWidget::currentRowChanged, this, &pproduto::List3_Click);
    p1->addWidget(List3, 2, 0, 3, 1);

    grid33 = criarGrade(ajustar, QStringLiteral("grid33"), {QString(), QString(), QString()}, 6,
                        {90, 280, 40});
    const char* const titulos[] = {"Código", "Descrição", "Grupo", "Custo", "Venda", "Promoção"};
    for (int r = kLinhaCodigo; r <= kLinhaPromocao; ++r)
        grid33->setText(r, kColunaTitulo, QString::fromUtf8(titulos[r - 1]));
    grid33->setEditable(true);
    grid33->setColLocked(kColunaTitulo, true);
    grid33->setColLocked(kColunaFlag, true);
    grid33->setCellLocked(kLinhaCodigo, kColunaValor, true);
    connect(grid33, &Grid::cellChanged, this, [this](int linha, int) {
        if (linha == kLinhaVenda || linha == kLinhaPromocao) linha_preco_alterada = linha;
    });
    p1->addWidget(grid33, 2, 1);

    grid11 =
        criarGrade(ajustar, QStringLiteral("grid11"),
                   {QStringLiteral("Data"), QStringLiteral("Fornecedor"), QStringLiteral("Custo"),
                    QStringLiteral("Q.Estoq."), QStringLiteral("Ajuste")},
                   kUltimasLinhas, {80, 160, 70, 70, 70});
    p1->addWidget(grid11, 3, 1);
    grid12 =
        criarGrade(ajustar, QStringLiteral("grid12"),
                   {QStringLiteral("Data"), QStringLiteral("Venda")}, kUltimasLinhas, {80, 70});
    p1->addWidget(grid12, 2, 2, 2, 1);

    Command13 = botao(ajustar, QStringLiteral("Command13"), QStringLiteral("Gravar"));
    connect(Command13, &QPushButton::clicked, this, &pproduto::Command13_Click);
    p1->addWidget(Command13, 4, 1, Qt::AlignLeft);
    p1->setColumnStretch(0, 1);
    p1->setRowStretch(3, 1);
}

namespace {

// The listing of a collector file by the option chosen; none, once the operator is told why,
// when the file cannot be read or is refused.
std::optional<ListagemColeta> listagemColetor(App& app, const QString& arquivo, bool emVigor) {
    Ampulheta ampulheta;
    ListagemColeta l;
    try {
        l = listarColeta(app.mercado(), arquivo,
                         emVigor ? ComparacaoColeta::EmVigor : ComparacaoColeta::PrecoVenda);
    } catch (const DbError& e) {
        ampulheta.desligar();
        app.dialogs().critical(QStringLiteral("Ocorreu o erro: ") + e.message());
        return std::nullopt;
    }
    ampulheta.desligar();
    if (!l.erro.isEmpty()) {
        app.dialogs().critical(l.erro);
        return std::nullopt;
    }
    if (!l.lido) {
        app.dialogs().critical(
            QStringLiteral("Ocorreu o erro: o arquivo %1 não pôde ser lido.").arg(arquivo));
        return std::nullopt;
    }
    return l;
}

} // namespace

void pproduto::PROCURAR_ARQUIVO() {
    arquivo_coleta.clear();
    Label13->clear();
    const QString escolhido = app_.dialogs().openFileName(
        QString::fromUtf8(kTituloArquivoColeta), app_.paths().programFolder(),
        QString::fromLatin1(kFiltroArquivoColeta));
    if (escolhido.isEmpty()) return;
    // What was listed belongs to the file given up.
    List3->clear();
    // A refused file leaves no working copy behind, nor takes the place of one.
    const std::optional<ListagemColeta> l =
        listagemColetor(app_, escolhido, Option3[1]->isChecked());
    if (!l) return;
    if (l->linhas.isEmpty()) {
        app_.dialogs().warning(
            QStringLiteral("O arquivo %1 está vazio: não há preços coletados nele.")
                .arg(QDir::toNativeSeparators(escolhido)));
        return;
    }
    QString erro;
    const QString copia = copiarArquivoColeta(app_.paths(), escolhido, app_.clock().now(), &erro);
    if (copia.isEmpty()) {
        app_.dialogs().critical(QStringLiteral("Ocorreu o erro: ") + erro);
        return;
    }
    arquivo_coleta = copia;
    Label13->setText(copia);
    List3->addItems(l->linhas);
    SSTab2->setCurrentIndex(1);
}

void pproduto::LISTA_COLETA() {
    if (Label13->text().isEmpty()) return;
    // The product view goes with the entries.
    List3->clear();
    if (const std::optional<ListagemColeta> l =
            listagemColetor(app_, arquivo_coleta, Option3[1]->isChecked()))
        List3->addItems(l->linhas);
}

void pproduto::List3_Click(int linha) {
    linha_preco_alterada = 0;
    for (Grid* g : {grid11, grid12}) {
        g->clear();
        g->setMaxRows(kUltimasLinhas);
    }
    for (int r = kLinhaCodigo; r <= kLinhaPromocao; ++r)
        grid33->setText(r, kColunaValor, QString());
    grid33->setText(kLinhaFlag, kColunaFlag, QStringLiteral("0"));
    coletado_.reset();
    // The first entry is the file's header.
    if (linha < 1) return;

    Ampulheta ampulheta;
    std::optional<ProdutoColetado> p;
    try {
        p = produtoColetado(app_.mercado(), codigoDaLinhaColeta(List3->item(linha)->text()),
                            contagemVista(Text14));
    } catch (const DbError&) {
        // A view that cannot be read stays empty.
        return;
    }
    if (!p) {
        ampulheta.desligar();
        app_.dialogs().message({QString::fromUtf8(kProdutoNaoEncontrado),
                                {},
                                Dialogs::Icon::None,
                                Dialogs::Buttons::Ok,
                                {}});
        return;
    }
    const FichaProduto& f = p->ficha;
    coletado_ = f;
    grid33->setText(kLinhaCodigo, kColunaValor, f.cod_produto + f.digito);
    grid33->setText(kLinhaDescricao, kColunaValor, f.descricao);
    grid33->setText(kLinhaGrupo, kColunaValor, f.grupo);
    grid33->setText(kLinhaCusto, kColunaValor, textoValorLote(f.preco_compra));
    grid33->setText(kLinhaVenda, kColunaValor, textoValorLote(f.preco_venda));
    grid33->setText(kLinhaPromocao, kColunaValor, textoValorLote(f.preco_promocao));
    grid33->setText(kLinhaFlag, kColunaFlag,
                    f.promocao_ativa ? QStringLiteral("1") : QStringLiteral("0"));
    // Quantities as the record's purchase panel shows them.
    const bool peso = unidadePeso(f.unidade);
    const auto quantidade = [peso](const std::optional<double>& q) {
        return q ? QString::number(*q, 'f', peso ? 3 : 2) : QString();
    };
    int r = 0;
    for (const LinhaCompra& c : p->compras)
        grid11->setRowTexts(++r, {c.data.toString(QStringLiteral("dd/MM/yyyy")), c.fornecedor,
                                  c.preco.toString(), quantidade(c.quantidade),
                                  quantidade(c.qt_comprada)});
    r = 0;
    for (const LinhaPrecoVenda& v : p->vendas)
        grid12->setRowTexts(++r,
                            {v.data.toString(QStringLiteral("dd/MM/yyyy")), v.preco.toString()});
}

void pproduto::Command13_Click() {
    if (!podeGravarFicha(app_.state)) {
        app_.dialogs().warning(QString::fromUtf8(kSemPermissaoFicha), kTituloPellaro);
        return;
    }
    const int linha = List3->currentRow();
    if (linha < 1) return;
    CorrecaoColeta c;
    c.codigo = codigoDaLinhaColeta(List3->item(linha)->text());
    c.descricao = grid33->text(kLinhaDescricao, kColunaValor);
    c.grupo = grid33->text(kLinhaGrupo, kColunaValor);
    c.custo = grid33->text(kLinhaCusto, kColunaValor);
    c.precos_tocados = linha_preco_alterada > 0;
    c.venda = grid33->text(kLinhaVenda, kColunaValor);
    c.promocao = grid33->text(kLinhaPromocao, kColunaValor);
    if (coletado_ && coletado_->cod_produto == c.codigo) c.lida = coletado_;
    ResultadoFicha r;
    {
        Ampulheta ampulheta;
        r = gravarCorrecaoColeta(app_, c);
    }
    if (!r) {
        mostrarResultadoFicha(app_.dialogs(), r);
        if (r.recarregar) List3_Click(linha);
        return;
    }
    acompanharMudancaPropria({c.codigo});
    // The view shows what is stored now, its new sale price among the latest.
    List3_Click(linha);
}

} // namespace kv
