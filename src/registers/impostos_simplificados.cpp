#include "registers/impostos_simplificados.h"

#include "platform/db.h"
#include "platform/money.h"
#include "product/ficha_produto.h"
#include "registers/novo_produto.h"
#include "startup/run_state.h"
#include "startup/utilities.h"

#include <QSqlQuery>
#include <algorithm>
#include <array>

namespace kv {

namespace {

// A code as the list writes it: a whole number zero-filled to three digits; any other text
// stays as it is.
QString codigo000(const QString& texto) {
    const QString t = texto.trimmed();
    bool numero = false;
    const int valor = t.toInt(&numero);
    return numero && valor >= 0 ? QStringLiteral("%1").arg(valor, 3, 10, QLatin1Char('0')) : t;
}

} // namespace

int regimeTributario(const RunState& s) {
    return valorInteiro(s.item(64));
}

QStringList situacoesTributarias(Database& db, int regime) {
    QStringList entradas;
    QSqlQuery q = db.query(QStringLiteral("SELECT cst_csosn, DESCRICAO FROM cst_csosn "
                                          "WHERE crt = ? ORDER BY cst_csosn"),
                           {regime});
    while (proximaLinha(q))
        entradas << codigo000(q.value(0).toString()) + QLatin1Char('-') +
                        q.value(1).toString().trimmed();
    return entradas;
}

int situacaoPadrao(int regime, int entradas) {
    const int indice = regime == 1 ? 1 : 0;
    return indice < entradas ? indice : -1;
}

int situacaoDoGenero(const QStringList& entradas, const QString& genero) {
    const QString codigo = codigo000(genero);
    if (codigo.isEmpty()) return -1;
    for (int i = 0; i < entradas.size(); ++i)
        if (entradas.at(i).left(3) == codigo) return i;
    return -1;
}

QString cfopDoCodigo(const QString& codigo, const QString& cfopAtual) {
    if (codigo.trimmed().isEmpty()) return cfopAtual;
    static constexpr std::array venda = {0, 20, 30, 40, 41, 50, 51, 101, 102, 103, 300, 400};
    static constexpr std::array substituicao = {10, 60, 70, 500};
    const double valor = valorNumerico(codigo);
    const auto tem = [valor](const auto& lista) {
        return std::any_of(lista.begin(), lista.end(), [valor](int c) { return valor == c; });
    };
    if (tem(venda)) return QStringLiteral("5102");
    if (tem(substituicao)) return QStringLiteral("5405");
    return cfopAtual;
}

QStringList origensMercadoria() {
    return {QStringLiteral("0-Nacional"), QStringLiteral("1-Estrangeira Importação direta"),
            QStringLiteral("2-Estrangeira Adquirida no mercado interno")};
}

int origemDaMercadoria(const QString& origem) {
    if (origem.trimmed().isEmpty()) return -1;
    const double valor = valorNumerico(origem);
    const int indice = static_cast<int>(valor);
    return indice == valor && indice >= 0 && indice < origensMercadoria().size() ? indice : -1;
}

LucroPainel lucroPainel(const QString& custo, const QString& precoVenda,
                        const QString& precoPromocao, bool promocaoAtiva) {
    const Money c = valorCaixa(custo);
    const Money v = valorCaixa(promocaoAtiva ? precoPromocao : precoVenda);
    const double margem = margemSobreVenda(c, v).value_or(0);
    LucroPainel l;
    l.custo = c.toString();
    l.venda = v.toString();
    l.margem = QString::number(margem, 'f', 2);
    // The sign as shown: a margin that rounds to 0.00 is no loss.
    l.negativa = l.margem.startsWith(QLatin1Char('-')) && valorNumerico(l.margem) != 0;
    if (valorNumerico(l.margem) == 0) l.margem = QStringLiteral("0.00");
    return l;
}

} // namespace kv
