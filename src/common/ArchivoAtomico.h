#pragma once
// Whole-file reads and atomic whole-file writes with Spanish error messages. The reason of a
// failure is a Spanish sentence (MotivoErrorArchivo), the system's text only as a detail.
#include <QByteArray>
#include <QString>

// Reads a whole file. Raises ErrorVelmoran naming the file when it does not exist, cannot be
// opened or cannot be read.
QByteArray LeerArchivo(const QString &ruta);

enum class CarpetaDestino { Crear, DebeExistir };
// Who may read the file written: as the system's defaults (and an existing file's own) say, or
// its owner only (0600, also when the file existed with wider permissions: for plain secrets).
enum class PermisosArchivo { Normales, SoloPropietario };

// Writes a whole file atomically (a temporary beside it, renamed over it on success), creating
// its folder when missing unless told it must exist. Leftover temporaries of earlier, interrupted
// saves in that folder are deleted first (LimpiarRestosGuardado). With SoloPropietario the
// temporary is made private before a byte is written. Honours the fault seam of FalloEscritura.
// Raises ErrorVelmoran naming the file when anything fails; the file is then left exactly as it
// was and no temporary of this save remains.
void GuardarArchivo(const QString &ruta, const QByteArray &datos, CarpetaDestino carpeta = CarpetaDestino::Crear,
                    PermisosArchivo permisos = PermisosArchivo::Normales);
