#pragma once
// The widths of a table's columns. A column whose first cell without colspan gives a width takes
// it; the others are fitted to their content (header rows included): each gets at least its
// widest word that must stay whole (up to kPalabraEntera characters, or any word holding a digit:
// numbers and codes), and, when every column can have it, a body cell's short text on one line;
// what is left is shared in proportion to each column's text set on one line. Only when even the
// whole words do not fit are they split. Raises nothing.
#include "DocumentoTform.h"

#include <QFontMetricsF>
#include <QString>

#include <unordered_map>
#include <utility>
#include <vector>

class QPaintDevice;

class AjusteColumnas {
public:
    static constexpr int kPalabraEntera = 20;

    // `dispositivo`: the device the text is measured for (the PDF writer).
    explicit AjusteColumnas(QPaintDevice *dispositivo) : m_dispositivo(dispositivo) { }

    // The widths in device pixels of the `columnas` columns of a table `tabW` wide, from its rows
    // (each with whether it is a header row); they add up to `tabW` unless every column is free
    // and narrower content leaves room.
    std::vector<double> Anchos(const std::vector<std::pair<const NodoTform *, bool>> &filas, int columnas, double tabW);

private:
    struct Medida {
        double minimo, entero, maximo;
    };
    const QFontMetricsF &metricas(const EstiloCss &e);
    Medida medirCelda(const NodoTform &celda);

    QPaintDevice *m_dispositivo;
    std::unordered_map<QString, QFontMetricsF> m_metricas;
};
