/*
 * Runs the print command end to end. Imprime holds a GeneracionEnCurso for the whole run, makes
 * the PDF while an EsperaGeneracion shows the wait bar, then hands the path to MostrarPDF.
 * MostrarPDF tries the viewer, and failing that offers the PDF's folder. Any ServiciosImpresion
 * function left empty falls back to AbrirEnVisor or to the desktop's opener. Each ErrorVelmoran
 * from a step becomes a single error message headed kFormularioNoGenerado.
 */
#include "Imprime.h"

#include "GenerarPDF.h"

#include "common/CarpetaPrograma.h"
#include "common/Error.h"
#include "common/Mensajes.h"
#include "formulario/FormModel.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

#include <memory>

namespace {
constexpr int kEsperaAbridorMs = 2000;

// The last step: the PDF in the viewer, or where it is and its folder when no viewer shows it.
void MostrarPDF(const ServiciosImpresion &servicios, const QString &pdf)
{
    const QString visor = servicios.rutaVisor ? servicios.rutaVisor() : QString();
    if (visor == QLatin1String("0"))
        return;
    const auto abrir = servicios.abrirVisor ? servicios.abrirVisor : AbrirEnVisor;
    // An empty viewer path goes straight to the notice, as does a viewer that could not be
    // started.
    if (!visor.isEmpty() && abrir(visor, pdf))
        return;
    // The folder is opened only when the user answers yes.
    if (MostrarMensaje(AvisoSinVisor(pdf), kMensajeConfirmacion) != kRespuestaSi)
        return;
    const QString carpeta = QFileInfo(pdf).absolutePath();
    const bool abierta = servicios.abrirCarpeta ? servicios.abrirCarpeta(carpeta)
                                                : QDesktopServices::openUrl(QUrl::fromLocalFile(carpeta));
    if (!abierta)
        MostrarMensaje(QStringLiteral("No se ha podido abrir la carpeta. Puede abrirla a mano:\n")
                           + QDir::toNativeSeparators(carpeta),
                       kMensajeAdvertencia);
}
} // namespace

QString AvisoSinVisor(const QString &pdf)
{
    return QStringLiteral("El PDF se ha generado en\r%1\rpero no hay ningún visor de PDF que pueda abrirlo.\r"
                          "¿Desea abrir la carpeta que lo contiene?")
        .arg(QDir::toNativeSeparators(pdf));
}

bool AbrirEnVisor(const QString &visor, const QString &pdf)
{
    // Any other viewer counts as a success as soon as it starts.
    if (QFileInfo(visor).fileName() != QLatin1String("xdg-open"))
        return QProcess::startDetached(visor, {pdf});
    auto abridor = std::make_unique<QProcess>();
    abridor->setProgram(visor);
    abridor->setArguments({pdf});
    abridor->setStandardInputFile(QProcess::nullDevice());
    abridor->setStandardOutputFile(QProcess::nullDevice());
    abridor->setStandardErrorFile(QProcess::nullDevice());
    abridor->start();
    if (!abridor->waitForStarted(-1))
        return false;
    const QDeadlineTimer limite(kEsperaAbridorMs);
    // This polls every 25 ms for at most 2000 ms and keeps processing events, so the window stays
    // responsive while xdg-open decides.
    while (abridor->state() != QProcess::NotRunning && !limite.hasExpired()) {
        abridor->waitForFinished(25);
        QCoreApplication::processEvents(QEventLoop::AllEvents, 25);
    }
    if (abridor->state() == QProcess::NotRunning)
        return abridor->exitStatus() == QProcess::NormalExit && abridor->exitCode() == 0;
    // It waits for the viewer it started: the application keeps it until it ends. Should the
    // application end first, only the opener is stopped; the viewer goes on.
    QProcess *enCurso = abridor.release();
    enCurso->setParent(QCoreApplication::instance());
    // The process object deletes itself when the opener finally ends.
    QObject::connect(enCurso, &QProcess::finished, enCurso, &QObject::deleteLater);
    return true;
}

QString Imprime(FormModel &modelo, const QString &fichero, ModoImpresion modo, const ServiciosImpresion &servicios,
                const QString &codigoExpediente)
{
    QString salida;
    try {
        // This is built first, so a second run throws before anything else; the catch below shows
        // that as a message.
        const GeneracionEnCurso enCurso;
        const QString conversor = servicios.rutaConversor ? servicios.rutaConversor() : QString();
        // With no converter the run stops with no message and returns an empty path.
        if (conversor.isEmpty())
            return {};
        ComprobarPlantillas(CarpetaInstalacion());
        const QString destino = RutaPDF(fichero, modo);
        {
            const EsperaGeneracion espera(servicios);
            GenerarDocumentoPDF(modelo, conversor, destino, modo, codigoExpediente);
        }
        // This is set only after the PDF exists, so a failure in any earlier step returns an empty
        // path.
        salida = destino;
        MostrarPDF(servicios, salida);
    } catch (const ErrorVelmoran &e) {
        MostrarMensaje(QLatin1String(kFormularioNoGenerado) + e.mensaje(), kMensajeError);
        return salida;
    }
    return salida;
}

// m_servicios is a reference, so the services must outlive this object.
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
