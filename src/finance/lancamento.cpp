#include "finance/lancamento.h"

#include "common/periodo.h"
#include "startup/utilities.h"

namespace kv {

namespace {

// The grid's date cells take days of this range only.
const QDate kPrimeiraData(1990, 1, 1);
const QDate kUltimaData(2100, 12, 31);

// The digits typed after the decimal mark as the amount reader takes it: the "," when there is
// one, else a lone ".".
qsizetype casasDigitadas(const QString& texto) {
    const QString t = texto.trimmed();
    qsizetype marca = t.lastIndexOf(QLatin1Char(','));
    if (marca < 0 && t.count(QLatin1Char('.')) == 1) marca = t.indexOf(QLatin1Char('.'));
    return marca < 0 ? 0 : t.size() - marca - 1;
}

} // namespace

std::optional<QDate> dataLancamento(const QString& texto) {
    const std::optional<QDate> dia = dataDigitada(converter_data(texto.trimmed()));
    if (!dia || *dia < kPrimeiraData || *dia > kUltimaData) return std::nullopt;
    return dia;
}

NumeroDigitado valorLancamento(const QString& texto, const QString& coluna) {
    return lerNumeroDigitado(texto, {coluna, TipoNumero::Dinheiro});
}

NumeroDigitado valorEmCentavos(const QString& texto, const QString& campo) {
    NumeroDigitado v = valorLancamento(texto, campo);
    if (v.ok() && casasDigitadas(texto) > 2) {
        v = NumeroDigitado{};
        v.erro =
            QStringLiteral("%1: \"%2\" tem mais de 2 casas decimais.").arg(campo, texto.trimmed());
    }
    return v;
}

QString recusaValorLancamento(const QString& texto, const QString& coluna, int linha) {
    const NumeroDigitado lido = valorLancamento(texto, coluna);
    return lido.ok() ? QString() : QStringLiteral("Linha %1: ").arg(linha) + lido.erro;
}

} // namespace kv
