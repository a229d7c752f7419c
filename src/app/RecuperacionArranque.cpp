/*
 * Handles start-up. OfrecerRecuperaciones passes OfrecerCopiasAbandonadas a callback that opens a
 * new editor and loads the copy's text into it; when no editor opens, the callback throws
 * ErrorVelmoran naming the file and the error. AbrirArgumento makes the command-line path absolute
 * and skips it when it is already open. It sends a non-XML file through ImportarSolicitud and
 * opens an XML one where it is.
 */
#include "RecuperacionArranque.h"

#include "PanelArchivo.h"
#include "PanelImportar.h"
#include "TFmenu.h"
#include "TFpanel.h"
#include "common/Error.h"
#include "common/Mensajes.h"
#include "editor/TFPrincipal.h"
#include "formulario/ArchivoSolicitudPol.h"
#include "formulario/Recuperacion.h"

#include <QDir>
#include <QFileInfo>

QStringList OfrecerRecuperaciones(TFmenu &menu)
{
    ArchivoSolicitudPol archivo;
    return OfrecerCopiasAbandonadas(archivo, [&menu](const CopiaRecuperacion &copia) {
        QString error;
        const auto recuperar
            = [&copia](TFPrincipal &editor) { return editor.RecuperarSolicitud(copia.fichero, copia.texto); };
        // The failure is thrown rather than shown, so it goes back through
        // OfrecerCopiasAbandonadas, which deals with the copy.
        if (!AbrirEditorNuevo(menu, QString(), &error, recuperar))
            throw ErrorVelmoran(QStringLiteral("No se ha podido recuperar la solicitud %1; se conserva su "
                                               "copia de recuperación.\n%2")
                                    .arg(QDir::toNativeSeparators(copia.fichero), error));
    });
}

bool AbrirArgumento(TFmenu &menu, const QString &ruta, const QStringList &abiertos)
{
    const QString absoluta = QFileInfo(ruta).absoluteFilePath();
    // abiertos holds absolute paths, so the test uses the absolute form; a file already open
    // counts as held by an editor.
    if (abiertos.contains(absoluta))
        return true;
    const QString tipo = TipoFicheroPanel(absoluta);
    if (tipo.isEmpty())
        return false; // the user was told why
    if (tipo != QLatin1String("xml")) {
        // A legacy file is imported into the pending folder, as the control panel's "Importar" does.
        bool seguir = false;
        // seguir matters only for an import of several files; here only whether an editor holds
        // the copy is answered.
        return ImportarSolicitud(ServiciosPanelPara(menu), &menu, absoluta, seguir) != nullptr;
    }
    QString error;
    if (!AbrirEnEditor(menu, absoluta, QString(), &error)) {
        MostrarMensaje(MensajeNoSeAbre() + QStringLiteral("\n") + error, kMensajeError);
        return false;
    }
    return true;
}
