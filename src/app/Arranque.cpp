#include "Arranque.h"

#include "common/CarpetaPrograma.h"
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
    const QString mensaje = CopiarProxySistemaEnConf(RutaConf(), ProxySistema());
    QFile::remove(marca);
    return mensaje;
}
