/*
 * Reads the report file whole and picks one of two line splitters by how its text begins. Both
 * append to a list that already holds the path and the blank row, so every early return still
 * leaves those two rows.
 */
#include "pos/relatorio_x.h"

#include "platform/files.h"

#include <QFile>
#include <QRegularExpression>

namespace kv {

namespace {

bool semTexto(const QString& linha) {
    const QString t = linha.trimmed();
    return t == QLatin1String("<c>") || t == QLatin1String("</corte_total>");
}

void lerMarcado(const QString& conteudo, QStringList& linhas) {
    // "\r\n" is tried first, so that a CR LF pair counts as one line end and not as two.
    static const QRegularExpression fimDeLinha(QStringLiteral("\r\n|\r|\n"));
    QStringList texto = conteudo.split(fimDeLinha);
    // The line end after the last line opens no line of its own.
    if (!texto.isEmpty() && texto.constLast().isEmpty()) texto.removeLast();
    for (const QString& linha : std::as_const(texto)) {
        if (semTexto(linha)) continue;
        const qsizetype fim = linha.indexOf(QLatin1Char('>'));
        linhas << (fim < 0 ? linha : linha.mid(fim + 1));
    }
}

void lerPorLf(const QString& conteudo, QStringList& linhas) {
    // Without a CR, indexOf gives -1 and left(-1) keeps the whole text. "A\nB\n\rC" gives the rows
    // "A" and "B".
    const QString primeira = conteudo.left(conteudo.indexOf(QLatin1Char('\r')));
    if (!primeira.contains(QLatin1Char('\n'))) return;
    QStringList texto = primeira.split(QLatin1Char('\n'));
    if (texto.constLast().isEmpty()) texto.removeLast();
    linhas << texto;
}

} // namespace

QStringList linhasRelatorioX(const QString& caminho) {
    QStringList linhas{caminho, QString()};
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly)) return linhas;
    const QString conteudo = fromCp1252(f.readAll());
    if (conteudo.startsWith(QLatin1Char('<')) || conteudo.startsWith(QLatin1String("   ")))
        lerMarcado(conteudo, linhas);
    else
        lerPorLf(conteudo, linhas);
    return linhas;
}

} // namespace kv
