// kavron-store [--demo] [--products N] [--servidor HOST[:PORT] --banco NOME --usuario USUARIO]
//              FOLDER
// kavron-store --mover --servidor HOST[:PORT] --banco NOME --usuario USUARIO FOLDER
// kavron-store --sales N [--mes MM/YYYY] FOLDER
// Makes a new store in FOLDER: its data folder "DADOS" with empty databases, the default
// configuration and operators 1 and 2; --demo adds the demo catalogue and DF-e documents (a
// monitor folder in FOLDER, named by "C:\tvl\acbr_path.DAD" under KAVRON_DRIVE_C), --products N
// sets how many products it holds (and implies --demo). With --servidor the shared databases live
// on that PostgreSQL server (the password comes from ~/.pgpass or PGPASSFILE). --mover moves the
// one-machine store in FOLDER onto the server instead. The demo holds the checkouts' sales of the
// three months before its day, of the point-of-sale kind its configuration items 43, 113 and 115
// name. --sales N writes into the existing store in FOLDER one month (--mes, by default the
// previous one) of N checkout events, "dados\MMYY.MDB" made afresh in one streamed transaction,
// for the benchmarks; a month another program is writing is refused.
#include "analysis/logs_mes.h"
#include "gerador/gerador_vendas.h"
#include "gerador/reclamacoes.h"
#include "platform/db.h"
#include "platform/files.h"
#include "setup/bancada_demo.h"
#include "setup/contas_antigas_demo.h"
#include "setup/contas_receber_demo.h"
#include "setup/cotacoes_demo.h"
#include "setup/dfe_demo.h"
#include "setup/estoque_demo.h"
#include "setup/financeiro_demo.h"
#include "setup/fotos_estoque_demo.h"
#include "setup/loja.h"
#include "setup/mudanca.h"
#include "setup/notas_demo.h"
#include "setup/operacional_demo.h"
#include "setup/pessoal_demo.h"
#include "setup/pos_demo.h"
#include "setup/precos_demo.h"
#include "setup/registros_demo.h"
#include "setup/saidas_demo.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTextStream>
#include <clocale>

namespace {

int uso(QTextStream& err) {
    err << "uso: kavron-store [--demo] [--products N] [--servidor SERVIDOR[:PORTA] --banco BANCO "
           "--usuario USUARIO] PASTA\n"
           "     kavron-store --mover --servidor SERVIDOR[:PORTA] --banco BANCO --usuario "
           "USUARIO PASTA\n"
           "     kavron-store --sales N [--mes MM/AAAA] PASTA\n";
    return 2;
}

// "host", "host:5433", "/run/postgresql:5433" (a socket folder).
bool lerServidor(const QString& texto, kv::ServidorBanco& servidor) {
    const qsizetype doisPontos = texto.lastIndexOf(QLatin1Char(':'));
    servidor.servidor = texto;
    if (doisPontos < 0) return !texto.isEmpty();
    bool ok = false;
    const int porta = texto.mid(doisPontos + 1).toInt(&ok);
    if (!ok || porta < 1 || porta > 65535) return false;
    servidor.servidor = texto.left(doisPontos);
    servidor.porta = porta;
    return !servidor.servidor.isEmpty();
}

// One month of `eventos` checkout events for the store in `pasta`, its products and kind.
int gerarMes(const QString& pasta, qint64 eventos, const QDate& mes, QTextStream& out,
             QTextStream& err) {
    namespace g = kv::gerador;
    QElapsedTimer relogio;
    relogio.start();
    const kv::Paths caminhos(QDir(pasta).absolutePath(), kv::Paths::fromEnvironment().driveCRoot());
    QString erro;
    try {
        kv::Database mercado;
        if (!mercado.openShared(caminhos.data(QStringLiteral("MERCADO.mdb"))))
            throw kv::DbError(mercado.lastError());
        const QList<g::ProdutoVenda> produtos = g::catalogoVendas(mercado);
        const QString arquivo = kv::caminhoMesLogs(caminhos, kv::mesAnoArquivo(mes));
        // Seeded by the month: the same command writes the same rows.
        if (!g::gerarMesLogs(arquivo, mes, eventos, produtos, g::tipoPdvDaLoja(caminhos),
                             mes.year() * 100 + mes.month(), &erro))
            throw kv::DbError(erro);
        const qint64 ms = std::max<qint64>(1, relogio.elapsed());
        out << eventos << " eventos gravados em " << QDir::toNativeSeparators(arquivo) << " (" << ms
            << " ms, " << eventos * 1000 / ms << " por segundo)\n";
        return 0;
    } catch (const std::exception& e) {
        err << e.what() << "\n";
        return 1;
    }
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    QTextStream out(stdout);
    QTextStream err(stderr);

    kv::OpcoesLoja opcoes;
    opcoes.driveC = kv::Paths::fromEnvironment().driveCRoot();
    kv::ServidorBanco servidor;
    bool comServidor = false;
    bool mover = false;
    qint64 eventos = 0;
    QDate mes = QDate::currentDate().addMonths(-1);
    QString pasta;
    const QStringList args = QCoreApplication::arguments().mid(1);
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args.at(i);
        const bool temValor = i + 1 < args.size();
        if (a == QLatin1String("--demo")) {
            opcoes.demo = true;
        } else if (a == QLatin1String("--products")) {
            bool ok = false;
            const int n = temValor ? args.at(++i).toInt(&ok) : 0;
            if (!ok || n < 1 || n > 1000000) return uso(err);
            opcoes.demo = true;
            opcoes.produtos = n;
        } else if (a == QLatin1String("--sales")) {
            bool ok = false;
            eventos = temValor ? args.at(++i).toLongLong(&ok) : 0;
            if (!ok || eventos < 1) return uso(err);
        } else if (a == QLatin1String("--mes")) {
            mes = temValor ? QDate::fromString(QStringLiteral("01/") + args.at(++i),
                                               QStringLiteral("dd/MM/yyyy"))
                           : QDate();
            if (!mes.isValid()) return uso(err);
        } else if (a == QLatin1String("--mover")) {
            mover = true;
        } else if (a == QLatin1String("--servidor")) {
            if (!temValor || !lerServidor(args.at(++i), servidor)) return uso(err);
            comServidor = true;
        } else if (a == QLatin1String("--banco")) {
            if (!temValor) return uso(err);
            servidor.banco = args.at(++i);
        } else if (a == QLatin1String("--usuario")) {
            if (!temValor) return uso(err);
            servidor.usuario = args.at(++i);
        } else if (a.startsWith(QLatin1Char('-')) || !pasta.isEmpty()) {
            return uso(err);
        } else {
            pasta = a;
        }
    }
    const bool servidorCompleto =
        comServidor && !servidor.banco.isEmpty() && !servidor.usuario.isEmpty();
    const bool servidorParcial =
        comServidor || !servidor.banco.isEmpty() || !servidor.usuario.isEmpty();
    if (pasta.isEmpty() || (servidorParcial && !servidorCompleto) || (mover && !comServidor) ||
        (mover && opcoes.demo) || (eventos > 0 && (servidorParcial || mover || opcoes.demo)))
        return uso(err);
    if (eventos > 0) return gerarMes(pasta, eventos, QDate(mes.year(), mes.month(), 1), out, err);

    QElapsedTimer relogio;
    relogio.start();
    QString erro;
    const QString caminho = QDir::toNativeSeparators(QDir(pasta).absolutePath());
    if (mover) {
        kv::ResultadoMudanca resultado;
        if (!kv::moverLojaParaServidor(pasta, servidor, &erro, &resultado)) {
            err << erro << "\n";
            return 1;
        }
        out << "Loja de " << caminho << " movida para o servidor "
            << kv::descreverServidor(servidor) << ": " << resultado.tabelas << " tabelas, "
            << resultado.linhas << " linhas conferidas (" << relogio.elapsed() << " ms)\n";
        return 0;
    }

    if (!QDir().mkpath(pasta)) {
        err << "Não foi possível criar a pasta " << QDir::toNativeSeparators(pasta) << "\n";
        return 1;
    }
    if (comServidor) opcoes.servidor = servidor;
    if (!kv::criarLoja(pasta, opcoes, &erro)) {
        err << erro << "\n";
        return 1;
    }
    // The demo's DF-e documents and the monitor folder that reads them, for this user's drive C:,
    // its finance, its purchases, what the product record's workbench tabs work on, its counts, its
    // orders and outgoing notes, what its checkouts leave besides their sales, its prices and
    // quotations, its daily stock snapshots and minimum quantities, and the products its
    // customers asked for at the checkouts.
    const kv::Paths caminhos(QDir(pasta).absolutePath(), kv::Paths::fromEnvironment().driveCRoot());
    if (opcoes.demo &&
        (!kv::criarDfeDemo(caminhos, opcoes.hoje, &erro) ||
         !kv::criarFinanceiroDemo(caminhos, opcoes.hoje, &erro) ||
         !kv::criarOperacionalDemo(caminhos, opcoes.hoje, &erro) ||
         !kv::criarComprasAntigasDemo(caminhos, opcoes.hoje, &erro) ||
         !kv::criarNotasDemo(caminhos, opcoes.hoje, &erro) ||
         !kv::criarBancadaDemo(caminhos, opcoes.hoje, &erro) ||
         !kv::criarContagensDemo(caminhos, opcoes.hoje, &erro) ||
         !kv::criarContasAntigasDemo(caminhos, opcoes.hoje, &erro) ||
         !kv::criarSaidasDemo(caminhos, opcoes.hoje, &erro) ||
         !kv::criarPosDemo(caminhos, opcoes.hoje, &erro) ||
         !kv::gerador::gerarVendasDemo(caminhos, opcoes.hoje, &erro) ||
         !kv::criarRegistrosDemo(caminhos, opcoes.hoje, &erro) ||
         !kv::criarPrecosDemo(caminhos, opcoes.hoje, &erro) ||
         !kv::criarCotacoesDemo(caminhos, opcoes.hoje, &erro) ||
         !kv::criarFotosEstoqueDemo(caminhos, opcoes.hoje, &erro) ||
         !kv::calcularQuantidadesMinimasDemo(caminhos, opcoes.hoje, &erro) ||
         !kv::criarChequesPessoalDemo(caminhos, opcoes.hoje, &erro) ||
         !kv::criarContasReceberDemo(caminhos, opcoes.hoje, &erro) ||
         kv::gerador::gerarReclamacoesDemo(caminhos.data(QStringLiteral("reclamacao.mdb")),
                                           opcoes.hoje, &erro) < 0)) {
        err << erro << "\n";
        return 1;
    }
    out << "Loja criada em " << caminho;
    if (comServidor) out << " no servidor " << kv::descreverServidor(servidor);
    if (opcoes.demo) out << " com " << opcoes.produtos << " produtos de demonstração";
    out << " (" << relogio.elapsed() << " ms)\n";
    return 0;
}
