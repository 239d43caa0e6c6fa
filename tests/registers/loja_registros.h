#pragma once

#include "common/recording_runner.h"
#include "platform/db.h"
#include "platform/grid.h"
#include "platform/printers.h"
#include "setup/loja.h"
#include "startup/app.h"
#include "support/auditoria_teste.h"
#include "support/etiquetas_registradas.h"
#include "support/pdf_texto.h"
#include "support/test_store.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QFocusEvent>
#include <QList>
#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>
#include <initializer_list>
#include <memory>
#include <string>

namespace kv::test {

// A record window stand-in: when shown it runs `aoAbrir`, then closes as a save does.
class FichaSimulada final : public QWidget {
public:
    explicit FichaSimulada(std::function<void()> aoAbrir) : aoAbrir_(std::move(aoAbrir)) {}

protected:
    void showEvent(QShowEvent*) override {
        aoAbrir_();
        QTimer::singleShot(0, this, &QWidget::hide);
    }

private:
    std::function<void()> aoAbrir_;
};

// A new store with its main database open, a level-2 manager logged in, the store's name as
// configuration item 1, printers that write to a PDF and a stand-in stock window that counts
// how often it is created and shown. Each suite adds its rows and windows after this SetUp and
// names in `janelas` the windows TearDown unloads before the stock window.
class LojaRegistros : public ::testing::Test {
protected:
    void SetUp() override {
        app().usarImpressoras(std::make_unique<Impressoras>(QStringList{pdf()}, pdf()));
        QString erro;
        ASSERT_TRUE(store.abrirLoja(&erro)) << erro.toStdString();
        store.entrarComoGerente();
        app().state.itens_configuracao[0] = QStringLiteral("LOJA TESTE");
        app().windows().add(QStringLiteral("Estoque"), [this] {
            ++estoqueCriado;
            return new JanelaContada(estoqueMostrado);
        });
    }

    void TearDown() override {
        for (const QString& nome : janelas)
            app().windows().unload(nome);
        for (const char* nome : {"Estoque", "aguarde"})
            app().windows().unload(QString::fromLatin1(nome));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    App& app() { return store.app(); }
    Database& db() { return app().mercado(); }
    QString pdf() const { return store.programFolder() + QStringLiteral("/impresso.pdf"); }
    int contar(const QString& sql, const QVariantList& p = {}) {
        return db().scalar(sql, p).toInt();
    }

    // The window shown by name, as the registry holds it.
    template <class W> W* mostrar(const QString& nome) {
        app().windows().show(nome);
        return qobject_cast<W*>(app().windows().loaded(nome));
    }

    // The focus arriving in and leaving a box as Tab moves it; offscreen focus changes are not
    // reliable, so the events go to the box directly.
    static void entrar(QWidget* w) {
        QFocusEvent e(QEvent::FocusIn, Qt::TabFocusReason);
        QCoreApplication::sendEvent(w, &e);
    }
    static void sair(QWidget* w) {
        QFocusEvent e(QEvent::FocusOut, Qt::TabFocusReason);
        QCoreApplication::sendEvent(w, &e);
    }

    // The operator's change of a cell, as the cell editor commits it.
    static bool editar(Grid* g, int linha, int coluna, const QString& texto) {
        return g->model()->setData(g->model()->index(linha - 1, coluna - 1), texto, Qt::EditRole);
    }

    // What the last matrix print sent to the printer.
    QByteArray impresso() const {
        QFile f(store.driveC() + QStringLiteral("/TVL/IMPRESSO.TXT"));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    }
    // A one-page matrix listing: dated title, column heads, rule with the page number, the
    // lines, closing rule, then blank lines down to the page's 61.
    static std::string paginaMatricial(const QByteArray& titulo, const QByteArray& cabecalho,
                                       const QList<QByteArray>& linhas) {
        QByteArray pagina;
        auto linha = [&pagina](const QByteArray& l) { pagina += l + "\r\n"; };
        linha("10/03/2026 - " + titulo);
        linha("");
        linha(cabecalho);
        linha(QByteArray(70, '=') + " P. 0001");
        for (const QByteArray& l : linhas)
            linha(l);
        linha(QByteArray(79, '='));
        for (qsizetype i = 0; i < 61 - linhas.size(); ++i)
            linha(" ");
        return pagina.toStdString();
    }
    // The print of every row of `w` on the matrix printer (configuration item 51 set).
    template <class W> std::string imprimirGradeNaMatricial(W* w) {
        app().state.itens_configuracao[50] = QStringLiteral("S");
        w->grade()->selectAll();
        w->botaoImprimir()->click();
        return impresso().toStdString();
    }
    // The grid print of every row of `w`, sent to the PDF and read back.
    template <class W> QString imprimirGradeNoPdf(W* w) {
        w->setDestinoImpressao(pdf());
        w->grade()->selectAll();
        w->botaoImprimir()->click();
        return textoDoPdf(pdf());
    }
    // Every one of `trechos` appears in `texto`.
    static void esperarTrechos(const QString& texto, std::initializer_list<const char*> trechos) {
        for (const char* t : trechos)
            EXPECT_TRUE(texto.contains(QString::fromUtf8(t))) << t << "\n" << texto.toStdString();
    }

    EtiquetasRegistradas etiquetas;
    RecordingRunner processos;
    QStringList janelas;
    int estoqueCriado = 0;
    int estoqueMostrado = 0;
    TestStore store; // last, so it goes first: its windows hold the members above
};

} // namespace kv::test
