#pragma once

#include "finance/financeiro_fixture.h"
#include "platform/grid.h"
#include "support/outra_maquina.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QLineEdit>
#include <QTest>
#include <memory>

namespace kv::test {

// The finance fixture with a second machine of the store (its own App and connection to the
// main database) and the cash account "01" both use.
class FinanceiroDuasMaquinas : public FinanceiroFixture {
protected:
    void SetUp() override {
        FinanceiroFixture::SetUp();
        if (HasFatalFailure()) return;
        mercado().exec(QStringLiteral("INSERT INTO CONTAS (Codigo, descricao, SALDO, "
                                      "debitocredito) VALUES ('01', 'CAIXA', 0, '1')"));
        outra = std::make_unique<OutraMaquina>(store);
        ASSERT_TRUE(outra->aberta);
    }
    void TearDown() override {
        outra.reset();
        FinanceiroFixture::TearDown();
    }

    Money saldoCaixa() {
        return Money::fromDb(
            mercado().scalar(QStringLiteral("SELECT SALDO FROM CONTAS WHERE Codigo = '01'")));
    }
    // What both machines put into the cash flow.
    Money totalFluxo() {
        return Money::fromDb(
            mercado().scalar(QStringLiteral("SELECT CAST(SUM(VALOR) AS BIGINT) FROM FLUXO")));
    }

    // The operator goes to a cell, opens it with F2, types over what it holds and leaves it
    // with Tab.
    static void teclarNaCelula(Grid* g, int linha, int coluna, const QString& texto) {
        g->setFocus();
        g->setActiveCell(linha, coluna);
        QTest::keyClick(g, Qt::Key_F2);
        QLineEdit* editor = nullptr;
        for (QLineEdit* e : g->viewport()->findChildren<QLineEdit*>())
            if (e->isVisible()) editor = e;
        ASSERT_NE(editor, nullptr) << "no editor opened in cell " << linha << "," << coluna;
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(editor, texto);
        QTest::keyClick(editor, Qt::Key_Tab);
        QCoreApplication::processEvents();
    }

    // The operator clicks the window's button whose caption (without its "&") is `legenda`.
    static void clicar(QWidget* janela, const QString& legenda) {
        for (QAbstractButton* b : janela->findChildren<QAbstractButton*>())
            if (b->text().remove(QLatin1Char('&')) == legenda) {
                b->click();
                return;
            }
        ADD_FAILURE() << "no button " << legenda.toStdString();
    }

    std::unique_ptr<OutraMaquina> outra;
};

} // namespace kv::test
