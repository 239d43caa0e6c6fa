#include "platform/db.h"
#include "platform/files.h"
#include "platform/grid.h"
#include "pos/FASTREL.h"
#include "pos/janelas_pos.h"
#include "pos/nn.h"
#include "pos/relatorio_rapido.h"
#include "pos/troca_externa.h"
#include "startup/app.h"
#include "startup/loja_janelas.h"
#include "support/arquivos_teste.h"
#include "support/banco_teste.h"
#include "support/logs_teste.h"
#include "support/operador.h"
#include "support/pdf_texto.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace kv::test {
namespace {

// ---- nn: the external import -------------------------------------------------------------

// A store that already sells 789100020020, and another system's database beside it.
class ImportacaoExternaTeste : public LojaJanelas {
protected:
    // The base store has to exist first, since the schema and the window registration both work on
    // its app. The source file is built last, in the program folder, and its path is kept in
    // `origem` for the tests.
    void SetUp() override {
        LojaJanelas::SetUp();
        criarEsquemaTrocaExterna(app().mercado());
        registrarJanelasPos(app(), processos);
        // Columns left out here stay visible as gaps in `antes`, so an import that touched this
        // row would show up. The stored 10000 stands for 1.00, on the same scale that turns 39.9
        // into 399000.
        app().mercado().exec(
            "INSERT INTO PRODUTOS (COD_PRODUTO, DIGITO, DESCRICAO, PRECOVENDA, METODO) "
            "VALUES ('789100020020', '0', 'ANTIGO', 10000, 2)");
        origem = store.programFolder() + "/externo.db";
        // The handle is local to SetUp, so the source is no longer held here when a test imports
        // from it.
        Database fonte;
        ASSERT_TRUE(fonte.open(origem, Database::Open::Create));
        fonte.exec("CREATE TABLE produtoS_st (CODBARRA TEXT, DESCRICAO TEXT, UNIDADEVENDA TEXT, "
                   "GRUPO TEXT, PERCENTUAL REAL, PRECOVENDA REAL, NCM TEXT, CEST TEXT, CFOP TEXT, "
                   "ICMS REAL, IPI REAL, ALIQ_PIS REAL, ALIQ_COFINS REAL, CST TEXT)");
        // The six rows split into three to add, two whose code is already known and one without a
        // code. Changing a row means changing the counts and `depois` too.
        const QVariantList linhas[] = {
            // new, 13 characters: code and check digit as they stand
            {"7891000100103", "ARROZ TIPO 1 PACOTE 5 KG", "01", "0012", 30.5, 12.5, "10063021", "",
             "5102", 18, 0, 1.65, 7.6, "500"},
            // already sold: left as it is
            {"7891000200200", "NOVO NOME", "01", "0012", 10, 1, "", "", "", 0, 0, 0, 0, "000"},
            // short: zero-filled to 12 with its check digit
            {"1234", "QUEIJO MINAS", "02", "0405", 25, 39.9, "04069000", "1702000", "5405", 7, 0, 0,
             0, "060"},
            // numbers kept as text, with a decimal comma
            {"7891000300307", "PAO FRANCES", "01", "0033", "20,5", "1,99", "", "", "", "12", 0, 0,
             0, ""},
            // the first one again
            {"7891000100103", "REPETIDO", "01", "0012", 1, 1, "", "", "", 0, 0, 0, 0, ""},
            // no code
            {"", "SEM CODIGO", "01", "0012", 1, 1, "", "", "", 0, 0, 0, 0, ""},
        };
        for (const QVariantList& l : linhas)
            fonte.exec("INSERT INTO produtoS_st VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                       l);
    }

    // Gives one string per product, fields joined by '|', in code order so that the list can be
    // compared by position. A null and an empty text look the same in it.
    QStringList produtos() {
        QStringList l;
        QSqlQuery q = app().mercado().query(
            "SELECT COD_PRODUTO, DIGITO, CODIGO_BARRAS, DESCRICAO, DESCRICAOABREVIADA, UNIDADE, "
            "GRUPO, PERCENTUALLUCRO, PRECOVENDA, NCM, CEST, CFOP, ALIQ_NAC, IPI, PIS, COFINS, "
            "CST, SITUACAOTRIBUTARIA, METODO, ETIQUETAS, IMPRESSO, ESTOQUEATUAL "
            "FROM PRODUTOS ORDER BY COD_PRODUTO");
        while (q.next()) {
            QStringList c;
            // The column count comes from the query, so a field added to the SELECT appears in the
            // strings at once, and `antes` and `depois` must gain it in the same place.
            for (int i = 0; i < q.record().count(); ++i)
                c << (q.value(i).isNull() ? QString() : q.value(i).toString());
            l << c.join('|');
        }
        return l;
    }

    // Returns null when the window did not load or has another type, so callers assert the pointer
    // before using it.
    nn* abrir() {
        app().windows().show("nn");
        auto* w = qobject_cast<nn*>(app().windows().loaded("nn"));
        if (w) abrirJanela(w);
        return w;
    }

    QString origem;
    const QStringList antes{"789100020020|0||ANTIGO|||||10000||||||||||2|||"};
    // Expected rows, in code order. "1234" is padded to 000000001234; its weighted sum 1 + 2*3 + 3
    // + 4*3 = 22 gives check digit 8, while the barcode column keeps "1234". Prices and the ICMS
    // rate are stored times 10000: 12.5 becomes 125000 and 18 becomes 180000. Groups keep two
    // digits (0405 to 05), units 01 and 02 become UN and KG, and the short description is cut at
    // 20 characters, trailing space included.
    const QStringList depois{
        "000000001234|8|1234|QUEIJO MINAS|QUEIJO MINAS|KG|05|25|399000|04069000|1702000|5405|"
        "70000|0|0|0|060|1|1|1|0|0",
        "789100010010|3|7891000100103|ARROZ TIPO 1 PACOTE 5 KG|ARROZ TIPO 1 PACOTE |UN|12|30.5|"
        "125000|10063021||5102|180000|0|1.65|7.6|500|5|1|1|0|0",
        antes.at(0),
        "789100030030|7|7891000300307|PAO FRANCES|PAO FRANCES|UN|33|20.5|19900||||120000|0|0|0|"
        "|1|1|1|0|0"};
};

// The two existing codes are the product already sold and the second 7891000100103, which counts
// as existing because the first one was added moments before. Its text REPETIDO must not replace
// the first description.
TEST_F(ImportacaoExternaTeste, OnlyTheNewCodesAreAddedWithTheirFieldsMapped) {
    const ResultadoImportacaoExterna r = OrigemExterna(origem).importar(app().mercado());
    EXPECT_EQ(r.importados, 3);
    EXPECT_EQ(r.existentes, 2);
    EXPECT_EQ(r.sem_codigo, 1);
    EXPECT_EQ(produtos(), depois) << produtos().join('\n').toStdString();
    // Once more: everything is there already.
    EXPECT_EQ(OrigemExterna(origem).importar(app().mercado()).importados, 0);
    // Comparing the rows again shows that the second run also left existing fields alone, which a
    // count of zero would not prove.
    EXPECT_EQ(produtos(), depois);
}

// The source has no cost: the new products get 0 where the table holds numbers, as the record
// stores them, so that the price import and the batch tabs, which compare stored prices, read
// them as every other product.
TEST_F(ImportacaoExternaTeste, NewProductsHoldZeroWhereTheTableExpectsANumber) {
    // The query counts rows where all four columns equal 0. A null is not equal to 0 in SQL, so a
    // column left null would bring the count below 3.
    OrigemExterna(origem).importar(app().mercado());
    EXPECT_EQ(app()
                  .mercado()
                  .scalar("SELECT COUNT(*) FROM PRODUTOS WHERE COD_PRODUTO <> '789100020020' AND "
                          "PRECOCOMPRA = 0 AND ESTOQUEMINIMO = 0 AND PROMOCAOATIVA = 0 AND "
                          "USA_COMPOSICAO = 0")
                  .toInt(),
              3);
}

// Start-up adds the import's columns to both product tables, once: a deactivation copies a
// product column by position.
TEST_F(ImportacaoExternaTeste, BothProductTablesGetTheImportColumns) {
    // SetUp has already created the schema, so this is the second call, and it must not add the
    // columns again.
    criarEsquemaTrocaExterna(app().mercado());
    const QStringList produtos = app().mercado().columns("PRODUTOS");
    EXPECT_EQ(app().mercado().columns("PRODUTOS_INATIVOS"), produtos);
    // The two columns must come last, in this order. Names are compared in upper case, so their
    // case in the table does not matter.
    EXPECT_EQ(produtos.mid(produtos.size() - 2).join(',').toUpper(), "CODIGO_BARRAS,CST");
}

// The refused code is the third source row, behind a new product that would be accepted. Finding
// `antes` unchanged therefore shows that the earlier insert was undone, not merely that the import
// stopped.
TEST_F(ImportacaoExternaTeste, AFailureHalfWayKeepsNothing) {
    recusar(app().mercado(), "PRODUTOS", "INSERT", "disco cheio",
            "NEW.COD_PRODUTO = '000000001234'");
    OrigemExterna fonte(origem);
    EXPECT_THROW(fonte.importar(app().mercado()), DbError);
    // The refusal is lifted before the table is compared, so the block does not outlast the
    // failure it was set up for.
    permitir(app().mercado(), "PRODUTOS");
    EXPECT_EQ(produtos(), antes);
}

// The operator's path: the window opened by its name, the path typed, "Importar".
TEST_F(ImportacaoExternaTeste, OperatorTypesThePathAndImports) {
    nn* w = abrir();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), "Importador de dados externos");
    digitarNaCaixa(w->Text1, origem);
    clicar(w, "Importar");
    // Both messages are expected in this order and with no other between them, as the whole list
    // of texts is compared.
    EXPECT_EQ(store.dialogs().texts(), (QStringList{"Importação iniciada! Por favor aguarde...",
                                                    "Fim da importação, Produtos importados"}));
    // Success uses the title "AVISO" in capitals, while the refusals in the next test use "Aviso";
    // the comparison is case sensitive.
    EXPECT_EQ(store.dialogs().messages.last().title, "AVISO");
    EXPECT_EQ(produtos(), depois);
}

TEST_F(ImportacaoExternaTeste, ABadPathOrASourceWithoutTheTableImportsNothing) {
    // This file is a real database with a table of another name, so opening it is not enough: the
    // import has to notice that produtoS_st is absent. The inner block ends the handle before the
    // window uses the file.
    const QString semTabela = store.programFolder() + "/vazio.db";
    {
        Database vazio;
        ASSERT_TRUE(vazio.open(semTabela, Database::Open::Create));
        vazio.exec("CREATE TABLE outra (X TEXT)");
    }
    const QString texto = store.programFolder() + "/texto.db";
    {
        QFile f(texto);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("nenhum banco de dados aqui\n");
    }
    const QString naoEncontrado = "Banco de dados não encontrado, digite um caminho valido!";
    // Empty text and blanks ask for a path. The other four, whether missing, a folder, a database
    // without the table or plain text, share one message.
    struct Caso {
        QString digitado;
        QString mensagem;
    } casos[] = {
        {"", "Informe o caminho do banco!"},
        {"   ", "Informe o caminho do banco!"},
        {store.programFolder() + "/nao_existe.db", naoEncontrado},
        {store.programFolder(), naoEncontrado}, // a folder
        {semTabela, naoEncontrado},
        {texto, naoEncontrado},
    };
    nn* w = abrir();
    ASSERT_TRUE(w);
    // One window serves all the cases, so the dialogs are cleared each time; otherwise a message
    // from the previous case could satisfy the check.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.digitado.toStdString());
        store.dialogs().clear();
        digitarNaCaixa(w->Text1, c.digitado);
        clicar(w, "Importar");
        // This has to stop the test when there is no message, because last() on an empty list is
        // undefined.
        ASSERT_FALSE(store.dialogs().messages.isEmpty());
        EXPECT_EQ(store.dialogs().messages.last().text, c.mensagem);
        EXPECT_EQ(store.dialogs().messages.last().title, "Aviso");
        EXPECT_FALSE(store.dialogs().shown("Fim da importação, Produtos importados"));
    }
    // Checked once after the six attempts, so a product added by any of them would show here.
    EXPECT_EQ(produtos(), antes);
}

// ---- FASTREL: the quick report -----------------------------------------------------------

const QString kStandin = QStringLiteral("vbdcom3-standin");

// A store whose month file holds a day of checkouts 1 and 3 (and checkout 1's day before), the
// suite installed on drive D: as CONFIG.QRV says, and VBDCOM3 in its place.
class RelatorioRapidoTeste : public LojaJanelas {
protected:
    // The program's runner here: VBDCOM3's stand-in runs, as the reading waits for its answer;
    // anything else (the printout's batch file) is only recorded in `processos`.
    class ComVbdcom3 final : public ProcessRunner {
    public:
        // Keeps a reference, so the recorder given here must outlive this runner.
        explicit ComVbdcom3(RecordingRunner& gravados) : gravados_(gravados) {}
        bool startDetached(const QString& programa, const QStringList& args, const QString& pasta,
                           QString* erro) override {
            // Compares the file name without its folder, so the program is recognised wherever the
            // window looks for it. A renamed program would be recorded and never run, and the
            // reading would wait until its limit.
            if (QFileInfo(programa).fileName() == QLatin1String("VBDCOM3"))
                return sistema_.startDetached(programa, args, pasta, erro);
            return gravados_.startDetached(programa, args, pasta, erro);
        }
        bool openFile(const QString& caminho, QString* erro) override {
            return gravados_.openFile(caminho, erro);
        }

    private:
        SystemProcessRunner sistema_;
        RecordingRunner& gravados_;
    };

    void SetUp() override {
        LojaJanelas::SetUp();
        criarEsquemaTrocaExterna(app().mercado());
        registrarJanelasPos(app(), comVbdcom3_);
        const QDate hoje(2026, 3, 10);
        const QDate ontem(2026, 3, 9);
        // Coupon 101 has three sales and one row of -2 that takes the last of them back.
        // Yesterday's 99 is there to be left out: it would change the totals of checkout 1 if the
        // reading ignored the day.
        gravarLogs(store.data("0326.MDB"),
                   {linha(1, hoje, "08:10:00", 101, 5), linha(1, hoje, "08:10:30", 101, 7.25),
                    linha(1, hoje, "08:11:00", 101, 2), linha(1, hoje, "08:11:05", 101, -2),
                    linha(1, hoje, "09:00:00", 102, 10), linha(3, hoje, "10:00:00", 301, 3.5),
                    linha(1, ontem, "10:00:00", 90, 99)});
        // QFile does not create missing folders, so both must exist before the settings file and
        // the script are written.
        QDir().mkpath(store.driveC() + "/TVL");
        QDir().mkpath(store.driveC() + "/TORVALE/DADOS");
        configQrv("00000000010000009600D         ");
        vbdcom3(QStringLiteral("exec '%1/%2' --loja '%3'")
                    .arg(QCoreApplication::applicationDirPath(), kStandin, store.programFolder()));
    }
    // The window was registered with `comVbdcom3_`, a member of this fixture, so it is unloaded
    // while that runner still exists.
    void TearDown() override { app().windows().unload("FASTREL"); }

    ComVbdcom3 comVbdcom3_{processos};

    static LinhaLog linha(int maquina, const QDate& dia, const QString& hora, int cupom,
                          double total) {
        LinhaLog l;
        l.maquina = maquina;
        l.data = dia;
        l.hora = hora;
        l.cupom = cupom;
        l.codigo = "789100010010";
        // A negative total makes a row of quantity -1, so a return lowers the item count as well
        // as the money.
        l.quantidade = total < 0 ? -1 : 1;
        // The amount passes through text, and QString::number keeps six significant digits by
        // default: 7.25 arrives whole, but a longer total would be rounded.
        l.total = Money::readNumber(QString::number(total));
        l.preco = l.total;
        return l;
    }
    // A failed ASSERT here leaves this helper, not the test that called it.
    void configQrv(const QByteArray& registros) {
        QFile f(store.driveC() + "/TVL/CONFIG.QRV");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(registros);
    }
    // The program the window starts: a script in the suite's folder.
    void vbdcom3(const QString& corpo) {
        const QString caminho = store.driveC() + "/TORVALE/VBDCOM3";
        QFile f(caminho);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(("#!/bin/sh\n" + corpo + "\n").toUtf8());
        // Closed before the script can be started: buffered text must reach the disk, and a file
        // still open for writing may be refused execution.
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    FASTREL* abrir() {
        app().windows().show("FASTREL");
        auto* w = qobject_cast<FASTREL*>(app().windows().loaded("FASTREL"));
        if (w) {
            // The limit is in milliseconds. Fifteen seconds leaves room for a slow machine; tests
            // about silence lower it afterwards.
            w->setLimiteEspera(15000);
            abrirJanela(w);
        }
        return w;
    }
    // Grid rows and columns count from 1, and a grid without rows gives an empty list.
    static QStringList linhas(const Grid& g) {
        QStringList l;
        for (int r = 1; r <= g.maxRows(); ++r) {
            QStringList c;
            for (int col = 1; col <= g.maxCols(); ++col)
                c << g.text(r, col);
            l << c.join('|');
        }
        return l;
    }
    // The checkouts marked in FASTRELMAQUINAS.
    QStringList marcasGravadas() {
        return app().mercado().textos(
            "SELECT SEQUENCIA FROM FASTRELMAQUINAS WHERE MAQUINA = '1' ORDER BY SEQUENCIA");
    }
};

TEST(ComandoLeitura, TheCommandAndTheAnswerReadBackAsWritten) {
    const QDate dia(2026, 3, 10);
    const QStringList comando = comandoLeitura(7, dia);
    // The checkout is padded to three digits and the day written as ddMMyyyy, so 7 on 10 March
    // 2026 gives 007;10032026.
    EXPECT_EQ(comando, (QStringList{"39", "007;10032026"}));
    const std::optional<PedidoLeitura> p = lerComandoLeitura(comando);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->maquina, 7);
    EXPECT_EQ(p->dia, dia);
    // Each bad command breaks one rule: another code on the first line, a number without padding,
    // 31 February, and a missing second line.
    for (const QStringList& ruim :
         {QStringList{"38", "007;10032026"}, QStringList{"39", "7;10032026"},
          QStringList{"39", "007;31022026"}, QStringList{"39"}})
        EXPECT_FALSE(lerComandoLeitura(ruim)) << ruim.join('|').toStdString();

    // The echoed command alone, or with a progress line, still means the reading is under way.
    EXPECT_FALSE(leituraConcluida({"39"}));
    EXPECT_FALSE(leituraConcluida({"39", "LENDO 0"}));
    EXPECT_TRUE(leituraConcluida(statusConcluido()));

    const VendaRapida v{101, "08:10:00", 3, Money::fromCents(1225)};
    QString erro;
    // The empty last line must be skipped, not read as a sale or reported as an error.
    const auto lidas = lerResposta({linhaResposta(v), ""}, &erro);
    ASSERT_TRUE(lidas);
    ASSERT_EQ(lidas->size(), 1);
    EXPECT_EQ(lidas->at(0).cupom, 101);
    EXPECT_EQ(lidas->at(0).total, Money::fromCents(1225));
    // The time lacks its seconds. One malformed line rejects the answer, and that line comes back
    // in `erro`.
    EXPECT_FALSE(lerResposta({"101;08:10;3;12.25"}, &erro));
    EXPECT_EQ(erro, "101;08:10;3;12.25");
}

TEST_F(RelatorioRapidoTeste, WithoutTheSettingsFileTheProgramEnds) {
    // SetUp wrote the file, so it must go before the window opens and looks for it.
    QFile::remove(store.driveC() + "/TVL/CONFIG.QRV");
    FASTREL* w = abrir();
    ASSERT_TRUE(w);
    ASSERT_EQ(store.dialogs().messages.size(), 1);
    EXPECT_EQ(store.dialogs().messages.at(0).text.toStdString(),
              "ATENÇÃO, DEVE SER ACIONADO O EXPORTADOR PARA A CONFIGURAÇÃO DA COMUNICAÇÃO DAS "
              "MÁQUINAS.");
    EXPECT_EQ(store.dialogs().messages.at(0).title, "PELLARO SISTEMAS");
    // The end is asked of the program's event loop, which a test does not run.
    QCoreApplication::processEvents();
}

// The operator's path: the window opened by its name, two checkouts ticked, the reading.
TEST_F(RelatorioRapidoTeste, OperatorTicksCheckoutsAndReadsTheirDay) {
    FASTREL* w = abrir();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), "Relatório rápido");
    EXPECT_EQ(app().state.raiz_instalacao, "D:\\");
    EXPECT_EQ(w->grid_maquinas->maxRows(), 50);
    EXPECT_EQ(w->grid_maquinas->text(3, 2), "Máquina 03");

    // With nothing ticked the click must end in the warning.
    clicar(w, "&Ler o movimento agora");
    EXPECT_EQ(store.dialogs().texts(),
              QStringList{"PRECISO AO QUE SELECIONE PELO MENOS UMA MÁQUINA..."});

    clicarCelula(w->grid_maquinas, 1, 1);
    clicarCelula(w->grid_maquinas, 3, 1);
    // The marks are in the table as soon as the cells are clicked, before any reading starts.
    EXPECT_EQ(marcasGravadas(), (QStringList{"1", "3"}));
    store.dialogs().clear();
    clicar(w, "&Ler o movimento agora");
    EXPECT_TRUE(store.dialogs().messages.isEmpty())
        << store.dialogs().texts().join(';').toStdString();
    EXPECT_EQ(w->windowTitle(), "Relatório rápido em 10/03/2026 09:30:00");
    // Coupon 101 adds up as 5 + 7.25 + 2 - 2 = 12.25 with 3 - 1 = 2 items, under the time of its
    // first row. Coupon 90 of the day before is absent.
    EXPECT_EQ(
        linhas(*w->grid_vendas),
        (QStringList{"1|101|08:10:00|2|12.25", "1|102|09:00:00|1|10.00", "3|301|10:00:00|1|3.50"}));
    // The columns are checkout, customers, items and total. Checkout 1 has 2 coupons, 2 + 1 = 3
    // items and 12.25 + 10 = 22.25; the TT: row adds checkout 3 to reach 25.75.
    EXPECT_EQ(linhas(*w->grid_totais), (QStringList{"1|2|3|22.25", "3|1|1|3.50", "TT:|3|4|25.75"}));
    // The marks stay for the next time the window opens.
    app().windows().unload("FASTREL");
    // The old pointer is not usable after the unload, so `w` is taken again from the new window.
    w = abrir();
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->grid_maquinas->isChecked(1, 1));
    EXPECT_FALSE(w->grid_maquinas->isChecked(2, 1));
    EXPECT_TRUE(w->grid_maquinas->isChecked(3, 1));

    clicar(w, "&Nenhuma");
    EXPECT_EQ(marcasGravadas(), QStringList{});
    EXPECT_FALSE(w->grid_maquinas->isChecked(1, 1));
    clicar(w, "&Todas");
    EXPECT_EQ(marcasGravadas().size(), 50);
    EXPECT_TRUE(w->grid_maquinas->isChecked(50, 1));
}

TEST_F(RelatorioRapidoTeste, ASilentProgramEndsTheReadingWithItsMessage) {
    FASTREL* w = abrir();
    ASSERT_TRUE(w);
    clicarCelula(w->grid_maquinas, 1, 1);
    clicarCelula(w->grid_maquinas, 3, 1);
    clicar(w, "&Ler o movimento agora");
    // Two checkouts and the TT: row. This proves the first reading left an answer behind, without
    // which the silent case below would test nothing.
    ASSERT_EQ(w->grid_totais->maxRows(), 3);
    // Silent now: the answer of the reading before must not pass for this one's.
    vbdcom3("exit 0");
    w->setLimiteEspera(300);
    clicar(w, "&Ler o movimento agora");
    // The earlier reading raised no message, so the single one here belongs to the silent program.
    // Checkout 3 is ticked too but adds none, as the reading stops at the first failure.
    ASSERT_EQ(store.dialogs().messages.size(), 1);
    // The limit of 300 ms is shown as 1 s, not as 0.
    EXPECT_EQ(store.dialogs().messages.at(0).text,
              "A máquina 1 não respondeu a tempo (limite de 1 s). Leitura interrompida.");
    // The rows of the first reading are gone as well, and the totals keep just a TT: row of zeros.
    EXPECT_EQ(linhas(*w->grid_vendas), QStringList{});
    EXPECT_EQ(linhas(*w->grid_totais), QStringList{"TT:|0|0|0.00"});

    // A program that is not there says so at once.
    QFile::remove(store.driveC() + "/TORVALE/VBDCOM3");
    store.dialogs().clear();
    clicar(w, "&Ler o movimento agora");
    ASSERT_EQ(store.dialogs().messages.size(), 1);
    // Just the beginning is compared, since the rest of the text describes the failure to start.
    EXPECT_TRUE(store.dialogs().messages.at(0).text.startsWith("Ocorreu o erro: "));
}

// Item 51 "S" prints the totals on the matrix printer, any other value as a grid printout; "&Sair"
// goes back to the stock window.
TEST_F(RelatorioRapidoTeste, TheTotalsPrintAndSairGoesBackToTheStockWindow) {
    // Registered before "&Sair" is clicked, so that going back has a window to open and leaves its
    // name in `abertas`.
    registrarFalsa("Estoque");
    item(51, "S");
    FASTREL* w = abrir();
    ASSERT_TRUE(w);
    clicarCelula(w->grid_maquinas, 1, 1);
    clicar(w, "&Ler o movimento agora");
    clicar(w, "&Imprimir");
    EXPECT_TRUE(store.dialogs().messages.isEmpty())
        << store.dialogs().texts().join(';').toStdString();
    // The reading also started a program, but that one ran for real and was not recorded, so the
    // single run here comes from the printing.
    ASSERT_EQ(processos.runs.size(), 1);
    const QStringList impresso =
        QString::fromLatin1(conteudoArquivo(store.driveC() + "/TVL/IMPRESSO.TXT")).split("\r\n");
    ASSERT_GE(impresso.size(), 6);
    // The matrix text drops the accents that the window title and the PDF keep.
    EXPECT_EQ(impresso.at(0), "10/03/2026 - Relatorio rapido em 10/03/2026 09:30:00");
    EXPECT_EQ(impresso.at(2), "Maq   Clientes      Itens      Total ");
    EXPECT_EQ(impresso.at(4), "  1          2          3      22.25");
    // One checkout is ticked, so the TT: line repeats its figures.
    EXPECT_EQ(impresso.at(5), "TT:          2          3      22.25");

    // Changed while the window is open: the setting must be read at each print, not once at
    // opening.
    item(51, "N");
    const QString pdf = store.programFolder() + "/rapido.pdf";
    w->setDestinoImpressao(pdf);
    clicar(w, "&Imprimir");
    EXPECT_TRUE(store.dialogs().messages.isEmpty())
        << store.dialogs().texts().join(';').toStdString();
    const QString texto = textoDoPdf(pdf);
    EXPECT_TRUE(texto.contains("MERCADO DO TESTE")) << texto.toStdString();
    EXPECT_TRUE(texto.contains("Relatório rápido em 10/03/2026 09:30:00")) << texto.toStdString();
    // The gaps between columns may come out of the PDF with different widths, so the pattern
    // accepts any run of spaces.
    EXPECT_TRUE(texto.contains(QRegularExpression("TT:\\s+2\\s+3\\s+22.25")))
        << texto.toStdString();

    clicar(w, "&Sair");
    // Deferred deletions wait for an event loop, which the test does not run, so they are
    // delivered by hand before checking that the window is gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(app().windows().loaded("FASTREL"), nullptr);
    EXPECT_EQ(abertas, QStringList{"Estoque"});
}

} // namespace
} // namespace kv::test
