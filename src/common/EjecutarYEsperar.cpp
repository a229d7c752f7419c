#include "EjecutarYEsperar.h"

#include "DivisionComandos.h"
#include "Error.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QProcess>

namespace {
// Short slices: the wait bar animates on this loop, so it never stalls for long.
constexpr int kRodajaMs = 25;

QString NombrePrograma(const QString &programa) { return QFileInfo(programa).fileName(); }
} // namespace

int EjecutarYEsperar(const QString &programa, const QString &parametros, ModoVentana modo, const QString &carpeta,
                     const OpcionesEjecucion &opciones)
{
    QProcess proceso;
    proceso.setProgram(programa);
    proceso.setArguments(DividirLineaComandos(parametros));
    if (!carpeta.isEmpty())
        proceso.setWorkingDirectory(carpeta);
    QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
    entorno.insert(opciones.entorno);
    entorno.insert(QStringLiteral("VELMORAN_VENTANA"),
                   modo == ModoVentana::Oculta ? QStringLiteral("oculta") : QStringLiteral("normal"));
    proceso.setProcessEnvironment(entorno);
    // The program's own output goes where ours goes; nothing fills a pipe nobody reads.
    proceso.setProcessChannelMode(QProcess::ForwardedChannels);
    proceso.setInputChannelMode(QProcess::ForwardedInputChannel);

    proceso.start();
    if (!proceso.waitForStarted(-1))
        throw ErrorVelmoran(QStringLiteral("Error ejecutando comando."));

    const QDeadlineTimer limite = opciones.limite < std::chrono::milliseconds::zero()
        ? QDeadlineTimer(QDeadlineTimer::Forever)
        : QDeadlineTimer(opciones.limite);
    while (!proceso.waitForFinished(kRodajaMs)) {
        if (proceso.state() == QProcess::NotRunning)
            break;
        QCoreApplication::processEvents(QEventLoop::AllEvents, kRodajaMs);
        if (limite.hasExpired()) {
            proceso.kill();
            proceso.waitForFinished(-1);
            throw ErrorVelmoran(QStringLiteral("El programa %1 no ha terminado en el tiempo previsto y se ha detenido.")
                                    .arg(NombrePrograma(programa)));
        }
    }
    if (proceso.exitStatus() == QProcess::CrashExit)
        throw ErrorVelmoran(QStringLiteral("El programa %1 terminó de forma anormal.").arg(NombrePrograma(programa)));
    return proceso.exitCode();
}
