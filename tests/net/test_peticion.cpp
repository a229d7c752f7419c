// The bytes the HTTP client puts on the wire: form encoding, destination and proxy texts,
// request target, whole requests.
#include "common/Error.h"
#include "net/PeticionHttp.h"
#include "net/ThttpRTC.h"

#include <QtTest>

class PruebaPeticion : public QObject {
    Q_OBJECT
private slots:
    void codificaValores_data()
    {
        QTest::addColumn<QByteArray>("valor");
        QTest::addColumn<QByteArray>("esperado");
        QTest::newRow("blanco y separadores") << QByteArray("a b&c=d") << QByteArray("a+b%26c%3Dd");
        QTest::newRow("Base64") << QByteArray("QUJD+/9=") << QByteArray("QUJD%2B/9%3D");
        QTest::newRow("conjunto literal") << QByteArray("$()*,-./:@_") << QByteArray("$()*,-./:@_");
        QTest::newRow("letras y cifras") << QByteArray("AZaz09") << QByteArray("AZaz09");
        QTest::newRow("reservados") << QByteArray("&;=?+") << QByteArray("%26%3B%3D%3F%2B");
        QTest::newRow("otros ASCII") << QByteArray("!~'\"#%[]") << QByteArray("%21%7E%27%22%23%25%5B%5D");
        QTest::newRow("bytes altos") << QByteArray("\xf1\x80\xff") << QByteArray("%F1%80%FF");
        QTest::newRow("controles") << QByteArray("\r\n\t\0", 4) << QByteArray("%0D%0A%09%00");
        QTest::newRow("vacío") << QByteArray() << QByteArray();
    }
    void codificaValores()
    {
        QFETCH(QByteArray, valor);
        QFETCH(QByteArray, esperado);
        QCOMPARE(CodificarValorFormulario(valor), esperado);
    }

    // Every byte: itself when in the literal set, '+' for the blank, else %XX in uppercase
    // that decodes back to the byte.
    void cadaByteSeCodificaYVuelve()
    {
        const QByteArray literales = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789$()*,-./:@_";
        for (int b = 0; b < 256; ++b) {
            const QByteArray uno(1, static_cast<char>(b));
            const QByteArray cod = CodificarValorFormulario(uno);
            if (b == ' ') {
                QCOMPARE(cod, QByteArray("+"));
            } else if (literales.contains(static_cast<char>(b))) {
                QCOMPARE(cod, uno);
            } else {
                QCOMPARE(cod.size(), 3);
                QCOMPARE(cod.at(0), '%');
                QCOMPARE(cod.mid(1), cod.mid(1).toUpper());
                QCOMPARE(QByteArray::fromPercentEncoding(cod), uno);
            }
        }
    }

    void cuerpoDelFormulario_data()
    {
        QTest::addColumn<QStringList>("parametros");
        QTest::addColumn<QByteArray>("esperado");
        QTest::newRow("campos del envío en su orden")
            << QStringList{"versionform=02_10_2019", "versionproy=velmoran", "url=https://s.es:8443/c/", "hash=ab12",
                           "xml=QUJD+/9="}
            << QByteArray("versionform=02_10_2019&versionproy=velmoran&url=https://s.es:8443/c/&hash=ab12"
                          "&xml=QUJD%2B/9%3D");
        QTest::newRow("sin parámetros") << QStringList{} << QByteArray();
        QTest::newRow("'=' dentro del valor") << QStringList{"xml=ab=="} << QByteArray("xml=ab%3D%3D");
        QTest::newRow("línea sin '='") << QStringList{"solo", "b=1"} << QByteArray("solo=&b=1");
        QTest::newRow("valor vacío") << QStringList{"a=", "b="} << QByteArray("a=&b=");
        QTest::newRow("el nombre va tal cual") << QStringList{"a b=c d"} << QByteArray("a b=c+d");
        QTest::newRow("Windows-1252") << QStringList{QStringLiteral("n=año €")} << QByteArray("n=a%F1o+%80");
    }
    void cuerpoDelFormulario()
    {
        QFETCH(QStringList, parametros);
        QFETCH(QByteArray, esperado);
        QCOMPARE(CuerpoFormulario(parametros), esperado);
    }

    void cuerpoConTextoQueNoCabeEn1252()
    {
        QVERIFY_THROWS_EXCEPTION(ErrorVelmoran, CuerpoFormulario({QStringLiteral("a=flecha →")}));
    }

    void destino_data()
    {
        QTest::addColumn<QString>("servidor");
        QTest::addColumn<QString>("puerto");
        QTest::addColumn<bool>("ssl");
        QTest::addColumn<QString>("host");
        QTest::addColumn<int>("puertoEsperado");
        QTest::addColumn<QByteArray>("cabeceraHost");
        QTest::newRow("HTTP sin puerto: 80") << "srv.es"
                                             << "" << false << "srv.es" << 80 << QByteArray("srv.es");
        QTest::newRow("HTTPS sin puerto: 443") << "srv.es"
                                               << "" << true << "srv.es" << 443 << QByteArray("srv.es");
        QTest::newRow("HTTPS 8443") << "https://srv.es"
                                    << "8443" << true << "srv.es" << 8443 << QByteArray("srv.es:8443");
        QTest::newRow("esquema en mayúsculas") << "HTTP://srv.es"
                                               << "80" << false << "srv.es" << 80 << QByteArray("srv.es");
        QTest::newRow("todos los esquemas") << "http://https://srv.es"
                                            << "" << false << "srv.es" << 80 << QByteArray("srv.es");
        QTest::newRow("443 en HTTP se nombra") << "srv.es"
                                               << "443" << false << "srv.es" << 443 << QByteArray("srv.es:443");
        QTest::newRow("80 en HTTPS se nombra") << "srv.es"
                                               << "80" << true << "srv.es" << 80 << QByteArray("srv.es:80");
        QTest::newRow("dirección IPv4") << "127.0.0.1"
                                        << "8080" << false << "127.0.0.1" << 8080 << QByteArray("127.0.0.1:8080");
        QTest::newRow("dirección IPv6") << "[::1]"
                                        << "8080" << false << "[::1]" << 8080 << QByteArray("[::1]:8080");
        QTest::newRow("blancos alrededor") << " srv.es "
                                           << " 81 " << false << "srv.es" << 81 << QByteArray("srv.es:81");
    }
    void destino()
    {
        QFETCH(QString, servidor);
        QFETCH(QString, puerto);
        QFETCH(bool, ssl);
        QFETCH(QString, host);
        QFETCH(int, puertoEsperado);
        QFETCH(QByteArray, cabeceraHost);
        const DestinoHttp d = InterpretarDestino(servidor, puerto, ssl);
        QCOMPARE(d.host, host);
        QCOMPARE(int(d.puerto), puertoEsperado);
        QCOMPARE(d.CabeceraHost(), cabeceraHost);
    }

    void destinoNoValido_data()
    {
        QTest::addColumn<QString>("servidor");
        QTest::addColumn<QString>("puerto");
        QTest::addColumn<QString>("mensaje");
        QTest::newRow("sin servidor") << "http://"
                                      << ""
                                      << "No se ha indicado el servidor.";
        QTest::newRow("con ruta") << "srv.es/x"
                                  << ""
                                  << "El nombre del servidor «srv.es/x» no es válido.";
        QTest::newRow("con blanco") << "srv es"
                                    << ""
                                    << "El nombre del servidor «srv es» no es válido.";
        QTest::newRow("con puerto") << "srv.es:81"
                                    << ""
                                    << "El nombre del servidor «srv.es:81» no es válido.";
        QTest::newRow("salto de línea") << "srv.es\r\nX: y"
                                        << ""
                                        << "El nombre del servidor «srv.es\r\nX: y» no es válido.";
        QTest::newRow("puerto 0") << "srv.es"
                                  << "0"
                                  << "El puerto «0» no es válido.";
        QTest::newRow("puerto 65536") << "srv.es"
                                      << "65536"
                                      << "El puerto «65536» no es válido.";
        QTest::newRow("puerto con letra") << "srv.es"
                                          << "8o"
                                          << "El puerto «8o» no es válido.";
        QTest::newRow("puerto negativo") << "srv.es"
                                         << "-1"
                                         << "El puerto «-1» no es válido.";
    }
    void destinoNoValido()
    {
        QFETCH(QString, servidor);
        QFETCH(QString, puerto);
        QFETCH(QString, mensaje);
        try {
            InterpretarDestino(servidor, puerto, false);
            QFAIL("debía rechazarse");
        } catch (const ErrorVelmoran &e) {
            QCOMPARE(e.mensaje(), mensaje);
        }
    }

    void proxy_data()
    {
        QTest::addColumn<QString>("direccion");
        QTest::addColumn<QString>("host");
        QTest::addColumn<int>("puerto");
        QTest::newRow("esquema y puerto") << "http://proxy.local:3128"
                                          << "proxy.local" << 3128;
        QTest::newRow("sin esquema") << "proxy.local:3128"
                                     << "proxy.local" << 3128;
        QTest::newRow("sin puerto: 80") << "HTTP://proxy.local"
                                        << "proxy.local" << 80;
        QTest::newRow("puerto vacío: 80") << "http://proxy.local:"
                                          << "proxy.local" << 80;
        QTest::newRow("barra final") << "http://10.0.0.1:8080/"
                                     << "10.0.0.1" << 8080;
        QTest::newRow("IPv6") << "http://[::1]:8080"
                              << "[::1]" << 8080;
    }
    void proxy()
    {
        QFETCH(QString, direccion);
        QFETCH(QString, host);
        QFETCH(int, puerto);
        const auto p = InterpretarProxy(direccion, QStringLiteral("u"), QStringLiteral("c"));
        QVERIFY(p.has_value());
        QCOMPARE(p->host, host);
        QCOMPARE(int(p->puerto), puerto);
    }

    void proxyVacioONoValido()
    {
        QVERIFY(!InterpretarProxy(QString(), QStringLiteral("u"), QStringLiteral("c")).has_value());
        QVERIFY(!InterpretarProxy(QStringLiteral("  "), {}, {}).has_value());
        for (const char *mala : {"http://proxy:abc", "http://:3128", "http://pro xy:3128", "http://proxy:99999"})
            QVERIFY_THROWS_EXCEPTION(ErrorVelmoran, InterpretarProxy(QString::fromUtf8(mala), {}, {}));
    }

    void rutaDeLaPeticion_data()
    {
        QTest::addColumn<QString>("ruta");
        QTest::addColumn<QByteArray>("esperada");
        QTest::newRow("tal cual") << "/c/e" << QByteArray("/c/e");
        QTest::newRow("sin barra inicial") << "c/e" << QByteArray("/c/e");
        QTest::newRow("vacía") << "" << QByteArray("/");
        QTest::newRow("blanco") << "/a b" << QByteArray("/a%20b");
        QTest::newRow("no puede partir la línea")
            << "/x HTTP/1.1\r\nHost: otro" << QByteArray("/x%20HTTP/1.1%0D%0AHost:%20otro");
        QTest::newRow("no ASCII en UTF-8") << "/año" << QByteArray("/a%C3%B1o");
        QTest::newRow("consulta y escapes se conservan") << "/e?a=1%20" << QByteArray("/e?a=1%20");
    }
    void rutaDeLaPeticion()
    {
        QFETCH(QString, ruta);
        QFETCH(QByteArray, esperada);
        QCOMPARE(RutaPeticion(ruta), esperada);
    }

    void peticionesCompletas_data()
    {
        QTest::addColumn<bool>("ssl");
        QTest::addColumn<QString>("usuario");
        QTest::addColumn<bool>("conProxy");
        QTest::addColumn<bool>("tunel");
        QTest::addColumn<QByteArray>("esperada");
        QTest::newRow("directa") << false << "" << false << false
                                 << QByteArray(
                                        "POST /c/e HTTP/1.1\r\nHOST: srv.es:8080\r\n"
                                        "Content-type: application/x-www-form-urlencoded\r\nContent-Length: 3\r\n"
                                        "Connection: close\r\n\r\na=1");
        QTest::newRow("por proxy con usuario")
            << false << "usuario" << true << false
            << QByteArray("POST http://srv.es:8080/c/e HTTP/1.1\r\nHOST: srv.es:8080\r\n"
                          "Proxy-Authorization: Basic dXN1YXJpbzpjbGF2ZQ==\r\n"
                          "Content-type: application/x-www-form-urlencoded\r\nContent-Length: 3\r\n"
                          "Connection: close\r\n\r\na=1");
        QTest::newRow("por proxy sin usuario no manda credenciales")
            << false << "" << true << false
            << QByteArray("POST http://srv.es:8080/c/e HTTP/1.1\r\nHOST: srv.es:8080\r\n"
                          "Content-type: application/x-www-form-urlencoded\r\nContent-Length: 3\r\n"
                          "Connection: close\r\n\r\na=1");
        QTest::newRow("túnel con usuario") << true << "usuario" << true << true
                                           << QByteArray("CONNECT srv.es:8080 HTTP/1.1\r\nHost: srv.es:8080\r\n"
                                                         "Proxy-Authorization: Basic dXN1YXJpbzpjbGF2ZQ==\r\n\r\n");
        QTest::newRow("túnel sin usuario")
            << true << "" << true << true << QByteArray("CONNECT srv.es:8080 HTTP/1.1\r\nHost: srv.es:8080\r\n\r\n");
    }
    void peticionesCompletas()
    {
        QFETCH(bool, ssl);
        QFETCH(QString, usuario);
        QFETCH(bool, conProxy);
        QFETCH(bool, tunel);
        QFETCH(QByteArray, esperada);
        const DestinoHttp d = InterpretarDestino(QStringLiteral("srv.es"), QStringLiteral("8080"), ssl);
        const auto p = InterpretarProxy(QStringLiteral("http://proxy:3128"), usuario, QStringLiteral("clave"));
        const QByteArray real
            = tunel ? PeticionConnect(d, *p) : PeticionPost(d, QStringLiteral("/c/e"), "a=1", conProxy ? &*p : nullptr);
        QCOMPARE(real, esperada);
    }

    void textosDeEstado_data()
    {
        QTest::addColumn<int>("codigo");
        QTest::addColumn<QString>("texto");
        QTest::newRow("400") << 400 << "Petición erronea";
        QTest::newRow("401") << 401 << "Es necesario autentificarse";
        QTest::newRow("403") << 403 << "Acceso no permitido";
        QTest::newRow("404") << 404 << "No se ha encontrado la dirección indicada";
        QTest::newRow("407") << 407 << "Es necesario autentificarse con el servidor proxy";
        QTest::newRow("500") << 500 << "Error interno en el servidor";
        QTest::newRow("502") << 502 << "No se ha encontrado la dirección indicada (gateway o proxy)";
        QTest::newRow("503") << 503 << "Servicio no disponible";
        QTest::newRow("sin texto") << 418 << "";
    }
    void textosDeEstado()
    {
        QFETCH(int, codigo);
        QFETCH(QString, texto);
        QCOMPARE(ThttpRTC::TextoEstado(codigo), texto);
    }
};

QTEST_GUILESS_MAIN(PruebaPeticion)
#include "test_peticion.moc"
