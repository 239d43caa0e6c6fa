#pragma once

#include "common/recording_runner.h"
#include "invoices/janelas_notas.h"
#include "invoices/lancamento.h"
#include "platform/db.h"
#include "setup/loja.h"
#include "startup/Estoque.h"
#include "support/auditoria_teste.h"
#include "support/banco_teste.h"
#include "support/scripted_dialogs.h"
#include "support/test_store.h"

#include <QCoreApplication>
#include <QSqlQuery>
#include <gtest/gtest.h>
#include <memory>

namespace kv::test {

// A new store (no demo catalogue) with its main database open, the invoice windows registered
// and the stock window whose menu opens them; the stock window of the registry is a stand-in
// that counts how often it is shown again.
class NotasFixture : public ::testing::Test {
protected:
    void SetUp() override {
        QString erro;
        ASSERT_TRUE(store.abrirLoja(&erro)) << erro.toStdString();
        store.entrarComoGerente();
        RunState& s = app().state;
        // The stock window takes the level from the rights' last digit when it loads.
        s.direitos_operador_1 = QStringLiteral("1112");
        s.itens_configuracao[0] = QStringLiteral("MERCADO DO TESTE");
        registrarJanelasNotas(app(), processos_);
        app().windows().add(QStringLiteral("Estoque"),
                            [this] { return new JanelaContada(estoqueMostrado); });
        copia_ = std::make_unique<CopiaUnica>(app().paths());
        estoque_ = std::make_unique<Estoque>(app(), processos_, *copia_);
        // The stock window records its opening.
        auditoriaAntes_ = textosAuditoria(store).size();
    }

    void TearDown() override {
        estoque_.reset();
        for (const char* nome : {"aliq", "REAJALIQ", "Estoque", "aguarde"})
            app().windows().unload(QString::fromLatin1(nome));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    App& app() { return store.app(); }
    Database& db() { return app().mercado(); }

    // The stock window's menu entry, clicked; the stock window stand-in is hidden first, so
    // that showing it again counts.
    void menu(const QString& caminho) {
        if (QWidget* e = app().windows().loaded(QStringLiteral("Estoque"))) e->hide();
        estoque_->clicar(caminho);
    }
    template <class W> W* janela(const QString& nome) {
        return qobject_cast<W*>(app().windows().loaded(nome));
    }

    // The supplier an invoice is posted for: posting refuses one whose supplier is not
    // registered.
    void cadastrarFornecedor(qint64 codigo, const QString& cnpj, const QString& fantasia) {
        db().exec(QStringLiteral("INSERT INTO FORNECEDORES (CODIGO, RAZAOSOC, FANTASIA, CGC) "
                                 "VALUES (?, ?, ?, ?)"),
                  {codigo, fantasia + QStringLiteral(" LTDA"), fantasia, cnpj});
    }

    int contar(const QString& sql, const QVariantList& params = {}) {
        return db().scalar(sql, params).toInt();
    }

    // The action texts this month's audit file gained since the stock window opened, in order.
    QStringList auditoria() { return textosAuditoria(store).mid(auditoriaAntes_); }

    // Makes the commit of a transaction that ran `evento` ("INSERT", "DELETE") on `tabela` fail
    // (recusarNoCommit); fimRecusaNoCommit() ends it.
    void recusarNoCommit(const QString& tabela, const QString& evento) {
        test::recusarNoCommit(db(), tabela, evento);
    }
    void fimRecusaNoCommit() { permitirCommit(db()); }

    TestStore store;
    int estoqueMostrado = 0;
    // The outside programs the windows started.
    RecordingRunner processos_;

private:
    qsizetype auditoriaAntes_ = 0;
    std::unique_ptr<CopiaUnica> copia_;
    std::unique_ptr<Estoque> estoque_;
};

// Takes out of the dialogs shown the question of the sale prices a posting changes, for the
// tests whose subject is elsewhere; true when it was asked.
inline bool tirarPerguntaPrecos(ScriptedDialogs& dialogos) {
    const auto antes = dialogos.messages.size();
    dialogos.messages.removeIf([](const ScriptedDialogs::Message& m) {
        return m.text.startsWith(
            QString::fromUtf8(kPrecosAlterados).section(QLatin1Char('%'), 0, 0));
    });
    return dialogos.messages.size() != antes;
}

} // namespace kv::test
