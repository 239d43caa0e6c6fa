#include "stock/notas_saida_dados.h"

#include "common/periodo.h"
#include "finance/recebimento.h"
#include "platform/db.h"
#include "platform/pesquisa_texto.h"
#include "platform/quantity.h"
#include "product/estoque_movimento.h"
#include "product/ficha_interno.h"
#include "startup/app.h"
#include "startup/audit.h"
#include "startup/utilities.h"
#include "stock/conflito_estoque.h"

#include <QFile>
#include <QSqlQuery>
#include <algorithm>

namespace kv {

namespace {

const QString kDocumento = QStringLiteral("NFSAIDA");
constexpr int kRegistroContador = 20;
constexpr int kLinhasPrimeiraPaginaNota = 47;
constexpr int kLinhasOutrasPaginasNota = 54;

bool soDigitos(const QString& t) {
    return !t.isEmpty() && std::all_of(t.begin(), t.end(), [](QChar c) { return c.isDigit(); });
}

std::optional<ProdutoNota> lerProdutoNota(Database& db, const QString& codigo) {
    const QVariantList l = db.linha(QStringLiteral("SELECT COD_PRODUTO, DIGITO, DESCRICAO, "
                                                   "PRECOCOMPRA, PRECOVENDA FROM PRODUTOS "
                                                   "WHERE COD_PRODUTO = ?"),
                                    {codigo});
    if (l.isEmpty()) return std::nullopt;
    ProdutoNota p{l.at(0).toString().trimmed(), l.at(1).toString().trimmed(),
                  l.at(2).toString().trimmed(), Money::fromDb(l.at(3)), Money::fromDb(l.at(4))};
    if (p.digito.isEmpty()) p.digito = digito_ean13(p.cod_produto);
    return p;
}

ResultadoNota recusaNota(const QString& mensagem,
                         ResultadoNota::Foco foco = ResultadoNota::Foco::Nenhum, int linha = 0,
                         Dialogs::Icon icone = Dialogs::Icon::Warning) {
    ResultadoNota r;
    r.ok = false;
    r.mensagem = mensagem;
    r.icone = icone;
    r.foco = foco;
    r.linha = linha;
    return r;
}

ResultadoNota falha(const QString& descricao) {
    return recusaNota(QStringLiteral("Ocorreu o erro: ") + descricao, ResultadoNota::Foco::Nenhum,
                      0, Dialogs::Icon::Critical);
}

// Record 1 of the counter file, rewritten in place; the other records stay.
bool gravarContadorNotas(App& app, int numero) {
    QFile f(caminhoContadorNotas(app));
    if (!f.open(QIODevice::ReadWrite)) return false;
    const QByteArray registro =
        QByteArray::number(numero).leftJustified(kRegistroContador, ' ', true);
    return f.seek(0) && f.write(registro) == kRegistroContador && f.flush();
}

QString origemSaida(int numero, const QString& cliente) {
    return QStringLiteral("N.Saida: ") + QString::number(numero) + QLatin1Char('-') + cliente;
}

QString descricaoReceber(int numero, const QString& cliente) {
    return QString::number(numero) + QLatin1Char('-') + cliente;
}

// A relative change of a stock column, then the sum put back to three decimals: the
// transaction holds the write lock, so nothing changed it in between.
void arredondarEstoque(Database& db, const QString& codigo, const QString& coluna, double valor) {
    if (arredondarQuantidade(valor) == valor) return;
    db.exec(QStringLiteral("UPDATE PRODUTOS SET %1 = ? WHERE COD_PRODUTO = ?").arg(coluna),
            {arredondarQuantidade(valor), codigo});
}

} // namespace

BuscaCodigoNota procurarCodigoNota(Database& db, const QString& celula) {
    BuscaCodigoNota b;
    const QString t = celula.trimmed();
    const qsizetype traco = t.indexOf(QLatin1Char('-'));
    QString codigo;
    if (traco >= 0) {
        codigo = t.left(traco).trimmed();
        if (!soDigitos(codigo) || codigo.size() > 12) {
            b.falha = FalhaCodigoNota::Incorreto;
            return b;
        }
        codigo = codigo.rightJustified(12, QLatin1Char('0'));
    } else {
        if (!soDigitos(t) || t.size() > 13) {
            b.falha = FalhaCodigoNota::Incorreto;
            return b;
        }
        if (t.size() == 12) {
            b.produto = lerProdutoNota(db, t);
            if (b.produto) return b;
        }
        const QString cheio = t.rightJustified(13, QLatin1Char('0'));
        codigo = cheio.left(12);
        if (digito_ean13(codigo) != cheio.right(1)) {
            b.falha = FalhaCodigoNota::Incorreto;
            return b;
        }
    }
    b.produto = lerProdutoNota(db, codigo);
    if (!b.produto) b.falha = FalhaCodigoNota::NaoEncontrado;
    return b;
}

QStringList listaProdutosNota(Database& db, const QString& texto) {
    QVariantList valores;
    QSqlQuery q = db.query(
        QStringLiteral("SELECT DESCRICAO, COD_PRODUTO, DIGITO FROM PRODUTOS WHERE ") +
            condicaoSemAcento(QStringLiteral("DESCRICAO"), texto.trimmed(), false, valores),
        valores);
    QStringList linhas;
    while (proximaLinha(q)) {
        const QString codigo = q.value(1).toString().trimmed();
        QString digito = q.value(2).toString().trimmed();
        if (digito.isEmpty()) digito = digito_ean13(codigo);
        linhas << q.value(0).toString().trimmed().leftJustified(35, QLatin1Char(' '), true) +
                      QLatin1Char(' ') + codigo + digito;
    }
    std::sort(linhas.begin(), linhas.end(), antesNaOrdem);
    return linhas;
}

QString codigoDaLista(const QString& linha) {
    return linha.right(13);
}

double ItemNota::quantidade() const {
    return arredondarQuantidade(pacotes * unidades);
}

Money ItemNota::total() const {
    return preco.timesRounded(quantidade());
}

Money totalNota(const std::vector<ItemNota>& itens) {
    Money total;
    for (const ItemNota& i : itens)
        total += i.total();
    return total;
}

QString caminhoContadorNotas(App& app) {
    return app.paths().data(QStringLiteral("CTNT.DAD"));
}

int lerContadorNotas(App& app) {
    QFile f(caminhoContadorNotas(app));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    const int n = valorInteiro(QString::fromLatin1(f.read(kRegistroContador)));
    return n < 0 ? 0 : n;
}

ResultadoNota emitirNotaSaida(App& app, const NotaSaida& nota) {
    using Foco = ResultadoNota::Foco;
    if (app.state.nivel_operador == 0)
        return recusaNota(QStringLiteral("Operador sem permissão para emitir notas de saída."));
    const QString cliente = nota.cliente.trimmed();
    if (cliente.isEmpty())
        return recusaNota(QStringLiteral("Digite o nome do cliente. Nada foi gravado."),
                          Foco::Cliente);
    if (nota.itens.empty())
        return recusaNota(
            QStringLiteral("A nota não tem ítens: digite ao menos um produto. Nada foi "
                           "gravado."),
            Foco::Linha, 1);
    if (!nota.emissao.isValid() || !nota.vencimento.isValid())
        return recusaNota(
            QStringLiteral("Digite as datas de saída e de vencimento. Nada foi gravado."));

    Database& db = app.mercado();
    QString atual;
    try {
        std::vector<ProdutoNota> produtos;
        for (size_t i = 0; i < nota.itens.size(); ++i) {
            const ItemNota& item = nota.itens[i];
            const int linha = int(i) + 1;
            if (item.codigo.trimmed().isEmpty())
                return recusaNota(
                    QStringLiteral("A linha %1 está sem código. Digite o código ou apague "
                                   "a linha (duplo clique). Nada foi gravado.")
                        .arg(linha),
                    Foco::Linha, linha);
            const BuscaCodigoNota b = procurarCodigoNota(db, item.codigo);
            if (b.falha == FalhaCodigoNota::Incorreto)
                return recusaNota(
                    QStringLiteral("Linha %1: %2 (%3). Nada foi gravado.")
                        .arg(linha)
                        .arg(QString::fromUtf8(kCodigoIncorretoNota), item.codigo.trimmed()),
                    Foco::Linha, linha);
            if (!b.produto)
                return recusaNota(
                    QStringLiteral("Linha %1: o produto %2 não está cadastrado. Nada foi "
                                   "gravado.")
                        .arg(linha)
                        .arg(item.codigo.trimmed()),
                    Foco::Linha, linha);
            if (item.quantidade() == 0)
                return recusaNota(QStringLiteral("Linha %1: a quantidade de %2 é zero. Nada foi "
                                                 "gravado.")
                                      .arg(linha)
                                      .arg(b.produto->descricao),
                                  Foco::Linha, linha);
            produtos.push_back(*b.produto);
        }

        const bool dividido = estoqueDividido(app.state);
        const QString hoje = ficha::textoData(app.clock().today());
        const QString emissao = ficha::textoData(nota.emissao);
        const QString operador = app.state.nome_operador.trimmed();
        const Money total = totalNota(nota.itens);

        Transaction transacao(db);
        // The counter row takes the number; the older counter file may be ahead of it.
        const int arquivo = lerContadorNotas(app);
        db.exec(QStringLiteral("INSERT INTO NUMERACAO (DOCUMENTO, ULTIMO) VALUES (?, 0) "
                               "ON CONFLICT (DOCUMENTO) DO NOTHING"),
                {kDocumento});
        const int numero =
            db.scalar(QStringLiteral("UPDATE NUMERACAO SET ULTIMO = CASE WHEN ULTIMO < ? THEN ? "
                                     "ELSE ULTIMO END + 1 WHERE DOCUMENTO = ? RETURNING ULTIMO"),
                      {arquivo, arquivo, kDocumento})
                .toInt();
        const QString origem = origemSaida(numero, cliente);
        const QString baixa =
            dividido ? QStringLiteral("DEPOSITO = COALESCE(DEPOSITO, 0) - ?, ") : QString();
        for (size_t i = 0; i < nota.itens.size(); ++i) {
            const ItemNota& item = nota.itens[i];
            const ProdutoNota& p = produtos[i];
            atual = p.cod_produto;
            const double q = item.quantidade();
            QVariantList valores{q};
            if (dividido) valores << q;
            valores << hoje << p.cod_produto;
            QSqlQuery mover = db.query(
                QStringLiteral("UPDATE PRODUTOS SET ESTOQUEATUAL = COALESCE(ESTOQUEATUAL, 0) - ?, "
                               "%1DATAULTIMAVENDA = ? WHERE COD_PRODUTO = ? "
                               "RETURNING ESTOQUEATUAL, DEPOSITO, DESCRICAO, PRECOVENDA, GRUPO")
                    .arg(baixa),
                valores);
            if (!proximaLinha(mover))
                return recusaNota(mensagemProdutoExcluido(p.cod_produto + QStringLiteral(" (") +
                                                          p.descricao + QLatin1Char(')')),
                                  Foco::Linha, int(i) + 1);
            const double estoque = mover.value(0).toDouble();
            const double deposito = mover.value(1).toDouble();
            const LinhaSaida saida{p.cod_produto,
                                   mover.value(2).toString(),
                                   Money::fromDb(mover.value(3)),
                                   mover.value(4).toString().trimmed(),
                                   q,
                                   app.clock().today(),
                                   origem};
            mover.finish();
            arredondarEstoque(db, p.cod_produto, QStringLiteral("ESTOQUEATUAL"), estoque);
            if (dividido)
                arredondarEstoque(db, p.cod_produto, QStringLiteral("DEPOSITO"), deposito);
            gravarSaida(db, saida);
            db.exec(QStringLiteral("INSERT INTO NFISCALTRANSFERENCIA (NNOTA, RAZAOSOCIAL, "
                                   "ENDERECO, TELEFONE, QUEMPEDIU, DEMISSAO, nomedooperador, "
                                   "CODPRODUTO, DESCRICAO, QUANTOS_PACOTES, UM_PACOTE_TEM, "
                                   "P_CUSTO_UNIDADE, TOTAL_CUSTO_UNIDADE, DATA_DE_SAIDA, "
                                   "DEPOSITO_BAIXADO) "
                                   "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                    {numero, cliente, nota.endereco.trimmed(), nota.telefone.trimmed(),
                     nota.quem_pediu.trimmed(), emissao, operador, p.cod_produto + p.digito,
                     item.descricao.trimmed().isEmpty() ? p.descricao : item.descricao.trimmed(),
                     arredondarQuantidade(item.pacotes), arredondarQuantidade(item.unidades),
                     item.preco.toDb(), item.total().toDb(), emissao, dividido ? q : 0.0});
        }
        atual.clear();
        db.exec(
            QStringLiteral("INSERT INTO CRECEBER (DATAVENCIMENTO, DESCRICAO, VALOR, "
                           "DATAPAGAMENTO, VALORPAGO, BAIXA) VALUES (?, ?, ?, NULL, 0, 0)"),
            {ficha::textoData(nota.vencimento), descricaoReceber(numero, cliente), total.toDb()});
        if (!gravarContadorNotas(app, numero))
            return falha(QStringLiteral("não foi possível gravar ") + caminhoContadorNotas(app));
        if (!gravar_auditoria(app, QStringLiteral("Emitiu nt.saída nº %1 p/%2 de R$ %3")
                                       .arg(numero)
                                       .arg(cliente, total.toString())))
            // The audit routine has told the operator; nothing is kept.
            return recusaNota({});
        transacao.commit();
        ResultadoNota r;
        r.numero = numero;
        r.total = total;
        return r;
    } catch (const DbError& e) {
        return falha(atual.isEmpty() ? e.message()
                                     : e.message() + QStringLiteral(" - produto ") + atual);
    }
}

std::optional<NotaGravada> procurarNotaSaida(Database& db, int numero) {
    QSqlQuery q = db.query(QStringLiteral("SELECT RAZAOSOCIAL, ENDERECO, TELEFONE, QUEMPEDIU, "
                                          "DEMISSAO, nomedooperador, CODPRODUTO, DESCRICAO, "
                                          "QUANTOS_PACOTES, UM_PACOTE_TEM, P_CUSTO_UNIDADE, "
                                          "TOTAL_CUSTO_UNIDADE FROM NFISCALTRANSFERENCIA "
                                          "WHERE NNOTA = ? ORDER BY SEQUENCIA"),
                           {numero});
    NotaGravada n;
    n.numero = numero;
    while (proximaLinha(q)) {
        if (n.linhas.empty()) {
            n.cliente = q.value(0).toString();
            n.endereco = q.value(1).toString();
            n.telefone = q.value(2).toString();
            n.quem_pediu = q.value(3).toString();
            n.emissao = QDate::fromString(q.value(4).toString().left(10), Qt::ISODate);
            n.operador = q.value(5).toString();
        }
        LinhaNotaGravada l{q.value(6).toString(),      q.value(7).toString(),
                           q.value(8).toDouble(),      q.value(9).toDouble(),
                           Money::fromDb(q.value(10)), Money::fromDb(q.value(11))};
        n.total += l.total;
        n.linhas.push_back(l);
    }
    if (n.linhas.empty()) return std::nullopt;

    const QString descricao = descricaoReceber(numero, n.cliente);
    const QVariantList aberto = db.linha(QStringLiteral("SELECT chaveprimaria, DATAVENCIMENTO, "
                                                        "DESCRICAO, VALOR FROM CRECEBER "
                                                        "WHERE DESCRICAO = ? AND VALORPAGO = 0 "
                                                        "ORDER BY chaveprimaria LIMIT 1"),
                                         {descricao});
    if (!aberto.isEmpty()) {
        n.receber.situacao = ReceberNota::Situacao::Aberto;
        n.receber.chave = aberto.at(0).toLongLong();
        n.receber.vencimento = QDate::fromString(aberto.at(1).toString().left(10), Qt::ISODate);
        n.receber.linha = {dataNaTela(aberto.at(1).toString()), aberto.at(2).toString(),
                           Money::fromDb(aberto.at(3)).toString()};
        return n;
    }
    // Received: the receivable renamed "Rec:..." and the cash-flow row of the receipt.
    const QVariant vencimento =
        db.scalar(QStringLiteral("SELECT DATAVENCIMENTO FROM CRECEBER WHERE DESCRICAO LIKE ? "
                                 "ESCAPE '\\' ORDER BY chaveprimaria LIMIT 1"),
                  {QStringLiteral("Rec:") + literalLike(descricao) + QStringLiteral(" %")});
    if (vencimento.isValid())
        n.receber.vencimento = QDate::fromString(vencimento.toString().left(10), Qt::ISODate);
    const QString recebimento = QStringLiteral("Receb.da Nota:") + descricao;
    const QVariantList fluxo =
        db.linha(QStringLiteral("SELECT DATA, DESCRICAO, VALOR FROM FLUXO WHERE DESCRICAO LIKE ? "
                                "ESCAPE '\\' ORDER BY DATA LIMIT 1"),
                 {literalLike(recebimento + QStringLiteral(" para: ")) + QLatin1Char('%')});
    if (!fluxo.isEmpty()) {
        n.receber.situacao = ReceberNota::Situacao::Pago;
        const QString texto = fluxo.at(1).toString();
        n.receber.linha = {dataNaTela(fluxo.at(0).toString()),
                           texto.mid(texto.indexOf(QStringLiteral("para:")) + 6),
                           Money::fromDb(fluxo.at(2)).toString()};
    }
    return n;
}

ResultadoNota cancelarNotaSaida(App& app, const NotaGravada& nota) {
    if (app.state.nivel_operador == 0)
        return recusaNota(QStringLiteral("Operador sem permissão para cancelar notas de saída."));
    if (nota.receber.situacao != ReceberNota::Situacao::Aberto)
        return recusaNota(QStringLiteral("ESTA NOTA JÁ FOI PAGA"));
    Database& db = app.mercado();
    try {
        Transaction transacao(db);
        // The receivable first: it must still be the open one the issue wrote.
        if (db.execCount(QStringLiteral("DELETE FROM CRECEBER WHERE chaveprimaria = ? AND "
                                        "DESCRICAO = ? AND VALORPAGO = 0"),
                         {nota.receber.chave, descricaoReceber(nota.numero, nota.cliente)}) != 1)
            return recusaNota(
                QStringLiteral("A conta a receber desta nota foi recebida ou alterada. "
                               "Pesquise a nota de novo. Nada foi cancelado."));
        // Each line gives back what it took: its units, and the store-room what it lowered then,
        // whatever configuration item 28 says now.
        QSqlQuery linhas = db.query(QStringLiteral("SELECT CODPRODUTO, QUANTOS_PACOTES, "
                                                   "UM_PACOTE_TEM, DEPOSITO_BAIXADO FROM "
                                                   "NFISCALTRANSFERENCIA WHERE NNOTA = ? "
                                                   "ORDER BY SEQUENCIA"),
                                    {nota.numero});
        struct Devolucao {
            QString codigo;
            double quantidade, deposito;
        };
        std::vector<Devolucao> devolver;
        while (proximaLinha(linhas))
            devolver.push_back(
                {linhas.value(0).toString().left(12),
                 arredondarQuantidade(linhas.value(1).toDouble() * linhas.value(2).toDouble()),
                 arredondarQuantidade(linhas.value(3).toDouble())});
        linhas.finish();
        for (const auto& [codigo, q, depositoBaixado] : devolver) {
            const bool dividido = depositoBaixado != 0;
            const QString volta =
                dividido ? QStringLiteral(", DEPOSITO = COALESCE(DEPOSITO, 0) + ?") : QString();
            QVariantList valores{q};
            if (dividido) valores << depositoBaixado;
            valores << codigo;
            // A product deleted since the issue has nothing to get back.
            QSqlQuery mover = db.query(
                QStringLiteral("UPDATE PRODUTOS SET ESTOQUEATUAL = COALESCE(ESTOQUEATUAL, 0) + ?%1 "
                               "WHERE COD_PRODUTO = ? RETURNING ESTOQUEATUAL, DEPOSITO")
                    .arg(volta),
                valores);
            if (!proximaLinha(mover)) continue;
            const double estoque = mover.value(0).toDouble();
            const double deposito = mover.value(1).toDouble();
            mover.finish();
            arredondarEstoque(db, codigo, QStringLiteral("ESTOQUEATUAL"), estoque);
            if (dividido) arredondarEstoque(db, codigo, QStringLiteral("DEPOSITO"), deposito);
        }
        db.exec(QStringLiteral("DELETE FROM SAIDAS WHERE origem = ?"),
                {origemSaida(nota.numero, nota.cliente)});
        db.exec(QStringLiteral("DELETE FROM NFISCALTRANSFERENCIA WHERE NNOTA = ?"), {nota.numero});
        if (!gravar_auditoria(app, QStringLiteral("Excluiu nt saída nº : %1 de %2 de R$ %3")
                                       .arg(nota.numero)
                                       .arg(nota.cliente, nota.total.toString())))
            return recusaNota({});
        transacao.commit();
        ResultadoNota r;
        r.numero = nota.numero;
        r.total = nota.total;
        return r;
    } catch (const DbError& e) {
        return falha(e.message());
    }
}

bool receberNotaSaida(App& app, int numero, const QDate& data, Money valor, const Conta& conta) {
    const std::optional<NotaGravada> n = procurarNotaSaida(app.mercado(), numero);
    if (!n || n->receber.situacao != ReceberNota::Situacao::Aberto) return false;
    return receberConta(app, n->receber.chave, data, valor, conta).ok();
}

std::vector<LinhaListaNotas> listarNotasSaida(Database& db, const FiltroNotasSaida& f) {
    QString sql = QStringLiteral("SELECT DEMISSAO, RAZAOSOCIAL, NNOTA, SUM(TOTAL_CUSTO_UNIDADE), "
                                 "nomedooperador FROM NFISCALTRANSFERENCIA "
                                 "WHERE DEMISSAO >= ? AND DEMISSAO <= ?");
    QVariantList params{ficha::textoData(f.inicio), ficha::textoData(f.fim)};
    const QString cliente = f.cliente.trimmed();
    if (!cliente.isEmpty() && cliente != QLatin1String("(Todos)")) {
        sql += QStringLiteral(" AND ") +
               condicaoTexto(QStringLiteral("RAZAOSOCIAL"), cliente, false, params);
    }
    sql += QStringLiteral(" GROUP BY DEMISSAO, nomedooperador, NNOTA, RAZAOSOCIAL "
                          "ORDER BY DEMISSAO, NNOTA");
    QSqlQuery q = db.query(sql, params);
    std::vector<LinhaListaNotas> linhas;
    while (proximaLinha(q))
        linhas.push_back({QDate::fromString(q.value(0).toString().left(10), Qt::ISODate),
                          q.value(1).toString(), q.value(2).toInt(), Money::fromDb(q.value(3)),
                          q.value(4).toString()});
    return linhas;
}

// --- the printed note -------------------------------------------------------------------------

namespace {

QString campo(const QString& texto, int largura, bool direita) {
    const QString t = texto.left(largura);
    return direita ? t.rightJustified(largura) : t.leftJustified(largura);
}

struct Leiaute {
    QString regua;
    QString titulos;
    QString fecho;
    std::array<int, 8> larguras; // code .. line total, the sale price last (0: none)
};

Leiaute leiaute(const ImpressaoNota& n) {
    const QString preco = n.preco_venda ? QStringLiteral("Venda") : QStringLiteral("Custo");
    if (n.com_venda) {
        const QString regua = QStringLiteral(
            "+--------------+------------------------------+---+---+-----+------+------+--------+");
        return {regua,
                QStringLiteral("|    Código    |Descrição                     |Un.|Qt.|Q.Tot| ") +
                    preco + QStringLiteral("| Venda|   Total|"),
                regua,
                {14, 30, 3, 3, 5, 6, 8, 6}};
    }
    return {
        QStringLiteral(
            "+--------------+------------------------------+-----+-----+------+-------+---------+"),
        QStringLiteral("|    Código    |Descrição                     |Unid.|Quant|Qt.Tot|  ") +
            preco + QStringLiteral("|    Total|"),
        QStringLiteral(
            "+---------------------------------------------+-----+-----+------+-------+---------+"),
        {14, 30, 5, 5, 6, 7, 9, 0}};
}

void cabecalhoNota(PaginaFolha& p, const ImpressaoNota& n, const Leiaute& l, int pagina) {
    p.push_back({n.loja.trimmed(), EstiloFolha::Loja});
    p.push_back({QStringLiteral("Nota de Saída Nº ") +
                     QString::number(n.numero).rightJustified(6, QLatin1Char('0')) +
                     QStringLiteral("  Pg: ") + QString::number(pagina),
                 EstiloFolha::Sentido});
    if (pagina == 1) {
        p.push_back({QLatin1Char('+') + QString(82, QLatin1Char('-')) + QLatin1Char('+')});
        p.push_back({QStringLiteral("Cliente ......:") + n.cliente});
        p.push_back({QStringLiteral("Endereço .....:") + n.endereco});
        p.push_back({QStringLiteral("Telefone .....:") + n.telefone});
        p.push_back({QStringLiteral("Solicitado por:") + n.quem_pediu});
        p.push_back({QStringLiteral("Vencimento em :") + n.vencimento});
        p.push_back(
            {QStringLiteral("Emitido em ...:") + n.emissao + QStringLiteral(" Por:") + n.operador});
    }
    p.push_back({l.regua});
    p.push_back({l.titulos});
    p.push_back({l.regua});
}

} // namespace

std::vector<PaginaFolha> paginasNota(const ImpressaoNota& n) {
    const Leiaute l = leiaute(n);
    const auto& w = l.larguras;
    std::vector<PaginaFolha> paginas(1);
    int pagina = 1;
    cabecalhoNota(paginas.back(), n, l, pagina);
    int contador = 0;
    double pacotes = 0, unidades = 0, quantidade = 0;
    Money total;
    // The row after the last item is counted too, as the grid's empty row ends the items: a
    // note of 47 items puts its totals on a page of their own.
    for (size_t i = 0; i <= n.linhas.size(); ++i) {
        ++contador;
        if (contador == (pagina == 1 ? kLinhasPrimeiraPaginaNota + 1 : kLinhasOutrasPaginasNota)) {
            paginas.back().push_back({l.regua});
            paginas.emplace_back();
            cabecalhoNota(paginas.back(), n, l, ++pagina);
            contador = 0;
        }
        if (i == n.linhas.size()) break;
        const LinhaImpressaNota& li = n.linhas[i];
        QString linha = QLatin1Char('|') + campo(li.codigo, w[0], true) + QLatin1Char('|') +
                        campo(li.descricao, w[1], false) + QLatin1Char('|') +
                        campo(li.pacotes, w[2], true) + QLatin1Char('|') +
                        campo(li.unidades, w[3], true) + QLatin1Char('|') +
                        campo(li.quantidade, w[4], true) + QLatin1Char('|') +
                        campo(li.preco, w[5], true) + QLatin1Char('|');
        if (n.com_venda) linha += campo(li.preco_venda, w[7], true) + QLatin1Char('|');
        paginas.back().push_back({linha + campo(li.total, w[6], true) + QLatin1Char('|')});
        pacotes += valorNumerico(li.pacotes);
        unidades += valorNumerico(li.unidades);
        quantidade += valorNumerico(li.quantidade);
        total += Money::readNumber(li.total);
    }
    PaginaFolha& fim = paginas.back();
    fim.push_back({l.regua});
    fim.push_back({QStringLiteral("|                               Total Geral   |") +
                   campo(textoQuantidade(pacotes), w[2], true) + QLatin1Char('|') +
                   campo(textoQuantidade(unidades), w[3], true) + QLatin1Char('|') +
                   campo(textoQuantidade(quantidade), w[4], true) +
                   (n.com_venda ? QStringLiteral("|      |      |") : QStringLiteral("|       |")) +
                   campo(total.toString(), w[6], true) + QLatin1Char('|')});
    fim.push_back({l.fecho});
    return paginas;
}

QStringList precosVendaAtuais(Database& db, const QStringList& codigos) {
    QStringList precos;
    for (const QString& c : codigos) {
        const QString codigo = c.trimmed().left(c.trimmed().indexOf(QLatin1Char('-')));
        const QVariant v =
            db.scalar(QStringLiteral("SELECT PRECOVENDA FROM PRODUTOS WHERE COD_PRODUTO = ?"),
                      {codigo.rightJustified(12, QLatin1Char('0'))});
        precos << (v.isValid() ? Money::fromDb(v).toString() : QString());
    }
    return precos;
}

} // namespace kv
