/*
 * Parses a sales file into records for tests, stopping at the first fault. lerVendasYanco checks
 * the line ends and hands each decoded line to lerRegistro, which fills the record by its type and
 * returns the fault's text, empty when there is none. The caller puts file and line number before
 * that text.
 */
#include "support/vendas_yanco_teste.h"

#include "platform/files.h"

#include <QDate>
#include <QFile>
#include <QRegularExpression>

namespace kv::test {

namespace {

bool numero(const QString& texto) {
    static const QRegularExpression re(QStringLiteral("^-?\\d+(\\.\\d+)?$"));
    return re.match(texto).hasMatch();
}

bool digitos(const QString& texto) {
    static const QRegularExpression re(QStringLiteral("^\\d+$"));
    return re.match(texto).hasMatch();
}

QString lerRegistro(const QString& texto, RegistroYanco& r) {
    r.tipo = texto.left(3);
    if (!digitos(r.tipo) || r.tipo.size() != 3) return QStringLiteral("no record type");
    if (r.tipo == QLatin1String("062")) {
        // The character after the type is skipped unread: "062,789,1.50,2" gives code 789, price
        // 1.50 and quantity 2.
        const QStringList campos = texto.mid(4).split(QLatin1Char(','));
        if (campos.size() != 3) return QStringLiteral("an item needs code, price and quantity");
        if (!digitos(campos[0]) || campos[0].size() > 12) return QStringLiteral("bad code");
        if (!numero(campos[1]) || !numero(campos[2])) return QStringLiteral("bad number");
        r.codigo = campos[0];
        r.preco = Money::readNumber(campos[1]);
        r.quantidade = campos[2].toDouble();
    } else if (r.tipo == QLatin1String("254") || r.tipo == QLatin1String("500")) {
        // The date, the last field read, takes indexes 31 to 36, so 37 characters keep every mid()
        // below at full length.
        if (texto.size() < 37) return QStringLiteral("end of coupon too short");
        r.cupom = texto.mid(9, 4);
        r.caixa = texto.mid(24, 1);
        r.ddmmyy = texto.mid(31, 6);
        if (!digitos(r.cupom)) return QStringLiteral("bad coupon number");
        if (r.caixa.trimmed().isEmpty()) return QStringLiteral("no checkout");
        if (!QDate::fromString(r.ddmmyy, QStringLiteral("ddMMyy")).isValid())
            return QStringLiteral("bad sale date");
    }
    // Other three-digit types pass with only their type filled in.
    return {};
}

} // namespace

VendasYanco lerVendasYanco(const QString& caminho) {
    VendasYanco v;
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly)) {
        v.erro = caminho + QStringLiteral(": cannot be read");
        return v;
    }
    const QByteArray conteudo = f.readAll();
    // An empty file is no fault and gives no records; a fault set here keeps the loop from
    // running.
    if (!conteudo.isEmpty() && !conteudo.endsWith("\r\n"))
        v.erro = caminho + QStringLiteral(": the last line has no CR LF");
    QList<QByteArray> linhas = conteudo.split('\n');
    // split() returns at least one element, even for an empty file, so there is one to remove.
    linhas.removeLast(); // after the last line end
    for (int i = 0; i < linhas.size() && v.erro.isEmpty(); ++i) {
        const QString onde =
            caminho + QLatin1Char(':') + QString::number(i + 1) + QStringLiteral(": ");
        QByteArray linha = linhas[i];
        if (!linha.endsWith('\r') || linha.count('\r') != 1) {
            v.erro = onde + QStringLiteral("not ended by CR LF");
            break;
        }
        linha.chop(1);
        RegistroYanco r;
        r.linha = i + 1;
        const QString falha = lerRegistro(fromCp1252(linha), r);
        if (!falha.isEmpty()) v.erro = onde + falha;
        // A faulty record is kept too, with the fields read before its fault; the loop condition
        // then ends the reading.
        v.registros << r;
    }
    return v;
}

} // namespace kv::test
