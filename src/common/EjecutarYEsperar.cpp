#include "EjecutarYEsperar.h"

#include "DivisionComandos.h"
#include "Error.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QProcess>

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>
#if __has_include(<linux/close_range.h>)
#include <linux/close_range.h>
#endif

namespace {
// Short slices: the wait bar animates on this loop, so it never stalls for long.
constexpr int kRodajaMs = 25;

QString NombrePrograma(const QString &programa) { return QFileInfo(programa).fileName(); }

// Runs in the child between fork and exec: system calls only, nothing that allocates or locks.
void LimitarHijo(const LimitesProceso &limites)
{
    const auto poner = [](int recurso, rlim_t valor) {
        const rlimit limite{valor, valor};
        ::setrlimit(recurso, &limite);
    };
    if (limites.memoria > 0)
        poner(RLIMIT_AS, static_cast<rlim_t>(limites.memoria));
    if (limites.segundosCpu > 0) {
        // The soft limit sends SIGXCPU; the hard one, a second later, SIGKILL.
        const rlimit cpu{static_cast<rlim_t>(limites.segundosCpu), static_cast<rlim_t>(limites.segundosCpu) + 1};
        ::setrlimit(RLIMIT_CPU, &cpu);
    }
    poner(RLIMIT_CORE, 0);
    poner(RLIMIT_FSIZE, 0); // writing to a pipe is not limited; to a file, it is refused
    // Every descriptor past the standard three closes when the program starts (Qt's own pipes
    // are already marked so).
#if defined(CLOSE_RANGE_CLOEXEC)
    if (::close_range(3, ~0U, CLOSE_RANGE_CLOEXEC) == 0)
        return;
#endif
    rlimit abiertos{};
    const long tope = ::getrlimit(RLIMIT_NOFILE, &abiertos) == 0 && abiertos.rlim_cur != RLIM_INFINITY
        ? static_cast<long>(abiertos.rlim_cur)
        : 65536L;
    for (long fd = 3; fd < tope && fd < 65536L; ++fd) {
        const int banderas = ::fcntl(static_cast<int>(fd), F_GETFD);
        if (banderas != -1)
            ::fcntl(static_cast<int>(fd), F_SETFD, banderas | FD_CLOEXEC);
    }
}

// Stops a program that went past a limit and waits until it has ended.
void Detener(QProcess &proceso)
{
    proceso.kill();
    proceso.waitForFinished(-1);
}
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

ResultadoProceso EjecutarAcotado(const QString &programa, const QStringList &argumentos, const LimitesProceso &limites,
                                 const std::function<bool()> &cancelado)
{
    ResultadoProceso resultado;
    QProcess proceso;
    proceso.setProgram(programa);
    proceso.setArguments(argumentos);
    QProcessEnvironment entorno;
    entorno.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    proceso.setProcessEnvironment(entorno);
    proceso.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    proceso.setStandardInputFile(QProcess::nullDevice());
    proceso.setChildProcessModifier([limites] { LimitarHijo(limites); });

    proceso.start(QIODevice::ReadOnly);
    if (!proceso.waitForStarted(-1))
        return resultado;

    const QDeadlineTimer limite(limites.tiempo);
    const auto recoger = [&] {
        resultado.salida += proceso.read(limites.maxSalida + 1 - resultado.salida.size());
        return resultado.salida.size() <= limites.maxSalida;
    };
    // One pipe's worth at a time: waitForReadyRead returns on the first data, so a flood is
    // never buffered past the limit by more than a read.
    for (;;) {
        proceso.waitForReadyRead(kRodajaMs);
        if (!recoger()) {
            Detener(proceso);
            resultado.salida.truncate(limites.maxSalida);
            resultado.fin = FinProceso::SalidaExcesiva;
            return resultado;
        }
        if (proceso.state() == QProcess::NotRunning)
            break;
        QCoreApplication::processEvents(QEventLoop::AllEvents, kRodajaMs);
        if (cancelado && cancelado()) {
            Detener(proceso);
            resultado.fin = FinProceso::Cancelado;
            return resultado;
        }
        if (limite.hasExpired()) {
            Detener(proceso);
            resultado.fin = FinProceso::TiempoAgotado;
            return resultado;
        }
    }
    while (proceso.bytesAvailable() > 0)
        if (!recoger()) {
            resultado.salida.truncate(limites.maxSalida);
            resultado.fin = FinProceso::SalidaExcesiva;
            return resultado;
        }
    if (proceso.exitStatus() == QProcess::CrashExit) {
        resultado.fin = FinProceso::Anormal;
        return resultado;
    }
    resultado.fin = FinProceso::Normal;
    resultado.codigo = proceso.exitCode();
    return resultado;
}
