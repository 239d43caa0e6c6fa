#include "registers/GERALFRN.h"

#include "common/conflito.h"
#include "platform/db.h"
#include "platform/dialogs.h"
#include "registers/cadastros.h"
#include "registers/fornecedores.h"
#include "registers/listagens_fornecedores.h"
#include "startup/app.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>

namespace kv {

namespace {

constexpr int kCodigoGeralfrn = 1;
constexpr int kRazao = 2;
constexpr int kFantasia = 3;
constexpr int kCnpj = 4;
constexpr int kTelefone = 5;

QString colunaDaTabela(int coluna) {
    switch (coluna) {
    case kRazao:
        return QStringLiteral("RAZAOSOC");
    case kFantasia:
        return QStringLiteral("FANTASIA");
    case kCnpj:
        return QStringLiteral("CGC");
    case kTelefone:
        return QStringLiteral("TELEFONE");
    default:
        return {};
    }
}

// A stored CGC as the list shows it: a CPF in its mask, nothing for an empty one, anything else
// in the CNPJ mask.
QString exibirCgc(const QString& cgc) {
    return semSeparadoresCnpj(cgc).isEmpty() ? QString() : mascaraCnpjCpf(cgc);
}

} // namespace

GERALFRN::GERALFRN(App& app, ProcessRunner& processos, QWidget* parent)
    : Listagem(app, processos, QStringLiteral("GERALFRN"), parent) {
    setObjectName(QStringLiteral("GERALFRN"));
    setWindowTitle(QStringLiteral("Listagem Geral de Fornecedores"));
    resize(820, 560);
    definirColunas({QStringLiteral("Código"), QStringLiteral("Razao Social"),
                    QStringLiteral("Nome Fantasia"), QStringLiteral("CNPJ"),
                    QStringLiteral("Telefone")},
                   {60, 300, 220, 140, 120});
    mostrarFaixaPesquisa();
    GRID500->setText(0, kCnpj, QStringLiteral("CGC"));
    setColunaDescricao(kRazao);
    setAbreFicha(true, QStringLiteral("Duplo clique na linha desejada para abrir a ficha do "
                                      "fornecedor"));
    Label2->setStyleSheet(QStringLiteral("background-color: #FFFFFF;"));

    Command1[0] = botaoImprimir();
    Command1[1] = botao(1, QStringLiteral("&Alterar ou Excluir"));
    Command1[2] = botaoReconstruir();
    Command1[3] = botaoSair();
    Command1[2]->hide();
    Command1[3]->setObjectName(QStringLiteral("Command1(3)"));
    connect(Command1[1], &QPushButton::clicked, this, &GERALFRN::alterar);

    // Cells open for typing with a key: a double click opens the record.
    const bool escreve = podeGravarCadastros(app_.state);
    grid1->setEditable(escreve);
    if (escreve)
        grid1->setEditTriggers(QAbstractItemView::EditKeyPressed |
                               QAbstractItemView::AnyKeyPressed);
    grid1->setColLocked(kCodigoGeralfrn, true);
    // Each cell editor takes at most what its column stores.
    grid1->setPreparaEditor([](QLineEdit* editor, int coluna) {
        const QString campo = colunaDaTabela(coluna);
        if (!campo.isEmpty())
            editor->setMaxLength(tamanhoColuna(QStringLiteral("FORNECEDORES"), campo));
    });
    connect(grid1, &Grid::cellChanged, this, [this](int linha, int coluna) {
        if (coluna >= kRazao && coluna <= kTelefone) gravarLinha(linha);
    });

    app_.state.modo_abertura = 0;
    relendo();
}

Listagem::Consulta GERALFRN::consulta() {
    return {consultaGeralFornecedores(), {}};
}

std::optional<QStringList> GERALFRN::linha(const QSqlQuery& r) {
    const qint64 codigo = r.value(0).toLongLong();
    const QString cgc = r.value(3).toString();
    lidas_.insert(
        codigo, {codigo, r.value(1).toString(), r.value(2).toString(), cgc, r.value(4).toString()});
    return QStringList{QStringLiteral("%1").arg(codigo, 4, 10, QLatin1Char('0')),
                       r.value(1).toString(), r.value(2).toString(), exibirCgc(cgc),
                       r.value(4).toString()};
}

void GERALFRN::relendo() {
    // A read-only operator's listing stores nothing.
    if (podeGravarCadastros(app_.state)) {
        try {
            normalizarCnpjsFornecedores(banco());
        } catch (const DbError& e) {
            // The list still shows, every CNPJ in the mask; the stored ones stay as they were.
            app_.dialogs().critical(QStringLiteral("Ocorreu o erro: ") + e.message());
        }
    }
    lidas_.clear();
    gravando_ = true; // the fill is not the operator's change
    Listagem::relendo();
    gravando_ = false;
}

void GERALFRN::alterar() {
    const int l = grid1->activeRow();
    if (l < 1) return;
    abrir_ficha_fornecedor(app_, nome(), grid1->text(l, kCodigoGeralfrn).toLongLong(),
                           grid1->text(l, kRazao));
}

void GERALFRN::gravarLinha(int l) {
    if (gravando_ || l < 1 || l > grid1->maxRows()) return;
    const qint64 codigo = grid1->text(l, kCodigoGeralfrn).toLongLong();
    Dialogs& dialogos = app_.dialogs();
    if (!podeGravarCadastros(app_.state)) {
        dialogos.warning(QString::fromUtf8(kSemPermissaoCadastro));
        restaurarLinha(l, codigo);
        return;
    }
    LinhaGeralFornecedor f;
    f.codigo = codigo;
    f.razaosoc = grid1->text(l, kRazao);
    f.fantasia = grid1->text(l, kFantasia);
    f.telefone = grid1->text(l, kTelefone);
    const LinhaGeralFornecedor lida = lidas_.value(codigo);
    // A supplier without its razão social could no longer be found by it.
    if (f.razaosoc.trimmed().isEmpty()) {
        dialogos.warning(QStringLiteral("Preencha a Razão Social"));
        restaurarLinha(l, codigo);
        return;
    }
    const QString celula = grid1->text(l, kCnpj);
    // A CNPJ/CPF typed is never wrong (an emptied one the register's rules refuse): the stored
    // one comes back.
    if (celula != exibirCgc(lida.cgc) && !semSeparadoresCnpj(celula).isEmpty() &&
        !cnpjCpfValido(celula)) {
        dialogos.warning(QString::fromUtf8(kCnpjCpfInvalido));
        restaurarLinha(l, codigo);
        return;
    }
    if (celula == exibirCgc(lida.cgc))
        f.cgc = lida.cgc; // as shown from what is stored: a CPF keeps its form
    else if (semSeparadoresCnpj(celula).size() == 14)
        f.cgc = mascaraCnpj(celula);
    else
        f.cgc = celula;
    try {
        RecusaFornecedor recusa;
        const GravacaoFornecedor desfecho = alterarLinhaGeralFornecedores(app_, lida, f, &recusa);
        if (desfecho != GravacaoFornecedor::Gravada) {
            dialogos.warning(desfecho == GravacaoFornecedor::Recusada ? recusa.mensagem
                                                                      : mensagemOutraMaquina());
            restaurarLinha(l, codigo);
            return;
        }
        lidas_.insert(codigo, f);
        if (f.cgc != celula) {
            gravando_ = true;
            grid1->setText(l, kCnpj, exibirCgc(f.cgc));
            gravando_ = false;
        }
    } catch (const DbError& e) {
        dialogos.critical(QStringLiteral("Ocorreu o erro: ") + e.message());
        restaurarLinha(l, codigo);
    }
}

void GERALFRN::restaurarLinha(int l, qint64 codigo) {
    std::optional<Fornecedor> f;
    try {
        f = lerFornecedor(banco(), codigo);
    } catch (const DbError&) {
        return;
    }
    if (!f) {
        // Rows cannot go while the grid is still storing the typed cell: the list is read
        // again once it is done.
        QMetaObject::invokeMethod(this, &GERALFRN::relendo, Qt::QueuedConnection);
        return;
    }
    gravando_ = true;
    grid1->setRowTexts(l, {f->razaosoc, f->fantasia, exibirCgc(f->cgc), f->telefone}, kRazao);
    gravando_ = false;
    lidas_.insert(codigo, {codigo, f->razaosoc, f->fantasia, f->cgc, f->telefone});
}

} // namespace kv
