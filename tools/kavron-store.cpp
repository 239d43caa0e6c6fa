// kavron-store [--demo] [--products N] FOLDER
// Makes a new store in FOLDER: its data folder "DADOS" with empty databases, the default
// configuration and operators 1 and 2; --demo adds the demo catalogue, --products N sets how
// many products it holds (and implies --demo).
#include "setup/loja.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTextStream>
#include <clocale>

namespace {

int uso(QTextStream& err) {
    err << "uso: kavron-store [--demo] [--products N] PASTA\n";
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    QTextStream out(stdout);
    QTextStream err(stderr);

    kv::OpcoesLoja opcoes;
    QString pasta;
    const QStringList args = QCoreApplication::arguments().mid(1);
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args.at(i);
        if (a == QLatin1String("--demo")) {
            opcoes.demo = true;
        } else if (a == QLatin1String("--products")) {
            bool ok = false;
            const int n = i + 1 < args.size() ? args.at(++i).toInt(&ok) : 0;
            if (!ok || n < 1 || n > 1000000) return uso(err);
            opcoes.demo = true;
            opcoes.produtos = n;
        } else if (a.startsWith(QLatin1Char('-')) || !pasta.isEmpty()) {
            return uso(err);
        } else {
            pasta = a;
        }
    }
    if (pasta.isEmpty()) return uso(err);

    if (!QDir().mkpath(pasta)) {
        err << "Não foi possível criar a pasta " << QDir::toNativeSeparators(pasta) << "\n";
        return 1;
    }
    QElapsedTimer relogio;
    relogio.start();
    QString erro;
    if (!kv::criarLoja(pasta, opcoes, &erro)) {
        err << erro << "\n";
        return 1;
    }
    out << "Loja criada em " << QDir::toNativeSeparators(QDir(pasta).absolutePath());
    if (opcoes.demo) out << " com " << opcoes.produtos << " produtos de demonstração";
    out << " (" << relogio.elapsed() << " ms)\n";
    return 0;
}
