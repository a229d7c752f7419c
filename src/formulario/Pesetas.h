#pragma once
// Amounts of older applications written in thousands of pesetas, turned into whole euros
// (one euro is 166.386 pesetas, so thousands of pesetas are divided by 0.166386).
//
// Each conversion removes every '.', reads the text as the form reads a number
// (TextoARealCodigo) and writes it back with RealATextoEntero; an empty text stays empty.
// A text that cannot be read raises ErrorVelmoran "1001: ..." naming the field and the text;
// the fields converted before it keep their new values (the caller discards the whole form).
#include <QString>
#include <QStringList>

class FormModel;

inline constexpr double kMilesPesetasPorEuro = 0.166386;

// The euro text of one amount in thousands of pesetas; `donde` names it in the error.
QString MilesPesetasAEuros(const QString &texto, const QString &donde);

// One edit box, every edit box of a list, or every text of one column of a grid.
void ConvertirPesetas(FormModel &modelo, const QString &campo);
void ConvertirPesetas(FormModel &modelo, const QStringList &campos);
void ConvertirPesetas(FormModel &modelo, const QString &tabla, int columna);
