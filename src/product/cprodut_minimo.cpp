/*
 * Builds a short product form and turns what is typed into a GravacaoFicha that gravarFicha()
 * stores. Showing the form fills in the unit and takes over any code waiting in the shared
 * RunState. Saving and leaving both go through sair(), which notes the outcome in gravado_ and
 * closes; closeEvent() then reads that flag to set the answer for the opener and unload the
 * window. The saved code travels back through RunState too, so it is written there before the
 * close.
 */
#include "product/cprodut_minimo.h"

#include "product/ficha_produto.h"
#include "startup/app.h"
#include "startup/utilities.h"

#include <QCloseEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace kv {

namespace {

const QString kJanela = QStringLiteral("cprodut");

} // namespace

cprodut::cprodut(App& app, QWidget* parent) : QWidget(parent), app_(app) {
    setObjectName(kJanela);
    setWindowTitle(QStringLiteral("Cadastro de Produtos"));
    auto* layout = new QFormLayout(this);
    layout->addRow(
        new QLabel(QStringLiteral("Cadastro simplificado: só os dados essenciais."), this));
    // The numbers are positions in Text1: 1, 3, 4, 8 and 9 stay null and must not be dereferenced,
    // and a new entry has to stay below 11, the size of the array.
    const struct {
        int indice;
        const char* rotulo;
    } campos[] = {{0, "Código"},         {2, "Descrição"}, {5, "Unidade"},
                  {6, "Sit.Tributária"}, {7, "CST/CSOSN"}, {10, "P.Venda"}};
    for (const auto& c : campos) {
        auto* campo = new QLineEdit(this);
        campo->setObjectName(QStringLiteral("Text1(%1)").arg(c.indice));
        Text1[c.indice] = campo;
        layout->addRow(QString::fromUtf8(c.rotulo), campo);
    }
    // QLineEdit applies this limit to setText() as well, so a longer text from
    // preencherDescricao() is cut at 40 characters.
    Text1[2]->setMaxLength(40);
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    layout->addRow(QStringLiteral("Dígito"), Label1);

    auto* botoes = new QHBoxLayout;
    Command1[0] = new QPushButton(QStringLiteral("&Gravar"), this);
    Command1[0]->setObjectName(QStringLiteral("Command1(0)"));
    Command1[1] = new QPushButton(QStringLiteral("&Sair"), this);
    Command1[1]->setObjectName(QStringLiteral("Command1(1)"));
    botoes->addWidget(Command1[0]);
    botoes->addWidget(Command1[1]);
    layout->addRow(botoes);
    connect(Command1[0], &QPushButton::clicked, this, &cprodut::gravar);
    connect(Command1[1], &QPushButton::clicked, this, [this] { sair(false); });
}

void cprodut::showEvent(QShowEvent* evento) {
    QWidget::showEvent(evento);
    RunState& s = app_.state;
    // A spontaneous show comes from the window system, such as a restore after minimizing; going
    // on would overwrite the unit and code already on the form.
    if (evento->spontaneous()) return;
    Text1[5]->setText(QStringLiteral("UN"));
    // Opened from the menu, the operator types the code.
    const bool entregue = !s.codigo_novo_produto.isEmpty();
    Text1[0]->setReadOnly(entregue);
    if (!entregue) {
        Text1[0]->setFocus();
        return;
    }
    // The code the record handed over, without the check digit typed with it.
    const QString codigo = codigoDoCampo(s.codigo_novo_produto);
    s.codigo_novo_produto.clear();
    Text1[0]->setText(codigo);
    Label1->setText(codigo.isEmpty() ? QString() : digito_ean13(codigo));
    Text1[2]->setFocus();
}

void cprodut::gravar() {
    const RunState& s = app_.state;
    // A typed code: 12 digits, or 13 with a check digit that is computed again.
    QString codigo = Text1[0]->text().trimmed();
    if (codigo.isEmpty()) return;
    if (codigo.size() == 13) codigo.chop(1);
    // Short codes get zeros on the left: "789" becomes "000000000789", and the check digit is
    // computed from that padded form.
    codigo = codigo.rightJustified(12, QLatin1Char('0'));
    if (!s.unidades_validas.contains(Text1[5]->text().trimmed())) {
        app_.dialogs().critical(QStringLiteral("A UNIDADE está INCORRETA."), kTituloPellaro);
        return;
    }
    GravacaoFicha g;
    g.ficha.cod_produto = codigo;
    g.ficha.digito = digito_ean13(codigo);
    g.ficha.descricao = Text1[2]->text().trimmed();
    g.ficha.descricao_abreviada = g.ficha.descricao.left(s.tamanho_max_codigo);
    g.ficha.unidade = Text1[5]->text().trimmed();
    g.ficha.situacao_tributaria = Text1[6]->text().trimmed();
    g.ficha.genero = Text1[7]->text().trimmed();
    g.ficha.preco_venda = Money::readNumber(Text1[10]->text());
    for (QString* imposto : {&g.ficha.pis, &g.ficha.cofins, &g.ficha.ipi, &g.ficha.cfop})
        *imposto = QStringLiteral("0");
    // A refused save leaves the window open with the fields as typed, so the operator can correct
    // them and try again.
    const ResultadoFicha r = gravarFicha(app_, g);
    if (!r) {
        mostrarResultadoFicha(app_.dialogs(), r);
        return;
    }
    if (s.retorno_cadastro == 1) app_.state.codigo_novo_produto = codigo + g.ficha.digito;
    sair(true);
}

void cprodut::preencherDescricao(const QString& descricao) {
    Text1[2]->setText(descricao.trimmed());
}

void cprodut::sair(bool gravado) {
    // Set before close(), which runs closeEvent() before it returns. Closing by the title bar
    // skips this method, so gravado_ is still false and counts as not saved.
    gravado_ = gravado;
    close();
}

void cprodut::closeEvent(QCloseEvent* evento) {
    RunState& s = app_.state;
    // The invoice windows wait for 11: closed without registering.
    if (!gravado_ && s.retorno_cadastro == 1) s.retorno_cadastro = 11;
    evento->accept();
    app_.windows().unload(kJanela);
    if (gravado_ && s.cadastro_pelo_produto == 1) app_.windows().show(QStringLiteral("Estoque"));
}

} // namespace kv
