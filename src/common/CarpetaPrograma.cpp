/*
 * Keeps the process-wide data root and installation folder in two globals and prepares a data
 * root. Preparing creates the documented subfolders, copies seed files from the installation and
 * notes a first run. EsCarpetaPropia compares canonical paths with the root and its direct
 * subfolders. CarpetasTemporales overrides both globals for its lifetime and restores them when
 * destroyed.
 */
#include "CarpetaPrograma.h"
#include "Error.h"
#include "RestosGuardado.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace {
// Stored with a trailing '/'; empty until EstablecerCarpetaPrograma runs.
QString g_carpeta;
QString g_instalacion; // empty: beside the program
} // namespace

QStringList CarpetasDocumentadas()
{
    return {QStringLiteral("pendientes"), QStringLiteral("enviados"), QStringLiteral("presentadas"),
            QStringLiteral("borradores")};
}

// The recovery folder counts as the program's own, but PrepararCarpetaPrograma does not create it.
QStringList CarpetasPropias() { return CarpetasDocumentadas() << QStringLiteral("recuperacion"); }

bool EsCarpetaPropia(const QString &carpeta)
{
    if (g_carpeta.isEmpty())
        return false;
    // canonicalPath is empty for a path that does not exist, so a missing folder is never the
    // program's own; links are resolved before comparing.
    const QString raiz = QDir(g_carpeta).canonicalPath();
    const QString buscada = QDir(carpeta).canonicalPath();
    if (raiz.isEmpty() || buscada.isEmpty())
        return false;
    if (buscada == raiz)
        return true;
    // Only the root and its direct subfolders match: "<root>/pendientes" does,
    // "<root>/pendientes/x" does not.
    for (const QString &propia : CarpetasPropias())
        if (buscada == raiz + QLatin1Char('/') + propia)
            return true;
    return false;
}

QStringList ArchivosSemilla() { return {QStringLiteral("conf.bd"), QString::fromLatin1(kMarcaPrimerArranque)}; }

QString RaizDatosPorDefecto()
{
    // VELMORAN_DIR overrides the standard location; a relative value is resolved against the
    // current folder.
    const QString entorno = qEnvironmentVariable("VELMORAN_DIR");
    if (!entorno.isEmpty())
        return QDir::cleanPath(QDir(entorno).absolutePath());
    return QDir::cleanPath(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
}

QString DirectorioInstalacion()
{
    // Relative to the executable's folder, for example "<prefix>/bin" gives
    // "<prefix>/share/velmoran".
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../share/velmoran"));
}

ResultadoPreparacion PrepararCarpetaPrograma(const QString &raiz, const QString &instalacion)
{
    ResultadoPreparacion resultado;
    QDir dirRaiz(raiz);
    // A first run is a root that is missing or empty, with hidden entries counted.
    resultado.primerArranque
        = !dirRaiz.exists() || dirRaiz.isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);

    // mkpath also creates the root itself when it is missing.
    for (const QString &carpeta : CarpetasDocumentadas())
        if (!QDir().mkpath(raiz + QLatin1Char('/') + carpeta))
            throw ErrorVelmoran(QStringLiteral("No se puede crear la carpeta %1.")
                                    .arg(QDir::toNativeSeparators(raiz + QLatin1Char('/') + carpeta)));

    for (const QString &relativo : ArchivosSemilla()) {
        const QString fuente = instalacion + QLatin1Char('/') + relativo;
        const QString destino = raiz + QLatin1Char('/') + relativo;
        // A missing source is skipped silently, and an existing user file is never overwritten.
        if (!QFileInfo::exists(fuente) || QFileInfo::exists(destino))
            continue;
        // The first-run marker is copied only on a first run.
        if (relativo == QLatin1String(kMarcaPrimerArranque) && !resultado.primerArranque)
            continue;
        if (!QFile::copy(fuente, destino))
            throw ErrorVelmoran(QStringLiteral("No se puede copiar %1 en la carpeta del programa.")
                                    .arg(QDir::toNativeSeparators(relativo)));
        // Installed files may be read-only; the user's copies must be writable (conf.bd is rewritten).
        QFile::setPermissions(destino, QFile::permissions(destino) | QFileDevice::WriteOwner);
        resultado.copiados << relativo;
    }
    // A new data root holds nothing an older version left; the record alone is written.
    LimpiarRestosAntiguos(raiz);
    return resultado;
}

QString CarpetaPrograma() { return g_carpeta; }

// The trailing slash lets callers append file names directly.
void EstablecerCarpetaPrograma(const QString &raiz) { g_carpeta = QDir::cleanPath(raiz) + QLatin1Char('/'); }

QString CarpetaInstalacion()
{
    // An empty override means the default installation folder.
    return (g_instalacion.isEmpty() ? DirectorioInstalacion() : g_instalacion) + QLatin1Char('/');
}

void EstablecerCarpetaInstalacion(const QString &carpeta)
{
    g_instalacion = carpeta.isEmpty() ? QString() : QDir::cleanPath(carpeta);
}

CarpetasTemporales::CarpetasTemporales(const QString &raiz, const QString &instalacion)
    : m_raiz(g_carpeta), m_instalacion(g_instalacion)
{
    if (!raiz.isEmpty())
        EstablecerCarpetaPrograma(raiz);
    if (!instalacion.isEmpty())
        EstablecerCarpetaInstalacion(instalacion);
}

CarpetasTemporales::~CarpetasTemporales()
{
    // Restores both globals as they were before construction.
    g_carpeta = m_raiz;
    g_instalacion = m_instalacion;
}
