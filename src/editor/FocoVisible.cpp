#include "FocoVisible.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QEvent>
#include <QPainter>
#include <QPointer>
#include <QWidget>

#include <algorithm>

namespace {

// The frame: a child of the focused control's parent, over its siblings, transparent to the mouse.
class MarcoFoco : public QWidget {
public:
    MarcoFoco()
    {
        setObjectName(QStringLiteral("MarcoFoco"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
        setAccessibleName(QStringLiteral("Marco del foco"));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        // White on both sides of the blue band: whatever lies around (a black line of the page
        // picture, a dark title), the band meets white, and the white meets the blue.
        QPainter p(this);
        p.setPen(QPen(Qt::white, 1));
        p.drawRect(rect().adjusted(0, 0, -1, -1));
        p.drawRect(rect().adjusted(3, 3, -4, -4));
        p.setPen(QPen(QColor(kColorMarcoFoco), 2, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        p.drawRect(QRectF(rect()).adjusted(2, 2, -2, -2));
    }
};

class Vigilante : public QObject {
public:
    Vigilante() : QObject(qApp)
    {
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *nuevo) { Seguir(nuevo); });
        qApp->installEventFilter(this);
    }
    QWidget *Control() const { return m_control; }

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override
    {
        const QEvent::Type t = evento->type();
        if (t == QEvent::Polish) {
            if (auto *vista = qobject_cast<QAbstractItemView *>(objeto))
                vista->setTabKeyNavigation(false);
        } else if (objeto == m_control && (t == QEvent::Move || t == QEvent::Resize || t == QEvent::Show)) {
            Colocar();
        } else if (objeto == m_control && (t == QEvent::Hide || t == QEvent::ParentChange)) {
            Seguir(m_control->hasFocus() && m_control->isVisible() ? m_control.data() : nullptr);
        }
        return QObject::eventFilter(objeto, evento);
    }

private:
    void Seguir(QWidget *nuevo)
    {
        m_control = nuevo;
        if (!nuevo || nuevo->isWindow() || !nuevo->parentWidget() || dynamic_cast<MarcoFoco *>(nuevo)) {
            if (m_marco)
                m_marco->hide();
            m_control = nullptr;
            return;
        }
        if (!m_marco)
            m_marco = new MarcoFoco; // owned by the parent it is given below
        if (m_marco->parentWidget() != nuevo->parentWidget())
            m_marco->setParent(nuevo->parentWidget());
        Colocar();
    }
    void Colocar()
    {
        if (!m_control || !m_marco)
            return;
        // Inside the parent: a control at its parent's edge (the tab row) gets the frame over its
        // own border on that side rather than a side cut away.
        QRect r = m_control->geometry().adjusted(-4, -4, 4, 4);
        if (QWidget *padre = m_control->parentWidget())
            r.moveTo(std::clamp(r.left(), 0, std::max(0, padre->width() - r.width())),
                     std::clamp(r.top(), 0, std::max(0, padre->height() - r.height())));
        m_marco->setGeometry(r);
        m_marco->raise();
        m_marco->setVisible(m_control->isVisible());
    }

    QPointer<QWidget> m_control;
    QPointer<MarcoFoco> m_marco;
};

QPointer<Vigilante> &Instancia()
{
    static QPointer<Vigilante> v;
    return v;
}

} // namespace

void InstalarFocoVisible()
{
    if (!Instancia() && qApp)
        Instancia() = new Vigilante;
}

QWidget *ControlConMarcoFoco() { return Instancia() ? Instancia()->Control() : nullptr; }
