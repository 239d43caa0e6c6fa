/*
 * Fills the demo store's finance database from a fixed pseudo-random sequence. Suppliers are read
 * from the main database and customers are inserted first, because the titles name them; accounts,
 * sub-accounts and payment methods follow, since the titles carry their generated codes. The
 * titles are then written, settled and marked overdue one family at a time, within a single
 * finance transaction. A database error ends the run with false and the reason.
 */
#include "setup/financeiro_demo.h"

#include "finance/schema.h"
#include "finance/titulos.h"
#include "platform/db.h"
#include "platform/files.h"

#include <QSqlQuery>

namespace kv {

namespace {

struct Plano {
    const char* descricao;
    int tipo; // 0 both, 1 payables, 2 receivables
    std::initializer_list<const char*> subcontas;
};

// A plan needs at least one sub-account, because the titles draw one with ate(size), which divides
// by that size. The texts are read as Latin-1, so an accented letter typed here in UTF-8 would
// come out garbled.
const Plano kPlanos[] = {
    {"COMPRAS DE MERCADORIAS", 1, {"MERCEARIA", "HORTIFRUTI", "FRIOS E LATICINIOS", "BEBIDAS"}},
    {"DESPESAS FIXAS", 1, {"ALUGUEL", "ENERGIA ELETRICA", "AGUA", "TELEFONE E INTERNET"}},
    {"IMPOSTOS", 1, {"SIMPLES NACIONAL", "IPTU"}},
    {"VENDAS A PRAZO", 2, {"CONVENIO EMPRESAS", "CREDIARIO"}},
    {"OUTRAS RECEITAS", 2, {"ALUGUEL DE ESPACO", "BONIFICACOES"}},
    {"SERVICOS", 0, {"MANUTENCAO", "LIMPEZA"}},
};

const char* const kFormas[] = {"BOLETO", "DINHEIRO", "PIX", "CHEQUE", "CARTAO", "TRANSFERENCIA"};

const char* const kClientesFinanceiro[] = {
    "ANA PAULA FERREIRA",  "BRUNO CARVALHO LIMA",       "CONSTRUTORA HORIZONTE LTDA",
    "DANIELA SOUZA ROCHA", "ESCOLA PEQUENO PRINCIPE",   "FABIO NASCIMENTO",
    "GRAZIELA MOREIRA",    "RESTAURANTE SABOR DA TERRA"};

// A row just inserted: the code the database gave it and its description, kept so that titles can
// copy both without another query.
struct ContaGravada {
    qint64 codigo;
    QString descricao;
};

// A small deterministic sequence, so that every demo store holds the same titles.
class SorteioFinanceiro {
public:
    // Advances the state, which wraps at 32 bits, and reduces its upper 16 bits modulo n, so the
    // result lies between 0 and n - 1 and never above 65535. n must be positive, as 0 would divide
    // by zero. The draws form one sequence: adding, removing or reordering a call changes the
    // values drawn after it.
    int ate(int n) {
        estado_ = estado_ * 1103515245u + 12345u;
        return static_cast<int>((estado_ >> 16) % static_cast<quint32>(n));
    }

private:
    quint32 estado_ = 20261213u;
};

// Runs the statement once per row and pairs the first returned column with the row's first value.
// The SQL must therefore return the generated code, and the description must be the first bound
// value. No rows give an empty list.
QList<ContaGravada> inserir(Database& db, const QString& sql, const QList<QVariantList>& linhas) {
    QList<ContaGravada> contas;
    for (const QVariantList& valores : linhas) {
        QSqlQuery q = db.query(sql, valores);
        proximaLinha(q);
        contas.push_back({q.value(0).toLongLong(), valores.first().toString()});
    }
    return contas;
}

} // namespace

bool criarFinanceiroDemo(const Paths& paths, const QDate& hoje, QString* erro) {
    Database fin, clientes, mercado;
    for (auto [db, arquivo] :
         {std::pair{&fin, kArquivoFinanceiro}, std::pair{&clientes, kArquivoClientes},
          std::pair{&mercado, "MERCADO.mdb"}}) {
        if (!db->openShared(paths.data(QString::fromLatin1(arquivo)))) {
            if (erro) *erro = db->lastError();
            return false;
        }
    }
    try {
        // Trade name and CNPJ of each supplier.
        QList<std::pair<QString, QString>> fornecedores;
        // The fixed order matters: suppliers are drawn by position, so another order would give
        // the titles other suppliers.
        QSqlQuery f = mercado.query(QStringLiteral("SELECT FANTASIA, CGC FROM FORNECEDORES "
                                                   "ORDER BY CODIGO"));
        while (proximaLinha(f))
            fornecedores.push_back({f.value(0).toString(), f.value(1).toString()});

        // Customers live in a database of their own, so they have a transaction separate from the
        // finance one, committed before that one starts.
        Transaction tc(clientes);
        QList<ContaGravada> listaClientes;
        for (const char* nome : kClientesFinanceiro) {
            QSqlQuery q = clientes.query(
                QStringLiteral("INSERT INTO clientes (cliente) VALUES (?) RETURNING ID"),
                {QString::fromLatin1(nome)});
            proximaLinha(q);
            listaClientes.push_back({q.value(0).toLongLong(), QString::fromLatin1(nome)});
        }
        tc.commit();

        Transaction t(fin);
        struct PlanoGravado {
            ContaGravada conta;
            int tipo;
            QList<ContaGravada> subcontas;
        };
        QList<PlanoGravado> planos;
        for (const Plano& p : kPlanos) {
            // The plan goes in before its sub-accounts because their rows store its generated
            // code. One row is passed, so first() is that row.
            PlanoGravado g{inserir(fin,
                                   QStringLiteral("INSERT INTO PLANO_CONTAS (DESCRICAO, TIPO) "
                                                  "VALUES (?, ?) RETURNING CODIGO"),
                                   {{QString::fromLatin1(p.descricao), p.tipo}})
                               .first(),
                           p.tipo,
                           {}};
            QList<QVariantList> subs;
            for (const char* s : p.subcontas)
                subs.push_back({QString::fromLatin1(s), g.conta.codigo});
            g.subcontas = inserir(fin,
                                  QStringLiteral("INSERT INTO SUB_CONTAS (DESCRICAO, PLANO_CONTAS) "
                                                 "VALUES (?, ?) RETURNING CODIGO"),
                                  subs);
            planos.push_back(g);
        }
        QList<QVariantList> formas;
        for (const char* forma : kFormas)
            formas.push_back({QString::fromLatin1(forma)});
        const QList<ContaGravada> listaFormas = inserir(
            fin,
            QStringLiteral("INSERT INTO TIPO_PAGAMENTO (DESCRICAO) VALUES (?) RETURNING INDICE"),
            formas);

        // Two titles a week for a year, each family; those due long ago are paid, some of the
        // recent ones partly, the rest left to fall overdue.
        SorteioFinanceiro sorteio;
        const int intervalos[] = {0, 15, 30};
        for (titulos::Familia familia : {titulos::Familia::Pagar, titulos::Familia::Receber}) {
            const bool pagar = familia == titulos::Familia::Pagar;
            QList<PlanoGravado> daFamilia;
            // Type 0 serves both families: with the table above, payables draw from four plans and
            // receivables from three, SERVICOS being in both.
            for (const PlanoGravado& p : planos)
                if (p.tipo == 0 || p.tipo == (pagar ? 1 : 2)) daFamilia.push_back(p);
            for (int n = 0; n < 104; ++n) {
                // Integer division alternates steps of three and four days: n = 0, 1 and 2 give
                // 365, 362 and 358 days ago, and n = 103 gives 5 days ago.
                const QDate data = hoje.addDays(-365 + n * 7 / 2);
                const PlanoGravado& plano = daFamilia[sorteio.ate(daFamilia.size())];
                const ContaGravada& sub = plano.subcontas[sorteio.ate(plano.subcontas.size())];
                titulos::Titulo t;
                // Steps of 3 plus a draw of 0 to 2 keep the numbers distinct and rising within a
                // family: n = 0 gives 10000 to 10002, n = 1 gives 10003 to 10005. Payables end at
                // 10311 at most, well short of the receivables' 50000.
                t.titulo = QString::number((pagar ? 10000 : 50000) + n * 3 + sorteio.ate(3));
                t.plano_contas = plano.conta.codigo;
                t.plano_contas_descricao = plano.conta.descricao;
                t.sub_contas = sub.codigo;
                t.sub_contas_descricao = sub.descricao;
                // The emptiness check keeps ate from being called with 0; without suppliers a
                // payable is saved with its party fields unset.
                if (pagar && !fornecedores.isEmpty()) {
                    const auto& [fantasia, cgc] = fornecedores[sorteio.ate(fornecedores.size())];
                    t.parte_descricao = fantasia.left(20);
                    t.parte_id = cgc;
                } else if (!pagar) {
                    const ContaGravada& c = listaClientes[sorteio.ate(listaClientes.size())];
                    t.parte_id = QString::number(c.codigo);
                    t.parte_descricao = c.descricao.left(37);
                }
                t.data = data;
                t.descricao = (pagar ? QStringLiteral("Nota ") : QStringLiteral("Venda ")) +
                              t.titulo + QStringLiteral(" - ") + sub.descricao;
                t.forma_pagamento = listaFormas[sorteio.ate(listaFormas.size())].codigo;
                t.valor_total = Money::fromCents(5000 + sorteio.ate(300000));
                // A draw of 0 out of 0 to 4 gives the title a 5 % discount; the other draws give
                // none.
                t.desconto = sorteio.ate(5) == 0 ? t.valor_total.percent(5.0).rounded() : Money();
                const int quantidade = 1 + sorteio.ate(4);
                const int dias = intervalos[1 + sorteio.ate(2)];
                const auto parcelas =
                    titulos::dividir(t.valor_total, t.desconto, quantidade, dias, data);
                const qint64 indice = titulos::gravarNovo(fin, familia, t, parcelas);
                for (const titulos::Parcela& p : parcelas) {
                    // Stops at the first instalment not yet due, which counts on dividir returning
                    // them in order of due date.
                    if (p.vencimento > hoje) break;
                    const int sorte = sorteio.ate(10);
                    // Recent means due less than 45 days ago. Of these, draws 0 to 2 leave this
                    // instalment and the later ones open, 3 to 5 pay 40 % and 6 to 9 pay in full;
                    // older ones are paid in full whatever the draw.
                    const bool recente = p.vencimento > hoje.addDays(-45);
                    if (recente && sorte < 3) break; // left open: falls overdue
                    const Money valor =
                        recente && sorte < 6 ? p.valor.percent(40.0).rounded() : p.valor;
                    titulos::baixar(fin, familia, indice, p.parcela, valor, p.vencimento, hoje);
                }
            }
            // Comes after the family's payments, so that it works on the titles as settled.
            titulos::marcarAtrasados(fin, familia, hoje);
        }
        t.commit();
    } catch (const DbError& e) {
        if (erro) *erro = QStringLiteral("Ocorreu o erro: ") + e.message();
        return false;
    }
    return true;
}

} // namespace kv
