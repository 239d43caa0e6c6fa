#pragma once

#include "platform/ini.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <chrono>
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
// The command file could not be written.
QString mensagemComandoNaoEscrito(const QString& caminho, const QString& erro);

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

// "C:\tvl\acbr_path.DAD": its first line, no value when the file is missing.
std::optional<QString> lerPastaAcbr(const Paths& paths);
// Writes the folder as the file's only line (CRLF).
bool gravarPastaAcbr(const Paths& paths, const QString& pasta);

// The window's activation: the stored folder, or the prompt until a non-blank answer (Cancel
// stops: no value, nothing written, nothing sent); then the two settings forced into the
// folder's "ACBrMonitor.ini" and "NFe.LerIni" sent. The folder is what `Text13` shows and
// becomes `pasta_acbr`.
std::optional<QString> ativar(const Paths& paths, Dialogs& dialogs);

// `Command17` "OK": stores a non-blank `Text13` (trimmed) and returns it for `Text13`; a blank
// one is refused with kPastaEmBranco and gives no value. `pasta_acbr` stays as it is.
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
        SemResposta,      // the time limit passed without an answer
        ComandoNaoEscrito // "ENTNFE.TXT" could not be written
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

// Waits for an answer: they keep the window painted (no user input is taken meanwhile), end at
// `limite`, and take the answer file once its size has held for `estavel`.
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
    // A file of the monitor's folder, found whatever its letter case.
    QString arquivo(const QString& nome) const;

    const EsperaMonitor& espera() const { return espera_; }
    void setEspera(const EsperaMonitor& espera) { espera_ = espera; }

    // "NFe.LerNFe": deletes "c:\tvl\nfe_devolucao.ini", "SAINFE.TXT" and "ENTNFE.TXT", sends the
    // command, waits, and writes the answer's bytes to "c:\tvl\nfe_devolucao.ini".
    RespostaMonitor lerNFe(const QString& caminhoXml);
    // "NFe.EnviarEvento" and "NFe.DistribuicaoDFePorChaveNFe": the answer, awaited.
    RespostaMonitor enviarEvento(const QString& caminhoIni);
    RespostaMonitor distribuicaoPorChave(const QString& uf, const QString& cnpjLoja,
                                         const QString& chave);
    // "NFE.ImprimirDanfe": sent, not awaited. False with the reason when it cannot be written.
    bool imprimirDanfe(const QString& caminhoXml, QString* erro);
    // The activation's "NFe.LerIni", not awaited.
    bool lerIni(QString* erro);

private:
    bool enviar(const QString& comando, QString* erro);
    RespostaMonitor aguardar(const QString& comando, std::chrono::milliseconds pausaInicial,
                             std::chrono::milliseconds intervalo);

    const Paths& paths_;
    QString pasta_;
    EsperaMonitor espera_;
};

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
    QList<ItemNfe> itens;        // [ProdutoNNN] from 001 while nItem is a number other than 0
};

// An NF-e 4.00 XML (`nfeProc` with `protNFe`, or a bare `NFe`) as the monitor reads it: the key
// from `protNFe`, else from infNFe/@Id; dEmi as "dd/mm/yyyy"; a CSOSN under CST; groups it does
// not know skipped. No value, with the reason, when the XML is not an NF-e.
std::optional<NfeLida> lerXmlNfe(const QByteArray& xml, QString* erro);
// The monitor's answer to a read: an "OK:" line and the INI sections, Windows-1252, CRLF.
QByteArray respostaLeitura(const NfeLida& nfe);

// "Produto" + NNN and the like: at least three digits.
QString secaoItem(const QString& prefixo, int n);
// The items stop at the first missing or zero nItem, and at 50000.
NfeLida lerNfe(const IniMemoria& resposta);

} // namespace kv
