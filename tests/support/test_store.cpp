#include "support/test_store.h"

#include <QDir>

namespace kv::test {

TestStore::TestStore(bool underDriveC, QDateTime now, Bancos bancos) : now_(std::move(now)) {
    driveC_ = dir_.path() + QStringLiteral("/C");
    program_ = underDriveC ? driveC_ + QStringLiteral("/TORVALE")
                           : dir_.path() + QStringLiteral("/D/TORVALE");
    QDir().mkpath(program_ + QStringLiteral("/DADOS"));
    QDir().mkpath(driveC_ + QStringLiteral("/TVL"));
    QDir().mkpath(driveC_ + QStringLiteral("/TORVALE/DADOS"));
    if (bancos == Bancos::DaExecucao && servidorDeTeste()) {
        servidor_ = std::make_unique<BancoNoServidor>();
        gravarServidorBanco(dataFolder(), servidor_->servidor());
    }
}

TestStore::~TestStore() {
    app_.reset();
}

bool TestStore::criarLoja(const OpcoesLoja& opcoes, QString* erro) {
    if (!servidor_ || opcoes.servidor) return kv::criarLoja(program_, opcoes, erro);
    const QString modelo = QStringLiteral("%1|%2|%3|%4")
                               .arg(opcoes.demo)
                               .arg(opcoes.produtos)
                               .arg(opcoes.hoje.toString(Qt::ISODate), opcoes.nomeLoja);
    if (servidor_->copiarModelo(modelo)) return gravarServidorBanco(dataFolder(), servidor_->servidor());
    if (!kv::criarLoja(program_, opcoes, erro)) return false;
    servidor_->guardarModelo(modelo);
    return true;
}

App& TestStore::app() {
    return app_ ? *app_ : newApp();
}

App& TestStore::newApp() {
    app_.reset();
    auto dialogs = std::make_unique<ScriptedDialogs>();
    auto clock = std::make_unique<ManualClock>(now_);
    dialogs_ = dialogs.get();
    clock_ = clock.get();
    app_ = std::make_unique<App>(Paths(program_, driveC_), std::move(dialogs), std::move(clock));
    return *app_;
}

} // namespace kv::test
