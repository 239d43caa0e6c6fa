#pragma once

#include <QHash>
#include <QString>
#include <vector>

class QAction;
class QMenuBar;

namespace kv {

class App;

// Rules that switch menu items on and off; the window applies each at the moment it names.
namespace regra {
inline constexpr unsigned L0 = 1u << 0;  // stock: disabled at level 0 when the window loads
inline constexpr unsigned P13 = 1u << 1; // stock: disabled for the restricted profile "13"
inline constexpr unsigned PR = 1u << 2;  // stock: enabled only while PRODUTOS has a row
inline constexpr unsigned PF = 1u << 3;  // stock: also disabled at focus when PRODUTOS is empty
inline constexpr unsigned CP = 1u << 4;  // stock: disabled while the compaction prompt is shown
inline constexpr unsigned N0 = 1u << 5;  // finance: disabled at level 0
inline constexpr unsigned CT = 1u << 6;  // finance: enabled only while CONTAS has a row
inline constexpr unsigned CL = 1u << 7;  // finance: enabled (never disabled) when CONTAS has a row
inline constexpr unsigned FU = 1u << 8;  // finance: enabled only while FUNCIONARIOS has a row
} // namespace regra

// One entry of a main window's menu bar. The path joins the captions from the bar down with
// kSeparadorCaminho; an entry whose path prefixes others is a menu. The window opened is
// addressed by its registry name; an entry with no window either opens nothing or runs an
// action of the main window itself, which the window connects by path.
struct ItemMenu {
    QString caminho = {};
    QString janela = {};
    unsigned regras = 0;
    bool visivel = true; // as designed; the windows show and hide some items as they run
    bool modal = false;
    void (*antes)(App&) = nullptr;  // hand-over set before the window is shown
    void (*depois)(App&) = nullptr; // after a modal window has closed
    // When set, the window is chosen by the configuration at the moment of the click.
    QString (*escolherJanela)(const App&) = nullptr;
};

inline constexpr QChar kSeparadorCaminho = QLatin1Char('|');

// The menu bars of the stock window and of the finance window, in display order.
const std::vector<ItemMenu>& menuEstoque();
const std::vector<ItemMenu>& menuFinanceiro();

// The built menu bar: each entry's action (a menu's own action for a menu) by path.
struct MenuConstruido {
    QHash<QString, QAction*> acoes;
    QHash<QString, const ItemMenu*> itens;
    QAction* acao(const QString& caminho) const { return acoes.value(caminho); }
};
MenuConstruido construirMenu(QMenuBar* barra, const std::vector<ItemMenu>& itens);

// Opens an entry's window through the registry: hand-over, show (modal or not), after-steps.
// A window that is not built yet gets only the message "Em construção.".
void abrirItem(App& app, const ItemMenu& item);

// The message of a menu entry whose window does not exist yet.
void emConstrucao(App& app);

} // namespace kv
