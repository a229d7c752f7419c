#pragma once
// The accessible names and descriptions of a page's controls, in Spanish, as a screen reader
// announces them. They are derived from data: the name is the field's caption in the catalogue
// (the one the validation messages use), or else the caption the page layout prints beside the
// control (left on its line, else above it), or a button's hint; the Sí/No check boxes take the
// question they answer. The description is the printed page and the section heading above the
// control. A control of a year column also names the column's year field, whose value the editor
// adds ("I. Capital suscrito, año 2024").
#include "DisposicionPagina.h"

#include <QHash>
#include <QList>
#include <QString>

struct NombreAccesible {
    QString nombre; // "Empresa"
    QString descripcion; // "Página 1, Datos de la empresa"
    QString campoAnyo; // year field of the control's column, or empty
};

// The names of every control the layout places (controls without focus too). Raises nothing.
QHash<QString, NombreAccesible> NombresAccesibles(const DisposicionPagina &disposicion);

// The name of a control that belongs to no page (the reference-year controls): its caption.
NombreAccesible NombreAccesibleSinPagina(const QString &campo);

// "Página 11" from the tab caption of a page index ("Pág. 11").
QString PaginaImpresa(int pagina);

// The data check: raises ErrorVelmoran naming the first control that can take the focus and has
// no name, or whose caption is not Spanish text (empty, a bare control name).
void ComprobarNombresAccesibles(const DisposicionPagina &disposicion, const QString &origen);

// A caption as the user reads it: a caption printed in capitals becomes sentence case (short
// words in capitals, as "NIF" or "IAE", stay); spaces trimmed and ':' at the end dropped.
QString RotuloLegible(const QString &rotulo);
