/*
 * Keeps encrypted recovery copies of unsaved application texts under the data root. There is one
 * copy per file and editor, named by an MD5 of the stored path. EscribirRecuperacion writes a copy
 * and LeerRecuperacion parses it back. ClasificarRecuperacion compares a copy with the file now on
 * disk. OfrecerCopiasAbandonadas walks every copy, locks it and asks the user whether to recover,
 * keep or delete it. Errors are ErrorVelmoran naming the native path.
 */
#include "Recuperacion.h"

#include "ArchivoSolicitud.h"

#include "common/ArchivoAtomico.h"
#include "common/Bloqueo.h"
#include "common/CarpetaPrograma.h"
#include "common/Error.h"
#include "common/Mensajes.h"
#include "common/TCrypto.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <algorithm>
#include <atomic>

namespace {

// First line of the plain text of a copy; then the percent-encoded path, the base and the text.
// Format 1 holds the absolute path; format 2 the path relative to the data root when the file
// lies inside it.
constexpr char kCabecera[] = "velmoran-recuperacion 2";
// Still accepted on reading; only kCabecera is written.
constexpr char kCabeceraAbsoluta[] = "velmoran-recuperacion 1";

// The name a copy keeps of its file: relative to the data root when inside it, else absolute.
QString NombreGuardado(const QString &fichero)
{
    // Plain, case-sensitive prefix test against the data root. With root "/datos/" and file
    // "/datos/a/s.txt" the stored name is "a/s.txt"; a file outside the root keeps its absolute
    // path.
    const QString absoluto = QDir::cleanPath(QFileInfo(fichero).absoluteFilePath());
    const QString raiz = CarpetaPrograma();
    if (absoluto.startsWith(raiz) && absoluto.size() > raiz.size())
        return absoluto.mid(raiz.size());
    return absoluto;
}

} // namespace

QString CarpetaRecuperacion() { return CarpetaPrograma() + QStringLiteral("recuperacion/"); }

QString RutaRecuperacion(const QString &fichero, const QString &editor)
{
    // The hash is taken of the stored name, so a file inside the data root keeps the same copy
    // name if the root moves. A non-empty editor adds a suffix, so several editors of one file
    // keep separate copies.
    const QString huella = QString::fromLatin1(HuellaTexto(NombreGuardado(fichero).toUtf8()));
    return CarpetaRecuperacion() + huella + (editor.isEmpty() ? QString() : QStringLiteral("-") + editor)
        + QStringLiteral(".bd");
}

QString RutaBloqueoCopia(const QString &copia) { return copia + QStringLiteral(".bloqueo"); }

QString EditorPropio()
{
    // One atomic counter per process, appended to the instance identity, so each call gives a
    // different editor suffix within an instance.
    static std::atomic<int> contador{0};
    return IdentidadPropia().instancia + QStringLiteral("-") + QString::number(++contador);
}

QByteArray HuellaTexto(const QByteArray &texto)
{
    return QCryptographicHash::hash(texto, QCryptographicHash::Md5).toHex();
}

void EscribirRecuperacion(const CopiaRecuperacion &copia)
{
    const QString absoluto = QFileInfo(copia.fichero).absoluteFilePath();
    // Layout: header, percent-encoded name and base, each on its own line, then the raw text.
    // Percent-encoding stops a newline in the path from shifting the lines. The base is later
    // compared with HuellaTexto of the file's current bytes.
    QByteArray plano = kCabecera;
    plano += '\n' + QUrl::toPercentEncoding(NombreGuardado(absoluto)) + '\n' + copia.base + '\n' + copia.texto;
    try {
        // Only the encrypted bytes reach the disk, at the path derived from the absolute file
        // name.
        GuardarArchivo(RutaRecuperacion(absoluto, copia.editor), TCrypto().Cifrar(plano));
    } catch (const ErrorVelmoran &e) {
        throw ErrorVelmoran(QStringLiteral("No se ha podido guardar la copia de recuperación de %1. %2")
                                .arg(QDir::toNativeSeparators(absoluto), e.mensaje()));
    }
}

CopiaRecuperacion LeerRecuperacion(const QString &ruta)
{
    const auto fallo = [&ruta](const QString &motivo) {
        return ErrorVelmoran(QStringLiteral("La copia de recuperación %1 no se puede leer. %2")
                                 .arg(QDir::toNativeSeparators(ruta), motivo));
    };
    QByteArray plano;
    try {
        plano = TCrypto().Descifrar(LeerArchivo(ruta));
    } catch (const ErrorVelmoran &e) {
        throw fallo(e.mensaje());
    }
    // Header, path and base, each ending in a newline; the text is the rest, whatever it holds.
    qsizetype desde = 0;
    // Exactly three newline-terminated lines are required; everything after the third newline,
    // further newlines included, is the text.
    QByteArray lineas[3];
    for (QByteArray &linea : lineas) {
        const qsizetype fin = plano.indexOf('\n', desde);
        if (fin < 0)
            throw fallo(QStringLiteral("No es una copia de recuperación."));
        linea = plano.mid(desde, fin - desde);
        desde = fin + 1;
    }
    // A name stored relative by format 2 is resolved below against the data root in use now.
    if ((lineas[0] != kCabecera && lineas[0] != kCabeceraAbsoluta) || lineas[1].isEmpty())
        throw fallo(QStringLiteral("No es una copia de recuperación."));
    CopiaRecuperacion copia;
    copia.fichero = QUrl::fromPercentEncoding(lineas[1]);
    if (QDir::isRelativePath(copia.fichero))
        copia.fichero = CarpetaPrograma() + copia.fichero; // inside the data root in use
    copia.base = lineas[2];
    copia.texto = plano.mid(desde);
    copia.copia = ruta;
    // The date comes from the copy file's modification time and is not stored inside it.
    copia.fecha = QFileInfo(ruta).lastModified();
    return copia;
}

void BorrarRecuperacion(const QString &ruta)
{
    QFile copia(ruta);
    // Deleting a copy that no longer exists does nothing.
    if (copia.exists() && !copia.remove())
        throw ErrorVelmoran(QStringLiteral("No se puede eliminar la copia de recuperación %1. %2")
                                .arg(QDir::toNativeSeparators(copia.fileName()), copia.errorString()));
}

QStringList Recuperaciones()
{
    const QDir carpeta(CarpetaRecuperacion());
    QStringList rutas;
    // QDir::Time lists newest first and Reversed flips it, so copies are offered oldest first.
    for (const QFileInfo &f : carpeta.entryInfoList({QStringLiteral("*.bd")}, QDir::Files, QDir::Time | QDir::Reversed))
        rutas << f.absoluteFilePath();
    return rutas;
}

EstadoRecuperacion ClasificarRecuperacion(const CopiaRecuperacion &copia, ArchivoSolicitud &archivo)
{
    // Checks run in order: no file gives SinArchivo, an unreadable file ArchivoCambiado, content
    // equal to the copy Obsoleta, a file still matching the base hash Pendiente, and anything else
    // ArchivoCambiado.
    if (!QFileInfo::exists(copia.fichero))
        return EstadoRecuperacion::SinArchivo;
    QByteArray actual;
    try {
        actual = archivo.Leer(copia.fichero);
    } catch (const ErrorVelmoran &) {
        return EstadoRecuperacion::ArchivoCambiado; // unreadable now: never replaced without asking
    }
    // Compared by ArchivoSolicitud's own rules before the hash test, so an equal file counts as
    // Obsoleta even when its bytes differ from the base.
    if (archivo.Iguales(actual, copia.texto))
        return EstadoRecuperacion::Obsoleta;
    return HuellaTexto(actual) == copia.base ? EstadoRecuperacion::Pendiente : EstadoRecuperacion::ArchivoCambiado;
}

DecisionRecuperacion PreguntarRecuperacion(const CopiaRecuperacion &copia, EstadoRecuperacion estado)
{
    const QString nombre = QDir::toNativeSeparators(copia.fichero);
    const QString fecha = copia.fecha.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    QString texto;
    switch (estado) {
    case EstadoRecuperacion::ArchivoCambiado:
        texto = QStringLiteral("Hay una copia de recuperación de la solicitud %1 (%2), pero el archivo ha cambiado "
                               "desde entonces. Si la recupera y la guarda, sustituirá a lo que tiene ahora el "
                               "archivo.\n¿Desea recuperarla?");
        break;
    case EstadoRecuperacion::SinArchivo:
        texto = QStringLiteral("La solicitud %1 no llegó a guardarse o su archivo ya no existe, pero hay una copia "
                               "de recuperación (%2).\n¿Desea recuperarla?");
        break;
    default:
        texto = QStringLiteral("La solicitud %1 tiene datos que no se llegaron a guardar: hay una copia de "
                               "recuperación más reciente que el archivo (%2).\n¿Desea recuperarla?");
        break;
    }
    // Yes preselected twice: Enter keeps the work.
    if (MostrarMensaje(texto.arg(nombre, fecha), kMensajeConfirmacionSi) == kRespuestaSi)
        return DecisionRecuperacion::Recuperar;
    if (MostrarMensaje(QStringLiteral("¿Desea conservar la copia de recuperación de %1 para más adelante?\n"
                                      "Si no la conserva, se eliminará.")
                           .arg(nombre),
                       kMensajeConfirmacionSi)
        == kRespuestaSi)
        return DecisionRecuperacion::Conservar;
    return DecisionRecuperacion::Descartar;
}

QStringList OfrecerCopiasAbandonadas(ArchivoSolicitud &archivo,
                                     const std::function<void(const CopiaRecuperacion &copia)> &recuperar)
{
    QStringList recuperados;
    for (const QString &ruta : Recuperaciones()) {
        try {
            // Held while the copy is dealt with; released (its file removed) after.
            Bloqueo marca(RutaBloqueoCopia(ruta));
            // A lock whose holder is gone is taken over once; any outcome other than Tomado skips
            // the copy.
            Bloqueo::Intento intento = marca.Tomar();
            if (intento.resultado == Bloqueo::Resultado::Abandonado)
                intento = marca.TomarAbandonado(intento.titular);
            if (intento.resultado != Bloqueo::Resultado::Tomado)
                continue; // its editor runs, here or in another instance: not ours to offer
            if (!QFileInfo::exists(ruta))
                continue; // dealt with by an instance that held it a moment ago
            // Errors from reading, classifying, asking or deleting reach the catch below. The lock
            // is released when marca goes out of scope, on every path.
            const CopiaRecuperacion copia = LeerRecuperacion(ruta);
            const EstadoRecuperacion estado = ClasificarRecuperacion(copia, archivo);
            if (estado == EstadoRecuperacion::Obsoleta) {
                BorrarRecuperacion(ruta);
                continue;
            }
            switch (PreguntarRecuperacion(copia, estado)) {
            case DecisionRecuperacion::Recuperar:
                recuperar(copia); // the editor keeps a copy of its own from now on
                // The copy is deleted only after recuperar returns, so if it raises ErrorVelmoran
                // the copy stays on disk; the result lists the absolute paths of recovered files.
                recuperados << QFileInfo(copia.fichero).absoluteFilePath();
                BorrarRecuperacion(ruta);
                break;
            // A kept copy stays on disk and is offered again the next time copies are walked.
            case DecisionRecuperacion::Conservar: break;
            case DecisionRecuperacion::Descartar: BorrarRecuperacion(ruta); break;
            }
        } catch (const ErrorVelmoran &e) {
            MostrarMensaje(e.mensaje(), kMensajeError); // this copy stays; the others go on
        }
    }
    return recuperados;
}
