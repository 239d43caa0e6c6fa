#include "pos/carga_pdv.h"

#include "platform/db.h"
#include "platform/files.h"
#include "platform/money.h"
#include "pos/campos.h"
#include "pos/lote_arquivos.h"
#include "pos/terminais_consulta.h"
#include "product/composicao.h"
#include "product/flags.h"
#include "startup/app.h"
#include "startup/startup.h"

#include <QLoggingCategory>
#include <QSqlError>
#include <QSqlQuery>
#include <array>
#include <cstring>
#include <vector>

namespace kv {

Q_LOGGING_CATEGORY(lcCargaPdv, "kavron.pdv")

namespace {

const QString kTitulo = QStringLiteral("Pellaro Sistemas");
const QString kBasePdv = QStringLiteral("C:\\TORVALE\\DADOS\\BASEPDV.TXT");
const QString kBasePdvA = QStringLiteral("C:\\TORVALE\\DADOS\\BASEPDVA.TXT");
const QString kPastaLog = QStringLiteral("C:\\TORVALE\\LOG\\");
const QString kItp = QStringLiteral("C:\\TORVALE\\DADOS\\ITP.TXT");
const QString kItpA = QStringLiteral("C:\\TORVALE\\DADOS\\ITPA.TXT");

constexpr int kTamanhoLinha = 198;

// The twelve tax situations as the checkouts know them.
struct TabelaAliquotas {
    QByteArray cabecalho; // the header's codes, 4 characters each, blank ones left out
    std::array<QString, 13> codigoLinha; // positions 1 to 12; 0 stays empty
};

// Empty when ALIQUOTA has no row.
std::optional<TabelaAliquotas> lerAliquotas(Database& db) {
    QSqlQuery q = db.query(QStringLiteral(
        "SELECT SEQUENCIA, CORRESPONDENTE, DESCRICAO FROM ALIQUOTA ORDER BY SEQUENCIA"));
    TabelaAliquotas t;
    int posicao = 0;
    while (q.next()) {
        if (++posicao > 12) continue;
        const QString codigo = q.value(1).toString().trimmed();
        t.codigoLinha[posicao] = codigo;
        if (!codigo.isEmpty()) t.cabecalho += fixedField(codigo, 4);
    }
    if (posicao == 0) return std::nullopt;
    return t;
}

QByteArray cabecalho(App& app, const TabelaAliquotas& aliquotas) {
    QByteArray linha =
        toCp1252(app.clock().now().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")).trimmed());
    linha += fixedField(app.item(1), 40);
    linha += fixedField(app.item(3), 18);
    linha += fixedField(app.item(5), 40);
    linha += aliquotas.cabecalho;
    // Nothing goes between the two marks.
    linha += "#01#02";
    return linha;
}

// A fixed line of the load, filled field by field at the 1-based positions of its layout.
class LinhaFixa {
public:
    LinhaFixa() : bytes_(kTamanhoLinha, ' ') {}
    void texto(int pos, int largura, const QString& valor) {
        bytes(pos, fixedField(valor, largura));
    }
    void bytes(int pos, const QByteArray& valor) {
        std::memcpy(bytes_.data() + pos - 1, valor.constData(),
                    std::min<qsizetype>(valor.size(), kTamanhoLinha - pos + 1));
    }
    void direita(int pos, int largura, const QByteArray& valor) {
        bytes(pos, valor.rightJustified(largura, ' '));
    }
    const QByteArray& conteudo() const { return bytes_; }

private:
    QByteArray bytes_;
};

// Columns of the load's product query, in its order.
enum Coluna {
    cId,
    cCodigo,
    cDigito,
    cDescricao,
    cGrupo,
    cUnidade,
    cSituacao,
    cFornecedor,
    cPrecoCompra,
    cPrecoVenda,
    cPromocaoAtiva,
    cPrecoPromocao,
    cEstoque,
    cUnit1,
    cPreco2,
    cMetodo,
    cEspecial,
    cVendidoComo,
    cPrecoEspecial,
    cQuantidades
};

// Every product in numeric code order, each with its special prices in SEQUENCIA order (one row
// per special price, or one row with empty special columns).
const char* const kSqlProdutos =
    "SELECT p.rowid, p.COD_PRODUTO, p.DIGITO, p.DESCRICAO, p.GRUPO, p.UNIDADE, "
    "p.SITUACAOTRIBUTARIA, p.FORNECEDOR, p.PRECOCOMPRA, p.PRECOVENDA, p.PROMOCAOATIVA, "
    "p.PRECOPROMOCAO, p.ESTOQUEATUAL, p.UNIT1, p.PRECO2, p.METODO, "
    "e.rowid, e.VENDIDO_COMO, e.PRECO, e.QUANTIDADES "
    "FROM PRODUTOS p LEFT JOIN PRECOS_ESPECIAIS e ON e.CODIGO = p.COD_PRODUTO "
    "ORDER BY CAST(p.COD_PRODUTO AS INTEGER), p.rowid, e.SEQUENCIA";

bool soDigitos(const QString& texto) {
    for (QChar c : texto)
        if (c < u'0' || c > u'9') return false;
    return true;
}

QString mensagemCodigo(const QString& descricao, const QString& codigo) {
    return QStringLiteral("ATENÇÃO, O PRODUTO ") + descricao +
           QStringLiteral(" ESTÁ COM PROBLEMA SÉRIO EM SEU CÓDIGO QUE É ÊSTE: ") + codigo +
           QStringLiteral(", VERIFIQUE, EXCLUA-O E ENVIE TODOS NOVAMENTE.");
}

struct Deixado {
    qint64 id;
    QVariant metodo;
};

// BASEPDV.TXT and ARQUIVOPDV2, product by product.
class EscritaProdutos {
public:
    EscritaProdutos(Database& db, const TabelaAliquotas& aliquotas, ArquivoNovo& arquivo,
                    ResultadoCarga& resultado)
        : db_(db), aliquotas_(aliquotas), arquivo_(arquivo), resultado_(resultado),
          insercao_(db.handle()) {
        insercao_.setForwardOnly(true);
        if (!insercao_.prepare(QStringLiteral(
                "INSERT INTO ARQUIVOPDV2 (COD_PRODUTO, DESCRICAO, PRECOVENDA) VALUES (?, ?, ?)")))
            throw DbError(insercao_.lastError().text());
    }

    void executar() {
        QSqlQuery q = db_.query(consultaProdutosCarga());
        qint64 atual = -1;
        bool enviado = false;
        while (q.next()) {
            const qint64 id = q.value(cId).toLongLong();
            if (id != atual) {
                atual = id;
                enviado = produto(q);
            }
            if (enviado && !q.isNull(cEspecial)) especial(q);
        }
    }

    const std::vector<Deixado>& deixados() const { return deixados_; }

private:
    bool produto(const QSqlQuery& q) {
        const QString descricao = q.value(cDescricao).toString();
        codigo_ = q.value(cCodigo).toString().trimmed() + q.value(cDigito).toString().trimmed();
        if (codigo_.size() != 13 || !soDigitos(codigo_)) {
            resultado_.mensagens << Dialogs::Message{mensagemCodigo(descricao, codigo_),
                                                     kTitulo,
                                                     Dialogs::Icon::Critical,
                                                     Dialogs::Buttons::Ok,
                                                     {}};
            ++resultado_.deixados;
            deixados_.push_back({q.value(cId).toLongLong(), q.value(cMetodo)});
            return false;
        }
        descricao_ = descricao;
        const Money preco = q.value(cPromocaoAtiva).toDouble() > 0
                                ? Money::fromDb(q.value(cPrecoPromocao))
                                : Money::fromDb(q.value(cPrecoVenda));

        insercao_.bindValue(0, codigo_);
        insercao_.bindValue(1, descricao);
        insercao_.bindValue(2, preco.toDb());
        if (!insercao_.exec()) throw DbError(insercao_.lastError().text());

        const UnidadePdv unidade = unidadePdv(q.value(cUnidade).toString());
        const qint64 mil = milesimos(q.value(cEstoque).toDouble());
        const qint64 estoque = unidade.pesada ? mil : centesimosDeMilesimos(mil);
        const qint64 absoluto = estoque < 0 ? -estoque : estoque;
        const QByteArray campoEstoque = (estoque < 0 ? QByteArray("-") : QByteArray()) +
                                        QByteArray::number(absoluto).rightJustified(10, '0');

        const int situacao = valorInteiro(q.value(cSituacao).toString());
        const QString codAliquota = situacao > 12   ? QStringLiteral("I")
                                    : situacao >= 1 ? aliquotas_.codigoLinha[situacao]
                                                    : QString();

        LinhaFixa l;
        l.texto(1, 13, codigo_);
        l.bytes(14, inteiroZeros(preco.cents(), 10));
        l.texto(24, 40, descricao);
        l.texto(64, 20, q.value(cGrupo).toString().trimmed());
        l.texto(84, 2, unidade.codigo);
        l.texto(86, 2, codAliquota);
        l.texto(88, 20, q.value(cFornecedor).toString().trimmed());
        l.bytes(108, inteiroZeros(Money::fromDb(q.value(cPrecoCompra)).cents(), 10));
        l.direita(118, 20, campoEstoque);
        l.bytes(158, "0000000000");
        l.bytes(168, '0' + codigo_.toLatin1());
        l.bytes(182, "TT");
        l.bytes(193, q.value(cUnit1).toInt() == 1 ? "1" : "0");
        l.direita(194, 5, toCp1252(quantidadeTexto(q.value(cPreco2).toDouble())).left(5));
        linha_ = l;
        arquivo_.linha(linha_.conteudo());
        ++resultado_.produtos;
        return true;
    }

    // The product's line with the special price, its pack and its quantity.
    void especial(const QSqlQuery& q) {
        LinhaFixa l = linha_;
        l.bytes(14, inteiroZeros(Money::fromDb(q.value(cPrecoEspecial)).cents(), 10));
        l.texto(24, 40,
                descricao_.left(28) + QLatin1Char('(') +
                    q.value(cVendidoComo).toString().trimmed() + QLatin1Char(')'));
        l.bytes(138, inteiroZeros(milesimos(q.value(cQuantidades).toDouble()), 10));
        arquivo_.linha(l.conteudo());
    }

    Database& db_;
    const TabelaAliquotas& aliquotas_;
    ArquivoNovo& arquivo_;
    ResultadoCarga& resultado_;
    QSqlQuery insercao_;
    QString codigo_;
    QString descricao_;
    LinhaFixa linha_;
    std::vector<Deixado> deixados_;
};

// ITP.TXT: each kit with at least one component still in PRODUTOS, in description order.
int escreverKits(Database& db, ArquivoNovo& arquivo) {
    arquivo.linha(" ");
    arquivo.linha(toCp1252(QStringLiteral(" Tab. Índices Técnicos de Produção")));
    QSqlQuery kits = db.query(QStringLiteral("SELECT COD_PRODUTO, DIGITO, DESCRICAO FROM PRODUTOS "
                                             "WHERE USA_COMPOSICAO <> 0 "
                                             "ORDER BY DESCRICAO, COD_PRODUTO"));
    int quantos = 0;
    while (kits.next()) {
        const QString codigoKit = kits.value(0).toString();
        const QString codigo = codigoKit.trimmed() + kits.value(1).toString().trimmed();
        if (codigo.size() != 13 || !soDigitos(codigo))
            continue; // left out of BASEPDV.TXT too, with its message
        const QList<ComponenteKit> componentes = lerComponentes(db, codigoKit);
        if (componentes.isEmpty()) continue;
        ++quantos;
        arquivo.linha(" ");
        arquivo.linha(toCp1252(codigo + QStringLiteral(" - ") + kits.value(2).toString()));
        arquivo.linha(" ");
        arquivo.linha(QByteArray("INSUMOS").leftJustified(25, ' ') + "QTDE UN   ESTOQUE");
        arquivo.linha(" ");
        for (const ComponenteKit& c : componentes)
            arquivo.linha(fixedField(c.descricao, 20) + ' ' +
                          decimal3(c.quantidade).toLatin1().rightJustified(8, ' ') + ' ' +
                          fixedField(c.unidade, 3) + ' ' +
                          decimal3(c.estoque).toLatin1().rightJustified(8, ' '));
    }
    return quantos;
}

// What stops a load, with the message that tells it.
struct Interrupcao {
    Dialogs::Message mensagem;
};

Dialogs::Message mensagemErro(const QString& descricao) {
    return {QStringLiteral("Ocorreu o erro: ") + descricao,
            kTitulo,
            Dialogs::Icon::Critical,
            Dialogs::Buttons::Ok,
            {}};
}

void carregar(App& app, ResultadoCarga& r) {
    Database& db = app.mercado();
    const std::optional<TabelaAliquotas> aliquotas = lerAliquotas(db);
    if (!aliquotas)
        throw Interrupcao{{QStringLiteral("PRECISA DEFINIR AS ALÍQUOTAS."),
                           {},
                           Dialogs::Icon::None,
                           Dialogs::Buttons::Ok,
                           {}}};

    // The write lock is held from the first read to the marks, so that the products marked as
    // sent are exactly the ones written.
    Transaction t(db);
    db.exec(QStringLiteral("UPDATE PRODUTOS SET UNIT1 = 0 WHERE UNIT1 IS NULL"));
    db.exec(QStringLiteral("UPDATE PRODUTOS SET PRECO2 = 0 WHERE PRECO2 IS NULL"));
    db.exec(QStringLiteral("DELETE FROM ARQUIVOPDV2"));
    db.exec(QStringLiteral("DELETE FROM ARQUIVOPDV"));

    const Paths& paths = app.paths();
    LoteArquivos lote;
    ArquivoNovo& base = lote.novo(paths.resolve(kBasePdv));
    base.linha(cabecalho(app, *aliquotas));
    EscritaProdutos escrita(db, *aliquotas, base, r);
    escrita.executar();

    if (app.item(45).trimmed().toUpper() == QLatin1String("S")) {
        for (TerminalConsulta tipo : {TerminalConsulta::Sweda, TerminalConsulta::Gertec})
            if (std::optional<Dialogs::Message> m = gerar_arquivo_terminal(app, tipo, lote))
                r.mensagens << *m;
    }

    ArquivoNovo& copia = lote.copia(base, paths.resolve(kBasePdvA));
    if (app.item(62).trimmed().toUpper() == QLatin1String("S"))
        lote.copia(copia, paths.resolve(kPastaLog + nomeCopiaDatada(app.clock().now())));

    ArquivoNovo& itp = lote.novo(paths.resolve(kItp));
    r.kits = escreverKits(db, itp);
    lote.copia(itp, paths.resolve(kItpA));

    marcarTodos(db, Alteracao::Liberado);
    // A product left out was not sent: it keeps its mark.
    for (const Deixado& d : escrita.deixados())
        db.exec(QStringLiteral("UPDATE PRODUTOS SET METODO = ? WHERE rowid = ?"), {d.metodo, d.id});

    lote.colocarNoLugar();
    t.commit();
    r.concluida = true;
}

} // namespace

UnidadePdv unidadePdv(const QString& unidade) {
    const QString u = unidade.toUpper();
    bool pesada = false;
    if (u != QLatin1String("UK"))
        for (QChar c : u)
            pesada = pesada || c == u'K' || c == u'L' || c == u'Q' || c == u'M';
    if (!pesada) {
        const QString codigo = u.left(2);
        return {codigo.trimmed().isEmpty() ? QStringLiteral("UN") : codigo, false};
    }
    // The checkout sells a "PP" unit by the piece, so its stock goes as units.
    if (u.contains(QLatin1String("PP"))) return {QStringLiteral("UN"), false};
    if (u.contains(u'M')) return {QStringLiteral("M"), true};
    if (u.contains(u'L')) return {QStringLiteral("L"), true};
    return {QStringLiteral("KG"), true};
}

QString consultaProdutosCarga() {
    return QString::fromLatin1(kSqlProdutos);
}

QString nomeCopiaDatada(const QDateTime& quando) {
    return quando.toString(QStringLiteral("yyMMddHH.mm")) + QLatin1Char('B');
}

ResultadoCarga CARGA_AUTOMATICA_TORVALE_PDV(App& app, ModoCarga modo) {
    ResultadoCarga r;
    std::optional<Interrupcao> interrupcao;
    try {
        carregar(app, r);
    } catch (const Interrupcao& i) {
        interrupcao = i;
    } catch (const FalhaArquivo& e) {
        interrupcao = Interrupcao{mensagemErro(e.texto())};
    } catch (const DbError& e) {
        interrupcao = Interrupcao{mensagemErro(e.message())};
    }
    if (interrupcao) {
        // Nothing of the run took effect: only the reason is told.
        r = ResultadoCarga{};
        r.falha = interrupcao->mensagem.text;
        r.mensagens = {interrupcao->mensagem};
    }
    // Shown after the transaction ended, so that no box waits while the data is locked.
    if (modo == ModoCarga::Menu)
        for (const Dialogs::Message& m : r.mensagens)
            app.dialogs().message(m);
    return r;
}

ResultadoCarga CargaAutomatica::executar() {
    ResultadoCarga r = CARGA_AUTOMATICA_TORVALE_PDV(app_, ModoCarga::Timer);
    QStringList textos;
    for (const Dialogs::Message& m : r.mensagens)
        textos << m.text;
    const QString problema = textos.join(QLatin1Char(' '));
    if (!problema.isEmpty() && problema != problema_)
        for (const QString& texto : textos)
            qCWarning(lcCargaPdv).noquote() << "Carga dos PDVs:" << texto;
    problema_ = problema;
    return r;
}

} // namespace kv
