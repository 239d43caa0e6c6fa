#include "invoices/copias_nota.h"
#include "invoices/dfe.h"
#include "invoices/lancamento.h"
#include "invoices/leitura_nfe.h"
#include "invoices/nfentrauto_fixture.h"
#include "invoices/nota_trabalho.h"
#include "platform/grid.h"
#include "startup/utilities.h"
#include "support/banco_teste.h"
#include "support/operador.h"
#include "support/outra_maquina.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTimer>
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
        db().exec(QStringLiteral("INSERT INTO GRUPOS (CODIGO, DESCRICAO) VALUES (1, ?)"),
                  {kGrupoDoOperador});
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

// An invoice read from its XML is the invoice: a copy held for the same supplier and number does
// not replace its items when the number box is left, and the NF-e is posted as read.
TEST_F(NfentrautoOperadorTest, ACopyHeldForTheNumberDoesNotReplaceTheInvoiceReadFromItsXml) {
    fornecedorDaAmostra(31);
    QStringList item(27);
    item[0] = QStringLiteral("7891000000014");
    item[2] = QStringLiteral("ITEM DA COPIA GUARDADA");
    item[4] = item[5] = QStringLiteral("1");
    item[6] = QStringLiteral("5.00");
    ASSERT_EQ(copias_nota::salvar(db(), JanelaEntrada::Digitada,
                                  {nfe_.CNPJCPF,
                                   QStringLiteral("COPIA"),
                                   nfe_.nNF,
                                   QStringLiteral("1"),
                                   QStringLiteral("05/03/2026"),
                                   {},
                                   {},
                                   {},
                                   QStringLiteral("5.00")},
                                  {item}),
              copias_nota::Guarda::Guardada);
    NFENTRAUTO* w = abrirComAmostra();
    const QString primeiro = w->grid1->text(1, c::Descricao);
    const QString total = w->Text1[8]->text();
    dialogos().clear();
    digitarNaCaixa(w->Text1[2], w->Text1[2]->text());
    EXPECT_EQ(w->nota().linhasItens(), nfe_.itens.size());
    EXPECT_EQ(w->grid1->text(1, c::Descricao), primeiro);
    EXPECT_EQ(w->Text1[8]->text(), total);
    EXPECT_EQ(w->Text5[3]->text(), nfe_.chNFe);
    EXPECT_TRUE(dialogos().messages.isEmpty()) << mensagens().toStdString();

    completarItens(w);
    clicar(w, QStringLiteral("&Gravar"));
    EXPECT_EQ(notasGravadas(), nfe_.itens.size());
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM NFISCAL WHERE DESCRICAO = "
                                    "'ITEM DA COPIA GUARDADA'")),
              0);
}

// No XML read, a held copy taken back by its number: leaving the number box again keeps what was
// typed since; a copy found under a number typed over items typed loads only on Yes.
TEST_F(NfentrautoOperadorTest, ANumberBoxLeftAgainKeepsTheItemsTypedSince) {
    fornecedorDaAmostra(31);
    QStringList item(27);
    item[0] = QStringLiteral("7891000000014");
    item[2] = QStringLiteral("ITEM DA COPIA GUARDADA");
    item[4] = item[5] = QStringLiteral("1");
    item[6] = QStringLiteral("5.00");
    for (const char* numero : {"555", "556"})
        ASSERT_EQ(copias_nota::salvar(db(), JanelaEntrada::Digitada,
                                      {nfe_.CNPJCPF,
                                       QStringLiteral("COPIA"),
                                       QString::fromLatin1(numero),
                                       QStringLiteral("1"),
                                       QStringLiteral("05/03/2026"),
                                       {},
                                       {},
                                       {},
                                       QStringLiteral("5.00")},
                                      {item}),
                  copias_nota::Guarda::Guardada);
    NFENTRAUTO* w = abrir();
    ASSERT_NE(w, nullptr);
    digitarNaCaixa(w->Text1[0], nfe_.CNPJCPF);
    digitarNaCaixa(w->Text1[2], QStringLiteral("555"));
    ASSERT_EQ(w->nota().linhasItens(), 1);
    digitarNaCelula(w->grid1, 1, c::VSugerido, QStringLiteral("9,99"));
    digitarNaCelula(w->grid1, 1, c::Quantidade, QStringLiteral("4"));
    const QString quantidade = w->grid1->text(1, c::Quantidade);
    dialogos().clear();
    digitarNaCaixa(w->Text1[2], QStringLiteral("555"));
    EXPECT_TRUE(dialogos().messages.isEmpty()) << mensagens().toStdString();
    EXPECT_EQ(w->grid1->text(1, c::Quantidade), quantidade);
    EXPECT_EQ(w->grid1->text(1, c::VSugerido), QStringLiteral("9.99"));

    const QString pergunta = QStringLiteral("Há uma nota guardada com este fornecedor e número. "
                                            "Deseja carregá-la no lugar dos itens digitados?");
    for (const Dialogs::Answer resposta : {Dialogs::Answer::No, Dialogs::Answer::Yes}) {
        digitarNaCelula(w->grid1, 1, c::VSugerido, QStringLiteral("9,99"));
        dialogos().clear();
        dialogos().answer(resposta);
        digitarNaCaixa(w->Text1[2], QStringLiteral("556"));
        EXPECT_EQ(dialogos().texts(), QStringList{pergunta});
        EXPECT_EQ(w->grid1->text(1, c::VSugerido) == QStringLiteral("9.99"),
                  resposta == Dialogs::Answer::No);
    }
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
    EXPECT_TRUE(
        mensagens().contains(livre.left(12) + QStringLiteral(", tirado da lista de "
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
    tirarPerguntaPrecos(dialogos());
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

// Items matched by the operator's keys and the store's records: by the barcode, by the
// supplier's item code linked before, by a free code F1 gave; the next invoice of the supplier
// finds each of them again through the links the posting kept. Between that reading and its
// posting another machine sells and recosts a product: the posting adds to the stock there is
// now and averages over it, not over what the grid showed.
TEST_F(NfentrautoOperadorTest, ItemsMatchedByBarcodeLinkAndFreeCodeAreFoundAgainByTheNextInvoice) {
    fornecedorDaAmostra(31);
    const auto produto = [&](const QString& codigo, const QString& descricao, double estoque,
                             int custoCentavos, int vendaCentavos) {
        db().exec(QStringLiteral("INSERT INTO PRODUTOS (COD_PRODUTO, DIGITO, DESCRICAO, UNIDADE, "
                                 "GRUPO, ESTOQUEATUAL, SALAO, DEPOSITO, PRECOCOMPRA, PRECOVENDA) "
                                 "VALUES (?, ?, ?, 'UN', ?, ?, 0, 0, ?, ?)"),
                  {codigo.left(12), codigo.mid(12), descricao, kGrupoDoOperador, estoque,
                   Money::fromCents(custoCentavos).toDb(), Money::fromCents(vendaCentavos).toDb()});
    };
    // Item 1 (cProd 1208) by its barcode; item 2 (cProd 1210) by the supplier's code only.
    const QString porBarras = nfe_.itens.at(0).cEAN.trimmed();
    const QString ligado =
        QStringLiteral("000000000050") + digito_ean13(QStringLiteral("000000000050"));
    produto(porBarras, QStringLiteral("QUINOA DA LOJA"), 4, 700, 1000);
    produto(ligado, QStringLiteral("QUINOA VEGETAIS DA LOJA"), 10, 650, 1100);
    db().exec(QStringLiteral("INSERT INTO CODIGODOFORNECEDOR (CODIGO, COD_PRODUTO, CODIGOESPECIAL) "
                             "VALUES (31, ?, '1210')"),
              {leitura_nfe::numeroInicial(ligado)});

    NFENTRAUTO* w = abrirComAmostra();
    Grid* g = w->grid1;
    const int n = w->nota().linhasItens();
    EXPECT_EQ(g->text(1, c::Codigo), porBarras);
    EXPECT_EQ(g->text(1, c::Descricao), QStringLiteral("QUINOA DA LOJA"));
    EXPECT_EQ(g->text(1, c::EmEstoque), QStringLiteral("4.000"));
    EXPECT_EQ(g->text(2, c::Codigo), ligado);
    EXPECT_EQ(g->text(2, c::CustoAnterior), QStringLiteral("6.50"));
    for (int linha : {1, 2})
        EXPECT_NE(g->backColor(linha, c::Descricao), NotaTrabalho::kAmarelo) << linha;
    // Item 5 (cProd 1147), a product the store does not have: a free code instead of its barcode.
    const int livreNa = 5;
    ASSERT_EQ(nfe_.itens.at(livreNa - 1).cProd, QStringLiteral("1147"));
    EXPECT_EQ(g->backColor(livreNa, c::Descricao), NotaTrabalho::kAmarelo);
    digitarNaCelula(g, livreNa, c::Codigo, QStringLiteral("0"));
    clicarCelula(g, livreNa, c::Codigo);
    tecla(Qt::Key_F1);
    const QString livre = g->text(livreNa, c::Codigo);
    ASSERT_EQ(livre.size(), 13);
    ASSERT_NE(livre, nfe_.itens.at(livreNa - 1).cEAN.trimmed());
    completarItens(w);
    // Every line's value is summed in the totals row as the operator left it.
    Money soma;
    for (int linha = 1; linha <= n; ++linha)
        soma += regras_nota::lerValor(g->text(linha, c::VTotal));
    EXPECT_EQ(g->text(n + 1, c::VTotal), soma.toString(2));
    const double unidades1 = regras_nota::lerQuantidade(g->text(1, c::QtTotal));
    clicar(w, QStringLiteral("&Gravar"));
    tirarPerguntaPrecos(dialogos());
    ASSERT_TRUE(dialogos().messages.isEmpty()) << mensagens().toStdString();
    EXPECT_EQ(notasGravadas(), n);
    const QString estoqueDe =
        QStringLiteral("SELECT ESTOQUEATUAL FROM PRODUTOS WHERE COD_PRODUTO = ?");
    EXPECT_DOUBLE_EQ(db().scalar(estoqueDe, {porBarras.left(12)}).toDouble(), 4 + unidades1);

    // The supplier's next invoice: 1208, 1210 and 1147 are found by the links just kept.
    QString seguinte;
    for (const QString& f : documentosNfeDeTeste())
        if (f.endsWith(QLatin1String("35180834128745000152550010000474491454651420-nfe.xml")))
            seguinte = f;
    ASSERT_FALSE(seguinte.isEmpty());
    dialogos().clear();
    dialogos().file(seguinte);
    clicar(w, QStringLiteral("Localizar XML"));
    ASSERT_TRUE(dialogos().messages.isEmpty()) << mensagens().toStdString();
    const auto linhaDe = [&](const QString& cProd) {
        for (int linha = 1; linha <= w->nota().linhasItens(); ++linha)
            if (g->text(linha, c::CodFornecedor) == cProd) return linha;
        return 0;
    };
    const struct {
        const char* cProd;
        QString codigo;
    } achados[] = {{"1208", porBarras}, {"1210", ligado}, {"1147", livre}};
    for (const auto& a : achados) {
        const int linha = linhaDe(QLatin1String(a.cProd));
        ASSERT_GT(linha, 0) << a.cProd;
        EXPECT_EQ(g->text(linha, c::Codigo), a.codigo) << a.cProd;
        EXPECT_NE(g->backColor(linha, c::Descricao), NotaTrabalho::kAmarelo) << a.cProd;
    }
    const int l2 = linhaDe(QStringLiteral("1210"));
    const double estoqueLido = regras_nota::lerQuantidade(g->text(l2, c::EmEstoque));
    EXPECT_GT(estoqueLido, 10);

    // Meanwhile the other machine sells most of it and sets another cost.
    OutraMaquina outra(store);
    ASSERT_TRUE(outra.aberta);
    outra.app.mercado().exec(QStringLiteral("UPDATE PRODUTOS SET ESTOQUEATUAL = 3, PRECOCOMPRA = ? "
                                            "WHERE COD_PRODUTO = ?"),
                             {Money::fromCents(200).toDb(), ligado.left(12)});
    clicar(w, QStringLiteral("Custo Médio"));
    completarItens(w);
    const double unidades2 = regras_nota::lerQuantidade(g->text(l2, c::QtTotal));
    const Money valor2 = regras_nota::lerValor(g->text(l2, c::VTotal));
    dialogos().clear();
    clicar(w, QStringLiteral("&Gravar"));
    ASSERT_TRUE(dialogos().messages.isEmpty()) << mensagens().toStdString();
    EXPECT_DOUBLE_EQ(db().scalar(estoqueDe, {ligado.left(12)}).toDouble(), 3 + unidades2);
    EXPECT_EQ(Money::fromDb(db().scalar(
                  QStringLiteral("SELECT PRECOCOMPRA FROM PRODUTOS WHERE COD_PRODUTO = ?"),
                  {ligado.left(12)})),
              regras_nota::custoMedio(valor2, unidades2, 3, Money::fromCents(200)).rounded(2));
}

// An item that did not come: its quantity typed 0 posts the line but brings no unit, so there is
// no unit cost to give the product; whichever cost the window keeps, the product's stays.
TEST_F(NfentrautoOperadorTest, AnItemWhoseQuantityIsTypedZeroLeavesTheProductsCost) {
    fornecedorDaAmostra(31);
    const QString codigo = nfe_.itens.at(0).cEAN.trimmed();
    const QString ler = QStringLiteral(
        "SELECT ESTOQUEATUAL || '|' || PRECOCOMPRA FROM PRODUTOS WHERE COD_PRODUTO = ?");
    NFENTRAUTO* w = abrir();
    for (const char* custo : {"V.Unitário", "Custo Médio", "Custo Atual"}) {
        SCOPED_TRACE(custo);
        for (const char* tabela : {"NFISCAL", "XML_ENTRADA", "NOTA_LANCADA", "PRODUTOS"})
            db().exec(QStringLiteral("DELETE FROM ") + QLatin1String(tabela));
        // With no stock, the average over the stock alone would be zero too.
        db().exec(QStringLiteral("INSERT INTO PRODUTOS (COD_PRODUTO, DIGITO, DESCRICAO, UNIDADE, "
                                 "GRUPO, ESTOQUEATUAL, SALAO, DEPOSITO, PRECOCOMPRA, PRECOVENDA) "
                                 "VALUES (?, ?, 'QUINOA DA LOJA', 'UN', ?, 0, 0, 0, ?, ?)"),
                  {codigo.left(12), codigo.mid(12), kGrupoDoOperador, Money::fromCents(700).toDb(),
                   Money::fromCents(1000).toDb()});
        const QStringList antes = db().textos(ler, {codigo.left(12)});
        dialogos().clear();
        dialogos().file(amostra_);
        clicar(w, QStringLiteral("Localizar XML"));
        ASSERT_EQ(w->grid1->text(1, c::Codigo), codigo);
        clicar(w, QString::fromUtf8(custo));
        completarItens(w);
        digitarNaCelula(w->grid1, 1, c::Quantidade, QStringLiteral("0"));
        EXPECT_EQ(w->grid1->text(1, c::VUnitario), QStringLiteral("0.00"));
        clicar(w, QStringLiteral("&Gravar"));
        tirarPerguntaPrecos(dialogos());
        ASSERT_TRUE(dialogos().messages.isEmpty()) << mensagens().toStdString();
        EXPECT_EQ(notasGravadas(), nfe_.itens.size());
        EXPECT_EQ(db().textos(ler, {codigo.left(12)}), antes);
    }
}

// The emission date emptied by the operator, or by the window after a date that does not
// exist: "&Gravar" asks for the date and posts nothing; with the date typed, the invoice posts
// with it.
TEST_F(NfentrautoOperadorTest, AnInvoiceWithoutItsEmissionDateIsNotPosted) {
    fornecedorDaAmostra(31);
    NFENTRAUTO* w = abrirComAmostra();
    completarItens(w);
    for (const char* data : {"", "31/02/2026"}) {
        SCOPED_TRACE(data);
        digitarNaCaixa(w->Text1[4], QString::fromUtf8(data));
        ASSERT_TRUE(w->Text1[4]->text().trimmed().isEmpty());
        dialogos().clear();
        clicar(w, QStringLiteral("&Gravar"));
        EXPECT_EQ(dialogos().texts(), QStringList{QString::fromUtf8(kNotaSemEmissao)});
        EXPECT_EQ(notasGravadas(), 0);
        EXPECT_EQ(w->nota().linhasItens(), nfe_.itens.size());
    }
    digitarNaCaixa(w->Text1[4], QStringLiteral("05/03/2026"));
    dialogos().clear();
    clicar(w, QStringLiteral("&Gravar"));
    tirarPerguntaPrecos(dialogos());
    ASSERT_TRUE(dialogos().messages.isEmpty()) << mensagens().toStdString();
    EXPECT_EQ(notasGravadas(), nfe_.itens.size());
    EXPECT_EQ(db().textos(QStringLiteral("SELECT DISTINCT DEMISSA FROM NFISCAL")),
              QStringList{QStringLiteral("2026-03-05")});
}

// A cost option or a box whose preference cannot be stored: the error is told and the window
// shows the choice in force, the one posting uses; stored again, the new choice holds.
TEST_F(NfentrautoOperadorTest, AnOptionWhoseSaveFailsShowsTheOneInForce) {
    NFENTRAUTO* w = abrir();
    ASSERT_TRUE(w->Option2[0]->isChecked());
    recusar(db(), QStringLiteral("PADRONIZACAO"), QStringLiteral("INSERT"),
            QStringLiteral("disco cheio"));
    for (const char* custo : {"Custo Atual", "Custo Médio"}) {
        SCOPED_TRACE(custo);
        dialogos().clear();
        clicar(w, QString::fromUtf8(custo));
        ASSERT_EQ(dialogos().texts().size(), 1);
        EXPECT_TRUE(dialogos().texts().first().startsWith(QStringLiteral("Ocorreu o erro: ")));
        EXPECT_TRUE(dialogos().texts().first().contains(QStringLiteral("disco cheio")));
        EXPECT_TRUE(w->Option2[0]->isChecked());
        EXPECT_FALSE(w->Option2[1]->isChecked());
        EXPECT_FALSE(w->Option2[2]->isChecked());
        EXPECT_EQ(w->nota().opcoes().custoGravado, 0);
    }
    const struct {
        const char* aba;
        const char* caixa;
        bool OpcoesNota::*opcao;
    } caixas[] = {
        {"Lançar do XML", "Todos em alterados", &OpcoesNota::todosAlterados},
        {"Lançar do XML", "Não a&lterar último fornecedor", &OpcoesNota::manterFornecedor},
        {"Lançar do XML", "Imprimir antes de gravar", &OpcoesNota::imprimirAntes},
        {"Lançar do XML", "Outros valores", &OpcoesNota::outrosValores},
        {"Listagem NFe", "Tentar converter unidade para menor unidade",
         &OpcoesNota::converterUnidade},
    };
    for (const auto& caixa : caixas) {
        SCOPED_TRACE(caixa.caixa);
        clicarAba(w, QString::fromUtf8(caixa.aba));
        QAbstractButton* b = botao(w, QString::fromUtf8(caixa.caixa));
        ASSERT_NE(b, nullptr);
        ASSERT_FALSE(b->isChecked());
        dialogos().clear();
        clicar(w, QString::fromUtf8(caixa.caixa));
        EXPECT_EQ(dialogos().texts().size(), 1);
        EXPECT_FALSE(b->isChecked());
        EXPECT_FALSE(w->nota().opcoes().*caixa.opcao);
    }
    permitir(db(), QStringLiteral("PADRONIZACAO"));
    clicarAba(w, QStringLiteral("Lançar do XML"));
    dialogos().clear();
    clicar(w, QStringLiteral("Custo Médio"));
    EXPECT_TRUE(dialogos().texts().isEmpty());
    EXPECT_TRUE(w->Option2[2]->isChecked());
    EXPECT_EQ(w->nota().opcoes().custoGravado, 2);
}

// "V.Total" and then "Quant." retyped after the sale price: the unit cost follows each, the sale
// price stays and "% L" is its margin over the new cost, on the screen and in the invoice line.
TEST_F(NfentrautoOperadorTest, AValueOrQuantityRetypedAfterThePriceRenewsTheMargin) {
    fornecedorDaAmostra(31);
    NFENTRAUTO* w = abrirComAmostra();
    completarItens(w);
    Grid* g = w->grid1;
    const auto margemConfere = [&] {
        EXPECT_EQ(g->text(1, c::VSugerido), QStringLiteral("9.99"));
        EXPECT_EQ(g->text(1, c::PercLucro),
                  regras_nota::formatarPercentual(regras_nota::percentualLucro(
                      regras_nota::lerValor(g->text(1, c::VUnitario)), Money::fromCents(999))));
    };
    margemConfere();
    const QString antes = g->text(1, c::PercLucro);
    const Money valor = regras_nota::lerValor(g->text(1, c::VTotal));
    digitarNaCelula(g, 1, c::VTotal, (valor + valor).toPlainString());
    margemConfere();
    EXPECT_NE(g->text(1, c::PercLucro), antes);
    digitarNaCelula(g, 1, c::Quantidade, QStringLiteral("1"));
    EXPECT_EQ(g->text(1, c::VUnitario), (valor + valor).toString(2));
    margemConfere();
    const QString margem = g->text(1, c::PercLucro);
    ASSERT_LT(regras_nota::lerValor(margem), Money());
    const QString codigo = g->text(1, c::Codigo).left(12);
    clicar(w, QStringLiteral("&Gravar"));
    tirarPerguntaPrecos(dialogos());
    ASSERT_TRUE(dialogos().messages.isEmpty()) << mensagens().toStdString();
    ASSERT_EQ(notasGravadas(), nfe_.itens.size());
    for (const char* coluna : {"PERCENTUALLUCRO", "ACRESCIMO"})
        EXPECT_EQ(regras_nota::formatarPercentual(
                      db().scalar(QStringLiteral("SELECT %1 FROM NFISCAL WHERE CODPRODUTO = ?")
                                      .arg(QLatin1String(coluna)),
                                  {codigo})
                          .toDouble()),
                  margem)
            << coluna;
    EXPECT_EQ(regras_nota::formatarPercentual(
                  db().scalar(QStringLiteral("SELECT PERCENTUALLUCRO FROM PRODUTOS WHERE "
                                             "COD_PRODUTO = ?"),
                              {codigo})
                      .toDouble()),
              margem);
}

// A registered product whose cost and price carry more decimals than the grid shows (7.125 and
// 9.999, shown 7.13 and 10.00), its row left as read and posted with "Custo Atual": the product
// keeps its price and cost whole, its marks, and gets no price history.
TEST_F(NfentrautoOperadorTest, ARowLeftAsReadKeepsTheProductsPriceAndCostWhole) {
    fornecedorDaAmostra(31);
    const QString codigo = nfe_.itens.at(0).cEAN.trimmed();
    db().exec(QStringLiteral("INSERT INTO PRODUTOS (COD_PRODUTO, DIGITO, DESCRICAO, UNIDADE, "
                             "GRUPO, ESTOQUEATUAL, SALAO, DEPOSITO, PRECOCOMPRA, PRECOVENDA, "
                             "METODO, ETIQUETAS, IMPRESSO) "
                             "VALUES (?, ?, 'QUINOA DA LOJA', 'UN', ?, 5, 0, 5, ?, ?, 0, 0, 1)"),
              {codigo.left(12), codigo.mid(12), kGrupoDoOperador, Money::fromUnits(71250).toDb(),
               Money::fromUnits(99990).toDb()});
    const QString ler = QStringLiteral(
        "SELECT PRECOCOMPRA || '|' || PRECOVENDA || '|' || COALESCE(ULTPRECOVENDA, -1) || '|' || "
        "METODO || '|' || ETIQUETAS || '|' || IMPRESSO FROM PRODUTOS WHERE COD_PRODUTO = ?");
    const QStringList antes = db().textos(ler, {codigo.left(12)});
    NFENTRAUTO* w = abrirComAmostra();
    ASSERT_EQ(w->grid1->text(1, c::Codigo), codigo);
    EXPECT_EQ(w->grid1->text(1, c::VSugerido), QStringLiteral("10.00"));
    EXPECT_EQ(w->grid1->text(1, c::CustoAnterior), QStringLiteral("7.13"));
    clicar(w, QStringLiteral("Custo Atual"));
    for (int linha = 1; linha <= w->nota().linhasItens(); ++linha) {
        clicarCelula(w->grid1, linha, c::Grupo);
        tecla(Qt::Key_Down);
        if (linha > 1) digitarNaCelula(w->grid1, linha, c::VSugerido, QStringLiteral("9,99"));
    }
    clicar(w, QStringLiteral("&Gravar"));
    ASSERT_TRUE(dialogos().messages.isEmpty()) << mensagens().toStdString();
    ASSERT_EQ(notasGravadas(), nfe_.itens.size());
    EXPECT_EQ(db().textos(ler, {codigo.left(12)}), antes);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM MEDIAVENDA WHERE COD_PRODUTO = '%1'")
                         .arg(codigo.left(12))),
              0);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM TODOSOSPRECOS WHERE CODIGO = '%1'")
                         .arg(codigo.left(12))),
              0);
}

// "Quant." retyped and the invoice posted straight away, the cell still open: by a click on
// "&Gravar" or by Alt+G, the row is worked out from what the cell shows before it is posted.
TEST_F(NfentrautoOperadorTest, AQuantityRetypedAndPostedWithTheCellOpenIsPostedAsShown) {
    fornecedorDaAmostra(31);
    const QString codigo = nfe_.itens.at(0).cEAN.trimmed();
    NFENTRAUTO* w = abrir();
    for (const bool porAtalho : {false, true}) {
        SCOPED_TRACE(porAtalho ? "Alt+G" : "click");
        for (const char* tabela : {"NFISCAL", "XML_ENTRADA", "NOTA_LANCADA", "PRODUTOS"})
            db().exec(QStringLiteral("DELETE FROM ") + QLatin1String(tabela));
        db().exec(QStringLiteral("INSERT INTO PRODUTOS (COD_PRODUTO, DIGITO, DESCRICAO, UNIDADE, "
                                 "GRUPO, ESTOQUEATUAL, SALAO, DEPOSITO, PRECOCOMPRA, PRECOVENDA) "
                                 "VALUES (?, ?, 'QUINOA DA LOJA', 'UN', ?, 0, 0, 0, ?, ?)"),
                  {codigo.left(12), codigo.mid(12), kGrupoDoOperador, Money::fromCents(700).toDb(),
                   Money::fromCents(1000).toDb()});
        dialogos().clear();
        dialogos().file(amostra_);
        clicar(w, QStringLiteral("Localizar XML"));
        completarItens(w);
        const double porEmbalagem = regras_nota::lerQuantidade(w->grid1->text(1, c::UnEmbalagem));
        const double antes = regras_nota::lerQuantidade(w->grid1->text(1, c::Quantidade));
        const double digitada = antes - 1;
        ASSERT_GT(digitada, 0);
        digitarNaCelula(w->grid1, 1, c::Quantidade, QString::number(digitada), Qt::Key_unknown);
        porAtalho ? atalhoAlt(w, QStringLiteral("&Gravar"))
                  : clicarComCelulaAberta(w, QStringLiteral("&Gravar"));
        tirarPerguntaPrecos(dialogos());
        ASSERT_TRUE(dialogos().messages.isEmpty()) << mensagens().toStdString();
        ASSERT_EQ(notasGravadas(), nfe_.itens.size());
        const auto daNota = [&](const char* coluna) {
            return db()
                .scalar(QStringLiteral("SELECT %1 FROM NFISCAL WHERE CODPRODUTO = ?")
                            .arg(QLatin1String(coluna)),
                        {codigo.left(12)})
                .toDouble();
        };
        EXPECT_DOUBLE_EQ(daNota("QTD"), digitada);
        EXPECT_DOUBLE_EQ(daNota("QUANTIDADE"), digitada * porEmbalagem);
        EXPECT_DOUBLE_EQ(db().scalar(QStringLiteral("SELECT ESTOQUEATUAL FROM PRODUTOS WHERE "
                                                    "COD_PRODUTO = ?"),
                                     {codigo.left(12)})
                             .toDouble(),
                         digitada * porEmbalagem);
    }
}

// A new product's group typed by its first letters, accents and case aside, takes the group they
// begin; figures typed on "Venda Atual", which takes no typing, leave the cursor there.
TEST_F(NfentrautoOperadorTest, AGroupTypedByItsFirstLettersIsTheOneTheyBegin) {
    fornecedorDaAmostra(31);
    db().exec(QStringLiteral("INSERT INTO GRUPOS (CODIGO, DESCRICAO) VALUES (2, 'BAZAR'), "
                             "(3, 'BEBIDAS'), (4, 'BISCOITOS')"));
    NFENTRAUTO* w = abrirComAmostra();
    Grid* g = w->grid1;
    ASSERT_EQ(g->cellType(1, c::Grupo), CellType::ComboBox);
    for (const auto& [digitado, grupo] :
         {std::pair{"BISCOITOS", "BISCOITOS"}, std::pair{"bi", "BISCOITOS"},
          std::pair{"Be", "BEBIDAS"}}) {
        SCOPED_TRACE(digitado);
        clicarCelula(g, 1, c::Grupo);
        teclar(QString::fromLatin1(digitado));
        tecla(Qt::Key_Tab);
        EXPECT_EQ(g->text(1, c::Grupo), QString::fromLatin1(grupo));
    }
    clicarCelula(g, 2, c::VendaAtual);
    teclar(QStringLiteral("1,59"));
    EXPECT_EQ(g->activeRow(), 2);
    EXPECT_EQ(g->activeCol(), c::VendaAtual);
}

// The item cells typed as an operator types them: each number read as meant or refused with its
// reason and left for the check list, the totals row following every line value, an accented
// description and a code the store does not know posted as typed.
TEST_F(NfentrautoOperadorTest, TypedCellsAreReadAsMeantOrRefusedAndTheTotalsFollow) {
    fornecedorDaAmostra(31);
    NFENTRAUTO* w = abrirComAmostra();
    Grid* g = w->grid1;
    const int n = w->nota().linhasItens();
    const auto somaDasLinhas = [&] {
        Money soma;
        for (int linha = 1; linha <= n; ++linha)
            soma += regras_nota::lerValor(g->text(linha, c::VTotal));
        return soma.toString(2);
    };
    struct Caso {
        int col;
        const char* digitado;
        const char* mensagem; // empty: taken
        const char* lido;     // the cell's value once taken
    };
    const Caso casos[] = {
        {c::VTotal, "12,50", "", "12.50"},
        {c::Quantidade, "-3", "Quant.: \"-3\" não pode ser negativo.", nullptr},
        {c::Quantidade, "2", "", "2.000"},
        {c::VTotal, "99999999999999999",
         "V.Total: \"99999999999999999\" passa do maior valor aceito (999999999999.99).", nullptr},
        {c::VTotal, "-5", "V.Total: \"-5\" não pode ser negativo.", nullptr},
        {c::VTotal, "0", "", "0.00"},
        {c::VTotal, "25.75", "", "25.75"},
        {c::PercLucro, "-150", "% L: \"-150\" deixaria o preço zero ou negativo.", nullptr},
        {c::PercLucro, "20", "", "20.00"},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.digitado);
        const QString totalAntes = g->text(n + 1, c::VTotal);
        const QString unidadesAntes = g->text(1, c::QtTotal);
        dialogos().clear();
        digitarNaCelula(g, 1, caso.col, QString::fromUtf8(caso.digitado));
        if (*caso.mensagem) {
            EXPECT_EQ(mensagens(), QString::fromUtf8(caso.mensagem));
            // Nothing is worked out from it, and the check list names it.
            EXPECT_EQ(g->text(n + 1, c::VTotal), totalAntes);
            EXPECT_EQ(g->text(1, c::QtTotal), unidadesAntes);
            EXPECT_FALSE(w->verificarItens());
            continue;
        }
        EXPECT_TRUE(dialogos().messages.isEmpty()) << mensagens().toStdString();
        EXPECT_EQ(
            regras_nota::lerValor(g->text(1, caso.col)).toString(caso.col == c::Quantidade ? 3 : 2),
            QString::fromUtf8(caso.lido));
        EXPECT_EQ(g->text(n + 1, c::VTotal), somaDasLinhas());
    }
    // 2 units worth 25.75 at 20 %.
    EXPECT_EQ(g->text(1, c::VUnitario), QStringLiteral("12.88"));
    EXPECT_EQ(g->text(1, c::VSugerido), QStringLiteral("15.46"));

    const QString desconhecido =
        QStringLiteral("200000000123") + digito_ean13(QStringLiteral("200000000123"));
    digitarNaCelula(g, 2, c::Codigo, desconhecido);
    EXPECT_EQ(g->text(2, c::Codigo), desconhecido);
    EXPECT_EQ(g->backColor(2, c::Codigo), NotaTrabalho::kAmarelo);
    const QString acentuada = QStringLiteral("AÇÚCAR ORGÂNICO SÃO JOÃO");
    digitarNaCelula(g, 2, c::Descricao, acentuada);
    // A code too long for any product is emptied and painted red.
    digitarNaCelula(g, 3, c::Codigo, QStringLiteral("78912345678951234"));
    EXPECT_TRUE(g->text(3, c::Codigo).isEmpty());
    EXPECT_EQ(g->backColor(3, c::Codigo), NotaTrabalho::kVermelho);
    digitarNaCelula(g, 3, c::Codigo, nfe_.itens.at(2).cEAN.trimmed());

    for (int linha = 1; linha <= n; ++linha) {
        clicarCelula(g, linha, c::Grupo);
        tecla(Qt::Key_Down);
        if (linha > 1) digitarNaCelula(g, linha, c::VSugerido, QStringLiteral("9,99"));
    }
    dialogos().clear();
    clicar(w, QStringLiteral("&Gravar"));
    ASSERT_TRUE(dialogos().messages.isEmpty()) << mensagens().toStdString();
    EXPECT_EQ(notasGravadas(), n);
    const QString codigo1 = nfe_.itens.at(0).cEAN.trimmed().left(12);
    EXPECT_DOUBLE_EQ(
        db().scalar(QStringLiteral("SELECT QUANTIDADE FROM NFISCAL WHERE CODPRODUTO = ?"),
                    {codigo1})
            .toDouble(),
        2);
    EXPECT_EQ(Money::fromDb(db().scalar(
                  QStringLiteral("SELECT VALOR FROM NFISCAL WHERE CODPRODUTO = ?"), {codigo1})),
              Money::fromCents(2575));
    EXPECT_EQ(
        Money::fromDb(db().scalar(
            QStringLiteral("SELECT PRECOVENDA FROM PRODUTOS WHERE COD_PRODUTO = ?"), {codigo1})),
        Money::fromCents(1546));
    EXPECT_EQ(db().textos(QStringLiteral("SELECT DESCRICAO FROM PRODUTOS WHERE COD_PRODUTO = ?"),
                          {desconhecido.left(12)}),
              QStringList{acentuada});
}

// A product the store does not have has no stock before the invoice: with the cost kept as
// "Custo Médio" it takes its unit cost, also after the operator corrected the units per package,
// and the grid shows the cost it takes. So does one another machine deleted after the reading,
// which the grid showed with its stock.
TEST_F(NfentrautoOperadorTest, ANewProductsAverageCostIsItsUnitCost) {
    fornecedorDaAmostra(31);
    const QString excluido = nfe_.itens.at(1).cEAN.trimmed();
    db().exec(QStringLiteral("INSERT INTO PRODUTOS (COD_PRODUTO, DIGITO, DESCRICAO, UNIDADE, "
                             "GRUPO, ESTOQUEATUAL, SALAO, DEPOSITO, PRECOCOMPRA, PRECOVENDA) "
                             "VALUES (?, ?, 'QUINOA VEGETAIS', 'UN', ?, 10, 0, 0, ?, ?)"),
              {excluido.left(12), excluido.mid(12), kGrupoDoOperador, Money::fromCents(500).toDb(),
               Money::fromCents(999).toDb()});
    NFENTRAUTO* w = abrirComAmostra();
    Grid* g = w->grid1;
    clicar(w, QStringLiteral("Custo Médio"));
    completarItens(w);
    ASSERT_EQ(g->text(2, c::EmEstoque), QStringLiteral("10.000"));
    const QString custo2 = g->text(2, c::VUnitario);
    EXPECT_NE(g->text(2, c::CustoMedio), custo2);
    OutraMaquina outra(store);
    ASSERT_TRUE(outra.aberta);
    outra.app.mercado().exec(QStringLiteral("DELETE FROM PRODUTOS WHERE COD_PRODUTO = ?"),
                             {excluido.left(12)});
    digitarNaCelula(g, 1, c::UnEmbalagem, QStringLiteral("12"));
    EXPECT_EQ(g->text(1, c::QtTotal), QStringLiteral("72.000"));
    const QString custo1 = g->text(1, c::VUnitario);
    EXPECT_EQ(custo1, QStringLiteral("0.60"));
    EXPECT_EQ(g->text(1, c::CustoMedio), custo1);
    clicar(w, QStringLiteral("&Gravar"));
    ASSERT_TRUE(dialogos().messages.isEmpty()) << mensagens().toStdString();
    const QString custo = QStringLiteral("SELECT PRECOCOMPRA FROM PRODUTOS WHERE COD_PRODUTO = ?");
    EXPECT_EQ(
        Money::fromDb(db().scalar(custo, {nfe_.itens.at(0).cEAN.trimmed().left(12)})).toString(2),
        custo1);
    EXPECT_EQ(Money::fromDb(db().scalar(custo, {excluido.left(12)})).toString(2), custo2);
}

// The supplier deleted on another machine after the invoice was read: "&Gravar" refuses it and
// writes nothing; once the supplier is registered again (under a new code, as the message asks),
// the same window posts it for that code.
TEST_F(NfentrautoOperadorTest, AnInvoiceOfASupplierDeletedOnAnotherMachineIsNotPosted) {
    fornecedorDaAmostra(31);
    NFENTRAUTO* w = abrirComAmostra();
    completarItens(w);
    {
        OutraMaquina outra(store);
        ASSERT_TRUE(outra.aberta);
        outra.app.mercado().exec(QStringLiteral("DELETE FROM FORNECEDORES WHERE CODIGO = 31"));
    }
    dialogos().clear();
    clicar(w, QStringLiteral("&Gravar"));
    tirarPerguntaPrecos(dialogos());
    EXPECT_EQ(dialogos().texts(), QStringList{QString::fromUtf8(kFornecedorExcluido)});
    for (const char* t :
         {"NFISCAL", "XML_ENTRADA", "NOTA_LANCADA", "CODIGODOFORNECEDOR", "DFORNEC"})
        EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM ") + QString::fromLatin1(t)), 0) << t;

    fornecedorDaAmostra(32);
    dialogos().clear();
    clicar(w, QStringLiteral("&Gravar"));
    tirarPerguntaPrecos(dialogos());
    EXPECT_TRUE(dialogos().messages.isEmpty()) << mensagens().toStdString();
    EXPECT_EQ(notasGravadas(), nfe_.itens.size());
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM DFORNEC WHERE FORNECEDOR <> 32")), 0);
    EXPECT_GT(contar(QStringLiteral("SELECT COUNT(*) FROM DFORNEC WHERE FORNECEDOR = 32")), 0);
}

// Every stored NF-e read through the window as the operator reads one, its issuer a supplier:
// one row per item, the key and number in the header, each line worth its product value with its
// IPI and ICMS ST (the boxes ticked at loading), the totals row their sum.
TEST_F(NfentrautoOperadorTest, EveryStoredNfeIsReadWholeIntoTheGrid) {
    NFENTRAUTO* w = abrir();
    qint64 codigo = 40;
    const QStringList documentos = documentosNfeDeTeste();
    ASSERT_FALSE(documentos.isEmpty());
    for (const QString& arquivo : documentos) {
        SCOPED_TRACE(arquivo.toStdString());
        QFile xml(arquivo);
        ASSERT_TRUE(xml.open(QIODevice::ReadOnly));
        QString erro;
        const std::optional<NfeLida> nfe = lerXmlNfe(xml.readAll(), &erro);
        ASSERT_TRUE(nfe) << erro.toStdString();
        if (!leitura_nfe::fornecedorPorCnpj(db(), nfe->CNPJCPF))
            db().exec(QStringLiteral("INSERT INTO FORNECEDORES (CODIGO, RAZAOSOC, FANTASIA, CGC) "
                                     "VALUES (?, ?, ?, ?)"),
                      {++codigo, nfe->xNome, QStringLiteral("FORNECEDOR %1").arg(codigo),
                       leitura_nfe::mascaraCnpj(nfe->CNPJCPF)});
        dialogos().clear();
        dialogos().file(arquivo);
        clicar(w, QStringLiteral("Localizar XML"));
        ASSERT_TRUE(dialogos().messages.isEmpty()) << mensagens().toStdString();
        EXPECT_EQ(w->Text5[3]->text(), nfe->chNFe);
        EXPECT_EQ(w->Text1[2]->text(), nfe->nNF);
        Grid* g = w->grid1;
        const int n = w->nota().linhasItens();
        ASSERT_EQ(n, nfe->itens.size());
        Money soma;
        for (int linha = 1; linha <= n; ++linha) {
            const ItemNfe& i = nfe->itens.at(linha - 1);
            EXPECT_EQ(g->text(linha, c::CodFornecedor), i.cProd) << linha;
            const Money valor = Money::readNumber(i.vProd) + Money::readNumber(i.vIPI) +
                                Money::readNumber(i.vICMSST) + Money::readNumber(i.vFCPST);
            EXPECT_EQ(g->text(linha, c::VTotal), valor.toString(2)) << linha;
            soma += valor;
        }
        EXPECT_EQ(g->text(n + 1, c::VTotal), soma.toString(2));
    }
}

// The grid shows a product's promotion price, which the operator does not type: a new price
// another machine set after the reading stays when the invoice is posted.
TEST_F(NfentrautoOperadorTest, APromotionPriceSetOnAnotherMachineSinceTheReadingStays) {
    fornecedorDaAmostra(31);
    const QString codigo = nfe_.itens.at(0).cEAN.trimmed();
    db().exec(QStringLiteral("INSERT INTO PRODUTOS (COD_PRODUTO, DIGITO, DESCRICAO, UNIDADE, "
                             "GRUPO, ESTOQUEATUAL, SALAO, DEPOSITO, PRECOCOMPRA, PRECOVENDA, "
                             "PROMOCAOATIVA, PRECOPROMOCAO) "
                             "VALUES (?, ?, 'QUINOA DA LOJA', 'UN', ?, 4, 0, 0, ?, ?, 1, ?)"),
              {codigo.left(12), codigo.mid(12), kGrupoDoOperador, Money::fromCents(700).toDb(),
               Money::fromCents(999).toDb(), Money::fromCents(399).toDb()});
    NFENTRAUTO* w = abrirComAmostra();
    EXPECT_EQ(w->grid1->text(1, c::VPromocao), QStringLiteral("3.99"));
    EXPECT_EQ(w->grid1->foreColor(1, c::VPromocao), NotaTrabalho::kVerdeTexto);
    OutraMaquina outra(store);
    ASSERT_TRUE(outra.aberta);
    outra.app.mercado().exec(
        QStringLiteral("UPDATE PRODUTOS SET PRECOPROMOCAO = ? WHERE COD_PRODUTO = ?"),
        {Money::fromCents(299).toDb(), codigo.left(12)});
    completarItens(w);
    clicar(w, QStringLiteral("&Gravar"));
    ASSERT_TRUE(dialogos().messages.isEmpty()) << mensagens().toStdString();
    EXPECT_EQ(notasGravadas(), nfe_.itens.size());
    EXPECT_EQ(Money::fromDb(db().scalar(
                  QStringLiteral("SELECT PRECOPROMOCAO FROM PRODUTOS WHERE COD_PRODUTO = ?"),
                  {codigo.left(12)})),
              Money::fromCents(299));
}

// An item whose barcode is a deactivated product's code reads as a product to create; posting it
// would set a second product beside the deactivated one: the posting stops and names it.
TEST_F(NfentrautoOperadorTest, AnItemOfADeactivatedProductIsNotCreatedAgain) {
    fornecedorDaAmostra(31);
    const QString codigo = nfe_.itens.at(0).cEAN.trimmed();
    db().exec(QStringLiteral("INSERT INTO PRODUTOS_INATIVOS (COD_PRODUTO, DIGITO, DESCRICAO) "
                             "VALUES (?, ?, 'QUINOA DESATIVADA')"),
              {codigo.left(12), codigo.mid(12)});
    NFENTRAUTO* w = abrirComAmostra();
    EXPECT_EQ(w->grid1->text(1, c::Codigo), codigo);
    EXPECT_EQ(w->grid1->backColor(1, c::Descricao), NotaTrabalho::kAmarelo);
    completarItens(w);
    clicar(w, QStringLiteral("&Gravar"));
    EXPECT_TRUE(mensagens().contains(QString::fromUtf8(kCodigoDesativado).arg(codigo.left(12))))
        << mensagens().toStdString();
    EXPECT_EQ(notasGravadas(), 0);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM PRODUTOS")), 0);
    EXPECT_EQ(w->nota().linhasItens(), nfe_.itens.size());
}

// The key box also takes a key to download next. While an invoice read is on screen, a key typed
// there is not recorded for it: the posting stops, the box shows the invoice's own key again, and
// the key typed stays free to be read.
TEST_F(NfentrautoOperadorTest, AKeyTypedInTheBoxIsNotRecordedForTheInvoiceRead) {
    fornecedorDaAmostra(31);
    const QString outra = QStringLiteral("35180834128745000152550010000474491454651420");
    QString arquivoOutra;
    for (const QString& f : documentosNfeDeTeste())
        if (f.endsWith(outra + QStringLiteral("-nfe.xml"))) arquivoOutra = f;
    ASSERT_FALSE(arquivoOutra.isEmpty());
    NFENTRAUTO* w = abrirComAmostra();
    completarItens(w);
    digitarNaCaixa(w->Text5[3], outra);
    dialogos().clear();
    clicar(w, QStringLiteral("&Gravar"));
    EXPECT_EQ(mensagens(), QStringLiteral("A chave da NFe não é a da nota na tela e foi reposta. "
                                          "Confira e grave de novo."));
    EXPECT_EQ(w->Text5[3]->text(), nfe_.chNFe);
    EXPECT_EQ(notasGravadas(), 0);

    dialogos().clear();
    clicar(w, QStringLiteral("&Gravar"));
    tirarPerguntaPrecos(dialogos());
    EXPECT_TRUE(dialogos().messages.isEmpty()) << mensagens().toStdString();
    EXPECT_EQ(notasGravadas(), nfe_.itens.size());
    EXPECT_EQ(db().textos(QStringLiteral("SELECT XML_ENTRADA FROM XML_ENTRADA")),
              QStringList{nfe_.chNFe});

    dialogos().file(arquivoOutra);
    clicar(w, QStringLiteral("Localizar XML"));
    EXPECT_TRUE(dialogos().messages.isEmpty()) << mensagens().toStdString();
    EXPECT_EQ(w->Text5[3]->text(), outra);
    EXPECT_GT(w->nota().linhasItens(), 0);
}

// The number and series name the invoice whose key is recorded: retyped after the read,
// they are put back, and the invoice is posted under the XML's own.
TEST_F(NfentrautoOperadorTest, TheHeaderThatNamesTheInvoiceReadIsNotRetyped) {
    fornecedorDaAmostra(31);
    NFENTRAUTO* w = abrirComAmostra();
    completarItens(w);
    const QString cnpj = w->Text1[0]->text();
    const struct {
        int caixa;
        const char* digitado;
    } casos[] = {{2, "999"}, {3, ""}};
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.caixa);
        digitarNaCaixa(w->Text1[caso.caixa], QString::fromLatin1(caso.digitado));
        dialogos().clear();
        clicar(w, QStringLiteral("&Gravar"));
        EXPECT_EQ(mensagens(), QStringLiteral("O número e a série são os da NFe lida e foram "
                                              "repostos. Confira e grave de novo."));
        EXPECT_EQ(w->Text1[0]->text(), cnpj);
        EXPECT_EQ(w->Text1[2]->text(), nfe_.nNF);
        EXPECT_EQ(w->Text1[3]->text(), nfe_.Serie);
        EXPECT_EQ(notasGravadas(), 0);
    }
    dialogos().clear();
    clicar(w, QStringLiteral("&Gravar"));
    tirarPerguntaPrecos(dialogos());
    EXPECT_TRUE(dialogos().messages.isEmpty()) << mensagens().toStdString();
    EXPECT_EQ(db().textos(QStringLiteral("SELECT DISTINCT NNOTA FROM NFISCAL")),
              QStringList{nfe_.nNF});
}

// The header's amounts are kept in cents, as the boxes show them: a third decimal is refused,
// never posted as a smaller amount.
TEST_F(NfentrautoOperadorTest, AHeaderAmountIsTakenAsMeantOrRefused) {
    fornecedorDaAmostra(31);
    NFENTRAUTO* w = abrirComAmostra();
    completarItens(w);
    const struct {
        const char* digitado;
        const char* mostrado; // empty: refused with the message
        const char* mensagem;
    } casos[] = {
        {"12,50", "12.50", ""},
        {"1.234,56", "1234.56", ""},
        {"1.234", "", "Total: \"1.234\" tem mais de 2 casas decimais."},
        {"1,234", "", "Total: \"1,234\" tem mais de 2 casas decimais."},
        {"1.500", "", "Total: \"1.500\" tem mais de 2 casas decimais."},
        {"abc", "", "Total: \"abc\" não é um número."},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.digitado);
        dialogos().clear();
        digitarNaCaixa(w->Text1[8], QString::fromUtf8(caso.digitado));
        EXPECT_EQ(mensagens(), QString::fromUtf8(caso.mensagem));
        if (*caso.mostrado) {
            EXPECT_EQ(w->Text1[8]->text().trimmed(), QString::fromUtf8(caso.mostrado));
        } else {
            EXPECT_EQ(foco(), w->Text1[8]);
            EXPECT_EQ(w->Text1[8]->text(), QString::fromUtf8(caso.digitado));
        }
    }
    // Left so and posted: refused again, nothing written.
    digitarNaCaixa(w->Text1[8], QStringLiteral("1.234"), Qt::Key_unknown);
    dialogos().clear();
    clicar(w, QStringLiteral("&Gravar"));
    EXPECT_TRUE(mensagens().contains(QStringLiteral("Total: \"1.234\" tem mais de 2 casas")))
        << mensagens().toStdString();
    EXPECT_EQ(notasGravadas(), 0);

    digitarNaCaixa(w->Text1[8], QStringLiteral("1.234,00"));
    dialogos().clear();
    clicar(w, QStringLiteral("&Gravar"));
    tirarPerguntaPrecos(dialogos());
    EXPECT_TRUE(dialogos().messages.isEmpty()) << mensagens().toStdString();
    EXPECT_EQ(db().textos(QStringLiteral("SELECT DISTINCT CAST(VALTOTAL AS TEXT) FROM NFISCAL")),
              QStringList{QString::number(Money::fromReais(1234).units())});
}

// "Gravar novo" registers the issuer of the invoice read: an empty or invalid CNPJ, or another
// one than the issuer's, is refused and stores nothing; a second click stores no second
// supplier.
TEST_F(NfentrautoOperadorTest, GravarNovoStoresTheIssuerOnceAndNoOtherCnpj) {
    NFENTRAUTO* w = abrir();
    dialogos().file(amostra_);
    clicar(w, QStringLiteral("Localizar XML"));
    ASSERT_EQ(w->SSTab1->currentIndex(), 1);
    const QString cnpj = leitura_nfe::mascaraCnpj(nfe_.CNPJCPF);
    ASSERT_EQ(w->Text4[1]->text(), cnpj);
    digitarNaCaixa(w->Text4[4], QStringLiteral("EMITENTE"));
    const QString invalido = QStringLiteral("CNPJ/CPF inválido: confira o número digitado.");
    const struct {
        const char* digitado;
        QString mensagem;
    } casos[] = {
        {"", invalido},
        {"11.111.111/1111-11", invalido},
        {"12.345.678/0001-90", invalido},
        {"12.345.678/0001-95",
         QStringLiteral("O CNPJ/CPF não é o do emitente da NFe lida, %1.").arg(cnpj)},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.digitado);
        digitarNaCaixa(w->Text4[1], QString::fromUtf8(caso.digitado));
        dialogos().clear();
        clicar(w, QStringLiteral("Gravar novo"));
        EXPECT_EQ(mensagens(), caso.mensagem);
        EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM FORNECEDORES")), 0);
        EXPECT_EQ(w->SSTab1->currentIndex(), 1);
        EXPECT_EQ(foco(), w->Text4[1]);
    }
    // The issuer's CNPJ however punctuated.
    digitarNaCaixa(w->Text4[1], nfe_.CNPJCPF);
    dialogos().clear();
    dialogos().file(amostra_);
    clicar(w, QStringLiteral("Gravar novo"));
    EXPECT_TRUE(dialogos().messages.isEmpty()) << mensagens().toStdString();
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM FORNECEDORES")), 1);
    EXPECT_EQ(w->SSTab1->currentIndex(), 0);
    EXPECT_EQ(w->nota().linhasItens(), nfe_.itens.size());

    clicarAba(w, QStringLiteral("&Fornecedor"));
    dialogos().clear();
    dialogos().file(amostra_);
    clicar(w, QStringLiteral("Gravar novo"));
    EXPECT_EQ(mensagens(), QStringLiteral("Este Fornecedor já está cadastrado!"));
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM FORNECEDORES")), 1);
}

// A rural producer issues NF-e under a CPF: the issuer is taken as a CPF, in its own mask,
// registered with "Gravar novo", found by the reading and posted under it.
TEST_F(NfentrautoOperadorTest, AnInvoiceIssuedUnderACpfIsRegisteredReadAndPosted) {
    const QString cpf = QStringLiteral("12345678909");
    const QString mascarado = QStringLiteral("123.456.789-09");
    QFile original(amostra_);
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    QString xml = QString::fromUtf8(original.readAll());
    static const QRegularExpression emitente(QStringLiteral("(<emit>\\s*)<CNPJ>\\d+</CNPJ>"));
    ASSERT_TRUE(emitente.match(xml).hasMatch());
    xml.replace(emitente, QStringLiteral("\\1<CPF>") + cpf + QStringLiteral("</CPF>"));
    const QString pasta = store.programFolder() + QStringLiteral("/produtor");
    ASSERT_TRUE(QDir().mkpath(pasta));
    const QString arquivo = pasta + QLatin1Char('/') + kAmostra;
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(xml.toUtf8());
    f.close();

    NFENTRAUTO* w = abrir();
    dialogos().file(arquivo);
    clicar(w, QStringLiteral("Localizar XML"));
    ASSERT_EQ(w->SSTab1->currentIndex(), 1);
    EXPECT_EQ(w->Text4[1]->text(), mascarado);
    digitarNaCaixa(w->Text4[4], QStringLiteral("SITIO DO JOAO"));
    dialogos().clear();
    dialogos().file(arquivo);
    clicar(w, QStringLiteral("Gravar novo"));
    EXPECT_TRUE(dialogos().messages.isEmpty()) << mensagens().toStdString();
    EXPECT_EQ(db().textos(QStringLiteral("SELECT CGC FROM FORNECEDORES")), QStringList{mascarado});
    EXPECT_EQ(w->SSTab1->currentIndex(), 0);
    EXPECT_GT(w->codigo_fornecedor, 0);
    EXPECT_EQ(w->Text1[0]->text(), mascarado);
    ASSERT_EQ(w->nota().linhasItens(), nfe_.itens.size());

    completarItens(w);
    clicar(w, QStringLiteral("&Gravar"));
    tirarPerguntaPrecos(dialogos());
    EXPECT_TRUE(dialogos().messages.isEmpty()) << mensagens().toStdString();
    EXPECT_EQ(notasGravadas(), nfe_.itens.size());
    EXPECT_EQ(db().textos(QStringLiteral("SELECT DISTINCT CGCFORNECEDOR FROM NFISCAL")),
              QStringList{mascarado});
}

// A monitor that answers late: the answer to an earlier read appears just after the command for
// another file. It is not the chosen file's NF-e, and it is not taken for it.
TEST_F(NfentrautoOperadorTest, AnAnswerForAnotherFileIsRefused) {
    fornecedorDaAmostra(31);
    const QString outra = QStringLiteral("35180834128745000152550010000474491454651420");
    QString arquivoOutra;
    for (const QString& f : documentosNfeDeTeste())
        if (f.endsWith(outra + QStringLiteral("-nfe.xml"))) arquivoOutra = f;
    ASSERT_FALSE(arquivoOutra.isEmpty());
    NFENTRAUTO* w = abrirComAmostra();
    QFile devolucao(app().paths().resolve(monitor_nfe::kDevolucao));
    ASSERT_TRUE(devolucao.open(QIODevice::ReadOnly));
    const QByteArray respostaAmostra = devolucao.readAll();
    devolucao.close();
    monitor_.reset();

    const QString entrada = QDir(pasta_).filePath(QStringLiteral("ENTNFE.TXT"));
    const QString saida = QDir(pasta_).filePath(QStringLiteral("SAINFE.TXT"));
    QTimer atrasado;
    QObject::connect(&atrasado, &QTimer::timeout, [&] {
        QFile comando(entrada);
        if (QFile::exists(saida) || !comando.open(QIODevice::ReadOnly) ||
            !comando.readAll().contains(outra.toLatin1()))
            return;
        QFile s(saida + QStringLiteral(".tmp"));
        if (!s.open(QIODevice::WriteOnly)) return;
        s.write(respostaAmostra);
        s.close();
        QFile::rename(saida + QStringLiteral(".tmp"), saida);
    });
    atrasado.start(10);
    dialogos().clear();
    dialogos().file(arquivoOutra);
    clicar(w, QStringLiteral("Localizar XML"));
    atrasado.stop();
    EXPECT_EQ(mensagens(),
              QStringLiteral("O monitor de NF-e respondeu com a NFe de chave %1, que não é a do "
                             "arquivo %2. A nota não foi lida: tente de novo.")
                  .arg(nfe_.chNFe, QDir::toNativeSeparators(arquivoOutra)));
    EXPECT_EQ(w->nota().linhasItens(), 0);
    EXPECT_TRUE(w->Text5[3]->text().isEmpty());
    EXPECT_TRUE(w->Text1[2]->text().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(app().paths().resolve(monitor_nfe::kDevolucao)));
}

// The monitor writes its answer in two pieces, pausing longer than the time its size must hold
// after the third item: the rest is awaited, and an answer never finished is refused.
TEST_F(NfentrautoOperadorTest, AnAnswerWrittenInTwoPiecesIsTakenOnlyWhole) {
    fornecedorDaAmostra(31);
    ASSERT_GT(nfe_.itens.size(), 3);
    monitor_.reset();
    const QByteArray inteira = respostaLeitura(nfe_);
    const qsizetype corte = inteira.indexOf("[Produto004]");
    ASSERT_GT(corte, 0);
    const QString entrada = QDir(pasta_).filePath(QStringLiteral("ENTNFE.TXT"));
    const QString saida = QDir(pasta_).filePath(QStringLiteral("SAINFE.TXT"));
    struct Caso {
        int pausaMs; // before the second piece; none when negative
        bool lida;
    };
    for (const Caso caso : {Caso{-1, false}, Caso{400, true}}) {
        SCOPED_TRACE(caso.pausaMs);
        NFENTRAUTO* w = abrir();
        EsperaMonitor espera = w->esperaMonitor();
        espera.limite = std::chrono::milliseconds(1500);
        w->setEsperaMonitor(espera);
        int escritas = 0;
        QElapsedTimer desde;
        QTimer monitor;
        QObject::connect(&monitor, &QTimer::timeout, [&] {
            if (escritas == 0 && QFile::exists(entrada) && !QFile::exists(saida)) {
                QFile s(saida);
                if (s.open(QIODevice::WriteOnly) && s.write(inteira.left(corte)) == corte) {
                    escritas = 1;
                    desde.start();
                }
            } else if (escritas == 1 && caso.pausaMs >= 0 && desde.elapsed() > caso.pausaMs) {
                QFile s(saida);
                if (s.open(QIODevice::Append)) s.write(inteira.mid(corte));
                escritas = 2;
            }
        });
        monitor.start(10);
        dialogos().clear();
        dialogos().file(amostra_);
        clicar(w, QStringLiteral("Localizar XML"));
        monitor.stop();
        if (caso.lida) {
            EXPECT_TRUE(dialogos().messages.isEmpty()) << mensagens().toStdString();
            EXPECT_EQ(w->nota().linhasItens(), nfe_.itens.size());
            completarItens(w);
            dialogos().clear();
            clicar(w, QStringLiteral("&Gravar"));
            tirarPerguntaPrecos(dialogos());
            EXPECT_EQ(notasGravadas(), nfe_.itens.size());
        } else {
            EXPECT_EQ(mensagens(),
                      QStringLiteral("A resposta do monitor de NF-e para o arquivo %1 está "
                                     "incompleta: traz 3 dos %2 itens. A nota não foi lida: tente "
                                     "de novo.")
                          .arg(QDir::toNativeSeparators(amostra_))
                          .arg(nfe_.itens.size()));
            EXPECT_EQ(w->nota().linhasItens(), 0);
            EXPECT_TRUE(w->Text5[3]->text().isEmpty());
            EXPECT_TRUE(w->Text1[8]->text().isEmpty());
            clicar(w, QStringLiteral("&Gravar"));
            EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM XML_ENTRADA")), 0);
        }
        app().windows().unload(QStringLiteral("NFENTRAUTO"));
        QFile::remove(saida);
        QFile::remove(entrada);
    }
}

// The monitor pauses inside the last item, the item count and the total written already: the
// rest is awaited, and an answer never finished is refused, naming the first value it lacks.
TEST_F(NfentrautoOperadorTest, AnAnswerCutInsideItsLastItemIsTakenOnlyWhole) {
    fornecedorDaAmostra(31);
    const int ultima = static_cast<int>(nfe_.itens.size());
    const int colunas[] = {c::Quantidade, c::VUnitario, c::VTotal, c::BaseIcms, c::ValorIcms,
                           c::Aliquota,   c::Pis,       c::Cofins, c::Cst,      c::Ncm};
    const auto ultimaLinha = [&](NFENTRAUTO* w) {
        QStringList l;
        for (int coluna : colunas)
            l << w->grid1->text(ultima, coluna);
        return l;
    };
    // The last row as the whole answer fills it.
    const QStringList linhaInteira = ultimaLinha(abrirComAmostra());
    app().windows().unload(QStringLiteral("NFENTRAUTO"));
    monitor_.reset();

    const QByteArray inteira = respostaLeitura(nfe_);
    const auto secao = [&](const char* nome) {
        return inteira.indexOf("[" + secaoItem(QLatin1String(nome), ultima).toLatin1() + "]");
    };
    const qsizetype item = secao("Produto");
    ASSERT_GT(item, 0);
    const ItemNfe& ultimo = nfe_.itens.last();
    ASSERT_TRUE(ultimo.vIPI.isEmpty()); // the IPI section holds nothing the grid takes
    const struct Corte {
        const char* nome;
        qsizetype posicao;
        const char* campo; // the first value the cut answer lacks, and as it reads there
        QString lido;
        QString doArquivo;
    } cortes[] = {
        {"antes de qCom", inteira.indexOf("qCom=", item), "qCom", {}, ultimo.qCom},
        {"um caractere de vProd", inteira.indexOf("vProd=", item) + 7, "vProd",
         ultimo.vProd.left(1), ultimo.vProd},
        {"antes do ICMS", secao("ICMS"), "CST", {}, ultimo.CST},
        {"antes do IPI", secao("IPI"), "vPIS", {}, ultimo.vPIS},
    };
    const QString entrada = QDir(pasta_).filePath(QStringLiteral("ENTNFE.TXT"));
    const QString saida = QDir(pasta_).filePath(QStringLiteral("SAINFE.TXT"));
    for (const Corte& corte : cortes) {
        ASSERT_GT(corte.posicao, item) << corte.nome;
        for (const bool completa : {false, true}) {
            SCOPED_TRACE(std::string(corte.nome) + (completa ? ", completada" : ", parada"));
            NFENTRAUTO* w = abrir();
            EsperaMonitor espera = w->esperaMonitor();
            espera.limite = std::chrono::milliseconds(800);
            w->setEsperaMonitor(espera);
            int escritas = 0;
            QElapsedTimer desde;
            QTimer monitor;
            QObject::connect(&monitor, &QTimer::timeout, [&] {
                if (escritas == 0 && QFile::exists(entrada) && !QFile::exists(saida)) {
                    QFile s(saida);
                    if (s.open(QIODevice::WriteOnly) &&
                        s.write(inteira.left(corte.posicao)) == corte.posicao) {
                        escritas = 1;
                        desde.start();
                    }
                } else if (escritas == 1 && completa && desde.elapsed() > 250) {
                    QFile s(saida);
                    if (s.open(QIODevice::Append)) s.write(inteira.mid(corte.posicao));
                    escritas = 2;
                }
            });
            monitor.start(10);
            dialogos().clear();
            dialogos().file(amostra_);
            clicar(w, QStringLiteral("Localizar XML"));
            monitor.stop();
            if (completa) {
                EXPECT_TRUE(dialogos().messages.isEmpty()) << mensagens().toStdString();
                EXPECT_EQ(w->nota().linhasItens(), ultima);
                EXPECT_EQ(ultimaLinha(w), linhaInteira);
            } else {
                EXPECT_EQ(mensagens(),
                          QStringLiteral("A resposta do monitor de NF-e para o arquivo %1 está "
                                         "incompleta: o item %2 traz %3 \"%4\" e o arquivo, "
                                         "\"%5\". A nota não foi lida: tente de novo.")
                              .arg(QDir::toNativeSeparators(amostra_))
                              .arg(ultima)
                              .arg(QLatin1String(corte.campo), corte.lido, corte.doArquivo));
                EXPECT_EQ(w->nota().linhasItens(), 0);
                EXPECT_TRUE(w->Text5[3]->text().isEmpty());
                EXPECT_FALSE(QFileInfo::exists(app().paths().resolve(monitor_nfe::kDevolucao)));
                dialogos().clear();
                clicar(w, QStringLiteral("&Gravar"));
                EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM XML_ENTRADA")), 0);
                EXPECT_EQ(notasGravadas(), 0);
            }
            app().windows().unload(QStringLiteral("NFENTRAUTO"));
            QFile::remove(saida);
            QFile::remove(entrada);
        }
    }
}

// The monitor writes an event or download answer in pieces, the key last, as it names it after
// the outcome: the answer is awaited until it names a key, and taken only for the key asked. A
// late answer to another key's request, or one that never names its key, records nothing.
TEST_F(NfentrautoOperadorTest, AManifestOrDownloadAnswerIsTakenOnlyForTheKeyAsked) {
    monitor_.reset();
    const QByteArray pedida = nfe_.chNFe.toLatin1();
    const QByteArray outra = "35180834128745000152550010000474491454651420";
    ASSERT_NE(outra, pedida);
    const QByteArray registrado = "OK: Evento\r\n[EVENTO001]\r\ncStat=135\r\n"
                                  "XMotivo=Evento registrado e vinculado a NF-e\r\n";
    const QByteArray achado = "OK: Download\r\nXMotivo=Documento localizado\r\n";
    const QByteArray nenhum = "OK: Download\r\nXMotivo=Nenhum documento localizado\r\n";
    const auto chNFe = [](const QByteArray& chave) { return "chNFe=" + chave + "\r\n"; };
    const QString deOutraChave =
        QStringLiteral("O monitor de NF-e respondeu pela chave %1, que não é a pedida (%2). Nada "
                       "foi registrado: tente de novo.")
            .arg(QString::fromLatin1(outra), nfe_.chNFe);
    const QString semChave = QStringLiteral("A resposta do monitor de NF-e não traz a chave pedida "
                                            "(%1). Nada foi registrado: tente de novo.")
                                 .arg(nfe_.chNFe);
    const QString naoLiberado =
        QStringLiteral("Nfe manifestada mas xml ainda não liberado pela SEFAZ, tente novamente "
                       "mais tarde ou baixe manualmente pelo site.");
    using Pecas = QList<QByteArray>;
    const struct Caso {
        const char* nome;
        bool manifestada;       // before: only the download is asked
        QList<Pecas> respostas; // one per command, in pieces
        QString mensagem;
        int manifestadas, baixadas;
    } casos[] = {
        {"manifesto de outra chave", false, {{registrado, chNFe(outra)}}, deOutraChave, 0, 0},
        {"manifesto sem chave", false, {{registrado}}, semChave, 0, 0},
        {"download de outra chave", true, {{achado, chNFe(outra)}}, deOutraChave, 1, 0},
        {"download sem chave", true, {{achado}}, semChave, 1, 0},
        {"respostas da chave pedida",
         false,
         {{registrado, chNFe(pedida)},
          {nenhum, chNFe(pedida)},
          {nenhum, chNFe(pedida)},
          {nenhum, chNFe(pedida)},
          {nenhum, chNFe(pedida)}},
         naoLiberado,
         1,
         0},
    };
    const QString entrada = QDir(pasta_).filePath(QStringLiteral("ENTNFE.TXT"));
    const QString saida = QDir(pasta_).filePath(QStringLiteral("SAINFE.TXT"));
    const auto registradas = [&](const char* tabela) {
        return contar(
            QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %1 = ?").arg(QLatin1String(tabela)),
            {nfe_.chNFe});
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        db().exec(QStringLiteral("DELETE FROM XML_MANIFESTADA"));
        db().exec(QStringLiteral("DELETE FROM XML_BAIXADA"));
        if (caso.manifestada) registrarChave(db(), RegistroChave::Manifestada, nfe_.chNFe);
        NFENTRAUTO* w = abrir();
        EsperaMonitor espera = w->esperaMonitor();
        espera.limite = std::chrono::milliseconds(800);
        w->setEsperaMonitor(espera);
        w->setEsperaDownload(std::chrono::milliseconds(1));
        // Each manifest's or download's answer: its first piece at once, the next ones 200 ms
        // apart. The window's "NFe.LerIni" gets none.
        QList<Pecas> respostas = caso.respostas;
        Pecas pecas;
        QElapsedTimer desde;
        QTimer monitor;
        QObject::connect(&monitor, &QTimer::timeout, [&] {
            QFile comando(entrada);
            if (comando.open(QIODevice::ReadOnly)) {
                const bool responde = !comando.readAll().startsWith("NFe.LerIni");
                comando.close();
                comando.remove();
                if (responde) {
                    pecas = respostas.isEmpty() ? Pecas() : respostas.takeFirst();
                    desde.invalidate();
                }
            }
            if (pecas.isEmpty() || (desde.isValid() && desde.elapsed() < 200)) return;
            QFile s(saida);
            if (s.open(desde.isValid() ? QIODevice::Append : QIODevice::WriteOnly))
                s.write(pecas.takeFirst());
            desde.start();
        });
        monitor.start(10);
        digitarNaCaixa(w->Text5[3], nfe_.chNFe);
        dialogos().clear();
        clicar(w, QStringLiteral("Baixar NFE"));
        monitor.stop();
        EXPECT_EQ(mensagens(), caso.mensagem) << mensagens().toStdString();
        EXPECT_EQ(registradas("XML_MANIFESTADA"), caso.manifestadas);
        EXPECT_EQ(registradas("XML_BAIXADA"), caso.baixadas);
        EXPECT_TRUE(respostas.isEmpty());
        app().windows().unload(QStringLiteral("NFENTRAUTO"));
        QFile::remove(saida);
        QFile::remove(entrada);
    }
}

} // namespace
} // namespace kv::test

namespace kv::test {
namespace {

// The sample with some of its texts replaced, written where the monitor's stand-in reads it.
QString amostraAlterada(const QString& amostra, const QString& pasta,
                        const QList<std::pair<QByteArray, QByteArray>>& trocas) {
    QFile f(amostra);
    if (!f.open(QIODevice::ReadOnly)) return {};
    QByteArray xml = f.readAll();
    for (const auto& [de, para] : trocas) {
        if (!xml.contains(de)) return {};
        xml.replace(xml.indexOf(de), de.size(), para);
    }
    QDir().mkpath(pasta);
    const QString caminho = pasta + QLatin1Char('/') + QFileInfo(amostra).fileName();
    QFile saida(caminho);
    if (!saida.open(QIODevice::WriteOnly) || saida.write(xml) != xml.size()) return {};
    return caminho;
}

// The supplier's item "1208B" is not its item "1208": the product linked to "1208" keeps its
// stock and cost, and "1208B" comes as a new product with a link of its own. A quantity with
// four decimals is kept with three, and the operator is told which.
TEST_F(NfentrautoOperadorTest, AnItemCodeWithALetterIsAnotherProductAndFineQuantitiesAreTold) {
    fornecedorDaAmostra(31);
    const QString arroz =
        QStringLiteral("789100000000") + digito_ean13(QStringLiteral("789100000000"));
    db().exec(QStringLiteral("INSERT INTO PRODUTOS (COD_PRODUTO, DIGITO, DESCRICAO, UNIDADE, "
                             "GRUPO, ESTOQUEATUAL, SALAO, DEPOSITO, PRECOCOMPRA, PRECOVENDA) "
                             "VALUES (?, ?, 'ARROZ 5KG DA LOJA', 'UN', ?, 10, 0, 0, ?, ?)"),
              {arroz.left(12), arroz.mid(12), kGrupoDoOperador, Money::fromCents(2000).toDb(),
               Money::fromCents(3000).toDb()});
    db().exec(QStringLiteral("INSERT INTO CODIGODOFORNECEDOR (CODIGO, COD_PRODUTO, CODIGOESPECIAL) "
                             "VALUES (31, ?, '1208')"),
              {leitura_nfe::numeroInicial(arroz)});
    const QString xml =
        amostraAlterada(amostra_, store.programFolder() + QStringLiteral("/alterada"),
                        {{"<cProd>1208</cProd>", "<cProd>1208B</cProd>"},
                         {"<cEAN>7897846902086</cEAN>", "<cEAN>SEM GTIN</cEAN>"},
                         {"<cEANTrib>7897846902086</cEANTrib>", "<cEANTrib>SEM GTIN</cEANTrib>"},
                         {"<qCom>12.0000</qCom>", "<qCom>2.5005</qCom>"},
                         {"<qTrib>12.0000</qTrib>", "<qTrib>2.5005</qTrib>"}});
    ASSERT_FALSE(xml.isEmpty());
    NFENTRAUTO* w = abrir();
    dialogos().file(xml);
    clicar(w, QStringLiteral("Localizar XML"));
    Grid* g = w->grid1;
    ASSERT_EQ(w->nota().linhasItens(), nfe_.itens.size());
    ASSERT_EQ(g->text(1, c::CodFornecedor), QStringLiteral("1208B"));
    EXPECT_TRUE(g->text(1, c::Codigo).isEmpty());
    EXPECT_EQ(g->backColor(1, c::Descricao), NotaTrabalho::kAmarelo);
    // The second item (the first "12.0000" after the first item's) carries the fine quantity.
    int fina = 0;
    for (int linha = 1; linha <= w->nota().linhasItens(); ++linha)
        if (g->text(linha, c::Quantidade) == QStringLiteral("2.501")) fina = linha;
    ASSERT_GT(fina, 0);
    ASSERT_EQ(dialogos().messages.size(), 1) << mensagens().toStdString();
    EXPECT_EQ(dialogos().messages.first().text,
              QStringLiteral("Quantidades com mais de três casas decimais foram arredondadas "
                             "para três:\nItem %1: 2.5005 → 2.501")
                  .arg(fina));
    dialogos().clear();

    // Without a barcode, the new product takes a free code.
    digitarNaCelula(g, 1, c::Codigo, QStringLiteral("0"));
    clicarCelula(g, 1, c::Codigo);
    tecla(Qt::Key_F1);
    const QString livre = g->text(1, c::Codigo);
    ASSERT_EQ(livre.size(), 13);
    completarItens(w);
    clicar(w, QStringLiteral("&Gravar"));
    tirarPerguntaPrecos(dialogos());
    ASSERT_TRUE(dialogos().messages.isEmpty()) << mensagens().toStdString();
    EXPECT_EQ(notasGravadas(), nfe_.itens.size());
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT ESTOQUEATUAL FROM PRODUTOS WHERE COD_PRODUTO = ?"),
                          {arroz.left(12)})
                  .toDouble(),
              10.0);
    EXPECT_EQ(Money::fromDb(db().scalar(
                  QStringLiteral("SELECT PRECOCOMPRA FROM PRODUTOS WHERE COD_PRODUTO = ?"),
                  {arroz.left(12)})),
              Money::fromCents(2000));
    EXPECT_EQ(db().textos(QStringLiteral("SELECT COD_PRODUTO FROM CODIGODOFORNECEDOR WHERE "
                                         "CODIGO = 31 AND CODIGOESPECIAL = '1208B'")),
              QStringList{leitura_nfe::numeroInicial(livre)});
}

// Two documents of the DF-e list whose files share a name, posted in one month: each keeps its
// own XML in the archive.
TEST_F(NfentrautoOperadorTest, ListedDocumentsNamedAlikeKeepEachItsArchivedXml) {
    fornecedorDaAmostra(31);
    QString segunda;
    for (const QString& f : documentosNfeDeTeste())
        if (f.endsWith(QLatin1String("35180834128745000152550010000474491454651420-nfe.xml")))
            segunda = f;
    ASSERT_FALSE(segunda.isEmpty());
    Database dfe;
    QString erro;
    ASSERT_TRUE(abrirDfe(dfe, app().paths(), &erro)) << erro.toStdString();
    QList<QByteArray> conteudos;
    int n = 0;
    for (const QString& origem : {amostra_, segunda}) {
        const QString pasta = store.programFolder() + QStringLiteral("/dfe%1").arg(++n);
        QDir().mkpath(pasta);
        const QString caminho = pasta + QStringLiteral("/nfe.xml");
        ASSERT_TRUE(QFile::copy(origem, caminho));
        QFile f(caminho);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        conteudos << f.readAll();
        const auto r = lerResumoNfe(caminho, &erro);
        ASSERT_TRUE(r) << erro.toStdString();
        DocumentoDfe d = r->documento;
        d.caminhoxml = caminho;
        ASSERT_TRUE(adicionarDocumentoDfe(dfe, d));
    }
    NFENTRAUTO* w = abrir();
    for (int vez = 0; vez < 2; ++vez) {
        clicarAba(w, QStringLiteral("Listagem NFe"));
        clicarCelula(w->grid_dfe, 1, 2);
        clicar(w, QStringLiteral("Lançar Nota Selecionada"));
        ASSERT_GT(w->nota().linhasItens(), 0) << mensagens().toStdString();
        completarItens(w);
        clicar(w, QStringLiteral("&Gravar"));
        tirarPerguntaPrecos(dialogos());
        ASSERT_TRUE(dialogos().messages.isEmpty()) << mensagens().toStdString();
    }
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(DISTINCT NNOTA) FROM NFISCAL")), 2);
    QList<QByteArray> arquivados;
    QDirIterator it(app().paths().resolve(QStringLiteral("C:\\TVL\\NFES_BAIXADAS")), QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        arquivados << f.readAll();
    }
    EXPECT_EQ(arquivados.size(), 2);
    for (const QByteArray& c : conteudos)
        EXPECT_TRUE(arquivados.contains(c));
}

} // namespace
} // namespace kv::test
