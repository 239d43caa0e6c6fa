/*
 * Tests the life of an exit note: issue, refusal, failure, look-up, receipt, cancellation, listing
 * and printing. The store tests work on three known products and compare tables as text rows; a
 * snapshot from tudo(), taken before and after, shows whether a refused or failed operation left a
 * trace. The print tests need no store: they build a note by hand and compare its pages with lines
 * rebuilt by helpers. The last test runs itself again as two copies sharing one database, to check
 * that numbers stay unique under concurrent issue.
 */
#include "platform/db.h"
#include "platform/impressora_texto.h"
#include "platform/printers.h"
#include "setup/loja.h"
#include "startup/audit.h"
#include "startup/loja_janelas.h"
#include "startup/utilities.h"
#include "stock/notas_saida_dados.h"
#include "support/arquivos_teste.h"
#include "support/banco_teste.h"
#include "support/conta_teste.h"
#include "support/duas_copias.h"
#include "support/linhas_teste.h"
#include "support/pdf_texto.h"

#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>

using namespace kv;
using namespace kv::test;

namespace {

// Codes are kept as 12 digits, without the check digit. The leading zeros of the first one let a
// test type it in its short form.
constexpr char kArrozNotas[] = "000000000123";
constexpr char kFeijaoNotas[] = "789100000001";
constexpr char kSucoNotas[] = "789100000002";

// Gives the 13-digit form: 789100000001 sums to 7 + 24 + 9 + 3 + 3 = 46 with weights 1 and 3, so
// its digit is 4 and the result is 7891000000014.
QString comDigitoNotas(const char* codigo) {
    return QString::fromLatin1(codigo) + digito_ean13(QString::fromLatin1(codigo));
}

void inserirProdutos(Database& db) {
    struct P {
        const char* codigo;
        const char* descricao;
        // The database holds prices at a finer scale than cents: 2590 cents, or 25.90, reads back
        // as 259000 in the expected rows.
        qint64 compra, venda; // cents
        // Total stock is floor plus store-room in each product, such as 32 = 2 + 30, so a test can
        // see which of the three figures an issue moves.
        double estoque, salao, deposito;
    } const produtos[] = {
        {kArrozNotas, "ARROZ TIPO 1 5KG", 1800, 2590, 32, 2, 30},
        {kFeijaoNotas, "FEIJAO D'OURO 1KG", 600, 899, 10, 6, 4},
        {kSucoNotas, "SUCO 100% UVA", 800, 1249, 5, 5, 0},
    };
    for (const P& p : produtos)
        db.exec("INSERT INTO PRODUTOS (COD_PRODUTO, DIGITO, DESCRICAO, GRUPO, PRECOCOMPRA, "
                "PRECOVENDA, ESTOQUEATUAL, SALAO, DEPOSITO) VALUES (?, ?, ?, 'MERCEARIA', ?, ?, "
                "?, ?, ?)",
                {QString::fromLatin1(p.codigo), digito_ean13(QString::fromLatin1(p.codigo)),
                 QString::fromLatin1(p.descricao), Money::fromCents(p.compra).toDb(),
                 Money::fromCents(p.venda).toDb(), p.estoque, p.salao, p.deposito});
}

// A note of code (as typed), packages, units per package and unit price in cents.
struct Item {
    QString codigo;
    double pacotes, unidades;
    qint64 preco;
};
// The note is dated 09/03, the day before the store's clock. This lets the tests tell the two
// dates apart: note lines carry 2026-03-09, while stock exits and the last sale carry 2026-03-10.
// The due date, 09/04, goes to the receivable.
NotaSaida nota(const std::vector<Item>& itens, const QString& cliente = "JOSE DA SILVA") {
    NotaSaida n{cliente,
                QStringLiteral("RUA A, 1"),
                QStringLiteral("5555-1234"),
                QStringLiteral("PEDRO"),
                QDate(2026, 3, 9),
                QDate(2026, 4, 9),
                {}};
    // The description is left empty on purpose; the stored lines are expected to show the one from
    // PRODUTOS.
    for (const Item& i : itens)
        n.itens.push_back({i.codigo, {}, i.pacotes, i.unidades, Money::fromCents(i.preco)});
    return n;
}

class NotasSaidaTest : public LojaJanelas {
protected:
    void SetUp() override {
        LojaJanelas::SetUp();
        // The blanks around the name check trimming, since stored notes must show plain MARIA.
        // Level 1 may issue and cancel notes; the tests switch to level 0 to see both refused.
        app().state.nome_operador = QStringLiteral("  MARIA  ");
        app().state.nivel_operador = 1;
        inserirProdutos(db());
        // Removed so that auditoria() returns only what the test itself causes to be logged.
        QFile::remove(store.data(nomeArquivoAuditoria(store.clock().today())));
    }

    Database& db() { return app().mercado(); }
    Conta conta(const QString& nome) { return kv::test::contaDeTeste(db(), nome); }

    QStringList estoques() {
        return linhasDaConsulta(db(), "SELECT COD_PRODUTO, ESTOQUEATUAL, SALAO, DEPOSITO, "
                                      "DATAULTIMAVENDA FROM PRODUTOS ORDER BY COD_PRODUTO");
    }
    // Everything an issue or a cancellation touches.
    QStringList tudo() {
        // Compared before and after an operation to prove that it changed nothing. The counter
        // file CTNT.DAD is not part of the snapshot, so tests that care about it compare it
        // separately.
        QStringList t = estoques();
        for (const char* sql :
             {"SELECT codigoproduto, DESCRICAO, precovenda, grupo, quantidade, data, origem "
              "FROM SAIDAS ORDER BY origem, codigoproduto, quantidade",
              "SELECT NNOTA, RAZAOSOCIAL, CODPRODUTO, QUANTOS_PACOTES, UM_PACOTE_TEM, "
              "TOTAL_CUSTO_UNIDADE FROM NFISCALTRANSFERENCIA ORDER BY SEQUENCIA",
              "SELECT DESCRICAO, VALOR, VALORPAGO FROM CRECEBER ORDER BY chaveprimaria",
              "SELECT DOCUMENTO, ULTIMO FROM NUMERACAO"})
            t << linhasDaConsulta(db(), sql);
        return t << auditoria();
    }
    QByteArray contador() { return conteudoArquivo(store.data("CTNT.DAD")); }
    // Truncates the file, so nothing of an earlier, longer content remains after the new bytes.
    void gravarContador(const QByteArray& conteudo) {
        QFile f(store.data("CTNT.DAD"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(conteudo);
    }
    int emitir(const NotaSaida& n) {
        // Uses EXPECT because googletest's ASSERT macros return without a value and so cannot
        // stand in a function that returns int. After a failure the caller still gets r.numero.
        const ResultadoNota r = emitirNotaSaida(app(), n);
        EXPECT_TRUE(r) << r.mensagem.toStdString();
        return r.numero;
    }
};

TEST_F(NotasSaidaTest, CodesABAWriteEveryTableOnceEachUnderItem28) {
    // Item 28 decides whether the store-room is lowered along with the total. The note takes 12 +
    // 3 = 15 of Arroz and 1 of Feijao. Under "S", Arroz goes from 32 to 17 in total and from 30 to
    // 15 in the store-room; under "N" the store-room stays at 30. The floor quantity does not move
    // in either case, and Suco, not on the note, keeps a null last sale.
    struct Caso {
        const char* item28;
        QStringList estoques; // code|ESTOQUEATUAL|SALAO|DEPOSITO|DATAULTIMAVENDA
    } casos[] = {
        {"S",
         {"000000000123|17|2|15|2026-03-10", "789100000001|9|6|3|2026-03-10",
          "789100000002|5|5|0|nulo"}},
        {"N",
         {"000000000123|17|2|30|2026-03-10", "789100000001|9|6|4|2026-03-10",
          "789100000002|5|5|0|nulo"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.item28);
        db().exec("UPDATE PRODUTOS SET ESTOQUEATUAL = 32, SALAO = 2, DEPOSITO = 30, "
                  "DATAULTIMAVENDA = NULL WHERE COD_PRODUTO = ?",
                  {kArrozNotas});
        db().exec("UPDATE PRODUTOS SET ESTOQUEATUAL = 10, SALAO = 6, DEPOSITO = 4, "
                  "DATAULTIMAVENDA = NULL WHERE COD_PRODUTO = ?",
                  {kFeijaoNotas});
        // Both cases must start from the same state. The number follows whichever of NUMERACAO and
        // CTNT.DAD is ahead, so leaving either one behind would give the second case number 2
        // instead of 1.
        for (const char* t : {"SAIDAS", "NFISCALTRANSFERENCIA", "CRECEBER", "NUMERACAO"})
            db().exec(QStringLiteral("DELETE FROM %1").arg(t));
        QFile::remove(store.data("CTNT.DAD"));
        QFile::remove(store.data(nomeArquivoAuditoria(store.clock().today())));
        item(28, c.item28);

        // A with its digit, B as its 12 digits, A again as the cell a look-up leaves: 2 x 6
        // units, then 1 and 3.
        const int numero =
            emitir(nota({{comDigitoNotas(kArrozNotas), 2, 6, 1800},
                         {kFeijaoNotas, 1, 1, 600},
                         {QString(kArrozNotas) + "-" + digito_ean13(kArrozNotas), 1, 3, 1800}}));
        EXPECT_EQ(numero, 1);
        EXPECT_EQ(estoques(), c.estoques);
        // Exits hold total units and the product's sale price (259000 for 25.90), not the 18.00
        // typed on the note. The code that appears twice keeps two rows, of 12 and 3, and is not
        // merged into one of 15.
        EXPECT_EQ(linhasDaConsulta(db(), "SELECT codigoproduto, DESCRICAO, precovenda, grupo, "
                                         "quantidade, data, origem FROM SAIDAS"),
                  (QStringList{"000000000123|ARROZ TIPO 1 5KG|259000|MERCEARIA|12|2026-03-10|"
                               "N.Saida: 1-JOSE DA SILVA",
                               "789100000001|FEIJAO D'OURO 1KG|89900|MERCEARIA|1|2026-03-10|"
                               "N.Saida: 1-JOSE DA SILVA",
                               "000000000123|ARROZ TIPO 1 5KG|259000|MERCEARIA|3|2026-03-10|"
                               "N.Saida: 1-JOSE DA SILVA"}));
        const QString a = comDigitoNotas(kArrozNotas);
        const QString b = comDigitoNotas(kFeijaoNotas);
        // Note lines keep packages and units apart and carry the code with its check digit,
        // whichever of the three forms was typed. The line total is packages x units x price: 2 x
        // 6 x 180000 = 2160000.
        EXPECT_EQ(linhasDaConsulta(db(), "SELECT NNOTA, RAZAOSOCIAL, ENDERECO, TELEFONE, "
                                         "QUEMPEDIU, DEMISSAO, nomedooperador, CODPRODUTO, "
                                         "DESCRICAO, QUANTOS_PACOTES, UM_PACOTE_TEM, "
                                         "P_CUSTO_UNIDADE, TOTAL_CUSTO_UNIDADE, DATA_DE_SAIDA "
                                         "FROM NFISCALTRANSFERENCIA ORDER BY SEQUENCIA"),
                  (QStringList{"1|JOSE DA SILVA|RUA A, 1|5555-1234|PEDRO|2026-03-09|MARIA|" + a +
                                   "|ARROZ TIPO 1 5KG|2|6|180000|2160000|2026-03-09",
                               "1|JOSE DA SILVA|RUA A, 1|5555-1234|PEDRO|2026-03-09|MARIA|" + b +
                                   "|FEIJAO D'OURO 1KG|1|1|60000|60000|2026-03-09",
                               "1|JOSE DA SILVA|RUA A, 1|5555-1234|PEDRO|2026-03-09|MARIA|" + a +
                                   "|ARROZ TIPO 1 5KG|1|3|180000|540000|2026-03-09"}));
        // One receivable covers the whole note and falls due on the note's due date: 216.00 + 6.00
        // + 54.00 = 276.00, stored as 2760000. Its description, number then client, ties it to the
        // note.
        EXPECT_EQ(linhasDaConsulta(db(), "SELECT DATAVENCIMENTO, DESCRICAO, VALOR, DATAPAGAMENTO, "
                                         "VALORPAGO, BAIXA FROM CRECEBER"),
                  QStringList{"2026-04-09|1-JOSE DA SILVA|2760000|nulo|0|0"});
        EXPECT_EQ(auditoria(), QStringList{"Emitiu nt.saída nº 1 p/JOSE DA SILVA de R$ 276.00"});
        EXPECT_EQ(linhasDaConsulta(db(), "SELECT DOCUMENTO, ULTIMO FROM NUMERACAO"),
                  QStringList{"NFSAIDA|1"});
        // Note 1 in a new counter file: "1" and 19 blanks.
        EXPECT_EQ(contador(), QByteArray("1") + QByteArray(19, ' '));
    }
}

TEST_F(NotasSaidaTest, TheNumberFollowsTheCounterRowOrTheOlderFileWhicheverIsAhead) {
    struct Caso {
        QByteArray arquivo; // CTNT.DAD before; empty: none
        int linha;          // NUMERACAO before; 0: no row
        int numero;
    } casos[] = {
        {{}, 0, 1},     {"57" + QByteArray(18, ' ') + "99", 0, 58}, // only record 1 counts
        {"ABC", 0, 1},  {"", 0, 1},
        {"12", 40, 41}, {"70", 40, 71},
    };
    // The next number is one more than the larger of the two counters: file 12 and row 40 give 41,
    // file 70 and row 40 give 71. A file that is missing, empty or not numeric counts as zero, so
    // the first number is 1.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.numero);
        db().exec("DELETE FROM NUMERACAO");
        QFile::remove(store.data("CTNT.DAD"));
        // isNull tells a missing file, given as {}, from an empty one, given as "", which does get
        // written. Testing isEmpty instead would skip the empty-file case.
        if (!c.arquivo.isNull()) gravarContador(c.arquivo);
        if (c.linha)
            db().exec("INSERT INTO NUMERACAO (DOCUMENTO, ULTIMO) VALUES ('NFSAIDA', ?)", {c.linha});
        EXPECT_EQ(emitir(nota({{kSucoNotas, 1, 1, 800}})), c.numero);
        // Issuing brings both counters to the new number, whichever was behind. The file's record
        // is the number followed by blanks up to 20 bytes; left(20) leaves out later records.
        EXPECT_EQ(contador().left(20), QByteArray::number(c.numero).leftJustified(20, ' '));
        EXPECT_EQ(db().scalar("SELECT ULTIMO FROM NUMERACAO WHERE DOCUMENTO = 'NFSAIDA'").toInt(),
                  c.numero);
    }
    // The records after the first stay.
    EXPECT_EQ(contador().size(), 20);
}

TEST_F(NotasSaidaTest, RefusedNotesWriteNothingAndTakeNoNumber) {
    using Foco = ResultadoNota::Foco;
    // linha counts the note's lines from 1 and is 0 when the refusal concerns no line. "55" reads
    // as code 5 with check digit 5 (5 x 3 = 15, 5 short of 20), so it passes the digit check and
    // fails only as an unknown product, whereas "12x" is refused as a code.
    struct Caso {
        NotaSaida nota;
        int nivel;
        const char* mensagem;
        Foco foco;
        int linha;
    } casos[] = {
        {nota({{kSucoNotas, 1, 1, 800}}, "  "), 1, "Digite o nome do cliente. Nada foi gravado.",
         Foco::Cliente, 0},
        {nota({}), 1, "A nota não tem ítens: digite ao menos um produto. Nada foi gravado.",
         Foco::Linha, 1},
        {nota({{kSucoNotas, 1, 1, 800}, {"", 1, 1, 0}, {kArrozNotas, 1, 1, 0}}), 1,
         "A linha 2 está sem código. Digite o código ou apague a linha (duplo clique). Nada foi "
         "gravado.",
         Foco::Linha, 2},
        // A wrong check digit; 12 digits of no product read as 11 digits and a digit.
        {nota({{kSucoNotas, 1, 1, 800}, {QString(kArrozNotas) + "0", 1, 1, 0}}), 1,
         "Linha 2: CÓDIGO INCORRETO! (0000000001230). Nada foi gravado.", Foco::Linha, 2},
        {nota({{"55", 1, 1, 800}}), 1,
         "Linha 1: o produto 55 não está cadastrado. Nada foi "
         "gravado.",
         Foco::Linha, 1},
        {nota({{"12x", 1, 1, 800}}), 1, "Linha 1: CÓDIGO INCORRETO! (12x). Nada foi gravado.",
         Foco::Linha, 1},
        {nota({{kSucoNotas, 0, 6, 800}}), 1,
         "Linha 1: a quantidade de SUCO 100% UVA é zero. Nada foi "
         "gravado.",
         Foco::Linha, 1},
        {nota({{kSucoNotas, 1, 1, 800}}), 0, "Operador sem permissão para emitir notas de saída.",
         Foco::Nenhum, 0},
    };
    // One snapshot serves all the cases. Since each refusal must leave it unchanged, the cases do
    // not influence one another and can be reordered.
    const QStringList antes = tudo();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.mensagem);
        app().state.nivel_operador = c.nivel;
        const ResultadoNota r = emitirNotaSaida(app(), c.nota);
        EXPECT_FALSE(r);
        EXPECT_EQ(r.mensagem, QString::fromUtf8(c.mensagem));
        EXPECT_EQ(r.foco, c.foco);
        EXPECT_EQ(r.linha, c.linha);
        EXPECT_EQ(tudo(), antes);
        // The file must not even be created: a refusal comes before any number is taken.
        EXPECT_FALSE(QFile::exists(store.data("CTNT.DAD")));
    }
}

TEST_F(NotasSaidaTest, TypedCodesCarryTheirCheckDigit) {
    struct Caso {
        QString celula;
        FalhaCodigoNota falha;
        const char* codigo; // of the product found
    } casos[] = {
        {comDigitoNotas(kArrozNotas), FalhaCodigoNota::Nenhuma, kArrozNotas},
        {comDigitoNotas(kArrozNotas).mid(9), FalhaCodigoNota::Nenhuma,
         kArrozNotas},                                                   // "1235": zeros dropped
        {QString(kFeijaoNotas), FalhaCodigoNota::Nenhuma, kFeijaoNotas}, // 12 digits, no digit
        {QString(kFeijaoNotas) + "-9", FalhaCodigoNota::Nenhuma, kFeijaoNotas}, // a cell looked up
        {QString(kArrozNotas) + "0", FalhaCodigoNota::Incorreto, ""},
        {"123", FalhaCodigoNota::NaoEncontrado, ""}, // 000000000012, digit 3
        {comDigitoNotas("000000000555"), FalhaCodigoNota::NaoEncontrado, ""},
        {"abc", FalhaCodigoNota::Incorreto, ""},
        {"12345678901234", FalhaCodigoNota::Incorreto, ""},
    };
    // The last typed digit is the check digit unless the code already has its 12 digits. "123" is
    // code 12 with digit 3 (1 + 2 x 3 = 7, 3 short of 10): well formed, but no such product. In a
    // looked-up cell the part after the dash is not verified, so "-9" is accepted although the
    // right digit is 4.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.celula.toStdString());
        const BuscaCodigoNota b = procurarCodigoNota(db(), c.celula);
        EXPECT_EQ(b.falha, c.falha);
        // Qt treats a null QString and an empty one as equal, so a failed search, which has no
        // product, matches the expected "".
        EXPECT_EQ(b.produto ? b.produto->cod_produto : QString(), QString::fromLatin1(c.codigo));
    }
    const std::optional<ProdutoNota> a = procurarCodigoNota(db(), kArrozNotas).produto;
    ASSERT_TRUE(a);
    EXPECT_EQ(a->celula(), QString(kArrozNotas) + "-" + digito_ean13(kArrozNotas));
    EXPECT_EQ(a->preco_compra.toString(), "18.00");
    EXPECT_EQ(a->preco_venda.toString(), "25.90");

    // The percent sign is searched as a plain character, so only SUCO 100% UVA is listed. As a
    // wildcard it would have returned all three products.
    EXPECT_EQ(listaProdutosNota(db(), "%"),
              QStringList{"SUCO 100% UVA                       " + comDigitoNotas(kSucoNotas)});
    const QStringList todos = listaProdutosNota(db(), "");
    ASSERT_EQ(todos.size(), 3);
    EXPECT_EQ(todos.first(), "ARROZ TIPO 1 5KG                    " + comDigitoNotas(kArrozNotas));
    // codigoDaLista undoes the formatting of a list row: it gets back the code with its check
    // digit, which procurarCodigoNota accepts.
    EXPECT_EQ(codigoDaLista(todos.first()), comDigitoNotas(kArrozNotas));
    EXPECT_EQ(listaProdutosNota(db(), "d'ouro").size(), 1);
}

TEST_F(NotasSaidaTest, AFailureMidIssueLeavesEveryTableAsItWas) {
    // A first note puts rows in the tables and a number in both counters, so that the failures
    // below have something to damage.
    emitir(nota({{kSucoNotas, 1, 1, 800}}, "PRIMEIRO"));
    const QStringList antes = tudo();
    const QByteArray contadorAntes = contador();
    // Refusing the insert in a different table each time stops the issue at a different point.
    // Whatever had been written by then, stock changes included, must be undone.
    for (const char* tabela : {"SAIDAS", "NFISCALTRANSFERENCIA", "CRECEBER"}) {
        SCOPED_TRACE(tabela);
        recusar(db(), tabela, "INSERT", "disco cheio");
        const ResultadoNota r =
            emitirNotaSaida(app(), nota({{kArrozNotas, 2, 6, 1800}, {kFeijaoNotas, 1, 1, 600}}));
        // Lifted inside the loop so that the next round fails at its own table alone, and so that
        // the issue after the loop can succeed.
        permitir(db(), tabela);
        EXPECT_FALSE(r);
        EXPECT_TRUE(r.mensagem.startsWith("Ocorreu o erro: ")) << r.mensagem.toStdString();
        EXPECT_TRUE(r.mensagem.contains("disco cheio"));
        EXPECT_EQ(r.icone, Dialogs::Icon::Critical);
        EXPECT_EQ(tudo(), antes);
        // The counter file lies outside the database, where a rollback cannot restore it, so it
        // needs its own comparison.
        EXPECT_EQ(contador(), contadorAntes);
    }
    // The number was not consumed.
    EXPECT_EQ(emitir(nota({{kSucoNotas, 1, 1, 800}})), 2);
}

TEST_F(NotasSaidaTest, CancellingAnOpenNoteUndoesItsIssueAndNothingElse) {
    item(28, "S");
    // An unrelated receivable that starts like the note's, and another note of the same client.
    db().exec("INSERT INTO CRECEBER (DATAVENCIMENTO, DESCRICAO, VALOR) VALUES "
              "('2026-04-01', '2-JOSE DA SILVA JUNIOR', 500000)");
    const int outra = emitir(nota({{kArrozNotas, 1, 1, 1800}}));
    // The total is 12 x 18.00 + 0.5 x 6.00 + 1 x 8.00 = 227.00. The half unit checks that
    // fractional quantities are taken out and given back exactly.
    const int numero = emitir(
        nota({{kArrozNotas, 2, 6, 1800}, {kFeijaoNotas, 1, 0.5, 600}, {kSucoNotas, 1, 1, 800}}));
    // The receivable inserted above begins with "2-JOSE DA SILVA", so it tests the match only if
    // this note really gets number 2. If the numbering came out otherwise, the test would prove
    // nothing, hence the fatal checks.
    ASSERT_EQ(numero, 2);
    ASSERT_EQ(outra, 1);
    std::optional<NotaGravada> n = procurarNotaSaida(db(), numero);
    ASSERT_TRUE(n);
    EXPECT_EQ(n->receber.situacao, ReceberNota::Situacao::Aberto);
    EXPECT_EQ(n->receber.linha, (QStringList{"09/04/2026", "2-JOSE DA SILVA", "227.00"}));
    EXPECT_EQ(n->receber.vencimento, QDate(2026, 4, 9));
    EXPECT_EQ(n->total.toString(), "227.00");
    ASSERT_EQ(n->linhas.size(), 3u);
    EXPECT_EQ(n->linhas[1].codprod, comDigitoNotas(kFeijaoNotas));

    // A level-0 operator may not cancel.
    app().state.nivel_operador = 0;
    EXPECT_FALSE(cancelarNotaSaida(app(), *n));
    app().state.nivel_operador = 1;

    // The product of the third line is gone since: the others get their quantities back. The
    // store-room gets back what the issue took from it, though item 28 changed since.
    db().exec("DELETE FROM PRODUTOS WHERE COD_PRODUTO = ?", {kSucoNotas});
    item(28, "N");
    // Emptied again after the two issues, so that the cancellation's entry is the one line left to
    // compare.
    QFile::remove(store.data(nomeArquivoAuditoria(store.clock().today())));
    const ResultadoNota r = cancelarNotaSaida(app(), *n);
    ASSERT_TRUE(r) << r.mensagem.toStdString();
    EXPECT_EQ(auditoria(), QStringList{"Excluiu nt saída nº : 2 de JOSE DA SILVA de R$ 227.00"});
    // Stock, exits, lines and receivables as before the second note; the counter moved on.
    EXPECT_EQ(estoques(),
              (QStringList{"000000000123|31|2|29|2026-03-10", "789100000001|10|6|4|2026-03-10"}));
    EXPECT_EQ(linhasDaConsulta(db(), "SELECT origem, quantidade FROM SAIDAS"),
              QStringList{"N.Saida: 1-JOSE DA SILVA|1"});
    EXPECT_EQ(linhasDaConsulta(db(), "SELECT DISTINCT NNOTA FROM NFISCALTRANSFERENCIA"),
              QStringList{"1"});
    // JUNIOR's receivable must survive, which requires matching the note's full description and
    // not merely its beginning.
    EXPECT_EQ(linhasDaConsulta(db(), "SELECT DESCRICAO FROM CRECEBER ORDER BY chaveprimaria"),
              (QStringList{"2-JOSE DA SILVA JUNIOR", "1-JOSE DA SILVA"}));
    EXPECT_FALSE(procurarNotaSaida(db(), numero));
    // Cancelling again finds nothing open.
    EXPECT_FALSE(cancelarNotaSaida(app(), *n));
}

TEST_F(NotasSaidaTest, AReceivedNoteShowsItsReceiptAndCannotBeCancelled) {
    const int numero = emitir(nota({{kArrozNotas, 1, 2, 1800}}));
    // Note 99 does not exist, so nothing can be received for it. The table checks below would show
    // any row it left.
    EXPECT_FALSE(
        receberNotaSaida(app(), 99, QDate(2026, 3, 20), Money::fromReais(36), conta("CAIXA")));
    ASSERT_TRUE(
        receberNotaSaida(app(), numero, QDate(2026, 3, 20), Money::fromReais(36), conta("CAIXA")));
    // Receiving rewrites the description to "Rec:", the old text and the payment date, and sets
    // BAIXA to 1. Looking up the note must therefore recognise its receivable in this form as well
    // as in the open one.
    EXPECT_EQ(linhasDaConsulta(db(), "SELECT DESCRICAO, DATAPAGAMENTO, VALORPAGO, BAIXA "
                                     "FROM CRECEBER"),
              QStringList{"Rec:1-JOSE DA SILVA 20/03/2026|2026-03-20|360000|1"});
    EXPECT_EQ(linhasDaConsulta(db(), "SELECT DATA, DESCRICAO, VALOR, SAIDAENTRADA FROM FLUXO"),
              QStringList{"2026-03-20|Receb.da Nota:1-JOSE DA SILVA para: CAIXA|360000|1"});
    const std::optional<NotaGravada> n = procurarNotaSaida(db(), numero);
    ASSERT_TRUE(n);
    EXPECT_EQ(n->receber.situacao, ReceberNota::Situacao::Pago);
    // The display line depends on the situation. An open note shows due date, description and
    // value; a paid one shows payment date, account and amount. vencimento keeps the due date in
    // both.
    EXPECT_EQ(n->receber.linha, (QStringList{"20/03/2026", "CAIXA", "36.00"}));
    EXPECT_EQ(n->receber.vencimento, QDate(2026, 4, 9));
    const QStringList antes = tudo();
    const ResultadoNota r = cancelarNotaSaida(app(), *n);
    EXPECT_FALSE(r);
    EXPECT_EQ(r.mensagem, "ESTA NOTA JÁ FOI PAGA");
    EXPECT_EQ(tudo(), antes);
    // Received between the look-up and the cancellation.
    const int outra = emitir(nota({{kFeijaoNotas, 1, 1, 600}}, "MARIA"));
    // This copy is read while the note is open and goes stale with the receipt that follows. The
    // cancellation has to check the situation in the database again, not rely on the one held in
    // the argument.
    const std::optional<NotaGravada> aberta = procurarNotaSaida(db(), outra);
    ASSERT_TRUE(aberta);
    ASSERT_TRUE(
        receberNotaSaida(app(), outra, QDate(2026, 3, 20), Money::fromReais(6), conta("BANCO")));
    const QStringList depois = tudo();
    EXPECT_FALSE(cancelarNotaSaida(app(), *aberta));
    EXPECT_EQ(tudo(), depois);
}

TEST_F(NotasSaidaTest, TheListingGroupsNotesOfThePeriodByClientFilter) {
    struct Emissao {
        QDate dia;
        const char* cliente;
        qint64 preco;
    } const emissoes[] = {{QDate(2026, 3, 1), "JOSE DA SILVA", 1000},
                          {QDate(2026, 3, 5), "Padaria Sao Jose", 250},
                          {QDate(2026, 3, 5), "MERCADO 100%", 300},
                          {QDate(2026, 4, 1), "JOSE DA SILVA", 700}};
    for (const Emissao& e : emissoes) {
        // Two products on each note check that a note yields one listed row with its full total: 2
        // x 10.00 + 1 x 10.00 = 30.00 for the first.
        NotaSaida n = nota({{kSucoNotas, 1, 2, e.preco}, {kArrozNotas, 1, 1, e.preco}}, e.cliente);
        // The clock does not move during the loop, so the period can be told apart only by the
        // issue date typed on the note. The note of 1 April falls outside March.
        n.emissao = e.dia;
        emitir(n);
    }
    struct Caso {
        const char* cliente;
        QStringList linhas;
    } casos[] = {
        {"",
         {"01/03/2026|JOSE DA SILVA|1|30.00|MARIA", "05/03/2026|Padaria Sao Jose|2|7.50|MARIA",
          "05/03/2026|MERCADO 100%|3|9.00|MARIA"}},
        {"(Todos)",
         {"01/03/2026|JOSE DA SILVA|1|30.00|MARIA", "05/03/2026|Padaria Sao Jose|2|7.50|MARIA",
          "05/03/2026|MERCADO 100%|3|9.00|MARIA"}},
        {"jose",
         {"01/03/2026|JOSE DA SILVA|1|30.00|MARIA", "05/03/2026|Padaria Sao Jose|2|7.50|MARIA"}},
        {"0%", {"05/03/2026|MERCADO 100%|3|9.00|MARIA"}},
        {"1_0", {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.cliente);
        QStringList linhas;
        for (const LinhaListaNotas& l : listarNotasSaida(
                 db(), {QDate(2026, 3, 1), QDate(2026, 3, 31), QString::fromUtf8(c.cliente)}))
            linhas << QStringList{l.emissao.toString("dd/MM/yyyy"), l.cliente,
                                  QString::number(l.numero), l.total.toString(), l.operador}
                          .join('|');
        EXPECT_EQ(linhas, c.linhas);
    }
}

// --- the printed note -------------------------------------------------------------------------

ImpressaoNota impressaoNota(int itens, bool comVenda) {
    ImpressaoNota n{QStringLiteral(" MERCADO DO TESTE "),
                    57,
                    QStringLiteral("JOSE DA SILVA"),
                    QStringLiteral("RUA A, 1"),
                    QStringLiteral("5555-1234"),
                    QStringLiteral("PEDRO"),
                    QStringLiteral("09/04/2026"),
                    QStringLiteral("09/03/2026"),
                    QStringLiteral("MARIA"),
                    false,
                    comVenda,
                    {}};
    // The codes are fillers, and the digit after the dash is simply i % 10, not a check digit. The
    // description is longer than its 30-character column, so it is cut before its number, and the
    // code alone tells one printed row from another.
    for (int i = 1; i <= itens; ++i)
        n.linhas.push_back({QString::number(100000000000LL + i) + "-" + QString::number(i % 10),
                            QStringLiteral("PRODUTO DE DESCRICAO BEM COMPRIDA %1").arg(i), "2", "6",
                            "12", "1.50", "18.00", "2.99"});
    return n;
}

QStringList textosNota(const PaginaFolha& p) {
    QStringList t;
    for (const LinhaFolha& l : p)
        t << l.texto;
    return t;
}

// Builds the expected heading: 12 lines on page 1, where a rule and six lines of client data come
// in, and 5 on later pages. The page-size test counts on these two figures. The last line returned
// is always the rule of the chosen layout, which callers reuse to close the table.
QStringList cabecalhoNotaImpressa(int pagina, bool comVenda) {
    const QString regua =
        comVenda
            ? "+--------------+------------------------------+---+---+-----+------+------+--------+"
            : "+--------------+------------------------------+-----+-----+------+-------+---------"
              "+";
    QStringList c{"MERCADO DO TESTE", "Nota de Saída Nº 000057  Pg: " + QString::number(pagina)};
    if (pagina == 1)
        c << "+" + QString(82, '-') + "+"
          << "Cliente ......:JOSE DA SILVA"
          << "Endereço .....:RUA A, 1"
          << "Telefone .....:5555-1234"
          << "Solicitado por:PEDRO"
          << "Vencimento em :09/04/2026"
          << "Emitido em ...:09/03/2026 Por:MARIA";
    return c << regua
             << (comVenda ? "|    Código    |Descrição                     |Un.|Qt.|Q.Tot| "
                            "Custo| Venda|   Total|"
                          : "|    Código    |Descrição                     |Unid.|Quant|Qt.Tot|  "
                            "Custo|    Total|")
             << regua;
}

// Rebuilds one item row as it must be printed, with numbers aligned to the right of their columns.
// i must follow the numbering in impressaoNota for the codes to agree.
QString linhaItemNota(int i, bool comVenda) {
    const QString codigo = QString::number(100000000000LL + i) + "-" + QString::number(i % 10);
    const QString descricao =
        QStringLiteral("PRODUTO DE DESCRICAO BEM COMPRIDA %1").arg(i).left(30).leftJustified(30);
    return comVenda ? "|" + codigo + "|" + descricao + "|  2|  6|   12|  1.50|  2.99|   18.00|"
                    : "|" + codigo + "|" + descricao + "|    2|    6|    12|   1.50|    18.00|";
}

TEST(NotaImpressaTest, SixtyRowsPrintAs47And13InBothLayouts) {
    for (bool comVenda : {false, true}) {
        SCOPED_TRACE(comVenda);
        const std::vector<PaginaFolha> paginas = paginasNota(impressaoNota(60, comVenda));
        ASSERT_EQ(paginas.size(), 2u);
        const QString regua = cabecalhoNotaImpressa(2, comVenda).last();
        QStringList primeira = cabecalhoNotaImpressa(1, comVenda);
        for (int i = 1; i <= 47; ++i)
            primeira << linhaItemNota(i, comVenda);
        primeira << regua;
        EXPECT_EQ(textosNota(paginas[0]).join('\n').toStdString(),
                  primeira.join('\n').toStdString());
        QStringList segunda = cabecalhoNotaImpressa(2, comVenda);
        // The rows continue from 48 without repeating or skipping any. The totals cover the whole
        // note, not just this page: 60 rows give 120 packages, 360 units per package, 720 units
        // and 60 x 18.00 = 1080.00.
        for (int i = 48; i <= 60; ++i)
            segunda << linhaItemNota(i, comVenda);
        segunda << regua
                << (comVenda ? "|                               Total Geral   |120|360|  720|"
                               "      |      | 1080.00|"
                             : "|                               Total Geral   |  120|  360|   720|"
                               "       |  1080.00|")
                << (comVenda ? regua
                             : "+---------------------------------------------+-----+-----+------+"
                               "-------+---------+");
        EXPECT_EQ(textosNota(paginas[1]).join('\n').toStdString(),
                  segunda.join('\n').toStdString());
        for (const PaginaFolha& p : paginas) {
            EXPECT_EQ(p[0].estilo, EstiloFolha::Loja);
            EXPECT_EQ(p[1].estilo, EstiloFolha::Sentido);
            for (size_t i = 2; i < p.size(); ++i)
                EXPECT_EQ(p[i].estilo, EstiloFolha::Corpo);
        }
    }
}

TEST(NotaImpressaTest, PagesBreakAfter47ThenEvery54AndTheTotalsMayStandAlone) {
    // A full page has 60 lines: 12 + 47 + 1 on the first, 5 + 54 + 1 on the others. A page that
    // fills up is closed at once, so 47 items push the totals onto a page of their own, while 46
    // keep them on the first. A note without items still prints one page.
    struct Caso {
        int itens;
        std::vector<int> porPagina;
    } casos[] = {{0, {0}}, {46, {46}}, {47, {47, 0}}, {101, {47, 54, 0}}, {102, {47, 54, 1}}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.itens);
        const std::vector<PaginaFolha> paginas = paginasNota(impressaoNota(c.itens, false));
        ASSERT_EQ(paginas.size(), c.porPagina.size());
        for (size_t p = 0; p < paginas.size(); ++p) {
            const bool ultima = p + 1 == paginas.size();
            // The last page ends in three lines (rule, totals, rule) and the others in a single
            // rule.
            EXPECT_EQ(paginas[p].size(),
                      (p == 0 ? 12u : 5u) + size_t(c.porPagina[p]) + (ultima ? 3u : 1u));
        }
    }
}

TEST(NotaImpressaTest, TheNoteReadsBackFromAPdf) {
    QTemporaryDir pasta;
    Impressoras impressoras({QStringLiteral("Laser")}, QStringLiteral("Laser"));
    ImpressoraQt impressora(impressoras, pasta.path(), QPageSize(QPageSize::A4));
    QString erro;
    ASSERT_TRUE(imprimirFolha(impressora, paginasNota(impressaoNota(60, false)), &erro))
        << erro.toStdString();
    // The printed pages land in separate files, one for each page. simplified() folds runs of
    // blanks, since text read back from a PDF does not keep column spacing, so the expected rows
    // are folded the same way.
    const QString primeira = textoDoPdf(pasta.filePath("Laser-1.pdf")).simplified();
    const QString segunda = textoDoPdf(pasta.filePath("Laser-2.pdf")).simplified();
    for (const QString& esperado :
         {QStringLiteral("MERCADO DO TESTE"), QStringLiteral("Nota de Saída Nº 000057 Pg: 1"),
          QStringLiteral("Cliente ......:JOSE DA SILVA"),
          QStringLiteral("Emitido em ...:09/03/2026 Por:MARIA"),
          QStringLiteral("| Código |Descrição |Unid.|Quant|Qt.Tot| Custo| Total|"),
          linhaItemNota(47, false).simplified()})
        EXPECT_TRUE(primeira.contains(esperado)) << esperado.toStdString();
    // Item 48 is the first of page 2; finding it here would mean that the page break moved.
    EXPECT_FALSE(primeira.contains("100000000048"));
    for (const QString& esperado :
         {QStringLiteral("Nota de Saída Nº 000057 Pg: 2"), linhaItemNota(60, false).simplified(),
          QStringLiteral("| Total Geral | 120| 360| 720| | 1080.00|")})
        EXPECT_TRUE(segunda.contains(esperado)) << esperado.toStdString();
    EXPECT_FALSE(segunda.contains("Cliente"));
}

// --- two copies -------------------------------------------------------------------------------

constexpr int kNotasPorCopia = 15;

// The part played by each of the two copies. It opens its own App and its own connection to the
// shared database, so the two meet only through the files on disk. The dialogs are scripted and
// the clock is fixed, so nothing waits for a user.
void emitirComoCopia(const QString& pasta, const QString& copia) {
    App app(Paths(pasta, pasta + QStringLiteral("/C")), std::make_unique<ScriptedDialogs>(),
            std::make_unique<ManualClock>(QDateTime(QDate(2026, 3, 10), QTime(9, 30))));
    app.state.nome_operador = QStringLiteral("COPIA ") + copia;
    app.state.nivel_operador = 1;
    ASSERT_TRUE(app.mercado().openShared(app.paths().data(QStringLiteral("MERCADO.mdb"))))
        << app.mercado().lastError().toStdString();
    // Waits for the other copy so that both loops overlap. Without it, one copy could finish
    // before the other starts, and the numbering would never be contested.
    esperarOutraCopia();
    for (int i = 0; i < kNotasPorCopia; ++i) {
        const ResultadoNota r = emitirNotaSaida(app, nota({{kSucoNotas, 1, 1, 800}}, copia));
        ASSERT_TRUE(r) << r.mensagem.toStdString();
    }
}

TEST(NotasSaidaConcorrencia, TwoCopiesIssuingAtOnceGetDifferentNumbers) {
    // The same test body plays both roles: in a started copy copiaAtual() is not empty, so it
    // issues its notes and returns; in the parent it is empty, so the store is prepared and the
    // copies are started.
    if (const QString copia = copiaAtual(); !copia.isEmpty()) {
        emitirComoCopia(pastaDaCopia(), copia);
        return;
    }
    TestStore store;
    QString erro;
    ASSERT_TRUE(store.criarLoja({}, &erro)) << erro.toStdString();
    {
        // The inner scope closes this connection before the copies start, so they find the
        // database free of the parent.
        Database db;
        ASSERT_TRUE(db.openShared(store.data(QStringLiteral("MERCADO.mdb"))));
        inserirProdutos(db);
    }
    // The name passed must stay equal to the suite and name of this TEST, or the copies would not
    // run this body.
    rodarDuasCopias(
        QStringLiteral("NotasSaidaConcorrencia.TwoCopiesIssuingAtOnceGetDifferentNumbers"),
        store.programFolder());

    Database db;
    ASSERT_TRUE(db.openShared(store.data(QStringLiteral("MERCADO.mdb"))));
    // 30 distinct numbers with a maximum of 30 mean that 1 to 30 were used with no repeat and no
    // gap.
    EXPECT_EQ(db.scalar("SELECT COUNT(DISTINCT NNOTA) FROM NFISCALTRANSFERENCIA").toInt(),
              2 * kNotasPorCopia);
    EXPECT_EQ(db.scalar("SELECT MAX(NNOTA) FROM NFISCALTRANSFERENCIA").toInt(), 2 * kNotasPorCopia);
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM CRECEBER").toInt(), 2 * kNotasPorCopia);
    // Each note takes one unit, so the stock ends at 5 - 30 = -25. Issuing does not stop at zero,
    // and a lost update between the copies would leave a higher figure.
    EXPECT_EQ(db.scalar("SELECT ESTOQUEATUAL FROM PRODUTOS WHERE COD_PRODUTO = ?", {kSucoNotas})
                  .toDouble(),
              5 - 2 * kNotasPorCopia);
    QFile f(store.data("CTNT.DAD"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The counter file must agree with the table after the contest: "30" and 18 blanks, a single
    // record.
    EXPECT_EQ(f.readAll(), QByteArray::number(2 * kNotasPorCopia).leftJustified(20, ' '));
}

} // namespace
