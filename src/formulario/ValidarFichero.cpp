#include "ValidarFichero.h"

#include "CargaSinVentana.h"
#include "FormModel.h"
#include "InterfazUsuario.h"
#include "validadores/Avisos.h"

namespace {

// Nobody to ask: rules that would inform or ask are answered silently.
class SinUsuario : public InterfazUsuario {
public:
    void Informar(const QString &) override { }
    bool Confirmar(const QString &) override { return false; }
    void PedirFoco(const QString &) override { }
};

} // namespace

QList<FalloSolicitud> ValidarFichero(const QString &fichero, const QDate &hoy)
{
    const MostrarAvisosTemporal silencio(false); // the load's exit rules run too
    FormModel modelo;
    SinUsuario usuario;
    CargarSinVentana(modelo, fichero, usuario, hoy);
    return ValidarSolicitud(modelo);
}
