#include "invoices/copias_nota.h"

#include "common/conflito.h"
#include "common/periodo.h"

#include "invoices/nota_trabalho.h"
#include "platform/db.h"
#include "platform/dialogs.h"
#include "platform/grid_model.h"
#include "platform/quantity.h"
#include "product/ficha_interno.h"
#include "startup/utilities.h"

#include <QCryptographicHash>
#include <QDate>
#include <QRegularExpression>
#include <QSqlQuery>

#include <algorithm>
#include <numeric>

namespace kv::copias_nota {

namespace {

// Margem: the profit percent, which the full typed window shows with three decimals.
enum class Tipo { Texto, Codigo, Quantidade, Valor, Percentual, Margem };

// Each column of an item row and the window columns that mean the same (0: none).
struct Coluna {
    const char* nome;
    Tipo tipo;
    int xml;
    int digitada;
    int simplificada;
};

// After the column correspondence of the full typed window. The simplified window types a
// package price: the copy keeps it and, as the line value, packages x package price. Its "P.Custo"
// is both the unit cost and the final cost, and its "Custo Médio" the XML window's.
constexpr Coluna kItens[] = {
    {"CODPRODUTO", Tipo::Codigo, 1, 1, 1},
    {"COD_FORN", Tipo::Texto, 2, 2, 0},
    {"DESCRICAO", Tipo::Texto, 3, 3, 2},
    {"GRUPO", Tipo::Texto, 4, 0, 0},
    {"UN", Tipo::Texto, 5, 0, 0},
    {"UNIDADE", Tipo::Quantidade, 6, 4, 3}, // units per package
    {"QTD", Tipo::Quantidade, 7, 5, 4},
    {"QTTOTAL", Tipo::Quantidade, 8, 6, 6},
    {"VALOR", Tipo::Valor, 10, 7, 0},
    {"VALOREMBALAGEM", Tipo::Valor, 0, 0, 7},
    {"PRECOCUSTO", Tipo::Valor, 9, 8, 8},
    {"DESCONTO", Tipo::Valor, 13, 0, 0},
    {"ACRESCIMO", Tipo::Percentual, 0, 11, 0},
    {"PRECOFINAL", Tipo::Valor, 0, 12, 8},
    {"TOTAL", Tipo::Valor, 0, 13, 9},
    {"CUSTOMEDIO", Tipo::Valor, 14, 0, 13},
    {"PRECOVENDAANTERIOR", Tipo::Valor, 15, 14, 12},
    {"PERCENTUALLUCRO", Tipo::Margem, 16, 15, 14},
    {"PRECOVENDA", Tipo::Valor, 17, 16, 15},
    {"PRECOGERADO", Tipo::Valor, 0, 17, 0},
    {"ALIQUOTA", Tipo::Texto, 19, 18, 0},
    {"PRECOPROMOCAO", Tipo::Valor, 20, 19, 0},
    {"PIS", Tipo::Texto, 21, 20, 0},
    {"COFINS", Tipo::Texto, 22, 21, 0},
    {"IPI", Tipo::Texto, 23, 22, 0},
    {"CFOP", Tipo::Texto, 24, 23, 0},
    {"GENERO", Tipo::Texto, 25, 24, 0},
    {"NCM", Tipo::Texto, 26, 25, 0},
    {"BASE_CALCULO_ICMS", Tipo::Valor, 27, 26, 0},
    {"VALOR_ICMS", Tipo::Valor, 28, 27, 0},
    {"CEST", Tipo::Texto, 29, 0, 0},
    {"ICMSST", Tipo::Valor, 30, 0, 0},
};

// Where each window shows what a copy does not hold: the product's stock and cost before the
// invoice, read afresh; the simplified window's look-up also renews description and sale price.
struct ColunasProduto {
    int estoque;
    int custo;
    int descricao;
    int venda;
};

const Coluna& coluna(QLatin1String nome) {
    for (const Coluna& c : kItens)
        if (nome == QLatin1String(c.nome)) return c;
    throw DbError(QStringLiteral("COPIANF sem a coluna ") + nome);
}

int indice(const Coluna& c) {
    return int(&c - kItens);
}

int colunaDe(const Coluna& c, JanelaEntrada j) {
    switch (j) {
    case JanelaEntrada::Xml:
        return c.xml;
    case JanelaEntrada::Digitada:
        return c.digitada;
    case JanelaEntrada::Simplificada:
        return c.simplificada;
    }
    return 0;
}

ColunasProduto colunasProduto(JanelaEntrada j) {
    switch (j) {
    case JanelaEntrada::Xml:
        return {col_nota::EmEstoque, col_nota::CustoAnterior, 0, 0};
    case JanelaEntrada::Digitada:
        return {9, 10, 0, 0};
    case JanelaEntrada::Simplificada:
        return {10, 11, 2, 12};
    }
    return {};
}

// The simplified window's "Und Venda", always 1.
constexpr int kUndVendaSimplificada = 5;

QString celula(const QStringList& linha, int col) {
    return col >= 1 && col <= linha.size() ? linha.at(col - 1).trimmed() : QString();
}

// "000000000123-4", as the full typed window shows a looked-up code, is held as the 13 digits
// the other windows type.
QString codigoGuardado(const QString& texto) {
    static const QRegularExpression comTraco(QStringLiteral("^(\\d{12})-(\\d)$"));
    const QRegularExpressionMatch m = comTraco.match(texto);
    return m.hasMatch() ? m.captured(1) + m.captured(2) : texto;
}

QVariant valorGuardado(Tipo tipo, const QString& texto) {
    if (texto.isEmpty()) return QVariant();
    switch (tipo) {
    case Tipo::Texto:
        return texto;
    case Tipo::Codigo:
        return codigoGuardado(texto);
    case Tipo::Quantidade:
    case Tipo::Percentual:
    case Tipo::Margem:
        return regras_nota::lerQuantidade(texto);
    case Tipo::Valor:
        return regras_nota::lerValor(texto).toDb();
    }
    return QVariant();
}

QString quantidadeNaJanela(JanelaEntrada j, double v) {
    return j == JanelaEntrada::Xml ? regras_nota::formatarQuantidade(v) : textoQuantidade(v);
}

QString textoNaJanela(JanelaEntrada j, Tipo tipo, const QVariant& v) {
    if (v.isNull()) return QString();
    switch (tipo) {
    case Tipo::Texto:
    case Tipo::Codigo:
        return v.toString();
    case Tipo::Quantidade:
        return quantidadeNaJanela(j, v.toDouble());
    case Tipo::Margem:
    case Tipo::Percentual: {
        // Held with up to three decimals, taken back with all of them: the full typed window
        // shows its profit percent with three, the others two unless a third was typed.
        const double p = v.toDouble();
        if ((tipo == Tipo::Margem && j == JanelaEntrada::Digitada) || qRound64(p * 1000) % 10 != 0)
            return QString::number(p + 0.0, 'f', 3);
        return regras_nota::formatarPercentual(p);
    }
    case Tipo::Valor:
        return Money::fromDb(v).toString(2);
    }
    return QString();
}

QVariant dinheiro(const QString& texto) {
    const QString t = texto.trimmed();
    return t.isEmpty() ? QVariant() : regras_nota::lerValor(t).toDb();
}

QVariant dataGuardada(const QString& texto) {
    const QDate d = QDate::fromString(texto.trimmed(), QStringLiteral("dd/MM/yyyy"));
    return d.isValid() ? QVariant(ficha::textoData(d)) : QVariant();
}

QString dinheiroNaJanela(const QVariant& v) {
    return v.isNull() ? QString() : Money::fromDb(v).toString(2);
}

QString cnpjGuardado(const QString& cnpj) {
    return somenteDigitos(cnpj);
}

// The header's columns, then the items'. A copy is loaded from these and its mark covers them.
constexpr int kPrimeiraItem = 8;
QStringList colunasDaCopia() {
    QStringList nomes{QStringLiteral("SEQUENCIA"), QStringLiteral("RAZAOSOCIAL"),
                      QStringLiteral("SERIE"),     QStringLiteral("DEMISSA"),
                      QStringLiteral("VALLIQ"),    QStringLiteral("VALICMS"),
                      QStringLiteral("VALIPI"),    QStringLiteral("VALTOTAL")};
    for (const Coluna& c : kItens)
        nomes << QString::fromLatin1(c.nome);
    return nomes;
}

QSqlQuery lerCopia(Database& db, const ChaveCopia& chave) {
    return db.query(QStringLiteral("SELECT %1 FROM COPIANF WHERE CGCFORNECEDOR = ? AND NNOTA = ? "
                                   "ORDER BY SEQUENCIA")
                        .arg(colunasDaCopia().join(QStringLiteral(", "))),
                    {cnpjGuardado(chave.cnpj), chave.numero.trimmed()});
}

// The row of `q`, its columns of the copy from `primeira` on, into the mark of the copy: every
// value, a null told from an empty text.
void marcarLinhaCopia(QCryptographicHash& marca, const QSqlQuery& q, int primeira = 0) {
    for (int i = 0; i < kPrimeiraItem + int(std::size(kItens)); ++i) {
        const QVariant v = q.value(primeira + i);
        marca.addData(v.isNull() ? QByteArray("\x1e") : v.toString().toUtf8());
        marca.addData(QByteArray("\x1f"));
    }
}

// What the copy under `chave` holds now; empty when none is held.
QString marcaAtual(Database& db, const ChaveCopia& chave) {
    QSqlQuery q = lerCopia(db, chave);
    QCryptographicHash marca(QCryptographicHash::Sha1);
    bool algum = false;
    while (proximaLinha(q)) {
        marcarLinhaCopia(marca, q);
        algum = true;
    }
    return algum ? QString::fromLatin1(marca.result().toHex()) : QString();
}

} // namespace

int colunasGrade(JanelaEntrada janela) {
    switch (janela) {
    case JanelaEntrada::Xml:
        return col_nota::Total;
    case JanelaEntrada::Digitada:
        return 27;
    case JanelaEntrada::Simplificada:
        return 15;
    }
    return 0;
}

QList<QStringList> linhasDaGrade(const GridModel& grade, int ultima) {
    QList<QStringList> linhas;
    for (int r = 1; r <= ultima; ++r) {
        QStringList linha;
        for (int c = 1; c <= grade.maxCols(); ++c)
            linha << grade.text(r, c);
        linhas << linha;
    }
    return linhas;
}

int excluirCopia(Database& db, const ChaveCopia& chave) {
    return db.execCount(QStringLiteral("DELETE FROM COPIANF WHERE CGCFORNECEDOR = ? AND NNOTA = ?"),
                        {cnpjGuardado(chave.cnpj), chave.numero.trimmed()});
}

bool excluirCopiaTomada(Database& db, const CopiaLida& tomada) {
    return marcaAtual(db, tomada.chave) == tomada.marca && excluirCopia(db, tomada.chave) > 0;
}

bool carregarSobreOsItens(Dialogs& dialogos, const QString& titulo, const GridModel& grade,
                          int ultima, const std::optional<CopiaEscolhida>& listada) {
    for (int linha = 1; linha <= ultima; ++linha)
        for (int col = 1; col <= grade.maxCols(); ++col)
            if (!grade.text(linha, col).trimmed().isEmpty())
                return dialogos.ask(
                    listada ? QStringLiteral("Deseja carregar a nota guardada %1 de %2 no lugar "
                                             "dos itens digitados?")
                                  .arg(listada->numero.trimmed(), listada->fornecedor.trimmed())
                            : QStringLiteral("Há uma nota guardada com este fornecedor e número. "
                                             "Deseja carregá-la no lugar dos itens digitados?"),
                    titulo, Dialogs::Icon::Question, Dialogs::Answer::No);
    return true;
}

bool mesmaCopia(const ChaveCopia& a, const ChaveCopia& b) {
    return cnpjGuardado(a.cnpj) == cnpjGuardado(b.cnpj) && a.numero.trimmed() == b.numero.trimmed();
}

Guarda salvar(Database& db, JanelaEntrada janela, const CabecalhoCopia& cabecalho,
              const QList<QStringList>& linhas, const std::optional<CopiaLida>& carregada) {
    const ChaveCopia chave{cnpjGuardado(cabecalho.cnpj), cabecalho.numero.trimmed()};
    if (chave.cnpj.isEmpty() || chave.numero.isEmpty()) return Guarda::SemIdentificacao;
    if (janela == JanelaEntrada::Simplificada &&
        (cabecalho.serie.trimmed().isEmpty() || cabecalho.emissao.trimmed().isEmpty()))
        return Guarda::SemIdentificacao;
    // Every row up to the last that holds anything: a row whose code was emptied (a code
    // refused) keeps its place and what else it holds, for the operator to mend when the copy
    // comes back, and the rows below it are not lost. Checked before anything is deleted: a
    // grid without a code keeps the copy held before.
    qsizetype itens = 0;
    bool comCodigo = false;
    for (qsizetype i = 0; i < linhas.size(); ++i) {
        bool preenchida = false;
        for (const QString& texto : linhas.at(i))
            preenchida = preenchida || !texto.trimmed().isEmpty();
        if (preenchida) itens = i + 1;
        comCodigo = comCodigo || !celula(linhas.at(i), 1).isEmpty();
    }
    if (!comCodigo) return Guarda::SemItens;

    const QString razao = cabecalho.razaoSocial.trimmed();
    const Coluna& valor = coluna(QLatin1String("VALOR"));
    QStringList nomes;
    for (const Coluna& c : kItens)
        if (colunaDe(c, janela) > 0 || (janela == JanelaEntrada::Simplificada && &c == &valor))
            nomes << QString::fromLatin1(c.nome);
    const QString inserirItem =
        QStringLiteral("INSERT INTO COPIANF (CGCFORNECEDOR, RAZAOSOCIAL, NNOTA, SEQUENCIA, %1) "
                       "VALUES (?, ?, ?, ?%2)")
            .arg(nomes.join(QStringLiteral(", ")), QStringLiteral(", ?").repeated(nomes.size()));

    Transaction t(db);
    // Under the write lock: a copy held again or posted on another machine since the window
    // loaded it is not overwritten, nor is a copy it never loaded.
    if (carregada && marcaAtual(db, carregada->chave) != carregada->marca)
        return Guarda::OutraMaquina;
    if (!(carregada && mesmaCopia(carregada->chave, chave)) && !marcaAtual(db, chave).isEmpty())
        return Guarda::OutraCopia;
    if (carregada) excluirCopia(db, carregada->chave);
    const bool simplificada = janela == JanelaEntrada::Simplificada;
    db.exec(QStringLiteral("INSERT INTO COPIANF (CGCFORNECEDOR, RAZAOSOCIAL, NNOTA, SEQUENCIA, "
                           "SERIE, DEMISSA, VALLIQ, VALICMS, VALIPI, VALTOTAL) "
                           "VALUES (?, ?, ?, 0, ?, ?, ?, ?, ?, ?)"),
            {chave.cnpj, razao, chave.numero, cabecalho.serie.trimmed(),
             dataGuardada(cabecalho.emissao), dinheiro(cabecalho.valorLiquido),
             simplificada ? QVariant() : dinheiro(cabecalho.valorIcms),
             simplificada ? QVariant() : dinheiro(cabecalho.valorIpi),
             dinheiro(cabecalho.valorTotal)});
    for (qsizetype i = 0; i < itens; ++i) {
        const QStringList& linha = linhas.at(i);
        QVariantList valores{chave.cnpj, razao, chave.numero, qlonglong(i + 1)};
        for (const Coluna& c : kItens) {
            const int col = colunaDe(c, janela);
            if (col > 0) {
                valores << valorGuardado(c.tipo, celula(linha, col));
            } else if (simplificada && &c == &valor) {
                const QString embalagem = celula(linha, 7);
                valores << (embalagem.isEmpty()
                                ? QVariant()
                                : regras_nota::lerValor(embalagem)
                                      .times(regras_nota::lerQuantidade(celula(linha, 4)))
                                      .toDb());
            }
        }
        db.exec(inserirItem, valores);
    }
    t.commit();
    return Guarda::Guardada;
}

std::optional<CopiaCarregada> PESQUISARNOTA(Database& db, JanelaEntrada janela,
                                            const ChaveCopia& chave) {
    QSqlQuery q = lerCopia(db, chave);
    if (!proximaLinha(q)) return std::nullopt;

    CopiaCarregada copia;
    QCryptographicHash marca(QCryptographicHash::Sha1);
    CabecalhoCopia& cab = copia.cabecalho;
    cab.cnpj = cnpjGuardado(chave.cnpj);
    cab.numero = chave.numero.trimmed();
    if (q.value(0).toLongLong() == 0) {
        marcarLinhaCopia(marca, q);
        cab.razaoSocial = q.value(1).toString();
        cab.serie = q.value(2).toString();
        cab.emissao = dataNaTela(q.value(3).toString());
        cab.valorLiquido = dinheiroNaJanela(q.value(4));
        cab.valorIcms = dinheiroNaJanela(q.value(5));
        cab.valorIpi = dinheiroNaJanela(q.value(6));
        cab.valorTotal = dinheiroNaJanela(q.value(7));
        if (!proximaLinha(q)) {
            copia.marca = QString::fromLatin1(marca.result().toHex());
            return copia;
        }
    }

    const int ncols = colunasGrade(janela);
    const ColunasProduto produto = colunasProduto(janela);
    const bool simplificada = janela == JanelaEntrada::Simplificada;
    do {
        marcarLinhaCopia(marca, q);
        QStringList linha(ncols);
        auto por = [&q](const char* nome) {
            return q.value(kPrimeiraItem + indice(coluna(QLatin1String(nome))));
        };
        for (int i = 0; i < int(std::size(kItens)); ++i) {
            const Coluna& c = kItens[i];
            const int col = colunaDe(c, janela);
            const QVariant v = q.value(kPrimeiraItem + i);
            if (col == 0) continue;
            // "P.Custo" of the simplified window takes the final cost after the unit cost.
            if (v.isNull() && !linha[col - 1].isEmpty()) continue;
            linha[col - 1] = textoNaJanela(janela, c.tipo, v);
        }
        const int colPromocao = colunaDe(coluna(QLatin1String("PRECOPROMOCAO")), janela);
        if (colPromocao > 0 && Money::fromDb(por("PRECOPROMOCAO")) <= Money())
            linha[colPromocao - 1].clear();
        const QVariant valor = por("VALOR");
        copia.somaValores += Money::fromDb(valor);
        if (simplificada) {
            // A copy held elsewhere has no package data: derived from what it has.
            const double qtd = por("QTD").toDouble();
            const int unidade = colunaDe(coluna(QLatin1String("UNIDADE")), janela) - 1;
            const int embalagem = colunaDe(coluna(QLatin1String("VALOREMBALAGEM")), janela) - 1;
            if (por("UNIDADE").isNull())
                linha[unidade] =
                    qtd == 0 ? QString() : textoQuantidade(por("QTTOTAL").toDouble() / qtd);
            if (por("VALOREMBALAGEM").isNull() && !valor.isNull())
                linha[embalagem] =
                    qtd == 0 ? QString() : Money::fromDb(valor).dividedBy(qtd).toString(2);
            linha[kUndVendaSimplificada - 1] = QStringLiteral("1");
        }
        const QString codigo = linha.at(0).left(12);
        QSqlQuery p;
        if (!codigo.isEmpty())
            p = db.query(QStringLiteral("SELECT ESTOQUEATUAL, PRECOCOMPRA, DESCRICAO, PRECOVENDA, "
                                        "GRUPO, UNIDADE FROM PRODUTOS WHERE COD_PRODUTO = ?"),
                         {codigo});
        if (p.isActive() && proximaLinha(p)) {
            linha[produto.estoque - 1] = quantidadeNaJanela(janela, p.value(0).toDouble());
            linha[produto.custo - 1] = Money::fromDb(p.value(1)).toString(2);
            if (produto.descricao > 0) linha[produto.descricao - 1] = p.value(2).toString();
            if (produto.venda > 0) linha[produto.venda - 1] = Money::fromDb(p.value(3)).toString(2);
            if (janela == JanelaEntrada::Xml) {
                if (linha[col_nota::Grupo - 1].isEmpty())
                    linha[col_nota::Grupo - 1] = p.value(4).toString().trimmed();
                if (linha[col_nota::Unidade - 1].isEmpty())
                    linha[col_nota::Unidade - 1] = p.value(5).toString().trimmed();
            }
        }
        copia.linhas << linha;
    } while (proximaLinha(q));
    copia.marca = QString::fromLatin1(marca.result().toHex());
    return copia;
}

QList<CopiaListada> listar_notas_salvas(Database& db) {
    // Every row in one read, so that each line carries the mark of the copy it shows.
    QSqlQuery q = db.query(QStringLiteral("SELECT CGCFORNECEDOR, NNOTA, %1 FROM COPIANF "
                                          "ORDER BY CGCFORNECEDOR, NNOTA, SEQUENCIA")
                               .arg(colunasDaCopia().join(QStringLiteral(", "))));
    QList<CopiaListada> lista;
    QList<QString> datas; // as held, for the order
    QCryptographicHash marca(QCryptographicHash::Sha1);
    bool listada = false; // the copy of the rows read has a header, and so a line
    const auto fecharCopia = [&] {
        if (listada) lista.last().marca = QString::fromLatin1(marca.result().toHex());
        marca.reset();
    };
    QString cnpj, numero;
    while (proximaLinha(q)) {
        if (q.value(0).toString() != cnpj || q.value(1).toString() != numero) {
            fecharCopia();
            cnpj = q.value(0).toString();
            numero = q.value(1).toString();
            // A copy held without an emission date is not listed: the number typed again
            // takes it back.
            listada = q.value(2).toLongLong() == 0 && !q.value(5).toString().isEmpty();
            if (listada) {
                lista << CopiaListada{cnpj,
                                      q.value(3).toString(),
                                      numero,
                                      q.value(4).toString(),
                                      dataNaTela(q.value(5).toString()),
                                      dinheiroNaJanela(q.value(9)),
                                      {}};
                datas << q.value(5).toString();
            }
        }
        if (listada) marcarLinhaCopia(marca, q, 2);
    }
    fecharCopia();
    // By emission date as held, then supplier and number.
    QList<qsizetype> ordem(lista.size());
    std::iota(ordem.begin(), ordem.end(), 0);
    std::stable_sort(ordem.begin(), ordem.end(),
                     [&datas](qsizetype a, qsizetype b) { return datas.at(a) < datas.at(b); });
    QList<CopiaListada> ordenada;
    for (const qsizetype i : ordem)
        ordenada << lista.at(i);
    return ordenada;
}

namespace {
enum ColunaLista { kCnpj = 1, kFornecedor, kNumero, kSerie, kEmissao, kTotal, kExcluir };
}

void preencherListaCopias(GridModel& grid3, const QList<CopiaListada>& copias) {
    grid3.clear();
    grid3.setMaxCols(kExcluir);
    grid3.setRowTexts(0, {QStringLiteral("CNPJ"), QStringLiteral("Fornecedor"),
                          QStringLiteral("N.Nota"), QStringLiteral("Série"),
                          QStringLiteral("Dt.Emissão"), QStringLiteral("Total"),
                          QStringLiteral("Excluir")});
    grid3.setColType(kExcluir, CellType::CheckBox);
    grid3.setMaxRows(int(copias.size()));
    int r = 0;
    for (const CopiaListada& c : copias)
        grid3.setRowTexts(++r, {c.cnpj, c.fornecedor, c.numero, c.serie, c.emissao, c.total,
                                QStringLiteral("0")});
}

QList<CopiaLida> copiasMarcadas(const GridModel& grid3, const QList<CopiaListada>& listadas) {
    QList<CopiaLida> marcadas;
    for (int r = 1; r <= grid3.maxRows(); ++r) {
        if (grid3.text(r, kExcluir) != QLatin1String("1")) continue;
        const ChaveCopia chave{grid3.text(r, kCnpj).trimmed(), grid3.text(r, kNumero).trimmed()};
        for (const CopiaListada& c : listadas)
            if (c.cnpj.trimmed() == chave.cnpj && c.numero.trimmed() == chave.numero) {
                marcadas << CopiaLida{chave, c.marca};
                break;
            }
    }
    return marcadas;
}

int excluirNotasMarcadas(Database& db, Dialogs& dialogos, const QList<CopiaLida>& marcadas,
                         const QString& tituloJanela) {
    if (marcadas.isEmpty()) return 0;
    const QString pergunta =
        marcadas.size() == 1
            ? QStringLiteral("Excluir a nota guardada marcada?")
            : QStringLiteral("Excluir as %1 notas guardadas marcadas?").arg(marcadas.size());
    if (!dialogos.ask(pergunta, tituloJanela, Dialogs::Icon::Question, Dialogs::Answer::No))
        return 0;
    int excluidas = 0;
    QStringList deixadas;
    Transaction t(db);
    // Under the write lock: a copy held again or deleted on another machine since the list
    // read it is not the one the operator marked.
    for (const CopiaLida& c : marcadas) {
        if (marcaAtual(db, c.chave) == c.marca && excluirCopia(db, c.chave) > 0)
            ++excluidas;
        else
            deixadas << QStringLiteral("Nota %1 do CNPJ %2").arg(c.chave.numero, c.chave.cnpj);
    }
    t.commit();
    if (!deixadas.isEmpty())
        dialogos.warning(mensagemOutraMaquina() + QLatin1Char('\n') +
                             deixadas.join(QLatin1Char('\n')),
                         tituloJanela);
    return excluidas;
}

} // namespace kv::copias_nota
