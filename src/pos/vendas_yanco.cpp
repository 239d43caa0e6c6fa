/*
 * Finds a coupon in the checkouts' sales files, lists its items against PRODUTOS and gives the
 * sale back to stock. The files are read as records that start with a three-character type and
 * hold their fields at fixed columns: "062" items pile up until a "254" closes their coupon, and
 * "500" is a "254" already cancelled. procurarCupomYanco yields the coupon that the check, the
 * listing and the cancellation all take. defeitoCupomYanco has to pass before listarCupomYanco,
 * which reads a missing field as zero instead of refusing it. Both cancellations, automatic and
 * manual, end in devolverItens.
 */
#include "pos/vendas_yanco.h"

#include "common/periodo.h"
#include "platform/db.h"
#include "platform/files.h"
#include "platform/quantity.h"
#include "pos/campos.h"
#include "product/ficha_interno.h"
#include "startup/app.h"
#include "startup/utilities.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSqlQuery>
#include <QTemporaryFile>
#include <QTime>
#include <algorithm>
#include <cmath>
#include <functional>

namespace kv {

namespace {

// Calls `f` with each record of `conteudo` (its line end left out) and the record's offset.
// Stops when `f` returns false.
void porRegistro(const QByteArray& conteudo, const std::function<bool(QByteArray, qsizetype)>& f) {
    // A last record without a line end is still passed on, and a final line end adds no empty
    // record. The offset counts bytes of `conteudo` itself, which marcarCupomYancoCancelado needs
    // to write in place.
    qsizetype inicio = 0;
    while (inicio < conteudo.size()) {
        qsizetype fim = conteudo.indexOf('\n', inicio);
        if (fim < 0) fim = conteudo.size();
        QByteArray registro = conteudo.mid(inicio, fim - inicio);
        if (registro.endsWith('\r')) registro.chop(1);
        if (!f(registro, inicio)) return;
        inicio = fim + 1;
    }
}

// 5 March 2024 gives "050324", the form found both at the start of a file's name and inside its
// closing records.
QString ddmmyy(const QDate& dia) {
    return dia.toString(QStringLiteral("ddMMyy"));
}

// Each sales file of `dia` in `pastaDados`, in name order, with its bytes; stops when `f`
// returns false. Files that cannot be read are passed over.
void porArquivoDoDia(const QString& pastaDados, const QDate& dia,
                     const std::function<bool(const QString&, const QByteArray&)>& f) {
    // A folder that is missing or cannot be read lists no names, so `f` is never called and the
    // callers return their empty result.
    const QString dataArquivo = ddmmyy(dia);
    const QDir pasta(pastaDados);
    for (const QString& nome : pasta.entryList(QDir::Files, QDir::Name | QDir::IgnoreCase)) {
        if (!arquivoVendasYanco(nome) || nome.left(6) != dataArquivo) continue;
        QFile arquivo(pasta.filePath(nome));
        if (!arquivo.open(QIODevice::ReadOnly)) continue;
        if (!f(arquivo.fileName(), arquivo.readAll())) return;
    }
}

} // namespace

bool arquivoVendasYanco(const QString& nome) {
    return valorNumerico(nome.left(8)) > 0;
}

// The typed value is rounded to a whole number and padded to four digits, with the sign kept
// outside the padding: -7 gives "-0007". Longer numbers are not cut, so 12345 stays as it is and
// can match no record, whose coupon field has four characters.
QString cupomYanco(const QString& digitado) {
    const double valor = valorNumerico(digitado);
    if (valor == 0) return {};
    const long long n = std::llround(valor);
    const QString digitos = QString::number(std::llabs(n)).rightJustified(4, QLatin1Char('0'));
    return n < 0 ? QStringLiteral("-") + digitos : digitos;
}

// Columns count from 0: coupon at 9 to 12, checkout at 24, day at 31 to 36. `cupom` is compared as
// text and must already have the form cupomYanco gives; "7" would not match "0007". A record too
// short to reach the day does not match, nor does a "500", so a cancelled coupon is not found
// again.
bool fimDoCupomYanco(const QByteArray& registro, const QString& cupom, const QString& caixa,
                     const QString& ddmmyy) {
    return registro.startsWith("254") && fromCp1252(registro.mid(9, 4)) == cupom &&
           fromCp1252(registro.mid(24, 1)) == caixa.trimmed() &&
           fromCp1252(registro.mid(31, 6)) == ddmmyy;
}

std::optional<CupomYanco> procurarCupomYanco(const QString& pastaDados, const QDate& dia,
                                             const QString& cupom, const QString& caixa) {
    const QString dataArquivo = ddmmyy(dia);
    std::optional<CupomYanco> achado;
    porArquivoDoDia(pastaDados, dia, [&](const QString& caminho, const QByteArray& conteudo) {
        // Started afresh for each file, so items left without a closing record at the end of one
        // file do not join the first coupon of the next.
        CupomYanco c;
        porRegistro(conteudo, [&](const QByteArray& registro, qsizetype) {
            // Items come before the record that names their coupon, so they are gathered without
            // knowing whose they are. With 062, 062, 254 of another coupon, 062, 254 of this one,
            // the first two are dropped and one item remains.
            if (registro.startsWith("062")) {
                c.itens << registro;
            } else if (fimDoCupomYanco(registro, cupom, caixa, dataArquivo)) {
                c.hora = fromCp1252(registro.mid(13, 8));
                achado = c;
                return false;
            } else if (registro.startsWith("254") || registro.startsWith("500")) {
                // A cancelled coupon ends its items too: they must not join the next one's.
                c.itens.clear();
            }
            return true;
        });
        // Stopping porRegistro ends only the reading of this file; the value returned here decides
        // whether the next file is opened.
        if (!achado) return true;
        achado->arquivo = caminho;
        achado->cupom = cupom;
        achado->caixa = caixa.trimmed();
        achado->ddmmyy = dataArquivo;
        return false;
    });
    return achado;
}

CuponsDaHoraYanco cuponsYancoDaHora(const QString& pastaDados, const QDate& dia,
                                    const QString& caixa, const QString& hora) {
    const QString h = hora.trimmed();
    // Without a valid hour both lists come back empty, just as when no coupon matches, so a caller
    // cannot tell the two cases apart.
    if (!QTime::fromString(h, QStringLiteral("hh:mm")).isValid() &&
        !QTime::fromString(h, QStringLiteral("hh:mm:ss")).isValid())
        return {};
    const QString dataArquivo = ddmmyy(dia);
    CuponsDaHoraYanco cupons;
    porArquivoDoDia(pastaDados, dia, [&](const QString&, const QByteArray& conteudo) {
        porRegistro(conteudo, [&](const QByteArray& registro, qsizetype) {
            const bool aberto = registro.startsWith("254");
            // The same columns as in fimDoCupomYanco, with the minute at 13 to 17 in place of the
            // coupon number. Seconds are left out of the comparison: "10:40:27" and "10:40" both
            // select the records of 10:40.
            if ((aberto || registro.startsWith("500")) &&
                fromCp1252(registro.mid(13, 5)) == h.left(5) &&
                fromCp1252(registro.mid(24, 1)) == caixa.trimmed() &&
                fromCp1252(registro.mid(31, 6)) == dataArquivo)
                (aberto ? cupons.abertos : cupons.cancelados) << fromCp1252(registro.mid(9, 4));
            return true;
        });
        return true;
    });
    return cupons;
}

std::optional<QString> defeitoCupomYanco(const CupomYanco& cupom) {
    // The money limit is taken as a double because the running sum is only compared with it, never
    // stored.
    const double limite = limiteDigitado(TipoNumero::Dinheiro).toDoubleForRatio();
    double soma = 0;
    // What the coupon sold of each product: an item taken off at the checkout takes back what an
    // item above sold, never more, or the cancellation would take the goods out of stock.
    QHash<QString, double> vendido;
    for (qsizetype n = 0; n < cupom.itens.size(); ++n) {
        // The fields start after the type and one more character. split gives at least one element
        // even for an empty text, so reading the code before the count is checked is in range.
        const QStringList campos = fromCp1252(cupom.itens.at(n).mid(4)).split(QLatin1Char(','));
        const QString& codigo = campos.at(0);
        QString defeito;
        if (campos.size() < 3)
            defeito = QStringLiteral("um registro incompleto");
        else if (campos.size() > 3)
            defeito = QStringLiteral("um registro com campos a mais");
        else if (codigo.isEmpty() || codigo.size() > 12 ||
                 !std::all_of(codigo.begin(), codigo.end(),
                              [](QChar c) { return c >= u'0' && c <= u'9'; }))
            defeito = QStringLiteral("um valor inválido (código \"%1\")").arg(codigo);
        else
            defeito =
                defeitoNumeroArquivo(campos.at(1), {QStringLiteral("preço"), TipoNumero::Dinheiro});
        // A quantity below zero is an item taken off the coupon at the checkout.
        if (defeito.isEmpty())
            defeito = defeitoNumeroArquivo(
                campos.at(2), {QStringLiteral("quantidade"), TipoNumero::Quantidade, true});
        if (defeito.isEmpty()) {
            // Absolute values are summed, so a removed item cannot hide an excess: 2 x 10.00
            // followed by -1 x 10.00 counts as 30.00 against the limit.
            soma += std::abs(valorNumerico(campos.at(1)) * valorNumerico(campos.at(2)));
            if (soma > limite) defeito = QStringLiteral("um valor além do que o sistema guarda");
        }
        if (defeito.isEmpty()) {
            // Padded to 12 digits as the listing does, so "789" and "000000000789" share one
            // balance.
            double& q = vendido[codigo.rightJustified(12, QLatin1Char('0'))];
            // Records count in file order: 3 sold and 2 taken off leave 1, and taking off 2 more
            // gives -1, which is refused. Rounding at each step matters because 0.3 - 0.1 - 0.2 in
            // doubles falls slightly below zero and would be refused as well.
            q = arredondarQuantidade(q + valorNumerico(campos.at(2)));
            if (q < 0)
                defeito = QStringLiteral("uma quantidade retirada (%1) maior que a vendida do "
                                         "produto %2")
                              .arg(campos.at(2).trimmed(), codigo);
        }
        // The four texts go into one arg call, which replaces the markers in a single pass; a "%1"
        // inside the file's name or the faulty code is left as text.
        if (!defeito.isEmpty())
            return QStringLiteral("O arquivo de vendas %1, item %2 do cupom %3, traz %4: o cupom "
                                  "não foi listado.")
                .arg(QDir::toNativeSeparators(cupom.arquivo), QString::number(n + 1), cupom.cupom,
                     defeito);
    }
    return std::nullopt;
}

ListagemYanco listarCupomYanco(Database& db, const CupomYanco& cupom) {
    ListagemYanco l;
    for (const QByteArray& registro : cupom.itens) {
        const QString campos = fromCp1252(registro.mid(4));
        const qsizetype v1 = campos.indexOf(QLatin1Char(','));
        const qsizetype v2 = v1 < 0 ? -1 : campos.indexOf(QLatin1Char(','), v1 + 1);
        // Zeros are put in front and the last 12 characters kept: "789" becomes "000000000789",
        // the form in which PRODUTOS is searched.
        const QString codigo =
            (QStringLiteral("000000000000") + campos.left(v1 < 0 ? campos.size() : v1)).right(12);
        const Money preco =
            v1 < 0 ? Money() : Money::readNumber(campos.mid(v1 + 1, v2 < 0 ? -1 : v2 - v1 - 1));
        const double q = v2 < 0 ? 0 : arredondarQuantidade(valorNumerico(campos.mid(v2 + 1)));
        const Money total = preco.timesRounded(q);
        l.total += total;
        QSqlQuery p =
            db.query(QStringLiteral("SELECT DIGITO, DESCRICAO FROM PRODUTOS WHERE COD_PRODUTO = ?"),
                     {codigo});
        if (!proximaLinha(p)) continue;
        // Padded or cut to exactly 29 characters, to keep the columns after it aligned.
        const QString descricao = p.value(1).toString().leftJustified(29, QLatin1Char(' '), true);
        l.linhas << codigo.rightJustified(12) + p.value(0).toString() + QLatin1Char(' ') +
                        descricao + QLatin1Char(' ') + textoQuantidade(q).rightJustified(8) +
                        QStringLiteral(" x") + preco.toFixed(7) + QStringLiteral(" =") +
                        total.toFixed(8);
        l.itens.push_back({.cod_produto = codigo,
                           .quantidade = q,
                           .preco_unitario = preco,
                           .total = total,
                           .descricao_listada = descricao});
    }
    // With a one-character DIGITO and figures that fill their widths, an item line has 63
    // characters before its 8-character total, 71 in all; 61 blanks and a 10-character total end
    // at the same column.
    l.linhas << QString(61, QLatin1Char(' ')) + l.total.toFixed(10);
    return l;
}

// Three bytes replace three, so the length and the place of every other record stay the same. Only
// the first match is changed, the same one procurarCupomYanco stops at. Calling it again on the
// result gives nothing unless the file holds a second matching record.
std::optional<QByteArray> marcarCupomYancoCancelado(const QByteArray& conteudo,
                                                    const CupomYanco& cupom) {
    std::optional<QByteArray> novo;
    porRegistro(conteudo, [&](const QByteArray& registro, qsizetype inicio) {
        if (!fimDoCupomYanco(registro, cupom.cupom, cupom.caixa, cupom.ddmmyy)) return true;
        novo = conteudo;
        novo->replace(inicio, 3, "500");
        return false;
    });
    return novo;
}

namespace {

// The sale given back (devolverVenda); its refusal or failure as the message in *erro.
bool devolverItens(App& app, const VendaCancelada& venda, const std::vector<ItemCancelado>& itens,
                   QString* erro) {
    // Turns a refusal, which devolverVenda returns, and a database failure, which it throws, into
    // the same false with a message. Exceptions other than DbError pass through to the caller.
    try {
        if (const auto recusa = devolverVenda(app, venda, itens)) {
            *erro = *recusa;
            return false;
        }
    } catch (const DbError& e) {
        *erro = QStringLiteral("Ocorreu o erro: ") + e.message();
        return false;
    }
    return true;
}

} // namespace

bool cancelarCupomYanco(App& app, const CupomYanco& cupom, const ListagemYanco& listagem,
                        const VendaCancelada& venda, QString* erro) {
    const QString nome = QDir::toNativeSeparators(cupom.arquivo);
    QFile arquivo(cupom.arquivo);
    if (!arquivo.open(QIODevice::ReadOnly)) {
        *erro = QStringLiteral("Não foi possível ler o arquivo ") + nome + QLatin1Char('.');
        return false;
    }
    // These bytes serve twice: the marked copy is made from them, and confirmarRelendo later takes
    // them as the state the file was read in.
    const QByteArray lido = arquivo.readAll();
    arquivo.close();
    const std::optional<QByteArray> novo = marcarCupomYancoCancelado(lido, cupom);
    if (!novo) {
        *erro = QStringLiteral("O cupom não está mais no arquivo ") + nome + QLatin1Char('.');
        return false;
    }
    // The file's new bytes wait beside it and take its place once the database kept the
    // cancellation.
    SubstituicaoArquivo substituicao(cupom.arquivo);
    QString motivo;
    // Done before the database is touched, so a folder that cannot be written stops the
    // cancellation while stock and records are still unchanged.
    if (!substituicao.preparar(*novo, &motivo)) {
        *erro = QStringLiteral("Não é possível gravar na pasta de ") + nome + QStringLiteral(": ") +
                motivo;
        return false;
    }
    // The coupon's hour, by which the manual tab knows the same sale, and the other coupons of
    // that minute.
    VendaCancelada daHora = venda;
    // Replaces any hour the caller put in `venda` with the one in the coupon's own record, seconds
    // included.
    daHora.hora = cupom.hora;
    daHora.cuponsDaHora =
        cuponsYancoDaHora(QFileInfo(cupom.arquivo).path(), venda.data, cupom.caixa, cupom.hora)
            .abertos;
    if (!devolverItens(app, daHora, listagem.itens, erro)) return false;
    // What the checkout appended since the file was read is kept.
    if (!substituicao.confirmarRelendo(lido, &motivo)) {
        *erro = QStringLiteral("As mercadorias voltaram ao estoque, mas o cupom não foi marcado "
                               "como cancelado no arquivo ") +
                nome + QStringLiteral(": ") + motivo;
        return false;
    }
    return true;
}

// The checkout and hour are normalised before the files are searched, while `venda` itself goes on
// as typed. Unlike the automatic tab it also passes the coupons already cancelled in that minute,
// and it marks no record in the sales files.
bool cancelarVendaManualYanco(App& app, const VendaCancelada& venda,
                              const std::vector<ItemCancelado>& itens, QString* erro) {
    VendaCancelada comCupons = venda;
    const CuponsDaHoraYanco cupons =
        cuponsYancoDaHora(app.paths().resolve(QStringLiteral("DADOS")), venda.data,
                          chaveNumero(venda.caixa), horaDigitada(venda.hora));
    comCupons.cuponsDaHora = cupons.abertos;
    comCupons.cuponsCanceladosDaHora = cupons.cancelados;
    return devolverItens(app, comCupons, itens, erro);
}

std::optional<QString> perguntaVendaDaHoraYanco(App& app, const CupomYanco& cupom,
                                                const QDate& dia) {
    const QString minuto = cupom.hora.left(5);
    Database& db = app.mercado();
    const QString caixa = chaveNumero(cupom.caixa);
    // A manual return recorded by the minute has "hh:mm" in CUPOM, where a coupon number would
    // otherwise be expected, under the PDV 'YANCO HORA'.
    if (!db.scalar(QStringLiteral("SELECT 1 FROM CUPONS_CANCELADOS WHERE PDV = 'YANCO HORA' AND "
                                  "CAIXA = ? AND DATA = ? AND CUPOM = ?"),
                   {caixa, ficha::textoData(dia), minuto})
             .isValid())
        return std::nullopt;
    const QStringList abertos = cuponsYancoAbertos(
        db, caixa, dia,
        cuponsYancoDaHora(QFileInfo(cupom.arquivo).path(), dia, caixa, minuto).abertos);
    // With a single open coupon there is nothing to tell apart, so no question is asked.
    if (abertos.size() < 2) return std::nullopt;
    // The manual tab's return rows of that sale, as it wrote them.
    QStringList itens;
    // The rows are found by the text the manual return left in CGCFORNECEDOR, "Canc.maq." followed
    // by checkout, day and minute. Changing how that text is built, on either side, would leave
    // the question without its items.
    QSqlQuery q = db.query(
        QStringLiteral("SELECT DESCRICAO, QTD FROM NFISCAL WHERE CGCFORNECEDOR = ? AND NNOTA = ? "
                       "ORDER BY DESCRICAO"),
        {QStringLiteral("Canc.maq.") + caixa + QLatin1Char(' ') + dataNaTela(dia) +
             QLatin1Char(' ') + minuto,
         minuto});
    while (proximaLinha(q))
        itens << q.value(0).toString().trimmed() + QStringLiteral(" x ") +
                     textoQuantidade(q.value(1).toDouble());
    return QStringLiteral("Uma venda do caixa %1 às %2 do dia %3 foi devolvida pela aba Manual "
                          "(%4) antes de os arquivos de vendas trazerem as vendas desse minuto "
                          "(cupons %5). O cupom %6 é essa venda?")
        .arg(caixa, minuto, dataNaTela(dia), itens.join(QStringLiteral(", ")),
             abertos.join(QStringLiteral(", ")), cupom.cupom);
}

} // namespace kv
