#include "platform/ean13.h"

#include <QBuffer>
#include <QImage>
#include <memory>
#include <zint.h>

namespace kv {

namespace {

struct ApagarSimbolo {
    void operator()(zint_symbol* simbolo) const { ZBarcode_Delete(simbolo); }
};

bool somenteTrezeDigitos(const QString& codigo) {
    if (codigo.size() != 13) return false;
    for (const QChar c : codigo)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    return true;
}

} // namespace

QByteArray figuraEan13(const QString& codigo13, QString* erro) {
    // Checked here because zint takes shorter codes too (it completes 12 digits and pads an
    // EAN-8), while the picture must show exactly the code given.
    if (!somenteTrezeDigitos(codigo13)) {
        if (erro)
            *erro = QStringLiteral("O código EAN-13 \"%1\" não tem 13 dígitos.").arg(codigo13);
        return {};
    }
    const std::unique_ptr<zint_symbol, ApagarSimbolo> simbolo(ZBarcode_Create());
    if (!simbolo) {
        if (erro) *erro = QStringLiteral("Sem memória para o código de barras.");
        return {};
    }
    simbolo->symbology = BARCODE_EANX;
    simbolo->height = 40;
    simbolo->scale = pixelsPorModuloEan13 / 2.0f; // zint's raster scale 1 is two pixels
    simbolo->output_options |= BARCODE_QUIET_ZONES;
    const QByteArray dados = codigo13.toLatin1();
    // zint verifies the check digit of a 13-digit code itself.
    const int resultado = ZBarcode_Encode_and_Buffer(
        simbolo.get(), reinterpret_cast<const unsigned char*>(dados.data()), int(dados.size()), 0);
    if (resultado >= ZINT_ERROR) {
        if (erro)
            *erro = QStringLiteral("Código EAN-13 \"%1\" inválido: %2")
                        .arg(codigo13, QString::fromLatin1(simbolo->errtxt));
        return {};
    }
    QImage imagem(simbolo->bitmap, simbolo->bitmap_width, simbolo->bitmap_height,
                  simbolo->bitmap_width * 3, QImage::Format_RGB888);
    imagem = imagem.convertToFormat(QImage::Format_Grayscale8); // a copy zint no longer owns
    const int pontosPorMetro = qRound(pontosPorPolegadaEan13 / 0.0254);
    imagem.setDotsPerMeterX(pontosPorMetro);
    imagem.setDotsPerMeterY(pontosPorMetro);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!imagem.save(&buffer, "PNG")) {
        if (erro) *erro = QStringLiteral("Não foi possível gerar a figura do código de barras.");
        return {};
    }
    return png;
}

} // namespace kv
