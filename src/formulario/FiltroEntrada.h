#pragma once
// What typing may put into a field: upper-casing, digits only, amount keys, the maximum length
// and the characters Windows-1252 can hold. The rule looks at the text before and after one
// edit of the user, finds the inserted part and keeps only what the field accepts. Text that
// was already there (a loaded value longer than the maximum, say) is never cut: a field that
// is over its maximum accepts deletions and refuses insertions.
#include "CatalogoCampos.h"

#include <QString>

struct ReglasEntrada {
    int maximo = 0; // 0: no limit
    bool mayusculas = false;
    bool digitos = false;
    bool importe = false; // digits, ',', '.', '-'
    bool digitosPunto = false; // digits and at most one '.'
    bool multilinea = false; // line breaks allowed

    static ReglasEntrada De(const DefinicionCampo &definicion);
};

struct ResultadoEdicion {
    QString texto;
    int cursor = 0; // where the cursor goes: after what was inserted
    bool cambiado = false; // texto differs from the text the user produced
};

ResultadoEdicion AplicarEdicion(const QString &anterior, const QString &propuesto, const ReglasEntrada &reglas);
