#pragma once
// The command behind "Generar Borrador" (and the final document of a submission): asks for the
// converter runtime, checks the templates, shows the wait bar "Generando PDF", makes the PDF
// (GenerarDocumentoPDF) and opens it in the viewer. The PDF is made whether or not a viewer can
// show it; without one the user is told where it is and may open its folder. Widget-free: the
// wait bar, the viewer and the folder come as functions, so the editor, the submission and the
// tests share this code.
#include "ObtenerXMLTFORMS.h"

#include <QString>

#include <functional>

class FormModel;

struct ServiciosImpresion {
    std::function<QString()> rutaConversor; // the configured "Java" program; empty: stop silently
    std::function<QString()> rutaVisor; // the viewer, asked after the PDF is made; empty: none; "0": never open
    std::function<void(const QString &texto)> mostrarEspera; // the wait bar (optional)
    std::function<void()> ocultarEspera;
    // Opens the PDF in the viewer; answers false when the viewer could not be started (default
    // AbrirEnVisor).
    std::function<bool(const QString &visor, const QString &pdf)> abrirVisor;
    // Shows a folder on the desktop; answers false when it could not (default: the desktop's opener).
    std::function<bool(const QString &carpeta)> abrirCarpeta;
};

// Said when no viewer could show the PDF made at `pdf`, with the question whether to open its folder.
QString AvisoSinVisor(const QString &pdf);

// Head of every failure message, verbatim.
inline constexpr const char *kFormularioNoGenerado = "Formulario No Generado\rSe ha producido el siguiente error: ";

// Runs the command for the application file `fichero` held in the model; the PDF goes to
// RutaPDF(fichero, modo). One run at a time (GeneracionEnCurso): while it runs, another start is
// refused with a message. Shows its own messages (the failure head and the reason, through
// MostrarMensaje) and raises nothing; answers the PDF's path, or empty when none was made.
// The wait bar is hidden on every path. The caller sounds the beep on success.
QString Imprime(FormModel &modelo, const QString &fichero, ModoImpresion modo, const ServiciosImpresion &servicios,
                const QString &codigoExpediente = QString());

// Shows the wait bar "Generando PDF" while it lives and hides it on every path out.
class EsperaGeneracion {
public:
    explicit EsperaGeneracion(const ServiciosImpresion &servicios);
    ~EsperaGeneracion();
    EsperaGeneracion(const EsperaGeneracion &) = delete;
    EsperaGeneracion &operator=(const EsperaGeneracion &) = delete;

private:
    const ServiciosImpresion &m_servicios;
};

// Starts the viewer on the PDF, detached. Answers false when it cannot be started. The desktop's
// opener (xdg-open) looks for a viewer itself and ends with an error when there is none, so it is
// watched for two seconds (the event loop goes on): an error then is a failure, an opener still
// running shows the PDF in a viewer it waits for.
bool AbrirEnVisor(const QString &visor, const QString &pdf);
