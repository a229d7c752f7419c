#pragma once
// Runs another program and waits for it to end on the user-interface thread, which keeps
// processing its events meanwhile (in slices of 25 ms), so timers and animations go on.
// The program is started directly, never through a shell; its parameter text is one Windows
// command line split by DivisionComandos.
#include <QProcessEnvironment>
#include <QString>

#include <chrono>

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
