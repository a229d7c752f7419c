#pragma once
// The blocks of year boxes of pages 11 and 12: a row of boxes numbered 1..columnas whose first
// box is driven by an up-down. The rules, the first display and the year windows all walk this
// one table. Nothing here raises.

#include <vector>

struct BloqueAnyos {
    const char *caja; // box prefix: the boxes are caja1..cajaN
    const char *contador; // the up-down of the first box
    int columnas;
    int desplazamiento; // the first box shows the reference year minus this on first display
    bool posicionInicial; // the first display also moves the up-down
};

// In the form's order: E3aano, E3bano, E5bano, E6aano, E6bano.
const std::vector<BloqueAnyos> &BloquesAnyos();
