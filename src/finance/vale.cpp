#include "finance/vale.h"

#include "platform/impressora_texto.h"

namespace kv {

namespace {

constexpr int kLinhasCorpoVale = 10;
constexpr int kMargemVale = 14;
constexpr int kColunaTotais = 64;

const QString kRegua = QStringLiteral("+") + QString(67, QLatin1Char('-')) + QStringLiteral("+");

QString celulaVale(const QString& texto, int largura) {
    return texto.left(largura).leftJustified(largura);
}

// Amounts are never cut: a cut figure would print a wrong amount.
QString valorVale(Money m) {
    return m.toStringOrBlank().rightJustified(8);
}

std::vector<LancamentoMes> impressas(const DadosVale& vale) {
    std::vector<LancamentoMes> linhas;
    for (const LancamentoMes& l : vale.linhas) {
        if (l.descricao.trimmed().isEmpty()) break;
        linhas.push_back(l);
    }
    return linhas;
}

void imprimirCopia(ImpressoraTexto& p, const DadosVale& vale) {
    p.fonte(QStringLiteral("times new roman"));
    p.tamanho(20);
    p.linha();
    p.linha();
    p.coluna(13);
    p.linha(vale.loja);
    p.tamanho(10);
    p.coluna(22);
    p.linha(QStringLiteral("DEMONSTRATIVO DE VALE"));
    p.fonte(QStringLiteral("courier NEW"));
    p.tamanho(10);
    for (const QString& l : quadroVale(vale)) {
        p.coluna(kMargemVale);
        p.linha(l);
    }
    p.coluna(kColunaTotais);
    p.linha(totaisVale(vale));
    p.coluna(kColunaTotais);
    p.linha(QStringLiteral("+--------+--------+"));
    p.linha();
    p.linha();
    p.coluna(kMargemVale);
    p.linha(vale.texto1);
    p.linha();
    p.coluna(kMargemVale);
    p.linha(QStringLiteral(
        "DATA  _____/_____/_________   ASSINATURA: __________________________________________"));
    p.linha();
    p.coluna(kMargemVale);
    p.linha(vale.texto2);
    for (int i = 0; i < vale.linhasApos; ++i)
        p.linha();
}

} // namespace

QStringList quadroVale(const DadosVale& vale) {
    QStringList q;
    q << kRegua
      << QStringLiteral("|  Nº |NOME DO FUNCIONÁRIO                            | MES/ANO REF.|")
      << kRegua
      << QStringLiteral("|") + vale.numero.rightJustified(4) + QStringLiteral(" |") +
             celulaVale(vale.entrada.left(30), 47) + QStringLiteral("|  ") +
             celulaVale(vale.referencia, 10) + QStringLiteral(" |")
      << kRegua
      << QStringLiteral("|Descriçao                             |   Data   |Créditos|Débitos |")
      << kRegua;
    const std::vector<LancamentoMes> linhas = impressas(vale);
    for (const LancamentoMes& l : linhas)
        q << QStringLiteral("|") + celulaVale(l.descricao, 38) + QStringLiteral("|") +
                 celulaVale(l.data, 10) + QStringLiteral("|") + valorVale(l.credito) +
                 QStringLiteral("|") + valorVale(l.debito) + QStringLiteral("|");
    for (qsizetype i = qsizetype(linhas.size()); i < kLinhasCorpoVale; ++i)
        q << QStringLiteral("|") + QString(38, QLatin1Char(' ')) + QStringLiteral("|") +
                 QString(10, QLatin1Char(' ')) + QStringLiteral("|") +
                 QString(8, QLatin1Char(' ')) + QStringLiteral("|") + QString(8, QLatin1Char(' ')) +
                 QStringLiteral("|");
    q << QStringLiteral("+") + QString(38, QLatin1Char('-')) + QStringLiteral("+") +
             QString(10, QLatin1Char('-')) + QStringLiteral("+") + QString(8, QLatin1Char('-')) +
             QStringLiteral("+") + QString(8, QLatin1Char('-')) + QStringLiteral("+");
    return q;
}

QString totaisVale(const DadosVale& vale) {
    Money creditos;
    Money debitos;
    for (const LancamentoMes& l : impressas(vale)) {
        creditos += l.credito;
        debitos += l.debito;
    }
    return QStringLiteral("|") + creditos.toString().rightJustified(8) + QStringLiteral("|") +
           debitos.toString().rightJustified(8) + QStringLiteral("|");
}

bool imprimirVale(ImpressoraTexto& impressora, const DadosVale& vale, QString* erro) {
    impressora.semRealces();
    imprimirCopia(impressora, vale);
    imprimirCopia(impressora, vale);
    if (impressora.fimDocumento()) return true;
    if (erro) *erro = impressora.erro();
    return false;
}

} // namespace kv
