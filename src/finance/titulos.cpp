#include "finance/titulos.h"

#include "invoices/registros_nota.h"
#include "platform/db.h"
#include "startup/utilities.h"

#include <QSqlQuery>

namespace kv::titulos {

namespace {

// The tables and party columns of a family; only these names are ever put into the SQL.
struct Tabelas {
    QString titulo;
    QString parcelas;
    QString pagamentos;
    QString parte_id;
    QString parte_descricao;
};

const Tabelas& tabelas(Familia f) {
    static const Tabelas pagar{QStringLiteral("N_CONTA_PAGAR"), QStringLiteral("CONTA_PAGAR"),
                               QStringLiteral("P_CONTA_PAGAR"), QStringLiteral("FORNECEDOR_ID"),
                               QStringLiteral("FORNECEDOR_DESCRICAO")};
    static const Tabelas receber{QStringLiteral("N_CONTAS_RECEBER"),
                                 QStringLiteral("CONTA_RECEBER"), QStringLiteral("P_CONTA_RECEBER"),
                                 QStringLiteral("CLIENTE_ID"), QStringLiteral("CLIENTE_DESCRICAO")};
    return f == Familia::Pagar ? pagar : receber;
}

// Titles marked overdue at once beyond which the server's counts of the table are renewed.
constexpr int kMarcacaoGrande = 1000;

// The statement with %T, %C and %P replaced by the family's title, instalment and payment
// tables and %ID, %DESC by its party columns.
QString sql(Familia f, QString texto) {
    const Tabelas& t = tabelas(f);
    return texto.replace(QLatin1String("%T"), t.titulo)
        .replace(QLatin1String("%C"), t.parcelas)
        .replace(QLatin1String("%P"), t.pagamentos)
        .replace(QLatin1String("%ID"), t.parte_id)
        .replace(QLatin1String("%DESC"), t.parte_descricao);
}

QVariant paraBanco(const QDate& d) {
    return d.isValid() ? QVariant(d.toString(Qt::ISODate))
                       : QVariant(QMetaType(QMetaType::QString));
}

QDate daBanco(const QVariant& v) {
    return QDate::fromString(v.toString().left(10), Qt::ISODate);
}

// A text compared with COALESCE(column, ''): a null QString would bind NULL, which equals
// nothing.
QString textoLido(const QString& texto) {
    return texto.isNull() ? QStringLiteral("") : texto;
}

// The columns a Titulo is read from, in the order lerTitulo expects them from `primeira` on.
const char kColunas[] = "t.INDICE, t.TITULO, t.PLANO_CONTAS, t.PLANO_CONTAS_DESCRICAO, "
                        "t.SUB_CONTAS, t.SUB_CONTAS_DESCRICAO, t.%ID, t.%DESC, t.DATA, "
                        "t.DESCRICAO, t.FORMA_PAGAMENTO, t.PARCELAMENTO, t.VALOR_TOTAL, "
                        "t.DESCONTO, t.OBS, t.STATUS, t.VENCIMENTO";

Titulo lerTitulo(const QSqlQuery& q) {
    Titulo t;
    t.indice = q.value(0).toLongLong();
    t.titulo = q.value(1).toString();
    t.plano_contas = q.value(2).toLongLong();
    t.plano_contas_descricao = q.value(3).toString();
    t.sub_contas = q.value(4).toLongLong();
    t.sub_contas_descricao = q.value(5).toString();
    t.parte_id = q.value(6).toString();
    t.parte_descricao = q.value(7).toString();
    t.data = daBanco(q.value(8));
    t.descricao = q.value(9).toString();
    t.forma_pagamento = q.value(10).toLongLong();
    t.parcelamento = q.value(11).toInt();
    t.valor_total = Money::fromDb(q.value(12));
    t.desconto = Money::fromDb(q.value(13));
    t.obs = q.value(14).toString();
    t.status = q.value(15).toString();
    t.vencimento = daBanco(q.value(16));
    return t;
}

Money pagoNaParcela(Database& db, Familia f, qint64 indice, int parcela) {
    return Money::fromDb(db.scalar(
        sql(f, QStringLiteral(
                   "SELECT CAST(SUM(VALOR) AS BIGINT) FROM %P WHERE INDICE = ? AND PARCELA = ?")),
        {indice, parcela}));
}

} // namespace

Familia familiaDoModo(int modo_contas_pagar) {
    return modo_contas_pagar == -1 ? Familia::Pagar : Familia::Receber;
}

std::vector<Parcela> dividir(Money valor, Money desconto, int quantidade, int dias, QDate hoje) {
    std::vector<Parcela> parcelas;
    const std::vector<Money> valores = (valor - desconto).split(quantidade);
    for (std::size_t k = 0; k < valores.size(); ++k) {
        Parcela p;
        p.parcela = static_cast<int>(k) + 1;
        p.valor = valores[k];
        p.vencimento = hoje.addDays(static_cast<qint64>(dias) * p.parcela);
        parcelas.push_back(p);
    }
    return parcelas;
}

NumeroDigitado lerCampoTitulo(Recusa::Campo campo, const QString& texto) {
    switch (campo) {
    case Recusa::Campo::Valor:
        return lerNumeroDigitado(texto, {QStringLiteral("Valor"), TipoNumero::Centavos});
    case Recusa::Campo::Desconto:
        return lerNumeroDigitado(texto, {QStringLiteral("Desconto"), TipoNumero::Centavos});
    case Recusa::Campo::Parcelas:
    case Recusa::Campo::Data: // no number: only the other three fields come here
        break;
    }
    return lerNumeroDigitado(texto, {QStringLiteral("N. Parcelas"), TipoNumero::Contagem});
}

std::optional<Recusa> validarNovo(const QString& dataTexto, const QString& valorTexto,
                                  const QString& descontoTexto, const QString& parcelasTexto) {
    if (converter_data(dataTexto.trimmed()).isEmpty())
        return Recusa{Recusa::Campo::Data,
                      QStringLiteral("Data lançamento inválida: digite a data como dd/mm/aaaa.")};
    using Campo = Recusa::Campo;
    const NumeroDigitado valor = lerCampoTitulo(Campo::Valor, valorTexto);
    if (!valor.ok()) return Recusa{Campo::Valor, valor.erro};
    if (valor.dinheiro <= Money())
        return Recusa{Campo::Valor, QStringLiteral("O Valor deve ser maior que zero.")};
    const NumeroDigitado desconto = lerCampoTitulo(Campo::Desconto, descontoTexto);
    if (!desconto.ok()) return Recusa{Campo::Desconto, desconto.erro};
    // Nothing left to pay would never be paid: payments are above zero.
    if (desconto.dinheiro >= valor.dinheiro)
        return Recusa{Campo::Desconto, QStringLiteral("O Desconto deve ser menor que o Valor.")};
    const NumeroDigitado parcelas = lerCampoTitulo(Campo::Parcelas, parcelasTexto);
    if (!parcelas.ok()) return Recusa{Campo::Parcelas, parcelas.erro};
    if (parcelas.inteiro() < 1 || parcelas.inteiro() > 999)
        return Recusa{Recusa::Campo::Parcelas,
                      QStringLiteral("O N. Parcelas deve estar entre 1 e 999.")};
    // The split is in whole cents: an instalment of 0.00 could never be paid.
    const Money liquido = valor.dinheiro - desconto.dinheiro;
    if (liquido < Money::fromCents(parcelas.inteiro()))
        return Recusa{Campo::Parcelas,
                      QStringLiteral("O Valor menos o Desconto (%1) não dá 0.01 a cada uma das %2 "
                                     "parcelas.")
                          .arg(liquido.toString())
                          .arg(parcelas.inteiro())};
    return std::nullopt;
}

qint64 gravarNovo(Database& db, Familia f, const Titulo& t, const std::vector<Parcela>& parcelas) {
    Transaction tr(db);
    QSqlQuery q = db.query(
        sql(f, QStringLiteral("INSERT INTO %T (TITULO, PLANO_CONTAS, PLANO_CONTAS_DESCRICAO, "
                              "SUB_CONTAS, SUB_CONTAS_DESCRICAO, %ID, %DESC, DATA, DESCRICAO, "
                              "FORMA_PAGAMENTO, PARCELAMENTO, VALOR_TOTAL, DESCONTO, OBS, STATUS, "
                              "VENCIMENTO) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) "
                              "RETURNING INDICE")),
        {t.titulo, t.plano_contas, t.plano_contas_descricao, t.sub_contas, t.sub_contas_descricao,
         t.parte_id, t.parte_descricao, paraBanco(t.data), t.descricao.toUpper(), t.forma_pagamento,
         static_cast<int>(parcelas.size()), t.valor_total.toDb(), t.desconto.toDb(), t.obs,
         QString::fromLatin1(kAberto),
         paraBanco(parcelas.empty() ? QDate() : parcelas.front().vencimento)});
    if (!proximaLinha(q)) throw DbError(QStringLiteral("O título não recebeu uma chave."));
    const qint64 indice = q.value(0).toLongLong();
    q.finish();
    QSqlQuery inserir = db.prepare(
        sql(f, QStringLiteral("INSERT INTO %C (INDICE, PARCELA, VALOR, VENCIMENTO, STATUS) "
                              "VALUES (?, ?, ?, ?, ?)")));
    for (const Parcela& p : parcelas) {
        inserir.bindValue(0, indice);
        inserir.bindValue(1, p.parcela);
        inserir.bindValue(2, p.valor.toDb());
        inserir.bindValue(3, paraBanco(p.vencimento));
        inserir.bindValue(4, QString::fromLatin1(kAberto));
        runPrepared(inserir);
    }
    tr.commit();
    return indice;
}

Gravacao gravarEdicao(Database& db, Familia f, const Titulo& lido, const Titulo& t,
                      const std::vector<NovoVencimento>& vencimentos, QDate hoje) {
    Transaction tr(db);
    // Only what the operator changed is written: a description that goes with an unchanged code
    // stays as stored, and the window's capitals do not rewrite a stored text in small letters.
    QStringList atribuicoes;
    QVariantList valores;
    const auto coluna = [&](const char* nome, bool mudou, const QVariant& valor) {
        if (!mudou) return;
        atribuicoes << QLatin1String(nome) + QStringLiteral(" = ?");
        valores << valor;
    };
    const bool planoMudou = t.plano_contas != lido.plano_contas;
    const bool subMudou = t.sub_contas != lido.sub_contas;
    const bool parteMudou = t.parte_id != lido.parte_id;
    coluna("PLANO_CONTAS", planoMudou, t.plano_contas);
    coluna("PLANO_CONTAS_DESCRICAO", planoMudou, t.plano_contas_descricao);
    coluna("SUB_CONTAS", subMudou, t.sub_contas);
    coluna("SUB_CONTAS_DESCRICAO", subMudou, t.sub_contas_descricao);
    coluna("%ID", parteMudou, t.parte_id);
    coluna("%DESC", parteMudou, t.parte_descricao);
    coluna("DESCRICAO", t.descricao.toUpper() != lido.descricao.toUpper(), t.descricao.toUpper());
    coluna("FORMA_PAGAMENTO", t.forma_pagamento != lido.forma_pagamento, t.forma_pagamento);
    coluna("OBS", t.obs != lido.obs, t.obs);
    // The columns compared as lerTitulo reads them: a NULL was read as 0 or an empty text.
    const QString comoLido = QStringLiteral(
        "INDICE = ? AND COALESCE(PLANO_CONTAS, 0) = ? AND COALESCE(PLANO_CONTAS_DESCRICAO, '') "
        "= ? AND COALESCE(SUB_CONTAS, 0) = ? AND COALESCE(SUB_CONTAS_DESCRICAO, '') = ? AND "
        "COALESCE(%ID, '') = ? AND COALESCE(%DESC, '') = ? AND COALESCE(DESCRICAO, '') = ? AND "
        "COALESCE(FORMA_PAGAMENTO, 0) = ? AND COALESCE(OBS, '') = ?");
    valores << QVariantList{t.indice,
                            lido.plano_contas,
                            textoLido(lido.plano_contas_descricao),
                            lido.sub_contas,
                            textoLido(lido.sub_contas_descricao),
                            textoLido(lido.parte_id),
                            textoLido(lido.parte_descricao),
                            textoLido(lido.descricao),
                            lido.forma_pagamento,
                            textoLido(lido.obs)};
    // With nothing changed the title is still checked to be as read.
    const qint64 mudou =
        atribuicoes.isEmpty()
            ? db.scalar(sql(f, QStringLiteral("SELECT COUNT(*) FROM %T WHERE ") + comoLido),
                        valores)
                  .toLongLong()
            : db.execCount(sql(f, QStringLiteral("UPDATE %T SET %1 WHERE %2")
                                      .arg(atribuicoes.join(QStringLiteral(", ")), comoLido)),
                           valores);
    if (mudou == 0)
        return db.scalar(sql(f, QStringLiteral("SELECT 1 FROM %T WHERE INDICE = ?")), {t.indice})
                       .isValid()
                   ? Gravacao::Alterado
                   : Gravacao::Excluido;
    for (const NovoVencimento& v : vencimentos) {
        if (v.vencimento == v.lido) continue;
        // An instalment paid meanwhile keeps its date; one whose date moved is a conflict.
        if (db.execCount(sql(f, QStringLiteral("UPDATE %C SET VENCIMENTO = ? WHERE INDICE = ? "
                                               "AND PARCELA = ? AND STATUS <> 'PAGO' AND "
                                               "COALESCE(VENCIMENTO, '') = ?")),
                         {paraBanco(v.vencimento), t.indice, v.parcela,
                          textoLido(v.lido.toString(Qt::ISODate))}) == 0 &&
            db.scalar(sql(f, QStringLiteral("SELECT 1 FROM %C WHERE INDICE = ? AND PARCELA = ? "
                                            "AND STATUS <> 'PAGO'")),
                      {t.indice, v.parcela})
                .isValid())
            return Gravacao::Alterado;
    }
    acertarTitulo(db, f, t.indice, hoje);
    tr.commit();
    return Gravacao::Gravada;
}

std::optional<Titulo> ler(Database& db, Familia f, qint64 indice) {
    QSqlQuery q = db.query(
        sql(f,
            QStringLiteral("SELECT %1 FROM %T t WHERE t.INDICE = ?").arg(QLatin1String(kColunas))),
        {indice});
    if (!proximaLinha(q)) return std::nullopt;
    return lerTitulo(q);
}

std::vector<Parcela> lerParcelas(Database& db, Familia f, qint64 indice) {
    std::vector<Parcela> parcelas;
    QSqlQuery q = db.query(sql(f, QStringLiteral("SELECT PARCELA, VALOR, VENCIMENTO, STATUS FROM "
                                                 "%C WHERE INDICE = ? ORDER BY PARCELA")),
                           {indice});
    while (proximaLinha(q)) {
        Parcela p;
        p.parcela = q.value(0).toInt();
        p.valor = Money::fromDb(q.value(1));
        p.vencimento = daBanco(q.value(2));
        p.status = q.value(3).toString();
        parcelas.push_back(p);
    }
    QSqlQuery pg = db.query(sql(f, QStringLiteral("SELECT PARCELA, VALOR, DATA_PAGAMENTO FROM %P "
                                                  "WHERE INDICE = ? ORDER BY PARCELA, ID")),
                            {indice});
    while (proximaLinha(pg)) {
        const int numero = pg.value(0).toInt();
        for (Parcela& p : parcelas)
            if (p.parcela == numero) {
                p.pago += Money::fromDb(pg.value(1));
                p.data_pagamento = daBanco(pg.value(2));
                p.tem_pagamento = true;
                break;
            }
    }
    return parcelas;
}

QString acertarTitulo(Database& db, Familia f, qint64 indice, QDate hoje) {
    // The earliest due date of an unpaid instalment; with none unpaid, the last instalment's.
    QSqlQuery q = db.query(
        sql(f,
            QStringLiteral("SELECT VENCIMENTO, STATUS FROM %C WHERE INDICE = ? ORDER BY PARCELA")),
        {indice});
    QVariant ultimo;
    QVariant proximo;
    while (proximaLinha(q)) {
        ultimo = q.value(0);
        if (q.value(1).toString() == QLatin1String(kPago)) continue;
        const QDate dia = daBanco(q.value(0));
        if (!proximo.isValid() || (dia.isValid() && dia < daBanco(proximo))) proximo = q.value(0);
    }
    q.finish();
    // A title without instalments keeps what it has.
    if (!ultimo.isValid()) return {};
    const QString status = !proximo.isValid() ? QString::fromLatin1(kPago)
                           : daBanco(proximo).isValid() && daBanco(proximo) < hoje
                               ? QString::fromLatin1(kAtrasado)
                               : QString::fromLatin1(kAberto);
    db.exec(sql(f, QStringLiteral("UPDATE %T SET STATUS = ?, VENCIMENTO = ? WHERE INDICE = ?")),
            {status, proximo.isValid() ? proximo : ultimo, indice});
    return status;
}

int marcarAtrasados(Database& db, Familia f, QDate hoje) {
    Transaction tr(db);
    // Most openings find nothing to mark: a look-up along the (STATUS, VENCIMENTO) index says so
    // without the UPDATE's read of the table.
    if (!db.scalar(sql(f, QStringLiteral("SELECT 1 FROM %T WHERE STATUS = 'ABERTO' AND "
                                         "VENCIMENTO < ? ORDER BY STATUS, VENCIMENTO LIMIT 1")),
                   {paraBanco(hoje)})
             .isValid()) {
        tr.commit();
        return 0;
    }
    const int n = db.execCount(sql(f, QStringLiteral("UPDATE %T SET STATUS = 'ATRASADO' WHERE "
                                                     "STATUS = 'ABERTO' AND VENCIMENTO < ?")),
                               {paraBanco(hoje)});
    tr.commit();
    // After a large marking the server would go on counting those titles as open, and read the
    // whole table, dead rows too, at every opening until its next automatic pass.
    if (n >= kMarcacaoGrande) db.atualizarEstatisticas(sql(f, QStringLiteral("%T")));
    return n;
}

ResultadoBaixa baixar(Database& db, Familia f, qint64 indice, int parcela, Money valor, QDate data,
                      QDate hoje) {
    ResultadoBaixa r;
    // The amount as the payment row keeps it, in whole cents.
    valor = valor.rounded(2);
    Transaction tr(db);
    const QVariant valorParcela =
        db.scalar(sql(f, QStringLiteral("SELECT VALOR FROM %C WHERE INDICE = ? AND PARCELA = ?")),
                  {indice, parcela});
    if (!valorParcela.isValid()) {
        r.estado = ResultadoBaixa::Estado::SemParcela;
        return r;
    }
    r.restante = Money::fromDb(valorParcela) - pagoNaParcela(db, f, indice, parcela);
    // An instalment with nothing left to pay (0.00, split before such splits were refused) is
    // settled by a payment of 0.00 with no payment row: no other payment could settle it.
    const bool nadaAPagar = r.restante <= Money() && valor.isZero();
    if (valor <= Money() && !nadaAPagar) {
        r.estado = ResultadoBaixa::Estado::ValorInvalido;
        return r;
    }
    if (valor > r.restante) {
        r.estado = ResultadoBaixa::Estado::AcimaDoRestante;
        return r;
    }
    if (!nadaAPagar)
        db.exec(sql(f, QStringLiteral("INSERT INTO %P (INDICE, PARCELA, VALOR, DATA_PAGAMENTO) "
                                      "VALUES (?, ?, ?, ?)")),
                {indice, parcela, valor.toDb(), paraBanco(data)});
    if (valor == r.restante || nadaAPagar) {
        r.parcela_quitada = true;
        db.exec(sql(f, QStringLiteral(
                           "UPDATE %C SET STATUS = 'PAGO' WHERE INDICE = ? AND PARCELA = ?")),
                {indice, parcela});
        r.titulo_quitado = acertarTitulo(db, f, indice, hoje) == QLatin1String(kPago);
    }
    tr.commit();
    return r;
}

Estorno estornar(Database& db, Familia f, qint64 indice, std::optional<int> parcela, QDate hoje,
                 std::optional<Money> pagoLido) {
    Transaction tr(db);
    if (pagoLido) {
        const Money pago =
            parcela ? pagoNaParcela(db, f, indice, *parcela)
                    : Money::fromDb(db.scalar(
                          sql(f, QStringLiteral(
                                     "SELECT CAST(SUM(VALOR) AS BIGINT) FROM %P WHERE INDICE = ?")),
                          {indice}));
        if (pago != *pagoLido)
            return db.scalar(sql(f, QStringLiteral("SELECT 1 FROM %T WHERE INDICE = ?")), {indice})
                           .isValid()
                       ? Estorno::Alterado
                       : Estorno::Excluido;
    }
    if (parcela) {
        const QVariant id = db.scalar(
            sql(f, QStringLiteral(
                       "SELECT ID FROM %P WHERE INDICE = ? AND PARCELA = ? ORDER BY ID LIMIT 1")),
            {indice, *parcela});
        if (!id.isValid()) return Estorno::SemPagamento;
        db.exec(sql(f, QStringLiteral("DELETE FROM %P WHERE ID = ?")), {id});
        db.exec(sql(f, QStringLiteral(
                           "UPDATE %C SET STATUS = 'ABERTO' WHERE INDICE = ? AND PARCELA = ?")),
                {indice, *parcela});
    } else {
        if (db.execCount(sql(f, QStringLiteral("DELETE FROM %P WHERE INDICE = ?")), {indice}) == 0)
            return Estorno::SemPagamento;
        db.exec(sql(f, QStringLiteral("UPDATE %C SET STATUS = 'ABERTO' WHERE INDICE = ?")),
                {indice});
    }
    acertarTitulo(db, f, indice, hoje);
    tr.commit();
    return Estorno::Estornado;
}

bool excluir(Database& db, Familia f, qint64 indice) {
    Transaction tr(db);
    if (db.execCount(sql(f, QStringLiteral("DELETE FROM %T WHERE INDICE = ?")), {indice}) == 0)
        return false;
    for (const char* tabela :
         {"DELETE FROM %P WHERE INDICE = ?", "DELETE FROM %C WHERE INDICE = ?"})
        db.exec(sql(f, QString::fromLatin1(tabela)), {indice});
    tr.commit();
    return true;
}

std::vector<LinhaPesquisa> pesquisar(Database& db, Familia f, const Filtro& filtro) {
    QStringList condicoes;
    QVariantList params;
    auto e = [&](const char* condicao, const QVariant& valor) {
        condicoes << QLatin1String(condicao);
        params << valor;
    };
    if (!filtro.titulo.trimmed().isEmpty()) {
        e("t.TITULO = ?", filtro.titulo.trimmed());
    } else {
        if (filtro.plano_contas > 0) e("t.PLANO_CONTAS = ?", filtro.plano_contas);
        if (filtro.sub_contas > 0) e("t.SUB_CONTAS = ?", filtro.sub_contas);
        if (!filtro.parte_id.trimmed().isEmpty()) e("t.%ID = ?", filtro.parte_id.trimmed());
        if (filtro.forma_pagamento > 0) e("t.FORMA_PAGAMENTO = ?", filtro.forma_pagamento);
        if (filtro.lancamento_de.isValid() && filtro.lancamento_ate.isValid()) {
            e("t.DATA >= ?", paraBanco(filtro.lancamento_de));
            e("t.DATA <= ?", paraBanco(filtro.lancamento_ate));
        }
        if (filtro.vencimento_de.isValid() && filtro.vencimento_ate.isValid()) {
            e("t.VENCIMENTO >= ?", paraBanco(filtro.vencimento_de));
            e("t.VENCIMENTO <= ?", paraBanco(filtro.vencimento_ate));
        }
        switch (filtro.situacao) {
        case Filtro::Situacao::Pago:
            condicoes << QStringLiteral("t.STATUS = 'PAGO'");
            break;
        case Filtro::Situacao::Atrasado:
            condicoes << QStringLiteral("t.STATUS = 'ATRASADO'");
            break;
        case Filtro::Situacao::EmAberto:
            condicoes << QStringLiteral("t.STATUS <> 'PAGO'");
            break;
        case Filtro::Situacao::Todos:
            break;
        }
    }
    const QString onde = condicoes.isEmpty()
                             ? QString()
                             : QStringLiteral(" WHERE ") + condicoes.join(QStringLiteral(" AND "));
    // What was paid and the first open instalment come from the covering indexes of the
    // payments and instalments, one look-up each per title; the instalment's due date and value
    // travel together as "date|value" so that one look-up gives both.
    const QString texto =
        QStringLiteral("SELECT %1, "
                       "(SELECT CAST(SUM(p.VALOR) AS BIGINT) FROM %P p WHERE p.INDICE = t.INDICE), "
                       "(SELECT COALESCE(c.VENCIMENTO, '') || '|' || CAST(c.VALOR AS TEXT) "
                       "FROM %C c WHERE c.INDICE = t.INDICE AND c.STATUS = 'ABERTO' "
                       "ORDER BY c.PARCELA LIMIT 1) "
                       "FROM %T t%2 ORDER BY t.INDICE DESC")
            .arg(QLatin1String(kColunas), onde);
    std::vector<LinhaPesquisa> linhas;
    QSqlQuery q = db.query(sql(f, texto), params);
    while (proximaLinha(q)) {
        LinhaPesquisa l;
        l.titulo = lerTitulo(q);
        l.restante = l.titulo.liquido() - Money::fromDb(q.value(17));
        if (const QString proxima = q.value(18).toString(); !proxima.isEmpty()) {
            const qsizetype barra = proxima.indexOf(QLatin1Char('|'));
            l.prox_vencimento = daBanco(proxima.left(barra));
            l.prox_parcela = Money::fromUnits(proxima.mid(barra + 1).toLongLong());
        } else {
            l.prox_vencimento = l.titulo.vencimento;
        }
        linhas.push_back(std::move(l));
    }
    return linhas;
}

ExclusaoNota excluirTituloDaNota(Database& db, const QString& cnpj, const QString& numero,
                                 const QString& esquema) {
    const Familia f = Familia::Pagar;
    // The family's tables, qualified by the alias of an attached finance database.
    const auto em = [&](const char* texto) {
        QString s = QString::fromLatin1(texto);
        if (!esquema.isEmpty())
            for (const char* marca : {"%T", "%C", "%P"})
                s.replace(QLatin1String(marca),
                          quoteIdentifier(esquema) + QLatin1Char('.') + QLatin1String(marca));
        return sql(f, s);
    };
    const QString digitos = somenteDigitos(cnpj);
    Transaction tr(db);
    // The number by value: an invoice an older version stored "000.007.201" has its title
    // "7201", and the other way round.
    QVariantList valores;
    const QString condicao = condicaoNumeroGuardado(QStringLiteral("TITULO"), numero, valores);
    QSqlQuery q =
        db.query(em("SELECT INDICE, FORNECEDOR_ID, TITULO FROM %T WHERE ") + condicao, valores);
    std::vector<qint64> achados;
    while (proximaLinha(q))
        if (somenteDigitos(q.value(1).toString()) == digitos &&
            numeroPorValor(q.value(2).toString()) == numeroPorValor(numero))
            achados.push_back(q.value(0).toLongLong());
    q.finish();
    ExclusaoNota r;
    if (achados.empty()) return r;
    if (achados.size() > 1) {
        r.estado = ExclusaoNota::Estado::Varios;
        r.motivo = QStringLiteral("Há %1 títulos a pagar número %2 deste fornecedor no financeiro: "
                                  "exclua lá o que for desta nota.")
                       .arg(achados.size())
                       .arg(numero.trimmed());
        return r;
    }
    const qint64 indice = achados.front();
    if (db.scalar(em("SELECT 1 FROM %P WHERE INDICE = ? LIMIT 1"), {indice}).isValid()) {
        r.estado = ExclusaoNota::Estado::ComPagamentos;
        r.motivo = QStringLiteral("O título a pagar número %1 tem pagamentos: estorne-os no "
                                  "financeiro antes de excluir a nota.")
                       .arg(numero.trimmed());
        return r;
    }
    for (const char* texto : {"DELETE FROM %C WHERE INDICE = ?", "DELETE FROM %T WHERE INDICE = ?"})
        db.exec(em(texto), {indice});
    tr.commit();
    r.estado = ExclusaoNota::Estado::Excluido;
    return r;
}

} // namespace kv::titulos
