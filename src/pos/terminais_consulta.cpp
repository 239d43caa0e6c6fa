/*
 * Writes the product list for one kind of price-check terminal. The kind's set-up file decides
 * whether and where to write; then one pass over ARQUIVOPDV2 gives each product a line in that
 * kind's layout. The set-up is checked before the batch is touched, so a terminal that is switched
 * off or badly set up adds no file to it.
 */
#include "pos/terminais_consulta.h"

#include "platform/db.h"
#include "platform/files.h"
#include "pos/campos.h"
#include "pos/lote_arquivos.h"
#include "startup/app.h"
#include "startup/utilities.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlQuery>

namespace kv {

namespace {

const QString kTituloTerminais = kTituloPellaro;

struct Tipo {
    QString configuracao;
    QString nome; // as the set-up message names it; upper-cased in the missing-folder one
};

Tipo tipoDe(TerminalConsulta tipo) {
    if (tipo == TerminalConsulta::Gertec)
        return {QStringLiteral("C:\\TORVALE\\DADOS\\TERMCONS_GERTEC.TXT"),
                QStringLiteral("Gertec")};
    return {QStringLiteral("C:\\TORVALE\\DADOS\\TERMCONS_SWEDA.TXT"), QStringLiteral("Sweda")};
}

} // namespace

QByteArray linha_terminal_gertec(const QString& codigo, const QString& descricao, Money preco) {
    QByteArray linha = toCp1252(codigo.trimmed());
    linha += '|';
    // A bar of the text would be read as the end of the field, the price taken from the rest.
    linha +=
        fixedField(QString(descricao).replace(QLatin1Char('|'), QLatin1Char('/')).trimmed(), 20);
    linha += '|';
    linha += preco.toString(2).replace(QLatin1Char('.'), QLatin1Char(',')).toLatin1();
    linha += "|||||||||||";
    return linha;
}

// No separators: a field is found by its position alone, so every width must hold. A price of
// 12.34 is 1234 cents and is written "000000001234".
QByteArray linha_terminal_sweda(const QString& codigo, const QString& descricao, Money preco) {
    return fixedField(codigo.trimmed(), 13) + fixedField(descricao.trimmed(), 20) +
           inteiroZeros(preco.cents(), 12);
}

std::optional<Dialogs::Message> gerar_arquivo_terminal(const Paths& paths, Database& mercado,
                                                       TerminalConsulta tipo, LoteArquivos& lote) {
    const Tipo t = tipoDe(tipo);
    bool lido = false;
    const QStringList configuracao = readTextFile(paths.resolve(t.configuracao), &lido);
    if (!lido)
        return Dialogs::Message{
            QStringLiteral("Precisa configurar o caminho para o terminal de consulta ") + t.nome,
            kTituloTerminais,
            Dialogs::Icon::None,
            Dialogs::Buttons::Ok,
            {}};
    // Line 1 switches the file on when its numeric value is 1 ("1", "01"), read as the
    // program reads typed numbers.
    const QString chave = configuracao.value(0);
    if (valorNumerico(chave) != 1) return std::nullopt;
    const QString caminho = configuracao.value(1).trimmed();
    const QString destino = paths.resolve(caminho);
    // Only the folder has to exist, not the file: "C:\TERM\PRECOS.TXT" needs "C:\TERM". The empty
    // name is tested on its own, because the path resolved from it says nothing about a file.
    if (caminho.isEmpty() || !QFileInfo(destino).absoluteDir().exists())
        return Dialogs::Message{
            QStringLiteral("ATENÇÃO, PARECE QUE NÃO EXISTE O CAMINHO PARA CRIAR O ARQUIVO DO "
                           "TERMINAL DE CONSULTAS %1. VERIFIQUE.")
                .arg(t.nome.toUpper()),
            kTituloTerminais,
            Dialogs::Icon::Critical,
            Dialogs::Buttons::Ok,
            {}};

    // The batch keeps the file; this function only adds lines to it through the reference.
    ArquivoNovo& arquivo = lote.novo(destino);
    QSqlQuery q = mercado.query(QStringLiteral(
        "SELECT COD_PRODUTO, DESCRICAO, PRECOVENDA FROM ARQUIVOPDV2 ORDER BY COD_PRODUTO"));
    while (proximaLinha(q)) {
        const QString codigo = q.value(0).toString();
        const QString descricao = q.value(1).toString();
        const Money preco = Money::fromDb(q.value(2));
        arquivo.linha(tipo == TerminalConsulta::Gertec
                          ? linha_terminal_gertec(codigo, descricao, preco)
                          : linha_terminal_sweda(codigo, descricao, preco));
    }
    return std::nullopt;
}

} // namespace kv
