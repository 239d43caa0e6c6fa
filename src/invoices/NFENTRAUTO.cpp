#include "invoices/NFENTRAUTO.h"

#include "invoices/cabecalho_entrada.h"
#include "invoices/leitura_nfe.h"
#include "invoices/nota_trabalho.h"
#include "platform/ampulheta.h"
#include "platform/controles.h"
#include "platform/db.h"
#include "platform/files.h"
#include "platform/grid.h"
#include "registers/fornecedores.h"
#include "registers/registro_fornecedor.h"
#include "startup/app.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace kv {

namespace c = col_nota;

namespace {

const QString kJanelaNfentrauto = QStringLiteral("NFENTRAUTO");
const QString kAviso = QStringLiteral("Aviso");
const QString kJaLancada = QStringLiteral("Já existe uma entrada com a chave da NFe selecionada.");
const QString kPastaBaixadas = QStringLiteral("C:\\TVL\\NFES_BAIXADAS");

// A message with the OK button only.
void mostrar(Dialogs& d, const QString& texto, const QString& titulo = {},
             Dialogs::Icon icone = Dialogs::Icon::None) {
    d.message({texto, titulo, icone, Dialogs::Buttons::Ok, {}});
}

} // namespace

NFENTRAUTO::NFENTRAUTO(App& app, ProcessRunner& processos, QWidget* parent)
    : QWidget(parent), app_(app), processos_(processos) {
    // Tab 0: the header, then key, monitor folder, options, grid.
    const char* const titulos[9] = {"CNPJ",    "Fornecedor", "Nota", "Série", "Emissão",
                                    "V.Prod.", "ICMS",       "IPI",  "Total"};
    const cabecalho_entrada::AbaCabecalho cab =
        cabecalho_entrada::criarAbaCabecalho(this, kJanelaNfentrauto, Text1, titulos);
    SSTab1 = cab.SSTab1;
    QWidget* aba0 = cab.aba;
    QVBoxLayout* l0 = cab.layout;
    auto* linhaChave = new QHBoxLayout;
    Combo1 = new QComboBox(aba0);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Text5[3] = controle<QLineEdit>(aba0, QStringLiteral("Text5(3)"));
    Command21 =
        controle<QPushButton>(aba0, QStringLiteral("Command21"), QStringLiteral("Localizar XML"));
    Command2 =
        controle<QPushButton>(aba0, QStringLiteral("Command2"), QStringLiteral("Baixar NFE"));
    Text13 = controle<QLineEdit>(aba0, QStringLiteral("Text13"));
    Command17 = controle<QPushButton>(aba0, QStringLiteral("Command17"), QStringLiteral("OK"));
    Label4 = new QLabel(aba0);
    Label4->setObjectName(QStringLiteral("Label4"));
    Label4->setAutoFillBackground(true);
    for (QWidget* w : std::initializer_list<QWidget*>{Combo1, Text5[3], Command21, Command2, Text13,
                                                      Command17, Label4})
        linhaChave->addWidget(w);
    l0->addLayout(linhaChave);
    auto* opcoes = new QHBoxLayout;
    Check1[0] = controle<QCheckBox>(aba0, QStringLiteral("Check1(0)"), QStringLiteral("Somar IPI"));
    Check1[1] =
        controle<QCheckBox>(aba0, QStringLiteral("Check1(1)"), QStringLiteral("Somar ICMS ST"));
    Check6 = controle<QCheckBox>(aba0, QStringLiteral("Check6"), QStringLiteral("Outros valores"));
    for (QCheckBox* b : {Check1[0], Check1[1], Check6})
        opcoes->addWidget(b);
    l0->addLayout(opcoes);
    Frame9 = new QGroupBox(QStringLiteral("Status NFe"), aba0);
    Frame9->setObjectName(QStringLiteral("Frame9"));
    Frame9->hide();
    l0->addWidget(Frame9);
    Label2 = new QLabel(aba0);
    Label2->setObjectName(QStringLiteral("Label2"));
    l0->addWidget(Label2);
    grid1 = new Grid(aba0);
    grid1->setObjectName(QStringLiteral("grid1"));
    l0->addWidget(grid1, 1);
    Label3 = new QLabel(aba0);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label3->setWordWrap(true);
    l0->addWidget(Label3);
    List3 = new QListWidget(aba0);
    List3->setObjectName(QStringLiteral("List3"));
    List3->hide();
    auto* botoes = new QHBoxLayout;
    l0->addLayout(botoes);
    SSTab1->addTab(aba0, QStringLiteral("Lançar do XML"));

    // Tab 1: the new supplier.
    auto* aba1 = new QWidget;
    auto* l1 = new QGridLayout(aba1);
    l1->addWidget(new QLabel(QStringLiteral("NOVO FORNECEDOR"), aba1), 0, 0, 1, 2);
    cabecalho_entrada::criarCamposFornecedor(l1, 1, Text4);
    Command5 =
        controle<QPushButton>(aba1, QStringLiteral("Command5"), QStringLiteral("Gravar novo"));
    l1->addWidget(Command5, 16, 1);
    SSTab1->addTab(aba1, QStringLiteral("F&ornecedor"));

    // Tab 2: the options kept for every reading.
    auto* aba2 = new QWidget;
    auto* l2 = new QVBoxLayout(aba2);
    l2->addWidget(new QLabel(QStringLiteral("Configuraçõs complementares"), aba2));
    Check8 = controle<QCheckBox>(aba2, QStringLiteral("Check8"),
                                 QStringLiteral("Compor com valor voutros"));
    Check9 = controle<QCheckBox>(aba2, QStringLiteral("Check9"),
                                 QStringLiteral("Manter CFOP e CST do produto cadastrado"));
    l2->addWidget(Check8);
    l2->addWidget(Check9);
    l2->addStretch();
    SSTab1->addTab(aba2, QStringLiteral("Configuração p/entradas"));

    // Tab 3: the pending documents, built by the DF-e part of the window.
    auto* aba3 = new QWidget;
    auto* l3 = new QVBoxLayout(aba3);
    auto* dfe = new QWidget(aba3);
    l3->addWidget(dfe, 1);
    Check7 = controle<QCheckBox>(aba3, QStringLiteral("Check7"),
                                 QStringLiteral("Tentar converter unidade para menor unidade"));
    l3->addWidget(Check7);
    SSTab1->addTab(aba3, QStringLiteral("Listagem NFe"));

    nota_ = std::make_unique<NotaTrabalho>(app_, grid1->cells());
    grid1->setEditable(true);
    for (int col = 1; col <= c::Total; ++col) {
        grid1->setColHidden(col, nota_->colunaOculta(col));
        grid1->setColLocked(col, !NotaTrabalho::colunaDigitada(col));
    }

    connect(Command21, &QPushButton::clicked, this, &NFENTRAUTO::Command21_Click);
    connect(Command5, &QPushButton::clicked, this, &NFENTRAUTO::Command5_Click);
    connect(Command17, &QPushButton::clicked, this, [this] {
        if (auto pasta = monitor_nfe::salvarPasta(app_.paths(), app_.dialogs(), Text13->text()))
            Text13->setText(*pasta);
    });
    connect(Text5[3], &QLineEdit::textChanged, this, [this](const QString& chave) {
        QPalette p = Text5[3]->palette();
        p.setColor(QPalette::Base, NotaTrabalho::corChave(chave));
        Text5[3]->setPalette(p);
    });
    connect(Combo1, &QComboBox::activated, this, &NFENTRAUTO::ACEITAR);
    const auto sair = [this](int linha, int col, int linhaEntrada) {
        Label2->setText(
            nota_->sairCelula(linha, col, linhaEntrada, [this](int l) { Procura_item(l); }));
    };
    connect(grid1, &Grid::currentCellChanged, this,
            [sair](int linha, int, int linhaAnterior, int colAnterior) {
                if (linhaAnterior >= 1) sair(linhaAnterior, colAnterior, linha);
            });
    // A cell typed and not left when a button acts is left the same way first.
    grid1->setAoSairDaCelula([sair](int linha, int col) {
        sair(linha, col, linha);
        return true;
    });
    ligarPreferencia(Check6, CaixaNota::Check6);
    ligarPreferencia(Check7, CaixaNota::Check7);
    connect(Check8, &QCheckBox::toggled, this, [this](bool v) { nota_->gravarCheck8(v); });
    connect(Check1[0], &QCheckBox::toggled, this, [this](bool v) { nota_->definirSomarIpi(v); });
    connect(Check1[1], &QCheckBox::toggled, this, [this](bool v) { nota_->definirSomarIcmsSt(v); });
    connect(Check9, &QCheckBox::toggled, this, [this](bool v) { nota_->definirManterCfopCst(v); });

    construirLancamento(aba0, opcoes, botoes);
    construirAbaDfe(dfe);
    Form_Load();
}

NFENTRAUTO::~NFENTRAUTO() = default;

void NFENTRAUTO::Form_Load() {
    Ampulheta ampulheta;
    nota_->carregarOpcoes();
    const OpcoesNota& o = nota_->opcoes();
    const QSignalBlocker b1(Check1[0]), b2(Check1[1]), b6(Check6), b7(Check7), b8(Check8),
        b9(Check9);
    Check1[0]->setChecked(o.somarIpi);
    Check1[1]->setChecked(o.somarIcmsSt);
    Check6->setChecked(o.outrosValores);
    Check7->setChecked(o.converterUnidade);
    Check8->setChecked(o.comporOutros);
    Check9->setChecked(o.manterCfopCst);
    const QSignalBlocker bTodos(Check2), bImprimir(Check3), bFornecedor(Check5);
    Check2->setChecked(o.todosAlterados);
    Check3->setChecked(o.imprimirAntes);
    Check5->setChecked(o.manterFornecedor);
    for (int i = 0; i < 3; ++i) {
        const QSignalBlocker bloqueio(Option2[i]);
        Option2[i]->setChecked(o.custoGravado == i);
    }
    try {
        carregarFornecedores();
        codVazios();
        Label3->setText(NotaTrabalho::legendaAliquotas(app_.mercado()));
        LERLIST();
    } catch (const DbError& e) {
        app_.dialogs().critical(QStringLiteral("Ocorreu o erro: ") + e.message(), kTituloPellaro);
    }
}

void NFENTRAUTO::showEvent(QShowEvent* evento) {
    QWidget::showEvent(evento);
    if (!evento->spontaneous()) Form_Activate();
}

void NFENTRAUTO::Form_Activate() {
    cabecalho_entrada::pausarEstoque(app_);
    nota_->ativar();
    grid1->setColHidden(c::CustoMedio, nota_->colunaOculta(c::CustoMedio));
    if (auto pasta = monitor_nfe::ativar(app_.paths(), app_.dialogs())) {
        Text13->setText(*pasta);
        pasta_acbr = *pasta;
    }
}

void NFENTRAUTO::closeEvent(QCloseEvent* evento) {
    evento->accept();
    app_.windows().unload(kJanelaNfentrauto);
    app_.windows().show(QStringLiteral("Estoque"));
}

void NFENTRAUTO::carregarFornecedores() {
    const QSignalBlocker bloqueio(Combo1);
    Combo1->clear();
    Combo1->addItems(leitura_nfe::linhasFornecedores(app_.mercado()));
    Combo1->setCurrentIndex(0);
}

void NFENTRAUTO::LIMPAR() {
    Ampulheta ampulheta;
    Command1[3]->show();
    for (QLineEdit* t : Text1) {
        const QSignalBlocker bloqueio(t);
        t->clear();
        t->setPalette(QPalette());
    }
    nota_->limpar();
    copiaCarregada_.reset();
    Label2->clear();
    List2->hide();
    linhaMarcada_ = colunaMarcada_ = 0;
    Label4->clear();
    Label4->setPalette(QPalette());
    codigo_fornecedor = 0;
    linhas_produtos_novos.clear();
    codigos_livres_.clear();
    // The window holds no invoice read any more: posting takes the key from nfe_.
    nfe_ = NfeLida();
    Text5[3]->clear();
    const QSignalBlocker bloqueio(Combo1);
    Combo1->setCurrentIndex(0);
}

void NFENTRAUTO::codVazios() {
    if (auto lista = leitura_nfe::codigosVazios(app_.mercado())) {
        List3->clear();
        List3->addItems(*lista);
    }
}

void NFENTRAUTO::prepararPastaMes() {
    const QString raiz = app_.paths().resolve(kPastaBaixadas);
    pasta_xml_mes = QDir(raiz).filePath(app_.clock().today().toString(QStringLiteral("MM_yy")));
    QDir().mkpath(pasta_xml_mes);
}

void NFENTRAUTO::Command21_Click() {
    LIMPAR();
    nota_da_lista_dfe = false;
    Label4->setText(QStringLiteral("AGUARDE."));
    const QString caminho = app_.dialogs().openFileName(QStringLiteral("Localize a NFE."), {},
                                                        QStringLiteral("nfe(*.xml)"));
    Label4->clear();
    if (caminho.isEmpty()) {
        mostrar(app_.dialogs(), QStringLiteral("Você desistiu de localizar a NFE."));
        return;
    }
    const QString nome = QFileInfo(caminho).fileName();
    if (nome.startsWith(QLatin1String("NFe")) || caminho.contains(QLatin1String(".xml"))) {
        Text5[3]->setText(nome.left(44));
        if (leitura_nfe::chaveLancada(app_.mercado(), Text5[3]->text())) {
            mostrar(app_.dialogs(), kJaLancada, kAviso);
            Text5[3]->clear();
            Text5[3]->setFocus();
            return;
        }
    }
    if (Text5[3]->text().size() != 44) {
        mostrar(app_.dialogs(), QStringLiteral("A chave da NFe está incorreta ou vazia."));
        Text5[3]->setFocus();
        return;
    }
    caminho_xml = caminho;
    // Posting keeps the document under its own name, whatever the folders are called.
    nome_xml_arquivo = nome;
    if (!ler(caminho)) return;
    prepararPastaMes();
    MONTA_GRID_EMITENTE();
}

void NFENTRAUTO::Pegar_xml() {
    caminho_xml = caminho_xml_escolhido;
    LIMPAR();
    nome_xml_arquivo = QFileInfo(caminho_xml).fileName();
    if (!ler(caminho_xml)) return;
    prepararPastaMes();
    MONTA_GRID_EMITENTE();
    Frame9->hide();
    Verificar_Barras();
}

void NFENTRAUTO::lerNotaBaixada(const QString& caminho) {
    caminho_xml = caminho;
    LIMPAR();
    nota_da_lista_dfe = false;
    nome_xml_arquivo = QFileInfo(caminho).fileName();
    if (ler(caminho)) {
        prepararPastaMes();
        MONTA_GRID_EMITENTE();
    }
    Frame9->hide();
}

bool NFENTRAUTO::ler(const QString& caminho) {
    Ampulheta ampulheta;
    QPalette verde = Label4->palette();
    verde.setColor(QPalette::Window, NotaTrabalho::kVerde);
    Label4->setPalette(verde);
    Label4->setText(QStringLiteral("COPIANDO."));
    MonitorNfe monitor(app_.paths(), pasta_acbr);
    monitor.setEspera(espera_);
    const RespostaMonitor r = monitor.lerNFe(caminho, [&caminho](const QByteArray& resposta) {
        return !leitura_nfe::respostaPorTerminar(resposta, caminho);
    });
    Label4->clear();
    Label4->setPalette(QPalette());
    nfe_ = NfeLida();
    // A refused read leaves no work copy of the answer behind; a refused invoice, nothing in
    // the window either.
    const auto recusar = [&](const QString& mensagem, bool limpar) {
        ampulheta.desligar();
        QFile::remove(app_.paths().resolve(monitor_nfe::kDevolucao));
        app_.dialogs().warning(mensagem, kAviso);
        if (limpar) LIMPAR();
        return false;
    };
    if (const QString falha = monitor.falha(r); !falha.isEmpty()) return recusar(falha, false);
    if (!r.ok()) return recusar(monitor_nfe::mensagemRespostaFalha(r.texto()), false);
    // A forged or broken answer, or values no invoice has: nothing is read.
    QString erro;
    std::optional<NfeLida> lida = lerRespostaNfe(r.bytes, caminho, &erro);
    if (!lida) return recusar(erro, true);
    if (const auto recusa = leitura_nfe::respostaDeOutroArquivo(*lida, caminho))
        return recusar(*recusa, true);
    if (const auto recusa = leitura_nfe::notaRecusada(*lida, caminho))
        return recusar(*recusa, true);
    nfe_ = std::move(*lida);
    // Whichever way the file came, an invoice already posted is not read again.
    if (leitura_nfe::chaveLancada(app_.mercado(), nfe_.chNFe)) {
        ampulheta.desligar();
        mostrar(app_.dialogs(), kJaLancada, kAviso);
        LIMPAR();
        nfe_ = NfeLida();
        return false;
    }
    return true;
}

void NFENTRAUTO::MONTA_GRID_EMITENTE() {
    Ampulheta ampulheta;
    Text5[3]->setText(nfe_.chNFe);
    nota_->cabecalho.chave = nfe_.chNFe;
    cnpj_emitente = leitura_nfe::mascaraCnpj(nfe_.CNPJCPF);
    const auto fornecedor = leitura_nfe::fornecedorPorCnpj(app_.mercado(), nfe_.CNPJCPF);
    if (!fornecedor) {
        Preencher_campos();
        return;
    }
    codigo_fornecedor = fornecedor->codigo;
    for (int i = 1; i < Combo1->count(); ++i) {
        if (leitura_nfe::codigoDaLinha(Combo1->itemText(i)) == codigo_fornecedor) {
            const QSignalBlocker bloqueio(Combo1);
            Combo1->setCurrentIndex(i);
            break;
        }
    }
    Label4->setPalette(QPalette(Qt::white));
    Label4->setText(QString::number(codigo_fornecedor));
    const QString valores[9] = {cnpj_emitente,
                                fornecedor->fantasia,
                                nfe_.nNF,
                                nfe_.Serie,
                                nfe_.dEmi.left(10),
                                Money::readNumber(nfe_.vProd).toString(2),
                                Money::readNumber(nfe_.vICMS).toString(2),
                                Money::readNumber(nfe_.vIPI).toString(2),
                                Money::readNumber(nfe_.vNF).toString(2)};
    for (int i = 0; i < 9; ++i) {
        const QSignalBlocker bloqueio(Text1[i]);
        Text1[i]->setText(valores[i]);
    }
    CabecalhoNota& h = nota_->cabecalho;
    h.cnpj = cnpj_emitente;
    h.nome = fornecedor->fantasia;
    h.numero = nfe_.nNF;
    h.serie = nfe_.Serie;
    h.emissao = valores[4];
    h.valorLiquido = valores[5];
    h.valorIcms = valores[6];
    h.valorIpi = valores[7];
    h.valorTotal = valores[8];
    h.fornecedor = codigo_fornecedor;
    MONTA_NFE_DO_EMITENTE();
}

void NFENTRAUTO::Preencher_campos() {
    const Fornecedor f = leitura_nfe::fornecedorDoEmitente(nfe_);
    const QString valores[15] = {QString::number(proximoCodigoFornecedor(app_.mercado())),
                                 f.cgc,
                                 f.ie,
                                 f.razaosoc,
                                 f.fantasia,
                                 f.endereco,
                                 f.bairro,
                                 f.cidade,
                                 f.cep,
                                 f.uf,
                                 f.telefone,
                                 {},
                                 {},
                                 {},
                                 {}};
    for (int i = 0; i < 15; ++i)
        Text4[i]->setText(valores[i]);
    MONTA_NFE_DO_EMITENTE();
}

void NFENTRAUTO::MONTA_NFE_DO_EMITENTE() {
    Ampulheta ampulheta;
    codVazios();
    nota_->limpar();
    copiaCarregada_.reset();
    if (nfe_.itens.isEmpty()) {
        ampulheta.desligar();
        mostrar(app_.dialogs(), QStringLiteral("A NFe lida não tem itens."), kAviso);
        return;
    }
    if (codigo_fornecedor == 0) {
        nota_->adicionarItem();
        SSTab1->setCurrentIndex(1);
        return;
    }
    linhas_produtos_novos = leitura_nfe::preencherItens(*nota_, app_.mercado(), nfe_,
                                                        codigo_fornecedor, nota_->opcoes());
    grid1->setActiveCell(1, c::Codigo);
    // Quantities are kept with three decimals: the operator sees which ones the XML had finer.
    if (const QStringList arredondadas = leitura_nfe::quantidadesArredondadas(nfe_);
        !arredondadas.isEmpty()) {
        ampulheta.desligar();
        mostrar(app_.dialogs(),
                QStringLiteral("Quantidades com mais de três casas decimais foram arredondadas "
                               "para três:\n") +
                    arredondadas.join(QLatin1Char('\n')),
                kAviso, Dialogs::Icon::Information);
    }
}

void NFENTRAUTO::Command5_Click() {
    if (Text4[4]->text().trimmed().isEmpty()) {
        app_.dialogs().message({QStringLiteral("Precisa escrever o nome fantasia."),
                                QString::fromLatin1(kTituloPellaro), Dialogs::Icon::Critical,
                                Dialogs::Buttons::YesNo, Dialogs::Answer::No});
        Text4[4]->setFocus();
        return;
    }
    // The issuer of the invoice read, or the reading that follows would not find the supplier.
    const QString cnpj = Text4[1]->text().trimmed();
    QString recusa;
    if (!cnpjCpfValido(cnpj))
        recusa = QString::fromUtf8(kCnpjCpfInvalido);
    else if (!nfe_.CNPJCPF.isEmpty() && semSeparadoresCnpj(cnpj) != nfe_.CNPJCPF.trimmed())
        recusa = QStringLiteral("O CNPJ/CPF não é o do emitente da NFe lida, %1.")
                     .arg(leitura_nfe::mascaraCnpj(nfe_.CNPJCPF));
    if (!recusa.isEmpty()) {
        app_.dialogs().warning(recusa, kTituloPellaro);
        Text4[1]->setFocus();
        return;
    }
    // What was typed is refused in its box, not reported as an error of the save.
    if (!conferirDiasEntrega(app_, Text4[13], Recusado::Selecionar)) return;
    Fornecedor f;
    QString* const campos[15] = {nullptr,     &f.cgc,    &f.ie,      &f.razaosoc, &f.fantasia,
                                 &f.endereco, &f.bairro, &f.cidade,  &f.cep,      &f.uf,
                                 &f.telefone, &f.fax,    &f.contato, &f.status,   &f.obs};
    for (int i = 1; i < 15; ++i)
        *campos[i] = Text4[i]->text().trimmed();
    try {
        qint64 codigo = 0;
        {
            Ampulheta ampulheta;
            codigo = gravarFornecedor(app_.mercado(), f);
        }
        // Registered meanwhile, here or on another machine: the invoice goes on with that one.
        if (codigo == 0) {
            app_.dialogs().warning(QString::fromUtf8(kFornecedorJaCadastrado), kTituloPellaro);
            codigo = fornecedorDoCnpj(app_.mercado(), f.cgc).value_or(0);
        }
        Text4[0]->setText(QString::number(codigo));
        carregarFornecedores();
    } catch (const DbError& e) {
        app_.dialogs().critical(QStringLiteral("Ocorreu o erro: ") + e.message(), kTituloPellaro);
        return;
    }
    mostrarAbaLeitura();
    if (nota_da_lista_dfe) {
        Pegar_xml();
        mostrarAbaLeitura();
    } else {
        Command21_Click();
    }
}

void NFENTRAUTO::mostrarAbaLeitura() {
    // Switching back, the tab would give the focus to the box it last had, on a window just
    // opened the CNPJ box, whose focus starts a new invoice and clears the one read: the grid
    // takes it first.
    grid1->setFocus();
    SSTab1->setCurrentIndex(0);
}

void NFENTRAUTO::Verificar_Barras() {
    leitura_nfe::CasadorItens casador(app_.mercado(), codigo_fornecedor);
    const QStringList grupos = leitura_nfe::grupos(app_.mercado());
    for (int linha = 1; linha <= nota_->linhasItens(); ++linha) {
        if (grid1->text(linha, c::Codigo).isEmpty()) break;
        procurar(casador, grupos, linha);
    }
}

void NFENTRAUTO::Procura_item(int linha) {
    leitura_nfe::CasadorItens casador(app_.mercado(), codigo_fornecedor);
    procurar(casador, leitura_nfe::grupos(app_.mercado()), linha);
}

void NFENTRAUTO::procurar(leitura_nfe::CasadorItens& casador, const QStringList& grupos,
                          int linha) {
    const auto codigo = leitura_nfe::validarCodigo(grid1->text(linha, c::Codigo));
    if (!codigo) {
        // Only the cell: the supplier's links to that number stay.
        nota_->marcarCodigoInvalido(linha);
        return;
    }
    grid1->setText(linha, c::Codigo, *codigo);
    const auto p = casador.produto(codigo->left(12));
    if (!p) {
        nota_->marcarCodigoProcurado(linha);
        return;
    }
    grid1->setText(linha, c::Descricao, p->descricao);
    grid1->setText(linha, c::Unidade, p->unidade);
    grid1->setText(linha, c::EmEstoque, regras_nota::formatarQuantidade(p->estoque));
    grid1->setText(linha, c::CustoAnterior, p->precoCompra.toString(2));
    grid1->setText(linha, c::VendaAtual, p->precoVenda.toString(2));
    if (regras_nota::lerQuantidade(grid1->text(linha, c::PercLucro)) <= 0)
        grid1->setText(linha, c::PercLucro, regras_nota::formatarPercentual(p->percentualLucro));
    if (regras_nota::lerValor(grid1->text(linha, c::VPromocao)) <= Money()) {
        grid1->setText(linha, c::VPromocao, p->precoPromocao.toString(2));
        nota_->marcarPromocao(linha, p->promocaoAtiva == 1);
    }
    grid1->setCellType(linha, c::Grupo, CellType::ComboBox,
                       QStringList{QStringLiteral(" ")} + grupos);
    grid1->setText(linha, c::Grupo, grupos.contains(p->grupo) ? p->grupo : QStringLiteral(" "));
    nota_->marcarProdutoEncontrado(linha);
}

void NFENTRAUTO::ACEITAR() {
    cabecalho_entrada::ACEITAR(app_, Text1, Combo1,
                               leitura_nfe::codigoDaLinha(Combo1->currentText()), *this);
}

void NFENTRAUTO::pesqfor() {
    cabecalho_entrada::pesqfor(app_, Text1, *this);
}

void NFENTRAUTO::pesqforNOME() {
    cabecalho_entrada::pesqforNOME(app_, Text1, *this);
}

void NFENTRAUTO::escolherFornecedor(qint64 codigo) {
    codigo_fornecedor = codigo;
    nota_->cabecalho.fornecedor = codigo;
    for (int i = 1; i < Combo1->count(); ++i) {
        if (leitura_nfe::codigoDaLinha(Combo1->itemText(i)) == codigo) {
            const QSignalBlocker b(Combo1);
            Combo1->setCurrentIndex(i);
            break;
        }
    }
}

} // namespace kv
