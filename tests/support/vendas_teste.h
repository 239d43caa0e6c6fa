#pragma once

#include "gerador/gerador_vendas.h"
#include "platform/money.h"
#include "support/test_store.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

namespace kv::test {

// Sales for tests, written by the checkout data generator into a TestStore: the store is made
// (no demo data, a 40-product demo catalogue with weighed products) when its data folder has no
// main database yet, and app().mercado() is opened when it is not. `dias` days from `dia` on,
// `caixas` checkouts with `cupons` coupons each a day. Returns what the generator ran with;
// throws std::runtime_error when it fails.
gerador::OpcoesVendas mesPequeno(TestStore& loja, gerador::TipoPdv tipo, const QDate& dia,
                                 int dias = 1, int caixas = 2, int cupons = 6,
                                 quint32 semente = 20261214);

// One line of a generated checkout journal, recognised by its kind.
struct LinhaDiario {
    enum class Tipo {
        Maquina,            // "MAQ"
        Suprimento,         // "SU..SUPRIMENTO", amount at column 41
        Sangria,            // "SA..SANGRIA", amount at column 38
        Gaveta,             // "ABRIU GAVETA AUTORIZADO"
        SemCupom,           // "NUM_CUPOM=0": a document without coupon number
        FimSemCupom,        // "100"
        Cliente,            // "CLIENTE" with the day's date
        Item,               // "062"
        ItemCancelado,      // "017"
        TotalCupom,         // "TOTAL_CUPOM"
        Pagamento,          // "011": the older word or the newer "#MP" + modality in `forma`
        PagamentoCancelado, // "011" with "MPCANCELADO"
        CupomCancelado,     // "**CUPOM CANCELADO  CUPOM CANCELADO**"
    };
    Tipo tipo{};
    Money valor;   // the amount of the line (an item's line total)
    QString forma; // payments: "DINHEIRO", "CARTAO", ..., "TROCO" or the modality name
    // Item lines.
    QString codigo, digito, descricao, unidade;
    Money preco;
    double quantidade = 0;
    int cupom = 0;
};

// Every line of the journal `caminho` of day `dia`; `modalidades` are SETUP_M.CFG's names (the
// newer layout). Throws std::runtime_error naming the file and the line when a line is of no
// kind or one of its fields is malformed (a date other than the day, an amount that is no
// number, a modality not in the list).
QList<LinhaDiario> lerDiarioGerado(const QString& caminho, const QDate& dia,
                                   const QStringList& modalidades);

} // namespace kv::test
