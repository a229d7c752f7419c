/*
 * Holds the fixed tables by which a services application reshapes the works layout, and applies
 * them. AplicarServicios walks kMovimientos in order. For the first placed control of each name it
 * either removes the control or shifts and resizes it through Mover, and names not placed in the
 * given layout are passed over. AnchosTabla starts from a grid's catalogue widths and, for any
 * kind but "O", overwrites the columns listed in kAnchos.
 */
#include "DisposicionServicios.h"

namespace {

// Each row gives the field, whether to hide it, then dx, dy and dw. For example, E5bano4 at x 400
// with width 60 ends at x 183 with width 53.
const MovimientoServicios kMovimientos[] = {
    // Page 12: four staff rows hidden; the annex buttons and counts move up.
    {"Enumtratc4", true, 0, 0, 0},
    {"Enumtratc5", true, 0, 0, 0},
    {"Enotecnicos", true, 0, 0, 0},
    {"Eencargados", true, 0, 0, 0},
    {"nPersonalBtn", false, 0, -222, 0},
    {"iPersonalBtn", false, 0, -222, 0},
    {"ePersonalBtn", false, 0, -222, 0},
    {"bPersonalBtn", false, 0, -222, 0},
    {"aPersonalBtn", false, 0, -222, 0},
    {"nAsistenciaBtn", false, 0, -222, 0},
    {"iAsistenciaBtn", false, 0, -222, 0},
    {"eAsistenciaBtn", false, 0, -222, 0},
    {"bAsistenciaBtn", false, 0, -222, 0},
    {"aAsistenciaBtn", false, 0, -222, 0},
    {"Etranumhojas", false, 0, -222, 0},
    {"Easinumhojas", false, 0, -222, 0},
    // Page 16: three rental years.
    {"E5bano1", true, 0, 0, 0},
    {"E5bano2", true, 0, 0, 0},
    {"Ealquiler1", true, 0, 0, 0},
    {"Ealquiler2", true, 0, 0, 0},
    {"E5bano3", false, -217, 0, 0},
    {"Ealquiler3", false, -217, 0, 0},
    {"E5bano4", false, -217, 0, -7},
    {"Ealquiler4", false, -217, 0, -7},
    {"E5bano5", false, -224, 0, 0},
    {"Ealquiler5", false, -224, 0, 0},
    // Page 17: three experience years.
    {"Sexperiencia", false, 0, 0, -169},
    {"LNIF16", false, -173, 0, 0},
    {"E6aano1", true, 0, 0, 0},
    {"E6aano2", true, 0, 0, 0},
    {"E6aano3", false, -171, 0, -10},
    {"E6aano4", false, -181, 0, -1},
    {"E6aano5", false, -182, 0, 12},
    // Page 19: three years of yearly works.
    {"E6bano1", true, 0, 0, 0},
    {"E6bano2", true, 0, 0, 0},
    {"Eadmon1", true, 0, 0, 0},
    {"Eadmon2", true, 0, 0, 0},
    {"Eparticular1", true, 0, 0, 0},
    {"Eparticular2", true, 0, 0, 0},
    {"Etotal1", true, 0, 0, 0},
    {"Etotal2", true, 0, 0, 0},
    {"E6bano3", false, 0, -46, 0},
    {"E6bano4", false, 0, -46, 0},
    {"E6bano5", false, 0, -46, 0},
    {"Eadmon3", false, 0, -46, 0},
    {"Eadmon4", false, 0, -46, 0},
    {"Eadmon5", false, 0, -46, 0},
    {"Eparticular3", false, 0, -46, 0},
    {"Eparticular4", false, 0, -46, 0},
    {"Eparticular5", false, 0, -46, 0},
    {"Etotal3", false, 0, -46, 0},
    {"Etotal4", false, 0, -46, 0},
    {"Etotal5", false, 0, -46, 0},
    {"Etotaleuros1", false, 0, -46, 0},
    {"Etotaleuros2", false, 0, -46, 0},
    {"Etotaleuros3", false, 0, -46, 0},
    {"Panel2", false, 0, -46, 0},
    {"Panel3", false, 0, -46, 0},
    {"Panel4", false, 0, -46, 0},
    {"M6obs", false, 0, -63, 0},
};

// Experience grid: columns 9 and 10 vanish, column 11 is 81, column 12 is column 11 + 3 and
// column 13 column 11 + 13. Working table: column 3 vanishes, columns 4 to 7 take column 2's width.
const AnchoServicios kAnchos[] = {
    {"Sexperiencia", 9, 0, 0, 0},    {"Sexperiencia", 10, 0, 0, 0},    {"Sexperiencia", 11, 81, 0, 0},
    {"Sexperiencia", 12, -1, 11, 3}, {"Sexperiencia", 13, -1, 11, 13}, {"Stexperiencia", 3, 0, 0, 0},
    {"Stexperiencia", 4, -1, 2, 0},  {"Stexperiencia", 5, -1, 2, 0},   {"Stexperiencia", 6, -1, 2, 0},
    {"Stexperiencia", 7, -1, 2, 0},
};

} // namespace

// Both return spans over the static arrays, so callers read the tables in place and in their
// declared order.
std::span<const MovimientoServicios> MovimientosServicios() { return kMovimientos; }
std::span<const AnchoServicios> AnchosServicios() { return kAnchos; }

#include "CatalogoCampos.h"
#include "DisposicionPagina.h"

void AplicarServicios(DisposicionPagina &disposicion)
{
    for (const MovimientoServicios &m : MovimientosServicios()) {
        // An index loop is used because a hidden field is erased. The break right after the change
        // means only the first placement of a name is touched, and it keeps the loop from running
        // over the shifted list.
        for (qsizetype i = 0; i < disposicion.campos.size(); ++i) {
            if (disposicion.campos[i].nombre != QLatin1String(m.campo))
                continue;
            if (m.ocultar)
                disposicion.campos.removeAt(i);
            else
                disposicion.campos[i].rect = Mover(disposicion.campos[i].rect, m);
            break;
        }
    }
}

// For {"Sexperiencia", 12, -1, 11, 3} with column 11 already set to 81, the result is 81 + 3 = 84.
// A base outside the list counts as width 0, because QList::value returns 0 there.
int AnchoColumnaServicios(const AnchoServicios &a, const QList<int> &anchos)
{
    if (a.ancho >= 0)
        return a.ancho;
    return anchos.value(a.base) + a.extra;
}

QList<int> AnchosTabla(const QString &tabla, const QString &tipo)
{
    // An unknown grid gives an empty list, and then no services row can apply.
    const DefinicionCampo *d = BuscarDefinicion(tabla);
    if (!d)
        return {};
    QList<int> anchos = d->anchos;
    if (tipo == QLatin1String("O"))
        return anchos;
    // Rows apply in table order to the same list, so a row that reads a base column sees that
    // column's changed width; this is why column 11 is listed before 12 and 13. Columns past the
    // grid's size are ignored.
    for (const AnchoServicios &a : AnchosServicios())
        if (tabla == QLatin1String(a.tabla) && a.columna < anchos.size())
            anchos[a.columna] = AnchoColumnaServicios(a, anchos);
    return anchos;
}
