#include "platform/insercao_lotes.h"

#include "platform/db.h"

#include <QStringList>
#include <algorithm>

namespace kv {

namespace {
// Rows to a statement, within the bound values both engines take in one statement.
constexpr int kLinhas = 250;
constexpr int kMaximoValores = 30000;
} // namespace

InsercaoEmLotes::InsercaoEmLotes(Database& db, QString inicio, QString linha, int valores,
                                 qint64 linhas, QString fim)
    : db_(db), inicio_(std::move(inicio)), linha_(std::move(linha)), fim_(std::move(fim)),
      valores_(valores),
      linhasPorLote_(std::clamp(kMaximoValores / std::max(valores, 1), 1, kLinhas)),
      restantes_(linhas) {
    preparar();
}

void InsercaoEmLotes::valor(const QVariant& valor) {
    statement_.bindValue(posicao_++, valor);
    if (posicao_ < valores_ * linhasDoLote_) return;
    runPrepared(statement_);
    restantes_ -= linhasDoLote_;
    posicao_ = 0;
    if (restantes_ < linhasDoLote_) preparar();
}

void InsercaoEmLotes::preparar() {
    linhasDoLote_ = int(std::min<qint64>(restantes_, linhasPorLote_));
    if (linhasDoLote_ > 0)
        statement_ = db_.prepare(
            inicio_ + QStringList(linhasDoLote_, linha_).join(QStringLiteral(", ")) + fim_);
}

} // namespace kv
