#include "finance/lancamento.h"

#include "common/periodo.h"
#include "startup/utilities.h"

namespace kv {

namespace {

// The grid's date cells take days of this range only.
const QDate kPrimeiraData(1990, 1, 1);
const QDate kUltimaData(2100, 12, 31);

} // namespace

std::optional<QDate> dataLancamento(const QString& texto) {
    const std::optional<QDate> dia = dataDigitada(converter_data(texto.trimmed()));
    if (!dia || *dia < kPrimeiraData || *dia > kUltimaData) return std::nullopt;
    return dia;
}

NumeroDigitado valorLancamento(const QString& texto, const QString& coluna) {
    return lerNumeroDigitado(texto, {coluna, TipoNumero::Centavos});
}

QString recusaValorLancamento(const QString& texto, const QString& coluna, int linha) {
    const NumeroDigitado lido = valorLancamento(texto, coluna);
    return lido.ok() ? QString() : QStringLiteral("Linha %1: ").arg(linha) + lido.erro;
}

} // namespace kv
