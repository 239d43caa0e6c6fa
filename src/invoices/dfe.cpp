#include "invoices/dfe.h"
#include "invoices/monitor_nfe.h"

#include "platform/db.h"
#include "platform/files.h"
#include "platform/ini.h"
#include "platform/numero_digitado.h"
#include "platform/pesquisa_texto.h"
#include "startup/utilities.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTime>
#include <QXmlStreamReader>

namespace kv {

namespace {

const QString kColunasDocumento =
    QStringLiteral("chave, cnpj, fornecedor, numeracao, dataemissao, valor, caminhoxml");

std::vector<DocumentoDfe> lerDocumentos(QSqlQuery q) {
    std::vector<DocumentoDfe> documentos;
    while (proximaLinha(q)) {
        DocumentoDfe d;
        d.chave = q.value(0).toString();
        d.cnpj = q.value(1).toString();
        d.fornecedor = q.value(2).toString();
        d.numeracao = q.value(3).toString();
        d.dataemissao = q.value(4).toString();
        d.valor = Money::fromDb(q.value(5));
        d.caminhoxml = q.value(6).toString();
        documentos.push_back(std::move(d));
    }
    return documentos;
}

} // namespace

std::vector<DocumentoDfe> documentosDfe(Database& dfe) {
    return lerDocumentos(
        dfe.query(QStringLiteral("SELECT %1 FROM CIENCIA WHERE status = ? ORDER BY ID")
                      .arg(kColunasDocumento),
                  {kStatusDfeListado}));
}

std::vector<DocumentoDfe> pesquisarDfe(Database& dfe, const QString& texto, bool porNumeracao) {
    QVariantList valores{kStatusDfeListado};
    QString filtro = QStringLiteral("numeracao = ?");
    if (porNumeracao)
        valores << texto;
    else
        filtro = condicaoTexto(QStringLiteral("fornecedor"), texto, false, valores);
    return lerDocumentos(dfe.query(
        QStringLiteral("SELECT %1 FROM CIENCIA WHERE status = ? AND %2 ORDER BY fornecedor, ID")
            .arg(kColunasDocumento, filtro),
        valores));
}

ColunasDfe colunasDfe(Database& dfe) {
    // By position: the outside program's tables share their first seven columns, whatever it
    // named them.
    ColunasDfe c;
    const QStringList ciencia = dfe.columns(QStringLiteral("CIENCIA"));
    const QStringList lixeira = dfe.columns(QStringLiteral("LIXEIRA"));
    for (int i = 0; i < 7; ++i) {
        c.ciencia << quoteIdentifier(ciencia.value(i));
        c.lixeira << quoteIdentifier(lixeira.value(i));
    }
    return c;
}

void moverParaLixeira(Database& db, const QString& ciencia, const QString& lixeira,
                      const ColunasDfe& colunas, const QString& chave,
                      const NotaForaDaLista& nota) {
    const bool listado =
        db.scalar(QStringLiteral("SELECT 1 FROM %1 WHERE chave = ? LIMIT 1").arg(ciencia), {chave})
            .isValid();
    const bool naLixeira =
        db.scalar(QStringLiteral("SELECT 1 FROM %1 WHERE chave = ? LIMIT 1").arg(lixeira), {chave})
            .isValid();
    if (listado) {
        if (!naLixeira)
            db.exec(QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %4 WHERE chave = ?")
                        .arg(lixeira, colunas.lixeira.join(QStringLiteral(", ")),
                             colunas.ciencia.join(QStringLiteral(", ")), ciencia),
                    {chave});
        db.exec(QStringLiteral("DELETE FROM %1 WHERE chave = ?").arg(ciencia), {chave});
    } else if (!naLixeira) {
        db.exec(
            QStringLiteral("INSERT INTO %1 (cnpj, chave, numeracao) VALUES (?, ?, ?)").arg(lixeira),
            {somenteDigitos(nota.cnpj), chave, nota.numero.trimmed()});
    }
}

void lixeiraDfe(Database& dfe, const QString& chave, const NotaForaDaLista& nota) {
    Transaction t(dfe);
    moverParaLixeira(dfe, QStringLiteral("CIENCIA"), QStringLiteral("LIXEIRA"), colunasDfe(dfe),
                     chave, nota);
    t.commit();
}

bool adicionarDocumentoDfe(Database& dfe, const DocumentoDfe& d) {
    Transaction t(dfe);
    const bool conhecido =
        dfe.query(QStringLiteral("SELECT 1 FROM CIENCIA WHERE chave = ? LIMIT 1"), {d.chave})
            .next() ||
        dfe.query(QStringLiteral("SELECT 1 FROM LIXEIRA WHERE chave = ? LIMIT 1"), {d.chave})
            .next();
    if (conhecido) return false;
    dfe.exec(QStringLiteral("INSERT INTO CIENCIA (%1, status) VALUES (?, ?, ?, ?, ?, ?, ?, ?)")
                 .arg(kColunasDocumento),
             {d.chave, d.cnpj, d.fornecedor, d.numeracao, d.dataemissao, d.valor.toDb(),
              d.caminhoxml, kStatusDfeListado});
    t.commit();
    return true;
}

std::optional<ResumoNfe> lerResumoNfe(const QString& caminhoXml, QString* erro) {
    const auto recusar = [&](const QString& motivo) -> std::optional<ResumoNfe> {
        if (erro)
            *erro =
                QStringLiteral("Arquivo %1: %2.").arg(QDir::toNativeSeparators(caminhoXml), motivo);
        return std::nullopt;
    };
    QFile arquivo(caminhoXml);
    if (!arquivo.open(QIODevice::ReadOnly)) return recusar(arquivo.errorString());
    QXmlStreamReader xml(&arquivo);
    ResumoNfe r;
    QString id, chProt, dhEmi, dEmi, vNF;
    bool nfe = false;
    QStringList abertos; // the elements open around the reader
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::EndElement) {
            if (!abertos.isEmpty()) abertos.removeLast();
            continue;
        }
        if (token != QXmlStreamReader::StartElement) continue;
        const QString nome = xml.name().toString();
        const QString pai = abertos.isEmpty() ? QString() : abertos.last();
        QString* destino = nullptr;
        if (nome == QLatin1String("infNFe")) {
            nfe = true;
            id = xml.attributes().value(QLatin1String("Id")).toString();
        }
        if (pai == QLatin1String("infProt") && nome == QLatin1String("chNFe"))
            destino = &chProt;
        else if (pai == QLatin1String("ide") && nome == QLatin1String("nNF"))
            destino = &r.documento.numeracao;
        else if (pai == QLatin1String("ide") && nome == QLatin1String("dhEmi"))
            destino = &dhEmi;
        else if (pai == QLatin1String("ide") && nome == QLatin1String("dEmi"))
            destino = &dEmi;
        else if (pai == QLatin1String("emit") &&
                 (nome == QLatin1String("CNPJ") || nome == QLatin1String("CPF")))
            destino = &r.documento.cnpj;
        else if (pai == QLatin1String("emit") && nome == QLatin1String("xNome"))
            destino = &r.documento.fornecedor;
        else if (pai == QLatin1String("dest") &&
                 (nome == QLatin1String("CNPJ") || nome == QLatin1String("CPF")))
            destino = &r.destinatario;
        else if (pai == QLatin1String("ICMSTot") && nome == QLatin1String("vNF"))
            destino = &vNF;
        if (destino) *destino = xml.readElementText().trimmed();
        // A leaf read whole ends where it started.
        if (xml.tokenType() == QXmlStreamReader::StartElement) abertos << nome;
    }
    if (xml.hasError())
        return recusar(QStringLiteral("XML inválido na linha %1 (%2)")
                           .arg(xml.lineNumber())
                           .arg(xml.errorString()));
    if (!nfe) return recusar(QStringLiteral("não é uma NF-e"));
    r.documento.cnpj = somenteDigitos(r.documento.cnpj);
    r.destinatario = somenteDigitos(r.destinatario);
    r.documento.chave =
        !chProt.isEmpty() ? chProt : id.mid(id.startsWith(QLatin1String("NFe")) ? 3 : 0);
    static const QRegularExpression chave(QStringLiteral("^\\d{44}$"));
    if (!chave.match(r.documento.chave).hasMatch() ||
        digitoModulo11(r.documento.chave.left(43)) != r.documento.chave.right(1))
        return recusar(QStringLiteral("chave de acesso \"%1\" inválida").arg(r.documento.chave));
    // "2026-03-10T09:30:00-03:00" keeps its local date and time.
    const QString emissao = (!dhEmi.isEmpty() ? dhEmi : dEmi).trimmed();
    const QDate dia = QDate::fromString(emissao.left(10), Qt::ISODate);
    const QTime hora = QTime::fromString(emissao.mid(11, 8), Qt::ISODate);
    if (!dia.isValid() || (emissao.size() > 10 && !hora.isValid()))
        return recusar(QStringLiteral("data de emissão \"%1\" inválida").arg(emissao));
    r.documento.dataemissao = emissao.size() >= 19
                                  ? emissao.left(10) + QLatin1Char(' ') + emissao.mid(11, 8)
                                  : emissao.left(10);
    // The NF-e writes a plain decimal, never negative.
    static const QRegularExpression valor(QStringLiteral("^\\d+(\\.\\d+)?$"));
    if (!valor.match(vNF).hasMatch())
        return recusar(QStringLiteral("valor da nota \"%1\" inválido").arg(vNF));
    if (valorNumerico(vNF) > limiteDigitado(TipoNumero::Dinheiro).toDoubleForRatio())
        return recusar(QStringLiteral("valor da nota %1 passa do maior valor aceito (%2)")
                           .arg(vNF, limiteDigitado(TipoNumero::Dinheiro).toString(2)));
    r.documento.valor = Money::readNumber(vNF);
    r.documento.caminhoxml = QFileInfo(caminhoXml).absoluteFilePath();
    return r;
}

QString cnpjLojaManifesto(const QString& item3) {
    QString cnpj = item3;
    for (const char c : {',', '.', '-', '/'})
        cnpj.remove(QLatin1Char(c));
    return cnpj;
}

QString itemConfiguracao3(Database& cfg) {
    QSqlQuery q =
        cfg.query(QStringLiteral("SELECT * FROM CONFIGURACAO ORDER BY ID LIMIT 1 OFFSET 2"));
    return proximaLinha(q) ? q.value(0).toString() : QString();
}

StatusManifesto lerStatusManifesto(const QStringList& linhas) {
    if (linhas.isEmpty() || !linhas.first().startsWith(QLatin1String("OK:")))
        return StatusManifesto::Nenhum;
    StatusManifesto status = StatusManifesto::Nenhum;
    for (const QString& bruta : linhas) {
        const QString linha = bruta.trimmed();
        if (linha == QLatin1String("XMotivo=Evento registrado e vinculado a NF-e"))
            status = StatusManifesto::Registrado;
        else if (linha ==
                 QLatin1String(
                     "XMotivo=Rejeicao: O autor do evento diverge do destinatario da NF-e"))
            status = StatusManifesto::Diverge;
        else if (linha == QLatin1String("XMotivo=Rejeicao: Duplicidade de evento"))
            status = StatusManifesto::Duplicidade;
        else if (linha ==
                 QLatin1String("XMotivo=Rejeicao: Chave de Acesso com digito verificador invalido"))
            status = StatusManifesto::ChaveInvalida;
    }
    return status;
}

QString textoStatusManifesto(StatusManifesto status) {
    switch (status) {
    case StatusManifesto::Registrado:
        return QStringLiteral("ok");
    case StatusManifesto::Diverge:
        return QStringLiteral("Só notas destinadas ao seu CNPJ são validas");
    case StatusManifesto::Duplicidade:
        return QStringLiteral("DUPLICIDADE");
    case StatusManifesto::ChaveInvalida:
        return QStringLiteral("CHAVE INVALIDA");
    case StatusManifesto::Nenhum:
        break;
    }
    return QString();
}

StatusDownload lerStatusDownload(const QStringList& linhas) {
    if (linhas.isEmpty() || !linhas.first().startsWith(QLatin1String("OK:")))
        return StatusDownload::Nenhum;
    StatusDownload status = StatusDownload::Nenhum;
    for (const QString& bruta : linhas) {
        const QString linha = bruta.trimmed();
        if (linha == QLatin1String("XMotivo=Documento localizado"))
            status = StatusDownload::Localizado;
        else if (linha == QLatin1String("XMotivo=Nenhum documento localizado"))
            status = StatusDownload::NaoLocalizado;
    }
    return status;
}

namespace {

// The key of a "chNFe=" line, trimmed; no value for another line.
std::optional<QString> chaveDaLinha(const QString& linha) {
    const QString t = linha.trimmed();
    if (!t.startsWith(QLatin1String("chNFe="), Qt::CaseInsensitive)) return std::nullopt;
    return t.mid(6).trimmed();
}

} // namespace

bool respostaDfeInteira(const QByteArray& resposta) {
    if (!resposta.startsWith("OK:")) return !QByteArrayLiteral("OK:").startsWith(resposta);
    const QStringList linhas = fromCp1252(resposta).split(QLatin1Char('\n'));
    bool chave = false;
    bool motivo = false;
    for (qsizetype i = 0; i < linhas.size(); ++i) {
        // A line is whole once the line after it is begun, or when it holds a whole key.
        const bool inteira = i + 1 < linhas.size();
        if (const auto k = chaveDaLinha(linhas.at(i))) chave = chave || inteira || k->size() == 44;
        if (linhas.at(i).trimmed().startsWith(QLatin1String("XMotivo="))) motivo = true;
    }
    return chave && motivo;
}

std::optional<QString> respostaDeOutraChave(const QStringList& linhas, const QString& chave) {
    if (linhas.isEmpty() || !linhas.first().startsWith(QLatin1String("OK:"))) return std::nullopt;
    bool nomeada = false;
    for (const QString& linha : linhas) {
        const auto outra = chaveDaLinha(linha);
        if (!outra) continue;
        if (*outra != chave)
            return QStringLiteral("O monitor de NF-e respondeu pela chave %1, que não é a pedida "
                                  "(%2). Nada foi registrado: tente de novo.")
                .arg(*outra, chave);
        nomeada = true;
    }
    if (!nomeada)
        return QStringLiteral("A resposta do monitor de NF-e não traz a chave pedida (%1). Nada "
                              "foi registrado: tente de novo.")
            .arg(chave);
    return std::nullopt;
}

bool gravarManifesto(const QString& caminho, const QString& cnpjLoja, const QString& chave,
                     const QDateTime& agora) {
    const QString evento = QStringLiteral("EVENTO001");
    const QString dhEvento =
        agora.toString(QStringLiteral("dd-MM-yyyy hh:mm")) + QStringLiteral(":15");
    const std::pair<QString, QString> valores[] = {
        {QStringLiteral("cOrgao"), QStringLiteral("91")},
        {QStringLiteral("CNPJ"), cnpjLoja},
        {QStringLiteral("chNFe"), chave},
        {QStringLiteral("dhEvento"), dhEvento},
        {QStringLiteral("tpEvento"), QStringLiteral("210210")},
        {QStringLiteral("nSeqEvento"), QStringLiteral("1")},
        {QStringLiteral("versaoEvento"), QStringLiteral("1.00")},
    };
    QFile::remove(caminho);
    QDir().mkpath(QFileInfo(caminho).absolutePath());
    bool ok = gravar_ini(QStringLiteral("EVENTO"), QStringLiteral("idLote"), QStringLiteral("1"),
                         caminho);
    for (const auto& [chaveIni, valor] : valores)
        ok = ok && gravar_ini(evento, chaveIni, valor, caminho);
    return ok;
}

QString caminhoXmlBaixado(const QString& pastaAcbr, const QString& chave) {
    return resolveCaseInsensitive(
        QDir(pastaAcbr).filePath(QStringLiteral("logs/%1/NFe/20%2/Down/%3-nfe.xml")
                                     .arg(chave.mid(6, 14), chave.mid(2, 4), chave)));
}

bool xmlBaixadoLegivel(const QString& caminho) {
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) && lerXmlNfe(f.readAll(), nullptr).has_value();
}

namespace {

// Fixed table names: the column is named like the table.
QString tabelaRegistro(RegistroChave registro) {
    return registro == RegistroChave::Manifestada ? QStringLiteral("XML_MANIFESTADA")
                                                  : QStringLiteral("XML_BAIXADA");
}

} // namespace

bool chaveRegistrada(Database& mercado, RegistroChave registro, const QString& chave) {
    const QString tabela = tabelaRegistro(registro);
    return mercado
        .query(QStringLiteral("SELECT 1 FROM %1 WHERE %1 = ? LIMIT 1").arg(tabela), {chave})
        .next();
}

void registrarChave(Database& mercado, RegistroChave registro, const QString& chave) {
    const QString tabela = tabelaRegistro(registro);
    mercado.exec(
        QStringLiteral("INSERT INTO %1 (%1) VALUES (?) ON CONFLICT (%1) DO NOTHING").arg(tabela),
        {chave});
}

bool abrirDfe(Database& dfe, const Paths& paths, QString* erro) {
    if (!dfe.openShared(paths.data(QString::fromLatin1(kArquivoDfe)), Database::Open::Create)) {
        if (erro) *erro = dfe.lastError();
        return false;
    }
    try {
        criarEsquemaDfe(dfe);
    } catch (const DbError& e) {
        if (erro) *erro = e.message();
        dfe.close();
        return false;
    }
    return true;
}

} // namespace kv
