#include "platform/ean13.h"

#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <QtGlobal>
#include <algorithm>
#include <gtest/gtest.h>

using namespace kv;

namespace {

// The EAN-13 number sets as 7 modules each ('1' dark): set A (odd parity) and set C of digits
// 0-9; set B is set C read backwards. The parity of the six left digits gives the first digit.
const char* const conjuntoA[10] = {"0001101", "0011001", "0010011", "0111101", "0100011",
                                   "0110001", "0101111", "0111011", "0110111", "0001011"};
const char* const conjuntoC[10] = {"1110010", "1100110", "1101100", "1000010", "1011100",
                                   "1001110", "1010000", "1000100", "1001000", "1110100"};
const char* const paridades[10] = {"AAAAAA", "AABABB", "AABBAB", "AABBBA", "ABAABB",
                                   "ABBAAB", "ABBBAA", "ABABAB", "ABABBA", "ABBABA"};

bool escuro(const QImage& imagem, int x, int y) {
    return qGray(imagem.pixel(x, y)) < 128;
}

int barrasNaLinha(const QImage& imagem, int y) {
    int barras = 0;
    for (int x = 0; x < imagem.width(); ++x)
        if (escuro(imagem, x, y) && (x == 0 || !escuro(imagem, x - 1, y))) ++barras;
    return barras;
}

// What a scanner reads from the picture, with the geometry it was read at.
struct Leitura {
    QString codigo; // empty when the modules do not make an EAN-13 symbol
    int linha = -1; // the first pixel row crossing the 30 bars
    int inicio = 0; // first pixel of the start guard
    double modulo = 0;
};

// Reads the symbol module by module across the first row that crosses its 30 bars.
Leitura lerEan13(const QImage& imagem) {
    Leitura l;
    for (int y = 0; y < imagem.height() && l.linha < 0; ++y)
        if (barrasNaLinha(imagem, y) == 30) l.linha = y;
    if (l.linha < 0) return l;
    int fim = imagem.width() - 1;
    while (!escuro(imagem, l.inicio, l.linha))
        ++l.inicio;
    while (!escuro(imagem, fim, l.linha))
        --fim;
    l.modulo = (fim - l.inicio + 1) / 95.0;
    QString modulos;
    for (int i = 0; i < 95; ++i)
        modulos += escuro(imagem, l.inicio + int((i + 0.5) * l.modulo), l.linha) ? '1' : '0';
    if (modulos.left(3) != "101" || modulos.mid(45, 5) != "01010" || modulos.right(3) != "101")
        return l;
    QString corpo, paridade;
    for (int p = 0; p < 12; ++p) {
        const QString m = modulos.mid(p < 6 ? 3 + 7 * p : 50 + 7 * (p - 6), 7);
        QString c = m;
        if (p < 6) std::reverse(c.begin(), c.end()); // set B read as set C
        int digito = -1;
        for (int d = 0; d < 10 && digito < 0; ++d) {
            if (p < 6 && m == conjuntoA[d]) {
                digito = d;
                paridade += 'A';
            } else if (c == conjuntoC[d]) {
                digito = d;
                if (p < 6) paridade += 'B';
            }
        }
        if (digito < 0) return l;
        corpo += QString::number(digito);
    }
    for (int f = 0; f < 10; ++f)
        if (paridade == paridades[f]) l.codigo = QString::number(f) + corpo;
    return l;
}

bool algoEscuro(const QImage& imagem, int x0, int x1, int y0, int y1) {
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (escuro(imagem, x, y)) return true;
    return false;
}

// How far down the dark column at x reaches from row y.
int fundoDaBarra(const QImage& imagem, int x, int y) {
    while (y + 1 < imagem.height() && escuro(imagem, x, y + 1))
        ++y;
    return y;
}

TEST(FiguraEan13, ThePictureReadsBackAsItsCodeForEveryFirstDigit) {
    const char* const codigos[] = {
        "0123456789012", "1789012345673", "2891234567890", "3789012345671", "4006381333931",
        "5601234567892", "6901234567892", "7891000000007", "8412345678905", "9788575210086"};
    for (const char* c : codigos) {
        const QString codigo = QString::fromLatin1(c);
        QString erro;
        const QByteArray png = figuraEan13(codigo, &erro);
        ASSERT_FALSE(png.isEmpty()) << c << " " << erro.toStdString();
        ASSERT_TRUE(png.startsWith("\x89PNG")) << c;
        const QImage imagem = QImage::fromData(png, "PNG");
        ASSERT_FALSE(imagem.isNull()) << c;

        const Leitura l = lerEan13(imagem);
        EXPECT_EQ(l.codigo.toStdString(), c);
        ASSERT_GE(l.linha, 0) << c;
        EXPECT_DOUBLE_EQ(l.modulo, pixelsPorModuloEan13) << c;
        // Quiet zones of 11 modules before and 7 after the symbol.
        EXPECT_GE(l.inicio, 11 * pixelsPorModuloEan13) << c;
        EXPECT_GE(imagem.width() - (l.inicio + 95 * pixelsPorModuloEan13), 7 * pixelsPorModuloEan13)
            << c;

        // Guard bars reach below the data bars, and the digits are printed below the data
        // bars, the first one left of the symbol.
        const int xGuarda = l.inicio + pixelsPorModuloEan13 / 2;
        const int fundoDados = fundoDaBarra(
            imagem, l.inicio + 3 * pixelsPorModuloEan13 + int(6.5 * pixelsPorModuloEan13), l.linha);
        EXPECT_GT(fundoDaBarra(imagem, xGuarda, l.linha), fundoDados) << c;
        EXPECT_TRUE(algoEscuro(imagem, l.inicio + 4 * pixelsPorModuloEan13,
                               l.inicio + 44 * pixelsPorModuloEan13, fundoDados + 1,
                               imagem.height()))
            << c;
        EXPECT_TRUE(algoEscuro(imagem, 0, l.inicio, 0, imagem.height())) << c;
    }
}

TEST(FiguraEan13, FitsASheetLabelAtItsPrintingResolution) {
    const QImage imagem = QImage::fromData(figuraEan13(QStringLiteral("4006381333931")), "PNG");
    ASSERT_FALSE(imagem.isNull());
    const double mmPorPixel = 1000.0 / imagem.dotsPerMeterX();
    EXPECT_NEAR(imagem.dotsPerMeterX(), pontosPorPolegadaEan13 / 0.0254, 1);
    EXPECT_EQ(imagem.dotsPerMeterY(), imagem.dotsPerMeterX());
    // A module near the nominal 0.33 mm; the picture within a 63.5 x 38.1 mm label with room
    // left for the description and price.
    EXPECT_NEAR(pixelsPorModuloEan13 * mmPorPixel, 0.33, 0.02);
    EXPECT_LT(imagem.width() * mmPorPixel, 50);
    EXPECT_LT(imagem.height() * mmPorPixel, 25);
}

TEST(FiguraEan13, LeavesNoFileBehind) {
    QTemporaryDir pasta;
    const QString antes = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(pasta.path()));
    const QByteArray png = figuraEan13(QStringLiteral("7891000000007"));
    QDir::setCurrent(antes);
    EXPECT_FALSE(png.isEmpty());
    EXPECT_TRUE(QDir(pasta.path()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
}

TEST(FiguraEan13, AWrongCodeGivesNoPictureAndSaysWhy) {
    const char* const codigos[] = {"4006381333932", // wrong check digit
                                   "400638133393",  // 12 digits
                                   "40063813339310", "400638133393A", " 400638133393", ""};
    for (const char* c : codigos) {
        QString erro;
        EXPECT_TRUE(figuraEan13(QString::fromLatin1(c), &erro).isEmpty()) << c;
        EXPECT_FALSE(erro.isEmpty()) << c;
        EXPECT_TRUE(figuraEan13(QString::fromLatin1(c)).isEmpty()) << c;
    }
}

} // namespace
