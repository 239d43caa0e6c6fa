/*
 * Fills a demo store with customers, their cheques and other receivables, dated relative to
 * `hoje`. `criar` inserts the customers first and keeps their generated codes, which the cheques
 * need, then derives each customer's debt from the cheques stored. Cheques and plain receivables
 * share one path for money already received: `recebido` writes the settled receivable, the cash
 * flow, a movement and the balance of account 01. That account is not created here but by
 * `criarContasAntigasDemo`, so it has to run earlier for the balance to rise.
 */
#include "setup/contas_receber_demo.h"

#include "platform/db.h"
#include "platform/money.h"
#include "setup/gravacao_demo.h"

namespace kv {

namespace {

// One CLIENTES row to insert. `limite` is in whole reais, while the cheque amounts further down
// are in cents.
struct ClienteDemo {
    const char* nome;
    const char* endereco;
    const char* bairro;
    qint64 limite; // reais
};

// The order matters, because `ChequeDemo` refers to these rows by position: add new customers at
// the end. The last one has no cheques and ends with a debt of zero.
const ClienteDemo kClientesReceber[] = {
    {"ANA PAULA FERREIRA", "RUA DAS ACACIAS, 120", "JARDIM AMERICA", 1500},
    {"BAR DO ZECA LTDA", "AV. BRASIL, 2045", "CENTRO", 3000},
    {"CARLOS EDUARDO SOUZA", "RUA SETE DE SETEMBRO, 33", "VILA NOVA", 800},
    {"MERCEARIA SAO JOSE", "RUA SAO JOSE, 7", "SAO JOSE", 2000},
};

// A customer's cheque: days from today to its deposit, its situation and amount.
struct ChequeDemo {
    // Must be a valid position, since it indexes both the table and the list of generated codes.
    int cliente; // index into kClientesReceber
    int dias;
    // Situation 1 is the cleared cheque and leads to a received entry; 0, 2, 3 and 4 leave the
    // receivable open and count as debt.
    int situacao;
    qint64 centavos;
    const char* obs;
};

// The open cheques add up to 841.00, 2140.00 and 800.00 for the first three customers, against
// limits of 1500, 3000 and 800. The third is exactly at its limit, so a larger cheque there would
// pass it.
const ChequeDemo kCheques[] = {
    {0, -40, 1, 35000, "COMPRA DO MES"},
    {0, 5, 0, 42050, ""},
    {0, 35, 0, 42050, ""},
    {1, -25, 2, 61000, "SEM FUNDOS"},
    {1, -10, 3, 48000, ""},
    {1, -3, 4, 30000, "SEM FUNDOS"},
    {1, 12, 0, 75000, ""},
    {2, 8, 0, 40000, ""},
    {2, 38, 0, 40000, ""},
};

QString isoContasReceber(const QDate& d) {
    return d.toString(Qt::ISODate);
}

class DemoContasReceber {
public:
    DemoContasReceber(Database& db, const QDate& hoje) : db_(db), hoje_(hoje) {}

    void criar() {
        // Filled in table order, so position i holds the database code of `kClientesReceber[i]`.
        QList<qint64> codigos;
        for (const ClienteDemo& c : kClientesReceber)
            codigos << db_.scalar(QStringLiteral("INSERT INTO CLIENTES (NOME, ENDERECO, BAIRRO, "
                                                 "CIDADE, CEP, LIMITE) VALUES (?, ?, ?, "
                                                 "'SAO PAULO', '01000-000', ?) RETURNING CODIGO"),
                                  {QString::fromLatin1(c.nome), QString::fromLatin1(c.endereco),
                                   QString::fromLatin1(c.bairro),
                                   Money::fromReais(c.limite).toDb()})
                           .toLongLong();
        // Cheque numbers run on across customers, from 100231 to 100239 for the nine cheques.
        int numero = 100231;
        for (const ChequeDemo& c : kCheques)
            cheque(codigos.at(c.cliente), QString::fromLatin1(kClientesReceber[c.cliente].nome), c,
                   QString::number(numero++));
        // The debt is what the cheques still owe: every situation but the cleared one.
        db_.exec(QStringLiteral("UPDATE CLIENTES SET TOTALDEVIDO = (SELECT COALESCE(SUM(VALOR), "
                                "0) FROM financ WHERE financ.CODIGOCLIENTE = CLIENTES.CODIGO AND "
                                "SITUACAO IN (0, 2, 3, 4))"));
        // Days from today and cents: this one was due 20 days ago for 450.00. The flag is not
        // derived from the date, so keep it true just for past days.
        aReceber(QStringLiteral("ALUGUEL DA BANCA DE REVISTAS"), -20, 45000, true);
        aReceber(QStringLiteral("ALUGUEL DA BANCA DE REVISTAS"), 10, 45000, false);
        aReceber(QStringLiteral("BONIFICACAO DO FORNECEDOR DE LATICINIOS"), -6, 32075, true);
        aReceber(QStringLiteral("ENCOMENDA DO RESTAURANTE BOM PRATO"), 3, 128990, false);
        aReceber(QStringLiteral("FESTA DA ESCOLA MUNICIPAL - SALGADOS"), 17, 56000, false);
    }

private:
    // A cheque and its receivable; a cleared cheque's receivable was received on its day.
    void cheque(qint64 cliente, const QString& nome, const ChequeDemo& c, const QString& numero) {
        const QDate dia = hoje_.addDays(c.dias);
        const Money valor = Money::fromCents(c.centavos);
        // The key returned by the insert is stored in the receivable's INDICERECEBER, which ties
        // the two rows together.
        const qint64 chave =
            db_.scalar(QStringLiteral("INSERT INTO financ (CODIGOCLIENTE, DATAVENCIMENTO, BANCO, "
                                      "CONTACORRENTE, CHEQUENUMERO, VALOR, SITUACAO, OBS) VALUES "
                                      "(?, ?, '001', ?, ?, ?, ?, ?) RETURNING CHAVEPRIMARIA"),
                       {cliente, isoContasReceber(dia),
                        QStringLiteral("%1-7").arg(20000 + cliente * 311), numero, valor.toDb(),
                        c.situacao, *c.obs ? QString::fromLatin1(c.obs) : QStringLiteral(" ")})
                .toLongLong();
        const QString descricao =
            QStringLiteral("CHEQUE ") + numero + QStringLiteral(" do Cliente:") + nome;
        // A cheque in situation 2, 3 or 4 stays an open receivable although its day has passed.
        if (c.situacao == 1)
            recebido(descricao, dia, valor, chave);
        else
            db_.exec(QStringLiteral("INSERT INTO CRECEBER (DATAVENCIMENTO, DESCRICAO, VALOR, "
                                    "VALORPAGO, BAIXA, INDICERECEBER) VALUES (?, ?, ?, 0, 0, ?)"),
                     {isoContasReceber(dia), descricao, valor.toDb(), chave});
    }

    // A receivable with no cheque behind it: the received branch passes a null link and the open
    // one leaves INDICERECEBER out.
    void aReceber(const QString& descricao, int dias, qint64 centavos, bool recebida) {
        const QDate dia = hoje_.addDays(dias);
        if (recebida)
            recebido(descricao, dia, Money::fromCents(centavos), QVariant());
        else
            db_.exec(QStringLiteral("INSERT INTO CRECEBER (DATAVENCIMENTO, DESCRICAO, VALOR, "
                                    "VALORPAGO, BAIXA) VALUES (?, ?, ?, 0, 0)"),
                     {isoContasReceber(dia), descricao, Money::fromCents(centavos).toDb()});
    }

    // Received on its due day into the cash box, as the receivables listing books it.
    void recebido(const QString& descricao, const QDate& dia, Money valor, const QVariant& cheque) {
        const QString tela = dia.toString(QStringLiteral("dd/MM/yyyy"));
        // The due day doubles as payment day and the whole amount counts as paid, with BAIXA at 1;
        // open rows carry 0 in both VALORPAGO and BAIXA.
        db_.exec(QStringLiteral("INSERT INTO CRECEBER (DATAVENCIMENTO, DESCRICAO, VALOR, "
                                "DATAPAGAMENTO, VALORPAGO, BAIXA, INDICERECEBER) "
                                "VALUES (?, ?, ?, ?, ?, 1, ?)"),
                 {isoContasReceber(dia),
                  QStringLiteral("Rec:") + descricao + QLatin1Char(' ') + tela, valor.toDb(),
                  isoContasReceber(dia), valor.toDb(), cheque});
        // Built from the plain description, without the "Rec:" prefix and date, and used for both
        // the cash flow and the movement.
        const QString fluxo =
            QStringLiteral("Receb.da Nota:") + descricao + QStringLiteral(" para: CAIXA DA LOJA");
        db_.exec(QStringLiteral("INSERT INTO FLUXO (DATA, DESCRICAO, VALOR, SAIDAENTRADA) "
                                "VALUES (?, ?, ?, 1)"),
                 {isoContasReceber(dia), fluxo, valor.toDb()});
        // Account 01 is the destination here and its balance goes up by the same amount.
        db_.exec(QStringLiteral("INSERT INTO MOVIMENTO (data, codigoorigem, descricaoorigem, "
                                "codigodestino, descricaodestino, valor) "
                                "VALUES (?, '0', ?, '01', 'CAIXA DA LOJA', ?)"),
                 {isoContasReceber(dia), fluxo, valor.toDb()});
        // COALESCE lets an account with a NULL balance start from 0; NULL plus an amount would
        // stay NULL. The demo's three receipts, 350.00, 450.00 and 320.75, raise it by 1120.75.
        db_.exec(QStringLiteral("UPDATE CONTAS SET SALDO = COALESCE(SALDO, 0) + ? "
                                "WHERE Codigo = '01'"),
                 {valor.toDb()});
    }

    Database& db_;
    QDate hoje_;
};

} // namespace

// As `hoje` is captured by reference, the callback has to run before this call returns.
bool criarContasReceberDemo(const Paths& paths, const QDate& hoje, QString* erro) {
    return gravarNaLojaDemo(paths, erro,
                            [&](Database& db) { DemoContasReceber(db, hoje).criar(); });
}

} // namespace kv
