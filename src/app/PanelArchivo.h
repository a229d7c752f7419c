#pragma once
// What the control panel asks of an application file before it opens or imports it, and the
// opening of an application in a new editor of the main window.
#include <QString>
#include <QUrl>

#include <functional>

class ComandosEditor;
class TFmenu;
class TFBarraEspera;
class TFPrincipal;
struct ServiciosEditor;

// "ini" for a legacy application (an INI file with a section edit or altres), "xml" for an
// application of this program, or the empty text after telling the user why the file is refused.
// A version other than this program's is accepted with a warning. The messages are shown as boxes.
QString TipoFicheroPanel(const QString &ruta);

// A new editor of the main window, given the program's services (ServiciosDeEditor) and tipo
// ("O"/"S"; empty leaves the editor's own), then filled by `abrir`, which answers false with the
// reason in the editor's UltimoError. Answers the editor, shown maximised, or nullptr with the
// reason in *error; no editor then remains (and nothing is saved by it). Raises nothing that
// `abrir` does not.
ComandosEditor *AbrirEditorNuevo(TFmenu &menu, const QString &tipo, QString *error,
                                 const std::function<bool(TFPrincipal &)> &abrir);

// Opens the application file in a new editor of the main window. tipo ("O"/"S") goes into the
// editor before the file is read; empty leaves the editor's own. Answers the editor, or nullptr
// with the reason in *error; no editor then remains.
ComandosEditor *AbrirEnEditor(TFmenu &menu, const QString &ruta, const QString &tipo, QString *error);

// What an editor of the main window is given: opening documents, the outside programs' paths
// and the wait bar of its PDF runs.
ServiciosEditor ServiciosDeEditor(TFmenu &menu);

// The main window's wait bar of the PDF runs, made on first use.
TFBarraEspera &BarraEsperaDe(TFmenu &menu);

// Opens the new copy `destino` in a new editor and fills it from the legacy INI file `origen`.
// Answers the editor, or nullptr with the reason in *error; no editor then remains.
ComandosEditor *ImportarEnEditor(TFmenu &menu, const QString &destino, const QString &origen, QString *error);

// The message shown when an application cannot be opened.
QString MensajeNoSeAbre();

// Asks the desktop to open a document (a PDF) with abrir (the shell's "open"); when it cannot,
// tells the user in Spanish with the file's path, so it can be opened by hand. Answers whether
// it opened.
bool AbrirDocumentoAvisando(const QString &ruta, const std::function<bool(const QUrl &)> &abrir);
