/*
 * Makes a small period of sales for a test and reads a generated journal back strictly. mesPequeno
 * prepares the store and its products as needed, then runs the sales generator. lerDiarioGerado
 * splits the journal into lines and has lerLinha turn each into a typed record, by matching the
 * whole line against the known forms. A mismatch is thrown as Falha with its reason alone, and
 * lerDiarioGerado rethrows it with the path, line number and text.
 */
#include "support/vendas_teste.h"

#include "platform/db.h"
#include "platform/files.h"
#include "setup/catalogo_demo.h"
#include "setup/loja.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <stdexcept>

namespace kv::test {

// Can be called again on the same store: an open database and an existing catalogue are used as
// they are. The options are returned so that a test can compare the files with what was asked for.
gerador::OpcoesVendas mesPequeno(TestStore& loja, gerador::TipoPdv tipo, const QDate& dia, int dias,
                                 int caixas, int cupons, quint32 semente) {
    App& app = loja.app();
    Database& mercado = app.mercado();
    const QString caminho = loja.data(QStringLiteral("MERCADO.mdb"));
    QString erro;
    // Opening is tried first, so a store already made is kept; one is made only when there is none
    // to open.
    if (!mercado.isOpen() && !mercado.openShared(caminho)) {
        if (!loja.criarLoja({}, &erro) || !mercado.openShared(caminho))
            throw std::runtime_error(("criarLoja: " + erro + mercado.lastError()).toStdString());
    }
    if (mercado.scalar(QStringLiteral("SELECT COUNT(*) FROM PRODUTOS")).toInt() == 0)
        gerarCatalogoDemo(mercado, 40, dia);
    gerador::OpcoesVendas opcoes;
    opcoes.tipo = tipo;
    opcoes.inicio = dia;
    // `dia` counts as the first day: 3 days from 10 March end on 12 March.
    opcoes.fim = dia.addDays(dias - 1);
    opcoes.caixas = caixas;
    opcoes.cuponsPorCaixaDia = cupons;
    opcoes.semente = semente;
    if (!gerador::gerarVendas(app.paths(), mercado, opcoes, &erro))
        throw std::runtime_error(("gerarVendas: " + erro).toStdString());
    return opcoes;
}

namespace {

using Tipo = LinhaDiario::Tipo;

// This holds one capture group and kHora holds none; the group numbers used in lerLinha depend on
// that.
const QString kData = QStringLiteral(R"((\d\d/\d\d/\d{4}))");
const QString kHora = QStringLiteral(R"(\d\d:\d\d:\d\d)");
// Leading spaces and a minus sign are allowed, and two decimals after a point are required: "
// 12.50" matches, "12,50" and "12.5" do not.
const QString kValor = QStringLiteral(R"(( *-?\d+\.\d\d))");

// Tied to both ends, so a line with something extra before or after a known form is refused.
QRegularExpression padrao(const QString& texto) {
    return QRegularExpression(QLatin1Char('^') + texto + QLatin1Char('$'));
}

// Not a std::exception: it is meant to be caught in lerDiarioGerado, the one place that knows the
// line number.
struct Falha {
    QString motivo;
};

// The form is checked before the conversion, so a badly written amount fails here and is not read
// as some other number.
Money valor(const QString& texto) {
    static const QRegularExpression numero = padrao(kValor);
    if (!numero.match(texto).hasMatch()) throw Falha{QStringLiteral("valor ") + texto};
    return Money::readNumber(texto.trimmed());
}

void conferirData(const QString& texto, const QString& dia) {
    if (texto != dia)
        throw Falha{QStringLiteral("data ") + texto + QStringLiteral(" e não ") + dia};
}

// Tries the forms one after another and fills only the fields that the matching one carries; the
// others keep their defaults. `dia` is the date as text, and each date found in a line must equal
// it.
LinhaDiario lerLinha(const QString& l, const QString& dia, const QStringList& modalidades) {
    static const QRegularExpression maquina =
        padrao(QStringLiteral(R"(MAQ\d{3} ABERTURA %1 %2)").arg(kData, kHora));
    static const QRegularExpression gaveta =
        padrao(QStringLiteral("GAV %1 ABRIU GAVETA AUTORIZADO").arg(kHora));
    static const QRegularExpression suprimento =
        padrao(QStringLiteral(R"(SU %1 SUPRIMENTO CX\d{3} *)").arg(kHora));
    // Here the text takes 25 characters and the spaces 12, so the amount starts at position 37 and
    // the line is 47 long.
    static const QRegularExpression sangria =
        padrao(QStringLiteral(R"(SA %1 SANGRIA CX\d{3} *)").arg(kHora));
    static const QRegularExpression semCupom = padrao(QStringLiteral("000 LEITURA X NUM_CUPOM=0"));
    static const QRegularExpression fim = padrao(QStringLiteral("100 FIM DA LEITURA X"));
    static const QRegularExpression clienteCupom =
        padrao(QStringLiteral(R"(CLIENTE %1 %2 CUPOM (\d{6}))").arg(kData, kHora));
    static const QRegularExpression clienteLeitura =
        padrao(QStringLiteral("CLIENTE %1 LEITURA X").arg(kData));
    // The groups are, in order: kind, code, digit, price, quantity, description, total, unit and
    // receipt number. Fields that exclude "#" cannot run over the next marker. The quantity needs
    // exactly three decimals, and the receipt number cannot start with zero.
    static const QRegularExpression item = padrao(QStringLiteral(
        R"((062|017)\d{4}(\d{12})(\d)#02([^#]*)#03(\d+\.\d{3})#04([^#]*)#06([^#]*)#07([^#]*)#09NUM_CUPOM=([1-9]\d*))"));
    static const QRegularExpression total = padrao(QStringLiteral("TOTAL_CUPOM #01([^#]*)#02"));
    // arg() fills both places of %1, so the date is captured twice, as groups 1 and 4. The
    // cancelled form below has no group for the payment name, and its second date is group 3.
    static const QRegularExpression pagamento =
        padrao(QStringLiteral("011%1 (.+) #OPERADOR:01 #01([^#]*)#02 #03%1").arg(kData));
    static const QRegularExpression cancelado =
        padrao(QStringLiteral("011%1 #OPERADOR:01 MPCANCELADO #01([^#]*)#02 #03%1").arg(kData));
    static const QStringList formasAntigas{QStringLiteral("DINHEIRO"), QStringLiteral("CARTAO"),
                                           QStringLiteral("TICKET"),   QStringLiteral("CHEQUE"),
                                           QStringLiteral("OUTROS"),   QStringLiteral("TROCO")};

    LinhaDiario r;
    QRegularExpressionMatch m;
    if ((m = maquina.match(l)).hasMatch()) {
        conferirData(m.captured(1), dia);
        r.tipo = Tipo::Maquina;
    } else if ((m = gaveta.match(l)).hasMatch()) {
        r.tipo = Tipo::Gaveta;
    } else if (suprimento.match(l.left(40)).hasMatch() && l.size() == 50) {
        r.tipo = Tipo::Suprimento;
        r.valor = valor(l.mid(40, 10));
    } else if (sangria.match(l.left(37)).hasMatch() && l.size() == 47) {
        r.tipo = Tipo::Sangria;
        r.valor = valor(l.mid(37, 10));
    } else if (semCupom.match(l).hasMatch()) {
        r.tipo = Tipo::SemCupom;
    } else if (fim.match(l).hasMatch()) {
        r.tipo = Tipo::FimSemCupom;
    } else if ((m = clienteCupom.match(l)).hasMatch()) {
        conferirData(m.captured(1), dia);
        r.tipo = Tipo::Cliente;
        // Six digits with leading zeros become a plain number, "000123" giving 123, comparable
        // with the number in the item lines.
        r.cupom = m.captured(2).toInt();
    } else if ((m = clienteLeitura.match(l)).hasMatch()) {
        conferirData(m.captured(1), dia);
        r.tipo = Tipo::Cliente;
    } else if ((m = item.match(l)).hasMatch()) {
        r.tipo = m.captured(1) == QLatin1String("062") ? Tipo::Item : Tipo::ItemCancelado;
        r.codigo = m.captured(2);
        r.digito = m.captured(3);
        r.preco = valor(m.captured(4));
        r.quantidade = m.captured(5).toDouble();
        r.descricao = m.captured(6);
        r.valor = valor(m.captured(7));
        r.unidade = m.captured(8);
        r.cupom = m.captured(9).toInt();
        // Holds for cancelled items too. A price of 2.50 and a quantity of 1.500 must give 3.75; a
        // difference of one cent fails.
        if (r.preco.times(r.quantidade).rounded(2) != r.valor)
            throw Falha{QStringLiteral("total do item")};
    } else if ((m = total.match(l)).hasMatch()) {
        r.tipo = Tipo::TotalCupom;
        r.valor = valor(m.captured(1));
    } else if ((m = cancelado.match(l)).hasMatch()) {
        conferirData(m.captured(1), dia);
        conferirData(m.captured(3), dia);
        r.tipo = Tipo::PagamentoCancelado;
        r.valor = valor(m.captured(2));
    } else if ((m = pagamento.match(l)).hasMatch()) {
        conferirData(m.captured(1), dia);
        conferirData(m.captured(4), dia);
        r.tipo = Tipo::Pagamento;
        r.forma = m.captured(2);
        r.valor = valor(m.captured(3));
        // A name with the prefix is stored without it and must be in `modalidades`, except
        // DINHEIRO, which is accepted either way: "#MPDINHEIRO" gives "DINHEIRO". A name without
        // the prefix must be one of the six fixed ones.
        if (r.forma.startsWith(QLatin1String("#MP"))) {
            r.forma = r.forma.mid(3);
            if (!modalidades.contains(r.forma) && r.forma != QLatin1String("DINHEIRO"))
                throw Falha{QStringLiteral("modalidade ") + r.forma};
        } else if (!formasAntigas.contains(r.forma)) {
            throw Falha{QStringLiteral("forma ") + r.forma};
        }
    } else if (l == QLatin1String("**CUPOM CANCELADO  CUPOM CANCELADO**")) {
        r.tipo = Tipo::CupomCancelado;
    } else {
        // An unknown line is an error and is not skipped, so a new kind of line needs its own
        // branch above.
        throw Falha{QStringLiteral("linha de nenhum tipo")};
    }
    return r;
}

} // namespace

QList<LinhaDiario> lerDiarioGerado(const QString& caminho, const QDate& dia,
                                   const QStringList& modalidades) {
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::ReadOnly))
        throw std::runtime_error(("sem o diário " + caminho).toStdString());
    const QByteArray bytes = arquivo.readAll();
    // An empty file fails here too. The check must come before the last two bytes are cut off
    // below.
    if (!bytes.endsWith("\r\n"))
        throw std::runtime_error(("diário sem CRLF no fim: " + caminho).toStdString());
    // Cutting the final CRLF first avoids an empty last line: "A\r\nB\r\n" splits into "A\r" and
    // "B".
    const QList<QByteArray> brutas = bytes.chopped(2).split('\n');
    const QString data = dia.toString(QStringLiteral("dd/MM/yyyy"));
    QList<LinhaDiario> linhas;
    for (qsizetype i = 0; i < brutas.size(); ++i) {
        const QByteArray& b = brutas.at(i);
        // Decoded before matching, because lerLinha compares text and counts positions in
        // characters.
        const QString texto = fromCp1252(b.endsWith('\r') ? b.chopped(1) : b);
        try {
            // The last line is exempt, as its CR was cut off with the end of the file. Thrown
            // inside the try so that the error gets its line number.
            if (i + 1 < brutas.size() && !b.endsWith('\r')) throw Falha{QStringLiteral("sem CR")};
            linhas.push_back(lerLinha(texto, data, modalidades));
        } catch (const Falha& f) {
            // Lines are numbered from 1. The reason and the text go in with one arg() call, so a
            // "%1" inside the reason is not taken for a place to fill.
            throw std::runtime_error(QStringLiteral("%1 linha %2: %3 (%4)")
                                         .arg(caminho)
                                         .arg(i + 1)
                                         .arg(f.motivo, texto)
                                         .toStdString());
        }
    }
    return linhas;
}

} // namespace kv::test
