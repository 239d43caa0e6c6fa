#pragma once

#include "labels/relatorios_etiquetas.h"
#include "product/grade_cartaz.h"

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <vector>

namespace kv {

class App;
class Database;
class Grid;

// The poster window's product list: the statement it reads (every product, one pass) and its
// lines (linhaListaCartaz) with each product's code as stored, in the order read. Throws
// DbError.
struct LinhaListaCartaz {
    QString texto;
    QString codigo;
};
QString consultaListaCartaz();
std::vector<LinhaListaCartaz> linhasListaCartaz(Database& db);
// ESTOQUEATUAL as the list shows it: rounded to three decimals, no trailing zeros.
QString textoEstoqueCartaz(double estoque);

// What the templates read of the stored settings row CARTAZ (empty texts when there is none):
// a title or colour edited in the grid reaches the posters only once saved.
struct CartazGravado {
    QString titulo;
    QString corTitulo;
    QString corCorpo;
    QString corPreco;
    QString comCodigo; // COMCODIGOCARTAZ2
};
CartazGravado lerCartazGravado(Database& db);

// The section fonts from the grid's values (column 2, index 0 for row 1), as edited, saved or
// not: "HEADER;font;size;italic;bold;underline;F" and its kin, a flag "T" only for a cell that
// holds exactly "S", a size as its number without trailing zeros.
QString fonteCabecalhoCartaz(const std::vector<QString>& grade);
QString fonteDetalheCartaz1(const std::vector<QString>& grade);
QString fonteRodapeCartaz(const std::vector<QString>& grade);
// Poster 2's whole look: the title's font, half its size less 10, its italic and bold.
QString fonteDetalheCartaz2(const std::vector<QString>& grade);
// DESTAQUE (row 3 as the grid holds it), TITULO, CORTITULO, CORCORPO, CORPRECO (stored).
std::vector<FormulaRelatorio> formulasCartaz(const std::vector<QString>& grade,
                                             const CartazGravado& gravado);
// Row 3 asks for the highlighted designs: it holds an upper-case "S".
bool comDestaque(const std::vector<QString>& grade);

// The settings row CARTAZ as stored, its columns as the engine gives them (empty when there is
// none). Throws DbError.
QVariantList linhaCartazGravada(Database& db);
// The poster window's showing: the stored settings into the grid (carregarGradeCartaz) and the
// row they came from, read in one transaction, kept for the save. Throws DbError.
QVariantList carregarCartaz(Database& db, Grid& grade);

// "&Gravar configuração acima": CARTAZ becomes one row of the grid's values, the sizes as
// numbers (0 when empty), and `lido` the row written. A number of the grid the reader refuses
// (recusaGradeCartaz), or a stored row no longer `lido` (another machine saved since it was
// read), writes nothing. Throws DbError; nothing changes then.
enum class GravacaoCartaz { Gravada, NumeroRecusado, OutraMaquina };
GravacaoCartaz gravarCartaz(Database& db, const std::vector<QString>& grade, QVariantList& lido);

// The poster window's print buttons.
enum class BotaoCartaz {
    Cartaz1,
    Cartaz2,
    Cartaz3,
    Prateleiras1,
    Prateleiras2,
    CodigoBarras, // "Imprimir Código de barras"
};
// The run of a button: template, formulas and section fonts; shown in a report window.
ExecucaoRelatorio execucaoCartaz(const App& app, BotaoCartaz botao,
                                 const std::vector<QString>& grade, const CartazGravado& gravado);
// The rows of a button for the products of the 12-digit codes, in order (posters: every copy
// of the list, row 2 copies; the rest one each). A code no longer in PRODUTOS is left out.
// Throws DbError.
std::vector<LinhaCreport> linhasBotaoCartaz(Database& db, BotaoCartaz botao,
                                            const std::vector<QString>& codigos,
                                            const std::vector<QString>& grade,
                                            const CartazGravado& gravado);
// A print button of the poster window over the selected products. The rows and the run are one
// job: a failure shows "Ocorreu o erro: " and prints nothing; so does a number of the grid the
// reader refuses, shown as a warning. False then.
bool imprimirCartaz(App& app, BotaoCartaz botao, const std::vector<QString>& codigos,
                    const std::vector<QString>& grade);

// The product record's poster queue: one poster 2 per product of the 12-digit codes, in order,
// its price read from the product; the template and the body's section font from the settings
// grid's column 2 (rows 1 to 27) as the record holds it, the body colour from the stored
// settings. A failing run shows "Ocorreu o erro: " and prints nothing; so does a number of the
// grid the reader refuses, shown as a warning. Returns whether the posters went to print.
bool imprimirFilaCartaz(App& app, const std::vector<QString>& codigos,
                        const std::vector<QString>& gradeCartaz);

// The general product listing's posters over the rows it wrote into `creport` under the job
// `chave` (run inside the transaction that wrote them): the stored settings (made when missing),
// then poster 1 on "CARTAZ.rpt" with the five formulas, or poster 2 on "PROMOC.rpt" /
// "PROMOCS.rpt" with none. A failure is shown as "Ocorreu o erro: "; false then, and the caller
// rolls its rows back.
bool carregacartaz(App& app, Database& db, const QString& chave);
bool carregacartaz2(App& app, Database& db, const QString& chave);

} // namespace kv
