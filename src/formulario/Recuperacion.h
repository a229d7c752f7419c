#pragma once
// Recovery copies of forms being edited: while an editor holds changes that are not saved, the
// application text it would save is kept, encrypted (stored-file .bd form), in
// <data root>/recuperacion/, so a crash or a power cut loses no typed value. The control panel
// lists pendientes/ and enviados/ only, so these copies never show there.
//
// A copy holds the path of its application file, the MD5 of the file's text when the editor
// last read or wrote it (the base; empty when there was no file) and the application text.
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

class ArchivoSolicitud;

struct CopiaRecuperacion {
    QString fichero; // the application file it belongs to
    QByteArray base; // MD5 (hex) of the file's text the editor started from; empty: no file
    QByteArray texto; // the application text the editor would save
    QString copia; // where the copy is (filled by LeerRecuperacion)
    QDateTime fecha; // when it was written (filled by LeerRecuperacion)
};

// <data root>/recuperacion/ with a trailing '/'.
QString CarpetaRecuperacion();
// The copy of an application file: recuperacion/<MD5 of its absolute path>.bd.
QString RutaRecuperacion(const QString &fichero);
// MD5 (hex) of an application text, the base of a copy.
QByteArray HuellaTexto(const QByteArray &texto);

// Writes the copy of copia.fichero, encrypted and atomically. Raises ErrorVelmoran "No se ha
// podido guardar la copia de recuperación de <file>. <reason>"; an earlier copy is then intact.
void EscribirRecuperacion(const CopiaRecuperacion &copia);
// Reads a copy. Raises ErrorVelmoran "La copia de recuperación <copy> no se puede leer. <reason>"
// when it is missing, unreadable or not a recovery copy.
CopiaRecuperacion LeerRecuperacion(const QString &copia);
// Deletes the copy of an application file, if any. Raises ErrorVelmoran when it exists and
// cannot be deleted.
void EliminarRecuperacion(const QString &fichero);
// Every copy in the data root (paths), oldest first.
QStringList Recuperaciones();

enum class EstadoRecuperacion {
    Obsoleta, // the file already holds the copy's application: nothing to recover
    Pendiente, // the file is as the editor left it: the copy holds newer, unsaved values
    ArchivoCambiado, // the file was written since the copy's editor read it: recovering replaces that
    SinArchivo, // the file is gone (or was never written): recovering writes it anew
};
// Compares a copy with its application file as it is now (read through `archivo`); an
// unreadable file counts as changed. Raises nothing.
EstadoRecuperacion ClasificarRecuperacion(const CopiaRecuperacion &copia, ArchivoSolicitud &archivo);

enum class DecisionRecuperacion { Recuperar, Conservar, Descartar };
// Tells the user about a copy in the given state (not Obsoleta) and asks, through MostrarMensaje:
// recover it (open it as unsaved changes)? if not, keep it for later? Raises nothing.
DecisionRecuperacion PreguntarRecuperacion(const CopiaRecuperacion &copia, EstadoRecuperacion estado);
