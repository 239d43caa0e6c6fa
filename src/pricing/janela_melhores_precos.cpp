/*
 * Gives the best-price windows their life cycle: showing runs Form_Activate, and both ways out,
 * sair and the close button, unload the window from the registry by nome_. Messages hold emDialogo
 * while open, so that closing them does not run Form_Activate.
 */
#include "pricing/janela_melhores_precos.h"

#include "platform/db.h"
#include "platform/dialogs.h"
#include "platform/window_registry.h"
#include "startup/app.h"

#include <QCloseEvent>
#include <QShowEvent>

namespace kv {

JanelaMelhoresPrecos::JanelaMelhoresPrecos(App& app, ProcessRunner& processos, const QString& nome,
                                           QWidget* parent)
    : QWidget(parent), app_(app), processos_(processos), nome_(nome),
      retorno_(new RetornoJanela(*this, [this] { Form_Activate(); })) {
    setObjectName(nome);
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
}

void JanelaMelhoresPrecos::sair() {
    WindowRegistry& janelas = app_.windows();
    // A second or late call that finds another window, or none, under the name does nothing.
    if (janelas.loaded(nome_) != this) return;
    janelas.show(QStringLiteral("Estoque"));
    janelas.unload(nome_);
}

void JanelaMelhoresPrecos::aviso(const QString& texto) {
    const auto guarda = emDialogo();
    app_.dialogs().message({texto,
                            QString::fromLatin1(kTituloPellaro),
                            Dialogs::Icon::Warning,
                            Dialogs::Buttons::Ok,
                            {}});
}

void JanelaMelhoresPrecos::erro(const DbError& e) {
    const auto guarda = emDialogo();
    app_.dialogs().critical(QStringLiteral("Ocorreu o erro: ") + e.message(),
                            QString::fromLatin1(kTituloPellaro));
}

void JanelaMelhoresPrecos::showEvent(QShowEvent* evento) {
    QWidget::showEvent(evento);
    // Spontaneous shows come from the window system, as when a minimized window is restored, and
    // do not count.
    if (!evento->spontaneous()) Form_Activate();
}

void JanelaMelhoresPrecos::closeEvent(QCloseEvent* evento) {
    evento->accept();
    app_.windows().unload(nome_);
}

} // namespace kv
