/*
 * Imports one .pol file into the pending folder and opens the copy in an editor. It first checks
 * the suffix, the file type reported by the services and the name. A clash with an existing
 * pending application is then settled: an import over itself is refused, an application an editor
 * has open forces a new name, and otherwise the user is asked whether to overwrite. An XML file is
 * copied; an INI file first gets an empty application written and is then read into it by
 * importarIni, and the former bytes are put back if that fails.
 */
#include "PanelImportar.h"

#include "NombreSolicitud.h"
#include "PanelArchivo.h"
#include "PanelBloqueos.h"
#include "TFpanel.h"
#include "common/ArchivoAtomico.h"
#include "common/Mensajes.h"
#include "document/SolicitudEnBlanco.h"
#include "editor/ComandosEditor.h"

#include <QFile>
#include <QFileInfo>

#include <optional>

namespace {
// Answers the message alone when the detail is empty, so an empty error adds no trailing blank
// line.
QString ConDetalle(const QString &mensaje, const QString &detalle)
{
    return detalle.isEmpty() ? mensaje : mensaje + QStringLiteral("\n") + detalle;
}
} // namespace

ComandosEditor *ImportarSolicitud(const ServiciosPanel &servicios, QWidget *padre, const QString &elegido, bool &seguir)
{
    seguir = false;
    const QFileInfo info(elegido);
    // The suffix test ignores case, so 'a.pol' and 'A.POL' both pass; any other suffix, or none,
    // is refused before the services are asked for a type.
    if (info.suffix().toUpper() != QStringLiteral("POL")) {
        MostrarMensaje(QStringLiteral("El archivo '") + info.fileName()
                           + QStringLiteral("' no es una solicitud velmoran (.pol)."),
                       kMensajeInformacion);
        return nullptr;
    }
    const QString tipo = servicios.tipoDeFichero(elegido);
    // An empty type means the services refused the file; nothing is shown here and seguir stays
    // false.
    if (tipo.isEmpty())
        return nullptr;
    // completeBaseName drops only the last suffix: 'obra.v2.pol' gives the name 'obra.v2'.
    QString nombre = info.completeBaseName();
    const QString motivo = MotivoNombreNoValido(nombre);
    if (!motivo.isEmpty()) {
        MostrarMensaje(motivo, kMensajeInformacion);
        return nullptr;
    }
    QString destino = RutaPendiente(nombre);
    bool nombreNuevo = false;
    if (QFileInfo::exists(destino)) {
        // Picking a file that is already in the pending folder would make the destination the
        // source itself.
        if (MismoArchivo(elegido, destino)) {
            MostrarMensaje(QStringLiteral("La solicitud '") + nombre
                               + QStringLiteral(
                                   "' ya está entre las solicitudes pendientes: no se puede importar sobre sí misma."),
                           kMensajeInformacion);
            return nullptr;
        }
        // One that an editor has open is never replaced: its next save would undo the import.
        const std::optional<TitularBloqueo> abierta = AbiertaPor(destino);
        if (abierta)
            MostrarMensaje(MensajeSolicitudOcupada(nombre, *abierta)
                               + QStringLiteral(" No se puede sobreescribir mientras esté abierta: elija otro nombre."),
                           kMensajeInformacion);
        // When the application is open, the short-circuit skips the overwrite question, so the
        // only way on is another name; answering anything but Yes leads to the same place.
        if (abierta
            || MostrarMensaje(QStringLiteral("Ya existe una solicitud con el nombre '") + nombre
                                  + QStringLiteral("'. ¿Desea sobreescribirla?"),
                              kMensajeConfirmacion)
                != kRespuestaSi) {
            const QString otro = servicios.pedirNombre(padre, nombre);
            if (otro.isEmpty())
                return nullptr;
            nombre = otro;
            destino = RutaPendiente(otro);
            nombreNuevo = true;
            // Under a new name an XML file is copied at once, and nombreNuevo stops the step below
            // from writing again; an INI file is not written here, so importarIni gets whatever
            // the new path already holds.
            if (tipo == QStringLiteral("xml"))
                CopiarSolicitud(elegido, destino);
        }
    }
    // A legacy import goes into a new copy; when it fails, what the copy replaced comes back.
    std::optional<QByteArray> anterior;
    // The former bytes are kept only for INI, because only a failed INI import is undone.
    if (tipo == QStringLiteral("ini") && QFileInfo::exists(destino))
        anterior = LeerArchivo(destino);
    // With the original name kept (free, or overwrite accepted), an INI import starts from an
    // empty application that importarIni fills, while an XML file is copied over the destination.
    if (!nombreNuevo) {
        if (tipo == QStringLiteral("ini"))
            EscribirSolicitudPendiente(nombre, TextoSolicitudVacia());
        else
            CopiarSolicitud(elegido, destino);
    }
    // From here something may have been written, so an import of several files goes on even when
    // this editor fails to open.
    seguir = true;
    QString error;
    ComandosEditor *editor = tipo == QStringLiteral("ini") ? servicios.importarIni(destino, elegido, &error)
                                                           : servicios.abrirEditor(destino, QString(), &error);
    if (!editor) {
        // Only an INI failure is undone: the saved bytes are written back, or, if there were none,
        // the new file is deleted. A failed XML open leaves the copy in place.
        if (tipo == QStringLiteral("ini")) {
            if (anterior)
                GuardarArchivo(destino, *anterior);
            else
                QFile::remove(destino);
        }
        MostrarMensaje(ConDetalle(MensajeNoSeAbre(), error), kMensajeError);
        return nullptr;
    }
    return editor;
}
