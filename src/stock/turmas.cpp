/*
 * Runs the window where two counting teams enter a special stock count, compare it and apply it to
 * the stock. Entry goes team, product code, quantity; focus changes and Enter drive it through the
 * event filter, which calls the look-up (VAI2) and the store (VAI3). Two pending flags keep one
 * step from running twice, while equipe_, estado_ and vista_ carry what is known of the current
 * entry. ESTATISTICA loads the comparison into three grids, and the adjustment reads its work back
 * from those cells, so it refreshes them first. Adjusting, erasing and leaving all end in
 * closeEvent.
 */
#include "stock/turmas.h"

#include "common/aguarde.h"
#include "common/imprimirgrid.h"
#include "platform/ampulheta.h"
#include "platform/controles.h"
#include "platform/grid.h"
#include "startup/app.h"
#include "stock/contagem_balcao.h"

#include <QCloseEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kv {

namespace {

// One string with three uses: the object name, the key closeEvent unloads and the prefix of the
// print keys. They have to stay the same name.
const QString kJanelaTurmas = QStringLiteral("turmas");
const QString kFundoAmarelo = QStringLiteral("background-color: yellow");

// These three titles serve both as the labels above the grids and as the headings of the printed
// copies.
const char kTituloIguais[] = "Produtos contados com igual quantidade";
const char kTituloDiferentes[] = "Produtos com quantidades diferentes";
const char kTituloFaltas[] = "Produtos em falta";

// Row 0 holds the headings and columns count from 1, while the list counts from 0: with six
// titles, column 6 takes titulos.at(5). Data rows therefore start at 1.
Grid* grade(QWidget* pai, const QString& nome, const QStringList& titulos) {
    Grid* g = controle<Grid>(pai, nome);
    g->setMaxCols(int(titulos.size()));
    for (int c = 1; c <= titulos.size(); ++c)
        g->setText(0, c, titulos.at(c - 1));
    return g;
}

} // namespace

turmas::turmas(App& app, ProcessRunner& processos, QWidget* parent)
    : QWidget(parent), app_(app), processos_(processos) {
    setObjectName(kJanelaTurmas);
    setWindowTitle(QStringLiteral("Lançador do Balanço Especial"));
    auto* layout = new QVBoxLayout(this);

    auto* ajuda = new QLabel(
        QStringLiteral("Para navegar entre os campos use ENTER ou TAB. Voce pode TROCAR EQUIPE, "
                       "CONFERIR CONTAGEM, IMPRIMIR ACIMA, SAIR, VOLTAR ou IMPRIMIR FORMULÁRIO "
                       "PARA CONTAGEM DE BALANÇO a qualquer momento sem problemas.    Cuidado ao "
                       "APAGAR TUDO ou AJUSTAR AS QUANTIDADES."),
        this);
    ajuda->setWordWrap(true);
    layout->addWidget(ajuda);

    auto* campos = new QFormLayout;
    Text1 = controle<QLineEdit>(this, QStringLiteral("Text1"));
    Text2 = controle<QLineEdit>(this, QStringLiteral("Text2"));
    Label2 = controle<QLabel>(this, QStringLiteral("Label2"));
    Text3 = controle<QLineEdit>(this, QStringLiteral("Text3"));
    campos->addRow(QStringLiteral("Equipe"), Text1);
    campos->addRow(QStringLiteral("Código do produto"), Text2);
    campos->addRow(QStringLiteral("Descrição"), Label2);
    campos->addRow(QStringLiteral("Quantidade"), Text3);
    // Without the filter on these three fields neither the look-up nor the store would run: no
    // other signal of Text2 or Text3 is connected.
    for (QLineEdit* t : {Text1, Text2, Text3})
        t->installEventFilter(this);
    auto* topo = new QHBoxLayout;
    topo->addLayout(campos, 1);
    Command2 =
        controle<QPushButton>(this, QStringLiteral("Command2"), QStringLiteral("&Trocar Equipe"));
    Command3 = controle<QPushButton>(this, QStringLiteral("Command3"),
                                     QStringLiteral("&Conferir contagem"));
    auto* acoes = new QVBoxLayout;
    acoes->addWidget(Command2);
    acoes->addWidget(Command3);
    acoes->addStretch(1);
    topo->addLayout(acoes);
    layout->addLayout(topo);

    // The column order is shared with two other places: ESTATISTICA fills the cells in this order,
    // and ajustar reads the code from column 1 and the quantity from column 6. Moving a column
    // means changing all three.
    grid1 = grade(this, QStringLiteral("grid1"),
                  {QStringLiteral("Código"), QStringLiteral("Descrição"),
                   QStringLiteral("Preço de venda"), QStringLiteral("Preço de custo"),
                   QStringLiteral("Estoque"), QStringLiteral("Quantidade")});
    grid2 =
        grade(this, QStringLiteral("grid2"),
              {QStringLiteral("Código"), QStringLiteral("Descrição"), QStringLiteral("Equipe 1"),
               QStringLiteral("Equipe 2"), QStringLiteral("Estoque")});
    grid3 = grade(this, QStringLiteral("grid3"),
                  {QStringLiteral("Código"), QStringLiteral("Descrição")});
    for (int c : {3, 4, 5, 6})
        grid1->setColAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    for (int c : {3, 4, 5})
        grid2->setColAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    Command4 =
        controle<QPushButton>(this, QStringLiteral("Command4"), QStringLiteral("Imprimir acima"));
    Command5 =
        controle<QPushButton>(this, QStringLiteral("Command5"), QStringLiteral("Imprimir acima"));
    Command6 =
        controle<QPushButton>(this, QStringLiteral("Command6"), QStringLiteral("Imprimir acima"));
    auto* grades = new QGridLayout;
    // Index i ties together a title, a grid, its print button and its entry in destaques_, so the
    // order here must match titulos.
    const std::array<std::pair<Grid*, QPushButton*>, 3> colunas{
        {{grid1, Command4}, {grid2, Command5}, {grid3, Command6}}};
    const char* const titulos[] = {kTituloIguais, kTituloDiferentes, kTituloFaltas};
    for (int i = 0; i < 3; ++i) {
        grades->addWidget(new QLabel(QString::fromUtf8(titulos[i]), this), 0, i);
        grades->addWidget(colunas[size_t(i)].first, 1, i);
        grades->addWidget(colunas[size_t(i)].second, 2, i);
        Grid* g = colunas[size_t(i)].first;
        // g and i are captured by value because the connection outlives the loop. Each grid has
        // its own highlight state, so selecting a row in one leaves the highlight of the others
        // alone.
        connect(g, &Grid::currentRowChanged, this,
                [this, g, i](int linha, int) { destaques_[size_t(i)].destacar(*g, linha); });
    }
    layout->addLayout(grades, 1);

    Command7 = controle<QPushButton>(
        this, QStringLiteral("Command7"),
        QStringLiteral("Ajustar as quantidades (Acionar somente ao finalizar)"));
    Command8 =
        controle<QPushButton>(this, QStringLiteral("Command8"), QStringLiteral("&Apagar tudo"));
    Command9 = controle<QPushButton>(this, QStringLiteral("Command9"),
                                     QStringLiteral("Formulário para contagem de balanço (Vazio)"));
    Command1 = controle<QPushButton>(this, QStringLiteral("Command1"), QStringLiteral("&Sair"));
    auto* baixo = new QHBoxLayout;
    for (QPushButton* b : {Command7, Command8, Command9})
        baixo->addWidget(b);
    baixo->addStretch(1);
    baixo->addWidget(Command1);
    layout->addLayout(baixo);

    // textEdited fires for typing only, not for clear(). With textChanged, the clearing done by
    // trocarEquipe would also enter Text1_Change.
    connect(Text1, &QLineEdit::textEdited, this, [this] { Text1_Change(); });
    // Moving the focus first lets a quantity still waiting in Text3 reach VAI3 while the team and
    // the fields are intact; clearing first would lose it. The explicit trocarEquipe covers the
    // case where Text1 already has the focus and so gets no FocusIn.
    connect(Command2, &QPushButton::clicked, this, [this] {
        Text1->setFocus();
        trocarEquipe();
    });
    connect(Command3, &QPushButton::clicked, this, [this] { ESTATISTICA(); });
    connect(Command4, &QPushButton::clicked, this, [this] {
        imprimir(*grid1, QStringLiteral("Command4"), QString::fromUtf8(kTituloIguais));
    });
    connect(Command5, &QPushButton::clicked, this, [this] {
        imprimir(*grid2, QStringLiteral("Command5"), QString::fromUtf8(kTituloDiferentes));
    });
    connect(Command6, &QPushButton::clicked, this, [this] {
        imprimir(*grid3, QStringLiteral("Command6"), QString::fromUtf8(kTituloFaltas));
    });
    connect(Command7, &QPushButton::clicked, this, &turmas::ajustar);
    connect(Command8, &QPushButton::clicked, this, &turmas::apagarTudo);
    connect(Command9, &QPushButton::clicked, this, &turmas::formularioVazio);
    connect(Command1, &QPushButton::clicked, this, &QWidget::close);
}

// Focusing Text1 leads to the FocusIn branch of the filter, so the window starts with no team and
// an empty entry.
void turmas::showEvent(QShowEvent* evento) {
    QWidget::showEvent(evento);
    Text1->setFocus();
}

// Watches the three entry fields and passes other objects on. Focus events still reach the field
// after the work here; Enter does not, as it is consumed even when no step is due.
bool turmas::eventFilter(QObject* objeto, QEvent* evento) {
    auto* campo = qobject_cast<QLineEdit*>(objeto);
    if (!campo || (campo != Text1 && campo != Text2 && campo != Text3))
        return QWidget::eventFilter(objeto, evento);
    switch (evento->type()) {
    case QEvent::FocusIn:
        campo->setStyleSheet(kFundoAmarelo);
        // Entering the team field at all starts a new team: the old number and any unfinished
        // entry are dropped.
        if (campo == Text1) {
            trocarEquipe();
        } else if (campo == Text2) {
            // A visit to the code field makes one look-up and one store due. Each step clears its
            // own flag, so Enter followed by the FocusOut it causes does the work once.
            pendenteConsulta_ = pendenteGravacao_ = true;
        }
        break;
    case QEvent::FocusOut:
        campo->setStyleSheet({});
        // Leaving by Tab or mouse counts the same as Enter. A blank code is skipped here, so the
        // look-up stays due.
        if (campo == Text2 && pendenteConsulta_ && !Text2->text().trimmed().isEmpty()) VAI2();
        if (campo == Text3 && pendenteGravacao_) VAI3();
        break;
    case QEvent::KeyPress: {
        const int tecla = static_cast<QKeyEvent*>(evento)->key();
        if (tecla != Qt::Key_Return && tecla != Qt::Key_Enter) break;
        if (campo == Text2 && pendenteConsulta_) VAI2();
        if (campo == Text3 && pendenteGravacao_) VAI3();
        return true;
    }
    default:
        break;
    }
    return QWidget::eventFilter(objeto, evento);
}

// Runs at each keystroke, so a valid team number moves on to the product without Enter. Emptying
// the field by hand returns early and leaves equipe_ as it was; the look-up and the store
// therefore test the text as well.
void turmas::Text1_Change() {
    if (Text1->text().isEmpty()) return;
    equipe_ = equipeDigitada(Text1->text());
    if (!equipe_) {
        app_.dialogs().message({QStringLiteral("ATENÇÃO, O NÚMERO DA TURMA DEVE SER 1 OU 2!"),
                                QString::fromLatin1(kTituloPellaro),
                                Dialogs::Icon::None,
                                Dialogs::Buttons::Ok,
                                {}});
        return;
    }
    Text2->setFocus();
}

void turmas::trocarEquipe() {
    Text1->clear();
    equipe_.reset();
    limparLancamento();
}

// Keeps the team, so the next product is counted for the same one. The pending flags are left
// alone too: callers re-arm them, or rely on the FocusIn of Text2.
void turmas::limparLancamento() {
    Text2->clear();
    Text3->clear();
    Label2->clear();
    estado_ = EstadoTurma::Novo;
    vista_.reset();
}

// Looks up the typed code for the current team and prepares the quantity field. The state of the
// previous product is dropped first, so that an early return or a database error cannot leave its
// vista_ behind for the next store.
void turmas::VAI2() {
    estado_ = EstadoTurma::Novo;
    vista_.reset();
    // Enter on the empty field (after the team, as the help tells) leaves the look-up due.
    if (Text2->text().trimmed().isEmpty()) return;
    // Cleared before any focus move or dialog: both can fire FocusOut on Text2, which would start
    // a second look-up while the flag was still set.
    pendenteConsulta_ = false;
    if (!equipe_ || Text1->text().isEmpty()) {
        Text1->setFocus();
        return;
    }
    ConsultaTurma c;
    // The hourglass object lives inside the try block, so it is already destroyed when the handler
    // opens its dialog.
    try {
        Ampulheta ampulheta;
        c = consultarTurma(app_.mercado(), *equipe_, Text2->text());
    } catch (const DbError& e) {
        app_.dialogs().critical(QStringLiteral("Ocorreu o erro: ") + e.message(),
                                QString::fromLatin1(kTituloPellaro));
        return;
    }
    estado_ = c.estado;
    // Only a count is replaced knowingly; a placeholder always is.
    if (c.lancada) vista_ = c.quantidade;
    if (c.estado == EstadoTurma::Recusado) {
        app_.dialogs().message({c.codigoIncorreto ? mensagemBusca(FalhaBusca::CodigoIncorreto)
                                                  : QString::fromUtf8(kProdutoNaoConsta),
                                QString::fromLatin1(kTituloPellaro),
                                Dialogs::Icon::None,
                                Dialogs::Buttons::Ok,
                                {}});
        Text2->clear();
        Text2->setFocus();
        // Text2 may already have the focus, in which case setFocus brings no FocusIn to arm the
        // flags; they are set by hand so that the next code is looked up.
        pendenteConsulta_ = pendenteGravacao_ = true;
        return;
    }
    Label2->setText(c.descricao);
    if (c.lancada) {
        // The dereference relies on quantidade holding a value whenever lancada is true. The
        // stored count is shown selected, so typing replaces it and plain Enter stores it again:
        // with 12 on record, the field shows 12 and vista_ holds 12.
        Text3->setText(*c.quantidade);
        app_.dialogs().message({QString::fromUtf8(kJaLancada),
                                QString::fromLatin1(kTituloPellaro),
                                Dialogs::Icon::None,
                                Dialogs::Buttons::Ok,
                                {}});
        Text3->setFocus();
        Text3->selectAll();
        return;
    }
    Text3->clear();
    Text3->setFocus();
}

// Stores the typed quantity for the current team and product, then returns to the code field for
// the next one. The outcomes differ in what is kept: a vanished or wrong code clears the entry,
// other failures keep it for another try.
void turmas::VAI3() {
    // Nothing to store until a product and a quantity are there: the store stays due.
    if (Text2->text().trimmed().isEmpty() || Text3->text().trimmed().isEmpty()) return;
    // A code never looked up has no product behind it yet: the look-up comes first.
    if (pendenteConsulta_) {
        // The quantity is not stored in this pass. A successful look-up empties Text3 or fills it
        // with the stored count, so the operator enters the quantity with the description in view.
        VAI2();
        return;
    }
    // Cleared before the save because the dialogs and focus moves below can fire FocusOut on
    // Text3, which would store a second time.
    pendenteGravacao_ = false;
    if (Text1->text().isEmpty() || !equipe_) {
        Text1->setFocus();
        return;
    }
    if (estado_ == EstadoTurma::Recusado) return;
    ResultadoTurma r;
    {
        Ampulheta ampulheta;
        // vista_ tells the store which count the operator has seen, empty meaning none. A count he
        // has not seen comes back in r.lancada.
        r = gravarTurma(app_, {*equipe_, Text2->text(), Text3->text(), vista_});
    }
    if (!r) {
        mostrarResultadoFicha(app_.dialogs(), r);
        if (r.produtoAusente || r.codigoIncorreto) {
            limparLancamento();
            Text2->setFocus();
            pendenteConsulta_ = pendenteGravacao_ = true;
            return;
        }
        if (r.lancada) {
            // Another machine counted it for this team: the operator sees that count and may
            // confirm his own by typing it again.
            estado_ = EstadoTurma::Edicao;
            // For example, the look-up found no count, then another machine stored 5: the save is
            // refused, vista_ becomes 5 and the field shows 5. Typing 7 and Enter now sends 7
            // together with the seen 5.
            vista_ = r.lancada;
            Text3->setText(*r.lancada);
        }
        Text3->setFocus();
        Text3->selectAll();
        // Only the FocusIn of Text2 arms this flag, so going back to Text3 needs it set here;
        // otherwise the corrected quantity would not be stored.
        pendenteGravacao_ = true;
        return;
    }
    limparLancamento();
    Text2->setFocus();
}

// Reloads the three grids from the database and returns false after showing an error. The grids
// are emptied before the query, so a failed check leaves no old figures that could be taken for
// current ones.
bool turmas::ESTATISTICA() {
    QString erro;
    {
        Ampulheta ampulheta;
        for (Grid* g : {grid1, grid2, grid3}) {
            g->clear();
            g->setMaxRows(0);
        }
        try {
            const ConferenciaTurmas c = conferirTurmas(app_.mercado());
            // Rows are made before they are filled, and ++r starts the data at row 1: three
            // matching products take rows 1 to 3.
            grid1->setMaxRows(int(c.iguais.size()));
            int r = 0;
            for (const LinhaIgual& l : c.iguais)
                grid1->setRowTexts(++r, {l.codigo, l.descricao, l.preco_venda, l.preco_compra,
                                         l.estoque, l.quantidade});
            grid2->setMaxRows(int(c.diferentes.size()));
            r = 0;
            for (const LinhaDiferente& l : c.diferentes)
                grid2->setRowTexts(++r, {l.codigo, l.descricao, l.equipe1, l.equipe2, l.estoque});
            grid3->setMaxRows(int(c.faltas.size()));
            r = 0;
            for (const LinhaFalta& l : c.faltas)
                grid3->setRowTexts(++r, {l.codigo, l.descricao});
            // The counters tell products apart by their whole description.
            for (Grid* g : {grid1, grid2, grid3})
                g->alargarAoConteudo(2);
        } catch (const DbError& e) {
            // Only the text is kept here. The dialog waits until the block has ended and the
            // hourglass object with it.
            erro = e.message();
        }
    }
    if (erro.isEmpty()) return true;
    app_.dialogs().critical(QStringLiteral("Ocorreu o erro: ") + erro,
                            QString::fromLatin1(kTituloPellaro));
    return false;
}

// Applies the count in a fixed order: permission, a fresh comparison, the confirmations, then the
// update. The comparison comes before the questions so that the counts they depend on are current,
// and any No leaves the stock untouched.
void turmas::ajustar() {
    if (!podeGravarFicha(app_.state)) {
        mostrarResultadoFicha(app_.dialogs(), semPermissaoFicha());
        return;
    }
    if (!ESTATISTICA()) return;
    const auto pergunta = [this](const QString& texto) {
        return app_.dialogs().ask(texto, QString::fromLatin1(kTituloPellaro),
                                  Dialogs::Icon::Critical, Dialogs::Answer::No);
    };
    // The second question is asked only after a Yes to the first. No is the preset answer in all
    // of them, so a careless Enter does not confirm.
    if (!pergunta(QStringLiteral("ATENÇÃO, VOCE ESTÁ PRESTES A MUDAR AS QUANTIDADES DO ARQUIVO DE "
                                 "DADOS. ESTA OPERAÇÃO É MUITO SÉRIA. DEVO CONTINUAR COM A "
                                 "ALTERAÇÃO?")) ||
        !pergunta(QStringLiteral("TEM MESMO CERTEZA?")))
        return;
    // Asked only when the teams disagree on some product. Those rows are not copied into the
    // request below.
    if (grid2->maxRows() > 0 &&
        !pergunta(QStringLiteral("ATENÇÃO, EXISTEM PRODUTOS COM AS QUANTIDADES DIFERENTES NAS "
                                 "EQUIPES DE CONTAGEM. ESTES PRODUTOS NÃO TERÃO SUAS QUANTIDADES "
                                 "ALTERADAS. DEVO CONTINUAR COM A ALTERAÇÃO?")))
        return;
    // Deactivating takes products out of the catalogue: the operator sees how many first.
    const int faltas = grid3->maxRows();
    if (faltas > 0 &&
        !pergunta(faltas == 1
                      ? QStringLiteral("ATENÇÃO, 1 PRODUTO NÃO FOI CONTADO E SERÁ DESATIVADO "
                                       "(RETIRADO DO CADASTRO). DEVO CONTINUAR?")
                      : QStringLiteral("ATENÇÃO, %1 PRODUTOS NÃO FORAM CONTADOS E SERÃO "
                                       "DESATIVADOS (RETIRADOS DO CADASTRO). DEVO CONTINUAR?")
                            .arg(faltas)))
        return;

    // The request is built from the grid cells, not from a new query, so it holds what the
    // operator has just confirmed. Matching products give code and counted quantity (columns 1 and
    // 6), uncounted ones just the code.
    AplicacaoTurmas a;
    for (int r = 1; r <= grid1->maxRows(); ++r)
        a.iguais.push_back({grid1->text(r, 1), grid1->text(r, 6)});
    for (int r = 1; r <= faltas; ++r)
        a.faltas << grid3->text(r, 1);
    ResultadoAplicacao resultado;
    {
        Ampulheta ampulheta;
        resultado = aplicarTurmas(app_, a);
    }
    // A failure keeps the window and its grids open, so the operator can try again.
    if (!resultado) {
        mostrarResultadoFicha(app_.dialogs(), resultado);
        return;
    }
    // Products left out do not make the whole operation fail. Up to four lists are gathered into a
    // single warning, parted by blank lines, and the window closes afterwards.
    QStringList avisos;
    if (!resultado.ausentes.isEmpty())
        avisos << QStringLiteral("Estes produtos foram excluídos do cadastro depois da conferência "
                                 "e ficaram de fora: ") +
                      resultado.ausentes.join(QStringLiteral(", "));
    if (!resultado.recontados.isEmpty())
        avisos << QStringLiteral("Estes produtos foram contados de novo depois da conferência e "
                                 "não foram ajustados: ") +
                      resultado.recontados.join(QStringLiteral(", "));
    if (!resultado.aplicados.isEmpty())
        avisos << QStringLiteral("Estes produtos já tinham as quantidades ajustadas por esta "
                                 "contagem e não foram ajustados de novo: ") +
                      resultado.aplicados.join(QStringLiteral(", "));
    if (!resultado.contados.isEmpty())
        avisos << QStringLiteral("Estes produtos foram contados depois da conferência e não foram "
                                 "desativados: ") +
                      resultado.contados.join(QStringLiteral(", "));
    if (!avisos.isEmpty())
        app_.dialogs().warning(avisos.join(QStringLiteral("\n\n")),
                               QString::fromLatin1(kTituloPellaro));
    close();
}

// Erases the whole count after the permission check and two confirmations; a No to either stops
// before anything is touched. The grids are not refreshed, because success closes the window.
void turmas::apagarTudo() {
    if (!podeGravarFicha(app_.state)) {
        mostrarResultadoFicha(app_.dialogs(), semPermissaoFicha());
        return;
    }
    for (const QString& texto :
         {QStringLiteral("ATENÇÃO, VOCE ESTÁ PRESTES A APAGAR TODA A CONTAGEM DO BALANÇO. "
                         "CONFIRME COM O RESPONSÁVEL. DEVO CONTINUAR COM O APAGAMENTO?"),
          QStringLiteral("TEM MESMO CERTEZA?")})
        if (!app_.dialogs().ask(texto, QString::fromLatin1(kTituloPellaro), Dialogs::Icon::Critical,
                                Dialogs::Answer::No))
            return;
    ResultadoFicha r;
    {
        Ampulheta ampulheta;
        r = apagarTurmas(app_);
    }
    if (!r) {
        mostrarResultadoFicha(app_.dialogs(), r);
        return;
    }
    close();
}

// Takes nothing from the fields or grids, so it works without a team and without a comparison
// having been run.
void turmas::formularioVazio() {
    imprimirTrabalho(app_, [this](TrabalhoCreport& trabalho) {
        // The rows go in one statement: the bar fills when it ends.
        Progresso progresso(app_, 1);
        const ExecucaoRelatorio execucao = escreverFormularioVazio(app_.mercado(), trabalho);
        progresso.avancar();
        return execucao;
    });
}

// Prints the grid as it stands, without a new comparison. The key joins window and button, as in
// "turmas/Command4", so the three lists have separate keys, while destino_ is shared by them.
void turmas::imprimir(const Grid& grade, const QString& rotina, const QString& titulo) {
    kv::imprimirgrid(app_, processos_, grade,
                     impressaoGrade(kJanelaTurmas + QLatin1Char('/') + rotina), titulo, destino_);
}

// Asks for the stock window before unloading this one. The unload stays last, so that no member is
// used after this window has been given up.
void turmas::closeEvent(QCloseEvent* evento) {
    evento->accept();
    app_.windows().show(QStringLiteral("Estoque"));
    app_.windows().unload(kJanelaTurmas);
}

} // namespace kv
