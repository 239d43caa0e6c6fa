#pragma once

#include "common/listagem.h"
#include "registers/promocoes.h"

#include <vector>

class QPushButton;

namespace kv {

// "Listagem Geral de Produtos em Promoção": every product whose promotion is on, with its cost,
// promotional and normal prices and their margins over the cost; ends them all at once.
class LSTPROM : public Listagem {
    Q_OBJECT
public:
    LSTPROM(App& app, ProcessRunner& processos, QWidget* parent = nullptr);

    // The fill (`ACIONA_LEITURA`): an empty list disables the grid and both action buttons.
    void relendo() override;
    // The product record of the active row; the list is read again once it closes.
    void alterar() override;
    // "&Retirar todos os produtos da promoção".
    void retirar();

    QPushButton* Command2;

protected:
    Consulta consulta() override;
    std::optional<QStringList> linha(const QSqlQuery& registro) override;

private:
    // The promotions as read, which the bulk end checks are still stored.
    std::vector<PromocaoListada> listadas_;
};

} // namespace kv
