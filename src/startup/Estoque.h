#pragma once

#include "startup/menus.h"

#include <QMainWindow>
#include <memory>
#include <optional>

class QFrame;
class QLabel;
class QLockFile;
class QPushButton;
class QTimer;

namespace kv {

class App;
class Database;
class Paths;
class ProcessRunner;

// The machine's program lock, taken as the program starts and held until it ends: a copy started
// while another runs on this machine knows it came second, whichever main window either copy
// shows at the moment.
class CopiaUnica {
public:
    explicit CopiaUnica(const Paths& paths);
    ~CopiaUnica();
    CopiaUnica(const CopiaUnica&) = delete;
    CopiaUnica& operator=(const CopiaUnica&) = delete;

    // Another copy of the program was running on this machine when this one started.
    bool outraCopia() const { return outra_; }

private:
    std::unique_ptr<QLockFile> trava_;
    bool outra_ = false;
};

// The main window of the stock side: the store, the operator and the reseller, a caption that
// reports running promotions and the automatic point-of-sale load, and the menu bar from which
// the other windows are opened. Its activation runs the daily maintenance and the database-size
// check. A copy started while another runs on the machine ends when this window loads.
class Estoque : public QMainWindow {
    Q_OBJECT
public:
    Estoque(App& app, ProcessRunner& processos, const CopiaUnica& copia, QWidget* parent = nullptr);
    ~Estoque() override;

    // False when this copy of the program started while another was running on this machine:
    // this copy then ends, and the window never shows.
    bool carregado() const { return !copia_.outraCopia(); }

    // What the window does each time it becomes the active window.
    void ativar();
    // The caption by the running promotions and the automatic load; other windows call it
    // after they change promotions.
    void atualizarTitulo();

    // A menu entry by its path of captions joined by "|", as in the menu table.
    QAction* acao(const QString& caminho) const { return menu_.acao(caminho); }
    // Runs a menu entry as its click does.
    void clicar(const QString& caminho);

    // The capital-in-stock window, alone or after a valuation pass (POSINV); no menu entry
    // reaches them.
    void mostrarInvent();
    void mostrarPosinvInvent();

    QLabel* Label6;
    QLabel* usuario;
    QLabel* revenda;
    QFrame* Frame1; // "Carregando Financeiro", shown while handing over
    QLabel* Label2;
    QFrame* Frame2; // the compaction prompt
    QLabel* Label3_0;
    QLabel* Label3_1;
    QPushButton* Command2_0; // "&Sim"
    QPushButton* Command2_1; // "&Nao"
    // In the status bar: what kept the timer's last point-of-sale load from going through clean
    // (hidden when it did), since that load runs with no message box.
    QLabel* statusCarga;
    // Timer1 refreshes the caption; Timer2 runs the automatic point-of-sale load. The
    // invoice-entry windows switch them off while they work.
    QTimer* Timer1;
    QTimer* Timer2;

    void setVisible(bool visible) override;

protected:
    bool event(QEvent* e) override;

private:
    void carregar();
    void executar(const ItemMenu& item);
    // Enables each entry governed by a rule from the operator's level and profile, the
    // products and the compaction prompt.
    void ajustarMenus();
    void verificarProdutos();
    void verificarDesligamento();
    void mostrarTitulo(const QString& texto);
    void financeiro();
    void sair();
    void areaDownload();
    void cargaPdv(bool automatica);
    void tickTimer2();
    void compactarAgora();
    void compactarDepois();

    App& app_;
    ProcessRunner& processos_;
    const CopiaUnica& copia_;
    MenuConstruido menu_;
    std::optional<bool> produtos_; // PRODUTOS has a row; unknown until the first check
    bool emAtivacao_ = false;
    // Point-of-sale loads not yet ended, and the caption they put back when the last one ends.
    int cargasEmCurso_ = 0;
    QString tituloMantido_;
    // A dialog shown during the activation took the focus away: its return must not start
    // the activation over.
    bool reativacaoPropria_ = false;
};

// "Revenda: " and the reseller's name (item 21), or the supplier's credit line when there is none.
QString textoRevenda(const QString& item21);

// The stock window's caption by the caption rule.
QString tituloEstoque(bool promocoes, bool cargaAutomatica);
// Some product's promotion is running.
bool existemPromocoes(Database& db);
// Item 61 is "S" and the program runs from drive C:.
bool cargaAutomaticaLigada(const App& app);

// The page the menu's "Ár&ea de download" opens.
inline constexpr const char* kEnderecoDownload = "https://www.kavron.com.br/transporte";

// The program ends once the event loop is running (at once when it already is).
void encerrarPrograma();
// Asks every other open window to close, as the program's end does; false as soon as one refuses
// (an unsaved invoice), and the program goes on.
bool fecharOutrasJanelas(const QWidget* principal);

// The stock window when it is loaded, for the windows that refresh its caption or hold its
// timers; null otherwise.
Estoque* janelaEstoque(App& app);

} // namespace kv
