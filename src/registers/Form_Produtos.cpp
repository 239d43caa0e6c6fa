#include "registers/Form_Produtos.h"

#include "product/lote.h"

#include "common/excel_export.h"
#include "platform/ampulheta.h"
#include "platform/controles.h"
#include "platform/db.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/grid.h"
#include "platform/money.h"
#include "platform/numero_digitado.h"
#include "platform/pesquisa_texto.h"
#include "platform/window_registry.h"
#include "product/ficha_produto.h"
#include "product/lote.h"
#include "product/sazonalidade.h"
#include "registers/cadastros.h"
#include "registers/troca_codigo.h"
#include "startup/app.h"
#include "startup/utilities.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QTimer>
#include <algorithm>

namespace kv {

namespace {

const QString kJanelaFormProdutos = QStringLiteral("Form_Produtos");
const QString kTituloFormProdutos = QStringLiteral("TorvaleQX");

// &HC0FFFF with the focus, &HC0FFC0 for the locked stock box (the colours are BGR).
const QColor kAmareloClaroFormProdutos(0xFF, 0xFF, 0xC0);
const QColor kVerdeClaro(0xC0, 0xFF, 0xC0);
const QColor kCianoFormProdutos(0x00, 0xFF, 0xFF);
const QColor kBrancoFormProdutos(0xFF, 0xFF, 0xFF);

// The boxes by what their keys may hold; the others take any key.
bool soDigitos(int i) {
    switch (i) {
    case 0:
    case 15:
    case 16:
    case 17:
    case 18:
    case 22:
    case 23:
    case 25:
    case 27:
        return true;
    default:
        return false;
    }
}
bool comDecimal(int i) {
    return (i >= 3 && i <= 11) || (i >= 19 && i <= 21) || i == 24 || i == 26 || i == 28;
}

void pintarFormProdutos(QWidget* w, const QColor& cor) {
    QPalette p = w->palette();
    p.setColor(QPalette::Base, cor);
    p.setColor(QPalette::Button, cor);
    w->setPalette(p);
}

// Marks the entry a list shows only because the product loaded stores it.
constexpr int kSoDoProduto = Qt::UserRole + 1;

// Chooses the entry equal to the text, blanks around both and letter case aside. A text the list
// lacks (a unit, supplier or group stored by another register) is shown as an entry of its own
// until the next choice, so that a save keeps it instead of another product's choice.
void escolher(QComboBox* lista, const QString& texto, Qt::CaseSensitivity caixa) {
    for (int i = lista->count() - 1; i >= 0; --i)
        if (lista->itemData(i, kSoDoProduto).toBool()) lista->removeItem(i);
    const QString alvo = texto.trimmed();
    for (int i = 0; i < lista->count(); ++i) {
        if (lista->itemText(i).trimmed().compare(alvo, caixa) == 0) {
            lista->setCurrentIndex(i);
            return;
        }
    }
    lista->addItem(alvo);
    lista->setItemData(lista->count() - 1, true, kSoDoProduto);
    lista->setCurrentIndex(lista->count() - 1);
}

void preencherLista(QComboBox* lista, const QString& primeira, const QStringList& nomes) {
    const QSignalBlocker bloqueio(lista);
    lista->clear();
    if (!primeira.isNull()) lista->addItem(primeira);
    lista->addItems(nomes);
    lista->setCurrentIndex(0);
}

} // namespace

Form_Produtos::Form_Produtos(App& app, ProcessRunner& processos, EtiquetasServico& etiquetas,
                             QWidget* parent)
    : QWidget(parent), app_(app), processos_(processos), etiquetas_(etiquetas) {
    construirTela();
    ligarEventos();
    Form_Load();
}

Form_Produtos::~Form_Produtos() = default;

void Form_Produtos::devolverFoco(QWidget* campo) {
    const QScopedValueRollback<bool> guarda(devolvendo_foco_, true);
    campo->setFocus(Qt::OtherFocusReason);
}

void Form_Produtos::showEvent(QShowEvent* evento) {
    QWidget::showEvent(evento);
    Form_Activate();
}

bool Form_Produtos::eventFilter(QObject* objeto, QEvent* evento) {
    if (eventoPesquisa(objeto, evento)) return true;
    const QEvent::Type tipo = evento->type();
    if (objeto == Command1[0] && tipo == QEvent::Move) posicionarFrame5();
    if (objeto == Text3 && tipo == QEvent::KeyPress)
        return filtrar_tecla_numerica(Text3, static_cast<QKeyEvent*>(evento), true);
    if (objeto == grid_sazon) {
        // The season grid opens up under the mouse so that its ticks can be reached.
        if (tipo == QEvent::Enter) grid_sazon->setFixedHeight(pixels(510));
        if (tipo == QEvent::Leave) grid_sazon->setFixedHeight(pixels(285));
        return QWidget::eventFilter(objeto, evento);
    }
    if (tipo == QEvent::FocusIn || tipo == QEvent::FocusOut) {
        // Focus that comes and goes with the window's activation or a list's pop-up is no entry
        // into a box.
        if (!focoDoOperador(evento)) return QWidget::eventFilter(objeto, evento);
    }
    for (int i = 0; i < static_cast<int>(Text1.size()); ++i) {
        if (objeto != Text1[i]) continue;
        if (tipo == QEvent::FocusIn) {
            entrarCampo(i);
        } else if (tipo == QEvent::FocusOut) {
            pintarFormProdutos(Text1[i], kBrancoFormProdutos);
            // The window moving the focus itself is no operator leaving a box.
            if (!devolvendo_foco_) sairCampo(i);
        } else if (tipo == QEvent::KeyPress) {
            if (So_numeros(i, static_cast<QKeyEvent*>(evento))) return true;
        }
        return QWidget::eventFilter(objeto, evento);
    }
    if (objeto == Combo1[0] || objeto == Combo1[1] || objeto == Combo2) {
        auto* lista = static_cast<QWidget*>(objeto);
        if (tipo == QEvent::FocusIn) pintarFormProdutos(lista, kAmareloClaroFormProdutos);
        if (tipo == QEvent::FocusOut) pintarFormProdutos(lista, kBrancoFormProdutos);
    }
    return QWidget::eventFilter(objeto, evento);
}

void Form_Produtos::ligarEventos() {
    for (QLineEdit* t : Text1)
        t->installEventFilter(this);
    for (QComboBox* c : Combo1)
        c->installEventFilter(this);
    grid_sazon->installEventFilter(this);
    // The look-up frame ends where the button row starts, wherever the layout moves it.
    Command1[0]->installEventFilter(this);
    for (int i = 0; i < static_cast<int>(Command1.size()); ++i)
        connect(Command1[i], &QPushButton::clicked, this, [this, i] { Command1_Click(i); });
    connect(Check1, &QCheckBox::toggled, this, [this] { corPromocao(); });

    ligarEventosPesquisa();
    ligarEventosImpostos();
    ligarEventosAjuste();
    ligarEventosPainel();
}

// --- Opening ----------------------------------------------------------------------------------

void Form_Produtos::Form_Load() {
    const bool clienteMais = app_.item(104) == QLatin1String("S");
    Text1[7]->setVisible(clienteMais);
    Label_cliente_mais->setVisible(clienteMais);
    tag_ = QStringLiteral("1");
    definirLargura(9210);
    grid_sazon->setFixedHeight(pixels(285));
    codVazios();
    Carregar_Sazonalidades();
    Limpar_campos();
    // An operator who may not change products finds every writing button locked.
    if (!podeGravarFicha(app_.state)) {
        for (QPushButton* b : {Command1[1], Command1[4], Command5, Command4})
            b->setEnabled(false);
    }
}

void Form_Produtos::Form_Activate() {
    if (tag_ == QLatin1String("1")) {
        devolverFoco(Command1[0]);
        tag_ = QStringLiteral("0");
        if (app_.state.modo_novo_produto != 0)
            modoNovo();
        else
            modoPesquisa();
    }
    if (modo_ != Modo::Pesquisa) {
        if (Frame_mais->isVisible()) fecharPainel();
        AjustaPosicao();
    }
}

// --- Modes ------------------------------------------------------------------------------------

void Form_Produtos::modoNovo() {
    const bool pode = podeGravarFicha(app_.state);
    if (Frame_mais->isVisible()) fecharPainel();
    Frame6->hide();
    Shape3->hide();
    Command5->hide();
    grid_vazios->show();
    Text4->show();
    Label_vazios->show();
    Command2->show();
    Command2->setEnabled(false);
    for (int i : {0, 1, 3, 4, 5, 12})
        Text1[i]->setEnabled(true);
    pintarFormProdutos(Text1[12], kBrancoFormProdutos);
    editando_produto = false;
    modo_ = Modo::Novo;
    Limpar_campos();
    devolverFoco(Text1[0]);
    codigos_vazios();
    Command1[1]->setEnabled(pode);
    Command1[4]->setEnabled(false);
    Command1[5]->hide();
    Command1[6]->hide();
    Frame5->hide();
    definirLargura(9210);
    codVazios();
    AjustaPosicao();
}

void Form_Produtos::modoPesquisa() {
    if (Frame_mais->isVisible()) fecharPainel();
    Frame6->hide();
    Shape3->hide();
    grid_vazios->hide();
    Text4->hide();
    Label_vazios->hide();
    Command2->hide();
    Command1[5]->show();
    // The export works on the look-up grid, so it is offered with it.
    Command1[6]->show();
    Command1[1]->setEnabled(false);
    Command1[4]->setEnabled(false);
    modo_ = Modo::Pesquisa;
    definirLargura(13625);
    Frame5->show();
    Frame5->raise();
    PesquisarProdutos();
    devolverFoco(Text2);
    AjustaPosicao();
}

void Form_Produtos::modoFicha() {
    const bool pode = podeGravarFicha(app_.state);
    definirLargura(9210);
    Command2->setText(QStringLiteral("Mais >>>>"));
    CarregarProduto();
    Command2->show();
    Command2->setEnabled(true);
    Command5->show();
    Command5->setEnabled(pode);
    for (int i : {1, 3, 4, 5})
        Text1[i]->setEnabled(true);
    pintarFormProdutos(Text1[12], kVerdeClaro);
    Text1[12]->setEnabled(false);
    Text1[0]->setEnabled(false);
    Command1[1]->setEnabled(pode);
    Command1[4]->setEnabled(pode);
    Command1[5]->show();
    Command1[6]->hide();
    Frame5->hide();
    editando_produto = true;
    modo_ = Modo::Ficha;
    devolverFoco(Text1[5]);
    definirLargura(9210);
    AjustaPosicao();
}

// --- Clearing and the lists -------------------------------------------------------------------

void Form_Produtos::Limpar_campos() {
    for (QLineEdit* t : Text1)
        t->clear();
    Label5->clear();
    LERCOMBO();
    for (QComboBox* lista : Combo1)
        lista->setCurrentIndex(lista->count() > 1 ? 1 : 0);
    preencherImpostos();
    mostrarPrecosEspeciais({});
    // A new product starts from clean ticks: the save stores whatever the ticks show.
    Check1->setChecked(false);
    Check2->setChecked(false);
    for (int c = 1; c <= grid_sazon->maxCols(); ++c)
        grid_sazon->setChecked(1, c, false);
    corPromocao();
}

void Form_Produtos::LERCOMBO() {
    {
        const QSignalBlocker bloqueio(Combo3);
        Combo3->clear();
        Combo3->addItems({"UN", "KG", "UK", "PC", "SC", "LT", "FD", "PT"});
        Combo3->setCurrentIndex(0);
    }
    QStringList fornecedores;
    QStringList grupos;
    try {
        fornecedores = listaFornecedores(app_.mercado());
        grupos = listaGrupos(app_.mercado());
    } catch (const DbError& e) {
        app_.dialogs().critical(QStringLiteral("Ocorreu o erro: ") + e.message(),
                                kTituloFormProdutos);
    }
    preencherLista(Combo1[0], QStringLiteral(" "), fornecedores);
    preencherLista(Combo1[1], QStringLiteral(" "), grupos);
    preencherLista(Combo6[0], QStringLiteral("(Selecione o Fornecedor)"), fornecedores);
    preencherLista(Combo6[1], QStringLiteral("(Selecione o Grupo)"), grupos);
}

void Form_Produtos::Carregar_Sazonalidades() {
    QStringList nomes;
    try {
        nomes = listaSazonalidades(app_.mercado());
    } catch (const DbError& e) {
        app_.dialogs().critical(QStringLiteral("Ocorreu o erro: ") + e.message(),
                                kTituloFormProdutos);
    }
    const int n = static_cast<int>(nomes.size());
    const int caractere = grid_sazon->fontMetrics().averageCharWidth();
    for (Grid* g : {grid_sazon, grid_sazon2}) {
        g->clear();
        g->setMaxRows(1);
        g->setMaxCols(n);
    }
    grid_sazon->setEditable(true);
    grid_sazon2->setEditable(false);
    for (int c = 1; c <= n; ++c) {
        const QString nome = nomes.at(c - 1).trimmed();
        grid_sazon->setColType(c, CellType::CheckBox);
        grid_sazon->setText(0, c, nome);
        grid_sazon->setChecked(1, c, false);
        grid_sazon->setColWidth(c, caractere * (static_cast<int>(nome.size()) + 6));
        grid_sazon2->setText(0, c, nome);
        grid_sazon2->setColWidth(c, caractere * (static_cast<int>(nome.size()) + 2));
    }
    preencherMotivos();
}

// --- Loading and reading the record -----------------------------------------------------------

void Form_Produtos::CarregarProduto() {
    const int linha = grid_pesquisa->activeRow();
    if (linha < 1 || linha > grid_pesquisa->maxRows()) return;
    const QString codigo = grid_pesquisa->text(linha, 1).trimmed();
    if (codigo.isEmpty()) return;
    carregarPorCodigo(codigo);
}

void Form_Produtos::carregarPorCodigo(const QString& codigo) {
    Ampulheta ampulheta;
    std::optional<ProdutoSimplificado> p;
    try {
        p = carregarProdutoSimplificado(app_.mercado(), codigo);
    } catch (const DbError& e) {
        ampulheta.desligar();
        app_.dialogs().critical(QStringLiteral("Ocorreu o erro: ") + e.message(),
                                kTituloFormProdutos);
        return;
    }
    if (p) mostrarProduto(*p);
}

void Form_Produtos::mostrarProduto(const ProdutoSimplificado& p) {
    carregado_ = p;
    Text1[0]->setText(p.cod_produto);
    Label5->setText(p.digito);
    Text1[1]->setText(p.descricao);
    Text1[2]->setText(p.descricao_abreviada);
    Text1[3]->setText(p.preco_compra);
    Text1[4]->setText(p.percentual_lucro);
    Text1[5]->setText(p.preco_venda);
    Text1[6]->setText(p.preco_promocao);
    Check1->setChecked(p.promocao_ativa);
    corPromocao();
    Text1[7]->setText(p.cliente_mais);
    Text1[8]->setText(p.estoque_minimo);
    Text1[9]->setText(p.estoque_seguranca);
    Text1[12]->setText(p.estoque_atual);
    Text1[14]->setText(p.validade);
    Check2->setChecked(p.pede_supervisor);
    escolher(Combo1[0], p.fornecedor, Qt::CaseInsensitive);
    escolher(Combo1[1], p.grupo, Qt::CaseInsensitive);
    escolher(Combo3, p.unidade, Qt::CaseSensitive);
    mostrarImpostos(p);
    // A loaded product shows its own seasons only; names match in any letter case, read whole
    // by the season list the grid shows.
    QStringList conhecidas;
    for (int c = 1; c <= grid_sazon->maxCols(); ++c)
        conhecidas << grid_sazon->text(0, c);
    for (int c = 1; c <= grid_sazon->maxCols(); ++c)
        grid_sazon->setChecked(1, c,
                               temSazonalidade(p.sazonalidade, grid_sazon->text(0, c), conhecidas));
    mostrarPrecosEspeciais(p.precos_especiais);
    mostrado_ = lerCampos();
}

ProdutoSimplificado Form_Produtos::lerCampos() const {
    ProdutoSimplificado p;
    p.cod_produto = Text1[0]->text();
    p.digito = Label5->text();
    p.descricao = Text1[1]->text();
    p.descricao_abreviada = Text1[2]->text();
    p.preco_compra = Text1[3]->text();
    p.percentual_lucro = Text1[4]->text();
    p.preco_venda = Text1[5]->text();
    p.preco_promocao = Text1[6]->text();
    p.promocao_ativa = Check1->isChecked();
    p.cliente_mais = Text1[7]->text();
    p.estoque_minimo = Text1[8]->text();
    p.estoque_seguranca = Text1[9]->text();
    p.estoque_atual = Text1[12]->text();
    p.validade = Text1[14]->text();
    p.fornecedor = Combo1[0]->currentText();
    p.grupo = Combo1[1]->currentText();
    p.unidade = Combo3->currentText();
    p.pede_supervisor = Check2->isChecked();
    lerImpostos(p);
    p.precos_especiais = lerPrecosEspeciais();
    QStringList marcadas;
    for (int c = 1; c <= grid_sazon->maxCols(); ++c)
        if (grid_sazon->isChecked(1, c)) marcadas << grid_sazon->text(0, c).trimmed().toUpper();
    p.sazonalidade = textoSazonalidades(marcadas);
    return p;
}

// --- Buttons ----------------------------------------------------------------------------------

void Form_Produtos::Command1_Click(int indice) {
    switch (indice) {
    case 0:
        modoNovo();
        break;
    case 1:
        gravarPeloBotao();
        break;
    case 2:
        modoPesquisa();
        break;
    case 3:
        hide();
        app_.windows().unload(kJanelaFormProdutos);
        app_.windows().show(QStringLiteral("Estoque"));
        break;
    case 4:
        excluir();
        break;
    case 5:
        etiqueta();
        break;
    case 6:
        exportarExcel();
        break;
    default:
        break;
    }
}

void Form_Produtos::gravarPeloBotao() {
    const bool criando = !editando_produto;
    if (!gravarTela()) return;
    if (criando)
        modoNovo();
    else
        modoPesquisa();
}

bool Form_Produtos::gravarTela() {
    for (int i : {0, 1, 5}) {
        if (Text1[i]->text().isEmpty()) {
            app_.dialogs().message({QStringLiteral("Este campo não pode ficar em branco."),
                                    kTituloFormProdutos,
                                    Dialogs::Icon::Warning,
                                    Dialogs::Buttons::Ok,
                                    {}});
            devolverFoco(Text1[i]);
            return false;
        }
    }
    const bool criando = !editando_produto;
    Command2->setEnabled(true);
    grid_vazios->hide();
    Text4->hide();
    Label_vazios->hide();
    ResultadoFicha r;
    {
        Ampulheta ampulheta;
        const ProdutoSimplificado tela =
            !criando && carregado_ ? manterNaoDigitados(lerCampos(), mostrado_, *carregado_)
                                   : lerCampos();
        r = gravarProdutoSimplificado(app_, tela, criando, carregado_);
    }
    if (!r) {
        mostrarResultadoFicha(app_.dialogs(), r);
        if (r.recarregar && carregado_) carregarPorCodigo(carregado_->cod_produto);
        if (criando) {
            // Still creating: the free codes come back, and a taken code gets a free one.
            Command2->setEnabled(false);
            grid_vazios->show();
            Text4->show();
            Label_vazios->show();
            if (r.mensagem.startsWith(QStringLiteral("Este código já esta em uso no produto: ")))
                codigos_vazios();
        }
        return false;
    }
    return true;
}

void Form_Produtos::excluir() {
    const QString codigo = Text1[0]->text();
    if (valorNumerico(codigo) == 0) return;
    const Dialogs::Answer resposta =
        app_.dialogs().message({QStringLiteral("Confirma a EXCLUSÃO deste produto ") +
                                    Text1[1]->text() + QStringLiteral("?"),
                                QStringLiteral("Pellaro Sistemas"), Dialogs::Icon::Critical,
                                Dialogs::Buttons::YesNo, Dialogs::Answer::No});
    if (resposta != Dialogs::Answer::Yes) return;
    ResultadoFicha r;
    {
        Ampulheta ampulheta;
        r = excluirProduto(app_, codigo);
    }
    if (!r) {
        mostrarResultadoFicha(app_.dialogs(), r);
        return;
    }
    modoPesquisa();
}

bool Form_Produtos::gravarAntesDaEtiqueta() {
    // The ticks of the special prices choose this print's labels; they are no change to save.
    const auto semMarcas = [](ProdutoSimplificado p) {
        for (PrecoEspecialTela& linha : p.precos_especiais)
            linha.marca.clear();
        return p;
    };
    const ProdutoSimplificado tela = lerCampos();
    if (!carregado_ || semMarcas(tela) == semMarcas(mostrado_)) return true;
    if (!gravarTela()) return false;
    // The saved product shows as stored, its named rows in the order saved, ticked as before.
    carregarPorCodigo(carregado_->cod_produto);
    marcarPrecosEspeciais(tela.precos_especiais);
    return true;
}

void Form_Produtos::etiqueta() {
    // A label prints the stored product: a record changed on screen is saved first, through the
    // save's own checks, and a refused save prints nothing.
    if (modo_ == Modo::Ficha && !gravarAntesDaEtiqueta()) return;
    PedidoEtiqueta pedido;
    pedido.janela = PedidoEtiqueta::Janela::Form_Produtos;
    pedido.botao = PedidoEtiqueta::Botao::EtiqM;
    EtiquetaTela& t = pedido.tela;
    t.codigo = Text1[0]->text();
    t.digito = Label5->text();
    t.descricao = Text1[1]->text();
    t.unidade = Combo3->currentText().trimmed();
    t.precoVenda = Text1[5]->text();
    t.precoPromocao = Text1[6]->text();
    t.clienteMais = Text1[7]->text();
    t.promocao = Check1->isChecked();
    t.precosEspeciais = lerPrecosEspeciais();
    const int marca = grid_pesquisa->maxCols();
    for (int linha = 1; linha <= grid_pesquisa->maxRows(); ++linha)
        if (grid_pesquisa->isChecked(linha, marca)) {
            LinhaEtiqueta l;
            l.codigo = grid_pesquisa->text(linha, 1).left(12).trimmed();
            pedido.linhas.push_back(l);
        }
    pedido.pesquisaVisivel = modo_ == Modo::Pesquisa;
    etiquetas_.imprimir(pedido);
}

void Form_Produtos::exportarExcel() {
    if (grid_pesquisa->maxRows() == 0) {
        app_.dialogs().info(QStringLiteral("Realize uma pesquisa antes de exportar!"),
                            kTituloFormProdutos);
        return;
    }
    const QString membro = QStringLiteral("Form_Produtos/p_excell");
    const MembroExcel m = membroExcel(membro, app_.state);
    const QString nome = QStringLiteral("PRODUTOS_") +
                         app_.clock().now().toString(QStringLiteral("dd_MM_yyyy_HHmmss"));
    ExportacaoExcel e;
    e.pasta = m.pasta;
    e.nome_arquivo = nome;
    e.planilhas = {planilhaDaGrade(QStringLiteral("Produtos"), m.colunas, *grid_pesquisa)};
    e.apagar_anteriores = m.apagar_anteriores;
    e.mostrar_pronto = m.mostrar_pronto;
    const ResultadoExcel r = p_excell(e, app_.paths(), app_.dialogs(), processos_);
    if (r.ok && !destino_excel_.isEmpty()) {
        QFile::remove(destino_excel_);
        QFile::copy(r.caminho, destino_excel_);
    }
}

// --- Checks while typing ----------------------------------------------------------------------

void Form_Produtos::entrarCampo(int indice) {
    pintarFormProdutos(Text1[indice], kAmareloClaroFormProdutos);
}

bool Form_Produtos::sairCampo(int indice) {
    Dialogs& dialogos = app_.dialogs();
    auto aviso = [&dialogos](const QString& texto) {
        dialogos.message(
            {texto, kTituloFormProdutos, Dialogs::Icon::Warning, Dialogs::Buttons::Ok, {}});
    };
    if (indice == 12) {
        // A negative keeps the window's own message; anything else that is no quantity the
        // reader's.
        const NumeroDigitado estoque =
            lerNumeroDigitado(Text1[12]->text(), {QStringLiteral("Estoque atual"),
                                                  TipoNumero::Quantidade, true, true});
        if (!estoque.ok() || estoque.valor < 0) {
            aviso(estoque.ok() ? QStringLiteral("Estoque não pode ser negativo.") : estoque.erro);
            devolverFoco(Text1[12]);
            return false;
        }
    }
    // The money boxes and the margin: a text that is no number keeps the operator in the box.
    if (indice >= 3 && indice <= 7) {
        const NumeroDigitado n = lerCaixaFormProdutos(indice);
        if (!n.ok()) {
            aviso(n.erro);
            devolverFoco(Text1[indice]);
            return false;
        }
    }
    if (indice == 1 && Text1[2]->text().isEmpty()) Text1[2]->setText(Text1[1]->text().left(20));

    const bool criando = !editando_produto && modo_ == Modo::Novo;
    if (criando) {
        const QString codigo = codigoFormatado(Text1[0]->text().left(12));
        if (indice == 0 && !codigo.isEmpty() && valorNumerico(codigo) <= 0) {
            aviso(mensagemCodigoZero(Text1[0]->text()));
            devolverFoco(Text1[0]);
            // Selected to be typed over once the box has been left: leaving clears a selection.
            QTimer::singleShot(0, Text1[0], [caixa = Text1[0]] { caixa->selectAll(); });
            return false;
        }
        // A product under either spelling of the code, or a deactivated one, keeps it.
        std::optional<DonoDoCodigo> dono;
        try {
            if (!codigo.isEmpty()) dono = donoDoCodigo(app_.mercado(), codigo);
        } catch (const DbError& e) {
            dialogos.critical(QStringLiteral("Ocorreu o erro: ") + e.message(),
                              kTituloFormProdutos);
            return false;
        }
        if (dono) {
            aviso(mensagemCodigoOcupado(*dono));
            codigos_vazios();
        } else {
            Text1[0]->setText(codigo);
            Label5->setText(codigo.isEmpty() ? QString() : digito_ean13(codigo));
        }
    }
    if (criando && indice == 1) {
        const QString descricao = Text1[1]->text().trimmed();
        QString outro;
        try {
            // Letter case aside, accents included, as the register of new products compares.
            if (!descricao.isEmpty()) {
                QVariantList valores;
                const QString igual =
                    condicaoIgualPelaChave(QStringLiteral("DESCRICAO"), descricao, valores);
                outro = app_.mercado()
                            .scalar(QStringLiteral("SELECT COD_PRODUTO FROM PRODUTOS WHERE %1 "
                                                   "ORDER BY COD_PRODUTO LIMIT 1")
                                        .arg(igual),
                                    valores)
                            .toString();
            }
        } catch (const DbError& e) {
            dialogos.critical(QStringLiteral("Ocorreu o erro: ") + e.message(),
                              kTituloFormProdutos);
        }
        if (!outro.isEmpty()) {
            aviso(QStringLiteral("Já existe um produto com esta descrição! Com o código: ") +
                  outro);
            Text1[1]->setCursorPosition(static_cast<int>(Text1[1]->text().size()));
        }
    }

    // A money box or the margin left as the product showed it keeps its text: nothing is
    // worked out again from a figure the operator did not type.
    const bool digitada = Text1[indice]->isModified();
    // A cost that is no number counts as none here: leaving its own box refuses it.
    const Money custo = lerCaixaFormProdutos(3).dinheiro;
    if (indice == 4 && digitada && custo > Money()) {
        const Money margem = lerCaixaFormProdutos(4).dinheiro;
        // Checked before the arithmetic, which a price past every column would overflow.
        if (custo.toDoubleForRatio() * (1 + margem.toDoubleForRatio() / 100) >
            limiteDigitado(TipoNumero::Dinheiro).toDoubleForRatio()) {
            aviso(QStringLiteral("Venda: a margem daria um preço acima do maior valor aceito (%1).")
                      .arg(limiteDigitado(TipoNumero::Dinheiro).toString(2)));
            devolverFoco(Text1[4]);
            return false;
        }
        const Money preco = custo + custo.percent(QStringView(margem.toString(4)));
        Text1[5]->setText(preco.toString(2));
    }
    if (indice == 5 && digitada && custo > Money()) {
        const std::optional<double> margem =
            markupSobreCusto(custo, lerCaixaFormProdutos(5).dinheiro);
        if (margem) Text1[4]->setText(QString::number(*margem, 'f', 2));
    }
    if (indice >= 3 && indice <= 7 && digitada)
        Text1[indice]->setText(textoValorLote(lerCaixaFormProdutos(indice).dinheiro));
    if (indice == 6) corPromocao();
    return true;
}

NumeroDigitado Form_Produtos::lerCaixaFormProdutos(int indice) const {
    // The captions the window shows beside boxes 3 to 7.
    static const char* const rotulos[] = {"Custo", "Margem %", "Venda", "Promoção",
                                          "P. Cliente Mais"};
    const bool margem = indice == 4;
    return lerNumeroDigitado(Text1[indice]->text(),
                             {QString::fromUtf8(rotulos[indice - 3]),
                              margem ? TipoNumero::Percentual : TipoNumero::Dinheiro, margem,
                              true});
}

bool Form_Produtos::So_numeros(int indice, QKeyEvent* tecla) {
    const int k = tecla->key();
    if (k == Qt::Key_Return || k == Qt::Key_Enter) {
        // Enter moves on as Tab does.
        focusNextPrevChild(true);
        return true;
    }
    const bool decimal = comDecimal(indice);
    if (!soDigitos(indice) && !decimal) return false;
    return filtrar_tecla_numerica(Text1[indice], tecla, decimal);
}

void Form_Produtos::corPromocao() {
    pintarFormProdutos(Text1[6], Check1->isChecked() ? kCianoFormProdutos : kBrancoFormProdutos);
}

} // namespace kv
