/*
 * Gives a demo store its outgoing movement by driving the program's own order and note routines.
 * The entry point builds a private App with a clock set by hand, opens the market database, fills
 * in the operator and configuration state, then runs the orders and after them the notes. Both
 * draw their products from the same code-ordered list by fixed offsets, and the notes also move
 * the shared clock to the day each one is issued. The first failure ends the run and its reason
 * travels back as text.
 */
#include "setup/saidas_demo.h"

#include "setup/dialogos_loja.h"

#include "finance/contas.h"
#include "platform/clock.h"
#include "platform/db.h"
#include "product/estoque_movimento.h"
#include "startup/app.h"
#include "stock/notas_saida_dados.h"
#include "stock/pedidos_dados.h"

#include <QSqlQuery>
#include <memory>

namespace kv {

namespace {

struct ProdutoSaida {
    QString codigo; // 12 digits and the check digit
    QString descricao;
    Money venda, custo;
};

// Products sold by the unit, in code order from the `primeiro`-th.
QList<ProdutoSaida> produtosDemo(Database& db, int primeiro, int quantos) {
    QList<ProdutoSaida> produtos;
    // The values are bound in the order of the placeholders, LIMIT before OFFSET, the reverse of
    // the parameters. The offset counts from zero, so primeiro 3 with quantos 5 gives the fourth
    // to the eighth product. A catalogue that is too short gives fewer rows or none, without an
    // error.
    QSqlQuery q = db.query(QStringLiteral("SELECT COD_PRODUTO, DIGITO, DESCRICAO, PRECOVENDA, "
                                          "PRECOCOMPRA FROM PRODUTOS WHERE UNIDADE = 'UN' AND "
                                          "PRECOVENDA > 0 ORDER BY COD_PRODUTO LIMIT ? OFFSET ?"),
                           {quantos, primeiro});
    while (proximaLinha(q))
        produtos.append({q.value(0).toString().trimmed() + q.value(1).toString().trimmed(),
                         q.value(2).toString().trimmed(), Money::fromDb(q.value(3)),
                         Money::fromDb(q.value(4))});
    return produtos;
}

bool pedidosDemo(Database& db, bool dividido, const QDate& hoje, QString& motivo) {
    // The offsets here and in the notes' table do not overlap: orders take 3-7, 11-13, 17-22 and
    // 25-26, notes 31-34, 40-42, 47-51 and 56-57. Filling them all takes at least 58 products that
    // pass the query.
    const struct {
        const char* cliente;
        int dias, primeiro, itens;
        bool fechado;
    } pedidos[] = {{"RESTAURANTE BOM PRATO", 20, 3, 5, true},
                   {"PADARIA SAO JORGE", 12, 11, 3, true},
                   {"ESCOLA MUNICIPAL", 4, 17, 6, false},
                   {"MARIA APARECIDA", 1, 25, 2, false}};
    for (const auto& p : pedidos) {
        Pedido pedido;
        pedido.cliente = QString::fromLatin1(p.cliente);
        pedido.data = hoje.addDays(-p.dias);
        int n = 0;
        for (const ProdutoSaida& produto : produtosDemo(db, p.primeiro, p.itens)) {
            // Cycles through 1, 2, 3, 4 by position, so a five-item order gets 1, 2, 3, 4, 1.
            const QString quantidade = QString::number(1 + n++ % 4);
            const QString unitario = produto.venda.toString();
            pedido.itens.push_back({produto.codigo, produto.descricao, quantidade, unitario,
                                    totalDaLinha(quantidade, unitario)});
        }
        const ResultadoPedido gravado = gravarPedido(db, pedido);
        if (!gravado) {
            motivo = gravado.mensagem;
            return false;
        }
        if (!p.fechado) continue;
        // Paid in cash, the day after it was taken.
        const QString total = somarPedido(pedido.itens).total.toString();
        const PagamentosPedido pagamentos{total,     QString(), total,     total,     QString(),
                                          QString(), QString(), QString(), QString(), QString()};
        // Closing needs the number that saving returned. The order taken 20 days ago closes 19
        // days ago.
        const ResultadoFechamento fechado =
            fecharPedido(db, gravado.numero, pagamentos, pedido.data.addDays(1), dividido);
        if (!fechado) {
            motivo = fechado.mensagem;
            return false;
        }
    }
    return true;
}

// A note every few weeks over the last three months, at cost; the oldest one was received.
bool notasDemo(App& app, ManualClock& relogio, const QDate& hoje, QString& motivo) {
    // Keep the oldest note first: the loop remembers the first one issued as the one to receive.
    const struct {
        const char *cliente, *endereco, *quem;
        int dias, primeiro, itens;
    } notas[] = {{"FILIAL CENTRO", "RUA DAS FLORES, 120", "JOAO", 80, 31, 4},
                 {"CANTINA DA ESCOLA", "AV. BRASIL, 900", "MARTA", 55, 40, 3},
                 {"FILIAL CENTRO", "RUA DAS FLORES, 120", "JOAO", 30, 47, 5},
                 {"CLUBE RECREATIVO", "RUA SETE, 77", "PAULO", 6, 56, 2}};
    int recebida = 0;
    Money valor;
    for (const auto& n : notas) {
        const QDate dia = hoje.addDays(-n.dias);
        // Set before issuing, so that what reads the app's clock agrees with the note's own date.
        relogio.set(QDateTime(dia, QTime(15, 0)));
        NotaSaida nota;
        nota.cliente = QString::fromLatin1(n.cliente);
        nota.endereco = QString::fromLatin1(n.endereco);
        nota.telefone = QStringLiteral("(11) 3333-4444");
        nota.quem_pediu = QString::fromLatin1(n.quem);
        nota.emissao = dia;
        nota.vencimento = dia.addDays(30);
        int k = 0;
        for (const ProdutoSaida& p : produtosDemo(app.mercado(), n.primeiro, n.itens)) {
            ItemNota item;
            item.codigo = p.codigo;
            item.descricao = p.descricao;
            item.pacotes = 1 + k++ % 3;
            item.unidades = 6;
            // A product without a cost goes out at its sale price, which the query requires to be
            // above zero.
            item.preco = p.custo.isZero() ? p.venda : p.custo;
            nota.itens.push_back(item);
        }
        const ResultadoNota r = emitirNotaSaida(app, nota);
        if (!r) {
            motivo = r.mensagem;
            return false;
        }
        // Zero means that no note has been remembered yet.
        if (recebida == 0) {
            recebida = r.numero;
            valor = r.total;
        }
    }
    // Received into the store's cash box.
    const std::optional<Conta> caixa = contaPorCodigo(app.mercado(), QStringLiteral("01"));
    if (!caixa) {
        motivo = QStringLiteral("Conta 01 não cadastrada!");
        return false;
    }
    // Fifty days ago is the due date of the note issued 80 days ago with 30 days to pay.
    if (!receberNotaSaida(app, recebida, hoje.addDays(-50), valor, *caixa)) {
        motivo = QStringLiteral("A nota %1 não tem conta a receber.").arg(recebida);
        return false;
    }
    return true;
}

} // namespace

bool criarSaidasDemo(const Paths& paths, const QDate& hoje, QString* erro) {
    QString mensagem;
    auto relogio = std::make_unique<ManualClock>(QDateTime(hoje, QTime(9, 0)));
    // Taken before the pointer is moved into the app, which then owns the clock; the object itself
    // stays where it is, so the reference holds as long as app lives.
    ManualClock& clock = *relogio;
    App app(paths, std::make_unique<DialogosDaLoja>(mensagem), std::move(relogio));
    const auto falha = [erro](const QString& motivo) {
        if (erro) *erro = motivo;
        return false;
    };
    Database& db = app.mercado();
    if (!db.openShared(paths.data(QStringLiteral("MERCADO.mdb")))) return falha(db.lastError());
    RunState& s = app.state;
    s.codigo_operador = s.nome_operador = QStringLiteral("GERENTE");
    s.nivel_operador = 2;
    // Empty items at indexes 0 to 149 let the configuration be read by position; this must come
    // before estoqueDividido receives the state.
    s.itens_configuracao = QStringList(150, QString());
    QString motivo;
    try {
        // The notes are not attempted when the orders fail. If a step leaves no reason, the text
        // held in mensagem is reported instead.
        if (!pedidosDemo(db, estoqueDividido(s), hoje, motivo) ||
            !notasDemo(app, clock, hoje, motivo))
            return falha(motivo.isEmpty() ? mensagem : motivo);
    } catch (const DbError& e) {
        return falha(QStringLiteral("Ocorreu o erro: ") + e.message());
    }
    return true;
}

} // namespace kv
