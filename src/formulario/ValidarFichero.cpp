#include "ValidarFichero.h"

#include "ArchivoSolicitudPol.h"
#include "FormModel.h"
#include "InterfazUsuario.h"
#include "PresentacionAnyos.h"
#include "ReglasCampos.h"
#include "validadores/Avisos.h"

namespace {

// Nobody to ask: rules that would inform or ask are answered silently.
class SinUsuario : public InterfazUsuario {
public:
    void Informar(const QString &) override { }
    bool Confirmar(const QString &) override { return false; }
    void PedirFoco(const QString &) override { }
};

// Clears the rules' loading flag on every path out.
class Carga {
public:
    explicit Carga(ReglasFormulario &reglas) : m_reglas(reglas) { m_reglas.FijarCargando(true); }
    ~Carga() { m_reglas.FijarCargando(false); }
    Carga(const Carga &) = delete;
    Carga &operator=(const Carga &) = delete;

private:
    ReglasFormulario &m_reglas;
};

} // namespace

QList<FalloSolicitud> ValidarFichero(const QString &fichero, const QDate &hoy)
{
    const MostrarAvisosTemporal silencio(false); // the load's exit rules run too
    FormModel modelo;
    SinUsuario usuario;
    ReglasFormulario reglas(
        modelo, [&usuario]() -> InterfazUsuario & { return usuario; }, [] { return false; }, [] { return 0; }, hoy);
    ValoresConstruidosAnyos(modelo);
    const AnyosPresentacion anyos = PresentarAnyos(modelo, reglas, hoy);
    ArchivoSolicitudPol archivo(&reglas);
    bool lleno = false;
    {
        const Carga carga(reglas);
        lleno = AbrirEnModelo(archivo, modelo, fichero);
    }
    if (!lleno)
        modelo.EstablecerPosicion(QStringLiteral("UpDown1"), anyos.referencia);
    return ValidarSolicitud(modelo);
}
