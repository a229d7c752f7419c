#pragma once
// How a services application rearranges the pages laid out for works: fields it hides, fields
// it moves or resizes, and the columns of the experience tables it narrows. The editor applies
// it when it opens a services application; the data tool applies it to draw the services pictures.
#include <QRect>
#include <QString>

#include <span>

struct MovimientoServicios {
    const char *campo;
    bool ocultar;
    int dx, dy, dw; // move and change of width, in pixels
};

std::span<const MovimientoServicios> MovimientosServicios();

// Column widths of the experience grids for services: (grid, column, width); a negative width
// means "the width of column -width - 1 plus extra" (see AnchoColumnaServicios).
struct AnchoServicios {
    const char *tabla;
    int columna;
    int ancho; // fixed width, or -1 for "width of column base plus extra"
    int base;
    int extra;
};
std::span<const AnchoServicios> AnchosServicios();

// The rectangle of a moved field.
inline QRect Mover(const QRect &r, const MovimientoServicios &m)
{
    return QRect(r.x() + m.dx, r.y() + m.dy, r.width() + m.dw, r.height());
}

struct DisposicionPagina;
#include <QList>

// Applies the services moves to the controls placed by a layout; hidden ones leave it.
void AplicarServicios(DisposicionPagina &disposicion);

// Column widths of a grid for a kind of application ("O" as built; any other kind with the
// services widths).
QList<int> AnchosTabla(const QString &tabla, const QString &tipo);

// Width of one column after the services change, given the widths as built.
int AnchoColumnaServicios(const AnchoServicios &a, const QList<int> &anchos);
