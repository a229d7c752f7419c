/*
 * Builds the control panel's rows from the folders, sorts them and searches them.
 * ListarSolicitudes first clears save leftovers from pendientes. ListarCarpeta then walks each
 * folder recursively and appends rows, pendientes before enviados. OrdenarFilas, BuscarSiguiente
 * and FilasSeleccionadas all work on the vector in its current order, so their indices refer to
 * rows as currently shown.
 */
#include "PanelDatos.h"

#include "common/RestosGuardado.h"

#include <QDirIterator>
#include <QFileInfo>

#include <algorithm>

namespace {

void ListarCarpeta(const QString &carpeta, const QString &patron, bool enviada, bool mostrar,
                   std::vector<FilaPanel> &filas, int &cuenta)
{
    QStringList rutas;
    // Recursive and files only, so subfolders' files are listed too.
    QDirIterator it(carpeta, {patron}, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext())
        rutas << it.next();
    // Sorting the paths keeps the order independent of the file system's listing order.
    rutas.sort();
    // The count is taken before the filter test, so a hidden folder is still counted.
    cuenta = static_cast<int>(rutas.size());
    if (!mostrar)
        return;
    filas.reserve(filas.size() + static_cast<size_t>(rutas.size()));
    for (const QString &ruta : std::as_const(rutas)) {
        const QFileInfo info(ruta);
        FilaPanel fila;
        // The patterns have four-character extensions, so chopped(4) drops ".pol" or ".pdf":
        // "informe.pdf" gives "informe".
        fila.nombre = info.fileName().chopped(4);
        fila.ruta = ruta;
        fila.enviada = enviada;
        fila.fecha = info.lastModified();
        // The date column sorts on this integer rather than on the QDateTime itself.
        fila.momento = fila.fecha.toMSecsSinceEpoch();
        // The upper-cased key makes the name sort ignore case: "abc" and "ABC" compare equal and
        // keep their order.
        fila.clave = fila.nombre.toUpper();
        filas.push_back(std::move(fila));
    }
}

} // namespace

ListadoPanel ListarSolicitudes(const QString &carpeta, bool verPendientes, bool verEnviadas)
{
    ListadoPanel listado;
    // Temporaries left by interrupted saves are deleted, never listed.
    LimpiarRestosGuardado(carpeta + QStringLiteral("pendientes"), SubcarpetasRestos::Si);
    ListarCarpeta(carpeta + QStringLiteral("pendientes"), QStringLiteral("*.pol"), false, verPendientes, listado.filas,
                  listado.pendientes);
    ListarCarpeta(carpeta + QStringLiteral("enviados"), QStringLiteral("*.pdf"), true, verEnviadas, listado.filas,
                  listado.enviadas);
    return listado;
}

QString TextoFecha(const QDateTime &fecha) { return fecha.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")); }

void OrdenarFilas(std::vector<FilaPanel> &filas, int columna, bool ascendente)
{
    auto ordenar = [&](auto clave) {
        // Descending swaps the comparator's arguments instead of reversing the result, so
        // stable_sort keeps equal keys in their existing order both ways.
        if (ascendente)
            std::stable_sort(filas.begin(), filas.end(),
                             [&](const FilaPanel &a, const FilaPanel &b) { return clave(a) < clave(b); });
        else
            std::stable_sort(filas.begin(), filas.end(),
                             [&](const FilaPanel &a, const FilaPanel &b) { return clave(b) < clave(a); });
    };
    switch (columna) {
    // false sorts before true, so unticked rows come first when ascending.
    case kColSeleccionar: ordenar([](const FilaPanel &f) { return f.seleccionada; }); break;
    case kColSolicitud: ordenar([](const FilaPanel &f) -> const QString & { return f.clave; }); break;
    case kColEnviada: ordenar([](const FilaPanel &f) { return f.enviada; }); break;
    case kColFecha: ordenar([](const FilaPanel &f) { return f.momento; }); break;
    // An unknown column leaves the order as it is.
    default: break;
    }
}

int BuscarSiguiente(const std::vector<FilaPanel> &filas, int actual, const QString &texto,
                    const OpcionesBusqueda &opciones)
{
    const Qt::CaseSensitivity caso = opciones.mayusculas ? Qt::CaseSensitive : Qt::CaseInsensitive;
    auto coincide = [&](const FilaPanel &fila) {
        if (opciones.palabraEntera)
            return fila.nombre.compare(texto, caso) == 0;
        return fila.nombre.contains(texto, caso);
    };
    const int n = static_cast<int>(filas.size());
    if (opciones.haciaAbajo) {
        // The search starts after actual, so -1 (the header) starts at row 0; any lower value is
        // clamped to 0.
        for (int i = std::max(actual + 1, 0); i < n; ++i)
            if (coincide(filas[static_cast<size_t>(i)]))
                return i;
    } else {
        // The search starts before actual: with n 5 and actual 3 it checks 2, 1, 0; an actual
        // beyond the end starts at the last row; -1 checks nothing.
        for (int i = std::min(actual, n) - 1; i >= 0; --i)
            if (coincide(filas[static_cast<size_t>(i)]))
                return i;
    }
    // There is no wrap-around: a search that reaches an end answers -1.
    return -1;
}

std::vector<int> FilasSeleccionadas(const std::vector<FilaPanel> &filas)
{
    std::vector<int> seleccionadas;
    // Indices come in ascending order, the vector's current order.
    for (size_t i = 0; i < filas.size(); ++i)
        if (filas[i].seleccionada)
            seleccionadas.push_back(static_cast<int>(i));
    return seleccionadas;
}
