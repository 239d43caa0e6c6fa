/*
 * Holds the run's shared services: the constructor takes over the paths, dialogs and clock, while
 * the printers, the text device and the reports are made on first use.
 */
#include "startup/app.h"

namespace kv {

App::App(Paths paths, std::unique_ptr<Dialogs> dialogs, std::unique_ptr<Clock> clock)
    : paths_(std::move(paths)), dialogs_(std::move(dialogs)), clock_(std::move(clock)) {}

App::~App() = default;

Impressoras& App::impressoras() {
    if (!impressoras_) impressoras_ = std::make_unique<Impressoras>();
    return *impressoras_;
}

ImpressoraTexto& App::impressora() {
    if (!impressora_)
        impressora_ = std::make_unique<ImpressoraQt>(
            impressoras(), QString(), paginaEtiqueta(),
            [this](const QString& titulo, const std::function<bool(QPrinter&)>& pintar) {
                dialogs().preview(titulo, pintar);
            });
    return *impressora_;
}

Relatorios& App::relatorios() {
    if (!relatorios_) relatorios_ = std::make_unique<RelatoriosQt>(impressoras());
    return *relatorios_;
}

void App::usarRelatorios(std::unique_ptr<Relatorios> relatorios) {
    // Destroys the former target. Passing null makes the next relatorios() build the default
    // again.
    relatorios_ = std::move(relatorios);
}

void App::usarImpressoras(std::unique_ptr<Impressoras> impressoras) {
    impressoras_ = std::move(impressoras);
}

void App::usarImpressora(std::unique_ptr<ImpressoraTexto> impressora) {
    impressora_ = std::move(impressora);
}

} // namespace kv
