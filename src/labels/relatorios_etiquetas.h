#pragma once

#include "labels/etiquetas.h"
#include "platform/money.h"
#include "platform/relatorio.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <array>
#include <functional>
#include <optional>
#include <vector>

namespace kv {

class App;
class Database;

// One row of the report work table `creport`: positions 0 to 5, as texts; an invalid variant is
// an empty (Null) column.
using LinhaCreport = std::array<QVariant, 6>;

// Print jobs on the tables every machine prints through (`creport`, `pimaco`): a job's key is
// the machine's name, a separator and a key of its own; starting a job removes what this
// machine's earlier jobs left in the table (another machine's rows stay). `tabela` is one of
// those two names.
QString novaChaveTrabalho(const QString& maquina);
void limparTrabalhosDaMaquina(Database& db, const QString& tabela, const QString& maquina);

// A print job on `creport`. Every machine prints through the same table, so each job's rows
// carry its key (the machine's name, then a key of its own) and its template reads only those.
// Starting a job removes what this machine's earlier jobs left in the table; another machine's
// rows stay. Throws DbError; run it inside the transaction that writes the job's rows.
class TrabalhoCreport {
public:
    TrabalhoCreport(Database& db, const QString& maquina);
    void escrever(const LinhaCreport& linha);
    // Many rows at once, in their order, a few hundred to a statement; `passo` runs once per row.
    void escrever(const std::vector<LinhaCreport>& linhas, const std::function<void()>& passo = {});
    // The rows of `selecao`, a SELECT of the six columns in their order, in one statement: rows
    // the database holds already make no round trip. The job's key goes with each row in the
    // order of the SELECT's ORDER BY.
    void escreverSelecao(const QString& selecao, const QVariantList& valores = {});
    const QString& chave() const { return chave_; }
    int linhas() const { return linhas_; }

private:
    Database& db_;
    QString chave_;
    int linhas_ = 0;
};

// The rows of a job in the order they were written.
std::vector<LinhaCreport> lerTrabalho(Database& db, const QString& chave);

// Shelf tag and barcode label row: code and check digit without surrounding blanks, the
// description (cut before its first "@" when asked), the unit and the price as the routine
// gives it. A product that could not be read gives a row with its product columns empty.
LinhaCreport linhaPrateleira(const std::optional<ProdutoEtiqueta>& produto, const QVariant& preco,
                             bool cortarArroba);
// Poster 1 and 3: the description and "R$ " with the price (promotional while the promotion
// runs), "0,00".
LinhaCreport linhaCartaz1(const ProdutoEtiqueta& produto);
// Poster 2: as poster 1, with code and check digit at position 4 and the setting
// COMCODIGOCARTAZ2 at position 5.
LinhaCreport linhaCartaz2(const ProdutoEtiqueta& produto, const QString& comCodigo);

// A formula a template receives: its name and its value, passed as data (a quote in a
// value is only a character of the text).
struct FormulaRelatorio {
    QString nome;
    QString valor;
};

// One run of a report: every run gives every setting, so nothing of an earlier run carries
// over.
struct ExecucaoRelatorio {
    QString modelo; // the template's file name, "ETIQPRAT.rpt"
    DestinoRelatorio destino = DestinoRelatorio::Janela;
    std::vector<FormulaRelatorio> formulas; // by index
    // By index, each as "SECTION;font;size;italic;bold;underline;strike" with "T"/"F" flags,
    // such as "HEADER;ARIAL;60;T;T;T;F".
    QStringList fontesSecao;
};

// The label-sheet template's record (table `pimaco`): a blank position has only `indice`.
struct RegistroPimaco {
    std::optional<int> indice;
    QString codigoBarras;
    QString descricao;
    QString preco;     // empty when printed without price
    QByteArray imagem; // PNG of the EAN-13 symbol
};

// The templates, laid out in code: whether one of that name exists, and the report it makes of
// a job's rows. Without the template, nothing, with the reason in *erro.
bool modeloExiste(const QString& modelo);
std::optional<Relatorio> montarModelo(const ExecucaoRelatorio& execucao,
                                      const std::vector<LinhaCreport>& linhas, QString* erro);
// The Pimaco 6080 sheet: one record per position, in order.
Relatorio montarPimaco6080(const std::vector<RegistroPimaco>& registros);

// Lays out the template with the job's rows and sends it where the run says. False with the
// reason in *erro (an unknown template, a printer that refused it).
bool executarRelatorio(App& app, Database& db, const ExecucaoRelatorio& execucao,
                       const QString& chave, QString* erro);
// A sheet print over `creport` on the main database: `escrever` writes the job's rows (and
// whatever else the print changes there) and gives the run. Rows, changes and run are one
// transaction: a DbError or a run that fails rolls them all back and is shown as
// "Ocorreu o erro: ". Returns whether it printed.
bool imprimirTrabalho(App& app, const std::function<ExecucaoRelatorio(TrabalhoCreport&)>& escrever);
// A failing shelf-tag, poster or sheet print: "Ocorreu o erro: " and the reason.
void mostrarErroRelatorio(App& app, const QString& erro);

// Configuration item 1 in upper case names the one store with its own barcode-label template.
bool lojaQuiba(const App& app);
// The barcode labels' template: "ETCODQUI.rpt" for that store, otherwise "ETCOD", configuration
// item 22 without surrounding blanks and ".rpt".
QString modeloCodigoBarras(const App& app);

} // namespace kv
