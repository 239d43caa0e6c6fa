/*
 * Gives the product register tests a fresh store, an operator with rights set, seeded tables and a
 * real stock menu from which the window is opened. SetUp opens the store first, since the state,
 * the database and the window registry are all reached through it, then fills settings and rows,
 * and builds the menu last. Tests open the window with abrir, fetch it again with janela, and act
 * on its boxes through focus events and key clicks. TearDown unloads the windows before the menu
 * goes.
 */
#pragma once

#include "common/recording_runner.h"
#include "platform/db.h"
#include "platform/grid.h"
#include "registers/Form_Produtos.h"
#include "registers/janelas_registros.h"
#include "setup/loja.h"
#include "startup/Estoque.h"
#include "startup/app.h"
#include "startup/manutencao_diaria.h"
#include "support/auditoria_teste.h"
#include "support/etiquetas_registradas.h"
#include "support/test_store.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace kv::test {

// The simplified product register as the operator reaches it from the stock window's menu, over
// a new store with two suppliers, two groups, two seasons and three products.
class FormProdutosFixture : public ::testing::Test {
protected:
    // Both entries have the same caption and open the same window, so the menu before the bar is
    // what tells them apart.
    static constexpr const char* kCadastro = "&Cadastros|Produtos Simpli&ficados";
    static constexpr const char* kPesquisa = "&Pesquisa|Produtos Simpli&ficados";

    void SetUp() override {
        QString erro;
        ASSERT_TRUE(store.abrirLoja(&erro)) << erro.toStdString();
        RunState& s = app().state;
        s.codigo_operador = s.nome_operador = QStringLiteral("1<TESTE>11111111");
        s.id_operador = 1;
        s.direitos_operador_1 = QStringLiteral("1111");
        s.direitos_operador_2 = QStringLiteral("1111");
        s.perfil_operador = QStringLiteral("11");
        s.nivel_operador = 2;
        s.acesso_estoque = 2; // the stock window keeps the operator at level 2
        // The list needs its full length before item() is called, because item() assigns to an
        // existing position and does not grow it.
        s.itens_configuracao = QStringList(150, QString());
        item(1, QStringLiteral("MERCADO DO TESTE"));
        item(64, QStringLiteral("3"));
        item(104, QStringLiteral("S"));
        item(112, QStringLiteral("S"));
        ASSERT_TRUE(gravarInventDad(app(), store.clock().today()));

        // Code order and name order differ on purpose of the data: ZETA is 1 and ALFA is 2, so a
        // list sorted by code is distinguishable from one sorted by name.
        db().exec(
            QStringLiteral("INSERT INTO FORNECEDORES (CODIGO, RAZAOSOC, FANTASIA) VALUES "
                           "(1, 'ZETA LTDA', 'ZETA DIST'), (2, 'ALFA SA', 'Alfa Alimentos')"));
        db().exec(QStringLiteral("INSERT INTO GRUPOS (CODIGO, DESCRICAO) VALUES "
                                 "(1, 'MERCEARIA'), (2, 'BEBIDAS')"));
        db().exec(QStringLiteral("INSERT INTO SAZONALIDADE (SEQUENCIA, DESCRICAO_DA_SAZONALIDADE) "
                                 "VALUES (1, 'Natal '), (2, 'PASCOA')"));
        produto(QStringLiteral("000000000001"), QStringLiteral("ARROZ TIPO 1"));
        produto(QStringLiteral("000000000002"), QStringLiteral("FEIJAO PRETO"));
        // Code 3 is left free between the products. The apostrophe in the description is harmless
        // to the SQL because produto() binds it as a parameter.
        produto(QStringLiteral("000000000004"), QStringLiteral("CAFE D'OURO"));

        registrarJanelasRegistros(app(), processos, etiquetas);
        // A plain widget is registered under the stock window's name, and the counter tells a test
        // how many times the factory ran. The lambda holds this, so it must not run after the
        // fixture is gone.
        app().windows().add(QStringLiteral("Estoque"), [this] {
            auto* w = new QWidget;
            w->setObjectName(QStringLiteral("EstoqueFalso"));
            ++estoqueCriado;
            return w;
        });
        // The menu is given a reference to copia_, so copia_ has to exist first.
        copia_ = std::make_unique<CopiaUnica>(app().paths());
        menu_ = std::make_unique<Estoque>(app(), processos, *copia_);
    }

    void TearDown() override {
        app().windows().unload(QStringLiteral("Form_Produtos"));
        app().windows().unload(QStringLiteral("Estoque"));
        menu_.reset();
        // No event loop runs between tests, so deletions still queued by deleteLater are carried
        // out here, while the store is still alive.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    App& app() { return store.app(); }
    Database& db() { return app().mercado(); }
    // Settings are numbered from 1: item(64, ...) writes index 63. With the 150 entries made in
    // SetUp, n may run from 1 to 150.
    void item(int n, const QString& valor) { app().state.itens_configuracao[n - 1] = valor; }

    // Only code and description vary; each product costs 80000, sells at 100000 and has 3 in
    // stock, figures that tests compare against.
    void produto(const QString& codigo, const QString& descricao) {
        db().exec(QStringLiteral("INSERT INTO PRODUTOS (COD_PRODUTO, DIGITO, DESCRICAO, UNIDADE, "
                                 "PRECOCOMPRA, PRECOVENDA, ESTOQUEATUAL) "
                                 "VALUES (?, '0', ?, 'UN', 80000, 100000, 3)"),
                  {codigo, descricao});
    }
    // A null or non-numeric result also comes back as 0.
    int contar(const QString& sql, const QVariantList& params = {}) {
        return db().scalar(sql, params).toInt();
    }

    // The window the menu entry opened, shown.
    Form_Produtos* abrir(const char* caminho) {
        menu_->clicar(QString::fromUtf8(caminho));
        auto* w = app().windows().get<Form_Produtos>(QStringLiteral("Form_Produtos"));
        // A fatal assertion cannot be used in a function that returns a value, so a missing window
        // is recorded as a failure and null is returned for the caller to check.
        EXPECT_NE(w, nullptr);
        if (w) {
            EXPECT_TRUE(w->isVisible());
        }
        return w;
    }
    // Opens nothing, unlike abrir: the result is null unless a Form_Produtos is already loaded.
    Form_Produtos* janela() {
        return qobject_cast<Form_Produtos*>(
            app().windows().loaded(QStringLiteral("Form_Produtos")));
    }

    // The focus arriving in and leaving a box as Tab moves it; offscreen focus changes are not
    // reliable, so the events go to the box directly.
    static void entrar(QWidget* w) {
        QFocusEvent e(QEvent::FocusIn, Qt::TabFocusReason);
        // sendEvent delivers at once, so the event can live on the stack and the box's handlers
        // have finished on return.
        QCoreApplication::sendEvent(w, &e);
    }
    static void sair(QWidget* w) {
        QFocusEvent e(QEvent::FocusOut, Qt::TabFocusReason);
        QCoreApplication::sendEvent(w, &e);
    }
    // Types into a box and leaves it.
    void digitar(int caixa, const QString& texto) {
        // The window must already be loaded. Focus enters before the text changes and leaves after
        // the last key, so code tied to either event runs in the order an operator would cause.
        QLineEdit* t = janela()->Text1[caixa];
        entrar(t);
        t->clear();
        QTest::keyClicks(t, texto);
        sair(t);
    }

    static QColor fundo(QWidget* w) { return w->palette().color(QPalette::Base); }

    // Before the store: the windows that use them go with it.
    EtiquetasRegistradas etiquetas;
    RecordingRunner processos;
    TestStore store;
    // Members are destroyed in reverse order, so the menu goes before the copia_ it refers to, and
    // both go before the store.
    std::unique_ptr<CopiaUnica> copia_;
    std::unique_ptr<Estoque> menu_;
    int estoqueCriado = 0;
};

} // namespace kv::test
