#pragma once

#include "analysis/impressos_logs.h"
#include "platform/money.h"

#include <QDate>
#include <QString>
#include <QVariantList>
#include <optional>
#include <vector>

namespace kv {

class Database;

// The cash-flow listing's data side, free of widgets: the FLUXO entries of a period in one
// direction with their totals, the dates the window proposes and the printout.

struct FiltroFluxo {
    QDate de; // both days included
    QDate ate;
    bool credito = false; // money in (SAIDAENTRADA other than 0); else money out
    QString descricao;    // the description holds this text, case not counted; empty: all
};

struct LinhaFluxo {
    QDate data;
    QString descricao;
    std::optional<Money> valor; // none: the entry has no value
};

struct ListaFluxo {
    std::vector<LinhaFluxo> linhas;
    Money entradas;
    Money saidas;
    Money saldo() const { return entradas - saidas; }
};

// The statement `relendo` runs, for the plan tests.
struct ConsultaFluxo {
    QString sql;
    QVariantList params;
};
ConsultaFluxo consultaFluxo(const FiltroFluxo& f);

// `relendo`: the entries of the period and direction whose description holds the text, by
// date. An entry without a value adds nothing. An invalid day lists nothing.
ListaFluxo relendo(Database& db, const FiltroFluxo& f);

// The earliest and the latest dated entries' days; nothing when no entry has a date.
std::optional<QDate> primeiraDataFluxo(Database& db);
std::optional<QDate> ultimaDataFluxo(Database& db);
// The statements of those two, for the plan tests.
QString consultaPrimeiraData();
QString consultaUltimaData();

// A total as the window shows it: "0.00" right-aligned in 18.
QString totalFluxo(Money valor);
// A value cell: "0.00", empty without a value.
QString valorFluxo(const std::optional<Money>& valor);

// A description as the printout shows it: "Pagamento da Conta :" at its start becomes "Pgt.",
// then its first "através da Conta:" becomes " c/".
QString descricaoImpressa(const QString& descricao);

// What the printout reads from the window.
struct ImpressaoFluxo {
    QString loja;                    // configuration item 1
    QString titulo;                  // the window's caption
    QString de, ate;                 // Text1(0), Text1(1)
    QString descricao;               // Text1(2)
    QString hoje;                    // "dd/mm/yyyy"
    bool bloco = false;              // only a selected block is printed
    LinhasGrade linhas;              // the printed rows: date, description, value as shown
    QString entradas, saidas, saldo; // Text2(0), Text2(1), Text2(2)
};

// The rule of the printout: 90 macrons (Windows-1252 175).
QString reguaFluxo();

// The printout as one document: 55 rows a page, each full page closed by the rule with the
// header repeated on the next; the totals after the last rule unless a block was printed.
TrabalhoTexto impressaoFluxo(const ImpressaoFluxo& d);

} // namespace kv
