#include "PresentacionAnyos.h"

#include "FormModel.h"
#include "ReglasCampos.h"

AnyosPresentacion CalcularAnyosPresentacion(const QDate &hoy)
{
    const int y = hoy.year();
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
    for (const Anyo &a : kAnyos) {
        modelo.EstablecerLimites(QString::fromLatin1(a.contador), a.minimo, a.maximo);
        modelo.EstablecerPosicion(QString::fromLatin1(a.contador), a.posicion);
        modelo.EstablecerTexto(QString::fromLatin1(a.caja), QString::number(a.posicion));
    }
}

AnyosPresentacion PresentarAnyos(FormModel &modelo, ReglasFormulario &reglas, const QDate &hoy)
{
    const AnyosPresentacion a = CalcularAnyosPresentacion(hoy);
    struct Fila {
        const char *contador, *caja;
        int desplazamiento;
        bool posicion;
    };
    static const Fila kFilas[] = {
        {"UpDown1", "PBEdit1", 0, true},     {"UDE3aano1", "E3aano1", 2, true}, {"UDE3bano1", "E3bano1", 2, true},
        {"UDEanomed1", "Eanomed1", 0, true}, {"UDE5bano1", "E5bano1", 4, true}, {"UDE6aano1", "E6aano1", 4, true},
        {"UDE6bano1", "E6bano1", 4, false},
    };
    for (const Fila &f : kFilas) {
        const QString contador = QString::fromLatin1(f.contador);
        modelo.EstablecerLimites(contador, a.minimo - f.desplazamiento, a.maximo - f.desplazamiento);
        if (f.posicion)
            modelo.EstablecerPosicion(contador, a.referencia - f.desplazamiento);
        modelo.EstablecerTexto(QString::fromLatin1(f.caja), QString::number(a.referencia - f.desplazamiento));
    }
    reglas.PrimeraPresentacion();
    return a;
}
