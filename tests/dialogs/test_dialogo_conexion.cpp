// The "Conexión" dialog against the local service, driven offscreen: the exchange starts when it
// shows, progress is shown, "Conectar" never sends twice, cancelling and closing end a slow
// exchange at once. And the answer page viewer: shown, never run or fetched, saved as received.
#include "ApoyoPruebas.h"
#include "ServicioLocal.h"
#include "dialogs/TFRespuesta.h"
#include "dialogs/TFSocket.h"
#include "net/ThttpRTC.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QTextBrowser>
#include <QTimer>
#include <QtTest>

namespace {

TfConexion Conexion(quint16 puerto, const QString &escenario)
{
    TfConexion c;
    c.Servidor = QStringLiteral("127.0.0.1");
    c.Puerto = QString::number(puerto);
    c.Ruta = QStringLiteral("/c/") + escenario;
    c.Parametros = {QStringLiteral("versionform=1"), QStringLiteral("versionproy=v"), QStringLiteral("url=u"),
                    QStringLiteral("hash=h"), QStringLiteral("xml=x")};
    return c;
}

// Runs `accion` on the dialog `ms` after it shows, then waits for it to close; answers how long
// the dialog was open.
qint64 Abrir(TfConexion &c, int ms = -1, const std::function<void(TFSocket &)> &accion = {})
{
    TFSocket dialogo(c);
    if (accion)
        QTimer::singleShot(ms, &dialogo, [&dialogo, accion] { accion(dialogo); });
    QElapsedTimer reloj;
    reloj.start();
    dialogo.exec();
    return reloj.elapsed();
}

} // namespace

class PruebaDialogoConexion : public QObject {
    Q_OBJECT
private slots:
    void exitoCierraSolo()
    {
        ServicioLocal servicio;
        QVERIFY(servicio.Arrancar({}));
        TfConexion c = Conexion(servicio.PuertoHttp(), QStringLiteral("normal"));
        bool conectarDurantePausa = true;
        QString mensaje;
        TFSocket dialogo(c);
        // Watch the dialog during the pause after the answer: "Conectar" must stay disabled.
        QObject::connect(dialogo.pausaCierre, &QTimer::timeout, &dialogo, [&] {
            conectarDurantePausa = dialogo.BAceptar->isEnabled();
            mensaje = dialogo.Lmensaje->text();
        });
        dialogo.exec();
        QVERIFY(c.RespuestaServidor);
        QVERIFY(c.CodigoError.isEmpty());
        QVERIFY(!conectarDurantePausa);
        QCOMPARE(mensaje, QStringLiteral("Conexión finalizada."));
        QVERIFY(dialogo.Lenviados->text().toInt() > 0);
        QCOMPARE(dialogo.Lrecibidos->text().toInt(), c.RespuestaServidor->size());
        QCOMPARE(servicio.Cuenta(QStringLiteral("servicio")), 1);
    }

    // Nobody listens: the request never left, so "Conectar" may try again, and it does.
    void conectarTrasUnFallo()
    {
        ServicioLocal servicio;
        QVERIFY(servicio.Arrancar({}));
        TfConexion c = Conexion(PuertoLibre(), QStringLiteral("normal"));
        bool habilitado = false;
        TFSocket dialogo(c);
        bool reintentado = false;
        QTimer vigia;
        QObject::connect(&vigia, &QTimer::timeout, &dialogo, [&] {
            if (!reintentado && dialogo.BAceptar->isEnabled()) {
                habilitado = true;
                reintentado = true;
                c.Puerto = QString::number(servicio.PuertoHttp()); // the service is there now
                dialogo.pausaCierre->stop();
                dialogo.BAceptar->click();
            }
        });
        vigia.start(5);
        dialogo.exec();
        QVERIFY(habilitado);
        QVERIFY(c.RespuestaServidor);
        QCOMPARE(servicio.Cuenta(QStringLiteral("servicio")), 1);
    }

    // After the service received the whole request, a failure does not offer "Conectar".
    void sinReintentoSiLaRecibio()
    {
        ServicioLocal servicio;
        QVERIFY(servicio.Arrancar({}));
        TfConexion c = Conexion(servicio.PuertoHttp(), QStringLiteral("cortar-tras-leer"));
        bool habilitado = false;
        TFSocket dialogo(c);
        QObject::connect(dialogo.pausaCierre, &QTimer::timeout, &dialogo,
                         [&] { habilitado = habilitado || dialogo.BAceptar->isEnabled(); });
        dialogo.exec();
        QVERIFY(!c.RespuestaServidor);
        QVERIFY(!habilitado);
        QVERIFY(c.TextoError.contains(QStringLiteral("Es posible que el servicio la haya recibido")));
    }

    // A slow answer (5 s): "Cancelar" or closing the window ends it at once.
    void cancelar_data()
    {
        QTest::addColumn<bool>("cerrarVentana");
        QTest::newRow("Cancelar") << false;
        QTest::newRow("cerrar la ventana") << true;
    }
    void cancelar()
    {
        QFETCH(bool, cerrarVentana);
        ServicioLocal servicio;
        QVERIFY(servicio.Arrancar({QStringLiteral("--demora-ms"), QStringLiteral("5000")}));
        TfConexion c = Conexion(servicio.PuertoHttp(), QStringLiteral("lento"));
        const qint64 abierto = Abrir(c, 300, [cerrarVentana](TFSocket &d) {
            if (cerrarVentana)
                d.close();
            else
                d.BCancelar->click();
        });
        QVERIFY(!c.RespuestaServidor);
        QVERIFY2(abierto < 4000, qPrintable(QString::number(abierto))); // well before the answer
        QCOMPARE(servicio.Cuenta(QStringLiteral("servicio")), 1);
    }

    void paginaSinScriptsNiRed()
    {
        const QByteArray pagina
            = "<html><head><title>Aviso</title><script>document.title='ejecutado';</script></head><body>"
              "<h1>Aviso del servicio</h1><p>Texto con \xf1.</p><img src=\"http://127.0.0.1:9/e.png\">"
              "<a href=\"http://127.0.0.1:9/\">enlace</a></body></html>";
        TFRespuesta vista(pagina);
        QVERIFY(vista.Vista->toPlainText().contains(QStringLiteral("Aviso del servicio")));
        QVERIFY(vista.Vista->toPlainText().contains(QStringLiteral("Texto con ñ.")));
        QVERIFY(!vista.Vista->toPlainText().contains(QStringLiteral("document.title")));
        QVERIFY(!vista.Vista->openLinks() && !vista.Vista->openExternalLinks());
        QVERIFY(!vista.Vista->loadResource(QTextDocument::ImageResource, QUrl("http://127.0.0.1:9/e.png")).isValid());
        QTemporaryDir dir;
        vista.Guardar(dir.filePath(QStringLiteral("r.htm")));
        QCOMPARE(LeerTodo(dir.filePath(QStringLiteral("r.htm"))), pagina);
    }
};

QTEST_MAIN(PruebaDialogoConexion)
#include "test_dialogo_conexion.moc"
