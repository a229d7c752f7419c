/*
 * Renders the SVG icon into square transparent PNGs at each size TamanosIcono gives. It then
 * copies the SVG itself to the scalable folder. Every file goes through GuardarArchivo, and the
 * count of files written is answered.
 */
#include "Iconos.h"

#include "common/ArchivoAtomico.h"
#include "common/Error.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

QList<int> TamanosIcono() { return {16, 22, 24, 32, 48, 64, 128, 256, 512}; }

int DibujarIconos(const QString &origen, const QString &hicolor, const QString &nombre)
{
    const QByteArray svg = LeerArchivo(origen);
    QSvgRenderer dibujo(svg);
    if (!dibujo.isValid())
        throw ErrorVelmoran(
            QStringLiteral("El icono %1 no es un dibujo SVG válido.").arg(QDir::toNativeSeparators(origen)));
    int escritos = 0;
    for (const int lado : TamanosIcono()) {
        // Premultiplied ARGB filled with transparency keeps whatever the SVG leaves unpainted
        // clear in the PNG.
        QImage imagen(lado, lado, QImage::Format_ARGB32_Premultiplied);
        imagen.fill(Qt::transparent);
        {
            QPainter pintor(&imagen);
            pintor.setRenderHint(QPainter::Antialiasing);
            dibujo.render(&pintor, QRectF(0, 0, lado, lado));
        }
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        if (!imagen.save(&buffer, "PNG"))
            throw ErrorVelmoran(QStringLiteral("No se puede dibujar el icono de %1 píxeles.").arg(lado));
        GuardarArchivo(QStringLiteral("%1/%2x%2/apps/%3.png").arg(hicolor).arg(lado).arg(nombre), png);
        ++escritos;
    }
    GuardarArchivo(QStringLiteral("%1/scalable/apps/%2.svg").arg(hicolor, nombre), svg);
    // Counts the PNGs plus the SVG copy: the nine sizes give 10.
    return escritos + 1;
}
