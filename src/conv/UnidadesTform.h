#pragma once
// The layout's units and fonts: lengths in device pixels of the PDF writer (1200 per inch), and
// the font of a style. Shared by the layout (MaquetadorTform) and the column fitting.
#include "EstiloTform.h"

#include <QFont>

inline constexpr double kPpp = 1200; // device pixels per inch of the PDF writer
inline constexpr double kPxPorPunto = kPpp / 72.0; // layout unit: one device pixel

inline double Px(double puntos) { return puntos * kPxPorPunto; }

// A length in pixels; percentages are of `basePx`.
inline double Px(const LongitudCss &l, double basePx, double tamanoLetra)
{
    if (l.unidad == LongitudCss::Porcentaje)
        return basePx * l.valor / 100.0;
    return Px(l.puntos(0, tamanoLetra));
}

inline double AnchoBordePx(const BordeCss &b) { return b.pinta() ? Px(b.ancho) : 0; }

inline QFont Fuente(const EstiloCss &e)
{
    QFont f;
    f.setFamilies(e.familias);
    f.setPointSizeF(e.tamano);
    f.setWeight(static_cast<QFont::Weight>(e.peso));
    f.setItalic(e.cursiva);
    f.setUnderline(e.subrayado);
    f.setStrikeOut(e.tachado);
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}
