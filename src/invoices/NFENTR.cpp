#include "invoices/NFENTR.h"

#include "common/conflito.h"
#include "invoices/grade_digitada.h"
#include "invoices/impressao_itens.h"
#include "invoices/lancamento.h"
#include "invoices/lancar_financeiro.h"
#include "invoices/nota_trabalho.h"
#include "platform/ampulheta.h"
#include "platform/controles.h"
#include "platform/db.h"
#include "platform/grid.h"
#include "registers/registro_fornecedor.h"
#include "startup/Estoque.h"
#include "startup/app.h"
#include "startup/utilities.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace kv {

namespace cd = col_digitada;

namespace {

const QString kJanelaNfentr = QStringLiteral("NFENTR");
// The picker's first line, and the width of its supplier fields (trade name, company name and
// CNPJ with their blanks).
const QString kEscolhaFornecedor = QStringLiteral("Escolha o Fornecedor aqui.");
constexpr int kLarguraLinhaFornecedor = 72;

QString tituloNfentr() {
    return QString::fromLatin1(kTituloPellaro);
}

void mostrarErro(App& app, const DbError& e) {
    app.dialogs().critical(QStringLiteral("Ocorreu o erro: ") + e.message(), tituloNfentr());
}

} // namespace

NFENTR::NFENTR(App& app, ProcessRunner& processos, QWidget* parent)
    : QWidget(parent), app_(app), processos_(processos) {
    // Tab 0: the header, then options, grid, buttons.
    const char* const titulos[10] = {"CNPJ Fornec.",          "Nome Fantasia....",
                                     "Número Nota.........",  "Série.....",
                                     "D.Emissão...",          "Valor Líquido.......",
                                     "Valor ICMS...........", "Valor IPI",
                                     "Valor Total....",       "R$..."};
    const cabecalho_entrada::AbaCabecalho cab =
        cabecalho_entrada::criarAbaCabecalho(this, kJanelaNfentr, Text1, titulos);
    SSTab1 = cab.SSTab1;
    QWidget* aba0 = cab.aba;
    QVBoxLayout* l0 = cab.layout;
    // The items total is the grid's: shown, never typed.
    Text1[9]->setReadOnly(true);
    Text1[9]->setAlignment(Qt::AlignRight);
    QPalette amarelo = Text1[9]->palette();
    amarelo.setColor(QPalette::Base, grade_digitada::kAmarelo);
    Text1[9]->setPalette(amarelo);
    auto* linha2 = new QHBoxLayout;
    linha2->addWidget(new QLabel(QStringLiteral("Procura Fornec."), aba0));
    Combo1 = new QComboBox(aba0);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Combo1->installEventFilter(this);
    linha2->addWidget(Combo1, 1);
    Combo2 = new QComboBox(aba0);
    Combo2->setObjectName(QStringLiteral("Combo2"));
    Combo2->hide();
    linha2->addWidget(new QLabel(QStringLiteral("Obs/ NºNFe:"), aba0));
    Text3 = controle<QLineEdit>(aba0, QStringLiteral("Text3"));
    linha2->addWidget(Text3, 1);
    l0->addLayout(linha2);
    auto* opcoes = new QHBoxLayout;
    Check1 = controle<QCheckBox>(aba0, QStringLiteral("Check1"),
                                 QStringLiteral("Não &Alterar Preço de Custo"));
    Check2 = controle<QCheckBox>(aba0, QStringLiteral("Check2"),
                                 QStringLiteral("Não a&lterar último fornecedor"));
    Check3 =
        controle<QCheckBox>(aba0, QStringLiteral("Check3"), QStringLiteral("&Enviar p/alterados"));
    Check4 = controle<QCheckBox>(aba0, QStringLiteral("Check4"), QStringLiteral("&Bonificação"));
    for (QCheckBox* b : {Check1, Check2, Check3, Check4})
        opcoes->addWidget(b);
    const char* const impressoes[2] = {"Sem impostos", "Com impostos"};
    for (int i = 0; i < 2; ++i) {
        Option1[i] = new QRadioButton(QString::fromUtf8(impressoes[i]), aba0);
        Option1[i]->setObjectName(QStringLiteral("Option1(%1)").arg(i));
        opcoes->addWidget(Option1[i]);
    }
    Option1[0]->setChecked(true);
    l0->addLayout(opcoes);
    Label2 = new QLabel(aba0);
    Label2->setObjectName(QStringLiteral("Label2"));
    l0->addWidget(Label2);
    construirGrade(aba0);
    l0->addWidget(
        new QLabel(QStringLiteral("Duplo clique numa linha exclui o item; a coluna Descrição "
                                  "procura os produtos pelo nome."),
                   aba0));
    Label3 = new QLabel(aba0);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label3->setWordWrap(true);
    l0->addWidget(Label3);
    auto* botoes = new QHBoxLayout;
    const char* const legendas[7] = {"&Gravar",         "&Imp.Nota",
                                     "&Pesq. produtos", "Gravar e Lançar &Forma Pagamento",
                                     "&Calc.",          "&Depósito para o Salão",
                                     "Guardar"};
    for (int i = 0; i < 7; ++i) {
        Command1[i] = new QPushButton(QString::fromUtf8(legendas[i]), aba0);
        Command1[i]->setObjectName(QStringLiteral("Command1(%1)").arg(i));
        botoes->addWidget(Command1[i]);
        connect(Command1[i], &QPushButton::clicked, this, [this, i] { Command1_Click(i); });
    }
    Command1[0]->setEnabled(false);
    Command1[4]->hide();
    l0->addLayout(botoes);
    SSTab1->addTab(aba0, QStringLiteral("&Nota de Entrada"));

    // Tab 1: the held copies.
    auto* aba1 = new QWidget;
    auto* l1 = new QVBoxLayout(aba1);
    l1->addWidget(
        new QLabel(QStringLiteral("Para ordenar, clique no título da coluna desejada."), aba1));
    l1->addWidget(new QLabel(QStringLiteral("Duplo clique remonta a nota"), aba1));
    grid3 = new Grid(aba1);
    grid3->setObjectName(QStringLiteral("grid3"));
    l1->addWidget(grid3, 1);
    Command4 = new QPushButton(QStringLiteral("Excluir notas marcadas"), aba1);
    Command4->setObjectName(QStringLiteral("Command4"));
    l1->addWidget(Command4);
    SSTab1->addTab(aba1, QStringLiteral("Notas sal&vas sem gravar"));

    // Tab 2: the supplier of the invoice.
    auto* aba2 = new QWidget;
    auto* l2 = new QGridLayout(aba2);
    cabecalho_entrada::criarCamposFornecedor(l2, 0, Text4);
    Command5 = new QPushButton(QStringLiteral("Gravar"), aba2);
    Command5->setObjectName(QStringLiteral("Command5"));
    l2->addWidget(Command5, 15, 1);
    SSTab1->addTab(aba2, QStringLiteral("F&ornecedor"));

    connect(SSTab1, &QTabWidget::currentChanged, this, [this](int aba) {
        List2->hide();
        if (aba == 1) listar_notas_salvas();
        if (aba == 2) procurar_fornecedor();
    });
    connect(Combo1, &QComboBox::activated, this, &NFENTR::ACEITAR);
    connect(Check4, &QCheckBox::toggled, this,
            [this](bool bonificacao) { Command1[3]->setVisible(!bonificacao); });
    connect(Command4, &QPushButton::clicked, this, &NFENTR::Command4_Click);
    connect(grid3, &Grid::cellDoubleClicked, this, [this](int linha, int) {
        if (linha >= 1) grid3_DblClick(linha);
    });
    connect(Command5, &QPushButton::clicked, this, &NFENTR::Command5_Click);
    Form_Load();
}

NFENTR::~NFENTR() = default;

void NFENTR::Form_Load() {
    Ampulheta ampulheta;
    Label3->setText(QStringLiteral("ALÍQUOTA USAR Nº DE 1 A 12"));
    try {
        Combo2->addItem(QStringLiteral("(Escolha o Grupo)"));
        Combo2->addItems(leitura_nfe::grupos(app_.mercado()));
        Combo2->setCurrentIndex(0);
        carregarFornecedores();
        const QString legenda = grade_digitada::legendaAliquotas(app_.mercado());
        if (!legenda.isEmpty()) Label3->setText(legenda);
        LERLIST();
    } catch (const DbError& e) {
        ampulheta.desligar();
        mostrarErro(app_, e);
    }
}

void NFENTR::showEvent(QShowEvent* evento) {
    QWidget::showEvent(evento);
    if (!evento->spontaneous()) Form_Activate();
}

void NFENTR::Form_Activate() {
    cabecalho_entrada::pausarEstoque(app_);
    try {
        const QString legenda = grade_digitada::legendaAliquotas(app_.mercado());
        if (!legenda.isEmpty()) Label3->setText(legenda);
    } catch (const DbError&) {
        // The legend keeps its last text; the window works without it.
    }
    const bool travado = app_.state.itemSim(93);
    grid1->setColLocked(cd::PSugerido, travado);
    grid1->setColHidden(cd::PSugerido, travado);
}

void NFENTR::closeEvent(QCloseEvent* evento) {
    if (grade_digitada::temItens(grid1->cells()) &&
        !app_.dialogs().ask(
            QStringLiteral("Atenção, esta nota não foi salva, deseja sair dela assim mesmo?"),
            tituloNfentr(), Dialogs::Icon::Critical, Dialogs::Answer::No)) {
        evento->ignore();
        if (auto* estoque = janelaEstoque(app_)) {
            estoque->Timer1->start();
            estoque->Timer2->start();
        }
        return;
    }
    evento->accept();
    app_.windows().unload(kJanelaNfentr);
    app_.windows().show(QStringLiteral("Estoque"));
}

void NFENTR::carregarFornecedores() {
    const QSignalBlocker bloqueio(Combo1);
    Combo1->clear();
    const QStringList linhas = leitura_nfe::linhasFornecedores(app_.mercado());
    Combo1->addItem(kEscolhaFornecedor, qint64(0));
    // The lines end with the CNPJ; the supplier's code travels beside them.
    for (qsizetype i = 1; i < linhas.size(); ++i)
        Combo1->addItem(linhas.at(i).left(kLarguraLinhaFornecedor),
                        leitura_nfe::codigoDaLinha(linhas.at(i)));
    Combo1->setCurrentIndex(0);
}

void NFENTR::escolherFornecedor(qint64 codigo) {
    codigo_fornecedor = codigo;
    const int i = Combo1->findData(codigo);
    if (i > 0) {
        const QSignalBlocker bloqueio(Combo1);
        Combo1->setCurrentIndex(i);
    }
}

void NFENTR::Text1_GotFocus(int index) {
    cabecalho_entrada::Text1_GotFocus(caixasCabecalho(), index, *this);
    if (index != 0) Command1[0]->setEnabled(!Text1[1]->text().isEmpty());
}

void NFENTR::Text1_LostFocus(int index) {
    cabecalho_entrada::Text1_LostFocus(app_, caixasCabecalho(), Combo1, index, *this);
}

void NFENTR::ACEITAR() {
    cabecalho_entrada::ACEITAR(app_, caixasCabecalho(), Combo1, Combo1->currentData().toLongLong(),
                               *this);
}

void NFENTR::pesqfor() {
    cabecalho_entrada::pesqfor(app_, caixasCabecalho(), *this);
}

void NFENTR::pesqforNOME() {
    cabecalho_entrada::pesqforNOME(app_, caixasCabecalho(), *this);
}

void NFENTR::LIBERAR() {
    cabecalho_entrada::LIBERAR(caixasCabecalho(), grid1);
}

void NFENTR::LIMPAR() {
    Ampulheta ampulheta;
    Combo2->setCurrentIndex(0);
    Check4->setChecked(false);
    Command1[3]->show();
    for (int i = 0; i <= 9; ++i) {
        const QSignalBlocker bloqueio(Text1[i]);
        Text1[i]->clear();
        if (i <= 8) Text1[i]->setPalette(QPalette());
    }
    grade_digitada::preparar(grid1->cells());
    Text3->clear();
    Label2->clear();
    Command1[0]->setEnabled(true);
    const QSignalBlocker bloqueio(Combo1);
    Combo1->setCurrentIndex(0);
    List1->hide();
    List2->hide();
    linhaMarcada_ = colunaMarcada_ = 0;
    codigo_fornecedor = 0;
    copiaCarregada_.reset();
}

void NFENTR::PESQUISARNOTA() {
    const copias_nota::ChaveCopia chave{Text1[0]->text(), Text1[2]->text()};
    // The copy on screen already: the number box left again keeps what was typed since.
    if (copiaCarregada_ && copias_nota::mesmaCopia(copiaCarregada_->chave, chave)) return;
    const auto copia = copias_nota::PESQUISARNOTA(app_.mercado(), JanelaEntrada::Digitada, chave);
    if (!copia) return;
    // Items typed are replaced only when the operator says so; declined, that copy stays another
    // invoice, which "Guardar" does not replace.
    if (!copias_nota::carregarSobreOsItens(app_.dialogs(), tituloNfentr(), grid1->cells(),
                                           grid1->maxRows()))
        return;
    Ampulheta ampulheta;
    carregando = 1;
    cabecalho_entrada::mostrarCabecalhoCopia(app_, caixasCabecalho(), copia->cabecalho, *this);
    GridModel& g = grid1->cells();
    grade_digitada::preparar(g);
    g.setMaxRows(0);
    for (const QStringList& celulas : copia->linhas) {
        const int linha = grade_digitada::adicionarLinha(g);
        g.setRowTexts(linha, celulas);
        if (!g.text(linha, cd::Promocao).isEmpty())
            g.setBackColor(linha, cd::Promocao, grade_digitada::kAmarelo);
    }
    const int vazia = grade_digitada::adicionarLinha(g);
    copiaCarregada_ = copias_nota::CopiaLida{chave, copia->marca};
    irPara(vazia, cd::Codigo);
    grid1->setFocus();
    carregando = 0;
    atualizarTotal();
}

void NFENTR::atualizarTotal() {
    Text1[9]->setText(grade_digitada::textoTotal(grade_digitada::somaValores(grid1->cells())));
}

void NFENTR::Command1_Click(int index) {
    switch (index) {
    case 0:
        gravar(false);
        break;
    case 1:
        imprimirNota();
        break;
    case 2:
        // The product record beside the invoice, without a hand-over.
        app_.windows().show(QStringLiteral("pproduto"));
        break;
    case 3:
        gravar(true);
        break;
    case 5:
        app_.windows().showModal(QStringLiteral("DEPLOJA"));
        break;
    case 6:
        salvar();
        break;
    default:
        break; // "&Calc." is not shown in this window
    }
}

bool NFENTR::verificarItens() {
    const QStringList problemas = grade_digitada::verificarItens(app_.mercado(), grid1->cells());
    List2->clear();
    List2->addItem(cabecalho_entrada::kCabecalhoList2);
    List2->addItems(problemas);
    List2->setVisible(!problemas.isEmpty());
    if (!problemas.isEmpty()) List2->raise();
    return problemas.isEmpty();
}

void NFENTR::List2_Click(int linha) {
    if (linha < 1 || linha >= List2->count()) {
        if (linha == 0) List2->hide();
        return;
    }
    if (linhaMarcada_ >= 1 && linhaMarcada_ <= grid1->maxRows())
        grid1->setBackColor(linhaMarcada_, colunaMarcada_, grade_digitada::kAmarelo);
    const QString texto = List2->item(linha)->text();
    const int r = valorInteiro(texto.mid(5, 3));
    const int col = valorInteiro(texto.right(3));
    if (r < 1 || r > grid1->maxRows() || col < 1 || col > cd::Colunas) return;
    linhaMarcada_ = r;
    colunaMarcada_ = col;
    irPara(r, col);
    grid1->setBackColor(r, col, NotaTrabalho::kVermelhoClaro);
    grid1->setFocus();
}

void NFENTR::gravar(bool financeiro) {
    if (!app_.state.podeAlterarEstoque()) {
        app_.dialogs().warning(QString::fromUtf8(kSemPermissaoLancarNota), tituloNfentr());
        return;
    }
    // The cursor left waiting on a row's cost adjustment: the row is completed as Tab from it
    // would, so that the cost posted is the one the grid shows.
    if (const int r = grid1->activeRow(); r >= 1 && grid1->activeCol() == cd::Acrescimo)
        grid1_LeaveCell(r, cd::Acrescimo, r, cd::PUnitario);
    try {
        if (!verificarItens()) return;
    } catch (const DbError& e) {
        mostrarErro(app_, e);
        return;
    }
    if (!cabecalho_entrada::valoresLegiveis(app_, caixasCabecalho())) return;
    CabecalhoLancado cab;
    cab.cnpj = Text1[0]->text();
    try {
        // Stored as the supplier register has it, however it was typed.
        if (const auto f = leitura_nfe::fornecedorPorCnpj(app_.mercado(), cab.cnpj))
            cab.cnpj = f->cgc;
    } catch (const DbError& e) {
        mostrarErro(app_, e);
        return;
    }
    cab.nome = Text1[1]->text();
    cab.numero = Text1[2]->text();
    cab.serie = Text1[3]->text();
    cab.emissao = Text1[4]->text();
    const auto valor = [&](int i) {
        return lerNumeroDigitado(Text1[i]->text(), {{}, TipoNumero::Dinheiro, false, true})
            .dinheiro;
    };
    cab.valor_liquido = valor(5);
    cab.valor_icms = valor(6);
    cab.valor_ipi = valor(7);
    cab.valor_total = valor(8);
    cab.observacao = Text3->text();
    cab.grupo_nota = Combo2->currentIndex() > 0 ? Combo2->currentText() : QString();
    cab.fornecedor = codigo_fornecedor;
    OpcoesLancamento opcoes;
    opcoes.manter_custo = Check1->isChecked();
    opcoes.manter_fornecedor = Check2->isChecked();
    opcoes.todos_alterados = Check3->isChecked();
    opcoes.bonificacao = Check4->isChecked();
    NotaLancada nota = grade_digitada::notaDigitada(grid1->cells(), cab, opcoes);
    nota.copia_tomada = copiaCarregada_;
    // What the posting would refuse is refused before it asks anything.
    if (!conferirAntesDeLancar(app_, nota) || !confirmarPrecosDeVenda(app_, nota)) return;
    const auto autorizador = pedirAutorizador(app_, JanelaEntrada::Digitada);
    if (!autorizador) return;
    Ampulheta ampulheta;
    const ResultadoLancamento r = lancarNota(app_, nota, *autorizador);
    // Refused or failed: shown, nothing written, the invoice stays on screen.
    if (!r.ok) {
        mostrarPrecosRelidos(grid1->cells(), cd::Codigo, cd::PAtual, r);
        return;
    }
    if (financeiro) {
        ampulheta.desligar();
        Lancar_financeiro();
    }
    LIMPAR();
    app_.state.nota_para_contas_pagar = QStringLiteral("0");
    Text1[0]->setFocus();
}

void NFENTR::Lancar_financeiro() {
    kv::Lancar_financeiro(app_,
                          {kJanelaNfentr, Text1[2]->text(), Text1[8]->text(), Text1[0]->text()});
}

void NFENTR::imprimirNota() {
    Command1[6]->setEnabled(false);
    Command1[0]->setEnabled(false);
    const impressao_itens::CabecalhoItens cabecalho{
        Text1[0]->text(), Text1[1]->text(), Text1[2]->text(), Text1[3]->text(), Text1[4]->text(),
        Text1[5]->text(), Text1[6]->text(), Text1[7]->text(), Text1[8]->text(), Text3->text()};
    const bool comImpostos = Option1[1]->isChecked();
    // The items, without the empty row that waits for the next one.
    impressao_itens::imprimirItens(app_, processos_, comImpostos ? *GRID_COM : *GRID_SEM,
                                   comImpostos ? impressao_itens::Layout::DigitadaComImpostos
                                               : impressao_itens::Layout::DigitadaSemImpostos,
                                   cabecalho, grid1->cells(),
                                   grade_digitada::linhasItens(grid1->cells()),
                                   windowTitle().trimmed(), destino_impressao_);
    Command1[3]->setEnabled(true);
    Command1[6]->setEnabled(true);
    Command1[0]->setEnabled(true);
}

void NFENTR::salvar() {
    if (!app_.state.podeAlterarEstoque()) {
        app_.dialogs().warning(QString::fromUtf8(copias_nota::kSemPermissaoGuardarNota),
                               tituloNfentr());
        return;
    }
    const copias_nota::CabecalhoCopia cabecalho{
        Text1[0]->text(), Text1[1]->text(), Text1[2]->text(), Text1[3]->text(), Text1[4]->text(),
        Text1[5]->text(), Text1[6]->text(), Text1[7]->text(), Text1[8]->text()};
    carregando = 1;
    copias_nota::Guarda guarda = copias_nota::Guarda::SemItens;
    try {
        guarda = copias_nota::salvar(app_.mercado(), JanelaEntrada::Digitada, cabecalho,
                                     copias_nota::linhasDaGrade(grid1->cells(), grid1->maxRows()),
                                     copiaCarregada_);
    } catch (const DbError& e) {
        carregando = 0;
        mostrarErro(app_, e);
        return;
    }
    carregando = 0;
    // Another copy under this supplier and number: this invoice stays on screen, that copy in
    // the list.
    if (guarda == copias_nota::Guarda::OutraCopia) {
        app_.dialogs().warning(QString::fromUtf8(copias_nota::kOutraCopiaGuardada), tituloNfentr());
        return;
    }
    if (guarda == copias_nota::Guarda::OutraMaquina) {
        app_.dialogs().warning(mensagemOutraMaquina(), tituloNfentr());
        const copias_nota::ChaveCopia lida = copiaCarregada_->chave;
        abrirCopia(lida.cnpj, Text1[1]->text(), lida.numero);
        return;
    }
    // Without a supplier or number the invoice could never be found again: it stays on screen.
    if (guarda == copias_nota::Guarda::SemIdentificacao) {
        app_.dialogs().warning(
            QStringLiteral("Para guardar a nota, preencha o CNPJ do fornecedor e o número."),
            tituloNfentr());
        return;
    }
    carregando = 1;
    LIMPAR();
    carregando = 0;
}

void NFENTR::listar_notas_salvas() {
    try {
        copiasListadas_ = copias_nota::listar_notas_salvas(app_.mercado());
        copias_nota::preencherListaCopias(grid3->cells(), copiasListadas_);
    } catch (const DbError& e) {
        mostrarErro(app_, e);
    }
}

void NFENTR::Command4_Click() {
    try {
        copias_nota::excluirNotasMarcadas(
            app_.mercado(), app_.dialogs(),
            copias_nota::copiasMarcadas(grid3->cells(), copiasListadas_), tituloNfentr());
    } catch (const DbError& e) {
        mostrarErro(app_, e);
    }
    listar_notas_salvas();
}

void NFENTR::grid3_DblClick(int linha) {
    // The invoice being typed is thrown away only when the operator says so.
    if (!copias_nota::carregarSobreOsItens(
            app_.dialogs(), tituloNfentr(), grid1->cells(), grid1->maxRows(),
            copias_nota::CopiaEscolhida{grid3->text(linha, 3), grid3->text(linha, 2)}))
        return;
    abrirCopia(grid3->text(linha, 1), grid3->text(linha, 2), grid3->text(linha, 3));
}

void NFENTR::abrirCopia(const QString& cnpj, const QString& nome, const QString& numero) {
    LIMPAR();
    const QString valores[3] = {cnpj, nome, numero};
    for (int i = 0; i < 3; ++i) {
        const QSignalBlocker bloqueio(Text1[i]);
        Text1[i]->setText(valores[i]);
    }
    SSTab1->setCurrentIndex(0);
    try {
        PESQUISARNOTA();
    } catch (const DbError& e) {
        carregando = 0;
        mostrarErro(app_, e);
    }
}

void NFENTR::procurar_fornecedor() {
    if (Text1[0]->text().isEmpty()) {
        SSTab1->setCurrentIndex(0);
        return;
    }
    Ampulheta ampulheta;
    for (QLineEdit* t : Text4)
        t->clear();
    fornecedorLido_.reset();
    try {
        fornecedorLido_ = grade_digitada::lerFornecedor(app_.mercado(), Text1[0]->text());
        if (!fornecedorLido_) return;
        for (int i = 1; i < 15 && i <= fornecedorLido_->campos.size(); ++i)
            Text4[i]->setText(fornecedorLido_->campos.at(i - 1));
    } catch (const DbError& e) {
        ampulheta.desligar();
        mostrarErro(app_, e);
    }
}

void NFENTR::Command5_Click() {
    if (!fornecedorLido_) return;
    // What was typed is refused in its box, not reported as an error of the save; a count the
    // row already held is not the operator's to mend here.
    if (Text4[13]->text().trimmed() != fornecedorLido_->campos.value(12).trimmed() &&
        !conferirDiasEntrega(app_, Text4[13], Recusado::Selecionar))
        return;
    Ampulheta ampulheta;
    try {
        QStringList campos;
        for (int i = 1; i < 15; ++i)
            campos << Text4[i]->text();
        const auto gravado =
            grade_digitada::atualizarFornecedor(app_.mercado(), *fornecedorLido_, campos);
        if (gravado.recusa) {
            ampulheta.desligar();
            app_.dialogs().warning(gravado.recusa->mensagem, kTituloPellaro);
            // The box of the column refused: CNPJ, razão social or fantasia.
            QLineEdit* caixa = gravado.recusa->posicao == 1   ? Text4[3]
                               : gravado.recusa->posicao == 2 ? Text4[4]
                                                              : Text4[1];
            caixa->setFocus(Qt::OtherFocusReason);
            caixa->selectAll();
            return;
        }
        if (!gravado.gravado) {
            ampulheta.desligar();
            app_.dialogs().warning(mensagemOutraMaquina(), kTituloPellaro);
            procurar_fornecedor();
            return;
        }
        carregarFornecedores();
        escolherFornecedor(fornecedorLido_->codigo);
    } catch (const DbError& e) {
        ampulheta.desligar();
        mostrarErro(app_, e);
        return;
    }
    SSTab1->setCurrentIndex(0);
}

} // namespace kv
