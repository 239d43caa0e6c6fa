/*
 * Packs an employee's name, number and salary into one fixed-width text of 120 characters and
 * takes the number and the salary back out by position, so the packing and both readers must agree
 * on the widths.
 */
#include "finance/entrada_funcionario.h"

#include "platform/db.h"

namespace kv {

QString entradaFuncionario(const QString& nome, qint64 numero, Money salario) {
    return nome.left(100).leftJustified(100) + QString::number(numero).left(10).leftJustified(10) +
           salario.toString().left(10).leftJustified(10);
}

QString numeroDaEntrada(const QString& entrada) {
    return entrada.mid(100, 10).trimmed();
}

Money salarioDaEntrada(const QString& entrada) {
    // Up to 110 characters there is no salary part: a short prompt gives zero instead of having
    // its last ten characters read as money.
    if (entrada.size() <= 110) return Money();
    return Money::readNumber(QStringView(entrada).right(10));
}

QStringList entradasFuncionariosAtivos(Database& db, OrdemFuncionarios ordem) {
    const QString sql =
        QStringLiteral("SELECT NOMEDOFUNCIONARIO, NUMEROINTERNO, SALARIO_NOMINAL FROM FUNCIONARIOS "
                       "WHERE EM_ATIVIDADE = 1 ORDER BY ") +
        (ordem == OrdemFuncionarios::Nome ? QStringLiteral("NOMEDOFUNCIONARIO, NUMEROINTERNO")
                                          : QStringLiteral("NUMEROINTERNO"));
    QStringList entradas;
    QSqlQuery q = db.query(sql);
    while (proximaLinha(q))
        entradas << entradaFuncionario(q.value(0).toString(), q.value(1).toLongLong(),
                                       Money::fromDb(q.value(2)));
    return entradas;
}

} // namespace kv
