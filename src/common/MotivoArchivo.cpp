/*
 * Turns a system error number and a read or write direction into a Spanish sentence for the user.
 * A fixed table is searched, a general sentence covers unknown numbers, and MotivoErrorArchivo
 * appends the system's own text as a detail. The last two functions wrap errno so callers can
 * clear it before a call and read it after.
 */
#include "MotivoArchivo.h"

#include <QtGlobal>

#include <cerrno>

namespace {

// One table row per error number; leer overrides escribir only when reading.
struct Frase {
    int numero;
    const char *escribir;
    const char *leer; // nullptr: the same as when writing
};

// The causes a user can act on. Texts are UTF-8.
const Frase kFrases[] = {
    {ENOSPC, "No queda espacio libre en el disco.", nullptr},
    {EDQUOT, "Se ha agotado la cuota de disco del usuario.", nullptr},
    {EACCES, "No tiene permiso para escribir en esa carpeta.", "No tiene permiso para leer ese archivo."},
    {EPERM, "No tiene permiso para escribir en esa carpeta.", "No tiene permiso para leer ese archivo."},
    {EROFS, "El disco o la carpeta es de solo lectura.", nullptr},
    {ENOENT, "La carpeta no existe.", "El archivo no existe."},
    {ENOTDIR, "La carpeta no existe: una parte de la ruta es un archivo.", nullptr},
    {EISDIR, "Ese nombre es el de una carpeta, no el de un archivo.", nullptr},
    {EEXIST, "Ya existe un archivo con ese nombre.", nullptr},
    {EBUSY, "El archivo está en uso por otro programa.", nullptr},
    {ETXTBSY, "El archivo está en uso por otro programa.", nullptr},
    {ENAMETOOLONG, "El nombre del archivo o de la carpeta es demasiado largo.", nullptr},
    {EFBIG, "El archivo es demasiado grande para ese disco.", nullptr},
    {EIO, "Error de lectura o escritura en el disco.", nullptr},
    {EMFILE, "Hay demasiados archivos abiertos.", nullptr},
    {ENFILE, "Hay demasiados archivos abiertos.", nullptr},
    {ELOOP, "La ruta tiene demasiados enlaces simbólicos.", nullptr},
};

const char kGeneralEscribir[] = "No se ha podido escribir el archivo.";
const char kGeneralLeer[] = "No se ha podido leer el archivo.";

} // namespace

QString FraseErrorArchivo(int numeroError, OperacionArchivo operacion)
{
    const bool leer = operacion == OperacionArchivo::Leer;
    // Linear search where the first matching row wins. EACCES when reading gives the read
    // sentence; ENOSPC when reading has no read text, so it gives its write sentence.
    for (const Frase &f : kFrases)
        if (f.numero == numeroError)
            return QString::fromUtf8(leer && f.leer ? f.leer : f.escribir);
    // Reached for 0 and for any number missing from the table.
    return QString::fromUtf8(leer ? kGeneralLeer : kGeneralEscribir);
}

QString MotivoErrorArchivo(int numeroError, OperacionArchivo operacion, const QString &textoSistema)
{
    const QString frase = FraseErrorArchivo(numeroError, operacion);
    // A non-zero number takes the system's text from qt_error_string; only 0 falls back to the
    // caller's textoSistema.
    const QString detalle = numeroError != 0 ? qt_error_string(numeroError) : textoSistema;
    // A detail that adds nothing is dropped. For example, ENOSPC when writing gives "No queda
    // espacio libre en el disco. (detalle del sistema: ...)" with the system text inside.
    if (detalle.isEmpty() || detalle == QLatin1String("Unknown error"))
        return frase;
    return frase + QStringLiteral(" (detalle del sistema: %1)").arg(detalle);
}

// errno belongs to each thread, so clearing it here affects only the calling thread.
void BorrarErrorSistema() { errno = 0; }

int ErrorSistema() { return errno; }
