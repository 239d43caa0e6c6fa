#include "registers/PFORNEC.h"

#include "common/conflito.h"
#include "platform/ampulheta.h"
#include "platform/controles.h"
#include "platform/db.h"
#include "platform/dialogs.h"
#include "registers/cadastros.h"
#include "registers/registro_fornecedor.h"
#include "startup/app.h"
#include "startup/audit.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QVBoxLayout>
#include <algorithm>

namespace kv {

namespace {

const QString kJanelaPfornec = QStringLiteral("PFORNEC");
const QString kTodos = QStringLiteral("(TODOS)");

QString naoCadastrado() {
    return QStringLiteral("Este FORNECEDOR não está cadastrado!");
}

} // namespace

PFORNEC::PFORNEC(App& app, QWidget* parent) : QWidget(parent), app_(app) {
    setObjectName(kJanelaPfornec);
    setWindowTitle(QStringLiteral("Pesquisa de Fornecedores"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);

    auto* principal = new QVBoxLayout(this);
    auto* grade = new QGridLayout;
    principal->addLayout(grade);
    QLineEdit* ultima = montarCaixasFornecedor(this, grade, Text1);
    limitarCaixasFornecedor(Text1);
    for (QLineEdit* caixa : Text1)
        caixa->installEventFilter(this);

    auto botao = [this](const QString& nome, const QString& texto) {
        auto* b = new QPushButton(texto, this);
        b->setObjectName(nome);
        return b;
    };
    Command1[0] = botao(QStringLiteral("Command1(0)"), QStringLiteral("&Gravar"));
    Command1[2] = botao(QStringLiteral("Command1(2)"), QStringLiteral("&Excluir"));
    Command1[1] = botao(QStringLiteral("Command1(1)"), QStringLiteral("&Sair"));
    novapesquisa = botao(QStringLiteral("novapesquisa"), QStringLiteral("&Nova Pesquisa"));
    OUTRO[0] = botao(QStringLiteral("OUTRO(0)"), QStringLiteral("<< &Anterior"));
    OUTRO[1] = botao(QStringLiteral("OUTRO(1)"), QStringLiteral("&Próximo >>"));
    auto* botoes = new QHBoxLayout;
    principal->addLayout(botoes);
    QWidget* anterior = ultima;
    for (QPushButton* b :
         {Command1[0], Command1[2], Command1[1], novapesquisa, OUTRO[0], OUTRO[1]}) {
        botoes->addWidget(b);
        setTabOrder(anterior, b);
        anterior = b;
    }
    for (int i : {0, 1, 2})
        connect(Command1[i], &QPushButton::clicked, this, [this, i] { Command1_Click(i); });
    for (int i : {0, 1})
        connect(OUTRO[i], &QPushButton::clicked, this, [this, i] { OUTRO_Click(i); });
    connect(novapesquisa, &QPushButton::clicked, this, &PFORNEC::novapesquisa_Click);
    habilitarEscrita(false);

    setFixedSize(sizeHint());
}

void PFORNEC::showEvent(QShowEvent* evento) {
    QWidget::showEvent(evento);
    if (!evento->spontaneous()) Form_Activate();
}

void PFORNEC::closeEvent(QCloseEvent* evento) {
    // The listing's hand-over ends with the record: left at 1, the flag would send later
    // records opened from the menu back to a listing.
    if (app_.state.retorno_cadastro == 1) app_.state.retorno_cadastro = 0;
    evento->accept();
    app_.windows().unload(kJanelaPfornec);
    app_.windows().show(QStringLiteral("Estoque"));
}

void PFORNEC::Form_Activate() {
    Ampulheta ampulheta;
    if (!carregado_) {
        habilitarEscrita(false);
        if (resultado_.empty() && chave_.isEmpty()) lerTodos();
    }
    // A caller that wrote a razão social in its box: the search runs at once.
    const int modo = app_.state.modo_abertura;
    if ((modo == 1 || modo == 2) && !carregado_ && !Text1[1]->text().trimmed().isEmpty()) {
        ampulheta.desligar();
        pesquisar(1);
    }
}

bool PFORNEC::eventFilter(QObject* objeto, QEvent* evento) {
    const int n = indiceCaixaFornecedor(Text1, objeto);
    const QEvent::Type tipo = evento->type();
    if (n >= 0 && (tipo == QEvent::FocusIn || tipo == QEvent::FocusOut)) {
        // Focus that comes and goes with the window's activation is no entry into a box.
        if (!tratando_ && focoDoOperador(evento)) {
            if (tipo == QEvent::FocusIn)
                entrarCaixa(n);
            else
                sairCaixa(n);
        }
    }
    return QWidget::eventFilter(objeto, evento);
}

void PFORNEC::entrarCaixa(int n) {
    pintarCaixa(Text1[n], kAmareloFoco);
}

void PFORNEC::sairCaixa(int n) {
    pintarCaixa(Text1[n], kCorJanela);
    if (carregado_ || Text1[n]->text().trimmed().isEmpty()) return;
    if (n == 1 || n == 2 || n == 12) pesquisar(n);
}

void PFORNEC::focar(int n) {
    {
        const QScopedValueRollback guarda(tratando_, true);
        Text1[n]->setFocus(Qt::OtherFocusReason);
    }
    entrarCaixa(n);
}

void PFORNEC::erro(const QString& mensagem) {
    app_.dialogs().warning(QStringLiteral("Ocorreu o erro: ") + mensagem, kTituloPellaro);
}

void PFORNEC::pesquisar(int caixa) {
    const QString texto = Text1[caixa]->text();
    std::vector<Fornecedor> linhas;
    Pesquisa tipo = Pesquisa::Razao;
    try {
        Ampulheta ampulheta;
        Database& db = app_.mercado();
        if (caixa == 12) {
            tipo = Pesquisa::Cnpj;
            // A CNPJ typed without its mask, or with it, finds the other form too.
            if (!semSeparadoresCnpj(texto).isEmpty())
                linhas = pesquisarFornecedores(db, CampoPesquisaFornecedor::Cnpj, texto);
        } else {
            tipo = caixa == 1 ? Pesquisa::Razao : Pesquisa::Fantasia;
            linhas = pesquisarFornecedores(
                db, caixa == 1 ? CampoPesquisaFornecedor::Razao : CampoPesquisaFornecedor::Fantasia,
                texto);
        }
    } catch (const DbError& e) {
        erro(e.message());
        return;
    }
    if (linhas.empty()) {
        app_.dialogs().warning(caixa == 12 ? naoCadastrado()
                                           : QStringLiteral("Fornecedor não encontrado."),
                               kTituloPellaro);
        LIMPAR();
        focar(caixa == 12 ? 12 : 1);
        return;
    }
    resultado_ = std::move(linhas);
    chave_ = texto;
    pesquisa_ = tipo;
    carregar(0);
}

void PFORNEC::abrirFornecedor(qint64 codigo) {
    std::vector<Fornecedor> todos;
    try {
        Ampulheta ampulheta;
        Database& db = app_.mercado();
        todos = pesquisarFornecedores(db, CampoPesquisaFornecedor::Razao, QString());
        if (std::none_of(todos.cbegin(), todos.cend(),
                         [codigo](const Fornecedor& f) { return f.codigo == codigo; })) {
            // Not among the named ones (no razão social), or gone.
            todos.clear();
            if (const auto f = lerFornecedor(db, codigo)) todos.push_back(*f);
        }
    } catch (const DbError& e) {
        erro(e.message());
        return;
    }
    const auto achado = std::find_if(todos.cbegin(), todos.cend(),
                                     [codigo](const Fornecedor& f) { return f.codigo == codigo; });
    if (achado == todos.cend()) {
        app_.dialogs().warning(naoCadastrado(), kTituloPellaro);
        LIMPAR();
        focar(12);
        return;
    }
    const int indice = static_cast<int>(achado - todos.cbegin());
    resultado_ = std::move(todos);
    chave_ = kTodos;
    pesquisa_ = Pesquisa::Razao;
    carregar(indice);
}

void PFORNEC::carregar(int indice) {
    posicao_ = indice;
    mostrarFornecedor(Text1, resultado_[static_cast<size_t>(indice)]);
    carregado_ = true;
    habilitarEscrita(true);
}

void PFORNEC::OUTRO_Click(int indice) {
    // What a CNPJ found is one supplier: nothing to step through.
    if (pesquisa_ == Pesquisa::Cnpj) return;
    if (indice == 1) {
        if (chave_.isEmpty() && posicao_ < 0) {
            if (!lerTodos()) return;
            chave_ = kTodos;
        }
        if (posicao_ + 1 >= static_cast<int>(resultado_.size())) return;
        carregar(posicao_ + 1);
        return;
    }
    if (posicao_ <= 0) return;
    carregar(posicao_ - 1);
}

bool PFORNEC::lerTodos() {
    posicao_ = -1;
    try {
        resultado_ = pesquisarFornecedores(app_.mercado(), CampoPesquisaFornecedor::Razao, {});
    } catch (const DbError& e) {
        resultado_.clear();
        erro(e.message());
        return false;
    }
    return true;
}

void PFORNEC::habilitarEscrita(bool carregado) {
    const bool pode = carregado && podeGravarCadastros(app_.state);
    Command1[0]->setEnabled(pode);
    Command1[2]->setEnabled(pode);
}

void PFORNEC::LIMPAR() {
    Ampulheta ampulheta;
    lerTodos();
    carregado_ = false;
    chave_.clear();
    pesquisa_ = Pesquisa::Razao;
    habilitarEscrita(false);
    for (QLineEdit* caixa : Text1) {
        caixa->clear();
        pintarCaixa(caixa, kCorJanela);
    }
    limitarCaixasFornecedor(Text1);
}

void PFORNEC::novapesquisa_Click() {
    LIMPAR();
    focar(12);
}

void PFORNEC::Command1_Click(int indice) {
    switch (indice) {
    case 0:
        gravar();
        break;
    case 2:
        excluir();
        break;
    default:
        close();
        break;
    }
}

void PFORNEC::gravar() {
    if (!podeEscrever()) return;
    const Fornecedor& lido = resultado_[static_cast<size_t>(posicao_)];
    // The days as stored (an old 0 among them) are kept, not typed: only a typed count is checked.
    if (Text1[13]->text() != lido.status) {
        const QScopedValueRollback guarda(tratando_, true);
        if (!conferirDiasEntrega(app_, Text1[13])) return;
    }
    // A supplier without its razão social could no longer be found by it.
    if (Text1[1]->text().trimmed().isEmpty()) {
        app_.dialogs().warning(QStringLiteral("Preencha a Razão Social"), kTituloPellaro);
        focar(1);
        return;
    }
    // A CNPJ/CPF typed may be left empty, never wrong; one stored earlier stays as it was.
    if (const QString cnpj = Text1[12]->text();
        semSeparadoresCnpj(cnpj) != semSeparadoresCnpj(lido.cgc) &&
        !semSeparadoresCnpj(cnpj).isEmpty() && !cnpjCpfValido(cnpj)) {
        app_.dialogs().warning(QString::fromUtf8(kCnpjCpfInvalido), kTituloPellaro);
        focar(12);
        return;
    }
    Fornecedor f = fornecedorDasCaixas(Text1);
    f.codigo = lido.codigo;
    // A box left as shown keeps what is stored: an empty one is no blank typed over a NULL.
    Fornecedor guardado = lido;
    for (int n = 1; n <= 14; ++n)
        if (Text1[n]->text() == *campoNaPosicao(guardado, n))
            *campoNaPosicao(f, n) = *campoNaPosicao(guardado, n);
    GravacaoFornecedor desfecho = GravacaoFornecedor::Gravada;
    RecusaFornecedor recusa;
    try {
        // The audit file cannot join the transaction: written just before the commit, and a
        // failure undoes the change. Either way the supplier stays on screen, as typed.
        Transaction t(app_.mercado());
        {
            Ampulheta ampulheta;
            desfecho =
                alterarFornecedor(app_.mercado(), lido, f, ColunasFornecedor::Posicionais, &recusa);
        }
        if (desfecho == GravacaoFornecedor::Gravada) {
            if (!gravar_auditoria(app_, QStringLiteral("Alteração do FORNECEDOR ") +
                                            Text1[1]->text().trimmed()))
                return;
            t.commit();
        }
    } catch (const DbError& e) {
        erro(e.message());
        return;
    }
    if (desfecho == GravacaoFornecedor::Recusada) {
        app_.dialogs().warning(recusa.mensagem, kTituloPellaro);
        focar(recusa.posicao);
        return;
    }
    if (recusado(desfecho)) return;
    if (app_.state.retorno_cadastro == 1) {
        voltarAoChamador();
        return;
    }
    LIMPAR();
    focar(12);
}

void PFORNEC::excluir() {
    if (!podeEscrever()) return;
    const bool sim = app_.dialogs().ask(
        QStringLiteral("ATENÇÃO: Os produtos que tenham este FORNECEDOR vinculado, ficarão sem "
                       "FORNECEDOR definido. Confirma a EXCLUSÃO deste FORNECEDOR?"),
        kTituloPellaro, Dialogs::Icon::Warning);
    if (!sim) {
        Command1[0]->setFocus(Qt::OtherFocusReason);
        return;
    }
    const QString razao = Text1[1]->text();
    GravacaoFornecedor desfecho = GravacaoFornecedor::Gravada;
    try {
        Transaction t(app_.mercado());
        {
            Ampulheta ampulheta;
            desfecho =
                excluirFornecedor(app_.mercado(), resultado_[static_cast<size_t>(posicao_)], true);
        }
        if (desfecho == GravacaoFornecedor::Gravada) {
            if (!gravar_auditoria(app_, QStringLiteral("Exclusão do FORNECEDOR ") + razao)) return;
            t.commit();
        }
    } catch (const DbError& e) {
        erro(e.message());
        return;
    }
    if (recusado(desfecho)) return;
    LIMPAR();
    focar(12);
    if (app_.state.retorno_cadastro == 1) voltarAoChamador();
}

void PFORNEC::voltarAoChamador() {
    app_.state.retorno_cadastro = 0;
    retorno(app_, kJanelaPfornec);
}

bool PFORNEC::podeEscrever() {
    if (!carregado_ || posicao_ < 0) return false;
    if (podeGravarCadastros(app_.state)) return true;
    habilitarEscrita(false);
    app_.dialogs().warning(QString::fromUtf8(kSemPermissaoCadastro), kTituloPellaro);
    return false;
}

bool PFORNEC::recusado(GravacaoFornecedor desfecho) {
    if (desfecho == GravacaoFornecedor::Alterado) {
        outraMaquinaAlterou();
        return true;
    }
    if (desfecho == GravacaoFornecedor::Excluido) {
        app_.dialogs().warning(naoCadastrado(), kTituloPellaro);
        LIMPAR();
        focar(12);
        return true;
    }
    return false;
}

void PFORNEC::outraMaquinaAlterou() {
    app_.dialogs().warning(mensagemOutraMaquina(), kTituloPellaro);
    std::optional<Fornecedor> atual;
    try {
        atual = lerFornecedor(app_.mercado(), resultado_[static_cast<size_t>(posicao_)].codigo);
    } catch (const DbError& e) {
        erro(e.message());
        return;
    }
    if (!atual) {
        LIMPAR();
        focar(12);
        return;
    }
    resultado_[static_cast<size_t>(posicao_)] = *atual;
    carregar(posicao_);
}

} // namespace kv
