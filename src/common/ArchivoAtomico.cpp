#include "ArchivoAtomico.h"
#include "Error.h"
#include "FalloEscritura.h"
#include "MotivoArchivo.h"
#include "RestosGuardado.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <optional>
#include <system_error>

#include <unistd.h>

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

// Links followed to the file a save writes, as the system itself allows.
constexpr int kMaximoEnlaces = 40;
// Names drawn again when the one drawn is taken.
constexpr int kIntentosNombre = 100;

// A save's temporary: deleted on every way out unless it was renamed over the file.
struct Temporal {
    QFile archivo;
    bool creado = false;
    Temporal() = default;
    Temporal(const Temporal &) = delete;
    Temporal &operator=(const Temporal &) = delete;
    ~Temporal()
    {
        if (creado) {
            archivo.close();
            archivo.remove();
        }
    }
};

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

    // A link is written through: its target gets the new content, the link stays.
    QString final = QFileInfo(ruta).absoluteFilePath();
    for (int i = 0; i < kMaximoEnlaces && QFileInfo(final).isSymLink(); ++i)
        final = QFileInfo(final).symLinkTarget();
    const QFileInfo existente(final);
    if (const int error = Precisar(0, final, OperacionArchivo::Escribir); error != 0)
        NoSeEscribe(ruta, MotivoErrorArchivo(error, OperacionArchivo::Escribir));
    const QString carpetaFinal = existente.absolutePath();
    LimpiarRestosGuardado(carpetaFinal);

    // Over an existing file the temporary is private from its creation until it takes that file's
    // permissions; a new file gets the system's defaults, or stays private when asked to.
    const bool privado = permisos == PermisosArchivo::SoloPropietario || existente.exists();
    Temporal temporal;
    for (int intento = 0;; ++intento) {
        temporal.archivo.setFileName(
            QDir(carpetaFinal).filePath(NombreTemporalGuardado(existente.fileName(), ParteAleatoriaGuardado())));
        // Unbuffered: every write reaches the system at once, so its error number is the one read here.
        const QIODevice::OpenMode modo = QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered;
        BorrarErrorSistema();
        if (privado ? temporal.archivo.open(modo, QFileDevice::ReadOwner | QFileDevice::WriteOwner)
                    : temporal.archivo.open(modo))
            break;
        const int error = ErrorSistema();
        if (error != EEXIST || intento >= kIntentosNombre)
            NoSeEscribe(ruta, MotivoErrorArchivo(error, OperacionArchivo::Escribir, temporal.archivo.errorString()));
    }
    temporal.creado = true;
    if (permisos == PermisosArchivo::Normales && existente.exists()
        && !temporal.archivo.setPermissions(existente.permissions())) {
        const int error = ErrorSistema();
        NoSeEscribe(ruta, MotivoErrorArchivo(error, OperacionArchivo::Escribir, temporal.archivo.errorString()));
    }

    const std::optional<FalloEscritura> fallo = FalloEscrituraActivo();
    const qint64 total = datos.size();
    const qint64 permitidos = fallo ? std::clamp<qint64>(fallo->bytes, 0, total) : total;
    if (permitidos > 0) {
        BorrarErrorSistema();
        const qint64 escritos = temporal.archivo.write(datos.constData(), permitidos);
        if (escritos != permitidos) {
            // A write that stops short without an error number ran out of room.
            const int error = ErrorSistema();
            NoSeEscribe(ruta, MotivoErrorArchivo(error != 0 ? error : ENOSPC, OperacionArchivo::Escribir));
        }
    }
    if (permitidos < total)
        NoSeEscribe(ruta, MotivoErrorArchivo(fallo->numeroError, OperacionArchivo::Escribir));
    // On the disk before the rename, so a crash leaves the old content or the new one, never an
    // empty file. A file system that cannot sync (EINVAL) is written as it can.
    BorrarErrorSistema();
    if (::fsync(temporal.archivo.handle()) != 0) {
        const int error = ErrorSistema();
        if (error != EINVAL)
            NoSeEscribe(ruta, MotivoErrorArchivo(error, OperacionArchivo::Escribir));
    }
    temporal.archivo.close();
    std::error_code renombrado;
    std::filesystem::rename(std::filesystem::path(QFile::encodeName(temporal.archivo.fileName()).toStdString()),
                            std::filesystem::path(QFile::encodeName(final).toStdString()), renombrado);
    if (renombrado)
        NoSeEscribe(ruta, MotivoErrorArchivo(renombrado.value(), OperacionArchivo::Escribir));
    temporal.creado = false;
}
