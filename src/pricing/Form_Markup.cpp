#include "pricing/Form_Markup.h"

namespace kv {

Form_Markup::Form_Markup(App& app, ProcessRunner& processos, QWidget* parent)
    : QWidget(parent), app_(app), processos_(processos) {
    setWindowTitle(QStringLiteral("Relatorio de margem produtos vendidos "));
}

} // namespace kv
