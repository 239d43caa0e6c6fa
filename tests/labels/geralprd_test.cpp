#include "common/conflito.h"
#include "labels/GERALPRD.h"
#include "labels/geral_produtos.h"
#include "labels/servico_etiquetas.h"
#include "platform/db.h"
#include "platform/files.h"
#include "platform/grid.h"
#include "registers/loja_registros.h"
#include "startup/Estoque.h"
#include "support/auditoria_teste.h"
#include "support/banco_teste.h"
#include "support/linhas_teste.h"
#include "support/operador.h"
#include "support/pdf_texto.h"
#include "support/relatorios_gravados.h"

#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

using namespace kv;

namespace {

struct ProdutoGeralprd {
    const char* codigo;
    const char* digito;
    const char* descricao;
    const char* grupo;
    const char* sazonalidade;
    qint64 venda = 90'000; // ten-thousandths
    qint64 promocao = 0;
    int ativa = 0;
};

// Ten products: two groups (one with an apostrophe), seasons whose names hold one another.
const ProdutoGeralprd kProdutos[] = {
    {"789000000011", "4", "ARROZ TIPO 1", "MERCEARIA", "NATAL-"},
    {"789000000022", "1", "BISCOITO AGUA", "MERCEARIA", "NATAL LUZ-"},
    {"789000000033", "8", "AGUA MINERAL", "D'AGUA", "PASCOA-"},
    {"789000000044", "5", "AGUA COM GAS", "D'AGUA", ""},
    {"789000000055", "2", "CAFE 500G", "MERCEARIA", "Natal-", 120'000, 75'000, 1},
    {"789000000066", "9", "FEIJAO", "MERCEARIA", ""},
    {"789000000077", "6", "FARINHA", "MERCEARIA", ""},
    {"789000000088", "3", "OLEO", "MERCEARIA", ""},
    {"789000000099", "0", "SAL", "MERCEARIA", ""},
    {"789000000105", "7", "ACUCAR", "MERCEARIA", ""},
};

class GeralprdTest : public test::LojaRegistros {
protected:
    void SetUp() override {
        LojaRegistros::SetUp();
        if (HasFatalFailure()) return;
        auto gravados = std::make_unique<RelatoriosGravados>();
        relatorios = gravados.get();
        app().usarRelatorios(std::move(gravados));
        db().exec("DELETE FROM SAZONALIDADE");
        int seq = 0;
        for (const char* s : {"NATAL", "NATAL LUZ", "PASCOA"})
            db().exec("INSERT INTO SAZONALIDADE (SEQUENCIA, DESCRICAO_DA_SAZONALIDADE) "
                      "VALUES (?, ?)",
                      {++seq, QString::fromLatin1(s)});
        db().exec("DELETE FROM GRUPOS");
        db().exec("INSERT INTO GRUPOS (CODIGO, DESCRICAO) VALUES (1, 'MERCEARIA'), "
                  "(2, 'D''AGUA')");
        for (const ProdutoGeralprd& p : kProdutos)
            db().exec("INSERT INTO PRODUTOS (COD_PRODUTO, DIGITO, DESCRICAO, FORNECEDOR, GRUPO, "
                      "UNIDADE, SITUACAOTRIBUTARIA, SAZONALIDADE, PRECOVENDA, PRECOPROMOCAO, "
                      "PROMOCAOATIVA, METODO, ETIQUETAS, IMPRESSO) VALUES (?, ?, ?, 'DISTRIB', "
                      "?, 'UN', '01', ?, ?, ?, ?, 0, 0, 0)",
                      {QString::fromLatin1(p.codigo), QString::fromLatin1(p.digito),
                       QString::fromLatin1(p.descricao), QString::fromLatin1(p.grupo),
                       QString::fromLatin1(p.sazonalidade), p.venda, p.promocao, p.ativa});
        app().state.unidades_validas = {QStringLiteral("UN"), QStringLiteral("KG"),
                                        QStringLiteral("CX")};
        app().windows().add(QStringLiteral("GERALPRD"),
                            [this] { return new GERALPRD(app(), processos, etiquetas); });
        janelas = {QStringLiteral("GERALPRD")};
    }

    GERALPRD* abrir() { return mostrar<GERALPRD>(QStringLiteral("GERALPRD")); }
    GERALPRD* listar() {
        GERALPRD* w = abrir();
        if (w) w->Command3->click();
        return w;
    }
    static void marcar(GERALPRD* w, const QStringList& nomes) {
        for (int i = 0; i < w->List1->count(); ++i)
            w->List1->item(i)->setCheckState(
                nomes.contains(w->List1->item(i)->text()) ? Qt::Checked : Qt::Unchecked);
    }
    // Sets the label count of the rows of these codes, in the grid only.
    static void contagens(GERALPRD* w,
                          const QList<std::pair<const char*, const char*>>& contagens) {
        for (const auto& [codigo, n] : contagens)
            for (int r = 1; r <= w->grade()->maxRows(); ++r)
                if (w->grade()->text(r, 1).startsWith(QLatin1String(codigo)))
                    w->grade()->setText(r, geral::kEtiquetas, QString::fromLatin1(n));
    }
    QStringList produtos() {
        return test::linhasDaConsulta(db(), "SELECT COD_PRODUTO, DESCRICAO, UNIDADE, "
                                            "SITUACAOTRIBUTARIA, ETIQUETAS, METODO, GRUPO "
                                            "FROM PRODUTOS ORDER BY COD_PRODUTO");
    }
    QStringList creport() {
        return test::linhasDaConsulta(db(), "SELECT CAMPO1, CAMPO2, CAMPO3, CAMPO4, CAMPO5, "
                                            "CAMPO6 FROM creport ORDER BY ID");
    }
    int etiquetasDe(const char* codigo) {
        return contar("SELECT ETIQUETAS FROM PRODUTOS WHERE COD_PRODUTO = ?",
                      {QString::fromLatin1(codigo)});
    }
    QStringList modelos() const {
        QStringList m;
        for (const auto& e : relatorios->emitidos)
            m << e.relatorio.nome;
        return m;
    }

    RelatoriosGravados* relatorios = nullptr;
};

TEST_F(GeralprdTest, OpensEmptyWithItsFiltersAndButtons) {
    GERALPRD* w = abrir();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "Listagem Geral de Produtos");
    EXPECT_EQ(w->grade()->maxRows(), 0);
    EXPECT_EQ(w->Label4->text(), "0");
    EXPECT_EQ(w->Combo1->currentText(), "(Todos)");
    EXPECT_EQ(w->Combo1->count(), 3);
    EXPECT_EQ(w->Combo1->itemText(1), "D'AGUA");
    ASSERT_EQ(w->List1->count(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(w->List1->item(i)->checkState(), Qt::Unchecked);
    const QStringList titulos{"Código", "Descrição", "Último Fornecedor", "Grupo",
                              "Un.",    "S.T.",      "Qtd.Etiq.",         "Sazonalidade"};
    for (int c = 1; c <= 8; ++c)
        EXPECT_EQ(w->grade()->text(0, c), titulos.at(c - 1));
    const std::pair<int, const char*> botoes[] = {{0, "&Imprimir"},
                                                  {1, "Etiq. Impressora Térmica"},
                                                  {2, "&Reconstruir Listagem"},
                                                  {3, "Cartaz 1"},
                                                  {4, "&C.Barras"},
                                                  {5, "Prat.1"},
                                                  {6, "Marcar todos"},
                                                  {7, "Desmarcar todos"},
                                                  {8, "Prat.2"},
                                                  {9, "Cartaz 2"},
                                                  {10, "&Sair"}};
    for (const auto& [i, texto] : botoes) {
        ASSERT_NE(w->Command1[i], nullptr) << i;
        EXPECT_EQ(w->Command1[i]->text(), QString::fromUtf8(texto));
        EXPECT_EQ(w->Command1[i]->objectName(), QStringLiteral("Command1(%1)").arg(i));
    }
    EXPECT_NE(w->findChild<Grid*>("grid_oculto"), nullptr);
    // Item 111 blank: no code print; item 29 blank: no thermal labels.
    EXPECT_TRUE(w->Command4->isHidden());
    EXPECT_TRUE(w->Command1[1]->isHidden());
}

TEST_F(GeralprdTest, OptionalButtonsFollowItems111And29) {
    app().state.itens_configuracao[110] = QStringLiteral("S");
    app().state.itens_configuracao[28] = QStringLiteral("C:\\ 1");
    GERALPRD* w = abrir();
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(w->Command4->isHidden());
    EXPECT_FALSE(w->Command1[1]->isHidden());
}

TEST_F(GeralprdTest, ListsByGroupAndSeasons) {
    struct Caso {
        const char* nome;
        int grupo; // Combo1 index
        QStringList sazonalidades;
        QStringList codigos;
    };
    const QStringList todos = [] {
        QStringList c;
        for (const ProdutoGeralprd& p : kProdutos)
            c << QString::fromLatin1(p.codigo) + "-" + QString::fromLatin1(p.digito);
        c.sort();
        return c;
    }();
    const Caso casos[] = {
        {"all in code order", 0, {}, todos},
        {"a group with an apostrophe", 1, {}, {"789000000033-8", "789000000044-5"}},
        // The name inside a longer one matches too; letter case counts.
        {"one season", 0, {"NATAL"}, {"789000000011-4", "789000000022-1"}},
        {"two seasons", 0, {"NATAL LUZ", "PASCOA"}, {"789000000022-1", "789000000033-8"}},
        {"group and season", 2, {"NATAL"}, {"789000000011-4", "789000000022-1"}},
        {"season of another group", 1, {"NATAL"}, {}},
    };
    GERALPRD* w = abrir();
    ASSERT_NE(w, nullptr);
    for (const Caso& c : casos) {
        w->Combo1->setCurrentIndex(c.grupo);
        marcar(w, c.sazonalidades);
        w->Command3->click();
        EXPECT_EQ(test::colunaDaGrade(*w->grade(), 1), c.codigos) << c.nome;
        EXPECT_EQ(w->Label4->text(), QString::number(c.codigos.size())) << c.nome;
    }
    EXPECT_TRUE(store.dialogs().texts().isEmpty());

    marcar(w, {});
    w->Combo1->setCurrentIndex(0);
    w->botaoReconstruir()->click();
    ASSERT_EQ(w->grade()->maxRows(), 10);
    EXPECT_EQ(test::linhasDaGrade(*w->grade()).at(2),
              "789000000033-8|AGUA MINERAL|DISTRIB|D'AGUA|UN|01|0|PASCOA-");
}

TEST_F(GeralprdTest, TheListingReadsOnAnIndex) {
    for (const auto& grupo : {std::optional<QString>(), std::optional<QString>("D'AGUA")}) {
        const ConsultaGeralProdutos c = consultaGeralProdutos(grupo);
        const PlanoConsulta p = db().plano(c.sql, c.parametros);
        EXPECT_FALSE(p.indices.isEmpty()) << p.texto.toStdString();
        EXPECT_TRUE(p.varreduras.isEmpty()) << p.texto.toStdString();
    }
}

// The operator's main path: the listing opened from the menu, listed with a click, cells typed
// key by key; each is stored at once and the grid shows what was stored.
TEST_F(GeralprdTest, TypedCellsAreStoredAndShownAsTyped) {
    app().state.direitos_operador_1 = QStringLiteral("1111");
    CopiaUnica copia(app().paths());
    Estoque estoque(app(), processos, copia);
    test::escolherMenu(&estoque,
                       {QStringLiteral("Relatórios"), QStringLiteral("Geral (Dados de Cadastro)")});
    auto* w = qobject_cast<GERALPRD*>(app().windows().loaded(QStringLiteral("GERALPRD")));
    ASSERT_NE(w, nullptr);
    test::abrirJanela(w);
    test::clicar(w, QStringLiteral("&Listar"));
    ASSERT_EQ(w->grade()->maxRows(), 10);
    test::digitarNaCelula(w->grade(), 1, geral::kDescricao, QStringLiteral("ARROZ TIPO 2"));
    test::digitarNaCelula(w->grade(), 1, geral::kUnidade, QStringLiteral("KG"));
    test::digitarNaCelula(w->grade(), 1, geral::kSituacao, QStringLiteral("3"));
    test::digitarNaCelula(w->grade(), 1, geral::kEtiquetas, QStringLiteral("2"));
    EXPECT_TRUE(store.dialogs().messages.isEmpty())
        << store.dialogs().texts().join('|').toStdString();
    EXPECT_EQ(produtos().first(), QStringLiteral("789000000011|ARROZ TIPO 2|KG|3|2|1|MERCEARIA"));
    QStringList mostrada;
    for (int c = geral::kDescricao; c <= geral::kEtiquetas; ++c)
        mostrada << w->grade()->text(1, c);
    EXPECT_EQ(mostrada.join('|'), QStringLiteral("ARROZ TIPO 2|DISTRIB|MERCEARIA|KG|3|2"));
}

// The list corrects a product in place: a unit or tax situation its record would refuse is
// refused here with the record's message, nothing written, and the cell shows what is stored.
TEST_F(GeralprdTest, AUnitOrTaxSituationTheRecordRefusesIsNotStored) {
    GERALPRD* w = abrir();
    ASSERT_NE(w, nullptr);
    test::abrirJanela(w);
    test::clicar(w, QStringLiteral("&Listar"));
    ASSERT_EQ(w->grade()->maxRows(), 10);
    const struct Caso {
        int coluna;
        const char* digitado;
        const char* mensagem;
    } casos[] = {
        {geral::kUnidade, "XX", "A UNIDADE está INCORRETA."},
        {geral::kUnidade, "kg", "A UNIDADE está INCORRETA."},
        {geral::kUnidade, " ", "Preciso da UNIDADE."},
        {geral::kSituacao, "13", "Deve estar entre 1 e 12"},
        {geral::kSituacao, "0", "Deve estar entre 1 e 12"},
        {geral::kSituacao, "2,5", "Deve estar entre 1 e 12"},
        {geral::kSituacao, "T", "Deve estar entre 1 e 12"},
    };
    const QStringList antes = produtos();
    const qsizetype auditados = test::textosAuditoria(store).size();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.digitado);
        store.dialogs().clear();
        test::digitarNaCelula(w->grade(), 1, c.coluna, QString::fromUtf8(c.digitado));
        EXPECT_EQ(store.dialogs().texts(), QStringList{QString::fromUtf8(c.mensagem)});
        EXPECT_EQ(w->grade()->text(1, c.coluna), c.coluna == geral::kUnidade ? "UN" : "01");
    }
    EXPECT_EQ(produtos(), antes);
    EXPECT_EQ(test::textosAuditoria(store).size(), auditados);
}

TEST_F(GeralprdTest, ATypedLabelCountIsStoredOrRefusedWithItsReason) {
    GERALPRD* w = listar();
    ASSERT_NE(w, nullptr);
    Grid* g = w->grade();
    struct Caso {
        const char* digitado;
        DesfechoCelula desfecho;
        int etiquetas; // ETIQUETAS afterwards
    } casos[] = {
        {"3", DesfechoCelula::Gravado, 3},
        {"2.5", DesfechoCelula::ContagemRecusada, 3},
        {"-1", DesfechoCelula::ContagemRecusada, 3},
        {"abc", DesfechoCelula::ContagemRecusada, 3},
        {"1.000", DesfechoCelula::ContagemRecusada, 3}, // a thousand, or 1 with decimals?
        {"0", DesfechoCelula::Gravado, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.digitado);
        const qsizetype auditados = test::textosAuditoria(store).size();
        EXPECT_EQ(gravarCelulaGeralProdutos(app(), "789000000011", geral::kEtiquetas,
                                            QString::fromLatin1(c.digitado), {}),
                  c.desfecho);
        EXPECT_EQ(etiquetasDe("789000000011"), c.etiquetas);
        if (c.desfecho == DesfechoCelula::ContagemRecusada) {
            EXPECT_EQ(test::textosAuditoria(store).size(), auditados);
        }
    }
    // The same answer for every row is read the same way, and refused ones change no row.
    const QStringList antes = test::colunaDaGrade(*g, geral::kEtiquetas);
    for (const char* resposta : {"2.5", "-1", "abc", "1.000", "1.500"}) {
        store.dialogs().clear();
        store.dialogs().typed(QString::fromLatin1(resposta));
        w->Command1[6]->click();
        ASSERT_EQ(store.dialogs().messages.size(), 1) << resposta;
        EXPECT_TRUE(store.dialogs().messages[0].text.startsWith("Qtd.Etiq.: ")) << resposta;
        EXPECT_EQ(test::colunaDaGrade(*g, geral::kEtiquetas), antes) << resposta;
    }
}

TEST_F(GeralprdTest, ACellChangeStoresOnlyItsColumnMarksAndAuditsTheProduct) {
    struct Caso {
        int coluna;
        const char* texto;
        const char* depois; // the product's row afterwards
    };
    const Caso casos[] = {
        {geral::kDescricao, "ARROZ PARBOILIZADO", "ARROZ PARBOILIZADO|UN|01|0|1"},
        {geral::kUnidade, "KG", "ARROZ TIPO 1|KG|01|0|1"},
        {geral::kSituacao, "12", "ARROZ TIPO 1|UN|12|0|1"},
        {geral::kEtiquetas, "3", "ARROZ TIPO 1|UN|01|3|0"}, // a count is no price change
    };
    for (const Caso& c : casos) {
        db().exec("UPDATE PRODUTOS SET DESCRICAO = 'ARROZ TIPO 1', UNIDADE = 'UN', "
                  "SITUACAOTRIBUTARIA = '01', ETIQUETAS = 0, METODO = 0");
        GERALPRD* w = listar();
        ASSERT_NE(w, nullptr);
        const QStringList antes = produtos();
        const qsizetype auditados = test::textosAuditoria(store).size();
        ASSERT_TRUE(editar(w->grade(), 1, c.coluna, QString::fromLatin1(c.texto))) << c.coluna;
        const QStringList depois = produtos();
        EXPECT_EQ(depois.mid(1), antes.mid(1)) << "other products untouched";
        EXPECT_EQ(depois.at(0),
                  QStringLiteral("789000000011|%1|MERCEARIA").arg(QString::fromLatin1(c.depois)))
            << c.coluna << " " << c.texto;
        const QString descricao = depois.at(0).section('|', 1, 1);
        EXPECT_EQ(test::textosAuditoria(store).mid(auditados),
                  QStringList{"Alteração do produto 789000000011 " + descricao});
        app().windows().unload(QStringLiteral("GERALPRD"));
    }
}

// A typed label count stores ETIQUETAS alone, so the product does not show on the changed-price
// listing; a count equal to the stored one (0 over a "Marcar todos" 2 kept in the grid) writes
// and audits nothing.
TEST_F(GeralprdTest, ATypedCountStoresOnlyANewCountAndLeavesTheProductUnchanged) {
    db().exec("UPDATE PRODUTOS SET METODO = 2, IMPRESSO = 1");
    GERALPRD* w = listar();
    ASSERT_NE(w, nullptr);
    test::abrirJanela(w);
    store.dialogs().typed("2");
    test::clicar(w, QStringLiteral("Marcar todos"));
    test::abrirJanela(w);
    const QStringList antes = produtos();
    const qsizetype auditados = test::textosAuditoria(store).size();
    test::digitarNaCelula(w->grade(), 2, geral::kEtiquetas, QStringLiteral("0"));
    EXPECT_EQ(w->grade()->text(2, geral::kEtiquetas), QStringLiteral("0"));
    EXPECT_EQ(produtos(), antes);
    EXPECT_EQ(test::textosAuditoria(store).size(), auditados);

    test::digitarNaCelula(w->grade(), 1, geral::kEtiquetas, QStringLiteral("3"));
    EXPECT_EQ(produtos().first(), QStringLiteral("789000000011|ARROZ TIPO 1|UN|01|3|2|MERCEARIA"));
    EXPECT_EQ(contar("SELECT COUNT(*) FROM PRODUTOS WHERE METODO = 1 OR IMPRESSO = 0"), 0);
    EXPECT_EQ(test::textosAuditoria(store).mid(auditados),
              QStringList{"Alteração do produto 789000000011 ARROZ TIPO 1"});
    EXPECT_TRUE(store.dialogs().messages.isEmpty())
        << store.dialogs().texts().join('|').toStdString();
}

TEST_F(GeralprdTest, AChangeOnAProductNoLongerStoredWritesNothing) {
    GERALPRD* w = listar();
    ASSERT_NE(w, nullptr);
    db().exec("DELETE FROM PRODUTOS WHERE COD_PRODUTO = '789000000011'");
    const QStringList antes = produtos();
    const qsizetype auditados = test::textosAuditoria(store).size();
    editar(w->grade(), 1, geral::kDescricao, "OUTRO");
    editar(w->grade(), 1, geral::kEtiquetas, "4");
    EXPECT_EQ(produtos(), antes);
    EXPECT_EQ(test::textosAuditoria(store).size(), auditados);
    // Each change is refused as another machine's doing, and the list is read again.
    EXPECT_EQ(store.dialogs().texts(),
              (QStringList{mensagemOutraMaquina(), mensagemOutraMaquina()}));
    QCoreApplication::processEvents();
    EXPECT_FALSE(w->grade()->text(1, geral::kCodigo).startsWith(QStringLiteral("789000000011")));
}

TEST_F(GeralprdTest, TheKeyAndReadOnlyColumnsCannotBeEdited) {
    GERALPRD* w = listar();
    ASSERT_NE(w, nullptr);
    const QStringList antes = produtos();
    for (int c : {geral::kCodigo, geral::kFornecedor, geral::kGrupo, geral::kSazonalidade}) {
        EXPECT_TRUE(w->grade()->isLocked(1, c)) << c;
        editar(w->grade(), 1, c, "789000000022-1");
    }
    EXPECT_EQ(w->grade()->text(1, 1), "789000000011-4");
    EXPECT_EQ(produtos(), antes);
    // The data function refuses them as well.
    EXPECT_EQ(gravarCelulaGeralProdutos(app(), "789000000011", geral::kGrupo, "X", {}),
              DesfechoCelula::ColunaFixa);
    EXPECT_EQ(produtos(), antes);
}

TEST_F(GeralprdTest, AnOperatorWhoMayNotSaveProductsCannotEdit) {
    app().state.nivel_operador = 0;
    GERALPRD* w = listar();
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(w->grade()->isEditable());
    const QStringList antes = produtos();
    EXPECT_EQ(gravarCelulaGeralProdutos(app(), "789000000011", geral::kDescricao, "X", {}),
              DesfechoCelula::SemDireito);
    EXPECT_EQ(produtos(), antes);
}

TEST_F(GeralprdTest, AFailedCellChangeIsShownAndLeavesTheProduct) {
    GERALPRD* w = listar();
    ASSERT_NE(w, nullptr);
    const QStringList antes = produtos();
    const qsizetype auditados = test::textosAuditoria(store).size();
    test::recusar(db(), "PRODUTOS", "UPDATE", "disco cheio");
    editar(w->grade(), 1, geral::kUnidade, "CX");
    test::permitir(db(), "PRODUTOS");
    EXPECT_EQ(produtos(), antes);
    EXPECT_EQ(test::textosAuditoria(store).size(), auditados);
    ASSERT_EQ(store.dialogs().messages.size(), 1);
    EXPECT_TRUE(store.dialogs().messages.front().text.startsWith("Ocorreu o erro: "));
}

TEST_F(GeralprdTest, CountsTwoAndThreeMakeFivePosterRowsAndOneRun) {
    GERALPRD* w = listar();
    ASSERT_NE(w, nullptr);
    // A counted product gone meanwhile is passed over.
    contagens(w, {{"789000000011", "2"}, {"789000000022", "3"}, {"789000000066", "4"}});
    db().exec("DELETE FROM PRODUTOS WHERE COD_PRODUTO = '789000000066'");
    w->Command1[3]->click();
    EXPECT_EQ(modelos(), QStringList{"CARTAZ.rpt"});
    EXPECT_EQ(creport(), (QStringList{"nulo|nulo|ARROZ TIPO 1|R$ 9,00|nulo|nulo",
                                      "nulo|nulo|ARROZ TIPO 1|R$ 9,00|nulo|nulo",
                                      "nulo|nulo|BISCOITO AGUA|R$ 9,00|nulo|nulo",
                                      "nulo|nulo|BISCOITO AGUA|R$ 9,00|nulo|nulo",
                                      "nulo|nulo|BISCOITO AGUA|R$ 9,00|nulo|nulo"}));
    EXPECT_EQ(etiquetasDe("789000000011"), 2);
    EXPECT_EQ(etiquetasDe("789000000022"), 3);
    EXPECT_EQ(etiquetasDe("789000000033"), 0);
    EXPECT_TRUE(store.dialogs().texts().isEmpty())
        << store.dialogs().texts().join("\n").toStdString();
}

TEST_F(GeralprdTest, EachButtonFillsItsRowsAndRunsItsTemplateWithThePromotionalPrice) {
    struct Caso {
        int botao;
        const char* loja;
        const char* contorno;
        const char* modelo;
        const char* linha; // the promoted product's creport row
    };
    const Caso casos[] = {
        {9, "LOJA TESTE", "S", "PROMOC.rpt",
         "nulo|nulo|CAFE 500G|R$ 7,50|789000000055 2|COM CODIGO"},
        {4, "LOJA TESTE", "S", "ETCOD6181.rpt", "789000000055|2|CAFE 500G|UN|7.5|nulo"},
        {4, "Mercado Quiba", "S", "ETCODQUI.rpt", "789000000055|2|CAFE 500G|UN|7.5|nulo"},
        {5, "LOJA TESTE", "S", "ETIQPRAT.rpt", "789000000055|2|CAFE 500G|UN|7.50|nulo"},
        {8, "LOJA TESTE", " s ", "ETIQP01.rpt", "789000000055|2|CAFE 500G|UN|7.50|nulo"},
        {8, "LOJA TESTE", "N", "ETIQP01S.rpt", "789000000055|2|CAFE 500G|UN|7.50|nulo"},
    };
    app().state.itens_configuracao[21] = QStringLiteral(" 6181 ");
    for (const Caso& c : casos) {
        app().state.itens_configuracao[0] = QString::fromLatin1(c.loja);
        db().exec("DELETE FROM CARTAZ");
        db().exec("INSERT INTO CARTAZ (CONTORNO, COMCODIGOCARTAZ2) VALUES (?, 'COM CODIGO')",
                  {QString::fromLatin1(c.contorno)});
        relatorios->emitidos.clear();
        GERALPRD* w = listar();
        ASSERT_NE(w, nullptr);
        contagens(w, {{"789000000055", "1"}});
        w->Command1[c.botao]->click();
        EXPECT_EQ(modelos(), QStringList{QString::fromLatin1(c.modelo)}) << c.modelo;
        EXPECT_EQ(creport(), QStringList{QString::fromLatin1(c.linha)}) << c.modelo;
        EXPECT_TRUE(store.dialogs().texts().isEmpty()) << c.modelo;
        app().windows().unload(QStringLiteral("GERALPRD"));
    }
}

TEST_F(GeralprdTest, ABadCountWritesNothingAndNamesTheRow) {
    for (const char* ruim : {"0.5", "-1", "x", "1e3"}) {
        store.dialogs().clear();
        GERALPRD* w = listar();
        ASSERT_NE(w, nullptr);
        contagens(w, {{"789000000011", "2"}, {"789000000033", ruim}});
        for (int botao : {3, 4, 5, 8, 9, 1}) {
            w->Command1[botao]->click();
        }
        EXPECT_TRUE(creport().isEmpty()) << ruim;
        EXPECT_TRUE(relatorios->emitidos.empty()) << ruim;
        EXPECT_TRUE(etiquetas.pedidos.empty()) << ruim;
        EXPECT_EQ(etiquetasDe("789000000011"), 0) << ruim;
        ASSERT_EQ(store.dialogs().messages.size(), 6) << ruim;
        EXPECT_TRUE(store.dialogs().messages.front().text.contains("linha 3")) << ruim;
        EXPECT_EQ(w->grade()->activeRow(), 3);
        // The data function refuses it as well.
        EXPECT_EQ(imprimirEtiquetasGeral(app(), BotaoGeral::Prateleira1,
                                         {{"789000000011", "2"}, {"789000000033", ruim}}),
                  DesfechoEtiquetas::ContagemRecusada);
        EXPECT_TRUE(creport().isEmpty());
        app().windows().unload(QStringLiteral("GERALPRD"));
    }
}

TEST_F(GeralprdTest, NoCountedRowRunsNothing) {
    GERALPRD* w = listar();
    ASSERT_NE(w, nullptr);
    contagens(w, {{"789000000011", "0"}, {"789000000022", ""}});
    w->Command1[3]->click();
    w->Command1[5]->click();
    EXPECT_TRUE(relatorios->emitidos.empty());
    EXPECT_TRUE(creport().isEmpty());
    EXPECT_TRUE(store.dialogs().texts().isEmpty());
}

TEST_F(GeralprdTest, AFailedRunStoresNoCountsAndNoRows) {
    GERALPRD* w = listar();
    ASSERT_NE(w, nullptr);
    contagens(w, {{"789000000011", "2"}, {"789000000022", "1"}});
    relatorios->falharProximo = QStringLiteral("sem papel");
    w->Command1[5]->click();
    EXPECT_TRUE(creport().isEmpty());
    EXPECT_EQ(etiquetasDe("789000000011"), 0);
    EXPECT_EQ(etiquetasDe("789000000022"), 0);
    ASSERT_EQ(store.dialogs().messages.size(), 1);
    EXPECT_EQ(store.dialogs().messages.front().text, "Ocorreu o erro: sem papel");
}

TEST_F(GeralprdTest, TheThermalButtonHandsOverTheCountedRows) {
    app().state.itens_configuracao[28] = QStringLiteral("C:\\ 3");
    GERALPRD* w = listar();
    ASSERT_NE(w, nullptr);
    contagens(w, {{"789000000022", "2"}, {"789000000099", "1"}});
    w->Command1[1]->click();
    ASSERT_EQ(etiquetas.pedidos.size(), 1u);
    const PedidoEtiqueta& p = etiquetas.pedidos.front();
    EXPECT_EQ(p.janela, PedidoEtiqueta::Janela::GERALPRD);
    EXPECT_EQ(p.botao, PedidoEtiqueta::Botao::Termica);
    ASSERT_EQ(p.linhas.size(), 2u);
    EXPECT_EQ(p.linhas[0].codigo, "789000000022");
    EXPECT_EQ(p.linhas[0].contagem, "2");
    EXPECT_EQ(p.linhas[1].codigo, "789000000099");
    EXPECT_EQ(p.linhas[1].contagem, "1");
}

// The label text file (item 29 kind 1) through the real label routines: the only product
// counted was deleted by another machine since the listing, so the batch has no line and the
// single labels waiting for the outside program stay in the file.
TEST_F(GeralprdTest, AThermalRunWithNoLineKeepsTheLabelsWaitingInTheFile) {
    EtiquetasKavron servico(app());
    app().windows().add(QStringLiteral("GERALPRD"),
                        [&] { return new GERALPRD(app(), processos, servico); });
    app().state.itens_configuracao[28] = QStringLiteral("C:\\1");
    const QString allegro = store.driveC() + QStringLiteral("/ALLEGRO.TXT");
    ASSERT_TRUE(writeTextFile(allegro, {QStringLiteral("LINHA QUE ESPERA")}));
    GERALPRD* w = listar();
    ASSERT_NE(w, nullptr);
    test::abrirJanela(w);
    int linha = 0;
    for (int r = 1; r <= w->grade()->maxRows() && !linha; ++r)
        if (w->grade()->text(r, geral::kCodigo).startsWith(QLatin1String("789000000022")))
            linha = r;
    ASSERT_GT(linha, 0);
    test::digitarNaCelula(w->grade(), linha, geral::kEtiquetas, QStringLiteral("2"));
    db().exec("DELETE FROM PRODUTOS WHERE COD_PRODUTO = '789000000022'");
    store.dialogs().clear();
    test::clicar(w, QStringLiteral("Etiq. Impressora Térmica"));
    EXPECT_EQ(store.dialogs().texts(), QStringList{"NENHUM PRODUTO FOI SELECIONADO..."});
    EXPECT_EQ(readTextFile(allegro), QStringList{"LINHA QUE ESPERA"});
    app().windows().unload(QStringLiteral("GERALPRD"));
}

// A run of more than 1,000 copies is asked first; No writes and prints nothing.
TEST_F(GeralprdTest, ARunOfMoreThanAThousandCopiesIsConfirmedFirst) {
    app().state.itens_configuracao[28] = QStringLiteral("C:\\ 3");
    GERALPRD* w = listar();
    ASSERT_NE(w, nullptr);
    test::abrirJanela(w);
    const QString pergunta = QStringLiteral("Serão impressas 1010 cópias. Confirma?");
    store.dialogs().typed("101");
    test::clicar(w, QStringLiteral("Marcar todos"));
    store.dialogs().clear();
    store.dialogs().answer(Dialogs::Answer::No);
    test::clicar(w, QStringLiteral("Cartaz 1"));
    EXPECT_EQ(store.dialogs().texts(), QStringList{pergunta});
    EXPECT_EQ(contar("SELECT COUNT(*) FROM PRODUTOS WHERE ETIQUETAS <> 0"), 0);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM creport"), 0);
    EXPECT_TRUE(modelos().isEmpty());
    store.dialogs().clear();
    store.dialogs().answer(Dialogs::Answer::No);
    test::clicar(w, QStringLiteral("Etiq. Impressora Térmica"));
    EXPECT_EQ(store.dialogs().texts(), QStringList{pergunta});
    EXPECT_TRUE(etiquetas.pedidos.empty());

    store.dialogs().clear();
    store.dialogs().answer(Dialogs::Answer::Yes);
    test::clicar(w, QStringLiteral("Cartaz 1"));
    EXPECT_EQ(store.dialogs().texts(), QStringList{pergunta});
    EXPECT_EQ(contar("SELECT COUNT(*) FROM creport"), 1010);
    EXPECT_EQ(modelos(), QStringList{"CARTAZ.rpt"});

    // A thousand copies go without a question.
    store.dialogs().clear();
    store.dialogs().typed("100");
    test::clicar(w, QStringLiteral("Marcar todos"));
    store.dialogs().clear();
    test::clicar(w, QStringLiteral("Cartaz 1"));
    EXPECT_TRUE(store.dialogs().texts().isEmpty())
        << store.dialogs().texts().join('|').toStdString();
    EXPECT_EQ(modelos().size(), 2);
}

TEST_F(GeralprdTest, MarcarTodosWritesTheGridOnly) {
    GERALPRD* w = listar();
    ASSERT_NE(w, nullptr);
    const QStringList antes = produtos();
    store.dialogs().typed("0");
    w->Command1[6]->click();
    EXPECT_EQ(test::colunaDaGrade(*w->grade(), 7), QStringList(10, "0"));
    ASSERT_EQ(store.dialogs().prompts.size(), 1);
    EXPECT_EQ(store.dialogs().prompts.front(), "Digite a quantidade para TODOS (zero, desiste)");
    store.dialogs().cancelInput();
    w->Command1[6]->click();
    EXPECT_EQ(test::colunaDaGrade(*w->grade(), 7), QStringList(10, "0"));
    store.dialogs().typed("2");
    w->Command1[6]->click();
    EXPECT_EQ(test::colunaDaGrade(*w->grade(), 7), QStringList(10, "2"));
    EXPECT_EQ(produtos(), antes);
    w->Command1[7]->click();
    EXPECT_EQ(test::colunaDaGrade(*w->grade(), 7), QStringList(10, "0"));
    EXPECT_EQ(produtos(), antes);
}

TEST_F(GeralprdTest, ImprimirCodigosPrintsTheSelectedRowsCodes) {
    app().state.itens_configuracao[110] = QStringLiteral("S");
    app().state.itens_configuracao[50] = QStringLiteral("S"); // never the matrix print here
    GERALPRD* w = listar();
    ASSERT_NE(w, nullptr);
    w->setDestinoImpressao(pdf());
    w->Command4->click();
    EXPECT_EQ(store.dialogs().texts(), QStringList{"Selecione as linhas que deseja imprimir"});
    EXPECT_FALSE(QFileInfo::exists(pdf()));

    w->grade()->selectBlock({5, 1, 9, 8});
    w->Command4->click();
    ASSERT_TRUE(QFileInfo::exists(pdf()));
    EXPECT_TRUE(processos.runs.empty());
    const QString texto = test::textoDoPdf(pdf());
    const QRegularExpression codigo(QStringLiteral("\\b\\d{12}\\b"));
    QStringList achados;
    for (auto i = codigo.globalMatch(texto); i.hasNext();)
        achados << i.next().captured();
    EXPECT_EQ(achados, (QStringList{"789000000055", "789000000066", "789000000077", "789000000088",
                                    "789000000099"}))
        << texto.toStdString();
    esperarTrechos(texto, {"Listagem Geral de Produtos", "CAFE 500G", "SAL"});
    EXPECT_FALSE(texto.contains("ACUCAR"));
    EXPECT_EQ(w->grid_oculto->maxRows(), 5);
}

// The printout takes the block the grid shows: a Ctrl+click starts a new block, as a plain
// click does, and never stretches the block over rows the operator left out.
TEST_F(GeralprdTest, APrintTakesTheBlockShownAndACtrlClickStartsANewOne) {
    struct Clique {
        int linha;
        Qt::KeyboardModifiers teclas;
    };
    struct Caso {
        const char* nome;
        QList<Clique> cliques;
        QList<int> impressas; // none: refused with the message
    };
    const Caso casos[] = {
        {"rows 2 and 5 Ctrl+clicked", {{2, Qt::NoModifier}, {5, Qt::ControlModifier}}, {}},
        {"rows 2 to 4 by Shift+click", {{2, Qt::NoModifier}, {4, Qt::ShiftModifier}}, {2, 3, 4}},
        {"a block, then another Ctrl+clicked and stretched",
         {{2, Qt::NoModifier},
          {3, Qt::ShiftModifier},
          {6, Qt::ControlModifier},
          {7, Qt::ShiftModifier}},
         {6, 7}},
    };
    GERALPRD* w = listar();
    ASSERT_NE(w, nullptr);
    test::abrirJanela(w);
    w->setDestinoImpressao(pdf());
    Grid* g = w->grade();
    ASSERT_EQ(g->maxRows(), 10);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        QFile::remove(pdf());
        store.dialogs().clear();
        for (const Clique& k : c.cliques)
            test::clicarCelula(g, k.linha, 2, k.teclas);
        test::clicar(w, QStringLiteral("&Imprimir"));
        if (c.impressas.isEmpty()) {
            EXPECT_EQ(store.dialogs().texts(),
                      QStringList{"Selecione as linhas que deseja imprimir"});
            EXPECT_FALSE(QFileInfo::exists(pdf()));
            continue;
        }
        ASSERT_TRUE(QFileInfo::exists(pdf()));
        const QString texto = test::textoDoPdf(pdf());
        for (int r = 1; r <= g->maxRows(); ++r)
            EXPECT_EQ(texto.contains(g->text(r, 1).left(12)), c.impressas.contains(r))
                << r << "\n"
                << texto.toStdString();
    }
}

TEST_F(GeralprdTest, TheMatrixPrintFollowsItsFixedForm) {
    GERALPRD* w = listar();
    ASSERT_NE(w, nullptr);
    w->Combo1->setCurrentIndex(1);
    w->Command3->click();
    contagens(w, {{"789000000044", "12"}});
    EXPECT_EQ(imprimirGradeNaMatricial(w),
              paginaMatricial(
                  "Listagem Geral de Produtos",
                  "CODIGO         DESCRICAO            ULT.FORNEC.     GRUPO      UN  TR ET. ",
                  {"789000000033-8 AGUA MINERAL         DISTRIB         D'AGUA     UN  01   0",
                   "789000000044-5 AGUA COM GAS         DISTRIB         D'AGUA     UN  01  12"}));
}

TEST_F(GeralprdTest, ADoubleClickOpensTheProductRecord) {
    QString codigoVisto;
    app().windows().add(QStringLiteral("pproduto"), [this, &codigoVisto] {
        return new test::FichaSimulada(
            [this, &codigoVisto] { codigoVisto = app().state.codigo_grade_fixo; });
    });
    janelas.prepend(QStringLiteral("pproduto"));
    GERALPRD* w = listar();
    ASSERT_NE(w, nullptr);
    w->grade()->setActiveCell(3, 2);
    w->alterar();
    EXPECT_EQ(codigoVisto.trimmed(), "789000000033");
    EXPECT_EQ(app().state.form_chamador, "GERALPRD");
}

TEST_F(GeralprdTest, SairShowsTheStockWindow) {
    GERALPRD* w = abrir();
    ASSERT_NE(w, nullptr);
    w->Command1[10]->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(app().windows().loaded(QStringLiteral("GERALPRD")), nullptr);
    EXPECT_EQ(estoqueMostrado, 1);
}

} // namespace
