#include "product/pproduto.h"

#include "common/aguarde.h"
#include "common/conflito.h"
#include "common/imprimirgrid.h"
#include "platform/db.h"
#include "platform/grid.h"
#include "product/composicao.h"
#include "product/ficha_interno.h"
#include "product/pproduto_dados.h"
#include "startup/app.h"
#include "startup/utilities.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSet>
#include <QTabWidget>
#include <QVBoxLayout>
#include <functional>

namespace kv {

namespace {

const QString kTodos = QStringLiteral("(todos)");
// Colour 14 of the 16-colour palette: the row the search found.
const QColor kAmarelo(255, 255, 0);
constexpr int kColunaCodigo = 1;
constexpr int kColunaDescricao = 2;
constexpr int kColunaQuantidade = 3;
// Hidden: the product's code as stored, which the code cell (code and check digit joined) does not
// give back for a code shorter than 12 digits.
constexpr int kColunaCodigoProduto = 8;

// Passes the events of the objects it watches to a function of the window.
class Filtro : public QObject {
public:
    Filtro(QObject* pai, std::function<bool(QObject*, QEvent*)> funcao)
        : QObject(pai), funcao_(std::move(funcao)) {}

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override { return funcao_(objeto, evento); }

private:
    std::function<bool(QObject*, QEvent*)> funcao_;
};

QString agoraComposicao(const App& app) {
    return app.clock().now().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
}

} // namespace

QWidget* pproduto::construirFrame5() {
    Frame5 = new QFrame(this);
    Frame5->setObjectName(QStringLiteral("Frame5"));
    Frame5->setVisible(false);
    auto* layout = new QVBoxLayout(Frame5);

    auto* produto = new QHBoxLayout;
    produto->addWidget(rotulo(Frame5, QStringLiteral("Label24"), QStringLiteral("Produto:")));
    Label23 = rotulo(Frame5, QStringLiteral("Label23"), QString());
    produto->addWidget(Label23, 1);
    layout->addLayout(produto);
    layout->addWidget(
        rotulo(Frame5, QStringLiteral("Label19"),
               QStringLiteral("Basta colocar a quantidade desejada para compor este produto.")));
    layout->addWidget(rotulo(Frame5, QStringLiteral("Label1(25)"),
                             QStringLiteral("Para ordenar, clique no título da coluna desejada.")));

    const QStringList titulos = {QStringLiteral("Código"), QStringLiteral("Descrição"),
                                 QStringLiteral("Quant."), QStringLiteral("Estoque"),
                                 QStringLiteral("Custo"),  QStringLiteral("Venda"),
                                 QStringLiteral("Alíq.")};
    const QList<int> larguras = {120, 320, 70, 80, 80, 80, 90};
    grid_compor = criarGrade(Frame5, QStringLiteral("grid_compor"), titulos, 0, larguras);
    grid_compor->setEditable(true);
    // Only the quantity is typed.
    for (int c = 1; c <= grid_compor->maxCols(); ++c) {
        grid_compor->setColLocked(c, c != kColunaQuantidade);
        if (c >= kColunaQuantidade && c <= 6) grid_compor->setColAlignment(c, Qt::AlignRight);
    }
    grid_compor->setMaxCols(kColunaCodigoProduto);
    grid_compor->setColLocked(kColunaCodigoProduto, true);
    grid_compor->setColHidden(kColunaCodigoProduto, true);

    // The search row, laid over the columns of the editor's grid.
    GRID5000 = criarGrade(Frame5, QStringLiteral("GRID5000"), titulos, 0, larguras);
    GRID5000->setMaxRows(1);
    GRID5000->setEditable(true);
    GRID5000->setSortOnHeadingClick(false);
    GRID5000->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    GRID5000->setFixedHeight(GRID5000->horizontalHeader()->sizeHint().height() +
                             GRID5000->verticalHeader()->defaultSectionSize() +
                             2 * GRID5000->frameWidth());
    auto* pesquisa = new QHBoxLayout;
    pesquisa->addWidget(GRID5000, 1);
    pesquisa->addWidget(
        rotulo(Frame5, QStringLiteral("Label18"), QStringLiteral("<-Pesquise aqui")));
    layout->addLayout(pesquisa);
    layout->addWidget(grid_compor, 1);

    auto* botoes = new QHBoxLayout;
    botoes->addWidget(rotulo(Frame5, QStringLiteral("Label21"), QStringLiteral("Reservar")));
    Text10 = new QLineEdit(Frame5);
    Text10->setObjectName(QStringLiteral("Text10"));
    botoes->addWidget(Text10);
    const char* const legendas[] = {"Gravar e sair", "Sair sem gravar", "Imprimir Composição",
                                    "Reservar já", "Zerar"};
    for (int i = 0; i < 5; ++i) {
        Command33[i] =
            botao(Frame5, QStringLiteral("Command33(%1)").arg(i), QString::fromUtf8(legendas[i]));
        botoes->addWidget(Command33[i]);
        connect(Command33[i], &QPushButton::clicked, this, [this, i] { Command33_Click(i); });
    }
    layout->addLayout(botoes);

    filtroComposicao_ = new Filtro(
        this, [this](QObject* objeto, QEvent* evento) { return teclaComposicao(objeto, evento); });
    GRID5000->installEventFilter(filtroComposicao_);
    grid_compor->installEventFilter(filtroComposicao_);
    // Typing happens in the search cell's editor.
    GRID5000->setPreparaEditor(
        [this](QLineEdit* editor, int) { editor->installEventFilter(filtroComposicao_); });
    connect(GRID5000, &Grid::editorTextEdited, this,
            [this](int, int, const QString& texto) { pesquisarComposicao(texto); });
    // Enter in the search row jumps into the quantity of the row found; Enter in the grid goes
    // back to the search.
    GRID5000->setAoEnter([this](int, int) { irParaQuantidade(); });
    grid_compor->setAoEnter([this](int, int) { voltarAPesquisa(); });
    connect(grid_compor, &Grid::headingClicked, this,
            [this](int) { app_.state.coluna_ordenacao = grid_compor->lastSortColumn(); });
    connect(Command18, &QPushButton::clicked, this, &pproduto::Command18_Click);
    return Frame5;
}

void pproduto::construirAbaCompostos(QWidget* aba) {
    auto* layout = new QVBoxLayout(aba);
    SSTab5 = new QTabWidget(aba);
    SSTab5->setObjectName(QStringLiteral("SSTab5"));
    layout->addWidget(SSTab5);

    auto* compostos = new QWidget(SSTab5);
    auto* grade1 = new QGridLayout(compostos);
    Combo4 = new QComboBox(compostos);
    Combo4->setObjectName(QStringLiteral("Combo4"));
    for (int i = 0; i < 4; ++i)
        Command19[i] = botao(aba, QStringLiteral("Command19(%1)").arg(i),
                             QString::fromUtf8(i == 0 || i == 3 ? "Listar" : "Imprimir"));
    auto* filtro = new QHBoxLayout;
    filtro->addWidget(new QLabel(QStringLiteral("Grupos"), compostos));
    filtro->addWidget(Combo4, 1);
    filtro->addWidget(Command19[0]);
    List5 = lista(compostos, QStringLiteral("List5"));
    grid_composto_de = criarGrade(compostos, QStringLiteral("grid_composto_de"),
                                  {QStringLiteral("Código"), QStringLiteral("Descrição"),
                                   QStringLiteral("Qt.na compos."), QStringLiteral("Qt. Atual")},
                                  0, {120, 300, 100, 90});
    grade1->addLayout(filtro, 0, 0);
    grade1->addWidget(List5, 1, 0);
    grade1->addWidget(grid_composto_de, 1, 1);
    grade1->addWidget(Command19[1], 2, 0, Qt::AlignLeft);
    grade1->addWidget(Command19[2], 2, 1, Qt::AlignLeft);
    SSTab5->addTab(compostos, QStringLiteral("Listagem dos compostos"));

    auto* componentes = new QWidget(SSTab5);
    auto* grade2 = new QVBoxLayout(componentes);
    Combo6 = new QComboBox(componentes);
    Combo6->setObjectName(QStringLiteral("Combo6"));
    auto* filtro2 = new QHBoxLayout;
    filtro2->addWidget(new QLabel(QStringLiteral("Grupos"), componentes));
    filtro2->addWidget(Combo6, 1);
    filtro2->addWidget(Command19[3]);
    filtro2->addStretch(1);
    List6 = lista(componentes, QStringLiteral("List6"));
    grade2->addLayout(filtro2);
    grade2->addWidget(List6, 1);
    SSTab5->addTab(componentes, QStringLiteral("Produtos que os compoem"));

    // The list of composite products as printed; nobody sees it.
    grid_imprimir_compostos =
        criarGrade(aba, QStringLiteral("grid_imprimir_compostos"),
                   {QStringLiteral("Descrição"), QStringLiteral("Código")}, 0, {280, 120});
    grid_imprimir_compostos->setVisible(false);

    for (int i = 0; i < 4; ++i)
        connect(Command19[i], &QPushButton::clicked, this, [this, i] { Command19_Click(i); });
    connect(List5, &QListWidget::currentRowChanged, this, &pproduto::LISTACOMPOSICAO);
    preencherGruposCompostos({});
}

void pproduto::preencherGruposCompostos(const QStringList& grupos) {
    for (QComboBox* c : {Combo4, Combo6}) {
        const QString escolhido = c->currentText();
        c->clear();
        c->addItem(kTodos);
        c->addItems(grupos);
        c->setCurrentIndex(std::max(0, c->findText(escolhido)));
    }
}

bool pproduto::produtoComposto() const {
    return carregada_ && carregada_->usa_composicao;
}

void pproduto::definirProdutoComposto(bool composto) {
    // The record's save writes the flag back as the window holds it.
    if (carregada_) carregada_->usa_composicao = composto;
}

void pproduto::Command18_Click() {
    if (!podeGravarFicha(app_.state)) return;
    const QString codigo = Text1[0]->text().trimmed();
    if (codigo.isEmpty()) {
        app_.dialogs().message(
            {QStringLiteral("Impossível cria composição sem selecionar um produto antes."),
             QString::fromLatin1(kTituloTorvaleQX),
             Dialogs::Icon::Warning,
             Dialogs::Buttons::Ok,
             {}});
        return;
    }
    QString erro;
    {
        Ampulheta ampulheta;
        grid_compor->clear();
        grid_compor->setMaxRows(0);
        QStringList aliquotas;
        std::vector<CandidatoComposicao> produtos;
        QList<ComponenteKit> componentes;
        QList<LinhaComposicao> lida;
        try {
            Database& db = app_.mercado();
            aliquotas = descricoesAliquotas(db);
            produtos = candidatosComposicao(db);
            if (produtoComposto()) {
                // Read before the components shown: a change in between then refuses the save
                // rather than letting it write over what the grid never showed.
                lida = composicaoGravada(db, codigo);
                componentes = lerComponentes(db, codigo);
            }
        } catch (const DbError& e) {
            // Without its components the editor would store the composition without them.
            erro = e.message();
        }
        if (erro.isEmpty()) {
            composicaoLida_ = lida;
            const auto aliquota = [&aliquotas](const QString& situacao) {
                const int n = static_cast<int>(valorNumerico(situacao));
                return n >= 1 && n <= aliquotas.size() ? aliquotas.at(n - 1) : QString();
            };
            Label23->setText(Text1[0]->text() + Text1[1]->text() + QStringLiteral(" - ") +
                             Text1[2]->text());

            const int k = static_cast<int>(componentes.size());
            grid_compor->setMaxRows(k + 1 + static_cast<int>(produtos.size()));
            int linha = 0;
            QSet<QString> celulas;
            for (const ComponenteKit& c : componentes) {
                celulas.insert(c.codigoComDigito());
                grid_compor->setRowTexts(
                    ++linha, {c.codigoComDigito(), c.descricao.trimmed(), textoNumero(c.quantidade),
                              textoNumero(c.estoque), c.precoCompra.toString(),
                              c.precoVenda.toString(), aliquota(c.situacaoTributaria), c.codigo});
            }
            if (k > 0) {
                // The row between the components and the candidates.
                grid_compor->setCellLocked(++linha, kColunaQuantidade, true);
            }
            for (const CandidatoComposicao& p : produtos) {
                if (p.codigo.trimmed() == codigo || celulas.contains(p.celula)) continue;
                grid_compor->setRowTexts(++linha, {p.celula, p.descricao.trimmed(), QString(),
                                                   textoNumero(p.estoque), p.precoCompra.toString(),
                                                   p.precoVenda.toString(),
                                                   aliquota(p.situacaoTributaria), p.codigo});
            }
            grid_compor->setMaxRows(linha);
            if (k > 0) {
                grid_compor->sortRows(1, k, {{kColunaDescricao, Qt::AscendingOrder}});
                grid_compor->sortRows(k + 2, linha, {{kColunaDescricao, Qt::AscendingOrder}});
                app_.state.coluna_ordenacao = kColunaDescricao;
            }
        }
    }
    if (!erro.isEmpty()) {
        app_.dialogs().critical(QStringLiteral("Ocorreu o erro: ") + erro);
        return;
    }
    Frame5->show();
    SSTab1->hide();
    grid_compor->setFocus(Qt::OtherFocusReason);
}

void pproduto::fecharFrame5() {
    // The focus goes back to the composition button, not to the next field, whose entry would
    // clear or search the record.
    SSTab1->show();
    Command18->setFocus(Qt::OtherFocusReason);
    Frame5->hide();
}

void pproduto::pesquisarComposicao(const QString& texto) {
    grid_compor->clearColors();
    const int coluna = GRID5000->activeCol();
    if (texto.trimmed().isEmpty() || coluna < 1) return;
    for (int r = 1; r <= grid_compor->maxRows(); ++r) {
        if (grid_compor->text(r, coluna).startsWith(texto)) {
            grid_compor->setActiveCell(r, coluna);
            grid_compor->setRowBackColor(r, kAmarelo);
            return;
        }
    }
}

void pproduto::irParaQuantidade() {
    const int linha = std::max(1, grid_compor->activeRow());
    if (linha > grid_compor->maxRows()) return;
    grid_compor->setActiveCell(linha, kColunaQuantidade);
    grid_compor->setFocus(Qt::OtherFocusReason);
}

void pproduto::voltarAPesquisa() {
    GRID5000->setFocus(Qt::OtherFocusReason);
    GRID5000->setActiveCell(1, kColunaDescricao);
}

bool pproduto::teclaComposicao(QObject* objeto, QEvent* evento) {
    if (evento->type() != QEvent::KeyRelease) return false;
    const int tecla = static_cast<QKeyEvent*>(evento)->key();
    if (objeto == grid_compor) {
        // Key code 127 of the keyboard the window was made for is F16.
        if (tecla == Qt::Key_F16) voltarAPesquisa();
    } else if (tecla == Qt::Key_Up || tecla == Qt::Key_Down) {
        // The search cell or its editor.
        irParaQuantidade();
    }
    return false;
}

std::optional<QList<LinhaComposicao>> pproduto::linhasComposicao() {
    QList<LinhaComposicao> linhas;
    for (int r = 1; r <= grid_compor->maxRows(); ++r) {
        const QString codigo = grid_compor->text(r, kColunaCodigoProduto);
        if (codigo.trimmed().isEmpty()) continue;
        const auto quantidade = numeroDigitado(grid_compor, r, kColunaQuantidade,
                                               {QStringLiteral("Quant."), TipoNumero::Quantidade});
        if (!quantidade) return std::nullopt;
        linhas << LinhaComposicao{codigo, quantidade->valor};
    }
    return linhas;
}

void pproduto::Command33_Click(int indice) {
    switch (indice) {
    case 0:
        gravarComposicaoESair();
        break;
    case 1:
        fecharFrame5();
        break;
    case 2:
        imprimir_composicao();
        break;
    case 3:
        reservarJa();
        break;
    case 4:
        zerarComposicao();
        break;
    default:
        break;
    }
}

void pproduto::gravarComposicaoESair() {
    if (!podeGravarFicha(app_.state)) return;
    const auto linhas = linhasComposicao();
    if (!linhas) return;
    GravacaoComposicao g;
    try {
        Ampulheta ampulheta;
        g = gravarComposicao(app_.mercado(), Text1[0]->text().trimmed(), composicaoLida_, *linhas);
    } catch (const DbError& e) {
        app_.dialogs().critical(QStringLiteral("Ocorreu o erro: ") + e.message());
        return;
    }
    if (!g.gravada) {
        composicaoAlterada();
        return;
    }
    definirProdutoComposto(g.composto);
    fecharFrame5();
}

void pproduto::composicaoAlterada() {
    mostrarRecusa(recusaFicha(mensagemOutraMaquina(), Dialogs::Icon::Warning));
    bool composto = false;
    try {
        composto = !composicaoGravada(app_.mercado(), Text1[0]->text().trimmed()).isEmpty();
    } catch (const DbError& e) {
        app_.dialogs().critical(QStringLiteral("Ocorreu o erro: ") + e.message());
        return;
    }
    // The editor shows the stored components only while the product is taken for a kit.
    definirProdutoComposto(composto);
    Command18_Click();
}

void pproduto::reservarJa() {
    if (!podeGravarFicha(app_.state)) return;
    const auto linhas = linhasComposicao();
    if (!linhas) return;
    const auto unidades =
        numeroDigitado(Text10, {QStringLiteral("Reservar"), TipoNumero::Quantidade});
    if (!unidades) return;
    ResultadoReserva r;
    {
        Ampulheta ampulheta;
        r = reservarComposicao(app_, Text1[0]->text().trimmed(), composicaoLida_, *linhas,
                               unidades->valor);
    }
    if (r.recarregar) {
        composicaoAlterada();
        return;
    }
    if (!r.concluida) {
        app_.dialogs().critical(QStringLiteral("Ocorreu o erro: ") + r.falha);
        return;
    }
    definirProdutoComposto(r.composto);
    fecharFrame5();
}

void pproduto::zerarComposicao() {
    if (!podeGravarFicha(app_.state) || !produtoComposto()) return;
    try {
        zerarReserva(app_.mercado(), Text1[0]->text().trimmed());
    } catch (const DbError& e) {
        app_.dialogs().critical(QStringLiteral("Ocorreu o erro: ") + e.message());
        return;
    }
    Text10->clear();
    Text10->setFocus(Qt::OtherFocusReason);
}

void pproduto::imprimir_composicao() {
    // The components are the rows above the separator; without one there are none, and the
    // candidates are not the composition.
    int ultima = 0;
    while (ultima < grid_compor->maxRows() &&
           !grid_compor->text(ultima + 1, kColunaCodigo).trimmed().isEmpty())
        ++ultima;
    if (ultima == grid_compor->maxRows() || ultima == 0) return;
    grid_compor->sortRows(1, ultima, {{kColunaDescricao, Qt::AscendingOrder}});
    app_.state.coluna_ordenacao = 3;

    const QString destino = app_.dialogs().choosePrinter(QStringLiteral("Imprimir Composição"));
    if (destino.isEmpty()) return;
    ImpressaoGrade cfg = impressaoGrade(QStringLiteral("pproduto/imprimir_composicao"));
    cfg.linha_inicial = 1;
    cfg.linha_final = ultima;
    imprimirgrid(app_, processos_, *grid_compor, cfg,
                 QStringLiteral("Composição do produto  ") + Text1[0]->text() + Text1[1]->text() +
                     QStringLiteral(" - ") + Text1[2]->text(),
                 destino);
}

void pproduto::Command19_Click(int indice) {
    switch (indice) {
    case 0:
        listarProdutosCompostos();
        break;
    case 1:
        imp_compostos();
        break;
    case 2:
        implistadebaixo();
        break;
    case 3:
        listarProdutosQueCompoem();
        break;
    default:
        break;
    }
}

void pproduto::listarProdutosCompostos() {
    QList<ProdutoComposto> compostos;
    try {
        compostos = listarCompostos(app_.mercado(), Combo4->currentText());
    } catch (const DbError& e) {
        app_.dialogs().critical(QStringLiteral("Ocorreu o erro: ") + e.message());
        return;
    }
    List5->clear();
    // Each entry keeps its kit's code as stored: the entry glues the check digit on, so a code
    // shorter than 12 digits cannot be read back from it.
    for (const ProdutoComposto& p : compostos)
        (new QListWidgetItem(entradaListaCompostos(p), List5))->setData(Qt::UserRole, p.codigo);
    if (List5->count() > 0) {
        // Selecting the first entry lists its components.
        List5->setCurrentRow(0);
        List5->setFocus(Qt::OtherFocusReason);
    }
}

void pproduto::LISTACOMPOSICAO() {
    const QListWidgetItem* item = List5->currentItem();
    if (!item) return;
    QList<ComponenteKit> componentes;
    try {
        componentes = lerComponentes(app_.mercado(), item->data(Qt::UserRole).toString());
    } catch (const DbError& e) {
        app_.dialogs().critical(QStringLiteral("Ocorreu o erro: ") + e.message());
        return;
    }
    grid_composto_de->clear();
    grid_composto_de->setMaxRows(static_cast<int>(componentes.size()));
    int linha = 0;
    for (const ComponenteKit& c : componentes)
        grid_composto_de->setRowTexts(++linha, {c.codigoComDigito(), c.descricao.trimmed(),
                                                textoNumero(c.quantidade), textoNumero(c.estoque)});
}

void pproduto::imp_compostos() {
    if (List5->count() == 0) return;
    grid_imprimir_compostos->clear();
    grid_imprimir_compostos->setMaxRows(List5->count());
    for (int i = 0; i < List5->count(); ++i) {
        const QString entrada = List5->item(i)->text();
        grid_imprimir_compostos->setRowTexts(i + 1, {entrada.left(30), entrada.right(13)});
    }
    const QString destino = app_.dialogs().choosePrinter(QStringLiteral("Imprimir"));
    if (destino.isEmpty()) return;
    imprimirgrid(app_, processos_, *grid_imprimir_compostos,
                 impressaoGrade(QStringLiteral("pproduto/imp_compostos")),
                 QStringLiteral("Produtos Compostos - ") + agoraComposicao(app_), destino);
}

void pproduto::implistadebaixo() {
    const QListWidgetItem* item = List5->currentItem();
    const QString destino = app_.dialogs().choosePrinter(QStringLiteral("Imprimir"));
    if (destino.isEmpty()) return;
    imprimirgrid(app_, processos_, *grid_composto_de,
                 impressaoGrade(QStringLiteral("pproduto/implistadebaixo")),
                 QStringLiteral("Composição de ") + (item ? item->text() : QString()), destino);
}

void pproduto::listarProdutosQueCompoem() {
    QStringList entradas;
    try {
        for (const ComponenteEmKit& c :
             listarComponentesEmKits(app_.mercado(), Combo6->currentText()))
            entradas << entradaListaComponentes(c);
    } catch (const DbError& e) {
        app_.dialogs().critical(QStringLiteral("Ocorreu o erro: ") + e.message());
        return;
    }
    List6->clear();
    List6->addItems(entradas);
    if (List6->count() > 0) {
        List6->setCurrentRow(0);
        List6->setFocus(Qt::OtherFocusReason);
    }
}

} // namespace kv
