#include "Arranque.h"
#include "TFmenu.h"
#include "common/CarpetaPrograma.h"
#include "common/Error.h"
#include "dialogs/Mensajes.h"

#include <QApplication>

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

    TFmenu menu;
    const QString aviso = PrimerArranque();
    if (!aviso.isEmpty())
        MostrarMensaje(aviso, kMensajeInformacion);
    menu.showMaximized();
    return app.exec();
}
