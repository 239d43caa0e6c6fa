#include "invoices/exclusao_nota.h"

#include "common/periodo.h"
#include "finance/bancos.h"
#include "finance/schema.h"
#include "finance/titulos.h"
#include "invoices/dfe.h"
#include "invoices/nota_trabalho.h"
#include "invoices/registros_nota.h"
#include "platform/db.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/pesquisa_texto.h"
#include "platform/quantity.h"
#include "product/estoque_movimento.h"
#include "registers/fornecedores.h"
#include "startup/app.h"
#include "startup/audit.h"
#include "startup/journal.h"
#include "startup/utilities.h"

#include <QDate>
#include <QSet>
#include <QSqlQuery>

namespace kv {

namespace {

// The rows of the keys: "WHERE ..." and its values. The series takes part only when given.
struct Filtro {
    QString onde;
    QVariantList valores;
};

// Nothing when the supplier has no such invoice.
std::optional<Filtro> filtroNota(Database& db, const ChaveNotaEntrada& chave) {
    // The CNPJ without its separators: typed bare, it finds the invoice stored with the mask.
    const QString limpo = semSeparadoresCnpj(chave.cnpj.trimmed());
    // Number and series as posting compares them: "7.201" finds 7201, "7201" finds a "07201"
    // written before numbers were read so, series "1" finds "001".
    std::optional<QString> serie;
    if (!chave.serie.trimmed().isEmpty()) serie = chave.serie;
    QStringList numeros;
    QStringList series;
    for (const NotaGuardada& g :
         notasGuardadas(db, TabelaNotas::Nfiscal, limpo, chave.numero, serie)) {
        if (!numeros.contains(g.numero)) numeros << g.numero;
        if (!series.contains(g.serie)) series << g.serie;
    }
    if (numeros.isEmpty()) return std::nullopt;
    const auto marcas = [](const QStringList& l) {
        return QStringList(l.size(), QStringLiteral("?")).join(QStringLiteral(", "));
    };
    Filtro f{QStringLiteral("WHERE NNOTA IN (%1) AND %2 = ?")
                 .arg(marcas(numeros), cgcSemSeparadoresSql(QStringLiteral("CGCFORNECEDOR"))),
             {}};
    for (const QString& n : numeros)
        f.valores << n;
    f.valores << limpo;
    if (serie) {
        f.onde += QStringLiteral(" AND SERIE IN (%1)").arg(marcas(series));
        for (const QString& s : series)
            f.valores << s;
    }
    return f;
}

bool chaveVazia(const ChaveNotaEntrada& chave) {
    return chave.numero.trimmed().isEmpty() || chave.cnpj.trimmed().isEmpty();
}

// A text that is no day stays as it is.
QString dataMostradaExclusao(const QVariant& valor) {
    const QString texto = valor.toString().trimmed();
    return dataNaTela(texto, texto);
}

// A null column shows nothing.
QString dinheiro(const QVariant& v) {
    return v.isNull() ? QString() : Money::fromDb(v).toString(2);
}
QString quantidade(const QVariant& v) {
    return v.isNull() ? QString() : regras_nota::formatarQuantidade(v.toDouble());
}
QString percentual(const QVariant& v) {
    return v.isNull() ? QString() : regras_nota::formatarPercentual(v.toDouble());
}

} // namespace

std::optional<NotaVista> procurarNotaEntrada(Database& db, const ChaveNotaEntrada& chave) {
    if (chaveVazia(chave)) return std::nullopt;
    const std::optional<Filtro> achada = filtroNota(db, chave);
    if (!achada) return std::nullopt;
    const Filtro& f = *achada;
    QSqlQuery q = db.query(
        QStringLiteral("SELECT DEMISSA, VALLIQ, VALICMS, VALIPI, VALTOTAL, nomedooperador, "
                       "OBSERVACAO, CODPRODUTO, DESCRICAO, UNIDADE, QTD, QUANTIDADE, VALOR, "
                       "PRECOCUSTO, ACRESCIMO, PRECOFINAL, TOTAL, PRECOVENDAANTERIOR, "
                       "PERCENTUALLUCRO, PRECOVENDA FROM NFISCAL %1 ORDER BY NNOTA")
            .arg(f.onde),
        f.valores);
    std::optional<NotaVista> nota;
    while (proximaLinha(q)) {
        if (!nota) {
            nota.emplace();
            nota->emissao = q.value(0).isNull() ? QString() : dataMostradaExclusao(q.value(0));
            nota->valor_liquido = dinheiro(q.value(1));
            nota->valor_icms = dinheiro(q.value(2));
            nota->valor_ipi = dinheiro(q.value(3));
            nota->valor_total = dinheiro(q.value(4));
            nota->operador = q.value(5).toString();
        }
        const QString observacao = q.value(6).toString();
        if (!observacao.trimmed().isEmpty()) nota->observacao = observacao;
        nota->itens.push_back({q.value(7).toString(), q.value(8).toString(), q.value(9).toString(),
                               quantidade(q.value(10)), quantidade(q.value(11)),
                               dinheiro(q.value(12)), dinheiro(q.value(13)),
                               percentual(q.value(14)), dinheiro(q.value(15)),
                               dinheiro(q.value(16)), dinheiro(q.value(17)),
                               percentual(q.value(18)), dinheiro(q.value(19))});
    }
    return nota;
}

QStringList contasDaNota(Database& db, const QString& nome, const QString& numero, Money total) {
    QVariantList valores;
    const QString descricao =
        condicaoTexto(QStringLiteral("DESCRICAO"), nome.trimmed().left(20), false, valores) +
        QStringLiteral(" AND DESCRICAO LIKE ? ESCAPE '\\' AND VALOR = ?");
    valores << QLatin1Char('%') + literalLike(numero.trimmed()) + QLatin1Char('%') << total.toDb();
    QStringList linhas;
    QSqlQuery q = db.query(QStringLiteral("SELECT DATAVENCIMENTO FROM CPAGAR WHERE %1 AND "
                                          "COALESCE(VALORPAGO, 0) = 0 "
                                          "ORDER BY DATAVENCIMENTO, CHAVEPRIMARIA")
                               .arg(descricao),
                           valores);
    while (proximaLinha(q))
        linhas << QStringLiteral("VENCIMENTO EM ") + dataMostradaExclusao(q.value(0)) +
                      QLatin1Char(' ');
    if (!linhas.isEmpty()) return linhas;
    q = db.query(
        QStringLiteral("SELECT DATA, DESCRICAO FROM FLUXO WHERE %1 ORDER BY DATA, DESCRICAO")
            .arg(descricao),
        valores);
    while (proximaLinha(q))
        linhas << dataMostradaExclusao(q.value(0)) + QLatin1Char(' ') + q.value(1).toString() +
                      QLatin1Char(' ');
    return linhas;
}

namespace {

// The deletion's transaction. A refusal comes back with the text to tell the operator in
// `aviso`, shown by the caller once the write lock is released; failures throw DbError.
ResultadoExclusaoNota excluirNaTransacao(App& app, const ChaveNotaEntrada& chave, QString& aviso) {
    using Estado = ResultadoExclusaoNota::Estado;
    ResultadoExclusaoNota r;
    // As the rows hold it, once they are read.
    QString numero = chave.numero.trimmed();
    Database& db = app.mercado();
    bool lixeiraNumerada = false;
    {
        Database dfe;
        QString erro;
        if (!abrirDfe(dfe, app.paths(), &erro)) throw DbError(erro);
        lixeiraNumerada = dfe.columnExists(QStringLiteral("LIXEIRA"), QStringLiteral("ID"));
    }
    AnexoMovimentacao journal(db, caminhoMovimentacao(app.paths()));
    AnexoBanco financeiro(db, app.paths().data(QString::fromLatin1(kArquivoFinanceiro)));
    AnexoBanco anexoDfe(db, app.paths().data(QString::fromLatin1(kArquivoDfe)));
    const bool dividido = estoqueDividido(app.state);
    Transaction t(db);
    // The rows as they are now, under the write lock: what another machine changed since the
    // invoice was shown is what is taken back.
    struct Linha {
        QString codigo;
        double quantidade = 0;
        QString serie;
    };
    std::vector<Linha> linhas;
    QSet<int> series;
    Money total;
    const std::optional<Filtro> f = filtroNota(db, chave);
    if (f) {
        QSqlQuery q = db.query(QStringLiteral("SELECT CODPRODUTO, QUANTIDADE, SERIE, VALTOTAL, "
                                              "NNOTA FROM NFISCAL %1 ORDER BY NNOTA")
                                   .arg(f->onde),
                               f->valores);
        while (proximaLinha(q)) {
            if (linhas.empty()) {
                total = Money::fromDb(q.value(3));
                numero = q.value(4).toString().trimmed();
            }
            // The code as its 12 digits, whatever the row holds around them.
            const auto digitos =
                static_cast<qint64>(valorNumerico(q.value(0).toString().trimmed().left(12)));
            linhas.push_back({QStringLiteral("%1").arg(digitos, 12, 10, QLatin1Char('0')),
                              arredondarQuantidade(q.value(1).toDouble()),
                              q.value(2).toString().trimmed()});
            series.insert(static_cast<int>(valorNumerico(linhas.back().serie)));
        }
    }
    if (linhas.empty()) {
        r.estado = Estado::NaoEncontrada;
        aviso = QString::fromUtf8(kNotaNaoEncontrada);
        return r;
    }

    const QString motivo = QStringLiteral("Exclusão Nota ") + numero;
    const titulos::ExclusaoNota pagar =
        titulos::excluirTituloDaNota(db, chave.cnpj, numero, financeiro.alias());
    if (pagar.estado == titulos::ExclusaoNota::Estado::Varios ||
        pagar.estado == titulos::ExclusaoNota::Estado::ComPagamentos) {
        r.estado = Estado::TituloRecusado;
        aviso = pagar.motivo;
        return r;
    }

    r.linhas = db.execCount(QStringLiteral("DELETE FROM NFISCAL %1").arg(f->onde), f->valores);
    QSet<QString> seriesApagadas;
    for (const Linha& l : linhas)
        seriesApagadas.insert(l.serie);
    for (const QString& serie : seriesApagadas)
        desmarcarNotaLancada(db, chave.cnpj, numero, serie);
    for (const Linha& l : linhas) {
        const auto desta = [&](const QVariantList& ultima) {
            return ultima.at(0).toString().trimmed() == numero &&
                   ultima.at(1).toString().trimmed() == l.serie;
        };
        const QVariantList produto = db.linha(
            QStringLiteral("SELECT ULTIMANOTA, ULTIMASERIE FROM PRODUTOS WHERE COD_PRODUTO = ?"),
            {l.codigo});
        if (produto.isEmpty()) {
            const QVariantList inativo =
                db.linha(QStringLiteral("SELECT ULTIMANOTA, ULTIMASERIE FROM PRODUTOS_INATIVOS "
                                        "WHERE COD_PRODUTO = ?"),
                         {l.codigo});
            if (!inativo.isEmpty() && desta(inativo))
                db.exec(QStringLiteral("UPDATE PRODUTOS_INATIVOS SET ULTIMANOTA = NULL, "
                                       "ULTIMASERIE = NULL WHERE COD_PRODUTO = ?"),
                        {l.codigo});
            continue;
        }
        if (desta(produto))
            db.exec(QStringLiteral("UPDATE PRODUTOS SET ULTIMANOTA = ' ', ULTIMASERIE = ' ' "
                                   "WHERE COD_PRODUTO = ?"),
                    {l.codigo});
        moverEstoque(app, journal,
                     {l.codigo, -l.quantidade, LadoEstoque::Deposito, motivo,
                      app.state.codigo_operador, QString::fromUtf8(kOrigemExclusaoNota)},
                     dividido);
    }

    // The access keys, through the bin rows posting left: the CNPJ's digits and the number find
    // them however the CNPJ was punctuated, the number compared by value, as the bin holds it
    // plainly where an older version stored the invoice "000.007.201". A key carries its series:
    // only the keys of the series deleted go, or the first row's when no key names one of them.
    QVariantList onde{somenteDigitos(chave.cnpj)};
    const QString numeracao = condicaoNumeroGuardado(QStringLiteral("numeracao"), numero, onde);
    QSqlQuery bin =
        db.query(QStringLiteral("SELECT chave, numeracao FROM %1 WHERE cnpj = ? AND %2%3")
                     .arg(anexoDfe.tabela(QStringLiteral("LIXEIRA")), numeracao,
                          lixeiraNumerada ? QStringLiteral(" ORDER BY ID") : QString()),
                 onde);
    QStringList chaves;
    while (proximaLinha(bin))
        if (numeroPorValor(bin.value(1).toString()) == numeroPorValor(numero))
            chaves << bin.value(0).toString();
    bin.finish();
    QStringList apagar;
    for (const QString& c : chaves)
        if (c.size() == 44 && series.contains(c.mid(22, 3).toInt())) apagar << c;
    if (apagar.isEmpty() && !chaves.isEmpty()) apagar << chaves.first();
    for (const QString& c : apagar)
        db.exec(QStringLiteral("DELETE FROM XML_ENTRADA WHERE XML_ENTRADA = ?"), {c});

    r.auditoria = QStringLiteral("Excluiu a nota fiscal nº ") + numero +
                  QStringLiteral(" no valor de ") + total.toString(2);
    t.commit();
    r.estado = Estado::Excluida;
    // Once the deletion is kept: a commit that failed leaves no record of it. A record that
    // cannot be written is told by the audit routine.
    gravar_auditoria(app, r.auditoria);
    return r;
}

} // namespace

ResultadoExclusaoNota excluirNotaEntrada(App& app, const ChaveNotaEntrada& chave) {
    using Estado = ResultadoExclusaoNota::Estado;
    ResultadoExclusaoNota r;
    const QString titulo = QString::fromLatin1(kTituloPellaro);
    QString aviso;
    if (!app.state.podeAlterarEstoque()) {
        r.estado = Estado::SemPermissao;
        aviso = QString::fromUtf8(kSemPermissaoExcluirNota);
    } else if (chaveVazia(chave)) {
        r.estado = Estado::NaoEncontrada;
        aviso = QString::fromUtf8(kNotaNaoEncontrada);
    } else {
        try {
            // The finance database of a store made by an older version may be missing:
            // opening it makes its tables (the DF-e database is opened alike).
            if (!abrirBancosFinanceiro(app)) return r;
            r = excluirNaTransacao(app, chave, aviso);
        } catch (const DbError& e) {
            app.dialogs().critical(QStringLiteral("Ocorreu o erro: ") + e.message(), titulo);
            return ResultadoExclusaoNota();
        }
    }
    if (!aviso.isEmpty()) app.dialogs().warning(aviso, titulo);
    return r;
}

} // namespace kv
