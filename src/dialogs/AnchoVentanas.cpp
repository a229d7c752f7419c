/*
 * Measures the width that windows and edits need, and widens top-level windows as they show.
 * TituloEnMarco rebuilds the caption as the frame shows it, and AnchoParaTitulo measures that
 * caption in a bold title font plus room for the frame's controls. FiltroAnchoTitulos, installed
 * on the application, applies that width to each plain window, dialog or tool window when it
 * receives its Show event.
 */
#include "AnchoVentanas.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QStyle>
#include <QWidget>

#include <algorithm>

QString TituloEnMarco(const QWidget &ventana)
{
    QString titulo = ventana.windowTitle();
    // "[*]" is Qt's placeholder for the modified mark and is never drawn as written.
    titulo.remove(QStringLiteral("[*]"));
    const QString programa = QGuiApplication::applicationDisplayName();
    if (programa.isEmpty() || titulo.contains(programa))
        return titulo;
    return titulo.isEmpty() ? programa : titulo + QStringLiteral(" \u2014 ") + programa;
}

int AnchoParaTitulo(const QWidget &ventana)
{
    QFont fuente = QApplication::font("QMdiSubWindowTitleBar");
    fuente.setBold(true);
    // Five slots, each one title-bar height but at least 20 px: with a 24 px bar, 120 px are added
    // to the caption's width.
    const int barra = ventana.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &ventana);
    // The frame's icon and its three buttons, with their gaps.
    return QFontMetrics(fuente).horizontalAdvance(TituloEnMarco(ventana)) + 5 * std::max(barra, 20);
}

int AnchoParaCaracteres(const QWidget &campo, int caracteres)
{
    const QFontMetrics medida(campo.font());
    // With a 7 px average width and 10 characters this gives 86 px. Zero or negative counts are
    // treated as one.
    return medida.averageCharWidth() * std::max(caracteres, 1) + 16; // frame and text margins
}

namespace {
class FiltroAnchoTitulos : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override
    {
        // Acts on Show only, and always returns false so that the event still reaches the window.
        if (evento->type() != QEvent::Show || !objeto->isWidgetType())
            return false;
        auto *w = static_cast<QWidget *>(objeto);
        if (!w->isWindow())
            return false;
        switch (w->windowType()) {
        case Qt::Window:
        case Qt::Dialog:
        case Qt::Tool: break;
        default: return false; // pop-ups, tool tips, menus
        }
        if (w->isMaximized() || w->isFullScreen())
            return false;
        const int necesario = AnchoParaTitulo(*w);
        if (w->width() >= necesario)
            return false;
        // A fixed-width window cannot be resized past its maximum, so both of its bounds are
        // moved. Any other window is clamped by maximumWidth and may stay narrower than needed.
        if (w->minimumWidth() == w->maximumWidth())
            w->setFixedWidth(necesario);
        else
            w->resize(std::min(necesario, w->maximumWidth()), w->height());
        return false;
    }
};
} // namespace

// The filter is parented to app, which owns and deletes it.
void InstalarAnchoTitulos(QApplication &app) { app.installEventFilter(new FiltroAnchoTitulos(&app)); }
