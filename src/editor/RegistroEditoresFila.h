#pragma once
// Which row editor serves which table of the editor: one line per table in
// RegistroEditoresFila.cpp. The six group grids share one editor, registered as "Sgrupos".
// A table without a line has no row editor yet: its insert and change commands do nothing
// visible, while delete, totals and widths work. Nothing here raises.
#include <QString>

class EditorFila;
class TFPrincipal;

// Creates the row editor of a table; the window's parent (and owner) is the editor.
using FabricaEditorFila = EditorFila *(*)(TFPrincipal &editor);

// The factory of the table's row editor, or nullptr.
FabricaEditorFila FabricaEditorDeTabla(const QString &tabla);
