// The HTTP client against the local service over real HTTP and HTTPS on 127.0.0.1: the bytes the
// service receives, status handling, failures, reconnection of attempts that carried nothing,
// time-outs, cancellation and progress events.
#include "ServicioLocal.h"
#include "net/ThttpRTC.h"

#include <QElapsedTimer>
#include <QThread>
#include <QtTest>

namespace {

const QString kSinConexion = QStringLiteral("No se ha podido conectar con el servidor.");

const QStringList kCamposEnvio = {QStringLiteral("versionform=02_10_2019"), QStringLiteral("versionproy=velmoran"),
                                  QStringLiteral("url=http://127.0.0.1:80/c/"), QStringLiteral("hash=0a1b2c"),
                                  QStringLiteral("xml=PD94bWwgdmVyc2lvbj0iMS4wIj8+PGE+w7E8L2E+")};

// Listener that records every call and the thread it came on.
struct Oyente : IhttpGrafico {
    struct Recepcion {
        qint32 recibidos, longitud;
        bool completo;
    };
    QList<Recepcion> recepciones;
    QList<qint32> envios;
    bool fueraDelHiloPrincipal = false;

    void recibirDatos(qint32 recibidos, qint32 longitud, bool completo) override
    {
        fueraDelHiloPrincipal |= QThread::currentThread() != QCoreApplication::instance()->thread();
        recepciones.append({recibidos, longitud, completo});
    }
    void enviarDatos(qint32 cuenta) override
    {
        fueraDelHiloPrincipal |= QThread::currentThread() != QCoreApplication::instance()->thread();
        envios.append(cuenta);
    }
};

// A relay on 127.0.0.1 in front of the service: the first `cortar` connections it accepts are
// closed at once, before any byte passes; the others are joined to the service's port.
class Relevo : public QObject {
public:
    Relevo(quint16 destino, int cortar) : m_destino(destino), m_cortar(cortar)
    {
        QObject::connect(&m_servidor, &QTcpServer::newConnection, this, [this] { Aceptar(); });
    }
    bool Escuchar() { return m_servidor.listen(QHostAddress::LocalHost, 0); }
    quint16 Puerto() const { return m_servidor.serverPort(); }
    int conexiones = 0;

private:
    void Aceptar()
    {
        while (QTcpSocket *entrante = m_servidor.nextPendingConnection()) {
            entrante->setParent(this);
            if (++conexiones <= m_cortar) {
                entrante->abort();
                continue;
            }
            auto *saliente = new QTcpSocket(this);
            QObject::connect(entrante, &QIODevice::readyRead, saliente, [=] { saliente->write(entrante->readAll()); });
            QObject::connect(saliente, &QIODevice::readyRead, entrante, [=] { entrante->write(saliente->readAll()); });
            QObject::connect(saliente, &QAbstractSocket::connected, saliente,
                             [=] { saliente->write(entrante->readAll()); });
            QObject::connect(saliente, &QAbstractSocket::disconnected, entrante,
                             [=] { entrante->disconnectFromHost(); });
            QObject::connect(entrante, &QAbstractSocket::disconnected, saliente,
                             [=] { saliente->disconnectFromHost(); });
            saliente->connectToHost(QHostAddress::LocalHost, m_destino);
        }
    }
    QTcpServer m_servidor;
    quint16 m_destino;
    int m_cortar;
};

QByteArray CuerpoDe(const QByteArray &peticion) { return peticion.mid(peticion.indexOf("\r\n\r\n") + 4); }

} // namespace

class PruebaCliente : public QObject {
    Q_OBJECT
    QTemporaryDir m_certificados; // the test authority, made once for every test of this program

    QStringList ArgumentosHttps() const
    {
        return {QStringLiteral("--https"), QStringLiteral("--certificados"), m_certificados.path()};
    }

private slots:
    void cleanup() { ThttpRTC::AsignarAutoridadesAdicionales({}); }

    void cuerpoRecibidoPorElServicio_data()
    {
        QTest::addColumn<QStringList>("parametros");
        QTest::addColumn<QByteArray>("cuerpo");
        QTest::newRow("blanco, & y =") << QStringList{"a=a b&c=d"} << QByteArray("a=a+b%26c%3Dd");
        QTest::newRow("Base64") << QStringList{"xml=QUJD+/9="} << QByteArray("xml=QUJD%2B/9%3D");
        QTest::newRow("Windows-1252") << QStringList{QStringLiteral("n=año €;?")} << QByteArray("n=a%F1o+%80%3B%3F");
        QTest::newRow("campos del envío")
            << kCamposEnvio
            << QByteArray("versionform=02_10_2019&versionproy=velmoran&url=http://127.0.0.1:80/c/"
                          "&hash=0a1b2c&xml=PD94bWwgdmVyc2lvbj0iMS4wIj8%2BPGE%2Bw7E8L2E%2B");
        QTest::newRow("sin parámetros") << QStringList{} << QByteArray();
    }
    void cuerpoRecibidoPorElServicio()
    {
        QFETCH(QStringList, parametros);
        QFETCH(QByteArray, cuerpo);
        ServicioLocal servicio;
        QVERIFY(servicio.Arrancar({}));
        ThttpRTC cliente;
        QByteArray respuesta;
        cliente.Post(QStringLiteral("127.0.0.1"), QString::number(servicio.PuertoHttp()), respuesta, parametros,
                     QStringLiteral("/c/e"));
        QVERIFY2(!cliente.ConError() || cliente.Respuesta(), qPrintable(cliente.MensajeError()));
        const QList<QByteArray> recibidas = servicio.Peticiones(QStringLiteral("servicio"));
        QCOMPARE(recibidas.size(), 1);
        QCOMPARE(CuerpoDe(recibidas.first()), cuerpo);
        QVERIFY(recibidas.first().contains("\r\nContent-Length: " + QByteArray::number(cuerpo.size()) + "\r\n"));
    }

    // Request line and headers, byte for byte; the Host header names a port that is not 80.
    void peticionExacta()
    {
        ServicioLocal servicio;
        QVERIFY(servicio.Arrancar({}));
        ThttpRTC cliente;
        QByteArray respuesta;
        const QByteArray puerto = QByteArray::number(servicio.PuertoHttp());
        QVERIFY2(cliente.Post(QStringLiteral("HTTP://127.0.0.1"), QString::fromLatin1(puerto), respuesta,
                              {QStringLiteral("a=1 2")}, QStringLiteral("/contexto/enviar")),
                 qPrintable(cliente.MensajeError()));
        QCOMPARE(servicio.Peticiones(QStringLiteral("servicio")).value(0),
                 "POST /contexto/enviar HTTP/1.1\r\nHOST: 127.0.0.1:" + puerto
                     + "\r\nContent-type: application/x-www-form-urlencoded\r\nContent-Length: 5\r\n"
                       "Connection: close\r\n\r\na=1+2");
    }

    void estados_data()
    {
        QTest::addColumn<QString>("escenario");
        QTest::addColumn<bool>("exito");
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<QString>("mensaje");
        QTest::addColumn<QByteArray>("cuerpoEmpieza");
        QTest::newRow("200 aceptada") << "normal" << true << ""
                                      << "" << QByteArray("OK\r\n12345\r\n");
        QTest::newRow("200 rechazada") << "error" << true << ""
                                       << "" << QByteArray("ERROR\r\nSolicitud rechazada");
        QTest::newRow("200 página") << "pagina" << true << ""
                                    << "" << QByteArray("<html>");
        QTest::newRow("200 troceada") << "troceada" << true << ""
                                      << "" << QByteArray("OK\r\n12345\r\n");
        QTest::newRow("404 con su cuerpo")
            << "404" << false << "404"
            << "No se ha encontrado la dirección indicada" << QByteArray("<html><head><title>404 No encontrado");
        QTest::newRow("500") << "500" << false << "500"
                             << "Error interno en el servidor" << QByteArray("<html><head><title>500");
        QTest::newRow("503") << "503" << false << "503"
                             << "Servicio no disponible" << QByteArray("<html><head><title>503");
    }
    void estados()
    {
        QFETCH(QString, escenario);
        QFETCH(bool, exito);
        QFETCH(QString, codigo);
        QFETCH(QString, mensaje);
        QFETCH(QByteArray, cuerpoEmpieza);
        ServicioLocal servicio;
        QVERIFY(servicio.Arrancar({}));
        ThttpRTC cliente;
        QByteArray respuesta;
        const bool resultado = cliente.Post(QStringLiteral("127.0.0.1"), QString::number(servicio.PuertoHttp()),
                                            respuesta, kCamposEnvio, QStringLiteral("/c/") + escenario);
        QCOMPARE(resultado, exito);
        QCOMPARE(cliente.ConError(), !exito);
        QCOMPARE(cliente.CodigoEstado(), codigo);
        QCOMPARE(cliente.MensajeError(), mensaje);
        QVERIFY(cliente.Respuesta().has_value());
        QCOMPARE(*cliente.Respuesta(), respuesta);
        QVERIFY2(respuesta.startsWith(cuerpoEmpieza), respuesta.constData());
        QCOMPARE(servicio.Cuenta(QStringLiteral("servicio")), 1);
    }

    // A failed answer's status and text do not stay for the next exchange of the same client.
    void elResultadoAnteriorNoSeArrastra()
    {
        ServicioLocal servicio;
        QVERIFY(servicio.Arrancar({}));
        ThttpRTC cliente;
        QByteArray respuesta;
        const QString puerto = QString::number(servicio.PuertoHttp());
        QVERIFY(!cliente.Post(QStringLiteral("127.0.0.1"), puerto, respuesta, kCamposEnvio, QStringLiteral("/c/404")));
        QVERIFY(cliente.Post(QStringLiteral("127.0.0.1"), puerto, respuesta, kCamposEnvio, QStringLiteral("/c/e")));
        QVERIFY(!cliente.ConError());
        QCOMPARE(cliente.CodigoEstado(), QString());
        QCOMPARE(cliente.MensajeError(), QString());
        QVERIFY(respuesta.startsWith("OK\r\n"));
        QVERIFY(!cliente.Post(QStringLiteral("127.0.0.1"), QString::number(PuertoLibre()), respuesta, kCamposEnvio,
                              QStringLiteral("/c/e")));
        QVERIFY(!cliente.Respuesta().has_value());
        QVERIFY(respuesta.isEmpty());
    }

    void puertoInalcanzable()
    {
        ThttpRTC cliente;
        QByteArray respuesta = "previa";
        QVERIFY(!cliente.Post(QStringLiteral("127.0.0.1"), QString::number(PuertoLibre()), respuesta, kCamposEnvio,
                              QStringLiteral("/c/e")));
        QCOMPARE(cliente.Intentos(), 1 + ThttpRTC::kReconexiones); // a refused attempt carried nothing
        QVERIFY(cliente.ConError());
        QCOMPARE(cliente.MensajeError(), kSinConexion);
        QCOMPARE(cliente.CodigoEstado(), QStringLiteral("0"));
        QVERIFY(!cliente.Respuesta().has_value());
        QVERIFY(respuesta.isEmpty());
    }

    // Bad input is told in Spanish, nothing is sent and nothing is raised.
    void datosNoValidos_data()
    {
        QTest::addColumn<QString>("servidor");
        QTest::addColumn<QString>("puerto");
        QTest::addColumn<QStringList>("parametros");
        QTest::addColumn<QString>("mensaje"); // how the message begins
        QTest::newRow("servidor") << "srv es"
                                  << "80" << QStringList{}
                                  << "Error en Post: El nombre del servidor «srv es» no es válido.";
        QTest::newRow("puerto") << "127.0.0.1"
                                << "70000" << QStringList{} << "Error en Post: El puerto «70000» no es válido.";
        QTest::newRow("texto fuera de Windows-1252")
            << "127.0.0.1"
            << "80" << QStringList{QStringLiteral("a=→")} << "Error en Post: El carácter «→»";
    }
    void datosNoValidos()
    {
        QFETCH(QString, servidor);
        QFETCH(QString, puerto);
        QFETCH(QStringList, parametros);
        QFETCH(QString, mensaje);
        ThttpRTC cliente;
        QByteArray respuesta;
        QVERIFY(!cliente.Post(servidor, puerto, respuesta, parametros, QStringLiteral("/c/e")));
        QVERIFY(cliente.ConError());
        QVERIFY2(cliente.MensajeError().startsWith(mensaje), qPrintable(cliente.MensajeError()));
        QCOMPARE(cliente.CodigoEstado(), QStringLiteral("0"));
        QVERIFY(!cliente.Respuesta().has_value());
    }

    // A connection cut before any byte of the request left (over HTTPS, during the handshake) is
    // made again; the service gets the request once. Cut every time, the attempts are bounded.
    void conexionSinEnviarNadaSeReintenta_data()
    {
        QTest::addColumn<int>("cortadas");
        QTest::addColumn<bool>("exito");
        QTest::addColumn<int>("intentos");
        QTest::newRow("la primera") << 1 << true << 2;
        QTest::newRow("todas") << 99 << false << 1 + ThttpRTC::kReconexiones;
    }
    void conexionSinEnviarNadaSeReintenta()
    {
        QFETCH(int, cortadas);
        QFETCH(bool, exito);
        QFETCH(int, intentos);
        ServicioLocal servicio;
        QVERIFY(servicio.Arrancar(ArgumentosHttps()));
        ThttpRTC::AsignarAutoridadesAdicionales(servicio.Autoridad());
        Relevo relevo(servicio.PuertoHttps(), cortadas);
        QVERIFY(relevo.Escuchar());
        ThttpRTC cliente;
        cliente.UsarSSL(true);
        QByteArray respuesta;
        QCOMPARE(cliente.Post(QStringLiteral("127.0.0.1"), QString::number(relevo.Puerto()), respuesta, kCamposEnvio,
                              QStringLiteral("/c/e")),
                 exito);
        QCOMPARE(cliente.Intentos(), intentos);
        QCOMPARE(relevo.conexiones, intentos);
        QCOMPARE(servicio.Cuenta(QStringLiteral("servicio")), exito ? 1 : 0);
        if (exito)
            QCOMPARE(respuesta, QByteArray("OK\r\n12345\r\n"));
        else
            QVERIFY(!cliente.Respuesta().has_value());
    }

    // The connection drops after the request: the request is not sent again, over HTTP or HTTPS.
    void conexionCortadaNoSeReenvia_data()
    {
        QTest::addColumn<bool>("ssl");
        QTest::newRow("HTTP") << false;
        QTest::newRow("HTTPS") << true;
    }
    void conexionCortadaNoSeReenvia()
    {
        QFETCH(bool, ssl);
        ServicioLocal servicio;
        QVERIFY(servicio.Arrancar(ArgumentosHttps()));
        ThttpRTC::AsignarAutoridadesAdicionales(servicio.Autoridad());
        ThttpRTC cliente;
        cliente.UsarSSL(ssl);
        QByteArray respuesta;
        QVERIFY(!cliente.Post(QStringLiteral("127.0.0.1"),
                              QString::number(ssl ? servicio.PuertoHttps() : servicio.PuertoHttp()), respuesta,
                              kCamposEnvio, QStringLiteral("/c/cortar")));
        QCOMPARE(cliente.MensajeError(), kSinConexion);
        QCOMPARE(cliente.CodigoEstado(), QStringLiteral("0"));
        QVERIFY(!cliente.Respuesta().has_value());
        QTest::qWait(300); // a retry, if there were one, would arrive now
        QCOMPARE(servicio.Cuenta(QStringLiteral("servicio")), 1);
        QCOMPARE(cliente.Intentos(), 1);
    }

    // The answer does not come within the receive time-out: the exchange is given up.
    void tiempoDeRecepcion()
    {
        ServicioLocal servicio;
        QVERIFY(servicio.Arrancar({QStringLiteral("--demora-ms"), QStringLiteral("4000")}));
        ThttpRTC cliente;
        TiemposHttp tiempos;
        tiempos.recepcionMs = 300;
        cliente.AsignarTiempos(tiempos);
        QByteArray respuesta;
        QVERIFY(!cliente.Post(QStringLiteral("127.0.0.1"), QString::number(servicio.PuertoHttp()), respuesta,
                              kCamposEnvio, QStringLiteral("/c/lento")));
        QCOMPARE(cliente.MensajeError(), kSinConexion);
        QCOMPARE(cliente.CodigoEstado(), QStringLiteral("0"));
        QVERIFY(!cliente.Respuesta().has_value());
        QCOMPARE(servicio.Cuenta(QStringLiteral("servicio")), 1);
    }

    // A server that accepts the connection and never completes the TLS handshake.
    void tiempoDeConexion()
    {
        QTcpServer mudo;
        QVERIFY(mudo.listen(QHostAddress::LocalHost, 0));
        ThttpRTC cliente;
        cliente.UsarSSL(true);
        TiemposHttp tiempos;
        tiempos.conexionMs = 300;
        cliente.AsignarTiempos(tiempos);
        QByteArray respuesta;
        QVERIFY(!cliente.Post(QStringLiteral("127.0.0.1"), QString::number(mudo.serverPort()), respuesta, kCamposEnvio,
                              QStringLiteral("/c/e")));
        QCOMPARE(cliente.MensajeError(), kSinConexion);
        QVERIFY(!cliente.Respuesta().has_value());
    }

    // A server that accepts the connection and never reads: once the socket buffers are full the
    // request stops moving and the send time-out gives it up.
    void tiempoDeEnvio()
    {
        QTcpServer sordo;
        QVERIFY(sordo.listen(QHostAddress::LocalHost, 0));
        sordo.pauseAccepting(); // the connection waits in the system's queue and nobody reads it
        ThttpRTC cliente;
        TiemposHttp tiempos;
        tiempos.envioMs = 300;
        cliente.AsignarTiempos(tiempos);
        QTimer::singleShot(15000, &cliente, [&] { cliente.Cancelar(); }); // only if the time-out failed
        QByteArray respuesta;
        QVERIFY(!cliente.Post(QStringLiteral("127.0.0.1"), QString::number(sordo.serverPort()), respuesta,
                              {QStringLiteral("a=") + QString(16 * 1024 * 1024, u'a')}, QStringLiteral("/c/e")));
        QCOMPARE(cliente.MensajeError(), kSinConexion);
        QVERIFY(!cliente.Respuesta().has_value());
    }

    void tiemposPorDefecto()
    {
        ThttpRTC cliente;
        QCOMPARE(cliente.Tiempos().conexionMs, 20000);
        QCOMPARE(cliente.Tiempos().envioMs, 20000);
        QCOMPARE(cliente.Tiempos().recepcionMs, 20000);
        cliente.AsignarTiempoRecepcion(0);
        cliente.AsignarTiempoRecepcion(-5);
        QCOMPARE(cliente.Tiempos().recepcionMs, 20000);
        cliente.AsignarTiempoRecepcion(45);
        QCOMPARE(cliente.Tiempos().recepcionMs, 45000);
        QCOMPARE(cliente.Tiempos().conexionMs, 20000);
    }

    // Cancelar from a timer while Post waits (as the dialog's button does): timers keep running
    // during the wait and the exchange ends at once, long before the slow answer.
    void cancelacionMientrasEspera()
    {
        ServicioLocal servicio;
        QVERIFY(servicio.Arrancar({QStringLiteral("--demora-ms"), QStringLiteral("4000")}));
        ThttpRTC cliente;
        QTimer::singleShot(300, &cliente, [&] { cliente.Cancelar(); });
        QByteArray respuesta;
        QVERIFY(!cliente.Post(QStringLiteral("127.0.0.1"), QString::number(servicio.PuertoHttp()), respuesta,
                              kCamposEnvio, QStringLiteral("/c/lento")));
        QVERIFY(cliente.ConError());
        QCOMPARE(cliente.MensajeError(), QStringLiteral("Envío cancelado por el usuario."));
        QCOMPARE(cliente.CodigoEstado(), QStringLiteral("0"));
        QVERIFY(!cliente.Respuesta().has_value());
        // With nothing running, Cancelar changes nothing.
        cliente.Cancelar();
        QCOMPARE(cliente.MensajeError(), QStringLiteral("Envío cancelado por el usuario."));
    }

    // Destroying the client while Post waits ends the wait without touching the dead object.
    void destruccionMientrasEspera()
    {
        ServicioLocal servicio;
        QVERIFY(servicio.Arrancar({QStringLiteral("--demora-ms"), QStringLiteral("4000")}));
        auto *cliente = new ThttpRTC;
        QTimer::singleShot(200, cliente, [cliente] { delete cliente; });
        QByteArray respuesta;
        QVERIFY(!cliente->Post(QStringLiteral("127.0.0.1"), QString::number(servicio.PuertoHttp()), respuesta,
                               kCamposEnvio, QStringLiteral("/c/lento")));
        QVERIFY(respuesta.isEmpty());
    }

    void progreso_data()
    {
        QTest::addColumn<QString>("escenario");
        QTest::addColumn<bool>("longitudAnunciada");
        QTest::addColumn<bool>("variasRecepciones");
        QTest::newRow("con Content-Length") << "normal" << true << false;
        QTest::newRow("troceada") << "troceada" << false << true;
    }
    void progreso()
    {
        QFETCH(QString, escenario);
        QFETCH(bool, longitudAnunciada);
        QFETCH(bool, variasRecepciones);
        ServicioLocal servicio;
        QVERIFY(servicio.Arrancar({}));
        ThttpRTC cliente;
        auto oyente = std::make_shared<Oyente>();
        cliente.AsignarOyente(oyente);
        QByteArray respuesta;
        QVERIFY2(cliente.Post(QStringLiteral("127.0.0.1"), QString::number(servicio.PuertoHttp()), respuesta,
                              kCamposEnvio, QStringLiteral("/c/") + escenario),
                 qPrintable(cliente.MensajeError()));
        QVERIFY(!oyente->fueraDelHiloPrincipal);

        const qint32 tamanoPeticion = qint32(servicio.Peticiones(QStringLiteral("servicio")).value(0).size());
        QVERIFY(!oyente->envios.isEmpty());
        QCOMPARE(oyente->envios.last(), tamanoPeticion);
        for (qsizetype i = 1; i < oyente->envios.size(); ++i)
            QVERIFY(oyente->envios.at(i) > oyente->envios.at(i - 1));

        QVERIFY(!oyente->recepciones.isEmpty());
        const auto ultima = oyente->recepciones.last();
        QVERIFY(ultima.completo);
        QCOMPARE(ultima.recibidos, qint32(respuesta.size()));
        QCOMPARE(ultima.longitud, longitudAnunciada ? qint32(respuesta.size()) : 0);
        for (qsizetype i = 0; i + 1 < oyente->recepciones.size(); ++i) {
            QVERIFY(!oyente->recepciones.at(i).completo);
            QVERIFY(oyente->recepciones.at(i).recibidos <= oyente->recepciones.at(i + 1).recibidos);
        }
        if (variasRecepciones)
            QVERIFY2(oyente->recepciones.size() >= 2, "la respuesta troceada llegó de una vez");
    }

    // Events of a Post run on another thread still reach the listener on the main thread.
    void progresoDesdeOtroHilo()
    {
        ServicioLocal servicio;
        QVERIFY(servicio.Arrancar({}));
        auto oyente = std::make_shared<Oyente>();
        const quint16 puerto = servicio.PuertoHttp();
        bool exito = false;
        QThread *hilo = QThread::create([&] {
            ThttpRTC cliente;
            cliente.AsignarOyente(oyente);
            QByteArray respuesta;
            exito = cliente.Post(QStringLiteral("127.0.0.1"), QString::number(puerto), respuesta, kCamposEnvio,
                                 QStringLiteral("/c/e"));
        });
        hilo->start();
        QTRY_VERIFY_WITH_TIMEOUT(hilo->isFinished(), 20000);
        delete hilo;
        QVERIFY(exito);
        QTRY_VERIFY(!oyente->recepciones.isEmpty() && oyente->recepciones.last().completo);
        QVERIFY(!oyente->fueraDelHiloPrincipal);
    }

    void httpsDirecto_data()
    {
        QTest::addColumn<QString>("servidor");
        QTest::addColumn<QString>("host");
        QTest::newRow("por dirección") << "127.0.0.1"
                                       << "127.0.0.1";
        QTest::newRow("por nombre, con esquema") << "https://localhost"
                                                 << "localhost";
    }
    void httpsDirecto()
    {
        QFETCH(QString, servidor);
        QFETCH(QString, host);
        ServicioLocal servicio;
        QVERIFY(servicio.Arrancar(ArgumentosHttps()));
        ThttpRTC::AsignarAutoridadesAdicionales(servicio.Autoridad());
        ThttpRTC cliente;
        cliente.UsarSSL(true);
        QByteArray respuesta;
        const QString puerto = QString::number(servicio.PuertoHttps());
        QVERIFY2(cliente.Post(servidor, puerto, respuesta, kCamposEnvio, QStringLiteral("/c/e")),
                 qPrintable(cliente.MensajeError()));
        QCOMPARE(respuesta, QByteArray("OK\r\n12345\r\n"));
        const QList<QByteArray> recibidas = servicio.Peticiones(QStringLiteral("servicio"));
        QCOMPARE(recibidas.size(), 1);
        QVERIFY(recibidas.first().startsWith("POST /c/e HTTP/1.1\r\nHOST: " + host.toLatin1() + ':' + puerto.toLatin1()
                                             + "\r\n"));
    }

    // Trust comes from the environment variable as well (trying the program by hand).
    void httpsConAutoridadDelEntorno()
    {
        ServicioLocal servicio;
        QVERIFY(servicio.Arrancar(ArgumentosHttps()));
        qputenv("VELMORAN_CA_ADICIONAL", QFile::encodeName(m_certificados.filePath(QStringLiteral("ca.pem"))));
        ThttpRTC cliente;
        cliente.UsarSSL(true);
        QByteArray respuesta;
        const bool exito = cliente.Post(QStringLiteral("127.0.0.1"), QString::number(servicio.PuertoHttps()), respuesta,
                                        kCamposEnvio, QStringLiteral("/c/e"));
        qputenv("VELMORAN_CA_ADICIONAL", m_certificados.filePath(QStringLiteral("no-existe.pem")).toLocal8Bit());
        QVERIFY(!cliente.Post(QStringLiteral("127.0.0.1"), QString::number(servicio.PuertoHttps()), respuesta,
                              kCamposEnvio, QStringLiteral("/c/e")));
        const QString mensajeFicheroMalo = cliente.MensajeError();
        qunsetenv("VELMORAN_CA_ADICIONAL");
        QVERIFY(exito);
        QVERIFY2(mensajeFicheroMalo.startsWith(QStringLiteral("Error en Post: No se han podido leer certificados")),
                 qPrintable(mensajeFicheroMalo));
        QCOMPARE(servicio.Cuenta(QStringLiteral("servicio")), 1);
    }

    // Without trusting the service's authority the exchange fails before any request is sent.
    void certificadoNoConfiable()
    {
        ServicioLocal servicio;
        QVERIFY(servicio.Arrancar(ArgumentosHttps()));
        ThttpRTC cliente;
        cliente.UsarSSL(true);
        QByteArray respuesta;
        QVERIFY(!cliente.Post(QStringLiteral("127.0.0.1"), QString::number(servicio.PuertoHttps()), respuesta,
                              kCamposEnvio, QStringLiteral("/c/e")));
        QCOMPARE(cliente.MensajeError(),
                 QStringLiteral("No se ha podido establecer una conexión segura con el servidor: "
                                "el certificado del servidor no es de confianza."));
        QCOMPARE(cliente.CodigoEstado(), QStringLiteral("0"));
        QVERIFY(!cliente.Respuesta().has_value());
        QCOMPARE(servicio.Cuenta(QStringLiteral("servicio")), 0);
        QCOMPARE(cliente.Intentos(), 1); // trying again cannot make it trusted
    }

    // HTTPS to a plain HTTP port: the handshake fails, nothing is taken as an answer.
    void httpsContraPuertoHttp()
    {
        ServicioLocal servicio;
        QVERIFY(servicio.Arrancar({}));
        ThttpRTC cliente;
        cliente.UsarSSL(true);
        TiemposHttp tiempos;
        tiempos.conexionMs = 3000;
        cliente.AsignarTiempos(tiempos);
        QByteArray respuesta;
        QVERIFY(!cliente.Post(QStringLiteral("127.0.0.1"), QString::number(servicio.PuertoHttp()), respuesta,
                              kCamposEnvio, QStringLiteral("/c/e")));
        QVERIFY(!cliente.Respuesta().has_value());
    }
};

QTEST_GUILESS_MAIN(PruebaCliente)
#include "test_cliente.moc"
