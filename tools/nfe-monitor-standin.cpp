// Stands in for the NF-e monitor: watches the command file ENTNFE.TXT of its folder, carries out
// each command once and writes the answer SAINFE.TXT under a temporary name, then renames it,
// so that the program never takes a half-written answer.
//
//   nfe-monitor-standin --pasta FOLDER --caixa INBOX
//
// FOLDER is the monitor folder the program writes to ("C:\tvl\acbr_path.DAD"); INBOX holds the
// NF-e XML files the tax authority would know: recipient manifests and downloads by key are
// answered from them. Runs until it is stopped; prints each command it takes.

#include "invoices/monitor_nfe.h"
#include "platform/files.h"
#include "platform/ini.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHash>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSet>
#include <QTextStream>
#include <QThread>
#include <optional>

namespace {

QTextStream& saida() {
    static QTextStream s(stdout);
    return s;
}

// A path of a command: the program's own local path, or a Windows "C:\" path mapped as the
// program maps it.
QString caminhoLocal(const QString& caminho) {
    if (caminho.size() >= 2 && caminho.at(1) == QLatin1Char(':'))
        return kv::Paths::fromEnvironment().resolve(caminho);
    return kv::resolveCaseInsensitive(
        QString(caminho).replace(QLatin1Char('\\'), QLatin1Char('/')));
}

std::optional<QByteArray> lerArquivo(const QString& caminho) {
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
    return f.readAll();
}

// The access key's check digit (modulo 11 over the first 43 digits, weights 2 to 9 from the
// right).
bool chaveValida(const QString& chave) {
    static const QRegularExpression digitos(QStringLiteral("^\\d{44}$"));
    if (!digitos.match(chave).hasMatch()) return false;
    int soma = 0;
    int peso = 2;
    for (int i = 42; i >= 0; --i) {
        soma += (chave.at(i).unicode() - '0') * peso;
        peso = peso == 9 ? 2 : peso + 1;
    }
    const int resto = soma % 11;
    const int dv = resto < 2 ? 0 : 11 - resto;
    return chave.at(43).unicode() - '0' == dv;
}

struct Documento {
    QString caminho;
    kv::NfeLida nfe;
};

class Monitor {
public:
    Monitor(QString pasta, QString caixa) : pasta_(std::move(pasta)), caixa_(std::move(caixa)) {}

    // Takes the waiting command, if any, and answers it.
    void passo() {
        const QString entrada = kv::resolveCaseInsensitive(pasta_ + QStringLiteral("/ENTNFE.TXT"));
        if (!QFileInfo::exists(entrada)) return;
        // Renamed before it is read: a command written meanwhile is a new file, taken next.
        const QString tomada = pasta_ + QStringLiteral("/.entnfe-tomada");
        QFile::remove(tomada);
        if (!QFile::rename(entrada, tomada)) return;
        const std::optional<QByteArray> bytes = lerArquivo(tomada);
        QFile::remove(tomada);
        if (!bytes) return;
        QString comando = kv::fromCp1252(*bytes);
        while (comando.endsWith(QLatin1Char('\n')) || comando.endsWith(QLatin1Char('\r')))
            comando.chop(1);
        saida() << comando << Qt::endl;
        executar(comando);
    }

private:
    void executar(const QString& comando) {
        static const QRegularExpression lerNFe(QStringLiteral("^NFe\\.LerNFe \\(\"(.*)\"\\)$"));
        static const QRegularExpression evento(
            QStringLiteral("^NFe\\.EnviarEvento \\(\"(.*)\"\\)$"));
        static const QRegularExpression distribuicao(
            QStringLiteral("^NFe\\.DistribuicaoDFePorChaveNFe\\(\"(.*)\", \"(.*)\", \"(.*)\"\\)$"));
        static const QRegularExpression danfe(
            QStringLiteral("^NFE\\.ImprimirDanfe\\(\"(.*)\"\\)$"));
        QRegularExpressionMatch m;
        // "NFe.LerIni" and the DANFE get no answer: a late one would be taken for the next
        // command's.
        if (comando == QLatin1String("NFe.LerIni")) return;
        if ((m = danfe.match(comando)).hasMatch()) return imprimirDanfe(m.captured(1));
        if ((m = lerNFe.match(comando)).hasMatch()) return responder(lerXml(m.captured(1)));
        if ((m = evento.match(comando)).hasMatch()) return responder(manifestar(m.captured(1)));
        if ((m = distribuicao.match(comando)).hasMatch())
            return responder(baixar(m.captured(2), m.captured(3)));
        responder(erro(QStringLiteral("Comando desconhecido: ") + comando));
    }

    // An error answer: its one line, whatever paths and texts it names.
    static QString erro(const QString& texto) {
        return QStringLiteral("ERRO: ") + kv::valorEmLinha(texto) + QStringLiteral("\r\n");
    }

    void responder(const QByteArray& resposta) {
        QSaveFile arquivo(pasta_ + QStringLiteral("/SAINFE.TXT"));
        if (arquivo.open(QIODevice::WriteOnly)) {
            arquivo.write(resposta);
            arquivo.commit();
        }
    }
    void responder(const QString& resposta) { responder(kv::toCp1252(resposta)); }

    QByteArray lerXml(const QString& caminho) {
        const std::optional<QByteArray> xml = lerArquivo(caminhoLocal(caminho));
        if (!xml) return kv::toCp1252(erro(QStringLiteral("Arquivo não encontrado: ") + caminho));
        QString motivo;
        const std::optional<kv::NfeLida> nfe = kv::lerXmlNfe(*xml, &motivo);
        if (!nfe)
            return kv::toCp1252(
                erro(QStringLiteral("Arquivo ") + caminho + QStringLiteral(": ") + motivo));
        return kv::respostaLeitura(*nfe);
    }

    // The inbox's documents by key.
    QHash<QString, Documento> caixa() const {
        QHash<QString, Documento> documentos;
        QDirIterator it(caixa_, {QStringLiteral("*.xml"), QStringLiteral("*.XML")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString caminho = it.next();
            const std::optional<QByteArray> xml = lerArquivo(caminho);
            if (!xml) continue;
            if (std::optional<kv::NfeLida> nfe = kv::lerXmlNfe(*xml, nullptr)) {
                const QString chave = nfe->chNFe;
                documentos.insert(chave, Documento{caminho, std::move(*nfe)});
            }
        }
        return documentos;
    }

    // The event's outcome, then the key it was asked for.
    static QString respostaEvento(const QString& motivo, const QString& chave) {
        return QStringLiteral("OK: Evento processado\r\n[EVENTO]\r\nidLote=1\r\n"
                              "[EVENTO001]\r\nXMotivo=") +
               motivo + QStringLiteral("\r\nchNFe=") + kv::valorEmLinha(chave) +
               QStringLiteral("\r\n");
    }

    QString manifestar(const QString& caminhoIni) {
        const QString ini = caminhoLocal(caminhoIni);
        if (!QFileInfo::exists(ini))
            return erro(QStringLiteral("Arquivo não encontrado: ") + caminhoIni);
        const QString secao = QStringLiteral("EVENTO001");
        const QString chave = kv::ler_ini(secao, QStringLiteral("chNFe"), ini);
        const QString cnpj = kv::ler_ini(secao, QStringLiteral("CNPJ"), ini);
        if (!chaveValida(chave))
            return respostaEvento(
                QStringLiteral("Rejeicao: Chave de Acesso com digito verificador invalido"), chave);
        const QHash<QString, Documento> documentos = caixa();
        const auto d = documentos.constFind(chave);
        if (d == documentos.cend())
            return respostaEvento(QStringLiteral("Rejeicao: NF-e inexistente"), chave);
        if (d->nfe.CNPJCPFDestinatario != cnpj)
            return respostaEvento(
                QStringLiteral("Rejeicao: O autor do evento diverge do destinatario da NF-e"),
                chave);
        if (manifestadas_.contains(chave))
            return respostaEvento(QStringLiteral("Rejeicao: Duplicidade de evento"), chave);
        manifestadas_.insert(chave);
        return respostaEvento(QStringLiteral("Evento registrado e vinculado a NF-e"), chave);
    }

    // The outcome, then the key asked for.
    QString baixar(const QString& cnpj, const QString& chave) {
        const auto resposta = [&chave](const char* motivo) {
            return QStringLiteral("OK: Consulta realizada\r\nXMotivo=") + QLatin1String(motivo) +
                   QStringLiteral("\r\nchNFe=") + kv::valorEmLinha(chave) + QStringLiteral("\r\n");
        };
        const QString nenhum = resposta("Nenhum documento localizado");
        if (!chaveValida(chave)) return nenhum;
        const QHash<QString, Documento> documentos = caixa();
        const auto d = documentos.constFind(chave);
        if (d == documentos.cend() || d->nfe.CNPJCPFDestinatario != cnpj) return nenhum;
        // Where the monitor keeps a download: logs\<issuer CNPJ>\NFe\20<yymm>\Down\.
        const QString pasta = pasta_ + QStringLiteral("/logs/") + chave.mid(6, 14) +
                              QStringLiteral("/NFe/20") + chave.mid(2, 4) + QStringLiteral("/Down");
        QDir().mkpath(pasta);
        const QString destino = pasta + QLatin1Char('/') + chave + QStringLiteral("-nfe.xml");
        QFile::remove(destino);
        if (!QFile::copy(d->caminho, destino))
            return erro(QStringLiteral("Não foi possível gravar ") + destino);
        return resposta("Documento localizado");
    }

    // A one-page summary of the invoice beside its XML, with the XML's name and ".pdf".
    void imprimirDanfe(const QString& caminho) {
        const QString xml = caminhoLocal(caminho);
        const std::optional<QByteArray> bytes = lerArquivo(xml);
        if (!bytes) return;
        const std::optional<kv::NfeLida> nfe = kv::lerXmlNfe(*bytes, nullptr);
        if (!nfe) return;
        const QFileInfo info(xml);
        QPdfWriter pdf(info.absolutePath() + QLatin1Char('/') + info.completeBaseName() +
                       QStringLiteral(".pdf"));
        pdf.setPageSize(QPageSize(QPageSize::A4));
        pdf.setResolution(72);
        pdf.setTitle(QStringLiteral("DANFE ") + nfe->chNFe);
        QPainter p(&pdf);
        QFont fonte(QStringLiteral("DejaVu Sans"), 9);
        p.setFont(fonte);
        const int altura = 13;
        const int fim = pdf.height() - altura;
        int y = altura * 2;
        const auto linha = [&](const QString& texto) {
            p.drawText(0, y, texto);
            y += altura;
        };
        linha(QStringLiteral("DANFE - Documento Auxiliar da Nota Fiscal Eletrônica"));
        linha(QStringLiteral("Chave de acesso: ") + nfe->chNFe);
        linha(QStringLiteral("Número: %1  Série: %2  Emissão: %3")
                  .arg(nfe->nNF, nfe->Serie, nfe->dEmi));
        linha(QStringLiteral("Emitente: ") + nfe->xNome + QStringLiteral("  CNPJ/CPF: ") +
              nfe->CNPJCPF);
        linha(nfe->xLgr + QStringLiteral(", ") + nfe->nro + QStringLiteral(" - ") + nfe->xBairro +
              QStringLiteral(" - ") + nfe->xMun + QStringLiteral("/") + nfe->UF);
        linha(QStringLiteral("Destinatário CNPJ/CPF: ") + nfe->CNPJCPFDestinatario);
        linha(QStringLiteral("Produtos: %1  ICMS: %2  IPI: %3  Total da nota: %4")
                  .arg(nfe->vProd, nfe->vICMS, nfe->vIPI, nfe->vNF));
        y += altura;
        linha(QStringLiteral("Item  Código  Descrição  Quantidade  Unidade  Valor"));
        qsizetype i = 0;
        for (; i < nfe->itens.size() && y < fim - altura; ++i) {
            const kv::ItemNfe& it = nfe->itens.at(i);
            linha(QStringLiteral("%1  %2  %3  %4  %5  %6")
                      .arg(it.nItem, it.cProd, it.xProd.left(60), it.qCom, it.uCom, it.vProd));
        }
        if (i < nfe->itens.size())
            linha(QStringLiteral("... e mais %1 itens").arg(nfe->itens.size() - i));
    }

    QString pasta_;
    QString caixa_;
    QSet<QString> manifestadas_;
};

} // namespace

int main(int argc, char* argv[]) {
    // Only PDFs are drawn: no screen is needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QString pasta, caixa;
    const QStringList args = app.arguments();
    for (qsizetype i = 1; i + 1 < args.size(); i += 2) {
        if (args.at(i) == QLatin1String("--pasta"))
            pasta = args.at(i + 1);
        else if (args.at(i) == QLatin1String("--caixa"))
            caixa = args.at(i + 1);
    }
    if (pasta.isEmpty() || caixa.isEmpty() || args.size() != 5) {
        QTextStream(stderr) << "uso: nfe-monitor-standin --pasta PASTA --caixa CAIXA\n";
        return 2;
    }
    if (!QFileInfo(pasta).isDir()) {
        QTextStream(stderr) << "a pasta do monitor não existe: " << pasta << '\n';
        return 2;
    }
    Monitor monitor(QFileInfo(pasta).absoluteFilePath(), QFileInfo(caixa).absoluteFilePath());
    saida() << "monitor de NF-e aguardando comandos em " << pasta << Qt::endl;
    for (;;) {
        monitor.passo();
        QThread::msleep(30);
    }
}
