#pragma once
// The years a new editor shows before any file is read: the up-downs' built bounds and positions,
// then the first display's window around the reference year (the year before the current one),
// and the rules' continuation of the year boxes. The editor window and velmoran-cli both prepare
// a form this way, so a file validates the same in both. Nothing here raises.
#include <QDate>

class FormModel;
class ReglasFormulario;

struct AnyosPresentacion {
    int maximo = 0, minimo = 0, referencia = 0;
};

// The window of years for the day: from 2008 on, the reference year is the year before `hoy`.
AnyosPresentacion CalcularAnyosPresentacion(const QDate &hoy);

// The up-downs' and year boxes' values as the window is built.
void ValoresConstruidosAnyos(FormModel &modelo);

// The first display: bounds, positions and year boxes for `hoy`, then the rules' first display.
// Answers the window used.
AnyosPresentacion PresentarAnyos(FormModel &modelo, ReglasFormulario &reglas, const QDate &hoy);
