// The general supplier listing and the supplier record together: the record opens on the row's
// supplier, and a deletion there comes back to a rebuilt listing.

#include "registers/GERALFRN.h"
#include "registers/PFORNEC.h"
#include "registers/loja_registros.h"
#include "support/operador.h"

#include <QLineEdit>
#include <QPushButton>

using namespace kv;
using namespace kv::test;

namespace {

// The listing, counting the rebuilds after the first fill.
class ListagemContada final : public GERALFRN {
public:
    using GERALFRN::GERALFRN;
    void relendo() override {
        ++reconstrucoes;
        GERALFRN::relendo();
    }
    int reconstrucoes = 0;
};

class ListagemEFichaTest : public LojaRegistros {
protected:
    void SetUp() override {
        LojaRegistros::SetUp();
        if (HasFatalFailure()) return;
        // "LIMA LTDA" is contained in the name of a supplier that sorts before it.
        db().exec(QStringLiteral("INSERT INTO FORNECEDORES (CODIGO, RAZAOSOC, FANTASIA, CGC) "
                                 "VALUES (5, 'ALIMENTOS LIMA LTDA', 'ALIMENTOS', "
                                 "'11.111.111/0001-11'), (8, 'LIMA LTDA', 'LIMA', "
                                 "'22222222000122')"));
        for (int i = 1; i <= 10; ++i)
            db().exec(QStringLiteral("INSERT INTO DFORNEC (FORNECEDOR, PRODUTO) VALUES (8, ?)"),
                      {QStringLiteral("%1").arg(i, 12, 10, QLatin1Char('0'))});
        db().exec(QStringLiteral("INSERT INTO DFORNEC (FORNECEDOR, PRODUTO) VALUES (5, 'X')"));
        app().windows().add(QStringLiteral("GERALFRN"),
                            [this] { return new ListagemContada(app(), processos); });
        app().windows().add(QStringLiteral("PFORNEC"), [this] { return new PFORNEC(app()); });
        janelas = {QStringLiteral("PFORNEC"), QStringLiteral("GERALFRN")};
    }
};

TEST_F(ListagemEFichaTest, TheRecordOpensOnTheRowAndADeletionRebuildsTheListingOnce) {
    auto* listagem =
        dynamic_cast<ListagemContada*>(app().windows().window(QStringLiteral("GERALFRN")));
    app().windows().show(QStringLiteral("GERALFRN"));
    ASSERT_NE(listagem, nullptr);
    Grid* g = listagem->grade();
    ASSERT_EQ(g->maxRows(), 2);
    EXPECT_EQ(g->text(2, 2), QStringLiteral("LIMA LTDA"));
    // Opening the listing stored the bare CNPJ in the mask.
    EXPECT_EQ(
        db().scalar(QStringLiteral("SELECT CGC FROM FORNECEDORES WHERE CODIGO = 8")).toString(),
        QStringLiteral("22.222.222/0001-22"));

    g->setActiveCell(2, 2);
    listagem->Command1[1]->click();
    auto* ficha = qobject_cast<PFORNEC*>(app().windows().loaded(QStringLiteral("PFORNEC")));
    ASSERT_NE(ficha, nullptr);
    EXPECT_EQ(ficha->Text1[1]->text(), QStringLiteral("LIMA LTDA"));
    EXPECT_EQ(app().state.form_chamador, QStringLiteral("GERALFRN"));
    EXPECT_EQ(app().state.retorno_cadastro, 1);

    // Another copy adds a supplier meanwhile: the rebuilt listing shows it.
    db().exec(QStringLiteral("INSERT INTO FORNECEDORES (CODIGO, RAZAOSOC, FANTASIA) "
                             "VALUES (9, 'ZETA LTDA', 'ZETA')"));
    store.dialogs().answer(Dialogs::Answer::Yes);
    ficha->Command1[2]->click();
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM FORNECEDORES WHERE CODIGO = 8")), 0);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM DFORNEC")), 1);
    EXPECT_EQ(app().windows().loaded(QStringLiteral("PFORNEC")), nullptr);
    ASSERT_EQ(app().windows().loaded(QStringLiteral("GERALFRN")), listagem);
    EXPECT_EQ(listagem->reconstrucoes, 1);
    ASSERT_EQ(g->maxRows(), 2);
    EXPECT_EQ(g->text(1, 2), QStringLiteral("ALIMENTOS LIMA LTDA"));
    EXPECT_EQ(g->text(2, 2), QStringLiteral("ZETA LTDA"));
    EXPECT_EQ(textosAuditoria(store),
              QStringList{QStringLiteral("Exclusão do FORNECEDOR LIMA LTDA")});
}

// The record's hand-over flag ends with the record, however the operator leaves it: records
// opened later from the menu are no longer taken for a listing's.
TEST_F(ListagemEFichaTest, TheHandOverFlagEndsWithTheRecord) {
    auto* listagem =
        dynamic_cast<ListagemContada*>(app().windows().window(QStringLiteral("GERALFRN")));
    ASSERT_NE(listagem, nullptr);
    test::abrirJanela(listagem);
    for (const char* botao : {"&Sair", "&Gravar"}) {
        SCOPED_TRACE(botao);
        listagem->grade()->setActiveCell(2, 2);
        test::clicar(listagem, listagem->Command1[1]->text());
        auto* ficha = qobject_cast<PFORNEC*>(app().windows().loaded(QStringLiteral("PFORNEC")));
        ASSERT_NE(ficha, nullptr);
        ASSERT_EQ(app().state.retorno_cadastro, 1);
        test::abrirJanela(ficha);
        test::clicar(ficha, QString::fromUtf8(botao));
        EXPECT_EQ(app().windows().loaded(QStringLiteral("PFORNEC")), nullptr);
        EXPECT_EQ(app().state.retorno_cadastro, 0);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

} // namespace
