#pragma once
// Temporaries of atomic saves and the leftovers of interrupted ones.
//
// A save (GuardarArchivo) writes `<name>.velmoran-XXXXXX.tmp` beside the file, XXXXXX being six
// ASCII letters drawn for that save, and renames it over the file; a save killed in between leaves
// that temporary behind. Older versions wrote `<name>.XXXXXX` instead (Qt's QSaveFile), a form a
// user's own copy may have (`sol.pol.backup`), so that form is only looked for once, in the data
// root's own folders. Nothing is ever deleted outside those folders (EsCarpetaPropia).
#include <QString>

// The bare name of a save's temporary for the file named `nombre`, with the random part
// `aleatorio` (six ASCII letters). Raises nothing.
QString NombreTemporalGuardado(const QString &nombre, const QString &aleatorio);

// Six ASCII letters for NombreTemporalGuardado, drawn from the system's random source.
QString ParteAleatoriaGuardado();

// True when the bare file name is a temporary of this program's saves: a non-empty name, then
// ".velmoran-", six ASCII letters and ".tmp".
bool EsTemporalGuardado(const QString &nombre);

// True when the bare file name is a temporary that older versions left of a .pol or .bd file: the
// stem ends in one of those extensions (any letter case), then a dot and exactly six ASCII letters
// (Qt draws each letter on its own from A-Z and a-z, so mixed or all of one case).
bool EsRestoAntiguo(const QString &nombre);

enum class SubcarpetasRestos { No, Si };

// Deletes this program's temporaries (EsTemporalGuardado) found in `carpeta` (and in its
// sub-folders when asked), only when `carpeta` is one of the data root's own folders
// (EsCarpetaPropia): regular files, not links, last modified at least a minute ago, so that the
// temporary of a save in progress is never touched. Elsewhere nothing is deleted. A missing folder
// or a file that cannot be deleted is left as it is. Answers how many were deleted. Raises nothing.
int LimpiarRestosGuardado(const QString &carpeta, SubcarpetasRestos subcarpetas = SubcarpetasRestos::No);

// Once per data root: deletes the leftovers of older versions (EsRestoAntiguo, same age and kind
// rules) in the data root `raiz` and its own folders (CarpetasPropias, not their sub-folders), then
// writes the record kMarcaRestosAntiguos in `raiz`; while that record exists nothing is looked
// for again. A record that cannot be written is tried again on the next call. Answers how many
// files were deleted. Raises nothing.
int LimpiarRestosAntiguos(const QString &raiz);

// Name of the record that the older versions' leftovers were cleared in a data root.
inline constexpr const char *kMarcaRestosAntiguos = "restos-antiguos.hecho";
