#pragma once

#include "platform/money.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace kv {

class Database;
class Paths;

// The documents an outside DF-e program found for the store ("Dfe.mdb", one of the store's
// shared databases): CIENCIA lists them, LIXEIRA keeps the ones removed from the list or posted.
// Both begin with the same seven columns in the same order, so a removal copies them by position.

inline constexpr char kArquivoDfe[] = "Dfe.mdb";
// The status of a CIENCIA row the list shows.
inline constexpr int kStatusDfeListado = 2;

// Makes CIENCIA and LIXEIRA where missing, in one transaction.
void criarEsquemaDfe(Database& dfe);
// The main database's keys that went through the monitor: XML_MANIFESTADA (the manifest was
// registered) and XML_BAIXADA (the XML was downloaded), one key per row.
void criarEsquemaChavesDfe(Database& mercado);

// A CIENCIA row.
struct DocumentoDfe {
    QString chave;       // the 44-digit access key
    QString cnpj;        // the issuer's CNPJ, digits only
    QString fornecedor;  // the issuer's name
    QString numeracao;   // the invoice number
    QString dataemissao; // ISO date and time of emission
    Money valor;
    QString caminhoxml; // the document's XML file, a local path
};

// The rows of status 2, in the order they were added.
std::vector<DocumentoDfe> documentosDfe(Database& dfe);
// Rows of status 2 whose number is `texto` exactly (porNumeracao), else whose issuer name
// contains it whatever its letter case; by issuer name.
std::vector<DocumentoDfe> pesquisarDfe(Database& dfe, const QString& texto, bool porNumeracao);

// What LixeiraDfe records of an invoice the list does not hold (read from a file or
// downloaded): its issuer's CNPJ as shown and its number.
struct NotaForaDaLista {
    QString cnpj;
    QString numero;
};
// Moves the document `chave` into the bin in one transaction: its CIENCIA row copied by position
// and deleted, or, when the list does not hold it, a bin row made of `nota`. A key binned
// already stays binned once. Throws DbError (nothing changed).
void lixeiraDfe(Database& dfe, const QString& chave, const NotaForaDaLista& nota);

// The first seven columns that the pending list and the bin share, quoted, named as the outside
// program named them (read from the DF-e database's own connection).
struct ColunasDfe {
    QStringList ciencia;
    QStringList lixeira;
};
ColunasDfe colunasDfe(Database& dfe);
// The move of lixeiraDfe inside the caller's transaction on `db`, whose tables `ciencia` and
// `lixeira` name (quoted; qualified by an attached database's alias when the DF-e database is
// attached to another connection).
void moverParaLixeira(Database& db, const QString& ciencia, const QString& lixeira,
                      const ColunasDfe& colunas, const QString& chave, const NotaForaDaLista& nota);

// Adds a document to the list unless its key is listed or binned already; true when added.
bool adicionarDocumentoDfe(Database& dfe, const DocumentoDfe& documento);

// Reading an NF-e XML file ("nfeProc" or a bare "NFe") for the list: key, issuer, number, date,
// value, and the recipient's CNPJ or CPF. No value, with the message naming the file in *erro,
// when the file is no NF-e or carries a key without its check digit, an emission that is no real
// day and time, or a value that is not a plain decimal within what the money columns hold.
struct ResumoNfe {
    DocumentoDfe documento;
    QString destinatario; // digits
};
std::optional<ResumoNfe> lerResumoNfe(const QString& caminhoXml, QString* erro = nullptr);

// The store's CNPJ: configuration item 3 with ",", ".", "-" and "/" removed.
QString cnpjLojaManifesto(const QString& item3);
// The third configuration row of a configuration database, as start-up numbers the items.
QString itemConfiguracao3(Database& cfg);

// The recipient's manifest and the download by key, as the monitor answers them.
enum class StatusManifesto { Nenhum, Registrado, Diverge, Duplicidade, ChaveInvalida };
// The last answer line, trimmed, that names an outcome; Nenhum unless the first line starts
// "OK:".
StatusManifesto lerStatusManifesto(const QStringList& linhas);
// The text the operator is told for Diverge and ChaveInvalida.
QString textoStatusManifesto(StatusManifesto status);

enum class StatusDownload { Nenhum, Localizado, NaoLocalizado };
StatusDownload lerStatusDownload(const QStringList& linhas);
// Whether an event or download answer is written whole: an "OK:" answer once a whole
// "chNFe=" line names a key and an "XMotivo=" line is there (the monitor writes the key after
// the outcome, so one without it may still be in writing); the monitor's failure as soon as its
// first line is more than the start of "OK:".
bool respostaDfeInteira(const QByteArray& resposta);
// An "OK:" event or download answer that does not name `chave` ("chNFe="): the late answer to an
// earlier request, which names another key or, cut short, none. The message the operator is
// told; nothing when it names `chave` alone, or is the monitor's failure.
std::optional<QString> respostaDeOutraChave(const QStringList& linhas, const QString& chave);

// "c:\tvl\maifesta.ini" as the monitor's event request reads it, with `gravar_ini`. False when
// it cannot be written.
bool gravarManifesto(const QString& caminho, const QString& cnpjLoja, const QString& chave,
                     const QDateTime& agora);

// Where the monitor stores a downloaded XML: logs\<issuer CNPJ>\NFe\20<yymm>\Down\<key>-nfe.xml
// under its folder (`pastaAcbr` a local folder).
QString caminhoXmlBaixado(const QString& pastaAcbr, const QString& chave);
// A downloaded XML that reads as an NF-e: an empty or cut file (a download cut short) does not.
bool xmlBaixadoLegivel(const QString& caminho);

// The main database's record of manifested and downloaded keys.
enum class RegistroChave { Manifestada, Baixada };
bool chaveRegistrada(Database& mercado, RegistroChave registro, const QString& chave);
void registrarChave(Database& mercado, RegistroChave registro, const QString& chave);

// The store's "Dfe.mdb", opened (made with its tables when missing). False with the reason in
// *erro.
bool abrirDfe(Database& dfe, const Paths& paths, QString* erro);

} // namespace kv
