#pragma once
// What the activity row editors do, without widgets: the empty-row rule of their tables, where an
// accepted row goes, the checks and computed values of their fields (staff contribution group,
// machinery products, machine catalogue lookup, experience amounts, rental year window), and the
// one list of group-subgroup pairs that the six group grids hold.
//
// Amounts are whole euros held in 64 bits: ten-digit costs times 999 units never overflow.
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

class FormModel;
class LectorIni;

// ---- Rows of the activity tables

// One rule for showing and for appending: a row is empty when its cells 0 and 1 are both empty,
// and a table is empty when its row 0 is. So an insert never overwrites a stored row whose first
// cell is empty but whose second is not.
bool FilaActividadVacia(const FormModel &modelo, const QString &tabla, int fila);
bool TablaActividadVacia(const FormModel &modelo, const QString &tabla);

// The row an accept writes: in modify mode `filaEdicion`; in insert mode row 0 of an empty table,
// else a new row after the last. Raises ErrorVelmoran when `filaEdicion` names no row in modify
// mode.
int FilaParaEscribir(const FormModel &modelo, const QString &tabla, int filaEdicion, bool modificar);

// Writes the cells (column, text) into the row, appending it when it is one past the last, and
// makes it the current row; one batch. The other cells of the row are kept.
void EscribirFilaActividad(FormModel &modelo, const QString &tabla, int fila, const QList<QPair<int, QString>> &celdas);

// The rows of the table that are not empty.
int FilasActividad(const FormModel &modelo, const QString &tabla);

// ---- Fields

// The amount check of the row editors' amount edits: an empty text is left alone (true); a
// number is rewritten in whole euros (true); anything else shows the validators' message and
// answers false (the caller shows "0" and keeps the focus). Never raises.
bool ComprobarImporteEuros(QString &texto);

// A whole-euro text as the row editors write it ("1234", "1.234", "-5"); nothing otherwise.
std::optional<qint64> EurosEnteros(const QString &texto);

// Units × amount in decimal, exact in 64 bits. Raises ErrorVelmoran naming the text that is not
// a whole number.
QString ProductoEuros(const QString &unidades, const QString &importe);

// The staff contribution group: exactly one of "01" … "11".
bool GrupoCotizacionValido(const QString &texto);

// The amount of the subgroup's work: the sum of the filled year amounts (years 1 to 5 for works,
// 3 to 5 otherwise), in RealATextoGeneral. Raises ErrorVelmoran with a Spanish message for an
// amount that cannot be read.
QString ImporteTrabajos(const QStringList &anyos, bool obras);

// The annual amount: "0" without a duration; the amount × 12 / months rounded to whole euros
// (ties to even) for more than 12 months; else the amount. Raises ErrorVelmoran with a Spanish
// message when the duration is not a whole number of months (a comma, a pasted text) or the
// amount cannot be read.
QString ImporteAnualEjecutado(const QString &importeTrabajos, const QString &duracion);

// The years a rental row may have: the last year and the four (works) or two (services) before.
struct VentanaAlquiler {
    int primero = 0, ultimo = 0;
    bool contiene(int anyo) const { return anyo >= primero && anyo <= ultimo; }
};
VentanaAlquiler VentanaAnyosAlquiler(int ultimo, bool obras);
// The message of a year outside the window.
QString MensajeAnyoAlquiler(bool obras);

// ---- Selection lists (key=value sections of the lookup tables)

using ListaClaves = QList<std::pair<QString, QString>>;
ListaClaves LeerListaClaves(const LectorIni &ini, const QString &seccion);

// The machine description typed into Etipo, on leaving it.
struct TipoMaquina {
    enum Estado { Libre, Encontrado, NoExiste } estado = Libre;
    QString texto; // Encontrado: "type.subtype.description from the catalogue"; Libre: as typed
};
// "tt.ss.anything" with two-character keys is looked up in the catalogue (section tt, name ss);
// any other text stands as a free description.
TipoMaquina ComprobarTipoMaquina(const QString &texto, const LectorIni &catalogo);

// ---- The group-subgroup pairs of the six grids Sgrupos1 … Sgrupos6

inline constexpr int kTablasGrupos = 6; // the group grids (GruposFormulario.h), 0-based here
inline constexpr int kMaximoParesGrupos = 66;
using ParGrupo = std::pair<QString, QString>; // group key, subgroup key

// "Sgrupos1" … "Sgrupos6" for 0 … 5.
QString TablaGrupos(int indice);
// 0 … 5 for "Sgrupos1" … "Sgrupos6"; -1 for another name.
int IndiceTablaGrupos(const QString &tabla);
// The place of the pair in row `fila` of grid `indice` in the reading order.
inline int PosicionParGrupos(int indice, int fila) { return fila * kTablasGrupos + indice; }

// The pairs in reading order (row 0 of every grid, then row 1 …); cells without a group are
// skipped, so a gap left by older data hides nothing.
QList<ParGrupo> ParesGrupos(const FormModel &modelo);
// Writes the pairs compactly: pair n in grid n mod 6, row n div 6; every grid keeps at least one
// row. One batch.
void EscribirParesGrupos(FormModel &modelo, const QList<ParGrupo> &pares);
// The grid that receives the next new pair.
int ElegirTablaGrupos(const FormModel &modelo);

// An accept of the groups editor. `posicion` is the pair changed in modify mode.
struct ResultadoGrupos {
    enum Estado { Repetido, Lleno, Escrito } estado = Escrito;
    int indice = 0, fila = 0; // Escrito: where the pair is
    bool limite = false; // Escrito in insert mode: the grids now hold the most pairs
};
ResultadoGrupos AceptarParGrupos(FormModel &modelo, const ParGrupo &par, bool modificar, int posicion);

// ---- Definitions of the staff, machinery, rental and experience row editors

struct DefinicionEditorFila;
// "TFefectivos", "TFmaquinaria", "TFmateriales", "TFexperiencia". Raises ErrorVelmoran for
// another class.
const DefinicionEditorFila &DefinicionActividad(const QString &clase);
