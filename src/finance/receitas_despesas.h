#pragma once

#include "platform/money.h"

#include <QDate>
#include <QString>
#include <QtGlobal>
#include <functional>
#include <optional>
#include <vector>

namespace kv {

class App;
class Database;
struct RunState;

// The reference month of the voucher window, kept between runs as its only line.
inline constexpr char kArquivoReferenciaVales[] = "C:\\tvl\\datavales.TXT";

// The first day of a reference month typed "MM/YYYY"; nothing when the text is no such month.
std::optional<QDate> mesDeReferencia(const QString& texto);
// A typed reference month as the window keeps it: "2/14", "02/14" and "2/2014" become
// "02/2014"; other texts stay as typed.
QString normalizarReferencia(const QString& digitada);
// "MM/YYYY" of a date.
QString referenciaDe(const QDate& dia);

// The reference month of the file; a missing file is first created with the month of today.
QString lerReferenciaVales(App& app);
// Rewrites the file with `referencia` as its only line; false, with the reason in *erro, when
// it cannot be written.
bool gravarReferenciaVales(App& app, const QString& referencia, QString* erro = nullptr);

// The day the month's entries are paid, "dd/mm/yyyy": today's day in the month of `mes`, or the
// month's last day when it is shorter.
QString dataPagamento(const QDate& hoje, const QDate& mes);

// The description of the month's own salary line: "SALÁRIO REF. " + month name + "/" + year.
QString descricaoSalario(const RunState& s, const QDate& mes);

// One credit or debit of an employee's month, as the window shows it and the table keeps it.
struct LancamentoMes {
    QString descricao;
    QString data; // "dd/mm/yyyy"; may be empty in a line not yet saved
    Money credito;
    Money debito;
    QString pagoEm;
    QString registrado; // "1" once printed on a voucher or receipt
    bool operator==(const LancamentoMes&) const = default;
};

// The rows of employee `numero` dated in the month of `mes`, in SEQUENCIA order. A missing
// credit or debit is shown as 0; with `repararNulos` it is also set to 0 in the table.
std::vector<LancamentoMes> lerMes(Database& db, qint64 numero, const QDate& mes, bool repararNulos);

// The balance of lines: credits minus debits.
Money saldoDe(const std::vector<LancamentoMes>& linhas);

// Replaces the employee's rows of the month by `linhas`, up to the first line without a
// description, in one transaction: SEQUENCIA counts the lines from 1, a line without a date
// takes `pagamento` (in `linhas` too; a date that is no date the month's first day), SALDO is
// the balance of all the lines written, and each line gets its audit record. `antesDeConfirmar`
// runs after the rows are written and before the audit and the commit; an exception from it
// (or from the database) undoes everything and goes on to the caller. Nothing is written when
// the operator may not write (SemDireito), nor when the month's rows are no longer `lidas`, as
// lerMes read them for the window (Alterado: another machine saved the month meanwhile).
enum class GravacaoMes { Gravado, SemDireito, Alterado };
GravacaoMes regravarMes(App& app, qint64 numero, const QDate& mes, const QString& pagamento,
                        const std::vector<LancamentoMes>& lidas, std::vector<LancamentoMes>& linhas,
                        const std::function<void()>& antesDeConfirmar = {});

} // namespace kv
