/*
 * Drives the NFENTRAUTO window as an operator would: a test queues the answers of the file dialog,
 * clicks buttons, then reads boxes, grid, recorded dialogs and tables. An invoice goes from the
 * chosen file through the monitor, for which MonitorStandin answers, into the grid and the
 * supplier boxes, and the results are held against the fields of nfe_. The dialog answer must be
 * queued and the monitor running before the click, because the click runs the whole reading before
 * it returns. texts() is compared as a whole list, so messages already checked are cleared first.
 */
#include "invoices/leitura_nfe.h"
#include "invoices/nfe_teste.h"
#include "invoices/nfentrauto_fixture.h"
#include "invoices/nota_trabalho.h"
#include "invoices/notas_fixture.h"
#include "platform/files.h"
#include "platform/grid.h"
#include "registers/cfornec.h"
#include "registers/fornecedores.h"
#include "startup/utilities.h"
#include "support/outra_maquina.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace kv::test {
namespace {

namespace c = col_nota;

TEST_F(NfentrautoTest, TheMenuOpensTheWindowOnTheStoredMonitorFolder) {
    ASSERT_TRUE(monitor_nfe::gravarPastaAcbr(app().paths(), QStringLiteral("C:\\ACBR")));
    db().exec(QStringLiteral("INSERT INTO FORNECEDORES (CODIGO, RAZAOSOC, FANTASIA, CGC) VALUES "
                             "(5, 'ALFA LTDA', 'ALFA', '12.345.678/0001-95')"));
    menu(QStringLiteral("&Diversos|Nota de Entrada usando &XML"));
    auto* w = qobject_cast<NFENTRAUTO*>(app().windows().loaded(QStringLiteral("NFENTRAUTO")));
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Cadastro de Notas Fiscais (ENTRADA)"));
    EXPECT_EQ(w->SSTab1->count(), 4);
    EXPECT_EQ(w->Text13->text(), QStringLiteral("C:\\ACBR"));
    EXPECT_EQ(w->pasta_acbr, QStringLiteral("C:\\ACBR"));
    // One supplier gives two entries, so the supplier stands at index 1. Its line is padded into
    // columns and ends in the code, which codigoDaLinha gets back out of such a line.
    ASSERT_EQ(w->Combo1->count(), 2);
    EXPECT_EQ(w->Combo1->itemText(1),
              QStringLiteral("ALFA                 ALFA LTDA                      "
                             "12.345.678/0001-95   5"));
    EXPECT_TRUE(store.dialogs().messages.isEmpty());
    w->Command1[6]->click();
    EXPECT_FALSE(w->isVisible());
}

TEST_F(NfentrautoTest, LocalizarXmlFillsTheWindowAndRefusesAPostedKey) {
    fornecedorDaAmostra(31);
    MonitorStandin monitor(pasta_, caixa_);
    ASSERT_TRUE(monitor.iniciou());
    NFENTRAUTO* w = janela();
    dialogos().file(amostra_);
    w->Command21->click();
    EXPECT_TRUE(dialogos().messages.isEmpty()) << dialogos().texts().join('|').toStdString();
    EXPECT_EQ(w->Text5[3]->text(), nfe_.chNFe);
    EXPECT_EQ(w->Text1[0]->text(), leitura_nfe::mascaraCnpj(nfe_.CNPJCPF));
    EXPECT_EQ(w->Text1[1]->text(), QStringLiteral("AMOSTRA"));
    EXPECT_EQ(w->Text1[2]->text(), nfe_.nNF);
    EXPECT_EQ(w->Text1[8]->text(), Money::readNumber(nfe_.vNF).toString(2));
    EXPECT_EQ(w->Label4->text(), QStringLiteral("31"));
    EXPECT_EQ(w->codigo_fornecedor, 31);
    EXPECT_EQ(leitura_nfe::codigoDaLinha(w->Combo1->currentText()), 31);
    EXPECT_EQ(w->nome_xml_arquivo, kAmostra);
    ASSERT_EQ(w->nota().linhasItens(), nfe_.itens.size());
    EXPECT_TRUE(w->nota().temTotais());
    for (int i = 0; i < nfe_.itens.size(); ++i) {
        EXPECT_EQ(w->grid1->text(i + 1, c::CodFornecedor), nfe_.itens.at(i).cProd);
        EXPECT_EQ(w->grid1->text(i + 1, c::Ncm), nfe_.itens.at(i).NCM);
    }
    // No product of the sample is registered: every row is new.
    EXPECT_EQ(static_cast<qsizetype>(w->linhas_produtos_novos.size()), nfe_.itens.size());
    EXPECT_TRUE(QDir(w->pasta_xml_mes).exists());

    // Once posted, the same document is refused before the monitor is asked.
    db().exec(QStringLiteral("INSERT INTO XML_ENTRADA (XML_ENTRADA) VALUES (?)"), {nfe_.chNFe});
    dialogos().file(amostra_);
    w->Command21->click();
    EXPECT_EQ(dialogos().texts(),
              QStringList{QStringLiteral("Já existe uma entrada com a chave da NFe selecionada.")});
    // The rows of the first reading are gone too: a refusal leaves an empty window, not the
    // invoice shown before.
    EXPECT_EQ(w->nota().linhasItens(), 0);
    EXPECT_TRUE(w->Text5[3]->text().isEmpty());

    // A file named otherwise is checked by the answer's key.
    dialogos().clear();
    const QString outro = store.programFolder() + QStringLiteral("/NFe") + nfe_.chNFe + ".xml";
    ASSERT_TRUE(QFile::copy(amostra_, outro));
    dialogos().file(outro);
    db().exec(QStringLiteral("DELETE FROM XML_ENTRADA"));
    db().exec(QStringLiteral("INSERT INTO XML_ENTRADA (XML_ENTRADA) VALUES (?)"), {nfe_.chNFe});
    w->Command21->click();
    EXPECT_EQ(dialogos().texts(),
              QStringList{QStringLiteral("Já existe uma entrada com a chave da NFe selecionada.")});
    EXPECT_EQ(w->nota().linhasItens(), 0);
}

TEST_F(NfentrautoTest, AnUnknownIssuerIsSavedWithGravarNovoAndTheDocumentReadAgain) {
    MonitorStandin monitor(pasta_, caixa_);
    ASSERT_TRUE(monitor.iniciou());
    NFENTRAUTO* w = janela();
    // The sample is queued twice for the two readings of this test, the click on Command21 and the
    // one that follows the saving with Command5.
    dialogos().file(amostra_).file(amostra_);
    w->Command21->click();
    // Code 0 marks the issuer as unknown. The window then moves to tab 1 and offers the CNPJ and
    // name from the document for a new supplier; the items are not loaded until the supplier has a
    // code.
    EXPECT_EQ(w->SSTab1->currentIndex(), 1);
    EXPECT_EQ(w->codigo_fornecedor, 0);
    EXPECT_EQ(w->Text4[1]->text(), leitura_nfe::mascaraCnpj(nfe_.CNPJCPF));
    EXPECT_EQ(w->Text4[3]->text(), nfe_.xNome);
    EXPECT_LE(w->nota().linhasItens(), 1);

    // Without a trade name nothing is saved.
    w->Text4[4]->clear();
    w->Command5->click();
    EXPECT_EQ(dialogos().texts(), QStringList{QStringLiteral("Precisa escrever o nome fantasia.")});
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM FORNECEDORES")), 0);
    dialogos().clear();

    w->Text4[4]->setText(QStringLiteral("NOVO EMITENTE"));
    // Days for delivery that are no count are refused in their box, as a warning naming it.
    w->Text4[13]->setText(QStringLiteral("abc"));
    w->Command5->click();
    EXPECT_EQ(dialogos().texts(),
              QStringList{QStringLiteral("Dias p/entrega: \"abc\" não é um número.")});
    EXPECT_EQ(dialogos().messages.at(0).icon, Dialogs::Icon::Warning);
    EXPECT_EQ(w->Text4[13]->text(), QStringLiteral("abc"));
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM FORNECEDORES")), 0);
    dialogos().clear();
    // An empty box is accepted: the next click saves without a message.
    w->Text4[13]->clear();

    w->Command5->click();
    EXPECT_TRUE(dialogos().messages.isEmpty()) << dialogos().texts().join('|').toStdString();
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM FORNECEDORES")), 1);
    const qint64 codigo =
        db().scalar(QStringLiteral("SELECT CODIGO FROM FORNECEDORES")).toLongLong();
    // Saving leads straight into the second reading: the new code is taken over, the window goes
    // back to tab 0 with the items of the invoice, and Combo1 gains the line of the new supplier.
    EXPECT_EQ(w->codigo_fornecedor, codigo);
    EXPECT_EQ(w->SSTab1->currentIndex(), 0);
    EXPECT_EQ(w->Text1[1]->text(), QStringLiteral("NOVO EMITENTE"));
    EXPECT_EQ(w->nota().linhasItens(), nfe_.itens.size());
    EXPECT_EQ(w->Combo1->count(), 2);
}

// Another machine registers the issuer while this window shows it as unknown: "Gravar novo"
// stores no second supplier of the CNPJ and reads the invoice with the one registered.
TEST_F(NfentrautoTest, GravarNovoAfterAnotherMachineRegisteredTheIssuerKeepsOneSupplier) {
    MonitorStandin monitor(pasta_, caixa_);
    ASSERT_TRUE(monitor.iniciou());
    NFENTRAUTO* w = janela();
    dialogos().file(amostra_).file(amostra_);
    w->Command21->click();
    ASSERT_EQ(w->SSTab1->currentIndex(), 1);
    ASSERT_EQ(w->codigo_fornecedor, 0);

    // The other machine works on the same store and saves after the window has read the issuer as
    // unknown. codigo_fornecedor is therefore still 0 at the click on Command5, and only a fresh
    // look at the table can find the row.
    OutraMaquina outra(store);
    ASSERT_TRUE(outra.aberta);
    Fornecedor ali;
    ali.razaosoc = nfe_.xNome;
    ali.fantasia = QStringLiteral("DA OUTRA");
    ali.cgc = nfe_.CNPJCPF;
    const qint64 codigo = gravarFornecedor(outra.app.mercado(), ali);
    ASSERT_GT(codigo, 0);

    w->Text4[4]->setText(QStringLiteral("NOVO EMITENTE"));
    dialogos().clear();
    w->Command5->click();
    EXPECT_EQ(dialogos().texts(), QStringList{QString::fromUtf8(kFornecedorJaCadastrado)});
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM FORNECEDORES")), 1);
    // The code and trade name are those of the row already stored; the NOVO EMITENTE typed in the
    // window is dropped.
    EXPECT_EQ(w->codigo_fornecedor, codigo);
    EXPECT_EQ(w->Text1[1]->text(), QStringLiteral("DA OUTRA"));
    EXPECT_EQ(w->nota().linhasItens(), nfe_.itens.size());
}

TEST_F(NfentrautoTest, TheListAndDownloadRoadsRefuseAPostedKeyToo) {
    fornecedorDaAmostra(31);
    MonitorStandin monitor(pasta_, caixa_);
    ASSERT_TRUE(monitor.iniciou());
    NFENTRAUTO* w = janela();
    // Two ways to read a file without the dialog of Command21: through the members
    // caminho_xml_escolhido and nota_da_lista_dfe, set before Pegar_xml, and by handing the path
    // to lerNotaBaixada.
    const std::function<void()> estradas[] = {
        [&] {
            w->caminho_xml_escolhido = amostra_;
            w->nota_da_lista_dfe = true;
            w->Pegar_xml();
        },
        [&] { w->lerNotaBaixada(amostra_); },
    };
    for (const auto& ler : estradas) {
        dialogos().clear();
        // Each round ends with the key posted, so the table is emptied first; otherwise the second
        // road would already be refused at its first reading.
        db().exec(QStringLiteral("DELETE FROM XML_ENTRADA"));
        ler();
        EXPECT_TRUE(dialogos().messages.isEmpty()) << dialogos().texts().join('|').toStdString();
        EXPECT_EQ(w->nota().linhasItens(), nfe_.itens.size());
        EXPECT_EQ(w->nome_xml_arquivo, kAmostra);
        db().exec(QStringLiteral("INSERT INTO XML_ENTRADA (XML_ENTRADA) VALUES (?)"), {nfe_.chNFe});
        ler();
        EXPECT_EQ(
            dialogos().texts(),
            QStringList{QStringLiteral("Já existe uma entrada com a chave da NFe selecionada.")});
        EXPECT_EQ(w->nota().linhasItens(), 0);
    }
    // The first road sets the flag at each call and no line here takes it back: the reading has to
    // clear it.
    EXPECT_FALSE(w->nota_da_lista_dfe);
}

TEST_F(NfentrautoTest, ASilentMonitorEndsAtTheTimeLimit) {
    // No MonitorStandin runs here, so nobody answers and the wait runs out.
    NFENTRAUTO* w = janela();
    // espera is a copy: its other settings keep their values, and the 300 ms count only once
    // setEsperaMonitor has handed it back.
    EsperaMonitor espera = w->esperaMonitor();
    espera.limite = std::chrono::milliseconds(300);
    w->setEsperaMonitor(espera);
    dialogos().file(amostra_);
    w->Command21->click();
    EXPECT_EQ(dialogos().texts(), QStringList{monitor_nfe::mensagemSemResposta(espera.limite)});
    EXPECT_EQ(w->nota().linhasItens(), 0);

    // A cancelled dialog says so.
    dialogos().clear();
    dialogos().file(QString());
    w->Command21->click();
    EXPECT_EQ(dialogos().texts(), QStringList{QStringLiteral("Você desistiu de localizar a NFE.")});
}

TEST_F(NfentrautoTest, CodeLookUpMarksTheCellAndKeepsTheSupplierLinks) {
    // The product is stored as twelve digits with the check digit in a column of its own. For
    // 789100000001 the weighted sum is 16 + 3 x 10 = 46, so the digit is 4 and the full code
    // 7891000000014.
    db().exec(QStringLiteral("INSERT INTO PRODUTOS (COD_PRODUTO, DIGITO, DESCRICAO, UNIDADE, "
                             "PRECOVENDA) VALUES ('789100000001', ?, 'ARROZ', 'KG', 50000)"),
              {digito_ean13(QStringLiteral("789100000001"))});
    const QString bom = QStringLiteral("789100000001") + digito_ean13("789100000001");
    // One more than the right digit, modulo 10 to stay a single digit: 5 here, so the code cannot
    // pass the check.
    const QString errado = QStringLiteral("789100000001") +
                           QString::number((digito_ean13("789100000001").toInt() + 1) % 10);
    // The supplier link points at the very code that the look-up is going to refuse; the count at
    // the end shows that the refusal does not delete it.
    db().exec(QStringLiteral("INSERT INTO CODIGODOFORNECEDOR (CODIGO, CODIGOESPECIAL, "
                             "COD_PRODUTO) VALUES (1, 'X', ?)"),
              {errado});
    NFENTRAUTO* w = janela();
    const struct {
        QString digitado;
        QString coluna1;
        QColor cor;
        QString descricao;
    } casos[] = {
        {bom, bom, NotaTrabalho::kAmarelo, QStringLiteral("ARROZ")},
        {QStringLiteral("789100000001"), bom, NotaTrabalho::kAmarelo, QStringLiteral("ARROZ")},
        {errado, QString(), NotaTrabalho::kVermelho, QString()},
        {QStringLiteral("0"), QString(), NotaTrabalho::kVermelho, QString()},
        {QStringLiteral("55"), QStringLiteral("0000000000055"), NotaTrabalho::kAmarelo, QString()},
    };
    // Twelve digits get their check digit and find the product. A wrong digit or a plain 0 blanks
    // the cell and turns it red. 55 is filled up with zeros to thirteen digits, whose last 5 is
    // the right check digit (3 x 5 = 15), and turns yellow without a description, as no product
    // has that code.
    for (const auto& k : casos) {
        w->LIMPAR();
        const int linha = w->nota().adicionarItem();
        w->grid1->setText(linha, c::Codigo, k.digitado);
        w->Procura_item(linha);
        EXPECT_EQ(w->grid1->text(linha, c::Codigo), k.coluna1) << k.digitado.toStdString();
        EXPECT_EQ(w->grid1->backColor(linha, c::Codigo), k.cor) << k.digitado.toStdString();
        EXPECT_EQ(w->grid1->text(linha, c::Descricao), k.descricao) << k.digitado.toStdString();
    }
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM CODIGODOFORNECEDOR")), 1);
}

TEST_F(NfentrautoTest, AnUnknownCnpjOpensTheSupplierRegisterAndClearsTheWindow) {
    NFENTRAUTO* w = janela();
    // Only an operator who may write the registers saves a supplier.
    app().state.nivel_operador = 1;
    w->Text1[0]->setText(QStringLiteral("11.222.333/0001-81"));
    // pesqfor does not return until the supplier register is done, so the operator's part is
    // queued first and runs in the event loop of that window. Queued after the call it would come
    // too late.
    QTimer::singleShot(0, [this] {
        auto* r = qobject_cast<cfornec*>(app().windows().loaded(QStringLiteral("cfornec")));
        ASSERT_NE(r, nullptr);
        EXPECT_TRUE(r->Text1[12]->isReadOnly());
        EXPECT_EQ(r->Text1[12]->text(), QStringLiteral("11.222.333/0001-81"));
        r->Text1[1]->setText(QStringLiteral("GAMA LTDA"));
        r->Text1[2]->setText(QStringLiteral("GAMA"));
        // "&Gravar" is enabled as the operator enters the next box.
        r->entrarCaixa(3);
        r->Command1[0]->click();
    });
    w->pesqfor();
    EXPECT_EQ(app().state.modo_fornecedor_nota, 12);
    // The window does not take over the new supplier; it is cleared and the operator types the
    // CNPJ again.
    EXPECT_TRUE(w->Text1[0]->text().isEmpty());
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT FANTASIA FROM FORNECEDORES WHERE CGC = ?"),
                          {QStringLiteral("11.222.333/0001-81")})
                  .toString(),
              QStringLiteral("GAMA"));
    // Typed again, the CNPJ now finds it, also without its punctuation.
    w->Text1[0]->setText(QStringLiteral("11222333000181"));
    w->pesqfor();
    EXPECT_EQ(w->Text1[1]->text(), QStringLiteral("GAMA"));
    EXPECT_EQ(w->Combo1->count(), 2);
    EXPECT_EQ(leitura_nfe::codigoDaLinha(w->Combo1->currentText()), w->codigo_fornecedor);
}

} // namespace
} // namespace kv::test
