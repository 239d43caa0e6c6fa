#pragma once

#include "setup/loja.h"
#include "startup/app.h"
#include "support/scripted_dialogs.h"
#include "support/servidor_teste.h"

#include <QTemporaryDir>
#include <initializer_list>
#include <memory>

namespace kv::test {

// Where a test store keeps its shared databases.
enum class Bancos {
    DaExecucao, // on the test server when the run has one (KAVRON_TEST_PG), else SQLite files
    Arquivos,   // SQLite files in any run
};

// A temporary store: a program folder with its data folder "DADOS", a drive-C root beside it,
// and an App over them with scripted dialogs and a manual clock. In a run with a test server
// the data folder holds a connection file to a database of its own on that server.
class TestStore {
public:
    // underDriveC: the program folder lies under the drive-C root ("started from drive C:").
    explicit TestStore(bool underDriveC = true,
                       QDateTime now = QDateTime(QDate(2026, 3, 10), QTime(9, 30)),
                       Bancos bancos = Bancos::DaExecucao);
    explicit TestStore(Bancos bancos)
        : TestStore(true, QDateTime(QDate(2026, 3, 10), QTime(9, 30)), bancos) {}
    ~TestStore();

    QString programFolder() const { return program_; }
    QString driveC() const { return driveC_; }
    QString dataFolder() const { return program_ + QStringLiteral("/DADOS"); }
    QString data(const QString& name) const { return dataFolder() + QLatin1Char('/') + name; }

    // The App over the folders, built on first use.
    App& app();
    // Builds the App afresh (the previous one is destroyed first), as a new start of the program.
    App& newApp();
    ScriptedDialogs& dialogs() { return *dialogs_; }
    ManualClock& clock() { return *clock_; }
    // The server database of the store; nothing when it keeps SQLite files.
    const BancoNoServidor* servidor() const { return servidor_.get(); }

    // The store's databases as criarLoja(programFolder(), opcoes) makes them. On the server, a
    // store made with the same options earlier in this process is copied instead of made again.
    bool criarLoja(const OpcoesLoja& opcoes, QString* erro = nullptr);
    // The store as criarLoja makes it, its main database then open in app().mercado(); the
    // overload without options makes a store without demo data on the clock's day.
    bool abrirLoja(const OpcoesLoja& opcoes, QString* erro = nullptr);
    bool abrirLoja(QString* erro = nullptr);
    // A main database made afresh with only the tables of `esquemas`, open in app().mercado().
    bool abrirMercadoVazio(std::initializer_list<void (*)(Database&)> esquemas);
    // The configuration database open in app().configuracao() and its items read into the run
    // state, as start-up reads them.
    bool carregarConfiguracao();
    // Operator 1 signed in as the manager: "1<GERENTE>" + `direitos` as its code and name,
    // level 2, and 150 blank configuration items.
    void entrarComoGerente(const QString& direitos = QStringLiteral("11111111"));

private:
    QTemporaryDir dir_;
    std::unique_ptr<BancoNoServidor> servidor_;
    QString program_;
    QString driveC_;
    QDateTime now_;
    std::unique_ptr<App> app_;
    ScriptedDialogs* dialogs_ = nullptr;
    ManualClock* clock_ = nullptr;
};

} // namespace kv::test
