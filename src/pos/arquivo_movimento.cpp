#include "pos/arquivo_movimento.h"

#include "platform/archive.h"
#include "platform/db.h"
#include "platform/files.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <list>
#include <memory>

namespace kv {

namespace {

// The zip format keeps times to two seconds.
constexpr int kFolgaSegundos = 2;

// The last change of a database: its write-ahead log holds the changes not yet written back.
QDateTime ultimaAlteracao(const QString& caminho) {
    QDateTime t = QFileInfo(caminho).lastModified();
    const QFileInfo wal(caminho + QStringLiteral("-wal"));
    if (wal.isFile() && wal.lastModified() > t) t = wal.lastModified();
    return t;
}

ResultadoRestauracao falhaRestauracao(const QString& erro) {
    ResultadoRestauracao r;
    r.erro = erro;
    return r;
}

} // namespace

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
    if (!zip::gravarArquivo(r.arquivo, entradas, &r.erro)) return r;
    r.ok = true;
    return r;
}

bool entradaRestauravel(const QString& nome) {
    static const QRegularExpression forma(QStringLiteral("^dados/[^/\\\\:]+\\.mdb$"),
                                          QRegularExpression::CaseInsensitiveOption);
    if (!forma.match(nome).hasMatch()) return false;
    for (const QChar c : nome)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F) return false;
    return true;
}

ResultadoRestauracao
restaurarMovimento(const Paths& paths, const QString& pastaDados, const QString& arquivo,
                   const std::function<bool(const QString&)>& substituirMaisNovo) {
    QString erro;
    const auto lista = zip::listarArquivo(arquivo, &erro);
    if (!lista) return falhaRestauracao(erro);
    if (lista->isEmpty())
        return falhaRestauracao(
            QStringLiteral("%1: o arquivo não contém bancos de dados").arg(arquivo));

    struct Banco {
        zip::InfoEntrada entrada;
        QString alvo;
        QString novo;
        std::unique_ptr<QTemporaryDir> pasta;
    };
    std::list<Banco> bancos;
    QStringList vistos;
    for (const zip::InfoEntrada& e : *lista) {
        if (!entradaRestauravel(e.nome))
            return falhaRestauracao(
                QStringLiteral("%1: a entrada \"%2\" não é um banco do movimento")
                    .arg(arquivo, e.nome));
        QString relativo = e.nome;
        relativo.replace(QLatin1Char('/'), QLatin1Char('\\'));
        const QString alvo = paths.resolve(pastaDados + relativo);
        if (vistos.contains(alvo, Qt::CaseInsensitive))
            return falhaRestauracao(
                QStringLiteral("%1: a entrada \"%2\" aparece duas vezes").arg(arquivo, e.nome));
        vistos << alvo;
        bancos.push_back({e, alvo, {}, nullptr});
    }

    // Everything unpacked and verified before anything is replaced.
    for (Banco& b : bancos) {
        const QString pasta = QFileInfo(b.alvo).absolutePath();
        if (!QDir().mkpath(pasta))
            return falhaRestauracao(QStringLiteral("não foi possível criar a pasta %1").arg(pasta));
        b.pasta = std::make_unique<QTemporaryDir>(pasta + QStringLiteral("/.restaurar-XXXXXX"));
        if (!b.pasta->isValid())
            return falhaRestauracao(QStringLiteral("não foi possível gravar em %1: %2")
                                        .arg(pasta, b.pasta->errorString()));
        b.novo = b.pasta->filePath(QFileInfo(b.alvo).fileName());
        if (!zip::extrairEntrada(arquivo, b.entrada.nome, b.novo, &erro))
            return falhaRestauracao(QStringLiteral("%1: %2").arg(arquivo, erro));
        Database db;
        if (!db.open(b.novo))
            return falhaRestauracao(QStringLiteral("%1: \"%2\" não é um banco de dados: %3")
                                        .arg(arquivo, b.entrada.nome, db.lastError()));
    }

    for (auto it = bancos.begin(); it != bancos.end();) {
        const bool maisNovo =
            QFileInfo::exists(it->alvo) &&
            ultimaAlteracao(it->alvo) > it->entrada.modificado.addSecs(kFolgaSegundos);
        if (maisNovo && !substituirMaisNovo(it->alvo))
            it = bancos.erase(it);
        else
            ++it;
    }

    std::list<BancoLocalExclusivo> travas;
    for (const Banco& b : bancos) {
        if (!QFileInfo::exists(b.alvo)) continue;
        const BancoLocalExclusivo& t = travas.emplace_back(b.alvo);
        if (!t.travado())
            return falhaRestauracao(
                QStringLiteral("%1 não pode ser substituído: %2").arg(b.alvo, t.motivo()));
    }

    ResultadoRestauracao r;
    for (const Banco& b : bancos) {
        // The restored file carries its archived time, so that the same archive restored again
        // does not find it newer than its copy.
        QFile novo(b.novo);
        if (novo.open(QIODevice::ReadWrite))
            novo.setFileTime(b.entrada.modificado, QFileDevice::FileModificationTime);
        novo.close();
        if (std::rename(QFile::encodeName(b.novo).constData(),
                        QFile::encodeName(b.alvo).constData()) != 0) {
            r.erro = QStringLiteral("não foi possível gravar %1: %2")
                         .arg(b.alvo, QString::fromLocal8Bit(std::strerror(errno)));
            if (!r.substituidos.isEmpty())
                r.erro += QStringLiteral(" (já substituídos: %1)")
                              .arg(r.substituidos.join(QStringLiteral(", ")));
            return r;
        }
        r.substituidos << b.alvo;
    }
    r.situacao = r.substituidos.isEmpty() ? ResultadoRestauracao::Situacao::NadaSubstituido
                                          : ResultadoRestauracao::Situacao::Restaurado;
    return r;
}

} // namespace kv
