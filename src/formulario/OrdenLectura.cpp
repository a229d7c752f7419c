/*
 * Works out the Tab order of a page's controls from the rectangles the layout gives them.
 * OrdenLecturaPagina copies the layout and applies the services moves unless the kind is "O". It
 * puts the reference-year controls ahead of the page's own and hands the list to OrdenLectura.
 * OrdenLectura filters that list, sorts it by top, cuts it into rows and sorts each row by left.
 * Nothing is kept between calls.
 */
#include "OrdenLectura.h"

#include "CatalogoCampos.h"
#include "DisposicionServicios.h"
#include "Paginas.h"

#include <algorithm>

namespace {

// A name missing from the catalogue, or whose definition has no control, never takes the focus; of
// the rest, only labels and panels are excluded.
bool TomaFoco(const QString &nombre)
{
    const DefinicionCampo *d = BuscarDefinicion(nombre);
    if (!d || !d->tieneControl())
        return false;
    switch (d->tipo) {
    case TipoCampo::Etiqueta:
    case TipoCampo::Panel: return false;
    default: return true;
    }
}

} // namespace

QStringList OrdenLectura(const QList<ColocacionCampo> &campos)
{
    QList<ColocacionCampo> orden;
    // A control with an empty rectangle has no place on the page and is left out of the order.
    for (const ColocacionCampo &c : campos)
        if (TomaFoco(c.nombre) && !c.rect.isEmpty())
            orden.append(c);
    // Stable sort by top edge only: controls with the same top keep their input order, so the year
    // controls placed first stay ahead of page controls at the same height.
    std::stable_sort(orden.begin(), orden.end(),
                     [](const ColocacionCampo &a, const ColocacionCampo &b) { return a.rect.top() < b.rect.top(); });
    QStringList nombres;
    for (qsizetype i = 0; i < orden.size();) {
        const QRect primero = orden[i].rect;
        // The row limit is half the first control's height, capped at 24 before halving and never
        // under 8: a 21-pixel edit at top 100 gives 100 + max(8, 10) = 110, while a 200-pixel grid
        // at top 50 gives 50 + 12 = 62.
        const int limite = primero.top() + std::max(8, std::min(primero.height(), 24) / 2);
        qsizetype fin = i + 1;
        // The limit comes only from the row's first control; since the list is sorted by top, the
        // row ends at the first control below it.
        while (fin < orden.size() && orden[fin].rect.top() <= limite)
            ++fin;
        std::stable_sort(
            orden.begin() + i, orden.begin() + fin,
            [](const ColocacionCampo &a, const ColocacionCampo &b) { return a.rect.left() < b.rect.left(); });
        for (qsizetype k = i; k < fin; ++k)
            nombres << orden[k].nombre;
        i = fin;
    }
    return nombres;
}

bool EsPaginaConAnyos(int pagina) { return pagina == 11 || pagina == 16 || pagina == 17 || pagina == 19; }

QList<ColocacionCampo> ColocacionesAnyo(int pagina)
{
    QList<ColocacionCampo> c{{QStringLiteral("PBEdit1"), QRect(638, 18, 120, 21)},
                             {QStringLiteral("UpDown1"), QRect(758, 18, 17, 21)}};
    if (EsPaginaConAnyos(pagina))
        c.append({QStringLiteral("CheckBox1"), QRect(675, 40, 18, 18)});
    return c;
}

QStringList OrdenLecturaPagina(const DisposicionPagina &disposicion, const QString &tipo)
{
    // Works on a copy so AplicarServicios leaves the caller's layout untouched.
    DisposicionPagina d = disposicion;
    if (tipo != QLatin1String("O"))
        AplicarServicios(d);
    // PaginaDeImagen gives -1 for a picture no page shows; -1 is not a year page, so only the
    // up-down pair is added.
    QList<ColocacionCampo> campos = ColocacionesAnyo(PaginaDeImagen(d.imagen));
    campos.append(d.campos);
    return OrdenLectura(campos);
}
