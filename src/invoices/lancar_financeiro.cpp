#include "invoices/lancar_financeiro.h"

#include "common/periodo.h"
#include "platform/money.h"
#include "platform/numero_digitado.h"
#include "startup/app.h"
#include "startup/log_financeiro.h"

#include <QComboBox>
#include <QLineEdit>

namespace kv {

namespace {

const QString kContasPagar = QStringLiteral("Form_contas_pagar");
const QString kRotina = QStringLiteral("Preencher_campos");

// "###0.00": no thousands separator, two decimals; an empty total stays empty. The typed
// windows hand over the total as typed ("105,50"): read as the operator meant it; a text that
// does not read leaves the field for the operator rather than another amount.
QString valorDaNota(const QString& total) {
    const QString t = total.trimmed();
    if (t.isEmpty()) return QString();
    const NumeroDigitado n = lerNumeroDigitado(t, {QStringLiteral("Valor"), TipoNumero::Dinheiro});
    return n.ok() ? n.dinheiro.toString(2) : QString();
}

} // namespace

void Lancar_financeiro(App& app, const NotaParaFinanceiro& nota) {
    RunState& s = app.state;
    s.modo_contas_pagar = -1;
    // The payables window is a later subsystem's: reached through the registry, its routines
    // by name and its fields by their names. It loads afresh, so on payables.
    app.windows().unload(kContasPagar);
    QWidget* contas = app.windows().window(kContasPagar);
    auto campo = [contas](int i) {
        return contas ? contas->findChild<QLineEdit*>(QStringLiteral("Text1(%1)").arg(i)) : nullptr;
    };
    if (!contas || !QMetaObject::invokeMethod(contas, "Listar_Fornecedor") || !campo(0) ||
        !campo(6)) {
        gravar_log_financeiro(app,
                              QStringLiteral("A janela de contas a pagar não está disponível."),
                              kRotina, nota.janela);
        return;
    }
    const QString numero = nota.numero.trimmed();
    campo(0)->setText(numero);
    campo(1)->setText(dataNaTela(app.clock().today()));
    campo(2)->setText(QStringLiteral("Entrada Nfe ") + numero);
    campo(4)->setText(valorDaNota(nota.total));
    campo(5)->clear();
    campo(6)->clear();
    QMetaObject::invokeMethod(contas, "selecionarFornecedor", Q_ARG(QString, nota.cnpj));
    s.nota_para_contas_pagar = QStringLiteral("-1");
    s.modo_contas_pagar = -1;
    app.windows().showModal(kContasPagar);
    s.nota_para_contas_pagar = QStringLiteral("0");
}

} // namespace kv
