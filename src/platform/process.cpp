/*
 * Starts other programs detached and hands files and web addresses to the desktop's default
 * handler. Each call returns whether the start or hand-over worked, without waiting for the other
 * program to end.
 */
#include "platform/process.h"

#include "platform/ampulheta.h"
#include "platform/dialogs.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

namespace kv {

bool SystemProcessRunner::startDetached(const QString& program, const QStringList& args,
                                        const QString& workingFolder, QString* error) {
    QProcess process;
    process.setProgram(program);
    process.setArguments(args);
    process.setWorkingDirectory(workingFolder);
    // With the null device on all three streams, the started program neither reads this one's
    // input nor writes into its output.
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    if (process.startDetached()) return true;
    if (error) *error = process.errorString();
    return false;
}

bool SystemProcessRunner::openFile(const QString& path, QString* error) {
    // Checked first so that a missing file gets its own message, apart from having no program to
    // open it.
    if (!QFileInfo::exists(path)) {
        if (error) *error = QStringLiteral("Arquivo não encontrado: ") + path;
        return false;
    }
    if (QDesktopServices::openUrl(QUrl::fromLocalFile(path))) return true;
    if (error) *error = QStringLiteral("Nenhum programa abriu ") + path;
    return false;
}

bool abrirPaginaWeb(Dialogs& dialogs, const QString& endereco) {
    bool aberta = false;
    {
        // The inner block ends the hourglass before the warning box can appear.
        Ampulheta ampulheta;
        aberta = QDesktopServices::openUrl(QUrl(endereco));
    }
    if (!aberta) dialogs.warning(QStringLiteral("Não foi possível abrir a página ") + endereco);
    return aberta;
}

} // namespace kv
