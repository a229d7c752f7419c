#include "ApoyoPruebas.h"
#include "common/TCrypto.h"
#include "config/Configuracion.h"
#include "config/ProxyInicial.h"

#include <QtTest>

namespace {
// Writes an encrypted configuration built from the default source of the installation data.
QString ConfDePrueba(const QTemporaryDir &dir, const QByteArray &xml = {})
{
    const QString ruta = dir.filePath(QStringLiteral("conf.bd"));
    const QByteArray plano = xml.isEmpty() ? LeerTodo(CarpetaFuentes() + QStringLiteral("/data/conf.xml")) : xml;
    EscribirTodo(ruta, TCrypto().Cifrar(plano));
    return ruta;
}
} // namespace

class PruebaConfiguracion : public QObject {
    Q_OBJECT
private slots:
    void leeLaConfiguracionInstalada()
    {
        // The build lays out conf.bd from data/conf.xml: it must read with every element in place.
        const auto conf = CargarConf(InstalacionCompilada() + QStringLiteral("/conf.bd"), true, false);
        QVERIFY(conf);
        QCOMPARE(conf->Proxy().Activo(), QStringLiteral("no"));
        QVERIFY(!conf->Servlet().Servidor().isEmpty());
        QVERIFY(conf->Servlet().Contexto().startsWith(QLatin1Char('/')));
        QVERIFY(conf->Servlet().Enviar().startsWith(QLatin1Char('/')));
    }

    void guardaYLeeLosMismosValores()
    {
        QTemporaryDir dir;
        const QString ruta = ConfDePrueba(dir);
        auto conf = CargarConf(ruta, true, false);
        QVERIFY(conf);
        conf->Proxy().SetServer(QStringLiteral("proxy.empresa.es"));
        conf->Proxy().SetPwd(QStringLiteral("clave <&> ñ€"));
        conf->Java().SetValorRuta(QStringLiteral("/usr/bin/velmoran-conv"));
        QVERIFY(GuardarConf(*conf, ruta, true, false));
        const auto leida = CargarConf(ruta, true, false);
        QVERIFY(leida);
        QCOMPARE(leida->Proxy().Server(), QStringLiteral("proxy.empresa.es"));
        QCOMPARE(leida->Proxy().Pwd(), QStringLiteral("clave <&> ñ€"));
        QCOMPARE(leida->Java().ValorRuta(), QStringLiteral("/usr/bin/velmoran-conv"));
        QCOMPARE(leida->XMLUtf8(), conf->XMLUtf8());
        // The order of the elements is kept: idioma, proxy, servlet, acrobat, java, then the
        // download pages.
        QStringList orden;
        for (QDomElement e = leida->Elemento().firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
            orden << e.tagName();
        QCOMPARE(orden, (QStringList{"idioma", "proxy", "servlet", "acrobat", "java", "descargas"}));
    }

    void elRellenoSeLeeConElRelleno()
    {
        QTemporaryDir dir;
        const QString ruta = dir.filePath(QStringLiteral("conf.bd"));
        auto conf = AnalizarConf("<conf><idioma>es</idioma></conf>");
        QVERIFY(GuardarConf(conf, ruta, true, true));
        QVERIFY(QFileInfo(ruta).size() % 16 == 8); // 24-byte head + whole blocks
        QVERIFY(CargarConf(ruta, true, true));
        QVERIFY(GuardarConf(conf, ruta, false, false));
        QCOMPARE(CargarConf(ruta, false, false)->Idioma(), QStringLiteral("es"));
    }

    void fallosDevuelvenNada_data()
    {
        QTest::addColumn<QByteArray>("contenido");
        QTest::addColumn<bool>("cifrar");
        QTest::addColumn<QString>("fragmento");
        QTest::newRow("corto") << QByteArray("123") << false << QStringLiteral("24");
        QTest::newRow("no es XML") << QByteArray("esto no es XML") << true << QStringLiteral("XML");
        QTest::newRow("otra raíz") << QByteArray("<otra/>") << true << QStringLiteral("conf");
        QTest::newRow("clave equivocada") << QByteArray(64, 'x') << false << QStringLiteral("XML");
    }
    void fallosDevuelvenNada()
    {
        QFETCH(QByteArray, contenido);
        QFETCH(bool, cifrar);
        QFETCH(QString, fragmento);
        QTemporaryDir dir;
        const QString ruta = dir.filePath(QStringLiteral("conf.bd"));
        EscribirTodo(ruta, cifrar ? TCrypto().Cifrar(contenido) : contenido);
        QString error;
        QVERIFY(!CargarConf(ruta, true, false, &error));
        QVERIFY2(error.contains(fragmento), qPrintable(error));
    }

    void ficheroAusente()
    {
        QString error;
        QVERIFY(!CargarConf(QStringLiteral("/no/existe/conf.bd"), true, false, &error));
        QVERIFY(!error.isEmpty());
    }

    void guardarEnCarpetaAusenteFallaSinExcepcion()
    {
        const auto conf = AnalizarConf("<conf/>");
        QString error;
        QVERIFY(!GuardarConf(conf, QStringLiteral("/no/existe/conf.bd"), true, false, &error));
        QVERIFY(!error.isEmpty());
    }

    void direcciones_data()
    {
        QTest::addColumn<QString>("ssl");
        QTest::addColumn<QString>("ayuda");
        QTest::addColumn<QString>("base");
        QTest::newRow("True") << "True"
                              << "https://srv.es:8443/ctx/Ayuda.htm"
                              << "https://srv.es:8443/ctx/";
        QTest::newRow("true en minúsculas") << "true"
                                            << "http://srv.es:8443/ctx/Ayuda.htm"
                                            << "http://srv.es:8443/ctx/";
        QTest::newRow("False") << "False"
                               << "http://srv.es:8443/ctx/Ayuda.htm"
                               << "http://srv.es:8443/ctx/";
    }
    void direcciones()
    {
        QFETCH(QString, ssl);
        QFETCH(QString, ayuda);
        QFETCH(QString, base);
        auto conf = AnalizarConf("<conf/>");
        conf.Servlet().SetSsl(ssl);
        conf.Servlet().SetServidor(QStringLiteral("srv.es"));
        conf.Servlet().SetPuerto(QStringLiteral("8443"));
        conf.Servlet().SetContexto(QStringLiteral("/ctx"));
        QCOMPARE(DireccionAyuda(conf), ayuda);
        QCOMPARE(DireccionBaseServicio(conf), base);
    }

    void listaDeProxy_data()
    {
        QTest::addColumn<QString>("lista");
        QTest::addColumn<QString>("host");
        QTest::addColumn<int>("puerto");
        QTest::newRow("por protocolo") << "http=p1:3128;https=p2:443"
                                       << "p1" << 3128;
        QTest::newRow("https primero") << "https=p2:443;http=p1:3128"
                                       << "p1" << 3128;
        QTest::newRow("uno para todo") << "p3:8080"
                                       << "p3" << 8080;
        QTest::newRow("sin puerto") << "http=p4"
                                    << "" << 0;
        QTest::newRow("puerto no numérico") << "p5:abc"
                                            << "p5" << 0;
        QTest::newRow("vacía") << ""
                               << "" << 0;
    }
    void listaDeProxy()
    {
        QFETCH(QString, lista);
        QFETCH(QString, host);
        QFETCH(int, puerto);
        const ProxyDelSistema p = AnalizarListaProxy(lista);
        QCOMPARE(p.host, host);
        QCOMPARE(p.puerto, puerto);
    }

    void proxyDelEntorno()
    {
        qputenv("http_proxy", "http://usuario:clave@proxy.local:3128/");
        QCOMPARE(ListaProxySistema(), QStringLiteral("proxy.local:3128"));
        qputenv("http_proxy", "");
        qputenv("HTTP_PROXY", "");
        QCOMPARE(ListaProxySistema(), QString());
    }

    void copiaDelProxyDelSistema()
    {
        QTemporaryDir dir;
        const QString ruta = ConfDePrueba(dir);
        auto antes = CargarConf(ruta, true, false);
        antes->Servlet().SetSsl(QStringLiteral("true"));
        QVERIFY(GuardarConf(*antes, ruta, true, false));

        QCOMPARE(CopiarProxySistemaEnConf(ruta, {QStringLiteral("p1"), 3128}), QString());
        auto conf = CargarConf(ruta, true, false);
        QCOMPARE(conf->Proxy().Activo(), QStringLiteral("si"));
        QCOMPARE(conf->Proxy().Server(), QStringLiteral("p1"));
        QCOMPARE(conf->Proxy().Pport(), QStringLiteral("3128"));
        QCOMPARE(conf->Proxy().Autentificacion(), QStringLiteral("no"));
        // The service address is carried through untouched, even an unusual ssl text.
        QCOMPARE(conf->Servlet().Ssl(), QStringLiteral("true"));

        // No system proxy: direct connection, host and port emptied.
        QCOMPARE(CopiarProxySistemaEnConf(ruta, {}), QString());
        conf = CargarConf(ruta, true, false);
        QCOMPARE(conf->Proxy().Activo(), QStringLiteral("no"));
        QCOMPARE(conf->Proxy().Server(), QString());
    }

    void copiaRechazadaNoEscribe()
    {
        QTemporaryDir dir;
        const QString ruta = ConfDePrueba(dir);
        auto conf = CargarConf(ruta, true, false);
        conf->Proxy().SetAutentificacion(QStringLiteral("si"));
        conf->Proxy().SetUser(QStringLiteral("ana")); // no password
        QVERIFY(GuardarConf(*conf, ruta, true, false));
        const QByteArray antes = LeerTodo(ruta);
        QCOMPARE(
            CopiarProxySistemaEnConf(ruta, {QStringLiteral("p1"), 3128}),
            QStringLiteral("Los campos usuario y contraseña en la configuración del PROXY no pueden estar vacíos."));
        QCOMPARE(LeerTodo(ruta), antes);
        QVERIFY(CopiarProxySistemaEnConf(dir.filePath(QStringLiteral("falta.bd")), {})
                    .startsWith(QStringLiteral("ERROR al leer el fichero de configuración:\n")));
    }
};

QTEST_GUILESS_MAIN(PruebaConfiguracion)
#include "test_configuracion.moc"
