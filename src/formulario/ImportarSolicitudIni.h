#pragma once
// Applications of the first releases: an INI file whose keys are the names of the editor's
// controls ("edit", "checkbox", "memo", "combo" sections) with the tables, groups and yearly
// works in "altres". The import fills a new editor's model from such a file and then runs the
// adjustment after a load (AjusteCarga.h) without a version, so the net-worth block is moved to
// the present layout. Amounts marked as thousands of pesetas are converted to euros (Pesetas.h).
//
// Input is bounded: every count of the file is checked against kMaximoFilasLibres before any
// row is read or allocated, and every list index against its list; an out-of-range value stops
// the import with a Spanish message naming the key. A table (or the groups, or the yearly works)
// with more rows than the editor admits takes the first ones it holds; after the import one
// warning names each such table and how many rows were left out (MensajeFilasOmitidas). The
// legacy file itself is only read. A key the file does not hold leaves the
// field as the new editor shows it (its kind, its year boxes), so a file with nothing in it
// yields an empty application.
//
// The experience keys were written for an older column order; they go to the present columns
// certificate (0), group (1), subgroup (2), name (3), contracting body (4), contract amount (5)
// and the five yearly amounts (9 to 13). Machinery rows get their hidden value × units columns,
// so the machinery totals follow them.
//
// The information message about the version is shown first, whatever the file holds. The
// validators' own messages are off and the editor is not interactive while the import runs;
// both come back on every way out, and the loading flag is cleared.
//
// Raises ErrorVelmoran when the file cannot be read, a count or an index is out of range, or an
// amount cannot be read ("1001: ..."); the model is then half filled and the caller discards
// the editor.
#include <QList>
#include <QString>

#include "common/LectorIni.h"

#include <functional>
#include <memory>
#include <utility>

class FormModel;
class ReglasFormulario;

inline constexpr char kAvisoVersionAntigua[]
    = "La versión del fichero de datos no se corresponde con la versión de la aplicación. Compruebe que lo datos "
      "recuperados son correctos.";

// Row limits of the legacy tables (the editor's own limits; the machinery and experience tables
// have none in the editor, so a generous bound keeps the allocation finite, and a count above it
// is refused as no genuine file).
inline constexpr int kMaximoGrupos = 72; // six grids of twelve rows
inline constexpr int kMaximoFilasLibres = 5000;
inline constexpr int kMaximoLineasMemo = 1000;
inline constexpr int kMaximoAnual = 5;

// The older file `fichero` read as INI. Raises ErrorVelmoran, before anything else is done, when
// it cannot be read or when it is a plain application of this program (an XML text, which is
// opened, not imported).
std::unique_ptr<LectorIni> LeerIniAntiguo(const QString &fichero);

// `interactivo` sets the editor's interactive flag (false while importing, true afterwards).
// Raises as LeerIniAntiguo before the model is touched.
void ImportarSolicitudIni(const QString &fichero, FormModel &modelo, ReglasFormulario &reglas,
                          const std::function<void(bool)> &interactivo = {});

// The warning about rows left out: each table's name and its count of rows.
QString MensajeFilasOmitidas(const QList<std::pair<QString, int>> &omitidas);
