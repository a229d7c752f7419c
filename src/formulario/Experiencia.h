#pragma once
// The experience check over the experience table Sexperiencia (columns: 1 group, 2 subgroup,
// 8 annual amount executed, 9 to 13 the amounts of the five years shown).

#include <QString>

class FormModel;

// The experience table and its five year columns, for everything that walks them.
inline const QString kTablaExperiencia = QStringLiteral("Sexperiencia");
inline constexpr int kColumnaPrimerAnyoExperiencia = 9;
inline constexpr int kAnyosExperiencia = 5;

// The largest annual amount executed (column 8) of the rows of Sexperiencia holding the pair;
// 0 when there is none. Raises ErrorVelmoran when such an amount cannot be read; changes nothing.
double ImporteAnualMaximo(const FormModel &modelo, const QString &grupo, const QString &subgrupo);

// The experience check: rebuilds the working table Stexperiencia from Sexperiencia (one row per
// group-subgroup pair, the yearly sums, counts and compared amounts) and tells the user, through
// MostrarMensaje, of each pair that breaks the yearly limit of works or services. The kind and
// the reference year are read from the model.
// Raises ErrorVelmoran when an amount of the table cannot be read; Stexperiencia is then left
// as it was before the call.
void ComprobarExperiencia(FormModel &modelo);
