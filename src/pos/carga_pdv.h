#pragma once

#include "platform/dialogs.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace kv {

class App;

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
    int deixados = 0; // products left out for a missing code or one that is not 13 digits
    int kits = 0;     // kits in ITP.TXT
};

// The point-of-sale load: "C:\TORVALE\DADOS\BASEPDV.TXT" with the whole catalogue, its copy
// BASEPDVA.TXT, a dated copy in "C:\TORVALE\LOG\" when item 62 is "S", the work table
// ARQUIVOPDV2, the price-check terminal files when item 45 is "S", the kit report ITP.TXT with
// its copy ITPA.TXT, and METODO = 2 on every product sent. The files are written under
// temporary names and put in place, and the products marked, in one transaction, only when all
// of them are whole: a load that fails changes nothing. A product without a code, or whose code
// with check digit is not 13 digits, is left out (and not marked); an empty ALIQUOTA stops the
// load. The caller keeps and restores the stock window's caption and cursor.
ResultadoCarga CARGA_AUTOMATICA_TORVALE_PDV(App& app, ModoCarga modo);

// Timer2's side of the load. The stock window keeps one and calls executar() on each tick while
// item 61 is "S": a problem is written to the log once, when it first appears or changes, and
// stays in problema() (for the caption) until a load goes through clean.
class CargaAutomatica {
public:
    explicit CargaAutomatica(App& app) : app_(app) {}
    ResultadoCarga executar();
    // The last tick's messages joined, empty when it went through without any.
    QString problema() const { return problema_; }

private:
    App& app_;
    QString problema_;
};

// The load as the stock window runs it through App::cargaPdv: from the menu with its messages,
// from Timer2 through one CargaAutomatica for the whole run. The program sets it at start:
//     app.cargaPdv = ligarCargaPdv(app);
std::function<void(bool automatica)> ligarCargaPdv(App& app);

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

// The load's product query (every product in numeric code order with its special prices).
QString consultaProdutosCarga();

} // namespace kv
