// The HTTP client through the local forward proxy (Basic authentication, CONNECT for HTTPS):
// what the proxy and the service receive, and the proxy's refusals.
#include "ServicioLocal.h"
#include "net/ThttpRTC.h"

#include <QtTest>

namespace {

// The same user and password that Arrancar passes to the proxy; the client sends them in every
// test except sinCredencialesCorrectas, where the proxy's acceptance or refusal depends on whether
// they match.
const QString kUsuario = QStringLiteral("usuario");
const QString kClave = QStringLiteral("secreta");
// conCredencialesCorrectas expects these fields joined with '&' and the xml value percent-encoded:
// '+' becomes %2B and '=' becomes %3D, while '/' and the '=' after each name stay as they are.
const QStringList kCampos
    = {QStringLiteral("versionform=02_10_2019"), QStringLiteral("versionproy=velmoran"),
       QStringLiteral("url=http://x/c/"), QStringLiteral("hash=ab"), QStringLiteral("xml=QUJD+/9=")};

// Both sides are lowered, so the match ignores case; the name must follow a CRLF and be followed
// by a colon. A header such as "X-Proxy-Authorization" therefore does not match, and neither does
// the request line, which has no CRLF before it.
bool ContieneCabecera(const QByteArray &peticion, const QByteArray &nombre)
{
    return peticion.toLower().contains("\r\n" + nombre.toLower() + ':');
}

} // namespace

// Each test starts its own ServicioLocal with HTTP, HTTPS and proxy ports; m_certificados is a
// temporary folder for the service's certificates and is shared by all tests of this object.
class PruebaProxy : public QObject {
    Q_OBJECT
    QTemporaryDir m_certificados;

    // The authority is registered even when starting fails. It is set through a static call, so
    // cleanup clears it after each test to keep it from reaching the next one.
    bool Arrancar(ServicioLocal &servicio, const QStringList &extra = {})
    {
        const bool ok
            = servicio.Arrancar(ServicioLocal::ArgumentosHttpsYProxy(m_certificados.path(), kUsuario, kClave) + extra);
        ThttpRTC::AsignarAutoridadesAdicionales(servicio.Autoridad());
        return ok;
    }

private slots:
    // Qt Test runs cleanup after every test function, including each data row.
    void cleanup() { ThttpRTC::AsignarAutoridadesAdicionales({}); }

    void conCredencialesCorrectas_data()
    {
        QTest::addColumn<bool>("ssl");
        QTest::addColumn<QString>("direccionProxy"); // %1: the proxy's port
        QTest::newRow("HTTP") << false << "http://127.0.0.1:%1";
        QTest::newRow("HTTP, dirección sin esquema") << false << "127.0.0.1:%1";
        // For HTTPS the client must ask the proxy for a CONNECT tunnel instead of sending the POST
        // to it directly.
        QTest::newRow("HTTPS por túnel") << true << "http://127.0.0.1:%1";
    }
    void conCredencialesCorrectas()
    {
        QFETCH(bool, ssl);
        QFETCH(QString, direccionProxy);
        ServicioLocal servicio;
        QVERIFY(Arrancar(servicio));
        ThttpRTC cliente;
        cliente.UsarSSL(ssl);
        cliente.AsignarProxy(direccionProxy.arg(servicio.PuertoProxy()), kUsuario, kClave);
        // The destination is the HTTPS port when tunnelling and the HTTP port otherwise; it is
        // kept as bytes to build the expected request texts.
        const QByteArray puerto = QByteArray::number(ssl ? servicio.PuertoHttps() : servicio.PuertoHttp());
        QByteArray respuesta;
        QVERIFY2(cliente.Post(QStringLiteral("127.0.0.1"), QString::fromLatin1(puerto), respuesta, kCampos,
                              QStringLiteral("/c/e")),
                 qPrintable(cliente.MensajeError()));
        QCOMPARE(respuesta, QByteArray("OK\r\n12345\r\n"));

        // The Basic value is the base64 of user ':' password, the same two values as kUsuario and
        // kClave.
        const QByteArray credenciales
            = "Proxy-Authorization: Basic " + QByteArray("usuario:secreta").toBase64() + "\r\n";
        const QList<QByteArray> alProxy = servicio.Peticiones(QStringLiteral("proxy"));
        // The proxy records exactly one request in both modes. Over HTTPS it only sees the
        // CONNECT, because the POST travels encrypted inside the tunnel.
        QCOMPARE(alProxy.size(), 1);
        // The CONNECT must match exactly: an authority-form target, Host, the credentials and the
        // blank line. For plain HTTP only the start is compared, because the POST continues with
        // other headers and the body; it uses the absolute URI and an uppercase HOST header.
        if (ssl)
            QCOMPARE(alProxy.first(),
                     "CONNECT 127.0.0.1:" + puerto + " HTTP/1.1\r\nHost: 127.0.0.1:" + puerto + "\r\n" + credenciales
                         + "\r\n");
        else
            QVERIFY2(alProxy.first().startsWith("POST http://127.0.0.1:" + puerto
                                                + "/c/e HTTP/1.1\r\nHOST: 127.0.0.1:" + puerto + "\r\n" + credenciales),
                     alProxy.first().constData());

        // In both modes the service receives the origin-form path "/c/e", not the absolute URI the
        // proxy was given over plain HTTP.
        const QList<QByteArray> alServicio = servicio.Peticiones(QStringLiteral("servicio"));
        QCOMPARE(alServicio.size(), 1);
        QVERIFY(alServicio.first().startsWith("POST /c/e HTTP/1.1\r\n"));
        QVERIFY(alServicio.first().endsWith("\r\n\r\nversionform=02_10_2019&versionproy=velmoran&url=http://x/c/"
                                            "&hash=ab&xml=QUJD%2B/9%3D"));
        // The credentials are for the proxy: over HTTPS they never travel inside the tunnel.
        if (ssl)
            QVERIFY(!ContieneCabecera(alServicio.first(), "Proxy-Authorization"));
    }

    // A wrong or missing password: 407 with the proxy's body, one request to the proxy, none
    // to the service.
    void sinCredencialesCorrectas_data()
    {
        QTest::addColumn<bool>("ssl");
        QTest::addColumn<QString>("usuario");
        QTest::addColumn<QString>("clave");
        QTest::newRow("HTTP, contraseña errónea") << false << kUsuario << "mala";
        // With an empty user no Proxy-Authorization header is expected.
        QTest::newRow("HTTP, sin usuario") << false << ""
                                           << "";
        QTest::newRow("HTTPS, contraseña errónea") << true << kUsuario << "mala";
        // An empty user with the right password still sends no header, so whether the header is
        // sent depends only on the user.
        QTest::newRow("HTTPS, sin usuario") << true << "" << kClave;
    }
    void sinCredencialesCorrectas()
    {
        QFETCH(bool, ssl);
        QFETCH(QString, usuario);
        QFETCH(QString, clave);
        ServicioLocal servicio;
        QVERIFY(Arrancar(servicio));
        ThttpRTC cliente;
        cliente.UsarSSL(ssl);
        cliente.AsignarProxy(QStringLiteral("http://127.0.0.1:%1").arg(servicio.PuertoProxy()), usuario, clave);
        QByteArray respuesta;
        QVERIFY(!cliente.Post(QStringLiteral("127.0.0.1"),
                              QString::number(ssl ? servicio.PuertoHttps() : servicio.PuertoHttp()), respuesta, kCampos,
                              QStringLiteral("/c/e")));
        QCOMPARE(cliente.CodigoEstado(), QStringLiteral("407"));
        QCOMPARE(cliente.MensajeError(), QStringLiteral("Es necesario autentificarse con el servidor proxy"));
        // Even on failure, respuesta is filled with the proxy's refusal, which contains its
        // status.
        QVERIFY(respuesta.contains("407"));
        const QList<QByteArray> alProxy = servicio.Peticiones(QStringLiteral("proxy"));
        QCOMPARE(alProxy.size(), 1);
        QCOMPARE(ContieneCabecera(alProxy.first(), "Proxy-Authorization"), !usuario.isEmpty());
        // A refused request never reaches the service.
        QCOMPARE(servicio.Cuenta(QStringLiteral("servicio")), 0);
    }

    // The proxy cannot reach the destination: its 502 is the outcome.
    void destinoQueElProxyNoAlcanza()
    {
        ServicioLocal servicio;
        QVERIFY(Arrancar(servicio));
        ThttpRTC cliente;
        cliente.AsignarProxy(QStringLiteral("http://127.0.0.1:%1").arg(servicio.PuertoProxy()), kUsuario, kClave);
        QByteArray respuesta;
        QVERIFY(!cliente.Post(QStringLiteral("127.0.0.1"), QString::number(PuertoLibre()), respuesta, kCampos,
                              QStringLiteral("/c/e")));
        QCOMPARE(cliente.CodigoEstado(), QStringLiteral("502"));
        QCOMPARE(cliente.MensajeError(), QStringLiteral("No se ha encontrado la dirección indicada (gateway o proxy)"));
        // Here an answer exists because the proxy replied with its own 502; in proxyInalcanzable
        // nothing was received, so Respuesta is empty and the status is "0".
        QVERIFY(cliente.Respuesta().has_value());
    }

    void proxyInalcanzable()
    {
        ThttpRTC cliente;
        cliente.AsignarProxy(QStringLiteral("http://127.0.0.1:%1").arg(PuertoLibre()), kUsuario, kClave);
        QByteArray respuesta;
        QVERIFY(!cliente.Post(QStringLiteral("127.0.0.1"), QStringLiteral("80"), respuesta, kCampos,
                              QStringLiteral("/c/e")));
        QCOMPARE(cliente.MensajeError(), QStringLiteral("No se ha podido conectar con el servidor."));
        QCOMPARE(cliente.CodigoEstado(), QStringLiteral("0"));
        QVERIFY(!cliente.Respuesta().has_value());
    }

    void direccionDeProxyNoValida()
    {
        ThttpRTC cliente;
        // "puerto" is not a number, so the address is refused before any connection; the message
        // quotes the address as it was given.
        cliente.AsignarProxy(QStringLiteral("http://proxy:puerto"), kUsuario, kClave);
        QByteArray respuesta;
        QVERIFY(!cliente.Post(QStringLiteral("127.0.0.1"), QStringLiteral("80"), respuesta, kCampos,
                              QStringLiteral("/c/e")));
        QCOMPARE(cliente.MensajeError(),
                 QStringLiteral("Error en Post: La dirección del servidor proxy «http://proxy:puerto» no es válida."));
    }

    // Through the tunnel the certificate is checked against the name asked for, not the proxy.
    void certificadoDeOtroNombrePorElTunel()
    {
        ServicioLocal servicio;
        // The extra arguments let the proxy reach servicio.prueba at 127.0.0.1. The tunnel opens,
        // but the handshake fails because the certificate does not name servicio.prueba, so only
        // the proxy records a request.
        QVERIFY(Arrancar(servicio, {QStringLiteral("--alias"), QStringLiteral("servicio.prueba=127.0.0.1")}));
        ThttpRTC cliente;
        cliente.UsarSSL(true);
        cliente.AsignarProxy(QStringLiteral("http://127.0.0.1:%1").arg(servicio.PuertoProxy()), kUsuario, kClave);
        QByteArray respuesta;
        QVERIFY(!cliente.Post(QStringLiteral("servicio.prueba"), QString::number(servicio.PuertoHttps()), respuesta,
                              kCampos, QStringLiteral("/c/e")));
        QCOMPARE(cliente.MensajeError(),
                 QStringLiteral("No se ha podido establecer una conexión segura con el servidor: "
                                "el certificado del servidor no corresponde a «servicio.prueba»."));
        QCOMPARE(servicio.Cuenta(QStringLiteral("proxy")), 1);
        QCOMPARE(servicio.Cuenta(QStringLiteral("servicio")), 0);
    }

    // The service drops the connection after the request: neither the client nor the proxy
    // sends it again.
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
        QVERIFY(Arrancar(servicio));
        ThttpRTC cliente;
        cliente.UsarSSL(ssl);
        cliente.AsignarProxy(QStringLiteral("http://127.0.0.1:%1").arg(servicio.PuertoProxy()), kUsuario, kClave);
        QByteArray respuesta;
        QVERIFY(!cliente.Post(QStringLiteral("127.0.0.1"),
                              QString::number(ssl ? servicio.PuertoHttps() : servicio.PuertoHttp()), respuesta, kCampos,
                              QStringLiteral("/c/cortar")));
        // When the service closes the connection after receiving the request, the client reports a
        // connection failure and keeps no answer.
        QCOMPARE(cliente.MensajeError(), QStringLiteral("No se ha podido conectar con el servidor."));
        QVERIFY(!cliente.Respuesta().has_value());
        // The 300 ms pause leaves time for any resent request to arrive before counting; both
        // counts must still be one.
        QTest::qWait(300);
        QCOMPARE(servicio.Cuenta(QStringLiteral("proxy")), 1);
        QCOMPARE(servicio.Cuenta(QStringLiteral("servicio")), 1);
    }
};

QTEST_GUILESS_MAIN(PruebaProxy)
#include "test_proxy.moc"
