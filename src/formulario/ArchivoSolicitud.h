#pragma once
// The application file behind a form, and the one open and save flow every front end uses (the
// editor window, tests, benchmarks, command-line tools).
//
// A file plugs in through ArchivoSolicitud: read the stored text, fill the model from it,
// generate the text the model holds, write it. ArchivoSolicitudPol is the program's own.
#include <QByteArray>
#include <QString>

#include <functional>

class FormModel;

class ArchivoSolicitud {
public:
    virtual ~ArchivoSolicitud() = default;
    // The stored text. Raises ErrorVelmoran with the reason when the file is missing or unreadable.
    virtual QByteArray Leer(const QString &fichero) = 0;
    // Fills the form from a stored text, whole or not at all; answers false, touching nothing,
    // when the application holds no data yet. Raises ErrorVelmoran with the reason.
    virtual bool Llenar(FormModel &modelo, const QByteArray &texto) = 0;
    // The text of the application as the form holds it. Raises ErrorVelmoran (a field that
    // cannot be stored, such as a bad date).
    virtual QByteArray Generar(const FormModel &modelo) = 0;
    // Whether a stored text holds exactly the application of a generated one.
    virtual bool Iguales(const QByteArray &guardado, const QByteArray &generado) { return guardado == generado; }
    // Writes the text; raises ErrorVelmoran when it cannot, leaving the file as it was.
    virtual void Escribir(const QString &fichero, const QByteArray &texto) = 0;
};

// Reads `fichero` and fills the model from it; answers false, touching nothing, for an
// application that holds no data yet. Raises ErrorVelmoran "No se puede abrir la solicitud
// <file>. <reason>"; the model is then untouched, except when the load's adjustment raised
// after the values went in: the model is then partly adjusted and the caller discards it.
// `leido`, when given, receives the text read (the file as it stands), so that the caller need
// not read and decrypt it again.
bool AbrirEnModelo(ArchivoSolicitud &archivo, FormModel &modelo, const QString &fichero, QByteArray *leido = nullptr);

inline constexpr char kPreguntaGuardar[] = "¿Desea guardar los datos?";

enum class ResultadoGuardado {
    SinCambios, // the file already holds the model's content: nothing written
    Guardada, // written
    Descartada, // the user answered No: nothing written
    Cancelada, // the file changed or went away meanwhile and the user chose not to write: nothing written
};
// Saves the model's application into `fichero` when its content differs from the stored one (a
// missing or unreadable file counts as different). When `confirmar` is given (the editor is
// closing) it is asked kPreguntaGuardar first. Raises ErrorVelmoran when the text cannot be
// generated or written; the file is then left as it was. `guardado`, when given, receives the
// text the file now holds (SinCambios, Guardada); it is left alone on Descartada.
ResultadoGuardado GuardarDesdeModelo(ArchivoSolicitud &archivo, const FormModel &modelo, const QString &fichero,
                                     const std::function<bool(const QString &)> &confirmar = {},
                                     QByteArray *guardado = nullptr);

// An editor's save. The editor remembers the stored text it loaded or last wrote (`visto`;
// empty when it started without a file): the form is compared with that, never with the file as
// it stands, so an unchanged form writes nothing and asks nothing, whatever another instance did
// to the file. A changed form is written only over the very text it saw; when the file holds
// something else (another instance saved it) or is gone (deleted or renamed), `decidir` is
// asked first: save as a new application beside it, overwrite on purpose, or cancel.
enum class ConflictoGuardado {
    Cambiado, // the file holds another text than the one the editor saw
    Desaparecido, // the file the editor saw is gone
};
enum class DecisionConflicto { GuardarComoNueva, Sobrescribir, Cancelar };
// `nueva` is the file a new application would go to.
using DecidirConflicto
    = std::function<DecisionConflicto(ConflictoGuardado conflicto, const QString &fichero, const QString &nueva)>;

// Asks the user through MostrarMensaje, preselecting what destroys nothing: first "save as a new
// application?" (Yes), then, for a changed file, "overwrite?" (No). Raises nothing.
DecisionConflicto PreguntarConflicto(ConflictoGuardado conflicto, const QString &fichero, const QString &nueva);

// What an editor counts as having seen of `fichero`: its application text, or its very bytes when
// they cannot be read as an application (a damaged file the user chose to replace is then written
// over only while it stays as it was); empty when it cannot be read at all. Raises nothing.
QByteArray TextoVistoDe(ArchivoSolicitud &archivo, const QString &fichero);

// The first of "<name> (2).pol", "<name> (3).pol", ... that does not exist beside `fichero`.
QString FicheroLibre(const QString &fichero);

// Saves as said above. `fichero` becomes the new file when saved as a new application; `visto`
// becomes the text written (SinCambios, Guardada). `confirmar` as in GuardarDesdeModelo. Raises
// ErrorVelmoran when the text cannot be generated or written; the files are then left as they
// were, and so are `fichero` and `visto`.
ResultadoGuardado GuardarSobreLoVisto(ArchivoSolicitud &archivo, const FormModel &modelo, QString &fichero,
                                      QByteArray &visto, const std::function<bool(const QString &)> &confirmar,
                                      const DecidirConflicto &decidir);
