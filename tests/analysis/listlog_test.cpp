#include "analysis/listagem_logs.h"
#include "analysis/menu_financeiro.h"
#include "common/conflito.h"
#include "platform/files.h"
#include "platform/grid.h"
#include "support/arquivos_teste.h"
#include "support/linhas_teste.h"
#include "support/operador.h"
#include "support/outra_maquina.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

using namespace kv;
using namespace kv::test;

namespace {

const QDate kHojeListlog(2026, 3, 10);
const QString kTituloListlog = QStringLiteral("Pellaro Sistemas");
const QString kMesPesquisa =
    QStringLiteral("Atenção, só posso pesquisar dentro do mesmo mes do ano.");

Money reaisListlog(double valor) {
    return Money::fromCents(qRound64(valor * 100));
}

LinhaLog eventoListlog(int maquina, const char* hora, int operacao, double valor,
                       const QString& codigo = {}) {
    LinhaLog l;
    l.maquina = maquina;
    l.data = kHojeListlog;
    l.hora = QString::fromLatin1(hora);
    l.operacao = operacao;
    l.codigo = codigo;
    if (operacao == 62) {
        l.preco = reaisListlog(valor);
        l.quantidade = 1;
        l.total = reaisListlog(valor);
        l.grupo = QStringLiteral("MERCEARIA");
    } else {
        l.recebido = reaisListlog(valor);
    }
    return l;
}

QStringList cabecalhos(const Grid& g) {
    QStringList t;
    for (int c = 1; c <= g.maxCols(); ++c)
        t << g.text(0, c);
    return t;
}

class ListLogTest : public MenuFinanceiroLogs {
protected:
    void periodo(listLOG* w, const char* de, const char* ate) {
        w->GRID2->setRowTexts(1, {QString::fromLatin1(de), QString::fromLatin1(ate)});
    }
    void pesquisar(listLOG* w) { w->Command1[0]->click(); }
    QString maqnow() { return store.driveC() + QStringLiteral("/TVL/MAQNOW.QRV"); }
    void escreverMaqnow(const QByteArray& registro) {
        QDir().mkpath(store.driveC() + QStringLiteral("/TVL"));
        QFile f(maqnow());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(registro);
    }
    QByteArray lerMaqnow() { return conteudoArquivo(maqnow()); }
};

TEST_F(ListLogTest, StartUpFillsThePanelAndMakesAMissingTvlFolder) {
    QDir(store.driveC() + QStringLiteral("/TVL")).removeRecursively();
    listLOG* w = abrir();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), "Saída de Produtos");
    EXPECT_TRUE(QFileInfo::exists(maqnow()));
    EXPECT_EQ(w->SSTab1->count(), 8);
    EXPECT_EQ(w->SSTab1->tabText(listLOG::CurvaAbc), "Cur&va ABC");
    EXPECT_EQ(w->Combo2->count(), 100);
    EXPECT_EQ(w->Combo2->currentText(), "(Todos Cx)");
    EXPECT_EQ(w->Combo2->itemText(7), "Cx.07");
    EXPECT_EQ(w->Combo1->currentText(), "(todos os setores)");
    EXPECT_EQ(w->Combo1->itemText(1), "BEBIDAS");
    EXPECT_EQ(w->List5->count(), 2);
    EXPECT_EQ(w->List5->item(0)->text(), "NATAL");
    EXPECT_EQ(w->List5->item(0)->checkState(), Qt::Unchecked);
    ASSERT_EQ(w->List1->count(), 3);
    EXPECT_EQ(w->List1->item(0)->text(), QStringLiteral("ARROZ 5KG").leftJustified(26) + kArroz);
    EXPECT_EQ(linhasDaGrade(*w->GRID2), QStringList{"10/03/2026|10/03/2026"});
    EXPECT_EQ(linhasDaGrade(*w->grid3), QStringList{"00:00|23:59"});
    const bool marcadas[] = {true, true, false, false, false};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(w->Check4[size_t(i)]->isChecked(), marcadas[i]) << i;
    EXPECT_TRUE(w->Check3->isChecked());
    EXPECT_FALSE(w->Check5->isChecked());
    EXPECT_TRUE(w->Option1[1]->isChecked());
    // Not the newer journal: no modality summary.
    EXPECT_TRUE(w->grid_pag_modalidades->isHidden());
    EXPECT_EQ(w->grid1->maxCols(), 14);
    EXPECT_EQ(w->grid1->text(0, 13), "% LUC/REC.");
}

TEST_F(ListLogTest, TheModalityGridsFollowSetupM) {
    item(113, QStringLiteral("S"));
    item(115, QStringLiteral("N"));
    QStringList linhas;
    for (int i = 1; i <= 14; ++i)
        linhas << QStringLiteral("MOD%1").arg(i);
    linhas[2] = QStringLiteral("CARTAO CREDITO1"); // 15 characters
    ASSERT_TRUE(writeTextFile(modalidades(), linhas));
    listLOG* w = abrir();
    ASSERT_TRUE(w);
    Grid& pag = *w->grid_pag_modalidades;
    EXPECT_FALSE(pag.isHidden());
    EXPECT_EQ(pag.maxCols(), 20);
    EXPECT_EQ(cabecalhos(pag).mid(14),
              QStringList({"DINHEIRO", "TOTAL", "CUSTO", "LUCRO%", "LUCRO R$", "ITENS.CANC"}));
    EXPECT_EQ(pag.text(0, 3), "CARTAO CREDITO1");
    EXPECT_EQ(pag.colWidth(3), 15 * listLOG::kLarguraCaractere);
    EXPECT_EQ(pag.colWidth(1), 10 * listLOG::kLarguraCaractere);
    EXPECT_EQ(pag.backColor(1, 1), QColor(192, 255, 255));
    EXPECT_EQ(pag.backColor(1, 12), QColor(255, 192, 255));
    EXPECT_FALSE(pag.backColor(1, 13).isValid());
    EXPECT_FALSE(pag.backColor(1, 14).isValid());
    EXPECT_EQ(pag.backColor(1, 15), corPaleta(2));
    EXPECT_EQ(pag.foreColor(1, 15), corPaleta(15));
    EXPECT_EQ(pag.backColor(1, 20), corPaleta(3));
    Grid& caixas = *w->GRID_TORVALE;
    EXPECT_EQ(caixas.maxCols(), 21);
    EXPECT_EQ(caixas.text(0, 1), "CX");
    EXPECT_EQ(caixas.text(0, 4), "CARTAO CREDITO1");
    EXPECT_EQ(caixas.colWidth(4), 15 * listLOG::kLarguraCaractere);
    EXPECT_EQ(cabecalhos(caixas).mid(15),
              QStringList({"DINHEIRO", "GAVETA", "SUPRIMENTO", "SANGRIA", "CLIENTES", "TOTAL"}));
}

TEST_F(ListLogTest, WithoutSetupMTheGridsKeepTheirDesignedColumns) {
    item(113, QStringLiteral("S"));
    item(115, QStringLiteral("N"));
    listLOG* w = abrir();
    ASSERT_TRUE(w);
    EXPECT_FALSE(w->grid_pag_modalidades->isHidden());
    EXPECT_EQ(cabecalhos(*w->grid_pag_modalidades),
              QStringList({"Cartão", "Ticket", "Cheque", "Outros", "Dinheiro", "TOTAL", "% Lucro",
                           "Itens Canc.", "Lucro", "Custo"}));
    EXPECT_EQ(cabecalhos(*w->GRID_TORVALE),
              QStringList({"pdv", "Cartão", "Ticket", "Cheque", "Outros", "Dinheiro", "Gaveta",
                           "Troco", "Vago", "TOTAL", "Clientes"}));
}

// The newer journal's grid shows the figures of the search just made or none: a search that
// ends in "SEM MOVIMENTO" or reads the yearly summary leaves no earlier search's figures in it.
TEST_F(ListLogTest, TheModalityGridNeverShowsAnEarlierSearchsFigures) {
    item(43, QStringLiteral("S"));
    item(113, QStringLiteral("S"));
    item(115, QStringLiteral("N"));
    ASSERT_TRUE(writeTextFile(modalidades(), {"CARTAO", "PIX", "VALE"}));
    gravarMes({eventoListlog(1, "10:00:00", 62, 10.00, kArroz),
               eventoListlog(1, "10:00:01", 99, 10.00), eventoListlog(1, "10:00:02", 1, 10.00)});
    listLOG* w = abrir();
    ASSERT_TRUE(w);
    abrirJanela(w);
    const Grid& pag = *w->grid_pag_modalidades;
    const QString vazia = QStringList(pag.maxCols()).join('|');
    const struct {
        const char* nome;
        const char* opcao;
        const char* dia;
        bool sintetica;
        QStringList mensagens;
    } casos[] = {
        {"listed, a month without its file",
         "Listar os cupons (mais demorado)",
         "10/04/2026",
         false,
         {"SEM MOVIMENTO"}},
        {"not listed, a month without its file",
         "Sem listar os cupons (mais rápido)",
         "10/04/2026",
         false,
         {"SEM MOVIMENTO"}},
        {"not listed, nothing in the period",
         "Sem listar os cupons (mais rápido)",
         "11/03/2026",
         false,
         {"SEM MOVIMENTO"}},
        {"synthetic, a month without its file",
         "Listar os cupons (mais demorado)",
         "10/04/2026",
         true,
         {"SEM MOVIMENTO"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        clicar(w, QString::fromUtf8(c.opcao));
        digitarNaCelula(w->GRID2, 1, 1, QStringLiteral("10/03/2026"));
        digitarNaCelula(w->GRID2, 1, 2, QStringLiteral("10/03/2026"));
        clicar(w, QStringLiteral("&Pesquisar agora"));
        ASSERT_EQ(pag.text(1, pag.maxCols() - 4), "10.00");
        ASSERT_EQ(pag.text(1, 1), "10.00");
        if (c.sintetica) clicar(w, QStringLiteral("Sintética"));
        digitarNaCelula(w->GRID2, 1, 1, QString::fromLatin1(c.dia));
        digitarNaCelula(w->GRID2, 1, 2, QString::fromLatin1(c.dia));
        dialogos().clear();
        clicar(w, QStringLiteral("&Pesquisar agora"));
        EXPECT_EQ(dialogos().texts(), c.mensagens);
        EXPECT_EQ(linhasDaGrade(pag), QStringList{vazia});
        if (c.sintetica) clicar(w, QStringLiteral("Sintética"));
    }
}

// With the newer journal set and no SETUP_M.CFG, no tender row can be told by its code: both
// searches say the file is missing and sum nothing (the grid's older columns would take codes 1
// to 5 for their tenders and the cancelled items under "Custo").
TEST_F(ListLogTest, WithoutSetupMTheNewerJournalsSearchesSayTheFileIsMissing) {
    item(43, QStringLiteral("S"));
    item(113, QStringLiteral("S"));
    item(115, QStringLiteral("N"));
    QList<LinhaLog> linhas{eventoListlog(1, "10:00:00", 62, 10.00, kArroz),
                           eventoListlog(1, "10:00:01", 62, -10.00, kArroz),
                           eventoListlog(1, "10:00:02", 70, 0),
                           eventoListlog(1, "10:00:03", 62, 4.00, kSuco),
                           eventoListlog(1, "10:00:04", 99, 4.00),
                           eventoListlog(1, "10:00:05", 5, 4.00)};
    linhas[1].total = reaisListlog(-10.00);
    linhas[2].total = reaisListlog(10.00);
    gravarMes(linhas);
    listLOG* w = abrir();
    ASSERT_TRUE(w);
    abrirJanela(w);
    for (const char* opcao :
         {"Listar os cupons (mais demorado)", "Sem listar os cupons (mais rápido)"}) {
        SCOPED_TRACE(opcao);
        clicar(w, QString::fromUtf8(opcao));
        digitarNaCelula(w->GRID2, 1, 1, QStringLiteral("10/03/2026"));
        digitarNaCelula(w->GRID2, 1, 2, QStringLiteral("10/03/2026"));
        dialogos().clear();
        clicar(w, QStringLiteral("&Pesquisar agora"));
        EXPECT_EQ(dialogos().texts(), QStringList{kSemModalidades});
        EXPECT_EQ(linhasDaGrade(*w->grid_pag_modalidades),
                  QStringList{QStringList(w->grid_pag_modalidades->maxCols()).join('|')});
        EXPECT_EQ(w->grid1->maxRows(), 0);
    }
}

TEST_F(ListLogTest, MoreThan47ModalitiesAreLeftOutWithAMessage) {
    item(113, QStringLiteral("SIM"));
    item(115, QStringLiteral("N"));
    QStringList linhas;
    for (int i = 1; i <= 50; ++i)
        linhas << QStringLiteral("M%1").arg(i);
    ASSERT_TRUE(writeTextFile(modalidades(), linhas));
    listLOG* w = abrir();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->grid_pag_modalidades->maxCols(), 47 + 6);
    EXPECT_EQ(w->GRID_TORVALE->maxCols(), 47 + 7);
    ASSERT_EQ(dialogos().messages.size(), 1);
    EXPECT_TRUE(dialogos().messages[0].text.contains("47"));
}

TEST_F(ListLogTest, TotaisWritesACheckoutIntoAnEmptyMaqnowOnly) {
    const struct {
        QByteArray antes, depois;
    } casos[] = {{"", "1  "}, {"   ", "1  "}, {"03 ", "03 "}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.antes.toStdString());
        escreverMaqnow(c.antes);
        listLOG* w = abrir();
        ASSERT_TRUE(w);
        EXPECT_EQ(w->maquinaAtual(), QString::fromLatin1(c.antes));
        w->SSTab1->setCurrentIndex(listLOG::Totais);
        EXPECT_EQ(lerMaqnow(), c.depois);
        EXPECT_EQ(linhasDaGrade(*w->grid2000), QStringList{"10/03/2026|10/03/2026"});
        // Item 43 is not "S": the totals from the month's log.
        EXPECT_FALSE(w->GRID1000->isHidden());
        EXPECT_TRUE(w->GRID_TORVALE->isHidden());
        app().windows().unload(QStringLiteral("listLOG"));
    }
}

TEST_F(ListLogTest, CurvaAbcRecreatesTheCompetitorsAndSavesTheirNames) {
    const QString concorre = store.data(QStringLiteral("CONCORRE.DAD"));
    QFile::remove(concorre);
    listLOG* w = abrir();
    ASSERT_TRUE(w);
    w->SSTab1->setCurrentIndex(listLOG::CurvaAbc);
    const QStringList mercados{"MERCADO 1", "MERCADO 2", "MERCADO 3", "MERCADO 4"};
    EXPECT_EQ(readTextFile(concorre), mercados);
    EXPECT_EQ(colunaDaGrade(*w->Grid_mercados, 1), mercados);
    for (Grid* g : {w->GRID13, w->grid14, w->grid15})
        EXPECT_EQ(cabecalhos(*g).mid(10, 4), mercados);

    w->Command8->click();
    EXPECT_FALSE(w->Frame3->isHidden());
    w->Grid_mercados->setText(2, 1, QStringLiteral("ATACADÃO"));
    w->Command9->click();
    EXPECT_TRUE(w->Frame3->isHidden());
    const QStringList novos{"MERCADO 1", "ATACADÃO", "MERCADO 3", "MERCADO 4"};
    EXPECT_EQ(readTextFile(concorre), novos);
    EXPECT_EQ(w->grid14->text(0, 12), "ATACADÃO");
}

// Both machines show the competitors; the other one saves a name first: this one's save is
// refused, the names read again, and the next save keeps the other's name.
TEST_F(ListLogTest, CompetitorsSavedByAnotherMachineAreNotOverwritten) {
    listLOG* w = abrir();
    ASSERT_TRUE(w);
    w->SSTab1->setCurrentIndex(listLOG::CurvaAbc);
    OutraMaquina outra(store);
    ASSERT_TRUE(outra.aberta);
    listLOG w2(outra.app, processos);
    w2.SSTab1->setCurrentIndex(listLOG::CurvaAbc);
    w->Command8->click();
    w->Grid_mercados->setText(2, 1, QStringLiteral("ATACADÃO"));
    w2.Command8->click();
    w2.Grid_mercados->setText(3, 1, QStringLiteral("SUPER BOM"));
    w2.Command9->click();
    const QString concorre = store.data(QStringLiteral("CONCORRE.DAD"));
    const QStringList deles{"MERCADO 1", "MERCADO 2", "SUPER BOM", "MERCADO 4"};
    ASSERT_EQ(readTextFile(concorre), deles);

    dialogos().clear();
    w->Command9->click();
    EXPECT_EQ(dialogos().texts(), QStringList{mensagemOutraMaquina()});
    EXPECT_EQ(readTextFile(concorre), deles);
    EXPECT_EQ(colunaDaGrade(*w->Grid_mercados, 1), deles);
    EXPECT_EQ(w->grid14->text(0, 13), "SUPER BOM");

    w->Grid_mercados->setText(2, 1, QStringLiteral("ATACADÃO"));
    w->Command9->click();
    EXPECT_EQ(readTextFile(concorre),
              (QStringList{"MERCADO 1", "ATACADÃO", "SUPER BOM", "MERCADO 4"}));
}

TEST_F(ListLogTest, APeriodAcrossTwoMonthsIsRefusedUnlessSynthetic) {
    gravarMes({eventoListlog(1, "10:00:00", 62, 5.00)}, QStringLiteral("0226"));
    listLOG* w = abrir();
    ASSERT_TRUE(w);
    periodo(w, "28/02/2026", "01/03/2026");
    pesquisar(w);
    ASSERT_EQ(dialogos().messages.size(), 1);
    EXPECT_EQ(dialogos().messages[0].text, kMesPesquisa);
    EXPECT_EQ(dialogos().messages[0].title, kTituloListlog);
    EXPECT_EQ(w->grid1->maxRows(), 0);
    // The period went to the other tabs before the refusal.
    EXPECT_EQ(linhasDaGrade(*w->grid2000), QStringList{"28/02/2026|01/03/2026"});

    dialogos().clear();
    w->Check5->setChecked(true);
    EXPECT_TRUE(w->grid1->isHidden());
    // Cleared, and still there to be ticked for the synthetic results.
    EXPECT_FALSE(w->Check4[0]->isHidden());
    EXPECT_TRUE(w->Check4[2]->isHidden());
    EXPECT_FALSE(w->Check4[0]->isChecked());
    pesquisar(w);
    EXPECT_FALSE(dialogos().shown(kMesPesquisa));
    // The summary's tenders are the whole period's.
    EXPECT_EQ(w->Label2_3->text(), "Movimento de 28/02/2026 a 01/03/2026");
}

TEST_F(ListLogTest, TheSearchListsOneCheckoutAndSumsItsTenders) {
    gravarMes({eventoListlog(3, "09:00:00", 62, 4.00, kSuco),
               eventoListlog(7, "09:10:00", 62, 5.00, kArroz),
               eventoListlog(7, "09:10:05", 62, -5.00, kArroz),
               eventoListlog(7, "09:11:00", 62, 2.50, kFeijao),
               eventoListlog(7, "09:12:00", 54, 2.50), eventoListlog(3, "09:13:00", 58, 4.00),
               eventoListlog(7, "23:59:30", 62, 1.00, kSuco)});
    item(38, QStringLiteral("S")); // the listing's own sums, no correction
    listLOG* w = abrir();
    ASSERT_TRUE(w);
    w->Combo2->setCurrentIndex(7);
    pesquisar(w);
    EXPECT_TRUE(dialogos().messages.isEmpty()) << dialogos().texts().join('|').toStdString();
    EXPECT_EQ(colunaDaGrade(*w->grid1, 1), QStringList({"7", "7", "7", "7", "7"}));
    EXPECT_EQ(colunaDaGrade(*w->grid1, 3),
              QStringList({"09:10", "09:10", "09:11", "09:12", "23:59"}));
    EXPECT_EQ(w->grid1->text(1, 14), "CANCELADO");
    EXPECT_EQ(w->grid1->text(2, 13), "CANCELADO");
    EXPECT_EQ(w->grid1->backColor(2, 1), corPaleta(3));
    // No cost: the price stands for it and the margin is nothing.
    EXPECT_EQ(w->grid1->text(3, 8), "2.50");
    EXPECT_EQ(w->grid1->text(3, 13), "");
    EXPECT_EQ(w->grid1->text(4, 13), "DINHEIRO");
    // The plain listing sums no tenders; without a correction pass only the items' figures.
    EXPECT_EQ(linhasDaGrade(*w->GRID10), QStringList{"|||||3.50|0.00||0.00|3.50"});
    // "Grup&os" is ticked: the checkout's items by group.
    EXPECT_EQ(linhasDaGrade(*w->GRID4),
              QStringList({"MERCEARIA|3.50|100.00", "Sem Código|0.00|0.00", "Total|3.50|100.00"}));
    w->grid1->setActiveCell(3, 1);
    EXPECT_EQ(w->Label2_2->text(), QStringLiteral("%1 ").arg(kFeijao));
}

TEST_F(ListLogTest, AMissingMonthOrAnEmptySelectionShowsSemMovimento) {
    listLOG* w = abrir();
    ASSERT_TRUE(w);
    pesquisar(w);
    EXPECT_EQ(dialogos().texts(), QStringList{"SEM MOVIMENTO"});
    EXPECT_EQ(dialogos().messages[0].title, kTituloListlog);

    gravarMes({eventoListlog(1, "10:00:00", 62, 5.00, kSuco)});
    dialogos().clear();
    periodo(w, "11/03/2026", "12/03/2026");
    pesquisar(w);
    EXPECT_EQ(dialogos().texts(), QStringList{"SEM MOVIMENTO"});
    EXPECT_EQ(w->grid1->maxRows(), 0);
}

TEST_F(ListLogTest, AnHourThatIsNoHourIsRefused) {
    gravarMes({eventoListlog(1, "10:00:00", 62, 5.00, kSuco)});
    listLOG* w = abrir();
    ASSERT_TRUE(w);
    w->grid3->setRowTexts(1, {QStringLiteral("25:00"), QString()});
    pesquisar(w);
    ASSERT_EQ(dialogos().messages.size(), 1);
    EXPECT_TRUE(dialogos().messages[0].text.startsWith("Hora inválida"));
    EXPECT_EQ(w->grid1->maxRows(), 0);
    // An empty end became the day's last minute.
    EXPECT_EQ(w->grid3->text(1, 2), "23:59");
}

TEST_F(ListLogTest, ATickedSeasonRunsTheSeasonListingEvenWithProductsChosen) {
    const QString natal = textoSazonalidades({QStringLiteral("NATAL")});
    QList<LinhaLog> linhas{eventoListlog(1, "10:00:00", 62, 5.00, kArroz),
                           eventoListlog(1, "10:01:00", 62, 4.00, kSuco),
                           eventoListlog(1, "10:02:00", 54, 9.00)};
    linhas[0].ok = natal;
    gravarMes(linhas);
    listLOG* w = abrir();
    ASSERT_TRUE(w);
    for (const QString& codigo : {QString::fromLatin1(kArroz), QString::fromLatin1(kSuco)}) {
        const auto achados = w->List1->findItems(codigo, Qt::MatchEndsWith);
        ASSERT_EQ(achados.size(), 1);
        w->List1->setCurrentItem(achados[0]);
        w->Command1[3]->click();
    }
    EXPECT_EQ(w->List2->count(), 2);
    pesquisar(w);
    EXPECT_EQ(colunaDaGrade(*w->grid1, 4), QStringList({kArroz, kSuco}));

    w->List5->item(0)->setCheckState(Qt::Checked);
    pesquisar(w);
    EXPECT_EQ(colunaDaGrade(*w->grid1, 4), QStringList{kArroz});
}

// A season selects the rows whose tags hold its whole name, and the season listing sums the
// rows it lists.
TEST_F(ListLogTest, TheSeasonListingTakesWholeNamesAndSumsWhatItLists) {
    mercado().exec(QStringLiteral("INSERT INTO SAZONALIDADE (SEQUENCIA, "
                                  "DESCRICAO_DA_SAZONALIDADE) VALUES (3, 'NATAL INFANTIL')"));
    QList<LinhaLog> linhas{eventoListlog(1, "10:00:00", 62, 10.00, kArroz),
                           eventoListlog(1, "10:01:00", 62, 5.00, kSuco),
                           eventoListlog(1, "10:02:00", 62, 3.00, kFeijao),
                           eventoListlog(1, "10:03:00", 54, 18)};
    linhas[0].ok = QStringLiteral("NATAL-");
    linhas[0].custo = reaisListlog(8.00);
    linhas[1].ok = QStringLiteral("NATAL INFANTIL-");
    linhas[1].custo = reaisListlog(4.00);
    gravarMes(linhas);
    listLOG* w = abrir();
    ASSERT_TRUE(w);
    const auto marcar = [w](const char* nome, bool marcada) {
        const auto itens = w->List5->findItems(QString::fromLatin1(nome), Qt::MatchExactly);
        ASSERT_EQ(itens.size(), 1);
        itens[0]->setCheckState(marcada ? Qt::Checked : Qt::Unchecked);
    };
    marcar("NATAL", true);
    pesquisar(w);
    EXPECT_EQ(colunaDaGrade(*w->grid1, 4), QStringList{kArroz});
    // Sales, sales over cost, profit and cost, whatever the hours.
    EXPECT_EQ(linhasDaGrade(*w->GRID10), QStringList{"|||||10.00|1.25||2.00|8.00"});

    marcar("NATAL INFANTIL", true);
    w->grid3->setText(1, 2, QStringLiteral("12:00"));
    pesquisar(w);
    EXPECT_EQ(colunaDaGrade(*w->grid1, 4), QStringList({kArroz, kSuco}));
    EXPECT_EQ(linhasDaGrade(*w->GRID10), QStringList{"|||||15.00|1.25||3.00|12.00"});

    // One group: listed, and nothing summed.
    w->Combo1->setCurrentIndex(w->Combo1->findText(QStringLiteral("MERCEARIA")));
    pesquisar(w);
    EXPECT_EQ(w->grid1->maxRows(), 2);
    EXPECT_EQ(linhasDaGrade(*w->GRID10), QStringList{"|||||||||"});

    // "Sintética" has no season summary: the season listing lists its month.
    w->Combo1->setCurrentIndex(0);
    w->Check5->setChecked(true);
    pesquisar(w);
    EXPECT_EQ(w->grid1->maxRows(), 2);
}

// By keys: the month tagged by its button, the season ticked with the space bar and "&Pesquisar
// agora": the tagged product's rows are listed with their sales, ratio, profit and cost; no
// season ticked lists the whole month again.
TEST_F(ListLogTest, ByKeysATickedSeasonListsItsTaggedRows) {
    QList<LinhaLog> linhas{eventoListlog(1, "10:00:00", 62, 10.00, kArroz),
                           eventoListlog(1, "10:01:00", 62, 4.00, kSuco),
                           eventoListlog(1, "10:02:00", 62, 2.50, kArroz)};
    linhas[0].custo = reaisListlog(8.00);
    linhas[2].custo = reaisListlog(2.00);
    gravarMes(linhas);
    listLOG* w = abrir();
    ASSERT_TRUE(w);
    kv::test::abrirJanela(w);
    kv::test::clicar(w, QStringLiteral("Acertar sazonalidades nos produtos no mês e ano (demora)"));
    EXPECT_EQ(dialogos().texts(), QStringList{"PRONTO."});
    const auto natal = w->List5->findItems(QStringLiteral("NATAL"), Qt::MatchExactly);
    ASSERT_EQ(natal.size(), 1);
    kv::test::abrirJanela(w);
    w->List5->setFocus();
    w->List5->setCurrentItem(natal[0]);
    kv::test::tecla(Qt::Key_Space);
    ASSERT_EQ(natal[0]->checkState(), Qt::Checked);
    kv::test::clicar(w, QStringLiteral("&Pesquisar agora"));
    EXPECT_EQ(colunaDaGrade(*w->grid1, 4), QStringList({kArroz, kArroz}));
    EXPECT_EQ(linhasDaGrade(*w->GRID10), QStringList{"|||||12.50|1.25||2.50|10.00"});

    w->List5->setFocus();
    kv::test::tecla(Qt::Key_Space);
    kv::test::clicar(w, QStringLiteral("&Pesquisar agora"));
    EXPECT_EQ(w->grid1->maxRows(), 3);
}

// Season names may hold "-", the stored separator: ticked by keys, a season lists exactly the
// rows tagged with it whole, as the season list reads the tags; "MAES" and "DIA" do not list the
// rows of "DIA-DAS-MAES".
TEST_F(ListLogTest, ByKeysAHyphenatedSeasonListsExactlyItsRows) {
    int sequencia = 10;
    for (const char* nome : {"DIA", "DIA-DAS-MAES", "MAES"})
        mercado().exec(QStringLiteral("INSERT INTO SAZONALIDADE (SEQUENCIA, "
                                      "DESCRICAO_DA_SAZONALIDADE) VALUES (?, ?)"),
                       {++sequencia, QString::fromLatin1(nome)});
    QList<LinhaLog> linhas{eventoListlog(1, "10:00:00", 62, 10.00, kArroz),
                           eventoListlog(1, "10:01:00", 62, 5.00, kSuco),
                           eventoListlog(1, "10:02:00", 62, 3.00, kFeijao)};
    linhas[0].ok = QStringLiteral("DIA-DAS-MAES-");
    linhas[1].ok = QStringLiteral("MAES-");
    linhas[2].ok = QStringLiteral("NATAL-DIA-");
    gravarMes(linhas);
    listLOG* w = abrir();
    ASSERT_TRUE(w);
    kv::test::abrirJanela(w);
    const struct {
        const char* estacao;
        QStringList produtos;
    } casos[] = {
        {"DIA-DAS-MAES", {kArroz}},
        {"MAES", {kSuco}},
        {"DIA", {kFeijao}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.estacao);
        const auto itens = w->List5->findItems(QString::fromLatin1(c.estacao), Qt::MatchExactly);
        ASSERT_EQ(itens.size(), 1);
        w->List5->setFocus();
        w->List5->setCurrentItem(itens[0]);
        kv::test::tecla(Qt::Key_Space);
        ASSERT_EQ(itens[0]->checkState(), Qt::Checked);
        kv::test::clicar(w, QStringLiteral("&Pesquisar agora"));
        EXPECT_EQ(colunaDaGrade(*w->grid1, 4), c.produtos);
        w->List5->setFocus();
        kv::test::tecla(Qt::Key_Space);
        ASSERT_EQ(itens[0]->checkState(), Qt::Unchecked);
    }
}

// Older texts hold names that overlap one another ("NATAL-ANO NOVO" ends where "ANO NOVO-NATAL"
// begins) and a name that begins another: a ticked season lists exactly the rows whose text holds
// it as the season list reads it.
TEST_F(ListLogTest, ByKeysAnOverlappingSeasonListsExactlyItsRows) {
    // NATAL is on the list already.
    int sequencia = 10;
    for (const char* nome :
         {"NATAL-ANO NOVO", "ANO NOVO-NATAL", "ANO NOVO", "FESTA", "FESTA-JUNINA"})
        mercado().exec(QStringLiteral("INSERT INTO SAZONALIDADE (SEQUENCIA, "
                                      "DESCRICAO_DA_SAZONALIDADE) VALUES (?, ?)"),
                       {++sequencia, QString::fromLatin1(nome)});
    const char* const textos[] = {"NATAL-ANO NOVO-NATAL-", "ANO NOVO-NATAL-", "NATAL-", "ANO NOVO-",
                                  "FESTA-JUNINA-",         "FESTA-ANO NOVO-"};
    QList<LinhaLog> linhas;
    for (int i = 0; i < 6; ++i) {
        linhas << eventoListlog(1, qPrintable(QStringLiteral("10:0%1:00").arg(i)), 62, 1.00,
                                QStringLiteral("00000000000%1").arg(i));
        linhas.last().ok = QString::fromLatin1(textos[i]);
    }
    gravarMes(linhas);
    listLOG* w = abrir();
    ASSERT_TRUE(w);
    kv::test::abrirJanela(w);
    const struct {
        const char* estacao;
        QStringList produtos;
    } casos[] = {
        {"NATAL-ANO NOVO", {"000000000000"}},
        {"ANO NOVO-NATAL", {"000000000001"}},
        {"NATAL", {"000000000000", "000000000002"}},
        {"ANO NOVO", {"000000000003", "000000000005"}},
        {"FESTA", {"000000000005"}},
        {"FESTA-JUNINA", {"000000000004"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.estacao);
        const auto itens = w->List5->findItems(QString::fromLatin1(c.estacao), Qt::MatchExactly);
        ASSERT_EQ(itens.size(), 1);
        w->List5->setFocus();
        w->List5->setCurrentItem(itens[0]);
        kv::test::tecla(Qt::Key_Space);
        ASSERT_EQ(itens[0]->checkState(), Qt::Checked);
        kv::test::clicar(w, QStringLiteral("&Pesquisar agora"));
        EXPECT_EQ(colunaDaGrade(*w->grid1, 4), c.produtos);
        w->List5->setFocus();
        kv::test::tecla(Qt::Key_Space);
        ASSERT_EQ(itens[0]->checkState(), Qt::Unchecked);
    }
}

TEST_F(ListLogTest, ProductsMoveBetweenTheListsOnlyWhenOneIsSelected) {
    listLOG* w = abrir();
    ASSERT_TRUE(w);
    w->Command1[3]->click();
    w->Command1[4]->click();
    EXPECT_EQ(dialogos().texts(), QStringList({"Selecione um item na lista de cima!",
                                               "Selecione um item na lista de baixo!"}));
    EXPECT_EQ(dialogos().messages[1].title, kTituloListlog);
    w->Text2->setText(QString());
    QTest::keyClicks(w->Text2, QStringLiteral("suc"));
    ASSERT_TRUE(w->List1->currentItem());
    EXPECT_TRUE(w->List1->currentItem()->text().startsWith("SUCO UVA"));
    emit w->List1->itemActivated(w->List1->currentItem());
    ASSERT_EQ(w->List2->count(), 1);
    EXPECT_EQ(w->List1->count(), 2);
    w->List2->setCurrentRow(0);
    w->Command1[4]->click();
    EXPECT_EQ(w->List1->count(), 3);
    EXPECT_EQ(w->List2->count(), 0);
}

TEST_F(ListLogTest, ThePanelFollowsTheOptionsAndTheCheckBoxes) {
    listLOG* w = abrir();
    ASSERT_TRUE(w);
    w->Combo1->setCurrentIndex(2);
    w->Option1[0]->setChecked(true);
    EXPECT_EQ(w->Combo1->currentIndex(), 0);
    EXPECT_FALSE(w->List5->isEnabled());
    EXPECT_FALSE(w->Command1[8]->isEnabled());
    EXPECT_TRUE(w->grid1->isHidden());
    w->Option1[1]->setChecked(true);
    EXPECT_TRUE(w->List5->isEnabled());
    EXPECT_FALSE(w->grid1->isHidden());

    w->Check4[3]->setChecked(true);
    w->Check3->click(); // cleared
    for (QCheckBox* c : w->Check4)
        EXPECT_FALSE(c->isChecked());
    w->Check3->click();
    EXPECT_TRUE(w->Check4[0]->isChecked());
    EXPECT_TRUE(w->Check4[1]->isChecked());

    const QString pequena = w->Command11->text();
    w->Command11->click();
    EXPECT_EQ(w->Command11->text(), "clique aqui para diminuir a grade abaixo");
    w->Command11->click();
    EXPECT_EQ(w->Command11->text(), pequena);
}

TEST_F(ListLogTest, TheOtherTabsControlsWorkOnTheirGrids) {
    listLOG* w = abrir();
    ASSERT_TRUE(w);
    // The calendars write into the active date cell.
    w->GRID2->setActiveCell(1, 2);
    emit w->Calendar1->clicked(QDate(2026, 3, 5));
    EXPECT_EQ(linhasDaGrade(*w->GRID2), QStringList{"10/03/2026|05/03/2026"});
    w->grid2000->setText(1, 1, QString());
    emit w->grid2000->cellClicked(1, 1);
    EXPECT_EQ(w->grid2000->text(1, 1), "10/03/2026");
    w->grid2000->setActiveCell(1, 1);
    emit w->Calendar2->clicked(QDate(2026, 2, 14));
    EXPECT_EQ(w->grid2000->text(1, 1), "14/02/2026");

    // The best sellers: a number looks for the code, a text inside the description.
    for (Grid* g : {w->GRID5, w->GRID7}) {
        g->setMaxRows(3);
        g->setRowTexts(1, {"123", "ARROZ 5KG", "2.5", "10.00"});
        g->setRowTexts(2, {"7891", "SUCO UVA", "1", "4.50"});
        g->setRowTexts(3, {"55", "FEIJAO", "3", "9.00"});
    }
    w->SSTab1->setCurrentIndex(listLOG::MaisVendidos);
    EXPECT_EQ(w->Label15_0->text(), "6.500");
    EXPECT_EQ(w->Label15_2->text(), "23.50");
    w->Text1->setText(QStringLiteral("55"));
    w->Command10->click();
    EXPECT_EQ(w->GRID5->activeRow(), 3);
    EXPECT_EQ(w->GRID7->activeRow(), 3);
    w->Text1->setText(QStringLiteral("UVA"));
    w->Command10->click();
    EXPECT_EQ(w->GRID5->activeRow(), 2);
    w->Text1->setText(QStringLiteral("uva")); // the case counts
    w->Command10->click();
    EXPECT_EQ(w->GRID5->activeRow(), 2);

    w->grid_operacionais->setText(5, 2, QStringLiteral("120.00"));
    w->Command6->click();
    EXPECT_EQ(w->grid_operacionais->maxRows(), 100);
    EXPECT_EQ(w->grid_operacionais->text(1, 2), "0");
    EXPECT_EQ(w->grid_operacionais->text(5, 2), "");
    EXPECT_EQ(w->grid_total->text(1, 2), "0.00");

    w->Check5->setChecked(true);
    w->Check5->setChecked(false);
    EXPECT_FALSE(w->grid1->isHidden());
    EXPECT_FALSE(w->Check4[0]->isHidden());
    EXPECT_FALSE(w->Check4[0]->isChecked());
}

TEST_F(ListLogTest, AWholeDaySearchCorrectsTheSummaryFromTheCheckoutTotals) {
    gravarMes({eventoListlog(1, "10:00:00", 62, 30.00, kSuco),
               eventoListlog(1, "10:00:10", 58, 10.00), eventoListlog(1, "10:00:20", 54, 20.00),
               eventoListlog(1, "10:00:30", 4, 30.00), eventoListlog(1, "10:00:40", 7, 0),
               eventoListlog(1, "10:00:50", 70, 2.00)});
    listLOG* w = abrir();
    ASSERT_TRUE(w);
    pesquisar(w);
    // Card 10.00, cash = total less the tenders (cancellations not taken off).
    EXPECT_EQ(linhasDaGrade(*w->GRID10).value(0).split('|').mid(0, 6),
              QStringList({"10.00", "0.00", "0.00", "0.00", "20.00", "30.00"}));
    EXPECT_EQ(w->GRID10->text(1, 8), "2.00");
    EXPECT_EQ(w->GRID1000->maxRows(), 3);

    // Profit is the tenders' total less the items' cost (here the price: no cost known).
    EXPECT_EQ(w->GRID10->text(1, 9), "0.00");
    EXPECT_EQ(w->GRID10->text(1, 10), "30.00");
    EXPECT_EQ(w->GRID10->foreColor(1, 1), corPaleta(0));

    // Ending at 23:58 runs no correction: the listing's own figures stay, in the grid's colours.
    w->grid3->setText(1, 2, QStringLiteral("23:58"));
    pesquisar(w);
    EXPECT_EQ(linhasDaGrade(*w->GRID10), QStringList{"|||||30.00|0.00||0.00|30.00"});
    EXPECT_FALSE(w->GRID10->foreColor(1, 1).isValid());
    // Nor does item 38, compared in upper case.
    for (const char* i38 : {"s", "S"}) {
        item(38, QString::fromLatin1(i38));
        w->grid3->setText(1, 2, QStringLiteral("23:59"));
        pesquisar(w);
        EXPECT_EQ(w->GRID10->text(1, 1), "") << i38;
        EXPECT_EQ(w->GRID10->text(1, 6), "30.00") << i38;
    }
}

TEST_F(ListLogTest, TotaisFromTheLogListsEveryCheckoutUpToTheHighest) {
    gravarMes({eventoListlog(1, "10:00:00", 4, 10.00), eventoListlog(2, "10:00:00", 4, 20.00),
               eventoListlog(5, "10:00:00", 58, 5.00), eventoListlog(5, "10:00:01", 4, 50.00),
               eventoListlog(5, "10:00:02", 7, 0)});
    listLOG* w = abrir();
    ASSERT_TRUE(w);
    w->SSTab1->setCurrentIndex(listLOG::Totais);
    w->Command1[6]->click();
    EXPECT_EQ(w->Label2_3->text(), "Movimento de 10/03/2026");
    const Grid& g = *w->GRID1000;
    ASSERT_EQ(g.maxRows(), 7);
    EXPECT_EQ(g.text(3, 7), "");
    EXPECT_EQ(g.text(4, 7), "");
    EXPECT_EQ(g.text(5, 2), "5.00");
    EXPECT_EQ(g.text(5, 5), "45.00");
    EXPECT_EQ(g.text(5, 8), "1");
    EXPECT_EQ(g.backColor(6, 1), corPaleta(8));
    EXPECT_EQ(g.backColor(7, 1), corPaleta(15));
    EXPECT_EQ(g.text(7, 7), "80.00");

    // Another month's day reads that month's file: none here.
    w->grid2000->setText(1, 1, QStringLiteral("10/04/2026"));
    w->Command1[6]->click();
    EXPECT_EQ(dialogos().texts(), QStringList{"SEM MOVIMENTO"});
    EXPECT_EQ(w->GRID1000->maxRows(), 0);
}

TEST_F(ListLogTest, TotaisFromTheOlderJournals) {
    item(43, QStringLiteral("s"));
    const QString diario = caminhoDiario(app().paths(), 1, kHojeListlog);
    QDir().mkpath(QFileInfo(diario).absolutePath());
    ASSERT_TRUE(
        writeTextFile(diario, {"CLIENTE 10/03/2026", "011 DINHEIRO #01   50.00#02 #0310/03/2026",
                               "011 CARTAO #01   20.00#02 #0310/03/2026"}));
    listLOG* w = abrir();
    ASSERT_TRUE(w);
    w->SSTab1->setCurrentIndex(listLOG::Totais);
    EXPECT_FALSE(w->GRID_TORVALE->isHidden());
    EXPECT_TRUE(w->GRID1000->isHidden());
    w->Command1[6]->click();
    EXPECT_EQ(w->Label2_3->text(), "Movimento de 10/03/2026");
    EXPECT_EQ(linhasDaGrade(*w->GRID_TORVALE),
              QStringList({"1|20.00|0.00|0.00|0.00|50.00|0.00|0.00||70.00|1.00", "||||||||||",
                           "|20.00|0.00|0.00|0.00|50.00|0.00|0.00|0.00|70.00|1.00"}));
}

TEST_F(ListLogTest, TotaisFromTheNewerJournals) {
    item(43, QStringLiteral("S"));
    item(113, QStringLiteral("S"));
    item(115, QStringLiteral("N"));
    ASSERT_TRUE(writeTextFile(modalidades(), {"CARTAO", "PIX"}));
    const QString diario = caminhoDiario(app().paths(), 2, kHojeListlog);
    QDir().mkpath(QFileInfo(diario).absolutePath());
    ASSERT_TRUE(
        writeTextFile(diario, {"CLIENTE 10/03/2026", "011 #MPCARTAO #01   20.00#02",
                               "011 #MPDINHEIRO #01   50.00#02", "TOTAL_CUPOM #01   70.00#02"}));
    listLOG* w = abrir();
    ASSERT_TRUE(w);
    w->SSTab1->setCurrentIndex(listLOG::Totais);
    w->Command1[6]->click();
    EXPECT_EQ(w->Label2_3->text(), "Movimento do dia:  10/03/2026");
    EXPECT_EQ(linhasDaGrade(*w->GRID_TORVALE),
              QStringList({"2|20.00|0.00|50.00|000|0.00|0.00|1|70.00",
                           "|20.00|0.00|50.00|0|0.00|0.00|1|70.00"}));
    EXPECT_EQ(w->GRID_TORVALE->backColor(2, 1), corPaleta(14));
    EXPECT_FALSE(w->GRID_TORVALE->backColor(1, 1).isValid());
}

// An amount beyond what the money columns hold, or a day's total pushed past it, refuses the
// day with a message naming the journal and its line; the grid keeps what it showed.
TEST_F(ListLogTest, TotaisRefuseAJournalAmountBeyondTheColumns) {
    item(43, QStringLiteral("S"));
    item(113, QStringLiteral("S"));
    item(115, QStringLiteral("N"));
    const QString diario = caminhoDiario(app().paths(), 3, kHojeListlog);
    QDir().mkpath(QFileInfo(diario).absolutePath());
    struct Caso {
        bool novo;
        QStringList linhas;
        QString mensagem; // after the journal's path
    };
    const Caso casos[] = {
        {false,
         {"CLIENTE 10/03/2026", "011 DINHEIRO #01 9999999999999.00#02 #0310/03/2026"},
         ", linha 2: o valor \"9999999999999.00\" passa do maior valor aceito "
         "(999999999999.99). Nada foi listado."},
        {false,
         {"011 CARTAO #01 99999999999999999999#02 #0310/03/2026"},
         ", linha 1: o valor \"99999999999999999999\" passa do maior valor aceito "
         "(999999999999.99). Nada foi listado."},
        {true,
         {"CLIENTE 10/03/2026", "TOTAL_CUPOM #01 600000000000.00#02",
          "TOTAL_CUPOM #01 600000000000.00#02"},
         ", linha 3: o total passa do maior valor aceito (999999999999.99). Nada foi listado."},
        {true,
         {"011 #MPDINHEIRO #01 -922337203685477.5808#02"},
         ", linha 1: o valor \"-922337203685477.5808\" passa do maior valor aceito "
         "(999999999999.99). Nada foi listado."},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.linhas.join('|').toStdString());
        // The layout follows SETUP_M.CFG as the window finds it when opened.
        if (c.novo)
            ASSERT_TRUE(writeTextFile(modalidades(), {"CARTAO"}));
        else
            QFile::remove(modalidades());
        ASSERT_TRUE(writeTextFile(diario, c.linhas));
        listLOG* w = abrir();
        ASSERT_TRUE(w);
        w->SSTab1->setCurrentIndex(listLOG::Totais);
        w->GRID_TORVALE->setMaxRows(1);
        w->GRID_TORVALE->setText(1, 1, QStringLiteral("antes"));
        w->Label2_3->setText(QStringLiteral("antes"));
        dialogos().clear();
        w->Command1[6]->click();
        EXPECT_EQ(dialogos().texts(), QStringList{QStringLiteral("Diário ") + diario + c.mensagem});
        EXPECT_EQ(linhasDaGrade(*w->GRID_TORVALE).value(0).section('|', 0, 0), "antes");
        EXPECT_EQ(w->Label2_3->text(), "antes");
        app().windows().unload(QStringLiteral("listLOG"));
    }
}

TEST_F(ListLogTest, TheSuiteWithoutCouponsSumsTheTendersFromMidnightAndAMinute) {
    item(43, QStringLiteral("S"));
    gravarMes({eventoListlog(1, "00:00:30", 54, 7.00), eventoListlog(1, "00:00:31", 99, 7.00),
               eventoListlog(1, "10:00:00", 54, 1000.00), eventoListlog(1, "10:00:01", 70, -50.00),
               eventoListlog(1, "10:00:02", 58, 10.00), eventoListlog(1, "10:00:03", 99, 960.00)});
    listLOG* w = abrir();
    ASSERT_TRUE(w);
    w->Option1[0]->setChecked(true);
    w->grid3->setRowTexts(1, {QString(), QString()});
    pesquisar(w);
    EXPECT_EQ(linhasDaGrade(*w->grid3), QStringList{"00:01|23:59"});
    EXPECT_EQ(linhasDaGrade(*w->GRID10).value(0).split('|').mid(0, 6),
              QStringList({"10.00", "0.00", "0.00", "0.00", "950.00", "960.00"}));
    EXPECT_EQ(w->grid1->maxRows(), 0);
}

TEST_F(ListLogTest, TheNewerSuiteWithoutCouponsSumsByModality) {
    item(43, QStringLiteral("S"));
    item(113, QStringLiteral("S"));
    item(115, QStringLiteral("N"));
    ASSERT_TRUE(writeTextFile(modalidades(), {"CARTAO", "PIX", "VALE"}));
    QList<LinhaLog> linhas{
        eventoListlog(1, "10:00:00", 1, 10.00), eventoListlog(1, "10:00:01", 2, 5.00),
        eventoListlog(1, "10:00:02", 4, 20.00), eventoListlog(1, "10:00:03", 5, 99.00),
        eventoListlog(1, "10:00:04", 50, 7.00), eventoListlog(1, "10:00:05", 70, 0)};
    linhas.last().total = reaisListlog(3.00);
    linhas.append(eventoListlog(1, "10:00:06", 99, 35.00));
    gravarMes(linhas);
    listLOG* w = abrir();
    ASSERT_TRUE(w);
    w->Option1[0]->setChecked(true);
    pesquisar(w);
    EXPECT_TRUE(dialogos().messages.isEmpty()) << dialogos().texts().join('|').toStdString();
    EXPECT_EQ(linhasDaGrade(*w->grid_pag_modalidades),
              QStringList{"10.00|5.00||20.00|35.00||||3.00"});

    // Nothing in the period.
    periodo(w, "11/03/2026", "11/03/2026");
    pesquisar(w);
    EXPECT_EQ(dialogos().texts(), QStringList{"SEM MOVIMENTO"});
}

// The suite's two searches of one period show one sales total: the coupons' sale totals, less
// a cancelled coupon, whatever the cash handed over held as change. Each format by its codes:
// card, cash and the change row (which the older format does not write).
TEST_F(ListLogTest, BothSuiteSearchesShowTheSameSalesTotal) {
    ASSERT_TRUE(writeTextFile(modalidades(), {"CARTAO", "PIX", "VALE"}));
    const struct {
        const char *nome, *i113, *i115;
        int cartao, dinheiro;
        bool troco;
    } casos[] = {{"older", "", "", 58, 54, false}, {"newer", "S", "N", 1, 4, true}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        item(43, QStringLiteral("S"));
        item(113, QString::fromLatin1(c.i113));
        item(115, QString::fromLatin1(c.i115));
        QList<LinhaLog> linhas{
            // 15.00 paid with a 20.00 note.
            eventoListlog(1, "10:00:00", 62, 10.00, kArroz),
            eventoListlog(1, "10:00:01", 62, 5.00, kSuco),
            eventoListlog(1, "10:00:02", c.dinheiro, 20.00),
            eventoListlog(1, "10:00:04", 99, 15.00),
            // 12.00 by card.
            eventoListlog(1, "10:05:00", 62, 12.00, kFeijao),
            eventoListlog(1, "10:05:01", c.cartao, 12.00),
            eventoListlog(1, "10:05:02", 99, 12.00),
            // 7.00 in cash, then the coupon cancelled.
            eventoListlog(1, "10:10:00", 62, 7.00, kSuco),
            eventoListlog(1, "10:10:01", c.dinheiro, 7.00),
            eventoListlog(1, "10:10:02", 99, 7.00),
            eventoListlog(1, "10:10:03", 70, 7.00),
        };
        linhas.last().total = reaisListlog(7.00);
        linhas.last().descricao = QStringLiteral("CUPOM CANCELADO");
        if (c.troco) linhas.insert(3, eventoListlog(1, "10:00:03", 50, 5.00));
        for (LinhaLog& l : linhas)
            l.cupom = l.hora.startsWith(QLatin1String("10:00"))   ? 1
                      : l.hora.startsWith(QLatin1String("10:05")) ? 2
                                                                  : 3;
        app().windows().unload(QStringLiteral("listLOG"));
        for (const char* sufixo : {"", "-wal", "-shm"})
            QFile::remove(mes() + QLatin1String(sufixo));
        gravarMes(linhas);
        listLOG* w = abrir();
        ASSERT_TRUE(w);
        abrirJanela(w);
        digitarNaCelula(w->GRID2, 1, 1, QStringLiteral("10/03/2026"));
        digitarNaCelula(w->GRID2, 1, 2, QStringLiteral("10/03/2026"));
        const bool novo = c.troco;
        const auto totais = [&] {
            const Grid& pag = *w->grid_pag_modalidades;
            return novo ? pag.text(1, pag.maxCols() - 4) : w->GRID10->text(1, 6);
        };
        const auto dinheiro = [&] {
            const Grid& pag = *w->grid_pag_modalidades;
            return novo ? pag.text(1, pag.maxCols() - 5) : w->GRID10->text(1, 5);
        };
        clicar(w, QStringLiteral("Listar os cupons (mais demorado)"));
        clicar(w, QStringLiteral("&Pesquisar agora"));
        EXPECT_TRUE(dialogos().messages.isEmpty()) << dialogos().texts().join('|').toStdString();
        EXPECT_GT(w->grid1->maxRows(), 0);
        EXPECT_EQ(totais(), "27.00");
        const QString dinheiroListado = dinheiro();
        clicar(w, QStringLiteral("Sem listar os cupons (mais rápido)"));
        clicar(w, QStringLiteral("&Pesquisar agora"));
        EXPECT_TRUE(dialogos().messages.isEmpty()) << dialogos().texts().join('|').toStdString();
        EXPECT_EQ(totais(), "27.00");
        // Both formats take the cancelled coupon off the cash in both searches.
        EXPECT_EQ(dinheiroListado, "20.00");
        EXPECT_EQ(dinheiro(), "20.00");
    }
}

// "&Pesquisar agora" hands the search to the listing of the store's point of sale: item 43
// (upper-cased), the first character of item 113 and item 115 (as stored), and whether the
// coupons are listed.
TEST_F(ListLogTest, TheSearchGoesToTheListingOfTheStoresPointOfSale) {
    ASSERT_TRUE(writeTextFile(modalidades(), {"CARTAO", "PIX", "VALE"}));
    QList<LinhaLog> linhas{
        eventoListlog(1, "10:00:00", 62, 4.00, kSuco), eventoListlog(1, "10:00:01", 50, 0),
        eventoListlog(1, "10:00:02", 99, 4.00), eventoListlog(1, "10:00:03", 4, 4.00)};
    for (LinhaLog& l : linhas)
        l.cupom = 5;
    linhas[0].ok = textoSazonalidades({QStringLiteral("NATAL")});
    gravarMes(linhas);
    enum Membro { Simples, Cupons, CuponsNovo, SemCupons, SemCuponsNovo };
    const struct {
        const char *i43, *i113, *i115;
        bool cupons;
        Membro membro;
    } casos[] = {
        {"N", "S", "N", true, Simples},        {"s", "", "", true, Cupons},
        {"S", "SIM", "N", true, CuponsNovo},   {"S", "S", "n", true, Cupons},
        {"S", "s", "N", true, Cupons},         {"S", "", "", false, SemCupons},
        {"S", "S", "N", false, SemCuponsNovo},
    };
    listLOG* w = nullptr;
    for (const auto& c : casos) {
        SCOPED_TRACE(testing::Message()
                     << c.i43 << "/" << c.i113 << "/" << c.i115 << " " << c.cupons);
        item(43, QString::fromLatin1(c.i43));
        item(113, QString::fromLatin1(c.i113));
        item(115, QString::fromLatin1(c.i115));
        app().windows().unload(QStringLiteral("listLOG"));
        w = abrir();
        ASSERT_TRUE(w);
        w->Option1[c.cupons ? 1 : 0]->setChecked(true);
        pesquisar(w);
        EXPECT_TRUE(dialogos().messages.isEmpty()) << dialogos().texts().join('|').toStdString();
        const int linhasEsperadas[] = {4, 3, 4, 0, 0};
        EXPECT_EQ(w->grid1->maxRows(), linhasEsperadas[c.membro]);
        if (c.membro <= CuponsNovo) {
            EXPECT_EQ(w->grid1->text(1, 14), c.membro == Simples ? "" : "5");
        }
        // The newer journal's grid: "TOTAL" is its fifth column from the end.
        const Grid& pag = *w->grid_pag_modalidades;
        if (c.membro == CuponsNovo || c.membro == SemCuponsNovo) {
            EXPECT_EQ(pag.text(1, pag.maxCols() - 4), "4.00");
        }
        if (c.membro == SemCupons) {
            EXPECT_EQ(w->GRID10->text(1, 6), "4.00");
        }
        if (c.membro == CuponsNovo) {
            EXPECT_EQ(w->grid1->text(4, 13), "DINHEIRO");
        }
    }
    // A season search is the plain listing whatever the point of sale.
    w->List5->item(0)->setCheckState(Qt::Checked);
    pesquisar(w);
    EXPECT_EQ(colunaDaGrade(*w->grid1, 4), QStringList{kSuco});
    EXPECT_EQ(w->grid1->text(1, 14), "");
}

// The refusals come before the month file is opened and before the work databases are made.
TEST_F(ListLogTest, ARefusedSearchRunsNoStatement) {
    gravarMes({eventoListlog(1, "10:00:00", 62, 5.00, kSuco)});
    listLOG* w = abrir();
    ASSERT_TRUE(w);
    const QString servlog = caminhoTrabalho(app().paths(), QStringLiteral("SERVLOG1.MDB"));
    for (const auto& [de, ate] :
         {std::pair{"28/02/2026", "01/03/2026"}, std::pair{"01/04/2026", "02/04/2026"}}) {
        QFile::remove(servlog);
        dialogos().clear();
        periodo(w, de, ate);
        pesquisar(w);
        EXPECT_EQ(dialogos().messages.size(), 1) << de;
        EXPECT_FALSE(QFileInfo::exists(servlog)) << de;
    }
    periodo(w, "10/03/2026", "10/03/2026");
    pesquisar(w);
    EXPECT_TRUE(QFileInfo::exists(servlog));
}

TEST_F(ListLogTest, TheTaggingButtonTagsTheWholeMonth) {
    QList<LinhaLog> linhas{eventoListlog(1, "10:00:00", 62, 5.00, kArroz),
                           eventoListlog(1, "10:00:01", 62, 4.00, kSuco)};
    linhas[1].ok = QStringLiteral("PASCOA-");
    linhas << eventoListlog(1, "10:00:02", 62, 5.00, kArroz);
    linhas.last().data = QDate(2026, 3, 25);
    gravarMes(linhas);
    listLOG* w = abrir();
    ASSERT_TRUE(w);

    periodo(w, "30/03/2026", "02/04/2026");
    w->Command1[8]->click();
    EXPECT_EQ(dialogos().texts(),
              QStringList{"Atenção, só posso trabalhar dentro do mesmo mes de um ano."});
    EXPECT_EQ(dialogos().messages[0].title, kTituloListlog);

    dialogos().clear();
    periodo(w, "01/04/2026", "02/04/2026");
    w->Command1[8]->click();
    EXPECT_EQ(dialogos().texts(), QStringList{"Sem movimento para atualizar"});

    dialogos().clear();
    periodo(w, "10/03/2026", "12/03/2026");
    w->Command1[8]->click();
    EXPECT_EQ(dialogos().texts(), QStringList{"PRONTO."});
    Database arquivo;
    ASSERT_TRUE(arquivo.open(mes()));
    EXPECT_EQ(
        linhasDaConsulta(arquivo, QStringLiteral("SELECT COD_PRODUTO, COALESCE(OK, '') "
                                                 "FROM LOGS ORDER BY ID")),
        QStringList({QStringLiteral("%1|NATAL-").arg(kArroz), QStringLiteral("%1|").arg(kSuco),
                     QStringLiteral("%1|NATAL-").arg(kArroz)}));
}

TEST_F(ListLogTest, AWorkDatabaseThatCannotBeMadeStopsTheSearch) {
    gravarMes({eventoListlog(1, "10:00:00", 62, 5.00, kSuco)});
    listLOG* w = abrir();
    ASSERT_TRUE(w);
    // A folder where the work database should be cannot be removed as a file.
    QDir().mkpath(caminhoTrabalho(app().paths(), QStringLiteral("ESTAT2.MDB")) +
                  QStringLiteral("/X"));
    pesquisar(w);
    ASSERT_EQ(dialogos().messages.size(), 1);
    EXPECT_TRUE(dialogos().messages[0].text.startsWith("Ocorreu o erro: "));
    EXPECT_EQ(w->grid1->maxRows(), 0);
}

TEST_F(ListLogTest, PrintsAndSairGoBackToTheFinanceWindow) {
    gravarMes({eventoListlog(1, "10:00:00", 62, 5.00, kSuco)});
    listLOG* w = abrir();
    ASSERT_TRUE(w);
    pesquisar(w);
    const QString pdf = store.programFolder() + QStringLiteral("/resumo.pdf");
    w->setDestinoImpressao(pdf);
    w->Command1[7]->click();
    EXPECT_TRUE(QFileInfo(pdf).size() > 0);
    const int antes = financMostrado;
    w->Command1[1]->click();
    EXPECT_EQ(financMostrado, antes + 1);
    EXPECT_EQ(app().windows().loaded(QStringLiteral("listLOG")), nullptr);
}

} // namespace
