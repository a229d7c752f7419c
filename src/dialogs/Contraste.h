#pragma once
// Text that reads against its background: the contrast ratio of two colours (WCAG 2: relative
// luminance, (L1 + 0.05) / (L2 + 0.05)) and a palette whose text colours reach at least
// kContrasteMinimo against their backgrounds in every colour group, disabled included. A
// disabled or read-only field keeps its greyer look, only dark enough to be read.
#include <QColor>
#include <QPalette>

inline constexpr double kContrasteMinimo = 4.5; // WCAG AA for normal text

double RelacionContraste(const QColor &texto, const QColor &fondo);

// The colour nearest to `texto`, darkened towards black on a light background (lightened towards
// white on a dark one), that reaches kContrasteMinimo against `fondo`.
QColor TextoLegible(const QColor &texto, const QColor &fondo);

// `paleta` with every text role made legible against its background in every group: Text on Base
// and AlternateBase, WindowText on Window, ButtonText on Button. Raises nothing.
QPalette PaletaLegible(QPalette paleta);

// The program's palette made legible (PaletaLegible of the style's palette), for every window.
void InstalarPaletaLegible();

// The pairs PaletaLegible keeps legible, for checks.
struct ParContraste {
    QPalette::ColorRole texto;
    QPalette::ColorRole fondo;
};
inline constexpr ParContraste kParesContraste[] = {
    {QPalette::Text, QPalette::Base},
    {QPalette::Text, QPalette::AlternateBase},
    {QPalette::WindowText, QPalette::Window},
    {QPalette::ButtonText, QPalette::Button},
};
