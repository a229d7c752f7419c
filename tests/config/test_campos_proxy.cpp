// The proxy settings without widgets: filling, the system's proxy, the checks and storing.
#include "ApoyoPruebas.h"
#include "ConfPrueba.h"
#include "common/Error.h"
#include "common/FalloEscritura.h"
#include "config/CamposProxy.h"

#include <QtTest>

#include <cerrno>

namespace {
// Sets the proxy variables of the environment for its lifetime and restores them.
class EntornoProxyTemporal {
public:
    // For each of the five variables, records its value and whether it was set. It then sets those
    // found in valores and unsets all the others, so a variable from the runner's environment
    // cannot leak into a row.
    explicit EntornoProxyTemporal(const QHash<QByteArray, QByteArray> &valores)
    {
        for (const char *n : {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "no_proxy"}) {
            m_antes.insert(n, qgetenv(n));
            // Kept apart from the value because qgetenv returns empty both for an unset variable
            // and for one set to an empty string.
            m_habia.insert(n, qEnvironmentVariableIsSet(n));
            if (valores.contains(n))
                qputenv(n, valores.value(n));
            else
                qunsetenv(n);
        }
    }
    // Puts back each recorded variable, setting or unsetting it as it was before construction.
    ~EntornoProxyTemporal()
    {
        for (auto it = m_antes.cbegin(); it != m_antes.cend(); ++it) {
            if (m_habia.value(it.key()))
                qputenv(it.key().constData(), it.value());
            else
                qunsetenv(it.key().constData());
        }
    }

private:
    QHash<QByteArray, QByteArray> m_antes;
    QHash<QByteArray, bool> m_habia;
};
} // namespace

class PruebaCamposProxy : public QObject {
    Q_OBJECT
private slots:
    void listaDelEntorno_data()
    {
        QTest::addColumn<QByteArray>("http");
        QTest::addColumn<QByteArray>("https");
        QTest::addColumn<QString>("lista");
        QTest::addColumn<QString>("host");
        QTest::addColumn<int>("puerto");
        // Scheme, credentials and trailing slash are dropped, and a single proxy gives a bare
        // host:port list.
        QTest::newRow("solo http") << QByteArray("http://u:c@p1.local:3128/") << QByteArray() << "p1.local:3128"
                                   << "p1.local" << 3128;
        // When both are set, the list names each scheme, and host and port are taken from the http
        // one.
        QTest::newRow("los dos distintos")
            << QByteArray("http://p1:3128") << QByteArray("http://p2:443") << "http=p1:3128;https=p2:443"
            << "p1" << 3128;
        // A value without a scheme is accepted, and with only https set its host and port are
        // used.
        QTest::newRow("solo https") << QByteArray() << QByteArray("p2:8443") << "p2:8443"
                                    << "p2" << 8443;
        // With neither set, the list and host are empty and the port is 0.
        QTest::newRow("ninguno") << QByteArray() << QByteArray() << ""
                                 << "" << 0;
    }
    void listaDelEntorno()
    {
        QFETCH(QByteArray, http);
        QFETCH(QByteArray, https);
        QFETCH(QString, lista);
        QFETCH(QString, host);
        QFETCH(int, puerto);
        QHash<QByteArray, QByteArray> valores;
        if (!http.isEmpty())
            valores.insert("http_proxy", http);
        // Upper-case HTTPS_PROXY beside lower-case http_proxy; the constructor unsets the other
        // spellings.
        if (!https.isEmpty())
            valores.insert("HTTPS_PROXY", https);
        EntornoProxyTemporal entorno(valores);
        QCOMPARE(ListaProxySistema(), lista);
        QCOMPARE(ProxySistema().host, host);
        QCOMPARE(ProxySistema().puerto, puerto);
    }

    void rellenar_data()
    {
        QTest::addColumn<QString>("activo");
        QTest::addColumn<QString>("autentificacion");
        QTest::addColumn<bool>("directa");
        QTest::addColumn<QString>("servidor");
        QTest::addColumn<bool>("conUsuario");
        // Rows pair the stored activo and autentificacion values with the expected fields: the
        // server is kept unless the connection is direct, and user and password are kept unless
        // authentication is off.
        QTest::newRow("si") << "si"
                            << "si" << false << "proxy.es" << true;
        // Only exactly "no" means direct: "No" shows the proxy as chosen.
        QTest::newRow("No mayúscula") << "No"
                                      << "no" << false << "proxy.es" << false;
        // Exact "no" in activo gives a direct connection with an empty server. "NO" in
        // autentificacion does not turn authentication off, since only lowercase "no" counts.
        QTest::newRow("no") << "no"
                            << "NO" << true << "" << true;
        // Empty values count as on, as does any value other than "no".
        QTest::newRow("vacío") << ""
                               << "" << false << "proxy.es" << true;
    }
    void rellenar()
    {
        QFETCH(QString, activo);
        QFETCH(QString, autentificacion);
        QFETCH(bool, directa);
        QFETCH(QString, servidor);
        QFETCH(bool, conUsuario);
        // An empty conf, so every proxy value comes from the setters below.
        auto conf = AnalizarConf("<conf/>");
        conf.Proxy().SetActivo(activo);
        conf.Proxy().SetServer(QStringLiteral("proxy.es"));
        conf.Proxy().SetPport(QStringLiteral("3128"));
        conf.Proxy().SetAutentificacion(autentificacion);
        conf.Proxy().SetUser(QStringLiteral("ana"));
        conf.Proxy().SetPwd(QStringLiteral("clave"));
        const CamposProxy c = LeerCamposProxy(conf);
        QCOMPARE(c.directa, directa);
        QCOMPARE(c.servidor, servidor);
        QCOMPARE(c.autentificacion, conUsuario);
        QCOMPARE(c.usuario, conUsuario ? QStringLiteral("ana") : QString());
        QCOMPARE(c.clave, conUsuario ? QStringLiteral("clave") : QString());
    }

    void comprobaciones_data()
    {
        QTest::addColumn<bool>("directa");
        QTest::addColumn<QString>("servidor");
        QTest::addColumn<QString>("puerto");
        QTest::addColumn<bool>("autentificacion");
        QTest::addColumn<QString>("usuario");
        QTest::addColumn<QString>("clave");
        QTest::addColumn<QString>("mensaje");
        // foco is -1 for rows without an error; otherwise it is the CampoProxy value that should
        // receive focus.
        QTest::addColumn<int>("foco");
        const QString m1
            = QStringLiteral("Los campos servidor y puerto en la configuración del PROXY no pueden estar vacíos.");
        const QString m2
            = QStringLiteral("Los campos usuario y contraseña en la configuración del PROXY no pueden estar vacíos.");
        // A direct connection passes with every field empty.
        QTest::newRow("directa vale") << true << ""
                                      << "" << false << ""
                                      << ""
                                      << "" << -1;
        QTest::newRow("sin servidor") << false << ""
                                      << "80" << false << ""
                                      << "" << m1 << int(CampoProxy::Servidor);
        QTest::newRow("sin puerto") << false << "p"
                                    << "" << false << ""
                                    << "" << m1 << int(CampoProxy::Puerto);
        // Server and port are checked before user and password. With everything empty, the first
        // message and the server field therefore win.
        QTest::newRow("sin nada") << false << ""
                                  << "" << true << ""
                                  << "" << m1 << int(CampoProxy::Servidor);
        // With authentication on, focus goes to whichever of user or password is empty.
        QTest::newRow("sin clave") << false << "p"
                                   << "80" << true << "ana"
                                   << "" << m2 << int(CampoProxy::Clave);
        QTest::newRow("sin usuario") << false << "p"
                                     << "80" << true << ""
                                     << "c" << m2 << int(CampoProxy::Usuario);
        QTest::newRow("completo") << false << "p"
                                  << "80" << true << "ana"
                                  << "c"
                                  << "" << -1;
    }
    void comprobaciones()
    {
        QFETCH(bool, directa);
        QFETCH(QString, servidor);
        QFETCH(QString, puerto);
        QFETCH(bool, autentificacion);
        QFETCH(QString, usuario);
        QFETCH(QString, clave);
        QFETCH(QString, mensaje);
        QFETCH(int, foco);
        // Braced in the field order directa, servidor, puerto, autentificacion, usuario, clave. A
        // result is present only when a check failed.
        const auto r = ComprobarCamposProxy({directa, servidor, puerto, autentificacion, usuario, clave});
        QCOMPARE(r.has_value(), !mensaje.isEmpty());
        if (r) {
            QCOMPARE(r->mensaje, mensaje);
            QCOMPARE(int(r->foco), foco);
        }
    }

    void conexionDirectaGuardaSinProxyYLaMismaDireccion()
    {
        QTemporaryDir dir;
        const QString ruta = ConfDePrueba(dir, [](TXMLConfType &c) {
            c.Proxy().SetActivo(QStringLiteral("si"));
            c.Proxy().SetServer(QStringLiteral("proxy.es"));
            c.Proxy().SetPport(QStringLiteral("3128"));
            c.Servlet().SetSsl(QStringLiteral("true"));
            c.Servlet().SetServidor(QStringLiteral("srv.es"));
        });
        // Loads the stored conf, turns its fields into a direct connection, saves them and
        // reloads.
        const auto antes = CargarConf(ruta, true, false);
        CamposProxy campos = LeerCamposProxy(*antes);
        ElegirConexionDirecta(campos);
        GuardarCamposProxy(campos, ruta);
        const auto despues = CargarConf(ruta, true, false);
        // A direct connection is stored as activo and autentificacion "no", with server and port
        // cleared.
        QCOMPARE(despues->Proxy().Activo(), QStringLiteral("no"));
        QCOMPARE(despues->Proxy().Server(), QString());
        QCOMPARE(despues->Proxy().Pport(), QString());
        QCOMPARE(despues->Proxy().Autentificacion(), QStringLiteral("no"));
        // The service address is carried through untouched: "true" stays "true" (never "True").
        QDomDocument a, b;
        // Each servlet element is copied into its own document and serialised without indentation,
        // so any change of text or attributes shows.
        a.appendChild(a.importNode(antes->Servlet().Elemento(), true));
        b.appendChild(b.importNode(despues->Servlet().Elemento(), true));
        QCOMPARE(b.toByteArray(-1), a.toByteArray(-1));
        QCOMPARE(despues->Servlet().Ssl(), QStringLiteral("true"));
    }

    void proxyConUsuarioSeGuarda()
    {
        QTemporaryDir dir;
        const QString ruta = ConfDePrueba(dir);
        // A password containing & and < must come back unchanged after the XML round trip.
        GuardarCamposProxy(
            {false, QStringLiteral("p1"), QStringLiteral("3128"), true, QStringLiteral("ana"), QStringLiteral("c&<")},
            ruta);
        const auto c = CargarConf(ruta, true, false);
        QCOMPARE(c->Proxy().Activo(), QStringLiteral("si"));
        QCOMPARE(c->Proxy().Server(), QStringLiteral("p1"));
        QCOMPARE(c->Proxy().Pport(), QStringLiteral("3128"));
        QCOMPARE(c->Proxy().Autentificacion(), QStringLiteral("si"));
        QCOMPARE(c->Proxy().User(), QStringLiteral("ana"));
        QCOMPARE(c->Proxy().Pwd(), QStringLiteral("c&<"));
        // Saving only the proxy fields must leave Ssl reading "False", capital included.
        QCOMPARE(c->Servlet().Ssl(), QStringLiteral("False"));
    }

    void guardarFallidoSeInformaYNoCambiaNada()
    {
        QTemporaryDir dir;
        const QString ruta = ConfDePrueba(dir);
        const QByteArray antes = LeerTodo(ruta);
        // While fallo is in scope, with ENOSPC as its errno value, the save must throw an
        // ErrorVelmoran with the configuration-file prefix and leave the file's bytes unchanged.
        FalloEscrituraTemporal fallo(10, ENOSPC);
        try {
            GuardarCamposProxy({false, QStringLiteral("p1"), QStringLiteral("3128"), false, {}, {}}, ruta);
            QFAIL("sin error");
        } catch (const ErrorVelmoran &e) {
            QVERIFY2(e.mensaje().startsWith(QStringLiteral("ERROR al leer el fichero de configuración:\n")),
                     qPrintable(e.mensaje()));
        }
        QCOMPARE(LeerTodo(ruta), antes);
        // Saving to a conf that does not exist throws as well and does not create the file.
        QVERIFY_THROWS_EXCEPTION(ErrorVelmoran, GuardarCamposProxy({}, dir.filePath(QStringLiteral("falta.bd"))));
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("falta.bd"))));
    }
};

QTEST_GUILESS_MAIN(PruebaCamposProxy)
#include "test_campos_proxy.moc"
