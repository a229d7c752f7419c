/*
 * Returns one function-local static table of the five year blocks, built on first call and shared
 * by reference.
 */
#include "BloquesAnyos.h"

const std::vector<BloqueAnyos> &BloquesAnyos()
{
    static const std::vector<BloqueAnyos> tabla{
        {"E3aano", "UDE3aano1", 3, 2, true}, {"E3bano", "UDE3bano1", 3, 2, true},  {"E5bano", "UDE5bano1", 5, 4, true},
        {"E6aano", "UDE6aano1", 5, 4, true}, {"E6bano", "UDE6bano1", 5, 4, false},
    };
    return tabla;
}
