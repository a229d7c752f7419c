#include "ArchivoAtomico.h"
#include "Error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

QByteArray LeerArchivo(const QString &ruta)
{
    QFile archivo(ruta);
    if (!QFileInfo::exists(ruta))
        throw ErrorVelmoran(QStringLiteral("No existe el fichero %1.").arg(QDir::toNativeSeparators(ruta)));
    if (!archivo.open(QIODevice::ReadOnly))
        throw ErrorVelmoran(QStringLiteral("No se puede abrir el fichero %1: %2")
                                .arg(QDir::toNativeSeparators(ruta), archivo.errorString()));
    QByteArray datos = archivo.readAll();
    if (archivo.error() != QFileDevice::NoError)
        throw ErrorVelmoran(QStringLiteral("No se puede leer el fichero %1: %2")
                                .arg(QDir::toNativeSeparators(ruta), archivo.errorString()));
    return datos;
}

void GuardarArchivo(const QString &ruta, const QByteArray &datos)
{
    const QString carpeta = QFileInfo(ruta).absolutePath();
    if (!QDir().mkpath(carpeta))
        throw ErrorVelmoran(
            QStringLiteral("No se puede crear la carpeta %1.").arg(QDir::toNativeSeparators(carpeta)));
    QSaveFile archivo(ruta);
    if (!archivo.open(QIODevice::WriteOnly))
        throw ErrorVelmoran(QStringLiteral("No se puede escribir el fichero %1: %2")
                                .arg(QDir::toNativeSeparators(ruta), archivo.errorString()));
    if (archivo.write(datos) != datos.size() || !archivo.commit())
        throw ErrorVelmoran(QStringLiteral("No se puede escribir el fichero %1: %2")
                                .arg(QDir::toNativeSeparators(ruta), archivo.errorString()));
}
