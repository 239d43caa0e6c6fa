#include "product/pproduto_dados.h"

#include "platform/db.h"
#include "platform/files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <algorithm>

namespace kv {

QString legendaAliquotas(Database& db, const QString& separador) {
    QSqlQuery q = db.query(QStringLiteral("SELECT SEQUENCIA, DESCRICAO FROM ALIQUOTA "
                                          "ORDER BY SEQUENCIA LIMIT 12"));
    QString legenda;
    while (proximaLinha(q)) {
        const QString descricao = q.value(1).toString().trimmed();
        if (!descricao.isEmpty())
            legenda += q.value(0).toString().trimmed() + separador + descricao + QLatin1Char(' ');
    }
    return legenda;
}

QStringList descricoesAliquotas(Database& db) {
    return db.textos(QStringLiteral("SELECT DESCRICAO FROM ALIQUOTA ORDER BY SEQUENCIA"));
}

std::vector<CandidatoComposicao> candidatosComposicao(Database& db) {
    QSqlQuery q = db.query(QStringLiteral("SELECT COD_PRODUTO, DIGITO, DESCRICAO, ESTOQUEATUAL, "
                                          "PRECOCOMPRA, PRECOVENDA, SITUACAOTRIBUTARIA "
                                          "FROM PRODUTOS ORDER BY COD_PRODUTO"));
    std::vector<CandidatoComposicao> produtos;
    while (proximaLinha(q)) {
        CandidatoComposicao c;
        c.codigo = q.value(0).toString();
        c.celula = c.codigo.trimmed() + q.value(1).toString().trimmed();
        c.descricao = q.value(2).toString();
        c.estoque = q.value(3).toDouble();
        c.precoCompra = Money::fromDb(q.value(4));
        c.precoVenda = Money::fromDb(q.value(5));
        c.situacaoTributaria = q.value(6).toString();
        produtos.push_back(std::move(c));
    }
    return produtos;
}

const std::vector<LinhaCartaz>& linhasCartaz() {
    static const std::vector<LinhaCartaz> linhas = {
        {QString(29, QLatin1Char(' ')) + QStringLiteral("CONFIGURAÇÃO PARA CARTAZ 1 E 2"), {}, {}},
        {QStringLiteral("Quantas cópias p/cada um"), {}, QStringLiteral("1")},
        {QStringLiteral("Deseja destaque no PREÇO S/N "), QStringLiteral("CONTORNO"),
         QStringLiteral("S")},
        {QString(40, QLatin1Char(' ')) + QStringLiteral("TÍTULO DO CARTAZ 1"), {}, {}},
        {QStringLiteral("Título do cartaz:"), QStringLiteral("TITULO"), QStringLiteral("PROMOÇÃO")},
        {QStringLiteral("Fonte do título:"), QStringLiteral("FONTETITULO"),
         QStringLiteral("ARIAL")},
        {QStringLiteral("Tamanho da fonte: Máx.80"), QStringLiteral("TAMANHOFONTETITULO"),
         QStringLiteral("40"), true},
        {QStringLiteral("Cor da fonte:"), QStringLiteral("CORTITULO"), QStringLiteral("VERMELHO")},
        {QStringLiteral("Itálico S/N"), QStringLiteral("ITALICOTITULO"), QStringLiteral("S")},
        {QStringLiteral("Negrito S/N"), QStringLiteral("NEGRITOTITULO"), QStringLiteral("S")},
        {QStringLiteral("Sublinhado (S/N)"), QStringLiteral("SUBLINHATITULO"), QStringLiteral("S")},
        {QString(8, QLatin1Char(' ')) + QStringLiteral("CORPO DO CARTAZ  1 E TUDO DO CARTAZ 2"),
         {},
         {}},
        {QStringLiteral("Fonte do produto:"), QStringLiteral("FONTECORPO"),
         QStringLiteral("ARIAL")},
        {QStringLiteral("Tamanho da fonte: Máx.80"), QStringLiteral("TAMANHOFONTECORPO"),
         QStringLiteral("20"), true},
        {QStringLiteral("Cor da fonte:"), QStringLiteral("CORCORPO"), QStringLiteral("PRETO")},
        {QStringLiteral("Itálico S/N"), QStringLiteral("ITALICOCORPO"), QStringLiteral("S")},
        {QStringLiteral("Negrito S/N"), QStringLiteral("NEGRITOCORPO"), QStringLiteral("S")},
        {QStringLiteral("Mostrar o código do produto"), QStringLiteral("SUBLINHACORPO"),
         QStringLiteral("S")},
        {QString(13, QLatin1Char(' ')) + QStringLiteral("PREÇO DO PRODUTO DO CARTAZ 1"), {}, {}},
        {QStringLiteral("Fonte do preço: "), QStringLiteral("FONTEPRECO"), QStringLiteral("ARIAL")},
        {QStringLiteral("Tamanho da fonte: Máx.80"), QStringLiteral("TAMANHOFONTEPRECO"),
         QStringLiteral("60"), true},
        {QStringLiteral("Cor da fonte:"), QStringLiteral("CORPRECO"), QStringLiteral("PRETO")},
        {QStringLiteral("Itálico S/N"), QStringLiteral("ITALICOPRECO"), QStringLiteral("S")},
        {QStringLiteral("Negrito S/N"), QStringLiteral("NEGRITOPRECO"), QStringLiteral("S")},
        {QStringLiteral("Sublinhado S/N"), QStringLiteral("SUBLINHAPRECO"), QStringLiteral("S")},
        {QStringLiteral("EXTRAS"), {}, {}},
        {QStringLiteral("C/Código Cartaz 2 (S/N)"), QStringLiteral("COMCODIGOCARTAZ2"),
         QStringLiteral("N")},
    };
    return linhas;
}

QStringList fontesCartaz() {
    return {QStringLiteral("ARIAL"), QStringLiteral("BAHAMAS"), QStringLiteral("CUPERTINO"),
            QStringLiteral("COURIER NEW"), QStringLiteral("MS SANS SERIF")};
}

QStringList coresCartaz() {
    return {QStringLiteral("PRETO"),       QStringLiteral("AZUL MARINHO"),
            QStringLiteral("VERMELHO"),    QStringLiteral("VERDE"),
            QStringLiteral("AMARELO"),     QStringLiteral("MARROM"),
            QStringLiteral("VERDE OLIVA"), QStringLiteral("ROXO"),
            QStringLiteral("VERDE LIMÃO"), QStringLiteral("AZUL REI"),
            QStringLiteral("ROSA SHOCK")};
}

bool linhaDeFonte(int linha) {
    return linha == 6 || linha == 13 || linha == 20;
}
bool linhaDeCor(int linha) {
    return linha == 8 || linha == 15 || linha == 22;
}

void sincronizarCartaz(Database& db, std::vector<QString>& valores) {
    const std::vector<LinhaCartaz>& linhas = linhasCartaz();
    valores.resize(linhas.size());
    QStringList colunas;
    for (const LinhaCartaz& l : linhas)
        if (!l.coluna.isEmpty()) colunas << l.coluna;

    Transaction t(db);
    QSqlQuery q = db.query(
        QStringLiteral("SELECT %1 FROM CARTAZ LIMIT 1").arg(colunas.join(QStringLiteral(", "))));
    if (!proximaLinha(q)) {
        QVariantList params;
        QStringList marcas;
        for (std::size_t i = 0; i < linhas.size(); ++i) {
            if (linhas[i].coluna.isEmpty()) continue;
            params << (linhas[i].numero ? QVariant(valores[i].toDouble()) : QVariant(valores[i]));
            marcas << QStringLiteral("?");
        }
        db.exec(QStringLiteral("INSERT INTO CARTAZ (%1) VALUES (%2)")
                    .arg(colunas.join(QStringLiteral(", ")), marcas.join(QStringLiteral(", "))),
                params);
        t.commit();
        return;
    }
    int coluna = 0;
    for (std::size_t i = 0; i < linhas.size(); ++i) {
        if (linhas[i].coluna.isEmpty()) continue;
        const QVariant v = q.value(coluna++);
        if (linhas[i].coluna == QLatin1String("COMCODIGOCARTAZ2") && v.isNull()) {
            // The table holds one row of settings: no key is needed to name it.
            db.exec(QStringLiteral(
                "UPDATE CARTAZ SET COMCODIGOCARTAZ2 = 'N' WHERE COMCODIGOCARTAZ2 IS NULL"));
            valores[i] = QStringLiteral("N");
        } else if (linhas[i].numero) {
            valores[i] = v.isNull() ? QString() : QString::number(v.toDouble());
        } else {
            valores[i] = v.toString();
        }
    }
    t.commit();
}

QString linhaListaCartaz(const QString& descricao, const QString& codigo, const QString& digito,
                         Money preco, const QString& estoque) {
    // Written into one buffer of blanks: a catalogue's list makes one line per product.
    QString linha(75, QLatin1Char(' '));
    QChar* saida = linha.data();
    const auto campo = [saida](QStringView texto, qsizetype inicio, qsizetype largura,
                               bool direita) {
        texto = texto.left(largura);
        std::copy(texto.begin(), texto.end(),
                  saida + inicio + (direita ? largura - texto.size() : 0));
    };
    campo(descricao, 0, 40, false);
    campo(QString(codigo.trimmed() + QLatin1Char('-') + digito.trimmed()), 41, 14, true);
    campo(preco.toString(2), 56, 10, true);
    campo(estoque, 67, 8, true);
    return linha;
}

QString lerSemPrecos(const Paths& paths) {
    const QString caminho = paths.resolve(QStringLiteral("C:\\TVL\\NQUERO.DAD"));
    if (!QFileInfo::exists(caminho)) {
        QDir().mkpath(QFileInfo(caminho).absolutePath());
        writeTextFile(caminho, {QStringLiteral("0")});
        return QStringLiteral("0");
    }
    const QStringList linhas = readTextFile(caminho);
    return linhas.isEmpty() ? QString() : linhas.first();
}

void registrarErroBrindo(const Paths& paths, const QDateTime& quando, int numero,
                         const QString& texto, const QString& janela) {
    const QString caminho = paths.resolve(QStringLiteral("c:\\tvl\\erro_log_brindo.txt"));
    QDir().mkpath(QFileInfo(caminho).absolutePath());
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::Append)) return;
    arquivo.write(toCp1252(QStringLiteral("%1 %2 %3 %4\r\n")
                               .arg(quando.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")))
                               .arg(numero)
                               .arg(texto, janela)));
}

} // namespace kv
