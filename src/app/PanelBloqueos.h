#pragma once
// Which pending applications an editor has open, in this instance or another one on the same
// data root (common/Bloqueo.h, "<file>.bloqueo"), for the control panel: the rows say who has
// them, and an open application is neither deleted nor overwritten from the panel.
#include "PanelDatos.h"
#include "common/Bloqueo.h"

#include <QString>

#include <optional>
#include <vector>

// The holder of the lock of the application file `ruta` while its editor runs; nothing when no
// lock exists or its owner is gone (a stale lock does not count). Raises nothing.
std::optional<TitularBloqueo> AbiertaPor(const QString &ruta);

// Fills abiertaPor and abiertaDesde of the pending rows (sent PDFs have no editor). Raises nothing.
void MarcarAbiertas(std::vector<FilaPanel> &filas);

// "La solicitud «X» la tiene abierta <usuario> en <equipo> desde las HH:MM. No se puede eliminar
// mientras esté abierta: pida que la cierren."
QString MensajeNoSeEliminaAbierta(const QString &nombre, const TitularBloqueo &titular);

// Deletes the pending application `ruta` while holding its lock, so that no editor opens it
// meanwhile (a stale lock is taken over first). Raises ErrorVelmoran MensajeNoSeEliminaAbierta
// when an editor has it open, or when the lock cannot be created; the file then stays. Answers
// whether the file was deleted (false: it could not be removed, or was already gone).
bool EliminarPendienteLibre(const QString &ruta);
