#pragma once
// Runs another program and waits for it to end on the user-interface thread, which keeps
// processing its events meanwhile (in slices of 25 ms), so timers and animations go on.
// The program is started directly, never through a shell; its parameter text is one Windows
// command line split by DivisionComandos.
#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>

// How the started program shows itself. The converters run hidden; the installation checker
// shows its window. On this platform a program decides its own windows: the mode is passed to
// it in the environment (VELMORAN_VENTANA "oculta" or "normal") and nothing else changes.
enum class ModoVentana { Oculta, Normal };

// A time limit that never expires: for a program the user works in (the installation checker).
inline constexpr std::chrono::milliseconds kSinLimite{-1};

struct OpcionesEjecucion {
    // Generous: the converters may lay out a long application on a slow machine. kSinLimite:
    // waits as long as the program runs.
    std::chrono::milliseconds limite = std::chrono::minutes(10);
    // Extra variables for the program; the rest of the environment is inherited.
    QProcessEnvironment entorno;
};

// Starts `programa` with the arguments of `parametros` in `carpeta` (the current folder when
// empty) and waits until it ends. Answers its exit code; the caller decides what a code other
// than 0 means. Raises ErrorVelmoran "Error ejecutando comando." when the program cannot be
// started (nothing waits then), and a Spanish message when it crashes or runs past the time
// limit (it is then killed and has ended when this returns). Leaves no process behind.
int EjecutarYEsperar(const QString &programa, const QString &parametros, ModoVentana modo, const QString &carpeta,
                     const OpcionesEjecucion &opciones = {});

// A program that reads foreign input (an old workbook) runs fenced in: what it may use, and how
// much of its standard output is kept.
struct LimitesProceso {
    std::chrono::milliseconds tiempo = std::chrono::seconds(60); // wall clock; then it is killed
    int segundosCpu = 30; // processor time (RLIMIT_CPU); then the system stops it
    qint64 memoria = 1LL << 30; // address space in bytes (RLIMIT_AS)
    qint64 maxSalida = 128LL << 20; // bytes of standard output; one more and it is killed
};

// How a fenced program ended. `codigo` is its exit code when it ended Normal.
enum class FinProceso { Normal, NoArranca, Anormal, TiempoAgotado, SalidaExcesiva, Cancelado };
struct ResultadoProceso {
    FinProceso fin = FinProceso::NoArranca;
    int codigo = -1;
    QByteArray salida; // its standard output (at most maxSalida bytes)
};

// Starts `programa` with `argumentos` (no shell) and waits for it as EjecutarYEsperar does (the
// event loop goes on). The program gets an empty standard input, its standard output comes back,
// its error output goes to ours, and it inherits no other open file; in the child, before the
// program starts, the memory and processor limits are set, core dumps and file writing are
// forbidden (setrlimit). Its environment holds only LC_ALL=C.UTF-8. `cancelado`, when given, is
// asked after every slice of the event loop (so within 25 ms of the user's "Cancelar"); once it
// answers true the program is killed (Cancelado). Answers how it ended; raises nothing. Leaves no
// process behind: one past a limit or cancelled is killed and has ended when this returns.
ResultadoProceso EjecutarAcotado(const QString &programa, const QStringList &argumentos, const LimitesProceso &limites,
                                 const std::function<bool()> &cancelado = {});
