#pragma once

#include "platform/money.h"
#include "stock/posicao_estoque.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QTime>
#include <optional>
#include <vector>

namespace kv {

class App;
class Database;

// The stock valuation log INVENTARIO (the valuation pass of POSINV and the stock-position
// window's "&Recalcular") and the capital tied up in stock on a past day (INVENT), read from the
// month's snapshot file.

// `calcula`'s percentage: the floor of (sale − cost) ÷ cost × 100, exact
// (cost 100 and sale 97.5 give −3); 0 when the cost is 0.
int percentualInventario(Money custo, Money venda);
// The percentage as the pass's totals grid shows it, "000" ("-003" below zero).
QString textoPercentualInventario(int percentual);

// One group's valuation: the sums of the listing's shown values of columns 7 and 8.
struct ValorGrupo {
    QString grupo;
    Money custo;
    Money venda;
    Money saldo() const { return venda - custo; }
    int percentual() const { return percentualInventario(custo, venda); }
};

// What the valuation pass read: one entry per group of the list (GRUPOS by description) that
// has products, in list order, and the listing left in the grid at the end, that of the last
// of those groups.
struct PasseValorizacao {
    QStringList grupos; // the group list
    std::vector<ValorGrupo> valores;
    std::vector<LinhaPosicao> linhasUltimo;
};
// Reads the catalogue once; the pass rules of the listing (ListagemPosicao::PasseValor).
// Throws DbError.
PasseValorizacao valorizarEstoque(Database& db);

// Appends one INVENTARIO row per group, all in one transaction (all rows or none): the day as
// ISO and the time the pass began as "HH:MM:SS". Throws DbError.
void gravarInventario(Database& db, const std::vector<ValorGrupo>& valores, const QDate& dia,
                      const QTime& hora);

// What a pass did.
struct ResultadoPasse {
    PasseValorizacao passe;
    bool gravou = false; // the INVENTARIO rows were written
    QString erro;        // a failed read or write
};
// The pass of POSINV: values every group and logs it under today and `hora`. A level-0 operator
// (read-only) gets the valuation but nothing is written. No date file is written: the daily
// maintenance's "INVENT.DAD" stays as it was.
ResultadoPasse passeValorizacao(App& app, const QTime& hora);

// One group of the current product table listed by the pass rules. Throws DbError.
std::vector<LinhaPosicao> listarGrupoPasse(Database& db, const QString& grupo);
// The sums of a listing's columns 7 and 8.
ValorGrupo somarGrupo(const QString& grupo, const std::vector<LinhaPosicao>& linhas);

// The stock-position window's "&Recalcular": one group valued from the current product table
// as the pass does and logged with `hora`. Nothing is written (no value) when configuration
// item 46 begins with "\\", for a level-0 operator, or when the group has no products.
// Throws DbError.
std::optional<ValorGrupo> recalcularInventario(App& app, const QString& grupo, const QTime& hora);

// INVENT: the capital tied up in stock on `dia`, from the snapshot's ESTOQUE rows of that day.
// Each listing ends with an empty row and the "TOTAIS APURADOS" row. Amounts are exact sums of
// quantity × price in ten-thousandths, shown "0.00"; percentages "0.00".

// "Por grupos": "Grupo", "Total Custo", "Total Venda", "Saldo", "% Lucro", one row per group in
// group order, at the stored sale price (promotions play no part). Throws DbError.
std::vector<QStringList> capitalPorGrupos(Database& foto, const QDate& dia);

// "Em um grupo": "Código", "Descrição", "Quant.", "P.Custo", "Total custo", "P.Venda",
// "P.Promoção", "At.", "Total Venda", "Saldo", "% Lucro", by description.
struct FiltroCapitalGrupo {
    QString grupo;
    bool semZerados = false;  // "Remover os zerados na quantidade"
    bool semPromocao = false; // "Desconsiderar preços promocionais"
};
std::vector<QStringList> capitalDoGrupo(Database& foto, const QDate& dia,
                                        const FiltroCapitalGrupo& filtro);

// The queries of the two tabs (parameters: the ISO day, and the group for the second).
QString sqlCapitalPorGrupos();
QString sqlCapitalDoGrupo();

// The same on the month's snapshot file of `dia`; a month without a file lists only the closing
// rows (nothing is made). Throws DbError.
std::vector<QStringList> listarCapitalPorGrupos(const App& app, const QDate& dia);
std::vector<QStringList> listarCapitalDoGrupo(const App& app, const QDate& dia,
                                              const FiltroCapitalGrupo& filtro);

// The closing rows alone, zeros in the totals: what a listing of no products shows.
std::vector<QStringList> fechamentoPorGrupos();
std::vector<QStringList> fechamentoDoGrupo();

} // namespace kv
