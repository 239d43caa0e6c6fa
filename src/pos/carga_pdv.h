#pragma once

#include "platform/dialogs.h"
#include "platform/files.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QThread;

namespace kv {

class App;
class Database;

// Who started the load: the stock window's menu item "E&xportador", where the operator waits
// and reads the messages, or Timer2, which must never stop the operator's work with one.
enum class ModoCarga { Menu, Timer };

struct ResultadoCarga {
    // Every file is in place and the products sent are marked as sent (METODO = 2).
    bool concluida = false;
    // Why the load did not go through; empty when it did. The files, the marks and ARQUIVOPDV2
    // are then as they were before the load.
    QString falha;
    // Every message of the run in order: the failure, the products left out, the price-check
    // terminal files not written. A menu load has shown them; a timer load shows none.
    QList<Dialogs::Message> mensagens;
    int produtos = 0; // products sent
    int deixados = 0; // products left out for a bad code or a price the checkouts cannot take
    int kits = 0;     // kits in ITP.TXT
};

// The points of a load, after its files are written under temporary names, where a power cut
// may stop it before its commit. At each one the marks and ARQUIVOPDV2 are still as before the
// load, so the next load sends everything again.
enum class EtapaCarga {
    ArquivosEscritos, // every file whole under its temporary name
    BasePdvNoLugar,   // the new BASEPDV.TXT in place, beside the old BASEPDVA.TXT and the rest
    ArquivosNoLugar,  // every file under its name and on the disk, with its folder
};

// What a load reads of the run, copied when it starts: a load beside the window reads nothing
// the window may change meanwhile.
struct ContextoCarga {
    Paths paths;
    QString mercado;   // the main database's path, opened again by a load on another thread
    QDateTime momento; // the moment of the load, for the header and the dated copy
    QStringList itens; // the configuration items
    // Called at each point of EtapaCarga: the tests stop a load there as a power cut would.
    std::function<void(EtapaCarga)> aoPassar;
    QString item(int n) const { return itens.value(n - 1); }
};
ContextoCarga contextoCarga(App& app);

// The point-of-sale load: "C:\TORVALE\DADOS\BASEPDV.TXT" with the whole catalogue, its copy
// BASEPDVA.TXT, a dated copy in "C:\TORVALE\LOG\" when item 62 is "S", the work table
// ARQUIVOPDV2, the price-check terminal files when item 45 is "S", the kit report ITP.TXT with
// its copy ITPA.TXT, and METODO = 2 on every product sent. The files are written under
// temporary names and put in place, and the products marked, in one transaction, only when all
// of them are whole: a load that fails changes nothing (but for the files of a load whose files
// took their places and then could not be forced onto the disk: they stay new with nothing
// marked, and the next load sends everything again). A product without a code, or whose code
// with check digit is not 13 digits, is left out (and not marked); an empty ALIQUOTA stops the
// load. Each price-check terminal file, and the dated copy, is put in place on its own: one that
// cannot be written is told among the messages and the load goes on without it (the dated copy
// is not made, without a message, when its folder is missing). Texts go into the lines with a
// blank for each line break or tab they hold. The caller keeps and restores the stock window's
// caption and cursor.
ResultadoCarga CARGA_AUTOMATICA_TORVALE_PDV(App& app, ModoCarga modo);
// The same load on `db` (an open main database) with no message shown.
ResultadoCarga cargaPdv(Database& db, const ContextoCarga& contexto);

// Timer2's side of the load. The stock window keeps one for the run and calls iniciar() on each
// tick while item 61 is "S": the load runs on a thread of its own with its own connection to the
// main database, so that the operator's window never waits for it. A problem is written to the
// log once, when it first appears or changes, and stays in problema() until a load goes through
// clean. Dropping it waits for a running load to end, so the files and marks stay whole.
class CargaAutomatica : public QObject {
    Q_OBJECT
public:
    explicit CargaAutomatica(App& app, QObject* parent = nullptr);
    ~CargaAutomatica() override;

    // Starts a load and returns at once; false, starting none, while one still runs. `fim`
    // runs on this object's thread with the result once the load has ended.
    bool iniciar(std::function<void(const ResultadoCarga&)> fim = {});
    bool emAndamento() const { return thread_ != nullptr; }
    // The last load's messages joined, empty when it went through without any.
    QString problema() const { return problema_; }

private:
    void terminar(const ResultadoCarga& r);

    App& app_;
    QString problema_;
    std::unique_ptr<QThread> thread_;
    std::function<void(const ResultadoCarga&)> fim_;
};

// The load as the stock window runs it through App::cargaPdv: from the menu with its messages,
// from Timer2 through one CargaAutomatica for the whole run. The program sets it at start:
//     app.cargaPdv = ligarCargaPdv(app);
// `fim` gets the timer's load's problem (empty when it went through clean); the menu's load has
// shown its messages and gets nothing.
std::function<bool(bool automatica, std::function<void(const QString& problema)> fim)>
ligarCargaPdv(App& app);

// The archive name of the dated copy: yyMMddhh.mmB of the moment of the load.
QString nomeCopiaDatada(const QDateTime& quando);

// How a product's unit reaches the checkout: its two-character code and whether it is weighed
// (stock sent in thousandths rather than hundredths). A unit is weighed when, upper-cased, it is
// not "UK" and holds K, L, Q or M; a weighed unit holding "PP" goes as "UN" and counts as units.
struct UnidadePdv {
    QString codigo;
    bool pesada = false;
};
UnidadePdv unidadePdv(const QString& unidade);

// The load's product query on `db` (every product in numeric code order with its special
// prices).
QString consultaProdutosCarga(const Database& db);

} // namespace kv
