#pragma once

#include "finance/bancos.h"
#include "finance/janelas_financeiro.h"
#include "invoices/NFENTR.h"
#include "invoices/grade_digitada.h"
#include "invoices/lancamento_teste.h"
#include "invoices/notas_fixture.h"
#include "platform/grid.h"
#include "product/janelas_produto.h"
#include "registers/cprodut.h"
#include "stock/janelas_estoque.h"
#include "support/etiquetas_registradas.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace kv::test {

namespace cd = col_digitada;

// The invoice tests' store with what the full typed window reaches: the new-product register,
// the finance module with a plan, sub-account and payment method to save a payable, a supplier
// and two products.
//   ARROZ  789100000001: stock 7.9, cost 1.50, sale 2.60, profit 30 %, promotion active at 2.20,
//          situation 3, taxes of its own.
//   FEIJAO 789100000002: sold by the kilo, stock 12.3456, cost 4.00, sale 6.00, no profit
//          percent, group "SEM MARGEM".
class NfentrTest : public NotasFixture {
protected:
    static inline const QString kCnpj = QStringLiteral("12.345.678/0001-95");
    static inline const QString kArroz = comDigito(QStringLiteral("789100000001"));
    static inline const QString kFeijao = comDigito(QStringLiteral("789100000002"));

    void SetUp() override {
        NotasFixture::SetUp();
        if (HasFatalFailure()) return;
        RunState& s = app().state;
        s.unidades_validas = {QStringLiteral("UN"), QStringLiteral("KG")};
        // Outlives every store: the product record keeps a reference to it.
        static EtiquetasRegistradas etiquetas;
        registrarJanelasProduto(app(), processos_, etiquetas);
        app().windows().add(QStringLiteral("cprodut"),
                            [this] { return new cprodut(app(), etiquetas); });
        ASSERT_TRUE(abrirBancosFinanceiro(app()));
        s.nivel_operador = 2;
        registrarJanelasFinanceiro(app(), processos_);
        registrarJanelasEstoque(app(), processos_);
        Database& f = app().financeiro();
        f.exec(QStringLiteral("INSERT INTO PLANO_CONTAS (DESCRICAO, TIPO, INATIVO) VALUES "
                              "('FORNECEDORES', 1, 0)"));
        f.exec(QStringLiteral("INSERT INTO SUB_CONTAS (DESCRICAO, PLANO_CONTAS, INATIVO) VALUES "
                              "('MERCADORIAS', ?, 0)"),
               {f.scalar(QStringLiteral("SELECT CODIGO FROM PLANO_CONTAS")).toLongLong()});
        f.exec(QStringLiteral("INSERT INTO TIPO_PAGAMENTO (DESCRICAO, INATIVO) VALUES "
                              "('BOLETO', 0)"));
        db().exec(QStringLiteral("INSERT INTO FORNECEDORES (CODIGO, RAZAOSOC, FANTASIA, CGC, IE) "
                                 "VALUES (5, 'ALFA ALIMENTOS LTDA', 'ALFA', ?, '111')"),
                  {kCnpj});
        db().exec(QStringLiteral("INSERT INTO GRUPOS (CODIGO, DESCRICAO) VALUES (1, 'MERCEARIA'), "
                                 "(2, 'SEM MARGEM')"));
        db().exec(QStringLiteral(
                      "INSERT INTO PRODUTOS (COD_PRODUTO, DIGITO, DESCRICAO, GRUPO, UNIDADE, "
                      "ESTOQUEATUAL, SALAO, DEPOSITO, PRECOCOMPRA, PRECOVENDA, PERCENTUALLUCRO, "
                      "SITUACAOTRIBUTARIA, PROMOCAOATIVA, PRECOPROMOCAO, PIS, COFINS, IPI, CFOP, "
                      "GENERO, NCM, METODO, ETIQUETAS, IMPRESSO) VALUES "
                      "('789100000001', ?, 'ARROZ AGULHINHA 5KG', 'MERCEARIA', 'UN', 7.9, 0, 7.9, "
                      "15000, 26000, 30, '3', 1, 22000, '1.65', '7.6', '0', '5102', '00', "
                      "'10063021', 0, 0, 1), "
                      "('789100000002', ?, 'FEIJAO CARIOCA', 'SEM MARGEM', 'KG', 12.3456, 0, "
                      "12.3456, 40000, 60000, 0, '1', 0, 0, NULL, NULL, NULL, NULL, NULL, NULL, 0, "
                      "0, 1)"),
                  {kArroz.right(1), kFeijao.right(1)});
    }

    void TearDown() override {
        vigia_.stop();
        for (const char* nome :
             {"NFENTR", "cprodut", "cfornec", "DEPLOJA", "Form_contas_pagar", "pproduto"})
            app().windows().unload(QString::fromLatin1(nome));
        NotasFixture::TearDown();
    }

    // The window from the stock window's menu.
    NFENTR* abrir() {
        menu(QStringLiteral("&Diversos|Nota de Entrada &Digitada(completo)"));
        auto* w = janela<NFENTR>(QStringLiteral("NFENTR"));
        EXPECT_NE(w, nullptr);
        return w;
    }

    // The operator moves the cursor to the cell and types the text there (the cell left on the
    // way is handled as the grid reports it).
    static void digitar(NFENTR* w, int linha, int col, const QString& texto) {
        w->grid1->setActiveCell(linha, col);
        w->grid1->setText(linha, col, texto);
    }
    // The cursor moves on to another cell.
    static void irPara(NFENTR* w, int linha, int col) { w->grid1->setActiveCell(linha, col); }

    // Runs `passo` once the modal window `nome` shows; the test goes on inside its event loop.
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

    // The new-product register saves a product with this code and description.
    void cadastrarNoRegistro(const QString& codigo, const QString& descricao) {
        quandoAbrir(QStringLiteral("cprodut"), [codigo, descricao](QWidget* c) {
            auto sair = [](QWidget* w) {
                QFocusEvent e(QEvent::FocusOut, Qt::TabFocusReason);
                QCoreApplication::sendEvent(w, &e);
            };
            // A code typed in the register carries its check digit.
            auto* campoCodigo = c->findChild<QLineEdit*>(QStringLiteral("Text1(0)"));
            if (campoCodigo->text().isEmpty()) {
                campoCodigo->setText(codigo + digito_ean13(codigo));
                sair(campoCodigo);
            }
            c->findChild<QLineEdit*>(QStringLiteral("Text1(2)"))->setText(descricao);
            c->findChild<QLineEdit*>(QStringLiteral("Text1(5)"))->setText(QStringLiteral("UN"));
            c->findChild<QLineEdit*>(QStringLiteral("Text1(6)"))->setText(QStringLiteral("1"));
            c->findChild<QLineEdit*>(QStringLiteral("Text1(10)"))->setText(QStringLiteral("3.00"));
            // Leaving the lists takes the supplier and group chosen and enables the save.
            auto* fornecedores = c->findChild<QComboBox*>(QStringLiteral("Combo1(0)"));
            if (fornecedores->isEnabled() && fornecedores->currentIndex() < 0)
                fornecedores->setCurrentIndex(0);
            sair(fornecedores);
            sair(c->findChild<QComboBox*>(QStringLiteral("Combo1(1)")));
            c->findChild<QPushButton*>(QStringLiteral("Command1(0)"))->click();
        });
    }
    // The register is closed without saving; what it showed is kept.
    void fecharRegistro(QString* codigoMostrado = nullptr, QString* descricaoMostrada = nullptr) {
        quandoAbrir(QStringLiteral("cprodut"), [codigoMostrado, descricaoMostrada](QWidget* c) {
            if (codigoMostrado)
                *codigoMostrado = c->findChild<QLineEdit*>(QStringLiteral("Text1(0)"))->text();
            if (descricaoMostrada)
                *descricaoMostrada = c->findChild<QLineEdit*>(QStringLiteral("Text1(2)"))->text();
            c->close();
        });
    }

    double estoque(const QString& codigo12) {
        return db()
            .scalar(QStringLiteral("SELECT ESTOQUEATUAL FROM PRODUTOS WHERE COD_PRODUTO = ?"),
                    {codigo12})
            .toDouble();
    }

    ScriptedDialogs& dialogos() { return store.dialogs(); }

    QTimer vigia_;
};

} // namespace kv::test
