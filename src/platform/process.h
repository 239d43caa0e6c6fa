#pragma once

#include <QString>
#include <QStringList>

namespace kv {

// Runs other programs and opens files with the desktop's default program. Programs always get
// an argument list, never a command line built from data. Windows hold it by reference so that
// tests run them against a recording double instead of starting anything.
class ProcessRunner {
public:
    virtual ~ProcessRunner() = default;

    // Starts program with args in workingFolder and does not wait for it. False (with the
    // reason in *error) when it could not be started.
    virtual bool startDetached(const QString& program, const QStringList& args,
                               const QString& workingFolder, QString* error) = 0;
    // Opens a file with the program the desktop associates with it.
    virtual bool openFile(const QString& path, QString* error) = 0;
};

class Dialogs;

// Opens a web page in the desktop's browser under the hourglass; tells the operator the address
// when it cannot. The program goes on with the operator's work either way.
bool abrirPaginaWeb(Dialogs& dialogs, const QString& endereco);

class SystemProcessRunner final : public ProcessRunner {
public:
    bool startDetached(const QString& program, const QStringList& args,
                       const QString& workingFolder, QString* error) override;
    bool openFile(const QString& path, QString* error) override;
};

} // namespace kv
