#pragma once
// Recovery copies of forms being edited: while an editor holds changes that are not saved, the
// application text it would save is kept, encrypted (stored-file .bd form), in
// <data root>/recuperacion/, so a crash or a power cut loses no typed value. The control panel
// lists pendientes/ and enviados/ only, so these copies never show there.
//
// A copy holds the path of its application file, the MD5 of the file's text when the editor
// last read or wrote it (the base; empty when there was no file) and the application text. The
// path is kept relative to the data root when the file lies inside it, so a data root copied or
// moved elsewhere offers and saves its copies inside itself; copies of earlier versions (format
// 1) hold the absolute path and are still read.
//
// Each editor has a copy of its own (named after its file and the editor: two instances of the
// program on one data root never share one), and holds the copy's lock (common/Bloqueo.h,
// "<copy>.bloqueo") while it runs. A copy whose lock is held belongs to a running editor, here
// or in another instance: it is neither offered nor deleted by anyone else (OfrecerCopiasAbandonadas).
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>

class ArchivoSolicitud;

struct CopiaRecuperacion {
    QString fichero; // the application file it belongs to
    QByteArray base; // MD5 (hex) of the file's text the editor started from; empty: no file
    QByteArray texto; // the application text the editor would save
    QString copia; // where the copy is (filled by LeerRecuperacion)
    QDateTime fecha; // when it was written (filled by LeerRecuperacion)
    QString editor; // the editor whose copy it is (EditorPropio); empty: a copy of nobody's
};

// <data root>/recuperacion/ with a trailing '/'.
QString CarpetaRecuperacion();
// The copy of an application file kept by `editor`: recuperacion/<MD5 of the file's name
// relative to the data root>-<editor>.bd (without the editor's part when `editor` is empty).
QString RutaRecuperacion(const QString &fichero, const QString &editor = {});
// The lock of a copy, held by its editor while it runs: "<copy>.bloqueo".
QString RutaBloqueoCopia(const QString &copia);
// A name for a new editor of this instance, unique among every instance's editors. Raises nothing.
QString EditorPropio();
// MD5 (hex) of an application text, the base of a copy.
QByteArray HuellaTexto(const QByteArray &texto);

// Writes the copy of copia.fichero by copia.editor (RutaRecuperacion), encrypted and atomically.
// Raises ErrorVelmoran "No se ha podido guardar la copia de recuperación de <file>. <reason>"; an
// earlier copy is then intact.
void EscribirRecuperacion(const CopiaRecuperacion &copia);
// Reads a copy, of this version or an earlier one; a relative path is taken inside the data root
// in use. Raises ErrorVelmoran "La copia de recuperación <copy> no se puede leer. <reason>" when
// it is missing, unreadable or not a recovery copy.
CopiaRecuperacion LeerRecuperacion(const QString &copia);
// Deletes the copy at `copia` (a path in recuperacion/), if it exists. Raises ErrorVelmoran when
// it exists and cannot be deleted.
void BorrarRecuperacion(const QString &copia);
// Every copy in the data root (paths), oldest first, whether its editor runs or not.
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
// recover it (open it as unsaved changes)? if not, keep it for later? Both questions preselect
// keeping the work (Yes), so Enter never deletes it. Raises nothing.
DecisionRecuperacion PreguntarRecuperacion(const CopiaRecuperacion &copia, EstadoRecuperacion estado);

// At start: every copy whose editor is gone (its lock missing, or abandoned: common/Bloqueo.h)
// is taken in hand with its lock, so that two instances starting together never offer the same
// one, then: a copy its file already holds is deleted silently; for any other the user is asked
// (PreguntarRecuperacion) and the copy is recovered through `recuperar`, kept for a later start,
// or deleted. `recuperar` opens the copy's application as unsaved changes in an editor that has
// already written a copy of its own when it answers; the copy offered is deleted after it. A copy
// whose editor runs, here or in another instance, is left alone. A copy that cannot be read or
// recovered (`recuperar` raised ErrorVelmoran) is reported (MostrarMensaje) and kept. Answers the
// application files recovered (absolute paths). Raises nothing.
QStringList OfrecerCopiasAbandonadas(ArchivoSolicitud &archivo,
                                     const std::function<void(const CopiaRecuperacion &copia)> &recuperar);
