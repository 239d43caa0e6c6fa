#include "common/conflito.h"
#include "invoices/dfe.h"
#include "invoices/exclusao_nota.h"
#include "invoices/grade_digitada.h"
#include "invoices/lancamento.h"
#include "invoices/lancamento_teste.h"
#include "invoices/leitura_nfe.h"
#include "invoices/monitor_nfe.h"
#include "invoices/nfe_teste.h"
#include "invoices/nota_trabalho.h"
#include "invoices/notas_fixture.h"
#include "invoices/schema.h"
#include "platform/grid_model.h"
#include "registers/fornecedores.h"
#include "startup/journal.h"
#include "support/banco_teste.h"
#include "support/outra_maquina.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlRecord>
#include <functional>
#include <gtest/gtest.h>

namespace kv::test {
namespace {

const QString kCnpj = QStringLiteral("12.345.678/0001-95");
const QString kCnpjDigitos = QStringLiteral("12345678000195");
const QString kChave = QStringLiteral("35260312345678000195550010000001231000001234");
const QString kP1 = QStringLiteral("000000000011");
const QString kP2 = QStringLiteral("000000000028");
const QString kP3 = QStringLiteral("000000000035");
const QString kNovo = QStringLiteral("000000000042");

Money reais(double v) {
    return Money::fromReais(1).times(v);
}

class LancamentoTest : public NotasFixture {
protected:
    void SetUp() override {
        NotasFixture::SetUp();
        if (HasFatalFailure()) return;
        db().exec(QStringLiteral("INSERT INTO GRUPOS (CODIGO, DESCRICAO) VALUES (1, 'MERCEARIA')"));
        cadastrarFornecedor(7, kCnpj, QStringLiteral("FORNECEDOR TESTE"));
        produto(kP1, "ARROZ 5KG", 10, 200, 300, 1, 250);
        produto(kP2, "FEIJAO 1KG", 5, 400, 600, 0, 0);
        produto(kP3, "ACUCAR 1KG", 0, 100, 200, 0, 0);
        db().exec(QStringLiteral("INSERT INTO NCM (NCM, DESCRICAO, ALIQ_NAC, ALIQ_IMP) "
                                 "VALUES ('10063021', 'ARROZ', 13.45, 20.1)"));
        QString erro;
        ASSERT_TRUE(abrirDfe(dfe, app().paths(), &erro)) << erro.toStdString();
        ASSERT_TRUE(adicionarDocumentoDfe(dfe, documento()));
        ASSERT_TRUE(journal.openShared(caminhoMovimentacao(app().paths())));
    }

    static DocumentoDfe documento() {
        return {kChave,
                QStringLiteral("12345678000195"),
                QStringLiteral("FORNECEDOR TESTE"),
                QStringLiteral("123"),
                QStringLiteral("2026-03-01T10:00:00"),
                reais(100),
                QStringLiteral("/tmp/x.xml")};
    }

    void produto(const QString& codigo, const char* descricao, double estoque, int custo, int venda,
                 int promocaoAtiva, int promocao) {
        db().exec(QStringLiteral(
                      "INSERT INTO PRODUTOS (COD_PRODUTO, DIGITO, DESCRICAO, DESCRICAOABREVIADA, "
                      "GRUPO, UNIDADE, ESTOQUEATUAL, SALAO, DEPOSITO, PRECOCOMPRA, PRECOVENDA, "
                      "PROMOCAOATIVA, PRECOPROMOCAO, METODO, ETIQUETAS, IMPRESSO, FORNECEDOR, "
                      "SITUACAOTRIBUTARIA) VALUES (?, ?, ?, '', 'MERCEARIA', 'UN', ?, ?, 0, ?, "
                      "?, ?, ?, 0, 0, 1, 'ANTIGO', '3')"),
                  {codigo, digito_ean13(codigo), QString::fromUtf8(descricao), estoque, estoque,
                   Money::fromCents(custo).toDb(), Money::fromCents(venda).toDb(), promocaoAtiva,
                   Money::fromCents(promocao).toDb()});
    }

    static ItemLancado item(const QString& codigo, double qtd, double total, double unitario,
                            double vendaAtual, double venda, MarcaQuantidade marca) {
        ItemLancado i;
        i.codigo = comDigito(codigo);
        i.descricao = QStringLiteral("ITEM ") + codigo.right(2);
        i.grupo = QStringLiteral("MERCEARIA");
        i.unidade = QStringLiteral("UN");
        i.quantidade = qtd;
        i.quantidade_total = total;
        i.marca = marca;
        i.valor = i.total = reais(unitario * total);
        i.preco_custo = i.custo_unitario = i.custo_produto = reais(unitario);
        i.preco_final = i.venda_atual = reais(vendaAtual);
        i.venda = reais(venda);
        i.percentual_lucro = i.acrescimo = 10;
        return i;
    }

    // The invoice of the table tests: a changed price (yellow), an unchanged one, a dark-yellow
    // quantity cell and, in the XML window, a product to create.
    NotaLancada nota(JanelaEntrada janela) {
        NotaLancada n;
        n.janela = janela;
        CabecalhoLancado& c = n.cabecalho;
        c.cnpj = QStringLiteral(" ") + kCnpj;
        c.nome = QStringLiteral("FORNECEDOR TESTE ");
        c.numero = QStringLiteral("123");
        c.serie = QStringLiteral("1");
        c.emissao = QStringLiteral("01/03/2026");
        if (janela != JanelaEntrada::Simplificada) {
            c.valor_liquido = reais(150);
            c.valor_icms = reais(18);
            c.valor_ipi = Money();
        }
        c.valor_total = reais(168.5);
        // The simplified window's audit names the total typed, not the items total.
        if (janela == JanelaEntrada::Simplificada) c.total_digitado = reais(170);
        c.fornecedor = 7;
        if (janela == JanelaEntrada::Xml) c.chave = kChave;
        ItemLancado a = item(kP1, 2, 24, 2.5, 3, 4, MarcaQuantidade::Amarela);
        if (janela != JanelaEntrada::Simplificada) {
            a.cod_fornecedor = QStringLiteral("A-10");
            a.pis = QStringLiteral("1.65");
            a.cfop = QStringLiteral("1102");
            a.cst = QStringLiteral("060");
            a.ncm = QStringLiteral("10063021");
            a.base_icms = QStringLiteral("60.00");
            a.valor_icms = QStringLiteral("10.80");
        }
        n.itens = {a, item(kP2, 1, 10, 4, 6, 6, MarcaQuantidade::Nenhuma),
                   item(kP3, 1, 5, 1.2, 2, 2, MarcaQuantidade::AmareloEscuro)};
        // The full typed window's "Unid." is the units per package, not the product's unit.
        if (janela == JanelaEntrada::Digitada)
            for (ItemLancado& i : n.itens) {
                i.unidade.clear();
                i.un_embalagem = QStringLiteral("12");
            }
        if (janela == JanelaEntrada::Xml) {
            ItemLancado novo = item(kNovo, 1, 6, 3, 0, 4.5, MarcaQuantidade::Amarela);
            novo.descricao =
                QStringLiteral("PRODUTO NOVO DA NOTA FISCAL DE ENTRADA COM NOME LONGO");
            novo.unidade = QStringLiteral("CX");
            novo.un_embalagem = QStringLiteral("6.000");
            novo.percentual_lucro = 50;
            novo.aliquota = QStringLiteral("18");
            novo.cst = QStringLiteral("00");
            novo.ncm = QStringLiteral("99999999");
            n.itens.push_back(novo);
        }
        return n;
    }

    QVariant campo(const QString& codigo, const char* coluna) {
        return db().scalar(QStringLiteral("SELECT %1 FROM PRODUTOS WHERE COD_PRODUTO = ?")
                               .arg(QString::fromLatin1(coluna)),
                           {codigo});
    }
    Money dinheiro(const QString& codigo, const char* coluna) {
        return Money::fromDb(campo(codigo, coluna));
    }
    int linhas(Database& banco, const QString& sql, const QVariantList& params = {}) {
        return banco.scalar(sql, params).toInt();
    }

    // Everything a posting may touch, as text, to compare before and after.
    QStringList retrato() {
        QStringList r;
        const auto tabela = [&](Database& banco, const QString& sql) {
            QSqlQuery q = banco.query(sql);
            while (q.next()) {
                QStringList valores;
                for (int i = 0; i < q.record().count(); ++i)
                    valores << q.value(i).toString();
                r << valores.join(QLatin1Char('|'));
            }
            r << QStringLiteral("--");
        };
        tabela(db(), QStringLiteral("SELECT * FROM PRODUTOS ORDER BY COD_PRODUTO"));
        for (const char* t :
             {"NFISCAL", "ALTERADO", "TODOSOSPRECOS", "MEDIACUSTO", "MEDIAVENDA", "DFORNEC",
              "CODIGODOFORNECEDOR", "XML_ENTRADA", "COPIANF", "NOTA_LANCADA"})
            tabela(db(), QStringLiteral("SELECT count(*) FROM ") + QString::fromLatin1(t));
        tabela(journal, QStringLiteral("SELECT count(*) FROM MOVIMENTACAO"));
        tabela(dfe, QStringLiteral("SELECT chave FROM CIENCIA ORDER BY chave"));
        tabela(dfe, QStringLiteral("SELECT chave FROM LIXEIRA ORDER BY chave"));
        return r;
    }

    ScriptedDialogs& dialogos() { return store.dialogs(); }

    Database dfe;
    Database journal;
};

struct CasoJanela {
    const char* nome;
    JanelaEntrada janela;
};
const CasoJanela kJanelas[] = {{"XML", JanelaEntrada::Xml},
                               {"completa", JanelaEntrada::Digitada},
                               {"simplificada", JanelaEntrada::Simplificada}};

TEST_F(LancamentoTest, EachWindowWritesEveryRowOfItsItemsInOneGo) {
    for (const CasoJanela& caso : kJanelas) {
        SCOPED_TRACE(caso.nome);
        // Each window on a fresh store state: the products as SetUp left them.
        db().exec(QStringLiteral("DELETE FROM PRODUTOS"));
        for (const char* t :
             {"NFISCAL", "ALTERADO", "TODOSOSPRECOS", "MEDIACUSTO", "MEDIAVENDA", "DFORNEC",
              "CODIGODOFORNECEDOR", "XML_ENTRADA", "COPIANF", "NOTA_LANCADA"})
            db().exec(QStringLiteral("DELETE FROM ") + QString::fromLatin1(t));
        journal.exec(QStringLiteral("DELETE FROM MOVIMENTACAO"));
        dfe.exec(QStringLiteral("DELETE FROM LIXEIRA"));
        dfe.exec(QStringLiteral("DELETE FROM CIENCIA"));
        ASSERT_TRUE(adicionarDocumentoDfe(dfe, documento()));
        produto(kP1, "ARROZ 5KG", 10, 200, 300, 1, 250);
        produto(kP2, "FEIJAO 1KG", 5, 400, 600, 0, 0);
        produto(kP3, "ACUCAR 1KG", 0, 100, 200, 0, 0);
        for (const QString& numero : {QStringLiteral("123"), QStringLiteral("124")})
            db().exec(QStringLiteral("INSERT INTO COPIANF (CGCFORNECEDOR, NNOTA, SEQUENCIA) "
                                     "VALUES (?, ?, 0), (?, ?, 1)"),
                      {kCnpjDigitos, numero, kCnpjDigitos, numero});
        const qsizetype auditoriaAntes = auditoria().size();
        const bool xml = caso.janela == JanelaEntrada::Xml;
        const bool fiscal = caso.janela != JanelaEntrada::Simplificada;

        const ResultadoLancamento r = lancarNota(app(), nota(caso.janela), QString());
        ASSERT_TRUE(r.ok) << r.erro.toStdString();
        const int itens = xml ? 4 : 3;
        EXPECT_EQ(r.itens, itens);
        EXPECT_DOUBLE_EQ(r.campo_etiqueta, xml ? 6 : 5);

        // Changed price, yellow quantity cell.
        EXPECT_EQ(dinheiro(kP1, "PRECOCOMPRA"), reais(2.5));
        EXPECT_EQ(dinheiro(kP1, "PRECOVENDA"), reais(4));
        EXPECT_EQ(dinheiro(kP1, "ULTPRECOVENDA"), reais(3));
        EXPECT_EQ(dinheiro(kP1, "ULTPRECOCUSTO"), reais(2.5));
        EXPECT_EQ(campo(kP1, "METODO").toInt(), 1);
        EXPECT_EQ(campo(kP1, "ETIQUETAS").toInt(), 1);
        EXPECT_EQ(campo(kP1, "IMPRESSO").toInt(), 0);
        EXPECT_DOUBLE_EQ(campo(kP1, "ESTOQUEATUAL").toDouble(), 34);
        EXPECT_DOUBLE_EQ(campo(kP1, "DEPOSITO").toDouble(), 24);
        EXPECT_DOUBLE_EQ(campo(kP1, "SALAO").toDouble(), 10);
        EXPECT_EQ(campo(kP1, "FORNECEDOR").toString(), QStringLiteral("FORNECEDOR TESTE"));
        EXPECT_EQ(campo(kP1, "ULTIMANOTA").toString(), QStringLiteral("123"));
        EXPECT_EQ(campo(kP1, "ULTIMASERIE").toString(), QStringLiteral("1"));
        EXPECT_EQ(campo(kP1, "DATAULTIMACOMPRA").toString(), QStringLiteral("2026-03-10"));
        EXPECT_EQ(campo(kP1, "AUTORIZACAO").toString(),
                  QStringLiteral("P/NF - ") + app().state.nome_operador);
        EXPECT_EQ(campo(kP1, "DESCRICAOABREVIADA").toString(), QStringLiteral("ARROZ 5KG"));
        EXPECT_EQ(dinheiro(kP1, "PRECOPROMOCAO"), reais(2.5));
        EXPECT_EQ(campo(kP1, "PIS").toString(), fiscal ? QStringLiteral("1.65") : QString());
        EXPECT_EQ(campo(kP1, "GENERO").toString(), fiscal ? QStringLiteral("060") : QString());
        EXPECT_EQ(campo(kP1, "SITUACAOTRIBUTARIA").toString(), QStringLiteral("3"));
        EXPECT_EQ(dinheiro(kP1, "ALIQ_NAC"), fiscal ? reais(13.45) : Money());
        EXPECT_EQ(dinheiro(kP1, "BASE_CALCULO_ICMS"), fiscal ? reais(60) : Money());
        EXPECT_EQ(dinheiro(kP1, "VALOR_ICMS"), fiscal ? reais(10.8) : Money());
        // Unchanged price: the cost column still reaches the product, no marks.
        EXPECT_EQ(dinheiro(kP2, "PRECOVENDA"), reais(6));
        EXPECT_EQ(dinheiro(kP2, "PRECOCOMPRA"), reais(4));
        EXPECT_EQ(campo(kP2, "METODO").toInt(), 0);
        EXPECT_EQ(campo(kP2, "IMPRESSO").toInt(), 1);
        EXPECT_TRUE(campo(kP2, "ULTPRECOVENDA").isNull());
        EXPECT_DOUBLE_EQ(campo(kP2, "ESTOQUEATUAL").toDouble(), 15);
        // Dark yellow: the XML window moves the stock and takes the cost column; the typed ones
        // leave stock and cost, and mark the product without stock as changed.
        EXPECT_DOUBLE_EQ(campo(kP3, "ESTOQUEATUAL").toDouble(), xml ? 5 : 0);
        EXPECT_EQ(dinheiro(kP3, "PRECOCOMPRA"), xml ? reais(1.2) : reais(1));
        EXPECT_EQ(campo(kP3, "METODO").toInt(), xml ? 0 : 1);
        EXPECT_EQ(campo(kP3, "ETIQUETAS").toInt(), 0);
        EXPECT_EQ(
            db().scalar(QStringLiteral("SELECT PRECO FROM MEDIACUSTO WHERE COD_PRODUTO = ?"), {kP3})
                .isNull(),
            !xml);
        if (xml) {
            EXPECT_EQ(campo(kNovo, "DESCRICAO").toString(),
                      QStringLiteral("PRODUTO NOVO DA NOTA FISCAL DE ENTRADA C"));
            EXPECT_EQ(campo(kNovo, "DESCRICAOABREVIADA").toString(),
                      QStringLiteral("PRODUTO NOVO DA NOTA"));
            EXPECT_EQ(campo(kNovo, "DIGITO").toString(), digito_ean13(kNovo));
            EXPECT_EQ(campo(kNovo, "GRUPO").toString(), QStringLiteral("MERCEARIA"));
            // A box of six, stocked and priced by the unit: its unit is "UN", not the box; its
            // margin is the one its price was worked out with.
            EXPECT_EQ(campo(kNovo, "UNIDADE").toString(), QStringLiteral("UN"));
            EXPECT_DOUBLE_EQ(campo(kNovo, "PERCENTUALLUCRO").toDouble(), 50);
            EXPECT_EQ(campo(kNovo, "METODO").toInt(), 1);
            EXPECT_EQ(campo(kNovo, "ETIQUETAS").toInt(), 1);
            EXPECT_DOUBLE_EQ(campo(kNovo, "ESTOQUEATUAL").toDouble(), 6);
            EXPECT_DOUBLE_EQ(campo(kNovo, "DEPOSITO").toDouble(), 6);
            EXPECT_EQ(dinheiro(kNovo, "PRECOVENDA"), reais(4.5));
            EXPECT_EQ(dinheiro(kNovo, "PRECOCOMPRA"), reais(3));
            EXPECT_EQ(campo(kNovo, "SITUACAOTRIBUTARIA").toString(),
                      sequencia_aliquota(db(), QStringLiteral("00"), QStringLiteral("18")));
            // No NCM row: the provisional rate stays.
            EXPECT_EQ(dinheiro(kNovo, "ALIQ_NAC"), reais(18));
            QSqlQuery q = db().query(QStringLiteral("SELECT UNIDADE, PRECOFINAL, "
                                                    "PRECOVENDAANTERIOR FROM NFISCAL "
                                                    "WHERE CODPRODUTO = ?"),
                                     {kNovo});
            ASSERT_TRUE(q.next());
            EXPECT_EQ(q.value(0).toString(), QStringLiteral("6.000"));
            EXPECT_EQ(Money::fromDb(q.value(1)), reais(4.5));
            EXPECT_EQ(Money::fromDb(q.value(2)), Money());
        }

        // The rows of the items.
        QSqlQuery n = db().query(
            QStringLiteral("SELECT CGCFORNECEDOR, RAZAOSOCIAL, NNOTA, VALLIQ, VALTOTAL, QTD, "
                           "QUANTIDADE, VALOR, PRECOCUSTO, PRECOVENDA, PRECOVENDAANTERIOR, CFOP, "
                           "nomedooperador FROM NFISCAL WHERE CODPRODUTO = ?"),
            {kP1});
        ASSERT_TRUE(n.next());
        EXPECT_EQ(n.value(0).toString(), kCnpj);
        EXPECT_EQ(n.value(1).toString(), QStringLiteral("FORNECEDOR TESTE"));
        EXPECT_EQ(n.value(2).toString(), QStringLiteral("123"));
        EXPECT_EQ(n.value(3).isNull(), !fiscal);
        EXPECT_EQ(Money::fromDb(n.value(4)), reais(168.5));
        EXPECT_DOUBLE_EQ(n.value(5).toDouble(), fiscal ? 2 : 24);
        EXPECT_DOUBLE_EQ(n.value(6).toDouble(), 24);
        EXPECT_EQ(Money::fromDb(n.value(7)), reais(60));
        EXPECT_EQ(Money::fromDb(n.value(8)), reais(2.5));
        EXPECT_EQ(Money::fromDb(n.value(9)), reais(4));
        EXPECT_EQ(Money::fromDb(n.value(10)), reais(3));
        EXPECT_EQ(n.value(11).toString(), fiscal ? QStringLiteral("1102") : QString());
        EXPECT_EQ(n.value(12).toString(), app().state.nome_operador);
        if (caso.janela == JanelaEntrada::Digitada) {
            EXPECT_EQ(
                db().scalar(QStringLiteral("SELECT UNIDADE FROM NFISCAL WHERE CODPRODUTO = ?"),
                            {kP1})
                    .toString(),
                QStringLiteral("12"));
            EXPECT_EQ(campo(kP1, "UNIDADE").toString(), QStringLiteral("UN"));
        }
        EXPECT_EQ(linhas(db(), QStringLiteral("SELECT count(*) FROM NFISCAL")), itens);
        EXPECT_EQ(linhas(db(), QStringLiteral("SELECT count(*) FROM ALTERADO")), itens);
        EXPECT_EQ(db().scalar(QStringLiteral("SELECT NOVO FROM ALTERADO WHERE CODIGO = ?"),
                              {comDigito(kP1)})
                      .toLongLong(),
                  reais(4).toDb().toLongLong());
        EXPECT_EQ(linhas(db(), QStringLiteral("SELECT count(*) FROM MEDIACUSTO")), itens);
        // Sale-price history for the changed price (and the new product).
        EXPECT_EQ(linhas(db(), QStringLiteral("SELECT count(*) FROM MEDIAVENDA")), xml ? 2 : 1);
        // Price history: P1 and the new product; a cost that changes only at the final cost
        // step (P3's in the XML window) is not compared.
        EXPECT_EQ(linhas(db(), QStringLiteral("SELECT count(*) FROM TODOSOSPRECOS")), xml ? 2 : 1);
        EXPECT_EQ(linhas(db(), QStringLiteral("SELECT count(*) FROM DFORNEC WHERE FORNECEDOR = 7")),
                  fiscal ? itens : 0);
        EXPECT_EQ(Money::fromDb(db().scalar(
                      QStringLiteral("SELECT PRECOCUSTO FROM DFORNEC WHERE PRODUTO = ?"), {kP1})),
                  fiscal ? reais(2.5) : Money());
        EXPECT_EQ(linhas(db(), QStringLiteral("SELECT count(*) FROM CODIGODOFORNECEDOR")),
                  fiscal ? 1 : 0);
        // The journal: every item that moved stock.
        EXPECT_EQ(linhas(journal, QStringLiteral("SELECT count(*) FROM MOVIMENTACAO")),
                  xml ? 4 : 2);
        QSqlQuery m = journal.query(
            QStringLiteral("SELECT QTD_ANTERIOR, QTD_MOVIMENTO, QTD_FINAL, MOTIVO, ORIGEM, "
                           "OPERADOR FROM MOVIMENTACAO WHERE COD_PRODUTO = ?"),
            {kP1});
        ASSERT_TRUE(m.next());
        EXPECT_DOUBLE_EQ(m.value(0).toDouble(), 10);
        EXPECT_DOUBLE_EQ(m.value(1).toDouble(), 24);
        EXPECT_DOUBLE_EQ(m.value(2).toDouble(), 34);
        EXPECT_EQ(m.value(3).toString(), QStringLiteral("Entrada Nota 123"));
        EXPECT_EQ(m.value(4).toString(), xml ? QStringLiteral("Entrada de Notas por xml")
                                             : QStringLiteral("Entrada de Notas digitada"));
        EXPECT_EQ(m.value(5).toString(), app().state.codigo_operador);
        // Held copy, key and bin.
        EXPECT_EQ(linhas(db(), QStringLiteral("SELECT count(*) FROM COPIANF WHERE NNOTA = '123'")),
                  xml ? 2 : 0);
        EXPECT_EQ(linhas(db(), QStringLiteral("SELECT count(*) FROM COPIANF WHERE NNOTA = '124'")),
                  2);
        EXPECT_EQ(linhas(db(), QStringLiteral("SELECT count(*) FROM XML_ENTRADA")), xml ? 1 : 0);
        EXPECT_EQ(linhas(dfe, QStringLiteral("SELECT count(*) FROM CIENCIA")), xml ? 0 : 1);
        EXPECT_EQ(
            linhas(dfe, QStringLiteral("SELECT count(*) FROM LIXEIRA WHERE chave = ?"), {kChave}),
            xml ? 1 : 0);
        // Audit: the created product and the end.
        const QString texto =
            QStringLiteral("Lançou a nota:123 de FORNECEDOR TESTE em "
                           "10/03/2026 09:30:00 de R$ ") +
            (caso.janela == JanelaEntrada::Simplificada ? QStringLiteral("170.00")
                                                        : QStringLiteral("168.50"));
        EXPECT_EQ(auditoria().mid(auditoriaAntes),
                  xml ? QStringList({texto, texto}) : QStringList{texto});
        EXPECT_EQ(r.auditorias, auditoria().mid(auditoriaAntes));
        EXPECT_TRUE(dialogos().messages.isEmpty());
    }
}

// The window's boxes and the store's configuration items, on the changed item P1 (and the
// new product).
TEST_F(LancamentoTest, OptionsAndConfigurationItemsShapeThePosting) {
    struct Caso {
        const char* nome;
        JanelaEntrada janela;
        std::function<void(App&, NotaLancada&)> preparar;
        std::function<void()> verificar;
    };
    const Caso casos[] = {
        {"item 28 N: only ESTOQUEATUAL grows", JanelaEntrada::Xml,
         [](App& a, NotaLancada&) { a.state.itens_configuracao[27] = QStringLiteral("N"); },
         [&] {
             EXPECT_DOUBLE_EQ(campo(kP1, "ESTOQUEATUAL").toDouble(), 34);
             EXPECT_DOUBLE_EQ(campo(kP1, "DEPOSITO").toDouble(), 0);
         }},
        {"Todos em alterados", JanelaEntrada::Xml,
         [](App&, NotaLancada& n) { n.opcoes.todos_alterados = true; },
         [&] {
             EXPECT_EQ(campo(kP2, "METODO").toInt(), 1);
             EXPECT_EQ(campo(kP2, "ETIQUETAS").toInt(), 0);
         }},
        {"last supplier kept, but a new product gets this one", JanelaEntrada::Xml,
         [](App&, NotaLancada& n) { n.opcoes.manter_fornecedor = true; },
         [&] {
             EXPECT_EQ(campo(kP1, "FORNECEDOR").toString(), QStringLiteral("ANTIGO"));
             EXPECT_EQ(campo(kNovo, "FORNECEDOR").toString(), QStringLiteral("FORNECEDOR TESTE"));
         }},
        {"item 93: sale prices kept, marks set", JanelaEntrada::Xml,
         [](App& a, NotaLancada&) { a.state.itens_configuracao[92] = QStringLiteral("s"); },
         [&] {
             EXPECT_EQ(dinheiro(kP1, "PRECOVENDA"), reais(3));
             EXPECT_EQ(campo(kP1, "ETIQUETAS").toInt(), 1);
             EXPECT_EQ(
                 Money::fromDb(db().scalar(
                     QStringLiteral("SELECT PRECO FROM MEDIAVENDA WHERE COD_PRODUTO = ?"), {kP1})),
                 reais(3));
             EXPECT_EQ(Money::fromDb(db().scalar(QStringLiteral("SELECT PRECOVENDAATUAL FROM "
                                                                "TODOSOSPRECOS WHERE CODIGO = ?"),
                                                 {kP1})),
                       reais(4));
         }},
        {"DRUMAL keeps sale prices", JanelaEntrada::Digitada,
         [](App& a, NotaLancada&) { a.state.itens_configuracao[0] = QStringLiteral("Drumal 2"); },
         [&] {
             EXPECT_EQ(dinheiro(kP1, "PRECOVENDA"), reais(3));
             EXPECT_EQ(dinheiro(kP1, "ULTPRECOVENDA"), reais(3));
             EXPECT_EQ(campo(kP1, "METODO").toInt(), 1);
             EXPECT_EQ(
                 Money::fromDb(db().scalar(
                     QStringLiteral("SELECT PRECO FROM MEDIAVENDA WHERE COD_PRODUTO = ?"), {kP1})),
                 reais(4));
         }},
        {"bonus invoice", JanelaEntrada::Digitada,
         [](App&, NotaLancada& n) { n.opcoes.bonificacao = true; },
         [&] {
             const QString bonif = QStringLiteral("123(BONIF)");
             EXPECT_EQ(campo(kP1, "ULTIMANOTA").toString(), bonif);
             EXPECT_EQ(linhas(db(), QStringLiteral("SELECT count(*) FROM NFISCAL WHERE NNOTA = ?"),
                              {bonif}),
                       3);
             EXPECT_EQ(
                 linhas(db(),
                        QStringLiteral("SELECT count(*) FROM MEDIACUSTO WHERE NOTAFISCAL = ?"),
                        {bonif}),
                 3);
             EXPECT_TRUE(auditoria().last().startsWith(QStringLiteral("Lançou a nota:") + bonif));
         }},
        {"cost not changed", JanelaEntrada::Simplificada,
         [](App&, NotaLancada& n) { n.opcoes.manter_custo = true; },
         [&] {
             EXPECT_EQ(dinheiro(kP1, "PRECOCOMPRA"), reais(2));
             EXPECT_EQ(dinheiro(kP1, "PRECOVENDA"), reais(4));
         }},
    };
    const QStringList itens = app().state.itens_configuracao;
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        db().exec(QStringLiteral("DELETE FROM PRODUTOS"));
        db().exec(QStringLiteral("DELETE FROM XML_ENTRADA"));
        db().exec(QStringLiteral("DELETE FROM MEDIAVENDA"));
        db().exec(QStringLiteral("DELETE FROM TODOSOSPRECOS"));
        db().exec(QStringLiteral("DELETE FROM NFISCAL"));
        db().exec(QStringLiteral("DELETE FROM MEDIACUSTO"));
        db().exec(QStringLiteral("DELETE FROM NOTA_LANCADA"));
        produto(kP1, "ARROZ 5KG", 10, 200, 300, 1, 250);
        produto(kP2, "FEIJAO 1KG", 5, 400, 600, 0, 0);
        produto(kP3, "ACUCAR 1KG", 0, 100, 200, 0, 0);
        app().state.itens_configuracao = itens;
        NotaLancada n = nota(caso.janela);
        caso.preparar(app(), n);
        const ResultadoLancamento r = lancarNota(app(), n, QString());
        ASSERT_TRUE(r.ok) << r.erro.toStdString();
        caso.verificar();
    }
    app().state.itens_configuracao = itens;
}

// An exempt or untaxed item of an XML invoice carries no ICMS rate: the product it creates
// takes the situation of its code at the rate 0, not the store's first (taxed) one.
TEST_F(LancamentoTest, ANewExemptProductWithoutARateTakesItsCodesSituation) {
    db().exec(QStringLiteral("DELETE FROM ALIQUOTA"));
    db().exec(QStringLiteral("INSERT INTO ALIQUOTA (SEQUENCIA, CORRESPONDENTE, CST) VALUES "
                             "(1, '18', '00'), (4, 'II', '40'), (6, 'NN', '41')"));
    struct Caso {
        const char* cst;
        const char* aliquota;
        const char* situacao;
    } casos[] = {{"40", "", "4"}, {"41", "", "6"}, {"00", "18", "1"}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.cst);
        for (const char* t : {"PRODUTOS", "XML_ENTRADA", "MEDIAVENDA", "TODOSOSPRECOS", "NFISCAL",
                              "MEDIACUSTO", "NOTA_LANCADA"})
            db().exec(QStringLiteral("DELETE FROM ") + QString::fromLatin1(t));
        produto(kP1, "ARROZ 5KG", 10, 200, 300, 1, 250);
        produto(kP2, "FEIJAO 1KG", 5, 400, 600, 0, 0);
        produto(kP3, "ACUCAR 1KG", 0, 100, 200, 0, 0);
        NotaLancada n = nota(JanelaEntrada::Xml);
        n.itens.back().cst = QString::fromLatin1(c.cst);
        n.itens.back().aliquota = QString::fromLatin1(c.aliquota);
        const ResultadoLancamento r = lancarNota(app(), n, QString());
        ASSERT_TRUE(r.ok) << r.erro.toStdString();
        EXPECT_EQ(campo(kNovo, "SITUACAOTRIBUTARIA").toString(), QString::fromLatin1(c.situacao));
    }
}

// A failure at the last item leaves every table, the journal and the DF-e database as they were.
TEST_F(LancamentoTest, AFailureAtTheLastItemLeavesEverythingAsItWas) {
    for (const CasoJanela& caso : kJanelas) {
        SCOPED_TRACE(caso.nome);
        db().exec(QStringLiteral("INSERT INTO COPIANF (CGCFORNECEDOR, NNOTA, SEQUENCIA) "
                                 "VALUES (?, '123', 0)"),
                  {kCnpjDigitos});
        const NotaLancada n = nota(caso.janela);
        recusar(db(), QStringLiteral("NFISCAL"), QStringLiteral("INSERT"),
                QStringLiteral("disco cheio"),
                QStringLiteral("NEW.CODPRODUTO = '%1'").arg(n.itens.back().codigo.left(12)));
        const QStringList antes = retrato();
        const qsizetype auditoriaAntes = auditoria().size();
        dialogos().clear();
        const ResultadoLancamento r = lancarNota(app(), n, QStringLiteral("MARIA"));
        permitir(db(), QStringLiteral("NFISCAL"));
        EXPECT_FALSE(r.ok);
        EXPECT_FALSE(r.recusada);
        EXPECT_TRUE(r.erro.contains(QStringLiteral("disco cheio"))) << r.erro.toStdString();
        ASSERT_EQ(dialogos().messages.size(), 1);
        EXPECT_EQ(dialogos().messages.first().text, QStringLiteral("Ocorreu o erro: ") + r.erro);
        EXPECT_EQ(retrato(), antes);
        EXPECT_EQ(auditoria().size(), auditoriaAntes);
        db().exec(QStringLiteral("DELETE FROM COPIANF"));
    }
}

// The commit itself fails (a check the engine runs only then): the audit file keeps no record of
// a posting that is not there.
TEST_F(LancamentoTest, ACommitThatFailsLeavesNoAuditRecord) {
    recusarNoCommit(QStringLiteral("NFISCAL"), QStringLiteral("INSERT"));
    const QStringList antes = retrato();
    const qsizetype auditoriaAntes = auditoria().size();
    const ResultadoLancamento r =
        lancarNota(app(), nota(JanelaEntrada::Digitada), QStringLiteral("MARIA"));
    fimRecusaNoCommit();
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(retrato(), antes);
    EXPECT_EQ(auditoria().size(), auditoriaAntes);
    ASSERT_EQ(dialogos().messages.size(), 1);
    EXPECT_TRUE(dialogos().messages.first().text.startsWith(QStringLiteral("Ocorreu o erro: ")));
}

// Another machine deletes a product the invoice posts: before the posting, the typed windows
// (which create no products) refuse it naming the product; between the posting's read of the
// product and its write (a trigger on NFISCAL deletes it there, as the other machine's delete
// lands on the server), every window undoes the posting naming the product.
TEST_F(LancamentoTest, AProductDeletedOnAnotherMachineIsNotCountedAsPosted) {
    OutraMaquina outra(store);
    ASSERT_TRUE(outra.aberta);
    const struct {
        const char* nome;
        JanelaEntrada janela;
        bool duranteOLancamento;
        const char* mensagem;
    } casos[] = {
        {"completa, antes", JanelaEntrada::Digitada, false, "o produto %1 não está cadastrado"},
        {"simplificada, antes", JanelaEntrada::Simplificada, false,
         "o produto %1 não está cadastrado"},
        {"XML, durante", JanelaEntrada::Xml, true,
         "o produto %1 foi excluído em outra máquina durante o lançamento"},
        {"completa, durante", JanelaEntrada::Digitada, true,
         "o produto %1 foi excluído em outra máquina durante o lançamento"},
        {"simplificada, durante", JanelaEntrada::Simplificada, true,
         "o produto %1 foi excluído em outra máquina durante o lançamento"},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        for (const char* t : {"PRODUTOS", "NFISCAL", "XML_ENTRADA", "NOTA_LANCADA"})
            db().exec(QStringLiteral("DELETE FROM ") + QString::fromLatin1(t));
        produto(kP1, "ARROZ 5KG", 10, 200, 300, 1, 250);
        produto(kP2, "FEIJAO 1KG", 5, 400, 600, 0, 0);
        produto(kP3, "ACUCAR 1KG", 0, 100, 200, 0, 0);
        const NotaLancada n = nota(caso.janela);
        const QString alvo = n.itens.back().codigo.left(12);
        if (caso.duranteOLancamento) {
            if (db().onServer()) {
                db().exec(QStringLiteral(
                    "CREATE OR REPLACE FUNCTION apaga_produto() RETURNS trigger LANGUAGE plpgsql "
                    "AS $$ BEGIN DELETE FROM PRODUTOS WHERE COD_PRODUTO = NEW.CODPRODUTO; "
                    "RETURN NULL; END $$"));
                db().exec(QStringLiteral("CREATE TRIGGER apaga_produto AFTER INSERT ON NFISCAL "
                                         "FOR EACH ROW WHEN (NEW.CODPRODUTO = '%1') EXECUTE "
                                         "FUNCTION apaga_produto()")
                              .arg(alvo));
            } else {
                db().exec(QStringLiteral("CREATE TRIGGER apaga_produto AFTER INSERT ON NFISCAL "
                                         "FOR EACH ROW WHEN NEW.CODPRODUTO = '%1' BEGIN DELETE "
                                         "FROM PRODUTOS WHERE COD_PRODUTO = NEW.CODPRODUTO; END")
                              .arg(alvo));
            }
        } else {
            outra.app.mercado().exec(QStringLiteral("DELETE FROM PRODUTOS WHERE COD_PRODUTO = ?"),
                                     {alvo});
        }
        const QStringList antes = retrato();
        const QStringList auditoriaAntes = auditoria();
        dialogos().clear();
        const ResultadoLancamento r = lancarNota(app(), n, QString());
        if (caso.duranteOLancamento)
            db().exec(db().onServer() ? QStringLiteral("DROP TRIGGER apaga_produto ON NFISCAL")
                                      : QStringLiteral("DROP TRIGGER apaga_produto"));
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(dialogos().texts(), QStringList{QStringLiteral("Ocorreu o erro: ") +
                                                  QString::fromUtf8(caso.mensagem).arg(alvo)});
        EXPECT_EQ(retrato(), antes);
        EXPECT_EQ(auditoria(), auditoriaAntes);
    }
}

// The XML window's "Custo Anterior" and "Custo Médio" and the simplified window's "Custo Médio"
// worked the cost out from the product's cost and stock at load; another machine changes both
// before the posting: the posting works the cost out from the stored ones, and a cost typed
// over the average stays as typed.
TEST_F(LancamentoTest, TheCostOptionsUseTheCostAndStockAnotherMachineLeft) {
    OutraMaquina outra(store);
    ASSERT_TRUE(outra.aberta);
    const struct {
        const char* nome;
        JanelaEntrada janela;
        ItemLancado::Base base;
        double naCelula; // the grid's cost, from 10 units at R$ 2.00
        double gravado;
    } casos[] = {
        {"Custo Anterior", JanelaEntrada::Xml, ItemLancado::Base::CustoAnterior, 2.00, 3.00},
        // (24 x 2.50 + 20 x 3.00) / 44; at load (60 + 10 x 2.00) / 34 = 2.35.
        {"Custo Médio", JanelaEntrada::Xml, ItemLancado::Base::CustoMedio, 2.35, 2.73},
        {"Custo Médio digitado", JanelaEntrada::Xml, ItemLancado::Base::Celula, 2.10, 2.10},
        // Two packages of 12 at 30.00: the line's cost 60.00 is weighed, not the package's.
        {"Custo Médio simplificada", JanelaEntrada::Simplificada, ItemLancado::Base::CustoMedio,
         2.35, 2.73},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        for (const char* t : {"PRODUTOS", "NFISCAL", "XML_ENTRADA", "NOTA_LANCADA"})
            db().exec(QStringLiteral("DELETE FROM ") + QString::fromLatin1(t));
        produto(kP1, "ARROZ 5KG", 10, 200, 300, 1, 250);
        produto(kP2, "FEIJAO 1KG", 5, 400, 600, 0, 0);
        produto(kP3, "ACUCAR 1KG", 0, 100, 200, 0, 0);
        NotaLancada n = nota(caso.janela);
        if (caso.janela == JanelaEntrada::Simplificada) n.itens.front().valor = reais(30);
        n.itens.front().base_custo = caso.base;
        n.itens.front().custo_produto = reais(caso.naCelula);
        outra.app.mercado().exec(QStringLiteral("UPDATE PRODUTOS SET PRECOCOMPRA = ?, "
                                                "ESTOQUEATUAL = 20 WHERE COD_PRODUTO = ?"),
                                 {reais(3).toDb(), kP1});
        const ResultadoLancamento r = lancarNota(app(), n, QString());
        ASSERT_TRUE(r.ok) << r.erro.toStdString();
        EXPECT_EQ(dinheiro(kP1, "PRECOCOMPRA"), reais(caso.gravado));
    }
}

// A product whose cost and price carry more decimals than the grids show (7.125 and 9.999,
// shown 7.13 and 10.00): an item whose price the operator left as shown, posted in any window
// with the product's cost kept, leaves the price and cost whole, with no marks and no history;
// a price typed anew is applied.
TEST_F(LancamentoTest, APriceLeftAsTheGridShowsItKeepsTheStoredPriceAndCostWhole) {
    const Money custo = Money::fromUnits(71250);
    const Money venda = Money::fromUnits(99990);
    const struct {
        double novaVenda;
        bool aplicada;
    } precos[] = {{10.00, false}, {10.50, true}};
    for (const CasoJanela& janela : kJanelas)
        for (const auto& preco : precos) {
            SCOPED_TRACE(std::string(janela.nome) + (preco.aplicada ? " / new price" : ""));
            for (const char* t : {"PRODUTOS", "NFISCAL", "XML_ENTRADA", "NOTA_LANCADA",
                                  "TODOSOSPRECOS", "MEDIAVENDA"})
                db().exec(QStringLiteral("DELETE FROM ") + QString::fromLatin1(t));
            produto(kP2, "FEIJAO 1KG", 5, 0, 0, 0, 0);
            db().exec(QStringLiteral("UPDATE PRODUTOS SET PRECOCOMPRA = ?, PRECOVENDA = ?"),
                      {custo.toDb(), venda.toDb()});
            NotaLancada n = nota(janela.janela);
            ItemLancado i =
                item(kP2, 1, 10, 7.13, 10.00, preco.novaVenda, MarcaQuantidade::Amarela);
            // The XML window's "Custo Atual"; the typed windows' "Não Alterar Preço de Custo".
            i.base_custo = ItemLancado::Base::CustoAnterior;
            n.opcoes.manter_custo = true;
            n.itens = {i};
            const ResultadoLancamento r = lancarNota(app(), n, QString());
            ASSERT_TRUE(r.ok) << r.erro.toStdString();
            EXPECT_EQ(dinheiro(kP2, "PRECOCOMPRA"), custo);
            EXPECT_EQ(dinheiro(kP2, "PRECOVENDA"), preco.aplicada ? reais(10.5) : venda);
            EXPECT_EQ(campo(kP2, "ULTPRECOVENDA").isNull(), !preco.aplicada);
            EXPECT_EQ(campo(kP2, "METODO").toInt(), preco.aplicada ? 1 : 0);
            EXPECT_EQ(campo(kP2, "ETIQUETAS").toInt(), preco.aplicada ? 1 : 0);
            EXPECT_EQ(campo(kP2, "IMPRESSO").toInt(), preco.aplicada ? 0 : 1);
            EXPECT_EQ(linhas(db(), QStringLiteral("SELECT count(*) FROM TODOSOSPRECOS")),
                      preco.aplicada ? 1 : 0);
            EXPECT_EQ(linhas(db(), QStringLiteral("SELECT count(*) FROM MEDIAVENDA")),
                      preco.aplicada ? 1 : 0);
        }
}

// The supplier deleted on another machine since the window read the invoice: the posting is
// refused with nothing written, whether the window took the supplier by its code or by its CNPJ
// alone; registered again under a new code, the invoice the window read under the old code posts
// for the supplier registered now.
TEST_F(LancamentoTest, AnInvoiceOfASupplierDeletedOnAnotherMachineIsRefusedWithNothingWritten) {
    {
        OutraMaquina outra(store);
        ASSERT_TRUE(outra.aberta);
        outra.app.mercado().exec(QStringLiteral("DELETE FROM FORNECEDORES WHERE CODIGO = 7"));
    }
    const QStringList antes = retrato();
    for (const JanelaEntrada janela :
         {JanelaEntrada::Xml, JanelaEntrada::Digitada, JanelaEntrada::Simplificada}) {
        for (const qint64 codigo : {7, 0}) {
            SCOPED_TRACE(std::to_string(static_cast<int>(janela)) + " " + std::to_string(codigo));
            NotaLancada n = nota(janela);
            n.cabecalho.fornecedor = codigo;
            dialogos().clear();
            const ResultadoLancamento r = lancarNota(app(), n, QString());
            EXPECT_FALSE(r.ok);
            EXPECT_TRUE(r.recusada);
            EXPECT_EQ(dialogos().texts(), QStringList{QString::fromUtf8(kFornecedorExcluido)});
            EXPECT_EQ(retrato(), antes);
        }
    }
    cadastrarFornecedor(8, kCnpj, QStringLiteral("FORNECEDOR TESTE"));
    NotaLancada n = nota(JanelaEntrada::Digitada);
    n.cabecalho.fornecedor = 7;
    dialogos().clear();
    EXPECT_TRUE(lancarNota(app(), n, QString()).ok) << dialogos().texts().join('|').toStdString();
    EXPECT_EQ(linhas(db(), QStringLiteral("SELECT count(*) FROM DFORNEC WHERE FORNECEDOR = 7")), 0);
    EXPECT_GT(linhas(db(), QStringLiteral("SELECT count(*) FROM DFORNEC WHERE FORNECEDOR = 8")), 0);
    NotaLancada semCodigo = nota(JanelaEntrada::Simplificada);
    semCodigo.cabecalho.fornecedor = 0;
    semCodigo.cabecalho.numero = QStringLiteral("99");
    EXPECT_TRUE(lancarNota(app(), semCodigo, QString()).ok);
}

TEST_F(LancamentoTest, AnInvoicePostedTwiceIsRefusedWithNothingWritten) {
    // The XML window by its access key; the typed windows by the supplier, number and series,
    // whatever punctuation the CNPJ is typed with.
    const struct {
        const char* nome;
        JanelaEntrada janela;
        const char* titulo;
        const char* mensagem;
    } casos[] = {
        {"XML", JanelaEntrada::Xml, "Aviso", kNotaJaLancada},
        {"completa", JanelaEntrada::Digitada, kTituloPellaro, kNotaDigitadaJaLancada},
        {"simplificada", JanelaEntrada::Simplificada, kTituloTorvaleQX, kNotaDigitadaJaLancada}};
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        for (const char* t : {"NFISCAL", "XML_ENTRADA", "NOTA_LANCADA"})
            db().exec(QStringLiteral("DELETE FROM ") + QString::fromLatin1(t));
        ASSERT_TRUE(lancarNota(app(), nota(caso.janela), QString()).ok);
        const QStringList antes = retrato();
        dialogos().clear();
        NotaLancada outra = nota(caso.janela);
        outra.cabecalho.cnpj = somenteDigitos(outra.cabecalho.cnpj);
        const ResultadoLancamento r = lancarNota(app(), outra, QString());
        EXPECT_FALSE(r.ok);
        EXPECT_TRUE(r.recusada);
        ASSERT_EQ(dialogos().messages.size(), 1);
        EXPECT_EQ(dialogos().messages.first().text, QString::fromUtf8(caso.mensagem));
        EXPECT_EQ(dialogos().messages.first().title, QString::fromUtf8(caso.titulo));
        EXPECT_EQ(retrato(), antes);
    }
    // Another series of the same number is another invoice.
    NotaLancada serie2 = nota(JanelaEntrada::Digitada);
    serie2.cabecalho.serie = QStringLiteral("2");
    EXPECT_TRUE(lancarNota(app(), serie2, QString()).ok);
}

// Called directly, the posting refuses what no window could ever open or undo, and what would
// move another product or take stock out: nothing is written.
TEST_F(LancamentoTest, AnIncompleteInvoiceIsRefusedWithNothingWritten) {
    const struct {
        const char* nome;
        std::function<void(NotaLancada&)> mudar;
        QString mensagem;
    } casos[] = {
        {"no CNPJ", [](NotaLancada& n) { n.cabecalho.cnpj = QStringLiteral(" "); },
         QString::fromUtf8(kNotaSemIdentificacao)},
        {"no number", [](NotaLancada& n) { n.cabecalho.numero.clear(); },
         QString::fromUtf8(kNotaSemIdentificacao)},
        {"no emission date", [](NotaLancada& n) { n.cabecalho.emissao = QStringLiteral(" "); },
         QString::fromUtf8(kNotaSemEmissao)},
        {"no such emission date",
         [](NotaLancada& n) { n.cabecalho.emissao = QStringLiteral("31/02/2026"); },
         QString::fromUtf8(kNotaSemEmissao)},
        {"short code", [](NotaLancada& n) { n.itens[1].codigo = QStringLiteral("123"); },
         QStringLiteral("Item 2: o código 123 não é um código de produto (12 números e o dígito "
                        "verificador).")},
        {"letters", [](NotaLancada& n) { n.itens[1].codigo = QStringLiteral("ABC123"); },
         QStringLiteral("Item 2: o código ABC123 não é um código de produto (12 números e o "
                        "dígito verificador).")},
        {"wrong check digit",
         [](NotaLancada& n) {
             QString& c = n.itens[0].codigo;
             c = c.left(12) + QString::number((c.mid(12).toInt() + 1) % 10);
         },
         QString()},
        {"negative quantity", [](NotaLancada& n) { n.itens[2].quantidade_total = -5; },
         QStringLiteral("Item 3: a quantidade não pode ser negativa.")},
    };
    const QStringList antes = retrato();
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        NotaLancada n = nota(JanelaEntrada::Digitada);
        c.mudar(n);
        dialogos().clear();
        const ResultadoLancamento r = lancarNota(app(), n, QString());
        EXPECT_FALSE(r.ok);
        EXPECT_TRUE(r.recusada);
        ASSERT_EQ(dialogos().messages.size(), 1);
        if (!c.mensagem.isEmpty()) {
            EXPECT_EQ(dialogos().messages.first().text, c.mensagem);
        }
        EXPECT_EQ(retrato(), antes);
    }
}

// Another machine posts the invoice after this one's window found it not posted: the posting
// here is refused inside its transaction, by the key or by the supplier's CNPJ, number and
// series, whichever window either machine used; a held copy has no key.
TEST_F(LancamentoTest, AnInvoicePostedOnAnotherMachineMeanwhileIsRefusedWithNothingWritten) {
    OutraMaquina outra(store);
    ASSERT_TRUE(outra.aberta);
    const struct {
        const char* nome;
        JanelaEntrada ali;
        bool chaveAli;
        JanelaEntrada aqui;
        bool chaveAqui;
        const char* mensagem;
    } casos[] = {
        {"cópia guardada, XML nas duas", JanelaEntrada::Xml, false, JanelaEntrada::Xml, false,
         kNotaXmlJaLancada},
        {"digitada ali, XML aqui", JanelaEntrada::Digitada, false, JanelaEntrada::Xml, true,
         kNotaXmlJaLancada},
        {"XML ali, simplificada aqui", JanelaEntrada::Xml, true, JanelaEntrada::Simplificada, false,
         kNotaDigitadaJaLancada},
        {"a mesma chave", JanelaEntrada::Xml, true, JanelaEntrada::Xml, true, kNotaJaLancada},
    };
    int numero = 500;
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        ++numero;
        const QString chave =
            QStringLiteral("3526031234567800019555001000000%1").arg(numero) + "1000001234";
        const auto preparar = [&](JanelaEntrada janela, bool comChave, const QString& cnpj) {
            NotaLancada n = nota(janela);
            n.cabecalho.cnpj = cnpj;
            n.cabecalho.numero = QString::number(numero);
            n.cabecalho.chave = comChave ? chave : QString();
            return n;
        };
        const NotaLancada aqui = preparar(caso.aqui, caso.chaveAqui, kCnpj);
        // What the window here found when it showed the invoice.
        ASSERT_FALSE(notaJaLancada(db(), kCnpj, aqui.cabecalho.numero, aqui.cabecalho.serie));
        ASSERT_FALSE(leitura_nfe::chaveLancada(db(), chave));

        ASSERT_TRUE(
            lancarNota(outra.app, preparar(caso.ali, caso.chaveAli, kCnpjDigitos), QString()).ok);
        const QStringList antes = retrato();
        dialogos().clear();
        const ResultadoLancamento r = lancarNota(app(), aqui, QString());
        EXPECT_FALSE(r.ok);
        EXPECT_TRUE(r.recusada);
        EXPECT_EQ(dialogos().texts(), QStringList{QString::fromUtf8(caso.mensagem)});
        EXPECT_EQ(retrato(), antes);
    }
}

// Another machine changes a product's sale price after this window loaded the invoice: the
// posting is refused with the product named and nothing written, and hands the price now to
// the window; a price already at the invoice's new one, or a posting that keeps sale prices,
// loses nothing and goes through.
TEST_F(LancamentoTest, ASalePriceAnotherMachineChangedSinceTheGridShowedItIsNotWrittenOver) {
    OutraMaquina outra(store);
    ASSERT_TRUE(outra.aberta);
    const QStringList itens = app().state.itens_configuracao;
    struct Caso {
        const char* nome;
        const QString* produto;
        int venda; // set there, in cents
        bool mantemVendas;
        bool recusada;
    };
    const Caso casos[] = {
        {"another price", &kP2, 650, false, true},
        {"the invoice's new price", &kP1, 400, false, false},
        {"item 93 keeps sale prices", &kP2, 650, true, false},
    };
    for (const CasoJanela& janela : kJanelas)
        for (const Caso& c : casos) {
            SCOPED_TRACE(std::string(janela.nome) + " / " + c.nome);
            for (const char* t : {"PRODUTOS", "NFISCAL", "XML_ENTRADA", "NOTA_LANCADA"})
                db().exec(QStringLiteral("DELETE FROM ") + QString::fromLatin1(t));
            produto(kP1, "ARROZ 5KG", 10, 200, 300, 1, 250);
            produto(kP2, "FEIJAO 1KG", 5, 400, 600, 0, 0);
            produto(kP3, "ACUCAR 1KG", 0, 100, 200, 0, 0);
            app().state.itens_configuracao = itens;
            if (c.mantemVendas) app().state.itens_configuracao[92] = QStringLiteral("S");
            const NotaLancada n = nota(janela.janela);
            outra.app.mercado().exec(
                QStringLiteral("UPDATE PRODUTOS SET PRECOVENDA = ? WHERE COD_PRODUTO = ?"),
                {Money::fromCents(c.venda).toDb(), *c.produto});
            const QStringList antes = retrato();
            dialogos().clear();
            const ResultadoLancamento r = lancarNota(app(), n, QString());
            EXPECT_EQ(r.ok, !c.recusada) << r.erro.toStdString();
            if (c.recusada) {
                EXPECT_TRUE(r.recusada);
                EXPECT_EQ(dialogos().texts(),
                          QStringList{mensagemOutraMaquinaProdutos() + comDigito(*c.produto) +
                                      QStringLiteral(" FEIJAO 1KG")});
                EXPECT_EQ(retrato(), antes);
                ASSERT_EQ(r.precos_relidos.size(), 1u);
                EXPECT_EQ(r.precos_relidos[0].codigo, *c.produto);
                EXPECT_EQ(r.precos_relidos[0].venda, Money::fromCents(c.venda));
            } else {
                EXPECT_EQ(dinheiro(*c.produto, "PRECOVENDA"), Money::fromCents(c.venda));
            }
        }
    app().state.itens_configuracao = itens;
}

// "001" and "1" are one invoice, and so are series "1" and "001": another machine's posting is
// found whichever way either machine wrote them, by the posting and by the windows' check.
// A supplier's item code names one product however the invoice prints it (an all-digit code by
// its number, any code without its separators, letters kept apart), and the product it was last
// posted as: a corrected link is the one proposed next, and one row stays per code.
TEST_F(LancamentoTest, ASuppliersItemCodeIsOneLinkToTheProductItWasLastPostedAs) {
    const QString cnpj31 = QStringLiteral("11.222.333/0001-81");
    cadastrarFornecedor(31, cnpj31, QStringLiteral("DISTRIBUIDORA"));
    const auto postar = [&](const char* numero, const char* codigoItem, const QString& produto,
                            double venda) {
        NotaLancada n;
        n.janela = JanelaEntrada::Digitada;
        n.cabecalho.cnpj = cnpj31;
        n.cabecalho.nome = QStringLiteral("DISTRIBUIDORA");
        n.cabecalho.numero = QString::fromLatin1(numero);
        n.cabecalho.serie = QStringLiteral("1");
        n.cabecalho.emissao = QStringLiteral("01/03/2026");
        n.cabecalho.fornecedor = 31;
        ItemLancado i = item(produto, 1, 1, 1, venda, venda, MarcaQuantidade::Nenhuma);
        i.cod_fornecedor = QString::fromLatin1(codigoItem);
        n.itens = {i};
        EXPECT_TRUE(lancarNota(app(), n, {}).ok) << numero;
    };
    const auto ligado = [&](const char* impresso) {
        ItemNfe i;
        i.cProd = QString::fromLatin1(impresso);
        i.cEAN = QStringLiteral("SEM GTIN");
        leitura_nfe::CasadorItens casador(db(), 31);
        const leitura_nfe::Casamento m = casador.casar(i);
        // The typed windows find the same link.
        const auto v = grade_digitada::vinculo(db(), 31, QString::fromLatin1(impresso));
        EXPECT_EQ(v ? v->cod_produto.rightJustified(13, QLatin1Char('0')) : QString(),
                  m.cadastrado() ? m.coluna1 : QString())
            << impresso;
        return m.cadastrado() ? m.codigo : QString();
    };
    const auto vinculos = [&] {
        return linhas(db(), QStringLiteral("SELECT COUNT(*) FROM CODIGODOFORNECEDOR WHERE "
                                           "CODIGO = 31"));
    };

    postar("101", "0123", kP1, 3);
    for (const char* impresso : {"123", "0123", "000123", "12-3"})
        EXPECT_EQ(ligado(impresso), kP1) << impresso;
    postar("102", "123", kP1, 3);
    EXPECT_EQ(vinculos(), 1);

    postar("103", "AB-12", kP2, 6);
    EXPECT_EQ(vinculos(), 2);
    for (const char* impresso : {"AB 12", "AB12", "AB/12", "AB-12"})
        EXPECT_EQ(ligado(impresso), kP2) << impresso;
    for (const char* impresso : {"0AB12", "AB120", "B12"})
        EXPECT_EQ(ligado(impresso), QString()) << impresso;

    // Posted as rice, then corrected to beans: beans from then on.
    postar("401", "555", kP1, 3);
    postar("402", "555", kP2, 6);
    EXPECT_EQ(ligado("555"), kP2);
    EXPECT_EQ(ligado("0555"), kP2);
    EXPECT_EQ(vinculos(), 3);
}

TEST_F(LancamentoTest, NumberAndSeriesAreComparedByValue) {
    OutraMaquina outra(store);
    ASSERT_TRUE(outra.aberta);
    struct Caso {
        const char* numeroAli;
        const char* serieAli;
        const char* numeroAqui;
        const char* serieAqui;
        bool mesma;
    };
    const Caso casos[] = {
        {"123", "1", "0123", "001", true}, {"00123", "01", "123", "1", true},
        {"123", "1", "123", "2", false},   {"1230", "1", "123", "1", false},
        {"1234", "1", "1.234", "1", true}, {"001.234", "1", "000.001.234", "01", true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.numeroAli) + "/" + c.serieAli + " x " + c.numeroAqui + "/" +
                     c.serieAqui);
        for (const char* t : {"NFISCAL", "NOTA_LANCADA"})
            db().exec(QStringLiteral("DELETE FROM ") + QString::fromLatin1(t));
        NotaLancada ali = nota(JanelaEntrada::Digitada);
        ali.cabecalho.numero = QString::fromLatin1(c.numeroAli);
        ali.cabecalho.serie = QString::fromLatin1(c.serieAli);
        ASSERT_TRUE(lancarNota(outra.app, ali, QString()).ok);

        NotaLancada aqui = nota(JanelaEntrada::Simplificada);
        aqui.cabecalho.numero = QString::fromLatin1(c.numeroAqui);
        aqui.cabecalho.serie = QString::fromLatin1(c.serieAqui);
        EXPECT_EQ(notaJaLancada(db(), kCnpj, aqui.cabecalho.numero, aqui.cabecalho.serie), c.mesma);
        const QStringList antes = retrato();
        dialogos().clear();
        const ResultadoLancamento r = lancarNota(app(), aqui, QString());
        EXPECT_EQ(r.ok, !c.mesma);
        if (c.mesma) {
            EXPECT_EQ(dialogos().texts(), QStringList{QString::fromUtf8(kNotaDigitadaJaLancada)});
            EXPECT_EQ(retrato(), antes);
        }
    }
}

// An invoice stored before numbers were read as numbers keeps its text as typed then, in NFISCAL
// and in its mark ("7.201", "07201", older versions also "7,201" and "7201.0"); typed plainly, it
// is the same invoice in every window, and the posting is refused with nothing written.
TEST_F(LancamentoTest, AnInvoiceStoredWithPointsOrZerosIsTheInvoiceTypedPlainly) {
    const struct {
        JanelaEntrada janela;
        const char* mensagem;
    } janelas[] = {{JanelaEntrada::Xml, kNotaXmlJaLancada},
                   {JanelaEntrada::Digitada, kNotaDigitadaJaLancada},
                   {JanelaEntrada::Simplificada, kNotaDigitadaJaLancada}};
    for (const char* antigo :
         {"7.201", "07201", "000.007.201", "7201.0", "7,201", "7.201,0", "7201,00"}) {
        for (const auto& j : janelas) {
            SCOPED_TRACE(std::string(antigo) + " " + std::to_string(static_cast<int>(j.janela)));
            for (const char* t : {"NFISCAL", "NOTA_LANCADA"})
                db().exec(QStringLiteral("DELETE FROM ") + QString::fromLatin1(t));
            NotaLancada ali = nota(JanelaEntrada::Digitada);
            ali.cabecalho.numero = QStringLiteral("7201");
            ASSERT_TRUE(lancarNota(app(), ali, QString()).ok);
            for (const char* t : {"NFISCAL", "NOTA_LANCADA"})
                db().exec(QStringLiteral("UPDATE %1 SET NNOTA = ?").arg(QString::fromLatin1(t)),
                          {QString::fromLatin1(antigo)});

            NotaLancada aqui = nota(j.janela);
            aqui.cabecalho.numero = QStringLiteral("7201");
            for (const char* serie : {"1", "001", ""})
                EXPECT_TRUE(notaJaLancada(db(), kCnpjDigitos, aqui.cabecalho.numero,
                                          QString::fromLatin1(serie)));
            EXPECT_FALSE(notaJaLancada(db(), kCnpj, aqui.cabecalho.numero, QStringLiteral("2")));
            EXPECT_FALSE(
                marcarNotaLancada(db(), kCnpj, aqui.cabecalho.numero, QStringLiteral("01")));
            const QStringList antes = retrato();
            dialogos().clear();
            EXPECT_FALSE(lancarNota(app(), aqui, QString()).ok);
            EXPECT_EQ(dialogos().texts(), QStringList{QString::fromUtf8(j.mensagem)});
            EXPECT_EQ(retrato(), antes);
        }
    }
}

// A stored number is read by value only where its decimals are zeros and its groups are
// thousands: these rows are other invoices, and 7201 posts.
TEST_F(LancamentoTest, AStoredNumberWithOtherDecimalsOrGroupsIsAnotherInvoice) {
    NotaLancada ali = nota(JanelaEntrada::Digitada);
    ali.cabecalho.numero = QStringLiteral("7201");
    for (const char* outro : {"720,1", "7201.5", "72.010", "72010,0", "0,7201"}) {
        SCOPED_TRACE(outro);
        for (const char* t : {"NFISCAL", "NOTA_LANCADA"})
            db().exec(QStringLiteral("DELETE FROM ") + QString::fromLatin1(t));
        ASSERT_TRUE(lancarNota(app(), ali, QString()).ok);
        for (const char* t : {"NFISCAL", "NOTA_LANCADA"})
            db().exec(QStringLiteral("UPDATE %1 SET NNOTA = ?").arg(QString::fromLatin1(t)),
                      {QString::fromLatin1(outro)});
        EXPECT_FALSE(notaJaLancada(db(), kCnpj, ali.cabecalho.numero, QStringLiteral("1")));
        EXPECT_TRUE(lancarNota(app(), ali, QString()).ok);
    }
}

// The database refuses a second mark of a posted invoice, the marks of a store's older postings
// included; deleting the invoice takes its mark, and it can be posted again.
TEST_F(LancamentoTest, APostedInvoiceIsMarkedOnceUntilItIsDeleted) {
    ASSERT_TRUE(lancarNota(app(), nota(JanelaEntrada::Digitada), QString()).ok);
    EXPECT_FALSE(marcarNotaLancada(db(), kCnpjDigitos, QStringLiteral("123"), QStringLiteral("1")));
    OutraMaquina outra(store);
    ASSERT_TRUE(outra.aberta);
    EXPECT_THROW(outra.app.mercado().exec(QStringLiteral("INSERT INTO NOTA_LANCADA (CGCFORNECEDOR, "
                                                         "NNOTA, SERIE) VALUES (?, '123', '1')"),
                                          {kCnpjDigitos}),
                 DbError);

    // A store of an older version: its posted invoices are marked at the start.
    db().exec(QStringLiteral("DROP TABLE NOTA_LANCADA"));
    criarEsquemaNotas(db());
    EXPECT_FALSE(marcarNotaLancada(db(), kCnpj, QStringLiteral("123"), QStringLiteral("1")));

    // The stock window's load took the level from the operator code; a manager deletes.
    app().state.nivel_operador = 2;
    const ResultadoExclusaoNota e = excluirNotaEntrada(app(), {kCnpj, QStringLiteral("123"), {}});
    ASSERT_EQ(e.estado, ResultadoExclusaoNota::Estado::Excluida);
    dialogos().clear();
    EXPECT_TRUE(lancarNota(app(), nota(JanelaEntrada::Xml), QString()).ok)
        << dialogos().texts().join('|').toStdString();
}

TEST_F(LancamentoTest, TheAuthorisationPromptCanBeCancelledAndItsNameIsAudited) {
    const QString prompt = QStringLiteral("Quem autorizou alteração do(s) preco(s) de venda ?");
    // Item 30 off: no question, no name.
    EXPECT_EQ(pedirAutorizador(app(), JanelaEntrada::Xml), QString());
    EXPECT_TRUE(dialogos().prompts.isEmpty());
    app().state.itens_configuracao[29] = QStringLiteral("s");
    dialogos().typed(QStringLiteral("  ")).typed(QStringLiteral(" JOSE "));
    EXPECT_EQ(pedirAutorizador(app(), JanelaEntrada::Xml), QStringLiteral("JOSE"));
    EXPECT_EQ(dialogos().prompts, (QStringList{prompt, prompt}));
    dialogos().clear();
    dialogos().cancelInput();
    EXPECT_EQ(pedirAutorizador(app(), JanelaEntrada::Digitada), std::nullopt);
    EXPECT_EQ(dialogos().prompts,
              QStringList{QStringLiteral("Quem autorizou alteração do preco de venda ?")});

    const ResultadoLancamento r =
        lancarNota(app(), nota(JanelaEntrada::Digitada), QStringLiteral("JOSE"));
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(auditoria().last(), QStringLiteral("Preços da nota:123 autorizados por JOSE"));
}

// Every NF-e of the test documents, read as the window reads it, posts its items as the XML has
// them, and is refused the second time.
TEST_F(LancamentoTest, EveryTestDocumentPostsItsItemsAndOnlyOnce) {
    const QStringList arquivos = documentosNfeDeTeste();
    ASSERT_GE(arquivos.size(), 13);
    int livre = 500000;
    for (const QString& arquivo : arquivos) {
        SCOPED_TRACE(arquivo.toStdString());
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        QString erro;
        const std::optional<NfeLida> nfe = lerXmlNfe(f.readAll(), &erro);
        ASSERT_TRUE(nfe) << erro.toStdString();
        qint64 fornecedor = 0;
        if (const auto f = leitura_nfe::fornecedorPorCnpj(db(), nfe->CNPJCPF))
            fornecedor = f->codigo;
        else
            fornecedor = gravarFornecedor(db(), leitura_nfe::fornecedorDoEmitente(*nfe));
        GridModel celulas;
        NotaTrabalho trabalho(app(), celulas);
        leitura_nfe::preencherItens(trabalho, db(), *nfe, fornecedor, trabalho.opcoes());
        ASSERT_EQ(trabalho.linhasItens(), nfe->itens.size());
        for (int linha = 1; linha <= trabalho.linhasItens(); ++linha)
            if (celulas.text(linha, col_nota::Codigo).isEmpty())
                celulas.setText(
                    linha, col_nota::Codigo,
                    comDigito(QStringLiteral("%1").arg(++livre, 12, 10, QLatin1Char('0'))));
        CabecalhoNota& c = trabalho.cabecalho;
        c.cnpj = leitura_nfe::mascaraCnpj(nfe->CNPJCPF);
        c.nome = nfe->xNome;
        c.numero = nfe->nNF;
        c.serie = nfe->Serie;
        c.emissao = nfe->dEmi;
        c.valorLiquido = nfe->vProd;
        c.valorIcms = nfe->vICMS;
        c.valorIpi = nfe->vIPI;
        c.valorTotal = nfe->vNF;
        c.chave = nfe->chNFe;
        c.fornecedor = fornecedor;
        const QString pasta = store.driveC() + QStringLiteral("/TVL/NFES_BAIXADAS/teste");
        const NotaLancada n =
            notaDoXml(trabalho, arquivo, pasta, nfe->chNFe + QStringLiteral("-nfe.xml"));
        ASSERT_EQ(n.itens.size(), nfe->itens.size());

        const ResultadoLancamento r = lancarNota(app(), n, QString());
        ASSERT_TRUE(r.ok) << r.erro.toStdString();
        EXPECT_TRUE(
            QFile::exists(pasta + QLatin1Char('/') + nfe->chNFe + QStringLiteral("-nfe.xml")));
        QSqlQuery q = db().query(
            QStringLiteral("SELECT CODPRODUTO, QTD, QUANTIDADE, VALTOTAL, DEMISSA "
                           "FROM NFISCAL WHERE CGCFORNECEDOR = ? AND NNOTA = ? AND SERIE = ?"),
            {c.cnpj, nfe->nNF.trimmed(), nfe->Serie.trimmed()});
        int total = 0;
        while (q.next()) {
            ++total;
            EXPECT_EQ(Money::fromDb(q.value(3)), Money::readNumber(nfe->vNF));
            EXPECT_EQ(
                q.value(4).toString(),
                QDate::fromString(nfe->dEmi, QStringLiteral("dd/MM/yyyy")).toString(Qt::ISODate));
        }
        EXPECT_EQ(total, nfe->itens.size());
        // Each item's line: its product, the XML's quantity, the units by the pack factor, its
        // NCM.
        const auto linhaTexto = [](const QString& codigo, double qtd, double quantidade,
                                   const QString& ncm) {
            return QStringLiteral("%1|%2|%3|%4")
                .arg(codigo)
                .arg(qtd, 0, 'f', 3)
                .arg(quantidade, 0, 'f', 3)
                .arg(ncm);
        };
        QStringList esperadas, gravadas;
        for (int linha = 1; linha <= trabalho.linhasItens(); ++linha) {
            const ItemNfe& it = nfe->itens.at(linha - 1);
            const double qtd = valorNumerico(it.qCom);
            esperadas << linhaTexto(celulas.text(linha, col_nota::Codigo).left(12), qtd,
                                    qtd * leitura_nfe::fatorEmbalagem(it, false), it.NCM.trimmed());
        }
        QSqlQuery l =
            db().query(QStringLiteral("SELECT CODPRODUTO, QTD, QUANTIDADE, NCM FROM NFISCAL "
                                      "WHERE CGCFORNECEDOR = ? AND NNOTA = ? AND SERIE = ?"),
                       {c.cnpj, nfe->nNF.trimmed(), nfe->Serie.trimmed()});
        while (l.next())
            gravadas << linhaTexto(l.value(0).toString(), l.value(1).toDouble(),
                                   l.value(2).toDouble(), l.value(3).toString());
        esperadas.sort();
        gravadas.sort();
        EXPECT_EQ(gravadas, esperadas);

        const ResultadoLancamento denovo = lancarNota(app(), n, QString());
        EXPECT_TRUE(denovo.recusada);
        EXPECT_EQ(linhas(db(),
                         QStringLiteral("SELECT count(*) FROM NFISCAL WHERE CGCFORNECEDOR = ? "
                                        "AND NNOTA = ? AND SERIE = ?"),
                         {c.cnpj, nfe->nNF.trimmed(), nfe->Serie.trimmed()}),
                  total);
    }
}

// The child program posting a large invoice is killed at several points: the store holds all
// of it or none, and its databases stay whole. Two children posting the same key: one lands.
class LancamentoFilhoTest : public ::testing::Test {
protected:
    void SetUp() override {
        QString erro;
        ASSERT_TRUE(store.abrirLoja(&erro)) << erro.toStdString();
        produtosDeCarga(db(), kItens);
        ASSERT_TRUE(journal.openShared(caminhoMovimentacao(store.app().paths())));
    }
    Database& db() { return store.app().mercado(); }

    QProcess* filho(const QString& chave, const QStringList& opcoes = {}) {
        auto* p = new QProcess(&pais);
        p->setProgram(QCoreApplication::applicationDirPath() + QStringLiteral("/lancamento_filho"));
        p->setArguments(QStringList{store.programFolder(), QString::number(kItens), chave} +
                        opcoes);
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p->start();
        return p;
    }

    // Counts of what the posting writes; SQLite files checked whole.
    struct Contagem {
        int nfiscal, movimentos, chaves;
        double estoque;
    };
    Contagem contar() {
        if (!db().onServer()) {
            for (Database* b : {&db(), &journal})
                EXPECT_EQ(b->scalar(QStringLiteral("PRAGMA integrity_check")).toString(),
                          QStringLiteral("ok"));
        }
        return {db().scalar(QStringLiteral("SELECT count(*) FROM NFISCAL")).toInt(),
                journal.scalar(QStringLiteral("SELECT count(*) FROM MOVIMENTACAO")).toInt(),
                db().scalar(QStringLiteral("SELECT count(*) FROM XML_ENTRADA")).toInt(),
                db().scalar(QStringLiteral("SELECT SUM(ESTOQUEATUAL) FROM PRODUTOS")).toDouble()};
    }

    static constexpr int kItens = 400;
    TestStore store;
    Database journal;
    QObject pais;
};

TEST_F(LancamentoFilhoTest, AKilledPostingLeavesAllOrNothing) {
    // Killed after the first, a middle and the last item, before the commit: nothing.
    for (const int ponto : {1, 150, kItens}) {
        SCOPED_TRACE(ponto);
        QProcess* p = filho(QStringLiteral("35260312345678000195550010000000011000000001"),
                            {QStringLiteral("--passo")});
        ASSERT_TRUE(p->waitForStarted(10000));
        int item = 0;
        while (item < ponto && p->state() == QProcess::Running) {
            if (!p->canReadLine() && !p->waitForReadyRead(10000)) break;
            while (p->canReadLine())
                if (p->readLine().startsWith("item") && ++item < ponto) p->write("\n");
        }
        ASSERT_EQ(item, ponto);
        p->kill();
        p->waitForFinished(10000);
        const Contagem c = contar();
        EXPECT_EQ(c.chaves, 0);
        EXPECT_EQ(c.nfiscal, 0);
        EXPECT_EQ(c.movimentos, 0);
        EXPECT_DOUBLE_EQ(c.estoque, 0);
    }
    // Let run: all of it.
    QProcess* p = filho(QStringLiteral("35260312345678000195550010000000011000000001"));
    ASSERT_TRUE(p->waitForFinished(120000));
    EXPECT_EQ(p->exitCode(), 0);
    const Contagem c = contar();
    EXPECT_EQ(c.chaves, 1);
    EXPECT_EQ(c.nfiscal, kItens);
    EXPECT_EQ(c.movimentos, kItens);
    EXPECT_DOUBLE_EQ(c.estoque, kItens * 2.0);
}

TEST_F(LancamentoFilhoTest, TwoCopiesPostingOneKeyLandOnce) {
    const QString chave = QStringLiteral("35260312345678000195550010000099991000099999");
    QProcess* a = filho(chave);
    QProcess* b = filho(chave);
    ASSERT_TRUE(a->waitForFinished(120000));
    ASSERT_TRUE(b->waitForFinished(120000));
    const QList<int> saidas{a->exitCode(), b->exitCode()};
    // 0: posted; 3: refused as posted already.
    EXPECT_TRUE(saidas.contains(0) && saidas.contains(3))
        << saidas.at(0) << " " << saidas.at(1) << " " << a->readAll().right(300).toStdString()
        << b->readAll().right(300).toStdString();
    const Contagem c = contar();
    EXPECT_EQ(c.chaves, 1);
    EXPECT_EQ(c.nfiscal, kItens);
    EXPECT_DOUBLE_EQ(c.estoque, kItens * 2.0);
}

} // namespace
} // namespace kv::test
