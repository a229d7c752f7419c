#pragma once
// The rental table Smateriales (0: year; 1: companies; 2: amount; 3: machine types; 4: number of
// machines) and its year window: the years of the rental year boxes E5bano1..E5bano5, the last
// one E5bano5, the first F = last - 4 (works) or last - 2 (services). Rows of years outside the
// window wait in the rental store, which lives with the editor and is not part of the file.
//
// Every change is one batch. Raises ErrorVelmoran when an amount cannot be read (naming the table
// and row); Ealquiler1..5 are then left as they were.
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class FormModel;
struct VentanaAlquiler;

// A rental row kept out of the window (the five cells of a row).
using Tmaterial = QStringList;

class MaterialesAlquiler {
public:
    // `cargando` answers whether a file is being loaded (no sorting then).
    MaterialesAlquiler(FormModel &modelo, std::function<bool()> cargando = {});

    // Ealquiler1..5 := the sums of the amounts of the rows whose year equals E5bano1..5's text,
    // after sorting the table (OrdenarGridMateriales(0)) when `ordenar` and no file is loading.
    void CalcularTotalesMateriales(bool ordenar);
    // Sorts the table by year, stable within a year, over the window ending in `ultimo` (0: the
    // year of E5bano5). Rows of other years go to the store; rows without a year but with data
    // stay, after the sorted ones.
    void OrdenarGridMateriales(int ultimo);
    // Brings the table to the window ending in `ultimo`: its rows outside go to the store, the
    // stored rows inside come back; then sorts and sums (without sorting again).
    void ActualizarTablaMaterial(int ultimo);

    const std::vector<Tmaterial> &Almacen() const { return m_almacen; }

private:
    VentanaAlquiler Ventana(int ultimo) const;

    FormModel &m_modelo;
    std::function<bool()> m_cargando;
    std::vector<Tmaterial> m_almacen;
};
