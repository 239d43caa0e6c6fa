#include "labels/janelas_etiquetas.h"
#include "labels/servico_etiquetas.h"
#include "platform/aplicacao.h"
#include "platform/process.h"
#include "setup/programa.h"
#include "startup/app.h"
#include "startup/idioma.h"
#include "startup/startup.h"

#include <QSysInfo>
#include <clocale>
#include <exception>

namespace {

// What throws outside event delivery (a destructor at shutdown, start-up itself) is logged
// before the program ends.
void registrarFimAbrupto() {
    if (const std::exception_ptr erro = std::current_exception()) {
        try {
            std::rethrow_exception(erro);
        } catch (const std::exception& e) {
            kv::registrarErroSemJanela(QStringLiteral("encerramento"), QString::fromUtf8(e.what()));
        } catch (...) {
            kv::registrarErroSemJanela(QStringLiteral("encerramento"),
                                       QStringLiteral("erro desconhecido"));
        }
    }
    std::abort();
}

int executar(kv::Aplicacao& qapp) {
    kv::SystemProcessRunner processos;
    kv::App app(kv::Paths::fromEnvironment(), std::make_unique<kv::QtDialogs>(),
                std::make_unique<kv::SystemClock>());
    kv::EtiquetasKavron etiquetas(app);
    kv::montarPrograma(app, processos, etiquetas);
    // From here on an error in a window's handler is shown and logged, and the program goes on.
    qapp.definirGuarda(kv::guardaDoPrograma(app));
    struct SemGuarda {
        kv::Aplicacao& qapp;
        ~SemGuarda() { qapp.definirGuarda({}); }
    } semGuarda{qapp};

    // The launcher writes the operator's identifier and one more character as the arguments.
    const QString linha = QApplication::arguments().mid(1).join(QLatin1Char(' '));
    const kv::JanelaInicial inicial = kv::Main(app, linha, QSysInfo::machineHostName());
    if (inicial == kv::JanelaInicial::Encerrar) return 1;
    // A store made before the label layouts were kept gets them now.
    kv::prepararLayoutsEtiquetas(app);
    app.windows().show(inicial == kv::JanelaInicial::Financeiro ? QStringLiteral("financ")
                                                                : QStringLiteral("Estoque"));
    return QApplication::exec();
}

} // namespace

int main(int argc, char** argv) {
    std::set_terminate(registrarFimAbrupto);
    kv::Aplicacao qapp(argc, argv);
    QApplication::setApplicationName(QStringLiteral("KAVRON"));
    // Numbers are written with "." whatever the desktop's language.
    std::setlocale(LC_NUMERIC, "C");
    kv::usarPortugues(qapp);
    try {
        return executar(qapp);
    } catch (const std::exception& e) {
        kv::registrarErroSemJanela(QStringLiteral("KAVRON"), QString::fromUtf8(e.what()));
        return 1;
    }
}
