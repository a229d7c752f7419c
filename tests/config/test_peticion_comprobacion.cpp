// The installation check's request check.xml: its exact text, its mode, its deletion.
#include "ApoyoPruebas.h"
#include "common/Error.h"
#include "config/PeticionComprobacion.h"

#include <QtTest>

namespace {
const QByteArray kCabeza = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><CheckConfig><idioma>es</idioma>"
                           "<Acrobat><check>S</check><version>5.0</version></Acrobat>"
                           "<Java><check>S</check><version>1.4</version></Java>";

QByteArray Urls(const char *ssl)
{
    const QByteArray s(ssl);
    return "<urls><url><servidor>srv.es</servidor><descripcion>Servidor de datos</descripcion><port>8443</port><ssl>"
        + s
        + "</ssl><ruta>/ctx/</ruta><metodo>GET</metodo></url>"
          "<url><servidor>srv.es</servidor><descripcion>Enviar Solicitud</descripcion><port>8443</port><ssl>"
        + s + "</ssl><ruta>/ctx/Enviar</ruta><metodo>GET</metodo></url></urls></CheckConfig>\n";
}

TXMLConfType Conf(const QString &activo, const QString &ssl)
{
    auto conf = AnalizarConf("<conf/>");
    conf.Proxy().SetActivo(activo);
    conf.Proxy().SetServer(QStringLiteral("proxy.es"));
    conf.Proxy().SetPport(QStringLiteral("3128"));
    conf.Proxy().SetUser(QStringLiteral("ana"));
    conf.Proxy().SetPwd(QStringLiteral("cl<a>ve"));
    conf.Servlet().SetSsl(ssl);
    conf.Servlet().SetServidor(QStringLiteral("srv.es"));
    conf.Servlet().SetPuerto(QStringLiteral("8443"));
    conf.Servlet().SetContexto(QStringLiteral("/ctx"));
    conf.Servlet().SetEnviar(QStringLiteral("/Enviar"));
    return conf;
}

QString ConfEnDisco(const QTemporaryDir &dir, const TXMLConfType &conf)
{
    const QString ruta = dir.filePath(QStringLiteral("conf.bd"));
    GuardarConf(conf, ruta, true, false);
    return ruta;
}
} // namespace

class PruebaPeticionComprobacion : public QObject {
    Q_OBJECT
private slots:
    void texto_data()
    {
        QTest::addColumn<QString>("activo");
        QTest::addColumn<QString>("ssl");
        QTest::addColumn<QByteArray>("esperado");
        const QByteArray conProxy = "<conf_internet><proxy>S</proxy><servidor>proxy.es</servidor><port>3128</port>"
                                    "<usuario>ana</usuario><password>cl&lt;a&gt;ve</password></conf_internet>";
        const QByteArray sinProxy = "<conf_internet><proxy>N</proxy></conf_internet>";
        QTest::newRow("False, sin proxy") << "no"
                                          << "False" << kCabeza + sinProxy + Urls("N");
        QTest::newRow("True, con proxy") << "si"
                                         << "True" << kCabeza + conProxy + Urls("S");
        QTest::newRow("true cuenta como seguro") << "si"
                                                 << "true" << kCabeza + conProxy + Urls("S");
        QTest::newRow("vacío cuenta como seguro") << "no"
                                                  << "" << kCabeza + sinProxy + Urls("S");
        QTest::newRow("Si no es si") << "Si"
                                     << "False" << kCabeza + sinProxy + Urls("N");
        QTest::newRow("No no es si") << "No"
                                     << "False" << kCabeza + sinProxy + Urls("N");
    }
    void texto()
    {
        QFETCH(QString, activo);
        QFETCH(QString, ssl);
        QFETCH(QByteArray, esperado);
        const QByteArray hecho = PeticionComprobacion(Conf(activo, ssl));
        QVERIFY2(hecho == esperado, hecho.constData());
    }

    void laPeticionEsPrivadaYSeBorra()
    {
        QTemporaryDir dir;
        const QString conf = ConfEnDisco(dir, Conf(QStringLiteral("si"), QStringLiteral("True")));
        QString carpetaVista, peticionVista;
        QFileDevice::Permissions modo, modoCarpeta;
        QByteArray contenido;
        ComprobarInstalacion(conf, QStringLiteral("/bin/comprobador"),
                             [&](const QString &programa, const QString &parametros, const QString &carpeta) {
                                 QCOMPARE(programa, QStringLiteral("/bin/comprobador"));
                                 QCOMPARE(parametros, QStringLiteral("check.xml"));
                                 carpetaVista = carpeta;
                                 peticionVista = QDir(carpeta).filePath(parametros);
                                 modo = QFileInfo(peticionVista).permissions();
                                 modoCarpeta = QFileInfo(carpeta).permissions();
                                 contenido = LeerTodo(peticionVista);
                             });
        QCOMPARE(contenido, PeticionComprobacion(*CargarConf(conf, true, false)));
        const auto dueno = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
        const auto otros
            = QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup | QFileDevice::WriteOther;
        QCOMPARE(modo & (dueno | otros), dueno);
        QCOMPARE(modoCarpeta & (QFileDevice::ReadOther | QFileDevice::ExeOther | QFileDevice::ReadGroup),
                 QFileDevice::Permissions());
        QVERIFY(!QFile::exists(peticionVista));
        QVERIFY(!QFile::exists(carpetaVista));
        // The program's folder never holds it.
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("check.xml"))));
    }

    void seBorraTambienCuandoElComprobadorFalla()
    {
        QTemporaryDir dir;
        const QString conf = ConfEnDisco(dir, Conf(QStringLiteral("si"), QStringLiteral("True")));
        QString peticion;
        try {
            ComprobarInstalacion(conf, QStringLiteral("/no/existe"),
                                 [&](const QString &, const QString &parametros, const QString &carpeta) {
                                     peticion = QDir(carpeta).filePath(parametros);
                                     throw ErrorVelmoran(QStringLiteral("Error ejecutando comando."));
                                 });
            QFAIL("sin error");
        } catch (const ErrorVelmoran &e) {
            QCOMPARE(e.mensaje(), QStringLiteral("Error ejecutando comando."));
        }
        QVERIFY(!peticion.isEmpty());
        QVERIFY(!QFile::exists(peticion));

        // The real runner on a program that cannot start.
        QVERIFY_THROWS_EXCEPTION(ErrorVelmoran, ComprobarInstalacion(conf, QStringLiteral("/no/existe/comprobador")));
    }

    // The checker is interactive: it runs with no time limit, so a user who takes long is never
    // cut off and reported as an error.
    void comprobadorSinLimiteDeTiempo() { QCOMPARE(OpcionesComprobador().limite, kSinLimite); }

    void sinConfiguracionNoEjecuta()
    {
        QTemporaryDir dir;
        bool ejecutado = false;
        QVERIFY_THROWS_EXCEPTION(
            ErrorVelmoran,
            ComprobarInstalacion(dir.filePath(QStringLiteral("falta.bd")), QStringLiteral("x"),
                                 [&](const QString &, const QString &, const QString &) { ejecutado = true; }));
        QVERIFY(!ejecutado);
    }
};

QTEST_GUILESS_MAIN(PruebaPeticionComprobacion)
#include "test_peticion_comprobacion.moc"
