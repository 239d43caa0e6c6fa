#pragma once

#include "startup/audit.h"
#include "support/test_store.h"

#include <QFile>
#include <QStringList>
#include <QWidget>

namespace kv::test {

// The action texts of the store's audit file of today (by its clock), in order.
inline QStringList textosAuditoria(TestStore& store) {
    QFile f(store.data(nomeArquivoAuditoria(store.clock().today())));
    QStringList textos;
    if (!f.open(QIODevice::ReadOnly)) return textos;
    const QByteArray dados = f.readAll();
    for (qsizetype i = 0; i + kTamanhoRegistroAuditoria <= dados.size();
         i += kTamanhoRegistroAuditoria)
        textos << QString::fromLatin1(dados.mid(i + 40, 100)).trimmed();
    return textos;
}

// A stand-in window of the registry that counts how often it is shown.
class JanelaContada final : public QWidget {
public:
    explicit JanelaContada(int& vezes) : vezes_(vezes) {}

protected:
    void showEvent(QShowEvent*) override { ++vezes_; }

private:
    int& vezes_;
};

} // namespace kv::test
