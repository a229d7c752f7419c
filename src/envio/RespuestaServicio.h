#pragma once
// The submission service's answer: a text whose first line says what it is.
//   "OK"     accepted; line 2 is the file number
//   "ERROR"  refused; line 2 is the message for the user
//   other    an answer page (HTML), shown to the user as it is
#include <QByteArray>
#include <QString>

enum class TipoRespuesta { Aceptada, Rehusada, Pagina };

struct RespuestaServicio {
    TipoRespuesta tipo = TipoRespuesta::Pagina;
    QString expediente; // Aceptada: the file number, checked with ComprobarExpediente
    QString mensaje; // Rehusada: the service's message, plain text
    QByteArray pagina; // Pagina: the whole answer as received
};

// The answer's text: UTF-8 when the bytes are valid UTF-8, else Windows-1252.
QString TextoRespuesta(const QByteArray &cuerpo);

// Reads the answer (surrounding blanks and line breaks removed; lines split at CR, LF or CR LF).
// Raises ErrorVelmoran with the user's message when the answer is empty or is "OK" without a
// usable file number (ComprobarExpediente): the service may have registered the application, so
// the message says how to check before sending again.
RespuestaServicio InterpretarRespuesta(const QByteArray &cuerpo);

// A file number must be drawn as the final PDF's barcode and written in file and page texts:
// 1 to MaximoCaracteresCodigoBarras characters, each a capital letter, a digit, '-', '/' or '.'.
// Raises ErrorVelmoran naming the number (escaped) and why it is refused.
void ComprobarExpediente(const QString &expediente);
