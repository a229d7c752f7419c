#pragma once
// The wait bar: a small borderless window, always on top, that tells the user a long task is
// running while a coloured block slides to and fro in its bar.
//
// Qt paints only on the GUI thread, so the frames are driven by a timer on that thread (one
// every 25 ms) and a long task must keep processing events while it works (for example by
// waiting for an external program in short slices); the frame computation itself is the pure
// function of BarraEsperaAnimacion.h.
#include "BarraEsperaAnimacion.h"

#include <QTimer>
#include <QWidget>

class QLabel;

class TFBarraEspera : public QWidget {
    Q_OBJECT
public:
    explicit TFBarraEspera(QWidget *parent = nullptr);

    // Shows the window, centred on the main window, with the text, and starts the animation.
    void Mostrar(const QString &texto);
    // Stops the animation, restores the bar and closes the window.
    void Ocultar();

    bool Animando() const { return m_temporizador.isActive(); }
    const FotogramaBarra &Fotograma() const { return m_fotograma; }
    // The area the block moves in: the bar's client area less its bevel and one pixel.
    QRect RectanguloDibujo() const;
    // The longest the block grows: a third of the bar's width.
    int LargoMaximo() const;

private:
    void SiguienteFotogramaTemporizador();
    void CursorNormal();

    QWidget *m_fondo;
    QLabel *m_etiqueta;
    QWidget *m_panel;
    QTimer m_temporizador;
    FotogramaBarra m_fotograma;

    friend class PanelBarraEspera;
};
