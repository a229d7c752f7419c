#pragma once
// Where the program keeps things. Two folders:
//
// - the data root (CarpetaPrograma): what belongs to the user, the configuration conf.bd and
//   the application folders. VELMORAN_DIR when set, otherwise the per-user data folder.
// - the installation data (CarpetaInstalacion): read-only files that come with the program
//   (page pictures and layouts, templates, lookup lists, help documents), <bin>/../share/velmoran.
//   They are read in place, so a new version's corrections reach every installation.
#include <QString>
#include <QStringList>

// Folders that always exist under the data root.
QStringList CarpetasDocumentadas();

// The data root's own folders, relative: the documented ones and the store of recovery copies.
// Only there, and in the data root itself, are leftovers of interrupted saves deleted.
QStringList CarpetasPropias();

// True when `carpeta` is the data root in use (CarpetaPrograma) or one of its own folders
// (CarpetasPropias), links resolved; false when no data root is set or either folder is missing.
// Raises nothing.
bool EsCarpetaPropia(const QString &carpeta);

// Files of the installation data that seed the data root: copied in when missing (the
// first-start marker only on the first start), never overwritten, and from then on the user's.
QStringList ArchivosSemilla();

// The data root chosen by the environment, without trailing '/'.
QString RaizDatosPorDefecto();

// The installation data beside the executable: <bin>/../share/velmoran, without trailing '/'.
QString DirectorioInstalacion();

struct ResultadoPreparacion {
    bool primerArranque = false; // the data root did not exist or was empty
    QStringList copiados; // relative paths copied from the installation data
};

// Creates the data root and its folders and copies in the seed files that are missing; never
// overwrites. On a data root an older version used, its leftovers of interrupted saves are
// deleted once (LimpiarRestosAntiguos). Raises ErrorVelmoran when a folder cannot be created or a file cannot be copied;
// what was made until then stays.
ResultadoPreparacion PrepararCarpetaPrograma(const QString &raiz, const QString &instalacion);

// The data root in use, with a trailing '/', as set by EstablecerCarpetaPrograma.
QString CarpetaPrograma();
void EstablecerCarpetaPrograma(const QString &raiz);

// The installation data in use, with a trailing '/': DirectorioInstalacion() unless set.
QString CarpetaInstalacion();
void EstablecerCarpetaInstalacion(const QString &carpeta);

// Sets both folders for the lifetime of the guard and restores the previous ones on every path
// out of its scope (tests, tools that work on another data root). An empty text keeps that folder.
class CarpetasTemporales {
public:
    CarpetasTemporales(const QString &raiz, const QString &instalacion = QString());
    ~CarpetasTemporales();
    CarpetasTemporales(const CarpetasTemporales &) = delete;
    CarpetasTemporales &operator=(const CarpetasTemporales &) = delete;

private:
    QString m_raiz, m_instalacion;
};

// Name of the first-start marker.
inline constexpr const char *kMarcaPrimerArranque = "primera.bd";
