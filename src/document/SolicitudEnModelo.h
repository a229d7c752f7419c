#pragma once
// The editor's open and save of its application file, on the form model alone, so the editor
// window only forwards to them.
//
// Open reads the file and fills the model whole or not at all. Save builds a new document from
// the model, compares its text with the document the file holds, and writes (encrypted,
// atomically) only when they differ; while closing it asks first.
#include "MapeoSolicitud.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

class FormModel;

// Reads `fichero` and, when its soli has children, fills the model from it (SolicitudAFormulario
// with `reglas`) and answers true; answers false, touching nothing, for an application that
// holds no data yet (the caller then places the years itself). Raises ErrorVelmoran with the
// reason when the file cannot be read or loaded; the model is then untouched.
bool AbrirSolicitudEnModelo(FormModel &modelo, const QString &fichero, ReglasCarga *reglas = nullptr);

inline constexpr char kPreguntaGuardar[] = "¿Desea guardar los datos?";

enum class ResultadoGuardado {
    SinCambios,   // the file already holds the model's content: nothing written
    Guardada,     // written
    Descartada,   // the user answered No: nothing written
};
// Saves the model's application into `fichero`. When `confirmar` is given (the editor is
// closing) and the content changed, it is asked kPreguntaGuardar first. A file that is missing or
// unreadable counts as changed. Raises ErrorVelmoran when the document cannot be built (a bad
// date) or written; the file is then left as it was.
ResultadoGuardado GuardarSolicitudDesdeModelo(const FormModel &modelo, const QString &fichero,
                                              const std::function<bool(const QString &)> &confirmar = {});

// The same steps as texts, for an editor that keeps its own sequence:
// the file text of the document the file holds (re-serialised), or nothing when unreadable;
std::optional<QByteArray> LeerTextoSolicitud(const QString &fichero);
// fills the model from such a text (false when it holds no data yet; raises as above);
bool LlenarModeloDesdeTexto(FormModel &modelo, const QByteArray &texto, ReglasCarga *reglas = nullptr);
// the file text the model's application has;
QByteArray GenerarTextoSolicitud(const FormModel &modelo);
// writes such a text encrypted and atomically, raising "No se ha podido guardar la solicitud ...".
void EscribirTextoSolicitud(const QString &fichero, const QByteArray &texto);
