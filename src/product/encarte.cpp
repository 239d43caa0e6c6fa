/*
 * Lists and ends product promotions, and writes, checks and reads the fixed-width flyer file that
 * carries them between stores. On the way out, recusaEncarte() checks the list that textoEncarte()
 * lays out in columns. On the way in, lerEncarte() cuts the same columns apart and sorts the
 * products into found and not found, avisoRepetidosEncarte() points out conflicting prices, and
 * ativarPromocoes() stores the list. Both sides share the width constants, so changing one changes
 * the file format. The two methods that update products check the operator's permission first and
 * do their work in one transaction.
 */
#include "product/encarte.h"

#include "common/conflito.h"
#include "platform/db.h"
#include "platform/files.h"
#include "platform/pesquisa_texto.h"
#include "platform/quantity.h"
#include "product/ficha_interno.h"
#include "product/flags.h"
#include "product/importacao_precos.h"
#include "product/lote.h"
#include "product/regras_produto.h"
#include "startup/app.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSqlQuery>
#include <algorithm>

namespace kv {

namespace {

// Widths of the fields of a product line.
constexpr int kLarguraCodigo = 14;
constexpr int kLarguraDescricao = 30;
constexpr int kLarguraPreco = 10;
// 14 + 1 + 30 + 1 + 10 = 56 characters; lerEncarte() accepts product lines of exactly this length.
constexpr int kLarguraLinha = kLarguraCodigo + 1 + kLarguraDescricao + 1 + kLarguraPreco;

// Compares with '0' to '9' because QChar::isDigit() would also accept the digits of other scripts.
// An empty text is not a number.
bool soDigitosEncarte(const QString& texto) {
    for (QChar c : texto)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    return !texto.isEmpty();
}

// Why a price field is refused, empty when read: a number with "." or "," as its decimal mark,
// checked as every price read from a file, up to what the field carries.
QString recusaPrecoEncarte(const QString& campo, Money& preco) {
    QString t = campo.trimmed();
    // Only the decimal mark is unified; a thousands separator is not removed, so "1.234,50"
    // reaches the number check as "1.234.50".
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    if (!ficha::ehNumero(t)) return QStringLiteral("não é um número");
    return precoDeArquivoRecusado(t, kPrecoMaximoEncarte, preco);
}

} // namespace

double ProdutoEmPromocao::lucroPromocao() const {
    return markupSobreCusto(custo, promocao).value_or(0);
}

double ProdutoEmPromocao::lucroNormal() const {
    return markupSobreCusto(custo, venda).value_or(0);
}

std::vector<ProdutoEmPromocao> produtosEmPromocao(Database& db) {
    // COD_PRODUTO breaks ties, so products with equal descriptions keep the same order from one
    // listing to the next. A null promotion flag does not satisfy "<> 0" and leaves the product
    // out.
    QSqlQuery q = db.query(
        QStringLiteral(
            "SELECT COD_PRODUTO, DIGITO, DESCRICAO, PRECOCOMPRA, PRECOPROMOCAO, INICIOPROMOCAO, "
            "PRECOVENDA, ESTOQUEATUAL FROM PRODUTOS WHERE PROMOCAOATIVA <> 0 "
            "ORDER BY ") +
        ordemTexto(QStringLiteral("DESCRICAO")) + QStringLiteral(", COD_PRODUTO"));
    std::vector<ProdutoEmPromocao> produtos;
    while (proximaLinha(q)) {
        ProdutoEmPromocao p;
        p.codigo = q.value(0).toString().trimmed();
        p.digito = q.value(1).toString().trimmed();
        p.descricao = q.value(2).toString().trimmed();
        p.custo = Money::fromDb(q.value(3));
        p.promocao = Money::fromDb(q.value(4));
        // Only the first ten characters are parsed, which drops a time: "2024-03-05 00:00:00"
        // gives 5 March 2024. A text that is not an ISO date gives an invalid QDate.
        p.inicio = QDate::fromString(q.value(5).toString().trimmed().left(10), Qt::ISODate);
        p.venda = Money::fromDb(q.value(6));
        p.estoque = arredondarQuantidade(q.value(7).toDouble());
        produtos.push_back(p);
    }
    return produtos;
}

ResultadoFicha encerrarPromocoes(App& app, const QStringList& codigos) {
    if (!podeGravarFicha(app.state)) return semPermissaoFicha();
    Database& db = app.mercado();
    const QString hoje = ficha::textoData(app.clock().today());
    // Points at the code being updated so that the catch block can name it. It is declared outside
    // the try for that reason, and set back to null before the commit, whose failure belongs to no
    // single product.
    const QString* atual = nullptr;
    QStringList deixados;
    try {
        Transaction t(db);
        for (const QString& codigo : codigos) {
            atual = &codigo;
            // The checkouts must learn the normal price: the change flag as flags.h sets it.
            // Only a promotion still on: one another machine ended, or a product it removed,
            // touches no row and is named.
            const QString produto = codigo.trimmed();
            // The flag test in the WHERE clause makes the row count tell the cases apart: 1 means
            // ended here, 0 means nothing was left to end. A code listed twice is therefore ended
            // by its first pass and named among those left out by its second.
            if (db.execCount(QStringLiteral("UPDATE PRODUTOS SET FIMPROMOCAO = ?, "
                                            "PROMOCAOATIVA = 0, %1 WHERE COD_PRODUTO = ? AND "
                                            "PROMOCAOATIVA <> 0")
                                 .arg(atribuicaoAlteracao(Alteracao::SemEtiquetas)),
                             {hoje, produto}) == 0)
                deixados << produto;
        }
        atual = nullptr;
        t.commit();
    } catch (const DbError& e) {
        return falhaGravacaoFicha(e, atual ? *atual : QString());
    }
    if (deixados.isEmpty()) return {};
    ResultadoFicha r = recusaFicha(
        mensagemOutraMaquinaProdutos() + deixados.join(QLatin1Char('\n')), Dialogs::Icon::Warning);
    // recusaFicha() is used for its message and icon, but the other products are already
    // committed, so the result is turned back into a success.
    r.ok = true;
    r.recarregar = true;
    return r;
}

QString lerPastaEncarte(const Paths& paths) {
    const QString arquivo = paths.resolve(QString::fromLatin1(kArqconf));
    // Creating the file first lets the read below return the placeholder text on a first run. The
    // outcome of the write is not checked; if no line can be read, the folder comes back empty.
    if (!QFileInfo::exists(arquivo)) gravarPastaEncarte(paths, QString::fromUtf8(kArqconfVazio));
    const QStringList linhas = readTextFile(arquivo);
    return linhas.isEmpty() ? QString() : linhas.first();
}

bool gravarPastaEncarte(const Paths& paths, const QString& pasta, QString* erro) {
    return writeTextFile(paths.resolve(QString::fromLatin1(kArqconf)), {pasta}, erro);
}

QString pastaEncarte(const Paths& paths, const QString& pasta) {
    const QString p = pasta.trimmed();
    return p.isEmpty() ? QString() : paths.resolve(p);
}

QStringList arquivosEncarte(const QString& pasta) {
    // QDir takes an empty path as the current directory, so without this test a blank setting
    // would list the flyers found there.
    if (pasta.isEmpty()) return {};
    QDir dir(pasta);
    // Name filters ignore letter case unless QDir::CaseSensitive is set, so "05_03_24.enc" is
    // listed too.
    dir.setNameFilters({QStringLiteral("*.ENC")});
    dir.setFilter(QDir::Files);
    dir.setSorting(QDir::Name | QDir::IgnoreCase);
    return dir.entryList();
}

QString nomeEncarte(const QDate& hoje) {
    return hoje.toString(QStringLiteral("dd_MM_yy")) + QStringLiteral(".ENC");
}

// The true passed to the justify calls cuts whatever is wider than its column, which keeps the
// line at 56 characters. For a description that only shortens the text, but a cut price would be a
// different price, so the list should pass recusaEncarte() first. A price of "12.50" is written
// after five blanks.
QStringList textoEncarte(const QDateTime& agora, const QString& loja, const QString& operador,
                         const std::vector<LinhaEncarte>& linhas) {
    QStringList texto{agora.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")) +
                          QStringLiteral(" Criado por: ") + loja.trimmed(),
                      QStringLiteral("Digitado por: ") + operador};
    for (const LinhaEncarte& l : linhas)
        texto << l.codigo.leftJustified(kLarguraCodigo, QLatin1Char(' '), true) + QLatin1Char(' ') +
                     l.descricao.leftJustified(kLarguraDescricao, QLatin1Char(' '), true) +
                     QLatin1Char(' ') +
                     textoValorLote(l.preco).rightJustified(kLarguraPreco, QLatin1Char(' '), true);
    return texto;
}

QString recusaEncarte(const std::vector<LinhaEncarte>& linhas) {
    for (const LinhaEncarte& l : linhas) {
        const QString codigo = l.codigo.trimmed();
        const auto recusa = [&codigo](const QString& porque) {
            return QStringLiteral("O encarte não foi gravado: o produto %1 %2.")
                .arg(codigo, porque);
        };
        // The lower bound guarantees that left(12) really holds 12 characters. A complete code
        // such as "789123456789-5" is 12 digits, a hyphen and the check digit, exactly 14; only
        // the first 12 are checked as digits.
        if (codigo.size() < 12 || codigo.size() > kLarguraCodigo ||
            !soDigitosEncarte(codigo.left(12)))
            return recusa(QStringLiteral("não tem um código de 12 dígitos"));
        // A line break would split the product over two lines of the file, and lerEncarte() would
        // then refuse both the file and the list in it.
        for (QChar c : l.descricao)
            if (c.category() == QChar::Other_Control)
                return recusa(QStringLiteral("tem uma quebra de linha ou um caractere de "
                                             "controle na descrição"));
        const QString preco = textoValorLote(l.preco);
        // The width is tested on the text and not on the value, since four decimals take more
        // room: 9999999.99 fills the ten characters, while the smaller 999999.9999 needs eleven
        // and is refused.
        if (l.preco <= Money() || preco.size() > kLarguraPreco)
            return recusa(QStringLiteral("tem o preço de promoção %1: precisa ser acima de zero "
                                         "e caber em %2 caracteres (até %3)")
                              .arg(preco)
                              .arg(kLarguraPreco)
                              .arg(kPrecoMaximoEncarte.toString()));
    }
    return {};
}

EncarteLido lerEncarte(Database& db, const QString& caminho) {
    EncarteLido lido;
    const QString nome = QFileInfo(caminho).fileName();
    // Checked before readTextFile(), so that an oversized file is never loaded into memory.
    lido.erro = arquivoGrandeDemais(caminho, kMegabytesEncarte);
    if (!lido.erro.isEmpty()) return lido;
    bool ok = false;
    const QStringList linhas = readTextFile(caminho, &ok);
    if (!ok) {
        lido.erro = QStringLiteral("Ocorreu o erro: o arquivo %1 não pôde ser lido.").arg(caminho);
        return lido;
    }
    // Builds a new EncarteLido instead of adding the error to lido, so the products gathered from
    // earlier lines do not leave with a refused file.
    const auto recusado = [&](int linha, const QString& porque = {}) {
        EncarteLido r;
        r.erro = porque.isEmpty()
                     ? QStringLiteral("O arquivo %1 não foi importado: a linha %2 não está no "
                                      "formato do encarte.")
                           .arg(nome)
                           .arg(linha)
                     : QStringLiteral("O arquivo %1 não foi importado: na linha %2, %3.")
                           .arg(nome)
                           .arg(linha)
                           .arg(porque);
        return r;
    };
    if (linhas.size() < 2) return recusado(static_cast<int>(linhas.size()) + 1);
    lido.origem = linhas.at(1) + QStringLiteral(" em ") + linhas.at(0);

    // Prepared once and bound again for each product line.
    QSqlQuery existe =
        db.prepare(QStringLiteral("SELECT COD_PRODUTO FROM PRODUTOS WHERE COD_PRODUTO = ?"));
    // Products start at the third line. The index counts from 0 and the messages from 1, hence i +
    // 1.
    for (int i = 2; i < linhas.size(); ++i) {
        const QString& linha = linhas.at(i);
        if (linha.trimmed().isEmpty()) continue;
        const QString codigo = linha.left(12);
        if (linha.size() != kLarguraLinha || !soDigitosEncarte(codigo)) return recusado(i + 1);
        // A NUL or another control character would go into the description and the flyers
        // written from it.
        for (QChar c : linha)
            if (c.category() == QChar::Other_Control)
                return recusado(i + 1, QStringLiteral("há um caractere de controle"));
        const QString campo = linha.right(kLarguraPreco);
        Money preco;
        if (const QString porque = recusaPrecoEncarte(campo, preco); !porque.isEmpty())
            return recusado(i + 1,
                            QStringLiteral("o preço \"%1\" %2").arg(campo.trimmed(), porque));
        // The columns are 0 to 13 for the code, 15 to 44 for the description and 46 to 55 for the
        // price. The extra character taken by mid() is the separator at 45, a blank that trimmed()
        // removes.
        LinhaEncarte l{linha.left(kLarguraCodigo).trimmed(),
                       linha.mid(kLarguraCodigo + 1, kLarguraDescricao + 1).trimmed(), preco};
        existe.bindValue(0, codigo);
        runPrepared(existe);
        (proximaLinha(existe) ? lido.encontrados : lido.naoEncontrados).push_back(l);
        // Ends the current result and frees its cursor before the query is bound to the next code.
        existe.finish();
    }
    return lido;
}

QString avisoRepetidosEncarte(const std::vector<LinhaEncarte>& linhas) {
    // QHash has no fixed order, so this list keeps the codes in the order they first appear, each
    // once.
    QStringList ordem;
    QHash<QString, std::vector<Money>> precos;
    for (const LinhaEncarte& l : linhas) {
        const QString codigo = l.codigo.trimmed().left(12);
        std::vector<Money>& dele = precos[codigo];
        if (dele.empty()) ordem << codigo;
        dele.push_back(l.preco);
    }
    QStringList repetidos;
    for (const QString& codigo : ordem) {
        const std::vector<Money>& dele = precos.value(codigo);
        // Repeats at one price are harmless and stay out of the warning: 2.00 and 2.00 are
        // skipped, 2.00 and 1.50 are reported. A code that appears once equals itself and is
        // skipped as well.
        if (std::all_of(dele.cbegin(), dele.cend(), [&](Money m) { return m == dele.front(); }))
            continue;
        QStringList textos;
        for (Money m : dele)
            textos << m.toWholeString();
        repetidos << codigo + QStringLiteral(": ") + textos.join(QStringLiteral(", "));
    }
    if (repetidos.isEmpty()) return {};
    return QStringLiteral("O encarte traz estes produtos mais de uma vez, com preços diferentes; "
                          "a ativação usa o último preço de cada um:\n") +
           repetidos.join(QLatin1Char('\n'));
}

ResultadoFicha ativarPromocoes(App& app, const std::vector<LinhaEncarte>& linhas) {
    if (!podeGravarFicha(app.state)) return semPermissaoFicha();
    Database& db = app.mercado();
    const QString hoje = ficha::textoData(app.clock().today());
    const LinhaEncarte* atual = nullptr;
    try {
        QSqlQuery ativar =
            db.prepare(QStringLiteral("UPDATE PRODUTOS SET PRECOPROMOCAO = ?, INICIOPROMOCAO = ?, "
                                      "PROMOCAOATIVA = 1 WHERE COD_PRODUTO = ?"));
        Transaction t(db);
        QStringList codigos;
        for (const LinhaEncarte& l : linhas)
            codigos << l.codigo.trimmed().left(12);
        // Constructed with all the codes before the first update and asked to check after the last
        // one, still before the commit, so a DbError from conferir() keeps the whole list from
        // being stored.
        ConferenciaProdutos conferencia(db, app.state, codigos, kRegrasPreco);
        // Runs in list order, so a repeated product ends with its last price: 2.00 followed by
        // 1.50 leaves 1.50. avisoRepetidosEncarte() promises the operator exactly this.
        for (const LinhaEncarte& l : linhas) {
            atual = &l;
            ativar.bindValue(0, l.preco.toDb());
            ativar.bindValue(1, hoje);
            ativar.bindValue(2, l.codigo.trimmed().left(12));
            runPrepared(ativar);
            // Found when the flyer was read, removed by another machine since.
            if (ativar.numRowsAffected() == 0)
                throw DbError(QStringLiteral("Este produto não está cadastrado!"));
        }
        // From here on a failure concerns the list as a whole and must not be blamed on its last
        // product.
        atual = nullptr;
        conferencia.conferir();
        t.commit();
    } catch (const DbError& e) {
        return falhaGravacaoFicha(e, atual ? atual->codigo : QString());
    }
    return {};
}

} // namespace kv
