/*
 * Adds up the quantities sold per product over three month files and writes them, with each
 * product's texts and prices, as fixed-width lines of one text file. exportarContabil drives the
 * rest: it turns the typed months into keys, sums the month files in memory, then streams PRODUTOS
 * and writes one line per product. The new file is put in place as the last step, after the whole
 * product list has been read. Database and file errors come back in its result, while vendasDoMes
 * called alone throws them.
 */
#include "pos/exportacao_contabil.h"

#include "analysis/logs_mes.h"
#include "platform/db.h"
#include "platform/files.h"
#include "pos/campos.h"
#include "pos/lote_arquivos.h"
#include "startup/utilities.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlQuery>
#include <cmath>

namespace kv {

namespace {

// A text field of the line: control characters would break the fixed lines, so they go as
// blanks.
QByteArray bytesDoCampo(const QString& texto) {
    // Converted before any cut, since Windows-1252 uses one byte per character and the column
    // widths count bytes.
    QByteArray b = toCp1252(texto);
    // The cast matters where char is signed: accented letters would be negative there, pass as
    // less than 32 and be blanked.
    for (char& c : b)
        if (static_cast<unsigned char>(c) < 32) c = ' ';
    return b;
}

// `texto` left-aligned in the columns pos..pos + largura - 1 (1-based), cut at the width.
void esquerda(QByteArray& linha, int pos, int largura, const QString& texto) {
    const QByteArray b = bytesDoCampo(texto).left(largura);
    // Replaces as many bytes as it writes, so the line keeps its length and the blanks after a
    // short text.
    linha.replace(pos - 1, b.size(), b);
}

// `texto` right-aligned in its columns; a longer text keeps its last characters, so that the
// line keeps its width.
void direita(QByteArray& linha, int pos, int largura, const QString& texto) {
    const QByteArray b = bytesDoCampo(texto).right(largura);
    // Four bytes in the 13 columns from 1 start at index 0 + 13 - 4 = 9, and so fill columns 10 to
    // 13.
    linha.replace(pos - 1 + largura - b.size(), b.size(), b);
}

// DESCRICAO of each tax situation, the first row of each SEQUENCIA (ties by description, so
// that both engines pick the same row).
QHash<int, QString> lerTributacoes(Database& mercado) {
    QHash<int, QString> t;
    // Null SEQUENCIA rows are left out because toInt would read them as 0 and make them the
    // description of situation 0.
    QSqlQuery q = mercado.query(
        QStringLiteral("SELECT SEQUENCIA, DESCRICAO FROM ALIQUOTA WHERE SEQUENCIA IS NOT NULL "
                       "ORDER BY SEQUENCIA, DESCRICAO"));
    while (proximaLinha(q)) {
        const int sequencia = q.value(0).toInt();
        if (!t.contains(sequencia)) t.insert(sequencia, q.value(1).toString());
    }
    return t;
}

// The tax description of a product's SITUACAOTRIBUTARIA, read as a number; empty when no
// ALIQUOTA row has it.
QString tributacao(const QHash<int, QString>& tributacoes, const QString& situacao) {
    const double v = valorNumerico(situacao);
    // A fraction finds nothing instead of being cut to another situation: 2.5 must not become 2.
    // The limit keeps the cast within the range of int.
    if (v != std::floor(v) || std::abs(v) > 2e9) return {};
    return tributacoes.value(static_cast<int>(v));
}

} // namespace

std::optional<QString> chaveMesContabil(const QString& digitado) {
    static const QRegularExpression mes(QStringLiteral("^(0[1-9]|1[0-2])/[0-9]{4}$"));
    const QString t = digitado.trimmed();
    if (!mes.match(t).hasMatch()) return std::nullopt;
    // The key keeps the month and the last two digits of the year: "03/2013" gives "0313".
    return t.left(2) + t.right(2);
}

QString caminhoExportacaoContabil(const Paths& paths, const QString& nomeLoja,
                                  const QString& chavePrimeiro, const QString& chaveUltimo) {
    return paths.resolve(
        QStringLiteral("dados\\") + nomeDeArquivo(nomeLoja.trimmed(), QStringLiteral("CONTABIL")) +
        QLatin1Char('_') + chavePrimeiro + QLatin1Char('_') + chaveUltimo + QStringLiteral(".TXT"));
}

QHash<QString, double> vendasDoMes(const QString& caminho) {
    QHash<QString, double> vendas;
    // Tested before opening, so that a month without a file counts as no sales and not as an
    // error.
    if (!QFileInfo::exists(caminho)) return vendas;
    Database mes;
    if (!mes.open(caminho, Database::Open::ReadOnly)) throw DbError(mes.lastError());
    if (!mes.tableExists(QStringLiteral("LOGS")))
        throw DbError(QStringLiteral("%1: no such table: LOGS").arg(caminho));
    // HORA holds seconds: the day's 00:00 to 23:59 reaches 23:59:59.
    QSqlQuery q =
        mes.stream(QString::fromLatin1(kVendasDoMes),
                   {*horaInicial(QStringLiteral("00:00")), *horaFinal(QStringLiteral("23:59"))});
    // The sums come ready from the query: sales of 3 and 1 with a cancelled item of 1 arrive as 3.
    while (proximaLinha(q))
        vendas.insert(q.value(0).toString(), q.value(1).toDouble());
    return vendas;
}

QStringList LinhaExportacaoContabil::textosGrade() const {
    return {codigo,
            descricao,
            grupo,
            tributacao,
            precoCompra.toString(),
            precoVenda.toString(),
            decimal3(quantidade)};
}

QByteArray LinhaExportacaoContabil::linhaArquivo() const {
    // Starting from blanks leaves the columns no field covers, 14-33, 64-76 and 117-136, as
    // spaces. The last field ends at 162 + 10 - 1 = 171, the line's length.
    QByteArray l(kTamanhoLinhaContabil, ' ');
    direita(l, 1, 13, codigo);
    esquerda(l, 34, 30, descricao);
    esquerda(l, 77, 20, grupo);
    esquerda(l, 97, 20, tributacao);
    direita(l, 137, 15, decimal3(quantidade));
    direita(l, 152, 10, precoCompra.toString());
    direita(l, 162, 10, precoVenda.toString());
    return l;
}

ResultadoExportacaoContabil
exportarContabil(const Paths& paths, Database& mercado, const QString& nomeLoja,
                 const std::array<QString, 3>& meses,
                 const std::function<void(const LinhaExportacaoContabil&)>& aoEscrever) {
    using Situacao = ResultadoExportacaoContabil::Situacao;
    ResultadoExportacaoContabil r;
    std::array<QString, 3> chaves;
    // All three months are checked before anything is read or written; the first bad one ends the
    // export with its index in campo.
    for (size_t i = 0; i < meses.size(); ++i) {
        const std::optional<QString> chave = chaveMesContabil(meses[i]);
        if (!chave) {
            r.situacao = Situacao::MesInvalido;
            r.campo = int(i);
            return r;
        }
        chaves[i] = *chave;
    }
    r.arquivo = caminhoExportacaoContabil(paths, nomeLoja, chaves[0], chaves[2]);
    try {
        // One grouped read per month file, all before the export is begun; a month typed
        // twice is read once and counted twice.
        QHash<QString, QHash<QString, double>> porMes;
        QHash<QString, double> vendidos;
        for (const QString& chave : chaves) {
            // With keys 0113, 0113 and 0213, a product that sold 10 in January and 4 in February
            // ends with 10 + 10 + 4 = 24.
            auto mes = porMes.find(chave);
            if (mes == porMes.end())
                mes = porMes.insert(chave, vendasDoMes(caminhoMesLogs(paths, chave)));
            for (auto v = mes->cbegin(); v != mes->cend(); ++v)
                vendidos[v.key()] += v.value();
        }
        porMes.clear();
        const QHash<int, QString> tributacoes = lerTributacoes(mercado);

        LoteArquivos lote;
        ArquivoNovo& arquivo = lote.novo(r.arquivo);
        QSqlQuery q = mercado.stream(
            QStringLiteral("SELECT COD_PRODUTO, DIGITO, DESCRICAO, GRUPO, PRECOCOMPRA, PRECOVENDA, "
                           "SITUACAOTRIBUTARIA FROM PRODUTOS ORDER BY COD_PRODUTO"));
        // One row object serves all products. Each of its fields is set again in the loop, and a
        // new field must be too, or it would carry over from the product before.
        LinhaExportacaoContabil l;
        while (proximaLinha(q)) {
            // Kept as stored, because vendidos is keyed by the untrimmed codes of LOGS; only the
            // code written out is trimmed and joined to its digit.
            const QString codigo = q.value(0).toString();
            l.codigo = codigo.trimmed() + q.value(1).toString().trimmed();
            l.descricao = q.value(2).toString();
            l.grupo = q.value(3).toString();
            l.precoCompra = Money::fromDb(q.value(4));
            l.precoVenda = Money::fromDb(q.value(5));
            l.tributacao = tributacao(tributacoes, q.value(6).toString());
            // A product without sales gets 0 from value() and is still written.
            l.quantidade = vendidos.value(codigo);
            arquivo.linha(l.linhaArquivo());
            ++r.produtos;
            if (aoEscrever) aoEscrever(l);
        }
        lote.colocarNoLugar();
    } catch (const DbError& e) {
        // Products may already have been counted and passed to aoEscrever by now, so callers must
        // look at situacao before trusting produtos.
        r.situacao = Situacao::Erro;
        r.erro = e.message();
    } catch (const FalhaArquivo& e) {
        r.situacao = Situacao::Erro;
        r.erro = e.texto();
    }
    return r;
}

} // namespace kv
