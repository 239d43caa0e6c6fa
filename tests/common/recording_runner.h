#pragma once

#include "platform/process.h"

#include <QList>

namespace kv::test {

// Starts nothing: records the programs it was asked to run and the files to open.
class RecordingRunner final : public ProcessRunner {
public:
    struct Run {
        QString program;
        QStringList args;
        QString folder;
    };

    bool startDetached(const QString& program, const QStringList& args,
                       const QString& workingFolder, QString* error) override {
        runs.push_back({program, args, workingFolder});
        if (fail && error) *error = QStringLiteral("falhou");
        return !fail;
    }
    bool openFile(const QString& path, QString* error) override {
        opened << path;
        if (fail && error) *error = QStringLiteral("falhou");
        return !fail;
    }

    QList<Run> runs;
    QStringList opened;
    bool fail = false;
};

} // namespace kv::test
