#pragma once
// How values read on paper: amounts with thousands points and the decimal comma, Sí/No answers
// instead of ticks, and which fields and grid columns are amounts (right-aligned in tables).
// Widget-free and raising nothing.
#include <QString>

struct DefinicionCampo;

// An amount as people read it: "1200000" -> "1.200.000", "-1234,5" -> "-1.234,5", "1.200.000"
// and "45,50" as they are. Only what the form reads as an amount (digits, optionally grouped by
// points, optionally a comma and decimals, optionally a leading '-') is changed; any other text
// (empty, "n/d", "120000.50") prints as it is.
QString FormatoImporte(const QString &texto);

// Whether a field prints as an amount: typed with amount keys, or one of the form's computed
// totals.
bool CampoImporte(const DefinicionCampo &definicion);
// Whether column `columna` (from 1) of the grid prints as an amount or a count.
bool ColumnaImporte(const QString &rejilla, int columna);

// The answer of a check box: "Sí" ticked, "No" not.
QString TextoCasilla(bool marcada);
// The answer of a Sí/No question held in two exclusive check boxes: "Sí", "No", or empty when
// neither is ticked ("Sí" wins should both be).
QString TextoPregunta(bool si, bool no);

// The placeholder name of a Sí/No question ("Csoli1+Csoli1N"), and its two boxes back.
QString NombrePregunta(const QString &si, const QString &no);
// True and the two names when `nombre` is a question's placeholder name.
bool PartesPregunta(const QString &nombre, QString &si, QString &no);
