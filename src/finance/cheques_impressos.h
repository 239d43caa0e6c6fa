#pragma once

#include "platform/money.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace kv {

class App;
class Database;
class Paths;

// The cheque database "CHEQUE.mdb" of the data folder, opened into `db` as the store shares it
// (its file, or its schema on the server) with the tables it lacks made. False with the reason
// in *erro, `db` left closed.
bool abrirBancoCheque(App& app, Database& db, QString* erro);

// How the cheque goes into the printer, by the index of its option in the window.
enum class OrientacaoCheque { Vertical = 0, Horizontal = 1 };

// "C:\TVL\PRINTER.DAD": records of 5 bytes; record 1 holds the chosen orientation's index as
// text, left-aligned and padded with blanks ("0    ", "1    ").
inline constexpr char kArquivoOrientacao[] = "C:\\TVL\\PRINTER.DAD";
// Record 1, when it names an orientation; nothing for a missing file or a blank record.
std::optional<OrientacaoCheque> lerOrientacao(const Paths& paths);
// Writes record 1, creating the file (and its folder) when missing and keeping the records
// after it. False with the reason in *erro.
bool gravarOrientacao(const Paths& paths, OrientacaoCheque orientacao, QString* erro);

// The rows of the front's form grid and of the back's, by their place (1-based) in the grid.
enum LinhaFrente {
    kParaODia = 1,
    kValor,
    kNominativo,
    kCidade,
    kNumero,
    kBanco,
    kAssinadoPor,
    kUtilizadoPara,
    kQuemEmitiu,
    kDataEmissao,
};
// The labels of column 1, in row order.
QStringList rotulosFrente();
QStringList rotulosVerso();

// A cheque's front as it is printed and archived, read once from the form.
struct FrenteCheque {
    QDate paraODia;
    Money valor;     // whole cents, above 0 and up to 9,999,999.99
    QString extenso; // "(" + the amount in words + ")"
    QString nominativo;
    QString cidade;
    QString dia;       // "05"
    QString mes;       // "MARÇO"
    QString ano;       // "2026"
    qint64 numero = 0; // 0 when no cheque number was given
    QString banco;
    QString assinadoPor;
    QString utilizadoPara;
    QString quemEmitiu;
    std::optional<QDate> emissao;
};

// What the checks of a front print found: the cheque, or the message that refuses it and the
// form row it is about.
struct ConferenciaFrente {
    std::optional<FrenteCheque> frente;
    QString mensagem;
    int linha = 0;
};

// Checks the ten cells of the form (`celulas` in row order) and reads the cheque from them. The
// amount is read once as an operator types it ("," or "." before the decimals, never negative)
// and rounded to cents; the dates go through the date
// normaliser and must exist; a blank city takes `cidadeLoja` (the store's, from configuration
// item 7), and "RIO DE JANEIRO" when that is blank too. With a cheque number, the bank, the
// signer, the purpose, the operator printing it and the emission date must be given.
ConferenciaFrente conferirFrente(const QStringList& celulas, const QString& cidadeLoja);

// The six fields of a cheque's back, in the form's row order.
struct VersoCheque {
    QString telefone;
    QString endereco;
    QString bairro;
    QString cidade;
    QString uf;
    QString obs;
};
VersoCheque versoDasCelulas(const QStringList& celulas);

// After the front was printed: the print row DADOSDOCHEQUE (added when the table is empty, else
// edited; the back fields stay as they are) and one archive row ARQUIVODECHEQUES, in one
// transaction. Throws DbError, having written nothing.
void gravarFrente(Database& db, const FrenteCheque& frente);
// After the back was printed: the back fields of the print row (the front fields stay).
// Throws DbError.
void gravarVerso(Database& db, const VersoCheque& verso);

// The archive listing: the cheques whose due date (or emission date) falls in the period, in that
// date's order, optionally only those whose shown text in one field contains a text.
enum class DataArquivo { Vencimento, Emissao };
struct FiltroArquivo {
    DataArquivo data = DataArquivo::Vencimento;
    QDate de;
    QDate ate;
    int campo = 0; // the field searched, by its item in itensPesquisaArquivo()
    QString texto; // blank: every cheque of the period
};
// The items of the field choice, in order: value, payee, purpose, bank, number, signer, printed by.
QStringList itensPesquisaArquivo();
// The column titles of the listing.
QStringList colunasArquivo();
// The archive's rows of a period, the two ISO dates bound in that order: the date's index reads
// them in order.
QString consultaArquivo(DataArquivo data);
// One row per cheque, cells in the columns' order: emission and due dates "dd/mm/yyyy" (blank when
// none), the value "0.00", bank, number, payee, purpose, signer, printed by. The period is read by
// the indexed date; the text search is case-blind "contains" on the chosen field's shown text.
// Throws DbError.
std::vector<QStringList> listarArquivo(Database& db, const FiltroArquivo& filtro);

} // namespace kv
