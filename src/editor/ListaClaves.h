#pragma once
// A two-column selection list of a row editor: a narrow key column (the code) and a wide value
// column (the description), one line per key=value entry of a lookup table section. The current
// line is painted red 215, green 215, blue 255 with black text. Nothing here raises.
#include "formulario/ReglasActividad.h"

#include <QTableWidget>

class ListaClavesWidget : public QTableWidget {
    Q_OBJECT
public:
    explicit ListaClavesWidget(const QString &nombre, QWidget *parent = nullptr);

    // Replaces the lines; the first one becomes current (none for an empty list).
    void Cargar(const ListaClaves &entradas);
    // The key and value of the current line (empty when there is none).
    QString Clave() const;
    QString Valor() const;
    // Makes the line of the key current; false (nothing changes) when the list has no such key.
    bool SeleccionarClave(const QString &clave);
    void SeleccionarPrimera();

signals:
    // The user or the code made another line current.
    void Elegida();
};
