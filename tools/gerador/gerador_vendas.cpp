#include "gerador/gerador_vendas.h"

#include "analysis/logs_mes.h"
#include "analysis/resumo_anual.h"
#include "analysis/schema.h"
#include "platform/db.h"
#include "platform/files.h"
#include "platform/insercao_lotes.h"
#include "platform/quantity.h"
#include "platform/trava_arquivo.h"
#include "startup/utilities.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QSqlQuery>
#include <algorithm>
#include <map>
#include <memory>
#include <random>
#include <vector>

namespace kv::gerador {

namespace {

constexpr int kUltimoSegundo = 24 * 3600 - 1;

// Draws from one seeded sequence; the same seed gives the same sales on every machine.
class Sorteio {
public:
    explicit Sorteio(quint32 semente) : gerador_(semente) {}
    int entre(int a, int b) { return a + static_cast<int>(gerador_() % quint32(b - a + 1)); }
    bool umEm(int n) { return gerador_() % quint32(n) == 0; }

private:
    std::mt19937 gerador_;
};

QString textoHora(int segundo) {
    const int h = segundo / 3600, m = segundo / 60 % 60, s = segundo % 60;
    const QChar texto[] = {QChar(u'0' + h / 10), QChar(u'0' + h % 10), QChar(u':'),
                           QChar(u'0' + m / 10), QChar(u'0' + m % 10), QChar(u':'),
                           QChar(u'0' + s / 10), QChar(u'0' + s % 10)};
    return QString(texto, 8);
}

// One LOGS row.
struct Linha {
    int maquina = 0;
    int segundo = 0;
    const ProdutoVenda* produto = nullptr; // item rows
    QString descricao;                     // other rows ("CUPOM CANCELADO")
    Money preco;
    double quantidade = 0;
    Money total, recebido;
    int operacao = 0;
    int cupom = 0;
};

// Where a coupon's rows and lines go.
class Destino {
public:
    virtual ~Destino() = default;
    virtual void linha(const Linha& l) = 0;
    // The suite kinds' journal of the checkout, when this destination keeps it.
    virtual bool guardaDiario() const = 0;
    virtual void diario(int caixa, const QString& texto) = 0;
    // A catalogue product sold for good (not cancelled, in a coupon not cancelled).
    virtual void vendido(const ProdutoVenda& p, double quantidade, int caixa) = 0;
};

// The day as the payment and customer lines write it.
struct Dia {
    QDate data;
    QString iso;    // LOGS.DATA
    QString diario; // "DD/MM/YYYY"
};

struct Pagamento {
    int codigo = 0;
    Money valor;
};

// The checkouts of one store: the coupons they register, in the kind's codes.
class Checkouts {
public:
    Checkouts(const QList<ProdutoVenda>& produtos, TipoPdv tipo, QStringList modalidades,
              quint32 semente)
        : produtos_(produtos), tipo_(tipo), modalidades_(std::move(modalidades)), sorte_(semente) {
        QSet<QString> codigos;
        for (const ProdutoVenda& p : produtos)
            codigos.insert(p.codigo);
        // A few codes the checkouts do not know, sold as "PRODUTO NAO ENCONTRADO".
        for (int i = 0; desconhecidos_.size() < 8 && i < 1000; ++i) {
            ProdutoVenda p;
            p.codigo =
                QStringLiteral("0000009%1").arg(sorte_.entre(0, 99999), 5, 10, QLatin1Char('0'));
            if (codigos.contains(p.codigo) || p.codigo == QLatin1String(kCodigoSacola)) continue;
            codigos.insert(p.codigo);
            p.digito = digito_ean13(p.codigo);
            p.descricao = QString::fromLatin1(kDescricaoNaoEncontrado);
            p.unidade = QStringLiteral("UN");
            p.preco = Money::fromCents(sorte_.entre(99, 2999));
            desconhecidos_.push_back(p);
        }
        sacola_.codigo = QString::fromLatin1(kCodigoSacola);
        sacola_.digito = digito_ean13(sacola_.codigo);
        sacola_.descricao = QString::fromLatin1(kDescricaoSacola);
        sacola_.unidade = QStringLiteral("UN");
        sacola_.preco = Money::fromCents(10);
    }

    bool suite() const { return tipo_ != TipoPdv::Outro; }
    Sorteio& sorte() { return sorte_; }

    // Registers coupon `numero` of checkout `caixa` from `segundo` on; returns the second of its
    // last event.
    int cupom(Destino& d, const Dia& dia, int caixa, int numero, int segundo) {
        const bool cancelado = suite() && sorte_.umEm(40);
        diario_ = suite() && d.guardaDiario();
        Linha l;
        l.maquina = caixa;
        l.cupom = numero;
        l.segundo = segundo;
        if (diario_)
            d.diario(caixa, QStringLiteral("CLIENTE %1 %2 CUPOM %3")
                                .arg(dia.diario, textoHora(segundo))
                                .arg(numero, 6, 10, QLatin1Char('0')));
        Money registrado, devido;
        const int itens = sorte_.entre(1, 8);
        for (int i = 1; i <= itens; ++i) {
            const ProdutoVenda* p = escolherProduto(i);
            const int mil = p->pesado ? sorte_.entre(100, 2500)
                                      : 1000 * (sorte_.umEm(8) ? sorte_.entre(2, 4) : 1);
            const double quantidade = arredondarQuantidade(mil / 1000.0);
            const Money total = p->preco.times(quantidade).rounded(2);
            l.produto = p;
            l.operacao = 62;
            l.preco = p->preco;
            l.quantidade = quantidade;
            l.total = total;
            d.linha(l);
            if (diario_)
                d.diario(caixa, linhaItem("062", i, *p, p->preco, quantidade, total, numero));
            registrado += total;
            const bool itemCancelado = !cancelado && p != &sacola_ && sorte_.umEm(25);
            if (itemCancelado) {
                avancar(l);
                l.preco = -p->preco;
                l.total = -total;
                d.linha(l);
                if (diario_)
                    d.diario(caixa, linhaItem("017", i, *p, -p->preco, quantidade, -total, numero));
                if (tipo_ != TipoPdv::SuiteAntigo) escrever(d, l, 70, total, total);
            } else {
                devido += total;
                if (!cancelado && p->descricao != QLatin1String(kDescricaoNaoEncontrado) &&
                    p != &sacola_)
                    d.vendido(*p, quantidade, caixa);
            }
            avancar(l);
        }
        l.produto = nullptr;
        l.preco = Money();
        l.quantidade = 0;
        if (diario_)
            d.diario(caixa, QStringLiteral("TOTAL_CUPOM #01%1#02").arg(devido.toFixed(10)));
        // The suite writes the coupon's total between its items and its tenders.
        if (tipo_ != TipoPdv::Outro) escrever(d, l, 99, Money(), devido);
        pagar(d, dia, l, devido, cancelado);
        if (tipo_ == TipoPdv::Outro) {
            escrever(d, l, 4, Money(), registrado);
            escrever(d, l, 7, Money(), Money());
        }
        if (cancelado) {
            if (diario_)
                d.diario(caixa,
                         tipo_ == TipoPdv::SuiteAntigo
                             ? QStringLiteral("**CUPOM CANCELADO  CUPOM CANCELADO**")
                             : QStringLiteral("011%1 #OPERADOR:01 MPCANCELADO #01%2#02 #03%1")
                                   .arg(dia.diario, devido.toFixed(10)));
            l.descricao = QString::fromLatin1(kDescricaoCupomCancelado);
            escrever(d, l, 70, devido, devido);
            l.descricao.clear();
        }
        return l.segundo;
    }

    // The lines a suite checkout's journal opens its day with: the machine, the morning's
    // supply and a reading that has no coupon number.
    void abrirDiario(Destino& d, const Dia& dia, int caixa, int segundo) {
        d.diario(caixa, QStringLiteral("MAQ%1 ABERTURA %2 %3")
                            .arg(caixa, 3, 10, QLatin1Char('0'))
                            .arg(dia.diario, textoHora(segundo)));
        d.diario(caixa, linhaValor(QStringLiteral("SU %1 SUPRIMENTO CX%2"), caixa, segundo, 40,
                                   Money::fromReais(50 + 10 * caixa)));
        d.diario(caixa, QStringLiteral("000 LEITURA X NUM_CUPOM=0"));
        // The newer reader does not count a customer line inside such a document.
        if (tipo_ == TipoPdv::SuiteNovo)
            d.diario(caixa, QStringLiteral("CLIENTE %1 LEITURA X").arg(dia.diario));
        d.diario(caixa, QStringLiteral("100 FIM DA LEITURA X"));
    }

    // The drawer opened without a sale and a withdrawal, in the middle of the day.
    void meioDoDia(Destino& d, int caixa, int segundo) {
        d.diario(caixa, QStringLiteral("GAV %1 ABRIU GAVETA AUTORIZADO").arg(textoHora(segundo)));
        d.diario(caixa, linhaValor(QStringLiteral("SA %1 SANGRIA CX%2"), caixa, segundo, 37,
                                   Money::fromReais(100 * caixa)));
    }

private:
    const ProdutoVenda* escolherProduto(int item) {
        if (suite() && item == 1 && sorte_.umEm(5)) return &sacola_;
        if (produtos_.isEmpty() || (!desconhecidos_.isEmpty() && sorte_.umEm(40)))
            return &desconhecidos_.at(sorte_.entre(0, int(desconhecidos_.size()) - 1));
        return &produtos_.at(sorte_.entre(0, int(produtos_.size()) - 1));
    }

    void avancar(Linha& l) { l.segundo = std::min(kUltimoSegundo, l.segundo + sorte_.entre(1, 3)); }

    void escrever(Destino& d, Linha& l, int operacao, Money total, Money recebido) {
        const Linha item = l;
        l.produto = nullptr;
        l.preco = Money();
        l.quantidade = 0;
        l.operacao = operacao;
        l.total = total;
        l.recebido = recebido;
        d.linha(l);
        l = item;
        l.recebido = Money();
        avancar(l);
    }

    // Item line of the journal: "062" (or "017" for the cancelled item), four characters not
    // read, the code with its check digit last, then the tagged fields. The line carries no date,
    // so that "SACOLA CLIENTE" never counts as a customer.
    static QString linhaItem(const char* tipo, int item, const ProdutoVenda& p, Money preco,
                             double quantidade, Money total, int numero) {
        return QLatin1String(tipo) + QStringLiteral("%1").arg(item, 4, 10, QLatin1Char('0')) +
               p.codigo + p.digito + QStringLiteral("#02") + preco.toString(2) +
               QStringLiteral("#03") + QString::number(quantidade, 'f', 3) + QStringLiteral("#04") +
               p.descricao + QStringLiteral("#06") + total.toString(2) + QStringLiteral("#07") +
               p.unidade + QStringLiteral("#09NUM_CUPOM=") + QString::number(numero);
    }

    // A supply or withdrawal line: the amount in ten characters at column `coluna` + 1, which
    // are also the line's last ten.
    static QString linhaValor(const QString& modelo, int caixa, int segundo, int coluna,
                              Money valor) {
        return modelo.arg(textoHora(segundo))
                   .arg(caixa, 3, 10, QLatin1Char('0'))
                   .leftJustified(coluna, QLatin1Char(' '), true) +
               valor.toFixed(10);
    }

    // The coupon's tenders: one, or a part in another tender and the rest in cash. A cancelled
    // coupon was paid in exact cash, the payment the older journal's cancel line takes off. The
    // suite's cash may be handed over in round notes; other checkouts record what was due.
    void pagar(Destino& d, const Dia& dia, Linha& l, Money devido, bool cancelado) {
        if (devido <= Money()) return;
        const int dinheiro = codigoDinheiro();
        QList<Pagamento> pagamentos;
        if (cancelado) {
            pagamentos.push_back({dinheiro, devido});
        } else if (devido >= Money::fromReais(20) && sorte_.umEm(4)) {
            const Money parte = devido.times(sorte_.entre(20, 80) / 100.0).rounded(2);
            pagamentos.push_back({outroCodigo(dinheiro), parte});
            pagamentos.push_back({dinheiro, devido - parte});
        } else {
            const int codigo = sorte_.umEm(2) ? dinheiro : outroCodigo(dinheiro);
            pagamentos.push_back({codigo, devido});
        }
        Money troco;
        Pagamento& ultimo = pagamentos.last();
        if (suite() && !cancelado && ultimo.codigo == dinheiro && sorte_.umEm(2)) {
            const qint64 dez = Money::fromReais(10).units();
            const Money entregue = Money::fromUnits((ultimo.valor.units() + dez - 1) / dez * dez);
            troco = entregue - ultimo.valor;
            ultimo.valor = entregue;
        }
        for (const Pagamento& p : pagamentos) {
            if (diario_) d.diario(l.maquina, linhaPagamento(dia, p));
            escrever(d, l, p.codigo, Money(), p.valor);
        }
        if (troco > Money()) {
            if (tipo_ == TipoPdv::SuiteNovo) escrever(d, l, 50, Money(), troco);
            if (tipo_ == TipoPdv::SuiteAntigo && diario_)
                d.diario(l.maquina, QStringLiteral("011%1 TROCO #OPERADOR:01 #01%2#02 #03%1")
                                        .arg(dia.diario, troco.toFixed(10)));
        }
    }

    int codigoDinheiro() const {
        return tipo_ == TipoPdv::SuiteNovo ? int(modalidades_.size()) + 1 : 54;
    }

    // A tender other than cash, cards the likeliest.
    int outroCodigo(int dinheiro) {
        if (tipo_ == TipoPdv::SuiteNovo)
            return modalidades_.isEmpty() ? dinheiro : sorte_.entre(1, int(modalidades_.size()));
        static constexpr int kOutro[] = {58, 58, 58, 57, 55, 56, 51};
        static constexpr int kSuite[] = {58, 58, 58, 57, 55, 56};
        return tipo_ == TipoPdv::Outro ? kOutro[sorte_.entre(0, int(std::size(kOutro)) - 1)]
                                       : kSuite[sorte_.entre(0, int(std::size(kSuite)) - 1)];
    }

    // "011", the day at columns 4-13, then the tender: the older layout's word, or the newer
    // one's "#MP" + modality name ("#MPDINHEIRO" for cash).
    QString linhaPagamento(const Dia& dia, const Pagamento& p) const {
        QString forma;
        if (tipo_ == TipoPdv::SuiteNovo) {
            forma = QStringLiteral("#MP") + (p.codigo <= modalidades_.size()
                                                 ? modalidades_.at(p.codigo - 1)
                                                 : QStringLiteral("DINHEIRO"));
        } else {
            switch (p.codigo) {
            case 54:
                forma = QStringLiteral("DINHEIRO");
                break;
            case 55:
                forma = QStringLiteral("CHEQUE");
                break;
            case 56:
                forma = QStringLiteral("OUTROS");
                break;
            case 57:
                forma = QStringLiteral("TICKET");
                break;
            default:
                forma = QStringLiteral("CARTAO");
                break;
            }
        }
        return QStringLiteral("011%1 %2 #OPERADOR:01 #01%3#02 #03%1")
            .arg(dia.diario, forma, p.valor.toFixed(10));
    }

    const QList<ProdutoVenda>& produtos_;
    TipoPdv tipo_;
    QStringList modalidades_;
    Sorteio sorte_;
    bool diario_ = false; // the coupon being registered goes to a journal too
    QList<ProdutoVenda> desconhecidos_;
    ProdutoVenda sacola_;
};

const char* const kInserirLogs =
    "INSERT INTO LOGS (MAQUINA, DATA, HORA, COD_PRODUTO, DESCRICAO, UNIDADE, FORNECEDOR, GRUPO, "
    "PRECOCOMPRA, PRECOVENDA, QUANTIDADE, TOTAL, VALORRECEBIDO, CODIGODAOPERACAO, numerodocupom, "
    "OK) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";

// Texts are written empty, never null: the readers count and compare them.
QString texto(const QString& t) {
    static const QString vazio = QStringLiteral("");
    return t.isNull() ? vazio : t;
}

constexpr int kColunasLogs = 16;

// Binds a row to the values of kInserirLogs that begin at `base`; tender and total rows have no
// product.
void ligarLinha(QSqlQuery& q, int base, const QString& dataIso, const Linha& l) {
    const ProdutoVenda* p = l.produto;
    q.bindValue(base, l.maquina);
    q.bindValue(base + 1, dataIso);
    q.bindValue(base + 2, textoHora(l.segundo));
    q.bindValue(base + 3, texto(p ? p->codigo : QString()));
    q.bindValue(base + 4, texto(p ? p->descricao : l.descricao));
    q.bindValue(base + 5, texto(p ? p->unidade : QString()));
    q.bindValue(base + 6, texto(p ? p->fornecedor : QString()));
    q.bindValue(base + 7, texto(p ? p->grupo : QString()));
    q.bindValue(base + 8, (p ? p->custo : Money()).toDb());
    q.bindValue(base + 9, l.preco.toDb());
    q.bindValue(base + 10, l.quantidade);
    q.bindValue(base + 11, l.total.toDb());
    q.bindValue(base + 12, l.recebido.toDb());
    q.bindValue(base + 13, l.operacao);
    q.bindValue(base + 14, l.cupom);
    q.bindValue(base + 15, texto(QString()));
}

void gravarLinha(QSqlQuery& q, const QString& dataIso, const Linha& l) {
    ligarLinha(q, 0, dataIso, l);
    runPrepared(q);
}

// `porTransacao`: each transaction takes the file's lock, as every writer of the data folder's
// files does; otherwise this run alone writes the file (it holds the lock for the whole run, or
// builds the file beside its place).
bool abrirArquivo(Database& db, const QString& caminho, QString* erro, bool porTransacao) {
    QDir().mkpath(QFileInfo(caminho).absolutePath());
    if (porTransacao ? db.openArquivoCompartilhado(caminho, Database::Open::Create)
                     : db.open(caminho, Database::Open::Create))
        return true;
    if (erro) *erro = QStringLiteral("Não foi possível criar %1: %2").arg(caminho, db.lastError());
    return false;
}

// A month's LOGS and PESQUISA, open in their transactions until every day is written.
struct ArquivosMes {
    Database logs, pesquisa;
    std::unique_ptr<Transaction> tLogs, tPesquisa;
    std::unique_ptr<QSqlQuery> inserirLogs, inserirPesquisa;
};

class Loja final : public Destino {
public:
    Loja(const Paths& paths, Database& mercado, int caixas)
        : paths_(paths), mercado_(mercado), diarios_(caixas + 1) {}

    bool abrirMes(const QDate& dia, QString* erro) {
        const QString chave = mesAnoArquivo(dia);
        auto& m = meses_[chave];
        if (!m) {
            m = std::make_unique<ArquivosMes>();
            if (!abrirArquivo(m->logs, caminhoMesLogs(paths_, chave), erro, true) ||
                !abrirArquivo(m->pesquisa, caminhoPesquisa(paths_, dia), erro, true))
                return false;
            criarTabelaLogs(m->logs);
            criarTabelaPesquisa(m->pesquisa);
            m->tLogs = std::make_unique<Transaction>(m->logs);
            m->tPesquisa = std::make_unique<Transaction>(m->pesquisa);
            m->inserirLogs =
                std::make_unique<QSqlQuery>(m->logs.prepare(QString::fromLatin1(kInserirLogs)));
            m->inserirPesquisa = std::make_unique<QSqlQuery>(m->pesquisa.prepare(QStringLiteral(
                "INSERT INTO PESQUISA (COD_PRODUTO, DIGITO, DESCRICAO, DATA, HORA, OK) "
                "VALUES (?, ?, ?, ?, ?, ?)")));
        }
        mes_ = m.get();
        return true;
    }

    void comecarDia(const Dia& dia) {
        dia_ = &dia;
        vendidos_.clear();
        saidas_.clear();
        for (QStringList& d : diarios_)
            d.clear();
    }

    void linha(const Linha& l) override { gravarLinha(*mes_->inserirLogs, dia_->iso, l); }
    bool guardaDiario() const override { return true; }
    void diario(int caixa, const QString& texto) override { diarios_[caixa].push_back(texto); }
    void vendido(const ProdutoVenda& p, double quantidade, int caixa) override {
        saidas_.push_back({texto(p.codigo), texto(p.descricao), p.preco.toDb(), texto(p.grupo),
                           quantidade, dia_->iso,
                           QStringLiteral("PDV%1").arg(caixa, 3, 10, QLatin1Char('0'))});
        vendidos_[p.codigo] += quantidade;
    }

    void consulta(const ProdutoVenda* p, const QString& codigo, int segundo) {
        QSqlQuery& q = *mes_->inserirPesquisa;
        q.bindValue(0, codigo);
        q.bindValue(1, texto(p ? p->digito : QString()));
        q.bindValue(2, texto(p ? p->descricao : QString()));
        q.bindValue(3, dia_->iso);
        q.bindValue(4, textoHora(segundo));
        q.bindValue(5, p ? QStringLiteral("S") : QStringLiteral("N"));
        runPrepared(q);
    }

    // The day's SAIDAS rows in sale order and DESEMPENHO rows in code order, many to a
    // statement (a statement per row costs a round trip each on the server), and the suite's
    // journals.
    bool fecharDia(QString* erro) {
        InsercaoEmLotes saidas(
            mercado_,
            QStringLiteral("INSERT INTO SAIDAS (codigoproduto, DESCRICAO, "
                           "precovenda, grupo, quantidade, data, origem) VALUES "),
            QStringLiteral("(?, ?, ?, ?, ?, ?, ?)"), 7, qint64(saidas_.size()));
        for (const QVariantList& linha : saidas_)
            for (const QVariant& v : linha)
                saidas.valor(v);
        QStringList codigos = vendidos_.keys();
        std::sort(codigos.begin(), codigos.end());
        InsercaoEmLotes desempenho(
            mercado_,
            QStringLiteral("INSERT INTO DESEMPENHO (COD_PRODUTO, DATA, QUANTIDADE) VALUES "),
            QStringLiteral("(?, ?, ?)"), 3, codigos.size());
        for (const QString& c : codigos)
            desempenho.adicionar({c, dia_->iso, arredondarQuantidade(vendidos_.value(c))});
        for (int caixa = 1; caixa < diarios_.size(); ++caixa) {
            if (diarios_.at(caixa).isEmpty()) continue;
            const QString caminho = caminhoDiario(paths_, caixa, dia_->data);
            QDir().mkpath(QFileInfo(caminho).absolutePath());
            if (!writeTextFile(caminho, diarios_.at(caixa), erro)) return false;
        }
        return true;
    }

    void concluir() {
        for (auto& [chave, m] : meses_) {
            m->inserirLogs.reset();
            m->inserirPesquisa.reset();
            m->tLogs->commit();
            m->tPesquisa->commit();
        }
    }

private:
    const Paths& paths_;
    Database& mercado_;
    std::map<QString, std::unique_ptr<ArquivosMes>> meses_;
    ArquivosMes* mes_ = nullptr;
    const Dia* dia_ = nullptr;
    QList<QStringList> diarios_;
    QHash<QString, double> vendidos_;
    std::vector<QVariantList> saidas_; // the day's, written when it closes
};

// When coupon `j` of a checkout's `n` of the day starts: spread over 07:00-22:00, checkouts a
// little apart; checkout 1 opens at midnight and the last checkout's last coupon runs at 23:59.
int inicioCupom(int j, int n, int caixa, int caixas, Sorteio& sorte) {
    if (caixa == 1 && j == 0) return sorte.entre(1, 9);
    if (caixa == caixas && j == n - 1) return 23 * 3600 + 59 * 60 + sorte.entre(1, 20);
    return 7 * 3600 + int(qint64(j) * 15 * 3600 / n) + 37 * (caixa - 1) + sorte.entre(0, 30);
}

void gravarModalidades(const Paths& paths, const QStringList& modalidades) {
    const QString caminho = paths.resolve(QStringLiteral("DADOS\\SETUP_M.CFG"));
    QString erro;
    if (!writeTextFile(caminho, modalidades, &erro)) throw DbError(erro);
}

} // namespace

TipoPdv tipoPdv(const QString& item43, const QString& item113, const QString& item115) {
    if (item43.trimmed().toUpper() != QLatin1String("S")) return TipoPdv::Outro;
    if (item113.startsWith(QLatin1Char('S')) && item115 == QLatin1String("N"))
        return TipoPdv::SuiteNovo;
    return TipoPdv::SuiteAntigo;
}

QList<ProdutoVenda> catalogoVendas(Database& mercado) {
    QList<ProdutoVenda> produtos;
    QSqlQuery q = mercado.query(QStringLiteral(
        "SELECT COD_PRODUTO, DIGITO, DESCRICAO, UNIDADE, FORNECEDOR, GRUPO, PRECOCOMPRA, "
        "PRECOVENDA FROM PRODUTOS WHERE PRECOVENDA > 0 ORDER BY COD_PRODUTO"));
    while (proximaLinha(q)) {
        ProdutoVenda p;
        p.codigo = q.value(0).toString().trimmed();
        p.digito = q.value(1).toString().trimmed();
        p.descricao = q.value(2).toString().trimmed();
        p.unidade = q.value(3).toString().trimmed();
        p.fornecedor = q.value(4).toString().trimmed();
        p.grupo = q.value(5).toString().trimmed();
        p.custo = Money::fromDb(q.value(6));
        p.preco = Money::fromDb(q.value(7));
        p.pesado = p.unidade.toUpper() == QLatin1String("KG");
        produtos.push_back(p);
    }
    return produtos;
}

TipoPdv tipoPdvDaLoja(const Paths& paths) {
    Database cfg;
    if (!cfg.openShared(paths.data(QStringLiteral("CFGTVL20.MDB")))) throw DbError(cfg.lastError());
    // Item n is the first column of row n, in the table's stored order.
    const QStringList itens =
        cfg.textos(QStringLiteral("SELECT VALOR FROM CONFIGURACAO ORDER BY ID"));
    const auto item = [&](int n) { return itens.value(n - 1); };
    return tipoPdv(item(43), item(113), item(115));
}

bool gerarVendasDemo(const Paths& paths, const QDate& hoje, QString* erro) {
    try {
        Database mercado;
        if (!mercado.openShared(paths.data(QStringLiteral("MERCADO.mdb"))))
            throw DbError(mercado.lastError());
        OpcoesVendas opcoes;
        opcoes.tipo = tipoPdvDaLoja(paths);
        opcoes.inicio = hoje.addMonths(-3);
        opcoes.fim = hoje.addDays(-1);
        return gerarVendas(paths, mercado, opcoes, erro);
    } catch (const std::exception& e) {
        if (erro) *erro = QString::fromStdString(e.what());
        return false;
    }
}

bool gerarVendas(const Paths& paths, Database& mercado, const OpcoesVendas& opcoes, QString* erro) {
    if (!opcoes.inicio.isValid() || !opcoes.fim.isValid() || opcoes.fim < opcoes.inicio ||
        opcoes.caixas < 1 || opcoes.caixas > 99 || opcoes.cuponsPorCaixaDia < 1) {
        if (erro) *erro = QStringLiteral("Período, caixas ou cupons inválidos");
        return false;
    }
    try {
        const QList<ProdutoVenda> produtos = catalogoVendas(mercado);
        if (produtos.isEmpty()) {
            if (erro) *erro = QStringLiteral("A loja não tem produtos com preço de venda");
            return false;
        }
        if (opcoes.tipo == TipoPdv::SuiteNovo) gravarModalidades(paths, opcoes.modalidades);
        Checkouts pdv(produtos, opcoes.tipo, opcoes.modalidades, opcoes.semente);
        Sorteio& sorte = pdv.sorte();
        Transaction t(mercado);
        Loja loja(paths, mercado, opcoes.caixas);
        QList<int> numeros(opcoes.caixas + 1, 0);
        const int n = opcoes.cuponsPorCaixaDia;
        for (QDate d = opcoes.inicio; d <= opcoes.fim; d = d.addDays(1)) {
            if (!loja.abrirMes(d, erro)) return false;
            const Dia dia{d, d.toString(Qt::ISODate), d.toString(QStringLiteral("dd/MM/yyyy"))};
            loja.comecarDia(dia);
            if (pdv.suite()) {
                for (int c = 1; c <= opcoes.caixas; ++c)
                    pdv.abrirDiario(loja, dia, c, 6 * 3600 + 50 * 60 + c);
            }
            // Coupons in time order across the checkouts.
            for (int j = 0; j < n; ++j) {
                for (int c = 1; c <= opcoes.caixas; ++c) {
                    if (pdv.suite() && j == n / 2) pdv.meioDoDia(loja, c, 14 * 3600 + c);
                    pdv.cupom(loja, dia, c, ++numeros[c],
                              inicioCupom(j, n, c, opcoes.caixas, sorte));
                }
            }
            for (int i = 0; i < opcoes.consultasPorDia; ++i) {
                const int segundo = i == 0 ? sorte.entre(0, 59)
                                    : i == opcoes.consultasPorDia - 1
                                        ? 23 * 3600 + 59 * 60 + sorte.entre(0, 59)
                                        : sorte.entre(7 * 3600, 22 * 3600);
                if (sorte.umEm(5)) {
                    loja.consulta(nullptr,
                                  QStringLiteral("0000008%1")
                                      .arg(sorte.entre(0, 99999), 5, 10, QLatin1Char('0')),
                                  segundo);
                } else {
                    const ProdutoVenda& p = produtos.at(sorte.entre(0, int(produtos.size()) - 1));
                    loja.consulta(&p, p.codigo, segundo);
                }
            }
            if (!loja.fecharDia(erro)) return false;
        }
        loja.concluir();
        for (int ano = opcoes.inicio.year(); ano <= opcoes.fim.year(); ++ano)
            if (!gerarResumoAnual(paths, ano, erro)) return false;
        t.commit();
        return true;
    } catch (const std::exception& e) {
        if (erro) *erro = QString::fromStdString(e.what());
        return false;
    }
}

namespace {

// The big month's rows go straight to the file, `kLote` rows a statement.
class SoLogs final : public Destino {
public:
    static constexpr int kLote = 32;
    explicit SoLogs(Database& db)
        : uma_(db.prepare(QString::fromLatin1(kInserirLogs))),
          lote_(db.prepare(QString::fromLatin1(kInserirLogs) +
                           QStringLiteral(", (%1)")
                               .arg(QStringList(kColunasLogs, QStringLiteral("?")).join(", "))
                               .repeated(kLote - 1))) {
        pendentes_.reserve(kLote);
    }
    void linha(const Linha& l) override {
        pendentes_.push_back({l, *dataIso});
        ++linhas;
        if (pendentes_.size() < kLote) return;
        for (int i = 0; i < kLote; ++i)
            ligarLinha(lote_, i * kColunasLogs, pendentes_.at(i).second, pendentes_.at(i).first);
        runPrepared(lote_);
        pendentes_.clear();
    }
    // The rows short of a whole statement.
    void concluir() {
        for (const auto& [l, data] : pendentes_)
            gravarLinha(uma_, data, l);
        pendentes_.clear();
    }
    bool guardaDiario() const override { return false; }
    void diario(int, const QString&) override {}
    void vendido(const ProdutoVenda&, double, int) override {}
    const QString* dataIso = nullptr;
    qint64 linhas = 0;

private:
    QSqlQuery uma_, lote_;
    QList<std::pair<Linha, QString>> pendentes_;
};

} // namespace

bool gerarMesLogs(const QString& caminho, const QDate& mes, qint64 eventos,
                  const QList<ProdutoVenda>& produtos, TipoPdv tipo, quint32 semente,
                  QString* erro) {
    // Another run, or a machine of the store, writing this month keeps its rows: the month is
    // refused, not made afresh under it. Held to the end, so that none starts meanwhile.
    QDir().mkpath(QFileInfo(caminho).absolutePath());
    const TravaArquivo trava(caminho, 0);
    if (!trava.obtida()) {
        if (erro)
            *erro = trava.ocupada()
                        ? QStringLiteral("%1 está sendo gravado por outro programa; nada foi "
                                         "gravado nem apagado.")
                              .arg(QDir::toNativeSeparators(caminho))
                        : QStringLiteral("Não foi possível travar ") + trava.motivo();
        return false;
    }
    Database db;
    if (!abrirArquivo(db, caminho, erro, false)) return false;
    try {
        const OpcoesVendas padrao;
        Checkouts pdv(produtos, tipo, padrao.modalidades, semente);
        constexpr int kCaixas = 12;
        const QDate primeiro(mes.year(), mes.month(), 1);
        const int dias = primeiro.daysInMonth();
        {
            Transaction t(db);
            // Made afresh inside the transaction, never by deleting the file: a connection still
            // open on it would write on into a file nobody reads, and a failed run leaves the
            // month as it was.
            db.exec(QStringLiteral("DROP TABLE IF EXISTS LOGS"));
            criarTabelaLogs(db);
            // Rows first, indexes after: one sort per index instead of a tree walk per row.
            for (const char* indice : kIndicesLogs)
                db.exec(QStringLiteral("DROP INDEX IF EXISTS %1").arg(QLatin1String(indice)));
            SoLogs destino(db);
            QList<int> numeros(kCaixas + 1, 0);
            double linhasPorCupom = 8; // refined as the month goes
            qint64 cupons = 0;
            for (int d = 0; d < dias && destino.linhas < eventos; ++d) {
                const QString iso = primeiro.addDays(d).toString(Qt::ISODate);
                destino.dataIso = &iso;
                const qint64 meta = eventos * (d + 1) / dias;
                // The day's coupons per checkout, spread over 06:00-23:00.
                const qint64 porCaixa = std::max<qint64>(
                    1, qint64((meta - destino.linhas) / linhasPorCupom / kCaixas) + 1);
                for (qint64 j = 0; destino.linhas < meta; ++j) {
                    const int inicio =
                        j == 0 ? 0
                               : int(std::min<qint64>(kUltimoSegundo,
                                                      6 * 3600 + j * 17 * 3600 / porCaixa));
                    for (int c = 1; c <= kCaixas && destino.linhas < meta; ++c) {
                        pdv.cupom(destino, Dia{primeiro.addDays(d), iso, {}}, c, ++numeros[c],
                                  std::min(kUltimoSegundo, inicio + c));
                        ++cupons;
                    }
                }
                linhasPorCupom = double(destino.linhas) / double(cupons);
            }
            destino.concluir();
            t.commit();
        }
        garantirIndicesLogs(db);
        return true;
    } catch (const std::exception& e) {
        if (erro) *erro = QString::fromStdString(e.what());
        return false;
    }
}

// The yearly summary.

bool gerarResumoAnual(const Paths& paths, int ano, QString* erro) {
    const QString caminho = caminhoResumoAnual(paths, ano);
    // Built beside the summary and put in its place when complete.
    const QString novo = caminho + QStringLiteral(".novo");
    const auto remover = [](const QString& arquivo) {
        for (const char* sufixo : {"", "-wal", "-shm"})
            QFile::remove(arquivo + QLatin1String(sufixo));
    };
    remover(novo);
    try {
        {
            Database db;
            if (!abrirArquivo(db, novo, erro, false)) return false;
            criarResumoAnual(db);
            for (int mes = 1; mes <= 12; ++mes) {
                const QString arquivo = caminhoMesLogs(paths, mesAnoArquivo(QDate(ano, mes, 1)));
                if (!QFileInfo(arquivo).isFile()) continue;
                db.exec(QStringLiteral("ATTACH DATABASE ? AS MES"), {arquivo});
                try {
                    db.exec(QStringLiteral(
                        "INSERT INTO LOGS (MAQUINA, DATA, HORA, COD_PRODUTO, DESCRICAO, "
                        "UNIDADE, FORNECEDOR, GRUPO, PRECOCOMPRA, PRECOVENDA, QUANTIDADE, TOTAL, "
                        "VALORRECEBIDO, CODIGODAOPERACAO, numerodocupom, OK) "
                        "SELECT MAQUINA, DATA, HORA, COD_PRODUTO, DESCRICAO, UNIDADE, "
                        "FORNECEDOR, GRUPO, PRECOCOMPRA, PRECOVENDA, QUANTIDADE, TOTAL, "
                        "VALORRECEBIDO, CODIGODAOPERACAO, numerodocupom, OK FROM MES.LOGS "
                        "ORDER BY ID"));
                } catch (const DbError&) {
                    db.exec(QStringLiteral("DETACH DATABASE MES"));
                    throw;
                }
                db.exec(QStringLiteral("DETACH DATABASE MES"));
            }
        }
        remover(caminho);
        if (!QFile::rename(novo, caminho))
            throw DbError(QStringLiteral("Não foi possível gravar %1").arg(caminho));
        return true;
    } catch (const std::exception& e) {
        remover(novo);
        if (erro) *erro = QString::fromStdString(e.what());
        return false;
    }
}

} // namespace kv::gerador
