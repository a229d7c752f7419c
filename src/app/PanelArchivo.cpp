#include "PanelArchivo.h"

#include "TFmenu.h"
#include "common/ArchivoAtomico.h"
#include "common/Error.h"
#include "common/LectorIni.h"
#include "common/TCrypto.h"
#include "dialogs/Mensajes.h"
#include "document/UXMLsolicitud.h"
#include "editor/TFPrincipal.h"

#include <QMdiSubWindow>

#include <memory>

QString TipoFicheroPanel(const QString &ruta)
{
    const QString noSeAbre = QStringLiteral(
        "No se ha podido abrir el archivo. Compruebe que el archivo pertenece a la aplicación y tiene permisos de acceso.");
    QByteArray bytes;
    try {
        bytes = LeerArchivo(ruta);
    } catch (const ErrorVelmoran &) {
        MostrarMensaje(noSeAbre, kMensajeError);
        return {};
    }
    const LectorIni ini(bytes, ruta);
    if (ini.sectionExists(QStringLiteral("edit")) || ini.sectionExists(QStringLiteral("altres")))
        return QStringLiteral("ini");
    QString versionProy, versionForm;
    try {
        if (!bytes.toLower().contains("<solicitud>"))
            bytes = TCrypto().Descifrar(bytes);
        TXMLSolicitudType solicitud = LeerSolicitud(bytes);
        TXMLVersionType version = solicitud.Get_version();
        versionProy = version.Get_versionproy();
        versionForm = version.Get_versionform();
    } catch (const ErrorVelmoran &) {
        MostrarMensaje(noSeAbre, kMensajeError);
        return {};
    }
    if (!versionProy.startsWith(NombreAplicacion)) {
        MostrarMensaje(QStringLiteral("El archivo esta corrupto o no pertenece a la aplicación"), kMensajeError);
        return {};
    }
    if (versionForm != VersionFormulario)
        MostrarMensaje(QStringLiteral("El archivo ha sido creado con una versión diferente de la aplicación. "
                                      "Compruebe que los datos se recuperan correctamente."),
                       kMensajeAdvertencia);
    return QStringLiteral("xml");
}

QString MensajeNoSeAbre()
{
    return QStringLiteral(
        "No se ha podido abrir el archivo. Compruebe que el archivo no esta corrupto y tiene los permisos de acceso.");
}

ComandosEditor *AbrirEnEditor(TFmenu &menu, const QString &ruta, const QString &tipo, QString *error)
{
    std::unique_ptr<TFPrincipal> editor;
    try {
        editor = std::make_unique<TFPrincipal>();
    } catch (const ErrorVelmoran &e) {
        if (error)
            *error = e.mensaje();
        return nullptr;
    }
    if (!tipo.isEmpty())
        editor->EstablecerTipoSolicitud(tipo);
    if (!editor->AbrirSolicitud(ruta)) {
        if (error)
            *error = editor->UltimoError();
        editor->NoGuardarAlCerrar = true;  // destroyed here: nothing stays bound to the path
        return nullptr;
    }
    TFPrincipal *abierto = editor.get();
    menu.AnadirEditor(editor.release())->showMaximized();  // the multi-document area owns it now
    return abierto;
}
