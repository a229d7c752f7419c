#pragma once
// The words of one line of our plain data files (installation manifest, page layouts).
#include <QString>
#include <QStringList>

// Splits a line at blanks; a word in double quotes may hold blanks; '#' outside quotes ends the
// line. *comillasSinCerrar tells whether a quote was left open.
QStringList PalabrasDeLinea(const QString &linea, bool *comillasSinCerrar);
