/*
 * Drives a two-grid window over the expense accounts. LISTAR reads the accounts into lista_ and
 * shows them in GRID1, alterar carries a ticked row into the one-row GRID2, and gravar and excluir
 * write through the despesas functions and then list again. lista_ and lida_ keep the accounts as
 * they were read, so a save or deletion can hand over the record the operator saw. concluido turns
 * each outcome into a message and tells the caller whether to go on.
 */
#include "finance/contasapg.h"

#include "common/imprimirgrid.h"
#include "common/matricial.h"
#include "common/protegido.h"
#include "finance/despesas.h"
#include "platform/ampulheta.h"
#include "platform/controles.h"
#include "platform/db.h"
#include "platform/numero_digitado.h"
#include "product/ficha_produto.h"
#include "startup/app.h"
#include "startup/utilities.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <exception>

namespace kv {

namespace {

// One key for the object name, the unload on closing, the print settings and the matrix layout, so
// a change here reaches all of them.
const QString kJanelaContasapg = QStringLiteral("contasapg");

QString tituloContasapg() {
    return QString::fromLatin1(kTituloPellaro);
}

} // namespace

contasapg::contasapg(App& app, ProcessRunner& processos, QWidget* parent)
    : QWidget(parent), app_(app), processos_(processos) {
    setObjectName(kJanelaContasapg);
    setWindowTitle(QStringLiteral("Cadastro de despesas fixas e variáveis"));
    auto* layout = new QVBoxLayout(this);
    // Read once, here: it locks the ticks and the entry row and disables the first three buttons
    // for the life of the window.
    const bool pode = podeGravarFicha(app_.state);

    const QStringList titulos{QStringLiteral("id"),        QStringLiteral("Código"),
                              QStringLiteral("Descrição"), QStringLiteral("V/F"),
                              QStringLiteral("Dia"),       QStringLiteral("Valor")};
    const QList<int> larguras{0, 80, 200, 40, 70, 90};
    // Titles and widths follow the order of Coluna, which counts from 1. GRID1 appends "Esta" as
    // column 7, so both grids share kId to kValor and a row can be copied by column number.
    GRID1 = criarGrade(this, QStringLiteral("GRID1"), titulos + QStringList{QStringLiteral("Esta")},
                       0, larguras + QList<int>{40});
    GRID1->setColHidden(kId, true);
    GRID1->setColType(kEsta, CellType::CheckBox);
    GRID1->setColAlignment(kValor, Qt::AlignRight | Qt::AlignVCenter);
    // A read-only operator looks and prints: nothing to tick.
    GRID1->setColLocked(kEsta, !pode);
    layout->addWidget(GRID1, 1);

    GRID2 = criarGrade(this, QStringLiteral("GRID2"), titulos, 1, larguras);
    GRID2->setColHidden(kId, true);
    GRID2->setColLocked(kId, true);
    GRID2->setColAlignment(kValor, Qt::AlignRight | Qt::AlignVCenter);
    GRID2->setEditable(pode);
    GRID2->setVirgulaComoPonto(true);
    GRID2->setSortOnHeadingClick(false);
    // The value column has no length limit here; gravar checks its text when saving.
    GRID2->setPreparaEditor([](QLineEdit* editor, int coluna) {
        switch (coluna) {
        case kCodigo:
            editor->setMaxLength(10);
            break;
        case kDescricao:
            editor->setMaxLength(20);
            break;
        case kVariavelOuFixa:
            editor->setMaxLength(1);
            break;
        case kDia:
            editor->setMaxLength(7);
            break;
        default:
            break;
        }
    });
    // Heading plus one row plus 6 pixels: the grid is just tall enough for its single entry row.
    GRID2->setFixedHeight(GRID2->horizontalHeader()->height() + GRID2->rowHeight(0) + 6);
    layout->addWidget(GRID2);

    auto* botoes = new QHBoxLayout;
    const char* const textos[] = {"&Gravar", "&Excluir", "&Alterar", "&Imprimir", "&Sair"};
    for (int i = 0; i < 5; ++i) {
        Command1[size_t(i)] = controle<QPushButton>(this, QStringLiteral("Command1(%1)").arg(i),
                                                    QString::fromUtf8(textos[i]));
        botoes->addWidget(Command1[size_t(i)]);
    }
    // Index 4 puts the stretch before "&Sair", which moves to the far end, away from the other
    // four.
    botoes->insertStretch(4, 1);
    layout->addLayout(botoes);
    for (int i : {0, 1, 2})
        Command1[size_t(i)]->setEnabled(pode);

    connect(Command1[0], &QPushButton::clicked, this, [this] { protegido([this] { gravar(); }); });
    connect(Command1[1], &QPushButton::clicked, this, [this] { protegido([this] { excluir(); }); });
    connect(Command1[2], &QPushButton::clicked, this, [this] { protegido([this] { alterar(); }); });
    connect(Command1[3], &QPushButton::clicked, this,
            [this] { protegido([this] { imprimir(); }); });
    connect(Command1[4], &QPushButton::clicked, this, &QWidget::close);
    resize(620, 480);

    // The first listing is guarded too, so a failing read shows a message instead of leaving the
    // constructor as an exception.
    protegido([this] { LISTAR(); });
}

void contasapg::protegido(const std::function<void()>& acao) {
    // The kv:: prefix is required: inside the class the plain name finds this one-argument member,
    // which hides the namespace function.
    kv::protegido(app_.dialogs(), tituloContasapg(), acao);
}

void contasapg::closeEvent(QCloseEvent* evento) {
    evento->accept();
    app_.windows().unload(kJanelaContasapg);
    app_.windows().show(QStringLiteral("Estoque"));
}

void contasapg::LISTAR() {
    Ampulheta ampulheta;
    // Read before anything is cleared: if this throws, the list and the entry row stay as they
    // were.
    lista_ = despesas(app_.mercado());
    // Goes together with the entry row, so a new account typed next is not matched with one
    // brought in earlier. valorTrazido_ can stay, since gravar looks at it only while lida_ is
    // set.
    lida_.reset();
    GRID2->clear();
    GRID2->setMaxRows(1);
    GRID1->clear();
    GRID1->setMaxRows(int(lista_.size()));
    for (int r = 1; r <= GRID1->maxRows(); ++r) {
        // Grid rows count from 1 and the vector from 0: row 1 shows lista_[0].
        const Despesa& d = lista_[size_t(r) - 1];
        GRID1->setRowTexts(r, {QString::number(d.id), d.codigo, d.descricao, d.variavel_ou_fixa,
                               d.dia_mes_vencimento, d.valor.toString(), QStringLiteral("0")});
    }
    if (GRID1->maxRows() > 0) GRID1->setActiveCell(GRID1->maxRows(), kCodigo);
}

void contasapg::gravar() {
    Despesa d;
    // The id column is hidden and locked, so the id comes from alterar and not from typing.
    d.id = valorInteiro(GRID2->text(1, kId));
    d.codigo = GRID2->text(1, kCodigo);
    d.descricao = GRID2->text(1, kDescricao);
    d.variavel_ou_fixa = GRID2->text(1, kVariavelOuFixa);
    d.dia_mes_vencimento = GRID2->text(1, kDia);
    // A value left as the list showed it keeps the amount stored, whole.
    if (lida_ && lida_->id == d.id && GRID2->text(1, kValor) == valorTrazido_) {
        // The test compares text: a cell brought in as 12.50 and left alone reuses the stored
        // amount, while 12.5 typed over it is parsed as a new one.
        d.valor = lida_->valor;
    } else {
        const NumeroDigitado valor = lerNumeroDigitado(
            GRID2->text(1, kValor), {QStringLiteral("Valor"), TipoNumero::Centavos});
        if (!valor.ok()) {
            app_.dialogs().warning(valor.erro, tituloContasapg());
            GRID2->setActiveCell(1, kValor);
            GRID2->setFocus();
            return;
        }
        d.valor = valor.dinheiro;
    }
    ResultadoDespesa resultado;
    {
        Ampulheta ampulheta;
        // The record as read goes along only if it belongs to this id; a new account passes
        // nothing to compare.
        resultado = gravarDespesa(app_, d, lida_ && lida_->id == d.id ? lida_ : std::nullopt);
    }
    // After most refusals the typed row stays for another try. When the account is gone or was
    // changed elsewhere, concluido has already listed again and emptied it.
    if (!concluido(resultado)) return;
    LISTAR();
    GRID2->setActiveCell(1, kCodigo);
    GRID2->setFocus();
}

int contasapg::primeiraMarcada() const {
    for (int r = 1; r <= GRID1->maxRows(); ++r)
        if (GRID1->isChecked(r, kEsta)) return r;
    return 0;
}

void contasapg::alterar() {
    const int r = primeiraMarcada();
    if (r == 0) return;
    for (int c = kId; c <= kValor; ++c)
        GRID2->setText(1, c, GRID1->text(r, c));
    const qint64 id = GRID1->text(r, kId).toLongLong();
    // Taken back from GRID2, the cell gravar will compare it with.
    valorTrazido_ = GRID2->text(1, kValor);
    // Cleared before the search, so an id absent from lista_ leaves no record of an earlier
    // account behind.
    lida_.reset();
    for (const Despesa& d : lista_)
        if (d.id == id) lida_ = d;
    GRID2->setActiveCell(1, kCodigo);
    GRID2->setFocus();
}

void contasapg::excluir() {
    const int r = primeiraMarcada();
    if (r == 0) return;
    if (app_.dialogs().message({QStringLiteral("Tem certeza que deseja excluir esta despesa?"),
                                tituloContasapg(), Dialogs::Icon::Critical, Dialogs::Buttons::YesNo,
                                Dialogs::Answer::No}) != Dialogs::Answer::Yes)
        return;
    const qint64 id = GRID1->text(r, kId).toLongLong();
    for (const Despesa& lida : lista_)
        if (lida.id == id) {
            // lida refers into lista_, which LISTAR replaces, here or inside concluido. The return
            // right after keeps the loop from stepping on through the old elements.
            if (concluido(excluirDespesa(app_, lida))) LISTAR();
            return;
        }
}

bool contasapg::concluido(const ResultadoDespesa& r) {
    using D = ResultadoDespesa::Desfecho;
    switch (r.desfecho) {
    case D::Incluida:
    case D::Alterada:
    case D::Excluida:
        return true;
    case D::Falhou:
        app_.dialogs().critical(QStringLiteral("Ocorreu o erro: ") + r.mensagem, tituloContasapg());
        return false;
    case D::SemPermissao:
    case D::EmUso:
        app_.dialogs().warning(r.mensagem, tituloContasapg());
        return false;
    case D::NaoExiste:
        // Deleted elsewhere: it leaves the list and the entry row, which would only repeat this.
        app_.dialogs().warning(r.mensagem, tituloContasapg());
        LISTAR();
        return false;
    case D::AlteradaPorOutra:
        app_.dialogs().warning(r.mensagem, tituloContasapg());
        // The fresh list shows the other change; the operator has to tick the account again and
        // start from those values.
        LISTAR();
        return false;
    }
    return false;
}

void contasapg::imprimir() {
    if (GRID1->maxRows() == 0) return;
    RunState& s = app_.state;
    // Set before the branch because both printouts use it: MATRICIAL reads it from the state, the
    // grid printout gets it as an argument.
    s.form_chamador = windowTitle().trimmed();
    if (s.itemSim(51)) {
        MATRICIAL();
        return;
    }
    ImpressaoGrade cfg = impressaoGrade(kJanelaContasapg + QStringLiteral("/imprimir"));
    // Every account is printed; the matrix printout was chosen above.
    cfg.selecao = ImpressaoGrade::Selecao::GradeInteira;
    cfg.membro_matricial.clear();
    kv::imprimirgrid(app_, processos_, *GRID1, cfg, s.form_chamador, destino_);
}

void contasapg::MATRICIAL() {
    const LayoutMatricial layout = layoutMatricial(kJanelaContasapg, app_.state);
    const Grid& grade = *GRID1;
    // Data rows run from 1 to maxRows and row 0 gives the headings. The functions read the grid by
    // reference, so no rows are copied.
    const FonteMatricial fonte{1, grade.maxRows(),
                               [&grade](int r, int c) { return grade.text(r, c); },
                               [&grade](int c) { return grade.text(0, c); }};
    kv::MATRICIAL(app_, processos_, layout, app_.state.form_chamador, fonte);
}

} // namespace kv
