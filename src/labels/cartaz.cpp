#include "labels/cartaz.h"

#include "labels/etiquetas.h"
#include "platform/db.h"
#include "platform/quantity.h"
#include "product/grade_cartaz.h"
#include "product/pproduto_dados.h"
#include "startup/app.h"

#include <QSqlQuery>
#include <cmath>

namespace kv {

namespace {

// Rows of the settings grid (1-based). Each font row is followed by
// its size; its italic, bold and underline rows are three to five rows below it.
enum Linha {
    Copias = 2,
    Destaque = 3,
    FonteTitulo = 6,
    TamanhoTitulo = 7,
    ItalicoTitulo = 9,
    NegritoTitulo = 10,
    FonteCorpo = 13,
    FontePreco = 20,
};

QString celula(const std::vector<QString>& grade, int linha) {
    const auto i = static_cast<std::size_t>(linha - 1);
    return i < grade.size() ? grade[i] : QString();
}

QString bandeira(const std::vector<QString>& grade, int linha) {
    return celula(grade, linha) == QLatin1String("S") ? QStringLiteral("T") : QStringLiteral("F");
}

QString numeroCartaz(double valor) {
    return QString::number(valor, 'g', 15);
}

QString tamanho(const std::vector<QString>& grade, int linha) {
    return numeroCartaz(lerNumeroGradeCartaz(grade, linha).valor);
}

// The grid's numbers read before anything is printed: a refusal is warned of, false then.
bool numerosDoCartazAceitos(App& app, const std::vector<QString>& grade) {
    const std::optional<RecusaGradeCartaz> recusa = recusaGradeCartaz(grade);
    if (!recusa) return true;
    app.dialogs().warning(recusa->erro, QString::fromLatin1(kTituloPellaro));
    return false;
}

// "SECTION;font;size;italic;bold;underline;F" of the group of rows from a font row.
QString fonteSecaoCartaz(const QString& secao, const std::vector<QString>& grade, int fonte) {
    return secao + QLatin1Char(';') + celula(grade, fonte) + QLatin1Char(';') +
           tamanho(grade, fonte + 1) + QLatin1Char(';') + bandeira(grade, fonte + 3) +
           QLatin1Char(';') + bandeira(grade, fonte + 4) + QLatin1Char(';') +
           bandeira(grade, fonte + 5) + QStringLiteral(";F");
}

FormulaRelatorio corCorpo(const CartazGravado& gravado) {
    return {QStringLiteral("CORCORPO"), gravado.corCorpo};
}

bool poster(BotaoCartaz botao) {
    return botao == BotaoCartaz::Cartaz1 || botao == BotaoCartaz::Cartaz2 ||
           botao == BotaoCartaz::Cartaz3;
}

// The general listing's two routines: the stored settings, then the run over its job.
bool carregar(App& app, Database& db, const QString& chave, bool cartaz2) {
    QString erro;
    try {
        // A store without settings gets the row the poster window's first showing makes.
        std::vector<QString> grade = valoresIniciaisCartaz(false);
        sincronizarCartaz(db, grade);
        ExecucaoRelatorio execucao;
        if (cartaz2) {
            execucao.modelo =
                comDestaque(grade) ? QStringLiteral("PROMOC.rpt") : QStringLiteral("PROMOCS.rpt");
        } else {
            execucao.modelo = QStringLiteral("CARTAZ.rpt");
            execucao.formulas = formulasCartaz(grade, lerCartazGravado(db));
        }
        if (executarRelatorio(app, db, execucao, chave, &erro)) return true;
    } catch (const DbError& e) {
        erro = e.message();
    }
    mostrarErroRelatorio(app, erro);
    return false;
}

} // namespace

QString consultaListaCartaz() {
    return QStringLiteral("SELECT DESCRICAO, COD_PRODUTO, DIGITO, PROMOCAOATIVA, PRECOPROMOCAO, "
                          "PRECOVENDA, ESTOQUEATUAL FROM PRODUTOS");
}

QString textoEstoqueCartaz(double estoque) {
    const double q = arredondarQuantidade(estoque);
    // Whole quantities, most of a catalogue, without the slower conversion of a double.
    if (q == std::trunc(q) && std::abs(q) < 1e15) return QString::number(static_cast<qint64>(q));
    // The list's field holds eight characters: a quantity with more is rounded to the decimals
    // that fit, never cut.
    constexpr qsizetype kLargura = 8;
    const auto comCasas = [q](int casas) {
        QString t = QString::number(q, 'f', casas);
        while (t.endsWith(QLatin1Char('0')))
            t.chop(1);
        if (t.endsWith(QLatin1Char('.'))) t.chop(1);
        return t;
    };
    for (int casas = 3; casas > 1; --casas)
        if (const QString t = comCasas(casas); t.size() <= kLargura) return t;
    return comCasas(1);
}

std::vector<LinhaListaCartaz> linhasListaCartaz(Database& db) {
    std::vector<LinhaListaCartaz> linhas;
    QSqlQuery q = db.stream(consultaListaCartaz());
    while (proximaLinha(q)) {
        const Money preco =
            precoImpresso(q.value(3).toInt(), Money::fromDb(q.value(4)), Money::fromDb(q.value(5)));
        linhas.push_back(
            {linhaListaCartaz(q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                              preco, textoEstoqueCartaz(q.value(6).toDouble())),
             q.value(1).toString()});
    }
    return linhas;
}

CartazGravado lerCartazGravado(Database& db) {
    const QVariantList l = db.linha(QStringLiteral(
        "SELECT TITULO, CORTITULO, CORCORPO, CORPRECO, COMCODIGOCARTAZ2 FROM CARTAZ LIMIT 1"));
    if (l.isEmpty()) return {};
    return {l[0].toString(), l[1].toString(), l[2].toString(), l[3].toString(), l[4].toString()};
}

QString fonteCabecalhoCartaz(const std::vector<QString>& grade) {
    return fonteSecaoCartaz(QStringLiteral("HEADER"), grade, FonteTitulo);
}

QString fonteDetalheCartaz1(const std::vector<QString>& grade) {
    return fonteSecaoCartaz(QStringLiteral("DETAIL"), grade, FonteCorpo);
}

QString fonteRodapeCartaz(const std::vector<QString>& grade) {
    return fonteSecaoCartaz(QStringLiteral("FOOTER"), grade, FontePreco);
}

QString fonteDetalheCartaz2(const std::vector<QString>& grade) {
    return QStringLiteral("DETAIL; ") + celula(grade, FonteTitulo) + QLatin1Char(';') +
           numeroCartaz(lerNumeroGradeCartaz(grade, TamanhoTitulo).valor / 2 - 10) +
           QLatin1Char(';') + bandeira(grade, ItalicoTitulo) + QLatin1Char(';') +
           bandeira(grade, NegritoTitulo) + QStringLiteral(";F;F");
}

std::vector<FormulaRelatorio> formulasCartaz(const std::vector<QString>& grade,
                                             const CartazGravado& gravado) {
    return {{QStringLiteral("DESTAQUE"), celula(grade, Destaque)},
            {QStringLiteral("TITULO"), gravado.titulo},
            {QStringLiteral("CORTITULO"), gravado.corTitulo},
            corCorpo(gravado),
            {QStringLiteral("CORPRECO"), gravado.corPreco}};
}

bool comDestaque(const std::vector<QString>& grade) {
    return celula(grade, Destaque).contains(QLatin1Char('S'));
}

QVariantList linhaCartazGravada(Database& db) {
    QStringList colunas;
    for (const LinhaCartaz& l : linhasCartaz())
        if (!l.coluna.isEmpty()) colunas << l.coluna;
    return db.linha(
        QStringLiteral("SELECT %1 FROM CARTAZ LIMIT 1").arg(colunas.join(QStringLiteral(", "))));
}

QVariantList carregarCartaz(Database& db, Grid& grade) {
    // One transaction: no machine saves between the grid's values and the row kept of them.
    Transaction t(db);
    carregarGradeCartaz(db, grade);
    QVariantList lido = linhaCartazGravada(db);
    t.commit();
    return lido;
}

GravacaoCartaz gravarCartaz(Database& db, const std::vector<QString>& grade, QVariantList& lido) {
    if (recusaGradeCartaz(grade)) return GravacaoCartaz::NumeroRecusado;
    const std::vector<LinhaCartaz>& linhas = linhasCartaz();
    QStringList colunas;
    QStringList marcas;
    QVariantList valores;
    for (std::size_t i = 0; i < linhas.size(); ++i) {
        if (linhas[i].coluna.isEmpty()) continue;
        const QString texto = i < grade.size() ? grade[i] : QString();
        colunas << linhas[i].coluna;
        marcas << QStringLiteral("?");
        valores << (linhas[i].numero
                        ? QVariant(lerNumeroGradeCartaz(grade, static_cast<int>(i) + 1).valor)
                        : QVariant(texto));
    }
    // The transaction holds the store's write lock from its start on both engines: the row
    // compared is the one replaced.
    Transaction t(db);
    if (linhaCartazGravada(db) != lido) return GravacaoCartaz::OutraMaquina;
    db.exec(QStringLiteral("DELETE FROM CARTAZ"));
    db.exec(QStringLiteral("INSERT INTO CARTAZ (%1) VALUES (%2)")
                .arg(colunas.join(QStringLiteral(", ")), marcas.join(QStringLiteral(", "))),
            valores);
    QVariantList gravado = linhaCartazGravada(db);
    t.commit();
    lido = std::move(gravado);
    return GravacaoCartaz::Gravada;
}

ExecucaoRelatorio execucaoCartaz(const App& app, BotaoCartaz botao,
                                 const std::vector<QString>& grade, const CartazGravado& gravado) {
    const bool destaque = comDestaque(grade);
    ExecucaoRelatorio e;
    e.destino = DestinoRelatorio::Janela;
    switch (botao) {
    case BotaoCartaz::Cartaz1:
        e.modelo = destaque ? QStringLiteral("CARTAZ.rpt") : QStringLiteral("CARTAZS.rpt");
        e.formulas = formulasCartaz(grade, gravado);
        e.fontesSecao = {fonteCabecalhoCartaz(grade), fonteDetalheCartaz1(grade),
                         fonteRodapeCartaz(grade)};
        break;
    case BotaoCartaz::Cartaz3:
        e.modelo = QStringLiteral("CARTAZ3.rpt");
        e.formulas = formulasCartaz(grade, gravado);
        break;
    case BotaoCartaz::Cartaz2:
        e.modelo = destaque ? QStringLiteral("PROMOC.rpt") : QStringLiteral("PROMOCS.rpt");
        e.formulas = {corCorpo(gravado)};
        e.fontesSecao = {fonteDetalheCartaz2(grade)};
        break;
    case BotaoCartaz::Prateleiras1:
        e.modelo = lojaQuiba(app) ? QStringLiteral("ETCODQUI.rpt") : QStringLiteral("ETIQPRAT.rpt");
        break;
    case BotaoCartaz::Prateleiras2:
        e.modelo = lojaQuiba(app) ? QStringLiteral("ETCODQUI.rpt")
                   : destaque     ? QStringLiteral("ETIQP01.rpt")
                                  : QStringLiteral("ETIQP01S.rpt");
        break;
    case BotaoCartaz::CodigoBarras:
        e.modelo = modeloCodigoBarras(app);
        break;
    }
    return e;
}

std::vector<LinhaCreport> linhasBotaoCartaz(Database& db, BotaoCartaz botao,
                                            const std::vector<QString>& codigos,
                                            const std::vector<QString>& grade,
                                            const CartazGravado& gravado) {
    std::vector<ProdutoEtiqueta> produtos;
    for (const QString& codigo : codigos)
        if (std::optional<ProdutoEtiqueta> p = lerProdutoEtiqueta(db, codigo))
            produtos.push_back(std::move(*p));

    std::vector<LinhaCreport> linhas;
    if (!poster(botao)) {
        for (const ProdutoEtiqueta& p : produtos) {
            const QString preco = botao == BotaoCartaz::CodigoBarras ? p.preco().toPlainString()
                                                                     : p.preco().toString(2);
            linhas.push_back(linhaPrateleira(p, preco, false));
        }
        return linhas;
    }
    // Copy 1 of every product, then copy 2, and so on.
    const qint64 copias = lerNumeroGradeCartaz(grade, Copias).inteiro();
    for (qint64 copia = 1; copia <= copias; ++copia)
        for (const ProdutoEtiqueta& p : produtos)
            linhas.push_back(botao == BotaoCartaz::Cartaz2 ? linhaCartaz2(p, gravado.comCodigo)
                                                           : linhaCartaz1(p));
    return linhas;
}

bool imprimirCartaz(App& app, BotaoCartaz botao, const std::vector<QString>& codigos,
                    const std::vector<QString>& grade) {
    if (!numerosDoCartazAceitos(app, grade)) return false;
    return imprimirTrabalho(app, [&](TrabalhoCreport& trabalho) {
        Database& db = app.mercado();
        const CartazGravado gravado = lerCartazGravado(db);
        for (const LinhaCreport& l : linhasBotaoCartaz(db, botao, codigos, grade, gravado))
            trabalho.escrever(l);
        return execucaoCartaz(app, botao, grade, gravado);
    });
}

bool imprimirFilaCartaz(App& app, const std::vector<QString>& codigos,
                        const std::vector<QString>& gradeCartaz) {
    if (!numerosDoCartazAceitos(app, gradeCartaz)) return false;
    return imprimirTrabalho(app, [&](TrabalhoCreport& trabalho) {
        Database& db = app.mercado();
        const CartazGravado gravado = lerCartazGravado(db);
        // One poster per queued product, whatever the grid's copies say.
        for (const QString& codigo : codigos)
            if (std::optional<ProdutoEtiqueta> p = lerProdutoEtiqueta(db, codigo))
                trabalho.escrever(linhaCartaz2(*p, gravado.comCodigo));
        return execucaoCartaz(app, BotaoCartaz::Cartaz2, gradeCartaz, gravado);
    });
}

bool carregacartaz(App& app, Database& db, const QString& chave) {
    return carregar(app, db, chave, false);
}

bool carregacartaz2(App& app, Database& db, const QString& chave) {
    return carregar(app, db, chave, true);
}

} // namespace kv
