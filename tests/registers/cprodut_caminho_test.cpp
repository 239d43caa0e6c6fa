#include "labels/layouts_termica.h"
#include "labels/schema.h"
#include "labels/servico_etiquetas.h"
#include "platform/files.h"
#include "platform/ini.h"
#include "platform/printers.h"
#include "registers/cprodut.h"
#include "registers/janelas_registros.h"
#include "registers/loja_registros.h"
#include "startup/utilities.h"
#include "support/arquivos_teste.h"
#include "support/impressora_gravada.h"
#include "support/operador.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace kv::test {
namespace {

// The new-product register walked by keys and clicks over a store with one supplier and one
// group, the stock kept apart in sales floor and store-room (item 28 "S").
class CprodutCaminhoTest : public LojaRegistros {
protected:
    void SetUp() override {
        LojaRegistros::SetUp();
        if (HasFatalFailure()) return;
        app().state.unidades_validas = {QStringLiteral("UN")};
        app().state.cadastro_pelo_menu = QStringLiteral("1");
        app().state.itens_configuracao[27] = QStringLiteral("S");
        registrarJanelasRegistros(app(), processos, etiquetas);
        db().exec(QStringLiteral("INSERT INTO FORNECEDORES (CODIGO, RAZAOSOC, FANTASIA) "
                                 "VALUES (1, 'ATACADO LTDA', 'ATACADO')"));
        db().exec(QStringLiteral("INSERT INTO GRUPOS (CODIGO, DESCRICAO) VALUES (1, 'MERCEARIA')"));
        janelas << QStringLiteral("cprodut");
    }
};

// A stock typed that is not a number is refused at the save with its reason, nothing stored,
// and the box keeps what was typed, also when the operator goes back into it.
TEST_F(CprodutCaminhoTest, AStockThatIsNoNumberIsRefusedAndKeptAsTyped) {
    app().windows().show(QStringLiteral("cprodut"));
    auto* w = qobject_cast<cprodut*>(app().windows().loaded(QStringLiteral("cprodut")));
    ASSERT_NE(w, nullptr);
    abrirJanela(w);
    const QString codigo = QStringLiteral("789123450001");
    digitarNaCaixa(w->Text1[0], codigo + digito_ean13(codigo));
    digitarNaCaixa(w->Text1[2], QStringLiteral("PRODUTO DEZ"));
    escolherNaCaixa(w->Combo1[0], QStringLiteral("ATACADO"));
    escolherNaCaixa(w->Combo1[1], QStringLiteral("MERCEARIA"));
    digitarNaCaixa(w->Text1[6], QStringLiteral("1"));
    digitarNaCaixa(w->Text1[7], QStringLiteral("dez"));
    digitarNaCaixa(w->Text1[9], QStringLiteral("2,00"));
    digitarNaCaixa(w->Text1[10], QStringLiteral("3,50"));
    store.dialogs().clear();
    clicar(w, QStringLiteral("&Gravar"));
    EXPECT_EQ(store.dialogs().texts(),
              QStringList{QStringLiteral("Estoque Atual: \"dez\" não é um número.")});
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM PRODUTOS")), 0);
    EXPECT_EQ(w->Text1[7]->text(), "dez");

    // Back into the box to mend it: what was typed stays there to be typed over.
    QTest::mouseClick(w->Text1[7], Qt::LeftButton);
    EXPECT_EQ(w->Text1[7]->text(), "dez");
    store.dialogs().clear();
    clicar(w, QStringLiteral("&Gravar"));
    EXPECT_EQ(store.dialogs().texts(),
              QStringList{QStringLiteral("Estoque Atual: \"dez\" não é um número.")});
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM PRODUTOS")), 0);
}

const QString kPadrao = QStringLiteral("Laser Escritorio");
const QString kTermica = QStringLiteral("Argox OS-214");

// The new-product register on the real label service: the label text file in C:\, the Windows
// label printer recording its documents, the TSC and Datamax printers writing to a port file.
class CprodutEtiquetasTest : public LojaRegistros {
protected:
    void SetUp() override {
        LojaRegistros::SetUp();
        if (HasFatalFailure()) return;
        app().state.unidades_validas = {QStringLiteral("UN"), QStringLiteral("KG")};
        app().state.cadastro_pelo_menu = QStringLiteral("1");
        while (app().state.itens_configuracao.size() < 120)
            app().state.itens_configuracao << QString();
        app().state.itens_configuracao[72] = QStringLiteral("N");
        registrarJanelasRegistros(app(), processos, servico);
        db().exec(QStringLiteral("INSERT INTO FORNECEDORES (CODIGO, RAZAOSOC, FANTASIA) "
                                 "VALUES (1, 'ATACADO LTDA', 'ATACADO')"));
        db().exec(QStringLiteral("INSERT INTO GRUPOS (CODIGO, DESCRICAO) VALUES (1, 'MERCEARIA')"));
        janelas << QStringLiteral("cprodut");

        app().state.impressora_padrao = kPadrao;
        app().usarImpressoras(
            std::make_unique<Impressoras>(QStringList{kPadrao, kTermica}, kPadrao));
        auto gravada = std::make_unique<ImpressoraGravada>(app().impressoras());
        impressora = gravada.get();
        app().usarImpressora(std::move(gravada));
        const QString dad = app().paths().resolve(QStringLiteral("C:\\TVL\\TERMICA.DAD"));
        ASSERT_TRUE(QDir().mkpath(QFileInfo(dad).absolutePath()));
        ASSERT_TRUE(writeTextFile(dad, {kTermica}));

        Database termica;
        QString erro;
        ASSERT_TRUE(abrirTermica(termica, app().paths(), &erro)) << erro.toStdString();
        LayoutTermica layout;
        layout.campos = QStringList(18, QStringLiteral("10"));
        layout.campos[9] = QStringLiteral("300");
        layout.porta = int(portasTermica(TabelaTermica::TSC).indexOf(QStringLiteral("LPT1")));
        gravarLayout(termica, TabelaTermica::TSC, layout);
        layout.porta = int(portasTermica(TabelaTermica::Datamax).indexOf(QStringLiteral("LPT1")));
        gravarLayout(termica, TabelaTermica::Datamax, layout);
        ASSERT_TRUE(gravar_ini(QStringLiteral("PORTAS"), QStringLiteral("LPT1"), porta(),
                               app().paths().resolve(QStringLiteral("C:\\TVL\\PORTAS.INI"))));
    }
    QString porta() const { return store.driveC() + QStringLiteral("/lpt1.prn"); }
    QString allegro() const { return store.driveC() + QStringLiteral("/ALLEGRO.TXT"); }
    // Everything a label went out as: the label file, the Windows documents, the port's stream.
    QString etiquetaImpressa() const {
        QStringList saida = readTextFile(allegro());
        for (const DocumentoTexto& d : impressora->documentos)
            saida << ImpressoraGravada::linhas(d);
        saida << QString::fromLatin1(conteudoArquivo(porta()));
        return saida.join(QLatin1Char('|'));
    }

    EtiquetasKavron servico{app()};
    ImpressoraGravada* impressora = nullptr;
};

// "&Imp.Etiq.Gôndola e Gravar" with the check digit typed over, the description typed with
// blanks before it and the price "3,5": on every kind of label printer the label carries what the
// save stored (the computed check digit, the description trimmed, 3.50), never the boxes, so that
// its barcode scans as the product.
TEST_F(CprodutEtiquetasTest, TheLabelCarriesTheProductTheSaveStored) {
    const struct {
        const char* item29;
        const char* codigo;
        const char* descricao; // one product each: a description taken is refused
        int brancos;           // the blanks the layout puts before the description
    } casos[] = {
        {"C:\\1", "789123450011", "FEIJAO CARIOCA 1KG", 1},
        {"C:\\ 2", "789123450028", "FEIJAO PRETO 1KG", 4},
        {"C:\\ 3", "789123450035", "FEIJAO BRANCO 1KG", 0},
        {"C:\\ 4", "789123450042", "FEIJAO FRADINHO 1KG", 0},
    };
    // The label button shows when the window does, for a label printer configured.
    app().state.itens_configuracao[28] = QString::fromLatin1(casos[0].item29);
    app().windows().show(QStringLiteral("cprodut"));
    auto* w = qobject_cast<cprodut*>(app().windows().loaded(QStringLiteral("cprodut")));
    ASSERT_NE(w, nullptr);
    abrirJanela(w);
    for (const auto& c : casos) {
        SCOPED_TRACE(c.item29);
        app().state.itens_configuracao[28] = QString::fromLatin1(c.item29);
        QFile::remove(allegro());
        QFile::remove(porta());
        impressora->documentos.clear();
        const QString codigo = QString::fromLatin1(c.codigo);
        const QString digito = digito_ean13(codigo);
        const QString outro = QString::number((digito.toInt() + 4) % 10);
        digitarNaCaixa(w->Text1[0], codigo + digito);
        ASSERT_EQ(w->Text1[1]->text(), digito);
        digitarNaCaixa(w->Text1[1], outro);
        const QString descricao = QString::fromLatin1(c.descricao);
        digitarNaCaixa(w->Text1[2], QStringLiteral("   ") + descricao);
        escolherNaCaixa(w->Combo1[0], QStringLiteral("ATACADO"));
        escolherNaCaixa(w->Combo1[1], QStringLiteral("MERCEARIA"));
        digitarNaCaixa(w->Text1[6], QStringLiteral("1"));
        digitarNaCaixa(w->Text1[9], QStringLiteral("2,00"));
        digitarNaCaixa(w->Text1[10], QStringLiteral("3,5"));
        store.dialogs().clear();
        // The Datamax printer asks how many whatever item 73 holds.
        store.dialogs().typed(QStringLiteral("1"));
        clicar(w, QStringLiteral("&Imp.Etiq.Gôndola e Gravar"));

        const QString gravado = db().scalar(QStringLiteral("SELECT DIGITO FROM PRODUTOS WHERE "
                                                           "COD_PRODUTO = ?"),
                                            {codigo})
                                    .toString();
        ASSERT_EQ(gravado, digito) << store.dialogs().texts().join('|').toStdString();
        const QString saida = etiquetaImpressa();
        ASSERT_FALSE(saida.isEmpty()) << store.dialogs().texts().join('|').toStdString();
        EXPECT_FALSE(saida.contains(codigo + outro) ||
                     saida.contains(codigo + QLatin1Char(' ') + outro))
            << saida.toStdString();
        EXPECT_TRUE(saida.contains(codigo + digito) ||
                    saida.contains(codigo + QLatin1Char(' ') + digito))
            << saida.toStdString();
        EXPECT_TRUE(saida.contains(QString(c.brancos, QLatin1Char(' ')) + descricao))
            << saida.toStdString();
        EXPECT_FALSE(saida.contains(QString(c.brancos + 3, QLatin1Char(' ')) + descricao))
            << saida.toStdString();
        // The TSC and Datamax printers print the price with a comma.
        EXPECT_TRUE(saida.contains(QStringLiteral("R$ 3.50")) ||
                    saida.contains(QStringLiteral("R$ 3,50")))
            << saida.toStdString();
        // The register stays open for the next product.
        ASSERT_TRUE(w->isVisible());
    }
}

} // namespace
} // namespace kv::test
