#include "CargaSinVentana.h"

#include "ArchivoSolicitudPol.h"
#include "FormModel.h"
#include "InterfazUsuario.h"
#include "PresentacionAnyos.h"
#include "ReglasCampos.h"

bool CargarSinVentana(FormModel &modelo, const QString &fichero, InterfazUsuario &usuario, const QDate &hoy)
{
    ReglasFormulario reglas(
        modelo, [&usuario]() -> InterfazUsuario & { return usuario; }, [] { return false; }, [] { return 0; }, hoy);
    ValoresConstruidosAnyos(modelo);
    const AnyosPresentacion anyos = PresentarAnyos(modelo, reglas, hoy);
    // The load sets the rules' loading flag itself while it fills the model and adjusts it.
    ArchivoSolicitudPol archivo(&reglas);
    const bool lleno = AbrirEnModelo(archivo, modelo, fichero);
    if (!lleno)
        modelo.EstablecerPosicion(QStringLiteral("UpDown1"), anyos.referencia);
    return lleno;
}
