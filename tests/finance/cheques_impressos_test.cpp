/*
 * Checks how a printed cheque goes from ten typed cells to the cheque database and back out
 * through the archive listing. conferirFrente turns the cells into a FrenteCheque or into a
 * message with the row at fault, and gravarFrente then stores an accepted front both in the print
 * row and in the archive. The back is written separately into the same print row, so the tests
 * compare whole rows to see that neither side disturbs the other. The paper orientation is kept
 * apart, in a small file on the store's drive. Expected values are literal texts, which makes
 * column order and padding part of what is checked.
 */
#include "finance/cheques_impressos.h"
#include "finance/financeiro_fixture.h"
#include "support/arquivos_teste.h"
#include "support/banco_teste.h"

#include <QDir>
#include <QFile>

namespace kv::test {
namespace {

// Fixture holding the cheque database and helpers that build cells and read rows back as text.
// Cells travel as a list of ten strings, addressed by the row constants, which count from 1.
class ChequesImpressos : public FinanceiroFixture {
protected:
    // The base SetUp comes first because abrirBancoCheque needs the application it prepares. A
    // fatal failure here keeps the test body from running on a database that did not open.
    void SetUp() override {
        FinanceiroFixture::SetUp();
        QString erro;
        ASSERT_TRUE(abrirBancoCheque(app(), cheque, &erro)) << erro.toStdString();
    }

    // The form's ten cells: a cheque for 50.00 on 20/03/2026 to "JOSE DA SILVA", with the rows
    // given in `trocas` replaced.
    static QStringList celulas(std::initializer_list<std::pair<int, const char*>> trocas = {}) {
        // The first four cells are date, value, payee and city; the six blank ones are number,
        // bank, signer, purpose, printed by and emission date.
        QStringList c = {QStringLiteral("20/03/2026"),
                         QStringLiteral("50"),
                         QStringLiteral("JOSE DA SILVA"),
                         QStringLiteral("NITEROI"),
                         QString(),
                         QString(),
                         QString(),
                         QString(),
                         QString(),
                         QString()};
        // Row constants start at 1 and list indexes at 0, hence the minus one: row 2 lands in
        // c[1]. A row outside 1 to 10 would index past the list.
        for (const auto& [linha, texto] : trocas)
            c[linha - 1] = QString::fromUtf8(texto);
        return c;
    }
    // A numbered cheque with every optional row filled.
    static QStringList numerado(std::initializer_list<std::pair<int, const char*>> trocas = {}) {
        QStringList c = celulas({{kNumero, "000123"},
                                 {kBanco, "BRADESCO"},
                                 {kAssinadoPor, "MARIA"},
                                 {kUtilizadoPara, "ALUGUEL"},
                                 {kQuemEmitiu, "CAIXA 1"},
                                 {kDataEmissao, "10/03/2026"}});
        // The caller's replacements go in after the defaults, so {kBanco, ""} blanks the
        // "BRADESCO" set above.
        for (const auto& [linha, texto] : trocas)
            c[linha - 1] = QString::fromUtf8(texto);
        return c;
    }

    FrenteCheque frente(const QStringList& c) {
        const ConferenciaFrente r = conferirFrente(c, QStringLiteral("PETROPOLIS"));
        // A refusal is recorded with its message and the helper still returns an empty front, so
        // the optional is never read without a value and the test goes on to its other checks.
        EXPECT_TRUE(r.frente) << r.mensagem.toStdString();
        return r.frente.value_or(FrenteCheque{});
    }

    QString orientacaoGravada() const {
        // Latin-1 gives one character a byte, so the padding blanks of the record can be compared
        // exactly.
        return QString::fromLatin1(
            conteudoArquivo(store.driveC() + QStringLiteral("/TVL/PRINTER.DAD"), "-"));
    }
    void gravarArquivo(const QByteArray& bytes) const {
        // QFile::open does not create missing directories, so the folder must exist before the
        // file is opened.
        QDir().mkpath(store.driveC() + QStringLiteral("/TVL"));
        QFile f(store.driveC() + QStringLiteral("/TVL/PRINTER.DAD"));
        // Truncate makes the given bytes the whole content. A failed ASSERT leaves this helper but
        // not the test that called it. The file is flushed and closed when f goes out of scope,
        // before the test reads it.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }

    // The archive, one text a row: value, payee, city, words, due date, number, bank, signer,
    // purpose, printed by, emission date ("NULL" when none).
    QStringList arquivo() {
        QStringList linhas;
        QSqlQuery q = cheque.query(QStringLiteral(
            "SELECT VALOR, NOMINATIVO, CIDADE, EXTENSO, VENCIMENTO, NUMERO, DO_BANCO, "
            "ASSINADO_POR, UTILIZADO_PARA, QUEM_EMITIU, DATA_DA_EMISSAO FROM ARQUIVODECHEQUES "
            "ORDER BY ID"));
        while (q.next()) {
            // The amount goes through Money so that it compares as "50.00" and not in its stored
            // form.
            QStringList campos = {Money::fromDb(q.value(0)).toString()};
            for (int i = 1; i < 10; ++i)
                campos << q.value(i).toString();
            // A null date would turn into the same empty text as an empty one, so it gets its own
            // mark.
            campos << (q.value(10).isNull() ? QStringLiteral("NULL") : q.value(10).toString());
            linhas << campos.join(QLatin1Char('|'));
        }
        return linhas;
    }
    // The print row(s): front fields, then back fields.
    QStringList linhaDeImpressao() {
        // Returns a list although one row is expected: a second row would show up as an extra
        // element and fail the comparison.
        QStringList linhas;
        QSqlQuery q = cheque.query(
            QStringLiteral("SELECT DIA, MES, ANO, VALOR, EXTENSO, NOMINATIVO, CIDADE, ID_TELEFONE, "
                           "ID_RESIDENCIA, ID_BAIRRO, ID_CIDADE, ID_UF, OBS FROM DADOSDOCHEQUE"));
        while (q.next()) {
            QStringList campos;
            // Column 3 is VALOR, which needs Money; the others are compared as plain text.
            for (int i = 0; i < 13; ++i)
                campos << (i == 3 ? Money::fromDb(q.value(i)).toString() : q.value(i).toString());
            linhas << campos.join(QLatin1Char('|'));
        }
        return linhas;
    }

    // Opened in SetUp; the print row and the archive are both reached through it.
    Database cheque;
};

TEST_F(ChequesImpressos, FrontChecksRefuseWithTheRowsMessage) {
    // The cases start from an accepted cheque and spoil one row, so the refusal can come from that
    // row alone; the last case spoils two to fix the order of the checks. A blank emission date
    // passes on an unnumbered cheque, yet an impossible one is refused there too.
    const struct {
        const char* caso;
        // This field shares its name with the fixture's helper; the initialisers below lie outside
        // the struct and call the helper.
        QStringList celulas;
        const char* mensagem;
        int linha;
    } casos[] = {
        {"no date", celulas({{kParaODia, ""}}), "Preciso da data para o cheque!", kParaODia},
        {"impossible date", celulas({{kParaODia, "31/02/2026"}}), "Preciso da data para o cheque!",
         kParaODia},
        {"date not typed as one", celulas({{kParaODia, "amanha"}}),
         "Preciso da data para o cheque!", kParaODia},
        {"no value", celulas({{kValor, ""}}), "Preciso do valor do cheque!", kValor},
        {"zero", celulas({{kValor, "0,00"}}), "Preciso do valor do cheque!", kValor},
        {"negative", celulas({{kValor, "-5"}}), "VALOR: \"-5\" não pode ser negativo.", kValor},
        {"not a number", celulas({{kValor, "1 5"}}), "VALOR: \"1 5\" não é um número.", kValor},
        {"both marks the other way", celulas({{kValor, "1,234.56"}}),
         "VALOR: \"1,234.56\" não é um número.", kValor},
        {"zero", celulas({{kValor, "0,00"}}), "Preciso do valor do cheque!", kValor},
        {"fractions of a cent, or a thousands point", celulas({{kValor, "1.500"}}),
         "VALOR: \"1.500\" tem mais de 2 casas decimais.", kValor},
        {"above the words' range", celulas({{kValor, "10000000"}}), "Preciso do valor do cheque!",
         kValor},
        {"numbered without bank", numerado({{kBanco, "  "}}), "Preciso do nome do banco!", kBanco},
        {"numbered without signer", numerado({{kAssinadoPor, ""}}), "Quem assinou o cheque!",
         kAssinadoPor},
        {"numbered without purpose", numerado({{kUtilizadoPara, ""}}), "Para que é o cheque!",
         kUtilizadoPara},
        {"numbered without who prints it", numerado({{kQuemEmitiu, ""}}),
         "Quem está imprimindo o cheque!", kQuemEmitiu},
        {"numbered without emission date", numerado({{kDataEmissao, ""}}),
         "Preciso da data da emissão deste cheque!", kDataEmissao},
        {"numbered, emission date impossible", numerado({{kDataEmissao, "32/01/2026"}}),
         "Preciso da data da emissão deste cheque!", kDataEmissao},
        {"not numbered, emission date impossible", celulas({{kDataEmissao, "99/99/99"}}),
         "Preciso da data da emissão deste cheque!", kDataEmissao},
        {"the first failing row speaks", numerado({{kBanco, ""}, {kQuemEmitiu, ""}}),
         "Preciso do nome do banco!", kBanco},
    };
    // The point is a decimal mark, not a thousands mark: "1.500" is refused for its three decimals
    // instead of being read as 1500. An amount of 10000000 gets the same message as a missing one.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        const ConferenciaFrente r = conferirFrente(c.celulas, QStringLiteral("PETROPOLIS"));
        // A refusal carries no front, so a caller cannot store a half-checked cheque.
        EXPECT_FALSE(r.frente);
        EXPECT_EQ(r.mensagem, QString::fromUtf8(c.mensagem));
        EXPECT_EQ(r.linha, c.linha);
    }

    // Without a cheque number the archive rows are optional; the largest amount passes.
    for (const QStringList& aceita : {celulas(), celulas({{kValor, "9999999,99"}}), numerado()}) {
        // 9999999,99 passes here and 10000000 is refused above, which pins the limit from both
        // sides. The empty shop city does no harm, as these cells name their own city.
        const ConferenciaFrente r = conferirFrente(aceita, QString());
        EXPECT_TRUE(r.frente) << r.mensagem.toStdString();
    }
}

TEST_F(ChequesImpressos, AmountIsReadOnceForFigureAndWords) {
    // Comma and point both work as the decimal mark, and blanks around the number are dropped. The
    // blank before the closing bracket in "(UM REAL )" belongs to the expected text when there are
    // no cents.
    const struct {
        const char* digitado;
        const char* figura;
        const char* extenso;
    } casos[] = {
        {"1234,56", "1234.56",
         "(UM MIL DUZENTOS E TRINTA E QUATRO REAIS E CINQUENTA E SEIS CENTAVOS)"},
        {"1234.56", "1234.56",
         "(UM MIL DUZENTOS E TRINTA E QUATRO REAIS E CINQUENTA E SEIS CENTAVOS)"},
        {" 1 ", "1.00", "(UM REAL )"},
        {"0,01", "0.01", "(UM CENTAVO)"},
        {"1000000", "1000000.00", "(UM MILHÃO DE REAIS )"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.digitado);
        const FrenteCheque f = frente(celulas({{kValor, c.digitado}}));
        EXPECT_EQ(f.valor.toString(), QLatin1String(c.figura));
        // With four decimals the figure must still end in "00", as in "1234.5600"; otherwise the
        // value would hold a fraction of a cent that neither the figure nor the words show.
        EXPECT_EQ(f.valor.toString(4), f.valor.toString() + QStringLiteral("00"));
        EXPECT_EQ(f.extenso, QString::fromUtf8(c.extenso));
    }
}

TEST_F(ChequesImpressos, DatesCityAndNumberAsTheChequeShowsThem) {
    // Dates may be typed as six digits, day first: "050326" is 5 March 2026.
    const FrenteCheque f = frente(numerado({{kParaODia, "050326"}, {kDataEmissao, "010326"}}));
    EXPECT_EQ(f.paraODia, QDate(2026, 3, 5));
    // The day keeps its leading zero, since these three fields are texts for printing while
    // paraODia stays a real date.
    EXPECT_EQ(f.dia, QStringLiteral("05"));
    EXPECT_EQ(f.mes, QStringLiteral("MARÇO"));
    EXPECT_EQ(f.ano, QStringLiteral("2026"));
    // The number is kept as an integer, so "000123" loses its zeros.
    EXPECT_EQ(f.numero, 123);
    EXPECT_EQ(f.emissao, QDate(2026, 3, 1));

    // The typed city wins, then the shop's city without its outer blanks, and RIO DE JANEIRO when
    // both are blank.
    const struct {
        const char* celula;
        const char* loja;
        const char* impressa;
    } cidades[] = {
        {"NITEROI", "PETROPOLIS", "NITEROI"},
        {"  ", "  PETROPOLIS ", "PETROPOLIS"},
        {"", "", "RIO DE JANEIRO"},
    };
    for (const auto& c : cidades) {
        SCOPED_TRACE(c.celula);
        const ConferenciaFrente r =
            conferirFrente(celulas({{kCidade, c.celula}}), QString::fromLatin1(c.loja));
        // Must be fatal, because the next line dereferences the optional.
        ASSERT_TRUE(r.frente);
        EXPECT_EQ(r.frente->cidade, QLatin1String(c.impressa));
    }
}

TEST_F(ChequesImpressos, OrientationFileHoldsRecordOneOfFiveBytes) {
    const Paths& p = app().paths();
    // With nothing written yet the answer is "no choice", not a default orientation.
    EXPECT_EQ(lerOrientacao(p), std::nullopt);

    QString erro;
    ASSERT_TRUE(gravarOrientacao(p, OrientacaoCheque::Horizontal, &erro)) << erro.toStdString();
    // The record is the digit, 1 for horizontal or 0 for vertical, padded with four blanks to five
    // bytes.
    EXPECT_EQ(orientacaoGravada(), QStringLiteral("1    "));
    EXPECT_EQ(lerOrientacao(p), OrientacaoCheque::Horizontal);
    ASSERT_TRUE(gravarOrientacao(p, OrientacaoCheque::Vertical, &erro));
    EXPECT_EQ(orientacaoGravada(), QStringLiteral("0    "));
    EXPECT_EQ(lerOrientacao(p), OrientacaoCheque::Vertical);

    // Only record 1 is written; the records after it stay.
    gravarArquivo("0    OUTRO");
    // Rewriting the file from scratch would pass the checks above but lose "OUTRO" here.
    ASSERT_TRUE(gravarOrientacao(p, OrientacaoCheque::Horizontal, &erro));
    EXPECT_EQ(orientacaoGravada(), QStringLiteral("1    OUTRO"));

    // A record cut short still counts if its digit is there, as "1" shows. Blanks, an empty file
    // and an unknown digit all read as no choice, and a second record does not influence the
    // first.
    const struct {
        QByteArray bytes;
        std::optional<OrientacaoCheque> lida;
    } registros[] = {
        {"     ", std::nullopt},
        {"", std::nullopt},
        {"7    ", std::nullopt},
        {"1", OrientacaoCheque::Horizontal},
        {"0    1    ", OrientacaoCheque::Vertical},
    };
    for (const auto& r : registros) {
        SCOPED_TRACE(r.bytes.toStdString());
        gravarArquivo(r.bytes);
        EXPECT_EQ(lerOrientacao(p), r.lida);
    }
}

TEST_F(ChequesImpressos, FrontAndBackShareTheOnePrintRowAndFrontsAreArchived) {
    gravarFrente(cheque, frente(celulas({{kValor, "1234,56"}})));
    // The six empty fields at the end are the back, which has not been written yet.
    EXPECT_EQ(linhaDeImpressao(),
              QStringList{QStringLiteral(
                  "20|MARÇO|2026|1234.56|(UM MIL DUZENTOS E TRINTA E QUATRO REAIS E CINQUENTA E "
                  "SEIS CENTAVOS)|JOSE DA SILVA|NITEROI||||||")});

    // The back is stored between two fronts: the second front must replace the seven front fields
    // and keep these six. The back adds nothing to the archive, which ends with two rows for two
    // fronts.
    gravarVerso(cheque, versoDasCelulas({QStringLiteral("21 5555-0000"), QStringLiteral("RUA A, 1"),
                                         QStringLiteral("CENTRO"), QStringLiteral("NITEROI"),
                                         QStringLiteral("RJ"), QStringLiteral("CLIENTE ANTIGO")}));
    gravarFrente(cheque, frente(numerado({{kParaODia, "05/04/2026"}, {kValor, "7"}})));
    EXPECT_EQ(linhaDeImpressao(), QStringList{QStringLiteral(
                                      "05|ABRIL|2026|7.00|(SETE REAIS )|JOSE DA SILVA|NITEROI|"
                                      "21 5555-0000|RUA A, 1|CENTRO|NITEROI|RJ|CLIENTE ANTIGO")});

    // An unnumbered front keeps NUMERO 0 and no emission date.
    EXPECT_EQ(
        arquivo(),
        (QStringList{QStringLiteral("1234.56|JOSE DA SILVA|NITEROI|(UM MIL DUZENTOS E TRINTA E "
                                    "QUATRO REAIS E CINQUENTA E SEIS CENTAVOS)|2026-03-20|0||||"
                                    "|NULL"),
                     QStringLiteral("7.00|JOSE DA SILVA|NITEROI|(SETE REAIS )|2026-04-05|123|"
                                    "BRADESCO|MARIA|ALUGUEL|CAIXA 1|2026-03-10")}));
}

TEST_F(ChequesImpressos, FailedArchiveLeavesThePrintRowAsItWas) {
    // A first front of 10.00 gives the print row known content, so a leak from the refused 20.00
    // would be visible.
    gravarFrente(cheque, frente(celulas({{kValor, "10"}})));
    const QStringList antes = linhaDeImpressao();
    recusar(cheque, QStringLiteral("ARQUIVODECHEQUES"), QStringLiteral("INSERT"),
            QStringLiteral("disco cheio"));
    try {
        gravarFrente(cheque, frente(celulas({{kValor, "20"}})));
        // Reached if gravarFrente returns normally; the refusal has to surface as a DbError
        // carrying the database's message.
        ADD_FAILURE() << "the refused archive row was not reported";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("disco cheio"))) << e.what();
    }
    // The print row and the archive row stand or fall together: otherwise a cheque could be
    // printed with no trace in the archive.
    EXPECT_EQ(linhaDeImpressao(), antes);
    EXPECT_EQ(arquivo().size(), 1);
}

TEST_F(ChequesImpressos, ArchiveListsThePeriodByEitherDateAndSearchesShownText) {
    const struct {
        const char* vence;
        const char* valor;
        const char* numero;
        const char* banco;
        const char* emissao;
        const char* nominal;
    } cheques[] = {
        {"15/03/2026", "150", "312", "BRADESCO", "01/03/2026", "ANA"},
        {"10/01/2026", "50", "123", "ITAU", "02/01/2026", "BRUNO"},
        {"20/02/2026", "1234,5", "0", "Banco Bradesco SA", "", "CARLA"},
        {"01/12/1998", "9", "0", "ITAU", "", "DIEGO"},
    };
    // The rows go in out of date order, so the listing has to sort them itself. Number "0" counts
    // as unnumbered, which is why CARLA and DIEGO pass with a blank emission date.
    for (const auto& c : cheques) {
        QStringList cel = numerado({{kParaODia, c.vence},
                                    {kValor, c.valor},
                                    {kNumero, c.numero},
                                    {kBanco, c.banco},
                                    {kDataEmissao, c.emissao},
                                    {kNominativo, c.nominal}});
        gravarFrente(cheque, frente(cel));
    }

    // Lists the payees found between 01/01/1999 and 10/03/2026. ANA is due on 15/03/2026, outside
    // the period, but was issued on 01/03/2026, inside it; DIEGO, due in 1998, falls before it.
    auto nomes = [this](DataArquivo data, int campo, const char* texto) {
        FiltroArquivo f;
        f.data = data;
        f.de = QDate(1999, 1, 1);
        f.ate = QDate(2026, 3, 10);
        f.campo = campo;
        f.texto = QString::fromUtf8(texto);
        QStringList n;
        // Cell 5 of a listed row is the payee. The search field has its own numbering: 1 selects
        // the payee there.
        for (const QStringList& l : listarArquivo(cheque, f))
            n << l.at(5);
        return n;
    };
    using L = QStringList;
    const auto V = DataArquivo::Vencimento;
    // Blank text filters nothing. ANA's 150.00, 312 and BRADESCO also contain the texts searched
    // for, so her absence shows that the period still applies alongside the text.
    const struct {
        const char* caso;
        DataArquivo data;
        int campo;
        const char* texto;
        QStringList nomes;
    } casos[] = {
        {"due dates of the period, in order", V, 0, "  ", L{"BRUNO", "CARLA"}},
        {"emission dates, none without emission date", DataArquivo::Emissao, 0, "",
         L{"BRUNO", "ANA"}},
        {"bank contains, any case", V, 3, "brad", L{"CARLA"}},
        {"value as shown", V, 0, "50.00", L{"BRUNO"}},
        {"value typed with its point", V, 0, "1234.5", L{"CARLA"}},
        {"number as shown", V, 4, "12", L{"BRUNO"}},
        {"payee", V, 1, "arl", L{"CARLA"}},
        {"nothing found", V, 6, "NINGUEM", L{}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        EXPECT_EQ(nomes(c.data, c.campo, c.texto), c.nomes);
    }

    FiltroArquivo todos;
    todos.de = QDate(1998, 1, 1);
    todos.ate = QDate(2026, 12, 31);
    const std::vector<QStringList> linhas = listarArquivo(cheque, todos);
    // Fatal, since front() and back() on an empty vector are undefined.
    ASSERT_EQ(linhas.size(), 4u);
    // An absent emission date is shown as an empty cell, and an unnumbered cheque shows "0". The
    // first and last rows also fix the order by due date.
    EXPECT_EQ(linhas.front(), (QStringList{"", "01/12/1998", "9.00", "ITAU", "0", "DIEGO",
                                           "ALUGUEL", "MARIA", "CAIXA 1"}));
    EXPECT_EQ(linhas.back(), (QStringList{"01/03/2026", "15/03/2026", "150.00", "BRADESCO", "312",
                                          "ANA", "ALUGUEL", "MARIA", "CAIXA 1"}));
}

TEST_F(ChequesImpressos, ArchivePeriodIsReadThroughItsDateIndex) {
    const struct {
        DataArquivo data;
        const char* indice;
    } casos[] = {
        {DataArquivo::Vencimento, "ARQUIVODECHEQUES_VENCIMENTO"},
        {DataArquivo::Emissao, "ARQUIVODECHEQUES_EMISSAO"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.indice);
        // The period is bound as ISO text, whose alphabetical order is also date order, so an
        // index on the column can serve the range.
        const PlanoConsulta plano = cheque.plano(
            consultaArquivo(c.data), {QStringLiteral("1999-01-01"), QStringLiteral("2026-03-10")});
        EXPECT_TRUE(plano.indices.contains(QLatin1String(c.indice))) << plano.texto.toStdString();
        // Naming the index is not enough: the plan must also be free of table scans.
        EXPECT_TRUE(plano.varreduras.isEmpty()) << plano.texto.toStdString();
    }
}

} // namespace
} // namespace kv::test
