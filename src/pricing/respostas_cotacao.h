#pragma once

#include "platform/money.h"
#include "pricing/cotacao.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace kv {

class Database;

// The grid of the answers window: "Código", "Descrição", "Ult.Preço", "Ult.Compra" (hidden),
// "Oferecido", "cHAVEPRIMARIA" (hidden), "Qtd." (hidden).
inline constexpr int kColunasRespostas = 7;
inline constexpr int kRespostaCodigo = 1;
inline constexpr int kRespostaDescricao = 2;
inline constexpr int kRespostaUltimoPreco = 3;
inline constexpr int kRespostaUltimaData = 4;
inline constexpr int kRespostaOferecido = 5;
inline constexpr int kRespostaChave = 6;
// What the grid shows for a line without a last purchase date.
inline const QString kSemData = QStringLiteral("- x -");

// The cells of a model line not answered yet (`lercotacao`): offer and key empty.
QStringList celulasDaLinha(const LinhaCotacao& linha);
// The cells of a stored answer (`VAI`): the offer as textoOferta shows it, the key in its
// hidden column.
QStringList celulasDaResposta(const RespostaCotacao& resposta);
// The answer a grid row holds: a key only when its cell has one; an empty offer is 0.
RespostaCotacao respostaDasCelulas(const QStringList& celulas);
// An offer as the grid shows it: "0.00", or up to four decimals when it has more than two.
QString textoOferta(Money oferta);

// The supplier's answers to the model in their stored order, looked up by the name as
// fornecedorCotacao keeps it. Throws DbError.
QList<RespostaCotacao> lerRespostas(Database& db, const QString& modelo, const QString& fornecedor);

// `gravar`: every row in one transaction. A row with a key gets its offer, supplier, model and
// date of today; the others are added with their code, description, last price and date, and get
// their new key. `modelo` is the current model and `fornecedor` the chosen trade name, stored as
// fornecedorCotacao gives it. `lidas` are the supplier's answers as the grid was filled from
// them (none when it showed the model's lines). Returns false, having written nothing, when the
// stored answers are no longer those: another machine changed an offer, deleted an answer or
// stored the supplier's answers since the read. Throws DbError, having changed neither the table
// nor `respostas`.
bool gravarRespostas(Database& db, const QString& modelo, const QString& fornecedor,
                     const QDate& hoje, const QList<RespostaCotacao>& lidas,
                     QList<RespostaCotacao>& respostas);

// "Apagar &ESTA cotação": every answer of the model, of every supplier; returns how many.
// Throws DbError.
int apagarRespostas(Database& db, const QString& modelo);

// The sheet of a supplier's workbook, for the export and for finding it again on import:
// "FOR->" and the name, each character a sheet name refuses ( / \ ? * [ ] : ) made a blank,
// without the trailing apostrophes Excel also refuses; one longer than 30 characters is cut to
// 25 and followed by "~" and four characters drawn from the whole name, so that suppliers
// whose names begin alike get sheets of their own.
QString nomePlanilhaFornecedor(const QString& fornecedor);

// The workbook's name without extension: the "Data:" box's first two characters, "_", its
// characters 4 and 5, "_", its last four, "_", the store's name as configured, " PARA " and the
// supplier.
QString nomeArquivoCotacao(const QString& data, const QString& loja, const QString& fornecedor);

// What a supplier's workbook brings back for the grid.
struct ImportacaoOfertas {
    enum class Resultado {
        Aplicar,         // `ofertas` holds the new offers
        ArquivoRecusado, // not an .xlsx workbook, or unreadable: `mensagem` names the file
        OutroFornecedor, // no sheet named for the supplier
        CelulasRecusadas // `mensagem` lists each refused cell; nothing is to be applied
    };
    Resultado resultado = Resultado::ArquivoRecusado;
    QString mensagem;
    // One entry per grid line, in the order of `codigos`: the offer text read for it ("," read
    // as "."; empty for no offer), or none when the sheet does not hold the line.
    QList<std::optional<QString>> ofertas;
};

// Reads the offers of column D from row 3 on, each row matched to a grid line by its code in
// column A (a code the grid holds twice takes its rows in order). The whole sheet is checked
// first: a code that is not in `codigos`, a code the sheet holds more often than the grid, an
// offer without a code and an offer that is not a number of at least 0 are each refused by
// their cell.
ImportacaoOfertas lerOfertasDaPlanilha(const QString& caminho, const QString& fornecedor,
                                       const QStringList& codigos);

} // namespace kv
