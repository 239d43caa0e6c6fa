#include "platform/aplicacao.h"

#include "platform/digitacao.h"

#include <QDebug>
#include <exception>

namespace kv {

Aplicacao::Aplicacao(int& argc, char** argv) : QApplication(argc, argv) {}

Aplicacao::Guarda Aplicacao::definirGuarda(Guarda guarda) {
    std::swap(guarda, guarda_);
    return guarda;
}

Aplicacao* Aplicacao::instancia() {
    return dynamic_cast<Aplicacao*>(QCoreApplication::instance());
}

bool Aplicacao::notify(QObject* receptor, QEvent* evento) {
    try {
        if (antesDaAcao(receptor, evento)) return true;
        return QApplication::notify(receptor, evento);
    } catch (const std::exception& e) {
        falhou(receptor, QString::fromUtf8(e.what()));
    } catch (...) {
        falhou(receptor, QStringLiteral("erro desconhecido"));
    }
    return true;
}

void Aplicacao::falhou(QObject* receptor, const QString& erro) {
    // The guard shows a message, whose own events come back through here: when it throws too,
    // the first error is logged and nothing is thrown on into Qt.
    if (guarda_) {
        const Guarda guarda = guarda_;
        try {
            guarda(receptor, erro);
            return;
        } catch (...) {
        }
    }
    registrarErroSemJanela(receptor ? receptor->objectName() : QString(), erro);
}

void registrarErroSemJanela(const QString& onde, const QString& erro) {
    qCritical().noquote() << "KAVRON:" << onde << erro;
}

} // namespace kv
