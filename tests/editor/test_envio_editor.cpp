// "Enviar datos" and "Ensayar envío" through the editor, against the local service and with the
// real converter: an accepted application ends in presentadas/ with its final PDF carrying the
// file number and the editor closes; faults or a refusal send nothing or change nothing; the
// rehearsal touches nothing real.
#include "ApoyoPruebas.h"
#include "ConfServicio.h"
#include "EditorPrueba.h"
#include "ServicioLocal.h"
#include "common/Mensajes.h"
#include "envio/RegistroPresentacion.h"
#include "formulario/ArchivoSolicitudPol.h"

#include "../data/solicitudes/SolicitudValida.h"

#include <QLineEdit>
#include <QProcess>
#include <QtTest>

namespace {

// Fills a fresh model with the valid sample data and turns it into application text with
// ArchivoSolicitudPol::Generar.
QByteArray TextoValido()
{
    FormModel m;
    relleno::RellenarValida(m, true);
    return ArchivoSolicitudPol().Generar(m);
}

// Runs pdftotext with "-" as output, so the text comes back on stdout. It waits up to 60 seconds.
// If the tool cannot run, the result is an empty string and the containment checks fail.
QString TextoPdf(const QString &pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

// m_raiz and m_respondedor are rebuilt in init for every test, and cleanup clears the PDF hook and
// then resets both.
class PruebaEnvioEditor : public QObject {
    Q_OBJECT
    std::unique_ptr<RaizPrueba> m_raiz;
    UsuarioGuion m_usuario;
    QStringList m_mensajes;
    std::unique_ptr<RespondedorMensajesTemporal> m_respondedor;
    std::function<void()> m_duranteElPdf; // run when the wait bar shows, in the middle of a PDF

    // The pending application that every test writes and then opens.
    QString Pendiente() const { return CarpetaPrograma() + QStringLiteral("pendientes/prueba.pol"); }

    // Writes the text to the pending path and builds an editor with a fixed today. The converter
    // and rehearsal program come from the built programs. The wait callback runs m_duranteElPdf,
    // so a test can act in the middle of making a PDF. A failed open only logs a warning; the
    // test's own checks then fail.
    std::unique_ptr<TFPrincipal> Abrir(const QByteArray &texto)
    {
        EscribirTextoFicheroSolicitud(texto, Pendiente());
        auto e = std::make_unique<TFPrincipal>(nullptr, QDate(2026, 5, 10));
        e->EstablecerInterfaz(&m_usuario);
        ServiciosEditor servicios;
        servicios.rutaConversor = [] { return Programa(QStringLiteral("velmoran-conv")); };
        servicios.rutaVisor = [] { return QStringLiteral("0"); };
        servicios.programaEnsayo = Programa(QStringLiteral("velmoran-servicio"));
        servicios.mostrarEspera = [this](const QString &) {
            if (m_duranteElPdf)
                m_duranteElPdf();
        };
        e->EstablecerServicios(servicios);
        if (!e->AbrirSolicitud(Pendiente()))
            qWarning("AbrirSolicitud: %s", qPrintable(e->UltimoError()));
        e->show();
        return e;
    }

private slots:
    void init()
    {
        m_raiz = std::make_unique<RaizPrueba>();
        m_mensajes.clear();
        // Every message is recorded. A question is answered No, and any other message is accepted.
        m_respondedor = std::make_unique<RespondedorMensajesTemporal>([this](const QString &t, int tipo) {
            m_mensajes << t;
            return EsPregunta(tipo) ? int(kRespuestaNo) : int(kRespuestaAceptar);
        });
    }
    void cleanup()
    {
        m_duranteElPdf = nullptr;
        m_respondedor.reset();
        m_raiz.reset();
    }

    // With the service in normal mode: exactly one request, a final PDF whose text contains 12345,
    // the application moved to presentadas and out of pendientes, and the editor discarded and
    // hidden.
    void aceptadaLlegaAPresentadasYCierra()
    {
        ServicioLocal servicio;
        QVERIFY(servicio.Arrancar({}));
        ConfigurarServicioLocal(servicio.PuertoHttp(), QStringLiteral("normal"));
        auto e = Abrir(TextoValido());
        e->TBEnviarDatosClick();
        QCOMPARE(servicio.Cuenta(QStringLiteral("servicio")), 1);
        QVERIFY2(QFile::exists(RutaPdfFinal(QStringLiteral("prueba"))), qPrintable(m_mensajes.join(u'|')));
        QVERIFY(TextoPdf(RutaPdfFinal(QStringLiteral("prueba"))).contains(QStringLiteral("12345")));
        QVERIFY(QFile::exists(RutaPresentada(QStringLiteral("prueba"))));
        QVERIFY(!QFile::exists(Pendiente()));
        QVERIFY(e->DescartaAlCerrar());
        QTRY_VERIFY(e->isHidden());
    }

    // A number the barcode cannot draw is recorded as given and printed as the header's text;
    // the user is told so, and the application leaves the pending folder.
    void numeroSinCodigoDeBarras_data()
    {
        QTest::addColumn<QString>("numero");
        QTest::addColumn<QString>("impreso"); // what the PDF's text shows
        QTest::newRow("minúsculas y marcas") << "exp<12> & b_c"
                                             << "exp<12> & b_c";
        QTest::newRow("demasiado largo") << QString(40, u'7') << QString(40, u'7');
        // A character outside Windows-1252 is printed as '?', while the record keeps the number
        // exactly as given.
        QTest::newRow("fuera de Windows-1252") << QStringLiteral("AB-12 Ł") << QStringLiteral("AB-12 ?");
    }
    void numeroSinCodigoDeBarras()
    {
        QFETCH(QString, numero);
        QFETCH(QString, impreso);
        ServicioLocal servicio;
        // The service is started so that it answers with the given number.
        QVERIFY(servicio.Arrancar({QStringLiteral("--numero-texto"), numero}));
        ConfigurarServicioLocal(servicio.PuertoHttp(), QStringLiteral("normal"));
        auto e = Abrir(TextoValido());
        e->TBEnviarDatosClick();
        QCOMPARE(servicio.Cuenta(QStringLiteral("servicio")), 1);
        const std::optional<Presentacion> p = LeerPresentacion(QStringLiteral("prueba"));
        // The saved record must hold the number unchanged and mark the final PDF as made.
        QVERIFY2(p && p->expediente == numero && p->pdfHecho, qPrintable(m_mensajes.join(u'|')));
        QVERIFY(TextoPdf(RutaPdfFinal(QStringLiteral("prueba"))).contains(impreso));
        QVERIFY(!QFile::exists(Pendiente()));
        QVERIFY(std::any_of(m_mensajes.cbegin(), m_mensajes.cend(),
                            [](const QString &t) { return t.contains(QStringLiteral("como texto")); }));
        QTRY_VERIFY(e->isHidden());
    }

    // While the draft or the final PDF is made, the form takes no input (typing changes nothing)
    // and a close request is refused with the reason; afterwards the form works again.
    void sinEntradaMientrasSeGeneraElPdf_data()
    {
        QTest::addColumn<bool>("envio");
        QTest::newRow("borrador") << false;
        QTest::newRow("envío") << true;
    }
    void sinEntradaMientrasSeGeneraElPdf()
    {
        QFETCH(bool, envio);
        ServicioLocal servicio;
        QVERIFY(servicio.Arrancar({}));
        ConfigurarServicioLocal(servicio.PuertoHttp(), QStringLiteral("normal"));
        auto e = Abrir(TextoValido());
        auto *nombre = qobject_cast<QLineEdit *>(e->Control(QStringLiteral("Enombre")));
        QVERIFY(nombre);
        const QString antes = e->Modelo().Texto(QStringLiteral("Enombre"));
        int llamadas = 0;
        bool habilitado = true, cerrada = true;
        QString tecleado;
        // Runs inside the wait. It records whether the name edit is enabled, types "XYZ", reads
        // the model back and tries to close the editor.
        m_duranteElPdf = [&] {
            ++llamadas;
            habilitado = nombre->isEnabled();
            QTest::keyClicks(nombre, QStringLiteral("XYZ"));
            tecleado = e->Modelo().Texto(QStringLiteral("Enombre"));
            cerrada = e->close();
        };
        if (envio)
            e->TBEnviarDatosClick();
        else
            e->TBborradorClick();
        QCOMPARE(llamadas, 1);
        QVERIFY(!habilitado);
        QCOMPARE(tecleado, antes);
        QVERIFY(!cerrada);
        QVERIFY2(m_mensajes.filter(QStringLiteral("No se puede cerrar el formulario mientras")).size() == 1,
                 qPrintable(m_mensajes.join(u'|')));
        // Only the draft leaves the editor open; an accepted send closes it, so the form is
        // checked again only in the draft case.
        if (!envio) {
            QVERIFY(nombre->isEnabled()); // the form works again
            QVERIFY(e->isVisible());
        }
    }

    // An empty application has faults, so the service is never called, the pending file stays and
    // the editor stays open.
    void conFaltasNoSeEnviaNada()
    {
        ServicioLocal servicio;
        QVERIFY(servicio.Arrancar({}));
        ConfigurarServicioLocal(servicio.PuertoHttp(), QStringLiteral("normal"));
        auto e = Abrir(TextoSolicitudVacia());
        e->TBEnviarDatosClick();
        QCOMPARE(servicio.Cuenta(QStringLiteral("servicio")), 0);
        QVERIFY(QFile::exists(Pendiente()));
        QVERIFY(e->isVisible());
    }

    // With the service in error mode the request is made once. The refusal is shown to the user,
    // and the pending file stays while presentadas gets nothing.
    void rechazadaNoCambiaNada()
    {
        ServicioLocal servicio;
        QVERIFY(servicio.Arrancar({}));
        ConfigurarServicioLocal(servicio.PuertoHttp(), QStringLiteral("error"));
        auto e = Abrir(TextoValido());
        e->TBEnviarDatosClick();
        QCOMPARE(servicio.Cuenta(QStringLiteral("servicio")), 1);
        QVERIFY(m_mensajes.contains(QStringLiteral("Solicitud rechazada por el servicio de pruebas.")));
        QVERIFY(QFile::exists(Pendiente()));
        QVERIFY(!QFile::exists(RutaPresentada(QStringLiteral("prueba"))));
        QVERIFY(e->isVisible());
    }

    // No service is started here. The rehearsal writes a PDF into borradores whose text contains
    // "ENSAYO-". The pending file stays byte for byte the same, and presentadas and enviados stay
    // empty.
    void ensayoNoTocaNadaReal()
    {
        auto e = Abrir(TextoValido());
        const QByteArray antes = LeerTodo(Pendiente());
        e->EnsayarEnvio(0); // accepted, with a rehearsal number
        const QString pdf = CarpetaPrograma() + QStringLiteral("borradores/prueba (ensayo).pdf");
        QVERIFY2(QFile::exists(pdf), qPrintable(m_mensajes.join(u'|')));
        QVERIFY(TextoPdf(pdf).contains(QStringLiteral("ENSAYO-")));
        QCOMPARE(LeerTodo(Pendiente()), antes);
        QVERIFY(QDir(CarpetaPrograma() + QStringLiteral("presentadas")).isEmpty());
        QVERIFY(QDir(CarpetaPrograma() + QStringLiteral("enviados")).isEmpty());
        QVERIFY(e->isVisible());
    }
};

QTEST_MAIN(PruebaEnvioEditor)
#include "test_envio_editor.moc"
