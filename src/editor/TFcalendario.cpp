#include "TFcalendario.h"

#include "validadores/Fechas.h"

#include <QCalendarWidget>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>

TFcalendario::TFcalendario(QWidget *parent, const QDate &hoy) : QDialog(parent), m_hoy(hoy)
{
    setObjectName(QStringLiteral("TFcalendario"));
    setWindowTitle(QStringLiteral("Calendario"));
    auto *caja = new QVBoxLayout(this);
    caja->setContentsMargins(0, 0, 0, 0);
    m_calendario = new QCalendarWidget(this);
    m_calendario->setObjectName(QStringLiteral("calendario"));
    m_calendario->setGridVisible(true);
    m_calendario->setMinimumDate(QDate(100, 1, 1));
    m_calendario->setMaximumDate(QDate(9999, 12, 31));
    caja->addWidget(m_calendario);
    // Only a click on a day reaches here: the title band navigates.
    connect(m_calendario, &QCalendarWidget::clicked, this, &TFcalendario::calendarioClick);
    connect(m_calendario, &QCalendarWidget::activated, this, &TFcalendario::calendarioClick);
}

void TFcalendario::Colocar(QLineEdit *edit)
{
    adjustSize();
    // The window's frame (title bar and borders) as the desktop draws the edit's own window; a
    // window not shown yet has no frame of its own to measure.
    const QWidget *ventana = edit->window();
    const QRect cliente = ventana->geometry(), marco = ventana->frameGeometry();
    const QMargins bordes(cliente.left() - marco.left(), cliente.top() - marco.top(), marco.right() - cliente.right(),
                          marco.bottom() - cliente.bottom());
    const QSize exterior = size().grownBy(bordes);
    const QRect campo(edit->mapToGlobal(QPoint(0, 0)), edit->size());
    QScreen *pantalla = edit->screen() ? edit->screen() : QGuiApplication::primaryScreen();
    const QRect util = pantalla ? pantalla->availableGeometry() : QRect(campo.topLeft(), exterior * 4);
    // Below the field; above it when the screen has no room below.
    int y = campo.bottom() + 1;
    if (y + exterior.height() > util.bottom() + 1 && campo.top() - exterior.height() >= util.top())
        y = campo.top() - exterior.height();
    const int x = std::clamp(campo.left(), util.left(), std::max(util.left(), util.right() + 1 - exterior.width()));
    move(x, y); // the frame's top-left corner
}

bool TFcalendario::MostrarPara(QLineEdit *edit, const std::function<void()> &salida)
{
    if (!edit)
        return false;
    m_edit = edit;
    m_calendario->setSelectedDate(m_hoy);
    Colocar(edit);
    const bool elegido = exec() == QDialog::Accepted;
    if (elegido && m_edit && salida)
        salida();
    return elegido;
}

void TFcalendario::calendarioClick(const QDate &fecha)
{
    if (!m_edit || !fecha.isValid())
        return;
    m_edit->setText(FechaATexto(fecha));
    accept();
}
