#pragma once
// The import of one application file into the pending folder, as the control panel's "Importar"
// does it and as the program does for a file given on the command line: an application of this
// program is copied, a legacy (INI) one is read into a new empty copy; then the copy opens in a
// new editor.
#include <QString>

class ComandosEditor;
class QWidget;
struct ServiciosPanel;

// Imports `elegido` (a .pol file) under its own name in the pending folder. When that name is
// taken the user is asked to overwrite it or to give another (the naming dialog); when an editor
// (of this or another instance) has it open, the user is told who and only asked for another
// name; a file cannot be imported over itself. A legacy import goes into a new copy: when it fails, what the copy
// replaced comes back. Every refusal and failure is told to the user (MostrarMensaje).
// Answers the editor that holds the copy, or nullptr. `seguir` is false when the user stopped or
// the file was refused before anything was written (an import of several files then stops).
// Raises ErrorVelmoran when the pending folder cannot be written.
ComandosEditor *ImportarSolicitud(const ServiciosPanel &servicios, QWidget *padre, const QString &elegido,
                                  bool &seguir);
