/*
 * Makes the tables, indexes and the one view of the finance modules in the database it is given,
 * and brings older tables up to date. The public functions do not call one another; each covers
 * its own group of tables and does its work inside transactions. Older tables are met in three
 * ways: left as they are, given the columns they lack, or rebuilt around a key. Within a group the
 * order is tables, then missing columns, then the indexes that use them, and a new table or index
 * has to keep to it.
 */
#include "finance/schema.h"

#include "platform/colunas_esquema.h"
#include "platform/db.h"
#include "platform/indice_unico.h"

namespace kv {

namespace {

// Runs the statements in the order given, as one transaction: an exception on the way leaves the
// scope before the commit. The texts are read as Latin-1, so they have to stay plain ASCII; an
// accented letter in this UTF-8 source would arrive as two characters.
void executar(Database& db, std::initializer_list<const char*> sql) {
    Transaction t(db);
    for (const char* s : sql)
        db.exec(QString::fromLatin1(s));
    t.commit();
}

} // namespace

// Works in two transactions: the tables and ordinary indexes are committed first, the unique
// indexes after them. When the second part fails, the tables of the first remain, and a later run
// passes over them through IF NOT EXISTS.
void criarEsquemaFinanceiro(Database& db) {
    // IF NOT EXISTS looks at the name alone. A column added to one of these texts, or a changed
    // index under its old name, reaches new databases but not those that already have the table or
    // index.
    executar(
        db,
        {
            // Registers: rows are deactivated, never deleted, and a description names one row.
            "CREATE TABLE IF NOT EXISTS PLANO_CONTAS (CODIGO INTEGER PRIMARY KEY, "
            "DESCRICAO TEXT, TIPO INTEGER DEFAULT 0, INATIVO INTEGER DEFAULT 0)",
            "CREATE TABLE IF NOT EXISTS SUB_CONTAS (CODIGO INTEGER PRIMARY KEY, DESCRICAO TEXT, "
            "PLANO_CONTAS INTEGER DEFAULT 0, INATIVO INTEGER DEFAULT 0)",
            "CREATE INDEX IF NOT EXISTS SUB_CONTAS_PLANO ON SUB_CONTAS (PLANO_CONTAS, INATIVO)",
            "CREATE TABLE IF NOT EXISTS TIPO_PAGAMENTO (INDICE INTEGER PRIMARY KEY, "
            "DESCRICAO TEXT, INATIVO INTEGER DEFAULT 0)",

            // Titles. The party is the supplier (CNPJ and trade name) of a payable, the customer
            // of a receivable.
            "CREATE TABLE IF NOT EXISTS N_CONTA_PAGAR (INDICE INTEGER PRIMARY KEY, TITULO TEXT, "
            "PLANO_CONTAS INTEGER, PLANO_CONTAS_DESCRICAO TEXT, SUB_CONTAS INTEGER, "
            "SUB_CONTAS_DESCRICAO TEXT, FORNECEDOR_ID TEXT, FORNECEDOR_DESCRICAO TEXT, "
            "DATA TEXT, DESCRICAO TEXT, FORMA_PAGAMENTO INTEGER, PARCELAMENTO INTEGER, "
            "VALOR_TOTAL INTEGER, DESCONTO INTEGER, OBS TEXT, STATUS TEXT, VENCIMENTO TEXT)",
            "CREATE TABLE IF NOT EXISTS N_CONTAS_RECEBER (INDICE INTEGER PRIMARY KEY, "
            "TITULO TEXT, PLANO_CONTAS INTEGER, PLANO_CONTAS_DESCRICAO TEXT, SUB_CONTAS INTEGER, "
            "SUB_CONTAS_DESCRICAO TEXT, CLIENTE_ID TEXT, CLIENTE_DESCRICAO TEXT, DATA TEXT, "
            "DESCRICAO TEXT, FORMA_PAGAMENTO INTEGER, PARCELAMENTO INTEGER, "
            "VALOR_TOTAL INTEGER, DESCONTO INTEGER, OBS TEXT, STATUS TEXT, VENCIMENTO TEXT)",
            // The overdue marking, the number search and the period searches.
            "CREATE INDEX IF NOT EXISTS N_CONTA_PAGAR_STATUS ON N_CONTA_PAGAR (STATUS, VENCIMENTO)",
            "CREATE INDEX IF NOT EXISTS N_CONTA_PAGAR_TITULO ON N_CONTA_PAGAR (TITULO)",
            "CREATE INDEX IF NOT EXISTS N_CONTA_PAGAR_VENCIMENTO ON N_CONTA_PAGAR (VENCIMENTO)",
            "CREATE INDEX IF NOT EXISTS N_CONTA_PAGAR_DATA ON N_CONTA_PAGAR (DATA)",
            "CREATE INDEX IF NOT EXISTS N_CONTAS_RECEBER_STATUS "
            "ON N_CONTAS_RECEBER (STATUS, VENCIMENTO)",
            "CREATE INDEX IF NOT EXISTS N_CONTAS_RECEBER_TITULO ON N_CONTAS_RECEBER (TITULO)",
            "CREATE INDEX IF NOT EXISTS N_CONTAS_RECEBER_VENCIMENTO "
            "ON N_CONTAS_RECEBER (VENCIMENTO)",
            "CREATE INDEX IF NOT EXISTS N_CONTAS_RECEBER_DATA ON N_CONTAS_RECEBER (DATA)",

            // Instalments: one per (INDICE, PARCELA). The index covers the search's next open
            // instalment.
            "CREATE TABLE IF NOT EXISTS CONTA_PAGAR (INDICE INTEGER, PARCELA INTEGER, "
            "VALOR INTEGER, VENCIMENTO TEXT, STATUS TEXT)",
            "CREATE INDEX IF NOT EXISTS CONTA_PAGAR_ABERTA "
            "ON CONTA_PAGAR (INDICE, STATUS, PARCELA, VALOR, VENCIMENTO)",
            "CREATE TABLE IF NOT EXISTS CONTA_RECEBER (INDICE INTEGER, PARCELA INTEGER, "
            "VALOR INTEGER, VENCIMENTO TEXT, STATUS TEXT)",
            "CREATE INDEX IF NOT EXISTS CONTA_RECEBER_ABERTA "
            "ON CONTA_RECEBER (INDICE, STATUS, PARCELA, VALOR, VENCIMENTO)",

            // Payments, each with its own key; the index covers the sums per title.
            "CREATE TABLE IF NOT EXISTS P_CONTA_PAGAR (ID INTEGER PRIMARY KEY, INDICE INTEGER, "
            "PARCELA INTEGER, VALOR INTEGER, DATA_PAGAMENTO TEXT)",
            "CREATE INDEX IF NOT EXISTS P_CONTA_PAGAR_INDICE "
            "ON P_CONTA_PAGAR (INDICE, PARCELA, VALOR)",
            "CREATE TABLE IF NOT EXISTS P_CONTA_RECEBER (ID INTEGER PRIMARY KEY, "
            "INDICE INTEGER, PARCELA INTEGER, VALOR INTEGER, DATA_PAGAMENTO TEXT)",
            "CREATE INDEX IF NOT EXISTS P_CONTA_RECEBER_INDICE "
            "ON P_CONTA_RECEBER (INDICE, PARCELA, VALOR)",
        });
    Transaction t(db);
    // The values are the index name, the table, its columns and a Portuguese wording of the rule.
    // SQLite keeps indexes and tables in one set of names, so the index name must differ from that
    // of a table too.
    criarIndiceUnico(db, {"PLANO_CONTAS_DESCRICAO", "PLANO_CONTAS", "DESCRICAO",
                          "Uma conta do plano por descrição"});
    criarIndiceUnico(
        db, {"SUB_CONTAS_DESCRICAO", "SUB_CONTAS", "DESCRICAO", "Uma subconta por descrição"});
    criarIndiceUnico(db, {"TIPO_PAGAMENTO_DESCRICAO", "TIPO_PAGAMENTO", "DESCRICAO",
                          "Uma forma de pagamento por descrição"});
    // The pair is unique, not the number alone: titles 15 and 16 may both have an instalment 2,
    // but title 15 only one. The payments in P_CONTA_PAGAR carry the same pair without such a
    // rule, so one instalment can have several payment rows.
    criarIndiceUnico(db, {"CONTA_PAGAR_PARCELA", "CONTA_PAGAR", "INDICE, PARCELA",
                          "Uma parcela por título a pagar e número"});
    criarIndiceUnico(db, {"CONTA_RECEBER_PARCELA", "CONTA_RECEBER", "INDICE, PARCELA",
                          "Uma parcela por título a receber e número"});
    t.commit();
}

// Here FUNCIONARIOS and RECEITASDESPESAS start with a single column and get the others from the
// list below. That way a new database and an older one with a narrower table take the same path
// and end with the same column names. All of it is one transaction, so no half-widened table is
// left behind.
void criarEsquemaChequesPessoal(Database& db) {
    Transaction t(db);
    const char* const tabelas[] = {
        // Cheques received from customers; ADM names the customer of a registration number.
        "CREATE TABLE IF NOT EXISTS FORMAS_DE_PAGAMENTO (ID INTEGER PRIMARY KEY, "
        "data_entrada TEXT, DATA_VENCIMENTO TEXT, VALOR INTEGER, SITUACAO TEXT, "
        "MODALIDADE TEXT, NUM_BANCO INTEGER, CONTA_CORRENTE_DV TEXT, AGENCIA_DV TEXT, "
        "NUM_CHEQUE TEXT, NOME_CORRENTISTA TEXT, TERCEIROS INTEGER, TELEFONE TEXT, "
        "OPERADOR TEXT, matricula INTEGER, OBS TEXT)",
        "CREATE INDEX IF NOT EXISTS FORMAS_DE_PAGAMENTO_VENCIMENTO "
        "ON FORMAS_DE_PAGAMENTO (SITUACAO, DATA_VENCIMENTO)",
        "CREATE TABLE IF NOT EXISTS ADM (RGALUNO INTEGER, ALUNO TEXT)",
        "CREATE INDEX IF NOT EXISTS ADM_RGALUNO ON ADM (RGALUNO)",
        // Cheques listed by the day they may be deposited.
        "CREATE TABLE IF NOT EXISTS CHEQUES (ID INTEGER PRIMARY KEY, BANCO TEXT, "
        "NUM_CHEQUE TEXT, DATA_EMISSAO TEXT, VALOR INTEGER, BOM_PARA TEXT, SITUACAO INTEGER)",
        "CREATE INDEX IF NOT EXISTS CHEQUES_BOM_PARA ON CHEQUES (BOM_PARA)",
        // Stores made before the payroll kept only the columns the start-up upgrade checks.
        "CREATE TABLE IF NOT EXISTS FUNCIONARIOS (NUMEROINTERNO INTEGER)",
        "CREATE TABLE IF NOT EXISTS RECEITASDESPESAS (NUMEROINTERNO INTEGER)",
    };
    for (const char* s : tabelas)
        db.exec(QString::fromLatin1(s));
    // Money columns hold ten-thousandths; dates are ISO text.
    const ColunaEsquema colunas[] = {
        {"FUNCIONARIOS", "NUMEROINTERNO", "INTEGER"},
        {"FUNCIONARIOS", "NOMEDOFUNCIONARIO", "TEXT"},
        {"FUNCIONARIOS", "CTPS", "TEXT"},
        {"FUNCIONARIOS", "SALARIO_NOMINAL", "INTEGER"},
        {"FUNCIONARIOS", "CARGO", "TEXT"},
        {"FUNCIONARIOS", "DATA_ADMISSAO", "TEXT"},
        {"FUNCIONARIOS", "DATA_DEMISSAO", "TEXT"},
        {"FUNCIONARIOS", "EM_ATIVIDADE", "INTEGER"},
        {"FUNCIONARIOS", "LIMITE", "INTEGER"},
        {"FUNCIONARIOS", "SENHA", "TEXT"},
        {"FUNCIONARIOS", "AJUSTE", "INTEGER"},
        {"RECEITASDESPESAS", "NUMEROINTERNO", "INTEGER"},
        {"RECEITASDESPESAS", "SEQUENCIA", "INTEGER"},
        {"RECEITASDESPESAS", "DATA", "TEXT"},
        {"RECEITASDESPESAS", "DESCRICAO", "TEXT"},
        {"RECEITASDESPESAS", "VALORCREDITO", "INTEGER"},
        {"RECEITASDESPESAS", "VALORDEBITO", "INTEGER"},
        {"RECEITASDESPESAS", "SALDO", "INTEGER"},
        {"RECEITASDESPESAS", "PAGOEM", "TEXT"},
        {"RECEITASDESPESAS", "REGISTRADO", "TEXT"},
        {"RECEITASDESPESAS", "QUINZENA", "TEXT"},
    };
    // Has to come before the index on DATA and SEQUENCIA, which a new table does not have until
    // now. The columns have no default, so rows already there hold null in an added one; readers
    // such as lerMes have to expect a credit or debit that is missing. As for the unit, a salary
    // of 1500.00 is stored as 15000000.
    adicionarColunasQueFaltam(db, colunas);
    // The employee number is the key of every payroll table; the months and fortnights are
    // read by employee and date.
    criarIndiceUnico(db, {"FUNCIONARIOS_NUMEROINTERNO", "FUNCIONARIOS", "NUMEROINTERNO",
                          "Um funcionário por número"});
    // Employee first for the exact match, then the date for the range; ISO text sorts as the dates
    // do, which makes a range of text a range of days.
    db.exec(QStringLiteral("CREATE INDEX IF NOT EXISTS RECEITASDESPESAS_DATA "
                           "ON RECEITASDESPESAS (NUMEROINTERNO, DATA, SEQUENCIA)"));
    t.commit();
}

// VALOR, NOMINATIVO, CIDADE and EXTENSO must keep their place and order in both tables: a column
// put among them in one has to go into the other as well. Only the archive has a key of its own;
// the print table sets no limit on its rows.
void criarEsquemaCheque(Database& db) {
    // Both tables begin with the same four columns: the archive copies them from the print row.
    executar(db, {
                     "CREATE TABLE IF NOT EXISTS DADOSDOCHEQUE (VALOR INTEGER, NOMINATIVO TEXT, "
                     "CIDADE TEXT, EXTENSO TEXT, DIA TEXT, MES TEXT, ANO TEXT, "
                     "ID_TELEFONE TEXT, ID_RESIDENCIA TEXT, ID_BAIRRO TEXT, ID_CIDADE TEXT, "
                     "ID_UF TEXT, OBS TEXT)",
                     "CREATE TABLE IF NOT EXISTS ARQUIVODECHEQUES (VALOR INTEGER, "
                     "NOMINATIVO TEXT, CIDADE TEXT, EXTENSO TEXT, ID INTEGER PRIMARY KEY, "
                     "VENCIMENTO TEXT, NUMERO INTEGER, DO_BANCO TEXT, ASSINADO_POR TEXT, "
                     "UTILIZADO_PARA TEXT, QUEM_EMITIU TEXT, DATA_DA_EMISSAO TEXT)",
                     "CREATE INDEX IF NOT EXISTS ARQUIVODECHEQUES_VENCIMENTO "
                     "ON ARQUIVODECHEQUES (VENCIMENTO)",
                     "CREATE INDEX IF NOT EXISTS ARQUIVODECHEQUES_EMISSAO "
                     "ON ARQUIVODECHEQUES (DATA_DA_EMISSAO)",
                 });
}

namespace {

// A column for garantirTabela. It holds bare pointers, so the texts must outlive the call, and
// both go unquoted into the SQL.
struct ColunaTabela {
    const char* nome;
    // All that follows the name in the definition, default and key included, as in "INTEGER
    // DEFAULT 0".
    const char* tipo;
};

// Makes the table as given; an older one gains the columns it lacks, and one made before it had
// its key (the first column declared PRIMARY KEY) is rebuilt with it, keeping its rows.
void garantirTabela(Database& db, const QString& tabela,
                    std::initializer_list<ColunaTabela> colunas) {
    QStringList definicoes;
    QString chave;
    for (const ColunaTabela& c : colunas) {
        definicoes << QString::fromLatin1(c.nome) + QLatin1Char(' ') + QString::fromLatin1(c.tipo);
        // The key is recognised by these exact words in capitals with one blank between them.
        // Without such a column chave stays empty and the table is never rebuilt.
        if (chave.isEmpty() && QByteArray(c.tipo).contains("PRIMARY KEY"))
            chave = QString::fromLatin1(c.nome);
    }
    const QString criar = QStringLiteral("CREATE TABLE %1 (%2)");
    if (!db.tableExists(tabela)) {
        db.exec(criar.arg(tabela, definicoes.join(QStringLiteral(", "))));
        return;
    }
    // SQLite cannot add a PRIMARY KEY column to an existing table, hence the rebuild. The test is
    // whether a column of that name exists, not whether it is declared as key.
    if (!chave.isEmpty() && !db.columnExists(tabela, chave)) {
        // Only columns found in both the old table and the list are copied; one that is missing
        // from the list goes with the old table. For a CPAGAR with just its first seven columns,
        // those seven are copied, SQLite numbers CHAVEPRIMARIA by itself and CODIGO_CONTA stays
        // null.
        QStringList comuns;
        for (const ColunaTabela& c : colunas)
            if (db.columnExists(tabela, QString::fromLatin1(c.nome)))
                comuns << QString::fromLatin1(c.nome);
        // This function opens no transaction, so the caller must hold one: a rebuild broken off
        // half-way would otherwise leave the _NOVA table behind, and the plain CREATE TABLE would
        // fail on it next time.
        const QString nova = tabela + QStringLiteral("_NOVA");
        db.exec(criar.arg(nova, definicoes.join(QStringLiteral(", "))));
        // The same list names the target and the source columns, so values land by name even where
        // the old table had another order. With nothing in common there would be no valid INSERT
        // to write.
        if (!comuns.isEmpty())
            db.exec(QStringLiteral("INSERT INTO %1 (%3) SELECT %3 FROM %2")
                        .arg(nova, tabela, comuns.join(QStringLiteral(", "))));
        // The old table must go first to free its name. Its indexes go with it, which is why
        // callers create indexes only after this function.
        db.exec(QStringLiteral("DROP TABLE %1").arg(tabela));
        db.exec(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(nova, tabela));
        return;
    }
    // The key cannot be among the columns added here, since its absence was dealt with above.
    // SQLite puts an added column last, so an older table may differ in order from the list;
    // existing columns keep their type and default even if the list has changed.
    for (const ColunaTabela& c : colunas)
        if (!db.columnExists(tabela, QString::fromLatin1(c.nome)))
            db.addColumn(tabela, QString::fromLatin1(c.nome), QString::fromLatin1(c.tipo));
}

} // namespace

// One transaction spans the tables, the view and the indexes, as garantirTabela relies on. Among
// the indexes, CPAGAR_ABERTAS_VENCIMENTO suits consultaContasPagar: BAIXA is matched exactly and
// so stands before the date range. BAIXA defaults to 0, so a payable inserted without it counts as
// open there.
void criarEsquemaFinancasAntigas(Database& db) {
    Transaction t(db);
    // Payables: the first seven columns in the order the entry window writes them.
    garantirTabela(db, QStringLiteral("CPAGAR"),
                   {{"DATAVENCIMENTO", "TEXT"},
                    {"DESCRICAO", "TEXT"},
                    {"DOCUMENTO", "TEXT"},
                    {"VALOR", "INTEGER"},
                    {"DATAPAGAMENTO", "TEXT"},
                    {"VALORPAGO", "INTEGER DEFAULT 0"},
                    {"BAIXA", "INTEGER DEFAULT 0"},
                    {"CHAVEPRIMARIA", "INTEGER PRIMARY KEY"},
                    {"CODIGO_CONTA", "TEXT"}});
    // CODIGO is not unique: two accounts may share a code, and nomesDasDespesas then takes the
    // name of the lower ID. As text, "01" and "1" remain different codes.
    garantirTabela(db, QStringLiteral("DESPESAS"),
                   {{"ID", "INTEGER PRIMARY KEY"},
                    {"CODIGO", "TEXT"},
                    {"DESCRICAO", "TEXT"},
                    {"VARIAVEL_OU_FIXA", "TEXT"},
                    {"DIA_MES_VENCIMENTO", "TEXT"},
                    {"VALOR", "INTEGER"}});
    // The cash flow keeps DATA first: the cash-flow listing proposes dates from it.
    garantirTabela(db, QStringLiteral("FLUXO"),
                   {{"DATA", "TEXT"},
                    {"DESCRICAO", "TEXT"},
                    {"VALOR", "INTEGER"},
                    {"CODIGO_CONTA", "TEXT"},
                    {"SAIDAENTRADA", "INTEGER"},
                    {"ID", "INTEGER PRIMARY KEY"}});
    garantirTabela(db, QStringLiteral("CONTAS"),
                   {{"ID", "INTEGER PRIMARY KEY"},
                    {"Codigo", "TEXT"},
                    {"descricao", "TEXT"},
                    {"SALDO", "INTEGER"},
                    {"debitocredito", "TEXT"},
                    {"CONTABILIDADE", "TEXT"}});
    // Kept in a variable because ColunaTabela only points at the text. A limit of 50 would give
    // "VARCHAR(50)". SQLite does not enforce the length, and a new limit does not alter a
    // MOVIMENTO that already has the column.
    const QByteArray historico = "VARCHAR(" + QByteArray::number(kTamanhoHistorico) + ')';
    garantirTabela(db, QStringLiteral("MOVIMENTO"),
                   {{"ID", "INTEGER PRIMARY KEY"},
                    {"data", "TEXT"},
                    {"codigoorigem", "TEXT"},
                    {"descricaoorigem", "TEXT"},
                    {"codigodestino", "TEXT"},
                    {"descricaodestino", "TEXT"},
                    {"valor", "INTEGER"},
                    {"historico", historico.constData()},
                    {"CODIGO_CONTA", "TEXT"}});
    // Receivables: the first six columns in the order the entry window writes them.
    // INDICERECEBER keeps the key of the customer's cheque that made the row.
    garantirTabela(db, QStringLiteral("CRECEBER"),
                   {{"DATAVENCIMENTO", "TEXT"},
                    {"DESCRICAO", "TEXT"},
                    {"VALOR", "INTEGER"},
                    {"DATAPAGAMENTO", "TEXT"},
                    {"VALORPAGO", "INTEGER DEFAULT 0"},
                    {"BAIXA", "INTEGER DEFAULT 0"},
                    {"chaveprimaria", "INTEGER PRIMARY KEY"},
                    {"INDICERECEBER", "INTEGER"}});
    // Credit customers; texts and amounts are never Null, so reading a customer writes nothing.
    garantirTabela(db, QStringLiteral("CLIENTES"),
                   {{"CODIGO", "INTEGER PRIMARY KEY"},
                    {"NOME", "TEXT DEFAULT ''"},
                    {"ENDERECO", "TEXT DEFAULT ''"},
                    {"BAIRRO", "TEXT DEFAULT ''"},
                    {"CIDADE", "TEXT DEFAULT ''"},
                    {"CEP", "TEXT DEFAULT ''"},
                    {"LIMITE", "INTEGER DEFAULT 0"},
                    {"TOTALDEVIDO", "INTEGER DEFAULT 0"}});
    // The customers' cheques; the current-account window reads them through CCORRENTE.
    garantirTabela(db, QStringLiteral("financ"),
                   {{"CHAVEPRIMARIA", "INTEGER PRIMARY KEY"},
                    {"CODIGOCLIENTE", "INTEGER"},
                    {"DATAVENCIMENTO", "TEXT"},
                    {"BANCO", "TEXT"},
                    {"CONTACORRENTE", "TEXT"},
                    {"CHEQUENUMERO", "TEXT"},
                    {"VALOR", "INTEGER"},
                    {"SITUACAO", "INTEGER DEFAULT 0"},
                    {"OBS", "TEXT"}});
    // Made after financ, which it reads. An existing view is left alone, and the columns are named
    // one by one, so a column added to financ does not appear here until the view is dropped and
    // made anew.
    if (!db.viewExists(QStringLiteral("CCORRENTE")))
        db.exec(QStringLiteral(
            "CREATE VIEW CCORRENTE AS SELECT CHAVEPRIMARIA, CODIGOCLIENTE, DATAVENCIMENTO, BANCO, "
            "CONTACORRENTE, CHEQUENUMERO, VALOR, SITUACAO, OBS FROM financ"));
    // The operating result of the sales-log window sums a period's outflows and open payables
    // per account: each is read from its index alone. The listings read by day and account.
    for (const char* indice :
         {"CREATE INDEX IF NOT EXISTS FLUXO_SAIDA_DATA "
          "ON FLUXO (SAIDAENTRADA, DATA, CODIGO_CONTA, VALOR)",
          "CREATE INDEX IF NOT EXISTS CPAGAR_ABERTAS_VENCIMENTO "
          "ON CPAGAR (BAIXA, DATAVENCIMENTO, CODIGO_CONTA, VALOR)",
          "CREATE INDEX IF NOT EXISTS CPAGAR_VENCIMENTO ON CPAGAR (DATAVENCIMENTO)",
          "CREATE INDEX IF NOT EXISTS FLUXO_DATA ON FLUXO (DATA)",
          "CREATE INDEX IF NOT EXISTS MOVIMENTO_DATA ON MOVIMENTO (data)",
          "CREATE INDEX IF NOT EXISTS CRECEBER_VENCIMENTO ON CRECEBER (DATAVENCIMENTO)",
          "CREATE INDEX IF NOT EXISTS CLIENTES_NOME ON CLIENTES (NOME)",
          "CREATE INDEX IF NOT EXISTS financ_CLIENTE ON financ (CODIGOCLIENTE, DATAVENCIMENTO)"})
        db.exec(QString::fromLatin1(indice));
    t.commit();
}

// Meant for a database without the CLIENTES table of criarEsquemaFinancasAntigas: SQLite ignores
// case in table names, so this CREATE TABLE would be passed over there and the index would find no
// column cliente.
void criarEsquemaClientes(Database& db) {
    executar(db, {
                     "CREATE TABLE IF NOT EXISTS clientes (ID INTEGER PRIMARY KEY, cliente TEXT)",
                     "CREATE INDEX IF NOT EXISTS clientes_cliente ON clientes (cliente)",
                 });
}

} // namespace kv
