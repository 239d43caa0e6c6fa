#include "analysis/resumo_sem_cupons.h"

#include "platform/db.h"

#include <QSqlQuery>
#include <algorithm>

namespace kv {

namespace {

// The selection of both summaries: period, hours, checkout and, for the newer one, the group;
// neither is restricted by products or seasons.
std::optional<ConsultaLogs> selecao(FiltroLogs filtro) {
    filtro.produtos.clear();
    filtro.sazonalidades.clear();
    return consultaListagem(filtro);
}

// The sale totals (code 99), which less the cancelled coupons are the sales: what the coupon
// listing shows, whatever change the cash tenders include.
constexpr int kCodigoTotalVenda = 99;

// The older summary's selection: no group applies.
FiltroLogs semSetor(FiltroLogs filtro) {
    filtro.setor = FiltroLogs::Setor::Todos;
    return filtro;
}

// "CODIGODAOPERACAO IN (...)" with the codes as bound values: the index on the code reads each
// code's rows in turn, already grouped.
QString somaPorCodigo(const ConsultaLogs& selecao, const QList<int>& codigos, QVariantList& valores,
                      const QString& colunas) {
    QStringList marcas;
    for (const int c : codigos) {
        marcas << QStringLiteral("?");
        valores << c;
    }
    return QStringLiteral("SELECT CODIGODAOPERACAO, %1 FROM LOGS WHERE %2 AND CODIGODAOPERACAO "
                          "IN (%3) GROUP BY CODIGODAOPERACAO")
        .arg(colunas, selecao.condicao, marcas.join(QStringLiteral(", ")));
}

Money cuponsCancelados(Database& mes, const FiltroLogs& filtro) {
    const auto c = consultaCuponsCancelados(filtro);
    return c ? Money::fromDb(mes.scalar(c->sql, c->valores)) : Money();
}

} // namespace

std::optional<ConsultaLogs> consultaCuponsCancelados(const FiltroLogs& filtro) {
    auto c = selecao(filtro);
    if (!c) return std::nullopt;
    // The item and cancellation rows' index holds the description: the few cancellations are
    // read from it alone.
    c->sql =
        QStringLiteral("SELECT CAST(COALESCE(SUM(ABS(TOTAL)), 0) AS BIGINT) FROM LOGS WHERE ") +
        c->condicao + QStringLiteral(" AND CODIGODAOPERACAO = 70 AND DESCRICAO = ?");
    c->valores << QStringLiteral("CUPOM CANCELADO");
    return c;
}

std::optional<ConsultaLogs> consultaResumoSemCupons(const FiltroLogs& filtro) {
    auto c = selecao(semSetor(filtro));
    if (!c) return std::nullopt;
    c->sql = somaPorCodigo(*c, {54, 55, 56, 57, 58, 70, kCodigoTotalVenda}, c->valores,
                           QStringLiteral("CAST(SUM(VALORRECEBIDO) AS BIGINT)"));
    return c;
}

ResumoTenders resumoSemCupons(Database& mes, const FiltroLogs& filtro) {
    ResumoTenders r;
    const auto c = consultaResumoSemCupons(filtro);
    if (!c) return r;
    Money cancelado;
    Money vendas = -cuponsCancelados(mes, semSetor(filtro));
    QSqlQuery q = mes.query(c->sql, c->valores);
    while (proximaLinha(q)) {
        const Money soma = Money::fromDb(q.value(1));
        switch (q.value(0).toInt()) {
        case 58:
            r.cartao = soma;
            break;
        case 57:
            r.ticket = soma;
            break;
        case 55:
            r.cheque = soma;
            break;
        case 56:
            r.outros = soma;
            break;
        case 54:
            r.dinheiro = soma;
            break;
        case 70:
            cancelado = soma;
            break;
        case kCodigoTotalVenda:
            vendas += soma;
            break;
        default:
            break;
        }
    }
    r.dinheiro -= cancelado.abs();
    r.total = vendas;
    return r;
}

ResumoTenders& operator+=(ResumoTenders& soma, const ResumoTenders& mes) {
    soma.cartao += mes.cartao;
    soma.ticket += mes.ticket;
    soma.cheque += mes.cheque;
    soma.outros += mes.outros;
    soma.dinheiro += mes.dinheiro;
    soma.total += mes.total;
    return soma;
}

ResumoModalidades& operator+=(ResumoModalidades& soma, const ResumoModalidades& mes) {
    soma.linhas += mes.linhas;
    soma.modalidades.resize(std::max(soma.modalidades.size(), mes.modalidades.size()));
    for (qsizetype i = 0; i < mes.modalidades.size(); ++i)
        soma.modalidades[i] += mes.modalidades[i];
    soma.dinheiro += mes.dinheiro;
    soma.total += mes.total;
    soma.itensCancelados += mes.itensCancelados;
    return soma;
}

std::optional<ConsultasModalidades> consultaResumoModalidades(const FiltroLogs& filtro,
                                                              int modalidades) {
    const auto c = selecao(filtro);
    if (!c) return std::nullopt;
    ConsultasModalidades r;
    QList<int> codigos;
    for (int n = 1; n <= modalidades + 1; ++n)
        codigos << n;
    codigos << 70 << kCodigoTotalVenda;
    r.valoresSomas = c->valores;
    r.somas = somaPorCodigo(
        *c, codigos, r.valoresSomas,
        QStringLiteral("CAST(SUM(VALORRECEBIDO) AS BIGINT), CAST(SUM(ABS(TOTAL)) AS BIGINT)"));
    r.contagem = QStringLiteral("SELECT COUNT(*) FROM LOGS WHERE ") + c->condicao;
    r.valoresContagem = c->valores;
    return r;
}

ResumoModalidades resumoModalidades(Database& mes, const FiltroLogs& filtro, int modalidades) {
    ResumoModalidades r;
    const int k = qMax(modalidades, 0);
    r.modalidades.resize(k);
    const auto c = consultaResumoModalidades(filtro, k);
    if (!c) return r;
    r.linhas = mes.scalar(c->contagem, c->valoresContagem).toLongLong();
    // A coupon cancelled whole sold nothing, gave its cash back and is no item cancelled: its
    // cancellation comes off all three, as the older format takes it off the cash.
    const Money anulados = cuponsCancelados(mes, filtro);
    r.total = -anulados;
    r.dinheiro = -anulados;
    r.itensCancelados = -anulados;
    QSqlQuery q = mes.query(c->somas, c->valoresSomas);
    while (proximaLinha(q)) {
        const int codigo = q.value(0).toInt();
        if (codigo == 70)
            r.itensCancelados += Money::fromDb(q.value(2));
        else if (codigo == kCodigoTotalVenda)
            r.total += Money::fromDb(q.value(1));
        else if (codigo == k + 1)
            r.dinheiro += Money::fromDb(q.value(1));
        else if (codigo >= 1 && codigo <= k)
            r.modalidades[codigo - 1] += Money::fromDb(q.value(1));
    }
    return r;
}

} // namespace kv
