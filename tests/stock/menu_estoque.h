#pragma once

#include "platform/process.h"
#include "startup/Estoque.h"
#include "startup/app.h"
#include "startup/audit.h"
#include "startup/manutencao_diaria.h"
#include "stock/janelas_estoque.h"
#include "support/auditoria_teste.h"
#include "support/test_store.h"

#include <QCoreApplication>
#include <QFile>
#include <QTest>
#include <gtest/gtest.h>
#include <initializer_list>
#include <memory>

namespace kv::test {

// The stock windows as the operator reaches them, from the stock window's menu: the windows
// registered, a stand-in for the stock window that counts how often a closing window shows it,
// and the month's audit file emptied so that a test reads only what the window wrote.
class MenuEstoque {
public:
    void montar(TestStore& store, ProcessRunner& processos) {
        app_ = &store.app();
        ASSERT_TRUE(gravarInventDad(*app_, store.clock().today()));
        registrarJanelasEstoque(*app_, processos);
        app_->windows().add("Estoque", [this] { return new JanelaContada(estoqueMostrado); });
        copia_ = std::make_unique<CopiaUnica>(app_->paths());
        menu_ = std::make_unique<Estoque>(*app_, processos, *copia_);
        QFile::remove(store.data(nomeArquivoAuditoria(store.clock().today())));
    }

    // The window the menu entry opened, shown and active.
    template <class W> W* abrir(const QString& caminho, const QString& nome) {
        menu_->clicar(caminho);
        W* w = qobject_cast<W*>(app_->windows().loaded(nome));
        EXPECT_NE(w, nullptr);
        if (w) {
            EXPECT_TRUE(w->isVisible());
            EXPECT_TRUE(QTest::qWaitForWindowActive(w));
        }
        return w;
    }

    void clicar(const QString& caminho) { menu_->clicar(caminho); }
    Estoque& estoque() { return *menu_; }

    // Unloads the windows and the stock window, and lets them go.
    void fechar(std::initializer_list<const char*> nomes) {
        for (const char* nome : nomes)
            app_->windows().unload(QString::fromLatin1(nome));
        app_->windows().unload(QStringLiteral("Estoque"));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    int estoqueMostrado = 0;

private:
    App* app_ = nullptr;
    std::unique_ptr<CopiaUnica> copia_;
    std::unique_ptr<Estoque> menu_;
};

} // namespace kv::test
