/*
 * Takes in an outgoing stock note, saves it and prints it. Leaving a grid cell drives the entry:
 * grid1_LeaveCell looks up a code, offers a product list, fetches the price or works out the row.
 * The cursor is then placed by irPara, whose movendo_ flag keeps that move from counting as
 * another leave. gravar reads the form again through ler, has the note issued, keeps its number in
 * numero_ for imprimir and clears the form. The grid ends in one empty row for the next item,
 * which ajustarLinhas restores.
 */
#include "stock/NFSAIDA.h"

#include "common/periodo.h"
#include "platform/ampulheta.h"
#include "platform/controles.h"
#include "platform/db.h"
#include "platform/fonte_fixa.h"
#include "platform/grid.h"
#include "platform/process.h"
#include "platform/quantity.h"
#include "platform/retorno_janela.h"
#include "startup/app.h"
#include "startup/manutencao_diaria.h"
#include "startup/utilities.h"
#include "stock/notas_saida_dados.h"
#include "stock/quantidade_digitada.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>

namespace kv {

namespace colNota = coluna_nota;

namespace {

const QString kJanelaNfsaida = QStringLiteral("NFSAIDA");
// The desktop's calculator, unless "C:\TVL\KAVRON.INI" [SISTEMA] CALCULADORA names another.

QString tituloNfsaida() {
    return QString::fromLatin1(kTituloPellaro);
}

} // namespace

// Creates Text1 0 to 5 and 9, and Command1 0, 4, 5 and 6. The indexes between have no widget here,
// so loops over these arrays name the indexes they want.
NFSAIDA::NFSAIDA(App& app, ProcessRunner& processos, QWidget* parent)
    : QWidget(parent), app_(app), processos_(processos) {
    // Back from another window the cursor starts at the client; back from one of the window's
    // own message boxes it stays where the check that showed it put it.
    new RetornoJanela(*this, [this] { Text1[0]->setFocus(Qt::ActiveWindowFocusReason); });
    setObjectName(kJanelaNfsaida);
    setWindowTitle(QStringLiteral("Cadastro de Notas (SAÍDA)"));
    auto* layout = new QVBoxLayout(this);

    auto* campos = new QGridLayout;
    struct Campo {
        int indice;
        const char* rotulo;
    } const rotulos[] = {{0, "Cliente:"},          {1, "Endereço:"}, {2, "Telefone:"},
                         {3, "A pedido de quem:"}, {4, "D.Saída:"},  {5, "D.Vencimento:"}};
    int n = 0;
    for (const Campo& c : rotulos) {
        QLineEdit* campo = controle<QLineEdit>(this, QStringLiteral("Text1(%1)").arg(c.indice));
        campo->installEventFilter(this);
        Text1[size_t(c.indice)] = campo;
        campos->addWidget(new QLabel(QString::fromUtf8(c.rotulo), this), n / 2, (n % 2) * 2);
        campos->addWidget(campo, n / 2, (n % 2) * 2 + 1);
        ++n;
    }
    layout->addLayout(campos);

    auto* aviso = new QLabel(
        QStringLiteral(
            "Para EXCLUIR um ítem dê um \"Duplo Click\" na linha. <--  --> Para procurar "
            "um produto pelo Nome, clique na coluna DESCRIÇÃO."),
        this);
    aviso->setAlignment(Qt::AlignCenter);
    aviso->setStyleSheet(QStringLiteral("background-color: #000080; color: #FFFFFF;"));
    layout->addWidget(aviso);
    Label2 = controle<QLabel>(this, QStringLiteral("Label2"));
    layout->addWidget(Label2);

    grid1 = controle<Grid>(this, QStringLiteral("grid1"));
    grid1->setMaxCols(7);
    grid1->setMaxRows(1);
    const QStringList titulos{QStringLiteral("CódigoDígito"), QStringLiteral("Descrição"),
                              QStringLiteral("Unid."),        QStringLiteral("Quant"),
                              QStringLiteral("Qtd.Tot."),     QStringLiteral("P.Custo"),
                              QStringLiteral("Total")};
    for (int c = 1; c <= 7; ++c)
        grid1->setText(0, c, titulos[c - 1]);
    grid1->setColWidth(colNota::Codigo, 130);
    grid1->setColWidth(colNota::Descricao, 300);
    grid1->setEditable(true);
    // These two columns are results: calcularLinha writes them from packages, units and price.
    grid1->setColLocked(colNota::QtdTotal, true);
    grid1->setColLocked(colNota::Total, true);
    for (int c = colNota::Pacotes; c <= colNota::Total; ++c)
        grid1->setColAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    grid1->setVirgulaComoPonto(true);
    // Sorting would move the empty row away from the bottom and change the row numbers that
    // linhaLista_ and the highlight hold.
    grid1->setSortOnHeadingClick(false);
    grid1->setAoEnter([this](int linha, int coluna) { enterNaGrade(linha, coluna); });
    layout->addWidget(grid1, 1);

    List1 = controle<QListWidget>(this, QStringLiteral("List1"));
    List1->setFont(fonteFixa());
    List1->installEventFilter(this);
    List1->hide();
    layout->addWidget(List1);

    auto* baixo = new QHBoxLayout;
    Option1 =
        controle<QRadioButton>(this, QStringLiteral("Option1"), QStringLiteral("Preço Custo"));
    Option2 =
        controle<QRadioButton>(this, QStringLiteral("Option2"), QStringLiteral("Preço Venda"));
    Option1->setChecked(true);
    Check3 =
        controle<QCheckBox>(this, QStringLiteral("Check3"), QStringLiteral("C/Preço de venda"));
    baixo->addWidget(Option1);
    baixo->addWidget(Option2);
    baixo->addWidget(Check3);
    baixo->addStretch(1);
    baixo->addWidget(new QLabel(QStringLiteral("Total Nota R$..."), this));
    // Shows the sum written by somarTotal. It gets no event filter, as nothing is typed in it.
    Text1[9] = controle<QLineEdit>(this, QStringLiteral("Text1(9)"));
    Text1[9]->setReadOnly(true);
    Text1[9]->setAlignment(Qt::AlignRight);
    baixo->addWidget(Text1[9]);
    layout->addLayout(baixo);

    auto* botoes = new QHBoxLayout;
    const std::pair<int, const char*> legendas[] = {{0, "&Gravar e Imprimir"},
                                                    {4, "&Calculadora"},
                                                    {5, "&Procurar produtos"},
                                                    {6, "&Depósito para o Salão"}};
    for (const auto& [i, legenda] : legendas) {
        Command1[size_t(i)] = controle<QPushButton>(this, QStringLiteral("Command1(%1)").arg(i),
                                                    QString::fromUtf8(legenda));
        botoes->addWidget(Command1[size_t(i)]);
    }
    layout->addLayout(botoes);

    connect(Command1[0], &QPushButton::clicked, this, &NFSAIDA::gravar);
    connect(Command1[4], &QPushButton::clicked, this, &NFSAIDA::abrirCalculadora);
    connect(Command1[5], &QPushButton::clicked, this,
            [this] { app_.windows().show(QStringLiteral("pprod2")); });
    connect(Command1[6], &QPushButton::clicked, this,
            [this] { app_.windows().showModal(QStringLiteral("DEPLOJA")); });
    // One click switches both buttons, so this runs twice, which is harmless because it just
    // rewrites the heading. Prices already in the grid stay as they are.
    for (QRadioButton* o : {Option1, Option2})
        connect(o, &QRadioButton::toggled, this, [this] { cabecalhoPreco(); });
    connect(grid1, &Grid::currentCellChanged, this,
            [this](int linha, int coluna, int linhaAnterior, int colunaAnterior) {
                destaque_.destacar(*grid1, linha);
                if (linha >= 1 && linha <= grid1->maxRows())
                    Label2->setText(grid1->text(linha, colNota::Descricao));
                // Moves made by irPara are skipped here; they come from the leave handling itself
                // and would start it again. The highlight and the description label above still
                // follow them.
                if (!movendo_) grid1_LeaveCell(linhaAnterior, colunaAnterior, linha, coluna);
            });
    // A cell typed and not left when a button acts is left as Enter would leave it.
    grid1->setAoSairDaCelula([this](int linha, int coluna) {
        // The total quantity lies between units and price but is locked, so the step goes past it,
        // as in enterNaGrade. The target must be to the right, or the units case would treat the
        // move as going back.
        const int seguinte = coluna == colNota::Unidades ? colNota::Preco : coluna + 1;
        return grid1_LeaveCell(linha, coluna, linha, seguinte);
    });
    // Row 0 is the heading and deletes nothing.
    connect(grid1, &Grid::cellDoubleClicked, this, [this](int linha, int) {
        if (linha >= 1) EXCLUIRITEM();
    });
    connect(List1, &QListWidget::itemDoubleClicked, this, [this] { achou(); });

    // Comes last because it writes to boxes, grid, list and label, all of which must exist by
    // then.
    LIMPAR();
}

// The heading and the save button are refreshed each time the window becomes active, so a change
// made while another window was in front is picked up. Level 0 cannot save. The event also comes
// when activation is lost, hence the second test.
void NFSAIDA::changeEvent(QEvent* evento) {
    QWidget::changeEvent(evento);
    if (evento->type() != QEvent::ActivationChange || !isActiveWindow()) return;
    cabecalhoPreco();
    Command1[0]->setEnabled(app_.state.nivel_operador != 0);
}

// The heading does more than inform: lerCelula passes it on with the number being read.
void NFSAIDA::cabecalhoPreco() {
    grid1->setText(0, colNota::Preco,
                   Option2->isChecked() ? QStringLiteral("Venda") : QStringLiteral("Custo"));
}

bool NFSAIDA::eventFilter(QObject* objeto, QEvent* evento) {
    // The boxes get this filter before the grid and the list are created; events until then go
    // straight to the base class.
    if (!grid1 || !List1) return QWidget::eventFilter(objeto, evento);
    if (objeto == List1 && evento->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(evento)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            achou();
            return true;
        }
        // Escape gives up the choice and returns to the description of the row that opened the
        // list. irPara keeps that move from opening the list again.
        if (tecla == Qt::Key_Escape) {
            List1->hide();
            grid1->setFocus();
            irPara(linhaLista_, colNota::Descricao);
            return true;
        }
        return QWidget::eventFilter(objeto, evento);
    }
    for (int i : {0, 1, 2, 3, 4, 5}) {
        QLineEdit* campo = Text1[size_t(i)];
        if (objeto != campo) continue;
        switch (evento->type()) {
        case QEvent::FocusIn:
            campo->setStyleSheet(QStringLiteral("background-color: yellow"));
            campo->selectAll();
            break;
        case QEvent::FocusOut:
            campo->setStyleSheet({});
            // A message box taking the activation and giving it back is no leaving of the box.
            if (i >= 4 && focoDoOperador(evento)) sairDaData(i);
            break;
        case QEvent::KeyPress: {
            const int tecla = static_cast<QKeyEvent*>(evento)->key();
            if (tecla != Qt::Key_Return && tecla != Qt::Key_Enter) break;
            // The due date is the last box, so there is no next one to focus; sairDaData itself
            // moves on to the grid.
            if (i == 5) {
                sairDaData(5);
            } else {
                Text1[size_t(i) + 1]->setFocus();
            }
            return true;
        }
        default:
            break;
        }
    }
    return QWidget::eventFilter(objeto, evento);
}

// On the price cell the leave is run by hand, then the cursor goes to the code of the last row,
// which ajustarLinhas has made the empty one. Elsewhere setActiveCell is used and not irPara,
// because the leave handling is wanted.
void NFSAIDA::enterNaGrade(int linha, int coluna) {
    // Enter moves to the next cell, leaving this one; from the total, to a new row.
    if (coluna == colNota::Total || coluna == colNota::Preco) {
        if (coluna == colNota::Preco) grid1_LeaveCell(linha, coluna, linha, colNota::Total);
        ajustarLinhas();
        grid1->setActiveCell(grid1->maxRows(), colNota::Codigo);
    } else if (coluna >= 1) {
        grid1->setActiveCell(linha, coluna == colNota::Unidades ? colNota::Preco : coluna + 1);
    }
}

// Settles a date box on leaving it. A blank exit date becomes today and a blank due date copies
// the exit date; the focus then moves on.
void NFSAIDA::sairDaData(int i) {
    QLineEdit* campo = Text1[size_t(i)];
    // A date that does not exist is said so and typed again in its box, not replaced.
    if (!converterDataDaCaixa(app_.dialogs(), campo)) return;
    if (!campo->text().isEmpty()) {
        // The box still has the focus when Enter brought us here. Focusing the grid can call this
        // method again through the focus-out, but by then the box has lost the focus and the move
        // is not repeated.
        if (i == 5 && campo->hasFocus()) {
            grid1->setFocus();
            irPara(grid1->maxRows(), colNota::Codigo);
        }
        return;
    }
    if (i == 4) {
        campo->setText(dataNaTela(app_.clock().today()));
        Text1[5]->setFocus();
    } else {
        campo->setText(Text1[4]->text());
        grid1->setFocus();
        irPara(grid1->maxRows(), colNota::Codigo);
    }
}

// Moves the cursor without running the leave handling of the cell left. Use it from code that is
// itself handling a cell.
void NFSAIDA::irPara(int linha, int coluna) {
    movendo_ = true;
    grid1->setActiveCell(linha, coluna);
    movendo_ = false;
}

// Spaces count as empty, and one filled cell among the seven is enough to keep the row.
bool NFSAIDA::linhaVazia(int linha) const {
    for (int c = 1; c <= 7; ++c)
        if (!grid1->text(linha, c).trimmed().isEmpty()) return false;
    return true;
}

// With rows 1 and 2 filled and 3 and 4 empty, ultima stops at 2 and the grid gets 3 rows. An empty
// row between filled ones stays. With nothing filled, ultima reaches 0 and one row remains.
void NFSAIDA::ajustarLinhas() {
    int ultima = grid1->maxRows();
    while (ultima >= 1 && linhaVazia(ultima))
        --ultima;
    // Rows are never cut: only the empty ones at the bottom go, to leave exactly one.
    grid1->setMaxRows(ultima + 1);
}

// Acts on the cell just left; the new position matters to the description and units cases. It
// returns false when calcularLinha refused a number, and the cursor is then already on the faulty
// cell. A position outside the rows is accepted without action.
bool NFSAIDA::grid1_LeaveCell(int linha, int coluna, int nova_linha, int nova_coluna) {
    if (linha < 1 || linha > grid1->maxRows() || coluna < 1) return true;
    const QString texto = grid1->text(linha, coluna).trimmed();
    switch (coluna) {
    case colNota::Codigo:
        // A code containing a dash is taken as complete and is not looked up again.
        if (!texto.isEmpty() && !texto.contains(QLatin1Char('-'))) PESQPRO(linha);
        break;
    case colNota::Descricao:
        // The product list opens when the row has no code yet, with the typed description as
        // search text. Going back to the code column does not open it, so the operator can still
        // type a code.
        if (nova_coluna != colNota::Codigo &&
            grid1->text(linha, colNota::Codigo).trimmed().isEmpty())
            listagemprod(linha, texto);
        break;
    case colNota::Pacotes:
        if (texto.isEmpty()) grid1->setText(linha, coluna, QStringLiteral("1"));
        // A row already worked out follows its new packages.
        if (!grid1->text(linha, colNota::Total).trimmed().isEmpty()) return calcularLinha(linha);
        break;
    case colNota::Unidades:
        if (texto.isEmpty()) grid1->setText(linha, coluna, QStringLiteral("1"));
        // Going left on the same row is a correction in progress: no price is fetched and nothing
        // is worked out.
        if (nova_linha == linha && nova_coluna < coluna) break;
        // A typed zero ends here without a price: the total quantity is emptied and the cursor
        // waits there. texto was read before a blank became 1, so a blank cell does not enter this
        // test.
        if (!texto.isEmpty() && lerCelula(linha, coluna).ok() &&
            lerCelula(linha, coluna).valor == 0) {
            grid1->setText(linha, colNota::QtdTotal, {});
            irPara(linha, colNota::QtdTotal);
            break;
        }
        {
            // The price of the product the row holds, by the option.
            std::optional<ProdutoNota> p;
            try {
                p = procurarCodigoNota(app_.mercado(), grid1->text(linha, colNota::Codigo)).produto;
            } catch (const DbError& e) {
                app_.dialogs().critical(QStringLiteral("Ocorreu o erro: ") + e.message());
            }
            if (p) precoDaOpcao(linha, *p);
        }
        {
            // The result is kept until after ajustarLinhas, so the empty last row is restored even
            // when a number was refused.
            const bool lida = calcularLinha(linha);
            ajustarLinhas();
            return lida;
        }
    case colNota::Preco: {
        const bool lida = calcularLinha(linha);
        ajustarLinhas();
        // An accepted price moves on to the next item; after a refusal the cursor must stay where
        // lerItem put it.
        if (lida) irPara(grid1->maxRows(), colNota::Codigo);
        return lida;
    }
    default:
        break;
    }
    return true;
}

// The price is read as money, the other columns as quantities; an error comes back in the result
// and no message is shown here.
NumeroDigitado NFSAIDA::lerCelula(int linha, int coluna) const {
    const TipoNumero tipo =
        coluna == colNota::Preco ? TipoNumero::Dinheiro : TipoNumero::Quantidade;
    return lerNumeroDigitado(grid1->text(linha, coluna), {grid1->text(0, coluna), tipo, false});
}

// Reads packages, units and price of a row. The first one that fails is reported and gets the
// cursor, and false is returned.
bool NFSAIDA::lerItem(int linha, ItemNota& item) {
    const auto recusar = [&](const QString& mensagem, int coluna) {
        app_.dialogs().warning(mensagem, tituloNfsaida());
        grid1->setFocus();
        irPara(linha, coluna);
        return false;
    };
    std::array<NumeroDigitado, 3> lidos;
    const std::array<int, 3> colunas{colNota::Pacotes, colNota::Unidades, colNota::Preco};
    for (size_t i = 0; i < colunas.size(); ++i) {
        lidos[i] = lerCelula(linha, colunas[i]);
        if (!lidos[i].ok()) return recusar(lidos[i].erro, colunas[i]);
    }
    // Each number within its limit can still make a line no column holds.
    const double quantidade = lidos[0].valor * lidos[1].valor;
    // Dividing by UnitsPerReal brings the limit to the scale of the values read. For 12 packages
    // of 24 units the first test checks 288; at a price of 2.50 the second one checks 720.
    if (quantidade > double(limiteDigitado(TipoNumero::Quantidade).units() / Money::UnitsPerReal))
        return recusar(QStringLiteral("Linha %1: a quantidade total (Unid. x Quant) passa do "
                                      "maior valor aceito.")
                           .arg(linha),
                       colNota::Unidades);
    if (quantidade * lidos[2].valor >
        double(limiteDigitado(TipoNumero::Dinheiro).units() / Money::UnitsPerReal))
        return recusar(
            QStringLiteral("Linha %1: o total da linha passa do maior valor aceito.").arg(linha),
            colNota::Preco);
    // Assigned after the last check, so a refused row leaves these fields of the caller's item
    // untouched.
    item.pacotes = lidos[0].valor;
    item.unidades = lidos[1].valor;
    item.preco = lidos[2].dinheiro;
    return true;
}

// Writes just the price cell; the row total is stale until the caller runs calcularLinha.
void NFSAIDA::precoDaOpcao(int linha, const ProdutoNota& produto) {
    grid1->setText(linha, colNota::Preco,
                   (Option2->isChecked() ? produto.preco_venda : produto.preco_compra).toString());
}

// Rewrites the derived cells from the three typed ones and then the note's total. A refused row
// keeps its old results.
bool NFSAIDA::calcularLinha(int linha) {
    ItemNota item;
    if (!lerItem(linha, item)) return false;
    grid1->setText(linha, colNota::QtdTotal, textoQuantidade(item.quantidade()));
    // A blank price stays blank and is not shown as a zero, because PESQPRO takes text in this
    // cell as the sign of a priced row.
    if (!grid1->text(linha, colNota::Preco).trimmed().isEmpty())
        grid1->setText(linha, colNota::Preco, textoDinheiroDigitado(item.preco));
    grid1->setText(linha, colNota::Total, item.total().toString());
    somarTotal();
    return true;
}

// Adds up the whole column each time, so a changed or deleted row needs no correction of its own.
void NFSAIDA::somarTotal() {
    Money total;
    for (int r = 1; r <= grid1->maxRows(); ++r)
        total += Money::readNumber(grid1->text(r, colNota::Total));
    Text1[9]->setText(total.toString());
}

// Resolves the code of a row. An incorrect code gives a warning and puts the cursor back on it; a
// known product fills code and description; any other code is padded. The last two cases go on to
// the packages. A database error leaves the row as typed.
void NFSAIDA::PESQPRO(int linha) {
    BuscaCodigoNota b;
    try {
        Ampulheta ampulheta;
        b = procurarCodigoNota(app_.mercado(), grid1->text(linha, colNota::Codigo));
    } catch (const DbError& e) {
        app_.dialogs().critical(QStringLiteral("Ocorreu o erro: ") + e.message());
        return;
    }
    if (b.falha == FalhaCodigoNota::Incorreto) {
        app_.dialogs().warning(QString::fromUtf8(kCodigoIncorretoNota), tituloNfsaida());
        irPara(linha, colNota::Codigo);
        return;
    }
    if (b.produto) {
        grid1->setText(linha, colNota::Codigo, b.produto->celula());
        grid1->setText(linha, colNota::Descricao, b.produto->descricao);
        Label2->setText(b.produto->descricao);
        // A code typed over a priced row: the price was the former product's.
        if (!grid1->text(linha, colNota::Preco).trimmed().isEmpty()) {
            precoDaOpcao(linha, *b.produto);
            // The new price has changed the row total, and through it the total of the note.
            calcularLinha(linha);
        }
    } else {
        // No product found: the code is filled with zeros on the left up to 13 characters, so
        // "789" gets ten zeros. A longer code is not cut.
        grid1->setText(
            linha, colNota::Codigo,
            grid1->text(linha, colNota::Codigo).trimmed().rightJustified(13, QLatin1Char('0')));
    }
    ajustarLinhas();
    irPara(linha, colNota::Pacotes);
}

// Offers the products that match the text and leaves the choice to achou. If nothing matches, the
// description is emptied and the cursor stays on it for another try.
void NFSAIDA::listagemprod(int linha, const QString& texto) {
    QStringList linhas;
    try {
        Ampulheta ampulheta;
        linhas = listaProdutosNota(app_.mercado(), texto);
    } catch (const DbError& e) {
        app_.dialogs().critical(QStringLiteral("Ocorreu o erro: ") + e.message());
        return;
    }
    if (linhas.isEmpty()) {
        grid1->setText(linha, colNota::Descricao, {});
        irPara(linha, colNota::Descricao);
        return;
    }
    // The focus is about to leave the grid; this is how achou and Escape find the row again.
    linhaLista_ = linha;
    List1->clear();
    List1->addItems(linhas);
    // The first entry is selected so that Enter can take it at once; achou does nothing without a
    // current entry.
    List1->setCurrentRow(0);
    List1->show();
    List1->setFocus();
}

// Puts the chosen code into the waiting row and lets PESQPRO treat it as if it had been typed,
// which fills the description and moves to the packages.
void NFSAIDA::achou() {
    if (!List1->isVisible() || !List1->currentItem() || linhaLista_ < 1) return;
    const QString codigo = codigoDaLista(List1->currentItem()->text());
    List1->hide();
    grid1->setText(linhaLista_, colNota::Codigo, codigo);
    grid1->setFocus();
    PESQPRO(linhaLista_);
}

// Removes the active row, then restores the empty last row and the total. The cursor ends on that
// empty row.
void NFSAIDA::EXCLUIRITEM() {
    const int linha = grid1->activeRow();
    if (linha < 1 || linha > grid1->maxRows()) return;
    grid1->deleteRows(linha);
    grid1->setMaxRows(std::max(1, grid1->maxRows() - 1));
    // The rows below have moved up, so the old colours and the remembered row no longer fit; the
    // highlight is set again at the end.
    grid1->clearColors();
    destaque_.esquecer();
    ajustarLinhas();
    somarTotal();
    grid1->setFocus();
    irPara(grid1->maxRows(), colNota::Codigo);
    destaque_.destacar(*grid1, grid1->maxRows());
}

// Builds the note from the form. One row that lerItem refuses gives no note at all, and the
// operator has already seen the reason.
std::optional<NotaSaida> NFSAIDA::ler() {
    NotaSaida n;
    n.cliente = Text1[0]->text();
    n.endereco = Text1[1]->text();
    n.telefone = Text1[2]->text();
    n.quem_pediu = Text1[3]->text();
    n.emissao = QDate::fromString(converter_data(Text1[4]->text()), QStringLiteral("dd/MM/yyyy"));
    n.vencimento =
        QDate::fromString(converter_data(Text1[5]->text()), QStringLiteral("dd/MM/yyyy"));
    int ultima = grid1->maxRows();
    // Empty rows at the bottom are not items. An empty one in the middle is still read, so item k
    // of the note is row k + 1 of the grid.
    while (ultima >= 1 && linhaVazia(ultima))
        --ultima;
    for (int r = 1; r <= ultima; ++r) {
        ItemNota i;
        i.codigo = grid1->text(r, colNota::Codigo);
        i.descricao = grid1->text(r, colNota::Descricao);
        if (!lerItem(r, i)) return std::nullopt;
        n.itens.push_back(i);
    }
    return n;
}

// Prints the note whose number is in numero_. The heading data still come from the boxes, so this
// must run before LIMPAR. Returns true when the sheet was printed.
bool NFSAIDA::imprimir(bool comVenda) {
    ImpressaoNota n;
    n.loja = app_.item(1);
    n.numero = numero_;
    n.cliente = Text1[0]->text().trimmed();
    n.endereco = Text1[1]->text().trimmed();
    n.telefone = Text1[2]->text().trimmed();
    n.quem_pediu = Text1[3]->text().trimmed();
    n.vencimento = Text1[5]->text();
    n.emissao = Text1[4]->text();
    n.operador = app_.state.nome_operador.trimmed();
    n.preco_venda = Option2->isChecked();
    n.com_venda = comVenda;
    QString erro;
    bool impresso = false;
    {
        Ampulheta ampulheta;
        try {
            // The lines as the issue stored them, not as the grid shows them.
            const std::optional<NotaGravada> gravada = procurarNotaSaida(app_.mercado(), numero_);
            QStringList codigos;
            // A named empty list, so that both sides of the conditional below are existing vectors
            // and the loop copies neither. A note that is not found prints without lines.
            const std::vector<LinhaNotaGravada> nenhuma;
            for (const LinhaNotaGravada& l : gravada ? gravada->linhas : nenhuma) {
                // Thirteen characters get a dash before the last one: 1234567890123 prints as
                // 123456789012-3. Other lengths stay as stored.
                const QString codigo =
                    l.codprod.size() == 13
                        ? l.codprod.left(12) + QLatin1Char('-') + l.codprod.mid(12)
                        : l.codprod;
                n.linhas.push_back({codigo,
                                    l.descricao,
                                    textoQuantidade(l.pacotes),
                                    textoQuantidade(l.unidades),
                                    textoQuantidade(l.pacotes * l.unidades),
                                    textoDinheiroDigitado(l.preco),
                                    l.total.toString(),
                                    {}});
                codigos << codigo;
            }
            if (comVenda) {
                // Prices and lines match by position, so codigos must gain one entry for each
                // line, in the same order.
                const QStringList precos = precosVendaAtuais(app_.mercado(), codigos);
                for (size_t i = 0; i < n.linhas.size(); ++i)
                    n.linhas[i].preco_venda = precos.at(qsizetype(i));
            }
            impresso = imprimirFolha(app_.impressora(), paginasNota(n), &erro);
        } catch (const DbError& e) {
            erro = e.message();
        }
    }
    // The note is issued and saved before it prints: the operator must not think it lost.
    if (!impresso)
        app_.dialogs().warning(
            QStringLiteral("A nota de saída nº %1 foi gravada, mas não foi impressa: %2")
                .arg(numero_)
                .arg(erro),
            tituloNfsaida());
    return impresso;
}

// Reads the form, issues the note, prints it and clears the form. A refusal at the first two steps
// keeps the form as typed for correction.
void NFSAIDA::gravar() {
    const std::optional<NotaSaida> nota = ler();
    if (!nota) return;
    ResultadoNota r;
    {
        Ampulheta ampulheta;
        r = emitirNotaSaida(app_, *nota);
    }
    if (!r) {
        if (!r.mensagem.isEmpty())
            app_.dialogs().message(
                {r.mensagem, tituloNfsaida(), r.icone, Dialogs::Buttons::Ok, {}});
        if (r.foco == ResultadoNota::Foco::Cliente) {
            Text1[0]->setFocus();
        } else if (r.foco == ResultadoNota::Foco::Linha) {
            grid1->setFocus();
            // Limited to the rows the grid has, in case the line reported lies beyond them.
            irPara(std::min(r.linha, grid1->maxRows()), colNota::Codigo);
        }
        return;
    }
    // Must be set before printing, since imprimir finds the stored note by this number.
    numero_ = r.numero;
    const bool comVenda = Check3->isChecked();
    // A copy is offered if the first print succeeded, with the same choice about sale prices.
    if (imprimir(comVenda) && app_.dialogs().ask(QStringLiteral("Imprime cópia?"), tituloNfsaida(),
                                                 Dialogs::Icon::Critical, Dialogs::Answer::No))
        imprimir(comVenda);
    // Cleared even when printing failed: the note is already stored, and leaving it in the form
    // would invite saving it twice.
    LIMPAR();
}

// Prepares the next note with today in both dates. The price option, the sale price box and
// numero_ are not reset.
void NFSAIDA::LIMPAR() {
    for (int i : {0, 1, 2, 3, 9})
        Text1[size_t(i)]->clear();
    grid1->clear();
    grid1->setMaxRows(1);
    destaque_.esquecer();
    List1->hide();
    Label2->clear();
    Text1[4]->setText(dataNaTela(app_.clock().today()));
    Text1[5]->setText(dataNaTela(app_.clock().today()));
    Text1[0]->setFocus();
}

void NFSAIDA::abrirCalculadora() {
    // The qualifier is needed: without it the name would find this method itself and not the
    // function of the namespace.
    kv::abrirCalculadora(app_, processos_, tituloNfsaida());
}

// Shows the stock window before this one is unloaded, and does nothing after the unload.
void NFSAIDA::closeEvent(QCloseEvent* evento) {
    evento->accept();
    app_.windows().show(QStringLiteral("Estoque"));
    app_.windows().unload(kJanelaNfsaida);
}

} // namespace kv
