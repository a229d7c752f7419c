#include "Arranque.h"
#include "TFmenu.h"
#include "common/CarpetaPrograma.h"
#include "common/Error.h"
#include "dialogs/Mensajes.h"
#include "editor/TFPrincipal.h"

#include <QApplication>
#include <QDateTime>
#include <QInputDialog>
#include <QMdiSubWindow>

#include <memory>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("velmoran"));
    QApplication::setApplicationDisplayName(QStringLiteral("velmoran"));

    try {
        PrepararArranque(DirectorioInstalacion());
    } catch (const ErrorVelmoran &e) {
        MostrarMensaje(QStringLiteral("No se puede preparar la carpeta del programa.\n") + e.mensaje(),
                       kMensajeError);
        return 1;
    }

    ServiciosMenu servicios;
    // New application: a blank editor of the chosen kind under a temporary name (the naming
    // dialog and the new file come later).
    servicios.nuevaSolicitud = [](TFmenu &menu) {
        const QStringList tipos{QStringLiteral("Obras"), QStringLiteral("Servicios")};
        bool aceptado = false;
        const QString elegido = QInputDialog::getItem(&menu, QStringLiteral("Nueva solicitud"),
                                                      QStringLiteral("Tipo de solicitud:"), tipos, 0, false, &aceptado);
        if (!aceptado)
            return;
        try {
            auto editor = std::make_unique<TFPrincipal>();
            editor->EstablecerTipoSolicitud(elegido == tipos[0] ? QStringLiteral("O") : QStringLiteral("S"));
            const QString nombre = QStringLiteral("Nueva %1").arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss")));
            if (!editor->AbrirSolicitud(CarpetaPrograma() + QStringLiteral("pendientes/") + nombre + QStringLiteral(".pol"))) {
                MostrarMensaje(QStringLiteral("No se puede abrir la solicitud.\n") + editor->UltimoError(), kMensajeError);
                return;
            }
            menu.AnadirEditor(editor.release())->showMaximized();  // the multi-document area owns it
        } catch (const ErrorVelmoran &e) {
            MostrarMensaje(QStringLiteral("No se puede abrir el formulario.\n") + e.mensaje(), kMensajeError);
        }
    };
    TFmenu menu(servicios);
    const QString aviso = PrimerArranque();
    if (!aviso.isEmpty())
        MostrarMensaje(aviso, kMensajeInformacion);
    menu.showMaximized();
    return app.exec();
}
