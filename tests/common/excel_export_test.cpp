#include "common/excel_export.h"
#include "common/recording_runner.h"
#include "platform/grid.h"
#include "platform/xlsx_reader.h"
#include "support/test_store.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace kv;
using kv::test::RecordingRunner;
using kv::test::TestStore;

namespace {

// A grid of text cells, 1-based like the windows' grids.
struct Tabela {
    QList<QStringList> linhas;
    PlanilhaExcel planilha(const QString& nome, const QList<ColunaExcel>& colunas) const {
        return {nome, colunas, [this] { return int(linhas.size()); },
                [this](int r, int c) { return linhas.at(r - 1).value(c - 1); }};
    }
};

XlsxWorkbook ler(const QString& path) {
    QString error;
    const std::optional<XlsxWorkbook> wb = readXlsx(path, &error);
    EXPECT_TRUE(wb) << error.toStdString();
    return wb.value_or(XlsxWorkbook{});
}

void touch(const QString& path) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x");
}

class ExcelExport : public ::testing::Test {
protected:
    TestStore store;
    RecordingRunner runner;

    ResultadoExcel exportar(const ExportacaoExcel& e) {
        App& app = store.app();
        return p_excell(e, app.paths(), app.dialogs(), runner);
    }
};

TEST_F(ExcelExport, BatchTabWorkbookReadsBackWithTheGridCells) {
    Grid grade;
    grade.setMaxCols(22);
    grade.setMaxRows(2);
    for (int r = 1; r <= 2; ++r)
        for (int c = 1; c <= 22; ++c)
            grade.setText(r, c, QStringLiteral("c%1").arg(c));
    for (int r = 1; r <= 2; ++r) {
        grade.setText(r, 2, QStringLiteral("  0000789-5 "));
        grade.setText(r, 3, QStringLiteral("PÃO FRANCÊS"));
        grade.setText(r, 7, QStringLiteral("2.5"));
        grade.setText(r, 8, QStringLiteral("3,99"));
        grade.setText(r, 9, QString());
    }
    grade.setText(2, 3, QStringLiteral("AÇÚCAR"));

    const MembroExcel m = membroExcel(QStringLiteral("pproduto/p_excell"), store.app().state);
    const QString nome =
        nomeExcel("pproduto/p_excell", QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)));
    ExportacaoExcel e{m.pasta,
                      nome,
                      {planilhaDaGrade(nome, m.colunas, grade)},
                      m.apagar_anteriores,
                      m.mostrar_pronto};
    const ResultadoExcel r = exportar(e);

    ASSERT_TRUE(r.ok) << r.erro.toStdString();
    EXPECT_EQ(r.caminho, store.data("lote_05_03_2024_14_07_09.xlsx"));
    EXPECT_EQ(runner.opened, QStringList{r.caminho});
    EXPECT_EQ(store.dialogs().texts(), QStringList{"Pronto..."});

    const XlsxWorkbook wb = ler(r.caminho);
    ASSERT_EQ(wb.sheets.size(), 1);
    const XlsxSheet& s = wb.sheets.first();
    EXPECT_EQ(s.name, "lote_05_03_2024_14_07_09");
    const QStringList titulos = {"Código",      "Descrição", "Fornecedor", "Grupo",   "ST",
                                 "Custo",       "Venda",     "Promoção",   "Ativada", "QT.",
                                 "Comprado em", "NCM",       "PIS",        "COFINS",  "IPI",
                                 "CFOP",        "CST/CSOSN"};
    for (int c = 0; c < titulos.size(); ++c)
        EXPECT_EQ(s.cell(1, c + 1), titulos.at(c));
    for (int c = 1; c <= 17; ++c)
        EXPECT_FALSE(s.has(2, c));
    EXPECT_EQ(s.cell(3, 1), "| 0000789-5");
    EXPECT_EQ(s.cell(3, 2), "PÃO FRANCÊS");
    EXPECT_EQ(s.cell(4, 2), "AÇÚCAR");
    EXPECT_EQ(s.cell(3, 6), "2.5");
    EXPECT_EQ(s.cell(3, 7), "3.99");
    EXPECT_FALSE(s.has(3, 8));
    EXPECT_EQ(s.cell(3, 12), "c15");
    EXPECT_EQ(s.cell(3, 17), "c22");
    EXPECT_EQ(s.rowCount, 4);
}

TEST_F(ExcelExport, FinanceListingWritesDatesAndNumbersIntoTheProgramsExcelFolderQuietly) {
    store.app().state.modo_contas_pagar = -1;
    const MembroExcel m =
        membroExcel(QStringLiteral("Form_contas_pagar/Salvar_excel"), store.app().state);
    Tabela grade;
    grade.linhas << QStringList{"T1",         "Plano",  "Sub",        "Luz", "CEMIG", "150.00",
                                "05/03/2024", "Aberto", "10/04/2024", "",    "75.50"};
    const ExportacaoExcel e{m.pasta,
                            QStringLiteral("relatorio_financeiro_05_03_2024_140709"),
                            {grade.planilha(QStringLiteral("Contas a pagar"), m.colunas)},
                            m.apagar_anteriores,
                            m.mostrar_pronto};
    const ResultadoExcel r = exportar(e);

    ASSERT_TRUE(r.ok) << r.erro.toStdString();
    EXPECT_EQ(r.caminho,
              store.programFolder() + "/Excel/relatorio_financeiro_05_03_2024_140709.xlsx");
    EXPECT_TRUE(store.dialogs().texts().isEmpty());
    const XlsxSheet s = ler(r.caminho).sheets.value(0);
    EXPECT_EQ(s.cell(1, 5), "Fornecedor");
    EXPECT_EQ(s.cell(3, 6), "150");
    EXPECT_EQ(s.cell(3, 7), "75.5");
    EXPECT_EQ(xlsxDate(s.cell(3, 8).toDouble()), QDate(2024, 3, 5));
    EXPECT_EQ(xlsxDate(s.cell(3, 9).toDouble()), QDate(2024, 4, 10));
    EXPECT_EQ(s.cell(3, 10), "Aberto");

    store.app().state.modo_contas_pagar = 0;
    EXPECT_EQ(membroExcel(QStringLiteral("Form_Markup/Salvar_excel_m"), store.app().state)
                  .colunas.at(4)
                  .titulo,
              "Cliente");
}

TEST_F(ExcelExport, QuotationOffersOnlyAboveZeroAndSheetsPerGroupRefillTheGrid) {
    const MembroExcel cot = membroExcel(QStringLiteral("estcot2/p_excell"), store.app().state);
    Tabela cotacao;
    cotacao.linhas << QStringList{"0001", " arroz ", "10.00", "", "12.30"}
                   << QStringList{"0002", "feijão", "8.00", "", "0"};
    ResultadoExcel r = exportar({cot.pasta,
                                 QStringLiteral("05_03_2024_LOJA PARA ACME"),
                                 {cotacao.planilha(QStringLiteral("FOR->ACME/[X]"), cot.colunas)},
                                 cot.apagar_anteriores,
                                 cot.mostrar_pronto});
    ASSERT_TRUE(r.ok);
    XlsxSheet s = ler(r.caminho).sheets.value(0);
    EXPECT_EQ(s.name, "FOR->ACME  X ");
    EXPECT_EQ(s.cell(3, 2), "ARROZ");
    EXPECT_EQ(s.cell(4, 2), "FEIJÃO");
    EXPECT_EQ(s.cell(3, 4), "12.3");
    EXPECT_FALSE(s.has(4, 4));

    // One sheet per group: the window rebuilds its grid for each sheet as it is written.
    const MembroExcel pos = membroExcel(QStringLiteral("tbpcusto/p_excell"), store.app().state);
    Tabela grade;
    QStringList montadas;
    auto planilha = [&](const QString& grupo) {
        PlanilhaExcel p = grade.planilha(grupo, pos.colunas);
        p.linhas = [&, grupo] {
            montadas << grupo;
            grade.linhas = {QStringList{grupo + "-1"}, QStringList{grupo + "-2"}};
            if (grupo == "VAZIO") grade.linhas.clear();
            return int(grade.linhas.size());
        };
        return p;
    };
    store.dialogs().clear();
    r = exportar({pos.pasta,
                  QStringLiteral("05032024_LOJA"),
                  {planilha("BEBIDAS"), planilha("VAZIO"), planilha("bebidas")},
                  pos.apagar_anteriores,
                  pos.mostrar_pronto});
    ASSERT_TRUE(r.ok) << r.erro.toStdString();
    EXPECT_EQ(montadas, (QStringList{"BEBIDAS", "VAZIO", "bebidas"}));
    const XlsxWorkbook wb = ler(r.caminho);
    ASSERT_EQ(wb.sheets.size(), 3);
    EXPECT_EQ(wb.sheets[0].cell(4, 1), "BEBIDAS-2");
    EXPECT_EQ(wb.sheets[1].rowCount, 1); // the title row only
    EXPECT_EQ(wb.sheets[1].cell(1, 10), "UNIDADE");
    EXPECT_EQ(wb.sheets[2].name, "bebidas (2)");
    EXPECT_EQ(wb.sheets[2].cell(3, 1), "bebidas-1");
}

TEST_F(ExcelExport, FailuresAreReportedInsteadOfPronto) {
    const MembroExcel m = membroExcel(QStringLiteral("lstcpag/pexcel"), store.app().state);
    Tabela grade;
    grade.linhas << QStringList{"01/01/2024", "Aluguel", "Despesas", "900.00"};
    ExportacaoExcel e{PastaExcel::ExcelDoPrograma,
                      QStringLiteral("contas"),
                      {grade.planilha("1", m.colunas)},
                      true,
                      true};

    touch(store.programFolder() + "/Excel"); // a file where the folder should be
    ResultadoExcel r = exportar(e);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(runner.opened.isEmpty());
    ASSERT_EQ(store.dialogs().messages.size(), 1);
    EXPECT_TRUE(store.dialogs().messages[0].text.startsWith("Ocorreu o erro: "));
    EXPECT_EQ(store.dialogs().messages[0].icon, Dialogs::Icon::Critical);

    store.dialogs().clear();
    e.pasta = PastaExcel::Dados;
    runner.fail = true;
    r = exportar(e);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(QFile::exists(r.caminho)); // written, but no program opened it
    EXPECT_EQ(store.dialogs().texts(), QStringList{"Ocorreu o erro: falhou"});
}

TEST(NomeExcel, MembersNamedByTheMoment) {
    const QDateTime agora(QDate(2024, 3, 5), QTime(14, 7, 9));
    EXPECT_EQ(nomeExcel("Form_contas_pagar/Salvar_excel", agora),
              "relatorio_financeiro_05_03_2024_140709");
    EXPECT_EQ(nomeExcel("Form_Markup/Salvar_excel_m", agora),
              "relatorio_financeiro_05_03_2024_140709");
    EXPECT_EQ(nomeExcel("Form_ProdSugeridos/Salvar_excel_sugeridos", agora),
              "relatorio_produtos_sugeridos05_03_2024_140709");
    EXPECT_EQ(nomeExcel("qtdAprd/pexcel", agora), "");
}

TEST_F(ExcelExport, FileNameKeepsToItsFolder) {
    const ResultadoExcel r =
        exportar({PastaExcel::Dados, QStringLiteral("../CONTAS A/B *x*: ok"), {}, false, false});
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.caminho, store.data(".._CONTAS A_B _x__ ok.xlsx"));
}

TEST_F(ExcelExport, CleanUpRemovesOnlyTheProgramsEarlierExportsNotOpenElsewhere) {
    ExportacaoExcel e{PastaExcel::Dados, QStringLiteral("primeira"), {}, true, false};
    ASSERT_TRUE(exportar(e).ok);
    e.nome_arquivo = QStringLiteral("aberta");
    ASSERT_TRUE(exportar(e).ok);
    touch(store.data(".~lock.aberta.xlsx#")); // still open in an office program
    touch(store.data("salva pelo operador.xls"));
    touch(store.data("outra.xlsx"));

    e.nome_arquivo = QStringLiteral("terceira");
    ASSERT_TRUE(exportar(e).ok);
    EXPECT_FALSE(QFile::exists(store.data("primeira.xlsx")));
    EXPECT_TRUE(QFile::exists(store.data("aberta.xlsx")));
    EXPECT_TRUE(QFile::exists(store.data("salva pelo operador.xls")));
    EXPECT_TRUE(QFile::exists(store.data("outra.xlsx")));
    EXPECT_TRUE(QFile::exists(store.data("terceira.xlsx")));

    // Once closed, the earlier one goes with the next export; other folders delete nothing.
    QFile::remove(store.data(".~lock.aberta.xlsx#"));
    const ResultadoExcel sugeridos =
        exportar({PastaExcel::ExcelTvl, QStringLiteral("sugeridos"), {}, false, false});
    ASSERT_TRUE(sugeridos.ok);
    EXPECT_EQ(sugeridos.caminho, store.driveC() + "/TVL/Excel/sugeridos.xlsx");
    EXPECT_TRUE(QFile::exists(store.data("aberta.xlsx")));
    e.nome_arquivo = QStringLiteral("quarta");
    ASSERT_TRUE(exportar(e).ok);
    EXPECT_FALSE(QFile::exists(store.data("aberta.xlsx")));
    EXPECT_FALSE(QFile::exists(store.data("terceira.xlsx")));
    EXPECT_TRUE(QFile::exists(store.data("quarta.xlsx")));
    EXPECT_TRUE(QFile::exists(store.data("outra.xlsx")));
}

// Two exports in the same second share a name: a workbook the operator has open in an office
// program (its lock file beside it) is not replaced, the second goes beside it and says so.
TEST_F(ExcelExport, AWorkbookOpenInAnOfficeProgramIsNotReplacedByTheSameName) {
    const MembroExcel m = membroExcel(QStringLiteral("qtdAprd/pexcel"), store.app().state);
    const QString nome = QStringLiteral("MERCEARIA_10_03_2026_09_30_00");
    for (const char* trava : {".~lock.%1.xlsx#", "~$%1.xlsx"}) {
        SCOPED_TRACE(trava);
        for (const QString& f :
             QDir(store.dataFolder()).entryList({"*MERCEARIA*"}, QDir::Files | QDir::Hidden))
            QFile::remove(store.data(f));
        auto exportar_ = [&](const QString& descricao) {
            Tabela t;
            t.linhas << QStringList{"000000000001-7", descricao};
            return exportar({m.pasta,
                             nome,
                             {t.planilha("1", m.colunas)},
                             m.apagar_anteriores,
                             m.mostrar_pronto});
        };
        const ResultadoExcel a = exportar_("PRIMEIRA");
        ASSERT_TRUE(a.ok);
        touch(store.data(QString::fromLatin1(trava).arg(nome)));
        store.dialogs().clear();
        const ResultadoExcel b = exportar_("SEGUNDA");
        ASSERT_TRUE(b.ok) << b.erro.toStdString();
        EXPECT_EQ(b.caminho, store.data(nome + " (2).xlsx"));
        EXPECT_EQ(ler(a.caminho).sheets.value(0).cell(3, 2), "PRIMEIRA");
        EXPECT_EQ(ler(b.caminho).sheets.value(0).cell(3, 2), "SEGUNDA");
        EXPECT_EQ(store.dialogs().texts(),
                  (QStringList{"A planilha " + nome +
                                   ".xlsx está aberta em outro programa: esta exportação foi "
                                   "gravada como " +
                                   nome + " (2).xlsx.",
                               "Pronto..."}));
    }
}

} // namespace
