/*
 * Reads and takes the locks of application files for the control panel. AbiertaPor answers the
 * holder of a live lock. MarcarAbiertas copies that holder into the pending rows.
 * EliminarPendienteLibre takes the lock itself, taking over an abandoned one, before it deletes
 * the file.
 */
#include "PanelBloqueos.h"

#include "common/Error.h"

#include <QFile>
#include <QFileInfo>

std::optional<TitularBloqueo> AbiertaPor(const QString &ruta)
{
    const QString bloqueo = RutaBloqueoSolicitud(ruta);
    if (!QFileInfo::exists(bloqueo))
        return std::nullopt;
    const TitularBloqueo titular = LeerBloqueo(bloqueo);
    // A lock whose refresh time is invalid counts as no lock, and so does an abandoned one.
    if (!titular.refresco.isValid() || BloqueoAbandonado(titular))
        return std::nullopt;
    return titular;
}

void MarcarAbiertas(std::vector<FilaPanel> &filas)
{
    for (FilaPanel &fila : filas) {
        if (fila.enviada)
            continue;
        if (const auto titular = AbiertaPor(fila.ruta)) {
            fila.abiertaPor = QuienTieneBloqueo(*titular);
            // When the start time is unknown, the last refresh time stands in.
            fila.abiertaDesde = titular->desde.isValid() ? titular->desde : titular->refresco;
        }
    }
}

QString MensajeNoSeEliminaAbierta(const QString &nombre, const TitularBloqueo &titular)
{
    return MensajeSolicitudOcupada(nombre, titular)
        + QStringLiteral(" No se puede eliminar mientras esté abierta: pida que la cierren.");
}

bool EliminarPendienteLibre(const QString &ruta)
{
    const QString nombre = QFileInfo(ruta).completeBaseName();
    Bloqueo bloqueo(RutaBloqueoSolicitud(ruta));
    Bloqueo::Intento intento = bloqueo.Tomar();
    // An abandoned lock is taken over using the holder just read; any other result leaves the file
    // alone.
    if (intento.resultado == Bloqueo::Resultado::Abandonado)
        intento = bloqueo.TomarAbandonado(intento.titular);
    if (intento.resultado != Bloqueo::Resultado::Tomado)
        throw ErrorVelmoran(MensajeNoSeEliminaAbierta(nombre, intento.titular));
    return QFile::remove(ruta); // the lock goes with `bloqueo`
}
