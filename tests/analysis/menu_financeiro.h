#pragma once

#include "analysis/janelas_analise.h"
#include "analysis/listLOG.h"
#include "analysis/logs_mes.h"
#include "finance/financeiro_fixture.h"
#include "product/sazonalidade.h"
#include "support/logs_teste.h"

#include <QDir>
#include <QFileInfo>
#include <QTest>

namespace kv::test {

// The sales-log window as the operator reaches it, from the finance window's menu, over a store
// with three products, two groups and two seasons (the rice at Christmas).
class MenuFinanceiroLogs : public FinanceiroFixture {
protected:
    void SetUp() override {
        FinanceiroFixture::SetUp();
        if (HasFatalFailure()) return;
        registrarJanelasAnalise(app(), processos);
        Database& m = mercado();
        m.exec(QStringLiteral("DELETE FROM PRODUTOS"));
        m.exec(QStringLiteral("DELETE FROM SAZONALIDADE"));
        m.exec(QStringLiteral("DELETE FROM GRUPOS"));
        int n = 0;
        for (const char* s : {"NATAL", "PASCOA"})
            m.exec(QStringLiteral("INSERT INTO SAZONALIDADE (SEQUENCIA, DESCRICAO_DA_SAZONALIDADE) "
                                  "VALUES (?, ?)"),
                   {++n, QString::fromLatin1(s)});
        n = 0;
        for (const char* g : {"MERCEARIA", "BEBIDAS"})
            m.exec(QStringLiteral("INSERT INTO GRUPOS (CODIGO, DESCRICAO) VALUES (?, ?)"),
                   {++n, QString::fromLatin1(g)});
        const struct {
            const char *codigo, *descricao, *sazonalidade;
        } produtos[] = {{kArroz, "ARROZ 5KG", "NATAL-"},
                        {kSuco, "SUCO UVA 1L", ""},
                        {kFeijao, "FEIJAO 1KG", ""}};
        for (const auto& p : produtos)
            m.exec(QStringLiteral("INSERT INTO PRODUTOS (COD_PRODUTO, DESCRICAO, SAZONALIDADE) "
                                  "VALUES (?, ?, ?)"),
                   {QString::fromLatin1(p.codigo), QString::fromLatin1(p.descricao),
                    QString::fromLatin1(p.sazonalidade)});
    }

    void TearDown() override {
        app().windows().unload(QStringLiteral("listLOG"));
        FinanceiroFixture::TearDown();
    }

    // Configuration item n.
    void item(int n, const QString& valor) { app().state.itens_configuracao[n - 1] = valor; }

    listLOG* abrir() {
        menuFinanceiro(QStringLiteral("Movimento dos Cai&xas"));
        auto* w = janela<listLOG>(QStringLiteral("listLOG"));
        EXPECT_NE(w, nullptr);
        if (w) {
            EXPECT_TRUE(w->isVisible());
        }
        return w;
    }

    QString mes(const QString& mesAno = QStringLiteral("0326")) {
        return caminhoMesLogs(app().paths(), mesAno);
    }
    void gravarMes(const QList<LinhaLog>& linhas, const QString& mesAno = QStringLiteral("0326")) {
        gravarLogs(mes(mesAno), linhas);
    }

    QString modalidades() { return store.data(QStringLiteral("SETUP_M.CFG")); }

    static constexpr const char* kArroz = "000000000123";
    static constexpr const char* kSuco = "789100000002";
    static constexpr const char* kFeijao = "789100000001";
};

} // namespace kv::test
