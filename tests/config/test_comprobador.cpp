// velmoran-comprobar on requests written by the configuration panel, against the local service:
// reachable, unreachable, untrusted certificate, through the authenticating proxy.
#include "ApoyoPruebas.h"
#include "ServicioLocal.h"
#include "common/Error.h"
#include "config/PeticionComprobacion.h"

#include <QtTest>

namespace {
struct Salida {
    int codigo = -1;
    QString texto;
};
} // namespace

class PruebaComprobador : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(m_servicio.Arrancar({QStringLiteral("--https"), QStringLiteral("--proxy"),
                                     QStringLiteral("--proxy-usuario"), QStringLiteral("ana"),
                                     QStringLiteral("--proxy-clave"), QStringLiteral("secreta")}));
        // A viewer on PATH, so that the viewer check passes whatever this machine has.
        const QString visor = m_bin.filePath(QStringLiteral("evince"));
        QVERIFY(EscribirTodo(visor, "#!/bin/sh\n"));
        QFile::setPermissions(visor, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    void direcciones_data()
    {
        QTest::addColumn<QString>("ssl"); // servlet/ssl
        QTest::addColumn<int>("puerto"); // 0: the service's HTTP port, 1: HTTPS, 2: nothing listens
        QTest::addColumn<QString>("proxy"); // "" direct, else the proxy password
        QTest::addColumn<bool>("autoridad"); // VELMORAN_CA_ADICIONAL given
        QTest::addColumn<int>("codigo");
        QTest::addColumn<QString>("fragmento");
        QTest::newRow("alcanzable") << "False" << 0 << "" << false << 0 << "): HTTP 200 en ";
        QTest::newRow("inalcanzable") << "False" << 2 << "" << false << 1 << "no se puede conectar";
        QTest::newRow("certificado no fiable") << "True" << 1 << "" << false << 1 << "no es de confianza";
        QTest::newRow("certificado fiable") << "True" << 1 << "" << true << 0 << "): HTTP 200 en ";
        QTest::newRow("por el proxy") << "False" << 0 << "secreta" << false << 0 << "a través del proxy";
        QTest::newRow("https por el proxy") << "True" << 1 << "secreta" << true << 0 << "): HTTP 200 en ";
        QTest::newRow("clave del proxy mal")
            << "False" << 0 << "otra" << false << 1 << "el proxy no acepta el usuario y la contraseña";
    }
    void direcciones()
    {
        QFETCH(QString, ssl);
        QFETCH(int, puerto);
        QFETCH(QString, proxy);
        QFETCH(bool, autoridad);
        QFETCH(int, codigo);
        QFETCH(QString, fragmento);
        const quint16 puertos[] = {m_servicio.PuertoHttp(), m_servicio.PuertoHttps(), PuertoLibre()};
        auto conf = AnalizarConf(LeerTodo(CarpetaFuentes() + QStringLiteral("/data/conf.xml")));
        conf.Servlet().SetSsl(ssl);
        conf.Servlet().SetServidor(QStringLiteral("127.0.0.1"));
        conf.Servlet().SetPuerto(QString::number(puertos[puerto]));
        if (!proxy.isEmpty()) {
            conf.Proxy().SetActivo(QStringLiteral("si"));
            conf.Proxy().SetServer(QStringLiteral("127.0.0.1"));
            conf.Proxy().SetPport(QString::number(m_servicio.PuertoProxy()));
            conf.Proxy().SetUser(QStringLiteral("ana"));
            conf.Proxy().SetPwd(proxy);
        }
        const int antesProxy = m_servicio.Cuenta(QStringLiteral("proxy"));
        const Salida s = Comprobar(conf, autoridad);
        QVERIFY2(s.texto.contains(fragmento), qPrintable(s.texto));
        QCOMPARE(s.codigo, codigo);
        // The runtime converted its test page and the viewer was found.
        QVERIFY2(s.texto.contains(QStringLiteral("[BIEN] Conversor de documentos")), qPrintable(s.texto));
        QVERIFY2(s.texto.contains(QStringLiteral("[BIEN] Visor de PDF")), qPrintable(s.texto));
        QCOMPARE(s.texto.count(QStringLiteral("\n[")), 4);
        if (codigo != 0)
            QVERIFY(s.texto.contains(QStringLiteral("Qué hacer: ")));
        if (!proxy.isEmpty())
            QVERIFY(m_servicio.Cuenta(QStringLiteral("proxy")) > antesProxy);
    }

    void peticionIlegible()
    {
        QTemporaryDir dir;
        QVERIFY(EscribirTodo(dir.filePath(QStringLiteral("check.xml")), "<otra/>"));
        QByteArray salida;
        QCOMPARE(Ejecutar(Programa(QStringLiteral("velmoran-comprobar")),
                          {QStringLiteral("--texto"), dir.filePath(QStringLiteral("check.xml"))}, &salida),
                 2);
        QVERIFY(salida.startsWith("Error: "));
        QCOMPARE(Ejecutar(Programa(QStringLiteral("velmoran-comprobar")), {QStringLiteral("--texto")}), 2);
    }

private:
    // Writes the configuration, runs the panel's check with the real request and the checker
    // in text mode, and answers what it printed.
    Salida Comprobar(const TXMLConfType &conf, bool autoridad)
    {
        QTemporaryDir raiz;
        const QString rutaConf = raiz.filePath(QStringLiteral("conf.bd"));
        if (!GuardarConf(conf, rutaConf, true, false))
            return {};
        Salida s;
        ComprobarInstalacion(rutaConf, Programa(QStringLiteral("velmoran-comprobar")),
                             [&](const QString &programa, const QString &parametros, const QString &carpeta) {
                                 QProcess p;
                                 p.setWorkingDirectory(carpeta);
                                 QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
                                 e.insert(QStringLiteral("VELMORAN_DIR"), raiz.path());
                                 e.insert(QStringLiteral("PATH"), m_bin.path() + QStringLiteral(":/usr/bin:/bin"));
                                 e.remove(QStringLiteral("VELMORAN_CA_ADICIONAL"));
                                 if (autoridad)
                                     e.insert(QStringLiteral("VELMORAN_CA_ADICIONAL"), m_servicio.RutaAutoridad());
                                 for (const char *n : {"http_proxy", "https_proxy", "HTTP_PROXY", "HTTPS_PROXY"})
                                     e.remove(QString::fromLatin1(n));
                                 p.setProcessEnvironment(e);
                                 p.start(programa, {QStringLiteral("--texto"), parametros});
                                 p.waitForFinished(180000);
                                 s.codigo = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
                                 s.texto = QString::fromLocal8Bit(p.readAllStandardOutput());
                             });
        return s;
    }

    ServicioLocal m_servicio;
    QTemporaryDir m_bin;
};

QTEST_GUILESS_MAIN(PruebaComprobador)
#include "test_comprobador.moc"
