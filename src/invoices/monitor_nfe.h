#pragma once

#include "platform/ini.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <chrono>
#include <functional>
#include <optional>

namespace kv {

class Dialogs;
class Paths;

// The link with the NF-e monitor, the outside program that reads NF-e XML and speaks to the
// tax authority: one command line in its folder's "ENTNFE.TXT", its answer in "SAINFE.TXT".
namespace monitor_nfe {

// Texts the operator sees.
inline const QString kPromptPasta = QStringLiteral("Digite o caminho completo do AcbrMonitor");
inline const QString kPastaEmBranco =
    QStringLiteral("Digite o caminho completo do AcbrMonitor antes de clicar em OK.");
// The monitor did not answer within the time limit.
QString mensagemSemResposta(std::chrono::milliseconds limite);
// The monitor answered a read with something other than "OK:": its own text is shown.
QString mensagemRespostaFalha(const QString& textoDoMonitor);
// The command file could not be written (`caminho` empty when the folder was refused).
QString mensagemComandoNaoEscrito(const QString& caminho, const QString& erro);
// A monitor folder refused by pastaValida.
QString mensagemPastaInvalida(const QString& pasta);
// The monitor's answer passed kTamanhoMaximoResposta.
QString mensagemRespostaGrande(const QString& caminho);

// Fixed files (Windows spelling; Paths::resolve maps them).
inline const QString kArquivoPasta = QStringLiteral("C:\\tvl\\acbr_path.DAD");
inline const QString kDevolucao = QStringLiteral("c:\\tvl\\nfe_devolucao.ini");
inline const QString kManifesta = QStringLiteral("c:\\tvl\\maifesta.ini");

// The five commands, byte for byte (without the line end).
QString comandoLerIni();
QString comandoLerNFe(const QString& caminhoXml);
QString comandoEnviarEvento(const QString& caminhoIni);
QString comandoDistribuicaoPorChave(const QString& uf, const QString& cnpjLoja,
                                    const QString& chave);
QString comandoImprimirDanfe(const QString& caminhoXml);

// A folder as typed can hold the monitor's files: not blank, one line without control
// characters or quotes, no ".." climbing out, and not the program folder itself (where an empty
// setting used to put them).
bool pastaValida(const Paths& paths, const QString& pasta);

// "C:\tvl\acbr_path.DAD": its first line, no value when the file is missing.
std::optional<QString> lerPastaAcbr(const Paths& paths);
// Writes the folder as the file's only line (CRLF).
bool gravarPastaAcbr(const Paths& paths, const QString& pasta);

// The window's activation: the stored folder, or, when it is missing or not pastaValida, the
// prompt until a valid answer (an invalid one is told with mensagemPastaInvalida; Cancel
// stops: no value, nothing written, nothing sent); then the two settings forced into the
// folder's "ACBrMonitor.ini" and "NFe.LerIni" sent. The folder is what `Text13` shows and
// becomes `pasta_acbr`.
std::optional<QString> ativar(const Paths& paths, Dialogs& dialogs);

// `Command17` "OK": stores a non-blank `Text13` (trimmed) and returns it for `Text13`; a blank
// one is refused with kPastaEmBranco, an invalid one with mensagemPastaInvalida, and gives no
// value. `pasta_acbr` stays as it is.
std::optional<QString> salvarPasta(const Paths& paths, Dialogs& dialogs, const QString& texto13);

// A folder as typed ("C:\ACBrMonitorPLUS", "/srv/acbr", "acbr") as a local folder.
QString pastaLocal(const Paths& paths, const QString& pasta);

// Sleeps up to `duracao`, never past `fim`, keeping the windows painted and the operator's
// input held back, while the monitor works.
void esperarPintando(std::chrono::milliseconds duracao,
                     const QDeadlineTimer& fim = QDeadlineTimer(QDeadlineTimer::Forever));

} // namespace monitor_nfe

// The monitor's answer as it was written.
struct RespostaMonitor {
    enum class Estado {
        Respondeu,
        SemResposta,       // the time limit passed without an answer
        ComandoNaoEscrito, // "ENTNFE.TXT" could not be written (or the folder is invalid)
        RespostaGrande     // "SAINFE.TXT" passed kTamanhoMaximoResposta: not read
    };
    Estado estado = Estado::SemResposta;
    QByteArray bytes;
    QString erro; // why the command could not be written

    bool respondeu() const { return estado == Estado::Respondeu; }
    // The first line starts with "OK:".
    bool ok() const;
    // The answer's lines, trimmed (Windows-1252).
    QStringList linhas() const;
    // One of the lines, trimmed, is exactly `linha` (letter case counts).
    bool temLinha(const QString& linha) const;
    QString texto() const;
};

// The largest answer file read: an NF-e of kMaximoItensNfe items with long texts answers in a
// few megabytes.
inline constexpr qint64 kTamanhoMaximoResposta = 64LL * 1024 * 1024;

// Waits for an answer: they keep the window painted (no user input is taken meanwhile), end at
// `limite`, and take the answer file once its size has held for `estavel`.
// Whether an answer read is whole: one that is not is awaited again until `limite`, and then
// given as it is for the caller to refuse.
using RespostaInteira = std::function<bool(const QByteArray&)>;
struct EsperaMonitor {
    std::chrono::milliseconds limite{60000};
    std::chrono::milliseconds pausaLeitura{2000}; // before the first look after a read
    std::chrono::milliseconds intervalo{1000};    // between looks after an event or download
    std::chrono::milliseconds estavel{150};
};

// The requests to the monitor in `pasta_acbr`.
class MonitorNfe {
public:
    MonitorNfe(const Paths& paths, QString pastaAcbr);

    QString pasta() const { return pasta_; }
    // A file of the monitor's folder, found whatever its letter case; empty when the folder is
    // not pastaValida (nothing is then written or sent).
    QString arquivo(const QString& nome) const;

    const EsperaMonitor& espera() const { return espera_; }
    // What the operator is told of a request that left no answer to read (no answer in time,
    // the command not written, an answer too big); empty when the monitor answered.
    QString falha(const RespostaMonitor& r) const;
    void setEspera(const EsperaMonitor& espera) { espera_ = espera; }

    // "NFe.LerNFe": deletes "c:\tvl\nfe_devolucao.ini", "SAINFE.TXT" and "ENTNFE.TXT", sends the
    // command, waits, and writes the answer's bytes to "c:\tvl\nfe_devolucao.ini".
    RespostaMonitor lerNFe(const QString& caminhoXml, const RespostaInteira& inteira = {});
    // "NFe.EnviarEvento" and "NFe.DistribuicaoDFePorChaveNFe": the answer, awaited.
    RespostaMonitor enviarEvento(const QString& caminhoIni, const RespostaInteira& inteira = {});
    RespostaMonitor distribuicaoPorChave(const QString& uf, const QString& cnpjLoja,
                                         const QString& chave, const RespostaInteira& inteira = {});
    // A path or value with a line break or a quote cannot be carried by the one-line command:
    // the request is refused as ComandoNaoEscrito with the reason.
    // "NFE.ImprimirDanfe": sent, not awaited. False with the reason when it cannot be written.
    bool imprimirDanfe(const QString& caminhoXml, QString* erro);
    // The activation's "NFe.LerIni", not awaited.
    bool lerIni(QString* erro);

private:
    bool aceito(const QStringList& valores, QString* erro) const;
    bool enviar(const QString& comando, const QStringList& valores, QString* erro);
    RespostaMonitor aguardar(const QString& comando, const QStringList& valores,
                             std::chrono::milliseconds pausaInicial,
                             std::chrono::milliseconds intervalo, const RespostaInteira& inteira);

    const Paths& paths_;
    QString pasta_;
    EsperaMonitor espera_;
};

// The most items an NF-e holds: its own rules number them from 1 to 990.
inline constexpr int kMaximoItensNfe = 990;

// An NF-e as the monitor's read answer gives it (texts as written; numbers through
// valorNumerico / Money::readNumber).
struct ItemNfe {
    QString nItem;
    QString cProd, cEAN, cEANTrib, xProd, uCom, qCom, qTrib, vProd, vUnCom, vDesc, vOutro, cfop,
        NCM, CEST;
    // [ICMSNNN]: CST holds the CSOSN of a Simples Nacional issuer.
    QString CST, pICMS, vBC, vICMS, vICMSST, vFCPST;
    QString vIPI, vPIS, vCOFINS;
};

struct NfeLida {
    QString chNFe;                                                              // [procNFe]
    QString nNF, Serie, dEmi;                                                   // [Identificacao]
    QString CNPJCPF, IE, xNome, xFant, xLgr, nro, xBairro, xMun, CEP, UF, Fone; // [Emitente]
    QString vProd, vICMS, vIPI, vNF;                                            // [Total]
    QString CNPJCPFDestinatario; // [Destinatario] CNPJCPF
    QList<ItemNfe> itens;        // [ProdutoNNN] from 001 while the section is there
};

// An NF-e 4.00 XML (`nfeProc` with `protNFe`, or a bare `NFe`) as the monitor reads it: the key
// from `protNFe`, else from infNFe/@Id; dEmi as "dd/mm/yyyy" (the digits moved, whether or not
// the day exists: the reader of the answer judges it); a CSOSN under CST; groups it does not
// know skipped. No value, with the reason, when the XML is not an NF-e or has more than
// kMaximoItensNfe items (the reading stops at the first one too many).
std::optional<NfeLida> lerXmlNfe(const QByteArray& xml, QString* erro);
// A text as one line of the monitor's files: line breaks and other control characters become
// blanks, so that no value starts a section or key of its own; a value between matching quotes
// gets one more pair, which the INI reader takes off.
QString valorEmLinha(const QString& valor);
// The monitor's answer to a read: an "OK:" line and the INI sections, Windows-1252, CRLF, every
// value through valorEmLinha.
QByteArray respostaLeitura(const NfeLida& nfe);

// "Produto" + NNN and the like: at least three digits.
QString secaoItem(const QString& prefixo, int n);
// The answer's fields; the items are the sections [Produto001], [Produto002], … while they are
// there. The answer is taken as it is: lerRespostaNfe checks it first.
NfeLida lerNfe(const IniMemoria& resposta);
// The monitor's answer to the read of the XML `arquivo`, checked before it is read: a section
// or a key that comes twice (a value carrying a line break, which would hide the real one) or
// more than kMaximoItensNfe items refuse it whole, with the message naming the file. The
// fields' meaning is leitura_nfe::notaRecusada's.
std::optional<NfeLida> lerRespostaNfe(const QByteArray& resposta, const QString& arquivo,
                                      QString* erro);

} // namespace kv
