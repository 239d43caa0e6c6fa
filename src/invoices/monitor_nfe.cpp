#include "invoices/monitor_nfe.h"

#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/ini.h"
#include "startup/utilities.h"

#include <QCoreApplication>
#include <QDate>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QThread>
#include <QXmlStreamReader>
#include <algorithm>

namespace kv {

namespace monitor_nfe {

namespace {

const QChar kAspas = QLatin1Char('"');

QString entreAspas(const QString& texto) {
    return kAspas + texto + kAspas;
}

bool gravarBytes(const QString& caminho, const QByteArray& bytes, QString* erro) {
    QSaveFile arquivo(caminho);
    if (arquivo.open(QIODevice::WriteOnly) && arquivo.write(bytes) == bytes.size() &&
        arquivo.commit())
        return true;
    if (erro) *erro = arquivo.errorString();
    return false;
}

} // namespace

QString mensagemSemResposta(std::chrono::milliseconds limite) {
    const auto segundos = std::chrono::duration_cast<std::chrono::seconds>(limite).count();
    return QStringLiteral("O monitor de NF-e não respondeu em %1 segundos.\n"
                          "Verifique se o ACBrMonitor está aberto e se a pasta dele está "
                          "correta, e tente de novo.")
        .arg(segundos);
}

QString mensagemRespostaFalha(const QString& textoDoMonitor) {
    return QStringLiteral("O monitor de NF-e não leu o XML. Resposta do monitor:\n") +
           textoDoMonitor.trimmed();
}

QString mensagemComandoNaoEscrito(const QString& caminho, const QString& erro) {
    return QStringLiteral("Não foi possível escrever o comando para o monitor de NF-e em %1: %2")
        .arg(caminho, erro);
}

QString comandoLerIni() {
    return QStringLiteral("NFe.LerIni");
}

QString comandoLerNFe(const QString& caminhoXml) {
    return QStringLiteral("NFe.LerNFe (") + entreAspas(caminhoXml) + QLatin1Char(')');
}

QString comandoEnviarEvento(const QString& caminhoIni) {
    return QStringLiteral("NFe.EnviarEvento (") + entreAspas(caminhoIni) + QLatin1Char(')');
}

QString comandoDistribuicaoPorChave(const QString& uf, const QString& cnpjLoja,
                                    const QString& chave) {
    const QString separador = QStringLiteral(", ");
    return QStringLiteral("NFe.DistribuicaoDFePorChaveNFe(") + entreAspas(uf) + separador +
           entreAspas(cnpjLoja) + separador + entreAspas(chave) + QLatin1Char(')');
}

QString comandoImprimirDanfe(const QString& caminhoXml) {
    return QStringLiteral("NFE.ImprimirDanfe(") + entreAspas(caminhoXml) + QLatin1Char(')');
}

std::optional<QString> lerPastaAcbr(const Paths& paths) {
    bool ok = false;
    const QStringList linhas = readTextFile(paths.resolve(kArquivoPasta), &ok);
    if (!ok) return std::nullopt;
    return linhas.isEmpty() ? QString() : linhas.first();
}

bool gravarPastaAcbr(const Paths& paths, const QString& pasta) {
    const QString caminho = paths.resolve(kArquivoPasta);
    QDir().mkpath(QFileInfo(caminho).absolutePath());
    return writeTextFile(caminho, {pasta});
}

std::optional<QString> ativar(const Paths& paths, Dialogs& dialogs) {
    std::optional<QString> pasta = lerPastaAcbr(paths);
    while (!pasta) {
        const std::optional<QString> digitada = dialogs.input(kPromptPasta, QString());
        if (!digitada) return std::nullopt;
        if (digitada->trimmed().isEmpty()) continue;
        gravarPastaAcbr(paths, *digitada);
        pasta = *digitada;
    }
    MonitorNfe monitor(paths, *pasta);
    const QString configuracao = monitor.arquivo(QStringLiteral("ACBrMonitor.ini"));
    const QString secao = QStringLiteral("ACBrMonitor");
    const QString zero = QStringLiteral("0");
    gravar_ini(secao, QStringLiteral("Gravar_log"), zero, configuracao);
    gravar_ini(secao, QStringLiteral("Uma_Instancia"), zero, configuracao);
    monitor.lerIni(nullptr);
    return pasta;
}

std::optional<QString> salvarPasta(const Paths& paths, Dialogs& dialogs, const QString& texto13) {
    const QString pasta = texto13.trimmed();
    if (pasta.isEmpty()) {
        dialogs.warning(kPastaEmBranco);
        return std::nullopt;
    }
    gravarPastaAcbr(paths, pasta);
    return pasta;
}

QString pastaLocal(const Paths& paths, const QString& pasta) {
    QString p = pasta.trimmed();
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    while (p.size() > 1 && p.endsWith(QLatin1Char('/')))
        p.chop(1);
    if (p.startsWith(QLatin1Char('/'))) return resolveCaseInsensitive(p);
    return paths.resolve(p);
}

void esperarPintando(std::chrono::milliseconds duracao, const QDeadlineTimer& fim) {
    QDeadlineTimer ate(duracao);
    if (fim.deadline() < ate.deadline()) ate = fim;
    while (!ate.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        QThread::msleep(static_cast<unsigned long>(std::clamp<qint64>(ate.remainingTime(), 0, 10)));
    }
}

} // namespace monitor_nfe

// IniMemoria

// RespostaMonitor

bool RespostaMonitor::ok() const {
    return respondeu() && bytes.startsWith("OK:");
}

QStringList RespostaMonitor::linhas() const {
    QStringList resultado;
    for (const QString& l : texto().split(QLatin1Char('\n')))
        resultado << l.trimmed();
    if (!resultado.isEmpty() && resultado.last().isEmpty()) resultado.removeLast();
    return resultado;
}

bool RespostaMonitor::temLinha(const QString& linha) const {
    return linhas().contains(linha);
}

QString RespostaMonitor::texto() const {
    return fromCp1252(bytes);
}

// MonitorNfe

namespace {

const QString kEntrada = QStringLiteral("ENTNFE.TXT");
const QString kSaida = QStringLiteral("SAINFE.TXT");
// A read is polled without a pause of its own; this only spares the processor.
constexpr std::chrono::milliseconds kIntervaloLeitura{20};

void apagar(const QString& caminho) {
    QFile::remove(caminho);
}

} // namespace

MonitorNfe::MonitorNfe(const Paths& paths, QString pastaAcbr)
    : paths_(paths), pasta_(std::move(pastaAcbr)) {}

QString MonitorNfe::arquivo(const QString& nome) const {
    return resolveCaseInsensitive(monitor_nfe::pastaLocal(paths_, pasta_) + QLatin1Char('/') +
                                  nome);
}

bool MonitorNfe::enviar(const QString& comando, QString* erro) {
    return monitor_nfe::gravarBytes(arquivo(kEntrada), toCp1252(comando) + "\r\n", erro);
}

RespostaMonitor MonitorNfe::aguardar(const QString& comando, std::chrono::milliseconds pausaInicial,
                                     std::chrono::milliseconds intervalo) {
    RespostaMonitor r;
    apagar(arquivo(kSaida));
    apagar(arquivo(kEntrada));
    if (!enviar(comando, &r.erro)) {
        r.estado = RespostaMonitor::Estado::ComandoNaoEscrito;
        return r;
    }
    const QDeadlineTimer fim(espera_.limite);
    monitor_nfe::esperarPintando(pausaInicial, fim);
    qint64 tamanho = -1;
    QElapsedTimer desde;
    for (;;) {
        const QFileInfo saida(arquivo(kSaida));
        if (saida.exists()) {
            // Taken once its size holds: a monitor may still be writing it.
            if (saida.size() != tamanho) {
                tamanho = saida.size();
                desde.start();
            } else if (desde.elapsed() >= espera_.estavel.count()) {
                QFile f(saida.absoluteFilePath());
                if (f.open(QIODevice::ReadOnly)) {
                    r.bytes = f.readAll();
                    r.estado = RespostaMonitor::Estado::Respondeu;
                    return r;
                }
            }
        } else {
            tamanho = -1;
        }
        if (fim.hasExpired()) return r;
        monitor_nfe::esperarPintando(tamanho >= 0 ? kIntervaloLeitura : intervalo, fim);
    }
}

RespostaMonitor MonitorNfe::lerNFe(const QString& caminhoXml) {
    const QString devolucao = paths_.resolve(monitor_nfe::kDevolucao);
    apagar(devolucao);
    RespostaMonitor r =
        aguardar(monitor_nfe::comandoLerNFe(caminhoXml), espera_.pausaLeitura, kIntervaloLeitura);
    // A copy that cannot be written leaves the work file missing; the answer in memory serves.
    if (r.respondeu()) {
        QDir().mkpath(QFileInfo(devolucao).absolutePath());
        monitor_nfe::gravarBytes(devolucao, r.bytes, nullptr);
    }
    return r;
}

RespostaMonitor MonitorNfe::enviarEvento(const QString& caminhoIni) {
    return aguardar(monitor_nfe::comandoEnviarEvento(caminhoIni), espera_.intervalo,
                    espera_.intervalo);
}

RespostaMonitor MonitorNfe::distribuicaoPorChave(const QString& uf, const QString& cnpjLoja,
                                                 const QString& chave) {
    return aguardar(monitor_nfe::comandoDistribuicaoPorChave(uf, cnpjLoja, chave),
                    espera_.intervalo, espera_.intervalo);
}

bool MonitorNfe::imprimirDanfe(const QString& caminhoXml, QString* erro) {
    apagar(arquivo(kSaida));
    apagar(arquivo(kEntrada));
    return enviar(monitor_nfe::comandoImprimirDanfe(caminhoXml), erro);
}

bool MonitorNfe::lerIni(QString* erro) {
    return enviar(monitor_nfe::comandoLerIni(), erro);
}

// The read answer

QString secaoItem(const QString& prefixo, int n) {
    return prefixo + QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0'));
}

NfeLida lerNfe(const IniMemoria& resposta) {
    NfeLida n;
    const auto v = [&resposta](const QString& secao, const char* chave) {
        return resposta.valor(secao, QLatin1String(chave));
    };
    n.chNFe = v(QStringLiteral("procNFe"), "chNFe");
    const QString ide = QStringLiteral("Identificacao");
    n.nNF = v(ide, "nNF");
    n.Serie = v(ide, "Serie");
    n.dEmi = v(ide, "dEmi");
    const QString emitente = QStringLiteral("Emitente");
    n.CNPJCPF = v(emitente, "CNPJCPF");
    n.IE = v(emitente, "IE");
    n.xNome = v(emitente, "xNome");
    n.xFant = v(emitente, "xFant");
    n.xLgr = v(emitente, "xLgr");
    n.nro = v(emitente, "nro");
    n.xBairro = v(emitente, "xBairro");
    n.xMun = v(emitente, "xMun");
    n.CEP = v(emitente, "CEP");
    n.UF = v(emitente, "UF");
    n.Fone = v(emitente, "Fone");
    const QString total = QStringLiteral("Total");
    n.vProd = v(total, "vProd");
    n.vICMS = v(total, "vICMS");
    n.vIPI = v(total, "vIPI");
    n.vNF = v(total, "vNF");
    n.CNPJCPFDestinatario = v(QStringLiteral("Destinatario"), "CNPJCPF");

    constexpr int kMaximoItens = 50000;
    for (int i = 1; i <= kMaximoItens; ++i) {
        const QString prod = secaoItem(QStringLiteral("Produto"), i);
        ItemNfe item;
        item.nItem = v(prod, "nItem");
        if (valorNumerico(item.nItem) == 0) break;
        item.cProd = v(prod, "cProd");
        item.cEAN = v(prod, "cEAN");
        item.cEANTrib = v(prod, "cEANTrib");
        item.xProd = v(prod, "xProd");
        item.uCom = v(prod, "uCom");
        item.qCom = v(prod, "qCom");
        item.qTrib = v(prod, "qTrib");
        item.vProd = v(prod, "vProd");
        item.vUnCom = v(prod, "vUnCom");
        item.vDesc = v(prod, "vDesc");
        item.vOutro = v(prod, "vOutro");
        item.cfop = v(prod, "cfop");
        item.NCM = v(prod, "NCM");
        item.CEST = v(prod, "CEST");
        const QString icms = secaoItem(QStringLiteral("ICMS"), i);
        item.CST = v(icms, "CST");
        item.pICMS = v(icms, "pICMS");
        item.vBC = v(icms, "vBC");
        item.vICMS = v(icms, "vICMS");
        item.vICMSST = v(icms, "vICMSST");
        item.vFCPST = v(icms, "vFCPST");
        item.vIPI = v(secaoItem(QStringLiteral("IPI"), i), "vIPI");
        item.vPIS = v(secaoItem(QStringLiteral("PIS"), i), "vPIS");
        item.vCOFINS = v(secaoItem(QStringLiteral("COFINS"), i), "vCOFINS");
        n.itens << item;
    }
    return n;
}

// The XML

namespace {

using Campo = QString NfeLida::*;
using CampoItem = QString ItemNfe::*;

struct Nome {
    const char* xml;
    Campo campo;
};
struct NomeItem {
    const char* xml;
    CampoItem campo;
};

const Nome kIde[] = {{"nNF", &NfeLida::nNF}, {"serie", &NfeLida::Serie}};
const Nome kEmit[] = {{"CNPJ", &NfeLida::CNPJCPF},
                      {"CPF", &NfeLida::CNPJCPF},
                      {"xNome", &NfeLida::xNome},
                      {"xFant", &NfeLida::xFant},
                      {"IE", &NfeLida::IE}};
const Nome kEnderEmit[] = {{"xLgr", &NfeLida::xLgr},       {"nro", &NfeLida::nro},
                           {"xBairro", &NfeLida::xBairro}, {"xMun", &NfeLida::xMun},
                           {"CEP", &NfeLida::CEP},         {"UF", &NfeLida::UF},
                           {"fone", &NfeLida::Fone}};
const Nome kDest[] = {{"CNPJ", &NfeLida::CNPJCPFDestinatario},
                      {"CPF", &NfeLida::CNPJCPFDestinatario}};
const Nome kTotal[] = {{"vProd", &NfeLida::vProd},
                       {"vICMS", &NfeLida::vICMS},
                       {"vIPI", &NfeLida::vIPI},
                       {"vNF", &NfeLida::vNF}};
const NomeItem kProd[] = {
    {"cProd", &ItemNfe::cProd}, {"cEAN", &ItemNfe::cEAN},     {"cEANTrib", &ItemNfe::cEANTrib},
    {"xProd", &ItemNfe::xProd}, {"uCom", &ItemNfe::uCom},     {"qCom", &ItemNfe::qCom},
    {"qTrib", &ItemNfe::qTrib}, {"vProd", &ItemNfe::vProd},   {"vUnCom", &ItemNfe::vUnCom},
    {"vDesc", &ItemNfe::vDesc}, {"vOutro", &ItemNfe::vOutro}, {"CFOP", &ItemNfe::cfop},
    {"NCM", &ItemNfe::NCM},     {"CEST", &ItemNfe::CEST}};
// Every ICMS group (ICMS00 … ICMS90, ICMSSN101 … ICMSSN900): a CSOSN goes under CST, which
// `sequencia_aliquota` matches against both codes.
const NomeItem kIcms[] = {{"CST", &ItemNfe::CST},      {"CSOSN", &ItemNfe::CST},
                          {"pICMS", &ItemNfe::pICMS},  {"vBC", &ItemNfe::vBC},
                          {"vICMS", &ItemNfe::vICMS},  {"vICMSST", &ItemNfe::vICMSST},
                          {"vFCPST", &ItemNfe::vFCPST}};

template <class T, class C, size_t N>
bool guardar(T& destino, const C (&nomes)[N], QStringView nome, QXmlStreamReader& xml) {
    for (const C& n : nomes)
        if (nome == QLatin1String(n.xml)) {
            destino.*(n.campo) = xml.readElementText(QXmlStreamReader::IncludeChildElements);
            return true;
        }
    return false;
}

QString lerTexto(QXmlStreamReader& xml) {
    return xml.readElementText(QXmlStreamReader::IncludeChildElements);
}

QString dataBrasileira(const QString& iso) {
    const QDate d = QDate::fromString(iso.left(10), QStringLiteral("yyyy-MM-dd"));
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : iso;
}

} // namespace

std::optional<NfeLida> lerXmlNfe(const QByteArray& conteudo, QString* erro) {
    NfeLida n;
    QString chaveProtocolo, id, dhEmi, dEmi;
    bool achouNfe = false;
    QXmlStreamReader xml(conteudo);
    // Names of the open elements: a field is known by its parent (and grandparent).
    QList<QString> pilha;
    ItemNfe* item = nullptr;
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType t = xml.readNext();
        if (t == QXmlStreamReader::EndElement) {
            if (xml.name() == QLatin1String("det")) item = nullptr;
            if (!pilha.isEmpty()) pilha.removeLast();
            continue;
        }
        if (t != QXmlStreamReader::StartElement) continue;
        const QString nome = xml.name().toString();
        const QString pai = pilha.isEmpty() ? QString() : pilha.last();
        const QString avo = pilha.size() < 2 ? QString() : pilha.at(pilha.size() - 2);
        bool lido = true; // a field read whole has had its end element consumed
        if (pai == QLatin1String("infProt") && nome == QLatin1String("chNFe")) {
            chaveProtocolo = lerTexto(xml);
        } else if (pai == QLatin1String("ide") && nome == QLatin1String("dhEmi")) {
            dhEmi = lerTexto(xml);
        } else if (pai == QLatin1String("ide") && nome == QLatin1String("dEmi")) {
            dEmi = lerTexto(xml);
        } else if (pai == QLatin1String("ide")) {
            lido = guardar(n, kIde, nome, xml);
        } else if (pai == QLatin1String("emit")) {
            lido = guardar(n, kEmit, nome, xml);
        } else if (pai == QLatin1String("enderEmit")) {
            lido = guardar(n, kEnderEmit, nome, xml);
        } else if (pai == QLatin1String("dest")) {
            lido = guardar(n, kDest, nome, xml);
        } else if (pai == QLatin1String("ICMSTot")) {
            lido = guardar(n, kTotal, nome, xml);
        } else if (item && pai == QLatin1String("prod") && avo == QLatin1String("det")) {
            lido = guardar(*item, kProd, nome, xml);
        } else if (item && avo == QLatin1String("ICMS")) {
            lido = guardar(*item, kIcms, nome, xml);
        } else if (item && pai == QLatin1String("IPITrib") && nome == QLatin1String("vIPI")) {
            item->vIPI = lerTexto(xml);
        } else if (item && avo == QLatin1String("PIS") && nome == QLatin1String("vPIS")) {
            item->vPIS = lerTexto(xml);
        } else if (item && avo == QLatin1String("COFINS") && nome == QLatin1String("vCOFINS")) {
            item->vCOFINS = lerTexto(xml);
        } else {
            lido = false;
            if (nome == QLatin1String("infNFe")) {
                achouNfe = true;
                id = xml.attributes().value(QLatin1String("Id")).toString();
            } else if (nome == QLatin1String("det") && pai == QLatin1String("infNFe")) {
                n.itens.append(ItemNfe{});
                item = &n.itens.last();
                item->nItem = xml.attributes().value(QLatin1String("nItem")).toString();
            }
        }
        if (!lido) pilha.append(nome);
    }
    if (xml.hasError()) {
        if (erro)
            *erro = QStringLiteral("XML inválido (linha %1): %2")
                        .arg(xml.lineNumber())
                        .arg(xml.errorString());
        return std::nullopt;
    }
    if (!achouNfe) {
        if (erro) *erro = QStringLiteral("O arquivo não é uma NF-e.");
        return std::nullopt;
    }
    n.chNFe = !chaveProtocolo.isEmpty() ? chaveProtocolo
                                        : (id.startsWith(QLatin1String("NFe")) ? id.mid(3) : id);
    n.dEmi = dataBrasileira(!dhEmi.isEmpty() ? dhEmi : dEmi);
    return n;
}

QByteArray respostaLeitura(const NfeLida& n) {
    QStringList linhas{QStringLiteral("OK: NF-e lida")};
    const auto secao = [&linhas](const QString& nome) {
        linhas << QLatin1Char('[') + nome + QLatin1Char(']');
    };
    // An absent value is left out: it reads as "" all the same.
    const auto chave = [&linhas](const char* nome, const QString& valor) {
        if (!valor.isEmpty()) linhas << QLatin1String(nome) + QLatin1Char('=') + valor;
    };
    secao(QStringLiteral("procNFe"));
    chave("chNFe", n.chNFe);
    secao(QStringLiteral("Identificacao"));
    chave("nNF", n.nNF);
    chave("Serie", n.Serie);
    chave("dEmi", n.dEmi);
    secao(QStringLiteral("Emitente"));
    chave("CNPJCPF", n.CNPJCPF);
    chave("IE", n.IE);
    chave("xNome", n.xNome);
    chave("xFant", n.xFant);
    chave("xLgr", n.xLgr);
    chave("nro", n.nro);
    chave("xBairro", n.xBairro);
    chave("xMun", n.xMun);
    chave("CEP", n.CEP);
    chave("UF", n.UF);
    chave("Fone", n.Fone);
    secao(QStringLiteral("Destinatario"));
    chave("CNPJCPF", n.CNPJCPFDestinatario);
    secao(QStringLiteral("Total"));
    chave("vProd", n.vProd);
    chave("vICMS", n.vICMS);
    chave("vIPI", n.vIPI);
    chave("vNF", n.vNF);
    for (qsizetype i = 0; i < n.itens.size(); ++i) {
        const ItemNfe& it = n.itens.at(i);
        const int numero = static_cast<int>(i) + 1;
        secao(secaoItem(QStringLiteral("Produto"), numero));
        chave("nItem", it.nItem);
        chave("cProd", it.cProd);
        chave("cEAN", it.cEAN);
        chave("cEANTrib", it.cEANTrib);
        chave("xProd", it.xProd);
        chave("uCom", it.uCom);
        chave("qCom", it.qCom);
        chave("qTrib", it.qTrib);
        chave("vProd", it.vProd);
        chave("vUnCom", it.vUnCom);
        chave("vDesc", it.vDesc);
        chave("vOutro", it.vOutro);
        chave("cfop", it.cfop);
        chave("NCM", it.NCM);
        chave("CEST", it.CEST);
        secao(secaoItem(QStringLiteral("ICMS"), numero));
        chave("CST", it.CST);
        chave("pICMS", it.pICMS);
        chave("vBC", it.vBC);
        chave("vICMS", it.vICMS);
        chave("vICMSST", it.vICMSST);
        chave("vFCPST", it.vFCPST);
        secao(secaoItem(QStringLiteral("IPI"), numero));
        chave("vIPI", it.vIPI);
        secao(secaoItem(QStringLiteral("PIS"), numero));
        chave("vPIS", it.vPIS);
        secao(secaoItem(QStringLiteral("COFINS"), numero));
        chave("vCOFINS", it.vCOFINS);
    }
    QByteArray bytes;
    for (const QString& l : linhas)
        bytes += toCp1252(l) + "\r\n";
    return bytes;
}

} // namespace kv
