// Stands in for the TSC and Datamax label printers: takes the stream a printer would get, from a
// file or from a pseudo-terminal standing for a serial line, checks it against the part of TSPL
// or DPL the shelf labels use and lists the labels it would print.
//
//   etiquetadora-standin --linguagem tspl|dpl (--arquivo FILE | --pty) [--ocioso MS]
//
// --pty prints the slave's path on the first line and reads until no byte has come for MS
// milliseconds (700 unless given) after the first, or for 10 s before any.
// Exit code 0 with one "etiqueta N: ..." line per label on standard output; 1 with the offset of
// the first byte refused and the reason on standard error; 2 for a wrong command line or a
// pseudo-terminal that cannot be made.

#include "startup/utilities.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace {

// The first byte the printer would not take.
struct Recusa {
    qsizetype posicao;
    QString motivo;
};

QString descreverByte(char c) {
    const auto b = static_cast<unsigned char>(c);
    if (b == '\n') return QStringLiteral("LF");
    if (b == '\r') return QStringLiteral("CR");
    if (b == 2) return QStringLiteral("STX");
    if (b < 0x20 || b > 0x7E) return QStringLiteral("0x%1").arg(b, 2, 16, QLatin1Char('0'));
    return QStringLiteral("'%1'").arg(QLatin1Char(c));
}

// Reads one stream front to back; every check refuses at the byte where it fails.
class Leitor {
public:
    explicit Leitor(const QByteArray& dados) : d_(dados) {}

    qsizetype posicao() const { return p_; }
    bool fim() const { return p_ >= d_.size(); }
    char atual() const { return fim() ? '\0' : d_.at(p_); }
    bool comeca(const char* texto) const {
        return d_.mid(p_, qsizetype(std::strlen(texto))) == texto;
    }

    [[noreturn]] void recusar(const QString& motivo) const { throw Recusa{p_, motivo}; }

    // Refuses the current byte as not being what was expected.
    [[noreturn]] void esperava(const QString& oQue) const {
        const char c = atual();
        if (fim()) recusar(QStringLiteral("esperava %1, os dados acabaram").arg(oQue));
        if (static_cast<unsigned char>(c) > 0x7E)
            recusar(QStringLiteral("byte %1 fora do ASCII (acento ou UTF-8?) onde se esperava %2")
                        .arg(descreverByte(c), oQue));
        if (c == '-') recusar(QStringLiteral("número negativo onde se esperava %1").arg(oQue));
        recusar(QStringLiteral("esperava %1, veio %2").arg(oQue, descreverByte(c)));
    }

    void literal(const char* texto) {
        for (const char* t = texto; *t; ++t, ++p_)
            if (atual() != *t) esperava(QStringLiteral("\"%1\"").arg(QString::fromLatin1(texto)));
    }

    void byte(char c, const QString& nome) {
        if (atual() != c) esperava(nome);
        ++p_;
    }
    void avancar() { ++p_; }

    // Exactly `n` decimal digits.
    QByteArray digitos(int n, const QString& oQue) {
        const qsizetype inicio = p_;
        for (int i = 0; i < n; ++i, ++p_)
            if (!std::isdigit(static_cast<unsigned char>(atual()))) esperava(oQue);
        return d_.mid(inicio, n);
    }

    // A non-negative number in plain decimal form: digits, and a fraction after a point.
    QByteArray numero() {
        const qsizetype inicio = p_;
        const auto algarismos = [this] {
            const qsizetype antes = p_;
            while (std::isdigit(static_cast<unsigned char>(atual())))
                ++p_;
            if (p_ == antes) esperava(QStringLiteral("um número"));
        };
        algarismos();
        if (atual() == '.') {
            ++p_;
            algarismos();
        }
        return d_.mid(inicio, p_ - inicio);
    }

    // Printable single-byte characters up to (not including) `ate`: ASCII and the letters of
    // Windows-1252, but no UTF-8 sequence (a lead byte C2-DF and a continuation 80-BF).
    QByteArray texto(char ate) {
        const qsizetype inicio = p_;
        while (!fim() && atual() != ate) {
            const auto b = static_cast<unsigned char>(atual());
            const auto seguinte =
                p_ + 1 < d_.size() ? static_cast<unsigned char>(d_.at(p_ + 1)) : 0;
            if (b >= 0xC2 && b <= 0xDF && seguinte >= 0x80 && seguinte <= 0xBF)
                recusar(QStringLiteral("byte %1 no texto: um caractere em UTF-8")
                            .arg(descreverByte(atual())));
            if (b > 0x7E && b < 0xA0)
                recusar(QStringLiteral("byte %1 no texto: não é uma letra")
                            .arg(descreverByte(atual())));
            if (b < 0x20) recusar(QStringLiteral("%1 no texto").arg(descreverByte(atual())));
            ++p_;
        }
        return d_.mid(inicio, p_ - inicio);
    }

    // A TSPL string up to its closing quote, in which \["] stands for a quote.
    QByteArray textoTspl() {
        QByteArray t = texto('"');
        while (t.endsWith("\\[") && d_.mid(p_, 2) == "\"]") {
            t.chop(2);
            t += '"';
            p_ += 2;
            t += texto('"');
        }
        return t;
    }

    // 13 digits whose last is the EAN-13 check digit of the first 12.
    QByteArray ean13() {
        const QByteArray codigo = digitos(13, QStringLiteral("um EAN-13 de 13 dígitos"));
        const QString digito = kv::digito_ean13(QString::fromLatin1(codigo.left(12)));
        if (digito.at(0) != QLatin1Char(codigo.at(12))) {
            p_ -= 1;
            recusar(QStringLiteral("dígito verificador do EAN-13 %1 errado: devia ser %2")
                        .arg(QString::fromLatin1(codigo), digito));
        }
        return codigo;
    }

private:
    const QByteArray& d_;
    qsizetype p_ = 0;
};

QString aspas(const QByteArray& texto) {
    return QStringLiteral("\"%1\"").arg(QString::fromLatin1(texto));
}

// TSPL: lines ending in CR LF; each label CLS, DIRECTION, TEXT and BARCODE lines, PRINT 1,1.
QStringList lerTspl(const QByteArray& dados) {
    Leitor l(dados);
    QStringList etiquetas;
    QStringList atual;
    bool aberta = false;
    while (!l.fim()) {
        const qsizetype inicio = l.posicao();
        const bool cls = l.comeca("CLS");
        if (cls && aberta) l.recusar(QStringLiteral("CLS no meio de uma etiqueta sem PRINT"));
        if (!cls && !aberta) l.esperava(QStringLiteral("CLS no início da etiqueta"));
        if (cls) {
            l.literal("CLS");
            aberta = true;
        } else {
            if (l.comeca("DIRECTION ")) {
                l.literal("DIRECTION ");
                if (l.atual() != '0' && l.atual() != '1') l.esperava(QStringLiteral("0 ou 1"));
                atual << QStringLiteral("DIRECTION ") + QLatin1Char(l.atual());
                l.avancar();
            } else if (l.comeca("TEXT ")) {
                l.literal("TEXT ");
                const QByteArray x = l.numero();
                l.byte(',', QStringLiteral("\",\""));
                const QByteArray y = l.numero();
                l.literal(",\"ROMAN.TTF\",0,1,");
                l.numero();
                l.literal(",\"");
                const QByteArray texto = l.textoTspl();
                l.byte('"', QStringLiteral("aspas no fim do texto"));
                atual << QStringLiteral("TEXT %1,%2 ")
                                 .arg(QString::fromLatin1(x), QString::fromLatin1(y)) +
                             aspas(texto);
            } else if (l.comeca("BARCODE ")) {
                l.literal("BARCODE ");
                l.numero();
                l.byte(',', QStringLiteral("\",\""));
                l.numero();
                l.literal(",\"EAN13\",");
                l.numero();
                l.literal(", 1, 0, 2, 4,\"");
                const QByteArray codigo = l.ean13();
                l.byte('"', QStringLiteral("aspas no fim do código"));
                atual << QStringLiteral("EAN13 ") + QString::fromLatin1(codigo);
            } else if (l.comeca("PRINT ")) {
                l.literal("PRINT 1,1");
                etiquetas << atual.join(QStringLiteral(" | "));
                atual.clear();
                aberta = false;
            } else {
                l.recusar(QStringLiteral("comando desconhecido: %1")
                              .arg(QString::fromLatin1(
                                  dados.mid(inicio, 20).split('\r').first().split('\n').first())));
            }
        }
        if (l.atual() == '\n') l.recusar(QStringLiteral("LF sem o CR antes"));
        l.byte('\r', QStringLiteral("CR LF no fim da linha"));
        l.byte('\n', QStringLiteral("LF depois do CR"));
    }
    if (aberta) l.recusar(QStringLiteral("os dados acabaram no meio de uma etiqueta sem PRINT"));
    if (etiquetas.isEmpty()) l.recusar(QStringLiteral("nenhuma etiqueta nos dados"));
    return etiquetas;
}

// DPL: per label STX f295, STX 0220, STX L, H.., D11, text and barcode records, E; only CR.
QStringList lerDpl(const QByteArray& dados) {
    Leitor l(dados);
    QStringList etiquetas;
    const auto fimDeRegistro = [&l] { l.byte('\r', QStringLiteral("CR no fim do registro")); };
    // Positions are read as three digits each: the layouts keep them below 1000, and a longer
    // one could not be told apart from the text that follows it.
    const auto posicao = [&l] {
        const QByteArray linha = l.digitos(3, QStringLiteral("a linha (3 dígitos)"));
        const QByteArray coluna = l.digitos(3, QStringLiteral("a coluna (3 dígitos)"));
        return QString::fromLatin1(linha + ',' + coluna);
    };
    while (!l.fim()) {
        QStringList atual;
        for (const char* comando : {"f295", "0220", "L"}) {
            l.byte('\x02', QStringLiteral("STX no início do comando de sistema"));
            l.literal(comando);
            fimDeRegistro();
        }
        l.byte('H', QStringLiteral("\"H\" (temperatura)"));
        atual << QStringLiteral("H") +
                     QString::fromLatin1(l.digitos(2, QStringLiteral("2 dígitos de temperatura")));
        fimDeRegistro();
        l.literal("D11");
        fimDeRegistro();
        while (l.atual() != 'E') {
            if (l.comeca("1F6203900")) {
                l.literal("1F6203900");
                posicao();
                atual << QStringLiteral("EAN13 ") + QString::fromLatin1(l.ean13());
            } else {
                l.byte('1', QStringLiteral("um registro (rotação 1) ou \"E\""));
                for (int i = 0; i < 3; ++i) {
                    const auto b = static_cast<unsigned char>(l.atual());
                    if (b < 0x21 || b > 0x7E)
                        l.esperava(QStringLiteral("fonte e tamanhos do registro de texto"));
                    l.avancar();
                }
                l.literal("04000");
                const QString onde = posicao();
                atual << QStringLiteral("TEXT %1 ").arg(onde) + aspas(l.texto('\r'));
            }
            fimDeRegistro();
        }
        l.byte('E', QStringLiteral("\"E\""));
        etiquetas << atual.join(QStringLiteral(" | "));
    }
    if (etiquetas.isEmpty()) l.recusar(QStringLiteral("nenhuma etiqueta nos dados"));
    return etiquetas;
}

// Opens a pseudo-terminal, tells its slave's path and reads what is written to it.
QByteArray lerPseudoTerminal(int ocioso) {
    const int mestre = posix_openpt(O_RDWR | O_NOCTTY);
    if (mestre < 0 || grantpt(mestre) != 0 || unlockpt(mestre) != 0) {
        std::fprintf(stderr, "pseudo-terminal: %s\n", std::strerror(errno));
        std::exit(2);
    }
    const char* nome = ptsname(mestre);
    // Held open so that the master reads on when the writer closes the port between copies.
    const int escravo = nome ? open(nome, O_RDWR | O_NOCTTY) : -1;
    termios modo{};
    if (escravo < 0 || tcgetattr(escravo, &modo) != 0) {
        std::fprintf(stderr, "pseudo-terminal: %s\n", std::strerror(errno));
        std::exit(2);
    }
    cfmakeraw(&modo);
    cfsetispeed(&modo, B9600);
    cfsetospeed(&modo, B9600);
    tcsetattr(escravo, TCSANOW, &modo);
    std::printf("%s\n", nome);
    std::fflush(stdout);

    QByteArray dados;
    pollfd espera{mestre, POLLIN, 0};
    for (;;) {
        const int pronto = poll(&espera, 1, dados.isEmpty() ? 10000 : ocioso);
        if (pronto < 0 && errno == EINTR) continue;
        if (pronto <= 0) break;
        char bloco[4096];
        const ssize_t n = read(mestre, bloco, sizeof bloco);
        if (n <= 0) break;
        dados.append(bloco, n);
    }
    close(escravo);
    close(mestre);
    return dados;
}

[[noreturn]] void uso() {
    std::fputs("uso: etiquetadora-standin --linguagem tspl|dpl (--arquivo ARQUIVO | --pty) "
               "[--ocioso MS]\n",
               stderr);
    std::exit(2);
}

} // namespace

int main(int argc, char** argv) {
    QString linguagem;
    QString arquivo;
    bool pty = false;
    int ocioso = 700;
    for (int i = 1; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        const bool temValor = i + 1 < argc;
        if (arg == QLatin1String("--linguagem") && temValor)
            linguagem = QString::fromLocal8Bit(argv[++i]);
        else if (arg == QLatin1String("--arquivo") && temValor)
            arquivo = QString::fromLocal8Bit(argv[++i]);
        else if (arg == QLatin1String("--pty"))
            pty = true;
        else if (arg == QLatin1String("--ocioso") && temValor)
            ocioso = std::atoi(argv[++i]);
        else
            uso();
    }
    if ((linguagem != QLatin1String("tspl") && linguagem != QLatin1String("dpl")) ||
        pty == !arquivo.isEmpty() || ocioso <= 0)
        uso();

    QByteArray dados;
    if (pty) {
        dados = lerPseudoTerminal(ocioso);
    } else {
        QFile f(arquivo);
        if (!f.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "%s: %s\n", qPrintable(arquivo), qPrintable(f.errorString()));
            return 2;
        }
        dados = f.readAll();
    }

    try {
        const QStringList etiquetas =
            linguagem == QLatin1String("tspl") ? lerTspl(dados) : lerDpl(dados);
        for (qsizetype i = 0; i < etiquetas.size(); ++i)
            std::printf("etiqueta %lld: %s\n", static_cast<long long>(i + 1),
                        qPrintable(etiquetas.at(i)));
        return 0;
    } catch (const Recusa& r) {
        std::fprintf(stderr, "byte %lld: %s\n", static_cast<long long>(r.posicao),
                     qPrintable(r.motivo));
        return 1;
    }
}
