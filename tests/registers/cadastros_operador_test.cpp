#include "platform/db.h"
#include "platform/grid.h"
#include "registers/CODFORN.h"
#include "registers/MOT.h"
#include "registers/janelas_registros.h"
#include "registers/loja_registros.h"
#include "registers/troca_codigo.h"
#include "registers/trocacod.h"
#include "startup/Estoque.h"
#include "startup/utilities.h"
#include "support/linhas_teste.h"
#include "support/operador.h"

#include <QLineEdit>
#include <gtest/gtest.h>
#include <memory>

namespace kv::test {
namespace {

// The register windows that store what the operator types, each walked once along its main
// path: opened from the stock window's menu, typed key by key, saved with a click.
class CadastrosOperadorTest : public LojaRegistros {
protected:
    void SetUp() override {
        LojaRegistros::SetUp();
        if (HasFatalFailure()) return;
        db().exec("DELETE FROM MOTIVOS");
        db().exec("DELETE FROM SAZONALIDADE");
        db().exec("INSERT INTO MOTIVOS (SEQUENCIA, DESCRICAO_DO_MOTIVO) VALUES (1, 'VENCIDO')");
        db().exec("INSERT INTO PRODUTOS (COD_PRODUTO, DIGITO, DESCRICAO, METODO) VALUES "
                  "('000000000123', '0', 'ARROZ', 0), ('000000000124', '0', 'FEIJAO', 0)");
        registrarJanelasRegistros(app(), processos, etiquetas);
        janelas = {QStringLiteral("MOT"), QStringLiteral("trocacod"), QStringLiteral("CODFORN")};
        // Operator 1: the stock window takes the level from these rights.
        app().state.direitos_operador_1 = QStringLiteral("1111");
        copia_ = std::make_unique<CopiaUnica>(app().paths());
        estoque_ = std::make_unique<Estoque>(app(), processos, *copia_);
    }
    void TearDown() override {
        estoque_.reset();
        LojaRegistros::TearDown();
    }

    // The entry of the stock window's menu bar, then the window it opened.
    template <class W> W* menu(const QStringList& caminho, const QString& nome) {
        escolherMenu(estoque_.get(), caminho);
        auto* w = qobject_cast<W*>(app().windows().loaded(nome));
        if (w) abrirJanela(w);
        return w;
    }

    std::unique_ptr<CopiaUnica> copia_;
    std::unique_ptr<Estoque> estoque_;
};

// A reason typed below the stored one and a season typed in the empty list, the last cell
// still open when the save is clicked: both are stored and the stock window comes back.
TEST_F(CadastrosOperadorTest, MotTypedReasonAndSeasonAreSaved) {
    auto* w = menu<MOT>({"Diversos", "Motivos, sazonalidades e chamadas"}, QStringLiteral("MOT"));
    ASSERT_NE(w, nullptr);
    digitarNaCelula(w->GRID1, 2, 1, QStringLiteral("AVARIA"));
    EXPECT_EQ(w->GRID1->text(2, 1), QStringLiteral("AVARIA"));
    digitarNaCelula(w->grid2, 1, 1, QStringLiteral("Páscoa"), Qt::Key_unknown);
    clicar(w, QStringLiteral("&Gravar tudo e sair"));
    EXPECT_TRUE(store.dialogs().messages.isEmpty())
        << store.dialogs().texts().join('|').toStdString();
    EXPECT_EQ(linhasDaConsulta(db(), "SELECT SEQUENCIA, DESCRICAO_DO_MOTIVO FROM MOTIVOS "
                                     "ORDER BY SEQUENCIA"),
              (QStringList{"1|VENCIDO", "2|AVARIA"}));
    EXPECT_EQ(linhasDaConsulta(db(), "SELECT SEQUENCIA, DESCRICAO_DA_SAZONALIDADE "
                                     "FROM SAZONALIDADE ORDER BY SEQUENCIA"),
              (QStringList{QStringLiteral("1|Páscoa")}));
    EXPECT_EQ(app().windows().loaded(QStringLiteral("MOT")), nullptr);
    EXPECT_GE(estoqueMostrado, 1);
}

// A new code and a new description typed into the list, saved: the product is stored under the
// code with its check digit and the list, read again, shows it. The description cell takes no
// more than the column's forty places, as the product register does.
TEST_F(CadastrosOperadorTest, TrocacodTypedCodeAndDescriptionAreSaved) {
    // Its menu entry is hidden until the stock window shows it.
    app().windows().show(QStringLiteral("trocacod"));
    auto* w = qobject_cast<trocacod*>(app().windows().loaded(QStringLiteral("trocacod")));
    ASSERT_NE(w, nullptr);
    abrirJanela(w);
    Grid* g = w->grid1;
    ASSERT_EQ(g->text(1, 4), QStringLiteral("ARROZ"));
    digitarNaCelula(g, 1, 2, QStringLiteral("456"));
    EXPECT_EQ(g->text(1, 2), QStringLiteral("000000000456"));
    EXPECT_EQ(g->text(1, 3), digito_ean13(QStringLiteral("000000000456")));
    const QString quarenta = QStringLiteral("ARROZ AGULHINHA TIPO 1 LONGO FINO PCT 5K");
    ASSERT_EQ(quarenta.size(), 40);
    digitarNaCelula(g, 1, 4, quarenta + QStringLiteral("GX"), Qt::Key_unknown);
    clicar(w, QStringLiteral("&Gravar"));
    EXPECT_EQ(linhasDaConsulta(db(), "SELECT COD_PRODUTO, DIGITO, DESCRICAO FROM PRODUTOS "
                                     "ORDER BY DESCRICAO")
                  .join('/')
                  .toStdString(),
              QStringLiteral("000000000456|%1|%2/000000000124|0|FEIJAO")
                  .arg(digito_ean13(QStringLiteral("000000000456")), quarenta)
                  .toStdString());
    EXPECT_EQ(colunaDaGrade(*g, 2).join('/').toStdString(), "000000000456/000000000124");
    EXPECT_EQ(colunaDaGrade(*g, 4).join('/').toStdString(),
              (quarenta + QStringLiteral("/FEIJAO")).toStdString());
}

// The supplier found by typing its name, its codes listed, one ticked with a click and deleted
// after Yes: that code alone goes, and the list shows the rest.
TEST_F(CadastrosOperadorTest, CodfornTickedCodeIsDeleted) {
    db().exec("INSERT INTO FORNECEDORES (CODIGO, RAZAOSOC, FANTASIA) VALUES "
              "(3, 'PRIMEIRO LTDA', 'MESMO NOME'), (7, 'OUTRO LTDA', 'Outro')");
    db().exec("INSERT INTO CODIGODOFORNECEDOR (CODIGO, CODIGOESPECIAL, COD_PRODUTO) VALUES "
              "(7, 'A10', '0000000001234'), (7, 'B20', '0000000001241'), "
              "(3, 'A10', '0000000001234')");
    auto* w = menu<CODFORN>({"Relatórios", "Produtos dos fornecedores (Faltas)",
                             "Excluir códigos dos produtos de um fornecedor"},
                            QStringLiteral("CODFORN"));
    ASSERT_NE(w, nullptr);
    digitarNaCaixa(w->Text1, QStringLiteral("Ou"));
    clicar(w, QStringLiteral("&Listar"));
    Grid* g = w->grade();
    ASSERT_EQ(colunaDaGrade(*g, 2).join('/').toStdString(), "A10/B20");
    clicarCelula(g, 1, 1);
    EXPECT_TRUE(g->isChecked(1, 1));
    store.dialogs().answer(Dialogs::Answer::Yes);
    clicar(w, QStringLiteral("&Excluir"));
    EXPECT_EQ(store.dialogs().texts().join('|').toStdString(),
              "DESEJA EXCLUIR ESTE(S)  1 PRODUTO(S)?");
    EXPECT_EQ(linhasDaConsulta(db(), "SELECT CODIGO, CODIGOESPECIAL FROM CODIGODOFORNECEDOR "
                                     "ORDER BY CODIGO, CODIGOESPECIAL")
                  .join('/')
                  .toStdString(),
              "3|A10/7|B20");
    EXPECT_EQ(colunaDaGrade(*g, 2).join('/').toStdString(), "B20");
}

} // namespace
} // namespace kv::test
