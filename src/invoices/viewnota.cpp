#include "invoices/viewnota.h"

#include "common/imprimirgrid.h"
#include "common/ver_nota.h"
#include "platform/ampulheta.h"
#include "platform/db.h"
#include "platform/pesquisa_texto.h"
#include "startup/app.h"
#include "startup/utilities.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kv {

namespace {

const QColor kVerde(0, 255, 0);
constexpr int kColunaValor = 5;
constexpr int kColunaCnpj = 8;

} // namespace

JanelaListaNotas::JanelaListaNotas(App& app, ProcessRunner& processos, const QString& nome,
                                   const QString& rotuloPeriodo, const QString& rotuloOperador,
                                   const QString& rotuloCnpj, QWidget* parent)
    : Listagem(app, processos, nome, parent) {
    QHBoxLayout* filtros = areaFiltros();
    const QStringList rotulos{rotuloPeriodo, QStringLiteral("até"),
                              QStringLiteral("Fornecedor....")};
    for (int i = 0; i < 3; ++i) {
        filtros->addWidget(new QLabel(rotulos.at(i), this));
        Text1[i] = new QLineEdit(this);
        Text1[i]->setObjectName(QStringLiteral("Text1(%1)").arg(i));
        filtros->addWidget(Text1[i], i == 2 ? 2 : 0);
    }
    for (QLineEdit* data : {Text1[0], Text1[1]}) {
        data->setMaxLength(10);
        connect(data, &QLineEdit::editingFinished, this, [this, data] {
            if (!data->text().isEmpty()) converterDataDaCaixa(app_.dialogs(), data);
        });
    }
    Text1[2]->setText(QStringLiteral("(Todos)"));
    Combo1 = new QComboBox(this);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    filtros->addWidget(Combo1, 1);
    preencherGrupos();

    // The base's hint names the product record; here a line opens its invoice.
    setAbreFicha(false);
    setColunaDescricao(0);
    QVBoxLayout* principal = layoutPrincipal();
    principal->insertWidget(principal->indexOf(grid1) - 1, dicaAbrirNota(this));
    definirColunas({QStringLiteral("Data"), QStringLiteral("Fornecedor"),
                    QStringLiteral("Nt.Fiscal"), QStringLiteral("Série"),
                    QStringLiteral("Valor R$"), rotuloOperador, QStringLiteral("Observação"),
                    rotuloCnpj},
                   {80, 220, 80, 45, 80, 110, 160, 130});
    grid1->setColAlignment(kColunaValor, Qt::AlignRight | Qt::AlignVCenter);
    connect(grid1, &Grid::cellDoubleClicked, this, [this](int linha, int) {
        if (linha > 0) remontar(*grid1, linha);
    });

    grid2 = new Grid(this);
    grid2->setObjectName(QStringLiteral("grid2"));
    grid2->setSortOnHeadingClick(false);
    grid2->horizontalHeader()->hide();
    grid2->setMaxRows(1);
    grid2->setFixedHeight(grid2->verticalHeader()->defaultSectionSize() + 2 * grid2->frameWidth() +
                          4);
    principal->insertWidget(principal->indexOf(grid1) + 1, grid2);

    QPushButton* listar = botaoReconstruir();
    listar->setText(QStringLiteral("&Listar"));
    listar->setObjectName(QStringLiteral("Command2"));
    QPushButton* imprimir = botaoImprimir();
    imprimir->setObjectName(QStringLiteral("Command1"));
    imprimir->setToolTip(QStringLiteral("Impressão de toda a tabela"));
    botaoSair()->setObjectName(QStringLiteral("Command3"));
}

QLabel* JanelaListaNotas::dicaAbrirNota(QWidget* parent) {
    auto* dica = new QLabel(
        QStringLiteral("Duplo clique na linha desejada para abrir a nota fiscal"), parent);
    dica->setAlignment(Qt::AlignCenter);
    dica->setStyleSheet(QStringLiteral("background-color: #FFFF00; color: #000000; padding: 2px;"));
    return dica;
}

QVBoxLayout* JanelaListaNotas::layoutPrincipal() const {
    return qobject_cast<QVBoxLayout*>(layout());
}

void JanelaListaNotas::preencherGrupos() {
    Combo1->addItem(QStringLiteral("(Escolha o Grupo)"));
    try {
        Combo1->addItems(
            app_.mercado().textos(QStringLiteral("SELECT DESCRICAO FROM GRUPOS ORDER BY ") +
                                  ordemTexto(QStringLiteral("DESCRICAO"))));
    } catch (const DbError& e) {
        app_.dialogs().critical(QStringLiteral("Ocorreu o erro: ") + e.message());
    }
    Combo1->setCurrentIndex(0);
}

bool JanelaListaNotas::lerFiltro() {
    QString datas[2];
    for (int i = 0; i < 2; ++i) {
        datas[i] = converter_data(Text1[i]->text().trimmed());
        Text1[i]->setText(datas[i]);
    }
    if (datas[0].isEmpty() || datas[1].isEmpty()) {
        app_.dialogs().warning(QStringLiteral("Digite uma data!"), kTituloPellaro);
        Text1[0]->clear();
        Text1[0]->setFocus();
        return false;
    }
    filtro_.inicio = dataParaConsulta(datas[0]);
    filtro_.fim = dataParaConsulta(datas[1]);
    filtro_.fornecedor = Text1[2]->text();
    filtro_.grupo = Combo1->currentIndex() > 0 ? Combo1->currentText() : QString();
    periodo_ = QStringLiteral("Período:") + datas[0] + QStringLiteral(" a ") + datas[1];
    return true;
}

void JanelaListaNotas::relendo() {
    if (lerFiltro()) listar();
}

void JanelaListaNotas::reconstruirListagem() {
    if (!lerFiltro()) return;
    listar();
    grid1->setFocus();
}

void JanelaListaNotas::listar() {
    periodoListado_ = periodo_;
    bonificacoesListadas_ = somarBonificacoes();
    leitor_.emplace(lista(), bonificacoesListadas_);
    Listagem::relendo();
    for (int linha : leitor_->verdes())
        grid1->setBackColor(linha, kColunaValor, kVerde);
    total_ = leitor_->total();
    leitor_.reset();
    mostrarTotal(total_);
}

Listagem::Consulta JanelaListaNotas::consulta() {
    const ConsultaNotas c = consultaNotas(lista(), filtro_);
    return {c.sql, c.parametros};
}

std::optional<QStringList> JanelaListaNotas::linha(const QSqlQuery& registro) {
    return leitor_->ler(registro);
}

void JanelaListaNotas::imprimir(const Grid& grade, const ImpressaoGrade& cfg,
                                const QString& titulo) {
    kv::imprimirgrid(app_, processos_, grade, cfg, titulo, destinoImpressao());
}

void JanelaListaNotas::imprimirgrid() {
    // Two lines under the list, the total on the last; the CNPJ column stays off the paper.
    const int linhas = grid1->maxRows();
    grid1->setMaxRows(linhas + 2);
    grid1->setText(linhas + 2, kColunaValor, total_.toString());
    grid1->setMaxCols(kColunaCnpj - 1);
    imprimir(*grid1, impressaoGrade(nome() + QStringLiteral("/imprimirgrid")), tituloImpressao());
    grid1->setMaxCols(kColunaCnpj);
    grid1->deleteRows(linhas + 1, 2);
    grid1->setMaxRows(linhas);
}

void JanelaListaNotas::remontar(const Grid& grade, int linha) {
    const NotaParaVer nota = &grade == grid1
                                 ? NotaParaVer{grade.text(linha, 2), grade.text(linha, 3),
                                               grade.text(linha, 4), grade.text(linha, kColunaCnpj)}
                                 : NotaParaVer{grade.text(linha, 3), grade.text(linha, 4), {}, {}};
    Ampulheta ampulheta(ampulhetaNoVisualizador_);
    verNota(app_, nota);
}

viewnota::viewnota(App& app, ProcessRunner& processos, QWidget* parent)
    : JanelaListaNotas(app, processos, QStringLiteral("viewnota"), QStringLiteral("Período:"),
                       QStringLiteral("Digitada por"), QStringLiteral("CNPJ"), parent) {
    setWindowTitle(QStringLiteral("Listagem de Notas Fiscais por DATA DE EMISSÃO"));
    ampulhetaNoVisualizador_ = true;
    grid2->setMaxCols(grid1->maxCols());
    for (int c = 1; c <= grid1->maxCols(); ++c)
        grid2->setColWidth(c, grid1->colWidth(c));
    grid2->setColAlignment(kColunaValor, Qt::AlignRight | Qt::AlignVCenter);
    mostrarTotal(Money());
}

void viewnota::mostrarTotal(Money total) {
    grid2->setText(1, kColunaValor, total.toString());
}

QString viewnota::tituloImpressao() const {
    return windowTitle().trimmed();
}

} // namespace kv
