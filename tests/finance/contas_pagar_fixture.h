/*
 * Fills a fresh finance store with the register rows a title must point to, then drives the
 * payables and receivables window the way an operator would. SetUp runs on top of
 * FinanceiroFixture's own and keeps the codes the database gave to the new rows; semear and
 * preencherNovo both rely on those rows. A title reaches the store either through the data layer
 * (semear) or through the entry page (preencherNovo), and abrirTitulo then puts a stored one on
 * screen. The family, payable or receivable, decides which plan, sub-account and party are used.
 */
#pragma once

#include "finance/Form_contas_pagar.h"
#include "finance/financeiro_fixture.h"
#include "finance/listas_financeiro.h"
#include "finance/titulos.h"
#include "platform/grid.h"

#include "support/arquivos_teste.h"
#include "support/listas_teste.h"
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>

namespace kv::test {

// The payables and receivables window over a store with two plans (one per family, each with
// one sub-account), a payment method, two suppliers and a customer.
class ContasPagarFixture : public FinanceiroFixture {
protected:
    void SetUp() override {
        FinanceiroFixture::SetUp();
        // A fatal assertion in the base SetUp leaves that function but not this one. Without this
        // return the inserts below would run on a store that may not be open.
        if (HasFatalFailure()) return;
        Database& f = fin();
        f.exec(QStringLiteral("INSERT INTO PLANO_CONTAS (DESCRICAO, TIPO, INATIVO) VALUES "
                              "('DESPESAS FIXAS', 1, 0), ('VENDAS A PRAZO', 2, 0), "
                              "('ANTIGO', 0, 1)"));
        // The codes are read back by description because the inserts leave CODIGO to the database.
        // The sub-accounts inserted next need them as their parent plan.
        planoPagar = f.scalar(QStringLiteral("SELECT CODIGO FROM PLANO_CONTAS WHERE DESCRICAO = "
                                             "'DESPESAS FIXAS'"))
                         .toLongLong();
        planoReceber = f.scalar(QStringLiteral("SELECT CODIGO FROM PLANO_CONTAS WHERE "
                                               "DESCRICAO = 'VENDAS A PRAZO'"))
                           .toLongLong();
        f.exec(QStringLiteral("INSERT INTO SUB_CONTAS (DESCRICAO, PLANO_CONTAS, INATIVO) VALUES "
                              "('ALUGUEL', ?, 0), ('CREDIARIO', ?, 0)"),
               {planoPagar, planoReceber});
        subPagar = f.scalar(QStringLiteral("SELECT CODIGO FROM SUB_CONTAS WHERE DESCRICAO = "
                                           "'ALUGUEL'"))
                       .toLongLong();
        subReceber = f.scalar(QStringLiteral("SELECT CODIGO FROM SUB_CONTAS WHERE DESCRICAO = "
                                             "'CREDIARIO'"))
                         .toLongLong();
        f.exec(QStringLiteral("INSERT INTO TIPO_PAGAMENTO (DESCRICAO, INATIVO) VALUES "
                              "('BOLETO', 0)"));
        // No WHERE is needed as long as BOLETO is the one payment method in the store; a second
        // row would make this pick ambiguous.
        boleto = f.scalar(QStringLiteral("SELECT INDICE FROM TIPO_PAGAMENTO")).toLongLong();
        mercado().exec(QStringLiteral("INSERT INTO FORNECEDORES (CODIGO, FANTASIA, CGC) VALUES "
                                      "(901, 'ATACADO BOM', '12.345.678/0001-90'), "
                                      "(902, 'DISTRIBUIDORA SUL', '98765432000110')"));
        app().clientes().exec(
            QStringLiteral("INSERT INTO clientes (ID, cliente) VALUES (77, 'MARIA DA SILVA')"));
    }

    // The window in the mode, loaded and shown.
    Form_contas_pagar* abrirJanela(int modo = -1) {
        // The mode goes into the shared state before the window is fetched, so that it is in place
        // when the window loads. The default of -1 is the payables mode.
        app().state.modo_contas_pagar = modo;
        auto* w = app().windows().get<Form_contas_pagar>(QStringLiteral("Form_contas_pagar"));
        w->show();
        return w;
    }

    // Types into a field and leaves it.
    static void digitar(QLineEdit* campo, const QString& texto) {
        campo->setText(texto);
        // QLineEdit::setText does not emit editingFinished, so the signal is sent by hand to run
        // whatever the window does when the operator leaves the field.
        emit campo->editingFinished();
    }

    // A new title typed on the entry page: everything "&Gravar" asks for.
    void preencherNovo(Form_contas_pagar* w, const QString& numero, const QString& valor,
                       const QString& parcelas) {
        w->Command1[0]->click();
        w->Text1[0]->setText(numero);
        w->Text1[2]->setText(QStringLiteral("aluguel da loja"));
        digitar(w->Text1[3], parcelas);
        digitar(w->Text1[4], valor);
        // The family is asked of the window itself, so the same call fills either mode with names
        // that SetUp registered for it.
        const bool pagar = w->familia() == titulos::Familia::Pagar;
        escolherItem(w->Combo1[0],
                     pagar ? QStringLiteral("DESPESAS FIXAS") : QStringLiteral("VENDAS A PRAZO"));
        escolherItem(w->Combo1[1], pagar ? QStringLiteral("ALUGUEL") : QStringLiteral("CREDIARIO"));
        escolherItem(w->Combo1[2],
                     pagar ? QStringLiteral("ATACADO BOM") : QStringLiteral("MARIA DA SILVA"));
        escolherItem(w->Combo1[4], QStringLiteral("BOLETO"));
    }

    // A payable stored by the data layer: `valor` split in `parcelas`, due every 30 days.
    qint64 semear(const QString& numero, Money valor, int parcelas,
                  titulos::Familia f = titulos::Familia::Pagar) {
        titulos::Titulo t;
        t.titulo = numero;
        const bool pagar = f == titulos::Familia::Pagar;
        t.plano_contas = pagar ? planoPagar : planoReceber;
        t.plano_contas_descricao =
            pagar ? QStringLiteral("DESPESAS FIXAS") : QStringLiteral("VENDAS A PRAZO");
        t.sub_contas = pagar ? subPagar : subReceber;
        t.sub_contas_descricao = pagar ? QStringLiteral("ALUGUEL") : QStringLiteral("CREDIARIO");
        // A supplier is identified by its CGC, a customer by its ID as text. Both must match the
        // rows inserted in SetUp.
        t.parte_id = pagar ? QStringLiteral("12.345.678/0001-90") : QStringLiteral("77");
        t.parte_descricao =
            pagar ? QStringLiteral("ATACADO BOM") : QStringLiteral("MARIA DA SILVA");
        t.forma_pagamento = boleto;
        t.data = hoje();
        t.descricao = QStringLiteral("SEMEADO");
        t.parcelamento = parcelas;
        t.valor_total = valor;
        // Money() means no discount. Splitting 60.00 in 2 gives two instalments of 30.00, due 30
        // and 60 days from today. The result is the key of the new title, which abrirTitulo takes.
        return titulos::gravarNovo(fin(), f, t,
                                   titulos::dividir(valor, Money(), parcelas, 30, hoje()));
    }

    // Opens a stored title as a double click on its search result does.
    void abrirTitulo(Form_contas_pagar* w, qint64 indice) {
        w->grid_pesquisa->setMaxRows(1);
        // Column 10 of the search grid holds the title's key, and opening a row needs that cell.
        // No search is run: the grid is cut to one row and just this cell is written.
        w->grid_pesquisa->setText(1, 10, QString::number(indice));
        w->abrirTitulo(1);
    }

    // Today comes from the program's clock and not the system's, so seeded due dates agree with
    // what the window takes as today.
    QDate hoje() { return app().clock().today(); }
    static QString data(const QDate& d) { return d.toString(QStringLiteral("dd/MM/yyyy")); }

    QString logFinanceiro() {
        return QString::fromLatin1(
            conteudoArquivo(store.programFolder() + QStringLiteral("/Log_financeiro.txt")));
    }

    qint64 planoPagar = 0;
    qint64 planoReceber = 0;
    qint64 subPagar = 0;
    qint64 subReceber = 0;
    qint64 boleto = 0;
};

} // namespace kv::test
