#pragma once

#include "platform/ampulheta.h"

#include <QWidget>

class QGroupBox;

namespace kv {

class App;

// The shared progress window: a small box with the frame "Aguarde..." holding the yellow bar
// Shape1, whose width (2,000 twips at full length) its callers grow row by row.
class aguarde : public QWidget {
    Q_OBJECT
public:
    explicit aguarde(QWidget* parent = nullptr);

    // The bar's width in twips.
    double larguraBarra() const { return largura_; }
    void setLarguraBarra(double twips);

private:
    QGroupBox* Frame1;
    QWidget* Shape1;
    double largura_ = 0;
};

// The window "aguarde" of the registry, registered on first use.
aguarde& janelaAguarde(App& app);

// The progress window as every long job uses it: shown with the bar at 15 twips and the step
// `passo_progresso` = (2000 + 15) / rows; each processed row adds the step to a running width;
// hidden again when the job ends. A job of no rows leaves the step as it was.
class Progresso {
public:
    Progresso(App& app, qint64 linhas);
    ~Progresso();
    Progresso(const Progresso&) = delete;
    Progresso& operator=(const Progresso&) = delete;

    void avancar();

private:
    App& app_;
    aguarde& janela_;
    double largura_ = 0;
};

} // namespace kv
