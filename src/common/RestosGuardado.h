#pragma once
// Leftovers of interrupted saves. An atomic save (QSaveFile) writes `<name>.XXXXXX` beside the
// file (six random letters A-Z, a-z) and renames it over the file; a save killed in between
// leaves that temporary behind. Only the program's own kinds of file are considered.
#include <QString>

// True when the bare file name `nombre` is such a temporary of a .pol or .bd file: the stem ends
// in one of those extensions (any letter case) and the six letters mix upper and lower case, as
// nearly every random name does, so that user names such as "informe.pol.backup" never match.
bool EsRestoGuardado(const QString &nombre);

enum class SubcarpetasRestos { No, Si };

// Deletes the leftovers found in `carpeta` (and in its sub-folders when asked): regular files, not
// links, named as EsRestoGuardado says and last modified at least a minute ago, so that the
// temporary of a save in progress is never touched. A missing folder or a file that cannot be
// deleted is left as it is. Answers how many were deleted. Raises nothing.
int LimpiarRestosGuardado(const QString &carpeta, SubcarpetasRestos subcarpetas = SubcarpetasRestos::No);
