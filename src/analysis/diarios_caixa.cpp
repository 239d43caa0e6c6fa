/*
 * Reads checkout journals in two text layouts and adds up one day's payments, customers and drawer
 * openings per checkout. The functions for a whole day look for each checkout's journal and hand
 * its lines to the reader of one journal, which sorts them by their marks. Amounts are parsed and
 * added through LeituraDiario, which must be told the line first because its refusals name it. A
 * refusal is not caught here, so it ends the whole day and no partial list comes back.
 */
#include "analysis/diarios_caixa.h"

#include "analysis/logs_mes.h"
#include "platform/files.h"
#include "platform/numero_digitado.h"

#include <QFileInfo>

namespace kv {

namespace {

const QString kCliente = QStringLiteral("CLIENTE");
const QString kGaveta = QStringLiteral("ABRIU GAVETA AUTORIZADO");

// Reads the amounts of one journal, line by line, within what the money columns hold.
class LeituraDiario {
public:
    explicit LeituraDiario(const QString& arquivo) : arquivo_(arquivo) {}
    // Called at the start of each line, before amounts are read; turns the 0-based index into the
    // line number of the messages.
    void linha(qsizetype indice) { linha_ = indice + 1; }

    // A journal amount: blanks ignored, "." as decimal point, no number reads as 0.
    Money valor(QStringView texto) const {
        QString semBrancos;
        semBrancos.reserve(texto.size());
        for (QChar c : texto)
            if (c != u' ') semBrancos.append(c);
        // Money::readNumber does not check its range: the whole part is measured first, and
        // more than 14 digits would overflow the ten-thousandths.
        qsizetype i = 0;
        if (i < semBrancos.size() && (semBrancos.at(i) == u'-' || semBrancos.at(i) == u'+')) ++i;
        // Leading zeros add nothing to the size and are not counted: in "-000123.45" the sign and
        // three zeros are passed over and three digits remain.
        while (i < semBrancos.size() && semBrancos.at(i) == u'0')
            ++i;
        qsizetype digitos = 0;
        for (; i < semBrancos.size() && semBrancos.at(i) >= u'0' && semBrancos.at(i) <= u'9'; ++i)
            ++digitos;
        if (digitos > 14) recusar(texto.trimmed().toString());
        const Money v = Money::readNumber(semBrancos);
        if (v.abs() > limiteDigitado(TipoNumero::Dinheiro)) recusar(texto.trimmed().toString());
        return v;
    }

    // The amount between "#01" and "#02"; 0 when a tag is missing.
    Money valorDaLinha(const QString& linha) const {
        const qsizetype de = linha.indexOf(QLatin1String("#01"));
        if (de < 0) return {};
        const qsizetype ate = linha.indexOf(QLatin1String("#02"));
        // Also covers a "#02" that is missing or stands before "#01". In "#0112.50#02" the tags
        // are at 0 and 8, so five characters from 3 are read: 12.50.
        if (ate < de + 3) return {};
        return valor(QStringView(linha).mid(de + 3, ate - de - 3));
    }

    // `largura` characters from column `coluna` (1-based); 0 when the line is shorter.
    Money valorNaColuna(const QString& linha, int coluna, int largura) const {
        // A line that ends inside the column gives what there is: 45 characters, read from column
        // 41 with width 10, give five.
        if (linha.size() < coluna) return {};
        return valor(QStringView(linha).mid(coluna - 1, largura));
    }

    // `total` + `parcela`, refused when the total would pass the limit.
    void somar(Money& total, Money parcela) const {
        const Money limite = limiteDigitado(TipoNumero::Dinheiro);
        // Both are within the limit, so the sum cannot overflow.
        const Money soma = total + parcela;
        if (soma.abs() > limite)
            throw DiarioRecusado(
                QStringLiteral("Diário %1, linha %2: o total passa do maior valor aceito (%3). "
                               "Nada foi listado.")
                    .arg(arquivo_)
                    .arg(linha_)
                    .arg(limite.toString(2)));
        // Stored only after the test, so a total within the limit stays within it, which the next
        // addition relies on.
        total = soma;
    }

private:
    // The text and the limit go into one arg call, so a "%4" inside the journal's text is not
    // taken for a place to fill.
    [[noreturn]] void recusar(const QString& texto) const {
        throw DiarioRecusado(QStringLiteral("Diário %1, linha %2: o valor \"%3\" passa do maior "
                                            "valor aceito (%4). Nada foi listado.")
                                 .arg(arquivo_)
                                 .arg(linha_)
                                 .arg(texto, limiteDigitado(TipoNumero::Dinheiro).toString(2)));
    }

    QString arquivo_;
    qsizetype linha_ = 0;
};

// The ten characters after "#03".
QStringView dataDaLinha(const QString& linha) {
    const qsizetype p = linha.indexOf(QLatin1String("#03"));
    // An empty view equals no date, so a line without the tag is not the day's.
    if (p < 0) return {};
    return QStringView(linha).mid(p + 3, 10);
}

// "NUM_CUPOM=0" as the whole coupon number: a document without a coupon.
bool semNumeroDeCupom(const QString& linha) {
    static const QString marca = QStringLiteral("NUM_CUPOM=0");
    // "NUM_CUPOM=0123" does not count, as a digit follows the 0; the mark at the end of the line
    // or before a non-digit does.
    for (qsizetype p = linha.indexOf(marca); p >= 0; p = linha.indexOf(marca, p + 1)) {
        const qsizetype depois = p + marca.size();
        if (depois >= linha.size() || !linha.at(depois).isDigit()) return true;
    }
    return false;
}

void menosUmCliente(int& clientes) {
    if (clientes > 0) --clientes;
}

} // namespace

CaixaAntigo lerDiarioAntigo(const QStringList& linhas, const QDate& dia, const QString& arquivo) {
    static const QString cancelado = QStringLiteral("**CUPOM CANCELADO  CUPOM CANCELADO**");
    const QString data = dia.toString(QStringLiteral("dd/MM/yyyy"));
    CaixaAntigo caixa;
    // Where the last payment went and how much, for a cancelled coupon to take it off once.
    Money* ultimoTotal = nullptr;
    Money ultimoValor;
    LeituraDiario leitura(arquivo);
    for (qsizetype n = 0; n < linhas.size(); ++n) {
        const QString& linha = linhas.at(n);
        leitura.linha(n);
        if (linha.contains(data) && linha.contains(kCliente)) {
            ++caixa.clientes;
            continue;
        }
        // The whole line must match. With payments of 10.00 and 5.00 before it, only the 5.00 goes
        // back; a second cancellation in a row finds no payment but still takes a customer off.
        if (linha == cancelado) {
            if (ultimoTotal) leitura.somar(*ultimoTotal, -ultimoValor.abs());
            ultimoTotal = nullptr;
            menosUmCliente(caixa.clientes);
            continue;
        }
        if (linha.startsWith(QLatin1String("011")) && dataDaLinha(linha) == data) {
            struct Forma {
                const char* palavra;
                Money* total;
            };
            const Forma formas[] = {{"DINHEIRO", &caixa.dinheiro}, {"CARTAO", &caixa.cartao},
                                    {"TICKET", &caixa.ticket},     {"CHEQUE", &caixa.cheque},
                                    {"OUTROS", &caixa.outros},     {"TROCO", &caixa.troco}};
            // The first word found in this order takes the line, so one amount never goes to two
            // totals.
            for (const Forma& f : formas) {
                if (!linha.contains(QLatin1String(f.palavra))) continue;
                const Money valor = leitura.valorDaLinha(linha);
                leitura.somar(*f.total, valor);
                // Change is no payment a cancellation could take back.
                ultimoTotal = f.total == &caixa.troco ? nullptr : f.total;
                ultimoValor = valor;
                break;
            }
        }
        if (linha.contains(kGaveta)) ++caixa.gaveta;
    }
    return caixa;
}

QList<CaixaAntigo> lerDiariosAntigos(const Paths& paths, const QDate& dia) {
    QList<CaixaAntigo> caixas;
    for (int n = 1; n <= 100; ++n) {
        const QString caminho = caminhoDiario(paths, n, dia);
        // A checkout without a journal, or with one that cannot be read, gets no row rather than a
        // row of zeros.
        if (!QFileInfo(caminho).isFile()) continue;
        bool lido = false;
        const QStringList linhas = readTextFile(caminho, &lido);
        if (!lido) continue;
        CaixaAntigo caixa = lerDiarioAntigo(linhas, dia, caminho);
        caixa.pdv = n;
        caixas << caixa;
    }
    return caixas;
}

CaixaNovo lerDiarioNovo(const QStringList& linhas, const QDate& dia, const QStringList& modalidades,
                        const QString& arquivo) {
    const QString data = dia.toString(QStringLiteral("dd/MM/yyyy"));
    CaixaNovo caixa;
    // Sized before the addresses of its elements are kept in `totais`; a later resize could move
    // them and leave the pointers dangling. A blank name keeps its place with a total of 0.
    caixa.modalidades.resize(modalidades.size());
    // The tags tried in the grid's order: the modalities, then cash.
    QStringList marcas;
    QList<Money*> totais;
    for (qsizetype i = 0; i < modalidades.size(); ++i) {
        // A blank line of SETUP_M.CFG names no tag.
        if (modalidades.at(i).isEmpty()) continue;
        marcas << QStringLiteral("#MP") + modalidades.at(i);
        totais << &caixa.modalidades[i];
    }
    marcas << QStringLiteral("#MPDINHEIRO");
    totais << &caixa.dinheiro;

    // Set by a line without a coupon number and cleared by the next "100" line; in between
    // customers are not counted, but amounts still are.
    bool semCupom = false;
    LeituraDiario leitura(arquivo);
    for (qsizetype n = 0; n < linhas.size(); ++n) {
        const QString& linha = linhas.at(n);
        leitura.linha(n);
        if (linha.startsWith(QLatin1String("MAQ"))) continue;
        // Before the "100" test, so that such a line clears the flag even when it carries the mark
        // itself.
        if (semNumeroDeCupom(linha)) semCupom = true;
        if (linha.startsWith(QLatin1String("100"))) {
            semCupom = false;
            continue;
        }
        if (!semCupom && linha.contains(data) && linha.contains(kCliente)) {
            ++caixa.clientes;
            continue;
        }
        if (linha.startsWith(QLatin1String("011"))) {
            // A cancelled payment takes its customer off; its amount belongs to no column.
            if (linha.contains(QLatin1String("MPCANCELADO"))) {
                menosUmCliente(caixa.clientes);
            } else {
                // One payment goes to one column. The tag is looked for anywhere in the line, so
                // "#MPCARTAO" also matches "#MPCARTAO DEBITO", and whichever name stands first in
                // the grid takes the amount.
                for (qsizetype i = 0; i < marcas.size(); ++i) {
                    if (!linha.contains(marcas.at(i))) continue;
                    leitura.somar(*totais.at(i), leitura.valorDaLinha(linha));
                    break;
                }
            }
        }
        if (linha.startsWith(QLatin1String("SU")) || linha.startsWith(QLatin1String("SA"))) {
            // These amounts are read by position, not by tags: columns 41 to 50 for SUPRIMENTO, 38
            // to 47 for SANGRIA.
            if (linha.contains(QLatin1String("SUPRIMENTO")))
                leitura.somar(caixa.suprimento, leitura.valorNaColuna(linha, 41, 10));
            else if (linha.contains(QLatin1String("SANGRIA")))
                leitura.somar(caixa.sangria, leitura.valorNaColuna(linha, 38, 10));
        }
        if (linha.contains(kGaveta)) {
            ++caixa.gaveta;
            continue;
        }
        if (linha.contains(QLatin1String("TOTAL_CUPOM")))
            leitura.somar(caixa.total, leitura.valorDaLinha(linha));
    }
    return caixa;
}

QList<CaixaNovo> lerDiariosNovos(const Paths& paths, const QDate& dia,
                                 const QStringList& modalidades) {
    QList<CaixaNovo> caixas;
    for (int n = 1; n <= 99; ++n) {
        const QString caminho = caminhoDiario(paths, n, dia);
        if (!QFileInfo(caminho).isFile()) continue;
        bool lido = false;
        const QStringList linhas = readTextFile(caminho, &lido);
        if (!lido) continue;
        CaixaNovo caixa = lerDiarioNovo(linhas, dia, modalidades, caminho);
        // The reader of one journal is not told the checkout, so its number is set here.
        caixa.cx = n;
        caixas << caixa;
    }
    return caixas;
}

} // namespace kv
