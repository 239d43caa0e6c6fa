#include "common/conflito.h"
#include "invoices/registros_nota.h"
#include "platform/grid.h"
#include "registers/CODFORN.h"
#include "registers/GERALGRP.h"
#include "registers/MOT.h"
#include "registers/janelas_registros.h"
#include "registers/loja_registros.h"
#include "registers/motivos.h"
#include "support/linhas_teste.h"
#include "support/operador.h"
#include "support/outra_maquina.h"

#include <QComboBox>
#include <QPushButton>
#include <gtest/gtest.h>
#include <tuple>

namespace kv::test {
namespace {

// What the other machine does between this one's read and its save; whether the save then
// goes through (keeping the other machine's change) or is refused with the shared message.
struct CasoCadastro {
    const char* nome;
    const char* sql; // empty: the other machine does nothing
    bool gravado;
};

// Groups, reasons and seasons, and a supplier with two item codes of products no longer in the
// catalogue; the register windows and the other machine's copy.
class CadastrosDuasMaquinasTest : public LojaRegistros {
protected:
    void SetUp() override {
        LojaRegistros::SetUp();
        if (HasFatalFailure()) return;
        registrarJanelasRegistros(app(), processos, etiquetas);
        app().windows().add(QStringLiteral("GERALGRP"),
                            [this] { return new GERALGRP(app(), processos); });
        app().windows().add(QStringLiteral("CODFORN"),
                            [this] { return new CODFORN(app(), processos); });
        janelas = {QStringLiteral("GERALGRP"), QStringLiteral("MOT"), QStringLiteral("CODFORN")};
        outra = std::make_unique<OutraMaquina>(store);
    }

    void TearDown() override {
        outra.reset();
        LojaRegistros::TearDown();
    }

    void repor(std::initializer_list<const char*> comandos) {
        for (const char* sql : comandos)
            db().exec(QString::fromUtf8(sql));
    }
    void outraMaquinaFaz(const char* sql) {
        if (*sql) outra->app.mercado().exec(QString::fromUtf8(sql));
    }
    QStringList linhas(const char* sql) { return linhasDaConsulta(db(), QString::fromUtf8(sql)); }

    // A column of the item-code listing, top to bottom.
    static QStringList coluna(CODFORN* w, int c) {
        QStringList textos;
        for (int l = 1; l <= w->grade()->maxRows(); ++l)
            textos << w->grade()->text(l, c);
        return textos;
    }
    // The products the stored item codes stand for, in text order.
    QStringList produtos() {
        return linhas("SELECT COD_PRODUTO FROM CODIGODOFORNECEDOR ORDER BY COD_PRODUTO");
    }

    std::unique_ptr<OutraMaquina> outra;
};

// Two percentages typed; the other machine changed one of them, another group's, or removed a
// group typed over. Refused, nothing is written and the list shows what is stored.
TEST_F(CadastrosDuasMaquinasTest, GroupPercentagesAreWrittenOnlyOverWhatWasRead) {
    const CasoCadastro casos[] = {
        {"same group", "UPDATE GRUPOS SET PERCENTUALLUCRO = 15 WHERE CODIGO = 7", false},
        {"group gone", "DELETE FROM GRUPOS WHERE CODIGO = 7", false},
        {"another group", "UPDATE GRUPOS SET PERCENTUALLUCRO = 5 WHERE CODIGO = 10", true},
    };
    for (const CasoCadastro& c : casos) {
        SCOPED_TRACE(c.nome);
        repor({"DELETE FROM GRUPOS",
               "INSERT INTO GRUPOS (CODIGO, DESCRICAO, PERCENTUALLUCRO) VALUES (2, 'BEBIDAS', "
               "12.5), (7, 'MERCEARIA', NULL), (10, 'LIMPEZA', 0)"});
        auto* w = mostrar<GERALGRP>(QStringLiteral("GERALGRP"));
        ASSERT_NE(w, nullptr);
        abrirJanela(w);
        digitarNaCelula(w->grade(), 1, 3, QStringLiteral("20"));
        digitarNaCelula(w->grade(), 2, 3, QStringLiteral("30"));
        const QStringList daOutra = [&] {
            outraMaquinaFaz(c.sql);
            return linhas("SELECT CODIGO, PERCENTUALLUCRO FROM GRUPOS ORDER BY CODIGO");
        }();
        store.dialogs().clear();
        w->Command1[1]->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (c.gravado) {
            EXPECT_EQ(store.dialogs().texts(), QStringList{QStringLiteral("Gravado.")});
            EXPECT_EQ(linhas("SELECT CODIGO, PERCENTUALLUCRO FROM GRUPOS ORDER BY CODIGO"),
                      (QStringList{"2|20", "7|30", "10|5"}));
        } else {
            EXPECT_EQ(store.dialogs().texts(), QStringList{mensagemOutraMaquina()});
            EXPECT_EQ(linhas("SELECT CODIGO, PERCENTUALLUCRO FROM GRUPOS ORDER BY CODIGO"),
                      daOutra);
            // Read again, the window stays for another try.
            auto* aberta =
                qobject_cast<GERALGRP*>(app().windows().loaded(QStringLiteral("GERALGRP")));
            ASSERT_EQ(aberta, w);
            EXPECT_EQ(w->grade()->text(1, 3), QStringLiteral("12.5"));
        }
        app().windows().unload(QStringLiteral("GERALGRP"));
    }
}

// A reason typed into the list; the other machine changed the reasons or the seasons meanwhile.
TEST_F(CadastrosDuasMaquinasTest, ReasonsAndSeasonsAreRewrittenOnlyAsRead) {
    const CasoCadastro casos[] = {
        {"reason added", "INSERT INTO MOTIVOS (SEQUENCIA, DESCRICAO_DO_MOTIVO) VALUES (3, 'ROUBO')",
         false},
        {"season changed",
         "UPDATE SAZONALIDADE SET DESCRICAO_DA_SAZONALIDADE = 'PASCOA' WHERE SEQUENCIA = 1", false},
        {"nothing", "", true},
    };
    for (const CasoCadastro& c : casos) {
        SCOPED_TRACE(c.nome);
        repor({"DELETE FROM MOTIVOS", "DELETE FROM SAZONALIDADE",
               "INSERT INTO MOTIVOS (SEQUENCIA, DESCRICAO_DO_MOTIVO) VALUES (1, 'VENCIDO'), "
               "(2, 'QUEBRA')",
               "INSERT INTO SAZONALIDADE (SEQUENCIA, DESCRICAO_DA_SAZONALIDADE) VALUES "
               "(1, 'NATAL')"});
        auto* w = mostrar<MOT>(QStringLiteral("MOT"));
        ASSERT_NE(w, nullptr);
        abrirJanela(w);
        digitarNaCelula(w->GRID1, 3, 1, QStringLiteral("AVARIA"));
        outraMaquinaFaz(c.sql);
        const QStringList motivosDaOutra = lerMotivos(db());
        const QStringList sazonalidadesDaOutra = lerSazonalidades(db());
        store.dialogs().clear();
        w->Command2->click();
        if (c.gravado) {
            EXPECT_TRUE(store.dialogs().texts().isEmpty());
            EXPECT_EQ(lerMotivos(db()), (QStringList{"VENCIDO", "QUEBRA", "AVARIA"}));
            continue;
        }
        EXPECT_EQ(store.dialogs().texts(), QStringList{mensagemOutraMaquina()});
        EXPECT_EQ(lerMotivos(db()), motivosDaOutra);
        EXPECT_EQ(lerSazonalidades(db()), sazonalidadesDaOutra);
        EXPECT_EQ(w->GRID1->text(3, 1), motivosDaOutra.value(2));
        EXPECT_EQ(w->grid2->text(1, 1), sazonalidadesDaOutra.value(0));
        app().windows().unload(QStringLiteral("MOT"));
    }
}

// The item codes marked as not found are deleted only while each still stands for the product
// listed: one another machine pointed elsewhere stays, and the operator is told; one it removed
// is passed over; the other marked code is deleted either way.
TEST_F(CadastrosDuasMaquinasTest, ItemCodesAreDeletedOnlyAsListed) {
    const struct {
        const char* nome;
        const char* sql;
        QStringList restam;
        bool avisado;
    } casos[] = {
        {"pointed elsewhere",
         "UPDATE CODIGODOFORNECEDOR SET COD_PRODUTO = '0000000000998' WHERE COD_PRODUTO = ?",
         {"0000000000998"},
         true},
        {"deleted", "DELETE FROM CODIGODOFORNECEDOR WHERE COD_PRODUTO = ?", {}, false},
        {"nothing", "", {}, false},
    };
    const QString aviso = QStringLiteral("Outra máquina alterou 1 dos códigos marcados depois que "
                                         "eles foram lidos; eles não foram excluídos. Os dados "
                                         "foram lidos de novo.");
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        repor({"DELETE FROM FORNECEDORES", "DELETE FROM CODIGODOFORNECEDOR",
               "INSERT INTO FORNECEDORES (CODIGO, RAZAOSOC, FANTASIA) VALUES (3, 'ALFA LTDA', "
               "'ALFA')"});
        for (const auto& [produto, digito, item] :
             {std::tuple{"000000000011", "4", "X1"}, {"000000000022", "0", "X2"}}) {
            CodigoFornecedor codigo;
            codigo.fornecedor = 3;
            codigo.cod_produto = QString::fromLatin1(produto);
            codigo.digito = QString::fromLatin1(digito);
            codigo.codigo_item = QString::fromLatin1(item);
            ASSERT_TRUE(gravarCodigoDoFornecedor(db(), codigo));
        }
        auto* w = mostrar<CODFORN>(QStringLiteral("CODFORN"));
        ASSERT_NE(w, nullptr);
        w->Command1[2]->click();
        ASSERT_EQ(coluna(w, 2), (QStringList{"X1", "X2"}));
        ASSERT_EQ(coluna(w, 3), produtos());
        w->Command2->click();
        if (*c.sql) outra->app.mercado().exec(QString::fromUtf8(c.sql), {coluna(w, 3).value(1)});
        store.dialogs().clear();
        store.dialogs().answer(Dialogs::Answer::Yes);
        w->Command1[1]->click();
        EXPECT_EQ(produtos(), c.restam);
        EXPECT_EQ(store.dialogs().shown(aviso), c.avisado)
            << store.dialogs().texts().join('|').toStdString();
        EXPECT_FALSE(store.dialogs().shown(mensagemOutraMaquina()));
        // Listed again as stored.
        QStringList listados = coluna(w, 3);
        listados.sort();
        EXPECT_EQ(listados, produtos());
        app().windows().unload(QStringLiteral("CODFORN"));
    }
}

} // namespace
} // namespace kv::test
