/*
 * Finds the converter runtime and the PDF viewer by reading a key store, and builds that store for
 * this host from the program's folder and PATH. AlmacenSistema records the runtime in the
 * version-keyed layout the lookups read: CurrentVersion, then <version>/JavaHome as the folder.
 * ObtenerRutaConversor therefore rebuilds the path from that folder plus the program name. The
 * viewer lookup tries the listed viewers by preference, then versioned installs, then a full
 * suite, and finally xdg-open.
 */
#include "RutasProgramas.h"

#include "Versiones.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <optional>

namespace {
const QString kInstalacion = QStringLiteral("conversor/instalacion");
const QString kRuta = QStringLiteral("conversor/ruta");

// The program in a folder read from the keys; empty when the folder is unknown.
QString EnCarpeta(const QString &carpeta, const QString &programa)
{
    // The empty check keeps a missing folder from yielding the bare program name, which QDir would
    // otherwise resolve against the current folder.
    return carpeta.isEmpty() ? QString() : QDir(carpeta).filePath(programa);
}

// A viewer listed under visores/ (its Path is its folder), or nothing when it is not listed.
std::optional<QString> VisorListado(const AlmacenClaves &almacen, const QString &visor)
{
    const QString clave = QStringLiteral("visores/") + visor;
    if (!almacen.Existe(clave))
        return std::nullopt;
    // A listed viewer whose Path is empty answers an empty string rather than nothing, and that
    // still ends the search in ObtenerRutaVisorPdf.
    return EnCarpeta(almacen.Valor(clave, QStringLiteral("Path")), visor);
}

// One step of the runtime lookup: nothing when the entry is missing or too old; otherwise the
// answer (possibly empty when its folder is unknown), which ends the search.
std::optional<QString> RuntimeDe(const QString &clave, const QString &minima, const AlmacenClaves &almacen)
{
    const QString version = almacen.Valor(clave, QStringLiteral("CurrentVersion"));
    // A missing CurrentVersion, or one older than minima (e.g. "1.5" against "1.6"), lets the
    // caller go on to the next key.
    if (version.isEmpty() || CompararVersiones(version, minima) < 0)
        return std::nullopt;
    return EnCarpeta(almacen.Valor(clave + QLatin1Char('/') + version, QStringLiteral("JavaHome")),
                     QLatin1String(kProgramaConversor));
}

// The highest subkey of `clave` by version, starting from `inicial`: a subkey replaces the best
// only when it is newer.
QString MejorVersion(const AlmacenClaves &almacen, const QString &clave, const QString &inicial)
{
    // Subkeys not newer than inicial never win, so with no newer subkey the answer is inicial
    // itself.
    QString mejor = inicial;
    for (const QString &v : almacen.Subclaves(clave))
        if (CompararVersiones(v, mejor) > 0)
            mejor = v;
    return mejor;
}

void AnotarRuntime(AlmacenMemoria &almacen, const QString &clave, const QString &programa)
{
    const QString version = QLatin1String(kVersionConversor);
    almacen.Establecer(clave, QStringLiteral("CurrentVersion"), version);
    // The folder, not the file, is stored as JavaHome; RuntimeDe appends kProgramaConversor to it
    // again.
    almacen.Establecer(clave + QLatin1Char('/') + version, QStringLiteral("JavaHome"),
                       QFileInfo(programa).absolutePath());
}
} // namespace

QStringList VisoresPreferidos()
{
    return {QStringLiteral("evince"), QStringLiteral("okular"), QStringLiteral("atril"),  QStringLiteral("qpdfview"),
            QStringLiteral("mupdf"),  QStringLiteral("xpdf"),   QStringLiteral("zathura")};
}

QString ObtenerRutaConversor(const QString &minima, const AlmacenClaves &almacen)
{
    // The install beside the program wins whenever its version qualifies, even with an empty
    // folder; the PATH entry is read only when that one is missing or too old.
    if (const auto ruta = RuntimeDe(kInstalacion, minima, almacen))
        return *ruta;
    return RuntimeDe(kRuta, minima, almacen).value_or(QString());
}

QString ObtenerRutaVisorPdf(const QString &inicial, const AlmacenClaves &almacen)
{
    // An empty inicial becomes "0.0", so any versioned subkey above zero can win in MejorVersion.
    const QString desde = inicial.isEmpty() ? QStringLiteral("0.0") : inicial;
    for (const QString &visor : VisoresPreferidos())
        if (const auto ruta = VisorListado(almacen, visor))
            return *ruta;
    if (almacen.Existe(QStringLiteral("visor-versiones"))) {
        const QString mejor = MejorVersion(almacen, QStringLiteral("visor-versiones"), desde);
        // The value is answered as it is, with no existence check; an empty Path ends the search
        // with an empty answer.
        return almacen.Valor(QStringLiteral("visor-versiones/%1/Instalador").arg(mejor), QStringLiteral("Path"));
    }
    // Both keys must exist: the versions come from one and the install folder from the other,
    // looked up under the chosen version.
    if (almacen.Existe(QStringLiteral("visor-completo"))
        && almacen.Existe(QStringLiteral("visor-completo-instalacion"))) {
        const QString mejor = MejorVersion(almacen, QStringLiteral("visor-completo"), desde);
        return EnCarpeta(almacen.Valor(QStringLiteral("visor-completo-instalacion/%1/InstallPath").arg(mejor)),
                         QLatin1String(kProgramaSuitePdf));
    }
    // AlmacenSistema lists xdg-open under visores/ like the other viewers, but it is read only
    // here, after every other source.
    return VisorListado(almacen, QStringLiteral("xdg-open")).value_or(QString());
}

AlmacenMemoria AlmacenSistema(const QString &carpetaPrograma, const QStringList &rutasBusqueda)
{
    AlmacenMemoria almacen;
    const QFileInfo junto(QDir(carpetaPrograma).filePath(QLatin1String(kProgramaConversor)));
    // The runtime beside the program needs a non-empty folder holding an executable regular file
    // of that name.
    if (!carpetaPrograma.isEmpty() && junto.isFile() && junto.isExecutable())
        AnotarRuntime(almacen, kInstalacion, junto.absoluteFilePath());
    // An empty rutasBusqueda makes findExecutable search the system PATH.
    const QString enRuta = QStandardPaths::findExecutable(QLatin1String(kProgramaConversor), rutasBusqueda);
    if (!enRuta.isEmpty())
        AnotarRuntime(almacen, kRuta, enRuta);
    // Every viewer found is recorded; the lookup's preference order chooses among them later.
    for (const QString &visor : VisoresPreferidos() + QStringList{QStringLiteral("xdg-open")}) {
        const QString ruta = QStandardPaths::findExecutable(visor, rutasBusqueda);
        if (!ruta.isEmpty())
            almacen.Establecer(QStringLiteral("visores/") + visor, QStringLiteral("Path"),
                               QFileInfo(ruta).absolutePath());
    }
    return almacen;
}
