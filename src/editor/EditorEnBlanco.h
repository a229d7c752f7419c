#pragma once
// The new-application command's editor until the naming dialog exists: a blank application of
// the chosen kind under a temporary name, in a maximised child window of the main window.
#include <QDateTime>
#include <QString>

class TFmenu;
class TFPrincipal;

// "Nueva <yyyyMMdd-HHmmss>".
QString NombreProvisional(const QDateTime &momento = QDateTime::currentDateTime());

// Opens the application <program's folder>/pendientes/<nombre>.pol of kind tipo ("O" or "S")
// blank in a new editor and adds it to the main window. Answers the editor, or nullptr after
// telling the user why it could not be opened (nothing is then added).
TFPrincipal *AbrirEditorEnBlanco(TFmenu &menu, const QString &tipo, const QString &nombre);
