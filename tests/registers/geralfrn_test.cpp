#include "common/handover.h"
#include "platform/db.h"
#include "platform/grid.h"
#include "registers/GERALFRN.h"
#include "registers/listagens_fornecedores.h"
#include "registers/loja_registros.h"
#include "support/banco_teste.h"
#include "support/linhas_teste.h"
#include "support/operador.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace kv;

namespace {

const QString kTituloGeralfrn = QStringLiteral("Listagem Geral de Fornecedores");

// The supplier record stand-in: remembers the codes it was asked to open.
class FichaGravada final : public QWidget, public FichaFornecedor {
public:
    explicit FichaGravada(QList<qint64>& codigos) : codigos_(codigos) {}
    void abrirFornecedor(qint64 codigo) override { codigos_ << codigo; }

private:
    QList<qint64>& codigos_;
};

// Five suppliers: a bare CNPJ, a masked one, a CPF, none, and one with other separators.
class GeralfrnTest : public test::LojaRegistros {
protected:
    void SetUp() override {
        LojaRegistros::SetUp();
        if (HasFatalFailure()) return;
        db().exec("INSERT INTO FORNECEDORES (CODIGO, RAZAOSOC, FANTASIA, CGC, TELEFONE) VALUES "
                  "(1, 'ZETA COMERCIO', 'ZETA', '12345678000195', '1133334444'), "
                  "(2, 'ALFA D''OURO LTDA', 'ALFA', '98.765.432/0001-10', '2122223333'), "
                  "(3, 'BETA MEI', 'BETA', '12345678901', NULL), "
                  "(4, 'GAMA', 'GAMA', NULL, '4'), "
                  "(5, 'DELTA', 'DELTA', '11 222 333/0001-81', '5')");
        app().windows().add(QStringLiteral("GERALFRN"),
                            [this] { return new GERALFRN(app(), processos); });
        app().windows().add(QStringLiteral("PFORNEC"),
                            [this] { return new FichaGravada(abertos); });
        janelas = {QStringLiteral("GERALFRN"), QStringLiteral("PFORNEC")};
    }

    GERALFRN* abrir() { return mostrar<GERALFRN>(QStringLiteral("GERALFRN")); }
    QStringList guardados() {
        return test::linhasDaConsulta(db(), "SELECT CODIGO, RAZAOSOC, FANTASIA, CGC, TELEFONE "
                                            "FROM FORNECEDORES ORDER BY CODIGO");
    }

    QList<qint64> abertos;
};

const QStringList kListados{"0002|ALFA D'OURO LTDA|ALFA|98.765.432/0001-10|2122223333",
                            "0003|BETA MEI|BETA|123.456.789-01|",
                            "0005|DELTA|DELTA|11.222.333/0001-81|5", "0004|GAMA|GAMA||4",
                            "0001|ZETA COMERCIO|ZETA|12.345.678/0001-95|1133334444"};

TEST_F(GeralfrnTest, ListsByLegalNameAndStoresBareCnpjsInTheMask) {
    GERALFRN* w = abrir();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), kTituloGeralfrn);
    EXPECT_EQ(test::linhasDaGrade(*w->grade()), kListados);
    EXPECT_TRUE(store.dialogs().texts().isEmpty())
        << store.dialogs().texts().join('\n').toStdString();
    // Only the fourteen-character CGCs changed; the CPF and the empty one stay as they were.
    EXPECT_EQ(guardados(), (QStringList{"1|ZETA COMERCIO|ZETA|12.345.678/0001-95|1133334444",
                                        "2|ALFA D'OURO LTDA|ALFA|98.765.432/0001-10|2122223333",
                                        "3|BETA MEI|BETA|12345678901|nulo", "4|GAMA|GAMA|nulo|4",
                                        "5|DELTA|DELTA|11.222.333/0001-81|5"}));

    Grid* g = w->grade();
    auto* faixa = w->findChild<Grid*>(QStringLiteral("GRID500"));
    ASSERT_NE(faixa, nullptr);
    const QStringList lista{"Código", "Razao Social", "Nome Fantasia", "CNPJ", "Telefone"};
    const QStringList pesquisa{"Código", "Razao Social", "Nome Fantasia", "CGC", "Telefone"};
    for (int c = 1; c <= 5; ++c) {
        EXPECT_EQ(g->text(0, c), lista.at(c - 1));
        EXPECT_EQ(faixa->text(0, c), pesquisa.at(c - 1));
    }
    const QList<std::pair<const char*, const char*>> botoes{
        {"Command1(0)", "&Imprimir"},
        {"Command1(1)", "&Alterar ou Excluir"},
        {"Command1(2)", "&Reconstruir Listagem"},
        {"Command1(3)", "&Sair"}};
    for (const auto& [nome, texto] : botoes) {
        auto* b = w->findChild<QPushButton*>(QString::fromLatin1(nome));
        ASSERT_NE(b, nullptr) << nome;
        EXPECT_EQ(b->text(), QString::fromUtf8(texto));
    }
    EXPECT_TRUE(w->Command1[2]->isHidden());
    bool barra = false;
    for (QLabel* l : w->findChildren<QLabel*>())
        barra |= l->text() == "Duplo clique na linha desejada para abrir a ficha do fornecedor";
    EXPECT_TRUE(barra);
    g->setActiveCell(5, 3);
    EXPECT_EQ(w->findChild<QLabel*>(QStringLiteral("Label2"))->text(), "ZETA COMERCIO");
}

TEST_F(GeralfrnTest, RowsAlreadyInTheMaskAreNotRewritten) {
    // Any write of the masked, CPF or empty rows would fail the normalisation.
    test::recusar(db(), "FORNECEDORES", "UPDATE", "linha reescrita", "OLD.CODIGO IN (2, 3, 4)");
    GERALFRN* w = abrir();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(store.dialogs().texts().isEmpty())
        << store.dialogs().texts().join('\n').toStdString();
    EXPECT_EQ(normalizarCnpjsFornecedores(db()), 0);
    // A rebuild finds nothing left to write.
    test::permitir(db(), "FORNECEDORES");
    test::recusar(db(), "FORNECEDORES", "UPDATE", "linha reescrita");
    w->reconstruirListagem();
    EXPECT_TRUE(store.dialogs().texts().isEmpty());
    EXPECT_EQ(test::linhasDaGrade(*w->grade()), kListados);
}

TEST_F(GeralfrnTest, AFailingNormalisationWritesNothingAndStillLists) {
    test::recusar(db(), "FORNECEDORES", "UPDATE", "disco cheio", "OLD.CODIGO = 5");
    const QStringList antes = guardados();
    GERALFRN* w = abrir();
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(store.dialogs().messages.size(), 1);
    const Dialogs::Message& m = store.dialogs().messages.front();
    EXPECT_TRUE(m.text.startsWith("Ocorreu o erro: ")) << m.text.toStdString();
    EXPECT_TRUE(m.text.contains("disco cheio")) << m.text.toStdString();
    EXPECT_EQ(m.icon, Dialogs::Icon::Critical);
    EXPECT_EQ(guardados(), antes);
    EXPECT_EQ(test::linhasDaGrade(*w->grade()), kListados);
}

// A razão social wiped from its cell is refused as the record window refuses it: the supplier
// keeps its name and the cell shows it again.
TEST_F(GeralfrnTest, AnEmptiedLegalNameIsRefusedAndTheStoredOneShownAgain) {
    GERALFRN* w = abrir();
    ASSERT_NE(w, nullptr);
    test::abrirJanela(w);
    Grid* g = w->grade();
    const QString nome = g->text(5, 2);
    ASSERT_FALSE(nome.isEmpty());
    const QStringList antes = guardados();
    const qsizetype auditados = test::textosAuditoria(store).size();
    store.dialogs().clear();
    test::clicarCelula(g, 5, 2);
    test::tecla(Qt::Key_F2);
    test::tecla(Qt::Key_A, Qt::ControlModifier);
    test::tecla(Qt::Key_Backspace);
    test::teclar(QStringLiteral("  "));
    test::tecla(Qt::Key_Tab);
    EXPECT_EQ(store.dialogs().texts(), QStringList{QStringLiteral("Preencha a Razão Social")});
    EXPECT_EQ(guardados(), antes);
    EXPECT_EQ(g->text(5, 2), nome);
    EXPECT_EQ(test::textosAuditoria(store).size(), auditados);
}

TEST_F(GeralfrnTest, AnEditedCellWritesTheFourColumnsAndAuditsCodeAndName) {
    GERALFRN* w = abrir();
    ASSERT_NE(w, nullptr);
    Grid* g = w->grade();
    const qsizetype auditados = test::textosAuditoria(store).size();

    struct Caso {
        int linha, coluna;
        const char* texto;
        const char* guardado; // the supplier's row afterwards
        const char* celula;   // the CNPJ cell afterwards
        const char* auditoria;
    };
    const Caso casos[] = {
        // A name with an apostrophe goes in as typed.
        {5, 2, "ZETA D'OESTE", "1|ZETA D'OESTE|ZETA|12.345.678/0001-95|1133334444",
         "12.345.678/0001-95", "Alteração do Fornecedor 1 ZETA D'OESTE"},
        // The CPF stays as stored when another cell of its row changes.
        {2, 5, "3133", "3|BETA MEI|BETA|12345678901|3133", "123.456.789-01",
         "Alteração do Fornecedor 3 BETA MEI"},
        // A typed bare CNPJ is stored and shown in the mask.
        {4, 4, "11444777000161", "4|GAMA|GAMA|11.444.777/0001-61|4", "11.444.777/0001-61",
         "Alteração do Fornecedor 4 GAMA"},
        {1, 3, "ALFA ALIMENTOS", "2|ALFA D'OURO LTDA|ALFA ALIMENTOS|98.765.432/0001-10|2122223333",
         "98.765.432/0001-10", "Alteração do Fornecedor 2 ALFA D'OURO LTDA"},
    };
    QStringList esperadas;
    for (const Caso& c : casos) {
        ASSERT_TRUE(editar(g, c.linha, c.coluna, QString::fromUtf8(c.texto))) << c.texto;
        const QString codigo = g->text(c.linha, 1);
        EXPECT_EQ(test::linhasDaConsulta(db(),
                                         "SELECT CODIGO, RAZAOSOC, FANTASIA, CGC, TELEFONE "
                                         "FROM FORNECEDORES WHERE CODIGO = ?",
                                         {codigo.toLongLong()}),
                  QStringList{QString::fromUtf8(c.guardado)});
        EXPECT_EQ(g->text(c.linha, 4), QString::fromUtf8(c.celula));
        esperadas << QString::fromUtf8(c.auditoria);
    }
    EXPECT_EQ(test::textosAuditoria(store).mid(auditados), esperadas);
    EXPECT_TRUE(store.dialogs().texts().isEmpty());

    // The code cell takes nothing.
    EXPECT_FALSE(editar(g, 1, 1, "0099"));
    EXPECT_EQ(g->text(1, 1), "0002");
}

// A CNPJ typed over a row's with a wrong check digit is refused as the cell is left: the stored
// one comes back and nothing is written; a right one is stored in the mask.
TEST_F(GeralfrnTest, ACnpjTypedWithWrongDigitsIsRefusedAndTheStoredOneShownAgain) {
    GERALFRN* w = abrir();
    ASSERT_NE(w, nullptr);
    test::abrirJanela(w);
    Grid* g = w->grade();
    // The first key opens the cell's editor and stays in it.
    const auto digitarCnpj = [g](const QString& texto) { test::digitarNaCelula(g, 4, 4, texto); };
    const QStringList antes = guardados();
    const qsizetype auditados = test::textosAuditoria(store).size();
    for (const char* errado : {"12345678000199", "123.456.789-00", "11.444.777/0001"}) {
        SCOPED_TRACE(errado);
        store.dialogs().clear();
        digitarCnpj(QString::fromLatin1(errado));
        EXPECT_EQ(store.dialogs().texts(), QStringList{QString::fromUtf8(kCnpjCpfInvalido)});
        EXPECT_EQ(guardados(), antes);
        EXPECT_EQ(g->text(4, 4), QString());
    }
    EXPECT_EQ(test::textosAuditoria(store).size(), auditados);
    store.dialogs().clear();
    digitarCnpj(QStringLiteral("11444777000161"));
    EXPECT_TRUE(store.dialogs().texts().isEmpty())
        << store.dialogs().texts().join('|').toStdString();
    EXPECT_EQ(g->text(4, 4), QStringLiteral("11.444.777/0001-61"));
    EXPECT_EQ(test::linhasDaConsulta(db(), "SELECT CGC FROM FORNECEDORES WHERE CODIGO = 4"),
              QStringList{QStringLiteral("11.444.777/0001-61")});
}

TEST_F(GeralfrnTest, AFailedEditWritesNothingAndShowsTheStoredRowAgain) {
    GERALFRN* w = abrir();
    ASSERT_NE(w, nullptr);
    const QStringList antes = guardados();
    const qsizetype auditados = test::textosAuditoria(store).size();
    test::recusar(db(), "FORNECEDORES", "UPDATE", "disco cheio");
    ASSERT_TRUE(editar(w->grade(), 5, 2, "OUTRO NOME"));
    ASSERT_EQ(store.dialogs().messages.size(), 1);
    EXPECT_TRUE(store.dialogs().messages.front().text.startsWith("Ocorreu o erro: "));
    EXPECT_TRUE(store.dialogs().messages.front().text.contains("disco cheio"));
    test::permitir(db(), "FORNECEDORES");
    EXPECT_EQ(guardados(), antes);
    EXPECT_EQ(test::textosAuditoria(store).size(), auditados);
    EXPECT_EQ(w->grade()->text(5, 2), "ZETA COMERCIO");
}

TEST_F(GeralfrnTest, CellEditorsTakeAtMostWhatTheirColumnStores) {
    GERALFRN* w = abrir();
    ASSERT_NE(w, nullptr);
    Grid* g = w->grade();
    for (const auto& [coluna, tamanho] : {std::pair{2, 60}, {3, 50}, {4, 18}, {5, 20}}) {
        const QModelIndex i = g->model()->index(0, coluna - 1);
        g->setCurrentIndex(i);
        g->edit(i);
        auto* editor = g->viewport()->findChild<QLineEdit*>();
        ASSERT_NE(editor, nullptr) << coluna;
        EXPECT_EQ(editor->maxLength(), tamanho) << coluna;
        QTest::keyClick(editor, Qt::Key_Escape);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Names stored by another writer (the NF-e entry) longer than the editors' limits: a cell
// opened with F2 and left with Tab shows and keeps them whole, and writes and audits nothing.
TEST_F(GeralfrnTest, ALongStoredNameOpenedAndLeftUnchangedIsNotCut) {
    const QString razao =
        QStringLiteral("DISTRIBUIDORA DE ALIMENTOS E BEBIDAS DO VALE DO PARAIBA LTDA ME");
    const QString fantasia =
        QStringLiteral("DISTRIBUIDORA DE ALIMENTOS DO VALE DO PARAIBA ATACADO");
    ASSERT_GT(razao.size(), 60);
    ASSERT_GT(fantasia.size(), 50);
    db().exec("UPDATE FORNECEDORES SET RAZAOSOC = ?, FANTASIA = ? WHERE CODIGO = 2",
              {razao, fantasia});
    GERALFRN* w = abrir();
    ASSERT_NE(w, nullptr);
    test::abrirJanela(w);
    Grid* g = w->grade();
    ASSERT_EQ(g->text(3, 1), QStringLiteral("0002"));
    const QStringList antes = guardados();
    const qsizetype auditados = test::textosAuditoria(store).size();
    store.dialogs().clear();
    for (int coluna : {2, 3}) {
        test::clicarCelula(g, 3, coluna);
        test::tecla(Qt::Key_F2);
        test::tecla(Qt::Key_Tab);
    }
    EXPECT_TRUE(store.dialogs().texts().isEmpty())
        << store.dialogs().texts().join('|').toStdString();
    EXPECT_EQ(guardados(), antes);
    EXPECT_EQ(g->text(3, 2), razao);
    EXPECT_EQ(g->text(3, 3), fantasia);
    EXPECT_EQ(test::textosAuditoria(store).size(), auditados);
}

// The register's rules hold in the grid, checked where the change is written: an emptied trade
// name, and another supplier's CNPJ in any punctuation, also on an older store without the
// one-CNPJ index.
TEST_F(GeralfrnTest, AnEmptiedTradeNameOrAnotherSuppliersCnpjIsRefused) {
    struct Caso {
        int coluna;
        const char* texto;
        const char* mensagem;
    };
    const Caso casos[] = {
        {3, "", "Preencha a Fantasia"},
        {3, "   ", "Preencha a Fantasia"},
        {4, "11222333000181", "Este Fornecedor já está cadastrado!"},
        {4, "12.345.678/0001-95", "Este Fornecedor já está cadastrado!"},
    };
    for (const bool semIndice : {false, true}) {
        if (semIndice) db().exec("DROP INDEX IF EXISTS FORNECEDORES_CNPJ");
        GERALFRN* w = abrir();
        ASSERT_NE(w, nullptr);
        test::abrirJanela(w);
        Grid* g = w->grade();
        // GAMA, without a CNPJ.
        ASSERT_EQ(g->text(4, 1), QStringLiteral("0004"));
        const QStringList antes = guardados();
        const qsizetype auditados = test::textosAuditoria(store).size();
        for (const Caso& c : casos) {
            SCOPED_TRACE(std::string(c.texto) + (semIndice ? " without the index" : ""));
            const QString mostrado = g->text(4, c.coluna);
            store.dialogs().clear();
            test::clicarCelula(g, 4, c.coluna);
            test::tecla(Qt::Key_F2);
            test::tecla(Qt::Key_A, Qt::ControlModifier);
            test::tecla(Qt::Key_Backspace);
            test::teclar(QString::fromUtf8(c.texto));
            test::tecla(Qt::Key_Tab);
            EXPECT_EQ(store.dialogs().texts(), QStringList{QString::fromUtf8(c.mensagem)});
            EXPECT_EQ(guardados(), antes);
            EXPECT_EQ(g->text(4, c.coluna), mostrado);
        }
        EXPECT_EQ(test::textosAuditoria(store).size(), auditados);
        app().windows().unload(QStringLiteral("GERALFRN"));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// A supplier whose CNPJ/CPF is emptied could no longer be saved in its register.
TEST_F(GeralfrnTest, AnEmptiedStoredCnpjIsRefusedAndTheStoredOneShownAgain) {
    GERALFRN* w = abrir();
    ASSERT_NE(w, nullptr);
    test::abrirJanela(w);
    Grid* g = w->grade();
    ASSERT_EQ(g->text(1, 4), QStringLiteral("98.765.432/0001-10"));
    const QStringList antes = guardados();
    for (const char* texto : {"", "   ", "./-"}) {
        SCOPED_TRACE(texto);
        store.dialogs().clear();
        test::clicarCelula(g, 1, 4);
        test::tecla(Qt::Key_F2);
        test::tecla(Qt::Key_A, Qt::ControlModifier);
        test::tecla(Qt::Key_Backspace);
        test::teclar(QString::fromLatin1(texto));
        test::tecla(Qt::Key_Tab);
        EXPECT_EQ(store.dialogs().texts(), QStringList{QStringLiteral("Preencha o CNPJ/CPF")});
        EXPECT_EQ(guardados(), antes);
        EXPECT_EQ(g->text(1, 4), QStringLiteral("98.765.432/0001-10"));
    }
    EXPECT_TRUE(test::textosAuditoria(store).isEmpty());
}

TEST_F(GeralfrnTest, AReadOnlyOperatorSeesTheListAndWritesNothing) {
    app().state.nivel_operador = 0;
    const QStringList antes = guardados();
    GERALFRN* w = abrir();
    ASSERT_NE(w, nullptr);
    // Shown in the mask, stored as it was.
    EXPECT_EQ(test::linhasDaGrade(*w->grade()), kListados);
    EXPECT_FALSE(w->grade()->isEditable());
    EXPECT_FALSE(editar(w->grade(), 5, 2, "OUTRO"));
    EXPECT_EQ(guardados(), antes);
}

TEST_F(GeralfrnTest, TheRecordOpensOnTheRowsCodeAndItsReturnRebuildsTheList) {
    GERALFRN* w = abrir();
    ASSERT_NE(w, nullptr);
    Grid* g = w->grade();
    g->setActiveCell(5, 3);
    emit g->cellDoubleClicked(5, 3);
    EXPECT_EQ(abertos, QList<qint64>{1});
    EXPECT_EQ(app().state.form_chamador, "GERALFRN");
    EXPECT_EQ(app().state.codigo_produto_atual, "ZETA COMERCIO");
    EXPECT_EQ(app().state.retorno_cadastro, 1);
    g->setActiveCell(1, 2);
    w->Command1[1]->click();
    EXPECT_EQ(abertos, (QList<qint64>{1, 2}));

    // The record added a supplier and returns: the list is read again.
    db().exec("INSERT INTO FORNECEDORES (CODIGO, RAZAOSOC, FANTASIA, CGC) "
              "VALUES (6, 'AAA', 'A', '55666777000100')");
    retorno(app(), QStringLiteral("PFORNEC"));
    EXPECT_EQ(g->maxRows(), 6);
    EXPECT_EQ(g->text(1, 4), "55.666.777/0001-00");
    EXPECT_EQ(db().scalar("SELECT CGC FROM FORNECEDORES WHERE CODIGO = 6").toString(),
              "55.666.777/0001-00");
}

TEST_F(GeralfrnTest, TheMatrixPrintHasNameTradeNameCnpjAndTelephone) {
    GERALFRN* w = abrir();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(
        imprimirGradeNaMatricial(w),
        paginaMatricial(
            "Listagem Geral de Fornecedores",
            "RAZAO SOCIAL                 NOME FANTASIA      CNPJ                TELEFONE    ",
            {"ALFA D'OURO LTDA             ALFA               98.765.432/0001-10  2122223333 ",
             "BETA MEI                     BETA               123.456.789-01                 ",
             "DELTA                        DELTA              11.222.333/0001-81  5          ",
             "GAMA                         GAMA                                   4          ",
             "ZETA COMERCIO                ZETA               12.345.678/0001-95  1133334444 "}));
    EXPECT_EQ(processos.runs.size(), 1);
}

TEST_F(GeralfrnTest, TheGridPrintReadsBackFromThePdf) {
    GERALFRN* w = abrir();
    ASSERT_NE(w, nullptr);
    const QString texto = imprimirGradeNoPdf(w);
    esperarTrechos(texto,
                   {"LOJA TESTE", "Listagem Geral de Fornecedores", "Razao Social",
                    "ALFA D'OURO LTDA", "123.456.789-01", "12.345.678/0001-95", "1133334444"});
    EXPECT_TRUE(store.dialogs().texts().isEmpty());
}

} // namespace
