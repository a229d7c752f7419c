#include "Imprime.h"

#include "GenerarPDF.h"

#include "common/CarpetaPrograma.h"
#include "common/Error.h"
#include "common/Mensajes.h"
#include "formulario/FormModel.h"

#include <QProcess>

bool AbrirEnVisor(const QString &visor, const QString &pdf) { return QProcess::startDetached(visor, {pdf}); }

QString Imprime(FormModel &modelo, const QString &fichero, ModoImpresion modo, const ServiciosImpresion &servicios,
                const QString &codigoExpediente)
{
    QString salida;
    try {
        const GeneracionEnCurso enCurso;
        const QString conversor = servicios.rutaConversor ? servicios.rutaConversor() : QString();
        if (conversor.isEmpty())
            return {};
        const QString visor = servicios.rutaVisor ? servicios.rutaVisor() : QString();
        if (visor.isEmpty())
            return {};
        ComprobarPlantillas(CarpetaInstalacion());
        const QString destino = RutaPDF(fichero, modo);
        {
            const EsperaGeneracion espera(servicios);
            GenerarDocumentoPDF(modelo, conversor, destino, modo, codigoExpediente);
        }
        salida = destino;
        if (visor != QLatin1String("0")) {
            const auto abrir = servicios.abrirVisor ? servicios.abrirVisor : AbrirEnVisor;
            if (!abrir(visor, salida))
                MostrarMensaje(QStringLiteral("El PDF se ha generado en\r'%1'\rpero no se ha podido abrir con '%2'.")
                                   .arg(salida, visor),
                               kMensajeAdvertencia);
        }
    } catch (const ErrorVelmoran &e) {
        MostrarMensaje(QLatin1String(kFormularioNoGenerado) + e.mensaje(), kMensajeError);
        return salida;
    }
    return salida;
}

EsperaGeneracion::EsperaGeneracion(const ServiciosImpresion &servicios) : m_servicios(servicios)
{
    if (m_servicios.mostrarEspera)
        m_servicios.mostrarEspera(QStringLiteral("Generando PDF"));
}

EsperaGeneracion::~EsperaGeneracion()
{
    if (m_servicios.ocultarEspera)
        m_servicios.ocultarEspera();
}
