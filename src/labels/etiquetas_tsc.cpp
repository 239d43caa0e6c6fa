#include "labels/etiquetas_diretas.h"

#include "labels/etiquetas.h"
#include "labels/layouts_termica.h"
#include "labels/schema.h"
#include "platform/ampulheta.h"
#include "platform/db.h"
#include "platform/files.h"
#include "platform/portas.h"
#include "product/flags.h"
#include "startup/app.h"
#include "startup/utilities.h"

#include <QLocale>
#include <cmath>

namespace kv {

namespace {

// The ports a TSC layout's field 0 chooses from, in this order.
const QStringList kPortasTsc = portasTermica(TabelaTermica::TSC);

// What a failure that ends the run has to say.
struct FalhaTsc {
    QString motivo;
};

// What one label shows.
struct DadosEtiqueta {
    QString codigoBarras; // code and check digit, 13 digits
    QString descricao;
    QString preco; // "R$ 5,89"
};

DadosEtiqueta dadosEtiqueta(const QString& codigo, const QString& digito, const QString& descricao,
                            Money preco) {
    return {codigo.trimmed() + digito.trimmed(), tirar_acentos(descricao.trimmed().toUpper()),
            textoPrecoVirgula(preco)};
}

// A layout number as the printer reads it: the stored text's numeric value, written plainly
// ("10", "1.5"; 0 for a text that holds no number).
QString numeroTsc(const LayoutTermica& layout, int campo) {
    return QString::number(valorNumerico(layout.campo(campo)), 'f', QLocale::FloatingPointShortest);
}

// A TSPL string: a quote inside is written \["], or it would end the string and the command.
QString entreAspas(const QString& texto) {
    return QLatin1Char('"') +
           textoDeUmaLinha(texto).replace(QLatin1Char('"'), QStringLiteral("\\[\"]")) +
           QLatin1Char('"');
}

QString linhaTexto(const LayoutTermica& l, int x, const QString& texto) {
    return QStringLiteral("TEXT ") + numeroTsc(l, x) + QLatin1Char(',') + numeroTsc(l, x + 1) +
           QStringLiteral(",\"ROMAN.TTF\",0,1,") + numeroTsc(l, x + 2) + QLatin1Char(',') +
           entreAspas(texto);
}

// The TSPL stream of one copy, in Windows-1252 with CRLF line ends.
QByteArray fluxoTsc(const LayoutTermica& l, const DadosEtiqueta& e) {
    QStringList linhas{QStringLiteral("CLS"), l.orientacao != 0 ? QStringLiteral("DIRECTION 1")
                                                                : QStringLiteral("DIRECTION 0")};
    if (!l.campo(1).trimmed().isEmpty()) linhas << linhaTexto(l, 3, l.campo(1).toUpper());
    linhas << linhaTexto(l, 8, e.descricao) << linhaTexto(l, 13, e.preco)
           << QStringLiteral("BARCODE ") + numeroTsc(l, 16) + QLatin1Char(',') + numeroTsc(l, 17) +
                  QStringLiteral(",\"EAN13\",") + numeroTsc(l, 18) +
                  QStringLiteral(", 1, 0, 2, 4,") + entreAspas(e.codigoBarras)
           << QStringLiteral("PRINT 1,1");
    return toCp1252(linhas.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
}

// The device of the layout's port.
QString dispositivo(App& app, const LayoutTermica& l) {
    if (l.porta < 0 || l.porta >= kPortasTsc.size())
        throw FalhaTsc{QStringLiteral("a porta %1 do layout da TSC não existe").arg(l.porta)};
    return dispositivoDaPorta(app.paths(), kPortasTsc.at(l.porta));
}

// Sends the copies, each a job of its own.
void enviar(App& app, const LayoutTermica& l, const DadosEtiqueta& e, int copias) {
    const QString caminho = dispositivo(app, l);
    const QByteArray fluxo = fluxoTsc(l, e);
    for (int i = 0; i < copias; ++i) {
        QString motivo;
        if (!escreverNaPorta(caminho, fluxo, &motivo))
            throw FalhaTsc{kPortasTsc.at(l.porta) + QStringLiteral(" (") + caminho +
                           QStringLiteral("): ") + motivo};
    }
}

// The layout database of the run, opened once; the layout itself is read again for every
// product, so that a layout saved meanwhile holds from the next product on.
class Layouts {
public:
    explicit Layouts(App& app) {
        QString erro;
        if (!abrirTermica(db_, app.paths(), &erro)) throw FalhaTsc{erro};
    }
    LayoutTermica ler() { return lerLayout(db_, TabelaTermica::TSC); }

private:
    Database db_;
};

// Runs a routine's labels under the hourglass. A failure ends the run; it is shown once the
// hourglass is gone, and the run answers false.
template <class Etiquetas> bool rodar(App& app, Etiquetas etiquetas) {
    std::optional<QString> erro;
    {
        Ampulheta ampulheta;
        try {
            etiquetas(ampulheta);
        } catch (const DbError& e) {
            erro = e.message();
        } catch (const FalhaTsc& e) {
            erro = e.motivo;
        }
    }
    if (erro)
        app.dialogs().critical(QStringLiteral("Ocorreu o erro: ") + *erro,
                               QString::fromLatin1(kTituloPellaro));
    return !erro;
}

// The changed-price listing's batch size: item 36 as a whole number above 0; none otherwise
// (a text or a fraction never completes a batch).
std::optional<double> tamanhoLote(App& app) {
    const double n = valorNumerico(app.item(36));
    if (n < 1 || n != std::floor(n)) return std::nullopt;
    return n;
}

} // namespace

void imprime_direto_TSC(App& app, PedidoEtiqueta::Janela janela, const EtiquetaTela& tela) {
    if (tela.codigo.trimmed().isEmpty() && tela.digito.trimmed().isEmpty()) {
        app.dialogs().message({QStringLiteral("Nenhum produto para imprimir"),
                               QString::fromLatin1(kTituloPellaro),
                               Dialogs::Icon::None,
                               Dialogs::Buttons::Ok,
                               {}});
        return;
    }
    const bool promocao = janela == PedidoEtiqueta::Janela::pproduto && tela.promocao;
    const std::optional<Money> preco =
        precoDaTela(app, janela, tela, promocao ? CaixaPreco::Promocao : CaixaPreco::Venda);
    if (!preco) return;
    const std::optional<int> copias = quantidadeEtiquetas(app);
    if (!copias) return;
    const DadosEtiqueta dados = dadosEtiqueta(tela.codigo, tela.digito, tela.descricao, *preco);
    rodar(app, [&](Ampulheta&) {
        Layouts layouts(app);
        enviar(app, layouts.ler(), dados, *copias);
    });
}

bool imprime_direto_TSC(App& app, PedidoEtiqueta::Janela janela,
                        const std::vector<LinhaEtiqueta>& linhas) {
    const bool listagem = janela == PedidoEtiqueta::Janela::GERALPRD;
    const std::optional<double> lote =
        janela == PedidoEtiqueta::Janela::PRECALT ? tamanhoLote(app) : std::nullopt;
    return rodar(app, [&](Ampulheta& ampulheta) {
        Layouts layouts(app);
        double noLote = 0;
        for (const LinhaEtiqueta& linha : linhas) {
            std::optional<int> copias = 1;
            if (listagem) copias = contagemListagem(linha.contagem);
            if (!copias) continue;
            const std::optional<ProdutoEtiqueta> p =
                lerProdutoEtiqueta(app.mercado(), linha.codigo);
            if (!p) continue;
            // The batch counts the labels sent, so that the message tells the truth when a
            // marked product has gone.
            if (lote && ++noLote == *lote + 1) {
                ampulheta.desligar();
                app.dialogs().message({QStringLiteral("Quando terminar de imprimir este lote de "
                                                      "%1 etiquetas, tecle ENTER.")
                                           .arg(QString::number(*lote, 'f', 0)),
                                       {},
                                       Dialogs::Icon::None,
                                       Dialogs::Buttons::Ok,
                                       {}});
                ampulheta.ligar();
                noLote = 1;
            }
            enviar(app, layouts.ler(),
                   dadosEtiqueta(p->codigo, p->digito, p->descricao, p->preco()), *copias);
            // Stored once its labels went out, so that a port that refused them leaves it.
            if (listagem) gravarContagemEtiquetas(app.mercado(), p->codigo, *copias);
        }
    });
}

void testarTSC(App& app, const LayoutTermica& layout) {
    rodar(app, [&](Ampulheta&) {
        enviar(app, layout,
               {QStringLiteral("7896579420119"), QStringLiteral("DESCRICAO DO PRODUTO"),
                QStringLiteral("R$ 5,89")},
               1);
    });
}

} // namespace kv
