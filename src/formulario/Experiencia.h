#pragma once

class FormModel;

// The experience check: rebuilds the working table Stexperiencia from Sexperiencia (one row per
// group-subgroup pair, the yearly sums, counts and compared amounts) and tells the user, through
// MostrarMensaje, of each pair that breaks the yearly limit of works or services. The kind and
// the reference year are read from the model.
// Raises ErrorVelmoran when an amount of the table cannot be read; Stexperiencia is then left
// as it was before the call.
void ComprobarExperiencia(FormModel &modelo);
