#pragma once

#include <QDate>
#include <QString>
#include <array>
#include <optional>

class QCalendarWidget;
class QGridLayout;
class QLineEdit;
class QPushButton;
class QWidget;

namespace kv {

// The period boxes of a report window: "Data inicial" and "Data. final" (Text1(0), Text1(1)),
// each with its "ººº" button (Command2(0), Command2(1)) that shows a month calendar (data_01,
// data_02) set to `hoje`. A day clicked is written into its box as dd/mm/yyyy and the calendar
// hides. The window places `layout`.
struct CaixasPeriodo {
    std::array<QLineEdit*, 2> Text1{};
    std::array<QPushButton*, 2> Command2{};
    QCalendarWidget* data_01 = nullptr;
    QCalendarWidget* data_02 = nullptr;
    QGridLayout* layout = nullptr;
};
CaixasPeriodo caixasPeriodo(QWidget* janela, const QDate& hoje);

// A date typed or picked as "dd/mm/yyyy"; nothing when the text is no such date.
std::optional<QDate> dataDigitada(const QString& texto);

// A day stored as ISO text ("YYYY-MM-DD", a time after it ignored) as it is shown, dd/mm/yyyy;
// `seNaoFor` (empty unless given) when the text holds no such day.
QString dataNaTela(const QString& iso, const QString& seNaoFor = {});
// A day as it is shown, dd/mm/yyyy; empty when it is no valid date.
QString dataNaTela(const QDate& dia);

} // namespace kv
