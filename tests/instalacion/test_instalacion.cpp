// `cmake --install` of this build tree into a fresh prefix: the layout of a desktop program, the
// desktop entry, AppStream data and MIME type valid and consistent with each other, the icon in
// every hicolor size, and the installed program finding its installation data there.
#include "ApoyoPruebas.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Installs the build tree with cmake into the temporary prefix m_prefijo, once, in initTestCase.
// Every later slot then inspects that prefix through P. The slots check the installed programs and
// data files, the PNG sizes that TamanoPng reads from the file headers, and the desktop entry and
// AppStream file, using their external validators. They also check the MIME type shared by the
// desktop entry, the MIME package and the metainfo, with keys pulled out by Clave. The last slot
// runs the installed program offscreen with VELMORAN_DIR set to a new folder and checks what it
// creates there.
QString Herramienta(const QString &nombre)
{
    const QString ruta = QStandardPaths::findExecutable(nombre);
    if (ruta.isEmpty())
        qWarning("falta %s (scripts/setup instala los paquetes de scripts/paquetes.txt)", qPrintable(nombre));
    return ruta;
}

// Width and height of a PNG, from its header.
QSize TamanoPng(const QByteArray &png)
{
    // The 8-byte PNG signature is followed by the IHDR chunk's length and type, so the width sits
    // at offset 16 and the height at offset 20. That makes 24 bytes the minimum. Any other input
    // gives an invalid QSize, which fails the size comparison.
    if (png.size() < 24 || !png.startsWith("\x89PNG\r\n\x1a\n"))
        return {};
    const auto entero = [&](int i) {
        // Each byte is cast to quint8 before shifting, so a byte of 0x80 or more adds no sign bits
        // to the big-endian value.
        return (quint8(png[i]) << 24) | (quint8(png[i + 1]) << 16) | (quint8(png[i + 2]) << 8) | quint8(png[i + 3]);
    };
    return QSize(int(entero(16)), int(entero(20)));
}

QString Clave(const QByteArray &escritorio, const QString &clave)
{
    // MultilineOption anchors the key at the start of any line, and the first match wins. A
    // missing key gives an empty string.
    const QRegularExpression re(QStringLiteral("^%1=(.*)$").arg(clave), QRegularExpression::MultilineOption);
    return re.match(QString::fromUtf8(escritorio)).captured(1).trimmed();
}

} // namespace

class PruebaInstalacion : public QObject {
    Q_OBJECT
    QTemporaryDir m_prefijo;
    QString P(const QString &relativa) const { return m_prefijo.filePath(relativa); }

private slots:
    void initTestCase()
    {
        QByteArray salida, errores;
        const int rc = Ejecutar(Herramienta("cmake"), {"--install", CarpetaCompilacion(), "--prefix", m_prefijo.path()},
                                &salida, &errores);
        // A failed install ends the case here, and cmake's error output becomes the failure
        // message.
        QVERIFY2(rc == 0, errores.constData());
    }

    void disposicion()
    {
        for (const char *programa : {"velmoran", "velmoran-conv", "velmoran-datos", "velmoran-comprobar",
                                     "velmoran-cli", "velmoran-servicio", "velmoran-xls"})
            QVERIFY2(QFileInfo(P("bin/") + programa).isExecutable(), programa);
        // The installation data, as the build lays it out.
        for (const char *f :
             {"conf.bd", "primera.bd", "maquinas.bd", "provincias.bd", "municipios.bd", "java/xml_borrador.xtf"})
            QVERIFY2(QFile::exists(P("share/velmoran/") + f), f);
        QVERIFY(!QDir(P("share/velmoran/paginas")).isEmpty());
        QVERIFY(!QDir(P("share/velmoran/PNGS/Obras")).isEmpty());
        for (const char *f :
             {"share/applications/es.velmoran.Velmoran.desktop", "share/metainfo/es.velmoran.Velmoran.metainfo.xml",
              "share/mime/packages/velmoran.xml", "share/icons/hicolor/scalable/apps/velmoran.svg"})
            QVERIFY2(QFile::exists(P(f)), f);
    }

    void iconos()
    {
        // Each listed hicolor size must exist as a PNG whose header states exactly that square
        // size.
        for (const int lado : {16, 22, 24, 32, 48, 64, 128, 256, 512}) {
            const QString ruta = P(QStringLiteral("share/icons/hicolor/%1x%1/apps/velmoran.png").arg(lado));
            QCOMPARE(TamanoPng(LeerTodo(ruta)), QSize(lado, lado));
        }
    }

    void validadores_data()
    {
        QTest::addColumn<QString>("herramienta");
        QTest::addColumn<QStringList>("argumentos");
        QTest::newRow("desktop-file-validate")
            << "desktop-file-validate" << QStringList{P("share/applications/es.velmoran.Velmoran.desktop")};
        QTest::newRow("appstreamcli") << "appstreamcli"
                                      << QStringList{"validate", "--no-net",
                                                     P("share/metainfo/es.velmoran.Velmoran.metainfo.xml")};
    }
    void validadores()
    {
        QFETCH(QString, herramienta);
        QFETCH(QStringList, argumentos);
        const QString ruta = Herramienta(herramienta);
        // A missing validator makes this case fail rather than be skipped.
        QVERIFY(!ruta.isEmpty());
        QByteArray salida, errores;
        QVERIFY2(Ejecutar(ruta, argumentos, &salida, &errores) == 0, (salida + errores).constData());
    }

    // The desktop entry starts an installed program, with an installed icon, for the MIME type
    // the shared-mime-info package declares for *.pol.
    void entradaCoherente()
    {
        const QByteArray escritorio = LeerTodo(P("share/applications/es.velmoran.Velmoran.desktop"));
        QCOMPARE(Clave(escritorio, "Exec"), QString("velmoran %f"));
        QVERIFY(QFileInfo(P("bin/velmoran")).isExecutable());
        QVERIFY(QFile::exists(P("share/icons/hicolor/48x48/apps/") + Clave(escritorio, "Icon") + ".png"));
        // With a single type listed, removing the trailing semicolon leaves just that type.
        const QString tipo = Clave(escritorio, "MimeType").remove(';');

        const QString mime = Herramienta("update-mime-database");
        QVERIFY(!mime.isEmpty());
        QByteArray salida, errores;
        // update-mime-database builds the per-type XML files and the globs file from the installed
        // package.
        QVERIFY2(Ejecutar(mime, {P("share/mime")}, &salida, &errores) == 0, errores.constData());
        QVERIFY2(QFile::exists(P("share/mime/") + tipo + ".xml"), qPrintable(tipo));
        // Each globs line has the form "type:pattern", so this confirms that *.pol maps to the
        // desktop entry's type.
        QVERIFY(LeerTodo(P("share/mime/globs")).contains(tipo.toUtf8() + ":*.pol"));
        QVERIFY(LeerTodo(P("share/metainfo/es.velmoran.Velmoran.metainfo.xml")).contains(tipo.toUtf8()));
    }

    // The installed program starts and fills a new data root from the installation data of the
    // prefix; the installed data tool reads it.
    void programaInstaladoArranca()
    {
        QTemporaryDir raiz;
        const QString datos = raiz.filePath("velmoran");
        QProcess programa;
        QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
        // The data root does not exist yet, so the program must create it. The offscreen platform
        // lets it start without a display.
        entorno.insert("VELMORAN_DIR", datos);
        entorno.insert("QT_QPA_PLATFORM", "offscreen");
        programa.setProcessEnvironment(entorno);
        programa.start(P("bin/velmoran"), {});
        QVERIFY(programa.waitForStarted());
        // The wait lasts up to 30 s, until conf.bd appears or the program exits. The next check
        // tells these two outcomes apart.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(datos + "/conf.bd") || programa.state() == QProcess::NotRunning, 30000);
        QCOMPARE(programa.state(), QProcess::Running); // it did not stop on a missing installation
        programa.kill();
        programa.waitForFinished();
        // The data root's conf.bd must be a byte-for-byte copy of the prefix's installation data.
        QCOMPARE(LeerTodo(datos + "/conf.bd"), LeerTodo(P("share/velmoran/conf.bd")));
        QVERIFY(QDir(datos + "/pendientes").exists());

        QByteArray salida, errores;
        // The installed data tool's descifrar command turns the copied conf.bd into conf.xml,
        // which must hold a <conf> element.
        QVERIFY2(Ejecutar(P("bin/velmoran-datos"), {"descifrar", datos + "/conf.bd", raiz.filePath("conf.xml")},
                          &salida, &errores)
                     == 0,
                 errores.constData());
        QVERIFY(LeerTodo(raiz.filePath("conf.xml")).contains("<conf>"));
    }
};

QTEST_GUILESS_MAIN(PruebaInstalacion)
#include "test_instalacion.moc"
