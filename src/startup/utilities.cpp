/*
 * Turns typed or stored texts into numbers, dates, plain letters and check digits, filters keys in
 * number boxes, and finds the tax situation that fits a code. The number reader valorNumerico is
 * the base: the whole-number reader and the tax lookups go through it and share its tolerance of
 * trailing text. Overloads taking a RunState work on its fields and leave the rule itself to the
 * plain version. Most routines keep no state of their own; the tax lookups only read the database.
 */
#include "startup/utilities.h"

#include "platform/db.h"
#include "platform/dialogs.h"
#include "platform/numero_digitado.h"
#include "startup/run_state.h"

#include <QCoreApplication>
#include <QDate>
#include <QDeadlineTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSqlQuery>
#include <QVariant>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <optional>
#include <stdexcept>
#include <thread>

namespace kv {

namespace {

// Plain 0 to 9 only; QChar::isDigit would also take the digits of other scripts.
bool digito(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// The empty text is ruled out first, since all_of is true for an empty range.
bool soDigitos(QStringView texto) {
    return !texto.isEmpty() && std::all_of(texto.begin(), texto.end(), digito);
}

// Text of the form given by the mask: '9' a digit, any other character itself.
bool segueMascara(const QString& texto, QStringView mascara) {
    // Equal lengths are what lets the loop use one index for both texts.
    if (texto.size() != mascara.size()) return false;
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const QChar c = texto.at(i);
        // Under a '9' the text fails on a non-digit, elsewhere on a character that differs from
        // the mask.
        if (mascara.at(i) == QLatin1Char('9') ? !digito(c) : c != mascara.at(i)) return false;
    }
    return true;
}

// The value of a field; no value at all for a null or blank one.
std::optional<double> valorCampo(const QVariant& campo) {
    // Blank has to stay apart from 0, which valorNumerico would give: otherwise an empty CST would
    // match the code "00".
    const QString texto = campo.isNull() ? QString() : campo.toString().trimmed();
    if (texto.isEmpty()) return std::nullopt;
    return valorNumerico(texto);
}

// Two missing values do not match here, though the == of std::optional itself would call them
// equal.
bool mesmoValor(const std::optional<double>& a, const std::optional<double>& b) {
    return a && b && *a == *b;
}

// A database without the tax situations counts as no match. Checked before reading, since a
// failed read would break the caller's transaction on the server.
bool temAliquotas(Database& db) {
    return db.tableExists(QStringLiteral("ALIQUOTA"));
}

int digitoVerificador(const QString& codigo) {
    if (codigo.isEmpty()) throw std::invalid_argument("empty product code has no check digit");
    const QString aparado = codigo.trimmed();
    // Justifying only lengthens, so a code over 12 digits is not cut. A code of blanks fails
    // soDigitos and goes on unchanged, each blank counting 0.
    const QString texto =
        soDigitos(aparado) ? aparado.rightJustified(12, QLatin1Char('0')) : codigo;
    // From the rightmost character leftwards the weights are 3, 1, 3, 1, ...
    int total = 0;
    // Code "123" gives 3*3 + 2*1 + 1*3 = 14, so its check digit is 6. The zeros filled in on the
    // left add nothing.
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const QChar c = texto.at(texto.size() - 1 - i);
        const int valor = digito(c) ? c.digitValue() : 0;
        total += i % 2 == 0 ? 3 * valor : valor;
    }
    // The outer remainder is for totals that are multiples of 10: 30 would otherwise give 10,
    // which is two digits.
    return (10 - total % 10) % 10;
}

} // namespace

// Collects the longest start of the text that looks like a number and converts it in one go. A
// lone "-" or "." is collected too, fails the conversion and gives 0.
double valorNumerico(QStringView texto) {
    QString numero;
    bool ponto = false;
    for (const QChar c : texto) {
        if (c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\r') ||
            c == QLatin1Char('\n'))
            continue;
        // A sign counts only while nothing has been collected and a point only once: "5-3" reads
        // as 5 and "1.2.3" as 1.2.
        if (digito(c) || (c == QLatin1Char('.') && !ponto) ||
            ((c == QLatin1Char('-') || c == QLatin1Char('+')) && numero.isEmpty())) {
            ponto = ponto || c == QLatin1Char('.');
            numero += c;
        } else {
            break;
        }
    }
    bool ok = false;
    const double valor = numero.toDouble(&ok);
    // Adding 0.0 turns the negative zero read from "-0" into plain zero, so no minus sign shows up
    // later.
    return ok ? valor + 0.0 : 0.0;
}

int valorInteiro(QStringView texto) {
    // Cut first, then clamped: "-2.7" gives -2, and converting a double outside the range of int
    // would be undefined behaviour.
    const double valor = std::trunc(valorNumerico(texto));
    return static_cast<int>(std::clamp(valor, double(std::numeric_limits<int>::min()),
                                       double(std::numeric_limits<int>::max())));
}

QString converter_data(const QString& digitada) {
    // The four masks exclude one another by length or by slashes, so their order is free. "050324"
    // becomes "05/03/2024"; "310424" fits a mask but gives the empty text, as April has 30 days.
    QString dia, mes, ano;
    if (segueMascara(digitada, u"999999")) {
        dia = digitada.mid(0, 2);
        mes = digitada.mid(2, 2);
        ano = QStringLiteral("20") + digitada.mid(4, 2);
    } else if (segueMascara(digitada, u"99/99/99")) {
        dia = digitada.mid(0, 2);
        mes = digitada.mid(3, 2);
        ano = QStringLiteral("20") + digitada.mid(6, 2);
    } else if (segueMascara(digitada, u"99999999")) {
        dia = digitada.mid(0, 2);
        mes = digitada.mid(2, 2);
        ano = digitada.mid(4, 4);
    } else if (segueMascara(digitada, u"99/99/9999")) {
        dia = digitada.mid(0, 2);
        mes = digitada.mid(3, 2);
        ano = digitada.mid(6, 4);
    } else {
        return {};
    }
    // A year before 1900 is a year typed with a digit missing ("0024"): no store's date.
    if (ano.toInt() < 1900 || !QDate(ano.toInt(), mes.toInt(), dia.toInt()).isValid()) return {};
    return dia + QLatin1Char('/') + mes + QLatin1Char('/') + ano;
}

bool converterDataDaCaixa(Dialogs& dialogos, QLineEdit* campo) {
    const QString digitada = campo->text().trimmed();
    const QString data = converter_data(digitada);
    // The box is overwritten even when the result is empty, which is why the typed text was kept
    // for the message. A box left blank passes without one.
    campo->setText(data);
    if (!digitada.isEmpty() && data.isEmpty()) {
        dialogos.warning(QString::fromUtf8(kDataInexistente).arg(digitadoNaMensagem(digitada)),
                         QStringLiteral("Data inválida"));
        // The date is typed again where it was refused, wherever the key or click that left the
        // box was taking the cursor.
        campo->setFocus(Qt::OtherFocusReason);
        return false;
    }
    return true;
}

void converter_data(RunState& s) {
    s.data_convertida = converter_data(s.data_digitada);
}

QString tirar_acentos(const QString& texto) {
    // Each accented letter of the printers' table and, at the same place, its plain letter.
    static const QString acentuadas = QStringLiteral("áàãâªÁÀÃÂéêÉÊíÍóôõºÓÔÕúüÚÜçÇ");
    // Must stay as long as the string above and in the same order, or letters after the gap turn
    // into wrong ones. The marks ª and º become a and o.
    static const QString planas = QStringLiteral("aaaaaAAAAeeEEiIooooOOOuuUUcC");
    QString plano = texto;
    for (QChar& c : plano) {
        const qsizetype i = acentuadas.indexOf(c);
        if (i >= 0) c = planas.at(i);
    }
    return plano;
}

void tirar_acentos(RunState& s) {
    s.texto_sem_acento = tirar_acentos(s.texto_sem_acento);
}

QString digito_ean13(const QString& codigo) {
    return QString::number(digitoVerificador(codigo));
}

// "123" gives 3*2 + 2*3 + 1*4 = 16, remainder 5, digit 6. The text must hold digits only, because
// digitValue is -1 for anything else.
QString digitoModulo11(QStringView digitos, int pesoMaximo) {
    int soma = 0;
    int peso = 2;
    for (qsizetype i = digitos.size() - 1; i >= 0; --i) {
        soma += digitos.at(i).digitValue() * peso;
        peso = peso == pesoMaximo ? 2 : peso + 1;
    }
    const int resto = soma % 11;
    // Remainders 0 and 1 would give 11 and 10, which do not fit in one digit.
    return QString::number(resto < 2 ? 0 : 11 - resto);
}

// The code itself is lost: a caller that needs code and digit together must keep the code before
// the call.
void DIGITOVERIFICADOR(QString& codigo, CodigoEmBranco emBranco) {
    if (emBranco == CodigoEmBranco::Manter && codigo.trimmed().isEmpty()) return;
    codigo = digito_ean13(codigo);
}

// With "15" in the box a "," comes back as "."; with "1.5" there it comes back as ",".
int filtrar_tecla_numerica(int tecla, bool pontoPermitido, const QString& textoAtual) {
    if ((tecla >= '0' && tecla <= '9') || tecla == 8) return tecla;
    if (tecla != ',' && tecla != '.') return 0;
    if (!pontoPermitido) return 0;
    // A second separator is kept as typed: "1.500,00" dropped to "1.50000" would be read as 1.50.
    // The number's reader takes the whole text or refuses it with a message.
    if (textoAtual.contains(QLatin1Char('.')) || textoAtual.contains(QLatin1Char(',')))
        return tecla;
    return '.';
}

bool filtrar_tecla_numerica(QLineEdit* caixa, const QKeyEvent* tecla, bool pontoPermitido) {
    const QString texto = tecla->text();
    if (texto.isEmpty() || !texto.at(0).isPrint()) return false;
    if (tecla->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    // The separator rule must see the text as it will be after the key: with "1.5" fully selected,
    // a "," starts a new number and becomes ".".
    QString restante = caixa->text();
    if (caixa->hasSelectedText())
        restante.remove(caixa->selectionStart(), caixa->selectedText().size());
    const int codigo = texto.at(0).unicode();
    const int filtrada = filtrar_tecla_numerica(codigo, pontoPermitido, restante);
    // An unchanged key is left for the box to type. A changed one is inserted here, replacing the
    // selection, and true keeps the box from typing the original as well.
    if (filtrada == codigo) return false;
    if (filtrada != 0) caixa->insert(QString(QChar(filtrada)));
    return true;
}

void preencher_meses(RunState& s) {
    bool numero = false;
    // Parsed before any list is written, so the exception leaves them untouched.
    const int ano = s.ano_2digitos.toInt(&numero);
    if (!numero) throw std::invalid_argument("two-digit year is not a number");
    s.nomes_meses = {
        QStringLiteral("JANEIRO"), QStringLiteral("FEVEREIRO"), QStringLiteral("MARÇO"),
        QStringLiteral("ABRIL"),   QStringLiteral("MAIO"),      QStringLiteral("JUNHO"),
        QStringLiteral("JULHO"),   QStringLiteral("AGOSTO"),    QStringLiteral("SETEMBRO"),
        QStringLiteral("OUTUBRO"), QStringLiteral("NOVEMBRO"),  QStringLiteral("DEZEMBRO")};
    // Division by 4 is enough for the years 2000 to 2099, as 2000 was itself a leap year: "24"
    // gives 29 days, "25" gives 28.
    const bool bissexto = ano % 4 == 0;
    s.dias_mes = {QStringLiteral("31"), bissexto ? QStringLiteral("29") : QStringLiteral("28"),
                  QStringLiteral("31"), QStringLiteral("30"),
                  QStringLiteral("31"), QStringLiteral("30"),
                  QStringLiteral("31"), QStringLiteral("31"),
                  QStringLiteral("30"), QStringLiteral("31"),
                  QStringLiteral("30"), QStringLiteral("31")};
    s.nomes_dias_semana = {QStringLiteral("Domingo"),      QStringLiteral("Segunda-feira"),
                           QStringLiteral("Terça-feira"),  QStringLiteral("Quarta-feira"),
                           QStringLiteral("Quinta-feira"), QStringLiteral("Sexta-feira"),
                           QStringLiteral("Sábado")};
}

void esperar(double segundos) {
    // Written as a negation so that NaN returns at once too.
    if (!(segundos > 0)) return;
    const QDeadlineTimer prazo(std::chrono::milliseconds(qRound64(segundos * 1000)));
    // The short sleep keeps the loop from spinning and is cut to the time left. Event handlers run
    // inside this call, so the caller's window may have changed by the time it returns.
    while (!prazo.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        const qint64 resta = prazo.remainingTime();
        if (resta > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(std::min<qint64>(resta, 5)));
    }
}

QString sequencia_aliquota(Database& db, const QString& codigo, const QString& aliquota) {
    const std::optional<double> valorCodigo = valorCampo(codigo);
    // A rate left empty is a rate of 0: an exempt item (CST 40, 41) often carries none.
    const std::optional<double> valorAliquota = valorNumerico(aliquota);
    // Tax already charged by substitution fits whatever the rate.
    const bool qualquerAliquota = mesmoValor(valorCodigo, 60.0) || mesmoValor(valorCodigo, 500.0);
    if (!temAliquotas(db)) return QStringLiteral("1");
    QSqlQuery linhas = db.query(QStringLiteral(
        "SELECT SEQUENCIA, CST, CSOSN, CORRESPONDENTE FROM ALIQUOTA ORDER BY SEQUENCIA"));
    while (proximaLinha(linhas)) {
        // Codes are compared as numbers, so "060" equals 60. An empty code matches no row and ends
        // in the "1" below.
        const bool mesmoCodigo = mesmoValor(valorCodigo, valorCampo(linhas.value(1))) ||
                                 mesmoValor(valorCodigo, valorCampo(linhas.value(2)));
        if (mesmoCodigo &&
            (qualquerAliquota || mesmoValor(valorAliquota, valorCampo(linhas.value(3)))))
            return linhas.value(0).toString();
    }
    return QStringLiteral("1");
}

QString sequencia_por_csosn(Database& db, const QString& codigo) {
    const QString aparado = codigo.trimmed();
    // Stricter than sequencia_aliquota: "18T" is refused here instead of being read as 18.
    if (!soDigitos(aparado)) return QStringLiteral("1");
    const std::optional<double> valorCodigo = valorCampo(aparado);
    if (!temAliquotas(db)) return QStringLiteral("1");
    QSqlQuery linhas =
        db.query(QStringLiteral("SELECT SEQUENCIA, CSOSN FROM ALIQUOTA ORDER BY SEQUENCIA"));
    while (proximaLinha(linhas)) {
        if (mesmoValor(valorCodigo, valorCampo(linhas.value(1)))) return linhas.value(0).toString();
    }
    return QStringLiteral("1");
}

// The result stays text, so leading zeros survive.
QString somenteDigitos(const QString& texto) {
    QString digitos;
    for (const QChar c : texto)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) digitos += c;
    return digitos;
}

} // namespace kv
