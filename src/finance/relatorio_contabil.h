#pragma once

#include "platform/money.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <vector>

namespace kv {

class Database;

// The accounting report's data side: the open payables and the paid entries of a period by
// expense account, each as a summary and a detail, free of widgets.

struct FiltroContabil {
    QDate de; // both days included
    QDate ate;
    // The chosen expense-account codes (DESPESAS.CODIGO as its list item gives it back), in
    // list order.
    QStringList contas;
    bool todas = false;    // every item of the list chosen: no account condition
    bool porConta = false; // "Conta e data"; otherwise "Data e conta"
};

// One row of a summary or a detail.
struct LinhaContabil {
    QString data;      // ISO "YYYY-MM-DD"
    QString codigo;    // CODIGO_CONTA
    QString conta;     // payables: DOCUMENTO; paid entries: the expense account's name
    QString descricao; // CPAGAR / FLUXO DESCRICAO; empty in a summary that does not group by it
    Money valor;
};

struct ResultadoContabil {
    std::vector<LinhaContabil> resumo;
    std::vector<LinhaContabil> detalhe;
    Money totalResumo;
    Money totalDetalhe;
};

// Tab "Contas a pagar": the open payables (BAIXA 0) falling due in the period. Summary: one row
// per due date, account code and DOCUMENTO. Every account, or each chosen account once, matched
// exactly on CODIGO_CONTA, one after the other in list order. An empty or reversed period gives
// nothing.
ResultadoContabil pesquisarContasPagar(Database& db, const FiltroContabil& f);

// Tab "Contas pa&gas": the cash-flow entries of the period booked to an expense account (an
// entry whose code names none never shows). Every account: summary per date, code and account
// name. A chosen account: the code matched exactly and the description holding "Doc." followed
// by the code; summary per date, code, entry description and account name.
ResultadoContabil pesquisarContasPagas(Database& db, const FiltroContabil& f);

// The statements behind the searches, for their plans: with the period as the first two
// values and, per account, the code (and for the paid entries the "Doc." pattern) after them.
QString consultaContasPagar(bool umaConta);
QString consultaContasPagas(bool umaConta);

// The grids' rows as shown (dates dd/mm/yyyy, amounts "0.00"), each list ending with its
// "TOTAL" row.
// GRID1: "Data", "Conta", "Valores".
std::vector<QStringList> linhasResumoPagar(const ResultadoContabil& r);
// grid2: "Data", "Conta", "Descrição", "Valores".
std::vector<QStringList> linhasDetalhePagar(const ResultadoContabil& r);
// grid3: "Data", "Código", "Conta", "Valores".
std::vector<QStringList> linhasResumoPagas(const ResultadoContabil& r);
// GRID4: "Data", "Cód.", "Conta", "Valores", "Descrição".
std::vector<QStringList> linhasDetalhePagas(const ResultadoContabil& r);

// The workbook of an export: prefix + start + "_A_" + end (both without "/") + "_" + the store
// name with its blanks as "_", all in lower case; the sheet: start + "_" + end without "/".
QString nomePlanilhaContabil(const QString& prefixo, const QString& de, const QString& ate,
                             const QString& loja);
QString nomeFolhaContabil(const QString& de, const QString& ate);

} // namespace kv
