/*
 * Replaces the program's report list with the given lines, then answers whether the list is empty,
 * showing the report window when it is not.
 */
#include "InformeListaErrores.h"

#include "ListaErrores.h"

bool InformarListaErrores(const QList<LineaInforme> &lineas)
{
    LimpiarErrores();
    for (const LineaInforme &l : lineas)
        AnadirError(l.mensaje, l.control);
    return SinErrores();
}
