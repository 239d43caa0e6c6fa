#include "registers/CODFORN.h"

#include "common/imprimirgrid.h"
#include "platform/ampulheta.h"
#include "platform/db.h"
#include "platform/dialogs.h"
#include "platform/fonte_fixa.h"
#include "registers/cadastros.h"
#include "registers/listagens_fornecedores.h"
#include "startup/app.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>

namespace kv {

namespace {

constexpr int kApagar = 1;
constexpr int kDescricaoCodforn = 4;
const QString kNaoEncontrado = QStringLiteral("NÃO ENCONTRADO");

} // namespace

CODFORN::CODFORN(App& app, ProcessRunner& processos, QWidget* parent)
    : Listagem(app, processos, QStringLiteral("CODFORN"), parent) {
    setObjectName(QStringLiteral("CODFORN"));
    setWindowTitle(QStringLiteral("Listagem dos códigos especiais dos produtos dos fornecedores"));
    resize(820, 520);

    QHBoxLayout* filtros = areaFiltros();
    filtros->addWidget(new QLabel(QStringLiteral("Fornecedor:"), this));
    Text1 = new QLineEdit(this);
    Text1->setMinimumWidth(160);
    Text1->setObjectName(QStringLiteral("Text1"));
    filtros->addWidget(Text1, 1);
    filtros->addWidget(new QLabel(QStringLiteral("Fornecedores:"), this));
    Combo1 = new QComboBox(this);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    // The entries line up their codes only in a fixed-width font.
    Combo1->setFont(fonteFixa());
    filtros->addWidget(Combo1, 2);

    definirColunas({QStringLiteral("Apagar"), QStringLiteral("Cód.Forn"), QStringLiteral("Código"),
                    QStringLiteral("Descrição")},
                   {60, 120, 140, 320});
    grid1->setColType(kApagar, CellType::CheckBox);

    somenteOrdenacao();

    Command1[0] = botaoImprimir();
    Command1[1] = botao(1, QStringLiteral("&Excluir"));
    Command1[2] = botaoReconstruir();
    Command1[2]->setText(QStringLiteral("&Listar"));
    Command1[3] = botaoSair();
    Command1[3]->setObjectName(QStringLiteral("Command1(3)"));
    Command2 = botao(2, QStringLiteral("&Marcar os NÃO ENCONTRADOS"));
    Command2->setObjectName(QStringLiteral("Command2"));
    Command1[1]->setEnabled(podeGravarCadastros(app_.state));
    connect(Command1[1], &QPushButton::clicked, this, &CODFORN::excluir);
    connect(Command2, &QPushButton::clicked, this, &CODFORN::marcarNaoEncontrados);
    connect(Text1, &QLineEdit::textEdited, this, &CODFORN::procurarFornecedor);

    try {
        Ampulheta ampulheta;
        for (const FornecedorCodigos& f : fornecedoresPorFantasia(banco()))
            Combo1->addItem(entradaFornecedorCodigos(f));
    } catch (const DbError& e) {
        app_.dialogs().critical(QStringLiteral("Ocorreu o erro: ") + e.message());
    }
    if (Combo1->count() > 0) Combo1->setCurrentIndex(0);
}

qint64 CODFORN::fornecedorEscolhido() const {
    return Combo1->currentIndex() < 0 ? 0 : codigoDaEntradaFornecedor(Combo1->currentText());
}

void CODFORN::procurarFornecedor(const QString& texto) {
    for (int i = 0; i < Combo1->count(); ++i) {
        if (Combo1->itemText(i).startsWith(texto)) {
            Combo1->setCurrentIndex(i);
            return;
        }
    }
}

void CODFORN::reconstruirListagem() {
    // No supplier in the list: no supplier has the code -1, nothing is listed.
    listado_ = Combo1->currentIndex() < 0 ? -1 : fornecedorEscolhido();
    entradaListada_ = Combo1->currentIndex() < 0 ? QString() : Combo1->currentText();
    Listagem::reconstruirListagem();
}

Listagem::Consulta CODFORN::consulta() {
    return {consultaCodigosEspeciais(), {listado_}};
}

std::optional<QStringList> CODFORN::linha(const QSqlQuery& r) {
    const QVariant descricao = r.value(2);
    return QStringList{QString(), r.value(0).toString(), r.value(1).toString(),
                       descricao.isNull() ? kNaoEncontrado : descricao.toString()};
}

void CODFORN::marcarNaoEncontrados() {
    for (int l = 1; l <= grid1->maxRows(); ++l)
        if (grid1->text(l, kDescricaoCodforn) == kNaoEncontrado)
            grid1->setChecked(l, kApagar, true);
}

void CODFORN::excluir() {
    Dialogs& dialogos = app_.dialogs();
    const QString titulo = QString::fromUtf8(kTituloPellaro);
    if (!podeGravarCadastros(app_.state)) {
        dialogos.warning(QString::fromUtf8(kSemPermissaoCadastro), titulo);
        return;
    }
    std::vector<CodigoDeItem> marcados;
    for (int l = 1; l <= grid1->maxRows(); ++l)
        if (grid1->isChecked(l, kApagar))
            marcados.push_back({grid1->text(l, 2), grid1->text(l, 3)});
    if (marcados.empty()) {
        dialogos.message({QStringLiteral("NÃO HÁ NADA PARA EXCLUIR, SELECIONE ALGUM PRODUTO."),
                          titulo,
                          Dialogs::Icon::None,
                          Dialogs::Buttons::Ok,
                          {}});
        return;
    }
    if (!dialogos.ask(QStringLiteral("DESEJA EXCLUIR ESTE(S)  %1 PRODUTO(S)?").arg(marcados.size()),
                      titulo, Dialogs::Icon::Critical, Dialogs::Answer::No))
        return;
    ExclusaoCodigos r;
    try {
        Ampulheta ampulheta;
        r = excluirCodigosDeItens(banco(), listado_, marcados);
    } catch (const DbError& e) {
        dialogos.critical(QStringLiteral("Ocorreu o erro: ") + e.message());
        return;
    }
    // Those another machine removed already are gone as asked; those it changed stay.
    if (r.alterados > 0)
        dialogos.warning(QStringLiteral("Outra máquina alterou %1 dos códigos marcados depois que "
                                        "eles foram lidos; eles não foram excluídos. Os dados "
                                        "foram lidos de novo.")
                             .arg(r.alterados),
                         titulo);
    // The supplier listed again, even when another one was chosen since.
    Listagem::reconstruirListagem();
}

void CODFORN::imprimirgrid() {
    // Titled with the supplier listed, whichever is chosen in the list now.
    const QString titulo = windowTitle().trimmed() + QLatin1Char('(') +
                           entradaListada_.left(50).trimmed() + QLatin1Char(')');
    kv::imprimirgrid(app_, processos_, *grid1,
                     impressaoGrade(nome() + QStringLiteral("/imprimirgrid")), titulo,
                     destinoImpressao());
}

} // namespace kv
