#pragma once

#include "startup/app.h"
#include "support/scripted_dialogs.h"

#include <QTemporaryDir>
#include <memory>

namespace kv::test {

// A temporary store: a program folder with its data folder "DADOS", a drive-C root beside it,
// and an App over them with scripted dialogs and a manual clock.
class TestStore {
public:
    // underDriveC: the program folder lies under the drive-C root ("started from drive C:").
    explicit TestStore(bool underDriveC = true,
                       QDateTime now = QDateTime(QDate(2026, 3, 10), QTime(9, 30)));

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

private:
    QTemporaryDir dir_;
    QString program_;
    QString driveC_;
    QDateTime now_;
    std::unique_ptr<App> app_;
    ScriptedDialogs* dialogs_ = nullptr;
    ManualClock* clock_ = nullptr;
};

} // namespace kv::test
