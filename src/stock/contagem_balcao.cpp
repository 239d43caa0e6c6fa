/*
 * Carries a stock count from the typed code to the product table. RetratoLocal writes the products
 * as fixed-width lines to a file and keeps them in memory, where SAITEXT2 checks and finds a typed
 * code; gravarContagem adds the count to CONTA_ESTOQUE as a row for the shop floor or for the
 * storeroom. The operator's list and the listing per group read those rows, a clearing deletes
 * them, and the conciliation marks them and adds them to the products' stock. Each clearing and
 * the conciliation run in one transaction, and commit only after the audit record was written.
 */
#include "stock/contagem_balcao.h"

#include "common/periodo.h"
#include "invoices/nota_trabalho.h"
#include "labels/relatorios_etiquetas.h"
#include "platform/db.h"
#include "platform/files.h"
#include "platform/money.h"
#include "platform/pesquisa_texto.h"
#include "platform/quantity.h"
#include "product/ficha_interno.h"
#include "startup/app.h"
#include "startup/audit.h"
#include "startup/journal.h"
#include "startup/utilities.h"
#include "stock/contagem_simples.h"
#include "stock/quantidade_digitada.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>
#include <QSqlQuery>
#include <algorithm>
#include <cstring>

namespace kv {

namespace {

const QString kOrigem = QString::fromLatin1(kJanelaBalanco2);

// The place's column of CONTA_ESTOQUE.
QString coluna(LocalContagem local) {
    // Just these two fixed names reach the SQL texts below as a column; operator and group names
    // go in as bound values or through condicaoIgual.
    return local == LocalContagem::Salao ? QStringLiteral("SALAO") : QStringLiteral("DEPOSITO");
}

// A field of a snapshot line: where it starts (from 0) and its width.
struct Campo {
    int inicio;
    int largura;
};
// Each start skips the three-character mark before the field: "(1)" takes bytes 0 to 2, the code 3
// to 14, "(2)" 15 to 17 and the digit byte 18. anexarLinha writes by these widths and procurar
// cuts by these starts, so a change in one width moves every field after it.
constexpr Campo kCampoCodigo{3, 12};
constexpr Campo kCampoDigito{18, 1};
constexpr Campo kCampoDescricao{22, 40};
constexpr Campo kCampoGrupo{65, 40};
constexpr Campo kCampoUnidade{108, 10};
constexpr Campo kCampoCompra{121, 10};
// Ends the line at 144 bytes. kTamanhoLinhaLocal has to agree with that, because procurar finds a
// line by multiplying its number by the step below.
constexpr Campo kCampoVenda{134, 10};
// A line with its CRLF.
constexpr qsizetype kPassoLinha = kTamanhoLinhaLocal + 2;

QByteArray campoTexto(const QVariant& valor, int largura) {
    return fixedField(valor.isNull() ? QString() : valor.toString(), largura);
}

// A null price becomes a blank field, not a zero. procurar trims it to an empty text, which
// `preco` turns back into a null when the count is stored.
QByteArray campoPreco(const QVariant& valor) {
    return fixedField(valor.isNull() ? QString() : Money::fromDb(valor).toPlainString(), 10);
}

// `linha_local_balanco` of the product in the query's row (code, check digit, description,
// group, unit, cost, sale price), with its line end.
void anexarLinha(QByteArray& linhas, const QSqlQuery& q) {
    linhas += "(1)";
    linhas += campoTexto(q.value(0), kCampoCodigo.largura);
    linhas += "(2)";
    linhas += campoTexto(q.value(1), kCampoDigito.largura);
    linhas += "(3)";
    linhas += campoTexto(q.value(2), kCampoDescricao.largura);
    linhas += "(4)";
    linhas += campoTexto(q.value(3), kCampoGrupo.largura);
    linhas += "(5)";
    linhas += campoTexto(q.value(4), kCampoUnidade.largura);
    linhas += "(6)";
    linhas += campoPreco(q.value(5));
    linhas += "(7)";
    linhas += campoPreco(q.value(6));
    linhas += "\r\n";
}

// Texts are stored as empty texts, never null; prices missing from the snapshot are null.
QVariant textoGravado(const QString& t) {
    return t.isNull() ? QStringLiteral("") : t;
}

QVariant preco(const QString& t) {
    // A null of integer type, so that a price missing from the snapshot is stored as NULL and not
    // as 0.
    return t.isEmpty() ? QVariant(QMetaType(QMetaType::LongLong)) : Money::readNumber(t).toDb();
}

// The code of a listing row as a number: its leading zeros dropped.
QString codigoSemZeros(const QString& codigo) {
    QString c = codigo.trimmed();
    // The count of zeros stops before the last character, so "000000000123" gives "123" and a code
    // of zeros alone still gives "0". An empty code stays empty.
    qsizetype zeros = 0;
    while (zeros < c.size() - 1 && c.at(zeros) == QLatin1Char('0'))
        ++zeros;
    return c.mid(zeros);
}

} // namespace

bool salaoSeparado(const RunState& s) {
    // Case and blanks around the letter do not matter; any other value, an empty one too, means
    // that the shop floor is not kept apart.
    return s.item(28).trimmed().toUpper() == QLatin1String("S");
}

// --- The snapshot -----------------------------------------------------------------------------

bool RetratoLocal::gravar(Database& db, const QString& caminho, QString* erro) {
    // Emptied before anything can fail: after an error, procurar finds nothing instead of
    // answering from an older snapshot. The new lines are built in locals and moved in at the end.
    linhas_.clear();
    indice_.clear();
    QByteArray linhas;
    std::vector<Entrada> indice;
    try {
        // Room for every line at once: the buffer grows without copies.
        const qsizetype produtos =
            db.scalar(QStringLiteral("SELECT COUNT(*) FROM PRODUTOS")).toLongLong();
        // The count only sizes the buffers. If the table changes before the read below, they grow
        // as needed or stay partly unused.
        linhas.reserve(produtos * kPassoLinha);
        indice.reserve(std::size_t(produtos));
        QSqlQuery q = db.stream(QStringLiteral("SELECT COD_PRODUTO, DIGITO, DESCRICAO, GRUPO, "
                                               "UNIDADE, PRECOCOMPRA, PRECOVENDA FROM PRODUTOS "
                                               "ORDER BY COD_PRODUTO"));
        while (proximaLinha(q)) {
            Entrada e;
            // The line's number in reading order. It stays valid after the index is sorted,
            // because the lines themselves do not move.
            e.linha = quint32(indice.size());
            // An offset and not a pointer, since appending may move the buffer.
            const qsizetype inicio = linhas.size();
            anexarLinha(linhas, q);
            // The key is copied from the line just written, so it has the same padding and
            // encoding as the key procurar makes with fixedField.
            std::memcpy(e.codigo.data(), linhas.constData() + inicio + kCampoCodigo.inicio,
                        e.codigo.size());
            indice.push_back(e);
        }
    } catch (const DbError& e) {
        *erro = e.message();
        return false;
    }
    QDir().mkpath(QFileInfo(caminho).absolutePath());
    QSaveFile arquivo(caminho);
    // QSaveFile replaces the target only on commit, so a failed or short write leaves the file
    // that was there before.
    if (!arquivo.open(QIODevice::WriteOnly) || arquivo.write(linhas) != linhas.size() ||
        !arquivo.commit()) {
        *erro = arquivo.errorString();
        return false;
    }
    // Sorted again byte by byte, although the query has an order: the database may order texts by
    // other rules, and the binary search in procurar needs exactly this comparison.
    std::sort(indice.begin(), indice.end(), [](const Entrada& a, const Entrada& b) {
        return std::memcmp(a.codigo.data(), b.codigo.data(), a.codigo.size()) < 0;
    });
    // Reached only after the file was committed, so the lines in memory are the ones on disk.
    linhas_ = std::move(linhas);
    indice_ = std::move(indice);
    return true;
}

std::optional<ProdutoLocal> RetratoLocal::procurar(const QString& codigo) const {
    // Padded to the full width of the field, because the comparisons below read a whole key from
    // it.
    const QByteArray chave = fixedField(codigo, kCampoCodigo.largura);
    const auto it = std::lower_bound(
        indice_.begin(), indice_.end(), chave, [](const Entrada& e, const QByteArray& c) {
            return std::memcmp(e.codigo.data(), c.constData(), e.codigo.size()) < 0;
        });
    // The search gives the first entry not below the key, which may be the next higher code, so
    // equality has to be checked as well.
    if (it == indice_.end() ||
        std::memcmp(it->codigo.data(), chave.constData(), it->codigo.size()) != 0)
        return std::nullopt;
    const char* linha = linhas_.constData() + qsizetype(it->linha) * kPassoLinha;
    // Cuts by byte positions first and decodes afterwards: in code page 1252 one byte is one
    // character, so accents do not shift the fields.
    const auto campo = [linha](Campo c) {
        return fromCp1252(QByteArray(linha + c.inicio, c.largura)).trimmed();
    };
    return ProdutoLocal{campo(kCampoCodigo), campo(kCampoDigito),  campo(kCampoDescricao),
                        campo(kCampoGrupo),  campo(kCampoUnidade), campo(kCampoCompra),
                        campo(kCampoVenda)};
}

// --- Typing a count ---------------------------------------------------------------------------

QString mensagemBusca(FalhaBusca falha) {
    switch (falha) {
    case FalhaBusca::SemData:
        return QStringLiteral("PRECISO DA DATA DA COLETA");
    case FalhaBusca::SemNome:
        return QStringLiteral("PRECISO DO SEU NOME");
    case FalhaBusca::CodigoIncorreto:
        return QStringLiteral("CÓDIGO INCORRETO!");
    case FalhaBusca::NaoEncontrado:
        return QStringLiteral("Não encontrado.");
    // These two have no message: an empty code box is reported as a failure to the caller but
    // gives an empty text to show.
    case FalhaBusca::Nenhuma:
    case FalhaBusca::CodigoVazio:
        break;
    }
    return {};
}

// The first check that fails decides the answer, in this order: empty code, date, name, check
// digit, product. With the empty code first, an empty box never brings up the demand for a date or
// a name.
BuscaBalcao SAITEXT2(const RetratoLocal& retrato, const QString& data, const QString& nome,
                     const QString& codigo) {
    BuscaBalcao b;
    const QString digitado = codigo.trimmed();
    if (digitado.isEmpty()) {
        b.falha = FalhaBusca::CodigoVazio;
        return b;
    }
    b.data = converter_data(data);
    if (b.data.isEmpty()) {
        b.falha = FalhaBusca::SemData;
        return b;
    }
    if (nome.trimmed().isEmpty()) {
        b.falha = FalhaBusca::SemNome;
        return b;
    }
    // The last typed character is the check digit of the first 12.
    const QString cheio = digitado.rightJustified(13, QLatin1Char('0'));
    // Typing "17" is padded to "0000000000017": the code is 000000000001 and the digit 7, since
    // the last of the 12 digits weighs 3 and 3 needs 7 more to reach ten.
    const QString cod = cheio.left(12);
    const QString digito = cheio.right(1);
    if (digito_ean13(cod) != digito) {
        b.falha = FalhaBusca::CodigoIncorreto;
        return b;
    }
    const std::optional<ProdutoLocal> p = retrato.procurar(cod);
    if (!p) {
        b.falha = FalhaBusca::NaoEncontrado;
        return b;
    }
    b.produto = *p;
    // The digit stored with the product wins; the typed one, already checked, fills in when the
    // product has none.
    b.codigo = cod + (p->digito.isEmpty() ? digito : p->digito);
    return b;
}

NumeroDigitado quantidadeDigitada(const QString& texto, const QString& campo) {
    return lerQuantidadeDigitada(texto, campo, true);
}

void gravarContagem(App& app, const ContagemBalcao& c) {
    // The day of the count comes from the caller and has to be in this form, as any other text
    // gives an invalid date. The hour stored below is the clock's at the time of writing.
    const QDate dia = QDate::fromString(c.data, QStringLiteral("dd/MM/yyyy"));
    const double q = arredondarQuantidade(c.quantidade);
    const bool salao = c.local == LocalContagem::Salao;
    // The quantity goes to the column of its place and the other column gets 0. The lists and the
    // clearing rely on this when they pick a place's rows by "<> 0". The code is expected with its
    // check digit last. CONCILIADA is not named, so it takes the column's default.
    app.mercado().exec(
        QStringLiteral("INSERT INTO CONTA_ESTOQUE (COD_PRODUTO, DIGITO, DESCRICAO, GRUPO, "
                       "UNIDADE, PRECOCOMPRA, PRECOVENDA, SALAO, DEPOSITO, DATA, HORA, OPERADOR) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        {c.codigo.left(12), c.codigo.right(1), textoGravado(c.descricao),
         textoGravado(c.produto.grupo), textoGravado(c.produto.unidade),
         preco(c.produto.precocompra), preco(c.produto.precovenda), salao ? q : 0.0,
         salao ? 0.0 : q, ficha::textoData(dia),
         app.clock().now().toString(QStringLiteral("HH:mm")), textoGravado(c.operador)});
}

QStringList ultimosLancamentos(Database& db, const QString& operador, LocalContagem local) {
    // The column name fills both %1 marks, so a row counted at the other place, which holds 0
    // here, is left out. SEQUENCIA puts the latest entry last.
    QSqlQuery q = db.query(QStringLiteral("SELECT COD_PRODUTO, DIGITO, %1 FROM CONTA_ESTOQUE "
                                          "WHERE UPPER(OPERADOR) = UPPER(?) AND %1 <> 0 "
                                          "ORDER BY SEQUENCIA")
                               .arg(coluna(local)),
                           {operador});
    QStringList linhas;
    while (proximaLinha(q))
        linhas << q.value(0).toString() + q.value(1).toString() + QLatin1Char(' ') +
                      textoQuantidade(q.value(2).toDouble()).rightJustified(10);
    return linhas;
}

// --- Listing per group ------------------------------------------------------------------------

QString formatoMarkupMedio(double markup) {
    // Drops the zero before the decimal point and keeps the sign: "0.50" becomes ".50" and "-0.50"
    // becomes "-.50", while "10.50" stays as it is.
    QString t = regras_nota::formatarPercentual(markup);
    if (t.startsWith(QLatin1String("0.")))
        t.remove(0, 1);
    else if (t.startsWith(QLatin1String("-0.")))
        t.remove(1, 1);
    return t;
}

ListagemBalcao listarContagem(Database& db, const QStringList& grupos, LocalContagem local,
                              OrdemListagem ordem) {
    // SEQUENCIA settles ties, so repeated counts of one product stay in the order they were
    // entered. CONCILIADA is not looked at: counts already added to the stock are listed too.
    const QString sql =
        QStringLiteral("SELECT COD_PRODUTO, DIGITO, DESCRICAO, PRECOCOMPRA, PRECOVENDA, %1 "
                       "FROM CONTA_ESTOQUE WHERE %3 AND %1 <> 0 ORDER BY %2, SEQUENCIA");
    const QString ordenacao = ordem == OrdemListagem::Codigo
                                  ? QStringLiteral("COD_PRODUTO")
                                  : ordemTexto(QStringLiteral("DESCRICAO"));
    ListagemBalcao l;
    Money custoGeral;
    Money vendaGeral;
    for (const QString& grupo : grupos) {
        // Added before the rows are read, so a group without counts still shows its heading in the
        // first grid.
        l.grade1 << QStringList{{}, {}, {}, QStringLiteral("** ") + grupo + QStringLiteral(" **")};
        QVariantList valores;
        // Kept as a statement of its own because it fills `valores`, which the query on the next
        // line needs complete.
        const QString doGrupo = condicaoIgual(QStringLiteral("GRUPO"), grupo, valores);
        QSqlQuery q = db.query(sql.arg(coluna(local), ordenacao, doGrupo), valores);
        int n = 0;
        Money custo;
        Money venda;
        Money margem;
        double markups = 0;
        while (proximaLinha(q)) {
            // Rounded before the multiplications, so that the row's amounts belong to the quantity
            // shown in it.
            const double quantidade = arredondarQuantidade(q.value(5).toDouble());
            const Money compra = Money::fromDb(q.value(3));
            const Money preco = Money::fromDb(q.value(4));
            const Money valorCusto = compra.times(quantidade);
            const Money valorVenda = preco.times(quantidade);
            // Cost 4.00 and price 5.00 give 100 × 50000 ÷ 40000 − 100 = 25. A cost of zero or
            // below gives 0, and the row still counts in the group's mean.
            const double markup =
                compra > Money() ? 100.0 * double(preco.units()) / double(compra.units()) - 100.0
                                 : 0.0;
            l.grade1 << QStringList{QString::number(++n),
                                    codigoSemZeros(q.value(0).toString()),
                                    q.value(1).toString().trimmed(),
                                    q.value(2).toString().trimmed(),
                                    compra.toString(2),
                                    valorCusto.toString(2),
                                    preco.toString(2),
                                    valorVenda.toString(2),
                                    textoQuantidade(quantidade),
                                    (valorVenda - valorCusto).toString(2),
                                    regras_nota::formatarPercentual(markup)};
            custo += valorCusto;
            venda += valorVenda;
            margem += valorVenda - valorCusto;
            markups += markup;
        }
        // Leaves out the subtotal and the summary row of an empty group, and keeps the mean below
        // from dividing by zero.
        if (n == 0) continue;
        // A plain mean over the rows, not weighted by quantity or value: markups of 25 and 75 give
        // 50 however many pieces were counted.
        const double media = markups / n;
        l.grade1 << QStringList{{},
                                {},
                                {},
                                {},
                                {},
                                custo.toString(2),
                                {},
                                venda.toString(2),
                                {},
                                margem.toString(2),
                                formatoMarkupMedio(media)};
        l.grade2 << QStringList{grupo,
                                QString::number(n),
                                custo.toString(2),
                                venda.toString(2),
                                margem.toString(2),
                                regras_nota::formatarPercentual(media)};
        // The grand total adds the summary's cells as shown.
        custoGeral += custo.rounded(2);
        vendaGeral += venda.rounded(2);
    }
    // Added even when no group had counts; the totals are then zero.
    l.grade1 << QStringList{}
             << QStringList{{}, {}, {}, {}, {}, custoGeral.toString(2), {}, vendaGeral.toString(2)};
    return l;
}

// --- Postings ---------------------------------------------------------------------------------

bool respostaEncerraZeramento(const QString& resposta) {
    const QString r = resposta.trimmed().toUpper();
    return r.isEmpty() || r == QLatin1String("NENHUM");
}

ResultadoFicha zerarContagem(App& app, LocalContagem local, const QString& resposta) {
    // Ends with the same empty result as a finished clearing, and before the permission check, so
    // giving up brings no refusal.
    if (respostaEncerraZeramento(resposta)) return {};
    // Other counters' work is deleted: not for a read-only operator.
    if (!podeGravarFicha(app.state)) return semPermissaoFicha();
    const QString nome = resposta.trimmed().toUpper();
    const bool salao = local == LocalContagem::Salao;
    // The two buttons spell "every counter" differently.
    const bool todos = nome == (salao ? QLatin1String("TODOS") : QLatin1String("(TODOS)"));
    // Rows are picked by a quantity other than 0 in this place's column, so the counts of the
    // other place stay.
    const QString sql =
        QStringLiteral("DELETE FROM CONTA_ESTOQUE WHERE %1 <> 0").arg(coluna(local));
    Database& db = app.mercado();
    try {
        Transaction t(db);
        int apagadas = 0;
        if (todos) {
            apagadas = db.execCount(sql);
        } else {
            // The names as each counter typed them, compared here: the SQLite UPPER leaves
            // accented letters as they are, so "João" would never equal "JOÃO" there.
            QStringList nomes;
            QSqlQuery q = db.query(QStringLiteral("SELECT DISTINCT OPERADOR FROM CONTA_ESTOQUE "
                                                  "WHERE %1 <> 0 AND OPERADOR IS NOT NULL")
                                       .arg(coluna(local)));
            while (proximaLinha(q))
                nomes << q.value(0).toString();
            // Ends the read before rows of the same table are deleted.
            q.finish();
            // Deletes by each stored spelling that matches, so the rows under "João" and under
            // "JOÃO" both go when either is typed.
            for (const QString& n : nomes)
                if (n.trimmed().toUpper() == nome)
                    apagadas += db.execCount(sql + QStringLiteral(" AND OPERADOR = ?"), {n});
        }
        // A mistyped name deletes nothing: say so rather than audit a clearing that did not happen.
        if (apagadas == 0)
            return recusaFicha(
                QStringLiteral("Nenhuma contagem do %1 de %2 foi encontrada. Nada foi apagado.")
                        .arg(salao ? QStringLiteral("salão") : QStringLiteral("depósito"), nome) +
                    (salao ? QString()
                           : QStringLiteral(" Para zerar todos os operadores digite (TODOS).")),
                Dialogs::Icon::Warning);
        // Comes before the commit: when the audit record cannot be written, the function returns
        // with the deletions uncommitted.
        if (!gravar_auditoria(app, (salao ? QStringLiteral("Zerou a quantidade dos produtos no "
                                                           "Salão de ")
                                          : QStringLiteral("Zerou a CONTAGEM dos produtos de ")) +
                                       nome))
            return auditoriaNaoGravadaFicha();
        t.commit();
    } catch (const DbError& e) {
        return falhaGravacaoFicha(e);
    }
    return {};
}

ResultadoFicha zerarEstoquePrincipal(App& app) {
    if (!podeGravarFicha(app.state)) return semPermissaoFicha();
    Database& db = app.mercado();
    try {
        // Declared before the transaction, so it is destroyed after it; CONCILIAR_ESTOQUE keeps
        // the same order.
        AnexoMovimentacao journal(db, caminhoMovimentacao(app.paths()));
        Transaction t(db);
        // The journal from the stock as it stands under the write lock, a row per product whose
        // stock is not 0, in one statement; then one UPDATE.
        const QString anterior = arredondarQuantidadeSql(QStringLiteral("ESTOQUEATUAL"));
        // Has to run before the UPDATE of PRODUTOS, which wipes the quantities it selects. They
        // are rounded first, so a residue that rounds to 0 gets no journal row.
        journal.registrarSelecao(
            QStringLiteral("SELECT ?, TRIM(COD_PRODUTO), DESCRICAO, %1, 0, 0, ?, ?, ? "
                           "FROM PRODUTOS WHERE %1 <> 0")
                .arg(anterior),
            {app.clock().today().toString(Qt::ISODate), app.state.codigo_operador, kMotivoBalanco,
             kOrigem});
        // A product whose three quantities are 0 already is not written again.
        db.exec(QStringLiteral("UPDATE PRODUTOS SET ESTOQUEATUAL = 0, SALAO = 0, DEPOSITO = 0 "
                               "WHERE NOT (COALESCE(ESTOQUEATUAL, 1) = 0 AND "
                               "COALESCE(SALAO, 1) = 0 AND COALESCE(DEPOSITO, 1) = 0)"));
        // Makes the conciliated counts pending again, so the next conciliation adds them to the
        // stock that now starts from zero.
        db.exec(QStringLiteral("UPDATE CONTA_ESTOQUE SET CONCILIADA = 0 WHERE CONCILIADA <> 0"));
        if (!gravar_auditoria(app, QStringLiteral("Zerou TODAS as quantidades dos produtos")))
            return auditoriaNaoGravadaFicha();
        t.commit();
    } catch (const DbError& e) {
        return falhaGravacaoFicha(e);
    }
    return {};
}

// The order by SEQUENCIA matters to aplicarConciliacao, which handles the products in the order
// they first appear here. The code is trimmed so that one product makes one sum.
std::vector<ContagemPendente> contagensPendentes(Database& db) {
    QSqlQuery q = db.query(QStringLiteral("SELECT SEQUENCIA, COD_PRODUTO, SALAO, DEPOSITO "
                                          "FROM CONTA_ESTOQUE WHERE CONCILIADA = 0 "
                                          "ORDER BY SEQUENCIA"));
    std::vector<ContagemPendente> linhas;
    while (proximaLinha(q))
        linhas.push_back({q.value(0).toLongLong(), q.value(1).toString().trimmed(),
                          q.value(2).toDouble(), q.value(3).toDouble()});
    return linhas;
}

// Needs a transaction already open on the same database and leaves the commit to the caller: the
// marks on the counts and the stock moves must stand or fall together. Products handled and codes
// not found are added to `r`.
void aplicarConciliacao(App& app, AnexoMovimentacao& journal,
                        const std::vector<ContagemPendente>& linhas, ResultadoConciliacao& r) {
    Database& db = app.mercado();
    const bool separado = salaoSeparado(app.state);
    // Summed per product, in the order the products were first counted.
    struct Soma {
        QString codigo;
        double salao = 0;
        double deposito = 0;
    };
    std::vector<Soma> somas;
    // Holds an index into `somas` and not a pointer, since a later push_back may move the
    // elements.
    QHash<QString, std::size_t> posicao;
    for (const ContagemPendente& l : linhas) {
        // Each row is taken before it counts: one another machine conciliated since it was read
        // is not added again (on the server this waits for that machine's commit). One typed
        // meanwhile was not read and waits for the next time.
        if (db.execCount(QStringLiteral("UPDATE CONTA_ESTOQUE SET CONCILIADA = 1 "
                                        "WHERE SEQUENCIA = ? AND CONCILIADA = 0"),
                         {l.sequencia}) == 0)
            continue;
        auto it = posicao.find(l.cod_produto);
        if (it == posicao.end()) {
            // The size before the push_back is the index the new entry is about to get.
            it = posicao.insert(l.cod_produto, somas.size());
            somas.push_back({l.cod_produto});
        }
        somas[*it].salao += l.salao;
        somas[*it].deposito += l.deposito;
    }

    const QDate hoje = app.clock().today();
    for (const Soma& s : somas) {
        // Relative moves: a sale or another count written since the rows were read still counts.
        const double soma = separado ? s.salao + s.deposito : s.deposito;
        // With the shop floor apart, both columns move and ESTOQUEATUAL takes their sum: 3 on the
        // floor and 5 in the storeroom add 8. Otherwise only the storeroom's count is added, and
        // DEPOSITO is set to 0. RETURNING hands back the new values from the same statement, so no
        // other write can come between the move and the read.
        QSqlQuery mover = db.query(
            separado
                ? QStringLiteral("UPDATE PRODUTOS SET ESTOQUEATUAL = COALESCE(ESTOQUEATUAL, 0) "
                                 "+ ?, SALAO = COALESCE(SALAO, 0) + ?, DEPOSITO = "
                                 "COALESCE(DEPOSITO, 0) + ? WHERE COD_PRODUTO = ? "
                                 "RETURNING ESTOQUEATUAL, SALAO, DEPOSITO, DESCRICAO")
                : QStringLiteral("UPDATE PRODUTOS SET ESTOQUEATUAL = COALESCE(ESTOQUEATUAL, 0) "
                                 "+ ?, DEPOSITO = 0 WHERE COD_PRODUTO = ? "
                                 "RETURNING ESTOQUEATUAL, SALAO, DEPOSITO, DESCRICAO"),
            separado ? QVariantList{soma, s.salao, s.deposito, s.codigo}
                     : QVariantList{soma, s.codigo});
        // No row back means that no product has this code. Its counts were marked above and stay
        // marked; the code is reported in `ausentes`.
        if (!proximaLinha(mover)) {
            r.ausentes << s.codigo;
            continue;
        }
        const double bruto = mover.value(0).toDouble();
        const double novo = arredondarQuantidade(bruto);
        // The stock before the move is worked back from the result: 12.5 returned after adding 2.5
        // means it was 10.
        const double estoque = arredondarQuantidade(bruto - soma);
        const double salao = mover.value(1).toDouble();
        const double deposito = mover.value(2).toDouble();
        const QString descricao = mover.value(3).toString();
        // Ends this statement before the same row is written again below.
        mover.finish();
        // Sums of doubles drift below the third decimal; the UPDATE above holds the row.
        if (novo != bruto || arredondarQuantidade(salao) != salao ||
            arredondarQuantidade(deposito) != deposito)
            db.exec(QStringLiteral("UPDATE PRODUTOS SET ESTOQUEATUAL = ?, SALAO = ?, DEPOSITO = ? "
                                   "WHERE COD_PRODUTO = ?"),
                    {novo, arredondarQuantidade(salao), arredondarQuantidade(deposito), s.codigo});
        // Counts that cancel out, or a change lost in the rounding, leave the stock equal and get
        // no journal row.
        if (novo != estoque)
            journal.registrar({s.codigo, descricao, estoque, arredondarQuantidade(novo - estoque),
                               kMotivoBalanco, app.state.codigo_operador, kOrigem,
                               kMovimentacaoSomar},
                              hoje);
        // Counts each product found, also one whose stock did not change.
        ++r.produtos;
    }
}

ResultadoConciliacao CONCILIAR_ESTOQUE(App& app) {
    if (!podeGravarFicha(app.state)) return ResultadoConciliacao(semPermissaoFicha());
    Database& db = app.mercado();
    ResultadoConciliacao r;
    try {
        AnexoMovimentacao journal(db, caminhoMovimentacao(app.paths()));
        Transaction t(db);
        const std::vector<ContagemPendente> pendentes = contagensPendentes(db);
        // The number of counts read. One that another machine takes before its turn in
        // aplicarConciliacao is still included here.
        r.contagens = int(pendentes.size());
        aplicarConciliacao(app, journal, pendentes, r);
        // On failure a new result is returned instead of `r`, whose figures describe moves that
        // were not committed.
        if (!gravar_auditoria(app, QStringLiteral("Conciliou a quantidade dos produtos em ") +
                                       dataNaTela(app.clock().today())))
            return ResultadoConciliacao(auditoriaNaoGravadaFicha());
        t.commit();
    } catch (const DbError& e) {
        return ResultadoConciliacao(falhaGravacaoFicha(e));
    }
    return r;
}

} // namespace kv
