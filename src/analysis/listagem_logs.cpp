#include "analysis/listagem_logs.h"

#include "common/periodo.h"
#include "platform/db.h"
#include "platform/grid_model.h"
#include "platform/quantity.h"

#include <QSet>
#include <QSqlQuery>
#include <algorithm>
#include <cmath>
#include <tuple>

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
    cCupom,
};

// The cells of `grid1`, 0-based.
enum Coluna {
    gCusto = 7,
    gQuantidade = 9,
    gValor = 10,
    gTotal = 11,
    gTexto = 12,
    gCupom = 13,
};

const QString kCancelado = QStringLiteral("CANCELADO");
const QString kTotalVenda = QStringLiteral("TOTAL VENDA");
const QString kCupomCancelado = QStringLiteral("CUPOM CANCELADO");
const QString kCupomCanc = QStringLiteral("CUPOM CANC.");
const QString kSacola = QStringLiteral("SACOLA CLIENTE");

// The colours a row named by one of the listing's words takes: background and text.
std::pair<QColor, QColor> coresDaPalavra(const QString& palavra) {
    static const struct {
        QString palavra;
        int fundo, texto;
    } cores[] = {{QStringLiteral("DINHEIRO"), 2, 15}, {QStringLiteral("CANCELADO"), 3, 15},
                 {QStringLiteral("VASILHAME"), 8, 0}, {QStringLiteral("OUTROS"), 8, 0},
                 {QStringLiteral("CARTÃO"), 5, 15},   {QStringLiteral("CHEQUE"), 1, 15},
                 {QStringLiteral("TICKET"), 14, 0},   {QStringLiteral("TOTAL VENDA"), 10, 0}};
    for (const auto& c : cores)
        if (palavra == c.palavra) return {corPaleta(c.fundo), corPaleta(c.texto)};
    return {};
}

// The name of a tender of the older codes.
QString nomeDoTender(int operacao, const RegrasListagem& regras) {
    switch (operacao) {
    case 54:
        return QStringLiteral("DINHEIRO");
    case 55:
        return QStringLiteral("CHEQUE");
    case 56:
        return QString::fromLatin1(regras.vasilhame);
    case 57:
        return QStringLiteral("TICKET");
    case 58:
        return QStringLiteral("CARTÃO");
    default:
        return {};
    }
}

// A product code in twelve digits; a code that is no number stays as written.
QString codigoMostrado(const QString& codigo) {
    const QString c = codigo.trimmed();
    const bool numero =
        !c.isEmpty() && std::all_of(c.begin(), c.end(), [](QChar ch) { return ch.isDigit(); });
    return numero ? c.rightJustified(12, QLatin1Char('0')) : c;
}

// margem / custo held to four decimals, as a money quotient; the cost is never zero here.
Money quociente(Money margem, Money custo) {
    const long double q = static_cast<long double>(margem.units()) / custo.units();
    return Money::fromUnits(std::llround(q * 10000));
}

// A ratio shown in "0.00"; a zero divisor shows 0.00.
QString razao(Money dividendo, Money divisor, double escala = 1) {
    if (divisor.isZero()) return QStringLiteral("0.00");
    const double r = dividendo.toDoubleForRatio() * escala / divisor.toDoubleForRatio();
    return QString::number(std::round(r * 100) / 100 + 0.0, 'f', 2);
}

QString ouVazio(const std::optional<Money>& valor) {
    return valor ? valor->toString() : QString();
}

// The share of a group in the total, in percent with two decimals; 0 when the total is.
QString participacao(Money valor, Money total) {
    if (total.isZero()) return QStringLiteral("0");
    return QString::number(valor.toDoubleForRatio() * 100 / total.toDoubleForRatio(), 'f', 2);
}

// In the order of MembroListagem.
const RegrasListagem kRegras[] = {
    {"00:00", true, 100, false, false, false, false, "VASILHAME"},
    {"00:00", true, 100, false, false, false, false, "OUTROS"},
    {"00:01", false, 1, true, true, true, false, "OUTROS"},
    {"00:01", false, 1, true, true, false, true, "OUTROS"},
    {"00:01", false, 1, true, false, true, false, "OUTROS"},
};

// The words that name and colour a row of the listing.
bool ePalavra(const QString& texto, const RegrasListagem& regras) {
    static const QString palavras[] = {QStringLiteral("DINHEIRO"), kCancelado,
                                       QStringLiteral("CARTÃO"), QStringLiteral("CHEQUE"),
                                       QStringLiteral("TICKET")};
    return std::find(std::begin(palavras), std::end(palavras), texto) != std::end(palavras) ||
           texto == QLatin1String(regras.vasilhame) || (regras.cupons && texto == kTotalVenda);
}

// A coupon of one checkout and day.
struct CupomDoDia {
    int maquina = 0;
    QString dia;
    int numero = 0;
    bool operator==(const CupomDoDia&) const = default;
};
size_t qHash(const CupomDoDia& c, size_t semente = 0) {
    return qHashMulti(semente, c.maquina, c.dia, c.numero);
}

// Every coupon of the month file cancelled whole that names its number.
QSet<CupomDoDia> cuponsAnulados(Database& mes) {
    QSet<CupomDoDia> cupons;
    QSqlQuery q = mes.stream(sqlCuponsAnulados(), {kCupomCancelado});
    while (proximaLinha(q))
        cupons.insert({q.value(0).toInt(), q.value(1).toString(), q.value(2).toInt()});
    return cupons;
}

// The suite's tender pass over a row's name: the first word it holds decides the sum.
void somarTender(ResumoListagem& r, bool modalidades, const QString& texto, Money valor,
                 Money recebido) {
    const auto somar = [](std::optional<Money>& soma, Money v) {
        soma = soma.value_or(Money()) + v;
    };
    if (texto.contains(kCancelado)) {
        // A cancelled line counts once, by its amount.
        somar(r.cancelados, valor.abs());
        return;
    }
    if (modalidades) return; // the modalities were summed as they were listed
    static const std::pair<QString, int> palavras[] = {{kCupomCanc, 4},
                                                       {QStringLiteral("DINHEIRO"), 4},
                                                       {QStringLiteral("CHEQUE"), 2},
                                                       {QStringLiteral("OUTROS"), 3},
                                                       {QStringLiteral("CARTÃO"), 0},
                                                       {QStringLiteral("VALE"), -1},
                                                       {QStringLiteral("TICKET"), 1}};
    for (const auto& [palavra, coluna] : palavras)
        if (texto.contains(palavra)) {
            if (coluna >= 0) somar(r.tenders[size_t(coluna)], recebido);
            return;
        }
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

QColor corModalidade(int n) {
    static const QColor tabela[12] = {
        QColor(192, 255, 255), QColor(192, 255, 192), QColor(255, 255, 192), QColor(255, 224, 192),
        QColor(255, 128, 128), QColor(128, 255, 255), QColor(128, 255, 128), QColor(255, 255, 128),
        QColor(255, 192, 128), QColor(192, 192, 192), QColor(0, 192, 192),   QColor(255, 192, 255)};
    return n >= 1 && n <= 12 ? tabela[n - 1] : QColor();
}

QString sqlCuponsAnulados() {
    return QStringLiteral("SELECT MAQUINA, DATA, numerodocupom FROM LOGS WHERE "
                          "CODIGODAOPERACAO = 70 AND DESCRICAO = ? AND numerodocupom > 0");
}

const RegrasListagem& regrasListagem(MembroListagem membro) {
    return kRegras[static_cast<int>(membro)];
}

ResumoListagem listarLogs(Database& mes, const ConsultaLogs& consulta, MembroListagem membro,
                          const CriteriosListagem& criterios, GridModel& grade,
                          const QStringList& modalidades) {
    const RegrasListagem& regras = regrasListagem(membro);
    const bool semNomes = regras.cupons && criterios.filtrado();
    const int nModalidades = regras.modalidades ? int(modalidades.size()) : 0;
    ResumoListagem r;
    r.modalidades.resize(nModalidades);
    grade.clear();
    grade.setMaxRows(0);
    if (grade.maxCols() < kTitulosListagem.size()) grade.setMaxCols(int(kTitulosListagem.size()));

    QStringList celulas(kTitulosListagem.size());
    // The suite's coupons cancelled whole sold nothing, wherever their cancellation falls: one
    // outside the searched hours or group still takes its items off.
    const QSet<CupomDoDia> anulados = regras.cupons ? cuponsAnulados(mes) : QSet<CupomDoDia>();
    // Per checkout, the coupon being listed with the amounts of its cancelled items not yet met
    // by their cancellation rows: the newer journal writes both for one item, which is cancelled
    // once. The checkouts' coupons interleave in the listing's order.
    struct CupomListado {
        int numero = 0;
        QList<Money> itensCancelados;
    };
    QHash<int, CupomListado> cupomDoCaixa;
    QSqlQuery q = mes.stream(consulta.sql, consulta.valores);
    int linha = 0;
    while (proximaLinha(q)) {
        ++r.linhas;
        const int operacao = q.value(cOperacao).toInt();
        if (operacao == 50 && regras.semCodigo50) continue;
        const Money preco = Money::fromDb(q.value(cPrecoVenda));
        const Money custo = Money::fromDb(q.value(cPrecoCompra));
        const double quantidade = arredondarQuantidade(q.value(cQuantidade).toDouble());
        const Money recebido = Money::fromDb(q.value(cValorRecebido));
        const Money total = Money::fromDb(q.value(cTotal));
        const QString descricao = q.value(cDescricao).toString();
        const QString grupo = q.value(cGrupo).toString().trimmed();
        const int maquina = q.value(cMaquina).toInt();
        const QString dia = q.value(cData).toString();
        const int numeroCupom = q.value(cCupom).toInt();
        const bool anulado = regras.cupons && anulados.contains({maquina, dia, numeroCupom});
        CupomListado* cupom = nullptr;
        if (regras.cupons) {
            cupom = &cupomDoCaixa[maquina];
            if (cupom->numero != numeroCupom) *cupom = {numeroCupom, {}};
        }

        celulas[0] = q.value(cMaquina).toString();
        celulas[1] = dataNaTela(dia, dia);
        celulas[2] = q.value(cHora).toString().left(5);
        celulas[3] = codigoMostrado(q.value(cCodigo).toString());
        celulas[4] = descricao;
        celulas[5] = q.value(cFornecedor).toString().trimmed();
        celulas[6] = grupo;
        celulas[gCusto] = custo.toString();
        celulas[8] = preco.toString();
        celulas[gQuantidade] = textoQuantidade(quantidade);
        celulas[gValor].clear();
        celulas[gTotal].clear();
        celulas[gCupom] = regras.cupons ? q.value(cCupom).toString() : QString();

        QString texto;
        QColor fundo, frente;
        Money valor; // column 11
        bool cancelado = false;
        const bool item = operacao == 62;
        if (item) {
            // An item without cost has no margin: its price stands for the cost.
            const Money custoMargem = custo.isZero() ? preco.abs() : custo;
            Money custoMostrado = custo;
            if (regras.custoZeroMostraPreco && custo.isZero()) {
                custoMostrado = preco;
                celulas[gCusto] = preco.toString();
            }
            cancelado = preco < Money();
            Money margem = preco.abs() - custoMargem;
            if (cancelado) margem = -margem;
            // A cancellation takes off exactly what its sale added.
            r.lucro += margem.times(quantidade);
            const Money figura = custoMargem.isZero() ? Money()
                                                      : quociente(margem, custoMargem)
                                                            .times(regras.escalaMargem)
                                                            .timesRounded(quantidade);
            const Money valorItem = regras.valorDoTotal ? total.rounded(2, Rounding::TowardZero)
                                                        : preco.timesRounded(quantidade);
            valor = valorItem;
            celulas[gValor] = valorItem.toString();
            if (regras.cupons && descricao.contains(kSacola)) {
                celulas[gValor] = preco.toString();
                celulas[gCusto] = Money().toString();
                custoMostrado = Money();
            }
            if (figura < Money()) {
                fundo = corPaleta(4);
                frente = corPaleta(15);
            }
            if (cancelado)
                texto = kCancelado;
            else if (figura < Money())
                texto = figura.toString();

            const bool negativo = cancelado || quantidade < 0;
            const Money custoItem = custoMostrado.abs().times(std::abs(quantidade));
            if (cancelado && cupom) cupom->itensCancelados << valorItem.abs();
            r.vendasItens += valorItem;
            r.totalItens += total;
            // The groups report: the checkout's total in the plain listings; the listed value in
            // the suite's, a returned quantity taking it off.
            Money doGrupo = total;
            if (regras.cupons) {
                doGrupo = valorItem;
                if (quantidade < 0 && doGrupo > Money()) doGrupo = -doGrupo;
            }
            if (!anulado) {
                r.custo += negativo ? -custoItem : custoItem;
                // What one group's or some products' lines sold.
                r.filtro += doGrupo;
                if (!regras.cupons || !doGrupo.isZero())
                    (grupo.isEmpty() ? r.semCodigo : r.grupos[grupo]) += doGrupo;
            }
        } else if (operacao == 52 || operacao == 53 || (operacao == 50 && regras.cupons)) {
            // Listed without a name.
        } else if (operacao == 70) {
            if (regras.cupons) {
                valor = total;
                celulas[gValor] = total.toString();
                if (descricao == kCupomCancelado) {
                    celulas[gTotal] = Money().toString();
                    texto = kCupomCanc;
                } else {
                    texto = kCancelado;
                }
            } else {
                celulas[gQuantidade].clear();
                celulas[gTotal] = preco.toString();
                texto = kCancelado;
            }
        } else if (operacao == 99 && regras.cupons) {
            celulas[gQuantidade].clear();
            celulas[gTotal] = recebido.toString();
            texto = kTotalVenda;
        } else if (regras.modalidades) {
            if (operacao >= 1 && operacao <= nModalidades) {
                texto = modalidades[operacao - 1];
                celulas[gTotal] = recebido.toString();
                auto& soma = r.modalidades[operacao - 1];
                soma = soma.value_or(Money()) + recebido;
                fundo = corModalidade(operacao);
            } else if (ePalavra(descricao.trimmed(), regras)) {
                texto = descricao.trimmed();
            }
        } else if (operacao == 51) {
            celulas[gQuantidade] = QStringLiteral("0");
        } else if (operacao >= 54 && operacao <= 58) {
            texto = nomeDoTender(operacao, regras);
            celulas[gTotal] = recebido.toString();
            if (operacao == 54) celulas[gQuantidade].clear();
        } else if (ePalavra(descricao.trimmed(), regras)) {
            texto = descricao.trimmed();
        }

        if (semNomes && !item) {
            // One group's or some products' lines: the tenders are left unnamed.
            texto.clear();
            fundo = frente = QColor();
        } else if (ePalavra(texto, regras)) {
            std::tie(fundo, frente) = coresDaPalavra(texto);
        }
        celulas[gTexto] = texto;

        if (regras.cupons) {
            // A cancelled coupon sold nothing: its total stays out of the sales and what it took
            // off the cash comes off, as the summary without coupons counts them.
            const bool cupomCancelado = texto == kCupomCanc;
            // The cancellation row of an item whose own cancelled line was counted.
            bool eco = false;
            if (texto == kCancelado && !item && cupom) {
                const qsizetype i = cupom->itensCancelados.indexOf(valor.abs());
                if (i >= 0) {
                    cupom->itensCancelados.removeAt(i);
                    eco = true;
                }
            }
            if (!eco)
                somarTender(r, regras.modalidades, texto, valor,
                            cupomCancelado ? -recebido.abs() : Money::readNumber(celulas[gTotal]));
            // The newer journal's cash (the last modality) gives a cancelled coupon's back too.
            if (cupomCancelado && nModalidades > 0) {
                auto& dinheiro = r.modalidades[nModalidades - 1];
                dinheiro = dinheiro.value_or(Money()) - recebido.abs();
            }
            if (operacao == 99 && texto == kTotalVenda && !anulado) r.totalVenda += recebido;
        }

        ++linha;
        grade.setRowTexts(linha, celulas);
        if (fundo.isValid()) grade.setRowBackColor(linha, fundo);
        if (frente.isValid()) grade.setRowForeColor(linha, frente);
        if (cancelado && linha > 1) grade.setText(linha - 1, gCupom + 1, kCancelado);
    }
    grade.setMaxRows(linha);
    return r;
}

QStringList linhaResumo(MembroListagem membro, const ResumoListagem& r,
                        const CriteriosListagem& criterios) {
    QStringList c(10);
    // The figures of the groups report over the whole selection: its total, the profit and
    // the cost that leaves.
    const auto doRelatorioDeGrupos = [&c, &r] {
        const Money custo = r.totalItens - r.lucro;
        c[5] = r.totalItens.toString();
        c[6] = razao(r.totalItens - custo, custo, 100);
        c[8] = r.lucro.toString();
        c[9] = custo.toString();
    };
    const auto filtrado = [&c, &r] { c[5] = r.filtro.toString(); };
    switch (membro) {
    case MembroListagem::Simples:
        if (criterios.setor == FiltroLogs::Setor::Grupo) {
            for (int i : {0, 1, 2, 3, 4, 7})
                c[i] = Money().toString();
            c[5] = r.vendasItens.toString();
            c[6] = razao(r.custo, r.vendasItens, 100) + QLatin1Char('%');
            c[8] = (r.vendasItens - r.custo).toString();
            c[9] = r.custo.toString();
        } else {
            doRelatorioDeGrupos();
        }
        break;
    case MembroListagem::Sazonal:
        if (criterios.setor != FiltroLogs::Setor::Todos) break;
        if (criterios.item38) {
            doRelatorioDeGrupos();
        } else {
            c[5] = r.vendasItens.toString();
            c[6] = razao(r.vendasItens, r.custo);
            c[8] = (r.vendasItens - r.custo).toString();
            c[9] = r.custo.toString();
        }
        break;
    case MembroListagem::Cupons:
        if (criterios.filtrado()) {
            filtrado();
            break;
        }
        for (int i = 0; i < 5; ++i)
            c[i] = ouVazio(r.tenders[size_t(i)]);
        c[5] = r.totalVenda.toString();
        c[6] = criterios.grupos ? razao(r.totalVenda - r.custo, r.custo, 100)
                                : razao(r.custo, r.totalVenda, 100) + QLatin1Char('%');
        c[7] = ouVazio(r.cancelados);
        c[8] = (r.totalVenda - r.custo).toString();
        c[9] = r.custo.toString();
        break;
    case MembroListagem::CuponsNovo:
        if (criterios.filtrado()) {
            filtrado();
        } else if (criterios.grupos) {
            // The groups report revises GRID10 from its own cells, which this listing leaves
            // empty.
            c[6] = razao(Money(), Money(), 100);
            c[8] = Money().toString();
        }
        break;
    case MembroListagem::Matricial: // lists without a summary
        break;
    }
    return c;
}

QStringList linhaModalidades(const ResumoListagem& r, int colunas,
                             const CriteriosListagem& criterios) {
    QStringList c(std::max(colunas, 0));
    if (colunas < 5) return c;
    const int n = colunas - 5;
    for (int i = 0; i < n && i < r.modalidades.size(); ++i)
        c[i] = ouVazio(r.modalidades[i]);
    // One group's or some products' lines carry no sale total: their items' sales stand beside
    // their cost.
    const Money vendas = criterios.filtrado() ? r.filtro : r.totalVenda;
    c[colunas - 5] = vendas.toString();
    c[colunas - 4] = r.custo.toString();
    c[colunas - 3] =
        (r.custo.isZero() ? QStringLiteral("0.00") : razao(vendas - r.custo, r.custo, 100)) +
        QLatin1Char('%');
    c[colunas - 2] = (vendas - r.custo).toString();
    c[colunas - 1] = ouVazio(r.cancelados);
    return c;
}

QList<QStringList> linhasGrupos(MembroListagem membro, const ResumoListagem& r) {
    struct Grupo {
        QString nome;
        Money total;
    };
    QList<Grupo> grupos;
    Money total = r.semCodigo;
    for (auto i = r.grupos.cbegin(); i != r.grupos.cend(); ++i) {
        grupos.append({i.key(), i.value()});
        total += i.value();
    }
    const bool cupons = regrasListagem(membro).cupons;
    std::sort(grupos.begin(), grupos.end(), [cupons](const Grupo& a, const Grupo& b) {
        const int nomes = a.nome.compare(b.nome, Qt::CaseInsensitive);
        if (cupons || a.total == b.total) return nomes < 0;
        return a.total > b.total;
    });
    // In the suite's report a group that took more back than it sold has no share.
    const auto parte = [cupons, total](Money v) {
        return cupons && v < Money() ? QStringLiteral("0") : participacao(v, total);
    };
    QList<QStringList> linhas;
    for (const Grupo& g : grupos)
        linhas.append({g.nome, g.total.toString(), parte(g.total)});
    linhas.append({QStringLiteral("Sem Código"), r.semCodigo.toString(), parte(r.semCodigo)});
    linhas.append({QStringLiteral("Total"), total.toString(), parte(total)});
    return linhas;
}

} // namespace kv
