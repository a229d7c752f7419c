/*
 * Makes a PDF from a print document by running an external Java-style converter three times inside
 * a private work folder. Each page is written as a file, and an exchange file lists them. The
 * first run converts the pages and writes its answer back into that exchange file. The second run
 * merges the pages into tempTotal.pdf, and the third stamps the headers, plus a draft or rehearsal
 * overlay, and writes the final output. A failure at any stage raises ErrorVelmoran.
 * GenerarDocumentoPDF builds the document from the form first. GeneracionEnCurso keeps one
 * process-wide flag so that only one run happens at a time, and announces each change through the
 * notifier.
 */
#include "GenerarPDF.h"

#include "NotificadorGeneracion.h"

#include "common/ArchivoAtomico.h"
#include "common/CarpetaPrograma.h"
#include "common/CodecsTexto.h"
#include "common/EjecutarYEsperar.h"
#include "common/Error.h"
#include "common/Mensajes.h"
#include "common/Texto1252.h"
#include "formulario/Experiencia.h"
#include "formulario/FormModel.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <unistd.h>

namespace {

// Class paths are separated by ';'; the '.' entry is the first of them.
constexpr const char *kClasesConversor
    = ".;pdfConv.jar;XMLConv.jar;iText-2.0.8.jar;ss_css2.jar;jdom.jar;xercesImpl.jar;xml-apis.jar;saxpath.jar;"
      "jaxen-core.jar;jaxen-jdom.jar";
constexpr const char *kClasesPaginacion = ".;PaginaORVEN.jar;XMLConv.jar;iText-2.0.8.jar;ss_css2.jar";
// The header template is copied into the work folder as ini_t.xtf with its marker replaced. The
// overlay files are copied under their own names, which must match the literal names in
// ParametrosCabeceras.
constexpr const char *kCabecera = "xml_p_ini_codigo.xtf";
constexpr const char *kSuperpuesta = "xml_borrador.xtf";
constexpr const char *kSuperpuestaEnsayo = "xml_ensayo.xtf";
constexpr const char *kCabeceraRun = "ini_t.xtf";

// Set and cleared only by GeneracionEnCurso; nothing else writes it.
bool GeneracionActiva = false;

// The message for a file another program keeps open.
ErrorVelmoran ArchivoEnUso(const QString &ruta)
{
    // The '\r' characters split the message into lines.
    return ErrorVelmoran(QStringLiteral("Compruebe que el archivo\r'") + ruta
                         + QStringLiteral("'\rno esté siendo utilizado."));
}

// The output and its error file of an earlier run are removed first: neither may pass for this
// run's result.
void QuitarSalidaAnterior(const QString &salida)
{
    // A file that is missing is fine; one that exists but cannot be removed raises the in-use
    // message and stops the run before any converter starts.
    for (const QString &ruta : {salida, salida + QStringLiteral(".txt")})
        if (QFileInfo(ruta).isFile() && !QFile::remove(ruta))
            throw ArchivoEnUso(ruta);
}

// Reads the whole file, replaces every occurrence of the marker as bytes, and writes the result to
// a folder that must already exist.
void CopiarSustituyendo(const QString &origen, const QString &destino, const QByteArray &marcador,
                        const QByteArray &valor)
{
    QByteArray texto = LeerArchivo(origen);
    texto.replace(marcador, valor);
    GuardarArchivo(destino, texto, CarpetaDestino::DebeExistir);
}

// The labelled file number as the header template's text (RotuloExpediente: any number prints),
// with its markup escaped.
QByteArray TextoCabecera(const QString &rotulo) { return A1252(rotulo.toHtmlEscaped()); }

// With exigirCero false, the exit code is ignored; the program runs hidden with w as the folder
// passed along.
void Ejecutar(const QString &conversor, const QString &parametros, const QString &w, const QString &etapa,
              bool exigirCero)
{
    const int codigo = EjecutarYEsperar(conversor, parametros, ModoVentana::Oculta, w);
    if (exigirCero && codigo != 0)
        throw ErrorVelmoran(QStringLiteral("%1 ha terminado con el código de error %2.").arg(etapa).arg(codigo));
}

} // namespace

// Cuts at the first point of the file name, so "sol.v2.pdf" gives "sol" and "informe" stays as it
// is; the result prefixes every work file.
QString BaseSalida(const QString &salida)
{
    const QString nombre = QFileInfo(salida).fileName();
    const qsizetype punto = nombre.indexOf(QLatin1Char('.'));
    return punto < 0 ? nombre : nombre.left(punto);
}

QString OpcionMemoria(std::optional<qint64> megas)
{
    if (!megas)
        return QStringLiteral(" -Xmx64M");
    if (*megas < 384)
        return QStringLiteral(" -Xmx%1M").arg(*megas);
    return QStringLiteral(" -Xmx384M");
}

// Pages times page size in bytes, then divided into megabytes; casting to qint64 before
// multiplying keeps 8 GB (2097152 pages of 4096 bytes = 8192) from overflowing a 32-bit long.
std::optional<qint64> MemoriaFisicaMegas()
{
    const long paginas = sysconf(_SC_PHYS_PAGES);
    const long tamano = sysconf(_SC_PAGESIZE);
    if (paginas <= 0 || tamano <= 0)
        return std::nullopt;
    return static_cast<qint64>(paginas) * tamano / 1024 / 1024;
}

QString CarpetaTipos() { return QStringLiteral("/usr/share/fonts/"); }

// ext.dirs takes the folder without its slash, while file paths join w and b directly and so need
// it.
static QString SinBarraFinal(const QString &w) { return w.endsWith(QLatin1Char('/')) ? w.chopped(1) : w; }

// For w "/t/" and b "s", the page list argument is "/t/scomunicacion.xml", the same path
// GenerarPDF writes the exchange file to; the font folder goes last, unquoted.
QString ParametrosConversor(const QString &w, const QString &b, const QString &x, const QString &fuentes)
{
    return QStringLiteral("-Djava.ext.dirs=\"%1\"%2 -cp %3 pdfConv \"%4%5comunicacion.xml\" %6")
        .arg(SinBarraFinal(w), x, QLatin1String(kClasesConversor), w, b, fuentes);
}

// %1 appears twice, as ext.dirs and as the folder to read pages from; the merged file goes to w +
// b + "tempTotal.pdf", which GenerarPDF checks for afterwards.
QString ParametrosUnion(const QString &w, const QString &b, const QString &x)
{
    return QStringLiteral("-Djava.ext.dirs=\"%1\"%2 -cp %3 vestra/conversores/paginacionpdf/PdfMerge \"%1\" "
                          "\"%4%5tempTotal.pdf\" ")
        .arg(SinBarraFinal(w), x, QLatin1String(kClasesPaginacion), w, b);
}

// The first argument is the overlay for a draft, or for a rehearsal when not a draft, or empty
// otherwise; ini_t.xtf is always named. The other numbers are passed through as written, and the
// output path is quoted.
QString ParametrosCabeceras(const QString &w, const QString &b, const QString &x, const QString &fuentes, bool borrador,
                            const QString &salida, bool ensayo)
{
    const QString a = borrador ? QStringLiteral(R"("xml_borrador.xtf" "" "" "" "ini_t.xtf" "" "")")
        : ensayo               ? QStringLiteral(R"("xml_ensayo.xtf" "" "" "" "ini_t.xtf" "" "")")
                               : QStringLiteral(R"("" "" "" "" "ini_t.xtf" "" "")");
    return QStringLiteral("-Djava.ext.dirs=\"%1\"%2 -cp %3 vestra/conversores/paginacionpdf/PostProcesoCabsPies "
                          "%4 2.5 1 0 \"%5%6tempTotal.pdf\" \"%7\" %8")
        .arg(SinBarraFinal(w), x, QLatin1String(kClasesPaginacion), a, w, b, salida, fuentes);
}

// One inFile per page, in page order, under comApp/workPaths/inFiles. The writer emits no
// declaration of its own, so a UTF-8 declaration and CR LF are prepended by hand.
QByteArray DocumentoIntercambio(const QStringList &paginas)
{
    QByteArray texto;
    QXmlStreamWriter escritor(&texto);
    escritor.writeStartElement(QStringLiteral("comApp"));
    escritor.writeStartElement(QStringLiteral("workPaths"));
    escritor.writeStartElement(QStringLiteral("inFiles"));
    for (const QString &p : paginas)
        escritor.writeTextElement(QStringLiteral("inFile"), p);
    escritor.writeEndElement();
    escritor.writeEndElement();
    escritor.writeEndElement();
    return QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n") + texto;
}

// Tracks the element path by name. readElementText consumes the matching end tag itself, so no
// EndElement token arrives for these three fields, and their names are popped right after reading.
// Fields that are absent stay empty; a field that repeats keeps its last value.
RespuestaConversor LeerRespuesta(const QByteArray &intercambio)
{
    RespuestaConversor r;
    QXmlStreamReader lector(intercambio);
    QStringList ruta;
    bool raiz = false;
    while (!lector.atEnd()) {
        const auto token = lector.readNext();
        if (token == QXmlStreamReader::StartElement) {
            if (ruta.isEmpty())
                raiz = lector.name() == QLatin1String("comApp");
            ruta << lector.name().toString();
            const QString camino = ruta.join(QLatin1Char('/'));
            if (camino == QLatin1String("comApp/response/state"))
                r.estado = lector.readElementText(), ruta.removeLast();
            else if (camino == QLatin1String("comApp/response/error/code"))
                r.codigo = lector.readElementText(), ruta.removeLast();
            else if (camino == QLatin1String("comApp/response/error/description"))
                r.descripcion = lector.readElementText(), ruta.removeLast();
        } else if (token == QXmlStreamReader::EndElement) {
            ruta.removeLast();
        }
    }
    if (lector.hasError() || !raiz)
        throw ErrorVelmoran(QStringLiteral("La respuesta del conversor de páginas no se puede leer."));
    return r;
}

// An empty file number means a draft, and a draft is never treated as a rehearsal.
void GenerarPDF(const TXMLTFORMS &documento, const QString &conversor, const QString &salida,
                const QString &codigoExpediente, bool ensayo)
{
    const bool borrador = codigoExpediente.isEmpty();
    ensayo = ensayo && !borrador;
    const QString instalacion = CarpetaInstalacion() + QStringLiteral("java/");
    // Private (0700) and removed with everything in it on every path out of this function.
    QTemporaryDir trabajo(QDir::tempPath() + QStringLiteral("/velmoran-pdf-XXXXXX"));
    if (!trabajo.isValid())
        throw ErrorVelmoran(
            QStringLiteral("No se ha podido crear la carpeta de trabajo del PDF: %1").arg(trabajo.errorString()));
    const QString w = trabajo.path() + QLatin1Char('/');
    const QString b = BaseSalida(salida);
    const QString salidaAbsoluta = QFileInfo(salida).absoluteFilePath();

    // Done before anything is written, so a leftover PDF or error file cannot pass for this run's
    // result.
    QuitarSalidaAnterior(salidaAbsoluta);

    QStringList paginas;
    // Each page file holds the declaration followed by CR LF, the page and CR LF; processing
    // events between pages keeps the wait bar moving.
    for (int i = 0; i < documento.NumDocumentos(); ++i) {
        const QString ruta = w + b + QStringLiteral("temp%1.xml").arg(i);
        GuardarArchivo(ruta, QByteArray(kDeclaracion1252) + documento.TextoDocumento(i), CarpetaDestino::DebeExistir);
        paginas << ruta;
        QCoreApplication::processEvents();
    }
    const QString intercambio = w + b + QStringLiteral("comunicacion.xml");
    GuardarArchivo(intercambio, DocumentoIntercambio(paginas), CarpetaDestino::DebeExistir);

    const QString x = OpcionMemoria(MemoriaFisicaMegas());
    const QString f = CarpetaTipos();

    // The page converter: its answer decides, and a success needs a clean exit too.
    const int codigo = EjecutarYEsperar(conversor, ParametrosConversor(w, b, x, f), ModoVentana::Oculta, w);
    QByteArray textoRespuesta;
    // A missing or unreadable exchange file counts as no answer at all.
    try {
        textoRespuesta = LeerArchivo(intercambio);
    } catch (const ErrorVelmoran &) {
        throw ErrorVelmoran(QStringLiteral("El conversor de páginas no ha dejado respuesta."));
    }
    const RespuestaConversor r = LeerRespuesta(textoRespuesta);
    // State "0" means success; state "1" with code "0" means success with a notice; anything else
    // fails. An empty state means the file still holds only the list written above, with no
    // response in it.
    const bool aviso = r.estado == QLatin1String("1") && r.codigo == QLatin1String("0");
    if (r.estado != QLatin1String("0") && !aviso) {
        if (!r.descripcion.isEmpty())
            throw ErrorVelmoran(r.descripcion);
        throw ErrorVelmoran(
            r.estado.isEmpty()
                ? QStringLiteral("El conversor de páginas no ha dejado respuesta.")
                : QStringLiteral("El conversor de páginas ha fallado (estado %1) sin dar el motivo.").arg(r.estado));
    }
    // The exit code is checked only after the answer, so a reason given in the answer takes
    // priority over a bare exit code.
    if (codigo != 0)
        throw ErrorVelmoran(
            QStringLiteral("El conversor de páginas ha terminado con el código de error %1.").arg(codigo));
    // The notice is shown only after both checks pass, before the merge starts.
    if (aviso)
        MostrarMensaje(r.descripcion, kMensajeInformacion);

    // The merge must exit with 0 and must also leave tempTotal.pdf behind.
    Ejecutar(conversor, ParametrosUnion(w, b, x), w, QStringLiteral("La unión de las páginas"), true);
    if (!QFileInfo(w + b + QStringLiteral("tempTotal.pdf")).isFile())
        throw ErrorVelmoran(QStringLiteral("La unión de las páginas no ha dejado ningún PDF."));

    // Every sheet's header names the number with its label; a draft's header is left empty.
    CopiarSustituyendo(instalacion + QLatin1String(kCabecera), w + QLatin1String(kCabeceraRun), "#codivelmor#",
                       TextoCabecera(RotuloExpediente(
                           borrador ? ModoImpresion::Borrador : (ensayo ? ModoImpresion::Ensayo : ModoImpresion::Final),
                           codigoExpediente)));
    // Only drafts and rehearsals get an overlay file; the final output gets none.
    if (borrador || ensayo) {
        const char *superpuesta = borrador ? kSuperpuesta : kSuperpuestaEnsayo;
        GuardarArchivo(w + QLatin1String(superpuesta), LeerArchivo(instalacion + QLatin1String(superpuesta)),
                       CarpetaDestino::DebeExistir);
    }

    // The exit code is kept, but the error file is examined first. That file is read and then
    // removed so it cannot linger; an access-denied text in it becomes the in-use message for the
    // output.
    const int codigoCabeceras = EjecutarYEsperar(
        conversor, ParametrosCabeceras(w, b, x, f, borrador, salidaAbsoluta, ensayo), ModoVentana::Oculta, w);
    const QString archivoError = salidaAbsoluta + QStringLiteral(".txt");
    if (QFileInfo::exists(archivoError)) {
        const QString texto = De1252(LeerArchivo(archivoError));
        QFile::remove(archivoError);
        if (texto.contains(QLatin1String("El proceso no tiene acceso")))
            throw ArchivoEnUso(salidaAbsoluta);
        throw ErrorVelmoran(texto);
    }
    if (codigoCabeceras != 0)
        throw ErrorVelmoran(
            QStringLiteral("Las cabeceras del PDF han terminado con el código de error %1.").arg(codigoCabeceras));
    // Even after a clean run, the output file must actually exist.
    if (!QFileInfo(salidaAbsoluta).isFile())
        throw ErrorVelmoran(QStringLiteral("No se ha escrito el PDF «%1».").arg(salidaAbsoluta));
}

// Drops the last four characters, as for a three-letter extension: "sol1.xml" gives "sol1", and a
// name shorter than four characters gives the empty text.
QString NombreSolicitud(const QString &ficheroSolicitud)
{
    const QString archivo = QFileInfo(ficheroSolicitud).fileName();
    return archivo.left(qMax<qsizetype>(0, archivo.size() - 4));
}

// Final copies go to enviados/; drafts and rehearsals go to borradores/.
QString RutaPDFDeNombre(const QString &nombre, ModoImpresion modo)
{
    return CarpetaPrograma()
        + (modo == ModoImpresion::Final ? QStringLiteral("enviados/") : QStringLiteral("borradores/")) + nombre
        + QStringLiteral(".pdf");
}

QString RutaPDF(const QString &ficheroSolicitud, ModoImpresion modo)
{
    return RutaPDFDeNombre(NombreSolicitud(ficheroSolicitud), modo);
}

void GenerarDocumentoPDF(FormModel &modelo, const QString &conversor, const QString &salida, ModoImpresion modo,
                         const QString &codigoExpediente, const QDateTime &aceptada)
{
    const bool borrador = modo == ModoImpresion::Borrador;
    // A draft uses aceptada as given; any other mode uses aceptada when it is valid and the
    // current time otherwise.
    const QDateTime cuando = borrador || aceptada.isValid() ? aceptada : QDateTime::currentDateTime();
    ComprobarPlantillas(CarpetaInstalacion());
    ComprobarExperiencia(modelo);
    const PlantillasImpresion plantillas
        = LeerPlantillasImpresion(CarpetaInstalacion(), modelo.Texto(QStringLiteral("Etiposol")));
    // The wait bar animates on the event loop: it turns between pieces of a long build. The run's
    // guard keeps the editor open and refuses a second run meanwhile.
    const TXMLTFORMS documento = ObtenerXMLTFORMS(
        modelo, plantillas, modo, codigoExpediente, [] { QCoreApplication::processEvents(); }, cuando);
    // A final or rehearsal document always carries a header text (an empty one would make it a draft).
    QString numero;
    // A non-draft with no number gets a fixed text, because an empty number would make GenerarPDF
    // treat it as a draft.
    if (!borrador)
        numero = codigoExpediente.isEmpty() ? QStringLiteral("Sin número de expediente") : codigoExpediente;
    GenerarPDF(documento, conversor, salida, numero, modo == ModoImpresion::Ensayo);
}

// Function-local static, created on first use and shared by every guard.
NotificadorGeneracion &NotificadorGeneracion::Instancia()
{
    static NotificadorGeneracion instancia;
    return instancia;
}

// A refused run throws before touching the flag, and its destructor never runs, so the first run's
// flag and signal are left alone.
GeneracionEnCurso::GeneracionEnCurso()
{
    if (GeneracionActiva)
        throw ErrorVelmoran(QStringLiteral("Ya se está generando un documento; espere a que termine."));
    GeneracionActiva = true;
    emit NotificadorGeneracion::Instancia().Cambio(true);
}

// Clears the flag and signals false, including when the run ends by an exception.
GeneracionEnCurso::~GeneracionEnCurso()
{
    GeneracionActiva = false;
    emit NotificadorGeneracion::Instancia().Cambio(false);
}

bool GeneracionEnCurso::Activa() { return GeneracionActiva; }
