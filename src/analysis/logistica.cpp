#include "analysis/logistica.h"

#include "analysis/logs_mes.h"
#include "analysis/movimento_dados.h"
#include "common/periodo.h"
#include "platform/db.h"
#include "platform/money.h"
#include "platform/numero_digitado.h"
#include "platform/quantity.h"
#include "startup/utilities.h"

#include <QFileInfo>
#include <QSqlQuery>
#include <algorithm>
#include <cmath>

namespace kv {

namespace {

// A code as "000000000000" formats it: digits zero-filled, any other text as it is.
QString codigo12(const QString& codigo) {
    const QString t = codigo.trimmed();
    const bool digitos =
        !t.isEmpty() && std::all_of(t.begin(), t.end(), [](QChar c) { return c.isDigit(); });
    return digitos ? t.rightJustified(12, QLatin1Char('0')) : t;
}

// A number with `casas` decimals, halves rounded away from zero as the program's formats do.
QString fixo(double valor, int casas) {
    const double escala = std::pow(10.0, casas);
    return QString::number(std::round(valor * escala) / escala + 0.0, 'f', casas);
}

} // namespace

QString entradaProdutoLogistica(const QString& codigo, const QString& digito,
                                const QString& descricao) {
    return descricao.trimmed().leftJustified(31, QLatin1Char(' '), true) + QLatin1Char(' ') +
           (codigo.trimmed() + digito.trimmed()).rightJustified(13, QLatin1Char(' '));
}

qint64 contarProdutosLogistica(Database& db) {
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM PRODUTOS")).toLongLong();
}

QStringList produtosLogistica(Database& db, const std::function<void()>& aCadaProduto) {
    QStringList entradas;
    QSqlQuery q = db.stream(
        QStringLiteral("SELECT COD_PRODUTO, DIGITO, DESCRICAO FROM PRODUTOS ORDER BY COD_PRODUTO"));
    while (proximaLinha(q)) {
        entradas << entradaProdutoLogistica(q.value(0).toString(), q.value(1).toString(),
                                            q.value(2).toString());
        if (aCadaProduto) aCadaProduto();
    }
    // Sorted as a sorted list box sorts, the same on both engines whatever their collation.
    std::stable_sort(entradas.begin(), entradas.end(), [](const QString& a, const QString& b) {
        const int c = QString::compare(a, b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });
    entradas.prepend(kTodosLogistica);
    return entradas;
}

QString codigoDaEntradaLogistica(const QString& entrada) {
    if (entrada.trimmed().isEmpty() || entrada == kTodosLogistica) return {};
    return codigo12(entrada.mid(32, 12));
}

int procurarEntradaLogistica(const QStringList& entradas, const QString& texto) {
    const QString procurado = texto.toUpper();
    for (qsizetype i = 0; i < entradas.size(); ++i)
        if (entradas.at(i).toUpper().startsWith(procurado)) return int(i);
    return -1;
}

std::vector<QStringList> entradasLogistica(Database& db, const FiltroLogistica& f) {
    FiltroEntradas filtro;
    filtro.de = f.de;
    filtro.ate = f.ate;
    filtro.produto = f.produto;
    filtro.origem = f.motivo;
    const auto [sql, valores] = consultaEntradas(filtro);
    QSqlQuery q = db.stream(sql, valores);
    std::vector<QStringList> linhas;
    double soma = 0;
    while (proximaLinha(q)) {
        const double quantidade = arredondarQuantidade(q.value(6).toDouble());
        // A team count's line holds the whole stock counted, nothing that came in: it is listed
        // but stays out of the entries' total the average stock and turnover rest on.
        if (!linhaDeContagem(q.value(1).toString())) soma += quantidade;
        const QString dia = q.value(0).toString();
        linhas.push_back({dataNaTela(dia, dia), q.value(1).toString().trimmed(),
                          q.value(2).toString().trimmed(), q.value(3).toString().trimmed(),
                          q.value(4).toString().trimmed(), q.value(5).toString().trimmed(),
                          textoQuantidade(quantidade), Money::fromDb(q.value(7)).toString(2),
                          Money::fromDb(q.value(8)).toString(2)});
    }
    if (linhas.empty()) return linhas;
    QStringList total(kColunasEntradasLogistica, QString());
    total[6] = textoQuantidade(soma);
    linhas.push_back(QStringList(kColunasEntradasLogistica, QString()));
    linhas.push_back(total);
    return linhas;
}

std::pair<QString, QVariantList> consultaSaidasCheckouts(const FiltroLogistica& f, const QDate& de,
                                                         const QDate& ate) {
    QString condicao = QStringLiteral("DATA BETWEEN ? AND ?");
    QVariantList valores{de.toString(Qt::ISODate), ate.toString(Qt::ISODate)};
    if (!f.produto.isEmpty()) {
        condicao.prepend(QStringLiteral("COD_PRODUTO = ? AND "));
        valores.prepend(f.produto);
    }
    // Every operation code counts, as the checkouts wrote it, but the rows of a coupon cancelled
    // whole: its cancellation carries no product, only the coupon's number.
    condicao += QStringLiteral(
        " AND NOT EXISTS (SELECT 1 FROM LOGS C WHERE C.CODIGODAOPERACAO = 70 AND "
        "C.DATA = LOGS.DATA AND C.MAQUINA = LOGS.MAQUINA AND LOGS.numerodocupom > 0 AND "
        "C.numerodocupom = LOGS.numerodocupom AND "
        "instr(COALESCE(C.DESCRICAO, ''), 'CUPOM CANCELADO') > 0)");
    // A cancelled item's line (its price negative) carries the quantity as sold: it takes that
    // quantity back.
    const QString quantidade = QStringLiteral(
        "CASE WHEN PRECOVENDA < 0 AND QUANTIDADE > 0 THEN -QUANTIDADE ELSE QUANTIDADE END");
    const QString sql =
        f.juntar ? QStringLiteral("SELECT DATA, COD_PRODUTO, DESCRICAO, SUM(%2), "
                                  "PRECOVENDA, MAQUINA FROM LOGS WHERE %1 GROUP BY COD_PRODUTO, "
                                  "CODIGODAOPERACAO, DATA, DESCRICAO, PRECOVENDA, MAQUINA "
                                  "ORDER BY DATA, DESCRICAO, COD_PRODUTO, MAQUINA")
                       .arg(condicao, quantidade)
                 : QStringLiteral("SELECT DATA, COD_PRODUTO, DESCRICAO, %2, PRECOVENDA, "
                                  "MAQUINA FROM LOGS WHERE %1 ORDER BY DATA, DESCRICAO, ID")
                       .arg(condicao, quantidade);
    return {sql, valores};
}

std::vector<QStringList> saidasCheckouts(const Paths& paths, const FiltroLogistica& f) {
    std::vector<QStringList> linhas;
    if (!f.de.isValid() || !f.ate.isValid() || f.ate < f.de) return linhas;
    // Each month of the period from its own file, for the days of the period in that month.
    for (QDate mes(f.de.year(), f.de.month(), 1); mes <= f.ate; mes = mes.addMonths(1)) {
        const QString caminho = caminhoMesLogs(paths, mesAnoArquivo(mes));
        if (!QFileInfo(caminho).isFile()) continue;
        Database db;
        QString erro;
        if (!abrirMesLogs(db, caminho, &erro)) throw DbError(erro);
        const QDate de = std::max(f.de, mes);
        const QDate ate = std::min(f.ate, mes.addMonths(1).addDays(-1));
        const auto [sql, valores] = consultaSaidasCheckouts(f, de, ate);
        QSqlQuery q = db.stream(sql, valores);
        while (proximaLinha(q)) {
            const QString dia = q.value(0).toString();
            linhas.push_back(
                {dataNaTela(dia, dia), codigo12(q.value(1).toString()),
                 q.value(2).toString().trimmed(), textoQuantidade(q.value(3).toDouble()),
                 Money::fromDb(q.value(4)).toString(2),
                 QStringLiteral("MAQ.%1").arg(q.value(5).toInt(), 2, 10, QLatin1Char('0'))});
        }
    }
    return linhas;
}

void recalculosaida(std::vector<QStringList>& saidas) {
    double soma = 0;
    for (const QStringList& l : saidas)
        soma += valorNumerico(l.value(3));
    QStringList total(kColunasSaidasLogistica, QString());
    total[3] = textoQuantidade(soma);
    saidas.push_back(QStringList(kColunasSaidasLogistica, QString()));
    saidas.push_back(total);
}

int diasComSaidas(const std::vector<QStringList>& saidas) {
    int dias = 0;
    QString anterior;
    double doDia = 0;
    const auto fechar = [&] {
        if (!anterior.isEmpty() && arredondarQuantidade(doDia) != 0) ++dias;
    };
    for (const QStringList& l : saidas) {
        if (l.value(0) != anterior) {
            fechar();
            anterior = l.value(0);
            doDia = 0;
        }
        doDia += valorNumerico(l.value(3));
    }
    fechar();
    return dias;
}

FigurasLogistica figurasLogistica(double entradas, double consumo, int dias) {
    FigurasLogistica f;
    f.estoque_medio_mensal = fixo(entradas / 30, 3);
    f.totaldoconsumonoperiodo = fixo(consumo, 3);
    f.numero_de_dias = QString::number(dias);
    f.consumo_medio_mensal = fixo(consumo / 30, 3);
    f.consumo_medio_no_periodo = fixo(dias > 0 ? consumo / dias : 0, 3);
    const double giro =
        entradas > 0 ? valorNumerico(f.totaldoconsumonoperiodo) / (entradas / 30) : 0;
    f.giro_do_produto = fixo(giro, 2);
    const double giroMostrado = valorNumerico(f.giro_do_produto);
    // Without turnover the stock does not run out: no duration to show.
    if (giroMostrado > 0) f.tempo_de_duracao = fixo(dias / giroMostrado, 2);
    return f;
}

QString estoquePorPrazo(const QString& consumoMensalMostrado, const QString& dias,
                        const QString& campo) {
    const NumeroDigitado n = lerNumeroDigitado(dias, {campo, TipoNumero::Contagem, false, true});
    if (!n.ok()) return n.erro;
    return fixo(valorNumerico(consumoMensalMostrado) * n.valor, 2);
}

} // namespace kv
