#pragma once
// Whole-file reads and atomic whole-file writes with Spanish error messages.
#include <QByteArray>
#include <QString>

// Reads a whole file. Raises ErrorVelmoran naming the file when it cannot be opened or read.
QByteArray LeerArchivo(const QString &ruta);

// Writes a whole file atomically (a temporary beside it, renamed over it on success), creating
// its folder when missing. Raises ErrorVelmoran naming the file when anything fails; the file
// is then left exactly as it was.
void GuardarArchivo(const QString &ruta, const QByteArray &datos);
