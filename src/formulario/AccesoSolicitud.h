#pragma once
// How an editor comes to an application file that other instances of the program may have open
// (common/Bloqueo.h): with the file's lock, read-only, or not at all. The user is asked through
// MostrarMensaje, so the editor window and the command line share the questions.
#include "common/Bloqueo.h"

#include <QString>

#include <memory>
#include <optional>

struct AccesoSolicitud {
    std::unique_ptr<Bloqueo> bloqueo; // held; nullptr when read-only
    bool soloLectura() const { return !bloqueo; }
};

// Takes the lock of `fichero`. When another instance holds it, tells who and since when
// (MensajeSolicitudOcupada) and asks whether to open it read-only (Yes, the default) or not
// (answers nothing then). When its holder is gone, tells so and takes it over. Raises
// ErrorVelmoran when the lock cannot be created (a folder without write permission, for
// instance); nothing is held then.
std::optional<AccesoSolicitud> AccederSolicitud(const QString &fichero);

// "(solo lectura)", the end of a read-only editor's caption.
inline constexpr char kTituloSoloLectura[] = "(solo lectura)";
