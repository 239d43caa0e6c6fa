#pragma once

#include "platform/money.h"

#include <QString>
#include <optional>
#include <vector>

namespace kv {

class Database;

// One cents-rounding rule: a computed price whose cents are `tem` ends in `sera` instead.
struct RegraArredondamento {
    QString tem;
    QString sera;
};

// The rules the readjust consults, in SEQUENCIA order; only the first 100 ever apply.
using ListaArredondamento = std::vector<RegraArredondamento>;
ListaArredondamento carregarArredondamento(Database& db);

// The price with its cents replaced by the rule for them. The cents are the first two decimals,
// cut, not rounded (12.4799 looks up 47); when several rules hold them the later one wins. A
// price without cents comes back as it is; nullopt when no rule holds its cents. The sign and the
// whole reais are kept.
std::optional<Money> arredondar(const ListaArredondamento& lista, Money preco);

// Two digits, "00" to "99": what a rule's cells accept ("5" would never match any cents).
bool centavosValidos(const QString& texto);

// A rule as the rounding window lists it.
struct LinhaArredondamento {
    qint64 sequencia = 0;
    QString tem;
    QString sera;
};
// Every rule, ordered by TEM.
std::vector<LinhaArredondamento> lerRegrasArredondamento(Database& db);
// Adds a rule after the others (SEQUENCIA one above the highest) and returns its SEQUENCIA.
qint64 acrescentarRegraArredondamento(Database& db, const QString& tem, const QString& sera);
// Stores one cell of a rule; `sendo` picks TEM, else SERA. False, having written nothing, when
// the rule no longer holds `lida`'s cents: another machine changed or deleted it since the read.
bool alterarRegraArredondamento(Database& db, const LinhaArredondamento& lida, bool sendo,
                                const QString& texto);
// Deletes the rule as it was read; false when another machine changed or deleted it meanwhile.
bool excluirRegraArredondamento(Database& db, const LinhaArredondamento& lida);

} // namespace kv
