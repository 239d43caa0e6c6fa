#pragma once

#include "analysis/impressos_logs.h"
#include "platform/money.h"
#include "platform/numero_digitado.h"

#include <QColor>
#include <QDate>
#include <QString>
#include <optional>
#include <vector>

namespace kv {

class App;
class Database;

// A credit customer of CLIENTES (main database); a NULL reads as empty or zero.
struct ClienteCredito {
    qint64 codigo = 0;
    QString nome, endereco, bairro, cidade, cep;
    Money limite, totaldevido;
};

// `pesqcli`: among the customers whose NOME contains `texto` (letter case ignored), the first
// in alphabetical order (case ignored, then by CODIGO); nothing for an empty text or no match.
// Reads only.
std::optional<ClienteCredito> pesqcli(Database& db, const QString& texto);
// The customer of this code as stored now.
std::optional<ClienteCredito> clientePorCodigo(Database& db, qint64 codigo);

// A cheque of the customer, as CCORRENTE shows it.
struct ChequeCliente {
    qint64 chave = 0;
    QString vencimento; // ISO
    QString banco, conta, numero;
    Money valor;
    int situacao = 0;
    QString obs;
};

// The customer's cheques by due date (then key), every situation.
std::vector<ChequeCliente> chequesDoCliente(Database& db, qint64 codigoCliente);

// The situation text of column 6 ("00 - Aguardando Compensação", ...); empty for codes
// without one.
QString textoSituacao(int situacao);
// The row colours of a situation: background and text; none for codes without colours.
struct CoresSituacao {
    QColor fundo, texto;
};
std::optional<CoresSituacao> coresSituacao(int situacao);
// The situation code a column-6 text starts with (its first two characters as a number; an
// empty text is 0).
int situacaoDoTexto(const QString& texto);

// A grid row as CALCULAR reads it.
struct LinhaContaCorrente {
    QString valor;    // column 5
    QString situacao; // column 6
    QString marca;    // column 8: "-1" for a cheque loaded from the table
};

struct TotaisContaCorrente {
    Money totaldevido; // situations 0, 2, 3, 4
    Money devolvidos;  // situations 2 and 4
    Money totalutil;   // totaldevido - devolvidos
    Money novos;       // the rows not loaded from the table: the cheques being typed
};

// CALCULAR. A loaded row whose situation has no text (a code this window does not know) counts
// in no total, as "&Atualizar Limite" does not count it either.
TotaisContaCorrente calcularTotais(const std::vector<LinhaContaCorrente>& linhas);

// Money in the window's boxes: "0.00" right-aligned in 25.
QString dinheiroNoCampo(Money valor);
// An amount the window itself wrote in a box ("," read as ".").
Money dinheiroDigitado(const QString& texto);
// The caption of the entry grid's amount column.
extern const QString kColunaValorNcontas;
// A cheque amount an operator types ("Valor R$", "Tot.a Parcelar R$" as `campo`): "," or "."
// before the decimals, never negative; blank reads 0.
NumeroDigitado valorChequeDigitado(const QString& texto, const QString& campo);

// A new cheque of the grid, cells as typed.
struct NovoCheque {
    QString vencimento; // column 1, "dd/mm/yyyy"
    QString banco, conta, numero;
    QString valor;
    QString obs;
};

struct ResultadoContaCorrente {
    bool ok = false;
    int gravados = 0;
    QString erro; // the message to show when not ok; empty when the operator was already told
};

// `gravar`: per cheque a financ row (SITUACAO 0, OBS " " when empty), its CRECEBER row
// ("CHEQUE <number> do Cliente:<name>", open, INDICERECEBER = the cheque's key) and the
// customer's TOTALDEVIDO raised by its value; one transaction with an audit record per cheque
// written just before the commit. A date that is no day, a customer gone or a failing statement
// stores nothing. A read-only operator stores nothing.
ResultadoContaCorrente gravarCheques(App& app, const ClienteCredito& cliente,
                                     const std::vector<NovoCheque>& cheques);

struct ResultadoAtualizacaoLimite {
    bool ok = false;
    bool encontrado = false;
    Money totaldevido; // the debt stored
    QString erro;
};

// "&Atualizar Limite": TOTALDEVIDO = the sum of the customer's stored cheques in situations 0,
// 2, 3 and 4, audited, in one transaction. Not found: nothing written. Refused for a read-only
// operator.
ResultadoAtualizacaoLimite atualizarTotalDevido(App& app, qint64 codigoCliente);

// What the statement print reads from the window.
struct ExtratoContaCorrente {
    QString loja;                               // configuration item 1
    QString titulo;                             // the window's caption
    QString cliente;                            // Text1(0)
    QString hoje;                               // "dd/mm/yyyy"
    bool bloco = false;                         // only a selected block is printed
    LinhasGrade linhas;                         // grid columns 1 to 7
    QString limite;                             // Text1(1) as shown
    QString totaldevido, devolvidos, totalutil; // the total boxes as shown
};

// The statement: one job per 40 rows, each under its page header and closed by a rule; the last
// job ends with the limit and totals block. Returned cheques print in bold unless a block is
// printed.
std::vector<TrabalhoTexto> extratoContaCorrente(const ExtratoContaCorrente& d);

} // namespace kv
