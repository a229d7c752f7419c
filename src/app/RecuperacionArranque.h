#pragma once
// At start: the recovery copies of forms that were being edited when the program ended without
// saving them (formulario/Recuperacion.h), offered one by one, and the application file given on
// the command line.
#include <QString>
#include <QStringList>

class TFmenu;

// For every recovery copy whose editor is gone (OfrecerCopiasAbandonadas): a copy that its file
// already holds is deleted silently; for any other the user is told and asked
// (PreguntarRecuperacion), and the copy is opened in an editor as unsaved changes (the editor
// keeps its own copy of them), kept or deleted. A copy that cannot be read or opened is reported
// and kept; a copy of an editor running in another instance is left alone. Answers the
// application files opened (absolute paths). Raises nothing.
QStringList OfrecerRecuperaciones(TFmenu &menu);

// Opens the application file of the command line in an editor, unless it is among `abiertos`.
// A legacy (INI) file is imported into the pending folder as the control panel imports it
// (PanelImportar.h). A file that cannot be opened is reported (MostrarMensaje). Answers whether
// an editor holds it. Raises ErrorVelmoran when the pending folder cannot be written.
bool AbrirArgumento(TFmenu &menu, const QString &ruta, const QStringList &abiertos);
