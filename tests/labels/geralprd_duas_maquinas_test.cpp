#include "common/conflito.h"
#include "labels/GERALPRD.h"
#include "platform/grid.h"
#include "registers/loja_registros.h"
#include "support/operador.h"
#include "support/outra_maquina.h"

#include <QPushButton>
#include <gtest/gtest.h>

namespace kv::test {
namespace {

// One product listed in the general product listing, and the other machine's copy.
class GeralprdDuasMaquinasTest : public LojaRegistros {
protected:
    void SetUp() override {
        LojaRegistros::SetUp();
        if (HasFatalFailure()) return;
        app().windows().add(QStringLiteral("GERALPRD"),
                            [this] { return new GERALPRD(app(), processos, etiquetas); });
        janelas = {QStringLiteral("GERALPRD")};
    }

    QString coluna(const char* nome) {
        return db()
            .scalar(QStringLiteral("SELECT %1 FROM PRODUTOS WHERE COD_PRODUTO = '789300000011'")
                        .arg(QLatin1String(nome)))
            .toString();
    }
};

// A description typed in the grid; the other machine changed the description, or the unit.
TEST_F(GeralprdDuasMaquinasTest, ACellIsWrittenOnlyOverWhatTheListRead) {
    struct Caso {
        const char* nome;
        const char* sql;
        bool gravado;
    };
    const Caso casos[] = {
        {"same column",
         "UPDATE PRODUTOS SET DESCRICAO = 'ARROZ DA OUTRA' WHERE COD_PRODUTO = '789300000011'",
         false},
        {"another column", "UPDATE PRODUTOS SET UNIDADE = 'KG' WHERE COD_PRODUTO = '789300000011'",
         true},
    };
    OutraMaquina outra(store);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        db().exec(QStringLiteral("DELETE FROM PRODUTOS"));
        db().exec(QStringLiteral(
            "INSERT INTO PRODUTOS (COD_PRODUTO, DIGITO, DESCRICAO, UNIDADE, SITUACAOTRIBUTARIA, "
            "PRECOVENDA, METODO, ETIQUETAS, IMPRESSO) VALUES ('789300000011', '4', 'ARROZ', "
            "'UN', '01', 90000, 0, 0, 0)"));
        const qsizetype auditados = textosAuditoria(store).size();
        auto* w = mostrar<GERALPRD>(QStringLiteral("GERALPRD"));
        ASSERT_NE(w, nullptr);
        abrirJanela(w);
        w->Command3->click();
        ASSERT_EQ(w->grade()->text(1, geral::kDescricao), QStringLiteral("ARROZ"));
        outra.app.mercado().exec(QString::fromUtf8(c.sql));
        store.dialogs().clear();
        digitarNaCelula(w->grade(), 1, geral::kDescricao, QStringLiteral("ARROZ NOVO"));
        if (c.gravado) {
            EXPECT_TRUE(store.dialogs().texts().isEmpty());
            EXPECT_EQ(coluna("DESCRICAO"), QStringLiteral("ARROZ NOVO"));
            EXPECT_EQ(coluna("UNIDADE"), QStringLiteral("KG"));
            EXPECT_EQ(textosAuditoria(store).mid(auditados),
                      QStringList{QStringLiteral("Alteração do produto 789300000011 ARROZ NOVO")});
        } else {
            EXPECT_EQ(store.dialogs().texts(), QStringList{mensagemOutraMaquina()});
            EXPECT_EQ(coluna("DESCRICAO"), QStringLiteral("ARROZ DA OUTRA"));
            EXPECT_EQ(coluna("METODO"), QStringLiteral("0"));
            EXPECT_EQ(w->grade()->text(1, geral::kDescricao), QStringLiteral("ARROZ DA OUTRA"));
            EXPECT_TRUE(textosAuditoria(store).mid(auditados).isEmpty());
        }
        app().windows().unload(QStringLiteral("GERALPRD"));
    }
}

} // namespace
} // namespace kv::test
