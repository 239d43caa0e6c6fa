#include "startup/utilities.h"

#include "platform/db.h"
#include "startup/run_state.h"

#include <QCoreApplication>
#include <QDate>
#include <QDeadlineTimer>
#include <QSqlQuery>
#include <QVariant>
#include <algorithm>
#include <chrono>
#include <optional>
#include <stdexcept>
#include <thread>

namespace kv {

namespace {

bool digito(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

bool soDigitos(QStringView texto) {
    return !texto.isEmpty() && std::all_of(texto.begin(), texto.end(), digito);
}

// Text of the form given by the mask: '9' a digit, any other character itself.
bool segueMascara(const QString& texto, QStringView mascara) {
    if (texto.size() != mascara.size()) return false;
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const QChar c = texto.at(i);
        if (mascara.at(i) == QLatin1Char('9') ? !digito(c) : c != mascara.at(i)) return false;
    }
    return true;
}

// The number a text starts with, read as far as it goes ("18T" is 18, "FF" is 0); no value at all
// for a null or blank field.
std::optional<double> valorNumerico(const QVariant& campo) {
    const QString texto = campo.isNull() ? QString() : campo.toString().trimmed();
    if (texto.isEmpty()) return std::nullopt;
    qsizetype fim = 0;
    if (texto.at(0) == QLatin1Char('-') || texto.at(0) == QLatin1Char('+')) ++fim;
    bool ponto = false;
    while (fim < texto.size()) {
        const QChar c = texto.at(fim);
        if (c == QLatin1Char('.') && !ponto)
            ponto = true;
        else if (!digito(c))
            break;
        ++fim;
    }
    bool ok = false;
    const double valor = texto.left(fim).toDouble(&ok);
    return ok ? valor : 0.0;
}

bool mesmoValor(const std::optional<double>& a, const std::optional<double>& b) {
    return a && b && *a == *b;
}

int digitoVerificador(const QString& codigo) {
    if (codigo.isEmpty()) throw std::invalid_argument("empty product code has no check digit");
    const QString aparado = codigo.trimmed();
    const QString texto =
        soDigitos(aparado) ? aparado.rightJustified(12, QLatin1Char('0')) : codigo;
    // From the rightmost character leftwards the weights are 3, 1, 3, 1, ...
    int total = 0;
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const QChar c = texto.at(texto.size() - 1 - i);
        const int valor = digito(c) ? c.digitValue() : 0;
        total += i % 2 == 0 ? 3 * valor : valor;
    }
    return (10 - total % 10) % 10;
}

} // namespace

QString converter_data(const QString& digitada) {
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
    if (!QDate(ano.toInt(), mes.toInt(), dia.toInt()).isValid()) return {};
    return dia + QLatin1Char('/') + mes + QLatin1Char('/') + ano;
}

void converter_data(RunState& s) {
    s.data_convertida = converter_data(s.data_digitada);
}

QString tirar_acentos(const QString& texto) {
    // Each accented letter of the printers' table and, at the same place, its plain letter.
    static const QString acentuadas = QStringLiteral("áàãâªÁÀÃÂéêÉÊíÍóôõºÓÔÕúüÚÜçÇ");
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

void DIGITOVERIFICADOR(QString& codigo, CodigoEmBranco emBranco) {
    if (emBranco == CodigoEmBranco::Manter && codigo.trimmed().isEmpty()) return;
    codigo = digito_ean13(codigo);
}

int filtrar_tecla_numerica(int tecla, bool pontoPermitido, const QString& textoAtual) {
    if ((tecla >= '0' && tecla <= '9') || tecla == 8) return tecla;
    if (tecla == ',' || tecla == '.')
        return pontoPermitido && !textoAtual.contains(QLatin1Char('.')) ? '.' : 0;
    return 0;
}

void preencher_meses(RunState& s) {
    bool numero = false;
    const int ano = s.ano_2digitos.toInt(&numero);
    if (!numero) throw std::invalid_argument("two-digit year is not a number");
    s.nomes_meses = {
        QStringLiteral("JANEIRO"), QStringLiteral("FEVEREIRO"), QStringLiteral("MARÇO"),
        QStringLiteral("ABRIL"),   QStringLiteral("MAIO"),      QStringLiteral("JUNHO"),
        QStringLiteral("JULHO"),   QStringLiteral("AGOSTO"),    QStringLiteral("SETEMBRO"),
        QStringLiteral("OUTUBRO"), QStringLiteral("NOVEMBRO"),  QStringLiteral("DEZEMBRO")};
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
    if (!(segundos > 0)) return;
    const QDeadlineTimer prazo(std::chrono::milliseconds(qRound64(segundos * 1000)));
    while (!prazo.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        const qint64 resta = prazo.remainingTime();
        if (resta > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(std::min<qint64>(resta, 5)));
    }
}

QString sequencia_aliquota(Database& db, const QString& codigo, const QString& aliquota) {
    const std::optional<double> valorCodigo = valorNumerico(codigo);
    const std::optional<double> valorAliquota = valorNumerico(aliquota);
    // Tax already charged by substitution fits whatever the rate.
    const bool qualquerAliquota = mesmoValor(valorCodigo, 60.0) || mesmoValor(valorCodigo, 500.0);
    try {
        QSqlQuery linhas = db.query(QStringLiteral(
            "SELECT SEQUENCIA, CST, CSOSN, CORRESPONDENTE FROM ALIQUOTA ORDER BY SEQUENCIA"));
        while (linhas.next()) {
            const bool mesmoCodigo = mesmoValor(valorCodigo, valorNumerico(linhas.value(1))) ||
                                     mesmoValor(valorCodigo, valorNumerico(linhas.value(2)));
            if (mesmoCodigo &&
                (qualquerAliquota || mesmoValor(valorAliquota, valorNumerico(linhas.value(3)))))
                return linhas.value(0).toString();
        }
    } catch (const DbError&) {
        // A missing table counts as no match.
    }
    return QStringLiteral("1");
}

QString sequencia_por_csosn(Database& db, const QString& codigo) {
    const QString aparado = codigo.trimmed();
    if (!soDigitos(aparado)) return QStringLiteral("1");
    const std::optional<double> valorCodigo = valorNumerico(aparado);
    try {
        QSqlQuery linhas =
            db.query(QStringLiteral("SELECT SEQUENCIA, CSOSN FROM ALIQUOTA ORDER BY SEQUENCIA"));
        while (linhas.next()) {
            if (mesmoValor(valorCodigo, valorNumerico(linhas.value(1))))
                return linhas.value(0).toString();
        }
    } catch (const DbError&) {
        // A missing table counts as no match.
    }
    return QStringLiteral("1");
}

} // namespace kv
