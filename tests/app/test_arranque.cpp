/*
 * Tests the program's first start against temporary folders. PrepararCarpetaPrograma seeds a data
 * folder from installation data. PrimerArranque consumes the marker primera.bd and takes the proxy
 * from http_proxy into the settings once. AvisarPrimerArranque reports a failure through the
 * message responder, and PrepararArranque runs on the build's real installation data. Tests that
 * set environment variables unset them at their end.
 */
#include "ApoyoPruebas.h"
#include "app/Arranque.h"
#include "common/CarpetaPrograma.h"
#include "common/Error.h"
#include "common/Mensajes.h"
#include "common/TCrypto.h"
#include "config/Configuracion.h"

#include <QtTest>

class PruebaArranque : public QObject {
    Q_OBJECT
private slots:
    // The first start seeds the user's files; what only the program reads stays in the
    // installation data and is read there.
    void primerArranqueSiembraLoDelUsuario()
    {
        QTemporaryDir instalacion;
        EscribirTodo(instalacion.filePath("conf.bd"), "conf");
        EscribirTodo(instalacion.filePath("primera.bd"), "marca");
        EscribirTodo(instalacion.filePath("PNGS/Obras/1.bd"), "pagina");
        QTemporaryDir base;
        const QString raiz = base.filePath("datos");

        const ResultadoPreparacion r = PrepararCarpetaPrograma(raiz, instalacion.path());
        QVERIFY(r.primerArranque);
        // The files are compared as sets, so the order of copiados does not matter; the file under
        // PNGS must not be copied.
        QCOMPARE(QSet<QString>(r.copiados.begin(), r.copiados.end()), (QSet<QString>{"conf.bd", "primera.bd"}));
        for (const QString &carpeta : CarpetasDocumentadas())
            QVERIFY2(QFileInfo(raiz + "/" + carpeta).isDir(), qPrintable(carpeta));
        QVERIFY(!QFile::exists(raiz + "/PNGS"));
    }

    void nuncaSobrescribeNiRepiteLaMarca()
    {
        QTemporaryDir instalacion;
        EscribirTodo(instalacion.filePath("conf.bd"), "instalado");
        EscribirTodo(instalacion.filePath("primera.bd"), "marca");
        QTemporaryDir base;
        const QString raiz = base.filePath("datos");
        PrepararCarpetaPrograma(raiz, instalacion.path());
        EscribirTodo(raiz + "/conf.bd", "del usuario");
        // Removing the marker is what makes the next call a later start.
        QFile::remove(raiz + "/primera.bd"); // the first start has run
        // This file is added after seeding; the later start must not copy it, so copiados stays
        // empty.
        EscribirTodo(instalacion.filePath("Plantillas/nueva.bd"), "nueva");

        const ResultadoPreparacion r = PrepararCarpetaPrograma(raiz, instalacion.path());
        QVERIFY(!r.primerArranque);
        QCOMPARE(r.copiados, QStringList());
        QCOMPARE(LeerTodo(raiz + "/conf.bd"), QByteArray("del usuario"));
        QVERIFY(!QFile::exists(raiz + "/primera.bd"));
    }

    void carpetaImposibleDaUnErrorClaro()
    {
        QTemporaryDir base;
        EscribirTodo(base.filePath("fichero"), "x");
        try {
            // The root path is an existing regular file, so no folder can be created there.
            PrepararCarpetaPrograma(base.filePath("fichero"), base.path());
            QFAIL("debía fallar");
        } catch (const ErrorVelmoran &e) {
            QVERIFY2(e.mensaje().startsWith(QStringLiteral("No se puede crear la carpeta")), qPrintable(e.mensaje()));
        }
    }

    // A marker that cannot be deleted (here a folder with a file in it) does not make every start
    // take the system's proxy again: the copy is made once.
    void marcaQueNoSePuedeBorrarNoRepiteLaCopia()
    {
        RaizPrueba raiz;
        const QString marca = CarpetaPrograma() + "primera.bd";
        QFile::remove(marca);
        QVERIFY(QDir().mkpath(marca));
        QVERIFY(EscribirTodo(marca + "/dentro", "x"));
        qputenv("http_proxy", "http://primero:8080");
        // An empty answer means the first start ran without an error.
        QCOMPARE(PrimerArranque(), QString());
        QCOMPARE(CargarConf(RutaConf(), true, false)->Proxy().Server(), QStringLiteral("primero"));
        // The marker stayed, yet a new proxy must not reach the settings, so the copy into them
        // happened only once.
        qputenv("http_proxy", "http://segundo:1");
        QCOMPARE(PrimerArranque(), QString());
        QCOMPARE(CargarConf(RutaConf(), true, false)->Proxy().Server(), QStringLiteral("primero"));
        qunsetenv("http_proxy");
    }

    // A copy that fails is shown as an error.
    void copiaFallidaEsUnError()
    {
        RaizPrueba raiz;
        QVERIFY(QFile::exists(CarpetaPrograma() + "primera.bd"));
        // Settings that cannot be read make the first start fail. The test expects exactly one
        // error message, and the marker removed anyway.
        QVERIFY(EscribirTodo(RutaConf(), "esto no es una configuración"));
        QList<int> tipos;
        // The responder records each message type and answers accept, so no dialog waits.
        RespondedorMensajesTemporal r([&](const QString &, int tipo) {
            tipos << tipo;
            return int(kRespuestaAceptar);
        });
        AvisarPrimerArranque();
        QCOMPARE(tipos, QList<int>{kMensajeError});
        QVERIFY(!QFile::exists(CarpetaPrograma() + "primera.bd"));
    }

    void laInstalacionDelBuildArrancaUnaVez()
    {
        // The real installation data of the build, seeded into VELMORAN_DIR.
        QTemporaryDir base;
        // VELMORAN_DIR chooses the program folder. The test expects CarpetaPrograma to end in '/'
        // and the working directory to move there.
        qputenv("VELMORAN_DIR", base.filePath("velmoran").toUtf8());
        qputenv("http_proxy", "http://proxy.interno:8080");
        PrepararArranque(InstalacionCompilada());
        QCOMPARE(CarpetaPrograma(), base.filePath("velmoran") + "/");
        QCOMPARE(QDir::currentPath(), base.filePath("velmoran"));
        QVERIFY(QFile::exists(CarpetaPrograma() + "primera.bd"));

        QCOMPARE(PrimerArranque(), QString());
        QVERIFY(!QFile::exists(CarpetaPrograma() + "primera.bd"));
        const auto conf = CargarConf(RutaConf(), true, false);
        QVERIFY(conf);
        QCOMPARE(conf->Proxy().Activo(), QStringLiteral("si"));
        // The proxy URL is split into server "proxy.interno" and port "8080", and the proxy is
        // switched on.
        QCOMPARE(conf->Proxy().Server(), QStringLiteral("proxy.interno"));
        QCOMPARE(conf->Proxy().Pport(), QStringLiteral("8080"));

        // The second start neither brings the marker back nor touches the settings.
        qputenv("http_proxy", "http://otro:1");
        // A new http_proxy and a second PrepararArranque must change neither the marker nor the
        // stored server.
        PrepararArranque(InstalacionCompilada());
        QVERIFY(!QFile::exists(CarpetaPrograma() + "primera.bd"));
        QCOMPARE(PrimerArranque(), QString());
        QCOMPARE(CargarConf(RutaConf(), true, false)->Proxy().Server(), QStringLiteral("proxy.interno"));
        qunsetenv("VELMORAN_DIR");
        qunsetenv("http_proxy");
    }
};

QTEST_GUILESS_MAIN(PruebaArranque)
#include "test_arranque.moc"
