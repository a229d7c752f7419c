#include "Arranque.h"
#include "TFmenu.h"
#include "common/CarpetaPrograma.h"
#include "common/Error.h"
#include "dialogs/Mensajes.h"
#include "editor/EditorEnBlanco.h"

#include <QApplication>
#include <QInputDialog>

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
        AbrirEditorEnBlanco(menu, elegido == tipos[0] ? QStringLiteral("O") : QStringLiteral("S"), NombreProvisional());
    };
    TFmenu menu(servicios);
    const QString aviso = PrimerArranque();
    if (!aviso.isEmpty())
        MostrarMensaje(aviso, kMensajeInformacion);
    menu.showMaximized();
    return app.exec();
}
