#pragma once
// The field validators every form uses. Each takes the text of one field, may rewrite it into
// its normal form (QString& parameters) and answers valid or not; the form decides what to do
// with an invalid field. Validators never raise for a malformed text.
//
// CampoRequerido, ValidarPorcentaje, ValidarEurosPositivos and ValidarEuros show their own
// message (Avisos.h) when the answer is "not valid", unless MostrarAvisos() is off.
//
// Including this header gives every validator and conversion.
#include "Avisos.h"
#include "Cadenas.h"
#include "Fechas.h"
#include "Numeros.h"
#include "ValidadoresIdentidad.h"

#include <QString>

// Valid when the text is not empty (a text of blanks is not empty).
bool TieneValor(const QString &texto);
// As TieneValor, with its own message when empty.
bool CampoRequerido(const QString &texto);

// Empty, or exactly five digits.
bool ValidarCodigoPostal(const QString &texto);
// Empty (left unchanged); otherwise separators are removed (the text is rewritten) and exactly
// nine digits must remain.
bool ValidarTelefono(QString &texto);
// Empty, or an '@' with a '.' somewhere after it.
bool ValidarCorreo(const QString &texto);
// Empty, or an optionally signed decimal integer that fits in 32 bits signed.
bool ValidarEntero(const QString &texto);
// An integer n with low <= n <= high; a text that is not an integer (the empty one included) is
// out of range.
bool ValidarRango(const QString &texto, qint32 bajo, qint32 alto);

// Empty, or a number (TextoAReal) from 0 to 100. The text is not rewritten.
bool ValidarPorcentaje(const QString &texto);
// Empty, or a number >= 0 with no thousands points, or exactly in the form this validator
// writes ("1.234,56": points every three integer digits and two decimals). A valid amount is
// rewritten rounded to two decimals (ties to even) with thousands points: 12345,678 gives
// 12.345,68. An invalid text stays unchanged.
bool ValidarEurosPositivos(QString &texto);
// Empty, or a number (thousands points ignored, negatives allowed). A valid amount is
// rewritten in whole euros, halves away from zero: 1.234,56 gives 1235. An invalid text stays
// unchanged.
bool ValidarEuros(QString &texto);

// The validators' own messages.
extern const QString kAvisoCampoRequerido;
extern const QString kAvisoPorcentaje;
extern const QString kAvisoEurosPositivos;
extern const QString kAvisoEuros;
