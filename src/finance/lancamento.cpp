/*
 * Stores the rows of an entry grid as one unit and reads the dates and amounts typed into it. The
 * save loop knows nothing of tables: the caller's function writes each row and hands back its
 * audit text, and the commit comes after those texts are written.
 */
#include "finance/lancamento.h"

#include "common/periodo.h"
#include "platform/db.h"
#include "startup/app.h"
#include "startup/audit.h"
#include "startup/utilities.h"

#include <QStringList>
#include <exception>

namespace kv {

namespace {

// The grid's date cells take days of this range only.
const QDate kPrimeiraData(1990, 1, 1);
const QDate kUltimaData(2100, 12, 31);

} // namespace

ResultadoLancamentoGrade
gravarLinhasLancamento(App& app, std::size_t linhas,
                       const std::function<std::optional<QString>(std::size_t)>& gravarLinha) {
    ResultadoLancamentoGrade r;
    try {
        Transaction t(app.mercado());
        QStringList auditoria;
        for (std::size_t i = 0; i < linhas; ++i) {
            if (const std::optional<QString> registro = gravarLinha(i)) {
                auditoria << *registro;
                ++r.gravadas;
            }
        }
        // Returning here destroys the transaction uncommitted, with ok still false and erro empty.
        // A batch without records skips the audit and still commits.
        if (!auditoria.isEmpty() && !gravar_auditoria(app, auditoria)) {
            r.gravadas = 0;
            return r;
        }
        t.commit();
    } catch (const std::exception& e) {
        r.gravadas = 0;
        r.erro = QStringLiteral("Ocorreu o erro: ") + QString::fromStdString(e.what());
        return r;
    }
    r.ok = true;
    return r;
}

std::optional<QDate> dataLancamento(const QString& texto) {
    const std::optional<QDate> dia = dataDigitada(converter_data(texto.trimmed()));
    // Both ends belong to the range: 31/12/2100 is taken, 01/01/2101 gives nothing.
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
