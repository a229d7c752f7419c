#pragma once
// Numbers between the form's display format (decimal comma, thousands points) and the
// document's format (decimal point, no thousands separator). Every conversion uses its own
// explicit format and never the process locale.
//
// Rounding works on the shortest decimal text that reads back as the same double (what the
// user typed, for a typed amount), so a typed 0,125 is an exact tie and 0,285 rounds up as
// written, whatever its binary approximation.
#include <QString>
#include <optional>

// A display-format number: every '.' removed (QuitarPuntos), then an optional sign, digits with
// an optional ',' decimal part and an optional exponent ("1,5E-6"), blanks allowed around it.
// Raises ErrorConversion when the text cannot be read.
double TextoAReal(const QString &texto);
// As TextoAReal, but a text that cannot be read raises ErrorVelmoran with the message "1001".
double TextoARealCodigo(const QString &texto);
// As TextoAReal, answering nothing instead of raising.
std::optional<double> LeerReal(const QString &texto);

// Up to 15 significant digits, ',' as decimal separator, no thousands separator (1234,5 and 3);
// scientific notation ("1,5E-6", "1E20") only below 0.00001 in magnitude or with more than 15
// integer digits.
QString RealATextoGeneral(double x);
// Two decimals, halves away from zero, ',' decimal separator and '.' every three integer digits
// (12345.6 gives "12.345,60").
QString RealATextoDosDecimales(double x);
// Whole number, halves away from zero, no separators, '-' for negatives (1234.56 gives "1235").
// The three raise ErrorVelmoran for a value that is not finite.
QString RealATextoEntero(double x);

enum class ModoRedondeo { MitadesLejosDeCero, MitadesAlPar };
// x rounded to the given number of decimals (0 or more).
double RedondearDecimales(double x, int decimales, ModoRedondeo modo);

// QuitarPuntos(texto) with every ',' replaced by '.'; empty gives empty (1.234,56 gives 1234.56).
QString DecimalFormularioAXML(const QString &texto);
// Every '.' replaced by ','; empty gives empty.
QString DecimalXMLAFormulario(const QString &texto);
