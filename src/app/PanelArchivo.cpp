/*
 * Connects the control panel to the main window's editors. AbrirEnEditor and ImportarEnEditor both
 * go through AbrirEditorNuevo. It builds a TFPrincipal, gives it its type and the callbacks of
 * ServiciosDeEditor, runs the opening step, and hands the editor to the multi-document area only
 * when that step succeeds. ServiciosDeEditor packs document opening through
 * AbrirDocumentoAvisando, the configured program paths, and the wait bar that BarraEsperaDe finds
 * or creates.
 */
#include "PanelArchivo.h"

#include "Configurar.h"
#include "TFBarraEspera.h"
#include "TFmenu.h"
#include "common/Error.h"
#include "common/Mensajes.h"
#include "document/FicheroSolicitud.h"
#include "editor/TFPrincipal.h"

#include <QDesktopServices>
#include <QDir>
#include <QMdiSubWindow>
#include <QPointer>

#include <memory>

QString TipoFicheroPanel(const QString &ruta)
{
    // TipoDeFichero's messages, with their type, are shown as message boxes.
    return TipoDeFichero(ruta, [](const QString &texto, int tipo) { MostrarMensaje(texto, tipo); });
}

TFBarraEspera &BarraEsperaDe(TFmenu &menu)
{
    // The bar is found by object name among direct children only, so every call after the first
    // reuses the same bar.
    auto *barra = menu.findChild<TFBarraEspera *>(QStringLiteral("BarraEsperaPDF"), Qt::FindDirectChildrenOnly);
    if (!barra) {
        barra = new TFBarraEspera(&menu); // owned by the main window
        barra->setObjectName(QStringLiteral("BarraEsperaPDF"));
    }
    return *barra;
}

QString MensajeNoSeAbre()
{
    return QStringLiteral(
        "No se ha podido abrir el archivo. Compruebe que el archivo no esta corrupto y tiene los permisos de acceso.");
}

ComandosEditor *AbrirEditorNuevo(TFmenu &menu, const QString &tipo, QString *error,
                                 const std::function<bool(TFPrincipal &)> &abrir)
{
    std::unique_ptr<TFPrincipal> editor;
    // Only ErrorVelmoran from the constructor becomes a reported failure; other exceptions pass
    // through.
    try {
        editor = std::make_unique<TFPrincipal>();
    } catch (const ErrorVelmoran &e) {
        if (error)
            *error = e.mensaje();
        return nullptr;
    }
    if (!tipo.isEmpty())
        editor->EstablecerTipoSolicitud(tipo);
    editor->EstablecerServicios(ServiciosDeEditor(menu));
    if (!abrir(*editor)) {
        if (error)
            *error = editor->UltimoError();
        // The editor is marked before the unique_ptr destroys it on return.
        editor->DescartarAlCerrar(); // destroyed here: nothing stays bound to the path
        return nullptr;
    }
    // The raw pointer is taken before release, because release hands ownership to the menu.
    TFPrincipal *abierto = editor.get();
    menu.AnadirEditor(editor.release())->showMaximized(); // the multi-document area owns it now
    return abierto;
}

ComandosEditor *AbrirEnEditor(TFmenu &menu, const QString &ruta, const QString &tipo, QString *error)
{
    // ruta is captured by reference; this is sound because the lambda runs only inside this call.
    return AbrirEditorNuevo(menu, tipo, error, [&ruta](TFPrincipal &editor) { return editor.AbrirSolicitud(ruta); });
}

ComandosEditor *ImportarEnEditor(TFmenu &menu, const QString &destino, const QString &origen, QString *error)
{
    return AbrirEditorNuevo(menu, QString(), error, [&](TFPrincipal &editor) {
        // The import runs only when destino opened; if either step fails, the editor is discarded.
        return editor.AbrirSolicitud(destino) && editor.ImportarSolicitudIni(origen);
    });
}

ServiciosEditor ServiciosDeEditor(TFmenu &menu)
{
    ServiciosEditor servicios;
    servicios.abrirDocumento
        = [](const QString &documento) { return AbrirDocumentoAvisando(documento, QDesktopServices::openUrl); };
    servicios.rutaConversor = [] { return RutaProgramaConfigurada(ProgramaExterno::Conversor); };
    // Never a question about the viewer: without one the draft says where the PDF is.
    servicios.rutaVisor = [] { return RutaProgramaConfigurada(ProgramaExterno::VisorPdf, SiFalta::Callar); };
    // The callbacks can outlive the main window; the guarded pointer turns them into no-ops once
    // it is gone.
    QPointer<TFmenu> ventana(&menu);
    servicios.mostrarEspera = [ventana](const QString &texto) {
        if (ventana)
            BarraEsperaDe(*ventana).Mostrar(texto);
    };
    servicios.ocultarEspera = [ventana] {
        if (ventana)
            BarraEsperaDe(*ventana).Ocultar();
    };
    return servicios;
}

bool AbrirDocumentoAvisando(const QString &ruta, const std::function<bool(const QUrl &)> &abrir)
{
    // abrir is passed in; ServiciosDeEditor passes QDesktopServices::openUrl.
    if (abrir(QUrl::fromLocalFile(ruta)))
        return true;
    // The path is shown with native separators, so it can be typed or pasted as it appears.
    MostrarMensaje(QStringLiteral("No se ha podido abrir el documento. Puede abrirlo a mano:\n")
                       + QDir::toNativeSeparators(ruta),
                   kMensajeAdvertencia);
    return false;
}
