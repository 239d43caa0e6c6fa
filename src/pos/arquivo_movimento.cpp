#include "pos/arquivo_movimento.h"

#include "platform/archive.h"
#include "platform/db.h"
#include "platform/files.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace kv {

QDateTime ultimaAlteracao(const QString& caminho) {
    QDateTime t = QFileInfo(caminho).lastModified();
    const QFileInfo wal(caminho + QStringLiteral("-wal"));
    if (wal.isFile() && wal.lastModified() > t) t = wal.lastModified();
    return t;
}

std::optional<QDate> mesDigitado(const QString& texto) {
    static const QRegularExpression forma(QStringLiteral("^(\\d\\d)/(\\d\\d\\d\\d)$"));
    const QRegularExpressionMatch m = forma.match(texto.trimmed());
    if (!m.hasMatch()) return std::nullopt;
    const QDate dia(m.captured(2).toInt(), m.captured(1).toInt(), 1);
    if (!dia.isValid()) return std::nullopt;
    return dia;
}

QString nomeArquivoMovimento(const QString& pastaBackup, const QDate& dia) {
    return pastaBackup + QStringLiteral("M") + dia.toString(QStringLiteral("ddMMyy")) +
           QStringLiteral(".ZIP");
}

ResultadoArquivamento arquivarMovimento(const Paths& paths, const QString& pastaDados,
                                        const QString& pastaBackup, const QDate& mes,
                                        const QDate& hoje) {
    ResultadoArquivamento r;
    const QString raiz = paths.resolve(pastaDados);
    const QString mesLog =
        paths.resolve(pastaDados + QStringLiteral("dados\\") +
                      mes.toString(QStringLiteral("MMyy")) + QStringLiteral(".MDB"));
    const QString resumo =
        paths.resolve(pastaDados + QStringLiteral("dados\\") +
                      mes.toString(QStringLiteral("yyyy")) + QStringLiteral("S.MDB"));
    r.arquivo = paths.resolve(nomeArquivoMovimento(pastaBackup, hoje));
    if (!QFileInfo(mesLog).isFile()) {
        r.erro = QStringLiteral("arquivo não encontrado: %1").arg(mesLog);
        return r;
    }
    QStringList origens{mesLog};
    // The checkouts of some kinds keep no yearly summary: the month goes alone then.
    if (QFileInfo(resumo).isFile()) origens << resumo;

    const QString pasta = QFileInfo(r.arquivo).absolutePath();
    if (!QDir().mkpath(pasta)) {
        r.erro = QStringLiteral("não foi possível criar a pasta %1").arg(pasta);
        return r;
    }
    // The copies lie beside the archive, on a disk, not in a memory-backed temporary folder.
    QTemporaryDir copias(pasta + QStringLiteral("/.movimento-XXXXXX"));
    if (!copias.isValid()) {
        r.erro =
            QStringLiteral("não foi possível gravar em %1: %2").arg(pasta, copias.errorString());
        return r;
    }
    QList<zip::Entrada> entradas;
    for (const QString& origem : origens) {
        const QString copia =
            copias.filePath(QString::number(entradas.size()) + QStringLiteral(".MDB"));
        QString erro;
        if (!copiarBancoLocal(origem, copia, &erro)) {
            r.erro = QStringLiteral("%1: %2").arg(origem, erro);
            return r;
        }
        entradas.append({QDir(raiz).relativeFilePath(origem), copia, ultimaAlteracao(origem)});
        r.entradas << entradas.last().nome;
    }
    // The months archived into this day's archive before stay in it.
    if (QFileInfo::exists(r.arquivo)) {
        zip::Leitor anterior(r.arquivo, kLimitesArquivoMovimento);
        if (!anterior.aberto() || !anterior.erro().isEmpty()) {
            r.erro = anterior.erro().isEmpty()
                         ? QStringLiteral("não foi possível ler o arquivo %1").arg(r.arquivo)
                         : anterior.erro();
            return r;
        }
        for (qsizetype i = 0; i < anterior.entradas().size(); ++i) {
            const zip::InfoEntrada& e = anterior.entradas().at(i);
            if (r.entradas.contains(e.nome, Qt::CaseInsensitive)) continue;
            const QString copia = copias.filePath(QString::number(i) + QStringLiteral(".anterior"));
            QString erro;
            if (!anterior.extrair(i, copia, &erro)) {
                r.erro = erro;
                return r;
            }
            entradas.append({e.nome, copia, e.modificado});
            r.entradas << e.nome;
        }
    }
    if (!zip::gravarArquivo(r.arquivo, entradas, &r.erro)) return r;
    r.ok = true;
    return r;
}

} // namespace kv
