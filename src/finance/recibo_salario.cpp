/*
 * Lays out a salary receipt as fixed-width text on the printer and keeps count of the receipts in
 * the open print job. The receipt is written from top to bottom into a document that stays open,
 * its bordered rows planned for 69 characters so that the vertical bars meet. ContadorRecibos is
 * told of a receipt afterwards and closes the document at the second one, or earlier when asked
 * to.
 */
#include "finance/recibo_salario.h"

#include "platform/impressora_texto.h"

namespace kv {

namespace {

// Every line of the body at the same left margin.
constexpr double kMargemRecibo = 14;
// The fewest rows the table shows: 3 printed entries are followed by 7 blank rows, 12 by none, so
// a long fortnight makes a taller receipt.
constexpr int kLinhasCorpoRecibo = 10;

QString valorRecibo(Money m) {
    return m.isZero() ? QString(8, QLatin1Char(' ')) : m.toFixed(8);
}

} // namespace

void imprimirReciboSalario(ImpressoraTexto& imp, const ReciboSalario& r) {
    imp.semRealces();
    for (int i = 0; i < r.linhasAntes; ++i)
        imp.linha();
    imp.fonte(QStringLiteral("times new roman"));
    imp.tamanho(20);
    imp.coluna(13);
    imp.linha(r.loja.trimmed());
    imp.tamanho(10);
    imp.coluna(22);
    imp.linha(QStringLiteral("DEMONSTRATIVO DE SALÁRIOS") +
              (r.segundaVia ? QStringLiteral("  (2ªVIA)") : QString()));

    // The table lines up by padding with blanks, which needs a fixed-pitch font; the heading above
    // is in a proportional one.
    imp.fonte(QStringLiteral("courier NEW"));
    imp.tamanho(10);
    auto linha = [&imp](const QString& texto = {}) {
        imp.coluna(kMargemRecibo);
        imp.linha(texto);
    };
    const QString regra =
        QStringLiteral("+-----+-----------------------------------------------+-------------+");
    linha(regra);
    linha(QStringLiteral("|  Nº |NOME DO FUNCIONÁRIO                            |QUINZ/MES/ANO|"));
    linha(regra);
    const QString quinzena =
        ordinalQuinzena(r.dia) + QLatin1Char('/') + r.dia.toString(QStringLiteral("MM/yyyy"));
    // Cutting before padding keeps a long name from pushing the bars to the right. Of the ten
    // characters for the period, "/MM/yyyy" takes eight and leaves two for the ordinal.
    linha(QLatin1Char('|') + r.numero.rightJustified(4) + QStringLiteral(" |") +
          r.funcionario.trimmed().left(47).leftJustified(47) + QStringLiteral("|  ") +
          quinzena.leftJustified(10) + QStringLiteral(" |"));
    linha(regra);
    linha(QStringLiteral("|   Data   |Descriçao                             |Créditos|Débitos |"));
    const QString divisao =
        QStringLiteral("+----------+--------------------------------------+--------+--------+");
    linha(divisao);
    int corpo = 0;
    for (const LinhaQuinzena& l : r.linhas) {
        // A skipped entry does not raise corpo, so in a short receipt a blank row makes up for it.
        if (l.descricao.trimmed().isEmpty()) continue;
        linha(QLatin1Char('|') + l.data.left(10).leftJustified(10) + QLatin1Char('|') +
              l.descricao.left(38).leftJustified(38) + QLatin1Char('|') + valorRecibo(l.credito) +
              QLatin1Char('|') + valorRecibo(l.debito) + QLatin1Char('|'));
        ++corpo;
    }
    for (; corpo < kLinhasCorpoRecibo; ++corpo)
        linha(QStringLiteral(
            "|          |                                      |        |        |"));
    linha(divisao);
    // Fifty characters reach the bar before the credits: 1 + 10 + 1 + 38.
    const QString recuo(50, QLatin1Char(' '));
    linha(recuo + QLatin1Char('|') + valorRecibo(r.totais.creditos) + QLatin1Char('|') +
          valorRecibo(r.totais.debitos) + QLatin1Char('|'));
    linha(recuo + QStringLiteral("+--------+--------|"));
    linha(QStringLiteral("                                          AJUSTE        -->|") +
          valorRecibo(r.totais.ajuste) + QLatin1Char('|'));
    linha(QStringLiteral("                                          VALOR LÍQUIDO -->|") +
          valorRecibo(r.totais.liquido) + QLatin1Char('|'));
    linha(QString(59, QLatin1Char(' ')) + QStringLiteral("+--------+"));
    linha(r.texto1);
    linha();
    linha(QStringLiteral("DATA  _____/_____/_________   ASSINATURA: ____________________________"));
    linha();
    linha(r.texto2);
    for (int i = 0; i < r.linhasApos; ++i)
        imp.linha();
}

bool ContadorRecibos::contar(ImpressoraTexto& impressora, QString* erro) {
    if (++contador_ < 2) return true;
    return encerrar(impressora, erro);
}

bool ContadorRecibos::encerrar(ImpressoraTexto& impressora, QString* erro) {
    // Reset before the job is sent, so that after a refusal the next receipt counts as the first
    // of a new job.
    contador_ = 0;
    if (impressora.fimDocumento()) return true;
    if (erro) *erro = impressora.erro();
    return false;
}

} // namespace kv
