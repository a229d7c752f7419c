/*
 * Keeps the rental table Smateriales in step with a year window and derives the totals
 * Ealquiler1..5 from it. ActualizarTablaMaterial moves rows between the table and the store
 * m_almacen, then calls OrdenarGridMateriales and finally CalcularTotalesMateriales without a
 * second sort. The sort also sends rows outside the window to the store and drops empty rows.
 * CalcularTotalesMateriales and ActualizarTablaMaterial each hold a LoteCambios over the model
 * while they change it.
 */
#include "MaterialesAlquiler.h"

#include "FormModel.h"
#include "ReglasActividad.h"
#include "TablasFormulario.h"
#include "validadores/Numeros.h"

#include <array>

namespace {

const QString kTabla = QStringLiteral("Smateriales");

bool FilaVacia(const QStringList &fila)
{
    for (const QString &c : fila)
        if (!c.isEmpty())
            return false;
    return true;
}

// The year is column 0 trimmed; an empty or non-numeric cell leaves *ok false, so such rows are
// never taken for year 0.
int Anyo(const QStringList &fila, bool *ok) { return fila.value(0).trimmed().toInt(ok); }

} // namespace

MaterialesAlquiler::MaterialesAlquiler(FormModel &modelo, std::function<bool()> cargando)
    : m_modelo(modelo), m_cargando(std::move(cargando))
{
}

VentanaAlquiler MaterialesAlquiler::Ventana(int ultimo) const
{
    return VentanaAnyosAlquiler(ultimo, m_modelo.Texto(QStringLiteral("Etiposol")) == QLatin1String("O"));
}

void MaterialesAlquiler::CalcularTotalesMateriales(bool ordenar)
{
    LoteCambios lote(m_modelo);
    // m_cargando may be an empty std::function, so it is tested before it is called.
    if (ordenar && !(m_cargando && m_cargando()))
        OrdenarGridMateriales(0);
    std::array<double, 5> sumas{};
    std::array<QString, 5> anyos;
    for (int k = 1; k <= 5; ++k)
        anyos[k - 1] = m_modelo.Texto(FormModel::Nombre(QStringLiteral("E5bano"), k));
    for (int f = 0; f < m_modelo.Filas(kTabla); ++f) {
        const QString anyo = m_modelo.Celda(kTabla, 0, f);
        if (anyo.isEmpty())
            continue;
        // A row whose year equals several year boxes holding the same text is added to each of
        // them. The match is on the raw cell text, so " 2021" is not summed under "2021", although
        // sorting trims it.
        for (int k = 0; k < 5; ++k)
            if (anyo == anyos[k])
                sumas[k] += ImporteCelda(m_modelo, kTabla, 2, f);
    }
    // Totals are written only after every amount has been read, so an amount that raises leaves
    // Ealquiler1..5 as they were.
    for (int k = 1; k <= 5; ++k)
        m_modelo.EstablecerTexto(FormModel::Nombre(QStringLiteral("Ealquiler"), k), RealATextoGeneral(sumas[k - 1]));
}

void MaterialesAlquiler::OrdenarGridMateriales(int ultimo)
{
    if (ultimo == 0) {
        bool ok = false;
        ultimo = m_modelo.Texto(QStringLiteral("E5bano5")).toInt(&ok);
        if (!ok)
            return; // no window to sort by
    }
    const VentanaAlquiler ventana = Ventana(ultimo);
    const QList<QStringList> filas = m_modelo.Celdas(kTabla);
    QList<QStringList> ordenadas, sinAnyo;
    // Years are taken in window order, and within a year rows keep their table order. Example:
    // window 2019..2023 and rows 2021, empty, 2019, "abc", 2015 give 2019, 2021, "abc"; 2015 goes
    // to the store and the empty row is dropped.
    for (int y = ventana.primero; y <= ventana.ultimo; ++y)
        for (const QStringList &fila : filas) {
            bool ok = false;
            if (Anyo(fila, &ok) == y && ok)
                ordenadas.append(fila);
        }
    for (const QStringList &fila : filas) {
        if (FilaVacia(fila))
            continue;
        bool ok = false;
        const int y = Anyo(fila, &ok);
        if (!ok)
            sinAnyo.append(fila);
        else if (!ventana.contiene(y))
            m_almacen.push_back(fila);
    }
    m_modelo.EstablecerCeldas(kTabla, ordenadas + sinAnyo);
}

void MaterialesAlquiler::ActualizarTablaMaterial(int ultimo)
{
    const VentanaAlquiler ventana = Ventana(ultimo);
    LoteCambios lote(m_modelo);
    QList<QStringList> filas = m_modelo.Celdas(kTabla);
    for (QStringList &fila : filas) {
        bool ok = false;
        const int y = Anyo(fila, &ok);
        if (ok && !ventana.contiene(y)) {
            m_almacen.push_back(fila);
            // The row is blanked in place rather than removed while the loop holds references into
            // the list; the later sort drops blank rows.
            fila = QStringList(fila.size(), QString());
        }
    }
    std::vector<Tmaterial> quedan;
    for (const Tmaterial &m : m_almacen) {
        bool ok = false;
        const int y = Anyo(m, &ok);
        // A stored row comes back only when its year falls inside the new window; the rest stay in
        // the store.
        if (ok && ventana.contiene(y))
            filas.append(m);
        else
            quedan.push_back(m);
    }
    m_almacen = std::move(quedan);
    m_modelo.EstablecerCeldas(kTabla, filas);
    OrdenarGridMateriales(ultimo);
    CalcularTotalesMateriales(false);
}
