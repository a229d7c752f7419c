/*
 * Runs a command and turns what it raises into an error box. ErrorVelmoran is itself a
 * std::exception, so it must be caught first for its Spanish message to be shown as it is.
 */
#include "Comando.h"

#include "Error.h"
#include "Mensajes.h"

#include <exception>
#include <new>

bool EjecutarComando(const std::function<void()> &comando)
{
    try {
        comando();
        return true;
    } catch (const ErrorVelmoran &e) {
        MostrarMensaje(e.mensaje(), kMensajeError);
    } catch (const std::bad_alloc &) {
        MostrarMensaje(QStringLiteral("No queda memoria libre para terminar la operación."), kMensajeError);
    } catch (const std::exception &e) {
        MostrarMensaje(QStringLiteral("Error interno del programa: %1").arg(QString::fromLocal8Bit(e.what())),
                       kMensajeError);
    }
    return false;
}
