/*
 * Moves product quantities between the store-room and the sales floor, lays the movement out as a
 * printable sheet, and queries the movements already recorded. Typed lines pass through
 * verificarTransferencia, which turns them into items holding the registered product and a parsed
 * quantity. gravarTransferencia runs that check itself, then updates PRODUTOS and adds one
 * DEPOSITOSALAO row per item in a single transaction. The sheet takes two steps, paginasFolha for
 * the text and imprimirFolha for the printer, and neither touches the database. The listing reads
 * DEPOSITOSALAO back, with codes normalized by the same function used when saving.
 */
#include "stock/transferencia.h"

#include "common/periodo.h"
#include "platform/db.h"
#include "platform/impressora_texto.h"
#include "platform/pesquisa_texto.h"
#include "platform/quantity.h"
#include "product/ficha_interno.h"
#include "startup/app.h"
#include "startup/audit.h"
#include "startup/utilities.h"
#include "stock/conflito_estoque.h"
#include "stock/quantidade_digitada.h"

#include <QSqlQuery>
#include <algorithm>
#include <cmath>

namespace kv {

namespace col = coluna_transferencia;

namespace {

// lerProdutoTransferencia reads these columns by position, so a change in their order has to be
// made there too.
const QString kColunasProdutoTransferencia = QStringLiteral("COD_PRODUTO, DESCRICAO, PRECOVENDA");

// An empty row means that the query found no product, and becomes nullopt.
std::optional<ProdutoTransferencia> lerProdutoTransferencia(const QVariantList& l) {
    if (l.isEmpty()) return std::nullopt;
    return ProdutoTransferencia{l.at(0).toString().trimmed(), l.at(1).toString().trimmed(),
                                Money::fromDb(l.at(2))};
}

ResultadoTransferencia recusaTransferencia(const QString& mensagem,
                                           ResultadoTransferencia::Foco foco,
                                           Dialogs::Icon icone = Dialogs::Icon::None) {
    ResultadoTransferencia r(recusaFicha(mensagem, icone));
    r.foco = foco;
    return r;
}

// linha counts from 1, as the messages do, so callers add 1 to their vector index.
ResultadoTransferencia recusaLinha(const QString& mensagem, int linha, int coluna) {
    ResultadoTransferencia r =
        recusaTransferencia(mensagem, ResultadoTransferencia::Foco::Linha, Dialogs::Icon::Warning);
    r.linha = linha;
    r.coluna = coluna;
    return r;
}

// Cells holding only spaces count as empty, so a stray blank below the last line does not block
// the transfer.
bool linhaVaziaTransferencia(const std::array<QString, 4>& celulas) {
    for (const QString& c : celulas)
        if (!c.trimmed().isEmpty()) return false;
    return true;
}

} // namespace

// Turns a typed code or barcode into the 12-character key of PRODUTOS: 123 becomes 000000000123,
// and the barcode 1234567890128, whose check digit is 8, becomes 123456789012. Blank input gives
// an empty string, while an unusable number gives "?", so callers can tell nothing typed from a
// wrong code.
QString codigoTransferencia(const QString& celula) {
    if (celula.trimmed().isEmpty()) return {};
    // The number passes through a double, which holds 13-digit integers exactly; format 'f' with
    // no decimals keeps long codes out of exponent notation.
    const QString digitos = QString::number(std::trunc(valorNumerico(celula)), 'f', 0);
    if (digitos.size() <= 12) return digitos.rightJustified(12, QLatin1Char('0'));
    // A barcode is taken only with its own check digit: a mistyped one would name another
    // product.
    if (digitos.size() == 13 && digitos.mid(12) == digito_ean13(digitos.left(12)))
        return digitos.left(12);
    return QStringLiteral("?");
}

// A blank cell returns nullopt without a query. The "?" of a rejected barcode does go to the
// database, and ends as nullopt too when no product has that code.
std::optional<ProdutoTransferencia> produtoPorCodigo(Database& db, const QString& celula) {
    const QString codigo = codigoTransferencia(celula);
    if (codigo.isEmpty()) return std::nullopt;
    return lerProdutoTransferencia(
        db.linha(QStringLiteral("SELECT %1 FROM PRODUTOS WHERE COD_PRODUTO = ?")
                     .arg(kColunasProdutoTransferencia),
                 {codigo}));
}

// Returns one product even when several match: the first by description, with the code deciding
// between equal descriptions so that the same text gives the same product each time.
std::optional<ProdutoTransferencia> produtoPorDescricao(Database& db, const QString& texto) {
    const QString t = texto.trimmed();
    if (t.isEmpty()) return std::nullopt;
    QVariantList valores;
    // This call also fills valores with the parameters of its condition, so it has to run before
    // the query is made.
    const QString condicao = condicaoSemAcento(QStringLiteral("DESCRICAO"), t, false, valores);
    return lerProdutoTransferencia(db.linha(
        QStringLiteral("SELECT %1 FROM PRODUTOS WHERE %2 ORDER BY %3, COD_PRODUTO LIMIT 1")
            .arg(kColunasProdutoTransferencia, condicao, ordemTexto(QStringLiteral("DESCRICAO"))),
        valores));
}

NumeroDigitado quantidadeTransferencia(const QString& celula) {
    return lerQuantidadeDigitada(celula, QStringLiteral("Quantidade"));
}

// Checks without writing anything, and stops at the first problem, heading fields before lines. On
// success the result carries the parsed date and the items; with no lines filled in, the items are
// simply empty, which the caller has to test for.
ResultadoTransferencia verificarTransferencia(Database& db, const Transferencia& t) {
    using Foco = ResultadoTransferencia::Foco;
    const QString data = converter_data(t.data);
    if (data.isEmpty()) return recusaTransferencia(QStringLiteral("PRECISO DA DATA"), Foco::Data);
    if (t.quem_pediu.trimmed().isEmpty())
        return recusaTransferencia(QStringLiteral("QUEM SOLICITOU?"), Foco::QuemPediu);
    if (t.quem_transportou.trimmed().isEmpty())
        return recusaTransferencia(QStringLiteral("QUEM TRANSPORTOU?"), Foco::QuemTransportou);

    ResultadoTransferencia r;
    r.data = QDate::fromString(data, QStringLiteral("dd/MM/yyyy"));
    size_t fim = 0;
    while (fim < t.linhas.size() && !t.linhas[fim][0].trimmed().isEmpty())
        ++fim;
    // The first line without a code ends the transfer: what it or the lines below hold would be
    // neither printed nor saved.
    for (size_t i = fim; i < t.linhas.size(); ++i)
        if (!linhaVaziaTransferencia(t.linhas[i]))
            return recusaLinha(
                QStringLiteral("A linha %1 está sem código: ela e as linhas abaixo dela não seriam "
                               "gravadas. Digite o código ou apague a linha (duplo clique em seu "
                               "número). Nada foi impresso nem gravado.")
                    .arg(fim + 1),
                int(fim) + 1, col::Codigo);
    for (size_t i = 0; i < fim; ++i) {
        const std::array<QString, 4>& l = t.linhas[i];
        const std::optional<ProdutoTransferencia> p = produtoPorCodigo(db, l[0]);
        if (!p)
            return recusaLinha(
                QStringLiteral("Linha %1: o produto %2 não está cadastrado. Nada foi "
                               "impresso nem gravado.")
                    .arg(i + 1)
                    .arg(l[0].trimmed()),
                int(i) + 1, col::Codigo);
        const NumeroDigitado q = quantidadeTransferencia(l[3]);
        if (!q.ok())
            return recusaLinha(QStringLiteral("Linha %1: %2 Nada foi impresso nem gravado.")
                                   .arg(i + 1)
                                   .arg(q.erro),
                               int(i) + 1, col::Quantidade);
        // Only zero is refused. A negative quantity passes, and moves stock against the chosen
        // direction.
        if (q.valor == 0)
            return recusaLinha(QStringLiteral("Linha %1: digite a quantidade do produto %2, um "
                                              "número diferente de zero. Nada foi impresso nem "
                                              "gravado.")
                                   .arg(i + 1)
                                   .arg(p->descricao),
                               int(i) + 1, col::Quantidade);
        // The item keeps the product as registered, not as typed. A product repeated on two lines
        // stays as two items, each moved and recorded separately.
        r.itens.push_back({*p, q.valor});
    }
    return r;
}

// Either all the items are moved or none is: each return before the commit leaves the stock as it
// was. An empty transfer returns early, with no update and no audit entry.
ResultadoTransferencia gravarTransferencia(App& app, const Transferencia& t) {
    // Moves stock like the other stock windows: not for a read-only operator.
    if (!podeGravarFicha(app.state)) return semPermissaoFicha();
    Database& db = app.mercado();
    const bool paraSalao = t.sentido == SentidoTransferencia::DepositoParaSalao;
    // Holds the code of the product being moved. It is declared outside the try so that the catch
    // can pass it on with the database error.
    QString atual;
    try {
        ResultadoTransferencia r = verificarTransferencia(db, t);
        if (!r || r.itens.empty()) return r;

        // Adds to the stored quantities inside the statement instead of writing back values read
        // during the check, so a sale made in between is not lost. RETURNING hands back the new
        // quantities and the product data for the log row.
        QSqlQuery mover = db.prepare(QStringLiteral(
            "UPDATE PRODUTOS SET DEPOSITO = COALESCE(DEPOSITO, 0) + ?, "
            "SALAO = COALESCE(SALAO, 0) + ? WHERE COD_PRODUTO = ? "
            "RETURNING DEPOSITO, SALAO, DIGITO, DESCRICAO, PRECOVENDA, PRECOCOMPRA"));
        QSqlQuery arredondar = db.prepare(
            QStringLiteral("UPDATE PRODUTOS SET DEPOSITO = ?, SALAO = ? WHERE COD_PRODUTO = ?"));
        QSqlQuery registrar = db.prepare(QStringLiteral(
            "INSERT INTO DEPOSITOSALAO (data, cod_produto, DIGITO, DESCRICAO, precovenda, "
            "precoCOMPRA, quantidade, QUEMPEDIU, QUEMTRANSPORTOU, OPERADOR) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
        const QString data = ficha::textoData(r.data);
        const QString operador = app.state.nome_operador.trimmed();

        Transaction transacao(db);
        for (size_t i = 0; i < r.itens.size(); ++i) {
            const ItemTransferencia& item = r.itens[i];
            // Before the first item and after the last one this is empty, so a failure there is
            // not blamed on a product.
            atual = item.produto.cod_produto;
            // Positive from the store-room to the floor, as DEPOSITOSALAO keeps it.
            const double q = paraSalao ? item.quantidade : -item.quantidade;
            // The two places get opposite amounts, which keeps their sum unchanged. Moving 5 to
            // the floor binds -5 and 5; moving 5 back makes q -5 and binds 5 and -5.
            mover.bindValue(0, -q);
            mover.bindValue(1, q);
            mover.bindValue(2, atual);
            runPrepared(mover);
            // No returned row means that the product was deleted after the check. The query is
            // declared before the transaction and so outlives it, which is why it is finished by
            // hand before returning.
            if (!proximaLinha(mover)) {
                mover.finish();
                return recusaLinha(mensagemProdutoExcluido(atual + QStringLiteral(" (") +
                                                           item.produto.descricao +
                                                           QLatin1Char(')')),
                                   int(i) + 1, col::Codigo);
            }
            const double deposito = mover.value(0).toDouble();
            const double salao = mover.value(1).toDouble();
            // Copied out before finish(), after which the query's values can no longer be read.
            const QVariantList produto{mover.value(2), mover.value(3), mover.value(4),
                                       mover.value(5)};
            mover.finish();
            // Sums of doubles drift below the third decimal; the transaction holds the write
            // lock, so nothing changed them in between.
            if (arredondarQuantidade(deposito) != deposito ||
                arredondarQuantidade(salao) != salao) {
                // For instance, 0.3 less 0.1 gives 0.19999999999999998 in doubles, and is written
                // again as 0.2.
                arredondar.bindValue(0, arredondarQuantidade(deposito));
                arredondar.bindValue(1, arredondarQuantidade(salao));
                arredondar.bindValue(2, atual);
                runPrepared(arredondar);
                arredondar.finish();
            }
            // The order has to follow the column list of the INSERT. Digit, description and prices
            // come from the row just updated, so the log shows the product as it stood at the
            // moment of the move.
            const QVariantList valores{data,
                                       atual,
                                       produto.at(0).toString().trimmed(),
                                       produto.at(1).toString().trimmed(),
                                       Money::fromDb(produto.at(2)).toDb(),
                                       Money::fromDb(produto.at(3)).toDb(),
                                       q,
                                       t.quem_pediu.trimmed(),
                                       t.quem_transportou.trimmed(),
                                       operador};
            for (int v = 0; v < valores.size(); ++v)
                registrar.bindValue(v, valores.at(v));
            runPrepared(registrar);
            registrar.finish();
        }
        // From here on an error belongs to the audit or the commit, not to the last product.
        atual.clear();
        if (!gravar_auditoria(app,
                              QStringLiteral("Transferiu %1 itens %2")
                                  .arg(r.itens.size())
                                  .arg(paraSalao ? QStringLiteral("do depósito para o salão")
                                                 : QStringLiteral("do salão para o depósito"))))
            // The audit routine has told the operator; nothing is kept.
            return ResultadoTransferencia(
                ResultadoFicha{false, {}, {}, Dialogs::Icon::None, CampoFicha::Nenhum});
        transacao.commit();
        return r;
    } catch (const DbError& e) {
        return ResultadoTransferencia(falhaGravacaoFicha(e, atual));
    }
}

// --- the transfer sheet -----------------------------------------------------------------------

namespace {

// The columns are 12, 40, 11 and 10 characters wide; the titles and the widths given to celula
// have to match them.
const QString kRegua = QStringLiteral(
    "+------------+----------------------------------------+-----------+----------+");
const QString kTitulos = QStringLiteral(
    "|    Código  |Descrição                               |Preço Venda|Quantidade|");
// These limits count item lines only. The first page takes fewer because its heading has five more
// lines.
constexpr int kLinhasPrimeiraPaginaTransferencia = 47;
constexpr int kLinhasOutrasPaginasTransferencia = 54;

// The text is cut before it is padded, since padding alone would let a long description push the
// column borders out of line.
QString celula(const QString& texto, int largura, bool direita) {
    const QString t = texto.left(largura);
    return direita ? t.rightJustified(largura) : t.leftJustified(largura);
}

void cabecalho(PaginaFolha& p, const FolhaTransferencia& f, bool primeira) {
    p.push_back({f.loja.trimmed(), EstiloFolha::Loja});
    p.push_back({f.sentido == SentidoTransferencia::DepositoParaSalao
                     ? QStringLiteral("Transferência de mercadoria do depósito para o salão.")
                     : QStringLiteral("Transferência de mercadoria do salão para o depósito."),
                 EstiloFolha::Sentido});
    if (primeira) {
        p.push_back({QLatin1Char('+') + QString(82, QLatin1Char('-')) + QLatin1Char('+')});
        p.push_back(
            {QStringLiteral("DATA... ........:") + f.data + QStringLiteral("   ") + f.hora});
        p.push_back({QStringLiteral("Solicitado por..:") + f.quem_pediu});
        p.push_back({QStringLiteral("Transportado por:") + f.quem_transportou});
        p.push_back({QStringLiteral("Operador........:") + f.operador});
    }
    p.push_back({kRegua});
    p.push_back({kTitulos});
    p.push_back({kRegua});
}

} // namespace

// Returns at least one page: without items it holds the heading, a total of 0 and the signature.
std::vector<PaginaFolha> paginasFolha(const FolhaTransferencia& f) {
    std::vector<PaginaFolha> paginas(1);
    cabecalho(paginas.back(), f, true);
    int naPagina = 0;
    int limite = kLinhasPrimeiraPaginaTransferencia;
    for (const ItemTransferencia& item : f.itens) {
        // Tested before an item is added, so 47 items fill one page without opening a blank second
        // one. Item 48 starts page two and item 102 page three.
        if (naPagina == limite) {
            paginas.back().push_back({kRegua});
            paginas.emplace_back();
            cabecalho(paginas.back(), f, false);
            naPagina = 0;
            limite = kLinhasOutrasPaginasTransferencia;
        }
        paginas.back().push_back(
            {QLatin1Char('|') + celula(item.produto.cod_produto, 12, true) + QLatin1Char('|') +
             celula(item.produto.descricao, 40, false) + QLatin1Char('|') +
             celula(item.produto.precovenda.toString(), 11, true) + QLatin1Char('|') +
             celula(textoQuantidade(item.quantidade), 10, true) + QLatin1Char('|')});
        ++naPagina;
    }
    // Taken after the loop because adding a page can reallocate the vector and leave earlier
    // references dangling.
    PaginaFolha& fim = paginas.back();
    fim.push_back({kRegua});
    fim.push_back({QStringLiteral("|                                     Total de itens  |") +
                   QString::number(f.itens.size()).rightJustified(11) + QLatin1Char('|')});
    fim.push_back({kRegua});
    fim.push_back({});
    fim.push_back({QString(50, QLatin1Char(' ')) + QString(28, QLatin1Char('-'))});
    fim.push_back({QString(60, QLatin1Char(' ')) + QStringLiteral("ASSINATURA")});
    return paginas;
}

// Each page becomes its own print job. The body needs a fixed-width font, as its columns are
// aligned with spaces.
bool imprimirFolha(ImpressoraTexto& impressora, const std::vector<PaginaFolha>& paginas,
                   QString* erro) {
    std::vector<TrabalhoTexto> trabalhos;
    for (const PaginaFolha& pagina : paginas) {
        TrabalhoTexto& trabalho = trabalhos.emplace_back();
        for (const LinhaFolha& l : pagina) {
            const bool corpo = l.estilo == EstiloFolha::Corpo;
            TrechoTexto t;
            t.texto = l.texto;
            t.fonte = corpo ? QStringLiteral("COURIER NEW") : QStringLiteral("times new roman");
            // Size 20 for the store name, 11 for the body and 12 for the direction line.
            t.tamanho = l.estilo == EstiloFolha::Loja ? 20 : corpo ? 11 : 12;
            t.negrito = t.italico = l.estilo == EstiloFolha::Sentido;
            t.fimDeLinha = true;
            trabalho.push_back(t);
        }
    }
    return enviarTrabalhos(impressora, trabalhos, erro, AposRecusa::Parar);
}

// --- LSDEPSAL ---------------------------------------------------------------------------------

QString consultaTransferencias(const FiltroTransferencias& f, QVariantList& params) {
    QString sql = QStringLiteral("SELECT data, cod_produto, DESCRICAO, quantidade, QUEMPEDIU, "
                                 "QUEMTRANSPORTOU, OPERADOR FROM DEPOSITOSALAO "
                                 "WHERE data >= ? AND data <= ?");
    // Uses the same conversion that gravarTransferencia applies to the data column, so the two
    // sides compare in one format.
    params << ficha::textoData(f.inicio) << ficha::textoData(f.fim);
    const QString produto = f.produto.trimmed();
    // A filter made only of digits is matched as an exact code, so 123 finds 000000000123; other
    // text searches the description, and a blank filter lists every product.
    const bool codigo = !produto.isEmpty() && std::all_of(produto.begin(), produto.end(),
                                                          [](QChar c) { return c.isDigit(); });
    if (codigo) {
        sql += QStringLiteral(" AND cod_produto = ?");
        params << codigoTransferencia(produto);
    } else if (!produto.isEmpty()) {
        sql += QStringLiteral(" AND ") +
               condicaoSemAcento(QStringLiteral("DESCRICAO"), produto, false, params);
    }
    // SEQUENCIA settles the order of the movements within a day.
    return sql + QStringLiteral(" ORDER BY data, SEQUENCIA");
}

// The cells follow the order of the SELECT columns in consultaTransferencias. The quantity is the
// stored one, positive towards the floor and negative towards the store-room.
std::vector<QStringList> listarTransferencias(Database& db, const FiltroTransferencias& f) {
    QVariantList params;
    QSqlQuery q = db.query(consultaTransferencias(f, params), params);
    std::vector<QStringList> linhas;
    while (proximaLinha(q))
        linhas.push_back({dataNaTela(q.value(0).toString()), q.value(1).toString().trimmed(),
                          q.value(2).toString().trimmed(), textoQuantidade(q.value(3).toDouble()),
                          q.value(4).toString().trimmed(), q.value(5).toString().trimmed(),
                          q.value(6).toString().trimmed()});
    return linhas;
}

} // namespace kv
