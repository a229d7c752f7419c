#pragma once
// Small text codecs shared by the print pages, the editor's numbers and the submission.
// Texts are Windows-1252 byte strings; the QString versions act on the same characters.
#include <QByteArray>
#include <QIODevice>
#include <QString>

// Replaces '"', '&', '\'', '<' and '>' with their XML entities; every other byte is copied as it
// is (an entity already in the text is escaped again).
QByteArray EscaparXML(const QByteArray &texto);
QString EscaparXML(const QString &texto);

// Removes every '.'.
QByteArray EliminarPuntos(const QByteArray &texto);
QString EliminarPuntos(const QString &texto);

// Base64 (standard alphabet, with '=' padding, one line); empty for empty input.
QByteArray CodificarBase64(const QByteArray &datos);

// Base64 of all the bytes of a stream, whatever its position; the position is left at the
// start. Raises ErrorVelmoran when the stream is not open for reading or cannot be rewound.
QByteArray StreamABase64(QIODevice &stream);
QByteArray StreamABase64(const QByteArray &datos);
