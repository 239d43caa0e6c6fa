#include "pricing/TABPVEN2.h"

#include "common/aguarde.h"
#include "common/conflito.h"
#include "common/imprimirgrid.h"
#include "common/periodo.h"
#include "platform/db.h"
#include "platform/janela_na_tela.h"
#include "platform/money.h"
#include "platform/numero_digitado.h"
#include "platform/printers.h"
#include "pricing/reajuste.h"
#include "pricing/respostas_cotacao.h"
#include "pricing/tabela_vendedores.h"
#include "product/ficha_produto.h"
#include "registers/cadastros.h"
#include "registers/grupos.h"
#include "startup/app.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QFont>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>

namespace kv {

namespace {

const QString kTodosTabpven2 = QStringLiteral("(Todos)");
constexpr int kColunaDescricaoTabpven2 = 2;
constexpr int kColunaVendaTabpven2 = 4;
constexpr int kColunaCustoTabpven2 = 5;
constexpr int kColunaEstoque = 6;
constexpr int kLinhasPorPagina = 50;
// The plain layout's header: the store, the caption and the group in a serif font, then the
// rest in a fixed-width one.
constexpr int kLinhasSerifadas = 3;

QString regua() {
    return QString(64, QChar(0x00AF));
}

QString aDireita(const QString& texto, int largura) {
    return texto.left(largura).rightJustified(largura, QLatin1Char(' '));
}

QString aEsquerda(const QString& texto, int largura) {
    return texto.left(largura).leftJustified(largura, QLatin1Char(' '));
}

// A cell read as a number: its leading number, "." as the decimal mark; otherwise zero.

Money valor(const QString& texto) {
    return Money::readNumber(texto);
}

QRadioButton* opcao(const QString& texto, const QString& nome, QButtonGroup* grupo, QWidget* pai) {
    auto* b = new QRadioButton(texto, pai);
    b->setObjectName(nome);
    grupo->addButton(b);
    return b;
}

} // namespace

TABPVEN2::TABPVEN2(App& app, ProcessRunner& processos, QWidget* parent)
    : Listagem(app, processos, QStringLiteral("TABPVEN2"), parent) {
    setObjectName(QStringLiteral("TABPVEN2"));
    setWindowTitle(QStringLiteral("Tabela de Preços de Venda para Vendedores Externos"));
    resize(900, 620);

    QHBoxLayout* filtros = areaFiltros();
    auto* rotulo = new QLabel(QStringLiteral("Grupo para Listagem...."), this);
    rotulo->setObjectName(QStringLiteral("Label1(0)"));
    QFont negrito = rotulo->font();
    negrito.setBold(true);
    rotulo->setFont(negrito);
    rotulo->setStyleSheet(QStringLiteral("color: #0000FF;"));
    filtros->addWidget(rotulo);
    Combo1 = new QComboBox(this);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Combo1->setEditable(false);
    Combo1->setMinimumWidth(200);
    filtros->addWidget(Combo1);
    Label3 = new QLabel(QStringLiteral("Percentual do Vendedor :"), this);
    Label3->setObjectName(QStringLiteral("Label3"));
    filtros->addWidget(Label3);
    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setMaximumWidth(70);
    caberDigitos(*Text1, 6);
    filtros->addWidget(Text1);
    Command2 = new QPushButton(QStringLiteral("&Recalcular"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    filtros->addWidget(Command2);
    auto* precos = new QButtonGroup(this);
    Option1[0] =
        opcao(QStringLiteral("Usar preço de VENDA"), QStringLiteral("Option1(0)"), precos, this);
    Option1[1] =
        opcao(QStringLiteral("Usar preço de CUSTO"), QStringLiteral("Option1(1)"), precos, this);
    Option1[0]->setChecked(true);
    filtros->addWidget(Option1[0]);
    filtros->addWidget(Option1[1]);
    filtros->addStretch(1);

    Command1[0] = botaoImprimir();
    Command1[2] = botaoReconstruir();
    Command1[4] = botaoSair();
    Command1[4]->setObjectName(QStringLiteral("Command1(4)"));
    auto* filtroImpressao = new QButtonGroup(this);
    Option2[0] = opcao(QStringLiteral("Imprimir &Todos"), QStringLiteral("Option2(0)"),
                       filtroImpressao, this);
    Option2[1] = opcao(QStringLiteral("&Preço superior a zero"), QStringLiteral("Option2(1)"),
                       filtroImpressao, this);
    Option2[2] = opcao(QStringLiteral("&Quantidade superior a zero"), QStringLiteral("Option2(2)"),
                       filtroImpressao, this);
    Option2[1]->setChecked(true);
    // The bottom row of buttons is the last item of the window's layout.
    if (auto* linhaBotoes =
            qobject_cast<QHBoxLayout*>(layout()->itemAt(layout()->count() - 1)->layout()))
        for (QRadioButton* b : Option2)
            linhaBotoes->insertWidget(linhaBotoes->indexOf(Command1[0]), b);

    definirColunas({QStringLiteral("Código"), QStringLiteral("Descrição"),
                    QStringLiteral("Unidade"), QStringLiteral("Venda "), QStringLiteral("Custo"),
                    QStringLiteral("Qtd.Atual")},
                   {115, 300, 60, 80, 80, 80});
    for (int c = kColunaVendaTabpven2; c <= kColunaEstoque; ++c)
        grid1->setColAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    // Only the description and the sale price take typing: the row finds its product by the
    // code cell, and the other cells are not stored. A level-0 operator only looks.
    grid1->setEditable(podeGravarFicha(app_.state));
    for (int c : {1, 3, kColunaCustoTabpven2, kColunaEstoque})
        grid1->setColLocked(c, true);
    grid1->setVirgulaComoPonto(true);
    const int tamanhoDescricao =
        tamanhoColuna(QStringLiteral("PRODUTOS"), QStringLiteral("DESCRICAO"));
    grid1->setPreparaEditor([tamanhoDescricao](QLineEdit* editor, int coluna) {
        if (coluna == kColunaDescricaoTabpven2 && tamanhoDescricao > 0)
            editor->setMaxLength(tamanhoDescricao);
    });

    Combo1->addItem(kTodosTabpven2);
    Combo1->addItems(grupos::descricoes(app_.mercado()));
    Combo1->setCurrentIndex(0);

    connect(Combo1, &QComboBox::activated, this, [this](int) {
        Text1->clear();
        reconstruirListagem();
    });
    connect(Command2, &QPushButton::clicked, this, &TABPVEN2::recalcular);
    for (QRadioButton* b : {Option1[0], Option1[1], Option2[0], Option2[1], Option2[2]})
        connect(b, &QRadioButton::clicked, this, &TABPVEN2::reconstruirListagem);
    connect(grid1, &Grid::cellChanged, this, &TABPVEN2::gravarCelula);
    Command1[0]->disconnect(this);
    connect(Command1[0], &QPushButton::clicked, this, &TABPVEN2::imprimir);

    // The first listing is in description order; every later one in code order.
    relendo();
    ordem_ = QStringLiteral("cod_produto");
}

Listagem::Consulta TABPVEN2::consulta() {
    const ConsultaVendedores c = consultaTabelaVendedores(
        Combo1->currentIndex() > 0 ? Combo1->currentText() : QString(), ordem_);
    return {c.sql, c.parametros};
}

std::optional<QStringList> TABPVEN2::linha(const QSqlQuery& r) {
    lidos_.insert(r.value(0).toString().trimmed(),
                  {r.value(2).toString(), Money::fromDb(r.value(4))});
    return QStringList{r.value(0).toString().trimmed() + QLatin1Char('-') +
                           r.value(1).toString().trimmed(),
                       r.value(2).toString(),
                       r.value(3).toString(),
                       Money::fromDb(r.value(4)).toString(),
                       Money::fromDb(r.value(5)).toString(),
                       r.value(6).toString().trimmed()};
}

void TABPVEN2::showEvent(QShowEvent* evento) {
    Listagem::showEvent(evento);
    grid1->setActiveCell(-1, kColunaDescricaoTabpven2);
}

void TABPVEN2::recalcular() {
    const NumeroDigitado lido =
        lerNumeroDigitado(Text1->text(), {QStringLiteral("Percentual do Vendedor"),
                                          TipoNumero::Percentual, false, true});
    if (!lido.ok()) {
        app_.dialogs().warning(lido.erro);
        Text1->setFocus();
        return;
    }
    if (lido.dinheiro.isZero()) return;
    const int coluna = Option1[0]->isChecked() ? kColunaVendaTabpven2 : kColunaCustoTabpven2;
    // Every row is checked before any changes: the grid is raised whole or not at all.
    for (int r = 1; r <= grid1->maxRows(); ++r) {
        if (reajusteCabe(valor(grid1->text(r, coluna)), lido.dinheiro, true)) continue;
        app_.dialogs().warning(
            QStringLiteral("O preço de %1 passaria do maior valor aceito (%2).")
                .arg(grid1->text(r, 1), limiteDigitado(TipoNumero::Dinheiro).toString(2)));
        return;
    }
    const QString percentual = lido.dinheiro.toString(4);
    Ampulheta ampulheta;
    Progresso progresso(app_, grid1->maxRows());
    for (int r = 1; r <= grid1->maxRows(); ++r) {
        const Money v = valor(grid1->text(r, coluna));
        grid1->setText(r, coluna, (v + v.percent(QStringView(percentual))).toString());
        progresso.avancar();
    }
}

void TABPVEN2::gravarCelula(int linha, int coluna) {
    if (linha < 1 || (coluna != kColunaDescricaoTabpven2 && coluna != kColunaVendaTabpven2)) return;
    if (!podeGravarFicha(app_.state)) return;
    const QString texto = grid1->text(linha, coluna);
    if (texto.isEmpty()) return;
    QString codigo = grid1->text(linha, 1).trimmed();
    codigo.chop(2); // the hyphen and the check digit
    const LidoTabpven2 lido = lidos_.value(codigo);
    EdicaoVendedores e{codigo, {}, {}, lido.descricao, lido.venda};
    if (coluna == kColunaDescricaoTabpven2) {
        // Blanks would erase the product's name: the listed one comes back.
        if (texto.trimmed().isEmpty()) {
            grid1->setText(linha, coluna, lido.descricao);
            return;
        }
        e.descricao = texto;
    } else {
        const NumeroDigitado n =
            lerNumeroDigitado(texto, {QStringLiteral("Venda"), TipoNumero::Dinheiro, false, false});
        if (n.ok())
            e.venda = n.dinheiro;
        else
            app_.dialogs().warning(n.erro);
    }
    try {
        if (!e.descricao && !e.venda) {
            // Not a price: the stored one comes back to the cell.
            QSqlQuery q = app_.mercado().query(
                QStringLiteral("SELECT PRECOVENDA FROM PRODUTOS WHERE COD_PRODUTO = ?"), {codigo});
            if (proximaLinha(q))
                grid1->setText(linha, coluna, Money::fromDb(q.value(0)).toString());
            return;
        }
        switch (gravarEdicaoVendedores(app_.mercado(), e, app_.clock().now())) {
        case GravacaoVendedores::Gravada:
            if (e.descricao) lidos_[codigo].descricao = *e.descricao;
            if (e.venda) {
                lidos_[codigo].venda = *e.venda;
                // The price as stored: fractions of a cent typed stay in sight.
                grid1->setText(linha, coluna, textoOferta(*e.venda));
            }
            break;
        case GravacaoVendedores::Ausente:
            // Deleted on another machine since the listing: the cell goes back to what was read.
            grid1->setText(linha, coluna,
                           coluna == kColunaDescricaoTabpven2 ? lido.descricao
                                                              : lido.venda.toString());
            app_.dialogs().warning(QStringLiteral("O produto ") + grid1->text(linha, 1) +
                                   QStringLiteral(" não existe mais. Nada foi gravado."));
            break;
        case GravacaoVendedores::Alterada: {
            // The row as the other machine left it, read again.
            const QVariantList v = app_.mercado().linha(
                QStringLiteral("SELECT DESCRICAO, PRECOVENDA FROM PRODUTOS WHERE COD_PRODUTO = ?"),
                {codigo});
            if (!v.isEmpty()) {
                lidos_[codigo] = {v.at(0).toString(), Money::fromDb(v.at(1))};
                grid1->setText(linha, kColunaDescricaoTabpven2, v.at(0).toString());
                grid1->setText(linha, kColunaVendaTabpven2, Money::fromDb(v.at(1)).toString());
            }
            app_.dialogs().warning(mensagemOutraMaquina());
            break;
        }
        }
    } catch (const DbError& erro) {
        app_.dialogs().critical(QStringLiteral("Ocorreu o erro: ") + erro.message());
    }
}

void TABPVEN2::imprimirgrid() {
    kv::imprimirgrid(app_, processos_, *grid1,
                     impressaoGrade(QStringLiteral("TABPVEN2/imprimirgrid")),
                     windowTitle().trimmed() + QStringLiteral(" - ") + Combo1->currentText(),
                     destinoImpressao());
}

void TABPVEN2::imprimir() {
    if (app_.item(1).toUpper().contains(QLatin1String("QUIBA")))
        imprimirSimples();
    else
        imprimirgrid();
}

QStringList TABPVEN2::linhasImpressas() const {
    QStringList linhas;
    auto imprimir = [&](int r, int colunaPreco) {
        linhas << QStringLiteral("|") + aDireita(grid1->text(r, 1), 14) + QLatin1Char('|') +
                      aEsquerda(grid1->text(r, 2), 30) + QLatin1Char('|') +
                      aDireita(grid1->text(r, 3), 7) + QLatin1Char('|') +
                      aDireita(grid1->text(r, colunaPreco), 9) + QLatin1Char('|');
    };
    const std::optional<GridBlock> bloco = grid1->selectedBlock();
    if (bloco && bloco->row >= 1) {
        const int ate = std::min(bloco->row2, grid1->maxRows());
        for (int r = bloco->row; r <= ate; ++r) {
            if (Option2[1]->isChecked() && valor(grid1->text(r, kColunaVendaTabpven2)) <= Money())
                continue;
            if (Option2[2]->isChecked() && valor(grid1->text(r, kColunaEstoque)) <= Money())
                continue;
            imprimir(r, kColunaVendaTabpven2);
        }
    } else {
        // Without a block the rows in stock print, whatever the filter says.
        const int colunaPreco =
            Option1[0]->isChecked() ? kColunaVendaTabpven2 : kColunaCustoTabpven2;
        for (int r = 1; r <= grid1->maxRows(); ++r)
            if (valor(grid1->text(r, kColunaEstoque)) > Money()) imprimir(r, colunaPreco);
    }
    return linhas;
}

QStringList TABPVEN2::cabecalhoSimples(int pagina) const {
    return {app_.item(1).trimmed(),
            windowTitle(),
            QStringLiteral("Grupo : ") + Combo1->currentText(),
            QString(),
            dataNaTela(app_.clock().today()) + QStringLiteral(" Pg.: ") + QString::number(pagina),
            QString(),
            regua(),
            QStringLiteral("|Código        |Descrição                     |UNIDADE|  Preço  |"),
            regua()};
}

QList<QStringList> TABPVEN2::paginasSimples() const {
    const QStringList linhas = linhasImpressas();
    QList<QStringList> paginas;
    // A page is opened only for a row to print, so a last full page is not followed by an
    // empty one.
    for (qsizetype i = 0; i < linhas.size() || paginas.isEmpty(); i += kLinhasPorPagina) {
        QStringList pagina = cabecalhoSimples(int(paginas.size()) + 1);
        pagina << linhas.mid(i, kLinhasPorPagina) << regua();
        paginas << pagina;
    }
    return paginas;
}

namespace {

// One page of the plain layout: the store and title lines in a serif face, the rest in the
// fixed one, each from its column.
void desenharPaginaSimples(QPainter& pintor, QPrinter& impressora, const QStringList& linhas) {
    QFont serifada(QStringLiteral("Times New Roman"));
    serifada.setStyleHint(QFont::Serif);
    QFont fixa(QStringLiteral("Courier New"), 10);
    fixa.setStyleHint(QFont::TypeWriter);
    const QRectF area = impressora.pageRect(QPrinter::DevicePixel);
    double y = area.top();
    for (qsizetype i = 0; i < linhas.size(); ++i) {
        QFont fonte = fixa;
        if (i < kLinhasSerifadas) {
            fonte = serifada;
            fonte.setPointSize(i == 0 ? 20 : 12);
        }
        pintor.setFont(fonte);
        const QFontMetricsF medidas(fonte, &impressora);
        // Print columns count from 1 in the width of the font's characters.
        const int coluna = i == 0 ? 3 : 4;
        const double x = area.left() + (coluna - 1) * medidas.averageCharWidth();
        pintor.drawText(QPointF(x, y + medidas.ascent()), linhas.at(i));
        y += medidas.lineSpacing();
    }
}

} // namespace

bool TABPVEN2::imprimirSimples() {
    const QString destino =
        destinoImpressao().isEmpty() ? app_.impressoras().atual() : destinoImpressao();
    // A machine with no printer still gets the printout: on screen, or as a PDF file.
    if (destino.isEmpty()) {
        const QList<QStringList> paginas = paginasSimples();
        app_.dialogs().preview(windowTitle(), [&](QPrinter& impressora) {
            impressora.setDocName(windowTitle());
            QPainter pintor;
            if (!pintor.begin(&impressora)) return false;
            for (qsizetype n = 0; n < paginas.size(); ++n) {
                if (n > 0 && !impressora.newPage()) return false;
                desenharPaginaSimples(pintor, impressora, paginas.at(n));
            }
            return pintor.end();
        });
        return true;
    }
    const bool pdf = destino.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive);
    auto falha = [this](const QString& motivo) {
        app_.dialogs().critical(QStringLiteral("Ocorreu o erro: ") + motivo);
        return false;
    };
    if (!pdf && QPrinterInfo::printerInfo(destino).isNull())
        return falha(QStringLiteral("Impressora não encontrada: ") + destino);

    Ampulheta ampulheta;
    const QList<QStringList> paginas = paginasSimples();
    Progresso progresso(app_, paginas.size());

    // Each page is a job of its own on a printer; a PDF holds them all as its pages.
    std::unique_ptr<QPrinter> impressora;
    std::unique_ptr<QPainter> pintor;
    auto abrir = [&]() {
        impressora = std::make_unique<QPrinter>(QPrinter::HighResolution);
        if (pdf) {
            impressora->setOutputFormat(QPrinter::PdfFormat);
            impressora->setOutputFileName(destino);
            impressora->setPageSize(QPageSize(QPageSize::A4));
        } else {
            impressora->setPrinterName(destino);
        }
        impressora->setDocName(windowTitle());
        pintor = std::make_unique<QPainter>();
        return pintor->begin(impressora.get());
    };
    for (qsizetype n = 0; n < paginas.size(); ++n) {
        if (n == 0 || !pdf) {
            if (pintor) pintor->end();
            if (!abrir()) return falha(QStringLiteral("Não foi possível imprimir em ") + destino);
        } else {
            impressora->newPage();
        }
        desenharPaginaSimples(*pintor, *impressora, paginas.at(n));
        progresso.avancar();
    }
    if (pintor) pintor->end();
    QApplication::beep();
    return true;
}

} // namespace kv
