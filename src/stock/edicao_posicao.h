#pragma once

#include <QString>
#include <vector>

namespace kv {

class App;

// The edits made in the stock-position listing: one cell written back to its product, the
// arithmetic typed into a quantity cell and the replacement of the current quantities by the
// listed ones. Each stock change is journalled in MOVIMENTACAO (mode 2, set) in the same
// transaction as the change.

inline constexpr char kMotivoTroca[] = "TROCAR QUANTIDADE";
inline constexpr char kOrigemTroca[] = "SITUAÇÃO DO ESTOQUE";

// The field of PRODUTOS each editable column of the listing writes.
enum class CampoPosicao {
    Descricao = 2,  // DESCRICAO
    Custo = 4,      // PRECOCOMPRA
    Venda = 5,      // PRECOVENDA
    Quantidade = 6, // ESTOQUEATUAL
};

// Whether a quantity cell holds arithmetic: "*", "+" or "-".
bool temOperacao(const QString& texto);
// The quantity cell's arithmetic: for "*", "+" and "-" in that order, when present, the number
// before its first occurrence and the number after it (each read as valorNumerico reads it: up
// to the first character no number holds; 0 without one) give the product, sum or difference,
// and the next operator is looked for in that result. "3*4" is 12, "10-3" is 7, "-5" is -5, "2*3+1"
// is 6.
QString calcularQuantidade(const QString& texto);

enum class DesfechoEdicaoPosicao {
    Gravado,
    Igual,      // the product already holds the value: nothing written
    NaoAchado,  // no product has the code: nothing written
    SemDireito, // read-only operator: nothing written
    Erro,       // nothing written; `erro` says why
};
struct ResultadoEdicaoPosicao {
    DesfechoEdicaoPosicao desfecho = DesfechoEdicaoPosicao::Erro;
    QString erro;
};

// Writes the text of one cell into its own field of the product with this 12-digit code, and
// nothing else: a changed sale price makes labels due and adds a TODOSOSPRECOS row, as a changed
// cost does, any other change marks the product changed; a changed quantity is journalled. One
// audit record names the product, the field and both values.
ResultadoEdicaoPosicao gravarCelulaPosicao(App& app, const QString& codigo, CampoPosicao campo,
                                           const QString& texto);

// One listed product of a replacement: its code (12 digits) and the quantity of the listing.
struct QuantidadeListada {
    QString codigo;
    double quantidade = 0;
};
struct ResultadoTroca {
    bool ok = false;
    int trocados = 0; // products set and journalled
    int ausentes = 0; // codes no product has, passed over
    QString erro;     // when not ok: nothing was changed
};
// The replacement: each listed product's ESTOQUEATUAL becomes the listed quantity, with its
// journal row "TROCAR QUANTIDADE" / "SITUAÇÃO DO ESTOQUE" (also when the quantity is the same),
// all in one transaction: a failure leaves every stock and the journal as they were. Only a
// level-2 operator may run it.
ResultadoTroca trocarQuantidades(App& app, const std::vector<QuantidadeListada>& linhas);

} // namespace kv
