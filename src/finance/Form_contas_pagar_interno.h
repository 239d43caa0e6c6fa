#pragma once

// What the three source files of Form_contas_pagar share; not for other windows.

#include "common/periodo.h"
#include "startup/app.h"
#include "startup/utilities.h"

#include <QDate>
#include <QPushButton>
#include <QString>

namespace kv::contas_pagar {

// The window's name in the registry and in the error log.
inline QString janela() {
    return QStringLiteral("Form_contas_pagar");
}
// The title of its message boxes.
inline QString titulo() {
    return QString::fromLatin1(kTituloTorvaleQX);
}

// Dates as the operator types them; shown through dataNaTela.
inline constexpr char kFormatoData[] = "dd/MM/yyyy";
// A typed date (dd/mm/yyyy, ddmmyy...); null when it is no date.
inline QDate dataDigitada(const QString& texto) {
    return QDate::fromString(converter_data(texto.trimmed()), QLatin1String(kFormatoData));
}

// A button named as designed, which Enter on another control does not press.
inline QPushButton* botao(QWidget* pai, const QString& nome, const QString& texto) {
    auto* b = new QPushButton(texto, pai);
    b->setObjectName(nome);
    b->setAutoDefault(false);
    return b;
}

} // namespace kv::contas_pagar
