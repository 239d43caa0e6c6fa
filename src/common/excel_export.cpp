/*
 * Turns a description of sheets and columns into an .xlsx workbook and opens it. membroExcel and
 * nomeExcel give the layout and file name that belong to a calling member, and planilhaDaGrade
 * ties a layout to a grid. p_excell does the run: it clears earlier temporary exports, picks a
 * name no office program holds open, writes under a partial name, renames, and only then opens the
 * result. A text file in the data folder carries the names of temporary exports from one run to
 * the next.
 */
#include "common/excel_export.h"

#include "platform/ampulheta.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/grid.h"
#include "platform/process.h"
#include "startup/run_state.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <cmath>
#include <xlsxwriter.h>

namespace kv {

namespace {

using Tipo = ColunaExcel::Tipo;

constexpr int kMaxTexto = 32767; // the longest text an Excel cell holds
// Excel's limit for a sheet name, which has to include the number added to a repeated name.
constexpr int kMaxNomePlanilha = 31;

QString pastaDe(PastaExcel pasta, const Paths& paths) {
    switch (pasta) {
    case PastaExcel::Dados:
        return paths.resolve(QStringLiteral("DADOS"));
    case PastaExcel::ExcelDoPrograma:
        return paths.resolve(QStringLiteral("Excel"));
    case PastaExcel::ExcelTvl:
        return paths.resolve(QStringLiteral("c:\\tvl\\Excel"));
    }
    return {};
}

// Excel refuses these characters, leading or trailing apostrophes, longer names and a name
// used twice in one workbook.
QString nomeDePlanilha(QString nome, QSet<QString>& usados) {
    for (QChar& c : nome)
        if (QStringLiteral("[]:*?/\\").contains(c)) c = QLatin1Char(' ');
    while (nome.startsWith(QLatin1Char('\'')))
        nome.remove(0, 1);
    // Cut before the trailing apostrophes are removed, because the cut itself can leave one at the
    // end.
    nome = nome.left(kMaxNomePlanilha);
    while (nome.endsWith(QLatin1Char('\'')))
        nome.chop(1);
    if (nome.trimmed().isEmpty()) nome = QStringLiteral("Planilha");
    QString unico = nome;
    // Excel ignores case when it compares sheet names, so the set holds them in lower case. A
    // second "Vendas" becomes "Vendas (2)"; a repeated name of 31 characters is first cut to 27 to
    // make room for the four of " (2)".
    for (int n = 2; usados.contains(unico.toLower()); ++n) {
        const QString sufixo = QStringLiteral(" (%1)").arg(n);
        unico = nome.left(kMaxNomePlanilha - sufixo.size()) + sufixo;
    }
    usados.insert(unico.toLower());
    return unico;
}

// Takes a comma or a point as the decimal mark, so "12,50" gives 12.5. Thousands separators are
// not understood: "1.234,50" turns into "1.234.50" and yields nothing. Texts that parse as
// infinity or not-a-number are refused too, as a cell cannot hold them as numbers.
std::optional<double> numero(const QString& texto) {
    QString t = texto.trimmed();
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok || !std::isfinite(v)) return std::nullopt;
    return v;
}

// Tries the day-first form of the screens, then the ISO form. A text in neither form comes back as
// an invalid date, which the caller has to test.
QDate data(const QString& texto) {
    const QString t = texto.trimmed();
    QDate d = QDate::fromString(t, QStringLiteral("dd/MM/yyyy"));
    if (!d.isValid()) d = QDate::fromString(t, QStringLiteral("yyyy-MM-dd"));
    return d;
}

// Cuts before converting, because the limit counts characters and not bytes; cutting the UTF-8
// bytes could split an accented letter.
QByteArray utf8(const QString& s) {
    return s.left(kMaxTexto).toUtf8();
}

QString descricao(lxw_error e) {
    return QString::fromUtf8(lxw_strerror(e));
}

// The workbook with the look of the store's template: bold titles on grey over a rule.
class Pasta {
public:
    explicit Pasta(const QString& caminho) {
        lxw_workbook_options opcoes{};
        opcoes.constant_memory = LXW_TRUE; // rows go to disk as written: big listings stay small
        wb_ = workbook_new_opt(QFile::encodeName(caminho).constData(), &opcoes);
        if (!wb_) return;
        titulo_ = workbook_add_format(wb_);
        format_set_bold(titulo_);
        format_set_bg_color(titulo_, 0xD9D9D9);
        format_set_bottom(titulo_, LXW_BORDER_THIN);
        data_ = workbook_add_format(wb_);
        format_set_num_format(data_, "dd/mm/yyyy");
    }
    // Closing also writes the file, so a failed export can still leave one on disk. p_excell
    // removes it after escrever has returned, when this destructor has already run.
    ~Pasta() {
        if (wb_) workbook_close(wb_); // only when a failure left it open
    }
    Pasta(const Pasta&) = delete;
    Pasta& operator=(const Pasta&) = delete;

    bool ok() const { return wb_ != nullptr; }
    lxw_workbook* wb() const { return wb_; }
    lxw_format* titulo() const { return titulo_; }
    lxw_format* dataPadrao() const { return data_; }
    // Makes one workbook format per distinct format text and reuses it for each column and cell
    // that asks for it. An empty text gives null, the library's default look. The workbook owns
    // the formats, so none may be used after fechar.
    lxw_format* formato(const QString& f) {
        if (f.isEmpty()) return nullptr;
        lxw_format*& fmt = formatos_[f];
        if (!fmt) {
            fmt = workbook_add_format(wb_);
            format_set_num_format(fmt, f.toUtf8().constData());
        }
        return fmt;
    }
    // The library frees the workbook even when closing fails; clearing the pointer keeps the
    // destructor from closing it a second time.
    lxw_error fechar() {
        const lxw_error e = workbook_close(wb_);
        wb_ = nullptr;
        return e;
    }

private:
    lxw_workbook* wb_ = nullptr;
    lxw_format* titulo_ = nullptr;
    lxw_format* data_ = nullptr;
    QHash<QString, lxw_format*> formatos_;
};

// Writes one cell according to its column's rules. Trimming and upper case come first, then a
// number or date is tried; a text that does not parse as the column's type falls through and is
// written as it stands, so nothing shown in the grid is lost. The prefix is added to text cells
// only.
lxw_error escreverCelula(lxw_worksheet* ws, lxw_row_t linha, lxw_col_t coluna, const ColunaExcel& c,
                         QString texto, Pasta& pasta) {
    if (c.aparar) texto = texto.trimmed();
    if (c.maiusculas) texto = texto.toUpper();
    lxw_format* fmt = pasta.formato(c.formato);
    if (c.tipo == Tipo::Numero || c.so_positivo) {
        const std::optional<double> v = numero(texto);
        // This rule comes before the column's type: 0, a negative amount or a text that is no
        // number leaves the cell blank, and that counts as success.
        if (c.so_positivo)
            return v && *v > 0 ? worksheet_write_number(ws, linha, coluna, *v, fmt) : LXW_NO_ERROR;
        if (v) return worksheet_write_number(ws, linha, coluna, *v, fmt);
    } else if (c.tipo == Tipo::Data) {
        const QDate d = data(texto);
        if (d.isValid()) {
            lxw_datetime dt{d.year(), d.month(), d.day(), 0, 0, 0};
            // The column's own format wins; without any format Excel would show the date as its
            // serial number.
            return worksheet_write_datetime(ws, linha, coluna, &dt, fmt ? fmt : pasta.dataPadrao());
        }
    }
    texto = c.prefixo + texto;
    // Tested after the prefix is added, so an empty value in a column with a prefix still gets a
    // cell holding the prefix.
    if (texto.isEmpty()) return LXW_NO_ERROR;
    return worksheet_write_string(ws, linha, coluna, utf8(texto).constData(), fmt);
}

// Writes the whole workbook to the given path and returns false with the reason in erro at the
// first failure. The Pasta is local, so each early return closes the workbook as well.
bool escrever(const QString& caminho, const ExportacaoExcel& e, QString* erro) {
    Pasta pasta(caminho);
    if (!pasta.ok()) {
        *erro = QStringLiteral("Não foi possível criar ") + caminho;
        return false;
    }
    // Shared by all sheets of the workbook, since names must differ across them.
    QSet<QString> usados;
    for (const PlanilhaExcel& p : e.planilhas) {
        lxw_worksheet* ws =
            workbook_add_worksheet(pasta.wb(), utf8(nomeDePlanilha(p.nome, usados)).constData());
        if (!ws) {
            *erro = QStringLiteral("Não foi possível criar a planilha ") + p.nome;
            return false;
        }
        for (int i = 0; i < p.colunas.size(); ++i) {
            const ColunaExcel& c = p.colunas.at(i);
            const auto col = static_cast<lxw_col_t>(i);
            worksheet_set_column(ws, col, col, c.largura, pasta.formato(c.formato));
            worksheet_write_string(ws, 0, col, utf8(c.titulo).constData(), pasta.titulo());
        }
        // The row count is taken once, before any cell is read. A sheet without a row function
        // gets its titles only.
        const int linhas = p.linhas ? p.linhas() : 0;
        // Rows have to be the outer loop and go downwards: in constant-memory mode the library
        // writes a row out when a later one begins, and cells added to it afterwards would be
        // lost.
        for (int r = 1; r <= linhas; ++r) {
            for (int i = 0; i < p.colunas.size(); ++i) {
                const ColunaExcel& c = p.colunas.at(i);
                // A column tied to no grid column keeps its title and width and stays empty below.
                if (c.coluna_grade <= 0) continue;
                // The library counts rows from 0 and the titles are in row 0. Grid row 1 goes to
                // index 2, which Excel shows as row 3, so the row under the titles stays blank.
                const lxw_error x =
                    escreverCelula(ws, static_cast<lxw_row_t>(r + 1), static_cast<lxw_col_t>(i), c,
                                   p.celula(r, c.coluna_grade), pasta);
                if (x != LXW_NO_ERROR) {
                    *erro = descricao(x);
                    return false;
                }
            }
        }
    }
    // Closed here and not left to the destructor, because the file is assembled at this point and
    // errors such as a full disk only show now.
    const lxw_error x = pasta.fechar();
    if (x != LXW_NO_ERROR) {
        *erro = descricao(x) + QStringLiteral(": ") + caminho;
        return false;
    }
    return true;
}

// An office program holding the workbook open leaves its lock file beside it.
bool abertoNumPrograma(const QDir& pasta, const QString& nome) {
    // The first form is LibreOffice's lock file, the others Microsoft Office's. Office may put
    // "~$" in place of the first two characters of a name, so "relatorio.xlsx" is looked for as
    // "~$latorio.xlsx" too.
    return pasta.exists(QStringLiteral(".~lock.") + nome + QLatin1Char('#')) ||
           pasta.exists(QStringLiteral("~$") + nome) ||
           pasta.exists(QStringLiteral("~$") + nome.mid(2));
}

// Earlier exports in the data folder are temporary: the ones this program wrote there, and
// only those, are removed unless an office program still has them open.
void apagarAnteriores(const Paths& paths) {
    const QString lista = paths.data(QString::fromLatin1(kListaExportacoesExcel));
    if (!QFileInfo::exists(lista)) return;
    QDir dados(paths.resolve(QStringLiteral("DADOS")));
    QStringList restantes;
    for (const QString& nome : readTextFile(lista)) {
        // An entry that carries a folder differs from its own file name and is skipped, which
        // keeps the removal inside DADOS. Skipped entries, and those whose file is gone, drop off
        // the list.
        if (nome.isEmpty() || QFileInfo(nome).fileName() != nome || !dados.exists(nome)) continue;
        // A workbook still open, or one that could not be removed, stays listed and is tried again
        // at the next export that cleans up.
        if (abertoNumPrograma(dados, nome) || !dados.remove(nome)) restantes << nome;
    }
    writeTextFile(lista, restantes);
}

// Only the exports of members that clean up are temporary and go on the list; a workbook a
// member keeps (a supplier's quotation, which may come back with offers) comes off it, in case
// an earlier export of that name put it there.
void registrarExportacao(const Paths& paths, const QString& nome, bool temporaria) {
    const QString lista = paths.data(QString::fromLatin1(kListaExportacoesExcel));
    QStringList nomes = readTextFile(lista);
    // The list is already right when a temporary name is on it or a kept one is not; then nothing
    // is written.
    if (temporaria == nomes.contains(nome)) return;
    if (temporaria)
        nomes << nome;
    else
        nomes.removeAll(nome);
    writeTextFile(lista, nomes);
}

// A workbook an office program holds open is never replaced: the export takes the first free
// name "nome (2).xlsx", "nome (3).xlsx", ... beside it.
QString caminhoLivre(const QString& caminho) {
    const QFileInfo info(caminho);
    const QDir pasta = info.absoluteDir();
    // The name asked for is returned even when a file of that name exists, as p_excell replaces
    // it. Only a lock file beside it leads to a numbered name.
    if (!abertoNumPrograma(pasta, info.fileName())) return caminho;
    for (int n = 2;; ++n) {
        const QString nome =
            info.completeBaseName() + QStringLiteral(" (%1).").arg(n) + info.suffix();
        // Numbered names must be unused altogether, so an existing "nome (2).xlsx" is passed over
        // and not replaced.
        if (!pasta.exists(nome) && !abertoNumPrograma(pasta, nome)) return pasta.filePath(nome);
    }
}

} // namespace

// The path asked for, before caminhoLivre may move the export to a numbered name.
QString caminhoExcel(const ExportacaoExcel& exportacao, const Paths& paths) {
    return pastaDe(exportacao.pasta, paths) + QLatin1Char('/') +
           nomeDeArquivo(exportacao.nome_arquivo, QStringLiteral("planilha")) +
           QStringLiteral(".xlsx");
}

ResultadoExcel p_excell(const ExportacaoExcel& exportacao, const Paths& paths, Dialogs& dialogs,
                        ProcessRunner& runner) {
    ResultadoExcel r;
    // Filled inside the block but shown after it: the block's end destroys the Ampulheta before
    // any message appears.
    QString outroNome;
    {
        Ampulheta ampulheta;
        // Done before the name is chosen, so that numbered names of earlier exports that have
        // since been closed are free again.
        if (exportacao.apagar_anteriores) apagarAnteriores(paths);
        const QString pasta = pastaDe(exportacao.pasta, paths);
        const QString pedido = caminhoExcel(exportacao, paths);
        r.caminho = caminhoLivre(pedido);
        if (r.caminho != pedido)
            outroNome = QStringLiteral("A planilha %1 está aberta em outro programa: esta "
                                       "exportação foi gravada como %2.")
                            .arg(QFileInfo(pedido).fileName(), QFileInfo(r.caminho).fileName());
        const QString nome = QFileInfo(r.caminho).fileName();
        // The partial file is in the target folder, so the rename does not have to cross drives,
        // and an earlier workbook stays untouched until the new one is complete.
        const QString parcial = pasta + QStringLiteral("/.") + nome + QStringLiteral(".parcial");
        // Each step runs only when the one before it succeeded. The old workbook is removed just
        // ahead of the rename, because QFile::rename does not replace an existing file.
        if (!QDir().mkpath(pasta)) {
            r.erro = QStringLiteral("Não foi possível criar a pasta ") + pasta;
        } else if (!escrever(parcial, exportacao, &r.erro)) {
            QFile::remove(parcial);
        } else if ((QFile::exists(r.caminho) && !QFile::remove(r.caminho)) ||
                   !QFile::rename(parcial, r.caminho)) {
            QFile::remove(parcial);
            r.erro = QStringLiteral("Não foi possível gravar ") + r.caminho;
        } else {
            // The list holds bare names that are looked up in DADOS, so exports to the other
            // folders are not recorded.
            if (exportacao.pasta == PastaExcel::Dados)
                registrarExportacao(paths, nome, exportacao.apagar_anteriores);
            // The workbook already has its final name here. If it cannot be opened, the export is
            // reported as an error but the file stays.
            r.ok = runner.openFile(r.caminho, &r.erro);
        }
    }
    if (!r.ok) {
        dialogs.critical(QStringLiteral("Ocorreu o erro: ") + r.erro);
        return r;
    }
    if (!outroNome.isEmpty()) dialogs.info(outroNome);
    if (exportacao.mostrar_pronto)
        dialogs.message(
            {QStringLiteral("Pronto..."), {}, Dialogs::Icon::None, Dialogs::Buttons::Ok, {}});
    return r;
}

PlanilhaExcel planilhaDaGrade(const QString& nome, const QList<ColunaExcel>& colunas,
                              const Grid& grade) {
    // Both functions hold a reference to the grid and read it while the workbook is being written:
    // the grid must outlive the returned sheet, and its contents must not change meanwhile.
    return {nome, colunas, [&grade] { return grade.maxRows(); },
            [&grade](int linha, int coluna) { return grade.text(linha, coluna); }};
}

QString nomeExcel(const QString& membro, const QDateTime& agora) {
    const QString momento = agora.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    if (membro == QLatin1String("pproduto/p_excell")) {
        // The colons have to go as well as the slashes, since Windows allows neither in a file
        // name. The time 14:07:09 ends the name as "14_07_09".
        QString nome = QStringLiteral("LOTE_") + momento;
        for (QChar& c : nome)
            if (c == QLatin1Char('/') || c == QLatin1Char(':') || c == QLatin1Char(' '))
                c = QLatin1Char('_');
        return nome.toLower();
    }
    // The date and time with "/" as "_" and ":" removed: its first 10 characters, then its
    // characters 12 to 17.
    QString partes = momento;
    // The first ten characters are now the date with underscores, index 10 is the space, and the
    // time 14:07:09 has become "140709" at index 11, which is why mid takes six characters from
    // there.
    partes.replace(QLatin1Char('/'), QLatin1Char('_')).remove(QLatin1Char(':'));
    if (membro == QLatin1String("Form_contas_pagar/Salvar_excel") ||
        membro == QLatin1String("Form_Markup/Salvar_excel_m"))
        return (QStringLiteral("Relatorio_Financeiro_") + partes.left(10) + QLatin1Char('_') +
                partes.mid(11, 6))
            .toLower();
    // No underscore comes between the title and the date here, unlike in the financial report's
    // name.
    if (membro == QLatin1String("Form_ProdSugeridos/Salvar_excel_sugeridos"))
        return (QStringLiteral("Relatorio_Produtos_Sugeridos") + partes.left(10) +
                QLatin1Char('_') + partes.mid(11, 6))
            .toLower();
    return {};
}

// Chooses the columns, and where they differ from the defaults the folder and options, by the
// calling member's name. Each column names the grid column it reads, counted from 1, so the
// sheet's order is independent of the grid's. The run state only affects one heading, supplier or
// customer.
MembroExcel membroExcel(const QString& membro, const RunState& s) {
    using C = ColunaExcel;
    // The fields are filled by position, here and in num: a change to the order of ColunaExcel's
    // fields has to be made in both.
    auto texto = [](QString t, double w, int g) {
        return C{t, w, g, Tipo::Texto, {}, false, false, {}, false};
    };
    auto num = [](QString t, double w, int g, QString f = {}) {
        return C{t, w, g, Tipo::Numero, f, false, false, {}, false};
    };
    // Text columns filled from grid columns 1, 2, 3... in order.
    auto emOrdem = [&](std::initializer_list<std::pair<const char*, double>> cols) {
        // The grid column follows from the place in the list, so inserting an entry shifts the
        // source of all entries after it.
        QList<C> out;
        int g = 1;
        for (const auto& [t, w] : cols)
            out << texto(QString::fromUtf8(t), w, g++);
        return out;
    };

    MembroExcel m;
    if (membro == QLatin1String("pproduto/p_excell")) {
        C codigo = texto(QStringLiteral("Código"), 15, 2);
        // Trimming happens before the prefix is added: " 123 " is written as "| 123".
        codigo.aparar = true;
        codigo.prefixo = QStringLiteral("| ");
        // Grid columns 1, 13, 14, 16 and 17 are not exported, so the numbers jump after 12 and 15.
        m.colunas = {codigo,
                     texto(QStringLiteral("Descrição"), 30, 3),
                     texto(QStringLiteral("Fornecedor"), 20, 4),
                     texto(QStringLiteral("Grupo"), 20, 5),
                     texto(QStringLiteral("ST"), 3, 6),
                     num(QStringLiteral("Custo"), 15, 7),
                     num(QStringLiteral("Venda"), 15, 8),
                     num(QStringLiteral("Promoção"), 15, 9),
                     texto(QStringLiteral("Ativada"), 15, 10),
                     texto(QStringLiteral("QT."), 15, 11),
                     texto(QStringLiteral("Comprado em"), 15, 12),
                     texto(QStringLiteral("NCM"), 15, 15),
                     texto(QStringLiteral("PIS"), 15, 18),
                     texto(QStringLiteral("COFINS"), 15, 19),
                     texto(QStringLiteral("IPI"), 15, 20),
                     texto(QStringLiteral("CFOP"), 15, 21),
                     texto(QStringLiteral("CST/CSOSN"), 5, 22)};
    } else if (membro == QLatin1String("Form_Produtos/p_excell")) {
        // The simplified register's look-up grid, its label mark left out.
        C codigo = texto(QStringLiteral("Código"), 15, 1);
        codigo.aparar = true;
        codigo.prefixo = QStringLiteral("| ");
        m.colunas = {codigo,
                     texto(QStringLiteral("Descrição"), 40, 2),
                     texto(QStringLiteral("Grupo"), 20, 3),
                     num(QStringLiteral("Custo"), 12, 4, QStringLiteral("#0.00")),
                     num(QStringLiteral("Venda"), 12, 5, QStringLiteral("#0.00")),
                     num(QStringLiteral("Promoção"), 12, 6, QStringLiteral("#0.00")),
                     num(QStringLiteral("Cliente +"), 12, 7, QStringLiteral("#0.00")),
                     num(QStringLiteral("Estoque"), 12, 8, QStringLiteral("#0.000"))};
    } else if (membro == QLatin1String("qtdAprd/pexcel")) {
        C descricao = texto(QStringLiteral("DESCRIÇÃO"), 41, 2);
        descricao.maiusculas = true;
        C ultima = texto(QStringLiteral("ÚLT.VENDA"), 13, 8);
        ultima.aparar = true;
        // Grid column 4 is left out.
        m.colunas = {texto(QStringLiteral("CODIGO"), 14, 1),
                     descricao,
                     texto(QStringLiteral("QUANT."), 13, 3),
                     texto(QStringLiteral("GRUPO"), 20, 5),
                     texto(QStringLiteral("P.CUSTO"), 13, 6),
                     texto(QStringLiteral("P.VENDA"), 13, 7),
                     ultima};
    } else if (membro == QLatin1String("lstcpag/pexcel")) {
        m.colunas =
            emOrdem({{"DATA VENC.", 14}, {"DESCRIÇÃO", 60}, {"CONTABILIDADE", 40}, {"VALOR", 20}});
    } else if (membro == QLatin1String("lscreceb/pexcel")) {
        // The due date is written as trimmed text, not as an Excel date.
        C vencimento = texto(QStringLiteral("DATA VENC."), 14, 1);
        vencimento.aparar = true;
        C descricao = texto(QStringLiteral("DESCRIÇÃO"), 60, 2);
        descricao.maiusculas = true;
        m.colunas = {vencimento, descricao, num(QStringLiteral("VALOR"), 20, 3)};
    } else if (membro == QLatin1String("estcot2/p_excell")) {
        C codigo = texto(QStringLiteral("CODIGO"), 18, 1);
        // In an Excel format "@" stands for the cell's text, so the value is shown with a space
        // before it while the cell itself stays unchanged.
        codigo.formato = QStringLiteral(" @");
        C descricao = texto(QStringLiteral("DESCRIÇÃO"), 41, 2);
        descricao.formato = QStringLiteral(" @");
        descricao.aparar = true;
        descricao.maiusculas = true;
        C oferecido = num(QStringLiteral("OFERECIDO"), 12, 5, QStringLiteral(" #0.00"));
        oferecido.so_positivo = true;
        // Each supplier's workbook stays until the operator removes it.
        m.apagar_anteriores = false;
        m.colunas = {codigo, descricao,
                     num(QStringLiteral("ÚLT.PREÇO"), 10, 3, QStringLiteral(" #0.00")), oferecido};
    } else if (membro == QLatin1String("tbpcusto/p_excell")) {
        m.colunas = emOrdem({{"CODIGO", 14},
                             {"DESCRIÇÃO", 41},
                             {"FORNECEDOR", 13},
                             {"P.CUSTO", 9.57},
                             {"P.VENDA", 9.57},
                             {"QUANT.", 9.57},
                             {"T.CUSTO", 9.57},
                             {"T.VENDA", 9.57},
                             {"SALDO", 9.57},
                             {"UNIDADE", 14}});
        // Description and supplier in upper case; the markup (grid column 10) is not exported,
        // the last column holds the unit.
        m.colunas[1].maiusculas = true;
        m.colunas[2].maiusculas = true;
        m.colunas[9].coluna_grade = 11;
    } else if (membro == QLatin1String("RELCONT/p_excellg1")) {
        // A date first (the total row's stays empty), the amounts as numbers.
        m.colunas = emOrdem({{"Data", 10}, {"Conta", 20}, {"Valores", 10}});
        m.colunas[0].tipo = Tipo::Data;
        // emOrdem only makes text columns, so the amount is replaced by a numeric one, which has
        // to repeat its title, width and grid column. The other RELCONT layouts do the same.
        m.colunas[2] = num(QStringLiteral("Valores"), 10, 3, QStringLiteral("#0.00"));
    } else if (membro == QLatin1String("RELCONT/p_excellg2")) {
        m.colunas = emOrdem({{"Data", 10}, {"Conta", 20}, {"Descrição", 50}, {"Valores", 10}});
        m.colunas[0].tipo = Tipo::Data;
        m.colunas[3] = num(QStringLiteral("Valores"), 10, 4, QStringLiteral("#0.00"));
    } else if (membro == QLatin1String("RELCONT/p_excellg3")) {
        m.colunas = emOrdem({{"Data", 14}, {"Código", 10}, {"Conta", 30}, {"Valores", 10}});
        m.colunas[0].tipo = Tipo::Data;
        m.colunas[3] = num(QStringLiteral("Valores"), 10, 4, QStringLiteral("#0.00"));
    } else if (membro == QLatin1String("RELCONT/p_excellg4")) {
        m.colunas = emOrdem(
            {{"Data", 10}, {"Código", 6}, {"Conta", 25}, {"Valores", 10}, {"Descrição", 150}});
        m.colunas[0].tipo = Tipo::Data;
        m.colunas[3] = num(QStringLiteral("Valores"), 10, 4, QStringLiteral("#0.00"));
    } else if (membro == QLatin1String("Form_contas_pagar/Salvar_excel") ||
               membro == QLatin1String("Form_Markup/Salvar_excel_m")) {
        // Exports to this folder never go on the list of temporary files, so later runs do not
        // delete them.
        m.pasta = PastaExcel::ExcelDoPrograma;
        m.mostrar_pronto = false;
        C lancamento = texto(QStringLiteral("Data Lançamento"), 15, 7);
        lancamento.tipo = Tipo::Data;
        C vencimento = texto(QStringLiteral("Prox. Vencimento"), 15, 9);
        vencimento.tipo = Tipo::Data;
        // The order departs from the grid's: the pending amount, column 11, follows the total in
        // 6, and the status, column 8, comes last. Column 10 is not exported.
        m.colunas = {texto(QStringLiteral("Título"), 10, 1),
                     texto(QStringLiteral("Plano de contas"), 20, 2),
                     texto(QStringLiteral("Sub contas"), 20, 3),
                     texto(QStringLiteral("Descrição"), 20, 4),
                     texto(s.modo_contas_pagar == -1 ? QStringLiteral("Fornecedor")
                                                     : QStringLiteral("Cliente"),
                           25, 5),
                     num(QStringLiteral("Valor Total"), 10, 6, QStringLiteral(" #0.00")),
                     num(QStringLiteral("Valor pendente"), 10, 11, QStringLiteral(" #0.00")),
                     lancamento,
                     vencimento,
                     texto(QStringLiteral("Status"), 10, 8)};
    } else if (membro == QLatin1String("Form_Rel_Tef/Command1(6)")) {
        m.colunas = emOrdem({{"Caixa", 6},
                             {"Data", 11},
                             {"Hora", 9},
                             {"Cupom", 8},
                             {"Controle", 14},
                             {"Tipo", 9},
                             {"Bandeira", 14},
                             {"Parcelas", 8},
                             {"Valor", 12},
                             {"Operador", 20},
                             {"Supervisor", 20},
                             {"Situação", 10}});
        // Index 8 is the ninth column, read from grid column 9.
        m.colunas[8] = num(QStringLiteral("Valor"), 12, 9, QStringLiteral(" #0.00"));
    } else if (membro == QLatin1String("Form_ProdSugeridos/Salvar_excel_sugeridos")) {
        // This folder is a fixed path on drive C, resolved through Paths like the others.
        m.pasta = PastaExcel::ExcelTvl;
        m.apagar_anteriores = false;
        m.colunas = emOrdem({{"Data", 10}, {"Pdv", 3}, {"Operador", 50}, {"Produto", 100}});
    }
    // A name that matches no branch comes back with the defaults and no columns set, and raises no
    // error.
    return m;
}

} // namespace kv
