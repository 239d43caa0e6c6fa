/*
 * Binds the payment methods table to the shared register rules: saving and deactivating are passed
 * on with the table, its key column and the audit texts.
 */
#include "finance/formas_pagamento.h"

namespace kv::formas {

namespace {

const registros::Tabela kFormas{QStringLiteral("TIPO_PAGAMENTO"), QStringLiteral("INDICE"), {}};

} // namespace

// The comparison with the text the window read is asked for only on an edit with a non-empty lida;
// otherwise nullopt is passed.
Resultado gravar(App& app, const QString& descricao, std::optional<qint64> editando,
                 const QString& lida) {
    // The same words for an insert, an edit and a reactivation.
    return registros::gravar(
        app, kFormas, descricao, {}, editando,
        [](const QString&) { return QStringLiteral("Gravou novo tipo de pagamento "); }, {},
        editando && !lida.isEmpty() ? std::optional<registros::Lida>({lida, {}}) : std::nullopt);
}

Resultado excluir(App& app, qint64 indice) {
    return registros::desativar(app, kFormas, indice,
                                QStringLiteral("Excluiu o tipo de pagamento "));
}

} // namespace kv::formas
