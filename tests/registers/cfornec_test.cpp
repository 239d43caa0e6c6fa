#include "invoices/cabecalho_entrada.h"
#include "registers/cadastros.h"
#include "registers/cfornec.h"
#include "registers/janelas_registros.h"
#include "registers/loja_registros.h"
#include "support/banco_teste.h"
#include "support/linhas_teste.h"
#include "support/operador.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTest>
#include <QTimer>
#include <array>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <span>

namespace kv::test {
namespace {

const QString kJaCadastrado = QStringLiteral("Este Fornecedor já está cadastrado!");
const QString kDias = QStringLiteral("Status deverá ser numérico.");

// The quick supplier register over a new store whose city and UF are " CURITIBA " and "PR ".
class CfornecTest : public LojaRegistros {
protected:
    void SetUp() override {
        LojaRegistros::SetUp();
        if (HasFatalFailure()) return;
        RunState& s = app().state;
        s.itens_configuracao[6] = QStringLiteral(" CURITIBA ");
        s.itens_configuracao[7] = QStringLiteral("PR ");
        registrarJanelasRegistros(app(), processos, etiquetas);
        janelas = {QStringLiteral("cfornec")};
    }

    void TearDown() override {
        vigia.stop();
        LojaRegistros::TearDown();
    }

    void fornecedor(qint64 codigo, const QString& razao, const QString& cgc) {
        db().exec(QStringLiteral("INSERT INTO FORNECEDORES (CODIGO, RAZAOSOC, FANTASIA, CGC) "
                                 "VALUES (?, ?, ?, ?)"),
                  {codigo, razao, razao, cgc});
    }

    cfornec* janela() {
        return qobject_cast<cfornec*>(app().windows().loaded(QStringLiteral("cfornec")));
    }
    // The window shown by a caller that handed over `cnpj` (locked) or a trade name.
    cfornec* abrir(const QString& cnpj = {}, const QString& fantasia = {}, int modo = 1) {
        auto* w = app().windows().get<cfornec>(QStringLiteral("cfornec"));
        if (!cnpj.isEmpty()) {
            w->Text1[12]->setText(cnpj);
            w->Text1[12]->setReadOnly(true);
        }
        if (!fantasia.isEmpty()) w->Text1[2]->setText(fantasia);
        app().state.modo_abertura = modo;
        app().windows().show(QStringLiteral("cfornec"));
        return w;
    }

    // The "OBS" box, whatever control shows it.
    static QWidget* observacao(cfornec* w) {
        return w->findChild<QWidget*>(QStringLiteral("Text1(14)"));
    }

    static void digitar(cfornec* w, int caixa, const QString& texto) {
        entrar(w->Text1[caixa]);
        w->Text1[caixa]->setText(texto);
        sair(w->Text1[caixa]);
    }
    // A new supplier typed in the boxes the operator fills.
    static void preencher(cfornec* w, const QString& cnpj, const QString& razao,
                          const QString& dias = {}) {
        digitar(w, 12, cnpj);
        digitar(w, 1, razao);
        digitar(w, 2, QStringLiteral("FANTASIA ") + razao);
        digitar(w, 13, dias);
        entrar(observacao(w));
    }

    // Runs `passo` once the register shows (a caller opens it modally).
    void quandoAbrir(std::function<void(cfornec*)> passo) {
        QObject::disconnect(&vigia, nullptr, nullptr, nullptr);
        QObject::connect(&vigia, &QTimer::timeout, [this, passo] {
            cfornec* w = janela();
            if (!w || !w->isVisible()) return;
            vigia.stop();
            passo(w);
        });
        vigia.start(10);
    }

    QTimer vigia;
};

TEST_F(CfornecTest, AHandedOverCnpjIsMaskedFromTheRightAndRefusedWhenStoredSo) {
    fornecedor(7, QStringLiteral("BETA LTDA"), QStringLiteral("11.222.333/0001-81"));
    // The supplier register stores the CNPJ as typed.
    fornecedor(8, QStringLiteral("GAMA LTDA"), QStringLiteral("22333444000100"));
    const struct {
        const char* entregue;
        const char* mostrado;
        bool recusado;
    } casos[] = {
        {"11222333000181", "", true},         {"11.222.333/0001-81", "", true},
        {"22.333.444/0001-00", "", true},     {"99888777000100", "99.888.777/0001-00", false},
        {"123", "  .   .   /   1-23", false},
    };
    for (const auto& k : casos) {
        store.dialogs().clear();
        cfornec* w = abrir(QString::fromLatin1(k.entregue));
        SCOPED_TRACE(k.entregue);
        EXPECT_EQ(app().state.modo_abertura, 0);
        EXPECT_EQ(w->Text1[12]->text(), QString::fromLatin1(k.mostrado));
        EXPECT_TRUE(w->Text1[12]->isReadOnly());
        EXPECT_EQ(w->Text1[5]->text(), QStringLiteral("CURITIBA"));
        EXPECT_EQ(w->Text1[7]->text(), QStringLiteral("PR"));
        if (k.recusado) {
            ASSERT_EQ(store.dialogs().messages.size(), 1);
            const auto& m = store.dialogs().messages.front();
            EXPECT_EQ(m.text, kJaCadastrado);
            EXPECT_EQ(m.title, QStringLiteral("Pellaro Sistemas"));
            EXPECT_EQ(m.icon, Dialogs::Icon::Warning);
        } else {
            EXPECT_TRUE(store.dialogs().messages.isEmpty());
            EXPECT_EQ(w->Text1[0]->text(), QStringLiteral("0009"));
        }
        app().windows().unload(QStringLiteral("cfornec"));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM FORNECEDORES")), 2);
}

TEST_F(CfornecTest, OpenedByTradeNameKeepsTheNameAndAnEmptyCnpjPasses) {
    cfornec* w = abrir({}, QStringLiteral("ZZZ DISTRIBUIDORA"));
    EXPECT_EQ(app().state.modo_abertura, 0);
    EXPECT_EQ(w->Text1[2]->text(), QStringLiteral("ZZZ DISTRIBUIDORA"));
    EXPECT_TRUE(w->Text1[12]->text().isEmpty());
    EXPECT_FALSE(w->Text1[12]->isReadOnly());
    EXPECT_TRUE(store.dialogs().messages.isEmpty());
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Cadastro de Fornecedores"));
    EXPECT_FALSE(w->Command1[0]->isEnabled());
}

// The invoice viewer hands over the issuer's trade name, which may be longer than the box: it is
// shown and saved whole, never cut without a word.
TEST_F(CfornecTest, AHandedOverTradeNameLongerThanItsBoxIsKeptWhole) {
    const QString nome = QStringLiteral("SUPERMERCADOS E DISTRIBUIDORA DE HORTIFRUTI SERRA AZUL");
    ASSERT_GT(nome.size(),
              tamanhoColuna(QStringLiteral("FORNECEDORES"), QStringLiteral("FANTASIA")));
    cfornec* w = abrir({}, nome);
    abrirJanela(w);
    EXPECT_EQ(w->Text1[2]->text(), nome);
    digitarNaCaixa(w->Text1[12], QStringLiteral("12345678000195"));
    digitarNaCaixa(w->Text1[1], QStringLiteral("SERRA AZUL LTDA"));
    clicar(w, w->Command1[0]->text());
    EXPECT_TRUE(store.dialogs().messages.isEmpty())
        << store.dialogs().texts().join('|').toStdString();
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT FANTASIA FROM FORNECEDORES")).toString(), nome);
    // Cleared for the next supplier, the box takes again at most what its column stores.
    EXPECT_EQ(w->Text1[2]->maxLength(),
              tamanhoColuna(QStringLiteral("FORNECEDORES"), QStringLiteral("FANTASIA")));
}

TEST_F(CfornecTest, DeliveryDaysMustBeANumberOtherThanZero) {
    cfornec* w = abrir();
    const struct {
        const char* dias;
        const char* mensagem; // empty: accepted
    } casos[] = {
        {"0", "Status deverá ser numérico."},
        {"abc", "Dias p/entrega: \"abc\" não é um número."},
        {"0.0", "Status deverá ser numérico."},
        {"5", ""},
        {"", ""},
    };
    for (const auto& k : casos) {
        store.dialogs().clear();
        SCOPED_TRACE(k.dias);
        const bool aceito = !*k.mensagem;
        w->Text1[13]->setText(QString::fromLatin1(k.dias));
        EXPECT_EQ(w->sairCaixa(13), aceito);
        EXPECT_EQ(store.dialogs().texts(),
                  aceito ? QStringList() : QStringList{QString::fromUtf8(k.mensagem)});
        EXPECT_EQ(w->Text1[13]->text(), aceito ? QString::fromLatin1(k.dias) : QString());
    }
}

// The operator types the delivery days and clicks "&Gravar": a count of days is stored as read;
// 0 keeps the window's own message, any other text that is no count of days the reader's, and
// nothing is stored.
TEST_F(CfornecTest, TypedDeliveryDaysAreStoredAsReadOrRefused) {
    const struct {
        const char* dias;
        const char* mensagem; // empty: stored
        const char* status;   // FORNECEDORES.STATUS
    } casos[] = {
        {"5", "", "5"},
        {" 12 ", "", "12"},
        {"0", "Status deverá ser numérico.", ""},
        {"5 d", "Dias p/entrega: \"5 d\" não é um número.", ""},
        {"1,5", "Dias p/entrega: \"1,5\" não é um número inteiro.", ""},
        {"-3", "Dias p/entrega: \"-3\" não pode ser negativo.", ""},
    };
    cfornec* w = abrir();
    int n = 0;
    for (const auto& k : casos) {
        SCOPED_TRACE(k.dias);
        const QString razao = QStringLiteral("FORNECEDOR %1").arg(++n);
        digitar(w, 1, razao);
        digitar(w, 2, QStringLiteral("FANTASIA ") + razao);
        store.dialogs().clear();
        QLineEdit* dias = w->Text1[13];
        entrar(dias);
        dias->clear();
        QTest::keyClicks(dias, QString::fromLatin1(k.dias));
        QPushButton* gravar = nullptr;
        for (QPushButton* b : w->findChildren<QPushButton*>())
            if (b->text() == QStringLiteral("&Gravar")) gravar = b;
        ASSERT_NE(gravar, nullptr);
        gravar->click();
        const QString mensagem = QString::fromUtf8(k.mensagem);
        if (mensagem.isEmpty()) {
            EXPECT_TRUE(store.dialogs().texts().isEmpty())
                << store.dialogs().texts().join('|').toStdString();
            EXPECT_EQ(db().scalar(QStringLiteral("SELECT STATUS FROM FORNECEDORES WHERE "
                                                 "RAZAOSOC = ?"),
                                  {razao})
                          .toString(),
                      QString::fromLatin1(k.status));
        } else {
            EXPECT_EQ(store.dialogs().texts(), QStringList{mensagem});
            EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM FORNECEDORES WHERE RAZAOSOC = ?"),
                             {razao}),
                      0);
            EXPECT_TRUE(dias->text().isEmpty());
        }
    }
}

// A CNPJ or CPF typed with a wrong check digit, or of a wrong length, is refused by "&Gravar"
// with the cursor back in its box and nothing stored; mended, the supplier is saved.
TEST_F(CfornecTest, ACnpjOrCpfWithWrongDigitsIsRefusedWithTheCursorInItsBox) {
    cfornec* w = abrir();
    abrirJanela(w);
    digitarNaCaixa(w->Text1[1], QStringLiteral("ALFA LTDA"));
    digitarNaCaixa(w->Text1[2], QStringLiteral("ALFA"));
    for (const char* errado : {"12.345.678/0001-99", "123.456.789-00", "1234567800019"}) {
        SCOPED_TRACE(errado);
        digitarNaCaixa(w->Text1[12], QString::fromLatin1(errado));
        store.dialogs().clear();
        clicar(w, QStringLiteral("&Gravar"));
        ASSERT_EQ(store.dialogs().messages.size(), 1);
        const auto& m = store.dialogs().messages.front();
        EXPECT_EQ(m.text, QString::fromUtf8(kCnpjCpfInvalido));
        EXPECT_EQ(m.title, QStringLiteral("Pellaro Sistemas"));
        EXPECT_EQ(m.icon, Dialogs::Icon::Warning);
        EXPECT_EQ(foco(), w->Text1[12]);
        EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM FORNECEDORES")), 0);
    }
    digitarNaCaixa(w->Text1[12], QStringLiteral("12345678000195"));
    store.dialogs().clear();
    clicar(w, QStringLiteral("&Gravar"));
    EXPECT_TRUE(store.dialogs().messages.isEmpty())
        << store.dialogs().texts().join('|').toStdString();
    EXPECT_EQ(linhasDaConsulta(db(), QStringLiteral("SELECT RAZAOSOC, CGC FROM FORNECEDORES")),
              QStringList{QStringLiteral("ALFA LTDA|12.345.678/0001-95")});
}

// A CNPJ handed over locked by the invoice, with a wrong check digit: refused by "&Gravar" with
// the box unlocked, the cursor in it and its text selected, so that the operator types it right.
TEST_F(CfornecTest, AWrongCnpjHandedOverLockedCanBeMended) {
    app().state.modo_fornecedor_nota = 1;
    cfornec* w = abrir(QStringLiteral("12345678000199"));
    abrirJanela(w);
    ASSERT_TRUE(w->Text1[12]->isReadOnly());
    digitarNaCaixa(w->Text1[1], QStringLiteral("ALFA LTDA"));
    store.dialogs().clear();
    clicar(w, QStringLiteral("&Gravar"));
    EXPECT_EQ(store.dialogs().texts(), QStringList{QString::fromUtf8(kCnpjCpfInvalido)});
    EXPECT_EQ(foco(), w->Text1[12]);
    EXPECT_FALSE(w->Text1[12]->isReadOnly());
    EXPECT_EQ(w->Text1[12]->selectedText(), w->Text1[12]->text());
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM FORNECEDORES")), 0);

    teclar(QStringLiteral("12345678000195"));
    EXPECT_EQ(w->Text1[12]->text(), QStringLiteral("12345678000195"));
    store.dialogs().clear();
    clicar(w, QStringLiteral("&Gravar"));
    EXPECT_TRUE(store.dialogs().messages.isEmpty())
        << store.dialogs().texts().join('|').toStdString();
    EXPECT_EQ(linhasDaConsulta(db(), QStringLiteral("SELECT RAZAOSOC, CGC FROM FORNECEDORES")),
              QStringList{QStringLiteral("ALFA LTDA|12.345.678/0001-95")});
    EXPECT_EQ(janela(), nullptr);
}

// "OBS" takes several lines: Enter starts the next one, Tab leaves the box; the lines are
// stored as typed.
TEST_F(CfornecTest, TheNotesKeepSeveralLines) {
    cfornec* w = abrir();
    abrirJanela(w);
    digitarNaCaixa(w->Text1[1], QStringLiteral("ALFA LTDA"));
    QWidget* obs = observacao(w);
    ASSERT_NE(obs, nullptr);
    digitarNaCaixa(obs, QStringLiteral("entrega terça"), Qt::Key_Return);
    teclar(QStringLiteral("pedido mínimo 500"));
    tecla(Qt::Key_Tab);
    EXPECT_NE(foco(), obs);
    clicar(w, QStringLiteral("&Gravar"));
    EXPECT_TRUE(store.dialogs().messages.isEmpty())
        << store.dialogs().texts().join('|').toStdString();
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT OBS FROM FORNECEDORES")).toString(),
              QStringLiteral("entrega terça\npedido mínimo 500"));
}

// The notes' column holds 255 characters: more is refused, not cut, the cursor in the notes.
TEST_F(CfornecTest, NotesLongerThanTheirColumnAreRefused) {
    cfornec* w = abrir();
    abrirJanela(w);
    digitarNaCaixa(w->Text1[1], QStringLiteral("BETA LTDA"));
    auto* obs = w->findChild<QPlainTextEdit*>(QStringLiteral("Text1(14)"));
    ASSERT_NE(obs, nullptr);
    obs->setPlainText(QString(256, QLatin1Char('x')));
    clicar(w, QStringLiteral("&Gravar"));
    EXPECT_EQ(store.dialogs().texts(),
              QStringList{QStringLiteral(
                  "A observação tem 256 caracteres e cabem 255: encurte-a antes de gravar.")});
    EXPECT_EQ(foco(), obs);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM FORNECEDORES")), 0);
}

TEST_F(CfornecTest, SavesBlanksForEmptyBoxesAndStaysOpenUntilClosedWhenNotFromAnInvoice) {
    app().state.retorno_cadastro = 1; // the invoice viewer's, never touched here
    cfornec* w = abrir();
    entrar(w->Text1[12]);
    EXPECT_EQ(w->Text1[0]->text(), QStringLiteral("0001"));
    preencher(w, QStringLiteral("12345678000195"), QStringLiteral("ALFA D'OURO LTDA"));
    EXPECT_TRUE(w->Command1[0]->isEnabled());
    w->Command1[0]->click();

    EXPECT_TRUE(store.dialogs().messages.isEmpty())
        << store.dialogs().texts().join('|').toStdString();
    QSqlQuery q = db().query(QStringLiteral(
        "SELECT CODIGO, RAZAOSOC, CGC, ENDERECO, CIDADE, UF, OBS, STATUS FROM FORNECEDORES"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toLongLong(), 1);
    EXPECT_EQ(q.value(1).toString(), QStringLiteral("ALFA D'OURO LTDA"));
    EXPECT_EQ(q.value(2).toString(), QStringLiteral("12.345.678/0001-95"));
    EXPECT_EQ(q.value(3).toString(), QStringLiteral(" "));
    EXPECT_EQ(q.value(4).toString(), QStringLiteral("CURITIBA"));
    EXPECT_EQ(q.value(5).toString(), QStringLiteral("PR"));
    EXPECT_EQ(q.value(6).toString(), QStringLiteral(" "));
    EXPECT_TRUE(q.value(7).isNull());
    EXPECT_EQ(textosAuditoria(store).value(0),
              QStringLiteral("Cadastro do Fornecedor ALFA D'OURO LTDA"));

    // Ready for the next supplier; 12 only once it closes.
    EXPECT_EQ(janela(), w);
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(w->Text1[1]->text().isEmpty());
    EXPECT_TRUE(w->Text1[12]->text().isEmpty());
    EXPECT_EQ(w->Text1[5]->text(), QStringLiteral("CURITIBA"));
    EXPECT_EQ(app().state.modo_fornecedor_nota, 0);

    entrar(w->Text1[12]);
    EXPECT_EQ(w->Text1[0]->text(), QStringLiteral("0002"));
    preencher(w, {}, QStringLiteral("GAMA SA"), QStringLiteral("5"));
    w->Command1[0]->click();
    EXPECT_EQ(contar(QStringLiteral("SELECT STATUS FROM FORNECEDORES WHERE CODIGO = 2")), 5);
    EXPECT_EQ(
        db().scalar(QStringLiteral("SELECT CGC FROM FORNECEDORES WHERE CODIGO = 2")).toString(),
        QStringLiteral(" "));

    const int antes = estoqueMostrado;
    w->Command1[1]->click();
    EXPECT_EQ(app().state.modo_fornecedor_nota, 12);
    EXPECT_EQ(app().state.retorno_cadastro, 1);
    EXPECT_EQ(janela(), nullptr);
    EXPECT_EQ(estoqueMostrado, antes + 1);
}

TEST_F(CfornecTest, ClosesAfterTheSaveWhenAnInvoiceWindowOpenedIt) {
    app().state.modo_fornecedor_nota = 1;
    cfornec* w = abrir(QStringLiteral("99888777000100"));
    digitar(w, 1, QStringLiteral("DELTA LTDA"));
    entrar(w->Text1[2]);
    w->Command1[0]->click();
    EXPECT_EQ(janela(), nullptr);
    EXPECT_EQ(app().state.modo_fornecedor_nota, 12);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM FORNECEDORES WHERE CGC = ?"),
                     {QStringLiteral("99.888.777/0001-00")}),
              1);
}

TEST_F(CfornecTest, DuplicatesAreRefusedOnLeavingAndAgainWhenSaving) {
    fornecedor(1, QStringLiteral("BETA LTDA"), QStringLiteral("11.222.333/0001-81"));
    cfornec* w = abrir();
    digitar(w, 12, QStringLiteral("55.666.777/0001-81"));
    digitar(w, 1, QStringLiteral("beta ltda"));
    EXPECT_TRUE(store.dialogs().shown(kJaCadastrado));
    EXPECT_TRUE(w->Text1[1]->text().isEmpty());
    EXPECT_TRUE(w->Text1[12]->text().isEmpty());

    // Another copy stores the CNPJ after it was checked here.
    store.dialogs().clear();
    preencher(w, QStringLiteral("55666777000181"), QStringLiteral("EPSILON LTDA"));
    fornecedor(2, QStringLiteral("OUTRA"), QStringLiteral("55.666.777/0001-81"));
    w->Command1[0]->click();
    EXPECT_TRUE(store.dialogs().shown(kJaCadastrado));
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM FORNECEDORES")), 2);
    EXPECT_TRUE(w->Text1[1]->text().isEmpty());
    EXPECT_TRUE(textosAuditoria(store).isEmpty());
}

TEST_F(CfornecTest, AFailedSaveStoresNothingAndKeepsTheWindowAsTyped) {
    recusar(db(), QStringLiteral("FORNECEDORES"), QStringLiteral("INSERT"),
            QStringLiteral("disco cheio"));
    app().state.modo_fornecedor_nota = 1;
    cfornec* w = abrir(QStringLiteral("99888777000100"));
    digitar(w, 1, QStringLiteral("DELTA LTDA"));
    entrar(w->Text1[2]);
    w->Command1[0]->click();
    ASSERT_EQ(store.dialogs().messages.size(), 1);
    EXPECT_TRUE(
        store.dialogs().messages.front().text.startsWith(QStringLiteral("Ocorreu o erro: ")));
    EXPECT_TRUE(store.dialogs().messages.front().text.contains(QStringLiteral("disco cheio")));
    EXPECT_EQ(janela(), w);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->Text1[1]->text(), QStringLiteral("DELTA LTDA"));
    EXPECT_EQ(app().state.modo_fornecedor_nota, 1);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM FORNECEDORES")), 0);
    EXPECT_TRUE(textosAuditoria(store).isEmpty());

    permitir(db(), QStringLiteral("FORNECEDORES"));
    w->Command1[0]->click();
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM FORNECEDORES")), 1);
    EXPECT_EQ(janela(), nullptr);
}

TEST_F(CfornecTest, ALevelZeroOperatorCannotSave) {
    app().state.nivel_operador = 0;
    cfornec* w = abrir();
    preencher(w, QStringLiteral("99888777000100"), QStringLiteral("DELTA LTDA"));
    EXPECT_FALSE(w->Command1[0]->isEnabled());
    w->Command1_Click(0);
    EXPECT_TRUE(store.dialogs().shown(QString::fromUtf8(kSemPermissaoCadastro)));
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM FORNECEDORES")), 0);
}

TEST_F(CfornecTest, KeysTheCnpjBoxTakesAtMostFourteenDigitsAndTheCityIsReplaced) {
    cfornec* w = abrir();
    QTest::keyClicks(w->Text1[12], QStringLiteral("123456789012345"));
    EXPECT_EQ(w->Text1[12]->text(), QStringLiteral("12345678901234"));

    // The first key replaces the store's default; the next ones add to it.
    QTest::keyClicks(w->Text1[5], QStringLiteral("LONDRINA"));
    EXPECT_EQ(w->Text1[5]->text(), QStringLiteral("LONDRINA"));
    QTest::keyClicks(w->Text1[7], QStringLiteral("SC"));
    EXPECT_EQ(w->Text1[7]->text(), QStringLiteral("SC"));
    EXPECT_EQ(w->Text1[7]->maxLength(), 2);
}

TEST_F(CfornecTest, TwoWindowsThatShowedTheSameNextCodeStoreDifferentCodes) {
    cfornec* w = abrir();
    cfornec outra(app());
    outra.show();
    entrar(w->Text1[12]);
    entrar(outra.Text1[12]);
    EXPECT_EQ(w->Text1[0]->text(), QStringLiteral("0001"));
    EXPECT_EQ(outra.Text1[0]->text(), QStringLiteral("0001"));
    preencher(w, {}, QStringLiteral("UM LTDA"));
    preencher(&outra, {}, QStringLiteral("DOIS LTDA"));
    w->Command1[0]->click();
    outra.Command1[0]->click();
    EXPECT_EQ(contar(QStringLiteral("SELECT CODIGO FROM FORNECEDORES WHERE RAZAOSOC = ?"),
                     {QStringLiteral("UM LTDA")}),
              1);
    EXPECT_EQ(contar(QStringLiteral("SELECT CODIGO FROM FORNECEDORES WHERE RAZAOSOC = ?"),
                     {QStringLiteral("DOIS LTDA")}),
              2);
}

TEST_F(CfornecTest, TheTypedInvoicesUnknownCnpjOpensTheRegisterWhichSavesAndCloses) {
    // The typed invoice's header: CNPJ, name and the rest of its boxes.
    QWidget cabecalho;
    std::array<QLineEdit*, 9> caixas{};
    for (QLineEdit*& c : caixas)
        c = new QLineEdit(&cabecalho);
    struct Rotinas final : cabecalho_entrada::Rotinas {
        int recarregado = 0, limpo = 0;
        void ACEITAR() override {}
        void LIBERAR() override {}
        void PESQUISARNOTA() override {}
        void LIMPAR() override { ++limpo; }
        void escolherFornecedor(qint64) override {}
        void carregarFornecedores() override { ++recarregado; }
        void Text1_GotFocus(int) override {}
        void Text1_LostFocus(int) override {}
    } rotinas;
    app().state.retorno_cadastro = 0;
    caixas[0]->setText(QStringLiteral("99888777000100"));

    QString mostrado;
    bool travado = false;
    quandoAbrir([&](cfornec* w) {
        mostrado = w->Text1[12]->text();
        travado = w->Text1[12]->isReadOnly();
        digitar(w, 1, QStringLiteral("OMEGA LTDA"));
        entrar(w->Text1[2]);
        w->Command1[0]->click();
    });
    cabecalho_entrada::pesqfor(app(), std::span<QLineEdit* const>(caixas), rotinas);
    EXPECT_EQ(mostrado, QStringLiteral("99.888.777/0001-00"));
    EXPECT_TRUE(travado);
    EXPECT_EQ(app().state.modo_fornecedor_nota, 12);
    EXPECT_EQ(app().state.retorno_cadastro, 0);
    EXPECT_EQ(rotinas.recarregado, 1);
    EXPECT_EQ(rotinas.limpo, 1);
    EXPECT_EQ(janela(), nullptr);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM FORNECEDORES WHERE CGC = ? AND "
                                    "RAZAOSOC = 'OMEGA LTDA'"),
                     {QStringLiteral("99.888.777/0001-00")}),
              1);
}

} // namespace
} // namespace kv::test
