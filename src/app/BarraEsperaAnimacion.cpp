/*
 * Computes the wait bar's frames and the rectangles that paint them, without keeping any state:
 * the caller holds the current frame and passes it back. SiguienteFotograma moves the block's
 * edges x1 and x2 by a width-dependent step through the four phases. BandasFotograma turns a frame
 * into two runs of gradient bands through AnadirDegradado and ColorBanda.
 */
#include "BarraEsperaAnimacion.h"

#include <QtMath>

// The low byte is red, the next green and the third blue, so 0xFF0000 gives (0, 0, 255).
QColor ColorDesdeNumero(quint32 bgr) { return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF); }

// For example, with ancho 500 and largoMaximo 100 the step is 10. From (0, 0) in phase 0, x2
// reaches 100 after ten frames; on the eleventh x2 = 110 exceeds 100, so x1 becomes 10 and the
// block stays about largoMaximo long. In phase 2, x2 follows x1 once x1 drops below ancho −
// largoMaximo.
FotogramaBarra SiguienteFotograma(const FotogramaBarra &actual, int ancho, int largoMaximo)
{
    const int paso = PasoBarra(ancho);
    FotogramaBarra f = actual;
    switch (f.fase) {
    case 0:
        f.x2 += paso;
        if (f.x2 > largoMaximo)
            f.x1 += paso;
        if (f.x2 > ancho) {
            f.x2 = ancho;
            f.fase = 1;
        }
        break;
    case 1:
        f.x1 += paso;
        if (f.x1 >= f.x2) {
            f.x1 = f.x2;
            f.fase = 2;
        }
        break;
    case 2:
        f.x1 -= paso;
        if (f.x1 < ancho - largoMaximo)
            f.x2 -= paso;
        if (f.x1 < 1) {
            f.x1 = 0;
            f.fase = 3;
        }
        break;
    default:
        f.x2 -= paso;
        if (f.x2 < 1) {
            f.x2 = 0;
            f.fase = 0;
        }
        break;
    }
    return f;
}

QColor ColorBanda(const QColor &a, const QColor &b, int n)
{
    // For example, from 0 to 255 with n = 64: 64 × 255 / 128 = 127.5, which qRound makes 128.
    auto canal = [n](int desde, int hasta) { return qRound(desde + n * (hasta - desde) / double(kBandasDegradado)); };
    return QColor(canal(a.red(), b.red()), canal(a.green(), b.green()), canal(a.blue(), b.blue()));
}

namespace {
void AnadirDegradado(QList<BandaBarra> &bandas, int x, int ancho, int alto, const QColor &desde, const QColor &hasta)
{
    for (int n = 0; n < kBandasDegradado; ++n) {
        // Band edges come from integer division, so adjacent bands share edges and leave no gap.
        // When the half is narrower than 128, some bands have zero width and are skipped.
        const int izquierda = x + n * ancho / kBandasDegradado;
        const int derecha = x + (n + 1) * ancho / kBandasDegradado;
        if (derecha > izquierda)
            bandas.append({QRect(izquierda, 0, derecha - izquierda, alto), ColorBanda(desde, hasta, n)});
    }
}
} // namespace

QList<BandaBarra> BandasFotograma(const FotogramaBarra &fotograma, int alto)
{
    QList<BandaBarra> bandas;
    const int ancho = fotograma.x2 - fotograma.x1;
    if (ancho <= 0 || alto <= 0)
        return bandas;
    const bool derecha = fotograma.fase == 0 || fotograma.fase == 1;
    const QColor primero = ColorDesdeNumero(derecha ? kColorBarraIntenso : kColorBarraSuave);
    const QColor segundo = ColorDesdeNumero(derecha ? kColorBarraSuave : kColorBarraIntenso);
    // For an odd width the right half gets the extra pixel: ancho 7 gives 3 and 4.
    const int mitad = ancho / 2;
    AnadirDegradado(bandas, fotograma.x1, mitad, alto, primero, segundo);
    AnadirDegradado(bandas, fotograma.x1 + mitad, ancho - mitad, alto, segundo, primero);
    return bandas;
}
