/*
 * Lays out a temporary store on disk and, when the run has a test server, gives it a database
 * there. The folders are fixed at construction, while the App over them is built by the first
 * app() call and replaced by newApp(). criarLoja makes the databases or copies a kept store, and
 * abrirLoja then opens the main one. dialogs() and clock() point into the current App, so app()
 * must have been called before them.
 */
#include "support/test_store.h"

#include "startup/repairs.h"

#include <QDir>
#include <QSqlQuery>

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
    // The App goes while the folder and the server database it works on still exist.
    app_.reset();
}

bool TestStore::criarLoja(const OpcoesLoja& opcoes, QString* erro) {
    // A store whose options name a server of their own is made directly and is neither copied nor
    // kept.
    if (!servidor_ || opcoes.servidor) return kv::criarLoja(program_, opcoes, erro);
    // The key must hold what makes one store differ from another, or a test would get a copy made
    // with other options. Of the drive-C path only its being empty counts, since the temporary
    // path is new for each store.
    const QString modelo = QStringLiteral("%1|%2|%3|%4|%5")
                               .arg(opcoes.demo)
                               .arg(opcoes.produtos)
                               .arg(opcoes.hoje.toString(Qt::ISODate), opcoes.nomeLoja)
                               .arg(opcoes.driveC.isEmpty());
    // Copying puts a database of another name in place, so the connection file written by the
    // constructor must be written again.
    if (servidor_->copiarModelo(modelo))
        return gravarServidorBanco(dataFolder(), servidor_->servidor()) &&
               marcarContasFluxoCorrigidas(Paths(program_, driveC_), erro);
    if (!kv::criarLoja(program_, opcoes, erro)) return false;
    servidor_->guardarModelo(modelo);
    return true;
}

bool TestStore::abrirLoja(const OpcoesLoja& opcoes, QString* erro) {
    if (!criarLoja(opcoes, erro)) return false;
    if (app().mercado().openShared(data(QStringLiteral("MERCADO.mdb")))) return true;
    if (erro) *erro = app().mercado().lastError();
    return false;
}

bool TestStore::abrirLoja(QString* erro) {
    OpcoesLoja opcoes;
    opcoes.hoje = app().clock().today();
    return abrirLoja(opcoes, erro);
}

bool TestStore::abrirMercadoVazio(std::initializer_list<void (*)(Database&)> esquemas) {
    Database& db = app().mercado();
    if (!db.openShared(data(QStringLiteral("MERCADO.mdb")), Database::Open::Create)) return false;
    for (void (*criar)(Database&) : esquemas)
        criar(db);
    return true;
}

bool TestStore::carregarConfiguracao() {
    Database& cfg = app().configuracao();
    if (!cfg.openShared(data(QStringLiteral("CFGTVL20.MDB")))) return false;
    QStringList& itens = app().state.itens_configuracao;
    // Emptied first, so that a second call does not append the items again and shift their
    // positions.
    itens.clear();
    QSqlQuery q = cfg.query(QStringLiteral("SELECT VALOR FROM CONFIGURACAO ORDER BY ID"));
    while (q.next())
        itens << q.value(0).toString();
    return true;
}

void TestStore::entrarComoGerente(const QString& direitos) {
    RunState& s = app().state;
    s.codigo_operador = s.nome_operador = QStringLiteral("1<GERENTE>") + direitos;
    s.nivel_operador = 2;
    // Replaces items already loaded, so a test that needs the real ones calls
    // carregarConfiguracao() after this.
    s.itens_configuracao = QStringList(150, QString());
}

App& TestStore::app() {
    return app_ ? *app_ : newApp();
}

App& TestStore::newApp() {
    // The old App ends before another starts over the same folders; references to it, its dialogs
    // or its clock are invalid from here on.
    app_.reset();
    auto dialogs = std::make_unique<ScriptedDialogs>();
    auto clock = std::make_unique<ManualClock>(now_);
    // The plain pointers are taken before the App becomes the owner of both objects.
    dialogs_ = dialogs.get();
    clock_ = clock.get();
    app_ = std::make_unique<App>(Paths(program_, driveC_), std::move(dialogs), std::move(clock));
    return *app_;
}

} // namespace kv::test
