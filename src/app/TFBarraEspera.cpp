/*
 * Builds the wait window from a gradient background with two children, a label and a bevelled bar.
 * A precise timer started by Mostrar fires every kRetardoFotogramaMs. Each tick advances
 * m_fotograma with SiguienteFotograma and repaints only the drawing rectangle. PanelBarraEspera
 * reads the frame back from its TFBarraEspera pointer and fills the bands of BandasFotograma,
 * clipped to that same rectangle. Ocultar stops the timer and resets the frame, so the next
 * Mostrar starts from the first frame.
 */
#include "TFBarraEspera.h"

#include "CentrarVentana.h"

#include <QApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QScreen>

namespace {
constexpr int kBisel = 1; // the bevel width: an outer and an inner bevel of one pixel each
constexpr quint32 kGrisFondo = 0xC0C0C0;

// The palette's button colour is the face colour used by the background gradient, the bar and the
// window itself.
QColor CaraBoton(const QWidget *w) { return w->palette().color(QPalette::Button); }

// `fondo`: fills the window with a gradient from the button face to silver.
class FondoBarraEspera : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter pintor(this);
        // A vertical gradient from the face colour at the top edge to silver at the bottom edge.
        QLinearGradient degradado(0, 0, 0, height());
        degradado.setColorAt(0, CaraBoton(this));
        degradado.setColorAt(1, ColorDesdeNumero(kGrisFondo));
        pintor.fillRect(rect(), degradado);
    }
};
} // namespace

// `Panel1`: a lowered outer bevel, a raised inner one and, while animating, the current frame.
class PanelBarraEspera : public QWidget {
public:
    PanelBarraEspera(TFBarraEspera *barra, QWidget *parent) : QWidget(parent), m_barra(barra) { }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter pintor(this);
        const QColor cara = CaraBoton(this);
        // The face is filled first, so the bevel lines are drawn over it.
        pintor.fillRect(rect(), cara);
        const QColor luz = palette().color(QPalette::Light);
        const QColor sombra = palette().color(QPalette::Dark);
        // The outer bevel is dark at top and left and light at bottom and right, so the bar looks
        // sunk; the inner rectangle, one pixel in, swaps the two colours.
        DibujarBisel(pintor, rect(), sombra, luz); // lowered
        DibujarBisel(pintor, rect().adjusted(1, 1, -1, -1), luz, sombra); // raised
        // With the timer stopped, only the empty bevelled bar is drawn; this is what Ocultar's
        // last update leaves.
        if (!m_barra->Animando())
            return;
        const QRect zona = m_barra->RectanguloDibujo();
        pintor.setClipRect(zona);
        // Band rectangles are relative to the drawing area, so each is moved by its top-left
        // corner; the clip keeps any band from painting over the bevels.
        for (const BandaBarra &banda : BandasFotograma(m_barra->Fotograma(), zona.height()))
            pintor.fillRect(banda.rect.translated(zona.topLeft()), banda.color);
    }

private:
    // The top and left lines take the first colour and the bottom and right lines the second. The
    // bottom-left and top-right corners are drawn twice and end in the second colour.
    static void DibujarBisel(QPainter &pintor, const QRect &r, const QColor &arribaIzquierda,
                             const QColor &abajoDerecha)
    {
        pintor.setPen(arribaIzquierda);
        pintor.drawLine(r.topLeft(), r.topRight());
        pintor.drawLine(r.topLeft(), r.bottomLeft());
        pintor.setPen(abajoDerecha);
        pintor.drawLine(r.bottomLeft(), r.bottomRight());
        pintor.drawLine(r.topRight(), r.bottomRight());
    }

    TFBarraEspera *m_barra;
};

TFBarraEspera::TFBarraEspera(QWidget *parent)
    : QWidget(parent, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("FBarraEspera"));
    // The size is fixed, and the child geometries below are set in pixels inside this 350 by 66
    // area.
    setFixedSize(350, 66);

    m_fondo = new FondoBarraEspera(this);
    m_fondo->setObjectName(QStringLiteral("fondo"));
    m_fondo->setGeometry(rect());

    m_etiqueta = new QLabel(QStringLiteral("Actualizando...."), m_fondo);
    m_etiqueta->setObjectName(QStringLiteral("LabelEspera"));
    m_etiqueta->setGeometry(8, 8, 335, 22);

    // The bar sits inside the background but keeps this window as its source of frames.
    m_panel = new PanelBarraEspera(this, m_fondo);
    m_panel->setObjectName(QStringLiteral("Panel1"));
    m_panel->setGeometry(8, 37, 335, 20);

    m_temporizador.setInterval(kRetardoFotogramaMs);
    m_temporizador.setTimerType(Qt::PreciseTimer);
    connect(&m_temporizador, &QTimer::timeout, this, &TFBarraEspera::SiguienteFotogramaTemporizador);
}

QRect TFBarraEspera::RectanguloDibujo() const
{
    // With kBisel of 1 the area is inset two pixels on each side: the 335 by 20 bar gives a 331 by
    // 16 area.
    const int recorte = kBisel + 1;
    return m_panel->rect().adjusted(recorte, recorte, -recorte, -recorte);
}

// Integer division: the 335-pixel bar gives a longest block of 111 pixels.
int TFBarraEspera::LargoMaximo() const { return m_panel->width() / 3; }

void TFBarraEspera::Mostrar(const QString &texto)
{
    // The window's own background is filled with the face colour, behind its children.
    QPalette paleta = palette();
    paleta.setColor(QPalette::Window, CaraBoton(this));
    setPalette(paleta);
    setAutoFillBackground(true);
    QFont letra(QStringLiteral("Arial"), 10);
    letra.setBold(true);
    m_etiqueta->setFont(letra);
    m_etiqueta->setText(texto);
    m_panel->setVisible(true);
    CursorNormal();

    // Every showing restarts the animation from the default frame.
    m_fotograma = {};
    m_temporizador.start();
    CentrarVentana(this);
    show();
    raise();
    // Let the window appear before the caller's work begins.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    m_panel->update();
}

void TFBarraEspera::Ocultar()
{
    CursorNormal();
    m_temporizador.stop();
    // The frame is reset and the bar repainted after the timer stops, so Animando is false and the
    // bar is drawn empty.
    m_fotograma = {};
    m_panel->update();
    m_panel->hide();
    close();
}

void TFBarraEspera::SiguienteFotogramaTemporizador()
{
    // The width and the longest block are read again on each tick, so they follow the bar's
    // current size.
    m_fotograma = SiguienteFotograma(m_fotograma, RectanguloDibujo().width(), LargoMaximo());
    m_panel->update(RectanguloDibujo());
}

// Sets the arrow cursor on the window and on every descendant widget.
void TFBarraEspera::CursorNormal()
{
    setCursor(Qt::ArrowCursor);
    for (QWidget *hijo : findChildren<QWidget *>())
        hijo->setCursor(Qt::ArrowCursor);
}
