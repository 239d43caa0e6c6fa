#pragma once

#include "platform/money.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace kv {

class Database;

// The card-payment report's search over table TEF (see pos/schema.h).
struct FiltroTef {
    enum class Tipo { Debito, Credito, Ambos };

    QDate de;
    QDate ate;
    int caixa = 0; // 0: every checkout
    Tipo tipo = Tipo::Ambos;
};

struct LinhaTef {
    // caixa, data (dd/mm/yyyy), hora, cupom, controle, tipo, bandeira, parcelamento, valor
    // ("0.00"), operador, supervisor, and "Cancelada" or "Ativa".
    QStringList colunas;
    bool cancelada = false;
};

struct ResultadoTef {
    std::vector<LinhaTef> linhas;
    Money total; // the value shown of every operation not reversed
};

// The grid's value column.
inline constexpr int kColunaValorTef = 9;

// The operations of the period, of one checkout or all, of one kind or both, in day and hour
// order; those without a control number never appear. Throws DbError.
ResultadoTef ListarTef(Database& tef, const FiltroTef& filtro);

} // namespace kv
