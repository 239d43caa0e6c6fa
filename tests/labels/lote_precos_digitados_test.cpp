#include "labels/layouts_termica.h"
#include "labels/schema.h"
#include "labels/servico_etiquetas.h"
#include "platform/db.h"
#include "platform/ini.h"
#include "product/pproduto_fixture.h"
#include "support/operador.h"

#include <QFile>
#include <QTabWidget>

namespace kv::test {
namespace {

// The product record's batch tab on the real label service, its thermal labels going straight
// to a Datamax printer whose port is a file: they print the prices the grid shows, as typed.
class LotePrecosDigitadosTest : public PprodutoFixture {
protected:
    void SetUp() override {
        PprodutoFixture::SetUp();
        registrarJanelasProduto(app(), servico);
        item(29, QStringLiteral("4"));
        item(73, QStringLiteral("N"));
        QString erro;
        ASSERT_TRUE(abrirTermica(termica, app().paths(), &erro)) << erro.toStdString();
        LayoutTermica layout;
        layout.porta = 4; // "LPT1"
        layout.campos = QStringList(18, QStringLiteral("1"));
        layout.campos[9] = QStringLiteral("300");
        gravarLayout(termica, TabelaTermica::Datamax, layout);
        ASSERT_TRUE(gravar_ini(QStringLiteral("PORTAS"), QStringLiteral("LPT1"), porta(),
                               app().paths().resolve(QStringLiteral("C:\\TVL\\PORTAS.INI"))));
        abrir();
        filho<QTabWidget>(QStringLiteral("SSTab1"))->setCurrentIndex(1);
        grid4 = grade(QStringLiteral("grid4"));
    }

    QPushButton* botaoDaLegenda(const QString& legenda) {
        for (QPushButton* b : janela()->findChildren<QPushButton*>())
            if (b->text() == legenda) return b;
        ADD_FAILURE() << legenda.toStdString();
        return nullptr;
    }
    QString porta() const { return store.driveC() + QStringLiteral("/lpt1.prn"); }
    QByteArray saida() const {
        QFile f(porta());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    Database termica;
    EtiquetasKavron servico{app()};
    Grid* grid4 = nullptr;
};

TEST_F(LotePrecosDigitadosTest, ThermalLabelsPrintThePriceTypedInTheGridOrNothing) {
    const Produto p = produto(5);
    digitarNaCelula(grade(QStringLiteral("grid5")), 1, 1, p.codigo);
    botaoDaLegenda(QStringLiteral("Iniciar Pesquisa"))->click();
    ASSERT_GE(grid4->maxRows(), 1);
    ASSERT_EQ(grid4->text(1, 2).left(12), p.codigo);
    const QVariant vendaGravada = coluna(p.codigo, QStringLiteral("PRECOVENDA"));

    struct Caso {
        const char* digitado; // in "Venda"
        const char* impresso; // on the label; nullptr: refused
        const char* mensagem;
    } casos[] = {
        {"12,5", "R$ 12,50", nullptr},
        {"1.234,56", "R$ 1234,56", nullptr},
        {"abc", nullptr, "Venda: \"abc\" não é um número."},
        {"-3", nullptr, "Venda: \"-3\" não pode ser negativo."},
        {"1,23456", nullptr, "Venda: \"1,23456\" tem mais de 4 casas decimais."},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.digitado);
        QFile::remove(porta());
        store.dialogs().clear();
        digitarNaCelula(grid4, 1, 1, QStringLiteral("1"));  // "Et"
        digitarNaCelula(grid4, 1, 10, QStringLiteral("0")); // "Ativ": the sale price holds
        digitarNaCelula(grid4, 1, 8, QString::fromUtf8(c.digitado));
        botaoDaLegenda(QStringLiteral("Et.Térm."))->click();
        // The labels go before any save, and after a direct printer the click ends there.
        EXPECT_EQ(coluna(p.codigo, QStringLiteral("PRECOVENDA")), vendaGravada);
        if (c.impresso) {
            EXPECT_TRUE(store.dialogs().messages.isEmpty())
                << store.dialogs().texts().join('\n').toStdString();
            EXPECT_TRUE(saida().contains(QByteArray(c.impresso))) << saida().toStdString();
            continue;
        }
        EXPECT_EQ(store.dialogs().texts(), QStringList{QString::fromUtf8(c.mensagem)});
        EXPECT_EQ(store.dialogs().messages[0].icon, Dialogs::Icon::Warning);
        EXPECT_TRUE(saida().isEmpty());
    }
}

} // namespace
} // namespace kv::test
