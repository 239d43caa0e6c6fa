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
#include "startup/utilities.h"

#include <QFileInfo>
#include <QHash>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QThread>
#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace kv {

Q_LOGGING_CATEGORY(lcCargaPdv, "kavron.pdv")

namespace {

const QString kTituloCarga = kTituloPellaro;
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
    while (proximaLinha(q)) {
        if (++posicao > 12) continue;
        const QString codigo = q.value(1).toString().trimmed();
        t.codigoLinha[posicao] = codigo;
        if (!codigo.isEmpty()) t.cabecalho += fixedField(codigo, 4);
    }
    if (posicao == 0) return std::nullopt;
    return t;
}

QByteArray cabecalho(const ContextoCarga& c, const TabelaAliquotas& aliquotas) {
    QByteArray linha =
        toCp1252(c.momento.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")).trimmed());
    linha += fixedField(c.item(1), 40);
    linha += fixedField(c.item(3), 18);
    linha += fixedField(c.item(5), 40);
    linha += aliquotas.cabecalho;
    // Nothing goes between the two marks.
    linha += "#01#02";
    return linha;
}

// Whether the bytes are printable ASCII, the same in UTF-8 and in Windows-1252, and hold no
// control character that textoDeUmaLinha would replace.
bool asciiVisivel(QByteArrayView bytes) {
    for (char c : bytes)
        if (static_cast<unsigned char>(c) >= 0x7f || static_cast<unsigned char>(c) < 0x20)
            return false;
    return true;
}

// A fixed line of the load, filled field by field at the 1-based positions of its layout; each
// field is blanked before it is written, so that one line serves product after product.
class LinhaFixa {
public:
    LinhaFixa() : bytes_(kTamanhoLinha, ' ') {}
    void texto(int pos, int largura, const QString& valor) {
        // Most texts are printable ASCII, the same in Windows-1252: they go straight in.
        char* campo = bytes_.data() + pos - 1;
        const qsizetype n = std::min<qsizetype>(valor.size(), largura);
        const QChar* c = valor.constData();
        for (qsizetype i = 0; i < n; ++i) {
            if (c[i].unicode() >= 0x7f || c[i].unicode() < 0x20) {
                bytes(pos, largura, fixedField(valor, largura));
                return;
            }
            campo[i] = static_cast<char>(c[i].unicode());
        }
        std::memset(campo + n, ' ', largura - n);
    }
    // The same from the text's UTF-8 bytes.
    void utf8(int pos, int largura, const QByteArray& valor) {
        char* campo = bytes_.data() + pos - 1;
        const qsizetype n = std::min<qsizetype>(valor.size(), largura);
        if (!asciiVisivel(QByteArrayView(valor).first(n))) {
            texto(pos, largura, QString::fromUtf8(valor));
            return;
        }
        std::memcpy(campo, valor.constData(), n);
        std::memset(campo + n, ' ', largura - n);
    }
    void bytes(int pos, int largura, const QByteArray& valor) {
        char* campo = bytes_.data() + pos - 1;
        std::memset(campo, ' ', largura);
        std::memcpy(campo, valor.constData(), std::min<qsizetype>(valor.size(), largura));
    }
    void direita(int pos, int largura, const QByteArray& valor) {
        char* campo = bytes_.data() + pos - 1;
        const qsizetype n = std::min<qsizetype>(valor.size(), largura);
        std::memset(campo, ' ', largura - n);
        std::memcpy(campo + largura - n, valor.constData(), n);
    }
    // A whole number of `digitos` digits with leading zeros, right-aligned in the field.
    void zeros(int pos, int largura, int digitos, qint64 valor) {
        escreverZeros(bytes_.data() + pos - 1, largura, digitos, valor);
    }
    void zeros(int pos, int largura, qint64 valor) {
        zeros(pos, largura, valor < 0 ? largura - 1 : largura, valor);
    }
    // Bytes of this line copied to another place of it.
    void repetir(int de, int para, int largura) {
        std::memcpy(bytes_.data() + para - 1, bytes_.constData() + de - 1, largura);
    }
    void copiar(const LinhaFixa& outra) {
        std::memcpy(bytes_.data(), outra.bytes_.constData(), kTamanhoLinha);
    }
    const QByteArray& conteudo() const { return bytes_; }

private:
    QByteArray bytes_;
};

// What the load sends of a product, as SQL over the product table (alias prefix `t`): one
// definition for the file and ARQUIVOPDV2. The code is the trimmed code and check digit; the
// price is the promotion's while it runs.
QString codigoEnviado(const QString& t) {
    return QStringLiteral("(trim(COALESCE(%1COD_PRODUTO, '')) || trim(COALESCE(%1DIGITO, '')))")
        .arg(t);
}
QString precoEnviado(const QString& t) {
    return QStringLiteral(
               "CASE WHEN %1PROMOCAOATIVA > 0 THEN %1PRECOPROMOCAO ELSE %1PRECOVENDA END")
        .arg(t);
}

// A text column as the load reads it. From a SQLite file, its UTF-8 bytes, which the file takes
// as they are when they are plain ASCII: read as text, each value would be turned into UTF-16
// by the engine and copied again by the driver, which cost more than the rest of the row. The
// server's driver hands over its text, converted once.
QString textoLido(const Database& db, const QString& coluna) {
    return db.onServer() ? coluna : QStringLiteral("CAST(%1 AS BLOB)").arg(coluna);
}

// A price column that goes to the checkouts as 0.00: none, or whole units that round to no cent
// (Money::cents, half away from zero), or in a SQLite file a text, which Money::fromDb reads as
// no amount. Compared with the cents written, not with 0: 0.004 would sell free.
QString semCentavos(const Database& db, const QString& coluna) {
    const QString unidades =
        db.onServer()
            ? QStringLiteral("COALESCE(%1, 0)").arg(coluna)
            : QStringLiteral("CASE WHEN typeof(%1) IN ('integer', 'real') THEN %1 ELSE 0 END")
                  .arg(coluna);
    return QStringLiteral("abs(%1) < 49.5").arg(unidades);
}

// The UTF-8 bytes of a column read through textoLido.
QByteArray utf8(const QVariant& valor) {
    return valor.typeId() == QMetaType::QByteArray ? valor.toByteArray()
                                                   : valor.toString().toUtf8();
}

// The same, trimmed as QString::trimmed trims it.
QByteArray utf8Aparado(const QVariant& valor) {
    const QByteArray bytes = utf8(valor).trimmed();
    // A space other than ASCII's may stand at either end.
    if (bytes.isEmpty() || (static_cast<unsigned char>(bytes.front()) < 0x80 &&
                            static_cast<unsigned char>(bytes.back()) < 0x80))
        return bytes;
    return QString::fromUtf8(bytes).trimmed().toUtf8();
}

// Columns of the load's product query, in its order; the texts are read through textoLido.
enum Coluna {
    cChave, // COD_PRODUTO as stored
    cCodigo,
    cDescricao,
    cGrupo,
    cUnidade,
    cSituacao,
    cFornecedor,
    cPrecoCompra,
    cPreco,
    cEstoque,
    cUnit1,
    cPreco2,
    cEspecial,
    cVendidoComo,
    cPrecoEspecial,
    cQuantidades,
    cPromocaoSemPreco,
    cEspecialSemPreco // VENDIDO_COMO of the product's first special price without a price
};

// A product goes to the checkouts only when its code with check digit is 13 digits.
bool codigoInteiro(QByteArrayView codigo) {
    if (codigo.size() != 13) return false;
    for (char c : codigo)
        if (c < '0' || c > '9') return false;
    return true;
}

// The codes (COD_PRODUTO, "" for none) of the products left out, in a table of this connection
// that the statements after the file read: ARQUIVOPDV2 and the marks take every other product.
const QString kDeixados = QStringLiteral("CARGA_PDV_DEIXADOS");

// A product whose code is missing or empty is left out whatever its check digit, so that ""
// stands for all of them in kDeixados.
QString chaveDeixado(const QString& t) {
    return QStringLiteral("COALESCE(%1COD_PRODUTO, '')").arg(t);
}

QString mensagemCodigo(const QString& descricao, const QString& codigo) {
    return QStringLiteral("ATENÇÃO, O PRODUTO ") + descricao +
           QStringLiteral(" ESTÁ COM PROBLEMA SÉRIO EM SEU CÓDIGO QUE É ÊSTE: ") + codigo +
           QStringLiteral(", VERIFIQUE, EXCLUA-O E ENVIE TODOS NOVAMENTE.");
}

// A price the line's ten digits of cents carry; a larger or negative one would reach the
// checkouts cut.
bool precoCabeNaCarga(const Money& preco) {
    return preco >= Money() && preco.cents() <= 9'999'999'999;
}

QString mensagemPreco(const QString& descricao, const Money& preco) {
    return QStringLiteral("ATENÇÃO, O PRODUTO ") + descricao +
           QStringLiteral(" ESTÁ COM UM PREÇO QUE OS CAIXAS NÃO ACEITAM: ") + preco.toString(2) +
           QStringLiteral(", VERIFIQUE E ENVIE TODOS NOVAMENTE.");
}

// The special price's line as the checkout shows it, "ARROZ(FARDO)", names the pack.
QString mensagemEspecialSemPreco(const QString& descricao, const QString& vendidoComo) {
    return QStringLiteral("ATENÇÃO, O PRODUTO ") + descricao.left(28) + QLatin1Char('(') +
           vendidoComo.trimmed() +
           QStringLiteral(") ESTÁ SEM PREÇO, VERIFIQUE E ENVIE TODOS NOVAMENTE.");
}

QString mensagemPromocaoSemPreco(const QString& descricao) {
    return QStringLiteral("ATENÇÃO, O PRODUTO ") + descricao +
           QStringLiteral(" ESTÁ COM A PROMOÇÃO ATIVADA SEM PREÇO, VERIFIQUE E ENVIE TODOS "
                          "NOVAMENTE.");
}

// A value of an ARQUIVOPDV2 row folded into the row's digest: a missing value differs from an
// empty one, and a number is taken as the number it is, without writing it out as text. Both
// sides read the texts through textoLido, so that equal rows give equal values.
size_t dobrarDigesto(size_t digesto, const QVariant& v) {
    if (v.isNull()) return qHash(0, digesto);
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
        return qHash(v.toLongLong(), digesto ^ 1);
    case QMetaType::Double:
        return qHash(v.toDouble(), digesto ^ 2);
    case QMetaType::QByteArray:
        return qHash(v.toByteArray(), digesto ^ 3);
    default:
        return qHash(v.toString(), digesto ^ 4);
    }
}

// A row of ARQUIVOPDV2 as a number, so that the load can tell whether the table already holds
// what it would write without holding the catalogue.
quint64 digestoPdv2(const QVariant& codigo, const QVariant& descricao, const QVariant& preco) {
    return dobrarDigesto(dobrarDigesto(dobrarDigesto(0x5eed7a61u, codigo), descricao), preco);
}

// The rows ARQUIVOPDV2 holds, as digests in order.
std::vector<quint64> digestosPdv2(Database& db) {
    std::vector<quint64> digestos;
    QSqlQuery q = db.stream(QStringLiteral("SELECT %1, %2, PRECOVENDA FROM ARQUIVOPDV2")
                                .arg(textoLido(db, QStringLiteral("COD_PRODUTO")),
                                     textoLido(db, QStringLiteral("DESCRICAO"))));
    while (proximaLinha(q))
        digestos.push_back(digestoPdv2(q.value(0), q.value(1), q.value(2)));
    std::sort(digestos.begin(), digestos.end());
    return digestos;
}

// BASEPDV.TXT, product by product.
class EscritaProdutos {
public:
    EscritaProdutos(Database& db, const TabelaAliquotas& aliquotas, ArquivoNovo& arquivo,
                    ResultadoCarga& resultado)
        : db_(db), aliquotas_(aliquotas), arquivo_(arquivo), resultado_(resultado) {
        // The fields that are the same on every line.
        linha_.bytes(158, 10, "0000000000");
        linha_.bytes(168, 1, "0");
        linha_.bytes(182, 2, "TT");
    }

    // The rows ARQUIVOPDV2 takes of the products sent, as digestosPdv2 gives them.
    std::vector<quint64>& enviados() { return enviados_; }

    // The codes of the products left out, for kDeixados.
    QStringList executar() {
        QSqlQuery q = db_.stream(consultaProdutosCarga(db_));
        std::optional<QByteArray> atual; // none before the first row and after a codeless product
        bool enviado = false;
        while (proximaLinha(q)) {
            // A product's special prices follow it; a product without a code has none.
            const QVariant chave = q.value(cChave);
            if (!atual || chave.isNull() || *atual != utf8(chave)) {
                atual = chave.isNull() ? std::nullopt : std::optional(utf8(chave));
                enviado = produto(q, atual.value_or(QByteArray()));
            }
            if (enviado && !q.isNull(cEspecial)) especial(q);
        }
        return deixados_;
    }

private:
    bool produto(const QSqlQuery& q, const QByteArray& chave) {
        const QVariant descricao = q.value(cDescricao);
        const QVariant codigo = q.value(cCodigo);
        const QByteArray codigoBytes = utf8(codigo);
        if (chave.isEmpty() || !codigoInteiro(codigoBytes)) {
            deixar(mensagemCodigo(emTexto(descricao), emTexto(codigo)), chave);
            return false;
        }
        // A promotion switched on without its price would sell the product free.
        if (q.value(cPromocaoSemPreco).toInt() == 1) {
            deixar(mensagemPromocaoSemPreco(emTexto(descricao)), chave);
            return false;
        }
        // So would a special price without its price the pack it is for.
        if (!q.isNull(cEspecialSemPreco)) {
            deixar(
                mensagemEspecialSemPreco(emTexto(descricao), emTexto(q.value(cEspecialSemPreco))),
                chave);
            return false;
        }
        const Money preco = Money::fromDb(q.value(cPreco));
        const Money custo = Money::fromDb(q.value(cPrecoCompra));
        for (const Money& m : {preco, custo}) {
            if (precoCabeNaCarga(m)) continue;
            deixar(mensagemPreco(emTexto(descricao), m), chave);
            return false;
        }
        descricao_ = descricao;

        const UnidadePdv& unidade = unidade_(utf8(q.value(cUnidade)));
        const qint64 mil = milesimos(q.value(cEstoque).toDouble());
        const qint64 estoque = unidade.pesada ? mil : centesimosDeMilesimos(mil);

        const int situacao = situacao_(utf8(q.value(cSituacao)));
        const QString codAliquota = situacao > 12   ? QStringLiteral("I")
                                    : situacao >= 1 ? aliquotas_.codigoLinha[situacao]
                                                    : QString();

        LinhaFixa& l = linha_;
        l.utf8(1, 13, codigoBytes);
        l.zeros(14, 10, preco.cents());
        l.utf8(24, 40, utf8(descricao));
        l.utf8(64, 20, utf8Aparado(q.value(cGrupo)));
        l.texto(84, 2, unidade.codigo);
        l.texto(86, 2, codAliquota);
        l.utf8(88, 20, utf8Aparado(q.value(cFornecedor)));
        l.zeros(108, 10, custo.cents());
        l.zeros(118, 20, 10, estoque);
        l.repetir(1, 169, 13);
        l.bytes(193, 1, q.value(cUnit1).toInt() == 1 ? "1" : "0");
        l.direita(194, 5, preco2_(q.value(cPreco2).toDouble()));
        arquivo_.linha(l.conteudo());
        ++resultado_.produtos;
        enviados_.push_back(digestoPdv2(codigo, descricao, q.value(cPreco)));
        return true;
    }

    // A text read through textoLido, for a message.
    static QString emTexto(const QVariant& valor) { return QString::fromUtf8(utf8(valor)); }

    void avisar(const QString& texto) {
        resultado_.mensagens << Dialogs::Message{
            texto, kTituloCarga, Dialogs::Icon::Critical, Dialogs::Buttons::Ok, {}};
    }
    // The product is not sent and stays due for the next load.
    void deixar(const QString& texto, const QByteArray& chave) {
        avisar(texto);
        ++resultado_.deixados;
        // Written after the read: the server streams the query on this connection. A product
        // without a code goes as "", which kDeixados holds for it.
        deixados_ << (chave.isEmpty() ? QStringLiteral("") : QString::fromUtf8(chave));
    }

    // The product's line with the special price, its pack and its quantity.
    void especial(const QSqlQuery& q) {
        const QString descricao = emTexto(descricao_);
        const Money preco = Money::fromDb(q.value(cPrecoEspecial));
        if (!precoCabeNaCarga(preco)) {
            avisar(mensagemPreco(descricao, preco));
            return;
        }
        LinhaFixa& l = especial_;
        l.copiar(linha_);
        l.zeros(14, 10, preco.cents());
        l.texto(24, 40,
                descricao.left(28) + QLatin1Char('(') + emTexto(q.value(cVendidoComo)).trimmed() +
                    QLatin1Char(')'));
        l.zeros(138, 10, milesimos(q.value(cQuantidades).toDouble()));
        arquivo_.linha(l.conteudo());
    }

    // The units are few: each is worked out once.
    const UnidadePdv& unidade_(const QByteArray& unidade) {
        auto i = unidades_.find(unidade);
        if (i == unidades_.end())
            i = unidades_.insert(unidade, unidadePdv(QString::fromUtf8(unidade)));
        return *i;
    }

    // The tax situation is text read as a number; its values are few.
    int situacao_(const QByteArray& texto) {
        auto i = situacoes_.find(texto);
        if (i == situacoes_.end())
            i = situacoes_.insert(texto, valorInteiro(QString::fromUtf8(texto)));
        return *i;
    }

    // PRECO2 as the line's last field; most products share a few values, so the last one's
    // text serves again.
    const QByteArray& preco2_(double preco2) {
        const qint64 mil = milesimos(preco2);
        if (mil != preco2Milesimos_ || preco2Texto_.isNull()) {
            preco2Milesimos_ = mil;
            preco2Texto_ = quantidadeTexto(preco2).left(5);
        }
        return preco2Texto_;
    }

    Database& db_;
    const TabelaAliquotas& aliquotas_;
    ArquivoNovo& arquivo_;
    ResultadoCarga& resultado_;
    QVariant descricao_;
    LinhaFixa linha_;
    LinhaFixa especial_;
    QHash<QByteArray, UnidadePdv> unidades_;
    QHash<QByteArray, int> situacoes_;
    qint64 preco2Milesimos_ = 0;
    QByteArray preco2Texto_;
    QStringList deixados_;
    std::vector<quint64> enviados_;
};

// A quantity in the kit report's 8 characters: three decimals, fewer (rounded) when the
// number needs the room, never cut.
QByteArray quantidadeKit(double quantidade) {
    constexpr qsizetype kLargura = 8;
    QByteArray t = decimal3(quantidade).toLatin1();
    for (int casas = 2; t.size() > kLargura && casas >= 0; --casas)
        t = QByteArray::number(quantidade, 'f', casas);
    return t.rightJustified(kLargura, ' ');
}

// ITP.TXT: each kit with at least one component still in PRODUTOS, in description order.
int escreverKits(Database& db, ArquivoNovo& arquivo) {
    arquivo.linha(" ");
    arquivo.linha(toCp1252(QStringLiteral(" Tab. Índices Técnicos de Produção")));
    // The kits are few: they are picked out first and then put in description order, rather
    // than the whole catalogue walked in that order.
    QSqlQuery kits = db.query(
        QStringLiteral("WITH k AS MATERIALIZED (SELECT COD_PRODUTO, %1 AS CODIGO, DESCRICAO "
                       "FROM PRODUTOS WHERE USA_COMPOSICAO <> 0) "
                       "SELECT COD_PRODUTO, CODIGO, DESCRICAO FROM k "
                       "ORDER BY COALESCE(DESCRICAO, ''), COALESCE(COD_PRODUTO, '')")
            .arg(codigoEnviado(QString())));
    int quantos = 0;
    while (proximaLinha(kits)) {
        const QString chave = kits.value(0).toString();
        const QString codigo = kits.value(1).toString();
        // Left out of BASEPDV.TXT too, with its message.
        if (chave.isEmpty() || !codigoInteiro(codigo.toLatin1())) continue;
        const QList<ComponenteKit> componentes = lerComponentes(db, chave);
        if (componentes.isEmpty()) continue;
        ++quantos;
        arquivo.linha(" ");
        arquivo.linha(
            toCp1252(textoDeUmaLinha(codigo + QStringLiteral(" - ") + kits.value(2).toString())));
        arquivo.linha(" ");
        arquivo.linha(QByteArray("INSUMOS").leftJustified(25, ' ') + "QTDE UN   ESTOQUE");
        arquivo.linha(" ");
        for (const ComponenteKit& c : componentes)
            arquivo.linha(fixedField(c.descricao, 20) + ' ' + quantidadeKit(c.quantidade) + ' ' +
                          fixedField(c.unidade, 3) + ' ' + quantidadeKit(c.estoque));
    }
    return quantos;
}

// What stops a load, with the message that tells it.
struct Interrupcao {
    Dialogs::Message mensagem;
};

Dialogs::Message mensagemErro(const QString& descricao) {
    return {QStringLiteral("Ocorreu o erro: ") + descricao,
            kTituloCarga,
            Dialogs::Icon::Critical,
            Dialogs::Buttons::Ok,
            {}};
}

// The dated copy in "C:\TORVALE\LOG\" of the BASEPDVA.TXT just put in place: a backup the
// checkouts never read, so the load does not depend on it. Without the folder it is not made;
// one that cannot be written is told among the messages.
void copiaDatada(const ContextoCarga& c, const QString& basePdvA, ResultadoCarga& r) {
    const QString pasta = c.paths.resolve(kPastaLog);
    if (!QFileInfo(pasta).isDir()) return;
    // Each dated copy has a name of its own: the leftovers of any dead load go by pattern.
    static const QRegularExpression restosDatados(
        QStringLiteral("^[0-9]{8}\\.[0-9]{2}B\\.([A-Za-z0-9]{6}|anterior[0-9]+)$"));
    try {
        LoteArquivos::removerRestos(pasta, restosDatados);
        LoteArquivos lote;
        lote.copiaDoArquivo(basePdvA, c.paths.resolve(kPastaLog + nomeCopiaDatada(c.momento)));
        lote.colocarNoLugar();
    } catch (const FalhaArquivo& e) {
        r.mensagens << mensagemErro(e.texto());
    }
}

void carregar(Database& db, const ContextoCarga& c, ResultadoCarga& r) {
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
    db.exec(QStringLiteral("UPDATE PRODUTOS SET UNIT1 = COALESCE(UNIT1, 0), "
                           "PRECO2 = COALESCE(PRECO2, 0) WHERE UNIT1 IS NULL OR PRECO2 IS NULL"));
    db.exec(QStringLiteral("DELETE FROM ARQUIVOPDV"));
    const std::vector<quint64> anteriores = digestosPdv2(db);

    const Paths& paths = c.paths;
    LoteArquivos lote;
    ArquivoNovo& base = lote.novo(paths.resolve(kBasePdv));
    base.linha(cabecalho(c, *aliquotas));
    // The copies take each block as it is written rather than reading the file again.
    const QString caminhoCopia = lote.copia(base, paths.resolve(kBasePdvA)).destino();
    EscritaProdutos escrita(db, *aliquotas, base, r);
    const QStringList deixados = escrita.executar();
    // Only the products sent go to ARQUIVOPDV2 and are marked.
    QString exceto;
    QString enviados;
    if (!deixados.isEmpty()) {
        db.exec(
            QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS %1 (COD_PRODUTO TEXT)").arg(kDeixados));
        db.exec(QStringLiteral("DELETE FROM %1").arg(kDeixados));
        QSqlQuery insere =
            db.prepare(QStringLiteral("INSERT INTO %1 (COD_PRODUTO) VALUES (?)").arg(kDeixados));
        for (const QString& codigo : deixados) {
            insere.addBindValue(codigo);
            runPrepared(insere);
        }
        exceto = kDeixados;
        enviados = QStringLiteral(" WHERE %1 NOT IN (SELECT COD_PRODUTO FROM %2)")
                       .arg(chaveDeixado(QString()), kDeixados);
    }
    // Written again only when it would change: a load every minute over an unchanged catalogue
    // leaves it, and the commit, alone.
    std::vector<quint64>& novos = escrita.enviados();
    std::sort(novos.begin(), novos.end());
    if (novos != anteriores) {
        db.exec(QStringLiteral("DELETE FROM ARQUIVOPDV2"));
        db.exec(QStringLiteral("INSERT INTO ARQUIVOPDV2 (COD_PRODUTO, DESCRICAO, PRECOVENDA) "
                               "SELECT %1, DESCRICAO, %2 FROM PRODUTOS")
                    .arg(codigoEnviado(QString()), precoEnviado(QString())) +
                enviados);
    }

    // Each price-check terminal file is a batch of its own: one that cannot be written is told
    // and left as it was, and the checkouts' load goes on without it.
    std::vector<std::unique_ptr<LoteArquivos>> terminais;
    if (c.item(45).trimmed().toUpper() == QLatin1String("S")) {
        for (TerminalConsulta tipo : {TerminalConsulta::Sweda, TerminalConsulta::Gertec}) {
            auto terminal = std::make_unique<LoteArquivos>();
            try {
                if (std::optional<Dialogs::Message> m =
                        gerar_arquivo_terminal(paths, db, tipo, *terminal))
                    r.mensagens << *m;
                terminais.push_back(std::move(terminal));
            } catch (const FalhaArquivo& e) {
                r.mensagens << mensagemErro(e.texto());
            }
        }
    }

    ArquivoNovo& itp = lote.novo(paths.resolve(kItp));
    r.kits = escreverKits(db, itp);
    lote.copia(itp, paths.resolve(kItpA));

    marcarTodos(db, Alteracao::Liberado, exceto);

    // The files take their places before the commit, so that the marks say "sent" only of files
    // that are in place and on the disk: a load stopped before the commit leaves the marks and
    // ARQUIVOPDV2 as they were, the products changed still due, and the next load writes the
    // whole catalogue again. The files are
    // renamed one by one in the order they were begun, BASEPDV.TXT first: stopped between two
    // renames, the load leaves a new BASEPDV.TXT beside an old BASEPDVA.TXT, which is harmless,
    // as the checkouts read BASEPDV.TXT and BASEPDVA.TXT is only the copy of a whole earlier
    // one (the same pair as while a copy is made); the next load makes them a pair again.
    const auto passar = [&c](EtapaCarga etapa) {
        if (c.aoPassar) c.aoPassar(etapa);
    };
    passar(EtapaCarga::ArquivosEscritos);
    const QString caminhoBase = base.destino();
    lote.colocarNoLugar([&](const QString& destino) {
        if (destino == caminhoBase) passar(EtapaCarga::BasePdvNoLugar);
    });
    for (const std::unique_ptr<LoteArquivos>& terminal : terminais) {
        try {
            terminal->colocarNoLugar();
        } catch (const FalhaArquivo& e) {
            r.mensagens << mensagemErro(e.texto());
        }
    }
    if (c.item(62).trimmed().toUpper() == QLatin1String("S")) copiaDatada(c, caminhoCopia, r);
    passar(EtapaCarga::ArquivosNoLugar);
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

QString consultaProdutosCarga(const Database& db) {
    const auto texto = [&db](const QString& coluna) { return textoLido(db, coluna); };
    // In the order of Coluna.
    const QStringList colunas = {
        texto(QStringLiteral("p.COD_PRODUTO")),
        texto(codigoEnviado(QStringLiteral("p."))),
        texto(QStringLiteral("p.DESCRICAO")),
        texto(QStringLiteral("p.GRUPO")),
        texto(QStringLiteral("p.UNIDADE")),
        texto(QStringLiteral("p.SITUACAOTRIBUTARIA")),
        texto(QStringLiteral("p.FORNECEDOR")),
        QStringLiteral("p.PRECOCOMPRA"),
        precoEnviado(QStringLiteral("p.")),
        QStringLiteral("p.ESTOQUEATUAL"),
        QStringLiteral("p.UNIT1"),
        QStringLiteral("p.PRECO2"),
        texto(QStringLiteral("e.CODIGO")),
        texto(QStringLiteral("e.VENDIDO_COMO")),
        QStringLiteral("e.PRECO"),
        QStringLiteral("e.QUANTIDADES"),
        QStringLiteral("CASE WHEN p.PROMOCAOATIVA > 0 AND (COALESCE(p.PRECOPROMOCAO, 0) <= 0 "
                       "OR %1) THEN 1 ELSE 0 END")
            .arg(semCentavos(db, QStringLiteral("p.PRECOPROMOCAO"))),
        texto(QStringLiteral("(SELECT COALESCE(z.VENDIDO_COMO, '') "
                             "FROM PRECOS_ESPECIAIS z WHERE z.CODIGO = p.COD_PRODUTO "
                             "AND %1 ORDER BY CASE WHEN "
                             "z.SEQUENCIA IS NULL THEN 0 ELSE 1 END, z.SEQUENCIA, "
                             "COALESCE(z.VENDIDO_COMO, '') LIMIT 1)")
                  .arg(semCentavos(db, QStringLiteral("z.PRECO"))))};
    // Numeric code order without a cast, which the server refuses on a code that is not a
    // number: a number's digits without leading zeros, shorter ones first. Codes that are not
    // numbers (left out, with their messages) fall in among them the same way on both engines.
    const QString digitos = QStringLiteral("ltrim(trim(COALESCE(p.COD_PRODUTO, '')), '0')");
    return QStringLiteral("SELECT ") + colunas.join(QStringLiteral(", ")) +
           QStringLiteral(
               " FROM PRODUTOS p LEFT JOIN PRECOS_ESPECIAIS e ON e.CODIGO = p.COD_PRODUTO "
               "ORDER BY length(%1), %1, %2, CASE WHEN p.COD_PRODUTO IS NULL THEN 0 ELSE 1 END, "
               "COALESCE(p.DESCRICAO, ''), "
               // Special prices without a sequence first, as SQLite sorts a NULL.
               "CASE WHEN e.SEQUENCIA IS NULL THEN 0 ELSE 1 END, e.SEQUENCIA, "
               "COALESCE(e.VENDIDO_COMO, ''), COALESCE(e.PRECO, 0), COALESCE(e.QUANTIDADES, 0)")
               .arg(digitos, chaveDeixado(QStringLiteral("p.")));
}

std::function<bool(bool, std::function<void(const QString&)>)> ligarCargaPdv(App& app) {
    auto automatica = std::make_shared<CargaAutomatica>(app);
    return [&app, automatica](bool peloTimer, std::function<void(const QString&)> fim) {
        if (peloTimer)
            return automatica->iniciar([fim, carga = automatica.get()](const ResultadoCarga&) {
                if (fim) fim(carga->problema());
            });
        CARGA_AUTOMATICA_TORVALE_PDV(app, ModoCarga::Menu);
        if (fim) fim({});
        return true;
    };
}

QString nomeCopiaDatada(const QDateTime& quando) {
    return quando.toString(QStringLiteral("yyMMddHH.mm")) + QLatin1Char('B');
}

ContextoCarga contextoCarga(App& app) {
    return {app.paths(), app.mercado().path(), app.clock().now(), app.state.itens_configuracao, {}};
}

ResultadoCarga cargaPdv(Database& db, const ContextoCarga& contexto) {
    ResultadoCarga r;
    std::optional<Interrupcao> interrupcao;
    try {
        carregar(db, contexto, r);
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
    return r;
}

ResultadoCarga CARGA_AUTOMATICA_TORVALE_PDV(App& app, ModoCarga modo) {
    const ResultadoCarga r = cargaPdv(app.mercado(), contextoCarga(app));
    // Shown after the transaction ended, so that no box waits while the data is locked; in one
    // box, the products left out listed one under another rather than a box for each.
    if (modo == ModoCarga::Menu && !r.mensagens.isEmpty()) {
        Dialogs::Message uma = r.mensagens.front();
        QStringList textos;
        for (const Dialogs::Message& m : r.mensagens) {
            textos << m.text;
            if (m.icon == Dialogs::Icon::Critical) uma.icon = Dialogs::Icon::Critical;
        }
        uma.text = textos.join(QStringLiteral("\n\n"));
        app.dialogs().message(uma);
    }
    return r;
}

CargaAutomatica::CargaAutomatica(App& app, QObject* parent) : QObject(parent), app_(app) {}

CargaAutomatica::~CargaAutomatica() {
    // The load ends its transaction and puts its files in place or drops them.
    if (thread_) thread_->wait();
}

bool CargaAutomatica::iniciar(std::function<void(const ResultadoCarga&)> fim) {
    if (thread_) return false;
    fim_ = std::move(fim);
    thread_.reset(QThread::create([this, contexto = contextoCarga(app_)] {
        ResultadoCarga r;
        {
            // A connection belongs to the thread that opened it.
            Database db;
            if (db.openShared(contexto.mercado))
                r = cargaPdv(db, contexto);
            else
                r = ResultadoCarga{
                    false, mensagemErro(db.lastError()).text, {mensagemErro(db.lastError())}};
        }
        QMetaObject::invokeMethod(
            this, [this, r] { terminar(r); }, Qt::QueuedConnection);
    }));
    thread_->start();
    return true;
}

void CargaAutomatica::terminar(const ResultadoCarga& r) {
    thread_->wait();
    thread_.reset();
    QStringList textos;
    for (const Dialogs::Message& m : r.mensagens)
        textos << m.text;
    const QString problema = textos.join(QLatin1Char(' '));
    if (!problema.isEmpty() && problema != problema_)
        for (const QString& texto : textos)
            qCWarning(lcCargaPdv).noquote() << "Carga dos PDVs:" << texto;
    problema_ = problema;
    if (const auto fim = std::exchange(fim_, {})) fim(r);
}

} // namespace kv
