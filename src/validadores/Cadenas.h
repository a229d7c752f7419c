#pragma once
// Small text helpers shared by the validators, the forms and the annex import.
#include <QString>
#include <QStringList>
#include <optional>

// Blank, ',', '-', '.', '/', ':', ';', '\' and '_'.
bool EsSeparador(QChar c);
// '0' to '9' only.
inline bool EsDigito(QChar c) { return c >= u'0' && c <= u'9'; }
// Whether the text is not empty and holds only the digits 0-9.
bool SoloCifras(QStringView texto);
// 'A' to 'Z' only.
inline bool EsLetraMayuscula(QChar c) { return c >= u'A' && c <= u'Z'; }

// The text without any separator character.
QString QuitarSeparadores(const QString &texto);

// The text without any '.'; when the input is not exactly "0" but the result is, the result is
// empty (so "0." and ".0" give the empty text).
QString QuitarPuntos(const QString &texto);

// Every character equal to `viejo` replaced by the text `nuevo`.
QString ReemplazarCaracter(const QString &texto, QChar viejo, const QString &nuevo);

// How many characters of the text equal c.
int ContarCaracter(const QString &texto, QChar c);

// Only the ASCII letters a-z are upper-cased: identifiers are ASCII, and the text stays within
// the characters Windows-1252 can hold (full Unicode upper-casing turns 'µ' into a Greek capital).
QString MayusculasAscii(const QString &texto);

struct PartesDos {
    QString antes;
    QString despues;
};
struct PartesTres {
    QString primera;
    QString segunda;
    QString resto;
};

// Splits at the first occurrence of the separator. Without a separator the whole line is the
// first part and the others are empty.
PartesDos SepararDos(const QString &linea, const QString &separador);
// The part before the first separator, the part between the first and the second, and the rest.
PartesTres SepararTres(const QString &linea, const QString &separador);

// Clears the list and fills it with the fields of the text split at every separator; each field
// is taken whole (blanks stay), a trailing separator gives a last empty field, and the empty text
// gives no field. Quoted fields are not interpreted.
void PartirCampos(QChar separador, const QString &texto, QStringList &campos);

// An optionally signed decimal integer that fits in 32 bits signed (digits and one leading sign
// only, no blanks); nothing otherwise.
std::optional<qint32> LeerEntero32(const QString &texto);
