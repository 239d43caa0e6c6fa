#include "common/conflito.h"
#include "finance/Form_contas_pagar.h"
#include "finance/bancos.h"
#include "finance/janelas_financeiro.h"
#include "finance/listas_financeiro.h"
#include "invoices/form_nfeentradas_fixture.h"
#include "support/banco_teste.h"
#include "support/linhas_teste.h"
#include "support/operador.h"
#include "support/outra_maquina.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QListWidget>
#include <QRadioButton>
#include <QStringListModel>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <functional>

namespace kv::test {
namespace {

namespace cs = col_simples;
namespace g = grade_simplificada;

const QString kTitulo = QStringLiteral("TorvaleQX");
const QString kFinanceiro = QStringLiteral("Deseja lançar o financeiro?");

// The window's tests, with the finance module beside it for the payables hand-over.
class FormNfeEntradasJanela : public FormNfeEntradasTest {
protected:
    void SetUp() override {
        FormNfeEntradasTest::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(abrirBancosFinanceiro(app()));
        app().state.nivel_operador = 2;
        registrarJanelasFinanceiro(app(), processos_);
    }
    void TearDown() override {
        vigia_.stop();
        app().windows().unload(QStringLiteral("Form_contas_pagar"));
        FormNfeEntradasTest::TearDown();
    }

    // Runs `passo` on the window `nome` once it shows: it opens modally, and the test goes on
    // inside its event loop.
    void quandoAbrir(const QString& nome, std::function<void(QWidget*)> passo) {
        QObject::disconnect(&vigia_, nullptr, nullptr, nullptr);
        QObject::connect(&vigia_, &QTimer::timeout, [this, nome, passo] {
            QWidget* janela = app().windows().loaded(nome);
            if (!janela || !janela->isVisible()) return;
            vigia_.stop();
            passo(janela);
        });
        vigia_.start(10);
    }

    // Two items worth 48.00 + 57.00: rice (stock 10 at 2.00) and beans (no stock).
    static void doisItens(Form_NfeEntradas* w) {
        item(w, 1, QStringLiteral("123"), QStringLiteral("12"), QStringLiteral("2"),
             QStringLiteral("24.00"), QStringLiteral("30"));
        w->grid_itens_KeyUp(Qt::Key_Down);
        item(w, 2, QStringLiteral("456"), QStringLiteral("10"), QStringLiteral("5"),
             QStringLiteral("11.40"), QStringLiteral("30"));
    }

    static QStringList linhasList2(Form_NfeEntradas* w) {
        QStringList linhas;
        for (int i = 0; i < w->List2->count(); ++i)
            linhas << w->List2->item(i)->text();
        return linhas;
    }

    static void focar(QWidget* caixa, QEvent::Type tipo) {
        QFocusEvent e(tipo, Qt::TabFocusReason);
        QCoreApplication::sendEvent(caixa, &e);
    }
    static void tecla(QWidget* alvo, Qt::Key codigo, const QString& texto) {
        QKeyEvent e(QEvent::KeyPress, codigo, Qt::NoModifier, texto);
        QCoreApplication::sendEvent(alvo, &e);
    }

    QTimer vigia_;
};

TEST_F(FormNfeEntradasJanela, LoadedLockedThenOpenedByNovoAndSwitchedToTheHeldCopies) {
    menu(QStringLiteral("&Diversos|Nota de Entrada Di&gitada (simplificada)"));
    auto* w = janela<Form_NfeEntradas>(QStringLiteral("Form_NfeEntradas"));
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Entradas de Notas "));
    EXPECT_EQ(w->grid_itens->maxRows(), 1);
    EXPECT_EQ(w->grid_itens->text(0, cs::CustoMedio), QStringLiteral("Custo Médio"));
    const auto travada = [w] {
        QList<bool> estados{w->Text2->isEnabled(), w->grid_itens->isEnabled(),
                            w->Command1[1]->isEnabled(), w->Command1[2]->isEnabled()};
        for (QLineEdit* t : w->Text5)
            estados << t->isEnabled();
        return estados;
    };
    EXPECT_EQ(travada(), QList<bool>(9, false));
    for (QWidget* oculto :
         std::initializer_list<QWidget*>{w->Frame2, w->Frame7, w->List1, w->List2})
        EXPECT_FALSE(oculto->isVisibleTo(w)) << oculto->objectName().toStdString();
    EXPECT_TRUE(w->Option2[0]->isChecked());
    EXPECT_TRUE(w->Option3[1]->isChecked());
    EXPECT_FALSE(w->Check1->isChecked() || w->Check2->isChecked() || w->Check3->isChecked());

    w->Command1[0]->click();
    EXPECT_EQ(travada(), QList<bool>(9, true));
    EXPECT_EQ(w->width(), Form_NfeEntradas::kLarguraEntrada);

    w->Command1[3]->click();
    // Narrower, as far as the controls left in view allow.
    EXPECT_EQ(w->width(), std::max(Form_NfeEntradas::kLarguraCopias, w->minimumSizeHint().width()));
    EXPECT_LT(w->width(), Form_NfeEntradas::kLarguraEntrada);
    EXPECT_TRUE(w->Frame7->isVisibleTo(w));
    EXPECT_FALSE(w->Check1->isVisibleTo(w) || w->Check2->isVisibleTo(w) ||
                 w->Check3->isVisibleTo(w));
    EXPECT_FALSE(w->Command1[1]->isEnabled() || w->Command1[2]->isEnabled());

    w->Command1[0]->click();
    EXPECT_EQ(w->width(), Form_NfeEntradas::kLarguraEntrada);
    EXPECT_FALSE(w->Frame7->isVisibleTo(w));
    EXPECT_TRUE(w->Check1->isVisibleTo(w) && w->Check2->isVisibleTo(w) &&
                w->Check3->isVisibleTo(w));
    EXPECT_TRUE(dialogos().messages.isEmpty());
}

TEST_F(FormNfeEntradasJanela, SupplierSearchedAndPickedAndHeaderTyped) {
    Form_NfeEntradas* w = abrir();
    ASSERT_NE(w, nullptr);
    w->Text2->setText(QStringLiteral("atacado"));
    EXPECT_TRUE(w->Frame2->isVisibleTo(w));
    ASSERT_EQ(w->gridF->maxRows(), 1);
    EXPECT_EQ(w->gridF->text(1, 2), QStringLiteral("Atacado Central Ltda"));
    w->Command2->click();
    EXPECT_FALSE(w->Frame2->isVisibleTo(w));
    // The typed text is no pattern.
    w->Text2->setText(QStringLiteral("50%"));
    ASSERT_EQ(w->gridF->maxRows(), 1);
    EXPECT_EQ(w->gridF->text(1, 2), QStringLiteral("50%_OFF DISTRIBUIDORA"));
    w->Option2[1]->setChecked(true);
    w->Text2->setText(QStringLiteral("cent"));
    ASSERT_EQ(w->gridF->maxRows(), 1);
    w->gridF_DblClick(1);
    EXPECT_EQ(w->Label8[0]->text(), kCnpjAtacado);
    EXPECT_EQ(w->Label8[1]->text(), QStringLiteral("Atacado Central Ltda"));
    EXPECT_EQ(w->Label8[2]->text(), QStringLiteral("CENTRAL"));
    EXPECT_TRUE(w->Text2->text().isEmpty());
    EXPECT_FALSE(w->Frame2->isVisibleTo(w));

    // Header boxes: yellow while focused, the number filtered, date and total normalised.
    focar(w->Text5[0], QEvent::FocusIn);
    EXPECT_EQ(w->Text5[0]->palette().color(QPalette::Base), g::kAmareloClaro);
    w->Text5[0]->setText(QStringLiteral("12"));
    tecla(w->Text5[0], Qt::Key_A, QStringLiteral("a"));
    tecla(w->Text5[0], Qt::Key_Comma, QStringLiteral(","));
    tecla(w->Text5[0], Qt::Key_Period, QStringLiteral("."));
    tecla(w->Text5[0], Qt::Key_5, QStringLiteral("5"));
    // The first separator becomes the point; a later one is kept as typed, and leaving the box
    // refuses what is no invoice number.
    EXPECT_EQ(w->Text5[0]->text(), QStringLiteral("12..5"));
    focar(w->Text5[0], QEvent::FocusOut);
    EXPECT_NE(w->Text5[0]->palette().color(QPalette::Base), g::kAmareloClaro);
    ASSERT_EQ(dialogos().texts().size(), 1);
    EXPECT_TRUE(dialogos().texts().at(0).startsWith(QStringLiteral("Número da nota inválido")));
    dialogos().clear();
    w->Text5[0]->setText(QStringLiteral("012.005"));
    focar(w->Text5[0], QEvent::FocusOut);
    EXPECT_EQ(w->Text5[0]->text(), QStringLiteral("12005"));
    w->Text5[2]->setText(QStringLiteral("050326"));
    focar(w->Text5[2], QEvent::FocusOut);
    EXPECT_EQ(w->Text5[2]->text(), QStringLiteral("05/03/2026"));
    w->Text5[3]->setText(QStringLiteral("100.5"));
    focar(w->Text5[3], QEvent::FocusOut);
    EXPECT_EQ(w->Text5[3]->text(), QStringLiteral("100.50"));
    EXPECT_TRUE(dialogos().messages.isEmpty());
    w->Text5[2]->setText(QStringLiteral("31/02/26"));
    focar(w->Text5[2], QEvent::FocusOut);
    EXPECT_EQ(dialogos().texts(), QStringList{QStringLiteral("Data inválida!")});
    EXPECT_TRUE(w->Text5[2]->text().isEmpty());
}

TEST_F(FormNfeEntradasJanela, CodesTypedIntoTheGridAreCompletedLookedUpOrRefused) {
    Form_NfeEntradas* w = abrir();
    ASSERT_NE(w, nullptr);
    QString errado = kArroz;
    errado[12] = QLatin1Char(kArroz.at(12) == QLatin1Char('9') ? '0' : '9');
    const QStringList antes{"ANTES", "1", "1.00", "1.50"};
    const struct {
        QString digitado;
        QString codigo;
        QColor cor;
        QStringList produto; // description, stock, cost, sale price after leaving the cell
    } casos[] = {
        {"123", kArroz, g::kVerdeClaro, {"ARROZ 5KG", "10.000", "2.00", "3.00"}},
        {kFeijao.left(12), kFeijao, g::kVerdeClaro, {"FEIJAO 1KG", "0.000", "0.00", "8.00"}},
        {kArroz, kArroz, g::kVerdeClaro, {"ARROZ 5KG", "10.000", "2.00", "3.00"}},
        // Refused: the cell emptied and red, the rest as it was.
        {errado, QString(), g::kVermelho, antes},
        {"78912345678951", QString(), g::kVermelho, antes},
        {"0", QString(), g::kVermelho, antes},
        {"ABC", QString(), g::kVermelho, antes},
        // Unknown: nothing of the product before stays.
        {"999", comDigito(QStringLiteral("000000000999")), g::kVerdeClaro, {"", "", "", ""}},
    };
    Grid* g1 = w->grid_itens;
    for (const auto& k : casos) {
        g1->setRowTexts(1, {QString(), "ANTES", {}, {}, {}, {}, {}, {}, {}, "1", "1.00", "1.50"});
        digitar(w, 1, cs::Codigo, k.digitado, cs::UndEmb);
        EXPECT_EQ(g1->text(1, cs::Codigo), k.codigo) << k.digitado.toStdString();
        EXPECT_EQ(g1->backColor(1, cs::Codigo), k.cor) << k.digitado.toStdString();
        EXPECT_EQ((QStringList{g1->text(1, cs::Descricao), g1->text(1, cs::QtAtual),
                               g1->text(1, cs::CAtual), g1->text(1, cs::PAtual)}),
                  k.produto)
            << k.digitado.toStdString();
    }
}

TEST_F(FormNfeEntradasJanela, ItemsLookedUpRecalculatedAndPriced) {
    Form_NfeEntradas* w = abrir();
    ASSERT_NE(w, nullptr);
    doisItens(w);
    Grid* g1 = w->grid_itens;
    const auto linha = [g1](int r) {
        QStringList t;
        for (int col = 1; col <= cs::Total; ++col)
            t << g1->text(r, col);
        return t;
    };
    // Rice: (48.00 + 10 x 2.00) / (24 + 10) = 2.00 average, the price over it (Custo Médio);
    // leaving "P.Venda" wrote the percent back from the price.
    EXPECT_EQ(linha(1), (QStringList{kArroz, "ARROZ 5KG", "12", "2", "1", "24.000", "24.00", "2.00",
                                     "48.00", "10.000", "2.00", "3.00", "2.00", "30.00", "2.60"}));
    // Beans, without stock: the unit cost; 1.14 + 30% is 1.48, which is 29.82% over it.
    EXPECT_EQ(linha(2),
              (QStringList{kFeijao, "FEIJAO 1KG", "10", "5", "1", "50.000", "11.40", "1.14",
                           "57.00", "0.000", "0.00", "8.00", "1.14", "29.82", "1.48"}));
    EXPECT_EQ(w->Label5[4]->text(), QStringLiteral("Total dos Itens R$  105.00"));
    EXPECT_EQ(w->Label5[3]->text(), QStringLiteral("FEIJAO 1KG"));
    EXPECT_EQ(g1->backColor(1, cs::Codigo), g::kVerdeClaro);
    EXPECT_EQ(g1->backColor(1, cs::PVenda), g::kVerdeClaro);
    EXPECT_EQ(g1->backColor(2, cs::Descricao), g::kAmareloClaro); // the cell entered last

    // "P.Venda" typed: the percent follows, over the invoice's cost once that base is chosen.
    w->Option3[0]->setChecked(true);
    digitar(w, 2, cs::PVenda, QStringLiteral("2.28"), cs::Descricao);
    EXPECT_EQ(g1->text(2, cs::PercLucro), QStringLiteral("100.00"));

    // A wrong check digit is refused; an unknown code leaves nothing of the product before.
    QString errado = kArroz;
    errado[12] = QLatin1Char(kArroz.at(12) == QLatin1Char('9') ? '0' : '9');
    digitar(w, 2, cs::Codigo, errado, cs::UndEmb);
    EXPECT_TRUE(g1->text(2, cs::Codigo).isEmpty());
    EXPECT_EQ(g1->backColor(2, cs::Codigo), g::kVermelho);
    digitar(w, 2, cs::Codigo, QStringLiteral("999"), cs::UndEmb);
    EXPECT_EQ(g1->text(2, cs::Codigo), comDigito(QStringLiteral("000000000999")));
    EXPECT_EQ(g1->backColor(2, cs::Codigo), g::kVerdeClaro);
    for (int col : {cs::Descricao, cs::QtAtual, cs::CAtual, cs::PAtual})
        EXPECT_TRUE(g1->text(2, col).isEmpty()) << col;
    // Posting refuses it.
    dialogos().clear();
    cabecalho(w, QStringLiteral("1001"), QStringLiteral("105.00"));
    w->Command1[1]->click();
    EXPECT_TRUE(linhasList2(w).contains(QStringLiteral("Item 002 Produto não cadastrado") +
                                        QString(100, ' ') + QStringLiteral("1")));
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM NFISCAL")), 0);
}

TEST_F(FormNfeEntradasJanela, PostedOnceAndRefusedTheSecondTime) {
    Form_NfeEntradas* w = abrir();
    ASSERT_NE(w, nullptr);
    cabecalho(w, QStringLiteral("1001"), QStringLiteral("100.00"));
    doisItens(w);
    w->Text5[4]->setText(QStringLiteral("entregue na doca"));
    // 105.00 against 100.00: within the tolerance, no question; No to the payables.
    w->Command1[1]->click();
    tirarPerguntaPrecos(dialogos());
    ASSERT_EQ(dialogos().messages.size(), 1) << dialogos().texts().join('|').toStdString();
    const Dialogs::Message& m = dialogos().messages.at(0);
    EXPECT_EQ(m.text, kFinanceiro);
    EXPECT_EQ(m.title, kTitulo);
    EXPECT_EQ(m.icon, Dialogs::Icon::Question);
    EXPECT_EQ(m.buttons, Dialogs::Buttons::YesNo);
    EXPECT_EQ(m.defaultButton, Dialogs::Answer::No);
    EXPECT_EQ(app().windows().loaded(QStringLiteral("Form_contas_pagar")), nullptr);

    EXPECT_EQ(db().textos(QStringLiteral("SELECT CODPRODUTO FROM NFISCAL WHERE NNOTA = '1001' "
                                         "ORDER BY CODPRODUTO")),
              (QStringList{kArroz.left(12), kFeijao.left(12)}));
    const QVariantList n = db().linha(QStringLiteral("SELECT QTD, QUANTIDADE, VALOR, PRECOCUSTO, "
                                                     "TOTAL, PRECOVENDA, VALTOTAL, OBSERVACAO, "
                                                     "UNIDADE, GRUPO FROM NFISCAL "
                                                     "WHERE CODPRODUTO = ?"),
                                      {kArroz.left(12)});
    ASSERT_EQ(n.size(), 10);
    EXPECT_DOUBLE_EQ(n.at(0).toDouble(), 24);
    EXPECT_DOUBLE_EQ(n.at(1).toDouble(), 24);
    EXPECT_EQ(Money::fromDb(n.at(2)), Money::fromReais(24));
    EXPECT_EQ(Money::fromDb(n.at(3)), Money::fromReais(2));
    EXPECT_EQ(Money::fromDb(n.at(4)), Money::fromReais(48));
    EXPECT_EQ(Money::fromDb(n.at(5)), Money::fromCents(260));
    EXPECT_EQ(Money::fromDb(n.at(6)), Money::fromReais(105));
    EXPECT_EQ(n.at(7).toString(), QStringLiteral("entregue na doca"));
    EXPECT_EQ(n.at(8).toString(), QStringLiteral("UN"));
    EXPECT_EQ(n.at(9).toString(), QStringLiteral("MERCEARIA"));
    const auto produto = [this](const QString& codigo) {
        return db().linha(QStringLiteral("SELECT ESTOQUEATUAL, PRECOCOMPRA, PRECOVENDA FROM "
                                         "PRODUTOS WHERE COD_PRODUTO = ?"),
                          {codigo.left(12)});
    };
    const QVariantList arroz = produto(kArroz);
    EXPECT_DOUBLE_EQ(arroz.at(0).toDouble(), 34);
    EXPECT_EQ(Money::fromDb(arroz.at(1)), Money::fromReais(2)); // "Custo Médio"
    EXPECT_EQ(Money::fromDb(arroz.at(2)), Money::fromCents(260));
    const QVariantList feijao = produto(kFeijao);
    EXPECT_DOUBLE_EQ(feijao.at(0).toDouble(), 50);
    EXPECT_EQ(Money::fromDb(feijao.at(1)), Money::fromCents(114));
    const QStringList auditoria = this->auditoria();
    ASSERT_FALSE(auditoria.isEmpty());
    EXPECT_TRUE(auditoria.last().startsWith(QStringLiteral("Lançou a nota:1001 de CENTRAL em ")))
        << auditoria.last().toStdString();
    // Cleared and locked for the next invoice.
    EXPECT_TRUE(w->Label8[0]->text().isEmpty());
    EXPECT_TRUE(w->Text5[0]->text().isEmpty());
    EXPECT_EQ(w->grid_itens->maxRows(), 1);
    EXPECT_TRUE(w->grid_itens->text(1, cs::Codigo).isEmpty());
    EXPECT_FALSE(w->Command1[1]->isEnabled());

    // The same invoice again: refused, the window kept, no question.
    dialogos().clear();
    w->Command1[0]->click();
    cabecalho(w, QStringLiteral("1001"), QStringLiteral("48.00"));
    item(w, 1, QStringLiteral("123"), QStringLiteral("12"), QStringLiteral("2"),
         QStringLiteral("24.00"), QStringLiteral("30"));
    w->Command1[1]->click();
    ASSERT_EQ(dialogos().messages.size(), 1);
    EXPECT_EQ(dialogos().messages.at(0).text, QStringLiteral("Nota já lançada."));
    EXPECT_EQ(dialogos().messages.at(0).title, kTitulo);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM NFISCAL")), 2);
    EXPECT_DOUBLE_EQ(produto(kArroz).at(0).toDouble(), 34);
    EXPECT_EQ(w->Text5[0]->text(), QStringLiteral("1001"));
    EXPECT_EQ(w->grid_itens->text(1, cs::Codigo), kArroz);
}

TEST_F(FormNfeEntradasJanela, ToleranceQuestionStopsOnNo) {
    Form_NfeEntradas* w = abrir();
    ASSERT_NE(w, nullptr);
    cabecalho(w, QStringLiteral("2002"), QStringLiteral("100"));
    item(w, 1, QStringLiteral("123"), QStringLiteral("1"), QStringLiteral("1"),
         QStringLiteral("105.01"), QStringLiteral("10"));
    const QString pergunta = QStringLiteral(
        "Total dos itens(105.01) difere do total da nota (100.00) deseja continuar?");
    dialogos().answer(Dialogs::Answer::No);
    w->Command1[1]->click();
    ASSERT_EQ(dialogos().texts(), QStringList{pergunta});
    EXPECT_EQ(dialogos().messages.at(0).title, kTitulo);
    EXPECT_EQ(dialogos().messages.at(0).defaultButton, Dialogs::Answer::No);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM NFISCAL")), 0);
    EXPECT_EQ(w->Text5[0]->text(), QStringLiteral("2002"));

    // Yes posts, the product's cost kept as asked; then the payables question, answered by its
    // default.
    w->Check1->setChecked(true);
    dialogos().clear();
    dialogos()
        .answer(Dialogs::Answer::Yes)
        .answer(Dialogs::Answer::Yes)
        .answer(Dialogs::Answer::No);
    w->Command1[1]->click();
    EXPECT_TRUE(tirarPerguntaPrecos(dialogos()));
    EXPECT_EQ(dialogos().texts(), (QStringList{pergunta, kFinanceiro}));
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM NFISCAL WHERE NNOTA = '2002'")), 1);
    EXPECT_EQ(Money::fromDb(db().scalar(
                  QStringLiteral("SELECT PRECOCOMPRA FROM PRODUTOS WHERE COD_PRODUTO = ?"),
                  {kArroz.left(12)})),
              Money::fromReais(2));
}

TEST_F(FormNfeEntradasJanela, YesToThePayablesOpensThemPrefilled) {
    Form_NfeEntradas* w = abrir();
    ASSERT_NE(w, nullptr);
    cabecalho(w, QStringLiteral("3003"), QStringLiteral("105.00"));
    doisItens(w);
    QStringList campos;
    QString fornecedor;
    quandoAbrir(QStringLiteral("Form_contas_pagar"), [&](QWidget* janela) {
        auto* f = qobject_cast<Form_contas_pagar*>(janela);
        ASSERT_NE(f, nullptr);
        campos << f->Text1[0]->text() << f->Text1[2]->text() << f->Text1[4]->text();
        fornecedor = listas::textoDoItem(f->Combo1[2]->currentText());
        f->close();
    });
    // Yes to the sale prices the invoice changes, Yes to the payables.
    dialogos().answer(Dialogs::Answer::Yes).answer(Dialogs::Answer::Yes);
    w->Command1[1]->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(campos, (QStringList{"3003", "Entrada Nfe 3003", "105.00"}));
    EXPECT_EQ(fornecedor, QStringLiteral("CENTRAL"));
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM NFISCAL WHERE NNOTA = '3003'")), 2);
    EXPECT_TRUE(w->Text5[0]->text().isEmpty());
}

TEST_F(FormNfeEntradasJanela, AFailedPostingKeepsTheInvoiceAndAsksNothingMore) {
    Form_NfeEntradas* w = abrir();
    ASSERT_NE(w, nullptr);
    cabecalho(w, QStringLiteral("4004"), QStringLiteral("105.00"));
    doisItens(w);
    recusar(db(), QStringLiteral("NFISCAL"), QStringLiteral("INSERT"),
            QStringLiteral("disco cheio"));
    w->Command1[1]->click();
    tirarPerguntaPrecos(dialogos());
    ASSERT_EQ(dialogos().messages.size(), 1);
    EXPECT_TRUE(dialogos().texts().at(0).startsWith(QStringLiteral("Ocorreu o erro: ")));
    EXPECT_TRUE(dialogos().texts().at(0).contains(QStringLiteral("disco cheio")));
    EXPECT_EQ(w->Text5[0]->text(), QStringLiteral("4004"));
    EXPECT_EQ(w->grid_itens->text(2, cs::Codigo), kFeijao);
    EXPECT_TRUE(w->Command1[1]->isEnabled());
    EXPECT_DOUBLE_EQ(db().scalar(QStringLiteral("SELECT ESTOQUEATUAL FROM PRODUTOS WHERE "
                                                "COD_PRODUTO = ?"),
                                 {kArroz.left(12)})
                         .toDouble(),
                     10);
}

TEST_F(FormNfeEntradasJanela, CheckListOfAnEmptyLastRowLeadsToItsCells) {
    Form_NfeEntradas* w = abrir();
    ASSERT_NE(w, nullptr);
    cabecalho(w, QStringLiteral("5005"), QStringLiteral("48.00"));
    item(w, 1, QStringLiteral("123"), QStringLiteral("12"), QStringLiteral("2"),
         QStringLiteral("24.00"), QStringLiteral("30"));
    // Without a supplier, nothing happens.
    const QString cnpj = w->Label8[0]->text();
    w->Label8[0]->clear();
    w->Command1[1]->click();
    EXPECT_FALSE(w->List2->isVisibleTo(w));
    w->Label8[0]->setText(cnpj);

    w->grid_itens->setActiveCell(1, cs::Codigo);
    w->grid_itens_KeyUp(Qt::Key_Down);
    ASSERT_EQ(w->grid_itens->maxRows(), 2);
    EXPECT_EQ(w->grid_itens->text(2, cs::UndVenda), QStringLiteral("1"));
    EXPECT_EQ(w->grid_itens->activeRow(), 2);
    // Down on an empty last row adds none.
    w->grid_itens_KeyUp(Qt::Key_Down);
    EXPECT_EQ(w->grid_itens->maxRows(), 2);

    w->Command1[1]->click();
    const QStringList linhas = linhasList2(w);
    EXPECT_TRUE(w->List2->isVisibleTo(w));
    ASSERT_EQ(linhas.size(), 8);
    EXPECT_EQ(linhas.at(0),
              QStringLiteral("Verifique os itens abaixo:   (DUPLO CLIQUE AQUI PARA OCULTAR)"));
    for (int i = 1; i < linhas.size(); ++i)
        EXPECT_TRUE(linhas.at(i).startsWith(QStringLiteral("Item 002 "))) << i;
    EXPECT_TRUE(dialogos().messages.isEmpty());
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM NFISCAL")), 0);

    // The sale-price line leads to "% L".
    const int venda =
        int(linhas.indexOf(QStringLiteral("Item 002 preencha o campo preço de venda") +
                           QString(100, ' ') + QStringLiteral("14")));
    ASSERT_GT(venda, 0);
    w->grid_itens->setActiveCell(1, cs::Descricao);
    w->List2_Click(venda);
    EXPECT_EQ(w->grid_itens->activeRow(), 2);
    EXPECT_EQ(w->grid_itens->activeCol(), cs::PercLucro);
    EXPECT_EQ(w->grid_itens->backColor(2, cs::PercLucro), g::kVermelhoClaro);
    // Left, the marked cell turns yellow.
    w->grid_itens->setActiveCell(2, cs::PVenda);
    EXPECT_EQ(w->grid_itens->backColor(2, cs::PercLucro), g::kAmarelo);
    w->List2_DblClick(1);
    EXPECT_TRUE(w->List2->isVisibleTo(w));
    w->List2_DblClick(0);
    EXPECT_FALSE(w->List2->isVisibleTo(w));

    // No keeps the row; Yes deletes it and the invoice posts.
    dialogos().answer(Dialogs::Answer::No);
    w->Command3->click();
    ASSERT_EQ(dialogos().messages.size(), 1);
    const Dialogs::Message& m = dialogos().messages.at(0);
    EXPECT_EQ(m.text, QStringLiteral("Tem certeza que vai excluir o itens 2?"));
    EXPECT_EQ(m.title, QStringLiteral("torvaleQX"));
    EXPECT_EQ(m.defaultButton, Dialogs::Answer::No);
    EXPECT_EQ(w->grid_itens->maxRows(), 2);
    dialogos().clear();
    dialogos().answer(Dialogs::Answer::Yes);
    w->Command3->click();
    EXPECT_EQ(w->grid_itens->maxRows(), 1);
    EXPECT_EQ(w->grid_itens->activeRow(), 1);
    EXPECT_EQ(w->grid_itens->activeCol(), cs::Codigo);
    dialogos().clear();
    w->Command1[1]->click();
    tirarPerguntaPrecos(dialogos());
    EXPECT_EQ(dialogos().texts(), QStringList{kFinanceiro});
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM NFISCAL WHERE NNOTA = '5005'")), 1);
}

// "E&xcluir Itens" pressed before any item row was chosen asks nothing and deletes nothing.
TEST_F(FormNfeEntradasJanela, DeletingWithNoRowChosenAsksNothing) {
    Form_NfeEntradas* w = abrir();
    ASSERT_NE(w, nullptr);
    abrirJanela(w);
    w->grid_itens->setActiveCell(0, 0);
    const int linhas = w->grid_itens->maxRows();
    QTest::mouseClick(w->Command3, Qt::LeftButton);
    EXPECT_TRUE(dialogos().messages.isEmpty()) << dialogos().texts().join('|').toStdString();
    EXPECT_EQ(w->grid_itens->maxRows(), linhas);
}

TEST_F(FormNfeEntradasJanela, DeletingTheOnlyRowLeavesOneEmptyRow) {
    Form_NfeEntradas* w = abrir();
    ASSERT_NE(w, nullptr);
    item(w, 1, QStringLiteral("123"), QStringLiteral("12"), QStringLiteral("2"),
         QStringLiteral("24.00"), QStringLiteral("30"));
    EXPECT_EQ(w->Label5[4]->text(), QStringLiteral("Total dos Itens R$  48.00"));
    dialogos().answer(Dialogs::Answer::Yes);
    w->Command3->click();
    EXPECT_EQ(dialogos().texts(),
              QStringList{QStringLiteral("Tem certeza que vai excluir o itens 1?")});
    ASSERT_EQ(w->grid_itens->maxRows(), 1);
    for (int col = 1; col <= cs::Total; ++col)
        EXPECT_TRUE(w->grid_itens->text(1, col).isEmpty()) << col;
    EXPECT_EQ(w->Label5[4]->text(), QStringLiteral("Total dos Itens R$  0.00"));
}

TEST_F(FormNfeEntradasJanela, HeldThenTakenBackFromTheListAndPosted) {
    Form_NfeEntradas* w = abrir();
    ASSERT_NE(w, nullptr);
    cabecalho(w, QStringLiteral("6006"), QStringLiteral("100.00"));
    doisItens(w);
    // Without the emission date nothing is held.
    w->Text5[2]->clear();
    w->Command1[2]->click();
    EXPECT_TRUE(dialogos().messages.isEmpty());
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM COPIANF")), 0);
    w->Text5[2]->setText(QStringLiteral("05/03/2026"));
    w->Command1[2]->click();
    ASSERT_EQ(dialogos().messages.size(), 1);
    EXPECT_EQ(dialogos().messages.at(0).text,
              QStringLiteral("Guardei os dados para lançamento futuro."));
    EXPECT_EQ(dialogos().messages.at(0).title, kTitulo);
    EXPECT_EQ(dialogos().messages.at(0).icon, Dialogs::Icon::Information);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM COPIANF WHERE NNOTA = '6006'")), 3);
    // The net value is the items total; the invoice total stays the 100.00 typed from the paper,
    // which the posting of the copy taken back checks the items against.
    EXPECT_EQ(
        db().linha(QStringLiteral("SELECT VALLIQ, VALTOTAL FROM COPIANF WHERE SEQUENCIA = 0")),
        (QVariantList{Money::fromReais(105).toDb(), Money::fromReais(100).toDb()}));
    EXPECT_TRUE(w->Text5[0]->text().isEmpty());
    EXPECT_TRUE(w->grid_itens->text(1, cs::Codigo).isEmpty());

    w->Command1[3]->click();
    ASSERT_EQ(w->grid3->maxRows(), 1);
    EXPECT_EQ(w->grid3->text(1, 3), QStringLiteral("6006"));
    w->MontarNota(1);
    EXPECT_FALSE(w->Frame7->isVisibleTo(w));
    EXPECT_EQ(w->width(), Form_NfeEntradas::kLarguraEntrada);
    EXPECT_TRUE(w->Check1->isVisibleTo(w));
    EXPECT_TRUE(w->Command1[1]->isEnabled());
    EXPECT_EQ(w->Label8[0]->text(), kCnpjAtacado);
    EXPECT_EQ(w->Label8[1]->text(), QStringLiteral("Atacado Central Ltda"));
    EXPECT_EQ(w->Label8[2]->text(), QStringLiteral("CENTRAL"));
    EXPECT_EQ((QStringList{w->Text5[0]->text(), w->Text5[1]->text(), w->Text5[2]->text(),
                           w->Text5[3]->text()}),
              (QStringList{"6006", "1", "05/03/2026", "100.00"}));
    ASSERT_EQ(w->grid_itens->maxRows(), 2);
    EXPECT_EQ(w->grid_itens->text(1, cs::Codigo), kArroz);
    EXPECT_EQ(w->grid_itens->text(2, cs::Descricao), QStringLiteral("FEIJAO 1KG"));
    EXPECT_EQ(w->grid_itens->text(2, cs::UndEmb), QStringLiteral("10"));
    EXPECT_EQ(w->grid_itens->text(2, cs::PVenda), QStringLiteral("1.48"));
    EXPECT_EQ(w->Label5[4]->text(), QStringLiteral("Total dos Itens R$  105.00"));
    EXPECT_EQ(w->grid_itens->activeRow(), 2);

    // Posting deletes the held copy.
    dialogos().clear();
    w->Command1[1]->click();
    tirarPerguntaPrecos(dialogos());
    EXPECT_EQ(dialogos().texts(), QStringList{kFinanceiro});
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM NFISCAL WHERE NNOTA = '6006'")), 2);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM COPIANF")), 0);
}

// Another machine holds the copy taken back again, or posts it, before "Guardar" here: nothing
// is held over it; the window says so and shows the copy as it is now, or starts over.
TEST_F(FormNfeEntradasJanela, GuardarKeepsACopyAnotherMachineChangedSinceItWasTakenBack) {
    Form_NfeEntradas* w = abrir();
    ASSERT_NE(w, nullptr);
    for (const bool posta : {false, true}) {
        SCOPED_TRACE(posta ? "posted there" : "held again there");
        cabecalho(w, QStringLiteral("6007"), QStringLiteral("100.00"));
        doisItens(w);
        w->Command1[2]->click();
        w->Command1[3]->click();
        ASSERT_EQ(w->grid3->maxRows(), 1);
        w->MontarNota(1);
        ASSERT_EQ(w->grid_itens->maxRows(), 2);

        OutraMaquina outra(store);
        ASSERT_TRUE(outra.aberta);
        Database& la = outra.app.mercado();
        const copias_nota::ChaveCopia chave{kCnpjAtacado, QStringLiteral("6007")};
        if (posta) {
            Transaction t(la);
            copias_nota::excluirCopia(la, chave);
            t.commit();
        } else {
            auto copia = copias_nota::PESQUISARNOTA(la, JanelaEntrada::Simplificada, chave);
            ASSERT_TRUE(copia.has_value());
            copia->linhas.removeLast();
            ASSERT_EQ(copias_nota::salvar(la, JanelaEntrada::Simplificada, copia->cabecalho,
                                          copia->linhas,
                                          copias_nota::CopiaLida{chave, copia->marca}),
                      copias_nota::Guarda::Guardada);
        }

        dialogos().clear();
        w->Command1[2]->click();
        EXPECT_EQ(dialogos().texts(), QStringList{mensagemOutraMaquina()});
        EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM COPIANF WHERE SEQUENCIA > 0")),
                  posta ? 0 : 1);
        if (posta) {
            EXPECT_TRUE(w->Text5[0]->text().isEmpty());
            EXPECT_TRUE(w->grid_itens->text(1, cs::Codigo).isEmpty());
        } else {
            EXPECT_EQ(w->Text5[0]->text(), QStringLiteral("6007"));
            EXPECT_EQ(w->grid_itens->text(1, cs::Codigo), kArroz);
            EXPECT_TRUE(w->grid_itens->text(2, cs::Codigo).isEmpty());
            // What the window shows now is held over it.
            dialogos().clear();
            w->Command1[2]->click();
            EXPECT_EQ(dialogos().texts(),
                      QStringList{QStringLiteral("Guardei os dados para lançamento futuro.")});
        }
        db().exec(QStringLiteral("DELETE FROM COPIANF"));
        w->Command1[0]->click();
    }
}

TEST_F(FormNfeEntradasJanela, MarkedHeldCopiesAreDeleted) {
    Form_NfeEntradas* w = abrir();
    ASSERT_NE(w, nullptr);
    for (const char* numero : {"7001", "7002"}) {
        w->Command1[0]->click();
        cabecalho(w, QString::fromLatin1(numero), QStringLiteral("48.00"));
        item(w, 1, QStringLiteral("123"), QStringLiteral("12"), QStringLiteral("2"),
             QStringLiteral("24.00"), QStringLiteral("30"));
        w->Command1[2]->click();
    }
    w->Command1[3]->click();
    ASSERT_EQ(w->grid3->maxRows(), 2);
    const int linha = w->grid3->text(1, 3) == QLatin1String("7001") ? 1 : 2;
    w->grid3->setChecked(linha, 7, true);
    dialogos().clear();
    dialogos().answer(Dialogs::Answer::Yes);
    w->Command4->click();
    EXPECT_EQ(dialogos().messages.size(), 1);
    EXPECT_EQ(dialogos().messages.at(0).title, kTitulo);
    ASSERT_EQ(w->grid3->maxRows(), 1);
    EXPECT_EQ(w->grid3->text(1, 3), QStringLiteral("7002"));
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM COPIANF WHERE NNOTA = '7001'")), 0);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM COPIANF WHERE NNOTA = '7002'")), 2);
}

// The list is shown, then another machine holds one marked copy again and posts another:
// "Excluir" deletes only the copy still as listed, names the two others and lists anew; the
// copy held again there goes once it is marked in the new list.
TEST_F(FormNfeEntradasJanela, MarkedCopiesChangedOnAnotherMachineAreLeftAndNamed) {
    Form_NfeEntradas* w = abrir();
    ASSERT_NE(w, nullptr);
    for (const char* numero : {"7101", "7102", "7103"}) {
        w->Command1[0]->click();
        cabecalho(w, QString::fromLatin1(numero), QStringLiteral("48.00"));
        item(w, 1, QStringLiteral("123"), QStringLiteral("12"), QStringLiteral("2"),
             QStringLiteral("24.00"), QStringLiteral("30"));
        w->Command1[2]->click();
    }
    w->Command1[3]->click();
    ASSERT_EQ(w->grid3->maxRows(), 3);
    for (int r = 1; r <= 3; ++r)
        w->grid3->setChecked(r, 7, true);

    OutraMaquina outra(store);
    ASSERT_TRUE(outra.aberta);
    Database& la = outra.app.mercado();
    const copias_nota::ChaveCopia guardada{kCnpjAtacado, QStringLiteral("7101")};
    auto copia = copias_nota::PESQUISARNOTA(la, JanelaEntrada::Simplificada, guardada);
    ASSERT_TRUE(copia.has_value());
    copia->linhas[0][cs::Descricao - 1] = QStringLiteral("ARROZ DA OUTRA");
    ASSERT_EQ(copias_nota::salvar(la, JanelaEntrada::Simplificada, copia->cabecalho, copia->linhas,
                                  copias_nota::CopiaLida{guardada, copia->marca}),
              copias_nota::Guarda::Guardada);
    {
        Transaction t(la);
        copias_nota::excluirCopia(la, {kCnpjAtacado, QStringLiteral("7102")});
        t.commit();
    }

    dialogos().clear();
    dialogos().answer(Dialogs::Answer::Yes);
    w->Command4->click();
    EXPECT_EQ(dialogos().texts(),
              (QStringList{QStringLiteral("Excluir as 3 notas guardadas marcadas?"),
                           mensagemOutraMaquina() +
                               QStringLiteral("\nNota 7101 do CNPJ 12345678000195"
                                              "\nNota 7102 do CNPJ 12345678000195")}));
    ASSERT_EQ(dialogos().messages.size(), 2);
    EXPECT_EQ(dialogos().messages.at(1).title, kTitulo);
    EXPECT_EQ(db().textos(QStringLiteral("SELECT DESCRICAO FROM COPIANF WHERE SEQUENCIA > 0")),
              QStringList{QStringLiteral("ARROZ DA OUTRA")});
    ASSERT_EQ(w->grid3->maxRows(), 1);
    EXPECT_EQ(w->grid3->text(1, 3), QStringLiteral("7101"));

    w->grid3->setChecked(1, 7, true);
    dialogos().clear();
    dialogos().answer(Dialogs::Answer::Yes);
    w->Command4->click();
    EXPECT_EQ(dialogos().texts(), QStringList{QStringLiteral("Excluir a nota guardada marcada?")});
    EXPECT_TRUE(db().textos(QStringLiteral("SELECT NNOTA FROM COPIANF")).isEmpty());
    EXPECT_EQ(w->grid3->maxRows(), 0);
}

TEST_F(FormNfeEntradasJanela, PickListAndNewProductRegistration) {
    Form_NfeEntradas* w = abrir();
    ASSERT_NE(w, nullptr);
    Grid* g1 = w->grid_itens;
    // A description start: the list, taken into the row.
    digitar(w, 1, cs::Descricao, QStringLiteral("arr"), cs::Descricao);
    w->grid_itens_KeyUp(Qt::Key_F5);
    ASSERT_TRUE(w->List1->isVisibleTo(w));
    EXPECT_EQ(w->modeloList1().stringList(),
              (QStringList{"(Cadastrar um produto novo)",
                           QStringLiteral("ARROZ 5KG").leftJustified(30) + ' ' + kArroz}));
    EXPECT_EQ(w->List1->currentIndex().row(), 0);
    w->List1->setCurrentIndex(w->modeloList1().index(1));
    w->achou();
    EXPECT_FALSE(w->List1->isVisibleTo(w));
    EXPECT_EQ(g1->text(1, cs::Codigo), kArroz);
    EXPECT_EQ(g1->text(1, cs::Descricao), QStringLiteral("ARROZ 5KG"));
    EXPECT_EQ(g1->text(1, cs::PAtual), QStringLiteral("3.00"));
    EXPECT_EQ(g1->activeCol(), cs::UndEmb);
    // A row with a code is not searched; a start that finds nothing empties the cell.
    g1->setActiveCell(1, cs::Descricao);
    w->grid_itens_KeyUp(Qt::Key_F5);
    EXPECT_FALSE(w->List1->isVisibleTo(w));
    w->grid_itens_KeyUp(Qt::Key_Down);
    digitar(w, 2, cs::Descricao, QStringLiteral("MILHO"), cs::Descricao);
    w->grid_itens_KeyUp(Qt::Key_Return);
    EXPECT_FALSE(w->List1->isVisibleTo(w));
    EXPECT_TRUE(g1->text(2, cs::Descricao).isEmpty());

    // An empty description lists every product; the first entry registers a new one, which the
    // row takes.
    w->grid_itens_KeyUp(Qt::Key_F5);
    EXPECT_EQ(w->modeloList1().rowCount(), 3);
    const QString novo = comDigito(QStringLiteral("000000000321"));
    quandoAbrir(QStringLiteral("cprodut"), [&](QWidget* r) {
        auto sair = [](QWidget* w) {
            QFocusEvent e(QEvent::FocusOut, Qt::TabFocusReason);
            QCoreApplication::sendEvent(w, &e);
        };
        // Typed with its check digit, the code is 000000000321.
        auto* codigo = r->findChild<QLineEdit*>(QStringLiteral("Text1(0)"));
        codigo->setText(QStringLiteral("321") + novo.right(1));
        sair(codigo);
        r->findChild<QLineEdit*>(QStringLiteral("Text1(2)"))
            ->setText(QStringLiteral("MILHO VERDE"));
        r->findChild<QLineEdit*>(QStringLiteral("Text1(5)"))->setText(QStringLiteral("UN"));
        r->findChild<QLineEdit*>(QStringLiteral("Text1(6)"))->setText(QStringLiteral("1"));
        r->findChild<QLineEdit*>(QStringLiteral("Text1(10)"))->setText(QStringLiteral("4.00"));
        auto* fornecedores = r->findChild<QComboBox*>(QStringLiteral("Combo1(0)"));
        fornecedores->setCurrentIndex(0);
        sair(fornecedores);
        sair(r->findChild<QComboBox*>(QStringLiteral("Combo1(1)")));
        r->findChild<QPushButton*>(QStringLiteral("Command1(0)"))->click();
        if (r->isVisible()) r->close();
    });
    w->achou();
    EXPECT_TRUE(dialogos().messages.isEmpty()) << dialogos().texts().join('|').toStdString();
    EXPECT_EQ(g1->text(2, cs::Codigo), novo);
    EXPECT_EQ(g1->text(2, cs::Descricao), QStringLiteral("MILHO VERDE"));
    EXPECT_EQ(g1->text(2, cs::PAtual), QStringLiteral("4.00"));
    EXPECT_TRUE(app().state.codigo_novo_produto.isEmpty());

    // Closed without saving: the row stays empty.
    w->grid_itens_KeyUp(Qt::Key_Down);
    g1->setActiveCell(3, cs::Descricao);
    w->grid_itens_KeyUp(Qt::Key_F5);
    quandoAbrir(QStringLiteral("cprodut"), [](QWidget* r) { r->close(); });
    w->achou();
    EXPECT_TRUE(g1->text(3, cs::Codigo).isEmpty());
    EXPECT_EQ(g1->activeRow(), 3);
    EXPECT_EQ(g1->activeCol(), cs::Codigo);
}

TEST_F(FormNfeEntradasJanela, SairAsksWhileAnInvoiceIsOpen) {
    Form_NfeEntradas* w = abrir();
    ASSERT_NE(w, nullptr);
    item(w, 1, QStringLiteral("123"), QStringLiteral("12"), QStringLiteral("2"),
         QStringLiteral("24.00"), QStringLiteral("30"));
    const int mostrado = estoqueMostrado;
    dialogos().answer(Dialogs::Answer::No);
    w->Command1[4]->click();
    ASSERT_EQ(dialogos().messages.size(), 1);
    const Dialogs::Message& m = dialogos().messages.at(0);
    EXPECT_EQ(m.text, QStringLiteral("Parece haver um lançamento em aberto se sair perderá dados "
                                     "não salvos deseja sair?"));
    EXPECT_EQ(m.title, kTitulo);
    EXPECT_EQ(m.icon, Dialogs::Icon::Question);
    EXPECT_EQ(m.defaultButton, Dialogs::Answer::No);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(estoqueMostrado, mostrado);

    dialogos().answer(Dialogs::Answer::Yes);
    w->Command1[4]->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(app().windows().loaded(QStringLiteral("Form_NfeEntradas")), nullptr);
    EXPECT_EQ(estoqueMostrado, mostrado + 1);

    // An empty window closes without a question.
    w = abrir();
    ASSERT_NE(w, nullptr);
    dialogos().clear();
    w->Command1[4]->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(dialogos().messages.isEmpty());
    EXPECT_EQ(app().windows().loaded(QStringLiteral("Form_NfeEntradas")), nullptr);
    EXPECT_EQ(estoqueMostrado, mostrado + 2);
}

// The simplified window walked at the keyboard by the read-only operator of the stock window.
class FormNfeEntradasOperadorTest : public FormNfeEntradasTest {
protected:
    // The simplified window, as the operator walks it: the supplier "atacado" searched and picked,
    // the header typed box by box.
    Form_NfeEntradas* abrirComCabecalho(const QString& numero) {
        menu(QStringLiteral("&Diversos|Nota de Entrada Di&gitada (simplificada)"));
        auto* w = janela<Form_NfeEntradas>(QStringLiteral("Form_NfeEntradas"));
        if (!w) return nullptr;
        abrirJanela(w);
        clicar(w, QStringLiteral("&Novo"));
        digitarNaCaixa(w->Text2, QStringLiteral("atacado"), Qt::Key_unknown);
        duploCliqueCelula(w->gridF, 1, 1);
        const QString cabecalho[4] = {numero, QStringLiteral("1"), QStringLiteral("05/03/2026"),
                                      QStringLiteral("30,00")};
        for (int i = 0; i < 4; ++i)
            digitarNaCaixa(w->Text5[i], cabecalho[i]);
        return w;
    }
};

TEST_F(FormNfeEntradasOperadorTest, AReadOnlyOperatorIsRefusedThePosting) {
    app().state.nivel_operador = 0;
    app().state.perfil_operador = QStringLiteral("13");
    menu(QStringLiteral("&Diversos|Nota de Entrada Di&gitada (simplificada)"));
    auto* w = janela<Form_NfeEntradas>(QStringLiteral("Form_NfeEntradas"));
    ASSERT_NE(w, nullptr);
    abrirJanela(w);
    clicar(w, QStringLiteral("&Novo"));
    digitarNaCaixa(w->Text2, QStringLiteral("atacado"), Qt::Key_unknown);
    duploCliqueCelula(w->gridF, 1, 1);
    ASSERT_EQ(w->Label8[0]->text(), kCnpjAtacado);
    const QString cabecalho[4] = {QStringLiteral("8008"), QStringLiteral("1"),
                                  QStringLiteral("05/03/2026"), QStringLiteral("30,00")};
    for (int i = 0; i < 4; ++i)
        digitarNaCaixa(w->Text5[i], cabecalho[i]);
    const std::pair<int, const char*> celulas[] = {{cs::Codigo, ""},
                                                   {cs::UndEmb, "1"},
                                                   {cs::Qtd, "10"},
                                                   {cs::ValorEmb, "3"},
                                                   {cs::PercLucro, "50"}};
    for (const auto& [col, texto] : celulas)
        digitarNaCelula(w->grid_itens, 1, col,
                        col == cs::Codigo ? kArroz : QString::fromLatin1(texto));
    ASSERT_EQ(w->grid_itens->text(1, cs::PVenda), QStringLiteral("3.75"));
    dialogos().clear();
    clicar(w, QStringLiteral("&Gravar"));
    EXPECT_EQ(dialogos().texts(),
              QStringList{QStringLiteral("Operador sem permissão para lançar notas fiscais.")});
    dialogos().clear();
    clicar(w, QStringLiteral("G&uardar"));
    EXPECT_EQ(dialogos().texts(),
              QStringList{QStringLiteral("Operador sem permissão para guardar notas fiscais.")});
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM COPIANF")), 0);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM NFISCAL")), 0);
    // The invoice stays on screen.
    EXPECT_EQ(w->Text5[0]->text(), QStringLiteral("8008"));
}

// Typed items are not thrown away without the question: "&Sair" asks though row 1's code was
// refused and emptied while row 2 holds an item, "&Novo" asks in the middle of an invoice; No
// keeps everything, Yes goes on. An empty grid is left with no question.
TEST_F(FormNfeEntradasOperadorTest, SairAndNovoAskBeforeThrowingAwayTypedItems) {
    Form_NfeEntradas* w = abrirComCabecalho(QStringLiteral("8020"));
    ASSERT_NE(w, nullptr);
    for (const auto& [linha, codigo] : {std::pair{1, "123"}, std::pair{2, "456"}}) {
        if (linha == 2) tecla(Qt::Key_Down);
        const std::pair<int, const char*> celulas[] = {
            {cs::Codigo, codigo}, {cs::UndEmb, "1"}, {cs::Qtd, "10"}, {cs::ValorEmb, "5,00"}};
        for (const auto& [col, texto] : celulas)
            digitarNaCelula(w->grid_itens, linha, col, QString::fromLatin1(texto));
    }
    digitarNaCelula(w->grid_itens, 1, cs::Codigo, QStringLiteral("0"));
    ASSERT_TRUE(w->grid_itens->text(1, cs::Codigo).isEmpty());
    const QString item2 = w->grid_itens->text(2, cs::Codigo);
    ASSERT_FALSE(item2.isEmpty());

    const struct {
        const char* botao;
        const char* pergunta;
    } acoes[] = {
        {"&Sair", "Parece haver um lançamento em aberto se sair perderá dados não salvos deseja "
                  "sair?"},
        {"&Novo", "Parece haver um lançamento em aberto se começar outro perderá dados não salvos "
                  "deseja começar outro?"},
    };
    for (const auto& a : acoes) {
        SCOPED_TRACE(a.botao);
        dialogos().clear();
        dialogos().answer(Dialogs::Answer::No);
        clicar(w, QString::fromUtf8(a.botao));
        ASSERT_EQ(dialogos().texts(), QStringList{QString::fromUtf8(a.pergunta)});
        EXPECT_EQ(dialogos().messages.at(0).icon, Dialogs::Icon::Question);
        EXPECT_EQ(dialogos().messages.at(0).defaultButton, Dialogs::Answer::No);
        EXPECT_EQ(app().windows().loaded(QStringLiteral("Form_NfeEntradas")), w);
        EXPECT_EQ(w->grid_itens->text(2, cs::Codigo), item2);
        EXPECT_EQ(w->Text5[0]->text(), QStringLiteral("8020"));
    }
    dialogos().clear();
    dialogos().answer(Dialogs::Answer::Yes);
    clicar(w, QStringLiteral("&Novo"));
    EXPECT_EQ(dialogos().messages.size(), 1);
    EXPECT_TRUE(w->grid_itens->text(2, cs::Codigo).isEmpty());
    EXPECT_TRUE(w->Text5[0]->text().isEmpty());
    dialogos().clear();
    clicar(w, QStringLiteral("&Sair"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(dialogos().messages.isEmpty());
    EXPECT_EQ(app().windows().loaded(QStringLiteral("Form_NfeEntradas")), nullptr);
}

// A held copy does not replace the invoice being typed without the question: the held list leaves
// it postable and holdable, a double click on a copy asks, naming that copy, No keeps it and
// "G&uardar" then holds it.
TEST_F(FormNfeEntradasOperadorTest, AHeldCopyAsksBeforeReplacingTheInvoiceBeingTyped) {
    const auto digitarArroz = [this](Form_NfeEntradas* w) {
        const std::pair<int, const char*> celulas[] = {
            {cs::Codigo, "123"}, {cs::UndEmb, "1"}, {cs::Qtd, "10"}, {cs::ValorEmb, "3,00"}};
        for (const auto& [col, texto] : celulas)
            digitarNaCelula(w->grid_itens, 1, col, QString::fromLatin1(texto));
    };
    Form_NfeEntradas* w = abrirComCabecalho(QStringLiteral("9101"));
    ASSERT_NE(w, nullptr);
    digitarArroz(w);
    dialogos().clear();
    clicar(w, QStringLiteral("G&uardar"));
    ASSERT_EQ(dialogos().texts(),
              QStringList{QStringLiteral("Guardei os dados para lançamento futuro.")});
    ASSERT_EQ(abrirComCabecalho(QStringLiteral("9102")), w);
    digitarArroz(w);

    dialogos().clear();
    clicar(w, QStringLiteral("&Notas guardadas"));
    EXPECT_TRUE(dialogos().messages.isEmpty());
    EXPECT_TRUE(w->Command1[1]->isEnabled() && w->Command1[2]->isEnabled());
    ASSERT_EQ(w->grid3->maxRows(), 1);
    ASSERT_EQ(w->grid3->text(1, 3), QStringLiteral("9101"));
    dialogos().answer(Dialogs::Answer::No);
    duploCliqueCelula(w->grid3, 1, 3);
    ASSERT_EQ(dialogos().texts(),
              QStringList{QStringLiteral("Deseja carregar a nota guardada 9101 de Atacado "
                                         "Central Ltda no lugar dos itens digitados?")});
    EXPECT_EQ(dialogos().messages.at(0).defaultButton, Dialogs::Answer::No);
    EXPECT_EQ(w->Text5[0]->text(), QStringLiteral("9102"));
    EXPECT_EQ(w->grid_itens->text(1, cs::Qtd), QStringLiteral("10"));

    dialogos().clear();
    clicar(w, QStringLiteral("G&uardar"));
    EXPECT_EQ(dialogos().texts(),
              QStringList{QStringLiteral("Guardei os dados para lançamento futuro.")});
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM COPIANF WHERE NNOTA = '9102'")), 2);
    EXPECT_FALSE(w->Frame7->isVisibleTo(w));
    EXPECT_EQ(w->width(), Form_NfeEntradas::kLarguraEntrada);
}

// "G&uardar" replaces only the copy the window took back: a copy another machine held under the
// supplier and number on screen, typed afresh or taken back from the list and renumbered onto it,
// stays as that machine held it; the window says so and keeps its invoice.
TEST_F(FormNfeEntradasOperadorTest, GuardarNeverReplacesACopyTheWindowDidNotTakeBack) {
    const struct {
        const char* nome;
        const char* digitado; // the number typed first
        const char* numero;   // the number "G&uardar" holds under, where the other copy is
    } casos[] = {{"typed afresh", "6060", "6060"}, {"taken back and renumbered", "7070", "8080"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        const QString numero = QString::fromLatin1(c.numero);
        const bool tomada = qstrcmp(c.digitado, c.numero) != 0;
        Form_NfeEntradas* w = abrirComCabecalho(QString::fromLatin1(c.digitado));
        ASSERT_NE(w, nullptr);
        const std::pair<int, const char*> celulas[] = {
            {cs::Codigo, "123"}, {cs::UndEmb, "1"}, {cs::Qtd, "10"}, {cs::ValorEmb, "3,00"}};
        for (const auto& [col, texto] : celulas)
            digitarNaCelula(w->grid_itens, 1, col, QString::fromLatin1(texto));
        if (tomada) {
            clicar(w, QStringLiteral("G&uardar"));
            clicar(w, QStringLiteral("&Notas guardadas"));
            ASSERT_EQ(w->grid3->maxRows(), 1);
            duploCliqueCelula(w->grid3, 1, 3);
            ASSERT_EQ(w->grid_itens->text(1, cs::Qtd), QStringLiteral("10"));
            digitarNaCaixa(w->Text5[0], numero);
        }

        OutraMaquina outra(store);
        ASSERT_TRUE(outra.aberta);
        QList<QStringList> linhas;
        for (const char* descricao : {"FEIJAO DA OUTRA", "OLEO DA OUTRA", "SAL DA OUTRA"}) {
            QStringList l(27);
            l[0] = kFeijao;
            l[2] = QString::fromLatin1(descricao);
            l[4] = l[5] = QStringLiteral("2");
            l[6] = QStringLiteral("10.00");
            linhas << l;
        }
        ASSERT_EQ(copias_nota::salvar(outra.app.mercado(), JanelaEntrada::Digitada,
                                      {kCnpjAtacado,
                                       QStringLiteral("Atacado Central Ltda"),
                                       numero,
                                       QStringLiteral("1"),
                                       QStringLiteral("05/03/2026"),
                                       {},
                                       {},
                                       {},
                                       QStringLiteral("99.00")},
                                      linhas),
                  copias_nota::Guarda::Guardada);
        const auto marca = [&](const QString& n) {
            const auto copia =
                copias_nota::PESQUISARNOTA(db(), JanelaEntrada::Digitada, {kCnpjAtacado, n});
            return copia ? copia->marca : QString();
        };
        const QString daOutra = marca(numero);
        const QString nossa = marca(QString::fromLatin1(c.digitado));

        dialogos().clear();
        clicar(w, QStringLiteral("G&uardar"));
        EXPECT_EQ(dialogos().texts(),
                  QStringList{QStringLiteral("Já há outra nota guardada deste fornecedor com este "
                                             "número. Nada foi guardado.")});
        EXPECT_EQ(marca(numero), daOutra);
        EXPECT_EQ(db().textos(QStringLiteral("SELECT DESCRICAO FROM COPIANF WHERE NNOTA = ? AND "
                                             "SEQUENCIA > 0 ORDER BY SEQUENCIA"),
                              {numero}),
                  (QStringList{"FEIJAO DA OUTRA", "OLEO DA OUTRA", "SAL DA OUTRA"}));
        // The copy taken back stays held as it was.
        if (tomada) {
            EXPECT_EQ(marca(QString::fromLatin1(c.digitado)), nossa);
        }
        EXPECT_EQ(w->Text5[0]->text(), numero);
        EXPECT_EQ(w->grid_itens->text(1, cs::Codigo), kArroz);
        db().exec(QStringLiteral("DELETE FROM COPIANF"));
        dialogos().clear();
        dialogos().answer(Dialogs::Answer::Yes);
    }
}

// "G&uardar" with a header but no item holds nothing and says so; a copy another machine held
// under that supplier and number stays as it was.
TEST_F(FormNfeEntradasOperadorTest, GuardarWithNoItemSaysNothingWasHeld) {
    {
        OutraMaquina outra(store);
        ASSERT_TRUE(outra.aberta);
        QStringList l(27);
        l[0] = kFeijao;
        l[2] = QStringLiteral("FEIJAO DA OUTRA");
        l[4] = l[5] = QStringLiteral("2");
        l[6] = QStringLiteral("10.00");
        ASSERT_EQ(copias_nota::salvar(outra.app.mercado(), JanelaEntrada::Digitada,
                                      {kCnpjAtacado,
                                       QStringLiteral("Atacado Central Ltda"),
                                       QStringLiteral("6161"),
                                       QStringLiteral("1"),
                                       QStringLiteral("05/03/2026"),
                                       {},
                                       {},
                                       {},
                                       QStringLiteral("20.00")},
                                      {l}),
                  copias_nota::Guarda::Guardada);
    }
    const QString copia = QStringLiteral("SELECT NNOTA, SEQUENCIA, DESCRICAO FROM COPIANF ORDER BY "
                                         "NNOTA, SEQUENCIA");
    const QStringList antes = linhasDaConsulta(db(), copia);
    Form_NfeEntradas* w = abrirComCabecalho(QStringLiteral("6161"));
    ASSERT_NE(w, nullptr);
    dialogos().clear();
    clicar(w, QStringLiteral("G&uardar"));
    EXPECT_EQ(dialogos().texts(),
              QStringList{QStringLiteral("A nota não tem itens: nada foi guardado.")});
    EXPECT_EQ(linhasDaConsulta(db(), copia), antes);
    EXPECT_EQ(antes.size(), 2);
    EXPECT_EQ(w->Text5[0]->text(), QStringLiteral("6161"));
}

// The same product on two rows: the second row's "Custo Médio" takes the first row as received,
// as the posting does, so the price worked out on it and the cost stored agree. A package price
// typed again, on either row, keeps the sale prices and works "% L" out again from them.
// Rice: stock 10 at 2.00.
TEST_F(FormNfeEntradasOperadorTest, TheSameProductTwiceShowsTheAverageThePostingStores) {
    Form_NfeEntradas* w = abrirComCabecalho(QStringLiteral("8030"));
    ASSERT_NE(w, nullptr);
    digitarNaCaixa(w->Text5[3], QStringLiteral("100,00"));
    for (const auto& [linha, qtd, valor] :
         {std::tuple{1, "20", "3,00"}, std::tuple{2, "10", "5,00"}}) {
        if (linha == 2) tecla(Qt::Key_Down);
        const std::pair<int, const char*> celulas[] = {{cs::Codigo, "123"},
                                                       {cs::UndEmb, "1"},
                                                       {cs::Qtd, qtd},
                                                       {cs::ValorEmb, valor},
                                                       {cs::PercLucro, "30"}};
        for (const auto& [col, texto] : celulas)
            digitarNaCelula(w->grid_itens, linha, col, QString::fromLatin1(texto));
    }
    const auto linhaMostrada = [&](int linha) {
        return QStringList{w->grid_itens->text(linha, cs::CustoMedio),
                           w->grid_itens->text(linha, cs::PercLucro),
                           w->grid_itens->text(linha, cs::PVenda)};
    };
    // (10 x 2.00 + 20 x 3.00) / 30 = 2.67; (30 x 2.67 + 10 x 5.00) / 40 = 3.25. Row 1's
    // "P.Venda", left for row 2, gave its "% L" back to the cent.
    EXPECT_EQ(linhaMostrada(1), (QStringList{"2.67", "29.96", "3.47"}));
    EXPECT_EQ(linhaMostrada(2), (QStringList{"3.25", "30", "4.23"}));

    const struct {
        int linha;
        const char* valor;
        QStringList linha1, linha2;
    } retipados[] = {
        // (30 x 2.67 + 60.00) / 40 = 3.50; 4.23 is 20.86 % over it.
        {2, "6,00", {"2.67", "29.96", "3.47"}, {"3.50", "20.86", "4.23"}},
        // (10 x 2.00 + 40.00) / 30 = 2.00; (30 x 2.00 + 60.00) / 40 = 3.00.
        {1, "2,00", {"2.00", "73.50", "3.47"}, {"3.00", "41.00", "4.23"}},
    };
    for (const auto& r : retipados) {
        SCOPED_TRACE(r.valor);
        digitarNaCelula(w->grid_itens, r.linha, cs::ValorEmb, QString::fromLatin1(r.valor));
        EXPECT_EQ(linhaMostrada(1), r.linha1);
        EXPECT_EQ(linhaMostrada(2), r.linha2);
    }
    dialogos().clear();
    dialogos().answer(Dialogs::Answer::Yes).answer(Dialogs::Answer::No);
    clicar(w, QStringLiteral("&Gravar"));
    tirarPerguntaPrecos(dialogos());
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM NFISCAL WHERE NNOTA = '8030'")), 2);
    EXPECT_EQ(db().linha(QStringLiteral("SELECT PRECOCOMPRA, PRECOVENDA FROM PRODUTOS "
                                        "WHERE COD_PRODUTO = ?"),
                         {kArroz.left(12)}),
              (QVariantList{Money::fromCents(300).toDb(), Money::fromCents(423).toDb()}));
}

// Row 1's code retyped from rice to beans: rice's later row works its average out again without
// row 1, and beans' row waits for its own sale price, as a row typed fresh does; the posting
// stores what the rows show. Rice: stock 10 at 2.00; beans: none, sold at 8.00.
TEST_F(FormNfeEntradasOperadorTest, ACodeRetypedMovesTheRowToTheOtherProductsAverage) {
    Form_NfeEntradas* w = abrirComCabecalho(QStringLiteral("8031"));
    ASSERT_NE(w, nullptr);
    digitarNaCaixa(w->Text5[3], QStringLiteral("110,00"));
    for (const auto& [linha, qtd, valor] :
         {std::tuple{1, "20", "3,00"}, std::tuple{2, "10", "5,00"}}) {
        if (linha == 2) tecla(Qt::Key_Down);
        const std::pair<int, const char*> celulas[] = {{cs::Codigo, "123"},
                                                       {cs::UndEmb, "1"},
                                                       {cs::Qtd, qtd},
                                                       {cs::ValorEmb, valor},
                                                       {cs::PercLucro, "30"}};
        for (const auto& [col, texto] : celulas)
            digitarNaCelula(w->grid_itens, linha, col, QString::fromLatin1(texto));
    }
    const auto linhaMostrada = [&](int linha) {
        return QStringList{
            w->grid_itens->text(linha, cs::Descricao), w->grid_itens->text(linha, cs::CustoMedio),
            w->grid_itens->text(linha, cs::PercLucro), w->grid_itens->text(linha, cs::PVenda)};
    };
    ASSERT_EQ(linhaMostrada(2), (QStringList{"ARROZ 5KG", "3.25", "30", "4.23"}));

    digitarNaCelula(w->grid_itens, 1, cs::Codigo, kFeijao);
    // (10 x 2.00 + 10 x 5.00) / 20 = 3.50; 4.23 is 20.86 % over it.
    EXPECT_EQ(linhaMostrada(1), (QStringList{"FEIJAO 1KG", "3.00", "", ""}));
    EXPECT_EQ(linhaMostrada(2), (QStringList{"ARROZ 5KG", "3.50", "20.86", "4.23"}));
    // The same product typed again in another form keeps the row's sale price.
    digitarNaCelula(w->grid_itens, 1, cs::PercLucro, QStringLiteral("30"));
    digitarNaCelula(w->grid_itens, 1, cs::Codigo, kFeijao.left(12));
    EXPECT_EQ(linhaMostrada(1), (QStringList{"FEIJAO 1KG", "3.00", "30.00", "3.90"}));

    dialogos().clear();
    dialogos().answer(Dialogs::Answer::Yes).answer(Dialogs::Answer::No);
    clicar(w, QStringLiteral("&Gravar"));
    tirarPerguntaPrecos(dialogos());
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM NFISCAL WHERE NNOTA = '8031'")), 2);
    const QString precos =
        QStringLiteral("SELECT PRECOCOMPRA, PRECOVENDA FROM PRODUTOS WHERE COD_PRODUTO = ?");
    EXPECT_EQ(db().linha(precos, {kArroz.left(12)}),
              (QVariantList{Money::fromCents(350).toDb(), Money::fromCents(423).toDb()}));
    EXPECT_EQ(db().linha(precos, {kFeijao.left(12)}),
              (QVariantList{Money::fromCents(300).toDb(), Money::fromCents(390).toDb()}));
}

// The purchase is stored under the supplier's trade name, as the other entry windows store it:
// the product's history finds the supplier's telephone and contact, and its products, by it.
TEST_F(FormNfeEntradasOperadorTest, ThePurchaseIsStoredUnderTheSuppliersTradeName) {
    Form_NfeEntradas* w = abrirComCabecalho(QStringLiteral("8010"));
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->Label8[1]->text(), QStringLiteral("Atacado Central Ltda"));
    const std::pair<int, const char*> celulas[] = {
        {cs::UndEmb, "1"}, {cs::Qtd, "10"}, {cs::ValorEmb, "3"}, {cs::PercLucro, "50"}};
    digitarNaCelula(w->grid_itens, 1, cs::Codigo, kArroz);
    for (const auto& [col, texto] : celulas)
        digitarNaCelula(w->grid_itens, 1, col, QString::fromLatin1(texto));
    dialogos().clear();
    clicar(w, QStringLiteral("&Gravar"));
    tirarPerguntaPrecos(dialogos());
    EXPECT_EQ(dialogos().texts(), QStringList{kFinanceiro});
    const QStringList nome{QStringLiteral("CENTRAL")};
    EXPECT_EQ(db().textos(QStringLiteral("SELECT DISTINCT RAZAOSOCIAL FROM NFISCAL")), nome);
    EXPECT_EQ(db().textos(QStringLiteral("SELECT FORNECEDOR FROM MEDIACUSTO")), nome);
    EXPECT_EQ(db().textos(QStringLiteral("SELECT FORNECEDOR FROM PRODUTOS WHERE COD_PRODUTO = ?"),
                          {kArroz.left(12)}),
              nome);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM MEDIACUSTO m JOIN FORNECEDORES f ON "
                                    "f.FANTASIA = m.FORNECEDOR")),
              1);
}

// A barcode scanner types the code and Enter: the code is looked up as Tab would, and the
// Enter's release in the description cell it moved to searches nothing; Enter in an empty
// description cell still lists the products.
TEST_F(FormNfeEntradasOperadorTest, EnterAfterACodeLooksItUpAsTabDoes) {
    Form_NfeEntradas* w = abrirComCabecalho(QStringLiteral("8011"));
    ASSERT_NE(w, nullptr);
    digitarNaCelula(w->grid_itens, 1, cs::Codigo, QStringLiteral("123"), Qt::Key_Return);
    EXPECT_EQ(w->grid_itens->text(1, cs::Codigo), kArroz);
    EXPECT_EQ(w->grid_itens->text(1, cs::Descricao), QStringLiteral("ARROZ 5KG"));
    EXPECT_EQ(w->grid_itens->activeCol(), cs::Descricao);
    EXPECT_FALSE(w->List1->isVisible());

    // A code no product has: completed, looked up, and no list of every product.
    tecla(Qt::Key_Down);
    ASSERT_EQ(w->grid_itens->maxRows(), 2);
    digitarNaCelula(w->grid_itens, 2, cs::Codigo, QStringLiteral("999"), Qt::Key_Return);
    EXPECT_EQ(w->grid_itens->text(2, cs::Codigo), comDigito(QStringLiteral("000000000999")));
    EXPECT_EQ(w->grid_itens->activeCol(), cs::Descricao);
    EXPECT_FALSE(w->List1->isVisible());
    tecla(Qt::Key_Return);
    EXPECT_TRUE(w->List1->isVisible());
    EXPECT_TRUE(dialogos().messages.isEmpty()) << dialogos().texts().join('|').toStdString();
}

// Held at the keyboard with a typed total below the items and a profit percent of three
// decimals, taken back from the list and posted: the copy shows the total typed from the paper
// (the posting checks the items against it) and the percent as typed, and the posting stores
// that percent.
TEST_F(FormNfeEntradasOperadorTest, AHeldInvoiceComesBackAsTypedAndPosts) {
    menu(QStringLiteral("&Diversos|Nota de Entrada Di&gitada (simplificada)"));
    auto* w = janela<Form_NfeEntradas>(QStringLiteral("Form_NfeEntradas"));
    ASSERT_NE(w, nullptr);
    abrirJanela(w);
    clicar(w, QStringLiteral("&Novo"));
    digitarNaCaixa(w->Text2, QStringLiteral("atacado"), Qt::Key_unknown);
    duploCliqueCelula(w->gridF, 1, 1);
    const QString cabecalho[4] = {QStringLiteral("9009"), QStringLiteral("1"),
                                  QStringLiteral("05/03/2026"), QStringLiteral("28,00")};
    for (int i = 0; i < 4; ++i)
        digitarNaCaixa(w->Text5[i], cabecalho[i]);
    const std::pair<int, QString> celulas[] = {{cs::Codigo, kArroz},
                                               {cs::UndEmb, QStringLiteral("1")},
                                               {cs::Qtd, QStringLiteral("10")},
                                               {cs::ValorEmb, QStringLiteral("3")},
                                               {cs::PercLucro, QStringLiteral("12,345")}};
    for (const auto& [col, texto] : celulas)
        digitarNaCelula(w->grid_itens, 1, col, texto);
    ASSERT_EQ(w->Label5[4]->text(), QStringLiteral("Total dos Itens R$  30.00"));
    dialogos().clear();
    clicar(w, QStringLiteral("G&uardar"));
    EXPECT_EQ(dialogos().texts(), QStringList{"Guardei os dados para lançamento futuro."});

    clicar(w, QStringLiteral("&Notas guardadas"));
    ASSERT_EQ(w->grid3->maxRows(), 1);
    EXPECT_EQ(w->grid3->text(1, 6), QStringLiteral("28.00"));
    duploCliqueCelula(w->grid3, 1, 1);
    EXPECT_EQ(w->Text5[3]->text(), QStringLiteral("28.00"));
    EXPECT_EQ(w->grid_itens->text(1, cs::PercLucro), QStringLiteral("12.345"));
    dialogos().clear();
    clicar(w, QStringLiteral("&Gravar"));
    tirarPerguntaPrecos(dialogos());
    EXPECT_EQ(dialogos().texts(), QStringList{kFinanceiro});
    EXPECT_DOUBLE_EQ(
        db().scalar(QStringLiteral("SELECT PERCENTUALLUCRO FROM NFISCAL WHERE NNOTA = '9009'"))
            .toDouble(),
        12.345);
}

// A held invoice taken back from the list, its number corrected and posted: the copy held under
// the old number goes with the posting, not left to be posted again.
TEST_F(FormNfeEntradasOperadorTest, ACopyPostedUnderACorrectedNumberIsNoLongerHeld) {
    menu(QStringLiteral("&Diversos|Nota de Entrada Di&gitada (simplificada)"));
    auto* w = janela<Form_NfeEntradas>(QStringLiteral("Form_NfeEntradas"));
    ASSERT_NE(w, nullptr);
    abrirJanela(w);
    clicar(w, QStringLiteral("&Novo"));
    digitarNaCaixa(w->Text2, QStringLiteral("atacado"), Qt::Key_unknown);
    duploCliqueCelula(w->gridF, 1, 1);
    const QString cabecalho[4] = {QStringLiteral("9009"), QStringLiteral("1"),
                                  QStringLiteral("05/03/2026"), QStringLiteral("30,00")};
    for (int i = 0; i < 4; ++i)
        digitarNaCaixa(w->Text5[i], cabecalho[i]);
    const std::pair<int, QString> celulas[] = {{cs::Codigo, kArroz},
                                               {cs::UndEmb, QStringLiteral("1")},
                                               {cs::Qtd, QStringLiteral("10")},
                                               {cs::ValorEmb, QStringLiteral("3")},
                                               {cs::PercLucro, QStringLiteral("10")}};
    for (const auto& [col, texto] : celulas)
        digitarNaCelula(w->grid_itens, 1, col, texto);
    clicar(w, QStringLiteral("G&uardar"));
    clicar(w, QStringLiteral("&Notas guardadas"));
    ASSERT_EQ(w->grid3->maxRows(), 1);
    duploCliqueCelula(w->grid3, 1, 1);
    ASSERT_EQ(w->Text5[0]->text(), QStringLiteral("9009"));
    digitarNaCaixa(w->Text5[0], QStringLiteral("9010"));
    dialogos().clear();
    clicar(w, QStringLiteral("&Gravar"));
    tirarPerguntaPrecos(dialogos());
    EXPECT_EQ(dialogos().texts(), QStringList{kFinanceiro});
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM NFISCAL WHERE NNOTA = '9010'")), 1);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM COPIANF")), 0);
}

// Held at the keyboard with a row whose code was refused and emptied between two rows: the copy
// keeps all three rows, the emptied one in its place with what else it holds.
TEST_F(FormNfeEntradasOperadorTest, GuardarHoldsEveryRowAroundOneWhoseCodeWasRefused) {
    menu(QStringLiteral("&Diversos|Nota de Entrada Di&gitada (simplificada)"));
    auto* w = janela<Form_NfeEntradas>(QStringLiteral("Form_NfeEntradas"));
    ASSERT_NE(w, nullptr);
    abrirJanela(w);
    clicar(w, QStringLiteral("&Novo"));
    digitarNaCaixa(w->Text2, QStringLiteral("atacado"), Qt::Key_unknown);
    duploCliqueCelula(w->gridF, 1, 1);
    const QString cabecalho[4] = {QStringLiteral("9010"), QStringLiteral("1"),
                                  QStringLiteral("05/03/2026"), QStringLiteral("60,00")};
    for (int i = 0; i < 4; ++i)
        digitarNaCaixa(w->Text5[i], cabecalho[i]);
    const char* const codigos[] = {"123", "456", "123"};
    for (int linha = 1; linha <= 3; ++linha) {
        digitarNaCelula(w->grid_itens, linha, cs::Codigo, QString::fromLatin1(codigos[linha - 1]));
        digitarNaCelula(w->grid_itens, linha, cs::UndEmb, QStringLiteral("1"));
        digitarNaCelula(w->grid_itens, linha, cs::Qtd, QString::number(linha * 10));
        digitarNaCelula(w->grid_itens, linha, cs::ValorEmb, QStringLiteral("2"));
        if (linha < 3) tecla(Qt::Key_Down);
    }
    // Row 2's code retyped with fourteen digits: refused and emptied.
    digitarNaCelula(w->grid_itens, 2, cs::Codigo, QStringLiteral("17891000000010"));
    ASSERT_TRUE(w->grid_itens->text(2, cs::Codigo).isEmpty());
    dialogos().clear();
    clicar(w, QStringLiteral("G&uardar"));
    EXPECT_EQ(dialogos().texts(), QStringList{"Guardei os dados para lançamento futuro."});

    clicar(w, QStringLiteral("&Notas guardadas"));
    ASSERT_EQ(w->grid3->maxRows(), 1);
    duploCliqueCelula(w->grid3, 1, 1);
    EXPECT_EQ(w->grid_itens->text(1, cs::Codigo), kArroz);
    EXPECT_EQ(w->grid_itens->text(2, cs::Codigo), QString());
    EXPECT_EQ(w->grid_itens->text(2, cs::Qtd), QStringLiteral("20"));
    EXPECT_EQ(w->grid_itens->text(3, cs::Codigo), kArroz);
    EXPECT_EQ(w->grid_itens->text(3, cs::Qtd), QStringLiteral("30"));
}

} // namespace
} // namespace kv::test
