#include "invoices/nota_trabalho.h"

#include "platform/db.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/grid_model.h"
#include "platform/quantity.h"
#include "startup/app.h"
#include "startup/preferences.h"
#include "startup/utilities.h"

#include <QSqlQuery>
#include <algorithm>
#include <array>
#include <cmath>

namespace kv {

namespace regras_nota {

double quantidadeTotal(double unidadesPorEmbalagem, double quantidade) {
    return arredondarQuantidade(unidadesPorEmbalagem * quantidade);
}

Money custoUnitario(Money valorLinha, double quantidadeTotal) {
    return quantidadeTotal > 0 ? valorLinha.dividedBy(quantidadeTotal) : Money();
}

Money custoMedio(Money valorLinha, double quantidadeTotal, double estoque, Money custoAnterior) {
    if (!(estoque > 0) || !(custoAnterior > Money()))
        return custoUnitario(valorLinha, quantidadeTotal);
    return (valorLinha + custoAnterior.times(estoque))
        .dividedBy(arredondarQuantidade(quantidadeTotal + estoque));
}

double percentualLucro(Money custo, Money preco) {
    if (custo.isZero() || custo == preco) return 0.0;
    return 100.0 * static_cast<double>((preco - custo).units()) /
           static_cast<double>(custo.units());
}

Money precoSugerido(Money custo, double percentual) {
    return custo + custo.percent(percentual);
}

QString formatarQuantidade(double quantidade) {
    return QString::number(arredondarQuantidade(quantidade), 'f', 3);
}

QString formatarPercentual(double percentual) {
    // Half away from zero, as the money cells; no "-0.00".
    const double v = std::round(percentual * 100.0) / 100.0 + 0.0;
    return QString::number(v, 'f', 2);
}

Money lerValor(QStringView celula) {
    // valorNumerico's reading (blanks skipped), kept exact.
    QString semBrancos;
    for (const QChar c : celula)
        if (!c.isSpace()) semBrancos += c;
    return Money::readNumber(semBrancos);
}

double lerQuantidade(QStringView celula) {
    return arredondarQuantidade(valorNumerico(celula));
}

NumeroDigitado lerCelulaDigitada(QStringView texto, const RegraNumero& regra) {
    NumeroDigitado n = lerNumeroDigitado(texto, regra);
    if (n.ok() && regra.tipo == TipoNumero::Percentual && n.valor <= -100)
        n.erro = QStringLiteral("%1: \"%2\" deixaria o preço zero ou negativo.")
                     .arg(regra.campo, texto.trimmed().toString());
    return n;
}

QString conferirDigitado(GridModel& g, int linha, int col, const RegraNumero& regra) {
    const QString texto = g.text(linha, col);
    const NumeroDigitado n = lerCelulaDigitada(texto, regra);
    if (!n.ok()) return n.erro;
    if (lerValor(texto) != n.dinheiro) g.setText(linha, col, n.dinheiro.toPlainString());
    return {};
}

bool alemDoLimite(QStringView texto, TipoNumero tipo) {
    // As a double: a text of any length is compared without overflowing.
    return std::abs(valorNumerico(texto)) > limiteDigitado(tipo).toDoubleForRatio();
}

} // namespace regras_nota

using namespace regras_nota;
namespace c = col_nota;

namespace {

struct ColunaGrade {
    const char* titulo;
    FormatoColuna formato;
};

constexpr FormatoColuna T = FormatoColuna::Texto;
constexpr FormatoColuna Q = FormatoColuna::Quantidade;
constexpr FormatoColuna V = FormatoColuna::Valor;

const std::array<ColunaGrade, c::Total> kColunasGrade = {{
    {"CódigoDígito", T}, {"Cod.Forn.", T},   {"Descrição", T},
    {"Grupo", T},        {"UN", T},          {"Un. Emb", Q},
    {"Quant.", Q},       {"Qt.Total", Q},    {"V.Unitário", V},
    {"V.Total", V},      {"Em Estoque", Q},  {"Custo Ant", V},
    {"Desc.", V},        {"Custo Médio", V}, {"Venda Atual", V},
    {"% L", V},          {"V.Sugerido", V},  {"", T},
    {"Alíq.", T},        {"V.Prom.", V},     {"PIS", T},
    {"COFINS", T},       {"IPI", T},         {"CFOP", T},
    {"CST", T},          {"NCM", T},         {"B.Calc.ICMS", T},
    {"C.ICMS", T},       {"CEST", T},        {"IcmsST", T},
}};

constexpr std::array kOcultas = {c::Desconto, c::Reservado, c::Pis,       c::Cofins,
                                 c::Ipi,      c::BaseIcms,  c::ValorIcms, c::IcmsSt};

struct Preferencia {
    CaixaNota caixa;
    const char* sufixo;
    bool OpcoesNota::*campo;
};

// In the order the window loads them.
constexpr std::array<Preferencia, 5> kCaixas = {{
    {CaixaNota::Check5, "/Check5", &OpcoesNota::manterFornecedor},
    {CaixaNota::Check2, "/Check2", &OpcoesNota::todosAlterados},
    {CaixaNota::Check3, "/Check3", &OpcoesNota::imprimirAntes},
    {CaixaNota::Check6, "/Check6", &OpcoesNota::outrosValores},
    {CaixaNota::Check7, "/Check7", &OpcoesNota::converterUnidade},
}};
constexpr char kSufixoCusto[] = "/option2";

} // namespace

const QColor NotaTrabalho::kAmarelo(255, 255, 0);
const QColor NotaTrabalho::kVermelho(255, 0, 0);
const QColor NotaTrabalho::kVermelhoClaro(255, 128, 128);
const QColor NotaTrabalho::kVerde(0, 255, 0);
const QColor NotaTrabalho::kVerdeTexto(0, 192, 0);
const QString NotaTrabalho::kRotina = QStringLiteral("NFENTRAUTO");

NotaTrabalho::NotaTrabalho(App& app, GridModel& celulas, QObject* parent)
    : QObject(parent), app_(app), celulas_(celulas) {
    celulas_.setMaxCols(c::Total);
    for (int col = 1; col <= c::Total; ++col)
        celulas_.setText(0, col, titulo(col));
    celulas_.setColAlignment(c::CustoMedio, Qt::AlignRight | Qt::AlignVCenter);
    connect(&celulas_, &GridModel::cellEdited, this, &NotaTrabalho::celulaAlterada);
}

QString NotaTrabalho::titulo(int col) {
    if (col < 1 || col > c::Total) return {};
    return QString::fromUtf8(kColunasGrade[col - 1].titulo);
}

FormatoColuna NotaTrabalho::formato(int col) {
    if (col < 1 || col > c::Total) return FormatoColuna::Texto;
    return kColunasGrade[col - 1].formato;
}

std::optional<RegraNumero> NotaTrabalho::regraDigitada(int col) {
    switch (col) {
    case c::UnEmbalagem:
    case c::Quantidade:
        return RegraNumero{titulo(col), TipoNumero::Quantidade, false, true};
    case c::VUnitario:
    case c::VTotal:
    case c::CustoMedio:
    case c::VSugerido:
    case c::VPromocao:
        return RegraNumero{titulo(col), TipoNumero::Dinheiro, false, true};
    case c::PercLucro:
        return RegraNumero{titulo(col), TipoNumero::Percentual, true, true};
    default:
        return std::nullopt;
    }
}

bool NotaTrabalho::colunaDigitada(int col) {
    switch (col) {
    case c::Codigo:
    case c::Descricao:
    case c::Grupo:
    case c::UnEmbalagem:
    case c::Quantidade:
    case c::VTotal:
    case c::PercLucro:
    case c::VSugerido:
        return true;
    default:
        return false;
    }
}

bool NotaTrabalho::colunaOculta(int col) const {
    if (col == c::CustoMedio) return custoMedioTravado_;
    return std::find(kOcultas.begin(), kOcultas.end(), col) != kOcultas.end();
}

QString NotaTrabalho::formatarValorCabecalho(const QString& texto) {
    if (texto.isEmpty()) return texto;
    return lerValor(texto).toFixed(22);
}

QColor NotaTrabalho::corChave(const QString& chave) {
    return chave.size() == 44 ? kVerde : kVermelho;
}

QString NotaTrabalho::legendaAliquotas(Database& db) {
    QString legenda;
    QSqlQuery q =
        db.query(QStringLiteral("SELECT DESCRICAO FROM ALIQUOTA ORDER BY SEQUENCIA LIMIT 12"));
    while (proximaLinha(q)) {
        const QString descricao = q.value(0).toString().trimmed();
        if (!descricao.isEmpty()) legenda += descricao + QStringLiteral(" -");
    }
    return legenda;
}

void NotaTrabalho::ativar() {
    if (!app_.state.itemSim(93)) return;
    celulas_.setColLocked(c::CustoMedio, true);
    custoMedioTravado_ = true;
}

void NotaTrabalho::limpar() {
    cabecalho = CabecalhoNota();
    celulas_.clear();
    celulas_.setMaxRows(0);
    totais_ = false;
}

int NotaTrabalho::linhasItens() const {
    return totais_ ? celulas_.maxRows() - 1 : celulas_.maxRows();
}

bool NotaTrabalho::linhaDeItem(int linha) const {
    return linha >= 1 && linha <= linhasItens();
}

int NotaTrabalho::adicionarItem() {
    const int linha = linhasItens() + 1;
    celulas_.setMaxRows(celulas_.maxRows() + 1);
    celulas_.insertBlankRows(linha, 1);
    return linha;
}

void NotaTrabalho::criaTotais() {
    if (totais_) return;
    const int linha = celulas_.maxRows() + 1;
    celulas_.setMaxRows(linha);
    for (int col = 1; col <= c::Total; ++col)
        celulas_.setCellLocked(linha, col, true);
    totais_ = true;
    atualizarTotais();
}

void NotaTrabalho::atualizarTotais() {
    if (!totais_) return;
    Money soma;
    const int n = linhasItens();
    for (int linha = 1; linha <= n; ++linha)
        soma += lerValor(celulas_.text(linha, c::VTotal));
    celulas_.setText(n + 1, c::VTotal, soma.toString(2));
}

void NotaTrabalho::definirTexto(int linha, int col, const QString& texto) {
    celulas_.setText(linha, col, texto);
    if (col == c::VTotal && linhaDeItem(linha)) atualizarTotais();
}

void NotaTrabalho::celulaAlterada(int linha, int col) {
    if (!linhaDeItem(linha)) return;
    if (const auto regra = regraDigitada(col)) {
        const QString erro = conferirDigitado(celulas_, linha, col, *regra);
        if (!erro.isEmpty()) {
            app_.dialogs().warning(erro, QStringLiteral("Aviso"));
            return;
        }
    }
    if (col == c::PercLucro)
        recalcularSugerido(linha);
    else if (col == c::VSugerido)
        recalcularPercentual(linha);
    else if (col == c::VTotal)
        atualizarTotais();
}

std::optional<NumeroDigitado> NotaTrabalho::lerDigitada(int linha, int col) const {
    NumeroDigitado n = lerCelulaDigitada(celulas_.text(linha, col), *regraDigitada(col));
    if (!n.ok()) return std::nullopt;
    return n;
}

void NotaTrabalho::recalcula_grid1_com_check4(int linha) {
    if (!linhaDeItem(linha) || celulas_.text(linha, c::Codigo).trimmed().isEmpty()) return;
    // A typed number that does not read (told when it was typed, listed at the save) is left
    // as typed: the row is not worked out from a misreading of it.
    const auto f = lerDigitada(linha, c::UnEmbalagem);
    const auto q = lerDigitada(linha, c::Quantidade);
    const auto v = lerDigitada(linha, c::VTotal);
    if (!f || !q || !v) return;
    const double total = quantidadeTotal(f->valor, q->valor);
    celulas_.setText(linha, c::UnEmbalagem, formatarQuantidade(f->valor));
    celulas_.setText(linha, c::Quantidade, formatarQuantidade(q->valor));
    celulas_.setText(linha, c::QtTotal, formatarQuantidade(total));

    const Money valor = v->dinheiro;
    const QString unitario = custoUnitario(valor, total).toString(2);
    const bool custoMudou = celulas_.text(linha, c::VUnitario) != unitario;
    celulas_.setText(linha, c::VUnitario, unitario);
    // The sale price stays and its margin follows the new cost, so that "% L" never shows
    // (nor posts) the margin over a cost the row no longer has.
    if (custoMudou && lerValor(celulas_.text(linha, c::VSugerido)) > Money())
        recalcularPercentual(linha);
    if (!opcoes_.custoMedio) return;
    const double estoque = lerQuantidade(celulas_.text(linha, c::EmEstoque));
    const Money custo = lerValor(celulas_.text(linha, c::CustoAnterior));
    celulas_.setText(linha, c::CustoMedio, custoMedio(valor, total, estoque, custo).toString(2));
}

void NotaTrabalho::recalcularPercentual(int linha) {
    if (!linhaDeItem(linha)) return;
    const double p = percentualLucro(lerValor(celulas_.text(linha, c::VUnitario)),
                                     lerValor(celulas_.text(linha, c::VSugerido)));
    celulas_.setText(linha, c::PercLucro, formatarPercentual(p));
}

void NotaTrabalho::recalcularSugerido(int linha) {
    if (!linhaDeItem(linha)) return;
    const auto percentual = lerDigitada(linha, c::PercLucro);
    if (!percentual) return;
    const Money preco =
        precoSugerido(lerValor(celulas_.text(linha, c::VUnitario)), percentual->valor);
    celulas_.setText(linha, c::VSugerido, preco.toString(2));
}

QString NotaTrabalho::sairCelula(int linha, int col, int linhaEntrada,
                                 const std::function<void(int)>& procurarItem) {
    if (col == c::Codigo && procurarItem && linhaDeItem(linha)) procurarItem(linha);
    const QString descricao = celulas_.text(linhaEntrada, c::Descricao);
    recalcula_grid1_com_check4(linha);
    if (celulas_.backColor(linha, col) == kVermelhoClaro)
        celulas_.setBackColor(linha, col, kAmarelo);
    if (col == c::VSugerido) recalcularPercentual(linha);
    return descricao;
}

void NotaTrabalho::marcarProdutoNovo(int linha) {
    celulas_.setRowBackColor(linha, kAmarelo);
}

void NotaTrabalho::marcarCodigoProcurado(int linha) {
    celulas_.setBackColor(linha, c::Codigo, kAmarelo);
}

void NotaTrabalho::marcarCodigoInvalido(int linha) {
    celulas_.setBackColor(linha, c::Codigo, kVermelho);
    celulas_.setText(linha, c::Codigo, QString());
}

void NotaTrabalho::marcarProdutoEncontrado(int linha) {
    celulas_.setRowBackColor(linha, QColor());
    marcarCodigoProcurado(linha);
}

void NotaTrabalho::marcarPromocao(int linha, bool ativa) {
    celulas_.setForeColor(linha, c::VPromocao, ativa ? kVerdeTexto : kVermelhoClaro);
}

void NotaTrabalho::marcarCelulaVerificacao(int linha, int col) {
    celulas_.setBackColor(linha, col, kVermelhoClaro);
}

void NotaTrabalho::carregarOpcoes() {
    const auto ler = [&](const char* sufixo) {
        try {
            return valorInteiro(
                ler_padronizacao(app_, kRotina + QLatin1String(sufixo), QStringLiteral("0")));
        } catch (const DbError&) {
            return 0; // the box keeps its default, as for a key never stored
        }
    };
    for (const Preferencia& p : kCaixas)
        opcoes_.*p.campo = ler(p.sufixo) == 1;
    const int indice = ler(kSufixoCusto);
    opcoes_.custoGravado = indice >= 0 && indice <= 2 ? indice : 0;
    opcoes_.custoMedio = true;
}

bool NotaTrabalho::gravarPreferencia(const QString& sufixo, int valor) {
    try {
        gravar_padronizacao(app_, kRotina + sufixo, QString::number(valor));
        return true;
    } catch (const DbError& e) {
        app_.dialogs().critical(QStringLiteral("Ocorreu o erro: ") + e.message());
        return false;
    }
}

bool NotaTrabalho::gravarCaixa(CaixaNota caixa, bool marcada) {
    for (const Preferencia& p : kCaixas) {
        if (p.caixa != caixa) continue;
        if (!gravarPreferencia(QLatin1String(p.sufixo), marcada ? 1 : 0)) return false;
        opcoes_.*p.campo = marcada;
        return true;
    }
    return false;
}

bool NotaTrabalho::gravarOpcaoCusto(int indice) {
    if (indice < 0 || indice > 2) return false;
    if (!gravarPreferencia(QLatin1String(kSufixoCusto), indice)) return false;
    opcoes_.custoGravado = indice;
    return true;
}

bool NotaTrabalho::gravarCheck8(bool marcada) {
    opcoes_.comporOutros = marcada;
    return writeTextFile(app_.paths().resolve(QStringLiteral("c8.txt")),
                         {marcada ? QStringLiteral("1") : QStringLiteral("0")});
}

} // namespace kv
