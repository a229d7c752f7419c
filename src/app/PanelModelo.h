#pragma once
// The control panel's grid as an item model: one row per listed application, at least 50 rows
// (the rows past the list are empty), four columns. A row another editor has open (abiertaPor)
// shows its name in italics, and its tooltip and accessible description say who has it and since
// when (TextoAbierta).
#include "PanelDatos.h"

#include <QAbstractTableModel>

// "Abierta por <usuario> en <equipo> desde las HH:MM." of a row an editor has open.
QString TextoAbierta(const FilaPanel &fila);

class PanelModelo : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int kFilasMinimas = 50;

    using QAbstractTableModel::QAbstractTableModel;

    int rowCount(const QModelIndex &padre = {}) const override;
    int columnCount(const QModelIndex &padre = {}) const override;
    QVariant data(const QModelIndex &indice, int rol) const override;
    QVariant headerData(int seccion, Qt::Orientation orientacion, int rol) const override;
    Qt::ItemFlags flags(const QModelIndex &indice) const override;

    void Establecer(std::vector<FilaPanel> filas);
    const std::vector<FilaPanel> &Filas() const { return m_filas; }
    bool TieneNombre(int fila) const { return fila >= 0 && fila < static_cast<int>(m_filas.size()); }
    void InvertirSeleccion(int fila);
    void Ordenar(int columna, bool ascendente);

private:
    std::vector<FilaPanel> m_filas;
};
