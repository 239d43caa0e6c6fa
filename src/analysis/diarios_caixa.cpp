#include "analysis/diarios_caixa.h"

#include "analysis/logs_mes.h"
#include "platform/files.h"

#include <QFileInfo>

namespace kv {

namespace {

const QString kCliente = QStringLiteral("CLIENTE");
const QString kGaveta = QStringLiteral("ABRIU GAVETA AUTORIZADO");

// A journal amount: blanks ignored, "." as decimal point, no number reads as 0.
Money lerValor(QStringView texto) {
    QString semBrancos;
    semBrancos.reserve(texto.size());
    for (QChar c : texto)
        if (c != u' ') semBrancos.append(c);
    return Money::readNumber(semBrancos);
}

// The amount between "#01" and "#02"; 0 when a tag is missing.
Money valorDaLinha(const QString& linha) {
    const qsizetype de = linha.indexOf(QLatin1String("#01"));
    if (de < 0) return {};
    const qsizetype ate = linha.indexOf(QLatin1String("#02"));
    if (ate < de + 3) return {};
    return lerValor(QStringView(linha).mid(de + 3, ate - de - 3));
}

// `largura` characters from column `coluna` (1-based); 0 when the line is shorter.
Money valorNaColuna(const QString& linha, int coluna, int largura) {
    if (linha.size() < coluna) return {};
    return lerValor(QStringView(linha).mid(coluna - 1, largura));
}

// The ten characters after "#03".
QStringView dataDaLinha(const QString& linha) {
    const qsizetype p = linha.indexOf(QLatin1String("#03"));
    if (p < 0) return {};
    return QStringView(linha).mid(p + 3, 10);
}

// "NUM_CUPOM=0" as the whole coupon number: a document without a coupon.
bool semNumeroDeCupom(const QString& linha) {
    static const QString marca = QStringLiteral("NUM_CUPOM=0");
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

CaixaAntigo lerDiarioAntigo(const QStringList& linhas, const QDate& dia) {
    static const QString cancelado = QStringLiteral("**CUPOM CANCELADO  CUPOM CANCELADO**");
    const QString data = dia.toString(QStringLiteral("dd/MM/yyyy"));
    CaixaAntigo caixa;
    // Where the last payment went and how much, for a cancelled coupon to take it off once.
    Money* ultimoTotal = nullptr;
    Money ultimoValor;
    for (const QString& linha : linhas) {
        if (linha.contains(data) && linha.contains(kCliente)) {
            ++caixa.clientes;
            continue;
        }
        if (linha == cancelado) {
            if (ultimoTotal) *ultimoTotal -= ultimoValor.abs();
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
            for (const Forma& f : formas) {
                if (!linha.contains(QLatin1String(f.palavra))) continue;
                const Money valor = valorDaLinha(linha);
                *f.total += valor;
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
        if (!QFileInfo(caminho).isFile()) continue;
        bool lido = false;
        const QStringList linhas = readTextFile(caminho, &lido);
        if (!lido) continue;
        CaixaAntigo caixa = lerDiarioAntigo(linhas, dia);
        caixa.pdv = n;
        caixas << caixa;
    }
    return caixas;
}

CaixaNovo lerDiarioNovo(const QStringList& linhas, const QDate& dia,
                        const QStringList& modalidades) {
    const QString data = dia.toString(QStringLiteral("dd/MM/yyyy"));
    CaixaNovo caixa;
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

    bool semCupom = false;
    for (const QString& linha : linhas) {
        if (linha.startsWith(QLatin1String("MAQ"))) continue;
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
                for (qsizetype i = 0; i < marcas.size(); ++i) {
                    if (!linha.contains(marcas.at(i))) continue;
                    *totais.at(i) += valorDaLinha(linha);
                    break;
                }
            }
        }
        if (linha.startsWith(QLatin1String("SU")) || linha.startsWith(QLatin1String("SA"))) {
            if (linha.contains(QLatin1String("SUPRIMENTO")))
                caixa.suprimento += valorNaColuna(linha, 41, 10);
            else if (linha.contains(QLatin1String("SANGRIA")))
                caixa.sangria += valorNaColuna(linha, 38, 10);
        }
        if (linha.contains(kGaveta)) {
            ++caixa.gaveta;
            continue;
        }
        if (linha.contains(QLatin1String("TOTAL_CUPOM"))) caixa.total += valorDaLinha(linha);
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
        CaixaNovo caixa = lerDiarioNovo(linhas, dia, modalidades);
        caixa.cx = n;
        caixas << caixa;
    }
    return caixas;
}

} // namespace kv
