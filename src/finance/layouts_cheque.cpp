/*
 * Builds the front and the back of a cheque as printable reports. Each side starts from the same
 * page helper, so paper, turn and cell size agree, and then fills a single cell with text boxes
 * measured in millimetres from the cheque's top left corner. A crossed front also gets a picture
 * of the two lines, put in before the texts. Nothing is printed or kept between calls: the caller
 * receives the finished report by value.
 */
#include "finance/layouts_cheque.h"

#include <QPainter>
#include <QPen>

namespace kv {

namespace {

constexpr Qt::Alignment kEsquerda = Qt::AlignLeft | Qt::AlignVCenter;
constexpr Qt::Alignment kDireita = Qt::AlignRight | Qt::AlignVCenter;
constexpr Qt::Alignment kCentro = Qt::AlignCenter;
// Pixels per millimetre of the crossing's picture.
constexpr double kPontosPorMm = 8;

QFont fonte(double pontos, bool negrito) {
    QFont f(QStringLiteral("Courier New"));
    f.setPointSizeF(pontos);
    f.setBold(negrito);
    return f;
}

CampoRelatorio campo(const QRectF& caixa, const QString& texto, const QFont& f,
                     Qt::Alignment alinhamento = kEsquerda, bool quebrar = false) {
    CampoRelatorio c;
    c.caixa = caixa;
    c.texto = texto;
    c.fonte = f;
    c.alinhamento = alinhamento;
    c.quebrar = quebrar;
    return c;
}

// One cheque a page. Upright, the paper is narrow and tall and the print system turns the
// drawing a quarter turn onto it; sideways, the paper lies as the cheque is drawn.
Relatorio folhaDeCheque(const QString& nome, OrientacaoCheque orientacao) {
    Relatorio r;
    r.nome = nome;
    const bool empe = orientacao == OrientacaoCheque::Vertical;
    // Upright, the sheet is 80 wide by 175 tall and set to landscape, which gives a drawing area
    // of 175 by 80; sideways, the sheet is already 175 by 80 and stays portrait. Size and
    // orientation have to change together, or the cell below no longer fits the page.
    r.pagina = QPageSize(empe ? QSizeF(kAlturaCheque, kLarguraCheque)
                              : QSizeF(kLarguraCheque, kAlturaCheque),
                         QPageSize::Millimeter, QStringLiteral("Cheque"));
    r.orientacao = empe ? QPageLayout::Landscape : QPageLayout::Portrait;
    r.celula = QSizeF(kLarguraCheque, kAlturaCheque);
    r.passo = r.celula;
    return r;
}

// Two parallel oblique lines over the cheque's left side, as the bank reads a crossed cheque.
CampoRelatorio cruzamento() {
    // At 8 pixels a millimetre the picture is 1400 by 640 pixels, the proportions of the box it is
    // placed in.
    QImage imagem(int(kLarguraCheque * kPontosPorMm), int(kAlturaCheque * kPontosPorMm),
                  QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, and an opaque ground would hide what lies beneath it.
    imagem.fill(Qt::transparent);
    QPainter pintor(&imagem);
    pintor.setRenderHint(QPainter::Antialiasing);
    pintor.setPen(QPen(Qt::black, 0.6 * kPontosPorMm));
    // Each line rises 30 mm to the right between 2 mm from the bottom edge and 2 mm from the top:
    // from (8, 78) to (38, 2), and from (16, 78) to (46, 2).
    for (const double x : {8.0, 16.0})
        pintor.drawLine(QPointF(x * kPontosPorMm, (kAlturaCheque - 2) * kPontosPorMm),
                        QPointF((x + 30) * kPontosPorMm, 2 * kPontosPorMm));
    pintor.end();
    CampoRelatorio c;
    c.caixa = QRectF(0, 0, kLarguraCheque, kAlturaCheque);
    c.imagem = imagem;
    return c;
}

} // namespace

Relatorio relatorioFrente(const FrenteCheque& f, bool cruzado, OrientacaoCheque orientacao) {
    const bool empe = orientacao == OrientacaoCheque::Vertical;
    // The name is joined from two halves: an uncrossed cheque fed sideways gives "NCRUZ" + "MAT".
    QString nome = cruzado ? QStringLiteral("CRUZ") : QStringLiteral("NCRUZ");
    nome += empe ? QStringLiteral("ADO") : QStringLiteral("MAT");
    Relatorio r = folhaDeCheque(nome, orientacao);
    CelulaRelatorio cheque;
    // The lines go first, so that the texts are drawn over them.
    if (cruzado) cheque.campos.push_back(cruzamento());
    const QFont texto = fonte(11, true);
    // Aligned right, so the figure ends at 128 + 42 = 170 mm whatever its length.
    cheque.campos.push_back(
        campo(QRectF(128, 5, 42, 8), f.valor.toString(), fonte(12, true), kDireita));
    // The one box that wraps: text starts at the top and has 14 mm of height for its second line.
    cheque.campos.push_back(
        campo(QRectF(22, 15, 148, 14), f.extenso, texto, Qt::AlignLeft | Qt::AlignTop, true));
    cheque.campos.push_back(campo(QRectF(12, 30, 158, 6), f.nominativo, texto));
    cheque.campos.push_back(campo(QRectF(50, 39, 58, 6), f.cidade, texto, kDireita));
    cheque.campos.push_back(campo(QRectF(110, 39, 10, 6), f.dia, texto, kCentro));
    cheque.campos.push_back(campo(QRectF(123, 39, 30, 6), f.mes, texto, kCentro));
    cheque.campos.push_back(campo(QRectF(155, 39, 16, 6), f.ano, texto, kCentro));
    r.celulas.push_back(std::move(cheque));
    return r;
}

Relatorio relatorioVerso(const VersoCheque& v, OrientacaoCheque orientacao) {
    Relatorio r =
        folhaDeCheque(orientacao == OrientacaoCheque::Vertical ? QStringLiteral("VERSO")
                                                               : QStringLiteral("VERSOMAT"),
                      orientacao);
    // The order here is the order on paper. An empty value still prints its label and keeps its
    // line.
    const std::pair<QString, QString> linhas[] = {
        {QStringLiteral("Telefone:"), v.telefone},
        {QStringLiteral("Endereço:"), v.endereco},
        {QStringLiteral("Bairro:"), v.bairro},
        {QStringLiteral("Cidade:"), v.cidade},
        {QStringLiteral("UF:"), v.uf},
        {QStringLiteral("Obs.:"), v.obs},
    };
    CelulaRelatorio verso;
    // Rows start at 10, 19, 28, 37, 46 and 55 mm; the last ends at 62, inside the 80 mm of the
    // cheque.
    double y = 10;
    for (const auto& [rotulo, valor] : linhas) {
        verso.campos.push_back(campo(QRectF(10, y, 24, 7), rotulo, fonte(9, false)));
        verso.campos.push_back(campo(QRectF(36, y, 129, 7), valor, fonte(11, true)));
        y += 9;
    }
    r.celulas.push_back(std::move(verso));
    return r;
}

} // namespace kv
