#pragma once
class QWidget;

// Centres a top-level window over the window of its parent (or the active window), or over the
// screen when there is none visible.
void CentrarVentana(QWidget *ventana);
