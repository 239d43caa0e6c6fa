#pragma once

#include "product/ficha_produto.h"

#include <QDateTime>
#include <QSqlQuery>
#include <QVariantList>
#include <optional>
#include <vector>

namespace kv {
class AnexoMovimentacao;
}

namespace kv::ficha {

// What the record's code routines shared between loading, look-ups and saving.

// The text is wholly a number (blanks around it allowed).
bool ehNumero(const QString& texto);

// A product's code: 12 digits, not all zeros.
bool codigoValido(const QString& codigo);
// The forms a product's code takes in the history tables: zero-filled to 12 digits and without
// leading zeros, so that rows written before the daily zero fill are found too.
QVariantList formasDoCodigo(const QString& codigo);
// Whether a product of this code, in either form, stands among the deactivated ones.
bool desativado(Database& db, const QString& codigo);
// Every text of digits that reads as the number of `codigo`: without leading zeros and
// zero-filled to each width up to `maiorCodigo`, so that a look-up by them keeps the code's index.
// `marcas` receives the "?, ?, …" of an IN list of them.
QVariantList codigosDoMesmoNumero(const QString& codigo, int maiorCodigo, QString* marcas);

// The record's columns of PRODUTOS, as read by lerFicha.
QString colunasFicha();
// The record from a query positioned on a row selected with colunasFicha().
FichaProduto lerFicha(const QSqlQuery& q);

// The product row with its special prices, as stored (no repair).
std::optional<FichaProduto> lerProduto(Database& db, const QString& codigo);

// The condition " AND ..." on DESCRICAO of a search by its start (`inicio`: a range that the
// UPPER(DESCRICAO) index serves on both engines) or by any part, the text matched literally and
// regardless of case; its values are appended. Empty for an empty text.
QString condicaoDescricao(const QString& texto, bool inicio, QVariantList& valores);

// A day as the tables store it.
QString textoData(const QDate& dia);

// A TODOSOSPRECOS row: the prices before (none for a product just created) and after.
struct LinhaPrecos {
    QString codigo;
    QString descricao;
    QString fornecedor;
    std::optional<Money> venda_antes;
    std::optional<Money> custo_antes;
    Money venda;
    std::optional<Money> custo; // none for a row that is not about the cost (a promotion's)
};

// A MEDIACUSTO row: a purchase cost and, when the stock moved, the stock before, the quantity
// moved (negative when it left) and the stock after; what is absent is stored as null.
struct LinhaCusto {
    QString codigo;
    QString fornecedor; // the supplier, or the reason of a stock change
    std::optional<Money> preco;
    std::optional<double> quantidade;
    std::optional<double> qt_comprada;
    std::optional<double> qt_atual;
    QString nota; // NOTAFISCAL
};

// The price and cost history rows of every writer: the record, the batch tab, stock changes and
// invoice posting. Each statement is prepared once per connection and serves every later row.
// In a batch (`emLote`) the rows wait for gravarPendentes(), which writes them many to a
// statement; the caller runs it before its commit. Throws DbError.
class Historicos {
public:
    explicit Historicos(Database& db, bool emLote = false) : db_(db), emLote_(emLote) {}
    void precos(const LinhaPrecos& l, const QDateTime& agora);
    // The prices before against those of `f`.
    void precos(const FichaProduto& f, const QDateTime& agora, Money vendaAntes, Money custoAntes);
    void custo(const LinhaCusto& l, const QDateTime& agora);
    // The cost of `f`, with no stock movement.
    void custo(const FichaProduto& f, const QDateTime& agora);
    void venda(const QString& codigo, Money preco, const QDateTime& agora);
    void gravarPendentes();

private:
    struct Tabela {
        QString nome;
        QStringList colunas;
        std::vector<QVariantList> pendentes{};
    };
    void gravar(Tabela& tabela, const QVariantList& valores);
    // The texts of the moment, written once for the thousands of rows of a batch.
    struct Momento {
        QDateTime agora;
        QString data, hora, dataHora;
    };
    const Momento& momento(const QDateTime& agora);

    Database& db_;
    bool emLote_;
    Momento momento_;
    Tabela precos_{QStringLiteral("TODOSOSPRECOS"),
                   {QStringLiteral("CODIGO"), QStringLiteral("DESCRICAO"),
                    QStringLiteral("FORNECEDOR"), QStringLiteral("DATA"),
                    QStringLiteral("PRECOVENDAANTERIOR"), QStringLiteral("PRECOCUSTOANTERIOR"),
                    QStringLiteral("PRECOVENDAATUAL"), QStringLiteral("PRECOCUSTOATUAL")}};
    Tabela custo_{QStringLiteral("MEDIACUSTO"),
                  {QStringLiteral("COD_PRODUTO"), QStringLiteral("DATA"), QStringLiteral("AGORA"),
                   QStringLiteral("FORNECEDOR"), QStringLiteral("PRECO"),
                   QStringLiteral("QUANTIDADE"), QStringLiteral("qt_COMPRADA"),
                   QStringLiteral("qt_atual"), QStringLiteral("NOTAFISCAL")}};
    Tabela venda_{QStringLiteral("MEDIAVENDA"),
                  {QStringLiteral("COD_PRODUTO"), QStringLiteral("PRECO"), QStringLiteral("DATA"),
                   QStringLiteral("AGORA")}};
};

// One history row, for a writer of a single product.
inline void historicoPrecos(Database& db, const LinhaPrecos& l, const QDateTime& agora) {
    Historicos(db).precos(l, agora);
}
inline void historicoCusto(Database& db, const LinhaCusto& l, const QDateTime& agora) {
    Historicos(db).custo(l, agora);
}
inline void historicoVenda(Database& db, const QString& codigo, Money preco,
                           const QDateTime& agora) {
    Historicos(db).venda(codigo, preco, agora);
}

// The SAIDAS row of a product leaving the catalogue with its whole stock; `origem` is
// "DESATIVADO POR " or "EXCLUÍDO POR " with the operator.
void registrarSaida(Database& db, const FichaProduto& p, const QDate& hoje, const QString& origem);
// The start of the statement that copies product rows into PRODUTOS_INATIVOS ("INSERT ...
// SELECT ... FROM PRODUTOS", the caller's WHERE to follow): every column both tables have,
// matched by name.
QString copiaParaInativos(Database& db);

// How the product record and the batch edit deactivate: "DESATIVADO POR " and the operator,
// journalled as "DESATIVADO" from "Cadastro de produtos" under the operator's name. Their audit
// text is the code and " DESATIVADO".
MotivoDesativacao desativacaoDoCadastro(const App& app);

} // namespace kv::ficha
