#include "labels/etiquetas.h"
#include "labels/etiquetas_diretas.h"
#include "labels/layouts_termica.h"
#include "labels/schema.h"
#include "platform/ampulheta.h"
#include "platform/db.h"
#include "platform/files.h"
#include "platform/portas.h"
#include "product/flags.h"
#include "startup/app.h"
#include "startup/utilities.h"

#include <QSerialPort>
#include <algorithm>
#include <cmath>
#include <optional>
#include <termios.h>

namespace kv {

namespace {

constexpr char kNenhumProdutoDatamax[] = "Nenhum produto para imprimir";
constexpr char kQuantasEtiquetas[] = "QUANTAS ETIQUETAS? ";
// A label is about 200 bytes, a fifth of a second at 9600 baud.
constexpr int kEsperaEnvioMs = 10000;
// The description's first line; the rest goes on a second one.
constexpr int kLarguraDescricao = 24;

// A port that could not take a label; the run stops there.
struct FalhaPorta {
    QString motivo;
};

// A position of a record: the value with at least three digits, zeros in front. The printer
// has no place below zero, so a negative value (a layout stored before the set-up window
// checked its fields) is sent as 000; an absurd one is cut where it still fits a number.
QString tresDigitos(double valor) {
    const long long inteiro = std::llround(std::clamp(valor, 0.0, 1e9));
    return QString::number(inteiro).rightJustified(3, QLatin1Char('0'));
}

QString tresDigitos(const QString& campo) {
    return tresDigitos(valorNumerico(campo));
}

// What one label shows, before the layout places it.
struct EtiquetaDatamax {
    QString calor = QStringLiteral("H30");
    QString descricao1;
    QString descricao2;           // sent only when not blank
    double posicaoDescricao2 = 0; // the second line's row
    QString preco;
    QString codigo; // 13 characters
};

// Code and check digit joined, zeros in front, the last 13 characters.
QString codigo13(const QString& codigo, const QString& digito) {
    return (QStringLiteral("0000000000000") + codigo.trimmed() + digito.trimmed()).right(13);
}

EtiquetaDatamax etiquetaProdutoDatamax(const LayoutTermica& layout, const QString& codigo,
                                       const QString& digito, const QString& descricao,
                                       Money preco) {
    const QString texto = tirar_acentos(descricao.toUpper());
    EtiquetaDatamax e;
    e.descricao1 = texto.left(kLarguraDescricao);
    e.descricao2 = texto.mid(kLarguraDescricao);
    e.posicaoDescricao2 = valorNumerico(layout.campo(10)) - kLinhaMinimaDescricaoDatamax;
    e.preco = textoPrecoVirgula(preco);
    e.codigo = codigo13(codigo, digito);
    return e;
}

// The set-up window's test label: a product of two lines, the hotter print of a first try.
EtiquetaDatamax etiquetaTeste(const LayoutTermica& layout) {
    EtiquetaDatamax e;
    e.calor = QStringLiteral("H60");
    e.descricao1 = QStringLiteral("DESODORANTE AEROSOL 150");
    e.descricao2 = QStringLiteral("ODOR DE ROSAS ESPECIAL");
    e.posicaoDescricao2 =
        std::floor(valorNumerico(layout.campo(10))) - kLinhaMinimaDescricaoDatamax;
    e.preco = textoPrecoVirgula(Money::fromCents(150));
    e.codigo = QStringLiteral("7898149182540");
    return e;
}

// A text record: rotation 1, the three characters of fields n to n + 2 as stored (font and
// multipliers), "04000", row and column. The text runs to the CR that ends the record.
QString registroTexto(const LayoutTermica& layout, int campo, const QString& linha,
                      const QString& coluna, const QString& texto) {
    return QLatin1Char('1') + layout.campo(campo) + layout.campo(campo + 1) +
           layout.campo(campo + 2) + QStringLiteral("04000") + linha + coluna +
           textoDeUmaLinha(texto) + QLatin1Char('\r');
}

// The DPL stream of one copy: CR after each record, no line feed, nothing after "E".
QByteArray fluxoDatamax(const LayoutTermica& layout, const EtiquetaDatamax& e) {
    const QChar stx(2);
    QString s;
    s += stx + QStringLiteral("f295\r");
    s += stx + QStringLiteral("0220\r");
    s += stx + QStringLiteral("L\r");
    s += e.calor + QLatin1Char('\r');
    s += QStringLiteral("D11\r");
    s += registroTexto(layout, 2, tresDigitos(layout.campo(5)), tresDigitos(layout.campo(6)),
                       layout.campo(1));
    const QString coluna = tresDigitos(layout.campo(11));
    s += registroTexto(layout, 7, tresDigitos(layout.campo(10)), coluna, e.descricao1);
    if (!e.descricao2.trimmed().isEmpty())
        s += registroTexto(layout, 7, tresDigitos(e.posicaoDescricao2), coluna, e.descricao2);
    s += registroTexto(layout, 12, tresDigitos(layout.campo(15)), tresDigitos(layout.campo(16)),
                       e.preco);
    s += QStringLiteral("1F6203900") + tresDigitos(layout.campo(17)) +
         tresDigitos(layout.campo(18)) + e.codigo + QLatin1Char('\r');
    s += QLatin1Char('E');
    return toCp1252(s);
}

// The port of a layout (field 0, a position in the set-up window's list): the serial ports at
// 9600 baud, 8 data bits, no parity, one stop bit, no handshake; the parallel ones written as a
// file. Opened and closed around every copy, as the printer expects one label per opening.
class PortaDatamax {
public:
    PortaDatamax(const App& app, const LayoutTermica& layout) {
        const QString nome = portasTermica(TabelaTermica::Datamax).value(layout.porta);
        if (nome.isEmpty())
            throw FalhaPorta{
                QStringLiteral("a porta %1 da etiquetadora não existe").arg(layout.porta)};
        serial_ = nome.startsWith(QLatin1String("COM"));
        dispositivo_ = dispositivoDaPorta(app.paths(), nome);
    }

    void enviar(const QByteArray& fluxo, int copias) const {
        for (int i = 0; i < copias; ++i) {
            if (serial_)
                enviarSerial(fluxo);
            else
                enviarArquivo(fluxo);
        }
    }

private:
    // What went wrong on the serial line, in the program's words (the library's are English).
    [[noreturn]] void falharSerial(const QSerialPort& porta) const {
        switch (porta.error()) {
        case QSerialPort::DeviceNotFoundError:
            falhar(QStringLiteral("dispositivo não encontrado"));
        case QSerialPort::PermissionError:
            falhar(QStringLiteral("sem permissão para usar o dispositivo"));
        case QSerialPort::OpenError:
            falhar(QStringLiteral("o dispositivo já está em uso"));
        case QSerialPort::WriteError:
        case QSerialPort::ResourceError:
            falhar(QStringLiteral("a etiqueta não pôde ser enviada"));
        case QSerialPort::TimeoutError:
            falhar(QStringLiteral("a impressora não recebeu a etiqueta a tempo"));
        default:
            falhar(QStringLiteral("o dispositivo não é uma porta serial"));
        }
    }

    [[noreturn]] void falhar(const QString& motivo) const {
        throw FalhaPorta{dispositivo_ + QStringLiteral(": ") + motivo};
    }

    void enviarSerial(const QByteArray& fluxo) const {
        QSerialPort porta(dispositivo_);
        porta.setBaudRate(QSerialPort::Baud9600);
        porta.setDataBits(QSerialPort::Data8);
        porta.setParity(QSerialPort::NoParity);
        porta.setStopBits(QSerialPort::OneStop);
        porta.setFlowControl(QSerialPort::NoFlowControl);
        if (!porta.open(QIODevice::WriteOnly)) falharSerial(porta);
        if (porta.write(fluxo) != fluxo.size()) falharSerial(porta);
        while (porta.bytesToWrite() > 0) {
            if (!porta.waitForBytesWritten(kEsperaEnvioMs)) falharSerial(porta);
        }
        // The label leaves the line before closing puts the port's old settings back.
        ::tcdrain(porta.handle());
        porta.close();
    }

    void enviarArquivo(const QByteArray& fluxo) const {
        QString motivo;
        if (!escreverNaPorta(dispositivo_, fluxo, &motivo)) falhar(motivo);
    }

    QString dispositivo_;
    bool serial_ = false;
};

// The layout in use, read once per run.
LayoutTermica layoutEmUso(const App& app) {
    Database termica;
    QString motivo;
    if (!abrirTermica(termica, app.paths(), &motivo)) throw FalhaPorta{motivo};
    return lerLayout(termica, TabelaTermica::Datamax);
}

// Runs the labels under the hourglass; a failure that stopped them is shown once it is gone,
// and the run answers false.
template <class Etiquetas> bool naRodadaDatamax(App& app, Etiquetas etiquetas) {
    std::optional<QString> erro;
    {
        Ampulheta ampulheta;
        try {
            etiquetas();
        } catch (const DbError& e) {
            erro = e.message();
        } catch (const FalhaPorta& e) {
            erro = e.motivo;
        }
    }
    if (erro) app.dialogs().critical(QStringLiteral("Ocorreu o erro: ") + *erro, kTituloPellaro);
    return !erro;
}

} // namespace

void imprime_direto_datamax(App& app, PedidoEtiqueta::Janela janela, const EtiquetaTela& tela) {
    if (tela.codigo.trimmed().isEmpty() && tela.digito.trimmed().isEmpty()) {
        app.dialogs().message({QString::fromLatin1(kNenhumProdutoDatamax),
                               QString::fromLatin1(kTituloPellaro),
                               Dialogs::Icon::None,
                               Dialogs::Buttons::Ok,
                               {}});
        return;
    }
    const bool cadastro = janela == PedidoEtiqueta::Janela::cprodut;
    const std::optional<Money> preco = precoDaTela(
        app, janela, tela, !cadastro && tela.promocao ? CaixaPreco::Promocao : CaixaPreco::Venda);
    if (!preco) return;
    // The new-product register asks whatever item 73 holds.
    const std::optional<int> copias =
        cadastro ? perguntarQuantidade(app, QString::fromUtf8(kQuantasEtiquetas))
                 : quantidadeEtiquetas(app);
    if (!copias) return;
    naRodadaDatamax(app, [&] {
        const LayoutTermica layout = layoutEmUso(app);
        const PortaDatamax porta(app, layout);
        porta.enviar(fluxoDatamax(layout, etiquetaProdutoDatamax(layout, tela.codigo, tela.digito,
                                                                 tela.descricao, *preco)),
                     *copias);
    });
}

bool imprime_direto_datamax(App& app, PedidoEtiqueta::Janela janela,
                            const std::vector<LinhaEtiqueta>& linhas) {
    // Every label carries the product as stored: the batch tab prints after its save.
    return naRodadaDatamax(app, [&] {
        const LayoutTermica layout = layoutEmUso(app);
        const PortaDatamax porta(app, layout);
        Database& mercado = app.mercado();
        for (const LinhaEtiqueta& linha : linhas) {
            const std::optional<int> contagem = janela == PedidoEtiqueta::Janela::GERALPRD
                                                    ? contagemListagem(linha.contagem)
                                                    : std::optional<int>(1);
            if (!contagem) continue;
            const std::optional<ProdutoEtiqueta> produto =
                lerProdutoEtiqueta(mercado, linha.codigo);
            if (!produto) continue;
            const QByteArray fluxo = fluxoDatamax(
                layout, etiquetaProdutoDatamax(layout, produto->codigo, produto->digito,
                                               produto->descricao.trimmed(), produto->preco()));
            porta.enviar(fluxo, *contagem);
            // The count is stored once its labels went out: the store's write lock is not held
            // while a slow printer takes them.
            if (janela == PedidoEtiqueta::Janela::GERALPRD)
                gravarContagemEtiquetas(mercado, produto->codigo, *contagem);
        }
    });
}

void testarDatamax(App& app, const LayoutTermica& layout) {
    naRodadaDatamax(app, [&] {
        PortaDatamax(app, layout).enviar(fluxoDatamax(layout, etiquetaTeste(layout)), 1);
    });
}

} // namespace kv
