#pragma once
// Amounts as the form shows them, and the sums of the form's totals. Nothing here raises: a field
// whose text cannot be read as an amount counts as 0 in a sum (the field's exit rule refuses it).
#include <QString>
#include <QStringList>

#include <optional>

class FormModel;

// The form's reading of an amount, taken only when it is unambiguous: an optional '-', integer
// digits either without any '.' or with a '.' before every group of three digits (1.234.567),
// then optionally ',' and decimals. "120000.50" and "1,234.56" answer nothing: they are never
// read as 12000050 or 1,23456. Surrounding blanks are ignored.
std::optional<double> LeerImporte(const QString &texto);

// The sum of the non-empty fields of the list.
double SumarCampos(const FormModel &modelo, const QStringList &campos);
// The sum of one column of a grid.
double SumarColumna(const FormModel &modelo, const QString &tabla, int columna);
// The sum of the fields named prefijo1..5 (works) or prefijo3..5 (services); the prefix is
// matched without regard to case ("etotal" finds Etotal1).
double SumarPorAnyos(const FormModel &modelo, const QString &prefijo, bool obras);
