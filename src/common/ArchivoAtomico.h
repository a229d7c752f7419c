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

// Writes a whole file atomically (a temporary `<name>.velmoran-XXXXXX.tmp` beside it, synced and
// renamed over it on success), creating its folder when missing unless told it must exist. A link
// is written through to its target. When that folder is one of the data root's own, this
// program's temporaries left there by earlier, interrupted saves are deleted first
// (LimpiarRestosGuardado); elsewhere no other file is touched. The temporary is private from its
// creation and takes the existing file's permissions (Normales) before it replaces it. Honours the fault seam of FalloEscritura.
// Raises ErrorVelmoran naming the file when anything fails; the file is then left exactly as it
// was and no temporary of this save remains.
void GuardarArchivo(const QString &ruta, const QByteArray &datos, CarpetaDestino carpeta = CarpetaDestino::Crear,
                    PermisosArchivo permisos = PermisosArchivo::Normales);
