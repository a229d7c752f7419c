// The converter pipeline: command lines, run files and their names, the converter's answers,
// the post-processor's error file, the work folder left empty on every path, and the whole
// draft of both fixture applications through the real converter runtime, checked with
// pdftotext and qpdf.
#include "common/CarpetaPrograma.h"
#include "common/Error.h"
#include "common/Mensajes.h"
#include "common/TCrypto.h"
#include "draft/GenerarPDF.h"
#include "draft/Imprime.h"
#include "draft/NotificadorGeneracion.h"
#include "formulario/ArchivoSolicitudPol.h"
#include "formulario/FormModel.h"

#include "ApoyoPruebas.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

// An environment variable set while the guard lives, restored on every path.
class VariableTemporal {
public:
    // Records whether the variable existed and its old value before overwriting it, so the
    // destructor can tell an unset variable from one set to an empty value. For example, with
    // TMPDIR unset, m_habia is false and the destructor unsets TMPDIR rather than leaving it
    // empty.
    VariableTemporal(const char *nombre, const QByteArray &valor)
        : m_nombre(nombre), m_habia(qEnvironmentVariableIsSet(nombre)), m_antes(qgetenv(nombre))
    {
        qputenv(nombre, valor);
    }
    // Restoring in the destructor brings the old environment back even when a failing QCOMPARE or
    // QVERIFY returns early from the test, or an exception leaves the scope.
    ~VariableTemporal()
    {
        if (m_habia)
            qputenv(m_nombre, m_antes);
        else
            qunsetenv(m_nombre);
    }
    // Copies are refused so that each guard is the only one restoring its variable.
    VariableTemporal(const VariableTemporal &) = delete;
    VariableTemporal &operator=(const VariableTemporal &) = delete;

private:
    // Only the pointer is kept, so the name must outlive the guard; every caller here passes a
    // string literal.
    const char *m_nombre;
    // Keeps "was set, possibly to empty" apart from "was not set", which qgetenv alone cannot
    // show.
    bool m_habia;
    QByteArray m_antes;
};

// A stand-in for the converter runtime: logs each run (stage, working folder, its files, the
// arguments) and does what the variables FALSO_* ask.
constexpr char kConversorFalso[] = R"sh(#!/bin/sh
reg="$FALSO_REGISTRO"
etapa=""; sig=""; inter=""; total=""
for a in "$@"; do
  case "$sig" in conv) inter="$a";; union1) sig=union2; continue;; union2) total="$a";; esac
  sig=""
  case "$a" in pdfConv) etapa=conv; sig=conv;; */PdfMerge) etapa=union; sig=union1;; */PostProcesoCabsPies) etapa=cab;; esac
done
for a in "$@"; do ant2="$ant1"; ant1="$a"; done
salida="$ant2"
echo "== $etapa $(pwd)" >> "$reg"; ls >> "$reg"
printf '%s\n' "$@" > "$reg.$etapa"
case "$etapa" in
conv)
  cp "$inter" "$reg.intercambio"
  if [ "$FALSO_RESPUESTA" = ninguna ]; then exit 0; fi
  estado="${FALSO_ESTADO:-0}"; codigo="${FALSO_CODIGO:-0}"
  printf '<?xml version="1.0" encoding="UTF-8"?>\n<comApp><response><state>%s</state><error><code>%s</code><description>%s</description></error></response></comApp>' "$estado" "$codigo" "$FALSO_DESCRIPCION" > "$inter"
  for f in *temp*.xml; do : > "${f%.xml}.pdf"; done
  exit "${FALSO_SALIDA_CONV:-0}";;
union) echo "%PDF-1.4" > "$total"; exit 0;;
cab)
  if [ -n "$FALSO_ERROR_CABECERAS" ]; then printf '%s' "$FALSO_ERROR_CABECERAS" > "$salida.txt"; exit 1; fi
  cp ini_t.xtf "$reg.cabecera"; echo "%PDF-1.4" > "$salida"; exit 0;;
esac
exit 2
)sh";

// Member order matters here. dir comes first because the paths below are built from it. The two
// guards then point TMPDIR into the bench and tell the script where to log. Members are destroyed
// in reverse order, so both variables are restored before the QTemporaryDir removes the folder.
struct Banco {
    QTemporaryDir dir;
    // Default member initializers run in declaration order, so these paths are valid only because
    // dir is declared above them.
    QString conversor = dir.filePath("conversor-falso");
    QString registro = dir.filePath("registro");
    QString temporal = dir.filePath("tmp");
    // Work folders the code under test creates in the temporary folder land in temporal, where
    // TemporalVacio can see anything left behind.
    VariableTemporal tmpdir{"TMPDIR", temporal.toLocal8Bit()};
    VariableTemporal reg{"FALSO_REGISTRO", registro.toLocal8Bit()};

    Banco()
    {
        // QTemporaryDir creates only its own folder, so temporal must be made before any run uses
        // TMPDIR.
        QDir().mkpath(temporal);
        EscribirTodo(conversor, kConversorFalso);
        // The execute bit lets the script run as a program; its first line hands it to /bin/sh.
        QFile::setPermissions(conversor, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // With no suffix this reads the script's main log. Suffixes such as ".conv", ".union", ".cab",
    // ".intercambio" and ".cabecera" read the per-stage files the script writes beside it.
    QString Leer(const QString &sufijo = QString()) const { return QString::fromUtf8(LeerTodo(registro + sufijo)); }
    // The script writes each argument on its own line with printf '%s\n'. For example, the
    // arguments a and b give "a\nb\n", which splits to ["a","b",""], and dropping the last entry
    // leaves ["a","b"].
    QStringList Argumentos(const QString &etapa) const
    {
        QStringList a = Leer("." + etapa).split('\n');
        a.removeLast(); // after the last line break
        return a;
    }
    // Counts every visible entry. QDir::Hidden is not passed, so hidden entries are not listed
    // here, unlike in SinCarpetasDeTrabajo.
    bool TemporalVacio() const { return QDir(temporal).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty(); }
};

// Adds one tform per page with the text "página i", Latin-1 encoded. Documento(2) adds pages 0 and
// 1, which dosPaginasEnOrden expects as Atemp0.xml and Atemp1.xml.
TXMLTFORMS Documento(int paginas)
{
    TXMLTFORMS d;
    for (int i = 0; i < paginas; ++i)
        d.AgregarDocumento(QStringLiteral("<tform><body><p>página %1</p></body></tform>").arg(i).toLatin1());
    return d;
}

// The failure of a run, or empty when it succeeded.
QString Fallo(const std::function<void()> &f)
{
    try {
        f();
    } catch (const ErrorVelmoran &e) {
        return e.mensaje();
    }
    return {};
}

// The converter runtime keeps its own runtime folder in the temporary folder; no run folder
// of ours may remain beside it.
bool SinCarpetasDeTrabajo(const QString &temporal)
{
    return QDir(temporal)
        .entryList({"velmoran-pdf-*"}, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)
        .isEmpty();
}

// Returns a heap model the caller owns; borradorDeLasFixtures wraps it in a unique_ptr. qFatal
// stops the whole test binary, not just one row, when a fixture cannot be opened.
FormModel *Abierta(const QString &nombre)
{
    auto *m = new FormModel;
    ArchivoSolicitudPol archivo;
    if (!AbrirEnModelo(archivo, *m, CarpetaFuentes() + "/tests/data/solicitudes/" + nombre))
        qFatal("fixture vacía");
    return m;
}

} // namespace

// Each private slot is one test. A slot ending in _data feeds rows to its namesake, which reads
// them with QFETCH.
class PruebaGenerarPDF : public QObject {
    Q_OBJECT
private slots:
    void opcionMemoria_data();
    void opcionMemoria();
    void baseDeSalida_data();
    void baseDeSalida();
    void dosPaginasEnOrden();
    void cabeceraPorModo_data();
    void cabeceraPorModo();
    void respuestaDelConversor_data();
    void respuestaDelConversor();
    void archivoDeErrorDeCabeceras_data();
    void archivoDeErrorDeCabeceras();
    void conversorQueNoArranca();
    void salidaAnteriorSeQuita();
    void imprimeVisorYPlantillas_data();
    void imprimeVisorYPlantillas();
    void sinVisorAbreLaCarpeta();
    void abridorDelEscritorio_data();
    void abridorDelEscritorio();
    void unaGeneracionALaVez();
    void borradorDeLasFixtures_data();
    void borradorDeLasFixtures();
    void salidaNoEscribible();
    void cliBorrador();
};

void PruebaGenerarPDF::opcionMemoria_data()
{
    // The rows fix the heap option: 256 and 383 pass through, 384 and 4096 both give 384, and
    // unknown memory gives 64. Each expected string keeps its leading space.
    QTest::addColumn<qint64>("megas");
    QTest::addColumn<bool>("conocida");
    QTest::addColumn<QString>("opcion");
    QTest::newRow("256 MB") << qint64(256) << true << " -Xmx256M";
    QTest::newRow("383 MB") << qint64(383) << true << " -Xmx383M";
    QTest::newRow("384 MB") << qint64(384) << true << " -Xmx384M";
    QTest::newRow("4 GB") << qint64(4096) << true << " -Xmx384M";
    QTest::newRow("desconocida") << qint64(0) << false << " -Xmx64M";
}

void PruebaGenerarPDF::opcionMemoria()
{
    QFETCH(qint64, megas);
    QFETCH(bool, conocida);
    QFETCH(QString, opcion);
    // With conocida false, std::nullopt is passed, so the 0 in the "desconocida" row is never
    // read.
    QCOMPARE(OpcionMemoria(conocida ? std::optional<qint64>(megas) : std::nullopt), opcion);
}

void PruebaGenerarPDF::baseDeSalida_data()
{
    // The rows pin the base to the file name up to its first dot, so "A.B.pdf" gives "A". A dot in
    // a folder name, as in "/x.y/", is ignored.
    QTest::addColumn<QString>("salida");
    QTest::addColumn<QString>("base");
    QTest::newRow("dos puntos") << "/x/enviados/A.B.pdf"
                                << "A";
    QTest::newRow("normal") << "/x/borradores/Empresa.pdf"
                            << "Empresa";
    QTest::newRow("punto en la carpeta") << "/x.y/Empresa.pdf"
                                         << "Empresa";
}

void PruebaGenerarPDF::baseDeSalida()
{
    QFETCH(QString, salida);
    QFETCH(QString, base);
    QCOMPARE(BaseSalida(salida), base);
}

void PruebaGenerarPDF::dosPaginasEnOrden()
{
    // The script copies the interchange file into registro.intercambio before overwriting it with
    // its answer, so the copy holds exactly what GenerarPDF wrote.
    Banco b;
    const QString salida = b.dir.filePath("A.B.pdf");
    GenerarPDF(Documento(2), b.conversor, salida, QString());
    QVERIFY(QFile::exists(salida));
    const QString intercambio = b.Leer(".intercambio");
    // Collects the inFile paths in written order. Two pages must come out as Atemp0 then Atemp1,
    // prefixed with the base "A" taken from A.B.pdf.
    const auto filas = QRegularExpression("<inFile>([^<]*)</inFile>").globalMatch(intercambio);
    QStringList paginas;
    for (auto it = filas; it.hasNext();)
        paginas << it.next().captured(1);
    QCOMPARE(paginas.size(), 2);
    // The work folder's name is not known beforehand, so it is recovered from the first page's
    // path; the trailing "/" is added to build the expected names.
    const QString w = QFileInfo(paginas[0]).absolutePath() + "/";
    QCOMPARE(paginas, (QStringList{w + "Atemp0.xml", w + "Atemp1.xml"}));
    QVERIFY(intercambio.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
    // The work folder is private, and the runs saw the run's files in it.
    QVERIFY(w.startsWith(b.temporal));
    const QString registro = b.Leer();
    // Each log entry is "== stage pwd" followed by the ls listing, which is sorted. This line
    // shows the conversion ran inside the work folder with the communication file and both pages
    // already present.
    QVERIFY2(registro.contains("== conv " + w.chopped(1) + "\nAcomunicacion.xml\nAtemp0.xml\nAtemp1.xml\n"),
             qPrintable(registro));
    // Some stage's listing shows the merged PDF right beside the two header templates, with no
    // other file between them.
    QVERIFY2(registro.contains("AtempTotal.pdf\nini_t.xtf\nxml_borrador.xtf"), qPrintable(registro));
    // The documented command lines, split as the runtime receives them.
    const QString x = OpcionMemoria(MemoriaFisicaMegas()).trimmed();
    // The ';'-separated classpath must reach the runtime as one argument. java.ext.dirs names the
    // work folder without its trailing slash, which is why chopped(1) is used.
    QCOMPARE(b.Argumentos("conv"),
             (QStringList{"-Djava.ext.dirs=" + w.chopped(1), x, "-cp",
                          ".;pdfConv.jar;XMLConv.jar;iText-2.0.8.jar;ss_css2.jar;jdom.jar;xercesImpl.jar;xml-apis.jar;"
                          "saxpath.jar;jaxen-core.jar;jaxen-jdom.jar",
                          "pdfConv", w + "Acomunicacion.xml", CarpetaTipos()}));
    // The merge stage gets the work folder and the merged file's path, base "A" plus
    // "tempTotal.pdf".
    QCOMPARE(b.Argumentos("union"),
             (QStringList{"-Djava.ext.dirs=" + w.chopped(1), x, "-cp",
                          ".;PaginaORVEN.jar;XMLConv.jar;iText-2.0.8.jar;ss_css2.jar",
                          "vestra/conversores/paginacionpdf/PdfMerge", w.chopped(1), w + "AtempTotal.pdf"}));
    // Nothing of the run is left.
    QVERIFY(b.TemporalVacio());
}

void PruebaGenerarPDF::cabeceraPorModo_data()
{
    // A draft, with an empty code, puts xml_borrador.xtf in the first of the seven template slots.
    // With a case number that slot is empty; ini_t.xtf is fifth either way.
    QTest::addColumn<QString>("codigo");
    QTest::addColumn<QStringList>("plantillas");
    QTest::newRow("borrador") << "" << QStringList{"xml_borrador.xtf", "", "", "", "ini_t.xtf", "", ""};
    QTest::newRow("final") << "EXP12345" << QStringList{"", "", "", "", "ini_t.xtf", "", ""};
}

void PruebaGenerarPDF::cabeceraPorModo()
{
    QFETCH(QString, codigo);
    QFETCH(QStringList, plantillas);
    Banco b;
    const QString salida = b.dir.filePath("Empresa.pdf");
    GenerarPDF(Documento(1), b.conversor, salida, codigo);
    const QStringList args = b.Argumentos("cab");
    // Arguments 0 to 4 are ext dirs, memory, -cp, classpath and class, so positions 5 to 11 are
    // the seven template slots.
    QCOMPARE(args.mid(5, 7), plantillas);
    // Strips the "-Djava.ext.dirs=" prefix to get the work folder used in the expected merged
    // path.
    const QString d = args[0].mid(QStringLiteral("-Djava.ext.dirs=").size());
    // For "Empresa.pdf" the merged file is "Empresa" plus "tempTotal.pdf" in the work folder,
    // followed by the final output and the types folder.
    QCOMPARE(args.mid(12), (QStringList{"2.5", "1", "0", d + "/EmpresatempTotal.pdf", salida, CarpetaTipos()}));
    // The script copies ini_t.xtf at the header stage, so this is the template after substitution;
    // no #codivelmor# placeholder may remain.
    const QString cabecera = b.Leer(".cabecera");
    QVERIFY(!cabecera.contains("#codivelmor#"));
    // The number with its label (the file is Windows-1252: "Nº" is not read here).
    QCOMPARE(cabecera.contains((codigo.isEmpty() ? ">" : " de expediente: ") + codigo + "</texto>"), true);
}

void PruebaGenerarPDF::respuestaDelConversor_data()
{
    // The rows fix the outcomes. State 1 with code 0 shows the description as a warning and still
    // makes the PDF. State 1 with a code, or state 2, fails with the description. Exit status 1
    // fails with the exit-code message, and no answer fails with its own message.
    QTest::addColumn<QByteArray>("estado");
    QTest::addColumn<QByteArray>("codigo");
    QTest::addColumn<QByteArray>("salidaConv");
    QTest::addColumn<QString>("fallo"); // empty: the PDF is made
    QTest::addColumn<QStringList>("avisos");
    QTest::newRow("éxito") << QByteArray("0") << QByteArray("0") << QByteArray("0") << "" << QStringList{};
    QTest::newRow("aviso: sigue") << QByteArray("1") << QByteArray("0") << QByteArray("0") << ""
                                  << QStringList{"Página ancha"};
    QTest::newRow("estado 1 con código") << QByteArray("1") << QByteArray("21") << QByteArray("0") << "Página ancha"
                                         << QStringList{};
    QTest::newRow("fallo") << QByteArray("2") << QByteArray("21") << QByteArray("1") << "Página ancha" << QStringList{};
    QTest::newRow("éxito con salida 1") << QByteArray("0") << QByteArray("0") << QByteArray("1")
                                        << "El conversor de páginas ha terminado con el código de error 1."
                                        << QStringList{};
    QTest::newRow("sin respuesta") << QByteArray("ninguna") << QByteArray() << QByteArray("0")
                                   << "El conversor de páginas no ha dejado respuesta." << QStringList{};
}

void PruebaGenerarPDF::respuestaDelConversor()
{
    QFETCH(QByteArray, estado);
    QFETCH(QByteArray, codigo);
    QFETCH(QByteArray, salidaConv);
    QFETCH(QString, fallo);
    QFETCH(QStringList, avisos);
    Banco b;
    // The "ninguna" row sets FALSO_RESPUESTA so the script exits without answering. Its empty
    // codigo then sets FALSO_CODIGO to empty, which ${FALSO_CODIGO:-0} treats as 0.
    VariableTemporal e(estado == "ninguna" ? "FALSO_RESPUESTA" : "FALSO_ESTADO", estado);
    VariableTemporal c("FALSO_CODIGO", codigo);
    VariableTemporal s("FALSO_SALIDA_CONV", salidaConv);
    VariableTemporal d("FALSO_DESCRIPCION", "Página ancha");
    QStringList mostrados;
    // Every message is recorded and accepted, so a warning never blocks the run and mostrados
    // lists exactly the warnings raised.
    RespondedorMensajesTemporal respondedor([&](const QString &t, int) {
        mostrados << t;
        return kRespuestaAceptar;
    });
    const QString salida = b.dir.filePath("E.pdf");
    QCOMPARE(Fallo([&] { GenerarPDF(Documento(2), b.conversor, salida, QString()); }), fallo);
    QCOMPARE(mostrados, avisos);
    // The PDF exists exactly when the run did not fail, so a failed run leaves no output behind.
    QCOMPARE(QFile::exists(salida), fallo.isEmpty());
    QVERIFY(b.TemporalVacio());
}

void PruebaGenerarPDF::archivoDeErrorDeCabeceras_data()
{
    // When the post-processor writes a text file beside the output and exits 1, the failure is
    // taken from that text. The "en uso" text maps to the in-use message naming the output; any
    // other text is passed on as it is.
    QTest::addColumn<QByteArray>("texto");
    QTest::addColumn<QString>("fallo");
    QTest::newRow("en uso") << QByteArray("El proceso no tiene acceso al archivo x")
                            << "Compruebe que el archivo\r'%1'\rno esté siendo utilizado.";
    QTest::newRow("otro") << QByteArray("Plantilla rota") << "Plantilla rota";
}

void PruebaGenerarPDF::archivoDeErrorDeCabeceras()
{
    QFETCH(QByteArray, texto);
    QFETCH(QString, fallo);
    Banco b;
    VariableTemporal e("FALSO_ERROR_CABECERAS", texto);
    const QString salida = b.dir.filePath("E.pdf");
    // arg fills %1 with the output path. The "otro" text has no %1, so it is compared as written.
    QCOMPARE(Fallo([&] { GenerarPDF(Documento(1), b.conversor, salida, QString()); }), fallo.arg(salida));
    // The error file the post-processor left beside the output is gone once its text has been
    // read.
    QVERIFY(!QFile::exists(salida + ".txt"));
    QVERIFY(b.TemporalVacio());
}

void PruebaGenerarPDF::conversorQueNoArranca()
{
    Banco b;
    // A program that cannot start yields the fixed message, and the temporary folder is still left
    // empty.
    QCOMPARE(Fallo([&] { GenerarPDF(Documento(1), b.dir.filePath("no-existe"), b.dir.filePath("E.pdf"), {}); }),
             QStringLiteral("Error ejecutando comando."));
    QVERIFY(b.TemporalVacio());
}

// A PDF of an earlier run never passes for this run's result.
void PruebaGenerarPDF::salidaAnteriorSeQuita()
{
    Banco b;
    const QString salida = b.dir.filePath("E.pdf");
    // An old PDF and an old error file are planted first. FALSO_ESTADO 2 then makes the run fail,
    // and neither old file may survive it.
    EscribirTodo(salida, "%PDF antiguo");
    EscribirTodo(salida + ".txt", "error antiguo");
    VariableTemporal e("FALSO_ESTADO", "2");
    QVERIFY(!Fallo([&] { GenerarPDF(Documento(1), b.conversor, salida, QString()); }).isEmpty());
    QVERIFY(!QFile::exists(salida));
    QVERIFY(!QFile::exists(salida + ".txt"));
}

void PruebaGenerarPDF::imprimeVisorYPlantillas_data()
{
    // The rows cover the viewer settings. "0" opens nothing and shows nothing. An empty viewer, or
    // one that fails to start, still makes the draft and shows the where-is-it notice. A removed
    // template makes nothing and shows the error.
    QTest::addColumn<QString>("visor");
    QTest::addColumn<QString>("quitar"); // a template removed from the installation
    QTest::addColumn<QStringList>("abiertos");
    QTest::addColumn<QString>("mensaje");
    QTest::newRow("visor") << "/usr/bin/visor"
                           << "" << QStringList{"/usr/bin/visor"} << "";
    QTest::newRow("visor 0") << "0"
                             << "" << QStringList{} << "";
    // The draft is made all the same, and the user is told where it is.
    QTest::newRow("sin visor") << ""
                               << "" << QStringList{} << "aviso";
    QTest::newRow("el visor no arranca") << "/no/arranca"
                                         << "" << QStringList{"/no/arranca"} << "aviso";
    QTest::newRow("falta una plantilla") << "/usr/bin/visor"
                                         << "anexos_a.bd" << QStringList{}
                                         << "Formulario No Generado\rSe ha producido el siguiente error: la plantilla "
                                            "'anexos_a.bd' no existe.";
}

void PruebaGenerarPDF::imprimeVisorYPlantillas()
{
    QFETCH(QString, visor);
    QFETCH(QString, quitar);
    QFETCH(QStringList, abiertos);
    QFETCH(QString, mensaje);
    Banco b;
    RaizPrueba raiz;
    InstalacionPrueba instalacion;
    if (!quitar.isEmpty())
        QVERIFY(QFile::remove(instalacion.Ruta("Plantillas/" + quitar)));
    QStringList mostrados, visores;
    QStringList espera;
    RespondedorMensajesTemporal respondedor([&](const QString &t, int) {
        mostrados << t;
        return kRespuestaAceptar;
    });
    FormModel m;
    // ServiciosImpresion is filled by position: converter, viewer, wait start, wait end, open in
    // viewer, open folder. The viewer hook succeeds only when the PDF exists and the viewer is not
    // "/no/arranca".
    ServiciosImpresion s{[&] { return b.conversor; },
                         [&] { return visor; },
                         [&](const QString &t) { espera << t; },
                         [&] { espera << "fin"; },
                         [&](const QString &v, const QString &pdf) {
                             visores << v;
                             return QFile::exists(pdf) && v != "/no/arranca";
                         },
                         [&](const QString &) {
                             mostrados << "carpeta abierta";
                             return true;
                         }};
    // The .pol's own folder does not decide the output: the draft goes to borradores under the
    // test root, named after the .pol.
    const QString pdf = Imprime(m, "/otra/carpeta/Empresa Uno.pol", ModoImpresion::Borrador, s);
    QCOMPARE(visores, abiertos);
    // "aviso" in the table is replaced by the real notice once the expected PDF path is known.
    if (mensaje == "aviso")
        mensaje = AvisoSinVisor(raiz.Ruta("borradores/Empresa Uno.pdf"));
    QCOMPARE(mostrados, mensaje.isEmpty() ? QStringList{} : QStringList{mensaje});
    const bool hecho = quitar.isEmpty();
    QCOMPARE(pdf, hecho ? raiz.Ruta("borradores/Empresa Uno.pdf") : QString());
    QCOMPARE(QFile::exists(raiz.Ruta("borradores/Empresa Uno.pdf")), hecho);
    // The wait notices are recorded only when generation actually ran: "Generando PDF", then
    // "fin".
    QCOMPARE(espera, hecho ? QStringList({"Generando PDF", "fin"}) : QStringList());
    // Final mode puts the PDF under enviados, with the same base name.
    QCOMPARE(RutaPDF("/otra/Empresa Uno.pol", ModoImpresion::Final), raiz.Ruta("enviados/Empresa Uno.pdf"));
}

// Without a viewer, "Sí" opens the PDF's folder; when even that fails, the folder is named.
void PruebaGenerarPDF::sinVisorAbreLaCarpeta()
{
    Banco b;
    RaizPrueba raiz;
    // Both cases answer Sí, which asks to open the folder. When the folder opener fails, a second
    // message names the folder.
    for (const bool seAbre : {true, false}) {
        QStringList mostrados, carpetas;
        RespondedorMensajesTemporal respondedor([&](const QString &t, int) {
            mostrados << t;
            return kRespuestaSi;
        });
        FormModel m;
        // The viewer hook returns an empty string, so no viewer is named and the no-viewer path is
        // taken.
        ServiciosImpresion s{[&] { return b.conversor; },
                             [] { return QString(); },
                             {},
                             {},
                             {},
                             [&](const QString &carpeta) {
                                 carpetas << carpeta;
                                 return seAbre;
                             }};
        const QString pdf = Imprime(m, "/x/Empresa Dos.pol", ModoImpresion::Borrador, s);
        QCOMPARE(pdf, raiz.Ruta("borradores/Empresa Dos.pdf"));
        QVERIFY(QFile::exists(pdf));
        // The folder opener is called once, with the PDF's folder.
        QCOMPARE(carpetas, QStringList{QFileInfo(pdf).absolutePath()});
        QStringList esperados{AvisoSinVisor(pdf)};
        if (!seAbre)
            esperados << "No se ha podido abrir la carpeta. Puede abrirla a mano:\n"
                    + QDir::toNativeSeparators(QFileInfo(pdf).absolutePath());
        QCOMPARE(mostrados, esperados);
    }
}

// The desktop's opener: an error at once is a failure; still running, it shows the PDF.
void PruebaGenerarPDF::abridorDelEscritorio_data()
{
    // Each row is the body of a script written as xdg-open. An error and exit 3 at once means not
    // opened. A check that succeeds means opened. A process still running, as with sleep 5, also
    // counts as opened.
    QTest::addColumn<QByteArray>("cuerpo");
    QTest::addColumn<bool>("abierto");
    QTest::newRow("sin visor") << QByteArray("echo \"no method available for opening '$1'\" >&2; exit 3") << false;
    QTest::newRow("abre y termina") << QByteArray("[ -f \"$1\" ]") << true;
    QTest::newRow("espera al visor") << QByteArray("exec sleep 5") << true;
}

void PruebaGenerarPDF::abridorDelEscritorio()
{
    QFETCH(QByteArray, cuerpo);
    QFETCH(bool, abierto);
    QTemporaryDir dir;
    const QString abridor = dir.filePath("xdg-open");
    QVERIFY(EscribirTodo(abridor, "#!/bin/sh\n" + cuerpo + "\n"));
    QVERIFY(QFile::setPermissions(abridor, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    const QString pdf = dir.filePath("b.pdf");
    QVERIFY(EscribirTodo(pdf, "%PDF-1.4"));
    QCOMPARE(AbrirEnVisor(abridor, pdf), abierto);
    // An opener that does not exist is never a success.
    QCOMPARE(AbrirEnVisor(dir.filePath("no-existe/xdg-open"), pdf), false);
}

void PruebaGenerarPDF::unaGeneracionALaVez()
{
    QStringList cambios;
    // The lambda captures cambios by reference, so the connection is cut before the function
    // returns.
    const auto conexion = QObject::connect(&NotificadorGeneracion::Instancia(), &NotificadorGeneracion::Cambio,
                                           [&](bool enCurso) { cambios << (enCurso ? "sí" : "no"); });
    {
        // While this guard lives a generation is active, and a second guard throws ErrorVelmoran;
        // leaving the block clears it.
        const GeneracionEnCurso una;
        QVERIFY(GeneracionEnCurso::Activa());
        QVERIFY_THROWS_EXCEPTION(ErrorVelmoran, GeneracionEnCurso());
        // The command refuses too, with the message head, and starts nothing.
        QStringList mostrados;
        RespondedorMensajesTemporal respondedor([&](const QString &t, int) {
            mostrados << t;
            return kRespuestaAceptar;
        });
        FormModel m;
        bool pedido = false;
        Imprime(m, "/x/E.pol", ModoImpresion::Borrador,
                {[&] {
                     pedido = true;
                     return QString("conv");
                 },
                 {},
                 {},
                 {},
                 {},
                 {}});
        QVERIFY(!pedido);
        QCOMPARE(mostrados.size(), 1);
        QVERIFY(mostrados[0].startsWith(kFormularioNoGenerado));
    }
    QVERIFY(!GeneracionEnCurso::Activa());
    QObject::disconnect(conexion);
    // Exactly one change each way: the refused guard and the refused Imprime emit nothing.
    QCOMPARE(cambios, (QStringList{"sí", "no"}));
}

void PruebaGenerarPDF::borradorDeLasFixtures_data()
{
    QTest::addColumn<QString>("fichero");
    QTest::addColumn<QString>("empresa");
    QTest::addColumn<QString>("tipo");
    QTest::newRow("obras") << "obras.pol"
                           << "CONSTRUCCIONES RIBERA DEL TAJO, S.L."
                           << "Contratistas de obras";
    QTest::newRow("servicios") << "servicios.pol"
                               << "LIMPIEZAS Y MANTENIMIENTOS SAGRA, S.A."
                               << "Contratistas de servicios";
}

// This runs the real converter on both fixtures and checks the result with qpdf, pdfinfo and
// pdftotext. It is skipped when pdftotext or qpdf is missing.
void PruebaGenerarPDF::borradorDeLasFixtures()
{
    QFETCH(QString, fichero);
    QFETCH(QString, empresa);
    QFETCH(QString, tipo);
    if (QStandardPaths::findExecutable("pdftotext").isEmpty() || QStandardPaths::findExecutable("qpdf").isEmpty())
        QSKIP("pdftotext o qpdf no están instalados");
    QTemporaryDir dir;
    // TMPDIR points into this test's folder so that SinCarpetasDeTrabajo can check for leftover
    // work folders there.
    VariableTemporal tmpdir("TMPDIR", dir.filePath("tmp").toLocal8Bit());
    QDir().mkpath(dir.filePath("tmp"));
    const std::unique_ptr<FormModel> m(Abierta(fichero));
    const QString salida = dir.filePath("salida/borrador.pdf");
    QDir().mkpath(dir.filePath("salida"));
    GenerarDocumentoPDF(*m, Programa("velmoran-conv"), salida, ModoImpresion::Borrador);
    QByteArray comprobacion;
    QCOMPARE(Ejecutar("qpdf", {"--check", salida}, &comprobacion), 0);
    QByteArray info;
    Ejecutar("pdfinfo", {salida}, &info);
    // The page count comes from pdfinfo's "Pages:" line; every fixture must give at least six
    // sheets.
    const int paginas = QRegularExpression("Pages:\\s+(\\d+)").match(QString::fromLatin1(info)).captured(1).toInt();
    QVERIFY(paginas >= 6);
    // Extracts pages desde to hasta with -layout, writing to standard output ("-").
    const auto texto = [&](int desde, int hasta) {
        QByteArray t;
        Ejecutar("pdftotext", {"-f", QString::number(desde), "-l", QString::number(hasta), "-layout", salida, "-"}, &t);
        return QString::fromUtf8(t);
    };
    const QString primera = texto(1, 1);
    QVERIFY2(primera.contains(empresa) && primera.contains(tipo), qPrintable(primera));
    QVERIFY(primera.contains("Página 1 de " + QString::number(paginas)));
    // The last three sheets are the annexes, in their order, with their rows.
    QVERIFY(texto(paginas - 2, paginas - 2).contains("03999888G"));
    QVERIFY(texto(paginas - 1, paginas - 1).contains("Geotecnia Castellana, S.L."));
    QVERIFY(texto(paginas, paginas).contains("Excavadora 25 t"));
    // No #name# placeholder may remain anywhere in the document.
    QVERIFY(!texto(1, paginas).contains(QRegularExpression("#[A-Za-z][A-Za-z0-9_]*#")));
    QVERIFY(SinCarpetasDeTrabajo(dir.filePath("tmp")));
    // Only the PDF may be in the output folder, with no error text file beside it.
    QCOMPARE(QDir(dir.filePath("salida")).entryList(QDir::Files), QStringList{"borrador.pdf"});
}

void PruebaGenerarPDF::salidaNoEscribible()
{
    QTemporaryDir dir;
    VariableTemporal tmpdir("TMPDIR", dir.filePath("tmp").toLocal8Bit());
    QDir().mkpath(dir.filePath("tmp"));
    // A folder where the PDF should go: the post-processor cannot write it.
    const QString salida = dir.filePath("ocupado.pdf");
    // A folder sits at the output path, so the real post-processor cannot write the PDF and the
    // in-use message naming that path is expected.
    QDir().mkpath(salida);
    QCOMPARE(Fallo([&] { GenerarPDF(Documento(1), Programa("velmoran-conv"), salida, QString()); }),
             "Compruebe que el archivo\r'" + salida + "'\rno esté siendo utilizado.");
    QVERIFY(SinCarpetasDeTrabajo(dir.filePath("tmp")));
}

void PruebaGenerarPDF::cliBorrador()
{
    // The command line's exit codes are checked: 0 when the draft is made, 1 for a generation
    // failure reported on stderr, and 2 for a missing argument or an unknown command.
    QTemporaryDir dir;
    const QString salida = dir.filePath("cli.pdf");
    QByteArray errores;
    QCOMPARE(Ejecutar(Programa("velmoran-cli"),
                      {"borrador", CarpetaFuentes() + "/tests/data/solicitudes/servicios.pol", salida}, nullptr,
                      &errores),
             0);
    QVERIFY(LeerTodo(salida).startsWith("%PDF"));
    QCOMPARE(Ejecutar(Programa("velmoran-cli"), {"borrador", dir.filePath("no-existe.pol"), salida}, nullptr, &errores),
             1);
    QVERIFY2(QString::fromLocal8Bit(errores).contains("Formulario No Generado"), errores.constData());
    // The first run had written cli.pdf, so this shows the failed run removed the earlier output.
    QVERIFY(!QFile::exists(salida));
    QCOMPARE(Ejecutar(Programa("velmoran-cli"), {"borrador"}, nullptr, &errores), 2);
    QCOMPARE(Ejecutar(Programa("velmoran-cli"), {"nada"}, nullptr, &errores), 2);
}

// No GUI application object is created. The moc include is needed because the Q_OBJECT class is
// declared in this .cpp.
QTEST_GUILESS_MAIN(PruebaGenerarPDF)
#include "test_generar_pdf.moc"
