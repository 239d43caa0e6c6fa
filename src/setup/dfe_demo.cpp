/*
 * Gives a demo store incoming NF-e documents to work with. criarDfeDemo prepares the monitor
 * folder, opens the three databases, makes sure the store has a CNPJ and builds the invoices in
 * memory from the first suppliers and their products. The supplier code links are committed to
 * MERCADO before any file is written. Each invoice then goes through xmlNfe into the inbox, is
 * read back with lerResumoNfe, and the summary found there is recorded in the DF-e database. The
 * access key made by chaveNfe ties it all together: it names the file, identifies the invoice and
 * supplies several of its fields.
 */
#include "setup/dfe_demo.h"

#include "invoices/dfe.h"
#include "invoices/monitor_nfe.h"
#include "invoices/registros_nota.h"
#include "platform/db.h"
#include "platform/files.h"
#include "startup/utilities.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QXmlStreamWriter>

namespace kv {

namespace {

// Fields carry the names of the NF-e tags they are written to. The amounts are not kept here,
// since xmlNfe works them out from qCom and vUnCom.
struct ItemDemo {
    QString cProd, cEAN, xProd, NCM, uCom;
    double qCom = 0;
    Money vUnCom;
};

// Filled in two passes by criarDfeDemo: the supplier's fields while the suppliers are read, then
// number, date, key and items.
struct NotaDemo {
    QString chave, nNF, dhEmi;
    QString cnpjEmitente, xNome, xFant;
    QList<ItemDemo> itens;
};

QString decimal(Money m) {
    return m.toString(2);
}

void elemento(QXmlStreamWriter& x, const char* nome, const QString& texto) {
    x.writeTextElement(QLatin1String(nome), texto);
}

// The PIS or COFINS group of an item taxed at a rate (CST 01).
void contribuicao(QXmlStreamWriter& x, const char* nome, const QString& aliquota,
                  const QString& base, const QString& valor) {
    // The tag names are built from the group's name: PIS gives PISAliq, pPIS and vPIS. The amounts
    // arrive as finished text, so they are the same rounded values that enter the totals.
    const QString n = QString::fromLatin1(nome);
    x.writeStartElement(n);
    x.writeStartElement(n + QStringLiteral("Aliq"));
    elemento(x, "CST", QStringLiteral("01"));
    elemento(x, "vBC", base);
    x.writeTextElement(QStringLiteral("p") + n, aliquota);
    x.writeTextElement(QStringLiteral("v") + n, valor);
    x.writeEndElement();
    x.writeEndElement();
}

// An NF-e 4.00 as the tax authority hands it back: the invoice with its authorisation.
QByteArray xmlNfe(const NotaDemo& n, const QString& cnpjLoja, const QString& nomeLoja) {
    // The writer only moves forward, so elements must be written in the order the NF-e layout
    // fixes, and each start needs its matching end.
    QByteArray bytes;
    QXmlStreamWriter x(&bytes);
    const QString ns = QStringLiteral("http://www.portalfiscal.inf.br/nfe");
    x.writeStartDocument();
    x.writeStartElement(QStringLiteral("nfeProc"));
    // Declared on the root only; the elements inside inherit it.
    x.writeDefaultNamespace(ns);
    x.writeAttribute(QStringLiteral("versao"), QStringLiteral("4.00"));
    x.writeStartElement(QStringLiteral("NFe"));
    x.writeStartElement(QStringLiteral("infNFe"));
    x.writeAttribute(QStringLiteral("Id"), QStringLiteral("NFe") + n.chave);
    x.writeAttribute(QStringLiteral("versao"), QStringLiteral("4.00"));

    x.writeStartElement(QStringLiteral("ide"));
    elemento(x, "cUF", n.chave.left(2));
    // Positions follow the layout in chaveNfe: the eight-digit code starts at 35 and the check
    // digit is last. This holds only while the issuer's CNPJ has 14 digits.
    elemento(x, "cNF", n.chave.mid(35, 8));
    elemento(x, "natOp", QStringLiteral("VENDA DE MERCADORIA"));
    elemento(x, "mod", QStringLiteral("55"));
    elemento(x, "serie", QStringLiteral("1"));
    elemento(x, "nNF", n.nNF);
    elemento(x, "dhEmi", n.dhEmi);
    elemento(x, "tpNF", QStringLiteral("1"));
    elemento(x, "idDest", QStringLiteral("1"));
    elemento(x, "cMunFG", QStringLiteral("3550308"));
    elemento(x, "tpImp", QStringLiteral("1"));
    elemento(x, "tpEmis", QStringLiteral("1"));
    elemento(x, "cDV", n.chave.right(1));
    // Value 2 marks the test environment. The authorisation block below repeats it, and the two
    // must agree.
    elemento(x, "tpAmb", QStringLiteral("2"));
    elemento(x, "finNFe", QStringLiteral("1"));
    elemento(x, "indFinal", QStringLiteral("0"));
    elemento(x, "indPres", QStringLiteral("9"));
    elemento(x, "procEmi", QStringLiteral("0"));
    elemento(x, "verProc", QStringLiteral("KAVRON DEMO"));
    x.writeEndElement();

    x.writeStartElement(QStringLiteral("emit"));
    elemento(x, "CNPJ", n.cnpjEmitente);
    elemento(x, "xNome", n.xNome);
    elemento(x, "xFant", n.xFant);
    x.writeStartElement(QStringLiteral("enderEmit"));
    elemento(x, "xLgr", QStringLiteral("Rua São João"));
    elemento(x, "nro", n.nNF.right(3));
    elemento(x, "xBairro", QStringLiteral("Centro"));
    elemento(x, "cMun", QStringLiteral("3550308"));
    elemento(x, "xMun", QStringLiteral("São Paulo"));
    elemento(x, "UF", QStringLiteral("SP"));
    elemento(x, "CEP", QStringLiteral("01010000"));
    elemento(x, "cPais", QStringLiteral("1058"));
    elemento(x, "xPais", QStringLiteral("BRASIL"));
    elemento(x, "fone", QStringLiteral("1132004100"));
    x.writeEndElement();
    elemento(x, "IE", QStringLiteral("1100") + n.cnpjEmitente.left(8));
    elemento(x, "CRT", QStringLiteral("3"));
    x.writeEndElement();

    x.writeStartElement(QStringLiteral("dest"));
    elemento(x, "CNPJ", cnpjLoja);
    elemento(x, "xNome", nomeLoja);
    elemento(x, "indIEDest", QStringLiteral("9"));
    x.writeEndElement();

    // The totals add up amounts already rounded per item, so they match the sum of the printed
    // lines to the cent.
    Money totalProdutos, totalIcms, totalPis, totalCofins;
    int nItem = 0;
    for (const ItemDemo& i : n.itens) {
        // Taxes are worked out on the rounded product value. For example, 3 at 12.90 give 38.70,
        // with ICMS 6.97, PIS 0.64 and COFINS 2.94.
        const Money vProd = i.vUnCom.times(i.qCom).rounded(2);
        const Money vIcms = vProd.percent(18.0).rounded(2);
        const Money vPis = vProd.percent(1.65).rounded(2);
        const Money vCofins = vProd.percent(7.6).rounded(2);
        totalProdutos += vProd;
        totalIcms += vIcms;
        totalPis += vPis;
        totalCofins += vCofins;
        x.writeStartElement(QStringLiteral("det"));
        x.writeAttribute(QStringLiteral("nItem"), QString::number(++nItem));
        x.writeStartElement(QStringLiteral("prod"));
        elemento(x, "cProd", i.cProd);
        elemento(x, "cEAN", i.cEAN);
        elemento(x, "xProd", i.xProd);
        elemento(x, "NCM", i.NCM);
        elemento(x, "CFOP", QStringLiteral("5102"));
        elemento(x, "uCom", i.uCom);
        elemento(x, "qCom", QString::number(i.qCom, 'f', 4));
        elemento(x, "vUnCom", i.vUnCom.toString(4));
        elemento(x, "vProd", decimal(vProd));
        // The taxable unit repeats the commercial one, so code, unit, quantity and price must be
        // the same in both groups.
        elemento(x, "cEANTrib", i.cEAN);
        elemento(x, "uTrib", i.uCom);
        elemento(x, "qTrib", QString::number(i.qCom, 'f', 4));
        elemento(x, "vUnTrib", i.vUnCom.toString(4));
        elemento(x, "indTot", QStringLiteral("1"));
        x.writeEndElement();
        x.writeStartElement(QStringLiteral("imposto"));
        x.writeStartElement(QStringLiteral("ICMS"));
        x.writeStartElement(QStringLiteral("ICMS00"));
        elemento(x, "orig", QStringLiteral("0"));
        elemento(x, "CST", QStringLiteral("00"));
        elemento(x, "modBC", QStringLiteral("3"));
        elemento(x, "vBC", decimal(vProd));
        // The printed rates are separate texts from the percentages used in the calculation above
        // (18, 1.65 and 7.6); change both together.
        elemento(x, "pICMS", QStringLiteral("18.00"));
        elemento(x, "vICMS", decimal(vIcms));
        x.writeEndElement();
        x.writeEndElement();
        contribuicao(x, "PIS", QStringLiteral("1.65"), decimal(vProd), decimal(vPis));
        contribuicao(x, "COFINS", QStringLiteral("7.60"), decimal(vProd), decimal(vCofins));
        x.writeEndElement();
        x.writeEndElement();
    }

    const QString zero = QStringLiteral("0.00");
    x.writeStartElement(QStringLiteral("total"));
    x.writeStartElement(QStringLiteral("ICMSTot"));
    elemento(x, "vBC", decimal(totalProdutos));
    elemento(x, "vICMS", decimal(totalIcms));
    // The zero amounts come in two groups because vProd has its fixed place between them.
    for (const char* nome : {"vICMSDeson", "vFCP", "vBCST", "vST", "vFCPST", "vFCPSTRet"})
        elemento(x, nome, zero);
    elemento(x, "vProd", decimal(totalProdutos));
    for (const char* nome : {"vFrete", "vSeg", "vDesc", "vII", "vIPI", "vIPIDevol"})
        elemento(x, nome, zero);
    elemento(x, "vPIS", decimal(totalPis));
    elemento(x, "vCOFINS", decimal(totalCofins));
    elemento(x, "vOutro", zero);
    // The invoice total equals the products: freight, discount and the other extras are zero, and
    // ICMS, PIS and COFINS are not added on top. The payment below must carry the same value.
    elemento(x, "vNF", decimal(totalProdutos));
    x.writeEndElement();
    x.writeEndElement();
    x.writeStartElement(QStringLiteral("transp"));
    elemento(x, "modFrete", QStringLiteral("9"));
    x.writeEndElement();
    x.writeStartElement(QStringLiteral("pag"));
    x.writeStartElement(QStringLiteral("detPag"));
    elemento(x, "tPag", QStringLiteral("15"));
    elemento(x, "vPag", decimal(totalProdutos));
    x.writeEndElement();
    x.writeEndElement();
    x.writeEndElement(); // infNFe
    x.writeEndElement(); // NFe

    // The authorisation stands beside NFe, not inside it, and refers to the invoice by its key.
    x.writeStartElement(QStringLiteral("protNFe"));
    x.writeAttribute(QStringLiteral("versao"), QStringLiteral("4.00"));
    x.writeStartElement(QStringLiteral("infProt"));
    elemento(x, "tpAmb", QStringLiteral("2"));
    elemento(x, "verAplic", QStringLiteral("KAVRON DEMO"));
    elemento(x, "chNFe", n.chave);
    elemento(x, "dhRecbto", n.dhEmi);
    // The prefix and twelve digits of the key make 15 digits: the invoice number, the emission
    // type and the start of the code. Number 4101 gives 135000004101132.
    elemento(x, "nProt", QStringLiteral("135") + n.chave.mid(25, 12));
    elemento(x, "cStat", QStringLiteral("100"));
    elemento(x, "xMotivo", QStringLiteral("Autorizado o uso da NF-e"));
    x.writeEndElement();
    x.writeEndElement();
    x.writeEndElement(); // nfeProc
    x.writeEndDocument();
    return bytes;
}

// Builds the 44-digit access key: state 35, year and month, CNPJ (14 digits expected, without
// punctuation), model 55 with series 001, number in nine digits, emission type 1, an eight-digit
// code and the check digit. The code is derived from the number, so the same input always gives
// the same key: 4101 * 7919 = 32475819. The product is computed as int, so numero must not exceed
// 271181.
QString chaveNfe(const QDate& emissao, const QString& cnpjEmitente, int numero) {
    const QString chave43 =
        QStringLiteral("35") + emissao.toString(QStringLiteral("yyMM")) + cnpjEmitente +
        QStringLiteral("55001") + QStringLiteral("%1").arg(numero, 9, 10, QLatin1Char('0')) +
        QStringLiteral("1") +
        QStringLiteral("%1").arg(numero * 7919 % 100000000, 8, 10, QLatin1Char('0'));
    return chave43 + digitoModulo11(chave43);
}

// QSaveFile writes to a temporary file and puts it in place only on commit. After a failed or
// short write commit is skipped, and a file already at that path stays as it was.
bool gravarArquivo(const QString& caminho, const QByteArray& bytes) {
    QSaveFile arquivo(caminho);
    return arquivo.open(QIODevice::WriteOnly) && arquivo.write(bytes) == bytes.size() &&
           arquivo.commit();
}

} // namespace

// The folder and its path file are made before the databases are opened, and a later failure does
// not undo them.
bool criarDfeDemo(const Paths& paths, const QDate& hoje, QString* erro) {
    // Returns false so that each failure can leave with a single return; erro may be null.
    auto falha = [&](const QString& motivo) {
        if (erro) *erro = motivo;
        return false;
    };
    const QString pastaMonitor =
        QDir(paths.programFolder()).filePath(QStringLiteral("ACBrMonitor"));
    const QString caixa = QDir(pastaMonitor).filePath(QStringLiteral("Caixa"));
    // Creates the monitor folder along with the inbox, and succeeds when both already exist.
    if (!QDir().mkpath(caixa))
        return falha(QStringLiteral("Não foi possível criar a pasta %1.")
                         .arg(QDir::toNativeSeparators(caixa)));
    if (!monitor_nfe::gravarPastaAcbr(paths, QDir::toNativeSeparators(pastaMonitor)))
        return falha(QStringLiteral("Não foi possível gravar %1.")
                         .arg(paths.resolve(monitor_nfe::kArquivoPasta)));

    // Opening a database reports failure by its return value, while a failing statement throws
    // DbError, so both ways have to end in falha.
    try {
        Database mercado, cfg, dfe;
        for (auto [db, arquivo] :
             {std::pair{&mercado, "MERCADO.mdb"}, std::pair{&cfg, "CFGTVL20.MDB"}}) {
            if (!db->openShared(paths.data(QString::fromLatin1(arquivo))))
                return falha(db->lastError());
        }
        QString motivo;
        if (!abrirDfe(dfe, paths, &motivo)) return falha(motivo);

        QString cnpjLoja = somenteDigitos(itemConfiguracao3(cfg));
        // A CNPJ already configured is kept. Otherwise the demo one goes into the third row by ID
        // with its punctuation, while the XML uses the digits alone. With fewer than three rows
        // the update changes nothing, but the invoices still use the demo CNPJ.
        if (cnpjLoja.isEmpty()) {
            cfg.exec(QStringLiteral("UPDATE CONFIGURACAO SET VALOR = ? WHERE ID = (SELECT ID FROM "
                                    "CONFIGURACAO ORDER BY ID LIMIT 1 OFFSET 2)"),
                     {QString::fromLatin1(kCnpjLojaDemo)});
            cnpjLoja = somenteDigitos(QString::fromLatin1(kCnpjLojaDemo));
        }
        QSqlQuery loja =
            cfg.query(QStringLiteral("SELECT * FROM CONFIGURACAO ORDER BY ID LIMIT 1"));
        const QString nomeLoja = proximaLinha(loja) ? loja.value(0).toString() : QString();

        // Three suppliers, each with a document of six items: two through the supplier's own
        // code linked to a product, two by the product's barcode, two the store does not sell.
        Transaction t(mercado);
        QSqlQuery fornecedores = mercado.query(QStringLiteral(
            "SELECT CODIGO, RAZAOSOC, FANTASIA, CGC FROM FORNECEDORES ORDER BY CODIGO LIMIT 3"));
        QList<NotaDemo> notas;
        // Runs parallel to notas: codigos.at(k) is the supplier code of notas[k], so both must be
        // filled together.
        QList<qint64> codigos;
        while (proximaLinha(fornecedores)) {
            NotaDemo n;
            codigos << fornecedores.value(0).toLongLong();
            n.xNome = fornecedores.value(1).toString();
            n.xFant = fornecedores.value(2).toString();
            n.cnpjEmitente = somenteDigitos(fornecedores.value(3).toString());
            notas << n;
        }
        for (int k = 0; k < notas.size(); ++k) {
            NotaDemo& n = notas[k];
            // Gives numbers 4101, 4138 and 4175, issued one, three and five days ago at 08:10,
            // 08:21 and 08:32.
            const int numero = 4101 + 37 * k;
            const QDate emissao = hoje.addDays(-1 - 2 * k);
            n.nNF = QString::number(numero);
            n.dhEmi =
                emissao.toString(Qt::ISODate) + QStringLiteral("T08:%1:00-03:00").arg(10 + k * 11);
            n.chave = chaveNfe(emissao, n.cnpjEmitente, numero);
            // Products refer to their supplier by trade name, hence xFant and not the code. A
            // supplier with fewer than four such products simply gets a shorter invoice.
            QSqlQuery produtos = mercado.query(
                QStringLiteral("SELECT COD_PRODUTO, DIGITO, DESCRICAO, PRECOCOMPRA, NCM FROM "
                               "PRODUTOS WHERE FORNECEDOR = ? AND UNIDADE = 'UN' ORDER BY "
                               "COD_PRODUTO LIMIT 4"),
                {n.xFant});
            int i = 0;
            while (proximaLinha(produtos)) {
                ItemDemo item;
                const QString codigo = produtos.value(0).toString();
                const QString digito = produtos.value(1).toString();
                item.xProd = produtos.value(2).toString();
                item.vUnCom = Money::fromDb(produtos.value(3));
                item.NCM = produtos.value(4).toString();
                item.uCom = QStringLiteral("CX");
                item.qCom = 2 + i;
                // The first two items carry no barcode, so only the supplier's code, such as 7-700
                // for supplier 7, leads to the product.
                if (i < 2) {
                    item.cProd = QStringLiteral("%1-%2").arg(codigos.at(k)).arg(700 + i);
                    item.cEAN = QStringLiteral("SEM GTIN");
                    // Deleting first keeps a second run from doubling the link. Both statements
                    // use the cleaned code as key, while the XML keeps the code with its hyphen.
                    mercado.exec(QStringLiteral("DELETE FROM CODIGODOFORNECEDOR WHERE CODIGO = ? "
                                                "AND CODIGOESPECIAL = ?"),
                                 {codigos.at(k), codigoDoFornecedorLimpo(item.cProd)});
                    mercado.exec(QStringLiteral("INSERT INTO CODIGODOFORNECEDOR (CODIGO, "
                                                "CODIGOESPECIAL, COD_PRODUTO, DESCRICAO) VALUES "
                                                "(?, ?, ?, ?)"),
                                 {codigos.at(k), codigoDoFornecedorLimpo(item.cProd),
                                  produtoDoFornecedor(codigo, digito), item.xProd});
                } else {
                    // Here the supplier's code (902 or 903) is linked to nothing; the product is
                    // found by its own code and check digit, sent as the barcode.
                    item.cProd = QStringLiteral("%1").arg(900 + i);
                    item.cEAN = codigo + digito;
                }
                n.itens << item;
                ++i;
            }
            const char* const novos[][3] = {
                {"LANCAMENTO BISCOITO AMANTEIGADO 12X200G", "19053100", "1290"},
                {"NOVIDADE CHA GELADO LIMAO 6X1,5L", "22029900", "3150"},
            };
            for (int j = 0; j < 2; ++j) {
                ItemDemo item;
                // Codes differ between suppliers: N1 and N2, then N11 and N12, then N21 and N22.
                // No link is stored for them.
                item.cProd = QStringLiteral("N%1").arg(k * 10 + j + 1);
                item.cEAN = QStringLiteral("SEM GTIN");
                item.xProd = QString::fromLatin1(novos[j][0]);
                item.NCM = QString::fromLatin1(novos[j][1]);
                item.uCom = QStringLiteral("CX");
                item.qCom = 3 + j;
                // The table holds cents, and each further supplier charges 1.00 more: 12.90, 13.90
                // and 14.90 for the first product.
                item.vUnCom = Money::fromCents(QByteArray(novos[j][2]).toLongLong() + 100 * k);
                n.itens << item;
            }
        }
        // From here on a failure leaves the supplier links in place, as well as the files and
        // records of the invoices already handled.
        t.commit();

        for (const NotaDemo& n : notas) {
            const QString caminho = QDir(caixa).filePath(n.chave + QStringLiteral("-nfe.xml"));
            if (!gravarArquivo(caminho, xmlNfe(n, cnpjLoja, nomeLoja)))
                return falha(QStringLiteral("Não foi possível gravar %1.")
                                 .arg(QDir::toNativeSeparators(caminho)));
            // The record is taken from the file just written and not from the NotaDemo, so it
            // matches what a reader of the inbox sees.
            const std::optional<ResumoNfe> resumo = lerResumoNfe(caminho);
            if (!resumo) return falha(QStringLiteral("%1 não é uma NF-e.").arg(caminho));
            adicionarDocumentoDfe(dfe, resumo->documento);
        }
    } catch (const DbError& e) {
        return falha(QStringLiteral("Ocorreu o erro: ") + e.message());
    }
    return true;
}

} // namespace kv
