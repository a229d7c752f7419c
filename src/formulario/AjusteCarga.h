#pragma once
// What every load leaves for the editor to re-derive, run once per load with the loading flag
// set: the company-type rule and the NIF labels, the staff average of older files, the totals
// that follow the tables, the width of long tables, the yearly-works totals, the year windows
// and their caches, the move of the net-worth block of files written before 18 November 2009 to
// the present layout, and the experience check.
//
// Older rental rows (the hidden Eempresa/Eimporte/Etipo/Eunidades fields of older files) are
// carried into an empty rental table, so their amounts and annual totals are not lost.
//
// Raises ErrorVelmoran when an amount of a table cannot be read ("1001 ...") or the experience
// check fails; the model is then partly adjusted and the caller discards it (a load is whole or
// nothing).
#include <QString>

#include <optional>

class FormModel;
class ReglasFormulario;

// `versionform` is the document's form version ("dd_mm_yyyy"); empty for a legacy import. A
// missing or unreadable version counts as older than 18 November 2009.
void AjustarFormularioTrasCarga(FormModel &modelo, ReglasFormulario &reglas, const QString &versionform);

// Whether a form version is older than the present layout of the net-worth block.
bool VersionAnteriorA2009(const QString &versionform);

// A year as the year boxes hold it: four digits, surrounding blanks ignored.
std::optional<int> AnyoDeTexto(const QString &texto);
