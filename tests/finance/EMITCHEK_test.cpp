/*
 * Drives the cheque printing window from the outside: cells of its front and back grids are
 * filled, its buttons are clicked, and the outcome is read from the reports, the message boxes and
 * two tables of the cheque database. The fixture sets the store's city and state, names one
 * printer and opens that database before a test opens the window. Tests that print first send the
 * reports either to a recorder in memory or to PDFs in a folder. A printed front adds a row to
 * ARQUIVODECHEQUES; a printed back leaves that table alone and its typed lines in DADOSDOCHEQUE.
 */
#include "finance/EMITCHEK.h"
#include "finance/cheques_impressos.h"
#include "finance/financeiro_fixture.h"
#include "finance/listchek.h"
#include "platform/grid.h"
#include "platform/printers.h"
#include "support/arquivos_teste.h"
#include "support/banco_teste.h"
#include "support/linhas_teste.h"
#include "support/operador.h"
#include "support/pdf_texto.h"
#include "support/relatorios_gravados.h"

#include <QCalendarWidget>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

namespace kv::test {
namespace {

using Linhas = std::initializer_list<std::pair<int, const char*>>;

class EmitchekTest : public FinanceiroFixture {
protected:
    // The configuration is set before a window exists because the grids show the city and state as
    // soon as the window has loaded. The blanks around the city are deliberate: the tests expect
    // it back trimmed.
    void SetUp() override {
        FinanceiroFixture::SetUp();
        RunState& s = app().state;
        s.itens_configuracao[6] = QStringLiteral("  PETROPOLIS ");
        s.itens_configuracao[7] = QStringLiteral("RJ");
        app().usarImpressoras(std::make_unique<Impressoras>(QStringList{QStringLiteral("PDF")},
                                                            QStringLiteral("PDF")));
        QString erro;
        ASSERT_TRUE(abrirBancoCheque(app(), cheque, &erro)) << erro.toStdString();
    }
    // The listing goes before the window that opens it, and both go before the base fixture takes
    // down what they were opened on.
    void TearDown() override {
        for (const char* nome : {"listchek", "EMITCHEK"})
            app().windows().unload(QString::fromLatin1(nome));
        FinanceiroFixture::TearDown();
    }

    // Reports kept instead of printed.
    RelatoriosGravados& gravados() {
        // Created on the first call and then shared, so a test can call this again without losing
        // what was recorded. The application owns the recorder and gravados_ merely points at it;
        // calling pastaPdf() afterwards in the same test would hand the application another report
        // object while this pointer still named the first.
        if (!gravados_) {
            auto r = std::make_unique<RelatoriosGravados>();
            gravados_ = r.get();
            app().usarRelatorios(std::move(r));
        }
        return *gravados_;
    }
    // Reports written as PDFs into a folder instead of printed.
    QString pastaPdf() {
        const QString pasta = store.programFolder() + QStringLiteral("/pdf");
        app().usarRelatorios(std::make_unique<RelatoriosQt>(app().impressoras(), pasta));
        return pasta;
    }

    // Opens the window by the stock menu, as the operator does, so the menu entry is exercised by
    // each test that calls this.
    EMITCHEK* abrir() {
        menuEstoque(QStringLiteral("Ch&eques|Imprimir Ch&eque"));
        return janela<EMITCHEK>(QStringLiteral("EMITCHEK"));
    }

    // The operator's typing into column 2, as the cell editor commits it.
    static bool digitar(Grid* g, int linha, const QString& texto) {
        // Grid rows and columns count from 1 while the model counts from 0: row 3, column 2 is
        // index(2, 1). The result of setData is passed on because the read-only test expects false
        // from it.
        return g->model()->setData(g->model()->index(linha - 1, 1), texto, Qt::EditRole);
    }
    // A failed ASSERT leaves this helper but not the test that called it; the test goes on with
    // the remaining cells unfilled and the failure recorded with its row number.
    static void preencher(Grid* g, Linhas linhas) {
        for (const auto& [linha, texto] : linhas)
            ASSERT_TRUE(digitar(g, linha, QString::fromUtf8(texto))) << linha;
    }
    // The extra lines are written after the example, so a row given in both ends with the extra
    // text: {kValor, "0"} replaces "1234,56".
    static void chequeDeExemplo(EMITCHEK* w, Linhas outras = {}) {
        preencher(w->grid1, {{kParaODia, "27/03/2026"},
                             {kValor, "1234,56"},
                             {kNominativo, "JOSE DA SILVA"},
                             {kCidade, "NITEROI"}});
        preencher(w->grid1, outras);
    }
    // Rows 4 and 5 start with the configured city and state. Typing NITEROI over PETROPOLIS lets
    // the tests tell the typed city from the default one.
    static void versoDeExemplo(EMITCHEK* w) {
        preencher(w->grid2, {{1, "21 5555-0000"},
                             {2, "RUA DAS FLORES, 12"},
                             {3, "CENTRO"},
                             {4, "NITEROI"},
                             {5, "RJ"},
                             {6, "CLIENTE DESDE 2010"}});
    }

    // Grows by one for each front printed and stored. Refused fronts, failed prints and backs must
    // leave it unchanged.
    qint64 arquivados() {
        return contar(cheque, QStringLiteral("SELECT COUNT(*) FROM ARQUIVODECHEQUES"));
    }
    // Not a running count of prints: six in a row leave a single row here.
    qint64 linhasDeImpressao() {
        return contar(cheque, QStringLiteral("SELECT COUNT(*) FROM DADOSDOCHEQUE"));
    }
    // The raw bytes are compared, so the padding counts too: the digit of the chosen orientation
    // is followed by four blanks.
    QByteArray orientacaoGravada() const {
        return conteudoArquivo(store.driveC() + QStringLiteral("/TVL/PRINTER.DAD"), "-");
    }
    // Text taken from a PDF may be broken by line ends or runs of blanks. Each run becomes one
    // blank, so a fragment of several words can be searched for.
    static QString semEspacosRepetidos(const QString& texto) { return texto.simplified(); }

    // Opened in SetUp. The tests read its tables directly, and the failure test uses it to make
    // inserts be refused.
    Database cheque;

private:
    // Not owned; null until gravados() is first called.
    RelatoriosGravados* gravados_ = nullptr;
};

// Follows the orientation through a whole cycle: the file holds 0 once the window has loaded, a
// click on the other option rewrites it at once, and a window opened later starts from the stored
// choice.
TEST_F(EmitchekTest, LoadFillsTheFormsAndKeepsTheOrientationOfThisMachine) {
    EMITCHEK* w = abrir();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Preenche cheque"));
    EXPECT_EQ(orientacaoGravada(), QByteArray("0    "));
    EXPECT_TRUE(w->Option1[0]->isChecked());
    EXPECT_EQ(w->Calendar1->selectedDate(), QDate(2026, 3, 10));
    for (int r = 1; r <= 10; ++r)
        EXPECT_EQ(w->grid1->text(r, 1), rotulosFrente().at(r - 1));
    for (int r = 1; r <= 6; ++r)
        EXPECT_EQ(w->grid2->text(r, 1), rotulosVerso().at(r - 1));
    // The configured text was "  PETROPOLIS ", so this also proves the trimming. The city goes to
    // both the front and the back, the state to the back.
    EXPECT_EQ(w->grid1->text(kCidade, 2), QStringLiteral("PETROPOLIS"));
    EXPECT_EQ(w->grid2->text(4, 2), QStringLiteral("PETROPOLIS"));
    EXPECT_EQ(w->grid2->text(5, 2), QStringLiteral("RJ"));
    EXPECT_TRUE(w->grid1->isLocked(kParaODia, 1));
    EXPECT_EQ(w->grid1->activeRow(), kParaODia);

    w->Option1[1]->click();
    EXPECT_EQ(orientacaoGravada(), QByteArray("1    "));
    EXPECT_EQ(w->orientacao(), OrientacaoCheque::Horizontal);
    w->Command1[4]->click();
    // Qt destroys an object released with deleteLater() when its DeferredDelete event is
    // delivered, and no event loop runs here to do that. Without this call the window could still
    // count as loaded. From here on w must not be used until it is assigned again.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(app().windows().loaded(QStringLiteral("EMITCHEK")), nullptr);
    EXPECT_EQ(estoqueMostrado, 1);

    w = abrir();
    EXPECT_TRUE(w->Option1[1]->isChecked());
    w->Option1[0]->click();
    EXPECT_EQ(orientacaoGravada(), QByteArray("0    "));
}

TEST_F(EmitchekTest, CalendarAndTodayWriteIntoTheActiveRow) {
    EMITCHEK* w = abrir();
    w->grid1->setActiveCell(kDataEmissao, 2);
    // The signal is emitted by hand with its date, so the selected day of the calendar need not
    // change for the cell to be filled.
    emit w->Calendar1->clicked(QDate(2026, 4, 5));
    EXPECT_EQ(w->grid1->text(kDataEmissao, 2), QStringLiteral("05/04/2026"));
    EXPECT_EQ(w->grid1->activeRow(), kDataEmissao);
    EXPECT_EQ(w->grid1->activeCol(), 2);

    // Another day is selected first, so that the button's return to 10/03/2026 can be seen. The
    // active cell is put on the label column to show that the date still goes into column 2 and
    // that the cursor moves there.
    w->Calendar1->setSelectedDate(QDate(2026, 7, 1));
    w->grid1->setActiveCell(kParaODia, 1);
    w->Command1[0]->click();
    EXPECT_EQ(w->grid1->text(kParaODia, 2), QStringLiteral("10/03/2026"));
    EXPECT_EQ(w->grid1->activeCol(), 2);
    EXPECT_EQ(w->Calendar1->selectedDate(), QDate(2026, 3, 10));
}

// Goes through real PDFs, where the other tests look at the recorded report. The number in the
// file name runs on across layouts: the front is the first report and gives NCRUZADO-1, the back
// is the second and gives VERSO-2.
TEST_F(EmitchekTest, FrontAndBackReadBackFromTheirPdfs) {
    const QString pasta = pastaPdf();
    EMITCHEK* w = abrir();
    chequeDeExemplo(w);
    w->Command1[1]->click();
    EXPECT_TRUE(dialogos().messages.isEmpty()) << dialogos().texts().join(u'\n').toStdString();

    const QString frente =
        semEspacosRepetidos(textoDoPdf(pasta + QStringLiteral("/NCRUZADO-1.pdf")));
    // Each fragment is searched for by itself, so the order in which the PDF yields its text does
    // not matter. The amount typed as 1234,56 is printed with a point, and the date is split into
    // day, month name and year.
    for (const char* trecho :
         {"1234.56", "(UM MIL DUZENTOS E TRINTA E QUATRO REAIS E CINQUENTA E SEIS CENTAVOS)",
          "JOSE DA SILVA", "NITEROI", "27", "MARÇO", "2026"})
        EXPECT_TRUE(frente.contains(QString::fromUtf8(trecho))) << trecho << "\n"
                                                                << frente.toStdString();
    // Amounts are stored in ten-thousandths: 123456 cents become 12345600.
    EXPECT_EQ(cheque.scalar(QStringLiteral("SELECT VALOR FROM ARQUIVODECHEQUES")),
              Money::fromCents(123456).toDb());

    versoDeExemplo(w);
    w->Command1[3]->click();
    const QString verso = semEspacosRepetidos(textoDoPdf(pasta + QStringLiteral("/VERSO-2.pdf")));
    for (const char* trecho :
         {"21 5555-0000", "RUA DAS FLORES, 12", "CENTRO", "NITEROI", "RJ", "CLIENTE DESDE 2010"})
        EXPECT_TRUE(verso.contains(QString::fromUtf8(trecho))) << trecho << "\n"
                                                               << verso.toStdString();
    // Still the one row that the front added; printing the back archived nothing.
    EXPECT_EQ(arquivados(), 1);
}

// The operator's main path: the front typed cell by cell and printed.
TEST_F(EmitchekTest, TheFrontTypedByTheOperatorIsPrintedAndArchived) {
    // Called for its effect alone: from here the reports are recorded instead of printed.
    gravados();
    EMITCHEK* w = abrir();
    ASSERT_NE(w, nullptr);
    abrirJanela(w);
    // Six digits without separators are a valid date: 270326 becomes 27/03/2026 in the cell and
    // 2026-03-27 in the archive. In the amount, the point separates thousands and the comma the
    // cents.
    digitarNaCelula(w->grid1, kParaODia, 2, QStringLiteral("270326"));
    digitarNaCelula(w->grid1, kValor, 2, QStringLiteral("1.234,56"));
    digitarNaCelula(w->grid1, kNominativo, 2, QStringLiteral("José da Silva"));
    clicar(w, QStringLiteral("Frente &Não Cruzado"));
    EXPECT_TRUE(dialogos().messages.isEmpty()) << dialogos().texts().join(u'\n').toStdString();
    // The city was never typed, so PETROPOLIS here is the configured one. The name keeps its
    // accent and its mix of upper and lower case.
    EXPECT_EQ(linhasDaConsulta(cheque, QStringLiteral("SELECT VALOR, NOMINATIVO, CIDADE, "
                                                      "VENCIMENTO FROM ARQUIVODECHEQUES")),
              QStringList{QStringLiteral("12345600|José da Silva|PETROPOLIS|2026-03-27")});
    EXPECT_EQ(w->grid1->text(kParaODia, 2), QStringLiteral("27/03/2026"));
}

// The back typed by keys on its tab: the store's city and state come filled in, the operator
// types the rest, long and accented, and "&Verso" prints and keeps what was typed.
TEST_F(EmitchekTest, TheBackTypedByTheOperatorIsPrintedAndKept) {
    RelatoriosGravados& g = gravados();
    EMITCHEK* w = abrir();
    ASSERT_NE(w, nullptr);
    abrirJanela(w);
    clicarAba(w, QStringLiteral("VERSO"));
    EXPECT_EQ(w->grid2->text(4, 2), QStringLiteral("PETROPOLIS"));
    EXPECT_EQ(w->grid2->text(5, 2), QStringLiteral("RJ"));
    const QString endereco = QStringLiteral("Avenida Koeler, 260, apartamento 1203, bloco B");
    digitarNaCelula(w->grid2, 1, 2, QStringLiteral("(24) 2242-0000"));
    digitarNaCelula(w->grid2, 2, 2, endereco);
    digitarNaCelula(w->grid2, 3, 2, QStringLiteral("Centro Histórico"));
    digitarNaCelula(w->grid2, 6, 2, QStringLiteral("Cliente desde 2010"));
    clicar(w, QStringLiteral("&Verso"));
    EXPECT_TRUE(dialogos().messages.isEmpty()) << dialogos().texts().join(u'\n').toStdString();
    ASSERT_FALSE(g.emitidos.empty());
    // The cell holds label and value in turn, in the order of the rows of the grid. The long
    // address must come through uncut, here and in the stored row below.
    EXPECT_EQ(
        RelatoriosGravados::textos(g.emitidos.back().relatorio.celulas.front()),
        (QStringList{QStringLiteral("Telefone:"), QStringLiteral("(24) 2242-0000"),
                     QStringLiteral("Endereço:"), endereco, QStringLiteral("Bairro:"),
                     QStringLiteral("Centro Histórico"), QStringLiteral("Cidade:"),
                     QStringLiteral("PETROPOLIS"), QStringLiteral("UF:"), QStringLiteral("RJ"),
                     QStringLiteral("Obs.:"), QStringLiteral("Cliente desde 2010")}));
    EXPECT_EQ(linhasDaConsulta(cheque, QStringLiteral("SELECT ID_TELEFONE, ID_RESIDENCIA, "
                                                      "ID_BAIRRO, ID_CIDADE, ID_UF, OBS FROM "
                                                      "DADOSDOCHEQUE")),
              QStringList{QStringLiteral("(24) 2242-0000|") + endereco +
                          QStringLiteral("|Centro Histórico|PETROPOLIS|RJ|Cliente desde 2010")});
    EXPECT_EQ(arquivados(), 0);
}

// Prints the same cheque with three buttons in two orientations and compares layout name, texts,
// crossing and paper. The window stays open throughout, so the cases also show that one print does
// not disturb the next.
TEST_F(EmitchekTest, EachButtonAndOrientationHasItsLayout) {
    RelatoriosGravados& g = gravados();
    EMITCHEK* w = abrir();
    chequeDeExemplo(w);
    versoDeExemplo(w);
    const QStringList frente = {
        QStringLiteral("1234.56"),
        QStringLiteral("(UM MIL DUZENTOS E TRINTA E QUATRO REAIS E CINQUENTA E SEIS CENTAVOS)"),
        QStringLiteral("JOSE DA SILVA"),
        QStringLiteral("NITEROI"),
        QStringLiteral("27"),
        QStringLiteral("MARÇO"),
        QStringLiteral("2026")};
    const QStringList verso = {QStringLiteral("Telefone:"), QStringLiteral("21 5555-0000"),
                               QStringLiteral("Endereço:"), QStringLiteral("RUA DAS FLORES, 12"),
                               QStringLiteral("Bairro:"),   QStringLiteral("CENTRO"),
                               QStringLiteral("Cidade:"),   QStringLiteral("NITEROI"),
                               QStringLiteral("UF:"),       QStringLiteral("RJ"),
                               QStringLiteral("Obs.:"),     QStringLiteral("CLIENTE DESDE 2010")};
    // botao is the index of the print button: 1 for the plain front, 2 for the crossed one, 3 for
    // the back. opcao is the orientation. arquivo is the running total of archived cheques after
    // the case, not what the case adds, so reordering the cases means working it out again: 1, 2,
    // 2, 3, 4, 4.
    const struct {
        int botao;
        int opcao;
        const char* nome;
        bool cruzado;
        qint64 arquivo;
    } casos[] = {
        {1, 0, "NCRUZADO", false, 1}, {2, 0, "CRUZADO", true, 2}, {3, 0, "VERSO", false, 2},
        {1, 1, "NCRUZMAT", false, 3}, {2, 1, "CRUZMAT", true, 4}, {3, 1, "VERSOMAT", false, 4},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        // The orientation has to be chosen before the print button is clicked, since it decides
        // which layout is used.
        w->Option1[c.opcao]->click();
        w->Command1[c.botao]->click();
        ASSERT_FALSE(g.emitidos.empty());
        const RelatoriosGravados::Emitido& e = g.emitidos.back();
        EXPECT_EQ(e.relatorio.nome, QLatin1String(c.nome));
        EXPECT_EQ(e.destino, DestinoRelatorio::Impressora);
        ASSERT_EQ(e.relatorio.celulas.size(), 1u);
        const CelulaRelatorio& cel = e.relatorio.celulas.front();
        EXPECT_EQ(RelatoriosGravados::textos(cel), c.botao == 3 ? verso : frente);
        // The crossing is an image carried by the first field of the cell. It adds no text, which
        // is why crossed and plain fronts compare equal in the line above.
        EXPECT_EQ(!cel.campos.front().imagem.isNull(), c.cruzado);
        // Upright the paper is narrow and the drawing is turned onto it; sideways it is not.
        const QSizeF papel = e.relatorio.pagina.size(QPageSize::Millimeter);
        EXPECT_EQ(papel, c.opcao == 0 ? QSizeF(80, 175) : QSizeF(175, 80));
        EXPECT_EQ(e.relatorio.orientacao,
                  c.opcao == 0 ? QPageLayout::Landscape : QPageLayout::Portrait);
        EXPECT_EQ(arquivados(), c.arquivo);
    }
    // Six prints leave one row, so the data of a print does not pile up on that of earlier ones.
    EXPECT_EQ(linhasDeImpressao(), 1);
    EXPECT_TRUE(dialogos().messages.isEmpty());
}

// The checks stop at the first problem, show one message and move the cursor to the row at fault.
// An amount of zero counts as missing, and a cheque number makes the bank name compulsory.
TEST_F(EmitchekTest, RefusedFrontPointsAtItsRowAndNormalisedCellsAfterAPrint) {
    RelatoriosGravados& g = gravados();
    EMITCHEK* w = abrir();
    chequeDeExemplo(w, {{kValor, "0"}, {kNumero, "55"}});
    w->Command1[2]->click();
    ASSERT_EQ(dialogos().messages.size(), 1);
    const Dialogs::Message& m = dialogos().messages.front();
    EXPECT_EQ(m.text, QStringLiteral("Preciso do valor do cheque!"));
    EXPECT_EQ(m.title, QStringLiteral("Pellaro Sistemas"));
    EXPECT_EQ(m.buttons, Dialogs::Buttons::Ok);
    EXPECT_EQ(w->grid1->activeRow(), kValor);
    EXPECT_TRUE(g.emitidos.empty());

    // Only the amount is put right. Number 55 is still in its cell, so the next refusal is about
    // the bank.
    preencher(w->grid1, {{kValor, "80"}});
    w->Command1[2]->click();
    EXPECT_EQ(dialogos().texts().last(), QStringLiteral("Preciso do nome do banco!"));
    EXPECT_EQ(w->grid1->activeRow(), kBanco);
    EXPECT_EQ(arquivados(), 0);

    // Without a number the rest is optional; the typed dates and the blank city are shown as
    // they are printed.
    dialogos().clear();
    preencher(w->grid1, {{kNumero, ""}, {kParaODia, "050426"}, {kCidade, " "}});
    w->Command1[1]->click();
    EXPECT_TRUE(dialogos().messages.isEmpty());
    EXPECT_EQ(w->grid1->text(kParaODia, 2), QStringLiteral("05/04/2026"));
    EXPECT_EQ(w->grid1->text(kCidade, 2), QStringLiteral("PETROPOLIS"));
    // The two refused attempts sent nothing to the printer; this single report belongs to the
    // accepted one.
    ASSERT_EQ(g.emitidos.size(), 1u);
    QSqlQuery q = cheque.query(QStringLiteral(
        "SELECT NUMERO, VENCIMENTO, CIDADE, DO_BANCO, DATA_DA_EMISSAO FROM ARQUIVODECHEQUES"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toLongLong(), 0);
    EXPECT_EQ(q.value(1).toString(), QStringLiteral("2026-04-05"));
    EXPECT_EQ(q.value(2).toString(), QStringLiteral("PETROPOLIS"));
    // An empty QString equals a null one, so this accepts either an empty text or NULL for the
    // bank. The emission date below has to be NULL.
    EXPECT_EQ(q.value(3).toString(), QString());
    EXPECT_TRUE(q.value(4).isNull());
}

// Covers failures on both sides of the print. In the first two cases the report itself fails; in
// the third it is printed and the insert into the archive fails. Either way both tables stay
// empty, one message gives the cause and the window stays open.
TEST_F(EmitchekTest, FailedPrintOrStoreIsReportedAndArchivesNothing) {
    RelatoriosGravados& g = gravados();
    EMITCHEK* w = abrir();
    chequeDeExemplo(w);
    versoDeExemplo(w);
    const struct {
        const char* caso;
        int botao;
        bool recusaArquivo;
        const char* erro;
    } casos[] = {
        {"front not printed", 1, false, "Impressora sem papel"},
        {"back not printed", 3, false, "Impressora desligada"},
        {"front printed, archive refused", 2, true, "disco cheio"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        dialogos().clear();
        // falharProximo spoils just the next report, but the refusal of inserts lasts until
        // permitir() lifts it, so that case comes last.
        if (c.recusaArquivo)
            recusar(cheque, QStringLiteral("ARQUIVODECHEQUES"), QStringLiteral("INSERT"),
                    QString::fromLatin1(c.erro));
        else
            g.falharProximo = QString::fromLatin1(c.erro);
        w->Command1[c.botao]->click();
        ASSERT_EQ(dialogos().messages.size(), 1);
        const Dialogs::Message& m = dialogos().messages.front();
        EXPECT_TRUE(m.text.startsWith(QStringLiteral("Ocorreu o erro: "))) << m.text.toStdString();
        EXPECT_TRUE(m.text.contains(QString::fromLatin1(c.erro))) << m.text.toStdString();
        EXPECT_EQ(m.title, QStringLiteral("Pellaro Sistemas"));
        EXPECT_EQ(arquivados(), 0);
        EXPECT_EQ(linhasDeImpressao(), 0);
        EXPECT_NE(app().windows().loaded(QStringLiteral("EMITCHEK")), nullptr);
    }
    // The one report is that of the third case, which was printed before its insert was refused.
    // Failed prints are not recorded.
    EXPECT_EQ(g.emitidos.size(), 1u);

    permitir(cheque, QStringLiteral("ARQUIVODECHEQUES"));
    // The typed cells survived the failures, so the same button now succeeds without anything
    // being typed again.
    w->Command1[2]->click();
    EXPECT_EQ(arquivados(), 1);
}

// The level is lowered before the window opens, and the window then comes up with its three print
// buttons disabled. Today's date, closing and the listing stay available, as they print no cheque.
TEST_F(EmitchekTest, ReadOnlyOperatorPrintsNothing) {
    app().state.nivel_operador = 0;
    RelatoriosGravados& g = gravados();
    EMITCHEK* w = abrir();
    for (int i : {1, 2, 3})
        EXPECT_FALSE(w->Command1[i]->isEnabled()) << i;
    for (int i : {0, 4, 5})
        EXPECT_TRUE(w->Command1[i]->isEnabled()) << i;
    EXPECT_FALSE(digitar(w->grid1, kValor, QStringLiteral("10")));
    EXPECT_FALSE(digitar(w->grid2, 1, QStringLiteral("21 5555-0000")));

    // Filled by other means, the actions still refuse.
    w->grid1->setText(kParaODia, 2, QStringLiteral("20/03/2026"));
    w->grid1->setText(kValor, 2, QStringLiteral("10"));
    // Clicking a disabled button does nothing, so the actions are called directly to show that
    // they check the level themselves.
    w->frente(true);
    w->verso();
    EXPECT_TRUE(g.emitidos.empty());
    EXPECT_EQ(arquivados(), 0);
    EXPECT_EQ(linhasDeImpressao(), 0);
}

TEST_F(EmitchekTest, StockMenuOpensItAndItsListingIsModal) {
    EMITCHEK* w = abrir();
    ASSERT_NE(w, nullptr);
    bool modal = false;
    QString inicio, fim;
    // Must be queued before the click: a modal listing holds the click until it is closed, and the
    // timer fires in the listing's own event loop. The lambda notes what it sees and then closes
    // the listing, which lets the click return.
    QTimer::singleShot(0, [&] {
        auto* l = janela<listchek>(QStringLiteral("listchek"));
        ASSERT_NE(l, nullptr);
        modal = l->isModal();
        inicio = l->GRID2->text(1, 1);
        fim = l->GRID2->text(1, 2);
        l->Command1[1]->click();
    });
    w->Command1[5]->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(modal);
    EXPECT_EQ(inicio, QStringLiteral("01/01/1999"));
    EXPECT_EQ(fim, QStringLiteral("10/03/2026"));
    EXPECT_EQ(app().windows().loaded(QStringLiteral("listchek")), nullptr);
    EXPECT_EQ(app().windows().loaded(QStringLiteral("EMITCHEK")), w);
    EXPECT_EQ(estoqueMostrado, 1);

    // With the stock window hidden, closing this one has to show it again, and the count goes from
    // 1 to 2. In the first test it had not been hidden, and the count stayed at 1.
    app().windows().hide(QStringLiteral("Estoque"));
    w->Command1[4]->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(app().windows().loaded(QStringLiteral("EMITCHEK")), nullptr);
    EXPECT_EQ(estoqueMostrado, 2);
}

} // namespace
} // namespace kv::test
