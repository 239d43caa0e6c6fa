#pragma once

#include "common/recording_runner.h"
#include "finance/bancos.h"
#include "finance/janelas_financeiro.h"
#include "platform/db.h"
#include "setup/loja.h"
#include "startup/Estoque.h"
#include "startup/financ.h"
#include "support/auditoria_teste.h"
#include "support/test_store.h"

#include <QCoreApplication>
#include <QSqlQuery>
#include <gtest/gtest.h>
#include <memory>

namespace kv::test {

// A new store (no demo data) with its main, finance and customer databases open, the finance
// windows registered, and the finance and stock windows whose menus open them. The registry's
// "financ" and "Estoque" are stand-ins that count how often they are shown again.
class FinanceiroFixture : public ::testing::Test {
protected:
    void SetUp() override {
        QString erro;
        ASSERT_TRUE(store.abrirLoja(&erro)) << erro.toStdString();
        ASSERT_TRUE(abrirBancosFinanceiro(app()));
        RunState& s = app().state;
        s.codigo_operador = s.nome_operador = QStringLiteral("GERENTE");
        s.direitos_operador_2 = QStringLiteral("11111111");
        s.nivel_operador = 2;
        s.itens_configuracao = QStringList(150, QString());
        s.itens_configuracao[0] = QStringLiteral("MERCADO DO TESTE");
        registrarJanelasFinanceiro(app(), processos);
        app().windows().add(QStringLiteral("Estoque"),
                            [this] { return new JanelaContada(estoqueMostrado); });
        app().windows().add(QStringLiteral("financ"),
                            [this] { return new JanelaContada(financMostrado); });
        copia_ = std::make_unique<CopiaUnica>(app().paths());
        estoque_ = std::make_unique<Estoque>(app(), processos, *copia_);
        financ_ = std::make_unique<financ>(app());
        auditoriaAntes_ = textosAuditoria(store).size();
    }

    void TearDown() override {
        for (const char* nome : {"Form_plano_Contas", "Form_forma_pagamentos", "Form_contas_pagar",
                                 "Estoque", "financ", "aguarde"})
            app().windows().unload(QString::fromLatin1(nome));
        estoque_.reset();
        financ_.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    App& app() { return store.app(); }
    Database& fin() { return app().financeiro(); }
    Database& mercado() { return app().mercado(); }
    ScriptedDialogs& dialogos() { return store.dialogs(); }

    // A menu entry of the finance window, clicked (the finance window's level rules applied as
    // it set them when it loaded).
    void menuFinanceiro(const QString& caminho) { financ_->clicar(caminho); }
    // A menu entry of the stock window, clicked.
    void menuEstoque(const QString& caminho) { estoque_->clicar(caminho); }

    template <class W> W* janela(const QString& nome) {
        return qobject_cast<W*>(app().windows().loaded(nome));
    }

    qint64 contar(Database& db, const QString& sql, const QVariantList& params = {}) {
        return db.scalar(sql, params).toLongLong();
    }

    // The action texts the month's audit file gained since the set-up, in order.
    QStringList auditoria() { return textosAuditoria(store).mid(auditoriaAntes_); }

    TestStore store;
    RecordingRunner processos;
    int estoqueMostrado = 0;
    int financMostrado = 0;

private:
    qsizetype auditoriaAntes_ = 0;
    std::unique_ptr<CopiaUnica> copia_;
    std::unique_ptr<Estoque> estoque_;
    std::unique_ptr<financ> financ_;
};

} // namespace kv::test
