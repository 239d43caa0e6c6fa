#include "finance/contas.h"

#include "common/conflito.h"
#include "platform/db.h"
#include "platform/numero_digitado.h"
#include "product/ficha_produto.h"
#include "startup/app.h"
#include "startup/audit.h"
#include "startup/utilities.h"

#include <QSqlQuery>
#include <algorithm>

namespace kv {

namespace {

const QString kColunasConta =
    QStringLiteral("SELECT ID, Codigo, descricao, SALDO, debitocredito, CONTABILIDADE FROM CONTAS");

Conta lerConta(const QSqlQuery& q) {
    return {q.value(0).toLongLong(),   q.value(1).toString(), q.value(2).toString(),
            Money::fromDb(q.value(3)), q.value(4).toString(), q.value(5).toString()};
}

std::vector<Conta> contasPorChave(Database& db) {
    std::vector<Conta> contas;
    QSqlQuery q = db.query(kColunasConta + QStringLiteral(" ORDER BY ID"));
    while (proximaLinha(q))
        contas.push_back(lerConta(q));
    return contas;
}

std::optional<Conta> contaPorChave(Database& db, qint64 id) {
    QSqlQuery q = db.query(kColunasConta + QStringLiteral(" WHERE ID = ?"), {id});
    if (!proximaLinha(q)) return std::nullopt;
    return lerConta(q);
}

// Codes that the numeric look-ups would take for one another, or one same code.
bool mesmaConta(const QString& a, const QString& b) {
    const qint64 numero = numeroDaConta(a);
    if (numero > 0) return numeroDaConta(b) == numero;
    return a.trimmed() == b.trimmed();
}

// The row still holds the account as a listing showed it: code, name and link.
bool mesmaContaLida(const Conta& atual, const Conta& lida) {
    return atual.codigo == lida.codigo && atual.descricao == lida.descricao &&
           atual.contabilidade == lida.contabilidade;
}

ResultadoConta recusaConta(ResultadoConta::Codigo codigo, const QString& contaExistente = {}) {
    ResultadoConta r;
    r.codigo = codigo;
    r.contaExistente = contaExistente;
    return r;
}

} // namespace

qint64 numeroDaConta(const QString& codigo) {
    return valorInteiro(codigo);
}

std::optional<Conta> contaPorCodigo(Database& db, const QString& codigo) {
    QSqlQuery q = db.query(kColunasConta + QStringLiteral(" WHERE Codigo = ? ORDER BY ID LIMIT 1"),
                           {codigo.trimmed()});
    if (!proximaLinha(q)) return std::nullopt;
    return lerConta(q);
}

std::optional<Conta> contaPorId(Database& db, qint64 id) {
    QSqlQuery q = db.query(kColunasConta + QStringLiteral(" WHERE ID = ?"), {id});
    if (!proximaLinha(q)) return std::nullopt;
    return lerConta(q);
}

std::optional<Conta> contaDigitada(Database& db, const QString& codigo) {
    const double valor = valorNumerico(codigo);
    if (valor <= 0) return std::nullopt;
    // Codes are few and typed freely ("01", " 1", "1A"): their value is read here, alike on
    // both engines; one reading of the same digits gives the same double.
    QSqlQuery q = db.query(kColunasConta + QStringLiteral(" ORDER BY ID"));
    while (proximaLinha(q))
        if (valorNumerico(q.value(1).toString()) == valor) return lerConta(q);
    return std::nullopt;
}

std::vector<Conta> todasAsContas(Database& db) {
    // Sorted here: the server's collation may order texts otherwise than the files do.
    std::vector<Conta> contas = contasPorChave(db);
    std::stable_sort(contas.begin(), contas.end(),
                     [](const Conta& a, const Conta& b) { return a.codigo < b.codigo; });
    return contas;
}

SaldoMovido moverSaldoConta(Database& db, qint64 id, Money valor) {
    const QVariantList saldo =
        db.linha(QStringLiteral("UPDATE CONTAS SET SALDO = COALESCE(SALDO, 0) + ? WHERE ID = ? "
                                "RETURNING SALDO"),
                 {valor.toDb(), id});
    if (saldo.isEmpty()) return SaldoMovido::ContaInexistente;
    // A sum beyond 64 bits becomes a real number on SQLite; fromDb saturates it, so it is
    // refused here too.
    if (Money::fromDb(saldo.at(0)).abs() > limiteDigitado(TipoNumero::Dinheiro))
        return SaldoMovido::AcimaDoLimite;
    return SaldoMovido::Movido;
}

std::vector<Conta> contasEmOrdemNumerica(Database& db) {
    std::vector<Conta> contas = contasPorChave(db);
    std::stable_sort(contas.begin(), contas.end(), [](const Conta& a, const Conta& b) {
        const qint64 na = numeroDaConta(a.codigo);
        const qint64 nb = numeroDaConta(b.codigo);
        return na != nb ? na < nb : a.codigo < b.codigo;
    });
    return contas;
}

QString numeroFormatado(const QString& codigo, int digitos) {
    const qint64 numero = numeroDaConta(codigo);
    const QString algarismos =
        QString::number(numero < 0 ? -numero : numero).rightJustified(digitos, QLatin1Char('0'));
    return numero < 0 ? QLatin1Char('-') + algarismos : algarismos;
}

QString linhaListaContas(const Conta& conta) {
    return conta.codigo.left(4).rightJustified(4, QLatin1Char(' ')) + QLatin1Char(' ') +
           conta.descricao;
}

NumeroDigitado lerSaldoInicial(const QString& texto) {
    return lerNumeroDigitado(
        texto, {QStringLiteral("Saldo Inicial R$"), TipoNumero::Centavos, true, true});
}

QString ResultadoConta::mensagem() const {
    switch (codigo) {
    case Codigo::SemCodigo:
        return QStringLiteral("O código da conta é obrigatório!");
    case Codigo::SemDescricao:
        return QStringLiteral("A descrição da conta é obrigatória!");
    case Codigo::NumeroEmUso:
        return QStringLiteral("Já existe a conta ") + contaExistente +
               QStringLiteral(" com este número.");
    case Codigo::SaldoInvalido:
        return erroSaldo;
    case Codigo::NaoEncontrada:
        return QStringLiteral("A conta não existe mais.");
    case Codigo::Alterada:
        return mensagemOutraMaquina();
    case Codigo::Gravada:
    case Codigo::SemPermissao:
    case Codigo::SemAuditoria:
        break;
    }
    return {};
}

int ResultadoConta::campo() const {
    switch (codigo) {
    case Codigo::SemCodigo:
    case Codigo::NumeroEmUso:
    case Codigo::NaoEncontrada:
        return 0;
    case Codigo::SemDescricao:
    case Codigo::Alterada: // not the code: entering it empties the fields read again
        return 1;
    case Codigo::SaldoInvalido:
        return 2;
    case Codigo::Gravada:
    case Codigo::SemPermissao:
    case Codigo::SemAuditoria:
        break;
    }
    return -1;
}

ResultadoConta gravarConta(App& app, const FichaConta& ficha, const std::optional<Conta>& lida) {
    using Codigo = ResultadoConta::Codigo;
    if (!podeGravarFicha(app.state)) return recusaConta(Codigo::SemPermissao);
    const QString codigo = ficha.codigo.trimmed();
    const QString descricao = ficha.descricao.trimmed();
    if (codigo.isEmpty()) return recusaConta(Codigo::SemCodigo);
    if (descricao.isEmpty()) return recusaConta(Codigo::SemDescricao);

    // A balance that movements have changed is theirs to change, and so is the kind: the window
    // offered them only for a balance read as zero.
    const bool saldoLivre = !lida || lida->saldo.isZero();
    Money saldo = lida ? lida->saldo : Money();
    QString debitocredito = lida ? lida->debitocredito : QString();
    if (saldoLivre) {
        const NumeroDigitado digitado = lerSaldoInicial(ficha.saldo);
        if (!digitado.ok()) {
            ResultadoConta r = recusaConta(Codigo::SaldoInvalido);
            r.erroSaldo = digitado.erro;
            return r;
        }
        saldo = digitado.dinheiro;
        // The kind shown for what is stored (the window shows "&Débito (Saída)" for all but "0")
        // keeps what is stored.
        const bool mesmoTipo = lida && ficha.debito == (lida->debitocredito != QLatin1String("0"));
        debitocredito = mesmoTipo ? lida->debitocredito
                                  : (ficha.debito ? QStringLiteral("1") : QStringLiteral("0"));
    }
    // A code and a name typed as shown keep the stored text, blanks and all.
    const QString codigoGravado = lida && lida->codigo.trimmed() == codigo ? lida->codigo : codigo;
    const QString descricaoGravada =
        lida && lida->descricao.trimmed() == descricao ? lida->descricao : descricao;
    // Saved as it was read: nothing to write, nor to audit.
    if (lida && codigoGravado == lida->codigo && descricaoGravada == lida->descricao &&
        saldo == lida->saldo && debitocredito == lida->debitocredito)
        return {};

    Database& db = app.mercado();
    Transaction t(db);
    if (lida) {
        // Read inside the transaction, which holds the other writers off until it ends.
        const std::optional<Conta> atual = contaPorChave(db, lida->id);
        if (!atual) return recusaConta(Codigo::NaoEncontrada);
        // The audit names the balance the account keeps.
        if (!saldoLivre) saldo = atual->saldo;
        if (atual->codigo != lida->codigo || atual->descricao != lida->descricao ||
            (saldoLivre &&
             (atual->saldo != lida->saldo || atual->debitocredito != lida->debitocredito)))
            return recusaConta(Codigo::Alterada);
    }
    // Old stores may hold "1" beside "01": such an account may still be edited, as long as its
    // code stays.
    if (!lida || lida->codigo.trimmed() != codigo)
        for (const Conta& outra : contasPorChave(db))
            if (outra.id != (lida ? lida->id : 0) && mesmaConta(codigo, outra.codigo))
                return recusaConta(Codigo::NumeroEmUso, outra.codigo);

    if (lida) {
        const int mudou =
            saldoLivre
                ? db.execCount(
                      QStringLiteral("UPDATE CONTAS SET Codigo = ?, descricao = ?, "
                                     "SALDO = ?, debitocredito = ? WHERE ID = ?"),
                      {codigoGravado, descricaoGravada, saldo.toDb(), debitocredito, lida->id})
                : db.execCount(
                      QStringLiteral("UPDATE CONTAS SET Codigo = ?, descricao = ? WHERE ID = ?"),
                      {codigoGravado, descricaoGravada, lida->id});
        if (mudou == 0) return recusaConta(Codigo::NaoEncontrada);
    } else {
        db.exec(QStringLiteral("INSERT INTO CONTAS (Codigo, descricao, SALDO, debitocredito) "
                               "VALUES (?, ?, ?, ?)"),
                {codigo, descricao, saldo.toDb(), debitocredito});
    }
    const QString auditoria =
        (lida ? QStringLiteral("Alteração da Conta ") : QStringLiteral("Cadastro da Conta ")) +
        codigo + QLatin1Char(' ') + descricao + QStringLiteral(" saldo ") + saldo.toString();
    if (!gravar_auditoria(app, auditoria)) return recusaConta(Codigo::SemAuditoria);
    t.commit();
    return {};
}

bool contaTemMovimentos(Database& db, const QString& codigo) {
    QSqlQuery q = db.query(QStringLiteral("SELECT codigoorigem FROM MOVIMENTO UNION "
                                          "SELECT codigodestino FROM MOVIMENTO"));
    while (proximaLinha(q))
        if (mesmaConta(codigo, q.value(0).toString())) return true;
    return false;
}

ResultadoExclusaoConta excluirConta(App& app, const Conta& lida) {
    using Codigo = ResultadoExclusaoConta::Codigo;
    if (!podeGravarFicha(app.state)) return {Codigo::SemPermissao, {}};
    Database& db = app.mercado();
    Transaction t(db);
    // Read inside the transaction, which holds the other writers off until it ends.
    const std::optional<Conta> conta = contaPorChave(db, lida.id);
    if (!conta) return {Codigo::NaoEncontrada, {}};
    if (!mesmaContaLida(*conta, lida)) return {Codigo::Alterada, lida.codigo};
    if (contaTemMovimentos(db, conta->codigo)) return {Codigo::TemMovimentos, conta->codigo};
    if (db.execCount(QStringLiteral("DELETE FROM CONTAS WHERE ID = ?"), {lida.id}) == 0)
        return {Codigo::NaoEncontrada, {}};
    if (!gravar_auditoria(app, QStringLiteral("Exclusão da Conta ") + conta->codigo +
                                   QLatin1Char(' ') + conta->descricao))
        return {Codigo::SemAuditoria, conta->codigo};
    t.commit();
    return {Codigo::Excluida, conta->codigo};
}

GravacaoLigacoes gravarLigacoesContas(App& app, const std::vector<LigacaoConta>& ligacoes) {
    if (!podeGravarFicha(app.state)) return GravacaoLigacoes::NaoGravadas;
    // A cleared link is stored empty, not as a missing value.
    auto limpa = [](const QString& c) {
        return c.trimmed().isEmpty() ? QStringLiteral("") : c.trimmed();
    };
    Database& db = app.mercado();
    Transaction t(db);
    QStringList auditorias;
    for (const LigacaoConta& l : ligacoes) {
        const QString nova = limpa(l.contabilidade);
        // A link left as shown is not written over what another machine stored meanwhile.
        if (nova == limpa(l.lida.contabilidade)) continue;
        const std::optional<Conta> conta = contaPorChave(db, l.lida.id);
        // Gone, or its key given to another account since.
        if (!conta || conta->codigo != l.lida.codigo || conta->descricao != l.lida.descricao)
            continue;
        if (conta->contabilidade == nova) continue;
        if (limpa(conta->contabilidade) != limpa(l.lida.contabilidade))
            return GravacaoLigacoes::Alteradas;
        db.exec(QStringLiteral("UPDATE CONTAS SET CONTABILIDADE = ? WHERE ID = ?"),
                {nova, l.lida.id});
        auditorias << (nova.isEmpty() ? QStringLiteral("Ligação contábil da Conta ") +
                                            conta->codigo + QStringLiteral(" desfeita")
                                      : QStringLiteral("Ligação da Conta ") + conta->codigo +
                                            QStringLiteral(" ao código contábil ") + nova);
    }
    if (!auditorias.isEmpty() && !gravar_auditoria(app, auditorias))
        return GravacaoLigacoes::NaoGravadas;
    t.commit();
    return GravacaoLigacoes::Gravadas;
}

} // namespace kv
