#include "analysis/listagem_logs.h"

#include "platform/db.h"
#include "platform/grid_model.h"
#include "platform/quantity.h"

#include <QSqlQuery>
#include <algorithm>
#include <cmath>

namespace kv {

namespace {

// The columns of `consultaListagem`'s statement, in its order.
enum Campo {
    cMaquina = 1,
    cData,
    cHora,
    cCodigo,
    cDescricao,
    cUnidade,
    cFornecedor,
    cGrupo,
    cPrecoCompra,
    cPrecoVenda,
    cQuantidade,
    cTotal,
    cValorRecebido,
    cOperacao,
};

// Background and text colour of a row kind, palette numbers.
struct Cores {
    int fundo = -1;
    int texto = -1;
};

// The tender words the listing names and colours.
Cores coresDaPalavra(const QString& palavra) {
    if (palavra == QLatin1String("DINHEIRO")) return {2, 15};
    if (palavra == QLatin1String("CANCELADO")) return {3, 15};
    if (palavra == QLatin1String("VASILHAME")) return {8, 0};
    if (palavra == QStringLiteral("CARTÃO")) return {5, 15};
    if (palavra == QLatin1String("CHEQUE")) return {1, 15};
    if (palavra == QLatin1String("TICKET")) return {14, 0};
    return {};
}

QString nomeDoTender(int operacao) {
    switch (operacao) {
    case 51:
        return QStringLiteral("VALE");
    case 54:
        return QStringLiteral("DINHEIRO");
    case 55:
        return QStringLiteral("CHEQUE");
    case 56:
        return QStringLiteral("VASILHAME");
    case 57:
        return QStringLiteral("TICKET");
    case 58:
        return QStringLiteral("CARTÃO");
    default:
        return {};
    }
}

// "YYYY-MM-DD" as "DD/MM/YYYY".
QString dataMostrada(const QString& iso) {
    if (iso.size() < 10) return iso;
    return iso.mid(8, 2) + QLatin1Char('/') + iso.mid(5, 2) + QLatin1Char('/') + iso.left(4);
}

QString codigoMostrado(const QString& codigo) {
    const QString c = codigo.trimmed();
    return c.isEmpty() ? c : c.rightJustified(12, QLatin1Char('0'));
}

double arredondar(double valor, int casas) {
    const double escala = std::pow(10.0, casas);
    return std::round(valor * escala) / escala + 0.0;
}

} // namespace

QColor corPaleta(int n) {
    static const QColor paleta[16] = {
        QColor(0, 0, 0),       QColor(0, 0, 128),   QColor(0, 128, 0),   QColor(0, 128, 128),
        QColor(128, 0, 0),     QColor(128, 0, 128), QColor(128, 128, 0), QColor(192, 192, 192),
        QColor(128, 128, 128), QColor(0, 0, 255),   QColor(0, 255, 0),   QColor(0, 255, 255),
        QColor(255, 0, 0),     QColor(255, 0, 255), QColor(255, 255, 0), QColor(255, 255, 255)};
    return n >= 0 && n < 16 ? paleta[n] : QColor();
}

QStringList textosResumo(const ResumoListagem& r) {
    const Money custo = r.custo();
    const QString percentual =
        custo == Money() ? QStringLiteral("0.00")
                         : QString::number(arredondar((r.total - custo).toDoubleForRatio() * 100 /
                                                          custo.toDoubleForRatio(),
                                                      2),
                                           'f', 2);
    return {r.cartao.toString(), r.ticket.toString(),     r.cheque.toString(),
            r.outros.toString(), r.dinheiro.toString(),   r.total.toString(),
            percentual,          r.cancelados.toString(), r.lucro.toString(),
            custo.toString()};
}

ResumoListagem listarLogs(Database& mes, const ConsultaLogs& consulta, GridModel& grade,
                          int maxLinhas) {
    ResumoListagem r;
    grade.clear();
    grade.setMaxRows(0);
    if (grade.maxCols() < kTitulosListagem.size()) grade.setMaxCols(int(kTitulosListagem.size()));
    QSqlQuery q = mes.stream(consulta.sql, consulta.valores);
    int linha = 0;
    int capacidade = 0;
    while (q.next()) {
        ++r.linhas;
        const int operacao = q.value(cOperacao).toInt();
        if (operacao == 50) continue;
        const Money preco = Money::fromDb(q.value(cPrecoVenda));
        Money custo = Money::fromDb(q.value(cPrecoCompra));
        const double quantidade = arredondarQuantidade(q.value(cQuantidade).toDouble());
        const Money recebido = Money::fromDb(q.value(cValorRecebido));
        const QString descricao = q.value(cDescricao).toString().trimmed();

        QString custoMostrado = custo.toString();
        QString quantidadeMostrada = textoQuantidade(quantidade);
        QString valor, totalLinha, nome;
        Cores cores;
        bool cancelado = false;
        switch (operacao) {
        case 62: {
            // No cost known: the sale price stands for it, so the margin is nothing.
            if (custo == Money()) {
                custoMostrado = preco.toString();
                custo = preco < Money() ? Money() - preco : preco;
            }
            const Money absoluto = preco < Money() ? Money() - preco : preco;
            Money margem = absoluto - custo;
            if (preco < Money()) margem = Money() - margem;
            const Money margemAbsoluta = margem < Money() ? Money() - margem : margem;
            if (preco > Money())
                r.lucro += margem.times(quantidade);
            else
                r.lucro -= margemAbsoluta.times(quantidade);
            const double figura =
                custo == Money()
                    ? 0.0
                    : arredondar(
                          quantidade * 100 *
                              arredondar(margem.toDoubleForRatio() / custo.toDoubleForRatio(), 4),
                          2);
            const Money valorItem = preco.times(quantidade).rounded(2);
            valor = valorItem.toString();
            r.total += valorItem;
            if (preco < Money()) {
                cancelado = true;
                r.cancelados += Money() - valorItem;
                nome = QStringLiteral("CANCELADO");
                cores = coresDaPalavra(nome);
            } else {
                nome = QString::number(figura, 'f', 2);
                if (figura < 0) cores = {4, 15};
            }
            break;
        }
        case 52:
        case 53:
            break;
        case 70:
            quantidadeMostrada.clear();
            totalLinha = preco.toString();
            nome = QStringLiteral("CANCELADO");
            cores = coresDaPalavra(nome);
            break;
        case 51:
        case 54:
        case 55:
        case 56:
        case 57:
        case 58:
            nome = nomeDoTender(operacao);
            totalLinha = recebido.toString();
            cores = coresDaPalavra(nome);
            if (operacao == 51) quantidadeMostrada = QStringLiteral("0");
            if (operacao == 54) quantidadeMostrada.clear();
            switch (operacao) {
            case 51:
                r.vale += recebido;
                break;
            case 54:
                r.dinheiro += recebido;
                break;
            case 55:
                r.cheque += recebido;
                break;
            case 56:
                r.outros += recebido;
                break;
            case 57:
                r.ticket += recebido;
                break;
            default:
                r.cartao += recebido;
                break;
            }
            break;
        default:
            // Other events named by their description take that tender's colour.
            if (coresDaPalavra(descricao).fundo >= 0) {
                nome = descricao;
                cores = coresDaPalavra(descricao);
            }
            break;
        }

        if (linha >= maxLinhas) {
            ++r.naoListadas;
            continue;
        }
        ++linha;
        if (linha > capacidade) {
            capacidade = std::min(maxLinhas, capacidade * 2 + 4096);
            grade.setMaxRows(capacidade);
        }
        grade.setRowTexts(
            linha, {q.value(cMaquina).toString(), dataMostrada(q.value(cData).toString()),
                    q.value(cHora).toString().left(5), codigoMostrado(q.value(cCodigo).toString()),
                    descricao, q.value(cFornecedor).toString().trimmed(),
                    q.value(cGrupo).toString().trimmed(), custoMostrado, preco.toString(),
                    quantidadeMostrada, valor, totalLinha, nome});
        if (cores.fundo >= 0) {
            grade.setRowBackColor(linha, corPaleta(cores.fundo));
            grade.setRowForeColor(linha, corPaleta(cores.texto));
        }
        if (cancelado && linha > 1) grade.setText(linha - 1, 14, QStringLiteral("CANCELADO"));
    }
    grade.setMaxRows(linha);
    return r;
}

TotaisGrupos totaisPorGrupo(Database& mes, const ConsultaLogs& consulta) {
    TotaisGrupos t;
    QSqlQuery q = mes.query(
        QStringLiteral("SELECT COALESCE(TRIM(GRUPO), ''), CAST(SUM(TOTAL) AS BIGINT) FROM LOGS "
                       "WHERE ") +
            consulta.condicao +
            QStringLiteral(" AND CODIGODAOPERACAO = 62 GROUP BY COALESCE(TRIM(GRUPO), '') "
                           "ORDER BY 2 DESC, 1"),
        consulta.valores);
    while (q.next()) {
        const QString grupo = q.value(0).toString();
        const Money total = Money::fromDb(q.value(1));
        if (grupo.isEmpty())
            t.semCodigo += total;
        else
            t.grupos.append({grupo, total});
        t.total += total;
    }
    return t;
}

} // namespace kv
