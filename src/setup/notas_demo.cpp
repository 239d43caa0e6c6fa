#include "setup/notas_demo.h"

#include "invoices/copias_nota.h"
#include "invoices/lancamento.h"
#include "platform/clock.h"
#include "platform/db.h"
#include "platform/dialogs.h"
#include "startup/app.h"

#include <QSqlQuery>
#include <memory>

namespace kv {

namespace {

// Nobody answers while a store is made: a message is kept as the reason of a failure.
class DialogosDaLoja final : public Dialogs {
public:
    explicit DialogosDaLoja(QString& ultima) : ultima_(ultima) {}
    Answer message(const Message& m) override {
        ultima_ = m.text;
        return m.defaultButton.value_or(Answer::Ok);
    }
    std::optional<QString> input(const QString&, const QString&, const QString&) override {
        return std::nullopt;
    }
    QString openFileName(const QString&, const QString&, const QString&) override { return {}; }
    QString saveFileName(const QString&, const QString&, const QString&) override { return {}; }
    QString choosePrinter(const QString&) override { return {}; }

private:
    QString& ultima_;
};

struct Fornecedor {
    qint64 codigo = 0;
    QString nome;
    QString cnpj;
};

struct Produto {
    QString codigo; // 12 digits and the check digit
    QString descricao;
    QString aliquota;
    Money custo;
    Money venda;
};

// An item of `quantidade` units at the product's cost, its sale price kept.
ItemLancado item(const Produto& p, double quantidade) {
    ItemLancado it;
    it.codigo = p.codigo;
    it.descricao = p.descricao;
    it.unidade = QStringLiteral("UN");
    it.quantidade = it.quantidade_total = quantidade;
    it.valor = it.total = p.custo.times(quantidade).rounded();
    it.preco_custo = it.preco_final = it.custo_unitario = it.custo_produto = p.custo;
    it.venda_atual = it.venda = p.venda;
    it.aliquota = p.aliquota;
    return it;
}

} // namespace

bool criarNotasDemo(const Paths& paths, const QDate& hoje, QString* erro) {
    QString mensagem;
    App app(paths, std::make_unique<DialogosDaLoja>(mensagem),
            std::make_unique<ManualClock>(QDateTime(hoje.addDays(-3), QTime(10, 0))));
    auto falha = [&](const QString& motivo) {
        if (erro) *erro = motivo;
        return false;
    };
    Database& db = app.mercado();
    if (!db.openShared(paths.data(QStringLiteral("MERCADO.mdb")))) return falha(db.lastError());
    RunState& s = app.state;
    s.codigo_operador = s.nome_operador = QStringLiteral("GERENTE");
    s.itens_configuracao = QStringList(150, QString());
    try {
        QList<Fornecedor> fornecedores;
        QSqlQuery f = db.query(QStringLiteral(
            "SELECT CODIGO, RAZAOSOC, CGC FROM FORNECEDORES ORDER BY CODIGO LIMIT 3"));
        while (f.next())
            fornecedores.push_back(
                {f.value(0).toLongLong(), f.value(1).toString(), f.value(2).toString()});
        QList<Produto> produtos;
        QSqlQuery p = db.query(QStringLiteral(
            "SELECT COD_PRODUTO, DIGITO, DESCRICAO, SITUACAOTRIBUTARIA, PRECOCOMPRA, PRECOVENDA "
            "FROM PRODUTOS WHERE PRECOCOMPRA > 0 ORDER BY COD_PRODUTO LIMIT 15"));
        while (p.next())
            produtos.push_back({p.value(0).toString() + p.value(1).toString(),
                                p.value(2).toString(), p.value(3).toString(),
                                Money::fromDb(p.value(4)), Money::fromDb(p.value(5))});
        if (fornecedores.size() < 3 || produtos.size() < 15)
            return falha(QStringLiteral("A loja de demonstração não tem fornecedores e produtos "
                                        "para as notas."));

        for (int n = 0; n < 3; ++n) {
            NotaLancada nota;
            nota.janela = JanelaEntrada::Digitada;
            CabecalhoLancado& c = nota.cabecalho;
            c.cnpj = fornecedores[n].cnpj;
            c.nome = fornecedores[n].nome;
            c.numero = QString::number(4101 + n);
            c.serie = QStringLiteral("1");
            c.emissao = hoje.addDays(-5 + n).toString(QStringLiteral("dd/MM/yyyy"));
            c.fornecedor = fornecedores[n].codigo;
            for (int i = 0; i < 5; ++i)
                nota.itens.push_back(item(produtos[n * 5 + i], 6.0 * (i + 1)));
            for (const ItemLancado& it : nota.itens)
                c.valor_total += it.total;
            c.valor_liquido = c.valor_total;
            c.valor_icms = c.valor_ipi = Money();
            if (n < 2) {
                if (!lancarNota(app, nota, QString()).ok) return falha(mensagem);
                continue;
            }
            // The third is being typed: held, with the cells of the full typed window.
            QList<QStringList> linhas;
            for (const ItemLancado& it : nota.itens) {
                QStringList l(copias_nota::colunasGrade(JanelaEntrada::Digitada));
                l[0] = it.codigo;
                l[2] = it.descricao;
                l[3] = QStringLiteral("1");
                l[4] = l[5] = QString::number(it.quantidade, 'f', 3);
                l[6] = l[12] = it.total.toString();
                l[7] = l[11] = it.custo_unitario.toString();
                l[13] = l[15] = it.venda.toString();
                l[17] = it.aliquota;
                linhas.push_back(l);
            }
            const copias_nota::CabecalhoCopia cabecalho{c.cnpj,
                                                        c.nome,
                                                        c.numero,
                                                        c.serie,
                                                        c.emissao,
                                                        c.valor_total.toString(),
                                                        QStringLiteral("0.00"),
                                                        QStringLiteral("0.00"),
                                                        c.valor_total.toString()};
            if (copias_nota::salvar(db, JanelaEntrada::Digitada, cabecalho, linhas) !=
                copias_nota::Guarda::Guardada)
                return falha(QStringLiteral("A nota guardada de demonstração não foi gravada."));
        }
    } catch (const DbError& e) {
        return falha(QStringLiteral("Ocorreu o erro: ") + e.message());
    }
    return true;
}

} // namespace kv
