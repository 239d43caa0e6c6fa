#include "common/handover.h"
#include "registers/PFORNEC.h"
#include "registers/cadastros.h"
#include "registers/janelas_registros.h"
#include "registers/loja_registros.h"
#include "support/banco_teste.h"
#include "support/linhas_teste.h"
#include "support/operador.h"

#include <QCoreApplication>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <gtest/gtest.h>

namespace kv::test {
namespace {

const QString kNaoEncontrado = QStringLiteral("Fornecedor não encontrado.");
const QString kNaoCadastradoPfornec = QStringLiteral("Este FORNECEDOR não está cadastrado!");
const QString kPerguntaPfornec = QStringLiteral(
    "ATENÇÃO: Os produtos que tenham este FORNECEDOR vinculado, ficarão sem FORNECEDOR definido. "
    "Confirma a EXCLUSÃO deste FORNECEDOR?");

// The general supplier listing as far as the record window sees it: it is rebuilt on return.
class ListagemFalsa final : public QWidget, public RetornoListagem {
public:
    explicit ListagemFalsa(App& app) : app_(app) {}
    void reconstruirListagem() override {
        ++reconstrucoes;
        registroDescarregado = !app_.windows().loaded(QStringLiteral("PFORNEC"));
    }
    int reconstrucoes = 0;
    bool registroDescarregado = false;

private:
    App& app_;
};

// Four suppliers; in razão order: ATACADO MERCADO SOL (2), BRAVO D'OURO (3), MERCADO SOL (1),
// ZULU (4, no address and no delivery days).
class PfornecTest : public LojaRegistros {
protected:
    void SetUp() override {
        LojaRegistros::SetUp();
        if (HasFatalFailure()) return;
        db().exec(QStringLiteral(
            "INSERT INTO FORNECEDORES (CODIGO, RAZAOSOC, FANTASIA, ENDERECO, CGC, STATUS, "
            "NUMERO, EMAIL) VALUES "
            "(1, 'MERCADO SOL', 'SOL', 'RUA UM', '11.222.333/0001-81', 3, '10', 'sol@x.com'), "
            "(2, 'ATACADO MERCADO SOL', 'ZETA ATACADO', 'RUA DOIS', '22.333.444/0001-92', 4, "
            "NULL, NULL), "
            "(3, 'BRAVO D''OURO', 'ALFA D''OURO', 'RUA TRES', '33.444.555/0001-03', 5, NULL, "
            "NULL), "
            "(4, 'ZULU', 'ZULU FANT', NULL, '44555666000114', NULL, NULL, NULL)"));
        registrarJanelasRegistros(app(), processos, etiquetas);
        app().windows().add(QStringLiteral("GERALFRN"), [this] {
            listagem = new ListagemFalsa(app());
            return listagem;
        });
        janelas = {QStringLiteral("PFORNEC"), QStringLiteral("GERALFRN")};
    }

    PFORNEC* janela() {
        return qobject_cast<PFORNEC*>(app().windows().loaded(QStringLiteral("PFORNEC")));
    }
    PFORNEC* abrir() { return mostrar<PFORNEC>(QStringLiteral("PFORNEC")); }
    static void digitar(PFORNEC* w, int caixa, const QString& texto) {
        entrar(w->Text1[caixa]);
        w->Text1[caixa]->setText(texto);
        sair(w->Text1[caixa]);
    }
    static qint64 codigo(PFORNEC* w) { return w->Text1[0]->text().toLongLong(); }

    ListagemFalsa* listagem = nullptr;
};

TEST_F(PfornecTest, TheListingOpensTheClickedSupplierByCodeNotOneContainingItsName) {
    abrir_ficha_fornecedor(app(), QStringLiteral("GERALFRN"), 1, QStringLiteral("MERCADO SOL"));
    PFORNEC* w = janela();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Pesquisa de Fornecedores"));
    EXPECT_EQ(codigo(w), 1);
    EXPECT_EQ(w->Text1[1]->text(), QStringLiteral("MERCADO SOL"));
    EXPECT_EQ(w->Text1[12]->text(), QStringLiteral("11.222.333/0001-81"));
    EXPECT_EQ(w->Text1[13]->text(), QStringLiteral("3"));
    EXPECT_TRUE(w->Command1[0]->isEnabled());
    EXPECT_TRUE(w->Command1[2]->isEnabled());
    // Positioned on it in the whole table: the steps go on from there.
    EXPECT_EQ(w->chave(), QStringLiteral("(TODOS)"));
    EXPECT_EQ(w->resultado().size(), 4u);
    w->OUTRO_Click(0);
    EXPECT_EQ(codigo(w), 3);

    // A search by the name finds by containment, the first in razão order.
    w->novapesquisa_Click();
    EXPECT_FALSE(w->Command1[0]->isEnabled());
    digitar(w, 1, QStringLiteral("mercado sol"));
    EXPECT_EQ(codigo(w), 2);
}

TEST_F(PfornecTest, SearchesTakeTheTypedTextLiterally) {
    PFORNEC* w = abrir();
    const struct {
        int caixa;
        const char* texto;
        qint64 codigo; // 0: not found
        QString mensagem;
    } casos[] = {
        {1, "d'ouro", 3, {}},
        {2, "ALFA D'OURO", 3, {}},
        {2, "atacado", 2, {}},
        {12, "33.444.555/0001-03", 3, {}},
        {12, "33444555000103", 3, {}},     // the masked form of bare digits
        {12, "44.555.666/0001-14", 4, {}}, // stored bare
        {1, "%", 0, kNaoEncontrado},
        {1, "O'NEIL", 0, kNaoEncontrado},
        {2, "_", 0, kNaoEncontrado},
        {12, "33.444.555/0001-0", 0, kNaoCadastradoPfornec},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(k.texto);
        store.dialogs().clear();
        w->novapesquisa_Click();
        digitar(w, k.caixa, QString::fromUtf8(k.texto));
        if (k.codigo == 0) {
            ASSERT_EQ(store.dialogs().messages.size(), 1);
            EXPECT_EQ(store.dialogs().messages.front().text, k.mensagem);
            EXPECT_EQ(store.dialogs().messages.front().title, QStringLiteral("Pellaro Sistemas"));
            EXPECT_EQ(store.dialogs().messages.front().icon, Dialogs::Icon::Warning);
            EXPECT_FALSE(w->carregado());
            EXPECT_TRUE(w->Text1[k.caixa]->text().isEmpty());
        } else {
            EXPECT_TRUE(store.dialogs().messages.isEmpty());
            EXPECT_EQ(codigo(w), k.codigo);
            EXPECT_TRUE(w->carregado());
        }
    }
    // Loaded, leaving a box searches no more.
    digitar(w, 1, QStringLiteral("ZULU"));
    EXPECT_EQ(codigo(w), 4);
}

TEST_F(PfornecTest, StepsWalkTheResultAndStopAtItsEnds) {
    PFORNEC* w = abrir();
    // Before any search: the whole table in razão order.
    w->OUTRO_Click(0);
    EXPECT_FALSE(w->carregado());
    w->OUTRO_Click(1);
    EXPECT_EQ(w->chave(), QStringLiteral("(TODOS)"));
    EXPECT_EQ(codigo(w), 2);
    EXPECT_EQ(w->Text1[3]->text(), QStringLiteral("RUA DOIS"));
    const qint64 adiante[] = {3, 1, 4, 4};
    for (qint64 esperado : adiante) {
        w->OUTRO[1]->click();
        EXPECT_EQ(codigo(w), esperado);
    }
    // A null column after a filled one shows empty.
    EXPECT_TRUE(w->Text1[3]->text().isEmpty());
    EXPECT_TRUE(w->Text1[13]->text().isEmpty());
    const qint64 atras[] = {1, 3, 2, 2};
    for (qint64 esperado : atras) {
        w->OUTRO[0]->click();
        EXPECT_EQ(codigo(w), esperado);
    }

    // After a trade-name search the steps follow the trade names found.
    w->novapesquisa_Click();
    digitar(w, 2, QStringLiteral("A"));
    EXPECT_EQ(codigo(w), 3); // ALFA D'OURO, then ZETA ATACADO, ZULU FANT
    w->OUTRO_Click(1);
    EXPECT_EQ(codigo(w), 2);
    w->OUTRO_Click(1);
    EXPECT_EQ(codigo(w), 4);

    // What a CNPJ found is not stepped through.
    w->novapesquisa_Click();
    digitar(w, 12, QStringLiteral("11.222.333/0001-81"));
    EXPECT_EQ(codigo(w), 1);
    w->OUTRO_Click(1);
    w->OUTRO_Click(0);
    EXPECT_EQ(codigo(w), 1);
}

TEST_F(PfornecTest, SaveWritesTheColumnsOneToFourteenAndClearsTheWindow) {
    PFORNEC* w = abrir();
    digitar(w, 1, QStringLiteral("MERCADO SOL"));
    ASSERT_EQ(codigo(w), 2);
    w->novapesquisa_Click();
    digitar(w, 12, QStringLiteral("11.222.333/0001-81"));
    ASSERT_EQ(codigo(w), 1);

    // "0" days are refused before anything is written.
    w->Text1[13]->setText(QStringLiteral("0"));
    w->Command1[0]->click();
    EXPECT_TRUE(store.dialogs().shown(QStringLiteral("Status deverá ser numérico.")));
    EXPECT_EQ(contar(QStringLiteral("SELECT STATUS FROM FORNECEDORES WHERE CODIGO = 1")), 3);
    EXPECT_TRUE(w->carregado());

    w->Text1[1]->setText(QStringLiteral("  MERCADO SOL NASCENTE "));
    w->Text1[3]->clear();
    w->Text1[13]->setText(QStringLiteral("7"));
    w->Command1[0]->click();
    QSqlQuery q = db().query(
        QStringLiteral("SELECT RAZAOSOC, ENDERECO, STATUS, NUMERO, EMAIL, CGC FROM FORNECEDORES "
                       "WHERE CODIGO = 1"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), QStringLiteral("  MERCADO SOL NASCENTE "));
    EXPECT_EQ(q.value(1).toString(), QStringLiteral(" "));
    EXPECT_EQ(q.value(2).toInt(), 7);
    EXPECT_EQ(q.value(3).toString(), QStringLiteral("10"));
    EXPECT_EQ(q.value(4).toString(), QStringLiteral("sol@x.com"));
    EXPECT_EQ(q.value(5).toString(), QStringLiteral("11.222.333/0001-81"));
    EXPECT_EQ(textosAuditoria(store).value(0),
              QStringLiteral("Alteração do FORNECEDOR MERCADO SOL NASCENTE"));
    EXPECT_FALSE(w->carregado());
    EXPECT_TRUE(w->Text1[1]->text().isEmpty());
    EXPECT_EQ(janela(), w);

    // Emptied, the delivery days go back to none.
    digitar(w, 12, QStringLiteral("11.222.333/0001-81"));
    w->Text1[13]->clear();
    w->Command1[0]->click();
    EXPECT_TRUE(
        db().scalar(QStringLiteral("SELECT STATUS FROM FORNECEDORES WHERE CODIGO = 1")).isNull());
}

// A CNPJ typed over the shown one with a wrong check digit is refused by "&Gravar" with the
// cursor back in its box; the one stored earlier, even with wrong digits, still saves as it was.
TEST_F(PfornecTest, ACnpjTypedWithWrongDigitsIsRefusedTheStoredOneKept) {
    PFORNEC* w = abrir();
    abrirJanela(w);
    digitarNaCaixa(w->Text1[1], QStringLiteral("ZULU"));
    ASSERT_EQ(codigo(w), 4);
    digitarNaCaixa(w->Text1[12], QStringLiteral("12.345.678/0001-99"));
    store.dialogs().clear();
    clicar(w, QStringLiteral("&Gravar"));
    ASSERT_EQ(store.dialogs().messages.size(), 1);
    EXPECT_EQ(store.dialogs().messages.front().text, QString::fromUtf8(kCnpjCpfInvalido));
    EXPECT_EQ(foco(), w->Text1[12]);
    EXPECT_TRUE(w->carregado());
    EXPECT_EQ(
        db().scalar(QStringLiteral("SELECT CGC FROM FORNECEDORES WHERE CODIGO = 4")).toString(),
        QStringLiteral("44555666000114"));

    digitarNaCaixa(w->Text1[12], QStringLiteral("44555666000114"));
    digitarNaCaixa(w->Text1[2], QStringLiteral("ZULU NOVO"));
    store.dialogs().clear();
    clicar(w, QStringLiteral("&Gravar"));
    EXPECT_TRUE(store.dialogs().messages.isEmpty())
        << store.dialogs().texts().join('|').toStdString();
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT FANTASIA FROM FORNECEDORES WHERE CODIGO = 4"))
                  .toString(),
              QStringLiteral("ZULU NOVO"));
}

// The register's rules hold here, checked where the change is written: an emptied trade name,
// and another supplier's CNPJ in any punctuation, also on an older store without the one-CNPJ
// index. Nothing is written and the supplier stays on screen with the cursor in the box.
TEST_F(PfornecTest, AnEmptiedTradeNameOrCnpjOrAnotherSuppliersCnpjIsRefused) {
    struct Caso {
        int caixa;
        const char* texto;
        const char* mensagem;
    };
    const Caso casos[] = {
        {2, " ", "Preencha a Fantasia"},
        {2, "   ", "Preencha a Fantasia"},
        {12, "11222333000181", "Este Fornecedor já está cadastrado!"},
        {12, "11.222.333/0001-81", "Este Fornecedor já está cadastrado!"},
        {12, " ", "Preencha o CNPJ/CPF"},
        {12, "   ", "Preencha o CNPJ/CPF"},
    };
    const QString antes = linhasDaConsulta(db(), QStringLiteral("SELECT * FROM FORNECEDORES "
                                                                "ORDER BY CODIGO"))
                              .join('\n');
    PFORNEC* w = abrir();
    abrirJanela(w);
    for (const bool semIndice : {false, true}) {
        if (semIndice) db().exec(QStringLiteral("DROP INDEX IF EXISTS FORNECEDORES_CNPJ"));
        for (const Caso& c : casos) {
            SCOPED_TRACE(std::string(c.texto) + (semIndice ? " without the index" : ""));
            clicar(w, QStringLiteral("&Nova Pesquisa"));
            digitarNaCaixa(w->Text1[1], QStringLiteral("ZULU"));
            ASSERT_EQ(codigo(w), 4);
            digitarNaCaixa(w->Text1[c.caixa], QString::fromUtf8(c.texto));
            store.dialogs().clear();
            clicar(w, QStringLiteral("&Gravar"));
            EXPECT_EQ(store.dialogs().texts(), QStringList{QString::fromUtf8(c.mensagem)});
            EXPECT_EQ(foco(), w->Text1[c.caixa]);
            EXPECT_TRUE(w->carregado());
            EXPECT_EQ(linhasDaConsulta(db(), QStringLiteral("SELECT * FROM FORNECEDORES "
                                                            "ORDER BY CODIGO"))
                          .join('\n'),
                      antes);
        }
    }
    EXPECT_TRUE(textosAuditoria(store).isEmpty());
}

TEST_F(PfornecTest, AFailedSaveWritesNothingAndKeepsTheSupplierOnScreen) {
    recusar(db(), QStringLiteral("FORNECEDORES"), QStringLiteral("UPDATE"),
            QStringLiteral("disco cheio"));
    PFORNEC* w = abrir();
    digitar(w, 1, QStringLiteral("ZULU"));
    w->Text1[2]->setText(QStringLiteral("NOVO NOME"));
    w->Command1[0]->click();
    ASSERT_EQ(store.dialogs().messages.size(), 1);
    EXPECT_TRUE(
        store.dialogs().messages.front().text.startsWith(QStringLiteral("Ocorreu o erro: ")));
    EXPECT_TRUE(store.dialogs().messages.front().text.contains(QStringLiteral("disco cheio")));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT FANTASIA FROM FORNECEDORES WHERE CODIGO = 4"))
                  .toString(),
              QStringLiteral("ZULU FANT"));
    EXPECT_TRUE(w->carregado());
    EXPECT_EQ(w->Text1[2]->text(), QStringLiteral("NOVO NOME"));
    EXPECT_TRUE(textosAuditoria(store).isEmpty());
}

// The audit record is appended just before the commit: one that cannot be written undoes the
// save or the deletion, and the supplier stays on screen.
TEST_F(PfornecTest, AnAuditThatCannotBeWrittenUndoesTheSaveAndTheDeletion) {
    db().exec(QStringLiteral("INSERT INTO DFORNEC (FORNECEDOR, PRODUTO) VALUES (4, 'X')"));
    // The month's audit file cannot be opened: a folder stands in its place.
    ASSERT_TRUE(QDir().mkpath(store.data(nomeArquivoAuditoria(store.clock().today()))));
    const auto estado = [this] {
        return QStringList{
            db().scalar(QStringLiteral("SELECT FANTASIA FROM FORNECEDORES WHERE CODIGO = 4"))
                .toString(),
            db().scalar(QStringLiteral("SELECT COUNT(*) FROM DFORNEC")).toString()};
    };
    const QStringList antes = estado();
    PFORNEC* w = abrir();
    abrirJanela(w);
    digitarNaCaixa(w->Text1[1], QStringLiteral("ZULU"));
    ASSERT_EQ(codigo(w), 4);
    digitarNaCaixa(w->Text1[2], QStringLiteral("ZULU NOVO"));
    const struct {
        const char* botao;
        bool pergunta;
    } casos[] = {{"&Gravar", false}, {"&Excluir", true}};
    for (const auto& k : casos) {
        SCOPED_TRACE(k.botao);
        store.dialogs().clear();
        if (k.pergunta) store.dialogs().answer(Dialogs::Answer::Yes);
        clicar(w, QString::fromUtf8(k.botao));
        EXPECT_FALSE(store.dialogs().messages.isEmpty());
        EXPECT_EQ(estado(), antes);
        EXPECT_TRUE(w->carregado());
        EXPECT_EQ(w->Text1[2]->text(), QStringLiteral("ZULU NOVO"));
    }
}

TEST_F(PfornecTest, DeletingRemovesTheSupplierAndItsTenLinksButNoProduct) {
    for (int i = 1; i <= 10; ++i) {
        const QString produto = QStringLiteral("%1").arg(i, 12, 10, QLatin1Char('0'));
        db().exec(QStringLiteral("INSERT INTO PRODUTOS (COD_PRODUTO, DIGITO, DESCRICAO, "
                                 "FORNECEDOR) VALUES (?, '0', ?, 'SOL')"),
                  {produto, QStringLiteral("PRODUTO %1").arg(i)});
        db().exec(QStringLiteral("INSERT INTO DFORNEC (FORNECEDOR, PRODUTO) VALUES (1, ?)"),
                  {produto});
    }
    db().exec(QStringLiteral("INSERT INTO DFORNEC (FORNECEDOR, PRODUTO) VALUES (2, 'X')"));
    PFORNEC* w = abrir();
    digitar(w, 12, QStringLiteral("11.222.333/0001-81"));

    store.dialogs().answer(Dialogs::Answer::No);
    w->Command1[2]->click();
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM DFORNEC WHERE FORNECEDOR = 1")), 10);
    EXPECT_TRUE(w->carregado());

    store.dialogs().clear();
    store.dialogs().answer(Dialogs::Answer::Yes);
    w->Command1[2]->click();
    ASSERT_FALSE(store.dialogs().messages.isEmpty());
    const auto& m = store.dialogs().messages.front();
    EXPECT_EQ(m.text, kPerguntaPfornec);
    EXPECT_EQ(m.icon, Dialogs::Icon::Warning);
    EXPECT_EQ(m.buttons, Dialogs::Buttons::YesNo);
    EXPECT_EQ(m.title, QStringLiteral("Pellaro Sistemas"));
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM FORNECEDORES WHERE CODIGO = 1")), 0);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM DFORNEC")), 1);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM PRODUTOS WHERE FORNECEDOR = 'SOL'")), 10);
    EXPECT_EQ(textosAuditoria(store),
              QStringList{QStringLiteral("Exclusão do FORNECEDOR MERCADO SOL")});
    EXPECT_FALSE(w->carregado());

    // Deleted meanwhile by another copy: said so, nothing audited.
    digitar(w, 1, QStringLiteral("ZULU"));
    db().exec(QStringLiteral("DELETE FROM FORNECEDORES WHERE CODIGO = 4"));
    store.dialogs().clear();
    store.dialogs().answer(Dialogs::Answer::Yes);
    w->Command1[2]->click();
    EXPECT_TRUE(store.dialogs().shown(kNaoCadastradoPfornec));
    EXPECT_EQ(textosAuditoria(store).size(), 1);
}

TEST_F(PfornecTest, ALevelZeroOperatorLooksButCannotWrite) {
    app().state.nivel_operador = 0;
    PFORNEC* w = abrir();
    digitar(w, 1, QStringLiteral("ZULU"));
    ASSERT_EQ(codigo(w), 4);
    EXPECT_FALSE(w->Command1[0]->isEnabled());
    EXPECT_FALSE(w->Command1[2]->isEnabled());
    w->Text1[2]->setText(QStringLiteral("OUTRO"));
    store.dialogs().answer(Dialogs::Answer::Yes);
    w->Command1_Click(0);
    w->Command1_Click(2);
    EXPECT_EQ(store.dialogs().texts(), QStringList(2, QString::fromUtf8(kSemPermissaoCadastro)));
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM FORNECEDORES WHERE CODIGO = 4 AND "
                                    "FANTASIA = 'ZULU FANT'")),
              1);
}

TEST_F(PfornecTest, AfterASaveOrADeletionTheListingIsShownAndRebuiltOnce) {
    app().windows().show(QStringLiteral("GERALFRN"));
    ASSERT_NE(listagem, nullptr);
    abrir_ficha_fornecedor(app(), QStringLiteral("GERALFRN"), 3, QStringLiteral("BRAVO D'OURO"));
    PFORNEC* w = janela();
    ASSERT_NE(w, nullptr);
    w->Text1[8]->setText(QStringLiteral("41 3333-4444"));
    w->Command1[0]->click();
    EXPECT_EQ(listagem->reconstrucoes, 1);
    EXPECT_TRUE(listagem->registroDescarregado);
    EXPECT_EQ(janela(), nullptr);
    EXPECT_EQ(app().state.retorno_cadastro, 0); // the hand-over ended with the return
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT TELEFONE FROM FORNECEDORES WHERE CODIGO = 3"))
                  .toString(),
              QStringLiteral("41 3333-4444"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    abrir_ficha_fornecedor(app(), QStringLiteral("GERALFRN"), 4, QStringLiteral("ZULU"));
    w = janela();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(codigo(w), 4);
    store.dialogs().answer(Dialogs::Answer::Yes);
    w->Command1[2]->click();
    EXPECT_EQ(listagem->reconstrucoes, 2);
    EXPECT_EQ(janela(), nullptr);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM FORNECEDORES")), 3);

    // A supplier gone before the click: said so; the window stays and nothing is rebuilt.
    abrir_ficha_fornecedor(app(), QStringLiteral("GERALFRN"), 99, QStringLiteral("NINGUEM"));
    EXPECT_TRUE(store.dialogs().shown(kNaoCadastradoPfornec));
    ASSERT_NE(janela(), nullptr);
    EXPECT_FALSE(janela()->carregado());
    EXPECT_EQ(listagem->reconstrucoes, 2);
}

} // namespace
} // namespace kv::test
