#pragma once
// The date picker of the date fields: a month calendar in a small modal window placed next to the
// edit it serves. A click on a day writes the date into the edit as dd/mm/yyyy, closes the window
// and then runs the edit's own exit check; a click on the title band (month and year navigation)
// only navigates. The calendar has no minimum or maximum date. Nothing here raises.
#include <QDate>
#include <QDialog>
#include <QPointer>

#include <functional>

class QCalendarWidget;
class QLineEdit;

class TFcalendario : public QDialog {
    Q_OBJECT
public:
    // `hoy` is the day the calendar starts on.
    explicit TFcalendario(QWidget *parent = nullptr, const QDate &hoy = QDate::currentDate());

    // Sets the calendar to today, remembers the edit and places the window (Colocar), then shows
    // it modally. When a day was clicked, `salida` runs after the window closed. Answers whether
    // a day was chosen.
    bool MostrarPara(QLineEdit *edit, const std::function<void()> &salida);
    // The window's frame (title bar included) just below the edit, its left edge at the edit's;
    // above the edit instead when the screen has no room below. It never covers the edit and
    // stays on the screen's free area.
    void Colocar(QLineEdit *edit);

    QCalendarWidget *Calendario() const { return m_calendario; }

private:
    void calendarioClick(const QDate &fecha);

    QCalendarWidget *m_calendario = nullptr;
    QPointer<QLineEdit> m_edit;
    QDate m_hoy;
};
