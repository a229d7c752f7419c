/*
 * Presents the rows in m_filas as a four-column Qt table model whose row count is padded up to
 * kFilasMinimas. Padding rows answer no data and cannot be ticked, as TieneNombre decides.
 * Establecer replaces the whole list with a model reset. InvertirSeleccion flips one row's tick
 * and signals only that row. Ordenar sorts in place between layout-change signals. A row's tick
 * drives its background colour as well as its check state.
 */
#include "PanelModelo.h"

#include <QColor>
#include <QFont>

#include <algorithm>

// A row without a valid opening time shows '--:--' instead of its local HH:mm; abiertaPor is
// inserted as it stands.
QString TextoAbierta(const FilaPanel &fila)
{
    const QString hora = fila.abiertaDesde.isValid() ? fila.abiertaDesde.toLocalTime().toString(QStringLiteral("HH:mm"))
                                                     : QStringLiteral("--:--");
    return QStringLiteral("Abierta por %1 desde las %2.").arg(fila.abiertaPor, hora);
}

int PanelModelo::rowCount(const QModelIndex &padre) const
{
    // Only the root index has children. Twelve listed rows still give 50 rows, while 70 give 70.
    return padre.isValid() ? 0 : std::max(kFilasMinimas, static_cast<int>(m_filas.size()));
}

int PanelModelo::columnCount(const QModelIndex &padre) const { return padre.isValid() ? 0 : 4; }

QVariant PanelModelo::data(const QModelIndex &indice, int rol) const
{
    // Rows past the list answer an empty QVariant for every role, so they show blank and take no
    // highlight.
    if (!TieneNombre(indice.row()))
        return {};
    const FilaPanel &fila = m_filas[static_cast<size_t>(indice.row())];
    // The highlight follows the tick box: a ticked row looks selected, no other does.
    if (fila.seleccionada && rol == Qt::BackgroundRole)
        return QColor(0xA8, 0xCB, 0xF5);
    switch (indice.column()) {
    case kColSeleccionar:
        if (rol == Qt::CheckStateRole)
            return fila.seleccionada ? Qt::Checked : Qt::Unchecked;
        break;
    case kColSolicitud:
        if (rol == Qt::DisplayRole)
            return fila.nombre;
        if (rol == Qt::ToolTipRole)
            return fila.abiertaPor.isEmpty() ? fila.ruta : fila.ruta + QStringLiteral("\n") + TextoAbierta(fila);
        // Only a row with an opener gets an accessible description: the same text the tooltip adds
        // after the path.
        if (rol == Qt::AccessibleDescriptionRole && !fila.abiertaPor.isEmpty())
            return TextoAbierta(fila);
        if (rol == Qt::FontRole && !fila.abiertaPor.isEmpty()) {
            QFont letra;
            letra.setItalic(true); // open in an editor: shown apart
            return letra;
        }
        break;
    case kColEnviada:
        // The mark appears only on a sent row, but every row of the column answers centred
        // alignment.
        if (rol == Qt::DisplayRole && fila.enviada)
            return QStringLiteral("\u2714");
        if (rol == Qt::TextAlignmentRole)
            return int(Qt::AlignCenter);
        break;
    case kColFecha:
        if (rol == Qt::DisplayRole)
            return TextoFecha(fila.fecha);
        break;
    default: break;
    }
    return {};
}

QVariant PanelModelo::headerData(int seccion, Qt::Orientation orientacion, int rol) const
{
    static const char *const titulos[] = {"Seleccionar", "Solicitud", "Enviada", "Fecha"};
    // Only the four horizontal display titles are answered here; any other section, orientation or
    // role goes to the base class.
    if (orientacion == Qt::Horizontal && rol == Qt::DisplayRole && seccion >= 0 && seccion < 4)
        return QString::fromLatin1(titulos[seccion]);
    return QAbstractTableModel::headerData(seccion, orientacion, rol);
}

Qt::ItemFlags PanelModelo::flags(const QModelIndex &indice) const
{
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // Only listed rows in the tick column are checkable; the model declares no setData, so a tick
    // changes only through InvertirSeleccion.
    if (indice.column() == kColSeleccionar && TieneNombre(indice.row()))
        f |= Qt::ItemIsUserCheckable;
    return f;
}

void PanelModelo::Establecer(std::vector<FilaPanel> filas)
{
    // A reset rather than row inserts: views drop their selection and re-read every row, padding
    // included.
    beginResetModel();
    m_filas = std::move(filas);
    endResetModel();
}

void PanelModelo::InvertirSeleccion(int fila)
{
    if (!TieneNombre(fila))
        return;
    FilaPanel &f = m_filas[static_cast<size_t>(fila)];
    f.seleccionada = !f.seleccionada;
    // Signals the whole row, from column 0 to the last, for both roles, since the check state and
    // the background both follow seleccionada.
    emit dataChanged(index(fila, 0), index(fila, columnCount() - 1), {Qt::CheckStateRole, Qt::BackgroundRole});
}

void PanelModelo::Ordenar(int columna, bool ascendente)
{
    // OrdenarFilas reorders m_filas in place; the signals around it make views re-read the rows in
    // their new order.
    emit layoutAboutToBeChanged();
    OrdenarFilas(m_filas, columna, ascendente);
    emit layoutChanged();
}
