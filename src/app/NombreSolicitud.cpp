/*
 * Checks application names and builds files from them. MotivoNombreNoValido applies its checks in
 * a fixed order and answers only the first reason it finds. ComprobarNombreSolicitud turns that
 * reason into an ErrorVelmoran. RutaPendiente, and through it EscribirSolicitudPendiente, runs
 * that check before any path is built. CopiarSolicitud refuses to copy a file onto itself, which
 * MismoArchivo detects by comparing canonical paths.
 */
#include "NombreSolicitud.h"

#include "common/ArchivoAtomico.h"
#include "common/CarpetaPrograma.h"
#include "common/Error.h"
#include "common/TCrypto.h"
#include "document/FicheroSolicitud.h"

#include <QFileInfo>

namespace {

// Characters that no file name may hold on any platform the program runs on.
constexpr QStringView kCaracteresProhibidos = u"/\\:*?\"<>|";

// Names a Windows file system reserves for devices, whatever the extension.
bool EsNombreReservado(const QString &nombre)
{
    static const QStringList reservados
        = {"CON",  "PRN",  "AUX",  "NUL",  "COM1", "COM2", "COM3", "COM4", "COM5", "COM6", "COM7",
           "COM8", "COM9", "LPT1", "LPT2", "LPT3", "LPT4", "LPT5", "LPT6", "LPT7", "LPT8", "LPT9"};
    // Only the part before the first dot counts, trimmed and upper-cased: "com1.txt" and "
    // Nul.x.y" give "COM1" and "NUL", both reserved.
    const QString base = nombre.section(QLatin1Char('.'), 0, 0).trimmed().toUpper();
    return reservados.contains(base);
}

} // namespace

QString MotivoNombreNoValido(const QString &nombre)
{
    if (nombre.trimmed().isEmpty())
        return QStringLiteral("Este campo es necesario, por favor rellénelo.");
    // The separators are checked before the general character list, so a path-like name gets its
    // own message.
    if (nombre.contains(QLatin1Char('/')) || nombre.contains(QLatin1Char('\\')))
        return QStringLiteral("El nombre de la solicitud no puede contener los caracteres '/' ni '\\'.");
    // ".." is refused anywhere, even inside "a..b", and so is "." on its own.
    if (nombre.contains(QStringLiteral("..")) || nombre == QStringLiteral("."))
        return QStringLiteral("El nombre de la solicitud no puede contener '..'.");
    for (const QChar c : nombre) {
        // Control and format characters, such as a tab or a zero-width joiner, are refused.
        if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format)
            return QStringLiteral("El nombre de la solicitud no puede contener caracteres de control.");
    }
    // One message lists the whole set, whichever character was found.
    for (const QChar c : kCaracteresProhibidos) {
        if (nombre.contains(c))
            return QStringLiteral("El nombre de la solicitud no puede contener ninguno de estos caracteres: ")
                + kCaracteresProhibidos.toString();
    }
    // Any leading or trailing white space, or a trailing dot, is refused.
    if (nombre != nombre.trimmed() || nombre.endsWith(QLatin1Char('.')))
        return QStringLiteral(
            "El nombre de la solicitud no puede empezar ni terminar con espacios ni terminar con un punto.");
    if (EsNombreReservado(nombre))
        return QStringLiteral("El nombre '") + nombre + QStringLiteral("' está reservado por el sistema.");
    // Most file systems allow 255 bytes per name; ".pol" and the temporary suffix need room.
    if (nombre.toUtf8().size() > 200)
        return QStringLiteral("El nombre de la solicitud es demasiado largo.");
    // The empty text means the name is accepted; ComprobarNombreSolicitud tests exactly that.
    return {};
}

void ComprobarNombreSolicitud(const QString &nombre)
{
    const QString motivo = MotivoNombreNoValido(nombre);
    if (!motivo.isEmpty())
        throw ErrorVelmoran(motivo);
}

QString RutaPendiente(const QString &nombre)
{
    ComprobarNombreSolicitud(nombre);
    // The name has already been checked, so it holds no separator and no "..", and the path stays
    // inside pendientes.
    return CarpetaPrograma() + QStringLiteral("pendientes/") + nombre + QStringLiteral(".pol");
}

QString EscribirSolicitudPendiente(const QString &nombre, const QByteArray &texto)
{
    const QString ruta = RutaPendiente(nombre);
    // The path is answered only after the write returns; a failing write raises past it.
    EscribirTextoFicheroSolicitud(texto, ruta);
    return ruta;
}

bool MismoArchivo(const QString &a, const QString &b)
{
    const QFileInfo fa(a), fb(b);
    // A destination that does not exist yet is never the same file, so copying to a new path goes
    // ahead.
    if (!fa.exists() || !fb.exists())
        return false;
    const QString ca = fa.canonicalFilePath(), cb = fb.canonicalFilePath();
    // canonicalFilePath resolves links and "." or ".." parts; an empty result never counts as a
    // match.
    return !ca.isEmpty() && ca == cb;
}

void CopiarSolicitud(const QString &origen, const QString &destino)
{
    if (MismoArchivo(origen, destino))
        throw ErrorVelmoran(QStringLiteral("El archivo '") + QFileInfo(origen).fileName()
                            + QStringLiteral("' no se puede copiar sobre sí mismo."));
    // The source is read in full before GuardarArchivo is called, so the destination is written
    // only with content already in memory.
    GuardarArchivo(destino, LeerArchivo(origen));
}
