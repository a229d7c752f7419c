// Version comparison, the lookups of the outside programs over a key store, and the paths kept
// in the configuration (found, stored, found again when stale).
#include "ApoyoPruebas.h"
#include "ConfPrueba.h"
#include "common/Error.h"
#include "common/FalloEscritura.h"
#include "common/Mensajes.h"
#include "config/RutasConf.h"
#include "config/RutasProgramas.h"
#include "config/Versiones.h"

#include <QtTest>

#include <cerrno>

namespace {
// A key store holding each "clave|nombre|valor" of `claves`.
AlmacenMemoria AlmacenDe(const QStringList &claves)
{
    AlmacenMemoria almacen;
    for (const QString &c : claves) {
        const QStringList p = c.split(QLatin1Char('|'));
        almacen.Establecer(p[0], p[1], p[2]);
    }
    return almacen;
}

// A host whose keys are those of `almacen`, counting the searches and the pages opened.
struct HostPrueba {
    AlmacenMemoria almacen;
    int busquedas = 0;
    QList<QUrl> abiertas;
    RutasConf::Entorno Entorno()
    {
        return {[this] {
                    ++busquedas;
                    return almacen;
                },
                [this](const QUrl &u) { abiertas.append(u); }};
    }
};
} // namespace

class PruebaRutas : public QObject {
    Q_OBJECT
private slots:
    void compararVersiones_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<int>("esperado");
        QTest::newRow("9.1 < 10.0") << "9.1"
                                    << "10.0" << -1;
        QTest::newRow("1.6.0 = 1.6") << "1.6.0"
                                     << "1.6" << 0;
        QTest::newRow("5.0 > no numérico") << "5.0"
                                           << "abc" << 1;
        QTest::newRow("1.10 > 1.6") << "1.10"
                                    << "1.6" << 1;
        QTest::newRow("1.6 < 1.10") << "1.6"
                                    << "1.10" << -1;
        QTest::newRow("cuarta parte decide") << "1.2.3.4"
                                             << "1.2.3.5" << -1;
        QTest::newRow("quinta parte no cuenta sola") << "1.2.3.4.9"
                                                     << "1.2.3.0" << 0;
        QTest::newRow("vacía = 0") << ""
                                   << "0.0.0.0" << 0;
        QTest::newRow("parte no numérica = 0") << "1.x"
                                               << "1.0" << 0;
    }
    void compararVersiones()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(int, esperado);
        QCOMPARE(CompararVersiones(a, b), esperado);
        QCOMPARE(CompararVersiones(b, a), -esperado);
    }

    void rutaJava_data()
    {
        QTest::addColumn<QStringList>("claves"); // "clave|nombre|valor"
        QTest::addColumn<QString>("minima");
        QTest::addColumn<QString>("esperado");
        const QString inst = QStringLiteral("conversor/instalacion");
        const QString ruta = QStringLiteral("conversor/ruta");
        QTest::newRow("junto al programa")
            << QStringList{inst + "|CurrentVersion|3.2", inst + "/3.2|JavaHome|/opt/v/bin",
                           ruta + "|CurrentVersion|3.2", ruta + "/3.2|JavaHome|/usr/bin"}
            << "1.6"
            << "/opt/v/bin/velmoran-conv";
        QTest::newRow("solo en PATH") << QStringList{ruta + "|CurrentVersion|1.7", ruta + "/1.7|JavaHome|/usr/bin"}
                                      << "1.6"
                                      << "/usr/bin/velmoran-conv";
        // Versions compare as numbers: 1.10 is newer than 1.6 (a plain text comparison says no).
        QTest::newRow("1.10 cumple 1.6") << QStringList{inst + "|CurrentVersion|1.10", inst + "/1.10|JavaHome|/a"}
                                         << "1.6"
                                         << "/a/velmoran-conv";
        QTest::newRow("demasiado antigua pasa a PATH")
            << QStringList{inst + "|CurrentVersion|1.5", inst + "/1.5|JavaHome|/a", ruta + "|CurrentVersion|1.6",
                           ruta + "/1.6|JavaHome|/b"}
            << "1.6"
            << "/b/velmoran-conv";
        QTest::newRow("sin carpeta termina vacía")
            << QStringList{inst + "|CurrentVersion|3.2", ruta + "|CurrentVersion|3.2", ruta + "/3.2|JavaHome|/b"}
            << "1.6"
            << "";
        QTest::newRow("nada") << QStringList{} << "1.6"
                              << "";
    }
    void rutaJava()
    {
        QFETCH(QStringList, claves);
        QFETCH(QString, minima);
        QFETCH(QString, esperado);
        const AlmacenMemoria almacen = AlmacenDe(claves);
        QCOMPARE(ObtenerRutaConversor(minima, almacen), esperado);
    }

    void rutaAcrobat_data()
    {
        QTest::addColumn<QStringList>("claves");
        QTest::addColumn<QString>("inicial");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("preferido primero")
            << QStringList{"visores/okular|Path|/usr/bin", "visores/evince|Path|/bin", "visores/xdg-open|Path|/usr/bin"}
            << "5.0"
            << "/bin/evince";
        QTest::newRow("versiones: la mayor")
            << QStringList{"visor-versiones/7.0/Instalador|Path|/v7", "visor-versiones/9.0/Instalador|Path|/v9",
                           "visor-versiones/10.0/Instalador|Path|/v10"}
            << "5.0"
            << "/v10";
        // Only 4.0 below the start version 5.0: 5.0 stays the best and nothing is under it.
        QTest::newRow("versiones: inicial se queda") << QStringList{"visor-versiones/4.0/Instalador|Path|/v4"} << "5.0"
                                                     << "";
        QTest::newRow("versiones: inicial vacía cuenta 0.0")
            << QStringList{"visor-versiones/4.0/Instalador|Path|/v4"} << ""
            << "/v4";
        QTest::newRow("suite completa") << QStringList{"visor-completo/6.0|x|", "visor-completo/8.0|x|",
                                                       "visor-completo-instalacion/8.0/InstallPath||/suite8"}
                                        << "5.0"
                                        << "/suite8/lector-pdf";
        QTest::newRow("suite sin instalación: abridor")
            << QStringList{"visor-completo/8.0|x|", "visores/xdg-open|Path|/usr/bin"} << "5.0"
            << "/usr/bin/xdg-open";
        QTest::newRow("nada") << QStringList{} << "5.0"
                              << "";
    }
    void rutaAcrobat()
    {
        QFETCH(QStringList, claves);
        QFETCH(QString, inicial);
        QFETCH(QString, esperado);
        const AlmacenMemoria almacen = AlmacenDe(claves);
        QCOMPARE(ObtenerRutaVisorPdf(inicial, almacen), esperado);
    }

    void almacenDelSistema()
    {
        QTemporaryDir programa, path1, path2;
        const QString junto = Ejecutable(programa.path(), QStringLiteral("velmoran-conv"));
        const QString enPath = Ejecutable(path2.path(), QStringLiteral("velmoran-conv"));
        Ejecutable(path1.path(), QStringLiteral("okular"));
        const QString evince = Ejecutable(path2.path(), QStringLiteral("evince"));
        // Not executable: not a program.
        EscribirTodo(QDir(path1.path()).filePath(QStringLiteral("atril")), "x");

        const QStringList busqueda{path1.path(), path2.path()};
        QCOMPARE(ObtenerRutaConversor(QStringLiteral("1.6"), AlmacenSistema(programa.path(), busqueda)), junto);
        QCOMPARE(ObtenerRutaConversor(QStringLiteral("1.6"), AlmacenSistema(QString(), busqueda)), enPath);
        QCOMPARE(ObtenerRutaVisorPdf(QStringLiteral("5.0"), AlmacenSistema(QString(), busqueda)), evince);
        QFile::remove(evince);
        QCOMPARE(ObtenerRutaVisorPdf(QStringLiteral("5.0"), AlmacenSistema(QString(), busqueda)),
                 QDir(path1.path()).filePath(QStringLiteral("okular")));
        QCOMPARE(ObtenerRutaVisorPdf(QStringLiteral("5.0"), AlmacenSistema(QString(), {programa.path()})), QString());
    }

    void rutasEncontradasGuardadasYBuscadasDeNuevo()
    {
        QTemporaryDir dir, bin;
        const QString conf = ConfDePrueba(dir);
        const QString conv = Ejecutable(bin.path(), QStringLiteral("velmoran-conv"));
        HostPrueba host;
        host.almacen = AlmacenSistema(bin.path(), {bin.path()});
        host.almacen.Establecer(QStringLiteral("visores/evince"), QStringLiteral("Path"), bin.path());
        Ejecutable(bin.path(), QStringLiteral("evince"));

        {
            // Nothing stored: searched, answered at once (not empty) and stored.
            RutasConf rutas(conf, host.Entorno());
            QVERIFY(rutas.TieneDocumento());
            QCOMPARE(rutas.RutaPrograma(ProgramaExterno::Conversor), conv);
            QCOMPARE(host.busquedas, 1);
        }
        QCOMPARE(CargarConf(conf, true, false)->Java().ValorRuta(), conv);
        {
            // Stored and present: no search.
            RutasConf rutas(conf, host.Entorno());
            QCOMPARE(rutas.Ruta(ProgramaExterno::Conversor), conv);
            QCOMPARE(rutas.RutaPrograma(ProgramaExterno::Conversor), conv);
            QCOMPARE(host.busquedas, 1);
        }
        // Stale: the stored file is gone, another is found, answered and stored.
        QTemporaryDir otro;
        const QString nuevo = Ejecutable(otro.path(), QStringLiteral("velmoran-conv"));
        QFile::remove(conv);
        host.almacen = AlmacenSistema(QString(), {otro.path()});
        {
            RutasConf rutas(conf, host.Entorno());
            QCOMPARE(rutas.RutaPrograma(ProgramaExterno::Conversor), nuevo);
            QCOMPARE(host.busquedas, 2);
        }
        QCOMPARE(CargarConf(conf, true, false)->Java().ValorRuta(), nuevo);
        QVERIFY(host.abiertas.isEmpty());
    }

    void sinProgramaPreguntaYAbreLaDescarga()
    {
        QTemporaryDir dir;
        const QString conf = ConfDePrueba(dir);
        HostPrueba host;
        QStringList preguntas;
        int respuesta = kRespuestaNo;
        RespondedorMensajesTemporal respondedor([&](const QString &texto, int) {
            preguntas << texto;
            return respuesta;
        });
        RutasConf rutas(conf, host.Entorno());
        rutas.Ruta(ProgramaExterno::VisorPdf) = QStringLiteral("/no/existe/evince");
        QCOMPARE(rutas.RutaPrograma(ProgramaExterno::VisorPdf), QString());
        QCOMPARE(
            preguntas,
            QStringList{QStringLiteral("No dispone de un visor de PDF, que es necesario para poder visualizar los "
                                       "documentos.\r¿Quiere ir a la Web de un visor de PDF e instalarlo ahora?")});
        QVERIFY(host.abiertas.isEmpty());
        // Told to stay silent, the search asks nothing.
        QCOMPARE(rutas.RutaPrograma(ProgramaExterno::VisorPdf, SiFalta::Callar), QString());
        QCOMPARE(preguntas.size(), 1);
        respuesta = kRespuestaSi;
        QCOMPARE(rutas.Obtener(ProgramaExterno::Conversor), QString());
        QCOMPARE(host.abiertas.size(), 1);
        QCOMPARE(host.abiertas[0], PaginaDescarga(ProgramaExterno::Conversor, rutas.Documento()));
        rutas.Descargar(ProgramaExterno::VisorPdf);
        QCOMPARE(preguntas.last(), PreguntaDescarga(ProgramaExterno::VisorPdf));
        QCOMPARE(host.abiertas.size(), 2);
    }

    void paginasDeDescargaDeLaConfiguracion()
    {
        auto conf = AnalizarConf("<conf><descargas><java>https://a.example/j</java></descargas></conf>");
        QCOMPARE(PaginaDescarga(ProgramaExterno::Conversor, conf), QUrl("https://a.example/j"));
        QVERIFY(PaginaDescarga(ProgramaExterno::VisorPdf, conf).isValid());
        QVERIFY(PaginaDescarga(ProgramaExterno::Conversor, std::nullopt).isValid());
        // The installation's default configuration names both.
        const auto instalada = CargarConf(InstalacionCompilada() + QStringLiteral("/conf.bd"), true, false);
        QVERIFY(instalada);
        QVERIFY(!instalada->Elemento().firstChildElement("descargas").firstChildElement("java").text().isEmpty());
        QVERIFY(!instalada->Elemento().firstChildElement("descargas").firstChildElement("acrobat").text().isEmpty());
    }

    void guardarRutas()
    {
        QTemporaryDir dir;
        const QString conf = ConfDePrueba(dir);
        RutasConf rutas(conf, {});
        rutas.Ruta(ProgramaExterno::Conversor) = QStringLiteral("/x/velmoran-conv");
        rutas.Ruta(ProgramaExterno::VisorPdf) = QStringLiteral("/x/evince");
        rutas.GuardarRutas();
        auto leida = CargarConf(conf, true, false);
        QCOMPARE(leida->Java().ValorRuta(), QStringLiteral("/x/velmoran-conv"));
        QCOMPARE(leida->Acrobat().ValorRuta(), QStringLiteral("/x/evince"));

        // A failed write is raised, and the file stays as it was.
        const QByteArray antes = LeerTodo(conf);
        rutas.Ruta(ProgramaExterno::Conversor) = QStringLiteral("/y/velmoran-conv");
        {
            FalloEscrituraTemporal fallo(10, ENOSPC);
            QVERIFY_THROWS_EXCEPTION(ErrorVelmoran, rutas.GuardarRutas());
            // Still not stored: trying again fails again instead of pretending.
            QVERIFY_THROWS_EXCEPTION(ErrorVelmoran, rutas.GuardarRutas());
        }
        QCOMPARE(LeerTodo(conf), antes);
        rutas.GuardarRutas();
        QCOMPARE(CargarConf(conf, true, false)->Java().ValorRuta(), QStringLiteral("/y/velmoran-conv"));

        // Without conf.bd nothing is read and nothing is created.
        RutasConf sin(dir.filePath(QStringLiteral("falta.bd")), {});
        QVERIFY(!sin.TieneDocumento());
        QCOMPARE(sin.Ruta(ProgramaExterno::Conversor), QString());
        sin.Ruta(ProgramaExterno::Conversor) = QStringLiteral("/z");
        sin.GuardarRutas();
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("falta.bd"))));
    }
};

QTEST_GUILESS_MAIN(PruebaRutas)
#include "test_rutas.moc"
