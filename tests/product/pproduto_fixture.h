#pragma once

#include "common/recording_runner.h"
#include "platform/db.h"
#include "platform/grid.h"
#include "product/janelas_produto.h"
#include "product/pproduto.h"
#include "registers/cprodut.h"
#include "setup/loja.h"
#include "support/etiquetas_registradas.h"
#include "support/linhas_teste.h"
#include "support/test_store.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSqlQuery>
#include <QTest>
#include <gtest/gtest.h>

namespace kv::test {

// A product of the demo catalogue.
struct Produto {
    QString codigo;
    QString digito;
    QString descricao;
    QString fornecedor;
    QString grupo;
    // The code as grids show it, with its check digit.
    QString celula() const { return codigo + digito; }
};

// The product record over a small demo store, with the run state start-up leaves for the
// first operator.
class PprodutoFixture : public ::testing::Test {
protected:
    void SetUp() override {
        OpcoesLoja opcoes;
        opcoes.demo = true;
        opcoes.produtos = 60;
        opcoes.hoje = QDate(2026, 3, 10);
        opcoes.nomeLoja = QStringLiteral("LOJA TESTE");
        QString erro;
        ASSERT_TRUE(store.abrirLoja(opcoes, &erro)) << erro.toStdString();
        store.entrarComoGerente();
        ASSERT_TRUE(store.carregarConfiguracao());
        RunState& s = app().state;
        s.unidades_validas = {"UN", "KG", "UK", "LT", "LAT", "CX", "FD", "SC", "SAC", "AMR", "M."};
        s.tamanho_max_codigo = 20;
        registrarJanelasProduto(app(), processos_, etiquetas_);
        app().windows().add(QStringLiteral("cprodut"),
                            [this] { return new cprodut(app(), etiquetas_); });
        app().windows().add(QStringLiteral("Estoque"), [] { return new QWidget; });
    }

    void TearDown() override {
        for (const char* nome : {"pproduto", "cprodut", "Estoque", "qtdMprd", "GERALPRD"})
            app().windows().unload(QString::fromLatin1(nome));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    App& app() { return store.app(); }
    Database& db() { return app().mercado(); }
    void item(int n, const QString& valor) { app().state.itens_configuracao[n - 1] = valor; }

    // The record as the stock window's menu opens it.
    pproduto* abrir() {
        app().state.modo_pesquisa = 1;
        app().state.modo_abertura = 0;
        app().windows().show(QStringLiteral("pproduto"));
        auto* w = janela();
        EXPECT_TRUE(QTest::qWaitForWindowActive(w));
        return w;
    }
    pproduto* janela() { return app().windows().get<pproduto>(QStringLiteral("pproduto")); }
    template <class T> T* filho(const QString& nome) {
        T* c = janela()->findChild<T*>(nome);
        EXPECT_NE(c, nullptr) << nome.toStdString();
        return c;
    }
    QLineEdit* campo(int i) { return filho<QLineEdit>(QStringLiteral("Text1(%1)").arg(i)); }
    QPushButton* botao(const QString& nome) { return filho<QPushButton>(nome); }
    Grid* grade(const QString& nome) { return filho<Grid>(nome); }
    QListWidget* lista() { return filho<QListWidget>(QStringLiteral("List1")); }

    // A key pressed in a field and released wherever the focus went once the press was
    // handled, as a keyboard does.
    static void tecla(QWidget* w, Qt::Key k) {
        QTest::keyPress(w, k);
        QCoreApplication::processEvents();
        QTest::keyRelease(QApplication::focusWidget() ? QApplication::focusWidget() : w, k);
    }
    void entrar(QWidget* w) {
        if (w->hasFocus()) campo(16)->setFocus();
        w->setFocus();
    }
    void digitarCodigo(const QString& codigo) {
        entrar(campo(0));
        QTest::keyClicks(campo(0), codigo);
        tecla(campo(0), Qt::Key_Return);
    }

    // The n-th product of the catalogue in code order (0-based).
    Produto produto(int n) {
        QSqlQuery q =
            db().query(QStringLiteral("SELECT COD_PRODUTO, DIGITO, DESCRICAO, FORNECEDOR, "
                                      "GRUPO FROM PRODUTOS ORDER BY COD_PRODUTO "
                                      "LIMIT 1 OFFSET ?"),
                       {n});
        EXPECT_TRUE(q.next());
        return {q.value(0).toString(), q.value(1).toString().trimmed(),
                q.value(2).toString().trimmed(), q.value(3).toString().trimmed(),
                q.value(4).toString().trimmed()};
    }
    QVariant coluna(const QString& codigo, const QString& nome) {
        return db().scalar(
            QStringLiteral("SELECT %1 FROM PRODUTOS WHERE COD_PRODUTO = ?").arg(nome), {codigo});
    }
    QStringList linhasDaConsulta(const QString& sql, const QVariantList& params = {}) {
        return test::linhasDaConsulta(db(), sql, params);
    }
    int contar(const QString& sql, const QVariantList& params = {}) {
        return db().scalar(sql, params).toInt();
    }

    // Before the store: the windows that use it go with the store.
    EtiquetasRegistradas etiquetas_;
    // The program's runner: what the record opens or runs is recorded, nothing starts.
    RecordingRunner processos_;
    TestStore store;
};

} // namespace kv::test
