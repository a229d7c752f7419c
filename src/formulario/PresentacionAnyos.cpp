/*
 * Sets the year up-downs of a form model and the edit boxes that show them. The built values are
 * fixed per control. The first display computes one window from the date and shifts it per year
 * block before the rules' own first display runs. Each step writes bounds, optionally a position,
 * and the matching box text, so box and up-down agree.
 */
#include "PresentacionAnyos.h"

#include "BloquesAnyos.h"
#include "FormModel.h"
#include "ReglasCampos.h"

AnyosPresentacion CalcularAnyosPresentacion(const QDate &hoy)
{
    const int y = hoy.year();
    // Before 2008 a fixed window applies; otherwise a day in year Y gives maximo Y+5, minimo Y-15
    // and referencia Y-1.
    if (y < 2008)
        return {2019, 1995, 2009};
    return {y + 5, y - 15, y - 1};
}

void ValoresConstruidosAnyos(FormModel &modelo)
{
    struct Anyo {
        const char *contador, *caja;
        int minimo, maximo, posicion;
    };
    static const Anyo kAnyos[] = {
        {"UpDown1", "PBEdit1", 2000, 2020, 2015},     {"UDE3aano1", "E3aano1", 2000, 2005, 2001},
        {"UDE3bano1", "E3bano1", 2000, 2005, 2000},   {"UDE5bano1", "E5bano1", 2000, 2005, 2000},
        {"UDE6aano1", "E6aano1", 2000, 2005, 2000},   {"UDE6bano1", "E6bano1", 2000, 2005, 2000},
        {"UDEanomed1", "Eanomed1", 1994, 2002, 1994},
    };
    // Each entry sets the up-down's limits and position and mirrors the position into its box as
    // text.
    for (const Anyo &a : kAnyos) {
        modelo.EstablecerLimites(QString::fromLatin1(a.contador), a.minimo, a.maximo);
        modelo.EstablecerPosicion(QString::fromLatin1(a.contador), a.posicion);
        modelo.EstablecerTexto(QString::fromLatin1(a.caja), QString::number(a.posicion));
    }
}

AnyosPresentacion PresentarAnyos(FormModel &modelo, ReglasFormulario &reglas, const QDate &hoy)
{
    const AnyosPresentacion a = CalcularAnyosPresentacion(hoy);
    // The shift moves the whole window down: with reference R and shift 2, the box shows R-2 and
    // the up-down runs from minimo-2 to maximo-2. When posicion is false the up-down keeps its
    // earlier position, while its box still gets the shifted year.
    const auto Presentar = [&](const QString &contador, const QString &caja, int desplazamiento, bool posicion) {
        modelo.EstablecerLimites(contador, a.minimo - desplazamiento, a.maximo - desplazamiento);
        if (posicion)
            modelo.EstablecerPosicion(contador, a.referencia - desplazamiento);
        modelo.EstablecerTexto(caja, QString::number(a.referencia - desplazamiento));
    };
    Presentar(QStringLiteral("UpDown1"), QStringLiteral("PBEdit1"), 0, true);
    Presentar(QStringLiteral("UDEanomed1"), QStringLiteral("Eanomed1"), 0, true);
    for (const BloqueAnyos &b : BloquesAnyos())
        Presentar(QLatin1String(b.contador), QLatin1String(b.caja) + QLatin1Char('1'), b.desplazamiento,
                  b.posicionInicial);
    // The rules' first display runs only after every box holds its year.
    reglas.PrimeraPresentacion();
    return a;
}
