/*
 * Lists the cheques due between two dates, lets the operator correct them in the grid and prints
 * the list. listar() checks the period boxes and ler() fills both the grid and lidos_, the copy of
 * each cheque as it was read. A changed cell goes to alterarCelula(), which finds its cheque in
 * lidos_ by the hidden ID, stores the change and has ler() rebuild the rows and lidos_ together.
 * Listing, printing and cell changes run through protegido(), while "&Sair" simply closes the
 * window, which brings the stock window back.
 */
#include "finance/lstcheq.h"

#include "common/imprimirgrid.h"
#include "common/protegido.h"
#include "finance/cheques_recebidos.h"
#include "platform/ampulheta.h"
#include "platform/controles.h"
#include "product/ficha_produto.h"
#include "startup/app.h"
#include "startup/utilities.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <exception>

namespace kv {

namespace {

const QString kJanelaLstcheq = QStringLiteral("lstcheq");
const QString kTelaLstcheq = QStringLiteral("dd/MM/yyyy");
const QColor kAmareloLstcheq(255, 255, 0);

} // namespace

// Builds the window and wires it. A read-only operator gets a disabled grid here, and
// alterarCelula() checks the same permission again before storing.
lstcheq::lstcheq(App& app, ProcessRunner& processos, QWidget* parent)
    : QWidget(parent), app_(app), processos_(processos) {
    setObjectName(kJanelaLstcheq);
    setWindowTitle(QStringLiteral("Listagem de Cheques"));
    auto* layout = new QVBoxLayout(this);

    auto* periodo = new QHBoxLayout;
    const char* const rotulos[] = {"Período:", "até"};
    for (int i = 0; i < 2; ++i) {
        Text1[size_t(i)] = controle<QLineEdit>(this, QStringLiteral("Text1(%1)").arg(i));
        Text1[size_t(i)]->installEventFilter(this);
        periodo->addWidget(new QLabel(QString::fromUtf8(rotulos[i]), this));
        periodo->addWidget(Text1[size_t(i)]);
    }
    Command2 = controle<QPushButton>(this, QStringLiteral("Command2"), QStringLiteral("&Listar"));
    periodo->addWidget(Command2);
    periodo->addStretch(1);
    layout->addLayout(periodo);

    auto* aviso =
        new QLabel(QStringLiteral("Para ordenar, clique no título da coluna desejada."), this);
    aviso->setAlignment(Qt::AlignCenter);
    aviso->setStyleSheet(QStringLiteral("background-color: #C00000; color: #FFFFFF;"));
    layout->addWidget(aviso);

    grid1 = criarGrade(this, QStringLiteral("grid1"),
                       {QStringLiteral("Banco"), QStringLiteral("NºCheque"),
                        QStringLiteral("D.Emissão"), QStringLiteral("Valor"),
                        QStringLiteral("D.Vencimento"), QStringLiteral("Situação"),
                        QStringLiteral("ID")});
    grid1->setEditable(true);
    // Only value, due date and situation are stored by a change.
    for (int c : {int(kBanco), int(kNumero), int(kEmissao), int(kId)})
        grid1->setColLocked(c, true);
    grid1->setColHidden(kId, true);
    grid1->setColAlignment(kValor, Qt::AlignRight | Qt::AlignVCenter);
    grid1->setColWidth(kSituacao, 140);
    // A read-only operator looks and prints.
    grid1->setEnabled(podeGravarFicha(app_.state));
    layout->addWidget(grid1, 1);

    auto* botoes = new QHBoxLayout;
    // Only slots 0 and 3 of Command1 get a button; slots 1 and 2 stay null and must not be
    // dereferenced.
    Command1[0] =
        controle<QPushButton>(this, QStringLiteral("Command1(0)"), QStringLiteral("&Imprimir"));
    Command1[0]->setToolTip(QStringLiteral("Selecione para imprimir"));
    Command1[3] =
        controle<QPushButton>(this, QStringLiteral("Command1(3)"), QStringLiteral("&Sair"));
    botoes->addWidget(Command1[0]);
    botoes->addStretch(1);
    botoes->addWidget(Command1[3]);
    layout->addLayout(botoes);

    connect(Command2, &QPushButton::clicked, this, [this] { protegido([this] { listar(); }); });
    connect(Command1[0], &QPushButton::clicked, this,
            [this] { protegido([this] { imprimirgrid(); }); });
    connect(Command1[3], &QPushButton::clicked, this, &QWidget::close);
    connect(grid1, &Grid::cellChanged, this, [this](int linha, int coluna) {
        protegido([this, linha, coluna] { alterarCelula(linha, coluna); });
    });
    resize(820, 560);
}

void lstcheq::protegido(const std::function<void()>& acao) {
    // The kv:: prefix picks the shared function; without it the name would find this method, which
    // takes a single argument.
    kv::protegido(app_.dialogs(), QString::fromLatin1(kTituloPellaro), acao);
}

// Entering the first period box starts a new query: the rows go and both boxes are emptied.
// Leaving either box hands it to converterDataDaCaixa(). The event then goes on to QWidget, so the
// boxes still react to focus as usual.
bool lstcheq::eventFilter(QObject* objeto, QEvent* evento) {
    for (int i = 0; i < 2; ++i) {
        QLineEdit* campo = Text1[size_t(i)];
        if (objeto != campo) continue;
        if (evento->type() == QEvent::FocusIn && i == 0) {
            grid1->clear();
            grid1->setMaxRows(0);
            LIMPAR();
        } else if (evento->type() == QEvent::FocusOut) {
            converterDataDaCaixa(app_.dialogs(), campo);
        }
    }
    return QWidget::eventFilter(objeto, evento);
}

void lstcheq::closeEvent(QCloseEvent* evento) {
    evento->accept();
    WindowRegistry& janelas = app_.windows();
    janelas.unload(kJanelaLstcheq);
    janelas.show(QStringLiteral("Estoque"));
    janelas.unload(QStringLiteral("aguarde"));
}

void lstcheq::LIMPAR() {
    // An invalid index leaves the grid without a current cell.
    grid1->setCurrentIndex({});
    Text1[0]->clear();
    Text1[1]->clear();
}

void lstcheq::listar() {
    if (Text1[0]->text().isEmpty() || Text1[1]->text().isEmpty()) return;
    ler();
}

// Both dates must parse before anything is cleared: with an invalid one, the rows on screen and
// lidos_ stay as they were.
void lstcheq::ler() {
    const QDate de = QDate::fromString(converter_data(Text1[0]->text().trimmed()), kTelaLstcheq);
    const QDate ate = QDate::fromString(converter_data(Text1[1]->text().trimmed()), kTelaLstcheq);
    if (!de.isValid() || !ate.isValid()) return;
    // Declared outside the block because it is used after it; the block ends ampulheta before the
    // warning below can open.
    cheques::ListagemCheques l;
    {
        Ampulheta ampulheta;
        grid1->clear();
        grid1->setMaxRows(0);
        // Emptied together with the grid before the query, so a lerCheques() that throws leaves
        // neither rows nor old copies behind.
        lidos_.clear();
        l = cheques::lerCheques(app_.mercado(), de, ate);
    }
    lidos_ = l.lidos;
    if (l.linhas.empty()) {
        app_.dialogs().warning(QStringLiteral("Listagem encerrada."),
                               QString::fromLatin1(kTituloPellaro));
        return;
    }
    Ampulheta ampulheta;
    // The variable shares its name with the namespace; cheques::situacoesListagem() below still
    // compiles because lookup before :: ignores variables.
    const int cheques = int(l.linhas.size());
    // One row more than the cheques: 3 cheques give 4 rows, where row 1 takes linhas[0], row 3
    // takes linhas[2] and row 4 holds the total.
    grid1->setMaxRows(cheques + 1);
    for (int r = 1; r <= cheques; ++r) {
        grid1->setRowTexts(r, l.linhas[size_t(r) - 1]);
        grid1->setCellType(r, kSituacao, CellType::ComboBox, cheques::situacoesListagem());
        if (l.devolvidos[size_t(r) - 1]) grid1->setRowBackColor(r, kAmareloLstcheq);
    }
    // The total row carries no cheque: none of its cells takes a change.
    const int total = cheques + 1;
    grid1->setText(total, kValor, l.aguardando.toString(2));
    for (int c = 1; c <= grid1->maxCols(); ++c)
        grid1->setCellLocked(total, c, true);
}

// Stores the correction of one row. Value, due date and situation are sent together whichever cell
// changed, next to the cheque as it was read.
void lstcheq::alterarCelula(int linha, int coluna) {
    if (linha < 1 || linha > grid1->maxRows() || coluna < 1) return;
    if (!podeGravarFicha(app_.state)) return;
    // The cheque of the row is the one of its hidden key: a click on a heading reorders the
    // rows, not what was read. The total row has none.
    const QString chave = grid1->text(linha, kId);
    const auto lido = std::find_if(lidos_.begin(), lidos_.end(), [&](const cheques::ChequeLido& c) {
        return !chave.isEmpty() && QString::number(c.id) == chave;
    });
    if (lido == lidos_.end()) return;
    // The date is normalised and written back before the check; an empty result means that it was
    // not a valid date.
    const QString vencimento = converter_data(grid1->text(linha, kVencimento).trimmed());
    grid1->setText(linha, kVencimento, vencimento);
    const NumeroDigitado valor = cheques::lerValorCheque(grid1->text(linha, kValor));
    if (vencimento.isEmpty() || !valor.ok()) {
        // The listing is read again: the cheque keeps what it had.
        app_.dialogs().message(
            {vencimento.isEmpty() ? QStringLiteral("Data inválida.") : valor.erro,
             QString::fromLatin1(kTituloPellaro),
             Dialogs::Icon::Warning,
             Dialogs::Buttons::Ok,
             {}});
        ler();
        return;
    }
    // lido points into lidos_, which ler() clears, so it must not be used once the listing is read
    // again.
    const cheques::ResultadoAlteracao r = cheques::alterarCheque(
        app_, {*lido, grid1->text(linha, kValor), vencimento, grid1->comboIndex(linha, kSituacao)});
    if (r.desfecho == cheques::Desfecho::Falhou)
        app_.dialogs().critical(QStringLiteral("Ocorreu o erro: ") + r.erro,
                                QString::fromLatin1(kTituloPellaro));
    // The listing read again shows what the other machine wrote.
    if (r.desfecho == cheques::Desfecho::Alterado)
        app_.dialogs().warning(r.erro, QString::fromLatin1(kTituloPellaro));
    ler();
}

void lstcheq::imprimirgrid() {
    // Starts from the settings found under "lstcheq/imprimirgrid" and then overrides some of them
    // for this list.
    ImpressaoGrade cfg = impressaoGrade(kJanelaLstcheq + QStringLiteral("/imprimirgrid"));
    cfg.selecao = ImpressaoGrade::Selecao::BlocoOuGrade;
    cfg.nome_trabalho = QStringLiteral("Imprimindo");
    // Item 51 does not send this listing to the matrix printer; the hidden key stays off paper.
    cfg.membro_matricial.clear();
    cfg.colunas_omitidas = 1;
    kv::imprimirgrid(app_, processos_, *grid1, cfg, windowTitle(), destino_);
}

} // namespace kv
