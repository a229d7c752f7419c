#include "TFcalendario.h"

#include "validadores/Fechas.h"

#include <QCalendarWidget>
#include <QLineEdit>
#include <QVBoxLayout>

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
    QWidget *ventana = edit->window();
    const QPoint enVentana = edit->mapTo(ventana, QPoint(0, 0));
    const QPoint global = edit->mapToGlobal(QPoint(0, 0));
    int y = global.y() + edit->height();
    if (enVentana.y() + edit->height() + height() > ventana->height())
        y = global.y() - height();
    move(global.x(), y);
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
