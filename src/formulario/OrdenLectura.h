#pragma once
// The reading order of a page: the order in which Tab walks its controls. Top to bottom, left to
// right within a row, as the page layout places them; a control whose top lies within the first
// half of a row's first control joins that row (so a grid's buttons beside its top follow it, and
// the buttons under it come after). Only controls that can take the keyboard focus are ordered
// (edits, memos, check boxes, lists, radio groups, grids, up-downs, buttons); labels and panels
// are left out. Raises nothing; leaves no state.
#include "DisposicionPagina.h"

#include <QList>
#include <QStringList>

// The controls in reading order (stable for equal places).
QStringList OrdenLectura(const QList<ColocacionCampo> &campos);

// The reading order of the page a layout draws, for a kind of application ("O" works, anything
// else services: its moves and hidden controls applied), with the reference-year controls the
// editor places on that page.
QStringList OrdenLecturaPagina(const DisposicionPagina &disposicion, const QString &tipo);

// Where the editor places the reference-year controls on every page (those with year columns
// also get "Aplicar sólo a esta página").
QList<ColocacionCampo> ColocacionesAnyo(int pagina);
bool EsPaginaConAnyos(int pagina);
