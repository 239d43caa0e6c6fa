#include "registers/Form_Fornecedores.h"

#include "common/conflito.h"
#include "platform/controles.h"
#include "platform/db.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/window_registry.h"
#include "registers/cadastros.h"
#include "registers/fornecedores.h"
#include "startup/app.h"
#include "startup/audit.h"

#include <QCheckBox>
#include <QFile>
#include <QFocusEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <algorithm>

namespace kv {

namespace {

const QString kJanelaFormFornecedores = QStringLiteral("Form_Fornecedores");
const QString kTituloFormFornecedores = QStringLiteral("TorvaleQX");
const QString kLog = QStringLiteral("Log_fornecedor.txt");
// &H00C0FFFF& (BGR): light yellow while a box has the focus.
const QColor kAmareloClaroFormFornecedores(0xFF, 0xFF, 0xC0);

constexpr int kObs = 14;

struct Caixa {
    int indice;
    const char* rotulo;
    const char* coluna;
    bool obrigatoria;
};

// In the order Tab visits them.
constexpr Caixa kCaixas[] = {
    {1, "CNPJ/CPF", "CGC", true},
    {15, "Incrição Estadual", "IE", false},
    {0, "Razão Social", "RAZAOSOC", true},
    {16, "Fantasia", "FANTASIA", true},
    {2, "Endereço", "ENDERECO", false},
    {3, "Número", "NUMERO", false},
    {4, "Complemento ", "COMPLEMENTO", false},
    {5, "Bairro", "BAIRRO", false},
    {6, "Cidade", "CIDADE", false},
    {7, "CEP", "CEP", false},
    {8, "UF", "UF", false},
    {12, "Email", "EMAIL", false},
    {9, "Telefone", "TELEFONE", false},
    {10, "Celular", "FAX", false},
    {11, "Contato", "CONTATO", false},
    {14, "Observação", "OBS", false},
};

// The size of the column a box edits; 0 for a box without one.
int tamanhoDaCaixa(int caixa) {
    for (const Caixa& c : kCaixas)
        if (c.indice == caixa)
            return tamanhoColuna(QStringLiteral("FORNECEDORES"), QString::fromLatin1(c.coluna));
    return 0;
}

QString indexadoFormFornecedores(const char* nome, int i) {
    return QStringLiteral("%1(%2)").arg(QLatin1String(nome)).arg(i);
}

void pintarFormFornecedores(QWidget* w, const QColor& cor) {
    QPalette p = w->palette();
    p.setColor(QPalette::Base, cor);
    w->setPalette(p);
}

} // namespace

Form_Fornecedores::Form_Fornecedores(App& app, QWidget* parent) : QWidget(parent), app_(app) {
    construirTela();
    ligarEventos();
    Form_Load();
}

Form_Fornecedores::~Form_Fornecedores() = default;

QString Form_Fornecedores::texto(int caixa) const {
    if (auto* t = qobject_cast<QLineEdit*>(Text1[caixa])) return t->text();
    if (auto* t = qobject_cast<QPlainTextEdit*>(Text1[caixa])) return t->toPlainText();
    return {};
}

void Form_Fornecedores::definirTexto(int caixa, const QString& valor) {
    // A stored text longer than its column (another writer's) is shown whole, so that a save
    // of what is shown never cuts it.
    if (auto* t = qobject_cast<QLineEdit*>(Text1[caixa]))
        mostrarNaCaixa(t, valor, tamanhoDaCaixa(caixa));
    if (auto* t = qobject_cast<QPlainTextEdit*>(Text1[caixa])) t->setPlainText(valor);
}

// --- The controls -----------------------------------------------------------------------------

void Form_Fornecedores::construirTela() {
    setObjectName(kJanelaFormFornecedores);
    setWindowTitle(QStringLiteral("Fornecedores"));
    resize(820, 720);
    corJanela_ = palette().color(QPalette::Base);

    auto* raiz = new QVBoxLayout(this);
    // The search panel lies over the record, in the same cell of the grid layout.
    auto* sobreposicao = new QGridLayout;
    sobreposicao->addWidget(construirFicha(), 0, 0);
    construirFrame5();
    sobreposicao->addWidget(Frame5, 0, 0);
    raiz->addLayout(sobreposicao, 1);

    grid1 = criarGrade(
        this, QStringLiteral("grid1"),
        {QStringLiteral("Data"), QStringLiteral("N. Nota"), QStringLiteral("Total Nota")}, 0,
        {90, 110, 100});
    grid1->setFixedHeight(160);
    raiz->addWidget(new QLabel(QStringLiteral("Ultimas compras")));
    auto* dicas = new QHBoxLayout;
    dicas->addWidget(new QLabel(QStringLiteral("Duplo clique para ver a nota")));
    dicas->addWidget(new QLabel(QStringLiteral("Clique primeira coluna para ordernar")));
    raiz->addLayout(dicas);
    raiz->addWidget(grid1);

    const char* const botoes[] = {"&Novo",    "&Gravar",   "&Listar", "&Sair",
                                  "E&xcluir", "&Imprimir", "&Excel"};
    auto* linhaBotoes = new QHBoxLayout;
    for (int i = 0; i < static_cast<int>(Command1.size()); ++i) {
        Command1[i] = controle<QPushButton>(this, indexadoFormFornecedores("Command1", i),
                                            QString::fromUtf8(botoes[i]));
        Command1[i]->setAutoDefault(false);
        linhaBotoes->addWidget(Command1[i]);
    }
    raiz->addLayout(linhaBotoes);
}

QWidget* Form_Fornecedores::construirFicha() {
    ficha_ = new QWidget(this);
    ficha_->setObjectName(QStringLiteral("ficha"));
    auto* grade = new QGridLayout(ficha_);
    for (int i = 0; i < static_cast<int>(Text1.size()); ++i) {
        if (i == kObs)
            Text1[i] = controle<QPlainTextEdit>(ficha_, indexadoFormFornecedores("Text1", i));
        else
            Text1[i] = controle<QLineEdit>(ficha_, indexadoFormFornecedores("Text1", i));
        Text1[i]->installEventFilter(this);
    }

    int linha = 0;
    QWidget* anterior = nullptr;
    for (const Caixa& c : kCaixas) {
        auto* rotulo = new QLabel(QString::fromUtf8(c.rotulo), ficha_);
        auto* marca = new QLabel(c.obrigatoria ? QStringLiteral("*") : QString(), ficha_);
        marca->setStyleSheet(QStringLiteral("color: red"));
        grade->addWidget(rotulo, linha, 0);
        grade->addWidget(marca, linha, 1);
        grade->addWidget(Text1[c.indice], linha, 2);
        ++linha;
        if (auto* t = qobject_cast<QLineEdit*>(Text1[c.indice]))
            mostrarNaCaixa(t, {}, tamanhoDaCaixa(c.indice));
        if (anterior) setTabOrder(anterior, Text1[c.indice]);
        anterior = Text1[c.indice];
    }
    static_cast<QPlainTextEdit*>(Text1[kObs])->setTabChangesFocus(true);
    Text1[kObs]->setFixedHeight(60);

    auto* dias = new QLabel(QStringLiteral("Dias para entrega"), ficha_);
    Check4 = controle<QCheckBox>(ficha_, QStringLiteral("Check4"), QStringLiteral("Inativo"));
    grade->addWidget(dias, linha, 0);
    grade->addWidget(Text1[13], linha, 2);
    grade->addWidget(Check4, linha + 1, 2);
    for (QWidget* w : {static_cast<QWidget*>(dias), Text1[13], static_cast<QWidget*>(Check4)})
        w->hide();
    return ficha_;
}

void Form_Fornecedores::construirFrame5() {
    Frame5 = controle<QFrame>(this, QStringLiteral("Frame5"));
    Frame5->setFrameShape(QFrame::Box);
    Frame5->setAutoFillBackground(true);
    auto* v = new QVBoxLayout(Frame5);
    auto* opcoes = new QHBoxLayout;
    const char* const textos[] = {"Por Razão", "Por Fantasia", "Por CNPJ/CPF"};
    for (int i = 0; i < 3; ++i) {
        Option1[i] = controle<QRadioButton>(Frame5, indexadoFormFornecedores("Option1", i),
                                            QString::fromUtf8(textos[i]));
        opcoes->addWidget(Option1[i]);
    }
    Option1[0]->setChecked(true);
    v->addLayout(opcoes);
    auto* busca = new QHBoxLayout;
    busca->addWidget(new QLabel(QStringLiteral("Pesquisar"), Frame5));
    Text2 = controle<QLineEdit>(Frame5, QStringLiteral("Text2"));
    Text2->installEventFilter(this);
    busca->addWidget(Text2, 1);
    v->addLayout(busca);
    auto* dicas = new QHBoxLayout;
    dicas->addWidget(new QLabel(QStringLiteral("Duplo clique para alterar ou excluir"), Frame5));
    dicas->addWidget(new QLabel(QStringLiteral("Clique no nome da coluna para ordenar"), Frame5));
    v->addLayout(dicas);
    grid_pesquisa =
        criarGrade(Frame5, QStringLiteral("grid_pesquisa"),
                   {QStringLiteral("Nome"), QStringLiteral("CNPJ/CPF"), QStringLiteral("Telefone"),
                    QStringLiteral("Celular"), QStringLiteral("Contato"), QStringLiteral("Email"),
                    QStringLiteral("UF"), QString()},
                   0, {220, 130, 90, 90, 110, 150, 30, 0});
    grid_pesquisa->setColHidden(8, true);
    v->addWidget(grid_pesquisa, 1);
}

// --- Opening and buttons ----------------------------------------------------------------------

void Form_Fornecedores::ligarEventos() {
    for (int i = 0; i < static_cast<int>(Command1.size()); ++i)
        connect(Command1[i], &QPushButton::clicked, this, [this, i] { Command1_Click(i); });
    ligarEventosPesquisa();
}

void Form_Fornecedores::Form_Load() {
    habilitarCaixas(false);
    Command1[1]->setEnabled(false);
    Command1[4]->setEnabled(false);
    Command1[5]->hide();
    Command1[6]->hide();
    Frame5->hide();
    // A level-0 operator looks suppliers up but writes nothing.
    if (!podeGravarCadastros(app_.state)) Command1[0]->setEnabled(false);
}

bool Form_Fornecedores::event(QEvent* evento) {
    const bool tratado = QWidget::event(evento);
    if (evento->type() == QEvent::Show || evento->type() == QEvent::WindowActivate) Form_Activate();
    return tratado;
}

void Form_Fornecedores::Form_Activate() {
    // The Pesquisa menu opens the register straight on its search.
    if (app_.state.modo_fornecedores == -1) {
        app_.state.modo_fornecedores = 0;
        Command1_Click(2);
    }
}

void Form_Fornecedores::Command1_Click(int indice) {
    switch (indice) {
    case 0:
        novo();
        break;
    case 1:
        gravar();
        break;
    case 2:
        listar();
        break;
    case 3:
        hide();
        app_.windows().unload(kJanelaFormFornecedores);
        app_.windows().show(QStringLiteral("Estoque"));
        break;
    case 4:
        excluir();
        break;
    default:
        break; // "&Imprimir" and "&Excel" are hidden and do nothing
    }
}

bool Form_Fornecedores::recusarSemPermissao() {
    if (podeGravarCadastros(app_.state)) return false;
    app_.dialogs().message({QString::fromUtf8(kSemPermissaoCadastro),
                            kTituloFormFornecedores,
                            Dialogs::Icon::Warning,
                            Dialogs::Buttons::Ok,
                            {}});
    return true;
}

void Form_Fornecedores::habilitarCaixas(bool habilitar) {
    for (QWidget* t : Text1)
        t->setEnabled(habilitar);
}

void Form_Fornecedores::limparCaixas() {
    for (int i = 0; i < static_cast<int>(Text1.size()); ++i)
        definirTexto(i, QString());
    Check4->setChecked(false);
}

void Form_Fornecedores::novo() {
    if (recusarSemPermissao()) return;
    habilitarCaixas(true);
    limparCaixas();
    // The purchases of a supplier shown before are not the new one's.
    grid1->clear();
    grid1->setMaxRows(0);
    codigo_ = 0;
    ficha_->setEnabled(true);
    Frame5->hide();
    Command1[1]->setEnabled(true);
    Command1[4]->setEnabled(false);
    Command1[5]->hide();
    Command1[6]->hide();
    modo_edicao = 0;
    Text1[1]->setFocus(Qt::OtherFocusReason);
}

void Form_Fornecedores::listar() {
    Frame5->show();
    Frame5->raise();
    // The boxes under the panel are out of Tab's reach while it lies over them.
    ficha_->setEnabled(false);
    Command1[1]->setEnabled(false);
    Command1[4]->setEnabled(false);
    if (Text2->text().isEmpty()) limparPesquisa();
    Text2->setFocus(Qt::OtherFocusReason);
}

// --- Save -------------------------------------------------------------------------------------

Fornecedor Form_Fornecedores::lerCaixas() const {
    Fornecedor f;
    f.codigo = codigo_;
    f.razaosoc = texto(0).trimmed();
    f.cgc = texto(1).trimmed();
    f.endereco = texto(2).trimmed();
    f.numero = texto(3).trimmed();
    f.complemento = texto(4).trimmed();
    f.bairro = texto(5).trimmed();
    f.cidade = texto(6).trimmed();
    f.cep = texto(7).trimmed();
    f.uf = texto(8).trimmed();
    f.telefone = texto(9).trimmed();
    f.fax = texto(10).trimmed();
    f.contato = texto(11).trimmed();
    // An address is kept in small letters as typed; one stored otherwise and left as shown
    // stays as stored.
    f.email = texto(12).trimmed();
    if (codigo_ == 0 || f.email != lido_.email.trimmed()) f.email = f.email.toLower();
    f.obs = texto(kObs).trimmed();
    f.ie = texto(15).trimmed();
    f.fantasia = texto(16).trimmed();
    // A box left as shown keeps what is stored (blanks around it included): an unchanged save
    // changes nothing.
    if (codigo_ != 0)
        for (QString Fornecedor::*campo :
             {&Fornecedor::razaosoc, &Fornecedor::fantasia, &Fornecedor::cgc, &Fornecedor::ie,
              &Fornecedor::endereco, &Fornecedor::numero, &Fornecedor::complemento,
              &Fornecedor::bairro, &Fornecedor::cidade, &Fornecedor::cep, &Fornecedor::uf,
              &Fornecedor::telefone, &Fornecedor::fax, &Fornecedor::contato, &Fornecedor::email,
              &Fornecedor::obs})
            if (f.*campo == (lido_.*campo).trimmed()) f.*campo = lido_.*campo;
    return f;
}

void Form_Fornecedores::gravar() {
    if (recusarSemPermissao()) return;
    struct Exigida {
        int caixa;
        const char* mensagem;
    };
    // Saved trimmed: a box of blanks is an empty one.
    constexpr Exigida exigidas[] = {
        {0, "Preencha a Razão Social"}, {1, "Preencha o CNPJ/CPF"}, {16, "Preencha a Fantasia"}};
    for (const Exigida& e : exigidas) {
        if (!texto(e.caixa).trimmed().isEmpty()) continue;
        app_.dialogs().message({QString::fromUtf8(e.mensagem),
                                kTituloFormFornecedores,
                                Dialogs::Icon::Warning,
                                Dialogs::Buttons::Ok,
                                {}});
        Text1[e.caixa]->setFocus(Qt::OtherFocusReason);
        return;
    }
    // The observation box takes any length; what its column cannot hold is refused, not cut.
    const int cabe = tamanhoColuna(QStringLiteral("FORNECEDORES"), QStringLiteral("OBS"));
    if (const qsizetype n = texto(kObs).trimmed().size(); n > cabe) {
        app_.dialogs().message({QStringLiteral("A observação tem %1 caracteres e cabem %2: "
                                               "encurte-a antes de gravar.")
                                    .arg(n)
                                    .arg(cabe),
                                kTituloFormFornecedores,
                                Dialogs::Icon::Warning,
                                Dialogs::Buttons::Ok,
                                {}});
        Text1[kObs]->setFocus(Qt::OtherFocusReason);
        return;
    }
    // A supplier's CNPJ/CPF is typed only when he is new: editing locks it.
    if (modo_edicao != -1 && !cnpjCpfValido(texto(1).trimmed())) {
        app_.dialogs().message({QString::fromUtf8(kCnpjCpfInvalido),
                                kTituloFormFornecedores,
                                Dialogs::Icon::Warning,
                                Dialogs::Buttons::Ok,
                                {}});
        Text1[1]->setFocus(Qt::OtherFocusReason);
        return;
    }
    Gravar_fornecedor();
}

void Form_Fornecedores::Gravar_fornecedor() {
    const Fornecedor f = lerCaixas();
    const bool editando = modo_edicao == -1;
    Database& db = app_.mercado();
    GravacaoFornecedor desfecho = GravacaoFornecedor::Gravada;
    RecusaFornecedor recusa;
    try {
        // The audit record goes with the change: an audit that cannot be written undoes it.
        Transaction t(db);
        if (editando) {
            desfecho = alterarFornecedor(db, lido_, f, ColunasFornecedor::Cadastro, &recusa);
        } else if (gravarFornecedor(db, f) == 0) {
            app_.dialogs().message({QString::fromUtf8(kFornecedorJaCadastrado),
                                    kTituloFormFornecedores,
                                    Dialogs::Icon::Warning,
                                    Dialogs::Buttons::Ok,
                                    {}});
            return;
        }
        if (desfecho == GravacaoFornecedor::Gravada) {
            const QString razao = texto(0);
            if (!gravar_auditoria(app_,
                                  (editando ? QStringLiteral("Editou o cadastro do fornecedor  --")
                                            : QStringLiteral("Cadastrou o fornecedor  --")) +
                                      razao))
                return;
            t.commit();
        }
    } catch (const DbError& e) {
        registrarErro(e.message(), QStringLiteral("Sub Gravar_fornecedor"));
        return;
    }
    if (desfecho == GravacaoFornecedor::Alterado) {
        outraMaquinaAlterou();
        return;
    }
    if (desfecho == GravacaoFornecedor::Excluido) {
        app_.dialogs().warning(QStringLiteral("Fornecedor não encontrado."),
                               kTituloFormFornecedores);
        return;
    }
    if (desfecho == GravacaoFornecedor::Recusada) {
        app_.dialogs().message({recusa.mensagem,
                                kTituloFormFornecedores,
                                Dialogs::Icon::Warning,
                                Dialogs::Buttons::Ok,
                                {}});
        // The refused column's box: razão social, fantasia or CNPJ/CPF.
        Text1[recusa.posicao == 1   ? 0
              : recusa.posicao == 2 ? 16
                                    : 1]
            ->setFocus(Qt::OtherFocusReason);
        return;
    }

    habilitarCaixas(false);
    app_.dialogs().message({QStringLiteral("Gravado!"),
                            kTituloFormFornecedores,
                            Dialogs::Icon::Information,
                            Dialogs::Buttons::Ok,
                            {}});
    Command1[1]->setEnabled(false);
    Command1[4]->setEnabled(false);
    grid1->clear();
    grid1->setMaxRows(0);
    limparCaixas();
    codigo_ = 0;
    modo_edicao = 0;
    Command1[0]->setFocus(Qt::OtherFocusReason);
}

void Form_Fornecedores::registrarErro(const QString& mensagem, const QString& rotina) {
    const QString pasta = app_.state.caminho_app.isEmpty()
                              ? app_.paths().programFolder() + QLatin1Char('/')
                              : app_.state.caminho_app;
    QFile log(pasta + kLog);
    // The failure is shown below whether or not the log takes its line.
    if (log.open(QIODevice::Append)) {
        const QStringList itens{app_.clock().now().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")),
                                QStringLiteral("0"),
                                QString(mensagem).replace(QLatin1Char('\n'), QLatin1Char(' ')),
                                rotina, kJanelaFormFornecedores};
        log.write(toCp1252(itens.join(QStringLiteral(" | ")) + QStringLiteral("\r\n")));
    }
    app_.dialogs().message({QStringLiteral("Ocorreu o erro: ") + mensagem,
                            kTituloFormFornecedores,
                            Dialogs::Icon::Warning,
                            Dialogs::Buttons::Ok,
                            {}});
}

// --- Deletion ---------------------------------------------------------------------------------

void Form_Fornecedores::excluir() {
    if (recusarSemPermissao()) return;
    const QString razao = texto(0);
    const auto perguntar = [this](const QString& pergunta) {
        return app_.dialogs().message({pergunta,
                                       kTituloFormFornecedores,
                                       Dialogs::Icon::Critical,
                                       Dialogs::Buttons::YesNo,
                                       {}}) == Dialogs::Answer::Yes;
    };
    if (!perguntar(QStringLiteral(
            "O processo de exclusão se for efetivado não pode ser recuperado, está ciente?")))
        return;
    if (!perguntar(QStringLiteral("Desculpe por perguntar novamente, excluir o fornecedor ") +
                   razao + QStringLiteral(" devo prosseguir?")))
        return;

    Database& db = app_.mercado();
    GravacaoFornecedor desfecho = GravacaoFornecedor::Excluido;
    try {
        Transaction t(db);
        // Invoices, product links and item codes keep the supplier's name, code and CNPJ.
        desfecho = excluirFornecedor(db, lido_, false);
        if (desfecho == GravacaoFornecedor::Gravada) {
            if (!gravar_auditoria(app_, QStringLiteral("Excluiu o Fornecedor --") + razao)) return;
            t.commit();
        }
    } catch (const DbError& e) {
        app_.dialogs().message({QStringLiteral("Ocorreu o erro: ") + e.message(),
                                kTituloFormFornecedores,
                                Dialogs::Icon::Warning,
                                Dialogs::Buttons::Ok,
                                {}});
        return;
    }
    if (desfecho == GravacaoFornecedor::Alterado) {
        outraMaquinaAlterou();
        return;
    }

    habilitarCaixas(false);
    limparCaixas();
    grid1->clear();
    grid1->setMaxRows(0);
    codigo_ = 0;
    modo_edicao = 0;
    listar();
    // The search runs again on an empty text: every supplier in the name modes.
    {
        const QSignalBlocker bloqueio(Text2);
        Text2->clear();
    }
    carregafornecedores();
    Text2->setFocus(Qt::OtherFocusReason);
    if (desfecho == GravacaoFornecedor::Excluido) {
        // Another machine removed it first: nothing was deleted here.
        app_.dialogs().warning(QStringLiteral("Fornecedor não encontrado."),
                               kTituloFormFornecedores);
        return;
    }
    app_.dialogs().message({QStringLiteral("Exclusão efetuada com sucesso"),
                            kTituloFormFornecedores,
                            Dialogs::Icon::Information,
                            Dialogs::Buttons::Ok,
                            {}});
}

void Form_Fornecedores::outraMaquinaAlterou() {
    app_.dialogs().warning(mensagemOutraMaquina(), kTituloFormFornecedores);
    // The boxes show the supplier as stored now; what was typed over it is given up.
    carregarFornecedor(codigo_);
}

// --- Focus colours ----------------------------------------------------------------------------

bool Form_Fornecedores::eventFilter(QObject* objeto, QEvent* evento) {
    if (teclaPesquisa(objeto, evento)) return true;
    const QEvent::Type tipo = evento->type();
    if (tipo == QEvent::FocusIn || tipo == QEvent::FocusOut) {
        auto* w = qobject_cast<QWidget*>(objeto);
        const bool caixa = w == Text2 || std::find(Text1.begin(), Text1.end(), w) != Text1.end();
        if (caixa)
            pintarFormFornecedores(w, tipo == QEvent::FocusIn ? kAmareloClaroFormFornecedores
                                                              : corJanela_);
    }
    return QWidget::eventFilter(objeto, evento);
}

} // namespace kv
