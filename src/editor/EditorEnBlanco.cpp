/*
 * Opens a pending application file in a new main editor and hands it to the main window's document
 * area; also makes the temporary names such applications get.
 */
#include "EditorEnBlanco.h"

#include "TFPrincipal.h"
#include "app/TFmenu.h"
#include "common/CarpetaPrograma.h"
#include "common/Error.h"
#include "dialogs/Mensajes.h"

#include <QMdiSubWindow>

#include <memory>

QString NombreProvisional(const QDateTime &momento)
{
    // Seconds are the finest unit, so two names made within one second are equal.
    return QStringLiteral("Nueva ") + momento.toString(QStringLiteral("yyyyMMdd-HHmmss"));
}

TFPrincipal *AbrirEditorEnBlanco(TFmenu &menu, const QString &tipo, const QString &nombre)
{
    // Held in a unique_ptr so the editor is deleted on every failure path.
    std::unique_ptr<TFPrincipal> editor;
    try {
        editor = std::make_unique<TFPrincipal>();
    } catch (const ErrorVelmoran &e) {
        MostrarMensaje(QStringLiteral("No se puede abrir el formulario.\n") + e.mensaje(), kMensajeError);
        return nullptr;
    }
    editor->EstablecerTipoSolicitud(tipo);
    if (!editor->AbrirSolicitud(CarpetaPrograma() + QStringLiteral("pendientes/") + nombre + QStringLiteral(".pol"))) {
        MostrarMensaje(QStringLiteral("No se puede abrir la solicitud.\n") + editor->UltimoError(), kMensajeError);
        editor->NoGuardarAlCerrar = true;
        return nullptr;
    }
    TFPrincipal *abierto = editor.get();
    menu.AnadirEditor(editor.release())->showMaximized();  // the multi-document area owns it now
    return abierto;
}
