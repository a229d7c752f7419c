#pragma once
// Leftovers of interrupted saves. An atomic save (QSaveFile) writes `<name>.XXXXXX` beside the
// file and renames it over the file; a save killed in between leaves that temporary behind. Qt
// fills the six places with letters drawn one by one from A-Z and a-z, so any six ASCII letters,
// mixed or all of one case, may be such a name. Only the program's own kinds of file are
// considered.
#include <QString>

// True when the bare file name `nombre` is such a temporary of a .pol or .bd file: the stem ends
// in one of those extensions (any letter case), then a dot and exactly six ASCII letters. Names Qt
// never makes (other lengths, digits, signs, other letters) never match.
bool EsRestoGuardado(const QString &nombre);

enum class SubcarpetasRestos { No, Si };

// Deletes the leftovers found in `carpeta` (and in its sub-folders when asked): regular files, not
// links, named as EsRestoGuardado says and last modified at least a minute ago, so that the
// temporary of a save in progress is never touched. A missing folder or a file that cannot be
// deleted is left as it is. Answers how many were deleted. Raises nothing.
int LimpiarRestosGuardado(const QString &carpeta, SubcarpetasRestos subcarpetas = SubcarpetasRestos::No);
