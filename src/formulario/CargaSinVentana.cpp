#include "CargaSinVentana.h"

#include "ArchivoSolicitudPol.h"
#include "FormModel.h"
#include "InterfazUsuario.h"
#include "PresentacionAnyos.h"
#include "ReglasCampos.h"

namespace {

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

bool CargarSinVentana(FormModel &modelo, const QString &fichero, InterfazUsuario &usuario, const QDate &hoy)
{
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
    return lleno;
}
