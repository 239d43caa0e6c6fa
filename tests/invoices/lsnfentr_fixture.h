#pragma once

#include "finance/bancos.h"
#include "finance/titulos.h"
#include "invoices/LSNFENTR.h"
#include "invoices/dfe.h"
#include "invoices/lancamento.h"
#include "invoices/lancamento_teste.h"
#include "invoices/notas_fixture.h"
#include "startup/journal.h"

#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace kv::test {

// The invoice viewer's store: a supplier, three products and the finance, DF-e and journal
// databases open beside the main one; invoices are posted through lancarNota as the entry
// windows post them.
class LsnfentrFixture : public NotasFixture {
protected:
    static inline const QString kCnpj = QStringLiteral("12.345.678/0001-95");
    static inline const QString kNome = QStringLiteral("FORNECEDOR TESTE");
    static inline const QString kP1 = QStringLiteral("000000000011");
    static inline const QString kP2 = QStringLiteral("000000000028");
    static inline const QString kP3 = QStringLiteral("000000000035");

    void SetUp() override {
        NotasFixture::SetUp();
        if (HasFatalFailure()) return;
        // The stock window's load took the level from the operator code; a manager may delete.
        app().state.nivel_operador = 2;
        app().state.perfil_operador.clear();
        db().exec(QStringLiteral("INSERT INTO GRUPOS (CODIGO, DESCRICAO) VALUES (1, 'MERCEARIA')"));
        db().exec(QStringLiteral("INSERT INTO FORNECEDORES (CODIGO, RAZAOSOC, FANTASIA, CGC) "
                                 "VALUES (7, 'FORNECEDOR TESTE LTDA', ?, ?)"),
                  {kNome, kCnpj});
        produto(kP1, "ARROZ 5KG", 10);
        produto(kP2, "FEIJAO 1KG", 5);
        produto(kP3, "ACUCAR 1KG", 0);
        ASSERT_TRUE(abrirBancosFinanceiro(app()));
        QString erro;
        ASSERT_TRUE(abrirDfe(dfe, app().paths(), &erro)) << erro.toStdString();
        ASSERT_TRUE(journal.openShared(caminhoMovimentacao(app().paths())));
    }

    void TearDown() override {
        vigia_.stop();
        for (const char* nome : {"LSNFENTR", "cfornec"})
            app().windows().unload(QString::fromLatin1(nome));
        NotasFixture::TearDown();
    }

    void produto(const QString& codigo, const char* descricao, double estoque) {
        db().exec(QStringLiteral(
                      "INSERT INTO PRODUTOS (COD_PRODUTO, DIGITO, DESCRICAO, GRUPO, UNIDADE, "
                      "ESTOQUEATUAL, SALAO, DEPOSITO, PRECOCOMPRA, PRECOVENDA, PROMOCAOATIVA, "
                      "METODO, ETIQUETAS, IMPRESSO) VALUES (?, ?, ?, 'MERCEARIA', 'UN', ?, 0, ?, "
                      "10000, 20000, 0, 0, 0, 0)"),
                  {codigo, digito_ean13(codigo), QString::fromUtf8(descricao), estoque, estoque});
    }

    // The 44-digit access key of the number and series, laid out as the issuer makes it.
    static QString chave(const QString& numero, const QString& serie) {
        return QStringLiteral("352603") + somenteDigitos(kCnpj) + QStringLiteral("55") +
               QStringLiteral("%1").arg(serie.toInt(), 3, 10, QLatin1Char('0')) +
               QStringLiteral("%1").arg(numero.toInt(), 9, 10, QLatin1Char('0')) +
               QStringLiteral("1000000123");
    }

    struct Item {
        QString codigo;
        double quantidade_total;
    };
    // An XML invoice of the supplier: its key listed in the DF-e database first, as the DF-e
    // window lists it, so that posting moves it to the bin.
    NotaLancada nota(const QString& numero, const QString& serie, const std::vector<Item>& itens,
                     Money total = Money::fromCents(16850)) {
        NotaLancada n;
        n.janela = JanelaEntrada::Xml;
        CabecalhoLancado& c = n.cabecalho;
        c.cnpj = kCnpj;
        c.nome = kNome;
        c.numero = numero;
        c.serie = serie;
        c.emissao = QStringLiteral("01/03/2026");
        c.valor_liquido = Money::fromCents(15000);
        c.valor_icms = Money::fromCents(1800);
        c.valor_ipi = Money();
        c.valor_total = total;
        c.fornecedor = 7;
        c.chave = chave(numero, serie);
        c.observacao = QStringLiteral("ENTREGA PARCIAL");
        for (const Item& i : itens) {
            ItemLancado it;
            it.codigo = comDigito(i.codigo);
            it.descricao = db().scalar(QStringLiteral("SELECT DESCRICAO FROM PRODUTOS WHERE "
                                                      "COD_PRODUTO = ?"),
                                       {i.codigo})
                               .toString();
            it.grupo = QStringLiteral("MERCEARIA");
            it.unidade = QStringLiteral("UN");
            it.quantidade = i.quantidade_total;
            it.quantidade_total = i.quantidade_total;
            it.valor = it.total = Money::fromReais(1).times(i.quantidade_total);
            it.preco_custo = it.custo_unitario = it.custo_produto = Money::fromReais(1);
            it.venda_atual = it.preco_final = Money::fromReais(2);
            it.venda = Money::fromReais(2);
            it.percentual_lucro = it.acrescimo = 100;
            n.itens.push_back(it);
        }
        return n;
    }

    void lancar(const NotaLancada& n) {
        // A key posted and deleted before is in the bin already.
        adicionarDocumentoDfe(dfe, {n.cabecalho.chave, somenteDigitos(kCnpj), kNome,
                                    n.cabecalho.numero, QStringLiteral("2026-03-01T10:00:00"),
                                    n.cabecalho.valor_total, QStringLiteral("/tmp/x.xml")});
        const ResultadoLancamento r = lancarNota(app(), n, {});
        ASSERT_TRUE(r.ok) << r.erro.toStdString();
    }

    // A payable title of the finance database for the supplier and number.
    qint64 titulo(const QString& numero, const QString& cnpj = kCnpj) {
        titulos::Titulo t;
        t.titulo = numero;
        t.plano_contas = 1;
        t.sub_contas = 1;
        t.parte_id = cnpj;
        t.parte_descricao = kNome;
        t.data = app().clock().today();
        t.descricao = QStringLiteral("NF ") + numero;
        t.forma_pagamento = 1;
        t.valor_total = Money::fromCents(16850);
        return titulos::gravarNovo(
            app().financeiro(), titulos::Familia::Pagar, t,
            titulos::dividir(t.valor_total, Money(), 2, 30, app().clock().today()));
    }

    using NotasFixture::janela;
    LSNFENTR* janela() { return this->janela<LSNFENTR>(QStringLiteral("LSNFENTR")); }

    // Runs `passo` once `pronto` holds, from inside whatever modal loop runs then (the viewer
    // and the supplier register open modally). A watch that waits in vain gives up after five
    // seconds, closing the modal windows so that the test ends.
    void quando(std::function<bool()> pronto, std::function<void()> passo) {
        QObject::disconnect(&vigia_, nullptr, nullptr, nullptr);
        int voltas = 0;
        QObject::connect(&vigia_, &QTimer::timeout, [this, pronto, passo, voltas]() mutable {
            if (!pronto()) {
                if (++voltas < 500) return;
                vigia_.stop();
                ADD_FAILURE() << "the awaited window state never came";
                for (const char* nome : {"cfornec", "LSNFENTR"})
                    app().windows().unload(QString::fromLatin1(nome));
                return;
            }
            vigia_.stop();
            passo();
        });
        vigia_.start(10);
    }

    Database dfe;
    Database journal;

private:
    QTimer vigia_;
};

} // namespace kv::test
