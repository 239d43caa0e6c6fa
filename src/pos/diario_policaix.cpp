/*
 * Works on the text journal of a checkout, where a record's type is its first two characters and
 * its coupon number stands in positions 3 to 8. Apart from building the journal's path, the
 * functions take bytes already read and touch no file, sharing only the helpers that split lines,
 * cut fields and match a coupon. The defect check tests item and total fields that the listing
 * functions convert without testing, so it has to come before them. Cancelling returns changed
 * bytes, which the caller has to store.
 */
#include "pos/diario_policaix.h"

#include "platform/files.h"
#include "platform/quantity.h"
#include "pos/campos.h"
#include "startup/utilities.h"

#include <QDir>
#include <algorithm>

namespace kv {

namespace {

// The lines of a journal without their CR LF.
QList<QByteArray> linhasPolicaix(const QByteArray& conteudo) {
    // Content ending in a line feed splits into one extra empty piece, dropped below. Blank lines
    // in the middle stay, so that counting the list gives true line numbers.
    QList<QByteArray> lista = conteudo.split('\n');
    if (!lista.isEmpty() && lista.last().isEmpty()) lista.removeLast();
    for (QByteArray& linha : lista)
        if (linha.endsWith('\r')) linha.chop(1);
    return lista;
}

// Positions `de` to `ate`, counted from 1, as text (short lines give what they have).
QString campoPolicaix(const QByteArray& linha, int de, int ate) {
    // Positions 3 to 8 become mid(2, 6), since Qt counts from 0.
    return fromCp1252(linha.mid(de - 1, ate - de + 1));
}

// The number is compared by value, so "000123" matches coupon 123.
bool doCupom(const QByteArray& linha, const char* tipo, qint64 cupom) {
    return linha.startsWith(tipo) && valorNumerico(campoPolicaix(linha, 3, 8)) == cupom;
}

} // namespace

QString caminhoDiarioPolicaix(const Paths& paths, const QString& item42, int caixa,
                              const QDate& data) {
    const QString arquivo = QStringLiteral("%1\\").arg(caixa, 3, 10, QLatin1Char('0')) +
                            data.toString(QStringLiteral("yyMMdd")) + QStringLiteral("00.LOG");
    // With item 42 holding "X:\TORVALE\DADOS\", checkout 3 on 7 May 2024 gives
    // "X:\TORVALE\LOG\CAIXA003\24050700.LOG". Without that folder in the item, "003\24050700.LOG"
    // is resolved by `paths`.
    const qsizetype dados = item42.indexOf(QStringLiteral("\\DADOS\\"), 0, Qt::CaseInsensitive);
    if (dados < 0) return paths.resolve(arquivo);
    return paths.resolve(item42.left(dados + 1) + QStringLiteral("LOG\\CAIXA") + arquivo);
}

// A coupon counts only once its "07" record is followed by its "11". A number used twice in the
// journal gives two entries, and an "11" with no open "07" is ignored.
std::vector<CupomPolicaix> cuponsNoDiario(const QByteArray& conteudo, const QString& caminho,
                                          qint64 cupom) {
    std::vector<CupomPolicaix> achados;
    bool aberto = false;
    QString hora;
    for (const QByteArray& linha : linhasPolicaix(conteudo)) {
        if (doCupom(linha, "07", cupom)) {
            aberto = true;
            const QString hhmm = campoPolicaix(linha, 25, 28);
            hora = hhmm.left(2) + QLatin1Char(':') + hhmm.mid(2);
        } else if (aberto && doCupom(linha, "11", cupom)) {
            aberto = false;
            // The total is written in hundredths: "0000012345" is 123.45.
            achados.push_back(
                {caminho, Money::readNumber(campoPolicaix(linha, 41, 50).trimmed()).dividedBy(100),
                 hora});
        }
    }
    return achados;
}

// Stops at the first defect in the coupon's "09" and "11" records; records of other coupons are
// counted for the line number but not checked.
std::optional<QString> defeitoCupomPolicaix(const QByteArray& conteudo, const QString& caminho,
                                            qint64 cupom) {
    int numeroLinha = 0;
    for (const QByteArray& linha : linhasPolicaix(conteudo)) {
        ++numeroLinha;
        QString defeito;
        if (doCupom(linha, "09", cupom)) {
            // Positions 29 to 44. The code must be digits up against the right edge: blanks before
            // them pass, blanks after them do not.
            const QByteArray codigo = linha.mid(28, 16);
            const QByteArray digitos = codigo.trimmed();
            const bool codigoLegivel = !digitos.isEmpty() && codigo.endsWith(digitos) &&
                                       std::all_of(digitos.begin(), digitos.end(),
                                                   [](char c) { return c >= '0' && c <= '9'; });
            // The length is tested first because the weighed flag is read at index 90, which a
            // shorter line does not have.
            if (linha.size() < 91)
                defeito = QStringLiteral("um registro incompleto");
            else if (!codigoLegivel)
                defeito = QStringLiteral("um valor inválido (código \"%1\")")
                              .arg(campoPolicaix(linha, 29, 44));
            else if (linha.at(90) != ' ' && linha.at(90) != '1')
                defeito = QStringLiteral("um valor inválido (pesado \"%1\")")
                              .arg(campoPolicaix(linha, 91, 91));
            else
                defeito = defeitoNumeroArquivo(
                    campoPolicaix(linha, 45, 50),
                    {QStringLiteral("quantidade"), TipoNumero::Quantidade, false, true});
        } else if (doCupom(linha, "11", cupom)) {
            defeito = linha.size() < 50 ? QStringLiteral("um registro incompleto")
                                        : defeitoNumeroArquivo(campoPolicaix(linha, 41, 50),
                                                               {QStringLiteral("total"),
                                                                TipoNumero::Dinheiro, false, true});
        }
        if (!defeito.isEmpty())
            return QStringLiteral("O diário %1, linha %2, traz %3: o cupom não foi listado.")
                .arg(QDir::toNativeSeparators(caminho), QString::number(numeroLinha), defeito);
    }
    return std::nullopt;
}

QString linhaListaCupom(const CupomPolicaix& cupom) {
    return QStringLiteral("VALOR DA NOTA:") + cupom.valor.toFixed(10) + QLatin1Char(' ') +
           cupom.hora + QStringLiteral(" >") + cupom.caminho;
}

// Only "09" records are read, so items turned into "17" by a cancellation do not appear.
std::vector<ItemPolicaix> itensNoDiario(const QByteArray& conteudo, qint64 cupom) {
    std::vector<ItemPolicaix> itens;
    for (const QByteArray& linha : linhasPolicaix(conteudo)) {
        if (!doCupom(linha, "09", cupom)) continue;
        ItemPolicaix item;
        item.codigo_listado = campoPolicaix(linha, 32, 44);
        item.pesado = linha.size() >= 91 && linha.at(90) == '1';
        const double quantidade = valorNumerico(campoPolicaix(linha, 45, 50));
        // A weighed quantity is in thousandths: "001250" is 1.250 when weighed and 1250 otherwise.
        item.quantidade = arredondarQuantidade(item.pesado ? quantidade / 1000 : quantidade);
        // A code of more than 7 significant digits ends in its check digit.
        const auto digitos =
            QString::number(static_cast<qint64>(valorNumerico(campoPolicaix(linha, 29, 44))));
        // "0007891234567895" has 13 significant digits, so its last one is dropped and the product
        // is "789123456789"; "0000000000001234" has 4, keeps them all and becomes "000000001234".
        const QString codigo = digitos.size() > 7 ? campoPolicaix(linha, 29, 43).trimmed()
                                                  : campoPolicaix(linha, 29, 44).trimmed();
        item.cod_produto = (QStringLiteral("000000000000") + codigo).right(12);
        itens.push_back(item);
    }
    return itens;
}

// The name is padded or cut to 25 characters to keep the columns aligned; a quantity longer than
// 10 is not cut.
QString linhaListaItem(const ItemPolicaix& item, const QString& descricao) {
    const QString nome = descricao.isEmpty() ? QStringLiteral("NAO ENCONTRADO") : descricao;
    const QString quantidade =
        item.pesado ? QString::number(item.quantidade, 'f', 3) : textoQuantidade(item.quantidade);
    return item.codigo_listado + QLatin1Char(' ') + nome.leftJustified(25, u' ', true) +
           QLatin1Char(' ') + quantidade.rightJustified(10);
}

// Keeps journal order and includes "17", so a cancelled coupon still gives its item records.
QList<QByteArray> registrosDoCupom(const QByteArray& conteudo, qint64 cupom) {
    QList<QByteArray> registros;
    for (const QByteArray& linha : linhasPolicaix(conteudo))
        for (const char* tipo : {"07", "09", "11", "17"})
            if (doCupom(linha, tipo, cupom)) registros << linha;
    return registros;
}

// Walks the bytes by offset rather than through the split lines, so that line ends and all other
// records come back untouched.
QByteArray cancelarCupomNoDiario(const QByteArray& conteudo, qint64 cupom) {
    QByteArray novo = conteudo;
    qsizetype inicio = 0;
    while (inicio < novo.size()) {
        qsizetype fim = novo.indexOf('\n', inicio);
        if (fim < 0) fim = novo.size();
        QByteArray linha = novo.mid(inicio, fim - inicio);
        if (linha.endsWith('\r')) linha.chop(1);
        // Both types are two bytes long, so the replacement moves nothing and `fim` stays valid.
        // The "07" and "11" records remain, and a second run finds no "09" left to change.
        if (doCupom(linha, "09", cupom)) novo.replace(inicio, 2, "17");
        inicio = fim + 1;
    }
    return novo;
}

} // namespace kv
