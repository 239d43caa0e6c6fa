/*
 * Starts the program on a demo store whose printers and label ports are files in the store's
 * folder. Preparation runs in a fixed order: store, printers and reports, ports file, label
 * service, window registration, then the start routine. The first step found to have failed ends
 * it with a reason. A separate helper opens a window after running its menu entry's preparation.
 */
#include "support/programa_demo.h"

#include "platform/printers.h"
#include "platform/relatorio.h"
#include "setup/programa.h"
#include "startup/menus.h"
#include "startup/startup.h"

#include <QFile>

namespace kv::test {

bool ProgramaDemo::preparar(QString* erro) {
    OpcoesLoja opcoes;
    opcoes.demo = true;
    opcoes.produtos = 300;
    opcoes.hoje = QDate(2026, 3, 10);
    opcoes.driveC = store_.driveC();
    if (!store_.criarLoja(opcoes, erro)) return false;
    App& a = app();
    const QString pdf = store_.programFolder() + QStringLiteral("/impresso.pdf");
    a.usarImpressoras(std::make_unique<Impressoras>(QStringList{pdf}, pdf));
    a.usarRelatorios(
        std::make_unique<RelatoriosQt>(a.impressoras(), store_.programFolder() + "/PDF"));
    QFile portas(a.paths().resolve(QStringLiteral("C:\\TVL\\PORTAS.INI")));
    if (!portas.open(QIODevice::WriteOnly)) {
        *erro = portas.errorString();
        return false;
    }
    portas.write("[PORTAS]\r\n");
    // The port name fills both places of %1, giving a line such as LPT1=<folder>/porta-LPT1.
    for (const char* porta : {"LPT1", "LPT2", "COM1", "COM2", "COM3", "COM4"})
        portas.write(QStringLiteral("%1=%2/porta-%1\r\n")
                         .arg(QLatin1String(porta), store_.programFolder())
                         .toUtf8());
    portas.close();
    // The service is a member because registration takes it by reference; it must exist before
    // that call and outlive it.
    etiquetas_ = std::make_unique<EtiquetasKavron>(a);
    montarPrograma(a, processos_, *etiquetas_);
    if (Main(a, QStringLiteral("1x"), QStringLiteral("PC")) == JanelaInicial::Encerrar) {
        *erro = dialogos().texts().join(QLatin1Char('|'));
        return false;
    }
    return true;
}

namespace {

// The stock menu is searched before the finance one, so a window listed in both yields its stock
// entry; null means neither has it.
const ItemMenu* entradaDoMenu(const QString& nome) {
    for (const auto* menu : {&menuEstoque(), &menuFinanceiro()})
        for (const ItemMenu& item : *menu)
            if (item.janela == nome) return &item;
    return nullptr;
}

} // namespace

void mostrarComoOMenu(App& app, const QString& nome) {
    const ItemMenu* item = entradaDoMenu(nome);
    if (item && item->antes) item->antes(app);
    app.windows().show(nome);
    if (QWidget* w = app.windows().loaded(nome)) w->setWindowModality(Qt::NonModal);
}

} // namespace kv::test
