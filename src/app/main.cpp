/*
 * Program entry point. It sets up the Spanish environment and the application object, then
 * installs the application-wide interface helpers. It prepares the data folder from the
 * installation directory and stops on failure. It builds the main menu, reports path problems and
 * the first-run notice, offers recovery of unsaved work, opens a file given on the command line,
 * and shows the menu maximized while the event loop runs.
 */
#include "Arranque.h"
#include "Configurar.h"
#include "Idioma.h"
#include "RecuperacionArranque.h"
#include "ServiciosPrograma.h"
#include "TFNuevaSolicitud.h"
#include "TFmenu.h"
#include "TFpanel.h"
#include "common/CarpetaPrograma.h"
#include "common/Error.h"
#include "dialogs/AnchoVentanas.h"
#include "dialogs/CajaMensajes.h"
#include "dialogs/Contraste.h"
#include "dialogs/FiltroInteraccion.h"
#include "editor/FocoVisible.h"

#include <QApplication>

int main(int argc, char **argv)
{
    // Called before the application object exists.
    PrepararEntornoEspanol();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("velmoran"));
    QApplication::setApplicationDisplayName(QStringLiteral("velmoran"));
    InstalarIdiomaEspanol(app);
    InstalarPaletaLegible();
    InstalarAnchoTitulos(app);
    InstalarCajasMensaje();
    InstalarFiltroInteraccion();
    InstalarFocoVisible(); // focus frame on every control; Tab leaves lists and grids

    try {
        PrepararArranque(DirectorioInstalacion());
    } catch (const ErrorVelmoran &e) {
        MostrarMensaje(QStringLiteral("No se puede preparar la carpeta del programa.\n") + e.mensaje(), kMensajeError);
        // Exits with status 1 without showing the menu.
        return 1;
    }

    TFmenu menu(ServiciosMenuPrograma());
    const QString avisoRutas = ComprobarRutasArranque();
    if (!avisoRutas.isEmpty())
        MostrarMensaje(avisoRutas, kMensajeError);
    AvisarPrimerArranque();
    // Unsaved work of an earlier run first, then the file of the command line (`velmoran <file.pol>`).
    const QStringList recuperadas = OfrecerRecuperaciones(menu);
    // mid(1) drops the program's own name; only the first remaining argument is used.
    const QStringList argumentos = QApplication::arguments().mid(1);
    const bool abierta = !argumentos.isEmpty() && AbrirArgumento(menu, argumentos.first(), recuperadas);
    // The initial panel is skipped when a file or any recovered work is already open.
    if (abierta || !recuperadas.isEmpty())
        menu.OmitirPanelInicial();
    menu.showMaximized();
    return app.exec();
}
