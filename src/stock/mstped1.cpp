#include "stock/mstped1.h"

#include "common/periodo.h"
#include "platform/ampulheta.h"
#include "platform/controles.h"
#include "platform/fonte_fixa.h"
#include "platform/grid.h"
#include "platform/numero_digitado.h"
#include "platform/quantity.h"
#include "startup/app.h"
#include "startup/utilities.h"
#include "stock/fechaped.h"
#include "stock/pedidos_dados.h"
#include "stock/quantidade_digitada.h"

#include <QCloseEvent>
#include <QFont>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace kv {

namespace colPedido = coluna_pedido;

namespace {

const QString kJanelaMstped1 = QStringLiteral("mstped1");
const QString kNaoEncontrado = QStringLiteral("PRODUTO NÃO ENCONTRADO");

QString tituloMstped1() {
    return QString::fromLatin1(kTituloPellaro);
}

} // namespace

mstped1::mstped1(App& app, QWidget* parent) : QWidget(parent), app_(app) {
    setObjectName(kJanelaMstped1);
    setWindowTitle(QStringLiteral("Pedidos"));
    auto* layout = new QVBoxLayout(this);

    auto* campos = new QFormLayout;
    const char* const rotulos[] = {"Nº Pedido...", "Nome........", "Data/Hora..."};
    for (int i = 0; i < 3; ++i) {
        Text1[size_t(i)] = controle<QLineEdit>(this, QStringLiteral("Text1(%1)").arg(i));
        campos->addRow(QString::fromUtf8(rotulos[i]), Text1[size_t(i)]);
    }
    Text1[0]->setReadOnly(true);
    Text1[2]->installEventFilter(this);
    layout->addLayout(campos);

    layout->addWidget(new QLabel(QStringLiteral("Para EXCLUIR um ítem da relação abaixo, clique "
                                                "no número do item e tecle DELETE"),
                                 this));
    grid1 = controle<Grid>(this, QStringLiteral("grid1"));
    grid1->setMaxCols(5);
    grid1->setMaxRows(1);
    const QStringList titulos{QStringLiteral("Código"), QStringLiteral("Descrição"),
                              QStringLiteral("Qtd"), QStringLiteral("Unit R$"),
                              QStringLiteral("Total R$")};
    for (int c = 1; c <= 5; ++c)
        grid1->setText(0, c, titulos[c - 1]);
    grid1->setColWidth(colPedido::Codigo, 120);
    grid1->setColWidth(colPedido::Descricao, 300);
    for (int c = colPedido::Quantidade; c <= colPedido::Total; ++c)
        grid1->setColAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    grid1->setEditable(true);
    grid1->setColLocked(colPedido::Total, true);
    grid1->setVirgulaComoPonto(true);
    grid1->setSortOnHeadingClick(false);
    grid1->setAoEnter([this](int, int) { proximaCelula(); });
    grid1->installEventFilter(this);
    layout->addWidget(grid1, 1);

    GRID2 = controle<Grid>(this, QStringLiteral("GRID2"));
    GRID2->setMaxCols(5);
    GRID2->setMaxRows(1);
    GRID2->setColWidth(colPedido::Codigo, 120);
    GRID2->setColWidth(colPedido::Descricao, 300);
    GRID2->setColAlignment(colPedido::Unitario, Qt::AlignRight | Qt::AlignVCenter);
    GRID2->setColAlignment(colPedido::Total, Qt::AlignRight | Qt::AlignVCenter);
    GRID2->setSortOnHeadingClick(false);
    GRID2->setMaximumHeight(60);
    layout->addWidget(GRID2);

    List1 = controle<QListWidget>(this, QStringLiteral("List1"));
    List1->setSortingEnabled(true);
    List1->setFont(fonteFixa());
    List1->installEventFilter(this);
    List1->hide();
    layout->addWidget(List1);

    auto* botoes = new QHBoxLayout;
    const char* const legendas[] = {"Pesquisar pedido &existente",
                                    "&Gravar",
                                    "&Apagar pedido",
                                    "&Fechar pedido",
                                    "&Imprimir",
                                    "&Novo pedido"};
    for (int i = 0; i < 6; ++i) {
        Command1[size_t(i)] = controle<QPushButton>(this, QStringLiteral("Command1(%1)").arg(i),
                                                    QString::fromUtf8(legendas[i]));
        botoes->addWidget(Command1[size_t(i)]);
    }
    layout->addLayout(botoes);

    connect(Command1[0], &QPushButton::clicked, this, &mstped1::PESQUISAREXISTENTE);
    // A row that cannot be read is told before the total is weighed: its total is empty.
    connect(Command1[1], &QPushButton::clicked, this, [this] {
        if (lerLinhas() && temTotal() && gravar()) novoPedido();
    });
    connect(Command1[2], &QPushButton::clicked, this, [this] {
        if (temTotal() &&
            app_.dialogs().ask(QStringLiteral("Tem certeza que deseja excluir todo este pedido?"),
                               tituloMstped1(), Dialogs::Icon::Critical, Dialogs::Answer::No))
            apagar();
    });
    connect(Command1[3], &QPushButton::clicked, this, [this] {
        if (lerLinhas() && temTotal()) FECHAR();
    });
    connect(Command1[4], &QPushButton::clicked, this, [this] {
        if (lerLinhas() && temTotal()) imprimir();
    });
    connect(Command1[5], &QPushButton::clicked, this, [this] {
        if (temTotal()) novoPedido();
    });
    connect(grid1, &Grid::currentCellChanged, this,
            [this](int, int, int linhaAnterior, int colunaAnterior) {
                if (!movendo_) grid1_LeaveCell(linhaAnterior, colunaAnterior);
            });
    grid1->setAoSairDaCelula([this](int linha, int coluna) {
        grid1_LeaveCell(linha, coluna);
        return true;
    });
    // The row's total follows a quantity or price as it is typed, also when a button is
    // clicked with the cell still open.
    connect(grid1, &Grid::cellChanged, this, [this](int linha, int coluna) {
        if (coluna == colPedido::Quantidade || coluna == colPedido::Unitario) totalDigitado(linha);
    });
    connect(List1, &QListWidget::itemDoubleClicked, this, &mstped1::VERIFICAR);

    LIMPAR();
}

void mstped1::erroBanco(const QString& mensagem) {
    app_.dialogs().critical(QStringLiteral("Ocorreu o erro: ") + mensagem, tituloMstped1());
}

void mstped1::LIMPAR() {
    numero_ = 0;
    lido_ = {};
    esconderLista(false);
    for (QLineEdit* campo : Text1)
        campo->clear();
    Text1[1]->setEnabled(true);
    Text1[2]->setEnabled(true);
    grid1->clear();
    grid1->setMaxRows(1);
    GRID2->clear();
    GRID2->setMaxRows(1);
    Text1[2]->setText(dataNaTela(app_.clock().today()));
    // Only a proposal: the number is taken when the order is first saved.
    try {
        Text1[0]->setText(numeroPedidoNovo(proximoNumeroPedido(app_.mercado())));
    } catch (const DbError& e) {
        erroBanco(e.message());
    }
    Text1[0]->setEnabled(false);
}

void mstped1::novoPedido() {
    LIMPAR();
    Text1[1]->setFocus();
}

std::vector<ItemPedido> mstped1::itens() const {
    std::vector<ItemPedido> lista;
    for (int r = 1; r <= grid1->maxRows(); ++r)
        lista.push_back({grid1->text(r, 1), grid1->text(r, 2), grid1->text(r, 3), grid1->text(r, 4),
                         grid1->text(r, 5)});
    return lista;
}

void mstped1::CALCULAR() {
    const TotaisPedido t = somarPedido(itens());
    GRID2->setText(1, colPedido::Unitario, t.unitarios.toString());
    GRID2->setText(1, colPedido::Total, t.total.toString());
}

bool mstped1::temTotal() {
    CALCULAR();
    return Money::readNumber(GRID2->text(1, colPedido::Total)) > Money();
}

void mstped1::habilitar() {
    const bool altera = app_.state.nivel_operador != 0;
    for (int i : {1, 2, 3, 5})
        Command1[size_t(i)]->setEnabled(altera);
}

void mstped1::irPara(int linha, int coluna) {
    movendo_ = true;
    grid1->setActiveCell(linha, coluna);
    movendo_ = false;
}

mstped1::NumerosDaLinha mstped1::numerosDaLinha(int linha) const {
    const auto ler = [&](int coluna, TipoNumero tipo) {
        return lerNumeroDigitado(grid1->text(linha, coluna), {grid1->text(0, coluna), tipo, false});
    };
    NumerosDaLinha n;
    n.quantidade = ler(colPedido::Quantidade, TipoNumero::Quantidade);
    n.unitario = ler(colPedido::Unitario, TipoNumero::Dinheiro);
    if (!n.quantidade.ok()) {
        n.erro = n.quantidade.erro;
        n.coluna = colPedido::Quantidade;
    } else if (!n.unitario.ok()) {
        n.erro = n.unitario.erro;
        n.coluna = colPedido::Unitario;
    } else if (n.quantidade.valor * n.unitario.valor >
               double(limiteDigitado(TipoNumero::Dinheiro).units() / Money::UnitsPerReal)) {
        // Each number within its limit can still make a total no column holds.
        n.erro =
            QStringLiteral("Linha %1: o total do item passa do maior valor aceito.").arg(linha);
        n.coluna = colPedido::Quantidade;
    }
    return n;
}

bool mstped1::lerLinha(int linha) {
    const NumerosDaLinha n = numerosDaLinha(linha);
    if (!n.erro.isEmpty()) {
        app_.dialogs().warning(n.erro, tituloMstped1());
        grid1->setFocus();
        irPara(linha, n.coluna);
        return false;
    }
    if (!grid1->text(linha, colPedido::Quantidade).trimmed().isEmpty())
        grid1->setText(linha, colPedido::Quantidade, textoQuantidade(n.quantidade.valor));
    if (!grid1->text(linha, colPedido::Unitario).trimmed().isEmpty())
        grid1->setText(linha, colPedido::Unitario, textoDinheiroDigitado(n.unitario.dinheiro));
    return true;
}

void mstped1::totalDigitado(int linha) {
    // A row whose quantity or price is no number has no total until it is mended: the totals
    // line adds only what the rows show.
    grid1->setText(linha, colPedido::Total,
                   numerosDaLinha(linha).erro.isEmpty()
                       ? totalDaLinha(grid1->text(linha, colPedido::Quantidade),
                                      grid1->text(linha, colPedido::Unitario))
                       : QString());
    CALCULAR();
}

bool mstped1::lerLinhas() {
    for (int r = 1; r <= grid1->maxRows(); ++r)
        if (!lerLinha(r)) return false;
    return true;
}

void mstped1::calcularLinha(int linha) {
    // A refused row is told; its total follows what the cells read either way.
    lerLinha(linha);
    totalDigitado(linha);
}

void mstped1::CARREGAR(int linha, const ProdutoPedido& p) {
    grid1->setText(linha, colPedido::Codigo, p.codigoComDigito());
    grid1->setText(linha, colPedido::Descricao, p.descricao);
    grid1->setText(linha, colPedido::Unitario, p.precovenda.toString());
}

void mstped1::grid1_LeaveCell(int linha, int coluna) {
    if (linha < 1 || linha > grid1->maxRows()) return;
    const QString texto = grid1->text(linha, coluna).trimmed();
    try {
        if (coluna == colPedido::Codigo) {
            if (texto.isEmpty()) return;
            CodigoDigitado c;
            {
                Ampulheta ampulheta;
                c = produtoDoCodigoDigitado(app_.mercado(), texto);
            }
            if (c.situacao == CodigoDigitado::Situacao::Encontrado) {
                CARREGAR(linha, *c.produto);
                calcularLinha(linha);
                irPara(linha, colPedido::Quantidade);
                return;
            }
            grid1->setText(linha, colPedido::Codigo, QString());
            irPara(linha, colPedido::Codigo);
            app_.dialogs().warning(c.situacao == CodigoDigitado::Situacao::Incorreto
                                       ? QStringLiteral("CÓDIGO INCORRETO!")
                                       : kNaoEncontrado,
                                   tituloMstped1());
        } else if (coluna == colPedido::Descricao) {
            if (texto.isEmpty() || List1->isVisible() ||
                !grid1->text(linha, colPedido::Codigo).trimmed().isEmpty())
                return;
            std::vector<ProdutoPedido> achados;
            {
                Ampulheta ampulheta;
                achados = produtosDoPedidoPorDescricao(app_.mercado(), texto);
            }
            if (achados.empty()) {
                grid1->setText(linha, colPedido::Descricao, QString());
                irPara(linha, colPedido::Codigo);
                app_.dialogs().warning(kNaoEncontrado, tituloMstped1());
            } else if (achados.size() == 1) {
                CARREGAR(linha, achados.front());
                calcularLinha(linha);
            } else {
                linhaBusca_ = linha;
                List1->clear();
                // Each entry keeps its product's code as stored: the line glues the check
                // digit on, so a code shorter than 12 digits cannot be read back from it.
                for (const ProdutoPedido& p : achados)
                    (new QListWidgetItem(linhaListaProdutos(p), List1))
                        ->setData(Qt::UserRole, p.cod_produto);
                List1->setCurrentRow(0);
                List1->show();
                List1->setFocus();
            }
        } else if (coluna == colPedido::Quantidade || coluna == colPedido::Unitario) {
            if (coluna == colPedido::Quantidade && linha == grid1->maxRows() &&
                !grid1->text(linha, colPedido::Codigo).trimmed().isEmpty())
                grid1->setMaxRows(linha + 1);
            calcularLinha(linha);
        }
    } catch (const DbError& e) {
        erroBanco(e.message());
    }
}

void mstped1::VERIFICAR() {
    QListWidgetItem* item = List1->currentItem();
    if (!item || linhaBusca_ < 1 || linhaBusca_ > grid1->maxRows()) return;
    try {
        const std::optional<ProdutoPedido> p =
            produtoDoPedido(app_.mercado(), item->data(Qt::UserRole).toString());
        esconderLista(false);
        if (p) {
            CARREGAR(linhaBusca_, *p);
            calcularLinha(linhaBusca_);
        }
        grid1->setFocus();
        irPara(linhaBusca_, colPedido::Quantidade);
    } catch (const DbError& e) {
        erroBanco(e.message());
    }
}

void mstped1::esconderLista(bool esvaziar) {
    List1->hide();
    List1->clear();
    if (!esvaziar || linhaBusca_ < 1 || linhaBusca_ > grid1->maxRows()) return;
    grid1->setText(linhaBusca_, colPedido::Descricao, QString());
    grid1->setFocus();
    irPara(linhaBusca_, colPedido::Descricao);
}

void mstped1::excluirItem() {
    const int linha = grid1->activeRow();
    if (linha < 1 || linha > grid1->maxRows()) return;
    if (grid1->maxRows() == 1) {
        grid1->setRowTexts(1, {QString(), QString(), QString(), QString(), QString()});
    } else {
        grid1->deleteRows(linha);
        grid1->setMaxRows(grid1->maxRows() - 1);
    }
    CALCULAR();
    irPara(std::min(linha, grid1->maxRows()), colPedido::Codigo);
}

void mstped1::proximaCelula() {
    const int linha = grid1->activeRow();
    const int coluna = grid1->activeCol();
    if (coluna >= 1 && coluna < colPedido::Unitario)
        grid1->setActiveCell(linha, coluna + 1);
    else if (linha >= 1 && linha < grid1->maxRows())
        grid1->setActiveCell(linha + 1, colPedido::Codigo);
    else if (linha >= 1) {
        // Leaving the price of the last row: its total, then the row below.
        grid1_LeaveCell(linha, coluna);
        if (!grid1->text(linha, colPedido::Codigo).trimmed().isEmpty()) {
            grid1->setMaxRows(linha + 1);
            irPara(linha + 1, colPedido::Codigo);
        }
    }
}

bool mstped1::gravar() {
    if (!lerLinhas()) return false;
    CALCULAR();
    if (Text1[1]->text().trimmed().isEmpty()) return false;
    // The order keeps the rows down to the first without a code: a row left without one (a
    // mistyped code empties the cell) would drop itself and the rows below, which the totals
    // still count.
    const auto vazia = [this](int r) {
        for (int c = colPedido::Codigo; c <= colPedido::Total; ++c)
            if (!grid1->text(r, c).trimmed().isEmpty()) return false;
        return true;
    };
    for (int r = 1; r <= grid1->maxRows(); ++r) {
        if (!grid1->text(r, colPedido::Codigo).trimmed().isEmpty()) continue;
        int abaixo = r;
        while (abaixo <= grid1->maxRows() && vazia(abaixo))
            ++abaixo;
        if (abaixo > grid1->maxRows()) break;
        app_.dialogs().warning(QStringLiteral("A linha %1 está sem código. Digite o código ou "
                                              "apague a linha (tecla Delete). Nada foi gravado.")
                                   .arg(r),
                               tituloMstped1());
        grid1->setFocus();
        irPara(r, colPedido::Codigo);
        return false;
    }
    const QString data = converter_data(Text1[2]->text());
    if (data.isEmpty()) {
        app_.dialogs().warning(QStringLiteral("Data inválida."), tituloMstped1());
        Text1[2]->setFocus();
        return false;
    }
    Pedido p;
    p.numero = numero_;
    p.cliente = Text1[1]->text();
    p.data = QDate::fromString(data, QStringLiteral("dd/MM/yyyy"));
    p.itens = itens();
    ResultadoPedido r;
    {
        Ampulheta ampulheta;
        r = gravarPedido(app_.mercado(), p, lido_);
    }
    if (r.recarregar) {
        app_.dialogs().warning(r.mensagem, tituloMstped1());
        recarregar();
        return false;
    }
    if (r.naoAberto) {
        largarPedido(r.mensagem);
        return false;
    }
    if (!r) {
        if (!r.mensagem.isEmpty()) app_.dialogs().critical(r.mensagem, tituloMstped1());
        return false;
    }
    if (numero_ == 0) Text1[0]->setText(numeroPedidoNovo(r.numero));
    numero_ = r.numero;
    p.numero = r.numero;
    lido_ = std::move(p);
    return true;
}

void mstped1::apagar() {
    if (!app_.dialogs().ask(QStringLiteral("Confirma a exclusão do pedido ? \r"
                                           "Lembre-se que este pedido não está fechado."),
                            tituloMstped1(), Dialogs::Icon::Warning, Dialogs::Answer::No))
        return;
    if (numero_ != 0) {
        const ResultadoPedido r = apagarPedido(app_.mercado(), numero_);
        if (r.naoAberto) {
            largarPedido(r.mensagem);
            return;
        }
        if (!r) {
            app_.dialogs().critical(r.mensagem, tituloMstped1());
            return;
        }
    }
    novoPedido();
}

void mstped1::imprimir() {
    if (!lerLinhas()) return;
    CALCULAR();
    ImpressaoPedido p;
    p.loja = app_.item(1);
    p.numero = Text1[0]->text();
    p.cliente = Text1[1]->text();
    p.data = Text1[2]->text();
    p.emitido = dataNaTela(app_.clock().today());
    p.itens = itens();
    QString erro;
    bool impresso = false;
    {
        Ampulheta ampulheta;
        impresso = imprimirLinhas(app_.impressora(), linhasPedido(p), &erro);
    }
    if (!impresso) erroBanco(erro);
}

void mstped1::FECHAR() {
    if (!lerLinhas()) return;
    CALCULAR();
    // The closing works on the stored order: the closing window saves what is on the screen
    // once the operator confirms it.
    if (Text1[1]->text().trimmed().isEmpty()) {
        app_.dialogs().warning(QStringLiteral("Digite o nome do cliente antes de fechar o pedido."),
                               tituloMstped1());
        return;
    }
    // An order closed or deleted on another machine since it was opened is not offered again.
    if (numero_ > 0) {
        std::optional<QString> encerrado;
        try {
            encerrado = pedidoNaoMaisAberto(app_.mercado(), numero_);
        } catch (const DbError& e) {
            erroBanco(e.message());
            return;
        }
        if (encerrado) {
            largarPedido(*encerrado);
            return;
        }
    }
    app_.windows().showModal(QStringLiteral("fechaped"));
    const auto* fechamento = app_.windows().get<fechaped>(QStringLiteral("fechaped"));
    const bool fechado = fechamento && fechamento->fechou();
    app_.windows().unload(QStringLiteral("fechaped"));
    // Given up, the order stays on the screen as it was.
    if (fechado) novoPedido();
}

void mstped1::PESQUISAREXISTENTE() {
    app_.windows().showModal(QStringLiteral("pedexist"));
    app_.windows().unload(QStringLiteral("pedexist"));
    grid1->setFocus();
    irPara(grid1->maxRows(), colPedido::Codigo);
}

void mstped1::recarregar() {
    PedidoAberto aberto;
    try {
        aberto = abrirPedido(app_.mercado(), numero_);
    } catch (const DbError& e) {
        erroBanco(e.message());
        return;
    }
    if (aberto.pedido) {
        mostrarPedido(*aberto.pedido);
        return;
    }
    largarPedido(aberto.mensagem);
}

void mstped1::largarPedido(const QString& mensagem) {
    app_.dialogs().warning(mensagem, tituloMstped1());
    novoPedido();
}

void mstped1::mostrarPedido(const Pedido& p) {
    LIMPAR();
    numero_ = p.numero;
    lido_ = p;
    Text1[0]->setText(numeroPedidoAberto(p.numero));
    Text1[1]->setText(p.cliente);
    Text1[2]->setText(p.data.toString(QStringLiteral("dd/MM/yyyy")));
    grid1->setMaxRows(int(p.itens.size()) + 1);
    int r = 0;
    for (const ItemPedido& i : p.itens)
        grid1->setRowTexts(++r,
                           {i.codigo, i.descricao, i.quantidade, i.preco_unitario, i.preco_total});
    CALCULAR();
}

bool mstped1::eventFilter(QObject* objeto, QEvent* evento) {
    if (!grid1) return QWidget::eventFilter(objeto, evento);
    if (objeto == List1 && evento->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(evento)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            VERIFICAR();
            return true;
        }
        if (tecla == Qt::Key_Escape) {
            esconderLista(true);
            return true;
        }
    }
    if (objeto == grid1 && evento->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(evento)->key() == Qt::Key_Delete) {
        excluirItem();
        return true;
    }
    if (objeto == grid1 && evento->type() == QEvent::FocusOut) CALCULAR();
    if (objeto == Text1[2] && evento->type() == QEvent::FocusOut) {
        const QString data = converter_data(Text1[2]->text());
        if (!data.isEmpty()) Text1[2]->setText(data);
    }
    return QWidget::eventFilter(objeto, evento);
}

void mstped1::changeEvent(QEvent* evento) {
    if (evento->type() == QEvent::ActivationChange && isActiveWindow()) habilitar();
    QWidget::changeEvent(evento);
}

void mstped1::showEvent(QShowEvent* evento) {
    habilitar();
    QWidget::showEvent(evento);
    Text1[1]->setFocus();
}

void mstped1::closeEvent(QCloseEvent* evento) {
    evento->accept();
    app_.windows().show(QStringLiteral("Estoque"));
    app_.windows().unload(kJanelaMstped1);
}

} // namespace kv
