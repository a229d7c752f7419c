#pragma once
// The fifteen annex buttons of the editor (n/i/e/b/a + Personal/Asistencia/Maquinaria + "Btn"):
// open the input template, import, export, clear, help. The work is done by the hojas layer on
// the form model; this file only picks files, opens documents and shows the messages. While an
// import reads its file, a progress dialog ("ProgresoImportarAnexo", shown after 400 ms) offers
// "Cancelar", which ends the .xls reader at once and leaves the annex as it was.
//
// Every failure is shown to the user (MostrarMensaje); nothing raises out of here.
#include <QString>

#include <functional>

class FormModel;
class QWidget;

struct AccionesAnexo {
    // The file the user picks to import, starting in `carpeta`; empty when cancelled. Unset: the
    // file dialog.
    std::function<QString(QWidget *padre, const QString &carpeta)> elegirArchivo;
    // The shell's "open". Unset: the desktop's opener.
    std::function<bool(const QString &ruta)> abrir;
    // The configured PDF viewer; help does nothing when it answers empty. Unset: always open.
    std::function<QString()> rutaVisor;
};

// Handles the button when it is an annex button and answers whether it was one.
bool PulsarBotonAnexo(const QString &boton, FormModel &modelo, QWidget *padre, const AccionesAnexo &acciones);

// Where the user's copies of the input templates go, and imports start: <data root>/Plantillas/Anexos/Entrada.
QString CarpetaEntradaAnexos();
