#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <functional>

namespace kv {

class Dialogs;
class Grid;
class Paths;
class ProcessRunner;
struct RunState;

// One column of an exported sheet: its title in row 1 with its width, and the grid column
// whose cells fill it from row 3 on (grid row n goes to sheet row n + 2).
struct ColunaExcel {
    enum class Tipo { Texto, Numero, Data };

    QString titulo;
    double largura = 10;  // Excel column-width units
    int coluna_grade = 0; // 0: the title only
    Tipo tipo = Tipo::Texto;
    QString formato;          // Excel number format of the column (" #0.00", " @")
    bool aparar = false;      // blanks around the text removed
    bool maiusculas = false;  // upper case
    QString prefixo;          // written before the text ("| " keeps a code's leading zeros)
    bool so_positivo = false; // a number only when above 0; otherwise the cell stays empty
};

struct PlanilhaExcel {
    QString nome;
    QList<ColunaExcel> colunas;
    // Called when the sheet is written, so that a window can refill its grid for each sheet:
    // the number of grid rows, then the text of each cell (1-based row and column).
    std::function<int()> linhas;
    std::function<QString(int linha, int coluna)> celula;
};

// A sheet filled from the grid's rows 1 to its row count.
PlanilhaExcel planilhaDaGrade(const QString& nome, const QList<ColunaExcel>& colunas,
                              const Grid& grade);

// Where a workbook goes: the data folder, the program's "Excel" folder or "c:\tvl\Excel\".
enum class PastaExcel { Dados, ExcelDoPrograma, ExcelTvl };

struct ExportacaoExcel {
    PastaExcel pasta = PastaExcel::Dados;
    QString nome_arquivo; // without extension; characters a file name cannot hold become "_"
    QList<PlanilhaExcel> planilhas;
    // Remove the program's earlier exports in the data folder, this one being as temporary;
    // false: the workbook is kept and no later clean-up removes it.
    bool apagar_anteriores = true;
    bool mostrar_pronto = true; // "Pronto..." once the workbook is open
};

struct ResultadoExcel {
    bool ok = false;
    QString caminho; // the workbook written
    QString erro;
};

// The workbook p_excell writes, replacing any file of that name.
QString caminhoExcel(const ExportacaoExcel& exportacao, const Paths& paths);

// The Excel export of the listing windows: writes a dated .xlsx workbook (titles in row 1, row 2
// empty, grid rows from row 3), saves it and opens it with the desktop's program. A failure is
// reported with "Ocorreu o erro: " instead of "Pronto...". A workbook of the same name that an
// office program holds open is left alone: the export goes to another name and says so.
ResultadoExcel p_excell(const ExportacaoExcel& exportacao, const Paths& paths, Dialogs& dialogs,
                        ProcessRunner& runner);

// Settings of each member of the export family: folder, columns and messages. The window adds
// the file and sheet names built from its own fields and the grid that fills the rows.
struct MembroExcel {
    PastaExcel pasta = PastaExcel::Dados;
    QList<ColunaExcel> colunas;
    bool apagar_anteriores = true;
    bool mostrar_pronto = true;
};
// Members by window and routine, as "pproduto/p_excell", "qtdAprd/pexcel", "RELCONT/p_excellg1"
// (`s` gives the payables mode that names a column of the finance listings); an unknown
// member gives no columns.
MembroExcel membroExcel(const QString& membro, const RunState& s);

// The file name of the members named by the moment alone ("pproduto/p_excell",
// "Form_contas_pagar/Salvar_excel", "Form_Markup/Salvar_excel_m",
// "Form_ProdSugeridos/Salvar_excel_sugeridos"); empty for the others, which name their
// workbooks from their own fields.
QString nomeExcel(const QString& membro, const QDateTime& agora);

// The list of earlier exports in the data folder, which alone the clean-up may remove.
inline constexpr const char* kListaExportacoesExcel = "EXPORTACOES_EXCEL.TXT";

} // namespace kv
