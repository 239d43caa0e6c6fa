#include "platform/archive.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <limits>
#include <list>
#include <vector>
#include <zip.h>

namespace kv::zip {

namespace {

using Tabelas = std::array<std::array<quint32, 256>, 8>;

// Eight tables, so that the CRC of a big database goes eight bytes a step.
constexpr Tabelas fazerTabelas() {
    Tabelas t{};
    for (quint32 i = 0; i < 256; ++i) {
        quint32 c = i;
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        t[0][i] = c;
    }
    for (size_t k = 1; k < 8; ++k)
        for (size_t i = 0; i < 256; ++i)
            t[k][i] = (t[k - 1][i] >> 8) ^ t[0][t[k - 1][i] & 0xFF];
    return t;
}

constexpr Tabelas kTabelas = fazerTabelas();

constexpr qint64 kBloco = 1 << 18;
// Below this an entry may be all zeros (an empty database's pages) and still be sound.
constexpr qint64 kMinimoRazao = qint64(1) << 20;
constexpr qint64 kMaximoTamanho = std::numeric_limits<qint64>::max();

bool falhar(QString* erro, const QString& motivo) {
    if (erro) *erro = motivo;
    return false;
}

// The reasons an operator meets, in the program's language; the library's own text for the rest.
QString textoErroZip(int codigo) {
    switch (codigo) {
    case ZIP_ER_NOENT:
        return QStringLiteral("arquivo não encontrado");
    case ZIP_ER_NOZIP:
        return QStringLiteral("não é um arquivo compactado");
    case ZIP_ER_OPEN:
        return QStringLiteral("não foi possível abrir o arquivo");
    case ZIP_ER_READ:
        return QStringLiteral("não foi possível ler o arquivo");
    case ZIP_ER_INCONS:
        return QStringLiteral("o arquivo compactado está danificado");
    default:
        break;
    }
    zip_error_t e;
    zip_error_init_with_code(&e, codigo);
    const QString texto = QString::fromLocal8Bit(zip_error_strerror(&e));
    zip_error_fini(&e);
    return texto;
}

// An open archive, closed without writing when it goes.
class Aberto {
public:
    Aberto(const QString& caminho, int modo) {
        int codigo = 0;
        zip_ = zip_open(QFile::encodeName(caminho).constData(), modo, &codigo);
        if (!zip_) erro_ = textoErroZip(codigo);
    }
    ~Aberto() {
        if (zip_) zip_discard(zip_);
    }
    Aberto(const Aberto&) = delete;
    Aberto& operator=(const Aberto&) = delete;

    zip_t* get() const { return zip_; }
    QString erro() const { return erro_; }
    // Writes the archive; false with the reason in *erro.
    bool fechar(QString* erro) {
        if (zip_close(zip_) == 0) {
            zip_ = nullptr;
            return true;
        }
        return falhar(erro, QString::fromLocal8Bit(zip_strerror(zip_)));
    }

private:
    zip_t* zip_ = nullptr;
    QString erro_;
};

// The bytes of one entry, read whole through `usar`; the entry's own CRC is checked by libzip
// at the end and ours against it, so that neither a damaged archive nor a mistake of the
// library passes.
bool lerEntrada(zip_t* z, zip_uint64_t indice, const zip_stat_t& st, QString* erro,
                const std::function<bool(const char*, qint64)>& usar = {}) {
    const QString nome = QString::fromUtf8(st.name);
    zip_file_t* f = zip_fopen_index(z, indice, 0);
    if (!f)
        return falhar(erro,
                      QStringLiteral("%1: %2").arg(nome, QString::fromLocal8Bit(zip_strerror(z))));
    std::vector<char> bloco(kBloco);
    quint32 crc = 0;
    qint64 total = 0;
    for (;;) {
        const zip_int64_t n = zip_fread(f, bloco.data(), bloco.size());
        if (n < 0) {
            const QString motivo = QString::fromLocal8Bit(zip_file_strerror(f));
            zip_fclose(f);
            return falhar(erro, QStringLiteral("%1: %2").arg(nome, motivo));
        }
        if (n == 0) break;
        crc = crc32(crc, bloco.data(), n);
        total += n;
        // A forged entry may inflate far past what the directory says: not one byte more.
        if (total > qint64(st.size)) {
            zip_fclose(f);
            return falhar(erro,
                          QStringLiteral("%1: o conteúdo passa do tamanho declarado").arg(nome));
        }
        if (usar && !usar(bloco.data(), n)) {
            zip_fclose(f);
            return false;
        }
    }
    zip_fclose(f);
    if (total != qint64(st.size) || crc != st.crc)
        return falhar(erro, QStringLiteral("%1: o conteúdo não confere com o CRC").arg(nome));
    return true;
}

// Unpacks an entry into the new file `destino`; on failure nothing is left there.
bool gravarEntrada(zip_t* z, zip_uint64_t indice, const zip_stat_t& st, const QString& destino,
                   QString* erro) {
    QFile saida(destino);
    if (!saida.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return falhar(
            erro,
            QStringLiteral("não foi possível criar %1: %2").arg(destino, saida.errorString()));
    QString motivo;
    const bool ok = lerEntrada(z, indice, st, &motivo, [&](const char* dados, qint64 n) {
        if (saida.write(dados, n) == n) return true;
        motivo = QStringLiteral("não foi possível gravar %1: %2").arg(destino, saida.errorString());
        return false;
    });
    if (ok && saida.flush()) {
        saida.close();
        return true;
    }
    if (motivo.isEmpty()) motivo = saida.errorString();
    saida.remove();
    return falhar(erro, motivo);
}

// A source file read for libzip, with the CRC and count of the bytes it handed over.
struct Fonte {
    QFile arquivo;
    qint64 tamanho = 0;
    time_t modificado = 0;
    quint32 crc = 0;
    qint64 lidos = 0;
    zip_error_t erro;

    explicit Fonte(const QString& caminho) : arquivo(caminho) { zip_error_init(&erro); }
    ~Fonte() { zip_error_fini(&erro); }
};

zip_int64_t lerFonte(void* dados, void* destino, zip_uint64_t tamanho, zip_source_cmd_t cmd) {
    auto* f = static_cast<Fonte*>(dados);
    switch (cmd) {
    case ZIP_SOURCE_OPEN:
        if (!f->arquivo.open(QIODevice::ReadOnly)) {
            zip_error_set(&f->erro, ZIP_ER_OPEN, 0);
            return -1;
        }
        f->crc = 0;
        f->lidos = 0;
        return 0;
    case ZIP_SOURCE_READ: {
        const qint64 n = f->arquivo.read(static_cast<char*>(destino), qint64(tamanho));
        if (n < 0) {
            zip_error_set(&f->erro, ZIP_ER_READ, 0);
            return -1;
        }
        f->crc = crc32(f->crc, static_cast<const char*>(destino), n);
        f->lidos += n;
        return n;
    }
    case ZIP_SOURCE_CLOSE:
        f->arquivo.close();
        return 0;
    case ZIP_SOURCE_STAT: {
        if (tamanho < sizeof(zip_stat_t)) {
            zip_error_set(&f->erro, ZIP_ER_INVAL, 0);
            return -1;
        }
        auto* st = static_cast<zip_stat_t*>(destino);
        zip_stat_init(st);
        st->size = zip_uint64_t(f->tamanho);
        st->mtime = f->modificado;
        st->valid |= ZIP_STAT_SIZE | ZIP_STAT_MTIME;
        return sizeof(zip_stat_t);
    }
    case ZIP_SOURCE_ERROR:
        return zip_error_to_data(&f->erro, destino, tamanho);
    case ZIP_SOURCE_FREE:
        return 0;
    case ZIP_SOURCE_SUPPORTS:
        return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE,
                                              ZIP_SOURCE_STAT, ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE,
                                              -1);
    default:
        zip_error_set(&f->erro, ZIP_ER_OPNOTSUPP, 0);
        return -1;
    }
}

// The archive just written holds exactly the entries, each with the size and CRC of the bytes
// its source gave, and every one reads back whole.
bool conferir(const QString& caminho, const std::list<std::pair<QString, Fonte>>& fontes,
              QString* erro) {
    Aberto z(caminho, ZIP_RDONLY | ZIP_CHECKCONS);
    if (!z.get()) return falhar(erro, z.erro());
    if (zip_get_num_entries(z.get(), 0) != zip_int64_t(fontes.size()))
        return falhar(erro, QStringLiteral("o arquivo gravado não tem todas as entradas"));
    for (const auto& [nome, fonte] : fontes) {
        const zip_int64_t i = zip_name_locate(z.get(), nome.toUtf8().constData(), 0);
        zip_stat_t st;
        if (i < 0 || zip_stat_index(z.get(), zip_uint64_t(i), 0, &st) != 0)
            return falhar(erro, QStringLiteral("%1 falta no arquivo gravado").arg(nome));
        if (qint64(st.size) != fonte.lidos || st.crc != fonte.crc)
            return falhar(erro, QStringLiteral("%1: o arquivo gravado não confere").arg(nome));
        if (!lerEntrada(z.get(), zip_uint64_t(i), st, erro)) return false;
    }
    return true;
}

} // namespace

quint32 crc32(quint32 crc, const char* dados, qint64 tamanho) {
    const auto* p = reinterpret_cast<const unsigned char*>(dados);
    crc = ~crc;
    while (tamanho >= 8) {
        const quint32 a =
            crc ^ (quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | quint32(p[3]) << 24);
        const quint32 b =
            quint32(p[4]) | quint32(p[5]) << 8 | quint32(p[6]) << 16 | quint32(p[7]) << 24;
        crc = kTabelas[7][a & 0xFF] ^ kTabelas[6][(a >> 8) & 0xFF] ^ kTabelas[5][(a >> 16) & 0xFF] ^
              kTabelas[4][a >> 24] ^ kTabelas[3][b & 0xFF] ^ kTabelas[2][(b >> 8) & 0xFF] ^
              kTabelas[1][(b >> 16) & 0xFF] ^ kTabelas[0][b >> 24];
        p += 8;
        tamanho -= 8;
    }
    while (tamanho-- > 0)
        crc = kTabelas[0][(crc ^ *p++) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

bool gravarArquivo(const QString& caminho, const QList<Entrada>& entradas, QString* erro) {
    const QFileInfo alvo(caminho);
    if (alvo.isDir()) return falhar(erro, QStringLiteral("%1 é uma pasta").arg(caminho));
    for (const Entrada& e : entradas)
        if (!QFileInfo(e.origem).isFile())
            return falhar(erro, QStringLiteral("arquivo não encontrado: %1").arg(e.origem));
    if (!QDir().mkpath(alvo.absolutePath()))
        return falhar(erro,
                      QStringLiteral("não foi possível criar a pasta %1").arg(alvo.absolutePath()));

    // The name is reserved beside the archive, so that the rename stays on one file system;
    // the reservation removes whatever is left there on any way out.
    QTemporaryFile reserva(alvo.absoluteFilePath() + QStringLiteral(".XXXXXX"));
    if (!reserva.open())
        return falhar(erro, QStringLiteral("não foi possível gravar em %1: %2")
                                .arg(alvo.absolutePath(), reserva.errorString()));
    const QString temporario = reserva.fileName();
    reserva.close();

    std::list<std::pair<QString, Fonte>> fontes;
    {
        Aberto z(temporario, ZIP_CREATE | ZIP_TRUNCATE);
        if (!z.get()) return falhar(erro, QStringLiteral("%1: %2").arg(caminho, z.erro()));
        for (const Entrada& e : entradas) {
            auto& [nome, fonte] =
                fontes.emplace_back(std::piecewise_construct, std::forward_as_tuple(e.nome),
                                    std::forward_as_tuple(e.origem));
            const QFileInfo origem(e.origem);
            fonte.tamanho = origem.size();
            fonte.modificado =
                (e.modificado.isValid() ? e.modificado : origem.lastModified()).toSecsSinceEpoch();
            zip_source_t* src = zip_source_function(z.get(), lerFonte, &fonte);
            if (!src) return falhar(erro, QString::fromLocal8Bit(zip_strerror(z.get())));
            const zip_int64_t i =
                zip_file_add(z.get(), nome.toUtf8().constData(), src, ZIP_FL_ENC_UTF_8);
            if (i < 0) {
                zip_source_free(src);
                return falhar(erro, QStringLiteral("%1: %2").arg(
                                        nome, QString::fromLocal8Bit(zip_strerror(z.get()))));
            }
            // The level of the usual zip tools: the best one costs twice the time for little.
            if (zip_set_file_compression(z.get(), zip_uint64_t(i), ZIP_CM_DEFLATE, 6) != 0 ||
                zip_file_set_mtime(z.get(), zip_uint64_t(i), fonte.modificado, 0) != 0)
                return falhar(erro, QString::fromLocal8Bit(zip_strerror(z.get())));
        }
        QString motivo;
        if (!z.fechar(&motivo)) return falhar(erro, QStringLiteral("%1: %2").arg(caminho, motivo));
    }
    if (!conferir(temporario, fontes, erro)) return false;
    if (std::rename(QFile::encodeName(temporario).constData(),
                    QFile::encodeName(caminho).constData()) != 0)
        return falhar(erro, QStringLiteral("não foi possível gravar %1: %2")
                                .arg(caminho, QString::fromLocal8Bit(std::strerror(errno))));
    return true;
}

Leitor::Leitor(const QString& caminho, const Limites& limites)
    : caminho_(caminho), limites_(limites) {
    int codigo = 0;
    zip_ = zip_open(QFile::encodeName(caminho).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &codigo);
    if (!zip_) {
        erro_ = QStringLiteral("%1: %2").arg(caminho, textoErroZip(codigo));
        return;
    }
    const zip_int64_t n = zip_get_num_entries(zip_, 0);
    if (n > limites_.entradas) {
        erro_ = QStringLiteral("%1: o arquivo compactado tem %2 entradas, mais que as %3 aceitas")
                    .arg(caminho)
                    .arg(n)
                    .arg(limites_.entradas);
        return;
    }
    // The entries are kept only when the whole directory passes: a refused one has none to read.
    QList<InfoEntrada> lista;
    QHash<QString, qsizetype> indices;
    qint64 total = 0;
    for (zip_int64_t i = 0; i < n; ++i) {
        zip_stat_t st;
        if (zip_stat_index(zip_, zip_uint64_t(i), 0, &st) != 0) {
            erro_ =
                QStringLiteral("%1: %2").arg(caminho, QString::fromLocal8Bit(zip_strerror(zip_)));
            return;
        }
        const InfoEntrada e{QString::fromUtf8(st.name), qint64(st.size), st.crc,
                            QDateTime::fromSecsSinceEpoch(st.mtime), qint64(st.comp_size)};
        // Unsigned sizes past the signed range are refused as the largest.
        const qint64 tamanho = st.size > zip_uint64_t(kMaximoTamanho) ? kMaximoTamanho : e.tamanho;
        total = tamanho > kMaximoTamanho - total ? kMaximoTamanho : total + tamanho;
        if (total > limites_.bytes) {
            erro_ = QStringLiteral("%1: as entradas passam de %2 bytes descompactadas "
                                   "(entrada \"%3\")")
                        .arg(caminho)
                        .arg(limites_.bytes)
                        .arg(e.nome);
            return;
        }
        if (tamanho > kMinimoRazao &&
            tamanho / std::max<qint64>(e.compactado, 1) >= limites_.razao) {
            erro_ = QStringLiteral("%1: a entrada \"%2\" cresce mais de %3 vezes ao ser "
                                   "descompactada")
                        .arg(caminho, e.nome)
                        .arg(limites_.razao);
            return;
        }
        indices.insert(e.nome.toLower(), lista.size());
        lista.append(e);
    }
    entradas_ = std::move(lista);
    indices_ = std::move(indices);
}

Leitor::~Leitor() {
    if (zip_) zip_discard(zip_);
}

qsizetype Leitor::procurar(const QString& nome) const {
    return erro_.isEmpty() ? indices_.value(nome.toLower(), -1) : -1;
}

// The entry may be read: the archive is open and the reads together stay within the limit.
bool Leitor::reservar(qsizetype indice, QString* erro) {
    if (!erro_.isEmpty()) return falhar(erro, erro_);
    if (indice < 0 || indice >= entradas_.size())
        return falhar(erro, QStringLiteral("%1: entrada inexistente").arg(caminho_));
    const InfoEntrada& e = entradas_.at(indice);
    if (lidos_ + e.tamanho > limites_.bytes)
        return falhar(erro, QStringLiteral("%1: a leitura passa de %2 bytes descompactados "
                                           "(entrada \"%3\")")
                                .arg(caminho_)
                                .arg(limites_.bytes)
                                .arg(e.nome));
    lidos_ += e.tamanho;
    return true;
}

std::optional<QByteArray> Leitor::ler(qsizetype indice, QString* erro) {
    if (!reservar(indice, erro)) return std::nullopt;
    zip_stat_t st;
    if (zip_stat_index(zip_, zip_uint64_t(indice), 0, &st) != 0) {
        falhar(erro,
               QStringLiteral("%1: %2").arg(caminho_, QString::fromLocal8Bit(zip_strerror(zip_))));
        return std::nullopt;
    }
    QByteArray dados;
    dados.reserve(qsizetype(st.size));
    QString motivo;
    if (!lerEntrada(zip_, zip_uint64_t(indice), st, &motivo, [&](const char* p, qint64 n) {
            dados.append(p, qsizetype(n));
            return true;
        })) {
        falhar(erro, QStringLiteral("%1: %2").arg(caminho_, motivo));
        return std::nullopt;
    }
    return dados;
}

bool Leitor::extrair(qsizetype indice, const QString& destino, QString* erro) {
    if (!reservar(indice, erro)) return false;
    zip_stat_t st;
    if (zip_stat_index(zip_, zip_uint64_t(indice), 0, &st) != 0)
        return falhar(erro, QStringLiteral("%1: %2").arg(
                                caminho_, QString::fromLocal8Bit(zip_strerror(zip_))));
    QString motivo;
    if (gravarEntrada(zip_, zip_uint64_t(indice), st, destino, &motivo)) return true;
    return falhar(erro, QStringLiteral("%1: %2").arg(caminho_, motivo));
}

} // namespace kv::zip
