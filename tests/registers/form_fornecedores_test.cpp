#include "platform/grid.h"
#include "platform/money.h"
#include "registers/Form_Fornecedores.h"
#include "registers/cadastros.h"
#include "registers/fornecedores.h"
#include "registers/janelas_registros.h"
#include "registers/loja_registros.h"
#include "startup/Estoque.h"
#include "support/banco_teste.h"
#include "support/linhas_teste.h"
#include "support/operador.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFile>
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

using namespace kv;

namespace {

const QString kTituloFormFornecedores = QStringLiteral("TorvaleQX");
const QString kCnpj = QStringLiteral("12.345.678/0001-99");

// The invoice viewer's stand-in: records the keys it was opened with and closes at once.
class VisualizadorFalso : public QWidget {
public:
    struct Chaves {
        QString nome, numero, serie, cnpj;
        int modo_abertura = 0;
        bool operator==(const Chaves&) const = default;
    };
    VisualizadorFalso(App& app, QList<Chaves>& aberturas) : app_(app), aberturas_(aberturas) {}

protected:
    void showEvent(QShowEvent*) override {
        const RunState& s = app_.state;
        aberturas_ << Chaves{s.nome_fornecedor_nota, s.numero_nota, s.serie_nota,
                             s.cnpj_fornecedor_nota, s.modo_abertura};
        QTimer::singleShot(0, this, &QWidget::hide);
    }

private:
    App& app_;
    QList<Chaves>& aberturas_;
};

// The register as the stock window's menus open it, over a new store without suppliers.
class FormFornecedoresTest : public test::LojaRegistros {
protected:
    static constexpr const char* kCadastro = "&Cadastros|&Fornecedores";
    static constexpr const char* kPesquisa = "&Pesquisa|&Fornecedores";

    void SetUp() override {
        LojaRegistros::SetUp();
        if (HasFatalFailure()) return;
        db().exec(QStringLiteral("DELETE FROM FORNECEDORES"));
        RunState& s = app().state;
        s.id_operador = 1;
        s.direitos_operador_1 = QStringLiteral("1111");
        s.direitos_operador_2 = QStringLiteral("1111");
        s.perfil_operador = QStringLiteral("11");
        s.acesso_estoque = 2;
        s.caminho_app = store.programFolder() + QLatin1Char('/');

        registrarJanelasRegistros(app(), processos, etiquetas);
        app().windows().add(QStringLiteral("LSNFENTR"),
                            [this] { return new VisualizadorFalso(app(), aberturas); });
        janelas = {QStringLiteral("Form_Fornecedores"), QStringLiteral("LSNFENTR")};
        copia_ = std::make_unique<CopiaUnica>(app().paths());
        menu_ = std::make_unique<Estoque>(app(), processos, *copia_);
    }

    void TearDown() override {
        LojaRegistros::TearDown();
        menu_.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    test::ScriptedDialogs& dialogs() { return store.dialogs(); }

    Form_Fornecedores* abrir(const char* caminho) {
        menu_->clicar(QString::fromUtf8(caminho));
        auto* w = app().windows().get<Form_Fornecedores>(QStringLiteral("Form_Fornecedores"));
        EXPECT_NE(w, nullptr);
        return w;
    }

    void fornecedor(qint64 codigo, const char* razao, const char* fantasia, const QString& cgc,
                    const QVariant& status = QVariant()) {
        db().exec(QStringLiteral("INSERT INTO FORNECEDORES (CODIGO, RAZAOSOC, FANTASIA, CGC, "
                                 "STATUS, EMAIL, UF) VALUES (?, ?, ?, ?, ?, 'a@b.com', 'SP ')"),
                  {codigo, QString::fromUtf8(razao), QString::fromUtf8(fantasia), cgc,
                   status.isValid() ? status : QVariant(QMetaType(QMetaType::LongLong))});
    }

    // Lists by razão and opens the first line found for `texto` with Down and Enter.
    void abrirFornecedor(Form_Fornecedores* w, const QString& texto) {
        w->Command1[2]->click();
        w->Text2->setText(texto);
        ASSERT_GE(w->grid_pesquisa->maxRows(), 1);
        QTest::keyClick(w->Text2, Qt::Key_Down);
        EXPECT_EQ(w->grid_pesquisa->backColor(1, 1), QColor(255, 255, 0));
        QTest::keyClick(w->grid_pesquisa, Qt::Key_Return);
    }

    void digitar(Form_Fornecedores* w, int caixa, const QString& texto) {
        w->definirTexto(caixa, texto);
    }

    QList<Dialogs::Message> mensagens() { return dialogs().messages; }
    // The register's audit records, without the stock window's entry.
    QStringList auditoria() {
        QStringList textos = test::textosAuditoria(store);
        textos.removeIf([](const QString& t) { return t.startsWith(QStringLiteral("ENTROU")); });
        return textos;
    }

    std::unique_ptr<CopiaUnica> copia_;
    std::unique_ptr<Estoque> menu_;
    QList<VisualizadorFalso::Chaves> aberturas;
};

void esperarMensagem(const Dialogs::Message& m, const QString& texto, Dialogs::Icon icone) {
    EXPECT_EQ(m.text, texto);
    EXPECT_EQ(m.title, kTituloFormFornecedores);
    EXPECT_EQ(m.icon, icone);
}

TEST_F(FormFornecedoresTest, NewSupplierChecksItsRequiredBoxesAndSavesWithTheFirstCode) {
    Form_Fornecedores* w = abrir(kCadastro);
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(w->Text1[0]->isEnabled());
    EXPECT_FALSE(w->Command1[1]->isEnabled());
    EXPECT_FALSE(w->Command1[4]->isEnabled());
    EXPECT_TRUE(w->Command1[5]->isHidden());
    EXPECT_TRUE(w->Command1[6]->isHidden());
    EXPECT_TRUE(w->Text1[13]->isHidden());
    EXPECT_TRUE(w->Check4->isHidden());
    EXPECT_FALSE(w->Frame5->isVisible());

    w->Command1[0]->click();
    EXPECT_TRUE(w->Text1[1]->isEnabled());
    EXPECT_TRUE(w->Command1[1]->isEnabled());
    EXPECT_EQ(w->modoEdicao(), 0);

    // Each check stops the save; the next one shows once the box is filled. Blanks are no name:
    // the value is saved trimmed, and an empty name would leave the supplier unfound by it.
    struct Passo {
        int caixa;
        const char* valor;
        const char* mensagem;
    };
    const Passo passos[] = {{0, "   ", "Preencha a Razão Social"},
                            {0, "  Alfa d'Oeste Ltda  ", "Preencha a Razão Social"},
                            {1, " 12345678000195 ", "Preencha o CNPJ/CPF"},
                            {16, "   ", "Preencha a Fantasia"},
                            {16, " Alfa ", "Preencha a Fantasia"}};
    for (const Passo& p : passos) {
        dialogs().clear();
        w->Command1[1]->click();
        ASSERT_EQ(mensagens().size(), 1);
        esperarMensagem(mensagens()[0], QString::fromUtf8(p.mensagem), Dialogs::Icon::Warning);
        EXPECT_EQ(contar("SELECT COUNT(*) FROM FORNECEDORES"), 0);
        digitar(w, p.caixa, QString::fromUtf8(p.valor));
    }
    digitar(w, 12, QStringLiteral(" Compras@ALFA.com.BR "));
    digitar(w, 8, QStringLiteral("sp"));
    // An observation longer than its column is refused whole, not saved cut.
    digitar(w, 14, QString(300, QLatin1Char('x')) + QStringLiteral("fim"));
    dialogs().clear();
    w->Command1[1]->click();
    ASSERT_EQ(mensagens().size(), 1);
    esperarMensagem(mensagens()[0],
                    QStringLiteral("A observação tem 303 caracteres e cabem 255: encurte-a antes "
                                   "de gravar."),
                    Dialogs::Icon::Warning);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM FORNECEDORES"), 0);
    digitar(w, 14, QStringLiteral("primeira linha\nsegunda linha"));

    dialogs().clear();
    w->Command1[1]->click();
    ASSERT_EQ(mensagens().size(), 1);
    esperarMensagem(mensagens()[0], QStringLiteral("Gravado!"), Dialogs::Icon::Information);

    const QVariantList linha =
        db().linha(QStringLiteral("SELECT CODIGO, RAZAOSOC, CGC, FANTASIA, EMAIL, UF, OBS, STATUS "
                                  "FROM FORNECEDORES"));
    ASSERT_EQ(linha.size(), 8);
    EXPECT_EQ(linha[0].toLongLong(), 1);
    EXPECT_EQ(linha[1].toString(), QStringLiteral("Alfa d'Oeste Ltda"));
    EXPECT_EQ(linha[2].toString(), QStringLiteral("12345678000195"));
    EXPECT_EQ(linha[3].toString(), QStringLiteral("Alfa"));
    EXPECT_EQ(linha[4].toString(), QStringLiteral("compras@alfa.com.br"));
    EXPECT_EQ(linha[5].toString(), QStringLiteral("sp"));
    EXPECT_EQ(linha[6].toString(), QStringLiteral("primeira linha\nsegunda linha"));
    EXPECT_TRUE(linha[7].isNull());
    EXPECT_EQ(auditoria(),
              QStringList{QStringLiteral("Cadastrou o fornecedor  --  Alfa d'Oeste Ltda")});

    EXPECT_FALSE(w->Text1[0]->isEnabled());
    EXPECT_TRUE(w->texto(0).isEmpty());
    EXPECT_FALSE(w->Command1[1]->isEnabled());

    // Another supplier with the same CNPJ, however punctuated, is refused and nothing stored.
    w->Command1[0]->click();
    digitar(w, 0, QStringLiteral("BETA"));
    digitar(w, 1, QStringLiteral("12.345.678/0001-95"));
    digitar(w, 16, QStringLiteral("B"));
    dialogs().clear();
    w->Command1[1]->click();
    ASSERT_EQ(mensagens().size(), 1);
    esperarMensagem(mensagens()[0], QString::fromUtf8(kFornecedorJaCadastrado),
                    Dialogs::Icon::Warning);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM FORNECEDORES WHERE RAZAOSOC = 'BETA'"), 0);
}

// Suppliers stored by other writers: names and places longer than the boxes (the NF-e entry
// stores the issuer's whole), and one blank in each empty column (the quick register). Opened
// and saved with nothing typed, they stay as stored, and the products keep their link by trade
// name; the boxes show the long values whole.
TEST_F(FormFornecedoresTest, AnUnchangedSaveKeepsLongAndBlankColumnsAsStored) {
    const QString razao =
        QStringLiteral("DISTRIBUIDORA DE ALIMENTOS E BEBIDAS DO VALE DO PARAIBA LTDA ME");
    const QString fantasia =
        QStringLiteral("DISTRIBUIDORA DE ALIMENTOS DO VALE DO PARAIBA ATACADO");
    const QString bairro = QStringLiteral("DISTRITO INDUSTRIAL DO VALE DO PARAIBA SUL");
    const QString cidade = QStringLiteral("SAO JOSE DOS CAMPOS DO VALE DO PARAIBA SUL");
    ASSERT_GT(razao.size(), tamanhoColuna("FORNECEDORES", "RAZAOSOC"));
    ASSERT_GT(fantasia.size(), tamanhoColuna("FORNECEDORES", "FANTASIA"));
    ASSERT_GT(bairro.size(), tamanhoColuna("FORNECEDORES", "BAIRRO"));
    db().exec(QStringLiteral("INSERT INTO FORNECEDORES (CODIGO, RAZAOSOC, FANTASIA, BAIRRO, "
                             "CIDADE, CGC) VALUES (1, ?, ?, ?, ?, '11.222.333/0001-81')"),
              {razao, fantasia, bairro, cidade});
    db().exec(QStringLiteral(
        "INSERT INTO FORNECEDORES (CODIGO, RAZAOSOC, FANTASIA, ENDERECO, BAIRRO, CIDADE, CEP, "
        "UF, TELEFONE, FAX, CONTATO, IE, CGC, OBS) VALUES (2, 'RAPIDO LTDA', 'RAPIDO', ' ', ' ', "
        "'TAUBATE', ' ', 'SP', ' ', ' ', ' ', ' ', '12.345.678/0001-95', ' ')"));
    db().exec(QStringLiteral("INSERT INTO PRODUTOS (COD_PRODUTO, DIGITO, DESCRICAO, FORNECEDOR) "
                             "VALUES ('000000000017', '0', 'ARROZ', ?)"),
              {fantasia});
    const auto guardados = [this] {
        return test::linhasDaConsulta(db(), QStringLiteral("SELECT * FROM FORNECEDORES "
                                                           "ORDER BY CODIGO"));
    };
    const QStringList antes = guardados();
    Form_Fornecedores* w = abrir(kCadastro);
    ASSERT_NE(w, nullptr);
    test::abrirJanela(w);
    for (const char* nome : {"DISTRIBUIDORA", "RAPIDO"}) {
        SCOPED_TRACE(nome);
        test::clicar(w, QStringLiteral("&Listar"));
        test::digitarNaCaixa(w->Text2, QString::fromLatin1(nome), Qt::Key_unknown);
        ASSERT_GE(w->grid_pesquisa->maxRows(), 1);
        test::tecla(Qt::Key_Down);
        test::tecla(Qt::Key_Return);
        ASSERT_EQ(w->modoEdicao(), -1);
        if (w->codigoAtual() == 1) {
            EXPECT_EQ(w->texto(0), razao);
            EXPECT_EQ(w->texto(16), fantasia);
            EXPECT_EQ(w->texto(5), bairro);
            EXPECT_EQ(w->texto(6), cidade);
        }
        dialogs().clear();
        test::clicar(w, QStringLiteral("&Gravar"));
        EXPECT_EQ(dialogs().texts(), QStringList{QStringLiteral("Gravado!")});
        EXPECT_EQ(guardados(), antes);
    }
    EXPECT_EQ(contar("SELECT COUNT(*) FROM PRODUTOS P JOIN FORNECEDORES F "
                     "ON P.FORNECEDOR = F.FANTASIA"),
              1);
    // A new supplier's boxes take again at most what their columns store.
    test::clicar(w, QStringLiteral("&Novo"));
    test::digitarNaCaixa(w->Text1[16], QString(60, QLatin1Char('F')));
    EXPECT_EQ(w->texto(16).size(), tamanhoColuna("FORNECEDORES", "FANTASIA"));
}

// Razão social and fantasia typed over with blanks are refused, with the cursor in the box and
// nothing stored.
TEST_F(FormFornecedoresTest, BlankNamesAreRefusedOnAnEdit) {
    fornecedor(1, "ALFA LTDA", "ALFA", kCnpj);
    const auto guardados = [this] {
        return test::linhasDaConsulta(db(), QStringLiteral("SELECT * FROM FORNECEDORES"));
    };
    const QStringList antes = guardados();
    Form_Fornecedores* w = abrir(kCadastro);
    ASSERT_NE(w, nullptr);
    test::abrirJanela(w);
    struct Caso {
        int caixa;
        const char* mensagem;
    };
    for (const Caso& c : {Caso{0, "Preencha a Razão Social"}, Caso{16, "Preencha a Fantasia"}}) {
        SCOPED_TRACE(c.mensagem);
        test::clicar(w, QStringLiteral("&Listar"));
        test::digitarNaCaixa(w->Text2, QStringLiteral("ALFA"), Qt::Key_unknown);
        test::tecla(Qt::Key_Down);
        test::tecla(Qt::Key_Return);
        ASSERT_EQ(w->modoEdicao(), -1);
        test::digitarNaCaixa(w->Text1[c.caixa], QStringLiteral("   "));
        dialogs().clear();
        test::clicar(w, QStringLiteral("&Gravar"));
        EXPECT_EQ(dialogs().texts(), QStringList{QString::fromUtf8(c.mensagem)});
        EXPECT_EQ(test::foco(), w->Text1[c.caixa]);
        EXPECT_EQ(guardados(), antes);
    }
    EXPECT_TRUE(auditoria().isEmpty());
}

// The operator types a new supplier's CNPJ or CPF with a wrong check digit, or of a wrong
// length: "&Gravar" refuses it with the cursor back in its box and stores nothing; the number
// mended, the supplier is saved.
TEST_F(FormFornecedoresTest, ACnpjOrCpfWithWrongDigitsIsRefusedWithTheCursorInItsBox) {
    Form_Fornecedores* w = abrir(kCadastro);
    ASSERT_NE(w, nullptr);
    test::abrirJanela(w);
    test::clicar(w, QStringLiteral("&Novo"));
    test::digitarNaCaixa(w->Text1[0], QStringLiteral("ALFA LTDA"));
    test::digitarNaCaixa(w->Text1[16], QStringLiteral("ALFA"));
    const char* const errados[] = {"12.345.678/0001-99", "12345678000196",
                                   "123.456.789-00",     "1234567800019",
                                   "11.111.111/1111-11", "12.345.678/0001-9S"};
    for (const char* errado : errados) {
        SCOPED_TRACE(errado);
        test::digitarNaCaixa(w->Text1[1], QString::fromUtf8(errado));
        dialogs().clear();
        test::clicar(w, QStringLiteral("&Gravar"));
        ASSERT_EQ(mensagens().size(), 1);
        esperarMensagem(mensagens()[0], QString::fromUtf8(kCnpjCpfInvalido),
                        Dialogs::Icon::Warning);
        EXPECT_EQ(test::foco(), w->Text1[1]);
        EXPECT_EQ(contar("SELECT COUNT(*) FROM FORNECEDORES"), 0);
    }
    for (const char* certo : {"12.345.678/0001-95", "123.456.789-09"}) {
        SCOPED_TRACE(certo);
        test::digitarNaCaixa(w->Text1[1], QString::fromUtf8(certo));
        dialogs().clear();
        test::clicar(w, QStringLiteral("&Gravar"));
        ASSERT_EQ(mensagens().size(), 1);
        esperarMensagem(mensagens()[0], QStringLiteral("Gravado!"), Dialogs::Icon::Information);
        test::clicar(w, QStringLiteral("&Novo"));
        test::digitarNaCaixa(w->Text1[0], QStringLiteral("BETA LTDA"));
        test::digitarNaCaixa(w->Text1[16], QStringLiteral("BETA"));
    }
    EXPECT_EQ(test::linhasDaConsulta(db(), QStringLiteral("SELECT RAZAOSOC, CGC FROM FORNECEDORES "
                                                          "ORDER BY CODIGO")),
              QStringList({"ALFA LTDA|12.345.678/0001-95", "BETA LTDA|123.456.789-09"}));
}

TEST_F(FormFornecedoresTest, SearchOpensBySupplierCodeAndTheEditKeepsStatus) {
    fornecedor(7, "ATACADO D'OESTE", "D'OESTE", kCnpj, 5);
    fornecedor(8, "ATACADO D'OESTE FILIAL", "FILIAL", QStringLiteral("98765432000110"));
    Form_Fornecedores* w = abrir(kCadastro);
    ASSERT_NE(w, nullptr);

    w->Command1[2]->click();
    EXPECT_TRUE(w->Frame5->isVisible());
    EXPECT_FALSE(w->Command1[1]->isEnabled());
    w->Text2->setText(QStringLiteral("d'oeste"));
    ASSERT_EQ(w->grid_pesquisa->maxRows(), 2);
    EXPECT_EQ(w->grid_pesquisa->text(1, 1), QStringLiteral("ATACADO D'OESTE"));
    EXPECT_EQ(w->grid_pesquisa->text(1, 7), QStringLiteral("SP"));
    EXPECT_EQ(w->grid_pesquisa->text(2, 8), QStringLiteral("8"));
    EXPECT_TRUE(w->grid_pesquisa->isColHidden(8));

    // The trade-name option shows trade names; choosing it empties the search.
    w->Option1[1]->click();
    EXPECT_TRUE(w->Text2->text().isEmpty());
    EXPECT_EQ(w->grid_pesquisa->maxRows(), 2);
    w->Text2->setText(QStringLiteral("fil"));
    ASSERT_EQ(w->grid_pesquisa->maxRows(), 1);
    EXPECT_EQ(w->grid_pesquisa->text(1, 1), QStringLiteral("FILIAL"));

    // By CNPJ/CPF only digits are typed; a CNPJ stored in the mask (as the quick register and
    // the listing store it) is found by them as well as one stored bare.
    w->Option1[2]->click();
    QTest::keyClicks(w->Text2, QStringLiteral("12.345.678/0001-99"));
    EXPECT_EQ(w->Text2->text(), QStringLiteral("12345678000199"));
    ASSERT_EQ(w->grid_pesquisa->maxRows(), 1);
    EXPECT_EQ(w->grid_pesquisa->text(1, 8), QStringLiteral("7"));
    QTest::keyClicks(w->Text2, QStringLiteral("0"));
    EXPECT_EQ(w->grid_pesquisa->maxRows(), 0);
    w->Text2->setText(QStringLiteral("98765432000110"));
    ASSERT_EQ(w->grid_pesquisa->maxRows(), 1);
    QTest::keyClick(w->Text2, Qt::Key_Down);
    QTest::keyClick(w->grid_pesquisa, Qt::Key_Escape);
    EXPECT_EQ(w->Text2->cursorPosition(), 14);

    // A heading click sorts and is remembered.
    w->Option1[0]->click();
    w->Text2->setText(QStringLiteral("ATACADO"));
    emit w->grid_pesquisa->headingClicked(2);
    EXPECT_EQ(app().state.coluna_ordenacao, 2);

    abrirFornecedor(w, QStringLiteral("ATACADO D'OESTE"));
    EXPECT_FALSE(w->Frame5->isVisible());
    EXPECT_EQ(w->codigoAtual(), 7);
    EXPECT_EQ(w->modoEdicao(), -1);
    EXPECT_EQ(w->texto(0), QStringLiteral("ATACADO D'OESTE"));
    EXPECT_EQ(w->texto(1), kCnpj);
    EXPECT_FALSE(w->Text1[1]->isEnabled());
    EXPECT_TRUE(w->Text1[0]->isEnabled());
    EXPECT_TRUE(w->Command1[1]->isEnabled());
    EXPECT_TRUE(w->Command1[4]->isEnabled());

    digitar(w, 16, QStringLiteral(" Oeste Atacado "));
    digitar(w, 12, QStringLiteral("NOVO@OESTE.COM"));
    dialogs().clear();
    w->Command1[1]->click();
    EXPECT_EQ(dialogs().texts(), QStringList{QStringLiteral("Gravado!")});
    const QVariantList linha = db().linha(
        QStringLiteral("SELECT FANTASIA, EMAIL, STATUS, CGC FROM FORNECEDORES WHERE CODIGO = 7"));
    ASSERT_EQ(linha.size(), 4);
    EXPECT_EQ(linha[0].toString(), QStringLiteral("Oeste Atacado"));
    EXPECT_EQ(linha[1].toString(), QStringLiteral("novo@oeste.com"));
    EXPECT_EQ(linha[2].toInt(), 5);
    EXPECT_EQ(linha[3].toString(), kCnpj);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM FORNECEDORES"), 2);
    EXPECT_EQ(auditoria(),
              QStringList{QStringLiteral("Editou o cadastro do fornecedor  --ATACADO D'OESTE")});
}

TEST_F(FormFornecedoresTest, DeletionAsksTwiceAndTouchesNoOtherTable) {
    fornecedor(1, "ALFA", "A", kCnpj);
    fornecedor(2, "BETA", "B", QStringLiteral("1"));
    db().exec("INSERT INTO DFORNEC (FORNECEDOR, PRODUTO) VALUES (1, '000000000001')");
    Form_Fornecedores* w = abrir(kCadastro);
    ASSERT_NE(w, nullptr);
    abrirFornecedor(w, QStringLiteral("ALFA"));
    ASSERT_EQ(w->codigoAtual(), 1);

    const QString primeira = QStringLiteral(
        "O processo de exclusão se for efetivado não pode ser recuperado, está ciente?");
    const QString segunda = QStringLiteral(
        "Desculpe por perguntar novamente, excluir o fornecedor ALFA devo prosseguir?");
    for (Dialogs::Answer a : {Dialogs::Answer::No, Dialogs::Answer::Yes}) {
        dialogs().clear();
        dialogs().answer(a);
        if (a == Dialogs::Answer::Yes) dialogs().answer(Dialogs::Answer::No);
        w->Command1[4]->click();
        EXPECT_EQ(contar("SELECT COUNT(*) FROM FORNECEDORES"), 2);
    }
    ASSERT_EQ(mensagens().size(), 2);
    esperarMensagem(mensagens()[0], primeira, Dialogs::Icon::Critical);
    esperarMensagem(mensagens()[1], segunda, Dialogs::Icon::Critical);
    EXPECT_EQ(mensagens()[1].buttons, Dialogs::Buttons::YesNo);
    EXPECT_TRUE(auditoria().isEmpty());

    dialogs().clear();
    dialogs().answer(Dialogs::Answer::Yes).answer(Dialogs::Answer::Yes);
    w->Command1[4]->click();
    EXPECT_EQ(dialogs().texts(),
              (QStringList{primeira, segunda, QStringLiteral("Exclusão efetuada com sucesso")}));
    EXPECT_EQ(contar("SELECT COUNT(*) FROM FORNECEDORES WHERE CODIGO = 1"), 0);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM DFORNEC WHERE FORNECEDOR = 1"), 1);
    EXPECT_EQ(auditoria(), QStringList{QStringLiteral("Excluiu o Fornecedor --ALFA")});
    // Back on the search, run again on an empty text: every supplier left.
    EXPECT_TRUE(w->Frame5->isVisible());
    EXPECT_TRUE(w->Text2->text().isEmpty());
    ASSERT_EQ(w->grid_pesquisa->maxRows(), 1);
    EXPECT_EQ(w->grid_pesquisa->text(1, 1), QStringLiteral("BETA"));
    EXPECT_FALSE(w->Command1[4]->isEnabled());
    EXPECT_TRUE(w->texto(0).isEmpty());

    // Removed by another machine meanwhile: nothing deleted, nothing audited.
    abrirFornecedor(w, QStringLiteral("BETA"));
    db().exec("DELETE FROM FORNECEDORES");
    dialogs().clear();
    dialogs().answer(Dialogs::Answer::Yes).answer(Dialogs::Answer::Yes);
    w->Command1[4]->click();
    ASSERT_EQ(mensagens().size(), 3);
    esperarMensagem(mensagens()[2], QStringLiteral("Fornecedor não encontrado."),
                    Dialogs::Icon::Warning);
    EXPECT_EQ(auditoria().size(), 1);
    EXPECT_TRUE(w->Frame5->isVisible());
}

TEST_F(FormFornecedoresTest, LastPurchasesListFiftyAndOpenTheViewer) {
    fornecedor(1, "ALFA DISTRIBUIDORA ", "ALFA", kCnpj);
    Transaction t(db());
    for (int n = 1; n <= 60; ++n)
        for (int item = 0; item < 2; ++item)
            db().exec("INSERT INTO NFISCAL (CGCFORNECEDOR, RAZAOSOCIAL, NNOTA, DEMISSA, VALTOTAL) "
                      "VALUES (?, 'ALFA', ?, ?, ?)",
                      {kCnpj, QString::number(500 + n),
                       QDate(2025, 6, 1).addDays(n).toString(Qt::ISODate),
                       Money::fromCents(n * 1000 + 50).toDb()});
    // The newest line has no number to open.
    db().exec("INSERT INTO NFISCAL (CGCFORNECEDOR, NNOTA, DEMISSA, VALTOTAL) "
              "VALUES (?, '0', '2026-01-01', 0)",
              {kCnpj});
    t.commit();

    Form_Fornecedores* w = abrir(kCadastro);
    ASSERT_NE(w, nullptr);
    abrirFornecedor(w, QStringLiteral("ALFA"));
    ASSERT_EQ(w->grid1->maxRows(), 50);
    EXPECT_EQ(w->grid1->text(1, 2), QStringLiteral("0"));
    EXPECT_EQ(w->grid1->text(2, 1), QStringLiteral("31/07/2025"));
    EXPECT_EQ(w->grid1->text(2, 2), QStringLiteral("560"));
    EXPECT_EQ(w->grid1->text(2, 3), QStringLiteral("600.50"));
    EXPECT_EQ(w->grid1->text(50, 2), QStringLiteral("512"));

    emit w->grid1->cellDoubleClicked(1, 1);
    EXPECT_TRUE(aberturas.isEmpty());
    emit w->grid1->cellDoubleClicked(2, 1);
    ASSERT_EQ(aberturas.size(), 1);
    EXPECT_EQ(aberturas[0],
              (VisualizadorFalso::Chaves{QStringLiteral("ALFA DISTRIBUIDORA"),
                                         QStringLiteral("560"), QString(), kCnpj, 1}));
    EXPECT_EQ(app().state.modo_abertura, 2);

    emit w->grid1->headingClicked(2);
    EXPECT_EQ(w->grid1->property("Tag").toInt(), 2);
}

TEST_F(FormFornecedoresTest, AFailedSaveWritesNothingLogsAndShowsTheError) {
    fornecedor(3, "GAMA", "G", kCnpj);
    Form_Fornecedores* w = abrir(kCadastro);
    ASSERT_NE(w, nullptr);
    const QString log = store.programFolder() + QStringLiteral("/Log_fornecedor.txt");

    // A new supplier, then an edit.
    w->Command1[0]->click();
    digitar(w, 0, QStringLiteral("DELTA"));
    digitar(w, 1, QStringLiteral("11.444.777/0001-61"));
    digitar(w, 16, QStringLiteral("D"));
    for (int vez = 0; vez < 2; ++vez) {
        SCOPED_TRACE(vez);
        if (vez == 1) {
            abrirFornecedor(w, QStringLiteral("GAMA"));
            digitar(w, 16, QStringLiteral("NOVA"));
        }
        test::recusar(db(), QStringLiteral("FORNECEDORES"),
                      vez == 0 ? QStringLiteral("INSERT") : QStringLiteral("UPDATE"),
                      QStringLiteral("disco cheio"));
        dialogs().clear();
        w->Command1[1]->click();
        test::permitir(db(), QStringLiteral("FORNECEDORES"));
        ASSERT_EQ(mensagens().size(), 1);
        EXPECT_TRUE(mensagens()[0].text.startsWith(QStringLiteral("Ocorreu o erro: ")));
        EXPECT_TRUE(mensagens()[0].text.contains(QStringLiteral("disco cheio")));
        esperarMensagem(mensagens()[0], mensagens()[0].text, Dialogs::Icon::Warning);
        // The record stays on screen to be saved again.
        EXPECT_TRUE(w->Text1[0]->isEnabled());
        EXPECT_TRUE(w->Command1[1]->isEnabled());
        EXPECT_FALSE(w->texto(16).isEmpty());
    }
    EXPECT_EQ(contar("SELECT COUNT(*) FROM FORNECEDORES"), 1);
    EXPECT_EQ(db().scalar("SELECT FANTASIA FROM FORNECEDORES").toString(), QStringLiteral("G"));
    EXPECT_TRUE(auditoria().isEmpty());

    // Last purchases that cannot be read: logged and shown, the record opened without them.
    db().exec(QStringLiteral("ALTER TABLE NFISCAL RENAME TO NFISCAL_FORA"));
    dialogs().clear();
    abrirFornecedor(w, QStringLiteral("GAMA"));
    ASSERT_EQ(mensagens().size(), 1);
    EXPECT_TRUE(mensagens()[0].text.startsWith(QStringLiteral("Ocorreu o erro: ")));
    EXPECT_EQ(w->texto(0), QStringLiteral("GAMA"));
    EXPECT_EQ(w->grid1->maxRows(), 0);

    QFile f(log);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QList<QByteArray> linhas = f.readAll().split('\n');
    ASSERT_EQ(linhas.size(), 4); // three lines and the end
    const char* const rotinas[] = {"Gravar_fornecedor", "Gravar_fornecedor", "ComprasFornecedor"};
    for (int i = 0; i < 3; ++i) {
        const QString l = QString::fromLatin1(linhas[i]);
        EXPECT_TRUE(l.startsWith(QStringLiteral("10/03/2026 09:30:00 | 0 | "))) << l.toStdString();
        if (i < 2) {
            EXPECT_TRUE(l.contains(QStringLiteral("disco cheio"))) << l.toStdString();
        }
        EXPECT_TRUE(l.endsWith(
            QStringLiteral(" | Sub %1 | Form_Fornecedores\r").arg(QLatin1String(rotinas[i]))))
            << l.toStdString();
    }
}

TEST_F(FormFornecedoresTest, LevelZeroSearchesAndViewsButWritesNothing) {
    app().state.nivel_operador = 0;
    fornecedor(1, "ALFA", "A", kCnpj);
    Form_Fornecedores* w = abrir(kCadastro);
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(w->Command1[0]->isEnabled());
    abrirFornecedor(w, QStringLiteral("ALFA"));
    EXPECT_EQ(w->texto(0), QStringLiteral("ALFA"));
    EXPECT_FALSE(w->Command1[0]->isEnabled());
    EXPECT_FALSE(w->Command1[1]->isEnabled());
    EXPECT_FALSE(w->Command1[4]->isEnabled());

    // The write path refuses too.
    for (int botao : {1, 4, 0}) {
        SCOPED_TRACE(botao);
        dialogs().clear();
        w->Command1[botao]->setEnabled(true);
        w->Command1[botao]->click();
        ASSERT_EQ(mensagens().size(), 1);
        esperarMensagem(mensagens()[0], QString::fromUtf8(kSemPermissaoCadastro),
                        Dialogs::Icon::Warning);
    }
    EXPECT_EQ(contar("SELECT COUNT(*) FROM FORNECEDORES"), 1);
    EXPECT_TRUE(auditoria().isEmpty());
}

TEST_F(FormFornecedoresTest, ThePesquisaMenuOpensOnTheSearchAndBoxesTurnYellowWithTheFocus) {
    fornecedor(1, "ALFA", "A", kCnpj);
    Form_Fornecedores* w = abrir(kPesquisa);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->Frame5->isVisible());
    EXPECT_EQ(app().state.modo_fornecedores, 0);
    EXPECT_EQ(app().state.modo_abertura, 0);
    QTest::keyClicks(w->Text2, QStringLiteral("al"));
    EXPECT_EQ(w->grid_pesquisa->maxRows(), 1);

    const QColor amarelo(0xFF, 0xFF, 0xC0);
    for (QWidget* caixa : {static_cast<QWidget*>(w->Text2), w->Text1[0], w->Text1[14]}) {
        QFocusEvent entra(QEvent::FocusIn, Qt::TabFocusReason);
        QCoreApplication::sendEvent(caixa, &entra);
        EXPECT_EQ(caixa->palette().color(QPalette::Active, QPalette::Base), amarelo);
        QFocusEvent sai(QEvent::FocusOut, Qt::TabFocusReason);
        QCoreApplication::sendEvent(caixa, &sai);
        EXPECT_EQ(caixa->palette().color(QPalette::Active, QPalette::Base),
                  w->palette().color(QPalette::Active, QPalette::Base));
    }

    // "&Sair" leaves for the stock window.
    w->Command1[3]->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(app().windows().loaded(QStringLiteral("Form_Fornecedores")), nullptr);
}

} // namespace
