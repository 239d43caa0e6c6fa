#include "common/conflito.h"
#include "labels/TERMICA.h"
#include "labels/layouts_termica.h"
#include "labels/rodada_etiquetas.h"
#include "labels/schema.h"
#include "platform/grid.h"
#include "platform/ini.h"
#include "platform/printers.h"

#include "common/recording_runner.h"
#include "labels/etiquetas_fixture.h"
#include "startup/Estoque.h"
#include "support/arquivos_teste.h"
#include "support/operador.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

using namespace kv;
using kv::test::conteudoArquivo;
using kv::test::EtiquetasFixture;
using kv::test::TestStore;

namespace {

const QString kArquivoDad = QStringLiteral("C:\\TVL\\TERMICA.DAD");
constexpr TabelaTermica kTabelas[] = {TabelaTermica::TSC, TabelaTermica::Datamax};

QStringList maiusculas(const QStringList& nomes) {
    QStringList m;
    for (const QString& n : nomes)
        m << n.toUpper();
    return m;
}

// A layout whose every field differs from the factory one.
LayoutTermica layoutProprio(int porta) {
    LayoutTermica l;
    l.porta = porta;
    for (int n = 1; n <= kCamposTextoTermica; ++n)
        l.campos << QStringLiteral("%1").arg(300 + n);
    l.campos[0] = QStringLiteral("Promoção da SEMANA ");
    l.orientacao = 1;
    return l;
}

class TermicaEsquemaTest : public ::testing::Test {
protected:
    void SetUp() override {
        QString erro;
        ASSERT_TRUE(abrirTermica(db, store.app().paths(), &erro)) << erro.toStdString();
    }
    int contar(const QString& sql) { return db.scalar(sql).toInt(); }

    TestStore store;
    Database db;
};

TEST_F(TermicaEsquemaTest, ANewDatabaseHoldsTheFourTablesEachWithItsFactoryRow) {
    const QStringList tabelas = maiusculas(db.tables());
    for (const char* t : {"TERMICA1", "TERMICA2", "TERMICA1_PADRAO", "TERMICA2_PADRAO"})
        EXPECT_TRUE(tabelas.contains(QString::fromLatin1(t))) << t;
    for (const TabelaTermica t : kTabelas) {
        for (const CopiaTermica c : {CopiaTermica::EmUso, CopiaTermica::Padrao}) {
            const QString nome = tabelaTermica(t, c);
            SCOPED_TRACE(nome.toStdString());
            // Field 0 the port, field 19 orientacao, by position.
            const QStringList colunas = maiusculas(db.columns(nome));
            ASSERT_GE(colunas.size(), 20);
            EXPECT_EQ(colunas[0], QStringLiteral("PORTA"));
            EXPECT_EQ(colunas[19], QStringLiteral("ORIENTACAO"));
            EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(nome)), 1);
            // An empty field of the factory row is left empty.
            EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE PRIMEIRA_LINHA IS NULL")
                                 .arg(nome)),
                      1);
            EXPECT_EQ(lerLayout(db, t, c), layoutDeFabrica(t));
        }
        EXPECT_EQ(nomesCamposTermica(t).size(), kCamposTextoTermica + 1);
        EXPECT_EQ(nomesCamposTermica(t).constLast(), QStringLiteral("orientacao"));
    }
    EXPECT_TRUE(descricaoDatamaxValida(layoutDeFabrica(TabelaTermica::Datamax)));
}

TEST_F(TermicaEsquemaTest, MakingTheSchemaAgainOnlyFillsTablesThatHaveNoRow) {
    gravarLayout(db, TabelaTermica::TSC, layoutProprio(1));
    db.exec(QStringLiteral("DELETE FROM TERMICA2_PADRAO"));
    criarEsquemaTermica(db);
    Database outra;
    QString erro;
    ASSERT_TRUE(abrirTermica(outra, store.app().paths(), &erro)) << erro.toStdString();
    EXPECT_EQ(lerLayout(outra, TabelaTermica::TSC), layoutProprio(1));
    EXPECT_EQ(lerPadrao(outra, TabelaTermica::TSC), layoutDeFabrica(TabelaTermica::TSC));
    EXPECT_EQ(lerPadrao(outra, TabelaTermica::Datamax), layoutDeFabrica(TabelaTermica::Datamax));
    for (const char* t : {"TERMICA1", "TERMICA2", "TERMICA1_PADRAO", "TERMICA2_PADRAO"})
        EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QString::fromLatin1(t))), 1)
            << t;
}

TEST_F(TermicaEsquemaTest, SavingRewritesTheFirstRowOrAddsItToAnEmptyTable) {
    struct Caso {
        TabelaTermica tabela;
        int linhasAntes; // 0: empty table; 2: a second row after the factory one
    };
    const Caso casos[] = {{TabelaTermica::TSC, 0},
                          {TabelaTermica::TSC, 1},
                          {TabelaTermica::Datamax, 2},
                          {TabelaTermica::Datamax, 0}};
    for (const Caso& c : casos) {
        const QString nome = tabelaTermica(c.tabela, CopiaTermica::EmUso);
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(nome).arg(c.linhasAntes).toStdString());
        db.exec(QStringLiteral("DELETE FROM %1").arg(nome));
        if (c.linhasAntes > 0) gravarLayout(db, c.tabela, layoutDeFabrica(c.tabela));
        if (c.linhasAntes > 1)
            db.exec(QStringLiteral("INSERT INTO %1 (PORTA, PRIMEIRA_LINHA) VALUES (5, 'SEGUNDA')")
                        .arg(nome));
        if (c.linhasAntes == 0) {
            // No row: every field empty, the first port.
            const LayoutTermica vazio = lerLayout(db, c.tabela);
            EXPECT_EQ(vazio.porta, 0);
            EXPECT_EQ(vazio.orientacao, 0);
            EXPECT_EQ(vazio.campos, QStringList(kCamposTextoTermica, QString()));
        }
        LayoutTermica novo = layoutProprio(3);
        novo.campos[4] = QString(); // an empty field stays empty
        gravarLayout(db, c.tabela, novo);
        EXPECT_EQ(lerLayout(db, c.tabela), novo);
        EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(nome)),
                  std::max(c.linhasAntes, 1));
        EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE PRIMEIRA_LINHA = 'SEGUNDA' "
                                        "AND PORTA = 5")
                             .arg(nome)),
                  c.linhasAntes > 1 ? 1 : 0);
        EXPECT_EQ(lerPadrao(db, c.tabela), layoutDeFabrica(c.tabela));
    }
}

TEST(TermicaLayoutTest, TheDatamaxDescriptionMustStartAtRow200OrAbove) {
    const struct {
        const char* campo10;
        bool valida;
    } casos[] = {{"200", true},  {" 750 ", true}, {"199", false},  {"150", false},  {"-300", false},
                 {"abc", false}, {"", false},     {"250X", false}, {"2.5e2", false}};
    for (const auto& c : casos) {
        LayoutTermica l = layoutDeFabrica(TabelaTermica::Datamax);
        l.campos[9] = QString::fromLatin1(c.campo10);
        EXPECT_EQ(descricaoDatamaxValida(l), c.valida) << c.campo10;
    }
}

// The printer set-up window over an empty store, with the two printers of EtiquetasFixture.
class TermicaJanelaTest : public EtiquetasFixture {
protected:
    void SetUp() override {
        EtiquetasFixture::SetUp();
        if (HasFatalFailure()) return;
        item(29, QStringLiteral("C:\\ 2"));
        app().windows().add(QStringLiteral("TERMICA"), [this] { return new TERMICA(app()); });
        app().windows().add(QStringLiteral("Estoque"), [] { return new QWidget; });
        QString erro;
        ASSERT_TRUE(abrirTermica(termica, app().paths(), &erro)) << erro.toStdString();
    }
    void TearDown() override {
        app().windows().unload(QStringLiteral("TERMICA"));
        app().windows().unload(QStringLiteral("Estoque"));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    TERMICA* carregada() { return qobject_cast<TERMICA*>(app().windows().loaded("TERMICA")); }
    TERMICA* abrir() {
        app().windows().show(QStringLiteral("TERMICA"));
        return carregada();
    }
    bool estoqueVisivel() {
        QWidget* e = app().windows().loaded(QStringLiteral("Estoque"));
        return e && e->isVisible();
    }
    QString dad() { return app().paths().resolve(kArquivoDad); }
    QByteArray conteudoDad() { return conteudoArquivo(dad(), "(nenhum)"); }
    static QStringList coluna2(const Grid* g) {
        QStringList valores;
        for (int r = 1; r <= g->maxRows(); ++r)
            valores << g->text(r, 2);
        return valores;
    }
    // The grid's values as a layout shows them: fields 1 to 18, then orientacao.
    static QStringList valores(const LayoutTermica& l) {
        return l.campos + QStringList{QString::number(l.orientacao)};
    }

    Database termica;
};

TEST_F(TermicaJanelaTest, ActivationShowsTheTabOfThePrinterKind) {
    const QStringList impressoras{QStringLiteral("(sem impressora)"),
                                  QStringLiteral("Laser Escritorio ON ipp://escritorio/laser"),
                                  QStringLiteral("Argox OS-214 ON usb://Argox/OS-214")};
    const struct {
        const char* item29;
        int abaAntes;       // SSTab1 before the window is shown; SSTab2 is on "Argox/Eltron"
        const char* aba;    // SSTab1 after
        const char* driver; // SSTab2 after
        bool lista;         // the Windows printers are listed
    } casos[] = {
        {"C:\\ 3", 0, "&TSC245", "Argox/Eltron", false},
        {"C:\\ 2", 2, "&Impressoras", "Driver do Windows", true},
        {"C:\\ 4", 0, "&Datamax/Argox", "Argox/Eltron", true},
        {"C:\\ 1", 1, "&Impressoras", "Argox/Eltron", true},
        {"C:\\ 2 ", 1, "&Datamax/Argox", "Argox/Eltron", true}, // last character a blank
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.item29);
        item(29, QString::fromLatin1(c.item29));
        auto* w = app().windows().get<TERMICA>(QStringLiteral("TERMICA"));
        ASSERT_NE(w, nullptr);
        w->SSTab1->setCurrentIndex(c.abaAntes);
        w->SSTab2->setCurrentIndex(3);
        app().windows().show(QStringLiteral("TERMICA"));
        EXPECT_EQ(w->SSTab1->tabText(w->SSTab1->currentIndex()), QString::fromLatin1(c.aba));
        EXPECT_EQ(w->SSTab2->tabText(w->SSTab2->currentIndex()), QString::fromLatin1(c.driver));
        QStringList lista;
        for (int i = 0; i < w->List1->count(); ++i)
            lista << w->List1->item(i)->text();
        EXPECT_EQ(lista, c.lista ? impressoras : QStringList());
        // Loaded from the layouts in use.
        EXPECT_EQ(coluna2(w->grid1), valores(layoutDeFabrica(TabelaTermica::TSC)));
        EXPECT_EQ(coluna2(w->Grid2), valores(layoutDeFabrica(TabelaTermica::Datamax)));
        w->Command1[1]->click();
        EXPECT_EQ(carregada(), nullptr);
        EXPECT_TRUE(estoqueVisivel());
    }
}

TEST_F(TermicaJanelaTest, TheWindowHasItsControls) {
    TERMICA* w = abrir();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Impressora Térmica"));
    EXPECT_EQ(w->objectName(), QStringLiteral("TERMICA"));
    const struct {
        const char* nome;
        const char* texto;
        bool ativo;
    } botoes[] = {{"Command1(0)", "&Gravar e sair", true}, {"Command1(1)", "&Sair", true},
                  {"Command2(0)", "Imprimir", true},       {"Command2(3)", "Imprimir", true},
                  {"Command3(0)", "G&ravar e sair", true}, {"Command3(1)", "&Padrao", true},
                  {"Command3(2)", "&Testar", true},        {"Command3(3)", "&Testar", true},
                  {"Command3(4)", "&Padrao", true},        {"Command3(5)", "G&ravar e sair", true}};
    for (const auto& b : botoes) {
        auto* botao = w->findChild<QPushButton*>(QString::fromLatin1(b.nome));
        ASSERT_NE(botao, nullptr) << b.nome;
        EXPECT_EQ(botao->text(), QString::fromUtf8(b.texto)) << b.nome;
        EXPECT_EQ(botao->isEnabled(), b.ativo) << b.nome;
    }
    EXPECT_EQ(w->Check1->text(), QStringLiteral("Virar 180º"));
    EXPECT_EQ(w->grid1->text(1, 1), QStringLiteral("PRIMEIRA_LINHA"));
    EXPECT_EQ(w->Grid2->text(19, 1), QStringLiteral("orientacao"));
    EXPECT_EQ(w->Combo1->itemText(2), QStringLiteral("COM1"));
    EXPECT_EQ(w->Combo1->count(), 6);
    EXPECT_EQ(w->Combo2->itemText(4), QStringLiteral("LPT1"));
    for (const char* nome : {"Text1", "Text2", "Text3", "Text4"})
        EXPECT_TRUE(w->findChild<QPlainTextEdit*>(QString::fromLatin1(nome))->isReadOnly());
}

TEST_F(TermicaJanelaTest, APortTheListDoesNotHoldLeavesTheFirstEntrySelected) {
    LayoutTermica l = layoutDeFabrica(TabelaTermica::TSC);
    l.porta = 7; // a port no printer of the list answers for
    gravarLayout(termica, TabelaTermica::TSC, l);
    l = layoutDeFabrica(TabelaTermica::Datamax);
    l.porta = 5;
    gravarLayout(termica, TabelaTermica::Datamax, l);
    TERMICA* w = abrir();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->Combo1->currentText(), QStringLiteral("LPT1"));
    EXPECT_EQ(w->Combo2->currentText(), QStringLiteral("LPT2"));
}

// A layout saved without the operator choosing a port keeps the stored one: a TSC on a COM port
// is shown on it, and a port the list does not hold is not turned into its first entry. Saved
// unchanged, the row stays as stored to the byte; with another field typed, only that field
// changes.
TEST_F(TermicaJanelaTest, ASaveKeepsTheStoredPortAndTheFieldsLeftAsTheyWere) {
    const struct {
        TabelaTermica tabela;
        int porta;
        const char* mostrada; // the entry the port list shows
        bool digitar;         // the first line typed before the save
    } casos[] = {
        {TabelaTermica::TSC, 2, "COM1", false},     {TabelaTermica::TSC, 3, "COM2", true},
        {TabelaTermica::TSC, 5, "COM4", false},     {TabelaTermica::TSC, 7, "LPT1", false},
        {TabelaTermica::TSC, 7, "LPT1", true},      {TabelaTermica::Datamax, 3, "COM4", true},
        {TabelaTermica::Datamax, 9, "COM1", false},
    };
    for (const auto& c : casos) {
        const bool tsc = c.tabela == TabelaTermica::TSC;
        const QString tabela = tabelaTermica(c.tabela, CopiaTermica::EmUso);
        SCOPED_TRACE(tabela.toStdString() + " " + std::to_string(c.porta) +
                     (c.digitar ? " typed" : " unchanged"));
        LayoutTermica l = layoutDeFabrica(c.tabela);
        l.porta = c.porta;
        gravarLayout(termica, c.tabela, l);
        // An empty text, and a TSC size written with a comma, as another program may leave them.
        termica.exec(tsc ? QStringLiteral("UPDATE TERMICA1 SET RESERVA_2 = '', PRIMEIRA_X = '20,0'")
                         : QStringLiteral("UPDATE TERMICA2 SET PRIMEIRA_LINHA = ''"));
        const auto linha = [&] {
            QSqlQuery q = termica.query(QStringLiteral("SELECT * FROM %1").arg(tabela));
            QStringList valores;
            while (q.next())
                for (int i = 0; i < q.record().count(); ++i)
                    valores << (q.value(i).isNull() ? QStringLiteral("<null>")
                                                    : q.value(i).toString());
            return valores;
        };
        QStringList esperada = linha();
        LayoutTermica lido = lerLayout(termica, c.tabela);

        TERMICA* w = abrir();
        ASSERT_NE(w, nullptr);
        test::abrirJanela(w);
        test::clicarAba(w, tsc ? QStringLiteral("TSC245") : QStringLiteral("Datamax/Argox"));
        EXPECT_EQ((tsc ? w->Combo1 : w->Combo2)->currentText(), QString::fromLatin1(c.mostrada));
        if (c.digitar) {
            // The first line of the TSC, the description's column of the Datamax.
            const int campo = tsc ? 1 : 11;
            const QString valor = tsc ? QStringLiteral("OFERTA") : QStringLiteral("30");
            const int coluna = int(termica.query(QStringLiteral("SELECT * FROM %1").arg(tabela))
                                       .record()
                                       .indexOf(colunasTermica(c.tabela).at(campo)));
            test::digitarNaCelula(tsc ? w->grid1 : w->Grid2, campo, 2, valor);
            esperada[coluna] = valor;
            lido.campos[campo - 1] = valor;
        }
        test::clicar(w, QStringLiteral("G&ravar e sair"));
        EXPECT_TRUE(store.dialogs().messages.isEmpty())
            << store.dialogs().texts().join('|').toStdString();
        EXPECT_EQ(carregada(), nullptr);
        EXPECT_EQ(linha(), esperada);
        EXPECT_EQ(lerLayout(termica, c.tabela), lido);
    }
}

// The operator who does choose the first entry over a port the list does not hold gets it.
TEST_F(TermicaJanelaTest, AFirstEntryChosenReplacesAPortTheListDoesNotHold) {
    LayoutTermica l = layoutDeFabrica(TabelaTermica::TSC);
    l.porta = 7;
    gravarLayout(termica, TabelaTermica::TSC, l);
    TERMICA* w = abrir();
    ASSERT_NE(w, nullptr);
    test::abrirJanela(w);
    test::clicarAba(w, QStringLiteral("TSC245"));
    test::escolherNaCaixa(w->Combo1, QStringLiteral("LPT1"));
    test::clicar(w, QStringLiteral("G&ravar e sair"));
    EXPECT_EQ(carregada(), nullptr);
    EXPECT_EQ(lerLayout(termica, TabelaTermica::TSC).porta, 0);
}

TEST_F(TermicaJanelaTest, SavingThePrinterWritesItsDeviceNameAlone) {
    const struct {
        int linha;         // the entry selected; -1: none
        const char* antes; // the file before; nullptr: no file, nor its folder
        QByteArray depois;
    } casos[] = {
        {2, nullptr, "Argox OS-214\r\n"},
        {1, "Argox OS-214", "Laser Escritorio\r\n"},
        {0, "Argox OS-214", "Argox OS-214\r\n"},
        {-1, "Argox OS-214", "Argox OS-214\r\n"},
        {-1, nullptr, "(nenhum)"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.linha);
        if (c.antes)
            escolherTermica(QString::fromLatin1(c.antes));
        else
            ASSERT_TRUE(QDir(QFileInfo(dad()).absolutePath()).removeRecursively());
        TERMICA* w = abrir();
        ASSERT_NE(w, nullptr);
        if (c.linha >= 0) w->List1->setCurrentRow(c.linha);
        w->Command1[0]->click();
        EXPECT_EQ(conteudoDad(), c.depois);
        EXPECT_EQ(carregada(), nullptr);
        EXPECT_TRUE(estoqueVisivel());
        EXPECT_TRUE(store.dialogs().messages.isEmpty());
    }
}

// The entry chosen names one printer whole: a printer whose name starts another's, on the same
// port or with none, is not taken for it, whichever of the two comes first.
TEST_F(TermicaJanelaTest, ThePrinterSavedIsTheOneWhoseWholeEntryIsChosen) {
    const struct {
        QStringList nomes;
        QStringList portas;
        const char* escolhida;
        QByteArray gravada;
    } casos[] = {
        {{"Argox", "Argox OS-214"},
         {"lpd://deposito/argox", "usb://Argox/OS-214"},
         "Argox OS-214 ON usb://Argox/OS-214",
         "Argox OS-214\r\n"},
        {{"Zebra", "Zebra_raw"},
         {"usb://Zebra/ZD220", "usb://Zebra/ZD220"},
         "Zebra_raw ON usb://Zebra/ZD220",
         "Zebra_raw\r\n"},
        {{"Zebra", "Zebra_raw"}, {"", ""}, "Zebra_raw ON ", "Zebra_raw\r\n"},
        {{"Zebra_raw", "Zebra"}, {"", ""}, "Zebra ON ", "Zebra\r\n"},
        {{"Zebra", "Zebra ON usb"}, {"usb", ""}, "Zebra ON usb", "Zebra\r\n"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.escolhida);
        app().usarImpressoras(
            std::make_unique<Impressoras>(c.nomes, kv::test::kImpressoraPadrao, c.portas));
        // The recording printer prints through the printers in use.
        auto gravada = std::make_unique<ImpressoraGravada>(app().impressoras());
        impressora = gravada.get();
        app().usarImpressora(std::move(gravada));
        TERMICA* w = abrir();
        ASSERT_NE(w, nullptr);
        test::abrirJanela(w);
        const QList<QListWidgetItem*> achadas =
            w->List1->findItems(QString::fromLatin1(c.escolhida), Qt::MatchExactly);
        ASSERT_EQ(achadas.size(), 1);
        QTest::mouseClick(w->List1->viewport(), Qt::LeftButton, {},
                          w->List1->visualItemRect(achadas.first()).center());
        ASSERT_EQ(w->List1->currentItem(), achadas.first());
        test::atalhoAlt(w, QStringLiteral("&Gravar e sair"));
        QTest::qWait(200);
        EXPECT_EQ(carregada(), nullptr);
        EXPECT_EQ(conteudoDad(), c.gravada);
    }
}

TEST_F(TermicaJanelaTest, DefaultsAreShownButNothingIsStoredUntilSaved) {
    const struct {
        TabelaTermica tabela;
        int portaPadrao;
        const char* entradaPadrao;
    } casos[] = {{TabelaTermica::TSC, 0, "LPT1"}, {TabelaTermica::Datamax, 1, "COM2"}};
    for (const auto& c : casos) {
        const QString padrao = tabelaTermica(c.tabela, CopiaTermica::Padrao);
        SCOPED_TRACE(padrao.toStdString());
        termica.exec(QStringLiteral("UPDATE %1 SET PORTA = ?").arg(padrao), {c.portaPadrao});
        LayoutTermica emUso = layoutProprio(c.tabela == TabelaTermica::TSC ? 1 : 3);
        gravarLayout(termica, c.tabela, emUso);
        LayoutTermica fabrica = layoutDeFabrica(c.tabela);
        fabrica.porta = c.portaPadrao;

        TERMICA* w = abrir();
        ASSERT_NE(w, nullptr);
        const bool tsc = c.tabela == TabelaTermica::TSC;
        Grid* grade = tsc ? w->grid1 : w->Grid2;
        QComboBox* portas = tsc ? w->Combo1 : w->Combo2;
        QCheckBox* virar = tsc ? w->Check1 : w->Check2;
        EXPECT_EQ(coluna2(grade), valores(emUso));
        EXPECT_EQ(portas->currentIndex(), emUso.porta);
        EXPECT_TRUE(virar->isChecked());

        w->Command3[tsc ? 1 : 4]->click();
        EXPECT_EQ(coluna2(grade), valores(fabrica));
        EXPECT_EQ(grade->text(1, 2), QString()); // an empty default field shows empty
        EXPECT_EQ(portas->currentText(), QString::fromLatin1(c.entradaPadrao));
        EXPECT_FALSE(virar->isChecked());
        w->Command1[1]->click();

        EXPECT_EQ(lerLayout(termica, c.tabela), emUso);
        EXPECT_EQ(lerPadrao(termica, c.tabela), fabrica);
        EXPECT_EQ(termica
                      .scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE PRIMEIRA_LINHA IS NULL")
                                  .arg(padrao))
                      .toInt(),
                  1);
        EXPECT_EQ(carregada(), nullptr);
    }
}

// Another machine saved the TSC layout after this window read it: the typed layout is refused,
// the other machine's stays and the tab shows it; saved again from there, it goes through.
TEST_F(TermicaJanelaTest, ALayoutAnotherMachineSavedMeanwhileIsNotOverwritten) {
    TERMICA* w = abrir();
    ASSERT_NE(w, nullptr);
    test::abrirJanela(w);
    LayoutTermica daOutra = layoutDeFabrica(TabelaTermica::TSC);
    daOutra.campos[0] = QStringLiteral("DA OUTRA");
    gravarLayout(termica, TabelaTermica::TSC, daOutra);
    QTabBar* abas = w->SSTab1->tabBar();
    QTest::mouseClick(abas, Qt::LeftButton, {}, abas->tabRect(2).center());
    test::digitarNaCelula(w->grid1, 1, 2, QStringLiteral("OFERTA"));
    store.dialogs().clear();
    w->Command3[0]->click();
    EXPECT_EQ(store.dialogs().texts(), QStringList{mensagemOutraMaquina()});
    EXPECT_EQ(lerLayout(termica, TabelaTermica::TSC), daOutra);
    ASSERT_EQ(carregada(), w);
    EXPECT_EQ(w->grid1->text(1, 2), QStringLiteral("DA OUTRA"));

    test::digitarNaCelula(w->grid1, 2, 2, QStringLiteral("9"));
    w->Command3[0]->click();
    LayoutTermica esperado = daOutra;
    esperado.campos[1] = QStringLiteral("9");
    EXPECT_EQ(lerLayout(termica, TabelaTermica::TSC), esperado);
    EXPECT_EQ(carregada(), nullptr);
}

TEST_F(TermicaJanelaTest, SavingALayoutTakesTheTurnFromTheCheckBox) {
    const struct {
        TabelaTermica tabela;
        bool virar;
        const char* linhaOrientacao; // the grid's row of that field
        int porta;
    } casos[] = {{TabelaTermica::TSC, true, "0", 1}, {TabelaTermica::Datamax, false, "1", 5}};
    for (const auto& c : casos) {
        SCOPED_TRACE(tabelaTermica(c.tabela, CopiaTermica::EmUso).toStdString());
        TERMICA* w = abrir();
        ASSERT_NE(w, nullptr);
        const bool tsc = c.tabela == TabelaTermica::TSC;
        Grid* grade = tsc ? w->grid1 : w->Grid2;
        grade->setText(1, 2, QStringLiteral("OFERTA"));
        grade->setText(11, 2, QStringLiteral("40"));
        grade->setText(15, 2, QString()); // a size or position, which may be left empty
        grade->setText(19, 2, QString::fromLatin1(c.linhaOrientacao));
        (tsc ? w->Check1 : w->Check2)->setChecked(c.virar);
        (tsc ? w->Combo1 : w->Combo2)->setCurrentIndex(c.porta);
        w->Command3[tsc ? 0 : 5]->click();

        LayoutTermica esperado = layoutDeFabrica(c.tabela);
        esperado.campos[0] = QStringLiteral("OFERTA");
        esperado.campos[10] = QStringLiteral("40");
        esperado.campos[14] = QString();
        esperado.porta = c.porta;
        esperado.orientacao = c.virar ? 1 : 0;
        EXPECT_EQ(lerLayout(termica, c.tabela), esperado);
        EXPECT_EQ(lerPadrao(termica, c.tabela), layoutDeFabrica(c.tabela));
        EXPECT_EQ(carregada(), nullptr);
        EXPECT_TRUE(estoqueVisivel());
    }
}

// The operator's main path on a layout tab: the window opened from the menu, the tab clicked,
// cells typed key by key, the port chosen in its list, the turn ticked and saved with a click.
TEST_F(TermicaJanelaTest, ALayoutTypedOnItsTabIsStoredAsTyped) {
    app().state.direitos_operador_1 = QStringLiteral("1111");
    kv::test::RecordingRunner processos;
    CopiaUnica copia(app().paths());
    Estoque estoque(app(), processos, copia);
    kv::test::escolherMenu(&estoque, {QStringLiteral("Diversos"),
                                      QStringLiteral("Definir a impressora para gôndola")});
    TERMICA* w = carregada();
    ASSERT_NE(w, nullptr);
    kv::test::abrirJanela(w);
    kv::test::clicarAba(w, QStringLiteral("Datamax/Argox"));
    kv::test::digitarNaCelula(w->Grid2, 1, 2, QStringLiteral("OFERTA"));
    kv::test::digitarNaCelula(w->Grid2, 10, 2, QStringLiteral("210"));
    const QString porta = w->Combo2->itemText(2);
    kv::test::escolherNaCaixa(w->Combo2, porta);
    kv::test::clicar(w, QStringLiteral("Virar 180º"));
    kv::test::clicar(w, QStringLiteral("G&ravar e sair"));
    EXPECT_TRUE(store.dialogs().messages.isEmpty())
        << store.dialogs().texts().join('|').toStdString();
    LayoutTermica esperado = layoutDeFabrica(TabelaTermica::Datamax);
    esperado.campos[0] = QStringLiteral("OFERTA");
    esperado.campos[9] = QStringLiteral("210");
    esperado.porta = 2;
    esperado.orientacao = esperado.orientacao ? 0 : 1;
    EXPECT_EQ(lerLayout(termica, TabelaTermica::Datamax), esperado);
    EXPECT_EQ(carregada(), nullptr);
}

// A size typed with the decimal comma is stored as the printer reads it; a number that does not
// read is refused with its field named, and nothing is stored.
TEST_F(TermicaJanelaTest, ANumberTypedOnTheTscTabIsKeptAsMeantOrRefused) {
    TERMICA* w = abrir();
    ASSERT_NE(w, nullptr);
    kv::test::abrirJanela(w);
    kv::test::clicarAba(w, QStringLiteral("TSC245"));
    const LayoutTermica antes = lerLayout(termica, TabelaTermica::TSC);
    kv::test::digitarNaCelula(w->grid1, 3, 2, QStringLiteral("2O"));
    kv::test::clicar(w, QStringLiteral("G&ravar e sair"));
    EXPECT_EQ(store.dialogs().texts(), QStringList{nomesCamposTermica(TabelaTermica::TSC).at(2) +
                                                   QStringLiteral(": \"2O\" não é um número.")});
    EXPECT_EQ(lerLayout(termica, TabelaTermica::TSC), antes);
    EXPECT_NE(carregada(), nullptr);

    kv::test::digitarNaCelula(w->grid1, 3, 2, QStringLiteral("20"));
    kv::test::digitarNaCelula(w->grid1, 5, 2, QStringLiteral("1,5"));
    kv::test::clicar(w, QStringLiteral("G&ravar e sair"));
    LayoutTermica esperado = antes;
    esperado.campos[2] = QStringLiteral("20");
    esperado.campos[4] = QStringLiteral("1.5");
    EXPECT_EQ(lerLayout(termica, TabelaTermica::TSC), esperado);
    EXPECT_EQ(carregada(), nullptr);
}

TEST_F(TermicaJanelaTest, ADatamaxDescriptionBelowRow200IsRefusedAndNothingSaved) {
    TERMICA* w = abrir();
    ASSERT_NE(w, nullptr);
    for (const char* campo10 : {"150", "abc", ""}) {
        SCOPED_TRACE(campo10);
        store.dialogs().clear();
        w->Grid2->setText(1, 2, QStringLiteral("NAO GRAVAR"));
        w->Grid2->setText(10, 2, QString::fromLatin1(campo10));
        w->Command3[5]->click();
        ASSERT_EQ(store.dialogs().messages.size(), 1);
        const Dialogs::Message& m = store.dialogs().messages[0];
        EXPECT_EQ(m.text, QStringLiteral("A posição da descrição (linha 1) precisa ser de 200 ou "
                                         "mais."));
        EXPECT_EQ(m.title, QStringLiteral("Pellaro Sistemas"));
        EXPECT_EQ(m.icon, Dialogs::Icon::Warning);
        EXPECT_EQ(m.buttons, Dialogs::Buttons::Ok);
        EXPECT_EQ(lerLayout(termica, TabelaTermica::Datamax),
                  layoutDeFabrica(TabelaTermica::Datamax));
        EXPECT_EQ(carregada(), w);
        EXPECT_TRUE(w->isVisible());
    }
    store.dialogs().clear();
    w->Grid2->setText(10, 2, QStringLiteral("200"));
    w->Command3[5]->click();
    EXPECT_TRUE(store.dialogs().messages.isEmpty());
    EXPECT_EQ(lerLayout(termica, TabelaTermica::Datamax).campo(10), QStringLiteral("200"));
    EXPECT_EQ(lerLayout(termica, TabelaTermica::Datamax).campo(1), QStringLiteral("NAO GRAVAR"));
    EXPECT_EQ(carregada(), nullptr);
}

// Each field of a Datamax record has its fixed width: a font or multiplier of other than one
// letter or digit, or a position of more than three digits, is refused on saving with the field
// named, and nothing is stored; the window stays open. The test label refuses it too.
TEST_F(TermicaJanelaTest, ADatamaxFieldThatDoesNotFitItsRecordIsRefused) {
    const QStringList nomes = nomesCamposTermica(TabelaTermica::Datamax);
    const struct {
        int campo;
        const char* digitado;
        const char* porque; // nullptr: accepted
    } casos[] = {
        {2, "10", "precisa ser um só caractere (letra ou algarismo)"},
        {3, "AB", "precisa ser um só caractere (letra ou algarismo)"},
        {9, "Á", "precisa ser um só caractere (letra ou algarismo)"},
        {14, " ", "precisa ser um só caractere (letra ou algarismo)"},
        {5, "1000", "passa do maior valor aceito (999)"},
        // One "." before three digits is refused by the shared number reader as ambiguous.
        {11, "1.000", "pode ser milhar ou decimais: digite \"1000\" sem o ponto"},
        {18, "12345", "passa do maior valor aceito (999)"},
        {12, "A", nullptr},
        {16, "999", nullptr},
    };
    const QString arquivo = store.driveC() + QStringLiteral("/lpt1.prn");
    ASSERT_TRUE(gravar_ini(QStringLiteral("PORTAS"), QStringLiteral("LPT1"), arquivo,
                           app().paths().resolve(QStringLiteral("C:\\TVL\\PORTAS.INI"))));
    LayoutTermica l = layoutDeFabrica(TabelaTermica::Datamax);
    l.porta = int(portasTermica(TabelaTermica::Datamax).indexOf(QStringLiteral("LPT1")));
    gravarLayout(termica, TabelaTermica::Datamax, l);
    for (const auto& c : casos) {
        SCOPED_TRACE(c.campo);
        const LayoutTermica antes = lerLayout(termica, TabelaTermica::Datamax);
        TERMICA* w = abrir();
        ASSERT_NE(w, nullptr);
        test::abrirJanela(w);
        test::clicarAba(w, QStringLiteral("Datamax/Argox"));
        test::digitarNaCelula(w->Grid2, c.campo, 2, QString::fromUtf8(c.digitado));
        store.dialogs().clear();
        QFile::remove(arquivo);
        test::clicar(w, QStringLiteral("&Testar"));
        test::clicar(w, QStringLiteral("G&ravar e sair"));
        if (!c.porque) {
            EXPECT_TRUE(store.dialogs().messages.isEmpty())
                << store.dialogs().texts().join('|').toStdString();
            EXPECT_TRUE(QFile::exists(arquivo));
            EXPECT_EQ(lerLayout(termica, TabelaTermica::Datamax).campo(c.campo),
                      QString::fromUtf8(c.digitado));
            EXPECT_EQ(carregada(), nullptr);
            continue;
        }
        const QString mensagem =
            QStringLiteral("%1: \"%2\" %3.")
                .arg(nomes.at(c.campo - 1), QString::fromUtf8(c.digitado).trimmed(),
                     QString::fromUtf8(c.porque));
        EXPECT_EQ(store.dialogs().texts(), (QStringList{mensagem, mensagem}));
        EXPECT_FALSE(QFile::exists(arquivo));
        EXPECT_EQ(lerLayout(termica, TabelaTermica::Datamax), antes);
        EXPECT_EQ(carregada(), w);
        if (TERMICA* aberta = carregada()) aberta->Command1[1]->click();
    }
}

// The label printer's name is read back from the file in Windows-1252: a name the file cannot
// hold is refused with the printer named, the file and the window stay; an accented name that
// it holds is stored and found again by the label runs.
TEST_F(TermicaJanelaTest, APrinterNameTheFileCannotHoldIsRefused) {
    const QString estranha = QStringLiteral("Zebra Łódź");
    const QString acentuada = QStringLiteral("Etiquetadora Gôndola");
    app().usarImpressoras(std::make_unique<Impressoras>(
        QStringList{kv::test::kImpressoraPadrao, estranha, acentuada}, kv::test::kImpressoraPadrao,
        QStringList{QStringLiteral("ipp://escritorio/laser"), QStringLiteral("usb://Zebra"),
                    QStringLiteral("usb://Gondola")}));
    escolherTermica(QStringLiteral("Argox OS-214"));
    const auto escolher = [&](TERMICA* w, const QString& nome, const QString& porta) {
        const QList<QListWidgetItem*> achadas =
            w->List1->findItems(nome + QStringLiteral(" ON ") + porta, Qt::MatchExactly);
        ASSERT_EQ(achadas.size(), 1);
        QTest::mouseClick(w->List1->viewport(), Qt::LeftButton, {},
                          w->List1->visualItemRect(achadas.first()).center());
        test::atalhoAlt(w, QStringLiteral("&Gravar e sair"));
        QTest::qWait(100);
    };
    TERMICA* w = abrir();
    ASSERT_NE(w, nullptr);
    test::abrirJanela(w);
    escolher(w, estranha, QStringLiteral("usb://Zebra"));
    ASSERT_EQ(store.dialogs().messages.size(), 1);
    EXPECT_TRUE(store.dialogs().texts().first().contains(QStringLiteral("\"Zebra Łódź\"")))
        << store.dialogs().texts().first().toStdString();
    EXPECT_EQ(conteudoDad(), QByteArray("Argox OS-214\r\n"));
    EXPECT_EQ(carregada(), w);

    store.dialogs().clear();
    escolher(w, acentuada, QStringLiteral("usb://Gondola"));
    EXPECT_TRUE(store.dialogs().messages.isEmpty());
    EXPECT_EQ(carregada(), nullptr);
    EXPECT_EQ(selecionar_impressora_termica(app().paths(), app().impressoras()),
              ImpressoraTermica::Selecionada);
    EXPECT_EQ(app().impressoras().atual(), acentuada);
}

TEST_F(TermicaJanelaTest, EachNoteIsPrintedUnderItsTitleOnTheCurrentPrinter) {
    const struct {
        int botao;
        const char* caixa;
        const char* titulo;
        int linhas; // of the note, before its final empty line
        const char* primeira;
        const char* ultima;
    } casos[] = {
        {0, "Text1", "INSTRUÇÕES PARA CONFIGURAR DATAMAX", 9,
         "ADICIONE A IMPRESSORA NORMALMENTE OU USE OS ", "CONTROL' E APOS, SELECIONE 'DEMAND'. "},
        {1, "Text2", "INSTRUÇÕES PARA CONFIGURAR TSC TTP-245", 12,
         "ADICIONE A IMPRESSORA NORMALMENTE OU USE ", "PRECISA SER A IMPRESSORA PADRÃO."},
        {2, "Text3", "INSTRUÇÕES PARA CONFIGURAR ARGOX OS-214TT", 16,
         "ADICIONE A IMPRESSORA USANDO O INSTALADOR DO CD ", "dESLOCAMENTO 3.80."},
        {3, "Text4", "INSTRUÇÕES PARA CONFIGURAR DATAMAX SEM O DRIVER (XP)", 4,
         "NO CASO DE SER SERIAL, ALGUNS DRIVERS ACIONAM A ",
         "INSTALAR O DRIVER DA IMPRESSORA E SELECIONAR (sem impressora) "},
    };
    TERMICA* w = abrir();
    ASSERT_NE(w, nullptr);
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caixa);
        impressora->documentos.clear();
        const QStringList nota =
            w->findChild<QPlainTextEdit*>(QString::fromLatin1(c.caixa))->toPlainText().split('\n');
        ASSERT_EQ(nota.size(), c.linhas + 1);
        EXPECT_EQ(nota.first(), QString::fromUtf8(c.primeira));
        EXPECT_EQ(nota[c.linhas - 1], QString::fromUtf8(c.ultima));
        EXPECT_EQ(nota.last(), QString());
        w->Command2[c.botao]->click();
        ASSERT_EQ(impressora->documentos.size(), 1u);
        EXPECT_EQ(impressora->documentos[0].impressora, kv::test::kImpressoraPadrao);
        EXPECT_EQ(ImpressoraGravada::linhas(impressora->documentos[0]),
                  QStringList({QString::fromUtf8(c.titulo), QString()}) + nota);
    }
    EXPECT_EQ(w->Text3->toPlainText().split('\n')[12],
              QStringLiteral("*Eltron TLP 2642 Instalar o driver da TLP 2742. Criar STOCK como "
                             "TORVALE, configurar altura "));
    EXPECT_TRUE(store.dialogs().messages.isEmpty());

    impressora->falharProximo = QStringLiteral("impressora sem papel");
    w->Command2[1]->click();
    EXPECT_EQ(store.dialogs().texts(),
              QStringList{QStringLiteral("Ocorreu o erro: impressora sem papel")});
    EXPECT_EQ(carregada(), w);
}

TEST_F(TermicaJanelaTest, ALabelRunWaitsForTheWindowAndGoesOnOnceAPrinterIsSaved) {
    const struct {
        bool grava;
        bool iniciada;
    } casos[] = {{false, false}, {true, true}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.grava);
        escolherTermica(QString());
        store.dialogs().clear();
        QTimer::singleShot(0, [this, grava = c.grava] {
            TERMICA* w = carregada();
            ASSERT_NE(w, nullptr);
            EXPECT_TRUE(w->isVisible());
            EXPECT_EQ(w->windowModality(), Qt::ApplicationModal);
            w->List1->setCurrentRow(2);
            w->Command1[grava ? 0 : 1]->click();
        });
        {
            RodadaEtiquetas rodada(app());
            EXPECT_EQ(rodada.iniciada(), c.iniciada);
            EXPECT_EQ(app().impressoras().atual(),
                      c.iniciada ? kv::test::kImpressoraTermica : kv::test::kImpressoraPadrao);
        }
        EXPECT_EQ(store.dialogs().texts(),
                  QStringList{QString::fromUtf8(kPrecisaImpressoraTermica)});
        EXPECT_EQ(QFileInfo::exists(dad()), c.grava);
        EXPECT_EQ(carregada(), nullptr);
    }
}

// The store as criarLoja makes it, before anything opens the layout database.
using TermicaLojaTest = EtiquetasFixture;

TEST_F(TermicaLojaTest, ANewStoreHasTheLayoutDatabaseWithItsDefaults) {
    Database nova;
    ASSERT_TRUE(nova.openShared(store.data(QString::fromLatin1(kArquivoTermica))))
        << nova.lastError().toStdString();
    for (const TabelaTermica t : kTabelas) {
        EXPECT_EQ(lerPadrao(nova, t), layoutDeFabrica(t));
        EXPECT_EQ(lerLayout(nova, t), layoutDeFabrica(t));
    }
}

TEST_F(TermicaJanelaTest, TestLabelsGoOutWithTheLayoutAsTheTabShowsIt) {
    const QString arquivo = store.driveC() + QStringLiteral("/lpt2.prn");
    ASSERT_TRUE(gravar_ini(QStringLiteral("PORTAS"), QStringLiteral("LPT2"), arquivo,
                           app().paths().resolve(QStringLiteral("C:\\TVL\\PORTAS.INI"))));
    const LayoutTermica guardado = lerLayout(termica, TabelaTermica::TSC);
    TERMICA* w = abrir();
    ASSERT_NE(w, nullptr);
    auto lido = [&] {
        QFile f(arquivo);
        const QByteArray dados = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        f.close();
        QFile::remove(arquivo);
        return dados;
    };

    // TSC: the check box decides the direction, not the grid's row of the same field.
    w->Combo1->setCurrentIndex(1);
    w->Check1->setChecked(true);
    w->grid1->setText(19, 2, QStringLiteral("0"));
    w->grid1->setText(1, 2, QStringLiteral("oferta"));
    w->findChild<QPushButton*>(QStringLiteral("Command3(2)"))->click();
    const QByteArray tsc = lido();
    EXPECT_TRUE(tsc.contains("DIRECTION 1\r\n")) << tsc.constData();
    EXPECT_TRUE(tsc.contains("\"OFERTA\"\r\n")) << tsc.constData();
    EXPECT_TRUE(tsc.contains("\"DESCRICAO DO PRODUTO\"")) << tsc.constData();
    EXPECT_TRUE(tsc.contains("\"R$ 5,89\"")) << tsc.constData();
    EXPECT_TRUE(tsc.contains("\"7896579420119\"")) << tsc.constData();
    // Nothing is saved by a test.
    EXPECT_EQ(lerLayout(termica, TabelaTermica::TSC), guardado);

    // Datamax: the test label heats harder than the real ones.
    w->Combo2->setCurrentIndex(int(portasTermica(TabelaTermica::Datamax).indexOf("LPT2")));
    w->findChild<QPushButton*>(QStringLiteral("Command3(3)"))->click();
    const QByteArray datamax = lido();
    EXPECT_TRUE(datamax.contains("\rH60\r")) << datamax.constData();
    EXPECT_TRUE(datamax.contains("ODOR DE ROSAS ESPECIAL\r")) << datamax.constData();
    EXPECT_TRUE(datamax.contains("7898149182540\r")) << datamax.constData();
    EXPECT_TRUE(store.dialogs().messages.isEmpty());
}

} // namespace
