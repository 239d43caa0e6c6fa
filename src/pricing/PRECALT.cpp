#include "pricing/PRECALT.h"

#include "common/imprimirgrid.h"
#include "labels/prateleiras.h"
#include "platform/ampulheta.h"
#include "platform/db.h"
#include "platform/money.h"
#include "platform/print_grid.h"
#include "pricing/precos_alterados.h"
#include "product/etiquetas_servico.h"
#include "product/ficha_produto.h"
#include "registers/grupos.h"
#include "registers/promocoes.h"
#include "startup/app.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QSqlQuery>

namespace kv {

namespace {

const QString kTodosPrecalt = QStringLiteral("(Todos)");
constexpr int kColunaMarca = 3;
const QString kMarca = QStringLiteral("X");

} // namespace

PRECALT::PRECALT(App& app, ProcessRunner& processos, EtiquetasServico& etiquetas, QWidget* parent)
    : Listagem(app, processos, QStringLiteral("PRECALT"), parent), etiquetas_(etiquetas) {
    setObjectName(QStringLiteral("PRECALT"));
    setWindowTitle(QStringLiteral("Listagem de produtos com Preços Alterados"));
    resize(860, 600);

    QHBoxLayout* filtros = areaFiltros();
    Label1[0] = new QLabel(QStringLiteral("Grupo para Listagem...."), this);
    Label1[0]->setObjectName(QStringLiteral("Label1(0)"));
    QFont negrito = Label1[0]->font();
    negrito.setBold(true);
    Label1[0]->setFont(negrito);
    Label1[0]->setStyleSheet(QStringLiteral("color: #0000FF;"));
    filtros->addWidget(Label1[0]);
    Combo1 = new QComboBox(this);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Combo1->setEditable(false);
    Combo1->setMinimumWidth(200);
    filtros->addWidget(Combo1);
    Command3 = new QPushButton(QStringLiteral("&Listar"), this);
    Command3->setObjectName(QStringLiteral("Command3"));
    filtros->addWidget(Command3);
    Check1 = new QCheckBox(QStringLiteral("Alterados em cotação"), this);
    Check1->setObjectName(QStringLiteral("Check1"));
    filtros->addWidget(Check1);
    filtros->addStretch(1);

    // No description is echoed: the listing's echo label becomes the row count's caption.
    setColunaDescricao(0);
    Label2->setText(QStringLiteral("Total: "));
    layout()->removeWidget(Label2);
    total = new QLabel(QStringLiteral("0000"), this);
    total->setObjectName(QStringLiteral("total"));

    Command1[0] = botaoImprimir();
    Command1[0]->setText(QStringLiteral("&Imprimir "));
    Command1[1] = botaoSair();
    Command1[2] = botaoReconstruir();
    Command1[2]->disconnect(this);
    Command1[2]->hide();
    Command1[3] = botao(3, QStringLiteral("Imprimir c/&cópia"));
    Command1[3]->setToolTip(QStringLiteral("Selecione para imprimir"));
    auto nomear = [this](QPushButton* b, const char* nome) {
        b->setObjectName(QString::fromLatin1(nome));
        return b;
    };
    Command2 = nomear(botao(90, QStringLiteral("Prat.&1")), "Command2");
    Command4 = nomear(botao(91, QStringLiteral("Prat.&2")), "Command4");
    Command6 = nomear(botao(92, QStringLiteral("&Etiq.Impr.Térmica")), "Command6");
    Command5 = nomear(botao(93, QStringLiteral("Liberar &TODA a listagem")), "Command5");
    // The count goes at the left of the bottom row.
    if (auto* linhaBotoes =
            qobject_cast<QHBoxLayout*>(layout()->itemAt(layout()->count() - 1)->layout())) {
        linhaBotoes->insertWidget(0, total);
        linhaBotoes->insertWidget(0, Label2);
    }
    const bool termica = !app_.item(29).trimmed().isEmpty();
    Command6->setEnabled(termica);
    Command6->setVisible(termica);

    definirColunas({QStringLiteral("Código"), QStringLiteral("Descrição"), kMarca,
                    QStringLiteral("Custo"), QStringLiteral("Venda"),
                    QStringLiteral("Quant.Atual")},
                   {115, 300, 30, 80, 80, 80});
    for (int c = 4; c <= 6; ++c)
        grid1->setColAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    grid1->setColAlignment(kColunaMarca, Qt::AlignCenter);
    mostrarFaixaPesquisa();
    // Only the first two columns are searched.
    for (int c = 3; c <= GRID500->maxCols(); ++c)
        GRID500->setColLocked(c, true);
    // The title "X" marks the rows before they are sorted: the window sorts itself.
    grid1->setSortOnHeadingClick(false);

    Combo1->addItem(kTodosPrecalt);
    Combo1->addItems(grupos::descricoes(app_.mercado()));
    Combo1->setCurrentIndex(0);

    connect(Command3, &QPushButton::clicked, this, &PRECALT::Command3_Click);
    connect(Check1, &QCheckBox::clicked, this, &PRECALT::ler);
    Command1[0]->disconnect(this);
    connect(Command1[0], &QPushButton::clicked, this, [this] { imprimir(1); });
    connect(Command1[3], &QPushButton::clicked, this, [this] { imprimir(2); });
    connect(Command2, &QPushButton::clicked, this, [this] { prateleiras(false); });
    connect(Command4, &QPushButton::clicked, this, [this] { prateleiras(true); });
    connect(Command6, &QPushButton::clicked, this, &PRECALT::etiquetaTermica);
    connect(Command5, &QPushButton::clicked, this, &PRECALT::liberarTudo);
    connect(grid1, &Grid::cellClicked, this, &PRECALT::cliqueCelula);
    connect(grid1, &Grid::headingClicked, this, &PRECALT::cliqueTitulo);
}

void PRECALT::Command3_Click() {
    ler();
}

Listagem::Consulta PRECALT::consulta() {
    const ConsultaAlterados c =
        consultaAlterados(Check1->isChecked() ? 3 : 1,
                          Combo1->currentIndex() > 0 ? Combo1->currentText() : QString());
    return {c.sql, c.parametros};
}

std::optional<QStringList> PRECALT::linha(const QSqlQuery& r) {
    return QStringList{r.value(0).toString().trimmed() + QLatin1Char('-') +
                           r.value(1).toString().trimmed(),
                       r.value(2).toString(),
                       QString(),
                       Money::fromDb(r.value(3)).toString(),
                       Money::fromDb(r.value(4)).toString(),
                       r.value(5).toString().trimmed()};
}

void PRECALT::ler() {
    relendo();
    total->setText(QStringLiteral("%1").arg(grid1->maxRows(), 4, 10, QLatin1Char('0')));
}

void PRECALT::cliqueCelula(int linha, int coluna) {
    if (linha < 1 || linha > grid1->maxRows() || coluna != kColunaMarca) return;
    grid1->setText(linha, coluna, grid1->text(linha, coluna).isEmpty() ? kMarca : QString());
}

void PRECALT::cliqueTitulo(int coluna) {
    if (coluna == kColunaMarca) {
        grid1->setText(0, kColunaMarca, marcarTodas_ ? QStringLiteral("x") : kMarca);
        const QString marca = marcarTodas_ ? kMarca : QString();
        for (int r = 1; r <= grid1->maxRows(); ++r)
            grid1->setText(r, kColunaMarca, marca);
        marcarTodas_ = !marcarTodas_;
    }
    {
        Ampulheta ampulheta;
        grid1->sortByColumn(coluna);
    }
    app_.state.coluna_ordenacao = grid1->lastSortColumn();
}

std::vector<LinhaPrecalt> PRECALT::linhasPrecalt() const {
    std::vector<LinhaPrecalt> linhas;
    linhas.reserve(size_t(grid1->maxRows()));
    for (int r = 1; r <= grid1->maxRows(); ++r)
        linhas.push_back({grid1->text(r, 1), grid1->text(r, kColunaMarca), grid1->text(r, 5)});
    return linhas;
}

bool PRECALT::liberarMarcadas(int metodo) {
    // A level-0 operator prints but releases nothing.
    if (!podeGravarFicha(app_.state)) return false;
    std::vector<LinhaPrecalt> linhas = linhasPrecalt();
    return liberarPrecalt(app_, linhas, metodo);
}

int PRECALT::metodoLiberado() const {
    return Check1->isChecked() ? 1 : 2;
}

void PRECALT::imprimirgrid() {
    imprimirLista();
}

bool PRECALT::imprimirLista() {
    ImpressaoGrade cfg = impressaoGrade(QStringLiteral("PRECALT/imprimirgrid"));
    const QString grupo = QStringLiteral("Grupo : ") + Combo1->currentText();
    const QString titulo = windowTitle().trimmed();
    if (!app_.state.itemSim(51)) {
        // The group under the title, in the title's font.
        cfg.cauda += headerText(grupo) + QStringLiteral("/n");
        return kv::imprimirgrid(app_, processos_, *grid1, cfg, titulo, destinoImpressao());
    }
    // The matrix copy prints the code, the description and the sale price before and after
    // the latest change: a copy of the list with those columns, and the same rows chosen.
    Grid copia;
    copia.setMaxCols(4);
    copia.setMaxRows(grid1->maxRows());
    int primeira = 1;
    int ultima = 0;
    const std::optional<GridBlock> bloco = grid1->selectedBlock();
    if (grid1->currentRow() == -1) {
        ultima = grid1->maxRows();
    } else if (bloco) {
        primeira = bloco->row;
        ultima = std::min(bloco->row2, grid1->maxRows());
    }
    QString erro;
    {
        Ampulheta ampulheta;
        try {
            for (int r = 1; r <= grid1->maxRows(); ++r) {
                QStringList celulas{grid1->text(r, 1), grid1->text(r, 2)};
                if (r >= primeira && r <= ultima) {
                    const UltimaAlteracao p =
                        ultimaAlteracao(app_.mercado(), codigoDaCelula(grid1->text(r, 1)));
                    celulas << p.antigo << p.novo;
                }
                copia.setRowTexts(r, celulas);
            }
        } catch (const DbError& e) {
            erro = e.message();
        }
    }
    if (!erro.isEmpty()) {
        app_.dialogs().critical(QStringLiteral("Ocorreu o erro: ") + erro);
        return false;
    }
    if (grid1->currentRow() == -1)
        copia.selectAll();
    else if (bloco)
        copia.selectBlock(*bloco);
    return kv::imprimirgrid(app_, processos_, copia, cfg, titulo + QLatin1Char(' ') + grupo,
                            destinoImpressao());
}

void PRECALT::imprimir(int vezes) {
    if (grid1->maxRows() == 0) return;
    // Products are released only after their list went out: a print that did not releases none.
    for (int i = 0; i < vezes; ++i)
        if (!imprimirLista()) return;
    if (liberarMarcadas(metodoLiberado())) ler();
}

void PRECALT::prateleiras(bool segundoModelo) {
    if (grid1->maxRows() == 0) return;
    if (!prateleirasPrecalt(app_, linhasPrecalt(), segundoModelo)) return;
    liberarMarcadas(metodoLiberado());
    if (segundoModelo)
        ler();
    else
        Command3_Click();
}

void PRECALT::etiquetaTermica() {
    if (app_.item(29).trimmed().isEmpty()) return;
    PedidoEtiqueta pedido{PedidoEtiqueta::Janela::PRECALT, PedidoEtiqueta::Botao::Termica, {}, {}};
    for (const LinhaPrecalt& l : linhasPrecalt())
        if (l.marcada()) pedido.linhas.push_back(LinhaEtiqueta{codigoDaCelula(l.codigo), {}});
    if (!etiquetas_.imprimir(pedido)) return;
    liberarMarcadas(2);
    Command3_Click();
}

void PRECALT::liberarTudo() {
    if (!podeGravarFicha(app_.state)) {
        app_.dialogs().warning(QString::fromUtf8(kSemPermissaoFicha),
                               QString::fromLatin1(kTituloPellaro));
        return;
    }
    if (app_.dialogs().ask(QStringLiteral("Confirma a liberação de TODA a listagem?"),
                           QString::fromLatin1(kTituloPellaro), Dialogs::Icon::Critical,
                           Dialogs::Answer::No)) {
        // The listing as shown, every row marked: a product another machine flagged or repriced
        // since it was read is not released unseen.
        std::vector<LinhaPrecalt> linhas = linhasPrecalt();
        QStringList listados;
        for (LinhaPrecalt& l : linhas) {
            l.marca = kMarca;
            listados << l.codigo;
        }
        if (liberarPrecalt(app_, linhas, 2)) avisarNaoListados(listados);
    }
    sair();
}

void PRECALT::avisarNaoListados(const QStringList& listados) {
    QStringList novos;
    try {
        const Consulta c = consulta();
        QSqlQuery q = app_.mercado().query(c.sql, c.parametros);
        while (proximaLinha(q)) {
            const QStringList celulas = linha(q).value_or(QStringList());
            if (!celulas.isEmpty() && !listados.contains(celulas.at(0)))
                novos << celulas.at(0) + QLatin1Char(' ') + celulas.at(1).trimmed();
        }
    } catch (const DbError& e) {
        app_.dialogs().critical(QStringLiteral("Ocorreu o erro: ") + e.message());
        return;
    }
    if (!novos.isEmpty())
        app_.dialogs().warning(QStringLiteral("Estes produtos foram alterados depois da listagem e "
                                              "não foram liberados:\n") +
                                   novos.join(QLatin1Char('\n')),
                               QString::fromLatin1(kTituloPellaro));
}

} // namespace kv
