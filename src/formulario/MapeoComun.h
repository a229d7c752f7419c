#pragma once
// Tables shared by the two directions of the document mapping (MapeoEscritura.cpp,
// MapeoLectura.cpp), and by the rules and the validation that need the same lists.
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace mapeo {

// How a value goes between a control and an element.
enum class Clase {
    Texto, // unchanged both ways
    Fecha, // "dd/mm/yyyy" <-> "yyyy-mm-dd"
    Importe, // 1.234,5 <-> 1234.5
    Marca, // check box <-> "S"/"N"
    Memo, // several lines
};

// A scalar of soli held by one control with a plain rule both ways.
struct Escalar {
    const char *elemento;
    const char *control;
    Clase clase;
    bool soloEmpresa = false; // written and read only for a company (ab = 1)
};
const std::vector<Escalar> &Escalares();
const Escalar *BuscarEscalar(const QString &elemento);

// A section held by one grid, one row element per used grid row.
struct Columna {
    int columna;
    const char *elemento;
    Clase clase;
};
enum class FilaUsada {
    PrimeraColumna, // column 0 filled
    AlgunaColumna, // any mapped column filled
    AlgunaCelda, // any cell of the row filled (annex arrays)
};
struct Tabla {
    const char *seccion;
    const char *tabla;
    FilaUsada usada;
    std::vector<Columna> columnas;
    const char *contador = nullptr; // count box that shows the number of rows read
};
const std::vector<Tabla> &Tablas();

// The twelve rows of the net-worth block of page 11, in the form's order (the first ten add up
// to "Fondos propios"): the element of a finanzas row, the control prefix (numbered by the year
// column, 1..3) and the caption the validation messages use.
struct FilaPatrimonio {
    const char *elemento;
    const char *control;
    const char *nombre;
};
const std::vector<FilaPatrimonio> &FilasPatrimonio();

// Year slots of the kind: works 1..5, services 3..5 (or 1..n for the three-year blocks).
struct Ranuras {
    int primera, ultima;
    int cuantas() const { return ultima - primera + 1; }
};
inline Ranuras RanurasQuinquenio(bool obras) { return obras ? Ranuras{1, 5} : Ranuras{3, 5}; }

// The slot of each row of a year block. By position (first row in the first slot) while the
// years follow one another; when the years are whole numbers, strictly increasing, with a gap,
// the rows keep their distance so a later year never lands in an earlier year's column.
std::vector<int> RanurasPorAnyo(const QStringList &anyos, Ranuras r);
// The same for rows that carry their slot number (codlexp): used when every number is a
// distinct slot of the range in increasing order; otherwise by position.
std::vector<int> RanurasPorCodigo(const QStringList &codigos, Ranuras r);

// A whole decimal number that fits 32 bits (optional sign, digits only), or nothing.
std::optional<int> Entero(const QString &texto);

// Machine column 0 of a catalogue machine: "SS.TT.wording". Parses the two codes.
struct CodigosMaquina {
    QString tipo, subtipo, resto;
};
std::optional<CodigosMaquina> PartirMaquina(const QString &descripcion);

} // namespace mapeo
