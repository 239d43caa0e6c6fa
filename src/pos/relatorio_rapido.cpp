/*
 * Keeps the quick report's checkout marks in a table and speaks the text-file protocol through
 * which a checkout's day is requested and answered. The installation drive read from the settings
 * file is the base of the exchange paths. A request is built by comandoLeitura() and parsed by
 * lerComandoLeitura(); sales are written by linhaResposta() and parsed by lerResposta(), whose
 * list totalMaquina() adds up. Each such pair shares one format, so a change on one side must be
 * made on the other. These functions only build and parse lines; writing and reading the exchange
 * files is left to the caller.
 */
#include "pos/relatorio_rapido.h"

#include "platform/db.h"
#include "platform/files.h"

#include <QFile>
#include <QRegularExpression>
#include <QSqlQuery>

namespace kv {

namespace {

constexpr int kTamanhoRegistroQrv = 10;

const QString kDataComando = QStringLiteral("ddMMyyyy");

} // namespace

std::optional<QString> lerRaizInstalacao(const Paths& paths) {
    QFile f(paths.resolve(QStringLiteral("C:\\TVL\\CONFIG.QRV")));
    if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
    // Skips two records of 10 bytes and takes bytes 20 to 29. A shorter file gives an empty array
    // here, which the next test turns into nothing. Only the first character counts, so a record
    // starting with "d" gives "D:\".
    const QByteArray registro =
        f.readAll().mid(2 * kTamanhoRegistroQrv, kTamanhoRegistroQrv).trimmed();
    if (registro.isEmpty() || !QChar::fromLatin1(registro.at(0)).isLetter()) return std::nullopt;
    return QString(QChar::fromLatin1(registro.at(0)).toUpper()) + QStringLiteral(":\\");
}

QList<bool> lerMarcasMaquinas(Database& db) {
    // The rows are made here because gravarMarcaMaquina() only updates. ON CONFLICT lets two
    // stations fill the empty table at the same time without one failing on the other's rows.
    if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM FASTRELMAQUINAS")).toInt() == 0) {
        Transaction t(db);
        QSqlQuery inserir = db.prepare(
            QStringLiteral("INSERT INTO FASTRELMAQUINAS (SEQUENCIA, MAQUINA) VALUES (?, '') "
                           "ON CONFLICT (SEQUENCIA) DO NOTHING"));
        for (int n = 1; n <= kMaquinasRelatorioRapido; ++n) {
            inserir.bindValue(0, n);
            runPrepared(inserir);
        }
        t.commit();
    }
    QList<bool> marcas(kMaquinasRelatorioRapido, false);
    QSqlQuery q = db.query(
        QStringLiteral(
            "SELECT SEQUENCIA, MAQUINA FROM FASTRELMAQUINAS WHERE SEQUENCIA BETWEEN 1 AND ?"),
        {kMaquinasRelatorioRapido});
    while (proximaLinha(q))
        marcas[q.value(0).toInt() - 1] = q.value(1).toString().trimmed() == QLatin1String("1");
    return marcas;
}

void gravarMarcaMaquina(Database& db, int maquina, bool marcada) {
    if (db.execCount(QStringLiteral("UPDATE FASTRELMAQUINAS SET MAQUINA = ? WHERE SEQUENCIA = ?"),
                     {marcada ? QStringLiteral("1") : QStringLiteral("0"), maquina}) == 0)
        throw DbError(QStringLiteral("FASTRELMAQUINAS não tem a máquina %1").arg(maquina));
}

QString legendaMaquina(int maquina) {
    return QStringLiteral("Máquina %1").arg(maquina, 2, 10, QLatin1Char('0'));
}

TrocaVbdcom trocaVbdcom(const Paths& paths, const QString& raiz) {
    // `raiz` must end in a backslash, since the parts are simply joined: "D:\" gives
    // "D:\TORVALE\DADOS\".
    const QString dados = raiz + QStringLiteral("TORVALE\\DADOS\\");
    return {paths.resolve(dados), paths.resolve(dados + QStringLiteral("Y6000.CMD")),
            paths.resolve(dados + QStringLiteral("Y6000.STS")),
            paths.resolve(dados + QStringLiteral("FLASH.WRK")),
            paths.resolve(raiz + QStringLiteral("TORVALE\\VBDCOM3"))};
}

QStringList comandoLeitura(int maquina, const QDate& dia) {
    // Checkout 7 on 5 March 2024 becomes "007;05032024". The zero padding matters, because
    // lerComandoLeitura() accepts exactly three and eight digits.
    return {QString::fromLatin1(kComandoLeituraDia), QStringLiteral("%1;%2")
                                                         .arg(maquina, 3, 10, QLatin1Char('0'))
                                                         .arg(dia.toString(kDataComando))};
}

std::optional<PedidoLeitura> lerComandoLeitura(const QStringList& linhas) {
    static const QRegularExpression parametros(QStringLiteral("^(\\d{3});(\\d{8})$"));
    if (linhas.size() < 2 || linhas.at(0).trimmed() != QLatin1String(kComandoLeituraDia))
        return std::nullopt;
    const QRegularExpressionMatch m = parametros.match(linhas.at(1).trimmed());
    if (!m.hasMatch()) return std::nullopt;
    const QDate dia = QDate::fromString(m.captured(2), kDataComando);
    // Eight digits can still be no date: "31022024" passes the pattern and is turned away here.
    if (!dia.isValid()) return std::nullopt;
    return PedidoLeitura{m.captured(1).toInt(), dia};
}

QStringList statusConcluido() {
    return {QString::fromLatin1(kComandoLeituraDia), QStringLiteral("LEITURA CONCLUIDA 1")};
}

bool leituraConcluida(const QStringList& status) {
    // Only the last character of the state line is tested, so the wording before it may vary; a
    // status file with fewer than two lines counts as not finished.
    return status.size() >= 2 && status.at(1).trimmed().endsWith(QLatin1Char('1'));
}

QString linhaResposta(const VendaRapida& v) {
    return QStringLiteral("%1;%2;%3;%4")
        .arg(v.cupom)
        .arg(v.hora)
        .arg(v.itens)
        .arg(v.total.toString());
}

std::optional<QList<VendaRapida>> lerResposta(const QStringList& linhas, QString* erro) {
    // Items and total may be negative, but the total needs a point and exactly two decimals:
    // "12;09:30:00;3;15.90" is a sale, "12;09:30:00;3;15.9" is not.
    static const QRegularExpression venda(
        QStringLiteral("^(\\d+);(\\d{2}:\\d{2}:\\d{2});(-?\\d+);(-?\\d+\\.\\d{2})$"));
    QList<VendaRapida> vendas;
    for (const QString& linha : linhas) {
        // Blank lines are skipped, so an answer without sales gives an empty list, which differs
        // from the nothing returned for a faulty line.
        if (linha.trimmed().isEmpty()) continue;
        const QRegularExpressionMatch m = venda.match(linha.trimmed());
        if (!m.hasMatch()) {
            if (erro) *erro = linha;
            return std::nullopt;
        }
        vendas << VendaRapida{m.captured(1).toInt(), m.captured(2), m.captured(3).toInt(),
                              Money::readNumber(m.captured(4))};
    }
    return vendas;
}

TotalMaquina totalMaquina(int maquina, const QList<VendaRapida>& vendas) {
    // The customer count is the number of sales, one per answer line, whatever their items.
    TotalMaquina t{maquina, int(vendas.size()), 0, {}};
    for (const VendaRapida& v : vendas) {
        t.itens += v.itens;
        t.total += v.total;
    }
    return t;
}

} // namespace kv
