#include "Experiencia.h"

#include "FormModel.h"

// Not built yet: the check leaves Stexperiencia as it is.
void ComprobarExperiencia(FormModel &) {}
