/*
 * Implements the application-wide event filter and the single paste path. FiltroInteraccion
 * watches polish, show, hide, activation, wheel, click, key and context-menu events for every
 * object. Show and hide keep a map from each opened window to the widget that had the keyboard
 * before it, and a 150 ms timer repeats activation requests for 1.5 s. A field counts as a form
 * field when it has a FiltroDeCampo child, which FiltroDe finds by object name. PegarEnCampo
 * normalises line breaks, checks Windows-1252 and inserts only when the field's filter keeps the
 * resulting text whole.
 */
#include "FiltroInteraccion.h"

#include "common/Mensajes.h"
#include "common/Texto1252.h"

#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QElapsedTimer>
#include <QHash>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollBar>
#include <QTextEdit>
#include <QTimer>
#include <QWheelEvent>

#include <memory>

namespace {

// The typing filter of a form field, kept as a child of the field.
class FiltroDeCampo : public QObject {
public:
    // Parenting to the field makes Qt delete the filter with the widget; the object name is the
    // mark FiltroDe searches for.
    FiltroDeCampo(QWidget *campo, FiltroCampo filtro) : QObject(campo), m_filtro(std::move(filtro))
    {
        setObjectName(QStringLiteral("filtroCampo"));
    }
    QString Aplicar(const QString &anterior, const QString &propuesto) const { return m_filtro(anterior, propuesto); }

private:
    FiltroCampo m_filtro;
};

// Looks only at direct children, so the filter must be a child of the field itself, as the
// constructor makes it.
const FiltroDeCampo *FiltroDe(const QWidget *campo)
{
    if (!campo)
        return nullptr;
    for (QObject *hijo : campo->children())
        if (hijo->objectName() == QLatin1String("filtroCampo"))
            return static_cast<const FiltroDeCampo *>(hijo);
    return nullptr;
}

// The form field an event is for: the field itself, or a memo whose viewport receives it.
QWidget *CampoDe(QObject *objeto)
{
    auto *w = qobject_cast<QWidget *>(objeto);
    if (!w)
        return nullptr;
    if (FiltroDe(w))
        return w;
    // Events on a QPlainTextEdit's text arrive at its viewport child, so a viewport maps to its
    // memo when the memo carries a filter.
    if (auto *memo = qobject_cast<QPlainTextEdit *>(w->parentWidget()))
        if (memo->viewport() == w && FiltroDe(memo))
            return memo;
    return nullptr;
}

bool SoloLectura(const QWidget *campo)
{
    if (auto *linea = qobject_cast<const QLineEdit *>(campo))
        return linea->isReadOnly();
    if (auto *memo = qobject_cast<const QPlainTextEdit *>(campo))
        return memo->isReadOnly();
    if (auto *rico = qobject_cast<const QTextEdit *>(campo))
        return rico->isReadOnly();
    // Any other widget type counts as read-only, so PegarEnCampo refuses it.
    return true;
}

// The text and the selection ([desde, hasta)) of a field.
struct Contenido {
    QString texto;
    qsizetype desde = 0;
    qsizetype hasta = 0;
};

Contenido ContenidoDe(const QWidget *campo)
{
    Contenido c;
    if (auto *linea = qobject_cast<const QLineEdit *>(campo)) {
        c.texto = linea->text();
        if (linea->hasSelectedText()) {
            c.desde = linea->selectionStart();
            // QLineEdit gives the start but not the end, so the end is start plus the selected
            // length; with no selection both ends sit at the cursor, an empty range.
            c.hasta = c.desde + linea->selectedText().size();
        } else {
            c.desde = c.hasta = linea->cursorPosition();
        }
        return c;
    }
    QTextCursor cursor;
    if (auto *memo = qobject_cast<const QPlainTextEdit *>(campo)) {
        c.texto = memo->toPlainText();
        cursor = memo->textCursor();
    } else if (auto *rico = qobject_cast<const QTextEdit *>(campo)) {
        c.texto = rico->toPlainText();
        cursor = rico->textCursor();
    }
    // selectionStart and selectionEnd come ordered whichever way the selection was dragged.
    c.desde = cursor.selectionStart();
    c.hasta = cursor.selectionEnd();
    return c;
}

// Whether the field kept the proposed text whole: the same characters, up to upper-casing and
// the euro sign written as 'E'.
bool Entero(const QString &queda, const QString &propuesto)
{
    // E.g. proposed "ab€" kept as "ABE" counts as whole; "ab" kept from "abc" does not, as the
    // sizes differ.
    if (queda.size() != propuesto.size())
        return false;
    for (qsizetype i = 0; i < queda.size(); ++i) {
        const QChar q = queda[i], p = propuesto[i];
        if (q != p && q != p.toUpper() && !(p == QChar(0x20AC) && q == QLatin1Char('E')))
            return false;
    }
    return true;
}

// Inserts at the field's current selection, the range ContenidoDe reported to the filter.
void Insertar(QWidget *campo, const QString &texto)
{
    if (auto *linea = qobject_cast<QLineEdit *>(campo))
        linea->insert(texto);
    else if (auto *memo = qobject_cast<QPlainTextEdit *>(campo))
        memo->insertPlainText(texto);
    else if (auto *rico = qobject_cast<QTextEdit *>(campo))
        rico->insertPlainText(texto);
}

// A list, spin box or slider (not a scroll bar) that holds w, in w's own window.
QWidget *ControlDeRueda(QWidget *w)
{
    // Stops at the window boundary, so a control in an enclosing top-level window is never chosen;
    // scroll bars are left out so they keep scrolling as usual.
    for (; w; w = w->parentWidget()) {
        if (qobject_cast<QComboBox *>(w) || qobject_cast<QAbstractSpinBox *>(w)
            || (qobject_cast<QAbstractSlider *>(w) && !qobject_cast<QScrollBar *>(w)))
            return w;
        if (w->isWindow())
            return nullptr;
    }
    return nullptr;
}

QAbstractScrollArea *AreaDesplazable(QWidget *w)
{
    // Starts above the control and stops at its window, answering null when no scroll area
    // encloses it there.
    for (w = w->parentWidget(); w; w = w->parentWidget()) {
        if (auto *area = qobject_cast<QAbstractScrollArea *>(w))
            return area;
        if (w->isWindow())
            break;
    }
    return nullptr;
}

// Windows that take the keyboard when they open.
bool ActivaAlAbrir(const QWidget *w)
{
    // Menus, windows shown without activation, frameless or unfocusable ones are excluded; of the
    // window types only Window, Dialog, Sheet and Tool qualify.
    if (!w->isWindow() || w->testAttribute(Qt::WA_ShowWithoutActivating) || qobject_cast<const QMenu *>(w))
        return false;
    const Qt::WindowFlags banderas = w->windowFlags();
    if (banderas & (Qt::WindowDoesNotAcceptFocus | Qt::FramelessWindowHint | Qt::BypassWindowManagerHint))
        return false;
    switch (w->windowType()) {
    case Qt::Window:
    case Qt::Dialog:
    case Qt::Sheet:
    case Qt::Tool: return true;
    default: return false;
    }
}

// The paste entry of a field's standard context menu, found by Qt's own (translated) caption.
bool EsAccionPegar(const QAction *accion, const QWidget *campo)
{
    // The object name is tried first; otherwise the caption before any tab (the shortcut part) is
    // compared with Qt's translation of "&Paste" in the widget's context.
    if (accion->objectName() == QLatin1String("edit-paste"))
        return true;
    const char *contexto = qobject_cast<const QLineEdit *>(campo) ? "QLineEdit" : "QWidgetTextControl";
    return accion->text().section(QLatin1Char('\t'), 0, 0) == QCoreApplication::translate(contexto, "&Paste");
}

class FiltroInteraccion : public QObject {
public:
    explicit FiltroInteraccion(QObject *padre) : QObject(padre)
    {
        // 150 ms between retries; with the 1500 ms limit in Reintentar that gives about ten tries.
        m_reintento.setInterval(150);
        connect(&m_reintento, &QTimer::timeout, this, [this] { Reintentar(); });
    }

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override
    {
        // Only Wheel, MouseButtonPress, KeyPress and ContextMenu can be consumed; the other cases
        // observe and always let the event through.
        switch (evento->type()) {
        case QEvent::Polish: Pulir(objeto); break;
        case QEvent::Show: Abierta(objeto, evento); break;
        case QEvent::Hide: Cerrada(objeto, evento); break;
        case QEvent::WindowActivate: Activada(objeto); break;
        case QEvent::Wheel: return Rueda(objeto, static_cast<QWheelEvent *>(evento));
        case QEvent::MouseButtonPress: return Pulsacion(objeto, static_cast<QMouseEvent *>(evento));
        case QEvent::KeyPress: return Tecla(objeto, static_cast<QKeyEvent *>(evento));
        case QEvent::ContextMenu: return MenuContextual(objeto, static_cast<QContextMenuEvent *>(evento));
        default: break;
        }
        return false;
    }

private:
    // The wheel never gives the focus: only a click or Tab does.
    static void Pulir(QObject *objeto)
    {
        auto *w = qobject_cast<QWidget *>(objeto);
        // Polish runs before a widget is first shown, so a wheel-focusable list, spin box or
        // slider drops to StrongFocus before it can be reached; ControlDeRueda(w) == w limits this
        // to the control itself.
        if (w && (w->focusPolicy() & Qt::WheelFocus) == Qt::WheelFocus && ControlDeRueda(w) == w)
            w->setFocusPolicy(Qt::StrongFocus);
    }

    void Abierta(QObject *objeto, QEvent *evento)
    {
        auto *w = qobject_cast<QWidget *>(objeto);
        // Spontaneous shows come from the window system, not from the program's own show calls,
        // and are left alone.
        if (!w || evento->spontaneous() || !ActivaAlAbrir(w))
            return;
        // The origin is the focused widget, else the active window's focus widget, else that
        // window; it is remembered only when it lies in another window.
        QWidget *origen = QApplication::focusWidget();
        if (!origen)
            if (QWidget *activa = QApplication::activeWindow())
                origen = activa->focusWidget() ? activa->focusWidget() : activa;
        if (origen && origen->window() != w) {
            // The destroyed connection is made only on the first record for a window, so
            // re-showing adds no duplicate handlers, and the entry goes with the window.
            if (!m_origen.contains(w))
                connect(w, &QObject::destroyed, this, [this, w] { m_origen.remove(w); });
            m_origen.insert(w, origen);
        }
        w->raise();
        Activar(w);
    }

    // Asks for the window's activation. The window manager may give the keyboard to another
    // window meanwhile (the one it was about to focus, or the main window when a dialog goes) or
    // let the request pass: for a moment (1.5 s) the request is repeated whenever the window
    // does not have the keyboard.
    void Activar(QWidget *ventana)
    {
        // A new request replaces any pending one: only the last window asked for is retried.
        m_pendiente = ventana;
        m_plazo.start();
        m_reintento.start();
        ventana->activateWindow();
    }

    void Reintentar()
    {
        // Ends the loop when the window is gone, hidden, or 1500 ms have passed since Activar.
        if (!m_pendiente || !m_pendiente->isVisible() || m_plazo.hasExpired(1500)) {
            m_pendiente = nullptr;
            m_reintento.stop();
            return;
        }
        if (QApplication::activeWindow() == m_pendiente)
            return; // the window manager's own choice may still come: watch until the end
        // A modal window opened meanwhile keeps the keyboard.
        if (QWidget *modal = QApplication::activeModalWidget(); modal && modal != m_pendiente)
            return;
        m_pendiente->activateWindow();
    }

    void Cerrada(QObject *objeto, QEvent *evento)
    {
        auto *w = qobject_cast<QWidget *>(objeto);
        if (!w || evento->spontaneous() || !w->isWindow())
            return;
        const auto it = m_origen.find(w);
        if (it == m_origen.end())
            return;
        // Erased at once, so each remembered origin is given back at most once.
        const QPointer<QWidget> origen = it.value();
        m_origen.erase(it);
        // Only the window that had the keyboard gives it back; one hidden behind leaves it alone.
        QWidget *activa = QApplication::activeWindow();
        // A vanished or hidden origin gets nothing; when a window other than the closing one is
        // active, the closing one was not in front and the keyboard stays put.
        if (!origen || !origen->isVisible() || (activa && activa != w))
            return;
        QWidget *ventana = origen->window();
        // An origin inside the closing window would re-activate the window being hidden.
        if (ventana == w)
            return;
        // The window's own focus (the field its code chose meanwhile) wins over the remembered one.
        if (!ventana->focusWidget() || !ventana->focusWidget()->isVisible())
            origen->setFocus(Qt::ActiveWindowFocusReason);
        Activar(ventana);
    }

    // Another window's activation while one is pending asks again for the pending one.
    void Activada(QObject *objeto)
    {
        // Only window activations matter; Reintentar then asks again unless the pending window is
        // the active one.
        if (!m_pendiente || !objeto->isWidgetType() || !static_cast<QWidget *>(objeto)->isWindow())
            return;
        Reintentar();
    }

    static bool Rueda(QObject *objeto, QWheelEvent *evento)
    {
        QWidget *control = ControlDeRueda(qobject_cast<QWidget *>(objeto));
        // A focused control keeps the wheel: returning false lets it change its value.
        if (!control || control->hasFocus())
            return false;
        // The event goes to the enclosing viewport and is consumed either way, so with no scroll
        // area the wheel does nothing over an unfocused control.
        if (QAbstractScrollArea *area = AreaDesplazable(control))
            QApplication::sendEvent(area->viewport(), evento);
        return true;
    }

    static bool Pulsacion(QObject *objeto, QMouseEvent *evento)
    {
        auto *linea = qobject_cast<QLineEdit *>(objeto);
        if (!linea || evento->button() != Qt::LeftButton || linea->isReadOnly() || !linea->isEnabled()
            || linea->text() != QLatin1String("0"))
            return false;
        linea->setFocus(Qt::MouseFocusReason);
        linea->selectAll();
        return true;
    }

    static bool Tecla(QObject *objeto, QKeyEvent *evento)
    {
        // matches covers every platform binding of Paste, not only Ctrl+V.
        if (!evento->matches(QKeySequence::Paste))
            return false;
        QWidget *campo = CampoDe(objeto);
        if (!campo)
            return false;
        // Consumed even when PegarEnCampo refuses, so the widget's own paste never runs past the
        // checks.
        PegarEnCampo(campo, QApplication::clipboard()->text());
        return true;
    }

    static bool MenuContextual(QObject *objeto, QContextMenuEvent *evento)
    {
        QWidget *campo = CampoDe(objeto);
        if (!campo)
            return false;
        // Only QLineEdit and QPlainTextEdit menus are rebuilt; other form fields keep their own
        // menu.
        std::unique_ptr<QMenu> menu;
        if (auto *linea = qobject_cast<QLineEdit *>(campo))
            menu.reset(linea->createStandardContextMenu());
        else if (auto *memo = qobject_cast<QPlainTextEdit *>(campo))
            menu.reset(memo->createStandardContextMenu(objeto == memo ? memo->viewport()->mapFrom(memo, evento->pos())
                                                                      : evento->pos()));
        if (!menu)
            return false;
        const QPointer<QWidget> destino(campo);
        for (QAction *accion : menu->actions())
            if (EsAccionPegar(accion, campo)) {
                // Dropping the existing connections keeps Qt's own paste from running too; the new
                // slot's context is the field, so it goes with it.
                disconnect(accion, &QAction::triggered, nullptr, nullptr);
                connect(accion, &QAction::triggered, campo, [destino] {
                    // The field may have been destroyed while the menu was open.
                    if (destino)
                        PegarEnCampo(destino, QApplication::clipboard()->text());
                });
            }
        // exec blocks until the menu closes; the unique_ptr then deletes the menu.
        menu->exec(evento->globalPos());
        return true;
    }

    // Each opened window, mapped to the widget that gets the keyboard back when that window hides.
    QHash<QWidget *, QPointer<QWidget>> m_origen;
    QPointer<QWidget> m_pendiente; // the window whose activation was asked for last
    // Time since the last Activar, for the 1500 ms limit.
    QElapsedTimer m_plazo;
    QTimer m_reintento;
};

} // namespace

void EstablecerFiltroCampo(QWidget *campo, FiltroCampo filtro)
{
    if (!campo)
        return;
    // Deleting the found child replaces a previous filter; with none, deleting null does nothing.
    delete FiltroDe(campo);
    new FiltroDeCampo(campo, std::move(filtro)); // owned by the field
}

bool PegarEnCampo(QWidget *campo, const QString &texto)
{
    if (!campo || !campo->isEnabled() || SoloLectura(campo))
        return false;
    QString pegado = texto;
    // CRLF first, then lone CR, so both become one LF; e.g. "a\r\nb\r" becomes "a\nb" after the
    // trailing break is chopped.
    pegado.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    while (pegado.endsWith(QLatin1Char('\n')))
        pegado.chop(1);
    if (qobject_cast<QLineEdit *>(campo))
        pegado.replace(QLatin1Char('\n'), QLatin1Char(' '));
    // A non-negative result is the index of the first character Windows-1252 cannot hold; a
    // surrogate pair is quoted whole in the message.
    const qsizetype malo = PrimerNoRepresentable1252(pegado);
    if (malo >= 0) {
        MostrarMensaje(QStringLiteral("No se puede pegar el texto: el carácter «%1» no se puede guardar en la "
                                      "solicitud.")
                           .arg(pegado.mid(malo, pegado[malo].isHighSurrogate() ? 2 : 1)),
                       kMensajeInformacion);
        return false;
    }
    if (const FiltroDeCampo *filtro = FiltroDe(campo)) {
        const Contenido c = ContenidoDe(campo);
        // The filter sees the current text and the text the paste would produce; e.g. "1234" with
        // "34" selected and "5" pasted proposes "125".
        const QString antes = c.texto.left(c.desde), despues = c.texto.mid(c.hasta);
        const QString queda = filtro->Aplicar(c.texto, antes + pegado + despues);
        // Amounts take a paste without its surrounding spaces.
        if (!Entero(queda, antes + pegado + despues) && !Entero(queda, antes + pegado.trimmed() + despues)) {
            MostrarMensaje(QStringLiteral("No se puede pegar el texto: este campo no lo admite entero (tiene "
                                          "caracteres que el campo no acepta o no cabe). El campo no ha cambiado."),
                           kMensajeInformacion);
            return false;
        }
    }
    // The normalised text is inserted with its spaces, even when only its trimmed form passed the
    // check.
    Insertar(campo, pegado);
    return true;
}

void InstalarFiltroInteraccion()
{
    // The QPointer empties if the filter is destroyed, so a later application can install a new
    // one.
    static QPointer<FiltroInteraccion> instalado;
    if (instalado || !qApp)
        return;
    instalado = new FiltroInteraccion(qApp); // owned by the application
    qApp->installEventFilter(instalado);
}
