#pragma once
// A two-column selection list of a row editor: a narrow key column (the code) and a wide value
// column (the description), one line per key=value entry of a lookup table section. The current
// line is painted red 215, green 215, blue 255 with black text. Nothing here raises.
#include "formulario/ReglasActividad.h"

#include <QTableWidget>

#include <functional>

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

// ---- The group and subgroup lists of the groups and experience row editors

// The lookup table of the groups: "grupos_O" for a works application, else "grupos_S".
QString TablaListaGrupos(bool obras);
// Fills `grupos` with the "grupos" section of the lookup table `tabla`. Raises ErrorVelmoran when
// the table cannot be read (the list is then as before).
void CargarListaGrupos(ListaClavesWidget &grupos, const QString &tabla);
// From now on, whenever a group becomes current, `subgrupos` is filled with that group's section
// of the lookup table `tabla()` names; a table that cannot be read is reported (Protegido).
void EnlazarSubgrupos(ListaClavesWidget &grupos, ListaClavesWidget &subgrupos, std::function<QString()> tabla);
// Shows a stored pair: its group and its subgroup; the first group instead when services no
// longer admit the pair or the group is not listed.
void SeleccionarParGrupos(ListaClavesWidget &grupos, ListaClavesWidget &subgrupos, const QString &grupo,
                          const QString &subgrupo);
