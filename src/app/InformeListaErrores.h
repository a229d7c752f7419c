#pragma once
// The editor's validation report through the program's report list and window: the list is
// emptied, the lines appended, and SinErrores answers (showing "Informe de errores" when there
// are lines). The main window installs it for every editor. Nothing here raises.
#include "editor/InformeValidacion.h"

bool InformarListaErrores(const QList<LineaInforme> &lineas);
