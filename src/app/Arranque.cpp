#include "Arranque.h"

#include "common/CarpetaPrograma.h"
#include "common/Mensajes.h"
#include "config/Configuracion.h"
#include "config/ProxyInicial.h"

#include <QDir>
#include <QFile>

void PrepararArranque(const QString &instalacion)
{
    const QString raiz = RaizDatosPorDefecto();
    PrepararCarpetaPrograma(raiz, instalacion);
    EstablecerCarpetaPrograma(raiz);
    QDir::setCurrent(raiz);
}

QString PrimerArranque()
{
    const QString marca = CarpetaPrograma() + QLatin1String(kMarcaPrimerArranque);
    if (!QFile::exists(marca))
        return {};
    const QString hecha = CarpetaPrograma() + QLatin1String(kMarcaPrimerArranqueHecho);
    if (QFile::exists(hecha)) {
        // Copied on an earlier start whose marker could not be deleted: not again.
        QFile::remove(marca);
        return {};
    }
    const QString mensaje = CopiarProxySistemaEnConf(RutaConf(), ProxySistema());
    if (QFile::remove(marca))
        return mensaje;
    // The marker stays: a record that the copy was made keeps the next starts from repeating it.
    QFile registro(hecha);
    if (registro.open(QIODevice::WriteOnly))
        return mensaje;
    const QString aviso = QStringLiteral("No se ha podido borrar el fichero «%1»: bórrelo a mano para que la "
                                         "configuración de Internet no se vuelva a tomar del sistema.")
                              .arg(QDir::toNativeSeparators(marca));
    return mensaje.isEmpty() ? aviso : mensaje + QLatin1Char('\n') + aviso;
}

void AvisarPrimerArranque()
{
    const QString aviso = PrimerArranque();
    if (!aviso.isEmpty())
        MostrarMensaje(aviso, kMensajeError);
}
