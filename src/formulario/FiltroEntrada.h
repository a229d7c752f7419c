#pragma once
// What typing may put into a field: upper-casing, digits only, amount keys, the maximum length,
// the lines of a memo and the characters Windows-1252 can hold. The rule looks at the text before and after one
// edit of the user, finds the inserted part and keeps only what the field accepts. Text that
// was already there (a loaded value longer than the maximum, say) is never cut: a field that
// is over its maximum accepts deletions and refuses insertions.
//
// Amount fields: one typed '.' becomes ','; a ',' is accepted only while the text holds none;
// some amounts take no '-'. A text inserted at once (a paste) into an amount is kept whole or
// refused whole: it is never cut or stripped into another number (the exit rule reads it).
// Memos: the euro sign becomes 'E' where the form says so; a memo with a line limit refuses a new
// line at the limit, and a paste is cut to the limit's lines.
#include "CatalogoCampos.h"

#include <QString>

struct ReglasEntrada {
    int maximo = 0; // 0: no limit
    bool mayusculas = false;
    bool digitos = false;
    bool importe = false; // digits, ',', '.', '-'
    bool digitosPunto = false; // digits and at most one '.'
    bool multilinea = false; // line breaks allowed
    bool sinSigno = false; // amount keys without '-'
    bool euroAE = false; // the euro sign becomes 'E'
    int lineas = 0; // memo: most lines (0: no limit)

    // `servicios`: the field belongs to a services application (some memo limits differ).
    static ReglasEntrada De(const DefinicionCampo &definicion, bool servicios = false);
};

struct ResultadoEdicion {
    QString texto;
    int cursor = 0; // where the cursor goes: after what was inserted
    bool cambiado = false; // texto differs from the text the user produced
};

ResultadoEdicion AplicarEdicion(const QString &anterior, const QString &propuesto, const ReglasEntrada &reglas);
