// Stands in for VBDCOM3, the suite's communication program: started in the suite's data folder
// ("TORVALE\DADOS" of the installation drive), it takes the command Y6000.CMD there, reads the
// asked checkout's day from the store's month sales file as the checkout recorded it, writes the
// answer FLASH.WRK (one line per sale: coupon, hour, items, total) and then the status Y6000.STS
// whose second line ends in "1", each under a temporary name first, so that the program never
// takes a half-written file. Then it ends, as the real program does after each command.
//
//   vbdcom3-standin --loja PROGRAM_FOLDER
//
// Exit code 0 after answering; 1, with the reason on standard error and no answer, when the
// command is not a day's reading or the month file cannot be read; 2 for a wrong command line.

#include "analysis/logs_mes.h"
#include "platform/db.h"
#include "platform/files.h"
#include "platform/money.h"
#include "pos/relatorio_rapido.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSqlQuery>
#include <QTextStream>

namespace {

int falhar(const QString& motivo) {
    QTextStream(stderr) << motivo << '\n';
    return 1;
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3 || args.at(1) != QLatin1String("--loja")) {
        QTextStream(stderr) << "uso: vbdcom3-standin --loja PASTA_DO_PROGRAMA\n";
        return 2;
    }
    const kv::Paths paths(args.at(2), args.at(2));
    const QString pasta = QDir::currentPath();

    bool lido = false;
    const QStringList comando =
        kv::readTextFile(kv::resolveCaseInsensitive(pasta + QStringLiteral("/Y6000.CMD")), &lido);
    if (!lido) return falhar(QStringLiteral("sem Y6000.CMD em ") + pasta);
    const std::optional<kv::PedidoLeitura> pedido = kv::lerComandoLeitura(comando);
    if (!pedido) return falhar(QStringLiteral("comando desconhecido: ") + comando.join('|'));

    QStringList resposta;
    const QString mes = kv::caminhoMesLogs(paths, kv::mesAnoArquivo(pedido->dia));
    // A month without sales file is a checkout that sold nothing yet.
    if (QFileInfo::exists(mes)) {
        kv::Database logs;
        QString erro;
        if (!kv::abrirMesLogs(logs, mes, &erro)) return falhar(mes + QStringLiteral(": ") + erro);
        try {
            // An item sold is a 62 row; its cancellation a 62 row with the total negated.
            QSqlQuery q =
                logs.query(QStringLiteral("SELECT numerodocupom, MIN(HORA), "
                                          "SUM(CASE WHEN TOTAL < 0 THEN -1 ELSE 1 END), SUM(TOTAL) "
                                          "FROM LOGS WHERE MAQUINA = ? AND DATA = ? AND "
                                          "CODIGODAOPERACAO = 62 GROUP BY numerodocupom "
                                          "ORDER BY numerodocupom"),
                           {pedido->maquina, pedido->dia.toString(Qt::ISODate)});
            while (kv::proximaLinha(q))
                resposta << kv::linhaResposta({q.value(0).toInt(), q.value(1).toString(),
                                               q.value(2).toInt(), kv::Money::fromDb(q.value(3))});
        } catch (const kv::DbError& e) {
            return falhar(mes + QStringLiteral(": ") + e.message());
        }
    }

    QString erro;
    if (!kv::writeTextFile(pasta + QStringLiteral("/FLASH.WRK"), resposta, &erro) ||
        !kv::writeTextFile(pasta + QStringLiteral("/Y6000.STS"), kv::statusConcluido(), &erro))
        return falhar(erro);
    QTextStream(stdout) << "máquina " << pedido->maquina << ": " << resposta.size() << " vendas\n";
    return 0;
}
