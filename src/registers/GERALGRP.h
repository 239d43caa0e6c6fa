#pragma once

#include "common/listagem.h"

#include <QVariant>

#include <vector>

class QPushButton;

namespace kv {

// "Listagem Geral de Grupos": every group by code, its profit percentage typed in the grid and
// written for all groups at once by "&Gravar".
class GERALGRP : public Listagem {
    Q_OBJECT
public:
    explicit GERALGRP(App& app, ProcessRunner& processos, QWidget* parent = nullptr);

    // Only gives the grid the focus: nothing returns here to rebuild it.
    void reconstruirListagem() override;
    // "&Gravar": every row's percentage, then "Gravado." and the window closes.
    void gravar();

    QPushButton* Command1[4] = {};

protected:
    void relendo() override;
    Consulta consulta() override;
    std::optional<QStringList> linha(const QSqlQuery& registro) override;

private:
    // Each grid row's PERCENTUALLUCRO as read and the text its cell showed, in the grid's row
    // order (a sort moves them with their rows): older stores repeat a code, even with its
    // description, so only the row tells which group was read. A cell left as shown is not
    // written.
    struct Lido {
        QVariant lucro;
        QString mostrado;
    };
    std::vector<Lido> lidos_;
};

} // namespace kv
