#pragma once
// The keyboard focus, visible and free everywhere in the program:
//  - a focus frame (4 pixels: a dark blue 0x1A3C8C band of 2 between white lines, so the band
//    meets white on both sides, about 10:1, over black picture lines and dark titles too) drawn
//    around whatever control has the focus, also over the page pictures, kept inside the
//    control's parent; it follows the control when it moves and leaves with the focus;
//  - no list or grid keeps the Tab key for itself: Tab and Shift+Tab leave it, the arrows move
//    inside (item views lose their tab-key navigation when they are first shown).
// InstalarFocoVisible is called once, after the QApplication exists; further calls do nothing.
// Nothing here raises.
#include <QColor>

class QWidget;

inline constexpr QRgb kColorMarcoFoco = 0x1A3C8C;

void InstalarFocoVisible();

// The control the focus frame surrounds now, or nullptr (tests).
QWidget *ControlConMarcoFoco();
