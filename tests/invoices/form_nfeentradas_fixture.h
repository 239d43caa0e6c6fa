#pragma once

#include "invoices/Form_NfeEntradas.h"
#include "invoices/grade_simplificada.h"
#include "invoices/lancamento_teste.h"
#include "invoices/notas_fixture.h"
#include "platform/grid.h"
#include "registers/cprodut.h"
#include "support/etiquetas_registradas.h"

#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

namespace kv::test {

// The products and suppliers the simplified window's tests type invoices of.
inline const QString kArroz = comDigito(QStringLiteral("000000000123"));  // stock 10 at 2.00
inline const QString kFeijao = comDigito(QStringLiteral("000000000456")); // no stock
inline const QString kCnpjAtacado = QStringLiteral("12.345.678/0001-95");

// The invoice tests' store with two products, three suppliers and the new-product register,
// and the steps of typing a simplified invoice.
class FormNfeEntradasTest : public NotasFixture {
protected:
    void SetUp() override {
        NotasFixture::SetUp();
        if (HasFatalFailure()) return;
        // The stock window set the level from the operator's rights; this one posts invoices.
        app().state.nivel_operador = 2;
        app().state.unidades_validas = {QStringLiteral("UN")};
        if (!app().windows().has(QStringLiteral("cprodut")))
            app().windows().add(QStringLiteral("cprodut"), [this] {
                // Outlives every store: the register keeps a reference.
                static EtiquetasRegistradas etiquetas;
                return new cprodut(app(), etiquetas);
            });
        const QString produto = QStringLiteral(
            "INSERT INTO PRODUTOS (COD_PRODUTO, DIGITO, DESCRICAO, GRUPO, UNIDADE, ESTOQUEATUAL, "
            "SALAO, DEPOSITO, PRECOCOMPRA, PRECOVENDA, METODO, ETIQUETAS, IMPRESSO, "
            "PROMOCAOATIVA) VALUES (?, ?, ?, 'MERCEARIA', 'UN', ?, 0, ?, ?, ?, 0, 0, 0, 0)");
        db().exec(produto, {kArroz.left(12), kArroz.right(1), QStringLiteral("ARROZ 5KG"), 10.0,
                            10.0, Money::fromReais(2).toDb(), Money::fromReais(3).toDb()});
        db().exec(produto, {kFeijao.left(12), kFeijao.right(1), QStringLiteral("FEIJAO 1KG"), 0.0,
                            0.0, Money().toDb(), Money::fromReais(8).toDb()});
        db().exec(QStringLiteral("INSERT INTO GRUPOS (CODIGO, DESCRICAO) VALUES (1, 'MERCEARIA')"));
        const QString fornecedor = QStringLiteral(
            "INSERT INTO FORNECEDORES (CODIGO, RAZAOSOC, FANTASIA, CGC) VALUES (?, ?, ?, ?)");
        db().exec(fornecedor, {1, QStringLiteral("Atacado Central Ltda"), QStringLiteral("CENTRAL"),
                               kCnpjAtacado});
        db().exec(fornecedor, {2, QStringLiteral("50%_OFF DISTRIBUIDORA"), QStringLiteral("OFF"),
                               QStringLiteral("22.222.222/0001-22")});
        db().exec(fornecedor, {3, QStringLiteral("500 DISTRIBUIDORA"), QStringLiteral("ATACADAO"),
                               QStringLiteral("33.333.333/0001-33")});
    }
    void TearDown() override {
        // A window left with an invoice on screen would ask before it closes.
        if (auto* w = janela<Form_NfeEntradas>(QStringLiteral("Form_NfeEntradas")))
            w->grid_itens->cells().setMaxRows(0);
        for (const char* nome : {"Form_NfeEntradas", "cprodut"})
            app().windows().unload(QString::fromLatin1(nome));
        NotasFixture::TearDown();
    }

    ScriptedDialogs& dialogos() { return store.dialogs(); }

    // The window from the stock window's menu, "&Novo" clicked.
    Form_NfeEntradas* abrir() {
        menu(QStringLiteral("&Diversos|Nota de Entrada Di&gitada (simplificada)"));
        auto* w = janela<Form_NfeEntradas>(QStringLiteral("Form_NfeEntradas"));
        if (w) w->Command1[0]->click();
        return w;
    }

    // The supplier "Atacado Central Ltda" searched and picked, and the header typed.
    static void cabecalho(Form_NfeEntradas* w, const QString& numero, const QString& total) {
        w->Text2->setText(QStringLiteral("atacado"));
        w->gridF_DblClick(1);
        w->Text5[0]->setText(numero);
        w->Text5[1]->setText(QStringLiteral("1"));
        w->Text5[2]->setText(QStringLiteral("05/03/2026"));
        w->Text5[3]->setText(total);
    }

    // The operator's typing into a cell, then the move to the next cell.
    static void digitar(Form_NfeEntradas* w, int linha, int col, const QString& texto,
                        int proxima) {
        w->grid_itens->setActiveCell(linha, col);
        w->grid_itens->setText(linha, col, texto);
        w->grid_itens->setActiveCell(linha, proxima);
    }

    // One item typed cell by cell: code, units per package, packages, package price, "% L".
    static void item(Form_NfeEntradas* w, int linha, const QString& codigo, const QString& undEmb,
                     const QString& qtd, const QString& valorEmb, const QString& percentual) {
        namespace c = col_simples;
        digitar(w, linha, c::Codigo, codigo, c::UndEmb);
        digitar(w, linha, c::UndEmb, undEmb, c::Qtd);
        digitar(w, linha, c::Qtd, qtd, c::ValorEmb);
        digitar(w, linha, c::ValorEmb, valorEmb, c::PercLucro);
        digitar(w, linha, c::PercLucro, percentual, c::PVenda);
        w->grid_itens->setActiveCell(linha, c::Descricao);
    }
};

} // namespace kv::test
