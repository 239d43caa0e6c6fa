#pragma once

#include <QString>
#include <optional>
#include <vector>

namespace kv {

class Database;

// One tax situation of ALIQUOTA: the number products hold in SITUACAOTRIBUTARIA, the checkout's
// code for it, its rate or meaning ("NADA": not in use) and the codes that go with it.
struct Aliquota {
    int sequencia = 0;
    QString correspondente;
    QString descricao;
    QString cfop;
    QString cst;
    QString csosn;
    QString origem;
    bool operator==(const Aliquota&) const = default;
};

// The one row of default product taxes (IMPOSTOS), read by the new-product register.
struct ImpostosPadrao {
    QString pis;
    QString cofins;
    QString ipi;
    QString cfop;
    QString genero;
    QString cest;
    QString ncm;
    bool operator==(const ImpostosPadrao&) const = default;
};

// What the tax-situation window read: lerAliquotas and lerImpostos.
struct AliquotasLidas {
    std::vector<Aliquota> aliquotas;
    std::optional<ImpostosPadrao> impostos;
    bool operator==(const AliquotasLidas&) const = default;
};

inline constexpr int kSituacoes = 12;

// The refusal of both tax-situation windows' saves to an operator who may not change stock.
inline constexpr char kSemPermissaoAliquotas[] =
    "Operador sem permissão para alterar as alíquotas.";

// An empty ALIQUOTA gets its twelve situations: the row's number as the checkout's code and
// "NADA" as the meaning. True when the rows were created.
bool criarAliquotasVazias(Database& db);

// The first twelve situations in SEQUENCIA order (fewer when the table holds fewer), after
// creating the twelve on an empty table.
std::vector<Aliquota> lerAliquotas(Database& db);

// The first IMPOSTOS row; nothing when the table is empty.
std::optional<ImpostosPadrao> lerImpostos(Database& db);

// Both, as the window reads them when it opens.
AliquotasLidas lerTabelaAliquotas(Database& db);

// "&Gravar" of the tax-situation window, in one transaction: the cells of the n-th situation in
// SEQUENCIA order that the n-th of `linhas` changes (their numbers are not read and stay), a row
// beyond the table's added under its place's number (or after the highest one, when a situation
// holds it) only when something was typed into it, rows beyond `linhas` kept; the cells of
// `impostos` changed written into the first IMPOSTOS row, the others kept, a row added only to
// an empty table and only when something was typed. A cell left as read keeps its NULL. False,
// writing nothing, when the table no longer holds what the window read (`lidas`): another
// machine changed it since. Throws DbError, writing nothing.
bool gravarAliquotas(Database& db, const std::vector<Aliquota>& linhas,
                     const ImpostosPadrao& impostos, const AliquotasLidas& lidas);

} // namespace kv
