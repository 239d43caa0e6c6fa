#include "invoices/LSNFENTR.h"

#include "common/imprimirgrid.h"
#include "invoices/leitura_nfe.h"
#include "platform/ampulheta.h"
#include "platform/controles.h"
#include "platform/db.h"
#include "platform/grid.h"
#include "platform/janela_na_tela.h"
#include "platform/numero_digitado.h"
#include "registers/cfornec.h"
#include "startup/app.h"
#include "startup/utilities.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTimer>
#include <QVBoxLayout>

namespace kv {

namespace {

const QString kJanelaLsnfentr = QStringLiteral("LSNFENTR");
const QColor kAmareloLsnfentr(255, 255, 0);
const QColor kAmareloEscuro(128, 128, 0);
const QColor kBranco(255, 255, 255);
constexpr int kColunasLsnfentr = 16;
// The header rows a printout puts above the items.
constexpr int kLinhasCabecalho = 10;
const char* const kRotulosLsnfentr[9] = {
    "CGC Fornecedor..", "Nome Fantasia....",    "Número Nota.........",  "Série.....",
    "D.Emissão...",     "Valor Líquido.......", "Valor ICMS...........", "Valor IPI..............",
    "Valor Total...."};

// A field's caption as its label shows it, without the dots that lead to the box.
QString campoLsnfentr(int index) {
    QString rotulo = QString::fromUtf8(kRotulosLsnfentr[index]);
    while (rotulo.endsWith(QLatin1Char('.')))
        rotulo.chop(1);
    return rotulo;
}

} // namespace

LSNFENTR::LSNFENTR(App& app, ProcessRunner& processos, QWidget* parent)
    : QWidget(parent), app_(app), processos_(processos) {
    setObjectName(kJanelaLsnfentr);
    setWindowTitle(QStringLiteral("Listagem de Notas Fiscais (ENTRADA)"));
    auto* raiz = new QVBoxLayout(this);
    auto* cab = new QGridLayout;
    for (int i = 0; i < 9; ++i) {
        Text1[i] = new QLineEdit(this);
        Text1[i]->setObjectName(QStringLiteral("Text1(%1)").arg(i));
        Text1[i]->installEventFilter(this);
        cab->addWidget(new QLabel(QString::fromUtf8(kRotulosLsnfentr[i]), this), i % 5,
                       (i / 5) * 2);
        cab->addWidget(Text1[i], i % 5, (i / 5) * 2 + 1);
    }
    // The supplier's CNPJ, "00.000.000/0000-00", shows whole.
    caberDigitos(*Text1[0], 18);
    cab->addWidget(new QLabel(QStringLiteral("Digitada por:"), this), 4, 2);
    Label4 = new QLabel(this);
    Label4->setObjectName(QStringLiteral("Label4"));
    cab->addWidget(Label4, 4, 3);
    raiz->addLayout(cab);

    Label2 = new QLabel(this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setAutoFillBackground(true);
    QPalette branco = Label2->palette();
    branco.setColor(QPalette::Window, kBranco);
    Label2->setPalette(branco);
    raiz->addWidget(Label2);
    grid1 = new Grid(this);
    grid1->setObjectName(QStringLiteral("grid1"));
    grid1->setMaxCols(kColunasLsnfentr);
    grid1->setMaxRows(1);
    const char* const titulos[kColunasLsnfentr] = {
        "Código/Dígito", "Descrição", "Un",      "Quant",    "Qtd.Tot.",  "Valor R$",
        "P.Custo",       "Acresc %",  "P.Final", "Total R$", "P.V. Ant.", "% Lucro",
        "P. V.Atual",    "Merc 1",    "Merc 2",  "Alteração"};
    for (int c = 1; c <= kColunasLsnfentr; ++c)
        grid1->setText(0, c, QString::fromUtf8(titulos[c - 1]));
    raiz->addWidget(grid1, 1);

    auto* baixo = new QHBoxLayout;
    auto* obs = new QVBoxLayout;
    obs->addWidget(new QLabel(QStringLiteral("Obs:"), this));
    Text3 = new QPlainTextEdit(this);
    Text3->setObjectName(QStringLiteral("Text3"));
    obs->addWidget(Text3);
    grid2 = new Grid(this);
    grid2->setObjectName(QStringLiteral("grid2"));
    grid2->setMaxCols(1);
    grid2->setMaxRows(0);
    grid2->setColWidth(1, 400);
    obs->addWidget(grid2);
    baixo->addLayout(obs, 1);
    auto* botoes = new QVBoxLayout;
    const auto botao = [this, botoes](const QString& nome, const QString& legenda) {
        auto* b = new QPushButton(legenda, this);
        b->setObjectName(nome);
        botoes->addWidget(b);
        return b;
    };
    Command2 = botao(QStringLiteral("Command2"), QStringLiteral("&Imprimir"));
    Command2->setToolTip(QStringLiteral("Impressão de toda a tabela"));
    Command3 = botao(QStringLiteral("Command3"), QStringLiteral("&Excluir esta nota fiscal"));
    Command4 = botao(QStringLiteral("Command4"), QStringLiteral("&Sair"));
    baixo->addLayout(botoes);
    raiz->addLayout(baixo);

    connect(Command2, &QPushButton::clicked, this, &LSNFENTR::imprimirgrid);
    connect(Command3, &QPushButton::clicked, this, &LSNFENTR::Command3_Click);
    connect(Command4, &QPushButton::clicked, this, &QWidget::close);
    // The row the cursor leaves takes the window's colour.
    DestaqueLinha destaque(palette().color(QPalette::Window));
    connect(grid1, &Grid::currentCellChanged, this,
            [this, destaque](int linha, int, int, int) mutable {
                const int entrou = linha < 1 ? 1 : linha;
                destaque.destacar(*grid1, entrou);
                Label2->setText(grid1->text(entrou, 2));
            });

    Ampulheta ampulheta;
    TRAVAR();
}

void LSNFENTR::showEvent(QShowEvent* evento) {
    QWidget::showEvent(evento);
    if (!evento->spontaneous()) Form_Activate();
}

void LSNFENTR::Form_Activate() {
    RunState& s = app_.state;
    if (s.modo_abertura == 1) {
        {
            const QSignalBlocker b0(Text1[0]), b1(Text1[1]), b2(Text1[2]), b3(Text1[3]);
            Text1[0]->setText(s.cnpj_fornecedor_nota);
            Text1[2]->setText(s.numero_nota);
            Text1[1]->setText(s.nome_fornecedor_nota.trimmed());
            Text1[3]->clear();
        }
        pesquisar();
        // The four Tab keys the activation queued: each field is left in turn once the window
        // is up, so that a name without a CNPJ looks the supplier up and the series searches
        // again.
        QTimer::singleShot(0, this, [this] {
            for (int i = 0; i <= 3 && !fechando_; ++i)
                Text1_LostFocus(i);
        });
    }
    s.cnpj_fornecedor_nota.clear();
}

void LSNFENTR::closeEvent(QCloseEvent* evento) {
    RunState& s = app_.state;
    const bool estoque = mostrar_estoque_ || s.modo_abertura != 1;
    fechando_ = true;
    s.modo_abertura = 0;
    evento->accept();
    app_.windows().unload(kJanelaLsnfentr);
    if (estoque) app_.windows().show(QStringLiteral("Estoque"));
}

void LSNFENTR::fechar(bool estoque) {
    mostrar_estoque_ = estoque;
    fechando_ = true;
    close();
}

void LSNFENTR::erro(const QString& mensagem) {
    app_.dialogs().warning(QStringLiteral("Ocorreu o erro: ") + mensagem,
                           QString::fromLatin1(kTituloPellaro));
}

bool LSNFENTR::eventFilter(QObject* objeto, QEvent* evento) {
    if ((evento->type() == QEvent::FocusIn || evento->type() == QEvent::FocusOut) && !tratando_) {
        // Switching to another window is no leaving of the field.
        if (focoDoOperador(evento)) {
            for (int i = 0; i < static_cast<int>(Text1.size()); ++i) {
                if (objeto != Text1[i]) continue;
                if (evento->type() == QEvent::FocusIn)
                    Text1_GotFocus(i);
                else
                    Text1_LostFocus(i);
            }
        }
    }
    return QWidget::eventFilter(objeto, evento);
}

void LSNFENTR::pintar(QLineEdit* campo, const QColor& cor) {
    QPalette p = campo->palette();
    p.setColor(QPalette::Base, cor);
    campo->setPalette(p);
}

void LSNFENTR::Text1_GotFocus(int index) {
    if (app_.state.modo_abertura == 1) return;
    const QScopedValueRollback guarda(tratando_, true);
    if (index == 0) {
        LIMPAR();
        TRAVAR();
    }
    Text1[2]->setEnabled(true);
    pintar(Text1[index], kAmareloLsnfentr);
}

void LSNFENTR::Text1_LostFocus(int index) {
    const QScopedValueRollback guarda(tratando_, true);
    QLineEdit* campo = Text1[index];
    pintar(campo, palette().color(QPalette::Window));
    const QString texto = campo->text();
    try {
        switch (index) {
        case 0:
            if (!texto.isEmpty() && Text1[1]->text().isEmpty()) {
                LIBERAR();
                pesqfor();
            }
            break;
        case 1:
            if (!texto.isEmpty() && Text1[0]->text().isEmpty()) {
                LIBERAR();
                pesqforNOME();
            }
            break;
        case 3:
            pesquisar();
            break;
        case 4:
            converterDataDaCaixa(app_.dialogs(), campo);
            break;
        case 5:
        case 6:
        case 7:
        case 8: {
            if (texto.isEmpty()) break;
            const NumeroDigitado n =
                lerNumeroDigitado(texto, {campoLsnfentr(index), TipoNumero::Dinheiro, false, true});
            if (!n.ok()) {
                // Left as typed, the cursor back in it: nothing shows or prints a misreading.
                app_.dialogs().warning(n.erro, QString::fromLatin1(kTituloPellaro));
                campo->setFocus(Qt::OtherFocusReason);
                break;
            }
            if (!texto.trimmed().isEmpty())
                campo->setText(n.dinheiro.toFixed(22, n.dinheiro.rounded(2) == n.dinheiro ? 2 : 4));
            break;
        }
        default:
            break;
        }
    } catch (const DbError& e) {
        erro(e.message());
    }
}

void LSNFENTR::pesquisar() {
    const ChaveNotaEntrada chave{Text1[0]->text(), Text1[2]->text(), Text1[3]->text()};
    try {
        std::optional<NotaVista> nota = procurarNotaEntrada(app_.mercado(), chave);
        if (!nota) return;
        exibida_ = chave;
        CARREGAR(*nota);
    } catch (const DbError& e) {
        erro(e.message());
    }
}

void LSNFENTR::CARREGAR(const NotaVista& nota) {
    Ampulheta ampulheta;
    Text3->clear();
    grid2->clear();
    grid2->setMaxRows(0);
    Label4->clear();
    const QString valores[5] = {nota.emissao, nota.valor_liquido, nota.valor_icms, nota.valor_ipi,
                                nota.valor_total};
    for (int i = 0; i < 5; ++i) {
        const QSignalBlocker bloqueio(Text1[4 + i]);
        Text1[4 + i]->setText(valores[i]);
    }
    Label4->setText(nota.operador);
    grid1->clear();
    grid1->preencher(nota.itens);
    Text3->setPlainText(nota.observacao);
    try {
        const QStringList contas = contasDaNota(app_.mercado(), Text1[1]->text(), Text1[2]->text(),
                                                Money::readNumber(Text1[8]->text().trimmed()));
        grid2->setMaxRows(static_cast<int>(contas.size()));
        for (int linha = 1; linha <= grid2->maxRows(); ++linha)
            grid2->setText(linha, 1, contas.at(linha - 1));
    } catch (const DbError& e) {
        ampulheta.desligar();
        erro(e.message());
    }
}

void LSNFENTR::LIMPAR() {
    Ampulheta ampulheta;
    for (QLineEdit* t : Text1) {
        const QSignalBlocker bloqueio(t);
        t->clear();
        pintar(t, kBranco);
    }
    grid1->clear();
    grid1->setMaxRows(1);
    // What belongs to the invoice goes with it: nothing is on display any more.
    Label2->clear();
    Label4->clear();
    Text3->clear();
    grid2->clear();
    grid2->setMaxRows(0);
    exibida_.reset();
}

void LSNFENTR::TRAVAR() {
    for (int i = 4; i <= 8; ++i)
        Text1[i]->setEnabled(false);
    Text3->setReadOnly(true);
}

void LSNFENTR::LIBERAR() {
    for (int i = 2; i <= 8; ++i)
        Text1[i]->setEnabled(true);
    grid1->setEnabled(true);
    const QScopedValueRollback guarda(tratando_, true);
    Text1[2]->setFocus(Qt::OtherFocusReason);
}

void LSNFENTR::pesqfor() {
    RunState& s = app_.state;
    for (;;) {
        {
            Ampulheta ampulheta;
            if (const auto f = leitura_nfe::fornecedorPorCnpj(app_.mercado(), Text1[0]->text())) {
                const QSignalBlocker bloqueio(Text1[1]);
                Text1[1]->setText(f->fantasia);
                return;
            }
        }
        auto* registro = app_.windows().get<cfornec>(QStringLiteral("cfornec"));
        if (!registro) return;
        s.retorno_cadastro = 1;
        registro->Text1[12]->setText(Text1[0]->text());
        registro->Text1[12]->setReadOnly(true);
        s.modo_abertura = 1;
        app_.windows().showModal(QStringLiteral("cfornec"));
        if (s.retorno_cadastro == 11) {
            LIMPAR();
            Text1[0]->setFocus();
            return;
        }
        if (s.retorno_cadastro == 1) {
            fechar(true);
            return;
        }
        pintar(Text1[1], kAmareloEscuro);
    }
}

void LSNFENTR::pesqforNOME() {
    RunState& s = app_.state;
    for (;;) {
        {
            Ampulheta ampulheta;
            if (const auto f =
                    leitura_nfe::fornecedorPorFantasia(app_.mercado(), Text1[1]->text())) {
                const QSignalBlocker b0(Text1[0]), b1(Text1[1]);
                Text1[0]->setText(f->cgc);
                Text1[1]->setText(f->fantasia);
                return;
            }
        }
        auto* registro = app_.windows().get<cfornec>(QStringLiteral("cfornec"));
        if (!registro) return;
        s.retorno_cadastro = 1;
        registro->Text1[2]->setText(Text1[1]->text());
        s.modo_abertura = 1;
        // The register was opened for this name before and closed without it.
        if (s.modo_fornecedor_nota == 12) {
            s.modo_fornecedor_nota = 0;
            app_.windows().unload(QStringLiteral("cfornec"));
            fechar(true);
            return;
        }
        app_.windows().showModal(QStringLiteral("cfornec"));
        if (s.retorno_cadastro == 11) {
            LIMPAR();
            Text1[0]->setFocus();
            return;
        }
        pintar(Text1[1], kAmareloEscuro);
    }
}

void LSNFENTR::imprimirgrid() {
    const int linhas = grid1->maxRows();
    grid1->setMaxRows(linhas + kLinhasCabecalho);
    grid1->insertRows(1, kLinhasCabecalho);
    const QString cabecalho[kLinhasCabecalho][2] = {
        {QStringLiteral("CGC FORNECEDOR:"), Text1[0]->text()},
        {QStringLiteral("Fantasia:"), Text1[1]->text()},
        {QStringLiteral("Nº Nota"), Text1[2]->text()},
        {QStringLiteral("Série:"), Text1[3]->text()},
        {QStringLiteral("Data Emissão:"), Text1[4]->text()},
        {QStringLiteral("Valor Liq.:"), Text1[5]->text()},
        {QStringLiteral("Valor ICMS:"), Text1[6]->text()},
        {QStringLiteral("Valor IPI:"), Text1[7]->text()},
        {QStringLiteral("Valor Total:"), Text1[8]->text()},
        {QStringLiteral("Observação:"), Text3->toPlainText()}};
    for (int i = 0; i < kLinhasCabecalho; ++i)
        grid1->setRowTexts(i + 1, {cabecalho[i][0], cabecalho[i][1]});
    grid1->setText(kLinhasCabecalho, grid1->maxCols(), QStringLiteral("."));
    kv::imprimirgrid(app_, processos_, *grid1,
                     impressaoGrade(QStringLiteral("LSNFENTR/imprimirgrid")),
                     windowTitle().trimmed(), destino_impressao_);
    grid1->deleteRows(1, kLinhasCabecalho);
    grid1->setMaxRows(linhas);
}

void LSNFENTR::Command3_Click() {
    if (!exibida_) return;
    const QString titulo = QString::fromLatin1(kTituloPellaro);
    // Asked before the question, which such an operator has no use for.
    if (!app_.state.podeAlterarEstoque()) {
        app_.dialogs().warning(QString::fromUtf8(kSemPermissaoExcluirNota), titulo);
        return;
    }
    if (app_.dialogs().message(
            {QStringLiteral(
                 "Tem certeza que deseja EXCLUIR esta nota e suas ligações PERMANENTEMENTE?"),
             titulo, Dialogs::Icon::Critical, Dialogs::Buttons::YesNo, Dialogs::Answer::No}) !=
        Dialogs::Answer::Yes)
        return;
    ResultadoExclusaoNota r;
    {
        Ampulheta ampulheta;
        r = excluirNotaEntrada(app_, *exibida_);
    }
    if (r.estado == ResultadoExclusaoNota::Estado::Excluida) fechar(true);
}

} // namespace kv
