#pragma once

#include "platform/money.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

namespace kv {

class Database;

// A row of the models window: the name as typed and whether it is the model in use.
struct ModeloCotacao {
    QString nome;
    bool usando = false;
    bool operator==(const ModeloCotacao&) const = default;
};

// The models in the order the window saved them.
QList<ModeloCotacao> lerModelos(Database& db);
// "&Gravar e sair": replaces every model in one transaction. The first row whose name is empty
// (after trimming) ends the list; only the first row ticked is stored in use, so that every
// window works on the same model. With `lidos` (the models as lerModelos gave them to the
// window), returns false, having written nothing, when the stored models are no longer those:
// another machine saved its own list since the read. Without them (a store being made), the
// list is replaced as it stands. Throws DbError (nothing changed).
bool gravarModelos(Database& db, const QList<ModeloCotacao>& modelos,
                   const std::optional<QList<ModeloCotacao>>& lidos = std::nullopt);
// The model in use, trimmed (`cotacao_atual`); empty when none is ticked.
QString cotacaoAtual(Database& db);

// A line of a model's product list (`COTACAOPROD`).
struct LinhaCotacao {
    QString codigo;                   // 13 digits, or the free line's number ("1", "2"...)
    QString produto;                  // the description
    std::optional<Money> ultimoPreco; // none: the list showed no price
    QDate ultimaData;                 // null: the list showed no date ("- x -")
};

// The model's lines in the order they were saved.
QList<LinhaCotacao> lerLinhasCotacao(Database& db, const QString& modelo);

// A supplier's trade name as answers store and look it up: cut to 50 characters and trimmed.
QString fornecedorCotacao(const QString& fantasia);

// An answer (`COTACAO`).
struct RespostaCotacao {
    qint64 chave = 0; // CHAVEPRIMARIA; 0 for an answer not stored yet
    QString modelo;
    QString fornecedor;
    QString codigo;
    QString descricao;
    std::optional<Money> ultimoPreco;
    QDate ultimaData;
    Money oferecido; // 0: no offer
    QDate dataCotacao;
};

// The product code of a line's 13-digit code (its first 12 digits); empty for a free line.
QString codigoProdutoDaLinha(const QString& codigo);

} // namespace kv
