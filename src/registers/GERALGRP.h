#pragma once

#include "common/listagem.h"

#include <QHash>
#include <QVariant>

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
    Consulta consulta() override;
    std::optional<QStringList> linha(const QSqlQuery& registro) override;

private:
    // Each listed group's PERCENTUALLUCRO as read and the text its cell showed, by the group's
    // code and description (older stores repeat codes): a cell left as shown is not written.
    struct Lido {
        QVariant lucro;
        QString mostrado;
    };
    QHash<QPair<qint64, QString>, Lido> lidos_;
};

} // namespace kv
