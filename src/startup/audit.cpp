#include "startup/audit.h"

#include "platform/files.h"
#include "startup/app.h"

#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kv {

namespace {

QString mensagemCaminho() {
    return QStringLiteral(
        "ATENÇÃO, PROVAVELMENTE TERÁ QUE ALTERAR NAS CONFIGURAÇÕES REGIONAIS, O FORMATO DA DATA "
        "PARA 'dd/MM/aaaa' ou 'dd/MM/yyyy' E OS SEPARADORES NUMÉRICOS, ONDE TIVER VÍRGULA, "
        "COLOCAR PONTO E VICE-VERSA.");
}

// The byte where the next record goes: record number length / 140 + 1, rounded to the nearest
// whole number with a half going to the even one. A file of whole records gets its next one at
// its end; a torn last record is overwritten (or padded out) so that records stay aligned.
off_t posicaoProximoRegistro(off_t tamanho) {
    const off_t completos = tamanho / kTamanhoRegistroAuditoria;
    const off_t resto = tamanho % kTamanhoRegistroAuditoria;
    const off_t meio = kTamanhoRegistroAuditoria / 2;
    off_t numero = completos + 1;
    if (resto > meio || (resto == meio && numero % 2 == 1)) ++numero;
    return (numero - 1) * kTamanhoRegistroAuditoria;
}

// Closes the file (and so releases its lock) on every way out.
class Descritor {
public:
    explicit Descritor(int fd) : fd_(fd) {}
    ~Descritor() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descritor(const Descritor&) = delete;
    Descritor& operator=(const Descritor&) = delete;
    int get() const { return fd_; }
    // Closes now; false when the system reports a failed write at close.
    bool fechar() {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

private:
    int fd_;
};

enum class Resultado { Gravado, CaminhoNaoEncontrado, Erro };

// Appends whole records, in one write under the lock.
Resultado anexar(const QString& caminho, const QByteArray& registros, int* erro) {
    const QByteArray nome = QFile::encodeName(caminho);
    Descritor arquivo(::open(nome.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666));
    if (arquivo.get() < 0) {
        *erro = errno;
        return errno == ENOENT || errno == ENOTDIR ? Resultado::CaminhoNaoEncontrado
                                                   : Resultado::Erro;
    }
    // Other copies append to the same file: the length is read and the record written under
    // an exclusive lock, which the system drops with the descriptor even if this copy dies.
    while (::flock(arquivo.get(), LOCK_EX) != 0) {
        if (errno != EINTR) {
            *erro = errno;
            return Resultado::Erro;
        }
    }
    struct stat info {};
    if (::fstat(arquivo.get(), &info) != 0) {
        *erro = errno;
        return Resultado::Erro;
    }
    off_t posicao = posicaoProximoRegistro(info.st_size);
    const char* dados = registros.constData();
    qsizetype falta = registros.size();
    while (falta > 0) {
        const ssize_t n = ::pwrite(arquivo.get(), dados, static_cast<size_t>(falta), posicao);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            *erro = n < 0 ? errno : ENOSPC;
            return Resultado::Erro;
        }
        dados += n;
        posicao += n;
        falta -= n;
    }
    if (!arquivo.fechar()) {
        *erro = errno;
        return Resultado::Erro;
    }
    return Resultado::Gravado;
}

} // namespace

QString nomeArquivoAuditoria(const QDate& quando) {
    return QStringLiteral("AUD") + quando.toString(QStringLiteral("MMyy")) + QStringLiteral(".SYS");
}

QByteArray registroAuditoria(const QDateTime& quando, const QString& operador,
                             const QString& texto) {
    return fixedField(quando.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")), 20) +
           fixedField(operador, 20) + fixedField(texto, 100);
}

namespace {

// The records of the texts, signed with `nome_operador` at the clock's now: date and time are
// read before the lock is taken, so that a wait for another copy does not move them.
bool gravarRegistros(App& app, const QStringList& textos) {
    const QDateTime agora = app.clock().now();
    const QString caminho = app.paths().data(nomeArquivoAuditoria(agora.date()));
    QByteArray registros;
    for (const QString& texto : textos)
        registros += registroAuditoria(agora, app.state.nome_operador, texto);
    int erro = 0;
    switch (anexar(caminho, registros, &erro)) {
    case Resultado::Gravado:
        return true;
    case Resultado::CaminhoNaoEncontrado:
        app.dialogs().critical(mensagemCaminho(), kTituloPellaro);
        return false;
    case Resultado::Erro:
        app.dialogs().critical(QStringLiteral("Ocorreu o erro: ") +
                                   QString::fromLocal8Bit(std::strerror(erro)),
                               kTituloPellaro);
        return false;
    }
    return false;
}

} // namespace

bool gravar_auditoria(App& app) {
    return gravarRegistros(app, {app.state.texto_auditoria});
}

bool gravar_auditoria(App& app, const QString& texto) {
    app.state.texto_auditoria = texto;
    return gravar_auditoria(app);
}

bool gravar_auditoria(App& app, const QStringList& textos) {
    if (textos.isEmpty()) return true;
    app.state.texto_auditoria = textos.last();
    return gravarRegistros(app, textos);
}

} // namespace kv
