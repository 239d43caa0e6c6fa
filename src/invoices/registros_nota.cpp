#include "invoices/registros_nota.h"

#include "platform/db.h"
#include "platform/numero_digitado.h"
#include "platform/pesquisa_texto.h"
#include "platform/quantity.h"
#include "product/ficha_interno.h"
#include "startup/utilities.h"

#include <QRegularExpression>
#include <QSqlQuery>
#include <algorithm>

namespace kv {

namespace {

const QVariant kTextoNulo = QVariant(QMetaType(QMetaType::QString));

QString textoOuBranco(const QString& texto) {
    const QString t = texto.trimmed();
    return t.isEmpty() ? QStringLiteral(" ") : t;
}

QString momento(const QDateTime& agora) {
    return agora.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

} // namespace

void gravarNfiscal(Database& db, const ItemNfiscal& item) {
    LinhaNfiscal l = item.linha;
    for (QString* t :
         {&l.cgc_fornecedor, &l.razao_social, &l.nnota, &l.serie, &l.cod_produto, &l.descricao})
        *t = textoOuBranco(*t);
    // The listings' indexes carry the observation; the column held 255 characters at most.
    l.observacao = l.observacao.trimmed().left(kObservacaoNfiscal);
    if (item.janela == JanelaEntrada::Simplificada) {
        l.qtd = l.quantidade;
        l.acrescimo = 0;
        l.valliq = l.valicms = l.valipi = l.base_calculo_icms = l.valor_icms = std::nullopt;
        l.pis = l.cofins = l.ipi = l.cfop = l.genero = l.ncm = std::nullopt;
    } else {
        // An invoice's item always has its tax cells, empty or not.
        for (std::optional<QString>* t : {&l.pis, &l.cofins, &l.ipi, &l.cfop, &l.genero, &l.ncm})
            if (!*t) *t = QString();
        for (std::optional<Money>* m : {&l.base_calculo_icms, &l.valor_icms})
            if (!*m) *m = Money();
    }
    gravarLinhaNfiscal(db, l);
}

void gravarAlterado(Database& db, const ItemAlterado& item, const QDateTime& agora) {
    db.exec(QStringLiteral("INSERT INTO ALTERADO (CODIGO, DESCRICAO, ANTIGO, NOVO, GRUPO, DATA) "
                           "VALUES (?, ?, ?, ?, ?, ?) ON CONFLICT (CODIGO) DO UPDATE SET "
                           "DESCRICAO = excluded.DESCRICAO, ANTIGO = excluded.ANTIGO, "
                           "NOVO = excluded.NOVO, GRUPO = excluded.GRUPO, DATA = excluded.DATA"),
            {item.codigo.trimmed(), textoOuBranco(item.descricao), item.antigo.toDb(),
             item.novo.toDb(), item.grupo.trimmed(), momento(agora)});
}

bool gravarTodosOsPrecos(Database& db, const PrecosPostados& p, const QDateTime& agora) {
    const bool novo = !p.venda_antes || !p.custo_antes;
    if (!novo && *p.venda_antes == p.venda && *p.custo_antes == p.custo) return false;
    ficha::historicoPrecos(
        db,
        {p.cod_produto, p.descricao, p.fornecedor, p.venda_antes, p.custo_antes, p.venda, p.custo},
        agora);
    return true;
}

void gravarMediaCusto(Database& db, const CompraPostada& c, const QDateTime& agora) {
    const double comprada = arredondarQuantidade(c.comprada);
    const double antes = c.estoque_antes ? arredondarQuantidade(*c.estoque_antes) : comprada;
    const double depois = c.estoque_antes ? antes + comprada : comprada;
    ficha::historicoCusto(
        db, {c.cod_produto, c.fornecedor, c.preco, antes, comprada, depois, c.nota}, agora);
}

bool gravarMediaVenda(Database& db, const VendaPostada& v, const QDateTime& agora) {
    if (v.nova == v.anterior || v.nova <= Money()) return false;
    const QString codigo = v.cod_produto.trimmed();
    // DATA and AGORA are ISO, so their text order is the order in time; ID breaks a tie within
    // one second. The rows of both forms of the code count, as the record shows them together.
    // A product past ten rows (the record adds rows without a cap) loses its oldest one per
    // row added, not all its rows beyond ten.
    const QVariantList params = ficha::formasDoCodigo(codigo);
    const int linhas =
        db.scalar(QStringLiteral("SELECT count(*) FROM MEDIAVENDA WHERE COD_PRODUTO IN (?, ?)"),
                  params)
            .toInt();
    if (linhas > 9)
        db.exec(QStringLiteral("DELETE FROM MEDIAVENDA WHERE ID IN (SELECT ID FROM MEDIAVENDA "
                               "WHERE COD_PRODUTO IN (?, ?) ORDER BY DATA, AGORA, ID LIMIT 1)"),
                params);
    ficha::historicoVenda(db, codigo, v.guarda_anterior ? v.anterior : v.nova, agora);
    return true;
}

void gravarDfornec(Database& db, qint64 fornecedor, const QString& cod_produto, Money custo,
                   const QDate& emissao) {
    const QString codigo = cod_produto.trimmed();
    const QVariant data = emissao.isValid() ? QVariant(ficha::textoData(emissao)) : kTextoNulo;
    QVariantList onde{fornecedor};
    onde << ficha::formasDoCodigo(codigo);
    if (db.execCount(QStringLiteral("UPDATE DFORNEC SET PRECOCUSTO = ?, DATA = ? "
                                    "WHERE FORNECEDOR = ? AND PRODUTO IN (?, ?)"),
                     QVariantList{custo.toDb(), data} + onde) > 0)
        return;
    db.exec(QStringLiteral("INSERT INTO DFORNEC (FORNECEDOR, PRODUTO, PRECOCUSTO, DATA) "
                           "VALUES (?, ?, ?, ?)"),
            {fornecedor, codigo, custo.toDb(), data});
}

QString codigoDoFornecedorLimpo(const QString& codigo) {
    return codigo.trimmed();
}

QString codigoDoFornecedorComparado(const QString& codigo) {
    QString limpo = codigo.trimmed();
    for (QChar ch : {u'-', u' ', u'/', u'\\', u'.', u','})
        limpo.remove(ch);
    if (limpo.isEmpty() || somenteDigitos(limpo) != limpo) return limpo;
    while (limpo.size() > 1 && limpo.startsWith(QLatin1Char('0')))
        limpo.remove(0, 1);
    return limpo;
}

QString condicaoCodigoDoFornecedor(const QString& codigo, QVariantList& valores) {
    // The stored code without its separators, in SQL both engines read alike.
    QString coluna = QStringLiteral("CODIGOESPECIAL");
    for (const char* separador : {"-", " ", "/", "\\", ".", ","})
        coluna = QStringLiteral("REPLACE(%1, '%2', '')").arg(coluna, QLatin1String(separador));
    const QString limpo = codigoDoFornecedorComparado(codigo);
    valores << limpo;
    // Digits alone: a stored code of zeros and this number is this code ("000" has no number
    // left once its zeros go). A code with letters is compared whole (NULL matches nothing).
    if (somenteDigitos(limpo) != limpo)
        valores << kTextoNulo;
    else
        valores << (limpo == QLatin1String("0") ? QStringLiteral("") : limpo);
    return QStringLiteral("(%1 = ? OR LTRIM(%1, '0') = ?)").arg(coluna);
}

QString produtoDoFornecedor(const QString& cod_produto, const QString& digito) {
    return ficha::formasDoCodigo(cod_produto.trimmed() + digito.trimmed()).at(1).toString();
}

bool gravarCodigoDoFornecedor(Database& db, const CodigoFornecedor& c) {
    const QString item = codigoDoFornecedorLimpo(c.codigo_item);
    if (item.isEmpty()) return false;
    const QString produto = produtoDoFornecedor(c.cod_produto, c.digito);
    QVariantList onde{c.fornecedor};
    const QString condicao =
        QStringLiteral("CODIGO = ? AND ") + condicaoCodigoDoFornecedor(item, onde);
    // What posting does not write stays, the product's own row first.
    QSqlQuery q = db.query(QStringLiteral("SELECT DESCRICAO, BASE_CALCULO_ICMS, VALOR_ICMS FROM "
                                          "CODIGODOFORNECEDOR WHERE ") +
                               condicao +
                               QStringLiteral(" ORDER BY CASE WHEN COD_PRODUTO = ? THEN 0 ELSE 1 "
                                              "END LIMIT 1"),
                           onde + QVariantList{produto});
    QVariantList mantidos{kTextoNulo, QVariant(QMetaType(QMetaType::LongLong)),
                          QVariant(QMetaType(QMetaType::LongLong))};
    if (proximaLinha(q))
        for (int i = 0; i < 3; ++i)
            if (!q.value(i).isNull()) mantidos[i] = q.value(i);
    q.finish();
    db.exec(QStringLiteral("DELETE FROM CODIGODOFORNECEDOR WHERE ") + condicao, onde);
    db.exec(QStringLiteral("INSERT INTO CODIGODOFORNECEDOR (CODIGO, COD_PRODUTO, CODIGOESPECIAL, "
                           "PIS, COFINS, IPI, CFOP, GENERO, NCM, DESCRICAO, BASE_CALCULO_ICMS, "
                           "VALOR_ICMS) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            QVariantList{c.fornecedor, produto, item, c.pis.trimmed(), c.cofins.trimmed(),
                         c.ipi.trimmed(), c.cfop.trimmed(), c.genero.trimmed(), c.ncm.trimmed()} +
                mantidos);
    return true;
}

bool gravarXmlEntrada(Database& db, const QString& chave) {
    const QString k = chave.trimmed();
    if (k.isEmpty()) return true;
    return db.execCount(QStringLiteral("INSERT INTO XML_ENTRADA (XML_ENTRADA) VALUES (?) "
                                       "ON CONFLICT (XML_ENTRADA) DO NOTHING"),
                        {k}) > 0;
}

NumeroNota lerNumeroNota(const QString& texto) {
    const QString t = texto.trimmed();
    const QStringList grupos = t.split(QLatin1Char('.'));
    bool legivel = true;
    for (qsizetype i = 0; i < grupos.size() && legivel; ++i) {
        const QString& g = grupos.at(i);
        // Points group thousands only: a first group of one to three digits, then threes.
        legivel = somenteDigitos(g) == g &&
                  (grupos.size() == 1 || g.size() == 3 || (i == 0 && !g.isEmpty() && g.size() < 3));
    }
    if (!legivel)
        return {{},
                QStringLiteral("Número da nota inválido: \"%1\". Digite só os algarismos do número "
                               "(pontos apenas separando os milhares).")
                    .arg(digitadoNaMensagem(t))};
    QString digitos = grupos.join(QString());
    qsizetype zeros = 0;
    while (zeros + 1 < digitos.size() && digitos.at(zeros) == QLatin1Char('0'))
        ++zeros;
    return {digitos.mid(zeros), {}};
}

namespace {

// A number as older versions also stored it: commas grouping thousands as points do ("7,201"),
// and a decimal part of zeros after a point or a comma ("7201.0", "7.201,0", "7201,00"). Nothing
// for any other text.
std::optional<QString> numeroEmFormaAntiga(const QString& t) {
    static const QRegularExpression decimaisZerados(QStringLiteral("[.,]0{1,2}$"));
    QString inteiro = t;
    inteiro.remove(decimaisZerados);
    if (!inteiro.contains(QLatin1Char('.'))) inteiro.replace(QLatin1Char(','), QLatin1Char('.'));
    if (inteiro.isEmpty()) return std::nullopt;
    const NumeroNota n = lerNumeroNota(inteiro);
    if (!n.ok()) return std::nullopt;
    return n.numero;
}

} // namespace

QString numeroPorValor(const QString& texto) {
    if (const NumeroNota n = lerNumeroNota(texto); n.ok()) return n.numero;
    QString t = texto.trimmed();
    if (const std::optional<QString> antigo = numeroEmFormaAntiga(t)) return *antigo;
    qsizetype zeros = 0;
    while (zeros + 1 < t.size() && t.at(zeros) == QLatin1Char('0') && t.at(zeros + 1).isDigit())
        ++zeros;
    return t.mid(zeros);
}

QString condicaoNumeroGuardado(const QString& coluna, const QString& numero,
                               QVariantList& valores) {
    // Every form the number may be stored in ("000.007.201", " 07201", "7,201", "7201.0") holds
    // its value once its points and commas are dropped.
    const QString n = numeroPorValor(numero).remove(QLatin1Char('.')).remove(QLatin1Char(','));
    valores << QLatin1Char('%') + literalLike(n) + QLatin1Char('%');
    return QStringLiteral("REPLACE(REPLACE(%1, '.', ''), ',', '') LIKE ? ESCAPE '\\'").arg(coluna);
}

std::vector<NotaGuardada> notasGuardadas(Database& db, TabelaNotas tabela, const QString& cnpj,
                                         const QString& numero,
                                         const std::optional<QString>& serie) {
    const QString digitos = somenteDigitos(cnpj);
    const QString n = numeroPorValor(numero);
    if (n.isEmpty() || digitos.isEmpty()) return {};
    const QString s = serie ? numeroPorValor(*serie) : QString();
    // The engine hands over the rows that may hold the number; they are compared here.
    QVariantList valores;
    QString sql = QStringLiteral("SELECT DISTINCT NNOTA, SERIE, CGCFORNECEDOR FROM %1 WHERE %2")
                      .arg(tabela == TabelaNotas::Nfiscal ? QStringLiteral("NFISCAL")
                                                          : QStringLiteral("NOTA_LANCADA"),
                           condicaoNumeroGuardado(QStringLiteral("NNOTA"), n, valores));
    // The marks hold the CNPJ's digits, under their index; NFISCAL as each window wrote it.
    if (tabela == TabelaNotas::Marcas) {
        sql += QStringLiteral(" AND CGCFORNECEDOR = ?");
        valores << digitos;
    }
    std::vector<NotaGuardada> guardadas;
    QSqlQuery q = db.query(sql, valores);
    while (proximaLinha(q)) {
        const QString guardado = q.value(0).toString();
        if (somenteDigitos(q.value(2).toString()) != digitos || numeroPorValor(guardado) != n ||
            (serie && numeroPorValor(q.value(1).toString()) != s))
            continue;
        NotaGuardada g{guardado, q.value(1).toString()};
        if (std::find(guardadas.begin(), guardadas.end(), g) == guardadas.end())
            guardadas.push_back(std::move(g));
    }
    return guardadas;
}

bool marcarNotaLancada(Database& db, const QString& cnpj, const QString& numero,
                       const QString& serie) {
    // As notaJaLancada: an invoice without a number or CNPJ is never found posted.
    if (numero.trimmed().isEmpty() || somenteDigitos(cnpj).isEmpty()) return true;
    // The index compares texts; "001" is refused where "1" is marked all the same. Writers
    // queue on the write lock, so the look-up and the mark cannot be split.
    if (!notasGuardadas(db, TabelaNotas::Marcas, cnpj, numero, serie).empty()) return false;
    return db.execCount(QStringLiteral("INSERT INTO NOTA_LANCADA (CGCFORNECEDOR, NNOTA, SERIE) "
                                       "VALUES (?, ?, ?) ON CONFLICT (CGCFORNECEDOR, NNOTA, SERIE) "
                                       "DO NOTHING"),
                        {somenteDigitos(cnpj), numero.trimmed(), serie.trimmed()}) > 0;
}

void desmarcarNotaLancada(Database& db, const QString& cnpj, const QString& numero,
                          const QString& serie) {
    for (const NotaGuardada& g : notasGuardadas(db, TabelaNotas::Marcas, cnpj, numero, serie))
        db.exec(QStringLiteral("DELETE FROM NOTA_LANCADA WHERE CGCFORNECEDOR = ? AND NNOTA = ? "
                               "AND SERIE = ?"),
                {somenteDigitos(cnpj), g.numero, g.serie});
}

bool notaJaLancada(Database& db, const QString& cnpj, const QString& numero, const QString& serie) {
    std::optional<QString> desta;
    if (!serie.trimmed().isEmpty()) desta = serie;
    return !notasGuardadas(db, TabelaNotas::Nfiscal, cnpj, numero, desta).empty() ||
           !notasGuardadas(db, TabelaNotas::Marcas, cnpj, numero, desta).empty();
}

} // namespace kv
