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

// The coupon number after "NUM_CUPOM=" of an item line; nothing for other lines.
std::optional<QByteArray> cupomDaLinha(const QByteArray& linha, bool tambem017) {
    if (!linha.startsWith("062") && !(tambem017 && linha.startsWith("017"))) return std::nullopt;
    const QByteArray marca("#09NUM_CUPOM=");
    const qsizetype i = linha.indexOf(marca);
    if (i < 0) return std::nullopt;
    return linha.mid(i + marca.size());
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
    const QByteArray numero = cupom.toLatin1();
    for (const QByteArray& l : linhasTvl(diario)) {
        const QByteArray linha = semQuebra(l);
        if (cupomDaLinha(linha, true) != numero) continue;
        const qsizetype fimCodigo = linha.indexOf("#02");
        if (fimCodigo < 9) continue;
        const QByteArray codigo = linha.mid(7, fimCodigo - 7);
        ItemCupomDiario i;
        i.cod_produto = QString::fromLatin1(codigo.chopped(1)).rightJustified(12, QLatin1Char('0'));
        QSqlQuery q =
            db.query(QStringLiteral("SELECT DESCRICAO, DIGITO FROM PRODUTOS WHERE COD_PRODUTO = ?"),
                     {i.cod_produto});
        if (!q.next()) continue;
        i.descricao = q.value(0).toString();
        i.digito = q.value(1).toString();
        i.preco_unitario = Money::readNumber(QString::fromLatin1(campoTvl(linha, "#02")));
        i.quantidade =
            arredondarQuantidade(valorNumerico(QString::fromLatin1(campoTvl(linha, "#03"))));
        i.total = Money::readNumber(QString::fromLatin1(campoTvl(linha, "#06")));
        itens << i;
    }
    return itens;
}

std::optional<QString> defeitoCupomTvl(const QByteArray& diario, const QString& cupom,
                                       const QString& arquivo) {
    const QByteArray numero = cupom.toLatin1();
    const double limite = limiteDigitado(TipoNumero::Dinheiro).toDoubleForRatio();
    double soma = 0;
    int numeroLinha = 0;
    for (const QByteArray& l : linhasTvl(diario)) {
        ++numeroLinha;
        const QByteArray linha = semQuebra(l);
        if (cupomDaLinha(linha, true) != numero) continue;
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
        if (!defeito.isEmpty())
            return QStringLiteral("O diário %1, linha %2, traz %3: o cupom não foi listado.")
                .arg(QDir::toNativeSeparators(arquivo), QString::number(numeroLinha), defeito);
    }
    return std::nullopt;
}

QByteArray diarioSemCupom(const QByteArray& diario, const QString& cupom) {
    const QByteArray numero = cupom.toLatin1();
    QByteArray resto;
    bool naSequencia = false;
    int aPular = 0;
    for (const QByteArray& l : linhasTvl(diario)) {
        if (cupomDaLinha(semQuebra(l), false) == numero) {
            naSequencia = true;
            continue;
        }
        if (naSequencia) {
            naSequencia = false;
            aPular = 3;
        }
        if (aPular > 0) {
            --aPular;
            continue;
        }
        resto += l;
    }
    return resto;
}

ResultadoCancelamentoTvl cancelarCupomTvl(App& app, const VendaCancelada& venda,
                                          const QList<ItemCancelado>& itens) {
    Database& db = app.mercado();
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
    // The coupon's rows of the month as they are now: what the cancellation takes out.
    QList<LinhaLogsTvl> lidas;
    try {
        if (temMes) {
            QSqlQuery q =
                mes.query(QStringLiteral("SELECT ID, COALESCE(COD_PRODUTO, '') ") +
                              QLatin1String(kLogsDoCupom),
                          {maquina, ficha::textoData(venda.data), venda.cupom.toLongLong()});
            while (q.next()) {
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

    const bool devolve = app.item(18).trimmed().toUpper() == QLatin1String("S");
    const QString origem =
        QStringLiteral("PDV%1").arg(venda.caixa.trimmed().toInt(), 3, 10, QLatin1Char('0'));
    const QDateTime agora = app.clock().now();
    // The month's rows go in a transaction of their own, open until the return is stored: their
    // deletion is checked with it and kept only with it.
    std::optional<Transaction> tMes;
    try {
        AnexoMovimentacao journal(db, caminhoMovimentacao(app.paths()));
        if (temMes) tMes.emplace(mes);
        Transaction t(db);
        // A coupon cancelled since the search, here or on another machine, is not again.
        if (const auto recusa = registrarCancelamento(app, venda)) return {false, *recusa};
        QStringList auditoria;
        for (const ItemCancelado& i : devolve ? itens : QList<ItemCancelado>()) {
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
            if (s.next()) {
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
    if (!tMes) return {true, {}};
    try {
        tMes->commit();
    } catch (const DbError& e) {
        return {false, QStringLiteral("A devolução foi gravada e o cupom retirado do diário, mas "
                                      "as vendas do mês não puderam ser alteradas: ") +
                           QString::fromUtf8(e.what())};
    }
    return {true, {}};
}

std::optional<QList<LinhaLogsTvl>> logsDoHorario(Database& mes, int caixa, const QDate& dia,
                                                 const QString& horaDe, const QString& horaAte,
                                                 QString* defeito) {
    const auto de = horaInicial(horaDe);
    const auto ate = horaFinal(horaAte);
    if (!de || !ate || horaDe.trimmed().size() != 5 || horaAte.trimmed().size() != 5)
        return std::nullopt;
    QList<LinhaLogsTvl> linhas;
    QSqlQuery q =
        mes.query(QLatin1String(kLogsDoHorario), {caixa, ficha::textoData(dia), *de, *ate});
    while (q.next()) {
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
    return linhas;
}

ResultadoCancelamentoTvl cancelarLinhasTvl(App& app, const VendaCancelada& venda,
                                           const QList<LinhaLogsTvl>& linhas) {
    const QString mesLogs = caminhoMesLogs(app.paths(), mesAnoArquivo(venda.data));
    if (!QFile::exists(mesLogs)) return {false, QStringLiteral("SEM MOVIMENTO")};
    Database mes;
    QString erro;
    if (!abrirMesLogs(mes, mesLogs, &erro)) return {false, erro};
    Database& db = app.mercado();
    try {
        AnexoMovimentacao journal(db, caminhoMovimentacao(app.paths()));
        // The month's rows go in a transaction of their own, open until the return is stored.
        Transaction tMes(mes);
        Transaction t(db);
        // Each coupon is given back once, on this tab or the automatic one, whichever machine
        // listed it; a row without a coupon by itself.
        QSet<qlonglong> cupons;
        for (const LinhaLogsTvl& l : linhas) {
            VendaCancelada linha = venda;
            if (l.cupom == 0)
                linha.registro = l.id;
            else if (!cupons.contains(l.cupom))
                linha.cupom = QString::number(l.cupom);
            else
                continue;
            cupons.insert(l.cupom);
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
        if (!auditoria.isEmpty() && !gravar_auditoria(app, auditoria))
            throw DbError(QStringLiteral("A auditoria não pôde ser gravada."));
        t.commit();
        try {
            tMes.commit();
        } catch (const DbError& e) {
            return {false, QStringLiteral("A devolução foi gravada, mas as vendas do mês não "
                                          "puderam ser alteradas: ") +
                               QString::fromUtf8(e.what())};
        }
    } catch (const DbError& e) {
        return {false, QString::fromUtf8(e.what())};
    }
    return {true, {}};
}

} // namespace kv
