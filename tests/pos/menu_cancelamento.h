#pragma once

#include "pos/janelas_pos.h"
#include "startup/loja_janelas.h"
#include "stock/menu_estoque.h"

#include <QString>

namespace kv::test {

// Which point of sale the store runs, as items 38, 41 and 43 choose the cancellation window.
enum class PdvCancelamento { Yanco, Policaix, Suite };

// A new store whose stock window's menu opens the coupon cancellation of the chosen point of
// sale: the item of that kind "S", the other two blank, the point-of-sale windows registered.
class MenuCancelamento : public LojaJanelas {
protected:
    static constexpr char kCaminho[] = "&Diversos|Cancelar &venda pelo cupom";

    explicit MenuCancelamento(PdvCancelamento pdv) : pdv_(pdv) {}

    void SetUp() override {
        LojaJanelas::SetUp();
        app().state.nivel_operador = 2;
        item(38, pdv_ == PdvCancelamento::Yanco ? QStringLiteral("S") : QString());
        item(41, pdv_ == PdvCancelamento::Policaix ? QStringLiteral("S") : QString());
        item(43, pdv_ == PdvCancelamento::Suite ? QStringLiteral("S") : QString());
        registrarJanelasPos(app(), processos);
        menu.montar(store, processos);
    }
    void TearDown() override { menu.fechar({nomeJanela()}); }

    // The window the menu entry opened, shown and active.
    template <class W> W* abrir() {
        return menu.abrir<W>(QString::fromUtf8(kCaminho), QString::fromLatin1(nomeJanela()));
    }

    const char* nomeJanela() const {
        switch (pdv_) {
        case PdvCancelamento::Yanco:
            return "CCUPYANC";
        case PdvCancelamento::Policaix:
            return "CANCCUP";
        case PdvCancelamento::Suite:
            break;
        }
        return "TVLCCUP";
    }

    MenuEstoque menu;

private:
    PdvCancelamento pdv_;
};

} // namespace kv::test
