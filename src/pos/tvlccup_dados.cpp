#include "pos/tvlccup_dados.h"

#include "analysis/logs_mes.h"
#include "common/conflito.h"
#include "platform/db.h"
#include "platform/files.h"
#include "platform/quantity.h"
#include "pos/campos.h"
#include "product/ficha_interno.h"
#include "startup/app.h"
#include "startup/audit.h"
#include "startup/journal.h"
#include "startup/utilities.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QSqlQuery>
#include <QTime>
#include <cmath>

namespace kv {

namespace {

// The journal's lines, each with its line break, so that a rewrite keeps every byte.
QList<QByteArray> linhasTvl(const QByteArray& diario) {
    QList<QByteArray> todas;
    qsizetype inicio = 0;
    while (inicio < diario.size()) {
        qsizetype fim = diario.indexOf('\n', inicio);
        fim = fim < 0 ? diario.size() : fim + 1;
        todas << diario.mid(inicio, fim - inicio);
        inicio = fim;
    }
    return todas;
}

QByteArray semQuebra(QByteArray linha) {
    while (linha.endsWith('\n') || linha.endsWith('\r'))
        linha.chop(1);
    return linha;
}

// The text between `marca` and the next "#" tag of the line.
QByteArray campoTvl(const QByteArray& linha, const char* marca) {
    const qsizetype i = linha.indexOf(marca);
    if (i < 0) return {};
    const qsizetype inicio = i + qstrlen(marca);
    const qsizetype fim = linha.indexOf('#', inicio);
    return linha.mid(inicio, fim < 0 ? -1 : fim - inicio);
}

// The coupon number after "NUM_CUPOM=" of an item line ("062" sold, "017" cancelled at the
// checkout); nothing for other lines.
std::optional<QByteArray> cupomDaLinha(const QByteArray& linha) {
    if (!linha.startsWith("062") && !linha.startsWith("017")) return std::nullopt;
    const QByteArray marca("#09NUM_CUPOM=");
    const qsizetype i = linha.indexOf(marca);
    if (i < 0) return std::nullopt;
    return linha.mid(i + marca.size());
}

// The lines that close a coupon after its items: its total, its payments, change and cancelled
// payment ("011") and the cancellation of the whole coupon at the checkout.
constexpr char kCupomCanceladoNoCaixa[] = "**CUPOM CANCELADO  CUPOM CANCELADO**";
bool fechoDoCupom(const QByteArray& linha) {
    return linha.contains("TOTAL_CUPOM") || linha.startsWith("011") ||
           linha == kCupomCanceladoNoCaixa;
}

// Which of the journal's lines (without their breaks) are the coupon's own: its item lines, the
// customer line that opens it and, after each run of its items, the lines that close it. A line
// of another document never is.
QList<bool> linhasDoCupom(const QList<QByteArray>& linhas, const QByteArray& numero) {
    QList<bool> doCupom(linhas.size(), false);
    bool primeira = true;
    for (qsizetype i = 0; i < linhas.size(); ++i) {
        if (cupomDaLinha(linhas[i]) != numero) continue;
        doCupom[i] = true;
        if (primeira && i > 0 && !cupomDaLinha(linhas[i - 1]) && !fechoDoCupom(linhas[i - 1]) &&
            linhas[i - 1].contains("CLIENTE"))
            doCupom[i - 1] = true;
        primeira = false;
        if (i + 1 < linhas.size() && cupomDaLinha(linhas[i + 1]) == numero) continue;
        for (qsizetype j = i + 1; j < linhas.size() && fechoDoCupom(linhas[j]); ++j)
            doCupom[j] = true;
    }
    return doCupom;
}

// The coupon was cancelled whole at the checkout: nothing of it left the store.
bool canceladoNoCaixa(const QList<QByteArray>& linhas, const QList<bool>& doCupom) {
    for (qsizetype i = 0; i < linhas.size(); ++i)
        if (doCupom[i] && (linhas[i] == kCupomCanceladoNoCaixa ||
                           (linhas[i].startsWith("011") && linhas[i].contains("MPCANCELADO"))))
            return true;
    return false;
}

// An item line's code (with its check digit), unit price and quantity.
struct ItemDaLinha {
    QByteArray codigo;
    Money preco;
    double quantidade = 0;
};
ItemDaLinha itemDaLinha(const QByteArray& linha) {
    return {linha.mid(7, linha.indexOf("#02") - 7),
            Money::readNumber(QString::fromLatin1(campoTvl(linha, "#02"))),
            arredondarQuantidade(valorNumerico(QString::fromLatin1(campoTvl(linha, "#03"))))};
}

// The coupon's "062" lines still sold: each "017" takes back the last sold line before it of the
// same code and quantity at the same price. The index of a "017" that takes back none, when
// `orfa` is given.
QList<qsizetype> vendidasDoCupom(const QList<QByteArray>& linhas, const QByteArray& numero,
                                 qsizetype* orfa = nullptr) {
    QList<qsizetype> vendidas;
    for (qsizetype i = 0; i < linhas.size(); ++i) {
        if (cupomDaLinha(linhas[i]) != numero) continue;
        if (linhas[i].startsWith("062")) {
            vendidas << i;
            continue;
        }
        const ItemDaLinha cancelado = itemDaLinha(linhas[i]);
        qsizetype k = vendidas.size() - 1;
        for (; k >= 0; --k) {
            const ItemDaLinha vendido = itemDaLinha(linhas[vendidas[k]]);
            if (vendido.codigo == cancelado.codigo && vendido.quantidade == cancelado.quantidade &&
                vendido.preco == -cancelado.preco)
                break;
        }
        if (k >= 0)
            vendidas.removeAt(k);
        else if (orfa && *orfa < 0)
            *orfa = i;
    }
    return vendidas;
}

QList<QByteArray> semQuebras(const QList<QByteArray>& linhas) {
    QList<QByteArray> limpas;
    limpas.reserve(linhas.size());
    for (const QByteArray& l : linhas)
        limpas << semQuebra(l);
    return limpas;
}

// A number column of a LOGS row written as the journal writes numbers, so that the one check of
// the checkouts' numbers applies to it: a quantity as stored, money from its ten-thousandths.
QString textoColunaLogs(const QVariant& valor, int decimais) {
    const bool dinheiro = decimais == 4;
    if (valor.isNull()) return QStringLiteral("0");
    if (valor.typeId() == QMetaType::Double)
        return QString::number(valor.toDouble() / (dinheiro ? Money::UnitsPerReal : 1), 'f',
                               decimais);
    bool inteiro = false;
    const qlonglong n = valor.toLongLong(&inteiro);
    if (inteiro && dinheiro) return Money::fromUnits(n).toString(4);
    return valor.toString();
}

// Deletes from the month, inside the caller's transaction on it, each row of checkout `caixa`
// on `dia` as it was read (number, product and coupon): false when one of them is no longer so,
// taken out by another machine, or its number reused by a row the checkout wrote since.
bool apagarLogsLidos(Database& mes, int caixa, const QDate& dia, const QList<LinhaLogsTvl>& lidas) {
    for (const LinhaLogsTvl& l : lidas)
        if (mes.execCount(QStringLiteral("DELETE FROM LOGS WHERE ID = ? AND MAQUINA = ? AND "
                                         "DATA = ? AND COALESCE(COD_PRODUTO, '') = ? AND "
                                         "COALESCE(numerodocupom, 0) = ?"),
                          {l.id, caixa, ficha::textoData(dia), l.cod_produto, l.cupom}) != 1)
            return false;
    return true;
}

// The rows of a coupon (in the order the checkout wrote them) that the checkout undid, added to
// *desfeitas: every row of a coupon cancelled whole ("CUPOM CANCELADO"), or an item cancelled
// (its total below zero) with the last sold row before it of the same code and quantity at the
// same price.
void desfeitasNoCaixa(const QList<LinhaLogsTvl>& linhas, QSet<qlonglong>* desfeitas) {
    for (const LinhaLogsTvl& l : linhas)
        if (l.descricao.contains(QLatin1String("CUPOM CANCELADO"))) {
            for (const LinhaLogsTvl& d : linhas)
                desfeitas->insert(d.id);
            return;
        }
    QList<const LinhaLogsTvl*> vendidas;
    for (const LinhaLogsTvl& l : linhas) {
        if (l.descricao.trimmed().isEmpty()) continue;
        if (l.total >= Money()) {
            vendidas << &l;
            continue;
        }
        desfeitas->insert(l.id);
        for (qsizetype k = vendidas.size() - 1; k >= 0; --k) {
            const LinhaLogsTvl& v = *vendidas[k];
            if (v.cod_produto == l.cod_produto && v.quantidade == l.quantidade &&
                v.preco_venda == -l.preco_venda) {
                desfeitas->insert(v.id);
                vendidas.removeAt(k);
                break;
            }
        }
    }
}

// The year's summary of the sale's day, open in `anual` when there is one: it holds the month
// files' sales too, so what a cancellation takes out of the month leaves it as well. False, with
// the reason, when it is there and cannot be opened.
bool abrirResumoDoDia(const Paths& paths, const QDate& dia, Database& anual, QString* erro) {
    const QString caminho = caminhoResumoAnual(paths, dia.year());
    if (!QFileInfo(caminho).isFile()) return true;
    if (anual.openArquivoCompartilhado(caminho)) return true;
    *erro = anual.lastError();
    return false;
}

// Takes one row of the year's summary out per row given back, matched by what the two files
// share (their numbers differ), inside the caller's transaction.
void apagarDoResumo(Database& anual, int caixa, const QDate& dia,
                    const QList<LinhaLogsTvl>& linhas) {
    for (const LinhaLogsTvl& l : linhas)
        anual.exec(
            QStringLiteral(
                "DELETE FROM LOGS WHERE ID = (SELECT MIN(ID) FROM LOGS WHERE MAQUINA = ? "
                "AND DATA = ? AND COALESCE(numerodocupom, 0) = ? AND "
                "COALESCE(COD_PRODUTO, '') = ? AND ABS(QUANTIDADE - ?) < 0.0005 AND "
                "TOTAL = ?)"),
            {caixa, ficha::textoData(dia), l.cupom, l.cod_produto, l.quantidade, l.total.toDb()});
}

} // namespace

QString caminhoDiarioCaixa(const Paths& paths, const QString& caixa, const QDate& dia) {
    return caminhoDiario(paths, caixa.trimmed().toInt(), dia);
}

QString numeroCupom(const QString& digitado) {
    bool ok = false;
    const qlonglong n = digitado.trimmed().toLongLong(&ok);
    return ok ? QString::number(n) : QString();
}

QList<ItemCupomDiario> itensDoCupom(Database& db, const QByteArray& diario, const QString& cupom) {
    QList<ItemCupomDiario> itens;
    const QList<QByteArray> linhas = semQuebras(linhasTvl(diario));
    for (const qsizetype n : vendidasDoCupom(linhas, cupom.toLatin1())) {
        const QByteArray& linha = linhas[n];
        const ItemDaLinha lido = itemDaLinha(linha);
        if (lido.codigo.size() < 2) continue;
        ItemCupomDiario i;
        i.cod_produto =
            QString::fromLatin1(lido.codigo.chopped(1)).rightJustified(12, QLatin1Char('0'));
        QSqlQuery q =
            db.query(QStringLiteral("SELECT DESCRICAO, DIGITO FROM PRODUTOS WHERE COD_PRODUTO = ?"),
                     {i.cod_produto});
        if (!proximaLinha(q)) continue;
        i.descricao = q.value(0).toString();
        i.digito = q.value(1).toString();
        i.preco_unitario = lido.preco;
        i.quantidade = lido.quantidade;
        i.total = Money::readNumber(QString::fromLatin1(campoTvl(linha, "#06")));
        itens << i;
    }
    return itens;
}

std::optional<QString> defeitoCupomTvl(const QByteArray& diario, const QString& cupom,
                                       const QString& arquivo) {
    const QByteArray numero = cupom.toLatin1();
    const double limite = limiteDigitado(TipoNumero::Dinheiro).toDoubleForRatio();
    const QList<QByteArray> linhas = semQuebras(linhasTvl(diario));
    const auto recusa = [&arquivo](qsizetype linha, const QString& defeito) {
        return QStringLiteral("O diário %1, linha %2, traz %3: o cupom não foi listado.")
            .arg(QDir::toNativeSeparators(arquivo), QString::number(linha + 1), defeito);
    };
    double soma = 0;
    for (qsizetype n = 0; n < linhas.size(); ++n) {
        const QByteArray& linha = linhas[n];
        if (cupomDaLinha(linha) != numero) continue;
        // The cancelled item ("017") carries its price and total with a minus sign.
        const bool cancelado = linha.startsWith("017");
        const QString total = QString::fromLatin1(campoTvl(linha, "#06"));
        QString defeito;
        if (linha.indexOf("#02") < 9 || linha.indexOf("#03") < 0 || linha.indexOf("#06") < 0)
            defeito = QStringLiteral("um registro incompleto");
        if (defeito.isEmpty())
            defeito =
                defeitoNumeroArquivo(QString::fromLatin1(campoTvl(linha, "#02")),
                                     {QStringLiteral("preço"), TipoNumero::Dinheiro, cancelado});
        if (defeito.isEmpty())
            defeito = defeitoNumeroArquivo(QString::fromLatin1(campoTvl(linha, "#03")),
                                           {QStringLiteral("quantidade"), TipoNumero::Quantidade});
        if (defeito.isEmpty())
            defeito = defeitoNumeroArquivo(
                total, {QStringLiteral("total"), TipoNumero::Dinheiro, cancelado});
        if (defeito.isEmpty()) {
            soma += std::abs(valorNumerico(total));
            if (soma > limite) defeito = QStringLiteral("um valor além do que o sistema guarda");
        }
        if (!defeito.isEmpty()) return recusa(n, defeito);
    }
    qsizetype orfa = -1;
    vendidasDoCupom(linhas, numero, &orfa);
    if (orfa >= 0) return recusa(orfa, QStringLiteral("um item cancelado que o cupom não vendeu"));
    if (canceladoNoCaixa(linhas, linhasDoCupom(linhas, numero)))
        return QStringLiteral("O cupom %1 foi cancelado no caixa: não há o que devolver.")
            .arg(cupom);
    return std::nullopt;
}

QByteArray diarioSemCupom(const QByteArray& diario, const QString& cupom) {
    const QList<QByteArray> linhas = linhasTvl(diario);
    const QList<bool> doCupom = linhasDoCupom(semQuebras(linhas), cupom.toLatin1());
    QByteArray resto;
    for (qsizetype i = 0; i < linhas.size(); ++i)
        if (!doCupom[i]) resto += linhas[i];
    return resto;
}

bool devolveCupomTvl(App& app) {
    return app.item(18).trimmed().toUpper() == QLatin1String("S");
}

ResultadoCancelamentoTvl cancelarCupomTvl(App& app, const VendaCancelada& venda,
                                          const QList<ItemCancelado>& itens) {
    Database& db = app.mercado();
    if (!devolveCupomTvl(app)) return {false, QString::fromUtf8(kSemDevolucaoTvl)};
    const QString caminho = caminhoDiarioCaixa(app.paths(), venda.caixa, venda.data);
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::ReadOnly)) return {false, QStringLiteral("SEM MOVIMENTO")};
    const QByteArray lido = arquivo.readAll();
    arquivo.close();
    const QByteArray novo = diarioSemCupom(lido, venda.cupom);

    const QString mesLogs = caminhoMesLogs(app.paths(), mesAnoArquivo(venda.data));
    Database mes;
    QString erro;
    const bool temMes = QFile::exists(mesLogs);
    if (temMes && !abrirMesLogs(mes, mesLogs, &erro)) return {false, erro};
    const int maquina = venda.caixa.trimmed().toInt();
    Database anual;
    if (!abrirResumoDoDia(app.paths(), venda.data, anual, &erro)) return {false, erro};
    // The coupon's rows of the month as they are now: what the cancellation takes out.
    QList<LinhaLogsTvl> lidas;
    try {
        if (temMes) {
            QSqlQuery q =
                mes.query(QStringLiteral("SELECT ID, COALESCE(COD_PRODUTO, '') ") +
                              QLatin1String(kLogsDoCupom),
                          {maquina, ficha::textoData(venda.data), venda.cupom.toLongLong()});
            while (proximaLinha(q)) {
                LinhaLogsTvl l;
                l.id = q.value(0).toLongLong();
                l.cupom = venda.cupom.toLongLong();
                l.cod_produto = q.value(1).toString();
                lidas << l;
            }
        }
    } catch (const DbError& e) {
        return {false, QString::fromUtf8(e.what())};
    }

    // The copy without the coupon, left beside the journal, and the journal itself are put in
    // place only once the database changes are stored.
    const QString pasta = QFileInfo(caminho).absolutePath();
    const QString copia = QDir(pasta).filePath(venda.data.toString(QStringLiteral("yyMMdd")) +
                                               QStringLiteral("BK.LOG"));
    SubstituicaoArquivo bk(copia), diario(caminho);
    if (!bk.preparar(novo, &erro) || !diario.preparar(novo, &erro)) return {false, erro};

    const QString origem =
        QStringLiteral("PDV%1").arg(venda.caixa.trimmed().toInt(), 3, 10, QLatin1Char('0'));
    const QDateTime agora = app.clock().now();
    // The month's rows go in a transaction of their own, open until the return is stored: their
    // deletion is checked with it and kept only with it.
    std::optional<Transaction> tMes, tAnual;
    try {
        AnexoMovimentacao journal(db, caminhoMovimentacao(app.paths()));
        if (temMes) tMes.emplace(mes);
        Transaction t(db);
        // A coupon cancelled since the search, here or on another machine, is not again.
        if (const auto recusa = registrarCancelamento(app, venda)) return {false, *recusa};
        QStringList auditoria;
        for (const ItemCancelado& i : itens) {
            const std::optional<ProdutoCancelado> p = lerProdutoCancelado(db, i.cod_produto);
            if (!p) continue;
            db.exec(QStringLiteral("INSERT INTO MEDIACUSTO (COD_PRODUTO, DATA, AGORA, FORNECEDOR, "
                                   "PRECO, QUANTIDADE, qt_COMPRADA, qt_atual, NOTAFISCAL) "
                                   "VALUES (?, ?, ?, ?, ?, ?, ?, ?, '')"),
                    {p->cod_produto, ficha::textoData(agora.date()),
                     agora.time().toString(QStringLiteral("HH:mm:ss")), p->fornecedor,
                     i.preco_unitario.toDb(), arredondarQuantidade(i.quantidade),
                     arredondarQuantidade(i.quantidade),
                     arredondarQuantidade(i.quantidade + p->estoque_atual)});
            devolverItem(app, journal, venda, i, &auditoria);
            // One exit of the sale: rows alike in every column are one and the same, so all
            // are deleted and all but one written back.
            const QVariantList chave = {p->cod_produto, ficha::textoData(venda.data),
                                        i.preco_unitario.toDb(), arredondarQuantidade(i.quantidade),
                                        origem};
            const QString onde = QStringLiteral(
                "WHERE codigoproduto = ? AND data = ? AND precovenda = ? AND quantidade = ? "
                "AND origem = ?");
            QSqlQuery s =
                db.query(QStringLiteral("SELECT DESCRICAO, grupo, COALESCE(custo, 0), count(*) "
                                        "FROM SAIDAS ") +
                             onde +
                             QStringLiteral(" GROUP BY DESCRICAO, grupo, COALESCE(custo, 0) "
                                            "ORDER BY DESCRICAO, grupo"),
                         chave);
            if (proximaLinha(s)) {
                const QVariant descricao = s.value(0), grupo = s.value(1), custo = s.value(2);
                const int vezes = s.value(3).toInt();
                s.finish();
                db.exec(QStringLiteral("DELETE FROM SAIDAS ") + onde +
                            QStringLiteral(" AND COALESCE(DESCRICAO, '') = COALESCE(?, '') "
                                           "AND COALESCE(grupo, '') = COALESCE(?, '') "
                                           "AND COALESCE(custo, 0) = ?"),
                        chave + QVariantList{descricao, grupo, custo});
                for (int n = 1; n < vezes; ++n)
                    db.exec(QStringLiteral("INSERT INTO SAIDAS (codigoproduto, DESCRICAO, "
                                           "precovenda, grupo, quantidade, data, origem, custo) "
                                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                            {chave[0], descricao, chave[2], grupo, chave[3], chave[1], chave[4],
                             custo});
            }
            // The day's sales never go below nothing.
            const QVariantList dia = {p->cod_produto, ficha::textoData(venda.data)};
            db.exec(QStringLiteral("UPDATE DESEMPENHO SET QUANTIDADE = QUANTIDADE - ? "
                                   "WHERE COD_PRODUTO = ? AND DATA = ?"),
                    QVariantList{arredondarQuantidade(i.quantidade)} + dia);
            db.exec(QStringLiteral("DELETE FROM DESEMPENHO WHERE COD_PRODUTO = ? AND DATA = ? "
                                   "AND QUANTIDADE <= 0.0005"),
                    dia);
        }
        if (temMes && !apagarLogsLidos(mes, maquina, venda.data, lidas))
            return {false, mensagemOutraMaquina(), true};
        if (anual.isOpen()) {
            tAnual.emplace(anual);
            anual.exec(QStringLiteral("DELETE ") + QLatin1String(kLogsDoCupom),
                       {maquina, ficha::textoData(venda.data), venda.cupom.toLongLong()});
        }
        if (!auditoria.isEmpty() && !gravar_auditoria(app, auditoria))
            throw DbError(QStringLiteral("A auditoria não pôde ser gravada."));
        t.commit();
    } catch (const DbError& e) {
        return {false, QString::fromUtf8(e.what())};
    }
    // What the checkout appended since the read is kept, in the journal and in its copy.
    QByteArray acrescimo;
    if (!diario.confirmarRelendo(lido, &erro, &acrescimo) || !bk.acrescentar(acrescimo, &erro) ||
        !bk.confirmar(&erro))
        return {false, QStringLiteral("A devolução foi gravada, mas o diário do caixa não pôde "
                                      "ser alterado: ") +
                           erro};
    try {
        if (tMes) tMes->commit();
        if (tAnual) tAnual->commit();
    } catch (const DbError& e) {
        return {false, QStringLiteral("A devolução foi gravada e o cupom retirado do diário, mas "
                                      "as vendas do mês ou do resumo do ano não puderam ser "
                                      "alteradas: ") +
                           QString::fromUtf8(e.what())};
    }
    return {true, {}};
}

std::optional<QList<LinhaLogsTvl>> logsDoHorario(Database& mes, int caixa, const QDate& dia,
                                                 const QString& horaDe, const QString& horaAte,
                                                 QString* defeito) {
    // Both hours are taken as typed, at the minute's first second.
    const auto de = horaInicial(horaDe);
    const auto ate = horaInicial(horaAte);
    if (!de || !ate || horaDe.trimmed().size() != 5 || horaAte.trimmed().size() != 5)
        return std::nullopt;
    QList<LinhaLogsTvl> linhas;
    QSqlQuery q =
        mes.query(QLatin1String(kLogsDoHorario), {caixa, ficha::textoData(dia), *de, *ate});
    while (proximaLinha(q)) {
        const QString descricao = q.value(2).toString();
        // An item row is given back; a row of a tender or a total only closes a subtotal.
        if (!descricao.trimmed().isEmpty()) {
            QString d =
                defeitoNumeroArquivo(textoColunaLogs(q.value(4), 3),
                                     {QStringLiteral("quantidade"), TipoNumero::Quantidade});
            // The item cancelled at the checkout keeps its price and total with a minus sign.
            for (const int coluna : {3, 5})
                if (d.isEmpty())
                    d = defeitoNumeroArquivo(
                        textoColunaLogs(q.value(coluna), 4),
                        {coluna == 3 ? QStringLiteral("preço") : QStringLiteral("total"),
                         TipoNumero::Dinheiro, true});
            if (!d.isEmpty()) {
                *defeito = QStringLiteral("O arquivo %1, registro %2, traz %3: nada foi listado.")
                               .arg(QDir::toNativeSeparators(mes.path()), q.value(0).toString(), d);
                return std::nullopt;
            }
        }
        linhas << LinhaLogsTvl{
            q.value(0).toLongLong(),   q.value(6).toLongLong(),
            q.value(1).toString(),     descricao,
            Money::fromDb(q.value(3)), arredondarQuantidade(q.value(4).toDouble()),
            Money::fromDb(q.value(5))};
    }
    q.finish();
    // What the checkout undid is not a sale to give back: read with the whole coupon of the day,
    // as its cancellation may lie outside the hours.
    QSet<qlonglong> desfeitas;
    QList<LinhaLogsTvl> semCupom;
    QSet<qlonglong> cupons;
    for (const LinhaLogsTvl& l : linhas)
        if (l.cupom == 0)
            semCupom << l;
        else
            cupons.insert(l.cupom);
    desfeitasNoCaixa(semCupom, &desfeitas);
    for (const qlonglong cupom : cupons) {
        QList<LinhaLogsTvl> doCupom;
        QSqlQuery c =
            mes.query(QStringLiteral("SELECT ID, COALESCE(COD_PRODUTO, ''), DESCRICAO, "
                                     "PRECOVENDA, QUANTIDADE, TOTAL ") +
                          QLatin1String(kLogsDoCupom) + QStringLiteral(" ORDER BY HORA, ID"),
                      {caixa, ficha::textoData(dia), cupom});
        while (proximaLinha(c))
            doCupom << LinhaLogsTvl{
                c.value(0).toLongLong(),   cupom,
                c.value(1).toString(),     c.value(2).toString(),
                Money::fromDb(c.value(3)), arredondarQuantidade(c.value(4).toDouble()),
                Money::fromDb(c.value(5))};
        desfeitasNoCaixa(doCupom, &desfeitas);
    }
    QList<LinhaLogsTvl> vendidas;
    for (const LinhaLogsTvl& l : linhas)
        if (!desfeitas.contains(l.id)) vendidas << l;
    return vendidas;
}

ResultadoCancelamentoTvl cancelarLinhasTvl(App& app, const VendaCancelada& venda,
                                           const QList<LinhaLogsTvl>& linhas) {
    const QString mesLogs = caminhoMesLogs(app.paths(), mesAnoArquivo(venda.data));
    if (!QFile::exists(mesLogs)) return {false, QStringLiteral("SEM MOVIMENTO")};
    Database mes;
    QString erro;
    if (!abrirMesLogs(mes, mesLogs, &erro)) return {false, erro};
    Database anual;
    if (!abrirResumoDoDia(app.paths(), venda.data, anual, &erro)) return {false, erro};
    Database& db = app.mercado();
    try {
        AnexoMovimentacao journal(db, caminhoMovimentacao(app.paths()));
        // The month's rows go in a transaction of their own, open until the return is stored.
        Transaction tMes(mes);
        std::optional<Transaction> tAnual;
        Transaction t(db);
        // A row whose product is not registered has nothing to give back: recorded as given
        // back, it would block its coupon on the automatic tab.
        for (const LinhaLogsTvl& l : linhas)
            if (!lerProdutoCancelado(db, l.cod_produto.left(12)))
                return {false, QStringLiteral("O produto %1 %2 não está cadastrado: esta linha "
                                              "não volta ao estoque. Nada foi cancelado.")
                                   .arg(l.cod_produto.trimmed(), l.descricao.trimmed())};
        // Each row is given back once, whichever machine listed it, and none of a coupon the
        // automatic tab gave back.
        for (const LinhaLogsTvl& l : linhas) {
            VendaCancelada linha = venda;
            linha.registro = l.id;
            linha.cupom = l.cupom == 0 ? QString() : QString::number(l.cupom);
            if (const auto recusa = registrarCancelamento(app, linha)) return {false, *recusa};
        }
        QStringList auditoria;
        QList<LinhaLogsTvl> devolvidas;
        for (const LinhaLogsTvl& l : linhas) {
            const ItemCancelado item{
                l.cod_produto.left(12), l.quantidade, l.preco_venda, l.total, {}};
            if (devolverItem(app, journal, venda, item, &auditoria)) devolvidas << l;
        }
        if (!apagarLogsLidos(mes, venda.caixa.trimmed().toInt(), venda.data, devolvidas))
            return {false, mensagemOutraMaquina(), true};
        if (anual.isOpen()) {
            tAnual.emplace(anual);
            apagarDoResumo(anual, venda.caixa.trimmed().toInt(), venda.data, devolvidas);
        }
        if (!auditoria.isEmpty() && !gravar_auditoria(app, auditoria))
            throw DbError(QStringLiteral("A auditoria não pôde ser gravada."));
        t.commit();
        try {
            tMes.commit();
            if (tAnual) tAnual->commit();
        } catch (const DbError& e) {
            return {false, QStringLiteral("A devolução foi gravada, mas as vendas do mês ou do "
                                          "resumo do ano não puderam ser alteradas: ") +
                               QString::fromUtf8(e.what())};
        }
    } catch (const DbError& e) {
        return {false, QString::fromUtf8(e.what())};
    }
    return {true, {}};
}

} // namespace kv
