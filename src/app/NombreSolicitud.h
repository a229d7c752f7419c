#pragma once
// Names of stored applications and the files behind them: the name check, the blank and the
// empty application written under a name, and byte-for-byte copies between folders.
#include "document/SolicitudEnBlanco.h"

#include <QByteArray>
#include <QString>

// The Spanish reason why `nombre` cannot name an application (empty, a path separator, "..",
// a control character, a character or name the file system refuses), or the empty text.
QString MotivoNombreNoValido(const QString &nombre);
// Raises ErrorVelmoran with MotivoNombreNoValido when the name is refused.
void ComprobarNombreSolicitud(const QString &nombre);

// <program's folder>/pendientes/<nombre>.pol. Raises ErrorVelmoran when the name is refused,
// so no path outside pendientes/ is ever answered.
QString RutaPendiente(const QString &nombre);

// Encrypts the text and writes it atomically to pendientes/<nombre>.pol; answers the path.
// Raises ErrorVelmoran (the file left as it was) when the name is refused or the write fails.
QString EscribirSolicitudPendiente(const QString &nombre, const QByteArray &texto);

// Copies origen byte for byte over destino, atomically. Refuses (ErrorVelmoran) a source and a
// destination that are the same file, which stays untouched, and a source that cannot be read.
void CopiarSolicitud(const QString &origen, const QString &destino);

// Whether two paths name the same existing file (links and different spellings included).
bool MismoArchivo(const QString &a, const QString &b);
