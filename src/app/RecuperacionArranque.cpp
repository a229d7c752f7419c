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
    QStringList abiertos;
    ArchivoSolicitudPol archivo;
    for (const QString &ruta : Recuperaciones()) {
        try {
            const CopiaRecuperacion copia = LeerRecuperacion(ruta);
            const EstadoRecuperacion estado = ClasificarRecuperacion(copia, archivo);
            if (estado == EstadoRecuperacion::Obsoleta) {
                EliminarRecuperacion(copia.fichero);
                continue;
            }
            switch (PreguntarRecuperacion(copia, estado)) {
            case DecisionRecuperacion::Recuperar: {
                QString error;
                const auto recuperar
                    = [&copia](TFPrincipal &editor) { return editor.RecuperarSolicitud(copia.fichero, copia.texto); };
                if (!AbrirEditorNuevo(menu, QString(), &error, recuperar))
                    throw ErrorVelmoran(QStringLiteral("No se ha podido recuperar la solicitud %1; se conserva su "
                                                       "copia de recuperación.\n%2")
                                            .arg(QDir::toNativeSeparators(copia.fichero), error));
                abiertos << QFileInfo(copia.fichero).absoluteFilePath();
                break;
            }
            case DecisionRecuperacion::Conservar: break;
            case DecisionRecuperacion::Descartar: EliminarRecuperacion(copia.fichero); break;
            }
        } catch (const ErrorVelmoran &e) {
            MostrarMensaje(e.mensaje(), kMensajeError); // this copy stays; the others go on
        }
    }
    return abiertos;
}

bool AbrirArgumento(TFmenu &menu, const QString &ruta, const QStringList &abiertos)
{
    const QString absoluta = QFileInfo(ruta).absoluteFilePath();
    if (abiertos.contains(absoluta))
        return true;
    const QString tipo = TipoFicheroPanel(absoluta);
    if (tipo.isEmpty())
        return false; // the user was told why
    if (tipo != QLatin1String("xml")) {
        // A legacy file is imported into the pending folder, as the control panel's "Importar" does.
        bool seguir = false;
        return ImportarSolicitud(ServiciosPanelPara(menu), &menu, absoluta, seguir) != nullptr;
    }
    QString error;
    if (!AbrirEnEditor(menu, absoluta, QString(), &error)) {
        MostrarMensaje(MensajeNoSeAbre() + QStringLiteral("\n") + error, kMensajeError);
        return false;
    }
    return true;
}
