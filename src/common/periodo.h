#pragma once

#include <QDate>
#include <QString>
#include <array>
#include <optional>

class QCalendarWidget;
class QGridLayout;
class QKeyEvent;
class QLineEdit;
class QPushButton;
class QWidget;

namespace kv {

class Dialogs;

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

// The period typed in two boxes, each read as converter_data reads a typed date. False when
// either holds no date: "Digite uma data!" is said, and the first box is emptied and takes the
// focus.
bool periodoDigitado(Dialogs& dialogos, QLineEdit& de, QLineEdit& ate, QDate& inicio, QDate& fim);

// A box showing a text the window proposed (a period's first day): the operator's first printable
// key replaces it, and `trocada` remembers so, so that later keys add to what is typed.
void substituirProposta(QLineEdit& caixa, const QKeyEvent& tecla, bool& trocada);

// A date typed or picked as "dd/mm/yyyy"; nothing when the text is no such date.
std::optional<QDate> dataDigitada(const QString& texto);

// A day stored as ISO text ("YYYY-MM-DD", a time after it ignored) as it is shown, dd/mm/yyyy;
// `seNaoFor` (empty unless given) when the text holds no such day.
QString dataNaTela(const QString& iso, const QString& seNaoFor = {});
// A day as it is shown, dd/mm/yyyy; empty when it is no valid date.
QString dataNaTela(const QDate& dia);

} // namespace kv
