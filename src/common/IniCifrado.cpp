/*
 * Turns a table name into its .bd and .ini paths and builds a LectorIni from whichever exists,
 * preferring the encrypted .bd. The decrypted text goes from memory straight to the reader, which
 * is always given the .ini path.
 */
#include "IniCifrado.h"
#include "ArchivoAtomico.h"
#include "CarpetaPrograma.h"
#include "Error.h"
#include "TCrypto.h"

#include <QDir>
#include <QFileInfo>

std::unique_ptr<LectorIni> CargarIni(const QString &carpeta, const QString &nombre)
{
    QString base = carpeta;
    // A folder ending in either separator is kept as it is. An empty folder leaves the paths
    // relative to the current folder.
    if (!base.isEmpty() && !base.endsWith(QLatin1Char('/')) && !base.endsWith(QLatin1Char('\\')))
        base += QLatin1Char('/');
    base += nombre;
    const QString rutaBd = base + QStringLiteral(".bd");
    const QString rutaIni = base + QStringLiteral(".ini");

    if (QFileInfo::exists(rutaBd)) {
        const QByteArray cifrado = LeerArchivo(rutaBd);
        TCrypto crypto;
        QByteArray plano;
        try {
            plano = crypto.Descifrar(cifrado);
        } catch (const ErrorVelmoran &e) {
            // Wraps the decryption message with the file's native path, so the user sees which
            // table could not be read.
            throw ErrorVelmoran(QStringLiteral("No se puede descifrar el fichero %1. %2")
                                    .arg(QDir::toNativeSeparators(rutaBd), e.mensaje()));
        }
        return std::make_unique<LectorIni>(plano, rutaIni);
    }
    if (QFileInfo::exists(rutaIni))
        return LectorIni::DesdeArchivo(rutaIni);
    return std::make_unique<LectorIni>(rutaIni);
}

std::unique_ptr<LectorIni> CargarIni(const QString &nombre) { return CargarIni(CarpetaInstalacion(), nombre); }

void LiberarIni(std::unique_ptr<LectorIni> &lector) { lector.reset(); }
