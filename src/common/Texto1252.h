#pragma once
// The Windows-1252 boundary: inside the program text is QString; files and documented byte
// strings are Windows-1252 and are converted only here.
#include <QByteArray>
#include <QString>

// Bytes to text. Every byte has a meaning (the five unassigned bytes map to the C1 controls,
// as the platform's own converter does), so decoding never fails.
QString De1252(const QByteArray &bytes);

// Text to bytes. Raises ErrorVelmoran naming the first character Windows-1252 cannot hold.
QByteArray A1252(const QString &texto);

// Index of the first character that Windows-1252 cannot hold, or -1 when all fit.
qsizetype PrimerNoRepresentable1252(const QString &texto);
inline bool Representable1252(const QString &texto) { return PrimerNoRepresentable1252(texto) < 0; }

// The byte of one character, or -1 when Windows-1252 cannot hold it.
int Byte1252(char16_t c);
