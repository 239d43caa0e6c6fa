#include "invoices/dfe.h"
#include "invoices/leitura_nfe.h"
#include "invoices/nfentrauto_fixture.h"
#include "invoices/nota_trabalho.h"
#include "platform/grid.h"
#include "startup/utilities.h"
#include "support/operador.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QTabWidget>
#include <gtest/gtest.h>
#include <memory>

namespace kv::test {
namespace {

namespace c = col_nota;

const QString kGrupoDoOperador = QStringLiteral("MERCEARIA");

// The XML window walked by the operator: opened from the stock window's menu on the stored
// monitor folder, the monitor's stand-in answering, a product group to choose.
class NfentrautoOperadorTest : public NfentrautoTest {
protected:
    void SetUp() override {
        NfentrautoTest::SetUp();
        if (HasFatalFailure()) return;
        // The stock window's load took the level from the operator code: operator 1's.
        app().state.nivel_operador = 1;
        ASSERT_TRUE(monitor_nfe::gravarPastaAcbr(app().paths(), QStringLiteral("C:\\ACBR")));
        db().exec(QStringLiteral("INSERT INTO GRUPOS (CODIGO, DESCRICAO) VALUES (1, ?)"), {kGrupoDoOperador});
        monitor_ = std::make_unique<MonitorStandin>(pasta_, caixa_);
        ASSERT_TRUE(monitor_->iniciou());
    }
    void TearDown() override {
        monitor_.reset();
        NfentrautoTest::TearDown();
    }

    NFENTRAUTO* abrir() {
        menu(QStringLiteral("&Diversos|Nota de Entrada usando &XML"));
        NFENTRAUTO* w = janela();
        abrirJanela(w);
        return w;
    }
    NFENTRAUTO* abrirComAmostra() {
        NFENTRAUTO* w = abrir();
        dialogos().file(amostra_);
        clicar(w, QStringLiteral("Localizar XML"));
        EXPECT_EQ(w->nota().linhasItens(), nfe_.itens.size());
        return w;
    }
    // What the sample's new products lack: the group, chosen from the cell's list, and the sale
    // price, typed.
    static void completarItens(NFENTRAUTO* w) {
        for (int linha = 1; linha <= w->nota().linhasItens(); ++linha) {
            clicarCelula(w->grid1, linha, c::Grupo);
            tecla(Qt::Key_Down);
            digitarNaCelula(w->grid1, linha, c::VSugerido, QStringLiteral("9,99"));
        }
    }
    QString mensagens() { return dialogos().texts().join('|'); }
    int notasGravadas() { return contar(QStringLiteral("SELECT COUNT(*) FROM NFISCAL")); }

    std::unique_ptr<MonitorStandin> monitor_;
};

TEST_F(NfentrautoOperadorTest, TheListLaunchesItsDocumentInAWindowJustOpened) {
    fornecedorDaAmostra(31);
    Database dfe;
    QString erro;
    ASSERT_TRUE(abrirDfe(dfe, app().paths(), &erro)) << erro.toStdString();
    DocumentoDfe d;
    d.chave = nfe_.chNFe;
    d.cnpj = nfe_.CNPJCPF;
    d.fornecedor = nfe_.xNome;
    d.numeracao = nfe_.nNF;
    d.dataemissao = QStringLiteral("2018-08-08 10:25:10");
    d.valor = Money::readNumber(nfe_.vNF);
    d.caminhoxml = amostra_;
    ASSERT_TRUE(adicionarDocumentoDfe(dfe, d));

    NFENTRAUTO* w = abrir();
    clicarAba(w, QStringLiteral("Listagem NFe"));
    clicarCelula(w->grid_dfe, 1, 2);
    clicar(w, QStringLiteral("Lançar Nota Selecionada"));
    EXPECT_TRUE(dialogos().messages.isEmpty()) << mensagens().toStdString();
    EXPECT_EQ(w->SSTab1->currentIndex(), 0);
    EXPECT_EQ(w->Text5[3]->text(), nfe_.chNFe);
    EXPECT_EQ(w->Text1[2]->text(), nfe_.nNF);
    EXPECT_EQ(w->nota().linhasItens(), nfe_.itens.size());
    EXPECT_EQ(w->codigo_fornecedor, 31);
}

TEST_F(NfentrautoOperadorTest, TheOperatorTypesTheItemCellsAndPostsNewProducts) {
    fornecedorDaAmostra(31);
    NFENTRAUTO* w = abrirComAmostra();
    Grid* g = w->grid1;
    // What the reading and the look-up write takes no typing.
    for (int col : {c::QtTotal, c::VUnitario, c::EmEstoque, c::CustoAnterior, c::VendaAtual}) {
        const QString antes = g->text(1, col);
        clicarCelula(g, 1, col);
        teclar(QStringLiteral("7"));
        EXPECT_EQ(qobject_cast<QLineEdit*>(foco()), nullptr) << col;
        tecla(Qt::Key_Escape);
        EXPECT_EQ(g->text(1, col), antes) << col;
    }
    // A quantity typed: the row's total units follow when the cell is left.
    const double fator = regras_nota::lerQuantidade(g->text(1, c::UnEmbalagem));
    digitarNaCelula(g, 1, c::Quantidade, QStringLiteral("2"));
    EXPECT_EQ(g->text(1, c::Quantidade), QStringLiteral("2.000"));
    EXPECT_EQ(g->text(1, c::QtTotal), regras_nota::formatarQuantidade(2 * fator));
    // A double click opens the sale price too.
    duploCliqueCelula(g, 1, c::VSugerido);
    EXPECT_NE(qobject_cast<QLineEdit*>(foco()), nullptr);
    tecla(Qt::Key_Escape);
    // The new products come without a price; the check list asks for it.
    EXPECT_EQ(g->text(1, c::VSugerido), QStringLiteral("0.00"));
    clicar(w, QStringLiteral("&Gravar"));
    EXPECT_TRUE(w->List2->isVisible());
    EXPECT_EQ(notasGravadas(), 0);

    completarItens(w);
    EXPECT_EQ(g->text(1, c::Grupo), kGrupoDoOperador);
    EXPECT_EQ(g->text(1, c::VSugerido), QStringLiteral("9.99"));
    EXPECT_EQ(g->text(1, c::PercLucro),
              regras_nota::formatarPercentual(regras_nota::percentualLucro(
                  regras_nota::lerValor(g->text(1, c::VUnitario)), Money::fromCents(999))));
    const QString codigo = g->text(1, c::Codigo);
    ASSERT_EQ(codigo.size(), 13);
    clicar(w, QStringLiteral("&Gravar"));
    EXPECT_TRUE(dialogos().messages.isEmpty()) << mensagens().toStdString();
    EXPECT_EQ(notasGravadas(), nfe_.itens.size());
    EXPECT_EQ(Money::fromDb(db().scalar(
                  QStringLiteral("SELECT PRECOVENDA FROM PRODUTOS WHERE COD_PRODUTO = ?"),
                  {codigo.left(12)})),
              Money::fromCents(999));
}

// A code typed into a row and "&Gravar" clicked at once, the cell never left.
TEST_F(NfentrautoOperadorTest, ACodeTypedIsCheckedAtTheSaveToo) {
    fornecedorDaAmostra(31);
    const QString treze =
        QStringLiteral("789100000000") + digito_ean13(QStringLiteral("789100000000"));
    const QString digitoErrado =
        treze.left(12) + QString::number((treze.right(1).toInt() + 1) % 10);
    struct Caso {
        QString digitado;
        QString gravado; // the code and check digit posted; empty: nothing posted
    };
    const Caso casos[] = {
        {QStringLiteral("123"), QStringLiteral("0000000000123")},
        {QStringLiteral("124"),
         QStringLiteral("000000000124") + digito_ean13(QStringLiteral("000000000124"))},
        {treze, treze},
        {QStringLiteral("ABC123"), {}},
        {digitoErrado, {}},
    };
    NFENTRAUTO* w = abrirComAmostra();
    completarItens(w);
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.digitado.toStdString());
        dialogos().clear();
        digitarNaCelula(w->grid1, 1, c::Codigo, caso.digitado, Qt::Key_unknown);
        clicar(w, QStringLiteral("&Gravar"));
        if (caso.gravado.isEmpty()) {
            EXPECT_EQ(notasGravadas(), 0);
            EXPECT_TRUE(w->grid1->text(1, c::Codigo).isEmpty());
            EXPECT_EQ(w->grid1->backColor(1, c::Codigo), NotaTrabalho::kVermelho);
            ASSERT_TRUE(w->List2->isVisible());
            EXPECT_TRUE(w->List2->item(1)->text().startsWith(
                QStringLiteral("Item 001 Verifique o campo código de barras")));
            continue;
        }
        EXPECT_TRUE(dialogos().messages.isEmpty()) << mensagens().toStdString();
        EXPECT_EQ(db().textos(QStringLiteral("SELECT COD_PRODUTO || DIGITO FROM PRODUTOS WHERE "
                                             "COD_PRODUTO = ?"),
                              {caso.gravado.left(12)}),
                  QStringList{caso.gravado});
        // The next case starts from the same invoice, posted afresh.
        for (const char* tabela :
             {"NFISCAL", "XML_ENTRADA", "NOTA_LANCADA", "PRODUTOS", "CODIGODOFORNECEDOR"})
            db().exec(QStringLiteral("DELETE FROM ") + QLatin1String(tabela));
        dialogos().file(amostra_);
        clicar(w, QStringLiteral("Localizar XML"));
        completarItens(w);
    }
}

// F1 takes the next free code, which another machine's list offers too: when that machine
// registers a product under it first, the posting stops, however often it is tried, instead of
// adding this item's stock and cost to that product; F1 again gives a code still free.
TEST_F(NfentrautoOperadorTest, AFreeCodeAnotherMachineTookFirstStopsThePosting) {
    fornecedorDaAmostra(31);
    // The free codes are offered from the store's products.
    db().exec(QStringLiteral("INSERT INTO PRODUTOS (COD_PRODUTO, DIGITO, DESCRICAO, UNIDADE, "
                             "GRUPO) VALUES ('000000000003', '?', 'TERCEIRO', 'UN', ?)"),
              {kGrupoDoOperador});
    NFENTRAUTO* w = abrirComAmostra();
    completarItens(w);
    Grid* g = w->grid1;
    const auto tomarCodigoLivre = [&] {
        digitarNaCelula(g, 1, c::Codigo, QStringLiteral("0"));
        clicarCelula(g, 1, c::Codigo);
        tecla(Qt::Key_F1);
        return g->text(1, c::Codigo);
    };
    ASSERT_GT(w->List3->count(), 1);
    const QString livre = tomarCodigoLivre();
    ASSERT_EQ(livre.size(), 13);
    db().exec(QStringLiteral("INSERT INTO PRODUTOS (COD_PRODUTO, DIGITO, DESCRICAO, UNIDADE, "
                             "GRUPO, ESTOQUEATUAL, PRECOCOMPRA, PRECOVENDA) VALUES "
                             "(?, ?, 'CADASTRADO NA OUTRA', 'UN', ?, 5, 100, 200)"),
              {livre.left(12), livre.right(1), kGrupoDoOperador});
    const QString outro = QStringLiteral(
        "SELECT DESCRICAO || '|' || ESTOQUEATUAL || '|' || PRECOCOMPRA FROM PRODUTOS "
        "WHERE COD_PRODUTO = ?");
    const QStringList antes = db().textos(outro, {livre.left(12)});
    // The first try stops on that product's sale price and shows it in the row; the second
    // would post into it.
    dialogos().clear();
    clicar(w, QStringLiteral("&Gravar"));
    EXPECT_EQ(notasGravadas(), 0);
    dialogos().clear();
    clicar(w, QStringLiteral("&Gravar"));
    EXPECT_TRUE(mensagens().contains(livre.left(12) + QStringLiteral(", tirado da lista de "
                                                                      "códigos livres, foi "
                                                                      "cadastrado em outra máquina")))
        << mensagens().toStdString();
    EXPECT_EQ(notasGravadas(), 0);
    EXPECT_EQ(db().textos(outro, {livre.left(12)}), antes);

    const QString novo = tomarCodigoLivre();
    EXPECT_NE(novo, livre);
    // The same new product on a second row: the first row creates it, the second adds to it.
    digitarNaCelula(g, 2, c::Codigo, novo);
    dialogos().clear();
    clicar(w, QStringLiteral("&Gravar"));
    EXPECT_TRUE(dialogos().messages.isEmpty()) << mensagens().toStdString();
    EXPECT_EQ(notasGravadas(), nfe_.itens.size());
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM PRODUTOS WHERE COD_PRODUTO = ?"),
                     {novo.left(12)}),
              1);
    EXPECT_EQ(db().textos(outro, {livre.left(12)}), antes);
}

TEST_F(NfentrautoOperadorTest, ASupplierPickedFromTheListIsPostedWithItsWholeName) {
    const QString nome = QStringLiteral("DISTRIBUIDORA DE ALIMENTOS DO VALE");
    db().exec(QStringLiteral("INSERT INTO FORNECEDORES (CODIGO, RAZAOSOC, FANTASIA, CGC) "
                             "VALUES (31, 'EMITENTE DA AMOSTRA', ?, ?)"),
              {nome, nfe_.CNPJCPF});
    NFENTRAUTO* w = abrir();
    // Picked while the header is being typed, then the invoice read.
    escolherNaCaixa(w->Combo1, w->Combo1->itemText(1));
    EXPECT_EQ(w->Text1[1]->text(), nome);
    EXPECT_EQ(w->codigo_fornecedor, 31);
    dialogos().file(amostra_);
    clicar(w, QStringLiteral("Localizar XML"));
    completarItens(w);
    // Picked again on the invoice read, as the operator may.
    escolherNaCaixa(w->Combo1, w->Combo1->itemText(1));
    EXPECT_EQ(w->Text1[1]->text(), nome);
    clicar(w, QStringLiteral("&Gravar"));
    EXPECT_TRUE(dialogos().messages.isEmpty()) << mensagens().toStdString();
    EXPECT_EQ(db().textos(QStringLiteral("SELECT DISTINCT RAZAOSOCIAL FROM NFISCAL")),
              QStringList{nome});
    EXPECT_EQ(db().textos(QStringLiteral("SELECT DISTINCT FORNECEDOR FROM PRODUTOS")),
              QStringList{nome});
}

TEST_F(NfentrautoOperadorTest, AReadOnlyOperatorPostsNothing) {
    fornecedorDaAmostra(31);
    RunState& s = app().state;
    s.codigo_operador = s.nome_operador = QStringLiteral("2<CONSULTA>00130000");
    s.perfil_operador = QStringLiteral("13");
    s.nivel_operador = 3;
    NFENTRAUTO* w = abrirComAmostra();
    completarItens(w);
    dialogos().clear();
    clicar(w, QStringLiteral("&Gravar"));
    EXPECT_EQ(mensagens(), QStringLiteral("Operador sem permissão para lançar notas fiscais."));
    EXPECT_EQ(notasGravadas(), 0);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM PRODUTOS")), 0);
    EXPECT_EQ(w->nota().linhasItens(), nfe_.itens.size());
}

} // namespace
} // namespace kv::test
