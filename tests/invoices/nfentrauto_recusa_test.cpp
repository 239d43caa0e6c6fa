// NF-e files the XML entry window refuses whole, read as the operator reads them ("Localizar
// XML" and the monitor), and the description that tries to forge the monitor's answer.

#include "invoices/NFENTRAUTO.h"
#include "invoices/leitura_nfe.h"
#include "invoices/monitor_nfe.h"
#include "invoices/nfe_teste.h"
#include "invoices/nfentrauto_fixture.h"
#include "invoices/nota_trabalho.h"
#include "platform/files.h"
#include "platform/grid.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QXmlStreamWriter>
#include <gtest/gtest.h>

namespace kv::test {
namespace {

namespace c = col_nota;

// The maker's CNPJ, shared by three places that must agree: the emit block of the XML, the
// fourteen digits inside chave(), and the CGC written to FORNECEDORES before a file is read.
const QString kCnpjRecusa = QStringLiteral("12345678000195");

// Values are kept as text so that a case can write something no number type would hold, such as
// "12,50" or "A". The defaults agree with each other: 2.0000 x 5.00 = 10.00, so a case that
// changes one field has that field as its bad value.
struct ItemXmlRecusa {
    QString nItem; // empty: its place
    QString xProd = QStringLiteral("ARROZ 5KG");
    QString qCom = QStringLiteral("2.0000");
    QString vUnCom = QStringLiteral("5.00");
    QString vProd = QStringLiteral("10.00");
};

// A small NF-e 4.00 with the items given; the totals are the items' sum unless `vNF` says.
QByteArray xmlRecusa(const QString& chave, const QList<ItemXmlRecusa>& itens,
                     const QString& dhEmi = QStringLiteral("2026-03-10T09:30:00-03:00"),
                     const QString& vNF = {}) {
    QByteArray xml;
    QXmlStreamWriter w(&xml);
    w.writeStartDocument();
    w.writeStartElement(QStringLiteral("nfeProc"));
    w.writeStartElement(QStringLiteral("NFe"));
    w.writeStartElement(QStringLiteral("infNFe"));
    w.writeAttribute(QStringLiteral("Id"), QStringLiteral("NFe") + chave);
    w.writeStartElement(QStringLiteral("ide"));
    w.writeTextElement(QStringLiteral("serie"), QStringLiteral("1"));
    w.writeTextElement(QStringLiteral("nNF"), QStringLiteral("4321"));
    w.writeTextElement(QStringLiteral("dhEmi"), dhEmi);
    w.writeEndElement();
    w.writeStartElement(QStringLiteral("emit"));
    w.writeTextElement(QStringLiteral("CNPJ"), kCnpjRecusa);
    w.writeTextElement(QStringLiteral("xNome"), QStringLiteral("DISTRIBUIDORA RECUSA LTDA"));
    w.writeEndElement();
    w.writeStartElement(QStringLiteral("dest"));
    w.writeTextElement(QStringLiteral("CNPJ"), QStringLiteral("98765432000198"));
    w.writeEndElement();
    double soma = 0;
    for (qsizetype i = 0; i < itens.size(); ++i) {
        const ItemXmlRecusa& it = itens.at(i);
        w.writeStartElement(QStringLiteral("det"));
        w.writeAttribute(QStringLiteral("nItem"),
                         it.nItem.isEmpty() ? QString::number(i + 1) : it.nItem);
        w.writeStartElement(QStringLiteral("prod"));
        w.writeTextElement(QStringLiteral("cProd"), QStringLiteral("R%1").arg(i + 1));
        w.writeTextElement(QStringLiteral("cEAN"), QStringLiteral("SEM GTIN"));
        w.writeTextElement(QStringLiteral("xProd"), it.xProd);
        w.writeTextElement(QStringLiteral("NCM"), QStringLiteral("10063021"));
        w.writeTextElement(QStringLiteral("CFOP"), QStringLiteral("5102"));
        w.writeTextElement(QStringLiteral("uCom"), QStringLiteral("UN"));
        w.writeTextElement(QStringLiteral("qCom"), it.qCom);
        w.writeTextElement(QStringLiteral("vUnCom"), it.vUnCom);
        w.writeTextElement(QStringLiteral("vProd"), it.vProd);
        // The taxed quantity repeats qCom, so a negative or otherwise odd quantity appears in both
        // elements.
        w.writeTextElement(QStringLiteral("qTrib"), it.qCom);
        w.writeEndElement();
        w.writeEndElement();
        soma += it.vProd.toDouble();
    }
    // One text fills both vProd and vNF of the totals. Passing `vNF` lets an item be out of range
    // while the totals stay in range, or the reverse.
    const QString total = vNF.isEmpty() ? QString::number(soma, 'f', 2) : vNF;
    w.writeStartElement(QStringLiteral("total"));
    w.writeStartElement(QStringLiteral("ICMSTot"));
    w.writeTextElement(QStringLiteral("vProd"), total);
    w.writeTextElement(QStringLiteral("vNF"), total);
    w.writeEndElement();
    w.writeEndElement();
    w.writeEndElement(); // infNFe
    w.writeEndElement(); // NFe
    w.writeStartElement(QStringLiteral("protNFe"));
    w.writeStartElement(QStringLiteral("infProt"));
    w.writeTextElement(QStringLiteral("chNFe"), chave);
    // Closes the elements still open here: infProt, protNFe and nfeProc.
    w.writeEndDocument();
    return xml;
}

// The same item repeated, made at once: a file of a hundred thousand items.
QByteArray xmlRepetido(const QString& chave, int quantos) {
    const QByteArray um = xmlRecusa(chave, {ItemXmlRecusa{}});
    const qsizetype inicio = um.indexOf("<det ");
    // The 6 is the length of "</det>", so the slice from `inicio` to `fim` is one whole element
    // and the copies join without breaking the XML.
    const qsizetype fim = um.indexOf("</det>") + 6;
    return um.left(inicio) + um.mid(inicio, fim - inicio).repeated(quantos) + um.mid(fim);
}

// Names run from 1 while the list runs from 0: itens[1] is "PRODUTO 2" and is called item 2 in the
// messages and in the grid. Quantities and values stay at the defaults, so three items add up to
// 30.00.
QList<ItemXmlRecusa> itensRecusa(int quantos) {
    QList<ItemXmlRecusa> itens(quantos);
    for (int i = 0; i < quantos; ++i)
        itens[i].xProd = QStringLiteral("PRODUTO %1").arg(i + 1);
    return itens;
}

// A monitor that answers any command in its folder with the bytes given, as a monitor that
// writes its values unchecked would: polled while the window waits.
class MonitorDeBytes {
public:
    // The timer's lambda holds `this`, so the object must stay where it was built; conferirRecusas
    // makes it in place with emplace. The timer fires only while events are being processed, and
    // destroying the object ends the answers.
    MonitorDeBytes(QString pasta, QByteArray resposta)
        : pasta_(std::move(pasta)), resposta_(std::move(resposta)) {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            // Removing the command is both the test for it and its consumption: the call fails
            // when there is no command, and a command that was found is gone before the answer is
            // written, so each one gets a single answer.
            if (!QFile::remove(pasta_ + QStringLiteral("/ENTNFE.TXT"))) return;
            QFile f(pasta_ + QStringLiteral("/SAINFE.TXT"));
            if (f.open(QIODevice::WriteOnly)) f.write(resposta_);
        });
        timer_.start(10);
    }

private:
    QString pasta_;
    QByteArray resposta_;
    QTimer timer_;
};

// Adds to the base fixture the files on disk, a snapshot of what a reading could change, and the
// loop that runs a table of refusals through the window's button.
class NfentrautoRecusaTest : public NfentrautoTest {
protected:
    // Writes the XML into caixa_ under the name "<key>-nfe.xml" and returns its path. The file is
    // closed when the function returns, so the bytes are on disk before the window is given the
    // path. It uses EXPECT because ASSERT cannot be used in a function that returns a value.
    QString arquivoXml(const QString& chave, const QByteArray& xml) {
        const QString caminho = caixa_ + QLatin1Char('/') + chave + QStringLiteral("-nfe.xml");
        QFile f(caminho);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(xml);
        return caminho;
    }
    // Gives a 44-digit key: 29 fixed digits, with the maker's CNPJ among them, then `n` padded
    // with zeros to 15. Different numbers therefore give different file names in the same folder.
    static QString chave(int n) {
        return QStringLiteral("35260312345678000195550010000%1").arg(n, 15, 10, QLatin1Char('0'));
    }
    QString devolucao() { return app().paths().resolve(monitor_nfe::kDevolucao); }
    // What a refused NF-e must leave as it was.
    QStringList estado(NFENTRAUTO* w) {
        QStringList e;
        for (const char* tabela : {"FORNECEDORES", "PRODUTOS", "XML_ENTRADA", "CODIGODOFORNECEDOR",
                                   "NFISCAL", "COPIANF"})
            e << QStringLiteral("%1=%2")
                     .arg(QLatin1String(tabela))
                     .arg(contar(
                         QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(tabela))));
        e << QStringLiteral("linhas=%1").arg(w->nota().linhasItens());
        for (QLineEdit* t : w->Text1)
            e << t->text();
        e << QStringLiteral("devolucao=%1").arg(QFileInfo::exists(devolucao()));
        e << QStringLiteral("baixadas=%1")
                 .arg(QFileInfo::exists(
                     app().paths().resolve(QStringLiteral("C:\\TVL\\NFES_BAIXADAS"))));
        return e;
    }

    struct CasoRecusa {
        const char* nome;
        QByteArray xml;      // read by the monitor stand-in
        QByteArray resposta; // or answered by a monitor that writes these bytes
        QString esperado;    // how the message starts; %1: the file
    };
    // Each file read with "Localizar XML" gives its one message and leaves everything as it was;
    // then a sound file of the same maker is read.
    void conferirRecusas(const QList<CasoRecusa>& casos) {
        fornecedorDaAmostra(31);
        // There is no WHERE, so every supplier row takes this CNPJ, and the maker of the test
        // files is one already registered.
        db().exec(QStringLiteral("UPDATE FORNECEDORES SET CGC = ?"), {kCnpjRecusa});
        const QString outra = monitor_nfe::pastaLocal(app().paths(), QStringLiteral("C:\\ACBR2"));
        QDir().mkpath(outra);
        MonitorStandin standin(pasta_, caixa_);
        ASSERT_TRUE(standin.iniciou());
        NFENTRAUTO* w = janela();
        EsperaMonitor espera = w->esperaMonitor();
        // Shorter waits than the window's own, since each case goes through a full exchange of
        // command and answer.
        espera.pausaLeitura = std::chrono::milliseconds(0);
        espera.estavel = std::chrono::milliseconds(20);
        w->setEsperaMonitor(espera);
        for (qsizetype i = 0; i < casos.size(); ++i) {
            const CasoRecusa& caso = casos.at(i);
            SCOPED_TRACE(caso.nome);
            // Names start at 100, apart from the key 20 used by the sound file below. The key
            // inside the XML is the one the case was built with and differs from the name; the
            // messages are matched on the file's path.
            const QString arquivo = arquivoXml(chave(100 + static_cast<int>(i)), caso.xml);
            std::optional<MonitorDeBytes> bytes;
            // Lives for one turn of the loop, so its timer is gone before the next case begins.
            if (!caso.resposta.isEmpty()) bytes.emplace(outra, caso.resposta);
            w->pasta_acbr =
                caso.resposta.isEmpty() ? QStringLiteral("C:\\ACBR") : QStringLiteral("C:\\ACBR2");
            dialogos().clear();
            // Taken afresh for each case and before the click, so a difference is blamed on the
            // case that made it.
            const QStringList antes = estado(w);
            QElapsedTimer relogio;
            relogio.start();
            // The path is handed over before the click because the click asks for the file and
            // runs the reading to its end.
            dialogos().file(arquivo);
            w->Command21->click();
            // Reading the 100,000 items whole took minutes; the bound leaves room for a busy
            // two-core machine.
            EXPECT_LT(relogio.elapsed(), 8000);
            // Exactly one message is asserted before first() is used: with an empty list that call
            // would be invalid, and a second message would mean the operator is told twice.
            ASSERT_EQ(dialogos().texts().size(), 1) << dialogos().texts().join('|').toStdString();
            EXPECT_TRUE(dialogos().texts().first().startsWith(caso.esperado.arg(arquivo)))
                << dialogos().texts().first().toStdString();
            EXPECT_EQ(estado(w), antes);
            QFile::remove(arquivo);
        }
        dialogos().clear();
        w->pasta_acbr = QStringLiteral("C:\\ACBR");
        dialogos().file(arquivoXml(chave(20), xmlRecusa(chave(20), itensRecusa(3))));
        w->Command21->click();
        EXPECT_TRUE(dialogos().messages.isEmpty()) << dialogos().texts().join('|').toStdString();
        EXPECT_EQ(w->nota().linhasItens(), 3);
        EXPECT_EQ(w->grid1->text(3, c::Descricao), QStringLiteral("PRODUTO 3"));
    }
};

TEST_F(NfentrautoRecusaTest, BadNfeFilesAreRefusedWholeWithTheFileNamed) {
    // Index 1 is item 2, the number expected in the message. The sound item before it shows that
    // the refusal covers the whole note and does not keep the items already read.
    QList<ItemXmlRecusa> negativo = itensRecusa(3);
    negativo[1].qCom = QStringLiteral("-5.0000");
    QList<ItemXmlRecusa> letra = itensRecusa(2);
    // The message calls this item 1, by its place, since its own number cannot be read.
    letra[0].nItem = QStringLiteral("A");
    QList<ItemXmlRecusa> enorme = itensRecusa(2);
    // Thirteen digits before the point, where the largest accepted value, 999999999999.99, has
    // twelve.
    enorme[1].vProd = QStringLiteral("9999999999999.99");
    QList<ItemXmlRecusa> virgula = itensRecusa(2);
    virgula[1].vProd = QStringLiteral("12,50");
    const QString fim = QStringLiteral(". A nota não foi lida.");
    // Two kinds of refusal meet here. Files over the item limit are refused by the monitor, so the
    // text opens with its answer and stops at "(linha ", before the line number; the rest name the
    // file and the item, date or totals at fault. In "valor além das colunas" the total is given
    // as 20.00, because the sum would also pass the limit; in "total além das colunas"
    // 1000000000000.00 is one cent over it.
    conferirRecusas({
        {"991 itens",
         xmlRepetido(chave(1), 991),
         {},
         QStringLiteral("O monitor de NF-e não leu o XML. Resposta do monitor:\nERRO: Arquivo "
                        "%1: A NF-e tem mais de 990 itens (linha ")},
        {"100.000 itens",
         xmlRepetido(chave(2), 100000),
         {},
         QStringLiteral("O monitor de NF-e não leu o XML. Resposta do monitor:\nERRO: Arquivo "
                        "%1: A NF-e tem mais de 990 itens (linha ")},
        {"quantidade negativa",
         xmlRecusa(chave(3), negativo),
         {},
         QStringLiteral("O arquivo %1, item 2: qCom \"-5.0000\" é negativo") + fim},
        {"31 de fevereiro",
         xmlRecusa(chave(4), itensRecusa(2), QStringLiteral("2026-02-31T10:00:00-03:00")),
         {},
         QStringLiteral("O arquivo %1: data de emissão \"31/02/2026\" inválida") + fim},
        // The invoice's decimals go with a point: read up to the comma, 12,50 would be 12.00.
        {"vírgula decimal",
         xmlRecusa(chave(8), virgula),
         {},
         QStringLiteral("O arquivo %1, item 2: vProd \"12,50\" não é um número") + fim},
        {"número do item com letra",
         xmlRecusa(chave(5), letra),
         {},
         QStringLiteral("O arquivo %1, item 1: número do item \"A\" inválido") + fim},
        {"valor além das colunas",
         xmlRecusa(chave(6), enorme, QStringLiteral("2026-03-10"), QStringLiteral("20.00")),
         {},
         QStringLiteral("O arquivo %1, item 2: vProd 9999999999999.99 passa do maior valor "
                        "aceito (999999999999.99)") +
             fim},
        {"total além das colunas",
         xmlRecusa(chave(7), itensRecusa(1), QStringLiteral("2026-03-10"),
                   QStringLiteral("1000000000000.00")),
         {},
         QStringLiteral("O arquivo %1, totais: vProd 1000000000000.00 passa do maior valor "
                        "aceito (999999999999.99)") +
             fim},
    });
}

// The answers of a monitor that writes its values unchecked.
TEST_F(NfentrautoRecusaTest, AnswersThatHideOrOverflowItemsAreRefusedWhole) {
    // A line break in a description: the forged item comes first and would hide the real one.
    const QByteArray xml = xmlRecusa(chave(1), itensRecusa(3));
    // Starts from the genuine answer for three sound items, so the injected lines are the only
    // thing wrong with it.
    QByteArray forjada = respostaLeitura(lerXmlNfe(xml, nullptr).value());
    // The injected header cuts item 1 in two: the lines that followed its xProd now belong to the
    // forged [Produto002], where qCom has already been given, and that repeat is what the message
    // names. The forged figures give 1000 x 0.01 = 10.00, the same as the real 2 x 5.00, so a
    // check on values alone would not notice them.
    forjada.replace("xProd=PRODUTO 1\r\n", "xProd=CAFE\r\n[Produto002]\r\nnItem=2\r\n"
                                           "xProd=FORJADO\r\nqCom=1000\r\nvUnCom=0.01\r\n");
    QByteArray longa = "OK: NF-e lida\r\n[Identificacao]\r\ndEmi=10/03/2026\r\n";
    // Runs to one item past the limit, 991 against 990. Each section is well formed and has its
    // own number, which leaves the count as the reason to refuse.
    for (int n = 1; n <= kMaximoItensNfe + 1; ++n)
        longa += "[" + secaoItem(QStringLiteral("Produto"), n).toLatin1() +
                 "]\r\nnItem=" + QByteArray::number(n) + "\r\nqCom=1\r\nvProd=1.00\r\n";
    const QString fim = QStringLiteral(". A nota não foi lida.");
    conferirRecusas({
        {"linhas forjadas", xml, forjada,
         QStringLiteral("O arquivo %1: a resposta do monitor repete qCom na seção [Produto002]") +
             fim},
        {"991 itens", xml, longa,
         QStringLiteral("O arquivo %1: a nota tem mais de 990 itens, o máximo de uma NF-e") + fim},
    });
}

// A description carrying line breaks and "key=value" lines is one value of the answer: the real
// items are read with the text intact but for the breaks, and the totals are the invoice's.
TEST_F(NfentrautoRecusaTest, ADescriptionCannotForgeTheMonitorsAnswer) {
    fornecedorDaAmostra(31);
    db().exec(QStringLiteral("UPDATE FORNECEDORES SET CGC = ?"), {kCnpjRecusa});
    QList<ItemXmlRecusa> itens = itensRecusa(3);
    // The text imitates a product section and a totals section. If its lines were taken as such,
    // item 2 would show a quantity of 1000 and the note a total of 0.01, the values the checks
    // below would catch.
    const QString forjada = QStringLiteral("CAFE\n[Produto002]\nnItem=2\nxProd=FORJADO\n"
                                           "qCom=1000\nvUnCom=0.01\n[Total]\nvNF=0.01");
    itens[0].xProd = forjada;
    // Quotes at both ends check that they are kept as part of the text and not stripped as
    // delimiters around the value.
    itens[2].xProd = QStringLiteral("\"BISCOITO\"");
    const QString arquivo = arquivoXml(chave(30), xmlRecusa(chave(30), itens));
    MonitorStandin standin(pasta_, caixa_);
    ASSERT_TRUE(standin.iniciou());
    NFENTRAUTO* w = janela();
    dialogos().file(arquivo);
    w->Command21->click();
    EXPECT_TRUE(dialogos().messages.isEmpty()) << dialogos().texts().join('|').toStdString();
    ASSERT_EQ(w->nota().linhasItens(), 3);
    // Each line break becomes one space and the rest is unchanged. The copy is needed because
    // replace() alters the string it is called on.
    EXPECT_EQ(w->grid1->text(1, c::Descricao), QString(forjada).replace(QLatin1Char('\n'), ' '));
    EXPECT_EQ(w->grid1->text(2, c::Descricao), QStringLiteral("PRODUTO 2"));
    // The real item's 2.0000, shown with three decimals, and not the 1000 from the description.
    EXPECT_EQ(w->grid1->text(2, c::Quantidade), QStringLiteral("2.000"));
    EXPECT_EQ(w->grid1->text(3, c::Descricao), QStringLiteral("\"BISCOITO\""));
    // Three items of 10.00 each; the forged vNF would have given 0.01.
    EXPECT_EQ(w->Text1[8]->text(), QStringLiteral("30.00"));
    // Row 4 comes after the three items and holds their total, so the grid's own sum is checked as
    // well as the field.
    EXPECT_EQ(w->grid1->text(4, c::VTotal), QStringLiteral("30.00"));
}

} // namespace
} // namespace kv::test
