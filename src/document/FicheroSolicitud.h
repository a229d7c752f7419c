#pragma once
// Application files (.pol): reading, writing, telling what kind of file the user picked, and
// preparing a stored file for transport.
//
// A stored file is the document's file text (UXMLsolicitud.h), encrypted in the stored-file
// variant of TCrypto, or that text plain. It is taken as plain exactly when it begins, after
// optional blanks and a UTF-8 byte-order mark, with "<?xml" or "<solicitud"; anything else is
// decrypted first, even when the ciphertext happens to contain "<solicitud>".
#include "UXMLsolicitud.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

// Whether the bytes are a plain application text (see above).
bool EsSolicitudEnClaro(const QByteArray &bytes);

// The plain file text of a stored application (decrypted unless it is plain). Raises
// ErrorVelmoran with the reason (missing, unreadable, not decryptable) naming the file.
QByteArray LeerTextoFicheroSolicitud(const QString &ruta);

// The document of the file; raises ErrorVelmoran with the reason (missing, unreadable, not an
// application document) naming the file.
TXMLSolicitudType LeerFicheroSolicitud(const QString &ruta, bool descifrar = true);

// Writes a file text (encrypted when asked) atomically, creating missing folders. Raises
// ErrorVelmoran "No se ha podido guardar la solicitud <file>. <reason>"; the file is then left
// exactly as it was.
void EscribirTextoFicheroSolicitud(const QByteArray &texto, const QString &ruta, bool cifrar = true);
// The same for a document.
void EscribirFicheroSolicitud(const TXMLSolicitudType &solicitud, const QString &ruta, bool cifrar = true);

// How a check tells the user something: text and kind (TipoMensaje of common/Mensajes.h).
using Avisador = std::function<void(const QString &texto, int tipo)>;

// "xml" for an application of this program (plain or encrypted; with a warning when its form
// version differs), "ini" for a legacy application (not an application, not a plain XML text, and
// an INI file with a section "edit" or "altres"), or the empty text after an error message that
// says why (missing, unreadable, neither kind). An application is recognised first, so a text of
// it holding a line "[edit]" never makes it a legacy file. Raises nothing.
QString TipoDeFichero(const QString &ruta, const Avisador &avisar);

inline constexpr char kAvisoOtraVersion[]
    = "El archivo ha sido creado con una versión diferente de la aplicación. Compruebe que los datos se recuperan correctamente.";
inline constexpr char kErrorCorrupto[] = "El archivo esta corrupto o no pertenece a la aplicación";
inline constexpr char kErrorNoAbre[]
    = "No se ha podido abrir el archivo. Compruebe que el archivo pertenece a la aplicación y tiene permisos de acceso.";

// A stored application ready to send: the whole padded ciphertext (new salt and IV on every
// call) in Base64, and its digest text (ObtenerMD5).
struct Envio {
    QByteArray base64;
    QString digesto;
};
// Raises ErrorVelmoran when the file cannot be read, does not hold an application, or cannot
// be encrypted. Nothing is written.
Envio PrepararEnvio(const QString &ruta);
// The same from the plain text of the application stored at `ruta` (named in the messages).
Envio PrepararEnvio(const QByteArray &plano, const QString &ruta);
