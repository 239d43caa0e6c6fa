#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace kv {

class Database;

// Where a product stands in description order, the order of the index PRODUTOS_DESCRICAO:
// the description's key (chaveTexto), then DESCRICAO, then COD_PRODUTO.
struct PosicaoDescricao {
    QString maiuscula;
    QString descricao;
    QString codigo;
    bool operator==(const PosicaoDescricao&) const = default;
};

// A product as the product search shows it. `colunas` holds the first twelve columns of
// PRODUTOS (COD_PRODUTO to DESCRICAOABREVIADA) as the boxes show them: prices "0.00",
// quantities as numbers, an empty column empty.
struct ProdutoConsultado {
    PosicaoDescricao posicao;
    QStringList colunas;
    QString percentualLucro;
    QString ultimaNota;
    QString ultimaSerie;
    QString autorizacao;
    QString aplicacao;
    QString salao;
    QString deposito;
    QString validade;
};

// The code a typed text stands for when it is not found as typed: a number zero-filled to 12
// digits ("123" -> "000000000123"); any other text, or a longer number, as it is.
QString codigoDozeDigitos(const QString& texto);

// The product whose COD_PRODUTO is the text, or else the text as codigoDozeDigitos gives it.
// Throws DbError.
std::optional<ProdutoConsultado> consultarPorCodigo(Database& db, const QString& texto);

enum class SentidoConsulta { Adiante, Atras };

// The first product, in description order, whose DESCRICAO contains `texto` (accents and
// letter case aside; an empty text is in every description). With `desde`, the search starts just
// after (Adiante) or just before (Atras) that position; going back it finds the nearest one before.
// Products without a description are never found. Throws DbError.
std::optional<ProdutoConsultado>
consultarPorDescricao(Database& db, const QString& texto,
                      const std::optional<PosicaoDescricao>& desde = {},
                      SentidoConsulta sentido = SentidoConsulta::Adiante);

// The statement the description search streams, for its plan: `comPosicao` when it starts
// from a product.
QString sqlConsultaDescricao(bool comPosicao, SentidoConsulta sentido);

// The tax situations as a tool tip: "1=ISENTO 2=18% ..." from the first twelve ALIQUOTA rows
// with a description, or "Nº DE 1 A 12" when the table is empty. Throws DbError.
QString dicaSituacoesTributarias(Database& db);

} // namespace kv
