// The submission's connection: what the configuration puts in it, the request the service gets
// over HTTP, HTTPS and the authenticating proxy, and what the user is told when it fails.
#include "ServicioLocal.h"
#include "envio/Conexion.h"
#include "net/ThttpRTC.h"

#include <QUrlQuery>
#include <QtTest>

namespace {

// The proxy credentials the local service is started with (see Arrancar), so a configuration that
// uses them authenticates and any other password is refused with 407.
const QString kUsuario = QStringLiteral("usuario");
const QString kClave = QStringLiteral("secreta");

// Builds a configuration from an empty conf document by filling its servlet and proxy sections.
// Context "/c" and send path "/e" are fixed, so every connection built from it posts to "/c/e" and
// its url field ends in "/c/". The user and password default to empty, which the anonymous case
// below relies on.
TXMLConfType Conf(const QString &ssl, const QString &servidor, const QString &puerto, const QString &activo,
                  const QString &proxy, const QString &pport, const QString &usuario = {}, const QString &clave = {})
{
    TXMLConfType conf = AnalizarConf("<?xml version=\"1.0\" encoding=\"UTF-8\"?><conf/>");
    TXMLServletType s = conf.Servlet();
    s.SetSsl(ssl);
    s.SetServidor(servidor);
    s.SetPuerto(puerto);
    s.SetContexto(QStringLiteral("/c"));
    s.SetEnviar(QStringLiteral("/e"));
    TXMLProxyType p = conf.Proxy();
    p.SetActivo(activo);
    p.SetServer(proxy);
    p.SetPport(pport);
    p.SetUser(usuario);
    p.SetPwd(clave);
    return conf;
}

// The xml payload holds '+', '/' and '=', which form encoding must escape, so the field
// comparisons show whether it crosses the wire unchanged.
const Envio kEnvio{"QUJD+/9=", QStringLiteral("9F3A")};

// Takes the body after the blank line that ends the headers, turns '+' into spaces as form
// encoding does, then parses it as a query. A '+' inside a value therefore only comes back as '+'
// if the client sent it percent-encoded; a raw '+' would read as a space. Without a blank line,
// indexOf gives -1 and parsing starts at the fourth byte.
QUrlQuery Campos(const QByteArray &peticion)
{
    QByteArray cuerpo = peticion.mid(peticion.indexOf("\r\n\r\n") + 4);
    cuerpo.replace('+', ' ');
    return QUrlQuery(QString::fromLatin1(cuerpo));
}

} // namespace

class PruebaConexion : public QObject {
    Q_OBJECT
    QTemporaryDir m_certificados;

    bool Arrancar(ServicioLocal &servicio, const QStringList &extra = {})
    {
        const bool ok
            = servicio.Arrancar(ServicioLocal::ArgumentosHttpsYProxy(m_certificados.path(), kUsuario, kClave) + extra);
        ThttpRTC::AsignarAutoridadesAdicionales(servicio.Autoridad());
        return ok;
    }

private slots:
    // Runs after each test function and data row, so an authority added by Arrancar never carries
    // over to the next test.
    void cleanup() { ThttpRTC::AsignarAutoridadesAdicionales({}); }

    // Parametros keeps a fixed order: two versions, url (scheme from ssl, then server, port and
    // context), hash, xml.
    void desdeLaConfiguracion()
    {
        const TfConexion c = ConexionDesdeConfiguracion(
            Conf("True", "S", "8443", "si", "proxy.local", "3128", kUsuario, kClave), kEnvio);
        QCOMPARE(c.Servidor, QStringLiteral("S"));
        QCOMPARE(c.Puerto, QStringLiteral("8443"));
        QCOMPARE(c.Ruta, QStringLiteral("/c/e"));
        QVERIFY(c.SSL);
        QCOMPARE(c.Metodo, QStringLiteral("POST"));
        QCOMPARE(c.ProxyServidor, QStringLiteral("proxy.local"));
        QCOMPARE(c.ProxyPuerto, QStringLiteral("3128"));
        QCOMPARE(c.ProxyUsuario, kUsuario);
        QCOMPARE(c.ProxyClave, kClave);
        QCOMPARE(c.Parametros,
                 (QStringList{"versionform=02_10_2019", "versionproy=velmoran", "url=https://S:8443/c/", "hash=9F3A",
                              "xml=QUJD+/9="}));

        // A proxy that is not active is not used, even when filled in; no user, no password.
        const TfConexion sin = ConexionDesdeConfiguracion(Conf("False", "S", "80", "no", "p", "1", "u", "k"), kEnvio);
        QVERIFY(!sin.SSL);
        QVERIFY(sin.ProxyServidor.isEmpty() && sin.ProxyUsuario.isEmpty() && sin.ProxyClave.isEmpty());
        QCOMPARE(sin.Parametros.at(2), QStringLiteral("url=http://S:80/c/"));
        // Proxy active but user empty: the password "k" is dropped as well, so no half credentials
        // reach the client.
        const TfConexion anonimo
            = ConexionDesdeConfiguracion(Conf("False", "S", "80", "si", "p", "1", "", "k"), kEnvio);
        QVERIFY(anonimo.ProxyUsuario.isEmpty() && anonimo.ProxyClave.isEmpty());
    }

    // One request per exchange, with the five fields in order, by every way of getting there.
    void llegaAlServicio_data()
    {
        QTest::addColumn<bool>("ssl");
        QTest::addColumn<bool>("proxy");
        QTest::newRow("HTTP") << false << false;
        QTest::newRow("HTTPS") << true << false;
        QTest::newRow("HTTP por proxy (servidor sin esquema)") << false << true;
        QTest::newRow("HTTPS por proxy") << true << true;
    }
    void llegaAlServicio()
    {
        QFETCH(bool, ssl);
        QFETCH(bool, proxy);
        ServicioLocal servicio;
        QVERIFY(Arrancar(servicio));
        // The service listens for plain and TLS traffic on separate ports, so the port follows the
        // row's ssl flag.
        const quint16 puerto = ssl ? servicio.PuertoHttps() : servicio.PuertoHttp();
        TfConexion c = ConexionDesdeConfiguracion(Conf(ssl ? "True" : "False", ssl ? "https://127.0.0.1" : "127.0.0.1",
                                                       QString::number(puerto), proxy ? "si" : "no", "127.0.0.1",
                                                       QString::number(servicio.PuertoProxy()), kUsuario, kClave),
                                                  kEnvio);
        ThttpRTC cliente;
        EjecutarConexion(c, cliente);
        QVERIFY2(c.RespuestaServidor.has_value(), qPrintable(c.TextoError));
        // The service's success reply; CodigoError stays empty only on this path.
        QCOMPARE(*c.RespuestaServidor, QByteArray("OK\r\n12345\r\n"));
        QVERIFY(c.CodigoError.isEmpty());
        QCOMPARE(c.Servidor, QStringLiteral("127.0.0.1"));
        // Exactly one recorded request shows the client did not retry, whichever route it took.
        const QList<QByteArray> peticiones = servicio.Peticiones(QStringLiteral("servicio"));
        QCOMPARE(peticiones.size(), 1);
        QVERIFY(peticiones.first().startsWith("POST /c/e HTTP/1.1\r\n"));
        const QUrlQuery campos = Campos(peticiones.first());
        QCOMPARE(campos.queryItemValue(QStringLiteral("xml"), QUrl::FullyDecoded), QStringLiteral("QUJD+/9="));
        QCOMPARE(campos.queryItemValue(QStringLiteral("url"), QUrl::FullyDecoded),
                 QStringLiteral("%1://%2:%3/c/")
                     .arg(ssl ? "https" : "http", ssl ? "https://127.0.0.1" : "127.0.0.1")
                     .arg(puerto));
        // The proxy is counted once when active and never when not, so an inactive proxy is really
        // bypassed.
        QCOMPARE(servicio.Cuenta(QStringLiteral("proxy")), proxy ? 1 : 0);
    }

    // What the user reads for each way an exchange can fail; `fragmento` must be in it.
    void fallos_data()
    {
        QTest::addColumn<QString>("caso");
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<QString>("fragmento");
        QTest::addColumn<int>("peticiones"); // requests the service received
        QTest::newRow("nadie escucha") << "sin-servidor"
                                       << "0"
                                       << "No se ha podido conectar con el servidor." << 0;
        QTest::newRow("proxy inalcanzable") << "sin-proxy"
                                            << "0"
                                            << "No se ha podido conectar con el proxy" << 0;
        QTest::newRow("clave del proxy errónea") << "clave-mala"
                                                 << "407"
                                                 << "usuario y contraseña del Proxy" << 0;
        QTest::newRow("clave del proxy errónea, HTTPS") << "clave-mala-https"
                                                        << "407"
                                                        << "usuario y contraseña del Proxy" << 0;
        QTest::newRow("el proxy no alcanza el servicio") << "destino-caido"
                                                         << "502"
                                                         << "debido a la configuración del Proxy" << 0;
        QTest::newRow("404") << "404"
                             << "404"
                             << "No se ha encontrado la dirección indicada" << 1;
        QTest::newRow("500") << "500"
                             << "500"
                             << "Error interno en el servidor" << 1;
        QTest::newRow("503") << "503"
                             << "503"
                             << "Servicio no disponible" << 1;
        QTest::newRow("corte tras recibirla") << "cortar-tras-leer"
                                              << "0"
                                              << "Es posible que el servicio la haya "
                                                 "recibido"
                                              << 1;
        QTest::newRow("tiempo agotado tras enviarla") << "lento"
                                                      << "0"
                                                      << "se agotó el tiempo de espera" << 1;
    }
    // The service is started with a 5000 ms delay, which the "lento" case relies on to outlast the
    // client's receive limit.
    void fallos()
    {
        QFETCH(QString, caso);
        QFETCH(QString, codigo);
        QFETCH(QString, fragmento);
        QFETCH(int, peticiones);
        ServicioLocal servicio;
        QVERIFY(Arrancar(servicio, {QStringLiteral("--demora-ms"), QStringLiteral("5000")}));
        // Only these cases go through the proxy: its refusal (407), its absence, or its failure to
        // reach the target (502).
        const bool conProxy = caso.startsWith(QLatin1String("clave-mala")) || caso == QLatin1String("sin-proxy")
            || caso == QLatin1String("destino-caido");
        const bool https = caso == QLatin1String("clave-mala-https");
        QString puerto = QString::number(https ? servicio.PuertoHttps() : servicio.PuertoHttp());
        // A port with no listener: a direct connection fails outright, while through the proxy the
        // proxy itself answers 502.
        if (caso == QLatin1String("sin-servidor") || caso == QLatin1String("destino-caido"))
            puerto = QString::number(PuertoLibre());
        // With nothing on the proxy port, the failure is reported against the proxy rather than
        // the server.
        const QString puertoProxy
            = QString::number(caso == QLatin1String("sin-proxy") ? PuertoLibre() : servicio.PuertoProxy());
        TfConexion c = ConexionDesdeConfiguracion(
            Conf(https ? "True" : "False", "127.0.0.1", puerto, conProxy ? "si" : "no", "127.0.0.1", puertoProxy,
                 kUsuario, caso.startsWith(QLatin1String("clave-mala")) ? QStringLiteral("mala") : kClave),
            kEnvio);
        // Set after building, because the service picks its scenario from the path, e.g. "/c/404"
        // or "/c/lento".
        c.Ruta = QStringLiteral("/c/") + caso; // the service's scenario
        // Only "lento" gets a receive limit; every other case keeps 0.
        c.TiempoRecepcion = caso == QLatin1String("lento") ? 1 : 0;
        ThttpRTC cliente;
        EjecutarConexion(c, cliente);
        QVERIFY(!c.RespuestaServidor);
        QCOMPARE(c.CodigoError, codigo);
        QVERIFY2(c.TextoError.contains(fragmento), qPrintable(c.TextoError));
        // Separates failures before the service (connection or proxy, 0 requests) from those after
        // it got the request (1). For example, "cortar-tras-leer" reached the service once yet
        // gave no response, which is why its message warns that the service may have received it.
        QCOMPARE(servicio.Cuenta(QStringLiteral("servicio")), peticiones);
    }
};

QTEST_GUILESS_MAIN(PruebaConexion)
#include "test_conexion.moc"
