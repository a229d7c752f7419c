/*
 * Opens an application for an editor in one of three ways. It takes the file's lock, takes over an
 * abandoned lock after a warning, or otherwise offers read-only access. The held lock lives in the
 * returned object.
 */
#include "AccesoSolicitud.h"

#include "common/Mensajes.h"

#include <QFileInfo>

std::optional<AccesoSolicitud> AccederSolicitud(const QString &fichero)
{
    const QString nombre = QFileInfo(fichero).completeBaseName();
    // Allocated on the heap so that ownership can move into the result unchanged.
    auto bloqueo = std::make_unique<Bloqueo>(RutaBloqueoSolicitud(fichero));
    Bloqueo::Intento intento = bloqueo->Tomar();
    if (intento.resultado == Bloqueo::Resultado::Abandonado) {
        MostrarMensaje(MensajeSolicitudOcupada(nombre, intento.titular)
                           + QStringLiteral("\nEse programa ya no está en marcha o no da señales desde hace más de "
                                            "%1 minutos: la solicitud se abre para usted, que pasa a tenerla.")
                                 .arg(kCaducidadBloqueoMs / 60000),
                       kMensajeAdvertencia);
        // If the takeover does not succeed, control falls through to the read-only question below.
        intento = bloqueo->TomarAbandonado(intento.titular);
    }
    if (intento.resultado == Bloqueo::Resultado::Tomado)
        return AccesoSolicitud{std::move(bloqueo)};
    const QString pregunta = MensajeSolicitudOcupada(nombre, intento.titular)
        + QStringLiteral("\n¿Desea abrirla solo para consultarla? Podrá verla y generar su borrador, pero no "
                         "cambiarla, guardarla ni enviarla.");
    if (MostrarMensaje(pregunta, kMensajeConfirmacionSi) != kRespuestaSi)
        return std::nullopt;
    // No lock, so soloLectura() is true.
    return AccesoSolicitud{};
}
