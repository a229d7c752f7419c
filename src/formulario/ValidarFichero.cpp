/*
 * Loads the file into a fresh FormModel through CargarSinVentana with a UsuarioAusente and
 * messages silenced, then answers ValidarSolicitud's faults for it.
 */
#include "ValidarFichero.h"

#include "CargaSinVentana.h"
#include "FormModel.h"
#include "InterfazUsuario.h"
#include "validadores/Avisos.h"

QList<FalloSolicitud> ValidarFichero(const QString &fichero, const QDate &hoy)
{
    const MostrarAvisosTemporal silencio(false); // the load's exit rules run too
    FormModel modelo;
    UsuarioAusente usuario;
    CargarSinVentana(modelo, fichero, usuario, hoy);
    return ValidarSolicitud(modelo);
}
