#pragma once

#include <QDate>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <optional>
#include <vector>

namespace kv {

class Database;

// The first entry of the group and season lists: no filter.
inline const QString kTodosQtdMprd = QStringLiteral("(Todos)");

// The sales averaged: the days today - 29 to today, 30 days, divided by 30.
inline constexpr int kDiasDaMedia = 30;
// The delivery days of a supplier whose "Dias para entrega" is empty.
inline constexpr int kEntregaSemPrazo = 2;
// The safety days when configuration item 59 gives none.
inline constexpr int kSegurancaPadrao = 5;

// A product's minimum and safety quantities.
struct QuantidadesMinimas {
    double minimo = 0;
    double seguranca = 0;
    bool operator==(const QuantidadesMinimas&) const = default;
};

// The quantities for the sales of the window (`somaMilesimos`: their sum in thousandths), the
// supplier's delivery days and the safety days: days x sum / 30, rounded once, half away from
// zero, from the exact value: to thousandths for weighed units (a "K" in the unit, "KG", "UK"),
// to whole units otherwise.
QuantidadesMinimas quantidadesMinimas(qint64 somaMilesimos, int diasEntrega, int diasSeguranca,
                                      const QString& unidade);

// The statement that reads, for every product of the group ("(Todos)": all) that names a
// supplier, its code, unit, the delivery days of the first supplier (lowest code) whose trade
// name is the product's supplier, letter case aside (2 when they are empty; NULL when no
// supplier has that name), and the sum of its DESEMPENHO quantities of the window ending
// `hoje`.
struct ConsultaQtdMprd {
    QString sql;
    QVariantList parametros;
};
ConsultaQtdMprd consultaVendasDaJanela(const QString& grupo, const QDate& hoje);

// `gerar_agora`: writes ESTOQUEMINIMO and ESTOQUE_DE_SEGURANCA of every product of the group
// ("(Todos)": all) from its sales of the 30 days ending `hoje`; a product whose supplier is not
// found keeps its quantities. `diasSeguranca` is item 59 as read: 0 or less counts as 5. One
// transaction; returns the products written. Throws DbError, having written nothing. No audit,
// no movement row: only these two fields change. `semFornecedor`, when given, gets the number of
// products left as they were.
int gerar_agora(Database& db, const QString& grupo, int diasSeguranca, const QDate& hoje,
                int* semFornecedor = nullptr);

// Which quantity the listing compares the stock with.
enum class ComparacaoQtdMprd { Minima, Seguranca };

// The listing's filters as the window holds them.
struct FiltroQtdMprd {
    QString grupo = kTodosQtdMprd;
    QString sazonal = kTodosQtdMprd;
    ComparacaoQtdMprd comparacao = ComparacaoQtdMprd::Minima;
    bool excluirZerados = false; // "E&xcluir Zerados e negativos na quantidade Mínima"
};

// `ler`: the products of the group and season (a season whole in the product's season text,
// letter case aside, its names read by the season list of `db`, listaSazonalidades) whose stock
// is below the compared quantity, an empty value counting as 0; with `excluirZerados` also both
// above 0. By description. Throws DbError.
ConsultaQtdMprd consultaQuantidadeMinima(Database& db, const FiltroQtdMprd& filtro);
// The listing's cells of a row of that statement: code + "-" + check digit, description,
// purchase price, stock, minimum, safety quantity.
QStringList linhaQuantidadeMinima(const QSqlQuery& registro);
// The listing's rows, for code without the window.
std::vector<QStringList> listarQuantidadeMinima(Database& db, const FiltroQtdMprd& filtro);

} // namespace kv
