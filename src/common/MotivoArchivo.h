#pragma once
// The reason of a failed file operation as the user reads it: a Spanish sentence chosen from the
// system's error number, then the system's own text only as a detail. Also the one place outside
// the system headers where that error number is read, so callers need no POSIX call.
#include <QString>

enum class OperacionArchivo { Leer, Escribir };

// "No queda espacio libre en el disco. (detalle del sistema: No space left on device)".
// `numeroError` is the error number captured right after the failing call (0 when unknown); the
// detail is the system's text for it, or `textoSistema` (Qt's message) when the number is 0.
// A number without its own sentence gets a general one. Raises nothing.
QString MotivoErrorArchivo(int numeroError, OperacionArchivo operacion, const QString &textoSistema = QString());

// The Spanish sentence alone, without the detail. Raises nothing.
QString FraseErrorArchivo(int numeroError, OperacionArchivo operacion);

// This thread's error number: clear it before the call to watch and read it right after it fails,
// before anything else runs. Raise nothing.
void BorrarErrorSistema();
int ErrorSistema();
