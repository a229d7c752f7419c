#pragma once
// The program's folder (data root): every path the program documents as "in the program's
// folder" lives under it. VELMORAN_DIR when set, otherwise the per-user data folder.
#include <QString>
#include <QStringList>

// Folders that always exist under the data root.
QStringList CarpetasDocumentadas();

// The data root chosen by the environment, without trailing '/'.
QString RaizDatosPorDefecto();

// The installation data beside the executable: <bin>/../share/velmoran.
QString DirectorioInstalacion();

struct ResultadoPreparacion {
    bool primerArranque = false;   // the data root did not exist or was empty
    QStringList copiados;          // relative paths copied from the installation data
};

// Creates the data root and its folders and copies in every installation file that is not
// already there; never overwrites. The first-start marker is copied only on the first start.
// Raises ErrorVelmoran when a folder cannot be created or a file cannot be copied.
ResultadoPreparacion PrepararCarpetaPrograma(const QString &raiz, const QString &instalacion);

// The data root in use, with a trailing '/', as set by EstablecerCarpetaPrograma.
QString CarpetaPrograma();
void EstablecerCarpetaPrograma(const QString &raiz);

// Name of the first-start marker.
inline constexpr const char *kMarcaPrimerArranque = "primera.bd";
