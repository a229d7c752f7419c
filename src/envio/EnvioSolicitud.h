#pragma once
// The "Enviar datos" command without its windows: validate, save, prepare the transport copy,
// read the configuration, run the exchange, and act on the service's answer. The editor supplies
// the windows through InterfazEnvio; messages go through MostrarMensaje.
//
// Every accepted submission is recorded (RegistroPresentacion.h), whatever its file number, before
// the final PDF is made, so a failure of the PDF is offered again from the record and never leads
// to a second submission. A number the barcode cannot draw is printed as text; the user is told.
// A rehearsal sends to the local service that comes with the program and touches neither the
// pending file nor presentadas/ nor enviados/: its PDF goes to borradores/<name> (ensayo).pdf.
#include "envio/Conexion.h"

#include <QString>
#include <optional>

class InterfazEnvio {
public:
    virtual ~InterfazEnvio() = default;
    // The whole validation; false when faults were found (the caller has shown them).
    virtual bool Validar() = 0;
    // Whether the editor still holds its application's lock (common/Bloqueo.h): a read-only
    // editor, or one whose lock was taken over, sends nothing.
    virtual bool BloqueoVigente() = 0;
    // The stored text the editor loaded or last wrote; empty when it started without a file.
    virtual QByteArray TextoVisto() = 0;
    // Writes the editor's application to `ruta`, encrypted, and answers the plain text the file
    // now holds (what is sent and recorded). Raises ErrorVelmoran; nothing is sent then.
    virtual QByteArray Guardar(const QString &ruta) = 0;
    // Runs the exchange (the connection dialog) on `conexion`.
    virtual void Conectar(TfConexion &conexion) = 0;
    // Makes the final PDF, with the file number (any text the service gave) as header and, when
    // it can be drawn, barcode, of the application stored at `solicitud` into `pdf`. Raises
    // ErrorVelmoran; `pdf` does not exist then.
    virtual void GenerarPdfFinal(const QString &solicitud, const QString &expediente, const QString &pdf) = 0;
    // Shows an answer page of the service.
    virtual void MostrarPagina(const QByteArray &pagina) = 0;
    // The submission is complete: the editor closes without asking to save.
    virtual void CerrarEditor() = 0;
};

// Where a rehearsal goes instead of the configured service (the local service's address).
struct DestinoEnsayo {
    QString servidor = QStringLiteral("127.0.0.1");
    QString puerto;
    QString ruta; // the last segment chooses the answer: ensayo, error or pagina
};

// The name of an application file as the folders use it: its file name without the last four
// characters (".pol").
QString NombreEnvio(const QString &fichero);

// The marker held while `nombre` is being sent (common/Bloqueo.h): enviando/<nombre>.bloqueo.
QString RutaMarcaEnvio(const QString &nombre);

// Runs the command for the application file `fichero`. A submission goes out at most once: it
// needs the editor's lock, then takes the marker of its name (another instance sending it is
// refused), and is refused with the earlier file number and time when a record of a
// submission exists for this very application (the pending file is no longer the one the editor
// saw, or the copy sent is what the editor holds). Raises ErrorVelmoran for what stops it
// (the save, the configuration, an empty answer, a failed record); every other outcome is told
// with MostrarMensaje. Leaves the pending file in place unless the submission was completed.
void EnviarSolicitud(InterfazEnvio &ui, const QString &fichero, const std::optional<DestinoEnsayo> &ensayo = {});

// The rehearsal's PDF for an application named `nombre`.
QString RutaPdfEnsayo(const QString &nombre);
