#pragma once
// The control panel's data: the stored applications found in the folders, their order and the
// search among their names. No widgets: the panel's grid shows what these functions answer.
#include <QDateTime>
#include <QString>

#include <vector>

// One listed application: a pending .pol or the PDF of a sent one.
struct FilaPanel {
    QString nombre; // file name without folder and extension
    QString ruta; // the very file listed, wherever it lies under its folder
    bool enviada = false; // a PDF of enviados/
    QDateTime fecha; // last modification
    qint64 momento = 0; // the same in milliseconds since the epoch, the date column's sort key
    bool seleccionada = false;
    QString clave; // nombre in upper case, the sort key of the name column
    QString abiertaPor; // "<usuario> en <equipo>" while an editor has it open (PanelBloqueos.h)
    QDateTime abiertaDesde; // since when
};

struct ListadoPanel {
    std::vector<FilaPanel> filas; // pending first, then sent, as the filters allow
    int pendientes = 0; // counted whatever the filters
    int enviadas = 0;
};

// Lists pendientes/**/*.pol and enviados/**/*.pdf under `carpeta` (the program's folder, with a
// trailing '/'); the filters choose which of them become rows. Within a folder the files come
// in path order, so the listing is the same from one run to the next.
ListadoPanel ListarSolicitudes(const QString &carpeta, bool verPendientes, bool verEnviadas);

// The date column's text: "dd/mm/yyyy hh:mm:ss".
QString TextoFecha(const QDateTime &fecha);

// Grid columns.
enum ColumnaPanel { kColSeleccionar = 0, kColSolicitud = 1, kColEnviada = 2, kColFecha = 3 };

// Sorts by one column: names in upper case, dates as dates, the two boxes unticked first when
// ascending. Rows with equal keys keep their order, in both directions.
void OrdenarFilas(std::vector<FilaPanel> &filas, int columna, bool ascendente);

struct OpcionesBusqueda {
    bool palabraEntera = false;
    bool mayusculas = false; // respect letter case
    bool haciaAbajo = true;
};
// The index of the next row whose name matches `texto`, searching from the row after (or
// before) `actual` (-1 stands for the header, above every row); -1 when none matches.
int BuscarSiguiente(const std::vector<FilaPanel> &filas, int actual, const QString &texto,
                    const OpcionesBusqueda &opciones);

// Indices of the selected rows, in grid order.
std::vector<int> FilasSeleccionadas(const std::vector<FilaPanel> &filas);
