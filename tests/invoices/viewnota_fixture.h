#pragma once

#include "invoices/notas_fixture.h"
#include "platform/money.h"
#include "startup/app.h"

#include <QTimer>
#include <QWidget>

namespace kv::test {

// A posted item row of NFISCAL, as the listings read it.
struct LinhaNf {
    LinhaNf(const QString& nome, const QString& numero, const QString& emissao,
            const QString& entrada, Money valtotal)
        : nome(nome), numero(numero), emissao(emissao), entrada(entrada), valtotal(valtotal) {}

    QString nome;
    QString numero;
    QString emissao; // ISO
    QString entrada; // ISO
    Money valtotal;
    QString operador = QStringLiteral("GERENTE");
    QString grupo = QStringLiteral("MERCEARIA");
    QString descricao = QStringLiteral("ARROZ");
    double quantidade = 1;
    Money custo = Money::fromReais(1);
    QString serie = QStringLiteral("1");
    QString cnpj = QStringLiteral("11.111.111/0001-11");
    QString observacao;
};

// The invoice viewer's stand-in: records the keys it was opened with and closes at once.
class VisualizadorGravado : public QWidget {
public:
    struct Chaves {
        QString nome, numero, serie, cnpj;
        int modo_abertura = 0;
        bool operator==(const Chaves&) const = default;
    };
    explicit VisualizadorGravado(App& app, QList<Chaves>& aberturas)
        : app_(app), aberturas_(aberturas) {}

protected:
    void showEvent(QShowEvent*) override {
        const RunState& s = app_.state;
        aberturas_ << Chaves{s.nome_fornecedor_nota, s.numero_nota, s.serie_nota,
                             s.cnpj_fornecedor_nota, s.modo_abertura};
        QTimer::singleShot(0, this, &QWidget::hide);
    }

private:
    App& app_;
    QList<Chaves>& aberturas_;
};

// The invoice tests' store with NFISCAL rows written directly and the viewer's stand-in.
class ListagemNotasFixture : public NotasFixture {
protected:
    void SetUp() override {
        NotasFixture::SetUp();
        app().windows().add(QStringLiteral("LSNFENTR"),
                            [this] { return new VisualizadorGravado(app(), aberturas); });
    }
    void TearDown() override {
        for (const char* nome : {"viewnota", "viewnot2", "LSNFENTR"})
            app().windows().unload(QString::fromLatin1(nome));
        NotasFixture::TearDown();
    }

    void gravar(const LinhaNf& l) {
        db().exec(QStringLiteral(
                      "INSERT INTO NFISCAL (CGCFORNECEDOR, RAZAOSOCIAL, NNOTA, SERIE, DEMISSA, "
                      "VALTOTAL, DESCRICAO, QUANTIDADE, PRECOCUSTO, DATAENTRADA, OBSERVACAO, "
                      "GRUPO, nomedooperador) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                  {l.cnpj, l.nome, l.numero, l.serie, l.emissao, l.valtotal.toDb(), l.descricao,
                   l.quantidade, l.custo.toDb(), l.entrada, l.observacao, l.grupo,
                   l.operador.isNull() ? QVariant() : QVariant(l.operador)});
    }

    // March 2026 and its edges: an invoice of ten item rows, invoices without an operator, a
    // stock entry of the product register, bonus invoices, a cancelled supplier, an invoice of
    // no value, names with LIKE's wildcards and a quote, the same number from two suppliers.
    void gravarMes() {
        const Money r = Money::fromReais(1);
        LinhaNf a{"ATACADO ALFA", "100", "2026-03-02", "2026-03-05", r.times(150)};
        a.observacao = QStringLiteral("  entregue no sábado  ");
        for (int i = 1; i <= 10; ++i) {
            a.descricao = QStringLiteral("ITEM %1").arg(i);
            gravar(a);
        }
        LinhaNf semOperador{"SEM OPERADOR LTDA", "101", "2026-03-03", "2026-03-06", r.times(20)};
        semOperador.operador = QString();
        gravar(semOperador);
        LinhaNf operadorVazio{"OPERADOR VAZIO SA", "102", "2026-03-03", "2026-03-06", r.times(21)};
        operadorVazio.operador = QStringLiteral("");
        gravar(operadorVazio);
        gravar({"Entrada no cadastro", "", "2026-03-04", "2026-03-04", r.times(5)});
        gravar({"ATACADO ALFA", "123(BONIF)", "2026-03-05", "2026-03-07", r.times(30)});
        gravar({"Cancelado Distribuidora", "200", "2026-03-06", "2026-03-08", r.times(40)});
        LinhaNf beta{"BETA 50% O'BRIEN", "300", "2026-03-01", "2026-03-31", r.times(60)};
        beta.grupo = QStringLiteral("HORTIFRUTI");
        beta.cnpj = QStringLiteral("33.333.333/0001-33");
        beta.serie = QStringLiteral("2");
        gravar(beta);
        gravar({"GAMA 500 LTDA", "301", "2026-03-31", "2026-03-09", r.times(70)});
        gravar({"ATACADO ALFA", "400", "2026-02-28", "2026-04-01", r.times(80)});
        gravar({"ZERO LTDA", "500", "2026-03-10", "2026-03-10", Money()});
        gravar({"ATACADO OMEGA", "100", "2026-03-03", "2026-03-06", r.times(10)});
        gravar({"Cancelado Distribuidora", "9(bonif)", "2026-03-11", "2026-03-11", r.times(9)});
    }

    QList<VisualizadorGravado::Chaves> aberturas;
};

} // namespace kv::test
