#include "invoices/leitura_nfe.h"
#include "invoices/nota_trabalho.h"
#include "invoices/notas_fixture.h"
#include "platform/grid_model.h"
#include "startup/utilities.h"

#include <gtest/gtest.h>

namespace kv::test {
namespace {

namespace c = col_nota;
using namespace leitura_nfe;

class LeituraNfeTest : public NotasFixture {
protected:
    void produto(const QString& codigo, const QString& descricao, const QString& grupo = {},
                 qint64 promocaoAtiva = 0, Money promocao = {}) {
        db().exec(
            QStringLiteral("INSERT INTO PRODUTOS (COD_PRODUTO, DIGITO, DESCRICAO, GRUPO, UNIDADE, "
                           "ESTOQUEATUAL, PRECOCOMPRA, PRECOVENDA, PERCENTUALLUCRO, "
                           "SITUACAOTRIBUTARIA, PROMOCAOATIVA, PRECOPROMOCAO, CFOP, GENERO) "
                           "VALUES (?, ?, ?, ?, 'UN', 5, ?, ?, 30, '3', ?, ?, '5102', '00')"),
            {codigo, digito_ean13(codigo), descricao, grupo, Money::fromReais(2).toDb(),
             Money::fromReais(4).toDb(), promocaoAtiva, promocao.toDb()});
    }
    void vinculo(qint64 fornecedor, const QString& item, const QString& produto) {
        db().exec(QStringLiteral("INSERT INTO CODIGODOFORNECEDOR (CODIGO, CODIGOESPECIAL, "
                                 "COD_PRODUTO) VALUES (?, ?, ?)"),
                  {fornecedor, item, produto});
    }
    static ItemNfe item(const QString& cProd, const QString& cEAN, const QString& cEANTrib = {},
                        const QString& xProd = QStringLiteral("ITEM")) {
        ItemNfe i;
        i.nItem = QStringLiteral("1");
        i.cProd = cProd;
        i.cEAN = cEAN;
        i.cEANTrib = cEANTrib;
        i.xProd = xProd;
        i.uCom = QStringLiteral("CX");
        i.qCom = QStringLiteral("2.0000");
        i.qTrib = QStringLiteral("24.0000");
        i.vProd = QStringLiteral("48.00");
        i.vUnCom = QStringLiteral("24.00");
        i.CST = QStringLiteral("102");
        i.pICMS = QStringLiteral("18.00");
        return i;
    }
};

// Codes of the products below, with their check digits.
QString comDigitoLeitura(const QString& codigo) {
    return codigo + digito_ean13(codigo);
}

TEST_F(LeituraNfeTest, MatchesByLinkTextNumberAndBarcodes) {
    const QString a = QStringLiteral("789100000001"), b = QStringLiteral("789100000002"),
                  cc = QStringLiteral("000000000123"), d = QStringLiteral("789100000004");
    produto(a, QStringLiteral("ARROZ"));
    produto(b, QStringLiteral("FEIJAO"));
    produto(cc, QStringLiteral("OLEO"));
    produto(d, QStringLiteral("SAL"));
    // Links as posting stores them (the code as printed) and as older ones kept it.
    vinculo(7, QStringLiteral("00123-A"), comDigitoLeitura(a));
    vinculo(7, QStringLiteral("555"), comDigitoLeitura(b));
    vinculo(8, QStringLiteral("XYZ"), comDigitoLeitura(d));
    struct Caso {
        const char* nome;
        ItemNfe item;
        QString coluna1;
        bool cadastrado;
    } casos[] = {
        {"link by the code as printed", item("00123-A", "SEM GTIN"), comDigitoLeitura(a), true},
        {"link without separators", item("00123 A", "SEM GTIN"), comDigitoLeitura(a), true},
        {"all-digit link by its number", item("0.05-55", "SEM GTIN"), comDigitoLeitura(b), true},
        // A supplier's codes that differ by more than separators and leading zeros are distinct
        // items: the product linked to "555" is not the one of "555B" or "555C", whatever
        // their leading number.
        {"letters make another item", item("00555.B", "SEM GTIN"), QString(), false},
        {"another item, its barcode", item("555C", comDigitoLeitura(d)), comDigitoLeitura(d), true},
        {"another item, unknown barcode", item("555C", "7891999999991"), QString(), false},
        {"another item, zeros and letters", item("0555B", "SEM GTIN", comDigitoLeitura(cc)),
         comDigitoLeitura(cc), true},
        {"another supplier's link is not used", item("XYZ", "SEM GTIN"), QString(), false},
        {"cEAN", item("ZZ9", comDigitoLeitura(d)), comDigitoLeitura(d), true},
        {"SEM GTIN with cEANTrib", item("ZZ9", "sem gtin", comDigitoLeitura(cc)),
         comDigitoLeitura(cc), true},
        {"14-digit cEAN, no cEANTrib", item("ZZ9", "17891000000010", "SEM GTIN"), QString(), false},
        {"14-digit cEAN, cEANTrib", item("ZZ9", "17891000000010", comDigitoLeitura(a)),
         comDigitoLeitura(a), true},
        {"unknown cEAN, no cEANTrib", item("ZZ9", "7891999999991"), QString(), false},
        {"unknown cEAN, cEANTrib", item("ZZ9", "7891999999991", "7891999999984"),
         QStringLiteral("7891999999984"), false},
        {"no supplier code: cEAN", item(" -/ ", comDigitoLeitura(cc)), comDigitoLeitura(cc), true},
    };
    CasadorItens casador(db(), 7);
    for (const Caso& k : casos) {
        const Casamento m = casador.casar(k.item);
        EXPECT_EQ(m.coluna1, k.coluna1) << k.nome;
        EXPECT_EQ(m.cadastrado(), k.cadastrado) << k.nome;
    }
}

TEST_F(LeituraNfeTest, FillsRowsYellowForNewProductsAndListsThem) {
    const QString a = QStringLiteral("789100000001");
    db().exec(QStringLiteral("INSERT INTO GRUPOS (CODIGO, DESCRICAO) VALUES (1, 'BEBIDAS'), "
                             "(2, 'MERCEARIA')"));
    produto(a, QStringLiteral("REFRIGERANTE COLA"), QStringLiteral("BEBIDAS"), 1,
            Money::fromCents(399));
    NfeLida nfe;
    nfe.itens << item(QStringLiteral("1"), comDigitoLeitura(a), {}, QStringLiteral("REFRIG 6X2L"))
              << item(QStringLiteral("2"), QStringLiteral("17891000000010"), {},
                      QStringLiteral("AGUA 12X500ML"));
    GridModel celulas;
    NotaTrabalho nota(app(), celulas);
    OpcoesNota opcoes;
    const std::vector<int> novos = preencherItens(nota, db(), nfe, 7, opcoes);
    EXPECT_EQ(novos, std::vector<int>{2});
    ASSERT_EQ(nota.linhasItens(), 2);
    EXPECT_TRUE(nota.temTotais());
    // Registered: the product's own description, group list of its group, prices.
    EXPECT_EQ(celulas.text(1, c::Codigo), comDigitoLeitura(a));
    EXPECT_EQ(celulas.text(1, c::Descricao), QStringLiteral("REFRIGERANTE COLA"));
    EXPECT_EQ(celulas.comboItems(1, c::Grupo), QStringList{QStringLiteral("BEBIDAS")});
    EXPECT_EQ(celulas.text(1, c::UnEmbalagem), QStringLiteral("6.000"));
    EXPECT_EQ(celulas.text(1, c::QtTotal), QStringLiteral("12.000"));
    EXPECT_EQ(celulas.text(1, c::VUnitario), QStringLiteral("4.00"));
    EXPECT_EQ(celulas.text(1, c::VendaAtual), QStringLiteral("4.00"));
    EXPECT_EQ(celulas.text(1, c::VPromocao), QStringLiteral("3.99"));
    EXPECT_EQ(celulas.foreColor(1, c::VPromocao), NotaTrabalho::kVerdeTexto);
    EXPECT_EQ(celulas.text(1, c::Cst), QStringLiteral("00")); // the product's own
    EXPECT_NE(celulas.backColor(1, c::Descricao), NotaTrabalho::kAmarelo);
    // Not registered: the invoice's texts, every group offered, yellow.
    EXPECT_EQ(celulas.text(2, c::Codigo), QString());
    EXPECT_EQ(celulas.text(2, c::Descricao), QStringLiteral("AGUA 12X500ML"));
    EXPECT_EQ(celulas.comboItems(2, c::Grupo),
              (QStringList{" ", QStringLiteral("BEBIDAS"), QStringLiteral("MERCEARIA")}));
    EXPECT_EQ(celulas.text(2, c::UnEmbalagem), QStringLiteral("12.000"));
    EXPECT_EQ(celulas.text(2, c::Aliquota), QStringLiteral("18.00"));
    EXPECT_EQ(celulas.text(2, c::Cst), QStringLiteral("102"));
    EXPECT_EQ(celulas.backColor(2, c::Descricao), NotaTrabalho::kAmarelo);
    // The totals row carries the sum of the line values.
    EXPECT_EQ(celulas.text(3, c::VTotal), QStringLiteral("96.00"));
}

TEST(LeituraNfeRegras, ValueAndDiscountOptions) {
    ItemNfe i;
    i.vProd = QStringLiteral("100.00");
    i.vIPI = QStringLiteral("10.00");
    i.vICMSST = QStringLiteral("3.00");
    i.vFCPST = QStringLiteral("0.50");
    i.vDesc = QStringLiteral("5.00");
    i.vOutro = QStringLiteral("1.00");
    struct Caso {
        bool ipi, st, outros, compor;
        const char* valor;
        const char* desconto;
    } casos[] = {
        {false, false, false, false, "100.00", "0.00"},
        {true, false, false, false, "110.00", "0.00"},
        {false, true, false, false, "103.50", "0.00"},
        {false, false, true, false, "96.00", "4.00"},
        {false, false, false, true, "101.00", "0.00"},
        {true, true, true, true, "110.50", "4.00"},
    };
    for (const Caso& k : casos) {
        OpcoesNota o;
        o.somarIpi = k.ipi;
        o.somarIcmsSt = k.st;
        o.outrosValores = k.outros;
        o.comporOutros = k.compor;
        const ValorItem v = valorDoItem(i, o);
        EXPECT_EQ(v.valor.toString(2), QLatin1String(k.valor));
        EXPECT_EQ(v.desconto.toString(2), QLatin1String(k.desconto));
    }
    // A discount below 0 is shown but never raises the value.
    i.vDesc = QStringLiteral("0.50");
    OpcoesNota o;
    o.somarIpi = o.somarIcmsSt = false;
    o.outrosValores = true;
    EXPECT_EQ(valorDoItem(i, o).desconto.toString(2), QStringLiteral("-0.50"));
    EXPECT_EQ(valorDoItem(i, o).valor.toString(2), QStringLiteral("100.00"));
}

TEST(LeituraNfeRegras, PackFactors) {
    const struct {
        const char* descricao;
        double fator;
    } casos[] = {
        {"CERVEJA LATA 12X350ML", 12},
        {"SABAO EM PO CX 1KG", 1},
        {"12X1L AGUA", 12},
        {"REFRIG 6x2L", 6},
        {"XAROPE", 1},
        {"LEITE 0X1L", 1},
        {"SUCO 2X1L CX", 1},
    };
    for (const auto& k : casos)
        EXPECT_EQ(fatorDaDescricao(QString::fromLatin1(k.descricao)), k.fator) << k.descricao;
    ItemNfe i;
    i.xProd = QStringLiteral("CERVEJA 6X350ML");
    i.qCom = QStringLiteral("2");
    i.qTrib = QStringLiteral("24");
    EXPECT_EQ(fatorEmbalagem(i, false), 6);
    EXPECT_EQ(fatorEmbalagem(i, true), 12);
    i.qCom = QStringLiteral("0");
    EXPECT_EQ(fatorEmbalagem(i, true), 6);
}

TEST(LeituraNfeRegras, CodesOfTheLookUp) {
    const struct {
        const char* digitado;
        const char* codigo; // empty: refused
    } casos[] = {
        {"7891000000011", ""},    // 13 digits, wrong check digit
        {"123", "0000000000123"}, // its last digit is the check digit of 12
        {"124", "0000000001243"}, // a code without its digit
        {"0", ""},
        {"12345678901234", ""},
        {"12A", ""},
    };
    for (const auto& k : casos) {
        const auto r = validarCodigo(QString::fromLatin1(k.digitado));
        EXPECT_EQ(r.value_or(QString()), QLatin1String(k.codigo)) << k.digitado;
    }
    const QString bom = comDigitoLeitura(QStringLiteral("789100000001"));
    EXPECT_EQ(validarCodigo(bom).value_or(QString()), bom);
    EXPECT_EQ(codigoSemSeparadores(QStringLiteral(" 00-1/2\\3.4,5 ")), QStringLiteral("0012345"));
    EXPECT_EQ(numeroInicial(QStringLiteral("00123A")), QStringLiteral("123"));
    EXPECT_EQ(numeroInicial(QStringLiteral("A1")), QStringLiteral("0"));
    EXPECT_EQ(leitura_nfe::mascaraCnpj(QStringLiteral("12345678000195")),
              QStringLiteral("12.345.678/0001-95"));
    EXPECT_EQ(leitura_nfe::mascaraCnpj(QString()), QStringLiteral("../-"));
}

TEST_F(LeituraNfeTest, FreeCodesSkipInactiveCodesAndStopAt101) {
    EXPECT_FALSE(codigosVazios(db()).has_value());
    for (const char* k : {"000000000001", "000000000002", "000000000005", "000000000006"})
        produto(QString::fromLatin1(k), QStringLiteral("P"));
    db().exec(QStringLiteral("INSERT INTO PRODUTOS_INATIVOS (COD_PRODUTO) VALUES "
                             "('000000000004'), ('000000000007')"));
    const QStringList lista = codigosVazios(db()).value();
    EXPECT_EQ(lista,
              (QStringList{QStringLiteral("3") + digito_ean13(QStringLiteral("000000000003")),
                           QStringLiteral("8") + digito_ean13(QStringLiteral("000000000008"))}));

    produto(QStringLiteral("000000000500"), QStringLiteral("P"));
    const QStringList cheia = codigosVazios(db()).value();
    ASSERT_EQ(cheia.size(), 101);
    EXPECT_EQ(cheia.first(), QStringLiteral("3") + digito_ean13(QStringLiteral("000000000003")));
    // 3, then 8 onwards: the 101st free code is 107.
    EXPECT_EQ(cheia.last(), QStringLiteral("107") + digito_ean13(QStringLiteral("000000000107")));
}

TEST_F(LeituraNfeTest, IssuerFoundByTheCnpjDigitsAndNewSupplierCodes) {
    db().exec(QStringLiteral("INSERT INTO FORNECEDORES (CODIGO, RAZAOSOC, FANTASIA, CGC) VALUES "
                             "(40, 'ALFA LTDA', 'ALFA', '12345678000195'), "
                             "(41, 'BETA SA', 'BETA', '98.765.432/0001-10')"));
    EXPECT_EQ(fornecedorPorCnpj(db(), QStringLiteral("12.345.678/0001-95"))->codigo, 40);
    EXPECT_EQ(fornecedorPorCnpj(db(), QStringLiteral("98765432000110"))->codigo, 41);
    EXPECT_FALSE(fornecedorPorCnpj(db(), QStringLiteral("11111111000111")));
    EXPECT_EQ(fornecedorPorFantasia(db(), QStringLiteral("be"))->codigo, 41);
    EXPECT_FALSE(fornecedorPorFantasia(db(), QStringLiteral("%")));

    NfeLida nfe;
    nfe.CNPJCPF = QStringLiteral("11222333000181");
    nfe.xNome = QStringLiteral("GAMA COMÉRCIO LTDA");
    nfe.xFant = QStringLiteral("GAMA");
    nfe.xLgr = QStringLiteral("RUA A");
    nfe.nro = QStringLiteral("10");
    const kv::Fornecedor f = fornecedorDoEmitente(nfe);
    EXPECT_EQ(f.endereco, QStringLiteral("RUA A, 10"));
    const qint64 antes = proximoCodigoFornecedor(db());
    const qint64 codigo = gravarFornecedor(db(), f);
    EXPECT_EQ(codigo, antes);
    // One supplier per CNPJ: the second save stores nothing.
    EXPECT_EQ(gravarFornecedor(db(), f), 0);
    EXPECT_EQ(proximoCodigoFornecedor(db()), codigo + 1);
    EXPECT_EQ(fornecedorPorCnpj(db(), nfe.CNPJCPF)->fantasia, QStringLiteral("GAMA"));
    EXPECT_EQ(
        db().scalar(QStringLiteral("SELECT RAZAOSOC FROM FORNECEDORES WHERE CODIGO = ?"), {codigo})
            .toString(),
        QStringLiteral("GAMA COMÉRCIO LTDA"));
    // The trade name stays the table's third column.
    EXPECT_EQ(db().columns(QStringLiteral("FORNECEDORES")).at(2).toUpper(),
              QStringLiteral("FANTASIA"));
    const QStringList linhas = linhasFornecedores(db());
    EXPECT_EQ(linhas.first(), QStringLiteral("  "));
    EXPECT_EQ(codigoDaLinha(linhas.at(1)), 40);
    EXPECT_EQ(linhas.at(1).size(), 20 + 1 + 30 + 1 + 20 + 1 + 2);
}

TEST_F(LeituraNfeTest, PostedKeysAreKnown) {
    const QString chave(44, QLatin1Char('3'));
    EXPECT_FALSE(chaveLancada(db(), chave));
    db().exec(QStringLiteral("INSERT INTO XML_ENTRADA (XML_ENTRADA) VALUES (?)"), {chave});
    EXPECT_TRUE(chaveLancada(db(), chave + QLatin1Char(' ')));
    EXPECT_FALSE(chaveLancada(db(), QString()));
}

// The most items an NF-e holds, read whole from the monitor's answer.
TEST_F(LeituraNfeTest, ABigInvoiceReachesItsLastItem) {
    QByteArray ini = "OK: NFe lida\r\n[procNFe]\r\nchNFe=" + QByteArray(44, '5') +
                     "\r\n[Identificacao]\r\ndEmi=10/03/2026\r\n";
    for (int n = 1; n <= kMaximoItensNfe; ++n) {
        const QByteArray s = secaoItem(QStringLiteral("Produto"), n).toLatin1();
        ini += "[" + s + "]\r\nnItem=" + QByteArray::number(n) + "\r\ncProd=C" +
               QByteArray::number(n) + "\r\ncEAN=SEM GTIN\r\nxProd=Produto" +
               QByteArray::number(n) + "\r\nqCom=1\r\nvProd=1.00\r\n";
    }
    QString erro;
    const std::optional<NfeLida> nfe = lerRespostaNfe(ini, QStringLiteral("/n.xml"), &erro);
    ASSERT_TRUE(nfe) << erro.toStdString();
    ASSERT_EQ(nfe->itens.size(), 990);
    EXPECT_FALSE(notaRecusada(*nfe, QStringLiteral("/n.xml")));
    GridModel celulas;
    NotaTrabalho nota(app(), celulas);
    const std::vector<int> novos = preencherItens(nota, db(), *nfe, 7, OpcoesNota());
    EXPECT_EQ(novos.size(), 990u);
    EXPECT_EQ(celulas.text(990, c::Descricao), QStringLiteral("Produto990"));
    EXPECT_EQ(celulas.text(990, c::CodFornecedor), QStringLiteral("C990"));
    EXPECT_EQ(celulas.text(991, c::VTotal), QStringLiteral("990.00"));
}

} // namespace
} // namespace kv::test
