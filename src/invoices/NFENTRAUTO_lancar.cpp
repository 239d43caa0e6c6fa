/*
 * Builds the posting tab of the entry window for invoices read from XML and takes one from the
 * items grid to its posting. Rows in grid1 are completed by hand, from the product list List1,
 * with a free code from List3, or from a held copy of the invoice. gravar is the central path: it
 * checks permission, items, amounts and key, copies the header boxes into nota_, asks for
 * confirmation and an authoriser, and then calls lancarNota. Item faults go to List2, whose lines
 * carry the row and column a click jumps to. codigos_livres_ and copiaCarregada_ keep, while the
 * operator works, what the posting receives later.
 */
#include "invoices/NFENTRAUTO.h"

#include "invoices/cabecalho_entrada.h"
#include "invoices/copias_nota.h"
#include "invoices/impressao_itens.h"
#include "invoices/lancamento.h"
#include "invoices/lancar_financeiro.h"
#include "invoices/leitura_nfe.h"
#include "invoices/nota_trabalho.h"
#include "platform/ampulheta.h"
#include "platform/controles.h"
#include "platform/db.h"
#include "platform/grid.h"
#include "product/pproduto.h"
#include "startup/app.h"
#include "startup/manutencao_diaria.h"
#include "startup/utilities.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStringListModel>
#include <QTabWidget>

namespace kv {

namespace c = col_nota;

namespace {

const QString kJanelaLancar = QStringLiteral("NFENTRAUTO");
// The desktop's calculator, unless "C:\TVL\KAVRON.INI" [SISTEMA] CALCULADORA names another.

QString tituloLancar() {
    return QString::fromLatin1(kTituloPellaro);
}

} // namespace

// Needs aba to have its layout, and Combo1, grid1 and SSTab1 to exist already, since they are used
// here without a check. The check boxes and the cost options go to opcoes, the buttons to botoes,
// and the lists straight into the tab's own layout.
void NFENTRAUTO::construirLancamento(QWidget* aba, QLayout* opcoes, QLayout* botoes) {
    Check2 =
        controle<QCheckBox>(aba, QStringLiteral("Check2"), QStringLiteral("Todos em alterados"));
    Check3 = controle<QCheckBox>(aba, QStringLiteral("Check3"),
                                 QStringLiteral("Imprimir antes de gravar"));
    Check5 = controle<QCheckBox>(aba, QStringLiteral("Check5"),
                                 QStringLiteral("Não a&lterar último fornecedor"));
    for (QCheckBox* b : {Check2, Check3, Check5})
        opcoes->addWidget(b);
    // The cost options are exclusive among themselves only.
    auto* custo = new QWidget(aba);
    auto* lc = new QHBoxLayout(custo);
    lc->setContentsMargins(0, 0, 0, 0);
    lc->addWidget(new QLabel(QStringLiteral("Na ficha produto, o custo, gravar:"), custo));
    const char* const custos[3] = {"V.Unitário", "Custo Atual", "Custo Médio"};
    for (int i = 0; i < 3; ++i) {
        Option2[i] = new QRadioButton(QString::fromUtf8(custos[i]), custo);
        Option2[i]->setObjectName(QStringLiteral("Option2(%1)").arg(i));
        lc->addWidget(Option2[i]);
        // Moving the mark from one option to another raises toggled twice, once for each button.
        // Only the one that gains the mark stores its index: going from 0 to 2 stores 2, once.
        connect(Option2[i], &QRadioButton::toggled, this, [this, i](bool marcada) {
            if (!marcada || nota_->gravarOpcaoCusto(i)) return;
            // The choice could not be stored: the option in force is shown again.
            const QSignalBlocker b0(Option2[0]), b1(Option2[1]), b2(Option2[2]);
            Option2[nota_->opcoes().custoGravado]->setChecked(true);
        });
    }
    opcoes->addWidget(custo);
    ligarPreferencia(Check2, CaixaNota::Check2);
    ligarPreferencia(Check3, CaixaNota::Check3);
    ligarPreferencia(Check5, CaixaNota::Check5);

    const char* const legendas[7] = {"&Gravar",
                                     "&Imp.Nota",
                                     "&Pesq. produtos",
                                     "Gravar e Lançar &Forma Pagamento",
                                     "&Calc.",
                                     "&Depósito para o Salão",
                                     "&Sair"};
    // The position in legendas is the index Command1_Click receives, so a caption and its case
    // must move together: position 3 is the button that ends in gravar(true). The lambda copies i,
    // which is gone when the click comes.
    for (int i = 0; i < 7; ++i) {
        Command1[i] = new QPushButton(QString::fromUtf8(legendas[i]), aba);
        Command1[i]->setObjectName(QStringLiteral("Command1(%1)").arg(i));
        botoes->addWidget(Command1[i]);
        connect(Command1[i], &QPushButton::clicked, this, [this, i] { Command1_Click(i); });
    }
    // Hidden but still created, so that every slot of Command1 holds a button and "&Sair" keeps
    // index 6.
    Command1[5]->hide();
    auto* f5 = new QLabel(QStringLiteral("F5-LISTA PRODUTOS"), aba);
    f5->setObjectName(QStringLiteral("Label_F5"));
    botoes->addWidget(f5);

    modeloList1_ = new QStringListModel(this);
    List1 = cabecalho_entrada::criarList1(aba, modeloList1_, this);
    connect(List1, &QListView::activated, this, &NFENTRAUTO::achou);
    aba->layout()->addWidget(List1);

    List2 = cabecalho_entrada::criarList2(aba);
    connect(List2, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { List2_Click(List2->row(item)); });
    connect(List2, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { List2_DblClick(List2->row(item)); });
    aba->layout()->addWidget(List2);
    GRID_SEM = new Grid(aba);
    GRID_SEM->setObjectName(QStringLiteral("GRID_SEM"));
    GRID_SEM->hide();
    // The check list speaks of the items on screen, so a change of tab hides it. It is hidden, not
    // emptied.
    connect(SSTab1, &QTabWidget::currentChanged, List2, &QWidget::hide);

    Combo1->installEventFilter(this);
    grid1->installEventFilter(this);
    grid1->setVirgulaComoPonto(true);
}

bool NFENTRAUTO::eventFilter(QObject* objeto, QEvent* evento) {
    switch (evento->type()) {
    case QEvent::FocusIn:
    case QEvent::FocusOut:
        // Focus changes are only observed here: the event still goes on to QWidget::eventFilter,
        // so the box gains or loses the focus as usual.
        cabecalho_entrada::focoDoCabecalho(objeto, evento, Text1, Combo1, *this);
        break;
    case QEvent::KeyPress: {
        auto* tecla = static_cast<QKeyEvent*>(evento);
        // Escape gives up the product list without a choice. The cursor goes to the group cell of
        // the row that was being filled, and the key is consumed here.
        if (objeto == List1 && tecla->key() == Qt::Key_Escape) {
            List1->hide();
            const int linha = grid1->activeRow();
            if (linha >= 1) grid1->setActiveCell(linha, c::Grupo);
            grid1->setFocus();
            return true;
        }
        break;
    }
    case QEvent::KeyRelease:
        if (objeto == grid1) {
            const int tecla = static_cast<QKeyEvent*>(evento)->key();
            // Both keys are consumed on release, even when grid1_KeyUp finds nothing to do in the
            // current cell.
            if (tecla == Qt::Key_F1 || tecla == Qt::Key_F5) {
                grid1_KeyUp(tecla);
                return true;
            }
        }
        break;
    default:
        break;
    }
    return QWidget::eventFilter(objeto, evento);
}

void NFENTRAUTO::LIBERAR() {
    cabecalho_entrada::LIBERAR(Text1, grid1);
}

void NFENTRAUTO::Text1_GotFocus(int index) {
    cabecalho_entrada::Text1_GotFocus(Text1, index, *this);
}

void NFENTRAUTO::Text1_LostFocus(int index) {
    cabecalho_entrada::Text1_LostFocus(app_, Text1, Combo1, index, *this);
}

// Looks for a held copy of the invoice by the CNPJ and number on screen and, if the operator
// agrees, puts it in place of the items. Each early return comes before the first change, so
// leaving by one of them keeps the header and the grid as they were.
void NFENTRAUTO::PESQUISARNOTA() {
    // An invoice read from its XML is the invoice: no held copy replaces its items.
    if (!Text5[3]->text().trimmed().isEmpty()) return;
    const copias_nota::ChaveCopia chave{Text1[0]->text(), Text1[2]->text()};
    // The copy on screen already: the number box left again keeps what was typed since.
    if (copiaCarregada_ && copias_nota::mesmaCopia(copiaCarregada_->chave, chave)) return;
    const auto copia = copias_nota::PESQUISARNOTA(app_.mercado(), JanelaEntrada::Xml, chave);
    if (!copia) return;
    // Items typed are replaced only when the operator says so.
    if (!copias_nota::carregarSobreOsItens(app_.dialogs(), QString::fromLatin1(kTituloTorvaleQX),
                                           grid1->cells(), nota_->linhasItens()))
        return;
    Ampulheta ampulheta;
    cabecalho_entrada::mostrarCabecalhoCopia(app_, Text1, copia->cabecalho, *this);
    nota_->limpar();
    // The key stops the same copy from being loaded again by the next call, and the whole record
    // goes with the posting as copia_tomada.
    copiaCarregada_ = copias_nota::CopiaLida{chave, copia->marca};
    // adicionarItem gives the number of the row it made, and the copied cells are written into
    // that row, so the copy's order is kept.
    for (const QStringList& celulas : copia->linhas)
        grid1->setRowTexts(nota_->adicionarItem(), celulas);
    // The copy's rows are looked up and recalculated as the intake's are, and closed by the
    // totals row that posting leaves out.
    Verificar_Barras();
    for (int linha = 1; linha <= nota_->linhasItens(); ++linha)
        nota_->recalcula_grid1_com_check4(linha);
    nota_->criaTotais();
    if (nota_->linhasItens() > 0) grid1->setActiveCell(1, c::Codigo);
    grid1->setFocus();
}

// Works on item rows only: the totals row lies beyond linhasItens and is refused along with the
// heading.
void NFENTRAUTO::grid1_KeyUp(int tecla) {
    const int linha = grid1->activeRow();
    const int col = grid1->activeCol();
    if (linha < 1 || linha > nota_->linhasItens()) return;
    if (tecla == Qt::Key_F1 && col == c::Codigo) {
        // F1 gives a free code only to a row whose code counts as zero, so a code already there is
        // not overwritten. Codes are taken from the end of List3.
        if (List3->count() == 0 || valorNumerico(grid1->text(linha, c::Codigo)) != 0) return;
        const QString codigo = List3->item(List3->count() - 1)->text();
        // takeItem hands the item over to the caller, so it must be deleted here. Once out of the
        // list, the code is not offered to the next row.
        delete List3->takeItem(List3->count() - 1);
        grid1->setText(linha, c::Codigo, codigo);
        grid1->setActiveCell(linha, c::CodFornecedor);
        Procura_item(linha);
        // As the look-up wrote it out: 12 digits and the check digit.
        codigos_livres_.insert(grid1->text(linha, c::Codigo).left(12));
    } else if (tecla == Qt::Key_F5 && col == c::Descricao) {
        List1->hide();
        // The description typed so far is the search text: LERLIST reads it from pesquisaList1_,
        // so it has to be set first.
        pesquisaList1_ = grid1->text(linha, c::Descricao);
        app_.state.codigo_produto_atual = pesquisaList1_;
        Ampulheta ampulheta;
        try {
            LERLIST();
        } catch (const DbError& e) {
            // The wait cursor goes off before the message, which would otherwise be answered under
            // it.
            ampulheta.desligar();
            app_.dialogs().critical(QStringLiteral("Ocorreu o erro: ") + e.message(),
                                    tituloLancar());
            return;
        }
        if (modeloList1_->rowCount() > 0) {
            listagemprod();
        } else {
            // No product matched: the text is cleared and the cursor stays on the description,
            // ready for another search.
            grid1->setText(linha, c::Descricao, QString());
            grid1->setActiveCell(linha, c::Descricao);
        }
    }
}

// Reads pesquisaList1_ and replaces the whole list. A DbError is not caught here: it rises to
// grid1_KeyUp, which shows it.
void NFENTRAUTO::LERLIST() {
    modeloList1_->setStringList(cabecalho_entrada::linhasProdutos(app_.mercado(), pesquisaList1_));
}

void NFENTRAUTO::listagemprod() {
    List1->show();
    List1->raise();
    List1->setCurrentIndex(modeloList1_->index(0));
    // Only the column changes. The row must stay the one being filled, because achou writes the
    // choice into whatever row is active.
    if (const int linha = grid1->activeRow(); linha >= 1) grid1->setActiveCell(linha, c::Codigo);
    List1->setFocus();
}

void NFENTRAUTO::achou() {
    const QModelIndex atual = List1->currentIndex();
    List1->hide();
    const int linha = grid1->activeRow();
    if (!atual.isValid() || linha < 1 || linha > nota_->linhasItens()) return;
    const QString escolhida = atual.data().toString();
    // A list line carries the description in its first 30 characters and the code in its last 13.
    // Both are cut by position, so a change to the line's layout must be matched here.
    grid1->setText(linha, c::Descricao, escolhida.left(30).trimmed());
    grid1->setText(linha, c::Codigo, escolhida.right(13).trimmed());
    grid1->setFocus();
    // Two cells to the right, as the operator's Tab keys went: leaving column 1 validates and
    // looks the code up.
    grid1->setActiveCell(linha, c::Codigo);
    grid1->setActiveCell(linha, c::CodFornecedor);
    grid1->setActiveCell(linha, c::Descricao);
}

// Lists in List2 each fault found in the items and answers true when there is none. It does not
// stop at the first fault, so the operator sees them all at once.
bool NFENTRAUTO::verificarItens() {
    List2->clear();
    List2->addItem(cabecalho_entrada::kCabecalhoList2);
    struct Obrigatoria {
        int col;
        const char* mensagem;
    };
    static constexpr Obrigatoria kObrigatorias[] = {
        {c::Descricao, "preencha o campo descrição"},
        {c::Grupo, "preencha o campo grupo"},
        {c::Unidade, "preencha o campo unidade"},
        {c::UnEmbalagem, "preencha o campo quantidade unitária"},
        {c::Quantidade, "preencha o campo quantidade"},
        {c::QtTotal, "preencha o campo quantidade total"},
        {c::VUnitario, "preencha o campo valor unitário"},
        {c::VTotal, "preencha o campo valor total"},
    };
    for (int linha = 1; linha <= nota_->linhasItens(); ++linha) {
        const auto falta = [&](const QString& mensagem, int col) {
            // The text doubles as an address for List2_Click. For row 7 and column 12 it starts
            // with "Item 007 " and ends, after 100 blanks that push the number far to the right,
            // in "12". Changing the prefix or the ending breaks the jump.
            List2->addItem(QStringLiteral("Item %1 ").arg(linha, 3, 10, QLatin1Char('0')) +
                           mensagem + QString(100, QLatin1Char(' ')) + QString::number(col));
        };
        const auto vazia = [&](int col) { return grid1->text(linha, col).trimmed().isEmpty(); };
        if (valorNumerico(grid1->text(linha, c::Codigo)) == 0)
            falta(QStringLiteral("Verifique o campo código de barras"), c::Codigo);
        for (const Obrigatoria& o : kObrigatorias)
            if (vazia(o.col)) falta(QString::fromUtf8(o.mensagem), o.col);
        // The fault is found in the suggested price but points to the margin column, so a click
        // takes the operator there.
        if (valorNumerico(grid1->text(linha, c::VSugerido)) == 0)
            falta(QStringLiteral("preencha o campo percentual de lucro ou preço sugerido"),
                  c::PercLucro);
        if (vazia(c::VUnitario)) falta(QStringLiteral("sem preço de custo!"), c::VUnitario);
        // Besides being filled in, a number must read under the rule of its column. Columns
        // without a rule are passed over.
        for (int col = 1; col <= c::Total; ++col) {
            const auto regra = NotaTrabalho::regraDigitada(col);
            if (!regra) continue;
            const NumeroDigitado n = lerNumeroDigitado(grid1->text(linha, col), *regra);
            if (!n.ok()) falta(n.erro, col);
        }
    }
    // The heading is always the first line, so a count of 1 means that no fault was added.
    const bool limpa = List2->count() == 1;
    List2->setVisible(!limpa);
    if (!limpa) List2->raise();
    return limpa;
}

// Takes the cursor to the cell a fault line names and marks it. The cell marked by the click
// before is first painted kAmarelo, so only one cell at a time shows the check mark.
void NFENTRAUTO::List2_Click(int linha) {
    if (linha < 0 || linha >= List2->count()) return;
    if (linhaMarcada_ >= 1 && linhaMarcada_ <= nota_->linhasItens())
        grid1->setBackColor(linhaMarcada_, colunaMarcada_, NotaTrabalho::kAmarelo);
    const QString texto = List2->item(linha)->text();
    // In "Item 007 ..." characters 5 to 7 are "007", row 7, and the last three of the line, " 12",
    // are column 12. Both are tested against the grid before use, since rows may have changed
    // after the list was made.
    const int r = valorInteiro(texto.mid(5, 3));
    const int col = valorInteiro(texto.right(3));
    if (r < 1 || r > nota_->linhasItens() || col < 1 || col > c::Total) return;
    linhaMarcada_ = r;
    colunaMarcada_ = col;
    grid1->setActiveCell(r, col);
    nota_->marcarCelulaVerificacao(r, col);
    grid1->setFocus();
}

void NFENTRAUTO::List2_DblClick(int linha) {
    if (linha == 0) List2->hide();
}

void NFENTRAUTO::Command1_Click(int index) {
    switch (index) {
    case 0:
        gravar(false);
        break;
    case 1:
        imprimirNota();
        break;
    case 2:
        pesquisarProdutos();
        break;
    case 3:
        gravar(true);
        break;
    case 4:
        abrirCalculadora();
        break;
    case 6:
        close();
        break;
    default:
        break; // "&Depósito para o Salão" is not shown here
    }
}

// Prints the items with the header as it stands in the boxes, not as last copied to nota_. It
// serves both the print button and gravar, and leaves the two posting buttons enabled.
void NFENTRAUTO::imprimirNota() {
    const impressao_itens::CabecalhoItens cabecalho{
        Text1[0]->text(), Text1[1]->text(), Text1[2]->text(), Text1[3]->text(), Text1[4]->text(),
        Text1[5]->text(), Text1[6]->text(), Text1[7]->text(), Text1[8]->text(), {}};
    impressao_itens::imprimirItens(
        app_, processos_, *GRID_SEM, impressao_itens::Layout::XmlSemImpostos, cabecalho,
        grid1->cells(), nota_->linhasItens(), windowTitle().trimmed(), destino_impressao_);
    Command1[0]->setEnabled(true);
    Command1[3]->setEnabled(true);
}

// Moves the header boxes into nota_. gravar must call it before notaDoXml, which is given nota_
// and not the boxes.
void NFENTRAUTO::copiarCabecalho() {
    CabecalhoNota& h = nota_->cabecalho;
    h.cnpj = Text1[0]->text();
    h.nome = Text1[1]->text();
    h.numero = Text1[2]->text();
    h.serie = Text1[3]->text();
    h.emissao = Text1[4]->text();
    h.valorLiquido = Text1[5]->text();
    h.valorIcms = Text1[6]->text();
    h.valorIpi = Text1[7]->text();
    h.valorTotal = Text1[8]->text();
    // The key box also takes a key to download next: the invoice read is posted under its own.
    h.chave = nfe_.chNFe;
    h.fornecedor = codigo_fornecedor;
}

// Ties a check box to its stored preference. If storing fails, the box returns to its former state
// with its signals blocked, because otherwise the correction would itself raise toggled and be
// stored again.
void NFENTRAUTO::ligarPreferencia(QCheckBox* caixa, CaixaNota chave) {
    connect(caixa, &QCheckBox::toggled, this, [this, caixa, chave](bool marcada) {
        if (nota_->gravarCaixa(chave, marcada)) return;
        const QSignalBlocker bloqueio(caixa);
        caixa->setChecked(!marcada);
    });
}

// Posts the invoice on screen and, when financeiro is true, goes on to the payment. The checks run
// from the cheapest to those that ask the operator something, and each failure returns with the
// invoice still on screen.
void NFENTRAUTO::gravar(bool financeiro) {
    // Asked before the check list, which such an operator has no use for.
    if (!app_.state.podeAlterarEstoque()) {
        app_.dialogs().warning(QString::fromUtf8(kSemPermissaoLancarNota), tituloLancar());
        return;
    }
    if (!verificarItens()) return;
    if (!cabecalho_entrada::valoresLegiveis(app_, Text1)) return;
    // A key typed over the one read would make the operator believe another invoice is posted.
    if (Text5[3]->text().trimmed() != nfe_.chNFe) {
        Text5[3]->setText(nfe_.chNFe);
        app_.dialogs().warning(QStringLiteral("A chave da NFe não é a da nota na tela e foi "
                                              "reposta. Confira e grave de novo."),
                               QStringLiteral("Aviso"));
        Text5[3]->setFocus();
        return;
    }
    // The number, series and issuer identify the invoice whose key is recorded: they stay the
    // XML's.
    const QString lidos[] = {nfe_.nNF, nfe_.Serie};
    bool repostos = false;
    // Box i + 2 pairs the number with Text1[2] and the series with Text1[3]. With no key read the
    // loop does not run, and what was typed stands. Both boxes are restored before the single
    // warning.
    for (int i = 0; i < 2 && !nfe_.chNFe.isEmpty(); ++i) {
        QLineEdit* caixa = Text1[i + 2];
        if (caixa->text().trimmed() == lidos[i].trimmed()) continue;
        caixa->setText(lidos[i]);
        repostos = true;
    }
    if (repostos) {
        app_.dialogs().warning(QStringLiteral("O número e a série são os da NFe lida e foram "
                                              "repostos. Confira e grave de novo."),
                               QStringLiteral("Aviso"));
        Text1[2]->setFocus();
        return;
    }
    // Printing comes before the posting is confirmed or authorised, so a printed sheet does not
    // prove that the invoice was posted.
    if (Check3->isChecked()) imprimirNota();
    copiarCabecalho();
    NotaLancada lancada = notaDoXml(*nota_, caminho_xml, pasta_xml_mes, nome_xml_arquivo);
    // What the posting would refuse is refused before it asks anything.
    if (!conferirAntesDeLancar(app_, lancada) || !confirmarPrecosDeVenda(app_, lancada)) return;
    const auto autorizador = pedirAutorizador(app_, JanelaEntrada::Xml);
    if (!autorizador) return;
    // Started only now, after the questions about prices and authoriser have been answered.
    Ampulheta ampulheta;
    // The free codes handed out by F1 and the copy loaded by PESQUISARNOTA, if there was one,
    // travel with the note.
    lancada.codigos_livres = codigos_livres_;
    lancada.copia_tomada = copiaCarregada_;
    const ResultadoLancamento r = lancarNota(app_, lancada, *autorizador);
    // A posting that failed was rolled back and shown: the invoice stays for another try, with
    // the free codes as they are now.
    if (!r.ok) {
        mostrarPrecosRelidos(grid1->cells(), col_nota::Codigo, col_nota::VendaAtual, r);
        codVazios();
        return;
    }
    PreencherGridDfe();
    codVazios();
    if (financeiro) {
        // The payment step comes while the boxes are still filled: it reads the CNPJ, number and
        // total from them, so it has to run before LIMPAR.
        ampulheta.desligar();
        Lancar_financeiro();
    }
    LIMPAR();
    app_.state.nota_para_contas_pagar = QStringLiteral("0");
}

void NFENTRAUTO::Lancar_financeiro() {
    // The kv:: is needed: inside the class the plain name finds this method, not the free
    // function. The values passed are the number, the total and the CNPJ.
    kv::Lancar_financeiro(app_,
                          {kJanelaLancar, Text1[2]->text(), Text1[8]->text(), Text1[0]->text()});
}

void NFENTRAUTO::pesquisarProdutos() {
    RunState& s = app_.state;
    const int linha = grid1->activeRow();
    // The search starts from the description of the active row, or from an empty text when no row
    // is active. The state is filled before the window is opened because showModal takes only its
    // name.
    s.descricao_pesquisa = linha >= 1 ? grid1->text(linha, c::Descricao) : QString();
    s.origem_pesquisa = kJanelaLancar;
    auto* ficha = app_.windows().get<pproduto>(QStringLiteral("pproduto"));
    if (!ficha) return;
    ficha->setTag(QStringLiteral("1"));
    app_.windows().showModal(QStringLiteral("pproduto"));
}

void NFENTRAUTO::abrirCalculadora() {
    kv::abrirCalculadora(app_, processos_, tituloLancar());
}

} // namespace kv
