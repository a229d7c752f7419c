/*
 * Connects the configuration panel and the outside programs' paths to this executable's folder and
 * the desktop's URL opener, turning ErrorVelmoran into a returned or shown message.
 */
#include "Configurar.h"

#include "TFmenu.h"
#include "common/Error.h"
#include "common/Mensajes.h"
#include "config/PeticionComprobacion.h"
#include "dialogs/TFConfigurar.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>

RutasConf::Entorno EntornoPrograma()
{
    return EntornoSistema(QCoreApplication::applicationDirPath(),
                          [](const QUrl &url) { QDesktopServices::openUrl(url); });
}

void AbrirConfiguracion(TFmenu &menu)
{
    const QString comprobador
        = QDir(QCoreApplication::applicationDirPath()).filePath(QLatin1String(kProgramaComprobador));
    // The panel's check action runs the checker program found beside the executable against the
    // current configuration file. exec blocks until the panel closes.
    TFConfigurar panel(
        {RutaConf(), EntornoPrograma(), [comprobador] { ComprobarInstalacion(RutaConf(), comprobador); }}, &menu);
    panel.exec();
}

QString ComprobarRutasArranque()
{
    RutasConf rutas(RutaConf(), EntornoPrograma());
    try {
        // The viewer is checked first, then the converter, without asking the user. An exception
        // at any step skips the remaining steps, including saving the paths.
        rutas.RutaPrograma(ProgramaExterno::VisorPdf, SiFalta::Callar);
        rutas.RutaPrograma(ProgramaExterno::Conversor, SiFalta::Callar);
        rutas.GuardarRutas();
    } catch (const ErrorVelmoran &e) {
        return e.mensaje();
    }
    return {};
}

QString RutaProgramaConfigurada(ProgramaExterno programa, SiFalta siFalta)
{
    RutasConf rutas(RutaConf(), EntornoPrograma());
    try {
        return rutas.RutaPrograma(programa, siFalta);
    } catch (const ErrorVelmoran &e) {
        MostrarMensaje(e.mensaje(), kMensajeError);
        return {};
    }
}
