#pragma once
// The converter pipeline: turns a print document into a PDF with the converter runtime
// (velmoran-conv, run as the configured "Java" program), in three runs through EjecutarYEsperar:
// the page converter (pdfConv), the merger (PdfMerge) and the header post-processor
// (PostProcesoCabsPies), with the documented command lines.
//
// Every run works in a private work folder (mode 0700) made for it and deleted on every path out,
// failures included: the page files, the exchange document, the page PDFs and the template copies
// never outlive the run. Only the output PDF is left.
#include "DocumentoImpresion.h"
#include "ObtenerXMLTFORMS.h"

#include <QString>

#include <optional>

// B of the run's files: the output's file name up to its first '.'.
QString BaseSalida(const QString &salida);

// The heap option for the physical memory in megabytes (nothing: it could not be read):
// " -Xmx384M", or " -Xmx<n>M" below 384, or " -Xmx64M" when unknown.
QString OpcionMemoria(std::optional<qint64> megas);
// The machine's physical memory in megabytes, or nothing.
std::optional<qint64> MemoriaFisicaMegas();

// The three parameter texts. W ends with '/'; A is the seven quoted template arguments.
QString ParametrosConversor(const QString &w, const QString &b, const QString &x, const QString &fuentes);
QString ParametrosUnion(const QString &w, const QString &b, const QString &x);
// A is the draft overlay (xml_borrador.xtf) for a draft, the rehearsal's (xml_ensayo.xtf) for a
// rehearsal, none for the final document.
QString ParametrosCabeceras(const QString &w, const QString &b, const QString &x, const QString &fuentes, bool borrador,
                            const QString &salida, bool ensayo = false);

// The folder handed to the converters as the fonts folder (accepted and not used by them).
QString CarpetaTipos();

// The exchange document listing the page files, in page order (UTF-8).
QByteArray DocumentoIntercambio(const QStringList &paginas);

// What the converter answered in the exchange document.
struct RespuestaConversor {
    QString estado, codigo, descripcion;
};
// Reads comApp/response; every field is empty when missing. Raises ErrorVelmoran when the text
// is not an exchange document.
RespuestaConversor LeerRespuesta(const QByteArray &intercambio);

// Runs the pipeline. `conversor` is the converter runtime's path; the file number is empty for a
// draft (the header then carries none and the overlay marks every page "BORRADOR"); otherwise every
// header carries it labelled ("Nº de expediente: <n>", or "Nº de ensayo: <n>" and the overlay
// "ENSAYO — SIN VALIDEZ" on every sheet when `ensayo`). The header and overlay templates are read
// from the installation data (java/). A converter's notice (state "1",
// code "0") is shown through MostrarMensaje and the run goes on.
// Raises ErrorVelmoran with the reason when anything fails: a converter that cannot start, a
// failing answer or exit status, the post-processor's error file, or no PDF written. Any output
// PDF of an earlier run is removed before the converters run, so after a failure there is none.
void GenerarPDF(const TXMLTFORMS &documento, const QString &conversor, const QString &salida,
                const QString &codigoExpediente, bool ensayo = false);

// The name of an application file as the folders use it: its file name without its folder and
// its last four characters (".pol"); empty for a shorter file name.
QString NombreSolicitud(const QString &ficheroSolicitud);
// Where a PDF of the application named `nombre` goes: <data root>/enviados/<nombre>.pdf for the
// final document, <data root>/borradores/<nombre>.pdf for a draft or a rehearsal.
QString RutaPDFDeNombre(const QString &nombre, ModoImpresion modo);
// RutaPDFDeNombre of the file's NombreSolicitud.
QString RutaPDF(const QString &ficheroSolicitud, ModoImpresion modo);

// The whole draft of an application held in a model: the experience check, the print document
// from the installed templates and the pipeline. `conversor` as for GenerarPDF; the file number
// and the time the service accepted it (now when not given) in final and rehearsal mode only; a
// number the barcode cannot draw prints as text alone. Raises ErrorVelmoran: "la plantilla
// '<name>' no existe." when a template is missing, otherwise as the steps do. The model's
// experience working table is refreshed.
void GenerarDocumentoPDF(FormModel &modelo, const QString &conversor, const QString &salida, ModoImpresion modo,
                         const QString &codigoExpediente = QString(), const QDateTime &aceptada = {});

// While one lives, a draft or submission is running: the program refuses to start another,
// and windows that watch NotificadorGeneracion disable the commands that would start one, close
// an editor or quit. Raises ErrorVelmoran when another run is already under way.
class GeneracionEnCurso {
public:
    GeneracionEnCurso();
    ~GeneracionEnCurso();
    GeneracionEnCurso(const GeneracionEnCurso &) = delete;
    GeneracionEnCurso &operator=(const GeneracionEnCurso &) = delete;
    static bool Activa();
};
