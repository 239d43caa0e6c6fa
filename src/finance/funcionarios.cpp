/*
 * Reads, checks and writes the employees in FUNCIONARIOS, and builds the search list and the
 * salary listing from them. Each write tests the operator's permission first, then works inside a
 * transaction and returns a ResultadoFuncionario: a code, the box at fault and sometimes an error
 * text, which mensagemFuncionario turns into words. A change or a deletion also needs the
 * Funcionario as the window read it; the row is read again with lerFuncionario and refused when it
 * no longer matches. New employees and changes share conferirCampos, which turns the typed texts
 * into values.
 */
#include "finance/funcionarios.h"

#include "common/conflito.h"
#include "common/periodo.h"
#include "finance/lancamento.h"
#include "finance/receitas_despesas.h"
#include "platform/db.h"
#include "platform/pesquisa_texto.h"
#include "product/ficha_produto.h"
#include "startup/app.h"
#include "startup/audit.h"
#include "startup/utilities.h"

#include <QSqlQuery>

namespace kv {

using Codigo = ResultadoFuncionario::Codigo;

namespace {

// lerFuncionario reads these columns by position, 0 to 9, so a new or moved column must be changed
// there too.
const QString kColunasFuncionario =
    QStringLiteral("NUMEROINTERNO, NOMEDOFUNCIONARIO, CTPS, SALARIO_NOMINAL, CARGO, DATA_ADMISSAO, "
                   "DATA_DEMISSAO, EM_ATIVIDADE, LIMITE, SENHA");

// An empty or unreadable stored date gives an invalid QDate, which stands for no date throughout;
// dataParaGravar turns it back into an empty text.
QDate dataGuardada(const QVariant& v) {
    return QDate::fromString(v.toString().trimmed(), Qt::ISODate);
}

QVariant dataParaGravar(const QDate& d) {
    return d.isValid() ? d.toString(Qt::ISODate) : QString(QLatin1String(""));
}

// campo is the index of the box at fault: 0 name, 2 salary, 4 number, 5 admission, 6 dismissal, 7
// password, 9 limit; -1 when no box is.
ResultadoFuncionario falha(Codigo codigo, int campo = -1, const QString& erro = {}) {
    return {codigo, campo, erro};
}

// A number is taken by an employee, or by the salary entries a deleted one left: a new
// employee with it would take them over.
bool numeroExiste(Database& db, qint64 numero) {
    return db
        .scalar(QStringLiteral("SELECT 1 FROM FUNCIONARIOS WHERE NUMEROINTERNO = ? UNION ALL "
                               "SELECT 1 FROM RECEITASDESPESAS WHERE NUMEROINTERNO = ? LIMIT 1"),
                {numero, numero})
        .isValid();
}

// The row's values checked and read from the fields, the password as it will be stored.
struct Valores {
    Money salario;
    Money limite;
    QDate admissao;
    QDate demissao;
    QString senha;
};

// The first failure ends the checks, so their order decides which one the operator hears of. v is
// filled only once all have passed; on a failure it keeps its defaults and must not be used.
ResultadoFuncionario conferirCampos(Database& db, const FichaFuncionario& f,
                                    std::optional<qint64> excluido, Valores& v) {
    const NumeroDigitado salario = valorLancamento(f.salario, QStringLiteral("Salário"));
    if (!salario.ok()) return falha(Codigo::SalarioInvalido, 2, salario.erro);
    const NumeroDigitado limite = valorLancamento(f.limite, QStringLiteral("Limite para compra"));
    if (!limite.ok()) return falha(Codigo::LimiteInvalido, 9, limite.erro);
    const auto admissao = dataFuncionario(f.admissao);
    if (!admissao) return falha(Codigo::AdmissaoInvalida, 5);
    const auto demissao = dataFuncionario(f.demissao);
    if (!demissao) return falha(Codigo::DemissaoInvalida, 6);
    const ResultadoFuncionario senha = conferirSenha(db, f.senha, f.redigitada, excluido);
    if (!senha.ok()) return senha;
    v.salario = salario.dinheiro;
    v.limite = limite.dinheiro;
    v.admissao = *admissao;
    v.demissao = *demissao;
    v.senha = codificarSenha(f.senha);
    return {};
}

} // namespace

// Writes each character as its decimal code: "A1" becomes 65 and 49, stored as "6549".
QString codificarSenha(const QString& senha) {
    // Empty, not null: no password is stored as an empty SENHA.
    QString codigo(QLatin1String(""));
    for (const QChar c : senha)
        codigo += QString::number(c.unicode());
    return codigo;
}

QString decodificarSenha(const QString& codigo) {
    QString senha;
    for (qsizetype i = 0; i < codigo.size(); i += 2)
        senha += QChar(static_cast<char16_t>(valorInteiro(QStringView(codigo).mid(i, 2))));
    return senha;
}

// Codes 32 to 99 are those from the space up to "c", each with exactly two digits; "d" is 100 and
// would shift the pairs decodificarSenha reads. An empty password passes.
bool senhaCodificavel(const QString& senha) {
    for (const QChar c : senha)
        if (c.unicode() < 32 || c.unicode() > 99) return false;
    return true;
}

// The switch has no default, so a compiler can warn about a new code without a message. For salary
// and limit the text is the one valorLancamento gave.
MensagemFuncionario mensagemFuncionario(const ResultadoFuncionario& r) {
    const QString pellaro = QString::fromLatin1(kTituloPellaro);
    switch (r.codigo) {
    case Codigo::Gravado:
        return {};
    case Codigo::SemPermissao:
        return {QStringLiteral("Operador sem permissão para alterar funcionários."), pellaro};
    case Codigo::SemNome:
        return {QStringLiteral("Preciso do nome"), {}};
    case Codigo::SemNumero:
        return {QStringLiteral("Preciso do número interno"), {}};
    case Codigo::NumeroExiste:
        return {QStringLiteral("Este número já existe."), pellaro};
    case Codigo::SalarioInvalido:
    case Codigo::LimiteInvalido:
        return {r.erro, pellaro};
    case Codigo::AdmissaoInvalida:
        return {QStringLiteral("Data de admissão inválida."), pellaro};
    case Codigo::DemissaoInvalida:
        return {QStringLiteral("Data de demissão inválida."), pellaro};
    case Codigo::SenhaIncorreta:
        return {QStringLiteral("A senha está INCORRETA, redigite com cuidado."), {}};
    case Codigo::SenhaInvalida:
        return {QStringLiteral("A senha só pode ter letras maiúsculas, algarismos, espaço, "
                               "sinais de pontuação e as letras minúsculas a, b e c."),
                pellaro};
    case Codigo::SenhaExiste:
        return {QStringLiteral("A senha JÁ EXISTE, crie outra."), {}};
    case Codigo::NaoEncontrado:
        return {QStringLiteral("Este funcionário não está mais cadastrado."), pellaro};
    case Codigo::Alterado:
        return {mensagemOutraMaquina(), pellaro};
    }
    return {};
}

// Three results: an empty text gives an invalid QDate, meaning no date; a text that converter_data
// cannot turn into a date gives nullopt, an error; otherwise the date.
std::optional<QDate> dataFuncionario(const QString& texto) {
    const QString t = texto.trimmed();
    if (t.isEmpty()) return QDate();
    const QString convertida = converter_data(t);
    if (convertida.isEmpty()) return std::nullopt;
    return dataDigitada(convertida);
}

qint64 proximoNumeroFuncionario(Database& db) {
    // Past the numbers of deleted employees' salary entries too.
    const qint64 ultimo =
        db.scalar(QStringLiteral("SELECT MAX(N) FROM (SELECT MAX(NUMEROINTERNO) AS N FROM "
                                 "FUNCIONARIOS UNION ALL SELECT MAX(NUMEROINTERNO) FROM "
                                 "RECEITASDESPESAS) NUMEROS"))
            .toLongLong();
    // MAX over empty tables is NULL, read as 0, so the first number given is 2; after 57 comes 58.
    return (ultimo == 0 ? 1 : ultimo) + 1;
}

// Texts are trimmed but the password is not. funcionarioComoLido compares two employees read this
// way, so blanks around a stored text do not count as a change.
std::optional<Funcionario> lerFuncionario(Database& db, qint64 numero) {
    QSqlQuery q = db.query(QStringLiteral("SELECT ") + kColunasFuncionario +
                               QStringLiteral(" FROM FUNCIONARIOS WHERE NUMEROINTERNO = ? LIMIT 1"),
                           {numero});
    if (!proximaLinha(q)) return std::nullopt;
    Funcionario f;
    f.numero = q.value(0).toLongLong();
    f.nome = q.value(1).toString().trimmed();
    f.ctps = q.value(2).toString().trimmed();
    f.salario = Money::fromDb(q.value(3));
    f.cargo = q.value(4).toString().trimmed();
    f.admissao = dataGuardada(q.value(5));
    f.demissao = dataGuardada(q.value(6));
    f.ativo = q.value(7).toLongLong() == 1;
    f.limite = Money::fromDb(q.value(8));
    f.senha = q.value(9).toString();
    return f;
}

// Both typings must agree before anything else. An empty password is valid and skips the remaining
// tests, so several employees may have none.
ResultadoFuncionario conferirSenha(Database& db, const QString& senha, const QString& redigitada,
                                   std::optional<qint64> excluido) {
    if (senha != redigitada) return falha(Codigo::SenhaIncorreta, 7);
    if (senha.isEmpty()) return {};
    if (!senhaCodificavel(senha)) return falha(Codigo::SenhaInvalida, 7);
    // Encoded passwords are equal exactly when the passwords are, letter case included.
    QString sql = QStringLiteral("SELECT 1 FROM FUNCIONARIOS WHERE SENHA = ?");
    QVariantList p{codificarSenha(senha)};
    // On a change the employee's own row is left out, or typing his present password again would
    // be refused as taken.
    if (excluido) {
        sql += QStringLiteral(" AND NUMEROINTERNO <> ?");
        p << *excluido;
    }
    if (db.scalar(sql + QStringLiteral(" LIMIT 1"), p).isValid())
        return falha(Codigo::SenhaExiste, 7);
    return {};
}

ResultadoFuncionario gravarNovoFuncionario(Database& db, const RunState& s,
                                           const FichaFuncionario& ficha) {
    if (!podeGravarFicha(s)) return falha(Codigo::SemPermissao);
    if (ficha.nome.trimmed().isEmpty()) return falha(Codigo::SemNome, 0);
    bool ok = false;
    const qint64 numero = ficha.numero.trimmed().toLongLong(&ok);
    if (!ok) return falha(Codigo::SemNumero, 4);
    try {
        // The number and the password are checked where they are stored: no other machine
        // takes them in between.
        Transaction t(db);
        if (numeroExiste(db, numero)) return falha(Codigo::NumeroExiste, 4);
        Valores v;
        if (const ResultadoFuncionario r = conferirCampos(db, ficha, std::nullopt, v); !r.ok())
            return r;
        db.exec(
            QStringLiteral("INSERT INTO FUNCIONARIOS (NOMEDOFUNCIONARIO, CTPS, SALARIO_NOMINAL, "
                           "CARGO, NUMEROINTERNO, DATA_ADMISSAO, DATA_DEMISSAO, SENHA, LIMITE, "
                           "EM_ATIVIDADE) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {ficha.nome, ficha.ctps, v.salario.toDb(), ficha.cargo, numero,
             dataParaGravar(v.admissao), dataParaGravar(v.demissao), v.senha, v.limite.toDb(),
             ficha.ativo ? 1 : 0});
        t.commit();
    } catch (const DbError&) {
        // The number refused by the table's unique index.
        if (numeroExiste(db, numero)) return falha(Codigo::NumeroExiste, 4);
        // Other database errors go on to the caller. The transaction object was destroyed when the
        // exception left the try block, so the test above no longer runs inside it.
        throw;
    }
    return {};
}

namespace {

// Whether the row holds what the window read in the columns a change writes (the password only
// when a new one is written).
bool funcionarioComoLido(const Funcionario& atual, const Funcionario& lido, bool senha) {
    // The number is not compared, as it is the key both were read by. When a change writes no new
    // password, one changed elsewhere is ignored here and also left alone by the UPDATE.
    return atual.nome == lido.nome && atual.ctps == lido.ctps && atual.salario == lido.salario &&
           atual.cargo == lido.cargo && atual.admissao == lido.admissao &&
           atual.demissao == lido.demissao && atual.ativo == lido.ativo &&
           atual.limite == lido.limite && (!senha || atual.senha == lido.senha);
}

} // namespace

// lido serves twice: it shows whether another machine changed the row, and it is the base for
// finding which columns the operator changed.
ResultadoFuncionario alterarFuncionario(Database& db, const RunState& s, const Funcionario& lido,
                                        const FichaFuncionario& ficha) {
    if (!podeGravarFicha(s)) return falha(Codigo::SemPermissao);
    if (ficha.nome.trimmed().isEmpty()) return falha(Codigo::SemNome, 0);
    Transaction t(db);
    Valores v;
    if (const ResultadoFuncionario r = conferirCampos(db, ficha, lido.numero, v); !r.ok()) return r;
    // Read inside the transaction, which holds the other writers off until it ends.
    const std::optional<Funcionario> atual = lerFuncionario(db, lido.numero);
    if (!atual) return falha(Codigo::NaoEncontrado);
    // If the window read a salary of 1500.00 and the row now has 1600.00, the change is refused
    // even when the operator only edited the CARGO box.
    if (!funcionarioComoLido(*atual, lido, !ficha.senha.isEmpty())) return falha(Codigo::Alterado);
    // Only what differs from the employee as read is written: a value the boxes show another
    // way (a NULL as an empty box) stays as stored.
    QStringList atribuicoes;
    QVariantList p;
    // Adds the assignment and its value together, so placeholders and values keep the same order:
    // CARGO and LIMITE changed give "CARGO = ?, LIMITE = ?" with the two values in that order.
    const auto coluna = [&](const char* nome, bool mudou, const QVariant& valor) {
        if (!mudou) return;
        atribuicoes << QLatin1String(nome) + QStringLiteral(" = ?");
        p << valor;
    };
    coluna("NOMEDOFUNCIONARIO", ficha.nome != lido.nome, ficha.nome);
    coluna("CTPS", ficha.ctps != lido.ctps, ficha.ctps);
    coluna("SALARIO_NOMINAL", v.salario != lido.salario, v.salario.toDb());
    coluna("CARGO", ficha.cargo != lido.cargo, ficha.cargo);
    coluna("DATA_ADMISSAO", v.admissao != lido.admissao, dataParaGravar(v.admissao));
    coluna("DATA_DEMISSAO", v.demissao != lido.demissao, dataParaGravar(v.demissao));
    coluna("LIMITE", v.limite != lido.limite, v.limite.toDb());
    coluna("EM_ATIVIDADE", ficha.ativo != lido.ativo, ficha.ativo ? 1 : 0);
    // No password typed: the stored one stays, as no window ever shows it.
    coluna("SENHA", !ficha.senha.isEmpty(), v.senha);
    // With nothing changed no UPDATE runs, as its SET would be empty, and the result still counts
    // as saved.
    if (!atribuicoes.isEmpty()) {
        p << lido.numero;
        if (db.execCount(QStringLiteral("UPDATE FUNCIONARIOS SET %1 WHERE NUMEROINTERNO = ?")
                             .arg(atribuicoes.join(QStringLiteral(", "))),
                         p) == 0)
            return falha(Codigo::NaoEncontrado);
    }
    t.commit();
    return {};
}

// The row is found by lido.numero; nome only goes into the audit text.
ResultadoFuncionario excluirFuncionario(App& app, const Funcionario& lido, const QString& nome) {
    if (!podeGravarFicha(app.state)) return falha(Codigo::SemPermissao);
    Database& db = app.mercado();
    Transaction t(db);
    // Read inside the transaction, which holds the other writers off until it ends.
    const std::optional<Funcionario> atual = lerFuncionario(db, lido.numero);
    if (!atual) return falha(Codigo::NaoEncontrado);
    // A password changed meanwhile does not stop the deletion; a change in another compared column
    // does.
    if (!funcionarioComoLido(*atual, lido, false)) return falha(Codigo::Alterado);
    // Only the FUNCIONARIOS row goes. His entries in RECEITASDESPESAS stay, which is why
    // numeroExiste and proximoNumeroFuncionario look there as well.
    if (db.execCount(QStringLiteral("DELETE FROM FUNCIONARIOS WHERE NUMEROINTERNO = ?"),
                     {lido.numero}) == 0)
        return falha(Codigo::NaoEncontrado);
    gravar_auditoria(app, QStringLiteral("Excluiu funcionário: ") + nome);
    t.commit();
    return {};
}

// "Ana" with number 42 gives 36 characters of name and "   42", 41 in all. A longer name is cut to
// 36; a number over five digits is not cut and widens the text.
QString textoPesquisaFuncionario(const QString& nome, qint64 numero) {
    return nome.leftJustified(36, QLatin1Char(' '), true) +
           QString::number(numero).rightJustified(5);
}

std::vector<EntradaPesquisaFuncionario> pesquisaFuncionarios(Database& db) {
    std::vector<EntradaPesquisaFuncionario> entradas;
    QSqlQuery q = db.query(
        QStringLiteral("SELECT NOMEDOFUNCIONARIO, NUMEROINTERNO FROM FUNCIONARIOS "
                       "ORDER BY ") +
        ordemTexto(QStringLiteral("NOMEDOFUNCIONARIO")) + QStringLiteral(", NUMEROINTERNO"));
    while (proximaLinha(q)) {
        const qint64 numero = q.value(1).toLongLong();
        entradas.push_back({textoPesquisaFuncionario(q.value(0).toString(), numero), numero});
    }
    return entradas;
}

ListagemSalarios listagemSalarios(Database& db, SituacaoFuncionarios situacao, const QDate& mes) {
    QString sql = QStringLiteral(
        "SELECT NUMEROINTERNO, NOMEDOFUNCIONARIO, CARGO, SALARIO_NOMINAL, EM_ATIVIDADE "
        "FROM FUNCIONARIOS");
    QVariantList p;
    if (situacao != SituacaoFuncionarios::Todos) {
        sql += QStringLiteral(" WHERE EM_ATIVIDADE = ?");
        p << (situacao == SituacaoFuncionarios::EmAtividade ? 1 : 0);
    }
    QSqlQuery q = db.query(sql + QStringLiteral(" ORDER BY ") +
                               ordemTexto(QStringLiteral("NOMEDOFUNCIONARIO")) +
                               QStringLiteral(", NUMEROINTERNO"),
                           p);
    ListagemSalarios l;
    while (proximaLinha(q)) {
        LinhaSalario linha;
        linha.numero = q.value(0).toLongLong();
        linha.nome = q.value(1).toString();
        linha.cargo = q.value(2).toString();
        linha.salario = Money::fromDb(q.value(3));
        linha.ativo = q.value(4).toLongLong() == 1;
        l.total += linha.salario;
        l.linhas.push_back(std::move(linha));
    }
    // The query is closed before lerMes starts its own reading on the same database.
    q.finish();
    for (LinhaSalario& linha : l.linhas) {
        const std::vector<LancamentoMes> doMes = lerMes(db, linha.numero, mes, false);
        // Without entries in the month the nominal salary is due, otherwise the balance of the
        // entries. For salaries of 1500.00 and 2000.00, where only the first has entries, with a
        // balance of 1200.00, total is 3500.00 and aPagar 3200.00.
        linha.aReceber = doMes.empty() ? linha.salario : saldoDe(doMes);
        l.aPagar += linha.aReceber;
    }
    return l;
}

} // namespace kv
