#pragma once
// The keyboard focus, visible and free everywhere in the program:
//  - a focus frame (3 pixels, dark blue 0x1A3C8C inside a white line: above 8:1 against the white,
//    yellow and grey of the pages and dialogs, and visible over a dark one) drawn around whatever
//    control has the focus, also over the page pictures; it follows the control when it moves
//    and leaves with the focus;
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
