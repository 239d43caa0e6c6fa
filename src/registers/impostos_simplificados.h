#pragma once

#include <QString>
#include <QStringList>

namespace kv {

class Database;
struct RunState;

// The tax fields of the simplified product register and the figures of its detail panel, free
// of widgets.

// The tax regime: the number of configuration item 64 (1 = Simples Nacional, CSOSN codes).
int regimeTributario(const RunState& s);

// The tax-situation list of a regime: one entry per cst_csosn row of that `crt`, in code order,
// each the code formatted "000", "-" and its description ("102-Tributada ...").
QStringList situacoesTributarias(Database& db, int regime);

// The entry a cleared record starts on: the second under the Simples Nacional, the first
// otherwise; -1 when the list has no such entry.
int situacaoPadrao(int regime, int entradas);

// The entry whose first three characters are the stored code (GENERO) formatted "000"; -1 when
// none is.
int situacaoDoGenero(const QStringList& entradas, const QString& genero);

// The CFOP a chosen code implies: "5102" for 0, 20, 30, 40, 41, 50, 51, 101, 102, 103, 300 and
// 400, "5405" for 10, 60, 70 and 500; any other code keeps `cfopAtual`.
QString cfopDoCodigo(const QString& codigo, const QString& cfopAtual);

// The origin list, fixed.
QStringList origensMercadoria();
// The list position of a stored ORIGEM: its number when the list has it, else -1.
int origemDaMercadoria(const QString& origem);

// The profit row of the detail panel: cost, selling price and the margin on the selling price,
// 100 x (price - cost) / price, all "0.00"; the margin is 0 when the price is 0.
struct LucroPainel {
    QString custo;
    QString venda;
    QString margem;
    bool negativa = false;
};
// `custo` and `venda` as their boxes hold them, read as valorCaixa reads; the selling price is
// the promotion price while the promotion is on.
LucroPainel lucroPainel(const QString& custo, const QString& precoVenda,
                        const QString& precoPromocao, bool promocaoAtiva);

} // namespace kv
