#include "common/conflito.h"
#include "etiquetas_fixture.h"
#include "labels/CARTAZ.h"
#include "labels/cartaz.h"
#include "labels/prateleiras.h"
#include "labels/schema.h"
#include "platform/grid.h"
#include "product/pproduto_dados.h"
#include "startup/app.h"
#include "support/operador.h"
#include "support/outra_maquina.h"
#include "support/relatorios_gravados.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QPushButton>
#include <QSqlQuery>
#include <QTest>
#include <algorithm>
#include <functional>

namespace kv::test {
namespace {

const ProdutoTeste kArrozCartaz{
    .codigo = QStringLiteral("789100000001"),
    .digito = QStringLiteral("4"),
    .descricao = QStringLiteral("ARROZ BRANCO TIPO 1 PACOTE COM CINCO QUILOS E MEIO"),
    .unidade = QStringLiteral("PCT"),
    .precoVenda = Money::fromCents(2190)};
const ProdutoTeste kCafeCartaz{.codigo = QStringLiteral("789100000002"),
                               .digito = QStringLiteral("1"),
                               .descricao = QStringLiteral("CAFE TORRADO 500G"),
                               .precoVenda = Money::fromCents(1500),
                               .precoPromocao = Money::fromCents(1249),
                               .promocaoAtiva = 1};
// A promotional price without a running promotion.
const ProdutoTeste kBiscoito{.codigo = QStringLiteral("789100000003"),
                             .digito = QStringLiteral("8"),
                             .descricao = QStringLiteral("biscoito maizena 400g"),
                             .precoVenda = Money::fromCents(450),
                             .precoPromocao = Money::fromCents(399)};
const ProdutoTeste kQueijo{.codigo = QStringLiteral("789100000004"),
                           .digito = QStringLiteral("5"),
                           .descricao = QStringLiteral("QUEIJO MINAS"),
                           .unidade = QStringLiteral("KG"),
                           .precoVenda = Money::fromUnits(399050)};

// The settings grid's column 2 at the poster window's initial values, with changes by row.
std::vector<QString> grade(std::initializer_list<std::pair<int, QString>> mudancas = {}) {
    std::vector<QString> g;
    for (const LinhaCartaz& l : linhasCartaz())
        g.push_back(l.numero || l.coluna.startsWith(QLatin1String("FONTE")) ||
                            l.coluna.startsWith(QLatin1String("COR"))
                        ? QString()
                        : l.padrao);
    for (const auto& [linha, valor] : mudancas)
        g[static_cast<std::size_t>(linha - 1)] = valor;
    return g;
}

class CartazTest : public EtiquetasFixture {
protected:
    void SetUp() override {
        EtiquetasFixture::SetUp();
        for (const ProdutoTeste& p : {kArrozCartaz, kCafeCartaz, kBiscoito, kQueijo})
            inserir(p);
        const std::pair<const ProdutoTeste*, double> estoques[] = {
            {&kArrozCartaz, 12}, {&kCafeCartaz, -3}, {&kBiscoito, 0.1 + 0.2}, {&kQueijo, 2.5}};
        for (const auto& [p, estoque] : estoques)
            db().exec(QStringLiteral("UPDATE PRODUTOS SET ESTOQUEATUAL = ? WHERE COD_PRODUTO = ?"),
                      {estoque, p->codigo});
        app().windows().add(QStringLiteral("CARTAZ"), [this] { return new CARTAZ(app()); });
        app().windows().add(QStringLiteral("Estoque"), [] { return new QWidget; });
    }

    void TearDown() override {
        app().windows().unload(QStringLiteral("CARTAZ"));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    CARTAZ* abrir() {
        app().windows().show(QStringLiteral("CARTAZ"));
        return janela();
    }
    CARTAZ* janela() { return app().windows().get<CARTAZ>(QStringLiteral("CARTAZ")); }

    // Selects the list lines of these products, as the operator clicks them with Ctrl.
    void selecionar(std::initializer_list<const ProdutoTeste*> produtos) {
        QListView* lista = janela()->List1;
        lista->clearSelection();
        for (const ProdutoTeste* p : produtos) {
            const QAbstractItemModel* m = lista->model();
            for (int r = 0; r < m->rowCount(); ++r)
                if (m->index(r, 0).data(kPapelCodigoCartaz).toString() == p->codigo)
                    lista->selectionModel()->select(m->index(r, 0), QItemSelectionModel::Select);
        }
    }
    void clicar(int indice) { janela()->Command2[static_cast<std::size_t>(indice)]->click(); }
    // The window's list lines, in order, and the product code each keeps.
    QStringList linhasDaLista() {
        QStringList l;
        const QAbstractItemModel* m = janela()->List1->model();
        for (int r = 0; r < m->rowCount(); ++r)
            l << m->index(r, 0).data().toString();
        return l;
    }
    QStringList codigosDaLista() {
        QStringList l;
        const QAbstractItemModel* m = janela()->List1->model();
        for (int r = 0; r < m->rowCount(); ++r)
            l << m->index(r, 0).data(kPapelCodigoCartaz).toString();
        return l;
    }

    // Every row of creport, in order, as texts ("" for an empty column).
    std::vector<QStringList> linhasCreport() {
        std::vector<QStringList> linhas;
        QSqlQuery q = db().query(QStringLiteral("SELECT CAMPO1, CAMPO2, CAMPO3, CAMPO4, CAMPO5, "
                                                "CAMPO6 FROM creport ORDER BY ID"));
        while (q.next()) {
            QStringList l;
            for (int i = 0; i < 6; ++i)
                l << q.value(i).toString();
            linhas.push_back(l);
        }
        return linhas;
    }
    QVariantList cartazGravado() {
        return db().linha(QStringLiteral(
            "SELECT CONTORNO, TITULO, FONTETITULO, TAMANHOFONTETITULO, CORTITULO, ITALICOTITULO, "
            "NEGRITOTITULO, SUBLINHATITULO, FONTECORPO, TAMANHOFONTECORPO, CORCORPO, "
            "ITALICOCORPO, NEGRITOCORPO, SUBLINHACORPO, FONTEPRECO, TAMANHOFONTEPRECO, CORPRECO, "
            "ITALICOPRECO, NEGRITOPRECO, SUBLINHAPRECO, COMCODIGOCARTAZ2 FROM CARTAZ"));
    }
    QStringList nomesEmitidos() const {
        QStringList nomes;
        for (const RelatoriosGravados::Emitido& e : relatorios->emitidos)
            nomes << e.relatorio.nome;
        return nomes;
    }
};

// The stock of a poster list line fits its eight characters rounded, never cut.
TEST(TextoEstoqueCartaz, AQuantityFitsItsFieldRoundedNotCut) {
    const std::pair<double, const char*> casos[] = {
        {12, "12"},
        {2.5, "2.5"},
        {0.125, "0.125"},
        {-1.5, "-1.5"},
        {12345.6789, "12345.68"},
        {1234567.891, "1234567.9"},
        {123456.7891, "123456.8"},
    };
    for (const auto& [estoque, texto] : casos)
        EXPECT_EQ(textoEstoqueCartaz(estoque).toStdString(), texto) << estoque;
}

TEST_F(CartazTest, ListLinesShowTheProductInSeventyFiveColumns) {
    const std::vector<LinhaListaCartaz> linhas = linhasListaCartaz(db());
    struct Caso {
        const char* nome;
        const ProdutoTeste* produto;
        QString linha;
    };
    const Caso casos[] = {
        {"long description cut at 40", &kArrozCartaz,
         QStringLiteral("ARROZ BRANCO TIPO 1 PACOTE COM CINCO QUI 789100000001-4      21.90       "
                        "12")},
        {"promotion price, negative stock", &kCafeCartaz,
         QStringLiteral("CAFE TORRADO 500G                        789100000002-1      12.49       "
                        "-3")},
        {"promotion not running, 0.1 + 0.2 in stock", &kBiscoito,
         QStringLiteral("biscoito maizena 400g                    789100000003-8       4.50      "
                        "0.3")},
        {"fractional stock, price of four decimals", &kQueijo,
         QStringLiteral("QUEIJO MINAS                             789100000004-5      39.91      "
                        "2.5")},
    };
    ASSERT_EQ(linhas.size(), 4u);
    for (const Caso& c : casos) {
        const auto achada =
            std::find_if(linhas.begin(), linhas.end(),
                         [&](const LinhaListaCartaz& l) { return l.codigo == c.produto->codigo; });
        ASSERT_NE(achada, linhas.end()) << c.nome;
        EXPECT_EQ(achada->texto, c.linha) << c.nome;
        EXPECT_EQ(achada->texto.size(), 75) << c.nome;
    }
    // The queue's lines have no stock; a code with blanks shows without them.
    const QString fila = linhaListaCartaz(QStringLiteral("CAFE"), QStringLiteral(" 123 "),
                                          QStringLiteral("9"), Money::fromCents(-50), QString());
    EXPECT_EQ(fila, QStringLiteral("CAFE") + QString(37, QLatin1Char(' ')) +
                        QStringLiteral("         123-9      -0.50") + QString(9, QLatin1Char(' ')));
}

TEST_F(CartazTest, SectionFontsAreBuiltFromTheGridCells) {
    struct Caso {
        const char* nome;
        std::vector<QString> grade;
        const char* cabecalho;
        const char* detalhe1;
        const char* rodape;
        const char* detalhe2;
    };
    const Caso casos[] = {
        {"initial values", grade(), "HEADER;;0;T;T;T;F", "DETAIL;;0;T;T;T;F", "FOOTER;;0;T;T;T;F",
         "DETAIL; ;-10;T;T;F;F"},
        {"sizes and flags",
         grade({{6, QStringLiteral("ARIAL")},
                {7, QStringLiteral("60")},
                {9, QStringLiteral("N")},
                {10, QStringLiteral("s")},
                {11, QStringLiteral("S ")},
                {13, QStringLiteral("COURIER NEW")},
                {14, QStringLiteral("12.50")},
                {16, QStringLiteral("")},
                {20, QStringLiteral("BAHAMAS")},
                {21, QStringLiteral("80")},
                {25, QStringLiteral("N")}}),
         "HEADER;ARIAL;60;F;F;F;F", "DETAIL;COURIER NEW;12.5;F;T;T;F", "FOOTER;BAHAMAS;80;T;T;F;F",
         "DETAIL; ARIAL;20;F;F;F;F"},
        {"half a size", grade({{7, QStringLiteral("25")}, {10, QStringLiteral("N")}}),
         "HEADER;;25;T;F;T;F", "DETAIL;;0;T;T;T;F", "FOOTER;;0;T;T;T;F", "DETAIL; ;2.5;T;F;F;F"},
    };
    for (const Caso& c : casos) {
        EXPECT_EQ(fonteCabecalhoCartaz(c.grade), QString::fromUtf8(c.cabecalho)) << c.nome;
        EXPECT_EQ(fonteDetalheCartaz1(c.grade), QString::fromUtf8(c.detalhe1)) << c.nome;
        EXPECT_EQ(fonteRodapeCartaz(c.grade), QString::fromUtf8(c.rodape)) << c.nome;
        EXPECT_EQ(fonteDetalheCartaz2(c.grade), QString::fromUtf8(c.detalhe2)) << c.nome;
    }
}

TEST_F(CartazTest, FormulasPassTheirValuesAsData) {
    CartazGravado gravado{QStringLiteral("O'BOM PREÇO ='X'"), QStringLiteral("VERMELHO"),
                          QStringLiteral("AZUL REI"), QStringLiteral("VERDE LIMÃO"),
                          QStringLiteral("S")};
    const std::vector<FormulaRelatorio> f = formulasCartaz(
        grade({{3, QStringLiteral("N")}, {5, QStringLiteral("NÃO GRAVADO")}}), gravado);
    const std::pair<const char*, QString> esperadas[] = {{"DESTAQUE", QStringLiteral("N")},
                                                         {"TITULO", gravado.titulo},
                                                         {"CORTITULO", gravado.corTitulo},
                                                         {"CORCORPO", gravado.corCorpo},
                                                         {"CORPRECO", gravado.corPreco}};
    ASSERT_EQ(f.size(), std::size(esperadas));
    for (std::size_t i = 0; i < f.size(); ++i) {
        EXPECT_EQ(f[i].nome, QString::fromLatin1(esperadas[i].first)) << i;
        EXPECT_EQ(f[i].valor, esperadas[i].second) << i;
    }
}

TEST_F(CartazTest, EachButtonRunsItsTemplateWithItsFormulasAndFonts) {
    const CartazGravado gravado{QStringLiteral("OFERTA"), QStringLiteral("ROXO"),
                                QStringLiteral("PRETO"), QStringLiteral("VERDE"),
                                QStringLiteral("N")};
    struct Caso {
        BotaoCartaz botao;
        const char* destaque;
        const char* loja;
        const char* modelo;
        QStringList formulas;
        int fontes;
    };
    const QStringList cinco = {QStringLiteral("DESTAQUE"), QStringLiteral("TITULO"),
                               QStringLiteral("CORTITULO"), QStringLiteral("CORCORPO"),
                               QStringLiteral("CORPRECO")};
    const QStringList corpo = {QStringLiteral("CORCORPO")};
    const Caso casos[] = {
        {BotaoCartaz::Cartaz1, "S", "MERCADO", "CARTAZ.rpt", cinco, 3},
        {BotaoCartaz::Cartaz1, "N", "MERCADO", "CARTAZS.rpt", cinco, 3},
        {BotaoCartaz::Cartaz1, "s", "MERCADO", "CARTAZS.rpt", cinco, 3},
        {BotaoCartaz::Cartaz3, "N", "MERCADO", "CARTAZ3.rpt", cinco, 0},
        {BotaoCartaz::Cartaz2, "S", "MERCADO", "PROMOC.rpt", corpo, 1},
        {BotaoCartaz::Cartaz2, "N", "MERCADO", "PROMOCS.rpt", corpo, 1},
        {BotaoCartaz::Prateleiras1, "S", "MERCADO", "ETIQPRAT.rpt", {}, 0},
        {BotaoCartaz::Prateleiras1, "S", "Quibaba Supermercado", "ETCODQUI.rpt", {}, 0},
        {BotaoCartaz::Prateleiras2, "S", "MERCADO", "ETIQP01.rpt", {}, 0},
        {BotaoCartaz::Prateleiras2, "N", "MERCADO", "ETIQP01S.rpt", {}, 0},
        {BotaoCartaz::Prateleiras2, "N", "SUPER QUIBA", "ETCODQUI.rpt", {}, 0},
        {BotaoCartaz::CodigoBarras, "S", "MERCADO", "ETCOD6181.rpt", {}, 0},
        {BotaoCartaz::CodigoBarras, "S", "QUIBA", "ETCODQUI.rpt", {}, 0},
    };
    item(22, QStringLiteral(" 6181 "));
    for (const Caso& c : casos) {
        item(1, QString::fromUtf8(c.loja));
        const std::vector<QString> g =
            grade({{3, QString::fromLatin1(c.destaque)}, {7, QStringLiteral("60")}});
        const ExecucaoRelatorio e = execucaoCartaz(app(), c.botao, g, gravado);
        const QString nome = QString::fromUtf8(c.modelo);
        EXPECT_EQ(e.modelo, nome);
        EXPECT_EQ(e.destino, DestinoRelatorio::Janela) << c.modelo;
        QStringList formulas;
        for (const FormulaRelatorio& f : e.formulas)
            formulas << f.nome;
        EXPECT_EQ(formulas, c.formulas) << c.modelo;
        EXPECT_EQ(e.fontesSecao.size(), c.fontes) << c.modelo;
        if (c.fontes == 3) {
            EXPECT_EQ(e.fontesSecao, QStringList({fonteCabecalhoCartaz(g), fonteDetalheCartaz1(g),
                                                  fonteRodapeCartaz(g)}));
            EXPECT_EQ(e.fontesSecao[0], QStringLiteral("HEADER;;60;T;T;T;F"));
        }
        if (c.fontes == 1) {
            EXPECT_EQ(e.fontesSecao[0], QStringLiteral("DETAIL; ;20;T;T;F;F"));
        }
    }
}

// The settings show item and value side by side and the product lines show whole, stock included.
TEST_F(CartazTest, SettingsAndProductLinesShowWhole) {
    CARTAZ* w = abrir();
    QCoreApplication::processEvents();
    EXPECT_GE(w->GRID1->viewport()->width(), w->GRID1->colWidth(1) + w->GRID1->colWidth(2));
    EXPECT_GE(w->List1->viewport()->width(),
              w->List1->fontMetrics().horizontalAdvance(w->Label1->text()));
}

TEST_F(CartazTest, FirstActivationStoresTheInitialSettingsAndSaveReplacesThem) {
    db().exec(QStringLiteral("DELETE FROM CARTAZ"));
    CARTAZ* w = abrir();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Cartaz"));
    EXPECT_EQ(w->Label1->text(), QStringLiteral("Descrição                                   "
                                                "Código        P.Venda  Qt.Atual"));

    // Title "PROMOÇÃO", highlight "S", copies not stored, sizes 0, fonts and colours empty.
    const QVariantList esperado = {"S", "PROMOÇÃO", "",  0.0, "",  "S", "S", "S", "",  0.0, "",
                                   "S", "S",        "S", "",  0.0, "",  "S", "S", "S", "N"};
    QVariantList gravado = cartazGravado();
    ASSERT_EQ(gravado.size(), esperado.size());
    for (qsizetype i = 0; i < gravado.size(); ++i) {
        if (esperado[i].typeId() == QMetaType::Double)
            EXPECT_DOUBLE_EQ(gravado[i].toDouble(), esperado[i].toDouble()) << i;
        else
            EXPECT_EQ(gravado[i].toString(), esperado[i].toString()) << i;
    }
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM CARTAZ")).toInt(), 1);
    // The choice lists of the font and colour rows.
    EXPECT_EQ(w->GRID1->cellType(6, 2), CellType::ComboBox);
    EXPECT_EQ(w->GRID1->comboItems(13, 2), fontesCartaz());
    EXPECT_EQ(w->GRID1->comboItems(22, 2), coresCartaz());
    EXPECT_EQ(w->GRID1->text(1, 1), linhasCartaz()[0].legenda);

    // The list, sorted without regard to case, and the product of a selected line.
    EXPECT_EQ(codigosDaLista(), QStringList({kArrozCartaz.codigo, kBiscoito.codigo,
                                             kCafeCartaz.codigo, kQueijo.codigo}));

    // Saved: one row of the grid's values; a size with decimals stays a number, an empty one
    // is 0.
    w->GRID1->setText(5, 2, QStringLiteral("OFERTA D'OURO"));
    w->GRID1->setText(6, 2, QStringLiteral("COURIER NEW"));
    w->GRID1->setText(7, 2, QStringLiteral("44.5"));
    w->GRID1->setText(15, 2, QStringLiteral("AZUL REI"));
    w->GRID1->setText(21, 2, QString());
    w->GRID1->setText(27, 2, QStringLiteral("S"));
    w->Command1->click();
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM CARTAZ")).toInt(), 1);
    gravado = cartazGravado();
    EXPECT_EQ(gravado[1].toString(), QStringLiteral("OFERTA D'OURO"));
    EXPECT_EQ(gravado[2].toString(), QStringLiteral("COURIER NEW"));
    EXPECT_DOUBLE_EQ(gravado[3].toDouble(), 44.5);
    EXPECT_EQ(gravado[10].toString(), QStringLiteral("AZUL REI"));
    EXPECT_DOUBLE_EQ(gravado[15].toDouble(), 0);
    EXPECT_EQ(gravado[20].toString(), QStringLiteral("S"));
    EXPECT_TRUE(store.dialogs().messages.isEmpty());

    // An edit not saved is gone at the next showing.
    w->GRID1->setText(5, 2, QStringLiteral("RASCUNHO"));
    w->hide();
    w->show();
    EXPECT_EQ(w->GRID1->text(5, 2), QStringLiteral("OFERTA D'OURO"));
    EXPECT_EQ(w->GRID1->text(7, 2), QStringLiteral("44.5"));
}

// The list reads as a store reads: accented and small letters among the others, not after Z.
TEST_F(CartazTest, TheListSortsAccentsAndCaseAside) {
    const char* const descricoes[] = {"ZEBRA", "ÁGUA DE COCO", "Óleo de soja", "beto", "Águia"};
    int n = 10;
    for (const char* d : descricoes)
        inserir({.codigo = QStringLiteral("7891000000%1").arg(++n),
                 .digito = QString(),
                 .descricao = QString::fromUtf8(d)});
    abrir();
    QStringList lidas;
    for (const QString& l : linhasDaLista())
        lidas << l.left(40).trimmed();
    EXPECT_EQ(lidas, (QStringList{QStringLiteral("ÁGUA DE COCO"), QStringLiteral("Águia"),
                                  kArrozCartaz.descricao.left(40).trimmed(), QStringLiteral("beto"),
                                  kBiscoito.descricao, kCafeCartaz.descricao,
                                  QStringLiteral("Óleo de soja"), kQueijo.descricao,
                                  QStringLiteral("ZEBRA")}));
}

TEST_F(CartazTest, PosterOneWritesEveryCopyOfTheSelectionInTurn) {
    CARTAZ* w = abrir();
    w->GRID1->setText(2, 2, QStringLiteral("3"));
    selecionar({&kCafeCartaz, &kArrozCartaz});
    clicar(0);

    // List order (ARROZ before CAFE), copy 1 of both, then copy 2, then copy 3.
    const QStringList arroz = {"", "", kArrozCartaz.descricao, QStringLiteral("R$ 21,90"), "", ""};
    const QStringList cafe = {"", "", kCafeCartaz.descricao, QStringLiteral("R$ 12,49"), "", ""};
    const std::vector<QStringList> esperadas = {arroz, cafe, arroz, cafe, arroz, cafe};
    EXPECT_EQ(linhasCreport(), esperadas);
    ASSERT_EQ(relatorios->emitidos.size(), 1u);
    EXPECT_EQ(relatorios->emitidos[0].relatorio.nome, QStringLiteral("CARTAZ.rpt"));
    EXPECT_EQ(relatorios->emitidos[0].destino, DestinoRelatorio::Janela);
    EXPECT_EQ(relatorios->emitidos[0].relatorio.celulas.size(), 6u);
    // Every row carries the job's key, which names this machine.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(DISTINCT TRABALHO) FROM creport")).toInt(),
              1);

    // Copies 0 or blank: no row, and the template still runs.
    for (const QString& copias : {QStringLiteral("0"), QString()}) {
        w->GRID1->setText(2, 2, copias);
        clicar(0);
        EXPECT_TRUE(linhasCreport().empty()) << copias.toStdString();
    }
    EXPECT_EQ(relatorios->emitidos.size(), 3u);
}

// What customers read on the poster: the price with a decimal comma.
TEST_F(CartazTest, ThePosterPrintsThePriceWithAComma) {
    CARTAZ* w = abrir();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    QListView* lista = w->List1;
    const QAbstractItemModel* m = lista->model();
    for (int r = 0; r < m->rowCount(); ++r)
        if (m->index(r, 0).data(kPapelCodigoCartaz).toString() == kArrozCartaz.codigo)
            QTest::mouseClick(lista->viewport(), Qt::LeftButton, {},
                              lista->visualRect(m->index(r, 0)).center());
    QPushButton* cartaz1 = nullptr;
    for (QPushButton* b : w->findChildren<QPushButton*>())
        if (b->isVisible() && b->text() == QStringLiteral("Cartaz 1")) cartaz1 = b;
    ASSERT_NE(cartaz1, nullptr);
    QTest::mouseClick(cartaz1, Qt::LeftButton);

    ASSERT_EQ(relatorios->emitidos.size(), 1u);
    QStringList textos;
    for (const CelulaRelatorio& c : relatorios->emitidos[0].relatorio.celulas)
        for (const CampoRelatorio& campo : c.campos)
            textos << campo.texto;
    EXPECT_TRUE(textos.contains(QStringLiteral("R$ 21,90"))) << textos.join('|').toStdString();
    EXPECT_FALSE(textos.contains(QStringLiteral("R$ 21.90")));
}

TEST_F(CartazTest, EveryPrintButtonWritesItsRowsForItsTemplate) {
    item(22, QString());
    CARTAZ* w = abrir();
    w->GRID1->setText(27, 2, QStringLiteral("S"));
    w->Command1->click();
    w->GRID1->setText(27, 2, QStringLiteral("N")); // not saved: poster 2 reads the stored "S"
    selecionar({&kCafeCartaz, &kQueijo});
    const QStringList cafeCartaz = {"", "", kCafeCartaz.descricao, QStringLiteral("R$ 12,49"),
                                    "", ""};
    const QStringList queijoCartaz = {"", "", kQueijo.descricao, QStringLiteral("R$ 39,91"),
                                      "", ""};
    const QStringList cafe2 = {"",
                               "",
                               kCafeCartaz.descricao,
                               QStringLiteral("R$ 12,49"),
                               QStringLiteral("789100000002 1"),
                               QStringLiteral("S")};
    const QStringList queijo2 = {"",
                                 "",
                                 kQueijo.descricao,
                                 QStringLiteral("R$ 39,91"),
                                 QStringLiteral("789100000004 5"),
                                 QStringLiteral("S")};
    const auto prateleira = [](const ProdutoTeste& p, const char* preco) {
        return QStringList{p.codigo, p.digito, p.descricao, p.unidade, QString::fromLatin1(preco),
                           ""};
    };
    struct Caso {
        int indice;
        const char* modelo;
        std::vector<QStringList> linhas;
    };
    const Caso casos[] = {
        {0, "CARTAZ.rpt", {cafeCartaz, queijoCartaz}},
        {5, "PROMOC.rpt", {cafe2, queijo2}},
        {6, "CARTAZ3.rpt", {cafeCartaz, queijoCartaz}},
        {1, "ETIQPRAT.rpt", {prateleira(kCafeCartaz, "12.49"), prateleira(kQueijo, "39.91")}},
        {4, "ETIQP01.rpt", {prateleira(kCafeCartaz, "12.49"), prateleira(kQueijo, "39.91")}},
        // The barcode labels take the price as the product holds it.
        {7, "ETCOD.rpt", {prateleira(kCafeCartaz, "12.49"), prateleira(kQueijo, "39.905")}},
    };
    for (const Caso& c : casos) {
        relatorios->emitidos.clear();
        clicar(c.indice);
        EXPECT_EQ(linhasCreport(), c.linhas) << c.modelo;
        ASSERT_EQ(relatorios->emitidos.size(), 1u) << c.modelo;
        EXPECT_EQ(relatorios->emitidos[0].relatorio.nome, QString::fromLatin1(c.modelo));
        EXPECT_EQ(relatorios->emitidos[0].destino, DestinoRelatorio::Janela) << c.modelo;
    }
    EXPECT_TRUE(store.dialogs().messages.isEmpty());
}

TEST_F(CartazTest, HighlightOffAndTheQuibaStoreChooseOtherTemplates) {
    CARTAZ* w = abrir();
    selecionar({&kArrozCartaz});
    w->GRID1->setText(3, 2, QStringLiteral("N"));
    for (int i : {0, 5, 4})
        clicar(i);
    EXPECT_EQ(nomesEmitidos(),
              QStringList({QStringLiteral("CARTAZS.rpt"), QStringLiteral("PROMOCS.rpt"),
                           QStringLiteral("ETIQP01S.rpt")}));

    relatorios->emitidos.clear();
    item(1, QStringLiteral("SUPERMERCADO QUIBA"));
    for (int i : {1, 4, 7})
        clicar(i);
    EXPECT_EQ(nomesEmitidos(),
              QStringList({QStringLiteral("ETCODQUI.rpt"), QStringLiteral("ETCODQUI.rpt"),
                           QStringLiteral("ETCODQUI.rpt")}));
}

TEST_F(CartazTest, AnUnsavedTitleIsNotPrintedButAnUnsavedSizeIs) {
    CARTAZ* w = abrir();
    w->GRID1->setText(5, 2, QStringLiteral("O'BOM PREÇO"));
    w->Command1->click();
    w->GRID1->setText(5, 2, QStringLiteral("NÃO GRAVADO"));
    w->GRID1->setText(7, 2, QStringLiteral("70"));
    selecionar({&kArrozCartaz});
    clicar(0);
    ASSERT_EQ(relatorios->emitidos.size(), 1u);
    const CelulaRelatorio& c = relatorios->emitidos[0].relatorio.celulas.at(0);
    const QStringList textos = RelatoriosGravados::textos(c);
    EXPECT_TRUE(textos.contains(QStringLiteral("O'BOM PREÇO"))) << textos.join('|').toStdString();
    EXPECT_FALSE(textos.contains(QStringLiteral("NÃO GRAVADO")));
    const auto titulo = std::find_if(c.campos.begin(), c.campos.end(), [](const CampoRelatorio& f) {
        return f.texto == QStringLiteral("O'BOM PREÇO");
    });
    ASSERT_NE(titulo, c.campos.end());
    EXPECT_DOUBLE_EQ(titulo->fonte.pointSizeF(), 70);
}

TEST_F(CartazTest, NothingSelectedAsksForAnItem) {
    abrir();
    for (int i : {0, 1, 2, 4, 5, 6, 7}) {
        store.dialogs().clear();
        clicar(i);
        ASSERT_EQ(store.dialogs().messages.size(), 1) << i;
        const Dialogs::Message& m = store.dialogs().messages[0];
        EXPECT_EQ(m.text, QStringLiteral("Precisa selecionar ao menos um item.")) << i;
        EXPECT_EQ(m.title, QStringLiteral("Pellaro Sistemas"));
        EXPECT_EQ(m.buttons, Dialogs::Buttons::Ok);
    }
    EXPECT_TRUE(relatorios->emitidos.empty());
    EXPECT_TRUE(linhasCreport().empty());
}

TEST_F(CartazTest, AFailedRunShowsTheErrorAndLeavesNoRows) {
    CARTAZ* w = abrir();
    selecionar({&kArrozCartaz, &kCafeCartaz});
    // Rows of an earlier job of this machine go, whatever becomes of the new one.
    clicar(1);
    ASSERT_EQ(linhasCreport().size(), 2u);
    store.dialogs().clear();
    relatorios->emitidos.clear();

    relatorios->falharProximo = QStringLiteral("impressora desligada");
    clicar(0);
    ASSERT_EQ(store.dialogs().messages.size(), 1);
    const Dialogs::Message& m = store.dialogs().messages[0];
    EXPECT_EQ(m.text, QStringLiteral("Ocorreu o erro: impressora desligada"));
    EXPECT_EQ(m.title, QStringLiteral("Pellaro Sistemas"));
    EXPECT_EQ(m.icon, Dialogs::Icon::Critical);
    EXPECT_TRUE(relatorios->emitidos.empty());
    EXPECT_EQ(linhasCreport().size(), 2u);

    // A template that does not exist: the same, nothing printed.
    store.dialogs().clear();
    item(22, QStringLiteral("XYZ"));
    clicar(7);
    ASSERT_EQ(store.dialogs().messages.size(), 1);
    EXPECT_TRUE(store.dialogs().messages[0].text.startsWith(QStringLiteral("Ocorreu o erro: ")));
    EXPECT_TRUE(relatorios->emitidos.empty());
    EXPECT_EQ(linhasCreport().size(), 2u);
    EXPECT_TRUE(w->isVisible());
}

TEST_F(CartazTest, TheLabelSheetWantsAQuantityFirst) {
    CARTAZ* w = abrir();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    selecionar({&kArrozCartaz});
    w->Text1->setText(QStringLiteral("3"));
    w->Text2->setText(QString());
    w->Command1->setFocus();
    clicar(2);
    EXPECT_TRUE(store.dialogs().shown(QStringLiteral("Preciso da quantidade de etiquetas!")));
    EXPECT_TRUE(w->Text2->hasFocus());
    EXPECT_TRUE(relatorios->emitidos.empty());

    store.dialogs().clear();
    w->Text2->setText(QStringLiteral("2"));
    clicar(2);
    EXPECT_TRUE(store.dialogs().messages.isEmpty());
    ASSERT_EQ(relatorios->emitidos.size(), 1u);
    EXPECT_EQ(relatorios->emitidos[0].relatorio.nome, QStringLiteral("pimaco6080.rpt"));
}

TEST_F(CartazTest, SairClosesAndShowsTheStockWindow) {
    CARTAZ* w = abrir();
    QPointer<CARTAZ> guarda(w);
    clicar(3);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(guarda.isNull());
    EXPECT_TRUE(app().windows().get<QWidget>(QStringLiteral("Estoque"))->isVisible());
    EXPECT_TRUE(store.dialogs().messages.isEmpty());
}

TEST_F(CartazTest, TheRecordsQueuePrintsPosterTwoWithTheProductsPrice) {
    QVariantList lido = linhaCartazGravada(db());
    gravarCartaz(db(), grade({{15, QStringLiteral("VERMELHO")}, {27, QStringLiteral("S")}}), lido);
    EXPECT_TRUE(imprimirFilaCartaz(
        app(), {kCafeCartaz.codigo, QStringLiteral("000000000000"), kBiscoito.codigo},
        grade({{2, QStringLiteral("4")}, {3, QStringLiteral("N")}, {7, QStringLiteral("60")}})));
    // One poster each (the grid's copies do not count), a code not found left out.
    const std::vector<QStringList> esperadas = {
        {"", "", kCafeCartaz.descricao, QStringLiteral("R$ 12,49"),
         QStringLiteral("789100000002 1"), QStringLiteral("S")},
        {"", "", kBiscoito.descricao, QStringLiteral("R$ 4,50"), QStringLiteral("789100000003 8"),
         QStringLiteral("S")}};
    EXPECT_EQ(linhasCreport(), esperadas);
    ASSERT_EQ(relatorios->emitidos.size(), 1u);
    EXPECT_EQ(relatorios->emitidos[0].relatorio.nome, QStringLiteral("PROMOCS.rpt"));
    EXPECT_EQ(relatorios->emitidos[0].destino, DestinoRelatorio::Janela);

    relatorios->falharProximo = QStringLiteral("sem papel");
    EXPECT_FALSE(imprimirFilaCartaz(app(), {kCafeCartaz.codigo}, grade()));
    EXPECT_TRUE(store.dialogs().shown(QStringLiteral("Ocorreu o erro: sem papel")));
    EXPECT_EQ(linhasCreport(), esperadas);
}

// Walked: a selected line prints its own product, whatever the length of its code.
TEST_F(CartazTest, ASelectedLinePrintsItsOwnProductWhateverItsCode) {
    const ProdutoTeste pao{.codigo = QStringLiteral("1234"),
                           .digito = QString(),
                           .descricao = QStringLiteral("PAO FRANCES"),
                           .precoVenda = Money::fromCents(100)};
    const ProdutoTeste bolo{.codigo = QStringLiteral("12345"),
                            .digito = QString(),
                            .descricao = QStringLiteral("BOLO DE FUBA"),
                            .precoVenda = Money::fromCents(2000)};
    // Its first twelve characters are the code of the rice.
    const ProdutoTeste gourmet{.codigo = kArrozCartaz.codigo + QStringLiteral("5"),
                               .digito = QStringLiteral("7"),
                               .descricao = QStringLiteral("CAFE GOURMET"),
                               .precoVenda = Money::fromCents(4590)};
    for (const ProdutoTeste& p : {pao, bolo, gourmet})
        inserir(p);
    CARTAZ* w = abrir();
    test::abrirJanela(w);
    QListView* lista = w->List1;
    const QAbstractItemModel* m = lista->model();
    for (const ProdutoTeste* p : {&pao, &bolo, &gourmet}) {
        relatorios->emitidos.clear();
        for (int r = 0; r < m->rowCount(); ++r)
            if (m->index(r, 0).data().toString().startsWith(p->descricao)) {
                lista->scrollTo(m->index(r, 0));
                QTest::mouseClick(lista->viewport(), Qt::LeftButton, {},
                                  lista->visualRect(m->index(r, 0)).center());
            }
        test::clicar(w, QStringLiteral("Prateleiras 1"));
        const std::vector<QStringList> esperadas = {
            {p->codigo, p->digito, p->descricao, p->unidade, p->precoVenda.toString(2), ""}};
        EXPECT_EQ(linhasCreport(), esperadas) << p->descricao.toStdString();
        EXPECT_EQ(relatorios->emitidos.size(), 1u);
    }
    EXPECT_TRUE(store.dialogs().messages.isEmpty());
}

// A promotion left without a price: every tag, poster and label sheet prints the sale price.
TEST_F(CartazTest, APromotionWithoutAPricePrintsTheSalePrice) {
    const ProdutoTeste leite{.codigo = QStringLiteral("789100000005"),
                             .digito = QStringLiteral("2"),
                             .descricao = QStringLiteral("LEITE INTEGRAL"),
                             .precoVenda = Money::fromCents(450),
                             .promocaoAtiva = 1};
    inserir(leite);
    Database pimaco;
    QString erro;
    ASSERT_TRUE(abrirPimaco(pimaco, app().paths(), &erro)) << erro.toStdString();
    CARTAZ* w = abrir();
    selecionar({&leite});
    // The single row the print wrote, its column at that position.
    const auto impresso = [this](int posicao) {
        const std::vector<QStringList> linhas = linhasCreport();
        return linhas.size() == 1 ? linhas[0][posicao]
                                  : QStringLiteral("rows: %1").arg(linhas.size());
    };
    const auto botao = [this, &impresso](int indice, int posicao) {
        return [this, &impresso, indice, posicao] {
            clicar(indice);
            return impresso(posicao);
        };
    };
    const auto precalt = [this, &impresso, &leite](bool segundo) {
        return [this, &impresso, &leite, segundo] {
            prateleirasPrecalt(app(), {{leite.codigo + QStringLiteral("-2"), QStringLiteral("X")}},
                               segundo);
            return impresso(4);
        };
    };
    struct Caso {
        const char* via;
        std::function<QString()> imprimir;
        const char* preco;
    };
    const Caso casos[] = {
        {"Cartaz 1", botao(0, 3), "R$ 4,50"},
        {"Cartaz 2", botao(5, 3), "R$ 4,50"},
        {"Cartaz 3", botao(6, 3), "R$ 4,50"},
        {"Prateleiras 1", botao(1, 4), "4.50"},
        {"Prateleiras 2", botao(4, 4), "4.50"},
        {"Imprimir Código de barras", botao(7, 4), "4.5"},
        {"record's poster queue",
         [&] {
             imprimirFilaCartaz(app(), {leite.codigo}, grade());
             return impresso(3);
         },
         "R$ 4,50"},
        {"changed-price Prat.1", precalt(false), "4.5"},
        {"changed-price Prat.2", precalt(true), "4.50"},
        {"Pimaco 6080 sheet",
         [&] {
             test::digitarNaCaixa(w->Text2, QStringLiteral("1"));
             w->CheckP->setChecked(true);
             clicar(2);
             return pimaco
                 .scalar(QStringLiteral("SELECT PRECO FROM pimaco WHERE COD_BARRAS = ?"),
                         {leite.codigo + leite.digito})
                 .toString();
         },
         "4.50"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(c.imprimir(), QString::fromUtf8(c.preco)) << c.via;
    // The list line shows the price the prints take.
    const QAbstractItemModel* m = w->List1->model();
    for (int r = 0; r < m->rowCount(); ++r) {
        if (m->index(r, 0).data().toString().startsWith(leite.descricao)) {
            EXPECT_EQ(m->index(r, 0).data().toString().mid(56, 10).trimmed(),
                      QStringLiteral("4.50"));
        }
    }
    EXPECT_TRUE(store.dialogs().messages.isEmpty())
        << store.dialogs().texts().join('|').toStdString();
}

TEST_F(CartazTest, TheGeneralListingsRoutinesRunOnItsJob) {
    db().exec(QStringLiteral("DELETE FROM CARTAZ"));
    const auto trabalho = [&](const LinhaCreport& linha) {
        Transaction t(db());
        TrabalhoCreport job(db(), app().state.nome_maquina);
        job.escrever(linha);
        job.escrever(linha);
        const QString chave = job.chave();
        t.commit();
        return chave;
    };
    const std::optional<ProdutoEtiqueta> cafe = lerProdutoEtiqueta(db(), kCafeCartaz.codigo);
    ASSERT_TRUE(cafe);

    // Without settings each routine makes the row the poster window's first showing makes: the
    // title "PROMOÇÃO" and the highlighted designs.
    abrir();
    const QVariantList inicial = cartazGravado();
    app().windows().unload(QStringLiteral("CARTAZ"));
    for (bool cartaz2 : {false, true}) {
        db().exec(QStringLiteral("DELETE FROM CARTAZ"));
        relatorios->emitidos.clear();
        ASSERT_TRUE(cartaz2 ? carregacartaz2(app(), db(),
                                             trabalho(linhaCartaz2(*cafe, QStringLiteral("N"))))
                            : carregacartaz(app(), db(), trabalho(linhaCartaz1(*cafe))));
        EXPECT_EQ(cartazGravado(), inicial) << cartaz2;
        ASSERT_EQ(relatorios->emitidos.size(), 1u);
        EXPECT_EQ(relatorios->emitidos[0].relatorio.nome,
                  cartaz2 ? QStringLiteral("PROMOC.rpt") : QStringLiteral("CARTAZ.rpt"));
        if (!cartaz2) {
            EXPECT_TRUE(RelatoriosGravados::textos(relatorios->emitidos[0].relatorio.celulas[0])
                            .contains(QStringLiteral("PROMOÇÃO")));
        }
    }
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM CARTAZ")).toInt(), 1);
    relatorios->emitidos.clear();
    QVariantList lido = linhaCartazGravada(db());
    gravarCartaz(db(), grade({{5, QStringLiteral("QUEIMA")}}), lido);
    ASSERT_TRUE(carregacartaz(app(), db(), trabalho(linhaCartaz1(*cafe))));
    ASSERT_TRUE(carregacartaz2(app(), db(), trabalho(linhaCartaz2(*cafe, QStringLiteral("N")))));
    EXPECT_EQ(nomesEmitidos(),
              QStringList({QStringLiteral("CARTAZ.rpt"), QStringLiteral("PROMOC.rpt")}));
    EXPECT_EQ(relatorios->emitidos[0].relatorio.celulas.size(), 2u);
    EXPECT_TRUE(RelatoriosGravados::textos(relatorios->emitidos[0].relatorio.celulas[0])
                    .contains(QStringLiteral("QUEIMA")));

    relatorios->falharProximo = QStringLiteral("sem papel");
    EXPECT_FALSE(carregacartaz(app(), db(), trabalho(linhaCartaz1(*cafe))));
    EXPECT_TRUE(store.dialogs().shown(QStringLiteral("Ocorreu o erro: sem papel")));
}

TEST_F(CartazTest, TypedSizesAndCopiesAreReadAsTheOperatorWritesThemOrRefused) {
    CARTAZ* w = abrir();
    abrirJanela(w);
    selecionar({&kCafeCartaz});
    const QString tamanho = QStringLiteral("Tamanho da fonte: Máx.80");
    const QString copias = QStringLiteral("Quantas cópias p/cada um");
    struct Caso {
        int linha; // 7 the title's size, 2 the copies
        const char* digitado;
        double tamanho;       // the title's size stored
        int cartazes;         // the poster rows written
        const char* mensagem; // after the caption; nullptr when read
    } casos[] = {
        {7, "abc", 0, 0, ": \"abc\" não é um número."},
        {7, "-40", 0, 0, ": \"-40\" não pode ser negativo."},
        {7, "44,5", 44.5, 1, nullptr},
        {7, "1.234,5", 1234.5, 1, nullptr},
        {2, "2,5", 1234.5, 0, ": \"2,5\" não é um número inteiro."},
        {2, "1 5", 1234.5, 0, ": \"1 5\" não é um número."},
        {2, "2", 1234.5, 2, nullptr},
        // One "." before three digits: a thousand copies or one? Asked, not guessed.
        {2, "1.000", 1234.5, 0,
         ": \"1.000\" pode ser milhar ou decimais: digite \"1000\" sem o ponto."},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.digitado);
        store.dialogs().clear();
        relatorios->emitidos.clear();
        const QVariantList antes = cartazGravado();
        digitarNaCelula(w->GRID1, c.linha, 2, QString::fromUtf8(c.digitado));
        w->Command1->click();
        clicar(0);
        if (c.mensagem) {
            const QString m = (c.linha == 7 ? tamanho : copias) + QString::fromUtf8(c.mensagem);
            // Neither saved nor printed, and the cell is the current one again.
            EXPECT_EQ(store.dialogs().texts(), QStringList({m, m}));
            EXPECT_EQ(store.dialogs().messages.last().icon, Dialogs::Icon::Warning);
            EXPECT_EQ(cartazGravado(), antes);
            EXPECT_TRUE(relatorios->emitidos.empty());
            EXPECT_EQ(w->GRID1->activeRow(), c.linha);
            EXPECT_EQ(w->GRID1->activeCol(), 2);
            continue;
        }
        EXPECT_TRUE(store.dialogs().messages.isEmpty())
            << store.dialogs().texts().join('\n').toStdString();
        EXPECT_DOUBLE_EQ(cartazGravado()[3].toDouble(), c.tamanho);
        EXPECT_EQ(linhasCreport().size(), static_cast<std::size_t>(c.cartazes));
        ASSERT_EQ(relatorios->emitidos.size(), 1u);
    }
}

// Both machines show the poster window; the other one saves, then this one saves its title
// size. A save over settings another machine changed since they were read is refused and the
// grid read again; the operator types the size once more and both changes stay.
TEST_F(CartazTest, ASaveOverAnotherMachinesSettingsIsRefusedAndTheGridReadAgain) {
    struct Caso {
        const char* nome;
        const char* tituloDaOutra; // typed by the other machine before its save; none: unchanged
        bool recusado;
    } casos[] = {
        {"another title saved", "QUEIMA TOTAL", true},
        {"the same settings saved again", nullptr, false},
    };
    CARTAZ* w = abrir();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        store.dialogs().clear();
        db().exec(QStringLiteral("UPDATE CARTAZ SET TITULO = ?, TAMANHOFONTETITULO = 0"),
                  {QStringLiteral("PROMOÇÃO")});
        w->hide();
        w->show();
        OutraMaquina outra(store);
        CARTAZ daOutra(outra.app);
        abrirJanela(&daOutra);
        if (c.tituloDaOutra)
            digitarNaCelula(daOutra.GRID1, 5, 2, QString::fromUtf8(c.tituloDaOutra));
        daOutra.Command1->click();
        EXPECT_TRUE(outra.dialogs().messages.isEmpty());

        abrirJanela(w);
        digitarNaCelula(w->GRID1, 7, 2, QStringLiteral("44,5"));
        w->Command1->click();
        const QString titulo =
            c.tituloDaOutra ? QString::fromUtf8(c.tituloDaOutra) : QStringLiteral("PROMOÇÃO");
        if (c.recusado) {
            EXPECT_EQ(store.dialogs().texts(), QStringList{mensagemOutraMaquina()});
            EXPECT_EQ(store.dialogs().messages.last().icon, Dialogs::Icon::Warning);
            EXPECT_EQ(cartazGravado()[1].toString(), titulo);
            EXPECT_DOUBLE_EQ(cartazGravado()[3].toDouble(), 0);
            EXPECT_EQ(w->GRID1->text(5, 2), titulo);
            EXPECT_EQ(w->GRID1->text(7, 2), QStringLiteral("0"));
            store.dialogs().clear();
            digitarNaCelula(w->GRID1, 7, 2, QStringLiteral("44,5"));
            w->Command1->click();
        }
        EXPECT_TRUE(store.dialogs().messages.isEmpty())
            << store.dialogs().texts().join('\n').toStdString();
        EXPECT_EQ(cartazGravado()[1].toString(), titulo);
        EXPECT_DOUBLE_EQ(cartazGravado()[3].toDouble(), 44.5);
    }
}

TEST_F(CartazTest, TheRecordsQueuePrintsNothingOfARefusedTitleSize) {
    imprimirFilaCartaz(app(), {kCafeCartaz.codigo}, grade({{7, QStringLiteral("4O")}}));
    EXPECT_EQ(store.dialogs().texts(),
              QStringList{QStringLiteral("Tamanho da fonte: Máx.80: \"4O\" não é um número.")});
    EXPECT_TRUE(relatorios->emitidos.empty());
}

// Walked: the window's list shows a stock of four decimals rounded to its field, never cut.
TEST_F(CartazTest, TheListShowsAStockRoundedToItsField) {
    db().exec(QStringLiteral("UPDATE PRODUTOS SET ESTOQUEATUAL = 12345.6789 WHERE COD_PRODUTO = ?"),
              {kQueijo.codigo});
    CARTAZ* w = abrir();
    ASSERT_NE(w, nullptr);
    test::abrirJanela(w);
    const QStringList linhas = linhasDaLista();
    const QString queijo = linhas.value(codigosDaLista().indexOf(kQueijo.codigo));
    EXPECT_TRUE(queijo.endsWith(QStringLiteral("12345.68"))) << queijo.toStdString();
}

} // namespace
} // namespace kv::test
