#pragma once
// Parameter texts of external programs are written as one Windows command line; on every
// platform they are split here into the argument list handed to QProcess.
#include <QString>
#include <QStringList>

// Splits a parameter text by the Windows command-line rules: blanks and tabs separate
// arguments outside double quotes; a double quote opens or closes a quoted stretch; two
// double quotes inside a quoted stretch give one literal double quote; 2n backslashes before
// a double quote give n backslashes and the quote keeps its role, 2n+1 give n backslashes and a
// literal double quote; other backslashes are literal. An empty quoted argument ("") is kept
// as an empty argument. Trailing blanks add nothing.
QStringList DividirLineaComandos(const QString &linea);

// Quotes one argument so that DividirLineaComandos gives it back unchanged (empty text → "").
QString CitarArgumento(const QString &argumento);

// Joins arguments into one parameter text, each quoted only when it needs it.
QString UnirLineaComandos(const QStringList &argumentos);
