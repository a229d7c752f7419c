#pragma once
// The editor's tables without widgets: which buttons serve each table, when insert and change are
// refused, the common delete (BorrarFila), the totals that follow the staff and machinery tables,
// and the 18-pixel widening of the long tables past 36 rows. The group grids are in
// GruposFormulario.h, the rental rows in MaterialesAlquiler.h.
//
// Amounts of the tables are read strictly: a cell that cannot be read raises ErrorVelmoran naming
// the table and the row (1-based); the total concerned is then left as it was.
#include <QList>
#include <QString>
#include <QStringList>

#include <vector>

class CacheAnyos;
class FormModel;
class InterfazUsuario;

// One table and its commands. The six group grids are one entry, "Sgrupos".
struct DefinicionTabla {
    QString tabla;
    QString insertar, modificar, borrar; // command buttons
    // Insert is refused when the table has more rows than this (-1: never); with
    // `insertarComoModificar` insert is refused by the change rule instead.
    int insertarMas = -1;
    bool insertarComoModificar = false;
    // Change is refused when the table has at least `modificarFilas` rows and the selected row
    // (0-based) is `modificarFila` or later (-1: never).
    int modificarFilas = -1, modificarFila = -1;
    QString mensajeLimite; // the refusal
    bool teclas = true; // Enter changes, releasing Delete deletes
    bool refrescarAlPulsar = true; // a mouse press refreshes the row editor
    bool insertarEnMenu = true; // the pop-up menu's "Insertar"
    bool largo = false; // widens past 36 rows
};

const std::vector<DefinicionTabla> &DefinicionesTablas();
// The entry of a table (a group grid answers the groups' entry), or nullptr.
const DefinicionTabla *BuscarTabla(const QString &tabla);
// The entry whose insert, change or delete button is `boton`, or nullptr.
const DefinicionTabla *TablaDeBoton(const QString &boton);

// Whether insert or change of row `seleccionada` is refused for a table of `filas` rows.
bool InsertarRehusado(const DefinicionTabla &d, int filas, int seleccionada);
bool ModificarRehusado(const DefinicionTabla &d, int filas, int seleccionada);

inline constexpr int kFilasVisibles = 36;
inline constexpr int kEnsanche = 18;

// An amount of a table cell: empty counts 0. Raises ErrorVelmoran naming table and row.
double ImporteCelda(const FormModel &modelo, const QString &tabla, int columna, int fila);
// The strict sum of a column; of rows meant for the table (checked before they go in).
double SumaColumnaEstricta(const FormModel &modelo, const QString &tabla, int columna);
double SumaColumnaEstricta(const FormModel &modelo, const QString &tabla, const QList<QStringList> &filas, int columna);

// totpersact := the sum of Spadmin column 2.
void TotalesPersonal(FormModel &modelo);
// Etadquisicioneur, Etactualeur := the sums of Smaquinaria columns 4 and 5.
void TotalesMaquinaria(FormModel &modelo);

// A long table (Smaquinaria, Smateriales, Sexperiencia) is kEnsanche pixels wider than its built
// width while it holds more than kFilasVisibles rows. Whether it is widened is remembered on the
// model, so moves of the table (the services layout) keep its built width. An unplaced table and
// other tables are left alone.
void AjustarAnchoTabla(FormModel &modelo, const QString &tabla);

// Totals and width of one table after its rows changed (insert, change, delete, import).
void TrasCambiarTabla(FormModel &modelo, const QString &tabla);

inline const QString kNoHayDatos = QStringLiteral("No hay datos que borrar");
inline const QString kPreguntaBorrar = QStringLiteral("¿Está seguro que desea eliminar este dato?");

// The delete of every table but the group grids, on the table's current row: "No hay datos que
// borrar" for an empty table (Spadmin: for a selected row without cells 0 and 1), the
// confirmation, then the row removed (a table of one row keeps it, emptied), in one notification. When
// `experiencia` is given (Sexperiencia), the removed row leaves every year of that cache too, so
// the cached columns stay in step with the rows. Answers whether a row was removed; the totals and
// widths are the caller's (TrasCambiarTabla; the rental totals need the rental rows).
bool BorrarFila(FormModel &modelo, const QString &tabla, InterfazUsuario &usuario, CacheAnyos *experiencia = nullptr);
