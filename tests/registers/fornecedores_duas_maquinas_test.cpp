#include "common/conflito.h"
#include "platform/grid.h"
#include "registers/Form_Fornecedores.h"
#include "registers/GERALFRN.h"
#include "registers/PFORNEC.h"
#include "registers/cfornec.h"
#include "registers/janelas_registros.h"
#include "registers/loja_registros.h"
#include "support/linhas_teste.h"
#include "support/operador.h"
#include "support/outra_maquina.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace kv::test {
namespace {

const QString kCnpjDuasMaquinas = QStringLiteral("11.222.333/0001-81");
const QString kNaoEncontradoForm = QStringLiteral("Fornecedor não encontrado.");
const QString kNaoCadastradoPfornecDuas = QStringLiteral("Este FORNECEDOR não está cadastrado!");

// What the other machine does between this one's read and its save, and how the save ends.
struct CasoOutraMaquina {
    const char* nome;
    const char* sql; // run by the other machine on supplier 1
    bool gravado;    // the save went through, keeping the other machine's change
    QString mensagem;
};

// One supplier with two product links, the register windows, and the other machine's copy.
class FornecedoresDuasMaquinasTest : public LojaRegistros {
protected:
    void SetUp() override {
        LojaRegistros::SetUp();
        if (HasFatalFailure()) return;
        db().exec(
            QStringLiteral(
                "INSERT INTO FORNECEDORES (CODIGO, RAZAOSOC, FANTASIA, TELEFONE, CGC, STATUS, OBS) "
                "VALUES (1, 'ALFA LTDA', 'ALFA', '1111', ?, 3, 'PRIMEIRA')"),
            {kCnpjDuasMaquinas});
        db().exec(QStringLiteral("INSERT INTO DFORNEC (FORNECEDOR, PRODUTO) VALUES "
                                 "(1, '000000000001'), (1, '000000000002')"));
        registrarJanelasRegistros(app(), processos, etiquetas);
        janelas = {QStringLiteral("Form_Fornecedores"), QStringLiteral("PFORNEC"),
                   QStringLiteral("GERALFRN"), QStringLiteral("cfornec")};
        outra = std::make_unique<OutraMaquina>(store);
    }

    void TearDown() override {
        outra.reset();
        LojaRegistros::TearDown();
    }

    QString coluna(const char* nome) {
        return db()
            .scalar(QStringLiteral("SELECT %1 FROM FORNECEDORES WHERE CODIGO = 1")
                        .arg(QLatin1String(nome)))
            .toString();
    }
    bool existe() {
        return db().scalar(QStringLiteral("SELECT 1 FROM FORNECEDORES WHERE CODIGO = 1")).isValid();
    }
    // The audit records written since `antes` was taken.
    QStringList auditadas(const QStringList& antes) {
        return textosAuditoria(store).mid(antes.size());
    }
    void outraMaquinaFaz(const char* sql) { outra->app.mercado().exec(QString::fromUtf8(sql)); }

    static void redigitar(QLineEdit* caixa, const QString& texto) {
        caixa->setFocus();
        caixa->selectAll();
        QTest::keyClicks(caixa, texto);
    }

    // The register on the supplier, opened from its search with Down and Enter.
    Form_Fornecedores* abrirRegistro() {
        auto* w = mostrar<Form_Fornecedores>(QStringLiteral("Form_Fornecedores"));
        if (!w) return nullptr;
        w->Command1[2]->click();
        QTest::keyClicks(w->Text2, QStringLiteral("ALFA"));
        QTest::keyClick(w->Text2, Qt::Key_Down);
        QTest::keyClick(w->grid_pesquisa, Qt::Key_Return);
        EXPECT_EQ(w->codigoAtual(), 1);
        return w;
    }
    // The record window on the supplier, found by its CNPJ.
    PFORNEC* abrirFicha() {
        auto* w = mostrar<PFORNEC>(QStringLiteral("PFORNEC"));
        if (!w) return nullptr;
        entrar(w->Text1[12]);
        QTest::keyClicks(w->Text1[12], kCnpjDuasMaquinas);
        sair(w->Text1[12]);
        EXPECT_EQ(w->Text1[0]->text().toLongLong(), 1);
        return w;
    }

    // Supplier 1 as every case starts from.
    void gravarAlfa() {
        db().exec(QStringLiteral("DELETE FROM FORNECEDORES WHERE CODIGO = 1"));
        db().exec(QStringLiteral("INSERT INTO FORNECEDORES (CODIGO, RAZAOSOC, FANTASIA, TELEFONE, "
                                 "CGC, STATUS) VALUES (1, 'ALFA LTDA', 'ALFA', '1111', ?, 3)"),
                  {kCnpjDuasMaquinas});
    }

    std::unique_ptr<OutraMaquina> outra;
};

// The register changes the trade name; the other machine changed it too, changed another
// column, or deleted the supplier.
TEST_F(FornecedoresDuasMaquinasTest, TheRegisterSavesOnlyOverWhatItRead) {
    const CasoOutraMaquina casos[] = {
        {"same column", "UPDATE FORNECEDORES SET FANTASIA = 'ALFA DA OUTRA' WHERE CODIGO = 1",
         false, mensagemOutraMaquina()},
        {"another column", "UPDATE FORNECEDORES SET TELEFONE = '2222' WHERE CODIGO = 1", true,
         QStringLiteral("Gravado!")},
        {"deleted", "DELETE FROM FORNECEDORES WHERE CODIGO = 1", false, kNaoEncontradoForm},
    };
    for (const CasoOutraMaquina& c : casos) {
        SCOPED_TRACE(c.nome);
        gravarAlfa();
        const QStringList auditoriaAntes = textosAuditoria(store);
        Form_Fornecedores* w = abrirRegistro();
        ASSERT_NE(w, nullptr);
        redigitar(qobject_cast<QLineEdit*>(w->Text1[16]), QStringLiteral("ALFA NOVA"));
        outraMaquinaFaz(c.sql);
        store.dialogs().clear();
        w->Command1[1]->click();

        EXPECT_EQ(store.dialogs().texts(), QStringList{c.mensagem});
        if (c.gravado) {
            EXPECT_EQ(coluna("FANTASIA"), QStringLiteral("ALFA NOVA"));
            EXPECT_EQ(coluna("TELEFONE"), QStringLiteral("2222"));
            EXPECT_EQ(auditadas(auditoriaAntes),
                      QStringList{QStringLiteral("Editou o cadastro do fornecedor  --ALFA LTDA")});
        } else {
            EXPECT_TRUE(auditadas(auditoriaAntes).isEmpty());
        }
        if (!c.gravado && existe()) {
            // Read again: the other machine's name on screen, the record still open.
            EXPECT_EQ(coluna("FANTASIA"), QStringLiteral("ALFA DA OUTRA"));
            EXPECT_EQ(w->texto(16), QStringLiteral("ALFA DA OUTRA"));
            EXPECT_EQ(w->codigoAtual(), 1);
            store.dialogs().clear();
            w->Command1[1]->click();
            EXPECT_EQ(store.dialogs().texts(), QStringList{QStringLiteral("Gravado!")});
        }
        app().windows().unload(QStringLiteral("Form_Fornecedores"));
    }
}

// The record window changes the legal name, each column compared as it read it.
TEST_F(FornecedoresDuasMaquinasTest, TheRecordWindowSavesOnlyOverWhatItRead) {
    const CasoOutraMaquina casos[] = {
        {"same column", "UPDATE FORNECEDORES SET RAZAOSOC = 'ALFA DA OUTRA' WHERE CODIGO = 1",
         false, mensagemOutraMaquina()},
        {"another column", "UPDATE FORNECEDORES SET TELEFONE = '2222' WHERE CODIGO = 1", true,
         QString()},
        {"deleted", "DELETE FROM FORNECEDORES WHERE CODIGO = 1", false, kNaoCadastradoPfornecDuas},
    };
    for (const CasoOutraMaquina& c : casos) {
        SCOPED_TRACE(c.nome);
        gravarAlfa();
        const QStringList auditoriaAntes = textosAuditoria(store);
        PFORNEC* w = abrirFicha();
        ASSERT_NE(w, nullptr);
        redigitar(w->Text1[1], QStringLiteral("ALFA NOVA LTDA"));
        outraMaquinaFaz(c.sql);
        store.dialogs().clear();
        w->Command1[0]->click();

        EXPECT_EQ(store.dialogs().texts(),
                  c.mensagem.isEmpty() ? QStringList() : QStringList{c.mensagem});
        if (c.gravado) {
            EXPECT_EQ(coluna("RAZAOSOC"), QStringLiteral("ALFA NOVA LTDA"));
            EXPECT_EQ(coluna("TELEFONE"), QStringLiteral("2222"));
            EXPECT_EQ(auditadas(auditoriaAntes),
                      QStringList{QStringLiteral("Alteração do FORNECEDOR ALFA NOVA LTDA")});
        } else {
            EXPECT_TRUE(auditadas(auditoriaAntes).isEmpty());
        }
        if (!c.gravado && existe()) {
            EXPECT_EQ(coluna("RAZAOSOC"), QStringLiteral("ALFA DA OUTRA"));
            EXPECT_TRUE(w->carregado());
            EXPECT_EQ(w->Text1[1]->text(), QStringLiteral("ALFA DA OUTRA"));
        }
        app().windows().unload(QStringLiteral("PFORNEC"));
    }
}

// A deletion decided on the supplier as shown: changed meanwhile, nothing is deleted and the
// supplier is shown as it is now.
TEST_F(FornecedoresDuasMaquinasTest, ADeletionOfASupplierChangedMeanwhileIsRefused) {
    {
        Form_Fornecedores* w = abrirRegistro();
        ASSERT_NE(w, nullptr);
        outraMaquinaFaz("UPDATE FORNECEDORES SET OBS = 'DA OUTRA' WHERE CODIGO = 1");
        store.dialogs().clear();
        store.dialogs().answer(Dialogs::Answer::Yes).answer(Dialogs::Answer::Yes);
        w->Command1[4]->click();
        EXPECT_EQ(store.dialogs().texts().value(2), mensagemOutraMaquina());
        EXPECT_FALSE(store.dialogs().shown(QStringLiteral("Exclusão efetuada com sucesso")));
        EXPECT_TRUE(existe());
        EXPECT_EQ(w->texto(14), QStringLiteral("DA OUTRA"));
        app().windows().unload(QStringLiteral("Form_Fornecedores"));
    }
    {
        PFORNEC* w = abrirFicha();
        ASSERT_NE(w, nullptr);
        outraMaquinaFaz("UPDATE FORNECEDORES SET OBS = 'OUTRA VEZ' WHERE CODIGO = 1");
        store.dialogs().clear();
        store.dialogs().answer(Dialogs::Answer::Yes);
        w->Command1[2]->click();
        EXPECT_EQ(store.dialogs().texts().value(1), mensagemOutraMaquina());
        EXPECT_TRUE(existe());
        EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM DFORNEC WHERE FORNECEDOR = 1"))
                      .toInt(),
                  2);
        EXPECT_EQ(w->Text1[14]->text(), QStringLiteral("OUTRA VEZ"));
    }
    EXPECT_TRUE(textosAuditoria(store).filter(QStringLiteral("Exclu")).isEmpty());
}

// The general listing's grid writes a typed trade name only over the one it read.
TEST_F(FornecedoresDuasMaquinasTest, TheGeneralListingWritesACellOnlyOverWhatItRead) {
    const CasoOutraMaquina casos[] = {
        {"same column", "UPDATE FORNECEDORES SET FANTASIA = 'ALFA DA OUTRA' WHERE CODIGO = 1",
         false, mensagemOutraMaquina()},
        {"another column", "UPDATE FORNECEDORES SET TELEFONE = '2222' WHERE CODIGO = 1", true,
         QString()},
    };
    for (const CasoOutraMaquina& c : casos) {
        SCOPED_TRACE(c.nome);
        db().exec(QStringLiteral("UPDATE FORNECEDORES SET FANTASIA = 'ALFA', TELEFONE = '1111' "
                                 "WHERE CODIGO = 1"));
        const QStringList auditoriaAntes = textosAuditoria(store);
        auto* w = mostrar<GERALFRN>(QStringLiteral("GERALFRN"));
        ASSERT_NE(w, nullptr);
        abrirJanela(w);
        ASSERT_EQ(w->grade()->text(1, 3), QStringLiteral("ALFA"));
        outraMaquinaFaz(c.sql);
        store.dialogs().clear();
        digitarNaCelula(w->grade(), 1, 3, QStringLiteral("ALFA NOVA"));

        EXPECT_EQ(store.dialogs().texts(),
                  c.mensagem.isEmpty() ? QStringList() : QStringList{c.mensagem});
        if (c.gravado) {
            EXPECT_EQ(coluna("FANTASIA"), QStringLiteral("ALFA NOVA"));
            EXPECT_EQ(coluna("TELEFONE"), QStringLiteral("2222"));
            EXPECT_EQ(auditadas(auditoriaAntes),
                      QStringList{QStringLiteral("Alteração do Fornecedor 1 ALFA LTDA")});
        } else {
            EXPECT_EQ(coluna("FANTASIA"), QStringLiteral("ALFA DA OUTRA"));
            EXPECT_EQ(w->grade()->text(1, 3), QStringLiteral("ALFA DA OUTRA"));
            EXPECT_TRUE(auditadas(auditoriaAntes).isEmpty());
        }
        app().windows().unload(QStringLiteral("GERALFRN"));
    }
}

// The quick register checked the legal name as it left its box; another machine registered a
// supplier of that name before the save, which refuses it inside its own transaction.
TEST_F(FornecedoresDuasMaquinasTest, TheQuickRegisterRefusesALegalNameRegisteredMeanwhile) {
    auto* w = mostrar<cfornec>(QStringLiteral("cfornec"));
    ASSERT_NE(w, nullptr);
    entrar(w->Text1[1]);
    QTest::keyClicks(w->Text1[1], QStringLiteral("GAMA LTDA"));
    sair(w->Text1[1]);
    entrar(w->Text1[2]);
    ASSERT_TRUE(w->Command1[0]->isEnabled());
    store.dialogs().clear();
    outraMaquinaFaz("INSERT INTO FORNECEDORES (CODIGO, RAZAOSOC, CGC) VALUES (9, 'GAMA LTDA', "
                    "'99.888.777/0001-66')");
    w->Command1[0]->click();
    EXPECT_EQ(store.dialogs().texts(),
              QStringList{QStringLiteral("Este Fornecedor já está cadastrado!")});
    EXPECT_EQ(linhasDaConsulta(db(), QStringLiteral("SELECT CODIGO FROM FORNECEDORES WHERE "
                                                    "RAZAOSOC = 'GAMA LTDA'")),
              QStringList{QStringLiteral("9")});
}

} // namespace
} // namespace kv::test
