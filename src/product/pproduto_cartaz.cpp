#include "product/pproduto.h"

#include "platform/money.h"
#include "product/grade_cartaz.h"
#include "product/pproduto_dados.h"
#include "startup/app.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace kv {

namespace {

constexpr int kMaximoFila = 6;

} // namespace

void pproduto::Command27_Click(int indice) {
    Dialogs& d = app_.dialogs();
    const QString titulo = QString::fromLatin1(kTituloPellaro);
    const QString descricao = Text1[2]->text();
    if (descricao.trimmed().isEmpty()) {
        d.message({QStringLiteral("Nenhum produto para imprimir"),
                   titulo,
                   Dialogs::Icon::None,
                   Dialogs::Buttons::Ok,
                   {}});
        return;
    }
    if (indice == 0) {
        QLineEdit* caixaPreco = caixaPrecoVigente();
        const auto preco = numeroDigitado(caixaPreco, regraPrecoFicha(caixaPreco));
        if (!preco) return;
        if (app_.item(90) == QLatin1String("S") &&
            !d.ask(QStringLiteral("Adiciona ") + descricao +
                       QStringLiteral(" para imprimir o cartaz?"),
                   titulo, Dialogs::Icon::None))
            return;
        auto* linha = new QListWidgetItem(linhaListaCartaz(
            descricao, Text1[0]->text(), Text1[1]->text(), preco->dinheiro, QString()));
        linha->setData(kPapelCodigoCartaz, Text1[0]->text().trimmed());
        List_etiq->addItem(linha);
        Command27[1]->setText(QString::number(List_etiq->count()));
        if (List_etiq->count() < kMaximoFila) return;
    }
    imprimirFilaCartaz();
}

void pproduto::imprimirFilaCartaz() {
    // An empty queue has no poster to print.
    if (List_etiq->count() == 0) return;
    // A number of the settings grid refused keeps the queue for another try.
    if (!gradeCartazAceita(app_.dialogs(), *GRID_CARTAZ)) return;
    std::vector<QString> codigos;
    for (int i = 0; i < List_etiq->count(); ++i)
        codigos.push_back(List_etiq->item(i)->data(kPapelCodigoCartaz).toString());
    // A print that failed keeps the queue for another try.
    if (!etiquetas_.imprimirCartazes(codigos, valoresGradeCartaz(*GRID_CARTAZ))) return;
    Command27[1]->setText(QString());
    List_etiq->clear();
}

} // namespace kv
