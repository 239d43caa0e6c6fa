#include "labels/GERALPRD.h"

#include "common/aguarde.h"
#include "common/conflito.h"
#include "common/imprimirgrid.h"
#include "labels/etiquetas.h"
#include "platform/db.h"
#include "platform/dialogs.h"
#include "product/etiquetas_servico.h"
#include "product/ficha_produto.h"
#include "product/sazonalidade.h"
#include "registers/cadastros.h"
#include "registers/grupos.h"
#include "registers/promocoes.h"
#include "startup/app.h"
#include "startup/utilities.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace kv {

namespace {

const QString kTodos = QStringLiteral("(Todos)");
const QString kTitulo = QStringLiteral("Listagem Geral de Produtos");
// More labels or posters than this in one run is more likely a slip (extra zeros, "1000" for
// "10") than a wish: asked before anything is written.
constexpr qint64 kMaiorRodadaSemPergunta = 1000;

} // namespace

GERALPRD::GERALPRD(App& app, ProcessRunner& processos, EtiquetasServico& etiquetas, QWidget* parent)
    : Listagem(app, processos, QStringLiteral("GERALPRD"), parent), etiquetas_(etiquetas) {
    setObjectName(QStringLiteral("GERALPRD"));
    setWindowTitle(kTitulo);
    resize(980, 640);
    definirColunas({QStringLiteral("Código"), QStringLiteral("Descrição"),
                    QStringLiteral("Último Fornecedor"), QStringLiteral("Grupo"),
                    QStringLiteral("Un."), QStringLiteral("S.T."), QStringLiteral("Qtd.Etiq."),
                    QStringLiteral("Sazonalidade")},
                   {115, 280, 140, 110, 40, 40, 60, 160});
    grid1->setColAlignment(geral::kEtiquetas, Qt::AlignRight | Qt::AlignVCenter);

    // Filters above the list.
    QHBoxLayout* filtros = areaFiltros();
    filtros->addWidget(new QLabel(QStringLiteral("Grupos"), this));
    Combo1 = new QComboBox(this);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Combo1->setMinimumWidth(200);
    filtros->addWidget(Combo1);
    filtros->addWidget(new QLabel(QStringLiteral("Sazonalidade"), this));
    List1 = new QListWidget(this);
    List1->setObjectName(QStringLiteral("List1"));
    List1->setFixedHeight(70);
    filtros->addWidget(List1);
    Command3 = new QPushButton(QStringLiteral("&Listar"), this);
    Command3->setObjectName(QStringLiteral("Command3"));
    filtros->addWidget(Command3);
    filtros->addStretch(1);
    filtros->addWidget(new QLabel(QStringLiteral("Total:"), this));
    Label4 = new QLabel(QStringLiteral("0"), this);
    Label4->setObjectName(QStringLiteral("Label4"));
    filtros->addWidget(Label4);
    Command4 = new QPushButton(QStringLiteral("Imprimir códigos"), this);
    Command4->setObjectName(QStringLiteral("Command4"));
    filtros->addWidget(Command4);
    setContador(Label4);

    grid_oculto = criarGrade(this, QStringLiteral("grid_oculto"),
                             {QStringLiteral("Código"), QStringLiteral("Descrição")});
    grid_oculto->hide();

    // The bottom row, then the label and poster buttons under their caption.
    Command1[0] = botaoImprimir();
    Command1[2] = botaoReconstruir();
    Command1[10] = botaoSair();
    Command1[10]->setObjectName(QStringLiteral("Command1(10)"));
    auto* quadro = new QGroupBox(QStringLiteral("Controle de impressão de etiquetas"), this);
    quadro->setObjectName(QStringLiteral("Frame1"));
    auto* linhaEtiquetas = new QHBoxLayout(quadro);
    const std::pair<int, const char*> botoes[] = {{1, "Etiq. Impressora Térmica"},
                                                  {3, "Cartaz 1"},
                                                  {9, "Cartaz 2"},
                                                  {4, "&C.Barras"},
                                                  {5, "Prat.1"},
                                                  {8, "Prat.2"},
                                                  {6, "Marcar todos"},
                                                  {7, "Desmarcar todos"}};
    for (const auto& [indice, texto] : botoes) {
        auto* b = new QPushButton(QString::fromUtf8(texto), quadro);
        b->setObjectName(QStringLiteral("Command1(%1)").arg(indice));
        linhaEtiquetas->addWidget(b);
        Command1[indice] = b;
    }
    if (auto* principal = qobject_cast<QVBoxLayout*>(layout())) principal->addWidget(quadro);

    connect(Command3, &QPushButton::clicked, this, &GERALPRD::relendo);
    connect(Command4, &QPushButton::clicked, this, &GERALPRD::ImprimirCodigos);
    connect(Command1[1], &QPushButton::clicked, this, &GERALPRD::etiquetaTermica);
    connect(Command1[3], &QPushButton::clicked, this,
            [this] { imprimirLinhas(BotaoGeral::Cartaz1); });
    connect(Command1[9], &QPushButton::clicked, this,
            [this] { imprimirLinhas(BotaoGeral::Cartaz2); });
    connect(Command1[4], &QPushButton::clicked, this,
            [this] { imprimirLinhas(BotaoGeral::CodigoBarras); });
    connect(Command1[5], &QPushButton::clicked, this,
            [this] { imprimirLinhas(BotaoGeral::Prateleira1); });
    connect(Command1[8], &QPushButton::clicked, this,
            [this] { imprimirLinhas(BotaoGeral::Prateleira2); });
    connect(Command1[6], &QPushButton::clicked, this, &GERALPRD::marcarTodos);
    connect(Command1[7], &QPushButton::clicked, this, &GERALPRD::desmarcarTodos);

    Command4->setVisible(app_.state.itemSim(111));
    Command1[1]->setVisible(!lerItem29(app_.item(29)).semImpressora);

    // A failing read leaves the filters empty, as the list itself would be.
    Combo1->addItem(kTodos);
    try {
        for (const grupos::Grupo& g : grupos::listar(app_.mercado()))
            Combo1->addItem(g.descricao);
        for (const QString& nome : listaSazonalidades(app_.mercado())) {
            auto* item = new QListWidgetItem(nome, List1);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(Qt::Unchecked);
        }
    } catch (const DbError&) {
    }
    Combo1->setCurrentIndex(0);

    // Only the description, unit, tax situation and label count are stored back; a double
    // click opens the record, so cells open for typing with a key.
    const bool escreve = podeGravarFicha(app_.state);
    grid1->setEditable(escreve);
    if (escreve)
        grid1->setEditTriggers(QAbstractItemView::EditKeyPressed |
                               QAbstractItemView::AnyKeyPressed);
    for (int c : {geral::kCodigo, geral::kFornecedor, geral::kGrupo, geral::kSazonalidade})
        grid1->setColLocked(c, true);
    grid1->setPreparaEditor([](QLineEdit* editor, int coluna) {
        if (coluna == geral::kDescricao)
            editor->setMaxLength(
                tamanhoColuna(QStringLiteral("PRODUTOS"), QStringLiteral("DESCRICAO")));
        else if (coluna == geral::kUnidade)
            editor->setMaxLength(
                tamanhoColuna(QStringLiteral("PRODUTOS"), QStringLiteral("UNIDADE")));
    });
    connect(grid1, &Grid::cellChanged, this, &GERALPRD::gravarCelula);

    app_.state.modo_abertura = 0;
}

Listagem::Consulta GERALPRD::consulta() {
    std::optional<QString> grupo;
    if (Combo1->currentIndex() > 0) grupo = Combo1->currentText();
    const ConsultaGeralProdutos c = consultaGeralProdutos(grupo);
    return {c.sql, c.parametros};
}

std::optional<QStringList> GERALPRD::linha(const QSqlQuery& registro) {
    std::optional<QStringList> l = linhaGeralProdutos(registro, marcadas_);
    if (l) lidos_.insert(codigoDaCelula(l->at(geral::kCodigo - 1)), *l);
    return l;
}

void GERALPRD::relendo() {
    marcadas_.clear();
    for (int i = 0; i < List1->count(); ++i)
        if (List1->item(i)->checkState() == Qt::Checked) marcadas_ << List1->item(i)->text();
    lidos_.clear();
    enchendo_ = true;
    Listagem::relendo();
    enchendo_ = false;
    if (grid1->maxRows() > 0) grid1->setActiveCell(1, 1);
}

void GERALPRD::gravarCelula(int l, int coluna) {
    if (enchendo_ || l < 1 || l > grid1->maxRows()) return;
    const QString codigo = codigoDaCelula(grid1->text(l, geral::kCodigo));
    Dialogs& dialogos = app_.dialogs();
    try {
        // A product removed meanwhile changes nothing, as the list shows a row no longer there.
        const QString texto = grid1->text(l, coluna);
        const DesfechoCelula d = gravarCelulaGeralProdutos(app_, codigo, coluna, texto,
                                                           lidos_.value(codigo).value(coluna - 1));
        if (d == DesfechoCelula::SemDireito) mostrarResultadoFicha(dialogos, semPermissaoFicha());
        if (d == DesfechoCelula::ContagemRecusada)
            dialogos.warning(lerContagemListagem(texto).erro, QString::fromLatin1(kTituloPellaro));
        if (d == DesfechoCelula::UnidadeRecusada)
            dialogos.critical(recusaUnidade(texto, app_.state.unidades_validas),
                              QString::fromLatin1(kTituloPellaro));
        if (d == DesfechoCelula::SituacaoRecusada)
            dialogos.warning(QStringLiteral("Deve estar entre 1 e 12"),
                             QString::fromLatin1(kTituloPellaro));
        if (d == DesfechoCelula::Alterado || d == DesfechoCelula::SemProduto)
            dialogos.warning(mensagemOutraMaquina(), QString::fromLatin1(kTituloPellaro));
        if (d != DesfechoCelula::Gravado || coluna != geral::kEtiquetas) relerLinha(l, codigo);
    } catch (const DbError& e) {
        dialogos.critical(QStringLiteral("Ocorreu o erro: ") + e.message());
    }
}

void GERALPRD::relerLinha(int l, const QString& codigo) {
    const std::optional<QStringList> atual = linhaGeralProduto(banco(), codigo);
    if (!atual) {
        // Rows cannot go while the grid is still storing the typed cell.
        QMetaObject::invokeMethod(this, &GERALPRD::relendo, Qt::QueuedConnection);
        return;
    }
    lidos_.insert(codigo, *atual);
    enchendo_ = true;
    for (int c = geral::kDescricao; c <= geral::kSituacao; ++c)
        grid1->setText(l, c, atual->at(c - 1));
    enchendo_ = false;
}

std::optional<std::vector<LinhaEtiqueta>> GERALPRD::linhasContadas() {
    std::vector<LinhaEtiqueta> linhas;
    std::vector<int> daGrade;
    for (int l = 1; l <= grid1->maxRows(); ++l) {
        const QString contagem = grid1->text(l, geral::kEtiquetas);
        const NumeroDigitado n = lerContagemListagem(contagem);
        if (n.ok() && n.inteiro() == 0) continue;
        linhas.push_back({codigoDaCelula(grid1->text(l, geral::kCodigo)), contagem});
        daGrade.push_back(l);
    }
    if (const std::optional<std::size_t> i = contagemRecusada(linhas)) {
        const int l = daGrade[*i];
        grid1->setActiveCell(l, geral::kEtiquetas);
        app_.dialogs().warning(QStringLiteral("Na linha %1, %2 Digite um número inteiro a partir "
                                              "de 1, ou 0 para não imprimir.")
                                   .arg(l)
                                   .arg(lerContagemListagem(linhas[*i].contagem).erro),
                               QString::fromLatin1(kTituloPellaro));
        return std::nullopt;
    }
    qint64 copias = 0;
    for (const LinhaEtiqueta& linha : linhas)
        copias += contagemListagem(linha.contagem).value_or(0);
    if (copias > kMaiorRodadaSemPergunta &&
        !app_.dialogs().ask(QStringLiteral("Serão impressas %1 cópias. Confirma?").arg(copias),
                            QString::fromLatin1(kTituloPellaro), Dialogs::Icon::Question,
                            Dialogs::Answer::No))
        return std::nullopt;
    return linhas;
}

void GERALPRD::etiquetaTermica() {
    const std::optional<std::vector<LinhaEtiqueta>> linhas = linhasContadas();
    if (!linhas) return;
    etiquetas_.imprimir(PedidoEtiqueta{
        PedidoEtiqueta::Janela::GERALPRD, PedidoEtiqueta::Botao::Termica, {}, *linhas});
}

void GERALPRD::imprimirLinhas(BotaoGeral botao) {
    const std::optional<std::vector<LinhaEtiqueta>> linhas = linhasContadas();
    if (!linhas) return;
    imprimirEtiquetasGeral(app_, botao, *linhas);
}

void GERALPRD::marcarTodos() {
    if (grid1->maxRows() == 0) return;
    const std::optional<QString> contagem =
        perguntarQuantidadeTodos(app_, grid1->text(0, geral::kEtiquetas));
    if (!contagem) return;
    Ampulheta ampulheta;
    Progresso progresso(app_, grid1->maxRows());
    for (int l = 1; l <= grid1->maxRows(); ++l) {
        grid1->setText(l, geral::kEtiquetas, *contagem);
        progresso.avancar();
    }
}

void GERALPRD::desmarcarTodos() {
    if (grid1->maxRows() == 0) return;
    Ampulheta ampulheta;
    Progresso progresso(app_, grid1->maxRows());
    for (int l = 1; l <= grid1->maxRows(); ++l) {
        grid1->setText(l, geral::kEtiquetas, QStringLiteral("0"));
        progresso.avancar();
    }
}

void GERALPRD::ImprimirCodigos() {
    int primeira = 1;
    int ultima = grid1->maxRows();
    if (grid1->currentRow() != -1) {
        const std::optional<GridBlock> bloco = grid1->selectedBlock();
        if (!bloco) {
            app_.dialogs().message({QStringLiteral("Selecione as linhas que deseja imprimir"),
                                    {},
                                    Dialogs::Icon::None,
                                    Dialogs::Buttons::Ok,
                                    {}});
            return;
        }
        primeira = bloco->row;
        ultima = bloco->row2;
    }
    grid_oculto->clear();
    grid_oculto->setMaxRows(0);
    for (int l = primeira; l <= ultima; ++l)
        grid_oculto->appendRow(
            {grid1->text(l, geral::kCodigo).left(12), grid1->text(l, geral::kDescricao)});
    // The list's own settings, always on the page printer: this print has no matrix form.
    ImpressaoGrade cfg = impressaoGrade(QStringLiteral("GERALPRD/imprimirgrid"));
    cfg.selecao = ImpressaoGrade::Selecao::GradeInteira;
    cfg.membro_matricial.clear();
    kv::imprimirgrid(app_, processos_, *grid_oculto, cfg, windowTitle().trimmed(),
                     destinoImpressao());
}

} // namespace kv
