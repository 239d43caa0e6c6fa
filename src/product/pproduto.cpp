#include "product/pproduto.h"

#include "common/handover.h"
#include "platform/controles.h"
#include "platform/db.h"
#include "platform/grid.h"
#include "product/ficha_interno.h"
#include "product/grade_cartaz.h"
#include "product/pproduto_dados.h"
#include "startup/app.h"
#include "startup/preferences.h"
#include "startup/utilities.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

namespace kv {

namespace {

const QString kJanelaPproduto = QStringLiteral("pproduto");

} // namespace

pproduto::pproduto(App& app, ProcessRunner& processos, EtiquetasServico& etiquetas, QWidget* parent)
    : QWidget(parent), app_(app), etiquetas_(etiquetas), processos_(processos) {
    setObjectName(kJanelaPproduto);
    construirTela();

    connect(SSTab1, &QTabWidget::currentChanged, this, &pproduto::SSTab1_Click);
    connect(Check4, &QCheckBox::clicked, this, &pproduto::Check4_Click);
    connect(Check2, &QCheckBox::clicked, this, &pproduto::Check2_Click);
    connect(Check6, &QCheckBox::clicked, this, &pproduto::aplicarDireitos);
    connect(List1, &QListWidget::currentRowChanged, this, &pproduto::clicado);
    connect(Command23, &QPushButton::clicked, this, &pproduto::soOGrupo);
    connect(Command21, &QPushButton::clicked, this, &pproduto::desteFornecedor);
    connect(novapesquisa, &QPushButton::clicked, this, &pproduto::novaPesquisa);
    for (int i = 0; i < 2; ++i) {
        connect(OUTRO[i], &QPushButton::clicked, this, [this, i] { OUTRO_Click(i); });
        connect(Command7[i], &QPushButton::clicked, this, [this, i] { Command7_Click(i); });
        connect(Command5[i], &QPushButton::clicked, this, [this, i] { Command5_Click(i); });
        connect(Command27[i], &QPushButton::clicked, this, [this, i] { Command27_Click(i); });
    }
    for (int i : {0, 1, 3, 4})
        connect(Command1[i], &QPushButton::clicked, this, [this, i] { Command1_Click(i); });
    connect(Command3, &QPushButton::clicked, this, &pproduto::desativar);
    connect(Command30, &QPushButton::clicked, this, &pproduto::Command30_Click);
    connect(Command25, &QPushButton::clicked, this, [this] { abrirNcm(OrigemNcm::Ficha); });
    connect(UltVendas, &QRadioButton::clicked, this, &pproduto::preencherVendidos);
    connect(UltDias, &QRadioButton::clicked, this, &pproduto::preencherVendidos);
    connect(Text1[2], &QLineEdit::textChanged, this,
            [this](const QString& t) { Label25->setNum(40 - static_cast<int>(t.size())); });
    connect(Text1[11], &QLineEdit::textChanged, this,
            [this](const QString& t) { Label26->setNum(20 - static_cast<int>(t.size())); });

    Form_Load();
}

pproduto::~pproduto() {
    // The grids it watches outlive this part of the window and still send events as they go.
    delete filtroComposicao_;
}

void pproduto::Form_Load() {
    RunState& s = app_.state;
    Database& db = app_.mercado();
    // A failing step is written to the error log with its number and skipped.
    const auto passo = [this](int numero, auto&& f) {
        try {
            f();
        } catch (const std::exception& e) {
            registrarErroBrindo(app_.paths(), app_.clock().now(), numero,
                                QString::fromUtf8(e.what()), kJanelaPproduto);
        }
    };

    const bool dividido = s.item(28) == QLatin1String("S");
    for (int i : {22, 23}) {
        Text1[i]->setVisible(dividido);
        rotulos_[i]->setVisible(dividido);
    }

    passo(5, [&] { carregarGradeCartaz(db, *GRID_CARTAZ); });

    passo(6, [&] {
        // A count below 1, or beyond what the box and its grid take, becomes the default and is
        // stored.
        const auto contagem = [&](const QString& rotina, int padrao) {
            return QString::number(ler_contagem_padronizacao(db, rotina, s.nome_operador, padrao));
        };
        Text13->setText(contagem(QStringLiteral("GRID_VENDIDOS"), 20));
        Text14->setText(contagem(QStringLiteral("GRID1"), 11));
    });

    passo(9, [&] {
        const QString legenda = legendaAliquotas(db, QStringLiteral("="));
        Text1[6]->setToolTip(
            legenda.isEmpty() ? QString()
                              : (QStringLiteral("ALÍQ.USAR Nº DE 1 A 12    ") + legenda).trimmed());
    });

    aplicarDireitos();

    passo(11, [&] {
        const bool semPrecos = valorNumerico(lerSemPrecos(app_.paths())) == 1;
        if (Check4->isChecked() != semPrecos) {
            Check4->setChecked(semPrecos);
            Check4_Click();
        }
    });

    passo(13, [&] { prepararListasLote(); });

    GRID_PRECOS_ESPECIAIS->setVisible(s.itemSim(12) && s.nivel_operador > 0);

    QStringList unidades;
    for (const QString& u : s.unidades_validas) {
        if (u.trimmed().isEmpty() || unidades.size() == 20) break;
        unidades << u;
    }
    Text1[5]->setToolTip(unidades.join(QStringLiteral(", ")));

    const bool clienteMais = s.itemSim(104);
    Text1[27]->setVisible(clienteMais);
    rotulos_[27]->setVisible(clienteMais);
    LIMPAR();
}

void pproduto::showEvent(QShowEvent* evento) {
    QWidget::showEvent(evento);
    if (!evento->spontaneous()) Form_Activate();
}

bool pproduto::event(QEvent* evento) {
    // A caller that hands a product or a search to the window while it is open already.
    const RunState& s = app_.state;
    if (evento->type() == QEvent::WindowActivate &&
        ((s.modo_abertura == 1 && !s.codigo_para_ficha.isEmpty()) ||
         (!s.descricao_pesquisa.isEmpty() && s.origem_pesquisa == QLatin1String("NFENTRAUTO"))))
        Form_Activate();
    return QWidget::event(evento);
}

void pproduto::Form_Activate() {
    RunState& s = app_.state;
    Database& db = app_.mercado();
    Label28->setText(QStringLiteral("hoje: ") +
                     app_.clock().today().toString(QStringLiteral("dd/MM/yy")));
    selecionarUltVendas();

    // Back from an invoice viewer the record opened itself: nothing to do.
    if (s.modo_abertura == 2) {
        s.modo_abertura = 0;
        return;
    }

    try {
        const QString v = ler_padronizacao(db, kJanelaPproduto + QStringLiteral("/Check4"),
                                           s.nome_operador, QStringLiteral("0"));
        const QSignalBlocker bloqueio(Check4);
        Check4->setChecked(valorNumerico(v) == 1);
        for (Grid* g : {grid1, grid2, grid3})
            g->setVisible(!Check4->isChecked());
        Text1[6]->setToolTip(legendaAliquotas(db, QStringLiteral("-")));
    } catch (const DbError&) {
        // The preference and the legend only help; the record works without them.
    }
    Text1[11]->setToolTip(QStringLiteral("Máx. de %1 dígitos").arg(s.tamanho_max_codigo));
    s.flag_ncm = 0;
    try {
        preencherMotivos();
        prepararSazonalidades();
    } catch (const DbError&) {
        // Without reasons or seasons the record still loads and saves products.
    }
    sincronizar_lista = -1;

    preencherImpressorasEtiqueta();
    prepararBotoesEtiqueta();

    const bool semDivisao = s.item(28) == QLatin1String("N");
    for (int i : {22, 23}) {
        Text1[i]->setEnabled(!semDivisao);
        Text1[i]->setStyleSheet(semDivisao ? QStringLiteral("background-color: cyan") : QString());
    }
    Text1[0]->setMaxLength(13);
    Text1[11]->setMaxLength(s.tamanho_max_codigo);

    s.modo_pesquisa = 0;
    LERCOMBO();

    if (s.modo_abertura == 1) {
        chamador_ = s.form_chamador;
        // The listing's code is looked up as if the operator had typed it.
        entrarCampo(0);
        Text1[0]->setText(s.codigo_grade_fixo);
        pesquisarCodigoDoCampo();
    }
    aplicarDireitos();

    if (!s.descricao_pesquisa.isEmpty() && s.origem_pesquisa == QLatin1String("NFENTRAUTO")) {
        Text1[2]->setText(s.descricao_pesquisa);
        s.descricao_pesquisa.clear();
        s.origem_pesquisa.clear();
        pesquisarDescricao();
    } else if (s.modo_abertura == 1) {
        Text1[2]->setFocus(Qt::OtherFocusReason);
    } else {
        Text1[0]->setFocus(Qt::OtherFocusReason);
    }
}

void pproduto::aplicarDireitos() {
    const RunState& s = app_.state;
    const bool somenteLeitura = fichaSomenteLeitura(s);
    const bool grava = podeGravarFicha(s);
    const bool exclui = podeExcluirFicha(s);
    Command1[0]->setEnabled(grava);
    Command1[4]->setEnabled(grava);
    Command1[1]->setEnabled(exclui);
    Command3->setEnabled(exclui);
    Command1[2]->setEnabled(s.nivel_operador != 0 && !somenteLeitura);
    Command1[3]->setEnabled(!somenteLeitura);
    Command18->setEnabled(grava);
    // Seasons are stored as soon as the list is left.
    List4->setEnabled(grava);
    Command22[1]->setEnabled(grava);
    // The workbench tabs' writers.
    for (QPushButton* b : {Command8[1], Command10[1], Command11[2], Command13, Command20[1],
                           Command24[2], Command40[2]})
        b->setEnabled(grava);
    // The label button saves the product as well.
    const bool semImpressora = s.item(29).trimmed().isEmpty();
    Command5[0]->setEnabled(grava && !semImpressora);
    // Off for want of a label printer, the label buttons say so where the operator points.
    for (QPushButton* b : Command5)
        b->setToolTip(semImpressora ? QString::fromUtf8(kSemImpressoraEtiquetas) : QString());
    for (QWidget* w : std::initializer_list<QWidget*>{Text13, Text14, Check4})
        w->setEnabled(!somenteLeitura);
}

void pproduto::prepararBotoesEtiqueta() {
    const QString item = app_.item(29);
    if (item.trimmed().isEmpty()) {
        Command5[1]->setEnabled(false);
    } else {
        Command5[0]->setVisible(true);
        Command5[1]->setEnabled(true);
        if (item.contains(QLatin1Char('2'))) {
            Command5[1]->setText(QStringLiteral("Imprimir agora"));
            Command5[1]->setVisible(false);
        }
        if (item.contains(QLatin1Char('1'))) {
            Command5[1]->setVisible(true);
            Command5[1]->setText(QStringLiteral("Iniciar Etiq."));
        }
        if (item.contains(QLatin1Char('3')) || item.contains(QLatin1Char('4')))
            Command5[1]->setVisible(false);
    }
    aplicarDireitos();
}

void pproduto::preencherImpressorasEtiqueta() {
    Combo3->clear();
    Combo3->addItems(app_.impressoras().disponiveis());
    const QStringList termica =
        readTextFile(app_.paths().resolve(QStringLiteral("C:\\TVL\\TERMICA.DAD")));
    Combo3->setCurrentIndex(termica.isEmpty() ? -1 : Combo3->findText(termica.first().trimmed()));
}

void pproduto::LERCOMBO() {
    for (QComboBox* c : Combo1)
        c->clear();
    QStringList grupos;
    try {
        Database& db = app_.mercado();
        Combo1[0]->addItems(listaFornecedores(db));
        Combo1[1]->addItem(QStringLiteral(" "));
        grupos = listaGrupos(db);
        Combo1[1]->addItems(grupos);
    } catch (const DbError&) {
        // Lists left empty: the record still shows and saves its fields.
    }
    for (QComboBox* c : Combo1)
        c->setCurrentIndex(-1);
    preencherGruposCompostos(grupos);
    preencherGruposLimites(grupos);
}

void pproduto::SSTab1_Click(int aba) {
    if (fichaSomenteLeitura(app_.state) && aba != 0) {
        SSTab1->setCurrentIndex(0);
        return;
    }
    if (aba == 0) selecionarUltVendas();
    if (aba == 1) entrarAbaLote();
    if (aba == 2) entrarAbaTroca();
    if (aba == 3) encarte();
    if (aba == 4) entrarAbaEncarte();
    if (aba == 6) entrarAbaDiversos();
    if (aba == 9) carregarNcm();
    if (aba == 4 || aba == 5 || aba >= 7) atualizarFile1();
}

void pproduto::Check4_Click() {
    RunState& s = app_.state;
    try {
        gravar_padronizacao(app_.mercado(), kJanelaPproduto + QStringLiteral("/Check4"),
                            s.nome_operador,
                            Check4->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    } catch (const DbError& e) {
        app_.dialogs().critical(QStringLiteral("Ocorreu o erro: ") + e.message());
    }
    for (Grid* g : {grid1, grid2, grid3})
        g->setVisible(!Check4->isChecked());
}

bool pproduto::eventFilter(QObject* objeto, QEvent* evento) {
    const QEvent::Type tipo = evento->type();
    if (tipo == QEvent::FocusIn || tipo == QEvent::FocusOut) {
        // Focus that comes and goes with the window's activation is no entry into a field.
        if (!focoDoOperador(evento) || devolvendoFoco_) return QWidget::eventFilter(objeto, evento);
    }
    for (int i = 0; i < static_cast<int>(Text1.size()); ++i) {
        if (objeto != Text1[i] || !Text1[i]) continue;
        switch (tipo) {
        case QEvent::FocusIn:
            Text1[i]->setStyleSheet(QStringLiteral("background-color: yellow"));
            entrarCampo(i);
            break;
        case QEvent::FocusOut:
            Text1[i]->setStyleSheet(QString());
            sairCampo(i);
            break;
        case QEvent::KeyPress:
            if (teclaAbaixo(i, static_cast<QKeyEvent*>(evento)) ||
                teclaPressionada(i, static_cast<QKeyEvent*>(evento)))
                return true;
            break;
        case QEvent::KeyRelease:
            teclaSolta(i, static_cast<QKeyEvent*>(evento));
            break;
        default:
            break;
        }
        return QWidget::eventFilter(objeto, evento);
    }
    if (tipo == QEvent::KeyPress && (objeto == Text15 || objeto == List7) &&
        teclaNcm(objeto, static_cast<QKeyEvent*>(evento)))
        return true;
    if (objeto == List4 && (tipo == QEvent::FocusIn || tipo == QEvent::FocusOut)) {
        List4->setStyleSheet(tipo == QEvent::FocusIn ? QStringLiteral("background-color: yellow")
                                                     : QString());
        if (tipo == QEvent::FocusOut) List4_Sair();
    }
    if (tipo == QEvent::FocusOut) {
        if (objeto == Combo1[0] || objeto == Combo1[1])
            Combo1_Sair(objeto == Combo1[0] ? 0 : 1);
        else if (objeto == Text13)
            numeroDigitado(Text13, regraVista(Text13));
        else if (objeto == Text14 && Text14->isEnabled()) {
            // The count is the operator's standard from now on; one refused is not stored.
            if (const auto n = numeroDigitado(Text14, regraVista(Text14))) try {
                    gravar_padronizacao(app_.mercado(), QStringLiteral("GRID1"),
                                        app_.state.nome_operador, QString::number(n->inteiro()));
                } catch (const DbError& e) {
                    app_.dialogs().critical(QStringLiteral("Ocorreu o erro: ") + e.message());
                }
        } else if (objeto == GRID_IMPOSTO)
            aplicarDireitos();
    }
    return QWidget::eventFilter(objeto, evento);
}

void pproduto::aoDescarregar() {
    if (descarregado_) return;
    descarregado_ = true;
    RunState& s = app_.state;
    // A label document left open by the label routines goes to the printer now.
    if (s.resposta_sim_nao == 100) etiquetas_.encerrarDocumento();
    s.resposta_sim_nao = 0;
    s.retorno_cadastro = 0;
    if (tag_.isEmpty() && s.modo_abertura == 0) app_.windows().show(QStringLiteral("Estoque"));
    s.modo_abertura = 0;
    app_.windows().unload(QStringLiteral("aguarde"));
}

void pproduto::closeEvent(QCloseEvent* evento) {
    aoDescarregar();
    evento->accept();
    app_.windows().unload(kJanelaPproduto);
}

void pproduto::fechar() {
    close();
}

void pproduto::retorno() {
    if (!chamador_.isEmpty()) app_.state.form_chamador = chamador_;
    aoDescarregar();
    kv::retorno(app_, kJanelaPproduto);
}

} // namespace kv
