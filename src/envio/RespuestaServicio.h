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
    QString expediente; // Aceptada: line 2 exactly as received (may be empty or unprintable)
    QString mensaje; // Rehusada: the service's message, plain text
    QByteArray pagina; // Pagina: the whole answer as received
};

// The answer's text: UTF-8 when the bytes are valid UTF-8, else Windows-1252.
QString TextoRespuesta(const QByteArray &cuerpo);

// Reads the answer (surrounding blanks and line breaks removed; lines split at CR, LF or CR LF).
// Every "OK" is an acceptance, whatever its number: the service has registered the application,
// so the caller records it before anything else. Raises ErrorVelmoran with the user's message
// only when the answer is empty (the service may still have registered the application, so the
// message says how to check before sending again).
RespuestaServicio InterpretarRespuesta(const QByteArray &cuerpo);

// A file number as the user reads it in a message: control characters and the line and paragraph
// separators (U+2028, U+2029) shown as '?', cut after 200 characters; "(ninguno)" when empty.
QString ExpedienteLegible(const QString &expediente);
