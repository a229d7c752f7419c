#pragma once
// The six group grids Sgrupos1..Sgrupos6 hold one list of group-subgroup pairs read across: row 0
// of Sgrupos1, row 0 of Sgrupos2, ... row 0 of Sgrupos6, then row 1 of Sgrupos1, and so on.
// Position p of the list is row p / 6 of grid p % 6 + 1. Nothing here raises but BorrarGrupo
// (for a grid that is not a group grid).
#include <QString>

#include <optional>

class FormModel;
class InterfazUsuario;

inline constexpr int kGridsGrupos = 6;

// "Sgrupos<n>" for n = 1..6.
QString GridGrupos(int n);
// 1..6 for a group grid, else 0.
int NumeroGridGrupos(const QString &tabla);

struct CeldaGrupo {
    int grid = 1; // 1..6
    int fila = 0;
    bool operator==(const CeldaGrupo &) const = default;
};

// The arrow keys: right goes to the same row of the next grid, from Sgrupos6 to the next row of
// Sgrupos1; left the other way. Nothing when the row does not exist there.
std::optional<CeldaGrupo> MoverGrupo(const FormModel &modelo, CeldaGrupo desde, bool derecha);

// Deletes the pair of the grid's current row: "No hay datos que borrar" when its group is empty;
// else, after the confirmation, every later pair moves back one place in reading order and the
// last pair's place is freed: its row is removed when it is the last row of its grid (and not
// row 0), else emptied. One batch. Answers whether a pair was deleted.
bool BorrarGrupo(FormModel &modelo, const QString &grid, InterfazUsuario &usuario);
