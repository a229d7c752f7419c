/*
 * Converts amounts in thousands of pesetas to whole euros inside a form model, for one field, a
 * list of fields or one grid column, reading each through the model and writing it back.
 */
#include "Pesetas.h"

#include "FormModel.h"
#include "common/Error.h"
#include "validadores/Numeros.h"

QString MilesPesetasAEuros(const QString &texto, const QString &donde)
{
    if (texto.isEmpty())
        return texto;
    QString limpio = texto;
    // Dots are removed before parsing, so "1.234" reads as 1234 and divides to about 7416.5 before
    // it is written as a whole number.
    limpio.remove(QLatin1Char('.'));
    double valor = 0;
    try {
        valor = TextoARealCodigo(limpio);
    } catch (const ErrorVelmoran &e) {
        // The reader's message comes first, followed by the original text with its dots and where
        // it came from.
        throw ErrorVelmoran(
            QStringLiteral("%1: el importe «%2» de «%3» no se puede leer.").arg(e.mensaje(), texto, donde));
    }
    return RealATextoEntero(valor / kMilesPesetasPorEuro);
}

void ConvertirPesetas(FormModel &modelo, const QString &campo)
{
    modelo.EstablecerTexto(campo, MilesPesetasAEuros(modelo.Texto(campo), campo));
}

void ConvertirPesetas(FormModel &modelo, const QStringList &campos)
{
    for (const QString &c : campos)
        ConvertirPesetas(modelo, c);
}

void ConvertirPesetas(FormModel &modelo, const QString &tabla, int columna)
{
    QList<QStringList> celdas = modelo.Celdas(tabla);
    // Rows too short to have the column are skipped, and rows in the message count from 1. The
    // grid is written back only after every cell has converted, so a failing cell leaves the whole
    // table as it was.
    for (qsizetype f = 0; f < celdas.size(); ++f)
        if (columna < celdas[f].size())
            celdas[f][columna] = MilesPesetasAEuros(
                celdas[f][columna], QStringLiteral("%1, fila %2, columna %3").arg(tabla).arg(f + 1).arg(columna));
    modelo.EstablecerCeldas(tabla, celdas);
}
