#pragma once

// Stands in for the checkouts, the price-check terminals and the daily-sales writer: writes the
// sales data they would write, in their layouts, deterministically from a seed.

#include "platform/money.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

namespace kv {
class Database;
class Paths;
} // namespace kv

namespace kv::gerador {

// The point-of-sale kind, from configuration items 43, 113 and 115.
enum class TipoPdv {
    Outro,       // item 43 not "S": tenders 51, 54-58, cancellations 70, totals 4, customers 7
    SuiteAntigo, // item 43 "S", older journal
    SuiteNovo,   // item 43 "S", item 113 beginning with "S" and item 115 "N": modality tenders
};
TipoPdv tipoPdv(const QString& item43, const QString& item113, const QString& item115);

// A product as the checkouts know it.
struct ProdutoVenda {
    QString codigo; // 12 digits
    QString digito;
    QString descricao, unidade, fornecedor, grupo;
    Money custo, preco;
    bool pesado = false; // weighed: quantities with three decimals
};
// The store's products with a sale price, in code order.
QList<ProdutoVenda> catalogoVendas(Database& mercado);

// What the checkouts write, beyond the catalogue's own texts:
// - a cancelled item is its 62 row followed by a 62 row with the price and total negated (the
//   journal's "017" line); kinds Outro and SuiteNovo add a 70 row with the amount in TOTAL and
//   VALORRECEBIDO;
// - a cancelled coupon (suite kinds) ends with a 70 row described "CUPOM CANCELADO" holding the
//   coupon's total; its items are not sold;
// - the suite's cash tenders hold the amount handed over: SuiteNovo writes the change as a 50
//   row, the older journal as a "TROCO" line; other checkouts record what was due;
// - Outro's code 4 holds the coupon's registered total, cancelled items included, since the
//   per-checkout totals take cash as that less the other tenders and the cancellations; code 7
//   is one row per customer; both follow the tenders. The suite's 99 holds the amount due and
//   stands between the items and the tenders;
// - items sold under an unknown code are described "PRODUTO NAO ENCONTRADO", the suite's bag
//   "SACOLA CLIENTE"; neither is a catalogue product. Their journal lines carry the codes'
//   EAN-13 check digits.
inline constexpr const char* kDescricaoNaoEncontrado = "PRODUTO NAO ENCONTRADO";
inline constexpr const char* kDescricaoSacola = "SACOLA CLIENTE";
inline constexpr const char* kDescricaoCupomCancelado = "CUPOM CANCELADO";
inline constexpr const char* kCodigoSacola = "000000000100";

struct OpcoesVendas {
    TipoPdv tipo = TipoPdv::Outro;
    QDate inicio, fim; // the days that sell
    int caixas = 3;
    int cuponsPorCaixaDia = 30;
    quint32 semente = 20261214;
    // SuiteNovo: the payment modalities, written to "DADOS\SETUP_M.CFG".
    QStringList modalidades{QStringLiteral("CARTAO DEBITO"), QStringLiteral("CARTAO CREDITO"),
                            QStringLiteral("TICKET")};
    int consultasPorDia = 20; // the price-check terminals' look-ups
};

// Writes the days' sales of `mercado`'s products: LOGS of each month file "dados\MMYY.MDB", the
// journals "LOG\CAIXAnnn\yyMMdd00.LOG" agreeing with them (suite kinds), one SAIDAS row per item
// sold ("PDV" + the three-digit checkout), the look-ups of "DADOS\PMMYYYY.mdb" and the
// DESEMPENHO row of each product and day (days that have none yet), then the yearly summary of
// each year the days touch (gerarResumoAnual). False, with the reason in
// *erro, when it cannot; the main database is then left as it was.
bool gerarVendas(const Paths& paths, Database& mercado, const OpcoesVendas& opcoes,
                 QString* erro = nullptr);

// The yearly summary "dados\20YYS.MDB" of `ano`, as the program outside writes it: made afresh
// from the LOGS rows of that year's month files, with its INTERVALO and views. The file appears
// whole or not at all. False, with the reason in *erro, when it cannot be made.
bool gerarResumoAnual(const Paths& paths, int ano, QString* erro = nullptr);

// The kind named by configuration items 43, 113 and 115 of the store ("DADOS\CFGTVL20.MDB").
// Throws DbError when the configuration cannot be read.
TipoPdv tipoPdvDaLoja(const Paths& paths);

// The demo store's sales: three checkouts, 30 coupons each a day, from three months before
// `hoje` to the day before it, of the kind the store's configuration names.
bool gerarVendasDemo(const Paths& paths, const QDate& hoje, QString* erro = nullptr);

// A big month for the benchmarks: `eventos` LOGS rows (the last coupon completed) over the month
// of `mes` in the file `caminho` (made afresh, its indexes made after the rows), streamed in one
// transaction so that memory stays flat whatever the count. A month whose lock (TravaArquivo)
// another program holds is refused at once, with the reason in *erro, and left as it was.
bool gerarMesLogs(const QString& caminho, const QDate& mes, qint64 eventos,
                  const QList<ProdutoVenda>& produtos, TipoPdv tipo, quint32 semente,
                  QString* erro = nullptr);

} // namespace kv::gerador
