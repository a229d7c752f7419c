#pragma once
// Identity numbers: NIF and NIE of people, CIF of companies. Each validator upper-cases the
// caller's text and removes separators (the text becomes this normal form, whether valid or not);
// an empty text is valid.
#include <QString>

// The check letter of a NIF for n >= 0: "TRWAGMYFPDXBNJZSQVHLCKE"[n mod 23]. Raises
// ErrorVelmoran for a negative n.
QChar LetraNIF(qint64 n);

// NIF (digits and check letter) or NIE/special NIF (X, Y, Z, K, L or M, digits, check letter).
// Y counts as a leading 1 and Z as a leading 2 in the check-letter computation; X, K, L and M
// count as nothing. No length check: "1R" is valid and leading zeros are allowed.
bool ValidarNIFNIE(QString &texto);

// As ValidarNIFNIE, except that a text starting with another letter is checked as a CIF.
bool ValidarNIFNIECIF(QString &texto);

// Letter and 7 digits and a control character (a letter or a digit, depending on the first letter).
bool ValidarCIF(QString &texto);
