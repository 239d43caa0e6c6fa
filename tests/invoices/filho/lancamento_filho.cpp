// Posts a large XML invoice on a store folder, printing a line per item written, for the tests
// that kill a posting half-way or run two at once.
//   lancamento_filho <program folder> <items> <access key> [--passo]
// With --passo it waits for a line on its input after each item, so that a test can kill it
// at a chosen item.
// Exit code 0: posted; 3: refused as posted already; 1: failed; 2: bad arguments.

#include "invoices/lancamento.h"
#include "invoices/lancamento_teste.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "startup/app.h"
#include "support/scripted_dialogs.h"

#include <QCoreApplication>
#include <cstdio>
#include <cstdlib>
#include <memory>

int main(int argc, char** argv) {
    QCoreApplication qapp(argc, argv);
    const QStringList args = qapp.arguments();
    if (args.size() < 4) return 2;
    const bool passo = args.size() > 4 && args.at(4) == QLatin1String("--passo");
    const QString pasta = args.at(1);
    kv::App app(kv::Paths(pasta, pasta + QStringLiteral("/C")),
                std::make_unique<kv::test::ScriptedDialogs>(), std::make_unique<kv::SystemClock>());
    if (!app.mercado().openShared(app.paths().data(QStringLiteral("MERCADO.mdb")))) return 1;
    app.state.codigo_operador = app.state.nome_operador = QStringLiteral("1<GERENTE>11111111");
    app.state.itens_configuracao = QStringList(150, QString());
    const kv::ResultadoLancamento r = kv::lancarNota(
        app, kv::test::notaDeCarga(args.at(2).toInt(), args.at(3)), QString(), [passo](int item) {
            std::printf("item %d\n", item);
            std::fflush(stdout);
            char linha[8];
            if (passo && !std::fgets(linha, sizeof linha, stdin)) std::exit(1);
        });
    std::printf("%s\n", r.ok ? "ok" : qPrintable(r.erro));
    return r.ok ? 0 : r.recusada ? 3 : 1;
}
