#pragma once
// What the hands do, the same in every window of the program: one application-wide event filter
// (InstalarFiltroInteraccion) and the one paste path (PegarEnCampo).
//
// - A window that opens (a dialog, row editor, calendar, message box; not a menu, popup, tooltip or
//   frameless wait bar) is raised and activated, so the keys go where the eyes are; it keeps the
//   focus its code gave (a first field, the field a message is about), else Qt's first in Tab
//   order. When the active window hides, the window it was opened from is activated again and
//   its focus is where it was (or where that window's code put it meanwhile).
// - The wheel over a list, spin box or slider changes it only while it has the keyboard focus;
//   otherwise the wheel scrolls the nearest scroll area (the page) and the control keeps its value.
//   The wheel never gives the focus.
// - A left click into an editable one-line field whose whole text is "0" (the placeholder of
//   amounts and numbers) focuses it and selects the "0", so what is typed replaces it.
// - A form field is a widget with a typing filter (EstablecerFiltroCampo). Ctrl+V (and the
//   platform's other paste keys) and the context menu's paste in a form field go to PegarEnCampo,
//   as the tool bar's "Pegar" does.
//
// Nothing here raises; refusals are told with MostrarMensaje.
#include <QString>

#include <functional>

class QWidget;

// A field's typing filter: from the text before an edit and the text the edit proposes, the text
// the field keeps.
using FiltroCampo = std::function<QString(const QString &anterior, const QString &propuesto)>;

// Marks `campo` (a QLineEdit or QPlainTextEdit) as a form field with its typing filter. The filter
// is kept by the widget and goes with it; setting it again replaces it.
void EstablecerFiltroCampo(QWidget *campo, FiltroCampo filtro);

// Pastes `texto` at the selection of `campo` (QLineEdit, QPlainTextEdit or QTextEdit). Line breaks
// at the end of the text are dropped; in a one-line field the others become spaces. The paste is
// taken whole or refused whole: a character Windows-1252 cannot hold, or a text the field's typing
// filter would cut, strip or change (other than upper-casing), is refused with a message and the
// field keeps what it had. Answers whether the text was pasted; a read-only or disabled field
// takes nothing and says nothing.
bool PegarEnCampo(QWidget *campo, const QString &texto);

// Installs the filter on the application. Every program with windows calls it once at start;
// calling it again changes nothing.
void InstalarFiltroInteraccion();
