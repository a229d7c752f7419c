// The "Enviar datos" command against the local service: what ends where for each answer, the
// record of an accepted submission surviving a failed final PDF, earlier results never taken for
// this one's, nothing sent after a failed validation or save, and the rehearsal.
#include "ApoyoPruebas.h"
#include "ConfServicio.h"
#include "ServicioLocal.h"
#include "common/Error.h"
#include "common/Mensajes.h"
#include "document/FicheroSolicitud.h"
#include "document/SolicitudEnBlanco.h"
#include "document/UXMLsolicitud.h"
#include "envio/EnvioSolicitud.h"
#include "envio/RegistroPresentacion.h"
#include "envio/ServicioEnsayo.h"
#include "net/ThttpRTC.h"

#include <QFile>
#include <QtTest>

namespace {

// The editor's side, without windows.
struct EditorFalso : InterfazEnvio {
    // Returned by Validar; the tests set it false to check that a send stops before any save or
    // connection.
    bool valida = true;
    // When true, Guardar throws ErrorVelmoran before counting or writing anything, and the tests
    // expect that exception to come out of EnviarSolicitud.
    bool falloGuardar = false;
    int fallosPdf = 0; // how many PDF runs fail before one succeeds
    // Counted by Guardar, Conectar and GenerarPdfFinal. A PDF run counts before it may fail, so
    // pdfs is the number of attempts, not of PDFs written.
    int guardados = 0, conexiones = 0, pdfs = 0;
    // Set only by CerrarEditor; the tests read it as the sign that the submission ended with its
    // final PDF made.
    bool cerrado = false;
    // The last page given to MostrarPagina; it stays empty unless the service answered with a
    // page.
    QByteArray pagina;
    // The arguments of the last successful PDF run; a failed run leaves them unchanged.
    QString expedientePdf, solicitudPdf;

    QByteArray visto; // what the editor loaded: empty, it started without a file
    // Answered by BloqueoVigente; no test here changes it.
    bool bloqueo = true;
    QByteArray texto = TextoSolicitudEnBlanco(QStringLiteral("O")); // what a save writes

    bool Validar() override { return valida; }
    bool BloqueoVigente() override { return bloqueo; }
    QByteArray TextoVisto() override { return visto; }
    // Writes `texto` to the path and returns the same bytes, so what was saved and what the caller
    // gets back are always equal.
    QByteArray Guardar(const QString &ruta) override
    {
        if (falloGuardar)
            throw ErrorVelmoran(QStringLiteral("No se ha podido guardar la solicitud. Disco lleno."));
        ++guardados;
        EscribirTextoFicheroSolicitud(texto, ruta);
        return texto;
    }
    // Runs the exchange for real with a ThttpRTC client, so the local service sees and counts
    // every request.
    void Conectar(TfConexion &c) override
    {
        ++conexiones;
        ThttpRTC cliente;
        EjecutarConexion(c, cliente);
    }
    void GenerarPdfFinal(const QString &solicitud, const QString &expediente, const QString &pdf) override
    {
        ++pdfs;
        // With fallosPdf = 2, the first two calls throw and the third writes the PDF; pdfs is then
        // 3.
        if (fallosPdf > 0) {
            --fallosPdf;
            throw ErrorVelmoran(QStringLiteral("El conversor ha fallado."));
        }
        solicitudPdf = solicitud;
        expedientePdf = expediente;
        // With number 12345 the file holds "%PDF-1.4 12345". Being in a void function, a failed
        // QVERIFY here only returns from this method.
        QVERIFY(EscribirTodo(pdf, "%PDF-1.4 " + expediente.toUtf8()));
    }
    void MostrarPagina(const QByteArray &p) override { pagina = p; }
    void CerrarEditor() override { cerrado = true; }
};

// Records every message and answers questions from a list (No when it runs out).
struct Mensajes {
    // textos and tipos are parallel lists: the same index gives one message's text and its kind.
    QStringList textos;
    QList<int> tipos;
    QList<int> respuestas;
    // Non-questions are answered with Aceptar and take nothing from respuestas. Where one test
    // sends twice, each send gets its own Mensajes, mostly in its own block, so the texts and
    // answers of each send are checked apart.
    RespondedorMensajesTemporal guardia{[this](const QString &texto, int tipo) {
        textos.append(texto);
        tipos.append(tipo);
        if (!EsPregunta(tipo))
            return int(kRespuestaAceptar);
        // With respuestas {Si, No}, the first question gets Si, the second No, and every later one
        // No.
        return respuestas.isEmpty() ? int(kRespuestaNo) : respuestas.takeFirst();
    }};
    // Case-sensitive substring search over every recorded text.
    bool Alguno(const QString &fragmento) const
    {
        for (const QString &t : textos)
            if (t.contains(fragmento))
                return true;
        return false;
    }
};

// A blank application of kind `tipo` for the company `nif`.
QByteArray TextoDeEmpresa(const QString &tipo, const QString &nif)
{
    // The earlier record and the new save are both built here, so they differ only in kind and
    // NIF.
    TXMLSolicitudType solicitud = LeerSolicitud(TextoSolicitudEnBlanco(tipo));
    solicitud.Get_soli().Set_nif(nif);
    return solicitud.XMLFichero();
}

} // namespace

// Each test starts its own RaizPrueba and local service, and points the program at the service's
// port with a scenario name before sending. The application is sent from Pendiente(); Nombre() is
// that file's name without its extension, the name under which the record, the presented copy and
// the final PDF are looked up.
class PruebaEnvioSolicitud : public QObject {
    Q_OBJECT

    QString Pendiente() const { return CarpetaPrograma() + QStringLiteral("pendientes/Empresa 2026.pol"); }
    QString Nombre() const { return QStringLiteral("Empresa 2026"); }

private slots:
    // A submission of the same company and kind accepted earlier under another file: the user is
    // asked first (No preselected), told its file number and date; No sends nothing.
    void mismaEmpresaYaPresentada_data()
    {
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QString>("nif"); // of the application sent now
        QTest::addColumn<int>("respuesta");
        QTest::addColumn<bool>("pregunta");
        QTest::addColumn<bool>("enviada");
        // The second row expects "b-1234 5678" to count as the same company as B12345678, and a Si
        // answer to let the send go on.
        QTest::newRow("misma, no") << "O"
                                   << "B12345678" << int(kRespuestaNo) << true << false;
        QTest::newRow("misma escrita de otro modo, sí") << "O"
                                                        << "b-1234 5678" << int(kRespuestaSi) << true << true;
        // A different kind or company, or no NIF at all, must not be asked about: these rows are
        // sent even though their answer would be No.
        QTest::newRow("otro tipo") << "S"
                                   << "B12345678" << int(kRespuestaNo) << false << true;
        QTest::newRow("otra empresa") << "O"
                                      << "A87654321" << int(kRespuestaNo) << false << true;
        QTest::newRow("sin NIF") << "O" << QString() << int(kRespuestaNo) << false << true;
    }
    void mismaEmpresaYaPresentada()
    {
        QFETCH(QString, tipo);
        QFETCH(QString, nif);
        QFETCH(int, respuesta);
        QFETCH(bool, pregunta);
        QFETCH(bool, enviada);
        RaizPrueba raiz;
        ServicioLocal servicio;
        // With no arguments, the service gives the file number 12345 (see
        // aceptadaLlegaAPresentadas).
        QVERIFY(servicio.Arrancar({}));
        ConfigurarServicioLocal(servicio.PuertoHttp(), QStringLiteral("normal"));
        // An earlier acceptance under another name, «Primera», kind O, NIF B12345678, number 777.
        RegistrarPresentacion(QStringLiteral("Primera"),
                              TextoDeEmpresa(QStringLiteral("O"), QStringLiteral("B12345678")), QStringLiteral("777"));
        // The date is read back from the record so that the message check uses the same instant,
        // shown in local time as dd/MM/yyyy HH:mm.
        const QDateTime fecha = LeerPresentacion(QStringLiteral("Primera"))->fecha;
        Mensajes mensajes;
        // The one answer for the duplicate question, if it is asked; any later question gets No.
        mensajes.respuestas = {respuesta};
        EditorFalso editor;
        editor.texto = TextoDeEmpresa(tipo, nif);
        EnviarSolicitud(editor, Pendiente());
        const QString texto = QStringLiteral("Ya se presentó una solicitud con el mismo NIF/CIF");
        QCOMPARE(mensajes.Alguno(texto), pregunta);
        if (pregunta) {
            // The first message with that text; its kind is found at the same index in tipos.
            const QString dicho = mensajes.textos.filter(texto).first();
            QCOMPARE(mensajes.tipos.at(mensajes.textos.indexOf(dicho)), int(kMensajeConfirmacion)); // No preselected
            QVERIFY2(dicho.contains(QStringLiteral("«Primera»")) && dicho.contains(QStringLiteral("expediente 777"))
                         && dicho.contains(fecha.toLocalTime().toString(QStringLiteral("dd/MM/yyyy HH:mm"))),
                     qPrintable(dicho));
        }
        // Sent means one request, no pending file left and a record under Nombre(); not sent means
        // none of these.
        QCOMPARE(servicio.Cuenta(QStringLiteral("servicio")), enviada ? 1 : 0);
        QCOMPARE(QFileInfo::exists(Pendiente()), !enviada);
        QCOMPARE(LeerPresentacion(Nombre()).has_value(), enviada);
    }

    void aceptadaLlegaAPresentadas()
    {
        RaizPrueba raiz;
        ServicioLocal servicio;
        QVERIFY(servicio.Arrancar({}));
        ConfigurarServicioLocal(servicio.PuertoHttp(), QStringLiteral("normal"));
        Mensajes mensajes;
        EditorFalso editor;
        // The default editor validates, saves a blank kind O and makes its PDF at the first try.
        EnviarSolicitud(editor, Pendiente());

        QCOMPARE(servicio.Cuenta(QStringLiteral("servicio")), 1);
        QVERIFY(editor.cerrado);
        QVERIFY(!QFile::exists(Pendiente()));
        // The PDF is made from the copy in the presented folder, with the number the service gave.
        QCOMPARE(editor.expedientePdf, QStringLiteral("12345"));
        QCOMPARE(editor.solicitudPdf, RutaPresentada(Nombre()));
        // The copy read back through the file routines equals what Guardar wrote.
        QCOMPARE(LeerTextoFicheroSolicitud(RutaPresentada(Nombre())), TextoSolicitudEnBlanco(QStringLiteral("O")));
        QVERIFY(!EsSolicitudEnClaro(LeerTodo(RutaPresentada(Nombre())))); // stored encrypted
        const std::optional<Presentacion> p = LeerPresentacion(Nombre());
        QVERIFY(p && p->expediente == QStringLiteral("12345") && p->pdfHecho);
        QVERIFY(!LeerTodo(RutaRegistroPresentacion(Nombre())).contains("12345")); // encrypted too
        QVERIFY(QFile::exists(RutaPdfFinal(Nombre())));
        QVERIFY(mensajes.Alguno(QStringLiteral("número de expediente 12345")));
    }

    // Refused, a page, or a failed exchange: the application stays where it was, unrecorded.
    void noAceptada_data()
    {
        QTest::addColumn<QString>("escenario");
        QTest::addColumn<QString>("mensaje"); // expected among the messages; empty: none expected
        QTest::addColumn<bool>("pagina");
        QTest::newRow("ERROR") << "error"
                               << "Solicitud rechazada por el servicio de pruebas." << false;
        QTest::newRow("ERROR sin mensaje") << "error-solo"
                                           << "sin indicar el motivo" << false;
        QTest::newRow("página") << "pagina-script"
                                << "" << true;
        QTest::newRow("404") << "404"
                             << "No se ha encontrado la dirección indicada" << false;
        QTest::newRow("503") << "503"
                             << "Servicio no disponible" << false;
        // "cortar" drops the connection after the service has taken the request, so the message
        // must say it may have been received.
        QTest::newRow("corte tras recibirla") << "cortar"
                                              << "Es posible que el servicio la haya recibido" << false;
        // A chunked OK is accepted; the early return below skips the checks for a refusal.
        QTest::newRow("troceada") << "troceada"
                                  << "" << false; // accepted: checked below
    }
    void noAceptada()
    {
        QFETCH(QString, escenario);
        QFETCH(QString, mensaje);
        QFETCH(bool, pagina);
        RaizPrueba raiz;
        ServicioLocal servicio;
        QVERIFY(servicio.Arrancar({}));
        ConfigurarServicioLocal(servicio.PuertoHttp(), escenario);
        Mensajes mensajes;
        EditorFalso editor;
        EnviarSolicitud(editor, Pendiente());
        // Every scenario, refusals included, reaches the service exactly once.
        QCOMPARE(servicio.Cuenta(QStringLiteral("servicio")), 1);
        if (escenario == QLatin1String("troceada")) {
            QVERIFY(editor.cerrado); // a chunked "OK" is an ordinary acceptance
            return;
        }
        QVERIFY(!editor.cerrado);
        QVERIFY(QFile::exists(Pendiente()));
        QVERIFY(!QFile::exists(RutaPresentada(Nombre())));
        QVERIFY(!LeerPresentacion(Nombre()));
        QCOMPARE(editor.pdfs, 0);
        QCOMPARE(!editor.pagina.isEmpty(), pagina);
        // An empty expected message means no text is checked: the page row, and "troceada", which
        // returned earlier.
        if (!mensaje.isEmpty())
            QVERIFY2(mensajes.Alguno(mensaje), qPrintable(mensajes.textos.join(u'|')));
    }

    // An answer of blanks only is no acceptance: a failure, never a recorded submission.
    void respuestaVaciaNoSeRegistra()
    {
        RaizPrueba raiz;
        ServicioLocal servicio;
        QVERIFY(servicio.Arrancar({}));
        // "vacia" makes the service answer with blanks only.
        ConfigurarServicioLocal(servicio.PuertoHttp(), QStringLiteral("vacia"));
        Mensajes mensajes;
        EditorFalso editor;
        // This failure comes out of EnviarSolicitud as an exception, with the pending file, the
        // presented folder and the editor untouched.
        QVERIFY_THROWS_EXCEPTION(ErrorVelmoran, EnviarSolicitud(editor, Pendiente()));
        QVERIFY(QFile::exists(Pendiente()));
        QVERIFY(!QFile::exists(RutaPresentada(Nombre())));
        QCOMPARE(editor.pdfs, 0);
        QVERIFY(!editor.cerrado);
    }

    // Every "OK" is recorded first, with its number exactly as given, even one the barcode cannot
    // draw: a final PDF that then fails is made again from the record, and the application is
    // never sent a second time.
    void aceptadaConCualquierNumero_data()
    {
        QTest::addColumn<QString>("numero");
        QTest::addColumn<bool>("dibujable");
        QTest::newRow("corriente") << "2026/000123-B" << true;
        QTest::newRow("minúsculas") << "exp12" << false;
        // The comment refers to barcode code set A.
        QTest::newRow("blanco y guion bajo") << "12 34_AB" << true; // code set A holds both
        // Sixty digits: expected to be too long for the barcode.
        QTest::newRow("demasiado largo") << QString(60, u'7') << false;
        QTest::newRow("marcas") << "exp<b>12</b>&" << false;
        QTest::newRow("fuera de Windows-1252") << QStringLiteral("Nº 12 €ŁŻ") << false;
        // An OK with no number is still an acceptance, recorded with an empty number.
        QTest::newRow("sin número") << "" << false;
    }
    void aceptadaConCualquierNumero()
    {
        QFETCH(QString, numero);
        QFETCH(bool, dibujable);
        RaizPrueba raiz;
        ServicioLocal servicio;
        // --numero-texto makes the service answer OK with exactly this text as the number.
        QVERIFY(servicio.Arrancar({QStringLiteral("--numero-texto"), numero}));
        ConfigurarServicioLocal(servicio.PuertoHttp(), QStringLiteral("normal"));
        EditorFalso editor;
        // Only the first PDF run fails, so the second send's PDF succeeds.
        editor.fallosPdf = 1;
        {
            Mensajes mensajes; // the retry question is answered No
            EnviarSolicitud(editor, Pendiente());
            QVERIFY(mensajes.Alguno(QStringLiteral("ha quedado presentada")));
        }
        QCOMPARE(servicio.Cuenta(QStringLiteral("servicio")), 1);
        std::optional<Presentacion> p = LeerPresentacion(Nombre());
        QVERIFY(p);
        // The number is recorded exactly as sent, even empty or with markup.
        QCOMPARE(p->expediente, numero);
        QVERIFY(!p->pdfHecho);
        QVERIFY(QFile::exists(RutaPresentada(Nombre())));
        // After the failed PDF, the pending file and the presented copy both stay, and the record
        // shows no PDF made.
        QVERIFY(QFile::exists(Pendiente()));

        Mensajes mensajes;
        // Si to the "ya se presentó" question makes the second send produce only the PDF, from the
        // record.
        mensajes.respuestas = {kRespuestaSi};
        EnviarSolicitud(editor, Pendiente()); // "Enviar datos" again: the PDF only
        QVERIFY(mensajes.Alguno(QStringLiteral("ya se presentó")));
        QCOMPARE(servicio.Cuenta(QStringLiteral("servicio")), 1);
        QVERIFY(editor.cerrado);
        QCOMPARE(editor.expedientePdf, numero);
        QVERIFY(!QFile::exists(Pendiente()));
        p = LeerPresentacion(Nombre());
        QVERIFY(p && p->pdfHecho && p->expediente == numero);
        // A barcode message must appear exactly when the number cannot be drawn: for "exp12",
        // dibujable is false, so the message is expected.
        QVERIFY2(mensajes.Alguno(QStringLiteral("código de barras")) != dibujable,
                 qPrintable(mensajes.textos.join(u'|')));
    }

    // The final PDF fails after the acceptance: the record keeps the number, and the next
    // "Enviar datos" makes the PDF from it instead of sending again.
    void pdfFallidoSeRehaceDelRegistro()
    {
        RaizPrueba raiz;
        ServicioLocal servicio;
        QVERIFY(servicio.Arrancar({}));
        ConfigurarServicioLocal(servicio.PuertoHttp(), QStringLiteral("normal"));
        EditorFalso editor;
        // More failures than this phase tries, so every PDF run here fails.
        editor.fallosPdf = 5;
        {
            Mensajes mensajes;
            // Si retries once, and that run fails too; No then gives up, which leaves pdfs at 2.
            mensajes.respuestas = {kRespuestaSi, kRespuestaNo}; // retry once, then give up
            EnviarSolicitud(editor, Pendiente());
            QVERIFY(mensajes.Alguno(QStringLiteral("ha quedado presentada con el número de expediente 12345")));
        }
        QCOMPARE(editor.pdfs, 2);
        QVERIFY(!editor.cerrado);
        QVERIFY(QFile::exists(Pendiente()));
        QVERIFY(!QFile::exists(RutaPdfFinal(Nombre())));
        std::optional<Presentacion> p = LeerPresentacion(Nombre());
        QVERIFY(p && p->expediente == QStringLiteral("12345") && !p->pdfHecho);

        // From here the PDF succeeds, and the send must come from the record, not from the
        // service.
        editor.fallosPdf = 0;
        {
            Mensajes mensajes;
            mensajes.respuestas = {kRespuestaSi};
            EnviarSolicitud(editor, Pendiente());
            QVERIFY(mensajes.Alguno(QStringLiteral("ya se presentó")));
        }
        QCOMPARE(servicio.Cuenta(QStringLiteral("servicio")), 1); // never sent again
        QVERIFY(editor.cerrado);
        QCOMPARE(editor.expedientePdf, QStringLiteral("12345"));
        QVERIFY(!QFile::exists(Pendiente()));
        p = LeerPresentacion(Nombre());
        QVERIFY(p && p->pdfHecho);
    }

    // What an earlier submission under the same name left is neither success nor overwritten.
    void resultadosAnterioresApartados()
    {
        RaizPrueba raiz;
        ServicioLocal servicio;
        // Number 700, so the new record can be told from anything left earlier.
        QVERIFY(servicio.Arrancar({QStringLiteral("--expediente"), QStringLiteral("700")}));
        ConfigurarServicioLocal(servicio.PuertoHttp(), QStringLiteral("normal"));
        // Leftovers of an earlier submission under the same name: a final PDF and a presented
        // copy.
        QVERIFY(EscribirTodo(RutaPdfFinal(Nombre()), "%PDF-1.4 viejo"));
        QVERIFY(EscribirTodo(RutaPresentada(Nombre()), "vieja"));
        EditorFalso editor;
        // The PDF fails, so any file left at RutaPdfFinal could only be the old one.
        editor.fallosPdf = 1;
        Mensajes mensajes; // the retry question is answered No
        EnviarSolicitud(editor, Pendiente());
        QVERIFY(!QFile::exists(RutaPdfFinal(Nombre()))); // the old PDF does not pass for this one
        QVERIFY(!mensajes.Alguno(QStringLiteral("El PDF definitivo está en")));
        QVERIFY(!editor.cerrado);
        const QDir enviados(CarpetaPrograma() + QStringLiteral("enviados"));
        // The old PDF is moved aside, exactly once, under an "(anterior …)" name, with its content
        // unchanged.
        const QStringList apartados = enviados.entryList({QStringLiteral("Empresa 2026 (anterior *).pdf")});
        QCOMPARE(apartados.size(), 1);
        QCOMPARE(LeerTodo(enviados.filePath(apartados.first())), QByteArray("%PDF-1.4 viejo"));
        const QDir presentadas(CarpetaPrograma() + QStringLiteral("presentadas"));
        QCOMPARE(presentadas.entryList({QStringLiteral("Empresa 2026 (anterior *).pol")}).size(), 1);
        // The record now holds this submission's number.
        QCOMPARE(LeerPresentacion(Nombre())->expediente, QStringLiteral("700"));
    }

    void nadaSeEnviaSinValidarNiGuardar()
    {
        RaizPrueba raiz;
        ServicioLocal servicio;
        QVERIFY(servicio.Arrancar({}));
        ConfigurarServicioLocal(servicio.PuertoHttp(), QStringLiteral("normal"));
        Mensajes mensajes;
        EditorFalso editor;
        editor.valida = false;
        // An invalid application makes the send return without an exception; a failed save makes
        // it throw. Neither one connects.
        EnviarSolicitud(editor, Pendiente());
        editor.valida = true;
        editor.falloGuardar = true;
        QVERIFY_THROWS_EXCEPTION(ErrorVelmoran, EnviarSolicitud(editor, Pendiente()));
        QCOMPARE(editor.conexiones, 0);
        QCOMPARE(servicio.Cuenta(QStringLiteral("servicio")), 0);
    }

    // The rehearsal goes to the service that comes with the program and touches nothing real.
    void ensayo_data()
    {
        QTest::addColumn<int>("respuesta");
        QTest::newRow("aceptada") << int(ServicioEnsayo::Respuesta::Aceptada);
        QTest::newRow("rechazada") << int(ServicioEnsayo::Respuesta::Rechazada);
        QTest::newRow("página") << int(ServicioEnsayo::Respuesta::Pagina);
    }
    void ensayo()
    {
        QFETCH(int, respuesta);
        RaizPrueba raiz;
        // The rehearsal service is started from the program named velmoran-servicio; Puerto() is
        // nonzero once it runs.
        ServicioEnsayo ensayo(Programa(QStringLiteral("velmoran-servicio")));
        ensayo.Arrancar();
        QVERIFY(ensayo.Puerto() != 0);
        // Known content that a rehearsal must leave untouched.
        QVERIFY(EscribirTodo(Pendiente(), "anterior"));
        Mensajes mensajes;
        EditorFalso editor;
        // The port and path send this submission to the rehearsal service and choose which answer
        // it gives.
        DestinoEnsayo destino;
        destino.puerto = QString::number(ensayo.Puerto());
        destino.ruta = ServicioEnsayo::Ruta(ServicioEnsayo::Respuesta(respuesta));
        EnviarSolicitud(editor, Pendiente(), destino);
        QVERIFY(!editor.cerrado);
        QCOMPARE(LeerTodo(Pendiente()), QByteArray("anterior"));
        QVERIFY(QDir(CarpetaPrograma() + QStringLiteral("presentadas")).isEmpty());
        QVERIFY(QDir(CarpetaPrograma() + QStringLiteral("enviados")).isEmpty());
        switch (ServicioEnsayo::Respuesta(respuesta)) {
        case ServicioEnsayo::Respuesta::Aceptada:
            // A rehearsal number starts with "ENSAYO-", and its PDF goes to RutaPdfEnsayo, not to
            // the real folders.
            QVERIFY(editor.expedientePdf.startsWith(QLatin1String("ENSAYO-")));
            QVERIFY(QFile::exists(RutaPdfEnsayo(Nombre())));
            QVERIFY(mensajes.Alguno(QStringLiteral("NO se ha presentado")));
            break;
        case ServicioEnsayo::Respuesta::Rechazada: QCOMPARE(editor.pdfs, 0); break;
        case ServicioEnsayo::Respuesta::Pagina: QVERIFY(!editor.pagina.isEmpty()); break;
        }
    }

    void ensayoSinServicio()
    {
        // A path that does not exist: Arrancar must throw ErrorVelmoran with the start-failure
        // message.
        ServicioEnsayo ensayo(QStringLiteral("/no/existe/velmoran-servicio"));
        try {
            ensayo.Arrancar();
            QFAIL("arrancó un servicio que no existe");
        } catch (const ErrorVelmoran &e) {
            QVERIFY(e.mensaje().startsWith(QStringLiteral("No se ha podido arrancar el servicio de ensayo")));
        }
    }
};

// Runs the tests without a GUI application.
QTEST_GUILESS_MAIN(PruebaEnvioSolicitud)
#include "test_envio_solicitud.moc"
