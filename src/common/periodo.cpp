/*
 * Builds a report window's pair of date boxes and converts days between typed text, QDate and
 * stored ISO text. caixasPeriodo makes the widgets and ties each calendar to its box;
 * periodoDigitado reads two such boxes back and asks again when one holds no date. The other
 * functions stand alone and keep no state: the one flag, `trocada`, belongs to the caller.
 */
#include "common/periodo.h"

#include "platform/controles.h"
#include "platform/dialogs.h"
#include "startup/app.h"
#include "startup/utilities.h"

#include <QCalendarWidget>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace kv {

// Grid column i holds one end of the period: label in row 0, box and button in row 1, calendar in
// row 2. The layout has no parent until the window installs it.
CaixasPeriodo caixasPeriodo(QWidget* janela, const QDate& hoje) {
    CaixasPeriodo p;
    p.layout = new QGridLayout;
    const char* const rotulos[] = {"Data inicial", "Data. final"};
    for (int i = 0; i < 2; ++i) {
        p.layout->addWidget(new QLabel(QString::fromUtf8(rotulos[i]), janela), 0, i);
        p.Text1[size_t(i)] = controle<QLineEdit>(janela, QStringLiteral("Text1(%1)").arg(i));
        p.Command2[size_t(i)] = controle<QPushButton>(janela, QStringLiteral("Command2(%1)").arg(i),
                                                      QStringLiteral("ººº"));
        auto* campo = new QHBoxLayout;
        campo->addWidget(p.Text1[size_t(i)]);
        campo->addWidget(p.Command2[size_t(i)]);
        p.layout->addLayout(campo, 1, i);
    }
    p.data_01 = controle<QCalendarWidget>(janela, QStringLiteral("data_01"));
    p.data_02 = controle<QCalendarWidget>(janela, QStringLiteral("data_02"));
    const std::array<QCalendarWidget*, 2> calendarios{p.data_01, p.data_02};
    for (int i = 0; i < 2; ++i) {
        QCalendarWidget* c = calendarios[size_t(i)];
        QLineEdit* caixa = p.Text1[size_t(i)];
        // Selecting a date in code does not emit clicked, so `hoje` only positions the calendar
        // and the box is not filled.
        c->setSelectedDate(hoje);
        c->hide();
        p.layout->addWidget(c, 2, i);
        QObject::connect(p.Command2[size_t(i)], &QPushButton::clicked, c, &QWidget::show);
        QObject::connect(c, &QCalendarWidget::clicked, caixa, [c, caixa](QDate dia) {
            caixa->setText(dia.toString(QStringLiteral("dd/MM/yyyy")));
            c->hide();
        });
    }
    return p;
}

bool periodoDigitado(Dialogs& dialogos, QLineEdit& de, QLineEdit& ate, QDate& inicio, QDate& fim) {
    const auto dia = [](const QLineEdit& caixa) {
        return QDate::fromString(converter_data(caixa.text()), QStringLiteral("dd/MM/yyyy"));
    };
    // Both results are written before the check, so after a false return either may be an invalid
    // date.
    inicio = dia(de);
    fim = dia(ate);
    if (inicio.isValid() && fim.isValid()) return true;
    dialogos.message({QStringLiteral("Digite uma data!"),
                      QString::fromLatin1(kTituloPellaro),
                      Dialogs::Icon::Warning,
                      Dialogs::Buttons::Ok,
                      {}});
    de.clear();
    de.setFocus();
    return false;
}

// Only empties the box: the key itself must still reach it, so this has to run before the box
// handles the key. Arrows carry no text and Backspace a control character, so neither touches the
// proposal or the flag.
void substituirProposta(QLineEdit& caixa, const QKeyEvent& tecla, bool& trocada) {
    if (trocada || tecla.text().isEmpty() || !tecla.text().at(0).isPrint()) return;
    caixa.clear();
    trocada = true;
}

std::optional<QDate> dataDigitada(const QString& texto) {
    const QDate d = QDate::fromString(texto.trimmed(), QStringLiteral("dd/MM/yyyy"));
    if (!d.isValid()) return std::nullopt;
    return d;
}

namespace {

// The number its digits write; -1 for anything else.
int digitos(QStringView t) {
    // Empty text gives 0. The callers pass at most four characters, so the sum cannot overflow.
    int v = 0;
    for (const QChar c : t) {
        if (c < u'0' || c > u'9') return -1;
        v = v * 10 + (c.unicode() - u'0');
    }
    return v;
}

} // namespace

// Digits moved rather than a date built and formatted: listings of a month's rows show a day
// on every line.
QString dataNaTela(const QString& iso, const QString& seNaoFor) {
    // The length is tested first because at(4) and at(7) need those positions to exist.
    // "2024-03-05 08:30" passes and becomes "05/03/2024"; "2024-03-051" is refused, its day
    // running on into another digit.
    if (iso.size() < 10 || iso.at(4) != u'-' || iso.at(7) != u'-' ||
        (iso.size() > 10 && iso.at(10).isDigit()))
        return seNaoFor;
    const QStringView t(iso);
    const int ano = digitos(t.left(4)), mes = digitos(t.mid(5, 2)), dia = digitos(t.mid(8, 2));
    if (ano < 0 || mes < 0 || dia < 0 || !QDate::isValid(ano, mes, dia)) return seNaoFor;
    QString tela;
    tela.reserve(10);
    tela.append(t.mid(8, 2)).append(u'/').append(t.mid(5, 2)).append(u'/').append(t.left(4));
    return tela;
}

QString dataNaTela(const QDate& dia) {
    return dia.isValid() ? dia.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

} // namespace kv
