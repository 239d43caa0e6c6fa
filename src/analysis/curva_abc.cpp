/*
 * Splits a ranking of best sellers into three classes by running share, prepares one class for a
 * split of its own, and stores the class letters in PRODUTOS. Both splits go through dividir,
 * which walks the rows and leaves it to a lambda how a row and its numbers are made. Rows travel
 * as grid texts, so numbers are parsed from cells and formatted back. For a second split
 * linhasSubCurva comes first, since dividirSubCurva reads the share it writes in column 5.
 */
#include "analysis/curva_abc.h"

#include "platform/db.h"
#include "platform/grid_model.h"
#include "platform/quantity.h"
#include "startup/utilities.h"

#include <QSqlQuery>
#include <cmath>

namespace kv {

namespace {

constexpr int kColunasCurva = 10;

// Columns count from 1 here and list elements from 0. A column past the end of a short row reads
// as empty text, so a row of five columns needs no length check.
QString celulaCurva(const QStringList& linha, int coluna) {
    return linha.value(coluna - 1);
}

// Shares and limits in ten-thousandths of a percent, so that the running sums are exact.
qint64 decimosMilesimos(double valor) {
    // A share of 33.3333 becomes 333333 and a limit of 70 becomes 700000; added as doubles, the
    // shares could drift and move a row across a limit.
    return std::llround(valor * 10000.0);
}

QString textoNumero(double valor, int decimais) {
    // Adding 0.0 turns a negative zero into a positive one, so its sign does not reach the text.
    return QString::number(valor + 0.0, 'f', decimais);
}

// The numbers of a class row, columns 3 to 10.
struct Numeros {
    double quantidade = 0;
    Money valor;
    double percentual = 0;
    Money custo, venda;
    double margem = 0;
    Money lucro, lucroTotal;
};

Numeros lerNumeros(const QStringList& l) {
    return {valorNumerico(celulaCurva(l, 3)),     Money::readNumber(celulaCurva(l, 4)),
            valorNumerico(celulaCurva(l, 5)),     Money::readNumber(celulaCurva(l, 6)),
            Money::readNumber(celulaCurva(l, 7)), valorNumerico(celulaCurva(l, 8)),
            Money::readNumber(celulaCurva(l, 9)), Money::readNumber(celulaCurva(l, 10))};
}

// The column sums of one class.
struct SomasCurva {
    Numeros s;

    void somar(const Numeros& n) {
        s.quantidade += n.quantidade;
        s.valor += n.valor;
        s.percentual += n.percentual;
        s.custo += n.custo;
        s.venda += n.venda;
        s.margem += n.margem;
        s.lucro += n.lucro;
        s.lucroTotal += n.lucroTotal;
    }
    QStringList totais(int linhas, bool medias) const {
        QStringList t(kColunasCurva);
        t[2] = textoQuantidade(s.quantidade);
        t[3] = s.valor.toString();
        // Plain averages per row, not weighted by quantity: margins of 10 and 30 give 20.00. By
        // quantity, columns 5 to 10 stay empty.
        if (medias && linhas > 0) {
            t[4] = textoNumero(s.percentual / linhas, 3);
            t[5] = s.custo.dividedBy(linhas).toString();
            t[6] = s.venda.dividedBy(linhas).toString();
            t[7] = textoNumero(s.margem / linhas, 2);
            t[8] = s.lucro.dividedBy(linhas).toString();
            t[9] = s.lucroTotal.dividedBy(linhas).toString();
        }
        return t;
    }
};

// A best seller as a class row, with its numbers; `share` is column 5 as read.
QStringList linhaDeClasse(const QStringList& origem, bool porValor, double share, Numeros& n) {
    QStringList l(kColunasCurva);
    for (int c = 1; c <= 5; ++c)
        l[c - 1] = celulaCurva(origem, c);
    n.quantidade = valorNumerico(l[2]);
    n.valor = Money::readNumber(l[3]);
    n.percentual = share;
    if (!porValor) return l;
    l[5] = celulaCurva(origem, 6);
    l[6] = celulaCurva(origem, 7);
    n.custo = Money::readNumber(l[5]);
    n.venda = Money::readNumber(l[6]);
    // With either one zero, margin and unit profit stay empty and add 0 to the sums, but the row
    // still counts in the divisor of the averages.
    if (!n.custo.isZero() && !n.venda.isZero()) {
        // Cost 3.00 and price 4.00 give a profit of 1.00; 1 / 3 * 10000 rounds to 3333, so the
        // margin is 33.33.
        n.lucro = n.venda - n.custo;
        // The average is of the margins as shown.
        n.margem =
            std::round(n.lucro.toDoubleForRatio() / n.custo.toDoubleForRatio() * 10000.0) / 100.0;
        l[7] = textoNumero(n.margem, 2);
        l[8] = n.lucro.toString();
    }
    // Price times quantity, not unit profit times quantity.
    n.lucroTotal = n.venda.times(QStringView(l[2]));
    l[9] = n.lucroTotal.toString();
    return l;
}

// Steps through the rows class by class; `linha` makes a row of the class from a source row and
// its share, with the row's numbers.
template <typename FazerLinha>
CurvaAbc dividir(const std::vector<QStringList>& origem, const LimitesAbc& limites, bool medias,
                 FazerLinha linha) {
    CurvaAbc curva;
    const qint64 limite[3] = {decimosMilesimos(limites.a), decimosMilesimos(limites.b),
                              decimosMilesimos(limites.c)};
    // Not set back between classes: each class goes on where the one before stopped, so a row
    // lands in exactly one of them.
    size_t i = 0;
    for (int k = 0; k < 3; ++k) {
        ClasseAbc& classe = curva.classes[size_t(k)];
        SomasCurva somas;
        // Starts again at 0, so each limit measures its own class. With limits 70, 20 and 10,
        // shares of 60, 15, 12, 9 and 4 give A 60 and 15 (75), B 12 and 9 (21), and C the 4.
        qint64 acumulado = 0;
        // C is the rest: rows past its limit (the ranking's returns and cancelled lines, whose
        // negative shares push the others above 100) still belong to a class.
        while (i < origem.size() && (k == 2 || acumulado <= limite[k])) {
            const double share = valorNumerico(celulaCurva(origem[i], 5));
            acumulado += decimosMilesimos(share);
            // A new one per row, because the row maker may leave fields unset and the last row's
            // numbers would be added again.
            Numeros n;
            classe.linhas.push_back(linha(origem[i], share, n));
            somas.somar(n);
            ++i;
        }
        if (classe.linhas.empty()) continue;
        classe.totais = somas.totais(classe.contagem(), medias);
        curva.quantidade += somas.s.quantidade;
        curva.valor += somas.s.valor;
    }
    curva.quantidade = arredondarQuantidade(curva.quantidade);
    return curva;
}

} // namespace

bool limitesIncoerentes(const LimitesAbc& limites) {
    return limites.a <= 0 || limites.a > 100 || limites.c < 0;
}

std::vector<QStringList> ClasseAbc::linhasDaGrade() const {
    if (linhas.empty()) return {};
    std::vector<QStringList> grade = linhas;
    // These two rows are what kFechamentoClasse counts and classeDaGrade takes off again; the
    // three change together.
    grade.push_back(QStringList(kColunasCurva));
    grade.push_back(totais);
    return grade;
}

QString CurvaAbc::textoQuantidade() const {
    // Without kv:: the name would find this member, which takes no argument.
    return kv::textoQuantidade(quantidade);
}

CurvaAbc dividirCurva(const std::vector<QStringList>& origem, MedidaAbc medida,
                      const LimitesAbc& limites) {
    if (medida == MedidaAbc::Nenhuma) return {};
    const bool porValor = medida == MedidaAbc::Valor;
    return dividir(origem, limites, porValor,
                   [porValor](const QStringList& l, double share, Numeros& n) {
                       return linhaDeClasse(l, porValor, share, n);
                   });
}

std::vector<QStringList> linhasSubCurva(const ClasseAbc& classe, MedidaAbc medida) {
    // The share of what the classes were made by: value, or quantity.
    const bool porValor = medida == MedidaAbc::Valor;
    const auto base = [porValor](const QStringList& l) {
        return porValor ? Money::readNumber(celulaCurva(l, 4)).toDoubleForRatio()
                        : valorNumerico(celulaCurva(l, 3));
    };
    const double total = classe.totais.isEmpty() ? 0.0 : base(classe.totais);
    std::vector<QStringList> servico;
    servico.reserve(classe.linhas.size());
    for (const QStringList& l : classe.linhas) {
        // Cut or filled to ten cells, so that column 5 exists and can be written.
        QStringList s = l.mid(0, kColunasCurva);
        while (s.size() < kColunasCurva)
            s.append(QString());
        // A row worth 30.00 in a class of 120.00 gets 30 / 120 * 100, "25.000".
        s[4] = textoNumero(total == 0.0 ? 0.0 : base(l) / total * 100.0, 3);
        servico.push_back(s);
    }
    return servico;
}

ClasseAbc classeDaGrade(const GridModel& grade, int colunas) {
    ClasseAbc classe;
    const int linhas = grade.maxRows();
    const auto ler = [&](int r) {
        QStringList l;
        l.reserve(colunas);
        for (int c = 1; c <= colunas; ++c)
            l.append(grade.text(r, c));
        return l;
    };
    if (linhas < kFechamentoClasse) return classe;
    for (int r = 1; r <= linhas - kFechamentoClasse; ++r)
        classe.linhas.push_back(ler(r));
    classe.totais = ler(linhas);
    return classe;
}

CurvaAbc dividirSubCurva(const std::vector<QStringList>& servico, MedidaAbc medida,
                         const LimitesAbc& limites) {
    return dividir(servico, limites, medida == MedidaAbc::Valor,
                   [](const QStringList& l, double, Numeros& n) {
                       n = lerNumeros(l);
                       return l;
                   });
}

void gravarIndicacaoCurvas(Database& mercado, const std::array<QStringList, 3>& codigos,
                           const QDate& hoje) {
    const QString dia = hoje.toString(Qt::ISODate);
    // Prepared before the transaction, so that a rollback comes before the statement is freed.
    QSqlQuery gravar = mercado.prepare(QStringLiteral(
        "UPDATE PRODUTOS SET ABC_AGORA = ?, DATA_ABC_AGORA = ? WHERE COD_PRODUTO = ?"));
    Transaction t(mercado);
    // Cleared in the same transaction, so that a product that left the ranking loses its letter
    // and a failure brings the old ones back.
    mercado.exec(QStringLiteral("UPDATE PRODUTOS SET ABC_AGORA = '', DATA_ABC_AGORA = '' "
                                "WHERE ABC_AGORA <> ''"));
    const QString letras[3] = {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")};
    for (int k = 0; k < 3; ++k) {
        for (const QString& codigo : codigos[size_t(k)]) {
            if (codigo.trimmed().isEmpty()) continue;
            gravar.bindValue(0, letras[k]);
            gravar.bindValue(1, dia);
            gravar.bindValue(2, codigo.trimmed());
            runPrepared(gravar);
        }
    }
    t.commit();
}

} // namespace kv
