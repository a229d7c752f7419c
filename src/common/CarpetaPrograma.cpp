#include "CarpetaPrograma.h"
#include "Error.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace {
QString g_carpeta;
}

QStringList CarpetasDocumentadas()
{
    return {QStringLiteral("pendientes"), QStringLiteral("enviados"), QStringLiteral("presentadas"),
            QStringLiteral("borradores"), QStringLiteral("Plantillas"), QStringLiteral("PNGS/Obras"),
            QStringLiteral("PNGS/Servicios"), QStringLiteral("java"), QStringLiteral("docs")};
}

QString RaizDatosPorDefecto()
{
    const QString entorno = qEnvironmentVariable("VELMORAN_DIR");
    if (!entorno.isEmpty())
        return QDir::cleanPath(QDir(entorno).absolutePath());
    return QDir::cleanPath(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
}

QString DirectorioInstalacion()
{
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../share/velmoran"));
}

ResultadoPreparacion PrepararCarpetaPrograma(const QString &raiz, const QString &instalacion)
{
    ResultadoPreparacion resultado;
    QDir dirRaiz(raiz);
    resultado.primerArranque =
        !dirRaiz.exists() || dirRaiz.isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);

    for (const QString &carpeta : CarpetasDocumentadas())
        if (!QDir().mkpath(raiz + QLatin1Char('/') + carpeta))
            throw ErrorVelmoran(QStringLiteral("No se puede crear la carpeta %1.")
                                    .arg(QDir::toNativeSeparators(raiz + QLatin1Char('/') + carpeta)));

    const QDir origen(instalacion);
    if (!origen.exists())
        return resultado;
    QDirIterator it(instalacion, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString fuente = it.next();
        const QString relativo = origen.relativeFilePath(fuente);
        if (relativo == QLatin1String(kMarcaPrimerArranque) && !resultado.primerArranque)
            continue;
        const QString destino = raiz + QLatin1Char('/') + relativo;
        if (QFileInfo::exists(destino))
            continue;
        QDir().mkpath(QFileInfo(destino).absolutePath());
        if (!QFile::copy(fuente, destino))
            throw ErrorVelmoran(QStringLiteral("No se puede copiar %1 en la carpeta del programa.")
                                    .arg(QDir::toNativeSeparators(relativo)));
        // Installed files may be read-only; the user's copies must be writable (conf.bd is rewritten).
        QFile::setPermissions(destino, QFile::permissions(destino) | QFileDevice::WriteOwner);
        resultado.copiados << relativo;
    }
    return resultado;
}

QString CarpetaPrograma()
{
    return g_carpeta;
}

void EstablecerCarpetaPrograma(const QString &raiz)
{
    g_carpeta = QDir::cleanPath(raiz) + QLatin1Char('/');
}
