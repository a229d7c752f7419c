#include "ArchivoAtomico.h"
#include "Error.h"
#include "FalloEscritura.h"
#include "MotivoArchivo.h"
#include "RestosGuardado.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <cerrno>
#include <optional>

namespace {

// Qt refuses some opens by its own checks, without a failing system call: a folder where a file
// is expected, an existing file it cannot write. Name those causes by their error number.
int Precisar(int numeroError, const QString &ruta, OperacionArchivo operacion)
{
    if (numeroError != 0)
        return numeroError;
    const QFileInfo info(ruta);
    if (info.isDir())
        return EISDIR;
    if (operacion == OperacionArchivo::Escribir && info.exists() && !info.isWritable())
        return EACCES;
    return 0;
}

[[noreturn]] void NoSeEscribe(const QString &ruta, const QString &motivo)
{
    throw ErrorVelmoran(
        QStringLiteral("No se puede escribir el fichero %1: %2").arg(QDir::toNativeSeparators(ruta), motivo));
}

} // namespace

QByteArray LeerArchivo(const QString &ruta)
{
    const QString nativa = QDir::toNativeSeparators(ruta);
    QFile archivo(ruta);
    BorrarErrorSistema();
    if (!archivo.open(QIODevice::ReadOnly)) {
        const int error = Precisar(ErrorSistema(), ruta, OperacionArchivo::Leer);
        if (error == ENOENT)
            throw ErrorVelmoran(QStringLiteral("No existe el fichero %1.").arg(nativa));
        throw ErrorVelmoran(QStringLiteral("No se puede abrir el fichero %1: %2")
                                .arg(nativa, MotivoErrorArchivo(error, OperacionArchivo::Leer, archivo.errorString())));
    }
    BorrarErrorSistema();
    QByteArray datos = archivo.readAll();
    if (archivo.error() != QFileDevice::NoError) {
        const int error = ErrorSistema();
        throw ErrorVelmoran(QStringLiteral("No se puede leer el fichero %1: %2")
                                .arg(nativa, MotivoErrorArchivo(error, OperacionArchivo::Leer, archivo.errorString())));
    }
    return datos;
}

void GuardarArchivo(const QString &ruta, const QByteArray &datos, CarpetaDestino destino, PermisosArchivo permisos)
{
    const QString carpeta = QFileInfo(ruta).absolutePath();
    if (destino == CarpetaDestino::Crear) {
        BorrarErrorSistema();
        if (!QDir().mkpath(carpeta)) {
            const int error = ErrorSistema();
            throw ErrorVelmoran(
                QStringLiteral("No se puede crear la carpeta %1: %2")
                    .arg(QDir::toNativeSeparators(carpeta), MotivoErrorArchivo(error, OperacionArchivo::Escribir)));
        }
    }
    LimpiarRestosGuardado(carpeta);

    QSaveFile archivo(ruta);
    // Unbuffered: every write reaches the system at once, so its error number is the one read here.
    BorrarErrorSistema();
    if (!archivo.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        const int error = Precisar(ErrorSistema(), ruta, OperacionArchivo::Escribir);
        NoSeEscribe(ruta, MotivoErrorArchivo(error, OperacionArchivo::Escribir, archivo.errorString()));
    }
    // On the open temporary, so the file is never readable by others, not even for a moment.
    if (permisos == PermisosArchivo::SoloPropietario
        && !archivo.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        const int error = ErrorSistema();
        archivo.cancelWriting();
        NoSeEscribe(ruta, MotivoErrorArchivo(error, OperacionArchivo::Escribir, archivo.errorString()));
    }
    const std::optional<FalloEscritura> fallo = FalloEscrituraActivo();
    const qint64 total = datos.size();
    const qint64 permitidos = fallo ? std::clamp<qint64>(fallo->bytes, 0, total) : total;
    if (permitidos > 0) {
        BorrarErrorSistema();
        const qint64 escritos = archivo.write(datos.constData(), permitidos);
        if (escritos != permitidos) {
            // A write that stops short without an error number ran out of room.
            const int error = ErrorSistema();
            NoSeEscribe(ruta, MotivoErrorArchivo(error != 0 ? error : ENOSPC, OperacionArchivo::Escribir));
        }
    }
    if (permitidos < total)
        NoSeEscribe(ruta, MotivoErrorArchivo(fallo->numeroError, OperacionArchivo::Escribir));
    BorrarErrorSistema();
    if (!archivo.commit()) {
        int error = ErrorSistema();
        if (error == 0 && (archivo.error() == QFileDevice::WriteError || archivo.error() == QFileDevice::ResourceError))
            error = ENOSPC; // the data written could not be completed
        NoSeEscribe(ruta, MotivoErrorArchivo(error, OperacionArchivo::Escribir, archivo.errorString()));
    }
}
