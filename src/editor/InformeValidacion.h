#pragma once
// Where the editor's validation sends its faults: the program's report window (set by the main
// window, app/) empties its list, appends the lines and answers whether the list is empty
// (showing the window when it is not). Without one set, the faults are shown in one warning
// message. Process-wide; nothing here raises.
#include <QList>
#include <QString>

#include <functional>

class QWidget;

struct LineaInforme {
    QString mensaje;
    QWidget *control = nullptr; // the control that holds the fault, or nullptr
};

// Answers true when there is no line (and shows nothing then).
using InformeValidacion = std::function<bool(const QList<LineaInforme> &lineas)>;

void EstablecerInformeValidacion(InformeValidacion informe);
// Hands the lines to the report in use; answers whether there were none.
bool InformarValidacion(const QList<LineaInforme> &lineas);

// Sets the report for the lifetime of the guard and restores the previous one on every path out.
class InformeValidacionTemporal {
public:
    explicit InformeValidacionTemporal(InformeValidacion informe);
    ~InformeValidacionTemporal();
    InformeValidacionTemporal(const InformeValidacionTemporal &) = delete;
    InformeValidacionTemporal &operator=(const InformeValidacionTemporal &) = delete;

private:
    InformeValidacion m_anterior;
};
