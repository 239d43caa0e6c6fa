// Stands in for the checkouts' point-of-sale program: reads the product load BASEPDV.TXT and the
// kit report ITP.TXT as a checkout does and stops, loudly, at the first field it cannot take.
//
//   pdv-standin [--listar] BASEPDV.TXT [ITP.TXT]
//
// Exit code 0 with a summary on standard output; 1 with the file, the line and the field on
// standard error; 2 for a wrong command line. --listar also prints every record read.

#include "platform/files.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QList>
#include <QSet>
#include <QString>
#include <QTextStream>
#include <optional>

namespace {

// A field the checkout could not take.
struct Erro {
    QString texto;
};

class Leitor {
public:
    explicit Leitor(QString arquivo) : arquivo_(std::move(arquivo)) {}

    // The file's lines without their CR LF; every line, the last included, must end in CR LF.
    QList<QByteArray> linhas() {
        QFile f(arquivo_);
        if (!f.open(QIODevice::ReadOnly))
            throw Erro{arquivo_ + QStringLiteral(": não foi possível abrir: ") + f.errorString()};
        const QByteArray tudo = f.readAll();
        QList<QByteArray> linhas;
        qsizetype inicio = 0;
        while (inicio < tudo.size()) {
            const qsizetype lf = tudo.indexOf('\n', inicio);
            linha_ = linhas.size() + 1;
            if (lf < 0)
                falha(QStringLiteral("fim de linha"), 0, 0, QStringLiteral("falta CR LF no fim"));
            if (lf == inicio || tudo.at(lf - 1) != '\r')
                falha(QStringLiteral("fim de linha"), 0, 0, QStringLiteral("LF sem CR"));
            linhas << tudo.mid(inicio, lf - 1 - inicio);
            inicio = lf + 1;
        }
        return linhas;
    }

    void linha(int n) { linha_ = n; }

    [[noreturn]] void falha(const QString& campo, int pos, int largura, const QString& motivo,
                            const QByteArray& valor = {}) const {
        QString texto =
            QStringLiteral("%1: linha %2, campo %3").arg(arquivo_).arg(linha_).arg(campo);
        if (largura > 0) texto += QStringLiteral(" (posição %1, largura %2)").arg(pos).arg(largura);
        texto += QStringLiteral(": ") + motivo;
        if (!valor.isNull())
            texto += QStringLiteral(" [") + kv::fromCp1252(valor) + QLatin1Char(']');
        throw Erro{texto};
    }

    // Bytes pos..pos+largura-1 (1-based) of the line.
    static QByteArray campo(const QByteArray& l, int pos, int largura) {
        return l.mid(pos - 1, largura);
    }

    static bool digitos(const QByteArray& b) {
        if (b.isEmpty()) return false;
        for (char c : b)
            if (c < '0' || c > '9') return false;
        return true;
    }

    // A whole number in the field's full width: digits, or a minus sign and digits.
    qint64 numeroZeros(const QByteArray& l, const QString& nome, int pos, int largura) const {
        const QByteArray b = campo(l, pos, largura);
        const QByteArray d = b.startsWith('-') ? b.mid(1) : b;
        if (b.size() != largura || !digitos(d))
            falha(nome, pos, largura, QStringLiteral("não é um número com zeros à esquerda"), b);
        return b.toLongLong();
    }

    void exato(const QByteArray& l, const QString& nome, int pos,
               const QByteArray& esperado) const {
        const QByteArray b = campo(l, pos, esperado.size());
        if (b != esperado)
            falha(nome, pos, esperado.size(),
                  QStringLiteral("esperado \"%1\"").arg(QString::fromLatin1(esperado)), b);
    }

private:
    QString arquivo_;
    int linha_ = 0;
};

struct Totais {
    int produtos = 0;
    int especiais = 0;
    int kits = 0;
    int insumos = 0;
};

bool unidadePesada(const QByteArray& codigo) {
    return codigo == "KG" || codigo == "L " || codigo == "M ";
}

// The tax codes a product line may carry: the first two characters of each code of the header,
// "I " for a situation beyond the table, and blanks for none.
QList<QByteArray> codigosAliquota(const QByteArray& cabecalho) {
    QList<QByteArray> codigos{"  ", "I "};
    for (int i = 0; i + 4 <= cabecalho.size(); i += 4)
        codigos << cabecalho.mid(i, 2);
    return codigos;
}

// Reads BASEPDV.TXT; returns the codes of the products it holds.
QSet<QByteArray> lerBase(const QString& arquivo, Totais& t, QTextStream* lista) {
    Leitor leitor(arquivo);
    const QList<QByteArray> linhas = leitor.linhas();
    if (linhas.isEmpty()) throw Erro{arquivo + QStringLiteral(": arquivo vazio")};

    leitor.linha(1);
    const QByteArray c = linhas.first();
    const QByteArray data = Leitor::campo(c, 1, 19);
    if (!QDateTime::fromString(QString::fromLatin1(data), QStringLiteral("dd/MM/yyyy HH:mm:ss"))
             .isValid())
        leitor.falha(QStringLiteral("data e hora"), 1, 19,
                     QStringLiteral("não é dd/mm/aaaa hh:mm:ss"), data);
    const int marca1 = c.indexOf("#01", 20 + 40 + 18 + 40 - 1);
    if (marca1 < 0)
        leitor.falha(QStringLiteral("#01"), 118, 3, QStringLiteral("marca não encontrada"));
    const int codigos = marca1 - (19 + 40 + 18 + 40);
    if (codigos % 4 != 0 || codigos > 48)
        leitor.falha(QStringLiteral("códigos das alíquotas"), 118, codigos,
                     QStringLiteral("não são códigos de 4 caracteres (no máximo 12)"),
                     Leitor::campo(c, 118, codigos));
    const QList<QByteArray> aliquotas = codigosAliquota(Leitor::campo(c, 118, codigos));
    if (!c.endsWith("#02"))
        leitor.falha(QStringLiteral("#02"), c.size() - 2, 3,
                     QStringLiteral("a linha não termina na marca"));
    if (lista) *lista << "C " << kv::fromCp1252(Leitor::campo(c, 20, 40)).trimmed() << '\n';

    QSet<QByteArray> produtos;
    QByteArray codigoAnterior;
    for (int i = 1; i < linhas.size(); ++i) {
        const QByteArray& l = linhas.at(i);
        leitor.linha(i + 1);
        if (l.size() != 198)
            leitor.falha(QStringLiteral("linha"), 1, 198,
                         QStringLiteral("tem %1 caracteres").arg(l.size()));
        const QByteArray codigo = Leitor::campo(l, 1, 13);
        if (!Leitor::digitos(codigo))
            leitor.falha(QStringLiteral("código"), 1, 13, QStringLiteral("não são 13 dígitos"),
                         codigo);
        const qint64 preco = leitor.numeroZeros(l, QStringLiteral("preço"), 14, 10);
        const QByteArray unidade = Leitor::campo(l, 84, 2);
        if (unidade.trimmed().isEmpty())
            leitor.falha(QStringLiteral("unidade"), 84, 2, QStringLiteral("em branco"), unidade);
        const QByteArray aliquota = Leitor::campo(l, 86, 2);
        if (!aliquotas.contains(aliquota))
            leitor.falha(QStringLiteral("alíquota"), 86, 2,
                         QStringLiteral("não é um código do cabeçalho"), aliquota);
        const qint64 custo = leitor.numeroZeros(l, QStringLiteral("custo"), 108, 10);
        const QByteArray estoque = Leitor::campo(l, 118, 20).trimmed();
        const QByteArray digitosEstoque = estoque.startsWith('-') ? estoque.mid(1) : estoque;
        if (digitosEstoque.size() != 10 || !Leitor::digitos(digitosEstoque) ||
            !Leitor::campo(l, 118, 20).endsWith(estoque))
            leitor.falha(QStringLiteral("estoque"), 118, 20,
                         QStringLiteral("não são 10 dígitos alinhados à direita"),
                         Leitor::campo(l, 118, 20));
        const QByteArray quantidade = Leitor::campo(l, 138, 10);
        const bool especial = quantidade != QByteArray(10, ' ');
        if (especial) leitor.numeroZeros(l, QStringLiteral("quantidade"), 138, 10);
        leitor.exato(l, QStringLiteral("reservado"), 148, QByteArray(10, ' '));
        leitor.exato(l, QStringLiteral("zeros"), 158, "0000000000");
        leitor.exato(l, QStringLiteral("código com zero"), 168, '0' + codigo);
        leitor.exato(l, QStringLiteral("marcas T"), 182, "TT");
        leitor.exato(l, QStringLiteral("reservado"), 184, QByteArray(9, ' '));
        const QByteArray supervisor = Leitor::campo(l, 193, 1);
        if (supervisor != "0" && supervisor != "1")
            leitor.falha(QStringLiteral("supervisor"), 193, 1, QStringLiteral("não é 0 nem 1"),
                         supervisor);
        const QByteArray limite = Leitor::campo(l, 194, 5);
        bool limiteOk = false;
        limite.trimmed().toDouble(&limiteOk);
        if (!limiteOk || !limite.endsWith(limite.trimmed()))
            leitor.falha(QStringLiteral("limite por venda"), 194, 5,
                         QStringLiteral("não é um número alinhado à direita"), limite);
        if (especial) {
            if (codigo != codigoAnterior)
                leitor.falha(QStringLiteral("código"), 1, 13,
                             QStringLiteral("preço especial sem o produto antes dele"), codigo);
            ++t.especiais;
        } else {
            ++t.produtos;
            produtos.insert(codigo);
        }
        codigoAnterior = codigo;
        if (lista) {
            const double escala = unidadePesada(unidade) ? 1000.0 : 100.0;
            *lista << (especial ? "E " : "P ") << codigo << ' ' << preco << ' '
                   << kv::fromCp1252(Leitor::campo(l, 24, 40)).trimmed() << " | "
                   << kv::fromCp1252(Leitor::campo(l, 64, 20)).trimmed() << " | " << unidade
                   << " | " << Leitor::campo(l, 86, 2) << " | "
                   << kv::fromCp1252(Leitor::campo(l, 88, 20)).trimmed() << " | " << custo << " | "
                   << QString::number(estoque.toLongLong() / escala, 'f', 3) << " | "
                   << (especial ? QString::number(quantidade.toLongLong() / 1000.0, 'f', 3)
                                : QString())
                   << " | " << supervisor << " | " << limite.trimmed() << '\n';
        }
    }
    return produtos;
}

// Reads ITP.TXT; each kit must be a product of the load.
void lerItp(const QString& arquivo, const QSet<QByteArray>& produtos, Totais& t,
            QTextStream* lista) {
    Leitor leitor(arquivo);
    const QList<QByteArray> linhas = leitor.linhas();
    // The title's bytes in Windows-1252, typed out rather than converted.
    const QByteArray titulo(" Tab. \xCDndices T\xE9"
                            "cnicos de Produ\xE7\xE3o");
    leitor.linha(1);
    if (linhas.value(0) != " ")
        leitor.falha(QStringLiteral("título"), 1, 1, QStringLiteral("esperado um branco"),
                     linhas.value(0));
    leitor.linha(2);
    if (linhas.value(1) != titulo)
        leitor.falha(QStringLiteral("título"), 1, titulo.size(),
                     QStringLiteral("não é o título da tabela"), linhas.value(1));
    const QByteArray cabecalho = "INSUMOS                  QTDE UN   ESTOQUE";
    int i = 2;
    while (i < linhas.size()) {
        const auto espera = [&](const QByteArray& esperado, const QString& nome) {
            leitor.linha(i + 1);
            if (linhas.value(i) != esperado)
                leitor.falha(nome, 1, esperado.size(),
                             QStringLiteral("esperado \"%1\"").arg(QString::fromLatin1(esperado)),
                             linhas.value(i));
            ++i;
        };
        espera(" ", QStringLiteral("separador"));
        leitor.linha(i + 1);
        const QByteArray kit = linhas.value(i);
        if (!Leitor::digitos(kit.left(13)) || kit.mid(13, 3) != " - ")
            leitor.falha(QStringLiteral("código do kit"), 1, 16,
                         QStringLiteral("não é o código de 13 dígitos e \" - \""), kit);
        if (!produtos.contains(kit.left(13)))
            leitor.falha(QStringLiteral("código do kit"), 1, 13,
                         QStringLiteral("o kit não está na carga"), kit.left(13));
        ++i;
        espera(" ", QStringLiteral("separador"));
        espera(cabecalho, QStringLiteral("cabeçalho dos insumos"));
        espera(" ", QStringLiteral("separador"));
        int insumos = 0;
        while (i < linhas.size() && linhas.at(i) != " ") {
            const QByteArray& l = linhas.at(i);
            leitor.linha(i + 1);
            if (l.size() != 42)
                leitor.falha(QStringLiteral("insumo"), 1, 42,
                             QStringLiteral("tem %1 caracteres").arg(l.size()));
            for (int pos : {22, 35}) {
                const QByteArray numero = Leitor::campo(l, pos, 8);
                bool ok = false;
                numero.trimmed().toDouble(&ok);
                const int ponto = numero.indexOf('.');
                if (!ok || ponto != 4 || !numero.endsWith(numero.trimmed()))
                    leitor.falha(pos == 22 ? QStringLiteral("quantidade")
                                           : QStringLiteral("estoque"),
                                 pos, 8, QStringLiteral("não é 0.000 alinhado à direita"), numero);
            }
            for (int pos : {21, 30, 34})
                if (l.at(pos - 1) != ' ')
                    leitor.falha(QStringLiteral("separador"), pos, 1,
                                 QStringLiteral("esperado um branco"), Leitor::campo(l, pos, 1));
            if (lista)
                *lista << "I " << kit.left(13) << ' '
                       << kv::fromCp1252(Leitor::campo(l, 1, 20)).trimmed() << " | "
                       << Leitor::campo(l, 22, 8).trimmed() << " | "
                       << kv::fromCp1252(Leitor::campo(l, 31, 3)).trimmed() << " | "
                       << Leitor::campo(l, 35, 8).trimmed() << '\n';
            ++insumos;
            ++i;
        }
        if (insumos == 0)
            leitor.falha(QStringLiteral("insumo"), 1, 42, QStringLiteral("kit sem insumos"));
        ++t.kits;
        t.insumos += insumos;
    }
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    const bool listar = args.removeAll(QStringLiteral("--listar")) > 0;
    QTextStream saida(stdout);
    QTextStream erro(stderr);
    if (args.isEmpty() || args.size() > 2) {
        erro << "uso: pdv-standin [--listar] BASEPDV.TXT [ITP.TXT]\n";
        return 2;
    }
    Totais t;
    try {
        const QSet<QByteArray> produtos = lerBase(args.at(0), t, listar ? &saida : nullptr);
        if (args.size() == 2) lerItp(args.at(1), produtos, t, listar ? &saida : nullptr);
    } catch (const Erro& e) {
        saida.flush();
        erro << e.texto << '\n';
        return 1;
    }
    saida << "BASEPDV: " << t.produtos << " produtos, " << t.especiais << " preços especiais";
    if (args.size() == 2) saida << "; ITP: " << t.kits << " kits, " << t.insumos << " insumos";
    saida << '\n';
    return 0;
}
