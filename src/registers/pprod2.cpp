#include "registers/pprod2.h"

#include "platform/ampulheta.h"
#include "platform/controles.h"
#include "platform/db.h"
#include "platform/dialogs.h"
#include "product/ficha_produto.h"
#include "registers/cadastros.h"
#include "registers/tipos_de_preco.h"
#include "startup/app.h"
#include "startup/utilities.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <stdexcept>

namespace kv {

namespace {

const QString kJanelaPprod2 = QStringLiteral("pprod2");
const QColor kAmareloCampo(0xFF, 0xFF, 0x00);
constexpr int kTamanhoCaixaCodigo = 13;
constexpr int kTamanhoListas = 250;

// The PRODUTOS column each of the boxes 0 to 11 shows, for its maximum length.
const char* const kColunasPprod2[12] = {
    "COD_PRODUTO",   "DIGITO",      "DESCRICAO",          "FORNECEDOR",
    "GRUPO",         "UNIDADE",     "SITUACAOTRIBUTARIA", "ESTOQUEATUAL",
    "ESTOQUEMINIMO", "PRECOCOMPRA", "PRECOVENDA",         "DESCRICAOABREVIADA",
};

int tamanho(const char* coluna) {
    return tamanhoColuna(QStringLiteral("PRODUTOS"), QString::fromLatin1(coluna));
}

// A box without a listed size takes any length.
void limitarCaixa(QLineEdit* caixa, int maximo) {
    caixa->setMaxLength(maximo > 0 ? maximo : 32767);
}

void pintarPprod2(QWidget* w, const QColor& cor) {
    QPalette p = w->palette();
    p.setColor(QPalette::Base, cor);
    w->setPalette(p);
}

bool teclaQueNaoApaga(int tecla) {
    if (tecla >= Qt::Key_0 && tecla <= Qt::Key_9) return true;
    switch (tecla) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
        return true;
    default:
        return false;
    }
}

} // namespace

pprod2::pprod2(App& app, QWidget* parent) : QWidget(parent), app_(app) {
    setObjectName(kJanelaPprod2);
    setWindowTitle(QStringLiteral("Pesquisa de Produtos"));
    construirTela();
    resize(620, sizeHint().height());
    Form_Load();
}

void pprod2::construirTela() {
    const char* const legendas[20] = {
        "Código...............",
        nullptr,
        "Descrição...........",
        "Fornecedor..........",
        "Grupo..................",
        "Unidade................",
        "S.Tributária....................",
        "Estoque Atual.....",
        "Estoque Mínimo.....",
        "Ult.Preço Custo..",
        "Preço  Venda.....",
        "Descr.Abreviada",
        "% Lucro..",
        "Última Nota........",
        "Série..................",
        "Autorização.............",
        "Obs.......................",
        "Quant. Salão....",
        "Quant. Depósito",
        "Dias Validade....",
    };
    for (int i = 0; i < 20; ++i) {
        Text1[i] = new QLineEdit(this);
        Text1[i]->setObjectName(QStringLiteral("Text1(%1)").arg(i));
        Text1[i]->installEventFilter(this);
    }
    for (int i = 0; i < 2; ++i) {
        Combo1[i] = new QComboBox(this);
        Combo1[i]->setObjectName(QStringLiteral("Combo1(%1)").arg(i));
    }
    Text1[1]->setReadOnly(true);
    Text1[3]->setVisible(false);
    Text1[4]->setVisible(false);

    auto* grade = new QGridLayout;
    int linha = 0;
    const auto par = [&](const char* legenda, QWidget* campo, QWidget* extra = nullptr) {
        grade->addWidget(new QLabel(QString::fromUtf8(legenda), this), linha, 0);
        if (extra) {
            auto* h = new QHBoxLayout;
            h->addWidget(campo, 1);
            h->addWidget(extra);
            grade->addLayout(h, linha, 1);
        } else {
            grade->addWidget(campo, linha, 1);
        }
        ++linha;
    };
    Text1[1]->setFixedWidth(28);
    par(legendas[0], Text1[0], Text1[1]);
    par(legendas[2], Text1[2]);
    par(legendas[3], Combo1[0]);
    par(legendas[4], Combo1[1]);
    for (int i = 5; i < 20; ++i)
        par(legendas[i], Text1[i]);

    Frame1 = new QGroupBox(QStringLiteral("Preços especiais"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    GRID1 = criarGrade(Frame1, QStringLiteral("GRID1"), {QString(), QString()}, 4, {200, 90});
    auto* f = new QVBoxLayout(Frame1);
    f->addWidget(GRID1);

    Command1 = new QPushButton(QStringLiteral("&Nova Pesquisa"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    OUTRO[0] = new QPushButton(QStringLiteral("<< &Anterior"), this);
    OUTRO[1] = new QPushButton(QStringLiteral("&Próximo >>"), this);
    for (int i = 0; i < 2; ++i) {
        OUTRO[i]->setObjectName(QStringLiteral("OUTRO(%1)").arg(i));
        connect(OUTRO[i], &QPushButton::clicked, this, [this, i] { OUTRO_Click(i); });
    }
    Command2 = new QPushButton(QStringLiteral("&Sair"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    connect(Command1, &QPushButton::clicked, this, [this] { NovaPesquisa(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Sair(); });

    auto* botoes = new QHBoxLayout;
    botoes->addWidget(Command1);
    botoes->addWidget(OUTRO[0]);
    botoes->addWidget(OUTRO[1]);
    botoes->addStretch();
    botoes->addWidget(Command2);

    auto* corpo = new QHBoxLayout;
    corpo->addLayout(grade, 1);
    corpo->addWidget(Frame1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(corpo);
    layout->addLayout(botoes);
}

void pprod2::Form_Load() {
    Text1[11]->setToolTip(QStringLiteral("Máx. de %1 dígitos").arg(app_.state.tamanho_max_codigo));
    precosEspeciais_ = app_.item(36).trimmed().toUpper() == QLatin1String("S");
    Frame1->setVisible(precosEspeciais_);
    try {
        Text1[6]->setToolTip(dicaSituacoesTributarias(app_.mercado()));
        // The kinds title the frame's rows from the start, not only after a search ends.
        if (precosEspeciais_) mostrarTiposPrecos();
    } catch (const DbError& e) {
        erro(e.message());
    }
    Limpar();
}

void pprod2::showEvent(QShowEvent* evento) {
    QWidget::showEvent(evento);
    Ampulheta ampulheta;
    LERCOMBO();
}

void pprod2::LERCOMBO() {
    QStringList fornecedores, grupos;
    try {
        fornecedores = listaFornecedores(app_.mercado());
        grupos = listaGrupos(app_.mercado());
    } catch (const DbError& e) {
        erro(e.message());
        return;
    }
    const QStringList listas[2] = {fornecedores, grupos};
    for (int i = 0; i < 2; ++i) {
        Combo1[i]->clear();
        Combo1[i]->addItems(listas[i]);
        Combo1[i]->setCurrentIndex(
            modo_pesquisa_ == -1 ? Combo1[i]->findText(Text1[3 + i]->text(),
                                                       Qt::MatchExactly | Qt::MatchCaseSensitive)
                                 : -1);
    }
}

bool pprod2::eventFilter(QObject* objeto, QEvent* evento) {
    const QEvent::Type tipo = evento->type();
    if (tipo == QEvent::FocusIn || tipo == QEvent::FocusOut) {
        // Focus that comes and goes with the window's activation or a list's pop-up is no entry
        // into a box.
        if (!focoDoOperador(evento)) return QWidget::eventFilter(objeto, evento);
    }
    for (int i = 0; i < static_cast<int>(Text1.size()); ++i) {
        if (objeto != Text1[i]) continue;
        if (tipo == QEvent::FocusIn) {
            pintarPprod2(Text1[i], kAmareloCampo);
        } else if (tipo == QEvent::FocusOut) {
            pintarPprod2(Text1[i], palette().color(QPalette::Window));
            if (!buscando_) {
                if (i == 0) pesquisarCodigo();
                if (i == 2) pesquisarDescricao();
            }
        } else if (tipo == QEvent::KeyPress && i == 2) {
            // Enter searches the description typed, as leaving the box does.
            const int tecla = static_cast<QKeyEvent*>(evento)->key();
            if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
                if (!buscando_) pesquisarDescricao();
                return true;
            }
        } else if (tipo == QEvent::KeyRelease && i == 0) {
            // The code box takes digits only: any other key empties it.
            if (!teclaQueNaoApaga(static_cast<QKeyEvent*>(evento)->key())) Text1[0]->clear();
        }
        break;
    }
    return QWidget::eventFilter(objeto, evento);
}

void pprod2::Limpar() {
    modo_pesquisa_ = 0;
    for (int i = 0; i < 12; ++i) {
        Text1[i]->clear();
        limitarCaixa(Text1[i], i == 3 || i == 4 ? kTamanhoListas : tamanho(kColunasPprod2[i]));
    }
    Text1[0]->setMaxLength(kTamanhoCaixaCodigo);
    Text1[12]->clear();
    limitarCaixa(Text1[12], tamanho("PERCENTUALLUCRO"));
    for (int i = 13; i <= 19; ++i)
        Text1[i]->clear();
    for (QComboBox* c : Combo1)
        c->setCurrentIndex(-1);
}

void pprod2::NovaPesquisa() {
    Limpar();
    // The box the focus leaves now was not left by the operator: no search.
    buscando_ = true;
    Text1[0]->setFocus();
    buscando_ = false;
}

void pprod2::Sair() {
    hide();
    app_.windows().unload(kJanelaPprod2);
    app_.windows().show(QStringLiteral("Estoque"));
}

void pprod2::erro(const QString& descricao) {
    app_.dialogs().warning(QStringLiteral("Ocorreu o erro: ") + descricao,
                           QString::fromUtf8(kTituloPellaro));
}

void pprod2::naoCadastrado() {
    app_.dialogs().warning(QStringLiteral("Este produto não está cadastrado!"),
                           QString::fromUtf8(kTituloPellaro));
    Limpar();
    Text1[0]->setFocus();
}

void pprod2::pesquisarCodigo() {
    const QString texto = Text1[0]->text().trimmed();
    if (texto.isEmpty()) return;
    buscando_ = true;
    texto_ = texto;
    indice_lista_ = 3;
    OUTRO[0]->setEnabled(true);
    OUTRO[1]->setEnabled(true);
    try {
        // The typed text only travels as a value: an apostrophe finds nothing, quietly.
        if (const auto p = consultarPorCodigo(app_.mercado(), texto))
            mostrar(*p);
        else
            naoCadastrado();
    } catch (const DbError& e) {
        erro(e.message());
    }
    if (!Text1[0]->text().isEmpty()) {
        QString digito = Text1[0]->text();
        try {
            DIGITOVERIFICADOR(digito, CodigoEmBranco::Manter);
            Text1[1]->setText(digito);
        } catch (const std::invalid_argument&) {
            Text1[1]->clear();
        }
        Text1[0]->setText(codigoDozeDigitos(Text1[0]->text()));
    }
    buscando_ = false;
}

void pprod2::pesquisarDescricao() {
    buscando_ = true;
    texto_ = Text1[2]->text();
    indice_lista_ = 1;
    try {
        if (const auto p = consultarPorDescricao(app_.mercado(), texto_)) {
            marcador_ = p->posicao;
            mostrar(*p);
        } else {
            semResultado();
        }
    } catch (const DbError& e) {
        erro(e.message());
    }
    buscando_ = false;
}

void pprod2::semResultado() {
    if (modo_pesquisa_ == 0) {
        naoCadastrado();
        return;
    }
    // The product shown stays; the special prices' kinds come back into their frame.
    if (precosEspeciais_) {
        try {
            mostrarTiposPrecos();
        } catch (const DbError& e) {
            erro(e.message());
        }
        GRID1->setActiveCell(1, 2);
        Frame1->setVisible(true);
    }
}

void pprod2::OUTRO_Click(int indice) {
    // Steps follow a description search only, from the product it showed.
    if (indice_lista_ != 1 || !marcador_) return;
    const SentidoConsulta sentido = indice == 1 ? SentidoConsulta::Adiante : SentidoConsulta::Atras;
    buscando_ = true;
    try {
        if (const auto p = consultarPorDescricao(app_.mercado(), texto_, marcador_, sentido)) {
            marcador_ = p->posicao;
            mostrar(*p);
        } else if (sentido == SentidoConsulta::Adiante) {
            semResultado();
        }
    } catch (const DbError& e) {
        erro(e.message());
    }
    buscando_ = false;
}

void pprod2::mostrarTiposPrecos() {
    const QStringList tipos = tiposPrecosEspeciais(app_.mercado());
    GRID1->clear();
    GRID1->setMaxRows(std::max(4, static_cast<int>(tipos.size())));
    for (int i = 0; i < tipos.size(); ++i)
        GRID1->setText(i + 1, 1, tipos.at(i));
}

void pprod2::mostrar(const ProdutoConsultado& p) {
    for (int i = 0; i < 12; ++i) {
        Text1[i]->clear();
        limitarCaixa(Text1[i], tamanho(kColunasPprod2[i]));
        Text1[i]->setText(p.colunas.value(i));
    }
    Text1[0]->setMaxLength(kTamanhoCaixaCodigo);
    Text1[0]->setText(p.colunas.value(0));
    limitarCaixa(Text1[12], tamanho("PERCENTUALLUCRO"));
    const QString resto[8] = {p.percentualLucro, p.ultimaNota, p.ultimaSerie, p.autorizacao,
                              p.aplicacao,       p.salao,      p.deposito,    p.validade};
    for (int i = 0; i < 8; ++i)
        Text1[12 + i]->setText(resto[i]);
    for (int i = 0; i < 2; ++i)
        Combo1[i]->setCurrentIndex(
            Combo1[i]->findText(p.colunas.value(3 + i), Qt::MatchExactly | Qt::MatchCaseSensitive));
    modo_pesquisa_ = -1;
}

} // namespace kv
