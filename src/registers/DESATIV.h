#pragma once

#include "common/listagem.h"

#include <QStringList>

class QPushButton;

namespace kv {

// "Produto desativados": every product kept in PRODUTOS_INATIVOS, in code order, and the way
// back into the catalogue for the rows the operator selects.
class DESATIV : public Listagem {
    Q_OBJECT
public:
    DESATIV(App& app, ProcessRunner& processos, QWidget* parent = nullptr);

    // The fill; an empty table says so.
    void relendo() override;
    // A double click opens nothing here.
    void alterar() override {}
    // "&Ativar este produto": the selected block's rows, or the active row when no block is
    // selected, back into PRODUTOS after the question.
    void ativar();

    // The rows "&Ativar" works on: the selected block's, else the active row; none on an empty
    // list.
    QList<int> linhasEscolhidas() const;

    QPushButton* Command1[3] = {};

protected:
    Consulta consulta() override;
    std::optional<QStringList> linha(const QSqlQuery& registro) override;

private:
    // Takes off the list the rows brought back and every row of the codes no longer inactive.
    void retirarDaLista(const QList<int>& trazidas, const QStringList& semInativos);
};

} // namespace kv
