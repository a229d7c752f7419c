/*
 * Computes the WCAG contrast ratio from linearised sRGB luminance. It uses that ratio to move the
 * application palette's text colours towards black or white until they reach kContrasteMinimo.
 * TextoLegible tests each blend with RelacionContraste; PaletaLegible applies it to every pair in
 * the three colour groups.
 */
#include "Contraste.h"

#include <QApplication>

#include <algorithm>
#include <cmath>

namespace {
// Undoes the sRGB gamma for one channel in [0, 1]: linear below the 0.03928 knee, a 2.4 power
// above it; e.g. 0.5 gives about 0.214.
double Lineal(double c) { return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }

double Luminancia(const QColor &c)
{
    const QColor rgb = c.toRgb();
    return 0.2126 * Lineal(rgb.redF()) + 0.7152 * Lineal(rgb.greenF()) + 0.0722 * Lineal(rgb.blueF());
}
} // namespace

double RelacionContraste(const QColor &texto, const QColor &fondo)
{
    const double a = Luminancia(texto), b = Luminancia(fondo);
    // The brighter colour goes on top, so the ratio is at least 1 whatever the argument order;
    // black on white gives 1.05 / 0.05 = 21.
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

QColor TextoLegible(const QColor &texto, const QColor &fondo)
{
    if (RelacionContraste(texto, fondo) >= kContrasteMinimo)
        return texto;
    // Black reaches at least 4.58 against any background with luminance >= 0.179, white the rest.
    const QColor extremo = Luminancia(fondo) >= 0.179 ? QColor(Qt::black) : QColor(Qt::white);
    const QColor inicio = texto.toRgb();
    // Twenty steps of 5%, so the first step that passes is the closest blend; step 20 is the
    // extreme colour itself.
    for (int paso = 1; paso <= 20; ++paso) {
        const double t = paso / 20.0;
        const QColor mezcla
            = QColor::fromRgbF(static_cast<float>(inicio.redF() + (extremo.redF() - inicio.redF()) * t),
                               static_cast<float>(inicio.greenF() + (extremo.greenF() - inicio.greenF()) * t),
                               static_cast<float>(inicio.blueF() + (extremo.blueF() - inicio.blueF()) * t));
        if (RelacionContraste(mezcla, fondo) >= kContrasteMinimo)
            return mezcla;
    }
    return extremo;
}

QPalette PaletaLegible(QPalette paleta)
{
    for (const QPalette::ColorGroup grupo : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        for (const ParContraste &par : kParesContraste) {
            const QColor texto = paleta.color(grupo, par.texto);
            const QColor legible = TextoLegible(texto, paleta.color(grupo, par.fondo));
            // Only roles that change are written back, so a colour that already reads keeps its
            // brush untouched.
            if (legible != texto)
                paleta.setColor(grupo, par.texto, legible);
        }
    return paleta;
}

void InstalarPaletaLegible() { QApplication::setPalette(PaletaLegible(QApplication::palette())); }
