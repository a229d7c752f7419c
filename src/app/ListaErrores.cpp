/*
 * Keeps one program-wide list of error lines and the window that shows them. Each line is stored
 * in m_lineas, with its control's address at the same index in m_identidades; ControlDestruido
 * compares that address to drop the lines of a destroyed control. Adding connects to the control's
 * destroyed signal and clearing disconnects it; every change emits Cambiada. IrAlError brings a
 * control into view by opening the windows, MDI subwindows, tab pages and scroll areas above it.
 */
#include "ListaErrores.h"

#include "TFInfoerrores.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTabWidget>

ListaErrores &ListaErrores::Instancia()
{
    static ListaErrores lista;
    return lista;
}

void ListaErrores::Limpiar()
{
    // Disconnecting first stops a control destroyed after the clear from reaching
    // ControlDestruido.
    for (const LineaError &linea : std::as_const(m_lineas))
        if (linea.control)
            disconnect(linea.control, &QObject::destroyed, this, nullptr);
    m_lineas.clear();
    m_identidades.clear();
    emit Cambiada();
}

void ListaErrores::Anadir(const QString &texto, QWidget *control)
{
    m_lineas.append({texto, control});
    m_identidades.append(control);
    // UniqueConnection keeps a control with several lines connected once, and one destruction
    // removes all of its lines.
    if (control)
        connect(control, &QObject::destroyed, this, &ListaErrores::ControlDestruido, Qt::UniqueConnection);
    emit Cambiada();
}

void ListaErrores::ControlDestruido(QObject *control)
{
    bool quitada = false;
    // The walk goes backwards, so removeAt does not shift the indices still to be visited.
    for (qsizetype i = m_lineas.size() - 1; i >= 0; --i) {
        if (m_identidades[i] == control) {
            m_lineas.removeAt(i);
            m_identidades.removeAt(i);
            quitada = true;
        }
    }
    if (quitada)
        emit Cambiada();
}

void LimpiarErrores() { ListaErrores::Instancia().Limpiar(); }

void AnadirError(const QString &texto, QWidget *control) { ListaErrores::Instancia().Anadir(texto, control); }

QList<LineaError> Errores() { return ListaErrores::Instancia().Lineas(); }

bool SinErrores()
{
    // A non-empty list shows the report window and answers false.
    if (ListaErrores::Instancia().Lineas().isEmpty())
        return true;
    Infoerrores()->Mostrar();
    return false;
}

namespace {
QPointer<TFInfoerrores> &VentanaEstablecida()
{
    static QPointer<TFInfoerrores> ventana;
    return ventana;
}

// The window created on first use when the program set none; destroyed with the application.
QPointer<TFInfoerrores> &VentanaPropia()
{
    static QPointer<TFInfoerrores> ventana;
    return ventana;
}

void BorrarVentanaPropia() { delete VentanaPropia().data(); }
} // namespace

// A window set by the program comes first. The QPointer reads null once that window is destroyed,
// and the function then falls back to a window it creates itself.
TFInfoerrores *Infoerrores()
{
    if (VentanaEstablecida())
        return VentanaEstablecida();
    if (!VentanaPropia()) {
        VentanaPropia() = new TFInfoerrores();
        // The post routine deletes the created window when the application object is destroyed.
        qAddPostRoutine(BorrarVentanaPropia);
    }
    return VentanaPropia();
}

void EstablecerInfoerrores(TFInfoerrores *ventana) { VentanaEstablecida() = ventana; }

void IrAlError(QWidget *control)
{
    if (!control)
        return;
    QList<QWidget *> camino; // from the top-level window down to the control
    for (QWidget *w = control; w; w = w->parentWidget())
        camino.prepend(w);

    QWidget *ventana = control->window();
    ventana->show();
    ventana->raise();
    ventana->activateWindow();

    // Walks parent-child pairs from the top. A QTabWidget shows its pages through an inner
    // QStackedWidget, so a stack whose parent is a tab widget selects the tab instead.
    for (qsizetype i = 0; i + 1 < camino.size(); ++i) {
        QWidget *w = camino[i];
        QWidget *hijo = camino[i + 1];
        if (auto *sub = qobject_cast<QMdiSubWindow *>(w)) {
            sub->show();
            if (QMdiArea *area = sub->mdiArea())
                area->setActiveSubWindow(sub);
        } else if (auto *pila = qobject_cast<QStackedWidget *>(w)) {
            if (auto *pestanas = qobject_cast<QTabWidget *>(pila->parentWidget()))
                pestanas->setCurrentWidget(hijo);
            else
                pila->setCurrentWidget(hijo);
        }
    }
    // Pages just made current lay out before their scroll positions are computed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    // Scroll areas are handled from the innermost out, so each outer area scrolls to a control
    // already placed within the inner ones.
    for (qsizetype i = camino.size() - 1; i >= 0; --i)
        if (auto *area = qobject_cast<QScrollArea *>(camino[i]))
            area->ensureWidgetVisible(control);
    control->setFocus(Qt::OtherFocusReason);
}
