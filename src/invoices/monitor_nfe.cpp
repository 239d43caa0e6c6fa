#include "invoices/monitor_nfe.h"

#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/ini.h"
#include "startup/utilities.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSet>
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

// A value the one-line command carries between quotes.
bool cabeNoComando(const QString& valor) {
    return !valor.contains(kAspas) &&
           std::all_of(valor.cbegin(), valor.cend(), [](QChar ch) { return ch.isPrint(); });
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
    if (caminho.isEmpty())
        return QStringLiteral("Não foi possível escrever o comando para o monitor de NF-e: ") +
               erro;
    return QStringLiteral("Não foi possível escrever o comando para o monitor de NF-e em %1: %2")
        .arg(caminho, erro);
}

QString mensagemPastaInvalida(const QString& pasta) {
    return QStringLiteral("A pasta do AcbrMonitor \"%1\" não é válida. Digite o caminho completo "
                          "do AcbrMonitor.")
        .arg(valorEmLinha(pasta).trimmed());
}

QString mensagemRespostaGrande(const QString& caminho) {
    return QStringLiteral("A resposta do monitor de NF-e em %1 passa de %2 MB e não foi lida.")
        .arg(caminho)
        .arg(kTamanhoMaximoResposta / (1024 * 1024));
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

bool pastaValida(const Paths& paths, const QString& pasta) {
    const QString p = pasta.trimmed();
    if (p.isEmpty() || !cabeNoComando(p)) return false;
    for (const QString& parte :
         QString(p).replace(QLatin1Char('\\'), QLatin1Char('/')).split(QLatin1Char('/')))
        if (parte.trimmed() == QLatin1String("..")) return false;
    return QDir::cleanPath(QFileInfo(pastaLocal(paths, p)).absoluteFilePath()) !=
           QDir::cleanPath(QFileInfo(paths.programFolder()).absoluteFilePath());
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
    // An empty or broken setting is asked again, as a missing one: it would put the monitor's
    // files in the program folder.
    if (pasta && !pastaValida(paths, *pasta)) pasta.reset();
    while (!pasta) {
        const std::optional<QString> digitada = dialogs.input(kPromptPasta, QString());
        if (!digitada) return std::nullopt;
        if (digitada->trimmed().isEmpty()) continue;
        if (!pastaValida(paths, *digitada)) {
            dialogs.warning(mensagemPastaInvalida(*digitada));
            continue;
        }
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
    if (!pastaValida(paths, pasta)) {
        dialogs.warning(mensagemPastaInvalida(pasta));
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
    if (!monitor_nfe::pastaValida(paths_, pasta_)) return QString();
    return resolveCaseInsensitive(monitor_nfe::pastaLocal(paths_, pasta_) + QLatin1Char('/') +
                                  nome);
}

QString MonitorNfe::falha(const RespostaMonitor& r) const {
    switch (r.estado) {
    case RespostaMonitor::Estado::SemResposta:
        return monitor_nfe::mensagemSemResposta(espera_.limite);
    case RespostaMonitor::Estado::ComandoNaoEscrito:
        return monitor_nfe::mensagemComandoNaoEscrito(arquivo(kEntrada), r.erro);
    case RespostaMonitor::Estado::RespostaGrande:
        return monitor_nfe::mensagemRespostaGrande(arquivo(kSaida));
    case RespostaMonitor::Estado::Respondeu:
        break;
    }
    return QString();
}

bool MonitorNfe::aceito(const QStringList& valores, QString* erro) const {
    if (!monitor_nfe::pastaValida(paths_, pasta_)) {
        if (erro) *erro = monitor_nfe::mensagemPastaInvalida(pasta_);
        return false;
    }
    // The command is one line with its values between quotes.
    for (const QString& v : valores)
        if (!monitor_nfe::cabeNoComando(v)) {
            if (erro)
                *erro = QStringLiteral("\"%1\" tem aspas ou quebra de linha e não cabe no comando.")
                            .arg(valorEmLinha(v));
            return false;
        }
    return true;
}

bool MonitorNfe::enviar(const QString& comando, const QStringList& valores, QString* erro) {
    return aceito(valores, erro) &&
           monitor_nfe::gravarBytes(arquivo(kEntrada), toCp1252(comando) + "\r\n", erro);
}

RespostaMonitor MonitorNfe::aguardar(const QString& comando, const QStringList& valores,
                                     std::chrono::milliseconds pausaInicial,
                                     std::chrono::milliseconds intervalo,
                                     const RespostaInteira& inteira) {
    RespostaMonitor r;
    if (!aceito(valores, &r.erro)) {
        r.estado = RespostaMonitor::Estado::ComandoNaoEscrito;
        return r;
    }
    apagar(arquivo(kSaida));
    apagar(arquivo(kEntrada));
    if (!enviar(comando, valores, &r.erro)) {
        r.estado = RespostaMonitor::Estado::ComandoNaoEscrito;
        return r;
    }
    const QDeadlineTimer fim(espera_.limite);
    monitor_nfe::esperarPintando(pausaInicial, fim);
    qint64 tamanho = -1;
    QElapsedTimer desde;
    bool conferida = false; // the answer of this size was read and is not whole yet
    for (;;) {
        const QFileInfo saida(arquivo(kSaida));
        if (saida.exists() && saida.size() > kTamanhoMaximoResposta) {
            r.estado = RespostaMonitor::Estado::RespostaGrande;
            return r;
        }
        if (saida.exists()) {
            // Taken once its size holds: a monitor may still be writing it.
            if (saida.size() != tamanho) {
                tamanho = saida.size();
                desde.start();
                conferida = false;
            } else if (!conferida && desde.elapsed() >= espera_.estavel.count()) {
                QFile f(saida.absoluteFilePath());
                if (f.open(QIODevice::ReadOnly)) {
                    r.bytes = f.readAll();
                    // A monitor that paused in the middle of its writing: it goes on.
                    if (!inteira || inteira(r.bytes)) {
                        r.estado = RespostaMonitor::Estado::Respondeu;
                        return r;
                    }
                    conferida = true;
                }
            }
        } else {
            tamanho = -1;
        }
        if (fim.hasExpired()) {
            if (!r.bytes.isNull()) r.estado = RespostaMonitor::Estado::Respondeu;
            return r;
        }
        monitor_nfe::esperarPintando(tamanho >= 0 ? kIntervaloLeitura : intervalo, fim);
    }
}

RespostaMonitor MonitorNfe::lerNFe(const QString& caminhoXml, const RespostaInteira& inteira) {
    RespostaMonitor r;
    if (!aceito({caminhoXml}, &r.erro)) {
        r.estado = RespostaMonitor::Estado::ComandoNaoEscrito;
        return r;
    }
    const QString devolucao = paths_.resolve(monitor_nfe::kDevolucao);
    apagar(devolucao);
    r = aguardar(monitor_nfe::comandoLerNFe(caminhoXml), {caminhoXml}, espera_.pausaLeitura,
                 kIntervaloLeitura, inteira);
    // A copy that cannot be written leaves the work file missing; the answer in memory serves.
    if (r.respondeu()) {
        QDir().mkpath(QFileInfo(devolucao).absolutePath());
        monitor_nfe::gravarBytes(devolucao, r.bytes, nullptr);
    }
    return r;
}

RespostaMonitor MonitorNfe::enviarEvento(const QString& caminhoIni,
                                         const RespostaInteira& inteira) {
    return aguardar(monitor_nfe::comandoEnviarEvento(caminhoIni), {caminhoIni}, espera_.intervalo,
                    espera_.intervalo, inteira);
}

RespostaMonitor MonitorNfe::distribuicaoPorChave(const QString& uf, const QString& cnpjLoja,
                                                 const QString& chave,
                                                 const RespostaInteira& inteira) {
    return aguardar(monitor_nfe::comandoDistribuicaoPorChave(uf, cnpjLoja, chave),
                    {uf, cnpjLoja, chave}, espera_.intervalo, espera_.intervalo, inteira);
}

bool MonitorNfe::imprimirDanfe(const QString& caminhoXml, QString* erro) {
    if (!aceito({caminhoXml}, erro)) return false;
    apagar(arquivo(kSaida));
    apagar(arquivo(kEntrada));
    return enviar(monitor_nfe::comandoImprimirDanfe(caminhoXml), {caminhoXml}, erro);
}

bool MonitorNfe::lerIni(QString* erro) {
    return enviar(monitor_nfe::comandoLerIni(), {}, erro);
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

    for (int i = 1; resposta.temSecao(secaoItem(QStringLiteral("Produto"), i)); ++i) {
        const QString prod = secaoItem(QStringLiteral("Produto"), i);
        ItemNfe item;
        item.nItem = v(prod, "nItem");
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

namespace {

QString recusaResposta(const QString& arquivo, const QString& motivo) {
    return QStringLiteral("O arquivo %1: %2. A nota não foi lida.")
        .arg(QDir::toNativeSeparators(arquivo), motivo);
}

// A section or key read twice: IniMemoria keeps the first, so a line break in a value could
// write a section or key ahead of the real one and hide it. Read as IniMemoria reads lines, up
// to the first item too many.
std::optional<QString> estruturaRecusada(const QByteArray& resposta) {
    const QString demais = secaoItem(QStringLiteral("Produto"), kMaximoItensNfe + 1).toUpper();
    QSet<QString> secoes;
    QSet<QString> chaves;
    QString secao;
    // The items are read from 1 up to the first number missing: one past a gap would be lost.
    static const QRegularExpression produto(QStringLiteral("^PRODUTO(\\d+)$"));
    QMap<int, QString> itens;
    qsizetype inicio = 0;
    while (inicio < resposta.size()) {
        qsizetype fim = resposta.indexOf('\n', inicio);
        if (fim < 0) fim = resposta.size();
        const QString linha = fromCp1252(resposta.sliced(inicio, fim - inicio)).trimmed();
        inicio = fim + 1;
        if (linha.isEmpty() || linha.startsWith(QLatin1Char(';'))) continue;
        if (linha.startsWith(QLatin1Char('['))) {
            const qsizetype fecha = linha.indexOf(QLatin1Char(']'));
            secao = linha.mid(1, fecha < 0 ? -1 : fecha - 1).trimmed();
            if (secao.toUpper() == demais)
                return QStringLiteral("a nota tem mais de %1 itens, o máximo de uma NF-e")
                    .arg(kMaximoItensNfe);
            if (secoes.contains(secao.toUpper()))
                return QStringLiteral("a resposta do monitor repete a seção [%1]").arg(secao);
            secoes.insert(secao.toUpper());
            if (const QRegularExpressionMatch m = produto.match(secao.toUpper()); m.hasMatch())
                itens.insert(m.captured(1).toInt(), secao);
            chaves.clear();
            continue;
        }
        const qsizetype igual = linha.indexOf(QLatin1Char('='));
        if (igual < 0) continue;
        const QString chave = linha.left(igual).trimmed();
        if (chaves.contains(chave.toUpper()))
            return QStringLiteral("a resposta do monitor repete %1 na seção [%2]")
                .arg(chave, secao);
        chaves.insert(chave.toUpper());
    }
    int esperado = 1;
    for (auto i = itens.cbegin(); i != itens.cend(); ++i, ++esperado)
        if (i.key() != esperado)
            return QStringLiteral("falta o item %1 na resposta do monitor, que traz a seção [%2]")
                .arg(esperado)
                .arg(i.value());
    return std::nullopt;
}

} // namespace

std::optional<NfeLida> lerRespostaNfe(const QByteArray& resposta, const QString& arquivo,
                                      QString* erro) {
    const auto recusar = [&](const QString& motivo) -> std::optional<NfeLida> {
        if (erro) *erro = recusaResposta(arquivo, motivo);
        return std::nullopt;
    };
    if (const auto motivo = estruturaRecusada(resposta)) return recusar(*motivo);
    return lerNfe(IniMemoria(resposta));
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

// The digits moved, not the date judged: "2026-02-31" gives "31/02/2026", which the reader of
// the answer refuses with the date as the XML has it.
QString dataBrasileira(const QString& iso) {
    static const QRegularExpression data(QStringLiteral("^(\\d{4})-(\\d{2})-(\\d{2})"));
    const QRegularExpressionMatch m = data.match(iso);
    if (!m.hasMatch()) return iso;
    return m.captured(3) + QLatin1Char('/') + m.captured(2) + QLatin1Char('/') + m.captured(1);
}

} // namespace

std::optional<NfeLida> lerXmlNfe(const QByteArray& conteudo, QString* erro) {
    NfeLida n;
    QString chaveProtocolo, id, dhEmi, dEmi;
    bool achouNfe = false;
    // Read through a device, bit by bit: a file refused at its 991st item is not decoded whole.
    QBuffer dados;
    dados.setData(conteudo);
    dados.open(QIODevice::ReadOnly);
    QXmlStreamReader xml(&dados);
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
                // Stops here: the rest of a file this long is not read.
                if (n.itens.size() == kMaximoItensNfe) {
                    if (erro)
                        *erro = QStringLiteral("A NF-e tem mais de %1 itens (linha %2).")
                                    .arg(kMaximoItensNfe)
                                    .arg(xml.lineNumber());
                    return std::nullopt;
                }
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

QString valorEmLinha(const QString& valor) {
    QString v = valor;
    for (QChar& ch : v)
        if (!ch.isPrint()) ch = QLatin1Char(' ');
    const QString t = v.trimmed();
    if (t.size() >= 2 && t.front() == t.back() &&
        (t.front() == QLatin1Char('"') || t.front() == QLatin1Char('\'')))
        return QLatin1Char('"') + v + QLatin1Char('"');
    return v;
}

QByteArray respostaLeitura(const NfeLida& n) {
    QStringList linhas{QStringLiteral("OK: NF-e lida")};
    const auto secao = [&linhas](const QString& nome) {
        linhas << QLatin1Char('[') + nome + QLatin1Char(']');
    };
    // An absent value is left out: it reads as "" all the same.
    const auto chave = [&linhas](const char* nome, const QString& valor) {
        if (!valor.isEmpty())
            linhas << QLatin1String(nome) + QLatin1Char('=') + valorEmLinha(valor);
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
