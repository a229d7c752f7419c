/*
 * Keeps one process-wide report function in a function-local static. InformarValidacion hands the
 * lines to that function, or shows them in a single warning when none is set.
 * InformeValidacionTemporal swaps the function for the length of a scope.
 */
#include "InformeValidacion.h"

#include "common/Mensajes.h"

#include <QStringList>

namespace {

InformeValidacion &Actual()
{
    static InformeValidacion informe;
    return informe;
}

} // namespace

void EstablecerInformeValidacion(InformeValidacion informe) { Actual() = std::move(informe); }

bool InformarValidacion(const QList<LineaInforme> &lineas)
{
    if (Actual())
        return Actual()(lineas);
    // With no report set, an empty list shows nothing and counts as passed.
    if (lineas.isEmpty())
        return true;
    QStringList textos;
    for (const LineaInforme &l : lineas)
        textos << l.mensaje;
    MostrarMensaje(QStringLiteral("Informe de errores producidos. Los errores tienen que ser corregidos.\n\n")
                       + textos.join(u'\n'),
                   kMensajeAdvertencia);
    return false;
}

// The previous report is moved out before the new one is set, so the destructor can put it back.
InformeValidacionTemporal::InformeValidacionTemporal(InformeValidacion informe) : m_anterior(std::move(Actual()))
{
    Actual() = std::move(informe);
}

InformeValidacionTemporal::~InformeValidacionTemporal() { Actual() = std::move(m_anterior); }
