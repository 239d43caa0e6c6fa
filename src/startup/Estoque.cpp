/*
 * Runs the stock side's main window, from the lock that makes a second copy end to the recorded
 * exit. The constructor builds the widgets and the menu and then loads the operator's settings; a
 * later activation runs the shutdown check, the daily maintenance and the database-size check, and
 * then recomputes the menus. Menu clicks meet in one dispatcher, which handles four paths itself
 * and hands the rest to abrirItem. Entries under a rule depend on the operator, the product check
 * and the compaction prompt, so ajustarMenus has to run after one of these changes. Point-of-sale
 * loads share a counter and a saved caption with their end callbacks, which may run after the
 * window is gone.
 */
#include "startup/Estoque.h"

#include "platform/ampulheta.h"
#include "platform/process.h"
#include "startup/CONFDATA.h"
#include "startup/app.h"
#include "startup/audit.h"
#include "startup/manutencao_diaria.h"
#include "startup/utilities.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QLockFile>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>

namespace kv {

namespace {

const QString kTituloBase = QStringLiteral("Controle de Estoque");
const QString kEnviando = QStringLiteral("ENVIANDO A CARGA DOS PDVS AGORA...");
// The path as the menu table has it. It stays the lookup key even though ativar changes the
// entry's visible text.
const QString kBalanco2 = QStringLiteral("&Diversos|Lançar &Balanço|Simples Salão/&Depósito");

// The escaped literal is two backslashes, the start of a network path: "\\servidor\dados" gives
// true, "C:\TVL" and an empty item give false.
bool comecaComoCompartilhamento(const QString& item46) {
    return item46.startsWith(QLatin1String("\\\\"));
}

} // namespace

QString textoRevenda(const QString& item21) {
    const QString nome = item21.trimmed();
    return nome.isEmpty() ? QStringLiteral("KAVRON - sistema de retaguarda para supermercados")
                          : QStringLiteral("Revenda: ") + nome;
}

// The double case is tested first, because either single test would also match it and drop half of
// the message.
QString tituloEstoque(bool promocoes, bool cargaAutomatica) {
    if (promocoes && cargaAutomatica)
        return kTituloBase +
               QStringLiteral(" * EXISTEM PRODUTOS EM PROMOÇÃO * CARGA AUTOMÁTICA LIGADA *");
    if (promocoes)
        return kTituloBase + QStringLiteral("  ***** EXISTEM PRODUTOS EM PROMOÇÃO *****");
    if (cargaAutomatica) return kTituloBase + QStringLiteral(" * CARGA AUTOMÁTICA LIGADA *");
    return kTituloBase;
}

// The query selects a constant, so only the presence of a row counts. A database error reads as no
// promotion, which lets the timer refresh the caption without an exception leaving its slot.
bool existemPromocoes(Database& db) {
    try {
        return db.scalar(QStringLiteral("SELECT 1 FROM PRODUTOS WHERE PROMOCAOATIVA > 0 LIMIT 1"))
            .isValid();
    } catch (const DbError&) {
        return false;
    }
}

bool cargaAutomaticaLigada(const App& app) {
    return app.state.itemSim(61) && app.paths().startedFromDriveC();
}

void encerrarPrograma() {
    // Queued because carregar can call this from the constructor, and a quit() made before the
    // event loop starts has no effect. The queued call waits for the loop.
    QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
}

// Hidden windows and popups are passed over. Windows closed before one refuses stay closed.
bool fecharOutrasJanelas(const QWidget* principal) {
    const QWidgetList janelas = QApplication::topLevelWidgets();
    for (QWidget* w : janelas)
        if (w != principal && w->isVisible() && w->windowType() != Qt::Popup && !w->close())
            return false;
    return true;
}

CopiaUnica::CopiaUnica(const Paths& paths) {
    // The lock lives under the machine's own drive C:, not in the shared program folder. A lock
    // that cannot even be created decides nothing.
    const QString caminho = paths.resolve(QStringLiteral("C:\\TVL\\KAVRON.LCK"));
    // QLockFile does not create missing folders, so on a new machine the lock would fail without
    // this.
    QDir().mkpath(QFileInfo(caminho).absolutePath());
    trava_ = std::make_unique<QLockFile>(caminho);
    // Zero turns off expiry by age. With Qt's default of 30 seconds, a second copy could take the
    // lock from a first one that had been running longer. A lock left by a crashed process is
    // still recognised by its process id.
    trava_->setStaleLockTime(0);
    // tryLock(0) does not wait. Only LockFailedError means that another process holds the lock;
    // other errors, such as a missing permission, leave outra_ false and the program starts.
    if (!trava_->tryLock(0) && trava_->error() == QLockFile::LockFailedError) {
        trava_.reset();
        outra_ = true;
    }
}

// Defined here because QLockFile is only forward-declared in the header. Destroying trava_
// releases the lock.
CopiaUnica::~CopiaUnica() = default;

// The app, the process runner and the lock are kept by reference and must outlive the window.
Estoque::Estoque(App& app, ProcessRunner& processos, const CopiaUnica& copia, QWidget* parent)
    : QMainWindow(parent), app_(app), processos_(processos), copia_(copia) {
    setWindowTitle(QStringLiteral("(C)Controle de Estoque"));
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    Label6 = new QLabel(central);
    Label6->setObjectName(QStringLiteral("Label6"));
    QFont grande = Label6->font();
    grande.setPointSize(grande.pointSize() * 2);
    grande.setBold(true);
    Label6->setFont(grande);
    usuario = new QLabel(central);
    usuario->setObjectName(QStringLiteral("usuario"));
    revenda = new QLabel(textoRevenda(app_.item(21)), central);
    revenda->setObjectName(QStringLiteral("revenda"));

    Frame1 = new QFrame(central);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setFrameShape(QFrame::Box);
    Label2 = new QLabel(QStringLiteral("Carregando Financeiro"), Frame1);
    Label2->setObjectName(QStringLiteral("Label2"));
    (new QVBoxLayout(Frame1))->addWidget(Label2, 0, Qt::AlignCenter);
    Frame1->hide();

    Frame2 = new QFrame(central);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    Frame2->setFrameShape(QFrame::Box);
    auto* prompt = new QVBoxLayout(Frame2);
    Label3_0 =
        new QLabel(QStringLiteral("Atenção: o banco de dados precisa ser otimizado, é "
                                  "necessário reiniciar o servidor. Feche todos os trabalhos "
                                  "em aberto e clique em Sim para otimizar agora."),
                   Frame2);
    Label3_0->setObjectName(QStringLiteral("Label3(0)"));
    Label3_0->setWordWrap(true);
    Label3_1 = new QLabel(QStringLiteral("Clique em Não para otimizar mais tarde"), Frame2);
    Label3_1->setObjectName(QStringLiteral("Label3(1)"));
    Command2_0 = new QPushButton(QStringLiteral("&Sim"), Frame2);
    Command2_0->setObjectName(QStringLiteral("Command2(0)"));
    Command2_1 = new QPushButton(QStringLiteral("&Nao"), Frame2);
    Command2_1->setObjectName(QStringLiteral("Command2(1)"));
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(Command2_0);
    botoes->addWidget(Command2_1);
    prompt->addWidget(Label3_0);
    prompt->addWidget(Label3_1);
    prompt->addLayout(botoes);
    Frame2->hide();
    connect(Command2_0, &QPushButton::clicked, this, &Estoque::compactarAgora);
    connect(Command2_1, &QPushButton::clicked, this, &Estoque::compactarDepois);

    layout->addStretch();
    layout->addWidget(Label6, 0, Qt::AlignCenter);
    layout->addWidget(Frame1, 0, Qt::AlignCenter);
    layout->addWidget(Frame2);
    layout->addStretch();
    layout->addWidget(usuario);
    layout->addWidget(revenda);
    setCentralWidget(central);
    statusCarga = new QLabel(this);
    statusCarga->setObjectName(QStringLiteral("statusCarga"));
    statusCarga->setWordWrap(true);
    statusCarga->hide();
    statusBar()->addWidget(statusCarga, 1);
    resize(900, 600);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // About 33 seconds between caption refreshes.
    Timer1->setInterval(32767);
    connect(Timer1, &QTimer::timeout, this, &Estoque::atualizarTitulo);
    Timer2 = new QTimer(this);
    Timer2->setObjectName(QStringLiteral("Timer2"));
    // 65 seconds between automatic loads. The timer is not started here: ativar starts or stops it
    // by the current settings.
    Timer2->setInterval(65000);
    connect(Timer2, &QTimer::timeout, this, &Estoque::tickTimer2);

    menu_ = construirMenu(menuBar(), menuEstoque());
    for (auto it = menu_.itens.cbegin(); it != menu_.itens.cend(); ++it) {
        // The lambda keeps this pointer, not a copy of the entry, so the entries must stay in
        // place as long as their actions can fire.
        const ItemMenu* item = it.value();
        connect(menu_.acao(it.key()), &QAction::triggered, this, [this, item] { executar(*item); });
    }

    // Comes last because it looks up menu actions, fills labels and, through ajustarMenus, reads
    // Frame2.
    carregar();
}

Estoque::~Estoque() = default;

void Estoque::setVisible(bool visible) {
    // A copy that ended at its load never shows its window.
    QMainWindow::setVisible(visible && carregado());
}

void Estoque::carregar() {
    RunState& s = app_.state;

    // A second copy leaves before the audit record and the timer, so its short life leaves no
    // entry in the log.
    if (!carregado()) {
        encerrarPrograma();
        return;
    }

    if (app_.item(112) != QLatin1String("S")) {
        acao(QStringLiteral("&Cadastros|Produtos Simpli&ficados"))->setVisible(false);
        acao(QStringLiteral("&Pesquisa|Produtos Simpli&ficados"))->setVisible(false);
    }
    anotarDesligamento(app_);
    acao(QStringLiteral("&Relatórios|Relatórios &X"))
        ->setVisible(s.setup_linha84 == QLatin1String("S"));
    Label6->setText(app_.item(1));
    usuario->setText(s.nome_operador);

    // The level is the last character of the rights string. An acesso_estoque of 2 overrides it:
    // rights ending in "0" still give level 2.
    s.nivel_operador = valorInteiro(s.direitos_operador_1.right(1));
    if (s.acesso_estoque == 2) s.nivel_operador = 2;
    // Other levels get no call here, so for them both entries keep the visibility the menu was
    // built with.
    if (s.nivel_operador == 2) {
        acao(QStringLiteral("&Diversos|Lançar &Balanço"))->setVisible(true);
        acao(QStringLiteral("&Diversos|M&anutenção|&Reduzir tamanho da estatística"))
            ->setVisible(true);
    }
    const bool compartilhamento = comecaComoCompartilhamento(app_.item(46));
    acao(QStringLiteral("&Relatórios|Si&tuação do Estoque"))->setEnabled(!compartilhamento);
    acao(QStringLiteral("&Diversos|M&anutenção|Compactar/Descompactar &arquivos do movimento|"
                        "&Compactar movimento"))
        ->setEnabled(!compartilhamento);
    // Needs the level set above. No product check has run yet, so the level decides for entries
    // that depend on products.
    ajustarMenus();

    Timer1->start();
    gravar_auditoria(app_, QStringLiteral("ENTROU NO ESTOQUE/FINANCEIRO"));
}

// Works out each governed entry afresh, so an entry comes back by itself once its obstacle is
// gone. For example, an entry with L0, PR and P13 is off for level 0 while products are unknown,
// on once a product exists, and off again if the profile is "13".
void Estoque::ajustarMenus() {
    const RunState& s = app_.state;
    const bool nivel0 = s.nivel_operador == 0;
    const bool perfil13 = s.perfil_operador == QLatin1String("13");
    for (auto it = menu_.itens.cbegin(); it != menu_.itens.cend(); ++it) {
        const unsigned r = it.value()->regras;
        // Entries without these rules are skipped, so an enabled state set elsewhere survives; on
        // a governed entry it would be overwritten.
        if (!(r & (regra::L0 | regra::P13 | regra::PR | regra::PF | regra::CP))) continue;
        // Where products are known they decide ("&Diversos" of a level-0 operator comes back
        // with the first product); until then the level does.
        bool ligado = (r & regra::PR) && produtos_ ? *produtos_ : !((r & regra::L0) && nivel0);
        // An empty optional does not equal false, so an unknown product state switches nothing off
        // here.
        if ((r & regra::PF) && produtos_ == false) ligado = false;
        if ((r & regra::P13) && perfil13) ligado = false;
        // isHidden() tells whether the prompt itself was hidden. isVisible() would also be false
        // while the main window is not on screen.
        if ((r & regra::CP) && !Frame2->isHidden()) ligado = false;
        menu_.acao(it.key())->setEnabled(ligado);
    }
}

// Only updates produtos_; the caller must run ajustarMenus afterwards. After an error the last
// known answer stays.
void Estoque::verificarProdutos() {
    try {
        produtos_ =
            app_.mercado().scalar(QStringLiteral("SELECT 1 FROM PRODUTOS LIMIT 1")).isValid();
    } catch (const DbError&) {
        // The menus stay as they were.
    }
}

Estoque* janelaEstoque(App& app) {
    return qobject_cast<Estoque*>(app.windows().loaded(QStringLiteral("Estoque")));
}

void Estoque::atualizarTitulo() {
    setWindowTitle(tituloEstoque(existemPromocoes(app_.mercado()), cargaAutomaticaLigada(app_)));
}

void Estoque::mostrarTitulo(const QString& texto) {
    if (texto.isEmpty())
        atualizarTitulo();
    else
        setWindowTitle(texto);
    // The callers go on to long work that keeps the event loop busy, so the window is painted now.
    // Leaving out user input keeps clicks and keys waiting, so no menu entry starts in the middle
    // of that work.
    repaint();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void Estoque::verificarDesligamento() {
    if (!horaDeDesligar(app_)) return;
    const QString comando = comandoDesligar(app_);
    // The message below serves both cases: no command is configured, or the command could not be
    // run.
    if (!comando.isEmpty() && executarComando(processos_, comando)) return;
    app_.dialogs().info(QStringLiteral("ESTE COMPUTADOR ESTÁ PROGRAMADO PARA SER DESLIGADO "
                                       "AGORA. SALVE OS TRABALHOS EM ABERTO E DESLIGUE-O."),
                        QStringLiteral("ATENÇÃO"));
}

void Estoque::ativar() {
    // Dialogs and event processing inside the activation can bring control back here, so a nested
    // call returns at once.
    if (!carregado() || emAtivacao_) return;
    emAtivacao_ = true;
    RunState& s = app_.state;
    Ampulheta ampulheta(false);

    // Runs before the hourglass is switched on, because it may show a message that the operator
    // has to answer.
    verificarDesligamento();
    ampulheta.ligar();
    acao(QStringLiteral("E&xportador"))->setVisible(s.itemSim(82));
    acao(QStringLiteral("&Diversos|E&xportar para contabilidade"))
        ->setVisible(app_.item(77) == QLatin1String("S"));
    atualizarTitulo();
    if (cargaAutomaticaLigada(app_))
        Timer2->start();
    else
        Timer2->stop();

    manutencaoDiaria(
        app_, processos_,
        [&] {
            // The hourglass is lifted while the operator answers the date question and put back
            // for the rest of the maintenance.
            ampulheta.desligar();
            const bool confirmada = confirmarData(app_);
            ampulheta.ligar();
            return confirmada;
        },
        [this](const QString& texto) { mostrarTitulo(texto); });

    ampulheta.desligar();
    revenda->setText(textoRevenda(app_.item(21)));
    acao(kBalanco2)->setText(app_.item(28).trimmed().toUpper() == QLatin1String("S")
                                 ? QStringLiteral("Simples Salão/&Depósito")
                                 : QStringLiteral("Simples &Depósito"));
    verificarProdutos();
    s.modo_abertura = 0;
    const bool depositoSalao = s.itemSim(28);
    acao(QStringLiteral("&Diversos|Movimento entre o &Depósito e o Salão"))
        ->setVisible(depositoSalao);
    acao(QStringLiteral("&Relatórios|Do Depósito pa&ra o Salão"))->setVisible(depositoSalao);
    const QString impressora = app_.item(29).trimmed();
    // An empty item leaves the entry as it was. Otherwise the last character decides: "LPT1" hides
    // it, "LPT2" shows it.
    if (!impressora.isEmpty())
        acao(QStringLiteral("&Diversos|Definir a &impressora para gôndola"))
            ->setVisible(!impressora.endsWith(QLatin1Char('1')));
    usuario->setText(s.nome_operador);
    // The prompt is only shown here, not hidden: one left unanswered stays across activations. It
    // must come before ajustarMenus, which disables the CP entries while it is open.
    if (verificarTamanhoBanco(app_)) Frame2->show();
    ajustarMenus();
    emAtivacao_ = false;
}

bool Estoque::event(QEvent* e) {
    // A dialog opened by ativar deactivates the window and sets reativacaoPropria_. When focus
    // returns, during the activation or just after it, this branch clears the flag and skips one
    // run. The next activation finds both flags false and runs ativar.
    if (e->type() == QEvent::WindowActivate) {
        if (emAtivacao_ || reativacaoPropria_)
            reativacaoPropria_ = false;
        else
            ativar();
    } else if (e->type() == QEvent::WindowDeactivate && emAtivacao_) {
        reativacaoPropria_ = true;
    }
    return QMainWindow::event(e);
}

void Estoque::clicar(const QString& caminho) {
    // An unknown path yields a null pointer and nothing happens.
    if (const ItemMenu* item = menu_.itens.value(caminho)) executar(*item);
}

void Estoque::executar(const ItemMenu& item) {
    // The comparison covers the whole caption path with its "&" marks, so a caption changed in the
    // menu table must change here too, or the entry falls through to abrirItem. The accented path
    // uses QStringLiteral because QLatin1String would read its UTF-8 bytes one by one and not
    // match.
    const QString& c = item.caminho;
    if (c == QLatin1String("&Financeiro"))
        financeiro();
    else if (c == QLatin1String("Sa&ir"))
        sair();
    else if (c == QStringLiteral("&Diversos|M&anutenção|Ár&ea de download"))
        areaDownload();
    else if (c == QLatin1String("E&xportador"))
        cargaPdv(false);
    else
        abrirItem(app_, item);
}

void Estoque::mostrarInvent() {
    Ampulheta ampulheta;
    app_.windows().show(QStringLiteral("INVENT"));
}

void Estoque::mostrarPosinvInvent() {
    {
        Ampulheta ampulheta;
        app_.windows().show(QStringLiteral("POSINV"));
    }
    mostrarInvent();
}

void Estoque::financeiro() {
    // Checked before anything else, so that no exit is recorded when there is no finance window to
    // go to.
    if (!app_.windows().has(QStringLiteral("financ"))) {
        emConstrucao(app_);
        return;
    }
    Frame1->show();
    // Painted at once, because opening the finance window holds up the event loop.
    Label2->repaint();
    Ampulheta ampulheta;
    gravar_auditoria(app_, QStringLiteral("SAIU DO ESTOQUE"));
    app_.windows().show(QStringLiteral("financ"));
    // Comes after the finance window is shown, so the program is not left without a window. The
    // unload may destroy this object, so no member may be used after it.
    app_.windows().unload(QStringLiteral("Estoque"));
}

void Estoque::sair() {
    // The exit is recorded only when no window keeps the program going.
    if (!fecharOutrasJanelas(this)) return;
    gravar_auditoria(app_, QStringLiteral("SAIU DO ESTOQUE"));
    encerrarPrograma();
}

void Estoque::areaDownload() {
    // The page opens beside the program, which goes on with the operator's work.
    abrirPaginaWeb(app_.dialogs(), QString::fromLatin1(kEnderecoDownload));
}

void Estoque::cargaPdv(bool automatica) {
    // An empty function means that no load was set. The operator is told, but a timer tick stays
    // silent.
    if (!app_.cargaPdv) {
        if (!automatica) emConstrucao(app_);
        return;
    }
    // The caption says a load runs until the last one running ends, then comes back.
    if (cargasEmCurso_++ == 0) tituloMantido_ = windowTitle();
    // A load can outlast the window, for instance after the switch to finance. QPointer then turns
    // null and the callback does nothing.
    const auto voltarTitulo = [janela = QPointer<Estoque>(this)] {
        if (janela && --janela->cargasEmCurso_ == 0) janela->setWindowTitle(janela->tituloMantido_);
    };
    if (automatica) {
        // The timer's load runs beside the window, which the operator goes on using; what kept
        // it from going through stays in the status bar until one goes through clean.
        setWindowTitle(kEnviando);
        const auto fim = [janela = QPointer<Estoque>(this), voltarTitulo](const QString& problema) {
            if (janela) {
                janela->statusCarga->setText(
                    problema.isEmpty() ? QString()
                                       : QStringLiteral("Carga automática dos PDVs: ") + problema);
                janela->statusCarga->setVisible(!problema.isEmpty());
            }
            voltarTitulo();
        };
        // A refused start does not run the callback, so the count is given back here. A tick
        // during a running load takes it from 1 to 2 and back to 1, and the caption stays until
        // that load ends.
        if (!app_.cargaPdv(true, fim)) voltarTitulo();
        return;
    }
    // This load returns only when it has ended, so the caption must reach the screen first.
    mostrarTitulo(kEnviando);
    Ampulheta ampulheta;
    app_.cargaPdv(false, [voltarTitulo](const QString&) { voltarTitulo(); });
}

void Estoque::tickTimer2() {
    // Item 61 may have changed since the last activation, so it is read again on each tick. Once
    // stopped, the timer waits for ativar to start it.
    if (!app_.state.itemSim(61)) {
        Timer2->stop();
        return;
    }
    cargaPdv(true);
}

void Estoque::compactarAgora() {
    ResultadoCompactacao r;
    {
        // The inner block ends the hourglass before the result message appears.
        Ampulheta ampulheta;
        r = compactarBanco(app_);
    }
    if (r.feita)
        app_.dialogs().info(r.mensagem, QStringLiteral("ATENÇÃO"));
    else
        app_.dialogs().warning(r.mensagem, QStringLiteral("ATENÇÃO"));
    // The prompt closes after a failure too; the size check of a later activation can bring it
    // back.
    compactarDepois();
}

void Estoque::compactarDepois() {
    // Must come before ajustarMenus, which reads whether the prompt is hidden.
    Frame2->hide();
    ajustarMenus();
}

} // namespace kv
