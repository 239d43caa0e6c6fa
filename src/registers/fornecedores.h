#pragma once

#include "platform/money.h"

#include <QDate>
#include <QString>
#include <optional>
#include <vector>

namespace kv {

class Database;

// A row of FORNECEDORES. The first fifteen columns keep their places (CODIGO 0, RAZAOSOC 1,
// FANTASIA 2, ENDERECO 3, BAIRRO 4, CIDADE 5, CEP 6, UF 7, TELEFONE 8, FAX 9, CONTATO 10, IE 11,
// CGC 12, STATUS 13, OBS 14): the quick register and the record window edit them by place.
struct Fornecedor {
    qint64 codigo = 0;
    QString razaosoc, fantasia, endereco, bairro, cidade, cep, uf, telefone, fax, contato, ie, cgc;
    QString status; // the delivery days; empty for none (NULL)
    QString obs, numero, complemento, email;
};

// The text of the column at `posicao` (1 to 14); nullptr for 0 (the code) and beyond 14.
QString* campoNaPosicao(Fornecedor& f, int posicao);

// A CNPJ or CPF in the register's mask "@@.@@@.@@@/@@@@-@@": ".", ",", "/", " " and "-" taken
// out and the rest filling the fourteen places from the right, places left over at the left
// becoming blanks. Only the last fourteen characters of a longer text are kept.
QString mascaraCnpj(const QString& texto);
// As the listings show a supplier's document: an 11-digit CPF as "@@@.@@@.@@@-@@", anything else
// in the CNPJ mask.
QString mascaraCnpjCpf(const QString& texto);
// The text without ".", ",", "/", " " and "-".
QString semSeparadoresCnpj(const QString& texto);

// Whether the text is a CNPJ (14 digits) or a CPF (11 digits) whose two check digits are right,
// written with digits and the mask's separators only. A number of one repeated digit is none.
bool cnpjCpfValido(const QString& texto);
// The refusal of a CNPJ/CPF that is no such number.
inline constexpr char kCnpjCpfInvalido[] = "CNPJ/CPF inválido: confira o número digitado.";

// SQL for CGC (or another column holding a CNPJ) without those separators: the key of the one
// supplier per CNPJ.
QString cgcSemSeparadoresSql(const QString& coluna = QStringLiteral("CGC"));
// The first supplier whose CGC, separators aside, is the one given; none for a CGC without
// digits.
std::optional<qint64> fornecedorDoCnpj(Database& db, const QString& cgc);

// The refusal of a supplier whose CNPJ is registered already.
inline constexpr char kFornecedorJaCadastrado[] = "Este Fornecedor já está cadastrado!";

// A change of a supplier that the supplier register refuses: its message and the place of the
// column refused (as campoNaPosicao counts them).
struct RecusaFornecedor {
    QString mensagem;
    int posicao = 0;
};
// The register's rules for the columns of `novo` that differ from `lido` (a value stored earlier
// is not judged again): the CNPJ/CPF not emptied, valid and no other supplier's (separators
// aside), the legal and trade names not emptied. None when the change may be written; run it in
// the write's transaction.
std::optional<RecusaFornecedor> recusaAlteracaoFornecedor(Database& db, const Fornecedor& lido,
                                                          const Fornecedor& novo);

// 1 + the highest supplier code.
qint64 proximoCodigoFornecedor(Database& db);
// The supplier with the code; none when there is no such row.
std::optional<Fornecedor> lerFornecedor(Database& db, qint64 codigo);
// STATUS (the days for delivery) as the INTEGER column keeps it, whoever writes it: NULL for an
// empty text, else a whole count of days above 0. Anything else throws DbError with the supplier
// register's message, so that no writer stores a text or a 0 there.
QVariant statusGravado(const QString& status);

// Adds the supplier with the next code, taken inside the insert's transaction so that two copies
// of the program never store one code; returns the code. Texts are stored as given; an empty
// `status` stores NULL. A supplier with the same CGC (separators aside), looked for in that
// transaction, refuses the insert: returns 0, having stored nothing; so does one with the same
// legal name (razaoSocialCadastrada) when `razaoUnica`. Throws DbError (a STATUS statusGravado
// refuses included), having stored nothing.
qint64 gravarFornecedor(Database& db, const Fornecedor& f, bool razaoUnica = false);

enum class ColunasFornecedor {
    Cadastro,    // every column by name but CODIGO and STATUS (the supplier register)
    Posicionais, // the columns 1 to 14, STATUS included (the record window)
    Geral        // RAZAOSOC, FANTASIA, CGC and TELEFONE (the general listing's grid)
};
// How a save or deletion of a supplier read earlier ended.
enum class GravacaoFornecedor {
    Gravada,
    Alterado, // another machine changed one of the columns since the read: nothing written
    Excluido, // no supplier has the code any more: nothing written
    Recusada  // the register's rules refuse the change: nothing written
};
// Writes over the supplier `novo.codigo` the columns of `colunas` whose value differs from
// `lido` (the supplier as it was read), each only while the row still holds `lido`'s value, so
// that a change another machine made to the same column is never overwritten and one made to
// another column is kept. A NULL read as an empty text. The register's rules
// (recusaAlteracaoFornecedor) are checked in the write's transaction:
// Recusada, with the refusal in `recusa` when given. Throws DbError, having written nothing.
GravacaoFornecedor alterarFornecedor(Database& db, const Fornecedor& lido, const Fornecedor& novo,
                                     ColunasFornecedor colunas, RecusaFornecedor* recusa = nullptr);
// Deletes the supplier `lido.codigo`, with its product links (DFORNEC) when `comVinculos`, in
// one transaction, only while the row still holds every column as `lido` read it. Throws
// DbError, having deleted nothing.
GravacaoFornecedor excluirFornecedor(Database& db, const Fornecedor& lido, bool comVinculos);

// Whether a supplier has exactly this legal name, letter case aside (blanks around it trimmed).
bool razaoSocialCadastrada(Database& db, const QString& razaosoc);

enum class CampoPesquisaFornecedor { Razao, Fantasia, Cnpj };
// The suppliers whose legal or trade name contains the text (letter case aside, the text
// matched literally; an empty text lists every supplier with the name filled), in that name's
// order; or whose CGC, separators aside, equals the text's, by code (an empty text finds the
// suppliers stored with an empty CGC).
std::vector<Fornecedor> pesquisarFornecedores(Database& db, CampoPesquisaFornecedor campo,
                                              const QString& texto);

// One incoming invoice of a supplier, as NFISCAL repeats it on every item line.
struct CompraFornecedor {
    QDate emissao;
    QString numero;
    Money total;
};
// The supplier's last `limite` invoices by its CGC, separators aside on both sides, newest
// first.
std::vector<CompraFornecedor> ultimasCompras(Database& db, const QString& cgc, int limite = 50);

} // namespace kv
