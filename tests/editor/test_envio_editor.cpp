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

#include <QProcess>
#include <QtTest>

namespace {

QByteArray TextoValido()
{
    FormModel m;
    relleno::RellenarValida(m, true);
    return ArchivoSolicitudPol().Generar(m);
}

QString TextoPdf(const QString &pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

class PruebaEnvioEditor : public QObject {
    Q_OBJECT
    std::unique_ptr<RaizPrueba> m_raiz;
    UsuarioGuion m_usuario;
    QStringList m_mensajes;
    std::unique_ptr<RespondedorMensajesTemporal> m_respondedor;

    QString Pendiente() const { return CarpetaPrograma() + QStringLiteral("pendientes/prueba.pol"); }

    std::unique_ptr<TFPrincipal> Abrir(const QByteArray &texto)
    {
        EscribirTextoFicheroSolicitud(texto, Pendiente());
        auto e = std::make_unique<TFPrincipal>(nullptr, QDate(2026, 5, 10));
        e->EstablecerInterfaz(&m_usuario);
        ServiciosEditor servicios;
        servicios.rutaConversor = [] { return Programa(QStringLiteral("velmoran-conv")); };
        servicios.rutaVisor = [] { return QStringLiteral("0"); };
        servicios.programaEnsayo = Programa(QStringLiteral("velmoran-servicio"));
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
        m_respondedor = std::make_unique<RespondedorMensajesTemporal>([this](const QString &t, int tipo) {
            m_mensajes << t;
            return EsPregunta(tipo) ? int(kRespuestaNo) : int(kRespuestaAceptar);
        });
    }
    void cleanup()
    {
        m_respondedor.reset();
        m_raiz.reset();
    }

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
        QVERIFY(e->NoGuardarAlCerrar);
        QTRY_VERIFY(e->isHidden());
    }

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
