/*
 * Marks the faults of a validation on the form. Aplicar groups the faults by the control that
 * shows them, undoes the old marks, then frames each faulty control in red, sets its tooltip and
 * accessible description, and colours the page tabs. While marks exist, each value change restarts
 * a short single-shot timer whose Revisar validates again and can only remove marks. Marcar and
 * Quitar replace all marks outright, and IrAlSiguiente cycles the focus through them.
 */
#include "MarcasFallos.h"

#include "ControlesEditor.h"
#include "formulario/FormModel.h"

#include <QApplication>
#include <QFrame>
#include <QScrollArea>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>

namespace {

constexpr int kMargenMarco = 2; // pixels around the control
// Each change restarts the timer, so a burst of typing leads to one check 150 ms after the last
// keystroke.
constexpr int kEsperaRevision = 150; // ms after the last change

// Only value changes can clear a fault, so other aspects of a field start no check.
bool EsValor(Aspecto a)
{
    return a == Aspecto::Texto || a == Aspecto::Marcado || a == Aspecto::Indice || a == Aspecto::Celdas;
}

} // namespace

QWidget *ControlDelFallo(const FormModel &modelo, const ControlesEditor &controles, const QString &campo)
{
    // The field's own control comes first, else the first child field that has one. nullptr drops
    // the fault from the marks.
    if (QWidget *w = controles.Control(campo))
        return w;
    for (const QString &hijo : modelo.Hijos(campo))
        if (QWidget *w = controles.Control(hijo))
            return w;
    return nullptr;
}

MarcasFallos::MarcasFallos(FormModel &modelo, ControlesEditor &controles, QTabWidget *paginas,
                           std::function<QScrollArea *(int)> cajas, QObject *parent)
    : QObject(parent), m_modelo(modelo), m_controles(controles), m_paginas(paginas), m_cajas(std::move(cajas))
{
    m_revision.setSingleShot(true);
    m_revision.setInterval(kEsperaRevision);
    connect(&m_revision, &QTimer::timeout, this, &MarcasFallos::Revisar);
    // With no marks there is nothing to clear, so changes start no check.
    connect(&m_modelo, &FormModel::Cambio, this, [this](const QString &, Aspecto aspecto) {
        if (!m_marcas.isEmpty() && EsValor(aspecto))
            m_revision.start();
    });
}

MarcasFallos::~MarcasFallos() { Quitar(); }

void MarcasFallos::Marcar(const QList<FalloSolicitud> &fallos) { Aplicar(fallos, false); }

void MarcasFallos::Quitar() { Aplicar({}, false); }

void MarcasFallos::Revisar()
{
    // Stopped so a direct call does not leave a pending check to run again.
    m_revision.stop();
    if (!m_marcas.isEmpty())
        Aplicar(ValidarSolicitud(m_modelo), true);
}

void MarcasFallos::Aplicar(const QList<FalloSolicitud> &fallos, bool soloQuitar)
{
    // The messages of each control, in the order of its first fault.
    QList<Marca> nuevas;
    for (const FalloSolicitud &f : fallos) {
        QWidget *control = ControlDelFallo(m_modelo, m_controles, f.campo);
        if (!control)
            continue;
        // Several fields can map to one control, such as a panel's children, so faults are merged
        // per control and keep the first fault's field and page.
        auto it = std::find_if(nuevas.begin(), nuevas.end(), [&](const Marca &m) { return m.control == control; });
        if (it == nuevas.end()) {
            nuevas.append({f.campo, control, nullptr, QString(), QString(), {}, f.pagina});
            it = std::prev(nuevas.end());
        }
        // A message repeated for the same control is kept once.
        if (!it->mensajes.contains(f.mensaje))
            it->mensajes << f.mensaje;
    }
    // A mark survives only when its control was already marked, and a control that newly fails
    // waits for the next Marcar. Example: marks on A and B, the check finds B and C, and only B is
    // kept.
    if (soloQuitar) // a check between validations only takes marks away
        nuevas.erase(std::remove_if(nuevas.begin(), nuevas.end(),
                                    [this](const Marca &n) {
                                        return std::none_of(m_marcas.begin(), m_marcas.end(),
                                                            [&](const Marca &m) { return m.control == n.control; });
                                    }),
                     nuevas.end());
    // All old marks are undone first, so a control marked again saves its own tooltip and
    // description, not those of the previous mark.
    for (Marca &m : m_marcas)
        QuitarMarca(m);
    m_marcas = nuevas;
    for (Marca &m : m_marcas) {
        QWidget *control = m.control;
        QWidget *padre = control->parentWidget();
        // A control without a parent stays in the list but gets no frame, tooltip or description.
        if (!padre)
            continue;
        m.ayudaAnterior = control->toolTip();
        control->setToolTip(m.mensajes.join(u'\n'));
        // A screen reader reads the fault when the control takes the focus (F8 walks them).
        m.descripcionAnterior = control->accessibleDescription();
        control->setAccessibleDescription(
            QStringLiteral("Error: ") + m.mensajes.join(QLatin1Char(' '))
            + (m.descripcionAnterior.isEmpty() ? QString() : QStringLiteral(" ") + m.descripcionAnterior));
        // The frame is a sibling of the control, 2 pixels larger on every side. It ignores the
        // mouse and the focus and is raised over the other siblings.
        auto *marco = new QFrame(padre);
        marco->setObjectName(QStringLiteral("MarcaError_") + m.campo);
        marco->setFrameShape(QFrame::Box);
        marco->setLineWidth(kMargenMarco);
        marco->setStyleSheet(
            QStringLiteral("QFrame { border: %1px solid #d00000; background: transparent; }").arg(kMargenMarco));
        marco->setAttribute(Qt::WA_TransparentForMouseEvents);
        marco->setFocusPolicy(Qt::NoFocus);
        marco->setGeometry(control->geometry().adjusted(-kMargenMarco, -kMargenMarco, kMargenMarco, kMargenMarco));
        // The frame is shown only when the control is visible within its parent.
        marco->setVisible(control->isVisibleTo(padre));
        marco->raise();
        m.marco = marco;
    }
    PintarPestanas();
}

void MarcasFallos::QuitarMarca(Marca &m)
{
    if (m.control) {
        m.control->setToolTip(m.ayudaAnterior);
        m.control->setAccessibleDescription(m.descripcionAnterior);
    }
    // Deleting through the QPointer gives nullptr for a frame already destroyed with its parent,
    // and deleting nullptr does nothing.
    delete m.marco.data();
}

void MarcasFallos::PintarPestanas()
{
    if (!m_paginas)
        return;
    QHash<int, int> porPagina;
    for (const Marca &m : m_marcas)
        ++porPagina[m.pagina];
    QTabBar *barra = m_paginas->tabBar();
    const QIcon aviso = m_paginas->style()->standardIcon(QStyle::SP_MessageBoxWarning);
    for (int p = 0; p < m_paginas->count(); ++p) {
        const int n = porPagina.value(p);
        barra->setTabTextColor(p, n ? QColor(0xd0, 0, 0) : QColor());
        m_paginas->setTabIcon(p, n ? aviso : QIcon());
        m_paginas->setTabToolTip(p,
                                 n == 0       ? QString()
                                     : n == 1 ? QStringLiteral("Un campo con errores")
                                              : QStringLiteral("%1 campos con errores").arg(n));
    }
}

QStringList MarcasFallos::Marcados() const
{
    QStringList campos;
    for (const Marca &m : m_marcas)
        campos << m.campo;
    return campos;
}

QFrame *MarcasFallos::Marco(const QString &campo) const
{
    for (const Marca &m : m_marcas)
        if (m.campo == campo)
            return m.marco;
    return nullptr;
}

QString MarcasFallos::IrAlSiguiente()
{
    if (m_marcas.isEmpty())
        return {};
    int actual = -1;
    const QWidget *foco = QApplication::focusWidget();
    // The last mark whose control is or contains the focus is current. With none, actual stays -1
    // and the search starts at the first mark.
    for (int i = 0; i < m_marcas.size() && foco; ++i)
        if (m_marcas[i].control && (m_marcas[i].control == foco || m_marcas[i].control->isAncestorOf(foco)))
            actual = i;
    // k runs from 1 to size, so each mark is tried once and the current one last. Example: 3 marks
    // with the focus in index 2 tries 0, 1, then 2.
    for (int k = 1; k <= m_marcas.size(); ++k) {
        const Marca &m = m_marcas[(actual + k) % m_marcas.size()];
        // Controls destroyed since marking are skipped.
        if (!m.control)
            continue;
        // The page is switched before scrolling, so the scroll area of that page can show the
        // control.
        if (m_paginas && m_paginas->currentIndex() != m.pagina)
            m_paginas->setCurrentIndex(m.pagina);
        // m_cajas is called on every step, so it has to be set. The frame is preferred so its red
        // border comes into view as well.
        if (QScrollArea *caja = m_cajas(m.pagina))
            caja->ensureWidgetVisible(m.marco ? static_cast<QWidget *>(m.marco) : m.control.data());
        m.control->setFocus(Qt::ShortcutFocusReason);
        return m.campo;
    }
    return {};
}
