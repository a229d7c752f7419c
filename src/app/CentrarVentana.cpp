/*
 * Moves a top-level window so its centre lies on the centre of its parent's window, the active
 * window, or the primary screen's available area.
 */
#include "CentrarVentana.h"

#include <QApplication>
#include <QScreen>
#include <QWidget>

void CentrarVentana(QWidget *ventana)
{
    QWidget *principal = ventana->parentWidget() ? ventana->parentWidget()->window() : QApplication::activeWindow();
    // The window is never centred over itself, so if it is the active window the screen is used.
    if (principal == ventana)
        principal = nullptr;
    QRect zona;
    if (principal && principal->isVisible())
        zona = principal->frameGeometry();
    else if (QScreen *pantalla = QApplication::primaryScreen())
        zona = pantalla->availableGeometry();
    if (zona.isValid())
        ventana->move(zona.center() - QPoint(ventana->width() / 2, ventana->height() / 2));
}
