#include "stock/tbpcusto.h"

#include "common/aguarde.h"
#include "common/conflito.h"
#include "common/excel_export.h"
#include "common/handover.h"
#include "common/imprimirgrid.h"
#include "platform/ampulheta.h"
#include "platform/db.h"
#include "platform/dialogs.h"
#include "platform/pesquisa_texto.h"
#include "platform/quantity.h"
#include "product/ficha_produto.h"
#include "registers/cadastros.h"
#include "registers/promocoes.h"
#include "startup/app.h"
#include "startup/utilities.h"
#include "stock/capital_estoque.h"
#include "stock/conflito_estoque.h"
#include "stock/edicao_posicao.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kv {

namespace {

const QString kJanelaTbpcusto = QStringLiteral("tbpcusto");
const QString kFormatoDia = QStringLiteral("dd/MM/yyyy");
const QColor kAmareloTbpcusto(255, 255, 0);
const QColor kBranco(255, 255, 255);

constexpr int kCodigoTbpcusto = 1;
constexpr int kDescricaoTbpcusto = 2;
constexpr int kCustoTbpcusto = 4;
constexpr int kVendaTbpcusto = 5;
constexpr int kQuantidadeTbpcusto = 6;
constexpr int kTotalCustoTbpcusto = 7;
constexpr int kColunasTbpcusto = 11;

QLabel* faixa(const QString& texto, const char* fundo, const char* letra, QWidget* pai) {
    auto* l = new QLabel(texto, pai);
    l->setAlignment(Qt::AlignCenter);
    l->setStyleSheet(QStringLiteral("background-color: %1; color: %2; padding: 2px;")
                         .arg(QLatin1String(fundo), QLatin1String(letra)));
    return l;
}

QCheckBox* caixa(const QString& nome, const QString& texto, bool marcada, QWidget* pai) {
    auto* c = new QCheckBox(texto, pai);
    c->setObjectName(nome);
    c->setChecked(marcada);
    return c;
}

QPushButton* botao(const QString& nome, const QString& texto, QWidget* pai) {
    auto* b = new QPushButton(texto, pai);
    b->setObjectName(nome);
    return b;
}

} // namespace

tbpcusto::tbpcusto(App& app, ProcessRunner& processos, QWidget* parent)
    : QWidget(parent), app_(app), processos_(processos) {
    setObjectName(kJanelaTbpcusto);
    setWindowTitle(QStringLiteral("Situação do estoque"));

    Combo1 = new QComboBox(this);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Combo1->setEditable(false);
    Check1 = caixa(QStringLiteral("Check1"), QStringLiteral("Se&m promoção"), true, this);
    Check2 = caixa(QStringLiteral("Check2"), QStringLiteral("Sem &zerados"), true, this);
    Check3 = caixa(QStringLiteral("Check3"), QStringLiteral("Sem qua&nt. negativa"), true, this);
    Check4 =
        caixa(QStringLiteral("Check4"), QStringLiteral("Manter o grupo em &Todos"), false, this);
    Check5 = caixa(QStringLiteral("Check5"), QStringLiteral("No &estoque AGORA"), false, this);
    Frame1 = new QGroupBox(QStringLiteral("Na data abaixo"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Text1 = new QLineEdit(Frame1);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text2 = new QLineEdit(this);
    Text2->setObjectName(QStringLiteral("Text2"));
    Label2 = faixa({}, "#FFFFFF", "#000000", this);
    Label2->setObjectName(QStringLiteral("Label2"));

    grid1 = criarGrade(
        this, QStringLiteral("grid1"),
        {QStringLiteral("Código"), QStringLiteral("Descrição"), QStringLiteral("Fornecedor"),
         QStringLiteral("P.Custo R$"), QStringLiteral("P.Venda R$"), QStringLiteral("Quantidade"),
         QStringLiteral("Tt.Custo R$"), QStringLiteral("Tt.Venda"), QStringLiteral("Saldo R$"),
         QStringLiteral("% lucro"), QStringLiteral("Unidade")},
        0, {125, 260, 140, 75, 75, 75, 85, 85, 85, 60, 60});
    grid2 = criarGrade(this, QStringLiteral("grid2"),
                       {QStringLiteral("Grupo"), QStringLiteral("Custo"), QStringLiteral("Venda"),
                        QStringLiteral("Saldo"), QStringLiteral("% Lucro")},
                       0, {260, 110, 110, 110, 70});
    for (int c = kCustoTbpcusto; c < kColunasTbpcusto; ++c)
        grid1->setColAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    for (int c = 2; c <= 5; ++c)
        grid2->setColAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    // The empty row and the totals row stay at the bottom.
    grid1->setLinhasFixasNoFim(2);
    grid2->setSortOnHeadingClick(false);
    grid1->setVirgulaComoPonto(true);
    for (int c : {1, 3, 7, 8, 9, 10, 11})
        grid1->setColLocked(c, true);

    Command3 = botao(QStringLiteral("Command3"), QStringLiteral("&Listar"), this);
    Command1 = botao(QStringLiteral("Command1"), QStringLiteral("&Imprimir"), this);
    Command4 = botao(QStringLiteral("Command4"), QStringLiteral("Imprimir &acima"), this);
    Command5 = botao(QStringLiteral("Command5"), QStringLiteral("Enviar para o E&xcel"), this);
    Command2 = botao(
        QStringLiteral("Command2"),
        QStringLiteral("Atualizar quantidades em estoque com os valores da listagem acima."), this);
    Command6 = botao(QStringLiteral("Command6"), QStringLiteral("&Sair"), this);
    // Kept hidden: the valuation log is written by the valuation pass.
    Recalcular = botao(QStringLiteral("Recalcular"), QStringLiteral("&Recalcular"), this);
    Recalcular->hide();

    auto* datas = new QHBoxLayout(Frame1);
    datas->addWidget(Text1);
    auto* filtros = new QHBoxLayout;
    filtros->addWidget(new QLabel(QStringLiteral("Grupo"), this));
    filtros->addWidget(Combo1, 1);
    for (QCheckBox* c : {Check1, Check2, Check3, Check4, Check5})
        filtros->addWidget(c);
    filtros->addWidget(Frame1);
    filtros->addWidget(new QLabel(QStringLiteral("Data Refer."), this));
    filtros->addWidget(Text2);
    auto* botoes = new QHBoxLayout;
    for (QPushButton* b : {Command3, Command1, Command4, Command5, Command2})
        botoes->addWidget(b);
    botoes->addStretch(1);
    botoes->addWidget(Command6);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(filtros);
    layout->addWidget(Label2);
    layout->addWidget(faixa(QStringLiteral("Duplo clique na linha desejada para abrir ficha do "
                                           "produto"),
                            "#FFFF00", "#000000", this));
    layout->addWidget(faixa(QStringLiteral("Para ordenar, clique no título da coluna desejada."),
                            "#C00000", "#FFFFFF", this));
    layout->addWidget(grid1, 3);
    layout->addWidget(grid2, 1);
    layout->addLayout(botoes);

    connect(Command3, &QPushButton::clicked, this, &tbpcusto::listar);
    connect(Command1, &QPushButton::clicked, this, &tbpcusto::imprimir);
    connect(Command4, &QPushButton::clicked, this, &tbpcusto::imprimirgrid2);
    connect(Command5, &QPushButton::clicked, this, &tbpcusto::p_excell);
    connect(Command2, &QPushButton::clicked, this, &tbpcusto::trocarQuantidades);
    connect(Command6, &QPushButton::clicked, this, &QWidget::close);
    connect(Recalcular, &QPushButton::clicked, this, &tbpcusto::recalcular);
    // A filter box changed lists the current stock at once, whatever the mode box shows.
    for (QCheckBox* c : {Check1, Check2, Check3})
        connect(c, &QCheckBox::clicked, this, &tbpcusto::ler);
    connect(Check5, &QCheckBox::clicked, this, [this](bool agora) {
        Frame1->setEnabled(!agora);
        if (agora) {
            Text1->setText(app_.clock().today().toString(kFormatoDia));
        } else {
            Text1->setFocus();
        }
    });
    connect(grid1, &Grid::headingClicked, this, [this](int coluna) {
        app_.state.coluna_ordenacao = coluna;
        // Rows that moved took the yellow row's colour along.
        if (grid1->maxRows() - grid1->linhasFixasNoFim() > 1) destaque_.esquecer();
    });
    connect(grid1, &Grid::cellDoubleClicked, this, [this](int linha, int coluna) {
        if (linha > 0 && coluna > 0) alterar();
    });
    connect(grid1, &Grid::currentCellChanged, this, [this](int linha, int, int, int) {
        if (linha > 0) Label2->setText(grid1->text(linha, kDescricaoTbpcusto));
        destaque_.destacar(*grid1, linha);
    });
    connect(grid1, &Grid::cellChanged, this, &tbpcusto::celulaAlterada);
    grid1->setPreparaEditor([](QLineEdit* editor, int coluna) {
        if (coluna == kDescricaoTbpcusto)
            editor->setMaxLength(
                tamanhoColuna(QStringLiteral("PRODUTOS"), QStringLiteral("DESCRICAO")));
    });
    grid1->installEventFilter(this);
    for (QLineEdit* t : {Text1, Text2})
        t->installEventFilter(this);

    Form_Load();
}

void tbpcusto::Form_Load() {
    Text1->setText(app_.clock().today().toString(kFormatoDia));
    Frame1->setEnabled(false);
    Combo1->addItems({kTodos, kTodosJuntos});
    Combo1->addItems(grupos());
    Combo1->setCurrentIndex(0);
    // Replacing the whole stock is a manager's job; the other levels do not see the button.
    Command2->setVisible(app_.state.nivel_operador == 2 && podeGravarFicha(app_.state));
    grid1->setEditable(false);
}

QStringList tbpcusto::grupos() const {
    // In the engine's order, the order in which the all-group listings read the products.
    QStringList lista;
    try {
        for (const QString& g :
             app_.mercado().textos(QStringLiteral("SELECT DESCRICAO FROM GRUPOS ORDER BY ") +
                                   ordemTexto(QStringLiteral("DESCRICAO"))))
            if (!g.isEmpty() && !lista.contains(g)) lista << g;
    } catch (const DbError&) {
        // No groups to offer: the list keeps its own two entries.
    }
    return lista;
}

FiltrosPosicao tbpcusto::filtros() const {
    return {Check1->isChecked(), Check2->isChecked(), Check3->isChecked()};
}

void tbpcusto::limpar() {
    editavel_ = false;
    lidos_.clear();
    grid1->setEditable(false);
    destaque_.esquecer();
    grid1->clear();
    grid1->setMaxRows(0);
    grid2->clear();
    grid2->setMaxRows(0);
    linhaTotaisMostrada_ = linhaTotalGeral_ = 0;
    diaListado_ = app_.clock().today().toString(kFormatoDia);
}

void tbpcusto::recalcular() {
    try {
        recalcularInventario(app_, Combo1->currentText(), app_.clock().now().time());
    } catch (const DbError& e) {
        erro(e.message());
    }
}

void tbpcusto::erro(const QString& mensagem) {
    app_.dialogs().critical(QStringLiteral("Ocorreu o erro: ") + mensagem);
}

void tbpcusto::mostrarGrupo(const GrupoPosicao& g, ListagemPosicao listagem) {
    listagem_ = listagem;
    destaque_.esquecer();
    grid1->clear();
    const int n = int(g.linhas.size());
    grid1->setMaxRows(n + 2);
    const bool edita = editavel_ && podeGravarFicha(app_.state);
    lidos_.clear();
    for (int i = 0; i < n; ++i) {
        const LinhaPosicao& l = g.linhas[std::size_t(i)];
        grid1->setRowTexts(i + 1, l.celulas);
        if (edita) lidos_.insert(codigoDaCelula(l.celulas.at(kCodigoTbpcusto - 1)), l.celulas);
        grid1->setBackColor(i + 1, kVendaTbpcusto, l.promocao ? kAmareloTbpcusto : kBranco);
        // The promotion price is not the product's sale price: it is shown, never written.
        if (l.promocao && edita) grid1->setCellLocked(i + 1, kVendaTbpcusto, true);
    }
    grid1->setRowTexts(n + 2, linhaTotaisPosicao(g.custo, g.venda, listagem));
    if (edita)
        for (int r = n + 1; r <= n + 2; ++r)
            for (int c : {kDescricaoTbpcusto, kCustoTbpcusto, kVendaTbpcusto, kQuantidadeTbpcusto})
                grid1->setCellLocked(r, c, true);
    grid1->setEditable(edita);
    // A double click opens the product record: cells are edited by typing, F2 or a click on
    // the active cell.
    if (edita)
        grid1->setEditTriggers(QAbstractItemView::EditKeyPressed |
                               QAbstractItemView::AnyKeyPressed |
                               QAbstractItemView::SelectedClicked);
}

void tbpcusto::linhaTotaisGrupo(const QString& texto, const GrupoPosicao& g,
                                ListagemPosicao listagem) {
    grid2->appendRow({texto, g.custo.toString(2), g.venda.toString(2),
                      (g.venda - g.custo).toString(2),
                      percentualPosicao(g.custo, g.venda, listagem)});
    linhaTotaisMostrada_ = grid2->maxRows();
}

void tbpcusto::totalGeral(Money custo, Money venda) {
    grid2->appendRow({});
    grid2->appendRow(
        {QString(), custo.toString(2), venda.toString(2), (venda - custo).toString(2)});
    linhaTotalGeral_ = grid2->maxRows();
}

void tbpcusto::listarGrupo(Database& db, const OrigemPosicao& origem, ListagemPosicao listagem) {
    const GrupoPosicao g =
        listarGrupoPosicao(db, origem, Combo1->currentText(), listagem, filtros());
    mostrarGrupo(g, listagem);
    linhaTotaisGrupo(Combo1->currentText(), g, listagem);
}

void tbpcusto::listarJuntos(Database& db, const OrigemPosicao& origem, ListagemPosicao listagem) {
    Combo1->setCurrentIndex(0);
    const GrupoPosicao g = listarJuntosPosicao(db, origem, listagem, filtros());
    mostrarGrupo(g, listagem);
    if (g.lidos > 0) linhaTotaisGrupo(Combo1->currentText(), g, listagem);
    totalGeral(g.custo, g.venda);
}

void tbpcusto::listarTodos(Database& db, const OrigemPosicao& origem, ListagemPosicao listagem) {
    const QStringList lista = grupos();
    // The totals follow the list; the grid keeps the last group of the list that has products.
    std::vector<std::optional<GrupoPosicao>> porGrupo(std::size_t(lista.size()));
    {
        LeitorGruposPosicao leitor(db, origem, lista, listagem, filtros());
        GrupoPosicao g;
        int ultimo = -1;
        while (leitor.proximo(g)) {
            const int i = int(lista.indexOf(g.grupo));
            if (i < 0) continue;
            // Only the rows of the last group so far are kept.
            if (i < ultimo) {
                std::vector<LinhaPosicao>().swap(g.linhas);
            } else {
                if (ultimo >= 0 && porGrupo[std::size_t(ultimo)])
                    std::vector<LinhaPosicao>().swap(porGrupo[std::size_t(ultimo)]->linhas);
                ultimo = i;
            }
            porGrupo[std::size_t(i)] = std::move(g);
        }
    }
    Money custo;
    Money venda;
    for (std::size_t i = 0; i < porGrupo.size(); ++i) {
        if (!porGrupo[i]) continue;
        GrupoPosicao& g = *porGrupo[i];
        linhaTotaisGrupo(g.grupo, g, listagem);
        custo += g.custo;
        venda += g.venda;
    }
    for (auto i = porGrupo.rbegin(); i != porGrupo.rend(); ++i) {
        if (!*i) continue;
        mostrarGrupo(**i, listagem);
        break;
    }
    totalGeral(custo, venda);
    Combo1->setCurrentIndex(Combo1->count() - 1);
}

void tbpcusto::ler() {
    Ampulheta ampulheta;
    limpar();
    editavel_ = true;
    const OrigemPosicao agora;
    try {
        const QString entrada = Combo1->currentText();
        if (entrada == kTodos)
            lertodos();
        else if (entrada == kTodosJuntos)
            listarJuntos(app_.mercado(), agora, ListagemPosicao::JuntosData);
        else
            listarGrupo(app_.mercado(), agora, ListagemPosicao::GrupoAtual);
    } catch (const DbError& e) {
        limpar();
        erro(e.message());
    }
}

void tbpcusto::lertodos() {
    Ampulheta ampulheta;
    limpar();
    editavel_ = true;
    try {
        listarTodos(app_.mercado(), OrigemPosicao(), ListagemPosicao::TodosAtual);
    } catch (const DbError& e) {
        limpar();
        erro(e.message());
    }
}

std::optional<QDate> tbpcusto::diaDaListagem() {
    const QDate dia = QDate::fromString(converter_data(Text1->text().trimmed()), kFormatoDia);
    if (dia.isValid()) return dia;
    app_.dialogs().info(QStringLiteral("Preciso de uma data para pesquisar."),
                        QStringLiteral("ATENÇÃO"));
    Text1->setFocus();
    return std::nullopt;
}

void tbpcusto::ler_2() {
    const QString entrada = Combo1->currentText();
    if (entrada == kTodos || entrada == kTodosJuntos) {
        LERTODOS2();
        return;
    }
    const std::optional<QDate> dia = diaDaListagem();
    if (!dia) return;
    Ampulheta ampulheta;
    limpar();
    diaListado_ = dia->toString(kFormatoDia);
    try {
        Database foto;
        // A month without snapshots lists nothing, with zero totals.
        if (abrirFotoEstoque(app_, *dia, foto)) {
            listarGrupo(foto, {*dia}, ListagemPosicao::GrupoData);
        } else {
            mostrarGrupo({}, ListagemPosicao::GrupoData);
            linhaTotaisGrupo(entrada, {}, ListagemPosicao::GrupoData);
        }
    } catch (const DbError& e) {
        limpar();
        erro(e.message());
    }
}

void tbpcusto::LERTODOS2() {
    const std::optional<QDate> dia = diaDaListagem();
    if (!dia) return;
    Ampulheta ampulheta;
    limpar();
    diaListado_ = dia->toString(kFormatoDia);
    const bool juntos = Combo1->currentText() == kTodosJuntos;
    try {
        Database foto;
        if (!abrirFotoEstoque(app_, *dia, foto)) {
            if (juntos)
                Combo1->setCurrentIndex(0);
            else
                Combo1->setCurrentIndex(Combo1->count() - 1);
            totalGeral({}, {});
        } else if (juntos) {
            listarJuntos(foto, {*dia}, ListagemPosicao::JuntosData);
        } else {
            listarTodos(foto, {*dia}, ListagemPosicao::TodosData);
        }
    } catch (const DbError& e) {
        limpar();
        erro(e.message());
    }
}

void tbpcusto::listar() {
    if (Check5->isChecked()) {
        ler();
    } else if (Text1->text().trimmed().isEmpty()) {
        app_.dialogs().info(QStringLiteral("Preciso de uma data para pesquisar."),
                            QStringLiteral("ATENÇÃO"));
        Text1->setFocus();
        return;
    } else {
        ler_2();
    }
    if (Check4->isChecked()) Combo1->setCurrentIndex(0);
    if (grid2->maxRows() > 0) grid2->setActiveCell(grid2->maxRows(), 1);
}

void tbpcusto::imprimir() {
    const QString titulo = QStringLiteral("Situação do estoque em ") +
                           app_.clock().today().toString(kFormatoDia) + QLatin1Char(' ') +
                           Combo1->currentText();
    kv::imprimirgrid(app_, processos_, *grid1, impressaoGrade(kJanelaTbpcusto + "/imprimirgrid"),
                     titulo, destino_);
}

void tbpcusto::imprimirgrid2() {
    ImpressaoGrade cfg = impressaoGrade(kJanelaTbpcusto + "/imprimirgrid2");
    cfg.nome_trabalho = QStringLiteral("Imprimindo");
    const QString titulo = QStringLiteral("Posição final do estoque em ") +
                           app_.clock().today().toString(kFormatoDia) +
                           QStringLiteral(" (Todos os grupos)");
    kv::imprimirgrid(app_, processos_, *grid2, cfg, titulo, destino_);
}

void tbpcusto::p_excell() {
    const QString referencia = Text2->text().trimmed();
    if (referencia.isEmpty()) {
        app_.dialogs().critical(QStringLiteral("Preciso da data do arquivo do excel"),
                                QStringLiteral("Pellaro Sistemas"));
        Text2->setFocus();
        return;
    }
    const MembroExcel membro = membroExcel(kJanelaTbpcusto + "/p_excell", app_.state);
    ExportacaoExcel exportacao;
    exportacao.pasta = membro.pasta;
    exportacao.apagar_anteriores = membro.apagar_anteriores;
    exportacao.mostrar_pronto = membro.mostrar_pronto;
    exportacao.nome_arquivo = referencia.left(2) + referencia.mid(3, 2) + referencia.right(4) +
                              QLatin1Char('_') + app_.state.item(1);

    limpar();
    Money custo;
    Money venda;
    std::optional<LeitorGruposPosicao> leitor;
    QString falha;
    try {
        const QStringList lista = grupos();
        const QSet<QString> comProdutos = gruposComProdutos(app_.mercado());
        leitor.emplace(app_.mercado(), OrigemPosicao(), lista, ListagemPosicao::Excel, filtros());
        for (const QString& grupo : lista) {
            if (!comProdutos.contains(grupo)) continue;
            // Each sheet lists its group when the workbook reaches it: the grid holds one
            // group at a time, and the rows are read once, in the order of the sheets.
            auto linhas = [this, grupo, &leitor, &custo, &venda, &falha]() {
                GrupoPosicao g;
                try {
                    while (leitor->proximo(g))
                        if (g.grupo == grupo) break;
                } catch (const DbError& e) {
                    falha = e.message();
                    return 0;
                }
                if (g.grupo != grupo) return 0;
                Combo1->setCurrentText(grupo);
                mostrarGrupo(g, ListagemPosicao::Excel);
                linhaTotaisGrupo(grupo, g, ListagemPosicao::Excel);
                custo += g.custo;
                venda += g.venda;
                return grid1->maxRows();
            };
            auto celula = [this](int linha, int coluna) { return grid1->text(linha, coluna); };
            exportacao.planilhas << PlanilhaExcel{grupo, membro.colunas, linhas, celula};
        }
    } catch (const DbError& e) {
        limpar();
        erro(e.message());
        return;
    }
    const ResultadoExcel r = kv::p_excell(exportacao, app_.paths(), app_.dialogs(), processos_);
    leitor.reset();
    if (!falha.isEmpty())
        erro(falha);
    else if (r.ok)
        totalGeral(custo, venda);
}

void tbpcusto::trocarQuantidades() {
    if (app_.state.nivel_operador != 2 || !podeGravarFicha(app_.state)) return;
    // A quantity left as typed after its refusal replaces nothing: the listing reads first.
    std::vector<QuantidadeListada> linhas;
    const int produtos = grid1->maxRows() - 2;
    linhas.reserve(std::size_t(std::max(produtos, 0)));
    for (int l = 1; l <= produtos; ++l) {
        const NumeroDigitado n = calcularQuantidade(grid1->text(l, kQuantidadeTbpcusto));
        if (!n.ok()) {
            grid1->setActiveCell(l, kQuantidadeTbpcusto);
            app_.dialogs().warning(QStringLiteral("Na linha %1, %2").arg(l).arg(n.erro));
            return;
        }
        linhas.push_back({codigoDaCelula(grid1->text(l, kCodigoTbpcusto)), n.valor});
    }
    const QString& dia = diaListado_;
    Dialogs& d = app_.dialogs();
    const QString titulo = QStringLiteral("Pellaro Sistemas");
    if (!d.ask(QStringLiteral("Atenção, as quantidades atuais do estoque serão trocadas pelas "
                              "quantidades encontradas na listagem acima de ") +
                   dia +
                   QStringLiteral(", e NÃO poderão ser mais recuperadas. Deseja fazê-lo assim "
                                  "mesmo?"),
               titulo, Dialogs::Icon::Critical, Dialogs::Answer::No))
        return;
    if (!d.ask(QStringLiteral("Última chance de desistir de mudar as quantidades do estoque ATUAL "
                              "pelas quantidades encontradas em ") +
                   dia + QStringLiteral(", quer continuar?"),
               titulo, Dialogs::Icon::Critical, Dialogs::Answer::No))
        return;
    ResultadoTroca r;
    {
        Ampulheta ampulheta;
        r = kv::trocarQuantidades(app_, linhas);
    }
    if (!r.ok) erro(r.erro);
}

void tbpcusto::alterar() {
    const int linha = grid1->activeRow();
    if (linha < 1 || grid1->text(linha, kCodigoTbpcusto).isEmpty()) return;
    aguarde& progresso = janelaAguarde(app_);
    {
        Ampulheta ampulheta;
        progresso.show();
    }
    abrir_ficha_produto(app_, kJanelaTbpcusto, grid1->text(linha, kCodigoTbpcusto));
    grid1->viewport()->update();
    progresso.hide();
}

void tbpcusto::celulaAlterada(int linha, int coluna) {
    if (!editavel_ || linha < 1 || linha > grid1->maxRows() - 2) return;
    if (coluna != kDescricaoTbpcusto && coluna != kCustoTbpcusto && coluna != kVendaTbpcusto &&
        coluna != kQuantidadeTbpcusto)
        return;
    const QString codigo = codigoDaCelula(grid1->text(linha, kCodigoTbpcusto));
    QStringList& lidos = lidos_[codigo];
    lidos.resize(kQuantidadeTbpcusto);
    QString& lido = lidos[coluna - 1];
    const QString texto = grid1->text(linha, coluna);
    const ResultadoEdicaoPosicao r =
        gravarCelulaPosicao(app_, codigo, CampoPosicao(coluna), texto, lido);
    switch (r.desfecho) {
    case DesfechoEdicaoPosicao::Recusado:
        app_.dialogs().warning(r.erro);
        return;
    case DesfechoEdicaoPosicao::Erro:
        if (!r.erro.isEmpty()) erro(r.erro);
        return;
    case DesfechoEdicaoPosicao::NaoAchado:
        app_.dialogs().warning(mensagemProdutoExcluido(codigo));
        return;
    case DesfechoEdicaoPosicao::Alterado:
        // The cell shows what the product holds now, read inside the refused save.
        app_.dialogs().warning(mensagemOutraMaquina());
        grid1->setText(linha, coluna, r.valor);
        lido = r.valor;
        break;
    case DesfechoEdicaoPosicao::SemDireito:
        return;
    case DesfechoEdicaoPosicao::Gravado:
    case DesfechoEdicaoPosicao::Igual:
        lido = r.valor.isEmpty() ? texto : r.valor;
        break;
    }
    if (coluna != kDescricaoTbpcusto && !r.valor.isEmpty()) grid1->setText(linha, coluna, r.valor);
    if (coluna != kDescricaoTbpcusto) {
        recalcularLinha(linha);
        recalcularTotais();
    }
}

void tbpcusto::recalcularLinha(int linha) {
    const Money custo = Money::readNumber(grid1->text(linha, kCustoTbpcusto)).rounded(2);
    const Money venda = Money::readNumber(grid1->text(linha, kVendaTbpcusto)).rounded(2);
    const double quantidade = valorNumerico(grid1->text(linha, kQuantidadeTbpcusto));
    const Money totalCusto = custo.times(quantidade);
    const Money totalVenda = venda.times(quantidade);
    grid1->setRowTexts(linha,
                       {totalCusto.rounded(2).toString(2), totalVenda.rounded(2).toString(2),
                        (totalVenda - totalCusto).toString(2),
                        percentualPosicao(totalCusto.rounded(2), totalVenda.rounded(2), listagem_)},
                       kTotalCustoTbpcusto);
}

void tbpcusto::recalcularTotais() {
    const int produtos = grid1->maxRows() - 2;
    Money custo;
    Money venda;
    for (int l = 1; l <= produtos; ++l) {
        custo += Money::readNumber(grid1->text(l, kTotalCustoTbpcusto));
        venda += Money::readNumber(grid1->text(l, kTotalCustoTbpcusto + 1));
    }
    grid1->setRowTexts(produtos + 2, linhaTotaisPosicao(custo, venda, listagem_));
    // The totals grid, printed as the stock's final position, keeps agreeing with the rows.
    if (linhaTotaisMostrada_ < 1) return;
    const auto valor = [this](int linha, int coluna) {
        return Money::readNumber(grid2->text(linha, coluna));
    };
    const Money custoAntes = valor(linhaTotaisMostrada_, 2);
    const Money vendaAntes = valor(linhaTotaisMostrada_, 3);
    grid2->setRowTexts(linhaTotaisMostrada_,
                       {custo.toString(2), venda.toString(2), (venda - custo).toString(2),
                        percentualPosicao(custo, venda, listagem_)},
                       2);
    if (linhaTotalGeral_ < 1) return;
    const Money custoGeral = valor(linhaTotalGeral_, 2) + custo - custoAntes;
    const Money vendaGeral = valor(linhaTotalGeral_, 3) + venda - vendaAntes;
    grid2->setRowTexts(
        linhaTotalGeral_,
        {custoGeral.toString(2), vendaGeral.toString(2), (vendaGeral - custoGeral).toString(2)}, 2);
}

bool tbpcusto::eventFilter(QObject* objeto, QEvent* evento) {
    if ((objeto == Text1 || objeto == Text2) && evento->type() == QEvent::FocusOut) {
        auto* caixaData = static_cast<QLineEdit*>(objeto);
        converterDataDaCaixa(app_.dialogs(), caixaData);
    } else if (objeto == grid1 && evento->type() == QEvent::KeyPress &&
               grid1->activeCol() == kDescricaoTbpcusto) {
        // In the description column a typed character finds the first description that
        // begins with it; the description is edited with F2 or a click on the active cell
        // (an open editor takes the keys itself).
        const QString tecla = static_cast<QKeyEvent*>(evento)->text();
        if (tecla.size() == 1 && tecla.at(0).isPrint()) {
            for (int r = 1; r <= grid1->maxRows(); ++r) {
                if (grid1->text(r, kDescricaoTbpcusto).startsWith(tecla, Qt::CaseSensitive)) {
                    grid1->setActiveCell(r, kCodigoTbpcusto);
                    break;
                }
            }
            return true;
        }
    }
    return QWidget::eventFilter(objeto, evento);
}

void tbpcusto::closeEvent(QCloseEvent* evento) {
    evento->accept();
    app_.windows().show(QStringLiteral("Estoque"));
    app_.windows().unload(QStringLiteral("aguarde"));
    app_.windows().unload(kJanelaTbpcusto);
}

} // namespace kv
