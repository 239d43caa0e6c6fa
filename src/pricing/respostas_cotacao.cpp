/*
 * Keeps the price offers suppliers give for a quotation model, moving them between COTACAO rows,
 * the text cells of a grid and a supplier's .xlsx workbook. A list from lerRespostas becomes cells
 * through celulasDaResposta, comes back through respostaDasCelulas and is stored by
 * gravarRespostas, which also needs the list first read, to notice what another machine changed
 * meanwhile. The import does not touch the database: it finds the sheet by the name
 * nomePlanilhaFornecedor gives and returns offer texts for the grid lines, or a message and no
 * offers.
 */
#include "pricing/respostas_cotacao.h"

#include "platform/db.h"
#include "platform/numero_digitado.h"
#include "platform/xlsx_reader.h"
#include "product/lote.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSqlQuery>
#include <cmath>
#include <limits>

namespace kv {

namespace {

const QString kFormatoDataRespostas = QStringLiteral("dd/MM/yyyy");
// One below the 31 characters Excel allows in a sheet name.
constexpr int kMaxNomePlanilha = 30;
// Sheet rows count from 1, so rows 1 and 2 are never read and nothing in them can be refused.
constexpr int kPrimeiraLinhaPlanilha = 3;
// A message box with more lines than this would not fit the screen.
constexpr int kMaxCelulasNaMensagem = 40;

// No price is stored as Null, not as 0, so respostaDoRegistro can tell a missing last price from a
// price of zero.
QVariant precoParaBanco(const std::optional<Money>& preco) {
    return preco ? preco->toDb() : QVariant();
}

QVariant dataParaBanco(const QDate& data) {
    return data.isValid() ? QVariant(data.toString(Qt::ISODate)) : QVariant();
}

// Reads by position: the column order must stay that of the SELECT in lerRespostas.
RespostaCotacao respostaDoRegistro(const QSqlQuery& q) {
    RespostaCotacao r;
    r.chave = q.value(0).toLongLong();
    r.modelo = q.value(1).toString();
    r.fornecedor = q.value(2).toString();
    r.codigo = q.value(3).toString();
    r.descricao = q.value(4).toString();
    if (!q.value(5).isNull()) r.ultimoPreco = Money::fromDb(q.value(5));
    r.ultimaData = QDate::fromString(q.value(6).toString(), Qt::ISODate);
    r.oferecido = Money::fromDb(q.value(7));
    r.dataCotacao = QDate::fromString(q.value(8).toString(), Qt::ISODate);
    return r;
}

// "A7", "D12".
QString celula(QChar coluna, int linha) {
    return coluna + QString::number(linha);
}

QString entreAspas(const QString& texto) {
    return QLatin1Char('"') + texto + QLatin1Char('"');
}

// What ofertaDoTexto gives for a number too large for Money to read: beyond every column.
constexpr Money kOfertaAlemDoLimite = Money::fromUnits(std::numeric_limits<qint64>::max());

// The offer of a cell, "," read as "."; no value when it is not a number. Spreadsheets store
// their numbers in the shortest form that reads back, exponent included.
std::optional<Money> ofertaDoTexto(QString texto) {
    // Every comma becomes a point, so a number with a thousands mark, such as "1.234,56", turns
    // into "1.234.56", matches neither pattern and gives no value.
    texto.replace(QLatin1Char(','), QLatin1Char('.'));
    static const QRegularExpression decimal(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)$"));
    if (decimal.match(texto).hasMatch()) {
        // Money::readNumber does not check its range: a whole part of more than 14 digits
        // would overflow its ten-thousandths.
        static const QRegularExpression inteiro(QStringLiteral("^[+-]?0*(\\d*)"));
        // Leading zeros are left out of the count. Fourteen digits times 10,000 make at most 18
        // digits, which a qint64 still holds.
        if (inteiro.match(texto).captured(1).size() > 14) return kOfertaAlemDoLimite;
        return Money::readNumber(texto);
    }
    static const QRegularExpression exponencial(
        QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)[eE][+-]?\\d+$"));
    if (!exponencial.match(texto).hasMatch()) return std::nullopt;
    bool ok = false;
    const double v = texto.toDouble(&ok);
    if (!ok || !std::isfinite(v)) return std::nullopt;
    if (std::fabs(v) > 1e14) return kOfertaAlemDoLimite;
    // Written out without an exponent, the form the first pattern accepts: "1.5E-2" becomes
    // "0.015000".
    return Money::readNumber(QString::number(v, 'f', 6));
}

// An old Excel workbook (.xls) is an OLE2 compound file.
bool pastaAntigaDoExcel(const QString& caminho) {
    // The extension alone settles it; a file under any other name is judged by its first four
    // bytes. One that cannot be opened gives false here, which leaves readXlsx to report the
    // reason.
    if (caminho.endsWith(QStringLiteral(".xls"), Qt::CaseInsensitive)) return true;
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) && f.read(4) == QByteArray("\xD0\xCF\x11\xE0", 4);
}

} // namespace

// The order of the cells must follow the kResposta column constants. The empty key makes
// respostaDasCelulas return key 0, which gravarRespostas takes as a row to insert.
QStringList celulasDaLinha(const LinhaCotacao& linha) {
    return {linha.codigo.trimmed(),
            linha.produto,
            linha.ultimoPreco ? textoValorLote(*linha.ultimoPreco) : QString(),
            linha.ultimaData.isValid() ? linha.ultimaData.toString(kFormatoDataRespostas)
                                       : kSemData,
            QString(),
            QString(),
            QString()};
}

QStringList celulasDaResposta(const RespostaCotacao& r) {
    return {r.codigo.trimmed(),
            r.descricao,
            r.ultimoPreco ? textoValorLote(*r.ultimoPreco) : QString(),
            r.ultimaData.isValid() ? r.ultimaData.toString(kFormatoDataRespostas) : kSemData,
            textoOferta(r.oferecido),
            QString::number(r.chave),
            QString()};
}

RespostaCotacao respostaDasCelulas(const QStringList& celulas) {
    // The column constants count from 1 and the list from 0. QList::value gives an empty text past
    // the end, so a short row reads as blank cells instead of failing.
    auto em = [&celulas](int coluna) { return celulas.value(coluna - 1); };
    RespostaCotacao r;
    r.chave = em(kRespostaChave).trimmed().toLongLong();
    r.codigo = em(kRespostaCodigo);
    r.descricao = em(kRespostaDescricao);
    if (!em(kRespostaUltimoPreco).trimmed().isEmpty())
        r.ultimoPreco = Money::readNumber(em(kRespostaUltimoPreco));
    const QString data = em(kRespostaUltimaData).trimmed();
    // A line without a last purchase leaves the date invalid, which dataParaBanco stores as Null.
    // The format must be the one the cells were written with.
    if (data != kSemData) r.ultimaData = QDate::fromString(data, kFormatoDataRespostas);
    // Typed by the operator, or written by the import: the one reader of typed numbers (the
    // save has refused what it cannot read).
    r.oferecido =
        lerNumeroDigitado(em(kRespostaOferecido), {{}, TipoNumero::Dinheiro, true, true}).dinheiro;
    return r;
}

// An offer equal to itself rounded to two decimals shows exactly two: 2.5 gives "2.50". Any other
// starts from four decimals and loses its trailing zeros: 1.235 goes from "1.2350" to "1.235". The
// loop cannot reach the point, since the third or fourth decimal is then not zero.
QString textoOferta(Money oferta) {
    if (oferta == oferta.rounded(2)) return oferta.toString(2);
    QString t = oferta.toString(4);
    while (t.endsWith(QLatin1Char('0')))
        t.chop(1);
    return t;
}

QList<RespostaCotacao> lerRespostas(Database& db, const QString& modelo,
                                    const QString& fornecedor) {
    QList<RespostaCotacao> respostas;
    QSqlQuery q = db.query(
        QStringLiteral("SELECT CHAVEPRIMARIA, MODELO, FORNECEDOR, CODIGO, DESCRICAO, ULTIMOPRECO, "
                       "ULTIMADATA, PRECOOFERECIDO, DATACOTACAO FROM COTACAO "
                       "WHERE MODELO = ? AND FORNECEDOR = ? ORDER BY CHAVEPRIMARIA"),
        {modelo, fornecedorCotacao(fornecedor)});
    while (proximaLinha(q))
        respostas.push_back(respostaDoRegistro(q));
    return respostas;
}

// Two checks guard the save: the first loop finds answers stored since the read, and the WHERE of
// each UPDATE finds those changed or deleted. Either one returns before the commit, so updates
// already made in this transaction are not kept.
bool gravarRespostas(Database& db, const QString& modelo, const QString& fornecedor,
                     const QDate& hoje, const QList<RespostaCotacao>& lidas,
                     QList<RespostaCotacao>& respostas) {
    const QString nome = fornecedorCotacao(fornecedor);
    const QString dia = hoje.toString(Qt::ISODate);
    QHash<qint64, RespostaCotacao> lida;
    for (const RespostaCotacao& r : lidas)
        lida.insert(r.chave, r);
    // The work is done on a copy, so a false return or a DbError leaves the caller's rows without
    // keys that were never committed.
    QList<RespostaCotacao> gravadas = respostas;
    // When the grid showed the model's lines, lidas is empty, and a single stored answer of this
    // supplier is enough to stop the save.
    Transaction t(db);
    // An answer stored by another machine since the read would be doubled or left aside.
    for (const QString& chave :
         db.textos(QStringLiteral("SELECT CHAVEPRIMARIA FROM COTACAO WHERE MODELO = ? AND "
                                  "FORNECEDOR = ?"),
                   {modelo, nome}))
        if (!lida.contains(chave.toLongLong())) return false;
    for (RespostaCotacao& r : gravadas) {
        // A stored row changes only its offer and date; its code, description and last purchase
        // stay as first saved. If both machines read 2.50 and the other has since saved 2.40, the
        // UPDATE still looks for 2.50, matches no row and the save stops.
        if (r.chave > 0) {
            // Only while the answer is the line read with the offer read: else another machine
            // changed or deleted it. A SQLite file gives the keys of deleted rows out again, so
            // the key alone may now name another line saved since.
            const auto antes = lida.constFind(r.chave);
            if (antes == lida.cend() ||
                db.execCount(QStringLiteral("UPDATE COTACAO SET PRECOOFERECIDO = ?, DATACOTACAO "
                                            "= ? WHERE CHAVEPRIMARIA = ? AND MODELO = ? AND "
                                            "FORNECEDOR = ? AND COALESCE(CODIGO, '') = ? AND "
                                            "COALESCE(DESCRICAO, '') = ? AND "
                                            "COALESCE(PRECOOFERECIDO, 0) = ?"),
                             {r.oferecido.toDb(), dia, r.chave, modelo, nome, antes->codigo,
                              antes->descricao, antes->oferecido.toDb()}) == 0)
                return false;
            continue;
        }
        // The new key comes back from the INSERT itself. The caller's row needs it, or saving the
        // same list again would insert the answer twice.
        QSqlQuery q =
            db.query(QStringLiteral("INSERT INTO COTACAO (MODELO, FORNECEDOR, CODIGO, DESCRICAO, "
                                    "ULTIMOPRECO, ULTIMADATA, PRECOOFERECIDO, DATACOTACAO) "
                                    "VALUES (?, ?, ?, ?, ?, ?, ?, ?) RETURNING CHAVEPRIMARIA"),
                     {modelo, nome, r.codigo, r.descricao, precoParaBanco(r.ultimoPreco),
                      dataParaBanco(r.ultimaData), r.oferecido.toDb(), dia});
        if (!proximaLinha(q))
            throw DbError(QStringLiteral("COTACAO: a linha gravada não tem chave"));
        r.chave = q.value(0).toLongLong();
    }
    t.commit();
    // Only after the commit do the rows take the model, supplier and date they were stored with.
    for (RespostaCotacao& r : gravadas) {
        r.modelo = modelo;
        r.fornecedor = nome;
        r.dataCotacao = hoje;
    }
    respostas = std::move(gravadas);
    return true;
}

// A window still holding these answers can no longer save them: its UPDATE finds no row and
// gravarRespostas returns false.
int apagarRespostas(Database& db, const QString& modelo) {
    return db.execCount(QStringLiteral("DELETE FROM COTACAO WHERE MODELO = ?"), {modelo});
}

// Export and import must both get the same name from here: after a change in any step, workbooks
// already sent out would be taken as another supplier's.
QString nomePlanilhaFornecedor(const QString& fornecedor) {
    QString nome = QStringLiteral("FOR->") + fornecedor;
    for (QChar& c : nome)
        if (QStringLiteral("/\\?*[]:").contains(c)) c = QLatin1Char(' ');
    if (nome.size() > kMaxNomePlanilha) {
        // Cut alone, two suppliers that share the first characters would share the sheet, and
        // one's workbook would be read as the other's offers: the cut name ends with a mark of
        // the whole one.
        const QByteArray marca =
            QCryptographicHash::hash(fornecedor.toUtf8(), QCryptographicHash::Sha1)
                .toHex()
                .left(4)
                .toUpper();
        // 30 less the 4 of the mark and 1 for "~" leaves 25 characters, 5 of them the "FOR->"
        // prefix. The mark comes from the name before its characters are replaced.
        return nome.left(kMaxNomePlanilha - marca.size() - 1) + QLatin1Char('~') +
               QString::fromLatin1(marca);
    }
    // Only an uncut name can end in an apostrophe, as a cut one ends in a hexadecimal digit.
    while (nome.endsWith(QLatin1Char('\'')))
        nome.chop(1);
    return nome;
}

// The date is cut by position, so it must be ten characters long, as in dd/MM/yyyy. Its slashes,
// which a file name cannot hold, give way to "_".
QString nomeArquivoCotacao(const QString& data, const QString& loja, const QString& fornecedor) {
    return data.left(2) + QLatin1Char('_') + data.mid(3, 2) + QLatin1Char('_') + data.right(4) +
           QLatin1Char('_') + loja + QStringLiteral(" PARA ") + fornecedor;
}

ImportacaoOfertas lerOfertasDaPlanilha(const QString& caminho, const QString& fornecedor,
                                       const QStringList& codigos) {
    using R = ImportacaoOfertas::Resultado;
    // Starts as ArquivoRecusado, so the two returns for a file that cannot be used set only the
    // message.
    ImportacaoOfertas imp;
    const QString arquivo = QFileInfo(caminho).fileName();
    if (pastaAntigaDoExcel(caminho)) {
        imp.mensagem = QStringLiteral("A planilha ") + arquivo +
                       QStringLiteral(" está no formato antigo do Excel (.xls). Salve-a como "
                                      "pasta de trabalho do Excel (.xlsx) e importe de novo.");
        return imp;
    }
    QString erro;
    const std::optional<XlsxWorkbook> pasta = readXlsx(caminho, &erro);
    if (!pasta) {
        imp.mensagem = QStringLiteral("Não foi possível ler a planilha ") + arquivo +
                       QStringLiteral(": ") + erro;
        return imp;
    }
    const QString nome = nomePlanilhaFornecedor(fornecedor);
    const XlsxSheet* folha = nullptr;
    // Case is ignored, as Excel does when it compares sheet names.
    for (const XlsxSheet& s : pasta->sheets)
        if (s.name.compare(nome, Qt::CaseInsensitive) == 0) {
            folha = &s;
            break;
        }
    if (!folha) {
        imp.resultado = R::OutroFornecedor;
        imp.mensagem = QStringLiteral("A planilha selecionada não pertence ao fornecedor listado");
        return imp;
    }

    // The grid lines of each code, in grid order: repeated codes take their rows in turn.
    QHash<QString, QList<int>> linhasDoCodigo;
    for (int i = 0; i < codigos.size(); ++i)
        linhasDoCodigo[codigos.at(i).trimmed()].push_back(i);
    QHash<QString, int> usados;
    QHash<QString, int> primeiraLinha;
    QStringList recusadas;
    // Each entry starts without a value and stays so if the sheet lacks the line; a row found with
    // column D blank sets an empty text instead.
    QList<std::optional<QString>> ofertas(codigos.size());
    for (int r = kPrimeiraLinhaPlanilha; r <= folha->rowCount; ++r) {
        const QString codigo = folha->cell(r, 1).trimmed();
        const QString textoOferecido = folha->cell(r, 4).trimmed();
        // A row with neither code nor offer is skipped as blank. Grid lines without a code are
        // therefore never matched.
        if (codigo.isEmpty()) {
            if (!textoOferecido.isEmpty())
                recusadas << celula(QLatin1Char('A'), r) +
                                 QStringLiteral(": vazia - a oferta desta linha não tem código");
            continue;
        }
        // Stays -1 when the code is refused. The offer is still checked, so one row can add two
        // refusals and the operator sees both at once.
        int linha = -1;
        const QList<int> linhas = linhasDoCodigo.value(codigo);
        if (linhas.isEmpty()) {
            recusadas << celula(QLatin1Char('A'), r) + QStringLiteral(": ") + entreAspas(codigo) +
                             QStringLiteral(" - código que não está nesta cotação");
        } else if (usados.value(codigo) >= linhas.size()) {
            recusadas << celula(QLatin1Char('A'), r) + QStringLiteral(": ") + entreAspas(codigo) +
                             QStringLiteral(" - código repetido (já está na linha ") +
                             QString::number(primeiraLinha.value(codigo)) + QLatin1Char(')');
        } else {
            linha = linhas.at(usados.value(codigo));
            if (!primeiraLinha.contains(codigo)) primeiraLinha.insert(codigo, r);
            ++usados[codigo];
        }
        QString oferta;
        if (!textoOferecido.isEmpty()) {
            const std::optional<Money> valor = ofertaDoTexto(textoOferecido);
            if (!valor) {
                recusadas << celula(QLatin1Char('D'), r) + QStringLiteral(": ") +
                                 entreAspas(textoOferecido) +
                                 QStringLiteral(" - a oferta não é um número");
                continue;
            }
            if (*valor < Money()) {
                recusadas << celula(QLatin1Char('D'), r) + QStringLiteral(": ") +
                                 entreAspas(textoOferecido) +
                                 QStringLiteral(" - a oferta é menor que zero");
                continue;
            }
            // kOfertaAlemDoLimite ends up here, so a number too large to read is refused as too
            // large.
            if (*valor > limiteDigitado(TipoNumero::Dinheiro)) {
                recusadas << celula(QLatin1Char('D'), r) + QStringLiteral(": ") +
                                 entreAspas(textoOferecido) +
                                 QStringLiteral(" - a oferta passa do maior valor aceito (") +
                                 limiteDigitado(TipoNumero::Dinheiro).toString(2) +
                                 QLatin1Char(')');
                continue;
            }
            oferta = textoOferta(*valor);
        }
        if (linha >= 0) ofertas[linha] = oferta;
    }
    if (!recusadas.isEmpty()) {
        imp.resultado = R::CelulasRecusadas;
        // Counted before the list is cut: 53 refusals show the first 40 and then "e mais 13".
        const qsizetype total = recusadas.size();
        if (total > kMaxCelulasNaMensagem) {
            recusadas = recusadas.mid(0, kMaxCelulasNaMensagem);
            recusadas << QStringLiteral("... e mais ") +
                             QString::number(total - kMaxCelulasNaMensagem) +
                             QStringLiteral(" células recusadas.");
        }
        imp.mensagem = QStringLiteral("A planilha ") + arquivo +
                       QStringLiteral(" não foi importada: corrija estas células e importe de "
                                      "novo.\n\n") +
                       recusadas.join(QLatin1Char('\n'));
        return imp;
    }
    // Reached only when no cell was refused, so a sheet is never applied in part.
    imp.resultado = R::Aplicar;
    imp.ofertas = std::move(ofertas);
    return imp;
}

} // namespace kv
